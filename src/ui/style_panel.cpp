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
    paint_style_box(painter, QRectF(rect()), box_, true);
}
