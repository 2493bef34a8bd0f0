#pragma once
// The shelter's single shared stockpile: a count per item id, no slots, no capacity.

#include "common/record.h"
#include "items/item_catalog.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class ResidentVitals;

// One row of list_items.
struct InventoryEntry {
    ItemDefinition definition;
    int quantity = 0;
    int stack_count = 0;      // quantity / max_stack, rounded up
    double total_weight = 0;  // weight * quantity, kilograms
};

class InventoryManager : public QObject {
    Q_OBJECT
public:
    explicit InventoryManager(QObject* parent = nullptr);

    // Shared and read-only. Without one no id is known and every add is refused.
    std::shared_ptr<const ItemCatalog> catalog;
    void set_catalog(std::shared_ptr<const ItemCatalog> value) { catalog = std::move(value); }

    bool add_item(const QString& item_id, int quantity = 1);
    // All or nothing; does not consult the catalogue.
    bool remove_item(const QString& item_id, int quantity = 1);
    int get_quantity(const QString& item_id) const;
    int get_stack_count(const QString& item_id) const;
    // One entry per held id the catalogue knows, by ascending id text.
    QList<InventoryEntry> list_items() const;
    double get_total_weight() const;
    // Uses one unit on a resident. Screens and combat go through the mortality manager's
    // use_item instead, which handles first aid on dying residents.
    bool use_item(const QString& item_id, ResidentVitals* target);

    // Held ids with their counts, in the order they were first added.
    const QList<QPair<QString, int>>& quantities() const { return quantities_; }

    Record export_state() const;
    static QStringList state_validation_errors(const Record& state);
    bool restore_state(const Record& state, bool emit_changes = true);

signals:
    // Raised by add_item before inventory_changed.
    void item_added(const QString& item_id, int quantity);
    void inventory_changed(const QString& item_id, int old_quantity, int new_quantity);
    void item_used(const QString& item_id, ResidentVitals* target);

private:
    int index_of(const QString& item_id) const;
    QList<QPair<QString, int>> quantities_;
};
