/*
 * Keeps the year, day and minute, and derives the season and phase from them. Both advance methods
 * take a snapshot, change the fields, then hand the snapshot to announce_changes, which compares
 * it with the new values to choose the signals. Their day changes go through roll_days, which also
 * refreshes the season. Saved state must pass state_validation_errors before restore_state writes
 * a field.
 */
#include "time/calendar_manager.h"

#include "common/error_log.h"
#include "common/service_registry.h"

CalendarManager::CalendarManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("CalendarManager"));
}

// Integer division groups the days: day 30 gives 29 / 30 = 0 and day 31 gives 30 / 30 = 1. The
// clamp keeps a day past the year's end in the last season.
QString CalendarManager::season_for_day(int day) {
    const int index = qBound(0, (day - 1) / DAYS_PER_SEASON, SEASONS_PER_YEAR - 1);
    return SEASON_IDS.at(index);
}

QString CalendarManager::phase_for_minutes(int minutes) {
    if (minutes >= DAWN_START_MINUTES && minutes < DAY_START_MINUTES) return QStringLiteral("dawn");
    if (minutes >= DAY_START_MINUTES && minutes < DUSK_START_MINUTES) return QStringLiteral("day");
    if (minutes >= DUSK_START_MINUTES && minutes < NIGHT_START_MINUTES)
        return QStringLiteral("dusk");
    // Night wraps midnight: it covers 1260 to 1439 and also 0 to 299.
    return QStringLiteral("night");
}

qint64 CalendarManager::absolute_day_of(qint64 year, int day) {
    return (year - 1) * DAYS_PER_YEAR + day;
}

// Minute 0 is the start of year 1, day 1. Year 2, day 1 at 480 is absolute day 121, so 120 * 1440
// + 480 = 173280.
qint64 CalendarManager::absolute_minutes_of(qint64 year, int day, int time_minutes) {
    return (absolute_day_of(year, day) - 1) * MINUTES_PER_DAY + time_minutes;
}

CalendarManager* CalendarManager::find_service() {
    if (auto* c =
            qobject_cast<CalendarManager*>(ServiceRegistry::find(QStringLiteral("GameCalendar"))))
        return c;
    return qobject_cast<CalendarManager*>(ServiceRegistry::find(QStringLiteral("CalendarManager")));
}

CalendarManager::Snapshot CalendarManager::snapshot() const {
    return {day, year, time_minutes, season_id, time_phase};
}

void CalendarManager::roll_days(qint64 n) {
    if (n <= 0) return;
    // Counted from zero so that the remainder works: day 120 plus 1 gives z = 120, which adds one
    // year and leaves day 1.
    const qint64 z = (day - 1) + n;
    year += z / DAYS_PER_YEAR;
    day = static_cast<int>(z % DAYS_PER_YEAR) + 1;
    season_id = season_for_day(day);
}

// Call it once the fields are all updated, since a directly connected slot may read the calendar
// during the first signal. state_changed goes out last, even when nothing differs.
void CalendarManager::announce_changes(const Snapshot& before) {
    if (day != before.day || year != before.year) emit day_changed(day, year);
    if (time_minutes != before.time_minutes) emit time_changed(time_minutes);
    if (season_id != before.season_id) emit season_changed(season_id);
    if (time_phase != before.time_phase) emit time_phase_changed(time_phase);
    emit state_changed(day, year, time_minutes, season_id, time_phase);
}

void CalendarManager::advance_minutes(qint64 minutes) {
    if (minutes < 0) {
        report_error(QStringLiteral("CalendarManager.advance_minutes requires minutes >= 0"));
        return;
    }
    if (minutes == 0) return;
    const Snapshot before = snapshot();
    // At minute 1430, adding 20 gives 1450: one day rolls over and the clock shows minute 10.
    const qint64 total = time_minutes + minutes;
    time_minutes = static_cast<int>(total % MINUTES_PER_DAY);
    roll_days(total / MINUTES_PER_DAY);
    time_phase = phase_for_minutes(time_minutes);
    announce_changes(before);
}

void CalendarManager::advance_day(qint64 days) {
    if (days < 0) {
        report_error(QStringLiteral("CalendarManager.advance_day requires days >= 0"));
        return;
    }
    if (days == 0) return;
    const Snapshot before = snapshot();
    // The time of day stays put, so neither time_changed nor time_phase_changed follows.
    roll_days(days);
    announce_changes(before);
}

// Season and phase are left out because restore_state derives them again from the day and minute.
Record CalendarManager::export_state() const {
    Record state = Record::object();
    state["year"] = year;
    state["day"] = day;
    state["time_minutes"] = time_minutes;
    return state;
}

namespace {
// A missing key or a value that is not a number fails its check.
bool read_whole(const Record& state, const char* key, qint64& out) {
    const Record* v = rec::find(state, key);
    if (!v || !rec::is_number(*v)) return false;
    out = rec::to_int(*v);
    return true;
}
}  // namespace

QStringList CalendarManager::state_validation_errors(const Record& state) {
    QStringList errors;
    qint64 value = 0;
    const bool has_year = read_whole(state, "year", value);
    // A failed read leaves value as it was, so the read's result is tested before the value.
    if (!has_year || value < 1) errors << QStringLiteral("calendar.year must be >= 1");
    // Far beyond any real game, but it keeps absolute minutes inside 64 bits.
    else if (value > MAX_YEAR)
        errors << QStringLiteral("calendar.year must be <= %1").arg(MAX_YEAR);
    if (!read_whole(state, "day", value) || value < 1 || value > DAYS_PER_YEAR)
        errors << QStringLiteral("calendar.day must be between 1 and %1").arg(DAYS_PER_YEAR);
    if (!read_whole(state, "time_minutes", value) || value < 0 || value >= MINUTES_PER_DAY)
        errors << QStringLiteral("calendar.time_minutes must be between 0 and %1")
                      .arg(MINUTES_PER_DAY - 1);
    return errors;
}

bool CalendarManager::restore_state(const Record& state, bool emit_changes) {
    if (!state_validation_errors(state).isEmpty()) return false;
    const Snapshot before = snapshot();
    year = rec::get_int(state, "year", 1);
    day = static_cast<int>(rec::get_int(state, "day", 1));
    time_minutes = static_cast<int>(rec::get_int(state, "time_minutes", DAY_START_MINUTES));
    season_id = season_for_day(day);
    time_phase = phase_for_minutes(time_minutes);
    if (emit_changes) announce_changes(before);
    return true;
}

// Emits without comparing against a snapshot, so listeners refresh even if the values are
// unchanged. The day reaches them through state_changed alone.
void CalendarManager::notify_state_restored() {
    emit time_changed(time_minutes);
    emit season_changed(season_id);
    emit time_phase_changed(time_phase);
    emit state_changed(day, year, time_minutes, season_id, time_phase);
}
