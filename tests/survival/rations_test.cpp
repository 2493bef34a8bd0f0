/*
 * Tests DailySurvivalManager and DailySurvivalConfig: how food and water needs are worked out,
 * when a morning settles, and what happens when stock falls short. The fixture passes its own
 * stockpile and vitals to advance_time, and the manager's signals append to settled_days, reports
 * and shortages, which the tests read back. A morning either settles at once or leaves a pending
 * shortage that holds back later mornings until resolve_pending accepts an allocation. Other tests
 * cover loading and validating the configuration, and saving and restoring the manager's state,
 * where broken or extreme values must be refused or kept in range.
 */
#include "survival/daily_survival_manager.h"

#include "common/game_data.h"
#include "items/inventory_manager.h"
#include "support/error_log_capture.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr qint64 DAY = 1440;
// Absolute minute of hh:mm on an absolute day.
qint64 at(qint64 day, int hour, int minute = 0) { return (day - 1) * DAY + hour * 60 + minute; }

Record policies(std::initializer_list<std::pair<const char*, const char*>> entries) {
    // Starts as an object so that an empty list still gives a table and not a null value.
    Record map = Record::object();
    for (const auto& [id, policy] : entries) map[id] = policy;
    return map;
}

Record allocation(const Record& water, const Record& food) {
    Record a = Record::object();
    a["water"] = water;
    a["food"] = food;
    return a;
}

class Rations : public ::testing::Test {
protected:
    void SetUp() override {
        catalog = ItemCatalog::load();
        ASSERT_NE(catalog, nullptr);
        inventory.set_catalog(catalog);
        manager.set_config(DailySurvivalConfig{});
        // Marks day 1 as settled, so the first morning that can settle is that of day 2.
        manager.begin_at_day(1);
        QObject::connect(&manager, &DailySurvivalManager::day_settled,
                         [this](qint64 day, const Record& report) {
                             settled_days.append(day);
                             reports.push_back(report);
                         });
        QObject::connect(&manager, &DailySurvivalManager::shortage_detected,
                         [this](const Record& report) { shortages.push_back(report); });
    }

    // The map holds plain pointers and owned keeps the objects alive. Each has its own heap
    // allocation, so pointers handed out earlier stay valid when the vector grows.
    ResidentVitals* add_resident(const QString& id, double hydration = 80, double satiety = 70) {
        auto record = std::make_unique<ResidentVitals>();
        record->hydration = hydration;
        record->satiety = satiety;
        vitals.insert(id, record.get());
        owned.push_back(std::move(record));
        return vitals.value(id);
    }

    void stock(const QString& item_id, int quantity) {
        ASSERT_TRUE(inventory.add_item(item_id, quantity));
    }

    // Passes a stretch of absolute minutes with the fixture's stockpile and residents; tests that
    // need other ones call advance_time themselves.
    void advance(qint64 start, qint64 end, double multiplier = 1.0, int cooks = 0,
                 int passive = 0) {
        manager.advance_time(start, end,
                             {.water_consumption_multiplier = multiplier,
                              .inventory = &inventory,
                              .vitals_by_resident = &vitals,
                              .cook_count = cooks,
                              .passive_food_reduction = passive});
    }

    std::shared_ptr<ItemCatalog> catalog;
    InventoryManager inventory;
    DailySurvivalManager manager;
    std::vector<std::unique_ptr<ResidentVitals>> owned;
    ResidentVitalsMap vitals;
    QList<qint64> settled_days;
    std::vector<Record> reports;
    std::vector<Record> shortages;
};

}  // namespace

// Ties the data file to the defaults in code: changing a value in one place alone fails here.
TEST(RationConfig, ShippedRecordHoldsTheDefaults) {
    const std::optional<DailySurvivalConfig> shipped = DailySurvivalConfig::load();
    ASSERT_TRUE(shipped.has_value());
    EXPECT_EQ(shipped->to_record(), DailySurvivalConfig{}.to_record());
    EXPECT_TRUE(DailySurvivalConfig{}.validation_errors().isEmpty());
}

