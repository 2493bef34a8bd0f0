#pragma once
// Fights on screen: starting an expedition or gate fight, its settlement and the result panel.

#include "main/modules/module_methods.h"

#include "combat/combat_enemy_definition.h"
#include "combat/monster_catalog.h"
#include "common/record.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class MainScreen;
class KitButton;
class KitLabel;
class QWidget;

using OptionalCombatEnemyDefinition = std::optional<CombatEnemyDefinition>;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_COMBAT_METHODS(X)                                                  \
    X(void, _begin_exploration_combat, (), ())                                            \
    X(void, _begin_gate_combat, (), ())                                                   \
    X(bool, _start_combat,                                                                \
      (const QStringList& resident_ids, const QString& context_id, const QString& title), \
      (resident_ids, context_id, title))                                                  \
    X(void, _on_combat_finished, (const Record& result), (result))                        \
    X(void, _show_post_combat_result, (const Record& result), (result))                   \
    X(void, _open_post_combat_treatment, (), ())                                          \
    X(void, _build_post_combat_result_panel, (), ())                                      \
    X(OptionalCombatEnemyDefinition, _combat_enemy_definition, (const QString& enemy_id), \
      (enemy_id))                                                                         \
    X(QString, _combat_result_enemy_name, (const Record& result), (result))               \
    X(QString, _threat_result_text, (const Record& result), (result))

// The module's interface elements, held by the main screen as its `combat_ui`.
struct CombatUi {
    QWidget* post_combat_result_panel = nullptr;
    KitLabel* post_combat_result_title = nullptr;
    KitLabel* post_combat_result_summary = nullptr;
    KitButton* post_combat_treatment_button = nullptr;
    // The fighters in the order the fight was started with (the starting-health map sorts).
    QStringList post_combat_start_order;
    // Breaches reported while a fight ran (ThreatResult copies), fought in order once it ends.
    QList<Record> pending_gate_breaches;
};

namespace main_screen_combat {

inline constexpr int POST_COMBAT_PANEL_MAX_WIDTH = 900;
inline constexpr int POST_COMBAT_PANEL_SIDE_MARGIN = 40;

// The enemy roster's own table: enemy id -> the path of its definition; an id it lacks falls
// back to the wasteland dog.
inline const QMap<QString, QString>& COMBAT_ENEMY_PATHS = MonsterCatalog::ENEMY_PATHS;
inline const QString& WASTELAND_DOG_PATH = MonsterCatalog::WASTELAND_DOG_PATH;

inline const QString CONTEXT_EXPLORATION = QStringLiteral("exploration");
inline const QString CONTEXT_GATE_BREACH = QStringLiteral("gate_breach");

QV_MAIN_SCREEN_COMBAT_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_combat
