/*
 * Decides when a survivor turns up, who it is and whether they may stay. advance_day and
 * discover_search_candidate fill pending_visitor, scan_signal fills pending_signal, and none of
 * the three starts an event while either slot is taken. An answer empties the slot: accepting,
 * helping and refusing go through _resolve_visitor, while rescuing and abandoning start the scan
 * cooldown. Both ways of joining end in _recruit, which adds the id to recruited_ids. The seed,
 * days and counters set by initialize or restore_state feed the salts, so the moment at which a
 * counter rises is part of the result.
 */
#include "recruitment/recruitment_manager.h"

#include "common/approx.h"
#include "common/seeded_random.h"
#include "items/inventory_manager.h"
#include "residents/resident_vitals.h"

#include <algorithm>
#include <cstdint>

namespace {

// The visitor, search and radio ids are written into pending records, which are saved, so a
// changed spelling would no longer match existing saves.
const QString kSourceVisitor = QStringLiteral("visitor");
const QString kSourceSearch = QStringLiteral("search");
const QString kSourceRadio = QStringLiteral("radio");
// Pending signals carry kSourceRadio; this id goes out only with resident_recruited, once a rescue
// has succeeded.
const QString kSourceRadioRescue = QStringLiteral("radio_rescue");

// The decisions' salts; arithmetic stays unsigned so large days or counts wrap, never overflow.
std::uint64_t u(qint64 v) { return static_cast<std::uint64_t>(v); }

}  // namespace

RecruitmentManager::RecruitmentManager(std::shared_ptr<const RecruitmentConfig> c, QObject* parent)
    : QObject(parent), config(std::move(c)) {
    setObjectName(QStringLiteral("RecruitmentManager"));
    // The config member is already set here, so _config() reads the given settings. From day 1
    // with a delay of 3, the first arrival is possible on day 4.
    next_visitor_eligible_day = current_absolute_day + _config().first_visitor_delay_days;
}

// Without a config the default settings apply, so callers need no null check. The candidate list
// is not covered by this: available_candidate_ids returns nothing when config is null, and then no
// event can start.
const RecruitmentConfig& RecruitmentManager::_config() const {
    static const RecruitmentConfig defaults;
    return config ? *config : defaults;
}

// Overwrites every saved field and keeps the config. Open events vanish without a signal.
void RecruitmentManager::initialize(qint64 random_seed, qint64 absolute_day) {
    seed = random_seed;
    // Days start at 1, which leaves 0 free to mean "never" in last_scan_day and
    // recruited_absolute_day. The day must be set before next_visitor_eligible_day is derived from
    // it.
    current_absolute_day = std::max<qint64>(absolute_day, 1);
    recruited_ids.clear();
    pending_visitor = Record::object();
    pending_signal = Record::object();
    visitor_history = Record::array();
    next_visitor_eligible_day = current_absolute_day + _config().first_visitor_delay_days;
    scan_count = 0;
    search_count = 0;
    searches_since_candidate = 0;
    recruited_absolute_day = 0;
    last_scan_day = 0;
    scan_cooldown_until_day = 0;
}

// The result depends on nothing but seed and salt, so asking twice gives the same answer. With
// seed 0 and salt 2 the generator starts from 2 * 7919 + 97 = 15935. A change to this formula
// changes how existing saves continue.
double RecruitmentManager::_roll_real(std::uint64_t salt) const {
    SeededRandom rng(u(seed) ^ (salt * 7919u + 97u));
    return rng.randf();
}

// Seeds its generator exactly as _roll_real does, so decisions that share a salt would be linked.
// The count must be at least 1, or the range is empty; both callers test for an empty list first.
qint64 RecruitmentManager::_roll_index(std::uint64_t salt, qint64 count) const {
    SeededRandom rng(u(seed) ^ (salt * 7919u + 97u));
    return rng.randi_range(0, count - 1);
}

// Keeps the config's order, on which _choose_candidate relies when it picks by index: reordering
// the list changes whom a given roll yields. An id listed twice appears once and weighs no more
// than the others.
QStringList RecruitmentManager::available_candidate_ids() const {
    QStringList out;
    if (!config) return out;
    for (const QString& id : config->candidate_ids())
        if (!recruited_ids.contains(id) && !out.contains(id)) out << id;
    return out;
}

// Returns an empty id when nobody is left; the callers rule that out beforehand with
// is_all_candidates_recruited.
QString RecruitmentManager::_choose_candidate(std::uint64_t salt) const {
    const QStringList available = available_candidate_ids();
    if (available.isEmpty()) return {};
    // The configured candidate comes first, without a roll, for as long as they are available. The
    // salt matters only afterwards.
    if (available.contains(_config().candidate_id)) return _config().candidate_id;
    const qint64 index = _roll_index(salt, available.size());
    return available.value(static_cast<int>(std::clamp<qint64>(index, 0, available.size() - 1)));
}

