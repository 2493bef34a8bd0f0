#include "ui/settle_layouts.h"

#include <QLayout>
#include <QWidget>

void settle_layouts(QWidget* root) {
    if (root == nullptr || root->isHidden()) return;
    // Pre-order from the root, walked backwards: every widget comes before its parent.
    const QList<QWidget*> below = root->findChildren<QWidget*>();
    for (auto it = below.crbegin(); it != below.crend(); ++it) {
        QWidget* widget = *it;
        if (QLayout* layout = widget->layout(); layout && !widget->isHidden()) layout->activate();
    }
    if (QLayout* layout = root->layout()) layout->activate();
}
