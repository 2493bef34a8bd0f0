// The goal screens on a new game: the next-step button and its advice, where a tap leads, the
// goal centre, the fact sync and the completion toast.

#include "support/calendar_steps.h"
#include "support/main_screen_game.h"

#include "building/room_level_state.h"
#include "main/modules/main_screen_goals.h"
#include "main/modules/main_screen_shell.h"
#include "threat/threat_config.h"
#include "time/calendar_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/layers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// set_gaps empties these three before it refills canned_food alone, so leftover bars or dried meat
// cannot cover part of a food gap.
const QStringList FOOD_ITEMS = {QStringLiteral("canned_food"), QStringLiteral("energy_bar"),
                                QStringLiteral("dried_meat")};

// GoogleTest builds a new fixture for each test, so stocks, goal progress and selected tabs do not
// leak from one test to the next. The tests change the game's parts directly and then read the
// outcome from the screen: tracker_text() takes the button's label as it stands, advice() redraws
// it first, and kind() asks for the current advice without touching the label. Pick the reader
// with care, since a test about automatic redraws proves nothing if it goes through advice().
class GoalsTest : public ::testing::Test {
protected:
    // Qt reports a child as visible only while its ancestors are shown, so the isVisible() checks
    // below need the main screen up.
    void SetUp() override { game.main.show(); }

    // Must stay above main and ui: members are initialised in declaration order, and both
    // references bind into this object.
    MainScreenGame game;
    MainScreen& main = game.main;
    GoalsUi& ui = game.main.goals_ui;

    QString tracker_text() { return ui.goal_tracker_action_button->text(); }
    // Forces a redraw before reading, for tests that poke fields directly and so may give the
    // button no notice to follow.
    QString advice() {
        main._refresh_primary_action();
        return tracker_text();
    }
    static QString name(const QString& id) { return ResidentRosterTables::display_name_of(id); }
    // Computed from the game at the moment of the call, so it can differ from what the button
    // still shows.
    QString kind() { return rec::get_text(main._primary_action_snapshot(), "kind"); }

