// A new game as the world builds it: the managers and who owns them, the start state, the
// opening weather, the locations, and the services' fallbacks.

#include "building/shelter_progression_manager.h"
#include "common/game_data.h"
#include "common/service_registry.h"
#include "defense/shelter_gate_state.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "main/resident_roster_tables.h"
#include "recruitment/recruitment_config.h"
#include "recruitment/recruitment_manager.h"
#include "save/game_state_contract.h"
#include "shelter/resident_task_controller.h"
#include "support/error_log_capture.h"
#include "support/headless_game.h"
#include "support/test_paths.h"
#include "survival/daily_survival_manager.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Qt keeps children in the order they were attached, so the list shows creation order. A child
// without an object name would appear as an empty entry and break the comparison.
QStringList child_names(const QObject& owner) {
    QStringList names;
    for (const QObject* child : owner.children()) names << child->objectName();
    return names;
}

// Reads the board itself, not the world's post map. For someone on an expedition it gives the last
// post held, where the post map says "away".
QString task_of(const ShelterWorld& world, const char* resident_id) {
    return rec::get_text(world.resident_tasks->get_task_assignments(), resident_id);
}

}  // namespace

TEST(ShelterWorld, ANewGameHasItsManagersAsNamedChildrenInCreationOrder) {
    // The services have to exist before the world is built, because the save coordinator counts as
    // configured only when both calendar and weather are found.
    GameServices services(ShelterWorld::NEW_GAME_WEATHER_SEED);
    QObject owner;
    {
        // The inner scope ends the world while its owner lives on, so the test can see that the
        // managers are removed with the world and do not wait for the owner.
        ShelterWorld world(&owner);
        // The catalogues, the weather rules, the room levels, the coordinator and the task board
        // are not among them.
        EXPECT_EQ(child_names(owner),
                  (QStringList{"InventoryManager", "ExplorationManager", "ShelterSurvivalManager",
                               "DailySurvivalManager", "ShelterClimateManager",
                               "ShelterProgressionManager", "ShelterGateState", "ThreatManager",
                               "CombatManager", "RecruitmentManager", "ResearchManager",
                               "PlayerGoalManager", "SaveManager", "ResidentMortalityManager"}));
        EXPECT_EQ(world.inventory->parent(), &owner);
        EXPECT_EQ(world.resident_tasks->parent(), nullptr);
        EXPECT_TRUE(world.save_coordinator.is_configured());
    }
    // Everything the game made goes with it; the owner is left as it was.
    EXPECT_TRUE(owner.children().isEmpty());

    // The shelter view's own board is used when there is one, and outlives the game.
    ResidentTaskController board;
    // A QPointer turns null when its object is deleted, which lets the test check for the deletion
    // without touching a dangling pointer.
    QPointer<ResidentVitals> lin;
    {
        ShelterWorld world(&owner, &board);
        EXPECT_EQ(world.resident_tasks, &board);
        EXPECT_EQ(world.save_coordinator.resident_tasks, &board);
        lin = world.get_resident_vitals(QStringLiteral("lin"));
    }
    EXPECT_TRUE(lin.isNull());
    // A board handed in keeps its posts after the world is gone; only the residents' records are
    // deleted.
    EXPECT_EQ(rec::get_text(board.get_task_assignments(), "lin"), game_ids::TASK_REST);
}

