// The frame on a new game: the stacking of views and overlays, the header, the toast, the
// navigation, the survival strip and tab switching.

#include "support/calendar_steps.h"
#include "support/main_screen_game.h"

#include "main/modules/main_screen_shell.h"
#include "time/calendar_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/layers.h"
#include "ui/pass_through_container.h"
#include "ui/pixel_font.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Returns the names from bottom to top. Qt keeps sibling widgets in stacking order in children(),
// and raise() moves a widget to the end of that list. Layouts, other non-widgets and widgets
// without an object name are skipped.
QStringList stacking_of_named_children(QWidget& parent) {
    QStringList names;
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->objectName().isEmpty()) names << widget->objectName();
    }
    return names;
}

// The normal face a navigation button gets when lit (or not).
StyleBox navigation_face(MainScreen& main, bool lit) {
    // The probe goes through the same styling call as the real buttons, so the expected look is
    // taken from the program instead of being copied here as colours and borders.
    KitButton probe;
    main._set_navigation_button_selected(&probe, lit);
    return probe.face(KitButton::Face::Normal);
}

class FrameTest : public ::testing::Test {
protected:
    // Declared before the two references because members are initialised in this order and both
    // refer into it. GoogleTest builds a new fixture for each test, so no test sees another's
    // game.
    MainScreenGame game;
    MainScreen& main = game.main;
    ShellUi& ui = game.main.shell_ui;

    // The metric has to be a key of the label map, such as "water", "food" or "health". For an
    // unknown key value() yields a null pointer, which is dereferenced here.
    QString value_text(const QString& metric) {
        return ui.shelter_survival_value_labels.value(metric)->text();
    }
    QColor value_color(const QString& metric) {
        return ui.shelter_survival_value_labels.value(metric)->color();
    }
    // Minutes count from midnight, so 300 reads as 05:00. The header is refreshed right after the
    // pose, so a test can read the label on its next line.
    void set_clock(int day, int minutes) {
        CalendarManager* calendar = main._get_calendar();
        pose_clock(*calendar, day, minutes);
        main._update_status_bar();
    }
};

TEST_F(FrameTest, ViewsAndOverlaysStackInLayerOrderAlsoAfterARestack) {
    // Bottom to top, the order in which the helper lists siblings. The layer numbers checked below
    // rise in the same order.
    const QStringList expected = {QStringLiteral("ContentOverlay"),
                                  QStringLiteral("ShelterSurvivalStrip"),
                                  QStringLiteral("StatusBar"),
                                  QStringLiteral("GlobalNavigation"),
                                  QStringLiteral("ToastLabel"),
                                  QStringLiteral("RationShortageDialog"),
                                  QStringLiteral("CombatScreen")};
    // Filters the children down to the expected names, so other named children of the main screen
    // do not disturb the comparison. A missing name still shows up as a shorter list.
    auto frame_order = [&] {
        QStringList order;
        for (const QString& name : stacking_of_named_children(main))
            if (expected.contains(name)) order << name;
        return order;
    };
    EXPECT_EQ(frame_order(), expected);
    EXPECT_EQ(draw_layer(ui.content_overlay), 200);
    EXPECT_EQ(draw_layer(ui.shelter_survival_strip), 280);
    EXPECT_EQ(draw_layer(ui.status_bar), 300);
    EXPECT_EQ(draw_layer(ui.toast_label), 400);
    EXPECT_EQ(draw_layer(ui.ration_shortage_dialog), 900);
    EXPECT_EQ(draw_layer(ui.combat_screen), 1000);

    // A view raised by hand and a restack put everything back.
    ui.status_bar->raise();
    // The raise has just put the status bar at the end of the child list, above even the combat
    // screen. The restack has to bring it back down between the strip and the navigation.
    restack_children(&main);
    EXPECT_EQ(frame_order(), expected);

    // Every tab view lives in the content area, the workshop last, whichever tab was built first.
    for (const QString& tab :
         {MainScreen::TAB_WAREHOUSE, MainScreen::TAB_STATUS, MainScreen::TAB_EXPLORE,
          MainScreen::TAB_COMM, MainScreen::TAB_MANAGEMENT, MainScreen::TAB_SHELTER})
        main.select_tab(tab);
    // This list is not filtered, unlike the one for the frame: a new named child of the content
    // area has to be added to the expectation at its place in the stack. The warehouse was
    // selected first above, yet it has to come after the explore, management and status views.
    const QStringList content = stacking_of_named_children(*ui.content_overlay);
    EXPECT_EQ(content,
              (QStringList{"ExploreView", "ExplorationSearchView", "ManagementView", "StatusView",
                           "WarehouseView", "CommPanel", "WorkshopView"}));
}

