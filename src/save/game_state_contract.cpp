/*
 * Defines the layout of a save record, repairs and checks loaded records, and writes them as text.
 * build_empty_snapshot is the single source of defaults: empty_snapshot copies its stored result,
 * and normalized_snapshot fills gaps from it. migrate_snapshot lifts one older version to the
 * current one, and validation_errors checks the outer frame of a record, leaving the contents of
 * most sections to others. to_save_text writes sorted text through SortedTextWriter or, where that
 * declines, through the library, and reads_back_as parses a text and compares it with the record.
 */
#include "save/game_state_contract.h"

#include "common/approx.h"
#include "common/game_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Serves both the absolute day and the upper bound of calendar.day, so the two stay in step. The
// message in validation_errors spells out 120 on its own and has to be changed along with it.
constexpr qint64 kDaysPerYear = 120;
// Added to the saved day when normalized_snapshot repairs a resident: a save from day 10 gives a
// deadline of day 12.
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
    // The sum is worked out in 128 bits by the caller, so it arrives here whole and is cut to the
    // 64-bit range just once, at the end.
    if (v > std::numeric_limits<qint64>::max()) return std::numeric_limits<qint64>::max();
    if (v < std::numeric_limits<qint64>::min()) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

// Also stands in when a snapshot has no usable calendar; year 1, day 1 is absolute day 1.
Record calendar_defaults() {
    Record c = Record::object();
    c["year"] = 1;
    c["day"] = 1;
    c["time_minutes"] = 480;
    return c;
}

// Fills in place what `defaults` has and `target` lacks: each value is visited once, and only the
// missing ones are copied.
void complete_in_place(const Record& defaults, Record& target) {
    // A value already in the target wins, even a null or one of another type. With defaults {a:1,
    // b:{c:2}} and a target {b:{}}, the result has a = 1 and b.c = 2. Recursion needs an object on
    // both sides, so arrays are kept as they are and not merged.
    if (!target.is_object() || !defaults.is_object()) return;
    auto& members = target.get_ref<Record::object_t&>();
    std::size_t index = 0;
    for (const auto& [key, value] : defaults.get_ref<const Record::object_t&>()) {
        // A snapshot made by the game lists its keys in the defaults' order: look there first.
        Record* found = nullptr;
        // The pointer found here is used within this round alone: appending a member below can
        // move the others in memory, so it must not be kept for the next key.
        if (index < members.size() && (members.begin() + index)->first == key)
            found = &(members.begin() + index)->second;
        else if (const Record* elsewhere = rec::find(target, key))
            found = const_cast<Record*>(elsewhere);
        // Moves on even when the key was missing. With defaults a, b, c and a target a, c, the
        // missing b is appended to give a, c, b; the position then no longer matches for c, and
        // the search finds it.
        ++index;
        if (!found) {
            target[key] = value;
        } else if (value.is_object() && found->is_object()) {
            complete_in_place(value, *found);
        }
    }
}

// Defined further down, in a second unnamed namespace that is the same one within this source
// file.
Record build_empty_snapshot();

// Built once: every save and load completes from it, and every new snapshot starts as a copy.
const Record& layout_defaults() {
    // Built on the first call, not at program start, and shared from then on. It is const, so
    // whoever wants to change values needs a copy, as empty_snapshot makes by returning one.
    static const Record defaults = build_empty_snapshot();
    return defaults;
}

}  // namespace

