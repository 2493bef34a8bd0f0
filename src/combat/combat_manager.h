#pragma once
// The fight engine: a deterministic real-time auto-battle of one to four residents against up to
// three enemies. Every combatant has an action bar from 0 to 100 that fills with combat time; a
// full bar is an automatic attack. Nothing is random: every pass runs in id order, ties go to the
// first id. The player steers only through the requests below. Nothing here is saved.

#include "combat/combat_enemy_definition.h"
#include "combat/monster_mechanic_state.h"
#include "common/record.h"
#include "residents/resident_vitals.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class InventoryManager;
class ResidentMortalityManager;
class ThreatConfig;

struct CombatWeaponRule {
    QString weapon_id;
    QString display_name;
    double damage = 0.0;
    double speed_multiplier = 1.0;
    bool uses_ammo = false;
};

// A resident in the fight. Health lives in the shared vitals record and is never copied.
struct CombatFighter {
    QString resident_id;
    QPointer<ResidentVitals> vitals;
    double action = 0.0;
    double speed = 30.0;
    QString weapon_id = QStringLiteral("unarmed");
    QString target_id;
    QString ability_id;
    bool ability_available = false;

    bool can_act() const { return vitals && vitals->can_act(); }
    double health() const { return vitals ? vitals->health : 0.0; }
};

struct CombatEnemy {
    QString enemy_id;
    CombatEnemyDefinition definition;
    double health = 0.0;
    double action = 0.0;
    MonsterMechanicState mechanic;  // mechanic_id empty: attacks plainly

    bool is_living() const { return health > 0.0; }
};

class CombatManager : public QObject {
    Q_OBJECT
public:
    inline static const QString OUTCOME_VICTORY = QStringLiteral("victory");
    inline static const QString OUTCOME_RETREAT = QStringLiteral("retreat");
    inline static const QString OUTCOME_DEFEAT = QStringLiteral("defeat");
    inline static const QString STATE_IDLE = QStringLiteral("idle");
    inline static const QString STATE_RUNNING = QStringLiteral("running");
    inline static const QString STATE_PAUSED = QStringLiteral("paused");
    inline static const QString STATE_FINISHED = QStringLiteral("finished");
    inline static const QString AMMO_ITEM_ID = QStringLiteral("pistol_ammo");
    inline static const QString DANGER_SENSE_ABILITY_ID = QStringLiteral("danger_sense");
    inline static const QString CAUSE_COMBAT = QStringLiteral("combat");
    inline static const QString CAUSE_COMBAT_RETREAT = QStringLiteral("combat_retreat");
    static constexpr double DEFAULT_RESIDENT_SPEED = 30.0;
    static constexpr int MAX_FIGHTERS = 4;
    static constexpr int MAX_ENEMIES = 3;

    // Bar points per combat second; every resident not listed charges at the default.
    inline static const QMap<QString, double> RESIDENT_SPEEDS = {{QStringLiteral("lin"), 34.0},
                                                                 {QStringLiteral("chen"), 30.0},
                                                                 {QStringLiteral("yun"), 26.0}};
    // In this order; the combat screen lists the weapons in it.
    inline static const QList<CombatWeaponRule> WEAPON_RULES = {
        {QStringLiteral("unarmed"), QStringLiteral("徒手"), 6.0, 1.0, false},
        {QStringLiteral("kitchen_knife"), QStringLiteral("厨刀"), 10.0, 1.08, false},
        {QStringLiteral("baseball_bat"), QStringLiteral("棒球棍"), 12.0, 0.85, false},
        {QStringLiteral("pistol"), QStringLiteral("手枪"), 18.0, 0.95, true}};
    inline static const QStringList MEDICAL_ITEM_IDS = {
        QStringLiteral("bandage"), QStringLiteral("first_aid_kit"), QStringLiteral("antibiotics")};

    explicit CombatManager(QObject* parent = nullptr);
    ~CombatManager() override;

    static double resident_speed(const QString& resident_id);
    static bool is_known_weapon(const QString& weapon_id);
    // The rule of a weapon; unarmed for an id outside the table.
    static const CombatWeaponRule& weapon_rule(const QString& weapon_id);

    // The parameters are the fight's setup, in its order. Only the first three enemy
    // definitions are considered; a missing or invalid one is skipped.
    bool start_combat(const QStringList& resident_ids, const ResidentVitalsMap& vitals_by_resident,
                      const QList<std::optional<CombatEnemyDefinition>>& enemy_definitions,
                      InventoryManager* inventory_manager,
                      ResidentMortalityManager* mortality_manager, qint64 absolute_day,
                      const QString& battle_context_id,
                      const QHash<QString, QString>& ability_ids_by_resident = {},
                      const ThreatConfig* threat_config_ref = nullptr);
    // Combat seconds. Ignored unless running; a dt that is not a positive finite number does
    // nothing. Any length is safe: each combatant strikes at most once per step.
    void advance(double dt);

