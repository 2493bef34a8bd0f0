// The settings file and overlay: what the file holds, the master volume on the bus, the overlay
// from the title and from a game (which stands still meanwhile), saving and leaving from it.

#include "app/app_fixture.h"
#include "audio/audio_mixer.h"
#include "save/faulty_file_layer.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFileInfo>
#include <QSlider>

#include <cmath>

namespace {

// Drives the settings overlay through AppFixture and checks the result in four places: the app's
// flags, the running game, the text of the settings file and the shared audio mixer. A test builds
// its fixture, writes a settings file first if it needs one, and only then calls start_at_title,
// where stored values are taken up. Bus reads the mixer's Master bus, so it is built after that
// start has applied a volume. Failing disks are set on the save manager of the running game, so
// they can come only after NewGameButton has been pressed.
struct Bus {
    AudioMixer* mixer = AudioMixer::shared();
    int index = mixer->bus_index(QStringLiteral("Master"));
    double db() const { return mixer->bus_volume_db(index); }
    bool muted() const { return mixer->is_bus_mute(index); }
};

}  // namespace

TEST(AppSettings, AFreshInstallWritesOnlyTheKeyThatChanged) {
    AppFixture f;
    f.start_at_title();
    EXPECT_EQ(f.settings_text(), QStringLiteral("<none>"));  // reading wrote nothing
    f.press(QStringLiteral("OpenSettingsButton"));
    ASSERT_TRUE(f.shows("SettingsView"));
    // The overlay is opened from the title here, with no game to save or leave, so the two buttons
    // for that must stay hidden.
    EXPECT_FALSE(f.shows("SaveNowButton"));
    EXPECT_FALSE(f.shows("ReturnTitleButton"));
    EXPECT_TRUE(f.node<QAbstractButton>("AutoSaveToggle")->isChecked());
    EXPECT_FALSE(f.node<QAbstractButton>("LargeTextToggle")->isChecked());
    EXPECT_EQ(f.text_of("MasterVolumeValue"), QStringLiteral("80%"));
    f.grab(QStringLiteral("app_settings_title"));
    f.grab(QStringLiteral("app_settings_title_wide"), AppFixture::wide());
    // The wide picture is taken at another size; the portrait size is set again before the test
    // goes on.
    f.app.resize(1080, 1920);

    f.press(QStringLiteral("AutoSaveToggle"));
    EXPECT_FALSE(f.app.auto_save_enabled);
    // The exact text matters: volume and large text still have their defaults and must not appear,
    // so a file names only what the player has changed.
    EXPECT_EQ(f.settings_text(), QStringLiteral("[game]\nauto_save=false\n"));
    f.press(QStringLiteral("CloseSettings"));
    EXPECT_FALSE(f.shows("SettingsView"));
    EXPECT_TRUE(f.can_press("NewGameButton"));

    // The next game takes the flags from its start.
    f.press(QStringLiteral("OpenSettingsButton"));
    f.press(QStringLiteral("LargeTextToggle"));
    f.grab(QStringLiteral("app_settings_large_text_on"));
    f.press(QStringLiteral("CloseSettings"));
    f.press(QStringLiteral("NewGameButton"));
    ASSERT_TRUE(f.app.game);
    EXPECT_FALSE(f.app.game->auto_save_enabled);
    EXPECT_TRUE(f.app.game->large_text_enabled);
    // Auto-save was switched off before this game existed, so its timer must never have been
    // started, beyond the flag reading false.
    EXPECT_FALSE(f.app.game->save_state.auto_save_timer->is_active());
}