Record RecruitmentManager::_candidate_record(const QString& resident_id, const QString& source_id,
                                             const QString& location_id) const {
    const RecruitmentConfig& c = _config();
    // A resident without a profile still gets a complete record, filled from the config's general
    // texts.
    const ResidentProfile* profile = c.find_profile(resident_id);
    Record out = Record::object();
    out["resident_id"] = to_std(resident_id);
    out["display_name"] = to_std(profile ? profile->display_name : c.candidate_display_name);
    out["role_label"] = to_std(profile ? profile->role_label : QStringLiteral("幸存者"));
    out["specialty"] = to_std(profile ? profile->specialty : c.specialty);
    out["drawback"] = to_std(c.drawback_for(resident_id));
    out["source_id"] = to_std(source_id);
    out["absolute_day"] = current_absolute_day;
    // A door visitor's record has no location_id key at all. For a pending signal,
    // state_validation_errors looks this key up.
    if (source_id == kSourceSearch || source_id == kSourceRadio)
        out["location_id"] = to_std(location_id);
    return out;
}

// Returns an empty record when nobody comes. The day is stored even then, since later answers are
// dated by current_absolute_day.
Record RecruitmentManager::advance_day(qint64 absolute_day) {
    current_absolute_day = std::max<qint64>(absolute_day, 1);
    if (is_all_candidates_recruited() || _has_pending_event() ||
        current_absolute_day < next_visitor_eligible_day)
        return Record::object();
    // Waiting is counted from the first eligible day, and at the pity limit certainty replaces the
    // roll. If that day is 4 and visitor_pity_days is 3, days 4, 5 and 6 have waited 0, 1 and 2
    // days and roll; day 7 has waited 3 and brings someone for sure.
    const qint64 days_waiting = current_absolute_day - next_visitor_eligible_day;
    if (days_waiting < _config().visitor_pity_days) {
        // Day 5 after two resolved visits gives 5 + 101 * 2 = 207. A second call on the same day
        // with the same history repeats the roll rather than granting another chance.
        const std::uint64_t salt = u(current_absolute_day) + 101u * visitor_history.size();
        if (!(_roll_real(salt) < _config().visitor_base_chance)) return Record::object();
    }
    const QString candidate = _choose_candidate(31013u + 101u * u(current_absolute_day));
    // Listeners get a copy of their own: one may answer the visitor before it returns.
    const Record visitor = _candidate_record(candidate, kSourceVisitor);
    pending_visitor = visitor;
    emit visitor_arrived(visitor);
    return visitor;
}

// Any negative override selects the configured number; 0 is a real value and means no beds.
int RecruitmentManager::_capacity(int bed_capacity_override) const {
    return bed_capacity_override >= 0 ? bed_capacity_override : _config().bed_capacity;
}

// Units count alike whatever the item: 2 cans, 1 dried meat and no bars make 3. A new kind of food
// must be added here to count towards minimum_food.
int RecruitmentManager::_food_units(const InventoryManager* inventory) {
    if (!inventory) return 0;
    return inventory->get_quantity(QStringLiteral("canned_food")) +
           inventory->get_quantity(QStringLiteral("dried_meat")) +
           inventory->get_quantity(QStringLiteral("energy_bar"));
}

// Water and food are thresholds, not a price: nothing is taken from the inventory. The bed test is
// strict, so 4 residents with 4 beds leave no room for a fifth.
bool RecruitmentManager::can_accept(const InventoryManager* inventory, int living_resident_count,
                                    int bed_capacity_override) const {
    if (pending_visitor.empty() || !inventory) return false;
    if (is_recruited(rec::get_text(pending_visitor, "resident_id"))) return false;
    return living_resident_count < _capacity(bed_capacity_override) &&
           inventory->get_quantity(QStringLiteral("clean_water")) >=
               _config().minimum_clean_water &&
           _food_units(inventory) >= _config().minimum_food;
}

bool RecruitmentManager::accept_visitor(const InventoryManager* inventory,
                                        int living_resident_count, int bed_capacity_override) {
    if (!can_accept(inventory, living_resident_count, bed_capacity_override)) return false;
    // Both texts must be read before _resolve_visitor empties the slot. visitor_resolved goes out
    // before resident_recruited, so its listeners do not yet find the resident in recruited_ids.
    const QString resident_id = rec::get_text(pending_visitor, "resident_id");
    const QString source = rec::get_text(pending_visitor, "source_id") == kSourceSearch
                               ? kSourceSearch
                               : kSourceVisitor;
    _resolve_visitor(OUTCOME_ACCEPTED);
    _recruit(resident_id, source);
    return true;
}