    // The first night is over in the goal chain, so the first day's decision no longer holds.
    void pass_first_goal() { game.goals->set_progress(QStringLiteral("absolute_day"), 2); }
    void set_guard(const QString& id) { game.tasks->assign_task(id, game_ids::TASK_GUARD); }
    // Tomorrow's needs with everyone on the normal ration, as the rations reckon them.
    int need(const QString& resource) {
        // Every resident gets the "normal" policy, whatever ration is set in the game. Water is
        // scaled by the game's water factor; food takes a neutral 1.0 there but counts the cooks'
        // work and the kitchen's passive saving. The figure holds for the moment of the call.
        Record policies = Record::object();
        for (const QString& id : main._resident_ids()) policies[to_std(id)] = "normal";
        return resource == QLatin1String("water")
                   ? game.daily_survival->required_units(resource, policies, game.water_factor())
                   : game.daily_survival->required_units(resource, policies, 1.0,
                                                         main._effective_kitchen_cook_units(),
                                                         main._kitchen_passive_food_reduction());
    }
    void set_stock(const QString& item, int quantity) {
        // The inventory is changed by differences, so the target is turned into one: with 5 held
        // and 2 wanted, 3 are removed. When the stock already matches, neither call is made.
        const int now = game.inventory->get_quantity(item);
        if (now > quantity) game.inventory->remove_item(item, now - quantity);
        if (now < quantity) game.inventory->add_item(item, quantity - now);
    }
    // Water and food stock short of tomorrow's needs by the given gaps.
    void set_gaps(int water_gap, int food_gap) {
        // With a need of 6 and a gap of 2, 4 units are stocked. The clamp keeps the target from
        // going negative, so a gap larger than the need leaves an empty stock and a smaller real
        // gap than asked for. A gap of 0 stocks exactly the need, with nothing to spare.
        set_stock(QStringLiteral("clean_water"), std::max(0, need(QStringLiteral("water")) - water_gap));
        for (const QString& item : FOOD_ITEMS) set_stock(item, 0);
        set_stock(QStringLiteral("canned_food"), std::max(0, need(QStringLiteral("food")) - food_gap));
    }
    void reach_free_survival() {
        // Progress may be offered for goals that are still locked; it is recorded and counts once
        // the chain gets there. A value of 2 is enough for all eight of these facts.
        for (const char* key : {"completed_exploration", "kitchen_level", "bedroom_level",
                                "scanned_signal", "recruited_resident_count", "workshop_level",
                                "owned_perception_core", "completed_core_research"})
            game.goals->set_progress(QLatin1String(key), 2);
        // The day comes last. If the first goal is still open, this is what completes it, and the
        // facts recorded above then carry the chain through to its end in one cascade.
        game.goals->set_progress(QStringLiteral("absolute_day"), 7);
    }
    // Runs the events posted so far, which is when the completion toast, the late focus and the
    // replaced list widgets are dealt with.
    void end_of_frame() { QCoreApplication::processEvents(); }
    KitLabel* center_label(const QString& path) {
        return ui.goal_center_view->findChild<KitLabel*>(path);
    }
    // A rebuilt list's old widgets stay until the end of the frame, hidden; the new ones are
    // shown by then.
    QWidget* shown_chapter(const QString& chapter_id) {
        end_of_frame();
        // Old and new cards can share this object name, so the hidden flag tells them apart.
        // isHidden() looks at the card's own state, not at whether the goal centre around it is
        // open. The result is null when no shown card matches.
        for (QWidget* card : ui.goal_center_chapters->findChildren<QWidget*>(
                 QStringLiteral("PlayerGoalChapter_") + chapter_id, Qt::FindDirectChildrenOnly))
            if (!card->isHidden()) return card;
        return nullptr;
    }
    QStringList route_rows() {
        end_of_frame();
        QStringList rows;
        // children() also holds the layout and other helpers; the cast and the name check leave
        // the real rows. They come out in the order they were added, which lets the tests index
        // them, as "title|state|badge". Each row must contain all three labels, because the
        // pointers are used unchecked.
        for (QObject* child : ui.goal_center_route->children())
            if (auto* row = qobject_cast<QWidget*>(child);
                row && !row->objectName().isEmpty() && !row->isHidden())
                rows << row->findChild<KitLabel*>(QStringLiteral("Title"))->text() + QLatin1Char('|') +
                            row->findChild<KitLabel*>(QStringLiteral("State"))->text() +
                            QLatin1Char('|') +
                            row->findChild<KitLabel*>(QStringLiteral("Badge"))->text();
        return rows;
    }
};

TEST_F(GoalsTest, TrackerSitsInTheHeaderRowJustBeforeTheSettingsButtonAndTheCentreIsAHiddenOverlay) {
    ASSERT_NE(ui.goal_tracker_action_button, nullptr);
    // Looked up by object name and then compared with the member, which ties the name and the
    // pointer to the same button.
    KitButton* tracker = game.child<KitButton>(QStringLiteral("PlayerGoalTracker"));
    EXPECT_EQ(tracker, ui.goal_tracker_action_button);
    QWidget* row = main.findChild<QWidget*>(QStringLiteral("StatusRow"));
    auto* layout = qobject_cast<QHBoxLayout*>(row->layout());
    // Together the two index checks fix the end of the row: the settings button is the last item
    // and the tracker the one before it.
    const int settings = layout->indexOf(main.shell_ui.settings_button);
    EXPECT_EQ(layout->indexOf(tracker), settings - 1);
    EXPECT_EQ(settings, layout->count() - 1);
    EXPECT_TRUE(tracker->elide_text());
    EXPECT_GE(tracker->minimumHeight(), 84);

    QWidget* centre = game.child<QWidget>(QStringLiteral("PlayerGoalCenter"));
    ASSERT_EQ(centre, ui.goal_center_view);
    EXPECT_EQ(centre->parentWidget(), &main);
    EXPECT_EQ(draw_layer(centre), 350);
    EXPECT_FALSE(centre->isVisible());
    // The centre is a direct child of the main screen, so its geometry is in the same coordinates
    // as main.rect() and equality means it covers the whole screen.
    EXPECT_EQ(centre->geometry(), main.rect());
    EXPECT_EQ(ui.goal_center_section_views.keys(), QList<QString>{QStringLiteral("survival")});
    EXPECT_NE(centre->findChild<QWidget*>(QStringLiteral("GoalCenterSurvivalSection")), nullptr);
    EXPECT_NE(centre->findChild<QWidget*>(QStringLiteral("PlayerGoalChapterGrid")), nullptr);
    EXPECT_NE(centre->findChild<QWidget*>(QStringLiteral("PlayerGoalRouteList")), nullptr);
    // These are the texts before the centre is first opened; opening it puts the current goal's
    // action and the chapter name in their place.
    EXPECT_EQ(ui.goal_center_action_button->text(), QStringLiteral("前往执行"));
    EXPECT_EQ(ui.goal_center_route_heading->text(), QStringLiteral("当前章节"));
}

