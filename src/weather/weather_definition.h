#pragma once
// One weather kind of the catalogue. Read-only once loaded; shared between the catalogue, the
// weather service and everyone who holds today's weather.

#include "common/record.h"
#include "weather/weather_audio_profile.h"
#include "weather/weather_modifiers.h"
#include "weather/weather_transition_rule.h"
#include "weather/weather_visual_profile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class WeatherDefinition {
public:
    QString weather_id;
    QString display_name;
    QString forecast_icon;  // image path; empty for none
    double base_weight = 1.0;
    // Season id to factor, in the data's order. A season without an entry counts 1.0.
    std::vector<std::pair<QString, double>> seasonal_weights;
    qint64 min_duration_days = 1;
    qint64 max_duration_days = 1;
    // A rule that is not a record in the data stays empty, and validation names it.
    std::vector<std::optional<WeatherTransitionRule>> transitions;
    std::optional<WeatherVisualProfile> visual_profile;
    std::optional<WeatherAudioProfile> audio_profile;
    std::optional<WeatherModifiers> modifiers;
    QStringList response_tags;
    QString forecast_risk_text;
    QString forecast_response_hint;

    // The factor for `season_id`; 1.0 for an empty season or one without an entry.
    double seasonal_weight(const QString& season_id) const;
    bool has_tag(const QString& tag) const { return response_tags.contains(tag); }

    static WeatherDefinition from_record(const Record& record);
};

using WeatherDefinitionPtr = std::shared_ptr<const WeatherDefinition>;
