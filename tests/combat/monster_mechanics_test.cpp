/*
 * Runs each monster mechanic inside a real fight, without the screen, and checks damage, bars,
 * states and the order of events. Events collected by the fixture tell what happened, mech() shows
 * the engine's internal state and entry() the snapshot made for display. Timings follow from bars
 * that fill to 100 at a fixed rate per second, in steps of 1/60 s. Within a step the residents act
 * before the enemies charge, and several exact values depend on that order. Tests that loop over
 * cases share one engine and reset fight, events, stock and health themselves.
 */
#include "combat_fixture.h"

#include "combat/monster_mechanic_catalog.h"

namespace {

// Returns an empty record when the enemy is not in the snapshot, so later reads yield their
// defaults. Tests that expect a flag to be false therefore pass true as its default, and a missing
// entry then fails.
Record enemy_entry(const Record& snapshot, const QString& enemy_id) {
    for (const Record& e : rec::get_list(snapshot, "enemies")) {
        if (rec::get_text(e, "enemy_id") == enemy_id) return e;
    }
    return Record::object();
}

}  // namespace

class MechanicTest : public CombatTest {
protected:
    // A reference to the engine's own state and not a copy: it changes as the fight advances.
    // Values needed for a later comparison have to be copied out first, as the tests do with bars
    // and health.
    const MonsterMechanicState& mech(const QString& id) const { return enemy(id).mechanic; }
    // Takes a new snapshot on each call, so it shows derived values such as text, progress and the
    // flags for targeting and responding as they are now.
    Record entry(const QString& id) const { return enemy_entry(combat.snapshot(), id); }
    // The actions of one enemy: its attacks and its telegraphs, in order.
    QStringList actions_of(const QString& enemy_id) const {
        // A mechanic appears in this list when it is announced, not when it lands. A burst that is
        // still swelling is therefore already counted, while its damage is yet to come.
        QStringList out;
        for (const Record& e : events) {
            if (rec::get_text(e, "enemy_id") != enemy_id) continue;
            const QString type = rec::get_text(e, "type");
            if (type == "enemy_attack") out << "attack";
            if (type == "mechanic_telegraph") out << "telegraph";
        }
        return out;
    }
    // Counts since the events were last cleared. Loops over cases must clear them, or the hits of
    // the previous case would count as well.
    size_t count(const QString& type) const { return events_of(type).size(); }
};

// ---- spore crawler -----------------------------------------------------------------------

TEST_F(MechanicTest, CrawlerBurstsOnEverySecondFullBar) {
    // At speed 100 the crawler fills a bar each second. The sandbag is there to take chen's blows,
    // since a hit on the swelling crawler would cancel the burst and break the pattern.
    ASSERT_TRUE(start({"chen"}, {sandbag(), enemy_def("spore_crawler", 1000, 1, 100)}));
    ASSERT_TRUE(run_until([&] { return actions_of("spore_crawler").size() == 6; }));
    EXPECT_EQ(actions_of("spore_crawler"),
              QStringList({"attack", "telegraph", "attack", "telegraph", "attack", "telegraph"}));
    // The first two bursts have landed: 5 health each, no dodge, and three plain hits of 1.
    EXPECT_EQ(count("mechanic_effect"), 2u);
    // 100 - 3 - 10 = 87. The sixth action has only just been announced, so the third burst is not
    // part of the sum.
    EXPECT_NEAR(vitals["chen"]->health, 100.0 - 3 * 1 - 2 * 5, 1e-9);
}

TEST_F(MechanicTest, CrawlerBurstSkipsTheDodgeAndSlowsThePartyDown) {
    ASSERT_TRUE(start({"chen", "lin"}, {sandbag(), enemy_def("spore_crawler", 1000, 1, 100)},
                      {{"lin", "danger_sense"}}));
    // Plain attacks pick the healthiest fighter. With lin at 90 and chen at 100 they miss lin,
    // whose only loss is then the burst: 90 - 5 = 85, with the dodge still unspent.
    vitals["lin"]->health = 90;  // the crawler's plain attacks go to chen
    double bar = 0.0;            // lin's bar before the step in which the burst lands
    // The predicate also records. It keeps lin's bar from each step in which no burst has landed
    // yet, so after the loop the variable holds the value just before the decisive step.
    ASSERT_TRUE(run_until([&] {
        if (count("mechanic_effect") == 1) return true;
        bar = fighter("lin").action;
        return false;
    }));
    // lin charges 34 a second and does so before the burst lands in that step. One step's gain is
    // added first, and then the burst takes 15, never going below 0.
    bar += 34.0 / 60.0;
    EXPECT_DOUBLE_EQ(vitals["lin"]->health, 85.0);
    EXPECT_TRUE(fighter("lin").ability_available);  // still waiting for a real attack
    EXPECT_NEAR(fighter("lin").action, std::max(0.0, bar - 15.0), 1e-9);
}

TEST_F(MechanicTest, HitOnSwellingCrawlerCancelsItForEightMore) {
    ASSERT_TRUE(start({"chen"}, {enemy_def("spore_crawler", 1000, 1, 100)}));
    ASSERT_TRUE(run_until([&] { return mech("spore_crawler").state == "telegraph"; }));
    EXPECT_DOUBLE_EQ(mech("spore_crawler").telegraph_duration, 2.2);
    // The crawler swells from 2 s for 2.2 s and chen's first unarmed blow comes at 3.33 s, inside
    // that time. Its 6 damage is followed by 8 more for the cancel: 1000 - 14 = 986.
    ASSERT_TRUE(run_until([&] { return count("resident_attack") == 1; }));
    EXPECT_DOUBLE_EQ(enemy("spore_crawler").health, 1000.0 - 6.0 - 8.0);
    EXPECT_EQ(count("mechanic_countered"), 1u);
    EXPECT_EQ(mech("spore_crawler").state, "idle");
    // Cleared to 0, then charged in the enemy phase of the same step.
    EXPECT_NEAR(enemy("spore_crawler").action, 100.0 / 60.0, 1e-9);
    // Runs past 4.2 s, when the cancelled burst would have landed. A mechanic that only changed
    // its state but kept its timer would show up here.
    run(3.0);
    EXPECT_EQ(count("mechanic_effect"), 0u);
}

