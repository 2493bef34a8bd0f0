/*
 * Tracks which buildings are done, the one under construction and the one being followed, and pays
 * out daily production. start_building takes the materials and opens a project; an accepted
 * advance_day on a later day moves it a day closer, completes it at zero, and only afterwards lets
 * finished buildings produce. Room upgrades reach the same completed list through
 * apply_room_level_projection, so a building can be completed without a project. Ids are resolved
 * through the catalogue, and without one no building is known.
 */
#include "building/shelter_progression_manager.h"

#include "common/game_ids.h"
#include "items/inventory_manager.h"
#include "weather/weather_definition.h"
#include "weather/weather_gameplay.h"

#include <algorithm>
#include <limits>

namespace {

const char* const kPrefix = "shelter.building_progression.";

QString key_message(const char* text) { return QString::fromLatin1(kPrefix) + QLatin1String(text); }

QStringList unique_non_empty(const QStringList& ids) {
    QStringList out;
    for (const QString& id : ids)
        if (!id.isEmpty() && !out.contains(id)) out << id;
    return out;
}

// Level 2 or more of these rooms stands for a finished building; the hall has no counterpart. The
// ids have to exist in the catalogue, because a saved completed list with an unknown id is refused
// on restore.
QString projected_building(const QString& room_id, int room_level) {
    if (room_level < 2) return {};
    if (room_id == game_ids::ROOM_KITCHEN) return QStringLiteral("rain_collector");
    if (room_id == game_ids::ROOM_WORKSHOP) return QStringLiteral("workbench");
    if (room_id == game_ids::ROOM_BEDROOM) return QStringLiteral("bedroom_expansion");
    return {};
}

}  // namespace

// The catalogue is shared and read-only, and may be null: lookups then find nothing and
// definitions() is empty.
ShelterProgressionManager::ShelterProgressionManager(std::shared_ptr<const BuildingCatalog> c,
                                                     QObject* parent)
    : QObject(parent), catalog(std::move(c)) {
    setObjectName(QStringLiteral("ShelterProgressionManager"));
}

// The given day counts as already settled, so advance_day first does anything on the day after it.
// A negative day is taken as 0.
void ShelterProgressionManager::begin_at_day(qint64 absolute_day) {
    last_production_absolute_day = std::max<qint64>(absolute_day, 0);
}

std::vector<BuildingDefinition> ShelterProgressionManager::definitions() const {
    std::vector<BuildingDefinition> out;
    if (!catalog) return out;
    for (const auto& entry : catalog->definitions)
        if (entry) out.push_back(*entry);
    return out;
}

const BuildingDefinition* ShelterProgressionManager::find_definition(const QString& id) const {
    return catalog ? catalog->find_definition(id) : nullptr;
}

bool ShelterProgressionManager::has_building(const QString& building_id) const {
    return completed_buildings.contains(building_id);
}

// Catalogue order decides, and prerequisites are not looked at, so the result may be a building
// that can't be started yet. Empty means nothing is left to build.
QString ShelterProgressionManager::_next_incomplete_building() const {
    if (!catalog) return {};
    for (const auto& entry : catalog->definitions)
        if (entry && !entry->building_id.isEmpty() && !has_building(entry->building_id))
            return entry->building_id;
    return {};
}

// Needs the building to be in completed_buildings already; otherwise the search could return the
// same id again.
void ShelterProgressionManager::_move_tracking_past(const QString& building_id) {
    if (tracked_project_id == building_id) tracked_project_id = _next_incomplete_building();
}

// Repeated calls for one level change nothing, as the building is added once. A lower level takes
// nothing back, and no signal goes out, so a view that shows projects has to be refreshed by the
// caller.
void ShelterProgressionManager::apply_room_level_projection(const QString& room_id,
                                                            int room_level) {
    const QString building = projected_building(room_id, room_level);
    if (building.isEmpty() || has_building(building)) return;
    completed_buildings << building;
    _move_tracking_past(building);
}

bool ShelterProgressionManager::track_project(const QString& building_id,
                                              InventoryManager* inventory) {
    // Refusing completed buildings keeps the rule that the tracked project is still to be built.
    if (!find_definition(building_id) || has_building(building_id)) return false;
    tracked_project_id = building_id;
    emit project_changed(building_id, project_snapshot(building_id, inventory));
    return true;
}

// Answers for this moment only: no other project running, the prerequisite done, and the full cost
// of every item in stock. An unknown building or a null inventory is a plain no.
bool ShelterProgressionManager::can_build(const QString& building_id,
                                          const InventoryManager* inventory) const {
    const BuildingDefinition* definition = find_definition(building_id);
    if (!definition || !inventory) return false;
    if (has_building(building_id) || !active_project_id.isEmpty()) return false;
    if (!definition->required_building_id.isEmpty() &&
        !has_building(definition->required_building_id))
        return false;
    for (const auto& [item_id, units] : definition->material_costs)
        if (inventory->get_quantity(item_id) < units) return false;
    return true;
}