    bool set_paused(bool paused);
    bool set_target(const QString& resident_id, const QString& enemy_id);
    bool set_defender(const QString& resident_id);
    bool set_weapon(const QString& resident_id, const QString& weapon_id);
    bool use_medical(const QString& item_id, const QString& resident_id);
    bool respond_to_mechanic(const QString& enemy_id, const QString& response_id);
    bool retreat();
    bool is_active() const;
    Record snapshot() const;

    // Read-only views of the current (or last) fight.
    const QString& state() const { return state_; }
    const QString& context_id() const { return context_id_; }
    qint64 current_absolute_day() const { return current_absolute_day_; }
    const QString& defender_id() const { return defender_id_; }
    const std::map<QString, CombatFighter>& residents() const { return residents_; }
    const std::map<QString, CombatEnemy>& enemies() const { return enemies_; }
    // The last fight's CombatResult; empty until a fight ends.
    const Record& result() const { return result_; }
    // The defender while it can act; empty otherwise.
    QString active_defender_id() const;
    bool is_targetable(const QString& enemy_id) const;

signals:
    void combat_started(const Record& snapshot);
    void combat_state_changed(const Record& snapshot);
    void combat_action(const Record& event);
    void combat_finished(const Record& result);

private:
    // Engine steps.
    void _auto_equip_available_melee_weapons();
    void _resident_attack(const QString& resident_id);
    void _advance_enemy(const QString& enemy_id, double dt);
    void _enemy_attack(const QString& enemy_id);
    QString _normal_attack_target();
    void _apply_enemy_damage(const QString& enemy_id, const QString& resident_id, double damage,
                             const QString& mechanic_id, bool countered);
    void _apply_retreat_health_cost();
    void _finish(const QString& outcome);
    void _announce_state();
    void _emit_action(const Record& event);

    // Mechanic seams: each does nothing for an enemy without a mechanic.
    bool _fighters_held_back() const;
    double _mechanic_damage(const CombatEnemy& enemy, double damage) const;
    void _handle_mechanic_hit(const QString& enemy_id, const QString& resident_id,
                              const QString& weapon_id, double health_before);
    bool _advance_mechanic_timer(const QString& enemy_id, double dt);
    bool _charge_enemy_bar(CombatEnemy& enemy, double dt);
    bool _mechanic_fires_on_full_bar(const QString& enemy_id);
    double _empowered_multiplier(const CombatEnemy& enemy) const;
    QString _empowered_mechanic_id(const CombatEnemy& enemy) const;
    void _after_enemy_attack(const QString& enemy_id);
    void _after_normal_attack(const QString& enemy_id);
    void _start_mechanic_state(const QString& enemy_id, const QString& state, double duration);
    void _start_mechanic_telegraph(const QString& enemy_id);
    void _clear_mechanic_state(CombatEnemy& enemy, bool keep_bar);
    void _resolve_mechanic(const QString& enemy_id);
    void _apply_thresholds(const QString& enemy_id, double health_before);
    void _take_pending_trigger(const QString& enemy_id);
    void _try_antibiotics_counter();
    void _apply_response(const QString& enemy_id, const QString& response_id);
    Record _mechanic_event(const QString& type, const CombatEnemy& enemy) const;
    QString _mechanic_text(const CombatEnemy& enemy) const;

    // Helpers.
    CombatFighter* _fighter(const QString& resident_id);
    CombatEnemy* _enemy(const QString& enemy_id);
    QStringList _able_fighter_ids() const;
    bool _any_fighter_able() const;
    bool _any_enemy_living() const;
    QString _first_targetable_enemy() const;
    void _change_fighter_health(const QString& resident_id, double amount, const QString& cause);
    void _shift_able_bars(double amount);
    // True while the fight that began as `serial` still runs (a listener may have ended it).
    bool _goes_on(quint64 serial) const { return serial == serial_ && is_active(); }

    QString state_ = STATE_IDLE;
    QString context_id_;
    qint64 current_absolute_day_ = 1;
    QPointer<InventoryManager> inventory_;
    QPointer<ResidentMortalityManager> mortality_;
    std::optional<double> retreat_health_damage_;  // from the threat configuration, when given
    QString defender_id_;
    // std::map: ordered by id and stable addresses while listeners run.
    std::map<QString, CombatFighter> residents_;
    std::map<QString, CombatEnemy> enemies_;
    Record result_ = Record::object();
    quint64 serial_ = 0;  // counts fights, so a step can tell its own fight from a new one
};
