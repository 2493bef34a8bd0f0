#include "main/modules/main_screen_warehouse.h"

#include "main/main_screen.h"

namespace main_screen_warehouse {}  // namespace main_screen_warehouse

#define QV_MODULE_NAMESPACE main_screen_warehouse
QV_MAIN_SCREEN_WAREHOUSE_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
