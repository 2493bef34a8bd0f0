// The save module on the real main screen: the auto-save switch and timers, the indicator, the
// failure streak, the save on exit, and Continue's load with its messages and what a failed one
// leaves alone.

#include "combat/combat_enemy_definition.h"
#include "exploration/exploration_session.h"
#include "exploration/location_definition.h"
#include "save/faulty_file_layer.h"
#include "support/error_log_capture.h"
#include "support/main_screen_game.h"
#include "support/qt_print.h"
#include "save/game_state_contract.h"
#include "save/save_manager.h"
#include "ui/kit_label.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

bool write_file(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(data) == data.size();
}

QByteArray read_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// A disk on which every write fails from now on (and heals when told).
std::shared_ptr<FaultyFileLayer> failing_disk(MainScreen& main) {
    auto layer = std::make_shared<FaultyFileLayer>();
    layer->arm({.step = 0, .mode = FaultyFileLayer::Mode::Stop});
    main.save_manager->set_file_layer(layer);
    return layer;
}

bool start_fight(MainScreenGame& g) {
    QList<std::optional<CombatEnemyDefinition>> enemies{
        CombatEnemyDefinition::load(QStringLiteral("data/combat/wasteland_dog"))};
    return g.combat->start_combat({QStringLiteral("lin")}, g.vitals, enemies, g.inventory,
                                  g.mortality, 1, QStringLiteral("exploration"));
}

// A game played to day 2, saved, with the file's bytes.
QByteArray saved_game_file(Record* snapshot = nullptr) {
    MainScreenGame played;
    played.calendar->advance_minutes(30 * 60);  // day 2, 14:00
    EXPECT_TRUE(played.main.save_game_now());
    if (snapshot) *snapshot = played.coordinator.create_snapshot();
    return read_file(played.save_path());
}

// Continue on a fresh main screen whose data folder holds `files` (name suffix -> bytes).
struct ContinueGame : GameServices, UserDataFolder {
    explicit ContinueGame(const QList<std::pair<QString, QByteArray>>& files, bool auto_save = true)
        : GameServices(ShelterWorld::NEW_GAME_WEATHER_SEED) {
        for (const auto& [suffix, bytes] : files)
            EXPECT_TRUE(write_file(save_path() + suffix, bytes));
        main.time_domain().set_manual(true);
        QObject::connect(&main, &MainScreen::toast_shown,
                         [this](const QString& t) { toasts << t; });
        main.configure_startup(true, auto_save, false);
        main.start();
    }
    MainScreen main;
    QStringList toasts;
};

}  // namespace

TEST(MainScreenSave, TheSwitchStartsAFreshIntervalAndDropsAWaitingSave) {
    MainScreenGame g(ShelterWorld::NEW_GAME_WEATHER_SEED, {.auto_save = true});
    SteppedTimer* interval = g.main.save_state.auto_save_timer;
    SteppedTimer* delay = g.main.save_state.auto_save_debounce;
    ASSERT_TRUE(interval && delay);
    EXPECT_EQ(interval->objectName(), QStringLiteral("AutoSaveInterval"));
    EXPECT_EQ(delay->objectName(), QStringLiteral("AutoSaveDebounce"));
    EXPECT_TRUE(interval->is_active());
    EXPECT_EQ(g.main.save_state.indicator_tooltip, QStringLiteral("自动存档已开启"));

    g.main._queue_auto_save(QStringLiteral("inventory"));
    g.step(1.0);
    g.main.set_auto_save_enabled(false);
    EXPECT_FALSE(interval->is_active());
    EXPECT_FALSE(delay->is_active());
    EXPECT_EQ(g.main.save_state.indicator_tooltip, QStringLiteral("自动存档已关闭"));
    EXPECT_EQ(g.main.shell_ui.save_indicator->toolTip(), QStringLiteral("自动存档已关闭"));
    g.step(200.0);
    EXPECT_FALSE(QFile::exists(g.save_path()));

    g.step(50.0);
    g.main.set_auto_save_enabled(true);  // nothing is saved at once
    EXPECT_FALSE(QFile::exists(g.save_path()));
    g.step(89.9);
    EXPECT_FALSE(g.auto_saves.contains(QStringLiteral("interval")));
    g.step(0.1);
    EXPECT_EQ(g.auto_saves.last(), QStringLiteral("interval"));
    g.step(2.0);
    EXPECT_TRUE(QFile::exists(g.save_path()));
}

