/*
 * Grows the threat pressure day by day, decides from a seeded draw whether a night event strikes,
 * and weighs its strength against the shelter's defence. advance_day updates the pressure and the
 * warning and, on a strike, passes on to resolve_event, which damages the gate, resets the
 * pressure and stores the result. A breach stays pending in last_result until settle_breach_combat
 * closes it. Pressure and last event day feed the warning, so they must be updated before
 * build_warning is called. State from a save is checked in full before any of it is taken over.
 */
#include "threat/threat_manager.h"

#include "combat/monster_catalog.h"
#include "common/game_ids.h"
#include "common/seeded_random.h"
#include "defense/shelter_gate_state.h"
#include "items/inventory_manager.h"
#include "weather/weather_definition.h"

#include <algorithm>
#include <limits>

namespace {

// build_warning puts this mark before the pressure reading and warning_text cuts the text at it,
// so both must use the same one.
const QString kSeparator = QStringLiteral(" · ");
// Stands in for absent vitals. defense_snapshot takes an empty map to mean that guards cannot be
// checked, not that there are none.
const ResidentVitalsMap kNobody;

// Takes 64 bits so that a sum of several int fields is clamped before it could wrap.
int clamp_pressure(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, 0, ThreatManager::MAX_PRESSURE));
}

// Without weather or modifiers the view counts as clear, so the warning shows its exact reading.
double visibility_of(const WeatherDefinition* weather) {
    if (!weather || !weather->modifiers) return 1.0;
    return weather->modifiers->visibility_multiplier;
}

