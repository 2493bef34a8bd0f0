#pragma once
// The brass line from the shelter marker to the selected location on the region map. It covers
// the map layer and lets every touch through; the layout pass sets its two ends.

#include <QColor>
#include <QLineF>
#include <QWidget>

class MapRouteLine : public QWidget {
    Q_OBJECT
public:
    static constexpr double LINE_WIDTH = 4.0;

    explicit MapRouteLine(QWidget* parent = nullptr);

    // In the parent's coordinates.
    void set_route(const QLineF& route);
    QLineF route() const { return route_; }
    void set_color(const QColor& color);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineF route_;
    QColor color_ = QColor(0xb79959);
};
