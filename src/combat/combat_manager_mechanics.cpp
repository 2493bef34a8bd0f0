// The enemy mechanics as the engine applies them: timed states (telegraph, hide, stance), the
// reactions to hits, empowered attacks, health thresholds and the player's answers. An enemy
// without a mechanic passes through every function here unchanged.

#include "combat/combat_manager.h"

#include "combat/monster_mechanic_catalog.h"
#include "common/approx.h"

#include <algorithm>

namespace {

const QString DOG_POUNCE = QStringLiteral("dog_pounce");
const QString SPORE_BURST = QStringLiteral("spore_burst");
const QString DISRUPTING_SHRIEK = QStringLiteral("disrupting_shriek");
const QString BONE_ARMOR = QStringLiteral("bone_armor");
const QString VANISH = QStringLiteral("vanish");
const QString COUNTER_STANCE = QStringLiteral("counter_stance");
const QString WEAPON_MIMIC = QStringLiteral("weapon_mimic");
const QString PARASITIC_DRAIN = QStringLiteral("parasitic_drain");
const QString GROUND_STOMP = QStringLiteral("ground_stomp");

// Fixed rules of the engine; the catalogue carries only the tuning numbers.
constexpr double DOG_POUNCE_BAR = 70.0;
// With attack_damage 10 an unanswered pounce is passed on as 16 and a braced one as 6.
constexpr double DOG_POUNCE_MULTIPLIER = 1.6;
constexpr double DOG_BRACED_MULTIPLIER = 0.6;
constexpr double BRACE_BAR_COST = 15.0;
constexpr double SPORE_COUNTER_DAMAGE = 8.0;
constexpr double SPORE_HEALTH_DAMAGE = 5.0;
constexpr double SPORE_BAR_COST = 15.0;
constexpr double SHRIEK_BAR_COST = 35.0;
// Layers add up instead of compounding: two layers take off 30% and leave a factor of 0.70. The
// factor stays positive up to six layers (0.10). The percentage is also written out in
// _mechanic_text.
constexpr double ARMOR_REDUCTION_PER_LAYER = 0.15;
constexpr double ARMOR_BREAK_BAR_COST = 10.0;
constexpr double VANISH_DURATION = 2.5;
constexpr double VANISH_EMPOWER = 1.5;
constexpr double KEEP_GUARD_BAR_COST = 10.0;
constexpr double KEEP_GUARD_SENSED_BAR_COST = 5.0;
constexpr double STANCE_DURATION = 2.0;
constexpr double STANCE_DAMAGE_FACTOR = 0.5;
constexpr double COUNTERATTACK_DAMAGE = 6.0;
constexpr double OPENING_BAR_GAIN = 10.0;
// Both mimic numbers are repeated as fixed text in _mechanic_text ("/ 2" and "+40%"), so a change
// here has to be made there too.
constexpr int MIMIC_HITS = 2;
constexpr double MIMIC_EMPOWER = 1.4;
constexpr double DRAIN_FRACTION = 0.06;
constexpr double DRAIN_CAP = 6.0;
constexpr double DRAIN_HEAL = 18.0;
constexpr double ANTIBIOTICS_COUNTER_DAMAGE = 18.0;
constexpr double PRONE_BAR_COST = 30.0;
constexpr double STOMP_DAMAGE = 14.0;
constexpr double PRONE_STOMP_DAMAGE = 3.0;

// Bars and timers are sums of many small dt steps and can end a rounding error short of the limit.
// The approximate test lets such a sum count as arrived instead of costing one more step.
bool reached(double value, double limit) { return value >= limit || is_equal_approx(value, limit); }

}  // namespace

// Fighters are held only after wait_opening has set waiting on a stance. Clearing the state resets
// waiting, so the hold ends with the stance, and a dead enemy never holds anyone.
bool CombatManager::_fighters_held_back() const {
    for (const auto& [id, enemy] : enemies_) {
        const MonsterMechanicState& m = enemy.mechanic;
        if (enemy.is_living() && m.mechanic_id == COUNTER_STANCE &&
            m.state == MonsterMechanicCatalog::STATE_STANCE && m.waiting)
            return true;
    }
    return false;
}

