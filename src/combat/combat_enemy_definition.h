#pragma once
// One enemy kind's read-only combat record, loaded from data/combat/<id>. A record that fails
// validation_errors is never fought.

#include "common/record.h"

#include <QString>
#include <QStringList>

#include <optional>

class CombatEnemyDefinition {
public:
    QString enemy_id;
    QString display_name;
    double max_health = 50.0;
    double attack_damage = 8.0;
    double action_speed = 28.0;
    QString reward_item_id;
    int reward_quantity = 0;
    bool reward_requires_return = false;
    bool is_monster = false;
    QString battle_texture;

    QStringList validation_errors() const;
    bool is_valid() const { return validation_errors().isEmpty(); }

    // Missing or mistyped fields keep their defaults.
    static CombatEnemyDefinition from_record(const Record& record);
    Record to_record() const;

    // Nothing when the file is missing, malformed or not an object. The record is returned
    // as loaded; callers check validation_errors before fighting it.
    static std::optional<CombatEnemyDefinition> load(const QString& data_id);
};
