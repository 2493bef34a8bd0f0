/*
 * Turns a running expedition into a Record, checks such a Record, and rebuilds the session from
 * it. Restoring runs the full check first and changes no member unless the error list is empty, so
 * a refused state leaves the session as it was. The reading code after that relies on the check,
 * above all for the two generator states, which are parsed without a second test. Checker and
 * reader share the party helper and the same integer conversion, so the values checked are the
 * values restored; a change to one side needs the matching change on the other.
 */
#include "exploration/exploration_session_state.h"

#include "common/game_ids.h"
#include "exploration/exploration_session.h"
#include "exploration/exploration_stage_catalog.h"

#include <algorithm>
#include <cmath>

namespace {

// Starts the messages built below, either as the head of a member path (".capacity") or as the
// subject of a sentence (" requires at least one resident"), hence the leading dot or space in the
// pieces added to it.
const QString kPrefix = QStringLiteral("exploration.active_session");

// An id as it appears in a message; a non-text entry is shown as its JSON.
QString entry_text(const Record& value) {
    // A party entry such as the number 7 becomes the text "7" and is then looked up like any other
    // id, so the message can show what was found.
    if (value.is_string()) return rec::to_text(value);
    return QString::fromStdString(value.dump());
}

// A number member, or nothing when it is missing or not a number.
std::optional<double> number_of(const Record& state, std::string_view key) {
    const Record* value = rec::find(state, key);
    if (!value || !rec::is_number(*value)) return std::nullopt;
    // NaN serves as the fallback and is then turned into "nothing", so callers can compare the
    // result with plain < and >. A NaN would fail both comparisons and slip through a range check.
    const double number = rec::to_real(*value, std::nan(""));
    if (std::isnan(number)) return std::nullopt;
    return number;
}

// Reads the party from resident_ids, or from the single resident_id when that list is missing,
// empty or not an array. An empty list with resident_id "a" gives the party ["a"]. Order and
// repeats are kept, because the validation has to see repeats to report them.
QStringList party_ids_of(const Record& state, bool* list_malformed) {
    const Record* ids = rec::find(state, "resident_ids");
    // Set before the fallback, since a malformed list still yields a party from resident_id and
    // the result alone would not show the problem. The caller may pass null, as restore_state does
    // once the state has been checked.
    if (list_malformed) *list_malformed = ids && !ids->is_array();
    QStringList party;
    if (ids && ids->is_array() && !ids->empty()) {
        for (const Record& id : *ids) party << entry_text(id);
        return party;
    }
    const QString single = rec::get_text(state, "resident_id");
    if (!single.isEmpty()) party << single;
    return party;
}

// Appends one message per broken rule, so a single entry can add several. A missing list is
// accepted; a list of the wrong type ends the check at once.
void check_loot_list(const Record& state, const char* key, bool with_selection,
                     QStringList& errors) {
    const Record* list = rec::find(state, key);
    if (!list) return;
    if (!list->is_array()) {
        errors << QStringLiteral("%1.%2 must be an Array").arg(kPrefix, QLatin1String(key));
        return;
    }
    for (const Record& entry : *list) {
        if (!entry.is_object()) {
            errors << QStringLiteral("%1 %2 entries must be Dictionaries")
                          .arg(kPrefix, QLatin1String(key));
            // The member lookups below need an object, so a bad entry is skipped while the rest of
            // the list is still checked.
            continue;
        }
        const Record* item = rec::find(entry, "item_id");
        const QString item_id = item ? entry_text(*item) : QString();
        if (!item || !item->is_string() || !game_ids::ITEM_IDS.contains(item_id))
            errors << QStringLiteral("%1 loot uses an unknown item: %2").arg(kPrefix, item_id);
        const std::optional<double> quantity = number_of(entry, "quantity");
        // Two readings of one member: number_of catches a missing or non-numeric value, and the
        // whole number is what loot_of will store, so the limit is tested on that one.
        const qint64 whole_quantity = rec::get_int(entry, "quantity", 0);
        if (!quantity || whole_quantity <= 0)
            errors << QStringLiteral("%1 loot quantity must be positive").arg(kPrefix);
        if (with_selection) {
            const std::optional<double> selected = number_of(entry, "selected_quantity");
            // The fallback of -1 lies outside the allowed range. With a quantity of 3, selections
            // from 0 to 3 pass and 4 is refused; choosing nothing from a stack is valid.
            const qint64 whole_selected = rec::get_int(entry, "selected_quantity", -1);
            if (!selected || whole_selected < 0 || whole_selected > whole_quantity)
                errors << QStringLiteral("%1 selected loot quantity is invalid").arg(kPrefix);
        }
        const std::optional<double> weight = number_of(entry, "unit_weight");
        if (!weight || *weight < 0.0)
            errors << QStringLiteral("%1 loot weight must be >= 0").arg(kPrefix);
    }
}

// Expects a list that check_loot_list has passed with the same with_selection value; it reports
// nothing itself.
QList<ExplorationLootStack> loot_of(const Record& state, const char* key, bool with_selection) {
    QList<ExplorationLootStack> stacks;
    for (const Record& entry : rec::get_list(state, key)) {
        ExplorationLootStack stack;
        stack.item_id = rec::get_text(entry, "item_id");
        stack.quantity = rec::get_int(entry, "quantity", 0);
        stack.unit_weight = std::max(0.0, rec::get_real(entry, "unit_weight", 0.0));
        // Hidden stacks start with nothing selected, as a selection applies to found loot alone.
        stack.selected_quantity = with_selection ? rec::get_int(entry, "selected_quantity", 0) : 0;
        stacks.append(stack);
    }
    return stacks;
}

Record loot_list_record(const QList<ExplorationLootStack>& stacks, bool with_selection) {
    Record list = Record::array();
    for (const ExplorationLootStack& stack : stacks)
        list.push_back(stack.to_record(with_selection));
    return list;
}

}  // namespace

