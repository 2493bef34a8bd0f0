#pragma once
// Tuning of the shelter gate: per-level durability, defence and damage reduction, and the price
// of a repair in batches of missing durability.

#include "common/record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class GateConfig {
public:
    inline static const QString DEFAULT_PATH = QStringLiteral("data/defense/gate_config");

    int initial_level = 1;
    int maximum_level = 2;
    // Indexed by level; entry 0 is never looked up.
    QList<int> max_durability_by_level = {0, 60, 100};
    QList<int> defense_by_level = {0, 22, 42};
    QList<double> damage_reduction_by_level = {0.0, 0.1, 0.25};
    int repair_points_per_batch = 20;
    // Item id -> units of one batch, in the data's order.
    std::vector<std::pair<QString, int>> repair_costs_per_batch = {
        {QStringLiteral("wood_plank"), 1}, {QStringLiteral("scrap_metal"), 1}};
    QString required_workbench_id = QStringLiteral("workbench");

    // The entry at the level clamped to 1..maximum_level; 0 when the list has no such entry.
    int max_durability(int level) const;
    int defense(int level) const;
    double damage_reduction(int level) const;
    int clamp_level(int level) const;

    QStringList validation_errors() const;

    // Missing or mistyped fields keep their defaults.
    static GateConfig from_record(const Record& record);
    // Nothing when the file is missing, malformed or fails validation; the reason goes to the
    // error log.
    static std::optional<GateConfig> load(const QString& data_id = DEFAULT_PATH);
};
