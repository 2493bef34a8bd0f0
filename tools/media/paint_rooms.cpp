// The five rooms of the shelter in side view. Every room shares one cross-section: the surface
// picture shows above the ground line (30% down, transparent here), then soil, the ceiling slab,
// the back wall (36% to 60%), the floor where residents stand (60% to 80%) and the foundation
// under the screen's controls. The hall and the kitchen tell the weather through a window in a
// light well; the hall's fire-lit set burns in its hearth.

#include "outdoor.h"
#include "painters.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {

// These are fractions of the picture's height, rising from top to bottom, and Room::y turns them
// into pixels. In a picture 1000 pixels high the ceiling slab is cut from 335 to 360 and the floor
// slab from 800 to 830. Painters layer against each other through these values, so they have to
// stay in ascending order.
constexpr double kGround = 0.30, kSlabTop = 0.335, kWallTop = 0.36, kFloor = 0.60, kFront = 0.80,
                 kSlabBottom = 0.83;

// The state handed by reference to each painter below. It borrows the QPainter, so it must not
// outlive it, but it owns its random generator. All painters draw from that one sequence, so
// adding or removing a random draw changes what is painted after it. room() fills the members by
// position, so their order matters.
struct Room {
    QPainter& p;
    Rng rng;
    double W, H;
    Sky sky;
    bool shows_weather;  // hall and kitchen pictures vary with the weather
    bool lit;
    // Turns a fraction of the width into pixels. Nothing is clamped, and some callers go outside 0
    // to 1 on purpose, such as the floor seams in shell() and the firelight in shade(). Since 0
    // maps to 0, x() and y() serve for lengths as well as positions.
    double x(double f) const { return f * W; }
    double y(double f) const { return f * H; }
    // Takes two opposite corners as fractions, unlike QRectF's own x, y, width and height, which
    // many calls below use with pixels. In a picture 1000 wide and 1000 high, rect(0.09, 0.36,
    // 0.27, 0.6) runs from (90, 360) to (270, 600).
    QRectF rect(double x0, double y0, double x1, double y1) const {
        return QRectF(QPointF(x(x0), y(y0)), QPointF(x(x1), y(y1)));
    }
    // The clip for light effects. It starts at the slab, so light painted in Screen mode cannot
    // colour the soil or the transparent area above the ground, where the surface picture must
    // show through.
    QRectF interior() const { return rect(0, kSlabTop, 1, 1); }
};

const QColor kWall = rgb(0x30393a);
const QColor kCut = rgb(0x545a59);  // concrete where the section cuts it
const QColor kSteel = rgb(0x4a5152);
const QColor kWood = rgb(0x5a4632);
const QColor kCloth = rgb(0x5a4a44);

// Fills the area and strokes it with 45 degree lines: each one rises by the area's height while
// moving right by the same amount. The first line starts one height left of the area so that the
// upper left corner is covered too, and the clip trims what sticks out.
void hatch(Room& r, const QRectF& area) {
    shape(r.p, area, kCut, 2);
    // setClipRect replaces whatever clip the caller had, and the save and restore pair gives it
    // back along with the caller's pen.
    r.p.save();
    r.p.setClipRect(area);
    r.p.setPen(QPen(with_alpha(pal::ink, 0.35), 2));
    for (double d = -area.height(); d < area.width(); d += 22)
        r.p.drawLine(QPointF(area.left() + d, area.bottom()),
                     QPointF(area.left() + d + area.height(), area.top()));
    r.p.restore();
}

