/*
 * Runs one fight at a time between residents and enemies, with action bars that fill over time and
 * trigger an attack when full. start_combat builds both sides, advance charges first the fighters
 * and then the enemies, and _finish settles the outcome and rewards. Player requests such as
 * set_target or retreat act between steps and report back through signals. Listeners may end the
 * fight or start another from inside a signal, so methods remember serial_ and stop once it or the
 * active state no longer matches. Fighter health lives in the shared vitals, while enemy health
 * lives here.
 */
#include "combat/combat_manager.h"

#include "combat/monster_mechanic_catalog.h"
#include "common/approx.h"
#include "items/inventory_manager.h"
#include "survival/resident_mortality_manager.h"
#include "threat/threat_config.h"

#include <algorithm>
#include <cmath>

namespace {

// Accumulated frame times rarely land on 100 exactly; a bar within tolerance of it is full.
bool bar_full(double action) { return action >= 100.0 || is_equal_approx(action, 100.0); }

}  // namespace

CombatManager::CombatManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("CombatManager"));
}

CombatManager::~CombatManager() = default;

double CombatManager::resident_speed(const QString& resident_id) {
    return RESIDENT_SPEEDS.value(resident_id, DEFAULT_RESIDENT_SPEED);
}

bool CombatManager::is_known_weapon(const QString& weapon_id) {
    for (const CombatWeaponRule& rule : WEAPON_RULES) {
        if (rule.weapon_id == weapon_id) return true;
    }
    return false;
}

// Returns a reference into the rule table, so the table must not be empty. An unknown id gets the
// first rule; where that is not wanted, ask is_known_weapon first, as set_weapon does.
const CombatWeaponRule& CombatManager::weapon_rule(const QString& weapon_id) {
    for (const CombatWeaponRule& rule : WEAPON_RULES) {
        if (rule.weapon_id == weapon_id) return rule;
    }
    return WEAPON_RULES.front();
}

// A paused fight still counts as active: it blocks a new start but accepts requests.
bool CombatManager::is_active() const { return state_ == STATE_RUNNING || state_ == STATE_PAUSED; }

// ---- start -------------------------------------------------------------------------------

bool CombatManager::start_combat(
    const QStringList& resident_ids, const ResidentVitalsMap& vitals_by_resident,
    const QList<std::optional<CombatEnemyDefinition>>& enemy_definitions,
    InventoryManager* inventory_manager, ResidentMortalityManager* mortality_manager,
    qint64 absolute_day, const QString& battle_context_id,
    const QHash<QString, QString>& ability_ids_by_resident, const ThreatConfig* threat_config_ref) {
    // These checks come before anything is cleared, so a call refused here leaves the last result
    // readable.
    if (is_active() || !inventory_manager || !mortality_manager) return false;
    if (resident_ids.isEmpty() || resident_ids.size() > MAX_FIGHTERS) return false;

    residents_.clear();
    enemies_.clear();
    result_ = Record::object();
    defender_id_.clear();

    for (const QString& resident_id : resident_ids) {
        ResidentVitals* vitals = vitals_by_resident.value(resident_id, nullptr);
        // Residents who are unknown, unable to act or listed twice are skipped without failing the
        // start.
        if (!vitals || !vitals->can_act() || residents_.count(resident_id)) continue;
        CombatFighter fighter;
        fighter.resident_id = resident_id;
        fighter.vitals = vitals;
        fighter.speed = resident_speed(resident_id);
        fighter.ability_id = ability_ids_by_resident.value(resident_id);
        // Only this ability id arms the dodge, which _apply_enemy_damage uses up on the first hit.
        fighter.ability_available = fighter.ability_id == DANGER_SENSE_ABILITY_ID;
        residents_.emplace(resident_id, fighter);
    }

    // The cap applies to list positions, not to accepted enemies: an invalid entry near the front
    // still takes up a place.
    const int considered = std::min<int>(enemy_definitions.size(), MAX_ENEMIES);
    for (int i = 0; i < considered; ++i) {
        const std::optional<CombatEnemyDefinition>& definition = enemy_definitions.at(i);
        if (!definition || !definition->validation_errors().isEmpty()) continue;
        // Enemies are keyed by enemy_id, so a fight holds at most one of each kind and a repeated
        // definition is dropped.
        if (enemies_.count(definition->enemy_id)) continue;
        CombatEnemy enemy;
        enemy.enemy_id = definition->enemy_id;
        enemy.definition = *definition;
        enemy.health = definition->max_health;
        enemy.mechanic = MonsterMechanicCatalog::new_state(definition->enemy_id);
        enemies_.emplace(enemy.enemy_id, enemy);
    }

    // Both sides need at least one member after the filtering. The half-filled side is cleared so
    // that no fighters or enemies linger outside a fight.
    if (residents_.empty() || enemies_.empty()) {
        residents_.clear();
        enemies_.clear();
        return false;
    }

    inventory_ = inventory_manager;
    mortality_ = mortality_manager;
    // Reset first, so a fight started without a threat config has no retreat cost instead of
    // inheriting the one from the fight before.
    retreat_health_damage_.reset();
    if (threat_config_ref) retreat_health_damage_ = threat_config_ref->retreat_health_damage;
    context_id_ = battle_context_id;
    // Day numbers below 1 are raised to 1; this day is passed on with each health change.
    current_absolute_day_ = std::max<qint64>(absolute_day, 1);

    _auto_equip_available_melee_weapons();
    const QString first_enemy = enemies_.begin()->first;
    for (auto& [id, fighter] : residents_) fighter.target_id = first_enemy;

    // A new serial marks everything still running for an earlier fight as outdated.
    ++serial_;
    state_ = STATE_RUNNING;
    const quint64 serial = serial_;
    emit combat_started(snapshot());
    // A listener of combat_started may already have ended this fight and begun another. That one
    // announces itself, so the second signal is sent only if the serial is unchanged.
    if (serial == serial_) emit combat_state_changed(snapshot());
    return true;
}

