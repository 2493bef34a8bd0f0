#include "main/modules/main_screen_ui_factory.h"

#include "main/main_screen.h"

namespace main_screen_ui_factory {}  // namespace main_screen_ui_factory

#define QV_MODULE_NAMESPACE main_screen_ui_factory
QV_MAIN_SCREEN_UI_FACTORY_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
