#pragma once
// The frame every tab shares: the header with its status line and weather icon, the survival
// strip, the bottom navigation, the toast, the comm tab and the ration shortage dialog.

#include "main/modules/module_methods.h"

#include "common/id_table.h"

#include <QString>

class MainScreen;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_SHELL_METHODS(X)

// The module's interface elements, held by the main screen as its `shell_ui`.
struct ShellUi {};

namespace main_screen_shell {

// Weather texts by weather id: the short name, its effect on the shelter and on expeditions, and
// the advised response.
const IdTable<QString>& WEATHER_LABELS();
const IdTable<QString>& WEATHER_RISK_LABELS();
const IdTable<QString>& WEATHER_RESPONSE_HINTS();

QV_MAIN_SCREEN_SHELL_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_shell