// Hands out melee weapons in the iteration order of residents_, knives before bats. With 1 knife,
// 1 bat and 3 fighters, the first gets the knife, the second the bat and the third fights unarmed.
// Only the local counts go down; the items stay in the inventory.
void CombatManager::_auto_equip_available_melee_weapons() {
    int knives = inventory_ ? inventory_->get_quantity(QStringLiteral("kitchen_knife")) : 0;
    int bats = inventory_ ? inventory_->get_quantity(QStringLiteral("baseball_bat")) : 0;
    for (auto& [id, fighter] : residents_) {
        if (knives > 0) {
            fighter.weapon_id = QStringLiteral("kitchen_knife");
            --knives;
        } else if (bats > 0) {
            fighter.weapon_id = QStringLiteral("baseball_bat");
            --bats;
        } else {
            fighter.weapon_id = QStringLiteral("unarmed");
        }
    }
}

// ---- the step ----------------------------------------------------------------------------

void CombatManager::advance(double dt) {
    // Rejects NaN, infinite, zero and negative steps, which would corrupt the bars or run them
    // backwards.
    if (state_ != STATE_RUNNING || !std::isfinite(dt) || !(dt > 0.0)) return;
    const quint64 serial = serial_;

    // While the fighters are held back or no enemy can be targeted, their bars stand still; the
    // enemy phase below runs regardless.
    if (!_fighters_held_back() && !_first_targetable_enemy().isEmpty()) {
        // The ids are copied because an attack emits signals, and a listener could rebuild
        // residents_ while it is being walked.
        QStringList ids;
        for (const auto& [id, fighter] : residents_) ids << id;
        for (const QString& id : ids) {
            CombatFighter* fighter = _fighter(id);
            if (!fighter || !fighter->can_act()) continue;
            // For example, speed 30 with a multiplier of 1.2 and a step of 0.5 adds 18 to the bar.
            const double gain =
                dt * fighter->speed * weapon_rule(fighter->weapon_id).speed_multiplier;
            // Whatever the step adds past 100 is lost: the bar starts again from 0.
            fighter->action = std::min(100.0, fighter->action + gain);
            if (!bar_full(fighter->action)) continue;
            fighter->action = 0.0;
            _resident_attack(id);
            if (!_goes_on(serial)) return;
        }
    }

    // Taken after the fighter phase, so an enemy killed earlier in this step does not act in it.
    QStringList living;
    for (const auto& [id, enemy] : enemies_) {
        if (enemy.is_living()) living << id;
    }
    for (const QString& id : living) {
        if (!_enemy(id)) continue;
        _advance_enemy(id, dt);
        if (!_goes_on(serial)) return;
    }

    // One state signal covers the whole step. The early returns above skip it because the fight it
    // would describe is over.
    _announce_state();
}