TEST_F(GoalsTest, ANewGameStartsOnTheFirstDaysDecisionWithTheFactsPushed) {
    EXPECT_EQ(tracker_text(), QStringLiteral("下一步 · 决定今天优先处理什么  ›"));
    EXPECT_EQ(ui.goal_tracker_action_button->toolTip(),
              QStringLiteral("明早食水、入口值守和次日降雨机会同时存在；点击并排比较代价。"));
    // Nothing here calls the sync, so these values must have been pushed while the game started.
    // The day stands at 1 and the first goal needs 2, so that goal is still open.
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("absolute_day")), 1);
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("kitchen_level")), 1);
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("bedroom_level")), 1);
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("workshop_level")), 1);
}

TEST_F(GoalsTest, HealthAdviceComesFirstOnlyWhenHealthIsTheWeakestVital) {
    ResidentVitals* lin = game.resident(QStringLiteral("lin"));
    ResidentVitals* chen = game.resident(QStringLiteral("chen"));
    // Hydration is lower than health: not a health case.
    lin->change_health(20 - lin->health);
    lin->change_hydration(10 - lin->hydration);
    EXPECT_EQ(kind(), QStringLiteral("day_one_decision"));

    // With hydration at 90, the health of 20 is now the lowest vital, and the same injury becomes
    // the advice.
    lin->change_hydration(90 - lin->hydration);
    EXPECT_EQ(advice(), QStringLiteral("紧急 · 救治%1：重伤 20/100  ›").arg(name(QStringLiteral("lin"))));
    // The snapshot carries the resident and the vital as well as the text, and a tap needs both to
    // open the right page.
    const Record snapshot = main._primary_action_snapshot();
    EXPECT_EQ(rec::get_text(snapshot, "resident_id"), QStringLiteral("lin"));
    EXPECT_EQ(rec::get_text(snapshot, "vital_id"), QStringLiteral("health"));
    EXPECT_TRUE(rec::get_flag(snapshot, "emergency"));

    // A tie goes to the earlier id; a lower health wins otherwise.
    chen->change_health(20 - chen->health);
    EXPECT_EQ(rec::get_text(main._primary_action_snapshot(), "resident_id"), QStringLiteral("chen"));
    // The label shows a whole number: 18.4 reads as 18. It is also below lin's 20, so chen now
    // wins on health and not on id order.
    chen->change_health(18.4 - chen->health);
    EXPECT_EQ(advice(), QStringLiteral("紧急 · 救治%1：重伤 18/100  ›").arg(name(QStringLiteral("chen"))));

    // A dying resident wins, also over a resident with an issue earlier in id order.
    chen->change_health(12 - chen->health);
    lin->change_health(-lin->health);
    // Health at 0 may already have put lin in the dying state; enter_dying is called only if it
    // has not.
    ASSERT_TRUE(lin->is_dying || lin->enter_dying(3, QStringLiteral("injury")));
    EXPECT_EQ(advice(), QStringLiteral("紧急 · 救治%1：濒死 0/100  ›").arg(name(QStringLiteral("lin"))));
}

