#pragma once
// The warehouse tab: the filtered item grid, the item detail and using an item on a resident.

#include "main/modules/module_methods.h"

class MainScreen;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_WAREHOUSE_METHODS(X)

// The module's interface elements, held by the main screen as its `warehouse_ui`.
struct WarehouseUi {};

namespace main_screen_warehouse {
QV_MAIN_SCREEN_WAREHOUSE_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_warehouse
