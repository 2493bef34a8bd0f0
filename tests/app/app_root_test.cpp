// The application root: the splash and its timing, the title's buttons with and without a save,
// the two confirmations, the resident archive, launching and leaving games.

#include "app/app_controls.h"
#include "app/app_fixture.h"
#include "residents/resident_profile.h"
#include "save/faulty_file_layer.h"
#include "support/qt_print.h"
#include "survival/daily_survival_manager.h"
#include "survival/ration_shortage_dialog.h"
#include "ui/layers.h"
#include "ui/mobile_scroll_support.h"
#include "ui/node_path.h"
#include "ui/pointer_mode.h"
#include "ui/texture_cache.h"

#include <QGridLayout>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Lists which of the four files a save can consist of are present, as suffixes in this fixed
// order. The main file has the empty suffix, so a save with its backup gives {"", ".bak"} and an
// empty list means nothing is left on disk.
QStringList save_files(const QString& save) {
    QStringList present;
    for (const QString& suffix :
         {QString(), QStringLiteral(".bak"), QStringLiteral(".tmp"), QStringLiteral(".bak.next")})
        if (QFile::exists(save + suffix)) present << suffix;
    return present;
}

}  // namespace

TEST(AppRoot, ViewsStackInTheirOrderAndTheSplashGivesWayAtOneFifteen) {
    AppFixture f;
    f.start();
    // Qt keeps sibling widgets in children() in stacking order, lowest first, so the names read
    // from bottom to top. Children that are not widgets or have no object name are skipped.
    const auto stacking = [&] {
        QStringList order;
        for (QObject* child : f.app.children())
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->objectName().isEmpty())
                order << w->objectName();
        return order;
    };
    // The splash's first frame has the menus alone; the overlays come while it runs.
    EXPECT_EQ(stacking(), (QStringList{"GameLayer", "MenuRoot"}));
    // The probe is a plain QObject rather than a widget, so it has to be looked up by type and
    // name and cannot appear in the stacking list.
    EXPECT_NE(f.app.findChild<SaveManager*>("TitleSaveProbe"), nullptr);
    EXPECT_FALSE(f.shows("GameLayer"));

    auto* bar =
        find_node_as<QProgressBar>(f.node("SplashView"), QStringLiteral("Center/Content/Loading"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->size(), QSize(560, 18));
    EXPECT_FALSE(bar->isTextVisible());
    EXPECT_TRUE(f.shows("SplashView"));
    EXPECT_FALSE(f.shows("TitleView"));
    EXPECT_FALSE(f.can_press("NewGameButton"));  // nothing reacts during the splash
    f.grab(QStringLiteral("app_splash"));

    // Quadratic ease-out: 75 at half the fill.
    f.step_menus(0.45);
    // With t = 0.45 / 0.9 = 0.5 the eased value is 1 - (1 - 0.5)² = 0.75, hence 75 of 100; a
    // linear fill would show 50.
    EXPECT_EQ(bar->value(), 75);
    f.step_menus(0.45);
    EXPECT_EQ(bar->value(), 100);
    // The steps now add up to 1.1499 s. The title must still be hidden here and show after the
    // next 0.0001 s, which pins the change to 1.15 s from both sides.
    f.step_menus(0.2499);
    EXPECT_FALSE(f.shows("TitleView"));
    f.step_menus(0.0001);
    EXPECT_TRUE(f.shows("TitleView"));
    EXPECT_FALSE(f.shows("SplashView"));
    EXPECT_TRUE(f.can_press("NewGameButton"));
    // The overlays follow MenuRoot in the list, so they are stacked above both the game and the
    // menus. A new overlay on the root has to be added here at its place.
    EXPECT_EQ(stacking(),
              (QStringList{"GameLayer", "MenuRoot", "ResidentArchiveView", "SettingsView",
                           "NewGameConfirmation", "ClearSaveConfirmation",
                           "NewerSaveConfirmation", "AlreadyRunningNotice", "ExitConfirmation"}));
    // The numbers rise in the same order as the stacking: archive, settings, then the two
    // confirmations.
    EXPECT_EQ(draw_layer(f.node("ResidentArchiveView")), 3900);
    EXPECT_EQ(draw_layer(f.node("SettingsView")), 4000);
    EXPECT_EQ(draw_layer(f.node("NewGameConfirmation")), 4050);
    EXPECT_EQ(draw_layer(f.node("ClearSaveConfirmation")), 4055);
    // The overlays exist by now but stay hidden until a button opens them.
    for (const char* overlay :
         {"ResidentArchiveView", "SettingsView", "NewGameConfirmation", "ClearSaveConfirmation"})
        EXPECT_FALSE(f.shows(QLatin1String(overlay))) << overlay;
}

