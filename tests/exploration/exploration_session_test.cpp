/*
 * Checks one exploration session on its own: party, routes, searching, encounters, loot selection
 * and the ways a trip ends. A session at a profiled place moves from approach through search and
 * depth_choice to loot, while one elsewhere has the single phase legacy and rolls for an encounter
 * on arrival. A fight that is triggered but not resolved blocks the steps that would move the trip
 * on, so the tests clear it by hand or try seeds until one raises it. Loot and encounters use
 * separately seeded generators, and the later tests pin what they produce.
 */
#include "exploration/exploration_session.h"

#include "exploration/exploration_stage_catalog.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

// Equal bounds with the default chance of 1 take the luck out of a row, so a test can name the
// exact stack.
ExplorationLootEntry row(const char* item, qint64 low, qint64 high, double weight,
                         double chance = 1.0) {
    ExplorationLootEntry entry;
    entry.item_id = QString::fromLatin1(item);
    entry.min_quantity = low;
    entry.max_quantity = high;
    entry.unit_weight = weight;
    entry.find_chance = chance;
    return entry;
}

LocationDefinition place(const char* id, QList<ExplorationLootEntry> rows) {
    LocationDefinition location;
    location.location_id = QString::fromLatin1(id);
    location.display_name = QStringLiteral("测试地点");
    location.danger = 2;
    for (const auto& r : rows) location.loot_entries.append(r);
    location.refresh_min_days = 2;
    location.refresh_max_days = 4;
    return location;
}

// Fixed stacks of 4, 3 and 5 units at a profiled location.
LocationDefinition three_stack_pharmacy() {
    // The row order matters: loot is reported in it, and cloth, being last, is the stack the quiet
    // route holds back whole.
    return place("pharmacy", {row("bandage", 4, 4, 0.1), row("antibiotics", 3, 3, 0.1),
                              row("cloth", 5, 5, 0.2)});
}

// No pools are given, so the session falls back on an ordinary enemy of its own. A chance of 0
// keeps the quiet route, which lowers the chance further, from raising a fight.
Record context(double chance, double monster = 0.0) {
    Record c = Record::object();
    c["encounter_chance"] = chance;
    c["monster_chance"] = monster;
    return c;
}

// Weight and selection are left out, so two stacks of one item at different weights appear as two
// entries with the same name.
QList<std::pair<QString, qint64>> stacks_of(const QList<ExplorationLootStack>& loot) {
    QList<std::pair<QString, qint64>> out;
    for (const auto& s : loot) out.append({s.item_id, s.quantity});
    return out;
}

using Stacks = QList<std::pair<QString, qint64>>;

// A staged session at the pharmacy that has taken the quiet route and searched.
ExplorationSession searched_pharmacy(const LocationDefinition& location, double capacity = 20.0) {
    // The callers pass fixed rows, so the loot does not depend on seed 7. The chance of 0 is
    // needed, since a fight on the route would make the search fail. The session ends at
    // depth_choice with nothing selected.
    ExplorationSession session;
    session.initialize(location, capacity, 7, context(0.0), "lin");
    EXPECT_FALSE(session.choose_stage_option("pharmacy_back_window").empty());
    EXPECT_TRUE(session.search());
    return session;
}