TEST_F(GoalsTest, TheLadderBelowHealthInOrder) {
    // Day one wins even with no guard and a supply gap.
    set_gaps(2, 0);
    ASSERT_EQ(main._task_count(main._get_task_assignments(), game_ids::TASK_GUARD), 0);
    EXPECT_EQ(advice(), QStringLiteral("下一步 · 决定今天优先处理什么  ›"));

    // With the first goal passed, the water gap set above surfaces, still ahead of the missing
    // guard.
    pass_first_goal();
    EXPECT_EQ(advice(), QStringLiteral("紧急 · 明早缺水2  ›"));
    set_gaps(2, 1);
    EXPECT_EQ(advice(), QStringLiteral("紧急 · 明早缺水2、缺食1  ›"));
    // A side without a gap drops out of the text: no water part appears here, just as food was
    // absent from the first case.
    set_gaps(0, 3);
    EXPECT_EQ(advice(), QStringLiteral("紧急 · 明早缺食3  ›"));
    // The food gap of 3 is still there, so this shows that a ration already pending outranks the
    // forecast for tomorrow.
    game.daily_survival->pending_shortage = Record::object({{"absolute_day", 2}});
    EXPECT_EQ(advice(), QStringLiteral("紧急 · 处理当前配给  ›"));
    EXPECT_EQ(ui.goal_tracker_action_button->toolTip(),
              QStringLiteral("下一次配给库存不足，点击查看食水库存与需求。"));
    game.daily_survival->pending_shortage = Record::object();
    // Both supply steps have to be cleared, the pending ration and the gaps, before the guard
    // advice can show.
    set_gaps(0, 0);

    EXPECT_EQ(advice(), QStringLiteral("紧急 · 安排一名值守者  ›"));
    set_guard(QStringLiteral("chen"));

    const int severe = game.threat->config->severe_warning_pressure;
    // Pins the configured threshold, so a change in the config stops the test here. The threshold
    // is inclusive: 59 gives no defence advice and 60 does.
    ASSERT_EQ(severe, 60);
    game.threat->pressure = severe - 1;
    EXPECT_NE(kind(), QStringLiteral("defense"));
    game.threat->pressure = severe;
    EXPECT_EQ(advice(), QStringLiteral("紧急 · 袭击迫近：检查防线  ›"));
    EXPECT_EQ(ui.goal_tracker_action_button->toolTip(), game.threat->warning_text(false));
    game.threat->pressure = 0;

    // The upgrade is set by hand, without start_upgrade, since the advice needs no more than the
    // room and the days left.
    game.room_levels.active_upgrade_room_id = game_ids::ROOM_KITCHEN;
    // Zero days left is still announced as one day, because the text never goes below 1 while an
    // upgrade is active.
    game.room_levels.construction_days_remaining = 0;
    EXPECT_EQ(advice(), QStringLiteral("下一步 · %1施工剩1天  ›")
                            .arg(main._room_display_name(game_ids::ROOM_KITCHEN)));
    game.room_levels.active_upgrade_room_id.clear();

    EXPECT_EQ(advice(), QStringLiteral("下一步 · 完成首次外出搜索  ›"));
    // With the goal chain finished and no step above it active, the advice falls through to the
    // day's to-do list.
    reach_free_survival();
    EXPECT_EQ(advice(), QStringLiteral("下一步 · 查看今日待办  ›"));
}