// Accepts an optional minus sign followed by ASCII digits, and nothing else. "-12" parses; "",
// "-", "+5" and " 5" give no value.
std::optional<qint64> ExplorationSessionState::parse_state_text(const QString& text) {
    // Index of the first digit. For "-" it is 1, equal to the size, so the next line refuses a
    // sign without digits; for empty text both are 0.
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() <= start) return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        // QChar::isDigit also accepts decimal digits of other scripts, so the code point is
        // limited to ASCII as well. The loop also keeps out surrounding spaces, which toLongLong
        // would tolerate.
        if (!text.at(i).isDigit() || text.at(i).unicode() > 0x7f) return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // Digits alone do not guarantee a fit: 9223372036854775808 is one above the largest qint64 and
    // is refused here.
    if (!ok) return std::nullopt;
    return value;
}

// The member names are the contract with state_validation_errors and restore_state; renaming one
// here needs the same change there. A finished session can be exported, but the check refuses to
// load it.
Record ExplorationSession::export_state() const {
    Record state = Record::object();
    state["location_id"] = to_std(location_id());
    state["resident_id"] = to_std(resident_id);
    state["resident_ids"] = rec::from_string_list(resident_ids);
    state["capacity"] = capacity;
    state["generated_loot"] = loot_list_record(generated_loot, true);
    state["hidden_loot"] = loot_list_record(hidden_loot, false);
    state["phase_id"] = to_std(phase_id);
    state["chosen_approach_id"] = to_std(chosen_approach_id);
    state["approach_encounter_checked"] = approach_encounter_checked;
    state["deep_encounter_checked"] = deep_encounter_checked;
    state["went_deeper"] = went_deeper;
    state["extra_elapsed_minutes"] = extra_elapsed_minutes;
    state["extra_threat_pressure"] = extra_threat_pressure;
    state["is_searched"] = is_searched;
    state["is_finished"] = is_finished;
    state["is_confirmed"] = is_confirmed;
    state["encounter_chance"] = encounter_chance;
    state["encounter_triggered"] = encounter_triggered;
    state["encounter_resolved"] = encounter_resolved;
    state["encounter_enemy_id"] = to_std(encounter_enemy_id);
    state["encounter_stage_id"] = to_std(encounter_stage_id);
    state["monster_chance"] = monster_chance;
    state["monster_enemy_pool"] = rec::from_string_list(monster_enemy_pool);
    state["ordinary_enemy_pool"] = rec::from_string_list(ordinary_enemy_pool);
    state["danger_sense_active"] = danger_sense_active;
    state["visibility_multiplier"] = visibility_multiplier;
    state["danger_intel"] = to_std(danger_intel);
    // Generator states are stored as text because a reader that holds JSON numbers as doubles
    // cannot keep every integer above 2^53 exact, and one changed bit would give a different
    // sequence.
    state["rng_state"] = to_std(ExplorationSessionState::state_text(loot_rng_.state()));
    state["encounter_rng_state"] =
        to_std(ExplorationSessionState::state_text(encounter_rng_.state()));
    return state;
}

