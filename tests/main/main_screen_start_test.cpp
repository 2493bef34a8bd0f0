// A new game on the real main screen: who owns what, what start-up leaves behind, the residents'
// runtime, the background save and a Continue that finds a save or cannot read it.

#include "support/error_log_capture.h"
#include "support/main_screen_game.h"

#include "shelter/shelter_screen.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include "shelter/shelter_screen.h"

#include <QFile>
#include <QPointer>

namespace {

// The main screen's children that are managers, in the order they were made.
const QStringList kManagerNames = {"InventoryManager",
                                   "ExplorationManager",
                                   "ShelterSurvivalManager",
                                   "DailySurvivalManager",
                                   "ShelterClimateManager",
                                   "ShelterProgressionManager",
                                   "ShelterGateState",
                                   "ThreatManager",
                                   "CombatManager",
                                   "RecruitmentManager",
                                   "ResearchManager",
                                   "PlayerGoalManager",
                                   "SaveManager",
                                   "ResidentMortalityManager",
                                   "GameAudioDirector"};

// Qt keeps children in the order they were parented, so the names come back in creation order. A
// manager parented twice appears twice, and children whose name is not in the list are skipped, so
// one list comparison covers order, absence and doubles.
QStringList manager_children(const QObject& owner) {
    QStringList names;
    for (const QObject* child : owner.children())
        if (kManagerNames.contains(child->objectName())) names << child->objectName();
    return names;
}

// Opening with WriteOnly empties an existing file first. The result is true only if the open
// succeeded and the full byte count was accepted; a short write or -1 gives false. The QFile
// closes when it goes out of scope, so the bytes can be read back by the time the caller goes on.
bool write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// The log capture is declared before the game, so errors reported while the game is being built
// are caught too and the last check covers the whole start-up.
TEST(MainScreenStart, ANewGameOwnsItsManagersAsNamedChildrenAndAliasesTheWorld) {
    ErrorLogCapture log;
    MainScreenGame g;
    EXPECT_EQ(manager_children(g.main), kManagerNames);
    // Exactly one of each.
    for (const QString& name : kManagerNames)
        EXPECT_EQ(g.main.findChildren<QObject*>(name, Qt::FindDirectChildrenOnly).size(), 1)
            << name.toStdString();
    // The plain objects live in the world, not as children.
    EXPECT_EQ(g.main.item_catalog, g.world.item_catalog.get());
    // These checks compare addresses, not contents: an equal copy held by the screen would fail
    // them.
    EXPECT_EQ(g.main.weather_gameplay, &g.world.weather_gameplay);
    EXPECT_EQ(g.main.room_level_state, &g.world.room_level_state);
    EXPECT_EQ(g.main.save_coordinator, &g.world.save_coordinator);
    EXPECT_TRUE(g.main.save_coordinator->is_configured());
    // One copy of the game's state: the screen's fields are the world's and the driver's.
    EXPECT_EQ(g.main.inventory->parent(), &g.main);
    EXPECT_EQ(g.main.resident_vitals, &g.world.resident_vitals);
    EXPECT_EQ(g.main.active_explorer_ids, &g.world.active_explorer_ids);
    EXPECT_EQ(g.main.locations, &g.world.locations);
    // The id is written through the world and read back through the screen. If the screen kept its
    // own list of explorers, "chen" would still show the earlier task here instead of the away
    // one.
    g.world.active_explorer_ids << QStringLiteral("chen");
    EXPECT_EQ(rec::get_text(g.main._get_task_assignments(), "chen"), game_ids::TASK_AWAY);
    EXPECT_EQ(g.main.audio_director->parent(), &g.main);
    // The shelter view of the main game scene holds the task board the world plays on, and
    // lies below every overlay.
    ASSERT_NE(g.main.shelter_screen, nullptr);
    EXPECT_EQ(g.main.shelter_screen, g.child<ShelterScreen>("ShelterScreen"));
    EXPECT_EQ(g.world.resident_tasks, g.main.shelter_screen->resident_tasks);
    EXPECT_EQ(g.main.save_coordinator->resident_tasks, g.main.shelter_screen->resident_tasks);
    EXPECT_TRUE(g.main.shelter_screen->mobile_compact_mode);
    EXPECT_EQ(g.main.shelter_screen->room_function_states, g.main.shelter_room_function_states);
    const QObjectList children = g.main.children();
    // Qt paints sibling widgets in child order, later ones on top, so a lower index than the
    // dialog's means the shelter view lies beneath it.
    EXPECT_LT(children.indexOf(g.main.shelter_screen), children.indexOf(g.dialog));
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(MainScreenStart, StartUpLeavesDayOneReadyAndTellsThePlayerNothing) {
    MainScreenGame g;
    EXPECT_TRUE(g.main.save_system_ready);
    EXPECT_EQ(g.main.current_tab, QStringLiteral("shelter"));
    EXPECT_EQ(g.calendar->absolute_day(), 1);
    // Time of day is counted in minutes from midnight: 480 / 60 = 8, so the game opens at 08:00.
    EXPECT_EQ(g.calendar->time_minutes, 480);
    EXPECT_EQ(g.main._resident_ids(), (QStringList{"chen", "lin"}));
    EXPECT_EQ(g.main.locations->size(), 7);
    EXPECT_EQ(g.inventory->list_items().size(), 10);
    EXPECT_EQ(g.main.last_calendar_absolute_day(), 1);
    // Day 1 contributes no full days to the running total, so at 08:00 it is 0 * 1440 + 480 = 480.
    // Together with zero pending day advances this shows that start-up leaves no elapsed time
    // waiting to be handled.
    EXPECT_EQ(g.main.last_calendar_total_minutes(), 480);
    EXPECT_EQ(g.main.pending_world_day_advances(), 0);
    // The starting stock went in before anything listened.
    EXPECT_TRUE(g.toasts.isEmpty()) << g.toasts.join('\n').toStdString();
    EXPECT_TRUE(g.sounds.isEmpty());
    EXPECT_TRUE(g.auto_saves.isEmpty()) << g.auto_saves.join(',').toStdString();
    EXPECT_TRUE(g.trace.isEmpty());
    EXPECT_NE(g.dialog, nullptr);
    EXPECT_FALSE(g.dialog->isVisible());

    // A second start changes nothing.
    const int children = g.main.children().size();
    // The child count would grow if a second start() built another set of managers or views, and
    // the world pointer would differ if it bound the screen afresh.
    g.main.start();
    EXPECT_EQ(g.main.children().size(), children);
    EXPECT_EQ(g.main.world(), &g.world);
}

// The seeds are run one after another, each with its own game, and the seed is streamed into every
// check so a failure tells which one broke the fixed opening.
TEST(MainScreenStart, EveryGameOpensClearForOneDayWithRainNextWhateverTheSeed) {
    for (const qint64 seed : {qint64(20260718), qint64(1), qint64(987654321)}) {
        MainScreenGame g(seed);
        const auto today = g.main._current_weather_definition();
        const auto tomorrow = g.main._forecast_weather_definition();
        // Both definitions are dereferenced below, so an empty one has to end the test here
        // instead of being read.
        ASSERT_TRUE(today && tomorrow) << seed;
        EXPECT_EQ(today->weather_id, QStringLiteral("clear")) << seed;
        // The default of 0 differs from the expected 1, so a state without this key fails instead
        // of passing unnoticed.
        EXPECT_EQ(g.weather->export_state().value("days_remaining", 0), 1) << seed;
        EXPECT_EQ(tomorrow->weather_id, QStringLiteral("rain")) << seed;
    }
}

// The first half asks a screen on which start() was never called. Each lookup has to answer with a
// neutral value (false, null, an empty record, zero) and not reach for a world that is not there
// yet. The services are declared before the screen, so they are destroyed after it.
TEST(MainScreenStart, RoomLevelsAndResidentLookupsNeedAStartedGame) {
    GameServices services(ShelterWorld::NEW_GAME_WEATHER_SEED);
    MainScreen idle;
    EXPECT_FALSE(idle.room_level_at_least(game_ids::ROOM_WAREHOUSE, 1));
    EXPECT_EQ(idle.get_resident_vitals(QStringLiteral("lin")), nullptr);
    EXPECT_TRUE(idle._get_task_assignments().empty());
    EXPECT_EQ(idle._task_count(idle._get_task_assignments(), game_ids::TASK_IDLE), 0);
    // As a multiplier, 1.0 leaves consumption unchanged, whereas 0 would wipe it out.
    EXPECT_EQ(idle._weather_water_consumption_multiplier(), 1.0);

    MainScreenGame g;
    // True for 1 and false for 2 pins the warehouse at exactly level 1 in a new game.
    EXPECT_TRUE(g.main.room_level_at_least(game_ids::ROOM_WAREHOUSE, 1));
    EXPECT_FALSE(g.main.room_level_at_least(game_ids::ROOM_WAREHOUSE, 2));
    EXPECT_EQ(g.main.get_resident_vitals(QStringLiteral("lin")), g.vitals.value("lin"));
    // "yun" is not among the two starting residents, so an unknown id gives null even when the
    // game is running.
    EXPECT_EQ(g.main.get_resident_vitals(QStringLiteral("yun")), nullptr);
}

// The third argument is the fallback. It is returned both for a null object and for a name the
// object does not declare; objectName is declared by QObject itself, so there the real value wins
// over "x".
TEST(MainScreenStart, SafePropertyReadsOnlyDeclaredProperties) {
    QObject object;
    object.setObjectName(QStringLiteral("named"));
    EXPECT_EQ(MainScreen::_safe_property(&object, "objectName", QStringLiteral("x")),
              QVariant(QStringLiteral("named")));
    EXPECT_EQ(MainScreen::_safe_property(&object, "season_id", QStringLiteral("spring")),
              QVariant(QStringLiteral("spring")));
    EXPECT_EQ(MainScreen::_safe_property(nullptr, "objectName", 7), QVariant(7));
}

TEST(MainScreenStart, ARecruitIsWatchedFromTheStartAndOneTakenOutIsHeardNoMore) {
    MainScreenGame g;
    // With true the call adds the resident if absent, and with false it takes the resident out.
    // The later steps depend on this order: add, remove, add again.
    g.main._ensure_resident_runtime(QStringLiteral("yun"), true, 3);
    // A QPointer turns null by itself when its object is deleted, which lets the test see the
    // deletion without touching freed memory. A raw pointer would keep the old address.
    QPointer<ResidentVitals> yun = g.resident(QStringLiteral("yun"));
    ASSERT_FALSE(yun.isNull());
    // Adding a resident may itself leave entries in the logs. Clearing them here means the next
    // check sees just what the energy change caused.
    g.clear_logs();
    yun->change_energy(-5);
    // The whole list is compared, so the count matters as well: one energy change must give
    // exactly one "resident_state" entry. No entry means the record is not being watched, two mean
    // it was connected twice.
    EXPECT_EQ(g.auto_saves, QStringList{"resident_state"});

    g.main._ensure_resident_runtime(QStringLiteral("yun"), false);
    EXPECT_TRUE(yun.isNull());  // freed, so no stale change can reach a screen
    EXPECT_EQ(g.resident(QStringLiteral("yun")), nullptr);

    // Back again: a fresh record, watched once (not twice).
    g.main._ensure_resident_runtime(QStringLiteral("yun"), true, 4);
    g.clear_logs();
    g.resident(QStringLiteral("yun"))->change_energy(-5);
    EXPECT_EQ(g.auto_saves, QStringList{"resident_state"});
}

TEST(MainScreenStart, ARecruitAlreadyPresentIsMadeAvailableAgainWithoutANewRecord) {
    MainScreenGame g;
    // Guard duty is assigned first so that the return to idle below is a visible change and not
    // simply the state the resident was already in.
    ASSERT_TRUE(g.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    ResidentVitals* before = g.resident(QStringLiteral("chen"));
    g.main._ensure_resident_runtime(QStringLiteral("chen"), true);
    // The same address shows the existing vitals were kept; a new record would lose whatever had
    // happened to this resident so far.
    EXPECT_EQ(g.resident(QStringLiteral("chen")), before);
    EXPECT_EQ(rec::get_text(g.main._get_task_assignments(), "chen"), game_ids::TASK_IDLE);
}

TEST(MainScreenStart, GoingToTheBackgroundSavesOnlyOnceUpAndWithAutoSaveOn) {
    {
        // During start-up nothing may be saved yet.
        GameServices services(ShelterWorld::NEW_GAME_WEATHER_SEED);
        UserDataFolder folder;
        MainScreen main;
        main.configure_startup(false, true, false);
        // The screen has been configured but start() has not run, so a suspend at this moment must
        // not write a file: there is no complete game to store, and an older save could be
        // overwritten.
        main._on_application_state_changed(Qt::ApplicationSuspended);
        EXPECT_FALSE(QFile::exists(folder.save_path()));
    }
    {
        MainScreenGame off;  // auto-save off
        off.main._on_application_state_changed(Qt::ApplicationSuspended);
        EXPECT_FALSE(QFile::exists(off.save_path()));
    }
    MainScreenGame on(ShelterWorld::NEW_GAME_WEATHER_SEED, {.auto_save = true});
    // Inactive alone, such as losing focus, does not save; the same running game writes its file
    // only on the move to Suspended just below. The file's absence in between proves that the
    // second event caused it.
    on.main._on_application_state_changed(Qt::ApplicationInactive);
    EXPECT_FALSE(QFile::exists(on.save_path()));
    on.main._on_application_state_changed(Qt::ApplicationSuspended);
    EXPECT_TRUE(QFile::exists(on.save_path()));
}

TEST(MainScreenStart, ContinueLoadsTheSaveAtTheEndOfStartUpAndSettlesNothing) {
    Record saved;
    QByteArray file;
    {
        MainScreenGame played;
        // From 480, adding 30 * 60 = 1800 gives 2280 minutes. Taking off one full day of 1440
        // leaves 840, which is 14:00 on day 2.
        played.calendar->advance_minutes(30 * 60);  // day 2, 14:00
        ASSERT_TRUE(played.main.save_game_now());
        QFile f(played.save_path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file's bytes and the snapshot are copied into outer locals because the played game
        // ends with this block. No game time passes between saving and the snapshot, so both
        // describe the same moment.
        file = f.readAll();
        saved = played.coordinator.create_snapshot();
    }
    GameServices services(ShelterWorld::NEW_GAME_WEATHER_SEED);
    UserDataFolder folder;
    ASSERT_TRUE(write_file(folder.save_path(), file));
    MainScreen main;
    QStringList toasts, saves;
    // Connected before start(), because the load runs inside that call and its signals would
    // otherwise be missed.
    QObject::connect(&main, &MainScreen::toast_shown, [&](const QString& t) { toasts << t; });
    QObject::connect(&main, &MainScreen::auto_save_requested,
                     [&](const QString& r) { saves << r; });
    // The first argument asks for a Continue. It has to be set before start(), which acts on it.
    main.configure_startup(true, true, false);
    main.start();
    EXPECT_EQ(toasts, QStringList{"进度读取完成"});
    EXPECT_EQ(services.calendar->absolute_day(), 2);
    EXPECT_EQ(services.calendar->time_minutes, 14 * 60);
    // The screen's own mark must move along with the loaded clock, to 2280. Left at the fresh
    // start's 480, it would make the 1800 minutes between look like time that still has to be
    // played out.
    EXPECT_EQ(main.last_calendar_total_minutes(), services.calendar->absolute_minutes());
    EXPECT_EQ(main.save_coordinator->create_snapshot()["calendar"], saved["calendar"]);
    // Loading replaces a lot of state, yet none of it may count as a player's change that asks for
    // a new save.
    EXPECT_TRUE(saves.isEmpty()) << saves.join(',').toStdString();
}

TEST(MainScreenStart, ContinueWithAnUnreadableSavePlaysOnFromTheFreshStart) {
    GameServices services(ShelterWorld::NEW_GAME_WEATHER_SEED);
    UserDataFolder folder;
    // The bytes begin like a JSON object but do not parse as one, so the file exists and can be
    // opened while its content is useless.
    ASSERT_TRUE(write_file(folder.save_path(), "{ not a save"));
    ErrorLogCapture log;
    MainScreen main;
    QStringList toasts;
    QObject::connect(&main, &MainScreen::toast_shown, [&](const QString& t) { toasts << t; });
    main.configure_startup(true, false, false);
    main.start();
    EXPECT_EQ(toasts, QStringList{"读取失败：没有可用的主存档或备份"});
    // The failed load must leave the freshly built game untouched: the clock, residents and
    // weather below are the same values a new game opens with, and the toast is the only sign of
    // the failure.
    EXPECT_EQ(services.calendar->absolute_day(), 1);
    EXPECT_EQ(services.calendar->time_minutes, 480);
    EXPECT_EQ(main._resident_ids(), (QStringList{"chen", "lin"}));
    EXPECT_EQ(main._current_weather_definition()->weather_id, QStringLiteral("clear"));
}

// The game as it opens, portrait and wide, large text off and on.
TEST(MainScreenStart, ANewGameOpensOnTheShelterView) {
    MainScreenGame g;
    for (const bool large : {false, true}) {
        // The text size is set before the pictures are taken, so both window sizes are laid out
        // with it. Two text sizes times two window sizes make four pictures, with names such as
        // main_new_game_1080x1920_large.
        g.main.set_large_text_enabled(large);
        for (const QSize size : {QSize(1080, 1920), QSize(1440, 1920)}) {
            const QImage shot = g.grab(QStringLiteral("main_new_game_%1x%2%3")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(large ? QStringLiteral("_large") : QString()),
                                       size);
            EXPECT_EQ(shot.size(), size);
            // rect() starts at 0,0 with the window's full size, so equality means the shelter view
            // fills the screen and has followed each resize.
            EXPECT_EQ(g.main.shelter_screen->geometry(), g.main.rect());
            EXPECT_FALSE(g.dialog->isVisible());
        }
    }
}
