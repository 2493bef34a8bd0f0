/*
 * Exercises the rules for residents whose health reaches zero: a rescue window opens, and when it
 * passes the resident dies, or is rescued if no one else is left alive. The fixture wires a small
 * item catalog, two residents and a manager together, and configure() has to run before health
 * changes are watched. Tests then push health down through the vitals records or use_item, move
 * time on with advance_to_day, and compare state, returned outcomes and the recorded signal order.
 * The later tests need no fixture and cover cause names, validation of saved state, save and
 * restore, and configuration loading.
 */
#include "survival/resident_mortality_manager.h"

#include "common/game_data.h"
#include "items/inventory_manager.h"
#include "shelter/resident_task_controller.h"
#include "support/error_log_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// The id doubles as name, description and icon path, so a test entry differs only in id, category
// and use effects.
ItemDefinition item(const QString& id, const QString& category,
                    std::optional<ItemUseEffects> effects = std::nullopt) {
    ItemDefinition d;
    d.item_id = id;
    d.display_name = id;
    d.category = category;
    d.description = id;
    d.icon_path = id;
    d.max_stack = 10;
    d.use_effects = effects;
    return d;
}

// Starts with two healthy residents and an empty inventory, but leaves the manager unconfigured.
// Tests can therefore change its config or the set of residents before they call configure().
class MortalityTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto catalog = std::make_shared<ItemCatalog>();
        // The fourth effect value is the health change: -8 makes dirty water deadly at 5 health,
        // and 40 is what a first-aid kit gives someone who is not dying.
        catalog->definitions.emplace_back(
            item("clean_water", "water", ItemUseEffects{30, 0, 0, 0}));
        catalog->definitions.emplace_back(
            item("dirty_water", "water", ItemUseEffects{20, 0, 0, -8}));
        catalog->definitions.emplace_back(item("canned_food", "food", ItemUseEffects{0, 30, 0, 0}));
        catalog->definitions.emplace_back(item("bandage", "medical", ItemUseEffects{0, 0, 0, 12}));
        catalog->definitions.emplace_back(
            item("first_aid_kit", "medical", ItemUseEffects{0, 0, 0, 40}));
        inventory.set_catalog(catalog);
        // The join days feed survived_days in death records. Residents added later by a test, such
        // as yun, have no entry here and so exercise the fallbacks.
        metadata = Record::parse(R"({
            "lin": {"display_name": "林", "specialty": "烹饪与物资整理", "joined_absolute_day": 1},
            "chen": {"display_name": "陈", "specialty": "维修与警戒", "joined_absolute_day": 3}})");
        add("lin", 80);
        add("chen", 80);
    }
    // The record lives behind a unique_ptr, so the raw pointer in the map and the returned one
    // stay valid when the vector grows. A resident added after configure() is not watched until
    // configure() runs again.
    ResidentVitals* add(const QString& id, double health) {
        owned.push_back(std::make_unique<ResidentVitals>());
        owned.back()->health = health;
        vitals.insert(id, owned.back().get());
        return owned.back().get();
    }
    void configure(qint64 day = 1) { manager.configure(vitals, metadata, day); }
    // Puts the signals of both the manager and the inventory into one list, so a test can check
    // their order across the two objects. Only signals sent after this call are recorded; tests
    // clear the list to drop the ones from their setup.
    void record_events() {
        QObject::connect(&manager, &ResidentMortalityManager::resident_became_dying,
                         [this](const QString& id, qint64 deadline) {
                             events << QStringLiteral("dying %1 %2").arg(id).arg(deadline);
                         });
        QObject::connect(&manager, &ResidentMortalityManager::resident_revived,
                         [this](const QString& id, double health) {
                             events << QStringLiteral("revived %1 %2").arg(id).arg(health);
                         });
        QObject::connect(&manager, &ResidentMortalityManager::resident_died,
                         [this](const QString& id, const Record&) { events << "died " + id; });
        QObject::connect(&manager, &ResidentMortalityManager::last_resident_rescued,
                         [this](const QString& id, const Record&) { events << "rescued " + id; });
        QObject::connect(&inventory, &InventoryManager::inventory_changed,
                         [this](const QString& id, int a, int b) {
                             events << QStringLiteral("stock %1 %2 %3").arg(id).arg(a).arg(b);
                         });
        // Reads is_dying at the moment the signal arrives, which shows whether the resident's
        // state had already changed when the item use was announced.
        QObject::connect(&inventory, &InventoryManager::item_used,
                         [this](const QString& id, ResidentVitals* v) {
                             events << QStringLiteral("used %1 dying=%2").arg(id).arg(v->is_dying);
                         });
    }
    // Brings a resident to 0 health by the cold of the given day.
    void freeze(const QString& id, qint64 day) {
        // A loss of 200 exceeds any health used in these tests, so the result is zero whatever the
        // resident started with. Passing day 0 means that no day is carried.
        vitals.value(id)->change_health(-200, "cold_exposure", day);
    }

    InventoryManager inventory;
    ResidentMortalityManager manager;
    // Owns the records, while the map only points at them. Removing an id from the map hides that
    // resident from the next configure() but does not free the record.
    std::vector<std::unique_ptr<ResidentVitals>> owned;
    ResidentVitalsMap vitals;
    Record metadata;
    QStringList events;
};

