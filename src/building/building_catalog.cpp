/*
 * Looks up buildings by id, collects the faults of a whole list, and turns the list into a record
 * and back. An empty slot is skipped by lookup and reported by validation, and it keeps its index.
 */
#include "building/building_catalog.h"
#include "common/record_slots.h"

#include "common/config_loader.h"

#include <QSet>

// The pointer aims into the definitions vector, so it is only good until that vector changes.
const BuildingDefinition* BuildingCatalog::find_definition(const QString& building_id) const {
    for (const auto& entry : definitions)
        if (entry && entry->building_id == building_id) return &*entry;
    return nullptr;
}

QStringList BuildingCatalog::validation_errors() const {
    QStringList errors;
    QSet<QString> seen;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const auto& entry = definitions[i];
        if (!entry) {
            errors << QStringLiteral("definitions[%1] must not be null").arg(i);
            continue;
        }
        for (const QString& message : entry->validation_errors())
            errors << QStringLiteral("definitions[%1]: %2").arg(i).arg(message);
        // An empty id has already been reported by the entry itself; two of them would otherwise
        // also count as duplicates.
        if (entry->building_id.isEmpty()) continue;
        if (seen.contains(entry->building_id))
            errors << QStringLiteral("duplicate building_id: %1").arg(entry->building_id);
        seen.insert(entry->building_id);
    }
    return errors;
}

BuildingCatalog BuildingCatalog::from_record(const Record& record) {
    BuildingCatalog catalog;
    catalog.definitions = record_slots<BuildingDefinition>(rec::get_list(record, "definitions"));
    return catalog;
}

Record BuildingCatalog::to_record() const {
    Record out = Record::object();
    out["definitions"] = slots_record(definitions);
    return out;
}

std::shared_ptr<BuildingCatalog> BuildingCatalog::load(const QString& data_id, QString* error) {
    QString reason;
    auto catalog =
        load_catalog<BuildingCatalog>(data_id, QStringLiteral("building catalog"), &reason);
    // Written on success too, so an old message in the caller's string is replaced.
    if (error) *error = reason;
    return catalog;
}
