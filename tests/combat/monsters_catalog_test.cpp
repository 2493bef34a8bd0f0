/*
 * Checks the monster catalogue's tables and selection functions, and the enemy records they lead
 * to. Catalogue tests compare rosters, location pools, danger pools and strength picks with fixed
 * expectations, unknown keys included. Definition tests build values in memory, parse them from
 * text, or load them from JSON under the data root. That root is shared state: one test points it
 * at a temporary directory and then restores it, because the last test reads the shipped records
 * through the same relative paths.
 */
#include "combat/combat_enemy_definition.h"
#include "combat/monster_catalog.h"
#include "common/game_data.h"
#include "save/game_state_contract.h"

#include "support/error_log_capture.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(MonsterCatalog, RosterMatchesTheSaveContractInOrder) {
    EXPECT_EQ(MonsterCatalog::ENEMY_IDS, GameStateContract::ENEMY_IDS);
    for (const QString& id : MonsterCatalog::ENEMY_IDS) {
        // A missing id also fails here, since looking it up yields an empty string rather than a
        // path.
        EXPECT_EQ(MonsterCatalog::ENEMY_PATHS.value(id), QStringLiteral("data/combat/") + id);
        EXPECT_TRUE(MonsterCatalog::DISPLAY_NAMES.contains(id)) << id.toStdString();
    }
    // The loop looks up only known ids, so a stray extra path would get past it; the count catches
    // that. Adding an enemy means changing this number.
    EXPECT_EQ(MonsterCatalog::ENEMY_PATHS.size(), 9);
}

TEST(MonsterCatalog, DisplayNameFallsBackToTheId) {
    EXPECT_EQ(MonsterCatalog::display_name(QStringLiteral("hollow_mother")),
              QStringLiteral("空壳母体"));
    // An unknown id is echoed back as its own name, yet its path falls back to the wasteland dog's
    // record, so the two lookups treat the same id differently.
    EXPECT_EQ(MonsterCatalog::display_name(QStringLiteral("giant_rat")),
              QStringLiteral("giant_rat"));
    EXPECT_EQ(MonsterCatalog::enemy_path(QStringLiteral("giant_rat")),
              MonsterCatalog::WASTELAND_DOG_PATH);
}

TEST(MonsterCatalog, OrdinaryPoolsByLocation) {
    EXPECT_EQ(MonsterCatalog::ordinary_pool_for_location(QStringLiteral("apartment")),
              (EnemyPool{"wasteland_dog", "nightwing_shrieker", "shadow_stalker"}));
    EXPECT_EQ(MonsterCatalog::ordinary_pool_for_location(QStringLiteral("hardware_store")),
              (EnemyPool{"ironjaw_brute", "warped_warden"}));
    EXPECT_EQ(MonsterCatalog::ordinary_pool_for_location(QStringLiteral("moon_base")),
              (EnemyPool{"wasteland_dog"}));
    // Every location of the game has a pool of its own.
    for (const QString& location : GameStateContract::LOCATION_IDS) {
        // The table is scanned directly because the lookup function hides gaps: a location without
        // an entry would quietly get the single-dog pool, as moon_base does above.
        bool found = false;
        for (const auto& entry : MonsterCatalog::ORDINARY_POOLS_BY_LOCATION)
            found = found || entry.first == location;
        EXPECT_TRUE(found) << location.toStdString();
    }
}

TEST(MonsterCatalog, ReturnedPoolsAreCopies) {
    EnemyPool pool = MonsterCatalog::ordinary_pool_for_location(QStringLiteral("supermarket"));
    // Emptying and refilling the local list must leave the catalogue's table alone, so the second
    // lookup still returns both original members.
    pool.clear();
    pool << QStringLiteral("eldritch_colossus");
    EXPECT_EQ(MonsterCatalog::ordinary_pool_for_location(QStringLiteral("supermarket")),
              (EnemyPool{"wasteland_dog", "ironjaw_brute"}));
}

