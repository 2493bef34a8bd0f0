#include "save/game_state_contract.h"

#include "common/approx.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kDaysPerYear = 120;
constexpr qint64 kLegacyRescueWindowDays = 2;

Record real_vitals(double hydration, double satiety, double energy, double health) {
    Record r = Record::object();
    r["hydration"] = hydration;
    r["satiety"] = satiety;
    r["energy"] = energy;
    r["health"] = health;
    return r;
}

// Whole-number arithmetic on values read from an untrusted file: saturate instead of overflowing.
qint64 saturate(__int128 v) {
    if (v > std::numeric_limits<qint64>::max()) return std::numeric_limits<qint64>::max();
    if (v < std::numeric_limits<qint64>::min()) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

Record calendar_defaults() {
    Record c = Record::object();
    c["year"] = 1;
    c["day"] = 1;
    c["time_minutes"] = 480;
    return c;
}

Record complete(const Record& defaults, const Record& source) {
    Record result = source;
    if (!result.is_object() || !defaults.is_object()) return result;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        auto found = result.find(it.key());
        if (found == result.end()) {
            result[it.key()] = it.value();
        } else if (it.value().is_object() && found->is_object()) {
            *found = complete(it.value(), *found);
        }
    }
    return result;
}

}  // namespace

Record GameStateContract::default_resident_entry(const QString& resident_id) {
    Record entry;
    QString task = QStringLiteral("idle");
    QString room = QStringLiteral("hall");
    if (resident_id == QLatin1String("lin")) {
        entry = real_vitals(68.0, 72.0, 82.0, 88.0);
        task = QStringLiteral("rest");
        room = QStringLiteral("bedroom");
    } else if (resident_id == QLatin1String("chen")) {
        entry = real_vitals(75.0, 66.0, 76.0, 93.0);
    } else {
        entry = real_vitals(65.0, 60.0, 70.0, 72.0);
    }
    entry["task_id"] = to_std(task);
    entry["room_id"] = to_std(room);
    entry["is_away"] = false;
    entry["is_dying"] = false;
    entry["is_dead"] = false;
    entry["dying_deadline_absolute_day"] = nullptr;
    entry["dying_cause_id"] = nullptr;
    entry["trait_ids"] = resident_id == QLatin1String("yun")
                             ? Record::array({"scavenger", "old_injury"})
                             : Record::array();
    entry["active_ability_id"] = nullptr;
    entry["passive_ability_id"] = nullptr;
    return entry;
}