TEST_F(MechanicTest, CrawlerDownedByTheCancelBonusLosesTheFight) {
    ASSERT_TRUE(start({"chen"}, {enemy_def("spore_crawler", 13, 1, 100)}));
    run(10.0);
    // The win has to be noticed after the bonus damage as well as after the blow itself. If it
    // were checked only for the blow, the fight would go on against an enemy with no health.
    EXPECT_EQ(count("resident_attack"), 1u);  // 13 - 6 leaves 7, the bonus 8 finishes it
    EXPECT_EQ(rec::get_text(combat.result(), "outcome"), "victory");
}

// ---- nightwing shrieker ------------------------------------------------------------------

TEST_F(MechanicTest, OnlyARealPistolShotBreaksTheShriek) {
    // Neither the weapon's name nor a hit alone is enough: the pistol has to be in hand and a
    // round has to be fired. The second case separates the two by taking the ammunition away after
    // the pistol was equipped.
    struct Case {
        const char* name;
        QString weapon;
        bool ammo_left;
        bool cancelled;
    };
    const QList<Case> cases = {{"pistol", "pistol", true, true},
                               {"pistol without ammunition", "pistol", false, false},
                               {"knife", "kitchen_knife", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        combat.retreat();
        events.clear();
        // Restores an empty stock, so each case has exactly one of each item, whatever the
        // previous one used up.
        inventory.restore_state(Record{{"quantities", Record::object()}}, false);
        vitals["chen"]->health = 100;
        add("pistol", 1);
        add("pistol_ammo", 1);
        add("kitchen_knife", 1);
        ASSERT_TRUE(start({"chen"}, {enemy_def("nightwing_shrieker", 1000, 1, 100)}));
        ASSERT_TRUE(combat.set_weapon("chen", c.weapon));
        if (!c.ammo_left) {
            ASSERT_TRUE(inventory.remove_item("pistol_ammo", 1));
        }
        // The third full bar at 3 s starts the shriek; chen's first shot lands inside it.
        ASSERT_TRUE(run_until([&] { return mech("nightwing_shrieker").state == "telegraph"; }));
        EXPECT_DOUBLE_EQ(mech("nightwing_shrieker").telegraph_duration, 2.0);
        ASSERT_TRUE(run_until([&] { return count("resident_attack") == 1; }));
        EXPECT_EQ(count("mechanic_countered"), c.cancelled ? 1u : 0u);
        // Same pattern as in the crawler test: remember the bar on each step before the shriek
        // ends, then work out what the final step must have done to it.
        double bar = 0.0;  // chen's bar before the last step of the telegraph
        ASSERT_TRUE(run_until([&] {
            if (mech("nightwing_shrieker").state == "idle") return true;
            bar = fighter("chen").action;
            return false;
        }));
        EXPECT_EQ(count("mechanic_effect"), c.cancelled ? 0u : 1u);
        if (!c.cancelled) {
            // The charge of one step depends on the weapon, so it is read from the rule of the
            // weapon chen holds now. The shriek then takes 35 off the bar, with 0 as the floor.
            const double gain =
                30.0 * CombatManager::weapon_rule(fighter("chen").weapon_id).speed_multiplier /
                60.0;
            EXPECT_NEAR(fighter("chen").action, std::max(0.0, bar + gain - 35.0), 1e-9);
        }
        // Bars one and two are plain hits of 1 and the third becomes the shriek, so chen stands at
        // 98 whether it was broken or not.
        EXPECT_DOUBLE_EQ(vitals["chen"]->health, 98.0);  // two plain hits, a shriek costs none
    }
}

// ---- ironjaw brute -----------------------------------------------------------------------

TEST_F(MechanicTest, BatBreaksBoneArmourLayerByLayer) {
    add("baseball_bat", 1);
    ASSERT_TRUE(start({"chen"}, {enemy_def("ironjaw_brute", 1000, 1, 10)}));
    ASSERT_TRUE(run_until([&] { return count("resident_attack") == 1; }));
    EXPECT_EQ(rec::get_text(entry("ironjaw_brute"), "mechanic_text"),
              QStringLiteral("剩余 2 层；每层减伤 15%，棒球棍可破层"));
    ASSERT_TRUE(run_until([&] { return count("resident_attack") == 4; }));
    const auto hits = events_of("resident_attack");
    // The bat does 12 and each layer takes off 15 %: three layers give 12 × 0.55 = 6.6, then 8.4,
    // 10.2 and the full 12. A blow is reduced by the layers it meets and breaks one afterwards.
    const QList<double> expected = {6.6, 8.4, 10.2, 12.0};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rec::get_real(hits[i], "damage"), expected[i], 1e-9);
    const auto breaks = events_of("mechanic_armor_break");
    ASSERT_EQ(breaks.size(), 3u);
    EXPECT_EQ(rec::get_int(breaks[2], "layers"), 0);
    EXPECT_EQ(rec::get_text(entry("ironjaw_brute"), "mechanic_state"), "idle");
}

TEST_F(MechanicTest, OtherWeaponsOnlyMeetTheArmour) {
    add("kitchen_knife", 1);
    ASSERT_TRUE(start({"chen"}, {enemy_def("ironjaw_brute", 1000, 1, 20)}));
    ASSERT_TRUE(run_until([&] { return count("resident_attack") == 2; }));
    // The knife's 10 × 0.55 = 5.5. It is the second hit that is checked, which shows that the
    // first one wore nothing off.
    EXPECT_NEAR(rec::get_real(events_of("resident_attack")[1], "damage"), 5.5, 1e-9);
    EXPECT_EQ(mech("ironjaw_brute").armor_layers, 3);
    EXPECT_EQ(count("mechanic_armor_break"), 0u);
}

