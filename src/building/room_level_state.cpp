/*
 * Runs at most one room upgrade at a time: start_upgrade checks a request against the rule book
 * and records it, advance_to_day counts the days down, and the last day raises the room's level
 * and clears the record. An empty active_upgrade_room_id marks the idle state, and the builders
 * and remaining days have to agree with it. Rules are looked up afresh with the configured bedroom
 * limit, so that limit has to be set before a start or a validation relies on it. Materials are
 * not touched here.
 */
#include "building/room_level_state.h"

#include "common/game_ids.h"

#include <algorithm>
#include <limits>

namespace {

// A plain cast would wrap: a saved level of 4294967297 would turn into 1 and look valid. Clamped,
// it becomes the largest int and stands far above the usual level limits.
int clamp_to_int(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

// Keeps the first appearance of each id and the order: a, empty, b, a gives a, b.
QStringList unique_non_empty(const QStringList& ids) {
    QStringList out;
    for (const QString& id : ids)
        if (!id.isEmpty() && !out.contains(id)) out << id;
    return out;
}

}  // namespace

RoomLevelState::RoomLevelState()
    : room_levels{{game_ids::ROOM_KITCHEN, 1},
                  {game_ids::ROOM_HALL, 1},
                  {game_ids::ROOM_WORKSHOP, 1},
                  {game_ids::ROOM_BEDROOM, 1}} {}

void RoomLevelState::configure_maximum_bedroom_level(int level) {
    // At least 1, since the bedroom already starts at level 1.
    maximum_bedroom_level = std::max(level, 1);
}

bool RoomLevelState::start_upgrade(const QString& room_id, const QStringList& builder_ids,
                                   qint64 absolute_day, qint64 duration_days) {
    // Every check comes before the first write, so a refused start leaves the state as it was.
    if (!active_upgrade_room_id.isEmpty()) return false;
    if (!UPGRADE_ROOM_IDS.contains(room_id) || builder_ids.isEmpty()) return false;
    if (absolute_day < 1 || duration_days < 1) return false;
    // Only the next level can be started. A kitchen at level 3 asks for level 4, finds no rule and
    // is refused.
    const int target = room_level(room_id) + 1;
    const Record rule = RoomUpgradeCatalog::upgrade_rule(room_id, target, maximum_bedroom_level);
    if (rule.empty() || !RoomUpgradeCatalog::prerequisite_met(rule, room_levels)) return false;
    // The caller's duration has to match the rule, which also ties it to what validation allows
    // for the remaining days.
    if (duration_days != rec::get_int(rule, "build_duration_days", 0)) return false;
    const QStringList builders = unique_non_empty(builder_ids);
    if (builders.isEmpty()) return false;

    active_upgrade_room_id = room_id;
    assigned_builder_ids = builders;
    construction_started_absolute_day = absolute_day;
    // Counting starts from this day, so the start day itself takes nothing off.
    last_progress_absolute_day = absolute_day;
    construction_days_remaining = duration_days;
    target_room_level = target;
    return true;
}

Record RoomLevelState::upgrade_rule(const QString& room_id) const {
    return RoomUpgradeCatalog::upgrade_rule(room_id, room_level(room_id) + 1,
                                            maximum_bedroom_level);
}

int RoomLevelState::maximum_level(const QString& room_id) const {
    return RoomUpgradeCatalog::maximum_level(room_id, maximum_bedroom_level);
}

int RoomLevelState::daily_threat_pressure() const {
    return RoomUpgradeCatalog::daily_threat_pressure(room_levels);
}

int RoomLevelState::passive_food_reduction() const {
    return RoomUpgradeCatalog::passive_food_reduction(room_levels);
}

Record RoomLevelState::advance_to_day(qint64 absolute_day) {
    // A repeated or earlier day changes nothing, so calling twice on one day can't count it twice.
    if (active_upgrade_room_id.isEmpty() || absolute_day <= last_progress_absolute_day)
        return Record::object();
    // Days skipped between calls count too. Started on day 4 for 2 days, a call on day 5 leaves 1
    // and one on day 6 finishes; a first call on day 9 takes off 5, held at 0.
    const qint64 elapsed = absolute_day - last_progress_absolute_day;
    last_progress_absolute_day = absolute_day;
    construction_days_remaining = std::max<qint64>(construction_days_remaining - elapsed, 0);

    Record out = Record::object();
    if (construction_days_remaining > 0) {
        out["completed"] = false;
        out["room_id"] = to_std(active_upgrade_room_id);
        out["target_level"] = target_room_level;
        out["days_remaining"] = construction_days_remaining;
        return out;
    }

    // Copied first because clear_upgrade wipes these fields, and the result still has to name
    // them.
    const QString room = active_upgrade_room_id;
    const int target = target_room_level;
    const QStringList builders = assigned_builder_ids;
    room_levels.insert(room, target);
    clear_upgrade();
    out["completed"] = true;
    out["room_id"] = to_std(room);
    out["target_level"] = target;
    out["builder_ids"] = rec::from_string_list(builders);
    out["absolute_day"] = absolute_day;
    return out;
}

void RoomLevelState::clear_upgrade() {
    active_upgrade_room_id.clear();
    assigned_builder_ids.clear();
    construction_started_absolute_day = 0;
    last_progress_absolute_day = 0;
    construction_days_remaining = 0;
    target_room_level = 1;
}

Record RoomLevelState::export_state() const {
    Record out = Record::object();
    out["room_levels"] = room_levels.to_record();
    out["active_upgrade_room_id"] = to_std(active_upgrade_room_id);
    out["assigned_builder_ids"] = rec::from_string_list(assigned_builder_ids);
    out["construction_started_absolute_day"] = construction_started_absolute_day;
    out["last_progress_absolute_day"] = last_progress_absolute_day;
    out["construction_days_remaining"] = construction_days_remaining;
    out["target_room_level"] = target_room_level;
    return out;
}

void RoomLevelState::restore_state(const Record& section) {
    // Only the rooms named in the section come back; a missing one reads as level 1 and is
    // reported by validation.
    room_levels.clear();
    const Record levels = rec::get_record(section, "room_levels");
    for (const auto& [room, level] : levels.items())
        room_levels.insert(to_qstring(room), clamp_to_int(rec::to_int(level, 0)));
    active_upgrade_room_id = rec::get_text(section, "active_upgrade_room_id");
    assigned_builder_ids = rec::get_string_list(section, "assigned_builder_ids");
    construction_started_absolute_day =
        rec::get_int(section, "construction_started_absolute_day", 0);
    // Without a saved progress day the count resumes from the start day.
    last_progress_absolute_day =
        rec::get_int(section, "last_progress_absolute_day", construction_started_absolute_day);
    construction_days_remaining = rec::get_int(section, "construction_days_remaining", 0);
    target_room_level = clamp_to_int(rec::get_int(section, "target_room_level", 1));
}

QStringList RoomLevelState::state_validation_errors() const {
    QStringList errors;
    for (const auto& [room, level] : room_levels.entries()) {
        if (!UPGRADE_ROOM_IDS.contains(room))
            errors << QStringLiteral("unknown room id: %1").arg(room);
        if (level < 1)
            errors << QStringLiteral("room level must be >= 1: %1").arg(room);
        else if (level > maximum_level(room))
            errors << QStringLiteral("room level exceeds current content limit: %1").arg(room);
    }
    for (const QString& room : UPGRADE_ROOM_IDS)
        if (!room_levels.contains(room))
            errors << QStringLiteral("missing room level: %1").arg(room);

    if (!active_upgrade_room_id.isEmpty()) {
        if (!UPGRADE_ROOM_IDS.contains(active_upgrade_room_id))
            errors << QStringLiteral("active_upgrade_room_id is unknown");
        if (assigned_builder_ids.isEmpty())
            errors << QStringLiteral("active upgrade requires at least one builder");
        if (construction_days_remaining <= 0)
            errors << QStringLiteral("active upgrade requires remaining days > 0");
        if (construction_started_absolute_day < 1)
            errors << QStringLiteral("active upgrade requires a valid start day");
        if (last_progress_absolute_day < construction_started_absolute_day)
            errors << QStringLiteral("active upgrade progress day cannot precede start day");
        if (target_room_level <= room_level(active_upgrade_room_id))
            errors << QStringLiteral("target_room_level must be higher than current room level");
        // The rule depends on the configured bedroom limit: a bedroom target of 8 has no rule when
        // the limit is 5.
        const Record rule = RoomUpgradeCatalog::upgrade_rule(
            active_upgrade_room_id, target_room_level, maximum_bedroom_level);
        if (rule.empty())
            errors << QStringLiteral("active upgrade target has no current content rule");
        else if (construction_days_remaining > rec::get_int(rule, "build_duration_days", 0))
            errors << QStringLiteral("active upgrade remaining days exceed configured duration");
    } else {
        if (!assigned_builder_ids.isEmpty())
            errors << QStringLiteral("inactive upgrade cannot keep builders");
        if (construction_days_remaining != 0)
            errors << QStringLiteral("inactive upgrade requires remaining days == 0");
    }
    return errors;
}
