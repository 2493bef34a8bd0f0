/*
 * Turns an enemy's mechanic state into a record, one key per field.
 */
#include "combat/monster_mechanic_state.h"

Record MonsterMechanicState::to_record() const {
    Record r = Record::object();
    if (!has_mechanic()) return r;
    r["mechanic_id"] = to_std(mechanic_id);
    r["state"] = to_std(state);
    // From here on zeros, false flags and empty ids are written too, so a reader finds the same
    // keys whichever mechanic the enemy has.
    r["telegraph_elapsed"] = telegraph_elapsed;
    r["telegraph_duration"] = telegraph_duration;
    r["attack_count"] = attack_count;
    r["countered"] = countered;
    r["armor_layers"] = armor_layers;
    r["hit_count"] = hit_count;
    r["empowered"] = empowered;
    r["waiting"] = waiting;
    r["last_weapon_id"] = to_std(last_weapon_id);
    r["repeat_count"] = repeat_count;
    r["mimicked_resident_id"] = to_std(mimicked_resident_id);
    r["threshold_index"] = threshold_index;
    r["pending_triggers"] = pending_triggers;
    return r;
}
