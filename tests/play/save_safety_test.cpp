// Nothing the player plays is lost at the edges, through the application root: a Continue that
// cannot read the slot, an unreadable backup, a save from a newer version of the game, a second
// copy of the game on the same folder, a window closed while saving fails, and a save loaded and
// saved again. Files on disk are compared byte for byte.

#include "play/play_fixture.h"

#include "main/main_screen.h"
#include "save/faulty_file_layer.h"
#include "save/game_state_contract.h"
#include "save/save_manager.h"
#include "save/save_slot_lock.h"
#include "time/calendar_manager.h"
#include "ui/canvas_view.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files set aside in the data folder, by name, with their bytes.
QMap<QString, QByteArray> set_aside(const QString& save_path) {
    QMap<QString, QByteArray> files;
    const QDir folder = QFileInfo(save_path).dir();
    for (const QString& name : folder.entryList(QDir::Files))
        if (name.contains(S(".broken-")) || name.contains(S(".newer-")))
            files[name] = read_file(folder.filePath(name));
    return files;
}

QString label_text(const PlayFixture& f, const QString& name) {
    auto* label = f.app.findChild<QLabel*>(name);
    return label ? label->text() : S("<none>");
}

// A game played a day and saved from the settings overlay; its file's bytes.
QByteArray a_saved_day() {
    PlayFixture played;
    played.start_at_title();
    EXPECT_TRUE(played.tap(S("NewGameButton")));
    EXPECT_TRUE(played.end_day());
    played.answer_rations();
    EXPECT_TRUE(played.tap(S("SettingsButton")));
    EXPECT_TRUE(played.tap(S("SaveNowButton")));
    return read_file(played.save_path());
}

QByteArray newer_version_of(QByteArray save) {
    save.replace("\"save_version\": 3", "\"save_version\": 4");
    return save;
}

}  // namespace

// A Continue that reads neither file starts a new game that saves as usual; both files are set
// aside first, as the notice said, and never touched again.
TEST(SaveSafety, AFailedContinuePlaysOnAndKeepsBothFilesAside) {
    PlayFixture f;
    const QByteArray broken = "{\"save_version\": 3, \"calendar\": {\"ye";
    const QByteArray broken_backup("\0\0\0\0\0\0", 6);
    ASSERT_TRUE(AppFixture::write(f.save_path(), broken));
    ASSERT_TRUE(AppFixture::write(f.save_path() + S(".bak"), broken_backup));
    f.start_at_title();
    ASSERT_TRUE(f.tap(S("ContinueButton")));
    ASSERT_NE(f.game(), nullptr);
    EXPECT_EQ(f.toasts, QStringList{S("读取失败：没有可用的主存档或备份")});
    EXPECT_TRUE(f.shows(S("SaveNotice")));
    const QString notice = label_text(f, S("SaveNoticeMessage"));
    f.grab(S("save_safety_failed_continue"));
    f.grab(S("save_safety_failed_continue_wide"), AppFixture::wide());
    f.game()->set_large_text_enabled(true);
    f.grab(S("save_safety_failed_continue_large"));
    f.game()->set_large_text_enabled(false);
    f.app.resize(1080, 1920);
    // The notice covers the game until it is closed.
    EXPECT_FALSE(f.tap(S("ManagementTabButton")));
    ASSERT_TRUE(f.tap(S("SaveNoticeClose")));
    EXPECT_FALSE(f.shows(S("SaveNotice")));

    // A day played: the auto-saves of the new game reach the disk.
    ASSERT_TRUE(f.end_day());
    f.answer_rations();
    f.wait_game(3.0);
    const QMap<QString, QByteArray> kept = set_aside(f.save_path());
    ASSERT_EQ(kept.size(), 2) << kept.keys().join(' ').toStdString();
    for (const QString& name : kept.keys()) EXPECT_TRUE(notice.contains(name)) << name.toStdString();
    EXPECT_EQ(kept.value(kept.firstKey()), broken_backup);  // "save_v1.json.bak.broken-…" first
    EXPECT_EQ(kept.value(kept.lastKey()), broken);
    const Record written = PlayFixture::written_save(f.save_path());
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(rec::get_int(written["calendar"], "day"), 2);

    // Closing the window saves too, and nothing set aside is touched.
    f.game()->_save_on_close();
    EXPECT_EQ(set_aside(f.save_path()), kept);
    EXPECT_FALSE(f.shows(S("SaveNotice")));  // told once
}

