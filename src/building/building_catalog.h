#pragma once
// The shelter's permanent buildings, in the order every listing uses.

#include "building/building_definition.h"
#include "common/record.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class BuildingCatalog {
public:
    inline static const QString DEFAULT_PATH = QStringLiteral("data/buildings/building_catalog");

    // Any entry may be an empty slot (a null in the data file).
    std::vector<std::optional<BuildingDefinition>> definitions;

    // The first non-empty entry with that id, or null.
    const BuildingDefinition* find_definition(const QString& building_id) const;
    QStringList validation_errors() const;

    // The data file's record: {"definitions": [ {...} | null, ... ]}.
    static BuildingCatalog from_record(const Record& record);
    Record to_record() const;
    // Null when the file is missing or holds no catalogue record (the reason goes to `error`).
    static std::shared_ptr<BuildingCatalog> load(const QString& data_id = DEFAULT_PATH,
                                                 QString* error = nullptr);
};