// Carries out one strike for a full bar: settle the target, pay ammunition, apply damage, let the
// enemy's mechanic react, then test for the end. Each signal in between may end the fight, hence
// the repeated checks.
void CombatManager::_resident_attack(const QString& resident_id) {
    const quint64 serial = serial_;
    CombatFighter* fighter = _fighter(resident_id);
    if (!fighter) return;

    // The chosen target is kept while it can be hit. If it died or hid, the fighter switches for
    // good to the first targetable enemy.
    QString target_id = fighter->target_id;
    if (!is_targetable(target_id)) {
        target_id = _first_targetable_enemy();
        if (target_id.isEmpty()) {
            // Enemies can be alive yet hidden, so having no target alone does not mean victory.
            if (!_any_enemy_living()) {
                _finish(OUTCOME_VICTORY);
            } else {
                // Nothing to hit right now: strike as soon as the fighter phase runs again.
                fighter->action = 100.0;
            }
            return;
        }
        fighter->target_id = target_id;
    }

    const CombatWeaponRule* rule = &weapon_rule(fighter->weapon_id);
    if (rule->uses_ammo) {
        // Each strike with an ammunition weapon costs one round, paid before the damage. Without a
        // round the fighter changes to unarmed and still strikes in the same turn.
        const bool loaded = inventory_ && inventory_->remove_item(AMMO_ITEM_ID, 1);
        if (!_goes_on(serial)) return;
        if (!loaded) {
            fighter->weapon_id = weapon_rule(QStringLiteral("unarmed")).weapon_id;
            Record event = Record::object();
            event["type"] = "empty_ammo";
            event["resident_id"] = to_std(resident_id);
            _emit_action(event);
            if (!_goes_on(serial)) return;
            rule = &weapon_rule(QStringLiteral("unarmed"));
        }
    }
    // Copied out after the ammunition step, so the event and the mechanic see the weapon that
    // really struck.
    const QString used_weapon = rule->weapon_id;

    CombatEnemy* enemy = _enemy(target_id);
    if (!enemy) return;
    const double damage = _mechanic_damage(*enemy, rule->damage);
    // Kept because the next line overwrites the health, and the mechanic handler is given the
    // value from before the hit.
    const double health_before = enemy->health;
    enemy->health = std::max(0.0, enemy->health - damage);

    Record event = Record::object();
    event["type"] = "resident_attack";
    event["resident_id"] = to_std(resident_id);
    event["target_id"] = to_std(target_id);
    event["weapon_id"] = to_std(used_weapon);
    // This is the full damage, not the health lost: a hit of 25 on an enemy with 10 health leaves
    // 0 and reports 25.
    event["damage"] = damage;
    _emit_action(event);
    if (!_goes_on(serial)) return;

    _handle_mechanic_hit(target_id, resident_id, used_weapon, health_before);
    if (!_goes_on(serial)) return;

    // Defeat is tested first, so if the mechanic's reaction downs the last fighter as the last
    // enemy dies, the fight is lost.
    if (!_any_fighter_able()) {
        _finish(OUTCOME_DEFEAT);
    } else if (!_any_enemy_living()) {
        _finish(OUTCOME_VICTORY);
    }
}

// One enemy's share of a step: its mechanic timer, then its bar, then either the mechanic or a
// normal attack.
void CombatManager::_advance_enemy(const QString& enemy_id, double dt) {
    const quint64 serial = serial_;
    CombatEnemy* enemy = _enemy(enemy_id);
    if (!enemy) return;

    if (enemy->mechanic.has_mechanic() && !enemy->mechanic.is_idle()) {
        // Read before the timer runs, because the timer may change the state. The stance the enemy
        // held at the start of the step decides whether its bar may charge.
        const bool stance = enemy->mechanic.state == MonsterMechanicCatalog::STATE_STANCE;
        _advance_mechanic_timer(enemy_id, dt);
        // A telegraph or a hide holds the bar; a stance lets it charge on.
        if (!stance || !_goes_on(serial)) return;
    }

    if (_charge_enemy_bar(*enemy, dt)) return;
    if (!bar_full(enemy->action)) return;
    // The bar is emptied before the branch below, so a mechanic that fires uses up the turn just
    // as an attack does.
    enemy->action = 0.0;

    // A mechanic that fires here replaces the normal attack.
    if (enemy->mechanic.has_mechanic() && _mechanic_fires_on_full_bar(enemy_id)) return;

    _enemy_attack(enemy_id);
    if (!_goes_on(serial)) return;
    _after_enemy_attack(enemy_id);
}

