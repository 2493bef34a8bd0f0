/*
 * Builds the night threat tuning from a Record and checks that its thresholds fit together. The
 * read_ helpers change a default only when the record offers a usable value, so from_record cannot
 * fail. Contradictions between fields are found afterwards by validation_errors.
 */
#include "threat/threat_config.h"

#include "common/config_loader.h"
#include "common/error_log.h"
#include "common/game_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Values outside the int range are held at its ends instead of wrapping: 3000000000 becomes
// 2147483647. Anything that is not a number gives the fallback.
int to_int32(const Record& v, int fallback) {
    if (!rec::is_number(v)) return fallback;
    return static_cast<int>(std::clamp<qint64>(rec::to_int(v), std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

void read_int(const Record& record, std::string_view key, int& field) {
    if (const Record* v = rec::find(record, key)) field = to_int32(*v, field);
}

// NaN and infinity are dropped and the default stays, so the range checks on a config read from a
// record never meet them.
void read_real(const Record& record, std::string_view key, double& field) {
    const double value = rec::get_real(record, key, field);
    if (std::isfinite(value)) field = value;
}

// An object in the record replaces the whole default list and is not merged into it: one that
// names only the pistol drops the bat and the knife, and an empty one leaves no entries. A value
// that is not a number keeps its id with 0 units.
void read_units(const Record& record, std::string_view key,
                std::vector<std::pair<QString, int>>& field) {
    const Record* v = rec::find(record, key);
    if (!v || !v->is_object()) return;
    field.clear();
    for (auto it = v->begin(); it != v->end(); ++it)
        field.emplace_back(to_qstring(it.key()), to_int32(it.value(), 0));
}

}  // namespace

QStringList ThreatConfig::validation_errors() const {
    QStringList errors;
    // The two warning levels must differ: with both at 60 the config is refused, as build_warning
    // could never show the milder text.
    if (pressure_per_day <= 0 || warning_pressure >= severe_warning_pressure)
        errors << QStringLiteral("threat pressure thresholds are invalid");
    if (event_strength_min > event_strength_max)
        errors << QStringLiteral("event strength range is invalid");
    // Both ends are allowed: with a range of 48 to 72, a threshold of 48 or 72 passes and 73 does
    // not.
    if (monster_strength_threshold < event_strength_min ||
        monster_strength_threshold > event_strength_max)
        errors << QStringLiteral("monster strength threshold must be inside the event range");
    // resolve_event tests the full margin first, so with equal or swapped margins the strained
    // outcome could never be reached.
    if (full_defense_margin <= strained_defense_margin)
        errors << QStringLiteral("threat outcome margins are invalid");
    if (retreat_health_damage < 0.0 || retreat_pressure_cost < 0)
        errors << QStringLiteral("retreat cost must be non-negative");
    return errors;
}

ThreatConfig ThreatConfig::from_record(const Record& record) {
    // Starts from the defaults; each call below passes the field as both fallback and target.
    ThreatConfig c;
    read_int(record, "minimum_safe_days", c.minimum_safe_days);
    read_int(record, "pressure_per_day", c.pressure_per_day);
    read_int(record, "pressure_per_resident", c.pressure_per_resident);
    read_int(record, "high_risk_exploration_pressure", c.high_risk_exploration_pressure);
    read_int(record, "random_pressure_min", c.random_pressure_min);
    read_int(record, "random_pressure_max", c.random_pressure_max);
    read_int(record, "warning_pressure", c.warning_pressure);
    read_int(record, "severe_warning_pressure", c.severe_warning_pressure);
    read_int(record, "event_strength_min", c.event_strength_min);
    read_int(record, "event_strength_max", c.event_strength_max);
    read_int(record, "monster_strength_threshold", c.monster_strength_threshold);
    read_int(record, "guard_defense_bonus", c.guard_defense_bonus);
    read_units(record, "equipment_defense_bonus", c.equipment_defense_bonus);
    read_int(record, "full_defense_margin", c.full_defense_margin);
    read_int(record, "strained_defense_margin", c.strained_defense_margin);
    read_int(record, "full_gate_damage", c.full_gate_damage);
    read_int(record, "strained_gate_damage", c.strained_gate_damage);
    read_int(record, "breach_gate_damage", c.breach_gate_damage);
    read_real(record, "breach_health_damage", c.breach_health_damage);
    read_units(record, "breach_resource_losses", c.breach_resource_losses);
    read_real(record, "retreat_health_damage", c.retreat_health_damage);
    read_int(record, "retreat_pressure_cost", c.retreat_pressure_cost);
    return c;
}

std::optional<ThreatConfig> ThreatConfig::load(const QString& data_id) {
    return load_checked_config<ThreatConfig>(data_id, QStringLiteral("threat config"));
}
