// Today's page of the management tab past the first day: the six task cards with their lines
// and buttons, and the goal log card.

#include "support/main_screen_game.h"

#include "building/room_level_state.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/tinted_picture.h"

#include <QApplication>
#include <QBoxLayout>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The order is part of the contract. The first test uses each index both as the card's place in
// the list layout and as the row in its table of titles, and the ids are the endings of the object
// names TaskCard_ and TaskAction_.
const QStringList CARD_IDS = {QStringLiteral("guard"),   QStringLiteral("cook"),
                              QStringLiteral("repair"),  QStringLiteral("explore"),
                              QStringLiteral("treat"),   QStringLiteral("supply")};

// Each test starts on the overview section with the first goal passed. Tests change the game's
// state directly and then read a card through line(), or click its button through press() and look
// at where the screen went.
class TaskOverviewTest : public ::testing::Test {
protected:
    // The goal is moved on before the tab is opened, so the section is already past day one when
    // it is selected.
    void SetUp() override {
        main.show();
        // The first goal is behind us, so the ordinary panels show in place of day one's.
        game.goals->set_progress(QStringLiteral("absolute_day"), 2);
        main.select_tab(MainScreen::TAB_MANAGEMENT);
        main._select_management_section(MainScreen::MANAGEMENT_SECTION_OVERVIEW);
    }

    // Members are built in the order they are declared, so game has to stand before main, which is
    // a reference into it.
    MainScreenGame game;
    MainScreen& main = game.main;

    // Reads the text as it stands, without a refresh. A missing card or label gives "<missing>",
    // so the comparison fails with a readable text and no null pointer is followed.
    QString status(const QString& card_id) {
        QWidget* card = game.child<QWidget>(QStringLiteral("TaskCard_") + card_id);
        auto* label = card ? card->findChild<KitLabel*>(QStringLiteral("Status")) : nullptr;
        return label ? label->text() : QStringLiteral("<missing>");
    }
    // Use this after changing state. Residents, stock and rooms are altered behind the screen's
    // back, and the refresh brings the cards up to date before one is read.
    QString line(const QString& card_id) {
        main._refresh_status_view();
        return status(card_id);
    }
    // A failed ASSERT leaves only this helper, not the test that called it. A missing button is
    // reported by name, and the expectations after the call still run.
    void press(const QString& name) {
        auto* button = game.child<KitButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Expected texts take their names from the roster tables, so renaming a resident there does
    // not break them.
    static QString name(const char* id) {
        return ResidentRosterTables::display_name_of(QString::fromLatin1(id));
    }
    // Changes the assignment only. The cards are not refreshed here, so read them through line()
    // afterwards.
    void post(const char* id, const char* task) {
        ASSERT_TRUE(game.tasks->assign_task(QString::fromLatin1(id), QString::fromLatin1(task)));
    }
    // Brings the stock to an exact amount by moving the difference: with 3 held and 20 asked it
    // adds 17, and with equal amounts it does nothing. The amount held is read once, so at most
    // one of the two branches runs.
    void set_stock(const QString& item, int quantity) {
        const int now = game.inventory->get_quantity(item);
        if (now > quantity) game.inventory->remove_item(item, now - quantity);
        if (now < quantity) game.inventory->add_item(item, quantity - now);
    }
};

TEST_F(TaskOverviewTest, SixCardsInOrderBetweenTheDayOnePanelAndTheGoalLog) {
    QWidget* page = main.management_ui.management_section_views.value(
        MainScreen::MANAGEMENT_SECTION_OVERVIEW);
    // itemAt(i)->widget() is null for spacers and nested layouts, so these are passed over and
    // only the order of the widgets counts.
    QStringList order;
    for (int i = 0; i < page->layout()->count(); ++i)
        if (QWidget* w = page->layout()->itemAt(i)->widget()) order << w->objectName();
    EXPECT_EQ(order, (QStringList{"DayOneDecisionPanel", "TaskOverviewPanel", "PlayerGoalLogPanel",
                                  "ManagementOverviewGrid", "ManagementDutyPanel",
                                  "FirstNightRecapPanel"}));
    QWidget* list = game.child<QWidget>(QStringLiteral("TaskOverviewList"));
    ASSERT_EQ(list, main.residents_ui.task_overview_list);
    // Rows go by index with CARD_IDS: title first, then the button's text.
    const QList<std::pair<const char*, const char*>> cards = {
        {"入口值守", "去安排"}, {"厨房做饭", "去安排"},   {"建设施工", "查看工坊"},
        {"外出探索", "查看地图"}, {"治疗伤员", "去治疗"}, {"外出补给", "查看地图"}};
    for (int i = 0; i < CARD_IDS.size(); ++i) {
        QWidget* card = list->layout()->itemAt(i)->widget();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->objectName(), QStringLiteral("TaskCard_") + CARD_IDS[i]);
        EXPECT_EQ(main.residents_ui.task_overview_cards.value(CARD_IDS[i]), card);
        EXPECT_EQ(card->findChild<KitLabel*>(QStringLiteral("Title"))->text(),
                  QString::fromUtf8(cards[i].first));
        EXPECT_EQ(card->findChild<KitButton*>(QStringLiteral("TaskAction_") + CARD_IDS[i])->text(),
                  QString::fromUtf8(cards[i].second));
    }
    // Visibility is asked after a refresh. isVisibleTo(page) tells whether the panel would show if
    // the page did, so the widgets above the page have no say.
    main._refresh_status_view();
    EXPECT_TRUE(game.child<QWidget>(QStringLiteral("TaskOverviewPanel"))->isVisibleTo(page));
}