// An unreadable backup is set aside when a save rotates the save file into its place, and set-
// aside files get names of their own: two broken files in a row are both kept.
TEST(SaveSafety, UnreadableFilesAreKeptUnderNamesOfTheirOwn) {
    const QByteArray good = a_saved_day();
    PlayFixture f;
    const QByteArray junk = "not a save at all";
    ASSERT_TRUE(AppFixture::write(f.save_path(), good));
    ASSERT_TRUE(AppFixture::write(f.save_path() + S(".bak"), junk));
    f.start_at_title();
    ASSERT_TRUE(f.tap(S("ContinueButton")));
    EXPECT_EQ(f.toasts, QStringList{S("进度读取完成")});
    ASSERT_TRUE(f.tap_all({"SettingsButton", "SaveNowButton", "CloseSettings"}));
    QMap<QString, QByteArray> kept = set_aside(f.save_path());
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept.firstKey().startsWith(S("save_v1.json.bak.broken-")));
    EXPECT_EQ(kept.first(), junk);
    EXPECT_EQ(read_file(f.save_path() + S(".bak")), good);  // the loaded save became the backup
    // The player is told where it went.
    EXPECT_TRUE(f.shows(S("SaveNotice")));
    EXPECT_TRUE(label_text(f, S("SaveNoticeMessage")).contains(kept.firstKey()));
    ASSERT_TRUE(f.tap(S("SaveNoticeClose")));

    // Two more broken save files in the same run: each is kept.
    for (const char* bytes : {"{ broken one", "{ broken two"}) {
        ASSERT_TRUE(f.tap_all({"SettingsButton", "ReturnTitleButton"}));
        ASSERT_TRUE(AppFixture::write(f.save_path(), bytes));
        f.toasts.clear();
        ASSERT_TRUE(f.tap(S("ContinueButton")));  // falls back to the backup
        EXPECT_TRUE(f.toasts.contains(S("已从备份恢复进度"))) << f.toasts.join(' ').toStdString();
        ASSERT_TRUE(f.tap_all({"SettingsButton", "SaveNowButton", "CloseSettings"}));
        if (f.pressable(S("SaveNoticeClose"))) f.tap(S("SaveNoticeClose"));
    }
    kept = set_aside(f.save_path());
    EXPECT_EQ(kept.size(), 3) << kept.keys().join(' ').toStdString();
    EXPECT_EQ(kept.values().count(QByteArray("{ broken one")), 1);
    EXPECT_EQ(kept.values().count(QByteArray("{ broken two")), 1);

    // Clearing the save removes the slot's files only.
    ASSERT_TRUE(f.tap_all({"SettingsButton", "ReturnTitleButton", "ClearSaveButton",
                           "ConfirmClearSave"}));
    EXPECT_FALSE(QFile::exists(f.save_path()));
    EXPECT_EQ(set_aside(f.save_path()), kept);
}

