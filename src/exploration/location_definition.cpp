/*
 * Builds location definitions from data records and lists what is wrong with them. Reading is
 * lenient: from_record copies what it finds and judges nothing, so an out-of-range value reaches
 * the object and shows up only when validation_errors runs. load adds the file access, and
 * load_shipped sends each id of the fixed list through load. Neither runs the checks, so a loaded
 * location is not yet a validated one.
 */
#include "exploration/location_definition.h"

#include "common/error_log.h"
#include "common/game_data.h"
#include "common/game_ids.h"

// Tests go on after a failure, so one call reports all the problems of a row. A quantity range of
// 0 to 0 passes, while 3 to 2 is refused because the maximum lies below the minimum.
QStringList ExplorationLootEntry::validation_errors() const {
    QStringList errors;
    if (item_id.isEmpty()) errors << QStringLiteral("item_id must not be empty");
    if (min_quantity < 0) errors << QStringLiteral("min_quantity must be >= 0");
    if (max_quantity < min_quantity)
        errors << QStringLiteral("max_quantity must be >= min_quantity");
    if (unit_weight < 0.0) errors << QStringLiteral("unit_weight must be >= 0.0");
    if (find_chance < 0.0 || find_chance > 1.0)
        errors << QStringLiteral("find_chance must be between 0.0 and 1.0");
    return errors;
}

ExplorationLootEntry ExplorationLootEntry::from_record(const Record& record) {
    ExplorationLootEntry entry;
    // The member's initial value is passed as the fallback, so the defaults are written only in
    // the class.
    entry.item_id = rec::get_text(record, "item_id", entry.item_id);
    entry.min_quantity = rec::get_int(record, "min_quantity", entry.min_quantity);
    entry.max_quantity = rec::get_int(record, "max_quantity", entry.max_quantity);
    entry.unit_weight = rec::get_real(record, "unit_weight", entry.unit_weight);
    entry.find_chance = rec::get_real(record, "find_chance", entry.find_chance);
    return entry;
}

// The description and the image path are not checked and may be blank. Range limits are inclusive,
// so danger 0 and 5 both pass.
QStringList LocationDefinition::validation_errors() const {
    QStringList errors;
    if (location_id.isEmpty()) errors << QStringLiteral("location_id must not be empty");
    if (display_name.isEmpty()) errors << QStringLiteral("display_name must not be empty");
    if (distance < 0.0) errors << QStringLiteral("distance must be >= 0.0");
    if (danger < 0 || danger > 5) errors << QStringLiteral("danger must be between 0 and 5");
    if (resource_abundance < 0.0 || resource_abundance > 100.0)
        errors << QStringLiteral("resource_abundance must be between 0 and 100");
    if (loot_entries.isEmpty()) errors << QStringLiteral("loot_entries must not be empty");
    if (refresh_min_days < 1) errors << QStringLiteral("refresh_min_days must be >= 1");
    if (refresh_max_days < refresh_min_days)
        errors << QStringLiteral("refresh_max_days must be >= refresh_min_days");
    // The index counts from zero and matches the position in the file, because from_record keeps a
    // placeholder for a row that is not an object. An error in the third row therefore starts with
    // "loot_entries[2]".
    for (qsizetype i = 0; i < loot_entries.size(); ++i) {
        const auto& entry = loot_entries.at(i);
        if (!entry) {
            errors << QStringLiteral("loot_entries[%1] must not be null").arg(i);
            continue;
        }
        for (const QString& message : entry->validation_errors())
            errors << QStringLiteral("loot_entries[%1]: %2").arg(i).arg(message);
    }
    return errors;
}

QString LocationDefinition::abundance_label(double value) {
    if (value >= 75.0) return QStringLiteral("丰富");
    if (value >= 45.0) return QStringLiteral("一般");
    if (value >= 20.0) return QStringLiteral("匮乏");
    return QStringLiteral("枯竭");
}

LocationDefinition LocationDefinition::from_record(const Record& record) {
    LocationDefinition location;
    location.location_id = rec::get_text(record, "location_id");
    location.display_name = rec::get_text(record, "display_name");
    location.description = rec::get_text(record, "description");
    location.distance = rec::get_real(record, "distance", location.distance);
    location.danger = rec::get_int(record, "danger", location.danger);
    location.resource_abundance =
        rec::get_real(record, "resource_abundance", location.resource_abundance);
    for (const Record& row : rec::get_list(record, "loot_entries")) {
        // Anything that is not an object is an empty row, reported by the checks.
        if (row.is_object())
            location.loot_entries.append(ExplorationLootEntry::from_record(row));
        else
            location.loot_entries.append(std::nullopt);
    }
    location.image_path = rec::get_text(record, "image_path");
    location.refresh_min_days = rec::get_int(record, "refresh_min_days", location.refresh_min_days);
    location.refresh_max_days = rec::get_int(record, "refresh_max_days", location.refresh_max_days);
    return location;
}

std::optional<LocationDefinition> LocationDefinition::load(const QString& location_id) {
    const DataFile file = GameData::load(QStringLiteral("data/locations/") + location_id);
    if (!file.ok()) return std::nullopt;
    // A file that was read but holds, say, an array is reported here by its id; a failed read
    // returns above without a message from this function.
    if (!file.record.is_object()) {
        report_error(QStringLiteral("location file must hold an object: %1").arg(location_id));
        return std::nullopt;
    }
    return from_record(file.record);
}

QList<LocationDefinition> LocationDefinition::load_shipped() {
    QList<LocationDefinition> locations;
    for (const QString& id : game_ids::LOCATION_IDS) {
        std::optional<LocationDefinition> location = load(id);
        // The repeat test uses the id written inside the file, not the one it was requested by, so
        // the first file to claim an id keeps it.
        if (!location || find_in(locations, location->location_id)) continue;
        locations.append(*location);
    }
    return locations;
}

// The pointer leads into the caller's list and holds only while that list is alive and unchanged.
const LocationDefinition* LocationDefinition::find_in(const QList<LocationDefinition>& locations,
                                                      const QString& location_id) {
    for (const LocationDefinition& location : locations) {
        if (location.location_id == location_id) return &location;
    }
    return nullptr;
}