// Judges the given state without looking at this session's own fields, and collects messages
// instead of stopping at the first. An empty list means the state is accepted.
QStringList ExplorationSession::state_validation_errors(const Record& state) const {
    QStringList errors;
    const QString location = rec::get_text(state, "location_id");
    if (location.isEmpty()) errors << kPrefix + QStringLiteral(".location_id is required");

    bool ids_malformed = false;
    const QStringList party = party_ids_of(state, &ids_malformed);
    if (ids_malformed) errors << kPrefix + QStringLiteral(".resident_ids must be an Array");
    if (party.isEmpty()) errors << kPrefix + QStringLiteral(" requires at least one resident");
    if (party.size() > MAX_PARTY_SIZE)
        errors << kPrefix + QStringLiteral(" supports at most four residents");
    QStringList seen;
    for (const QString& id : party) {
        if (!game_ids::RESIDENT_IDS.contains(id))
            errors << QStringLiteral("%1 uses an unknown resident: %2").arg(kPrefix, id);
        else if (seen.contains(id))
            errors << kPrefix + QStringLiteral(" resident_ids must be unique");
        // Unknown ids are recorded too, but the lookup above comes first: a known id listed twice
        // gives one "unique" error, while an unknown id listed twice is reported as unknown both
        // times.
        seen << id;
    }

    const std::optional<double> saved_capacity = number_of(state, "capacity");
    if (!saved_capacity || *saved_capacity < 0.0)
        errors << kPrefix + QStringLiteral(".capacity must be >= 0");

    check_loot_list(state, "generated_loot", true, errors);
    check_loot_list(state, "hidden_loot", false, errors);

    // A state without phase_id skips this whole block, including the two extra_ checks, because
    // restore_state then sets those members itself and ignores any saved values.
    if (const Record* phase_value = rec::find(state, "phase_id")) {
        const QString phase = rec::to_text(*phase_value);
        // Phase and location must agree both ways: a location with a stage profile refuses the
        // legacy phase, and one without a profile accepts no other.
        const bool profiled = ExplorationStageCatalog::has_profile(location);
        if (phase == ExplorationStageCatalog::PHASE_LEGACY) {
            if (profiled)
                errors << kPrefix + QStringLiteral(" profiled location cannot use legacy phase");
        } else if (!phase_value->is_string() ||
                   !ExplorationStageCatalog::VALID_PHASE_IDS.contains(phase)) {
            errors << kPrefix + QStringLiteral(".phase_id is unknown");
        } else if (!profiled) {
            errors << kPrefix + QStringLiteral(" staged phase requires a location profile");
        } else {
            // The approach phase is where the route is still to be chosen, so it must be empty
            // there. Later phases need a route the catalog knows for this location, proved by the
            // option found carrying the same id.
            const QString route = rec::get_text(state, "chosen_approach_id");
            if (phase == ExplorationStageCatalog::PHASE_APPROACH) {
                if (!route.isEmpty())
                    errors << kPrefix +
                                  QStringLiteral(" approach phase cannot already have a route");
            } else if (route.isEmpty() ||
                       rec::get_text(ExplorationStageCatalog::approach_option(location, route),
                                     "id") != route) {
                errors << kPrefix + QStringLiteral(".chosen_approach_id is unknown");
            }
        }
        if (rec::get_int(state, "extra_elapsed_minutes", 0) < 0)
            errors << kPrefix + QStringLiteral(".extra_elapsed_minutes must be >= 0");
        if (rec::get_int(state, "extra_threat_pressure", 0) < 0)
            errors << kPrefix + QStringLiteral(".extra_threat_pressure must be >= 0");
    }

    // Required, unlike monster_chance below, which may be absent and is then restored as 0. Both
    // ends of the range are allowed, so exactly 0.95 passes.
    const std::optional<double> chance = number_of(state, "encounter_chance");
    if (!chance || *chance < 0.0 || *chance > MAX_ENCOUNTER_CHANCE)
        errors << kPrefix + QStringLiteral(".encounter_chance must be between 0 and 0.95");

    const std::optional<double> visibility = number_of(state, "visibility_multiplier");
    if (!visibility || *visibility < 0.0)
        errors << kPrefix + QStringLiteral(".visibility_multiplier must be >= 0");

    if (rec::has(state, "monster_chance")) {
        const std::optional<double> monster = number_of(state, "monster_chance");
        if (!monster || *monster < 0.0 || *monster > 1.0)
            errors << kPrefix + QStringLiteral(".monster_chance must be between 0 and 1");
    }

    if (const Record* enemy = rec::find(state, "encounter_enemy_id")) {
        const QString id = rec::to_text(*enemy);
        // Empty text is valid and means no enemy is named; restore_state fills in a default if an
        // encounter was triggered.
        if (!enemy->is_string() || (!id.isEmpty() && !game_ids::ENEMY_IDS.contains(id)))
            errors << kPrefix + QStringLiteral(" uses an unknown encounter enemy");
    }

    if (const Record* stage = rec::find(state, "encounter_stage_id")) {
        const QString id = rec::to_text(*stage);
        // The phases an encounter may be recorded under. Letting encounters start in another phase
        // means adding it here, or states saved from it will be refused.
        static const QStringList stage_ids = {ExplorationStageCatalog::PHASE_LEGACY,
                                              ExplorationStageCatalog::PHASE_APPROACH,
                                              ExplorationStageCatalog::PHASE_DEPTH_CHOICE};
        if (!stage->is_string() || (!id.isEmpty() && !stage_ids.contains(id)))
            errors << kPrefix + QStringLiteral(".encounter_stage_id is unknown");
    }

    for (const char* key : {"monster_enemy_pool", "ordinary_enemy_pool"}) {
        const Record* pool = rec::find(state, key);
        // A missing pool is fine, since build_enemy_pool supplies the default enemy on restore.
        if (!pool) continue;
        if (!pool->is_array()) {
            errors << QStringLiteral("%1.%2 must be an Array").arg(kPrefix, QLatin1String(key));
            continue;
        }
        for (const Record& id : *pool) {
            if (!id.is_string() || !game_ids::ENEMY_IDS.contains(rec::to_text(id)))
                errors << QStringLiteral("%1.%2 uses an unknown enemy")
                              .arg(kPrefix, QLatin1String(key));
        }
    }

    if (rec::get_flag(state, "is_finished", false))
        errors << kPrefix + QStringLiteral(" must not already be finished");

    // Both states are mandatory: restore_state dereferences the parsed values directly, so
    // loosening this check would need a fallback there.
    for (const char* key : {"rng_state", "encounter_rng_state"}) {
        const Record* value = rec::find(state, key);
        if (!value || !value->is_string() ||
            !ExplorationSessionState::parse_state_text(rec::to_text(*value)))
            errors << QStringLiteral("%1.%2 must be an integer string")
                          .arg(kPrefix, QLatin1String(key));
    }
    return errors;
}