TEST(MainScreenSave, TenRequestsWithinTwoSecondsSaveOnceWithTheLastReason) {
    MainScreenGame g(ShelterWorld::NEW_GAME_WEATHER_SEED, {.auto_save = true});
    int writes = 0;
    auto counting = std::make_shared<FaultyFileLayer>();  // no fault armed: counts the steps
    g.main.save_manager->set_file_layer(counting);
    for (int i = 0; i < 10; ++i) {
        g.main._queue_auto_save(i == 9 ? QStringLiteral("gate_repaired")
                                       : QStringLiteral("inventory"));
        g.step(0.2);
    }
    EXPECT_EQ(g.main.pending_auto_save_reason, QStringLiteral("gate_repaired"));
    g.step(1.79);
    EXPECT_TRUE(counting->log().isEmpty());
    g.step(0.01);
    for (const QString& step : counting->log())
        if (step.startsWith(QStringLiteral("write:save_v1.json.tmp"))) ++writes;
    EXPECT_EQ(writes, 1) << counting->log().join(' ').toStdString();
    EXPECT_TRUE(g.main.pending_auto_save_reason.isEmpty());
}

TEST(MainScreenSave, TheIndicatorFollowsEachSaveAndAFightRefusesTheManualOne) {
    MainScreenGame g;
    ASSERT_TRUE(g.main.save_game_now());
    EXPECT_EQ(g.main.save_state.indicator_text, QStringLiteral("●"));
    EXPECT_EQ(g.main.save_state.indicator_color, QColor(0x75947b));
    EXPECT_EQ(g.main.save_state.indicator_tooltip, QStringLiteral("进度已保存"));
    // The header's label carries it, hidden.
    KitLabel* label = g.main.shell_ui.save_indicator;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("●"));
    EXPECT_EQ(label->color(), QColor(0x75947b));
    EXPECT_EQ(label->toolTip(), QStringLiteral("进度已保存"));
    EXPECT_TRUE(label->isHidden());

    auto disk = failing_disk(g.main);
    EXPECT_FALSE(g.main.save_game_now());
    EXPECT_EQ(g.main.save_state.indicator_text, QStringLiteral("!"));
    EXPECT_EQ(g.main.save_state.indicator_color, MainScreen::COLOR_DANGER);
    EXPECT_EQ(g.main.save_state.indicator_tooltip, QStringLiteral("保存失败"));
    EXPECT_EQ(label->text(), QStringLiteral("!"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("保存失败"));
    EXPECT_EQ(g.toasts.last(), QStringLiteral("保存失败，原存档未被覆盖"));

    disk->arm({});
    ASSERT_TRUE(start_fight(g));
    g.combat->set_paused(true);
    g.clear_logs();
    EXPECT_FALSE(g.main.save_game_now());
    EXPECT_EQ(g.toasts, QStringList{"战斗结束后才能保存"});
    EXPECT_FALSE(g.main.save_game_now(QStringLiteral("return_to_title")));
    EXPECT_EQ(g.toasts.size(), 1);
    // A request during the fight is dropped, not kept for later.
    g.main.set_auto_save_enabled(true);
    g.main._queue_auto_save(QStringLiteral("threat_resolved"));
    EXPECT_TRUE(g.main.pending_auto_save_reason.isEmpty());
}

TEST(MainScreenSave, AFailingAutoSaveSpeaksOncePerStreak) {
    MainScreenGame g(ShelterWorld::NEW_GAME_WEATHER_SEED, {.auto_save = true});
    auto disk = failing_disk(g.main);
    const QString failed = QStringLiteral("保存失败，原存档未被覆盖");
    for (int i = 0; i < 3; ++i) {
        g.main._queue_auto_save(QStringLiteral("inventory"));
        g.step(2.0);
    }
    EXPECT_FALSE(g.main._save_in_background());
    EXPECT_EQ(g.toasts, QStringList{failed});

    disk->arm({});  // healed: the next success ends the streak
    g.main._queue_auto_save(QStringLiteral("inventory"));
    g.step(2.0);
    EXPECT_TRUE(QFile::exists(g.save_path()));
    disk->arm({.step = 0, .mode = FaultyFileLayer::Mode::Stop});
    g.main._queue_auto_save(QStringLiteral("inventory"));
    g.step(2.0);
    EXPECT_EQ(g.toasts, (QStringList{failed, failed}));
}

