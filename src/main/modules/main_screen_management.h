#pragma once
// The management tab (today's overview, the first day's decisions, the end of the day, rations,
// the night briefing and defence) and the shelter's development: workshop, research, visitors.

#include "main/modules/main_screen_management_development.h"
#include "main/modules/main_screen_management_events.h"
#include "main/modules/module_methods.h"
#include "main/modules/main_screen_management_tab.h"

#include "common/id_table.h"
#include "common/record.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <QString>

class MainScreen;
class KitButton;
class KitLabel;
class KitProgressBar;
class QScrollArea;
class QWidget;
class TintedPicture;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_MANAGEMENT_METHODS(X)                                                    \
    QV_MAIN_SCREEN_MANAGEMENT_DEVELOPMENT_METHODS(X)                                            \
    X(void, _select_management_section, (const QString& section_id), (section_id))              \
    X(void, _on_fireplace_changed, (bool requested_lit, bool visibly_lit),                      \
      (requested_lit, visibly_lit))                                                             \
    X(void, _on_night_climate_settled, (qint64 absolute_day, const Record& report),             \
      (absolute_day, report))                                                                   \
    X(void, _on_building_project_changed, (const QString& building_id, const Record& snapshot), \
      (building_id, snapshot))                                                                  \
    X(void, _on_building_completed, (const QString& building_id, const Record& snapshot),       \
      (building_id, snapshot))                                                                  \
    X(void, _on_building_production_settled, (qint64 absolute_day, const Record& report),       \
      (absolute_day, report))                                                                   \
    X(QString, _building_name, (const QString& building_id), (building_id))                     \
    X(void, _on_gate_changed, (const Record& snapshot), (snapshot))                             \
    X(void, _on_gate_upgraded, (const Record& snapshot), (snapshot))                            \
    X(void, _on_gate_repaired, (const Record& snapshot), (snapshot))                            \
    X(void, _on_threat_warning_changed, (const Record& warning), (warning))                     \
    X(void, _on_threat_resolved, (const QString& event_id, const Record& result),               \
      (event_id, result))                                                                       \
    X(void, _on_visitor_arrived, (const Record& snapshot), (snapshot))                          \
    X(void, _on_visitor_resolved, (const QString& outcome_id, const Record& snapshot),          \
      (outcome_id, snapshot))                                                                   \
    X(void, _on_recruitment_signal_found, (const Record& snapshot), (snapshot))                 \
    X(void, _on_research_completed, (const QString& path_id), (path_id))                        \
    X(void, _on_ability_equipped, (const QString& resident_id, const QString& ability_id),      \
      (resident_id, ability_id))                                                                \
    X(void, _sync_fireplace_ui, (), ())                                                         \
    X(void, _sync_gate_ui, (), ())                                                              \
    X(void, _sync_research_visual, (), ())                                                      \
    X(void, _open_advance_day, (), ())                                                          \
    X(void, _on_fireplace_toggle_requested, (bool requested_lit), (requested_lit))              \
    X(void, _on_building_track_requested, (const QString& building_id), (building_id))          \
    X(void, _on_building_build_requested, (const QString& building_id), (building_id))          \
    QV_MAIN_SCREEN_MANAGEMENT_TAB_METHODS(X)                                                    \
    QV_MAIN_SCREEN_MANAGEMENT_EVENT_METHODS(X)

// Opens the workshop on the room the upgrade in progress (or the last choice) names.
#define QV_MAIN_SCREEN_MANAGEMENT_OVERLOADS void _open_workshop();

// The module's interface elements, held by the main screen as its `management_ui`.
struct ManagementUi {
    QScrollArea* management_scroll = nullptr;
    QWidget* management_content = nullptr;
    // What the next section choice scrolls to instead of the page's top (taken by that choice).
    QPointer<QWidget> section_focus;
    QHash<QString, KitButton*> management_section_buttons;
    QHash<QString, QWidget*> management_section_views;
    // The panels of a page put away skip their redraws and are marked here; choosing their page
    // draws the tab again, which draws them.
    enum Panel : unsigned { PANEL_BRIEFING = 1, PANEL_RATIONS = 2, PANEL_DEFENSE = 4, PANEL_TODAY = 8 };
    unsigned panels_missed = 0;
    QWidget* management_overview_grid = nullptr;
    QWidget* management_goal_panel = nullptr;
    QWidget* management_duty_panel = nullptr;
    QHash<QString, KitButton*> management_resident_buttons;
    KitLabel* management_supply_summary = nullptr;
    KitLabel* management_defense_summary = nullptr;
    KitLabel* management_research_summary = nullptr;