// The menu's backdrop is decoded off the interface thread from the start, so the splash's first
// frame draws it instead of decoding it; the picture then joins the shared cache, where the
// game's own use of the same picture finds it.
TEST(AppRoot, TheMenuBackdropIsReadAheadAndSharedWithTheGame) {
    AppFixture f;
    f.start();
    f.grab(QStringLiteral("app_splash_first_frame"));
    TextureCache& cache = TextureCache::shared();
    // The count is taken after the first frame was drawn, so only a read caused by the load below
    // could raise it.
    const int reads = cache.disk_reads();
    EXPECT_FALSE(cache.load(AppRoot::MENU_BACKDROP).isNull());
    EXPECT_EQ(cache.disk_reads(), reads);
}

TEST(AppRoot, WithoutSaveFilesBothSaveButtonsSayNoSaveAndNewGameStartsAtOnce) {
    AppFixture f;
    f.start_at_title();
    // text_of() gives "<no ContinueButton>" when the control is missing, so a renamed button fails
    // here with a readable text.
    EXPECT_EQ(f.text_of("ContinueButton"), QStringLiteral("▶  暂无存档"));
    EXPECT_EQ(f.text_of("ClearSaveButton"), QStringLiteral("✕  暂无存档"));
    EXPECT_FALSE(f.can_press("ContinueButton"));
    EXPECT_FALSE(f.can_press("ClearSaveButton"));
    EXPECT_EQ(f.text_of("NewGameButton"), QStringLiteral("＋  新游戏"));
    EXPECT_EQ(f.text_of("OpenResidentArchiveButton"), QStringLiteral("◇  居民档案"));
    EXPECT_EQ(f.text_of("OpenSettingsButton"), QStringLiteral("⚙  设置"));
    EXPECT_EQ(f.node<QAbstractButton>("ClearSaveButton")->toolTip(),
              QStringLiteral("删除当前存档并返回标题画面，不会自动开始新游戏"));
    f.grab(QStringLiteral("app_title_no_save"));
    f.grab(QStringLiteral("app_title_no_save_wide"), AppFixture::wide());
    // The wide grab left the root resized; the rest of the test runs in portrait again.
    f.app.resize(1080, 1920);

    f.press(QStringLiteral("NewGameButton"));
    // Fatal on purpose, since the lines below dereference the game.
    ASSERT_TRUE(f.app.game);
    EXPECT_TRUE(f.app.game->is_started());
    EXPECT_FALSE(f.shows("NewGameConfirmation"));
    EXPECT_TRUE(f.shows("GameLayer"));
    EXPECT_FALSE(f.shows("MenuRoot"));
    // A new game opens on day 1 at minute 480, which is 08:00.
    EXPECT_EQ(f.calendar->absolute_day(), 1);
    EXPECT_EQ(f.calendar->time_minutes, 480);
    EXPECT_TRUE(f.app.game->auto_save_enabled);  // the default setting reaches the game
}

TEST(AppRoot, ABackupAloneIsASaveAndNewGameAsksBeforeDeletingAllFourFiles) {
    AppFixture f;
    // An empty object is enough, because this test never continues into the save; the file only
    // has to be there.
    ASSERT_TRUE(AppFixture::write(f.save_path() + ".bak", "{}"));
    f.start_at_title();
    EXPECT_EQ(f.text_of("ContinueButton"), QStringLiteral("▶  继续游戏"));
    EXPECT_EQ(f.text_of("ClearSaveButton"), QStringLiteral("✕  清除存档"));
    EXPECT_TRUE(f.can_press("ContinueButton"));
    EXPECT_TRUE(f.can_press("ClearSaveButton"));

    f.press(QStringLiteral("NewGameButton"));
    // With a save present the first press only asks; the game may not launch until the
    // confirmation.
    EXPECT_FALSE(f.app.game);
    ASSERT_TRUE(f.shows("NewGameConfirmation"));
    EXPECT_EQ(f.text_of("NewGameConfirmationTitle"), QStringLiteral("开始新游戏？"));
    EXPECT_EQ(f.text_of("NewGameConfirmationMessage"),
              QStringLiteral("现有进度会被删除，并从第 1 天重新开始。"));
    EXPECT_EQ(f.text_of("CancelNewGame"), QStringLiteral("取消"));
    EXPECT_EQ(f.text_of("ConfirmNewGame"), QStringLiteral("重新开始"));
    f.grab(QStringLiteral("app_new_game_confirmation"));
    f.grab(QStringLiteral("app_new_game_confirmation_wide"), AppFixture::wide());
    f.app.resize(1080, 1920);
    f.press(QStringLiteral("CancelNewGame"));
    EXPECT_FALSE(f.shows("NewGameConfirmation"));
    // Cancelling must leave the files exactly as they were.
    EXPECT_EQ(save_files(f.save_path()), QStringList{".bak"});

    // Adds the three files still absent, so that all four suffixes exist and the deletion is
    // tested for each one.
    for (const char* suffix : {"", ".tmp", ".bak.next"})
        ASSERT_TRUE(AppFixture::write(f.save_path() + suffix, "{}"));
    // 3000 minutes is more than two days, so the day 1, 08:00 expected at the end can only come
    // from a reset by the new game.
    f.calendar->advance_minutes(3000);  // the services as another game left them
    f.press(QStringLiteral("NewGameButton"));
    f.press(QStringLiteral("ConfirmNewGame"));
    EXPECT_FALSE(f.shows("NewGameConfirmation"));
    ASSERT_TRUE(f.app.game);
    EXPECT_TRUE(f.app.game->is_started());
    // Checked after the launch, so it also shows that starting a game does not write a save
    // straight away.
    EXPECT_TRUE(save_files(f.save_path()).isEmpty())
        << save_files(f.save_path()).join(',').toStdString();
    EXPECT_EQ(f.calendar->absolute_day(), 1);
    EXPECT_EQ(f.calendar->time_minutes, 480);
}

