/*
 * Checks the rules for upgrading shelter rooms and the saved state of an upgrade in progress.
 * RoomUpgradeCatalog answers from a room, a target level and the bedroom limit, without state of
 * its own to set up; RoomLevelState adds the current levels and at most one running upgrade. An
 * upgrade goes through start_upgrade(), then advance_to_day() until its days run out and the level
 * rises. Restoring a save accepts whatever it is given, and state_validation_errors() reports the
 * problems afterwards, so callers need both steps. Error lists are compared whole, which fixes the
 * wording and order of the messages.
 */
#include "building/room_level_state.h"
#include "building/hostile_values.h"
#include "common/game_data.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

const QString kKitchen = game_ids::ROOM_KITCHEN;
const QString kHall = game_ids::ROOM_HALL;
const QString kWorkshop = game_ids::ROOM_WORKSHOP;
const QString kBedroom = game_ids::ROOM_BEDROOM;

// Missing costs and wrong costs both show up as a failed comparison in the callers.
Record costs_of(const Record& rule) { return rec::get_record(rule, "material_costs"); }

TEST(RoomUpgradeCatalog, KitchenLevelTwoIsTheRainCollector) {
    const Record rule = RoomUpgradeCatalog::upgrade_rule(kKitchen, 2, 11);
    EXPECT_EQ(rec::get_text(rule, "display_name"), "雨水收集设施");
    // Comparing the dumped text also fixes the order of the materials, not just their amounts.
    EXPECT_EQ(costs_of(rule).dump(), R"({"wood_plank":3,"scrap_metal":4,"cloth":2})");
    EXPECT_EQ(rec::get_int(rule, "build_duration_days"), 1);
    EXPECT_EQ(rec::get_string_list(rule, "effect_chips"), (QStringList{"节粮 +1", "雨天净水 +5"}));
    EXPECT_EQ(rec::get_int(rule, "threat_pressure"), 2);
    EXPECT_FALSE(rec::has(rule, "required_room_id"));
}