// Nothing below asks the button to redraw: each change is a hub notice, and the button on
// the shelter tab follows it.
TEST_F(GoalsTest, TheButtonFollowsTheHubWithoutATabSwitch) {
    ASSERT_EQ(main.current_tab, MainScreen::TAB_SHELTER);
    pass_first_goal();
    // 40 of each leaves room for what two mornings consume. A smaller stock could open a supply
    // gap later on, and that would outrank the construction text.
    set_stock(QStringLiteral("clean_water"), 40);
    set_stock(QStringLiteral("canned_food"), 40);
    EXPECT_EQ(tracker_text(), QStringLiteral("紧急 · 安排一名值守者  ›"));
    // A post change.
    set_guard(QStringLiteral("chen"));
    EXPECT_EQ(tracker_text(), QStringLiteral("下一步 · 完成首次外出搜索  ›"));
    // A stock change.
    set_stock(QStringLiteral("clean_water"), need(QStringLiteral("water")) - 2);
    EXPECT_EQ(tracker_text(), QStringLiteral("紧急 · 明早缺水2  ›"));
    set_stock(QStringLiteral("clean_water"), 40);
    EXPECT_EQ(tracker_text(), QStringLiteral("下一步 · 完成首次外出搜索  ›"));

    // A room upgrade counts down at each morning and its end gives the goal back.
    const QString workshop = main._room_display_name(game_ids::ROOM_WORKSHOP);
    const QString lin = QStringLiteral("lin");
    // A two-day upgrade with lin as its crew. The repair task and its lock are set separately
    // below, so that lin is at work on it when the mornings pass.
    ASSERT_TRUE(game.room_levels.start_upgrade(game_ids::ROOM_WORKSHOP, {lin},
                                               game.calendar->absolute_day(), 2));
    ASSERT_TRUE(game.tasks->assign_task(lin, game_ids::TASK_REPAIR));
    game.tasks->set_resident_task_locked(lin, game_ids::TASK_REPAIR, true);
    EXPECT_EQ(tracker_text(), QStringLiteral("下一步 · %1施工剩2天  ›").arg(workshop));
    const auto next_morning = [&] { advance_to_next_morning(*game.calendar); };
    next_morning();
    ASSERT_EQ(game.room_levels.construction_days_remaining, 1);
    EXPECT_EQ(tracker_text(), QStringLiteral("下一步 · %1施工剩1天  ›").arg(workshop));
    // The second morning takes the count from 1 to the end: the workshop goes from level 1 to 2
    // and the construction advice disappears. The goal chain is still at the first expedition, so
    // that is what returns.
    next_morning();
    ASSERT_EQ(game.room_levels.room_level(game_ids::ROOM_WORKSHOP), 2);
    EXPECT_EQ(tracker_text(), QStringLiteral("下一步 · 完成首次外出搜索  ›"));
}

TEST_F(GoalsTest, ATapFollowsTheAdviceOfTheMomentNotTheLabel) {
    EXPECT_EQ(tracker_text(), QStringLiteral("下一步 · 决定今天优先处理什么  ›"));
    // The chain moves on without the button being redrawn; the tap asks again.
    set_gaps(0, 0);
    // Blocked signals keep the goal change from reaching the button, which leaves its label out of
    // date on purpose.
    game.goals->blockSignals(true);
    pass_first_goal();
    game.goals->blockSignals(false);
    EXPECT_EQ(tracker_text(), QStringLiteral("下一步 · 决定今天优先处理什么  ›"));
    // Had the tap followed the old label, it would have opened the management tab, where the
    // day-one advice leads.
    QTest::mouseClick(ui.goal_tracker_action_button, Qt::LeftButton);
    // Nobody on guard: chen is the recommended guard, so his posts open.
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    EXPECT_EQ(main.selected_status_resident_id, QStringLiteral("chen"));
}