TEST(AppRoot, ClearSaveAsksDeletesAndStaysOnTheTitle) {
    AppFixture f;
    ASSERT_TRUE(AppFixture::write(f.save_path(), "{}"));
    ASSERT_TRUE(AppFixture::write(f.save_path() + ".bak", "{}"));
    f.start_at_title();
    f.press(QStringLiteral("ClearSaveButton"));
    ASSERT_TRUE(f.shows("ClearSaveConfirmation"));
    EXPECT_EQ(f.text_of("ClearSaveConfirmationTitle"), QStringLiteral("清除存档？"));
    EXPECT_EQ(f.text_of("ClearSaveConfirmationMessage"),
              QStringLiteral("将永久删除当前存档与所有自动备份。游戏不会自动开始，删除后请手动选择"
                             "继续游戏或新游戏。"));
    EXPECT_EQ(f.text_of("CancelClearSave"), QStringLiteral("取消"));
    EXPECT_EQ(f.text_of("ConfirmClearSave"), QStringLiteral("确认清除"));
    f.grab(QStringLiteral("app_clear_save_confirmation"));
    f.press(QStringLiteral("CancelClearSave"));
    // Both files survive the cancel; the empty string stands for the main save.
    EXPECT_EQ(save_files(f.save_path()), (QStringList{"", ".bak"}));

    f.press(QStringLiteral("ClearSaveButton"));
    f.press(QStringLiteral("ConfirmClearSave"));
    // Unlike the new game confirmation, this one must not launch anything.
    EXPECT_FALSE(f.app.game);
    EXPECT_TRUE(f.shows("TitleView"));
    EXPECT_TRUE(save_files(f.save_path()).isEmpty());
    // The buttons have to follow the deletion at once, without the title being opened again.
    EXPECT_FALSE(f.can_press("ContinueButton"));
    EXPECT_FALSE(f.can_press("ClearSaveButton"));
    EXPECT_EQ(f.text_of("ContinueButton"), QStringLiteral("▶  暂无存档"));
}

