#include "exploration_screens/screen_test_support.h"

#include "main/main_screen.h"
#include "main/modules/main_screen_ui_factory.h"
#include "support/test_paths.h"

#include <QPixmap>
#include <QWidget>

namespace screen_test {

void apply_readability(QWidget* root, bool large_text) {
    // The main screen's own passes, as start-up runs them over every screen it built.
    MainScreen main;
    main._enforce_mobile_scale(root);
    main._apply_large_text_scale(root, large_text ? main_screen_ui_factory::LARGE_TEXT_FACTOR : 1.0);
}

QString save_grab(QWidget* root, const QString& name) {
    const QString path = test_paths::output_dir() + QLatin1Char('/') + name + QStringLiteral(".png");
    return root->grab().save(path) ? path : QString();
}

}  // namespace screen_test