// The slider has 20 steps of 5%, and the bus gets 20·log10(step / 20): the default step 16 is 0.8,
// or -1.94 dB, and step 10 is 0.5, or -6.02 dB. Zero has no logarithm, so step 0 is held at -60 dB
// and the bus is muted as well.
TEST(AppSettings, TheSliderDrivesTheMasterBusInDecibels) {
    AppFixture f;
    f.start_at_title();
    Bus bus;
    ASSERT_GE(bus.index, 0);
    EXPECT_NEAR(bus.db(), -1.94, 0.005);  // the default, applied at start
    f.press(QStringLiteral("OpenSettingsButton"));
    auto* slider = f.node<QSlider>("MasterVolume");
    ASSERT_TRUE(slider && slider->isVisible());

    slider->setValue(0);
    EXPECT_TRUE(bus.muted());
    EXPECT_NEAR(bus.db(), -60.0, 0.005);
    EXPECT_EQ(f.text_of("MasterVolumeValue"), QStringLiteral("0%"));
    slider->setValue(1);
    // Leaving zero has to lift the mute too; the new level alone would leave the bus silent.
    EXPECT_FALSE(bus.muted());
    EXPECT_NEAR(bus.db(), -26.02, 0.005);
    EXPECT_EQ(f.text_of("MasterVolumeValue"), QStringLiteral("5%"));
    slider->setValue(10);
    EXPECT_NEAR(bus.db(), -6.02, 0.005);
    slider->setValue(20);
    EXPECT_NEAR(bus.db(), 0.0, 0.005);
    // Full volume is written as 1 and not left out, since the key was changed in this run, even
    // though several other values came before it.
    EXPECT_EQ(f.settings_text(), QStringLiteral("[audio]\nmaster=1\n"));
    // Step 3 checks the number's text: 3 × 0.05 in doubles is 0.15000000000000002, and the file
    // must still say 0.15.
    slider->setValue(3);
    EXPECT_EQ(f.settings_text(), QStringLiteral("[audio]\nmaster=0.15\n"));
}

