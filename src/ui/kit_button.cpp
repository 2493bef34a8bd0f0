/*
 * Keeps a look per state and works out its layout from the current state whenever it paints or
 * measures. The state picks a face, the face's margins give the content area, the icon takes the
 * left end of that area and the text gets the rest. Setters store a value and ask for a repaint,
 * and those that can alter the size hints also call updateGeometry. The size hints use the Normal
 * face's margins whatever the state, so the requested size does not change on hover or press.
 */
#include "ui/kit_button.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

KitButton::KitButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAttribute(Qt::WA_Hover);
    // A default QColor is invalid, so each face starts with a usable text colour.
    text_colors_.fill(QColor(Qt::white));
}

void KitButton::set_face(Face face, const StyleBox& box) {
    faces_[index(face)] = box;
    updateGeometry();
    update();
}

void KitButton::set_text_color(Face face, const QColor& color) {
    text_colors_[index(face)] = color;
    update();
}

KitButton::Face KitButton::current_face() const {
    if (!isEnabled()) return Face::Disabled;
    if (isDown() || (isCheckable() && isChecked())) return Face::Pressed;
    // Tested after Pressed, so a selected button still reacts to being held down, and before
    // hover, so the pointer cannot change its look.
    if (selected_) return Face::Normal;
    if (testAttribute(Qt::WA_UnderMouse)) return Face::Hover;
    return Face::Normal;
}

void KitButton::set_selected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

void KitButton::set_icon_image(const QImage& image) {
    icon_ = image;
    updateGeometry();
    update();
}

void KitButton::set_icon_max_width(int width) {
    // A negative width becomes 0, which means no limit.
    icon_max_width_ = std::max(0, width);
    updateGeometry();
    update();
}

void KitButton::set_icon_separation(int pixels) {
    icon_separation_ = std::max(0, pixels);
    updateGeometry();
    update();
}

void KitButton::set_expand_icon(bool expand) {
    expand_icon_ = expand;
    updateGeometry();
    update();
}

void KitButton::set_text_alignment(Qt::Alignment alignment) {
    text_alignment_ = alignment;
    update();
}

void KitButton::set_elide_text(bool elide) {
    elide_ = elide;
    updateGeometry();
    update();
}

QRect KitButton::content_rect() const {
    return rect().marginsRemoved(face(current_face()).content_margin);
}

QSize KitButton::icon_size_for(const QRect& content) const {
    if (icon_.isNull() || icon_.height() <= 0) return {};
    const double aspect = double(icon_.width()) / double(icon_.height());
    double height = expand_icon_ ? content.height() : icon_.height();
    double width = height * aspect;
    // The cap applies to the width and the height follows from the aspect. A 64x32 icon expanded
    // into 48 pixels of height would be 96x48; with a cap of 60 it becomes 60x30.
    if (icon_max_width_ > 0 && width > icon_max_width_) {
        width = icon_max_width_;
        height = width / aspect;
    }
    // Rounding can bring a very thin icon to zero width, and icon_rect then treats it as no icon.
    return {int(std::lround(width)), int(std::lround(height))};
}

QRect KitButton::icon_rect() const {
    const QRect content = content_rect();
    const QSize size = icon_size_for(content);
    if (size.isEmpty()) return {};
    return {content.left(), content.top() + (content.height() - size.height()) / 2, size.width(),
            size.height()};
}

QRect KitButton::text_rect() const {
    QRect area = content_rect();
    const QRect icon = icon_rect();
    // QRect::right() is the last pixel inside the icon, hence the 1. An icon at x 10 that is 20
    // wide has right() 29, so with a separation of 4 the text starts at 34.
    if (!icon.isEmpty()) area.setLeft(icon.right() + 1 + icon_separation_);
    return area;
}

QString KitButton::displayed_text() const {
    if (!elide_) return text();
    // Each line is cut on its own, so a two-line card keeps its second line.
    QStringList lines = text().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = fontMetrics().elidedText(line, Qt::ElideRight, std::max(0, text_rect().width()));
    return lines.join(QLatin1Char('\n'));
}

QSize KitButton::sizeHint() const {
    const QMargins margins = face(Face::Normal).content_margin;
    const QFontMetrics metrics = fontMetrics();
    const QStringList lines = text().split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    width += 1;
    // As painted: a line with a glyph from a fallback font (a "★") takes that font's taller
    // line, so the laid-out text can be taller than the lines counted in this font.
    int height = std::max(metrics.height() + metrics.lineSpacing() * int(lines.size() - 1),
                          metrics.size(0, text()).height());
    if (!icon_.isNull()) {
        // Only the height of this rectangle is read, so its zero width does not matter. An
        // expanding icon is sized to the text height or to the minimum height less margins,
        // whichever is larger.
        const QSize icon = icon_size_for(
            QRect(0, 0, 0, std::max(height, minimumHeight() - margins.top() - margins.bottom())));
        width += icon.width() + (text().isEmpty() ? 0 : icon_separation_);
        // An expanding icon takes its height from the button, so it adds width to the hint but no
        // height of its own.
        height = std::max(height, expand_icon_ ? 0 : icon.height());
    }
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize KitButton::minimumSizeHint() const {
    // Without eliding the full hint is also the minimum, so a layout does not squeeze the text.
    // With it, the button may shrink to the width of the ellipsis and the height of one line.
    if (!elide_) return sizeHint();
    const QMargins margins = face(Face::Normal).content_margin;
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
            metrics.height() + margins.top() + margins.bottom()};
}

void KitButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Face state = current_face();
    paint_style_box(painter, QRectF(rect()), face(state));
    const QRect icon = icon_rect();
    if (!icon.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(icon, icon_);
    }
    painter.setPen(text_color(state));
    painter.setFont(font());
    // Text a little wider than its area may reach into the padding: drawText would clip it
    // at the area's edge, mid-glyph, so only the button's own edge clips it.
    painter.setClipRect(rect());
    const QString shown = displayed_text();
    // Qt::TextSingleLine would turn line breaks into spaces, so the flag is left out when the text
    // has several lines.
    const int lines = shown.contains(QLatin1Char('\n')) ? 0 : int(Qt::TextSingleLine);
    painter.drawText(text_rect(), int(text_alignment_) | lines | Qt::TextDontClip, shown);
}

// The hover face depends on whether the pointer is over the button, so entering and leaving both
// need a repaint.
void KitButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    update();
}

void KitButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    update();
}