TEST(ShelterWorld, ANewGameStartsOnDayOneWithLinChenTheStockAndTheSevenLocations) {
    ErrorLogCapture log;
    HeadlessGame game;
    const ShelterWorld& w = game.world;
    EXPECT_EQ(game.calendar->export_state(),
              (Record{{"year", 1}, {"day", 1}, {"time_minutes", 480}}));
    EXPECT_EQ(game.calendar->season_id, QStringLiteral("spring"));

    ASSERT_EQ(w._resident_ids(), (QStringList{"chen", "lin"}));
    const ResidentVitals* lin = w.get_resident_vitals(QStringLiteral("lin"));
    const ResidentVitals* chen = w.get_resident_vitals(QStringLiteral("chen"));
    // The order is hydration, satiety, energy, health. Comparing them as one vector shows all four
    // values when one differs.
    EXPECT_EQ((std::vector<double>{lin->hydration, lin->satiety, lin->energy, lin->health}),
              (std::vector<double>{68, 72, 82, 88}));
    EXPECT_EQ((std::vector<double>{chen->hydration, chen->satiety, chen->energy, chen->health}),
              (std::vector<double>{75, 66, 76, 93}));
    EXPECT_FALSE(chen->is_dying);
    EXPECT_EQ(chen->last_health_change_cause_id, ResidentVitals::UNKNOWN_CAUSE);
    // Yun is in the roster but has not joined, and looking up such a resident gives null, so
    // callers have to check the result.
    EXPECT_EQ(w.get_resident_vitals(QStringLiteral("yun")), nullptr);
    EXPECT_EQ(task_of(w, "lin"), game_ids::TASK_REST);
    EXPECT_EQ(task_of(w, "chen"), game_ids::TASK_IDLE);
    EXPECT_EQ(w.resident_metadata, ResidentRosterTables::new_metadata_map());

    // Compared as an ordered list, so the inventory must hold exactly the starting items, in table
    // order and with nothing extra.
    QList<QPair<QString, int>> stock;
    for (const auto& [item, count] : ShelterWorld::STARTING_STOCK)
        stock.append({QString::fromLatin1(item), count});
    EXPECT_EQ(w.inventory->quantities(), stock);

    QStringList location_ids;
    for (const LocationDefinition& location : w.locations) location_ids << location.location_id;
    // The order counts as well as the set of ids: the loaded locations must follow the sequence in
    // the save contract.
    EXPECT_EQ(location_ids, GameStateContract::LOCATION_IDS);

    // Everyone who could ever join has a bed to grow into: two initial residents and the
    // candidates, two to a bedroom level.
    const int everyone = 2 + int(w.recruitment_config->candidate_ids().size());
    // Adding one before halving rounds up, so an odd number still gets a bed each: five people
    // would need three bedroom levels.
    EXPECT_EQ(w.room_level_state.maximum_bedroom_level, (everyone + 1) / 2);
    EXPECT_EQ(w.recruitment_manager->seed, ShelterWorld::RECRUITMENT_SEED);
    EXPECT_EQ(w.threat_manager->seed, ShelterWorld::THREAT_SEED);
    EXPECT_EQ(w.gate_state->current_durability, 60);
    EXPECT_NE(w.goal_manager->catalog, nullptr);
    EXPECT_TRUE(w.active_explorer_ids.isEmpty());
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(ShelterWorld, AGameBuiltLaterInTheYearStartsEveryManagerOnThatDay) {
    // Continue with an unreadable save after returning to the title on day 30.
    GameServices services(ShelterWorld::NEW_GAME_WEATHER_SEED);
    // The date is set before the world is built, since the managers take their starting day from
    // the calendar during construction.
    ASSERT_TRUE(services.calendar->restore_state(
        Record{{"year", 1}, {"day", 30}, {"time_minutes", 700}}, false));
    QObject owner;
    ShelterWorld world(&owner);
    EXPECT_EQ(world.today(), 30);
    // Day 30 counts as already settled. A manager starting from day 1 would owe the days in
    // between, and the first advance would settle them in one go.
    EXPECT_EQ(world.daily_survival_manager->last_settled_absolute_day, 30);
    EXPECT_EQ(world.shelter_climate_manager->last_settled_absolute_day(), 30);
    EXPECT_EQ(world.shelter_progression_manager->last_production_absolute_day, 30);
    EXPECT_EQ(world.recruitment_manager->current_absolute_day, 30);
    EXPECT_EQ(world.mortality_manager->current_absolute_day(), 30);
}

TEST(ShelterWorld, EveryGameOpensClearWithRainNextWhateverTheSeedDrew) {
    for (const qint64 seed : {qint64(20260718), qint64(99), qint64(1), qint64(7777777)}) {
        SCOPED_TRACE(seed);
        HeadlessGame game(seed);
        // The opening is laid over whatever the seed drew: one day of clear weather, then rain.
        // Several seeds are tried so that a single lucky draw cannot pass the test.
        EXPECT_EQ(game.weather->current_weather_id(), QStringLiteral("clear"));
        EXPECT_EQ(game.weather->days_remaining(), 1);
        EXPECT_EQ(game.weather->cached_next_weather_id(), QStringLiteral("rain"));
        // The forecast shown to the player has to agree with the next weather held in the
        // sequence.
        EXPECT_EQ(game.world._forecast_weather_definition()->weather_id, QStringLiteral("rain"));
    }
}

TEST(ShelterWorld, AWeatherServiceNotYetStartedIsStartedInTheCalendarsSeason) {
    QObject root;
    auto* calendar = new CalendarManager(&root);
    auto* weather = new WeatherSequenceManager(&root);
    // Clears out services registered earlier, so the world finds exactly the two objects made
    // here.
    ServiceRegistry::clear();
    ServiceRegistry::register_service(QStringLiteral("GameCalendar"), calendar);
    ServiceRegistry::register_service(WeatherSequenceManager::SERVICE_NAME, weather);
    // Done before the world is built, because the weather takes its season from the calendar when
    // it is started. Day 95 falls in winter.
    ASSERT_TRUE(calendar->restore_state(Record{{"year", 2}, {"day", 95}, {"time_minutes", 480}}));
    {
        ShelterWorld world(&root);
        EXPECT_TRUE(weather->is_initialized());
        EXPECT_EQ(weather->current_season_id(), QStringLiteral("winter"));
        EXPECT_EQ(weather->current_weather_id(), QStringLiteral("clear"));
        EXPECT_EQ(weather->cached_next_weather_id(), QStringLiteral("rain"));
        // The chain is the one seed 20260718 starts in winter.
        WeatherSequenceManager expected;
        expected.initialize(ShelterWorld::NEW_GAME_WEATHER_SEED, nullptr, QStringLiteral("winter"));
        // The reference sequence is only initialized, without the fixed opening. Equal generator
        // states show that laying clear and rain over the start uses up no random draws, so later
        // weather still follows the seed.
        EXPECT_EQ(weather->rng_state(), expected.rng_state());
    }
    // Both services die with root at the end of this test, so their names must not stay registered
    // for the tests that follow.
    ServiceRegistry::clear();
}

TEST(ShelterWorld, WithoutTheServicesTheGameFallsBackToDayOneAndNoWeather) {
    ErrorLogCapture log;
    ServiceRegistry::clear();
    QObject owner;
    ShelterWorld world(&owner);
    EXPECT_EQ(world._get_calendar(), nullptr);
    // Without a calendar the day falls back to 1 but the total minutes to 0, not to the 480 of a
    // normal 08:00 start. The driver's baselines below take the same two values.
    EXPECT_EQ(world.today(), 1);
    EXPECT_EQ(ShelterWorld::_calendar_total_minutes(nullptr), 0);
    EXPECT_EQ(world._current_weather_definition(), nullptr);
    EXPECT_EQ(world._forecast_weather_definition(), nullptr);
    // 1.0 leaves water use unchanged, so the absence of weather neither saves nor costs anything.
    EXPECT_DOUBLE_EQ(world._weather_water_consumption_multiplier(), 1.0);
    EXPECT_EQ(world.daily_survival_manager->last_settled_absolute_day, 1);
    EXPECT_FALSE(world.save_coordinator.is_configured());  // saving needs both services

    DayCycleDriver driver(world);
    driver.connect_to_calendar();  // nothing to listen to
    EXPECT_EQ(driver.last_calendar_absolute_day, 1);
    EXPECT_EQ(driver.last_calendar_total_minutes, 0);
    // Running without the services is an accepted state and must not be reported as an error.
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(ShelterWorld, TheWaterFactorFollowsTodaysWeather) {
    HeadlessGame game;
    EXPECT_DOUBLE_EQ(game.world._weather_water_consumption_multiplier(), 1.0);  // clear
    // Only the current weather is changed in the exported section. Advancing days until a storm
    // came would depend on the draws and alter the rest of the game.
    Record section = game.weather->export_state();
    section["current_weather_id"] = "dust_storm";
    ASSERT_TRUE(game.weather->restore_state(section, false));
    EXPECT_DOUBLE_EQ(game.world._weather_water_consumption_multiplier(), 1.3);
}

TEST(ShelterWorld, MissingAndRepeatedLocationFilesAreSkippedKeepingTheFirst) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The whole data tree is copied because the game loads its other catalogues from the same
    // root, and the test may then alter files without touching the source data.
    const QString source = test_paths::source_dir() + QStringLiteral("/data");
    QDirIterator it(source, QStringList{"*.json"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // Cutting off the source prefix keeps the relative path, so "/locations/pharmacy.json"
        // ends up below the temporary data folder.
        const QString to = root.path() + QStringLiteral("/data") + from.mid(source.size());
        // QFile::copy does not create folders, so the target folder has to exist first. Calling
        // mkpath for one that is already there does no harm.
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::copy(from, to));
    }
    const QString folder = root.path() + QStringLiteral("/data/locations/");
    ASSERT_TRUE(QFile::remove(folder + "apartment.json"));
    // The pharmacy's file claims to be the supermarket: the supermarket's own file came first.
    QFile pharmacy(folder + "pharmacy.json");
    ASSERT_TRUE(pharmacy.open(QIODevice::ReadOnly));
    Record record;
    QString error;
    ASSERT_TRUE(parse_record_text(pharmacy.readAll(), record, error));
    // The file has to be closed here because the same QFile object is opened again for writing
    // below.
    pharmacy.close();
    record["location_id"] = "supermarket";
    // The changed name shows which of the two records with the same id was kept.
    record["display_name"] = "冒名的药店";
    ASSERT_TRUE(pharmacy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pharmacy.write(rec::dump(record).toUtf8());
    pharmacy.close();

    // The root is shared by everything that reads game data, so it must be set before the game is
    // built and put back at the end; otherwise later tests would read from a deleted folder.
    GameData::set_root(root.path());
    {
        HeadlessGame game;
        QStringList ids;
        for (const LocationDefinition& location : game.world.locations) ids << location.location_id;
        // Five of the seven remain: the apartment has no file, and the pharmacy's record is
        // dropped as a second supermarket. The others keep their order.
        EXPECT_EQ(ids, (QStringList{"supermarket", "hospital", "water_plant", "hardware_store",
                                    "freight_depot"}));
        EXPECT_NE(game.world.locations.first().display_name, QStringLiteral("冒名的药店"));
    }
    test_paths::use_source_data();
}

// ---------------------------------------------------------------------------------------------
// Residents moving in and out.

TEST(ShelterWorld, ARecruitMovesInWithFreshVitalsAPostAndTheMortalityRulesWatching) {
    HeadlessGame game;
    ShelterWorld& w = game.world;
    QStringList created;
    QObject::connect(&w, &ShelterWorld::resident_record_created, &game.root,
                     [&](const QString& id, ResidentVitals* v) {
                         // The record can already be looked up when the signal is sent, so
                         // listeners may go through the world and need not rely on the pointer
                         // alone.
                         EXPECT_EQ(w.get_resident_vitals(id), v);
                         created << id;
                     });
    w._ensure_resident_runtime(QStringLiteral("yun"), true, 0);  // a join day below 1 counts 1
    ASSERT_EQ(created, QStringList{"yun"});
    ResidentVitals* yun = w.get_resident_vitals(QStringLiteral("yun"));
    ASSERT_NE(yun, nullptr);
    EXPECT_EQ((std::vector<double>{yun->hydration, yun->satiety, yun->energy, yun->health}),
              (std::vector<double>{65, 60, 70, 72}));
    EXPECT_EQ(rec::get_int(rec::get_record(w.resident_metadata, "yun"), "joined_absolute_day"), 1);
    EXPECT_EQ(task_of(w, "yun"), game_ids::TASK_IDLE);
    // The two initial residents plus yun. The count comes from the mortality rules, so it also
    // shows that the newcomer was registered there.
    EXPECT_EQ(w.mortality_manager->living_resident_count(), 3);
    EXPECT_EQ(w._resident_ids(), (QStringList{"chen", "lin", "yun"}));

    // The mortality rules watch the new record: health 0 starts the dying window.
    yun->change_health(-72, QStringLiteral("combat"), 1);
    EXPECT_TRUE(yun->is_dying);

    // Later joins keep their day.
    w._ensure_resident_runtime(QStringLiteral("suri"), true, 9);
    EXPECT_EQ(rec::get_int(rec::get_record(w.resident_metadata, "suri"), "joined_absolute_day"), 9);
}

TEST(ShelterWorld, ARecruitAlreadyPresentKeepsTheirRecordAndIsMadeAvailableAgain) {
    HeadlessGame game;
    ShelterWorld& w = game.world;
    ResidentVitals* chen = w.get_resident_vitals(QStringLiteral("chen"));
    ASSERT_TRUE(w.resident_tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    ASSERT_TRUE(w.resident_tasks->assign_task(QStringLiteral("lin"), game_ids::TASK_REPAIR));
    // The lock is what separates the two cases: chen on guard may be moved, lin on repair may not.
    w.resident_tasks->set_resident_task_locked(QStringLiteral("lin"), game_ids::TASK_REPAIR,
                                               true);
    int created = 0;
    QObject::connect(&w, &ShelterWorld::resident_record_created, &game.root, [&] { ++created; });

    w._ensure_resident_runtime(QStringLiteral("chen"), true, 5);
    w._ensure_resident_runtime(QStringLiteral("lin"), true, 5);
    EXPECT_EQ(created, 0);
    // The same object must survive, since other parts of the game may hold pointers to it or be
    // connected to its signals.
    EXPECT_EQ(w.get_resident_vitals(QStringLiteral("chen")), chen);
    // The join day 5 passed in is ignored for someone who is already present.
    EXPECT_EQ(rec::get_int(rec::get_record(w.resident_metadata, "chen"), "joined_absolute_day"), 1);
    EXPECT_EQ(task_of(w, "chen"), game_ids::TASK_IDLE);   // back to idle
    EXPECT_EQ(task_of(w, "lin"), game_ids::TASK_REPAIR);  // pinned, so kept
}

TEST(ShelterWorld, AResidentTakenOutIsDisconnectedFreedAndOffTheBoard) {
    HeadlessGame game;
    ShelterWorld& w = game.world;
    w._ensure_resident_runtime(QStringLiteral("yun"), true, 4);
    QPointer<ResidentVitals> yun = w.get_resident_vitals(QStringLiteral("yun"));
    int heard = 0;
    QObject::connect(yun.data(), &ResidentVitals::vitals_changed, &game.root, [&] { ++heard; });
    // Yun is listed as an explorer as well, so the check on the post map below also shows that no
    // "away" entry is left behind for someone who was removed.
    w.active_explorer_ids = {QStringLiteral("yun")};

    w._ensure_resident_runtime(QStringLiteral("yun"), false);
    // The record is gone as soon as the call returns, without the event loop running in between.
    // Pointers to a resident's vitals must not be used after taking the resident out.
    EXPECT_TRUE(yun.isNull());
    // The removal itself sends no change signal, so listeners do not see the record being torn
    // down.
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(w.resident_vitals.contains(QStringLiteral("yun")));
    // The metadata goes back to the plain roster entry, which drops the join day 4. The entry
    // itself stays in the map.
    EXPECT_EQ(rec::get_record(w.resident_metadata, "yun"),
              ResidentRosterTables::metadata_entry(QStringLiteral("yun")));
    EXPECT_FALSE(w.resident_tasks->is_resident_available(QStringLiteral("yun")));
    EXPECT_FALSE(w._get_task_assignments().contains("yun"));
    EXPECT_EQ(w.mortality_manager->living_resident_count(), 2);

    // Taking out someone who is not there only keeps them off the board.
    w._ensure_resident_runtime(QStringLiteral("suri"), false);
    EXPECT_EQ(w.resident_vitals.size(), 2);
}

TEST(ShelterWorld, AnIdOutsideTheRosterIsRefusedOnTheErrorLog) {
    ErrorLogCapture log;
    HeadlessGame game;
    game.world._ensure_resident_runtime(QStringLiteral("stranger"), true);
    // The unknown id leaves no record behind; lin and chen are still the only two.
    EXPECT_EQ(game.world.resident_vitals.size(), 2);
    EXPECT_EQ(log.messages(),
              QStringList{"ShelterWorld._ensure_resident_runtime: unknown resident stranger"});
}

// ---------------------------------------------------------------------------------------------
// Posts, rooms and the kitchen.

TEST(ShelterWorld, ThePostMapShowsTheExpeditionAwayAndRoomsGoByTheirShortNames) {
    HeadlessGame game;
    ShelterWorld& w = game.world;
    ASSERT_TRUE(w.resident_tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    EXPECT_EQ(ShelterWorld::_task_count(w._get_task_assignments(), game_ids::TASK_GUARD), 1);

    w.active_explorer_ids = {QStringLiteral("chen")};
    const Record posts = w._get_task_assignments();
    // The post map is the board's posts with "away" laid over the explorers. Counting from it
    // keeps chen from being counted as a guard while out.
    EXPECT_EQ(posts, (Record{{"chen", "away"}, {"lin", "rest"}}));
    EXPECT_EQ(ShelterWorld::_task_count(posts, game_ids::TASK_GUARD), 0);
    EXPECT_TRUE(w.is_resident_away(QStringLiteral("chen")));
    // The board still holds the last post.
    EXPECT_EQ(task_of(w, "chen"), game_ids::TASK_GUARD);
    EXPECT_EQ(ShelterWorld::_task_count(Record::object(), game_ids::TASK_IDLE), 0);

    EXPECT_EQ(ShelterWorld::_room_display_name(game_ids::ROOM_HALL), QStringLiteral("大厅"));
    EXPECT_EQ(ResidentTaskController::get_room_label(game_ids::ROOM_HALL),
              QStringLiteral("公共大厅"));
    EXPECT_EQ(ShelterWorld::_room_display_name(game_ids::ROOM_WAREHOUSE),
              QStringLiteral("仓库"));
    // An id without a display name comes back unchanged, so the caller still has something to
    // show.
    EXPECT_EQ(ShelterWorld::_room_display_name(QStringLiteral("roof")), QStringLiteral("roof"));

    EXPECT_TRUE(w.room_level_at_least(game_ids::ROOM_WAREHOUSE, 1));
    EXPECT_FALSE(w.room_level_at_least(game_ids::ROOM_WAREHOUSE, 2));
    // Sets the level directly, without a project or the days it would take.
    w.room_level_state.room_levels.insert(game_ids::ROOM_KITCHEN, 3);
    EXPECT_TRUE(w.room_level_at_least(game_ids::ROOM_KITCHEN, 3));
}

TEST(ShelterWorld, TheCooksSaveUpToTheKitchensLevelAndNoMoreThanThereAreMouths) {
    struct Case {
        const char* name;
        int kitchen_level;
        QStringList cooks;
        bool lin_dead;
        int cook_units;
        int passive;
    };
    // The kitchen's level sets the saving, not the number of cooks: two cooks at level 1 save 1,
    // one cook at level 2 saves 2. The number alive caps it, so with lin dead the same level 2
    // kitchen saves 1. Level 3 with no cook still gives the passive 1.
    const Case cases[] = {
        {"nobody cooks", 1, {}, false, 0, 0},
        {"two cooks, level 1", 1, {"lin", "chen"}, false, 1, 0},
        {"one cook, level 2", 2, {"chen"}, false, 2, 0},
        {"level 3, no cook", 3, {}, false, 0, 1},
        {"level 2, one cook, one alive", 2, {"chen"}, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own game, because room levels, posts and deaths would otherwise carry
        // over into the next one.
        HeadlessGame game;
        ShelterWorld& w = game.world;
        w.room_level_state.room_levels.insert(game_ids::ROOM_KITCHEN, c.kitchen_level);
        for (const QString& id : c.cooks)
            ASSERT_TRUE(w.resident_tasks->assign_task(id, game_ids::TASK_COOK));
        if (c.lin_dead) w.get_resident_vitals(QStringLiteral("lin"))->mark_dead();
        EXPECT_EQ(w._effective_kitchen_cook_units(), c.cook_units);
        EXPECT_EQ(w._effective_kitchen_cook_units(w._get_task_assignments()), c.cook_units);
        EXPECT_EQ(w._kitchen_passive_food_reduction(), c.passive);
    }
    // A map handed in is used as it is, not the board's.
    HeadlessGame game;
    // The board has lin resting, so the 1 can only come from the map passed in.
    EXPECT_EQ(game.world._effective_kitchen_cook_units(Record{{"lin", "cook"}}), 1);
}

TEST(ShelterWorld, TheRoomSummariesOfANewGame) {
    HeadlessGame game;
    const Record rooms = room_function_states(game.world);
    // The whole record is compared, so an added or dropped key fails too. Only the hall and the
    // kitchen carry progress values. Lin is the one resting and chen is idle; the two residents
    // fill the two beds of a level 1 bedroom.
    const Record expected = {
        {"hall",
         {{"title", "大厅警戒"},
          {"status", "尚未安排值守 · 大门60/60"},
          {"metric", "0/1"},
          {"progress_current", 0},
          {"progress_total", 1}}},
        {"kitchen",
         {{"title", "厨房值班"},
          {"status", "尚未安排做饭 · 每日节省0份"},
          {"metric", "食物3"},
          {"progress_current", 0},
          {"progress_total", 1}}},
        {"workshop",
         {{"title", "工坊建设"},
          {"status", "暂无工程 · 点击查看升级 · 建设人员0人"},
          {"metric", "打开"}}},
        {"bedroom",
         {{"title", "卧室恢复"}, {"status", "休息1人 · 每小时恢复4精力"}, {"metric", "床位2/2"}}},
        {"warehouse",
         {{"title", "仓库物资"}, {"status", "10类物资 · 10组堆叠"}, {"metric", "22.3kg"}}}};
    EXPECT_EQ(rooms, expected) << rec::dump(rooms).toStdString();
}

TEST(ShelterWorld, TheRoomSummariesFollowPostsTheGateAProjectAndTheStock) {
    HeadlessGame game;
    ShelterWorld& w = game.world;
    ASSERT_TRUE(w.resident_tasks->assign_task(QStringLiteral("lin"), game_ids::TASK_COOK));
    ASSERT_TRUE(w.resident_tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_COOK));
    Record rooms = room_function_states(w);
    // Both cooks are counted in the text, but the saving stays at 1 because the kitchen is at
    // level 1.
    EXPECT_EQ(rooms["kitchen"]["status"], "2人正在做饭 · 每日节省1份");
    EXPECT_EQ(rooms["kitchen"]["progress_current"], 1);
    EXPECT_EQ(rooms["bedroom"]["status"], "休息0人 · 每小时恢复4精力");

    ASSERT_TRUE(w.resident_tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    // The damage is larger than the gate's 60 points. The expected text below reads the durability
    // from the gate, so the test does not depend on how much of the damage is taken.
    w.gate_state->apply_damage(100);
    const QString workshop = game_ids::ROOM_WORKSHOP;
    const qint64 days =
        rec::get_int(w.room_level_state.upgrade_rule(workshop), "build_duration_days");
    ASSERT_TRUE(w.room_level_state.start_upgrade(workshop, {QStringLiteral("lin")}, 1, days));
    // Starting the project does not give lin the post. The summary's builder count needs this
    // separate assignment to repair.
    ASSERT_TRUE(w.resident_tasks->assign_task(QStringLiteral("lin"), game_ids::TASK_REPAIR));
    w.room_level_state.room_levels.insert(game_ids::ROOM_BEDROOM, 2);
    // The list is copied first, because removing items changes the inventory while the loop is
    // still going through it.
    const QList<QPair<QString, int>> held = w.inventory->quantities();
    for (const auto& [item, count] : held) ASSERT_TRUE(w.inventory->remove_item(item, count));
    rooms = room_function_states(w);
    EXPECT_EQ(
        rooms["hall"]["status"],
        to_std(QStringLiteral("1人值守入口 · 大门%1/60").arg(w.gate_state->current_durability)));
    EXPECT_EQ(rooms["hall"]["metric"], "1/1");
    EXPECT_EQ(rooms["workshop"]["status"],
              to_std(QStringLiteral("工坊 Lv.2 · 剩余%1天 · 建设人员1人").arg(days)));
    // Two beds per bedroom level: level 2 gives four, with the same two residents in them.
    EXPECT_EQ(rooms["bedroom"]["metric"], "床位2/4");
    EXPECT_EQ(rooms["kitchen"]["metric"], "食物0");
    EXPECT_EQ(rooms["warehouse"]["status"], "0类物资 · 0组堆叠");
    EXPECT_EQ(rooms["warehouse"]["metric"], "0.0kg");

    // A member of the expedition is counted under no post.
    w.active_explorer_ids = {QStringLiteral("chen")};
    // Chen is still on guard on the board, but the summary works from the post map, where
    // explorers are away, so the hall counts as unmanned.
    EXPECT_EQ(
        room_function_states(w)["hall"]["status"],
        to_std(QStringLiteral("尚未安排值守 · 大门%1/60").arg(w.gate_state->current_durability)));
}

TEST(ShelterWorld, TheDeadStandAtNoPostInTheRoomSummaries) {
    HeadlessGame game;
    ShelterWorld& w = game.world;
    ASSERT_TRUE(w.resident_tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    ASSERT_TRUE(w.resident_tasks->assign_task(QStringLiteral("lin"), game_ids::TASK_REST));
    Record rooms = room_function_states(w);
    ASSERT_EQ(rooms["hall"]["metric"], "1/1");
    ASSERT_EQ(rooms["bedroom"]["status"], "休息1人 · 每小时恢复4精力");
    // The board still lists both on their posts after death.
    for (const char* id : {"chen", "lin"}) {
        ResidentVitals* vitals = w.get_resident_vitals(QLatin1String(id));
        vitals->health = 0.0;
        // Each resident goes through the dying state before being marked dead, and both results
        // are checked so that the summaries below are tested with people who are really dead.
        ASSERT_TRUE(vitals->enter_dying(1, QStringLiteral("injury")));
        ASSERT_TRUE(vitals->mark_dead());
    }
    // Makes sure the post is still listed, so the zeros that follow come from the summaries
    // leaving out the dead and not from an emptied board.
    ASSERT_EQ(rec::get_text(w._get_task_assignments(), "lin"), game_ids::TASK_REST);
    rooms = room_function_states(w);
    EXPECT_EQ(rooms["hall"]["metric"], "0/1");
    EXPECT_EQ(rooms["hall"]["progress_current"], 0);
    // Only the start of the text is compared, as the gate's durability after it does not matter
    // here.
    EXPECT_TRUE(rec::to_text(rooms["hall"]["status"]).startsWith(QStringLiteral("尚未安排值守")));
    EXPECT_EQ(rooms["bedroom"]["status"], "休息0人 · 每小时恢复4精力");
    // Occupied beds count the living, while the capacity stays at the two beds of level 1.
    EXPECT_EQ(rooms["bedroom"]["metric"], "床位0/2");
}
