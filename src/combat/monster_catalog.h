/*
 * Holds the enemy roster as constant tables keyed by string ids, with static lookups over them.
 * Paths and names are found directly by enemy id, while pools are chosen by location, danger or
 * threat strength and yield ids that lead back into the first two tables. The tables are joined by
 * the spelling of the ids alone, so an id must read the same in each of them.
 */
#pragma once
// The enemy roster: the nine kinds, where their records lie, their names and where they are met.
// Never instantiated; every lookup hands out a fresh copy.

#include "common/game_ids.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

// An ordered list of enemy ids; an encounter draws one uniformly by position, so the order is
// part of the game.
using EnemyPool = QStringList;

// An enemy added here needs a path and a name under the same id: without them enemy_path falls
// back to the dog's record and display_name shows the raw id.
class MonsterCatalog {
public:
    MonsterCatalog() = delete;

    // The default lower bound of the high tier, which a caller of threat_enemy_id may replace.
    // With it the tiers run up to 55, 56 to 65, 66 to 71, and from 72 on.
    static constexpr int DEFAULT_MONSTER_STRENGTH_THRESHOLD = 66;
    static constexpr int COLOSSUS_STRENGTH = 72;
    // A threshold at or below this value leaves the middle tier without any strength of its own,
    // since the high tier is tested first.
    static constexpr int MID_THREAT_STRENGTH = 56;

    inline static const QStringList& ENEMY_IDS = game_ids::ENEMY_IDS;

    // The fallback of enemy_path; it repeats the dog's entry in ENEMY_PATHS, so the two have to be
    // changed together.
    inline static const QString WASTELAND_DOG_PATH = QStringLiteral("data/combat/wasteland_dog");

    inline static const QMap<QString, QString> ENEMY_PATHS = {
        {QStringLiteral("wasteland_dog"), QStringLiteral("data/combat/wasteland_dog")},
        {QStringLiteral("echo_stalker"), QStringLiteral("data/combat/echo_stalker")},
        {QStringLiteral("spore_crawler"), QStringLiteral("data/combat/spore_crawler")},
        {QStringLiteral("ironjaw_brute"), QStringLiteral("data/combat/ironjaw_brute")},
        {QStringLiteral("nightwing_shrieker"), QStringLiteral("data/combat/nightwing_shrieker")},
        {QStringLiteral("hollow_mother"), QStringLiteral("data/combat/hollow_mother")},
        {QStringLiteral("shadow_stalker"), QStringLiteral("data/combat/shadow_stalker")},
        {QStringLiteral("warped_warden"), QStringLiteral("data/combat/warped_warden")},
        {QStringLiteral("eldritch_colossus"), QStringLiteral("data/combat/eldritch_colossus")}};

    inline static const QMap<QString, QString> DISPLAY_NAMES = {
        {QStringLiteral("wasteland_dog"), QStringLiteral("荒原野犬")},
        {QStringLiteral("echo_stalker"), QStringLiteral("回声猎手")},
        {QStringLiteral("spore_crawler"), QStringLiteral("孢雾爬行者")},
        {QStringLiteral("ironjaw_brute"), QStringLiteral("铁颚暴兽")},
        {QStringLiteral("nightwing_shrieker"), QStringLiteral("夜翼尖啸者")},
        {QStringLiteral("hollow_mother"), QStringLiteral("空壳母体")},
        {QStringLiteral("shadow_stalker"), QStringLiteral("暗影潜行兽")},
        {QStringLiteral("warped_warden"), QStringLiteral("扭曲守望者")},
        {QStringLiteral("eldritch_colossus"), QStringLiteral("异形巨像")}};

    // Location id -> ordinary pool, in the locations' order.
    inline static const QList<std::pair<QString, EnemyPool>> ORDINARY_POOLS_BY_LOCATION = {
        {QStringLiteral("supermarket"),
         {QStringLiteral("wasteland_dog"), QStringLiteral("ironjaw_brute")}},
        {QStringLiteral("pharmacy"),
         {QStringLiteral("wasteland_dog"), QStringLiteral("spore_crawler")}},
        {QStringLiteral("apartment"),
         {QStringLiteral("wasteland_dog"), QStringLiteral("nightwing_shrieker"),
          QStringLiteral("shadow_stalker")}},
        {QStringLiteral("hospital"),
         {QStringLiteral("spore_crawler"), QStringLiteral("shadow_stalker"),
          QStringLiteral("warped_warden")}},
        {QStringLiteral("water_plant"),
         {QStringLiteral("spore_crawler"), QStringLiteral("warped_warden")}},
        {QStringLiteral("hardware_store"),
         {QStringLiteral("ironjaw_brute"), QStringLiteral("warped_warden")}},
        {QStringLiteral("freight_depot"),
         {QStringLiteral("ironjaw_brute"), QStringLiteral("nightwing_shrieker"),
          QStringLiteral("shadow_stalker")}}};

    // The strength's remainder by the pool size picks the member, so adding or reordering entries
    // changes which enemy a given strength meets: 55 leaves 1 and gives spore_crawler.
    inline static const EnemyPool LOW_THREAT_POOL = {QStringLiteral("wasteland_dog"),
                                                     QStringLiteral("spore_crawler"),
                                                     QStringLiteral("nightwing_shrieker")};
    // At the default threshold 56 leaves 2 and gives warped_warden, and 57 starts again at
    // ironjaw_brute.
    inline static const EnemyPool MID_THREAT_POOL = {QStringLiteral("ironjaw_brute"),
                                                     QStringLiteral("shadow_stalker"),
                                                     QStringLiteral("warped_warden")};
    // With two members, even strengths give echo_stalker and odd ones hollow_mother. The colossus
    // is in none of the three pools; it comes from its own strength test.
    inline static const EnemyPool HIGH_THREAT_POOL = {QStringLiteral("echo_stalker"),
                                                      QStringLiteral("hollow_mother")};

    static QString display_name(const QString& enemy_id);
    // A location not in the list gets a pool of the wasteland dog alone, so the result is never
    // empty.
    static EnemyPool ordinary_pool_for_location(const QString& location_id);
    // Each step keeps the weaker members and adds one: danger 2 or less gives one id, 3 gives two,
    // 4 or more gives three.
    static EnemyPool monster_pool_for_danger(int danger);
    static QString threat_enemy_id(int strength,
                                   int threshold = DEFAULT_MONSTER_STRENGTH_THRESHOLD);
    // The record path of an enemy id, or the wasteland dog's for an id the roster lacks.
    static QString enemy_path(const QString& enemy_id);
};
