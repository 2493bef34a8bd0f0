#pragma once
// Painting helpers for the presentation layers.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace shelter_fx {

// Qt's raster engine hands a translucent fill taller than about a hundred rows to its thread
// pool, and waking the pool costs far more than the fill; in bands of 64 rows it stays on this
// thread. Washes cover the whole view and are filled every frame that the view repaints.
// Edges are snapped to whole pixels, so the bands meet without seams.
inline void fill_banded(QPainter& painter, const QRectF& rect, const QColor& colour) {
    constexpr double BAND = 64.0;
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (double y = rect.top(); y < rect.bottom(); y += BAND)
        painter.fillRect(QRectF(rect.left(), y, rect.width(), std::min(BAND, rect.bottom() - y)),
                         colour);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
}

// A line of one pixel just inside the rectangle's edge, as four fills.
inline void outline_inside(QPainter& painter, const QRectF& rect, const QColor& colour) {
    const QRectF r = rect.adjusted(1, 1, -1, -1);
    if (r.width() < 2.0 || r.height() < 2.0) return;
    fill_banded(painter, QRectF(r.left(), r.top(), r.width(), 1.0), colour);
    fill_banded(painter, QRectF(r.left(), r.bottom() - 1.0, r.width(), 1.0), colour);
    fill_banded(painter, QRectF(r.left(), r.top() + 1.0, 1.0, r.height() - 2.0), colour);
    fill_banded(painter, QRectF(r.right() - 1.0, r.top() + 1.0, 1.0, r.height() - 2.0), colour);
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
