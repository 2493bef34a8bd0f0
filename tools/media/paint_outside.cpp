// The surface above the shelter, the places the residents search, the region map and the
// weather sprites.

#include "outdoor.h"
#include "painters.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace art {

// Paints the outdoor pictures, the region map and the small weather sprites. A weather name
// becomes a Sky, and outdoor paints a scene from back to front with it: sky, two skylines, ground,
// the caller's own objects, haze, falling weather and a vignette. Those objects come from small
// painters that take a Ground, which carries the ground line, the scale and the colours. One Rng
// made from a seed string runs through all these steps, so an extra or missing draw in one step
// changes what the later ones get. The map and the sprites are painted directly, without outdoor.
Sky sky_for(const QString& w) {
    Sky s;
    if (w == QLatin1String("rain")) {
        // The braces assign a whole new Sky, so rain and the other settings must come after this
        // line; set earlier, they would be overwritten.
        s = {rgb(0x1c2329), rgb(0x56626a), rgb(0x2b2d2c)};
        s.rain = 0.55;
    } else if (w == QLatin1String("snow")) {
        s = {rgb(0x4f575e), rgb(0xa9b1b4), rgb(0xc9d0d1)};
        s.snow = true;
    } else if (w == QLatin1String("fog")) {
        s = {rgb(0x5d6361), rgb(0x9a9e98), rgb(0x4a4b46)};
        s.fog = 0.75;
    } else if (w == QLatin1String("thunderstorm")) {
        s = {rgb(0x0d1016), rgb(0x343c4a), rgb(0x232526)};
        s.rain = 0.9;
        s.lightning = true;
    } else if (w == QLatin1String("acid_rain")) {
        s = {rgb(0x22261a), rgb(0x7a7c44), rgb(0x34342a)};
        s.rain = 0.5;
        // This flag is separate from rain: rain sets how many streaks fall, while acid colours the
        // puddles and adds a tint over the whole picture.
        s.acid = true;
        s.streak = rgb(0xc8d47a);
    } else if (w == QLatin1String("dust_storm")) {
        s = {rgb(0x4d3522), rgb(0xb37a45), rgb(0x5a4330)};
        s.dust = 0.8;
    } else {
        // Any name not matched above ends here, including the "clear" that location passes, and
        // gets the sunny sky.
        s = {rgb(0x283543), rgb(0xc2a77c), rgb(0x4a4338)};
        s.sun = true;
    }
    return s;
}

// Fills the rectangle with the gradient, then adds the sun and the clouds over it. Each cloud bank
// takes five random draws, so the number of banks also decides where the sequence stands for
// whatever is painted next.
void paint_sky(QPainter& p, const QRectF& r, const Sky& sky, Rng& rng) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, sky.top);
    g.setColorAt(0.75, mix(sky.top, sky.horizon, 0.7));
    g.setColorAt(1.0, sky.horizon);
    p.fillRect(r, g);
    if (sky.sun) {
        // The disc sits 72% across and 22% above the lower edge. In a rectangle of 1000 by 500
        // that is (720, 390) with a radius of 35.
        const QPointF c(r.left() + r.width() * 0.72, r.bottom() - r.height() * 0.22);
        glow(p, c, r.width() * 0.35, rgb(0xf0c890), 0.35);
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0xf3dcb0, 230));
        p.drawEllipse(c, r.width() * 0.035, r.width() * 0.035);
    }
    // Cloud banks: soft flat ellipses, lighter on top.
    const int banks = sky.sun ? 5 : 11;
    // Without the sun there are more banks, 11 instead of 5, and lightning picks a different blend
    // for them.
    const QColor cloud = sky.sun ? mix(sky.top, sky.horizon, 0.45)
                                 : mix(sky.top, sky.horizon, sky.lightning ? 0.25 : 0.4);
    for (int i = 0; i < banks; ++i) {
        // Centres may lie up to 100 pixels outside either side, so that banks are also cut by the
        // picture's edge.
        const double cx = rng.range(r.left() - 100, r.right() + 100);
        const double cy = r.top() + r.height() * rng.range(0.05, 0.8);
        const double w = r.width() * rng.range(0.35, 0.8);
        const double h = w * rng.range(0.08, 0.16);
        pool(p, QRectF(cx - w / 2, cy - h / 2, w, h), darker(cloud, rng.range(0.0, 0.25)), 0.75);
        // The highlight is narrower and sits higher than its bank. With h at 100 the bank reaches
        // from 50 above cy to 50 below, and the highlight from 70 above to 10 above.
        pool(p, QRectF(cx - w * 0.35, cy - h * 0.7, w * 0.7, h * 0.6), lighter(cloud, 0.12), 0.35);
    }
}