TEST(MainScreenSave, LeavingSavesLikeTheBackgroundAndOnlyOnce) {
    {
        MainScreenGame off;
        EXPECT_FALSE(off.main._save_before_exit());
        EXPECT_FALSE(QFile::exists(off.save_path()));
    }
    MainScreenGame on(ShelterWorld::NEW_GAME_WEATHER_SEED, {.auto_save = true});
    EXPECT_TRUE(on.main._save_before_exit());
    ASSERT_TRUE(QFile::remove(on.save_path()));
    EXPECT_FALSE(on.main._save_before_exit());
    EXPECT_FALSE(QFile::exists(on.save_path()));
}

TEST(MainScreenSave, ContinueReportsWhereTheGameCameFrom) {
    Record saved;
    const QByteArray good = saved_game_file(&saved);
    {
        ContinueGame g({{QString(), good}});
        EXPECT_EQ(g.toasts, QStringList{"进度读取完成"});
    }
    {
        ErrorLogCapture log;
        ContinueGame g({{QString(), "{ broken"}, {QStringLiteral(".bak"), good}});
        EXPECT_EQ(g.toasts, QStringList{"已从备份恢复进度"});
        EXPECT_EQ(g.main.save_coordinator->create_snapshot()["calendar"], saved["calendar"]);
        // The first advance settles only what comes after the loaded moment.
        QStringList steps;
        QObject::connect(g.main.day_cycle(), &DayCycleDriver::stretch_settled,
                         [&](const Record& r) {
                             steps << QStringLiteral("%1-%2")
                                          .arg(rec::get_int(r, "start_total_minutes"))
                                          .arg(rec::get_int(r, "end_total_minutes"));
                         });
        const qint64 loaded = g.calendar->absolute_minutes();
        g.calendar->advance_minutes(60);
        EXPECT_EQ(steps, QStringList{QStringLiteral("%1-%2").arg(loaded).arg(loaded + 60)});
    }
    {
        // Neither file: nothing is loaded and nothing is said.
        ContinueGame g({});
        EXPECT_TRUE(g.toasts.isEmpty());
    }
}

