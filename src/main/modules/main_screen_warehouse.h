#pragma once
// The warehouse tab: the filtered item grid, the item detail and using an item on a resident.

#include "main/modules/module_methods.h"

#include "common/id_table.h"

#include <QString>
#include <QStringList>

class MainScreen;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_WAREHOUSE_METHODS(X)

// The module's interface elements, held by the main screen as its `warehouse_ui`.
struct WarehouseUi {};

namespace main_screen_warehouse {

// The warehouse filters, in button order, and the item categories each shows (an empty list
// shows every item).
inline const QStringList WAREHOUSE_FILTER_IDS = {
    QStringLiteral("all"), QStringLiteral("food_water"), QStringLiteral("medical"),
    QStringLiteral("materials"), QStringLiteral("equipment")};
const IdTable<QStringList>& FILTER_CATEGORIES();
// The name of each item category on the warehouse cards and in the item detail.
const IdTable<QString>& CATEGORY_LABELS();
// The warehouse tab's background, held by the main screen as WAREHOUSE_ROOM_TEXTURE.
inline const QString WAREHOUSE_ROOM_TEXTURE_PATH =
    QStringLiteral("assets/game/shelter/warehouse_room_v2.png");

QV_MAIN_SCREEN_WAREHOUSE_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_warehouse
