// The nine enemies, standing on the bottom of their picture so they share the ground line.

#include "paint_kit.h"
#include "painters.h"

#include <cmath>

namespace art {

namespace {

// Paints one of nine enemies, picked by id, and returns it as an image. monster checks the id,
// scales a painter so that the drawing code can work on a fixed 640 by 640 grid, and hands over to
// paint_monster. There each enemy is built from back to front, so the order of the calls decides
// what covers what. The helpers build tapered limbs, ellipses, eyes and rows of teeth, and most
// large parts go through body, which adds the same shading and outline to each. Pen and brush are
// shared painter state that helpers may leave changed, so direct draw calls set their own first.
void body(QPainter& p, const QPainterPath& path, const QColor& c) {
    shape(p, path, c, 0);
    const QRectF b = path.boundingRect();
    // The two shading bands are plain rectangles, so the clip cuts them to the part's outline. The
    // lower band starts at 55% of the height and is 50% tall: on a part 100 high it runs from 55
    // to 105 and loses the last 5.
    p.save();
    p.setClipPath(path);
    p.fillRect(QRectF(b.left(), b.top() + b.height() * 0.55, b.width(), b.height() * 0.5),
               with_alpha(darker(c, 0.6), 0.35));
    p.fillRect(QRectF(b.left(), b.top(), b.width(), b.height() * 0.12),
               with_alpha(lighter(c, 0.4), 0.15));
    // The clip must be gone before the last pass, or the half of the outline that lies outside the
    // path would be cut away. That pass comes after the bands so that they can't tint the outline.
    p.restore();
    shape(p, path, Qt::transparent, 5);
}

// The two sizes are radii, so an ellipse made with 60 and 55 is 120 wide and 110 high.
QPainterPath blob(QPointF c, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

// Builds a tapered bar from a to b that is wa wide at a and wb wide at b, with a full circle at
// each end. The circles reach half a width past the end points: a dog's leg that ends at y 628
// with width 22 comes down to 639, just inside the 640 grid.
QPainterPath limb(QPointF a, QPointF b, double wa, double wb) {
    const QPointF d = b - a;
    // The floor of 1 avoids a division by zero when both points coincide. The normal is then zero,
    // the four-sided part collapses and the circles remain.
    const double len = std::max(1.0, std::hypot(d.x(), d.y()));
    // This is the unit vector across the bar. For a bar straight down, d is (0, 100) and n is (-1,
    // 0), so a width of 34 puts the corners 17 to each side.
    const QPointF n(-d.y() / len, d.x() / len);
    QPainterPath path = polygon({a + n * wa / 2, b + n * wb / 2, b - n * wb / 2, a - n * wa / 2});
    path.addEllipse(b, wb / 2, wb / 2);
    path.addEllipse(a, wa / 2, wa / 2);
    // The bar and its circles overlap, and QPainterPath fills by the odd-even rule unless told
    // otherwise, which would leave holes where two of them meet. The path therefore goes through
    // merged before anyone fills it.
    return merged(path);
}

// Draws the glow first, then the eyeball, then a tall pupil. With r at 11 the eyeball is 22 by
// 16.5 and the pupil 6.6 by 13.2. The painter is left without a pen and with an ink brush, so set
// both before drawing directly after an eye.
void eye(QPainter& p, QPointF c, double r, const QColor& col) {
    glow(p, c, r * 4, col, 0.5);
    shape(p, blob(c, r, r * 0.75), lighter(col, 0.3), 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::ink);
    p.drawEllipse(c, r * 0.3, r * 0.6);
}

// Splits the line into n equal bases, so neighbouring teeth share a corner. From (250, 196) to
// (390, 196) with n at 7, each tooth is 20 wide and the first tip with size 18 is (260, 214). The
// tip moves straight down or up even when the line slopes, and n at 0 draws nothing.
void teeth(QPainter& p, QPointF from, QPointF to, int n, double size, bool down = true) {
    for (int i = 0; i < n; ++i) {
        const QPointF a = from + (to - from) * (double(i) / n);
        const QPointF b = from + (to - from) * (double(i + 1) / n);
        const QPointF tip = (a + b) / 2 + QPointF(0, down ? size : -size);
        shape(p, polygon({a, b, tip}), rgb(0xe8e0c8), 2);
    }
}

// Coordinates are on the 640 grid with y growing downward. The chain has no final else, so an id
// without a branch paints nothing; a new enemy needs a branch here and an entry in the list in
// monster.
void paint_monster(QPainter& p, const QString& id) {
    const QColor red = pal::danger;
    if (id == "wasteland_dog") {
        const QColor fur = rgb(0x6a5a48);
        // The legs come before the torso so that its outline hides their upper ends.
        for (double x : {190.0, 250.0, 420.0, 470.0})
            body(p, limb(QPointF(x, 420), QPointF(x + 6, 628), 34, 22), darker(fur, 0.15));
        QPainterPath torso;
        torso.moveTo(150, 330);
        torso.cubicTo(250, 280, 420, 290, 500, 340);
        torso.cubicTo(520, 400, 480, 450, 420, 440);
        torso.cubicTo(340, 470, 240, 460, 170, 440);
        torso.cubicTo(130, 420, 120, 360, 150, 330);
        body(p, torso, fur);
        p.setPen(QPen(with_alpha(pal::ink, 0.5), 4));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(280 + i * 30, 340), QPointF(270 + i * 30, 420));  // ribs
        QPainterPath tail;
        tail.moveTo(500, 350);
        tail.quadTo(580, 300, 600, 230);
        // Without this the open tail curve would be filled, because drawPath closes a path for
        // filling even when it is only meant as a line.
        p.setBrush(Qt::NoBrush);
        // The curve is stroked twice to get an outline: 26 wide in ink, then 16 wide in fur, which
        // leaves 5 of ink on each side.
        p.setPen(QPen(pal::ink, 26, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(tail);
        p.setPen(QPen(fur, 16, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(tail);
        QPainterPath head =
            polygon({{160, 300}, {90, 320}, {40, 360}, {60, 400}, {120, 410}, {190, 400}});
        // Muzzle and skull are united into one path so that body draws a single outline around
        // both, with no seam across the face.
        body(p, head.united(blob(QPointF(160, 340), 60, 55)), fur);
        shape(p, polygon({{150, 290}, {170, 230}, {200, 300}}), darker(fur, 0.2), 4);  // ear
        teeth(p, QPointF(50, 380), QPointF(130, 392), 5, 16);
        eye(p, QPointF(130, 335), 11, red);
    } else if (id == "echo_stalker") {
        const QColor skin = rgb(0x8a8e88);
        // s is -1 and then 1, which mirrors each part about the centre line x = 320. Consecutive
        // limbs share a point, so move the end of one together with the start of the next or the
        // joint opens.
        for (int s : {-1, 1}) {
            body(p, limb(QPointF(320 + s * 40, 380), QPointF(320 + s * 70, 500), 40, 30), skin);
            body(p, limb(QPointF(320 + s * 70, 500), QPointF(320 + s * 60, 628), 30, 24), skin);
            body(p, limb(QPointF(320 + s * 60, 210), QPointF(320 + s * 150, 420), 26, 20), skin);
            // The three fingers spread from the wrist at offset 150 to tips at offsets 140, 154
            // and 168 from the centre line.
            for (int f = 0; f < 3; ++f)
                body(p,
                     limb(QPointF(320 + s * 150, 420), QPointF(320 + s * (140 + f * 14), 500), 10,
                          6),
                     skin);
        }
        body(p, limb(QPointF(320, 200), QPointF(320, 400), 120, 80), skin);
        QPainterPath head = blob(QPointF(320, 140), 58, 80);
        // The .0 makes these coordinates doubles. Inside braces C++ rejects an int expression that
        // isn't constant where a double is wanted, while the QPointF calls with round brackets
        // above convert it.
        for (int s : {-1, 1})
            head = head.united(polygon({{320 + s * 40.0, 100},
                                        {320 + s * 150.0, 40},
                                        {320 + s * 60.0, 170}}));  // sonar fins
        body(p, head, lighter(skin, 0.1));
        p.setPen(QPen(with_alpha(rgb(0x9ad0e0), 0.5), 4));
        p.setBrush(Qt::NoBrush);
        // drawArc takes sixteenths of a degree, so each arc starts at 30 degrees and spans 120, a
        // cap centred on straight up. The rectangles all share the head's centre (320, 140) and
        // grow with k.
        for (int k = 1; k <= 3; ++k)
            p.drawArc(QRectF(320 - 80 * k, 140 - 60 * k, 160 * k, 120 * k), 30 * 16, 120 * 16);
        shape(p, polygon({{290, 170}, {350, 170}, {320, 220}}), pal::ink, 3);
        teeth(p, QPointF(296, 172), QPointF(344, 172), 4, 10);
        eye(p, QPointF(300, 126), 7, rgb(0x9ad0e0));
        eye(p, QPointF(340, 126), 7, rgb(0x9ad0e0));
    } else if (id == "shadow_stalker") {
        glow(p, QPointF(320, 360), 300, rgb(0x3a2a4a), 0.6);
        QPainterPath cloak;
        cloak.moveTo(320, 60);
        cloak.cubicTo(460, 80, 480, 300, 520, 600);
        // Runs along the hem from right to left, carrying on from the end of the right side. The
        // points alternate between y 560 and 636: (495, 560), (445, 636), and so on to (145, 636).
        for (int i = 0; i < 8; ++i) cloak.lineTo(520 - i * 50 - 25, 560 + (i % 2) * 76);
        cloak.lineTo(120, 600);
        cloak.cubicTo(160, 300, 180, 80, 320, 60);
        body(p, cloak, rgb(0x1e1a24));
        for (int s : {-1, 1}) {
            QPainterPath claw;
            claw.moveTo(320 + s * 140, 300);
            claw.quadTo(320 + s * 260, 360, 320 + s * 230, 470);
            p.setBrush(Qt::NoBrush);
            // Ink 18 wide under a stroke 10 wide leaves a rim of 4 on each side of the claw.
            p.setPen(QPen(pal::ink, 18, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(claw);
            p.setPen(QPen(rgb(0x2e2838), 10, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(claw);
        }
        shape(p, blob(QPointF(320, 170), 70, 80), rgb(0x0e0c12), 4);
        eye(p, QPointF(292, 170), 12, rgb(0xb080f0));
        eye(p, QPointF(348, 170), 12, rgb(0xb080f0));
        // The pools are 120 wide but only 80 apart, so they overlap by 40 and read as one dark
        // patch over the hem.
        for (int i = 0; i < 5; ++i) pool(p, QRectF(120 + i * 80, 600, 120, 40), rgb(0x2a2234), 0.8);
    } else if (id == "spore_crawler") {
        const QColor shell = rgb(0x6a6a3a);
        for (int i = 0; i < 6; ++i) {
            const double x = 130 + i * 76;
            // The knee sits 30 left of x for even legs and 10 left for odd ones. The lower limb
            // repeats the same expression, and the two must stay equal for the leg to join.
            body(p, limb(QPointF(x, 500), QPointF(x - 30 + (i % 2) * 20, 560), 22, 16),
                 darker(shell, 0.3));
            body(p, limb(QPointF(x - 30 + (i % 2) * 20, 560), QPointF(x - 10, 628), 16, 10),
                 darker(shell, 0.3));
        }
        body(p, blob(QPointF(330, 470), 250, 110), shell);
        const QColor caps[] = {rgb(0xb0603a), rgb(0xc08a3a), rgb(0x9a4a5a)};
        for (int i = 0; i < 5; ++i) {
            // Odd caps stand 40 higher than even ones. Each stalk starts 80 below its cap, over
            // the shell that is already painted, and the cap then hides the stalk's top.
            const QPointF c(170 + i * 80, 370 - (i % 2) * 40);
            body(p, limb(QPointF(c.x(), c.y() + 80), c, 26, 20), rgb(0xc8c0a0));
            body(p, blob(c, 48, 30), caps[i % 3]);
            for (int d = 0; d < 3; ++d)
                glow(p, c + QPointF(-24 + d * 24, -8), 8, rgb(0xd8e070), 0.9);
        }
        // The spores are scattered by remainders instead of random numbers, so they land in the
        // same places on every run. For i = 12, x is 120 + 444 % 420 = 144 and y is 160 + 636 %
        // 160 = 316.
        for (int i = 0; i < 14; ++i)
            glow(p, QPointF(120 + (i * 37) % 420, 160 + (i * 53) % 160), 10, rgb(0xd8e070), 0.7);
        body(p, blob(QPointF(100, 500), 60, 50), darker(shell, 0.1));
        teeth(p, QPointF(56, 520), QPointF(120, 530), 4, 12);
        eye(p, QPointF(90, 480), 8, rgb(0xd8e070));
    } else if (id == "nightwing_shrieker") {
        const QColor hide = rgb(0x3a3036);
        for (int s : {-1, 1}) {
            QPainterPath wing;
            wing.moveTo(320, 260);
            wing.lineTo(320 + s * 300, 120);
            wing.lineTo(320 + s * 290, 200);
            wing.quadTo(320 + s * 250, 300, 320 + s * 260, 400);
            wing.quadTo(320 + s * 200, 350, 320 + s * 170, 430);
            wing.quadTo(320 + s * 120, 380, 320 + s * 60, 440);
            wing.closeSubpath();
            body(p, wing, mix(hide, rgb(0x5a3a44), 0.4));
            p.setPen(QPen(pal::ink, 5));
            // These struts end on two of the corner points of the wing's lower edge, (260, 400)
            // and (170, 430) from the centre line, and must move with them.
            p.drawLine(QPointF(320, 260), QPointF(320 + s * 260, 400));
            p.drawLine(QPointF(320, 260), QPointF(320 + s * 170, 430));
        }
        for (int s : {-1, 1})
            body(p, limb(QPointF(320 + s * 30, 440), QPointF(320 + s * 40, 610), 30, 18), hide);
        for (int s : {-1, 1})
            for (int t = -1; t <= 1; ++t)
                body(p,
                     limb(QPointF(320 + s * 40, 610), QPointF(320 + s * 40 + t * 22, 630), 10, 6),
                     rgb(0xd8d0b8));
        body(p, blob(QPointF(320, 360), 70, 110), hide);
        QPainterPath head = blob(QPointF(320, 220), 60, 56);
        // The ears overlap the skull and are united with it before body runs, so no outline
        // crosses their base.
        head = head.united(polygon({{280, 190}, {260, 110}, {305, 180}}))
                   .united(polygon({{360, 190}, {380, 110}, {335, 180}}));
        body(p, head, hide);
        shape(p, blob(QPointF(320, 250), 30, 24), rgb(0x1a0e12), 3);
        teeth(p, QPointF(294, 236), QPointF(346, 236), 4, 12);
        eye(p, QPointF(296, 208), 9, red);
        eye(p, QPointF(344, 208), 9, red);
    } else if (id == "ironjaw_brute") {
        const QColor hide = rgb(0x5a4a44);
        for (int s : {-1, 1})
            body(p, limb(QPointF(320 + s * 70, 430), QPointF(320 + s * 90, 620), 80, 60),
                 darker(hide, 0.15));
        body(p, blob(QPointF(320, 330), 170, 160), hide);
        // The arms and fists follow the torso so that they hang in front of it, while the legs
        // above were painted first and stay behind.
        for (int s : {-1, 1}) {
            body(p, limb(QPointF(320 + s * 160, 240), QPointF(320 + s * 230, 470), 90, 70), hide);
            body(p, blob(QPointF(320 + s * 232, 520), 56, 50), darker(hide, 0.1));
        }
        body(p, blob(QPointF(320, 170), 80, 70), hide);
        QPainterPath jaw = polygon({{240, 190}, {400, 190}, {390, 270}, {250, 270}});
        body(p, jaw, rgb(0x7a6a5a));
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0x3a2e28));
        for (double x : {260.0, 300.0, 340.0, 380.0})
            p.drawEllipse(QPointF(x, 250), 5, 5);  // rivets
        teeth(p, QPointF(250, 196), QPointF(390, 196), 7, 18);
        p.fillRect(QRectF(250, 230, 140, 6), rgb(0xa85a3a));
        eye(p, QPointF(290, 150), 9, red);
        eye(p, QPointF(350, 150), 9, red);
    } else if (id == "hollow_mother") {
        const QColor shroud = rgb(0x6a665e);
        QPainterPath robe;
        robe.moveTo(320, 120);
        robe.cubicTo(430, 140, 420, 400, 470, 630);
        // The hem goes from right to left again, in six points from (445, 590) to (195, 630),
        // before the last corner and the left side.
        for (int i = 0; i < 6; ++i) robe.lineTo(470 - i * 50 - 25, 590 + (i % 2) * 40);
        robe.lineTo(170, 630);
        robe.cubicTo(220, 400, 210, 140, 320, 120);
        body(p, robe, shroud);
        QPainterPath cavity = blob(QPointF(320, 320), 46, 70);
        shape(p, cavity, rgb(0x140e0c), 4);
        // The glow has a radius of 70 but the cavity is only 46 to each side, so it is clipped to
        // keep the light inside. The restore matters because the arms painted next lie outside the
        // cavity.
        p.save();
        p.setClipPath(cavity);
        glow(p, QPointF(320, 330), 70, rgb(0xf0a050), 0.8);
        p.restore();
        for (int s : {-1, 1}) {
            body(p, limb(QPointF(320 + s * 80, 200), QPointF(320 + s * 200, 420), 34, 20),
                 rgb(0xb0a898));
            for (int f = 0; f < 3; ++f)
                body(p,
                     limb(QPointF(320 + s * 200, 420), QPointF(320 + s * (190 + f * 16), 520), 10,
                          5),
                     rgb(0xb0a898));
        }
        QPainterPath hood = blob(QPointF(320, 110), 70, 80);
        body(p, hood, darker(shroud, 0.2));
        shape(p, blob(QPointF(320, 120), 44, 56), rgb(0xc8c0b0), 3);
        shape(p, blob(QPointF(302, 112), 11, 16), pal::ink, 0);
        shape(p, blob(QPointF(338, 112), 11, 16), pal::ink, 0);
        shape(p, blob(QPointF(320, 150), 8, 14), pal::ink, 0);
    } else if (id == "warped_warden") {
        const QColor armour = rgb(0x3e4a56);
        body(p, limb(QPointF(270, 420), QPointF(250, 626), 60, 40), rgb(0x2e3438));
        body(p, limb(QPointF(370, 420), QPointF(410, 626), 60, 40), rgb(0x2e3438));
        body(p, rounded(QRectF(220, 200, 200, 240), 30), armour);
        body(p, limb(QPointF(230, 230), QPointF(150, 420), 56, 40), armour);
        body(p, limb(QPointF(410, 230), QPointF(520, 300), 56, 48),
             rgb(0x7a6a66));  // the warped arm
        // The forearm starts at the point and width (48) where the upper arm ends, then swells to
        // 70 at the hand.
        body(p, limb(QPointF(520, 300), QPointF(560, 470), 48, 70), rgb(0x8a6a64));
        body(p, limb(QPointF(140, 420), QPointF(100, 560), 16, 16), rgb(0x2a2a2e));  // baton
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRectF(240, 260 + i * 50, 160, 8), with_alpha(pal::text, 0.25));
        body(p, blob(QPointF(320, 150), 70, 66), armour);
        shape(p, rounded(QRectF(268, 130, 104, 30), 10), rgb(0x1a1416), 3);
        // The glow lies over the dark visor and under the bright bar, so the bar stays sharp.
        glow(p, QPointF(320, 145), 60, red, 0.6);
        p.fillRect(QRectF(280, 140, 80, 10), lighter(red, 0.2));
    } else if (id == "eldritch_colossus") {
        const QColor flesh = rgb(0x4a3a54);
        for (int i = 0; i < 7; ++i) {
            QPainterPath t;
            const double x = 60 + i * 86;
            t.moveTo(x, 630);
            t.cubicTo(x - 40, 500, x + 60, 430, x + 20, 330);
            p.setBrush(Qt::NoBrush);
            // A stroke of 40 under one of 28 leaves 6 of ink on each side. The tentacles come
            // before the trunk, which then overlaps their upper ends.
            p.setPen(QPen(pal::ink, 40, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(t);
            p.setPen(QPen(darker(flesh, 0.1), 28, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(t);
        }
        body(p, blob(QPointF(320, 300), 260, 250), flesh);
        body(p, blob(QPointF(320, 150), 150, 110), lighter(flesh, 0.06));
        const QPointF eyes[] = {{250, 140}, {390, 150}, {320, 110}, {200, 260},
                                {450, 270}, {320, 330}, {260, 400}, {390, 410}};
        double r = 22;
        for (QPointF e : eyes) {
            eye(p, e, r, rgb(0xe0c060));
            // The radius steps down by 2 and starts again after 14, so the eight eyes get 22, 20,
            // 18, 16, 14, 22, 20 and 18.
            r = r > 14 ? r - 2 : 22;
        }
        shape(p, polygon({{220, 470}, {420, 470}, {380, 530}, {260, 530}}), rgb(0x1a0e14), 4);
        teeth(p, QPointF(230, 474), QPointF(410, 474), 8, 20);
    }
}

}  // namespace

// Returns a null image for an id that isn't in the list, before anything is allocated, so callers
// can test for it with isNull.
QImage monster(QSize size, const QString& enemy_id) {
    // Built on the first call and kept. The names must match the branches of paint_monster: one
    // listed only here would give a canvas with no enemy on it, and one handled only there would
    // be turned away.
    static const QStringList ids = {"wasteland_dog", "echo_stalker",       "shadow_stalker",
                                    "spore_crawler", "nightwing_shrieker", "ironjaw_brute",
                                    "hollow_mother", "warped_warden",      "eldritch_colossus"};
    if (!ids.contains(enemy_id)) return QImage();
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 640 grid to the requested size. At 320 by 320 both factors are 0.5 and y 628 lands
    // on 314; a size that isn't square stretches the figure.
    p.scale(size.width() / 640.0, size.height() / 640.0);
    paint_monster(p, enemy_id);
    return img;
}

}  // namespace art
