/*
 * Plays out one expedition from arrival to return. Without stages the encounter is rolled on
 * arrival and a single search reveals all loot; with stages the phase moves from approach to
 * search to depth choice to loot, and the loot found is held back and released in parts. Two
 * random generators run side by side, one for loot and cooldown, one for encounters, and both
 * depend on the order of draws. A pending encounter blocks choices, search and return until it is
 * resolved. Once finished, the session accepts no more changes to its loot or phase.
 */
#include "exploration/exploration_session.h"

#include "combat/monster_catalog.h"
#include "common/approx.h"
#include "common/game_ids.h"
#include "exploration/exploration_stage_catalog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Quantities come from data files and saves; a sum must not overflow.
qint64 saturating_add(qint64 a, qint64 b) {
    // Testing against the maximum minus b avoids the overflow that a + b itself would cause. Only
    // the upper end is guarded, which suffices because the callers here never pass a negative b.
    if (b > 0 && a > std::numeric_limits<qint64>::max() - b)
        return std::numeric_limits<qint64>::max();
    return a + b;
}

Record loot_entry_record(const QString& item_id, qint64 quantity, double unit_weight) {
    Record entry = Record::object();
    entry["item_id"] = to_std(item_id);
    entry["quantity"] = quantity;
    entry["unit_weight"] = unit_weight;
    return entry;
}

const char* status_text_for(const QString& phase_id) {
    if (phase_id == ExplorationStageCatalog::PHASE_APPROACH) return "先判断现场，再选择进入路线。";
    if (phase_id == ExplorationStageCatalog::PHASE_SEARCH)
        return "路线已确定。处理遭遇后搜索外围。";
    if (phase_id == ExplorationStageCatalog::PHASE_DEPTH_CHOICE)
        return "外围已有收获：现在离开，或带着这些物资继续冒险。";
    if (phase_id == ExplorationStageCatalog::PHASE_LOOT) return "搜索结束，请挑选要带回的物资。";
    return "";
}

}  // namespace

Record ExplorationLootStack::to_record(bool with_selection) const {
    Record record = loot_entry_record(item_id, quantity, unit_weight);
    if (with_selection) record["selected_quantity"] = selected_quantity;
    return record;
}

// Unknown ids and repeats are dropped and the order is kept, because roll_encounter() picks by
// index. A repeat would double an enemy's odds. The fallback makes sure the pool has at least one
// entry.
QStringList ExplorationSession::build_enemy_pool(const QStringList& ids, const QString& fallback) {
    QStringList pool;
    for (const QString& id : ids) {
        if (game_ids::ENEMY_IDS.contains(id) && !pool.contains(id)) pool << id;
    }
    if (pool.isEmpty()) pool << fallback;
    return pool;
}

// Keeps the first occurrence of each id up to the party limit: "a", "", "a", "b" becomes "a", "b".
// The single id counts only when the list yields nobody.
QStringList ExplorationSession::build_party(const QStringList& ids, const QString& single_id) {
    QStringList party;
    for (const QString& id : ids) {
        if (party.size() >= MAX_PARTY_SIZE) break;
        if (id.isEmpty() || party.contains(id)) continue;
        party << id;
    }
    if (party.isEmpty() && !single_id.isEmpty()) party << single_id;
    return party;
}

