#pragma once
// The residents tab: the roster, the role overview, each resident's detail page with its
// posts and supplies, and the handlers of the residents' vitals and deaths.

#include "main/modules/module_methods.h"

class MainScreen;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_RESIDENTS_METHODS(X)

// The module's interface elements, held by the main screen as its `residents_ui`.
struct ResidentsUi {};

namespace main_screen_residents {
QV_MAIN_SCREEN_RESIDENTS_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_residents