// Covers the whole path of one death. The default window is two days, so a fall on day 5 gives
// deadline 7, and the state is already set when change_health returns.
TEST_F(MortalityTest, ZeroHealthStartsTheWindowInsideTheCallAndDeathFollowsIt) {
    configure();
    record_events();
    freeze("chen", 5);
    ResidentVitals* chen = vitals.value("chen");
    EXPECT_TRUE(chen->is_dying);
    EXPECT_FALSE(chen->can_act());
    EXPECT_EQ(chen->dying_deadline_absolute_day, 7);
    EXPECT_EQ(chen->dying_cause_id, "cold_exposure");
    EXPECT_EQ(events, QStringList{"dying chen 7"});

    // The deadline day still belongs to the window, so nothing happens on day 7; day 8 is the
    // first on which the resident can die.
    EXPECT_EQ(manager.advance_to_day(7, &inventory, nullptr), Record::array());
    EXPECT_TRUE(chen->is_dying);

    const Record outcomes = manager.advance_to_day(8, &inventory, nullptr);
    EXPECT_TRUE(chen->is_dead);
    // Both the joining day and the day of death count as survived: chen joined on day 3 and dies
    // on day 8, so 8 - 3 + 1 = 6.
    const Record expected = Record::parse(R"({"resident_id": "chen", "display_name": "陈",
        "specialty": "维修与警戒", "death_absolute_day": 8, "survived_days": 6,
        "cause_id": "cold_exposure"})");
    EXPECT_EQ(manager.death_records, Record::array({expected}));
    EXPECT_EQ(outcomes, Record::parse(R"([{"type": "death", "record": )" + expected.dump() + "}]"));
    EXPECT_EQ(events, (QStringList{"dying chen 7", "died chen"}));
    EXPECT_EQ(manager.living_resident_count(), 1);
    // The memorial only grows; a second pass changes nothing.
    EXPECT_EQ(manager.advance_to_day(9, &inventory, nullptr), Record::array());
    EXPECT_EQ(manager.death_records.size(), 1u);
}

// A hair above zero is zero to the watch as much as to the save's checks.
TEST_F(MortalityTest, HealthDriftedToAlmostZeroStartsTheWindow) {
    configure(4);
    record_events();
    ResidentVitals* lin = vitals.value("lin");
    // Subtracting 4 leaves a rounding remainder of about 3.6e-15. It must become exactly 0, or the
    // resident would stay just above zero without ever starting to die.
    lin->health = 4.0000000000000036;
    lin->change_health(-4, "cold_exposure", 4);
    EXPECT_EQ(lin->health, 0.0);
    EXPECT_TRUE(lin->is_dying);
    EXPECT_EQ(lin->dying_deadline_absolute_day, 6);

    // A start value set by hand a hair above zero is caught by the next announcement.
    ResidentVitals* chen = vitals.value("chen");
    chen->health = 2e-9;
    // The energy change leaves health alone, but it still makes the record announce itself, and
    // the watch then checks health. It carries no day, so the window counts from the configured
    // day: 4 + 2 = 6.
    chen->change_energy(-5);
    EXPECT_TRUE(chen->is_dying);
    EXPECT_EQ(chen->health, 0.0);
    EXPECT_EQ(events, (QStringList{"dying lin 6", "dying chen 6"}));
}

