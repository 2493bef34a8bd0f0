// How often the views redraw: once per change however many notices it takes, a tab put away is
// drawn when it comes back, and a change outside a settlement is on screen when the call returns.
// "Nothing stale" is checked by drawing the tab again by hand and finding every text unchanged.

#include "support/main_screen_game.h"

#include "shelter/shelter_screen.h"
#include "time/calendar_manager.h"
#include "ui/kit_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Every text and switch under `root`, sorted, so panels rebuilt in another order still compare.
QStringList shown_state(QWidget* root) {
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>())
        out << QStringLiteral("%1=%2|%3|%4")
                   .arg(label->objectName(), label->text(), label->toolTip())
                   .arg(label->isVisibleTo(root));
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        out << QStringLiteral("%1=%2|%3|%4|%5")
                   .arg(button->objectName(), button->text(), button->toolTip())
                   .arg(button->isEnabled())
                   .arg(button->isVisibleTo(root));
    std::sort(out.begin(), out.end());
    return out;
}

class RedrawTest : public ::testing::Test {
protected:
    MainScreenGame game;
    MainScreen& main = game.main;
    ManagementUi& ui = main.management_ui;

    void SetUp() override {
        // A quiet first night with enough for the morning: nobody goes short, the gate holds.
        game.inventory->add_item(QStringLiteral("clean_water"), 10);
        game.inventory->add_item(QStringLiteral("canned_food"), 10);
        ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("chen"), QStringLiteral("guard")));
    }
    MainScreen::RedrawCounts since(const MainScreen::RedrawCounts& before) const {
        const MainScreen::RedrawCounts& now = main.redraw_counts;
        return {now.residents_tab - before.residents_tab,
                now.management_tab - before.management_tab,
                now.building_cards - before.building_cards, now.advisor - before.advisor,
                now.post_map - before.post_map};
    }
    void tap(const char* button) {
        QTest::mouseClick(game.child<QAbstractButton>(QString::fromLatin1(button)), Qt::LeftButton);
    }
};

// The settlement's stock, vitals, post and weather notices (dozens of them) are drawn once, on
// the tab shown, as the night ends; the tab then reads exactly what a fresh redraw writes.
TEST_F(RedrawTest, AnEndOfDayDrawsWhatIsShownOnceAndLeavesNothingStale) {
    struct Case {
        QString tab;
        int residents_tab, management_tab, building_cards;
    };
    for (const Case& c :
         {Case{MainScreen::TAB_MANAGEMENT, 0, 1, 0}, Case{MainScreen::TAB_STATUS, 1, 0, 0},
          Case{MainScreen::TAB_SHELTER, 0, 0, 1}}) {
        SCOPED_TRACE(c.tab.toStdString());
        main.select_tab(c.tab);
        const MainScreen::RedrawCounts before = main.redraw_counts;
        const qint64 day = game.world.today();
        main._advance_to_morning();
        ASSERT_EQ(game.world.today(), day + 1);
        ASSERT_FALSE(game.daily_survival->has_pending_shortage());
        const MainScreen::RedrawCounts drawn = since(before);
        EXPECT_EQ(drawn.residents_tab, c.residents_tab);
        EXPECT_EQ(drawn.management_tab, c.management_tab);
        EXPECT_EQ(drawn.building_cards, c.building_cards);
        EXPECT_EQ(drawn.advisor, 1);
        EXPECT_EQ(drawn.post_map, 1);

        QWidget* shown = c.tab == MainScreen::TAB_MANAGEMENT ? main.shell_ui.management_view
                         : c.tab == MainScreen::TAB_STATUS   ? main.shell_ui.status_view
                                                             : nullptr;
        if (shown) {
            const QStringList after_night = shown_state(shown);
            main._refresh_status_view();
            EXPECT_EQ(after_night, shown_state(shown));
        }
        EXPECT_EQ(main.shell_ui.status_label->text(),
                  QStringLiteral("第%1天  ·  05:00").arg(game.main._get_calendar()->day));
        game.inventory->add_item(QStringLiteral("clean_water"), 4);
        game.inventory->add_item(QStringLiteral("canned_food"), 4);
    }
}