// Performs a normal attack, with its damage scaled while the enemy is empowered. Defeat is tested
// before the attack, since no target would be left, and again after it and its follow-up.
void CombatManager::_enemy_attack(const QString& enemy_id) {
    const quint64 serial = serial_;
    if (!_any_fighter_able()) {
        _finish(OUTCOME_DEFEAT);
        return;
    }
    CombatEnemy* enemy = _enemy(enemy_id);
    if (!enemy) return;
    const QString target_id = _normal_attack_target();
    const double damage = enemy->definition.attack_damage * _empowered_multiplier(*enemy);
    _apply_enemy_damage(enemy_id, target_id, damage, _empowered_mechanic_id(*enemy), false);
    if (!_goes_on(serial)) return;
    // The follow-up of an empowered attack runs also when the attack was dodged.
    _after_normal_attack(enemy_id);
    if (!_goes_on(serial)) return;
    if (!_any_fighter_able()) _finish(OUTCOME_DEFEAT);
}

// An able defender draws the attack; otherwise it goes to the able fighter with the most health.
// With health 60, 80 and 80 the first of the two 80s is hit, since a tie does not replace the
// earlier pick. The result is empty if nobody can act.
QString CombatManager::_normal_attack_target() {
    const QString defender = active_defender_id();
    if (!defender.isEmpty()) return defender;
    // Forgets a defender who can no longer act, so recovering later does not put them back in that
    // role unasked.
    defender_id_.clear();
    QString best;
    double best_health = -1.0;
    for (const auto& [id, fighter] : residents_) {
        if (!fighter.can_act()) continue;
        if (best.isEmpty() || fighter.health() > best_health) {
            best = id;
            best_health = fighter.health();
        }
    }
    return best;
}

void CombatManager::_apply_enemy_damage(const QString& enemy_id, const QString& resident_id,
                                        double damage, const QString& mechanic_id, bool countered) {
    CombatFighter* fighter = _fighter(resident_id);
    if (!fighter) return;
    // The dodge cancels one whole hit of whatever size and is then spent. It is announced in place
    // of an enemy_attack event.
    if (fighter->ability_available) {
        fighter->ability_available = false;
        Record event = Record::object();
        event["type"] = "ability_dodge";
        event["enemy_id"] = to_std(enemy_id);
        event["target_id"] = to_std(resident_id);
        _emit_action(event);
        return;
    }
    _change_fighter_health(resident_id, -damage, CAUSE_COMBAT);
    Record event = Record::object();
    event["type"] = "enemy_attack";
    event["enemy_id"] = to_std(enemy_id);
    event["target_id"] = to_std(resident_id);
    event["damage"] = damage;
    event["mechanic_id"] = to_std(mechanic_id);
    event["countered"] = countered;
    _emit_action(event);
}

// ---- the end -----------------------------------------------------------------------------

void CombatManager::_finish(const QString& outcome) {
    // Only the first outcome counts. The state changes before any signal goes out, so a nested
    // call from a listener returns here.
    if (!is_active()) return;
    state_ = STATE_FINISHED;

    Record rewards = Record::object();
    Record return_loot = Record::object();
    if (outcome == OUTCOME_VICTORY) {
        for (const auto& [id, enemy] : enemies_) {
            const CombatEnemyDefinition& d = enemy.definition;
            if (d.reward_quantity <= 0 || d.reward_item_id.isEmpty()) continue;
            // Loot marked as requiring a return is kept apart from the immediate rewards. Amounts
            // for the same item add up: enemies giving 2 and 3 of it yield 5.
            Record& target = d.reward_requires_return ? return_loot : rewards;
            const std::string item = to_std(d.reward_item_id);
            target[item] = rec::get_int(target, item, 0) + d.reward_quantity;
        }
    }
    Record enemy_ids = Record::array();
    // Lists the enemies of the fight whatever the outcome, including those still alive after a
    // retreat or defeat.
    for (const auto& [id, enemy] : enemies_) enemy_ids.push_back(to_std(id));

    result_ = Record::object();
    result_["outcome"] = to_std(outcome);
    result_["context_id"] = to_std(context_id_);
    result_["rewards"] = rewards;
    result_["return_loot"] = return_loot;
    result_["enemy_ids"] = enemy_ids;

    // If a listener starts a new fight during the state signal, result_ has been reset, so this
    // fight's finish signal is dropped.
    const quint64 serial = serial_;
    _announce_state();
    if (serial != serial_) return;
    // Sent as a copy because a listener may start a new fight, which clears result_ while later
    // listeners still have to read it.
    const Record copy = result_;
    emit combat_finished(copy);
}

