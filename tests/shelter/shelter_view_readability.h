#pragma once
// The main screen's two readability passes as the shelter view meets them in the game: the
// mobile minimums (labels at least 28, buttons at least 30 and 96 high, sparing everything below
// a control marked mobile_scale_exempt) and the large-text factor over the recorded base sizes.
// The widget kit owns the real ones; these stand in so screenshots and tests see the view as a
// player does, large text on and off.

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace shelter_view_test {

inline bool below_exempt_control(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (up->property("mobile_scale_exempt").toBool()) return true;
    }
    return false;
}

inline int text_pixel_size(const QWidget* widget) {
    const QFont font = widget->font();
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

inline void set_text_pixel_size(QWidget* widget, int pixels) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

inline void enforce_mobile_scale(QWidget* root) {
    QList<QWidget*> widgets = {root};
    widgets += root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (below_exempt_control(widget)) continue;
        const bool label = qobject_cast<QLabel*>(widget) != nullptr;
        const bool button = qobject_cast<QAbstractButton*>(widget) != nullptr ||
                            qobject_cast<QComboBox*>(widget) != nullptr;
        if (!label && !button) continue;
        const int base = std::max(text_pixel_size(widget), label ? 28 : 30);
        widget->setProperty("mobile_base_font_size", base);
        set_text_pixel_size(widget, base);
        if (button && widget->minimumHeight() > 0 && widget->minimumHeight() < 96)
            widget->setMinimumHeight(96);
    }
}

inline void apply_large_text_scale(QWidget* root, double factor) {
    QList<QWidget*> widgets = {root};
    widgets += root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QVariant base = widget->property("mobile_base_font_size");
        if (!base.isValid()) continue;
        set_text_pixel_size(widget, int(std::floor(base.toInt() * factor + 0.5)));
    }
}

}  // namespace shelter_view_test