// What shows with the shelter tab only (the shelter view's construction cards, room summaries
// and fire, the survival strip) waits while it is put away, and is drawn once as the shelter tab
// comes back, reading as a fresh push.
TEST_F(RedrawTest, TheShelterViewsCardsPutAwayAreDrawnOnceWhenItComesBack) {
    ShelterScreen* shelter = main.shelter_screen;
    KitLabel* strip_water = main.shell_ui.shelter_survival_value_labels.value(QStringLiteral("water"));
    ASSERT_NE(strip_water, nullptr);
    main.select_tab(MainScreen::TAB_MANAGEMENT);
    const QString strip_before = strip_water->text();
    const MainScreen::RedrawCounts before = main.redraw_counts;
    main._advance_to_morning();
    ASSERT_FALSE(game.daily_survival->has_pending_shortage());
    game.inventory->add_item(QStringLiteral("wood_plank"), 3);
    game.inventory->add_item(QStringLiteral("firewood"), 4);
    EXPECT_EQ(since(before).building_cards, 0);
    EXPECT_NE(shelter->fireplace_firewood_count,
              game.inventory->get_quantity(QStringLiteral("firewood")));
    EXPECT_EQ(strip_water->text(), strip_before);

    main.select_tab(MainScreen::TAB_SHELTER);
    EXPECT_EQ(since(before).building_cards, 1);
    EXPECT_EQ(shelter->fireplace_firewood_count,
              game.inventory->get_quantity(QStringLiteral("firewood")));
    const QString strip_shown = strip_water->text();
    EXPECT_NE(strip_shown, strip_before);
    main._refresh_shelter_survival_strip();
    EXPECT_EQ(strip_water->text(), strip_shown);
    const QMap<QString, Record> cards = shelter->building_projects_by_room;
    const Record rooms = shelter->room_function_states;
    ASSERT_FALSE(cards.isEmpty());
    main._sync_building_ui();
    EXPECT_EQ(cards, shelter->building_projects_by_room);
    EXPECT_EQ(rooms, shelter->room_function_states);
    EXPECT_EQ(rooms, main.shelter_room_function_states);

    main.select_tab(MainScreen::TAB_WAREHOUSE);
    EXPECT_EQ(since(before).building_cards, 2);  // the direct push above, nothing on the way

    main.show();
    main.select_tab(MainScreen::TAB_SHELTER);
    game.grab(QStringLiteral("redraw_shelter_back"));
    game.grab(QStringLiteral("redraw_shelter_back_wide"), QSize(1920, 1080));
}

// A tab put away is left alone while the game changes, and drawn once as it is shown again, its
// own show included.
TEST_F(RedrawTest, ATabPutAwayIsDrawnOnceWhenItComesBack) {
    main.show();
    tap("ManagementTabButton");
    tap("ManagementSurvivalButton");
    tap("ShelterTabButton");
    const MainScreen::RedrawCounts before = main.redraw_counts;
    game.inventory->add_item(QStringLiteral("clean_water"), 2);
    ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("lin"), QStringLiteral("cook")));
    EXPECT_EQ(since(before).management_tab, 0);
    EXPECT_EQ(since(before).residents_tab, 0);

    tap("ManagementTabButton");
    EXPECT_EQ(since(before).management_tab, 1);
    EXPECT_EQ(ui.daily_ration_water_label->text(), QStringLiteral("库存 15 · 需 4"));
    EXPECT_EQ(ui.daily_ration_resident_labels.value(QStringLiteral("lin"))->text(),
              QStringLiteral("水2 · 食2 · 做饭"));

    tap("StatusTabButton");
    EXPECT_EQ(since(before).residents_tab, 1);
    EXPECT_EQ(since(before).management_tab, 1);
}

// A tab shown comes up whole: the window paints it once, not once more after its nested layouts
// settle a pass of the event loop later.
TEST_F(RedrawTest, ATabShownIsPaintedOnce) {
    struct PaintCount : QObject {
        QHash<QString, int> paints;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints[watched->objectName()];
            return false;
        }
    } count;
    main.resize(1080, 1920);
    main.show();
    tap("ManagementTabButton");
    tap("StatusTabButton");
    for (const char* shown : {"ManagementTabButton", "StatusTabButton", "ManagementTabButton"}) {
        SCOPED_TRACE(shown);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        qApp->installEventFilter(&count);
        count.paints.clear();
        tap(shown);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        qApp->removeEventFilter(&count);
        const QString backdrop = QString::fromLatin1(shown) == QLatin1String("StatusTabButton")
                                     ? QStringLiteral("StatusBackdrop")
                                     : QStringLiteral("ManagementBackdrop");
        EXPECT_EQ(count.paints.value(backdrop), 1);
    }
}

