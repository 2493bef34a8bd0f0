// Health is a sum of reals, so a resident can end a hair above zero. Played through the real
// managers the way the day cycle drives them: short rests, then cold nights without fire. The
// resident must lie dying at exactly 0, and the game must still save and load.

#include "save/game_save_coordinator.h"
#include "save/game_state_contract.h"
#include "save/save_manager.h"
#include "save/test_game.h"
#include "support/qt_print.h"

#include "shelter/shelter_survival_manager.h"
#include "weather/weather_definition.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ColdShelter : TestGame {
    ShelterSurvivalManager rest_guard;
    WeatherDefinition snow;

    ColdShelter() {
        snow.weather_id = QStringLiteral("snow");
        snow.response_tags = {QStringLiteral("snow"), QStringLiteral("cold")};
        // The fire is never asked for: every night is cold and unwarmed.
    }

    // One calendar change in the day cycle's order: climate, rest and guard, each crossed day's
    // mortality step.
    void advance(int minutes) {
        const qint64 from = calendar->absolute_minutes();
        const qint64 day_before = calendar->absolute_day();
        calendar->advance_minutes(minutes);
        const qint64 to = calendar->absolute_minutes();
        const Record tasks_now = tasks->get_task_assignments();
        const Record climate_report =
            climate->advance_time(from, to, &snow, inventory, tasks_now, vitals);
        rest_guard.advance_time(from, to, tasks_now, vitals,
                                rec::get_real(climate_report, "rest_recovery_multiplier", 1.0));
        for (qint64 day = day_before + 1; day <= calendar->absolute_day(); ++day)
            mortality->advance_to_day(day, inventory, tasks);
        mortality->set_current_absolute_day(calendar->absolute_day());
    }

    SaveManager::ExtraValidator check() const {
        return [this](const Record& s) { return coordinator.validation_errors(s); };
    }
};

}  // namespace

TEST(NearZeroHealth, ColdAfterShortRestsLeavesTheResidentDyingAndTheGameSaves) {
    ColdShelter game;
    ResidentVitals* lin = game.vitals.value("lin");
    lin->health = 10;

    // Six short rests on day 1, twenty minutes each.
    ASSERT_TRUE(game.tasks->assign_task("lin", game_ids::TASK_REST));
    for (int i = 0; i < 6; ++i) game.advance(20);
    ASSERT_GT(lin->health, 12.0);
    ASSERT_LT(lin->health, 12.0 + 1e-12);  // the drift the rests leave behind

    // Three cold nights at home; each morning's cold costs 4.
    ASSERT_TRUE(game.tasks->assign_task("lin", game_ids::TASK_IDLE));
    for (int night = 0; night < 3; ++night) game.advance(24 * 60);
    ASSERT_EQ(game.calendar->absolute_day(), 4);

    EXPECT_EQ(lin->health, 0.0);
    EXPECT_TRUE(lin->is_dying);
    EXPECT_EQ(lin->dying_cause_id, "cold_exposure");
    EXPECT_EQ(lin->dying_deadline_absolute_day, 6);  // the morning of day 4, plus the window
    EXPECT_EQ(game.tasks->get_resident("lin")->task_id, "rest");

    QTemporaryDir dir;
    const QString path = dir.filePath("save_v1.json");
    SaveManager writer;
    QString failure;
    QObject::connect(&writer, &SaveManager::save_failed,
                     [&](const QString&, const QString& message) { failure = message; });
    ASSERT_TRUE(writer.save_snapshot(game.coordinator.create_snapshot(), path, game.check()))
        << failure.toStdString();

    ColdShelter fresh;
    const Record loaded = SaveManager().load_snapshot(path, fresh.check());
    ASSERT_TRUE(rec::get_flag(loaded, "ok")) << rec::get_text(loaded, "error").toStdString();
    ASSERT_TRUE(fresh.coordinator.restore_snapshot(rec::get_record(loaded, "snapshot")));
    const ResidentVitals* restored = fresh.vitals.value("lin");
    EXPECT_TRUE(restored->is_dying);
    EXPECT_EQ(restored->health, 0.0);
    EXPECT_EQ(restored->dying_deadline_absolute_day, 6);

    // The window runs as usual from the loaded game: chen lives, so lin dies on day 7.
    fresh.mortality->configure(fresh.vitals, fresh.metadata, 4);
    fresh.advance(3 * 24 * 60);
    EXPECT_FALSE(restored->is_dying);
    EXPECT_TRUE(restored->is_dead);
}