// Scales the damage of a hit on the enemy and changes no state. A 12-point hit becomes 8.4 against
// two armour layers and 6 against a raised stance; every other mechanic or state lets it through
// in full.
double CombatManager::_mechanic_damage(const CombatEnemy& enemy, double damage) const {
    const MonsterMechanicState& m = enemy.mechanic;
    if (m.mechanic_id == BONE_ARMOR)
        return damage * (1.0 - ARMOR_REDUCTION_PER_LAYER * m.armor_layers);
    if (m.mechanic_id == COUNTER_STANCE && m.state == MonsterMechanicCatalog::STATE_STANCE)
        return damage * STANCE_DAMAGE_FACTOR;
    return damage;
}

// Expects the hit's own damage to be off enemy->health already: health_before is the value from
// before the hit, and _apply_thresholds compares the two. weapon_id is the weapon that really
// struck, which decides the shriek, armour and mimic branches.
void CombatManager::_handle_mechanic_hit(const QString& enemy_id, const QString& resident_id,
                                         const QString& weapon_id, double health_before) {
    CombatEnemy* enemy = _enemy(enemy_id);
    if (!enemy || !enemy->mechanic.has_mechanic()) return;
    MonsterMechanicState& m = enemy->mechanic;
    const bool telegraph = m.state == MonsterMechanicCatalog::STATE_TELEGRAPH;

    if (m.mechanic_id == SPORE_BURST) {
        if (!telegraph) return;
        // Any hit bursts the swelling sac early.
        enemy->health = std::max(0.0, enemy->health - SPORE_COUNTER_DAMAGE);
        // Going back to idle cancels the burst, because its timer never reaches _resolve_mechanic.
        // The bar drops to 0 as well, so the enemy has to charge again from the start.
        _clear_mechanic_state(*enemy, false);
        _emit_action(_mechanic_event(QStringLiteral("mechanic_countered"), *enemy));
    } else if (m.mechanic_id == DISRUPTING_SHRIEK) {
        // Only a real pistol shot breaks the shriek, not an unarmed fallback.
        if (!telegraph || weapon_id != QStringLiteral("pistol")) return;
        _clear_mechanic_state(*enemy, false);
        _emit_action(_mechanic_event(QStringLiteral("mechanic_countered"), *enemy));
    } else if (m.mechanic_id == BONE_ARMOR) {
        if (weapon_id != QStringLiteral("baseball_bat") || !enemy->is_living() ||
            m.armor_layers <= 0)
            return;
        m.armor_layers -= 1;
        enemy->action = std::max(0.0, enemy->action - ARMOR_BREAK_BAR_COST);
        Record event = _mechanic_event(QStringLiteral("mechanic_armor_break"), *enemy);
        event["layers"] = m.armor_layers;
        _emit_action(event);
    } else if (m.mechanic_id == COUNTER_STANCE) {
        if (!enemy->is_living()) return;
        // Only hits taken while idle are counted, so the 2nd, 4th and 6th of them raise the
        // stance. Hits on a raised stance are answered below and leave the count alone.
        if (m.is_idle()) {
            m.hit_count += 1;
            if (m.hit_count % 2 == 0) {
                _start_mechanic_state(enemy_id, MonsterMechanicCatalog::STATE_STANCE,
                                      STANCE_DURATION);
                _emit_action(_mechanic_event(QStringLiteral("mechanic_stance"), *enemy));
            }
        } else if (m.state == MonsterMechanicCatalog::STATE_STANCE) {
            // Changing health can run listeners that end this fight or begin another. The serial
            // is taken first so that nothing below reports or finishes on behalf of a different
            // fight.
            const quint64 serial = serial_;
            _change_fighter_health(resident_id, -COUNTERATTACK_DAMAGE, CAUSE_COMBAT);
            if (!_goes_on(serial)) return;
            Record event = _mechanic_event(QStringLiteral("mechanic_counterattack"), *enemy);
            event["resident_id"] = to_std(resident_id);
            event["damage"] = COUNTERATTACK_DAMAGE;
            _emit_action(event);
            // A counterattack that leaves nobody standing ends the fight at once.
            if (_goes_on(serial) && !_any_fighter_able()) _finish(OUTCOME_DEFEAT);
        }
    } else if (m.mechanic_id == WEAPON_MIMIC) {
        if (!enemy->is_living()) return;
        if (weapon_id == QStringLiteral("unarmed")) {
            // Bare hands leave nothing to copy; a finished mimic stays ready.
            m.last_weapon_id.clear();
            m.repeat_count = 0;
            return;
        }
        // Once ready, the copied weapon and the resident to be punished stay fixed until
        // _after_normal_attack spends them. Further armed hits change neither.
        if (m.empowered) return;
        // Counts hits in a row with the same weapon, whoever lands them: knife, knife is ready on
        // the second hit, while knife, bat, bat is ready on the third.
        if (weapon_id == m.last_weapon_id) {
            m.repeat_count += 1;
        } else {
            m.last_weapon_id = weapon_id;
            m.repeat_count = 1;
        }
        if (m.repeat_count >= MIMIC_HITS) {
            m.empowered = true;
            // The resident who landed the completing hit is the one whose bar is emptied later,
            // even if someone else landed the first.
            m.mimicked_resident_id = resident_id;
            Record event = _mechanic_event(QStringLiteral("mechanic_mimic_ready"), *enemy);
            event["weapon_id"] = to_std(weapon_id);
            event["resident_id"] = to_std(resident_id);
            _emit_action(event);
        }
    } else if (m.mechanic_id == PARASITIC_DRAIN || m.mechanic_id == GROUND_STOMP) {
        // These two react to lost health rather than to the weapon. A killing blow starts no
        // telegraph.
        if (enemy->is_living()) _apply_thresholds(enemy_id, health_before);
    }
}

