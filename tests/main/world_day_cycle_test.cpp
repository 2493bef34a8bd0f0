// The day-cycle driver on the real world: which steps a calendar change settles, in which order,
// with which day, and what it leaves alone.

#include "building/shelter_progression_manager.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "shelter/resident_task_controller.h"
#include "support/calendar_steps.h"
#include "support/error_log_capture.h"
#include "support/headless_game.h"
#include "survival/daily_survival_manager.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"

#include <gtest/gtest.h>

namespace {

// A new game whose every step, day count and settled stretch is written down as it happens.
struct RecordedGame : HeadlessGame {
    // Tests append their own markers here too, such as "season:summer", so the order of outside
    // events can be compared with the driver's steps.
    QStringList steps;  // "climate:2", "mortality:2", ...
    QList<std::pair<qint64, qint64>> days_counted;
    QList<Record> stretches;

    RecordedGame() {
        // The base game is fully built before these connections are made, so nothing the driver
        // did during setup is recorded.
        QObject::connect(&driver, &DayCycleDriver::step_started, &root,
                         [this](const QString& step, qint64 day) {
                             steps << QStringLiteral("%1:%2").arg(step).arg(day);
                         });
        QObject::connect(&driver, &DayCycleDriver::day_counted, &root,
                         [this](qint64 day, qint64 n) {
                             days_counted.append({day, n});
                         });
        QObject::connect(&driver, &DayCycleDriver::stretch_settled, &root,
                         [this](const Record& report) { stretches << report; });
        // Plenty for a month, so every morning settles.
        world.inventory->add_item(QStringLiteral("clean_water"), 120);
        world.inventory->add_item(QStringLiteral("canned_food"), 120);
    }

    // The minute counts from midnight. If it has already passed today, the clock runs on to it
    // tomorrow: from 20:00, to_minute(300) ends at 05:00 of the next day.
    void to_minute(int minute) { advance_to_minute(*calendar, minute); }
    // Empties only the recordings and leaves the game as it is, so a test can play its way to a
    // starting point and then compare just what follows.
    void clear() {
        steps.clear();
        days_counted.clear();
        stretches.clear();
    }
};

// The seven steps that run once for each midnight crossed, in their fixed order. Climate, rest and
// rations are left out because they run once per settled stretch, however many days it spans.
QStringList world_pass(qint64 day) {
    QStringList pass;
    for (const char* step : {"mortality", "threat", "weather", "exploration", "room_upgrade",
                             "buildings", "recruitment"})
        pass << QStringLiteral("%1:%2").arg(QLatin1String(step)).arg(day);
    return pass;
}

}  // namespace

TEST(DayCycleDriver, EndingTheDayAt20SettlesClimateRestTheNextDaysWorldThenRations) {
    RecordedGame g;
    // From 08:00 to 20:00 no midnight is crossed, so the world pass does not run, but rations
    // still take their turn.
    g.to_minute(20 * 60);
    EXPECT_EQ(g.steps, (QStringList{"climate:1", "rest:1", "rations:1"}));
    g.clear();

    g.to_minute(5 * 60);  // 20:00 of day 1 -> 05:00 of day 2
    EXPECT_EQ(g.steps,
              (QStringList{"climate:2", "rest:2"} + world_pass(2) + QStringList{"rations:2"}));
    // The pair holds the day reached and the number of midnights crossed to get there.
    EXPECT_EQ(g.days_counted, (QList<std::pair<qint64, qint64>>{{2, 1}}));
    ASSERT_EQ(g.stretches.size(), 1);
    const Record& report = g.stretches.first();
    // Total minutes count from 00:00 of day 1, so 20:00 of day 1 is 1200 and 05:00 of day 2 is
    // 1440 + 300 = 1740.
    EXPECT_EQ(rec::get_int(report, "start_total_minutes"), 1200);
    EXPECT_EQ(rec::get_int(report, "end_total_minutes"), 1440 + 300);
    EXPECT_EQ(rec::get_list(report, "world_days"), Record::array({2}));
    // Day 1 is clear with a factor of 1.0. The report carries day 2's factor, so it reflects the
    // weather after the world pass has moved it on.
    EXPECT_DOUBLE_EQ(rec::get_real(report, "water_consumption_multiplier"), 0.9);  // rain
    // The fallback is true, so a report without this key fails here instead of passing as "no
    // shortage".
    EXPECT_FALSE(rec::get_flag(report, "ration_shortage_pending", true));
    EXPECT_EQ(g.world.shelter_climate_manager->last_settled_absolute_day(), 2);
    EXPECT_EQ(g.world.daily_survival_manager->last_settled_absolute_day, 2);
    EXPECT_EQ(g.driver.last_calendar_absolute_day, 2);
    EXPECT_EQ(g.driver.last_calendar_total_minutes, 1440 + 300);
    EXPECT_EQ(g.driver.pending_world_day_advances, 0);
}