TEST(MonsterCatalog, MonsterPoolGrowsWithDanger) {
    const EnemyPool one{"echo_stalker"};
    const EnemyPool two{"echo_stalker", "hollow_mother"};
    const EnemyPool three{"echo_stalker", "hollow_mother", "eldritch_colossus"};
    // Steps fall at danger 3 and 4. Values below zero act like zero, and values past 4 keep the
    // full pool.
    const std::vector<std::pair<int, EnemyPool>> cases = {{-1, one}, {0, one},   {2, one},
                                                          {3, two},  {4, three}, {5, three}};
    for (const auto& [danger, pool] : cases)
        EXPECT_EQ(MonsterCatalog::monster_pool_for_danger(danger), pool) << danger;
}

TEST(MonsterCatalog, ThreatEnemyByStrength) {
    struct Case {
        int strength;
        int threshold;
        const char* enemy;
    };
    // Below the threshold, the expected enemy follows strength modulo 3 within a pool: 48 gives
    // index 0 (wasteland_dog), 49 index 1, 50 index 2. The middle pool starts at 56, where 56 % 3
    // = 2 gives warped_warden and 57 % 3 = 0 gives ironjaw_brute. For -1 the remainder must wrap
    // to 2, not stay at C++'s -1, which would index outside the pool.
    const Case cases[] = {
        {48, 66, "wasteland_dog"},
        {49, 66, "spore_crawler"},
        {50, 66, "nightwing_shrieker"},
        {55, 66, "spore_crawler"},
        {56, 66, "warped_warden"},
        {57, 66, "ironjaw_brute"},
        {58, 66, "shadow_stalker"},
        {65, 66, "warped_warden"},
        {66, 66, "echo_stalker"},
        {67, 66, "hollow_mother"},
        {71, 66, "hollow_mother"},
        {72, 66, "eldritch_colossus"},
        {100, 66, "eldritch_colossus"},
        {60, 60, "echo_stalker"},
        {59, 60, "warped_warden"},
        // A threshold above 72 never comes into play; one at 56 or below hides the middle pool.
        {72, 90, "eldritch_colossus"},
        {56, 50, "echo_stalker"},
        // Out-of-range strengths still name a roster member.
        {-1, 66, "nightwing_shrieker"},
        {0, 66, "wasteland_dog"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonsterCatalog::threat_enemy_id(c.strength, c.threshold),
                  QString::fromLatin1(c.enemy))
            << c.strength << " / " << c.threshold;
    }
    // Omitting the threshold must give the same answer as passing 66 in the table above.
    EXPECT_EQ(MonsterCatalog::threat_enemy_id(66), QStringLiteral("echo_stalker"));
}

// Sets only the two text fields, so the struct's default numbers must themselves pass validation.
// Each test then breaks one copy.
CombatEnemyDefinition valid_definition() {
    CombatEnemyDefinition d;
    d.enemy_id = QStringLiteral("wasteland_dog");
    d.display_name = QStringLiteral("荒原野犬");
    return d;
}

TEST(CombatEnemyDefinition, ValidationMessagesInOrder) {
    EXPECT_TRUE(valid_definition().validation_errors().isEmpty());

    CombatEnemyDefinition reward = valid_definition();
    reward.reward_quantity = 2;
    EXPECT_EQ(reward.validation_errors(),
              QStringList{QStringLiteral("positive reward requires reward_item_id")});

    CombatEnemyDefinition broken = valid_definition();
    // The damage is spoiled before the name, but the messages come back in the validator's own
    // order, name first.
    broken.attack_damage = -3;
    broken.display_name.clear();
    EXPECT_EQ(broken.validation_errors(),
              (QStringList{QStringLiteral("display_name must not be empty"),
                           QStringLiteral("enemy combat values must be positive")}));

    CombatEnemyDefinition empty;
    // Two bad numbers still produce a single combat-values message.
    empty.max_health = 0;
    empty.action_speed = 0;
    empty.reward_quantity = 1;
    EXPECT_EQ(empty.validation_errors(),
              (QStringList{QStringLiteral("enemy_id must not be empty"),
                           QStringLiteral("display_name must not be empty"),
                           QStringLiteral("enemy combat values must be positive"),
                           QStringLiteral("positive reward requires reward_item_id")}));

    CombatEnemyDefinition nan = valid_definition();
    // NaN compares false with everything, so a check written as "value <= 0" would let it through;
    // this case guards against that.
    nan.max_health = std::nan("");
    EXPECT_EQ(nan.validation_errors(),
              QStringList{QStringLiteral("enemy combat values must be positive")});
}