// Returns false for a null definition or a state with any error, before the first assignment. On
// success each saved field is overwritten, so the object may have held another trip before.
bool ExplorationSession::restore_state(const Record& state, const LocationDefinition* definition) {
    if (!definition || !state_validation_errors(state).isEmpty()) return false;

    location = *definition;
    resident_ids = party_ids_of(state, nullptr);
    // The leader is taken from the party and not from the saved resident_id: with resident_ids
    // ["a", "b"] and resident_id "b", it becomes "a".
    resident_id = resident_ids.isEmpty() ? QString() : resident_ids.first();
    capacity = std::max(0.0, rec::get_real(state, "capacity", 0.0));

    generated_loot = loot_of(state, "generated_loot", true);
    hidden_loot = loot_of(state, "hidden_loot", false);
    // Must be read before the phase, because the branch for states without phase_id derives the
    // phase from it.
    is_searched = rec::get_flag(state, "is_searched", false);

    if (rec::has(state, "phase_id")) {
        phase_id = rec::get_text(state, "phase_id");
        chosen_approach_id = rec::get_text(state, "chosen_approach_id");
        approach_encounter_checked = rec::get_flag(state, "approach_encounter_checked", false);
        deep_encounter_checked = rec::get_flag(state, "deep_encounter_checked", false);
        went_deeper = rec::get_flag(state, "went_deeper", false);
        extra_elapsed_minutes =
            std::max<qint64>(0, rec::get_int(state, "extra_elapsed_minutes", 0));
        extra_threat_pressure =
            std::max<qint64>(0, rec::get_int(state, "extra_threat_pressure", 0));
    } else {
        // Saved before the staged search existed: every location was searched in one step.
        if (uses_staged_exploration())
            phase_id = is_searched ? ExplorationStageCatalog::PHASE_LOOT
                                   : ExplorationStageCatalog::PHASE_APPROACH;
        else
            phase_id = ExplorationStageCatalog::PHASE_LEGACY;
        // Set explicitly, so that nothing from an earlier trip held by this object remains.
        chosen_approach_id.clear();
        approach_encounter_checked = false;
        deep_encounter_checked = false;
        went_deeper = false;
        extra_elapsed_minutes = 0;
        extra_threat_pressure = 0;
    }

    // The check has already refused finished states, and a trip that is still running cannot have
    // been confirmed, so the saved is_confirmed is not read.
    is_finished = false;
    is_confirmed = false;

    encounter_chance = rec::get_real(state, "encounter_chance", 0.0);
    encounter_triggered = rec::get_flag(state, "encounter_triggered", false);
    // When the flag is missing, the encounter counts as resolved and no fight is pending; a saved
    // false brings the waiting fight back.
    encounter_resolved = rec::get_flag(state, "encounter_resolved", true);
    encounter_enemy_id = rec::get_text(state, "encounter_enemy_id");
    if (encounter_triggered && encounter_enemy_id.isEmpty())
        encounter_enemy_id = DEFAULT_ORDINARY_ENEMY;
    encounter_stage_id = rec::get_text(state, "encounter_stage_id");
    // Tests for presence, not for emptiness: an absent stage becomes legacy, while a stage saved
    // as empty text stays empty. The enemy id above is replaced in both cases.
    if (encounter_triggered && !rec::has(state, "encounter_stage_id"))
        encounter_stage_id = ExplorationStageCatalog::PHASE_LEGACY;
    monster_chance = rec::get_real(state, "monster_chance", 0.0);
    monster_enemy_pool =
        build_enemy_pool(rec::get_string_list(state, "monster_enemy_pool"), DEFAULT_MONSTER_ENEMY);
    ordinary_enemy_pool = build_enemy_pool(rec::get_string_list(state, "ordinary_enemy_pool"),
                                           DEFAULT_ORDINARY_ENEMY);

    danger_sense_active = rec::get_flag(state, "danger_sense_active", false);
    visibility_multiplier = rec::get_real(state, "visibility_multiplier", 1.0);
    danger_intel = rec::get_text(state, "danger_intel");

    // Never reseeded: later draws continue the saved sequences.
    loot_rng_.set_state(
        *ExplorationSessionState::parse_state_text(rec::get_text(state, "rng_state")));
    // The two generators are restored separately, so draws from one do not shift the sequence of
    // the other.
    encounter_rng_.set_state(
        *ExplorationSessionState::parse_state_text(rec::get_text(state, "encounter_rng_state")));
    return true;
}
