#include "ui/style_panel.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

StylePanel::StylePanel(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

StylePanel::StylePanel(const StyleBox& box, QWidget* parent) : StylePanel(parent) {
    set_style_box(box);
}

void StylePanel::set_style_box(const StyleBox& box) {
    box_ = box;
    setContentsMargins(box.content_margin);
    // The shadow falls outside the panel, where only an effect can draw.
    if (box.has_shadow()) {
        auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
        if (shadow == nullptr) {
            shadow = new QGraphicsDropShadowEffect(this);
            setGraphicsEffect(shadow);
        }
        shadow->setColor(box.shadow_color);
        shadow->setBlurRadius(box.shadow_size * 2);
        shadow->setOffset(0, 0);
    } else if (qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect()) != nullptr) {
        setGraphicsEffect(nullptr);
    }
    update();
}

void StylePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_style_box(painter, QRectF(rect()), box_);
}
