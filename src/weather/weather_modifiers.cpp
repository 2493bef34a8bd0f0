/*
 * Reads, checks and hands out a weather's rule factors. One table pairs each multiplier's key with
 * its member, and both reading and validation loop over it, so a new multiplier needs a member and
 * a row here. The encounter delta stays outside the table because the table's members must not be
 * negative.
 */
#include "weather/weather_modifiers.h"

#include "weather/weather_definition.h"

namespace {

// The name serves as the record key and as the field name in error messages.
struct Field {
    const char* name;
    double WeatherModifiers::*member;
};

// Validation and the save order of the multipliers; encounter_risk_delta may be negative.
const Field kMultipliers[] = {
    {"travel_energy_multiplier", &WeatherModifiers::travel_energy_multiplier},
    {"scavenge_energy_multiplier", &WeatherModifiers::scavenge_energy_multiplier},
    {"visibility_multiplier", &WeatherModifiers::visibility_multiplier},
    {"water_consumption_multiplier", &WeatherModifiers::water_consumption_multiplier},
    {"shelter_fuel_multiplier", &WeatherModifiers::shelter_fuel_multiplier},
    {"water_collection_multiplier", &WeatherModifiers::water_collection_multiplier},
};

}  // namespace

WeatherModifiers WeatherModifiers::from_record(const Record& record) {
    WeatherModifiers m;
    for (const Field& f : kMultipliers) m.*f.member = rec::get_real(record, f.name, m.*f.member);
    m.encounter_risk_delta = rec::get_real(record, "encounter_risk_delta", m.encounter_risk_delta);
    return m;
}

QStringList WeatherModifiers::validation_errors() const {
    QStringList errors;
    for (const Field& f : kMultipliers) {
        if (this->*f.member < 0.0)
            errors << QStringLiteral("%1 must be >= 0.0").arg(QLatin1String(f.name));
    }
    return errors;
}

// Returns a copy, so the result stays valid after the weather is released.
WeatherModifiers WeatherModifiers::of(const WeatherDefinition* weather) {
    if (weather == nullptr || !weather->modifiers) return WeatherModifiers{};
    return *weather->modifiers;
}
