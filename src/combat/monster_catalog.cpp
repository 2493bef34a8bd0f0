/*
 * Answers the roster's lookups from the constant tables in the header; an id or location without
 * an entry gets a fallback instead of an error.
 */
#include "combat/monster_catalog.h"

QString MonsterCatalog::display_name(const QString& enemy_id) {
    return DISPLAY_NAMES.value(enemy_id, enemy_id);
}

EnemyPool MonsterCatalog::ordinary_pool_for_location(const QString& location_id) {
    for (const auto& entry : ORDINARY_POOLS_BY_LOCATION) {
        if (entry.first == location_id) return entry.second;
    }
    return {QStringLiteral("wasteland_dog")};
}

EnemyPool MonsterCatalog::monster_pool_for_danger(int danger) {
    if (danger >= 4)
        return {QStringLiteral("echo_stalker"), QStringLiteral("hollow_mother"),
                QStringLiteral("eldritch_colossus")};
    if (danger == 3) return {QStringLiteral("echo_stalker"), QStringLiteral("hollow_mother")};
    return {QStringLiteral("echo_stalker")};
}

namespace {
// Position in a pool by a non-negative remainder, so a negative strength still picks a member.
QString pick(const EnemyPool& pool, int strength) {
    // The pool must not be empty, or the remainder divides by zero. With three members, -4 leaves
    // -1, which becomes index 2.
    const int size = static_cast<int>(pool.size());
    const int index = ((strength % size) + size) % size;
    return pool.at(index);
}
}  // namespace

QString MonsterCatalog::threat_enemy_id(int strength, int threshold) {
    // Tested from the strongest tier down, so 72 gives the colossus even under a higher threshold.
    // By default 70 picks the high pool's index 0, echo_stalker.
    if (strength >= COLOSSUS_STRENGTH) return QStringLiteral("eldritch_colossus");
    if (strength >= threshold) return pick(HIGH_THREAT_POOL, strength);
    if (strength >= MID_THREAT_STRENGTH) return pick(MID_THREAT_POOL, strength);
    return pick(LOW_THREAT_POOL, strength);
}

QString MonsterCatalog::enemy_path(const QString& enemy_id) {
    return ENEMY_PATHS.value(enemy_id, WASTELAND_DOG_PATH);
}
