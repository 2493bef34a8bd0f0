#pragma once
// Moving and posing the game clock in tests: the end-of-day step the way the end-of-day flow
// takes it, a step to a minute of the day, and a clock posed without announcing it.

#include "time/calendar_manager.h"

#include <QtGlobal>

// Minutes from now to the next 05:00; a whole day when it is 05:00 already.
inline qint64 minutes_to_next_morning(const CalendarManager& calendar) {
    const int t = calendar.time_minutes;
    return t < 300 ? 300 - t : CalendarManager::MINUTES_PER_DAY - t + 300;
}

inline void advance_to_next_morning(CalendarManager& calendar) {
    calendar.advance_minutes(minutes_to_next_morning(calendar));
}

// To the given minute of today, or of tomorrow when it has passed; no step when it is that
// minute now.
inline void advance_to_minute(CalendarManager& calendar, int minute) {
    const int t = calendar.time_minutes;
    const int day = CalendarManager::MINUTES_PER_DAY;
    calendar.advance_minutes(minute >= t ? minute - t : day - t + minute);
}

// Puts the clock at a time (and day) without a signal, season or phase change: the screens see
// it only when they next read the calendar.
inline void pose_clock(CalendarManager& calendar, int time_minutes) {
    calendar.time_minutes = time_minutes;
}
inline void pose_clock(CalendarManager& calendar, int day, int time_minutes) {
    calendar.day = day;
    calendar.time_minutes = time_minutes;
}
