/*
 * Draws one straight, round-capped line on a see-through widget, keeping the ends in the parent's
 * coordinates until it paints.
 */
#include "exploration/map_route_line.h"

#include <QPainter>
#include <QPen>

MapRouteLine::MapRouteLine(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
}

void MapRouteLine::set_route(const QLineF& route) {
    // Repeated layout passes with the same ends stop here and cost no repaint.
    if (route == route_) return;
    route_ = route;
    if (parentWidget()) setGeometry(parentWidget()->rect());
    update();
}

void MapRouteLine::set_color(const QColor& color) {
    color_ = color;
    update();
}

void MapRouteLine::paintEvent(QPaintEvent*) {
    if (route_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(color_, LINE_WIDTH);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(QLineF(mapFromParent(route_.p1()), mapFromParent(route_.p2())));
}
