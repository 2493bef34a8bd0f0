#pragma once
// The weather kinds, in a significant order: every draw walks the list in order and a draw
// without a winner falls back to the last entry.

#include "common/record.h"
#include "weather/weather_definition.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class WeatherCatalog {
public:
    static inline const QString DEFAULT_PATH = QStringLiteral("data/weather/weather_catalog");

    // An entry that is not a record in the data stays null, and validation names it.
    std::vector<WeatherDefinitionPtr> definitions;

    // The first definition with that id, or null.
    WeatherDefinitionPtr find_definition(const QString& weather_id) const;
    QStringList validation_errors() const;

    static WeatherCatalog from_record(const Record& record);
    // Read afresh from the game data; null when the file is missing, malformed or no record.
    static std::shared_ptr<const WeatherCatalog> load(const QString& id = DEFAULT_PATH);
};

using WeatherCatalogPtr = std::shared_ptr<const WeatherCatalog>;