// a − b, held at the 64-bit ends instead of wrapping.
qint64 saturating_sub(qint64 a, qint64 b) {
    qint64 out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    // A difference that overflows with a < b went below the range; otherwise it went above.
    return a < b ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

Record units_record(const std::vector<std::pair<QString, int>>& entries) {
    Record r = Record::object();
    for (const auto& [id, units] : entries) r[to_std(id)] = units;
    return r;
}

// The saved warning and result are shown as they stand and a pending breach is fought from them,
// so every field present must have the type and range the game itself writes. A field that is
// absent reads as its fallback, as it always has.
bool whole_at_least(const Record& v, qint64 minimum) {
    return rec::is_whole_number(v) && rec::to_int(v) >= minimum;
}

// The event window runs past midnight and advance_day stores the minute folded into one day, so
// two pieces are valid: the evening up to 1439 and the early hours from 0. A draw of 1500 is
// stored as 60.
bool is_night_minute(const Record& v) {
    if (!rec::is_whole_number(v)) return false;
    const qint64 minute = rec::to_int(v);
    return (minute >= ThreatManager::EVENT_MINUTE_START && minute < 1440) ||
           (minute >= 0 && minute <= ThreatManager::EVENT_MINUTE_END - 1440);
}

void check_warning_fields(const Record& warning, QStringList& errors) {
    const QString prefix = QStringLiteral("threat.last_warning.");
    if (const Record* v = rec::find(warning, "absolute_day"); v && !whole_at_least(*v, 0))
        errors << prefix + QStringLiteral("absolute_day must be >= 0");
    if (const Record* v = rec::find(warning, "pressure");
        v && !(whole_at_least(*v, 0) && rec::to_int(*v) <= ThreatManager::MAX_PRESSURE))
        errors << prefix + QStringLiteral("pressure must be between 0 and 100");
    if (const Record* v = rec::find(warning, "visibility_multiplier");
        v && !(rec::is_number(*v) && rec::to_real(*v) >= 0.0))
        errors << prefix + QStringLiteral("visibility_multiplier must be >= 0");
    if (const Record* v = rec::find(warning, "text"); v && !v->is_string())
        errors << prefix + QStringLiteral("text must be a String");
    if (const Record* v = rec::find(warning, "safe_days_remaining"); v && !whole_at_least(*v, 0))
        errors << prefix + QStringLiteral("safe_days_remaining must be >= 0");
}

// A map of ids to amounts of at least 0; `known` names the ids it may use.
void check_amounts(const Record& result, const char* key, const QStringList& known,
                   const QString& unknown_kind, bool whole, QStringList& errors) {
    // An absent map is accepted. For the rest, the id and the amount of each entry are judged
    // separately, so one entry can add two messages.
    const Record* map = rec::find(result, key);
    if (!map) return;
    const QString name = QStringLiteral("threat.last_result.") + QLatin1String(key);
    if (!map->is_object()) {
        errors << name + QStringLiteral(" must be a Dictionary");
        return;
    }
    for (auto it = map->begin(); it != map->end(); ++it) {
        const QString id = to_qstring(it.key());
        if (!known.contains(id))
            errors << QStringLiteral("%1 uses an unknown %2: %3").arg(name, unknown_kind, id);
        // Items come in whole units, while health losses may be fractions.
        const bool sound = whole ? whole_at_least(it.value(), 0)
                                 : rec::is_number(it.value()) && rec::to_real(it.value()) >= 0.0;
        if (!sound) errors << QStringLiteral("%1.%2 must be >= 0").arg(name, id);
    }
}

void check_result_fields(const Record& result, QStringList& errors) {
    const QString prefix = QStringLiteral("threat.last_result.");
    if (const Record* v = rec::find(result, "absolute_day"); v && !whole_at_least(*v, 1))
        errors << prefix + QStringLiteral("absolute_day must be >= 1");
    if (const Record* v = rec::find(result, "event_minute"); v && !is_night_minute(*v))
        errors << prefix + QStringLiteral("event_minute must fall between 21:00 and 03:59");
    // Only the type is checked here, so negative numbers pass, unlike the counts below.
    for (const char* key : {"strength", "defense_score"}) {
        if (const Record* v = rec::find(result, key); v && !rec::is_whole_number(*v))
            errors << prefix + QLatin1String(key) + QStringLiteral(" must be an integer");
    }
    for (const char* key : {"guard_count", "gate_damage"}) {
        if (const Record* v = rec::find(result, key); v && !whole_at_least(*v, 0))
            errors << prefix + QLatin1String(key) + QStringLiteral(" must be >= 0");
    }
    if (const Record* ids = rec::find(result, "equipment_item_ids")) {
        // An empty list is valid, and one bad id rejects the list with a single message.
        bool valid = ids->is_array();
        if (valid) {
            for (const Record& id : *ids)
                valid = valid && id.is_string() && game_ids::ITEM_IDS.contains(rec::to_text(id));
        }
        if (!valid)
            errors << prefix + QStringLiteral("equipment_item_ids must be a list of item ids");
    }
    if (const Record* v = rec::find(result, "gate_broken"); v && !v->is_boolean())
        errors << prefix + QStringLiteral("gate_broken must be a bool");
    check_amounts(result, "resource_losses", game_ids::ITEM_IDS, QStringLiteral("item"), true,
                  errors);
    check_amounts(result, "health_losses", game_ids::RESIDENT_IDS, QStringLiteral("resident"),
                  false, errors);

    // An empty string means that no fight has been settled yet, which is how resolve_event writes
    // it.
    const Record* combat_outcome = rec::find(result, "combat_outcome");
    const QString settled_by = combat_outcome ? rec::to_text(*combat_outcome) : QString();
    if (combat_outcome &&
        !(combat_outcome->is_string() &&
          (settled_by.isEmpty() || settled_by == QLatin1String("victory") ||
           settled_by == QLatin1String("retreat") || settled_by == QLatin1String("defeat"))))
        errors << prefix + QStringLiteral("combat_outcome is unknown");
    // For example, a strained outcome with this flag set is refused, and so is a breach that
    // already carries "victory".
    if (const Record* v = rec::find(result, "requires_combat")) {
        if (!v->is_boolean()) {
            errors << prefix + QStringLiteral("requires_combat must be a bool");
        } else if (v->get<bool>() &&
                   (rec::get_text(result, "outcome") != ThreatManager::OUTCOME_BREACH ||
                    !settled_by.isEmpty())) {
            // A fight would be started for it on load, or never be settled.
            errors << prefix + QStringLiteral("requires_combat is only for an unsettled breach");
        }
    }
}

}  // namespace

ThreatManager::ThreatManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ThreatManager"));
}

// The same seed and day give the same draws, so a day replayed from the same state turns out the
// same. The arithmetic is unsigned because wrapping is defined there. With seed 5 and day 1, 7919
// + 37 = 7956, and 7956 ^ 5 = 7953.
std::uint64_t ThreatManager::day_seed(qint64 seed, qint64 absolute_day) {
    const std::uint64_t day = static_cast<std::uint64_t>(absolute_day);
    return static_cast<std::uint64_t>(seed) ^ (day * 7919ULL + 37ULL);
}

