/*
 * Checks the combat rules one at a time with numbers small enough to work out by hand. Most tests
 * stock the inventory, start a fight, advance by a chosen time and then read the recorded events,
 * the vitals or the stock. Bars fill at speed times seconds and strike at 100; within a step
 * residents act in id order before the enemies do. Weapons are handed out when the fight starts,
 * so stock meant for that has to be added before start. The later tests cover refused starts,
 * medicine, and listeners that call back into the manager during a step.
 */
#include "combat_fixture.h"

#include <cmath>
#include <limits>

// ---- bars and the step -------------------------------------------------------------------

TEST_F(CombatTest, BatChargesAtReducedSpeedAndStrikesOnceWhenFull) {
    // Chen charges at 30 a second, and the bat lowers that to 25.5, which is 85 percent.
    add("baseball_bat", 1);
    ASSERT_TRUE(start({"chen"}, {sandbag()}));
    EXPECT_EQ(fighter("chen").weapon_id, "baseball_bat");

    combat.advance(1.0);
    EXPECT_NEAR(fighter("chen").action, 25.5, 1e-9);
    combat.advance(2.9);  // 3.9 s in total: 99.45, not yet
    EXPECT_TRUE(events_of("resident_attack").empty());
    // In total 3.93 * 25.5 = 100.215. The surplus 0.215 is dropped, so the bar restarts at exactly
    // 0.
    combat.advance(0.03);  // 3.93 s: past 100, one strike, the rest is lost
    ASSERT_EQ(events_of("resident_attack").size(), 1u);
    EXPECT_DOUBLE_EQ(fighter("chen").action, 0.0);
    EXPECT_DOUBLE_EQ(rec::get_real(events_of("resident_attack")[0], "damage"), 12.0);
}

TEST_F(CombatTest, BarLandingExactlyOnFullStrikesInThatStep) {
    ASSERT_TRUE(start({"chen"}, {sandbag()}));
    combat.advance(2.0);
    EXPECT_NEAR(fighter("chen").action, 60.0, 1e-9);
    // Bare-handed, 4/3 of a second adds 40 to the 60 already there. Reaching 100 counts as full;
    // the bar need not pass it.
    combat.advance(4.0 / 3.0);
    EXPECT_EQ(events_of("resident_attack").size(), 1u);
    EXPECT_DOUBLE_EQ(fighter("chen").action, 0.0);
}

TEST_F(CombatTest, LongStepStrikesAtMostOncePerCombatant) {
    // A frame after the game was suspended: every bar fills once, nothing strikes twice.
    ASSERT_TRUE(start({"chen", "lin"}, {enemy_def("brute_like", 500, 1, 10)}));
    // If the surplus carried over, chen's 30 a second would be worth 300,000 strikes here. The two
    // blows of 6 leave the enemy far from its 500 health, so the fight goes on.
    combat.advance(1.0e6);
    EXPECT_EQ(events_of("resident_attack").size(), 2u);
    EXPECT_EQ(events_of("enemy_attack").size(), 1u);
    EXPECT_TRUE(combat.is_active());
}

TEST_F(CombatTest, BadTimeStepsAndPausedStepsDoNothing) {
    ASSERT_TRUE(start({"chen"}, {sandbag()}));
    // Taken after start, which announces a state change of its own.
    const int before = state_changes;
    // NaN compares false with everything, so a plain test for dt <= 0 would let it through, and
    // positive infinity would pass it as well.
    for (double dt :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        combat.advance(dt);
    }
    EXPECT_EQ(state_changes, before);
    EXPECT_DOUBLE_EQ(fighter("chen").action, 0.0);

    ASSERT_TRUE(combat.set_paused(true));
    // The pause itself counts as a state change, so the count is taken after it.
    const int paused_at = state_changes;
    combat.advance(1.0);
    EXPECT_EQ(state_changes, paused_at);
    EXPECT_DOUBLE_EQ(fighter("chen").action, 0.0);
    EXPECT_DOUBLE_EQ(enemy(SANDBAG).action, 0.0);

    ASSERT_TRUE(combat.set_paused(false));
    combat.advance(1.0);
    EXPECT_NEAR(fighter("chen").action, 30.0, 1e-9);
    EXPECT_EQ(state_changes, paused_at + 2);  // resume, then the step
}