// An item use carries no day of its own, so the window runs from the configured day 3 to 5, and
// the item id becomes the cause. Listeners to the stock change must already see a dying resident,
// hence the fixed order of the three events.
TEST_F(MortalityTest, FatalItemDatesFromTheCurrentDayAndIsDyingBeforeTheStockMoves) {
    configure(3);
    record_events();
    // 5 health minus the 8 that dirty water takes falls below zero and ends at 0.
    vitals.value("lin")->health = 5;
    inventory.add_item("dirty_water", 1);
    events.clear();
    EXPECT_TRUE(manager.use_item("dirty_water", &inventory, "lin"));
    ResidentVitals* lin = vitals.value("lin");
    EXPECT_EQ(lin->dying_deadline_absolute_day, 5);
    EXPECT_EQ(lin->dying_cause_id, "dirty_water");
    EXPECT_EQ(ResidentMortalityManager::cause_display_name(lin->dying_cause_id),
              QStringLiteral("饮用污水后恶化"));
    EXPECT_EQ(events,
              (QStringList{"dying lin 5", "stock dirty_water 1 0", "used dirty_water dying=1"}));
}

TEST_F(MortalityTest, RescueCountFromAHugeSaveStaysValid) {
    // The count is far beyond int and is read as the largest int. The rescue below must not wrap
    // it to a negative number, because the validation of the exported state would then refuse it.
    ASSERT_TRUE(manager.restore_state(Record::parse(R"({"rescue_count": 1e300})")));
    // With chen gone lin is the last one living, so the passed deadline ends in a rescue instead
    // of a death. The restored count survives the configure() call that follows.
    vitals.remove("chen");
    configure();
    freeze("lin", 1);
    manager.advance_to_day(4, &inventory, nullptr);
    EXPECT_FALSE(vitals.value("lin")->is_dying);
    EXPECT_EQ(manager.rescue_count, std::numeric_limits<int>::max());
    EXPECT_EQ(ResidentMortalityManager::state_validation_errors(manager.export_state()),
              QStringList{});
}

// Both deadlines are day 4 and both have passed on day 5. Residents are settled in id order: chen
// dies first, which leaves lin as the last one living and turns the second outcome into a rescue.
TEST_F(MortalityTest, LastLivingResidentIsRescuedAndTheFirstByIdDies) {
    configure();
    record_events();
    inventory.add_item("clean_water", 1);
    inventory.add_item("canned_food", 5);
    freeze("lin", 2);
    freeze("chen", 2);
    events.clear();
    const Record outcomes = manager.advance_to_day(5, &inventory, nullptr);
    EXPECT_TRUE(vitals.value("chen")->is_dead);
    ResidentVitals* lin = vitals.value("lin");
    EXPECT_FALSE(lin->is_dying);
    EXPECT_DOUBLE_EQ(lin->health, 20.0);
    EXPECT_EQ(manager.rescue_count, 1);
    // The losses list what was really taken from the stock: the single clean water, and 2 of the 5
    // cans, which leaves 3.
    const Record report = Record::parse(R"({"resident_id": "lin", "display_name": "林",
        "absolute_day": 5, "health_restored": 20.0,
        "resource_losses": {"clean_water": 1, "canned_food": 2}})");
    EXPECT_EQ(manager.last_rescue_report, report);
    EXPECT_EQ(inventory.get_quantity("clean_water"), 0);
    EXPECT_EQ(inventory.get_quantity("canned_food"), 3);
    // The stock changes come before the rescue signal, so whoever handles the rescue sees the
    // inventory after its losses.
    EXPECT_EQ(events, (QStringList{"died chen", "stock clean_water 1 0", "stock canned_food 5 3",
                                   "rescued lin"}));
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0]["type"], "death");
    EXPECT_EQ(outcomes[1], Record::parse(R"({"type": "rescue", "report": )" + report.dump() + "}"));
}

