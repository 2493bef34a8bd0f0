#include "items/inventory_manager.h"

#include "residents/resident_vitals.h"

#include <algorithm>
#include <limits>

namespace {
constexpr qint64 MAX_COUNT = std::numeric_limits<int>::max();
}

InventoryManager::InventoryManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("InventoryManager"));
}

int InventoryManager::index_of(const QString& item_id) const {
    for (int i = 0; i < quantities_.size(); ++i) {
        if (quantities_[i].first == item_id) return i;
    }
    return -1;
}

bool InventoryManager::add_item(const QString& item_id, int quantity) {
    if (quantity <= 0) return false;
    if (!catalog || catalog->find_definition(item_id) == nullptr) return false;
    const int index = index_of(item_id);
    const int old_count = index < 0 ? 0 : quantities_[index].second;
    // A count past the int range cannot be stored; refuse rather than wrap.
    if (static_cast<qint64>(old_count) + quantity > MAX_COUNT) return false;
    const int new_count = old_count + quantity;
    if (index < 0)
        quantities_.append({item_id, new_count});
    else
        quantities_[index].second = new_count;
    emit item_added(item_id, quantity);
    emit inventory_changed(item_id, old_count, new_count);
    return true;
}

bool InventoryManager::remove_item(const QString& item_id, int quantity) {
    if (quantity <= 0) return false;
    const int index = index_of(item_id);
    const int old_count = index < 0 ? 0 : quantities_[index].second;
    if (quantity > old_count) return false;
    const int new_count = old_count - quantity;
    if (new_count == 0)
        quantities_.removeAt(index);
    else
        quantities_[index].second = new_count;
    emit inventory_changed(item_id, old_count, new_count);
    return true;
}

int InventoryManager::get_quantity(const QString& item_id) const {
    const int index = index_of(item_id);
    return index < 0 ? 0 : quantities_[index].second;
}

int InventoryManager::get_stack_count(const QString& item_id) const {
    if (!catalog) return 0;
    const ItemDefinition* definition = catalog->find_definition(item_id);
    if (definition == nullptr) return 0;
    const int count = get_quantity(item_id);
    if (count <= 0) return 0;
    const int stack = std::max(definition->max_stack, 1);
    return static_cast<int>((static_cast<qint64>(count) + stack - 1) / stack);
}

QList<InventoryEntry> InventoryManager::list_items() const {
    QList<InventoryEntry> entries;
    if (!catalog) return entries;
    for (const auto& [item_id, count] : quantities_) {
        const ItemDefinition* definition = catalog->find_definition(item_id);
        if (definition == nullptr) continue;
        InventoryEntry entry;
        entry.definition = *definition;
        entry.quantity = count;
        entry.stack_count = get_stack_count(item_id);
        entry.total_weight = definition->weight * count;
        entries.append(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const InventoryEntry& a, const InventoryEntry& b) {
        return a.definition.item_id < b.definition.item_id;
    });
    return entries;
}

double InventoryManager::get_total_weight() const {
    double total = 0.0;
    for (const InventoryEntry& entry : list_items()) total += entry.total_weight;
    return total;
}

bool InventoryManager::use_item(const QString& item_id, ResidentVitals* target) {
    if (target == nullptr || target->is_dying || target->is_dead) return false;
    if (!catalog) return false;
    const ItemDefinition* definition = catalog->find_definition(item_id);
    if (definition == nullptr || !definition->is_consumable()) return false;
    if (get_quantity(item_id) < 1) return false;
    // Copy first: a listener reacting to the vitals change must not see a dangling definition.
    const std::optional<ItemUseEffects> effects = definition->use_effects;
    // A fatal effect puts the resident into the dying state inside this call (the mortality
    // rules watch the record), before the unit is taken and the use announced.
    target->apply_effects(effects, item_id);
    remove_item(item_id, 1);
    emit item_used(item_id, target);
    return true;
}

// In ascending id order, the order a save file keeps: a stock loaded from a file and the stock
// it was saved from export the same section, whatever order the items first came in.
Record InventoryManager::export_state() const {
    QList<QPair<QString, int>> held;
    for (const auto& entry : quantities_)
        if (entry.second > 0) held.append(entry);
    std::sort(held.begin(), held.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Record quantities = Record::object();
    for (const auto& [item_id, count] : held) quantities[to_std(item_id)] = count;
    Record out = Record::object();
    out["quantities"] = quantities;
    return out;
}

QStringList InventoryManager::state_validation_errors(const Record& state) {
    // A section that is no dictionary at all is corrupt, not an empty stockpile.
    if (!state.is_object()) return {QStringLiteral("inventory must be a Dictionary")};
    const Record* quantities = rec::find(state, "quantities");
    if (quantities == nullptr) return {};
    if (!quantities->is_object())
        return {QStringLiteral("inventory.quantities must be a Dictionary")};
    QStringList errors;
    for (auto it = quantities->begin(); it != quantities->end(); ++it) {
        if (rec::to_int(it.value(), 0) < 0)
            errors << QStringLiteral("inventory quantity must not be negative: %1")
                          .arg(to_qstring(it.key()));
    }
    return errors;
}

bool InventoryManager::restore_state(const Record& state, bool emit_changes) {
    if (!state_validation_errors(state).isEmpty()) return false;
    const QList<QPair<QString, int>> old_quantities = quantities_;
    QList<QPair<QString, int>> restored;
    const Record* quantities = rec::find(state, "quantities");
    if (quantities != nullptr) {
        for (auto it = quantities->begin(); it != quantities->end(); ++it) {
            const qint64 count = std::min(rec::to_int(it.value(), 0), MAX_COUNT);
            const QString item_id = to_qstring(it.key());
            // Unknown ids and empty counts are dropped: they could never be held.
            if (count <= 0 || !catalog || catalog->find_definition(item_id) == nullptr) continue;
            restored.append({item_id, static_cast<int>(count)});
        }
    }
    quantities_ = restored;
    if (emit_changes) {
        auto count_in = [](const QList<QPair<QString, int>>& list, const QString& id) {
            for (const auto& [item_id, count] : list)
                if (item_id == id) return count;
            return 0;
        };
        for (const auto& [item_id, old_count] : old_quantities) {
            const int new_count = count_in(quantities_, item_id);
            if (new_count != old_count) emit inventory_changed(item_id, old_count, new_count);
        }
        for (const auto& [item_id, new_count] : quantities_) {
            bool was_held = false;
            for (const auto& entry : old_quantities) was_held = was_held || entry.first == item_id;
            if (!was_held) emit inventory_changed(item_id, 0, new_count);
        }
    }
    return true;
}