TEST_F(CombatTest, SpeedsFollowTheResidentTable) {
    EXPECT_DOUBLE_EQ(CombatManager::resident_speed("lin"), 34.0);
    EXPECT_DOUBLE_EQ(CombatManager::resident_speed("chen"), 30.0);
    EXPECT_DOUBLE_EQ(CombatManager::resident_speed("yun"), 26.0);
    EXPECT_DOUBLE_EQ(CombatManager::resident_speed("suri"), 30.0);
    // Looking up an item without a combat rule gives the bare-handed rule instead of failing.
    EXPECT_EQ(CombatManager::weapon_rule("crowbar").weapon_id, "unarmed");
}

// ---- weapons -----------------------------------------------------------------------------

TEST_F(CombatTest, KnivesGoFirstThenBatsInIdOrder) {
    // Two knives and three bats for three people: chen and lin come first by id and use up the
    // knives, so yun gets a bat although yun is named first.
    add("kitchen_knife", 2);
    add("baseball_bat", 3);
    ASSERT_TRUE(start({"yun", "lin", "chen"}, {sandbag()}));
    EXPECT_EQ(fighter("chen").weapon_id, "kitchen_knife");
    EXPECT_EQ(fighter("lin").weapon_id, "kitchen_knife");
    EXPECT_EQ(fighter("yun").weapon_id, "baseball_bat");
    // Carrying a weapon never uses it up.
    EXPECT_EQ(inventory.get_quantity("kitchen_knife"), 2);
    EXPECT_EQ(inventory.get_quantity("baseball_bat"), 3);
}

TEST_F(CombatTest, PistolIsNeverHandedOutAutomatically) {
    // Ammunition is in stock too, so the pistol is passed over by rule and not for want of rounds.
    // It has to be asked for with set_weapon.
    add("pistol", 1);
    add("pistol_ammo", 5);
    ASSERT_TRUE(start({"chen"}, {sandbag()}));
    EXPECT_EQ(fighter("chen").weapon_id, "unarmed");
}

TEST_F(CombatTest, WeaponRequestsRespectSharedStock) {
    // Carrying does not lower the stock, so the manager must count how many fighters hold a weapon
    // and compare that with the quantity. With one knife, chen holding it leaves none for lin.
    add("kitchen_knife", 1);
    add("pistol", 1);
    ASSERT_TRUE(start({"chen", "lin"}, {sandbag()}));
    ASSERT_EQ(fighter("chen").weapon_id, "kitchen_knife");

    EXPECT_FALSE(combat.set_weapon("lin", "kitchen_knife"));  // the only knife is chen's
    EXPECT_TRUE(combat.set_weapon("chen", "kitchen_knife"));  // the holder may pick it again
    EXPECT_FALSE(combat.set_weapon("lin", "pistol"));         // no ammunition
    EXPECT_FALSE(combat.set_weapon("lin", "crowbar"));        // not a combat weapon
    EXPECT_FALSE(combat.set_weapon("lin", "baseball_bat"));   // none in stock
    EXPECT_FALSE(combat.set_weapon("yun", "unarmed"));        // not in this fight
    add("pistol_ammo", 1);
    // Cleared so that the size check below sees only what the pistol request announces.
    events.clear();
    const int before = state_changes;
    EXPECT_TRUE(combat.set_weapon("lin", "pistol"));
    EXPECT_EQ(fighter("lin").weapon_id, "pistol");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(rec::get_text(events[0], "type"), "weapon");
    EXPECT_EQ(rec::get_text(events[0], "weapon_id"), "pistol");
    EXPECT_EQ(state_changes, before + 1);
    EXPECT_TRUE(combat.set_weapon("chen", "unarmed"));
    EXPECT_TRUE(combat.set_weapon("lin", "kitchen_knife"));  // chen let it go
}

