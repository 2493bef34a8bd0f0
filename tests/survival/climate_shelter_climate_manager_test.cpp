/*
 * Checks how a shelter's nights are settled: which 05:00 mornings a stretch of time covers,
 * whether the fire has wood to burn, who loses health in the cold and what the report says. The
 * fixture wires one manager to a real stockpile and a map of residents, and logs its signals in
 * order; most of its tests set the wood, request the fire, advance the time and compare the report
 * with the stock, the health and the log. Later tests cover saving and restoring the state and
 * validating the config record, including files that must be refused.
 */
#include "survival/shelter_climate_manager.h"

#include "common/game_data.h"
#include "items/inventory_manager.h"
#include "support/error_log_capture.h"
#include "survival/resident_mortality_manager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// Minutes in a day. Day 1 at 00:00 is minute 0, so at(2, 5) is 1 * 1440 + 5 * 60 = 1740.
constexpr qint64 DAY = 1440;

// Absolute minutes of day `day` at hh:mm.
qint64 at(qint64 day, int hour, int minute = 0) { return (day - 1) * DAY + hour * 60 + minute; }

// Sets the id and the response tags and leaves the rest of the definition at its defaults.
WeatherDefinition weather(const char* id, QStringList tags = {}) {
    WeatherDefinition w;
    w.weather_id = id;
    w.response_tags = std::move(tags);
    return w;
}

// The pair for cold and mild nights: with the default config snow settles as cold and clear does
// not.
const WeatherDefinition kSnow = weather("snow", {"snow", "cold"});
const WeatherDefinition kClear = weather("clear");

class Climate : public ::testing::Test {
protected:
    // Day 1 is marked as settled at the start, so the first morning a test can settle is day 2.
    // The signals are connected last, which keeps anything emitted during the setup out of
    // `events`. A failed catalogue load stops the test before its body runs.
    void SetUp() override {
        auto catalog = ItemCatalog::load();
        ASSERT_TRUE(catalog);
        inventory.set_catalog(catalog);
        climate.set_config(ShelterClimateConfig{});
        climate.begin_at_day(1);
        QObject::connect(
            &climate, &ShelterClimateManager::fireplace_changed,
            [this](bool r, bool l) { events << QStringLiteral("fireplace(%1,%2)").arg(r).arg(l); });
        // Both signals write to the same list, so a test can check their order relative to each
        // other and not just their number.
        QObject::connect(&climate, &ShelterClimateManager::night_climate_settled,
                         [this](qint64 day, const Record& report) {
                             events << QStringLiteral("night(%1)").arg(day);
                             announced_reports.push_back(report);
                         });
    }

    // The record is owned by `owned`, while the map gets a bare pointer that stays valid as the
    // vector grows. Adding the same id again points the map at the new record; the earlier one
    // stays alive but is no longer at home.
    ResidentVitals* add_resident(const QString& id, double health = 80.0) {
        auto v = std::make_unique<ResidentVitals>();
        v->health = health;
        ResidentVitals* raw = v.get();
        owned.push_back(std::move(v));
        vitals[id] = raw;
        return raw;
    }

    // Sets the exact count by taking out whatever is held and then adding `count`. Steps of zero
    // are skipped, so set_firewood(1) on an empty stockpile is a single change.
    void set_firewood(int count) {
        const int held = inventory.get_quantity("firewood");
        if (held > 0) inventory.remove_item("firewood", held);
        if (count > 0) inventory.add_item("firewood", count);
    }

    // A null `tasks`, which is what the default argument gives, is passed on as an empty object:
    // no resident has a post.
    Record advance(qint64 start, qint64 end, const WeatherDefinition* w, const Record& tasks = {}) {
        return climate.advance_time(start, end, w, &inventory,
                                    tasks.is_null() ? Record::object() : tasks, vitals);
    }

    InventoryManager inventory;
    ShelterClimateManager climate;
    ResidentVitalsMap vitals;
    std::vector<std::unique_ptr<ResidentVitals>> owned;
    QStringList events;
    std::vector<Record> announced_reports;
};

