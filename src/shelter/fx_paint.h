#pragma once
// Painting helpers for the presentation layers.

#include "ui/banded_fill.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace shelter_fx {

// A line of one pixel just inside the rectangle's edge, as four fills.
inline void outline_inside(QPainter& painter, const QRectF& rect, const QColor& colour) {
    const QRectF r = rect.adjusted(1, 1, -1, -1);
    if (r.width() < 2.0 || r.height() < 2.0) return;
    fill_in_bands(painter, QRectF(r.left(), r.top(), r.width(), 1.0), colour);
    fill_in_bands(painter, QRectF(r.left(), r.bottom() - 1.0, r.width(), 1.0), colour);
    fill_in_bands(painter, QRectF(r.left(), r.top() + 1.0, 1.0, r.height() - 2.0), colour);
    fill_in_bands(painter, QRectF(r.right() - 1.0, r.top() + 1.0, 1.0, r.height() - 2.0), colour);
}

// The smallest part of a premultiplied picture holding every pixel that is not fully
// transparent, in the picture's own pixels; empty when there is none. A cached drawing is kept
// cropped to it: blending a mostly empty picture over the view every frame costs as much as a
// full one.
inline QRect opaque_bounds(const QImage& image) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace shelter_fx