// A save from a newer version of the game is named for what it is and never overwritten: a new
// game starts only once the player agrees, and the save is kept aside under the name the dialog
// gave.
TEST(SaveSafety, ANewerVersionsSaveIsKeptAsideAfterTheConfirmation) {
    const QByteArray newer = newer_version_of(a_saved_day());
    PlayFixture f;
    ASSERT_TRUE(AppFixture::write(f.save_path(), newer));
    f.start_at_title();
    ASSERT_TRUE(f.tap(S("ContinueButton")));
    EXPECT_EQ(f.game(), nullptr);
    ASSERT_TRUE(f.shows(S("NewerSaveConfirmation")));
    EXPECT_EQ(label_text(f, S("NewerSaveConfirmationTitle")), S("存档来自更新版本的游戏"));
    const QString message = label_text(f, S("NewerSaveConfirmationMessage"));
    EXPECT_TRUE(message.startsWith(S("这份存档由更新版本的游戏写入，当前版本无法读取。")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(S("save_v1.json.newer-")));
    f.grab(S("save_safety_newer_save"));
    f.grab(S("save_safety_newer_save_wide"), AppFixture::wide());
    f.app.resize(1080, 1920);
    ASSERT_TRUE(f.tap(S("CancelNewerSave")));
    EXPECT_EQ(read_file(f.save_path()), newer);
    EXPECT_TRUE(set_aside(f.save_path()).isEmpty());

    // New game meets the same dialog: a newer save is never deleted.
    ASSERT_TRUE(f.tap(S("NewGameButton")));
    EXPECT_FALSE(f.shows(S("NewGameConfirmation")));
    ASSERT_TRUE(f.shows(S("NewerSaveConfirmation")));
    const QString promised =
        label_text(f, S("NewerSaveConfirmationMessage")).section(QLatin1Char('\n'), -1);
    ASSERT_TRUE(f.tap(S("ConfirmNewerSave")));
    ASSERT_NE(f.game(), nullptr);
    EXPECT_EQ(f.game()->_get_calendar()->absolute_day(), 1);
    const QMap<QString, QByteArray> kept = set_aside(f.save_path());
    EXPECT_EQ(kept.keys(), QStringList{promised});
    EXPECT_EQ(kept.value(promised), newer);
    EXPECT_FALSE(QFile::exists(f.save_path()));
    // The new game saves into the slot as usual.
    ASSERT_TRUE(f.tap_all({"SettingsButton", "SaveNowButton"}));
    EXPECT_EQ(label_text(f, S("SettingsFeedback")), S("已保存"));
    EXPECT_EQ(set_aside(f.save_path()), kept);
}

// Only a newer backup behind a save that loads: Continue plays the save, and the save that would
// rotate it away sets it aside instead and says what it was.
TEST(SaveSafety, ANewerBackupBehindAGoodSaveIsKeptByTheNextSave) {
    const QByteArray good = a_saved_day();
    const QByteArray newer = newer_version_of(good);
    PlayFixture f;
    ASSERT_TRUE(AppFixture::write(f.save_path(), good));
    ASSERT_TRUE(AppFixture::write(f.save_path() + S(".bak"), newer));
    f.start_at_title();
    ASSERT_TRUE(f.tap(S("ContinueButton")));
    ASSERT_NE(f.game(), nullptr);
    EXPECT_FALSE(f.shows(S("NewerSaveConfirmation")));
    EXPECT_EQ(f.toasts, QStringList{S("进度读取完成")});
    ASSERT_TRUE(f.tap_all({"SettingsButton", "SaveNowButton", "CloseSettings"}));
    const QMap<QString, QByteArray> kept = set_aside(f.save_path());
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept.firstKey().startsWith(S("save_v1.json.bak.newer-")));
    EXPECT_EQ(kept.first(), newer);
    EXPECT_EQ(read_file(f.save_path() + S(".bak")), good);
    ASSERT_TRUE(f.shows(S("SaveNotice")));
    EXPECT_EQ(label_text(f, S("SaveNoticeMessage")),
              S("有存档文件来自更新版本的游戏，当前版本无法读取。它没有被覆盖，已改名保留在存档所在"
                "的文件夹里：\n") +
                  kept.firstKey());
}

