#include "ui/style_box.h"

#include "ui/banded_fill.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

double clamp_radius(int radius, const QRectF& rect) {
    const double limit = std::min(rect.width(), rect.height()) / 2.0;
    return std::clamp(double(radius), 0.0, std::max(limit, 0.0));
}

// Corner radii after insetting by the border widths on either side of each corner.
CornerRadii inner_radii(const CornerRadii& outer, const QMargins& width) {
    auto shrink = [](int radius, int a, int b) { return std::max(0, radius - std::max(a, b)); };
    return {shrink(outer.top_left, width.left(), width.top()),
            shrink(outer.top_right, width.right(), width.top()),
            shrink(outer.bottom_right, width.right(), width.bottom()),
            shrink(outer.bottom_left, width.left(), width.bottom())};
}

constexpr int SHADOW_STEPS = 6;  // the rim's steps at most

}  // namespace

QPainterPath style_box_outline(const QRectF& rect, const CornerRadii& radius) {
    QPainterPath path;
    if (rect.isEmpty()) return path;
    const double tl = clamp_radius(radius.top_left, rect);
    const double tr = clamp_radius(radius.top_right, rect);
    const double br = clamp_radius(radius.bottom_right, rect);
    const double bl = clamp_radius(radius.bottom_left, rect);
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    if (tr > 0) path.arcTo(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr, 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    if (br > 0) path.arcTo(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    if (bl > 0) path.arcTo(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    if (tl > 0) path.arcTo(rect.left(), rect.top(), 2 * tl, 2 * tl, 180, -90);
    path.closeSubpath();
    return path;
}

void draw_style_box(QPainter& painter, const QRectF& rect, const StyleBox& box, bool shadow) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPainterPath outer = style_box_outline(rect, box.radius);
    const QMargins& w = box.border_width;
    const QRectF inner_rect = rect.adjusted(w.left(), w.top(), -w.right(), -w.bottom());
    const QPainterPath inner = inner_rect.isEmpty()
                                   ? QPainterPath()
                                   : style_box_outline(inner_rect, inner_radii(box.radius, w));
    // An unset colour paints nothing (an invalid QColor would fill black).
    if (box.border.isValid() && box.border.alpha() > 0 && !w.isNull()) {
        // The inner outline lies inside the outer one, so an even-odd fill of both is the
        // border ring, without the cost of a path subtraction on every paint.
        QPainterPath ring = outer;
        ring.addPath(inner);
        ring.setFillRule(Qt::OddEvenFill);
        painter.fillPath(ring, box.border);
    }
    if (box.background.isValid() && box.background.alpha() > 0)
        painter.fillPath(inner, box.background);
    if (shadow && box.has_shadow()) {
        // Each step of the rim is the one-pixel ring between two insets, filled: a clip path
        // and stroked outlines cost several times more on a large panel.
        QColor rim = box.shadow_color;
        const int steps = std::min(box.shadow_size, SHADOW_STEPS);
        QPainterPath ring_outer = outer;
        for (int i = 0; i < steps && !ring_outer.isEmpty(); ++i) {
            const QPainterPath ring_inner =
                style_box_outline(rect.adjusted(i + 1, i + 1, -i - 1, -i - 1), box.radius);
            QPainterPath ring = ring_outer;
            ring.addPath(ring_inner);
            ring.setFillRule(Qt::OddEvenFill);
            rim.setAlphaF(box.shadow_color.alphaF() * (steps - i) / (2.0 * steps));
            painter.fillPath(ring, rim);
            ring_outer = ring_inner;
        }
    }
    painter.restore();
}

namespace {

// The length of the straight piece of edge in a style's copy, repeated along each side.
constexpr int STRIP = 48;

// How far in from the edge the box's corners, border and rim reach: past it every row and
// column of an edge is the same, and the middle is the background alone.
int corner_reach(const StyleBox& box) {
    const CornerRadii& r = box.radius;
    const QMargins& w = box.border_width;
    const int radius = std::max({r.top_left, r.top_right, r.bottom_right, r.bottom_left, 0});
    const int border = std::max({w.left(), w.top(), w.right(), w.bottom(), 0});
    return std::max(radius, border) + SHADOW_STEPS + 2;
}

// What the copy of a style depends on, as bytes: asked on every paint of every box.
QByteArray style_key(const StyleBox& box, bool shadow) {
    const CornerRadii& r = box.radius;
    const QMargins& w = box.border_width;
    const bool rim = shadow && box.has_shadow();
    const std::array<quint32, 12> fields = {
        box.background.isValid() ? box.background.rgba() : 0u,
        box.border.isValid() ? box.border.rgba() : 0u,
        quint32(w.left()), quint32(w.top()), quint32(w.right()), quint32(w.bottom()),
        quint32(r.top_left), quint32(r.top_right), quint32(r.bottom_right), quint32(r.bottom_left),
        rim ? box.shadow_color.rgba() : 0u, rim ? quint32(box.shadow_size) : 0u};
    return QByteArray(reinterpret_cast<const char*>(fields.data()), int(sizeof(fields)));
}

// The style drawn once into a square just big enough for its corners and one strip per side.
const QImage& style_copy(const StyleBox& box, bool shadow, int reach) {
    static QHash<QByteArray, QImage> copies;
    const QByteArray key = style_key(box, shadow);
    const auto found = copies.constFind(key);
    if (found != copies.constEnd()) return *found;
    // The game has a few dozen styles; anything past that is dropped rather than kept.
    if (copies.size() >= 128) copies.clear();
    const int side = 2 * reach + STRIP;
    QImage copy(side, side, QImage::Format_ARGB32_Premultiplied);
    copy.fill(Qt::transparent);
    {
        QPainter painter(&copy);
        draw_style_box(painter, QRectF(0, 0, side, side), box, shadow);
    }
    return *copies.insert(key, copy);
}

// `from` copied along `length` pixels from `at`, one strip at a time.
void repeat_strip(QPainter& painter, const QImage& copy, const QRect& from, QPoint at, int length,
                  bool across) {
    for (int done = 0; done < length; done += STRIP) {
        const int piece = std::min(STRIP, length - done);
        const QRect part = across ? QRect(from.x(), from.y(), piece, from.height())
                                  : QRect(from.x(), from.y(), from.width(), piece);
        const QPoint to = across ? at + QPoint(done, 0) : at + QPoint(0, done);
        painter.drawImage(to, copy, part);
    }
}

}  // namespace

void paint_style_box(QPainter& painter, const QRectF& rect, const StyleBox& box, bool shadow) {
    if (rect.isEmpty()) return;
    const QRect whole = rect.toRect();
    const int reach = corner_reach(box);
    const QTransform device = painter.deviceTransform();
    const bool whole_pixels =
        device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
        device.dy() == std::floor(device.dy()) && QRectF(whole) == rect;
    // A small box, or one on a scaled canvas, is drawn as it stands.
    if (!whole_pixels || whole.width() <= 2 * reach || whole.height() <= 2 * reach) {
        draw_style_box(painter, rect, box, shadow);
        return;
    }
    const QImage& copy = style_copy(box, shadow, reach);
    const int far = reach + STRIP;  // where the copy's far corners start
    const int x0 = whole.left(), y0 = whole.top();
    const int x1 = whole.right() + 1 - reach, y1 = whole.bottom() + 1 - reach;
    const int across = x1 - (x0 + reach), down = y1 - (y0 + reach);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(x0, y0), copy, QRect(0, 0, reach, reach));
    painter.drawImage(QPoint(x1, y0), copy, QRect(far, 0, reach, reach));
    painter.drawImage(QPoint(x0, y1), copy, QRect(0, far, reach, reach));
    painter.drawImage(QPoint(x1, y1), copy, QRect(far, far, reach, reach));
    repeat_strip(painter, copy, QRect(reach, 0, STRIP, reach), {x0 + reach, y0}, across, true);
    repeat_strip(painter, copy, QRect(reach, far, STRIP, reach), {x0 + reach, y1}, across, true);
    repeat_strip(painter, copy, QRect(0, reach, reach, STRIP), {x0, y0 + reach}, down, false);
    repeat_strip(painter, copy, QRect(far, reach, reach, STRIP), {x1, y0 + reach}, down, false);
    // The middle is the background alone, over what lies below.
    if (box.background.isValid() && box.background.alpha() > 0)
        fill_in_bands(painter, QRectF(x0 + reach, y0 + reach, across, down), box.background);
    painter.restore();
}