// For target level t the rows follow wood 2t, scrap t, cloth t + 1, and t days capped at 5. Beds
// go from 2(t - 1) to 2t. Target 6 therefore costs 12, 6 and 7, takes 5 days and gives 10→12 beds.
TEST(RoomUpgradeCatalog, BedroomFormulaFollowsTheTarget) {
    struct Row {
        int target;
        int wood;
        int scrap;
        int cloth;
        int days;
        const char* chip;
    };
    const Row rows[] = {{2, 4, 2, 3, 2, "床位 2→4"},    {3, 6, 3, 4, 3, "床位 4→6"},
                        {4, 8, 4, 5, 4, "床位 6→8"},    {5, 10, 5, 6, 5, "床位 8→10"},
                        {6, 12, 6, 7, 5, "床位 10→12"}, {11, 22, 11, 12, 5, "床位 20→22"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        const Record rule = RoomUpgradeCatalog::upgrade_rule(kBedroom, row.target, 11);
        EXPECT_EQ(rec::get_text(rule, "display_name"), "卧室扩容");
        EXPECT_EQ(
            costs_of(rule),
            (Record{{"wood_plank", row.wood}, {"scrap_metal", row.scrap}, {"cloth", row.cloth}}));
        EXPECT_EQ(rec::get_int(rule, "build_duration_days"), row.days);
        EXPECT_EQ(rec::get_string_list(rule, "effect_chips"), QStringList{row.chip});
        // The fallback of -1 differs from the expected 0, so a rule without this key cannot pass
        // as one with no pressure.
        EXPECT_EQ(rec::get_int(rule, "threat_pressure", -1), 0);
    }
    // No rule is an empty record, not an error. Level 12 lies above the limit of 11, and level 1
    // is where a room starts, so nothing leads up to it.
    EXPECT_TRUE(RoomUpgradeCatalog::upgrade_rule(kBedroom, 12, 11).empty());
    EXPECT_TRUE(RoomUpgradeCatalog::upgrade_rule(kBedroom, 1, 11).empty());
}

TEST(RoomUpgradeCatalog, MaximumLevels) {
    EXPECT_EQ(RoomUpgradeCatalog::maximum_level(kKitchen, 11), 3);
    EXPECT_EQ(RoomUpgradeCatalog::maximum_level(kHall, 11), 2);
    EXPECT_EQ(RoomUpgradeCatalog::maximum_level(kWorkshop, 11), 2);
    EXPECT_EQ(RoomUpgradeCatalog::maximum_level(kBedroom, 11), 11);
    // The bedroom limit comes from the caller and is raised to at least 1, since a room cannot be
    // below its starting level. The other rooms have fixed maximums, and a room without upgrades
    // reports 1.
    EXPECT_EQ(RoomUpgradeCatalog::maximum_level(kBedroom, 0), 1);
    EXPECT_EQ(RoomUpgradeCatalog::maximum_level(game_ids::ROOM_WAREHOUSE, 11), 1);
}

TEST(RoomUpgradeCatalog, RulesAreIndependentCopies) {
    Record rule = RoomUpgradeCatalog::upgrade_rule(kHall, 2, 11);
    // Writes into the nested costs, so a copy that shared its inner record with the catalog would
    // spoil the next lookup.
    rule["material_costs"]["scrap_metal"] = 99;
    EXPECT_EQ(rec::get_int(costs_of(RoomUpgradeCatalog::upgrade_rule(kHall, 2, 11)), "scrap_metal"),
              6);
}

TEST(RoomUpgradeCatalog, LevelEffects) {
    EXPECT_EQ(RoomUpgradeCatalog::daily_threat_pressure(RoomLevelState().room_levels), 0);
    // The whole 6 comes from kitchen, hall and workshop. Bedroom levels add nothing, as the next
    // check shows with a bedroom at level 9.
    const RoomLevelMap upgraded{{kKitchen, 3}, {kHall, 2}, {kWorkshop, 2}, {kBedroom, 7}};
    EXPECT_EQ(RoomUpgradeCatalog::daily_threat_pressure(upgraded), 6);
    EXPECT_EQ(RoomUpgradeCatalog::daily_threat_pressure(RoomLevelMap{{kBedroom, 9}}), 0);
    EXPECT_EQ(RoomUpgradeCatalog::passive_food_reduction(RoomLevelMap{{kKitchen, 2}}), 0);
    EXPECT_EQ(RoomUpgradeCatalog::passive_food_reduction(RoomLevelMap{{kKitchen, 3}}), 1);
    // A map without the kitchen is allowed and gives no reduction.
    EXPECT_EQ(RoomUpgradeCatalog::passive_food_reduction(RoomLevelMap{}), 0);
}

TEST(RoomLevelState, HallNeedsTheWorkbench) {
    RoomLevelState state;
    const Record rule = state.upgrade_rule(kHall);
    EXPECT_EQ(rec::get_text(rule, "required_room_id"), "workshop");
    EXPECT_EQ(rec::get_int(rule, "required_room_level"), 2);
    EXPECT_FALSE(RoomUpgradeCatalog::prerequisite_met(rule, state.room_levels));
    EXPECT_EQ(RoomUpgradeCatalog::prerequisite_text(rule), "需工坊 Lv.2");
    EXPECT_EQ(RoomUpgradeCatalog::prerequisite_text(state.upgrade_rule(kKitchen)), "");
    // The same call succeeds further down once the workshop is at level 2, so the prerequisite
    // alone causes this refusal. A refused start must leave no active room behind.
    EXPECT_FALSE(state.start_upgrade(kHall, {"lin"}, 3, 2));
    EXPECT_TRUE(state.active_upgrade_room_id.isEmpty());

    state.room_levels.insert(kWorkshop, 2);
    EXPECT_TRUE(RoomUpgradeCatalog::prerequisite_met(rule, state.room_levels));
    EXPECT_TRUE(state.start_upgrade(kHall, {"lin"}, 3, 2));
}

TEST(RoomLevelState, NoRuleAtTheLimit) {
    RoomLevelState state;
    // The bedroom limit is configured on the state, while the kitchen's limit of 3 belongs to the
    // catalog. At its limit a room has no next rule, so start_upgrade() has nothing to start.
    state.configure_maximum_bedroom_level(3);
    state.room_levels.insert(kKitchen, 3);
    state.room_levels.insert(kBedroom, 3);
    EXPECT_TRUE(state.upgrade_rule(kKitchen).empty());
    EXPECT_EQ(state.maximum_level(kKitchen), 3);
    EXPECT_TRUE(state.upgrade_rule(kBedroom).empty());
    EXPECT_TRUE(state.upgrade_rule(game_ids::ROOM_WAREHOUSE).empty());
    EXPECT_FALSE(state.start_upgrade(kKitchen, {"lin"}, 2, 2));
    EXPECT_FALSE(state.start_upgrade(kBedroom, {"lin"}, 2, 4));
}

TEST(RoomLevelState, StartKeepsUniqueBuildersInOrder) {
    RoomLevelState state;
    // Empty ids and repeats are dropped while the first-seen order is kept: lin, lin, empty, chen
    // becomes lin, chen. The start day also becomes the first progress day, from which
    // advance_to_day() counts.
    EXPECT_TRUE(state.start_upgrade(kKitchen, {"lin", "lin", "", "chen"}, 5, 1));
    EXPECT_EQ(state.assigned_builder_ids, (QStringList{"lin", "chen"}));
    EXPECT_EQ(state.active_upgrade_room_id, kKitchen);
    EXPECT_EQ(state.construction_started_absolute_day, 5);
    EXPECT_EQ(state.last_progress_absolute_day, 5);
    EXPECT_EQ(state.construction_days_remaining, 1);
    EXPECT_EQ(state.target_room_level, 2);

    RoomLevelState single;
    EXPECT_TRUE(single.start_upgrade(kKitchen, {"lin", "lin", ""}, 5, 1));
    EXPECT_EQ(single.assigned_builder_ids, QStringList{"lin"});
}

// Kitchen level 2 takes 1 day, and the duration passed in must match the rule exactly. Each case
// gets a fresh state and compares the full export before and after, so a refusal that had changed
// some field halfway would be caught.
TEST(RoomLevelState, StartRefusals) {
    struct Case {
        const char* why;
        QString room;
        QStringList builders;
        qint64 day;
        qint64 days;
    };
    const Case cases[] = {
        {"wrong duration", kKitchen, {"lin"}, 5, 2},
        {"day zero", kKitchen, {"lin"}, 0, 1},
        {"zero duration", kKitchen, {"lin"}, 5, 0},
        {"no builders", kKitchen, {}, 5, 1},
        {"only empty builders", kKitchen, {"", ""}, 5, 1},
        {"warehouse has no level", game_ids::ROOM_WAREHOUSE, {"lin"}, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RoomLevelState state;
        const Record before = state.export_state();
        EXPECT_FALSE(state.start_upgrade(c.room, c.builders, c.day, c.days));
        EXPECT_EQ(state.export_state(), before);
    }
    RoomLevelState busy;
    ASSERT_TRUE(busy.start_upgrade(kKitchen, {"lin"}, 5, 1));
    // One upgrade runs at a time, across all rooms. The second request is refused and the first
    // stays as it was.
    EXPECT_FALSE(busy.start_upgrade(kWorkshop, {"chen"}, 5, 2));
    EXPECT_EQ(busy.active_upgrade_room_id, kKitchen);
}

TEST(RoomLevelState, OneDayUpgradeCompletesTheNextDay) {
    RoomLevelState state;
    ASSERT_TRUE(state.start_upgrade(kKitchen, {"lin"}, 5, 1));
    // The start day itself does not count as work: started on day 5 with 1 day to go, the upgrade
    // finishes on day 6.
    EXPECT_TRUE(state.advance_to_day(5).empty());
    const Record done = state.advance_to_day(6);
    EXPECT_EQ(done, (Record{{"completed", true},
                            {"room_id", "kitchen"},
                            {"target_level", 2},
                            {"builder_ids", {"lin"}},
                            {"absolute_day", 6}}));
    EXPECT_EQ(state.room_level(kKitchen), 2);
    EXPECT_TRUE(state.assigned_builder_ids.isEmpty());
    // Completion puts the upgrade fields back to their idle values, with target 1, progress day 0
    // and no builders. Later days then return an empty record, so the completion is reported just
    // once.
    EXPECT_EQ(state.target_room_level, 1);
    EXPECT_TRUE(state.active_upgrade_room_id.isEmpty());
    EXPECT_EQ(state.last_progress_absolute_day, 0);
    EXPECT_TRUE(state.advance_to_day(6).empty());
    EXPECT_TRUE(state.advance_to_day(7).empty());
}

TEST(RoomLevelState, CountdownBySteps) {
    RoomLevelState state;
    state.room_levels.insert(kBedroom, 3);  // target 4 takes 4 days
    ASSERT_TRUE(state.start_upgrade(kBedroom, {"chen"}, 10, 4));
    EXPECT_EQ(state.advance_to_day(11), (Record{{"completed", false},
                                                {"room_id", "bedroom"},
                                                {"target_level", 4},
                                                {"days_remaining", 3}}));
    EXPECT_TRUE(state.advance_to_day(11).empty());  // same day counts once
    // A day before the last progress day is ignored. It neither gives days back nor moves the
    // progress day, or the next advance would count too many.
    EXPECT_TRUE(state.advance_to_day(9).empty());
    EXPECT_EQ(state.construction_days_remaining, 3);
    // Progress is the distance from the last counted day: 13 - 11 = 2, and 3 - 2 leaves 1. Day 20
    // is then 7 days on with 1 left, which simply completes the upgrade.
    EXPECT_EQ(rec::get_int(state.advance_to_day(13), "days_remaining"), 1);  // a jump of two
    const Record done = state.advance_to_day(20);  // overshoot does not go below zero
    EXPECT_TRUE(rec::get_flag(done, "completed"));
    EXPECT_EQ(state.room_level(kBedroom), 4);
}

TEST(RoomLevelState, JumpOfThreeDaysSubtractsThree) {
    RoomLevelState state;
    state.room_levels.insert(kBedroom, 4);  // target 5: 5 days
    ASSERT_TRUE(state.start_upgrade(kBedroom, {"lin"}, 1, 5));
    // Day 1 to day 4 is 3 days of work, so 5 - 3 = 2 remain.
    EXPECT_EQ(rec::get_int(state.advance_to_day(4), "days_remaining"), 2);
    EXPECT_EQ(state.last_progress_absolute_day, 4);
}

// An idle shelter with the four rooms at level 1. Tests break single fields of it, so the errors
// they get come from those fields alone.
Record valid_section() { return RoomLevelState().export_state(); }

QStringList errors_of(const Record& section, int maximum_bedroom_level = 11) {
    RoomLevelState scratch;
    // The bedroom limit is not among the exported keys, so each state that validates a save has to
    // be given it separately.
    scratch.configure_maximum_bedroom_level(maximum_bedroom_level);
    scratch.restore_state(section);
    return scratch.state_validation_errors();
}

TEST(RoomLevelState, ExportKeysAndRoundTrip) {
    RoomLevelState state;
    state.configure_maximum_bedroom_level(11);
    state.room_levels.insert(kWorkshop, 2);
    ASSERT_TRUE(state.start_upgrade(kHall, {"chen", "lin"}, 7, 2));
    // One of the two days is done, so the start day, progress day and remaining days all differ
    // from their idle values. A field lost in the round trip would show.
    state.advance_to_day(8);
    const Record exported = state.export_state();
    QStringList keys;
    for (const auto& [key, unused] : exported.items()) keys << to_qstring(key);
    EXPECT_EQ(keys, (QStringList{"room_levels", "active_upgrade_room_id", "assigned_builder_ids",
                                 "construction_started_absolute_day", "last_progress_absolute_day",
                                 "construction_days_remaining", "target_room_level"}));
    EXPECT_EQ(rec::get_record(RoomLevelState().export_state(), "room_levels").dump(),
              R"({"kitchen":1,"hall":1,"workshop":1,"bedroom":1})");

    Record parsed;
    QString error;
    // Goes through text and back, as a save file does, instead of handing the record over
    // directly.
    ASSERT_TRUE(parse_record_text(rec::dump(exported).toUtf8(), parsed, error));
    RoomLevelState copy;
    copy.configure_maximum_bedroom_level(11);
    copy.restore_state(parsed);
    EXPECT_TRUE(copy.state_validation_errors().isEmpty());
    EXPECT_EQ(copy.export_state(), exported);
}

TEST(RoomLevelState, RestoreFillsMissingKeys) {
    RoomLevelState state;
    state.restore_state(
        Record{{"active_upgrade_room_id", "kitchen"}, {"construction_started_absolute_day", 4}});
    EXPECT_TRUE(state.room_levels.isEmpty());
    // A missing progress day is taken from the start day, 4 here. Missing room levels are not
    // filled in: the map stays empty so that validation can name each absent room.
    EXPECT_EQ(state.last_progress_absolute_day, 4);
    EXPECT_EQ(state.target_room_level, 1);
    EXPECT_EQ(state.room_level(kKitchen), 1);  // readers treat a missing room as level 1
    EXPECT_EQ(errors_of(Record::object()),
              (QStringList{"missing room level: hall", "missing room level: kitchen",
                           "missing room level: workshop", "missing room level: bedroom"}));
}

TEST(RoomLevelState, ValidationOfLevels) {
    Record section = valid_section();
    section["room_levels"]["bedroom"] = 12;
    EXPECT_EQ(errors_of(section), QStringList{"room level exceeds current content limit: bedroom"});
    EXPECT_TRUE(errors_of(section, 12).isEmpty());

    section = valid_section();
    section["room_levels"]["kitchen"] = 0;
    // An unknown room gets two messages, for its id and for level 9 being above what that room
    // allows. The text given for the hall is reported as a level below 1, so a wrong type ends up
    // as an ordinary range error.
    section["room_levels"]["attic"] = 9;
    section["room_levels"]["hall"] = "two";
    EXPECT_EQ(
        errors_of(section),
        (QStringList{"room level must be >= 1: kitchen", "room level must be >= 1: hall",
                     "unknown room id: attic", "room level exceeds current content limit: attic"}));
}

TEST(RoomLevelState, ValidationOfTheUpgrade) {
    Record section = valid_section();
    section["active_upgrade_room_id"] = "kitchen";
    section["assigned_builder_ids"] = {"lin"};
    section["construction_started_absolute_day"] = 2;
    section["last_progress_absolute_day"] = 2;
    section["construction_days_remaining"] = 2;
    section["target_room_level"] = 3;  // two levels ahead is fine while a rule exists
    EXPECT_TRUE(errors_of(section).isEmpty());
    RoomLevelState jumped;
    jumped.restore_state(section);
    // Day 4 is 2 days after the progress day, which uses up both remaining days. The level is set
    // to the saved target, so the kitchen goes from 1 straight to 3.
    EXPECT_TRUE(rec::get_flag(jumped.advance_to_day(4), "completed"));
    EXPECT_EQ(jumped.room_level(kKitchen), 3);

    // The limit is the duration in the target level's rule. For kitchen level 3, 2 days passed
    // above and 3 are too many.
    section["construction_days_remaining"] = 3;
    EXPECT_EQ(errors_of(section),
              QStringList{"active upgrade remaining days exceed configured duration"});

    // Breaks several fields at once to show that validation collects every problem and does not
    // stop at the first. The target level is still the idle 1, which is not above the level 1 read
    // for an unknown room.
    Record broken = valid_section();
    broken["active_upgrade_room_id"] = "attic";
    broken["construction_days_remaining"] = 0;
    broken["construction_started_absolute_day"] = 3;
    broken["last_progress_absolute_day"] = 2;
    EXPECT_EQ(errors_of(broken),
              (QStringList{"active_upgrade_room_id is unknown",
                           "active upgrade requires at least one builder",
                           "active upgrade requires remaining days > 0",
                           "active upgrade progress day cannot precede start day",
                           "target_room_level must be higher than current room level",
                           "active upgrade target has no current content rule"}));

    // The room already has the level being built. The start day was left at 0, which is not a
    // valid day, and the 2 remaining days exceed the 1 day that kitchen level 2 takes.
    Record stale = valid_section();
    stale["room_levels"]["kitchen"] = 2;
    stale["active_upgrade_room_id"] = "kitchen";
    stale["assigned_builder_ids"] = {"lin"};
    stale["construction_days_remaining"] = 2;
    stale["target_room_level"] = 2;
    EXPECT_EQ(errors_of(stale),
              (QStringList{"active upgrade requires a valid start day",
                           "target_room_level must be higher than current room level",
                           "active upgrade remaining days exceed configured duration"}));

    // Without an active room, leftover builders or days are errors, because an idle state must
    // hold neither.
    Record idle = valid_section();
    idle["assigned_builder_ids"] = {"lin"};
    idle["construction_days_remaining"] = 1;
    EXPECT_EQ(errors_of(idle), (QStringList{"inactive upgrade cannot keep builders",
                                            "inactive upgrade requires remaining days == 0"}));
}

TEST(RoomLevelState, HostileValuesNeverThrow) {
    RoomLevelState live;
    live.room_levels.insert(kWorkshop, 2);
    ASSERT_TRUE(live.start_upgrade(kHall, {"lin"}, 3, 2));
    // The base has an upgrade running, so validation also goes through its checks for active
    // upgrades. Each key in turn is replaced by each odd value while the rest stays valid.
    const Record base = live.export_state();
    for (const auto& [key, unused] : base.items()) {
        for (const Record& value : hostile_values()) {
            // Names the key and the value in a failure, since the nested loops share the same two
            // checks.
            SCOPED_TRACE(key + " = " + value.dump());
            Record section = base;
            section[key] = value;
            RoomLevelState scratch;
            EXPECT_NO_THROW(scratch.restore_state(section));
            EXPECT_NO_THROW(scratch.state_validation_errors());
        }
    }
    Record levels = base;
    for (const Record& value : hostile_values()) levels["room_levels"]["kitchen"] = value;
    RoomLevelState scratch;
    EXPECT_NO_THROW(scratch.restore_state(levels));
    EXPECT_FALSE(scratch.state_validation_errors().isEmpty());
}

}  // namespace