void ExplorationSession::initialize(const LocationDefinition& definition, double weight_capacity,
                                    qint64 seed, const Record& weather_context,
                                    const QString& explorer_id, const QStringList& explorer_ids) {
    // Must be set before anything asks uses_staged_exploration(), which looks the location up.
    location = definition;
    resident_ids = build_party(explorer_ids, explorer_id);
    resident_id = resident_ids.isEmpty() ? QString() : resident_ids.first();
    // A capacity that is negative, infinite or not a number becomes 0 rather than an unlimited
    // load.
    capacity = std::isfinite(weight_capacity) ? std::max(0.0, weight_capacity) : 0.0;

    generated_loot.clear();
    hidden_loot.clear();
    is_searched = false;
    is_finished = false;
    is_confirmed = false;
    phase_id = uses_staged_exploration() ? ExplorationStageCatalog::PHASE_APPROACH
                                         : ExplorationStageCatalog::PHASE_LEGACY;
    chosen_approach_id.clear();
    approach_encounter_checked = false;
    deep_encounter_checked = false;
    went_deeper = false;
    extra_elapsed_minutes = 0;
    extra_threat_pressure = 0;

    const auto unsigned_seed = static_cast<std::uint64_t>(seed);
    loot_rng_.set_seed(unsigned_seed);
    // A separate stream for encounters: an extra draw in a fight roll does not change which loot
    // is found, and the reverse.
    encounter_rng_.set_seed(unsigned_seed ^ ENCOUNTER_SEED_SALT);

    // Without a value in the context the chance is 0, so no encounter occurs unless a stage
    // modifier adds to it.
    encounter_chance = std::clamp(rec::get_real(weather_context, "encounter_chance", 0.0), 0.0,
                                  MAX_ENCOUNTER_CHANCE);
    visibility_multiplier =
        std::clamp(rec::get_real(weather_context, "visibility_multiplier", 1.0), 0.0, 100.0);
    danger_intel = rec::get_text(weather_context, "danger_intel");
    monster_chance = std::clamp(rec::get_real(weather_context, "monster_chance", 0.0), 0.0, 1.0);
    danger_sense_active = rec::get_flag(weather_context, "danger_sense_active", false);

    encounter_enemy_id.clear();
    encounter_stage_id.clear();
    // Both pools have to be ready before the roll below picks from them.
    monster_enemy_pool = build_enemy_pool(
        rec::get_string_list(weather_context, "monster_enemy_pool"), DEFAULT_MONSTER_ENEMY);
    ordinary_enemy_pool = build_enemy_pool(
        rec::get_string_list(weather_context, "ordinary_enemy_pool"), DEFAULT_ORDINARY_ENEMY);

    const bool staged = uses_staged_exploration();
    if (staged) {
        // With stages nothing is rolled until an option is chosen. Resolved starts as true because
        // can_return() requires it and there is no fight to settle yet.
        encounter_triggered = false;
        encounter_resolved = true;
    } else {
        roll_encounter(0.0, ExplorationStageCatalog::PHASE_LEGACY);
    }

    // Comes after the roll, since the added text names the enemy that was drawn.
    if (danger_sense_active) {
        if (staged)
            danger_intel += QStringLiteral(" · 危险感知：可在进入前判断路线风险");
        else if (encounter_triggered)
            danger_intel += QStringLiteral(" · 危险感知：已锁定%1")
                                .arg(MonsterCatalog::display_name(encounter_enemy_id));
        else
            danger_intel += QStringLiteral(" · 危险感知：未发现迫近敌意");
    }
}

bool ExplorationSession::uses_staged_exploration() const {
    return location && ExplorationStageCatalog::has_profile(location->location_id);
}

double ExplorationSession::selected_weight() const {
    double weight = 0.0;
    for (const ExplorationLootStack& stack : generated_loot)
        weight += static_cast<double>(stack.selected_quantity) * stack.unit_weight;
    return weight;
}

bool ExplorationSession::can_return() const {
    // The two kinds of expedition have different gates: the loot phase with stages, the finished
    // search without.
    const bool phase_allows =
        uses_staged_exploration() ? phase_id == ExplorationStageCatalog::PHASE_LOOT : is_searched;
    // The weight is a sum of floats, so a full bag can land a hair above the limit: three units of
    // 0.1 add up to slightly more than 0.3, which a bare comparison would refuse.
    return phase_allows && encounter_resolved && !is_finished &&
           selected_weight() <= capacity + CAPACITY_TOLERANCE;
}

void ExplorationSession::roll_encounter(double modifier, const QString& stage_id) {
    // Draw order is part of the save format: one real, then on a hit one real and one integer.
    const double chance = std::clamp(encounter_chance + modifier, 0.0, MAX_ENCOUNTER_CHANCE);
    const double roll = encounter_rng_.randf();
    encounter_triggered = roll < chance;
    // Each roll overwrites the previous encounter, which is why choices are refused while one is
    // pending.
    encounter_resolved = !encounter_triggered;
    encounter_enemy_id.clear();
    encounter_stage_id = encounter_triggered ? stage_id : QString();
    if (!encounter_triggered) return;
    const double pool_roll = encounter_rng_.randf();
    const QStringList& pool = pool_roll < monster_chance ? monster_enemy_pool : ordinary_enemy_pool;
    if (pool.isEmpty()) {
        // The integer is drawn even though there is nothing to pick, so later draws stay at the
        // same place in the sequence.
        encounter_rng_.randi_range(0, 0);
        encounter_enemy_id = DEFAULT_ORDINARY_ENEMY;
        return;
    }
    const qint64 index = encounter_rng_.randi_range(0, pool.size() - 1);
    encounter_enemy_id = pool.at(index);
}

