/*
 * Checks how a calendar of 120-day years and 1440-minute days moves its clock, which changes it
 * announces, and which saved states it accepts. Each test builds its own CalendarManager, moves it
 * by advancing or restoring, and compares the exported state with a section() record. Where
 * signals matter, a Recorder is attached first and its text lines are compared as one ordered
 * list, so a missing, extra or misplaced signal fails the test. The registry test is the one that
 * works on state outliving the test body.
 */
#include "time/calendar_manager.h"

#include "common/service_registry.h"
#include "support/error_log_capture.h"

#include <gtest/gtest.h>

namespace {

// Records every announcement as one line, in order.
class Recorder {
public:
    // The lambdas capture this and no receiver object ends the connections, so a Recorder must
    // stay at its address and outlive the last signal the calendar sends.
    explicit Recorder(CalendarManager& c) {
        QObject::connect(&c, &CalendarManager::day_changed, [this](int d, qint64 y) {
            // The day comes first: day_changed(2,1) is day 2 of year 1, while section() takes the
            // year first.
            events << QStringLiteral("day_changed(%1,%2)").arg(d).arg(y);
        });
        QObject::connect(&c, &CalendarManager::time_changed,
                         [this](int m) { events << QStringLiteral("time_changed(%1)").arg(m); });
        QObject::connect(&c, &CalendarManager::season_changed, [this](const QString& s) {
            events << QStringLiteral("season_changed(%1)").arg(s);
        });
        QObject::connect(&c, &CalendarManager::time_phase_changed, [this](const QString& p) {
            events << QStringLiteral("time_phase_changed(%1)").arg(p);
        });
        QObject::connect(&c, &CalendarManager::state_changed,
                         [this](int d, qint64 y, int m, const QString& s, const QString& p) {
                             // Each single arg() fills the lowest-numbered place left, so the
                             // calls must keep this order; the last one fills %4 and %5 together.
                             events << QStringLiteral("state_changed(%1,%2,%3,%4,%5)")
                                           .arg(d)
                                           .arg(y)
                                           .arg(m)
                                           .arg(s, p);
                         });
    }
    QStringList events;
};

Record section(qint64 year, qint64 day, qint64 minutes) {
    return Record{{"year", year}, {"day", day}, {"time_minutes", minutes}};
}

// The false argument keeps the restore silent. ASSERT_TRUE leaves only this helper when it fails,
// so the calling test still runs on.
void set_clock(CalendarManager& c, qint64 year, qint64 day, qint64 minutes) {
    ASSERT_TRUE(c.restore_state(section(year, day, minutes), false));
}

// Minute 480 is 8 * 60, which is also the first minute of the "day" phase.
TEST(Calendar, StartsAtDayOneEightOClock) {
    CalendarManager c;
    EXPECT_EQ(c.export_state(), section(1, 1, 480));
    EXPECT_EQ(c.season_id, "spring");
    EXPECT_EQ(c.time_phase, "day");
    EXPECT_EQ(c.export_state().begin().key(), "year");  // key order is part of the save
}

// A zero advance is accepted quietly; a negative one is refused with one logged message per call.
// Neither may emit a signal, not even state_changed.
TEST(Calendar, ZeroAndNegativeAdvancesSendNothing) {
    CalendarManager c;
    Recorder r(c);
    ErrorLogCapture log;
    c.advance_minutes(0);
    c.advance_day(0);
    c.advance_minutes(-5);
    c.advance_day(-1);
    EXPECT_TRUE(r.events.isEmpty());
    EXPECT_EQ(log.messages(), (QStringList{"CalendarManager.advance_minutes requires minutes >= 0",
                                           "CalendarManager.advance_day requires days >= 0"}));
    EXPECT_EQ(c.export_state(), section(1, 1, 480));
}

struct AdvanceCase {
    const char* name;
    qint64 year, day, minutes;  // start
    qint64 advance;
    qint64 end_year, end_day, end_minutes;
    QStringList events;
};

// Signals go out as day, time, season, phase, then state_changed last, and parts that did not
// change are left out. For "past midnight", 1410 + 60 = 1470, which is one day and minute 30;
// spring and night both stay, so neither is announced. "whole day" lands on minute 480 again and
// therefore has no time_changed.
TEST(Calendar, AdvanceMinutesAnnouncesInFixedOrder) {
    const AdvanceCase cases[] = {
        {"whole day",
         1,
         1,
         480,
         1440,
         1,
         2,
         480,
         {"day_changed(2,1)", "state_changed(2,1,480,spring,day)"}},
        {"past midnight",
         1,
         1,
         1410,
         60,
         1,
         2,
         30,
         {"day_changed(2,1)", "time_changed(30)", "state_changed(2,1,30,spring,night)"}},
        {"into dawn",
         1,
         1,
         240,
         60,
         1,
         1,
         300,
         {"time_changed(300)", "time_phase_changed(dawn)", "state_changed(1,1,300,spring,dawn)"}},
        {"into summer",
         1,
         30,
         600,
         1440,
         1,
         31,
         600,
         {"day_changed(31,1)", "season_changed(summer)", "state_changed(31,1,600,summer,day)"}},
        {"new year",
         1,
         120,
         1439,
         1,
         2,
         1,
         0,
         {"day_changed(1,2)", "time_changed(0)", "season_changed(spring)",
          "state_changed(1,2,0,spring,night)"}},
        {"dusk",
         3,
         50,
         1000,
         100,
         3,
         50,
         1100,
         {"time_changed(1100)", "time_phase_changed(dusk)",
          "state_changed(50,3,1100,summer,dusk)"}},
    };
    for (const auto& tc : cases) {
        CalendarManager c;
        set_clock(c, tc.year, tc.day, tc.minutes);
        // Attached after the clock is set, so the list holds only what the advance itself sends.
        Recorder r(c);
        c.advance_minutes(tc.advance);
        EXPECT_EQ(c.export_state(), section(tc.end_year, tc.end_day, tc.end_minutes)) << tc.name;
        EXPECT_EQ(r.events, tc.events) << tc.name;
    }
}

TEST(Calendar, AdvanceDayKeepsTheMinute) {
    CalendarManager c;
    set_clock(c, 1, 100, 1300);
    Recorder r(c);
    c.advance_day(120);  // a whole year: same day and season, but the year differs
    EXPECT_EQ(c.export_state(), section(2, 100, 1300));
    EXPECT_EQ(r.events,
              (QStringList{"day_changed(100,2)", "state_changed(100,2,1300,winter,night)"}));
    // Day 100 + 21 = 121, one past the year's end, so the clock lands on day 1 of year 3.
    c.advance_day(21);
    EXPECT_EQ(c.export_state(), section(3, 1, 1300));
    EXPECT_EQ(c.season_id, "spring");
    EXPECT_EQ(c.time_phase, "night");
}

TEST(Calendar, LongAdvancesCrossManyYears) {
    CalendarManager c;
    // Five full years plus 30 minutes: the year goes from 1 to 6 and the minute from 480 to 510.
    c.advance_minutes(qint64(1440) * 120 * 5 + 30);
    EXPECT_EQ(c.export_state(), section(6, 1, 510));
    // absolute_day() counts from 1, so five years give 5 * 120 + 1 = 601, while absolute_minutes()
    // counts the 600 days already completed.
    EXPECT_EQ(c.absolute_day(), 601);
    EXPECT_EQ(c.absolute_minutes(), qint64(600) * 1440 + 510);
}

// A phase begins on its boundary minute: 299 is still night, 300 is dawn. Night spans midnight, so
// it appears at both ends of the table. Seasons last 30 days and change on days 31, 61 and 91.
TEST(Calendar, PhasesAndSeasonsByTable) {
    EXPECT_EQ(CalendarManager::phase_for_minutes(0), "night");
    EXPECT_EQ(CalendarManager::phase_for_minutes(299), "night");
    EXPECT_EQ(CalendarManager::phase_for_minutes(300), "dawn");
    EXPECT_EQ(CalendarManager::phase_for_minutes(479), "dawn");
    EXPECT_EQ(CalendarManager::phase_for_minutes(480), "day");
    EXPECT_EQ(CalendarManager::phase_for_minutes(1079), "day");
    EXPECT_EQ(CalendarManager::phase_for_minutes(1080), "dusk");
    EXPECT_EQ(CalendarManager::phase_for_minutes(1260), "night");
    EXPECT_EQ(CalendarManager::season_for_day(30), "spring");
    EXPECT_EQ(CalendarManager::season_for_day(31), "summer");
    EXPECT_EQ(CalendarManager::season_for_day(61), "autumn");
    EXPECT_EQ(CalendarManager::season_for_day(91), "winter");
    EXPECT_EQ(CalendarManager::season_for_day(120), "winter");
}

TEST(Calendar, ValidationMessagesInTableOrder) {
    EXPECT_TRUE(CalendarManager::state_validation_errors(section(1, 1, 0)).isEmpty());
    EXPECT_TRUE(CalendarManager::state_validation_errors(section(9, 120, 1439)).isEmpty());
    const QStringList all = {"calendar.year must be >= 1", "calendar.day must be between 1 and 120",
                             "calendar.time_minutes must be between 0 and 1439"};
    // A missing field, a wrong type and a record that is no object at all give the same three
    // messages as numbers out of range.
    EXPECT_EQ(CalendarManager::state_validation_errors(Record::object()), all);
    EXPECT_EQ(CalendarManager::state_validation_errors(Record("garbage")), all);
    EXPECT_EQ(CalendarManager::state_validation_errors(
                  Record{{"year", "1"}, {"day", nullptr}, {"time_minutes", Record::array()}}),
              all);
    EXPECT_EQ(CalendarManager::state_validation_errors(section(0, 0, 1440)), all);
    EXPECT_EQ(CalendarManager::state_validation_errors(section(1, 121, -1)),
              (QStringList{all[1], all[2]}));
    // 1e300 does not fit in a qint64, yet it must be reported as too large, not as below 1.
    EXPECT_EQ(CalendarManager::state_validation_errors(
                  Record{{"year", 1e300}, {"day", 1}, {"time_minutes", 0}}),
              (QStringList{"calendar.year must be <= 1000000"}));
    // Reals are read as whole numbers.
    EXPECT_TRUE(CalendarManager::state_validation_errors(
                    Record{{"year", 2.0}, {"day", 5.7}, {"time_minutes", 60.0}})
                    .isEmpty());
}

TEST(Calendar, InvalidRestoreChangesNothing) {
    CalendarManager c;
    // These values differ from the defaults and from every field in the bad records, so a partial
    // write or a reset would show in the final comparison.
    set_clock(c, 4, 77, 900);
    Recorder r(c);
    const Record bad[] = {section(1, 0, 0),
                          section(1, 121, 0),
                          section(1, 1, 1440),
                          section(0, 1, 0),
                          Record::object(),
                          Record::array(),
                          Record{{"year", "x"}, {"day", 1}, {"time_minutes", 1}},
                          section(std::numeric_limits<qint64>::max(), 1, 1)};
    for (const auto& state : bad) {
        EXPECT_FALSE(c.restore_state(state));
    }
    EXPECT_TRUE(r.events.isEmpty());
    EXPECT_EQ(c.export_state(), section(4, 77, 900));
}

// state_changed follows even a restore that alters nothing; the other signals need a real
// difference.
TEST(Calendar, RestoreAnnouncesOnlyDifferences) {
    CalendarManager c;
    Recorder r(c);
    ASSERT_TRUE(c.restore_state(section(1, 1, 480)));
    EXPECT_EQ(r.events, (QStringList{"state_changed(1,1,480,spring,day)"}));
    r.events.clear();
    ASSERT_TRUE(c.restore_state(section(2, 95, 1300)));
    EXPECT_EQ(r.events,
              (QStringList{"day_changed(95,2)", "time_changed(1300)", "season_changed(winter)",
                           "time_phase_changed(night)", "state_changed(95,2,1300,winter,night)"}));
    r.events.clear();
    // Silencing the signals must not skip the derived values: season and phase still move back
    // from winter and night.
    ASSERT_TRUE(c.restore_state(section(1, 1, 480), false));
    EXPECT_TRUE(r.events.isEmpty());
    EXPECT_EQ(c.season_id, "spring");
    EXPECT_EQ(c.time_phase, "day");
}

// The clock has not moved here, yet time, season and phase are announced anyway; day_changed alone
// is left out.
TEST(Calendar, NotifyStateRestoredNeverSendsDayChanged) {
    CalendarManager c;
    Recorder r(c);
    c.notify_state_restored();
    EXPECT_EQ(r.events,
              (QStringList{"time_changed(480)", "season_changed(spring)", "time_phase_changed(day)",
                           "state_changed(1,1,480,spring,day)"}));
}

TEST(Calendar, RoundTripThroughJsonText) {
    CalendarManager a;
    // 480 + 123456 = 123936 minutes, which is 86 days and 96 minutes, so the saved state is day 87
    // of year 1 at minute 96.
    a.advance_minutes(123456);
    const Record parsed = Record::parse(a.export_state().dump());
    CalendarManager b;
    ASSERT_TRUE(b.restore_state(parsed));
    EXPECT_EQ(b.export_state(), a.export_state());
}

TEST(Calendar, ServiceFoundUnderEitherName) {
    // The registry is shared by the whole process, so entries left from elsewhere must go before
    // the null check.
    ServiceRegistry::clear();
    EXPECT_EQ(CalendarManager::find_service(), nullptr);
    CalendarManager legacy, game;
    ServiceRegistry::register_service("CalendarManager", &legacy);
    EXPECT_EQ(CalendarManager::find_service(), &legacy);
    // With both names registered, "GameCalendar" wins over "CalendarManager".
    ServiceRegistry::register_service("GameCalendar", &game);
    EXPECT_EQ(CalendarManager::find_service(), &game);
    // The registered addresses belong to locals of this test, so they must be dropped before it
    // returns.
    ServiceRegistry::clear();
}

}  // namespace
