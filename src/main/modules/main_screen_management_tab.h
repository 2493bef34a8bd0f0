#pragma once
// The management tab's own functions: the frame with its dock and section switch, today's page,
// the end of the day with its transition, the room upgrade's day step, the ration panel and the
// night defence, and today's task cards. The main list in main_screen_management.h expands this one.

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_MANAGEMENT_TAB_METHODS(X)                                 \
    X(QWidget*, _build_management_view, (), ())                                  \
    X(void, _refresh_management_layout, (), ())                                  \
    X(void, _refresh_management_overview, (), ())                                \
    X(void, _request_advance_to_morning, (), ())                                 \
    X(void, _advance_to_morning, (), ())                                         \
    X(QWidget*, _build_advance_day_transition, (qint64 from_day), (from_day))    \
    X(void, _advance_room_upgrade_to_day, (qint64 absolute_day), (absolute_day)) \
    X(void, _refresh_daily_ration_panel, (), ())                                 \
    X(void, _refresh_night_defense_panel, (), ())                                \
    X(void, _refresh_action_briefing, (), ())                                    \
    X(Record, _day_one_decision_snapshot, (), ())                                \
    X(bool, _day_one_active, (), ())                                             \
    X(void, _refresh_day_one_decision, (), ())                                   \
    X(QString, _first_night_recap_text, (), ())                                  \
    X(void, _open_day_one_supply_route, (), ())                                  \
    X(void, _open_day_one_defense_route, (), ())                                 \
    X(void, _open_day_one_collector_route, (), ())                               \
    X(void, _build_task_overview_panel, (QWidget * overview_section), (overview_section)) \
    X(QWidget*, _build_task_overview_card, (const Record& def), (def))           \
    X(void, _refresh_task_overview_panel, (), ())                                \
    X(void, _set_task_card, (const QString& task_id, const QString& text), (task_id, text)) \
    X(QString, _res_name, (const QString& resident_id), (resident_id))           \
    X(int, _count_actionable, (const Record& assignments), (assignments))