TEST_F(MortalityTest, RescueTakesLossesInConfigOrderAndCostsNothingWhenEmpty) {
    // Cans come first here, the reverse of the order in which the default config takes them.
    manager.config.rescue_item_losses = {{"canned_food", 1}, {"clean_water", 3}};
    vitals.remove("chen");
    configure();
    inventory.add_item("clean_water", 5);
    inventory.add_item("canned_food", 5);
    freeze("lin", 1);
    manager.advance_to_day(4, &inventory, nullptr);
    const Record losses = manager.last_rescue_report["resource_losses"];
    // Comparing the dumped text checks the order of the keys as well as the amounts.
    EXPECT_EQ(losses.dump(), R"({"canned_food":1,"clean_water":3})");

    // A rescue does not depend on being able to pay. An inventory with nothing in it, and later a
    // null one, still lead to a rescue, the first with an empty loss object.
    InventoryManager empty;
    empty.set_catalog(inventory.catalog);
    // lin fell again on day 4, so the new deadline is 6 and day 7 is the first day past it. A
    // resident can be rescued more than once.
    freeze("lin", 4);
    manager.advance_to_day(7, &empty, nullptr);
    EXPECT_EQ(manager.last_rescue_report["resource_losses"], Record::object());
    EXPECT_EQ(manager.rescue_count, 2);
    freeze("lin", 7);
    manager.advance_to_day(10, nullptr, nullptr);
    EXPECT_EQ(manager.rescue_count, 3);
    EXPECT_DOUBLE_EQ(vitals.value("lin")->health, 20.0);
}

// Being the last one does not shorten the wait: the fall on day 4 gives deadline 6, and neither
// day 5 nor day 6 itself brings the rescue.
TEST_F(MortalityTest, LastResidentStaysDyingUntilTheWindowPasses) {
    vitals.remove("chen");
    configure();
    freeze("lin", 4);
    manager.advance_to_day(5, &inventory, nullptr);
    manager.advance_to_day(6, &inventory, nullptr);
    EXPECT_TRUE(vitals.value("lin")->is_dying);
    EXPECT_EQ(manager.rescue_count, 0);
    EXPECT_EQ(manager.last_rescue_report, Record::object());
}

// Having no kit, using another medical item or passing a null inventory must each refuse without
// touching stock or state. The event list checked before the real use proves this, as it holds
// only the two additions.
TEST_F(MortalityTest, FirstAidRevivesTheDyingAndNothingElseDoes) {
    configure();
    record_events();
    freeze("chen", 1);
    events.clear();
    EXPECT_FALSE(manager.use_item("first_aid_kit", &inventory, "chen"));  // none held
    inventory.add_item("bandage", 1);
    inventory.add_item("first_aid_kit", 1);
    // The bandage shares the kit's category and also restores health, so the choice of what
    // revives does not rest on either of those.
    EXPECT_FALSE(manager.use_item("bandage", &inventory, "chen"));
    EXPECT_FALSE(manager.use_item("first_aid_kit", nullptr, "chen"));
    EXPECT_FALSE(manager.can_use_item("bandage", "chen"));
    EXPECT_TRUE(manager.can_use_item("first_aid_kit", "chen"));
    EXPECT_EQ(events, (QStringList{"stock bandage 0 1", "stock first_aid_kit 0 1"}));
    events.clear();

    EXPECT_TRUE(manager.use_item("first_aid_kit", &inventory, "chen"));
    EXPECT_EQ(inventory.get_quantity("first_aid_kit"), 0);
    // Revival sets health to the configured 25 and does not apply the kit's own effect of 40.
    EXPECT_DOUBLE_EQ(vitals.value("chen")->health, 25.0);
    EXPECT_FALSE(vitals.value("chen")->is_dying);
    // Here the stock moves before the resident's state is announced, the opposite of a fatal item.
    // The inventory sends no item_used signal for a revival.
    EXPECT_EQ(events, (QStringList{"stock first_aid_kit 1 0", "revived chen 25"}));

    // On a resident who is not dying a kit is an ordinary item with its own effect.
    inventory.add_item("first_aid_kit", 1);
    EXPECT_TRUE(manager.use_item("first_aid_kit", &inventory, "chen"));
    // The ordinary effect adds to the health left by the revival: 25 + 40 = 65.
    EXPECT_DOUBLE_EQ(vitals.value("chen")->health, 65.0);
}