// A plain TEST, because the fixture's SetUp would move the first goal on and the day-one state
// would be gone.
TEST(TaskOverview, CardsWaitForTheFirstRefreshAndHideOnTheFirstDay) {
    MainScreenGame game;
    MainScreen& main = game.main;
    main._build_tab_view(MainScreen::TAB_MANAGEMENT);  // built, not yet shown
    QWidget* card = game.child<QWidget>(QStringLiteral("TaskCard_guard"));
    ASSERT_NE(card, nullptr);
    // Building the tab does not fill the cards, so the status label still holds its placeholder.
    // This has to be read before select_tab below.
    EXPECT_EQ(card->findChild<KitLabel*>(QStringLiteral("Status"))->text(),
              QStringLiteral("等待刷新"));
    main.select_tab(MainScreen::TAB_MANAGEMENT);
    QWidget* page = main.management_ui.management_section_views.value(
        MainScreen::MANAGEMENT_SECTION_OVERVIEW);
    EXPECT_TRUE(main.management_ui.day_one_decision_panel->isVisibleTo(page));
    for (const char* hidden : {"TaskOverviewPanel", "PlayerGoalLogPanel"})
        EXPECT_FALSE(game.child<QWidget>(QLatin1String(hidden))->isVisibleTo(page)) << hidden;
}

TEST_F(TaskOverviewTest, TheLinesOfANewGameAndAfterPostsChange) {
    const QString supermarket = main._location_display_name(QStringLiteral("supermarket"));
    main._refresh_status_view();
    // 3 water and 3 food units for tomorrow's 4 each.
    const QList<std::pair<QString, QString>> fresh = {
        {"guard", QStringLiteral("已派 0 · 推荐 %1").arg(name("chen"))},
        {"cook", QStringLiteral("已派 0 · 推荐 %1").arg(name("chen"))},
        {"repair", QStringLiteral("暂无工程")},
        {"explore", QStringLiteral("%1 · 队伍空闲 2 人").arg(supermarket)},
        {"treat", QStringLiteral("全员正常")},
        {"supply", QStringLiteral("缺水 1 · 缺食 1")}};
    // One refresh above serves all six cards, so status() is enough here.
    for (const auto& [id, text] : fresh) EXPECT_EQ(status(id), text) << id.toStdString();

    // Everyone able is at work: nobody free, no cook to recommend; the guard may be named again.
    post("chen", "guard");
    post("lin", "cook");
    // The guard card counts chen as posted and still recommends chen, while the cook card next to
    // it finds nobody to recommend once both residents have work.
    EXPECT_EQ(line(QStringLiteral("guard")), QStringLiteral("已派 1 · 推荐 %1").arg(name("chen")));
    EXPECT_EQ(line(QStringLiteral("cook")), QStringLiteral("已派 1 · 推荐 无人"));
    EXPECT_EQ(line(QStringLiteral("explore")), QStringLiteral("%1 · 队伍空闲 0 人").arg(supermarket));
    // The cook saves a unit of food.
    EXPECT_EQ(line(QStringLiteral("supply")), QStringLiteral("缺水 1 · 缺食 0"));
    set_stock(QStringLiteral("clean_water"), 20);
    // Food was already covered, so raising the water alone brings both shortages to zero, and the
    // line changes to its "enough" text.
    EXPECT_EQ(line(QStringLiteral("supply")), QStringLiteral("明早食水够用"));

    // The explore card names the first location whatever the map has selected.
    main.selected_location_id = QStringLiteral("hospital");
    EXPECT_EQ(line(QStringLiteral("explore")), QStringLiteral("%1 · 队伍空闲 0 人").arg(supermarket));
}