TEST_F(GoalsTest, EachAdviceLeadsToItsPlace) {
    QTest::mouseClick(ui.goal_tracker_action_button, Qt::LeftButton);
    EXPECT_EQ(main.current_tab, MainScreen::TAB_MANAGEMENT);
    EXPECT_EQ(main.current_management_section, MainScreen::MANAGEMENT_SECTION_OVERVIEW);

    // A health case opens that resident's page on health.
    ResidentVitals* chen = game.resident(QStringLiteral("chen"));
    // Chen at 15 is a health case, which ranks above the day-one decision that still holds at this
    // point.
    chen->change_health(15 - chen->health);
    main._go_to_primary_action();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    EXPECT_EQ(main.selected_status_resident_id, QStringLiteral("chen"));
    EXPECT_EQ(main.selected_status_vital_id, QStringLiteral("health"));
    // Lifts chen well clear of the health case; otherwise it would outrank every step tested
    // below.
    chen->change_health(100);

    pass_first_goal();
    game.daily_survival->pending_shortage = Record::object({{"absolute_day", 2}});
    // Starting from the shelter tab makes the arrival elsewhere the work of the call and not a
    // leftover of an earlier step.
    main.select_tab(MainScreen::TAB_SHELTER);
    main._go_to_primary_action();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_MANAGEMENT);
    EXPECT_EQ(main.current_management_section, MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    game.daily_survival->pending_shortage = Record::object();
    set_gaps(0, 0);

    // Nobody able to guard: the tasks section and the toast.
    game.tasks->assign_task(QStringLiteral("lin"), QStringLiteral("repair"));
    game.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_REPAIR);
    ASSERT_EQ(kind(), game_ids::TASK_GUARD);
    // The toast list is compared as a whole below, so earlier entries must be gone.
    game.clear_logs();
    main.select_tab(MainScreen::TAB_SHELTER);
    main._go_to_primary_action();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    EXPECT_EQ(main.current_status_section, MainScreen::STATUS_SECTION_TASKS);
    EXPECT_EQ(game.toasts, QStringList{QStringLiteral("当前没有能够承担入口值守的居民")});
    // Fills the post and ends the guard step, so the steps below it can be reached.
    set_guard(QStringLiteral("lin"));

    // The threat and a running upgrade lead to the management tab.
    game.threat->pressure = 80;
    main._go_to_primary_action();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_MANAGEMENT);
    EXPECT_EQ(main.current_management_section, MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    game.threat->pressure = 0;
    game.room_levels.active_upgrade_room_id = game_ids::ROOM_KITCHEN;
    main.select_tab(MainScreen::TAB_SHELTER);
    main._go_to_primary_action();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_MANAGEMENT);
    EXPECT_EQ(main.current_management_section, MainScreen::MANAGEMENT_SECTION_OVERVIEW);
    game.room_levels.active_upgrade_room_id.clear();

    // The current goal: the first expedition opens the explore tab on the supermarket.
    main.select_tab(MainScreen::TAB_SHELTER);
    main._go_to_primary_action();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_EXPLORE);
    EXPECT_EQ(main.selected_location_id, QStringLiteral("supermarket"));

    // A room goal opens the workshop on that room, a comm goal the comm tab.
    game.goals->set_progress(QStringLiteral("completed_exploration"), 1);
    main._go_to_primary_action();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_SHELTER);
    EXPECT_TRUE(main.shell_ui.workshop_view->isVisible());
    EXPECT_EQ(main.selected_workshop_room_id, game_ids::ROOM_KITCHEN);
    main._close_workshop();
    // Kitchen and bedroom are both completed, so the chain goes past the room goals to the radio
    // scan, which belongs to the comm tab.
    game.goals->set_progress(QStringLiteral("kitchen_level"), 2);
    game.goals->set_progress(QStringLiteral("bedroom_level"), 2);
    main._go_to_primary_action();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_COMM);

    // Free survival lands on the management overview.
    reach_free_survival();
    main._go_to_primary_action();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_MANAGEMENT);
    // The focus waits for the end of the frame and needs the management tab's list.
    end_of_frame();
}

TEST_F(GoalsTest, ACascadeOfCompletionsGivesOneToastAtTheEndOfTheFrame) {
    // The chain is still at its first goal, so these two facts are recorded for locked goals and
    // complete nothing yet.
    game.goals->set_progress(QStringLiteral("kitchen_level"), 2);
    game.goals->set_progress(QStringLiteral("completed_exploration"), 1);
    game.clear_logs();
    // Day 2 completes the first night; the recorded expedition and kitchen level then complete the
    // next two goals in the same call. That makes three completions, while the toast waits for the
    // end of the frame.
    game.goals->set_progress(QStringLiteral("absolute_day"), 2);
    EXPECT_TRUE(game.toasts.isEmpty());
    EXPECT_TRUE(main.goal_completion_feedback_pending);
    end_of_frame();
    EXPECT_EQ(game.toasts, QStringList{QStringLiteral("任务完成：连续完成 3 项\n下一步：扩建卧室")});
    // The sounds are not merged: three completions play three, though there is a single toast.
    EXPECT_EQ(game.sounds.count(QStringLiteral("goal_complete")), 3);
    EXPECT_FALSE(main.goal_completion_feedback_pending);
    EXPECT_TRUE(main.pending_goal_completion_titles.isEmpty());

    game.clear_logs();
    // A lone completion is named in the toast; the count form is for several at once.
    game.goals->set_progress(QStringLiteral("bedroom_level"), 2);
    end_of_frame();
    EXPECT_EQ(game.toasts, QStringList{QStringLiteral("任务完成：扩建卧室\n下一步：搜索无线电频段")});

    game.clear_logs();
    // Four of the ten goals are done by now, so six remain to be completed together. With no goal
    // left, the second line announces long-term survival instead of a next step.
    reach_free_survival();
    end_of_frame();
    EXPECT_EQ(game.toasts, QStringList{QStringLiteral("任务完成：连续完成 6 项\n进入长期生存")});
}