TEST_F(MechanicTest, ArmourBreakSetsTheBruteBack) {
    add("baseball_bat", 1);
    ASSERT_TRUE(start({"chen"}, {enemy_def("ironjaw_brute", 1000, 1, 10)}));
    // Filled by the handler below at the moment the blow is reported, which is before the break
    // sets the brute back. Reading the bar after the step would be too late, because it has
    // changed twice by then.
    double before = 0.0;
    QObject::connect(&combat, &CombatManager::combat_action, &combat, [&](const Record& e) {
        if (rec::get_text(e, "type") == "resident_attack") before = enemy("ironjaw_brute").action;
    });
    // The break costs the brute 10 points of its bar, and at speed 10 it regains 10 / 60 in the
    // same step. The bar is then near 39, so the floor at 0 plays no part.
    ASSERT_TRUE(run_until([&] { return count("mechanic_armor_break") == 1; }));
    // Set back when struck, then charged on in the same step.
    EXPECT_NEAR(enemy("ironjaw_brute").action, before - 10.0 + 10.0 / 60.0, 1e-9);
}

// ---- warped warden -----------------------------------------------------------------------

TEST_F(MechanicTest, WardenStanceHalvesHitsAndHitsBack) {
    // lin strikes at 2.94 s, chen and suri at 3.33 s, yun at 3.85 s, lin again at 5.88 s,
    // chen and suri at 6.67 s.
    ASSERT_TRUE(start({"chen", "lin", "suri", "yun"}, {enemy_def("warped_warden", 1000, 1, 1)}));
    ASSERT_TRUE(run_until([&] { return count("resident_attack") == 7; }, 7.0));
    const auto hits = events_of("resident_attack");
    const QStringList who = {"lin", "chen", "suri", "yun", "lin", "chen", "suri"};
    // Outside a stance each second hit raises one. lin and chen hit for 6 and open it, suri and
    // yun strike into it for 3. It lasts from 3.33 s to 5.33 s, so lin and chen hit in full again
    // and suri meets the next one.
    const QList<double> damage = {6, 6, 3, 3, 6, 6, 3};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rec::get_text(hits[i], "resident_id"), who[i]) << i;
        EXPECT_DOUBLE_EQ(rec::get_real(hits[i], "damage"), damage[i]) << i;
    }
    EXPECT_EQ(count("mechanic_stance"), 2u);
    // Each blow into a stance is answered on the one who struck: suri twice for 100 - 12 = 88 and
    // yun once for 94. chen only opens stances and loses nothing.
    const auto counters = events_of("mechanic_counterattack");
    ASSERT_EQ(counters.size(), 3u);
    EXPECT_EQ(rec::get_text(counters[0], "resident_id"), "suri");
    EXPECT_DOUBLE_EQ(rec::get_real(counters[0], "damage"), 6.0);
    EXPECT_DOUBLE_EQ(vitals["suri"]->health, 88.0);
    EXPECT_DOUBLE_EQ(vitals["yun"]->health, 94.0);
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 100.0);
    EXPECT_EQ(mech("warped_warden").hit_count, 4);  // hits in the stance do not count
}

TEST_F(MechanicTest, WaitingOutTheStanceHoldsThePartyThenOpensIt) {
    ASSERT_TRUE(start({"chen", "lin"}, {enemy_def("warped_warden", 1000, 1, 10)}));
    ASSERT_TRUE(run_until([&] { return mech("warped_warden").state == "stance"; }));
    EXPECT_DOUBLE_EQ(mech("warped_warden").telegraph_duration, 2.0);
    // Each mechanic accepts only its own response id, and accepts it once. The refused "brace"
    // must not use up the answer that follows.
    EXPECT_FALSE(combat.respond_to_mechanic("warped_warden", "brace"));
    ASSERT_TRUE(combat.respond_to_mechanic("warped_warden", "wait_opening"));
    EXPECT_EQ(rec::get_text(events.back(), "type"), "mechanic_response");
    EXPECT_FALSE(rec::get_flag(entry("warped_warden"), "response_available", true));
    EXPECT_FALSE(combat.respond_to_mechanic("warped_warden", "wait_opening"));

    // Bars are noted after the response, since the comparisons that follow are about the waiting
    // itself: the party's bars stand still while the warden's goes on.
    const double chen = fighter("chen").action;
    const double lin = fighter("lin").action;
    const double warden = enemy("warped_warden").action;
    combat.advance(1.0);
    EXPECT_DOUBLE_EQ(fighter("chen").action, chen);    // nobody charges while waiting
    EXPECT_GT(enemy("warped_warden").action, warden);  // the warden does
    ASSERT_TRUE(run_until([&] { return mech("warped_warden").state == "idle"; }));
    EXPECT_EQ(count("mechanic_opening"), 1u);
    // Waiting pays each fighter 10 points when the stance ends, capped at 100. As the bars stood
    // still until then, the gain can be checked exactly against the value noted earlier.
    EXPECT_DOUBLE_EQ(fighter("chen").action, std::min(100.0, chen + 10.0));
    EXPECT_DOUBLE_EQ(fighter("lin").action, std::min(100.0, lin + 10.0));
    EXPECT_GT(enemy("warped_warden").action, warden + 1.0);  // its bar kept its value
}

TEST_F(MechanicTest, CounterattackThatDownsTheLastFighterLosesAtOnce) {
    // lin strikes first, chen's hit raises the stance and suri strikes into it in the same step.
    ASSERT_TRUE(start({"chen", "lin", "suri"}, {enemy_def("warped_warden", 1000, 1, 1)}));
    // The counterattack costs 6, exactly what suri has left.
    vitals["suri"]->health = 6;
    // Downs the other two from inside the event, in the middle of the engine's step. suri is then
    // the last one able to fight and still strikes in that step.
    QObject::connect(&combat, &CombatManager::combat_action, &combat, [&](const Record& e) {
        if (rec::get_text(e, "type") != "mechanic_stance") return;
        vitals["lin"]->change_health(-100, "combat", 3);
        vitals["chen"]->change_health(-100, "combat", 3);
    });
    run(10.0);
    EXPECT_EQ(rec::get_text(combat.result(), "outcome"), "defeat");
    EXPECT_TRUE(vitals["suri"]->is_dying);
    // Nothing may follow the counterattack. An engine that waited for the next step to look for a
    // defeat could still let somebody act.
    EXPECT_EQ(rec::get_text(events.back(), "type"), "mechanic_counterattack");
}