Record GameStateContract::empty_snapshot() {
    Record s = Record::object();
    s["save_version"] = SAVE_VERSION;
    s["saved_at_unix"] = 0;
    s["calendar"] = calendar_defaults();

    Record weather = Record::object();
    weather["current_weather_id"] = "clear";
    weather["days_remaining"] = 1;
    weather["cached_next_weather_id"] = "clear";
    weather["rng_state"] = "0";
    weather["current_season_id"] = "spring";
    s["weather"] = weather;

    s["inventory"] = Record{{"quantities", Record::object()}};

    Record by_id = Record::object();
    for (const QString& id : RESIDENT_IDS) by_id[to_std(id)] = default_resident_entry(id);
    s["residents"] = Record{{"by_id", by_id}};

    Record exploration = Record::object();
    exploration["expedition_count"] = 0;
    exploration["refresh_days_by_location"] = Record::object();
    exploration["active_session"] = nullptr;
    s["exploration"] = exploration;

    Record daily = Record::object();
    daily["last_settled_absolute_day"] = 0;
    daily["last_policy_by_resource"] = Record::object();
    daily["pending_shortage"] = Record::object();
    daily["last_report"] = Record::object();
    s["daily_survival"] = daily;

    Record mortality = Record::object();
    mortality["death_records"] = Record::array();
    mortality["rescue_count"] = 0;
    mortality["last_rescue_report"] = Record::object();
    s["mortality"] = mortality;

    Record shelter = Record::object();
    Record levels = Record::object();
    levels["kitchen"] = 1;
    levels["hall"] = 1;
    levels["workshop"] = 1;
    levels["bedroom"] = 1;
    shelter["room_levels"] = levels;
    shelter["active_upgrade_room_id"] = "";
    shelter["assigned_builder_ids"] = Record::array();
    shelter["construction_started_absolute_day"] = 0;
    shelter["last_progress_absolute_day"] = 0;
    shelter["construction_days_remaining"] = 0;
    shelter["target_room_level"] = 1;
    Record gate = Record::object();
    gate["level"] = 1;
    gate["current_durability"] = 60;
    shelter["gate"] = gate;
    Record fireplace = Record::object();
    fireplace["requested_lit"] = false;
    fireplace["visibly_lit"] = false;
    fireplace["last_settled_absolute_day"] = 0;
    fireplace["last_report"] = Record::object();
    shelter["fireplace"] = fireplace;
    s["shelter"] = shelter;

    Record threat = Record::object();
    threat["seed"] = 0;
    threat["current_absolute_day"] = 1;
    threat["pressure"] = 0;
    threat["last_event_absolute_day"] = 0;
    threat["last_warning"] = Record::object();
    threat["last_result"] = Record::object();
    s["threat"] = threat;

    Record recruitment = Record::object();
    recruitment["seed"] = 0;
    recruitment["current_absolute_day"] = 1;
    recruitment["recruited_ids"] = Record::array();
    recruitment["pending_visitor"] = Record::object();
    recruitment["pending_signal"] = Record::object();
    recruitment["visitor_history"] = Record::array();
    recruitment["next_visitor_eligible_day"] = 3;
    recruitment["scan_count"] = 0;
    recruitment["search_count"] = 0;
    recruitment["searches_since_candidate"] = 0;
    recruitment["recruited_absolute_day"] = 0;
    s["recruitment"] = recruitment;

    Record research = Record::object();
    research["chosen_path_id"] = "";
    research["completed_absolute_day"] = 0;
    s["research"] = research;

    Record goals = Record::object();
    goals["current_goal_index"] = 0;
    goals["completed_goal_ids"] = Record::array();
    goals["progress_by_key"] = Record::object();
    s["goals"] = goals;
    return s;
}

Record GameStateContract::complete_from_defaults(const Record& defaults, const Record& source) {
    return complete(defaults, source);
}

qint64 GameStateContract::snapshot_absolute_day(const Record& snapshot) {
    const Record* calendar = rec::find(snapshot, "calendar");
    const Record& c = (calendar && calendar->is_object()) ? *calendar : calendar_defaults();
    const __int128 year = rec::get_int(c, "year", 1);
    const __int128 day = rec::get_int(c, "day", 1);
    return saturate((year - 1) * kDaysPerYear + day);
}

QStringList GameStateContract::session_party(const Record& session) {
    QStringList party;
    const Record* ids = rec::find(session, "resident_ids");
    if (ids && ids->is_array() && !ids->empty()) {
        for (const auto& id : *ids) party << rec::to_text(id);
        return party;
    }
    party << rec::get_text(session, "resident_id");
    return party;
}

Record GameStateContract::normalized_snapshot(const Record& snapshot) {
    // A default-constructed record is null, not an object; it means "nothing saved" all the same.
    Record completed = complete(empty_snapshot(), snapshot.is_null() ? Record::object() : snapshot);
    if (!completed.is_object()) return completed;
    auto residents = completed.find("residents");
    if (residents == completed.end() || !residents->is_object()) return completed;
    auto by_id = residents->find("by_id");
    if (by_id == residents->end() || !by_id->is_object()) return completed;

    const qint64 today = snapshot_absolute_day(completed);
    const Record* own_residents = rec::find(snapshot, "residents");
    const Record* own_by_id = own_residents ? rec::find(*own_residents, "by_id") : nullptr;

    QStringList repaired;
    for (const QString& id : RESIDENT_IDS) {
        const std::string key = to_std(id);
        const Record* own_entry = own_by_id ? rec::find(*own_by_id, key) : nullptr;
        if (own_entry && rec::has(*own_entry, "is_dying")) continue;
        auto entry = by_id->find(key);
        if (entry == by_id->end() || !entry->is_object()) continue;
        const double health = rec::get_real(*entry, "health", 0.0);
        if (health > 0.0 && !is_zero_approx(health)) continue;
        const Record* dead = rec::find(*entry, "is_dead");
        if (dead && dead->is_boolean() && dead->get<bool>()) continue;
        // A save from before residents could lie dying: give them the usual rescue window.
        (*entry)["is_dying"] = true;
        (*entry)["dying_deadline_absolute_day"] =
            saturate(static_cast<__int128>(today) + kLegacyRescueWindowDays);
        (*entry)["dying_cause_id"] = "unknown";
        (*entry)["task_id"] = "rest";
        (*entry)["room_id"] = "bedroom";
        (*entry)["is_away"] = false;
        repaired << id;
    }

    if (!repaired.isEmpty()) {
        auto exploration = completed.find("exploration");
        if (exploration != completed.end() && exploration->is_object()) {
            auto session = exploration->find("active_session");
            if (session != exploration->end() && session->is_object()) {
                const QStringList party = session_party(*session);
                for (const QString& member : party) {
                    if (repaired.contains(member)) {
                        // A dying party member cannot still be out searching; what they
                        // found is lost with the expedition.
                        *session = nullptr;
                        break;
                    }
                }
            }
        }
    }
    return completed;
}

