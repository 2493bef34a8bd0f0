/*
 * Reads the fireplace and cold-night tuning from a Record and lists the values that are out of
 * range. from_record starts from the class defaults and does not judge what it reads, so
 * validation_errors must pass before a config made from a record is used. load goes through the
 * shared load_checked_config.
 */
#include "survival/shelter_climate_config.h"

#include "common/config_loader.h"
#include "common/error_log.h"
#include "common/game_data.h"

#include <algorithm>

QStringList ShelterClimateConfig::validation_errors() const {
    QStringList errors;
    if (firewood_item_id.isEmpty()) errors << QStringLiteral("firewood_item_id must not be empty");
    if (firewood_per_lit_night < 1 || firewood_per_lit_night > 99)
        errors << QStringLiteral("firewood_per_lit_night must be between 1 and 99");
    // Written as a negated range so that NaN, which fails both comparisons, is reported as well;
    // the penalty check below does the same.
    if (!(cold_rest_recovery_multiplier >= 0.0 && cold_rest_recovery_multiplier < 1.0))
        errors << QStringLiteral("cold_rest_recovery_multiplier must be >= 0 and below 1");
    if (!(cold_health_penalty > 0.0 && cold_health_penalty <= 100.0))
        errors << QStringLiteral("cold_health_penalty must be above 0 and at most 100");
    return errors;
}

ShelterClimateConfig ShelterClimateConfig::from_record(const Record& record) {
    ShelterClimateConfig c;
    // c already holds the defaults, so each field serves as its own fallback.
    c.firewood_item_id = rec::get_text(record, "firewood_item_id", c.firewood_item_id);
    // Clamped into int so a huge value still fails validation instead of wrapping.
    c.firewood_per_lit_night = static_cast<int>(std::clamp<qint64>(
        rec::get_int(record, "firewood_per_lit_night", c.firewood_per_lit_night), -1, 1000));
    c.cold_rest_recovery_multiplier =
        rec::get_real(record, "cold_rest_recovery_multiplier", c.cold_rest_recovery_multiplier);
    c.cold_health_penalty = rec::get_real(record, "cold_health_penalty", c.cold_health_penalty);
    return c;
}

std::optional<ShelterClimateConfig> ShelterClimateConfig::load(const QString& id) {
    return load_checked_config<ShelterClimateConfig>(id, QStringLiteral("shelter climate config"));
}