Record ExplorationSession::stage_snapshot() const {
    Record snapshot = Record::object();
    // Without stages the snapshot carries no status text and no options, just the search flag.
    if (!uses_staged_exploration()) {
        snapshot["staged"] = false;
        snapshot["phase_id"] = to_std(ExplorationStageCatalog::PHASE_LEGACY);
        snapshot["is_searched"] = is_searched;
        return snapshot;
    }
    snapshot["staged"] = true;
    snapshot["phase_id"] = to_std(phase_id);
    snapshot["status_text"] = status_text_for(phase_id);
    Record options = Record::array();
    const QString id = location->location_id;
    if (phase_id == ExplorationStageCatalog::PHASE_APPROACH) {
        // Works on copies, so the summary is added to the snapshot's option and not to the
        // catalog's.
        for (Record option : ExplorationStageCatalog::approach_options(id)) {
            option["summary"] = to_std(ExplorationStageCatalog::option_summary(option, true));
            options.push_back(std::move(option));
        }
    } else if (phase_id == ExplorationStageCatalog::PHASE_DEPTH_CHOICE) {
        for (Record option : ExplorationStageCatalog::depth_options(id)) {
            option["summary"] = to_std(ExplorationStageCatalog::option_summary(option, false));
            options.push_back(std::move(option));
        }
    }
    snapshot["options"] = std::move(options);
    snapshot["is_searched"] = is_searched;
    return snapshot;
}

// Looks the id up only among the options of the current phase. An id left over from an earlier
// phase gives an empty record, which choose_stage_option() treats as a refusal.
Record ExplorationSession::stage_option(const QString& option_id) const {
    if (!uses_staged_exploration()) return Record::object();
    const QString id = location->location_id;
    if (phase_id == ExplorationStageCatalog::PHASE_APPROACH)
        return ExplorationStageCatalog::approach_option(id, option_id);
    if (phase_id == ExplorationStageCatalog::PHASE_DEPTH_CHOICE)
        return ExplorationStageCatalog::depth_option(id, option_id);
    return Record::object();
}

Record ExplorationSession::choose_stage_option(const QString& option_id) {
    // A refusal returns an empty record and changes nothing; a success returns the option with
    // three result fields added.
    if (is_finished || !uses_staged_exploration() || encounter_pending()) return Record::object();
    Record option = stage_option(option_id);
    if (option.empty()) return Record::object();

    // Negative costs count as 0, so no option can give back time or threat.
    const qint64 minutes = std::max<qint64>(0, rec::get_int(option, "elapsed_minutes", 0));
    const qint64 pressure = std::max<qint64>(0, rec::get_int(option, "threat_pressure", 0));
    const double modifier = rec::get_real(option, "encounter_modifier", 0.0);

    if (phase_id == ExplorationStageCatalog::PHASE_APPROACH) {
        chosen_approach_id = option_id;
        approach_encounter_checked = true;
        // The phase moves on before the roll, while the roll is labelled with the phase the choice
        // was made in.
        phase_id = ExplorationStageCatalog::PHASE_SEARCH;
        extra_elapsed_minutes = saturating_add(extra_elapsed_minutes, minutes);
        extra_threat_pressure = saturating_add(extra_threat_pressure, pressure);
        roll_encounter(modifier, ExplorationStageCatalog::PHASE_APPROACH);
    } else {
        deep_encounter_checked = true;
        // Leaving adds no time and no threat and makes no encounter roll.
        if (option_id == ExplorationStageCatalog::LEAVE_NOW) {
            // Whatever the search held back stays behind.
            hidden_loot.clear();
            phase_id = ExplorationStageCatalog::PHASE_LOOT;
        } else {
            went_deeper = true;
            // Reveal before the roll, so the deeper loot is already found when a fight starts.
            reveal_hidden(1.0);
            phase_id = ExplorationStageCatalog::PHASE_LOOT;
            extra_elapsed_minutes = saturating_add(extra_elapsed_minutes, minutes);
            extra_threat_pressure = saturating_add(extra_threat_pressure, pressure);
            roll_encounter(modifier, ExplorationStageCatalog::PHASE_DEPTH_CHOICE);
        }
    }

    option["success"] = true;
    // After leaving this reads false, because the earlier encounter had to be resolved before the
    // choice was accepted.
    option["encounter_triggered"] = encounter_triggered && !encounter_resolved;
    option["phase_id"] = to_std(phase_id);
    return option;
}

