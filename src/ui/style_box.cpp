#include "ui/style_box.h"

#include <QPainter>

#include <algorithm>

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

void paint_style_box(QPainter& painter, const QRectF& rect, const StyleBox& box) {
    if (rect.isEmpty()) return;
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
    painter.restore();
}
