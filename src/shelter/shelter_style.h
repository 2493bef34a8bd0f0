#pragma once
// The shelter view's palette and text helpers. Text sizes are pixel sizes; style sheets never
// set a font size, so the readability passes stay in charge of it.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStyle>
#include <QWidget>

namespace shelter_style {

inline const QString BACKGROUND = QStringLiteral("#171a1b");
inline const QString SURFACE = QStringLiteral("#303536");
inline const QString BRASS = QStringLiteral("#b79959");
inline const QString TEXT = QStringLiteral("#eee9dc");
inline const QString MUTED = QStringLiteral("#aaa99f");
inline const QString DANGER = QStringLiteral("#d06f5f");

inline void set_pixel_font(QWidget* widget, int pixels, bool bold = false) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget->setFont(font);
}

// Re-applies the style sheet after a property its selectors read has changed.
inline void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace shelter_style
