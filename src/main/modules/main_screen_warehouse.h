#pragma once
// The warehouse tab: the filtered item grid, the item detail and using an item on a resident.

#include "main/modules/module_methods.h"

#include "common/id_table.h"

#include <QHash>
#include <QString>
#include <QStringList>

class MainScreen;
class KitButton;
class KitLabel;
class QWidget;
class QGridLayout;
class TintedPicture;
struct ItemUseEffects;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_WAREHOUSE_METHODS(X)                                                      \
    X(QWidget*, _build_warehouse_view, (), ())                                                   \
    X(void, _refresh_warehouse_view, (), ())                                                     \
    X(void, _refresh_item_detail, (), ())                                                        \
    X(void, _set_warehouse_filter, (const QString& filter_id), (filter_id))                      \
    X(void, _select_warehouse_item, (const QString& item_id), (item_id))                         \
    X(void, _refresh_warehouse_item_selection, (), ())                                           \
    X(void, _refresh_warehouse_layout, (), ())                                                   \
    X(void, _select_warehouse_resident_card, (const QString& resident_id), (resident_id))        \
    X(void, _use_selected_item, (), ())                                                          \
    X(QString, _effect_description, (const ItemUseEffects& effects), (effects))                  \
    X(QString, _non_consumable_use, (const QString& category), (category))                       \
    X(void, _refresh_warehouse_vitals_text, (), ())                                              \
    X(void, _on_inventory_changed, (const QString& item_id, int old_quantity, int new_quantity), \
      (item_id, old_quantity, new_quantity))

// The module's interface elements, held by the main screen as its `warehouse_ui`.
struct WarehouseUi {
    QWidget* warehouse_view = nullptr;
    QWidget* warehouse_items = nullptr;
    QGridLayout* warehouse_item_grid = nullptr;
    int warehouse_grid_columns = 1;
    KitLabel* warehouse_summary = nullptr;
    QHash<QString, KitButton*> warehouse_item_buttons;
    QWidget* warehouse_shelf_panel = nullptr;
    QWidget* warehouse_detail_panel = nullptr;
    KitLabel* warehouse_target_title = nullptr;
    QWidget* warehouse_target_row = nullptr;

    TintedPicture* detail_icon = nullptr;
    KitLabel* detail_title = nullptr;
    KitLabel* detail_description = nullptr;
    KitLabel* detail_meta = nullptr;
    KitLabel* detail_use_note = nullptr;
    QWidget* detail_resident_selector = nullptr;
    KitLabel* vitals_label = nullptr;
    KitButton* use_item_button = nullptr;

    QHash<QString, KitButton*> filter_buttons;
    QHash<QString, KitButton*> warehouse_resident_buttons;
};

namespace main_screen_warehouse {

// The warehouse filters, in button order, and the item categories each shows (an empty list
// shows every item).
inline const QStringList WAREHOUSE_FILTER_IDS = {
    QStringLiteral("all"), QStringLiteral("food_water"), QStringLiteral("medical"),
    QStringLiteral("materials"), QStringLiteral("equipment")};
const IdTable<QStringList>& FILTER_CATEGORIES();
// The name of each item category on the warehouse cards and in the item detail.
const IdTable<QString>& CATEGORY_LABELS();
// The grid has three columns from this width of the warehouse screen on, one below it.
inline constexpr int WIDE_GRID_MIN_WIDTH = 900;
inline constexpr int WIDE_GRID_COLUMNS = 3;

// The warehouse tab's background.
inline const QString WAREHOUSE_ROOM_TEXTURE_PATH =
    QStringLiteral("assets/game/shelter/warehouse_room_v2.png");

QV_MAIN_SCREEN_WAREHOUSE_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_warehouse