// Charges each fighter who is neither dead nor dying. With a cost of 15, health 40 drops to 25,
// health 10 loses only 9 and ends at 1, and health 1 or less is left alone. No configured cost
// means a free retreat.
void CombatManager::_apply_retreat_health_cost() {
    if (!retreat_health_damage_ || !(*retreat_health_damage_ > 0.0)) return;
    const double cost = *retreat_health_damage_;
    QStringList ids;
    for (const auto& [id, fighter] : residents_) ids << id;
    for (const QString& id : ids) {
        CombatFighter* fighter = _fighter(id);
        if (!fighter || !fighter->vitals || fighter->vitals->is_dead || fighter->vitals->is_dying)
            continue;
        // Retreat never takes a fighter below 1 health.
        const double amount = std::min(cost, fighter->vitals->health - 1.0);
        if (!(amount > 0.0)) continue;
        _change_fighter_health(id, -amount, CAUSE_COMBAT_RETREAT);
    }
}

// ---- requests ----------------------------------------------------------------------------

bool CombatManager::set_paused(bool paused) {
    // Pausing only stops advance; bars and timers keep their values. The state is announced even
    // if it did not change.
    if (!is_active()) return false;
    state_ = paused ? STATE_PAUSED : STATE_RUNNING;
    _announce_state();
    return true;
}

// Refuses dead, unknown and hidden enemies. The choice does not touch the action bar.
bool CombatManager::set_target(const QString& resident_id, const QString& enemy_id) {
    if (!is_active()) return false;
    CombatFighter* fighter = _fighter(resident_id);
    if (!fighter || !is_targetable(enemy_id)) return false;
    fighter->target_id = enemy_id;
    _announce_state();
    return true;
}

// An empty id clears the defender. Otherwise the resident must be in this fight and able to act.
bool CombatManager::set_defender(const QString& resident_id) {
    if (!is_active()) return false;
    if (!resident_id.isEmpty()) {
        const CombatFighter* fighter = _fighter(resident_id);
        if (!fighter || !fighter->can_act()) return false;
    }
    defender_id_ = resident_id;
    _announce_state();
    return true;
}

bool CombatManager::set_weapon(const QString& resident_id, const QString& weapon_id) {
    if (!is_active()) return false;
    CombatFighter* fighter = _fighter(resident_id);
    if (!fighter || !is_known_weapon(weapon_id)) return false;
    const CombatWeaponRule& rule = weapon_rule(weapon_id);
    // Going unarmed needs neither stock nor ammunition, so it is possible with an empty inventory.
    if (rule.weapon_id != QStringLiteral("unarmed")) {
        if (rule.uses_ammo && (!inventory_ || inventory_->get_quantity(AMMO_ITEM_ID) <= 0))
            return false;
        // Weapons are shared stock: a copy held by another fighter is not free.
        int held_by_others = 0;
        for (const auto& [id, other] : residents_) {
            if (id != resident_id && other.weapon_id == weapon_id) ++held_by_others;
        }
        // With 2 bats in stock and 1 held by another fighter the change is allowed; with 1 in
        // stock it is refused. The fighter's own copy is not counted, so choosing the current
        // weapon again works.
        const int stock = inventory_ ? inventory_->get_quantity(weapon_id) : 0;
        if (stock <= held_by_others) return false;
    }
    const quint64 serial = serial_;
    fighter->weapon_id = weapon_id;
    Record event = Record::object();
    event["type"] = "weapon";
    event["resident_id"] = to_std(resident_id);
    event["weapon_id"] = to_std(weapon_id);
    _emit_action(event);
    // The weapon is already changed, so the call succeeds even if a listener of the event ended
    // the fight.
    if (serial == serial_ && is_active()) _announce_state();
    return true;
}