TEST(DayCycleDriver, ThreeMidnightsRunThreePassesInDayOrderWithTheSeasonSetOnceBeforeThem) {
    RecordedGame g;
    g.calendar->advance_day(28);  // day 29, spring
    // Makes up for what the 28 days have used. A shortage carried into the measured stretch would
    // disturb its ration step, hence the check below.
    g.world.inventory->add_item(QStringLiteral("clean_water"), 20);
    g.world.inventory->add_item(QStringLiteral("canned_food"), 20);
    ASSERT_FALSE(g.world.daily_survival_manager->has_pending_shortage());
    g.clear();
    QStringList seasons;
    // Connected after the clear, and writing into the same list as the steps, so the season's
    // place before the first world pass is tested along with the order.
    QObject::connect(g.weather, &WeatherSequenceManager::season_changed, &g.root,
                     [&](const QString& season) {
                         seasons << season;
                         g.steps << QStringLiteral("season:%1").arg(season);
                     });

    // 4320 minutes cross three midnights, into days 30, 31 and 32. Climate, rest and rations run
    // once with the arrival day 32, while the world pass runs for each day in turn, already in
    // summer.
    g.calendar->advance_minutes(3 * 1440);  // day 29 08:00 -> day 32 08:00, into summer
    EXPECT_EQ(g.steps, (QStringList{"climate:32", "rest:32", "season:summer"} + world_pass(30) +
                        world_pass(31) + world_pass(32) + QStringList{"rations:32"}));
    EXPECT_EQ(seasons, QStringList{"summer"});
    // One announcement covers the whole jump: day 32 reached, three days counted.
    EXPECT_EQ(g.days_counted, (QList<std::pair<qint64, qint64>>{{32, 3}}));
    // The climate and the rations settled three mornings each in their one call.
    EXPECT_EQ(rec::get_list(g.driver.last_climate_report(), "settled_nights").size(), 3u);
    EXPECT_EQ(g.world.daily_survival_manager->last_settled_absolute_day, 32);
}

TEST(DayCycleDriver, TwoToSixInTheMorningRunsNoWorldPassButSettlesThatMorning) {
    RecordedGame g;
    g.to_minute(20 * 60);
    g.to_minute(2 * 60);  // the midnight's pass runs here, without a morning
    EXPECT_EQ(g.world.daily_survival_manager->last_settled_absolute_day, 1);
    EXPECT_EQ(g.world.shelter_climate_manager->last_settled_absolute_day(), 1);
    g.clear();

    g.to_minute(6 * 60);
    // The midnight was already dealt with on the way to 02:00, so only the three stretch steps
    // run. The morning of day 2 is settled here, since at 02:00 both managers still stood at day
    // 1.
    EXPECT_EQ(g.steps, (QStringList{"climate:2", "rest:2", "rations:2"}));
    EXPECT_TRUE(g.days_counted.isEmpty());
    EXPECT_EQ(g.world.shelter_climate_manager->last_settled_absolute_day(), 2);
    EXPECT_EQ(g.world.daily_survival_manager->last_settled_absolute_day, 2);
}

TEST(DayCycleDriver, AnAnnouncementWithNoTimeElapsedSettlesNothing) {
    RecordedGame g;
    // The clock set silently to day 3 and taken as the baseline, then announced again.
    ASSERT_TRUE(
        g.calendar->restore_state(Record{{"year", 1}, {"day", 3}, {"time_minutes", 600}}, false));
    // Without new baselines the driver would still measure from 08:00 of day 1, and the
    // announcement below would look like two days of elapsed time to settle.
    g.driver.reset_baselines();
    const Record before = g.world.save_coordinator.create_snapshot();

    g.calendar->notify_state_restored();
    g.calendar->advance_minutes(0);  // announces nothing at all
    EXPECT_TRUE(g.steps.isEmpty());
    EXPECT_TRUE(g.days_counted.isEmpty());
    EXPECT_TRUE(g.stretches.isEmpty());
    const Record after = g.world.save_coordinator.create_snapshot();
    // Only these sections are compared, because the announcement does change the goals: they learn
    // that it is day 3.
    for (const char* section : {"inventory", "residents", "daily_survival", "threat", "weather"})
        EXPECT_EQ(after[section], before[section]) << section;
    // The day still reaches the goals and the mortality rules.
    EXPECT_EQ(g.world.goal_manager->progress_by_key.value(QStringLiteral("absolute_day"), 0), 3);
    EXPECT_EQ(g.world.mortality_manager->current_absolute_day(), 3);
}