// ---- echo stalker ------------------------------------------------------------------------

TEST_F(MechanicTest, EchoCountsHitsInARowWithOneWeapon) {
    // Weapons are the ones used for successive hits. An empty text means the case does not check
    // the text. Bare hands leave nothing to copy and reset the count: knife, unarmed, knife ends
    // at 1 and not at 2.
    struct Case {
        const char* name;
        QStringList weapons;
        bool ready;
        int count;
        QString text;
    };
    const QList<Case> cases = {
        {"knife knife",
         {"kitchen_knife", "kitchen_knife"},
         true,
         2,
         QStringLiteral("模仿完成；下一击伤害 +40%，对应攻击者行动归零")},
        {"knife bat bat", {"kitchen_knife", "baseball_bat", "baseball_bat"}, true, 2, {}},
        {"knife unarmed knife",
         {"kitchen_knife", "unarmed", "kitchen_knife"},
         false,
         1,
         QStringLiteral("正在模仿厨刀 · 连续 1 / 2")},
        {"knife unarmed",
         {"kitchen_knife", "unarmed"},
         false,
         0,
         QStringLiteral("等待记录下一次命中的武器")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        combat.retreat();
        events.clear();
        inventory.restore_state(Record{{"quantities", Record::object()}}, false);
        add("kitchen_knife", 1);
        add("baseball_bat", 1);
        ASSERT_TRUE(start({"chen"}, {enemy_def("echo_stalker", 1000, 1, 1)}));
        // The weapon is set before each blow and the loop then waits for exactly one more hit, so
        // hit number i is struck with weapon i. At speed 1 the echo does not attack in between.
        for (int i = 0; i < c.weapons.size(); ++i) {
            ASSERT_TRUE(combat.set_weapon("chen", c.weapons[i]));
            ASSERT_TRUE(run_until([&] { return count("resident_attack") == size_t(i + 1); }));
        }
        EXPECT_EQ(mech("echo_stalker").empowered, c.ready);
        EXPECT_EQ(mech("echo_stalker").repeat_count, c.count);
        EXPECT_EQ(count("mechanic_mimic_ready"), c.ready ? 1u : 0u);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(rec::get_text(entry("echo_stalker"), "mechanic_text"), c.text);
        }
        // The mimic never leaves idle, so it never slows the fight down.
        EXPECT_EQ(rec::get_text(entry("echo_stalker"), "mechanic_state"), "idle");
    }
}

TEST_F(MechanicTest, EmpoweredEchoZeroesTheMimickedBarEvenWhenDodged) {
    // Both passes set up the same blow on lin. In the second one danger sense dodges it, to show
    // that the loss of the bar does not depend on the blow hitting.
    for (bool dodge : {false, true}) {
        SCOPED_TRACE(dodge ? "dodged" : "hit");
        combat.retreat();
        events.clear();
        inventory.restore_state(Record{{"quantities", Record::object()}}, false);
        for (ResidentVitals* v : vitals) v->health = 100;
        add("kitchen_knife", 2);
        QHash<QString, QString> abilities;
        if (dodge) abilities.insert("lin", "danger_sense");
        // lin's knife hit and chen's make the mimic at 3.1 s; the echo strikes lin, the healthiest,
        // at 10 s.
        ASSERT_TRUE(start({"chen", "lin"}, {enemy_def("echo_stalker", 1000, 10, 10)}, abilities));
        // Lowered after the start so that the echo picks lin while the mimicked fighter is chen.
        // With one person in both roles the test could not tell whose bar is cleared.
        vitals["chen"]->health = 90;
        ASSERT_TRUE(run_until([&] { return count("mechanic_mimic_ready") == 1; }));
        EXPECT_EQ(rec::get_text(events_of("mechanic_mimic_ready")[0], "resident_id"), "chen");
        ASSERT_TRUE(run_until([&] { return !mech("echo_stalker").empowered; }));
        // Exactly 0, because the enemy acts after the residents have charged in that step. It is
        // chen, whose hit completed the copy, who loses the bar, and not lin, who was struck.
        EXPECT_DOUBLE_EQ(fighter("chen").action, 0.0);
        if (dodge) {
            EXPECT_EQ(count("ability_dodge"), 1u);
            EXPECT_DOUBLE_EQ(vitals["lin"]->health, 100.0);
        } else {
            const Record hit = events_of("enemy_attack").back();
            EXPECT_EQ(rec::get_text(hit, "mechanic_id"), "weapon_mimic");
            // 10 × 1.4 = 14, which leaves lin at 86.
            EXPECT_DOUBLE_EQ(rec::get_real(hit, "damage"), 14.0);
            EXPECT_DOUBLE_EQ(vitals["lin"]->health, 86.0);
        }
        // A spent echo forgets both the weapon and the fighter, so the next copy starts from
        // nothing. This holds after a dodge too.
        EXPECT_TRUE(mech("echo_stalker").last_weapon_id.isEmpty());
        EXPECT_TRUE(mech("echo_stalker").mimicked_resident_id.isEmpty());
    }
}

// ---- shadow stalker ----------------------------------------------------------------------