TEST_F(GoalsTest, TheGoalCentreShowsTheCurrentGoalTheChaptersAndTheChaptersGoals) {
    game.goals->set_progress(QStringLiteral("bedroom_level"), 2);  // recorded, still locked
    main._toggle_goal_center();
    ASSERT_TRUE(ui.goal_center_view->isVisible());
    EXPECT_EQ(ui.goal_center_meta->text(), QStringLiteral("进行中 · 站稳脚跟 · 第 1/10 项"));
    EXPECT_EQ(ui.goal_center_title->text(), QStringLiteral("熬过第一夜"));
    EXPECT_EQ(ui.goal_center_action_button->text(), QStringLiteral("检查夜间防御  ›"));
    // The bar runs in the goal's own units: day 1 of the 2 that the first night needs.
    EXPECT_EQ(ui.goal_center_progress_bar->maximum(), 2);
    EXPECT_EQ(ui.goal_center_progress_bar->value(), 1);
    EXPECT_EQ(ui.goal_center_route_heading->text(), QStringLiteral("当前章节 · 站稳脚跟"));
    const QStringList first = route_rows();
    ASSERT_EQ(first.size(), 2);
    EXPECT_TRUE(first[0].startsWith(QStringLiteral("1. 熬过第一夜|进行中 · ")));
    EXPECT_TRUE(first[0].endsWith(QStringLiteral("|进行中")));
    EXPECT_EQ(first[1], QStringLiteral("2. 完成首次外出搜索|未解锁 · 等待前置任务|未解锁"));

    QWidget* chapter = shown_chapter(QStringLiteral("first_footing"));
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->findChild<KitLabel*>(QStringLiteral("Name"))->text(), QStringLiteral("→  站稳脚跟"));
    EXPECT_EQ(chapter->findChild<KitLabel*>(QStringLiteral("Count"))->text(), QStringLiteral("0 / 2 项完成"));

    // The chapter moves on; the locked goal whose fact is in shows it.
    game.goals->set_progress(QStringLiteral("absolute_day"), 2);
    game.goals->set_progress(QStringLiteral("completed_exploration"), 1);
    EXPECT_EQ(ui.goal_center_route_heading->text(), QStringLiteral("当前章节 · 扩建庇护所"));
    const QStringList second = route_rows();
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0], QStringLiteral("3. 升级厨房|进行中 · %1|进行中")
                             .arg(rec::get_text(game.goals->current_snapshot(), "progress_text")));
    // Index 3 is the fourth goal in the chain. Its id is checked first, so a reordered chain fails
    // here and not in the text comparison.
    const Record bedroom = game.goals->goal_snapshots().value(3);
    ASSERT_EQ(rec::get_text(bedroom, "goal_id"), QStringLiteral("expand_bedroom"));
    EXPECT_EQ(second[1], QStringLiteral("4. 扩建卧室|未解锁 · 已记录 %1|未解锁")
                             .arg(rec::get_text(bedroom, "progress_text")));
    // Looked up again because the list has been rebuilt and the earlier pointer belongs to a
    // replaced card.
    chapter = shown_chapter(QStringLiteral("first_footing"));
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->findChild<KitLabel*>(QStringLiteral("Name"))->text().left(1),
              QStringLiteral("✓"));

    // The route: the goal centre closes and the workshop opens on the kitchen... then the
    // cancel key closes the workshop first, the centre next.
    main._toggle_goal_center();
    EXPECT_FALSE(ui.goal_center_view->isVisible());
    main._toggle_goal_center();
    // Opened directly, the workshop leaves the goal centre open, which gives the two open views
    // needed for the closing order.
    main._open_workshop(game_ids::ROOM_KITCHEN);
    ASSERT_TRUE(ui.goal_center_view->isVisible());
    EXPECT_TRUE(main._handle_cancel());
    EXPECT_FALSE(main.shell_ui.workshop_view->isVisible());
    EXPECT_TRUE(ui.goal_center_view->isVisible());
    EXPECT_TRUE(main._handle_cancel());
    EXPECT_FALSE(ui.goal_center_view->isVisible());
    // False means there was nothing left to close; the two calls before it returned true because
    // each closed a view.
    EXPECT_FALSE(main._handle_cancel());
    main._toggle_goal_center();
    // The same closing, this time through the real key event on the main screen.
    QTest::keyClick(&main, Qt::Key_Escape);
    EXPECT_TRUE(ui.goal_center_view->isHidden());

    main._toggle_goal_center();
    QTest::mouseClick(ui.goal_center_view->findChild<KitButton*>(QStringLiteral("ClosePlayerGoalCenterButton")),
                      Qt::LeftButton);
    EXPECT_FALSE(ui.goal_center_view->isVisible());
    main._toggle_goal_center();
    // The kitchen upgrade is the current goal, so the action button has to close the centre as
    // well as open the workshop on that room.
    QTest::mouseClick(ui.goal_center_action_button, Qt::LeftButton);
    EXPECT_FALSE(ui.goal_center_view->isVisible());
    EXPECT_TRUE(main.shell_ui.workshop_view->isVisible());
    EXPECT_EQ(main.selected_workshop_room_id, game_ids::ROOM_KITCHEN);
}