TEST_F(FrameTest, AnEmptyPartOfTheContentAreaLetsTapsThroughToWhatLiesBelow) {
    main.show();
    // A stand-in for the shelter view on its layer.
    auto* below = new QWidget(&main);
    below->setObjectName(QStringLiteral("Below"));
    below->setGeometry(main.rect());
    set_draw_layer(below, 0);
    // A child added to a parent that is already shown stays hidden until it is shown itself, and
    // childAt() skips hidden widgets.
    below->show();
    QCoreApplication::processEvents();

    // Half of 1080 by 1920, the narrow screen size used by other tests here.
    const QPoint middle(540, 960);
    main.select_tab(MainScreen::TAB_SHELTER);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.childAt(middle), below);

    main.select_tab(MainScreen::TAB_STATUS);
    QCoreApplication::processEvents();
    QWidget* hit = main.childAt(middle);
    // The hit may be the residents view itself or something nested inside it, depending on what
    // lies at that point, so both count.
    EXPECT_TRUE(hit == ui.status_view || ui.status_view->isAncestorOf(hit));

    // The toast never takes a tap either.
    main.select_tab(MainScreen::TAB_SHELTER);
    main._show_toast(QStringLiteral("提示"));
    QCoreApplication::processEvents();
    EXPECT_NE(main.childAt(ui.toast_label->geometry().center()), ui.toast_label);
}

TEST_F(FrameTest, HeaderShowsTheDayOfTheYearAndTheClock) {
    set_clock(3, 300);
    EXPECT_EQ(ui.status_label->text(), QStringLiteral("第3天  ·  05:00"));
    set_clock(1, 0);
    EXPECT_EQ(ui.status_label->text(), QStringLiteral("第1天  ·  00:00"));
    // 1439 is 23 * 60 + 59, the last minute of a day. Day 120 shows that the day number runs on
    // past the length of a month.
    set_clock(120, 1439);
    EXPECT_EQ(ui.status_label->text(), QStringLiteral("第120天  ·  23:59"));
    EXPECT_EQ(ui.weather_icon->toolTip(), QStringLiteral("晴 · 点击查看天气影响"));
}

TEST_F(FrameTest, HeaderIsCompactBelow1200AndTheSaveIndicatorNeverShows) {
    QWidget* mark = main.findChild<QWidget*>(QStringLiteral("ShelterMark"));
    QWidget* divider = main.findChild<QWidget*>(QStringLiteral("ShelterMarkDivider"));
    ASSERT_TRUE(mark && divider);
    // isVisible() is true only if the ancestors are shown too, so without this the wide cases
    // would fail whatever the layout did.
    main.show();

    struct Case {
        int width;
        bool wide;
    };
    // 1199 and 1200 sit on either side of the switch and pin it to the pixel; 1080 and 1440 are a
    // size well inside each range.
    for (const Case c : {Case{1080, false}, Case{1199, false}, Case{1200, true}, Case{1440, true}}) {
        SCOPED_TRACE(c.width);
        main.resize(c.width, 1920);
        // Showing it first gives the refresh something to undo. Otherwise the check below could
        // pass on an indicator that had never been shown.
        ui.save_indicator->show();  // whatever the save steps did
        main._refresh_status_bar_layout();
        EXPECT_EQ(mark->isVisible(), c.wide);
        EXPECT_EQ(divider->isVisible(), c.wide);
        EXPECT_FALSE(ui.save_indicator->isVisible());
        // Compact mode narrows the weather icon from 84 to 76 but leaves its height alone, and the
        // settings button keeps its size at both widths.
        EXPECT_EQ(ui.weather_icon->minimumSize(), c.wide ? QSize(84, 84) : QSize(76, 84));
        EXPECT_EQ(ui.settings_button->size(), QSize(84, 84));
        EXPECT_EQ(ui.status_label->minimumWidth(), c.wide ? 250 : 220);
        EXPECT_EQ(pixel_font::text_size(ui.status_label), c.wide ? 30 : 28);
    }
}

