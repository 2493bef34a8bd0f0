#pragma once
// A plain rectangle of one colour (a shade over art, a dimmed backdrop).

#include "ui/banded_fill.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

class ColorLayer : public QWidget {
    Q_OBJECT
public:
    explicit ColorLayer(const QColor& color = Qt::transparent, QWidget* parent = nullptr)
        : QWidget(parent), color_(color) {}

    void set_color(const QColor& color) {
        color_ = color;
        update();
    }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // A shade often covers the whole screen.
        fill_in_bands(painter, QRectF(rect()), color_);
    }

private:
    QColor color_;
};