TEST_F(MechanicTest, ShadowHidesAfterEachAttackAndComesBackStronger) {
    ASSERT_TRUE(start({"chen"}, {enemy_def("shadow_stalker", 1000, 10, 50)}));
    ASSERT_TRUE(run_until([&] { return mech("shadow_stalker").state == "hidden"; }));
    // An empty mechanic id marks an ordinary attack. The first one is ordinary, because the bonus
    // is earned by coming out of hiding.
    EXPECT_EQ(rec::get_text(events_of("enemy_attack")[0], "mechanic_id"), "");
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 90.0);
    EXPECT_EQ(count("mechanic_hidden"), 1u);
    EXPECT_FALSE(rec::get_flag(entry("shadow_stalker"), "targetable", true));
    EXPECT_TRUE(rec::get_flag(entry("shadow_stalker"), "response_available"));
    // Hiding blocks targeting in the engine itself and not just in the snapshot's flag.
    EXPECT_FALSE(combat.set_target("chen", "shadow_stalker"));

    // The stalker is the only enemy, so while it hides chen has no target at all, and a full
    // second adds nothing to the bar.
    const double bar = fighter("chen").action;
    combat.advance(1.0);
    EXPECT_DOUBLE_EQ(fighter("chen").action, bar);  // nothing to hit: nobody charges
    ASSERT_TRUE(run_until([&] { return mech("shadow_stalker").state == "idle"; }));
    EXPECT_TRUE(mech("shadow_stalker").empowered);
    EXPECT_EQ(count("mechanic_effect"), 1u);

    ASSERT_TRUE(run_until([&] { return count("enemy_attack") == 2; }));
    const Record strong = events_of("enemy_attack")[1];
    EXPECT_EQ(rec::get_text(strong, "mechanic_id"), "vanish");
    // 10 × 1.5 = 15. The bonus is used up by this attack, and the attack also starts the next
    // hiding.
    EXPECT_DOUBLE_EQ(rec::get_real(strong, "damage"), 15.0);
    EXPECT_FALSE(mech("shadow_stalker").empowered);
    EXPECT_EQ(mech("shadow_stalker").state, "hidden");
}

TEST_F(MechanicTest, KeepingGuardEndsTheHideAtACost) {
    // Ending the hide early costs each bar 5 if someone with danger sense can still act, otherwise
    // 10. The case with suri dying has to come last, because the reset below does not revive
    // anyone.
    struct Case {
        const char* name;
        bool sensor_dying;
        double cost;
    };
    for (const Case& c : {Case{"able sensor", false, 5.0}, Case{"dying sensor", true, 10.0}}) {
        SCOPED_TRACE(c.name);
        combat.retreat();
        events.clear();
        for (ResidentVitals* v : vitals) {
            // Health is restored only for those still standing. Writing 100 to a dying resident
            // would leave the dying flag set beside a full health value.
            if (!v->is_dying) v->health = 100;
        }
        ASSERT_TRUE(start({"chen", "lin", "suri"}, {enemy_def("shadow_stalker", 1000, 10, 50)},
                          {{"suri", "danger_sense"}}));
        if (c.sensor_dying) vitals["suri"]->change_health(-100, "combat", 3);
        ASSERT_TRUE(run_until([&] { return mech("shadow_stalker").state == "hidden"; }));
        const double chen = fighter("chen").action;
        ASSERT_TRUE(combat.respond_to_mechanic("shadow_stalker", "keep_guard"));
        EXPECT_DOUBLE_EQ(fighter("chen").action, std::max(0.0, chen - c.cost));
        EXPECT_EQ(mech("shadow_stalker").state, "idle");
        // The other half of the bargain: a stalker driven out this way gets no bonus, so the next
        // attack is an ordinary one without a mechanic id.
        EXPECT_FALSE(mech("shadow_stalker").empowered);
        EXPECT_TRUE(rec::get_flag(entry("shadow_stalker"), "targetable"));
        EXPECT_FALSE(combat.respond_to_mechanic("shadow_stalker", "keep_guard"));
        ASSERT_TRUE(run_until([&] { return count("enemy_attack") == 2; }));
        EXPECT_EQ(rec::get_text(events_of("enemy_attack")[1], "mechanic_id"), "");
    }
}

// ---- wasteland dog -----------------------------------------------------------------------

TEST_F(MechanicTest, DogCrouchesAtSeventyThenPouncesOnTheWeakest) {
    ASSERT_TRUE(start({"chen", "lin"}, {enemy_def("wasteland_dog", 1000, 7, 28)}));
    vitals["lin"]->health = 50;
    double t = 0.0;
    // Steps of 0.01 s instead of 1/60 s narrow down the moment of the crouch: 70 / 28 = 2.5 s. The
    // tolerance allows one step more, and the limit of 5 s ends a loop that would never see the
    // crouch.
    while (mech("wasteland_dog").state == "idle" && t < 5.0) {
        combat.advance(0.01);
        t += 0.01;
    }
    EXPECT_NEAR(t, 2.5, 0.011);
    // Exactly 70 although a step could carry the bar past it: the bar is set to the mark when the
    // dog crouches.
    EXPECT_DOUBLE_EQ(enemy("wasteland_dog").action, 70.0);
    EXPECT_NEAR(mech("wasteland_dog").telegraph_duration, 30.0 / 28.0, 1e-9);
    EXPECT_EQ(mech("wasteland_dog").attack_count, 1);
    EXPECT_EQ(count("mechanic_telegraph"), 1u);

    combat.advance(0.5);
    const Record dog = entry("wasteland_dog");
    // For display the bar goes on from 70 to 100 over the telegraph. After 0.5 of 1.07 s it reads
    // 70 + 14 = 84, while the mechanic's own progress is 46.7 %.
    EXPECT_NEAR(rec::get_real(dog, "action"), 70.0 + 30.0 * 0.5 / (30.0 / 28.0), 1e-9);
    EXPECT_NEAR(rec::get_real(dog, "mechanic_progress"), 0.5 / (30.0 / 28.0) * 100.0, 1e-9);
    EXPECT_EQ(rec::get_text(dog, "mechanic_text"), QStringLiteral("压低身体，正准备扑向伤员"));
    EXPECT_EQ(rec::get_text(dog, "response_label"), QStringLiteral("结阵挡住"));
    EXPECT_TRUE(rec::get_flag(dog, "response_available"));

    ASSERT_TRUE(run_until([&] { return count("enemy_attack") == 1; }));
    const Record pounce = events_of("enemy_attack")[0];
    EXPECT_EQ(rec::get_text(pounce, "target_id"), "lin");
    EXPECT_EQ(rec::get_text(pounce, "mechanic_id"), "dog_pounce");
    EXPECT_FALSE(rec::get_flag(pounce, "countered", true));
    // 7 × 1.6 = 11.2, aimed at lin, the weakest at 50. Plain attacks go to the healthiest, so the
    // target alone already tells the two apart.
    EXPECT_NEAR(rec::get_real(pounce, "damage"), 11.2, 1e-9);
    EXPECT_DOUBLE_EQ(enemy("wasteland_dog").action, 0.0);
    EXPECT_EQ(mech("wasteland_dog").state, "idle");
}

