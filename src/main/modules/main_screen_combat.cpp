#include "main/modules/main_screen_combat.h"

#include "main/main_screen.h"

namespace main_screen_combat {}  // namespace main_screen_combat

#define QV_MODULE_NAMESPACE main_screen_combat
QV_MAIN_SCREEN_COMBAT_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
