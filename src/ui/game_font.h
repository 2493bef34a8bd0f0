#pragma once
// The game carries its own faces for every text it shows (made by tools/font, kept under
// assets/game/fonts), so a machine without a Chinese font draws no empty boxes: Latin, digits,
// punctuation and symbols cut from DejaVu Sans, whose line box the screens are laid out against,
// and the Chinese cut from Noto Sans CJK SC.

#include <QString>
#include <QStringList>

namespace game_font {

// In the order a text falls back through them.
inline const QString FAMILY = QStringLiteral("Quorvane Sans");
inline const QString CHINESE_FAMILY = QStringLiteral("Quorvane Sans SC");
inline const QStringList FAMILIES = {FAMILY, CHINESE_FAMILY};

// The kept files, below the data root: regular and bold of each family.
inline const QStringList FILES = {QStringLiteral("assets/game/fonts/QuorvaneSans-Regular.ttf"),
                                  QStringLiteral("assets/game/fonts/QuorvaneSans-Bold.ttf"),
                                  QStringLiteral("assets/game/fonts/QuorvaneSansSC-Regular.otf"),
                                  QStringLiteral("assets/game/fonts/QuorvaneSansSC-Bold.otf")};

// Registers the kept files once per process and makes the application's default font the
// game's families (its size stays). False, with a warning on the log for each file that is
// missing or not a font; the default font then falls back as the platform's would.
bool install();
// Whether every kept file has been registered.
bool installed();

}  // namespace game_font