TEST_F(CombatTest, PistolWithoutAmmunitionFallsBackToBareHands) {
    add("pistol", 1);
    // A single round: the first strike spends it and the second finds none.
    add("pistol_ammo", 1);
    ASSERT_TRUE(start({"chen"}, {sandbag()}));
    ASSERT_TRUE(combat.set_weapon("chen", "pistol"));
    ASSERT_TRUE(run_until([&] { return events_of("resident_attack").size() == 1; }));
    EXPECT_DOUBLE_EQ(rec::get_real(events_of("resident_attack")[0], "damage"), 18.0);
    EXPECT_EQ(inventory.get_quantity("pistol_ammo"), 0);

    // The strike is not lost when the ammunition is gone. The same blow is made bare-handed for 6,
    // and the fighter stays unarmed afterwards.
    ASSERT_TRUE(run_until([&] { return events_of("resident_attack").size() == 2; }));
    const Record shot = events_of("resident_attack")[1];
    EXPECT_DOUBLE_EQ(rec::get_real(shot, "damage"), 6.0);
    EXPECT_EQ(rec::get_text(shot, "weapon_id"), "unarmed");
    ASSERT_EQ(events_of("empty_ammo").size(), 1u);
    EXPECT_EQ(rec::get_text(events_of("empty_ammo")[0], "resident_id"), "chen");
    EXPECT_EQ(fighter("chen").weapon_id, "unarmed");
    // Only the round is used up; the pistol itself stays in stock.
    EXPECT_EQ(inventory.get_quantity("pistol"), 1);
}

// ---- enemy attacks -----------------------------------------------------------------------

TEST_F(CombatTest, NormalAttackHitsHealthiestFirstIdOnTies) {
    // Speed 100 fills the raider's bar in one second, so each advance(1.0) brings exactly one
    // enemy attack. Several tests below rely on this.
    ASSERT_TRUE(start({"lin", "chen", "suri"}, {enemy_def("raider", 1000, 5, 100)}));
    // Suri drops to 90 after the start, which leaves chen and lin tied at 100. Chen comes first by
    // id although lin was named first, and goes from 100 to 95.
    vitals["suri"]->health = 90;
    combat.advance(1.0);
    ASSERT_EQ(events_of("enemy_attack").size(), 1u);
    EXPECT_EQ(rec::get_text(events_of("enemy_attack")[0], "target_id"), "chen");
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 95.0);
    EXPECT_EQ(vitals["chen"]->last_health_change_cause_id, "combat");
    EXPECT_EQ(vitals["chen"]->last_health_change_absolute_day, 3);
    EXPECT_EQ(rec::get_text(events_of("enemy_attack")[0], "mechanic_id"), "");
}

TEST_F(CombatTest, DefenderTakesAttacksUntilItGoesDown) {
    ASSERT_TRUE(start({"lin", "chen"}, {enemy_def("raider", 1000, 30, 100)}));
    // Lin is the weaker of the two, so without the defender role the attacks would go to chen.
    vitals["lin"]->health = 40;
    EXPECT_FALSE(combat.set_defender("yun"));
    ASSERT_TRUE(combat.set_defender("lin"));
    EXPECT_EQ(rec::get_text(last_snapshot, "defender_id"), "lin");

    combat.advance(1.0);
    combat.advance(1.0);  // 40 -> 10 -> 0: lin is dying
    ASSERT_TRUE(vitals["lin"]->is_dying);
    // The role stays stored while lin is down, but the snapshot shows only a defender who can act.
    // The next enemy attack is what clears the stored name.
    EXPECT_EQ(combat.defender_id(), "lin");
    EXPECT_EQ(rec::get_text(last_snapshot, "defender_id"), "");  // no active defender
    EXPECT_FALSE(combat.set_defender("lin"));

    combat.advance(1.0);
    EXPECT_EQ(rec::get_text(events_of("enemy_attack").back(), "target_id"), "chen");
    EXPECT_EQ(combat.defender_id(), "");
}

