#pragma once
// Fights on screen: starting an expedition or gate fight, its settlement and the result panel.

#include "main/modules/module_methods.h"

class MainScreen;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_COMBAT_METHODS(X)

// The module's interface elements, held by the main screen as its `combat_ui`.
struct CombatUi {};

namespace main_screen_combat {
QV_MAIN_SCREEN_COMBAT_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_combat
