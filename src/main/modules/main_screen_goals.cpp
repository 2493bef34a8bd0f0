#include "main/modules/main_screen_goals.h"

#include "main/main_screen.h"

namespace main_screen_goals {}  // namespace main_screen_goals

#define QV_MODULE_NAMESPACE main_screen_goals
QV_MAIN_SCREEN_GOALS_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
