#include "main/modules/main_screen_save.h"

#include "main/main_screen.h"

namespace main_screen_save {

bool save_game_now(MainScreen& main, const QString& reason) {
    Q_UNUSED(reason);
    if (!main.save_system_ready || main.restoring_snapshot) return false;
    if (main.save_manager == nullptr || main.save_coordinator == nullptr) return false;
    // Writing the snapshot arrives with the rest of the save module; until then nothing is saved.
    return false;
}

}  // namespace main_screen_save

bool MainScreen::save_game_now() { return save_game_now(QStringLiteral("manual")); }

#define QV_MODULE_NAMESPACE main_screen_save
QV_MAIN_SCREEN_SAVE_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