// Outside a settlement a notice is drawn before the call that sent it returns: each stock change
// is on the shown tab at once, and only the tab shown is drawn.
TEST_F(RedrawTest, ANoticeOutsideASettlementIsOnScreenWhenTheCallReturns) {
    main.select_tab(MainScreen::TAB_MANAGEMENT);
    main._select_management_section(MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    const MainScreen::RedrawCounts before = main.redraw_counts;
    for (int added = 1; added <= 3; ++added) {
        game.inventory->add_item(QStringLiteral("clean_water"), 1);
        EXPECT_EQ(ui.daily_ration_water_label->text(),
                  QStringLiteral("库存 %1 · 需 4").arg(13 + added));
    }
    EXPECT_EQ(since(before).management_tab, 3);
    EXPECT_EQ(since(before).residents_tab, 0);
    EXPECT_EQ(since(before).building_cards, 0);  // the shelter view is put away
}

// The management tab draws only the page shown. The rations page, put away through a night, is
// drawn once as it is chosen and reads as a fresh redraw; a page chosen with nothing missed is not
// drawn again; today's page, put away while the stock changed, is drawn as it comes back.
TEST_F(RedrawTest, AManagementPagePutAwayIsDrawnOnceWhenItIsChosen) {
    main.show();
    tap("ManagementTabButton");
    tap("ManagementOverviewButton");
    main._advance_to_morning();
    ASSERT_FALSE(game.daily_survival->has_pending_shortage());
    QWidget* today = ui.management_section_views.value(MainScreen::MANAGEMENT_SECTION_OVERVIEW);
    QWidget* rations = ui.management_section_views.value(MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    const QStringList today_after_night = shown_state(today);
    const auto water = [this] {
        return game.daily_survival->available_units(QStringLiteral("water"), game.inventory);
    };

    MainScreen::RedrawCounts before = main.redraw_counts;
    tap("ManagementSurvivalButton");
    EXPECT_EQ(since(before).management_tab, 1);
    EXPECT_EQ(ui.daily_ration_water_label->text(), QStringLiteral("库存 %1 · 需 4").arg(water()));
    const QStringList rations_chosen = shown_state(rations);

    before = main.redraw_counts;
    tap("ManagementOverviewButton");
    EXPECT_EQ(today_after_night, shown_state(today));
    tap("ManagementSurvivalButton");
    EXPECT_EQ(since(before).management_tab, 0);
    main._refresh_status_view();
    EXPECT_EQ(rations_chosen, shown_state(rations));

    game.inventory->add_item(QStringLiteral("clean_water"), 2);
    EXPECT_EQ(ui.daily_ration_water_label->text(), QStringLiteral("库存 %1 · 需 4").arg(water()));
    before = main.redraw_counts;
    tap("ManagementOverviewButton");
    EXPECT_EQ(since(before).management_tab, 1);
    EXPECT_TRUE(ui.management_supply_summary->text().startsWith(
        QStringLiteral("水 %1/4 · ").arg(water())))
        << ui.management_supply_summary->text().toStdString();
    const QStringList today_chosen = shown_state(today);
    main._refresh_status_view();
    EXPECT_EQ(today_chosen, shown_state(today));

    // The rations page chosen after a night on today's page, as the player sees it (grabs under
    // $QUORVANE_TEST_OUTPUT).
    tap("ManagementSurvivalButton");
    for (const bool large : {false, true}) {
        main.set_large_text_enabled(large);
        const QString suffix = large ? QStringLiteral("_large") : QString();
        game.grab(QStringLiteral("redraw_rations_chosen") + suffix);
        game.grab(QStringLiteral("redraw_rations_chosen_wide") + suffix, QSize(1920, 1080));
    }
    main.set_large_text_enabled(false);
}

// From day two the first day's decision cards are hidden and left as they were; a load back into
// day one shows them as the save has it, not as they were last drawn.
TEST_F(RedrawTest, ALoadBackIntoDayOneShowsTheDecisionCardsOfTheSave) {
    main.select_tab(MainScreen::TAB_MANAGEMENT);
    ASSERT_EQ(ui.day_one_defense_summary->text(), QStringLiteral("已有1人值守入口"));
    ASSERT_TRUE(main.save_game_now());
    ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("chen"), QStringLiteral("cook")));
    ASSERT_EQ(ui.day_one_defense_summary->text(), QStringLiteral("入口0人值守\n留守：少1个岗位"));
    main._advance_to_morning();
    ASSERT_FALSE(game.daily_survival->has_pending_shortage());
    ASSERT_TRUE(ui.day_one_decision_panel->isHidden());

    ASSERT_TRUE(main._load_game());
    ASSERT_EQ(game.world.today(), 1);
    EXPECT_FALSE(ui.day_one_decision_panel->isHidden());
    EXPECT_EQ(ui.day_one_defense_summary->text(), QStringLiteral("已有1人值守入口"));
    const QStringList loaded = shown_state(main.shell_ui.management_view);
    main._refresh_status_view();
    EXPECT_EQ(loaded, shown_state(main.shell_ui.management_view));
}

