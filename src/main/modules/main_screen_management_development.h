#pragma once
// The shelter's development, part of the management module: the workshop overlay (room upgrades
// with a chosen builder, the gate repair, the core research), and the requests of the liaison
// card and the research panel.

#include "main/modules/module_methods.h"

#include <QString>

class MainScreen;
class QWidget;

// X(return type, name, (parameters), (arguments)); expanded within the management list.
#define QV_MAIN_SCREEN_MANAGEMENT_DEVELOPMENT_METHODS(X)                                     \
    X(QWidget*, _build_workshop_view, (), ())                                                \
    X(void, _open_workshop, (const QString& room_id), (room_id))                             \
    X(void, _close_workshop, (), ())                                                         \
    X(void, _select_workshop_room, (const QString& room_id), (room_id))                      \
    X(void, _refresh_workshop_upgrade_panel, (), ())                                         \
    X(void, _defer_workshop_refresh, (), ())                                                 \
    X(void, _assign_builder_to_upgrade, (const QString& room_id, const QString& builder_id), \
      (room_id, builder_id))                                                                 \
    X(void, _start_room_upgrade, (const QString& room_id), (room_id))                        \
    X(void, _refresh_research_panel, (), ())                                                 \
    X(void, _accept_visitor, (), ())                                                         \
    X(void, _help_visitor, (), ())                                                           \
    X(void, _refuse_visitor, (), ())                                                         \
    X(void, _scan_recruitment_signal, (), ())                                                \
    X(void, _rescue_recruitment_signal_with, (const QString& preferred_resident_id),         \
      (preferred_resident_id))                                                               \
    X(void, _rescue_recruitment_signal, (), ())                                              \
    X(void, _choose_research_path, (const QString& path_id), (path_id))                      \
    X(void, _equip_danger_sense, (), ())                                                     \
    X(void, _open_building_project, (const QString& building_id), (building_id))

namespace main_screen_management {

// Who may be picked as a builder now, in the main screen's resident order.
QStringList _get_available_builders(MainScreen& main);

}  // namespace main_screen_management