void ThreatManager::initialize(qint64 new_seed, qint64 absolute_day) {
    seed = new_seed;
    pressure = 0;
    // The starting day counts as an event day, so the quiet period of minimum_safe_days begins
    // here.
    last_event_absolute_day = absolute_day;
    last_result = Record::object();
    last_warning = build_warning(absolute_day, nullptr);
}

// Describes the current pressure and last event day without storing anything; callers assign the
// result to last_warning. Without a config the default thresholds apply.
Record ThreatManager::build_warning(qint64 absolute_day, const WeatherDefinition* weather) const {
    const ThreatConfig c = config.value_or(ThreatConfig{});
    const double visibility = visibility_of(weather);
    QString text;
    if (pressure >= c.severe_warning_pressure)
        text = QStringLiteral("守卫报告：有东西正在反复试探大门");
    else if (pressure >= c.warning_pressure)
        text = QStringLiteral("围栏外发现新鲜脚印和断续嚎叫");
    else if (pressure > 0)
        text = QStringLiteral("远处传来断续异响，威胁正在向庇护所聚集");
    else
        text = CALM_TEXT;
    // Below the warning level no reading is given. Above it, visibility decides how exact it is:
    // pressure 50 shows as 50/100 at 0.9, as 35–65 at 0.7 and not at all at 0.5. The band is cut
    // at the ends of the scale, so 95 gives 80–100.
    if (pressure >= c.warning_pressure) {
        if (visibility >= 0.85)
            text += kSeparator + QStringLiteral("威胁压力 %1/100").arg(pressure);
        else if (visibility >= 0.6)
            text += kSeparator + QStringLiteral("压力约 %1–%2")
                                     .arg(std::max(pressure - 15, 0))
                                     .arg(std::min(pressure + 15, MAX_PRESSURE));
        else
            text += kSeparator + QStringLiteral("能见度过低，规模难以判断");
    }
    // A saved last event day is only checked for >= 0, so the difference can leave the
    // 64-bit range.
    const qint64 since = saturating_sub(absolute_day, last_event_absolute_day);
    // Counts the quiet days left after this one. With 2 safe days and the last event on day 10,
    // day 11 gives 1 and day 12 gives 0; day 13 is the first that can strike.
    const qint64 safe_days = saturating_sub(c.minimum_safe_days, since);
    Record w = Record::object();
    w["absolute_day"] = absolute_day;
    w["pressure"] = pressure;
    w["visibility_multiplier"] = visibility;
    w["text"] = to_std(text);
    w["safe_days_remaining"] = std::max<qint64>(safe_days, 0);
    return w;
}

Record ThreatManager::advance_day(qint64 absolute_day, const ThreatContext& context) {
    // Days up to the last event day are ignored. Each accepted call adds a full day's growth, so
    // call it once per day and in order.
    if (!config || absolute_day <= last_event_absolute_day) return Record::object();
    const ThreatConfig& c = *config;
    const ResidentVitalsMap& vitals = context.vitals ? *context.vitals : kNobody;
    // The order of the draws is part of the result: noise, strike roll, strength, minute. A draw
    // added or moved here changes the later ones for the same seed.
    SeededRandom rng(day_seed(seed, absolute_day));

    const qint64 noise = rng.randi_range(c.random_pressure_min, c.random_pressure_max);
    // With the default tuning and 3 residents, a day adds 24 + 6 plus a noise of -4 to 4, so 26 to
    // 34 before facilities. Negative facility pressure counts as 0 and cannot slow the growth.
    const qint64 grown = qint64(pressure) + c.pressure_per_day +
                         qint64(vitals.size()) * c.pressure_per_resident +
                         std::max(context.facility_pressure, 0) + noise;
    pressure = clamp_pressure(grown);

    // Announced before the strike is decided, so listeners get the day's warning even if an event
    // then resets the pressure.
    last_warning = build_warning(absolute_day, context.weather);
    emit warning_changed(last_warning);

    // Pressure has already grown by now; the quiet period holds back only the strike.
    if (saturating_sub(absolute_day, last_event_absolute_day) <= c.minimum_safe_days)
        return Record::object();

    // A warning level at 100 leaves no room above it; only pressure 100 itself then strikes.
    // In 64 bits: a data file may set the warning level anywhere in the 32-bit range.
    const qint64 span = qint64(MAX_PRESSURE) - c.warning_pressure;
    // The chance rises in a straight line from the warning level to 100. At a warning level of 30
    // the span is 70, so pressure 65 gives 35 / 70 = 0.5, and 30 or less gives 0.
    const double chance =
        span > 0
            ? std::clamp(double(qint64(pressure) - c.warning_pressure) / double(span), 0.0, 1.0)
            : 0.0;
    // Full pressure strikes without a roll, so strength is then the second draw of the day instead
    // of the third. The strict comparison keeps a chance of 0 from striking on a roll of 0.0.
    if (pressure < MAX_PRESSURE) {
        if (!(rng.randf() < chance)) return Record::object();
    }
    const int strength =
        static_cast<int>(rng.randi_range(c.event_strength_min, c.event_strength_max));
    // Drawn on a line that runs past midnight, then folded into the clock. The event keeps the day
    // passed in, even when its minute falls after midnight.
    const int minute = static_cast<int>(rng.randi_range(EVENT_MINUTE_START, EVENT_MINUTE_END) %
                                        game_ids::MINUTES_PER_DAY);

    Record event = Record::object();
    event["absolute_day"] = absolute_day;
    event["event_minute"] = minute;
    event["strength"] = strength;
    // Recorded here because resolve_event sets the pressure to 0.
    event["pressure_before"] = pressure;
    emit threat_started(EVENT_ID, event);

    return resolve_event(absolute_day, minute, strength, context);
}

