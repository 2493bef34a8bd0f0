#pragma once
// Fights on screen: starting an expedition or gate fight, its settlement and the result panel.

#include "main/modules/module_methods.h"

#include "combat/monster_catalog.h"
#include "common/record.h"

#include <QMap>
#include <QString>

class MainScreen;
class KitButton;
class KitLabel;
class QWidget;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_COMBAT_METHODS(X) \
    X(void, _on_combat_finished, (const Record& result), (result))

// The module's interface elements, held by the main screen as its `combat_ui`.
struct CombatUi {
    QWidget* post_combat_result_panel = nullptr;
    KitLabel* post_combat_result_title = nullptr;
    KitLabel* post_combat_result_summary = nullptr;
    KitButton* post_combat_treatment_button = nullptr;
};

namespace main_screen_combat {

// The enemy roster's own table: enemy id -> the path of its definition; an id it lacks falls
// back to the wasteland dog.
inline const QMap<QString, QString>& COMBAT_ENEMY_PATHS = MonsterCatalog::ENEMY_PATHS;
inline const QString& WASTELAND_DOG_PATH = MonsterCatalog::WASTELAND_DOG_PATH;

QV_MAIN_SCREEN_COMBAT_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_combat
