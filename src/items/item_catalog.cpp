#include "items/item_catalog.h"
#include "common/record_slots.h"

#include "common/config_loader.h"

#include <QSet>

const ItemDefinition* ItemCatalog::find_definition(const QString& item_id) const {
    for (const auto& entry : definitions) {
        if (entry && entry->item_id == item_id) return &*entry;
    }
    return nullptr;
}

QStringList ItemCatalog::validation_errors() const {
    QStringList errors;
    if (definitions.empty()) {
        errors << QStringLiteral("ItemCatalog.definitions must not be empty");
        return errors;
    }
    QSet<QString> seen;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const QString prefix = QStringLiteral("definitions[%1]").arg(i);
        const auto& entry = definitions[i];
        if (!entry) {
            errors << prefix + QStringLiteral(" is null");
            continue;
        }
        const ItemDefinition& d = *entry;
        if (d.item_id.isEmpty()) {
            errors << prefix + QStringLiteral(".item_id must not be empty");
        } else if (seen.contains(d.item_id)) {
            errors << QStringLiteral("duplicate item_id: %1").arg(d.item_id);
        } else {
            seen.insert(d.item_id);
        }
        if (d.display_name.isEmpty())
            errors << prefix + QStringLiteral(".display_name must not be empty");
        if (d.description.isEmpty())
            errors << prefix + QStringLiteral(".description must not be empty");
        if (!ItemDefinition::VALID_CATEGORIES.contains(d.category))
            errors << QStringLiteral("%1.category is invalid: %2").arg(prefix, d.category);
        if (d.icon_path.isEmpty())
            errors << prefix + QStringLiteral(".icon_path must not be empty");
        if (d.weight < 0.0) errors << prefix + QStringLiteral(".weight must be >= 0.0");
        if (d.max_stack < 1) errors << prefix + QStringLiteral(".max_stack must be >= 1");
        const bool has_effect = d.use_effects && d.use_effects->has_any_effect();
        if (ItemDefinition::CONSUMABLE_CATEGORIES.contains(d.category)) {
            if (!has_effect)
                errors << prefix + QStringLiteral(" consumable must define a non-zero use effect");
        } else if (has_effect) {
            errors << prefix + QStringLiteral(" non-consumable must not define use effects");
        }
    }
    return errors;
}

ItemCatalog ItemCatalog::from_record(const Record& record) {
    ItemCatalog catalog;
    catalog.definitions = record_slots<ItemDefinition>(rec::get_list(record, "definitions"));
    return catalog;
}

Record ItemCatalog::to_record() const {
    Record out = Record::object();
    out["definitions"] = slots_record(definitions);
    return out;
}

std::shared_ptr<ItemCatalog> ItemCatalog::load(const QString& data_id, QString* error) {
    QString reason;
    auto catalog = load_catalog<ItemCatalog>(data_id, QStringLiteral("item catalog"), &reason);
    if (error) *error = reason;
    return catalog;
}