// After a Continue that could not read the slot, the new game saves as usual; the files it could
// not read are moved aside first, under the names the notice gave, byte for byte.
TEST(MainScreenSave, AFailedContinueKeepsTheUnreadableFilesAndSavesAsUsual) {
    ErrorLogCapture log;
    const QByteArray broken = "{ not a save";
    const QByteArray broken_backup("\0\0\0\0", 4);
    ContinueGame g({{QString(), broken}, {QStringLiteral(".bak"), broken_backup}});
    EXPECT_EQ(g.toasts, QStringList{"读取失败：没有可用的主存档或备份"});
    EXPECT_EQ(g.calendar->absolute_day(), 1);
    ASSERT_EQ(g.main.save_state.set_aside_pending.size(), 2);
    const QString main_aside = g.main.save_state.set_aside_pending[0].second;
    const QString backup_aside = g.main.save_state.set_aside_pending[1].second;
    EXPECT_TRUE(QFileInfo(main_aside).fileName().startsWith("save_v1.json.broken-"));
    EXPECT_TRUE(QFileInfo(backup_aside).fileName().startsWith("save_v1.json.bak.broken-"));

    // The notice stays until it is closed and names both files.
    QWidget* notice = g.main.findChild<QWidget*>(QStringLiteral("SaveNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisibleTo(&g.main));
    const QString message =
        g.main.findChild<QLabel*>(QStringLiteral("SaveNoticeMessage"))->text();
    EXPECT_TRUE(message.startsWith("主存档和备份都无法读取，已开始新游戏。")) << message.toStdString();
    EXPECT_TRUE(message.contains(QFileInfo(main_aside).fileName()));
    EXPECT_TRUE(message.contains(QFileInfo(backup_aside).fileName()));
    g.main.time_domain().step(30.0);
    EXPECT_TRUE(notice->isVisibleTo(&g.main));
    g.main.findChild<QAbstractButton*>(QStringLiteral("SaveNoticeClose"))->click();
    EXPECT_FALSE(notice->isVisibleTo(&g.main));
    // Nothing moves until the new game saves.
    EXPECT_EQ(read_file(g.save_path()), broken);

    // The auto-save comes back: a request is saved two seconds later.
    g.main._queue_auto_save(QStringLiteral("inventory"));
    g.main.time_domain().step(2.0);
    EXPECT_EQ(read_file(main_aside), broken);
    EXPECT_EQ(read_file(backup_aside), broken_backup);
    EXPECT_TRUE(g.main.save_state.set_aside_pending.isEmpty());
    const Record first = rec::get_record(SaveManager().load_snapshot(g.save_path()), "snapshot");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(rec::get_int(first["calendar"], "day"), 1);
    // And so does every save after it, while nothing set aside is touched again.
    g.calendar->advance_minutes(24 * 60);
    EXPECT_TRUE(g.main._save_in_background());
    EXPECT_EQ(read_file(main_aside), broken);
    EXPECT_EQ(read_file(backup_aside), broken_backup);
    EXPECT_FALSE(notice->isVisibleTo(&g.main));  // told once
}

// A save that reads but cannot be applied is kept the same way: the file that would not apply
// never reaches the backup, where a later rotation would replace it.
TEST(MainScreenSave, AContinueThatCannotApplyKeepsThatFile) {
    ErrorLogCapture log;
    // A recruit's vitals are checked only once the recruit is in the game, after the file
    // has passed the writer's check: a zero-health recruit who is not dying fails there.
    Record saved;
    {
        MainScreenGame played;
        played.main._ensure_resident_runtime(QStringLiteral("suri"), true, 1);
        ASSERT_TRUE(played.recruitment->restore_state([&] {
            Record section = played.recruitment->export_state();
            section["recruited_ids"] = Record::array({"suri"});
            return section;
        }()));
        saved = SaveManager::prepared_snapshot(played.coordinator.create_snapshot(), 1);
    }
    saved["residents"]["by_id"]["suri"]["health"] = 0.0;
    saved["residents"]["by_id"]["suri"]["is_dying"] = false;
    const QByteArray file = GameStateContract::to_save_text(saved);
    const QByteArray backup = saved_game_file();
    ContinueGame g({{QString(), file}, {QStringLiteral(".bak"), backup}});
    EXPECT_EQ(g.toasts, QStringList{"读取失败：运行状态无法恢复"});
    ASSERT_EQ(g.main.save_state.set_aside_pending.size(), 1);
    const QString aside = g.main.save_state.set_aside_pending[0].second;
    EXPECT_EQ(g.main.save_state.set_aside_pending[0].first, g.save_path());
    EXPECT_TRUE(g.main.findChild<QLabel*>(QStringLiteral("SaveNoticeMessage"))
                    ->text()
                    .startsWith("存档读取后无法恢复运行状态，已开始新游戏。"));

    ASSERT_TRUE(g.main.save_game_now());
    EXPECT_EQ(read_file(aside), file);
    EXPECT_EQ(read_file(g.save_path() + ".bak"), backup);  // the good backup is left alone
    ASSERT_TRUE(g.main.save_game_now());
    EXPECT_EQ(read_file(aside), file);
}

TEST(MainScreenSave, AnApplyThatIsRefusedChangesNothingAndKeepsTheFile) {
    // A save with a recruit whose calendar is out of range: refused as a whole, the recruit
    // who came in for the check leaves again.
    Record saved;
    {
        MainScreenGame played;
        played.main._ensure_resident_runtime(QStringLiteral("suri"), true, 1);
        ASSERT_TRUE(played.main.save_game_now());
        saved = played.coordinator.create_snapshot();
    }
    ContinueGame fresh({});
    const Record before = fresh.main.save_coordinator->create_snapshot();
    const QStringList residents_before = fresh.main._resident_ids();
    Record mangled = saved;
    mangled["calendar"]["day"] = 0;
    fresh.main.restoring_snapshot = true;
    EXPECT_FALSE(fresh.main._restore_game_snapshot(mangled));
    fresh.main.restoring_snapshot = false;
    EXPECT_EQ(fresh.main.save_coordinator->create_snapshot(), before);
    EXPECT_EQ(fresh.main._resident_ids(), residents_before);
}

TEST(MainScreenSave, TwoRecruitsLoadWithTheSectionsJoiningDay) {
    QByteArray file;
    {
        MainScreenGame played;
        // Day 5 without settling the nights between (no fight may hold the save up).
        ASSERT_TRUE(played.calendar->restore_state(
            Record{{"year", 1}, {"day", 5}, {"time_minutes", 480}}, false));
        played.main._ensure_resident_runtime(QStringLiteral("suri"), true, 2);
        played.main._ensure_resident_runtime(QStringLiteral("mia"), true, 4);
        ASSERT_TRUE(played.recruitment->restore_state([&] {
            Record section = played.recruitment->export_state();
            section["recruited_ids"] = Record::array({"suri", "mia"});
            section["recruited_absolute_day"] = 3;
            return section;
        }()));
        ASSERT_TRUE(played.main.save_game_now());
        file = read_file(played.save_path());
    }
    ContinueGame g({{QString(), file}});
    ASSERT_EQ(g.toasts, QStringList{"进度读取完成"});
    EXPECT_TRUE(g.main._resident_ids().contains(QStringLiteral("suri")));
    EXPECT_TRUE(g.main._resident_ids().contains(QStringLiteral("mia")));
    const Record& meta = *g.main.resident_metadata;
    EXPECT_EQ(rec::get_int(rec::get_record(meta, "suri"), "joined_absolute_day"), 3);
    EXPECT_EQ(rec::get_int(rec::get_record(meta, "mia"), "joined_absolute_day"), 3);
}

TEST(MainScreenSave, AGameSavedOnAnExpeditionLoadsWithThePartySelectedAndAway) {
    QByteArray file;
    {
        MainScreenGame played;
        const LocationDefinition* pharmacy =
            LocationDefinition::find_in(*played.main.locations, QStringLiteral("pharmacy"));
        ASSERT_NE(played.exploration->start_exploration(pharmacy, 20.0, 5, Record::object(),
                                                        QStringLiteral("chen"), {"chen"}),
                  nullptr);
        ASSERT_TRUE(played.main.save_game_now());
        file = read_file(played.save_path());
    }
    ContinueGame g({{QString(), file}});
    ASSERT_EQ(g.toasts, QStringList{"进度读取完成"});
    EXPECT_EQ(*g.main.active_explorer_ids, QStringList{"chen"});
    EXPECT_EQ(g.main.active_explorer_id, QStringLiteral("chen"));
    EXPECT_EQ(g.main.selected_explorer_id, QStringLiteral("chen"));
    EXPECT_EQ(g.main.selected_explorer_ids, QStringList{"chen"});
    EXPECT_EQ(g.main.selected_location_id, QStringLiteral("pharmacy"));
    EXPECT_EQ(rec::get_text(g.main._get_task_assignments(), "chen"), game_ids::TASK_AWAY);
    // A save without a settled day says so on the report line.
    if (g.main.management_ui.daily_report_label) {
        EXPECT_EQ(g.main.management_ui.daily_report_label->text(),
                  QStringLiteral("尚未进行每日配给结算"));
    }
}

TEST(MainScreenSave, AnOpenEncounterLoadsWithItsFightStartedAgain) {
    QByteArray file;
    {
        MainScreenGame played;
        const LocationDefinition* pharmacy =
            LocationDefinition::find_in(*played.main.locations, QStringLiteral("pharmacy"));
        ExplorationSession* session = played.exploration->start_exploration(
            pharmacy, 20.0, 5, Record::object(), QStringLiteral("chen"), {"chen"});
        ASSERT_NE(session, nullptr);
        session->encounter_triggered = true;
        session->encounter_resolved = false;
        session->encounter_enemy_id = QStringLiteral("wasteland_dog");
        ASSERT_TRUE(played.main.save_game_now());
        file = read_file(played.save_path());
    }
    ContinueGame g({{QString(), file}});
    ASSERT_EQ(g.toasts.first(), QStringLiteral("进度读取完成"));
    EXPECT_TRUE(g.main.combat_manager->is_active());
    EXPECT_EQ(*g.main.active_explorer_ids, QStringList{"chen"});
}

// A save whose goal facts lag behind its game (the kitchen raised with no fact counted) loads
// with the facts of the loaded game, and the goal card shows the loaded goal.
TEST(MainScreenSave, ALoadedGameCountsItsGoalFactsAgain) {
    QByteArray bytes;
    {
        MainScreenGame played;
        played.room_levels.room_levels.insert(game_ids::ROOM_KITCHEN, 2);
        played.goals->set_progress(QStringLiteral("absolute_day"), 2);
        ASSERT_EQ(played.goals->progress_by_key.value(QStringLiteral("kitchen_level")), 1);
        ASSERT_TRUE(played.main.save_game_now());
        bytes = read_file(played.save_path());
    }
    ContinueGame g({{QString(), bytes}});
    ASSERT_EQ(g.toasts, QStringList{"进度读取完成"});
    EXPECT_EQ(g.main.goal_manager->progress_by_key.value(QStringLiteral("kitchen_level")), 2);
    const Record goal = g.main.goal_manager->current_snapshot();
    EXPECT_EQ(rec::get_text(goal, "goal_id"), QStringLiteral("complete_first_exploration"));
    g.main.select_tab(MainScreen::TAB_MANAGEMENT);
    ASSERT_NE(g.main.goals_ui.goal_log_title, nullptr);
    EXPECT_EQ(g.main.goals_ui.goal_log_title->text(), rec::get_text(goal, "title"));
}