// Walks from the top edge to the bottom in random steps, then strokes the finished path twice.
// Each step drops 6 to 12% of the height, so a bolt has between 9 and 17 segments.
void paint_lightning(QPainter& p, const QRectF& r, Rng& rng) {
    QPainterPath bolt;
    double x = r.left() + r.width() * rng.range(0.25, 0.75);
    double y = r.top();
    bolt.moveTo(x, y);
    while (y < r.bottom()) {
        x += rng.range(-0.06, 0.06) * r.width();
        y += rng.range(0.06, 0.12) * r.height();
        // The last step usually overshoots, so y is capped here to end the bolt exactly on the
        // lower edge.
        bolt.lineTo(x, std::min(y, r.bottom()));
    }
    // x now holds the foot of the bolt, so the glow is centred above the point where it ends, at
    // 30% of the height.
    glow(p, QPointF(x, r.top() + r.height() * 0.3), r.width() * 0.5, rgb(0x9fb4ff), 0.25);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(with_alpha(rgb(0xc8d4ff), 0.35), 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(bolt);
    p.setPen(QPen(rgb(0xf4f6ff), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(bolt);
    p.restore();
}

// Lays a vertical gradient that is densest at horizon_y and thinner above and below it. An amount
// of zero or less paints nothing, so callers can pass a plain sum of fog and dust.
void paint_haze(QPainter& p, const QRectF& r, const Sky& sky, double horizon_y, double amount) {
    if (amount <= 0) return;
    // Dust decides the colour before fog does, and without either the haze takes the horizon's
    // colour.
    const QColor haze = sky.dust > 0 ? rgb(0xc08a55) : (sky.fog > 0 ? rgb(0xb4b7b0) : sky.horizon);
    QLinearGradient g(QPointF(0, r.top()), QPointF(0, r.bottom()));
    const double h = (horizon_y - r.top()) / std::max(1.0, r.height());
    g.setColorAt(0.0, with_alpha(haze, amount * 0.35));
    // The clamp keeps this stop apart from those at 0 and 1, since setting a second colour at the
    // same position replaces the first. When the rectangle ends at the horizon, h is 1 and the
    // stop goes to 0.99.
    g.setColorAt(std::clamp(h, 0.01, 0.99), with_alpha(haze, amount * 0.9));
    g.setColorAt(1.0, with_alpha(haze, amount * 0.3));
    p.fillRect(r, g);
}

// Paints rain, snow and dust independently, so a Sky with several of them gets them all. The count
// follows the area while scale changes only the size of the marks. For rain 0.55 on 1080 by 1920
// pixels the area is 2.0736 and 1140 streaks are drawn.
void paint_falling(QPainter& p, const QRectF& r, const Sky& sky, Rng& rng, double scale) {
    p.save();
    p.setClipRect(r);
    const double area = r.width() * r.height() / 1.0e6;
    if (sky.rain > 0) {
        const int count = int(sky.rain * 1000 * area);
        for (int i = 0; i < count; ++i) {
            // Each draw has its own statement because C++ doesn't fix the order in which function
            // arguments are evaluated. Drawn inside one call, the same seed could give different
            // pictures with different compilers.
            const double x = rng.range(r.left(), r.right());
            // Streaks may start up to 60 pixels above the rectangle so that some come in across
            // its top edge; the clip removes what sticks out.
            const double y = rng.range(r.top() - 60, r.bottom());
            const double len = rng.range(26, 70) * scale;
            const double width = rng.range(1.2, 2.4) * scale;
            const double alpha = rng.range(0.18, 0.5);
            p.setPen(QPen(with_alpha(sky.streak, alpha), width, Qt::SolidLine, Qt::RoundCap));
            // Rain leans to the left: a streak with len 50 ends 9 pixels left of its start and 50
            // below it.
            p.drawLine(QPointF(x, y), QPointF(x - len * 0.18, y + len));
        }
    }
    if (sky.snow) {
        p.setPen(Qt::NoPen);
        const int count = int(900 * area);
        for (int i = 0; i < count; ++i) {
            const double s = rng.range(1.5, 5.5) * scale;
            p.setBrush(with_alpha(rgb(0xf4f7f7), rng.range(0.45, 0.95)));
            const double y = rng.range(r.top(), r.bottom());
            const double x = rng.range(r.left(), r.right());
            p.drawEllipse(QPointF(x, y), s, s);
        }
    }
    if (sky.dust > 0) {
        const int count = int(500 * area);
        for (int i = 0; i < count; ++i) {
            const double x = rng.range(r.left(), r.right());
            const double y = rng.range(r.top(), r.bottom());
            const double len = rng.range(30, 140) * scale;
            const double width = rng.range(1.0, 3.0) * scale;
            const double alpha = rng.range(0.1, 0.35);
            p.setPen(QPen(with_alpha(rgb(0xd9a56a), alpha), width, Qt::SolidLine, Qt::RoundCap));
            // Dust runs almost level to the right, dropping 12 for each 100 it travels.
            p.drawLine(QPointF(x, y), QPointF(x + len, y + len * 0.12));
        }
    }
    p.restore();
}

namespace {

// ---- things standing on the ground ------------------------------------------------------

struct Ground {
    // A reference, so a Ground must not outlive its Sky. It also means that a Ground can be copied
    // into a new variable but not assigned to an existing one, which is why callers make a copy
    // and then change its fields.
    const Sky& sky;
    double base;  // y of the ground line
    double s;     // scale: 1 for the surface band
    // body is the base colour that the painters darken or mix for their parts; rim is the light
    // colour for upper edges and wire.
    QColor body, rim;
};

// Does nothing unless the sky has snow, so painters can call it without a test. Only the left, top
// and width of the rectangle count. The cap hangs over by 2 units on each side and reaches from 5
// above the edge to 4 below it.
void snow_cap(QPainter& p, const Ground& g, const QRectF& top) {
    if (!g.sky.snow) return;
    shape(p,
          rounded(QRectF(top.left() - 2 * g.s, top.top() - 5 * g.s, top.width() + 4 * g.s, 9 * g.s),
                  4 * g.s),
          rgb(0xe9eeee), 0);
}

// The light strip and the snow go on after the filled box, as both lie over its top edge.
void block(QPainter& p, const Ground& g, const QRectF& r, const QColor& c) {
    shape(p, r, c, 2.0 * g.s);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 3 * g.s), with_alpha(g.rim, 0.5));
    snow_cap(p, g, QRectF(r.left(), r.top(), r.width(), 0));
}

// Traces the outline up the left side, across a broken roof and down the right side, then fills it
// with a grid of windows. Roof points are measured downward from base - h, so h is the limit the
// ruin doesn't rise above.
void ruin(QPainter& p, Rng& rng, const Ground& g, double x, double w, double h, const QColor& c,
          bool lit_windows) {
    const double top = g.base - h;
    QPainterPath path;
    path.moveTo(x, g.base);
    path.lineTo(x, top + rng.range(0, h * 0.1));
    // A broken roof line.
    const int teeth = rng.integer(2, 5);
    for (int i = 1; i <= teeth; ++i) {
        const double tx = x + w * i / teeth;
        // A notch can cut up to 35% of the height in four cases out of ten and up to 8% otherwise.
        // The end point of each tooth stays within 12%.
        path.lineTo(tx - w / teeth * 0.5, top + rng.range(0, h * (rng.chance(0.4) ? 0.35 : 0.08)));
        path.lineTo(tx, top + rng.range(0, h * 0.12));
    }
    path.lineTo(x + w, g.base);
    path.closeSubpath();
    shape(p, path, c, 0);
    p.save();
    // The window grid is laid out over the full rectangle, so the clip is what keeps windows out
    // of the broken parts of the roof.
    p.setClipPath(path);
    // The floor of 8 pixels keeps the loop steps from becoming tiny on narrow ruins. For w = 120 a
    // cell measures between 20 and 40.
    const double cell = std::max(8.0, w / rng.integer(3, 6));
    for (double wy = top + cell * 0.6; wy < g.base - cell * 0.5; wy += cell * 0.9) {
        for (double wx = x + cell * 0.3; wx < x + w - cell * 0.4; wx += cell) {
            if (rng.chance(0.25)) continue;
            // With lit_windows false the second draw isn't made at all, so the flag changes the
            // random sequence for everything after it as well as the lights.
            const bool lit = lit_windows && rng.chance(0.04);
            p.fillRect(QRectF(wx, wy, cell * 0.45, cell * 0.5),
                       lit ? with_alpha(pal::brass, 0.7) : darker(c, 0.35));
        }
    }
    p.restore();
}

// Fills the span from left to right with ruins and now and then a crane. It starts up to 60 pixels
// early so that the first block can be cut by the edge. g.s must be above zero, or x would stop
// advancing and the loop would not end.
void skyline(QPainter& p, Rng& rng, const Ground& g, double left, double right, double max_h,
             const QColor& c, bool windows) {
    double x = left - rng.range(0, 60);
    while (x < right) {
        const double w = rng.range(50, 150) * g.s;
        if (rng.chance(0.15)) {  // a crane or a mast between the blocks
            p.setPen(QPen(c, 4 * g.s));
            // Cranes can reach 1.2 times max_h while ruins stop at max_h, so some stand out above
            // the roofs.
            const double h = max_h * rng.range(0.8, 1.2);
            p.drawLine(QPointF(x + w / 2, g.base), QPointF(x + w / 2, g.base - h));
            p.drawLine(QPointF(x + w / 2 - w * 0.4, g.base - h),
                       QPointF(x + w / 2 + w * 0.9, g.base - h));
            // The hanging cable: it drops from the arm at 0.7 of the width and covers the upper
            // 30% of the height.
            p.drawLine(QPointF(x + w / 2 + w * 0.7, g.base - h),
                       QPointF(x + w / 2 + w * 0.7, g.base - h * 0.7));
        } else {
            ruin(p, rng, g, x, w, max_h * rng.range(0.35, 1.0), c, windows);
        }
        // A step of 75 to 105% of the width makes most blocks overlap and leaves at most a narrow
        // gap.
        x += w * rng.range(0.75, 1.05);
    }
}

void fence(QPainter& p, const Ground& g, double x0, double x1, double h) {
    const QColor post = g.body;
    p.save();
    p.setPen(QPen(with_alpha(lighter(post, 0.1), 0.45), 1.2 * g.s));
    // Two sets of leaning lines cross to form the mesh. Each leans by half the fence height, so
    // with h at 52 the last lines can pass x1 by up to 26.
    for (double x = x0; x < x1; x += 12 * g.s) {  // chain link
        p.drawLine(QPointF(x, g.base), QPointF(x + h * 0.5, g.base - h));
        p.drawLine(QPointF(x + h * 0.5, g.base), QPointF(x, g.base - h));
    }
    p.restore();
    // Posts stand every 90 units counted from x0, so the far end gets one only when the length is
    // a multiple of that.
    for (double x = x0; x <= x1; x += 90 * g.s) {
        shape(p, QRectF(x - 3 * g.s, g.base - h - 10 * g.s, 6 * g.s, h + 10 * g.s), post,
              1.5 * g.s);
        snow_cap(p, g, QRectF(x - 4 * g.s, g.base - h - 10 * g.s, 8 * g.s, 0));
    }
    p.save();
    p.setPen(QPen(post, 2.5 * g.s));
    p.drawLine(QPointF(x0, g.base - h), QPointF(x1, g.base - h));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(with_alpha(g.rim, 0.8), 1.5 * g.s));
    // Each coil is 18 units wide and they are 16 apart, so neighbours overlap by 2 and look like
    // one wire.
    for (double x = x0; x < x1; x += 16 * g.s)  // barbed wire coil
        p.drawEllipse(QPointF(x, g.base - h - 8 * g.s), 9 * g.s, 7 * g.s);
    p.restore();
}

// h is the full height up to the roof's peak, and x is the middle. The legs end at 0.7 h and the
// cabin begins at 0.68 h, so the cabin, painted later, hides their tops.
void watchtower(QPainter& p, const Ground& g, double x, double h) {
    const double s = g.s;
    p.save();
    p.setPen(QPen(g.body, 5 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x - 30 * s, g.base), QPointF(x - 20 * s, g.base - h * 0.7));
    p.drawLine(QPointF(x + 30 * s, g.base), QPointF(x + 20 * s, g.base - h * 0.7));
    p.setPen(QPen(g.body, 2.5 * s));
    p.drawLine(QPointF(x - 28 * s, g.base - h * 0.1), QPointF(x + 22 * s, g.base - h * 0.6));
    p.drawLine(QPointF(x + 28 * s, g.base - h * 0.1), QPointF(x - 22 * s, g.base - h * 0.6));
    p.restore();
    block(p, g, QRectF(x - 34 * s, g.base - h * 0.92, 68 * s, h * 0.24), g.body);
    shape(p,
          polygon(
              {{x - 44 * s, g.base - h * 0.92}, {x, g.base - h}, {x + 44 * s, g.base - h * 0.92}}),
          darker(g.body, 0.2), 2 * s);
    snow_cap(p, g, QRectF(x - 40 * s, g.base - h * 0.95, 80 * s, 0));
    p.fillRect(QRectF(x - 24 * s, g.base - h * 0.86, 48 * s, h * 0.08), darker(g.body, 0.5));
    // The searchlight.
    glow(p, QPointF(x + 28 * s, g.base - h * 0.8), 26 * s, pal::text, 0.4);
}

// Stacks rows from the ground up, each drawn in by 0.3 of a bag at both ends, with odd rows
// shifted by half a bag as in brickwork. At scale 1 a bag is 34 wide, so row 1 starts 17 + 10.2 =
// 27.2 past x0.
void sandbags(QPainter& p, const Ground& g, double x0, double x1, int rows) {
    const double bw = 34 * g.s, bh = 14 * g.s;
    const QColor c = mix(g.body, rgb(0x6b5d45), 0.45);
    for (int r = 0; r < rows; ++r) {
        const double y = g.base - (r + 1) * bh;
        const double off = (r % 2) * bw / 2;
        // The test includes the bag's own width, so only whole bags are laid and none sticks out
        // past the right limit.
        for (double x = x0 + off + r * bw * 0.3; x + bw <= x1 - r * bw * 0.3; x += bw)
            shape(p, rounded(QRectF(x, y, bw - 2, bh), 6 * g.s), r % 2 ? c : darker(c, 0.1),
                  1.5 * g.s);
    }
    snow_cap(p, g, QRectF(x0 + rows * bw * 0.3, g.base - rows * bh, x1 - x0 - rows * bw * 0.6, 0));
}

// x is the middle of the barrel, not its left edge.
void barrel(QPainter& p, const Ground& g, double x, const QColor& c) {
    const double w = 26 * g.s, h = 38 * g.s;
    shape(p, rounded(QRectF(x - w / 2, g.base - h, w, h), 4 * g.s), c, 2 * g.s);
    p.fillRect(QRectF(x - w / 2, g.base - h * 0.7, w, 2.5 * g.s), darker(c, 0.35));
    p.fillRect(QRectF(x - w / 2, g.base - h * 0.3, w, 2.5 * g.s), darker(c, 0.35));
    snow_cap(p, g, QRectF(x - w / 2, g.base - h, w, 0));
}

// The door and stripes are placed from cx and painted over the box, so the box must come first.
void bunker_entrance(QPainter& p, const Ground& g, double cx) {
    const double s = g.s;
    const QRectF box(cx - 80 * s, g.base - 70 * s, 160 * s, 70 * s);
    block(p, g, box, mix(g.body, pal::concrete, 0.5));
    shape(p, QRectF(cx - 34 * s, g.base - 52 * s, 68 * s, 52 * s), darker(g.body, 0.55), 2 * s);
    for (int i = 0; i < 6; ++i) {  // hazard stripes along the lintel
        p.fillRect(QRectF(cx - 78 * s + i * 26 * s, g.base - 62 * s, 13 * s, 6 * s), pal::danger);
    }
    glow(p, QPointF(cx, g.base - 60 * s), 22 * s, pal::warm, 0.35);
}

void dead_tree(QPainter& p, Rng& rng, const Ground& g, double x, double h) {
    // A std::function is used because a lambda has no name by which to call itself. It captures
    // branch by reference, which holds since every call ends before dead_tree returns.
    std::function<void(QPointF, double, double, int)> branch = [&](QPointF a, double angle,
                                                                   double len, int depth) {
        // Angles are in radians with y growing downward, so the sine is subtracted to make
        // positive angles point up.
        const QPointF b(a.x() + std::cos(angle) * len, a.y() - std::sin(angle) * len);
        p.setPen(QPen(g.body, std::max(1.0, depth * 2.2 * g.s), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        // The line is drawn before this test, so depth 0 still gives a twig. Starting from 4, the
        // tree has 1 + 2 + 4 + 8 + 16 = 31 lines.
        if (depth <= 0) return;
        for (const double side : {1.0, -1.0}) {
            const double shrink = rng.range(0.55, 0.75);
            const double turn = rng.range(0.3, 0.7);
            branch(b, angle + side * turn, len * shrink, depth - 1);
        }
    };
    // 1.5708 is a quarter turn, straight up, with a small random lean. The trunk takes 0.4 of h
    // and each child is 55 to 75% as long as its parent.
    branch(QPointF(x, g.base), 1.5708 + rng.range(-0.1, 0.1), h * 0.4, 4);
}

void poles(QPainter& p, const Ground& g, double x0, double x1, double h) {
    p.save();
    QPointF last;
    for (double x = x0; x <= x1; x += 260 * g.s) {
        p.setPen(QPen(g.body, 5 * g.s));
        p.drawLine(QPointF(x, g.base), QPointF(x + 4 * g.s, g.base - h));
        p.drawLine(QPointF(x - 20 * g.s, g.base - h + 10 * g.s),
                   QPointF(x + 26 * g.s, g.base - h + 6 * g.s));
        const QPointF top(x + 4 * g.s, g.base - h + 8 * g.s);
        // A null point means that there is no pole to the left yet, so the first pole gets no
        // wire.
        if (!last.isNull()) {
            QPainterPath wire;
            wire.moveTo(last);
            // The control point lies 40 units below the fixing, but a quadratic curve goes only
            // half way toward it, so the wire sags by about 20 in the middle.
            wire.quadTo(QPointF((last.x() + top.x()) / 2, top.y() + 40 * g.s), top);
            p.setPen(QPen(with_alpha(g.body, 0.8), 1.5 * g.s));
            p.setBrush(Qt::NoBrush);
            p.drawPath(wire);
        }
        last = top;
    }
    p.restore();
}

// Paints the box, then one plant every 18 units, each with its own random height. The number of
// plants, and so of random draws, follows the width: at scale 1 a bed 216 wide has 12.
void raised_bed(QPainter& p, Rng& rng, const Ground& g, double x, double w) {
    const double s = g.s;
    block(p, g, QRectF(x, g.base - 22 * s, w, 22 * s), rgb(0x4a3a2a));
    for (double px = x + 10 * s; px < x + w - 6 * s; px += 18 * s) {  // sparse crops
        const double h = rng.range(14, 30) * s;
        const QColor leaf = g.sky.snow ? rgb(0x6d7a64) : rgb(0x6f8a4a);
        p.setPen(QPen(leaf, 2.2 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(px, g.base - 22 * s), QPointF(px, g.base - 22 * s - h));
        p.drawLine(QPointF(px, g.base - 22 * s - h * 0.5),
                   QPointF(px - 8 * s, g.base - 22 * s - h * 0.8));
        p.drawLine(QPointF(px, g.base - 22 * s - h * 0.6),
                   QPointF(px + 8 * s, g.base - 22 * s - h * 0.9));
    }
}

// The height is fixed at half the width. Both control points lie at 1.2 h, and a cubic curve
// reaches three quarters of that, so the arch peaks at 0.9 h.
void greenhouse(QPainter& p, const Ground& g, double cx, double w) {
    const double s = g.s, h = w * 0.5;
    QPainterPath arch;
    arch.moveTo(cx - w / 2, g.base);
    arch.cubicTo(cx - w / 2, g.base - h * 1.2, cx + w / 2, g.base - h * 1.2, cx + w / 2, g.base);
    shape(p, arch, with_alpha(rgb(0xc9d2cc), 0.22), 0);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(g.body, 3 * s));
    p.drawPath(arch);
    for (int i = 1; i < 4; ++i) {
        const double x = cx - w / 2 + w * i / 4;
        // Ribs get shorter away from the middle to stay under the arch. The middle one is 0.85 h
        // high; the outer two are w / 4 away, which takes off 0.15 h and leaves 0.7 h.
        p.drawLine(QPointF(x, g.base), QPointF(x, g.base - h * 0.85 + std::abs(x - cx) * 0.3));
    }
    p.restore();
    // A torn sheet flapping off one side.
    shape(p,
          polygon({{cx + w * 0.2, g.base - h * 0.8},
                   {cx + w * 0.62, g.base - h * 0.55},
                   {cx + w * 0.4, g.base - h * 0.35}}),
          with_alpha(rgb(0xd8ded8), 0.45), 0);
    if (g.sky.snow) snow_cap(p, g, QRectF(cx - w * 0.3, g.base - h * 0.88, w * 0.6, 0));
}

void water_collector(QPainter& p, const Ground& g, double x) {
    const double s = g.s;
    barrel(p, g, x, rgb(0x3d5866));
    // The funnel ends 40 units above the ground and the barrel is 38 high, so its mouth hangs just
    // over the lid.
    shape(p,
          polygon({{x - 40 * s, g.base - 70 * s},
                   {x + 40 * s, g.base - 70 * s},
                   {x + 8 * s, g.base - 40 * s},
                   {x - 8 * s, g.base - 40 * s}}),
          rgb(0x4f6a70), 1.5 * s);
    p.setPen(QPen(g.body, 3 * s));
    p.drawLine(QPointF(x - 38 * s, g.base - 70 * s), QPointF(x - 30 * s, g.base));
    p.drawLine(QPointF(x + 38 * s, g.base - 70 * s), QPointF(x + 30 * s, g.base));
}

void vent_cap(QPainter& p, const Ground& g, double x, bool smoke) {
    const double s = g.s;
    shape(p, QRectF(x - 10 * s, g.base - 60 * s, 20 * s, 60 * s), mix(g.body, pal::concrete, 0.4),
          2 * s);
    shape(p, QRectF(x - 20 * s, g.base - 68 * s, 40 * s, 10 * s), darker(g.body, 0.1), 2 * s);
    snow_cap(p, g, QRectF(x - 20 * s, g.base - 68 * s, 40 * s, 0));
    if (smoke) {
        // Each puff is 28 units higher than the last, a little further right and larger, while its
        // strength falls from 0.35 to 0.15.
        for (int i = 0; i < 5; ++i)
            pool(p,
                 QRectF(x - 18 * s + i * 9 * s, g.base - 95 * s - i * 28 * s, 46 * s + i * 10 * s,
                        30 * s + i * 6 * s),
                 rgb(0xb9b6ad), 0.35 - i * 0.05);
    }
}

void scrap_heap(QPainter& p, Rng& rng, const Ground& g, double cx, double w) {
    for (int i = 0; i < 16; ++i) {
        // The spread shrinks with i, from the full width for the first shard to a quarter for the
        // last, so later pieces gather in the middle on top of the earlier ones.
        const double x = cx + rng.range(-w / 2, w / 2) * (1 - i / 20.0);
        // Shards at the rim are lifted less. x is at most w / 2 from the centre, so the factor
        // stays between 0.5 and 1 and the pile is highest in the middle.
        const double y = g.base - rng.range(0, 40) * g.s * (1 - std::abs(x - cx) / w);
        const double r = rng.range(8, 22) * g.s;
        QPainterPath shard = polygon({{x - r, y + r * 0.3},
                                      {x - r * 0.2, y - r * rng.range(0.4, 1.0)},
                                      {x + r, y - r * 0.2},
                                      {x + r * 0.6, y + r * 0.5}});
        shape(p, shard, mix(g.body, i % 3 ? rgb(0x5a4a3c) : rgb(0x4d5356), 0.5), 1.5 * g.s);
    }
    if (g.sky.snow) snow_cap(p, g, QRectF(cx - w * 0.3, g.base - 40 * g.s, w * 0.6, 0));
}

// x is the left end of a car 160 units long. The wheels are painted after the body and window so
// that they cover its lower edge.
void car_wreck(QPainter& p, const Ground& g, double x) {
    const double s = g.s;
    const QColor c = mix(g.body, rgb(0x5a3a30), 0.5);
    QPainterPath body = polygon({{x, g.base - 12 * s},
                                 {x, g.base - 34 * s},
                                 {x + 30 * s, g.base - 38 * s},
                                 {x + 52 * s, g.base - 60 * s},
                                 {x + 110 * s, g.base - 60 * s},
                                 {x + 136 * s, g.base - 38 * s},
                                 {x + 160 * s, g.base - 34 * s},
                                 {x + 160 * s, g.base - 12 * s}});
    shape(p, body, c, 2 * s);
    shape(p,
          polygon({{x + 56 * s, g.base - 54 * s},
                   {x + 80 * s, g.base - 54 * s},
                   {x + 80 * s, g.base - 38 * s},
                   {x + 42 * s, g.base - 38 * s}}),
          darker(g.body, 0.5), 0);
    for (double wx : {x + 34 * s, x + 126 * s})
        shape(p, rounded(QRectF(wx - 14 * s, g.base - 26 * s, 28 * s, 26 * s), 13 * s),
              darker(g.body, 0.4), 2 * s);
    snow_cap(p, g, QRectF(x + 52 * s, g.base - 60 * s, 58 * s, 0));
}

void mast(QPainter& p, const Ground& g, double x, double h) {
    p.save();
    p.setPen(QPen(g.body, 3 * g.s));
    p.drawLine(QPointF(x - 12 * g.s, g.base), QPointF(x, g.base - h));
    p.drawLine(QPointF(x + 12 * g.s, g.base), QPointF(x, g.base - h));
    for (double y = g.base - 20 * g.s; y > g.base - h + 10 * g.s; y -= 24 * g.s) {
        // The width of each brace follows the two legs as they close in: 12 units to either side
        // at the ground, 6 at half height and 0 at the top. The loop stops 10 units short of the
        // tip.
        const double half = 12 * g.s * (y - (g.base - h)) / h;
        p.drawLine(QPointF(x - half, y), QPointF(x + half, y - 12 * g.s));
    }
    p.restore();
    glow(p, QPointF(x, g.base - h), 12 * g.s, pal::danger, 0.8);
}

void turbine(QPainter& p, const Ground& g, double x, double h) {
    p.save();
    p.setPen(QPen(g.body, 4 * g.s));
    p.drawLine(QPointF(x, g.base), QPointF(x, g.base - h));
    const QPointF hub(x, g.base - h);
    for (int i = 0; i < 3; ++i) {
        // 2.094 radians is a third of a turn, which spaces the three blades evenly; 0.4 only tilts
        // the whole wheel.
        const double a = 0.4 + i * 2.094;
        p.setPen(QPen(lighter(g.body, 0.08), 5 * g.s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(hub, hub + QPointF(std::cos(a), std::sin(a)) * h * 0.4);
    }
    p.restore();
}

// base_h lifts the tank above the ground line, so it can stand on a roof; 0 puts it on the ground.
void water_tank(QPainter& p, const Ground& g, double x, double base_h) {
    const double s = g.s;
    p.save();
    p.setPen(QPen(g.body, 4 * s));
    p.drawLine(QPointF(x - 30 * s, g.base - base_h), QPointF(x - 34 * s, g.base - base_h - 40 * s));
    p.drawLine(QPointF(x + 30 * s, g.base - base_h), QPointF(x + 34 * s, g.base - base_h - 40 * s));
    p.restore();
    block(p, g, QRectF(x - 42 * s, g.base - base_h - 100 * s, 84 * s, 60 * s),
          mix(g.body, rgb(0x4a3e34), 0.4));
    shape(p,
          polygon({{x - 46 * s, g.base - base_h - 100 * s},
                   {x, g.base - base_h - 122 * s},
                   {x + 46 * s, g.base - base_h - 100 * s}}),
          darker(g.body, 0.2), 2 * s);
}

void clothesline(QPainter& p, const Ground& g, double x0, double x1, double y) {
    p.save();
    p.setPen(QPen(g.body, 1.5 * g.s));
    p.drawLine(QPointF(x0, y), QPointF(x1, y + 6 * g.s));
    p.restore();
    const QColor cloths[] = {rgb(0x8a5a4a), rgb(0x5b6f7a), rgb(0x9a8a62), rgb(0x6a5a74)};
    int i = 0;
    // Clothes hang every 46 units, using the four colours in turn and alternating between 36 and
    // 46 long. The limit keeps the last one, 30 wide, from passing x1.
    for (double x = x0 + 20 * g.s; x < x1 - 30 * g.s; x += 46 * g.s, ++i)
        shape(p, QRectF(x, y + 2 * g.s, 30 * g.s, 36 * g.s + (i % 2) * 10 * g.s),
              mix(cloths[i % 4], g.body, 0.45), 1.2 * g.s);
}

// Like water_tank, it takes the height of the roof it stands on.
void dish(QPainter& p, const Ground& g, double x, double base_h) {
    const double s = g.s;
    p.save();
    p.setPen(QPen(g.body, 3 * s));
    p.drawLine(QPointF(x, g.base - base_h), QPointF(x, g.base - base_h - 30 * s));
    p.restore();
    QPainterPath bowl;
    bowl.moveTo(x - 30 * s, g.base - base_h - 70 * s);
    bowl.quadTo(x - 20 * s, g.base - base_h - 20 * s, x + 26 * s, g.base - base_h - 34 * s);
    bowl.closeSubpath();
    shape(p, bowl, mix(g.body, pal::muted, 0.25), 2 * s);
}

// ---- a whole outdoor scene ----------------------------------------------------------------

struct Scene {
    double horizon;  // fraction of the height
    double scale = 1.0;
};

// horizon is a pixel row here, not the fraction that outdoor receives. Everything is painted from
// that row down, with sizes growing toward the viewer.
void ground_plane(QPainter& p, Rng& rng, const QRectF& r, const Sky& sky, double horizon) {
    const QColor far = mix(sky.ground, sky.horizon, sky.snow ? 0.2 : 0.35);
    QColor near = darker(sky.ground, sky.snow ? 0.12 : 0.45);
    vertical_gradient(p, QRectF(r.left(), horizon, r.width(), r.bottom() - horizon), far, near);
    // Cracks and tracks running toward the horizon.
    const QPointF vanish(r.center().x(), horizon - r.height() * 0.05);
    p.save();
    // The lines start at a point above the horizon, so the clip is needed to hide their upper
    // ends, which would otherwise run into the sky.
    p.setClipRect(QRectF(r.left(), horizon, r.width(), r.bottom() - horizon));
    for (int i = 0; i < 14; ++i) {
        // The line ends spread from 30% outside the left edge to 30% outside the right: i = 0
        // gives -0.3 of the width and i = 13 gives 1.3.
        const double x = r.left() + r.width() * (i / 13.0) * 1.6 - r.width() * 0.3;
        p.setPen(QPen(with_alpha(darker(sky.ground, 0.5), 0.35), 2));
        p.drawLine(vanish, QPointF(x, r.bottom()));
    }
    // Rubble, bigger as it comes closer.
    for (int i = 0; i < 260; ++i) {
        // t is 0 at the horizon and 1 at the lower edge. The power moves values toward 0 (0.5
        // becomes about 0.33), so there are more stones far away, where they are also smaller.
        const double t = std::pow(rng.real(), 1.6);
        const double y = horizon + (r.bottom() - horizon) * t;
        const double x = rng.range(r.left(), r.right());
        const double sz = 2 + 26 * t * rng.range(0.4, 1.0);
        QPainterPath rock = polygon(
            {{x - sz, y}, {x - sz * 0.3, y - sz * 0.7}, {x + sz * 0.8, y - sz * 0.4}, {x + sz, y}});
        // Stones near the horizon get no outline, since it would swallow shapes that are a few
        // pixels wide.
        shape(p, rock, mix(near, far, rng.range(0.2, 0.8)), t > 0.3 ? 1.5 : 0);
        if (sky.snow) p.fillRect(QRectF(x - sz * 0.5, y - sz * 0.7, sz, sz * 0.25), rgb(0xe8eded));
    }
    if (sky.rain > 0 || sky.acid) {  // puddles catching the sky
        for (int i = 0; i < 10; ++i) {
            const double t = rng.range(0.05, 1.0);
            const double y = horizon + (r.bottom() - horizon) * t;
            // Puddles widen as they come closer, from 73 pixels at t = 0.05 to 320 at t = 1, and
            // are always 12% as high as they are wide.
            const double w = 60 + 260 * t;
            pool(p, QRectF(rng.range(r.left(), r.right()) - w / 2, y - w * 0.06, w, w * 0.12),
                 sky.acid ? rgb(0xa8b45a) : lighter(sky.horizon, 0.2), 0.45);
        }
    }
    p.restore();
}

// horizon_f is a fraction of the height. midground runs after the ground and before the last haze
// and the weather, so its objects are veiled and rained on like the rest. It runs before this
// function returns, so a caller's lambda may capture locals by reference.
QImage outdoor(QSize size, const Sky& sky, const QString& seed, double horizon_f,
               const std::function<void(QPainter&, Rng&, const Ground&)>& midground,
               bool far_windows = true) {
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(seed);
    const QRectF r(0, 0, size.width(), size.height());
    const double horizon = size.height() * horizon_f;
    paint_sky(p, QRectF(0, 0, r.width(), horizon), sky, rng);
    if (sky.lightning) paint_lightning(p, QRectF(0, 0, r.width(), horizon * 0.95), rng);
    // Sizes follow the width alone: a picture 1080 wide has scale 1, one 540 wide has 0.5,
    // whatever the height.
    const double s = size.width() / 1080.0;
    // The far skyline is smaller than the middle one below, 0.7 against 0.9 in scale, but may rise
    // higher, to 9% of the picture's height against 5.5%, so that it shows over it.
    Ground far{sky, horizon, s * 0.7, mix(sky.horizon, sky.top, 0.45), lighter(sky.horizon, 0.1)};
    skyline(p, rng, far, 0, r.width(), size.height() * 0.09, far.body, far_windows);
    // The added 0.12 leaves a thin veil over the far skyline even in clear weather. The call after
    // the middle skyline has no such minimum and paints nothing without fog or dust.
    paint_haze(p, QRectF(0, 0, r.width(), horizon), sky, horizon,
               sky.fog * 0.8 + sky.dust * 0.6 + 0.12);
    Ground mid{sky, horizon, s * 0.9, mix(sky.horizon, pal::background, 0.55),
               lighter(sky.horizon, 0.15)};
    skyline(p, rng, mid, 0, r.width(), size.height() * 0.055, mid.body, far_windows);
    paint_haze(p, QRectF(0, 0, r.width(), horizon), sky, horizon, sky.fog * 0.5 + sky.dust * 0.4);
    ground_plane(p, rng, r, sky, horizon);
    // The ground line for the caller's objects lies 4 units below the horizon, so that they stand
    // on the ground and not on its very edge.
    Ground near{sky, horizon + 4 * s, s, mix(sky.horizon, pal::background, 0.78),
                mix(sky.horizon, pal::text, 0.3)};
    midground(p, rng, near);
    paint_haze(p, r, sky, horizon, sky.fog * 0.45 + sky.dust * 0.35);
    // Rain, snow and dust come after the haze so that the streaks stay crisp in front of it.
    paint_falling(p, r, sky, rng, s);
    if (sky.acid) p.fillRect(r, with_alpha(rgb(0x9aa640), 0.12));
    // Vignette toward the screen's edges.
    QRadialGradient v(r.center(), r.height() * 0.75);
    // The picture stays clear up to 55% of the gradient's radius, and past the full radius the
    // last colour simply continues into the corners.
    v.setColorAt(0.55, QColor(0, 0, 0, 0));
    v.setColorAt(1.0, with_alpha(pal::background, 0.65));
    p.fillRect(r, v);
    return img;
}

// surface and outside share this value, so at equal sizes their ground lines fall on the same row.
constexpr double kSurfaceHorizon = 0.29;  // the rooms' ground line is at 0.30

}  // namespace

// The seed joins set and look, so the same yard gets different random details under each weather.
// An unknown set gets the residential roof.
QImage surface(QSize size, const QString& set, const QString& look) {
    const Sky sky = sky_for(look);
    return outdoor(size, sky, QStringLiteral("surface/") + set + look, kSurfaceHorizon,
                   [&](QPainter& p, Rng& rng, const Ground& g) {
                       const double W = size.width();
                       if (set == QLatin1String("security_yard")) {
                           // The fence runs 20 pixels past both edges so that neither end shows,
                           // and it comes first because the other objects stand in front of it.
                           fence(p, g, -20, W + 20, 52 * g.s);
                           sandbags(p, g, W * 0.08, W * 0.32, 3);
                           bunker_entrance(p, g, W * 0.5);
                           watchtower(p, g, W * 0.84, 230 * g.s);
                           barrel(p, g, W * 0.66, rgb(0x5a4632));
                           barrel(p, g, W * 0.69, rgb(0x4a4f3a));
                           poles(p, g, W * 0.02, W * 0.4, 150 * g.s);
                       } else if (set == QLatin1String("kitchen_garden")) {
                           vent_cap(p, g, W * 0.24, true);
                           raised_bed(p, rng, g, W * 0.32, W * 0.2);
                           raised_bed(p, rng, g, W * 0.55, W * 0.16);
                           greenhouse(p, g, W * 0.84, W * 0.26);
                           water_collector(p, g, W * 0.08);
                           // This low fence spans a little more than the two beds, which reach
                           // from 0.32 to 0.71 of the width, and is painted after them to stand in
                           // front.
                           fence(p, g, W * 0.3, W * 0.72, 26 * g.s);
                       } else if (set == QLatin1String("workshop_yard")) {
                           turbine(p, g, W * 0.14, 200 * g.s);
                           scrap_heap(p, rng, g, W * 0.36, W * 0.22);
                           mast(p, g, W * 0.7, 260 * g.s);
                           car_wreck(p, g, W * 0.76);
                           barrel(p, g, W * 0.55, rgb(0x6a3a2a));
                           barrel(p, g, W * 0.58, rgb(0x5a4a2a));
                       } else {  // residential_roof
                           // Only the colour differs for the ruins, so a copy is changed and g
                           // stays as it is for the tank, the dish and the rest.
                           Ground block_g = g;
                           block_g.body = mix(g.body, pal::concrete, 0.25);
                           ruin(p, rng, block_g, W * 0.02, W * 0.34, 180 * g.s, block_g.body, true);
                           ruin(p, rng, block_g, W * 0.58, W * 0.26, 140 * g.s,
                                darker(block_g.body, 0.1), true);
                           // 0.47 is the middle of the gap between the ruins, which end at 0.36
                           // and begin again at 0.58 of the width.
                           water_tank(p, g, W * 0.47, 0);
                           // The 140 repeats the height of the right-hand ruin, which puts the
                           // dish at its roof; change both together.
                           dish(p, g, W * 0.68, 140 * g.s);
                           clothesline(p, g, W * 0.3, W * 0.58, g.base - 90 * g.s);
                           vent_cap(p, g, W * 0.91, false);
                       }
                   });
}

// The same horizon and weather as surface, but with open land in place of a yard. The two trees
// and the heap share the random sequence, so resorting these calls changes their shapes too.
QImage outside(QSize size, const QString& weather) {
    const Sky sky = sky_for(weather);
    return outdoor(size, sky, QStringLiteral("outside/") + weather, kSurfaceHorizon,
                   [&](QPainter& p, Rng& rng, const Ground& g) {
                       const double W = size.width();
                       poles(p, g, W * 0.05, W * 0.95, 160 * g.s);
                       dead_tree(p, rng, g, W * 0.22, 220 * g.s);
                       dead_tree(p, rng, g, W * 0.78, 180 * g.s);
                       scrap_heap(p, rng, g, W * 0.52, W * 0.18);
                   });
}

QImage fog_backdrop(QSize size) {
    const Sky sky = sky_for(QStringLiteral("fog"));
    return outdoor(size, sky, QStringLiteral("backdrop/fog"), 0.6,
                   [&](QPainter& p, Rng& rng, const Ground& g0) {
                       const double W = size.width();
                       Ground g = g0;
                       // Replaces the scale set by outdoor with one 2.2 times as large, so the
                       // fences and the bunker look close. At 1080 wide a fence of 52 units is
                       // about 114 pixels high.
                       g.s = W / 1080.0 * 2.2;
                       fence(p, g, -40, W * 0.3, 52 * g.s);
                       fence(p, g, W * 0.7, W + 40, 52 * g.s);
                       sandbags(p, g, W * 0.05, W * 0.3, 3);
                       bunker_entrance(p, g, W * 0.5);
                       Ground far = g;
                       far.s = W / 1080.0 * 1.2;
                       far.base = g.base - 10;
                       watchtower(p, far, W * 0.85, 230 * far.s);
                       dead_tree(p, rng, far, W * 0.15, 240 * far.s);
                   });
}

// Each place uses the same muted sky and its own group of buildings. An id that isn't listed gets
// the freight depot. The false at the end turns off the lit windows in the skylines.
QImage location(QSize size, const QString& id) {
    Sky sky = sky_for(QStringLiteral("clear"));
    // Turning the sun off also gives the sky its larger number of cloud banks. The fog value added
    // below turns the haze grey and thickens it.
    sky.sun = false;
    sky.top = rgb(0x222b33);
    sky.horizon = rgb(0x8d7c62);
    sky.fog = 0.2;
    return outdoor(
        size, sky, QStringLiteral("location/") + id, 0.62,
        [&](QPainter& p, Rng& rng, const Ground& g0) {
            const double W = size.width();
            Ground g = g0;
            g.s = W / 1080.0 * 1.8;
            const double s = g.s;
            const QColor wall = mix(rgb(0x4d4a44), g.body, 0.35);
            // Paints a box with rows of windows and returns its rectangle, from which signs, doors
            // and crosses are placed. Each window takes a random draw, so resizing one building
            // changes the windows of those painted after it.
            auto building = [&](double x0, double w, double h, const QColor& c) {
                const QRectF r(x0, g.base - h, w, h);
                block(p, g, r, c);
                p.save();
                p.setClipRect(r);
                // A window is 16 by 18 units, and the loops stop 20 before the right side and 30
                // before the ground, so each one lies wholly inside the wall.
                for (double y = r.top() + 24 * s; y < r.bottom() - 30 * s; y += 34 * s)
                    for (double x = r.left() + 14 * s; x < r.right() - 20 * s; x += 30 * s)
                        p.fillRect(QRectF(x, y, 16 * s, 18 * s),
                                   rng.chance(0.2) ? darker(c, 0.2) : darker(c, 0.55));
                p.restore();
                return r;
            };
            auto sign = [&](const QRectF& r, const QColor& c) {
                shape(p, r, c, 2 * s, 3 * s);
                glow(p, r.center(), r.width() * 0.7, c, 0.25);
            };
            if (id == QLatin1String("supermarket")) {
                const QRectF r = building(W * 0.12, W * 0.76, 150 * s, wall);
                // The sign is 30 units high and starts 34 above the roof, which leaves a gap of 4
                // beneath it.
                sign(QRectF(r.left() + r.width() * 0.2, r.top() - 34 * s, r.width() * 0.6, 30 * s),
                     rgb(0xa85a3a));
                // The entrance is painted over the finished front and hides the windows behind it.
                p.fillRect(QRectF(r.left() + r.width() * 0.3, r.bottom() - 70 * s, r.width() * 0.4,
                                  70 * s),
                           darker(wall, 0.6));
                for (int i = 0; i < 3; ++i) {  // an abandoned trolley
                    // The trolleys stand at 0.2, 0.45 and 0.7 of the width, below the ground line
                    // and so in front of the shop.
                    const double x = W * (0.2 + 0.25 * i);
                    p.setPen(QPen(pal::muted, 2.5 * s));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(QRectF(x, g.base + 20 * s, 40 * s, 24 * s));
                    p.drawEllipse(QPointF(x + 6 * s, g.base + 50 * s), 4 * s, 4 * s);
                    p.drawEllipse(QPointF(x + 34 * s, g.base + 50 * s), 4 * s, 4 * s);
                }
            } else if (id == QLatin1String("pharmacy")) {
                // The three houses adjoin without gaps: 0.05 to 0.33, 0.33 to 0.67 and 0.67 to
                // 0.97 of the width. Change one and its neighbour must follow.
                building(W * 0.05, W * 0.28, 200 * s, darker(wall, 0.1));
                const QRectF r = building(W * 0.33, W * 0.34, 130 * s, wall);
                building(W * 0.67, W * 0.3, 170 * s, darker(wall, 0.15));
                // The centre lies 40 units above the roof and the upright reaches 32 down, so the
                // cross clears the roof by 8.
                const QPointF c(r.center().x(), r.top() - 40 * s);  // the green cross
                shape(p, QRectF(c.x() - 12 * s, c.y() - 32 * s, 24 * s, 64 * s), rgb(0x5f9a6a),
                      2 * s);
                shape(p, QRectF(c.x() - 32 * s, c.y() - 12 * s, 64 * s, 24 * s), rgb(0x5f9a6a),
                      2 * s);
                glow(p, c, 80 * s, rgb(0x7fc08a), 0.25);
            } else if (id == QLatin1String("apartment")) {
                const QRectF r = building(W * 0.2, W * 0.6, 300 * s, wall);
                // Balconies are 68 units apart, which is two window rows of 34, so each slab keeps
                // the same place relative to the windows.
                for (double y = r.top() + 40 * s; y < r.bottom() - 30 * s;
                     y += 68 * s)  // balconies
                    p.fillRect(QRectF(r.left() - 6 * s, y, r.width() + 12 * s, 6 * s),
                               darker(wall, 0.3));
                building(W * 0.0, W * 0.18, 180 * s, darker(wall, 0.2));
                building(W * 0.82, W * 0.2, 220 * s, darker(wall, 0.2));
            } else if (id == QLatin1String("hospital")) {
                const QRectF r = building(W * 0.08, W * 0.84, 240 * s, lighter(wall, 0.08));
                const QPointF c(r.center().x(), r.top() + 60 * s);
                shape(p, QRectF(c.x() - 14 * s, c.y() - 40 * s, 28 * s, 80 * s), pal::danger,
                      2 * s);
                shape(p, QRectF(c.x() - 40 * s, c.y() - 14 * s, 80 * s, 28 * s), pal::danger,
                      2 * s);
                car_wreck(p, g, W * 0.55);
            } else if (id == QLatin1String("water_plant")) {
                for (int i = 0; i < 3; ++i) {
                    const double cx = W * (0.22 + 0.28 * i);
                    // Dividing by 1.8 cancels the factor in s, so these sizes follow the picture's
                    // width directly. At 1080 wide the tanks are 180 across and 144, 168 and 192
                    // high.
                    const QRectF tank(cx - 90 * s / 1.8, g.base - 120 * s / 1.8 * (1.2 + 0.2 * i),
                                      180 * s / 1.8, 120 * s / 1.8 * (1.2 + 0.2 * i));
                    shape(p, rounded(tank, 6 * s), mix(rgb(0x4f5e62), g.body, 0.3), 2 * s);
                    p.fillRect(
                        QRectF(tank.left(), tank.top() + tank.height() * 0.3, tank.width(), 3 * s),
                        darker(g.body, 0.2));
                }
                p.setPen(QPen(rgb(0x6d7270), 8 * s));
                p.drawLine(QPointF(W * 0.1, g.base - 40 * s), QPointF(W * 0.9, g.base - 40 * s));
                // Comes after the pipe, whose right end at 0.9 of the width disappears behind this
                // building.
                building(W * 0.78, W * 0.2, 110 * s, wall);
            } else if (id == QLatin1String("hardware_store")) {
                const QRectF r = building(W * 0.15, W * 0.7, 160 * s, wall);
                sign(QRectF(r.left() + r.width() * 0.25, r.top() - 30 * s, r.width() * 0.5, 26 * s),
                     pal::brass);
                // Each pipe lies 10 units higher than the one before and is 6 shorter, all flush
                // on the left.
                for (int i = 0; i < 6; ++i)  // stacked pipes out front
                    shape(p,
                          rounded(QRectF(W * 0.2, g.base + 10 * s - i * 10 * s,
                                         W * 0.25 - i * 6 * s, 10 * s),
                                  5 * s),
                          rgb(0x6a6d6c), 1.5 * s);
            } else {  // freight_depot
                const QColor boxes[] = {rgb(0x8a4a3a), rgb(0x3f5a6a), rgb(0x7a6a3a), rgb(0x4a5a3a)};
                // Stacks 4, 3 and 2 containers. Each row is shifted by 0.09 of the width, half a
                // container, so that it rests across the joints below.
                for (int row = 0; row < 3; ++row)
                    for (int i = 0; i < 4 - row; ++i)
                        block(p, g,
                              QRectF(W * (0.1 + 0.18 * i + 0.09 * row), g.base - (row + 1) * 46 * s,
                                     W * 0.18, 46 * s),
                              mix(boxes[(i + row) % 4], g.body, 0.35));
                p.setPen(QPen(g.body, 6 * s));
                p.drawLine(QPointF(W * 0.85, g.base), QPointF(W * 0.85, g.base - 300 * s));
                p.drawLine(QPointF(W * 0.4, g.base - 300 * s), QPointF(W * 0.95, g.base - 300 * s));
                p.drawLine(QPointF(W * 0.5, g.base - 300 * s), QPointF(W * 0.5, g.base - 230 * s));
            }
            // Stands outside the chain, so it appears in front of every place.
            barrel(p, g, W * 0.9, rgb(0x5a4632));
        },
        false);
}

// Builds the map in layers from the terrain up to the fading edge. Positions are fractions of the
// size, but rings, roads and the shelter's hatch are in plain pixels, so on a smaller map they
// take up more room.
QImage region_map(QSize size) {
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(QStringLiteral("region_map"));
    const double W = size.width(), H = size.height();
    const QRectF r(0, 0, W, H);
    vertical_gradient(p, r, rgb(0x20241f), rgb(0x1a1d1b));
    // Contour lines of the old terrain.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 9; ++i) {
        const double cy = H * rng.range(0.1, 0.9);
        const double cx = W * rng.range(0.1, 0.9);
        const QPointF c(cx, cy);
        // Both radii are drawn anew for each ring, so the four rings round a centre differ in
        // shape and can cross.
        for (int k = 1; k < 5; ++k) {
            p.setPen(QPen(with_alpha(pal::muted, 0.07), 2));
            const double ry = k * W * 0.035 * rng.range(0.8, 1.2);
            const double rx = k * W * 0.05 * rng.range(0.8, 1.2);
            p.drawEllipse(c, rx, ry);
        }
    }
    // The river.
    QPainterPath river;
    // The river starts and ends 5% outside the picture, and its broad round ends stay out of
    // sight. The wide stroke is the bank and the narrow one the water.
    river.moveTo(W * 1.05, H * 0.12);
    river.cubicTo(W * 0.7, H * 0.2, W * 0.9, H * 0.5, W * 0.55, H * 0.56);
    river.cubicTo(W * 0.3, H * 0.6, W * 0.4, H * 0.9, W * 0.1, H * 1.05);
    p.setPen(QPen(rgb(0x2b3b44), 46, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(river);
    p.setPen(QPen(rgb(0x34505c), 18, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(river);
    // City blocks.
    for (int i = 0; i < 120; ++i) {
        const double h = H * rng.range(0.02, 0.05);
        const double w = W * rng.range(0.03, 0.09);
        const double y = H * rng.range(0, 0.95);
        const double x = W * rng.range(0, 0.95);
        const QRectF b(x, y, w, h);
        p.fillRect(b, with_alpha(pal::surface, rng.range(0.35, 0.7)));
    }
    // Roads joining the places.
    const QPointF shelter(W * 0.18, H * 0.74);
    // x and y are fractions of the map's width and height.
    struct Place {
        const char* id;
        double x, y;
    };
    // Used twice below, for the roads from the shelter and for the rings, so a place added here
    // gets both.
    const Place places[] = {{"supermarket", 0.31, 0.7},     {"pharmacy", 0.43, 0.62},
                            {"hardware_store", 0.66, 0.69}, {"apartment", 0.44, 0.49},
                            {"water_plant", 0.82, 0.42},    {"hospital", 0.23, 0.35},
                            {"freight_depot", 0.68, 0.3}};
    // The bend moves the control point up to 40 pixels on each axis, and the curve follows by half
    // of that. Three strokes share the path: an edge 3 wider on each side, the surface and a
    // dashed centre line. Each road uses two draws, so adding one bends the later ones
    // differently.
    auto road = [&](QPointF a, QPointF b, double w) {
        QPainterPath path;
        path.moveTo(a);
        const double bend_y = rng.range(-40, 40);
        const double bend_x = rng.range(-40, 40);
        path.quadTo(QPointF((a.x() + b.x()) / 2 + bend_x, (a.y() + b.y()) / 2 + bend_y), b);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(rgb(0x3c3f3a), w + 6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        p.setPen(QPen(rgb(0x5a5a50), w, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        p.setPen(QPen(with_alpha(pal::muted, 0.35), 2, Qt::DashLine));
        p.drawPath(path);
    };
    road(QPointF(-20, H * 0.8), QPointF(W + 20, H * 0.62), 16);
    road(QPointF(W * 0.3, -20), QPointF(W * 0.5, H + 20), 14);
    // The roads all meet at the shelter and must come before the rings and the hatch that cover
    // their ends.
    for (const Place& pl : places) road(shelter, QPointF(W * pl.x, H * pl.y), 9);
    // This road and the next repeat table coordinates by hand: apartment to freight_depot, then
    // hardware_store to water_plant. Moving one of those places means changing them here as well.
    road(QPointF(W * 0.44, H * 0.49), QPointF(W * 0.68, H * 0.3), 8);
    road(QPointF(W * 0.66, H * 0.69), QPointF(W * 0.82, H * 0.42), 8);
    // Each place: a ring and a footprint that show around its marker.
    for (const Place& pl : places) {
        const QPointF c(W * pl.x, H * pl.y);
        glow(p, c, 150, pal::brass, 0.16);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(with_alpha(pal::brass, 0.55), 3, Qt::DashLine));
        p.drawEllipse(c, 118, 76);
        // A generator of its own, made from the id, keeps a place's footprint the same when the
        // list is reordered or other parts of the map draw more numbers.
        Rng local(QString::fromLatin1(pl.id));
        for (int i = 0; i < 7; ++i) {
            const double h = local.range(18, 34);
            const double w = local.range(24, 50);
            const double dy = local.range(-70, 50);
            const double dx = local.range(-110, 80);
            const QRectF b(c.x() + dx, c.y() + dy, w, h);
            shape(p, b, mix(pal::surface, pal::muted, 0.25), 2);
        }
    }
    // The shelter: a hatch in brass.
    glow(p, shelter, 120, pal::warm, 0.25);
    // Painted over the roads so that the hatch sits on top of the point where they join.
    shape(p, rounded(QRectF(shelter.x() - 34, shelter.y() - 34, 68, 68), 14), pal::surface, 4);
    p.setPen(QPen(pal::brass, 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(shelter, 20, 20);
    p.drawLine(shelter + QPointF(-20, 0), shelter + QPointF(20, 0));
    p.drawLine(shelter + QPointF(0, -20), shelter + QPointF(0, 20));
    // Grid and an edge that fades to the unknown.
    p.setPen(QPen(with_alpha(pal::brass, 0.08), 1));
    for (double x = 0; x < W; x += 90) p.drawLine(QPointF(x, 0), QPointF(x, H));
    for (double y = 0; y < H; y += 90) p.drawLine(QPointF(0, y), QPointF(W, y));
    // Goes on last so that it also fades the grid, the roads and the rings toward the corners.
    QRadialGradient edge(r.center(), H * 0.7);
    edge.setColorAt(0.6, QColor(0, 0, 0, 0));
    edge.setColorAt(1.0, with_alpha(pal::background, 0.85));
    p.fillRect(r, edge);
    return img;
}

// Paints one sprite that fills the given size: a soft dot for snow and dust, a flat puff for fog,
// and a falling streak for any other name, rain included.
QImage particle(QSize size, const QString& weather) {
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double W = size.width(), H = size.height();
    if (weather == QLatin1String("snow")) {
        glow(p, QPointF(W / 2, H / 2), W / 2, rgb(0xf4f7f7), 0.95);
    } else if (weather == QLatin1String("dust_storm")) {
        glow(p, QPointF(W / 2, H / 2), W / 2, rgb(0xd9a56a), 0.8);
    } else if (weather == QLatin1String("fog")) {
        pool(p, QRectF(0, 0, W, H), rgb(0xc4c7c0), 0.6);
    } else {
        QLinearGradient g(QPointF(0, 0), QPointF(0, H));
        const QColor c = weather == QLatin1String("acid_rain") ? rgb(0xc8d47a) : rgb(0xc8d4dc);
        // The streak is transparent at the top and nearly solid at the bottom, so its tail trails
        // upward as it falls.
        g.setColorAt(0.0, with_alpha(c, 0.0));
        g.setColorAt(1.0, with_alpha(c, 0.9));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The corner radius is half the streak's width, which rounds the ends fully. For W = 20
        // the streak runs from x 6 to 14 with a radius of 4.
        p.drawRoundedRect(QRectF(W * 0.3, 0, W * 0.4, H), W * 0.2, W * 0.2);
    }
    return img;
}

}  // namespace art
