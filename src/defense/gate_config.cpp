/*
 * Builds the gate's tuning from a record, checks it, and answers lookups by level. Reading starts
 * from the built-in defaults and overwrites only the fields that are present with the right type,
 * so validation judges the mixture of both. The lookups share clamp_level and then test the list's
 * length, so they give an answer even for a config that was never validated.
 */
#include "defense/gate_config.h"

#include "common/config_loader.h"
#include "common/error_log.h"
#include "common/game_data.h"

#include <algorithm>
#include <limits>

namespace {

int to_int32(const Record& v, int fallback) {
    // Tested here because a non-number must give this function's fallback. Numbers outside the int
    // range clamp: 3000000000 becomes 2147483647.
    if (!rec::is_number(v)) return fallback;
    return static_cast<int>(std::clamp<qint64>(rec::to_int(v), std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

}  // namespace

// With maximum_level 2, level 0 gives 1 and level 5 gives 2. The outer max wins even if
// maximum_level is below 1, so the result is never under 1 and the lookups need no check for
// negative indices.
int GateConfig::clamp_level(int level) const { return std::max(1, std::min(level, maximum_level)); }

int GateConfig::max_durability(int level) const {
    const int i = clamp_level(level);
    return (i < max_durability_by_level.size()) ? max_durability_by_level.at(i) : 0;
}

int GateConfig::defense(int level) const {
    const int i = clamp_level(level);
    return (i < defense_by_level.size()) ? defense_by_level.at(i) : 0;
}

double GateConfig::damage_reduction(int level) const {
    const int i = clamp_level(level);
    return (i < damage_reduction_by_level.size()) ? damage_reduction_by_level.at(i) : 0.0;
}

QStringList GateConfig::validation_errors() const {
    QStringList errors;
    if (initial_level < 1 || maximum_level < initial_level)
        errors << QStringLiteral("gate level range is invalid");
    // Entry 0 takes a place too, so a maximum_level of 2 needs at least three entries.
    auto covers = [this](qsizetype size) { return maximum_level >= 0 && maximum_level < size; };
    if (!covers(max_durability_by_level.size()))
        errors << QStringLiteral("max_durability_by_level does not cover maximum_level");
    if (!covers(defense_by_level.size()))
        errors << QStringLiteral("defense_by_level does not cover maximum_level");
    if (!covers(damage_reduction_by_level.size()))
        errors << QStringLiteral("damage_reduction_by_level does not cover maximum_level");
    if (repair_costs_per_batch.empty())
        errors << QStringLiteral("gate repair costs must not be empty");
    if (repair_points_per_batch <= 0)
        errors << QStringLiteral("repair_points_per_batch must be positive");
    return errors;
}

GateConfig GateConfig::from_record(const Record& record) {
    GateConfig c;
    auto int_field = [&record](std::string_view key, int fallback) {
        const Record* v = rec::find(record, key);
        return v ? to_int32(*v, fallback) : fallback;
    };
    c.initial_level = int_field("initial_level", c.initial_level);
    c.maximum_level = int_field("maximum_level", c.maximum_level);
    c.repair_points_per_batch = int_field("repair_points_per_batch", c.repair_points_per_batch);

    auto int_list = [&record](std::string_view key, QList<int>& out) {
        const Record* v = rec::find(record, key);
        // Returning before the clear keeps the default list; an array replaces it whole, even when
        // empty.
        if (!v || !v->is_array()) return;
        out.clear();
        // A non-number becomes 0 instead of being skipped, so later levels keep their index: [0,
        // "x", 100] gives {0, 0, 100}.
        for (const Record& e : *v) out << to_int32(e, 0);
    };
    int_list("max_durability_by_level", c.max_durability_by_level);
    int_list("defense_by_level", c.defense_by_level);
    if (const Record* v = rec::find(record, "damage_reduction_by_level"); v && v->is_array()) {
        c.damage_reduction_by_level.clear();
        for (const Record& e : *v) c.damage_reduction_by_level << rec::to_real(e);
    }
    if (const Record* v = rec::find(record, "repair_costs_per_batch"); v && v->is_object()) {
        // The data's costs replace the default ones and are not merged with them; an empty object
        // leaves none, which validation reports.
        c.repair_costs_per_batch.clear();
        // Record keeps its members in insertion order, which is how the costs keep the order of
        // the data.
        for (auto it = v->begin(); it != v->end(); ++it)
            c.repair_costs_per_batch.emplace_back(to_qstring(it.key()), to_int32(it.value(), 0));
    }
    c.required_workbench_id =
        rec::get_text(record, "required_workbench_id", c.required_workbench_id);
    return c;
}

std::optional<GateConfig> GateConfig::load(const QString& data_id) {
    return load_checked_config<GateConfig>(data_id, QStringLiteral("gate config"));
}
