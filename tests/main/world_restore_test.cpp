// A saved game loaded over a running one: the saved recruits come in, the others go, the running
// party is taken from the save, and a save that is refused leaves the game as it was.

#include "exploration/exploration_manager.h"
#include "main/resident_roster_tables.h"
#include "shelter/resident_task_controller.h"
#include "support/error_log_capture.h"
#include "support/headless_game.h"
#include "survival/resident_mortality_manager.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

// A game in which yun has joined (as the recruitment manager records it) and chen is out on
// an expedition to the pharmacy.
Record saved_game_with_yun_and_chen_away() {
    HeadlessGame game;
    ShelterWorld& w = game.world;
    w._ensure_resident_runtime(QStringLiteral("yun"), true, 1);
    w.get_resident_vitals(QStringLiteral("yun"))->change_energy(-20);
    const LocationDefinition* pharmacy =
        LocationDefinition::find_in(w.locations, QStringLiteral("pharmacy"));
    EXPECT_NE(w.exploration_manager->start_exploration(pharmacy, 20.0, 5, Record::object(),
                                                       QStringLiteral("chen"), {"chen"}),
              nullptr);
    Record snapshot = w.save_coordinator.create_snapshot();
    snapshot["recruitment"]["recruited_ids"] = Record::array({"yun"});
    snapshot["recruitment"]["recruited_absolute_day"] = 1;
    return snapshot;
}

}  // namespace

TEST(WorldRestore, TheSavedRecruitsComeInTheOthersGoAndThePartyIsAwayAgain) {
    ErrorLogCapture log;
    const Record saved = saved_game_with_yun_and_chen_away();
    HeadlessGame game;
    ShelterWorld& w = game.world;
    w._ensure_resident_runtime(QStringLiteral("suri"), true, 1);
    QPointer<ResidentVitals> suri = w.get_resident_vitals(QStringLiteral("suri"));
    QStringList created;
    QObject::connect(&w, &ShelterWorld::resident_record_created, &game.root,
                     [&](const QString& id) { created << id; });

    ASSERT_TRUE(game.driver.restore_snapshot(saved))
        << w.save_coordinator.validation_errors(saved).join('\n').toStdString();
    EXPECT_EQ(created, QStringList{"yun"});
    EXPECT_TRUE(suri.isNull());
    EXPECT_EQ(w._resident_ids(), (QStringList{"chen", "lin", "yun"}));
    EXPECT_DOUBLE_EQ(w.get_resident_vitals(QStringLiteral("yun"))->energy, 50);
    EXPECT_EQ(rec::get_record(w.resident_metadata, "suri"),
              ResidentRosterTables::metadata_entry(QStringLiteral("suri")));
    EXPECT_EQ(w.active_explorer_ids, QStringList{"chen"});
    EXPECT_EQ(rec::get_text(w._get_task_assignments(), "chen"), game_ids::TASK_AWAY);
    // Everything is as saved, but the goals have since heard which day it is.
    Record loaded = w.save_coordinator.create_snapshot();
    EXPECT_EQ(loaded["goals"]["progress_by_key"], (Record{{"absolute_day", 1}}));
    loaded["goals"] = saved["goals"];
    EXPECT_EQ(loaded, saved);
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(WorldRestore, ARefusedSaveLeavesTheRunningGameAsItWasResidentsIncluded) {
    HeadlessGame game;
    ShelterWorld& w = game.world;
    ResidentTaskController* board = w.resident_tasks;
    w._ensure_resident_runtime(QStringLiteral("yun"), true, 3);
    w.get_resident_vitals(QStringLiteral("yun"))->change_energy(-30);
    ASSERT_TRUE(board->assign_task(QStringLiteral("yun"), game_ids::TASK_REPAIR));
    board->set_resident_task_locked(QStringLiteral("yun"), game_ids::TASK_REPAIR, true);
    ASSERT_TRUE(board->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    game.calendar->advance_minutes(300);
    const Record before = w.save_coordinator.create_snapshot();
    const Record metadata_before = w.resident_metadata;

    // A save in which suri joined and yun never did, with a calendar no game can have.
    Record saved = before;
    saved["recruitment"]["recruited_ids"] = Record::array({"suri"});
    saved["calendar"]["day"] = 500;
    ASSERT_FALSE(game.driver.restore_snapshot(saved));

    EXPECT_EQ(w._resident_ids(), (QStringList{"chen", "lin", "yun"}));
    EXPECT_DOUBLE_EQ(w.get_resident_vitals(QStringLiteral("yun"))->energy, 40);
    EXPECT_EQ(board->locked_task_of(QStringLiteral("yun")), game_ids::TASK_REPAIR);
    EXPECT_FALSE(board->is_resident_available(QStringLiteral("suri")));
    EXPECT_EQ(w.resident_metadata, metadata_before);
    EXPECT_EQ(w.save_coordinator.create_snapshot(), before);
    EXPECT_EQ(w.mortality_manager->living_resident_count(), 3);
    // Nothing was taken as a baseline either.
    EXPECT_EQ(game.driver.last_calendar_total_minutes, 480 + 300);
}
