#pragma once
// Fights on screen: starting an expedition or gate fight, its settlement and the result panel.

#include "main/modules/module_methods.h"

#include "combat/monster_catalog.h"

#include <QMap>
#include <QString>

class MainScreen;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_COMBAT_METHODS(X)

// The module's interface elements, held by the main screen as its `combat_ui`.
struct CombatUi {};

namespace main_screen_combat {

// The enemy roster's own table: enemy id -> the path of its definition; an id it lacks falls
// back to the wasteland dog.
inline const QMap<QString, QString>& COMBAT_ENEMY_PATHS = MonsterCatalog::ENEMY_PATHS;
inline const QString& WASTELAND_DOG_PATH = MonsterCatalog::WASTELAND_DOG_PATH;

QV_MAIN_SCREEN_COMBAT_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_combat