TEST_F(Climate, StartsUnlitAndUnrequested) {
    ShelterClimateManager fresh;
    EXPECT_EQ(fresh.objectName(), "ShelterClimateManager");
    // Before begin_at_day the settled day is 0, and the last report is an empty object, not null.
    EXPECT_EQ(fresh.export_state(), (Record{{"requested_lit", false},
                                            {"visibly_lit", false},
                                            {"last_settled_absolute_day", 0},
                                            {"last_report", Record::object()}}));
}

// One piece of wood warms exactly one night, in mild weather as well as in snow. The request stays
// on after the wood is gone, while the visible fire goes out.
TEST_F(Climate, RequestedFireBurnsItsLastWoodAndGoesOutOnce) {
    // With and without the main screen's habit of re-checking the fire on every wood change.
    for (bool stock_listener : {false, true}) {
        for (const WeatherDefinition* w : {&kClear, &kSnow}) {
            SCOPED_TRACE(w->weather_id.toStdString() + (stock_listener ? " with listener" : ""));
            // Each combination needs its own manager, because the settled day carries over: a
            // manager that had settled day 2 would skip this night.
            ShelterClimateManager c;
            c.set_config(ShelterClimateConfig{});
            c.begin_at_day(1);
            // The wood is put in before the listener is connected, so restocking does not call
            // back into the manager.
            set_firewood(1);
            QMetaObject::Connection listener;
            if (stock_listener)
                listener = QObject::connect(
                    &inventory, &InventoryManager::inventory_changed,
                    [&](const QString&, int, int) { c.refresh_fireplace(&inventory); });
            QStringList seen;
            QObject::connect(&c, &ShelterClimateManager::fireplace_changed, [&](bool r, bool l) {
                seen << QStringLiteral("fireplace(%1,%2)").arg(r).arg(l);
            });
            c.set_fireplace_requested(true, &inventory);
            EXPECT_TRUE(c.fireplace_lit());
            // Drops the signal for lighting the fire, so that `seen` holds just what the night
            // itself causes.
            seen.clear();
            // Starting at 50 leaves room in both directions: a penalty or a gain during the night
            // would show.
            ResidentVitals* lin = add_resident("lin", 50.0);

            const Record result =
                c.advance_time(at(1, 20), at(2, 6), w, &inventory, Record::object(), vitals);
            EXPECT_EQ(inventory.get_quantity("firewood"), 0);
            EXPECT_DOUBLE_EQ(rec::get_real(result, "rest_recovery_multiplier"), 1.0);
            ASSERT_EQ(rec::get_list(result, "settled_nights").size(), 1u);
            // The night is filed under the morning it ends on: it begins on day 1 at 20:00 and is
            // reported as day 2.
            const Record night = rec::get_list(result, "settled_nights").at(0);
            EXPECT_EQ(night, (Record{{"absolute_day", 2},
                                     {"weather_id", to_std(w->weather_id)},
                                     {"is_cold", w == &kSnow},
                                     {"fireplace_requested_lit", true},
                                     {"fireplace_warmed_night", true},
                                     {"firewood_used", 1},
                                     {"health_penalties", Record::object()},
                                     {"rest_recovery_multiplier", 1.0}}));
            EXPECT_DOUBLE_EQ(lin->health, 50.0);
            EXPECT_TRUE(c.fireplace_requested_lit());
            EXPECT_FALSE(c.fireplace_lit());
            // With the listener, taking the wood refreshes the fire while the night is still being
            // settled. The change must still be announced once, not again when the manager brings
            // the fire up to date itself.
            EXPECT_EQ(seen, QStringList{"fireplace(1,0)"});
            // The listener refers to `c`, which dies with this iteration while the stockpile lives
            // on. Left connected, the next set_firewood would call into a destroyed manager. With
            // no listener the handle is empty and disconnecting does nothing.
            QObject::disconnect(listener);
        }
    }
}

