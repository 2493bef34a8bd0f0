/*
 * Draws one line of text, shortened to the current width at paint time while text_ keeps the whole
 * string. The size hints are measured from the same font, so setText and a font change both call
 * updateGeometry to make the layout ask again.
 */
#include "ui/elided_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setText(text);
}

void ElidedLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    updateGeometry();
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ElidedLabel::setColor(const QColor& color) {
    color_ = color;
    update();
}

// With no valid colour set, the palette is read on each call, so a palette change shows at the
// next paint.
QColor ElidedLabel::color() const {
    return color_.isValid() ? color_ : palette().color(foregroundRole());
}

QString ElidedLabel::displayed_text() const {
    return QFontMetricsF(font()).elidedText(text_, Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    const QMargins margins = contentsMargins();
    // Rounded up so the whole text fits in its own hint.
    return {qCeil(metrics.horizontalAdvance(text_)) + 1 + margins.left() + margins.right(),
            qCeil(metrics.height()) + margins.top() + margins.bottom()};
}

// Room for the ellipsis alone, so a layout may shrink the label far below its text's width.
QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    const QMargins margins = contentsMargins();
    return {qCeil(metrics.horizontalAdvance(QStringLiteral("…"))) + 1 + margins.left() +
                margins.right(),
            qCeil(metrics.height()) + margins.top() + margins.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color());
    painter.setFont(font());
    painter.drawText(contentsRect(), static_cast<int>(alignment_), displayed_text());
}

void ElidedLabel::changeEvent(QEvent* event) {
    // Both hints depend on font metrics, so the layout's cached sizes are stale after a font
    // change.
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}