bool ShelterProgressionManager::start_building(const QString& building_id,
                                               InventoryManager* inventory,
                                               const QStringList& builder_ids,
                                               qint64 absolute_day) {
    if (!can_build(building_id, inventory)) return false;
    // Checked before anything is paid, so a start without a usable builder costs no materials.
    const QStringList builders = unique_non_empty(builder_ids);
    if (builders.isEmpty()) return false;
    const BuildingDefinition& definition = *find_definition(building_id);
    // can_build has just seen every cost in stock, so each removal succeeds.
    for (const auto& [item_id, units] : definition.material_costs)
        inventory->remove_item(item_id, static_cast<int>(units));

    // Set before the snapshot, which then shows the project as running and its materials as met,
    // although they have just left the stock.
    active_project_id = building_id;
    tracked_project_id = building_id;
    assigned_builder_ids = builders;
    construction_started_absolute_day = std::max<qint64>(absolute_day, 0);
    construction_days_remaining = definition.build_duration_days;
    const Record snapshot = project_snapshot(building_id, inventory);
    emit construction_started(building_id, snapshot);
    emit project_changed(building_id, snapshot);
    return true;
}

bool ShelterProgressionManager::is_resident_building(const QString& resident_id) const {
    return !active_project_id.isEmpty() && assigned_builder_ids.contains(resident_id);
}