TEST_F(MortalityTest, TheDeadAndTheUnknownCannotUseAnything) {
    configure();
    vitals.value("chen")->mark_dead();
    inventory.add_item("first_aid_kit", 2);
    for (const char* id : {"first_aid_kit", "bandage"}) {
        EXPECT_FALSE(manager.use_item(id, &inventory, "chen"));
        EXPECT_FALSE(manager.can_use_item(id, "chen"));
        EXPECT_FALSE(manager.use_item(id, &inventory, "nobody"));
        EXPECT_FALSE(manager.can_use_item(id, "nobody"));
        // can_use_item judges the resident and not the stock: it accepts the bandage for lin
        // although none is held. use_item is the call that fails when the item is missing.
        EXPECT_TRUE(manager.can_use_item(id, "lin"));
    }
    EXPECT_EQ(inventory.get_quantity("first_aid_kit"), 2);
    // Before configure() the manager knows no residents, so an id that is valid elsewhere is
    // refused and the living count is 0.
    ResidentMortalityManager unconfigured;
    EXPECT_FALSE(unconfigured.use_item("bandage", &inventory, "lin"));
    EXPECT_EQ(unconfigured.living_resident_count(), 0);
}

TEST_F(MortalityTest, RevivalThatCannotHappenKeepsTheKit) {
    // Set directly on the manager, which bypasses the check done when a config is loaded. use_item
    // must therefore find out by itself that a revival to 0 health is impossible, and do so before
    // it takes the kit.
    manager.config.first_aid_revive_health = 0;
    configure();
    freeze("chen", 1);
    inventory.add_item("first_aid_kit", 1);
    EXPECT_FALSE(manager.use_item("first_aid_kit", &inventory, "chen"));
    EXPECT_EQ(inventory.get_quantity("first_aid_kit"), 1);
    EXPECT_TRUE(vitals.value("chen")->is_dying);
}

TEST_F(MortalityTest, OnlyConfiguredRecordsAreWatched) {
    configure();
    ResidentVitals* yun = add("yun", 30);
    yun->change_health(-30, "combat", 2);
    EXPECT_FALSE(yun->is_dying);  // joined after configure

    ResidentVitals* suri = add("suri", 30);
    // Configuring again takes in the newly added record and moves the current day to 2. The day 0
    // passed below means no day, so the deadline is 2 + 2 = 4.
    configure(2);
    suri->change_health(-30, "combat", 0);
    EXPECT_TRUE(suri->is_dying);
    EXPECT_EQ(suri->dying_deadline_absolute_day, 4);

    // A new map replaces the old one: its records are no longer watched.
    ResidentVitals stranger;
    stranger.health = 10;
    // Reuses the id lin for a different record, which shows that the watch follows the record in
    // the latest map and not the id.
    ResidentVitalsMap other{{"lin", &stranger}};
    manager.configure(other, metadata, 1);
    vitals.value("chen")->change_health(-200, "combat", 1);
    EXPECT_FALSE(vitals.value("chen")->is_dying);
    stranger.change_health(-10, "combat", 1);
    EXPECT_TRUE(stranger.is_dying);
}