// Returns true only when the dog has just begun its crouch. Other enemies get false even with a
// full bar, so the caller has to look at enemy.action itself.
bool CombatManager::_charge_enemy_bar(CombatEnemy& enemy, double dt) {
    const double charged = enemy.action + dt * enemy.definition.action_speed;
    if (enemy.mechanic.mechanic_id == DOG_POUNCE && enemy.mechanic.is_idle()) {
        // With speed 20, a bar at 65 and dt 0.5, charged is 75. The bar is set back to 70, the
        // surplus 5 is dropped, and the crouch then lasts 30 / 20 = 1.5 seconds.
        if (!reached(charged, DOG_POUNCE_BAR)) {
            enemy.action = charged;
            return false;
        }
        // Every attack of the dog is a pounce: stop at 70 and crouch for the rest of the bar.
        enemy.action = DOG_POUNCE_BAR;
        enemy.mechanic.attack_count += 1;
        _start_mechanic_telegraph(enemy.enemy_id);
        return true;
    }
    // Charge beyond 100 is lost, so one long step cannot store up a second attack.
    enemy.action = std::min(100.0, charged);
    return false;
}

bool CombatManager::_mechanic_fires_on_full_bar(const QString& enemy_id) {
    CombatEnemy* enemy = _enemy(enemy_id);
    if (!enemy) return false;
    MonsterMechanicState& m = enemy->mechanic;
    // Counted before the catalogue is consulted, so every full bar adds one whether or not it
    // triggers. With trigger_every 3, bars 3, 6 and 9 become telegraphs and the others return
    // false.
    m.attack_count += 1;
    const MonsterMechanicDefinition* definition = MonsterMechanicCatalog::find(enemy_id);
    // Zero or less means the mechanic is not tied to the attack count. This test also keeps the
    // remainder below from dividing by zero.
    if (!definition || definition->trigger_every <= 0) return false;
    if (m.attack_count % definition->trigger_every != 0) return false;
    _start_mechanic_telegraph(enemy_id);
    return true;
}

// Only reads the flag. It must still be set when the blow is worked out; _after_normal_attack
// spends it afterwards.
double CombatManager::_empowered_multiplier(const CombatEnemy& enemy) const {
    if (!enemy.mechanic.empowered) return 1.0;
    if (enemy.mechanic.mechanic_id == VANISH) return VANISH_EMPOWER;
    if (enemy.mechanic.mechanic_id == WEAPON_MIMIC) return MIMIC_EMPOWER;
    return 1.0;
}

// Names the mechanic behind the same blow that _empowered_multiplier strengthens. An empty id
// marks a plain attack, so a mechanic added to one function belongs in the other too.
QString CombatManager::_empowered_mechanic_id(const CombatEnemy& enemy) const {
    if (!enemy.mechanic.empowered) return {};
    if (enemy.mechanic.mechanic_id == VANISH || enemy.mechanic.mechanic_id == WEAPON_MIMIC)
        return enemy.mechanic.mechanic_id;
    return {};
}

