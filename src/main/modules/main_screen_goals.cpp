#include "main/modules/main_screen_goals.h"

#include "main/main_screen.h"

#include "common/game_ids.h"

namespace main_screen_goals {

const IdTable<QString>& GOAL_VISUAL_PATHS() {
    static const IdTable<QString> table(
        game_ids::PLAYER_GOAL_IDS,
        {{QStringLiteral("survive_first_night"),
          QStringLiteral("assets/game/state_icons/icon_time_dawn_v1.png")},
         {QStringLiteral("complete_first_exploration"),
          QStringLiteral("assets/game/items/item_crowbar_v1.png")},
         {QStringLiteral("upgrade_kitchen"),
          QStringLiteral("assets/game/items/item_clean_water_v1.png")},
         {QStringLiteral("build_workbench"),
          QStringLiteral("assets/game/items/item_toolbox_v1.png")},
         {QStringLiteral("expand_bedroom"),
          QStringLiteral("assets/game/items/item_wood_plank_v1.png")},
         {QStringLiteral("scan_signal"),
          QStringLiteral("assets/game/items/item_electronic_parts_v1.png")},
         {QStringLiteral("recruit_third_resident"),
          QStringLiteral("assets/game/residents/yun_portrait_v2.png")},
         {QStringLiteral("find_perception_core"),
          QStringLiteral("assets/game/items/item_electronic_parts_v1.png")},
         {QStringLiteral("research_perception_core"),
          QStringLiteral("assets/game/items/item_electronic_parts_v1.png")},
         {QStringLiteral("survive_day_seven"),
          QStringLiteral("assets/game/state_icons/icon_time_day_v1.png")}});
    return table;
}

void _on_player_goal_completed(MainScreen& main, const QString& goal_id, const Record& snapshot) {
    // The goal-completion notice, merged at the end of the frame, arrives with the goal screens.
    Q_UNUSED(main);
    Q_UNUSED(goal_id);
    Q_UNUSED(snapshot);
}

void _on_active_player_goal_changed(MainScreen& main, const Record& snapshot) {
    // The goal card redraws from it.
    Q_UNUSED(main);
    Q_UNUSED(snapshot);
}

}  // namespace main_screen_goals

#define QV_MODULE_NAMESPACE main_screen_goals
QV_MAIN_SCREEN_GOALS_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