TEST_F(Climate, ColdNightWithoutFireHurtsOnlyAbleResidentsAtHome) {
    // There is wood but no request, so none is burnt and the night counts as unheated.
    set_firewood(3);
    ResidentVitals* chen = add_resident("chen");
    ResidentVitals* lin = add_resident("lin");
    ResidentVitals* mia = add_resident("mia");  // not on the post map: counts idle
    ResidentVitals* yun = add_resident("yun");  // away on an expedition
    // Starts at 0 health because she is to be dying before the night; the cold must not touch a
    // resident who is dying or dead.
    ResidentVitals* suri = add_resident("suri", 0.0);
    ASSERT_TRUE(suri->enter_dying(5, "combat"));
    ResidentVitals* naluo = add_resident("naluo");
    ASSERT_TRUE(naluo->mark_dead());
    vitals["guye"] = nullptr;  // a missing record is skipped

    // Posts decide who is at home: guard and rest both are, away is not, and a resident with no
    // entry is treated as at home.
    const Record tasks{
        {"chen", "guard"}, {"lin", "rest"}, {"yun", "away"}, {"suri", "rest"}, {"naluo", "idle"}};
    const Record result = advance(at(3, 22), at(4, 5), &kSnow, tasks);

    EXPECT_EQ(inventory.get_quantity("firewood"), 3);
    EXPECT_DOUBLE_EQ(rec::get_real(result, "rest_recovery_multiplier"), 0.5);
    const Record night = rec::get_list(result, "settled_nights").at(0);
    EXPECT_EQ(rec::get_record(night, "health_penalties"),
              (Record{{"chen", 4.0}, {"lin", 4.0}, {"mia", 4.0}}));
    // The fallbacks (true here, -1 below) differ from the expected values, so a missing key fails
    // the check instead of passing by accident.
    EXPECT_FALSE(rec::get_flag(night, "fireplace_warmed_night", true));
    EXPECT_EQ(rec::get_int(night, "firewood_used", -1), 0);
    // Each of the three goes from 80 to 76, and the change is stamped with its cause and with day
    // 4, the morning on which the night ends.
    for (ResidentVitals* hurt : {chen, lin, mia}) {
        EXPECT_DOUBLE_EQ(hurt->health, 76.0);
        EXPECT_EQ(hurt->last_health_change_cause_id, "cold_exposure");
        EXPECT_EQ(hurt->last_health_change_absolute_day, 4);
    }
    EXPECT_DOUBLE_EQ(yun->health, 80.0);
    EXPECT_DOUBLE_EQ(suri->health, 0.0);
    EXPECT_TRUE(naluo->is_dead);
}

// A listener of a health change may change the map while the night is being settled (someone
// joins, someone leaves); the night falls on those who were home when it began.
TEST_F(Climate, ColdNightFallsOnTheResidentsAtHomeWhenItBegan) {
    ResidentVitals* chen = add_resident("chen");
    ResidentVitals* lin = add_resident("lin");
    ResidentVitals* suri = add_resident("suri");
    // Kept out of the map until the night is under way, so it is owned here and not made with
    // add_resident.
    auto joiner = std::make_unique<ResidentVitals>();
    joiner->health = 80.0;
    // Runs in the middle of the settlement, when chen's health drops. Walking the live map from
    // there could hit mia, who has just joined, and miss suri, who has just left; suri's record
    // itself stays alive in `owned`.
    QObject::connect(chen, &ResidentVitals::vitals_changed, [&] {
        vitals.insert("mia", joiner.get());
        vitals.remove("suri");
    });

    const Record result = advance(at(1, 21), at(2, 6), &kSnow);
    const Record night = rec::get_list(result, "settled_nights").at(0);
    EXPECT_EQ(rec::get_record(night, "health_penalties"),
              (Record{{"chen", 4.0}, {"lin", 4.0}, {"suri", 4.0}}));
    for (ResidentVitals* hurt : {chen, lin, suri}) EXPECT_DOUBLE_EQ(hurt->health, 76.0);
    EXPECT_DOUBLE_EQ(joiner->health, 80.0);
    // The settlement works from those present at the start but does not undo the listener's
    // changes to the map.
    EXPECT_EQ(vitals.keys(), (QStringList{"chen", "lin", "mia"}));
}