namespace {

constexpr const char* LOCK_CHILD_ENV = "QV_LOCK_CHILD";

// Runs a copy of this test program as a second game on `folder`, in the role given.
struct SecondCopy {
    SecondCopy(const QString& folder, const char* test) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S(LOCK_CHILD_ENV), folder);
        env.insert(S("QT_QPA_PLATFORM"), S("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(),
                      {S("--gtest_filter=SaveSafetySecondCopy.") + S(test)});
    }
    // Waits for a line of its output holding `word`.
    bool says(const char* word) {
        while (!said.contains(word) && process.state() != QProcess::NotRunning &&
               process.waitForReadyRead(60000))
            said += process.readAllStandardOutput();
        said += process.readAllStandardOutput();
        return said.contains(word);
    }
    QProcess process;
    QByteArray said;
};

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

}  // namespace

// Only as the second copy: holds the folder at the title until killed.
TEST(SaveSafetySecondCopy, HoldsTheFolder) {
    if (!qEnvironmentVariableIsSet(LOCK_CHILD_ENV)) GTEST_SKIP() << "runs only as a second copy";
    qputenv("XDG_DATA_HOME", qgetenv(LOCK_CHILD_ENV));
    AppRoot root;
    root.time_domain().set_manual(true);
    root.start();
    say(root.slot_lock->is_held() ? "holding" : "refused");
    for (;;) QThread::msleep(50);
}

// Only as the second copy: reaches for the save while the first copy plays, and says what it met.
TEST(SaveSafetySecondCopy, ReachesForTheSave) {
    if (!qEnvironmentVariableIsSet(LOCK_CHILD_ENV)) GTEST_SKIP() << "runs only as a second copy";
    PlayFixture f;  // (its own folder first, then the first copy's)
    qputenv("XDG_DATA_HOME", qgetenv(LOCK_CHILD_ENV));
    f.start_at_title();
    bool refused = !f.app.slot_lock->is_held();
    for (const char* name : {"ContinueButton", "NewGameButton", "ClearSaveButton"}) {
        if (!f.tap(S(name)) || f.game() || !f.shows(S("AlreadyRunningNotice"))) refused = false;
        if (label_text(f, S("AlreadyRunningNoticeTitle")) != S("游戏已在运行")) refused = false;
        f.tap(S("CloseAlreadyRunning"));
    }
    say(refused ? "refused everything" : "got in");
}

// Two copies on one data folder: the second says the game is already running and writes
// nothing; a copy that died leaves a lock that the next one takes over.
TEST(SaveSafety, ASecondCopyIsKeptOffTheSlot) {
    if (qEnvironmentVariableIsSet(LOCK_CHILD_ENV)) GTEST_SKIP();
    const QByteArray good = a_saved_day();
    PlayFixture f;
    ASSERT_TRUE(AppFixture::write(f.save_path(), good));

    // This copy plays; the second one, a process of its own, is refused at every door.
    f.start_at_title();
    ASSERT_TRUE(f.app.slot_lock->is_held());
    EXPECT_TRUE(QFile::exists(SaveManager::resolve_path(SaveSlotLock::DEFAULT_LOCK_PATH)));
    ASSERT_TRUE(f.tap(S("ContinueButton")));
    ASSERT_NE(f.game(), nullptr);
    {
        SecondCopy second(f.path(), "ReachesForTheSave");
        EXPECT_TRUE(second.says("refused everything")) << second.said.toStdString();
        second.process.waitForFinished(60000);
    }
    EXPECT_EQ(read_file(f.save_path()), good);
    EXPECT_TRUE(f.tap_all({"SettingsButton", "SaveNowButton"}));
    EXPECT_EQ(label_text(f, S("SettingsFeedback")), S("已保存"));
}

