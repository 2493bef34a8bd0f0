#pragma once
// A plain rectangle of one colour over the room (the comfort wash, the weather lighting). It
// draws nothing while its colour is fully transparent.

#include "shelter/fx_color.h"

#include <QWidget>

class ColorWashLayer : public QWidget {
    Q_OBJECT
public:
    explicit ColorWashLayer(QWidget* parent = nullptr);

    FxColor color() const { return color_; }
    void set_color(const FxColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FxColor color_{};
};
