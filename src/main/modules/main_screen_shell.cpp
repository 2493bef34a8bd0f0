#include "main/modules/main_screen_shell.h"

#include "main/main_screen.h"

namespace main_screen_shell {}  // namespace main_screen_shell

#define QV_MODULE_NAMESPACE main_screen_shell
QV_MAIN_SCREEN_SHELL_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
