#pragma once
// A flat box: background, border colour, four border widths, four corner radii, four content
// margins and an optional shadow. It is a value, so every control can be given its own copy and
// change it freely; panels and buttons paint it themselves (a style sheet cannot give each side
// its own width with rounded corners, nor a shadow).

#include <QColor>
#include <QMargins>
#include <QPainterPath>
#include <QRectF>

class QPainter;

struct CornerRadii {
    int top_left = 0;
    int top_right = 0;
    int bottom_right = 0;
    int bottom_left = 0;

    static CornerRadii all(int radius) { return {radius, radius, radius, radius}; }
    friend bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

struct StyleBox {
    QColor background;
    QColor border;
    QMargins border_width;  // left, top, right, bottom
    CornerRadii radius;
    QMargins content_margin;  // left, top, right, bottom
    QColor shadow_color;
    int shadow_size = 0;

    bool has_shadow() const { return shadow_size > 0 && shadow_color.alpha() > 0; }
    friend bool operator==(const StyleBox&, const StyleBox&) = default;
};

// The box's outline with its corner radii (each radius limited to half the shorter side).
QPainterPath style_box_outline(const QRectF& rect, const CornerRadii& radius);
// Paints the box's border and background into `rect`, and with `shadow` its shadow as a dark
// rim inside the edge. A box on an unscaled painter is put together from a small copy drawn
// once per style: its corners and edge strips are copied, its middle filled flat.
void paint_style_box(QPainter& painter, const QRectF& rect, const StyleBox& box,
                     bool shadow = false);
// The same, every path filled on the spot.
void draw_style_box(QPainter& painter, const QRectF& rect, const StyleBox& box,
                    bool shadow = false);