TEST_F(FrameTest, SettingsButtonAsksForTheSettings) {
    int asked = 0;
    QObject::connect(&main, &MainScreen::settings_requested, [&] { ++asked; });
    main.show();
    // QTest delivers the press and release before it returns, so the count can be read at once.
    // Exactly one also rules out a signal connected twice.
    QTest::mouseClick(ui.settings_button, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ui.settings_button->text(), QStringLiteral("⚙"));
    EXPECT_EQ(ui.settings_button->toolTip(), QStringLiteral("设置"));
}

TEST_F(FrameTest, ANewToastReplacesTheOldAndStaysItsOwnFullTime) {
    main._show_toast(QStringLiteral("甲"));
    // Sets the two toasts half a second apart. A timer left over from the first would run out 1.0
    // s after the second appeared and hide it too early.
    game.step(0.5);
    main._show_toast(QStringLiteral("乙"));
    // This test never shows the main screen, so isVisible() is false for its children. isHidden()
    // reads the label's own state and is the check that counts here.
    EXPECT_TRUE(ui.toast_label->isVisible() || !main.isVisible());
    EXPECT_FALSE(ui.toast_label->isHidden());
    EXPECT_EQ(ui.toast_label->text(), QStringLiteral("乙"));
    // Brackets the second toast's time of 1.5 s: still there after 1.49 s, gone after 1.51 s.
    game.step(1.49);
    EXPECT_FALSE(ui.toast_label->isHidden());
    game.step(0.02);
    EXPECT_TRUE(ui.toast_label->isHidden());
    EXPECT_EQ(game.toasts, (QStringList{"甲", "乙"}));
    // The mobile pass raised its 22 px text to the minimum.
    EXPECT_EQ(pixel_font::text_size(ui.toast_label), 28);
}

TEST_F(FrameTest, WeatherButtonExplainsTheCurrentWeather) {
    main.show();
    main._show_status_explanation(QStringLiteral("weather"));
    // Reads the latest toast. With no toast recorded the index is -1, for which value() gives an
    // empty string, so the test fails cleanly instead of reading out of range.
    EXPECT_EQ(game.toasts.value(game.toasts.size() - 1),
              QStringLiteral("晴 · 当前天气\n外出条件适宜；建议：适合外出与维护"));
}

TEST_F(FrameTest, NavigationHasFiveButtonsAndLightsTheCurrentTab) {
    const QList<QPair<QString, QString>> buttons = {{"ShelterTabButton", "庇护所"},
                                                    {"ExploreTabButton", "探索"},
                                                    {"CommTabButton", "通讯"},
                                                    {"StatusTabButton", "居民"},
                                                    {"ManagementTabButton", "管理"}};
    ASSERT_EQ(ui.navigation_buttons.size(), 5);
    for (const auto& [name, label] : buttons) {
        SCOPED_TRACE(name.toStdString());
        auto* button = main.findChild<KitButton*>(name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), label);
        EXPECT_GE(button->minimumHeight(), 132);
        EXPECT_EQ(pixel_font::text_size(button), 38);
    }

    const StyleBox lit = navigation_face(main, true);
    const StyleBox unlit = navigation_face(main, false);
    struct Case {
        QString tab;
        QString lit_tab;
    };
    // The warehouse has no navigation button of its own and lights the shelter's. The other two
    // cases light their own.
    for (const Case& c : {Case{MainScreen::TAB_COMM, MainScreen::TAB_COMM},
                          Case{MainScreen::TAB_WAREHOUSE, MainScreen::TAB_SHELTER},
                          Case{MainScreen::TAB_STATUS, MainScreen::TAB_STATUS}}) {
        SCOPED_TRACE(c.tab.toStdString());
        main.select_tab(c.tab);
        // Goes through all the buttons, so a previous tab's button that stayed lit fails just like
        // a current one that stayed dark.
        for (auto it = ui.navigation_buttons.cbegin(); it != ui.navigation_buttons.cend(); ++it)
            EXPECT_EQ(it.value()->face(KitButton::Face::Normal), it.key() == c.lit_tab ? lit : unlit)
                << it.key().toStdString();
    }

    main.show();
    QTest::mouseClick(main.findChild<KitButton*>(QStringLiteral("ExploreTabButton")), Qt::LeftButton);
    EXPECT_EQ(main.current_tab, MainScreen::TAB_EXPLORE);
    EXPECT_FALSE(ui.explore_view->isHidden());
}

