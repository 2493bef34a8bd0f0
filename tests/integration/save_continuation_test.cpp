// A game saved in the middle of a week and loaded again plays on exactly as the one that was
// never saved.

#include "common/game_data.h"
#include "save/game_save_coordinator.h"
#include "support/calendar_steps.h"
#include "support/error_log_capture.h"
#include "support/main_screen_game.h"

#include <gtest/gtest.h>

namespace {

struct SavingShelter : MainScreenGame {
    // The main screen's load: the saved recruits brought in (and anyone else taken out) before
    // the managers are restored over them, then new baselines before the services announce.
    bool load(const Record& snapshot) { return main._restore_game_snapshot(snapshot); }
};

// One day of the scripted player: an errand, the end of the day, and a lean allocation when the
// morning is short.
void play_day(MainScreenGame& h) {
    h.calendar->advance_minutes(240);
    advance_to_next_morning(*h.calendar);
}

void answer_shortage(MainScreenGame& h) {
    if (!h.daily_survival->has_pending_shortage()) return;
    const Record lean{{"lin", "conserve"}, {"chen", "withhold"}};
    if (h.daily_survival->resolve_pending(Record{{"water", lean}, {"food", lean}})) return;
    const Record none{{"lin", "withhold"}, {"chen", "withhold"}};
    h.daily_survival->resolve_pending(Record{{"water", none}, {"food", none}});
}

// The save as it goes through the file: written as text and parsed back.
Record through_text(const Record& snapshot) {
    Record parsed;
    QString error;
    EXPECT_TRUE(parse_record_text(rec::dump(snapshot).toUtf8(), parsed, error))
        << error.toStdString();
    return parsed;
}

}  // namespace

TEST(SavedDayCycle, ALoadedGameContinuesLikeTheUnsavedOne) {
    ErrorLogCapture log;
    SavingShelter played;
    played.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD);
    played.climate->set_fireplace_requested(true, played.inventory);
    play_day(played);  // day 2, 05:00: the start stock leaves the morning short
    ASSERT_TRUE(played.daily_survival->has_pending_shortage());
    const Record saved = through_text(played.coordinator.create_snapshot());

    // A second game that has already moved on (and so lies ahead of the save) loads it.
    SavingShelter loaded;
    play_day(loaded);
    answer_shortage(loaded);
    play_day(loaded);
    loaded.trace.clear();
    ASSERT_TRUE(loaded.load(saved))
        << loaded.coordinator.validation_errors(saved).join('\n').toStdString();
    // The load settles nothing and counts no day.
    EXPECT_TRUE(loaded.trace.isEmpty()) << loaded.trace.join(' ').toStdString();
    EXPECT_EQ(loaded.pending_world_day_advances, 0);
    EXPECT_EQ(loaded.calendar->absolute_day(), 2);
    EXPECT_TRUE(loaded.daily_survival->has_pending_shortage());

    played.trace.clear();
    for (SavingShelter* h : {&played, &loaded}) {
        answer_shortage(*h);  // resolves against the restored stock and residents
        for (int d = 0; d < 5; ++d) {
            play_day(*h);
            answer_shortage(*h);
        }
    }
    EXPECT_EQ(loaded.trace, played.trace);
    EXPECT_EQ(loaded.coordinator.create_snapshot(), played.coordinator.create_snapshot());
    EXPECT_EQ(played.calendar->absolute_day(), 7);
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

namespace {

// A fortnight that passes through most states the survival rules can reach: a kitchen upgrade,
// a cold night without fire, a resident dying and dying for good, a visitor taken in, night
// probes at an unguarded gate, and short mornings.
void rough_fortnight_day(SavingShelter& h, int day) {
    const QString chen = QStringLiteral("chen");
    if (day == 1) {
        h.inventory->add_item(QStringLiteral("canned_food"), 30);
        h.inventory->add_item(QStringLiteral("clean_water"), 20);
        h.room_levels.start_upgrade(game_ids::ROOM_KITCHEN, {chen}, 1, 1);
        h.tasks->assign_task(chen, game_ids::TASK_REPAIR);
        h.tasks->set_resident_task_locked(chen, game_ids::TASK_REPAIR, true);
    }
    if (day == 3) {
        h.resident(chen)->health = 2;
        h.set_weather_today(QStringLiteral("snow"), 2, QStringLiteral("fog"));
    }
    if (!h.recruitment->pending_visitor.empty())
        h.recruitment->accept_visitor(h.inventory, h.mortality->living_resident_count());
    play_day(h);
    if (day % 3 == 0) answer_shortage(h);
}

}  // namespace

TEST(SavedDayCycle, EveryStateARoughFortnightReachesSavesAndLoadsWhole) {
    ErrorLogCapture log;
    SavingShelter h;
    bool someone_died = false, gate_hit = false;
    for (int day = 1; day <= 14; ++day) {
        SCOPED_TRACE(day);
        rough_fortnight_day(h, day);
        someone_died = someone_died || !h.mortality->death_records.empty();
        gate_hit = gate_hit || !h.threat->last_result.empty();

        const Record saved = through_text(h.coordinator.create_snapshot());
        const QStringList errors = h.coordinator.validation_errors(saved);
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        SavingShelter loaded;
        ASSERT_TRUE(loaded.load(saved));
        EXPECT_EQ(loaded.coordinator.create_snapshot(), saved);
    }
    // The fortnight really went through those states.
    EXPECT_TRUE(someone_died);
    EXPECT_TRUE(gate_hit);
    EXPECT_EQ(h.room_levels.room_level(game_ids::ROOM_KITCHEN), 2);
    EXPECT_GE(h.vitals.size(), 3);
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(SavedDayCycle, ABuilderWhoFallsDyingMidUpgradeKeepsTheSaveValid) {
    SavingShelter h;
    const QString chen = QStringLiteral("chen");
    const Record rule = h.room_levels.upgrade_rule(game_ids::ROOM_WORKSHOP);
    const qint64 days = rec::get_int(rule, "build_duration_days");
    ASSERT_GE(days, 2);
    ASSERT_TRUE(h.room_levels.start_upgrade(game_ids::ROOM_WORKSHOP, {chen}, 1, days));
    ASSERT_TRUE(h.tasks->assign_task(chen, game_ids::TASK_REPAIR));
    h.tasks->set_resident_task_locked(chen, game_ids::TASK_REPAIR, true);
    h.inventory->add_item(QStringLiteral("first_aid_kit"), 1);
    h.resident(chen)->health = 1;
    ASSERT_TRUE(h.set_weather_today(QStringLiteral("snow"), 2, QStringLiteral("clear")));

    for (qint64 d = 0; d < days; ++d) {
        play_day(h);
        SCOPED_TRACE(h.calendar->absolute_day());
        ASSERT_TRUE(h.resident(chen)->is_dying);
        EXPECT_EQ(h.tasks->get_task_assignments().value("chen", std::string()), "rest");
        const QStringList errors = h.coordinator.validation_errors(h.coordinator.create_snapshot());
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
    EXPECT_EQ(h.room_levels.room_level(game_ids::ROOM_WORKSHOP), 2);
    EXPECT_FALSE(h.tasks->is_resident_task_locked(chen));  // released even while dying

    ASSERT_TRUE(h.mortality->use_item(QStringLiteral("first_aid_kit"), h.inventory, chen));
    EXPECT_TRUE(h.tasks->assign_task(chen, game_ids::TASK_GUARD));
    const Record saved = through_text(h.coordinator.create_snapshot());
    EXPECT_TRUE(h.coordinator.validation_errors(saved).isEmpty());
}
