/*
 * Builds one rule from a record, with 1.0 as the fallback weight.
 */
#include "weather/weather_transition_rule.h"

WeatherTransitionRule WeatherTransitionRule::from_record(const Record& record) {
    WeatherTransitionRule r;
    r.target_weather_id = rec::get_text(record, "target_weather_id");
    r.weight = rec::get_real(record, "weight", r.weight);
    return r;
}
