#include "main/modules/main_screen_residents.h"

#include "main/main_screen.h"

#include "common/game_ids.h"

namespace main_screen_residents {

const IdTable<QString>& VITAL_ICON_PATHS() {
    static const IdTable<QString> table(
        game_ids::VITAL_IDS,
        {{QStringLiteral("hydration"), QStringLiteral("assets/game/items/item_clean_water_v1.png")},
         {QStringLiteral("satiety"), QStringLiteral("assets/game/items/item_canned_food_v1.png")},
         {QStringLiteral("energy"), QStringLiteral("assets/game/items/item_energy_bar_v1.png")},
         {QStringLiteral("health"),
          QStringLiteral("assets/game/items/item_first_aid_kit_v1.png")}});
    return table;
}

const IdTable<QString>& TASK_CARD_TEXTURES() {
    static const IdTable<QString> table(
        game_ids::TASK_IDS,
        {{QStringLiteral("idle"), QStringLiteral("assets/game/items/item_crowbar_v1.png")},
         {QStringLiteral("rest"), QStringLiteral("assets/game/items/item_energy_bar_v1.png")},
         {QStringLiteral("guard"), QStringLiteral("assets/game/items/item_pistol_v1.png")},
         {QStringLiteral("cook"), QStringLiteral("assets/game/items/item_canned_food_v1.png")},
         {QStringLiteral("repair"), QStringLiteral("assets/game/items/item_toolbox_v1.png")}});
    return table;
}

const IdTable<QString>& TASK_EFFECTS() {
    static const IdTable<QString> table(
        game_ids::TASK_IDS,
        {{QStringLiteral("idle"), QStringLiteral("大厅待命 · 不产生消耗外的额外效果，可随时转岗")},
         {QStringLiteral("rest"), QStringLiteral("卧室休息 · 每小时恢复4点精力")},
         {QStringLiteral("guard"), QStringLiteral("大厅值守 · +22防御；夜间每小时消耗3点精力")},
         {QStringLiteral("cook"), QStringLiteral("厨房做饭 · 每日食物消耗减少1份（最多1人有效）")},
         {QStringLiteral("repair"),
          QStringLiteral("工坊建设升级 · 至少1人就位后才能完成庇护所升级")},
         {QStringLiteral("organize"),
          QStringLiteral("仓库整理 · 显示在仓库，负责物资盘点与后续调度")}});
    return table;
}

}  // namespace main_screen_residents

#define QV_MODULE_NAMESPACE main_screen_residents
QV_MAIN_SCREEN_RESIDENTS_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