// Has to run after the damage of the attack, since it clears the flag that both _empowered
// functions read.
void CombatManager::_after_normal_attack(const QString& enemy_id) {
    CombatEnemy* enemy = _enemy(enemy_id);
    if (!enemy || !enemy->mechanic.empowered) return;
    MonsterMechanicState& m = enemy->mechanic;
    if (m.mechanic_id == VANISH) {
        m.empowered = false;
    } else if (m.mechanic_id == WEAPON_MIMIC) {
        // The mimicked resident loses the whole bar, whoever the blow landed on. An id that
        // matches no fighter is skipped, and the record is still wiped so that copying starts
        // afresh.
        if (CombatFighter* mimicked = _fighter(m.mimicked_resident_id)) mimicked->action = 0.0;
        m.empowered = false;
        m.last_weapon_id.clear();
        m.repeat_count = 0;
        m.mimicked_resident_id.clear();
    }
}

void CombatManager::_after_enemy_attack(const QString& enemy_id) {
    CombatEnemy* enemy = _enemy(enemy_id);
    if (!enemy || enemy->mechanic.mechanic_id != VANISH) return;
    // Hiding follows the attack. When the timer runs out, _resolve_mechanic sets empowered and
    // empties the bar, so the enemy reappears, charges from 0 and strikes at 1.5 times.
    _start_mechanic_state(enemy_id, MonsterMechanicCatalog::STATE_HIDDEN, VANISH_DURATION);
    _emit_action(_mechanic_event(QStringLiteral("mechanic_hidden"), *enemy));
}

// ---- timed states ------------------------------------------------------------------------

void CombatManager::_start_mechanic_state(const QString& enemy_id, const QString& state,
                                          double duration) {
    CombatEnemy* enemy = _enemy(enemy_id);
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // durations. The earlier state then stays untouched.
    if (!enemy || !(duration > 0.0)) return;
    MonsterMechanicState& m = enemy->mechanic;
    m.state = state;
    m.telegraph_elapsed = 0.0;
    m.telegraph_duration = duration;
    // An answer belongs to one timed state. Without these resets, a brace or prone answer given to
    // an earlier telegraph would count for the next.
    m.countered = false;
    m.waiting = false;
}

// Starts the warning phase and announces it. The state is set before the event goes out, so
// listeners already see the telegraph running.
void CombatManager::_start_mechanic_telegraph(const QString& enemy_id) {
    CombatEnemy* enemy = _enemy(enemy_id);
    if (!enemy) return;
    double duration = 0.0;
    if (enemy->mechanic.mechanic_id == DOG_POUNCE) {
        // The time the bar would need from 70 to 100.
        duration = (100.0 - DOG_POUNCE_BAR) / enemy->definition.action_speed;
    } else if (const MonsterMechanicDefinition* d = MonsterMechanicCatalog::find(enemy_id)) {
        duration = d->telegraph_duration;
    }
    if (!(duration > 0.0)) return;
    _start_mechanic_state(enemy_id, MonsterMechanicCatalog::STATE_TELEGRAPH, duration);
    _emit_action(_mechanic_event(QStringLiteral("mechanic_telegraph"), *enemy));
}

// Resets only the timed state and the answers given to it. empowered, the hit and attack counters,
// the threshold position and pending_triggers survive, so callers that want those gone must clear
// them. keep_bar false also costs the enemy its charge.
void CombatManager::_clear_mechanic_state(CombatEnemy& enemy, bool keep_bar) {
    MonsterMechanicState& m = enemy.mechanic;
    m.state = MonsterMechanicCatalog::STATE_IDLE;
    m.telegraph_elapsed = 0.0;
    m.telegraph_duration = 0.0;
    m.countered = false;
    m.waiting = false;
    if (!keep_bar) enemy.action = 0.0;
}

// Returns true once the state has run out and been resolved. By then the fight may be over, so the
// caller should check before going on. Time beyond the duration is discarded.
bool CombatManager::_advance_mechanic_timer(const QString& enemy_id, double dt) {
    CombatEnemy* enemy = _enemy(enemy_id);
    if (!enemy) return false;
    MonsterMechanicState& m = enemy->mechanic;
    m.telegraph_elapsed = std::min(m.telegraph_duration, m.telegraph_elapsed + dt);
    // Keeps the dog's bar moving in step with the crouch: 0.5 of 1.5 seconds gives 70 + 30 / 3 =
    // 80. The duration test guards the division.
    if (m.mechanic_id == DOG_POUNCE && m.telegraph_duration > 0.0) {
        enemy->action =
            DOG_POUNCE_BAR + (100.0 - DOG_POUNCE_BAR) * m.telegraph_elapsed / m.telegraph_duration;
    }
    if (!reached(m.telegraph_elapsed, m.telegraph_duration)) return false;
    _resolve_mechanic(enemy_id);
    return true;
}

