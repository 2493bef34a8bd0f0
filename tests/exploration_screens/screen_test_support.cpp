#include "exploration_screens/screen_test_support.h"

#include "support/test_paths.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <cmath>

namespace screen_test {

void apply_readability(QWidget* root, bool large_text) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        const bool label = qobject_cast<QLabel*>(widget) != nullptr;
        const bool button = qobject_cast<QAbstractButton*>(widget) != nullptr;
        if (!label && !button) continue;
        QFont font = widget->font();
        int size = font.pixelSize() > 0 ? font.pixelSize() : 28;
        size = std::max(size, button ? 30 : 28);
        if (large_text) size = static_cast<int>(std::lround(size * 1.16));
        font.setPixelSize(size);
        widget->setFont(font);
        if (button && widget->minimumHeight() < 96) widget->setMinimumHeight(96);
    }
}

QString save_grab(QWidget* root, const QString& name) {
    const QString path =
        test_paths::output_dir() + QLatin1Char('/') + name + QStringLiteral(".png");
    return root->grab().save(path) ? path : QString();
}

}  // namespace screen_test