// When the list holds no usable id, the single id makes up the party. In the first case lin,
// empty, chen, lin, yun shrinks to three members; in the second, five distinct names lose the last
// one.
TEST(ExplorationSession, PartyKeepsUniqueNonEmptyIdsUpToFour) {
    const LocationDefinition location = three_stack_pharmacy();
    const struct {
        QString single;
        QStringList ids;
        QStringList party;
    } cases[] = {
        {"", {"lin", "", "chen", "lin", "yun"}, {"lin", "chen", "yun"}},
        {"", {"lin", "chen", "yun", "suri", "mia"}, {"lin", "chen", "yun", "suri"}},
        {"chen", {}, {"chen"}},
        {"chen", {"", ""}, {"chen"}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        ExplorationSession session;
        session.initialize(location, 10.0, 1, Record::object(), c.single, c.ids);
        EXPECT_EQ(session.resident_ids, c.party);
        EXPECT_EQ(session.resident_id, c.party.isEmpty() ? QString() : c.party.first());
    }
}

TEST(ExplorationSession, InitializeClampsContextAndFiltersPools) {
    Record c = Record::object();
    c["encounter_chance"] = 3.0;
    c["visibility_multiplier"] = -1.0;
    c["monster_chance"] = 1.5;
    c["danger_intel"] = "危险 2/5 · 遭遇风险 28%";
    // The unknown name, the repeat and the number 5 are all dropped, which leaves one enemy. The
    // ordinary pool below loses its only entry and falls back to wasteland_dog, so it does not end
    // up empty.
    c["monster_enemy_pool"] = Record::array({"hollow_mother", "nobody", "hollow_mother", 5});
    c["ordinary_enemy_pool"] = Record::array({"nobody"});
    ExplorationSession session;
    session.initialize(three_stack_pharmacy(), -5.0, 1, c, "lin");
    EXPECT_DOUBLE_EQ(session.capacity, 0.0);
    EXPECT_DOUBLE_EQ(session.encounter_chance, 0.95);
    EXPECT_DOUBLE_EQ(session.visibility_multiplier, 0.0);
    EXPECT_DOUBLE_EQ(session.monster_chance, 1.0);
    EXPECT_EQ(session.monster_enemy_pool, QStringList{"hollow_mother"});
    EXPECT_EQ(session.ordinary_enemy_pool, QStringList{"wasteland_dog"});
    EXPECT_EQ(session.phase_id, QStringLiteral("approach"));
    // The staged search rolls nothing on arrival.
    EXPECT_FALSE(session.encounter_triggered);
    // Not triggered and already resolved is the resting state; a fight waits only when triggered
    // is true and resolved is false.
    EXPECT_TRUE(session.encounter_resolved);
    EXPECT_EQ(session.danger_intel, QStringLiteral("危险 2/5 · 遭遇风险 28%"));
}

// The suffix depends on what is known at arrival. A staged trip has rolled nothing yet and points
// to the routes, while a single-step trip has already rolled and can say whether a fight waits.
TEST(ExplorationSession, DangerSenseSuffixes) {
    Record c = context(0.0);
    c["danger_sense_active"] = true;
    c["danger_intel"] = "危险 1/5";
    ExplorationSession staged;
    staged.initialize(three_stack_pharmacy(), 10.0, 1, c, "lin");
    EXPECT_EQ(staged.danger_intel, QStringLiteral("危险 1/5 · 危险感知：可在进入前判断路线风险"));

    const LocationDefinition bunker = place("bunker", {row("cloth", 1, 1, 0.2)});
    ExplorationSession quiet;
    quiet.initialize(bunker, 10.0, 1, c, "lin");
    EXPECT_EQ(quiet.danger_intel, QStringLiteral("危险 1/5 · 危险感知：未发现迫近敌意"));

    // A certain-enough encounter on arrival names its enemy.
    c["encounter_chance"] = 0.95;
    c["ordinary_enemy_pool"] = Record::array({"spore_crawler"});
    // Even at 0.95 a seed may roll no fight, so the loop takes the first that does. With one enemy
    // in the pool and a monster chance of 0, the enemy is then certain. FAIL below keeps the test
    // from passing unchecked.
    for (qint64 seed = 1; seed < 50; ++seed) {
        ExplorationSession loud;
        loud.initialize(bunker, 10.0, seed, c, "lin");
        if (!loud.encounter_triggered) continue;
        EXPECT_EQ(loud.encounter_enemy_id, QStringLiteral("spore_crawler"));
        EXPECT_EQ(loud.encounter_stage_id, QStringLiteral("legacy"));
        EXPECT_EQ(loud.danger_intel, QStringLiteral("危险 1/5 · 危险感知：已锁定孢雾爬行者"));
        return;
    }
    FAIL() << "no seed triggered an arrival encounter";
}

// Each stack shows 55% rounded down: 4 gives 2.2, so 2, and 3 gives 1.65, so 1. The last stack of
// 5 would show 2 but stays hidden whole. What is not shown is kept, so shown and hidden add up to
// 4, 3 and 5.
TEST(ExplorationSession, QuietRouteRevealsShareAndHoldsBackTheLastStack) {
    ExplorationSession session = searched_pharmacy(three_stack_pharmacy());
    EXPECT_EQ(session.phase_id, QStringLiteral("depth_choice"));
    EXPECT_EQ(stacks_of(session.generated_loot), (Stacks{{"bandage", 2}, {"antibiotics", 1}}));
    EXPECT_EQ(stacks_of(session.hidden_loot),
              (Stacks{{"bandage", 2}, {"antibiotics", 2}, {"cloth", 5}}));
    EXPECT_EQ(session.extra_elapsed_minutes, 20);
    EXPECT_EQ(session.chosen_approach_id, QStringLiteral("pharmacy_back_window"));

    // Going deeper reveals the rest whole and merges it into the found stacks.
    session.toggle_loot(0, true);
    const Record result = session.choose_stage_option("go_deeper");
    ASSERT_FALSE(result.empty());
    EXPECT_TRUE(rec::get_flag(result, "success"));
    EXPECT_EQ(rec::get_text(result, "phase_id"), QStringLiteral("loot"));
    EXPECT_TRUE(session.hidden_loot.isEmpty());
    EXPECT_EQ(stacks_of(session.generated_loot),
              (Stacks{{"bandage", 4}, {"antibiotics", 3}, {"cloth", 5}}));
    // A fully selected stack that grew is no longer fully selected.
    EXPECT_EQ(session.generated_loot[0].selected_quantity, 2);
    EXPECT_TRUE(session.went_deeper);
    // 20 minutes for the route plus 30 for going deeper.
    EXPECT_EQ(session.extra_elapsed_minutes, 50);
    EXPECT_EQ(session.extra_threat_pressure, 1);
}

TEST(ExplorationSession, RevealOfSingleStacks) {
    // At 0.55 a lone stack of 3 shows 1 and keeps 2; a lone stack of 1 shows whole.
    const struct {
        qint64 units;
        qint64 shown;
        qint64 kept;
    } cases[] = {{3, 1, 2}, {1, 1, 0}, {10, 5, 5}};
    for (const auto& c : cases) {
        // A lone stack is split even though it is also the last one, unlike the last of several.
        // One unit would round down to 0, so it is shown whole instead; 10 units give 5.5 and show
        // 5.
        ExplorationSession session =
            searched_pharmacy(place("pharmacy", {row("bandage", c.units, c.units, 0.1)}));
        ASSERT_EQ(session.generated_loot.size(), 1);
        EXPECT_EQ(session.generated_loot[0].quantity, c.shown);
        EXPECT_EQ(session.hidden_loot.isEmpty() ? 0 : session.hidden_loot[0].quantity, c.kept);
    }
}

TEST(ExplorationSession, LeavingDropsTheHiddenRemainder) {
    ExplorationSession session = searched_pharmacy(three_stack_pharmacy());
    const Record result = session.choose_stage_option("leave_now");
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(session.phase_id, QStringLiteral("loot"));
    EXPECT_TRUE(session.hidden_loot.isEmpty());
    EXPECT_FALSE(session.went_deeper);
    // Leaving marks the deep check as done although the trip never went deeper, and go_deeper is
    // refused from then on.
    EXPECT_TRUE(session.deep_encounter_checked);
    EXPECT_EQ(session.extra_elapsed_minutes, 20);
    EXPECT_TRUE(session.choose_stage_option("go_deeper").empty());
    EXPECT_TRUE(session.stage_option("go_deeper").empty());
    EXPECT_TRUE(session.stage_snapshot()["options"].empty());
}

TEST(ExplorationSession, EmptySearchStillReachesLootAndReturnsNothing) {
    // A quantity of zero produces no stack at all. The confirmed return then yields an empty list,
    // the same as a refusal, so is_finished and is_confirmed are what tell the two apart.
    ExplorationSession session = searched_pharmacy(place("pharmacy", {row("cloth", 0, 0, 0.2)}));
    EXPECT_EQ(session.phase_id, QStringLiteral("depth_choice"));
    EXPECT_TRUE(session.generated_loot.isEmpty());
    ASSERT_FALSE(session.choose_stage_option("leave_now").empty());
    EXPECT_TRUE(session.can_return());
    EXPECT_TRUE(session.confirm_return().isEmpty());
    EXPECT_TRUE(session.is_finished);
    EXPECT_TRUE(session.is_confirmed);
}

// A refused step reports itself only by false or an empty result, so callers must check what they
// get back.
TEST(ExplorationSession, StepsOutOfPhaseAreRefused) {
    ExplorationSession session;
    session.initialize(three_stack_pharmacy(), 10.0, 1, context(0.0), "lin");
    EXPECT_FALSE(session.search());                                 // no route yet
    EXPECT_TRUE(session.choose_stage_option("go_deeper").empty());  // not offered yet
    EXPECT_TRUE(session.choose_stage_option("supermarket_loading_bay").empty());
    EXPECT_FALSE(session.can_return());
    EXPECT_TRUE(session.confirm_return().isEmpty());
    ASSERT_FALSE(session.choose_stage_option("pharmacy_shutter").empty());
    EXPECT_TRUE(session.choose_stage_option("pharmacy_back_window").empty());  // no revisiting
    EXPECT_EQ(session.stage_snapshot()["options"].size(), 0u);
}

TEST(ExplorationSession, PendingEncounterBlocksEveryStepAndChangesNothing) {
    for (qint64 seed = 1; seed < 50; ++seed) {
        ExplorationSession session;
        session.initialize(three_stack_pharmacy(), 10.0, seed, context(0.95), "lin");
        const Record result = session.choose_stage_option("pharmacy_shutter");
        ASSERT_FALSE(result.empty());
        if (!rec::get_flag(result, "encounter_triggered")) continue;
        // The route already moved the phase on.
        EXPECT_EQ(session.phase_id, QStringLiteral("search"));
        EXPECT_EQ(session.encounter_stage_id, QStringLiteral("approach"));
        EXPECT_EQ(session.ordinary_enemy_pool.contains(session.encounter_enemy_id), true);
        // The phase is already search, so the waiting fight alone stops the search here. Comparing
        // whole exports shows that a refused step moves no generator either.
        const Record before = session.export_state();
        EXPECT_FALSE(session.search());
        EXPECT_TRUE(session.choose_stage_option("go_deeper").empty());
        EXPECT_TRUE(session.confirm_return().isEmpty());
        EXPECT_EQ(session.export_state(), before);
        // A won fight clears the way.
        session.encounter_resolved = true;
        EXPECT_TRUE(session.search());
        return;
    }
    FAIL() << "no seed triggered a route encounter";
}

// The route roll is not the only one: a fight pending at the depth choice (as a loaded save can
// hold) or after going deeper blocks the same steps, which the phase alone would allow.
TEST(ExplorationSession, PendingEncounterBlocksDepthChoiceAndReturn) {
    ExplorationSession waiting = searched_pharmacy(three_stack_pharmacy());
    // Set by hand, because the helper's chance of 0 raises no fight.
    waiting.encounter_triggered = true;
    waiting.encounter_resolved = false;
    const Record before = waiting.export_state();
    EXPECT_TRUE(waiting.choose_stage_option("leave_now").empty());
    EXPECT_TRUE(waiting.choose_stage_option("go_deeper").empty());
    EXPECT_EQ(waiting.export_state(), before);

    for (qint64 seed = 1; seed < 200; ++seed) {
        ExplorationSession session;
        session.initialize(three_stack_pharmacy(), 10.0, seed, context(0.8), "lin");
        ASSERT_FALSE(session.choose_stage_option("pharmacy_back_window").empty());
        // Clears a fight the route may have raised. Going deeper rolls anew, and a hit has to set
        // this flag back to false, or the return below would not be blocked.
        session.encounter_resolved = true;
        ASSERT_TRUE(session.search());
        const Record deeper = session.choose_stage_option("go_deeper");
        ASSERT_FALSE(deeper.empty());
        if (!rec::get_flag(deeper, "encounter_triggered")) continue;
        EXPECT_EQ(session.phase_id, QStringLiteral("loot"));
        EXPECT_EQ(session.encounter_stage_id, QStringLiteral("depth_choice"));
        // The deeper loot is already found and can be picked while the fight waits.
        EXPECT_TRUE(session.hidden_loot.isEmpty());
        ASSERT_TRUE(session.toggle_loot(0, true));
        EXPECT_FALSE(session.can_return());
        const Record held = session.export_state();
        EXPECT_TRUE(session.confirm_return().isEmpty());
        EXPECT_EQ(session.export_state(), held);
        session.encounter_resolved = true;
        // Only the bandages were selected, so one entry comes home: 4 units at 0.1 weigh 0.4, well
        // under the capacity of 10.
        EXPECT_EQ(session.confirm_return().size(), 1);
        return;
    }
    FAIL() << "no seed triggered a deeper encounter";
}

TEST(ExplorationSession, OnlyAPendingFightOnALiveTripIsResolved) {
    ExplorationSession quiet = searched_pharmacy(three_stack_pharmacy());
    const Record calm = quiet.export_state();
    EXPECT_FALSE(quiet.resolve_encounter());  // nothing waits
    EXPECT_EQ(quiet.export_state(), calm);

    ExplorationSession waiting = searched_pharmacy(three_stack_pharmacy());
    waiting.encounter_triggered = true;
    waiting.encounter_resolved = false;
    // A separate copy, so interrupting it leaves the fight in waiting open for the last part of
    // the test.
    ExplorationSession ended = waiting;
    ended.interrupt();
    const Record over = ended.export_state();
    EXPECT_FALSE(ended.resolve_encounter());
    EXPECT_EQ(ended.export_state(), over);

    ASSERT_TRUE(waiting.resolve_encounter());
    EXPECT_TRUE(waiting.encounter_resolved);
    EXPECT_FALSE(waiting.choose_stage_option("leave_now").empty());  // the way is clear
    EXPECT_FALSE(waiting.resolve_encounter());                       // once
}

TEST(ExplorationSession, ReturnHonoursCapacityWithTolerance) {
    const double capacity = 10.0;
    // At a capacity of 10 the return is allowed at 10.0001 and refused at 10.0002, so a sum that
    // lands a rounding error above the limit still passes. Fifty cloth at weight 0 add nothing.
    const struct {
        double weight;
        bool allowed;
    } cases[] = {{capacity + 0.0001, true}, {capacity + 0.0002, false}, {0.0, true}};
    for (const auto& c : cases) {
        ExplorationSession session;
        session.initialize(
            place("bunker", {row("scrap_metal", 1, 1, c.weight), row("cloth", 50, 50, 0.0)}),
            capacity, 3, context(0.0), "lin");
        ASSERT_TRUE(session.search());
        ASSERT_TRUE(session.toggle_loot(0, true));
        ASSERT_TRUE(session.toggle_loot(1, true));  // weightless stacks never block
        EXPECT_EQ(session.can_return(), c.allowed) << c.weight;
    }
}

// A selection may run from 0 to the stack's quantity, here 3 for the cloth, and the valid indexes
// are 0 and 1. A value out of range is refused rather than clamped.
TEST(ExplorationSession, SelectionBoundsAndCarriedEntries) {
    ExplorationSession session;
    session.initialize(place("bunker", {row("cloth", 3, 3, 0.2), row("bandage", 2, 2, 0.1)}), 10.0,
                       1, context(0.0), "lin");
    ASSERT_TRUE(session.search());
    EXPECT_FALSE(session.set_selected_quantity(0, 4));
    EXPECT_FALSE(session.set_selected_quantity(0, -1));
    EXPECT_FALSE(session.set_selected_quantity(2, 1));
    EXPECT_FALSE(session.toggle_loot(-1, true));
    EXPECT_TRUE(session.set_selected_quantity(0, 2));
    EXPECT_NEAR(session.selected_weight(), 0.4, 1e-9);
    // Only the selected part comes home: 2 of 3 cloth. The bandages have no selection and give no
    // entry.
    const QList<Record> carried = session.confirm_return();
    ASSERT_EQ(carried.size(), 1);
    EXPECT_EQ(rec::get_text(carried[0], "item_id"), QStringLiteral("cloth"));
    EXPECT_EQ(rec::get_int(carried[0], "quantity"), 2);
    EXPECT_DOUBLE_EQ(rec::get_real(carried[0], "unit_weight"), 0.2);
    // Finished: everything further is refused.
    EXPECT_FALSE(session.set_selected_quantity(0, 1));
    EXPECT_FALSE(session.add_combat_loot("cloth", 1, 0.2));
    EXPECT_TRUE(session.confirm_return().isEmpty());
    // An interrupt after the return must not undo the confirmation.
    session.interrupt();
    EXPECT_TRUE(session.is_confirmed);
}

// Stacks merge only when item and weight both match. The fight leaves one bandage at 0.1 and one
// at 0.3; the search shows 2 of 4 at 0.1, which makes 1 + 2 = 3, while the stack at 0.3 stays at
// 1.
TEST(ExplorationSession, CombatLootMergesByItemAndWeight) {
    ExplorationSession session;
    session.initialize(three_stack_pharmacy(), 10.0, 1, context(0.0), "lin");
    // Accepted before the search too.
    EXPECT_TRUE(session.add_combat_loot("bandage", 1, 0.1));
    EXPECT_TRUE(session.add_combat_loot("bandage", 1, 0.3));
    EXPECT_FALSE(session.add_combat_loot("dragon_scale", 1, 0.1));
    EXPECT_FALSE(session.add_combat_loot("bandage", 0, 0.1));
    EXPECT_FALSE(session.add_combat_loot("bandage", 1, -0.1));
    ASSERT_FALSE(session.choose_stage_option("pharmacy_back_window").empty());
    ASSERT_TRUE(session.search());
    // The search's bandages merge into the fight's stack of the same weight.
    EXPECT_EQ(stacks_of(session.generated_loot),
              (Stacks{{"bandage", 3}, {"bandage", 1}, {"antibiotics", 1}}));
}

// Found loot, hidden loot and phase stay as they were. leave_now would still fit the phase, so it
// is the finished flag that refuses it.
TEST(ExplorationSession, InterruptEndsUnconfirmedAndKeepsTheRest) {
    ExplorationSession session = searched_pharmacy(three_stack_pharmacy());
    session.interrupt();
    EXPECT_TRUE(session.is_finished);
    EXPECT_FALSE(session.is_confirmed);
    EXPECT_EQ(session.generated_loot.size(), 2);
    EXPECT_EQ(session.hidden_loot.size(), 3);
    EXPECT_EQ(session.phase_id, QStringLiteral("depth_choice"));
    EXPECT_TRUE(session.choose_stage_option("leave_now").empty());
    EXPECT_FALSE(session.can_return());
}

// Without stages nothing is held back, and a second search is refused. The two cloth rows have the
// same weight and merge into 3 + 2 = 5.
TEST(ExplorationSession, SingleStepSearchRevealsEverything) {
    ExplorationSession session;
    session.initialize(place("bunker", {row("cloth", 3, 3, 0.2), row("cloth", 2, 2, 0.2)}), 10.0, 1,
                       context(0.0), "lin");
    EXPECT_EQ(session.phase_id, QStringLiteral("legacy"));
    EXPECT_FALSE(session.can_return());
    const Record snapshot = session.stage_snapshot();
    EXPECT_EQ(snapshot,
              Record::parse(R"({"staged": false, "phase_id": "legacy", "is_searched": false})"));
    EXPECT_TRUE(session.choose_stage_option("leave_now").empty());
    ASSERT_TRUE(session.search());
    EXPECT_FALSE(session.search());
    EXPECT_EQ(stacks_of(session.generated_loot), (Stacks{{"cloth", 5}}));
    EXPECT_TRUE(session.can_return());
}

// A snapshot describes the phase it was taken in and must be taken again after a step. The option
// summaries state the same figures the steps apply: 20 minutes for the quiet route, then 30
// minutes and 1 threat for going deeper.
TEST(ExplorationSession, StageSnapshotsByPhase) {
    ExplorationSession session;
    session.initialize(three_stack_pharmacy(), 10.0, 1, context(0.0), "lin");
    Record snapshot = session.stage_snapshot();
    EXPECT_TRUE(rec::get_flag(snapshot, "staged"));
    EXPECT_EQ(rec::get_text(snapshot, "status_text"),
              QStringLiteral("先判断现场，再选择进入路线。"));
    ASSERT_EQ(snapshot["options"].size(), 2u);
    EXPECT_EQ(rec::get_text(snapshot["options"][0], "summary"),
              QStringLiteral("全队精力 -1 · 耗时 20 分钟 · 遭遇 -15% · 外围发现约 55%"));

    session.choose_stage_option("pharmacy_back_window");
    EXPECT_EQ(rec::get_text(session.stage_snapshot(), "status_text"),
              QStringLiteral("路线已确定。处理遭遇后搜索外围。"));
    session.search();
    snapshot = session.stage_snapshot();
    EXPECT_EQ(rec::get_text(snapshot, "status_text"),
              QStringLiteral("外围已有收获：现在离开，或带着这些物资继续冒险。"));
    ASSERT_EQ(snapshot["options"].size(), 2u);
    EXPECT_EQ(rec::get_text(snapshot["options"][0], "summary"), QStringLiteral("不增加消耗与风险"));
    EXPECT_EQ(rec::get_text(snapshot["options"][1], "summary"),
              QStringLiteral("全队精力 -3 · 耗时 30 分钟 · 外围威胁 +1 · 遭遇 +15%"));
    session.choose_stage_option("leave_now");
    EXPECT_EQ(rec::get_text(session.stage_snapshot(), "status_text"),
              QStringLiteral("搜索结束，请挑选要带回的物资。"));
}

// Walks one fixed trip and reports what it found and met.
struct Trip {
    Stacks found;
    // A fight on the route gives a plain id and one met deeper is added after a slash, so a/b
    // means both and /b only the second.
    QString enemy;
    qint64 refresh_days = 0;
};

Trip walk(const LocationDefinition& location, qint64 seed, const Record& ctx) {
    ExplorationSession session;
    session.initialize(location, 40.0, seed, ctx, "lin");
    Trip trip;
    session.choose_stage_option("pharmacy_shutter");
    if (session.encounter_triggered) trip.enemy = session.encounter_enemy_id;
    session.encounter_resolved = true;
    session.search();
    session.choose_stage_option("go_deeper");
    // Going deeper must clear the flag when its own roll misses, or the route's enemy would be
    // counted twice.
    if (session.encounter_triggered) trip.enemy += "/" + session.encounter_enemy_id;
    trip.found = stacks_of(session.generated_loot);
    trip.refresh_days = session.draw_refresh_days();
    return trip;
}

LocationDefinition golden_pharmacy() {
    // Chances below 1 and open ranges make the result hang on the seed. The clean_water range
    // starts at 0, so it can be missing even when its chance succeeds.
    return place("pharmacy",
                 {row("bandage", 1, 3, 0.1, 0.95), row("first_aid_kit", 1, 1, 0.6, 0.55),
                  row("antibiotics", 1, 2, 0.1, 0.5), row("clean_water", 0, 2, 1.0, 0.5),
                  row("energy_bar", 1, 2, 0.1, 0.4), row("cloth", 1, 2, 0.2, 0.35)});
}

QStringList described(const Stacks& stacks) {
    QStringList out;
    for (const auto& [item, quantity] : stacks)
        out << QStringLiteral("%1x%2").arg(item).arg(quantity);
    return out;
}

// Pins the generators and their draw order: a change here changes every saved expedition.
TEST(ExplorationSession, GoldenTripOfOneSeed) {
    Record ctx = context(0.5, 0.5);
    ctx["ordinary_enemy_pool"] = Record::array({"wasteland_dog", "spore_crawler"});
    ctx["monster_enemy_pool"] = Record::array({"echo_stalker", "hollow_mother"});
    const Trip trip = walk(golden_pharmacy(), 20260718, ctx);
    // This seed yields no clean_water and no cloth. The enemy below has no slash, so the trip met
    // a fight on the route and none deeper.
    EXPECT_EQ(described(trip.found).join(' ').toStdString(),
              "bandagex2 first_aid_kitx1 antibioticsx2 energy_barx2");
    EXPECT_EQ(trip.enemy.toStdString(), "hollow_mother");
    EXPECT_EQ(trip.refresh_days, 2);
}

TEST(ExplorationSession, SameSeedSameTrip) {
    Record ctx = context(0.6, 0.5);
    ctx["ordinary_enemy_pool"] = Record::array({"wasteland_dog", "spore_crawler"});
    ctx["monster_enemy_pool"] = Record::array({"echo_stalker", "hollow_mother"});
    for (qint64 seed : {qint64(1), qint64(20260718), qint64(-42)}) {
        const Trip a = walk(golden_pharmacy(), seed, ctx);
        const Trip b = walk(golden_pharmacy(), seed, ctx);
        EXPECT_EQ(a.found, b.found);
        EXPECT_EQ(a.enemy, b.enemy);
        EXPECT_EQ(a.refresh_days, b.refresh_days);
        EXPECT_GE(a.refresh_days, 2);
        EXPECT_LE(a.refresh_days, 4);
    }
    // The two generators are seeded apart: the encounter one is the loot seed XOR a salt.
    ExplorationSession session;
    // A staged trip does not roll on arrival, so right after initialize the states are still those
    // of fresh generators.
    session.initialize(golden_pharmacy(), 10.0, 20260718, ctx, "lin");
    EXPECT_EQ(session.loot_rng_state(), SeededRandom(20260718).state());
    EXPECT_EQ(session.encounter_rng_state(), SeededRandom(20260718ULL ^ 1592639710ULL).state());
}

// A session that was never initialized has no range to draw from and answers 0.
TEST(ExplorationSession, RefreshDrawNeedsALocation) {
    ExplorationSession session;
    EXPECT_EQ(session.draw_refresh_days(), 0);
    EXPECT_FALSE(session.search());
    EXPECT_FALSE(session.uses_staged_exploration());
}

}  // namespace
