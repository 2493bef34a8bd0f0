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
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath outline = style_box_outline(QRectF(rect()), box_.radius);
        painter.setClipPath(outline);
        QColor rim = box_.shadow_color;
        const int steps = std::min(box_.shadow_size, 6);
        for (int i = 0; i < steps; ++i) {
            rim.setAlphaF(box_.shadow_color.alphaF() * (steps - i) / (2.0 * steps));
            painter.setPen(QPen(rim, 1.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(style_box_outline(QRectF(rect()).adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5), box_.radius));
        }
    }
}
