#pragma once
// The residents tab: the roster, the role overview, each resident's detail page with its
// posts and supplies, and the handlers of the residents' vitals and deaths.

#include "main/modules/module_methods.h"

#include "common/id_table.h"

#include <QString>

class MainScreen;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_RESIDENTS_METHODS(X)

// The module's interface elements, held by the main screen as its `residents_ui`.
struct ResidentsUi {};

namespace main_screen_residents {

// The icon of each vital on a resident's page, and of water and food in the ration panel.
const IdTable<QString>& VITAL_ICON_PATHS();
// The icons of the quick post buttons on a resident's page (the warehouse post has none).
const IdTable<QString>& TASK_CARD_TEXTURES();
// The effect line of each post (`away` is no post and has none).
const IdTable<QString>& TASK_EFFECTS();
// The residents tab's backdrop, held by the main screen as STATUS_BACKDROP_TEXTURE.
inline const QString STATUS_BACKDROP_TEXTURE_PATH =
    QStringLiteral("assets/game/shelter/communal_hall_clear_v8.png");

QV_MAIN_SCREEN_RESIDENTS_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_residents
