#include "main/modules/main_screen_residents.h"

#include "main/main_screen.h"

namespace main_screen_residents {}  // namespace main_screen_residents

#define QV_MODULE_NAMESPACE main_screen_residents
QV_MAIN_SCREEN_RESIDENTS_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
