// Item and state icons: bold shapes with thick outlines that still read at 38 to 84 px.

#include "paint_kit.h"
#include "painters.h"

#include <QLinearGradient>

#include <functional>

#include <cmath>

namespace art {

namespace {

// Outline width in the 128-unit space the icons are drawn in, so it shrinks with the picture: at
// 64 px it is 2.5 px. Half of it falls outside the path, so a shape reaches 2.5 units past its own
// coordinates.
constexpr double kLine = 5.0;

// Draws the outlined shape, then a highlight that fades out over the top 40% of its bounds. A
// shape from y=30 to y=112 gets its shine from 30 to 62.8. Both steps save and restore the
// painter, so the pen and brush a caller has set survive.
void fill(QPainter& p, const QPainterPath& path, const QColor& c, bool shine = true) {
    shape(p, path, c, kLine);
    if (shine)
        highlight(p, path,
                  QRectF(path.boundingRect().left(), path.boundingRect().top(),
                         path.boundingRect().width(), path.boundingRect().height() * 0.4),
                  0.22);
}
void fill(QPainter& p, const QRectF& r, const QColor& c, double radius = 0, bool shine = true) {
    fill(p, rounded(r, radius), c, shine);
}

// A straight bar of width w from a to b, built by stepping half the width to each side along the
// normal. From (34,108) to (94,28) the length is 100, so with w=12 the step n is (4.8, 3.6). The
// two points must differ, since the length is a divisor.
QPainterPath bar(QPointF a, QPointF b, double w) {
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    const QPointF n(-d.y() / len * w / 2, d.x() / len * w / 2);
    return polygon({a + n, b + n, b - n, a - n});
}

// The rim is split into two arcs per tooth, even ones at full radius and odd ones at 78%. Each
// gives two points at one radius, so the line to the next arc forms the tooth's side. With 9 teeth
// an arc spans 20 degrees, and r=38 drops to 29.64 in the gaps.
QPainterPath gear(QPointF c, double r, int teeth) {
    QPainterPath path;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * 3.14159265 / teeth, a1 = (i + 1) * 3.14159265 / teeth;
        const double rr = i % 2 ? r * 0.78 : r;
        const QPointF p0 = c + QPointF(std::cos(a0), std::sin(a0)) * rr;
        const QPointF p1 = c + QPointF(std::cos(a1), std::sin(a1)) * rr;
        if (i == 0)
            path.moveTo(p0);
        else
            path.lineTo(p0);
        path.lineTo(p1);
    }
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, r * 0.32, r * 0.32);
    // The hole is cut out of the path and not painted over, so what lies behind shows through and
    // the outline runs round it too.
    return path.subtracted(hole);
}

// Three puffs on a rounded base, all measured from c and scaled by s. At s=1 it reaches from 42
// left to 44 right of c, and from 32 above to 21 below.
QPainterPath cloud(QPointF c, double s) {
    QPainterPath path;
    path.addEllipse(c + QPointF(-22, 4) * s, 20 * s, 17 * s);
    path.addEllipse(c + QPointF(2, -8) * s, 26 * s, 24 * s);
    path.addEllipse(c + QPointF(26, 4) * s, 18 * s, 16 * s);
    path.addRoundedRect(QRectF(c.x() - 40 * s, c.y(), 82 * s, 20 * s), 10 * s, 10 * s);
    // Without the merge the puffs would keep their inner edges, and the outline would be drawn
    // across the cloud.
    return merged(path);
}

// Rays run from r+10 to r+22 and their round caps add up to 6 more. With r=28 the icon reaches 56
// from the centre, which fits the 64 available on each side.
void sun(QPainter& p, QPointF c, double r, const QColor& col, int rays = 8) {
    p.save();
    p.setPen(QPen(pal::ink, 12, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < rays; ++i) {
        const double a = i * 6.2832 / rays;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * (r + 10),
                   c + QPointF(std::cos(a), std::sin(a)) * (r + 22));
    }
    // The same rays again at half the width, leaving a rim of 3 units of ink around each. The disc
    // comes last.
    p.setPen(QPen(col, 6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < rays; ++i) {
        const double a = i * 6.2832 / rays;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * (r + 10),
                   c + QPointF(std::cos(a), std::sin(a)) * (r + 22));
    }
    p.restore();
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    fill(p, disc, col);
}