TEST_F(MortalityTest, HugeWindowOrDayStillStartsTheWindow) {
    // A window read from a data file as 1e30 clamps to the largest whole number; the deadline
    // must not wrap round to a past day and leave a zero-health resident who is not dying.
    const ResidentMortalityConfig huge =
        ResidentMortalityConfig::from_record(Record::parse(R"({"rescue_window_days": 1e30})"));
    EXPECT_TRUE(huge.validation_errors().isEmpty());
    manager.config = huge;
    configure();
    freeze("chen", 5);
    EXPECT_TRUE(vitals.value("chen")->is_dying);
    EXPECT_EQ(vitals.value("chen")->dying_deadline_absolute_day,
              std::numeric_limits<qint64>::max());
    // The deadline is the largest qint64, so even a million days on the window is still open and
    // there are no outcomes.
    EXPECT_EQ(manager.advance_to_day(1000000, &inventory, nullptr), Record::array());

    // The other way to overflow: an ordinary window of two days added to a day that is already the
    // largest value. The sum must stop at the maximum here too.
    manager.config = ResidentMortalityConfig{};
    vitals.value("lin")->change_health(-200, "combat", std::numeric_limits<qint64>::max());
    EXPECT_TRUE(vitals.value("lin")->is_dying);
    EXPECT_EQ(vitals.value("lin")->dying_deadline_absolute_day, std::numeric_limits<qint64>::max());
}

TEST_F(MortalityTest, LivingCountIncludesDyingAndAwayButNotDeadOrMissing) {
    add("yun", 50);
    // A null record may sit in the map. It must get through configure() and the count without
    // being dereferenced, and it is not counted.
    vitals.insert("ghost", nullptr);
    configure();
    freeze("chen", 1);
    vitals.value("yun")->mark_dead();
    // lin and the dying chen count; yun is dead and ghost has no record.
    EXPECT_EQ(manager.living_resident_count(), 2);
}

// Without metadata the id serves as the name, the specialty becomes a fixed text, and the joining
// day is taken as 1, so dying on day 13 gives 13 - 1 + 1 = 13 survived days.
TEST_F(MortalityTest, DeathRecordFallsBackWithoutMetadata) {
    add("yun", 50);
    configure(10);
    freeze("yun", 0);  // no day carried: the current day counts
    EXPECT_EQ(vitals.value("yun")->dying_deadline_absolute_day, 12);
    manager.advance_to_day(13, &inventory, nullptr);
    EXPECT_EQ(manager.death_records.back(), Record::parse(R"({"resident_id": "yun",
        "display_name": "yun", "specialty": "未设定", "death_absolute_day": 13,
        "survived_days": 13, "cause_id": "cold_exposure"})"));
}

// The sync has to set and clear. Someone well is unblocked, a dying resident is blocked and put to
// rest but stays on the board, and a dead one is both blocked and external.
TEST_F(MortalityTest, TaskBoardFollowsEveryCondition) {
    ResidentTaskController board;
    add("yun", 50);
    configure();
    board.set_resident_blocked("lin", true);  // well again: unblocked
    freeze("chen", 1);
    vitals.value("yun")->mark_dead();
    manager.sync_task_restrictions(&board);
    EXPECT_FALSE(board.is_resident_blocked("lin"));
    EXPECT_EQ(rec::get_text(board.get_task_assignments(), "chen"), "rest");
    EXPECT_TRUE(board.is_resident_blocked("chen"));
    EXPECT_FALSE(board.is_resident_external("chen"));
    EXPECT_TRUE(board.is_resident_blocked("yun"));
    EXPECT_TRUE(board.is_resident_external("yun"));
    // A blocked resident must refuse new work, or the rest assignment could be replaced while they
    // are dying.
    EXPECT_FALSE(board.assign_task("chen", game_ids::TASK_GUARD));

    // advance_to_day ends with the same sync.
    board.set_resident_blocked("chen", false);
    manager.advance_to_day(2, &inventory, &board);
    EXPECT_TRUE(board.is_resident_blocked("chen"));
    manager.sync_task_restrictions(nullptr);  // nothing to do, nothing breaks
}