// Soil between the surface and the slab, with the weather lying on top of it.
void ground(Room& r, const QString& weather) {
    QPainter& p = r.p;
    // One open outline of the surface, used three times: closed into the soil's clip, stroked as
    // the crust, and stroked again as snow or dust. Sharing it keeps these layers on the same
    // bumps.
    QPainterPath top;
    top.moveTo(0, r.y(kGround));
    // The bound of W + 20 carries the outline past the right edge when the width is no multiple of
    // 20: with a width of 1930 the last point is at 1940. The jitter of 5 and the sine of 6
    // together keep each point within 11 pixels of the ground line.
    for (double x = 0; x <= r.W + 20; x += 20)
        top.lineTo(x, r.y(kGround) + r.rng.range(-5, 5) + 6 * std::sin(x / 97.0));
    // Copied before closing, because top has to stay open: stroking a closed path would also draw
    // a line down the sides and along the slab. The soil reaches one pixel below the slab's top
    // edge, and shell() paints over that overlap later.
    QPainterPath soil = top;
    soil.lineTo(r.W, r.y(kSlabTop) + 1);
    soil.lineTo(0, r.y(kSlabTop) + 1);
    soil.closeSubpath();
    p.save();
    p.setClipPath(soil);
    vertical_gradient(p, r.rect(0, kGround - 0.01, 1, kSlabTop + 0.01), rgb(0x3d352d),
                      rgb(0x231f1c));
    specks(p, r.rect(0, kGround, 1, kSlabTop), r.rng, 500, rgb(0x5a5046), 0.5, 4);
    for (int i = 0; i < 30; ++i) {  // stones
        // The height is drawn in its own statement because C++ leaves the evaluation order of
        // constructor arguments open. Two random draws inside one QPointF(...) could swap between
        // compilers and move the stones. The drops in weather_window() and the grass blades follow
        // the same rule.
        const double cy = r.rng.range(r.y(kGround + 0.008), r.y(kSlabTop));
        const QPointF c(r.rng.range(0, r.W), cy);
        const double s = r.rng.range(5, 16);
        shape(p, rounded(QRectF(c.x() - s, c.y() - s * 0.6, 2 * s, 1.2 * s), s * 0.6),
              rgb(0x4a4440), 1.5);
    }
    p.setPen(QPen(with_alpha(rgb(0x4e4236), 0.8), 2));  // roots
    p.setBrush(Qt::NoBrush);
    // Each root is a walk of four steps, 8 to 18 pixels down and up to 18 sideways, so it ends 32
    // to 72 pixels deep. The soil clip cuts off a root that would run on into the slab.
    for (int i = 0; i < 9; ++i) {
        QPainterPath root;
        double x = r.rng.range(0, r.W), y = r.y(kGround);
        root.moveTo(x, y);
        for (int k = 0; k < 4; ++k) {
            y += r.rng.range(8, 18);
            x += r.rng.range(-18, 18);
            root.lineTo(x, y);
        }
        p.drawPath(root);
    }
    p.restore();
    // The crust keeps its plain colour in rooms that do not show the weather. Dust is tested after
    // rain, so it wins if both are set.
    QColor crust = rgb(0x4d4438);
    if (r.shows_weather && (r.sky.rain > 0)) crust = rgb(0x2e2b28);
    if (r.shows_weather && r.sky.dust > 0) crust = rgb(0x8a6440);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(crust, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Shifted down by 4, the 10 pixel pen covers from 1 pixel above the outline to 9 below it,
    // which hides the clipped edge of the soil.
    p.drawPath(top.translated(0, 4));
    // Grass and rubble sticking up into the outside.
    for (int i = 0; i < 60; ++i) {
        const double x = r.rng.range(0, r.W);
        const double y = r.y(kGround) + 2;
        // Every third item is a stone and the others are tufts, which makes 20 stones and 40
        // tufts. A tuft is three blades from one root, fanned 6 pixels apart by k.
        if (i % 3 == 0) {
            const double s = r.rng.range(6, 14);
            shape(p,
                  polygon({{x - s, y + 4},
                           {x - s * 0.3, y - s},
                           {x + s, y - s * 0.3},
                           {x + s * 0.8, y + 4}}),
                  rgb(0x4a4540), 2);
        } else {
            p.setPen(QPen(rgb(0x6a6140), 2, Qt::SolidLine, Qt::RoundCap));
            for (int k = -1; k <= 1; ++k) {
                const double tall = r.rng.range(10, 22);
                const double lean = r.rng.range(-2, 2);
                p.drawLine(QPointF(x, y), QPointF(x + k * 6 + lean, y - tall));
            }
        }
    }
    // Rooms without a weather window stop here with bare ground, so their picture is the same in
    // all weathers.
    if (!r.shows_weather) return;
    // At most one deposit is laid, and snow comes before rain and rain before dust. It is painted
    // after the grass and rubble so that it covers their feet. The puddles take eight more numbers
    // from r.rng, so random details painted later differ between rain and dry weather.
    if (r.sky.snow) {
        p.setPen(QPen(rgb(0xe4eaea), 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(top.translated(0, -3));
    } else if (r.sky.rain > 0) {
        for (int i = 0; i < 8; ++i) {
            const double x = r.rng.range(0, r.W);
            pool(p, QRectF(x - 50, r.y(kGround) - 2, 100, 10),
                 r.sky.acid ? rgb(0xb8c460) : rgb(0x9fb0bc), 0.7);
        }
    } else if (r.sky.dust > 0) {
        p.setPen(QPen(rgb(0xb07a45), 14, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(top.translated(0, -2));
    }
    (void)weather;
}

// Paints the concrete body common to all rooms, from back to front, and has to run before any
// furniture. The side walls come after the wall, floor and foundation because they cover the outer
// 3% of each, and the pipes come last because they are fitted between the side walls.
void shell(Room& r) {
    QPainter& p = r.p;
    hatch(r, r.rect(0, kSlabTop, 1, kWallTop));
    // Back wall: cast panels with seams, stains and bolts.
    vertical_gradient(p, r.rect(0, kWallTop, 1, kFloor), darker(kWall, 0.25), kWall);
    p.setPen(QPen(with_alpha(pal::ink, 0.55), 3));
    // Steps of 0.166 give seven seams, from 0 to 0.996, and so six panels. The bolts below start
    // half a step in, at 0.083, and their rows sit 0.015 inside the upper and lower edges of the
    // two panel rows: 0.375 and 0.465, then 0.495 and 0.585.
    for (double x = 0.0; x <= 1.0; x += 0.166)
        p.drawLine(QPointF(r.x(x), r.y(kWallTop)), QPointF(r.x(x), r.y(kFloor)));
    p.drawLine(QPointF(0, r.y(0.48)), QPointF(r.W, r.y(0.48)));
    for (int i = 0; i < 26; ++i) {
        // Each stain starts at the top of one of the two panel rows and is 0.12 high, exactly one
        // row (0.36 to 0.48, or 0.48 to 0.60), so none runs down onto the floor.
        const double x = r.rng.range(0, r.W), w = r.rng.range(6, 30);
        QLinearGradient g(QPointF(0, r.y(0.48)), QPointF(0, r.y(0.48) + r.rng.range(60, 200)));
        g.setColorAt(0, with_alpha(pal::ink, 0.25));
        g.setColorAt(1, with_alpha(pal::ink, 0.0));
        p.fillRect(QRectF(x, r.y(r.rng.chance(0.5) ? kWallTop : 0.48), w, r.y(0.12)), g);
    }
    specks(p, r.rect(0, kWallTop, 1, kFloor), r.rng, 700, pal::muted, 0.08, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(pal::muted, 0.35));
    for (double x = 0.083; x < 1.0; x += 0.166)
        for (double y : {0.375, 0.465, 0.495, 0.585})
            p.drawEllipse(QPointF(r.x(x) - 40, r.y(y)), 3, 3);
    // A skirting of steel where wall meets floor.
    p.fillRect(r.rect(0, kFloor - 0.008, 1, kFloor), rgb(0x23292a));
    // Floor: worn concrete toward the viewer, seams converging on the far wall.
    vertical_gradient(p, r.rect(0, kFloor, 1, kFront), rgb(0x2a2d2c), rgb(0x3b3c38));
    // The seams meet above the floor, on the back wall, so the clip below is what keeps the fan of
    // lines off the wall.
    const QPointF vanish(r.x(0.5), r.y(0.42));
    p.save();
    p.setClipRect(r.rect(0, kFloor, 1, kFront));
    p.setPen(QPen(with_alpha(pal::ink, 0.4), 2));
    // The range goes far outside the picture so that the fan fills the far edge as well. The
    // floor's far edge lies 0.18 / 0.38, or about 47%, of the way from the vanishing point to the
    // front, so the seam aimed at -0.6 crosses it at about -0.02, just past the left border.
    for (double x = -0.6; x <= 1.6; x += 0.2) p.drawLine(vanish, QPointF(r.x(x), r.y(kFront)));
    // The gaps widen toward the viewer, which gives the depth: the cross seams fall at 0.616,
    // 0.644, 0.684 and 0.74 of the height.
    for (double t : {0.08, 0.22, 0.42, 0.7})
        p.drawLine(QPointF(0, r.y(kFloor + (kFront - kFloor) * t)),
                   QPointF(r.W, r.y(kFloor + (kFront - kFloor) * t)));
    specks(p, r.rect(0, kFloor, 1, kFront), r.rng, 400, pal::muted, 0.08, 3);
    p.restore();
    hatch(r, r.rect(0, kFront, 1, kSlabBottom));
    vertical_gradient(p, r.rect(0, kSlabBottom, 1, 1), rgb(0x221e1b), pal::background);
    specks(p, r.rect(0, kSlabBottom, 1, 1), r.rng, 300, rgb(0x4a4038), 0.3, 4);
    // The section's side walls.
    hatch(r, r.rect(0, kSlabTop, 0.03, kSlabBottom));
    hatch(r, r.rect(0.97, kSlabTop, 1, kSlabBottom));
    // Pipes and a cable tray under the ceiling.
    for (int i = 0; i < 2; ++i) {
        // The two pipes hang just under the slab, at 0.366 and 0.377 of the height. The third
        // QRectF argument is a width, so a pipe from 0.03 with width 0.94 ends at 0.97, flush with
        // the right side wall.
        const double yy = r.y(kWallTop + 0.006 + i * 0.011);
        shape(p, rounded(QRectF(r.x(0.03), yy, r.x(0.94), 14), 7),
              i ? rgb(0x5d5a4c) : mix(pal::brass, kSteel, 0.55), 2);
        for (double x = 0.1; x < 0.96; x += 0.15)
            p.fillRect(QRectF(r.x(x), yy - 2, 8, 18), pal::ink);
    }
}

// fx is the lamp's place across the picture and drop its distance below the slab as a fraction of
// the height. strength scales only the light, not the fitting. The rooms call this after their
// furniture, because the light brightens only what is already painted.
void lamp(Room& r, double fx, double drop, double strength = 1.0) {
    QPainter& p = r.p;
    const QPointF top(r.x(fx), r.y(kWallTop));
    const QPointF bulb(r.x(fx), r.y(kWallTop) + r.y(drop));
    p.setPen(QPen(pal::ink, 3));
    // The cord ends 14 pixels above the bulb, and the shade, whose top is 16 above it, is painted
    // afterwards and hides the end.
    p.drawLine(top, bulb - QPointF(0, 14));
    shape(p,
          polygon({{bulb.x() - 30, bulb.y() + 2},
                   {bulb.x() - 12, bulb.y() - 16},
                   {bulb.x() + 12, bulb.y() - 16},
                   {bulb.x() + 30, bulb.y() + 2}}),
          mix(pal::brass, pal::ink, 0.35), 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xfff0c8));
    p.drawEllipse(bulb + QPointF(0, 5), 8, 6);
    // Screen mode can only lighten, so it suits the light but not the solid parts painted above.
    // Without the restore at the end, everything drawn after the lamp would be blended as light
    // and clipped to the interior.
    p.save();
    p.setClipRect(r.interior());
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    // The gradient fades to nothing at 0.74, the same height at which the cone's polygon ends, so
    // no lower edge shows on the floor. If one value changes, the other has to follow.
    QLinearGradient cone(bulb, QPointF(bulb.x(), r.y(0.74)));
    cone.setColorAt(0, with_alpha(pal::warm, 0.28 * strength));
    cone.setColorAt(1, with_alpha(pal::warm, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(cone);
    p.drawPath(polygon({{bulb.x() - 26, bulb.y()},
                        {bulb.x() + 26, bulb.y()},
                        {bulb.x() + r.x(0.2), r.y(0.74)},
                        {bulb.x() - r.x(0.2), r.y(0.74)}}));
    glow(p, bulb, r.x(0.16), pal::warm, 0.45 * strength);
    pool(p, QRectF(bulb.x() - r.x(0.22), r.y(0.62), r.x(0.44), r.y(0.1)), pal::warm,
         0.3 * strength);
    p.restore();
}

// A window in a light well: the shaft rises through the soil to a grate at the surface, and the
// glass shows the weather.
void weather_window(Room& r, double x0, double x1) {
    QPainter& p = r.p;
    const QRectF shaft = r.rect(x0 + 0.01, kGround - 0.005, x1 - 0.01, kSlabTop);
    vertical_gradient(p, shaft, mix(r.sky.horizon, kCut, 0.5), darker(kCut, 0.3));
    p.save();
    p.setClipRect(shaft);
    paint_falling(p, shaft, r.sky, r.rng, 0.8);
    p.restore();
    p.setPen(QPen(pal::ink, 5));
    for (double x = shaft.left() + 10; x < shaft.right(); x += 22)
        p.drawLine(QPointF(x, shaft.top()), QPointF(x, shaft.top() + 10));
    hatch(r, QRectF(shaft.left() - 14, shaft.top(), 14, shaft.height()));
    hatch(r, QRectF(shaft.right(), shaft.top(), 14, shaft.height()));

    const QRectF pane = r.rect(x0, kWallTop + 0.022, x1, kWallTop + 0.095);
    // The frame is a solid plate 14 pixels larger than the glass on each side. The view painted
    // next covers its middle and leaves the rim.
    shape(p, pane.adjusted(-14, -14, 14, 14), kSteel, 3, 4);
    // The view is built from far to near: sky, lightning, haze, falling weather, then what clings
    // to the glass. The clip is needed because several layers overrun the pane.
    p.save();
    p.setClipRect(pane);
    paint_sky(p, pane, r.sky, r.rng);
    if (r.sky.lightning) paint_lightning(p, pane, r.rng);
    // Dust adds to the fog, so a dust storm blurs the view without any fog: fog 0.2 and dust 0.5
    // give a haze of 0.6.
    paint_haze(p, pane, r.sky, pane.bottom(), r.sky.fog + r.sky.dust * 0.8);
    paint_falling(p, pane, r.sky, r.rng, 0.8);
    if (r.sky.rain > 0) {  // drops running down the glass
        for (int i = 0; i < 40; ++i) {
            const double dy = r.rng.range(pane.top(), pane.bottom());
            const QPointF d(r.rng.range(pane.left(), pane.right()), dy);
            p.setPen(QPen(with_alpha(lighter(r.sky.streak, 0.3), 0.6), 2));
            p.drawLine(d, d + QPointF(0, r.rng.range(6, 22)));
        }
    }
    // The bank is 40 high but starts 26 above the sill and is 10 wider on each side, so the clip
    // cuts away its lower corners and only the soft upper edge is seen.
    if (r.sky.snow)  // snow banked against the glass
        shape(p, rounded(QRectF(pane.left() - 10, pane.bottom() - 26, pane.width() + 20, 40), 18),
              rgb(0xe8eded), 0);
    // The tint goes over all the layers so far, but before the bars, which stand on the room's
    // side and keep their own colour.
    if (r.sky.acid) p.fillRect(pane, with_alpha(rgb(0x9aa640), 0.25));
    if (r.sky.dust > 0)
        p.fillRect(QRectF(pane.left(), pane.bottom() - 14, pane.width(), 14), rgb(0xa06a3a));
    p.restore();
    p.setPen(QPen(pal::ink, 6));
    // Four bars split the glass into five equal panes. The margin of 4 stops rounding in the
    // repeated sum from adding a fifth bar on the right edge.
    for (double x = pane.left() + pane.width() / 5; x < pane.right() - 4; x += pane.width() / 5)
        p.drawLine(QPointF(x, pane.top()), QPointF(x, pane.bottom()));
    // The light it lets in, coloured by the weather.
    p.save();
    p.setClipRect(r.interior());
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    QLinearGradient beam(pane.bottomLeft(), QPointF(pane.left(), r.y(0.72)));
    // Lightning overrides the sky's own colour. Sun is tested before snow for the strength, so the
    // beam has 0.22 in sun, 0.2 in snow and 0.13 otherwise.
    const QColor light = r.sky.lightning ? rgb(0xaab8ff) : lighter(r.sky.horizon, 0.2);
    const double strength = r.sky.sun ? 0.22 : (r.sky.snow ? 0.2 : 0.13);
    beam.setColorAt(0, with_alpha(light, strength));
    beam.setColorAt(1, with_alpha(light, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(beam);
    // The beam slants left as it falls. For the hall's window, from 0.70 to 0.92, it lands between
    // 0.58 and 0.88 of the width.
    p.drawPath(polygon({pane.bottomLeft(),
                        pane.bottomRight(),
                        {pane.right() - r.x(0.04), r.y(0.72)},
                        {pane.left() - r.x(0.12), r.y(0.72)}}));
    p.restore();
}

// Paints only the pipe's outer part, from 46 pixels above the ground line down to the slab. The 46
// is added to the height again so that the bottom still meets the slab. Each of the five puffs is
// 34 pixels higher and wider than the last, fading from 0.4 to 0.16, and they lie in the
// transparent area over the surface picture.
void chimney_stub(Room& r, double fx, bool smoke) {
    QPainter& p = r.p;
    const QRectF pipe(r.x(fx) - 16, r.y(kGround) - 46, 32, r.y(kSlabTop) - r.y(kGround) + 46);
    shape(p, pipe, mix(kSteel, pal::brass, 0.2), 3);
    shape(p, QRectF(pipe.left() - 8, pipe.top() - 10, pipe.width() + 16, 14), kSteel, 3);
    if (smoke)
        for (int i = 0; i < 5; ++i)
            pool(
                p,
                QRectF(pipe.left() - 20 - i * 4, pipe.top() - 50 - i * 34, 60 + i * 14, 36 + i * 6),
                rgb(0xaaa39a), 0.4 - i * 0.06);
}

// ---- the rooms ------------------------------------------------------------------------

void hearth(Room& r) {
    QPainter& p = r.p;
    const QRectF breast = r.rect(0.09, kWallTop, 0.27, kFloor);
    shape(p, breast, rgb(0x4a3b33), 3);
    p.save();
    p.setClipRect(breast);
    p.setPen(QPen(with_alpha(pal::ink, 0.5), 2));
    for (double y = breast.top(); y < breast.bottom(); y += 22) {
        p.drawLine(QPointF(breast.left(), y), QPointF(breast.right(), y));
        // Even courses start their upright joints 24 pixels in, half of a 48 pixel brick, and odd
        // ones start at the edge, which gives the staggered bond.
        const double off = int((y - breast.top()) / 22) % 2 ? 0 : 24;
        for (double x = breast.left() + off; x < breast.right(); x += 48)
            p.drawLine(QPointF(x, y), QPointF(x, y + 22));
    }
    p.restore();
    shape(p, r.rect(0.075, 0.495, 0.285, 0.508), kWood, 3);                     // the mantel
    shape(p, QRectF(r.x(0.12), r.y(0.478), 22, r.y(0.017)), rgb(0x7a6a5a), 2);  // a photo
    shape(p, QRectF(r.x(0.235), r.y(0.482), 10, r.y(0.013)), pal::text, 1.5);   // a candle
    const QRectF box = r.rect(0.125, 0.528, 0.235, 0.596);
    QPainterPath opening;
    opening.moveTo(box.bottomLeft());
    opening.lineTo(box.left(), box.top() + 30);
    // The control point lies above the box, but a quadratic curve reaches only halfway to it. With
    // the sides at 30 below the top and the control 24 above it, the crown ends 15 - 12 = 3 pixels
    // below the top, so the arch stays inside the box.
    opening.quadTo(box.center().x(), box.top() - 24, box.right(), box.top() + 30);
    opening.lineTo(box.bottomRight());
    opening.closeSubpath();
    shape(p, opening, rgb(0x120f0e), 4);
    // Logs on the grate.
    for (int i = 0; i < 3; ++i)
        shape(
            p,
            rounded(QRectF(box.left() + 14 + i * 26, box.bottom() - 30 - (i % 2) * 12, 70, 18), 9),
            rgb(0x4a3424), 2);
    p.setPen(QPen(kSteel, 4));
    p.drawLine(QPointF(box.left() + 6, box.bottom() - 8),
               QPointF(box.right() - 6, box.bottom() - 8));
    // The cold hearth leaves here, before the flames take any random numbers and before the next
    // save(), so no painter state is left pending.
    if (!r.lit) {
        pool(p, QRectF(box.left() + 10, box.bottom() - 22, box.width() - 20, 16), rgb(0x77736c),
             0.6);  // cold ash
        return;
    }
    const QPointF base(box.center().x(), box.bottom() - 22);
    p.save();
    // The arch serves as the clip, so neither flames nor glow spill onto the bricks.
    p.setClipPath(opening);
    glow(p, base, box.width() * 0.9, rgb(0xff7a2a), 0.9);
    const QColor flames[] = {rgb(0xd8481e), rgb(0xf08a2a), rgb(0xffcf6a), rgb(0xfff2c0)};
    // Four layers run from dark red to pale yellow, each narrower and shorter than the one before:
    // full widths of 46, 37, 28 and 19, heights of 120, 98, 76 and 54 before the random factor.
    // The bright core has to be painted last or the outer flames would hide it.
    for (int layer = 0; layer < 4; ++layer) {
        for (int k = 0; k < 4; ++k) {
            const double w = (46 - layer * 9) * (k % 2 ? 0.8 : 1.0);
            const double h = (120 - layer * 22) * r.rng.range(0.8, 1.1);
            // k - 1.5 spreads the four flames evenly about the middle: at -33, -11, 11 and 33 in
            // the outer layer, drawn in to about -13 to 13 in the innermost.
            const double cx = base.x() + (k - 1.5) * 22 * (1.0 - layer * 0.2);
            QPainterPath f;
            f.moveTo(cx - w / 2, base.y());
            f.cubicTo(cx - w / 2, base.y() - h * 0.5, cx - w * 0.1, base.y() - h * 0.7,
                      cx + r.rng.range(-8, 8), base.y() - h);
            f.cubicTo(cx + w * 0.2, base.y() - h * 0.6, cx + w / 2, base.y() - h * 0.4, cx + w / 2,
                      base.y());
            f.closeSubpath();
            shape(p, f, flames[layer], 0);
        }
    }
    p.restore();
}

void gate(Room& r) {
    QPainter& p = r.p;
    // The access shaft behind the gate runs up to the hatch in the yard.
    const QRectF shaft = r.rect(0.44, kGround - 0.004, 0.56, kSlabTop);
    shape(p, shaft, rgb(0x1c2021), 3);
    p.setPen(QPen(kSteel, 4));
    for (double y = shaft.top() + 12; y < shaft.bottom(); y += 16)
        p.drawLine(QPointF(shaft.left() + 18, y), QPointF(shaft.right() - 18, y));
    const QRectF frame = r.rect(0.35, 0.385, 0.65, kFloor);
    shape(p, frame, rgb(0x3c4344), 4);
    // Inset on three sides but not at the bottom, so that the leaves reach the floor.
    const QRectF door = frame.adjusted(22, 22, -22, 0);
    shape(p, door, rgb(0x2c3233), 3);
    p.setPen(QPen(pal::ink, 4));
    p.drawLine(QPointF(door.center().x(), door.top()), QPointF(door.center().x(), door.bottom()));
    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(pal::muted, 0.5));
    for (double y = door.top() + 16; y < door.bottom(); y += 40)
        for (double x :
             {door.left() + 14, door.center().x() - 14, door.center().x() + 14, door.right() - 14})
            p.drawEllipse(QPointF(x, y), 3.5, 3.5);
    // Locking wheel and bars.
    const QPointF hub = door.center();
    p.setBrush(Qt::NoBrush);
    // The wheel is stroked twice on the same circle: the brass pen is 8 wide over a dark one of
    // 14, which leaves a 3 pixel outline on both sides.
    p.setPen(QPen(pal::ink, 14));
    p.drawEllipse(hub, 52, 52);
    p.setPen(QPen(pal::brass, 8));
    p.drawEllipse(hub, 52, 52);
    for (int i = 0; i < 3; ++i) {
        // The angle steps by about 60 degrees, and each line crosses the whole wheel, so three
        // lines make six spokes.
        const double a = i * 1.047;
        p.drawLine(hub + QPointF(std::cos(a), std::sin(a)) * 52,
                   hub - QPointF(std::cos(a), std::sin(a)) * 52);
    }
    // Hazard stripes on the threshold and a warning lamp above.
    const QRectF sill = QRectF(frame.left(), frame.bottom() - 18, frame.width(), 18);
    p.save();
    p.setClipRect(sill);
    p.fillRect(sill, rgb(0x1f1d1b));
    // Each stripe leans 18 pixels to the right and is followed by an 18 pixel gap. Starting 40
    // pixels early lets a stripe enter from beyond the left edge, and the clip trims both ends.
    for (double x = sill.left() - 40; x < sill.right(); x += 36)
        shape(p,
              polygon({{x, sill.bottom()},
                       {x + 18, sill.bottom()},
                       {x + 36, sill.top()},
                       {x + 18, sill.top()}}),
              pal::danger, 0);
    p.restore();
    shape(p, QRectF(hub.x() - 18, frame.top() - 2, 36, 16), pal::danger, 2, 6);
    glow(p, QPointF(hub.x(), frame.top() + 6), 60, pal::danger, 0.35);
    // Sandbags either side.
    for (int side = 0; side < 2; ++side) {
        const double x0 = side ? r.x(0.65) : r.x(0.29);
        // Integer division makes the pile taper: rows 0 and 1 hold two bags and row 2 holds one,
        // each row 18 pixels higher and 6 further right.
        for (int row = 0; row < 3; ++row)
            for (int k = 0; k < 2 - row / 2; ++k)
                shape(
                    p,
                    rounded(QRectF(x0 + k * 30 + row * 6, r.y(kFloor) - (row + 1) * 18, 30, 17), 7),
                    mix(rgb(0x6b5d45), pal::ink, 0.3), 2);
    }
}

void hall(Room& r) {
    QPainter& p = r.p;
    chimney_stub(r, 0.18, r.lit);
    hearth(r);
    gate(r);
    weather_window(r, 0.70, 0.92);
    // Notice board with the duty list.
    shape(p, r.rect(0.285, 0.43, 0.345, 0.5), kWood, 3);
    for (int i = 0; i < 4; ++i)
        shape(p, QRectF(r.x(0.29) + (i % 2) * 30, r.y(0.436) + (i / 2) * 34, 24, 28),
              lighter(pal::muted, 0.1 - i * 0.05), 1.5);
    // Bench under the window and a crate with the lantern.
    shape(p, r.rect(0.72, 0.56, 0.93, 0.572), kWood, 3);
    for (double x : {0.74, 0.9})
        shape(p, r.rect(x, 0.572, x + 0.015, kFloor), darker(kWood, 0.3), 2);
    shape(p, r.rect(0.935, 0.54, 0.97, kFloor), rgb(0x4d3e2c), 3);
    glow(p, QPointF(r.x(0.952), r.y(0.53)), 40, pal::warm, 0.5);
    // Rug by the hearth.
    pool(p, r.rect(0.04, 0.625, 0.36, 0.7), rgb(0x6a2e28), 0.9);
    // A burning fire turns the lamp down to 0.6, because shade() adds the firelight on top
    // afterwards.
    lamp(r, 0.6, 0.035, r.lit ? 0.6 : 1.0);
}

void kitchen(Room& r) {
    QPainter& p = r.p;
    // Hood and flue up to the vent in the garden.
    const QRectF flue = r.rect(0.215, kGround - 0.02, 0.265, 0.41);
    shape(p, flue, kSteel, 3);
    shape(p,
          polygon({{r.x(0.12), r.y(0.455)},
                   {r.x(0.34), r.y(0.455)},
                   {r.x(0.28), r.y(0.405)},
                   {r.x(0.18), r.y(0.405)}}),
          mix(kSteel, pal::brass, 0.25), 3);
    for (int i = 0; i < 4; ++i)
        pool(p, QRectF(r.x(0.2) - i * 6, r.y(kGround) - 70 - i * 30, 60 + i * 14, 30),
             rgb(0xb9b6ad), 0.3 - i * 0.05);
    // Stove with a pot and a kettle.
    const QRectF stove = r.rect(0.13, 0.5, 0.33, kFloor);
    shape(p, stove, rgb(0x2a2a28), 3);
    shape(p, QRectF(stove.left() + 20, stove.top() + 40, stove.width() - 40, 70), rgb(0x1a1a19), 3);
    glow(p, QPointF(stove.center().x(), stove.top() + 80), 60, rgb(0xff7a2a), 0.45);
    shape(p, rounded(QRectF(stove.left() + 16, stove.top() - 54, 90, 56), 8), rgb(0x5b5f5e), 3);
    shape(p, QRectF(stove.left() + 10, stove.top() - 60, 102, 10), rgb(0x6b6f6e), 2);
    shape(p, rounded(QRectF(stove.right() - 78, stove.top() - 40, 56, 42), 18),
          mix(pal::brass, pal::ink, 0.2), 3);
    for (int i = 0; i < 3; ++i)
        pool(p, QRectF(stove.left() + 30 + i * 8, stove.top() - 110 - i * 30, 50, 26), pal::text,
             0.25 - i * 0.06);
    // Prep counter, shelf of jars and tins.
    shape(p, r.rect(0.34, 0.535, 0.53, kFloor), kWood, 3);
    shape(p, r.rect(0.335, 0.528, 0.535, 0.54), lighter(kWood, 0.15), 3);
    shape(p, rounded(QRectF(r.x(0.37), r.y(0.522), 90, 12), 4), rgb(0x8a6a48), 2);
    const QColor veg[] = {rgb(0x7a8a3a), rgb(0xc0703a), rgb(0x9a4a3a)};
    for (int i = 0; i < 3; ++i)
        shape(p, rounded(QRectF(r.x(0.46) + i * 22, r.y(0.517), 20, 18), 9), veg[i], 2);
    shape(p, r.rect(0.34, 0.452, 0.53, 0.46), kWood, 2);
    const QColor jars[] = {rgb(0x8a7a4a), rgb(0x6a7a6a), rgb(0x9a5a3a), rgb(0x5a6a7a), pal::muted};
    // The jars vary in height, at 38, 32 and 26 pixels, but the top is lowered by the same (i % 3)
    // * 6 that the height loses, so all stand on the shelf at 0.452. The five colours repeat from
    // the sixth jar.
    for (int i = 0; i < 8; ++i)
        shape(p,
              rounded(
                  QRectF(r.x(0.345) + i * 24, r.y(0.452) - 38 + (i % 3) * 6, 20, 38 - (i % 3) * 6),
                  4),
              jars[i % 5], 2);
    weather_window(r, 0.58, 0.82);
    // Table with bowls and two stools.
    shape(p, r.rect(0.58, 0.555, 0.82, 0.567), lighter(kWood, 0.1), 3);
    for (double x : {0.6, 0.79})
        shape(p, r.rect(x, 0.567, x + 0.014, kFloor), darker(kWood, 0.3), 2);
    for (int i = 0; i < 3; ++i)
        shape(p, rounded(QRectF(r.x(0.61) + i * 70, r.y(0.545), 40, 20), 10), pal::muted, 2);
    for (double x : {0.62, 0.74}) shape(p, r.rect(x, 0.575, x + 0.06, 0.585), kWood, 2);
    // Water drums.
    for (int i = 0; i < 2; ++i) {
        const QRectF drum = r.rect(0.84 + i * 0.066, 0.51, 0.9 + i * 0.066, kFloor);
        shape(p, rounded(drum, 6), rgb(0x3d5866), 3);
        p.fillRect(QRectF(drum.left(), drum.top() + 30, drum.width(), 5),
                   darker(rgb(0x3d5866), 0.4));
        p.fillRect(QRectF(drum.left(), drum.bottom() - 40, drum.width(), 5),
                   darker(rgb(0x3d5866), 0.4));
    }
    lamp(r, 0.45, 0.04);
}

void workshop(Room& r) {
    QPainter& p = r.p;
    // Generator with its exhaust up through the soil.
    chimney_stub(r, 0.13, false);
    const QRectF gen = r.rect(0.04, 0.5, 0.22, kFloor);
    shape(p, gen, rgb(0x3a4a3a), 3);
    p.setPen(QPen(pal::ink, 3));
    for (double y = gen.top() + 20; y < gen.bottom() - 10; y += 14)
        p.drawLine(QPointF(gen.left() + 14, y), QPointF(gen.left() + 80, y));
    shape(p, rounded(QRectF(gen.right() - 70, gen.top() + 20, 50, 36), 4), rgb(0x1a2a1a), 2);
    glow(p, QPointF(gen.right() - 45, gen.top() + 38), 24, rgb(0x8ad07a), 0.6);
    shape(p, r.rect(0.115, kWallTop, 0.145, 0.5), kSteel, 3);
    for (int i = 0; i < 2; ++i)
        shape(p, rounded(r.rect(0.225 + i * 0.04, 0.565, 0.26 + i * 0.04, kFloor), 3), pal::danger,
              3);  // fuel cans
    // Pegboard with the tools.
    const QRectF board = r.rect(0.29, 0.4, 0.58, 0.515);
    shape(p, board, rgb(0x4d4030), 3);
    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(pal::ink, 0.5));
    for (double y = board.top() + 12; y < board.bottom(); y += 18)
        for (double x = board.left() + 12; x < board.right(); x += 18)
            p.drawEllipse(QPointF(x, y), 2, 2);
    p.setPen(QPen(pal::brass, 7, Qt::SolidLine, Qt::RoundCap));
    // The tools are placed in pixels from the board's corner and do not scale with the picture.
    // They reach about 280 across and 170 down, which is what the board has to have room for.
    const double bx = board.left(), by = board.top();
    p.drawLine(QPointF(bx + 40, by + 30), QPointF(bx + 40, by + 150));  // wrench
    p.drawEllipse(QPointF(bx + 40, by + 26), 12, 12);
    p.drawLine(QPointF(bx + 100, by + 40), QPointF(bx + 100, by + 160));  // hammer
    p.drawLine(QPointF(bx + 78, by + 40), QPointF(bx + 122, by + 40));
    p.setPen(QPen(pal::muted, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(bx + 160, by + 30), QPointF(bx + 170, by + 170));  // saw
    shape(
        p,
        polygon(
            {{bx + 190, by + 30}, {bx + 250, by + 40}, {bx + 250, by + 170}, {bx + 200, by + 170}}),
        with_alpha(pal::muted, 0.7), 2);
    p.setPen(QPen(pal::brass, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(bx + 280, by + 40), QPointF(bx + 280, by + 150));  // screwdriver
    // Workbench with a vice.
    shape(p, r.rect(0.28, 0.54, 0.59, 0.555), lighter(kWood, 0.12), 3);
    for (double x : {0.29, 0.565})
        shape(p, r.rect(x, 0.555, x + 0.018, kFloor), darker(kWood, 0.3), 2);
    shape(p, r.rect(0.3, 0.585, 0.575, 0.592), darker(kWood, 0.2), 2);
    shape(p, r.rect(0.31, 0.515, 0.35, 0.54), kSteel, 3);
    shape(p, rounded(QRectF(r.x(0.42), r.y(0.525), 80, 28), 4), rgb(0x6a6d6c),
          2);  // a part being fixed
    // Radio desk; its aerial lead runs up to the mast in the yard.
    shape(p, r.rect(0.62, 0.55, 0.83, 0.562), kWood, 3);
    for (double x : {0.63, 0.81})
        shape(p, r.rect(x, 0.562, x + 0.014, kFloor), darker(kWood, 0.3), 2);
    const QRectF radio = r.rect(0.64, 0.49, 0.8, 0.55);
    shape(p, radio, rgb(0x2e3532), 3, 6);
    shape(p, QRectF(radio.left() + 16, radio.top() + 16, radio.width() * 0.5, 36), rgb(0x1c2a20),
          2);
    glow(p, QPointF(radio.left() + 16 + radio.width() * 0.25, radio.top() + 34), 60, rgb(0x9ad07a),
         0.45);
    p.setPen(QPen(rgb(0xc8e0a0), 2));
    p.drawLine(QPointF(radio.left() + 24, radio.top() + 36),
               QPointF(radio.left() + 16 + radio.width() * 0.5 - 8, radio.top() + 30));
    for (int i = 0; i < 3; ++i)
        shape(p,
              rounded(QRectF(radio.right() - 64 + (i % 2) * 28, radio.top() + 14 + (i / 2) * 34, 22,
                             22),
                      11),
              pal::brass, 2);
    p.setPen(QPen(pal::ink, 3));
    // The lead is drawn in two parts: slanting from the radio up to the slab at 0.7 of the width,
    // then straight up through the soil to 10 pixels above the ground line.
    p.drawLine(QPointF(radio.right() - 10, radio.top()), QPointF(r.x(0.7), r.y(kSlabTop)));
    p.setPen(QPen(kSteel, 4));
    p.drawLine(QPointF(r.x(0.7), r.y(kSlabTop)), QPointF(r.x(0.7), r.y(kGround) - 10));
    // Vent fan, shelf of parts.
    const QPointF fan(r.x(0.905), r.y(0.43));
    shape(p, rounded(QRectF(fan.x() - 48, fan.y() - 48, 96, 96), 8), kSteel, 3);
    // This room is always given the clear sky, so the light behind the fan does not change with
    // the weather.
    glow(p, fan, 44, lighter(r.sky.horizon, 0.1), 0.4);
    for (int i = 0; i < 4; ++i) {
        // The blades are a quarter turn apart. Each is a triangle from the hub that spans 0.6
        // radians, with one tip at 40 pixels and the other at 36, so the fan looks twisted rather
        // than flat.
        const double a = i * 1.5708 + 0.3;
        shape(p,
              polygon({fan, fan + QPointF(std::cos(a), std::sin(a)) * 40,
                       fan + QPointF(std::cos(a + 0.6), std::sin(a + 0.6)) * 36}),
              rgb(0x3a4040), 2);
    }
    shape(p, r.rect(0.85, 0.515, 0.965, 0.522), kWood, 2);
    for (int i = 0; i < 4; ++i)
        shape(p, rounded(QRectF(r.x(0.855) + i * 30, r.y(0.515) - 24, 24, 24), 3),
              i % 2 ? rgb(0x6a6d6c) : mix(pal::brass, pal::ink, 0.3), 2);
    lamp(r, 0.44, 0.03);
    lamp(r, 0.72, 0.03, 0.7);
}

// x0 is the head and x1 the foot, as fractions of the width. The rail runs 0.02 past x1, and the
// blanket starts at x0 + 0.2, so a bed has to be clearly longer than 0.21. The two in use measure
// 0.37 and 0.36.
void bed(Room& r, double x0, double x1) {
    QPainter& p = r.p;
    shape(p, r.rect(x0, 0.6, x0 + 0.016, 0.72), kSteel, 3);  // headboard posts
    shape(p, r.rect(x0 + 0.05, 0.585, x0 + 0.066, 0.67), kSteel, 3);
    for (double y : {0.615, 0.64}) shape(p, r.rect(x0, y, x0 + 0.066, y + 0.006), kSteel, 2);
    shape(p,
          polygon({{r.x(x0 + 0.016), r.y(0.665)},
                   {r.x(x1), r.y(0.665)},
                   {r.x(x1 + 0.02), r.y(0.705)},
                   {r.x(x0 + 0.01), r.y(0.705)}}),
          rgb(0x4a5458), 3);
    shape(p, r.rect(x0 + 0.01, 0.705, x1 + 0.02, 0.715), kSteel, 3);
    for (double x : {x0 + 0.02, x1}) shape(p, r.rect(x, 0.715, x + 0.012, 0.745), kSteel, 2);
    shape(p, rounded(r.rect(x0 + 0.025, 0.655, x0 + 0.11, 0.678), 10), rgb(0xb8b2a4), 2);  // pillow
    shape(p,
          polygon({{r.x(x0 + 0.2), r.y(0.664)},
                   {r.x(x1 - 0.01), r.y(0.664)},
                   {r.x(x1 + 0.015), r.y(0.702)},
                   {r.x(x0 + 0.2), r.y(0.702)}}),
          rgb(0x5a4a40), 2);  // folded blanket
}

void bedroom(Room& r) {
    QPainter& p = r.p;
    // Light well with a pane toward the surface at the right.
    const QRectF well = r.rect(0.875, 0.28, 0.951, kWallTop + 0.005);
    shape(p, well.adjusted(-10, 0, 10, 0), kCut, 3);
    const QRectF pane = r.rect(0.888, 0.29, 0.938, 0.36);
    p.save();
    // Source mode replaces the pixels, alpha included, instead of blending. It turns the concrete
    // just painted here into glass that is 28% opaque, whereas the default mode would only tint
    // it. The pane ends at 0.36, where shade() begins, so the dimming does not touch it.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(pane, with_alpha(rgb(0x9fb3bc), 0.28));  // glass: the surface shows through
    p.restore();
    p.setPen(QPen(pal::ink, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(pane);
    p.drawLine(QPointF(pane.left(), r.y(0.325)), QPointF(pane.right(), r.y(0.325)));
    shape(p, QRectF(well.left() - 16, well.top() - 12, well.width() + 32, 14), kSteel, 3);
    p.save();
    p.setClipRect(r.interior());
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    pool(p, r.rect(0.8, 0.55, 1.0, 0.75), lighter(pal::muted, 0.2), 0.18);
    p.restore();
    bed(r, 0.06, 0.43);
    bed(r, 0.57, 0.93);
    // Lockers between the beds, a lamp on top.
    for (int i = 0; i < 2; ++i) {
        // The lockers span 0.455 to 0.548, which fits the gap between the first bed's end at 0.45
        // and the second one's head at 0.57.
        const QRectF locker = r.rect(0.455 + i * 0.048, 0.46, 0.5 + i * 0.048, kFloor);
        shape(p, locker, rgb(0x46524f), 3);
        p.setPen(QPen(pal::ink, 2));
        for (double y = locker.top() + 16; y < locker.top() + 50; y += 8)
            p.drawLine(QPointF(locker.left() + 10, y), QPointF(locker.right() - 10, y));
        shape(p, QRectF(locker.right() - 14, locker.center().y(), 6, 20), pal::brass, 1.5);
    }
    shape(p,
          polygon({{r.x(0.47), r.y(0.46)},
                   {r.x(0.535), r.y(0.46)},
                   {r.x(0.52), r.y(0.44)},
                   {r.x(0.485), r.y(0.44)}}),
          mix(pal::brass, pal::ink, 0.2), 2);
    glow(p, QPointF(r.x(0.503), r.y(0.45)), 120, pal::warm, 0.5);
    // Coats on hooks and a calendar with the days crossed out.
    const QColor coats[] = {rgb(0x5a6a5a), rgb(0x6a4a3a), rgb(0x4a5a6a)};
    for (int i = 0; i < 3; ++i) {
        const double x = r.x(0.12 + i * 0.07);
        shape(p,
              polygon({{x, r.y(0.44)},
                       {x + 30, r.y(0.455)},
                       {x + 26, r.y(0.54)},
                       {x - 26, r.y(0.54)},
                       {x - 30, r.y(0.455)}}),
              coats[i], 3);
    }
    shape(p, r.rect(0.66, 0.43, 0.75, 0.51), pal::muted, 3);
    p.fillRect(r.rect(0.66, 0.43, 0.75, 0.445), pal::danger);
    p.setPen(QPen(pal::danger, 2));
    // Four crosses to a row, 22 pixels apart, so the nine fill rows of four, four and one.
    for (int i = 0; i < 9; ++i) {
        const QPointF c(r.x(0.67) + (i % 4) * 22, r.y(0.455) + (i / 4) * 26);
        p.drawLine(c, c + QPointF(14, 14));
        p.drawLine(c + QPointF(14, 0), c + QPointF(0, 14));
    }
    lamp(r, 0.3, 0.03, 0.55);
    lamp(r, 0.72, 0.03, 0.55);
}

// Fills a rack between x0 and x1 with goods chosen at random. The warehouse calls it twice, and
// because both draw on the same generator the second rack holds different goods, and changing the
// first changes the second.
void shelves(Room& r, double x0, double x1) {
    QPainter& p = r.p;
    const QColor goods[] = {rgb(0x7a6040), rgb(0x3d5866), rgb(0x8a4a3a),
                            rgb(0x6a7a4a), rgb(0x8a8a7a), rgb(0x5a4a3a)};
    for (double x : {x0, x1 - 0.015}) shape(p, r.rect(x, 0.38, x + 0.015, kFloor), kSteel, 3);
    for (int level = 0; level < 4; ++level) {
        const double y = 0.44 + level * 0.052;
        shape(p, r.rect(x0, y, x1, y + 0.008), kSteel, 2.5);
        double x = r.x(x0) + 22;
        // Two checks end a row. The loop wants more than 40 pixels left, but an item can be up to
        // 80 wide, so its real width is tested below. With the right edge at 1000, an item 30 wide
        // at 955 would end at 985, past the limit of 980, and the row stops there.
        while (x < r.x(x1) - 40) {
            // kind also indexes goods, which has six entries, so it must stay within 0 to 5. Kinds
            // 0 and 1 are the large boxes, and those from 3 upward are tins that differ only in
            // colour.
            const int kind = r.rng.integer(0, 5);
            const double w = kind < 2 ? r.rng.range(50, 80) : r.rng.range(22, 34);
            const double h = kind < 2 ? r.rng.range(50, 80) : r.rng.range(36, 60);
            if (x + w > r.x(x1) - 20) break;
            // The item's top is the shelf's height less its own, so goods of any size stand on the
            // board.
            const QRectF item(x, r.y(y) - h, w, h);
            if (kind == 0) {  // crate
                shape(p, item, goods[0], 2.5);
                p.setPen(QPen(pal::ink, 2));
                p.drawLine(item.topLeft(), item.bottomRight());
            } else if (kind == 1) {  // cardboard box
                shape(p, item, rgb(0x8a7050), 2.5);
                p.fillRect(QRectF(item.left(), item.top() + h * 0.4, w, 6), rgb(0x6a5236));
            } else if (kind == 2) {  // water bottle
                shape(p, rounded(item, 8), with_alpha(rgb(0x6a9ab0), 0.9), 2.5);
            } else {  // tins
                shape(p, rounded(item, 4), goods[kind], 2.5);
                p.fillRect(QRectF(item.left(), item.top() + h * 0.3, w, h * 0.3),
                           lighter(goods[kind], 0.3));
            }
            x += w + r.rng.range(4, 14);
        }
    }
}

void warehouse(Room& r) {
    QPainter& p = r.p;
    shelves(r, 0.04, 0.35);
    shelves(r, 0.64, 0.96);
    // Caged store at the back with the barrels of fuel.
    const QRectF cage = r.rect(0.38, 0.42, 0.61, kFloor);
    for (int i = 0; i < 3; ++i)
        shape(p, rounded(QRectF(cage.left() + 20 + i * 76, cage.bottom() - 120, 64, 120), 6),
              i == 1 ? pal::danger : rgb(0x5a4632), 3);
    p.setPen(QPen(with_alpha(pal::muted, 0.55), 2));
    for (double x = cage.left(); x <= cage.right(); x += 18)
        p.drawLine(QPointF(x, cage.top()), QPointF(x, cage.bottom()));
    for (double y = cage.top(); y <= cage.bottom(); y += 18)
        p.drawLine(QPointF(cage.left(), y), QPointF(cage.right(), y));
    shape(p, QRectF(cage.left(), cage.top() - 10, cage.width(), 12), kSteel, 3);
    // A pallet of crates and floor markings.
    for (int i = 0; i < 3; ++i)
        shape(p, r.rect(0.4 + i * 0.07, 0.575, 0.46 + i * 0.07, 0.612), rgb(0x7a6040), 3);
    shape(p, r.rect(0.42, 0.545, 0.48, 0.576), rgb(0x8a7050), 3);
    p.save();
    // The two lines spread apart toward the viewer like the floor's seams. The clip cuts the ends
    // of the wide pen off flush with the floor's edges.
    p.setClipRect(r.rect(0, kFloor, 1, kFront));
    p.setPen(QPen(with_alpha(pal::brass, 0.6), 10));
    p.drawLine(QPointF(r.x(0.36), r.y(kFloor)), QPointF(r.x(0.25), r.y(kFront)));
    p.drawLine(QPointF(r.x(0.63), r.y(kFloor)), QPointF(r.x(0.78), r.y(kFront)));
    p.restore();
    // Clipboard of the stock count.
    shape(p, r.rect(0.365, 0.46, 0.385, 0.5), rgb(0xd8d2c0), 2);
    lamp(r, 0.25, 0.03, 0.8);
    lamp(r, 0.75, 0.03, 0.8);
}

// Dim the room toward its corners; the fire lights the hall from the hearth.
void shade(Room& r) {
    QPainter& p = r.p;
    p.save();
    p.setClipRect(r.rect(0, kWallTop, 1, kSlabBottom));
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    // Multiply leaves white areas as they are and darkens the rest: 200 of 255 keeps about 78% and
    // 90 keeps about 35%. With a radius of 0.85 of the width, the side edges level with the centre
    // lie at 0.5 / 0.85, or 0.59, so the strong darkening is confined to points farther out.
    QRadialGradient g(QPointF(r.x(0.5), r.y(0.6)), r.x(0.85));
    g.setColorAt(0.0, QColor(255, 255, 255));
    g.setColorAt(0.6, QColor(200, 200, 205));
    g.setColorAt(1.0, QColor(90, 92, 100));
    p.fillRect(r.rect(0, kWallTop, 1, kSlabBottom), g);
    if (r.lit) {
        // Multiply cannot brighten, so the firelight switches to Screen. It is added after the
        // dimming, or the corners would swallow it. A wide faint glow and a smaller one share the
        // hearth's position, and the pool on the floor starts left of the picture and is clipped.
        p.setCompositionMode(QPainter::CompositionMode_Screen);
        const QPointF fire(r.x(0.18), r.y(0.57));
        glow(p, fire, r.x(0.75), rgb(0xff8a3a), 0.32);
        glow(p, fire, r.x(0.3), rgb(0xffa050), 0.35);
        pool(p, r.rect(-0.1, 0.6, 0.55, 0.76), rgb(0xff9040), 0.35);
    }
    p.restore();
}

}  // namespace

// Paints one room at the given size in pixels and returns it. An unknown room_id yields a null
// QImage, so callers should test isNull().
QImage room(QSize size, const QString& room_id, const QString& weather, bool fire_lit) {
    static const QStringList rooms = {QStringLiteral("hall"), QStringLiteral("kitchen"),
                                      QStringLiteral("workshop"), QStringLiteral("bedroom"),
                                      QStringLiteral("warehouse")};
    // Checked before anything is painted, because the chain of branches below ends in a plain
    // else: any id in the list without a branch of its own is painted as the warehouse. A new room
    // needs both an entry and a branch.
    if (!rooms.contains(room_id)) return QImage();
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool shows = room_id == QLatin1String("hall") || room_id == QLatin1String("kitchen");
    // The generator is set up from the room's id alone, not from weather or fire. Rooms that do
    // not show the weather are given the clear sky, so code that reads r.sky still has a valid
    // one.
    Room r{p,
           Rng(QStringLiteral("room/") + room_id),
           double(size.width()),
           double(size.height()),
           sky_for(shows ? weather : QStringLiteral("clear")),
           shows,
           fire_lit};
    // The order is fixed: soil, concrete, the room's own contents, then the shading over all of
    // it. Flues, shafts and windows are painted over the soil and wall, so they would vanish if
    // these ran later.
    ground(r, weather);
    shell(r);
    if (room_id == QLatin1String("hall"))
        hall(r);
    else if (room_id == QLatin1String("kitchen"))
        kitchen(r);
    else if (room_id == QLatin1String("workshop"))
        workshop(r);
    else if (room_id == QLatin1String("bedroom"))
        bedroom(r);
    else
        warehouse(r);
    shade(r);
    return img;
}

}  // namespace art
