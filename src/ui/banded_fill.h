#pragma once
// Qt's raster engine hands a translucent fill of more than about a hundred spans (a span is a
// row, or a row's piece between clipped-out children) to its thread pool, and waking the pool
// costs far more than the fill; in bands of 16 rows it stays on this thread. Edges are snapped to
// whole pixels, so the bands meet without seams.

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <algorithm>

// Rows per band: at most five pieces a row stay under the pool's threshold.
constexpr int PAINT_BAND_ROWS = 16;

inline void fill_in_bands(QPainter& painter, const QRectF& rect, const QColor& colour) {
    constexpr double BAND = PAINT_BAND_ROWS;
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (double y = rect.top(); y < rect.bottom(); y += BAND)
        painter.fillRect(QRectF(rect.left(), y, rect.width(), std::min(BAND, rect.bottom() - y)),
                         colour);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
}
