/*
 * Reads one weather kind from its record and answers the seasonal factor by a linear search
 * through the stored pairs. Numbers fall back to the in-class defaults, and nothing is
 * range-checked here; that is left to the catalogue's validation.
 */
#include "weather/weather_definition.h"
#include "common/record_slots.h"

double WeatherDefinition::seasonal_weight(const QString& season_id) const {
    if (season_id.isEmpty()) return 1.0;
    for (const auto& [season, weight] : seasonal_weights)
        if (season == season_id) return weight;
    return 1.0;
}

WeatherDefinition WeatherDefinition::from_record(const Record& record) {
    WeatherDefinition d;
    d.weather_id = rec::get_text(record, "weather_id");
    d.display_name = rec::get_text(record, "display_name");
    d.forecast_icon = rec::get_text(record, "forecast_icon");
    d.base_weight = rec::get_real(record, "base_weight", d.base_weight);
    const Record seasons = rec::get_record(record, "seasonal_weights");
    for (auto it = seasons.begin(); it != seasons.end(); ++it) {
        // A value that is not a number is dropped without a message, so that season counts 1.0
        // like one never listed.
        if (!rec::is_number(it.value())) continue;
        d.seasonal_weights.emplace_back(to_qstring(it.key()), rec::to_real(it.value()));
    }
    d.min_duration_days = rec::get_int(record, "min_duration_days", d.min_duration_days);
    d.max_duration_days = rec::get_int(record, "max_duration_days", d.max_duration_days);
    d.transitions = record_slots<WeatherTransitionRule>(rec::get_list(record, "transitions"));
    // Each of the three optional parts stays empty when its key is absent or holds something other
    // than an object. For the modifiers, WeatherModifiers::of then supplies the neutral values.
    if (const Record* v = rec::find(record, "visual_profile"); v && v->is_object())
        d.visual_profile = WeatherVisualProfile::from_record(*v);
    if (const Record* v = rec::find(record, "audio_profile"); v && v->is_object())
        d.audio_profile = WeatherAudioProfile::from_record(*v);
    if (const Record* v = rec::find(record, "modifiers"); v && v->is_object())
        d.modifiers = WeatherModifiers::from_record(*v);
    d.response_tags = rec::get_string_list(record, "response_tags");
    d.forecast_risk_text = rec::get_text(record, "forecast_risk_text");
    d.forecast_response_hint = rec::get_text(record, "forecast_response_hint");
    return d;
}