// The bus takes the stored value itself while the slider can only show the nearest step. 0.83 is
// 16.6 steps, so the slider stands at 17 and the label says 85%, yet the bus gets -1.62 dB and not
// the -1.41 dB of 0.85. Placing the slider at start must therefore neither set the bus again nor
// write the file.
TEST(AppSettings, AStoredVolumeIsAppliedAsStoredClampedOrDefaultedAndKeptInTheFile) {
    struct Case {
        const char* stored;
        double applied_db;
        int slider_step;
        const char* label;
    };
    // Numbers out of range go to the nearer end: 1.7 plays as 1 and -3 as 0. Text that is no
    // number falls back to the default 0.8, and so does nan, which needs a check of its own
    // because it compares false with both ends of the range.
    const Case cases[] = {
        {"0.83", -1.62, 17, "85%"}, {"not a number", -1.94, 16, "80%"}, {"1.7", 0.0, 20, "100%"},
        {"-3", -60.0, 0, "0%"},     {"nan", -1.94, 16, "80%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        AppFixture f;
        const QString file =
            QStringLiteral("[audio]\nmaster=%1\n\n[accessibility]\nlarge_text=true\n")
                .arg(QLatin1String(c.stored));
        ASSERT_TRUE(AppFixture::write(f.settings_path(), file.toUtf8()));
        f.start_at_title();
        Bus bus;
        EXPECT_NEAR(bus.db(), c.applied_db, 0.005);
        EXPECT_EQ(f.node<QSlider>("MasterVolume")->value(), c.slider_step);
        EXPECT_EQ(f.text_of("MasterVolumeValue"), QLatin1String(c.label));
        // A bad volume must not spoil its neighbours: large_text is still read from the same file,
        // and auto_save, which the file lacks, keeps its default.
        EXPECT_TRUE(f.app.large_text_enabled);
        EXPECT_TRUE(f.app.auto_save_enabled);
        // Even a value that was clamped or replaced stays in the file as it was written, because
        // only a change by the player writes.
        EXPECT_EQ(f.settings_text(), file);
    }
}

TEST(AppSettings, OpenedFromAGameItStandsStillUntilClosed) {
    AppFixture f;
    f.start_at_title();
    f.press(QStringLiteral("NewGameButton"));
    MainScreen* game = f.app.game;
    ASSERT_TRUE(game);
    QStringList requests;
    QObject::connect(game, &MainScreen::auto_save_requested,
                     [&](const QString& r) { requests << r; });

    // These 60 seconds count towards the interval before the overlay opens, so the checks below
    // can tell a restarted interval from one that merely went on.
    f.step_game(60.0);
    emit game->settings_requested();
    ASSERT_TRUE(f.shows("SettingsView"));
    EXPECT_TRUE(f.shows("SaveNowButton"));
    EXPECT_TRUE(f.shows("ReturnTitleButton"));
    EXPECT_EQ(f.text_of("SaveNowButton"), QStringLiteral("保存当前进度"));
    EXPECT_EQ(f.text_of("ReturnTitleButton"), QStringLiteral("返回标题界面"));
    EXPECT_TRUE(f.text_of("SettingsFeedback").isEmpty());
    EXPECT_TRUE(game->time_domain().is_paused());
    // Pausing time alone would still let the game take input behind the overlay, so the screen is
    // disabled as well.
    EXPECT_FALSE(game->isEnabled());
    f.grab(QStringLiteral("app_settings_game"));
    f.grab(QStringLiteral("app_settings_game_wide"), AppFixture::wide());
    f.app.resize(1080, 1920);
    // 60 + 120 seconds would be well past the 90 second interval if the game's time still ran.
    f.step_game(120.0);  // the interval does not advance
    EXPECT_TRUE(requests.isEmpty());

    // Switching auto-save off and on from here restarts the game's interval.
    f.press(QStringLiteral("AutoSaveToggle"));
    EXPECT_FALSE(game->auto_save_enabled);
    f.press(QStringLiteral("AutoSaveToggle"));
    EXPECT_TRUE(game->auto_save_enabled);
    f.press(QStringLiteral("LargeTextToggle"));
    EXPECT_TRUE(game->large_text_enabled);

    f.press(QStringLiteral("CloseSettings"));
    EXPECT_FALSE(game->time_domain().is_paused());
    EXPECT_TRUE(game->isEnabled());
    // The interval counts from zero again: had the earlier 60 seconds been kept, the request would
    // have come after 30. Nothing may come at 89.9, and exactly one request at 90.
    f.step_game(89.9);
    EXPECT_TRUE(requests.isEmpty());
    f.step_game(0.1);
    EXPECT_EQ(requests, QStringList{"interval"});
}

TEST(AppSettings, SavingFromTheOverlaySaysSoAndEnablesContinue) {
    AppFixture f;
    f.start_at_title();
    f.press(QStringLiteral("NewGameButton"));
    emit f.app.game->settings_requested();
    f.press(QStringLiteral("SaveNowButton"));
    EXPECT_EQ(f.text_of("SettingsFeedback"), QStringLiteral("已保存"));
    EXPECT_EQ(f.toasts.last(), QStringLiteral("进度已保存"));
    EXPECT_TRUE(QFile::exists(f.save_path()));
    // The title's button is enabled by the save itself, while the game is still running, not only
    // on the return to the title.
    EXPECT_TRUE(f.app.continue_button->isEnabled());

    auto disk = std::make_shared<FaultyFileLayer>();
    // Stop at step 0 makes the save fail at its very first step on disk. No cause is given, so the
    // texts below are the general ones.
    disk->arm({.step = 0, .mode = FaultyFileLayer::Mode::Stop});
    f.app.game->save_manager->set_file_layer(disk);
    f.press(QStringLiteral("SaveNowButton"));
    EXPECT_EQ(f.text_of("SettingsFeedback"), QStringLiteral("当前不能保存"));
    EXPECT_EQ(f.toasts.last(), QStringLiteral("保存失败，原存档未被覆盖"));
    // Reopened, the line starts empty again.
    f.press(QStringLiteral("CloseSettings"));
    emit f.app.game->settings_requested();
    EXPECT_TRUE(f.text_of("SettingsFeedback").isEmpty());
}

TEST(AppSettings, WhenTheReturnSaveFailsTheOverlayAsksBeforeTheGameGoes) {
    AppFixture f;
    f.start_at_title();
    f.press(QStringLiteral("NewGameButton"));
    // A QPointer turns null when the screen is deleted, so the checks on it below tell whether the
    // game is still there or really gone.
    QPointer<MainScreen> game = f.app.game;
    auto disk = std::make_shared<FaultyFileLayer>();
    disk->arm({.step = 0, .mode = FaultyFileLayer::Mode::Stop});
    game->save_manager->set_file_layer(disk);

    emit game->settings_requested();
    f.press(QStringLiteral("ReturnTitleButton"));
    ASSERT_TRUE(game);
    EXPECT_TRUE(f.shows("SettingsView"));
    EXPECT_EQ(f.text_of("SettingsFeedback"),
              QStringLiteral("保存失败：离开将丢失上次保存后的进度"));
    // The button's new text is the question: the first press tried to save and kept the game, and
    // the next one would leave without saving.
    EXPECT_EQ(f.text_of("ReturnTitleButton"), QStringLiteral("不保存并返回标题"));
    f.grab(QStringLiteral("app_settings_return_failed"));

    // Closing takes the question back.
    f.press(QStringLiteral("CloseSettings"));
    emit game->settings_requested();
    EXPECT_EQ(f.text_of("ReturnTitleButton"), QStringLiteral("返回标题界面"));
    // With the question withdrawn, leaving takes two presses again: this one tries the save and
    // fails, and the one after it drops the game.
    f.press(QStringLiteral("ReturnTitleButton"));
    ASSERT_TRUE(game);
    f.press(QStringLiteral("ReturnTitleButton"));
    EXPECT_FALSE(game);
    EXPECT_TRUE(f.shows("TitleView"));
    // No save ever succeeded here, so leaving unsaved must create no file, and the title has
    // nothing to continue.
    EXPECT_FALSE(QFile::exists(f.save_path()));
    EXPECT_FALSE(f.can_press("ContinueButton"));
}

TEST(AppSettings, QuittingSavesTheRunningGameOnceWhenAutoSaveIsOn) {
    {
        AppFixture f;
        f.start_at_title();
        f.press(QStringLiteral("NewGameButton"));
        f.app.shut_down();
        EXPECT_FALSE(f.app.game);
        EXPECT_TRUE(QFile::exists(f.save_path()));
    }
    AppFixture off;
    // The file has to be there before start_at_title, so that the game begins with auto-save
    // already off and shutting down leaves no save behind.
    ASSERT_TRUE(AppFixture::write(off.settings_path(), "[game]\nauto_save=false\n"));
    off.start_at_title();
    off.press(QStringLiteral("NewGameButton"));
    off.app.shut_down();
    EXPECT_FALSE(QFile::exists(off.save_path()));
}

// A change the file cannot take still holds for the run, and the player is told it will not be
// there next time; once the file can be written again the line clears.
TEST(AppSettings, AChangeThatCannotBeWrittenIsTold) {
    AppFixture f;
    ASSERT_TRUE(QDir().mkpath(f.settings_path()));  // a folder where the file should be
    f.start_at_title();
    f.press(QStringLiteral("OpenSettingsButton"));
    EXPECT_TRUE(f.text_of("SettingsFeedback").isEmpty());
    f.press(QStringLiteral("AutoSaveToggle"));
    EXPECT_FALSE(f.app.auto_save_enabled);
    // The flag changes although the write fails; the message tells the player that the two now
    // differ.
    EXPECT_EQ(f.text_of("SettingsFeedback"), QStringLiteral("设置未能写入文件，本次运行仍然有效"));
    f.grab(QStringLiteral("app_settings_write_failed"));
    f.grab(QStringLiteral("app_settings_write_failed_wide"), AppFixture::wide());
    f.app.resize(1080, 1920);
    f.press(QStringLiteral("CloseSettings"));
    f.press(QStringLiteral("NewGameButton"));
    EXPECT_FALSE(f.app.game->auto_save_enabled);  // the value holds for the run

    ASSERT_TRUE(QDir(f.settings_path()).removeRecursively());
    emit f.app.game->settings_requested();
    // Changing another setting writes everything changed so far, so the auto_save value that
    // failed earlier reaches the disk with it. Sections come out in a fixed order, accessibility
    // before game, although auto_save was changed first.
    f.press(QStringLiteral("LargeTextToggle"));
    EXPECT_TRUE(f.text_of("SettingsFeedback").isEmpty());
    EXPECT_EQ(f.settings_text(), QStringLiteral("[accessibility]\nlarge_text=true\n\n[game]\n"
                                                "auto_save=false\n"));
}

// A settings file far larger than three settings is not read: it is kept aside, the settings
// start from their defaults, and the first change writes a fresh file.
TEST(AppSettings, AnOversizedSettingsFileIsKeptAsideUnread) {
    AppFixture f;
    // The junk opens with a valid setting that differs from the default, so reading even just its
    // beginning would show as auto-save switched off.
    QByteArray junk = "[game]\nauto_save=false\n";
    junk += QByteArray(2 * 1024 * 1024, 'x');
    ASSERT_TRUE(AppFixture::write(f.settings_path(), junk));
    f.start_at_title();
    EXPECT_TRUE(f.app.auto_save_enabled);  // the default, not the junk's word
    EXPECT_FALSE(QFile::exists(f.settings_path()));
    const QStringList aside = QDir(QFileInfo(f.settings_path()).dir())
                                  .entryList({QStringLiteral("settings_v1.cfg.broken-*")});
    // Exactly one file is set aside, and its bytes must equal the original, so nothing the player
    // had is lost.
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(f.settings_path()).dir().filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), junk);

    f.press(QStringLiteral("OpenSettingsButton"));
    // The trouble arose at start, before the overlay was open, so the message has to wait until
    // the player opens it. The first successful write then clears it.
    EXPECT_EQ(f.text_of("SettingsFeedback"), QStringLiteral("设置文件无法读取，已改用默认设置"));
    f.press(QStringLiteral("LargeTextToggle"));
    EXPECT_TRUE(f.text_of("SettingsFeedback").isEmpty());
    EXPECT_EQ(f.settings_text(), QStringLiteral("[accessibility]\nlarge_text=true\n"));
}

