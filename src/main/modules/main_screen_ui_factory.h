#pragma once
// The widget kit: the builders of the controls every code-built screen shares, and the two
// readability passes of the portrait layout.

#include "main/modules/module_methods.h"

class MainScreen;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_UI_FACTORY_METHODS(X)

#define QV_MAIN_SCREEN_UI_FACTORY_OVERLOADS

namespace main_screen_ui_factory {
QV_MAIN_SCREEN_UI_FACTORY_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_ui_factory