TEST(AppRoot, TheArchiveShowsEveryLoadableProfileTwoARowInListOrder) {
    AppFixture f;
    f.start_at_title();
    f.press(QStringLiteral("OpenResidentArchiveButton"));
    ASSERT_TRUE(f.shows("ResidentArchiveView"));
    EXPECT_EQ(pointer_mode::of(f.node("ResidentArchiveView")), PointerMode::Stop);

    auto* grid = qobject_cast<QGridLayout*>(f.node("ResidentArchiveGrid")->layout());
    ASSERT_NE(grid, nullptr);
    // The expected cards come from the same path list the root uses, leaving out profiles that do
    // not load and keeping the order.
    QStringList expected;
    for (const QString& path : AppRoot::RESIDENT_PROFILE_PATHS())
        if (ResidentProfile::load(path)) expected << path.section('/', -1);
    // Fatal, because the loop below would otherwise compare cards against a list of the wrong
    // length.
    ASSERT_EQ(expected.size(), 18);
    EXPECT_EQ(f.app.resident_archive_card_count, 18);
    EXPECT_EQ(f.text_of("ResidentArchiveSubtitle"), QStringLiteral("十八名可招募的成年幸存者"));
    for (int i = 0; i < expected.size(); ++i) {
        // Cards fill the grid row by row: card 5 sits at row 2, column 1, and the last, card 17,
        // at row 8, column 1.
        QLayoutItem* item = grid->itemAtPosition(i / 2, i % 2);
        ASSERT_NE(item, nullptr) << i;
        QWidget* card = item->widget();
        EXPECT_EQ(card->objectName(), QStringLiteral("ResidentCard_") + expected[i]);
        const ResidentProfile profile =
            *ResidentProfile::load(AppRoot::RESIDENT_PROFILE_PATHS()[i]);
        EXPECT_EQ(card->findChild<QLabel*>("DisplayName")->text(), profile.display_name);
        EXPECT_EQ(card->findChild<QLabel*>("RoleLabel")->text(), profile.role_label);
        EXPECT_GE(card->minimumHeight(), 500);
    }
    auto* list = f.node<QScrollArea>("ResidentArchiveList");
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // A positive deadzone shows that the list was prepared for dragging.
    EXPECT_GT(MobileScrollSupport::drag_deadzone(list), 0);
    // The cards were made after the list was prepared, and still pass drags on to it.
    EXPECT_EQ(pointer_mode::of(f.node("ResidentCard_suri")), PointerMode::Pass);
    f.grab(QStringLiteral("app_resident_archive"));
    f.grab(QStringLiteral("app_resident_archive_wide"), AppFixture::wide());
    f.app.resize(1080, 1920);

    f.press(QStringLiteral("CloseResidentArchive"));
    EXPECT_FALSE(f.shows("ResidentArchiveView"));
    EXPECT_TRUE(f.can_press("NewGameButton"));
}

TEST(AppRoot, ReturningToTheTitleSavesAndContinueBringsThatGameBack) {
    AppFixture f;
    f.start_at_title();
    f.press(QStringLiteral("NewGameButton"));
    // A QPointer turns null when its object is destroyed, so the check after the return can ask
    // whether the game is gone without touching freed memory.
    QPointer<MainScreen> first = f.app.game;
    // Kept for the end of the test, where a second new game must open with the same weather.
    const Record opening_weather = first->save_coordinator->create_snapshot()["weather"];
    // From minute 480, 2970 more make 3450, which is two full days and 570 minutes.
    f.calendar->advance_minutes(2 * 1440 + 90);  // day 3, 09:30
    // Taken just before leaving, this is the state the save has to bring back.
    const Record saved = first->save_coordinator->create_snapshot();

    // Emitting the game's own signal opens the settings without depending on where its button is.
    emit first->settings_requested();
    ASSERT_TRUE(f.shows("SettingsView"));
    f.press(QStringLiteral("ReturnTitleButton"));
    EXPECT_FALSE(first);  // destroyed at once
    EXPECT_FALSE(f.shows("SettingsView"));
    EXPECT_TRUE(f.shows("TitleView"));
    EXPECT_FALSE(f.shows("GameLayer"));
    EXPECT_TRUE(f.can_press("ContinueButton"));

    // Continue resets nothing: the save brings the date back.
    f.calendar->advance_minutes(5000);
    // The calendar now stands 5000 minutes past the saved moment, so the right date afterwards
    // must come from the file and not from services that simply kept their state.
    f.press(QStringLiteral("ContinueButton"));
    ASSERT_TRUE(f.app.game);
    // The log collects the toasts of every game in order, so the last one belongs to the game just
    // continued.
    EXPECT_EQ(f.toasts.last(), QStringLiteral("进度读取完成"));
    const Record loaded = f.app.game->save_coordinator->create_snapshot();
    // The file sorts keys: compare the content, not the order.
    for (const auto& [section, value] : saved.items())
        EXPECT_EQ(nlohmann::json::parse(loaded[section].dump()),
                  nlohmann::json::parse(value.dump()))
            << section;
    EXPECT_EQ(f.calendar->absolute_day(), 3);
    EXPECT_EQ(f.calendar->time_minutes, 9 * 60 + 30);

    // A new game after it opens like the first one did.
    emit f.app.game->settings_requested();
    // Returning saves again, which is why the new game below has to be confirmed.
    f.press(QStringLiteral("ReturnTitleButton"));
    f.press(QStringLiteral("NewGameButton"));
    f.press(QStringLiteral("ConfirmNewGame"));
    ASSERT_TRUE(f.app.game);
    // Both sides are fresh snapshots that never went through the file, so they can be compared
    // directly, key order included.
    EXPECT_EQ(f.app.game->save_coordinator->create_snapshot()["weather"], opening_weather);
    EXPECT_EQ(f.calendar->absolute_day(), 1);
    EXPECT_EQ(f.calendar->time_minutes, 480);
}

