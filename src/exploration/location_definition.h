#pragma once
// A place a party can search, and the rows of its loot table. Read-only data records loaded
// from data/locations/<id>.json; they only hold values and check them.

#include "common/record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class ExplorationLootEntry {
public:
    QString item_id;
    qint64 min_quantity = 1;
    qint64 max_quantity = 1;
    double unit_weight = 0.0;  // kg per unit while carried; belongs to the row, not the item
    double find_chance = 1.0;

    QStringList validation_errors() const;

    // Fields of the wrong type keep their defaults.
    static ExplorationLootEntry from_record(const Record& record);
};

class LocationDefinition {
public:
    QString location_id;
    QString display_name;
    QString description;
    double distance = 0.0;  // km, one way
    qint64 danger = 0;
    double resource_abundance = 50.0;
    // A table row may be empty (null in the file); the checks report it and the draws skip it.
    QList<std::optional<ExplorationLootEntry>> loot_entries;
    QString image_path;
    qint64 refresh_min_days = 1;
    qint64 refresh_max_days = 1;

    QStringList validation_errors() const;
    bool is_valid() const { return validation_errors().isEmpty(); }

    QString abundance_label() const { return abundance_label(resource_abundance); }
    static QString abundance_label(double value);

    static LocationDefinition from_record(const Record& record);

    // The file data/locations/<location_id>; nothing for a missing or malformed file.
    static std::optional<LocationDefinition> load(const QString& location_id);
    // The shipped locations in master order; a missing file or a repeated id is skipped.
    static QList<LocationDefinition> load_shipped();

    // The location of that id in a loaded list, or null.
    static const LocationDefinition* find_in(const QList<LocationDefinition>& locations,
                                             const QString& location_id);
};