TEST_F(CombatTest, DangerSenseDodgesOnlyTheFirstAttack) {
    ASSERT_TRUE(start({"chen"}, {enemy_def("raider", 1000, 10, 100)}, {{"chen", "danger_sense"}}));
    // The dodge is spent on this attack. The next one lands in full and takes 100 to 90.
    combat.advance(1.0);
    ASSERT_EQ(events_of("ability_dodge").size(), 1u);
    EXPECT_EQ(rec::get_text(events_of("ability_dodge")[0], "target_id"), "chen");
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 100.0);
    combat.advance(1.0);
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 90.0);
    EXPECT_EQ(events_of("ability_dodge").size(), 1u);
}

TEST_F(CombatTest, OtherAbilitiesGiveNoDodge) {
    ASSERT_TRUE(start({"chen"}, {enemy_def("raider", 1000, 10, 100)}, {{"chen", "night_vision"}}));
    EXPECT_EQ(fighter("chen").ability_id, "night_vision");
    // The ability is kept on the fighter but never marked as ready, because it is not one that
    // dodges.
    EXPECT_FALSE(fighter("chen").ability_available);
    combat.advance(1.0);
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 90.0);
}

TEST_F(CombatTest, PartyThatFallsLosesTheFight) {
    // Two hits of 60 bring chen from 100 to 40 and then to 0 after two seconds, before a
    // bare-handed bar is full at 3.33 seconds.
    ASSERT_TRUE(start({"chen"}, {enemy_def("raider", 1000, 60, 100)}));
    run(10.0);
    EXPECT_EQ(combat.state(), CombatManager::STATE_FINISHED);
    EXPECT_EQ(rec::get_text(combat.result(), "outcome"), "defeat");
    EXPECT_TRUE(vitals["chen"]->is_dying);
    EXPECT_EQ(vitals["chen"]->dying_cause_id, "combat");
    EXPECT_TRUE(rec::get_record(combat.result(), "rewards").empty());
}

// ---- targets and victory -----------------------------------------------------------------

TEST_F(CombatTest, TargetsStartOnFirstEnemyAndFollowRequests) {
    // The raider is listed first, yet the starting target is the first by id.
    ASSERT_TRUE(start({"chen"}, {enemy_def("zz_raider", 100, 1, 1), sandbag()}));
    EXPECT_EQ(fighter("chen").target_id, SANDBAG);
    EXPECT_FALSE(combat.set_target("chen", "nobody"));
    EXPECT_FALSE(combat.set_target("yun", "zz_raider"));
    ASSERT_TRUE(combat.set_target("chen", "zz_raider"));
    ASSERT_TRUE(run_until([&] { return !events_of("resident_attack").empty(); }));
    EXPECT_EQ(rec::get_text(events_of("resident_attack")[0], "target_id"), "zz_raider");
}

TEST_F(CombatTest, KillingBlowEndsFightBeforeEnemiesAct) {
    // Six health is exactly one bare-handed blow. Residents act first and the fight closes as soon
    // as the last enemy falls, so the raider's full bar is never used.
    ASSERT_TRUE(start({"chen"}, {enemy_def("raider", 6, 5, 100)}));
    combat.advance(10.0);  // chen's bar and the raider's both fill in this step
    EXPECT_EQ(rec::get_text(combat.result(), "outcome"), "victory");
    EXPECT_TRUE(events_of("enemy_attack").empty());
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 100.0);
    EXPECT_DOUBLE_EQ(enemy("raider").health, 0.0);
}

TEST_F(CombatTest, FighterSwitchesToNextTargetWhenItsOwnIsDown) {
    // Both fighters start on a_raider. Lin's target is already down when lin's turn comes, so the
    // new target is chosen at the strike and the blow is not wasted.
    ASSERT_TRUE(
        start({"chen", "lin"}, {enemy_def("a_raider", 6, 1, 1), enemy_def("b_raider", 100, 1, 1)}));
    combat.advance(10.0);  // chen downs a_raider first; lin then takes b_raider
    const auto attacks = events_of("resident_attack");
    ASSERT_EQ(attacks.size(), 2u);
    EXPECT_EQ(rec::get_text(attacks[1], "target_id"), "b_raider");
    EXPECT_EQ(fighter("lin").target_id, "b_raider");
    EXPECT_TRUE(combat.is_active());
}

