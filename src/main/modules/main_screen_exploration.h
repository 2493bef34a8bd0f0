#pragma once
// The explore tab and the expedition: the region map, the party and departure checks, the
// search screen's loot and the way home.

#include "main/modules/module_methods.h"

class MainScreen;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_EXPLORATION_METHODS(X)

// The module's interface elements, held by the main screen as its `exploration_ui`.
struct ExplorationUi {};

namespace main_screen_exploration {
QV_MAIN_SCREEN_EXPLORATION_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_exploration
