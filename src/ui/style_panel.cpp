#include "ui/style_panel.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

StylePanel::StylePanel(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

StylePanel::StylePanel(const StyleBox& box, QWidget* parent) : StylePanel(parent) {
    set_style_box(box);
}

void StylePanel::set_style_box(const StyleBox& box) {
    box_ = box;
    setContentsMargins(box.content_margin);
    // No drop shadow effect: an effect inside the window's scaled canvas draws its panel at the
    // unscaled size. The shadow is painted as a dark rim inside the panel instead.
    update();
}

void StylePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_style_box(painter, QRectF(rect()), box_);
    if (box_.has_shadow()) {
        // Each step of the rim is the one-pixel ring between two insets, filled: a clip path
        // and stroked outlines cost several times more on a large panel.
        painter.setRenderHint(QPainter::Antialiasing);
        QColor rim = box_.shadow_color;
        const int steps = std::min(box_.shadow_size, 6);
        const QRectF area(rect());
        QPainterPath outer = style_box_outline(area, box_.radius);
        for (int i = 0; i < steps && !outer.isEmpty(); ++i) {
            const QPainterPath inner =
                style_box_outline(area.adjusted(i + 1, i + 1, -i - 1, -i - 1), box_.radius);
            QPainterPath ring = outer;
            ring.addPath(inner);
            ring.setFillRule(Qt::OddEvenFill);
            rim.setAlphaF(box_.shadow_color.alphaF() * (steps - i) / (2.0 * steps));
            painter.fillPath(ring, rim);
            outer = inner;
        }
    }
}