TEST_F(GoalsTest, InFreeSurvivalTheCentreLooksBackOnTheLastChapter) {
    reach_free_survival();
    // With the chain finished there is no current chapter, so the centre falls back on the last
    // one and lists its four goals as done.
    main._toggle_goal_center();
    EXPECT_EQ(ui.goal_center_meta->text(), QStringLiteral("长期生存 · 教学路线已完成"));
    EXPECT_EQ(ui.goal_center_route_heading->text(), QStringLiteral("章节回顾 · 核心之谜"));
    const QStringList rows = route_rows();
    ASSERT_EQ(rows.size(), 4);
    for (const QString& row : rows) EXPECT_TRUE(row.endsWith(QStringLiteral("|已完成|已完成"))) << row.toStdString();
    EXPECT_EQ(ui.goal_center_action_button->text(), QStringLiteral("查看今日待办  ›"));
}

TEST_F(GoalsTest, TheFactSyncPushesEveryFactFromTheLiveGame) {
    // Writes the level straight into the map, bypassing the upgrade process, so the sync has to
    // read the room's live level.
    game.room_levels.room_levels.insert(game_ids::ROOM_KITCHEN, 2);
    game.inventory->add_item(QStringLiteral("perception_core"), 1);
    game.recruitment->scan_count = 1;
    main._synchronize_goal_facts();
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("kitchen_level")), 2);
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("owned_perception_core")), 1);
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("scanned_signal")), 1);
    // Nothing in the setup concerns expeditions or core research, so these two stay at 0.
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("completed_exploration")), 0);
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("completed_core_research")), 0);
    // Offers that raise nothing change nothing.
    game.room_levels.room_levels.insert(game_ids::ROOM_KITCHEN, 1);
    main._synchronize_goal_facts();
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("kitchen_level")), 2);
}

TEST_F(GoalsTest, ShotsOfTheTrackerAndTheGoalCentre) {
    // Gives the pictures some variety: one goal done, the expedition current and the kitchen goal
    // locked with its fact recorded.
    game.goals->set_progress(QStringLiteral("absolute_day"), 2);
    game.goals->set_progress(QStringLiteral("kitchen_level"), 2);
    main._refresh_goal_ui();
    // Two text sizes, two screen shapes and two views give eight pictures. The checks ask only
    // that each picture exists, not what it looks like.
    for (const bool large : {false, true}) {
        main.set_large_text_enabled(large);
        const QString suffix = large ? QStringLiteral("_large") : QString();
        for (const QSize size : {QSize(1080, 1920), QSize(1920, 1080)}) {
            const QString shape = size.width() < size.height() ? QStringLiteral("portrait")
                                                               : QStringLiteral("wide");
            // The previous pass leaves the centre open, and it would cover the tracker. Closing it
            // first also means the toggle below opens it and does not close it.
            main._close_goal_center();
            EXPECT_FALSE(game.grab(QStringLiteral("goals_tracker_%1%2").arg(shape, suffix), size).isNull());
            main._toggle_goal_center();
            EXPECT_FALSE(game.grab(QStringLiteral("goals_centre_%1%2").arg(shape, suffix), size).isNull());
        }
    }
}

}  // namespace