Record GameStateContract::migrate_snapshot(const Record& snapshot) {
    const qint64 version = rec::get_int(snapshot, "save_version", -1);
    if (version == SAVE_VERSION) return snapshot;
    if (version != ROOM_AUTHORITY_LEGACY_SAVE_VERSION) return Record::object();

    Record migrated = snapshot;
    Record shelter = rec::get_record(migrated, "shelter");
    Record levels = rec::get_record(shelter, "room_levels");
    Record gate = rec::get_record(shelter, "gate");

    // Version 3 keeps one value for both: whichever was further along wins.
    qint64 hall = std::max(rec::get_int(levels, "hall", 1), rec::get_int(gate, "level", 1));
    hall = std::clamp<qint64>(hall, 1, 2);
    levels["hall"] = hall;
    gate["level"] = hall;
    const qint64 maximum = hall == 1 ? 60 : 100;
    const qint64 durability = rec::get_int(gate, "current_durability", maximum);
    gate["current_durability"] = std::clamp<qint64>(durability, 0, maximum);

    if (rec::get_text(shelter, "active_upgrade_room_id") == QLatin1String("hall") &&
        rec::get_int(shelter, "target_room_level", 1) <= hall) {
        shelter["active_upgrade_room_id"] = "";
        shelter["assigned_builder_ids"] = Record::array();
        shelter["construction_started_absolute_day"] = 0;
        shelter["last_progress_absolute_day"] = 0;
        shelter["construction_days_remaining"] = 0;
        shelter["target_room_level"] = 1;
    }
    shelter["room_levels"] = levels;
    shelter["gate"] = gate;
    migrated["shelter"] = shelter;
    migrated["save_version"] = SAVE_VERSION;
    return migrated;
}

QStringList GameStateContract::validation_errors(const Record& snapshot) {
    QStringList errors;
    if (rec::get_int(snapshot, "save_version", -1) != SAVE_VERSION)
        errors << QStringLiteral("save_version must equal %1").arg(SAVE_VERSION);
    for (const QString& key : REQUIRED_SECTION_KEYS) {
        const Record* section = rec::find(snapshot, to_std(key));
        if (!section)
            errors << QStringLiteral("missing section: %1").arg(key);
        else if (!section->is_object())
            errors << QStringLiteral("section must be a Dictionary: %1").arg(key);
    }
    const Record* calendar = rec::find(snapshot, "calendar");
    if (calendar && calendar->is_object()) {
        if (rec::get_int(*calendar, "year", 0) < 1)
            errors << QStringLiteral("calendar.year must be >= 1");
        const qint64 day = rec::get_int(*calendar, "day", 0);
        if (day < 1 || day > kDaysPerYear)
            errors << QStringLiteral("calendar.day must be between 1 and 120");
        const qint64 minutes = rec::get_int(*calendar, "time_minutes", -1);
        if (minutes < 0 || minutes > 1439)
            errors << QStringLiteral("calendar.time_minutes must be between 0 and 1439");
    }
    return errors;
}

QByteArray GameStateContract::to_save_text(const Record& snapshot) {
    // nlohmann::json keeps members in a sorted map, which gives the file its key order.
    const nlohmann::json sorted(snapshot);
    const std::string text = sorted.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}