// A failed save says why when the disk told: no space left, no permission.
TEST(AppSettings, AFailedSaveSaysWhy) {
    // One cause is told in three places with different wording: the overlay's line after saving,
    // the toast, and the overlay's line when the return to the title could not save.
    struct Case {
        SaveFileLayer::Cause cause;
        const char* feedback;
        const char* toast;
        const char* leaving;
    };
    const Case cases[] = {
        {SaveFileLayer::Cause::NoSpace, "保存失败：存储空间不足", "保存失败：存储空间不足，原存档未被覆盖",
         "保存失败（存储空间不足）：离开将丢失上次保存后的进度"},
        {SaveFileLayer::Cause::NoPermission, "保存失败：没有写入存档的权限",
         "保存失败：没有写入存档的权限，原存档未被覆盖",
         "保存失败（没有写入存档的权限）：离开将丢失上次保存后的进度"},
        {SaveFileLayer::Cause::Unknown, "当前不能保存", "保存失败，原存档未被覆盖",
         "保存失败：离开将丢失上次保存后的进度"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feedback);
        AppFixture f;
        f.start_at_title();
        f.press(QStringLiteral("NewGameButton"));
        auto disk = std::make_shared<FaultyFileLayer>();
        // An unknown cause must read the same as a disk that gives none, which is why its row
        // repeats the general texts.
        disk->arm({.step = 0, .mode = FaultyFileLayer::Mode::Stop, .cause = c.cause});
        f.app.game->save_manager->set_file_layer(disk);
        emit f.app.game->settings_requested();
        f.press(QStringLiteral("SaveNowButton"));
        EXPECT_EQ(f.text_of("SettingsFeedback"), QString::fromUtf8(c.feedback));
        EXPECT_EQ(f.toasts.last(), QString::fromUtf8(c.toast));
        if (c.cause == SaveFileLayer::Cause::NoSpace) {
            // The game's time stands still under the overlay, so it is closed before stepping for
            // the picture, then opened again because the return button below is on it.
            f.press(QStringLiteral("CloseSettings"));
            f.app.game->time_domain().step(0.1);
            f.grab(QStringLiteral("app_save_failed_no_space"));
            emit f.app.game->settings_requested();
        }
        f.press(QStringLiteral("ReturnTitleButton"));
        EXPECT_EQ(f.text_of("SettingsFeedback"), QString::fromUtf8(c.leaving));
    }
}
