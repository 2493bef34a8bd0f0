#include "main/modules/main_screen_warehouse.h"

#include "main/main_screen.h"

#include "common/game_ids.h"
#include "goals/player_goal_manager.h"
#include "survival/shelter_climate_manager.h"

namespace main_screen_warehouse {

const IdTable<QStringList>& FILTER_CATEGORIES() {
    static const IdTable<QStringList> table(
        WAREHOUSE_FILTER_IDS, {{QStringLiteral("all"), QStringList()},
                               {QStringLiteral("food_water"),
                                QStringList{QStringLiteral("food"), QStringLiteral("water")}},
                               {QStringLiteral("medical"), QStringList{QStringLiteral("medical")}},
                               {QStringLiteral("materials"),
                                QStringList{QStringLiteral("building"), QStringLiteral("parts"),
                                            QStringLiteral("fuel"), QStringLiteral("core")}},
                               {QStringLiteral("equipment"),
                                QStringList{QStringLiteral("tool"), QStringLiteral("weapon")}}});
    return table;
}

const IdTable<QString>& CATEGORY_LABELS() {
    static const IdTable<QString> table(game_ids::ITEM_CATEGORY_IDS,
                                        {{QStringLiteral("water"), QStringLiteral("饮水")},
                                         {QStringLiteral("food"), QStringLiteral("食物")},
                                         {QStringLiteral("medical"), QStringLiteral("医疗")},
                                         {QStringLiteral("building"), QStringLiteral("建材")},
                                         {QStringLiteral("parts"), QStringLiteral("零件")},
                                         {QStringLiteral("fuel"), QStringLiteral("燃料")},
                                         {QStringLiteral("tool"), QStringLiteral("工具")},
                                         {QStringLiteral("weapon"), QStringLiteral("装备")},
                                         {QStringLiteral("core"), QStringLiteral("核心")}});
    return table;
}

// Every addition and removal anywhere in the game. (The building cards, the open tab, the strip
// and the advisor follow with their screens.)
void _on_inventory_changed(MainScreen& main, const QString& item_id, int old_quantity,
                           int new_quantity) {
    Q_UNUSED(old_quantity);
    if (item_id == QStringLiteral("perception_core") && new_quantity > 0 && main.goal_manager)
        main.goal_manager->set_progress(QStringLiteral("owned_perception_core"), new_quantity);
    ShelterClimateManager* climate = main.shelter_climate_manager;
    if (climate && climate->config() && item_id == climate->config()->firewood_item_id) {
        climate->refresh_fireplace(main.inventory);
        main._sync_fireplace_ui();
    }
    main._refresh_shelter_survival_strip();
    main._sync_shelter_room_functions();
    main._queue_auto_save(QStringLiteral("inventory"));
}

}  // namespace main_screen_warehouse

#define QV_MODULE_NAMESPACE main_screen_warehouse
QV_MAIN_SCREEN_WAREHOUSE_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
