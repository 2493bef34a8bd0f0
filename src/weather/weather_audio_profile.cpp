/*
 * Builds a profile from a data record, handing each number's in-class default to the reader as the
 * fallback, so those defaults are kept in one place.
 */
#include "weather/weather_audio_profile.h"

WeatherAudioProfile WeatherAudioProfile::from_record(const Record& record) {
    WeatherAudioProfile p;
    p.exterior_loop = rec::get_text(record, "exterior_loop");
    p.interior_muffled_loop = rec::get_text(record, "interior_muffled_loop");
    p.exterior_volume_db = rec::get_real(record, "exterior_volume_db", p.exterior_volume_db);
    p.interior_volume_db = rec::get_real(record, "interior_volume_db", p.interior_volume_db);
    p.crossfade_seconds = rec::get_real(record, "crossfade_seconds", p.crossfade_seconds);
    return p;
}
