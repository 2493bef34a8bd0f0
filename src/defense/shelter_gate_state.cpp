/*
 * Tracks the gate's level and current durability, and derives everything else it reports from the
 * config at that level. Damage lowers durability, a repair paid from the stockpile fills it again,
 * and a hall upgrade raises level and durability together. Successful operations announce
 * themselves through signals that carry a full snapshot, so listeners need no second query. Saving
 * covers just the two stored numbers, and a restore checks them against the config before it
 * writes either, so the config has to be set first.
 */
#include "defense/shelter_gate_state.h"

#include "common/approx.h"
#include "items/inventory_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

ShelterGateState::ShelterGateState(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ShelterGateState"));
}

void ShelterGateState::initialize() {
    // Level comes first because max_durability() reads it.
    level = config ? config->initial_level : 1;
    current_durability = max_durability();
    emit gate_changed(snapshot());
}

bool ShelterGateState::apply_hall_room_level(int room_level) {
    if (!config) return false;
    const int wanted = config->clamp_level(room_level);
    // The gate never drops a level: an equal or lower room level returns false and emits nothing.
    if (wanted <= level) return false;
    // Taken before the level changes, since both maxima come from the same method.
    const int old_max = max_durability();
    level = wanted;
    const int new_max = max_durability();
    // The gain in maximum is added to what is left, so wear carries over: 80 of 100 with a new
    // maximum of 150 becomes 130 of 150. A gate at 0 comes back to life the same way. A lower new
    // maximum adds nothing, and the clamp below trims to it.
    const qint64 raised =
        qint64(current_durability) + std::max<qint64>(qint64(new_max) - old_max, 0);
    current_durability = static_cast<int>(std::clamp<qint64>(raised, 0, std::max(new_max, 0)));
    const Record s = snapshot();
    emit gate_upgraded(s);
    emit gate_changed(s);
    return true;
}

std::vector<std::pair<QString, int>> ShelterGateState::repair_costs() const {
    std::vector<std::pair<QString, int>> costs;
    if (!config) return costs;
    const qint64 missing = qint64(max_durability()) - current_durability;
    if (missing <= 0) return costs;
    // At least 1, or the division below could divide by zero.
    const qint64 points = std::max(config->repair_points_per_batch, 1);
    // Rounds up to whole batches: 45 missing at 20 points per batch gives (45 + 19) / 20 = 3.
    const qint64 batches = (missing + points - 1) / points;
    for (const auto& [item_id, units] : config->repair_costs_per_batch) {
        const qint64 total =
            std::clamp<qint64>(qint64(units) * batches, std::numeric_limits<int>::min(),
                               std::numeric_limits<int>::max());
        costs.emplace_back(item_id, static_cast<int>(total));
    }
    return costs;
}

Record ShelterGateState::repair_costs_record() const {
    Record r = Record::object();
    for (const auto& [item_id, units] : repair_costs()) r[to_std(item_id)] = units;
    return r;
}

bool ShelterGateState::can_repair(const InventoryManager* stockpile, bool workshop_ready) const {
    if (!workshop_ready || !stockpile) return false;
    const auto costs = repair_costs();
    // An empty list means there is nothing to repair or nothing to pay with, and both count as not
    // repairable.
    if (costs.empty()) return false;
    for (const auto& [item_id, units] : costs) {
        // Every item is checked before repair() removes the first one, so a shortage cannot leave
        // a half-paid repair.
        if (stockpile->get_quantity(item_id) < units) return false;
    }
    return true;
}

bool ShelterGateState::repair(InventoryManager* stockpile, bool workshop_ready) {
    if (!can_repair(stockpile, workshop_ready)) return false;
    for (const auto& [item_id, units] : repair_costs()) {
        // A zero-unit entry costs nothing; the stockpile refuses a removal of nothing.
        if (units > 0) stockpile->remove_item(item_id, units);
    }
    // Raised after the loop, because repair_costs() is computed from the durability still missing.
    current_durability = max_durability();
    emit gate_repaired(snapshot());
    emit gate_changed(snapshot());
    return true;
}

int ShelterGateState::apply_damage(int raw_damage) {
    if (raw_damage <= 0 || is_broken()) return 0;
    // The epsilon keeps float noise (70 * 0.9 = 63.00000000000001) from rounding a whole
    // product up into the next point.
    const double scaled = double(raw_damage) * (1.0 - damage_reduction());
    // Fractions round up against the gate: 25 raw at a reduction of 0.1 scales to 22.5 and costs
    // 23.
    const double rounded = std::ceil(scaled - APPROX_EPSILON);
    // A reduction far below 0 from a bad record overflows to infinity: that is a huge hit, not
    // the smallest one.
    const qint64 damage =
        std::isnan(rounded) ? 1 : static_cast<qint64>(std::clamp(rounded, 1.0, 1e15));
    // The hit stops at 0: 30 damage on 12 durability removes and returns 12.
    const int removed = static_cast<int>(std::min<qint64>(damage, current_durability));
    current_durability -= removed;
    emit gate_changed(snapshot());
    return removed;
}

int ShelterGateState::max_durability() const { return config ? config->max_durability(level) : 0; }

int ShelterGateState::defense() const {
    if (is_broken() || !config) return 0;
    return config->defense(level);
}

double ShelterGateState::damage_reduction() const {
    if (is_broken() || !config) return 0.0;
    return config->damage_reduction(level);
}

Record ShelterGateState::snapshot() const {
    Record s = Record::object();
    s["level"] = level;
    s["maximum_level"] = config ? config->maximum_level : level;
    s["current_durability"] = current_durability;
    s["max_durability"] = max_durability();
    s["defense"] = defense();
    s["damage_reduction"] = damage_reduction();
    s["broken"] = is_broken();
    s["repair_costs"] = repair_costs_record();
    return s;
}

Record ShelterGateState::export_state() const {
    Record s = Record::object();
    // Maximum, defence and costs are left out because they follow from the config and these two
    // values.
    s["level"] = level;
    s["current_durability"] = current_durability;
    return s;
}

QStringList ShelterGateState::state_validation_errors(const Record& state) const {
    const qint64 saved_level = rec::get_int(state, "level", 0);
    // The level is checked first, since the durability limit below is looked up with it.
    if (!config || saved_level < config->initial_level || saved_level > config->maximum_level)
        return {QStringLiteral("shelter.gate.level is outside the configured range")};
    // The default of -1 makes a missing durability fail the range check rather than load as a
    // broken gate.
    const qint64 durability = rec::get_int(state, "current_durability", -1);
    if (durability < 0 || durability > config->max_durability(static_cast<int>(saved_level)))
        return {QStringLiteral("shelter.gate.current_durability is outside the level maximum")};
    return {};
}

bool ShelterGateState::restore_state(const Record& state, bool emit_changes) {
    // A refused record leaves the current level and durability as they were.
    if (!state_validation_errors(state).isEmpty()) return false;
    level = static_cast<int>(rec::get_int(state, "level", 0));
    current_durability = static_cast<int>(rec::get_int(state, "current_durability", -1));
    if (emit_changes) emit gate_changed(snapshot());
    return true;
}