bool RecruitmentManager::help_visitor(InventoryManager* inventory) {
    if (pending_visitor.empty() || !inventory) return false;
    // Taking the item is the last condition, so if it fails the visitor goes on waiting. A helped
    // survivor is not recruited and stays available for later events.
    if (!inventory->remove_item(_config().help_item_id, 1)) return false;
    _resolve_visitor(OUTCOME_HELPED);
    return true;
}

bool RecruitmentManager::refuse_visitor() {
    if (pending_visitor.empty()) return false;
    _resolve_visitor(OUTCOME_REFUSED);
    return true;
}

void RecruitmentManager::_resolve_visitor(const QString& outcome_id) {
    Record entry = pending_visitor;
    entry["outcome"] = to_std(outcome_id);
    entry["resolved_absolute_day"] = current_absolute_day;
    visitor_history.push_back(entry);
    pending_visitor = Record::object();
    // The extra 1 makes the gap count the full days in between: resolved on day 10 with a gap of
    // 2, days 11 and 12 stay quiet and day 13 is eligible again.
    next_visitor_eligible_day = current_absolute_day + _config().visitor_minimum_gap_days + 1;
    emit visitor_resolved(outcome_id, entry);
}

// Ignores an empty or already recruited id, which keeps duplicates out of recruited_ids. The
// signal comes last, so listeners see both slots empty and the resident listed.
void RecruitmentManager::_recruit(const QString& resident_id, const QString& source_id) {
    if (resident_id.isEmpty() || is_recruited(resident_id)) return;
    recruited_ids << resident_id;
    recruited_absolute_day = current_absolute_day;
    pending_visitor = Record::object();
    pending_signal = Record::object();
    emit resident_recruited(resident_id, source_id);
}

Record RecruitmentManager::scan_signal(qint64 absolute_day) {
    current_absolute_day = std::max<qint64>(absolute_day, 1);
    auto result = [](bool ok, const char* reason, int cost) {
        // The pressure cost is only reported, not applied, and a refused scan reports 0.
        return Record{{"success", ok}, {"reason", reason}, {"pressure_cost", ok ? cost : 0}};
    };
    // The first refusal that matches gives the reason. While a signal is open, a second scan on
    // the same day answers "already_scanned_today", and on the next day "pending_event".
    if (is_all_candidates_recruited()) return result(false, "all_recruited", 0);
    if (current_absolute_day < scan_cooldown_until_day) return result(false, "cooldown", 0);
    if (last_scan_day == current_absolute_day) return result(false, "already_scanned_today", 0);
    if (_has_pending_event()) return result(false, "pending_event", 0);

    const QStringList& locations = _config().signal_location_ids;
    QString location;
    if (!locations.isEmpty()) {
        // Place and person both use scan_count before it rises below; moving the increment up
        // would change what a given seed yields.
        const qint64 index = _roll_index(
            7001u + 313u * u(current_absolute_day) + 7919u * u(scan_count), locations.size());
        location =
            locations.value(static_cast<int>(std::clamp<qint64>(index, 0, locations.size() - 1)));
    }
    const QString candidate = _choose_candidate(31013u + 7001u + 97u * u(scan_count));
    const Record signal = _candidate_record(candidate, kSourceRadio, location);
    pending_signal = signal;
    scan_count += 1;
    last_scan_day = current_absolute_day;
    emit signal_found(signal);
    return result(true, "ok", _config().scan_pressure_cost);
}

// Energy is taken only after every check has passed, so a failed rescue costs nothing and leaves
// the signal open. Unlike can_accept, it asks for a free bed but not for water or food.
bool RecruitmentManager::rescue_signal(ResidentVitals* rescuer, int living_resident_count,
                                       int bed_capacity_override) {
    if (pending_signal.empty() || !rescuer || !rescuer->can_act()) return false;
    const double cost = _config().rescue_energy_cost;
    // Energy that falls short of the cost by no more than a rounding error still counts as enough.
    if (rescuer->energy < cost && !is_equal_approx(rescuer->energy, cost)) return false;
    if (living_resident_count >= _capacity(bed_capacity_override)) return false;

    rescuer->change_energy(-cost);
    const QString resident_id = rec::get_text(pending_signal, "resident_id");
    pending_signal = Record::object();
    // Answered on day 10 with scan_cooldown_days at 2, scans are refused through day 12 and
    // possible from day 13. It is set before _recruit so that listeners of resident_recruited
    // already see it.
    scan_cooldown_until_day = current_absolute_day + _config().scan_cooldown_days + 1;
    _recruit(resident_id, kSourceRadioRescue);
    return true;
}