// Two ids have their own vitals, and any other id gets the last set. The task and room have to
// match, because the coordinator compares room_id with the room of task_id; change them together.
Record GameStateContract::default_resident_entry(const QString& resident_id) {
    Record entry;
    QString task = game_ids::TASK_IDLE;
    QString room = game_ids::ROOM_HALL;
    if (resident_id == QLatin1String("lin")) {
        entry = real_vitals(68.0, 72.0, 82.0, 88.0);
        task = game_ids::TASK_REST;
        room = game_ids::ROOM_BEDROOM;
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
    // Null and not 0: ResidentVitals takes a stored number for a deadline and refuses it on a
    // resident who is not dying.
    entry["dying_deadline_absolute_day"] = nullptr;
    entry["dying_cause_id"] = nullptr;
    entry["trait_ids"] = default_trait_ids(resident_id);
    entry["active_ability_id"] = nullptr;
    entry["passive_ability_id"] = nullptr;
    return entry;
}

// GameSaveCoordinator::create_snapshot calls this too, so the traits in a save come from here and
// not from a live object.
Record GameStateContract::default_trait_ids(const QString& resident_id) {
    return resident_id == QLatin1String("yun") ? Record::array({"scavenger", "old_injury"})
                                               : Record::array();
}

Record GameStateContract::empty_snapshot() { return layout_defaults(); }

namespace {

// These values also replace whatever a loaded file lacks, so changing one alters how incomplete
// saves load, not just how a new snapshot looks.
Record build_empty_snapshot() {
    using C = GameStateContract;
    Record s = Record::object();
    s["save_version"] = C::SAVE_VERSION;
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
    for (const QString& id : C::RESIDENT_IDS) by_id[to_std(id)] = C::default_resident_entry(id);
    s["residents"] = Record{{"by_id", by_id}};

    Record exploration = Record::object();
    exploration["expedition_count"] = 0;
    exploration["refresh_days_by_location"] = Record::object();
    // Null means that no expedition is under way. An empty object would pass the is_object tests
    // in normalized_snapshot and in the coordinator and be treated as a session.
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
    levels[to_std(game_ids::ROOM_KITCHEN)] = 1;
    // Has to equal the gate level set below, or the coordinator refuses the snapshot.
    levels[to_std(game_ids::ROOM_HALL)] = 1;
    levels[to_std(game_ids::ROOM_WORKSHOP)] = 1;
    levels[to_std(game_ids::ROOM_BEDROOM)] = 1;
    shelter["room_levels"] = levels;
    shelter["active_upgrade_room_id"] = "";
    shelter["assigned_builder_ids"] = Record::array();
    shelter["construction_started_absolute_day"] = 0;
    shelter["last_progress_absolute_day"] = 0;
    shelter["construction_days_remaining"] = 0;
    shelter["target_room_level"] = 1;
    Record gate = Record::object();
    gate["level"] = 1;
    // Full durability for a gate at level 1, the same 60 that migrate_snapshot uses as the
    // maximum.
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

}  // namespace

// Works on a copy and leaves the source unchanged; normalized_snapshot fills its own record
// directly instead.
Record GameStateContract::complete_from_defaults(const Record& defaults, const Record& source) {
    Record result = source;
    complete_in_place(defaults, result);
    return result;
}

// Year 3, day 15 gives 2 * 120 + 15 = 255. Missing members count as year 1 and day 1.
qint64 GameStateContract::snapshot_absolute_day(const Record& snapshot) {
    const Record* calendar = rec::find(snapshot, "calendar");
    // One branch is a value, so the whole expression yields a temporary record; binding it to the
    // const reference keeps it alive until the function returns.
    const Record& c = (calendar && calendar->is_object()) ? *calendar : calendar_defaults();
    // Widened before the multiplication: a year near the 64-bit limit times 120 would overflow in
    // qint64.
    const __int128 year = rec::get_int(c, "year", 1);
    const __int128 day = rec::get_int(c, "day", 1);
    return saturate((year - 1) * kDaysPerYear + day);
}

// The list wins over the single id. A session without a filled list still gives a party of one
// entry, taken from resident_id.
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

// Fills the gaps in a loaded record, then repairs residents whose file does not know the dying
// state. A record that is neither null nor an object goes back unchanged, for validation_errors to
// report.
Record GameStateContract::normalized_snapshot(Record snapshot) {
    // A default-constructed record is null, not an object; it means "nothing saved" all the same.
    if (snapshot.is_null()) snapshot = Record::object();
    if (!snapshot.is_object()) return snapshot;

    // Which residents the file itself says are (or are not) dying, before the defaults fill in.
    std::vector<bool> states_dying(RESIDENT_IDS.size(), false);
    const Record* own_residents = rec::find(snapshot, "residents");
    const Record* own_by_id = own_residents ? rec::find(*own_residents, "by_id") : nullptr;
    for (qsizetype i = 0; own_by_id && i < RESIDENT_IDS.size(); ++i) {
        const Record* own_entry = rec::find(*own_by_id, to_std(RESIDENT_IDS[i]));
        // Has to be noted now: the defaults write is_dying into entries that lack it, and from
        // then on an old entry would look like one that states it, so the repair below would skip
        // it.
        states_dying[i] = own_entry && rec::has(*own_entry, "is_dying");
    }

    // Adding members can move the stored ones, so own_residents and own_by_id must not be used
    // after this call.
    complete_in_place(layout_defaults(), snapshot);
    auto residents = snapshot.find("residents");
    if (residents == snapshot.end() || !residents->is_object()) return snapshot;
    auto by_id = residents->find("by_id");
    if (by_id == residents->end() || !by_id->is_object()) return snapshot;

    // Read after the gaps are filled, so a file without a calendar counts as day 1.
    const qint64 today = snapshot_absolute_day(snapshot);

    QStringList repaired;
    for (qsizetype i = 0; i < RESIDENT_IDS.size(); ++i) {
        if (states_dying[i]) continue;
        const QString& id = RESIDENT_IDS[i];
        const std::string key = to_std(id);
        auto entry = by_id->find(key);
        if (entry == by_id->end() || !entry->is_object()) continue;
        const double health = rec::get_real(*entry, "health", 0.0);
        // Residents with health left need no repair. Those at zero have to be dying or dead, or
        // ResidentVitals would refuse their state on restore.
        if (health > 0.0 && !is_zero_approx(health)) continue;
        const Record* dead = rec::find(*entry, "is_dead");
        if (dead && dead->is_boolean() && dead->get<bool>()) continue;
        // A save from before residents could lie dying: give them the usual rescue window.
        (*entry)["is_dying"] = true;
        (*entry)["dying_deadline_absolute_day"] =
            saturate(static_cast<__int128>(today) + kLegacyRescueWindowDays);
        (*entry)["dying_cause_id"] = "unknown";
        (*entry)["task_id"] = to_std(game_ids::TASK_REST);
        (*entry)["room_id"] = to_std(game_ids::ROOM_BEDROOM);
        (*entry)["is_away"] = false;
        // Remembered so that the expedition can be ended below if this resident was part of it.
        repaired << id;
    }

    if (!repaired.isEmpty()) {
        auto exploration = snapshot.find("exploration");
        if (exploration != snapshot.end() && exploration->is_object()) {
            auto session = exploration->find("active_session");
            if (session != exploration->end() && session->is_object()) {
                // Copied out before the session is overwritten with null. One repaired member is
                // enough to end the expedition, hence the break.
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
    return snapshot;
}

// The current version passes through untouched and the one supported older version is converted.
// For other values, including the -1 read when the version is missing, an empty object comes back.
Record GameStateContract::migrate_snapshot(Record snapshot) {
    const qint64 version = rec::get_int(snapshot, "save_version", -1);
    if (version == SAVE_VERSION) return snapshot;
    if (version != ROOM_AUTHORITY_LEGACY_SAVE_VERSION) return Record::object();

    Record migrated = std::move(snapshot);
    Record shelter = rec::get_record(migrated, "shelter");
    Record levels = rec::get_record(shelter, "room_levels");
    Record gate = rec::get_record(shelter, "gate");

    // Version 3 keeps one value for both: whichever was further along wins.
    qint64 hall = std::max(rec::get_int(levels, to_std(game_ids::ROOM_HALL), 1),
                           rec::get_int(gate, "level", 1));
    // Limited to the two levels that have a maximum durability below. Hall 1 with gate 2 gives 2
    // for both, and a stored 5 also ends up as 2.
    hall = std::clamp<qint64>(hall, 1, 2);
    levels[to_std(game_ids::ROOM_HALL)] = hall;
    gate["level"] = hall;
    const qint64 maximum = hall == 1 ? 60 : 100;
    // A missing durability counts as full. A stored one is cut to the level's maximum: 75 stays 75
    // at level 2 but becomes 60 at level 1.
    const qint64 durability = rec::get_int(gate, "current_durability", maximum);
    gate["current_durability"] = std::clamp<qint64>(durability, 0, maximum);

    // Raising the hall to the gate's level can overtake a hall upgrade in progress: with the hall
    // at 1, its target 2 and the gate at 2, the merged hall is already 2. The project is then
    // cleared to the values build_empty_snapshot uses for no project. Upgrades of other rooms are
    // left alone.
    if (rec::get_text(shelter, "active_upgrade_room_id") == game_ids::ROOM_HALL &&
        rec::get_int(shelter, "target_room_level", 1) <= hall) {
        shelter["active_upgrade_room_id"] = "";
        shelter["assigned_builder_ids"] = Record::array();
        shelter["construction_started_absolute_day"] = 0;
        shelter["last_progress_absolute_day"] = 0;
        shelter["construction_days_remaining"] = 0;
        shelter["target_room_level"] = 1;
    }
    // The sections edited above are copies, so they have to be written back, the inner ones before
    // the shelter that holds them.
    shelter["room_levels"] = levels;
    shelter["gate"] = gate;
    migrated["shelter"] = shelter;
    migrated["save_version"] = SAVE_VERSION;
    return migrated;
}

// Checks the version, the presence and type of the sections, and the calendar's ranges. The
// fallbacks of 0 and -1 lie outside those ranges, so a missing year, day or time is reported
// instead of passing.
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
        // A day has 24 * 60 = 1440 minutes, counted from 0, so 1439 is the last one.
        if (minutes < 0 || minutes > 1439)
            errors << QStringLiteral("calendar.time_minutes must be between 0 and 1439");
    }
    return errors;
}

namespace {

// Equal as JSON values. `read` comes from sorted text, so its members are in key order and are
// found by halving; a number keeps its value but may change between signed and unsigned.
bool same_value(const Record& written, const Record& read) {
    // Comes before the type test because a stored signed 5 may be read back as an unsigned 5, and
    // the two have to match.
    if (written.is_number_integer() && read.is_number_integer()) {
        if (written.is_number_unsigned() == read.is_number_unsigned()) return written == read;
        const Record& signed_one = written.is_number_unsigned() ? read : written;
        const Record& unsigned_one = written.is_number_unsigned() ? written : read;
        const auto value = signed_one.get<std::int64_t>();
        // The sign is tested before the cast, which would turn -1 into the largest unsigned value.
        return value >= 0 && static_cast<std::uint64_t>(value) == unsigned_one.get<std::uint64_t>();
    }
    // An integer 1 and a real 1.0 differ in type and count as unequal. JSON text has no binary
    // type, so a binary value cannot come back from it.
    if (written.type() != read.type() || written.is_binary()) return false;
    if (written.is_array()) {
        if (written.size() != read.size()) return false;
        for (std::size_t i = 0; i < written.size(); ++i)
            if (!same_value(written[i], read[i])) return false;
        return true;
    }
    if (written.is_object()) {
        // With equal sizes and unique keys, finding each written key in the other record also
        // proves that it holds no extra one.
        if (written.size() != read.size()) return false;
        const auto& members = read.get_ref<const Record::object_t&>();
        for (auto it = written.begin(); it != written.end(); ++it) {
            // Relies on the parsed members standing in byte order of their keys, as to_save_text
            // writes them. A text with unsorted keys can compare as unequal here even when its
            // values match.
            const auto found = std::lower_bound(
                members.begin(), members.end(), it.key(),
                [](const auto& member, const std::string& key) { return member.first < key; });
            if (found == members.end() || found->first != it.key()) return false;
            if (!same_value(it.value(), found->second)) return false;
        }
        return true;
    }
    // Floats compare by value: a NaN, never read back as one, is never equal.
    return written == read;
}

}  // namespace

// Parses the whole text again. to_save_text can give the same assurance while writing, through its
// second parameter.
bool GameStateContract::reads_back_as(const QByteArray& text, const Record& snapshot) {
    Record parsed;
    QString error;
    if (!parse_record_text(text, parsed, error)) return false;
    return same_value(snapshot, parsed);
}

namespace {

// Strict UTF-8 (RFC 3629), as the reader accepts it; the length of the sequence at `p`, or 0.
int utf8_sequence(const unsigned char* p, const unsigned char* end) {
    // The caller makes sure that at least one byte is left at `p`.
    const unsigned char c = *p;
    int follow = 0;
    // Four lead bytes narrow this range: E0 and F0 to shut out overlong forms, ED to shut out
    // surrogates, and F4 to stay within U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        follow = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        follow = 2;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        follow = 3;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Tested before the later bytes are read: a three-byte lead with two bytes left gives 2 <= 2
    // and returns 0.
    if (end - p <= follow) return 0;
    if (p[1] < low || p[1] > high) return 0;
    for (int i = 2; i <= follow; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return follow + 1;
}

enum class TextKind {
    Plain,    // written as it stands between quotes
    Escaped,  // sound UTF-8 with characters that the writer escapes
    Broken,   // not UTF-8: the writer replaces what it cannot read
};

// Per byte: 0 for printable ASCII that needs no escape, 1 for ASCII that does, 2 for the start
// or middle of a longer UTF-8 sequence.
struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses() {
        // A byte put into class 1 without need costs a detour through the library, while one
        // wrongly put into class 0 would go into the text unescaped. When in doubt, choose 1.
        for (int c = 0; c < 256; ++c)
            of[c] = c >= 0x80 ? 2 : (c < 0x20 || c == '"' || c == '\\' || c == 0x7F) ? 1 : 0;
    }
};
constexpr ByteClasses kByteClasses;

TextKind text_kind(const std::string& text) {
    // Read as unsigned bytes, since plain char may be signed and would give negative table indexes
    // from 0x80 on.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    TextKind kind = TextKind::Plain;
    while (p < end) {
        const unsigned char c = *p;
        if (kByteClasses.of[c] == 0) {
            ++p;
            continue;
        }
        if (kByteClasses.of[c] == 1) {
            // The scan goes on, because a bad byte further along still makes the text Broken.
            // Sound longer sequences leave the kind alone, as they are written unchanged.
            kind = TextKind::Escaped;
            ++p;
            continue;
        }
        const int length = utf8_sequence(p, end);
        if (length == 0) return TextKind::Broken;
        p += length;
    }
    return kind;
}

// Writes a record exactly as nlohmann's tab-indented dump of it as a sorted-key json would, but
// without building that json: members are sorted by pointer instead of being copied into a map.
// What needs escaping or replacing, and every real, goes through the library's own serializer.
// On the way it notes whether the text will read back as the very same values.
class SortedTextWriter {
public:
    // Direct appends and the library's serializer share one string, so their output lands in the
    // order of the calls. The string has to outlive the writer.
    explicit SortedTextWriter(std::string& out)
        : out_(out),
          scalars_(nlohmann::detail::output_adapter<char, std::string>(out), '\t',
                   nlohmann::detail::error_handler_t::replace) {}

    // False for nesting deeper than the library's own indentation keeps to tabs.
    bool write(const Record& value, unsigned level) {
        // After a false the string holds a half-written text that the caller has to discard.
        switch (value.type()) {
            case Record::value_t::object:
                return write_object(value, level);
            case Record::value_t::array:
                return write_array(value, level);
            case Record::value_t::string:
                write_text(value.get_ref<const std::string&>(), &value);
                return true;
            case Record::value_t::number_integer:
                write_number(*value.get_ptr<const Record::number_integer_t*>());
                return true;
            case Record::value_t::number_unsigned:
                write_number(*value.get_ptr<const Record::number_unsigned_t*>());
                return true;
            case Record::value_t::number_float:
                // A NaN or an infinity is written as null.
                if (!std::isfinite(value.get<double>())) exact_ = false;
                scalars_.dump(value, true, false, 1, level);
                return true;
            case Record::value_t::binary:
            case Record::value_t::discarded:
                exact_ = false;
                scalars_.dump(value, true, false, 1, level);
                return true;
            case Record::value_t::null:
                out_.append("null", 4);
                return true;
            case Record::value_t::boolean:
                if (value.get<bool>())
                    out_.append("true", 4);
                else
                    out_.append("false", 5);
                return true;
        }
        return true;
    }

    // Meant to be read after write has returned true, when the whole record has been visited.
    bool exact() const { return exact_; }

private:
    // Applies to containers with members. At level 500 a filled object or array makes write return
    // false, while an empty one is still written because it has no indented lines.
    static constexpr unsigned kMaxTabbedLevel = 500;

    // `value` is the text as a record when there is one, else the text is a key.
    void write_text(const std::string& text, const Record* value) {
        const TextKind kind = text_kind(text);
        if (kind == TextKind::Plain) {
            out_ += '"';
            out_.append(text);
            out_ += '"';
            return;
        }
        // The replacement characters that the library puts in would be read back as a different
        // text.
        if (kind == TextKind::Broken) exact_ = false;
        // A key has no record of its own, so a temporary one is made for the library to write.
        if (value)
            scalars_.dump(*value, false, false, 0);
        else
            scalars_.dump(Record(text), false, false, 0);
    }

    template <typename Number>
    void write_number(Number number) {
        // The longest 64-bit number takes 20 characters, sign included, so the buffer cannot run
        // out and the error code need not be looked at.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        out_.append(digits, end);
    }

    void open(char bracket, unsigned level) {
        // The reader refuses text nested deeper than its limit; the outermost level counts 1.
        if (level + 1 > unsigned(RECORD_TEXT_MAX_DEPTH)) exact_ = false;
        out_ += bracket;
        out_ += '\n';
    }

    void close(char bracket, unsigned level) {
        out_ += '\n';
        out_.append(level, '\t');
        out_ += bracket;
    }

    bool write_object(const Record& value, unsigned level) {
        const auto& members = value.get_ref<const Record::object_t&>();
        if (members.empty()) {
            // An empty object returns before open is called, so the depth limit has to be tested
            // here as well; write_array does the same.
            if (level + 1 > unsigned(RECORD_TEXT_MAX_DEPTH)) exact_ = false;
            out_.append("{}", 2);
            return true;
        }
        if (level >= kMaxTabbedLevel) return false;
        std::vector<const Record::object_t::value_type*> sorted;
        sorted.reserve(members.size());
        for (const auto& member : members) sorted.push_back(&member);
        // Byte order of the keys, the order that the library's sorted json keeps and the search in
        // same_value depends on.
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto* a, const auto* b) { return a->first < b->first; });
        // A sorted map would keep one of two equal keys; leave such a record to the library.
        for (std::size_t i = 1; i < sorted.size(); ++i)
            if (sorted[i - 1]->first == sorted[i]->first) return false;
        open('{', level);
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (i > 0) out_.append(",\n", 2);
            out_.append(level + 1, '\t');
            write_text(sorted[i]->first, nullptr);
            out_.append(": ", 2);
            if (!write(sorted[i]->second, level + 1)) return false;
        }
        close('}', level);
        return true;
    }

    bool write_array(const Record& value, unsigned level) {
        if (value.empty()) {
            if (level + 1 > unsigned(RECORD_TEXT_MAX_DEPTH)) exact_ = false;
            out_.append("[]", 2);
            return true;
        }
        if (level >= kMaxTabbedLevel) return false;
        open('[', level);
        bool first = true;
        for (const Record& element : value) {
            if (!first) out_.append(",\n", 2);
            first = false;
            out_.append(level + 1, '\t');
            if (!write(element, level + 1)) return false;
        }
        close(']', level);
        return true;
    }

    std::string& out_;
    // Taken from the library's detail namespace, which is not public interface; an update of the
    // library can change it.
    nlohmann::detail::serializer<Record> scalars_;
    // Goes from true to false and is not set back, so one value that will not read back marks the
    // whole text.
    bool exact_ = true;
};

}  // namespace

// The optional flag tells the caller, without a second parse, that the text will read back as the
// same values.
QByteArray GameStateContract::to_save_text(const Record& snapshot, bool* reads_back_exactly) {
    std::string text;
    text.reserve(32 * 1024);
    SortedTextWriter writer(text);
    bool exact = false;
    if (writer.write(snapshot, 0)) {
        exact = writer.exact();
    } else {
        // Deeper than any save (or holding a key twice): let the library sort and write it.
        const nlohmann::json sorted(snapshot);
        // Overwrites what the writer had begun. This text has not been examined, so `exact` stays
        // false here; reads_back_as can still settle the question.
        text = sorted.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    }
    if (reads_back_exactly) *reads_back_exactly = exact;
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}
