/*
 * Pins the table of monster mechanics: which enemy has which mechanic, what parameters a record
 * carries, the state a mechanic starts in and the text shown for each state. The lookups are
 * static and keyed by enemy id, so no fight or fixture is needed. The engine's tests rely on these
 * same values.
 */
#include "combat/monster_mechanic_catalog.h"
#include "save/game_state_contract.h"

#include <gtest/gtest.h>

// The pairs are written out by hand so that swapping two mechanics fails here, and not only in the
// fights.
TEST(MonsterMechanicCatalog, EveryEnemyHasItsMechanic) {
    const QList<QPair<QString, QString>> expected = {{"wasteland_dog", "dog_pounce"},
                                                     {"spore_crawler", "spore_burst"},
                                                     {"nightwing_shrieker", "disrupting_shriek"},
                                                     {"ironjaw_brute", "bone_armor"},
                                                     {"shadow_stalker", "vanish"},
                                                     {"warped_warden", "counter_stance"},
                                                     {"echo_stalker", "weapon_mimic"},
                                                     {"hollow_mother", "parasitic_drain"},
                                                     {"eldritch_colossus", "ground_stomp"}};
    for (const auto& [enemy, mechanic] : expected) {
        EXPECT_TRUE(MonsterMechanicCatalog::has_mechanic(enemy)) << enemy.toStdString();
        EXPECT_EQ(rec::get_text(MonsterMechanicCatalog::definition(enemy), "mechanic_id"),
                  mechanic);
    }
    // Ties the catalog to the ids the save contract allows: an enemy added there without a
    // mechanic fails this loop, even if the list above was not extended.
    for (const QString& id : GameStateContract::ENEMY_IDS)
        EXPECT_TRUE(MonsterMechanicCatalog::has_mechanic(id)) << id.toStdString();
}

// An unknown id is an ordinary question and gets an empty answer from each lookup. The text is
// empty too; the fallback to the idle text needs a known enemy.
TEST(MonsterMechanicCatalog, UnknownIdHasNothing) {
    EXPECT_FALSE(MonsterMechanicCatalog::has_mechanic("raider"));
    EXPECT_TRUE(MonsterMechanicCatalog::definition("raider").empty());
    EXPECT_TRUE(MonsterMechanicCatalog::runtime_state("raider").empty());
    EXPECT_EQ(MonsterMechanicCatalog::state_text("raider", "idle"), QString());
}

TEST(MonsterMechanicCatalog, RecordsCarryOnlyTheirParameters) {
    const Record spore = MonsterMechanicCatalog::definition("spore_crawler");
    EXPECT_DOUBLE_EQ(rec::get_real(spore, "telegraph_duration"), 2.2);
    EXPECT_EQ(rec::get_int(spore, "trigger_every"), 2);
    // Absent parameters are left out of a record and not stored as zero or empty, so a caller can
    // ask with has() whether the crawler offers a response at all.
    EXPECT_FALSE(rec::has(spore, "response_id"));
    EXPECT_FALSE(rec::has(spore, "initial_layers"));

    const Record colossus = MonsterMechanicCatalog::definition("eldritch_colossus");
    const Record thresholds = rec::get_list(colossus, "health_thresholds");
    // Asserted before indexing, because the checks below read entries 0 and 2.
    ASSERT_EQ(thresholds.size(), 3u);
    EXPECT_DOUBLE_EQ(rec::to_real(thresholds[0]), 0.75);
    EXPECT_DOUBLE_EQ(rec::to_real(thresholds[2]), 0.25);
    EXPECT_EQ(rec::get_text(colossus, "response_id"), "drop_prone");
    EXPECT_EQ(rec::get_text(colossus, "response_label"), QStringLiteral("分散卧倒"));

    EXPECT_EQ(rec::get_int(MonsterMechanicCatalog::definition("ironjaw_brute"), "initial_layers"),
              3);
}

TEST(MonsterMechanicCatalog, DefinitionIsADeepCopy) {
    // The change is made to the returned record and the catalog is asked again. If both shared
    // their data, one caller's edit would alter the mechanic for every later fight.
    Record copy = MonsterMechanicCatalog::definition("wasteland_dog");
    copy["name"] = "changed";
    EXPECT_EQ(rec::get_text(MonsterMechanicCatalog::definition("wasteland_dog"), "name"),
              QStringLiteral("扑咬"));
}

TEST(MonsterMechanicCatalog, RuntimeStateStartsIdle) {
    const Record brute = MonsterMechanicCatalog::runtime_state("ironjaw_brute");
    EXPECT_EQ(rec::get_text(brute, "mechanic_id"), "bone_armor");
    EXPECT_EQ(rec::get_text(brute, "state"), "idle");
    EXPECT_EQ(rec::get_int(brute, "armor_layers"), 3);
    EXPECT_EQ(rec::get_int(brute, "threshold_index"), 0);
    // The default passed here is true, so a record without the key fails. A missing flag cannot
    // pass for a false one.
    EXPECT_FALSE(rec::get_flag(brute, "countered", true));
    EXPECT_EQ(rec::get_int(MonsterMechanicCatalog::runtime_state("warped_warden"), "armor_layers"),
              0);
}

// A state without its own text falls back to the enemy's idle text, whether the state is real but
// has no entry, like the shadow's telegraph, or is not known at all, as in the last check.
TEST(MonsterMechanicCatalog, StateTextFallsBackToIdleText) {
    const QString idle = QStringLiteral("每次攻击后隐没，显形后的下一击会强化");
    EXPECT_EQ(MonsterMechanicCatalog::state_text("shadow_stalker", "idle"), idle);
    EXPECT_EQ(MonsterMechanicCatalog::state_text("shadow_stalker", "hidden"),
              QStringLiteral("藏入阴影，暂时无法被自动攻击"));
    // The shadow has no telegraph text of its own.
    EXPECT_EQ(MonsterMechanicCatalog::state_text("shadow_stalker", "telegraph"), idle);
    EXPECT_EQ(MonsterMechanicCatalog::state_text("warped_warden", "stance"),
              QStringLiteral("再次命中会受反击，且本次伤害减半"));
    EXPECT_EQ(MonsterMechanicCatalog::state_text("hollow_mother", "no_such_state"),
              QStringLiteral("生命降到 65% 和 35% 时会吸取全队生命"));
}
