#pragma once
// How a weather looks from the shelter: an overlay over the outside view and its particles.
// Only the shelter view reads it.

#include "common/record.h"

#include <QPointF>
#include <QString>

// A colour multiplier with channels in 0..1 (the core links no GUI types).
struct WeatherColor {
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;
    double a = 1.0;
    bool operator==(const WeatherColor&) const = default;

    // "#rrggbb", "#rrggbbaa" or a list of three or four reals in 0..1; anything else is white.
    static WeatherColor from_record(const Record& value);
};

class WeatherVisualProfile {
public:
    QString exterior_overlay;  // image path; empty for none
    WeatherColor exterior_tint;
    WeatherColor lighting_tint;
    double lighting_energy = 1.0;
    QString particle_texture;  // image path; empty for none
    int particle_amount = 0;
    QPointF particle_direction{0.0, 1.0};  // screen direction, not normalised
    double particle_speed_min = 0.0;
    double particle_speed_max = 0.0;
    double particle_scale_min = 1.0;
    double particle_scale_max = 1.0;

    static WeatherVisualProfile from_record(const Record& record);
};