TEST_F(FrameTest, TabsShowTheirViewsAndAnUnknownIdChangesNothing) {
    main.select_tab(MainScreen::TAB_WAREHOUSE);
    EXPECT_FALSE(ui.warehouse_view->isHidden());
    EXPECT_TRUE(ui.shelter_survival_strip->isHidden());

    // Visits each tab before going back to the shelter, so the check below covers views that have
    // been open and had to be hidden again.
    for (const QString& tab : MainScreen::TAB_IDS) main.select_tab(tab);
    main.select_tab(MainScreen::TAB_SHELTER);
    EXPECT_FALSE(ui.shelter_survival_strip->isHidden());
    for (QWidget* view : {ui.explore_view, ui.search_view, ui.status_view, ui.management_view,
                          ui.warehouse_view, ui.comm_view, ui.workshop_view})
        EXPECT_TRUE(view->isHidden()) << view->objectName().toStdString();

    // The workshop opens over the shelter tab without being a tab itself. Left open, it shows
    // whether the unknown id is ignored completely: falling through to an ordinary switch could
    // close it even if the current tab stayed the same.
    main._open_workshop(QString());
    ASSERT_FALSE(ui.workshop_view->isHidden());
    main.select_tab(QStringLiteral("bogus"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_SHELTER);
    EXPECT_FALSE(ui.workshop_view->isHidden());
}

TEST_F(FrameTest, LeavingTheResidentsTabDropsAPendingBuilderPick) {
    main.select_tab(MainScreen::TAB_STATUS);
    main.pending_builder_project_id = game_ids::ROOM_KITCHEN;
    main.pending_recommended_builder_id = QStringLiteral("lin");
    // Selecting the tab that is already current does not count as leaving it, so the pick has to
    // survive this call and be dropped by the next one.
    main.select_tab(MainScreen::TAB_STATUS);
    EXPECT_EQ(main.pending_builder_project_id, game_ids::ROOM_KITCHEN);
    main.select_tab(MainScreen::TAB_COMM);
    EXPECT_TRUE(main.pending_builder_project_id.isEmpty());
    EXPECT_TRUE(main.pending_recommended_builder_id.isEmpty());
}

TEST_F(FrameTest, RoomOpenersRouteToTheirTabs) {
    main._open_shelter_room_tasks(game_ids::ROOM_HALL);
    EXPECT_EQ(main.current_tab, MainScreen::TAB_COMM);
    main._open_shelter_room_tasks(game_ids::ROOM_KITCHEN);
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    EXPECT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_ROLES);
    // The workshop has no tab id: its route ends on the shelter tab with the workshop view open
    // and the survival strip hidden.
    main._open_shelter_room_tasks(game_ids::ROOM_WORKSHOP);
    EXPECT_EQ(main.current_tab, MainScreen::TAB_SHELTER);
    EXPECT_FALSE(ui.workshop_view->isHidden());
    EXPECT_TRUE(ui.shelter_survival_strip->isHidden());
    // Also sets the starting point for the next check. The residents opener would lead away from
    // the warehouse, so an unwanted move would show.
    main._open_shelter_warehouse();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_WAREHOUSE);

    // A resident who never joined: nothing moves.
    main._open_resident_tasks(QStringLiteral("nobody"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_WAREHOUSE);
}

TEST_F(FrameTest, CancelClosesTheWorkshopOnce) {
    main.show();
    main._open_workshop(QString());
    QTest::keyClick(&main, Qt::Key_Escape);
    EXPECT_TRUE(ui.workshop_view->isHidden());
    // An open workshop hides the strip, so closing has to bring it back as well as hide the view.
    EXPECT_FALSE(ui.shelter_survival_strip->isHidden());
}