void CombatManager::_resolve_mechanic(const QString& enemy_id) {
    // Each branch can run listeners through health changes and events. After such calls the serial
    // is compared, and the function leaves at once if this fight has ended.
    const quint64 serial = serial_;
    CombatEnemy* enemy = _enemy(enemy_id);
    if (!enemy) return;
    MonsterMechanicState& m = enemy->mechanic;
    const QString mechanic = m.mechanic_id;

    if (mechanic == VANISH) {
        // _clear_mechanic_state leaves this flag alone, so it lasts through the recharge until the
        // next attack spends it.
        m.empowered = true;
        _clear_mechanic_state(*enemy, false);
        _emit_action(_mechanic_event(QStringLiteral("mechanic_effect"), *enemy));
        return;
    }
    if (mechanic == COUNTER_STANCE) {
        // Read before the clear, which resets waiting. Without the wait the stance simply ends;
        // with it, fighters able to act gain 10 bar points. The enemy keeps its own bar either
        // way.
        const bool waited = m.waiting;
        _clear_mechanic_state(*enemy, true);
        if (waited) {
            _shift_able_bars(OPENING_BAR_GAIN);
            _emit_action(_mechanic_event(QStringLiteral("mechanic_opening"), *enemy));
        }
        return;
    }

    if (mechanic == DOG_POUNCE) {
        const bool braced = m.countered;
        QString target;
        double target_health = 0.0;
        for (const auto& [id, fighter] : residents_) {
            if (!fighter.can_act()) continue;
            const double h = fighter.health();
            // Unanswered, the dog picks the weakest able fighter; braced, the strongest. Strict
            // comparisons over the id-ordered map give ties to the first id: with healths 40, 25,
            // 25 it picks the second fighter, or the first when braced.
            if (target.isEmpty() || (braced ? h > target_health : h < target_health)) {
                target = id;
                target_health = h;
            }
        }
        if (target.isEmpty()) {
            _clear_mechanic_state(*enemy, false);
            _finish(OUTCOME_DEFEAT);
            return;
        }
        const double factor = braced ? DOG_BRACED_MULTIPLIER : DOG_POUNCE_MULTIPLIER;
        _apply_enemy_damage(enemy_id, target, enemy->definition.attack_damage * factor, DOG_POUNCE,
                            braced);
        if (!_goes_on(serial)) return;
        // Cleared only after the damage, so the telegraph is still up while the blow is applied.
        // The empty bar then sends the dog back to charging towards 70.
        _clear_mechanic_state(*enemy, false);
    } else if (mechanic == SPORE_BURST) {
        // The ids are collected before any damage, so a fighter who falls midway does not change
        // who else is hit. Each one is looked up again after the health change, because listeners
        // may have run.
        const QStringList able = _able_fighter_ids();
        for (const QString& id : able) {
            _change_fighter_health(id, -SPORE_HEALTH_DAMAGE, CAUSE_COMBAT);
            if (!_goes_on(serial)) return;
            if (CombatFighter* f = _fighter(id))
                f->action = std::max(0.0, f->action - SPORE_BAR_COST);
        }
        _emit_action(_mechanic_event(QStringLiteral("mechanic_effect"), *enemy));
        if (!_goes_on(serial)) return;
        _clear_mechanic_state(*enemy, false);
    } else if (mechanic == DISRUPTING_SHRIEK) {
        _shift_able_bars(-SHRIEK_BAR_COST);
        _emit_action(_mechanic_event(QStringLiteral("mechanic_effect"), *enemy));
        if (!_goes_on(serial)) return;
        _clear_mechanic_state(*enemy, false);
    } else if (mechanic == PARASITIC_DRAIN) {
        const QStringList able = _able_fighter_ids();
        for (const QString& id : able) {
            const CombatFighter* f = _fighter(id);
            if (!f) continue;
            // A fighter at 50 health loses 3 and one at 100 loses 6. The cap only bites above 100,
            // where 120 would otherwise lose 7.2.
            const double loss = std::min(f->health() * DRAIN_FRACTION, DRAIN_CAP);
            _change_fighter_health(id, -loss, CAUSE_COMBAT);
            if (!_goes_on(serial)) return;
        }
        // The heal is a flat 18 up to max_health, however little was drained. It does not re-arm
        // thresholds already passed, because threshold_index only moves forward.
        enemy->health = std::min(enemy->definition.max_health, enemy->health + DRAIN_HEAL);
        _emit_action(_mechanic_event(QStringLiteral("mechanic_effect"), *enemy));
        if (!_goes_on(serial)) return;
        // The clear must come before the pending trigger is taken. In the other order it would
        // wipe the telegraph just started.
        _clear_mechanic_state(*enemy, true);
        _take_pending_trigger(enemy_id);
        if (!_goes_on(serial)) return;
    } else if (mechanic == GROUND_STOMP) {
        // Prone fighters take 3 and keep their bars, having paid 30 points when they answered.
        // Standing fighters take 14 and lose the whole bar.
        const bool prone = m.countered;
        const double damage = prone ? PRONE_STOMP_DAMAGE : STOMP_DAMAGE;
        const QStringList able = _able_fighter_ids();
        for (const QString& id : able) {
            _change_fighter_health(id, -damage, CAUSE_COMBAT);
            if (!_goes_on(serial)) return;
            if (!prone) {
                if (CombatFighter* f = _fighter(id)) f->action = 0.0;
            }
        }
        Record event = _mechanic_event(QStringLiteral("mechanic_effect"), *enemy);
        event["countered"] = prone;
        event["damage"] = damage;
        _emit_action(event);
        if (!_goes_on(serial)) return;
        _clear_mechanic_state(*enemy, true);
        _take_pending_trigger(enemy_id);
        if (!_goes_on(serial)) return;
    } else {
        // Armour and mimicry have no timed effect of their own, so a state that runs out on them
        // is just reset, without an event or the defeat check below.
        _clear_mechanic_state(*enemy, false);
        return;
    }

    // The damaging branches may have brought down the last able fighter. Those that can leave the
    // fight in doubt return earlier, so this finishes only the fight it began with.
    if (!_any_fighter_able()) _finish(OUTCOME_DEFEAT);
}