TEST_F(Climate, ColdNightCanLeaveAResidentDying) {
    ResidentVitals* lin = add_resident("lin", 2.0);
    Record metadata = Record::object();
    ResidentMortalityManager mortality;
    // Must come before the night, so that the mortality manager is already set up with these
    // residents when the health runs out.
    mortality.configure(vitals, metadata, 1);
    const Record result = advance(at(1, 21), at(2, 5, 30), &kSnow);
    EXPECT_DOUBLE_EQ(lin->health, 0.0);
    EXPECT_TRUE(lin->is_dying);
    EXPECT_EQ(lin->dying_cause_id, "cold_exposure");
    const Record night = rec::get_list(result, "settled_nights").at(0);
    // The report gives the full penalty of 4, although lin had just 2 health to lose and stops at
    // 0.
    EXPECT_EQ(rec::get_record(night, "health_penalties"), (Record{{"lin", 4.0}}));
}

// A stretch over two mornings settles them one after the other, each with the wood that is left:
// the first night burns the single piece, the second finds none and is cold.
TEST_F(Climate, TwoMorningsWithWoodForOne) {
    set_firewood(1);
    climate.set_fireplace_requested(true, &inventory);
    ResidentVitals* lin = add_resident("lin");
    events.clear();
    const Record result = advance(at(1, 20), at(3, 6), &kSnow);
    // The whole stretch reports 0.5, the factor of the second night, and not the 1.0 of the first.
    EXPECT_DOUBLE_EQ(rec::get_real(result, "rest_recovery_multiplier"), 0.5);
    const Record nights = rec::get_list(result, "settled_nights");
    ASSERT_EQ(nights.size(), 2u);
    EXPECT_EQ(rec::get_int(nights.at(0), "absolute_day"), 2);
    EXPECT_TRUE(rec::get_flag(nights.at(0), "fireplace_warmed_night"));
    EXPECT_DOUBLE_EQ(rec::get_real(nights.at(0), "rest_recovery_multiplier"), 1.0);
    EXPECT_EQ(rec::get_int(nights.at(1), "absolute_day"), 3);
    EXPECT_FALSE(rec::get_flag(nights.at(1), "fireplace_warmed_night", true));
    EXPECT_TRUE(rec::get_flag(nights.at(1), "fireplace_requested_lit"));
    EXPECT_EQ(rec::get_record(nights.at(1), "health_penalties"), (Record{{"lin", 4.0}}));
    // One penalty for two nights: 80 - 4 = 76.
    EXPECT_DOUBLE_EQ(lin->health, 76.0);
    EXPECT_EQ(climate.last_settled_absolute_day(), 3);
    EXPECT_EQ(climate.last_report(), nights.at(1));
    // The fire goes out after the first night, before that night is announced.
    EXPECT_EQ(events, (QStringList{"fireplace(1,0)", "night(2)", "night(3)"}));
    // Each night is announced with the same record that the result lists, in the same order.
    ASSERT_EQ(announced_reports.size(), 2u);
    EXPECT_EQ(announced_reports[0], nights.at(0));
    EXPECT_EQ(announced_reports[1], nights.at(1));
}