TEST(RationConfig, InvalidRecordsAreNamed) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each record changes one field and leaves the rest at their defaults, which is enough to
    // break rules between two fields: a normal_units of 1 is no longer above the default
    // conserve_units of 1.
    const Case cases[] = {
        {R"({"hydration_loss": 0})", "hydration_loss must be above 0"},
        {R"({"satiety_loss": 120})", "satiety_loss must be between 0 and 100"},
        {R"({"normal_units": 1})", "conserve_units must be below normal_units"},
        {R"({"conserve_units": 0})", "conserve_units must be between 1 and 99"},
        {R"({"conserve_recovery_ratio": 1.0})",
         "conserve_recovery_ratio must be below normal_recovery_ratio"},
        {R"({"maximum_effective_cooks": 0})", "maximum_effective_cooks must be between 1 and 10"},
        {R"({"food_units_saved_per_cook": 11})",
         "food_units_saved_per_cook must be between 0 and 10"},
        {R"({"water_item_ids": []})", "water_item_ids must not be empty"},
        {R"({"food_item_ids": [""]})", "food_item_ids must not hold an empty id"},
    };
    for (const Case& c : cases) {
        const DailySurvivalConfig config = DailySurvivalConfig::from_record(Record::parse(c.json));
        // Looks for one whole message in the list, so further errors from the same record do no
        // harm.
        EXPECT_TRUE(config.validation_errors().contains(QString::fromUtf8(c.message)))
            << c.json << " -> " << config.validation_errors().join("; ").toStdString();
    }
    // Wrong types keep the defaults, a real whole number is cut toward zero.
    const DailySurvivalConfig odd = DailySurvivalConfig::from_record(Record::parse(
        R"({"normal_units": "many", "conserve_units": 1.9, "water_item_ids": "clean_water"})"));
    EXPECT_EQ(odd.normal_units, 2);
    // 1.9 loses its fraction; rounding would give 2, which is not below normal_units.
    EXPECT_EQ(odd.conserve_units, 1);
    EXPECT_EQ(odd.water_item_ids, QStringList{"clean_water"});

    ErrorLogCapture log;
    EXPECT_FALSE(DailySurvivalConfig::load("data/survival/no_such_config").has_value());
    EXPECT_EQ(log.messages().size(), 1);
}

