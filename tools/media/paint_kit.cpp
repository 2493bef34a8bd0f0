/*
 * The shared drawing tools behind the painters: colour mixing, a seeded random stream, soft lights
 * and outlined shapes. Helpers that change the painter put it back before they return, so calls
 * can be freely mixed. The random numbers depend only on the seed and on how many were drawn
 * before, so adding or moving a draw changes everything painted after it from the same stream.
 */
#include "paint_kit.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace art {

QColor rgb(uint32_t hex, int alpha) {
    return QColor(int((hex >> 16) & 0xff), int((hex >> 8) & 0xff), int(hex & 0xff), alpha);
}

QColor with_alpha(QColor c, double alpha) {
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()),
                  m(a.alpha(), b.alpha()));
}

// The target takes the colour's own alpha, so mixing moves the colour and leaves its transparency
// as it was.
QColor darker(const QColor& c, double t) { return mix(c, QColor(0, 0, 0, c.alpha()), t); }
QColor lighter(const QColor& c, double t) { return mix(c, QColor(255, 255, 255, c.alpha()), t); }

namespace {
uint64_t fnv1a(const QByteArray& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (char c : bytes) {
        // The cast keeps bytes above 127 from being sign-extended, which would give other seeds
        // where char is signed.
        h ^= uint8_t(c);
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

Rng::Rng(const QString& seed_name) : state_(fnv1a(seed_name.toUtf8())) {}

uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so the
// result never rounds up to 1.
double Rng::real() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void glow(QPainter& p, QPointF centre, double radius, const QColor& colour, double alpha) {
    if (radius <= 0) return;
    QRadialGradient g(centre, radius);
    g.setColorAt(0.0, with_alpha(colour, alpha));
    g.setColorAt(0.35, with_alpha(colour, alpha * 0.55));
    g.setColorAt(0.7, with_alpha(colour, alpha * 0.18));
    g.setColorAt(1.0, with_alpha(colour, 0.0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void pool(QPainter& p, const QRectF& r, const QColor& colour, double alpha) {
    p.save();
    p.translate(r.center());
    // The glow is round and as wide as r, then flattened to its height: 200 by 50 gives a factor
    // of 0.25. The lower limit of 1 avoids a division by zero for an empty r.
    p.scale(1.0, r.height() / std::max(1.0, r.width()));
    glow(p, QPointF(0, 0), r.width() / 2.0, colour, alpha);
    p.restore();
}

void vertical_gradient(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    p.fillRect(r, g);
}

void specks(QPainter& p, const QRectF& r, Rng& rng, int count, const QColor& colour,
            double max_alpha, double max_size) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // Five draws for each speck, each in a statement of its own, so their order is fixed.
        // Swapping any two gives a different texture.
        const double s = rng.range(0.6, max_size);
        p.setBrush(with_alpha(colour, rng.range(0.2, 1.0) * max_alpha));
        const double squash = rng.range(0.6, 1.0);
        const double y = rng.range(r.top(), r.bottom());
        const double x = rng.range(r.left(), r.right());
        p.drawEllipse(QPointF(x, y), s, s * squash);
    }
    p.restore();
}

void shape(QPainter& p, const QPainterPath& path, const QColor& fill, double outline,
           const QColor& line) {
    p.save();
    if (outline > 0)
        p.setPen(QPen(line, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

void shape(QPainter& p, const QRectF& r, const QColor& fill, double outline, double radius) {
    shape(p, rounded(r, radius), fill, outline);
}

QPainterPath rounded(const QRectF& r, double radius) {
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    return path;
}

void highlight(QPainter& p, const QPainterPath& path, const QRectF& band, double alpha) {
    p.save();
    // This takes the place of any clip the caller had set until the restore.
    p.setClipPath(path);
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0.0, with_alpha(pal::text, alpha));
    g.setColorAt(1.0, with_alpha(pal::text, 0.0));
    p.fillRect(band, g);
    p.restore();
}

QPainterPath merged(const QPainterPath& path) {
    QPainterPath out;
    // Curves become polygons here, and each is closed and united in turn. Two overlapping circles
    // end up as one outline, where the default odd-even fill would leave their overlap empty.
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        QPainterPath piece;
        piece.addPolygon(poly);
        piece.closeSubpath();
        out = out.united(piece);
    }
    return out;
}

}  // namespace art
