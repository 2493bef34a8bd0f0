#include "main/modules/main_screen_exploration.h"

#include "main/main_screen.h"

namespace main_screen_exploration {}  // namespace main_screen_exploration

#define QV_MODULE_NAMESPACE main_screen_exploration
QV_MAIN_SCREEN_EXPLORATION_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
