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

// What the goal centre is built with: its backdrop, its fixed texts and its one section. The
// goal, chapter and route figures are the goal manager's snapshots, written on every refresh.
struct GoalCenterFrameFigures {
    QString art_path;
    QString title;
    QString note;
    QString close_text;
    QString action_text;
    QString chapters_heading;
    QString route_heading;
    QString section_id;
};

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_GOALS_METHODS(X)                                                  \
    X(void, _build_goal_tracker, (), ())                                                 \
    X(GoalCenterFrameFigures, _goal_center_frame_figures, (), ())                        \
    X(void, _build_goal_center, (), ())                                                  \
    X(void, _refresh_goal_ui, (), ())                                                    \
    X(void, _refresh_goal_center, (), ())                                                \
    X(void, _add_goal_route_row, (const Record& snapshot), (snapshot))                   \
    X(QString, _goal_status_marker, (const QString& status), (status))                   \
    X(void, _select_goal_center_section, (const QString& section_id), (section_id))      \
    X(void, _toggle_goal_center, (), ())                                                 \
    X(void, _close_goal_center, (), ())                                                  \
    X(Record, _primary_action_snapshot, (), ())                                          \
    X(void, _refresh_primary_action, (), ())                                             \
    X(void, _go_to_primary_action, (), ())                                               \
    X(void, _go_to_current_goal, (), ())                                                 \
    X(void, _focus_management_goal, (const QString& focus_id), (focus_id))               \
    X(void, _synchronize_goal_facts, (), ())                                             \
    X(void, _on_player_goal_completed, (const QString& goal_id, const Record& snapshot), \
      (goal_id, snapshot))                                                               \
    X(void, _show_goal_completion_feedback, (), ())                                      \
    X(void, _on_active_player_goal_changed, (const Record& snapshot), (snapshot))

// The module's interface elements, held by the main screen as its `goals_ui`. The goal log
// card's widgets are built with the management overview and only written here.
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
    QWidget* goal_center_chapters = nullptr;  // the sideways strip of chapter cards
    QWidget* goal_center_route = nullptr;     // the expanded chapter's goal rows
    KitLabel* goal_center_route_heading = nullptr;
    QScrollArea* goal_center_scroll = nullptr;
    QHash<QString, QWidget*> goal_center_section_views;
};

namespace main_screen_goals {

// The icon of each goal of the first chain; any other goal shows the management `overview` icon.
const IdTable<QString>& GOAL_VISUAL_PATHS();
// The icon path of a goal (the `overview` icon for one without an entry, free survival too).
QString goal_icon_path(const QString& goal_id);

// The advisor's kinds, in the order its rules are tried.
inline const QString ACTION_RESIDENT_HEALTH = QStringLiteral("resident_health");
inline const QString ACTION_DAY_ONE_DECISION = QStringLiteral("day_one_decision");
inline const QString ACTION_SUPPLY = QStringLiteral("supply");
inline const QString ACTION_GUARD = QStringLiteral("guard");
inline const QString ACTION_DEFENSE = QStringLiteral("defense");
inline const QString ACTION_CONSTRUCTION = QStringLiteral("construction");
inline const QString ACTION_GOAL = QStringLiteral("goal");

QV_MAIN_SCREEN_GOALS_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_goals