TEST(MortalityCauses, DisplayNames) {
    // Ids have to match in full: combat_retreat does not count as combat and gets the general
    // text, as do unknown and the empty id.
    const std::pair<const char*, const char*> cases[] = {{"dirty_water", "饮用污水后恶化"},
                                                         {"cold_exposure", "雪夜失温"},
                                                         {"shelter_breach", "庇护所突破受伤"},
                                                         {"combat", "战斗重伤"},
                                                         {"unknown", "伤势恶化"},
                                                         {"combat_retreat", "伤势恶化"},
                                                         {"", "伤势恶化"}};
    for (const auto& [id, name] : cases)
        EXPECT_EQ(ResidentMortalityManager::cause_display_name(id), QString::fromUtf8(name)) << id;
}

// Compares complete lists, so the order of the messages and their repetition are fixed too. The
// check is static and sees only the record, so the known resident ids do not come from a
// configured manager.
TEST(MortalitySection, ValidationMessages) {
    struct Case {
        const char* json;
        QStringList errors;
    };
    // A missing rescue_count is an error, while missing death_records or last_rescue_report are
    // accepted. Likewise a death record may leave out its descriptive fields, but one that is
    // present with the wrong type is reported. A bad entry does not stop the check: the last
    // record of the long case yields both an unknown resident and a bad day.
    const Case cases[] = {
        {R"({"rescue_count": 0})", {}},
        {R"({})", {"mortality.rescue_count must be >= 0"}},
        {R"({"death_records": {}, "rescue_count": -2, "last_rescue_report": []})",
         {"mortality.death_records must be an Array", "mortality.rescue_count must be >= 0",
          "mortality.last_rescue_report must be a Dictionary"}},
        {R"({"rescue_count": 0, "death_records": [
             {"resident_id": "chen", "death_absolute_day": 4},
             "chen",
             {"resident_id": "chen", "death_absolute_day": 6},
             {"resident_id": "stranger", "death_absolute_day": 0},
             {"death_absolute_day": "late"}]})",
         {"mortality death records must be Dictionaries",
          "mortality contains duplicate death records: chen",
          "mortality death record uses an unknown resident", "mortality death day must be >= 1",
          "mortality death record uses an unknown resident", "mortality death day must be >= 1"}},
        {R"({"rescue_count": 0, "death_records": [{"resident_id": "lin", "death_absolute_day": 2,
             "display_name": 7, "specialty": null, "cause_id": [], "survived_days": "two"}]})",
         {"mortality death record display_name must be a String",
          "mortality death record specialty must be a String",
          "mortality death record cause_id must be a String",
          "mortality death record survived_days must be an integer"}},
        {R"({"rescue_count": "3"})", {"mortality.rescue_count must be >= 0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResidentMortalityManager::state_validation_errors(Record::parse(c.json)),
                  c.errors)
            << c.json;
}

// Fields missing from a saved death record are filled in on restore: the id as name, cause
// unknown, and survived days counted from day 1, here 9.
TEST(MortalitySection, RefusedRestoreKeepsTheMemorialAndGoodOnesFillFallbacks) {
    ResidentMortalityManager manager;
    ASSERT_TRUE(manager.restore_state(Record::parse(R"({"rescue_count": 2,
        "death_records": [{"resident_id": "mia", "death_absolute_day": 9}],
        "last_rescue_report": {"resident_id": "lin"}})")));
    EXPECT_EQ(manager.death_records, Record::parse(R"([{"resident_id": "mia", "display_name": "mia",
        "specialty": "未设定", "death_absolute_day": 9, "survived_days": 9, "cause_id": "unknown"}])"));
    EXPECT_EQ(manager.rescue_count, 2);

    // The empty death list is valid by itself, but rescue_count is missing, so the whole record is
    // refused. Nothing may be applied before validation has passed, or the earlier memorial would
    // be lost.
    EXPECT_FALSE(manager.restore_state(Record::parse(R"({"death_records": []})")));
    EXPECT_EQ(manager.rescue_count, 2);
    EXPECT_EQ(manager.death_records.size(), 1u);
    EXPECT_EQ(manager.last_rescue_report, Record::parse(R"({"resident_id": "lin"})"));
}

