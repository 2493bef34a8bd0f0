#pragma once
// The weather's effect on expeditions (encounter chances and how exactly the danger can be read)
// and on what producing buildings collect. A plain rule object: no state besides its record.

#include "common/record.h"
#include "weather/weather_definition.h"
#include "weather/weather_gameplay_config.h"

#include <QString>

#include <optional>

class WeatherGameplay {
public:
    explicit WeatherGameplay(std::optional<WeatherGameplayConfig> config = std::nullopt)
        : config_(std::move(config)) {}

    const std::optional<WeatherGameplayConfig>& config() const { return config_; }

    // The weather part of an ExplorationContext for a location of the given danger (0..5); the
    // caller passes no danger when there is no location. Empty without a location or a record.
    Record exploration_context(std::optional<qint64> location_danger,
                               const WeatherDefinition* weather,
                               bool danger_sense_active = false) const;
    // The same for a location definition (anything with a whole-number `danger`); null for none.
    template <typename Location>
    Record exploration_context(const Location* location, const WeatherDefinition* weather,
                               bool danger_sense_active = false) const {
        return exploration_context(
            location ? std::optional<qint64>(location->danger) : std::optional<qint64>(), weather,
            danger_sense_active);
    }

    // Units a producing building adds today: floor(base x the weather's collection factor), >= 0.
    static qint64 water_collection_units(qint64 base_units, bool facility_built,
                                         const WeatherDefinition* weather);

private:
    QString _danger_intel(qint64 danger, double encounter_chance, double visibility,
                          bool danger_sense_active) const;

    std::optional<WeatherGameplayConfig> config_;
};
