#include "ui/kit_label.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

KitLabel::KitLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void KitLabel::set_color(const QColor& color) {
    // Refreshes set the same color again and again; a palette change relays the label out.
    if (color_.isValid() && color_ == color && palette().color(QPalette::WindowText) == color)
        return;
    color_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

void KitLabel::set_max_lines(int lines) {
    max_lines_ = std::max(0, lines);
    updateGeometry();
    update();
}

void KitLabel::set_elide(bool elide) {
    elide_ = elide;
    update();
}

QStringList KitLabel::wrap(int width, bool* cut) const {
    QStringList lines;
    if (cut) *cut = false;
    const QString content = text();
    if (content.isEmpty() || width <= 0) return lines;
    QTextLayout layout(content, font());
    QTextOption option;
    option.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> spans;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const int shown = limits_lines() ? std::min<int>(max_lines_, spans.size()) : spans.size();
    for (int i = 0; i < shown; ++i) lines.append(content.mid(spans[i].first, spans[i].second));
    if (shown < spans.size()) {
        if (cut) *cut = true;
        if (elide_ && shown > 0) {
            const QString rest = content.mid(spans[shown - 1].first);
            lines.last() = fontMetrics().elidedText(rest, Qt::ElideRight, width);
        }
    }
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char('\n'))) line.chop(1);
    }
    return lines;
}

QStringList KitLabel::displayed_lines() const { return wrap(contentsRect().width(), nullptr); }

bool KitLabel::hasHeightForWidth() const {
    return limits_lines() ? wordWrap() : QLabel::hasHeightForWidth();
}

int KitLabel::heightForWidth(int width) const {
    if (!limits_lines()) return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    const int lines =
        std::max<int>(1, wrap(width - margins.left() - margins.right(), nullptr).size());
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize KitLabel::sizeHint() const {
    if (!limits_lines()) return QLabel::sizeHint();
    QSize hint = QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    const int limit = max_lines_ * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
    hint.setHeight(std::min(hint.height(), limit));
    return hint;
}

QSize KitLabel::minimumSizeHint() const {
    if (!limits_lines()) return QLabel::minimumSizeHint();
    QSize hint = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    hint.setHeight(std::min(hint.height(), max_lines_ * fontMetrics().lineSpacing() +
                                               margins.top() + margins.bottom()));
    return hint;
}

void KitLabel::paintEvent(QPaintEvent* event) {
    if (!limits_lines()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    const QStringList lines = wrap(area.width(), nullptr);
    const int spacing = fontMetrics().lineSpacing();
    const int block = int(lines.size()) * spacing;
    int top = area.top();
    if (alignment() & Qt::AlignVCenter) top += (area.height() - block) / 2;
    if (alignment() & Qt::AlignBottom) top += area.height() - block;
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        painter.drawText(QRect(area.left(), top, area.width(), spacing),
                         int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine, line);
        top += spacing;
    }
}

void KitLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) updateGeometry();
    QLabel::changeEvent(event);
}
