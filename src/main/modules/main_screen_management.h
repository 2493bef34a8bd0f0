#pragma once
// The management tab (today's overview, the first day's decisions, the end of the day, rations,
// the night briefing and defence) and the shelter's development: workshop, research, visitors.

#include "main/modules/module_methods.h"

#include <QString>

class MainScreen;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_MANAGEMENT_METHODS(X)                                       \
    X(void, _select_management_section, (const QString& section_id), (section_id)) \
    X(void, _open_workshop, (const QString& room_id), (room_id))

// Opens the workshop on the room the upgrade in progress (or the last choice) names.
#define QV_MAIN_SCREEN_MANAGEMENT_OVERLOADS void _open_workshop();

// The module's interface elements, held by the main screen as its `management_ui`.
struct ManagementUi {};

namespace main_screen_management {
QV_MAIN_SCREEN_MANAGEMENT_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_management