// ---- thresholds --------------------------------------------------------------------------

void CombatManager::_apply_thresholds(const QString& enemy_id, double health_before) {
    CombatEnemy* enemy = _enemy(enemy_id);
    const MonsterMechanicDefinition* definition = MonsterMechanicCatalog::find(enemy_id);
    if (!enemy || !definition || !(enemy->definition.max_health > 0.0)) return;
    MonsterMechanicState& m = enemy->mechanic;
    // Thresholds are fractions of max_health. With 0.6 and 0.3 listed, a hit from 70 to 25 out of
    // 100 crosses both: the first starts a telegraph and the second waits in pending_triggers.
    const double before = health_before / enemy->definition.max_health;
    const double after = enemy->health / enemy->definition.max_health;
    while (m.threshold_index < definition->health_thresholds.size()) {
        // Landing exactly on a threshold fires it, and the advancing index keeps it from firing
        // again after a heal. Because the walk stops at the first one not crossed, the list has to
        // run from high to low.
        const double threshold = definition->health_thresholds.at(m.threshold_index);
        // The walk stops at the first threshold this hit did not cross.
        if (!(before > threshold && after <= threshold)) break;
        m.threshold_index += 1;
        if (m.is_idle()) {
            _start_mechanic_telegraph(enemy_id);
        } else {
            m.pending_triggers += 1;
        }
    }
}

void CombatManager::_take_pending_trigger(const QString& enemy_id) {
    CombatEnemy* enemy = _enemy(enemy_id);
    // Hands out one stored trigger per call, so queued telegraphs play one after another. A dead
    // enemy starts none, whatever it has stored.
    if (!enemy || !enemy->is_living() || enemy->mechanic.pending_triggers <= 0) return;
    enemy->mechanic.pending_triggers -= 1;
    _start_mechanic_telegraph(enemy_id);
}