bool RecruitmentManager::abandon_signal(qint64 absolute_day) {
    if (pending_signal.empty()) return false;
    // A negative day, the default, keeps the current one, while 0 becomes 1. This must be settled
    // before the cooldown is worked out.
    if (absolute_day >= 0) current_absolute_day = std::max<qint64>(absolute_day, 1);
    pending_signal = Record::object();
    scan_cooldown_until_day = current_absolute_day + _config().scan_cooldown_days + 1;
    return true;
}

bool RecruitmentManager::discover_search_candidate(const QString& location_id,
                                                   qint64 absolute_day) {
    current_absolute_day = std::max<qint64>(absolute_day, 1);
    // A search at a place outside signal_location_ids, or during an open event, leaves the
    // counters alone and brings the guaranteed meeting no closer.
    if (!_config().signal_location_ids.contains(location_id) || is_all_candidates_recruited() ||
        _has_pending_event())
        return false;
    const std::uint64_t meet_salt =
        17011u + 431u * u(current_absolute_day) + 3571u * u(search_count);
    // Both counters rise before the pity test. With search_pity_searches at 3, the first two
    // searches reach 1 and 2 and roll; if both fail, the third reaches 3 and meets someone without
    // a roll.
    search_count += 1;
    searches_since_candidate += 1;
    if (searches_since_candidate < _config().search_pity_searches &&
        _roll_real(meet_salt) >= _config().search_candidate_chance)
        return false;
    // search_count has risen by now: a search whose meeting roll used 4 picks its survivor with 5.
    const QString candidate = _choose_candidate(31013u + 17011u + 211u * u(search_count));
    const Record survivor = _candidate_record(candidate, kSourceSearch, location_id);
    pending_visitor = survivor;
    searches_since_candidate = 0;
    emit visitor_arrived(survivor);
    return true;
}

Record RecruitmentManager::status_snapshot(const InventoryManager* inventory,
                                           int living_resident_count,
                                           int bed_capacity_override) const {
    const RecruitmentConfig& c = _config();
    const int capacity = _capacity(bed_capacity_override);
    const bool all_recruited = is_all_candidates_recruited();
    const qint64 cooldown_remaining =
        std::max<qint64>(0, scan_cooldown_until_day - current_absolute_day);
    const bool scanned_today = last_scan_day == current_absolute_day;
    Record out = Record::object();
    out["all_recruited"] = all_recruited;
    out["recruited_count"] = recruited_ids.size();
    out["candidate_count"] = config ? config->candidate_ids().size() : 0;
    out["pending_visitor"] = pending_visitor;
    out["pending_signal"] = pending_signal;
    out["can_accept"] = can_accept(inventory, living_resident_count, bed_capacity_override);
    out["clean_water"] = inventory ? inventory->get_quantity(QStringLiteral("clean_water")) : 0;
    out["food"] = _food_units(inventory);
    out["bed_capacity"] = capacity;
    out["has_spare_bed"] = living_resident_count < capacity;
    out["minimum_clean_water"] = c.minimum_clean_water;
    out["minimum_food"] = c.minimum_food;
    out["help_item_count"] = inventory ? inventory->get_quantity(c.help_item_id) : 0;
    // Mirrors the four refusals of scan_signal, judged by the stored day; a new refusal there has
    // to be added here too.
    out["scan_available"] =
        !all_recruited && !_has_pending_event() && cooldown_remaining == 0 && !scanned_today;
    out["scanned_today"] = scanned_today;
    out["cooldown_remaining"] = cooldown_remaining;
    out["scan_pressure_cost"] = c.scan_pressure_cost;
    out["rescue_energy_cost"] = static_cast<qint64>(c.rescue_energy_cost);
    return out;
}

Record RecruitmentManager::export_state() const {
    Record out = Record::object();
    out["seed"] = seed;
    out["current_absolute_day"] = current_absolute_day;
    out["recruited_ids"] = rec::from_string_list(recruited_ids);
    out["pending_visitor"] = pending_visitor;
    out["pending_signal"] = pending_signal;
    out["visitor_history"] = visitor_history;
    out["next_visitor_eligible_day"] = next_visitor_eligible_day;
    out["scan_count"] = scan_count;
    out["search_count"] = search_count;
    out["searches_since_candidate"] = searches_since_candidate;
    out["recruited_absolute_day"] = recruited_absolute_day;
    out["last_scan_day"] = last_scan_day;
    out["scan_cooldown_until_day"] = scan_cooldown_until_day;
    return out;
}