TEST_F(TaskOverviewTest, TheConstructionLineNamesTheRoomTheDaysAndTheWorkers) {
    const QString kitchen = main._room_display_name(game_ids::ROOM_KITCHEN);
    // The fields are set by hand, with no call to start_upgrade, so the project runs without any
    // worker. That gives the first expectation its line without the worker part, which appears
    // only when lin is posted to repair.
    game.room_levels.active_upgrade_room_id = game_ids::ROOM_KITCHEN;
    game.room_levels.construction_days_remaining = 2;
    EXPECT_EQ(line(QStringLiteral("repair")), QStringLiteral("%1 · 剩余 2 天").arg(kitchen));
    post("lin", "repair");
    EXPECT_EQ(line(QStringLiteral("repair")), QStringLiteral("%1 · 剩余 2 天 · 工人 1").arg(kitchen));
}

TEST_F(TaskOverviewTest, TreatmentTakesTheFirstInOrderAndSuppliesCountTheDyingAndTheParty) {
    game.resident(QStringLiteral("lin"))->hydration = 10;
    EXPECT_EQ(line(QStringLiteral("treat")), QStringLiteral("需处理：%1 · 缺水").arg(name("lin")));
    // chen comes first in order, though lin is worse off.
    game.resident(QStringLiteral("chen"))->satiety = 20;
    // chen's satiety of 20 is milder than lin's hydration of 10, so a choice by severity would
    // still name lin.
    EXPECT_EQ(line(QStringLiteral("treat")), QStringLiteral("需处理：%1 · 饥饿").arg(name("chen")));

    ResidentVitals* chen = game.resident(QStringLiteral("chen"));
    chen->health = 0.0;
    // The result is asserted because the lines below rest on chen really being in the dying state.
    ASSERT_TRUE(chen->enter_dying(3, QStringLiteral("injury")));
    // chen's satiety is still 20, yet the card says dying: that state goes ahead of hunger.
    EXPECT_EQ(line(QStringLiteral("treat")), QStringLiteral("需处理：%1 · 濒死").arg(name("chen")));
    // The dying and the party still eat: 2 residents need 4 of each.
    game.away_ids = {QStringLiteral("lin")};
    // Exactly the need: two residents at 2 units each make 4, so the shortage is 4 - 4 = 0.
    set_stock(QStringLiteral("clean_water"), 4);
    // The first four characters are the water part. The food part is left out of the comparison.
    EXPECT_EQ(line(QStringLiteral("supply")).left(4), QStringLiteral("缺水 0"));
    // The last eight characters are the count of free members, without the location's name. One
    // resident is dying and the other is away, so it is 0.
    EXPECT_EQ(line(QStringLiteral("explore")).right(8), QStringLiteral("队伍空闲 0 人"));
    ASSERT_TRUE(chen->mark_dead());
    game.away_ids.clear();
    // The dead are passed over, so the card goes on to lin, whose hydration is still 10.
    EXPECT_EQ(line(QStringLiteral("treat")), QStringLiteral("需处理：%1 · 缺水").arg(name("lin")));
}

