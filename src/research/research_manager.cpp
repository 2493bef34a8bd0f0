/*
 * Spends one core item on a single research path and lets one resident at a time carry the ability
 * that comes with one of the two. choose_path must succeed with the ability path before
 * equip_danger_sense does anything. The choice is kept here, but the equipped ability lives on the
 * residents' vitals and is not part of export_state.
 */
#include "research/research_manager.h"

#include "common/game_ids.h"
#include "items/inventory_manager.h"

#include <algorithm>

ResearchManager::ResearchManager(std::shared_ptr<const ResearchConfig> c, QObject* parent)
    : QObject(parent), config(std::move(c)) {
    setObjectName(QStringLiteral("ResearchManager"));
}

const ResearchConfig& ResearchManager::_config() const {
    static const ResearchConfig defaults;
    return config ? *config : defaults;
}

bool ResearchManager::choose_path(const QString& path_id, InventoryManager* inventory,
                                  bool workbench_completed, qint64 absolute_day) {
    // A path, once chosen, is final: every later call fails here, before the inventory is touched.
    if (!chosen_path_id.isEmpty() || !workbench_completed || !inventory) return false;
    const ResearchConfig& c = _config();
    if (path_id.isEmpty() || (path_id != c.warning_path_id && path_id != c.ability_path_id))
        return false;
    // Removing the core is the last condition, so a refused choice costs nothing.
    if (!inventory->remove_item(c.core_item_id, 1)) return false;
    chosen_path_id = path_id;
    // At least 1, because a day of 0 stands for no research and would fail validation next to a
    // chosen path.
    completed_absolute_day = std::max<qint64>(absolute_day, 1);
    emit research_completed(path_id);
    return true;
}

bool ResearchManager::equip_danger_sense(const QString& resident_id,
                                         const ResidentVitalsMap& vitals_by_resident) {
    if (!has_danger_sense_research()) return false;
    if (!game_ids::RESIDENT_IDS.contains(resident_id)) return false;
    ResidentVitals* target = vitals_by_resident.value(resident_id, nullptr);
    if (!target || target->is_dead) return false;
    // The target has been checked by now, so a refused request leaves the ability where it was.
    // The loop clears whatever active ability each resident has, the target included, before the
    // new one is set.
    for (ResidentVitals* vitals : vitals_by_resident)
        if (vitals) vitals->active_ability_id.clear();
    target->active_ability_id = _config().danger_sense_ability_id;
    emit ability_equipped(resident_id, target->active_ability_id);
    return true;
}

bool ResearchManager::has_warning_array() const {
    // The test for an empty choice keeps a config with an empty path id from counting as
    // researched.
    return !chosen_path_id.isEmpty() && chosen_path_id == _config().warning_path_id;
}

bool ResearchManager::has_danger_sense_research() const {
    return !chosen_path_id.isEmpty() && chosen_path_id == _config().ability_path_id;
}

bool ResearchManager::resident_has_danger_sense(const ResidentVitals* vitals) const {
    return vitals && has_danger_sense_research() &&
           vitals->active_ability_id == _config().danger_sense_ability_id;
}

Record ResearchManager::export_state() const {
    Record out = Record::object();
    out["chosen_path_id"] = to_std(chosen_path_id);
    out["completed_absolute_day"] = completed_absolute_day;
    return out;
}

QStringList ResearchManager::state_validation_errors(const Record& state) const {
    QStringList errors;
    const QString path = rec::get_text(state, "chosen_path_id");
    const qint64 day = rec::get_int(state, "completed_absolute_day", 0);
    const ResearchConfig& c = _config();
    if (!path.isEmpty() && path != c.warning_path_id && path != c.ability_path_id)
        errors << QStringLiteral("research.chosen_path_id is unknown");
    if (day < 0) errors << QStringLiteral("research.completed_absolute_day must be >= 0");
    // Either both are set or neither is: an empty path with day 3 is an error, and so is a chosen
    // path with day 0.
    if (path.isEmpty() != (day == 0))
        errors << QStringLiteral("research path and completion day must agree");
    return errors;
}

bool ResearchManager::restore_state(const Record& state) {
    if (!state_validation_errors(state).isEmpty()) return false;
    chosen_path_id = rec::get_text(state, "chosen_path_id");
    completed_absolute_day = rec::get_int(state, "completed_absolute_day", 0);
    return true;
}
