#pragma once
// Shared colours and brushes of the game's pictures: the palette, seeded randomness, glows and
// the small shapes every painter uses. One art direction: a dim underground shelter, flat shapes
// with soft light, outlines in the background colour.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace art {

namespace pal {
inline const QColor background(0x17, 0x1a, 0x1b);
inline const QColor surface(0x30, 0x35, 0x36);
inline const QColor brass(0xb7, 0x99, 0x59);
inline const QColor text(0xee, 0xe9, 0xdc);
inline const QColor muted(0xaa, 0xa9, 0x9f);
inline const QColor danger(0xd0, 0x6f, 0x5f);
inline const QColor ink(0x0e, 0x10, 0x11);   // outlines
inline const QColor warm(0xff, 0xb8, 0x6a);  // lamp and fire light
inline const QColor concrete(0x3b, 0x40, 0x41);
inline const QColor soil(0x2a, 0x25, 0x21);
}  // namespace pal

QColor rgb(uint32_t hex, int alpha = 255);
QColor with_alpha(QColor c, double alpha);  // alpha 0..1
QColor mix(const QColor& a, const QColor& b, double t);
QColor darker(const QColor& c, double t);   // toward black by t
QColor lighter(const QColor& c, double t);  // toward white by t

// Deterministic choices (splitmix64), seeded from a name. Never two draws in one call's
// arguments or one expression's operands, whose order C++ leaves open: gcc and clang would paint
// different pictures. Draw into named locals first.
class Rng {
public:
    explicit Rng(const QString& seed_name);
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double real();  // [0, 1)
    double range(double a, double b) { return a + (b - a) * real(); }
    int integer(int a, int b) { return a + int(next() % uint64_t(b - a + 1)); }
    bool chance(double p) { return real() < p; }

private:
    uint64_t state_;
};

QImage canvas(int width, int height);  // transparent ARGB32 premultiplied

// A round light: densest in the middle, gone at the radius.
void glow(QPainter& p, QPointF centre, double radius, const QColor& colour, double alpha);
// The same, squashed: a pool of light on a floor or a soft shadow.
void pool(QPainter& p, const QRectF& r, const QColor& colour, double alpha);
void vertical_gradient(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom);
// Specks for texture: dust on concrete, grain in soil.
void specks(QPainter& p, const QRectF& r, Rng& rng, int count, const QColor& colour,
            double max_alpha, double max_size);
// Fill with an outline in ink (width in pixels, 0 for none).
void shape(QPainter& p, const QPainterPath& path, const QColor& fill, double outline = 3.0,
           const QColor& line = pal::ink);
void shape(QPainter& p, const QRectF& r, const QColor& fill, double outline = 3.0,
           double radius = 0.0);
QPainterPath rounded(const QRectF& r, double radius);
// The union of every sub-path of `path`, however they overlap or wind (blobs of hair, clouds,
// limbs with round joints), so no overlap turns into a hole.
QPainterPath merged(const QPainterPath& path);
QPainterPath polygon(std::initializer_list<QPointF> points);
// A short soft highlight along the top of a shape.
void highlight(QPainter& p, const QPainterPath& path, const QRectF& band, double alpha = 0.25);

}  // namespace art