TEST_F(TaskOverviewTest, EachButtonLeadsToItsPlace) {
    press(QStringLiteral("TaskAction_guard"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    // The guard button opens the resident that its card recommends, on the tasks section.
    EXPECT_EQ(main.selected_status_resident_id, QStringLiteral("chen"));
    EXPECT_EQ(main.current_status_section, MainScreen::STATUS_SECTION_TASKS);

    // Each press leaves the management tab, so every round has to select it again first.
    for (const char* card : {"explore", "supply"}) {
        main.select_tab(MainScreen::TAB_MANAGEMENT);
        press(QStringLiteral("TaskAction_") + QLatin1String(card));
        EXPECT_EQ(main.current_tab, MainScreen::TAB_EXPLORE) << card;
    }

    main.select_tab(MainScreen::TAB_MANAGEMENT);
    press(QStringLiteral("TaskAction_repair"));
    // The pointer is tested before it is used, so a workshop view that was never made fails the
    // check and does not crash.
    EXPECT_TRUE(main.shell_ui.workshop_view && main.shell_ui.workshop_view->isVisible());
    // Opening the workshop also moves the current tab to the shelter.
    EXPECT_EQ(main.current_tab, MainScreen::TAB_SHELTER);
    main._close_workshop();

    main.select_tab(MainScreen::TAB_MANAGEMENT);
    press(QStringLiteral("TaskAction_treat"));
    // With nobody in need the button stays on its tab and answers with a toast only.
    EXPECT_EQ(main.current_tab, MainScreen::TAB_MANAGEMENT);
    EXPECT_EQ(game.toasts.last(), QStringLiteral("当前没有需要治疗的居民"));
    game.resident(QStringLiteral("lin"))->energy = 5;
    // The test asks for no refresh after lowering lin's energy, so the click itself has to find
    // the patient.
    press(QStringLiteral("TaskAction_treat"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    EXPECT_EQ(main.selected_status_resident_id, QStringLiteral("lin"));
    EXPECT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_DETAIL);
    EXPECT_EQ(main.current_status_section, MainScreen::STATUS_SECTION_PROFILE);

    // Nobody idle: the cook button only shows the residents tab, with its toast; no post moves.
    post("chen", "guard");
    // Rest is an assignment too, so lin is not idle and may not be pulled away to cook. The last
    // expectation checks that lin keeps it.
    post("lin", "rest");
    main.select_tab(MainScreen::TAB_MANAGEMENT);
    press(QStringLiteral("TaskAction_cook"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    EXPECT_EQ(game.toasts.last(), QStringLiteral("没有可安排做饭的居民"));
    EXPECT_EQ(rec::get_text(game.task_assignments(), "lin"), game_ids::TASK_REST);
}

TEST_F(TaskOverviewTest, TheGoalLogShowsTheCurrentGoalAndItsTwoWaysOn) {
    QWidget* panel = game.child<QWidget>(QStringLiteral("PlayerGoalLogPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel, main.management_ui.management_goal_panel);
    EXPECT_GE(panel->minimumHeight(), 380);
    const GoalsUi& ui = main.goals_ui;
    // The snapshot is taken before any button is pressed, and the labels and the destination below
    // are all compared with it.
    const Record goal = game.goals->current_snapshot();
    // Asserted, since the rest of the test only makes sense for the goal that follows the one
    // SetUp completed.
    ASSERT_EQ(rec::get_text(goal, "goal_id"), QStringLiteral("complete_first_exploration"));
    EXPECT_EQ(ui.goal_log_title->text(), rec::get_text(goal, "title"));
    EXPECT_EQ(ui.goal_log_title->objectName(), QStringLiteral("PlayerGoalLogTitle"));
    EXPECT_EQ(ui.goal_log_description->text(), rec::get_text(goal, "description"));
    // Only the end is compared, so the label may put words of its own before the progress text.
    EXPECT_TRUE(ui.goal_log_progress->text().endsWith(rec::get_text(goal, "progress_text")));
    EXPECT_EQ(ui.goal_log_progress_bar->objectName(), QStringLiteral("PlayerGoalLogProgressBar"));
    EXPECT_EQ(ui.goal_log_icon->objectName(), QStringLiteral("PlayerGoalLogIcon"));
    EXPECT_TRUE(ui.goal_chapters_label->isHidden());
    bool heading = false;
    // The heading has no name to look it up by here, so the labels of the panel are searched for
    // its text.
    for (KitLabel* label : panel->findChildren<KitLabel*>())
        heading = heading || label->text() == QStringLiteral("当前目标");
    EXPECT_TRUE(heading);
    EXPECT_EQ(ui.goal_route_button->text(), QStringLiteral("查看路线"));
    EXPECT_EQ(ui.goal_log_action_button->text(),
              rec::get_text(goal, "action_label") + QStringLiteral("  ›"));

    press(QStringLiteral("PlayerGoalRouteButton"));
    EXPECT_TRUE(ui.goal_center_view->isVisible());
    main._close_goal_center();
    EXPECT_FALSE(ui.goal_center_view->isVisible());
    press(QStringLiteral("PlayerGoalLogActionButton"));
    EXPECT_EQ(main.current_tab, rec::get_text(goal, "destination_tab"));
}

TEST_F(TaskOverviewTest, GrabOfTheTodayPage) {
    game.resident(QStringLiteral("lin"))->hydration = 20;
    // Unlike the construction line test, this goes through start_upgrade, and the result is
    // asserted so that the pictures show a project under way.
    ASSERT_TRUE(game.room_levels.start_upgrade(game_ids::ROOM_WORKSHOP, {QStringLiteral("lin")},
                                               1, 2));
    post("lin", "repair");
    post("chen", "guard");
    main._refresh_status_view();
    QApplication::processEvents();  // the first goal's completion toast shows
    game.step(10.0);                // and goes
    game.grab(QStringLiteral("management_task_overview"));
    // The first picture is taken before any scrolling. The goal log and the summary cards are each
    // scrolled into view before their own picture.
    main.management_ui.management_scroll->ensureWidgetVisible(
        main.management_ui.management_goal_panel, 0, 0);
    game.grab(QStringLiteral("management_goal_log"));
    main.management_ui.management_scroll->ensureWidgetVisible(
        main.management_ui.management_overview_grid, 0, 0);
    game.grab(QStringLiteral("management_summary_cards"));
}

}  // namespace
