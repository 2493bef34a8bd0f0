#include "main/modules/main_screen_combat.h"

#include "main/main_screen.h"

namespace main_screen_combat {

void _on_combat_finished(MainScreen& main, const Record& result) {
    // The expedition's or the gate's settlement of the fight arrives with the combat screen.
    Q_UNUSED(main);
    Q_UNUSED(result);
}

}  // namespace main_screen_combat

#define QV_MODULE_NAMESPACE main_screen_combat
QV_MAIN_SCREEN_COMBAT_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