TEST(DayCycleDriver, ARestoreSettlesNothingAndCountsNoDay) {
    RecordedGame g;
    g.to_minute(20 * 60);
    const Record evening = g.world.save_coordinator.create_snapshot();
    g.to_minute(5 * 60);
    g.calendar->advance_minutes(3 * 1440);
    g.clear();

    // Back to the evening of day 1 from day 5: the calendar goes backwards without a day change.
    ASSERT_TRUE(g.driver.restore_snapshot(evening));
    EXPECT_TRUE(g.steps.isEmpty());
    EXPECT_TRUE(g.days_counted.isEmpty());
    EXPECT_TRUE(g.stretches.isEmpty());
    // The baselines go back together with the calendar. The game had reached 05:00 of day 5,
    // minute 6060, and a baseline left there would lie ahead of the restored clock.
    EXPECT_EQ(g.driver.last_calendar_absolute_day, 1);
    EXPECT_EQ(g.driver.last_calendar_total_minutes, 1200);
    EXPECT_EQ(g.driver.pending_world_day_advances, 0);
    EXPECT_EQ(g.world.save_coordinator.create_snapshot(), evening);

    // The next advance settles from the restored evening on.
    g.to_minute(5 * 60);
    EXPECT_EQ(g.steps.first(), QStringLiteral("climate:2"));
    EXPECT_EQ(rec::get_int(g.stretches.first(), "start_total_minutes"), 1200);
}

TEST(DayCycleDriver, AWholeDayStepCountsOneDay) {
    RecordedGame g;
    g.calendar->advance_day(1);  // the development panel's "next day"
    EXPECT_EQ(g.steps,
              (QStringList{"climate:2", "rest:2"} + world_pass(2) + QStringList{"rations:2"}));
    EXPECT_EQ(g.days_counted, (QList<std::pair<qint64, qint64>>{{2, 1}}));
}