void CombatManager::_try_antibiotics_counter() {
    // Applies to one enemy at most: the first by id that is alive and in its drain telegraph. With
    // no such enemy the call changes nothing.
    const quint64 serial = serial_;
    QString mother_id;
    for (const auto& [id, enemy] : enemies_) {
        if (enemy.is_living() && enemy.mechanic.mechanic_id == PARASITIC_DRAIN &&
            enemy.mechanic.state == MonsterMechanicCatalog::STATE_TELEGRAPH) {
            mother_id = id;
            break;
        }
    }
    CombatEnemy* mother = _enemy(mother_id);
    if (!mother) return;
    // Lost this way, health fires no threshold.
    mother->health = std::max(0.0, mother->health - ANTIBIOTICS_COUNTER_DAMAGE);
    // Leaving the telegraph here means the drain never resolves, so the fighters lose no health
    // and the enemy gets no heal. It keeps its bar.
    _clear_mechanic_state(*mother, true);
    _emit_action(_mechanic_event(QStringLiteral("mechanic_countered"), *mother));
    if (!_goes_on(serial)) return;
    // The 18 points can kill, and no attack is involved here, so victory has to be checked on the
    // spot. Only if the fight goes on may a stored trigger start the next telegraph.
    if (!_any_enemy_living()) {
        _finish(OUTCOME_VICTORY);
        return;
    }
    _take_pending_trigger(mother_id);
}

// ---- answers -----------------------------------------------------------------------------

void CombatManager::_apply_response(const QString& enemy_id, const QString& response_id) {
    // Does not check that the answer fits the enemy's mechanic or current state, so the caller
    // must have done so. An unknown response_id changes nothing.
    CombatEnemy* enemy = _enemy(enemy_id);
    if (!enemy) return;
    MonsterMechanicState& m = enemy->mechanic;
    if (response_id == QStringLiteral("brace")) {
        // The cost is paid at once, while countered only takes effect when the crouch ends and
        // _resolve_mechanic picks the target and the factor.
        _shift_able_bars(-BRACE_BAR_COST);
        m.countered = true;
    } else if (response_id == QStringLiteral("keep_guard")) {
        bool sensed = false;
        // One able fighter with the ability is enough to halve the cost for the whole group, from
        // 10 to 5. More of them bring no further discount.
        for (const auto& [id, fighter] : residents_) {
            if (fighter.can_act() && fighter.ability_id == DANGER_SENSE_ABILITY_ID) sensed = true;
        }
        _shift_able_bars(-(sensed ? KEEP_GUARD_SENSED_BAR_COST : KEEP_GUARD_BAR_COST));
        // Has to be cleared separately, since _clear_mechanic_state keeps it. The hidden state
        // ends without passing through _resolve_mechanic, so no empowered blow follows, and the
        // bar restarts at 0.
        m.empowered = false;
        _clear_mechanic_state(*enemy, false);
    } else if (response_id == QStringLiteral("wait_opening")) {
        // waiting does the work: _fighters_held_back reads it during the stance, and
        // _resolve_mechanic grants the opening for it at the end.
        m.waiting = true;
        m.countered = true;
    } else if (response_id == QStringLiteral("drop_prone")) {
        _shift_able_bars(-PRONE_BAR_COST);
        m.countered = true;
    }
}

// ---- snapshot parts ----------------------------------------------------------------------

Record CombatManager::_mechanic_event(const QString& type, const CombatEnemy& enemy) const {
    // Builds the fields shared by every mechanic event; callers add extras such as layers or
    // damage before emitting. The values are copies, so later changes to the enemy do not reach
    // the record.
    Record event = Record::object();
    event["type"] = to_std(type);
    event["enemy_id"] = to_std(enemy.enemy_id);
    event["mechanic_id"] = to_std(enemy.mechanic.mechanic_id);
    return event;
}

QString CombatManager::_mechanic_text(const CombatEnemy& enemy) const {
    const MonsterMechanicState& m = enemy.mechanic;
    // Armour and mimicry are described by their counters, not by a timed state, so they are
    // handled before the catalogue's state text.
    if (m.mechanic_id == BONE_ARMOR)
        return QStringLiteral("剩余 %1 层；每层减伤 15%，棒球棍可破层").arg(m.armor_layers);
    if (m.mechanic_id == WEAPON_MIMIC) {
        // Tested before the weapon, because a bare-handed hit clears last_weapon_id while the
        // finished mimic stays ready. The other order would then show the waiting text for a
        // charged blow.
        if (m.empowered) return QStringLiteral("模仿完成；下一击伤害 +40%，对应攻击者行动归零");
        if (m.last_weapon_id.isEmpty()) return QStringLiteral("等待记录下一次命中的武器");
        return QStringLiteral("正在模仿%1 · 连续 %2 / 2")
            .arg(weapon_rule(m.last_weapon_id).display_name)
            .arg(m.repeat_count);
    }
    return MonsterMechanicCatalog::state_text(enemy.enemy_id, m.state);
}