void drops(QPainter& p, const QColor& c, int count, double y0) {
    for (int i = 0; i < count; ++i) {
        // Every second drop is moved 4 right and 12 down to break up the row: three drops stand at
        // x = 34, 60 and 78. Each is 22 tall, so from y0=82 the lowest ends at 116.
        const double x = 34 + i * 22 + (i % 2) * 4;
        const double y = y0 + (i % 2) * 12;
        QPainterPath d;
        d.moveTo(x, y);
        d.cubicTo(x - 9, y + 14, x - 7, y + 22, x, y + 22);
        d.cubicTo(x + 7, y + 22, x + 9, y + 14, x, y);
        fill(p, d, c, false);
    }
}

// Draws one item in a 128 by 128 space, from back to front, so the order of the calls in a branch
// decides what covers what. An id with no branch draws nothing. Branches that turn or clip the
// painter restore it before they go on.
void paint_item(QPainter& p, const QString& id) {
    const QColor wood = rgb(0x9a6a3e), steel = rgb(0x9aa2a4), red = pal::danger;
    if (id == "clean_water" || id == "dirty_water") {
        const bool dirty = id == "dirty_water";
        QPainterPath bottle;
        bottle.addRoundedRect(QRectF(38, 34, 52, 82), 14, 14);
        bottle.addRoundedRect(QRectF(50, 20, 28, 22), 6, 6);
        bottle = bottle.simplified();
        fill(p, bottle, dirty ? rgb(0xb8b49a) : rgb(0xcfe3ea), false);
        p.save();
        p.setClipPath(bottle);
        // The rectangle is wider and deeper than the bottle and relies on the clip for its sides
        // and bottom. Only its top edge matters: the water line is at y=54 when clean and y=62
        // when dirty.
        p.fillRect(QRectF(30, dirty ? 62 : 54, 70, 70), dirty ? rgb(0x7a7040) : rgb(0x4a9ac0));
        if (dirty)
            for (int i = 0; i < 5; ++i)
                p.fillRect(QRectF(46 + i * 8, 80 + (i % 3) * 9, 5, 5), rgb(0x4a4428));
        p.restore();
        // The liquid has covered the inner half of the outline, so the outline is drawn once more
        // over a transparent fill. This comes after the restore, as the clip would cut off its
        // outer half.
        shape(p, bottle, Qt::transparent, kLine);
        fill(p, QRectF(48, 12, 32, 14), dirty ? rgb(0x6a5a3a) : rgb(0x3a6a9a), 4);
        p.fillRect(QRectF(44, 44, 8, 56), with_alpha(pal::text, 0.5));
    } else if (id == "canned_food") {
        fill(p, QRectF(28, 30, 72, 82), steel, 10);
        fill(p, QRectF(28, 48, 72, 46), rgb(0xb0603a), 0);
        QPainterPath lid;
        lid.addEllipse(QRectF(28, 22, 72, 20));
        fill(p, lid, lighter(steel, 0.2), false);
        QPainterPath mark;
        mark.addEllipse(QPointF(64, 71), 13, 13);
        fill(p, mark, pal::text, false);
    } else if (id == "energy_bar") {
        p.save();
        p.translate(64, 64);
        // The wrapper is drawn level around the origin and turned as a whole, right end up. The
        // shine turns with it, because its band is worked out in the turned coordinates.
        p.rotate(-30);
        fill(p, QRectF(-50, -18, 100, 36), rgb(0x3a7a6a), 8);
        fill(p, QRectF(-14, -18, 28, 36), pal::brass, 0);
        for (int side : {-1, 1})
            p.fillRect(QRectF(side * 50 - (side > 0 ? 6 : 0), -14, 6, 28), pal::ink);
        p.restore();
    } else if (id == "dried_meat") {
        for (int i = 0; i < 3; ++i) {
            QPainterPath strip;
            const double x = 30 + i * 24;
            // Down the left edge, across the bottom and back up the right edge. Each strip starts
            // 4 lower and ends 4 higher than the one before, so the left edges are 84, 76 and 68
            // tall.
            strip.moveTo(x, 24 + i * 4);
            strip.cubicTo(x + 20, 40, x - 6, 70, x + 14, 108 - i * 4);
            strip.lineTo(x + 30, 104 - i * 4);
            strip.cubicTo(x + 12, 70, x + 34, 40, x + 16, 20 + i * 4);
            strip.closeSubpath();
            fill(p, strip, i == 1 ? rgb(0x8a3a2a) : rgb(0x7a3424));
        }
    } else if (id == "bandage") {
        // The loose end goes first so that the roll, 38 in radius, hides its two inner corners.
        QPainterPath tail = polygon({{70, 78}, {112, 98}, {104, 116}, {62, 96}});
        fill(p, tail, rgb(0xe8e2d2), false);
        QPainterPath roll;
        roll.addEllipse(QPointF(54, 60), 38, 38);
        fill(p, roll, rgb(0xf0ebde));
        QPainterPath core;
        core.addEllipse(QPointF(54, 60), 14, 14);
        fill(p, core, rgb(0xb8b0a0), false);
        p.setPen(QPen(with_alpha(pal::ink, 0.4), 2));
        p.setBrush(Qt::NoBrush);
        // One turn of the cloth, halfway between the core's radius of 14 and the roll's 38.
        p.drawEllipse(QPointF(54, 60), 26, 26);
    } else if (id == "first_aid_kit") {
        fill(p, QRectF(18, 36, 92, 72), rgb(0xe8e2d2), 12);
        fill(p, QRectF(44, 22, 40, 18), rgb(0x6a6a66), 6);
        // Both bars of the cross are centred on (64, 72). The second is drawn over the first, so
        // its ink edges cross the upright.
        fill(p, QRectF(56, 50, 16, 44), red, 2, false);
        fill(p, QRectF(42, 64, 44, 16), red, 2, false);
    } else if (id == "antibiotics") {
        fill(p, QRectF(38, 40, 52, 74), rgb(0xd88a3a), 10);
        fill(p, QRectF(34, 22, 60, 22), rgb(0xe8e2d2), 6);
        fill(p, QRectF(44, 62, 40, 30), rgb(0xf0ebde), 4, false);
        p.fillRect(QRectF(50, 72, 28, 4), red);
        p.fillRect(QRectF(50, 80, 20, 4), red);
        QPainterPath pill = rounded(QRectF(82, 92, 34, 16), 8);
        fill(p, pill, pal::text, false);
    } else if (id == "wood_plank") {
        p.save();
        p.translate(64, 64);
        p.rotate(-24);
        for (int i = 0; i < 2; ++i) {
            // The boards cover y from -26 to -2 and from 2 to 26, evenly about the turning point.
            // The gap of 4 is narrower than the two outline halves of 2.5, so it closes into one
            // dark line.
            const QRectF r(-56, -26 + i * 28, 112, 24);
            fill(p, r, i ? wood : lighter(wood, 0.12), 3);
            p.setPen(QPen(darker(wood, 0.4), 2));
            p.drawLine(QPointF(-40, r.center().y() - 3), QPointF(30, r.center().y() - 3));
            p.setPen(Qt::NoPen);
            p.setBrush(pal::ink);
            p.drawEllipse(QPointF(-46, r.center().y()), 3, 3);
            p.drawEllipse(QPointF(46, r.center().y()), 3, 3);
        }
        p.restore();
    } else if (id == "scrap_metal") {
        fill(p,
             polygon(
                 {{16, 80}, {30, 40}, {62, 50}, {70, 28}, {96, 44}, {84, 76}, {60, 70}, {50, 96}}),
             rgb(0x7a8284));
        fill(p, polygon({{50, 104}, {70, 70}, {112, 80}, {104, 112}}), rgb(0x8a5a3e));
        p.setPen(Qt::NoPen);
        p.setBrush(pal::ink);
        for (QPointF c : {QPointF(38, 56), QPointF(72, 48), QPointF(82, 94), QPointF(98, 98)})
            p.drawEllipse(c, 3.5, 3.5);
    } else if (id == "cloth") {
        const QColor cl[] = {rgb(0x5a7a8a), rgb(0xb0905a), rgb(0x8a4a4a)};
        // Folded pieces from the bottom up, each 24 higher than the last but 28 tall, so each
        // overlaps the one below by 4. They narrow from 88 to 80 to 72 and stay centred on x=64.
        for (int i = 0; i < 3; ++i)
            fill(p, QRectF(20 + i * 4, 80 - i * 24, 88 - i * 8, 28), cl[i], 10);
        p.setPen(QPen(with_alpha(pal::ink, 0.5), 2, Qt::DashLine));
        p.drawLine(QPointF(32, 44), QPointF(96, 44));
    } else if (id == "electronic_parts") {
        fill(p, QRectF(16, 26, 96, 76), rgb(0x3a7a4a), 6);
        p.setPen(QPen(pal::brass, 3));
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(24, 40 + i * 16), QPointF(52, 40 + i * 16));
        fill(p, QRectF(56, 38, 40, 32), rgb(0x2a2e30), 3, false);
        // The pins come after the chip and end on its top edge at y=38, so they cover the outer
        // half of its outline there.
        for (int i = 0; i < 4; ++i) p.fillRect(QRectF(60 + i * 9, 32, 4, 6), steel);
        QPainterPath cap;
        cap.addEllipse(QPointF(80, 88), 9, 9);
        fill(p, cap, rgb(0x4a6ab0), false);
        glow(p, QPointF(36, 90), 10, rgb(0xff6a4a), 0.9);
    } else if (id == "mechanical_parts") {
        fill(p, gear(QPointF(52, 58), 38, 9), steel);
        p.save();
        // Puts the origin inside the second part, so that its two pieces turn together. It is
        // drawn over the gear's lower right.
        p.translate(92, 92);
        p.rotate(40);
        fill(p, QRectF(-8, -30, 16, 56), rgb(0x8a8e8e), 3, false);
        fill(p, QRectF(-16, -34, 32, 14), rgb(0x6a6e6e), 3, false);
        p.restore();
    } else if (id == "fuel_can") {
        QPainterPath can = polygon({{26, 36}, {78, 36}, {102, 56}, {102, 114}, {26, 114}});
        fill(p, can, red);
        fill(p, QRectF(34, 20, 34, 20), rgb(0x8a3a2e), 6, false);
        p.setPen(QPen(pal::ink, 4));
        p.drawLine(QPointF(38, 58), QPointF(90, 106));
        p.drawLine(QPointF(90, 58), QPointF(38, 106));
        fill(p, QRectF(84, 24, 16, 20), steel, 4, false);
    } else if (id == "firewood") {
        for (int i = 0; i < 3; ++i) {
            const double y = 36 + i * 26;
            fill(p, QRectF(18 + (i % 2) * 8, y, 84, 24), wood, 12);
            QPainterPath end;
            // Centred on the log's right end (18 + 84 = 102) and moved by the same 8 units on the
            // middle log, so the cut face stays in place if the row shift is changed in both.
            end.addEllipse(QPointF(102 + (i % 2) * 8, y + 12), 10, 12);
            fill(p, end, rgb(0xd8b080), false);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(darker(wood, 0.4), 1.5));
            p.drawEllipse(QPointF(102 + (i % 2) * 8, y + 12), 4, 5);
        }
        // The strap is drawn after the logs so that it crosses all three, from 6 above the top one
        // to 2 below the last.
        p.fillRect(QRectF(56, 30, 10, 84), rgb(0x6a5a3a));
    } else if (id == "crowbar") {
        QPainterPath bar_path = bar(QPointF(34, 108), QPointF(94, 28), 12);
        fill(p, bar_path, rgb(0xb0483a), false);
        QPainterPath hook;
        hook.moveTo(94, 28);
        hook.quadTo(112, 12, 104, 36);
        p.setBrush(Qt::NoBrush);
        // The hook is an open curve, so its outline comes from two strokes: ink at 18, then colour
        // at 9, which leaves a rim of 4.5. It starts at the bar's end, where the round cap covers
        // the joint.
        p.setPen(QPen(pal::ink, 18, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(hook);
        p.setPen(QPen(rgb(0xb0483a), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(hook);
        fill(p, polygon({{34, 108}, {22, 118}, {18, 110}, {30, 100}}), steel, false);
    } else if (id == "toolbox") {
        fill(p, QRectF(14, 48, 100, 62), red, 8);
        fill(p, QRectF(14, 48, 100, 16), darker(red, 0.2), 4, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal::ink, 12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(44, 36), QPointF(84, 36));
        p.setPen(QPen(steel, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(44, 36), QPointF(84, 36));
        // Sits across the lower edge of the lid at y=64, so it has to follow both the body and the
        // lid.
        fill(p, QRectF(56, 58, 16, 14), pal::brass, 3, false);
    } else if (id == "kitchen_knife") {
        QPainterPath blade = polygon({{44, 84}, {100, 20}, {108, 30}, {56, 94}});
        fill(p, blade, rgb(0xd0d6d8));
        fill(p, bar(QPointF(24, 112), QPointF(50, 86), 18), rgb(0x4a3424), false);
    } else if (id == "baseball_bat") {
        QPainterPath bat;
        bat.moveTo(22, 114);
        bat.lineTo(30, 106);
        bat.lineTo(84, 30);
        bat.quadTo(104, 8, 116, 22);
        bat.quadTo(120, 36, 96, 46);
        bat.lineTo(38, 114);
        bat.closeSubpath();
        fill(p, bat, rgb(0xc8985a));
        fill(p, bar(QPointF(20, 116), QPointF(42, 94), 16), rgb(0x3a3a3e), false);
    } else if (id == "pistol") {
        QPainterPath gun = polygon({{14, 40},
                                    {110, 40},
                                    {110, 60},
                                    {62, 60},
                                    {56, 74},
                                    {64, 112},
                                    {38, 112},
                                    {32, 74},
                                    {14, 62}});
        fill(p, gun, rgb(0x3e4446));
        fill(p, QRectF(14, 34, 96, 12), rgb(0x5a6264), 3, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal::ink, 5));
        // Angles are in sixteenths of a degree and run counter-clockwise from three o'clock.
        // Starting at 180 and turning 180 more draws the lower half of the ellipse.
        p.drawArc(QRectF(56, 56, 22, 24), 180 * 16, 180 * 16);
        fill(p, QRectF(40, 78, 16, 28), rgb(0x5a4030), 3, false);
    } else if (id == "pistol_ammo") {
        for (int i = 0; i < 3; ++i) {
            const double x = 26 + i * 28;
            QPainterPath bullet;
            bullet.moveTo(x, 56);
            // The control point at y=20 only pulls the curve. The tip itself is halfway between it
            // and the base, at y=38.
            bullet.quadTo(x + 11, 20, x + 22, 56);
            bullet.closeSubpath();
            fill(p, bullet, rgb(0xa8703e), false);
            fill(p, QRectF(x, 56, 22, 56), pal::brass, 3);
        }
    } else if (id == "perception_core") {
        // Painted first so that the light lies behind the gem.
        glow(p, QPointF(64, 64), 60, rgb(0x7ad0e8), 0.55);
        QPainterPath gem = polygon({{64, 14}, {98, 50}, {64, 114}, {30, 50}});
        fill(p, gem, rgb(0x7ac8e0));
        // This narrower facet shares its top and bottom points with the gem, which makes the
        // middle look raised.
        fill(p, polygon({{64, 14}, {78, 50}, {64, 114}, {50, 50}}), rgb(0xb0e4f0), false);
        p.setPen(QPen(rgb(0x9a7ad0), 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(64, 62), 50, 18);
    } else if (id == "radio_table") {
        p.setPen(QPen(pal::ink, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(88, 44), QPointF(112, 10));
        // The case follows the aerial to hide its foot, which ends at y=44, just inside the case's
        // top edge at 42.
        fill(p, QRectF(12, 42, 104, 70), rgb(0x6a4a30), 12);
        fill(p, QRectF(22, 54, 50, 46), rgb(0x3a2e24), 6, false);
        p.setPen(QPen(with_alpha(pal::brass, 0.8), 3));
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(28, 62 + i * 10), QPointF(66, 62 + i * 10));
        fill(p, QRectF(78, 54, 28, 18), rgb(0xe8d8a0), 3, false);
        QPainterPath knob;
        knob.addEllipse(QPointF(92, 92), 10, 10);
        fill(p, knob, pal::brass, false);
    }
}

// The "time" family is settled first and returns; any other family is drawn by id alone. Within
// "time", every id but "dawn" gets the full sun, so state_icon() has to turn unknown ids away
// beforehand.
void paint_state(QPainter& p, const QString& family, const QString& id) {
    const QColor sun_col = rgb(0xe8c060), grey = rgb(0xb8bec2), dark = rgb(0x6a727a);
    if (family == "time") {
        if (id == "dawn") {
            p.save();
            // Cuts the sun off at y=82, which is where the 12-wide horizon line at y=88 begins, so
            // no gap shows between them.
            p.setClipRect(QRectF(0, 0, 128, 82));
            // The disc's shine replaces this clip with the disc's own path while it is drawn. Its
            // band runs from y=54 to 78, so it still ends above the cut.
            sun(p, QPointF(64, 84), 30, rgb(0xf0a058), 9);
            p.restore();
            p.setPen(QPen(pal::ink, 12, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(12, 88), QPointF(116, 88));
            p.setPen(QPen(pal::brass, 6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(12, 88), QPointF(116, 88));
            p.setPen(QPen(pal::muted, 5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(30, 106), QPointF(98, 106));
        } else {
            sun(p, QPointF(64, 64), 28, sun_col, 8);
        }
        return;
    }
    if (id == "clear") {
        sun(p, QPointF(64, 64), 28, sun_col, 8);
    } else if (id == "rain") {
        fill(p, cloud(QPointF(64, 48), 1.0), grey);
        drops(p, rgb(0x5aa0d0), 3, 82);
    } else if (id == "acid_rain") {
        fill(p, cloud(QPointF(64, 48), 1.0), rgb(0x9aa070));
        drops(p, rgb(0xb8d040), 3, 82);
    } else if (id == "thunderstorm") {
        fill(p, cloud(QPointF(64, 44), 1.0), dark);
        fill(p, polygon({{66, 66}, {46, 98}, {62, 98}, {54, 124}, {86, 86}, {68, 86}, {78, 66}}),
             rgb(0xf0d050), false);
    } else if (id == "snow") {
        fill(p, cloud(QPointF(64, 44), 1.0), rgb(0xdfe6ea));
        p.setPen(QPen(pal::ink, 9, Qt::SolidLine, Qt::RoundCap));
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 3; ++i) {
                const double a = i * 1.0472;
                const QPointF c(64, 98), d(std::cos(a) * 20, std::sin(a) * 20);
                p.drawLine(c - d, c + d);
            }
            p.setPen(QPen(rgb(0xf4f8fa), 4, Qt::SolidLine, Qt::RoundCap));
        }
    } else if (id == "fog") {
        fill(p, cloud(QPointF(64, 40), 0.9), grey);
        for (int i = 0; i < 3; ++i)
            fill(p, QRectF(18 + (i % 2) * 14, 70 + i * 16, 92 - (i % 2) * 20, 10),
                 lighter(grey, 0.2), 5, false);
    } else if (id == "dust_storm") {
        QPainterPath swirl;
        swirl.moveTo(14, 44);
        swirl.cubicTo(60, 30, 110, 40, 96, 60);
        swirl.cubicTo(88, 70, 76, 58, 84, 52);
        QPainterPath swirl2;
        swirl2.moveTo(20, 76);
        swirl2.cubicTo(70, 64, 120, 78, 100, 96);
        QPainterPath swirl3;
        swirl3.moveTo(30, 104);
        swirl3.cubicTo(60, 98, 80, 104, 92, 112);
        for (const QPainterPath& s : {swirl, swirl2, swirl3}) {
            // Without this an open curve would be filled across from its end to its start.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(pal::ink, 14, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(s);
            p.setPen(QPen(rgb(0xd09a5a), 7, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(s);
        }
        for (QPointF c : {QPointF(26, 60), QPointF(110, 84), QPointF(60, 88)})
            glow(p, c, 8, rgb(0xd09a5a), 0.9);
    }
}

// Lets the painters work in 128 units whatever the size asked for. At 64 px the factor is 0.5. The
// two axes are scaled apart, so a size that is not square stretches the icon.
QImage icon_canvas(QSize size, const std::function<void(QPainter&)>& draw) {
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / 128.0, size.height() / 128.0);
    draw(p);
    return img;
}

// The ids item_icon() accepts. A new item needs a name here and a branch in paint_item(): without
// the name it gives a null image, and without the branch a blank, transparent one.
const QStringList kItems = {
    "clean_water", "dirty_water",      "canned_food",      "energy_bar",   "dried_meat",
    "bandage",     "first_aid_kit",    "antibiotics",      "wood_plank",   "scrap_metal",
    "cloth",       "electronic_parts", "mechanical_parts", "fuel_can",     "firewood",
    "crowbar",     "toolbox",          "kitchen_knife",    "baseball_bat", "pistol",
    "pistol_ammo", "perception_core",  "radio_table"};

}  // namespace

QImage item_icon(QSize size, const QString& item_id) {
    if (!kItems.contains(item_id)) return QImage();
    return icon_canvas(size, [&](QPainter& p) { paint_item(p, item_id); });
}

QImage state_icon(QSize size, const QString& family, const QString& id) {
    static const QStringList weathers = {"clear",        "rain",      "snow",      "fog",
                                         "thunderstorm", "acid_rain", "dust_storm"};
    // Family and id have to belong together: "weather" with "fog" passes, "time" with "fog" gives
    // a null image.
    if (!(family == QLatin1String("weather") && weathers.contains(id)) &&
        !(family == QLatin1String("time") &&
          (id == QLatin1String("dawn") || id == QLatin1String("day"))))
        return QImage();
    return icon_canvas(size, [&](QPainter& p) { paint_state(p, family, id); });
}

}  // namespace art
