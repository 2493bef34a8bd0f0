/*
 * Loads the font files through GameData, registers them with Qt and sets the application font's
 * families, counting successes to tell whether the set is complete.
 */
#include "ui/game_font.h"

#include "common/game_data.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace game_font {

namespace {

int registered_files = 0;

}  // namespace

bool install() {
    if (installed()) return true;
    // After an incomplete attempt the next call tries the whole list again, so the count starts
    // over.
    registered_files = 0;
    for (const QString& file : FILES) {
        bool found = false;
        const QByteArray bytes = GameData::read_bytes(file, &found);
        if (found && QFontDatabase::addApplicationFontFromData(bytes) >= 0)
            ++registered_files;
        else
            qWarning("game font: %s cannot be registered", qPrintable(file));
    }
    QFont base = QApplication::font();
    base.setFamilies(FAMILIES);
    QApplication::setFont(base);
    return installed();
}

bool installed() { return registered_files == FILES.size(); }

}  // namespace game_font
