// The management tab's pages on a new game: the day-one switch, the ration panel's figures, the
// night defence, the briefing's headline, the width rule, and grabs of each page.

#include "support/main_screen_game.h"

#include "building/room_level_state.h"
#include "threat/threat_manager.h"
#include "time/calendar_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QScrollArea>
#include <QSet>
#include <QTest>

#include "ui/pointer_mode.h"

#include <gtest/gtest.h>

namespace {

// Builds a new game for each test and reads the pages through the labels, bars and buttons held in
// ui. The members are initialised in the order they stand: main, ui and view all reach into game,
// so game comes first, and the view exists before a test body runs its first redraw.
class ManagementPanelsTest : public ::testing::Test {
protected:
    MainScreenGame game;
    MainScreen& main = game.main;
    ManagementUi& ui = game.main.management_ui;
    // The tab's view is made the first time it is needed; the redraws below reach into it.
    QWidget* const view = game.main._build_tab_view(MainScreen::TAB_MANAGEMENT);

    // Picks the tab before the section, then redraws and lets the layout settle, so that texts,
    // visibility and sizes can all be read as soon as it returns.
    void open(const QString& section) {
        main.select_tab(MainScreen::TAB_MANAGEMENT);
        main._select_management_section(section);
        redraw();
        settle_layout();
    }
    // Tests often set the game's state directly, for example the threat's pressure, so the panels
    // are refreshed here by hand before they are read.
    void redraw() {
        main._refresh_action_briefing();
        main._refresh_daily_ration_panel();
        main._refresh_night_defense_panel();
        main._refresh_management_overview();
    }
    bool shown(const QString& name) {
        QWidget* widget = game.child<QWidget>(name);
        // isVisibleTo asks whether the widget would show if the content were shown, so it works
        // although most tests never show the window. A hidden section in between makes it false,
        // and so does a name that is not found.
        return widget && widget->isVisibleTo(ui.management_content);
    }
    void settle_layout() {
        // One pass is not always enough: laying out a parent can post new layout events for its
        // children, which the next pass then handles.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

TEST_F(ManagementPanelsTest, ANewGameShowsTheDayOnePanelAndTomorrowsRations) {
    open(MainScreen::MANAGEMENT_SECTION_OVERVIEW);
    EXPECT_TRUE(shown(QStringLiteral("DayOneDecisionPanel")));
    EXPECT_FALSE(shown(QStringLiteral("ManagementOverviewGrid")));
    EXPECT_FALSE(shown(QStringLiteral("ManagementDutyPanel")));
    EXPECT_FALSE(shown(QStringLiteral("FirstNightRecapPanel")));
    EXPECT_EQ(ui.day_one_defense_summary->text(), QStringLiteral("入口0人值守\n留守：少1个岗位"));

    open(MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    // Two residents at 2 water each need 4 and the stock is 3. The same figures give the advice
    // its "at least 1" and the bar its value: 3 of 4 is 75 percent.
    EXPECT_EQ(ui.daily_ration_water_label->text(), QStringLiteral("库存 3 · 需 4"));
    EXPECT_EQ(ui.daily_ration_food_label->text(), QStringLiteral("库存 3 · 需 4"));
    EXPECT_EQ(ui.daily_ration_cycle_label->text(),
              QStringLiteral("结算 05:00 · 2 人 · 每人基础消耗水2、食2"));
    EXPECT_EQ(ui.daily_consumption_advice_label->text(),
              QStringLiteral("明日优先搜集：净水至少1份、食物至少1份"));
    EXPECT_EQ(ui.daily_ration_bars.value(QStringLiteral("water"))->value(), 75);
    EXPECT_EQ(ui.daily_report_label->text(), QStringLiteral("明早自动结算"));
    EXPECT_FALSE(ui.daily_ration_resident_rows.value(QStringLiteral("chen"))->isHidden());
    // The row for yun exists but stays hidden, in line with the two people counted in the cycle
    // text.
    EXPECT_TRUE(ui.daily_ration_resident_rows.value(QStringLiteral("yun"))->isHidden());

    // With nobody on watch and no weapon, the whole 22 comes from the gate, as the tooltip's sum
    // 22 + 0 + 0 spells out. The bar has its own scale: 25 here for a defence of 22.
    EXPECT_EQ(ui.safety_bar->value(), 25);
    EXPECT_EQ(ui.safety_bar->fill_color(), MainScreen::COLOR_DANGER);
    EXPECT_EQ(ui.safety_label->text(), QStringLiteral("22 防御"));
    EXPECT_EQ(ui.safety_label->toolTip(), QStringLiteral("值守 0 人 · 大门 22 + 守卫 0 + 武器 0"));
    EXPECT_TRUE(ui.night_event_label->isHidden());
}

TEST_F(ManagementPanelsTest, ACookSavesFoodAndAGuardWithAKnifeHoldsTheGate) {
    const QString chen = QStringLiteral("chen");
    ASSERT_TRUE(game.tasks->assign_task(chen, game_ids::TASK_COOK));
    open(MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    // The cook takes one portion off the shared total, 4 - 1 = 3. The share shown for each
    // resident stays at 2, as chen's own line below confirms, so the saving must not be taken off
    // per head.
    EXPECT_EQ(ui.daily_ration_food_label->text(), QStringLiteral("库存 3 · 需 3"));
    EXPECT_EQ(ui.daily_ration_cycle_label->text(),
              QStringLiteral("结算 05:00 · 2 人 · 厨房共节省 1 份食物"));
    EXPECT_EQ(ui.daily_ration_resident_labels.value(chen)->text(),
              QStringLiteral("水2 · 食2 · 做饭"));

    // Guard duty replaces the cooking, and together with the knife it lifts the defence from the
    // gate's 22 to 50, which also moves the bar out of the danger colour.
    ASSERT_TRUE(game.tasks->assign_task(chen, game_ids::TASK_GUARD));
    game.inventory->add_item(QStringLiteral("kitchen_knife"), 1);
    redraw();
    EXPECT_EQ(ui.safety_label->text(), QStringLiteral("50 防御"));
    EXPECT_EQ(ui.safety_bar->value(), 60);
    EXPECT_EQ(ui.safety_bar->fill_color(), MainScreen::COLOR_BRASS);
}

// Changes made while the residents tab is up reach the management tab once it is opened from
// the navigation, though the residents refreshes in between left it alone (the screen is not
// shown, so the tab has no show of its own to redraw on).
TEST_F(ManagementPanelsTest, OpeningTheTabFromTheResidentsShowsWhatChangedThere) {
    // Draws the page once with the old figures, so the later checks can only pass if it has been
    // drawn anew.
    open(MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    ASSERT_EQ(ui.daily_ration_food_label->text(), QStringLiteral("库存 3 · 需 4"));
    QTest::mouseClick(game.child<QAbstractButton>(QStringLiteral("StatusTabButton")),
                      Qt::LeftButton);
    ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_COOK));
    game.inventory->add_item(QStringLiteral("clean_water"), 2);
    // Refreshes the residents' view alone. No redraw() follows in this test, since the click on
    // the navigation button has to bring the management page up to date by itself.
    main._refresh_status_view();
    QTest::mouseClick(game.child<QAbstractButton>(QStringLiteral("ManagementTabButton")),
                      Qt::LeftButton);
    EXPECT_EQ(ui.daily_ration_food_label->text(), QStringLiteral("库存 3 · 需 3"));
    // The stock went from 3 to 5 while the need is still 4: cooking saves food, not water.
    EXPECT_EQ(ui.daily_ration_water_label->text(), QStringLiteral("库存 5 · 需 4"));
    EXPECT_EQ(ui.daily_ration_resident_labels.value(QStringLiteral("chen"))->text(),
              QStringLiteral("水2 · 食2 · 做饭"));
}

// The night defence's sleep button puts the resident chosen on the residents tab to bed for
// eight hours, the way back for an exhausted shelter that does not end the day; a resident who
// cannot sleep at home costs no time.
TEST_F(ManagementPanelsTest, TheSleepButtonSendsTheChosenResidentToBedForEightHours) {
    // The window has to be shown in this test, because tap below insists on buttons that are
    // really visible.
    main.show();
    // An ASSERT inside a lambda leaves only the lambda, so after a failed tap the test goes on and
    // later checks may fail as a result of it.
    const auto tap = [&](const char* name) {
        auto* button = game.child<QAbstractButton>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    CalendarManager* calendar = main._get_calendar();
    game.resident(QStringLiteral("lin"))->energy = 8.0;
    game.resident(QStringLiteral("chen"))->energy = 6.0;

    // Chosen on the residents tab, put to bed from the management tab.
    tap("StatusTabButton");
    // Choosing chen here decides who will sleep: the button on the management tab acts on the
    // resident last selected on the residents tab.
    tap("View_chen");
    tap("ManagementTabButton");
    tap("ManagementSurvivalButton");
    settle_layout();
    auto* sleep = game.child<KitButton>(QStringLiteral("SleepEightHoursButton"));
    ASSERT_NE(sleep, nullptr);
    EXPECT_EQ(sleep->parentWidget()->objectName(), QStringLiteral("NightTimeActionGrid"));
    EXPECT_TRUE(game.child<QWidget>(QStringLiteral("NightDefensePanel"))
                    ->isAncestorOf(sleep->parentWidget()));
    EXPECT_EQ(sleep->text(), QStringLiteral("休息 8 小时"));
    EXPECT_EQ(sleep->toolTip(), QStringLiteral("让当前选中的居民休息 8 小时"));
    EXPECT_TRUE(sleep->has_icon_image());
    // Scrolls the button into the viewport before the grab; below the fold it would not be in the
    // picture at all.
    ui.management_scroll->ensureWidgetVisible(sleep, 0, 0);
    const QImage page = game.grab(QStringLiteral("management_sleep_button"));
    // Painted where it stands: its face and its text differ from one another.
    const QRect at(sleep->mapTo(&main, QPoint(0, 0)), sleep->size());
    ASSERT_TRUE(QRect(QPoint(0, 0), page.size()).contains(at));
    QSet<QRgb> colours;
    for (int x = at.left(); x < at.right(); x += 3) colours.insert(page.pixel(x, at.center().y()));
    EXPECT_GT(colours.size(), 3);

    // Empties the toast log, so that the first toast read below is the one for going to bed and
    // the last one is for waking.
    game.clear_logs();
    const int minutes = calendar->time_minutes;
    tap("SleepEightHoursButton");
    EXPECT_EQ(calendar->time_minutes, minutes + 8 * 60);
    EXPECT_EQ(rec::get_text(game.task_assignments(), "chen"), game_ids::TASK_REST);
    // Started from 6, so the eight hours must bring more than 20 points of energy.
    EXPECT_GT(game.resident(QStringLiteral("chen"))->energy, 6.0 + 20.0);
    EXPECT_EQ(game.toasts.value(0), QStringLiteral("已为陈安排休息"));
    EXPECT_EQ(game.toasts.last(), QStringLiteral("陈 睡了 8 小时，精力已恢复"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_MANAGEMENT);

    // From ten at night the sleep runs into the morning: the short rations open their dialog
    // before the sleeper wakes.
    calendar->advance_minutes(22 * 60 - calendar->time_minutes);
    main.selected_status_resident_id = QStringLiteral("lin");
    game.clear_logs();
    tap("SleepEightHoursButton");
    EXPECT_EQ(calendar->time_minutes, 6 * 60);
    EXPECT_TRUE(game.dialog->isVisible());
    // Compares the last two toasts as a pair, so their order counts: the shortage at 05:00 comes
    // before the waking at 06:00.
    EXPECT_EQ(game.toasts.mid(game.toasts.size() - 2),
              (QStringList{QStringLiteral("今日食水不足，请完成配给分配"),
                           QStringLiteral("林 睡了 8 小时，精力已恢复")}));
    // Closes the ration dialog, so that it does not lie over the page when the sleep button is
    // tapped again.
    game.dialog->hide_dialog();

    // The dying sleep nowhere but where they lie, and no time passes.
    game.resident(QStringLiteral("lin"))
        ->change_health(-200.0, QStringLiteral("injury"), game.world.today());
    // Makes sure the blow left lin dying; the refusal below would otherwise be tested on a
    // resident in some other state.
    ASSERT_TRUE(game.resident(QStringLiteral("lin"))->is_dying);
    const int before = calendar->time_minutes;
    tap("SleepEightHoursButton");
    EXPECT_EQ(calendar->time_minutes, before);
    EXPECT_EQ(game.toasts.last(), QStringLiteral("当前居民无法主动休息"));
}

TEST_F(ManagementPanelsTest, TheThreatWordAndTheSevereHeadlineFollowThePressure) {
    struct Case {
        int pressure;
        const char* word;
    };
    open(MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    // The values sit on both sides of each edge: 29 and 30, then 59 and 60. Zero has a word of its
    // own, apart from the low pressures above it.
    for (const Case& c : {Case{0, "短暂平静"}, Case{29, "威胁积累"}, Case{30, "发现兽踪"},
                          Case{59, "发现兽踪"}, Case{60, "袭击迫近"}}) {
        game.threat->pressure = c.pressure;
        redraw();
        EXPECT_EQ(ui.threat_warning_label->text(), QString::fromUtf8(c.word)) << c.pressure;
    }
    // The loop leaves the pressure at 60, so the colour and the briefing's headline are read for
    // the highest case.
    EXPECT_EQ(ui.threat_warning_label->color(), MainScreen::COLOR_DANGER);
    EXPECT_EQ(ui.action_briefing_label->text(), QStringLiteral("袭击迫近，立即加强地表值守"));

    // After a night probe the event line tells it as the rest of the game does.
    game.threat->resolve_event(1, 75, 1,
                               {.gate = game.gate,
                                .task_map = game.task_assignments(),
                                .stockpile = game.inventory,
                                .vitals = &game.vitals});
    redraw();
    EXPECT_FALSE(ui.night_event_label->isHidden());
    // The label must match the shared text helper, so both places tell the event alike; the prefix
    // check then pins the wording and the time.
    EXPECT_EQ(ui.night_event_label->text(), main._threat_result_text(game.threat->last_result));
    EXPECT_TRUE(
        ui.night_event_label->text().startsWith(QStringLiteral("最近威胁：01:15 野兽试探 · ")))
        << ui.night_event_label->text().toStdString();
}

TEST_F(ManagementPanelsTest, FromDayTwoTheOrdinaryPanelsAndTheRecapShow) {
    // Goes straight to the morning without the timed transition, so nothing has to be stepped and
    // no overlay is in the way.
    main._advance_to_morning();
    // New games are short of rations on the first morning, and the dialog would stay open over the
    // page, so it is put away first.
    if (game.daily_survival->has_pending_shortage()) game.dialog->hide();
    open(MainScreen::MANAGEMENT_SECTION_OVERVIEW);
    EXPECT_FALSE(shown(QStringLiteral("DayOneDecisionPanel")));
    EXPECT_TRUE(shown(QStringLiteral("ManagementOverviewGrid")));
    EXPECT_TRUE(shown(QStringLiteral("ManagementDutyPanel")));
    EXPECT_TRUE(shown(QStringLiteral("FirstNightRecapPanel")));
    EXPECT_TRUE(shown(QStringLiteral("ManagementDuty_chen")));
    EXPECT_FALSE(shown(QStringLiteral("ManagementDuty_yun")));
    EXPECT_TRUE(ui.management_resident_buttons.value(QStringLiteral("chen"))
                    ->text()
                    .startsWith(ResidentRosterTables::display_name_of(QStringLiteral("chen")) +
                                QLatin1Char('\n')));
    // No guard was posted before the night, so the recap has to report an unmanned gate.
    EXPECT_TRUE(ui.first_night_recap_label->text().contains(QStringLiteral("防线：首夜无人值守")));
    EXPECT_TRUE(ui.management_defense_summary->text().startsWith(QStringLiteral("大门 ")));
}

TEST_F(ManagementPanelsTest, TheBriefingGridTakesTwoColumnsFromTwelveHundredPixels) {
    main.show();
    main.select_tab(MainScreen::TAB_MANAGEMENT);
    settle_layout();
    QWidget* viewport = ui.management_scroll->viewport();
    // The viewport is narrower than the window by a fixed margin. Adding it to each target width
    // gives the viewport exactly 1199 or 1200 pixels, and the ASSERT in the loop stops the test if
    // that does not hold.
    const int margin = main.width() - viewport->width();
    auto* grid = qobject_cast<QGridLayout*>(ui.night_briefing_grid->layout());
    ASSERT_NE(grid, nullptr);
    for (const auto& [width, columns, height] :
         {std::tuple{1199, 1, 880}, std::tuple{1200, 2, 560}}) {
        main.resize(width + margin, 1920);
        settle_layout();
        ASSERT_EQ(viewport->width(), width);
        main._refresh_management_layout();
        // QGridLayout does not drop columns once it has had them, so columnCount is only a lower
        // bound. The columns really in use are worked out from the items' positions below.
        EXPECT_EQ(grid->columnCount() >= columns, true);
        int used = 0;
        for (int i = 0; i < grid->count(); ++i) {
            int row, column, rows, cols;
            grid->getItemPosition(i, &row, &column, &rows, &cols);
            // Columns count from zero, so an item in column 1 means that two are in use.
            used = std::max(used, column + 1);
        }
        EXPECT_EQ(used, columns) << width;
        // Side by side the panel needs less height: 560 with two columns against 880 when they are
        // stacked.
        EXPECT_EQ(ui.night_briefing_panel->minimumHeight(), height);
    }
}

TEST_F(ManagementPanelsTest, TheSectionSwitchShowsOnePageAndScrollsBackToTheTop) {
    open(MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    EXPECT_TRUE(shown(QStringLiteral("ManagementSurvivalSection")));
    EXPECT_FALSE(shown(QStringLiteral("ManagementOverviewSection")));
    QTest::mouseClick(ui.management_section_buttons.value(MainScreen::MANAGEMENT_SECTION_OVERVIEW),
                      Qt::LeftButton);
    EXPECT_EQ(main.current_management_section, MainScreen::MANAGEMENT_SECTION_OVERVIEW);
    EXPECT_TRUE(shown(QStringLiteral("ManagementOverviewSection")));
    // An unknown section name is ignored, and the page chosen last stays.
    main._select_management_section(QStringLiteral("nowhere"));
    EXPECT_EQ(main.current_management_section, MainScreen::MANAGEMENT_SECTION_OVERVIEW);
}

// Grabs of each page at phone size and wide, large text off and on, saved for a look.
TEST_F(ManagementPanelsTest, ThePanelsOverArtDrawTheirBorderAboveIt) {
    for (const char* name : {"ActionBriefingPanel", "NightDefensePanel"}) {
        SCOPED_TRACE(name);
        QWidget* panel = game.child<QWidget>(QLatin1String(name));
        ASSERT_NE(panel, nullptr);
        // Looks at direct children only, so that the Border of a panel nested further in is not
        // taken for this one.
        QObject* border = panel->findChild<QObject*>(QStringLiteral("Border"), Qt::FindDirectChildrenOnly);
        ASSERT_NE(border, nullptr);
        const QObjectList order = panel->children();
        EXPECT_LT(order.indexOf(panel->findChild<QObject*>(QStringLiteral("BackdropShade"))),
                  order.indexOf(border));
        // The border lies on top of the panel's content, so it must let the pointer through to
        // what is beneath it.
        EXPECT_EQ(pointer_mode::of(static_cast<QWidget*>(border)), PointerMode::Ignore);
    }
}

// Walks the pages in both text sizes and saves pictures; they are not compared with anything, and
// the closing check only confirms that the transition has ended.
TEST_F(ManagementPanelsTest, GrabsOfThePages) {
    for (const bool large : {false, true}) {
        // Set before the pages are opened, so that each redraw and layout already works with the
        // chosen text size.
        main.set_large_text_enabled(large);
        const QString suffix = large ? QStringLiteral("_large") : QString();
        open(MainScreen::MANAGEMENT_SECTION_OVERVIEW);
        game.grab(QStringLiteral("management_day_one") + suffix);
        open(MainScreen::MANAGEMENT_SECTION_SURVIVAL);
        game.grab(QStringLiteral("management_rations") + suffix);
        for (const QSize size : {QSize(1080, 1920), QSize(1920, 1080)}) {
            main.resize(size);
            settle_layout();
            // A new window size moves the content, so the sleep button is scrolled into view again
            // for each size, after the layout has settled.
            ui.management_scroll->ensureWidgetVisible(ui.sleep_button, 0, 0);
            game.grab(QStringLiteral("management_night_defense_%1").arg(size.width()) + suffix,
                      size);
        }
        // Back to phone size, as the next grab and the second round of the loop start from it.
        main.resize(1080, 1920);
        ui.management_scroll->ensureWidgetVisible(
            game.child<QWidget>(QStringLiteral("DailyRationPanel")), 0, 0);
        game.grab(QStringLiteral("management_ration_panel") + suffix);
        game.grab(QStringLiteral("management_rations_wide") + suffix, QSize(1920, 1080));
    }
    main.set_large_text_enabled(false);
    main._advance_to_morning();
    if (game.dialog->isVisible()) game.dialog->hide();
    open(MainScreen::MANAGEMENT_SECTION_OVERVIEW);
    game.grab(QStringLiteral("management_ordinary_day"));
    game.grab(QStringLiteral("management_ordinary_day_wide"), QSize(1920, 1080));
    QTest::mouseClick(ui.advance_day_button, Qt::LeftButton);
    // The steps add up to 0.3 s for the evening texts, then 0.9 s, when the morning texts are up,
    // then 1.9 s, when the overlay is gone.
    game.step(0.3);
    settle_layout();
    game.grab(QStringLiteral("management_transition_evening"));
    game.step(0.6);
    settle_layout();
    game.grab(QStringLiteral("management_transition_morning"));
    game.grab(QStringLiteral("management_transition_morning_wide"), QSize(1920, 1080));
    game.step(1.0);
    EXPECT_EQ(ui.advance_day_transition_overlay, nullptr);
}

}  // namespace
