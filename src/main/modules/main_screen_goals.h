#pragma once
// The goal tracker, the goal log and the goal centre, and the next-step advisor.

#include "main/modules/module_methods.h"

#include "common/id_table.h"

#include <QString>

class MainScreen;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_GOALS_METHODS(X)

// The module's interface elements, held by the main screen as its `goals_ui`.
struct GoalsUi {};

namespace main_screen_goals {

// The icon of each goal of the first chain; any other goal shows the management `overview` icon.
const IdTable<QString>& GOAL_VISUAL_PATHS();

QV_MAIN_SCREEN_GOALS_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_goals