// A morning settles when its 05:00 lies after the start and no later than the end, and its day is
// later than the last settled one. From day 3 00:00 to day 7 00:00 the mornings are 3, 4, 5 and 6;
// with day 5 already settled just 6 is left, and day 7 has not reached 05:00.
TEST_F(Climate, WhichMorningsAStretchSettles) {
    struct Case {
        const char* name;
        qint64 begin_day;
        qint64 start;
        qint64 end;
        std::vector<qint64> settled;
    };
    const std::vector<Case> cases = {
        {"starting exactly at 05:00 does not settle that day", 1, at(2, 5), at(2, 23), {}},
        {"ending exactly at 05:00 settles it", 1, at(1, 23), at(2, 5), {2}},
        {"the starting day is never settled", 1, at(1, 0), at(1, 8), {}},
        {"a stretch within one day", 1, at(2, 2), at(2, 6), {2}},
        {"three mornings", 1, at(1, 8), at(4, 8), {2, 3, 4}},
        {"a loaded game past its last night", 5, at(3, 0), at(7, 0), {6}},
        {"an empty stretch", 1, at(3, 4), at(3, 4), {}},
        {"a backwards stretch", 1, at(3, 6), at(2, 4), {}},
        {"negative minutes start at day 1", 0, -3000, at(1, 6), {1}},
        {"a settled day past any calendar",
         std::numeric_limits<qint64>::max(),
         at(1, 0),
         at(4, 8),
         {}},
    };
    for (const Case& c : cases) {
        ShelterClimateManager m;
        m.set_config(ShelterClimateConfig{});
        // The begin day counts as settled. With 1 the first day that can settle is 2, with 0 it is
        // day 1, and with the largest qint64 there is none; stepping past that value would
        // overflow.
        m.begin_at_day(c.begin_day);
        const Record result =
            m.advance_time(c.start, c.end, &kClear, &inventory, Record::object(), vitals);
        std::vector<qint64> days;
        for (const Record& night : rec::get_list(result, "settled_nights"))
            days.push_back(rec::get_int(night, "absolute_day"));
        EXPECT_EQ(days, c.settled) << c.name;
        // The same stretch again settles nothing new.
        EXPECT_TRUE(rec::get_list(m.advance_time(c.start, c.end, &kClear, &inventory,
                                                 Record::object(), vitals),
                                  "settled_nights")
                        .empty())
            << c.name;
    }
}

TEST_F(Climate, NothingSettlesWithoutConfigOrStockpile) {
    set_firewood(2);
    ResidentVitals* lin = add_resident("lin");
    ShelterClimateManager no_config;
    // The neutral answer: full rest recovery and an empty list of nights, not a missing key.
    const Record empty{{"rest_recovery_multiplier", 1.0}, {"settled_nights", Record::array()}};
    EXPECT_EQ(
        no_config.advance_time(at(1, 20), at(2, 6), &kSnow, &inventory, Record::object(), vitals),
        empty);
    EXPECT_EQ(no_config.last_settled_absolute_day(), 0);
    EXPECT_EQ(climate.advance_time(at(1, 20), at(2, 6), &kSnow, nullptr, Record::object(), vitals),
              empty);
    // The day does not move when the stockpile is missing, so the night is not marked as settled
    // without having been paid for.
    EXPECT_EQ(climate.last_settled_absolute_day(), 1);
    EXPECT_DOUBLE_EQ(lin->health, 80.0);
    // Without a config nothing says which wood burns, so the fire never shows lit.
    no_config.set_fireplace_requested(true, &inventory);
    EXPECT_TRUE(no_config.fireplace_requested_lit());
    EXPECT_FALSE(no_config.fireplace_lit());
}

// Wood is burnt because the fire is requested, not because the night is cold. With no weather
// definition the report carries an empty weather id.
TEST_F(Climate, WithoutWeatherNoNightIsColdButTheFireStillBurns) {
    set_firewood(2);
    climate.set_fireplace_requested(true, &inventory);
    add_resident("lin");
    const Record night =
        rec::get_list(advance(at(1, 20), at(2, 6), nullptr), "settled_nights").at(0);
    EXPECT_EQ(rec::get_text(night, "weather_id", "x"), "");
    EXPECT_FALSE(rec::get_flag(night, "is_cold", true));
    EXPECT_TRUE(rec::get_flag(night, "fireplace_warmed_night"));
    EXPECT_EQ(inventory.get_quantity("firewood"), 1);
    // One of the two pieces is left, which is enough for another night, so the fire stays visible.
    EXPECT_TRUE(climate.fireplace_lit());
}