TEST_F(CombatTest, AnnouncementsComeInOrderAndResultIsACopy) {
    // Each enemy falls to one blow, so the fight takes about ten seconds. The two scrap rewards
    // add up to 3, while the core is marked as needing a return and is kept apart in return_loot.
    ASSERT_TRUE(start({"chen"}, {enemy_def("a_raider", 3, 1, 1, "scrap_metal", 2),
                                 enemy_def("b_raider", 3, 1, 1, "scrap_metal", 1),
                                 enemy_def("c_raider", 3, 1, 1, "perception_core", 1, true)}));
    EXPECT_EQ(announcements, QStringList({"started", "state"}));
    run(30.0);
    // The final state goes out before the finish, so a listener to combat_finished can rely on the
    // state having been announced.
    ASSERT_EQ(announcements.mid(announcements.size() - 2), QStringList({"state", "finished"}));
    EXPECT_EQ(announcements.count("finished"), 1);
    EXPECT_EQ(rec::get_text(last_snapshot, "state"), "finished");

    ASSERT_EQ(finished_results.size(), 1u);
    Record& heard = finished_results[0];
    EXPECT_EQ(rec::get_text(heard, "outcome"), "victory");
    EXPECT_EQ(rec::get_text(heard, "context_id"), "exploration");
    EXPECT_EQ(rec::get_int(rec::get_record(heard, "rewards"), "scrap_metal"), 3);
    // One entry only: the core must not appear among the direct rewards as well.
    EXPECT_EQ(rec::get_record(heard, "rewards").size(), 1u);
    EXPECT_EQ(rec::get_int(rec::get_record(heard, "return_loot"), "perception_core"), 1);
    EXPECT_EQ(rec::get_string_list(heard, "enemy_ids"),
              QStringList({"a_raider", "b_raider", "c_raider"}));
    // Changing the record a listener received must not reach the manager's own result.
    heard["outcome"] = "tampered";
    EXPECT_EQ(rec::get_text(combat.result(), "outcome"), "victory");
    // Requests after the end are refused.
    EXPECT_FALSE(combat.set_paused(true));
    EXPECT_FALSE(combat.retreat());
    EXPECT_FALSE(combat.is_active());
    // The last fight stays readable.
    EXPECT_EQ(rec::get_list(combat.snapshot(), "enemies").size(), 3u);
}

// ---- retreat -----------------------------------------------------------------------------

TEST_F(CombatTest, RetreatCostsHealthButNeverBelowOne) {
    ThreatConfig threat;
    threat.retreat_health_damage = 10.0;
    ASSERT_TRUE(start({"chen", "lin", "suri", "yun"}, {sandbag()}, {}, &threat));
    // The cost of 10 would take chen from 5 to -5, so the loss stops at 1: a retreat never makes
    // anyone dying.
    vitals["chen"]->health = 5;
    // At 1 there is nothing left to take, so lin's health is not touched and no retreat cause is
    // recorded.
    vitals["lin"]->health = 1;
    vitals["suri"]->health = 50;
    vitals["yun"]->change_health(-100, "combat", 3);  // dying before the retreat
    ASSERT_TRUE(vitals["yun"]->is_dying);

    ASSERT_TRUE(combat.retreat());
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 1.0);
    EXPECT_EQ(vitals["chen"]->last_health_change_cause_id, "combat_retreat");
    EXPECT_DOUBLE_EQ(vitals["lin"]->health, 1.0);
    EXPECT_NE(vitals["lin"]->last_health_change_cause_id, "combat_retreat");
    EXPECT_DOUBLE_EQ(vitals["suri"]->health, 40.0);
    EXPECT_TRUE(vitals["yun"]->is_dying);
    EXPECT_EQ(rec::get_text(combat.result(), "outcome"), "retreat");
    EXPECT_TRUE(rec::get_record(combat.result(), "rewards").empty());
}