TEST_F(MechanicTest, BracedPounceHitsTheStrongestForLess) {
    ASSERT_TRUE(start({"chen", "lin"}, {enemy_def("wasteland_dog", 1000, 7, 28)}));
    vitals["lin"]->health = 50;
    // lin is both the weakest and the defender, so a hit on chen can only come from the brace.
    ASSERT_TRUE(combat.set_defender("lin"));  // a pounce ignores the defender
    EXPECT_FALSE(combat.respond_to_mechanic("wasteland_dog", "brace"));  // nothing to answer yet
    ASSERT_TRUE(run_until([&] { return mech("wasteland_dog").state == "telegraph"; }));
    const double chen = fighter("chen").action;
    ASSERT_TRUE(combat.respond_to_mechanic("wasteland_dog", "brace"));
    // Bracing is paid for at once, with 15 points of the bar, before it is known whom the pounce
    // would have hit.
    EXPECT_DOUBLE_EQ(fighter("chen").action, std::max(0.0, chen - 15.0));
    EXPECT_TRUE(mech("wasteland_dog").countered);
    EXPECT_FALSE(combat.respond_to_mechanic("wasteland_dog", "brace"));
    ASSERT_TRUE(run_until([&] { return count("enemy_attack") == 1; }));
    const Record pounce = events_of("enemy_attack")[0];
    EXPECT_EQ(rec::get_text(pounce, "target_id"), "chen");
    EXPECT_TRUE(rec::get_flag(pounce, "countered"));
    // 7 × 0.6 = 4.2 instead of 11.2. The countered flag is cleared afterwards, so the next pounce
    // needs a new answer.
    EXPECT_NEAR(rec::get_real(pounce, "damage"), 4.2, 1e-9);
    EXPECT_FALSE(mech("wasteland_dog").countered);
}

TEST_F(MechanicTest, DangerSenseDodgesTheFirstPounceOnly) {
    ASSERT_TRUE(
        start({"chen"}, {enemy_def("wasteland_dog", 1000, 10, 100)}, {{"chen", "danger_sense"}}));
    ASSERT_TRUE(run_until([&] { return count("ability_dodge") == 1; }));
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 100.0);
    // A dodged pounce is reported as ability_dodge and not as an attack, so counting enemy_attack
    // counts only blows that landed.
    EXPECT_EQ(count("enemy_attack"), 0u);
    EXPECT_DOUBLE_EQ(enemy("wasteland_dog").action, 0.0);  // the pounce was spent all the same
    EXPECT_EQ(mech("wasteland_dog").state, "idle");
    ASSERT_TRUE(run_until([&] { return count("enemy_attack") == 1; }));
    // The second pounce does 10 × 1.6 = 16, since danger sense works once per fight.
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 84.0);
    EXPECT_EQ(count("ability_dodge"), 1u);
}

// ---- hollow mother -----------------------------------------------------------------------

TEST_F(MechanicTest, DrainTakesSixPercentCappedAtSixAndHealsTheMother) {
    add("pistol", 1);
    add("pistol_ammo", 10);
    vitals["lin"]->health = 80;
    ASSERT_TRUE(start({"chen", "lin"}, {enemy_def("hollow_mother", 100, 1, 1)}));
    ASSERT_TRUE(combat.set_weapon("chen", "pistol"));
    ASSERT_TRUE(run_until([&] { return mech("hollow_mother").state == "telegraph"; }));
    // These are read at the start of the drain. The mother's bar must be unchanged when it lands,
    // so she does not charge during the telegraph.
    const double bar = enemy("hollow_mother").action;
    const double health = enemy("hollow_mother").health;
    const double chen = vitals["chen"]->health;
    const double lin = vitals["lin"]->health;
    ASSERT_TRUE(run_until([&] { return count("mechanic_effect") == 1; }));
    // Each fighter loses 6 % of current health, at most 6: chen loses 6 of 100 and lin 4.8 of 80.
    // The share is taken from what they have and not from their maximum.
    EXPECT_NEAR(vitals["chen"]->health, chen - std::min(chen * 0.06, 6.0), 1e-9);
    EXPECT_NEAR(vitals["lin"]->health, lin - 4.8, 1e-9);
    EXPECT_DOUBLE_EQ(lin, 80.0);
    EXPECT_DOUBLE_EQ(chen, 100.0);
    EXPECT_DOUBLE_EQ(enemy("hollow_mother").action, bar);
    // Fighters kept hitting through the telegraph; the drain then healed 18.
    double dealt = 0.0;
    // Adds up the damage of each reported hit instead of assuming a number, because more blows
    // land between the start of the drain and its effect.
    for (const Record& hit : events_of("resident_attack")) dealt += rec::get_real(hit, "damage");
    EXPECT_NEAR(enemy("hollow_mother").health, 100.0 - dealt + 18.0, 1e-9);
    EXPECT_LT(health, 65.0);
}

TEST_F(MechanicTest, AntibioticsPastAThresholdMeanItNeverFires) {
    add("pistol", 2);
    add("pistol_ammo", 20);
    add("baseball_bat", 1);
    add("antibiotics", 1);
    // lin 82 at 3.10 s, chen 64 at 3.51 s (the 65 % drain starts), suri's bat 52 at 3.92 s.
    ASSERT_TRUE(start({"chen", "lin", "suri"}, {enemy_def("hollow_mother", 100, 1, 1)}));
    ASSERT_TRUE(combat.set_weapon("chen", "pistol"));
    ASSERT_TRUE(combat.set_weapon("lin", "pistol"));
    ASSERT_TRUE(combat.set_weapon("suri", "baseball_bat"));
    ASSERT_TRUE(run_until([&] { return count("resident_attack") == 3; }));
    ASSERT_EQ(mech("hollow_mother").state, "telegraph");
    ASSERT_DOUBLE_EQ(enemy("hollow_mother").health, 52.0);

    // Medicine is used while paused, as it happens in the game, where opening the medical sheet
    // pauses the fight. The counter has to work without the engine advancing.
    ASSERT_TRUE(combat.set_paused(true));
    ASSERT_TRUE(combat.use_medical("antibiotics", "chen"));
    // 52 - 18 = 34, which is below the second threshold of 35 % before a drain for it ever
    // started.
    EXPECT_DOUBLE_EQ(enemy("hollow_mother").health, 34.0);
    EXPECT_EQ(count("mechanic_countered"), 1u);
    EXPECT_EQ(mech("hollow_mother").state, "idle");
    ASSERT_TRUE(combat.set_paused(false));

    // Fights on to the end so that a trigger left waiting would have time to fire. One telegraph
    // in total, the cancelled one, and no effect prove that none did.
    run(60.0);
    EXPECT_EQ(rec::get_text(combat.result(), "outcome"), "victory");
    EXPECT_EQ(count("mechanic_telegraph"), 1u);
    EXPECT_EQ(count("mechanic_effect"), 0u);
}

