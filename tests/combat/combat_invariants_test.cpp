/*
 * Plays 200 random fights and checks the engine's ranges after each request, not just after each
 * time step. A round resets residents and stock, starts a fight with random enemies, and sends up
 * to 400 random requests. It then steps the fight to its end and compares the outcome with who is
 * left standing. The seed is fixed, so the draws repeat from run to run and a failing round can be
 * replayed.
 */
#include "combat_fixture.h"

#include "combat/monster_mechanic_catalog.h"
#include "common/seeded_random.h"
#include "save/game_state_contract.h"

// Seeded storms of requests and frames of every length against every enemy kind: whatever the
// player or the frame clock does, bars and health stay in range and each fight ends exactly once.
TEST_F(CombatTest, RandomRequestsKeepTheFightConsistent) {
    const QStringList party = {"chen", "lin", "suri", "yun"};
    // The crowbar has no combat rule of its own, so asking for it covers the refusal path, as
    // clean_water does among the medical items.
    const QStringList weapons = {"unarmed", "kitchen_knife", "baseball_bat", "pistol", "crowbar"};
    const QStringList items = {"bandage", "first_aid_kit", "antibiotics", "clean_water"};
    const QStringList answers = {"brace", "keep_guard", "wait_opening", "drop_prone", ""};
    // Zero and negative frames must change nothing, while 1.0e6 seconds fills every moving bar at
    // once.
    const QList<double> frames = {1.0 / 60.0, 0.1, 0.5, 3.0, 1.0e6, 0.0, -1.0};
    SeededRandom random(20260718);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Comes before the clear, so that a result produced by this call would not count towards
        // the new round.
        combat.retreat();
        finished_results.clear();
        for (ResidentVitals* v : vitals) {
            // Dying residents are not taken into a fight. Without the revival a party of chen
            // alone could be refused after a lost round.
            if (v->is_dying) v->revive(100);
            v->health = 100;
        }
        // Empties the stock, so the amounts added below are the whole supply of this round and do
        // not pile up.
        inventory.restore_state(Record{{"quantities", Record::object()}}, false);
        for (const QString& melee :
             {QStringLiteral("kitchen_knife"), QStringLiteral("baseball_bat")}) {
            const int held = int(random.randi_range(0, 2));
            // Zero is skipped because add fails the test when the stock refuses a quantity.
            if (held > 0) add(melee, held);
        }
        add("pistol", 1);
        add("pistol_ammo", 3);
        add("bandage", 3);
        add("first_aid_kit", 2);
        add("antibiotics", 3);

        QList<CombatEnemyDefinition> enemies;
        const int kinds = int(random.randi_range(1, 3));
        // The same id can be drawn twice. The manager keeps the first of them, so the fight may
        // hold fewer enemies than this list, yet an id taken from the list still names one in the
        // fight.
        for (int k = 0; k < kinds; ++k) {
            const QString id = GameStateContract::ENEMY_IDS.at(
                int(random.randi_range(0, GameStateContract::ENEMY_IDS.size() - 1)));
            enemies << enemy_def(id, random.randf_range(20, 200), random.randf_range(1, 40),
                                 random.randf_range(5, 60));
        }
        QHash<QString, QString> abilities;
        if (random.randi_range(0, 1)) abilities.insert("lin", "danger_sense");
        ThreatConfig threat;
        ASSERT_TRUE(
            start(party.mid(0, int(random.randi_range(1, 4))), enemies, abilities, &threat));

        // Names are drawn from all four residents although the party may be smaller, so some
        // requests concern people who are not fighting.
        for (int step = 0; step < 400 && combat.is_active(); ++step) {
            const QString who = party.at(int(random.randi_range(0, 3)));
            const QString target =
                enemies.at(int(random.randi_range(0, enemies.size() - 1))).enemy_id;
            switch (random.randi_range(0, 9)) {
                case 0:
                    combat.set_paused(random.randi_range(0, 1));
                    break;
                case 1:
                    combat.set_target(who, target);
                    break;
                case 2:
                    combat.set_defender(random.randi_range(0, 2) ? who : QString());
                    break;
                case 3:
                    combat.set_weapon(who, weapons.at(int(random.randi_range(0, 4))));
                    break;
                case 4:
                    // Medicine is accepted only during a pause, so this can succeed only between a
                    // pause from case 0 and the next step.
                    combat.use_medical(items.at(int(random.randi_range(0, 3))), who);
                    break;
                case 5:
                    combat.respond_to_mechanic(target, answers.at(int(random.randi_range(0, 4))));
                    break;
                case 6:
                    // One draw in 31 within a case chosen one time in ten, about one step in 310,
                    // so fights usually get some way before a retreat.
                    if (random.randi_range(0, 30) == 0) combat.retreat();
                    break;
                default:
                    // A paused step does nothing, so the pause is lifted first.
                    combat.set_paused(false);
                    combat.advance(frames.at(int(random.randi_range(0, frames.size() - 1))));
            }
            for (const auto& [id, f] : combat.residents()) {
                ASSERT_GE(f.action, 0.0) << id.toStdString();
                ASSERT_LE(f.action, 100.0) << id.toStdString();
            }
            for (const auto& [id, e] : combat.enemies()) {
                ASSERT_GE(e.health, 0.0) << id.toStdString();
                ASSERT_LE(e.health, e.definition.max_health) << id.toStdString();
                ASSERT_GE(e.action, 0.0) << id.toStdString();
                ASSERT_LE(e.action, 100.0) << id.toStdString();
                ASSERT_GE(e.mechanic.pending_triggers, 0);
                // The telegraph times are compared only while a mechanic is under way. A huge
                // frame must stop at the duration, not run past it.
                if (e.mechanic.has_mechanic() && !e.mechanic.is_idle()) {
                    ASSERT_LE(e.mechanic.telegraph_elapsed, e.mechanic.telegraph_duration);
                }
            }
        }
        // A pause left over from the storm would make every step below do nothing.
        combat.set_paused(false);
        // Each combatant strikes at most once per step however long it is, so the end needs many
        // steps. Three enemies of 200 health take 100 bare-handed blows of 6.
        for (int step = 0; step < 1000 && combat.is_active(); ++step) combat.advance(1.0e6);
        ASSERT_FALSE(combat.is_active());  // any fight ends in the end
        ASSERT_EQ(finished_results.size(), 1u);
        const QString outcome = rec::get_text(finished_results[0], "outcome");
        EXPECT_TRUE(outcome == "victory" || outcome == "defeat" || outcome == "retreat");
        if (outcome == "victory") {
            for (const auto& [id, e] : combat.enemies())
                EXPECT_FALSE(e.is_living()) << id.toStdString();
        }
        if (outcome == "defeat") {
            for (const auto& [id, f] : combat.residents())
                EXPECT_FALSE(f.can_act()) << id.toStdString();
        }
    }
}