TEST(RationConfig, BrokenFilesLoadNothingAndSayWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath("data/survival");
    struct Case {
        const char* name;
        QByteArray text;
        const char* says;
    };
    const Case cases[] = {
        {"broken", "{ \"hydration_loss\": ", "malformed JSON"},
        {"listed", "[1, 2]", "must hold an object"},
        {"invalid", R"({"normal_units": 1, "water_item_ids": []})", "conserve_units must be below"},
    };
    for (const Case& c : cases) {
        // The file object ends with each turn, which flushes and closes it, so the text is on disk
        // before anything is loaded.
        QFile file(dir.path() + "/data/survival/" + c.name + ".json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
    }
    // This root outlasts the test body's own objects, so it is switched back at the end for later
    // tests to read the source data again.
    GameData::set_root(dir.path());
    for (const Case& c : cases) {
        ErrorLogCapture log;
        EXPECT_FALSE(DailySurvivalConfig::load(QStringLiteral("data/survival/%1").arg(c.name)))
            << c.name;
        // The last record breaks two rules, yet one failed load has to give a single log message.
        ASSERT_EQ(log.messages().size(), 1) << c.name;
        EXPECT_TRUE(log.messages()[0].contains(QLatin1String(c.says)))
            << log.messages()[0].toStdString();
    }
    test_paths::use_source_data();
}

TEST_F(Rations, MorningsSettleOnlyWhenFiveOClockIsInsideTheStretch) {
    add_resident("lin");
    stock("clean_water", 50);
    stock("canned_food", 50);
    // A new game at 08:00 of day 1 first settles at 05:00 of day 2.
    advance(at(1, 8), at(2, 4, 59));
    EXPECT_TRUE(settled_days.isEmpty());
    advance(at(2, 4, 59), at(2, 5));
    EXPECT_EQ(settled_days, QList<qint64>{2});
    // A stretch that starts exactly at 05:00 does not settle that morning.
    advance(at(3, 5), at(3, 23));
    EXPECT_EQ(settled_days, QList<qint64>{2});
    // Day 1's own 05:00 never settles: the starting day counts as settled.
    DailySurvivalManager fresh;
    fresh.set_config(DailySurvivalConfig{});
    fresh.begin_at_day(1);
    // This stretch does pass 05:00 of day 1; begin_at_day alone keeps it from settling.
    fresh.advance_time(0, at(1, 23), {.inventory = &inventory, .vitals_by_resident = &vitals});
    EXPECT_EQ(fresh.last_settled_absolute_day, 1);
    EXPECT_TRUE(fresh.last_report.empty());
}

TEST_F(Rations, LongStretchSettlesInOrderAndStopsAtTheFirstShortDay) {
    add_resident("lin");
    stock("clean_water", 4);  // two normal mornings
    stock("canned_food", 20);
    // Holds the mornings of days 2 to 5. One normal water ration is 2 units, so the 4 in stock
    // last for days 2 and 3.
    advance(at(1, 8), at(5, 8));
    EXPECT_EQ(settled_days, (QList<qint64>{2, 3}));
    ASSERT_EQ(shortages.size(), 1u);
    EXPECT_EQ(rec::get_int(shortages[0], "absolute_day"), 4);
    EXPECT_EQ(manager.last_settled_absolute_day, 3);
    EXPECT_EQ(rec::get_int(manager.pending_shortage, "absolute_day"), 4);

    // While pending, nothing else settles.
    advance(at(5, 8), at(9, 8));
    EXPECT_EQ(settled_days.size(), 2);
    EXPECT_EQ(shortages.size(), 1u);

    // Day 5's morning passed inside the same stretch as the short day 4; resolving settles day 4
    // alone and day 5 stays unsettled, since later stretches start after its 05:00.
    ASSERT_TRUE(
        manager.resolve_pending(allocation(policies({{"lin", "withhold"}}), Record::object())));
    EXPECT_EQ(settled_days, (QList<qint64>{2, 3, 4}));
    // No 05:00 lies in this stretch, so the end of the pending state does not by itself bring
    // missed mornings back.
    advance(at(9, 8), at(9, 20));
    EXPECT_EQ(manager.last_settled_absolute_day, 4);
    stock("clean_water", 2);
    advance(at(9, 20), at(10, 6));
    // Days 5 to 9 are skipped for good: the list of settled days jumps from 4 to 10.
    EXPECT_EQ(settled_days.last(), 10);
}

TEST_F(Rations, FoodIsTakenInConfiguredItemOrder) {
    add_resident("chen");
    add_resident("lin");
    stock("clean_water", 10);
    // Stocked in the reverse of the order expected below, so taking items in the order they were
    // added would fail.
    stock("energy_bar", 2);
    stock("dried_meat", 3);
    stock("canned_food", 1);
    // Two normal rations (4 units) less one cook's saving: a need of 3.
    advance(at(1, 8), at(2, 6), 1.0, 1);
    ASSERT_EQ(reports.size(), 1u);
    const Record food = rec::get_record(rec::get_record(reports[0], "consumed"), "food");
    // The single can goes first, then 2 of the 3 dried meat, at one unit each, and the energy bars
    // are not touched.
    EXPECT_EQ(food, Record::parse(R"({"canned_food": 1, "dried_meat": 2})"));
    EXPECT_EQ(rec::get_int(reports[0], "food_units_saved"), 1);
    EXPECT_EQ(inventory.get_quantity("dried_meat"), 1);
    EXPECT_EQ(inventory.get_quantity("energy_bar"), 2);
    // 6 units of food less the 3 eaten; for water below, 10 less two normal rations of 2.
    EXPECT_EQ(rec::get_int(rec::get_record(reports[0], "remaining"), "food"), 3);
    EXPECT_EQ(rec::get_int(rec::get_record(reports[0], "remaining"), "water"), 6);
}

TEST_F(Rations, RequiredUnitsRoundsWaterPerResidentAndCapsTheKitchen) {
    const Record three_normal = policies({{"a", "normal"}, {"b", "normal"}, {"c", "normal"}});
    // Each resident needs 2 x 1.25 = 2.5, rounded up to 3, so three need 9. Rounding the total of
    // 7.5 would give only 8.
    EXPECT_EQ(manager.required_units("water", three_normal, 1.25), 9);
    EXPECT_EQ(manager.required_units("water", three_normal, -2.0), 0);
    const Record ten_conserve = [] {
        Record m = Record::object();
        for (int i = 0; i < 10; ++i) m["r" + std::to_string(i)] = "conserve";
        return m;
    }();
    EXPECT_EQ(manager.required_units("water", ten_conserve, 1.1), 20);  // 2 each, rounded up
    struct Case {
        Record policies;
        int cooks;
        int passive;
        int need;
    };
    // The kitchen saves one unit for a cook plus the passive reduction, but at least one unit is
    // still needed whenever anyone eats. With 6 raw units, one cook and a passive 2, the need is 6
    // - 3 = 3. Adding the cook's unit to the largest int must not overflow. Withheld and unknown
    // policies both cost 0, and with no food needed there is nothing to save.
    const Case cases[] = {
        {policies({{"a", "normal"}}), 1, 1, 1},    // saving capped at 2 - 1
        {policies({{"a", "conserve"}}), 1, 0, 1},  // one unit saves nothing
        {three_normal, 2, 0, 5},                   // only one cook counts
        {three_normal, -3, -1, 6},                 // negatives count as 0
        {three_normal, 1, 2, 3},
        {three_normal, 1, std::numeric_limits<int>::max(), 1},  // a huge saving is still capped
        {policies({{"a", "withhold"}, {"b", "mystery"}}), 1, 0, 0},
        {Record::object(), 1, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager.required_units("food", c.policies, 1.0, c.cooks, c.passive), c.need)
            << c.policies.dump() << " cooks " << c.cooks << " passive " << c.passive;
    }
    EXPECT_EQ(manager.required_units("food", three_normal, 3.0), 6);  // food is never multiplied
}

TEST_F(Rations, ConserveWaterAtAHigherMultiplier) {
    ResidentVitals* lin = add_resident("lin", 80);
    add_resident("chen", 80);
    add_resident("yun", 80);
    stock("clean_water", 6);
    stock("canned_food", 20);
    // At 1.25 a normal ration rounds up from 2.5 to 3 and a conserve one from 1.25 to 2. Three
    // residents therefore need 9 normally, or 6 on conserve, which is exactly the stock.
    advance(at(1, 8), at(2, 6), 1.25);
    ASSERT_EQ(shortages.size(), 1u);
    const Record& report = shortages[0];
    EXPECT_EQ(rec::get_int(rec::get_record(report, "normal_required"), "water"), 9);
    EXPECT_EQ(rec::get_int(rec::get_record(report, "available"), "water"), 6);
    EXPECT_TRUE(rec::get_flag(rec::get_record(report, "shortage"), "water"));
    EXPECT_FALSE(rec::get_flag(rec::get_record(report, "shortage"), "food"));
    EXPECT_EQ(rec::get_record(rec::get_record(report, "policy_units"), "water"),
              Record::parse(R"({"normal": 3, "conserve": 2, "withhold": 0})"));
    // Residents were added as lin, chen, yun; the report has to list them by id.
    EXPECT_EQ(rec::get_string_list(report, "resident_ids"), (QStringList{"chen", "lin", "yun"}));

    const Record all_conserve =
        policies({{"chen", "conserve"}, {"lin", "conserve"}, {"yun", "conserve"}});
    ASSERT_TRUE(manager.resolve_pending(allocation(all_conserve, Record::object())));
    // The drop is 9 x 1.25, so the water factor makes thirst grow too and not just the ration.
    EXPECT_DOUBLE_EQ(lin->hydration, 80 - 11.25);
    EXPECT_DOUBLE_EQ(lin->satiety, 70);  // food was not short: normal ration
    EXPECT_EQ(inventory.get_quantity("clean_water"), 0);
    const Record entry = rec::get_record(rec::get_record(reports.back(), "residents"), "lin");
    EXPECT_EQ(rec::get_text(entry, "water_policy"), "conserve");
    EXPECT_EQ(rec::get_text(entry, "food_policy"), "normal");
    EXPECT_DOUBLE_EQ(rec::get_real(entry, "hydration_before"), 80);
    EXPECT_DOUBLE_EQ(rec::get_real(entry, "hydration_after"), 68.75);
}

TEST_F(Rations, DyingResidentsEatAndTheDeadAreLeftOut) {
    ResidentVitals* dying = add_resident("lin", 50, 50);
    dying->health = 0;
    ASSERT_TRUE(dying->enter_dying(5, "cold_exposure"));
    ResidentVitals* dead = add_resident("chen", 50, 50);
    ASSERT_TRUE(dead->mark_dead());
    // A null entry must be passed over, neither reported nor dereferenced.
    vitals.insert("ghost", nullptr);
    stock("clean_water", 10);
    advance(at(1, 8), at(2, 6));  // no food: lin alone is short of food
    ASSERT_EQ(shortages.size(), 1u);
    EXPECT_EQ(rec::get_string_list(shortages[0], "resident_ids"), QStringList{"lin"});
    // An empty allocation is accepted: missing food entries mean withhold, which costs nothing,
    // and water is not short, so it is given as normal. That is why hydration stays at 50 while
    // satiety loses the full 14.
    ASSERT_TRUE(manager.resolve_pending(allocation(Record::object(), Record::object())));
    EXPECT_DOUBLE_EQ(dying->hydration, 50);
    EXPECT_DOUBLE_EQ(dying->satiety, 36);  // withheld: the whole day's loss
    EXPECT_DOUBLE_EQ(dead->satiety, 50);
    const Record residents = rec::get_record(reports.back(), "residents");
    EXPECT_EQ(residents.size(), 1u);
    EXPECT_TRUE(residents.contains("lin"));
}

TEST_F(Rations, NobodyToFeedStillSettlesTheDay) {
    // No residents means a need of 0, which even an empty stockpile covers, so the day settles
    // without a shortage.
    advance(at(1, 8), at(2, 6));
    ASSERT_EQ(settled_days, QList<qint64>{2});
    EXPECT_EQ(rec::get_record(reports[0], "consumed"),
              Record::parse(R"({"water": {}, "food": {}})"));
    EXPECT_TRUE(rec::get_record(reports[0], "residents").empty());
}

TEST_F(Rations, FoodShortageResolvesWithNormalWaterForEveryone) {
    ResidentVitals* lin = add_resident("lin");
    ResidentVitals* chen = add_resident("chen");
    stock("clean_water", 10);
    stock("canned_food", 2);
    advance(at(1, 8), at(2, 6));
    ASSERT_EQ(shortages.size(), 1u);
    // Water asks for withhold, which is ignored; chen is left out of the food map: withheld.
    const Record request = allocation(policies({{"lin", "withhold"}, {"chen", "withhold"}}),
                                      policies({{"lin", "normal"}}));
    ASSERT_TRUE(manager.resolve_pending(request));
    EXPECT_TRUE(manager.pending_shortage.empty());
    EXPECT_EQ(manager.last_settled_absolute_day, 2);
    EXPECT_EQ(settled_days, QList<qint64>{2});
    // Holds the policies that were applied, not the ones asked for: the requested withhold on
    // water shows up as normal.
    EXPECT_EQ(manager.last_policy_by_resource,
              Record::parse(R"({"water": {"chen": "normal", "lin": "normal"},
                                "food": {"chen": "withhold", "lin": "normal"}})"));
    EXPECT_DOUBLE_EQ(lin->hydration, 80);
    EXPECT_DOUBLE_EQ(lin->satiety, 70);
    EXPECT_DOUBLE_EQ(chen->satiety, 56);
    EXPECT_EQ(inventory.get_quantity("clean_water"), 6);
    EXPECT_EQ(inventory.get_quantity("canned_food"), 0);
    EXPECT_FALSE(manager.resolve_pending(request));  // nothing pending any more
}

TEST_F(Rations, RefusedAllocationsChangeNothing) {
    ResidentVitals* lin = add_resident("lin");
    add_resident("chen");
    stock("clean_water", 10);
    stock("canned_food", 3);
    advance(at(1, 8), at(2, 6));
    ASSERT_EQ(shortages.size(), 1u);
    const Record pending = manager.pending_shortage;
    // Too much for the stock, an unknown policy name, and a number in place of a name. A missing
    // entry is read as withhold, but a wrong one is refused outright.
    const Record refused[] = {
        allocation(Record::object(), policies({{"lin", "normal"}, {"chen", "normal"}})),  // 4 > 3
        allocation(Record::object(), policies({{"lin", "feast"}})),
        allocation(Record::object(), Record::parse(R"({"lin": 2})")),
    };
    for (const Record& request : refused) {
        EXPECT_FALSE(manager.resolve_pending(request)) << request.dump();
    }
    EXPECT_EQ(manager.pending_shortage, pending);
    EXPECT_EQ(inventory.get_quantity("canned_food"), 3);
    EXPECT_DOUBLE_EQ(lin->satiety, 70);
    EXPECT_TRUE(settled_days.isEmpty());
    // These refusals announce nothing because another allocation could still pass; the next test
    // has a day that no allocation can complete.
    EXPECT_EQ(shortages.size(), 1u);
    // 2 + 1 = 3 uses up the cans, showing that the pending day can still be resolved after
    // refusals.
    EXPECT_TRUE(manager.resolve_pending(
        allocation(Record::object(), policies({{"lin", "normal"}, {"chen", "conserve"}}))));
}

TEST_F(Rations, StockLostAfterTheShortageIsAskedForAgain) {
    add_resident("lin");
    add_resident("chen");
    stock("clean_water", 4);
    stock("canned_food", 1);
    // Water needs 4 and has 4. Food needs 4 less the cook's 1, so 3, and has 1: only food is short
    // at first.
    advance(at(1, 8), at(2, 6), 1.0, 1);
    ASSERT_EQ(shortages.size(), 1u);
    EXPECT_FALSE(rec::get_flag(rec::get_record(shortages[0], "shortage"), "water"));

    // A lost gate fight takes water after the shortage was found: a normal water ration no
    // longer fits and no allocation could pass. The day is looked at again.
    ASSERT_TRUE(inventory.remove_item("clean_water", 3));
    const Record food_only = allocation(Record::object(), policies({{"lin", "conserve"}}));
    // Returns false although a new shortage report has gone out; the caller learns of that through
    // the signal.
    EXPECT_FALSE(manager.resolve_pending(food_only));
    ASSERT_EQ(shortages.size(), 2u);
    const Record& again = shortages[1];
    EXPECT_EQ(rec::get_int(again, "absolute_day"), 2);
    // The second look keeps the cook from the stretch that found the shortage, as resolve_pending
    // is given nothing but the allocation.
    EXPECT_EQ(rec::get_int(again, "cook_count"), 1);
    EXPECT_TRUE(rec::get_flag(rec::get_record(again, "shortage"), "water"));
    EXPECT_TRUE(rec::get_flag(rec::get_record(again, "shortage"), "food"));
    EXPECT_EQ(rec::get_int(rec::get_record(again, "available"), "water"), 1);
    EXPECT_EQ(manager.pending_shortage, again);
    EXPECT_TRUE(settled_days.isEmpty());

    // The dialog shown anew lets the day complete.
    ASSERT_TRUE(manager.resolve_pending(
        allocation(policies({{"lin", "conserve"}}), policies({{"lin", "conserve"}}))));
    // lin's one unit of each fits, since a cook saves nothing on a single unit, and chen, left out
    // of both maps, goes without.
    EXPECT_EQ(settled_days, QList<qint64>{2});
    EXPECT_EQ(inventory.get_quantity("clean_water"), 0);
}

TEST_F(Rations, NoConfigurationOrStockpileSettlesNothing) {
    add_resident("lin");
    // The context carries no stockpile, so the mornings of days 2 and 3 pass without settling.
    manager.advance_time(at(1, 8), at(3, 8), {.vitals_by_resident = &vitals});
    EXPECT_TRUE(settled_days.isEmpty());
    EXPECT_EQ(manager.available_units("water", nullptr), 0);
    DailySurvivalManager bare;
    bare.begin_at_day(1);
    stock("clean_water", 5);
    bare.advance_time(at(1, 8), at(3, 8), {.inventory = &inventory, .vitals_by_resident = &vitals});
    EXPECT_EQ(bare.last_settled_absolute_day, 1);
    // The 5 units are in the stockpile, yet a manager that was not given a configuration counts
    // none.
    EXPECT_EQ(bare.available_units("water", &inventory), 0);
    advance(at(3, 8), at(3, 7));  // backwards: ignored
    EXPECT_TRUE(settled_days.isEmpty());
}

TEST_F(Rations, SectionRoundTripsAndARestoredShortageResolvesAgainstTheGivenStock) {
    add_resident("lin");
    stock("clean_water", 1);
    stock("canned_food", 5);
    advance(at(1, 8), at(2, 6));
    ASSERT_EQ(shortages.size(), 1u);
    // Goes through text as a save would, so values that change when written and read back show up
    // in the comparison.
    const Record saved = Record::parse(rec::dump(manager.export_state()).toStdString());
    EXPECT_EQ(saved, manager.export_state());
    QStringList keys;
    // The order of the keys is pinned too, not only their names.
    for (auto it = saved.begin(); it != saved.end(); ++it) keys.append(to_qstring(it.key()));
    EXPECT_EQ(keys, (QStringList{"last_settled_absolute_day", "last_policy_by_resource",
                                 "pending_shortage", "last_report"}));

    InventoryManager other_stock;
    other_stock.set_catalog(catalog);
    ASSERT_TRUE(other_stock.add_item("clean_water", 1));
    ASSERT_TRUE(other_stock.add_item("dried_meat", 2));
    ResidentVitals other_lin;
    ResidentVitalsMap other_vitals{{"lin", &other_lin}};
    DailySurvivalManager loaded;
    loaded.set_config(DailySurvivalConfig{});
    // The stockpile and residents are not part of the saved state, so they are handed in here for
    // the resolve_pending that follows.
    ASSERT_TRUE(loaded.restore_state(saved, &other_stock, &other_vitals));
    EXPECT_EQ(loaded.export_state(), saved);
    ASSERT_TRUE(
        loaded.resolve_pending(allocation(policies({{"lin", "conserve"}}), Record::object())));
    EXPECT_EQ(other_stock.get_quantity("clean_water"), 0);
    // Water was the short resource, so food is taken as a normal ration of 2, here from a
    // different item than the first stockpile held.
    EXPECT_EQ(other_stock.get_quantity("dried_meat"), 0);
    EXPECT_EQ(inventory.get_quantity("clean_water"), 1);
    EXPECT_DOUBLE_EQ(other_lin.hydration, 91);
    EXPECT_EQ(loaded.last_settled_absolute_day, 2);

    // A settled state round-trips too.
    const Record settled = Record::parse(rec::dump(loaded.export_state()).toStdString());
    DailySurvivalManager again;
    EXPECT_EQ(DailySurvivalManager::state_validation_errors(settled), QStringList());
    // With no shortage pending there is nothing to resolve, so null pointers are accepted.
    ASSERT_TRUE(again.restore_state(settled, nullptr, nullptr));
    EXPECT_EQ(again.export_state(), settled);
    EXPECT_FALSE(again.has_pending_shortage());
}

TEST(RationSection, ValidationNamesEachBadKey) {
    struct Case {
        const char* json;
        QStringList errors;
    };
    // Goes from a missing day through wrong kinds of values to faults inside a pending shortage.
    // Other sections may be absent, as the third record shows, and so may resident_ids, but a
    // pending shortage must have its three tables with an entry for both resources. An available
    // of 2.5 is named although it is above 0, because units must be whole. Errors are compared as
    // a full list, order included.
    const Case cases[] = {
        {R"({})", {"daily_survival.last_settled_absolute_day must be >= 0"}},
        {R"({"last_settled_absolute_day": "3"})",
         {"daily_survival.last_settled_absolute_day must be >= 0"}},
        {R"({"last_settled_absolute_day": 0})", {}},
        {R"({"last_settled_absolute_day": 4, "last_policy_by_resource": [], "pending_shortage": 3,
             "last_report": "x"})",
         {"daily_survival.last_policy_by_resource must be a Dictionary",
          "daily_survival.pending_shortage must be a Dictionary",
          "daily_survival.last_report must be a Dictionary"}},
        {R"({"last_settled_absolute_day": 4, "pending_shortage": {"absolute_day": 0,
             "shortage": {"water": true, "food": false}, "available": {"water": 1, "food": 3},
             "policy_units": {"water": {"normal": 2, "conserve": 1, "withhold": 0},
                              "food": {"normal": 2, "conserve": 1, "withhold": 0}}}})",
         {"daily_survival.pending_shortage.absolute_day must be >= 1"}},
        {R"({"last_settled_absolute_day": 4, "pending_shortage": {"absolute_day": 5}})",
         {"daily_survival.pending_shortage.shortage must be a Dictionary",
          "daily_survival.pending_shortage.available must be a Dictionary",
          "daily_survival.pending_shortage.policy_units must be a Dictionary"}},
        {R"({"last_settled_absolute_day": 4, "pending_shortage": {"absolute_day": 5, "resident_ids": [1],
             "shortage": {"water": "yes"}, "available": {"water": -1, "food": 2.5},
             "policy_units": {"water": {"normal": 2, "conserve": "1", "withhold": 0}, "food": []}}})",
         {"daily_survival.pending_shortage.resident_ids must be a list of ids",
          "daily_survival.pending_shortage.shortage.water must be a bool",
          "daily_survival.pending_shortage.shortage.food must be a bool",
          "daily_survival.pending_shortage.available.water must be >= 0",
          "daily_survival.pending_shortage.available.food must be >= 0",
          "daily_survival.pending_shortage.policy_units.water.conserve must be >= 0",
          "daily_survival.pending_shortage.policy_units.food must be a Dictionary"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DailySurvivalManager::state_validation_errors(Record::parse(c.json)), c.errors)
            << c.json;
    }
    EXPECT_EQ(DailySurvivalManager::state_validation_errors(Record::array()).size(), 1);

    DailySurvivalManager manager;
    manager.begin_at_day(7);
    // This record has a pending shortage without its tables. A refused state must not be half
    // applied, so day 7 stands and nothing is pending.
    EXPECT_FALSE(manager.restore_state(Record::parse(cases[5].json), nullptr, nullptr));
    EXPECT_EQ(manager.last_settled_absolute_day, 7);
    EXPECT_FALSE(manager.has_pending_shortage());
}