TEST_F(MechanicTest, AntibioticsFromFortyToThirtyPercentSkipTheSecondDrain) {
    add("pistol", 2);
    add("pistol_ammo", 20);
    add("baseball_bat", 1);
    add("antibiotics", 1);
    // 180 health, so the counter's 18 is 10 %. First round (lin and chen shoot, yun bare-handed,
    // suri's bat) leaves 126; lin's next shot takes her to 108 (60 %) and starts the first drain,
    // and chen, yun and suri bring her to 72 (40 %) before it lands.
    ASSERT_TRUE(start({"chen", "lin", "suri", "yun"}, {enemy_def("hollow_mother", 180, 1, 1)}));
    ASSERT_TRUE(combat.set_weapon("chen", "pistol"));
    ASSERT_TRUE(combat.set_weapon("lin", "pistol"));
    ASSERT_TRUE(combat.set_weapon("suri", "baseball_bat"));
    ASSERT_EQ(fighter("yun").weapon_id, "unarmed");
    // Eight hits are two full rounds. The first costs 18 + 18 + 6 + 12 = 54 and the second the
    // same, so 180 goes to 126 and then to 72.
    ASSERT_TRUE(run_until([&] { return count("resident_attack") == 8; }));
    ASSERT_EQ(mech("hollow_mother").state, "telegraph");
    ASSERT_EQ(count("mechanic_telegraph"), 1u);
    ASSERT_DOUBLE_EQ(enemy("hollow_mother").health, 72.0);

    ASSERT_TRUE(combat.set_paused(true));
    ASSERT_TRUE(combat.use_medical("antibiotics", "lin"));
    EXPECT_DOUBLE_EQ(enemy("hollow_mother").health, 54.0);  // 30 %, past 35 % without a hit
    EXPECT_EQ(mech("hollow_mother").state, "idle");
    // One threshold has been counted, the 65 % one. The counter's damage took her past 35 %
    // without counting it or queueing a drain.
    EXPECT_EQ(mech("hollow_mother").threshold_index, 1);
    EXPECT_EQ(mech("hollow_mother").pending_triggers, 0);
    ASSERT_TRUE(combat.set_paused(false));

    run(60.0);
    EXPECT_EQ(rec::get_text(combat.result(), "outcome"), "victory");
    EXPECT_EQ(count("mechanic_telegraph"), 1u);
    EXPECT_EQ(count("mechanic_effect"), 0u);
    // Still 1 after the victory. Later hits all start below 35 %, so none of them crosses the
    // mark.
    EXPECT_EQ(mech("hollow_mother").threshold_index, 1);
}

TEST_F(MechanicTest, AntibioticsThatKillTheMotherWinInsideTheRequest) {
    add("pistol", 1);
    add("pistol_ammo", 5);
    add("antibiotics", 1);
    ASSERT_TRUE(
        start({"chen"}, {enemy_def("hollow_mother", 30, 1, 1, "perception_core", 1, true)}));
    ASSERT_TRUE(combat.set_weapon("chen", "pistol"));
    // One shot is enough: 30 - 18 = 12 is 40 %, below 65 %. The counter's 18 is then more than
    // what remains.
    ASSERT_TRUE(run_until([&] { return mech("hollow_mother").state == "telegraph"; }));
    ASSERT_TRUE(combat.set_paused(true));
    announcements.clear();
    ASSERT_TRUE(combat.use_medical("antibiotics", "chen"));
    EXPECT_EQ(combat.state(), "finished");
    EXPECT_EQ(rec::get_text(combat.result(), "outcome"), "victory");
    // The order matters to listeners: the change of state is announced first and the end last,
    // each once, and both before use_medical() returns. The result with its loot can already be
    // read at that point.
    EXPECT_EQ(announcements, QStringList({"state", "finished"}));
    EXPECT_EQ(rec::get_int(rec::get_record(combat.result(), "return_loot"), "perception_core"), 1);
}

TEST_F(MechanicTest, AntibioticsWithoutADrainChangeNothingElse) {
    add("antibiotics", 1);
    ASSERT_TRUE(start({"chen"}, {enemy_def("hollow_mother", 100, 1, 1)}));
    ASSERT_TRUE(combat.set_paused(true));
    // Without a drain to reverse, the item is still accepted as ordinary medicine, but the mother
    // takes no damage and no counter is reported.
    ASSERT_TRUE(combat.use_medical("antibiotics", "chen"));
    EXPECT_DOUBLE_EQ(enemy("hollow_mother").health, 100.0);
    EXPECT_EQ(count("mechanic_countered"), 0u);
}

// ---- eldritch colossus -------------------------------------------------------------------

