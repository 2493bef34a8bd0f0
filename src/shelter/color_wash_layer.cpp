/*
 * A transparent overlay, letting mouse events through, that fills its area with one colour.
 */
#include "shelter/color_wash_layer.h"

#include "ui/banded_fill.h"

#include <QPainter>

ColorWashLayer::ColorWashLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ColorWashLayer::set_color(const FxColor& color) {
    if (color == color_) return;
    // A change between two fully transparent colours shows nothing, so no repaint is scheduled.
    const bool redraw = color_.a > 0.0 || color.a > 0.0;
    color_ = color;
    if (redraw) update();
}

void ColorWashLayer::paintEvent(QPaintEvent*) {
    if (!(color_.a > 0.0)) return;
    QPainter painter(this);
    fill_in_bands(painter, rect(), color_.to_qcolor());
}
