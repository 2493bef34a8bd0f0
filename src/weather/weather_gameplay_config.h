#pragma once
// Tuning of the weather's part in an expedition's risk and intel.

#include "common/record.h"

#include <QString>
#include <QStringList>

#include <optional>

class WeatherGameplayConfig {
public:
    static inline const QString DEFAULT_PATH =
        QStringLiteral("data/weather/weather_gameplay_config");

    double encounter_chance_per_danger = 0.14;
    double monster_chance_per_danger = 0.08;
    double exact_intel_visibility = 0.85;
    double ranged_intel_visibility = 0.6;

    QStringList validation_errors() const;

    static WeatherGameplayConfig from_record(const Record& record);
    // Null when the file is missing or malformed, or when the record fails validation (its
    // messages then go to the error log).
    static std::optional<WeatherGameplayConfig> load(const QString& id = DEFAULT_PATH);
};