// Gathers all problems instead of stopping at the first, and changes nothing. Without a config the
// candidate list is empty, so any recruited or pending resident is reported as unknown.
QStringList RecruitmentManager::state_validation_errors(const Record& state) const {
    QStringList errors;
    const QStringList candidates = config ? config->candidate_ids() : QStringList{};
    const Record* ids = rec::find(state, "recruited_ids");
    if (!ids || !ids->is_array()) {
        errors << QStringLiteral("recruitment.recruited_ids must be an Array");
    } else {
        for (const Record& id : *ids)
            if (!id.is_string() || !candidates.contains(rec::to_text(id)))
                errors << QStringLiteral("recruitment contains an unknown resident");
    }
    for (const char* key : {"pending_visitor", "pending_signal"}) {
        const Record* event = rec::find(state, key);
        if (!event || !event->is_object())
            errors << QStringLiteral("recruitment.%1 must be a Dictionary").arg(QLatin1String(key));
    }
    const Record* history = rec::find(state, "visitor_history");
    if (!history || !history->is_array())
        errors << QStringLiteral("recruitment.visitor_history must be an Array");
    // The fallback values decide whether a missing key is an error: 0 fails the tests for at least
    // 1, and -1 fails the one for scan_count, whereas missing search counters read as 0 and pass.
    if (rec::get_int(state, "next_visitor_eligible_day", 0) < 1)
        errors << QStringLiteral("recruitment.next_visitor_eligible_day must be >= 1");
    if (rec::get_int(state, "scan_count", -1) < 0)
        errors << QStringLiteral("recruitment.scan_count must be >= 0");
    if (rec::get_int(state, "search_count", 0) < 0 ||
        rec::get_int(state, "searches_since_candidate", 0) < 0)
        errors << QStringLiteral("recruitment search counters must be >= 0");
    if (rec::get_int(state, "recruited_absolute_day", 0) < 0)
        errors << QStringLiteral("recruitment.recruited_absolute_day must be >= 0");
    // Older saves lack the two scan days; they read as 0 rather than refusing the load.
    if (rec::get_int(state, "last_scan_day", 0) < 0)
        errors << QStringLiteral("recruitment.last_scan_day must be >= 0");
    if (rec::get_int(state, "scan_cooldown_until_day", 0) < 0)
        errors << QStringLiteral("recruitment.scan_cooldown_until_day must be >= 0");
    if (rec::get_int(state, "current_absolute_day", 0) < 1)
        errors << QStringLiteral("recruitment.current_absolute_day must be >= 1");

    const Record signal = rec::get_record(state, "pending_signal");
    if (!signal.empty() &&
        !_config().signal_location_ids.contains(rec::get_text(signal, "location_id")))
        errors << QStringLiteral("recruitment pending signal uses an unknown location");
    for (const char* key : {"pending_visitor", "pending_signal"}) {
        const Record event = rec::get_record(state, key);
        if (!event.empty() && !candidates.contains(rec::get_text(event, "resident_id")))
            errors << QStringLiteral("recruitment.%1 uses an unknown resident")
                          .arg(QLatin1String(key));
    }
    return errors;
}

// The whole record is checked before the first assignment, so a rejected one leaves the running
// state untouched. Restored events are not announced by signals.
bool RecruitmentManager::restore_state(const Record& state) {
    if (!state_validation_errors(state).isEmpty()) return false;
    seed = rec::get_int(state, "seed", 0);
    current_absolute_day = rec::get_int(state, "current_absolute_day", 1);
    recruited_ids = rec::get_string_list(state, "recruited_ids");
    pending_visitor = rec::get_record(state, "pending_visitor");
    pending_signal = rec::get_record(state, "pending_signal");
    visitor_history = Record::array();
    for (const Record& entry : rec::get_list(state, "visitor_history"))
        if (entry.is_object()) visitor_history.push_back(entry);
    next_visitor_eligible_day = rec::get_int(state, "next_visitor_eligible_day", 1);
    scan_count = rec::get_int(state, "scan_count", 0);
    search_count = rec::get_int(state, "search_count", 0);
    searches_since_candidate = rec::get_int(state, "searches_since_candidate", 0);
    recruited_absolute_day = rec::get_int(state, "recruited_absolute_day", 0);
    last_scan_day = rec::get_int(state, "last_scan_day", 0);
    scan_cooldown_until_day = rec::get_int(state, "scan_cooldown_until_day", 0);
    return true;
}