// Complete records must come back unchanged, since fallbacks fill only gaps. Going through text
// and a second manager also covers non-ASCII names, fractional numbers and nested losses.
TEST(MortalitySection, SurvivesAJsonRoundTrip) {
    const char* states[] = {
        R"({"death_records": [], "rescue_count": 0, "last_rescue_report": {}})",
        R"({"death_records": [{"resident_id": "chen", "display_name": "陈", "specialty": "维修与警戒",
            "death_absolute_day": 8, "survived_days": 6, "cause_id": "cold_exposure"},
            {"resident_id": "hezhan", "display_name": "何栈", "specialty": "未设定",
            "death_absolute_day": 130, "survived_days": 1, "cause_id": "combat"}],
            "rescue_count": 3, "last_rescue_report": {"resident_id": "lin", "display_name": "林",
            "absolute_day": 12, "health_restored": 20.0, "resource_losses": {"canned_food": 2}}})",
    };
    for (const char* json : states) {
        ResidentMortalityManager first;
        ASSERT_TRUE(first.restore_state(Record::parse(json))) << json;
        const Record exported = first.export_state();
        EXPECT_EQ(exported, Record::parse(json));
        Record parsed;
        QString error;
        ASSERT_TRUE(parse_record_text(rec::dump(exported).toUtf8(), parsed, error));
        ResidentMortalityManager second;
        ASSERT_TRUE(second.restore_state(parsed));
        EXPECT_EQ(second.export_state(), exported) << json;
    }
}

TEST(MortalityConfig, ValidationAndTheShippedFile) {
    ResidentMortalityConfig broken;
    broken.rescue_window_days = 0;
    broken.first_aid_revive_health = 0;
    broken.last_resident_rescue_health = -1;
    // The loss messages follow the order of this list, after those for the single values.
    broken.rescue_item_losses = {{"gold", 1}, {"clean_water", -1}};
    EXPECT_EQ(
        broken.validation_errors(),
        (QStringList{"rescue_window_days must be >= 1", "first_aid_revive_health must be > 0",
                     "last_resident_rescue_health must be > 0", "unknown rescue loss item: gold",
                     "rescue item loss must be >= 0: clean_water"}));
    // An amount that is not a number must not quietly turn into 0, which would make the item free;
    // it is kept as an invalid value that the check reports.
    const ResidentMortalityConfig odd = ResidentMortalityConfig::from_record(
        Record::parse(R"({"rescue_item_losses": {"firewood": "many"}})"));
    EXPECT_EQ(odd.validation_errors(), QStringList{"rescue item loss must be >= 0: firewood"});

    const auto shipped = ResidentMortalityConfig::load();
    ASSERT_TRUE(shipped.has_value());
    EXPECT_EQ(shipped->validation_errors(), QStringList{});
    // The shipped file and the defaults in the struct must agree, so a change to one has to be
    // made in the other as well.
    EXPECT_EQ(shipped->to_record(), ResidentMortalityConfig{}.to_record());
}

// A configuration that fails its checks is never handed out: a revival health of 0 would take
// the first-aid kit without reviving anyone.
TEST(MortalityConfig, InvalidFileIsRefusedAndReported) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath("data/survival");
    QFile f(root.path() + "/data/survival/bad.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"first_aid_revive_health": 0})");
    // Closing flushes the text to disk before load() opens the same file.
    f.close();
    // The data root is shared by the whole process, so the old one is kept and put back before the
    // next ASSERT, which could leave the test early and let later tests read from the temporary
    // folder.
    const QString previous = GameData::root();
    GameData::set_root(root.path());
    ErrorLogCapture log;
    // load() takes the path without its .json ending. An invalid file and a missing one both give
    // no config, and each logs exactly one message.
    EXPECT_FALSE(ResidentMortalityConfig::load("data/survival/bad"));
    EXPECT_FALSE(ResidentMortalityConfig::load("data/survival/none"));
    GameData::set_root(previous);
    ASSERT_EQ(log.messages().size(), 2);
    EXPECT_TRUE(log.messages().at(0).contains("first_aid_revive_health must be > 0"));
    EXPECT_EQ(log.messages().at(1), "resident mortality config is missing: data/survival/none");
}

}  // namespace