    QWidget* day_one_decision_panel = nullptr;
    QWidget* day_one_decision_grid = nullptr;
    KitLabel* day_one_supply_summary = nullptr;
    KitLabel* day_one_defense_summary = nullptr;
    KitLabel* day_one_collector_summary = nullptr;
    QWidget* first_night_recap_panel = nullptr;
    KitLabel* first_night_recap_label = nullptr;

    QWidget* night_briefing_panel = nullptr;
    QWidget* night_briefing_grid = nullptr;
    KitLabel* action_briefing_label = nullptr;
    QHash<QString, TintedPicture*> night_briefing_icons;
    QHash<QString, KitLabel*> night_briefing_labels;
    KitProgressBar* safety_bar = nullptr;
    KitLabel* safety_label = nullptr;
    KitLabel* night_event_label = nullptr;
    KitLabel* gate_status_label = nullptr;
    KitLabel* threat_warning_label = nullptr;
    KitButton* gate_workshop_button = nullptr;
    KitButton* sleep_button = nullptr;  // "SleepEightHoursButton"
    KitProgressBar* gate_durability_bar = nullptr;

    KitLabel* daily_report_label = nullptr;
    KitLabel* daily_ration_cycle_label = nullptr;
    KitLabel* daily_ration_water_label = nullptr;
    KitLabel* daily_ration_food_label = nullptr;
    QHash<QString, KitProgressBar*> daily_ration_bars;
    QHash<QString, QWidget*> daily_ration_resident_rows;
    QHash<QString, KitLabel*> daily_ration_resident_labels;
    KitLabel* daily_consumption_advice_label = nullptr;
    KitButton* advance_day_button = nullptr;

    QWidget* advance_day_transition_overlay = nullptr;
    KitLabel* advance_day_transition_phase = nullptr;
    KitLabel* advance_day_transition_title = nullptr;
    KitLabel* advance_day_transition_status = nullptr;
    KitLabel* advance_day_transition_hint = nullptr;
    KitProgressBar* advance_day_transition_progress = nullptr;

    QScrollArea* workshop_scroll = nullptr;
    QWidget* workshop_room_cards_container = nullptr;
    KitLabel* population_capacity_label = nullptr;
    KitLabel* research_status_label = nullptr;
    KitLabel* research_stage_label = nullptr;
    KitProgressBar* research_progress_bar = nullptr;
    KitButton* research_warning_button = nullptr;
    KitButton* research_ability_button = nullptr;
    KitButton* research_equip_button = nullptr;
};

namespace main_screen_management {

// Panel art of the management and residents tabs and of the goal centre, by key.
inline const QStringList MANAGEMENT_ART_KEYS = {QStringLiteral("goal"), QStringLiteral("supply"),
                                                QStringLiteral("defense"), QStringLiteral("night")};
const IdTable<QString>& MANAGEMENT_ART_PATHS();
// Card icons of the management tab, by key; `overview` is also the icon of a goal without one.
inline const QStringList MANAGEMENT_ICON_KEYS = {
    QStringLiteral("overview"), QStringLiteral("survival"), QStringLiteral("supply"),
    QStringLiteral("defense")};
const IdTable<QString>& MANAGEMENT_ICON_PATHS();
// The room icon of each card of the workshop's upgrade list; the main screen holds the images as
// ROOM_FUNCTION_ICONS_FOR_MAIN.
const IdTable<QString>& ROOM_FUNCTION_ICON_PATHS();
// The management tab's backdrop (and a fight's outside an expedition).
inline const QString MANAGEMENT_BACKDROP_TEXTURE_PATH =
    QStringLiteral("assets/game/shelter/exterior_fog_v1.png");

QV_MAIN_SCREEN_MANAGEMENT_METHODS(QV_DECLARE_MODULE_FUNCTION)

// Called by the main screen's own code without a method of its own: each recruitment, handed
// over by MainScreen::_on_resident_recruited.
void _on_resident_recruited(MainScreen& main, const QString& resident_id, const QString& source_id);
}  // namespace main_screen_management
