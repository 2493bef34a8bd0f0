#pragma once
// Tuning of the night threat: how pressure builds, when a night event can strike, how strong it
// is, what the shelter's defence is worth and what each outcome costs.

#include "common/record.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class ThreatConfig {
public:
    inline static const QString DEFAULT_PATH = QStringLiteral("data/threat/threat_config");

    int minimum_safe_days = 2;
    int pressure_per_day = 24;
    int pressure_per_resident = 2;
    int high_risk_exploration_pressure = 12;
    int random_pressure_min = -4;
    int random_pressure_max = 4;
    int warning_pressure = 30;
    int severe_warning_pressure = 60;
    int event_strength_min = 48;
    int event_strength_max = 72;
    int monster_strength_threshold = 66;
    int guard_defense_bonus = 22;
    // Weapon item id -> defence of one in store for a guard, in the data's order.
    std::vector<std::pair<QString, int>> equipment_defense_bonus = {
        {QStringLiteral("pistol"), 18},
        {QStringLiteral("baseball_bat"), 10},
        {QStringLiteral("kitchen_knife"), 6}};
    int full_defense_margin = 12;
    int strained_defense_margin = -8;
    int full_gate_damage = 8;
    int strained_gate_damage = 22;
    int breach_gate_damage = 48;
    double breach_health_damage = 8.0;  // carried by the record; no rule reads it
    // Item id -> units a breach takes when its fight is not won, in the data's order.
    std::vector<std::pair<QString, int>> breach_resource_losses = {
        {QStringLiteral("clean_water"), 1}, {QStringLiteral("canned_food"), 1}};
    double retreat_health_damage = 10.0;
    int retreat_pressure_cost = 20;

    QStringList validation_errors() const;

    // Missing or mistyped fields keep their defaults.
    static ThreatConfig from_record(const Record& record);
    // Nothing when the file is missing, malformed or fails validation; the reason goes to the
    // error log.
    static std::optional<ThreatConfig> load(const QString& data_id = DEFAULT_PATH);
};
