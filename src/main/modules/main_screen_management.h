#pragma once
// The management tab (today's overview, the first day's decisions, the end of the day, rations,
// the night briefing and defence) and the shelter's development: workshop, research, visitors.

#include "main/modules/module_methods.h"

#include "common/id_table.h"

#include <QStringList>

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
// The management tab's and the workshop's backdrop (and a fight's outside an expedition), held
// by the main screen as MANAGEMENT_BACKDROP_TEXTURE.
inline const QString MANAGEMENT_BACKDROP_TEXTURE_PATH =
    QStringLiteral("assets/game/shelter/exterior_fog_v1.png");

QV_MAIN_SCREEN_MANAGEMENT_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_management
