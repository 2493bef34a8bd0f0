#pragma once
// Helpers the screen tests share: the main screen's readability passes over a screen, and
// screenshots under the test output folder.

#include <QString>

class QWidget;

namespace screen_test {

// Label texts below 28 px raised to 28, button texts below 30 to 30, short buttons made 96 high;
// with large text every one of those fonts then grows by 1.16.
void apply_readability(QWidget* root, bool large_text);
// Saves root.grab() as <output>/<name>.png and returns the path (empty on failure).
QString save_grab(QWidget* root, const QString& name);

}  // namespace screen_test