TEST_F(CombatTest, RetreatWithoutThreatConfigurationIsFree) {
    // This start passes no threat settings, and the cost of a retreat comes from them.
    ASSERT_TRUE(start({"chen"}, {sandbag()}));
    vitals["chen"]->health = 50;
    ASSERT_TRUE(combat.retreat());
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 50.0);
}

// ---- starting ----------------------------------------------------------------------------

TEST_F(CombatTest, StartRefusals) {
    QList<std::optional<CombatEnemyDefinition>> one = {sandbag()};
    EXPECT_FALSE(combat.start_combat({}, vitals, one, &inventory, &mortality, 1, "exploration"));
    // Five names are refused as a whole, even though four of them have vitals and could have
    // fought.
    EXPECT_FALSE(combat.start_combat({"chen", "lin", "suri", "yun", "mia"}, vitals, one, &inventory,
                                     &mortality, 1, "exploration"));
    EXPECT_FALSE(combat.start_combat({"chen"}, vitals, one, nullptr, &mortality, 1, "exploration"));
    EXPECT_FALSE(combat.start_combat({"chen"}, vitals, one, &inventory, nullptr, 1, "exploration"));
    EXPECT_FALSE(start({"mia"}, {sandbag()}));  // no vitals
    // An enemy without an id and one with no health are both dropped, which leaves nobody to
    // fight.
    EXPECT_FALSE(start({"chen"}, {enemy_def("", 10, 1, 1), enemy_def("raider", 0, 1, 1)}));
    EXPECT_FALSE(combat.start_combat({"chen"}, vitals, {std::nullopt}, &inventory, &mortality, 1,
                                     "exploration"));
    // A refused start announces nothing, so listeners never hear of a fight that did not begin.
    EXPECT_TRUE(announcements.isEmpty());
    EXPECT_EQ(combat.state(), CombatManager::STATE_IDLE);

    ASSERT_TRUE(start({"chen"}, {sandbag()}));
    EXPECT_FALSE(start({"lin"}, {sandbag()}));  // a fight is running
    // The refusal leaves the running fight as it was, with chen alone in it.
    EXPECT_EQ(combat.residents().size(), 1u);
}

TEST_F(CombatTest, OnlyFirstThreeValidDistinctEnemiesJoin) {
    // The cut to three comes before the filtering: the empty entry and the repeated id use up
    // places two and three, so a_raider in fourth place never joins. Of the two b_raider records
    // the first one counts, with 10 health.
    QList<std::optional<CombatEnemyDefinition>> list = {
        enemy_def("b_raider", 10, 1, 1), std::nullopt, enemy_def("b_raider", 20, 1, 1),
        enemy_def("a_raider", 10, 1, 1)};
    ASSERT_TRUE(
        combat.start_combat({"chen"}, vitals, list, &inventory, &mortality, 0, "gate_breach"));
    ASSERT_EQ(combat.enemies().size(), 1u);
    EXPECT_DOUBLE_EQ(enemy("b_raider").health, 10.0);
    EXPECT_EQ(combat.current_absolute_day(), 1);  // day 0 becomes 1
    EXPECT_EQ(combat.context_id(), "gate_breach");
}

TEST_F(CombatTest, DyingResidentsStayHomeAndRefusedStartClearsLastFight) {
    ASSERT_TRUE(start({"chen"}, {enemy_def("raider", 1, 1, 1)}));
    run(10.0);
    ASSERT_FALSE(combat.result().empty());

    // Chen is now dying and was the whole party, so no one is left to fight.
    vitals["chen"]->change_health(-100, "combat", 3);
    EXPECT_FALSE(start({"chen"}, {sandbag()}));
    // Unlike a refusal during a running fight, this one has already wiped the previous fight and
    // its result.
    EXPECT_TRUE(combat.result().empty());
    EXPECT_TRUE(combat.residents().empty());
    EXPECT_TRUE(combat.enemies().empty());

    // With someone fit beside chen the start succeeds, and chen is simply left out.
    ASSERT_TRUE(start({"chen", "lin"}, {sandbag()}));
    EXPECT_EQ(combat.residents().size(), 1u);
    EXPECT_EQ(combat.residents().count("lin"), 1u);
}