bool ExplorationSession::search() {
    // Only one search per expedition, even if it finds nothing.
    if (is_finished || is_searched || !location || encounter_pending()) return false;
    const bool staged = uses_staged_exploration();
    if (staged && phase_id != ExplorationStageCatalog::PHASE_SEARCH) return false;
    is_searched = true;
    if (staged) {
        // The whole find is drawn at once and parked here. What the depth choice reveals later is
        // therefore already fixed, and going deeper makes no new loot draw.
        hidden_loot.append(generate_loot_pool());
        const Record route =
            ExplorationStageCatalog::approach_option(location->location_id, chosen_approach_id);
        // The chosen route decides how much shows up now; the default ratio covers a route that
        // names none.
        reveal_hidden(rec::get_real(route, "reveal_ratio", DEFAULT_REVEAL_RATIO));
        phase_id = ExplorationStageCatalog::PHASE_DEPTH_CHOICE;
    } else {
        // Merged one by one rather than assigned, so table entries with the same item and weight
        // share a stack and combat loot won earlier is kept.
        for (const ExplorationLootStack& stack : generate_loot_pool())
            merge_loot(stack.item_id, stack.quantity, stack.unit_weight);
    }
    return true;
}

QList<ExplorationLootStack> ExplorationSession::generate_loot_pool() {
    QList<ExplorationLootStack> pool;
    if (!location) return pool;
    for (const auto& entry : location->loot_entries) {
        if (!entry) continue;
        // Each entry draws one real, and an integer only when it is found. Reordering the table or
        // adding an entry therefore changes the finds of the entries after it for the same seed.
        const double roll = loot_rng_.randf();
        if (roll > entry->find_chance) continue;
        // Kept inside the checked ranges, so a broken table cannot yield negative stacks.
        const qint64 low = std::max<qint64>(0, entry->min_quantity);
        // A maximum below the minimum collapses to the minimum: 5 to 2 is drawn as 5 to 5.
        const qint64 high = std::max(low, entry->max_quantity);
        const qint64 quantity = loot_rng_.randi_range(low, high);
        if (quantity <= 0) continue;
        ExplorationLootStack stack;
        stack.item_id = entry->item_id;
        stack.quantity = quantity;
        stack.unit_weight = std::max(0.0, entry->unit_weight);
        pool.append(stack);
    }
    return pool;
}

// Moves a share of each hidden stack into the visible loot and keeps the rest hidden. Stacks of
// 10, 3 and 4 at a ratio of 0.35 reveal 3, 1 and 0 and leave 7, 2 and 4. A ratio of 1 or more
// reveals everything and leaves the hidden list empty.
void ExplorationSession::reveal_hidden(double ratio) {
    const qsizetype count = hidden_loot.size();
    QList<ExplorationLootStack> remainders;
    for (qsizetype i = 0; i < count; ++i) {
        const ExplorationLootStack& stack = hidden_loot.at(i);
        const qint64 quantity = stack.quantity;
        qint64 revealed = 0;
        // A lone stack is not held back, so a search that found something always shows at least
        // one unit.
        if (ratio < 1.0 && count > 1 && i == count - 1) {
            revealed = 0;  // the last stack waits for a deeper search
        } else if (ratio >= 1.0) {
            revealed = quantity;
        } else {
            const double share = std::clamp(ratio, 0.0, 1.0);
            revealed = static_cast<qint64>(std::floor(static_cast<double>(quantity) * share));
            // Rounding down could reveal nothing: 2 units at 0.25 give 0, which is raised to 1.
            revealed = std::clamp<qint64>(revealed, 1, std::max<qint64>(1, quantity));
            // Never more than the stack holds, or the remainder would turn negative.
            revealed = std::min(revealed, quantity);
        }
        // A revealed amount of 0 is ignored by merge_loot(), so the withheld stack leaves no empty
        // row.
        merge_loot(stack.item_id, revealed, stack.unit_weight);
        if (quantity - revealed > 0) {
            ExplorationLootStack rest;
            rest.item_id = stack.item_id;
            rest.quantity = quantity - revealed;
            rest.unit_weight = stack.unit_weight;
            remainders.append(rest);
        }
    }
    // Replaced only after the loop, which reads its stacks by reference from the old list.
    hidden_loot = remainders;
}

