#pragma once
// The goal tracker, the goal log and the goal centre, and the next-step advisor.

#include "main/modules/module_methods.h"

#include "common/id_table.h"
#include "common/record.h"

#include <QHash>
#include <QString>

class MainScreen;
class KitButton;
class KitLabel;
class KitProgressBar;
class QScrollArea;
class QWidget;
class TintedPicture;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_GOALS_METHODS(X)                                                  \
    X(void, _on_player_goal_completed, (const QString& goal_id, const Record& snapshot), \
      (goal_id, snapshot))                                                               \
    X(void, _on_active_player_goal_changed, (const Record& snapshot), (snapshot))

// The module's interface elements, held by the main screen as its `goals_ui`.
struct GoalsUi {
    KitButton* goal_tracker_action_button = nullptr;
    KitLabel* goal_log_title = nullptr;
    KitLabel* goal_log_description = nullptr;
    KitLabel* goal_log_progress = nullptr;
    KitProgressBar* goal_log_progress_bar = nullptr;
    KitLabel* goal_chapters_label = nullptr;
    KitButton* goal_log_action_button = nullptr;
    KitButton* goal_route_button = nullptr;
    TintedPicture* goal_log_icon = nullptr;

    QWidget* goal_center_view = nullptr;
    TintedPicture* goal_center_icon = nullptr;
    KitLabel* goal_center_meta = nullptr;
    KitLabel* goal_center_title = nullptr;
    KitLabel* goal_center_description = nullptr;
    KitProgressBar* goal_center_progress_bar = nullptr;
    KitLabel* goal_center_progress = nullptr;
    KitButton* goal_center_action_button = nullptr;
    KitLabel* goal_center_chapters = nullptr;
    KitLabel* goal_center_route = nullptr;
    KitLabel* goal_center_route_heading = nullptr;
    QScrollArea* goal_center_scroll = nullptr;
    QHash<QString, QWidget*> goal_center_section_views;
};

namespace main_screen_goals {

// The icon of each goal of the first chain; any other goal shows the management `overview` icon.
const IdTable<QString>& GOAL_VISUAL_PATHS();

QV_MAIN_SCREEN_GOALS_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_goals
