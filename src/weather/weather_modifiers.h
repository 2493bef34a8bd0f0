#pragma once
// What a weather does to the rules. A weather without modifiers counts every multiplier 1.0 and
// changes no encounter risk; that neutral value is the default-constructed record.

#include "common/record.h"

#include <QStringList>

class WeatherDefinition;

class WeatherModifiers {
public:
    double travel_energy_multiplier = 1.0;
    double scavenge_energy_multiplier = 1.0;
    double visibility_multiplier = 1.0;
    double encounter_risk_delta = 0.0;  // may be negative
    double water_consumption_multiplier = 1.0;
    double shelter_fuel_multiplier = 1.0;
    double water_collection_multiplier = 1.0;

    static WeatherModifiers from_record(const Record& record);

    // "<field> must be >= 0.0" for each negative multiplier, in field order.
    QStringList validation_errors() const;

    // The modifiers of a weather, or the neutral ones when the weather or its modifiers are
    // missing.
    static WeatherModifiers of(const WeatherDefinition* weather);
};
