#include "ui/pixel_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>

namespace pixel_font {

int text_size(const QWidget* widget) {
    if (widget == nullptr) return 0;
    const QFont current = widget->font();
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
    QFont base = QApplication::font();
    // Every text of the game is Chinese; prefer a face drawn for it.
    const QString face = QStringLiteral("Noto Sans CJK SC");
    if (QFontDatabase::hasFamily(face)) base.setFamilies({face});
    base.setPixelSize(DEFAULT_TEXT_SIZE);
    QApplication::setFont(base);
}

}  // namespace pixel_font