TEST_F(Rations, HugeStockAndFactorsSaturateInsteadOfWrapping) {
    ResidentVitals* lin = add_resident("lin");
    stock("clean_water", 10);
    // Two stacks at the counter's top: their sum must not wrap into a shortage.
    stock("canned_food", std::numeric_limits<int>::max());
    stock("dried_meat", std::numeric_limits<int>::max());
    // The sum of the two stacks does not fit an int; it is held at the largest int, which still
    // counts as plenty.
    EXPECT_EQ(manager.available_units("food", &inventory), std::numeric_limits<int>::max());
    advance(at(1, 8), at(2, 6));
    EXPECT_EQ(settled_days, QList<qint64>{2});
    EXPECT_TRUE(shortages.empty());

    // A saved shortage from a weather with an absurd water factor: a reduced water ration then
    // needs far more than the stock and is refused; withholding settles with finite vitals.
    Record state = manager.export_state();
    Record pending = Record::parse(R"({"absolute_day": 3, "resident_ids": ["lin"],
        "water_consumption_multiplier": 1e308, "cook_count": 0, "passive_food_reduction": 0,
        "food_units_saved": 0, "available": {"water": 10, "food": 4},
        "normal_required": {"water": 2147483647, "food": 2}, "shortage": {"water": true, "food": false},
        "policy_units": {"water": {"normal": 2147483647, "conserve": 2147483647, "withhold": 0},
                         "food": {"normal": 2, "conserve": 1, "withhold": 0}}})");
    state["pending_shortage"] = pending;
    DailySurvivalManager loaded;
    loaded.set_config(DailySurvivalConfig{});
    ASSERT_TRUE(loaded.restore_state(state, &inventory, &vitals));
    // 8 by now, as the settled day took 2 of the 10.
    const int water_before = inventory.get_quantity("clean_water");
    EXPECT_FALSE(
        loaded.resolve_pending(allocation(policies({{"lin", "conserve"}}), Record::object())));
    EXPECT_EQ(inventory.get_quantity("clean_water"), water_before);
    ASSERT_TRUE(
        loaded.resolve_pending(allocation(policies({{"lin", "withhold"}}), Record::object())));
    // Multiplying the loss by 1e308 could reach infinity; hydration has to end at 0 instead.
    EXPECT_TRUE(std::isfinite(lin->hydration));
    EXPECT_DOUBLE_EQ(lin->hydration, 0);

    // A settled day at the top of its range settles nothing more.
    state = manager.export_state();
    // Adding 1 to this day would overflow, so the manager has to cope without working out a next
    // day.
    state["last_settled_absolute_day"] = std::numeric_limits<qint64>::max();
    ASSERT_TRUE(loaded.restore_state(state, &inventory, &vitals));
    loaded.advance_time(at(3, 8), at(9, 8),
                        {.inventory = &inventory, .vitals_by_resident = &vitals});
    EXPECT_EQ(loaded.last_settled_absolute_day, std::numeric_limits<qint64>::max());
}