// Continue into a save whose short morning waits: the shortage dialog comes up whole, as it
// does at the end of a day, with both resources' rows and the confirmation in view and nothing
// to scroll, portrait and wide, large text off and on.
TEST(AppRoot, ContinueIntoAShortMorningOpensTheWholeRationDialog) {
    // Each pass builds its own fixture, so the large text setting and the save do not carry over.
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large text" : "normal text");
        AppFixture f;
        f.start_at_title();
        if (large) {
            // The setting is switched on through the menus before the game exists, so the game has
            // to pick it up when it launches.
            f.press(QStringLiteral("OpenSettingsButton"));
            f.press(QStringLiteral("LargeTextToggle"));
            f.press(QStringLiteral("CloseSettings"));
        }
        f.press(QStringLiteral("NewGameButton"));
        f.calendar->advance_minutes(1260);  // 05:00 of day 2: 3 water and 3 food for two
        // Without a waiting shortage there would be no dialog to reopen, and the checks below
        // would test nothing.
        ASSERT_TRUE(f.app.game->daily_survival_manager->has_pending_shortage());
        emit f.app.game->settings_requested();
        f.press(QStringLiteral("ReturnTitleButton"));
        f.press(QStringLiteral("ContinueButton"));
        ASSERT_TRUE(f.app.game);
        // Delivers the events still queued by the launch, layout requests among them, before
        // anything is measured.
        QCoreApplication::processEvents();

        // The same open dialog is measured at both sizes, so it also has to lay itself out again
        // when the window changes.
        for (const QSize size : {QSize(1080, 1920), AppFixture::wide()}) {
            SCOPED_TRACE(size.width());
            // grab() resizes the root before it draws, so the positions read below belong to this
            // size and match the picture.
            const QImage shot = f.grab(QStringLiteral("app_continue_ration_dialog_%1%2")
                                           .arg(size.width())
                                           .arg(large ? QStringLiteral("_large") : QString()),
                                       size);
            auto* dialog = f.node<RationShortageDialog>(QStringLiteral("RationShortageDialog"));
            ASSERT_TRUE(dialog && dialog->isVisible());
            auto* scroll = f.node<QScrollArea>(QStringLiteral("RationScroll"));
            ASSERT_NE(scroll, nullptr);
            // A scroll bar maximum of 0 means the content fits the viewport completely.
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
            for (const char* name : {"WaterRationSection", "FoodRationSection", "food_lin_withhold",
                                     "ConfirmRationButton"}) {
                QWidget* part = f.node(QString::fromLatin1(name));
                // isVisible() stays true for a widget that is clipped or scrolled out of sight, so
                // the rectangles below are needed as well.
                ASSERT_TRUE(part && part->isVisible()) << name;
                // Wholly on screen, inside the list's window where the list holds it.
                const QRect at(part->mapTo(&f.app, QPoint(0, 0)), part->size());
                EXPECT_TRUE(QRect(QPoint(0, 0), shot.size()).contains(at)) << name;
                // Parts outside the scrolled content, such as the confirmation button, have no
                // list window to fit into and only need to be on screen.
                if (scroll->widget()->isAncestorOf(part)) {
                    // The viewport's rectangle in root coordinates, the same system as `at`, so
                    // the two can be compared.
                    const QRect window(scroll->viewport()->mapTo(&f.app, QPoint(0, 0)),
                                       scroll->viewport()->size());
                    EXPECT_TRUE(window.contains(at)) << name;
                }
            }
            // The confirmation lies below the list, over none of its rows.
            const QWidget* confirm = f.node(QStringLiteral("ConfirmRationButton"));
            // height() - 1 is the list's last pixel row, so the button has to start below it.
            EXPECT_GT(confirm->mapTo(&f.app, QPoint(0, 0)).y(),
                      scroll->mapTo(&f.app, QPoint(0, scroll->height() - 1)).y());
            // The food section is painted: its own face shows at its middle, under the
            // dialog's shade nothing else would give that colour.
            QWidget* food = f.node(QStringLiteral("FoodRationSection"));
            // The sample lies 8 pixels in from the section's left edge, halfway down, in root
            // coordinates and therefore in those of the picture.
            const QPoint middle = food->mapTo(&f.app, QPoint(8, food->height() / 2));
            // The match is exact, so a section left unpainted, or one with the shade drawn over
            // it, fails.
            EXPECT_EQ(QColor(shot.pixel(middle)), QColor(0x3b403e));
        }
    }
}
