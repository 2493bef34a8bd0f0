/*
 * Keeps a resident's four vitals within 0 to 100 and moves the resident between well, dying and
 * dead. Changes by an amount are clamped and compared with the stored value, and a signal follows
 * once the field has moved. Health has its own path: it records a cause and settles to an exact 0,
 * the state enter_dying asks for; from there revive or mark_dead leads out. export_state and
 * restore_state carry the same fields to and from a save, with state_validation_errors deciding
 * whether a record may come in.
 */
#include "residents/resident_vitals.h"

#include "common/approx.h"
#include "common/game_ids.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN fails both comparisons inside std::clamp and would come back unchanged, so it becomes 0
// first. Otherwise -5 gives 0 and 130 gives 100.
double clamp_vital(double value) {
    if (std::isnan(value)) return ResidentVitals::MIN_VITAL;
    return std::clamp(value, ResidentVitals::MIN_VITAL, ResidentVitals::MAX_VITAL);
}

// Sums of reals drift: a health left within the tolerance of 0 is 0, so the mortality rules and
// the save's checks agree on who has run out of health.
double settle_health(double value) {
    const double clamped = clamp_vital(value);
    return is_zero_approx(clamped) ? 0.0 : clamped;
}

const char* const VITAL_KEYS[] = {"hydration", "satiety", "energy", "health"};

}  // namespace

ResidentVitals::ResidentVitals(QObject* parent) : QObject(parent) {}

// Tells the caller whether to emit. At a bound nothing moves: 100 plus 10 clamps back to 100 and
// returns false.
bool ResidentVitals::change_vital(double& vital, double amount) {
    const double next = clamp_vital(vital + amount);
    if (is_equal_approx(vital, next)) return false;
    vital = next;
    return true;
}

void ResidentVitals::change_hydration(double amount) {
    if (is_dead) return;
    if (change_vital(hydration, amount)) emit vitals_changed();
}

void ResidentVitals::change_satiety(double amount) {
    if (is_dead) return;
    if (change_vital(satiety, amount)) emit vitals_changed();
}

void ResidentVitals::change_energy(double amount) {
    if (is_dead) return;
    if (change_vital(energy, amount)) emit vitals_changed();
}

// Reaching 0 here does not start the dying state; is_dying stays false until enter_dying is
// called.
void ResidentVitals::change_health(double amount, const QString& cause_id, qint64 absolute_day) {
    if (is_dead || is_dying) return;
    const double next = settle_health(health + amount);
    if (is_equal_approx(health, next)) return;
    // Stored before the signal, so a directly connected slot reads the cause that belongs to the
    // new health.
    last_health_change_cause_id = cause_id;
    last_health_change_absolute_day = std::max<qint64>(absolute_day, 0);
    health = next;
    emit vitals_changed();
}

// Refused while dying, unlike the three plain change functions, so an item cannot lift a dying
// resident's health past revive.
void ResidentVitals::apply_effects(const std::optional<ItemUseEffects>& effects,
                                   const QString& source_id) {
    if (!effects || is_dead || is_dying) return;
    hydration = clamp_vital(hydration + effects->hydration);
    satiety = clamp_vital(satiety + effects->satiety);
    energy = clamp_vital(energy + effects->energy);
    // An item without a health effect keeps the earlier cause on record.
    if (!is_zero_approx(effects->health)) {
        last_health_change_cause_id = source_id;
        // No day: a fatal item effect dates from the mortality rules' current day.
        last_health_change_absolute_day = 0;
    }
    health = settle_health(health + effects->health);
    emit vitals_changed();
}

// Health must already have reached 0; a call at health 12 returns false. A deadline below 1 is
// refused because 0 stands for not dying. No signal is emitted here.
bool ResidentVitals::enter_dying(qint64 deadline_absolute_day, const QString& cause_id) {
    if (is_dead || is_dying) return false;
    if (!is_zero_approx(health)) return false;
    if (deadline_absolute_day < 1) return false;
    health = 0.0;
    is_dying = true;
    dying_deadline_absolute_day = deadline_absolute_day;
    dying_cause_id = cause_id.isEmpty() ? UNKNOWN_CAUSE : cause_id;
    return true;
}

