#pragma once
// The explore tab and the expedition: the region map, the party and departure checks, the
// search screen's loot and the way home.

#include "main/modules/module_methods.h"

#include "common/id_table.h"

#include <QPointF>
#include <QString>

class MainScreen;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_EXPLORATION_METHODS(X)

// The module's interface elements, held by the main screen as its `exploration_ui`.
struct ExplorationUi {};

namespace main_screen_exploration {

// The region map of the explore tab. Positions are fractions of the map area (x from the left,
// y from the top) and place the centre of a marker.
inline const QString EXPLORATION_MAP_PATH =
    QStringLiteral("assets/game/locations/wasteland_region_map_v2.png");
inline const QPointF SHELTER_MAP_POSITION = QPointF(0.18, 0.74);
const IdTable<QPointF>& LOCATION_MAP_POSITIONS();
// The names on the markers of a compact map.
const IdTable<QString>& LOCATION_MAP_SHORT_NAMES();

QV_MAIN_SCREEN_EXPLORATION_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_exploration