void ExplorationSession::merge_loot(const QString& item_id, qint64 quantity, double unit_weight) {
    if (quantity <= 0) return;
    for (ExplorationLootStack& stack : generated_loot) {
        // The weight has to match as well, because a stack has one unit weight for all its units.
        // The same item with another weight gets a stack of its own.
        if (stack.item_id == item_id && is_equal_approx(stack.unit_weight, unit_weight)) {
            // Growing a stack in place keeps its index and the amount already selected.
            stack.quantity = saturating_add(stack.quantity, quantity);
            return;
        }
    }
    ExplorationLootStack stack;
    stack.item_id = item_id;
    stack.quantity = quantity;
    stack.unit_weight = unit_weight;
    stack.selected_quantity = 0;
    // New stacks go at the end, so the indices used for selection stay valid.
    generated_loot.append(stack);
}

bool ExplorationSession::set_selected_quantity(qsizetype loot_index, qint64 quantity) {
    if (is_finished || loot_index < 0 || loot_index >= generated_loot.size()) return false;
    ExplorationLootStack& stack = generated_loot[loot_index];
    // Only the stack size limits the selection. Overloading is allowed here and stops the return
    // in can_return().
    if (quantity < 0 || quantity > stack.quantity) return false;
    stack.selected_quantity = quantity;
    return true;
}

bool ExplorationSession::toggle_loot(qsizetype loot_index, bool selected) {
    // Checked here as well, because the quantity is read from the stack before
    // set_selected_quantity() does its own check.
    if (loot_index < 0 || loot_index >= generated_loot.size()) return false;
    return set_selected_quantity(loot_index, selected ? generated_loot.at(loot_index).quantity : 0);
}

bool ExplorationSession::resolve_encounter() {
    // Returns false when there is no open encounter, so a second call for the same fight has no
    // effect.
    if (is_finished || !encounter_pending()) return false;
    encounter_resolved = true;
    return true;
}

bool ExplorationSession::add_combat_loot(const QString& item_id, qint64 quantity,
                                         double unit_weight) {
    if (is_finished || !game_ids::ITEM_IDS.contains(item_id) || quantity <= 0) return false;
    // The negated comparison also rejects a weight that is not a number, which a plain "less than
    // 0" test would let through.
    if (!(unit_weight >= 0.0) || !std::isfinite(unit_weight)) return false;
    // Goes straight to the visible loot, so leaving early, which clears only the hidden stacks,
    // does not cost it.
    merge_loot(item_id, quantity, unit_weight);
    return true;
}

QList<Record> ExplorationSession::get_selected_loot() const {
    QList<Record> entries;
    for (const ExplorationLootStack& stack : generated_loot) {
        if (stack.selected_quantity > 0)
            entries.append(
                loot_entry_record(stack.item_id, stack.selected_quantity, stack.unit_weight));
    }
    return entries;
}

QList<Record> ExplorationSession::confirm_return() {
    if (!can_return()) return {};
    // Only selected amounts are handed over: 3 picked from a stack of 10 give an entry of 3.
    QList<Record> entries = get_selected_loot();
    is_confirmed = true;
    // Makes a second confirmation fail in can_return(), so the same loot cannot be handed out
    // twice.
    is_finished = true;
    return entries;
}

void ExplorationSession::interrupt() {
    // An interruption that comes after a confirmed return cannot revoke it.
    if (is_finished) return;
    is_finished = true;
    is_confirmed = false;
}

qint64 ExplorationSession::draw_refresh_days() {
    if (!location) return 0;
    // At least one day whatever the definition says: a range of 0 to 0 is drawn as 1 to 1. Only a
    // session without a location gives 0.
    const qint64 low = std::max<qint64>(1, location->refresh_min_days);
    const qint64 high = std::max(low, location->refresh_max_days);
    // Uses the loot generator, so the result depends on the loot draws made before it, and each
    // call gives a fresh number.
    return loot_rng_.randi_range(low, high);
}
