#pragma once
// The outside world shared by surface pictures, places and the rooms' windows: each weather's
// sky and what falls from it.

#include "paint_kit.h"

namespace art {

struct Sky {
    QColor top, horizon, ground;
    double rain = 0;  // streaks per megapixel / 1000
    bool snow = false;
    double fog = 0;   // 0..1
    double dust = 0;  // 0..1
    bool lightning = false;
    bool acid = false;
    bool sun = false;
    QColor streak = rgb(0xb8c4cc);
};

Sky sky_for(const QString& weather);  // the look ids too: clear, rain, snow, fog
// Sky gradient with clouds (and a low sun when clear) over r.
void paint_sky(QPainter& p, const QRectF& r, const Sky& sky, Rng& rng);
// Rain, snow, dust and fog over r; the fog thickens toward `horizon_y`.
void paint_falling(QPainter& p, const QRectF& r, const Sky& sky, Rng& rng, double scale = 1.0);
void paint_haze(QPainter& p, const QRectF& r, const Sky& sky, double horizon_y, double amount);
void paint_lightning(QPainter& p, const QRectF& r, Rng& rng);

}  // namespace art