// A signal goes out just when the requested or the visible state changes. In order: requested
// without wood (1,0), wood found on refresh (1,1), refreshed without a stockpile (1,0), requested
// again with wood (1,1), put out (0,0). The repeated request and the first refresh add nothing.
TEST_F(Climate, RequestAndVisibleFire) {
    climate.set_fireplace_requested(true, &inventory);  // no wood
    EXPECT_TRUE(climate.fireplace_requested_lit());
    EXPECT_FALSE(climate.fireplace_lit());
    climate.set_fireplace_requested(true, &inventory);  // nothing changed
    climate.refresh_fireplace(&inventory);
    // Nothing links the stockpile to the manager in this fixture, so the new wood shows in the
    // fire when refresh_fireplace is called.
    set_firewood(1);
    climate.refresh_fireplace(&inventory);
    climate.refresh_fireplace(nullptr);  // no stockpile at hand: not lit
    climate.set_fireplace_requested(true, &inventory);
    climate.set_fireplace_requested(false, &inventory);
    EXPECT_EQ(events, (QStringList{"fireplace(1,0)", "fireplace(1,1)", "fireplace(1,0)",
                                   "fireplace(1,1)", "fireplace(0,0)"}));
}

// Three pieces at two a night: the first night leaves 1, which does not cover the second. That
// night is cold, with the configured factor 0.25 and penalty 7.5, so lin goes from 80 to 72.5.
TEST_F(Climate, LargerNightlyBurnFromConfig) {
    ShelterClimateConfig hungry;
    hungry.firewood_per_lit_night = 2;
    hungry.cold_rest_recovery_multiplier = 0.25;
    hungry.cold_health_penalty = 7.5;
    climate.set_config(hungry);
    set_firewood(3);
    climate.set_fireplace_requested(true, &inventory);
    EXPECT_TRUE(climate.fireplace_lit());
    ResidentVitals* lin = add_resident("lin");
    const Record result = advance(at(1, 20), at(3, 6), &kSnow);
    const Record nights = rec::get_list(result, "settled_nights");
    EXPECT_EQ(rec::get_int(nights.at(0), "firewood_used"), 2);
    EXPECT_EQ(rec::get_int(nights.at(1), "firewood_used"),
              0);  // 1 left is not enough: nothing taken
    EXPECT_EQ(inventory.get_quantity("firewood"), 1);
    EXPECT_DOUBLE_EQ(rec::get_real(result, "rest_recovery_multiplier"), 0.25);
    EXPECT_DOUBLE_EQ(lin->health, 72.5);
}

// Persistence.

