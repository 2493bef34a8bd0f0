// A mid-game state built through the managers' own operations, saved to disk, loaded into a
// fresh game: every section comes back, and every seeded generator continues the same sequence.

#include "save/game_save_coordinator.h"
#include "save/game_state_contract.h"
#include "save/save_manager.h"
#include "save/test_game.h"
#include "support/qt_print.h"

#include "building/room_upgrade_catalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using C = GameStateContract;

namespace {

// Copies into nlohmann::json, whose objects keep their keys sorted, so two records compare equal
// whatever order their keys were inserted in. Arrays still have to match element by element, in
// order.
nlohmann::json sorted(const Record& r) { return nlohmann::json(r); }

// Ends the day the way the day cycle does: time first, then each world system for the new day,
// the 05:00 rations last.
void end_day(TestGame& g) {
    // Taken before the clock moves, because the rations at the end settle the whole span from here
    // to the new time.
    const qint64 from = g.calendar->absolute_minutes();
    const int minute = g.calendar->time_minutes;
    // The rest of the day plus 300 minutes lands on 05:00 of the next day. From 08:00 that is
    // (1440 - 480) + 300 = 1260 minutes.
    g.calendar->advance_minutes((CalendarManager::MINUTES_PER_DAY - minute) + 300);
    const qint64 day = g.calendar->absolute_day();
    g.mortality->advance_to_day(day, g.inventory, g.tasks);
    g.mortality->sync_task_restrictions(g.tasks);
    g.threat->advance_day(day, g.threat_context());
    g.weather->advance_day();
    g.exploration->advance_day();
    g.room_levels.advance_to_day(day);
    g.progression->advance_day(day, g.weather->get_current_weather().get(), g.inventory, nullptr);
    g.recruitment->advance_day(day);
    g.daily_survival->advance_time(from, g.calendar->absolute_minutes(),
                                   {.inventory = g.inventory, .vitals_by_resident = &g.vitals});
}

// What the load flow does before restoring: recruits get their records and board places.
void make_present(TestGame& g, const QString& id) {
    // Only a missing resident gets a new record. An id already in the map, such as lin or chen,
    // keeps its vitals.
    if (!g.vitals.contains(id)) g.add_resident(id, 65, 60, 70, 72);
    g.tasks->set_resident_available(id, true);
    g.tasks->set_resident_blocked(id, false);
}

}  // namespace