// Treats a fighter during a pause only. The return value tells whether the item was used, so it
// stays true when the fight ends as a result of the treatment.
bool CombatManager::use_medical(const QString& item_id, const QString& resident_id) {
    if (state_ != STATE_PAUSED) return false;
    if (!MEDICAL_ITEM_IDS.contains(item_id) || !_fighter(resident_id)) return false;
    if (!mortality_ || !inventory_) return false;
    const quint64 serial = serial_;
    if (!mortality_->use_item(item_id, inventory_, resident_id)) return false;
    if (!_goes_on(serial)) return true;

    Record event = Record::object();
    event["type"] = "medical";
    event["resident_id"] = to_std(resident_id);
    event["item_id"] = to_std(item_id);
    _emit_action(event);
    if (!_goes_on(serial)) return true;

    // Antibiotics can also answer an enemy mechanic. This runs after the treatment has succeeded,
    // so a refused item cannot trigger it.
    if (item_id == QStringLiteral("antibiotics")) {
        _try_antibiotics_counter();
        if (!_goes_on(serial)) return true;
    }
    _announce_state();
    return true;
}

// Accepts a player's answer to a mechanic that is under way. It must match the response defined
// for that enemy and works once, since a countered mechanic is refused.
bool CombatManager::respond_to_mechanic(const QString& enemy_id, const QString& response_id) {
    if (!is_active()) return false;
    CombatEnemy* enemy = _enemy(enemy_id);
    if (!enemy || !enemy->mechanic.has_mechanic()) return false;
    if (enemy->mechanic.is_idle() || enemy->mechanic.countered) return false;
    const MonsterMechanicDefinition* definition = MonsterMechanicCatalog::find(enemy_id);
    if (!definition || definition->response_id.isEmpty() || definition->response_id != response_id)
        return false;

    const quint64 serial = serial_;
    _apply_response(enemy_id, response_id);
    // Looked up again because applying the response may have ended the fight or replaced enemies_,
    // which would leave the old pointer dangling.
    enemy = _enemy(enemy_id);
    if (!enemy || !_goes_on(serial)) return true;
    _emit_action(_mechanic_event(QStringLiteral("mechanic_response"), *enemy));
    if (_goes_on(serial)) _announce_state();
    return true;
}

bool CombatManager::retreat() {
    if (!is_active()) return false;
    const quint64 serial = serial_;
    _apply_retreat_health_cost();
    // A health listener may already have ended the fight; the retreat still counts as accepted.
    if (_goes_on(serial)) _finish(OUTCOME_RETREAT);
    return true;
}

// ---- reading -----------------------------------------------------------------------------

QString CombatManager::active_defender_id() const {
    if (defender_id_.isEmpty()) return {};
    const auto it = residents_.find(defender_id_);
    if (it == residents_.end() || !it->second.can_act()) return {};
    return defender_id_;
}

// A hidden enemy cannot be hit, but _any_enemy_living still counts it, so hiding never hands the
// fighters a victory.
bool CombatManager::is_targetable(const QString& enemy_id) const {
    const auto it = enemies_.find(enemy_id);
    if (it == enemies_.end() || !it->second.is_living()) return false;
    return it->second.mechanic.state != MonsterMechanicCatalog::STATE_HIDDEN;
}