TEST(DayCycleDriver, AClockMovedFromInsideAStepIsSettledAfterwardsAndNeverTwice) {
    ErrorLogCapture log;
    RecordedGame g;
    g.to_minute(23 * 60 + 30);
    g.clear();
    // A careless listener spends twenty more minutes while the rest step runs, across midnight.
    bool moved = false;
    QObject::connect(&g.driver, &DayCycleDriver::step_started, &g.root,
                     [&](const QString& step, qint64) {
                         // The time spent here leads to a second stretch with its own rest step.
                         // The flag keeps that one from moving the clock again.
                         if (step != DayCycleDriver::STEP_REST || moved) return;
                         moved = true;
                         EXPECT_TRUE(g.driver.is_settling());
                         g.calendar->advance_minutes(20);
                     });

    g.calendar->advance_minutes(20);  // 23:30 -> 23:50, then 00:10 of day 2 from inside
    // The first stretch starts on day 1, but the clock passes midnight during its rest step, so
    // its world pass and rations already use day 2. The second stretch covers the added minutes
    // and runs no second pass for the same midnight.
    EXPECT_EQ(g.steps, (QStringList{"climate:1", "rest:1"} + world_pass(2) +
                        QStringList{"rations:2", "climate:2", "rest:2", "rations:2"}));
    ASSERT_EQ(g.stretches.size(), 2);
    EXPECT_EQ(rec::get_int(g.stretches[0], "start_total_minutes"), 23 * 60 + 30);
    EXPECT_EQ(rec::get_int(g.stretches[0], "end_total_minutes"), 23 * 60 + 50);
    // The second stretch starts exactly where the first ended, at minute 1430, so the twenty extra
    // minutes are neither lost nor settled twice.
    EXPECT_EQ(rec::get_int(g.stretches[1], "start_total_minutes"), 23 * 60 + 50);
    EXPECT_EQ(rec::get_int(g.stretches[1], "end_total_minutes"), 1440 + 10);
    EXPECT_EQ(g.driver.last_calendar_total_minutes, 1440 + 10);
    EXPECT_EQ(g.driver.pending_world_day_advances, 0);
    EXPECT_FALSE(g.driver.is_settling());
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(DayCycleDriver, TheRoomUpgradeStepRunsInItsPlaceAndTheMainScreenCanReplaceIt) {
    RecordedGame g;
    ResidentTaskController* board = g.world.resident_tasks;
    const QString chen = QStringLiteral("chen");
    // Started on day 1 with a length of one day, so the kitchen is due on day 2. The post and the
    // lock that follow put chen in the builder's position, which the rule step later has to undo.
    ASSERT_TRUE(g.world.room_level_state.start_upgrade(game_ids::ROOM_KITCHEN, {chen}, 1, 1));
    ASSERT_TRUE(board->assign_task(chen, game_ids::TASK_REPAIR));
    board->set_resident_task_locked(chen, game_ids::TASK_REPAIR, true);

    QList<qint64> replaced_days;
    // The replacement runs after step_started has announced "room_upgrade", so its marker lands
    // directly behind that entry and before "buildings".
    g.driver.set_room_upgrade_step([&](qint64 day) {
        replaced_days << day;
        g.steps << QStringLiteral("screen_step:%1").arg(day);
    });
    g.calendar->advance_minutes(2 * 1440);
    EXPECT_EQ(replaced_days, (QList<qint64>{2, 3}));
    EXPECT_EQ(g.steps.indexOf("screen_step:2"), g.steps.indexOf("room_upgrade:2") + 1);
    EXPECT_EQ(g.steps.indexOf("buildings:2"), g.steps.indexOf("screen_step:2") + 1);
    EXPECT_EQ(g.world.room_level_state.room_level(game_ids::ROOM_KITCHEN), 1);  // not ours

    // An empty step puts the world's rule step back: the kitchen is finished on the next day,
    // the builder freed, and the buildings of that same day already see the new level.
    g.driver.set_room_upgrade_step({});
    g.calendar->advance_day(1);
    // The upgrade was due on day 2 but is finished on day 4, the first pass with the rule step
    // back in place. An overdue project is therefore caught up and not lost.
    EXPECT_EQ(g.world.room_level_state.room_level(game_ids::ROOM_KITCHEN), 2);
    EXPECT_FALSE(board->is_resident_task_locked(chen));
    EXPECT_EQ(rec::get_text(board->get_task_assignments(), "chen"), game_ids::TASK_IDLE);
    EXPECT_TRUE(
        g.world.shelter_progression_manager->has_building(QStringLiteral("rain_collector")));
}

TEST(DayCycleDriver, AShortMorningIsLeftPendingAndSaidSo) {
    // The plain game is used here because RecordedGame adds enough stock to prevent a shortage.
    HeadlessGame g;
    QList<Record> stretches;
    QObject::connect(&g.driver, &DayCycleDriver::stretch_settled, &g.root,
                     [&](const Record& report) { stretches << report; });
    // 08:00 plus 21 hours is 05:00 of day 2, late enough for the morning's rations to fall due.
    g.calendar->advance_minutes(21 * 60);  // the starting stock cannot feed two
    ASSERT_EQ(stretches.size(), 1);
    EXPECT_TRUE(rec::get_flag(stretches.first(), "ration_shortage_pending"));
    EXPECT_TRUE(g.world.daily_survival_manager->has_pending_shortage());
}

TEST(DayCycleDriver, ALoadAskedForInsideASettlementIsRefused) {
    ErrorLogCapture log;
    RecordedGame g;
    const Record morning = g.world.save_coordinator.create_snapshot();
    // Starts as true so that the test also fails if the threat step is never reached and no load
    // is attempted.
    bool loaded = true;
    QObject::connect(&g.driver, &DayCycleDriver::step_started, &g.root,
                     [&](const QString& step, qint64) {
                         if (step == DayCycleDriver::STEP_THREAT)
                             loaded = g.driver.restore_snapshot(morning);
                     });
    g.to_minute(5 * 60);
    EXPECT_FALSE(loaded);
    // The refusal does not interrupt the settlement: the steps after the threat step still run,
    // and the rations of day 2 are settled.
    EXPECT_EQ(g.calendar->absolute_day(), 2);
    EXPECT_EQ(g.world.daily_survival_manager->last_settled_absolute_day, 2);
    EXPECT_EQ(log.messages(),
              QStringList{"DayCycleDriver.restore_snapshot refused during a settlement"});
}
