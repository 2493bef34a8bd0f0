/*
 * Pins down how hydration, satiety, energy and health move between 0 and 100, and how a resident
 * passes between well, dying and dead. Changes go through the change methods or apply_effects, and
 * a small counter connected after the set-up shows how often they are announced. Zero health opens
 * the way to enter_dying, and revive or mark_dead leads out of it. The remaining tests cover the
 * saved record: its nulls, its validation messages and a restore that takes either the whole
 * record or nothing.
 */
#include "residents/resident_vitals.h"

#include "common/game_data.h"

#include <gtest/gtest.h>

namespace {

// Counts from the moment it is built, so set-up done earlier stays out of the totals. The lambdas
// hold this, so a counter must stay at one address for as long as the vitals can emit.
struct ChangeCounter {
    int vitals = 0;
    int condition = 0;
    explicit ChangeCounter(ResidentVitals& v) {
        QObject::connect(&v, &ResidentVitals::vitals_changed, [this] { ++vitals; });
        QObject::connect(&v, &ResidentVitals::condition_changed, [this] { ++condition; });
    }
};

// Health is written directly, since enter_dying requires zero and change_health would also record
// a cause and day. EXPECT is used because a fatal gtest assertion cannot stand in a function that
// returns a value.
ResidentVitals* make_dying(ResidentVitals& v, qint64 deadline = 7) {
    v.health = 0;
    EXPECT_TRUE(v.enter_dying(deadline, "cold_exposure"));
    return &v;
}

TEST(ResidentVitals, ChangesClampAndAnnounceOnlyRealMoves) {
    ResidentVitals v;
    v.energy = 95;
    ChangeCounter count(v);
    // 95 + 10 is cut to 100, which is still a move of 5 and gives one signal. The next +10 starts
    // at the limit, moves nothing and stays silent.
    v.change_energy(10);
    EXPECT_DOUBLE_EQ(v.energy, 100.0);
    EXPECT_EQ(count.vitals, 1);
    v.change_energy(10);
    v.change_energy(0.000001);  // within the tolerance
    EXPECT_EQ(count.vitals, 1);
    // From 100, -250 stops at 0. With the half point of satiety after it, the count goes from 1 to
    // 3.
    v.change_hydration(-250);
    EXPECT_DOUBLE_EQ(v.hydration, 0.0);
    v.change_satiety(-0.5);
    EXPECT_DOUBLE_EQ(v.satiety, 99.5);
    EXPECT_EQ(count.vitals, 3);
}

TEST(ResidentVitals, HealthChangeRecordsCauseAndDayOnlyWhenItMoves) {
    ResidentVitals v;
    v.health = 20;
    ChangeCounter count(v);
    v.change_health(-30, "cold_exposure", 12);
    EXPECT_DOUBLE_EQ(v.health, 0.0);
    EXPECT_EQ(v.last_health_change_cause_id, "cold_exposure");
    EXPECT_EQ(v.last_health_change_absolute_day, 12);
    EXPECT_EQ(count.vitals, 1);

    ResidentVitals full;
    ChangeCounter full_count(full);
    // Nothing moves, so the cause passed in is dropped and the fields keep their initial unknown
    // and 0.
    full.change_health(5, "rest_recovery", 3);  // already at 100
    EXPECT_EQ(full.last_health_change_cause_id, "unknown");
    EXPECT_EQ(full.last_health_change_absolute_day, 0);
    EXPECT_EQ(full_count.vitals, 0);
    // This move, 100 to 99, does record its cause, but the negative day leaves 0 in the day field.
    full.change_health(-1, "combat", -4);
    EXPECT_EQ(full.last_health_change_absolute_day, 0);
    EXPECT_EQ(full.last_health_change_cause_id, "combat");
}

TEST(ResidentVitals, DyingFreezesHealthButNotTheOtherVitals) {
    ResidentVitals v;
    make_dying(v);
    v.hydration = 40;
    ChangeCounter count(v);
    v.change_health(50, "combat", 3);
    // While dying, apply_effects is refused as a whole and not just for its health part: hydration
    // stays at 40 instead of reaching 50. The single change calls further down still work.
    v.apply_effects(ItemUseEffects{10, 10, 10, 40}, "first_aid_kit");
    EXPECT_DOUBLE_EQ(v.health, 0.0);
    EXPECT_DOUBLE_EQ(v.hydration, 40.0);
    EXPECT_EQ(count.vitals, 0);
    v.change_hydration(5);
    v.change_energy(-5);
    EXPECT_DOUBLE_EQ(v.hydration, 45.0);
    EXPECT_EQ(count.vitals, 2);
}

TEST(ResidentVitals, DeadRefusesEveryChange) {
    ResidentVitals v;
    // A resident can die without having been dying first. The counter comes after this call, so
    // the death itself is not counted.
    ASSERT_TRUE(v.mark_dead());
    ChangeCounter count(v);
    v.change_hydration(-5);
    v.change_satiety(-5);
    v.change_energy(-5);
    v.change_health(5);
    v.apply_effects(ItemUseEffects{1, 1, 1, 1});
    EXPECT_FALSE(v.enter_dying(3, "combat"));
    EXPECT_FALSE(v.revive(50));
    EXPECT_FALSE(v.mark_dead());
    EXPECT_EQ(count.vitals, 0);
    EXPECT_DOUBLE_EQ(v.hydration, 100.0);
    EXPECT_FALSE(v.can_act());
}

TEST(ResidentVitals, ApplyEffectsAnnouncesOnceAndOnlyHealthSetsTheCause) {
    ResidentVitals v;
    v.hydration = 50;
    // Leaves a known cause and day behind, which the water below must not overwrite because it
    // does not touch health.
    v.change_health(-10, "combat", 4);
    ChangeCounter count(v);
    v.apply_effects(ItemUseEffects{20, 0, 0, 0}, "clean_water");
    EXPECT_DOUBLE_EQ(v.hydration, 70.0);
    EXPECT_EQ(v.last_health_change_cause_id, "combat");
    EXPECT_EQ(v.last_health_change_absolute_day, 4);
    EXPECT_EQ(count.vitals, 1);

    v.apply_effects(ItemUseEffects{}, "nothing");  // nothing moves, still one announcement
    EXPECT_EQ(count.vitals, 2);
    // Absent effects do nothing and stay silent, unlike the empty effects above, which are still
    // announced.
    v.apply_effects(std::nullopt, "nothing");
    EXPECT_EQ(count.vitals, 2);

    // 90 - 200 stops at 0 and the item id becomes the cause. The call carries no day, so the
    // stored day goes from 4 back to 0.
    v.apply_effects(ItemUseEffects{0, 0, 0, -200}, "dirty_water");
    EXPECT_DOUBLE_EQ(v.health, 0.0);
    EXPECT_EQ(v.last_health_change_cause_id, "dirty_water");
    EXPECT_EQ(v.last_health_change_absolute_day, 0);
    EXPECT_EQ(count.vitals, 3);
}

TEST(ResidentVitals, ConditionChangesFollowTheirRules) {
    ResidentVitals v;
    v.health = 5;
    EXPECT_FALSE(v.enter_dying(7, "combat"));  // still has health
    v.health = 0;
    EXPECT_FALSE(v.enter_dying(0, "combat"));  // no valid deadline
    // A blank cause does not block the change; it is stored as unknown.
    EXPECT_TRUE(v.enter_dying(7, ""));
    EXPECT_EQ(v.dying_cause_id, "unknown");
    EXPECT_FALSE(v.enter_dying(8, "combat"));  // already dying
    EXPECT_FALSE(v.can_act());

    EXPECT_FALSE(v.revive(0));
    EXPECT_FALSE(v.revive(-3));
    ChangeCounter count(v);
    // A positive amount is brought into the range 1 to 100: 0.5 becomes 1 here and 120 becomes 100
    // below. Zero and negative amounts are refused instead. Several fields change, yet each signal
    // fires once.
    EXPECT_TRUE(v.revive(0.5));
    EXPECT_DOUBLE_EQ(v.health, 1.0);
    EXPECT_FALSE(v.is_dying);
    EXPECT_EQ(v.dying_deadline_absolute_day, 0);
    EXPECT_TRUE(v.dying_cause_id.isEmpty());
    EXPECT_EQ(count.vitals, 1);
    EXPECT_EQ(count.condition, 1);
    EXPECT_FALSE(v.revive(50));  // not dying

    v.health = 0;
    ASSERT_TRUE(v.enter_dying(3, "combat"));
    EXPECT_TRUE(v.revive(120));
    EXPECT_DOUBLE_EQ(v.health, 100.0);

    ResidentVitals well;
    well.health = 60;
    // mark_dead takes the 60 health to 0 itself, because a saved dead resident with health left
    // would fail validation.
    EXPECT_TRUE(well.mark_dead());
    EXPECT_DOUBLE_EQ(well.health, 0.0);
    EXPECT_TRUE(well.is_dead);
    EXPECT_FALSE(well.is_dying);
    EXPECT_FALSE(well.mark_dead());

    ResidentVitals dying;
    make_dying(dying);
    // Death also ends the dying state. A deadline left behind would break the rule that only a
    // dying resident has one.
    EXPECT_TRUE(dying.mark_dead());
    EXPECT_FALSE(dying.is_dying);
    EXPECT_EQ(dying.dying_deadline_absolute_day, 0);
    EXPECT_TRUE(dying.dying_cause_id.isEmpty());
}

TEST(ResidentVitals, ExportWritesNullsOutsideTheDyingState) {
    ResidentVitals v;
    v.hydration = 68;
    const Record well = v.export_state();
    // Comparing the dumped text shows that unset values are written as null under their keys and
    // not left out.
    EXPECT_EQ(rec::dump(well), rec::dump(Record::parse(R"({
        "hydration": 68.0, "satiety": 100.0, "energy": 100.0, "health": 100.0,
        "is_dying": false, "is_dead": false, "dying_deadline_absolute_day": null,
        "dying_cause_id": null, "active_ability_id": null, "passive_ability_id": null})")));

    make_dying(v, 9);
    v.active_ability_id = "danger_sense";
    const Record dying = v.export_state();
    EXPECT_EQ(dying["dying_deadline_absolute_day"], 9);
    EXPECT_EQ(dying["dying_cause_id"], "cold_exposure");
    EXPECT_EQ(dying["active_ability_id"], "danger_sense");
}

// Lays the overrides over a complete, valid, living resident, so a case spells out only what it
// changes and an empty object gives the base itself. It can set keys but not remove them.
Record entry(const char* overrides) {
    Record base = Record::parse(R"({
        "hydration": 50, "satiety": 50, "energy": 50, "health": 50, "is_dying": false,
        "is_dead": false, "dying_deadline_absolute_day": null, "dying_cause_id": null,
        "active_ability_id": null, "passive_ability_id": null})");
    base.update(Record::parse(overrides));
    return base;
}

// Health is a sum of reals: 10 + six thirds of an hour of rest − three cold nights of 4 ends a
// hair above zero. Whatever way health gets within the tolerance of 0, it is 0.
TEST(ResidentVitals, HealthLeftWithinTheToleranceOfZeroIsZero) {
    ResidentVitals rested;
    rested.health = 10;
    for (int i = 0; i < 6; ++i) rested.change_health(20.0 / 60.0, "rest_recovery", 1);
    for (int night = 2; night <= 4; ++night) rested.change_health(-4, "cold_exposure", night);
    // EXPECT_EQ compares exactly, so a tiny remainder from rounding would fail; health must really
    // have been set to 0.
    EXPECT_EQ(rested.health, 0.0);
    EXPECT_EQ(rested.last_health_change_cause_id, "cold_exposure");
    EXPECT_EQ(rested.last_health_change_absolute_day, 4);
    EXPECT_TRUE(rested.enter_dying(6, "cold_exposure"));

    ResidentVitals dosed;
    // 8.000004 - 8 leaves about 0.000004, which counts as zero. The next case leaves about
    // 0.00002, which does not, so the tolerance lies between the two.
    dosed.health = 8.000004;
    ChangeCounter count(dosed);
    dosed.apply_effects(ItemUseEffects{0, 0, 0, -8}, "dirty_water");
    EXPECT_EQ(dosed.health, 0.0);
    EXPECT_EQ(count.vitals, 1);

    // Just outside the tolerance stays as it is.
    ResidentVitals hurt;
    hurt.health = 4.00002;
    hurt.change_health(-4, "combat", 2);
    EXPECT_GT(hurt.health, 0.0);
    // A remainder outside the tolerance is health left, so dying is refused.
    EXPECT_FALSE(hurt.enter_dying(4, "combat"));

    // Set directly by a creator: dying still starts, and health is stored as 0.
    ResidentVitals drifted;
    drifted.health = 3e-9;
    EXPECT_TRUE(drifted.enter_dying(4, "combat"));
    EXPECT_EQ(drifted.health, 0.0);

    ResidentVitals loaded;
    // Restoring goes by the tolerance too: 2e-12 satisfies the rule that a dying resident has zero
    // health, and is then stored as exactly 0.
    ASSERT_TRUE(loaded.restore_state(
        entry(R"({"health": 2e-12, "is_dying": true, "dying_deadline_absolute_day": 5})")));
    EXPECT_EQ(loaded.health, 0.0);
}

TEST(ResidentVitals, ValidationNamesEachBrokenRule) {
    struct Case {
        Record state;
        QStringList errors;
    };
    Record no_energy = entry("{}");
    // A missing vital gets the same message as one that is out of range or of the wrong type.
    no_energy.erase("energy");
    // The lists also fix the order of the messages. The base has health 50, so a dying or dead row
    // must set health to 0 unless it tests that rule: the row with health 10 and no deadline
    // breaks two rules at once. A deadline of null, 0 or text gives the same message.
    const Case cases[] = {
        {entry("{}"), {}},
        {no_energy, {"resident.energy must be between 0 and 100"}},
        {entry(R"({"hydration": 101, "satiety": -0.5, "energy": "full"})"),
         {"resident.hydration must be between 0 and 100",
          "resident.satiety must be between 0 and 100",
          "resident.energy must be between 0 and 100"}},
        {entry(R"({"health": 0})"), {"zero-health resident must be dying or dead"}},
        {entry(R"({"health": 0, "is_dead": true, "dying_deadline_absolute_day": 4})"),
         {"non-dying resident must not have a dying deadline"}},
        {entry(
             R"({"health": 0, "is_dying": true, "is_dead": true, "dying_deadline_absolute_day": 4})"),
         {"resident cannot be dying and dead at the same time"}},
        {entry(R"({"health": 10, "is_dying": true})"),
         {"dying or dead resident health must be 0", "dying resident requires a valid deadline"}},
        {entry(R"({"health": 0, "is_dying": true, "dying_deadline_absolute_day": 0})"),
         {"dying resident requires a valid deadline"}},
        {entry(R"({"health": 0, "is_dying": true, "dying_deadline_absolute_day": "soon"})"),
         {"dying resident requires a valid deadline"}},
        {entry(R"({"active_ability_id": "flight", "passive_ability_id": "danger_sense"})"),
         {"resident.active_ability_id is unknown",
          "resident.passive_ability_id is not implemented"}},
        {entry(R"({"active_ability_id": 3})"), {"resident.active_ability_id is unknown"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResidentVitals::state_validation_errors(c.state), c.errors) << c.state.dump();
    }
}

TEST(ResidentVitals, RefusedRestoreKeepsEverything) {
    ResidentVitals v;
    v.energy = 33;
    ChangeCounter count(v);
    // This entry carries energy 50 but fails on its zero health. Energy staying at 33 shows that
    // no field is written before the whole record has passed.
    EXPECT_FALSE(v.restore_state(entry(R"({"health": 0})")));
    EXPECT_FALSE(v.restore_state(Record::parse("[1, 2]")));
    EXPECT_DOUBLE_EQ(v.energy, 33.0);
    EXPECT_DOUBLE_EQ(v.health, 100.0);
    EXPECT_EQ(count.vitals, 0);
}

TEST(ResidentVitals, RestoreLeavesTheLastHealthChangeAndAnnouncesOnRequest) {
    ResidentVitals v;
    v.change_health(-10, "combat", 6);
    ChangeCounter count(v);
    // The false argument silences the signal only; the state is applied all the same.
    ASSERT_TRUE(v.restore_state(
        entry(R"({"health": 0, "is_dying": true, "dying_deadline_absolute_day": 8})"), false));
    EXPECT_EQ(count.vitals, 0);
    EXPECT_TRUE(v.is_dying);
    EXPECT_EQ(v.dying_deadline_absolute_day, 8);
    EXPECT_EQ(v.dying_cause_id, "");  // the entry had none
    // The last cause and day are not part of the saved record, so a restore leaves them as the
    // earlier combat change set them.
    EXPECT_EQ(v.last_health_change_cause_id, "combat");
    EXPECT_EQ(v.last_health_change_absolute_day, 6);

    // By default a restore is announced, with one signal for the whole record. The base entry is
    // not dying and has a null deadline, so the old deadline of 8 becomes 0.
    ASSERT_TRUE(v.restore_state(entry("{}")));
    EXPECT_EQ(count.vitals, 1);
    EXPECT_FALSE(v.is_dying);
    EXPECT_EQ(v.dying_deadline_absolute_day, 0);
}

TEST(ResidentVitals, EntrySurvivesAJsonRoundTrip) {
    // Covers well, worn down, dying and dead. Values such as 0.1 and 33.3 have no exact binary
    // form, so they also test that the text keeps enough digits to parse back to the same number.
    const char* states[] = {
        "{}",
        R"({"hydration": 12.5, "satiety": 0.1, "energy": 99.9, "health": 33.3,
            "active_ability_id": "danger_sense"})",
        R"({"health": 0, "is_dying": true, "dying_deadline_absolute_day": 15,
            "dying_cause_id": "dirty_water"})",
        R"({"hydration": 0, "satiety": 0, "energy": 0, "health": 0, "is_dead": true})",
    };
    for (const char* json : states) {
        const Record state = entry(json);
        ResidentVitals first;
        ASSERT_TRUE(first.restore_state(state, false)) << json;
        const Record exported = first.export_state();
        Record parsed;
        QString error;
        ASSERT_TRUE(parse_record_text(rec::dump(exported).toUtf8(), parsed, error));
        ResidentVitals second;
        ASSERT_TRUE(second.restore_state(parsed, false)) << json;
        EXPECT_EQ(second.export_state(), exported) << json;
        // The check above compares two exports, which would also agree if both restores had lost
        // the same value. Comparing with the input entry rules that out for these keys.
        for (const char* key : {"hydration", "health", "is_dying", "dying_deadline_absolute_day"})
            EXPECT_EQ(exported[key], state[key]) << json << " " << key;
    }
}

}  // namespace