TEST(SaveRoundTrip, MidGameStateSurvivesDiskAndContinuesTheSameWay) {
    TestGame game;
    for (const char* item : {"clean_water", "canned_food"}) game.inventory->add_item(item, 40);
    for (const char* item : {"wood_plank", "scrap_metal", "cloth", "mechanical_parts"})
        game.inventory->add_item(item, 12);

    // Two mornings settled.
    end_day(game);
    end_day(game);
    // TestGame begins at day 1 and each end_day crosses one midnight, so two calls settle day 3.
    // The literal 3 in the scan and in the night event is this same day.
    ASSERT_EQ(game.daily_survival->last_settled_absolute_day, 3);
    ASSERT_FALSE(game.daily_survival->last_report.empty());

    // A recruit answers the radio.
    ASSERT_TRUE(rec::get_flag(game.recruitment->scan_signal(3), "success"));
    // Read while the call is still pending, because the rescue, the board place and both works
    // further down need the id.
    const QString recruit = rec::get_text(game.recruitment->pending_signal, "resident_id");
    ASSERT_FALSE(recruit.isEmpty());
    ASSERT_TRUE(game.recruitment->rescue_signal(game.vitals["chen"], 2));
    make_present(game, recruit);

    // A night event, settled.
    const Record night = game.threat->resolve_event(3, 1320, 70,
                                                    {.gate = game.gate,
                                                     .task_map = game.tasks->get_task_assignments(),
                                                     .stockpile = game.inventory,
                                                     .vitals = &game.vitals});
    ASSERT_FALSE(night.empty());
    game.threat->settle_breach_combat("victory", game.inventory);

    // lin falls and is not saved in time.
    game.vitals["lin"]->change_health(-200.0, "starvation", 3);
    ASSERT_TRUE(game.vitals["lin"]->is_dying);
    // Each end_day passes the new day to the mortality manager, which turns the dying resident
    // into a dead one once her time is up. Three days take the calendar from 3 to 6. The single
    // death record then also shows that nobody else died on the way.
    end_day(game);
    end_day(game);
    end_day(game);
    ASSERT_TRUE(game.vitals["lin"]->is_dead);
    ASSERT_EQ(game.mortality->death_records.size(), 1u);

    // Works under way: a room upgrade and a building, both by the recruit.
    const qint64 today = game.calendar->absolute_day();
    const Record rule = RoomUpgradeCatalog::upgrade_rule("kitchen", 2, 10);
    ASSERT_TRUE(game.room_levels.start_upgrade("kitchen", {recruit}, today,
                                               rec::get_int(rule, "build_duration_days")));
    ASSERT_TRUE(
        game.progression->start_building("rain_collector", game.inventory, {recruit}, today));
    game.tasks->assign_task(recruit, game_ids::TASK_REPAIR);

    // chen is out searching the pharmacy, loot found.
    const LocationDefinition* pharmacy = nullptr;
    for (const auto& l : game.locations)
        if (l.location_id == "pharmacy") pharmacy = &l;
    ASSERT_NE(pharmacy, nullptr);
    // Assigned before chen is marked external, so that the save holds both facts at once: a guard
    // task and a resident who is away. Both are checked again after loading.
    game.tasks->assign_task("chen", game_ids::TASK_GUARD);
    ExplorationSession* trip = game.exploration->start_exploration(
        pharmacy, 30.0, ExplorationManager::expedition_seed(20260718, 0), Record::object(), "chen",
        {"chen"});
    ASSERT_NE(trip, nullptr);
    game.tasks->set_resident_external("chen", true);
    if (trip->uses_staged_exploration()) {
        const Record options = rec::get_list(trip->stage_snapshot(), "options");
        // Calling front() on an empty array is undefined, so the test has to stop here when no
        // options are offered.
        ASSERT_FALSE(options.empty());
        trip->choose_stage_option(rec::get_text(options.front(), "id"));
        trip->encounter_resolved = true;  // as if the fight was won
    }
    ASSERT_TRUE(trip->search());
    // Loot of either kind is enough. It makes sure the exploration section compared later has
    // found items in it.
    ASSERT_FALSE(trip->generated_loot.isEmpty() && trip->hidden_loot.isEmpty());

    // Save, load into a fresh game, restore.
    const Record saved = game.coordinator.create_snapshot();
    ASSERT_EQ(game.coordinator.validation_errors(saved), QStringList());
    // The folder is deleted when this object goes out of scope, so it has to live until the load
    // below is done.
    QTemporaryDir dir;
    const QString path = dir.filePath("save_v1.json");
    SaveManager writer;
    const auto check = [&game](const Record& s) { return game.coordinator.validation_errors(s); };
    ASSERT_TRUE(writer.save_snapshot(saved, path, check));

    TestGame loaded;
    // A fresh game knows only lin and chen. The recruited ids come from the save itself, and their
    // vitals and board places must exist before restore_snapshot fills them.
    for (const QString& id : rec::get_string_list(saved["recruitment"], "recruited_ids"))
        make_present(loaded, id);
    const auto loaded_check = [&loaded](const Record& s) {
        return loaded.coordinator.validation_errors(s);
    };
    // A new SaveManager and the loaded game's own validation are used, so the result rests on the
    // file and not on anything the writer or the first game still holds.
    const Record result = SaveManager().load_snapshot(path, loaded_check);
    ASSERT_TRUE(rec::get_flag(result, "ok")) << rec::get_text(result, "error").toStdString();
    ASSERT_TRUE(loaded.coordinator.restore_snapshot(
        C::normalized_snapshot(rec::get_record(result, "snapshot"))));
    // The test marks chen as away here with the same call the first game got when the trip began.
    // It has to come before the second snapshot, whose residents section is compared with is_away
    // set.
    loaded.tasks->set_resident_external("chen", true);

    const Record again = loaded.coordinator.create_snapshot();
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        // Names the section in each failure inside the loop, including the fatal one for a section
        // that is absent after loading.
        SCOPED_TRACE(it.key());
        const Record* section = rec::find(again, it.key());
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(sorted(*section), sorted(it.value())) << "section " << it.key();
    }
    EXPECT_TRUE(rec::get_flag(again["residents"]["by_id"]["chen"], "is_away"));
    EXPECT_EQ(rec::get_text(again["residents"]["by_id"]["chen"], "task_id"), "guard");
    EXPECT_EQ(loaded.progression->active_project_id, "rain_collector");

    // The next draws of every seeded generator match.
    game.weather->advance_day();
    loaded.weather->advance_day();
    EXPECT_EQ(sorted(loaded.weather->export_state()), sorted(game.weather->export_state()));

    const qint64 next = game.calendar->absolute_day() + 1;
    const auto threat_day = [next](TestGame& g) {
        // The calendars stay where they are; both games are simply given the same next day number.
        return g.threat->advance_day(next, g.threat_context());
    };
    EXPECT_EQ(sorted(threat_day(loaded)), sorted(threat_day(game)));
    EXPECT_EQ(sorted(loaded.threat->export_state()), sorted(game.threat->export_state()));

    ExplorationSession* original = game.exploration->current_session();
    ExplorationSession* restored = loaded.exploration->current_session();
    ASSERT_NE(restored, nullptr);
    // Compared before any further choice, while neither session has had a chance to draw again.
    EXPECT_EQ(restored->loot_rng_state(), original->loot_rng_state());
    EXPECT_EQ(restored->encounter_rng_state(), original->encounter_rng_state());
    // Whether the session accepts this option or refuses it, both must give the same answer and
    // end in the same state.
    EXPECT_EQ(sorted(restored->choose_stage_option("go_deeper")),
              sorted(original->choose_stage_option("go_deeper")));
    EXPECT_EQ(sorted(restored->export_state()), sorted(original->export_state()));

    EXPECT_EQ(sorted(loaded.recruitment->advance_day(next)),
              sorted(game.recruitment->advance_day(next)));
    EXPECT_EQ(loaded.recruitment->discover_search_candidate("pharmacy", next),
              game.recruitment->discover_search_candidate("pharmacy", next));
    // Exported last, after both calls, so that a generator that had drifted without changing the
    // returned values would still show up.
    EXPECT_EQ(sorted(loaded.recruitment->export_state()), sorted(game.recruitment->export_state()));
}
