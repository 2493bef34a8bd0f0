#pragma once
// Tuning of the hall fireplace and of cold nights.

#include "common/record.h"

#include <QString>
#include <QStringList>

#include <optional>

class ShelterClimateConfig {
public:
    static inline const QString DEFAULT_PATH =
        QStringLiteral("data/survival/shelter_climate_config");

    QString firewood_item_id = QStringLiteral("firewood");
    int firewood_per_lit_night = 1;              // 1..99
    double cold_rest_recovery_multiplier = 0.5;  // 0 up to, not including, 1
    double cold_health_penalty = 4.0;            // above 0, up to 100

    QStringList validation_errors() const;

    static ShelterClimateConfig from_record(const Record& record);
    // Null when the file is missing or malformed, or when the record fails validation (its
    // messages then go to the error log).
    static std::optional<ShelterClimateConfig> load(const QString& id = DEFAULT_PATH);
};