bool ResidentVitals::revive(double restored_health) {
    if (is_dead || !is_dying) return false;
    // Negated so that NaN is refused along with 0 and negative amounts.
    if (!(restored_health > 0.0)) return false;
    // The floor of 1 keeps a revived resident clear of the zero tolerance: 0.2 becomes 1, and 250
    // becomes 100.
    health = std::clamp(restored_health, 1.0, MAX_VITAL);
    is_dying = false;
    dying_deadline_absolute_day = 0;
    dying_cause_id.clear();
    emit condition_changed();
    emit vitals_changed();
    return true;
}

// Accepts a resident who is well or dying, so death need not pass through enter_dying.
bool ResidentVitals::mark_dead() {
    if (is_dead) return false;
    health = 0.0;
    is_dying = false;
    is_dead = true;
    dying_deadline_absolute_day = 0;
    dying_cause_id.clear();
    emit condition_changed();
    emit vitals_changed();
    return true;
}

Record ResidentVitals::export_state() const {
    Record out = Record::object();
    out["hydration"] = hydration;
    out["satiety"] = satiety;
    out["energy"] = energy;
    out["health"] = health;
    out["is_dying"] = is_dying;
    out["is_dead"] = is_dead;
    // Null and not 0 outside dying: the checks below take a stored 0 for a deadline and refuse it.
    out["dying_deadline_absolute_day"] =
        is_dying ? Record(dying_deadline_absolute_day) : Record(nullptr);
    out["dying_cause_id"] = is_dying ? Record(to_std(dying_cause_id)) : Record(nullptr);
    out["active_ability_id"] =
        active_ability_id.isEmpty() ? Record(nullptr) : Record(to_std(active_ability_id));
    out["passive_ability_id"] = nullptr;
    return out;
}

QStringList ResidentVitals::state_validation_errors(const Record& state) {
    QStringList errors;
    // A missing vital, or one that is no number, reads as -1 and fails the range.
    for (const char* key : VITAL_KEYS) {
        const Record* v = rec::find(state, key);
        const double value = v ? rec::to_real(*v, -1.0) : -1.0;
        if (value < MIN_VITAL || value > MAX_VITAL)
            errors << QStringLiteral("resident.%1 must be between 0 and 100").arg(key);
    }
    const bool dying = rec::get_flag(state, "is_dying", false);
    const bool dead = rec::get_flag(state, "is_dead", false);
    const double health = rec::get_real(state, "health", -1.0);
    const Record* deadline = rec::find(state, "dying_deadline_absolute_day");
    const bool deadline_null = deadline == nullptr || deadline->is_null();

    if (dying && dead)
        errors << QStringLiteral("resident cannot be dying and dead at the same time");
    if ((dying || dead) && !is_zero_approx(health))
        errors << QStringLiteral("dying or dead resident health must be 0");
    if (dying && (deadline_null || !rec::is_number(*deadline) || rec::to_int(*deadline, 0) < 1))
        errors << QStringLiteral("dying resident requires a valid deadline");
    if (!dying && !deadline_null)
        errors << QStringLiteral("non-dying resident must not have a dying deadline");
    if (!dying && !dead && is_zero_approx(health))
        errors << QStringLiteral("zero-health resident must be dying or dead");

    const Record* active = rec::find(state, "active_ability_id");
    if (active != nullptr && !active->is_null() &&
        !game_ids::ABILITY_IDS.contains(rec::to_text(*active)))
        errors << QStringLiteral("resident.active_ability_id is unknown");
    const Record* passive = rec::find(state, "passive_ability_id");
    if (passive != nullptr && !passive->is_null())
        errors << QStringLiteral("resident.passive_ability_id is not implemented");
    return errors;
}

// The record is checked before the first field is written, so a refusal leaves the resident as it
// was.
bool ResidentVitals::restore_state(const Record& state, bool emit_change) {
    if (!state_validation_errors(state).isEmpty()) return false;
    hydration = rec::get_real(state, "hydration");
    satiety = rec::get_real(state, "satiety");
    energy = rec::get_real(state, "energy");
    // The checks accept a health within the tolerance of 0; it is stored as an exact 0.
    health = settle_health(rec::get_real(state, "health"));
    is_dying = rec::get_flag(state, "is_dying");
    is_dead = rec::get_flag(state, "is_dead");
    dying_deadline_absolute_day = rec::get_int(state, "dying_deadline_absolute_day", 0);
    dying_cause_id = is_dying ? rec::get_text(state, "dying_cause_id") : QString();
    active_ability_id = rec::get_text(state, "active_ability_id");
    if (emit_change) {
        emit vitals_changed();
        emit condition_changed();
    }
    return true;
}
