/*
 * Reads the tuning numbers, checks them and loads them through the shared checked-config helper.
 * WeatherGameplay uses the result for its chances and for choosing how exact the danger text is.
 */
#include "weather/weather_gameplay_config.h"

#include "common/config_loader.h"
#include "common/error_log.h"
#include "common/game_data.h"

QStringList WeatherGameplayConfig::validation_errors() const {
    QStringList errors;
    // The negated comparisons also reject NaN, which a plain "<= 0" test would let through.
    if (!(encounter_chance_per_danger > 0.0))
        errors << QStringLiteral("encounter_chance_per_danger must be > 0");
    // Equal limits are refused too, since the band between them, where the text gives ranges,
    // would then be empty.
    if (!(exact_intel_visibility > ranged_intel_visibility))
        errors << QStringLiteral(
            "exact_intel_visibility must be greater than ranged_intel_visibility");
    return errors;
}

WeatherGameplayConfig WeatherGameplayConfig::from_record(const Record& record) {
    WeatherGameplayConfig c;
    c.encounter_chance_per_danger =
        rec::get_real(record, "encounter_chance_per_danger", c.encounter_chance_per_danger);
    c.monster_chance_per_danger =
        rec::get_real(record, "monster_chance_per_danger", c.monster_chance_per_danger);
    c.exact_intel_visibility =
        rec::get_real(record, "exact_intel_visibility", c.exact_intel_visibility);
    c.ranged_intel_visibility =
        rec::get_real(record, "ranged_intel_visibility", c.ranged_intel_visibility);
    return c;
}

std::optional<WeatherGameplayConfig> WeatherGameplayConfig::load(const QString& id) {
    return load_checked_config<WeatherGameplayConfig>(id,
                                                      QStringLiteral("weather gameplay config"));
}
