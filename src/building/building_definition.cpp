/*
 * Reads a building from its data record, writes it back, and lists what is wrong with it. Reading
 * never refuses: a missing field takes a default, and several of those defaults, such as an empty
 * id, are exactly what validation reports. Checking is therefore a separate step after
 * from_record. Only the building's own fields are looked at, so whether a required building or an
 * item really exists is not decided here.
 */
#include "building/building_definition.h"

QStringList BuildingDefinition::validation_errors() const {
    QStringList errors;
    if (building_id.isEmpty()) errors << QStringLiteral("building_id must not be empty");
    if (display_name.isEmpty()) errors << QStringLiteral("display_name must not be empty");
    if (room_id.isEmpty()) errors << QStringLiteral("room_id must not be empty");
    if (material_costs.empty()) errors << QStringLiteral("material_costs must not be empty");
    for (const auto& [item_id, units] : material_costs) {
        // A pair with either fault adds this same message once, so two bad pairs give two
        // identical lines.
        if (item_id.isEmpty() || units <= 0)
            errors << QStringLiteral(
                "material costs must use a valid item ID and positive quantity");
    }
    // An empty requirement means no prerequisite, and must not match a building whose own id is
    // empty.
    if (!required_building_id.isEmpty() && required_building_id == building_id)
        errors << QStringLiteral("building cannot require itself");
    if (build_duration_days <= 0) errors << QStringLiteral("build_duration_days must be positive");
    if (resident_capacity_bonus < 0)
        errors << QStringLiteral("resident_capacity_bonus must not be negative");
    // Zero or negative output means the building produces nothing, so only a positive amount needs
    // an item to go to.
    if (daily_output_base_units > 0 && daily_output_item_id.isEmpty())
        errors << QStringLiteral("daily_output_item_id is required when daily output is positive");
    return errors;
}

BuildingDefinition BuildingDefinition::from_record(const Record& record) {
    BuildingDefinition d;
    d.building_id = rec::get_text(record, "building_id");
    d.display_name = rec::get_text(record, "display_name");
    d.description = rec::get_text(record, "description");
    d.room_id = rec::get_text(record, "room_id");
    const Record costs = rec::get_record(record, "material_costs");
    // An amount that can't be read becomes 0, which the units check in validation then reports.
    for (const auto& [item_id, units] : costs.items())
        d.material_costs.emplace_back(to_qstring(item_id), rec::to_int(units, 0));
    d.required_building_id = rec::get_text(record, "required_building_id");
    d.function_feedback = rec::get_text(record, "function_feedback");
    d.decision_feedback = rec::get_text(record, "decision_feedback");
    d.visual_mode = rec::get_text(record, "visual_mode");
    // A record that gives no duration builds in one day and still passes the duration check.
    d.build_duration_days = rec::get_int(record, "build_duration_days", 1);
    d.resident_capacity_bonus = rec::get_int(record, "resident_capacity_bonus", 0);
    d.daily_output_item_id = rec::get_text(record, "daily_output_item_id");
    d.daily_output_base_units = rec::get_int(record, "daily_output_base_units", 0);
    d.production_weather_tags = rec::get_string_list(record, "production_weather_tags");
    return d;
}

Record BuildingDefinition::to_record() const {
    Record costs = Record::object();
    // Keyed by item id: an item listed twice, say 2 and then 3 units, is written once with 3.
    for (const auto& [item_id, units] : material_costs) costs[to_std(item_id)] = units;
    Record out = Record::object();
    out["building_id"] = to_std(building_id);
    out["display_name"] = to_std(display_name);
    out["description"] = to_std(description);
    out["room_id"] = to_std(room_id);
    out["material_costs"] = costs;
    out["required_building_id"] = to_std(required_building_id);
    out["function_feedback"] = to_std(function_feedback);
    out["decision_feedback"] = to_std(decision_feedback);
    out["visual_mode"] = to_std(visual_mode);
    out["build_duration_days"] = build_duration_days;
    out["resident_capacity_bonus"] = resident_capacity_bonus;
    out["daily_output_item_id"] = to_std(daily_output_item_id);
    out["daily_output_base_units"] = daily_output_base_units;
    out["production_weather_tags"] = rec::from_string_list(production_weather_tags);
    return out;
}