// A supply used on the residents tab changes the stock and a vital and asks for the tab itself:
// one redraw, which shows both.
TEST_F(RedrawTest, ASupplyUsedIsOneBurstAndOneRedraw) {
    main.select_tab(MainScreen::TAB_STATUS);
    ResidentVitals* chen = game.resident(QStringLiteral("chen"));
    chen->change_health(-70.0, QStringLiteral("injury"), game.world.today());
    main._select_status_resident_card(QStringLiteral("chen"));
    const int bandages = game.inventory->get_quantity(QStringLiteral("bandage"));
    ASSERT_GT(bandages, 0);
    const MainScreen::RedrawCounts before = main.redraw_counts;
    main._use_status_supply(QStringLiteral("bandage"));
    EXPECT_EQ(game.toasts.last(), QStringLiteral("陈 已使用绷带"));
    EXPECT_EQ(since(before).residents_tab, 1);
    EXPECT_EQ(since(before).advisor, 1);
    EXPECT_EQ(since(before).building_cards, 0);  // the shelter view is put away
    EXPECT_EQ(main.residents_ui.status_bars.value(QStringLiteral("health")).value_label->text(),
              QStringLiteral("%1 / 100").arg(qRound64(chen->health)));
    const QStringList after_use = shown_state(main.shell_ui.status_view);
    main._refresh_status_view();
    EXPECT_EQ(after_use, shown_state(main.shell_ui.status_view));
}

// The day ended with the button and its transition run out, as a player ends it: the tab under
// the curtain was drawn for the new morning once, and reads so at both sizes, large text off and
// on (grabs under $QUORVANE_TEST_OUTPUT).
TEST_F(RedrawTest, TheManagementTabShowsTheNewMorningAsTheCurtainLifts) {
    main.show();
    tap("ManagementTabButton");
    main._select_management_section(MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    const MainScreen::RedrawCounts before = main.redraw_counts;
    QTest::mouseClick(ui.advance_day_button, Qt::LeftButton);
    for (int frame = 0; frame < 150; ++frame) game.step(TimeDomain::FRAME_SECONDS);
    ASSERT_EQ(game.child<QWidget>(QStringLiteral("AdvanceDayTransition")), nullptr);
    EXPECT_EQ(since(before).management_tab, 1);
    EXPECT_EQ(main.shell_ui.status_label->text(), QStringLiteral("第2天  ·  05:00"));
    EXPECT_EQ(ui.daily_ration_water_label->text(),
              QStringLiteral("库存 %1 · 需 4")
                  .arg(game.inventory->get_quantity(QStringLiteral("clean_water"))));
    const QStringList after_night = shown_state(main.shell_ui.management_view);
    main._refresh_status_view();
    EXPECT_EQ(after_night, shown_state(main.shell_ui.management_view));
    for (const bool large : {false, true}) {
        main.set_large_text_enabled(large);
        const QString suffix = large ? QStringLiteral("_large") : QString();
        game.grab(QStringLiteral("redraw_morning_rations") + suffix);
        game.grab(QStringLiteral("redraw_morning_rations_wide") + suffix, QSize(1920, 1080));
    }
    main.set_large_text_enabled(false);
}

}  // namespace
