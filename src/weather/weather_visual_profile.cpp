/*
 * Turns a weather's visual record into a profile that can be used even when the data is partly
 * wrong. Each field is read by itself, so a bad one falls back without discarding the rest.
 * Colours take a stricter path: a hex string or number list is accepted whole or replaced by
 * white.
 */
#include "weather/weather_visual_profile.h"

#include <algorithm>
#include <cmath>

namespace {

// The caller must have checked that `at + 1` lies inside the text. On failure `out` keeps its old
// value.
bool parse_hex_channel(const QString& text, int at, double& out) {
    // Two hex digits exactly: toInt alone would take a sign such as "-1".
    for (int i = at; i < at + 2; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool hex =
            (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex) return false;
    }
    bool ok = false;
    const int v = text.mid(at, 2).toInt(&ok, 16);
    if (!ok) return false;
    // Dividing by 255 maps "00" to 0.0, "80" (128) to about 0.502 and "ff" to 1.0.
    out = v / 255.0;
    return true;
}

// NaN and infinities become 1.0, the neutral multiplier; finite values are clamped, so 1.7 gives
// 1.0 and -0.2 gives 0.0.
double clamp_channel(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0; }

}  // namespace

WeatherColor WeatherColor::from_record(const Record& value) {
    const WeatherColor fallback;
    if (value.is_string()) {
        const QString text = rec::to_text(value);
        if (!text.startsWith(QLatin1Char('#')) || (text.size() != 7 && text.size() != 9))
            return fallback;
        WeatherColor c;
        if (!parse_hex_channel(text, 1, c.r) || !parse_hex_channel(text, 3, c.g) ||
            !parse_hex_channel(text, 5, c.b))
            return fallback;
        // Without the last pair alpha stays 1.0.
        if (text.size() == 9 && !parse_hex_channel(text, 7, c.a)) return fallback;
        return c;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        for (const Record& channel : value)
            if (!rec::is_number(channel)) return fallback;
        WeatherColor c;
        c.r = clamp_channel(rec::to_real(value.at(0)));
        c.g = clamp_channel(rec::to_real(value.at(1)));
        c.b = clamp_channel(rec::to_real(value.at(2)));
        if (value.size() == 4) c.a = clamp_channel(rec::to_real(value.at(3)));
        return c;
    }
    return fallback;
}

WeatherVisualProfile WeatherVisualProfile::from_record(const Record& record) {
    WeatherVisualProfile p;
    p.exterior_overlay = rec::get_text(record, "exterior_overlay");
    if (const Record* v = rec::find(record, "exterior_tint"))
        p.exterior_tint = WeatherColor::from_record(*v);
    if (const Record* v = rec::find(record, "lighting_tint"))
        p.lighting_tint = WeatherColor::from_record(*v);
    p.lighting_energy = rec::get_real(record, "lighting_energy", p.lighting_energy);
    p.particle_texture = rec::get_text(record, "particle_texture");
    // Clamping happens in 64 bits, before the cast, so a huge count cannot wrap when narrowed to
    // int.
    p.particle_amount =
        static_cast<int>(std::clamp<qint64>(rec::get_int(record, "particle_amount", 0), 0, 100000));
    const Record direction = rec::get_list(record, "particle_direction");
    // Any other shape keeps the default direction (0, 1).
    if (direction.size() == 2 && rec::is_number(direction.at(0)) && rec::is_number(direction.at(1)))
        p.particle_direction =
            QPointF(rec::to_real(direction.at(0)), rec::to_real(direction.at(1)));
    p.particle_speed_min = rec::get_real(record, "particle_speed_min", p.particle_speed_min);
    p.particle_speed_max = rec::get_real(record, "particle_speed_max", p.particle_speed_max);
    p.particle_scale_min = rec::get_real(record, "particle_scale_min", p.particle_scale_min);
    p.particle_scale_max = rec::get_real(record, "particle_scale_max", p.particle_scale_max);
    return p;
}