// Builds a self-contained picture of the fight for listeners. It reports the able defender only,
// and changes nothing.
Record CombatManager::snapshot() const {
    Record snap = Record::object();
    snap["state"] = to_std(state_);
    snap["defender_id"] = to_std(active_defender_id());

    Record residents = Record::array();
    for (const auto& [id, fighter] : residents_) {
        Record entry = Record::object();
        entry["resident_id"] = to_std(id);
        entry["health"] = fighter.health();
        entry["action"] = fighter.action;
        entry["can_act"] = fighter.can_act();
        entry["weapon_id"] = to_std(fighter.weapon_id);
        residents.push_back(entry);
    }
    snap["residents"] = residents;

    Record enemies = Record::array();
    for (const auto& [id, enemy] : enemies_) {
        const MonsterMechanicState& m = enemy.mechanic;
        const MonsterMechanicDefinition* definition = MonsterMechanicCatalog::find(id);
        // Both the enemy's state and its catalog entry are needed. Without them the mechanic
        // fields are empty, the state reads idle and the progress is 0.
        const bool has = m.has_mechanic() && definition;
        Record entry = Record::object();
        entry["enemy_id"] = to_std(id);
        entry["display_name"] = to_std(enemy.definition.display_name);
        entry["max_health"] = enemy.definition.max_health;
        entry["battle_texture"] = to_std(enemy.definition.battle_texture);
        entry["health"] = enemy.health;
        entry["action"] = enemy.action;
        entry["targetable"] = is_targetable(id);
        entry["mechanic_id"] = has ? to_std(m.mechanic_id) : std::string();
        entry["mechanic_name"] = has ? to_std(definition->name) : std::string();
        entry["mechanic_state"] =
            has ? to_std(m.state) : to_std(MonsterMechanicCatalog::STATE_IDLE);
        entry["mechanic_text"] = has ? to_std(_mechanic_text(enemy)) : std::string();
        double progress = 0.0;
        // The duration check avoids a division by zero. An elapsed time of 1.5 out of 6 gives 25
        // percent.
        if (has && !m.is_idle() && m.telegraph_duration > 0.0)
            progress = std::clamp(m.telegraph_elapsed / m.telegraph_duration * 100.0, 0.0, 100.0);
        entry["mechanic_progress"] = progress;
        const bool answerable = has && !definition->response_id.isEmpty();
        entry["response_id"] = answerable ? to_std(definition->response_id) : std::string();
        entry["response_label"] = answerable ? to_std(definition->response_label) : std::string();
        // Matches the conditions in respond_to_mechanic, so the offer disappears once the mechanic
        // is countered or idle.
        entry["response_available"] = answerable && !m.is_idle() && !m.countered;
        enemies.push_back(entry);
    }
    snap["enemies"] = enemies;
    return snap;
}

// ---- helpers -----------------------------------------------------------------------------

void CombatManager::_announce_state() { emit combat_state_changed(snapshot()); }

void CombatManager::_emit_action(const Record& event) { emit combat_action(event); }

// The pointer refers into residents_ and is valid only until start_combat clears it. Look it up
// again after anything that can start another fight.
CombatFighter* CombatManager::_fighter(const QString& resident_id) {
    const auto it = residents_.find(resident_id);
    return it == residents_.end() ? nullptr : &it->second;
}

CombatEnemy* CombatManager::_enemy(const QString& enemy_id) {
    const auto it = enemies_.find(enemy_id);
    return it == enemies_.end() ? nullptr : &it->second;
}

QStringList CombatManager::_able_fighter_ids() const {
    QStringList ids;
    for (const auto& [id, fighter] : residents_) {
        if (fighter.can_act()) ids << id;
    }
    return ids;
}

bool CombatManager::_any_fighter_able() const {
    for (const auto& [id, fighter] : residents_) {
        if (fighter.can_act()) return true;
    }
    return false;
}

bool CombatManager::_any_enemy_living() const {
    for (const auto& [id, enemy] : enemies_) {
        if (enemy.is_living()) return true;
    }
    return false;
}

QString CombatManager::_first_targetable_enemy() const {
    for (const auto& [id, enemy] : enemies_) {
        if (is_targetable(id)) return id;
    }
    return {};
}

// Health changes go through the vitals with a cause and the day of the fight, and may run
// listeners that affect the fight, so callers must check that it goes on.
void CombatManager::_change_fighter_health(const QString& resident_id, double amount,
                                           const QString& cause) {
    CombatFighter* fighter = _fighter(resident_id);
    if (!fighter || !fighter->vitals) return;
    fighter->vitals->change_health(amount, cause, current_absolute_day_);
}

// Moves the bars of able fighters together, kept within 0 to 100: adding 25 turns 90 into 100, and
// taking 25 turns 10 into 0. A bar filled here does not strike at once; advance picks it up.
void CombatManager::_shift_able_bars(double amount) {
    for (auto& [id, fighter] : residents_) {
        if (!fighter.can_act()) continue;
        fighter.action = std::clamp(fighter.action + amount, 0.0, 100.0);
    }
}