TEST_F(FrameTest, SurvivalStripOnANewGame) {
    main._refresh_shelter_survival_strip();
    // Stock first, then the need. The colour stays at danger while the stock is short, as 3 of 4
    // is here, and changes once the two are equal.
    EXPECT_EQ(value_text(QStringLiteral("water")), QStringLiteral("3/4"));
    EXPECT_EQ(value_color(QStringLiteral("water")), MainScreen::COLOR_DANGER);
    EXPECT_EQ(value_text(QStringLiteral("food")), QStringLiteral("3/4"));
    EXPECT_EQ(value_color(QStringLiteral("food")), MainScreen::COLOR_DANGER);
    EXPECT_EQ(value_text(QStringLiteral("health")), QStringLiteral("91%"));
    // QColor built from a plain number ignores the alpha part and is opaque, so the six digits are
    // enough for the comparison.
    EXPECT_EQ(value_color(QStringLiteral("health")), QColor(0x83a285));
    EXPECT_TRUE(ui.shelter_water_bar->isHidden());

    // One more water covers the morning.
    game.inventory->add_item(QStringLiteral("clean_water"), 1);
    EXPECT_EQ(value_text(QStringLiteral("water")), QStringLiteral("4/4"));
    EXPECT_EQ(value_color(QStringLiteral("water")), QColor(0x83a285));

    // Three kinds of food count together.
    game.inventory->add_item(QStringLiteral("energy_bar"), 1);
    EXPECT_EQ(value_text(QStringLiteral("food")), QStringLiteral("4/4"));
}

TEST_F(FrameTest, SurvivalStripWithNobodyAliveReadsZeroInDanger) {
    // The flags are written straight into the vitals, so the refresh is called by hand afterwards.
    // With nobody left to average over, the strip has to show 0% in the danger colour.
    for (ResidentVitals* vitals : game.vitals) vitals->is_dead = true;
    main._refresh_shelter_survival_strip();
    EXPECT_EQ(value_text(QStringLiteral("health")), QStringLiteral("0%"));
    EXPECT_EQ(value_color(QStringLiteral("health")), MainScreen::COLOR_DANGER);
}

TEST_F(FrameTest, SurvivalStripIsCompactBelow1200) {
    main.show();
    struct Case {
        int width;
        QStringList names;
        int inset;
    };
    for (const Case& c : {Case{1080, {"水", "食", "健康"}, 24}, Case{1200, {"饮水", "食物", "居民健康"}, 32}}) {
        SCOPED_TRACE(c.width);
        main.resize(c.width, 1920);
        main._refresh_shelter_survival_layout();
        EXPECT_EQ(ui.shelter_survival_name_labels.value("water")->text(), c.names[0]);
        EXPECT_EQ(ui.shelter_survival_name_labels.value("food")->text(), c.names[1]);
        EXPECT_EQ(ui.shelter_survival_name_labels.value("health")->text(), c.names[2]);
        // The inset is taken off both sides: 1080 - 2 * 24 leaves 1032, and 1200 - 2 * 32 leaves
        // 1136. The top edge and the height do not change with the width.
        EXPECT_EQ(ui.shelter_survival_strip->geometry(), QRect(c.inset, 132, c.width - 2 * c.inset, 84));
    }
}