// ---- medicine ----------------------------------------------------------------------------

TEST_F(CombatTest, MedicineOnlyWhilePaused) {
    add("bandage", 2);
    ASSERT_TRUE(start({"chen"}, {sandbag()}));
    vitals["chen"]->health = 50;
    // Refused because the fight is running, although the bandage is in stock and chen is hurt.
    EXPECT_FALSE(combat.use_medical("bandage", "chen"));
    ASSERT_TRUE(combat.set_paused(true));
    EXPECT_FALSE(combat.use_medical("clean_water", "chen"));  // not medicine
    EXPECT_FALSE(combat.use_medical("bandage", "lin"));       // not fighting
    EXPECT_FALSE(combat.use_medical("antibiotics", "chen"));  // none in stock
    events.clear();
    // The bandage heals 12, from 50 to 62, and one is taken from the stock.
    ASSERT_TRUE(combat.use_medical("bandage", "chen"));
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 62.0);
    EXPECT_EQ(inventory.get_quantity("bandage"), 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(rec::get_text(events[0], "type"), "medical");
    EXPECT_EQ(rec::get_text(events[0], "item_id"), "bandage");
}

TEST_F(CombatTest, FirstAidRevivesADyingFighterWhoChargesOn) {
    add("first_aid_kit", 1);
    add("bandage", 1);
    ASSERT_TRUE(start({"chen", "lin"}, {sandbag()}));
    combat.advance(1.0);
    // One second at 30 leaves the bar at 30. It must survive chen's collapse and the pause.
    const double bar = fighter("chen").action;
    vitals["chen"]->change_health(-100, "combat", 3);
    ASSERT_TRUE(combat.set_paused(true));
    EXPECT_FALSE(combat.use_medical("bandage", "chen"));  // the dying take only first aid
    // The kit brings chen back at 25 health, not at full.
    ASSERT_TRUE(combat.use_medical("first_aid_kit", "chen"));
    EXPECT_TRUE(vitals["chen"]->can_act());
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 25.0);
    ASSERT_TRUE(combat.set_paused(false));
    combat.advance(0.5);
    // Half a second adds 15 to the saved 30, giving 45. A bar reset by the revival would show 15.
    EXPECT_NEAR(fighter("chen").action, bar + 15.0, 1e-9);
}

// ---- listeners that act in the middle of a step ------------------------------------------

TEST_F(CombatTest, RetreatRequestedByAListenerMidStepEndsCleanly) {
    ThreatConfig threat;
    ASSERT_TRUE(start({"chen", "lin"}, {enemy_def("raider", 1000, 5, 100)}, {}, &threat));
    // Runs inside the manager's own step, at chen's strike, so the fight ends while lin and the
    // raider still have full bars waiting.
    QObject::connect(&combat, &CombatManager::combat_action, &combat, [this](const Record& e) {
        if (rec::get_text(e, "type") == "resident_attack") combat.retreat();
    });
    combat.advance(10.0);
    EXPECT_EQ(rec::get_text(combat.result(), "outcome"), "retreat");
    EXPECT_EQ(events_of("resident_attack").size(), 1u);  // lin never struck
    EXPECT_TRUE(events_of("enemy_attack").empty());
    // The interrupted step must not announce the end a second time after the retreat has done so.
    EXPECT_EQ(announcements.count("finished"), 1);
}

TEST_F(CombatTest, NewFightStartedFromTheFinishListenerIsLeftAlone) {
    ASSERT_TRUE(start({"chen"}, {enemy_def("raider", 1, 1, 1)}));
    bool restarted = false;
    QObject::connect(&combat, &CombatManager::combat_finished, &combat, [&](const Record&) {
        // The flag allows a single restart, so the end of the second fight could not set off a
        // third.
        if (!restarted) restarted = start({"lin"}, {sandbag()});
    });
    // Ten seconds would fill lin's bar at 34 a second, so any part of the old step spilling into
    // the new fight would show up as a strike.
    combat.advance(10.0);
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(combat.is_active());
    EXPECT_EQ(combat.residents().count("lin"), 1u);
    EXPECT_DOUBLE_EQ(fighter("lin").action, 0.0);  // the old step did not run on into it
}

