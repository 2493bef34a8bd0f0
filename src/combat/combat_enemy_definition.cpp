/*
 * Turns a loose data record into a typed enemy and back, and checks the result. load reads a data
 * file and passes it to from_record, which lets empty ids or negative numbers through, so
 * validation_errors has to run before the enemy is used. to_record writes the same keys that
 * from_record reads, so the two must change together.
 */
#include "combat/combat_enemy_definition.h"

#include "common/game_data.h"

#include <algorithm>
#include <limits>

// Gathers the problems instead of stopping at the first; an empty list means valid. One message
// covers all three combat numbers.
QStringList CombatEnemyDefinition::validation_errors() const {
    QStringList errors;
    if (enemy_id.isEmpty()) errors << QStringLiteral("enemy_id must not be empty");
    if (display_name.isEmpty()) errors << QStringLiteral("display_name must not be empty");
    // NaN compares false everywhere, so test for "not positive" rather than "<= 0".
    if (!(max_health > 0.0) || !(attack_damage > 0.0) || !(action_speed > 0.0))
        errors << QStringLiteral("enemy combat values must be positive");
    // A quantity of zero or below means no reward, and then the item id may stay empty.
    if (reward_quantity > 0 && reward_item_id.isEmpty())
        errors << QStringLiteral("positive reward requires reward_item_id");
    return errors;
}

CombatEnemyDefinition CombatEnemyDefinition::from_record(const Record& record) {
    CombatEnemyDefinition d;
    d.enemy_id = rec::get_text(record, "enemy_id");
    d.display_name = rec::get_text(record, "display_name");
    // The member initialisers serve as the fallbacks, so these defaults live in one place.
    d.max_health = rec::get_real(record, "max_health", d.max_health);
    d.attack_damage = rec::get_real(record, "attack_damage", d.attack_damage);
    d.action_speed = rec::get_real(record, "action_speed", d.action_speed);
    d.reward_item_id = rec::get_text(record, "reward_item_id");
    // Read as 64 bits and clamped before narrowing: 3000000000 becomes 2147483647 instead of
    // wrapping to a negative number.
    const qint64 quantity = rec::get_int(record, "reward_quantity", 0);
    d.reward_quantity = static_cast<int>(std::clamp<qint64>(
        quantity, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    d.reward_requires_return = rec::get_flag(record, "reward_requires_return", false);
    d.is_monster = rec::get_flag(record, "is_monster", false);
    d.battle_texture = rec::get_text(record, "battle_texture");
    return d;
}

Record CombatEnemyDefinition::to_record() const {
    Record r = Record::object();
    r["enemy_id"] = to_std(enemy_id);
    r["display_name"] = to_std(display_name);
    r["max_health"] = max_health;
    r["attack_damage"] = attack_damage;
    r["action_speed"] = action_speed;
    r["reward_item_id"] = to_std(reward_item_id);
    r["reward_quantity"] = reward_quantity;
    r["reward_requires_return"] = reward_requires_return;
    r["is_monster"] = is_monster;
    r["battle_texture"] = to_std(battle_texture);
    return r;
}

std::optional<CombatEnemyDefinition> CombatEnemyDefinition::load(const QString& data_id) {
    const DataFile file = GameData::load(data_id);
    if (!file.ok() || !file.record.is_object()) return std::nullopt;
    return from_record(file.record);
}