TEST(ClimateSection, Validation) {
    struct Case {
        const char* name;
        Record state;
        QStringList expected;
    };
    // The settled day is required and must be a whole number from 0 up. The report may be left
    // out, but if present it must be an object, so null is refused too. Errors are listed with the
    // day first. A section that is not an object at all yields the day error alone.
    const std::vector<Case> cases = {
        {"default entry",
         Record{{"requested_lit", false},
                {"visibly_lit", false},
                {"last_settled_absolute_day", 0},
                {"last_report", Record::object()}},
         {}},
        {"report missing", Record{{"last_settled_absolute_day", 3}}, {}},
        {"day missing",
         Record{{"last_report", Record::object()}},
         {"shelter.fireplace.last_settled_absolute_day must be >= 0"}},
        {"negative day",
         Record{{"last_settled_absolute_day", -2}},
         {"shelter.fireplace.last_settled_absolute_day must be >= 0"}},
        {"day as text",
         Record{{"last_settled_absolute_day", "4"}},
         {"shelter.fireplace.last_settled_absolute_day must be >= 0"}},
        {"report as a list",
         Record{{"last_settled_absolute_day", 4}, {"last_report", Record::array()}},
         {"shelter.fireplace.last_report must be a Dictionary"}},
        {"report null",
         Record{{"last_settled_absolute_day", 4}, {"last_report", nullptr}},
         {"shelter.fireplace.last_report must be a Dictionary"}},
        {"both",
         Record{{"last_report", "warm"}},
         {"shelter.fireplace.last_settled_absolute_day must be >= 0",
          "shelter.fireplace.last_report must be a Dictionary"}},
        {"no record at all",
         Record("fireplace"),
         {"shelter.fireplace.last_settled_absolute_day must be >= 0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShelterClimateManager::state_validation_errors(c.state), c.expected) << c.name;
}

TEST_F(Climate, RestoreTrustsTheStockpileNotTheSavedFlame) {
    const Record report{{"absolute_day", 6}, {"weather_id", "snow"}, {"is_cold", true}};
    const Record saved{{"requested_lit", true},
                       {"visibly_lit", false},
                       {"last_settled_absolute_day", 6},
                       {"last_report", report}};
    set_firewood(2);
    // Passing false keeps the restore silent: the fire goes from unlit to lit here without a
    // signal.
    ASSERT_TRUE(climate.restore_state(saved, &inventory, false));
    EXPECT_TRUE(climate.fireplace_lit());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(climate.last_report(), report);
    EXPECT_EQ(climate.export_state().at("visibly_lit"), true);

    ShelterClimateManager other;
    other.set_config(ShelterClimateConfig{});
    QStringList seen;
    QObject::connect(&other, &ShelterClimateManager::fireplace_changed,
                     [&](bool r, bool l) { seen << QStringLiteral("%1,%2").arg(r).arg(l); });
    Record lit_but_no_wood = saved;
    lit_but_no_wood["visibly_lit"] = true;
    // The other direction: the save says lit, but with no stockpile the fire comes back unlit.
    // Without the third argument the change is announced.
    ASSERT_TRUE(other.restore_state(lit_but_no_wood, nullptr));
    EXPECT_FALSE(other.fireplace_lit());
    EXPECT_EQ(seen, QStringList{"1,0"});
    ASSERT_TRUE(other.restore_state(lit_but_no_wood, nullptr));  // nothing differs: silent
    EXPECT_EQ(seen, QStringList{"1,0"});
}

// A section that fails validation is refused as a whole. Its valid part, requested_lit false, must
// not slip in, and no signal goes out.
TEST_F(Climate, RefusedRestoreKeepsTheState) {
    set_firewood(1);
    climate.set_fireplace_requested(true, &inventory);
    const Record before = climate.export_state();
    // Lighting the fire above was logged; it is dropped so that the list shows what the refused
    // restore emits.
    events.clear();
    EXPECT_FALSE(climate.restore_state(
        Record{{"requested_lit", false}, {"last_settled_absolute_day", -1}}, &inventory));
    EXPECT_EQ(climate.export_state(), before);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(Climate, SectionsRoundTrip) {
    // The second state is saved as lit, and restoring recomputes that from the stock. Without wood
    // it would come back unlit and the comparison would fail.
    set_firewood(4);
    const std::vector<Record> states = {
        Record{{"requested_lit", false},
               {"visibly_lit", false},
               {"last_settled_absolute_day", 0},
               {"last_report", Record::object()}},
        Record{{"requested_lit", true},
               {"visibly_lit", true},
               {"last_settled_absolute_day", 121},
               {"last_report", Record{{"absolute_day", 121},
                                      {"weather_id", "snow"},
                                      {"is_cold", true},
                                      {"fireplace_requested_lit", true},
                                      {"fireplace_warmed_night", false},
                                      {"firewood_used", 0},
                                      {"health_penalties", Record{{"lin", 4.0}, {"chen", 4.0}}},
                                      {"rest_recovery_multiplier", 0.5}}}},
    };
    for (const Record& state : states) {
        ShelterClimateManager a;
        a.set_config(ShelterClimateConfig{});
        ASSERT_TRUE(a.restore_state(state, &inventory, false));
        // Goes through text, as a save does, and into a second manager that knows nothing but that
        // text. The final check is against the original state, so a loss in either manager shows.
        const Record parsed = Record::parse(rec::dump(a.export_state()).toStdString());
        ShelterClimateManager b;
        b.set_config(ShelterClimateConfig{});
        ASSERT_TRUE(b.restore_state(parsed, &inventory, false));
        EXPECT_EQ(b.export_state(), state);
    }
}

// The record.

TEST(ClimateConfig, ValidationAndShippedRecord) {
    ShelterClimateConfig c;
    EXPECT_TRUE(c.validation_errors().isEmpty());
    struct Case {
        const char* name;
        Record record;
        QStringList expected;
    };
    // Fields left out of a record keep valid defaults, so each bad value yields exactly one
    // message. The limits are 1 to 99 for wood, 0 up to but not including 1 for the factor, and
    // above 0 up to and including 100 for the penalty. The huge count does not fit in 32 bits and
    // must still be reported as out of range.
    const std::vector<Case> cases = {
        {"empty wood id", Record{{"firewood_item_id", ""}}, {"firewood_item_id must not be empty"}},
        {"no wood per night",
         Record{{"firewood_per_lit_night", 0}},
         {"firewood_per_lit_night must be between 1 and 99"}},
        {"too much wood",
         Record{{"firewood_per_lit_night", 100}},
         {"firewood_per_lit_night must be between 1 and 99"}},
        {"huge wood",
         Record{{"firewood_per_lit_night", 99999999999LL}},
         {"firewood_per_lit_night must be between 1 and 99"}},
        {"factor of 1",
         Record{{"cold_rest_recovery_multiplier", 1.0}},
         {"cold_rest_recovery_multiplier must be >= 0 and below 1"}},
        {"negative factor",
         Record{{"cold_rest_recovery_multiplier", -0.1}},
         {"cold_rest_recovery_multiplier must be >= 0 and below 1"}},
        {"zero factor is fine", Record{{"cold_rest_recovery_multiplier", 0.0}}, {}},
        {"no penalty",
         Record{{"cold_health_penalty", 0.0}},
         {"cold_health_penalty must be above 0 and at most 100"}},
        {"penalty of 100 is fine", Record{{"cold_health_penalty", 100.0}}, {}},
        {"penalty above 100",
         Record{{"cold_health_penalty", 100.5}},
         {"cold_health_penalty must be above 0 and at most 100"}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ShelterClimateConfig::from_record(k.record).validation_errors(), k.expected)
            << k.name;

    // Reads the record from the source tree. Its wood count, factor and penalty are the ones the
    // tests above see with a default-made config, so a change to the shipped file shows up here.
    const auto shipped = ShelterClimateConfig::load();
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->firewood_item_id, "firewood");
    EXPECT_EQ(shipped->firewood_per_lit_night, 1);
    EXPECT_DOUBLE_EQ(shipped->cold_rest_recovery_multiplier, 0.5);
    EXPECT_DOUBLE_EQ(shipped->cold_health_penalty, 4.0);
}

TEST(ClimateConfig, InvalidOrBrokenFileIsRefused) {
    QTemporaryDir root;
    QDir().mkpath(root.path() + "/data/survival");
    // The file is closed, and so written out, when `f` goes out of scope, before a load reads it.
    auto write = [&](const char* name, const QByteArray& text) {
        QFile f(root.path() + "/data/survival/" + name + ".json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("bad", R"({"cold_health_penalty": -4})");
    write("broken", "[[[");
    write("list", "[1, 0.5, 4]");
    // The data root is shared by the whole process, so it is remembered here and put back for the
    // tests that follow.
    const QString previous = GameData::root();
    GameData::set_root(root.path());
    ErrorLogCapture log;
    // Three ways to fail: a value out of range, text that does not parse and a file that does not
    // exist. The bad value is loaded first, so its message is the first in the log.
    EXPECT_FALSE(ShelterClimateConfig::load("data/survival/bad"));
    EXPECT_FALSE(ShelterClimateConfig::load("data/survival/broken"));
    EXPECT_FALSE(ShelterClimateConfig::load("data/survival/missing"));
    // Stops here if nothing was logged, since reading the first entry of an empty list would abort
    // the run.
    ASSERT_FALSE(log.messages().isEmpty());
    EXPECT_TRUE(
        log.messages().at(0).contains("cold_health_penalty must be above 0 and at most 100"));
    // Empties the log so that the next load can be checked for exactly one message.
    log.clear();
    // Valid JSON but a list, so it gets past parsing and is refused for its shape.
    EXPECT_FALSE(ShelterClimateConfig::load("data/survival/list"));
    GameData::set_root(previous);
    EXPECT_EQ(log.messages(),
              QStringList{"shelter climate config must hold an object: data/survival/list"});
}

}  // namespace