// Screenshots of every tab at phone and wide sizes, for a look.
// The pointer left resting on a selected toggle (as the last tap leaves it on a touch screen)
// does not take its selected look away: a post card, the management tab's "今日" switch, a
// filter and the lit navigation button keep their brass border under the pointer, while a
// plain button under it still shows its hover face.
TEST_F(FrameTest, ASelectedToggleKeepsItsLookUnderThePointer) {
    main.show();
    // Several rounds, because handling one event can post others, such as a layout or a repaint.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    const auto tap = [&](const char* name) {
        auto* button = game.child<QAbstractButton>(QString::fromLatin1(name));
        // A failed ASSERT returns from this lambda, not from the test, so the steps after a
        // missing button still run.
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    };
    // Rests the pointer on the button and reads the colour its face paints at its left rim,
    // where the selected look has its brass bar.
    const auto rim_under_pointer = [&](const char* name, const QString& shot) {
        auto* button = game.child<KitButton>(QString::fromLatin1(name));
        // ASSERT needs a function that returns nothing, so a missing button is reported with
        // EXPECT and left by hand. The invalid colour returned would satisfy a "not brass" check,
        // but the test has already failed by then.
        EXPECT_NE(button, nullptr) << name;
        if (!button) return QColor();
        QTest::mouseMove(button, button->rect().center());
        settle();
        // Without this, a pointer that never reached the button would let the selected cases pass
        // with no hover involved.
        EXPECT_TRUE(button->underMouse()) << name;
        // Grabbed at the window's own size, so positions mapped to the main screen can be used as
        // pixel positions in the image.
        const QImage image = game.grab(shot, main.size());
        // Two pixels in from the left and halfway down: inside the brass bar and clear of the
        // corners.
        return image.pixelColor(button->mapTo(&main, QPoint(2, button->height() / 2)));
    };

    tap("StatusTabButton");
    tap("View_lin");
    tap("StatusTasksSectionButton");
    EXPECT_EQ(rim_under_pointer("AssignRestButton", QStringLiteral("selected_post_hovered")),
              MainScreen::COLOR_BRASS);  // lin rests
    EXPECT_NE(rim_under_pointer("AssignGuardButton", QStringLiteral("plain_post_hovered")),
              MainScreen::COLOR_BRASS);
    // The counter-check: a post that is not selected does switch to its hover face. This shows
    // that hovering works here and that the brass on the rest button is not just a missing hover.
    EXPECT_EQ(game.child<KitButton>(QStringLiteral("AssignGuardButton"))->current_face(),
              KitButton::Face::Hover);
    EXPECT_EQ(
        rim_under_pointer("StatusTasksSectionButton", QStringLiteral("selected_section_hovered")),
        MainScreen::COLOR_BRASS);

    tap("ManagementTabButton");
    EXPECT_EQ(
        rim_under_pointer("ManagementOverviewButton", QStringLiteral("selected_today_hovered")),
        MainScreen::COLOR_BRASS);
    tap("ManagementSurvivalButton");
    EXPECT_EQ(
        rim_under_pointer("ManagementSurvivalButton", QStringLiteral("selected_rations_hovered")),
        MainScreen::COLOR_BRASS);
    // The same button showed brass a moment ago while it was selected, so the colour follows the
    // selection and not the button.
    EXPECT_NE(rim_under_pointer("ManagementOverviewButton", QStringLiteral("plain_today_hovered")),
              MainScreen::COLOR_BRASS);

    // The lit navigation button keeps its brass top under the pointer.
    auto* nav = game.child<KitButton>(QStringLiteral("ManagementTabButton"));
    QTest::mouseMove(nav, nav->rect().center());
    settle();
    EXPECT_EQ(nav->current_face(), KitButton::Face::Normal);
    const QImage image = game.grab(QStringLiteral("selected_navigation_hovered"));
    // The navigation button has its brass along the top, so the pixel is taken from the middle of
    // the width, one row down, and not from the left rim.
    EXPECT_EQ(image.pixelColor(nav->mapTo(&main, QPoint(nav->width() / 2, 1))),
              MainScreen::COLOR_BRASS);

    // The same on a wide screen and in large text.
    tap("StatusTabButton");
    for (const bool large : {false, true}) {
        main.set_large_text_enabled(large);
        for (const QSize size : {QSize(1080, 1920), QSize(1920, 1080)}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(size.width()).arg(large).toStdString());
            main.resize(size);
            settle();
            // Gives each of the four combinations its own picture name, for example
            // selected_post_hovered_1920_large, so that none overwrites another.
            const QString shot = QStringLiteral("selected_post_hovered_%1%2")
                                     .arg(size.width())
                                     .arg(large ? QStringLiteral("_large") : QString());
            EXPECT_EQ(rim_under_pointer("AssignRestButton", shot), MainScreen::COLOR_BRASS);
        }
    }
    main.set_large_text_enabled(false);
}

TEST_F(FrameTest, GrabsEveryTab) {
    for (const QString& tab : MainScreen::TAB_IDS) {
        main.select_tab(tab);
        for (const QSize size : {QSize(1080, 1920), QSize(1440, 1920)}) {
            const QImage image = game.grab(QStringLiteral("frame_%1_%2").arg(tab).arg(size.width()), size);
            // Only the size is checked. How the tabs look is left to whoever opens the pictures,
            // which are named by tab and width.
            EXPECT_EQ(image.size(), size);
        }
    }
}

}  // namespace