TEST_F(MechanicTest, OneHitPastTwoThresholdsQueuesTheSecondStomp) {
    add("kitchen_knife", 1);
    add("pistol", 1);
    add("pistol_ammo", 20);
    // chen's knife takes it to 80 %, lin's shot in the same step to 44 %.
    ASSERT_TRUE(start({"chen", "lin"}, {enemy_def("eldritch_colossus", 50, 1, 1)}));
    ASSERT_TRUE(combat.set_weapon("lin", "pistol"));
    ASSERT_TRUE(run_until([&] { return count("resident_attack") == 2; }));
    // 50 - 10 - 18 = 22. The shot alone passes both 75 % and 50 %, so two thresholds are counted
    // while only one stomp is announced and the other waits its turn.
    EXPECT_DOUBLE_EQ(enemy("eldritch_colossus").health, 22.0);
    EXPECT_EQ(mech("eldritch_colossus").state, "telegraph");
    EXPECT_EQ(mech("eldritch_colossus").pending_triggers, 1);
    EXPECT_EQ(mech("eldritch_colossus").threshold_index, 2);
    EXPECT_EQ(count("mechanic_telegraph"), 1u);

    ASSERT_TRUE(run_until([&] { return count("mechanic_effect") == 1; }));
    const QStringList types = event_types();
    const int effect = types.indexOf("mechanic_effect");
    // Makes sure there is an event after the effect before it is looked up by index.
    ASSERT_GT(types.size(), effect + 1);
    EXPECT_EQ(types[effect + 1], "mechanic_telegraph");  // the queued stomp starts at once
    EXPECT_DOUBLE_EQ(rec::get_real(events_of("mechanic_effect")[0], "damage"), 14.0);
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 86.0);
    // An unanswered stomp costs 14 health and the whole bar.
    EXPECT_DOUBLE_EQ(fighter("chen").action, 0.0);
}

TEST_F(MechanicTest, DroppingProneSoftensTheStomp) {
    add("pistol", 1);
    add("pistol_ammo", 20);
    // With 60 health a pistol shot leaves 42, or 70 %. That passes only the first threshold, so a
    // single stomp is under way and nothing is queued behind it.
    ASSERT_TRUE(start({"chen"}, {enemy_def("eldritch_colossus", 60, 1, 1)}));
    ASSERT_TRUE(combat.set_weapon("chen", "pistol"));
    ASSERT_TRUE(run_until([&] { return mech("eldritch_colossus").state == "telegraph"; }));
    EXPECT_FALSE(combat.respond_to_mechanic("eldritch_colossus", "brace"));
    combat.advance(1.0);
    const double before = fighter("chen").action;
    ASSERT_TRUE(combat.respond_to_mechanic("eldritch_colossus", "drop_prone"));
    const double after_answer = fighter("chen").action;
    // Dropping prone costs 30. One second after the shot the pistol has charged only about 28, so
    // here the floor at 0 is what counts.
    EXPECT_DOUBLE_EQ(after_answer, std::max(0.0, before - 30.0));
    ASSERT_TRUE(run_until([&] { return count("mechanic_effect") == 1; }));
    const Record stomp = events_of("mechanic_effect")[0];
    EXPECT_TRUE(rec::get_flag(stomp, "countered"));
    // 3 damage instead of 14. The second advantage is that the bar charged since the answer
    // survives the stomp.
    EXPECT_DOUBLE_EQ(rec::get_real(stomp, "damage"), 3.0);
    EXPECT_DOUBLE_EQ(vitals["chen"]->health, 97.0);
    EXPECT_GT(fighter("chen").action, 0.0);  // prone bars stay where they are
}

// ---- whole fights ------------------------------------------------------------------------

// Each of the nine kinds fought to the end by a fixed party at 60 steps per second. The numbers
// are pinned: a change to any rule of the engine or of a mechanic moves at least one of them.
TEST_F(MechanicTest, EveryEnemyFightsToAPinnedEnd) {
    struct Case {
        CombatEnemyDefinition enemy;
        const char* outcome;
        int frames;
        double chen, lin, yun;  // health at the end
    };
    // Some rows can be followed by hand. The dog's pounce does 7 × 1.6 = 11.2 and lands at about
    // 3.3 s and 6.7 s, so chen ends at 100 - 22.4 = 77.6 just before the fight is over at 416 / 60
    // = 6.9 s.
    const QList<Case> cases = {
        {enemy_def("wasteland_dog", 48, 7, 30), "victory", 416, 77.6, 100.0, 100.0},
        {enemy_def("spore_crawler", 56, 6, 22), "victory", 462, 94.0, 100.0, 100.0},
        {enemy_def("nightwing_shrieker", 44, 9, 34), "victory", 416, 91.0, 91.0, 100.0},
        {enemy_def("ironjaw_brute", 90, 11, 20), "victory", 930, 89.0, 89.0, 100.0},
        {enemy_def("shadow_stalker", 64, 12, 32), "victory", 858, 88.0, 82.0, 100.0},
        {enemy_def("warped_warden", 80, 10, 24), "victory", 744, 90.0, 90.0, 82.0},
        {enemy_def("echo_stalker", 110, 13, 30), "victory", 924, 74.0, 87.0, 87.0},
        {enemy_def("hollow_mother", 150, 12, 22), "victory", 1456, 65.8, 77.1, 76.4},
        {enemy_def("eldritch_colossus", 240, 18, 16), "victory", 2255, 22.0, 40.0, 40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemy.enemy_id.toStdString());
        combat.retreat();
        // A fighter left dying by an earlier case is revived before the health is set, so each
        // fight begins with three able residents at 100, whatever order the cases run in.
        for (ResidentVitals* v : vitals) {
            if (v->is_dying) v->revive(100);
            v->health = 100;
        }
        inventory.restore_state(Record{{"quantities", Record::object()}}, false);
        add("kitchen_knife", 1);
        add("baseball_bat", 1);
        ASSERT_TRUE(start({"lin", "chen", "yun"}, {c.enemy}));
        int frames = 0;
        // The limit is ten minutes of combat time. A fight that can no longer end then fails on
        // its outcome and does not hang the run.
        while (combat.is_active() && frames < 60 * 600) {
            combat.advance(1.0 / 60.0);
            ++frames;
        }
        EXPECT_EQ(rec::get_text(combat.result(), "outcome"), c.outcome);
        EXPECT_EQ(frames, c.frames);
        // Health is compared to 0.05 because the table gives one decimal, while the number of
        // frames has to match exactly.
        EXPECT_NEAR(vitals["chen"]->health, c.chen, 0.05);
        EXPECT_NEAR(vitals["lin"]->health, c.lin, 0.05);
        EXPECT_NEAR(vitals["yun"]->health, c.yun, 0.05);
    }
}
