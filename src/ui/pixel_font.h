#pragma once
// Text sizes are pixel sizes everywhere, the application's default font included, so the
// readability passes can read and set them exactly.

#include <QFont>

class QWidget;

namespace pixel_font {

// The default text size of the game's controls, in canvas pixels.
inline constexpr int DEFAULT_TEXT_SIZE = 28;

// The widget's text size: its own when set, else what its font resolves to.
int text_size(const QWidget* widget);
// Gives the widget its own font at this pixel size (the family stays).
void set_text_size(QWidget* widget, int pixels);
// The application font at a pixel size.
QFont font(int pixels);
// Makes the application's default font the game's face at DEFAULT_TEXT_SIZE pixels.
void install_application_font();

}  // namespace pixel_font