TEST(CombatEnemyDefinition, FromRecordKeepsDefaultsForMissingOrMistypedFields) {
    // Text in max_health and a number in the boolean field leave the defaults in place, while 3.9
    // is a valid number and is truncated to 3.
    const Record r = Record::parse(R"({"enemy_id": "spore_crawler", "max_health": "lots",
        "attack_damage": 4.5, "reward_quantity": 3.9, "reward_requires_return": 1})");
    const CombatEnemyDefinition d = CombatEnemyDefinition::from_record(r);
    EXPECT_EQ(d.enemy_id, QStringLiteral("spore_crawler"));
    EXPECT_DOUBLE_EQ(d.max_health, 50.0);
    EXPECT_DOUBLE_EQ(d.attack_damage, 4.5);
    EXPECT_DOUBLE_EQ(d.action_speed, 28.0);
    EXPECT_EQ(d.reward_quantity, 3);
    EXPECT_FALSE(d.reward_requires_return);
    EXPECT_TRUE(d.display_name.isEmpty());

    const CombatEnemyDefinition from_list = CombatEnemyDefinition::from_record(Record::array());
    EXPECT_TRUE(from_list.enemy_id.isEmpty());
    // The round trip starts from d rather than r, because r still holds the mistyped and
    // fractional values that parsing replaced.
    EXPECT_EQ(CombatEnemyDefinition::from_record(d.to_record()).to_record(), d.to_record());
}

TEST(CombatEnemyDefinition, LoadRefusesMissingMalformedAndNonObjectFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("data/combat"));
    // The file object closes when the lambda returns, so the text is on disk before any load. A
    // failed assertion inside leaves only the lambda, not the test.
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(dir.path() + QStringLiteral("/data/combat/") + name + QStringLiteral(".json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("broken"), "{\"enemy_id\": ");
    // Well-formed JSON with the wrong top level: from_record turns an array into defaults, but
    // load must refuse it.
    write(QStringLiteral("list"), "[1, 2]");
    write(QStringLiteral("ok"), "{\"enemy_id\": \"echo_stalker\", \"display_name\": \"x\"}");
    GameData::set_root(dir.path());
    {
        ErrorLogCapture log;
        EXPECT_FALSE(CombatEnemyDefinition::load(QStringLiteral("data/combat/missing")));
        EXPECT_FALSE(CombatEnemyDefinition::load(QStringLiteral("data/combat/broken")));
        EXPECT_FALSE(CombatEnemyDefinition::load(QStringLiteral("data/combat/list")));
        const auto ok = CombatEnemyDefinition::load(QStringLiteral("data/combat/ok"));
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->enemy_id, QStringLiteral("echo_stalker"));
    }
    test_paths::use_source_data();
}

// The shipped records: each passes validation, carries its own id, agrees with the catalogue's
// name, and a reward carried home is a perception core.
TEST(CombatEnemyDefinition, ShippedRosterRecordsAreSound) {
    for (const QString& id : MonsterCatalog::ENEMY_IDS) {
        // Adds the id to failure messages, which otherwise would not tell which record failed.
        SCOPED_TRACE(id.toStdString());
        const auto d = CombatEnemyDefinition::load(MonsterCatalog::ENEMY_PATHS.value(id));
        // Stops the whole test on a failed load, since the lines below dereference the result.
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->validation_errors().isEmpty());
        EXPECT_EQ(d->enemy_id, id);
        EXPECT_EQ(d->display_name, MonsterCatalog::display_name(id));
        EXPECT_FALSE(d->battle_texture.isEmpty());
        EXPECT_TRUE(d->reward_item_id.isEmpty() ||
                    GameStateContract::ITEM_IDS.contains(d->reward_item_id));
        // The rule runs one way: a perception core may also be a reward that needs no return.
        if (d->reward_requires_return) {
            EXPECT_EQ(d->reward_item_id, QStringLiteral("perception_core"));
        }
    }
}

}  // namespace