// Describes a building without changing anything. An unknown id gives an empty record; a null
// inventory counts as owning nothing.
Record ShelterProgressionManager::project_snapshot(const QString& building_id,
                                                   const InventoryManager* inventory) const {
    const BuildingDefinition* definition = find_definition(building_id);
    if (!definition) return Record::object();
    const bool completed = has_building(building_id);
    const bool in_progress = !active_project_id.isEmpty() && active_project_id == building_id;
    const bool prerequisite_met = definition->required_building_id.isEmpty() ||
                                  has_building(definition->required_building_id);

    // A sorted copy: the listing goes by item id, while the definition keeps the data's order.
    auto costs = definition->material_costs;
    std::stable_sort(costs.begin(), costs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Record requirements = Record::array();
    bool materials_met = true;
    for (const auto& [item_id, required] : costs) {
        // The materials of a running project are already paid, so it reports the required amount
        // as owned. Otherwise the stock decides: 3 of 5 leaves 2 missing, and 8 of 5 is held at 0
        // instead of -3.
        const qint64 owned =
            in_progress ? required : (inventory ? inventory->get_quantity(item_id) : 0);
        const qint64 missing = std::max<qint64>(required - owned, 0);
        if (missing > 0) materials_met = false;
        requirements.push_back(Record{{"item_id", to_std(item_id)},
                                      {"required", required},
                                      {"owned", owned},
                                      {"missing", missing}});
    }

    Record out = Record::object();
    out["building_id"] = to_std(definition->building_id);
    out["display_name"] = to_std(definition->display_name);
    out["description"] = to_std(definition->description);
    out["room_id"] = to_std(definition->room_id);
    out["function_feedback"] = to_std(definition->function_feedback);
    out["decision_feedback"] = to_std(definition->decision_feedback);
    out["visual_mode"] = to_std(definition->visual_mode);
    out["resident_capacity_bonus"] = definition->resident_capacity_bonus;
    out["required_building_id"] = to_std(definition->required_building_id);
    out["prerequisite_met"] = prerequisite_met;
    out["requirements"] = requirements;
    out["completed"] = completed;
    out["in_progress"] = in_progress;
    out["active_project_id"] = to_std(active_project_id);
    out["builder_ids"] = rec::from_string_list(in_progress ? assigned_builder_ids : QStringList{});
    out["build_duration_days"] = definition->build_duration_days;
    out["construction_days_remaining"] = in_progress ? construction_days_remaining : 0;
    out["construction_started_absolute_day"] = in_progress ? construction_started_absolute_day : 0;
    out["tracked"] = tracked_project_id == building_id;
    // Worked out from the values above and not by can_build, so both places have to change
    // together when a condition is added.
    out["can_build"] =
        !completed && active_project_id.isEmpty() && materials_met && prerequisite_met;
    return out;
}

Record ShelterProgressionManager::tracked_requirement(const QString& item_id,
                                                      const InventoryManager* inventory) const {
    if (tracked_project_id.isEmpty()) return Record::object();
    const Record snapshot = project_snapshot(tracked_project_id, inventory);
    for (const Record& requirement : rec::get_list(snapshot, "requirements"))
        if (rec::get_text(requirement, "item_id") == item_id) return requirement;
    return Record::object();
}

void ShelterProgressionManager::_complete_active_project(const InventoryManager* inventory) {
    // Kept for the signals below, because the fields are cleared before the snapshot is taken.
    const QString building = active_project_id;
    const QStringList builders = assigned_builder_ids;
    // A room upgrade may have completed the same building while the project was running.
    if (!has_building(building)) completed_buildings << building;
    active_project_id.clear();
    assigned_builder_ids.clear();
    construction_started_absolute_day = 0;
    construction_days_remaining = 0;
    _move_tracking_past(building);

    Record finished = project_snapshot(building, inventory);
    // The project is no longer active, so the snapshot lists no builders; the ones who finished it
    // are put back in.
    finished["builder_ids"] = rec::from_string_list(builders);
    emit building_completed(building, finished);
    // Reports the tracked project, which may be the next one, another chosen through
    // track_project, or none. With none left the id is empty and so is the record.
    emit project_changed(tracked_project_id, tracked_project_id.isEmpty()
                                                 ? Record::object()
                                                 : project_snapshot(tracked_project_id, inventory));
}

// One shared tag is enough: a building tagged a and b produces in weather tagged b alone. With
// tags but no weather it stands still.
bool ShelterProgressionManager::_weather_allows(const BuildingDefinition& definition,
                                                const WeatherDefinition* weather) const {
    if (definition.production_weather_tags.isEmpty()) return true;
    if (!weather) return false;
    for (const QString& tag : definition.production_weather_tags)
        if (weather->response_tags.contains(tag)) return true;
    return false;
}

Record ShelterProgressionManager::advance_day(qint64 absolute_day, const WeatherDefinition* weather,
                                              InventoryManager* inventory,
                                              const WeatherGameplay* weather_gameplay) {
    // A day is settled once, so a repeated or earlier day is ignored. Without an inventory the day
    // isn't marked as settled and can be run again later.
    if (absolute_day <= last_production_absolute_day || !inventory) return Record::object();

    // The start day doesn't count. Started on day 4 with 2 days, the project has 1 left after day
    // 5 and completes on day 6. One call takes off one day, however many days lie between calls.
    if (!active_project_id.isEmpty() && absolute_day > construction_started_absolute_day) {
        construction_days_remaining = std::max<qint64>(construction_days_remaining - 1, 0);
        if (construction_days_remaining == 0)
            _complete_active_project(inventory);
        else
            emit project_changed(active_project_id, project_snapshot(active_project_id, inventory));
    }

    Record produced = Record::object();
    // Runs after construction, so a building completed today already produces today.
    for (const BuildingDefinition& definition : definitions()) {
        if (!has_building(definition.building_id) || definition.daily_output_base_units <= 0)
            continue;
        if (!_weather_allows(definition, weather)) continue;
        // weather_gameplay serves only as a switch: given, the base units pass through the weather
        // calculation; null, they are paid as they are.
        const qint64 units = weather_gameplay
                                 ? WeatherGameplay::water_collection_units(
                                       definition.daily_output_base_units, true, weather)
                                 : definition.daily_output_base_units;
        // add_item is given an int, so an amount beyond its range is skipped, not cut down.
        if (units <= 0 || units > std::numeric_limits<int>::max()) continue;
        // Output the inventory doesn't accept isn't tried again and stays out of the report.
        if (!inventory->add_item(definition.daily_output_item_id, static_cast<int>(units)))
            continue;
        const std::string key = to_std(definition.daily_output_item_id);
        // Adds up when several buildings give the same item: 3 and then 2 units are reported as 5.
        produced[key] = rec::get_int(produced, key, 0) + units;
    }

    // Marked even when nothing was produced, and the report is then still returned with an empty
    // produced; an empty record means the day was not run.
    last_production_absolute_day = absolute_day;
    Record report = Record::object();
    report["absolute_day"] = absolute_day;
    report["weather_id"] = weather ? to_std(weather->weather_id) : std::string();
    report["produced"] = produced;
    last_production_report = report;
    emit daily_production_settled(absolute_day, report);
    return report;
}

Record ShelterProgressionManager::export_state() const {
    Record out = Record::object();
    out["tracked_project_id"] = to_std(tracked_project_id);
    out["completed_buildings"] = rec::from_string_list(completed_buildings);
    out["last_production_absolute_day"] = last_production_absolute_day;
    out["last_production_report"] = last_production_report;
    out["active_project_id"] = to_std(active_project_id);
    out["assigned_builder_ids"] = rec::from_string_list(assigned_builder_ids);
    out["construction_started_absolute_day"] = construction_started_absolute_day;
    out["construction_days_remaining"] = construction_days_remaining;
    return out;
}

// Checks a saved section against the catalogue without touching the current state. Missing keys
// pass where restore_state has a usable default for them.
QStringList ShelterProgressionManager::state_validation_errors(const Record& state) const {
    QStringList errors;
    if (!state.is_object()) {
        errors << QStringLiteral("shelter.building_progression must be a Dictionary");
        return errors;
    }
    const QString tracked = rec::get_text(state, "tracked_project_id");
    if (!tracked.isEmpty() && !find_definition(tracked))
        errors << key_message("tracked_project_id is unknown");

    const Record* completed_value = rec::find(state, "completed_buildings");
    if (completed_value && !completed_value->is_array()) {
        errors << key_message("completed_buildings must be an Array");
    } else if (completed_value) {
        for (const Record& entry : *completed_value)
            if (!find_definition(rec::to_text(entry)))
                errors << key_message("completed_buildings contains an unknown building");
    }

    if (rec::get_int(state, "last_production_absolute_day", 0) < 0)
        errors << key_message("last_production_absolute_day must be >= 0");
    const Record* report = rec::find(state, "last_production_report");
    if (report && !report->is_object())
        errors << key_message("last_production_report must be a Dictionary");

    const QString active = rec::get_text(state, "active_project_id");
    const Record* builders_value = rec::find(state, "assigned_builder_ids");
    if (builders_value && !builders_value->is_array())
        errors << key_message("assigned_builder_ids must be an Array");
    const QStringList builders = rec::get_string_list(state, "assigned_builder_ids");
    const qint64 started = rec::get_int(state, "construction_started_absolute_day", 0);
    const qint64 remaining = rec::get_int(state, "construction_days_remaining", 0);
    if (started < 0) errors << key_message("construction_started_absolute_day must be >= 0");
    if (!active.isEmpty()) {
        const BuildingDefinition* definition = find_definition(active);
        if (!definition) {
            errors << key_message("active_project_id is unknown");
        } else if (remaining > definition->build_duration_days) {
            // A running project may already stand completed: a room upgrade that implies the
            // same building can finish first, and the project still runs out its days.
            errors << key_message("construction_days_remaining exceeds the build duration");
        }
        // Counted after dropping empty ids, the way restore_state will keep them.
        if (unique_non_empty(builders).isEmpty())
            errors << key_message("active project requires at least one builder");
        if (remaining <= 0) errors << key_message("active project requires remaining days > 0");
    } else {
        if (!builders.isEmpty()) errors << key_message("inactive project cannot keep builders");
        if (remaining != 0) errors << key_message("inactive project requires remaining days == 0");
    }
    return errors;
}

// Validates the whole section before the first write, so a refused one leaves the current state
// intact.
bool ShelterProgressionManager::restore_state(const Record& state, bool emit_changes) {
    if (!state_validation_errors(state).isEmpty()) return false;
    completed_buildings.clear();
    for (const QString& id : rec::get_string_list(state, "completed_buildings"))
        if (!completed_buildings.contains(id)) completed_buildings << id;
    last_production_absolute_day = rec::get_int(state, "last_production_absolute_day", 0);
    last_production_report = rec::get_record(state, "last_production_report");
    active_project_id = rec::get_text(state, "active_project_id");
    // Without an active project the builders, start day and remaining days are reset whatever was
    // saved, so the idle state has a single form.
    assigned_builder_ids =
        active_project_id.isEmpty()
            ? QStringList{}
            : unique_non_empty(rec::get_string_list(state, "assigned_builder_ids"));
    construction_started_absolute_day =
        active_project_id.isEmpty() ? 0
                                    : rec::get_int(state, "construction_started_absolute_day", 0);
    construction_days_remaining =
        active_project_id.isEmpty() ? 0 : rec::get_int(state, "construction_days_remaining", 0);
    // The tracked project is never a completed building, and is empty only when all are done.
    tracked_project_id = rec::get_text(state, "tracked_project_id");
    // Needs completed_buildings restored first, as both the check and the search read it.
    if (tracked_project_id.isEmpty() || has_building(tracked_project_id))
        tracked_project_id = _next_incomplete_building();
    // No inventory is at hand, so a tracked project that isn't running shows its materials as
    // missing; a listener that needs real amounts has to ask project_snapshot with an inventory.
    if (emit_changes)
        emit project_changed(tracked_project_id,
                             tracked_project_id.isEmpty()
                                 ? Record::object()
                                 : project_snapshot(tracked_project_id, nullptr));
    return true;
}