// ---- snapshot ----------------------------------------------------------------------------

TEST_F(CombatTest, SnapshotListsCombatantsInIdOrder) {
    add("kitchen_knife", 1);
    // Both lists are given against id order, so the order in the snapshot has to come from the
    // manager.
    ASSERT_TRUE(start({"lin", "chen"}, {enemy_def("zz_raider", 40, 1, 1), sandbag()}));
    const Record snap = combat.snapshot();
    EXPECT_EQ(rec::get_text(snap, "state"), "running");
    const Record residents = rec::get_list(snap, "residents");
    ASSERT_EQ(residents.size(), 2u);
    EXPECT_EQ(rec::get_text(residents[0], "resident_id"), "chen");
    EXPECT_EQ(rec::get_text(residents[0], "weapon_id"), "kitchen_knife");
    EXPECT_TRUE(rec::get_flag(residents[0], "can_act"));
    EXPECT_DOUBLE_EQ(rec::get_real(residents[1], "health"), 100.0);
    const Record enemies = rec::get_list(snap, "enemies");
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(rec::get_text(enemies[1], "enemy_id"), "zz_raider");
    EXPECT_DOUBLE_EQ(rec::get_real(enemies[1], "max_health"), 40.0);
    EXPECT_TRUE(rec::get_flag(enemies[1], "targetable"));
    // An enemy without a mechanic shows an idle, empty mechanic.
    EXPECT_EQ(rec::get_text(enemies[1], "mechanic_id"), "");
    EXPECT_EQ(rec::get_text(enemies[1], "mechanic_state"), "idle");
    // The fallback is true, so the check also fails if the key is absent from the record.
    EXPECT_FALSE(rec::get_flag(enemies[1], "response_available", true));
}

TEST_F(CombatTest, DefenderRevivedBeforeTheNextAttackKeepsTheRole) {
    add("first_aid_kit", 1);
    ASSERT_TRUE(start({"chen", "lin"}, {enemy_def("raider", 1000, 5, 100)}));
    ASSERT_TRUE(combat.set_defender("lin"));
    // Lin goes down and is revived with no enemy attack in between. Only such an attack clears the
    // role, so it is still lin's.
    vitals["lin"]->change_health(-100, "combat", 3);
    ASSERT_TRUE(combat.set_paused(true));
    ASSERT_TRUE(combat.use_medical("first_aid_kit", "lin"));
    ASSERT_TRUE(combat.set_paused(false));
    combat.advance(1.0);
    ASSERT_EQ(events_of("enemy_attack").size(), 1u);
    EXPECT_EQ(rec::get_text(events_of("enemy_attack")[0], "target_id"), "lin");
    EXPECT_EQ(combat.defender_id(), "lin");
}

TEST_F(CombatTest, MechanicAnswersNeedAMechanicThatIsUnderWay) {
    // The dog has a mechanic but has only just begun to fight, while the sandbag has none at all,
    // so each request fails for its own reason.
    ASSERT_TRUE(start({"chen"}, {sandbag(), enemy_def("wasteland_dog", 1000, 1, 1)}));
    const int before = state_changes;
    EXPECT_FALSE(combat.respond_to_mechanic(SANDBAG, "brace"));  // attacks plainly
    EXPECT_FALSE(combat.respond_to_mechanic("nobody", "brace"));
    EXPECT_FALSE(combat.respond_to_mechanic("wasteland_dog", "brace"));  // still idle
    // A refused answer must leave no trace, neither a state change nor an event.
    EXPECT_EQ(state_changes, before);
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(combat.retreat());
    // Once the retreat has ended the fight, the dog can no longer be answered.
    EXPECT_FALSE(combat.respond_to_mechanic("wasteland_dog", "brace"));
}
