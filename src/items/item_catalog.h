#pragma once
// Every kind of item in the game, loaded once from data/items/item_catalog.

#include "common/record.h"
#include "items/item_definition.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class ItemCatalog {
public:
    inline static const QString DEFAULT_PATH = QStringLiteral("data/items/item_catalog");

    // Any entry may be an empty slot (a null in the data file).
    std::vector<std::optional<ItemDefinition>> definitions;

    // The first non-empty entry with that id, or null. A later duplicate is never found.
    const ItemDefinition* find_definition(const QString& item_id) const;
    QStringList validation_errors() const;

    // The data file's record: {"definitions": [ {...} | null, ... ]}.
    static ItemCatalog from_record(const Record& record);
    Record to_record() const;
    // Null when the file is missing or is no catalogue record (the reason goes to `error`).
    // A catalogue that loads may still fail validation_errors; the caller decides.
    static std::shared_ptr<ItemCatalog> load(const QString& data_id = DEFAULT_PATH,
                                             QString* error = nullptr);
};