TEST(SaveSafety, AKilledCopysLockIsTakenOver) {
    if (qEnvironmentVariableIsSet(LOCK_CHILD_ENV)) GTEST_SKIP();
    const QByteArray good = a_saved_day();
    PlayFixture f;
    ASSERT_TRUE(AppFixture::write(f.save_path(), good));
    SecondCopy first(f.path(), "HoldsTheFolder");
    ASSERT_TRUE(first.says("holding")) << first.said.toStdString();

    f.start_at_title();
    EXPECT_FALSE(f.app.slot_lock->is_held());
    ASSERT_TRUE(f.tap(S("ContinueButton")));
    EXPECT_EQ(f.game(), nullptr);
    ASSERT_TRUE(f.shows(S("AlreadyRunningNotice")));
    EXPECT_EQ(label_text(f, S("AlreadyRunningNoticeMessage")),
              S("另一个游戏窗口正在使用同一份存档。两边同时游玩会互相覆盖进度，请先关闭那个窗口，"
                "再回到这里继续。"));
    f.grab(S("save_safety_already_running"));
    f.grab(S("save_safety_already_running_wide"), AppFixture::wide());
    f.app.resize(1080, 1920);
    ASSERT_TRUE(f.tap(S("CloseAlreadyRunning")));
    ASSERT_TRUE(f.tap(S("NewGameButton")));
    EXPECT_TRUE(f.shows(S("AlreadyRunningNotice")));
    EXPECT_FALSE(f.shows(S("NewGameConfirmation")));
    ASSERT_TRUE(f.tap(S("CloseAlreadyRunning")));
    EXPECT_EQ(read_file(f.save_path()), good);

    first.process.kill();  // SIGKILL: the lock file stays behind
    ASSERT_TRUE(first.process.waitForFinished(10000));
    EXPECT_TRUE(QFile::exists(SaveManager::resolve_path(SaveSlotLock::DEFAULT_LOCK_PATH)));
    ASSERT_TRUE(f.tap(S("ContinueButton")));
    ASSERT_NE(f.game(), nullptr);
    EXPECT_EQ(f.last_toast(), S("进度读取完成"));
    EXPECT_TRUE(f.app.slot_lock->is_held());
}

// A data folder where not even the lock can be made (here a file stands in its place) keeps no
// one from playing: the game starts, and its saves fail out loud.
TEST(SaveSafety, AFolderWithoutALockStillPlays) {
    if (qEnvironmentVariableIsSet(LOCK_CHILD_ENV)) GTEST_SKIP();
    PlayFixture f;
    const QString blocked = QDir(f.path()).filePath(S("not_a_folder"));
    ASSERT_TRUE(AppFixture::write(blocked, "x"));
    qputenv("XDG_DATA_HOME", blocked.toUtf8());
    f.start_at_title();
    EXPECT_FALSE(f.app.slot_lock->is_held());
    ASSERT_TRUE(f.tap(S("NewGameButton")));
    ASSERT_NE(f.game(), nullptr);
    EXPECT_FALSE(f.shows(S("AlreadyRunningNotice")));
    ASSERT_TRUE(f.tap_all({"SettingsButton", "SaveNowButton"}));
    EXPECT_EQ(label_text(f, S("SettingsFeedback")), S("当前不能保存"));
    EXPECT_EQ(f.last_toast(), S("保存失败，原存档未被覆盖"));
}

#ifdef QUORVANE_GAME_BINARY
// The game itself as the first copy.
TEST(SaveSafety, TheRunningGameKeepsASecondCopyOut) {
    if (qEnvironmentVariableIsSet(LOCK_CHILD_ENV)) GTEST_SKIP();
    PlayFixture f;
    // This copy looks for the folder under the game's own names, as the game does.
    struct Names {
        QString app = QCoreApplication::applicationName();
        QString org = QCoreApplication::organizationName();
        Names() {
            QCoreApplication::setApplicationName(S("Quorvane"));
            QCoreApplication::setOrganizationName(S("Quorvane"));
        }
        ~Names() {
            QCoreApplication::setApplicationName(app);
            QCoreApplication::setOrganizationName(org);
        }
    } names;
    const QString lock = SaveManager::resolve_path(SaveSlotLock::DEFAULT_LOCK_PATH);
    QProcess game;
    struct Stop {
        QProcess& p;
        ~Stop() {
            p.kill();
            p.waitForFinished(10000);
        }
    } stop{game};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("XDG_DATA_HOME"), f.path());
    env.insert(S("QT_QPA_PLATFORM"), S("offscreen"));
    game.setProcessEnvironment(env);
    game.start(S(QUORVANE_GAME_BINARY), {});
    ASSERT_TRUE(game.waitForStarted(10000));
    for (int i = 0; i < 600 && !QFile::exists(lock); ++i) QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(lock));

    f.start_at_title();
    ASSERT_TRUE(f.tap(S("NewGameButton")));
    EXPECT_EQ(f.game(), nullptr);
    EXPECT_TRUE(f.shows(S("AlreadyRunningNotice")));
    EXPECT_FALSE(QFile::exists(f.save_path()));
    game.kill();
    ASSERT_TRUE(game.waitForFinished(10000));
    ASSERT_TRUE(f.tap(S("CloseAlreadyRunning")));
    ASSERT_TRUE(f.tap(S("NewGameButton")));
    EXPECT_NE(f.game(), nullptr);
}
#endif

