/*
 * Reads and writes text sizes in pixels, on single widgets and on the application's default font.
 */
#include "ui/pixel_font.h"

#include "ui/game_font.h"

#include <QApplication>
#include <QFontInfo>
#include <QWidget>

namespace pixel_font {

int text_size(const QWidget* widget) {
    if (widget == nullptr) return 0;
    const QFont current = widget->font();
    // A font sized in points reports -1 here; QFontInfo then gives the pixel size of the font
    // actually matched.
    if (current.pixelSize() > 0) return current.pixelSize();
    return QFontInfo(current).pixelSize();
}

void set_text_size(QWidget* widget, int pixels) {
    if (widget == nullptr || pixels <= 0) return;
    QFont sized = widget->font();
    sized.setPixelSize(pixels);
    widget->setFont(sized);
}

QFont font(int pixels) {
    QFont sized = QApplication::font();
    if (pixels > 0) sized.setPixelSize(pixels);
    return sized;
}

void install_application_font() {
    // Every text of the game is Chinese, drawn in the face the game carries.
    game_font::install();
    // Read after the install, so that only the size changes on whatever font it left in place.
    QFont base = QApplication::font();
    base.setPixelSize(DEFAULT_TEXT_SIZE);
    QApplication::setFont(base);
}

}  // namespace pixel_font
