#pragma once
// Structural checks of a screen as the player sees it: texts cut or elided, one-line texts
// running past their label's edge without "…", labels whose text paints no ink where they
// stand, labels and buttons leaving their parent, buttons one layout lines up on top of each
// other, Latin words on screen, and (inside a game) recorded controls the large-text setting
// missed. One readable line a fault.

#include <QStringList>

class QWidget;

namespace screen_audit {

struct Options {
    // Inside this subtree every text control must carry its readability base and show
    // base × factor; null skips that check.
    const QWidget* scaled_root = nullptr;
    double text_factor = 1.0;
    // The ink check draws the whole screen at this scale, as the window's scaler draws the
    // canvas (0.5 is the 540 × 960 window), once as it is and once with every label's own
    // painting held back: a label with text whose two pictures do not differ inside its
    // rectangle paints nothing the player can see. 0 skips the check.
    double ink_scale = 0.5;
};

// Faults of every control shown under root.
QStringList faults(const QWidget* root, const Options& options);

// The Latin words of a text a player would read as words: a unit, a level mark or a number with
// letters attached are not words.
QStringList latin_words(const QString& text);

// "GameLayer/MainScreen/…/Name" for a fault line.
QString path_of(const QWidget* widget);

}  // namespace screen_audit