// A save loaded and saved again is the same file, byte for byte, at every point of a game:
// after an expedition, with a resident on guard, in the middle of a trip.
TEST(SaveSafety, ASaveLoadedAndSavedAgainIsTheSameFile) {
    if (qEnvironmentVariableIsSet(LOCK_CHILD_ENV)) GTEST_SKIP();
    const auto fixed = [] { return QDateTime(QDate(2026, 3, 18), QTime(14, 25, 1)); };
    PlayFixture f;
    f.start_at_title();
    ASSERT_TRUE(f.tap(S("NewGameButton")));
    const auto saved_twice = [&](const char* when) {
        SCOPED_TRACE(when);
        f.game()->save_manager->set_clock(fixed);
        ASSERT_TRUE(f.tap_all({"SettingsButton", "SaveNowButton"}));
        const QByteArray first = read_file(f.save_path());
        const Record before = f.game()->save_coordinator->create_snapshot();
        ASSERT_GT(rec::get_record(before["inventory"], "quantities").size(), 1u);
        ASSERT_TRUE(f.tap(S("ReturnTitleButton")));
        ASSERT_TRUE(f.tap(S("ContinueButton")));
        ASSERT_NE(f.game(), nullptr);
        f.game()->save_manager->set_clock(fixed);
        ASSERT_TRUE(f.tap_all({"SettingsButton", "SaveNowButton", "CloseSettings"}));
        const QByteArray second = read_file(f.save_path());
        // The stock comes back as it was, its items in the same order.
        const Record after = f.game()->save_coordinator->create_snapshot();
        EXPECT_EQ(after["inventory"].dump(), before["inventory"].dump());
        EXPECT_EQ(second, first);
        if (second != first) {
            int at = 0;
            while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
            ADD_FAILURE() << first.mid(std::max(0, at - 200), 400).toStdString() << "\n----\n"
                          << second.mid(std::max(0, at - 200), 400).toStdString();
        }
    };
    EXPECT_TRUE(f.expedition(S("supermarket")).home);
    saved_twice("after the first trip");
    ASSERT_TRUE(f.end_day());
    f.answer_rations();
    EXPECT_TRUE(f.set_post(S("chen"), S("AssignGuardButton")));
    saved_twice("a guard posted");
    ASSERT_TRUE(f.end_day());
    if (f.fighting()) f.fight_out();
    f.leave_overlays();
    f.answer_rations();
    saved_twice("the morning after");
    EXPECT_TRUE(f.expedition(S("pharmacy")).left);
    saved_twice("after a second trip");
    // Out on a third, at the site before the search.
    ASSERT_TRUE(f.end_day());
    f.leave_overlays();
    f.answer_rations();
    ASSERT_TRUE(f.tap_all({"ExploreTabButton", "LocationCard_apartment"}));
    f.wait_game();
    if (!f.pressable(S("StartExplorationButton"))) f.tap(S("MapMissionDockToggle"));
    f.wait_game();
    ASSERT_TRUE(f.tap(S("StartExplorationButton")));
    f.wait_game();
    ASSERT_TRUE(f.exploration_open());
    saved_twice("on a trip");
    EXPECT_TRUE(f.exploration_open());
}
