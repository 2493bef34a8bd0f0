#pragma once
// One permanent building of the shelter, read from the building catalogue.

#include "common/record.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class BuildingDefinition {
public:
    QString building_id;
    QString display_name;
    QString description;
    QString room_id;
    // Item id -> units, in the data's order; paid in full when a project starts.
    std::vector<std::pair<QString, qint64>> material_costs;
    QString required_building_id;
    QString function_feedback;
    QString decision_feedback;
    QString visual_mode;
    qint64 build_duration_days = 1;
    qint64 resident_capacity_bonus = 0;
    QString daily_output_item_id;
    qint64 daily_output_base_units = 0;
    // Empty: produces every day.
    QStringList production_weather_tags;

    QStringList validation_errors() const;

    // Wrong types fall back to the defaults; validation_errors names what is missing.
    static BuildingDefinition from_record(const Record& record);
    Record to_record() const;
};