Record ThreatManager::defense_snapshot(const ShelterGateState* gate, const Record& task_map,
                                       const InventoryManager* stockpile,
                                       const ResidentVitalsMap& vitals) const {
    const ThreatConfig c = config.value_or(ThreatConfig{});
    QStringList guards;
    if (task_map.is_object()) {
        for (auto it = task_map.begin(); it != task_map.end(); ++it) {
            if (rec::to_text(it.value()) != game_ids::TASK_GUARD) continue;
            const QString resident_id = to_qstring(it.key());
            // With vitals at hand, a guard who is unknown or cannot act is left out. With an empty
            // map, each resident on guard duty counts.
            if (!vitals.isEmpty()) {
                const ResidentVitals* v = vitals.value(resident_id, nullptr);
                if (!v || !v->can_act()) continue;
            }
            guards << resident_id;
        }
    }
    // Sorted so that the reported list does not depend on the order of the task map.
    guards.sort();
    const qint64 guard_count = guards.size();

    // Each weapon kind offers as many candidates as are held, at most one per guard; the best
    // are counted, one per guard. A stable sort keeps the record's order among equal bonuses.
    std::vector<std::pair<QString, int>> candidates;
    if (stockpile) {
        for (const auto& [weapon_id, bonus] : c.equipment_defense_bonus) {
            const qint64 held = std::min<qint64>(stockpile->get_quantity(weapon_id), guard_count);
            for (qint64 i = 0; i < held; ++i) candidates.emplace_back(weapon_id, bonus);
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    qint64 equipment = 0;
    QStringList equipment_ids;
    // One weapon per guard, best first. With the default bonuses, 2 guards, 1 pistol and 3 bats
    // give the candidates 18, 10 and 10; the first two count, so equipment adds 28 to the 2 * 22 =
    // 44 of the guards.
    for (qint64 i = 0; i < qint64(candidates.size()) && i < guard_count; ++i) {
        equipment += candidates[size_t(i)].second;
        equipment_ids << candidates[size_t(i)].first;
    }

    const qint64 gate_defense = gate ? gate->defense() : 0;
    const qint64 guard_defense = guard_count * c.guard_defense_bonus;
    Record d = Record::object();
    d["gate_defense"] = gate_defense;
    d["guard_defense"] = guard_defense;
    d["equipment_defense"] = equipment;
    d["total_defense"] = gate_defense + guard_defense + equipment;
    d["guard_ids"] = rec::from_string_list(guards);
    d["equipment_item_ids"] = rec::from_string_list(equipment_ids);
    return d;
}

Record ThreatManager::resolve_event(qint64 absolute_day, int event_minute, int strength,
                                    const ThreatContext& context) {
    if (!config) return Record::object();
    const ThreatConfig& c = *config;
    ShelterGateState* gate = context.gate;
    // Taken before the gate is damaged, so the gate defends with the condition it had when the
    // attack came.
    const Record defense = defense_snapshot(gate, context.task_map, context.stockpile,
                                            context.vitals ? *context.vitals : kNobody);
    const qint64 total = rec::get_int(defense, "total_defense");
    // With the default margins of 12 and -8, a defence of 72 against strength 60 leaves 12 and
    // holds fully, 55 leaves -5 and is strained, and 51 leaves -9 and is a breach.
    const qint64 margin = total - strength;

    QString outcome = OUTCOME_BREACH;
    int raw_damage = c.breach_gate_damage;
    if (margin >= c.full_defense_margin) {
        outcome = OUTCOME_FULL;
        raw_damage = c.full_gate_damage;
    } else if (margin >= c.strained_defense_margin) {
        outcome = OUTCOME_STRAINED;
        raw_damage = c.strained_gate_damage;
    }
    // The result records what apply_damage returns, not the raw figure. Without a gate the damage
    // is 0 and the gate is reported as broken.
    const int gate_damage = gate ? gate->apply_damage(raw_damage) : 0;

    // Reset before the new warning is built below, so that it shows calm and a fresh quiet period.
    pressure = 0;
    last_event_absolute_day = absolute_day;

    const bool breach = outcome == OUTCOME_BREACH;
    Record result = Record::object();
    result["event_id"] = to_std(EVENT_ID);
    result["absolute_day"] = absolute_day;
    result["event_minute"] = event_minute;
    result["strength"] = strength;
    result["defense_score"] = total;
    result["guard_count"] = qint64(rec::get_list(defense, "guard_ids").size());
    result["equipment_item_ids"] = rec::get_list(defense, "equipment_item_ids");
    result["outcome"] = to_std(outcome);
    result["gate_damage"] = gate_damage;
    result["gate_broken"] = gate ? gate->is_broken() : true;
    result["resource_losses"] = Record::object();
    result["health_losses"] = Record::object();
    // Marks the breach as pending. The loss maps stay empty here; settle_breach_combat fills in
    // the resources.
    result["requires_combat"] = breach;
    result["combat_outcome"] = "";
    result["combat_enemy_id"] =
        to_std(MonsterCatalog::threat_enemy_id(strength, c.monster_strength_threshold));
    last_result = result;

    last_warning = build_warning(absolute_day, nullptr);
    emit threat_resolved(EVENT_ID, last_result);
    emit warning_changed(last_warning);
    // Returns the member rather than the local copy, so a change made by a listener during the
    // signals is included.
    return last_result;
}

Record ThreatManager::settle_breach_combat(const QString& combat_outcome,
                                           InventoryManager* stockpile) {
    const bool pending = rec::get_text(last_result, "outcome") == OUTCOME_BREACH &&
                         rec::get_flag(last_result, "requires_combat");
    // Makes a second call harmless: once settled, the stored result comes back and no more goods
    // are taken.
    if (!pending) return last_result;
    std::vector<std::pair<QString, int>> taken;
    if (combat_outcome != QStringLiteral("victory") && stockpile && config) {
        for (const auto& [item_id, units] : config->breach_resource_losses) {
            // Takes no more than is in store, and an item that is missing or cannot be removed is
            // left out of the recorded losses.
            const int loss = std::min(units, stockpile->get_quantity(item_id));
            if (loss > 0 && stockpile->remove_item(item_id, loss))
                taken.emplace_back(item_id, loss);
        }
    }
    last_result["requires_combat"] = false;
    // Stored as given, but a save passes its check only with "victory", "retreat" or "defeat"
    // here, so callers must use one of those.
    last_result["combat_outcome"] = to_std(combat_outcome);
    last_result["resource_losses"] = units_record(taken);
    return last_result;
}

// Puts a pending breach back as the last result so that settle_breach_combat can close it. Any
// other result is refused and changes nothing; pressure and last event day are not touched.
bool ThreatManager::resume_breach(const Record& result) {
    if (rec::get_text(result, "outcome") != OUTCOME_BREACH ||
        !rec::get_flag(result, "requires_combat"))
        return false;
    last_result = result;
    return true;
}

void ThreatManager::add_pressure(int amount, const WeatherDefinition* weather,
                                 qint64 absolute_day) {
    // Pressure can only be raised this way, and no strike is rolled; that is left to the next
    // advance_day.
    if (amount <= 0 || !config) return;
    pressure = clamp_pressure(qint64(pressure) + amount);
    last_warning = build_warning(absolute_day, weather);
    emit warning_changed(last_warning);
}

QString ThreatManager::warning_text(bool exact_pressure) const {
    const QString stored = rec::get_text(last_warning, "text");
    const qint64 warning_pressure = rec::get_int(last_warning, "pressure", pressure);
    if (exact_pressure && warning_pressure > 0) {
        const QString text = stored.isEmpty() ? QStringLiteral("外围威胁正在积累") : stored;
        // Drops the reading that build_warning may have added, so the exact one replaces a vague
        // band instead of following it. A text without the mark is kept whole.
        const qsizetype cut = text.indexOf(kSeparator);
        const QString head = cut < 0 ? text : text.left(cut);
        return head + kSeparator + QStringLiteral("预警阵列精确读数 %1/100").arg(pressure);
    }
    return stored.isEmpty() ? CALM_TEXT : stored;
}

Record ThreatManager::export_state() const {
    Record s = Record::object();
    s["seed"] = seed;
    s["pressure"] = pressure;
    s["last_event_absolute_day"] = last_event_absolute_day;
    s["last_warning"] = last_warning;
    s["last_result"] = last_result;
    return s;
}

QStringList ThreatManager::state_validation_errors(const Record& state) {
    QStringList errors;
    // A missing pressure or last event day reads as -1 and is refused, so both must be in the
    // save.
    const qint64 saved_pressure = rec::get_int(state, "pressure", -1);
    if (saved_pressure < 0 || saved_pressure > MAX_PRESSURE)
        errors << QStringLiteral("threat.pressure must be between 0 and 100");
    if (rec::get_int(state, "last_event_absolute_day", -1) < 0)
        errors << QStringLiteral("threat.last_event_absolute_day must be >= 0");
    const Record* warning = rec::find(state, "last_warning");
    if (warning && !warning->is_object())
        errors << QStringLiteral("threat.last_warning must be a Dictionary");
    const Record* result = rec::find(state, "last_result");
    if (result && !result->is_object())
        errors << QStringLiteral("threat.last_result must be a Dictionary");
    // An empty result means that no event has happened yet, so there is nothing to check.
    if (result && result->is_object() && !result->empty()) {
        if (rec::get_text(*result, "event_id") != EVENT_ID)
            errors << QStringLiteral("threat.last_result contains an unknown event");
        const QString outcome = rec::get_text(*result, "outcome");
        if (outcome != OUTCOME_FULL && outcome != OUTCOME_STRAINED && outcome != OUTCOME_BREACH)
            errors << QStringLiteral("threat.last_result contains an unknown outcome");
        const Record* enemy = rec::find(*result, "combat_enemy_id");
        // An absent enemy is judged as the one restore_state fills in; the two ids must stay the
        // same.
        const QString enemy_id = enemy ? rec::to_text(*enemy) : QStringLiteral("wasteland_dog");
        if (!game_ids::ENEMY_IDS.contains(enemy_id))
            errors << QStringLiteral("threat.last_result contains an unknown combat enemy");
    }
    if (warning && warning->is_object()) check_warning_fields(*warning, errors);
    if (result && result->is_object() && !result->empty()) check_result_fields(*result, errors);
    return errors;
}

bool ThreatManager::restore_state(const Record& state, bool emit_changes) {
    if (!state_validation_errors(state).isEmpty()) return false;
    const Record* saved_seed = rec::find(state, "seed");
    // A seed that is missing or not whole becomes 0 and does not make the save invalid.
    seed = (saved_seed && rec::is_whole_number(*saved_seed)) ? rec::to_int(*saved_seed) : 0;
    pressure = clamp_pressure(rec::get_int(state, "pressure"));
    last_event_absolute_day = rec::get_int(state, "last_event_absolute_day");
    last_warning = rec::get_record(state, "last_warning");
    last_result = rec::get_record(state, "last_result");
    // Filled in only for a real event, so an empty result stays empty and still means that none
    // has happened.
    if (!last_result.empty() && !rec::has(last_result, "combat_enemy_id"))
        last_result["combat_enemy_id"] = "wasteland_dog";
    if (emit_changes) emit warning_changed(last_warning);
    return true;
}
