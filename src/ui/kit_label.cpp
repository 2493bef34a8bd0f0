/*
 * Lays out and paints a limited number of lines itself, and leaves the work to QLabel when neither
 * a line limit nor a shadow is set. The line list comes from wrap(), which displayed_lines,
 * heightForWidth and paintEvent share, so the measured lines match the painted ones at the same
 * width. A shadow without a limit changes only the painting; sizes then still come from QLabel.
 */
#include "ui/kit_label.h"

#include "ui/pixel_font.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

KitLabel::KitLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

KitLabel* KitLabel::make(const QString& text, int pixels, const QColor& color, const QString& name,
                         QWidget* parent, int layout) {
    auto* label = new KitLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    label->set_color(color);
    pixel_font::set_text_size(label, pixels);
    if (layout & Wrap) label->setWordWrap(true);
    // Combined with Wrap, word wrapping stays on, but only the first line is shown and it is
    // refilled from the whole text before being elided.
    if (layout & OneLine) {
        label->set_max_lines(1);
        label->set_elide(true);
    }
    if (layout & Centred) label->setAlignment(Qt::AlignCenter);
    return label;
}

// The palette is compared as well as the stored colour, so setting the same colour again restores
// it if something else changed the palette.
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
    // A negative count becomes 0, which lifts the limit.
    max_lines_ = std::max(0, lines);
    updateGeometry();
    update();
}

void KitLabel::set_elide(bool elide) {
    elide_ = elide;
    updateGeometry();
    update();
}

void KitLabel::set_shadow(const QColor& color, const QPoint& offset) {
    shadow_color_ = color;
    shadow_offset_ = offset;
    update();
}

// Breaks the whole text first and then keeps the allowed lines, because it must know whether
// anything was left over. Empty text or a width of 0 or less gives no lines and reports no cut.
// `cut` may be null.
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
        // Setting the width decides how many characters the line takes, so it has to come before
        // the length is read.
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const int shown = limits_lines() ? std::min<int>(max_lines_, spans.size()) : spans.size();
    for (int i = 0; i < shown; ++i) lines.append(content.mid(spans[i].first, spans[i].second));
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char('\n'))) line.chop(1);
    }
    if (shown < spans.size()) {
        if (cut) *cut = true;
        if (elide_ && shown > 0) {
            // The last shown line is rebuilt from its start to the end of the text, so the
            // ellipsis comes where the width runs out and not at the earlier word break. If the
            // text wraps as "one two", "three", "four five" and the limit is 2, the second line is
            // elided from "three four five".
            QString rest = content.mid(spans[shown - 1].first);
            rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
            lines.last() = fontMetrics().elidedText(rest, Qt::ElideRight, width);
        }
    }
    // A line that cannot wrap runs past the edge; an eliding label ends it with "…" there
    // rather than leaving it clipped mid-glyph.
    if (elide_ && limits_lines()) {
        const QFontMetrics metrics = fontMetrics();
        for (QString& line : lines) {
            if (metrics.horizontalAdvance(line) <= width) continue;
            line = metrics.elidedText(line, Qt::ElideRight, width);
            if (cut) *cut = true;
        }
    }
    return lines;
}

QStringList KitLabel::displayed_lines() const { return wrap(contentsRect().width(), nullptr); }

bool KitLabel::hasHeightForWidth() const {
    return limits_lines() ? wordWrap() : QLabel::hasHeightForWidth();
}

// Counts at least one line, so an empty label keeps the height of a row. With a limit of 3, text
// that wraps to 5 lines, a spacing of 20 and margins of 4 above and below, the result is 3 * 20 +
// 8 = 68.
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
    // The limit only lowers QLabel's hint. With two lines of 20 and no margins, a hint of 60
    // becomes 40, while a hint of 18 stays 18.
    const int limit = max_lines_ * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
    hint.setHeight(std::min(hint.height(), limit));
    return hint;
}

QSize KitLabel::minimumSizeHint() const {
    if (!limits_lines()) return QLabel::minimumSizeHint();
    QSize hint = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    // An eliding label may be as narrow as its ellipsis; a layout that squeezes it cuts the
    // text with "…" rather than growing past its row.
    if (elide_ && !wordWrap())
        hint.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() +
                      margins.right());
    hint.setHeight(std::min(hint.height(), max_lines_ * fontMetrics().lineSpacing() +
                                               margins.top() + margins.bottom()));
    return hint;
}

void KitLabel::paintEvent(QPaintEvent* event) {
    if (!paints_lines()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = contentsRect();
    const QStringList lines = wrap(area.width(), nullptr);
    const int spacing = fontMetrics().lineSpacing();
    const int block = int(lines.size()) * spacing;
    int top = area.top();
    // If the lines are taller than the area the offset is negative and the overflow is shared
    // between top and bottom: 40 pixels of lines in 30 start 5 above the area.
    if (alignment() & Qt::AlignVCenter) top += (area.height() - block) / 2;
    if (alignment() & Qt::AlignBottom) top += area.height() - block;
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    const int flags = int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine;
    for (const QString& line : lines) {
        const QRect box(area.left(), top, area.width(), spacing);
        // The shadow goes first so that the line's own text covers it; the pen is then set back to
        // the text colour for each line.
        if (shadow_color_.isValid()) {
            painter.setPen(shadow_color_);
            painter.drawText(box.translated(shadow_offset_), flags, line);
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(box, flags, line);
        top += spacing;
    }
}

void KitLabel::changeEvent(QEvent* event) {
    // The limited heights are multiples of the font's line spacing, so the layout has to ask for
    // them again.
    if (event->type() == QEvent::FontChange) updateGeometry();
    QLabel::changeEvent(event);
}
