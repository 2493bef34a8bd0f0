/*
 * Paints a rounded track and covers its left part with the fill colour according to the value's
 * place in the range. Value changes go through set_progress_value, which holds back the immediate
 * repaint.
 */
#include "ui/kit_progress_bar.h"

#include "ui/style_box.h"

#include <QPainter>

#include <algorithm>

void set_progress_value(QProgressBar* bar, int value) {
    if (bar == nullptr || bar->value() == value) return;
    // With updates already off nothing would paint, and switching them on here would undo the
    // caller's choice.
    if (!bar->updatesEnabled()) {
        bar->setValue(value);
        return;
    }
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);  // which asks for the bar's next frame
}

KitProgressBar::KitProgressBar(QWidget* parent) : QProgressBar(parent) { setTextVisible(false); }

void KitProgressBar::set_track_color(const QColor& color) {
    track_ = color;
    update();
}

void KitProgressBar::set_fill_color(const QColor& color) {
    fill_ = color;
    update();
}

void KitProgressBar::set_radius(int radius) {
    radius_ = std::max(0, radius);
    update();
}

double KitProgressBar::fill_ratio() const {
    const double span = double(maximum()) - double(minimum());
    // An empty range has no share to divide, so the bar is either full or empty. Otherwise a range
    // of 10 to 30 with value 15 gives 5 / 20 = 0.25, and values outside the range are clamped.
    if (span <= 0) return value() >= maximum() ? 1.0 : 0.0;
    return std::clamp((double(value()) - double(minimum())) / span, 0.0, 1.0);
}

QSize KitProgressBar::sizeHint() const { return {120, std::max(minimumHeight(), 8)}; }

QSize KitProgressBar::minimumSizeHint() const {
    return {radius_ * 2, std::max(minimumHeight(), 4)};
}

void KitProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    const QPainterPath outline = style_box_outline(track, CornerRadii::all(radius_));
    painter.fillPath(outline, track_);
    const double ratio = fill_ratio();
    if (ratio <= 0.0) return;
    // The fill is the track's own outline cut at the value, so small values stay rounded.
    QRectF filled = track;
    filled.setWidth(track.width() * ratio);
    painter.setClipRect(filled);
    painter.fillPath(outline, fill_);
}
