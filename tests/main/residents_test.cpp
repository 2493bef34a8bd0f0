// The residents tab on a new game: the assessment, the posts and sleep, the roster and role
// overview, the detail page with its supplies, and the reactions to dying.

#include "support/main_screen_game.h"
#include "support/qt_print.h"

#include "items/item_catalog.h"
#include "time/calendar_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Googletest builds a new fixture for each test, so every test starts from its own new game. main
// and ui are references into game, and members initialise in declaration order, so game has to
// stay first.
class ResidentsTest : public ::testing::Test {
protected:
    MainScreenGame game;
    MainScreen& main = game.main;
    ResidentsUi& ui = game.main.residents_ui;

    ResidentVitals& lin() { return *game.resident(QStringLiteral("lin")); }
    ResidentVitals& chen() { return *game.resident(QStringLiteral("chen")); }

    // Rebuilt groups are freed at the end of the frame; let that happen before looking.
    void settle() {
        QCoreApplication::sendPostedEvents();
        // A plain sendPostedEvents can hold deferred deletes back until control returns to an
        // event loop. Naming the event type forces them through here, where no loop is running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Settles before looking, so a lookup by name can't find an old widget that is only waiting to
    // be deleted. Tests also use the null result to show that a widget is gone.
    template <typename T>
    T* shown(const QString& name) {
        settle();
        return game.child<T>(name);
    }

    // Clicking a disabled button does nothing in Qt, so the enabled check turns a silent miss into
    // a failure. An ASSERT here leaves only this helper: the test goes on, already marked as
    // failed. The button need not be visible, so this works without showing the window.
    void click(const QString& name) {
        auto* button = game.child<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        button->click();
    }

    // Writes the four values straight into the fields, past change_health and its rules. Health
    // set to 0 this way would not by itself test the path into dying; make_dying is for that.
    static void set_vitals(ResidentVitals& v, double hydration, double satiety, double energy,
                           double health) {
        v.hydration = hydration;
        v.satiety = satiety;
        v.energy = energy;
        v.health = health;
    }

    // Health to 0 through the real rules: the mortality manager turns it into dying.
    void make_dying(const QString& id) {
        // A full bar is 100, so a loss of 200 reaches the bottom from whatever health the resident
        // has. The assertion below also needs the change to dying to be complete when this call
        // returns.
        game.resident(id)->change_health(-200.0, QStringLiteral("injury"), game.world.today());
        ASSERT_TRUE(game.resident(id)->is_dying);
    }

    QString toast() const { return game.toasts.isEmpty() ? QString() : game.toasts.last(); }
};

// Covers the choice of one issue from four vitals. In the first case energy 10 and health 34.9 are
// both under the limit and energy wins as the lower. Exactly 35.0 is no issue, while 34.99 is.
// Ties follow a fixed order: hydration before satiety at 20 each, and satiety before energy at 20
// each.
TEST_F(ResidentsTest, IssueTakesTheLowestVitalBelowThirtyFiveAndDyingOverridesAll) {
    struct Case {
        double hydration, satiety, energy, health;
        const char* vital;
        const char* label;
        double value;
    } cases[] = {{80, 80, 10, 34.9, "energy", "低精力", 10},
                 {80, 80, 80, 35.0, "", "", 0},
                 {80, 80, 80, 34.99, "health", "重伤", 34.99},
                 {20, 20, 50, 50, "hydration", "缺水", 20},
                 {80, 20, 20, 80, "satiety", "饥饿", 20}};
    for (const Case& c : cases) {
        ResidentVitals v;
        set_vitals(v, c.hydration, c.satiety, c.energy, c.health);
        const Record issue = main._resident_issue_for_vitals(&v);
        EXPECT_EQ(rec::get_text(issue, "vital_id"), QString::fromLatin1(c.vital));
        // The labels are Chinese and need fromUtf8; fromLatin1 would garble them, and suits only
        // the plain ASCII ids above.
        EXPECT_EQ(rec::get_text(issue, "type_label"), QString::fromUtf8(c.label));
        EXPECT_DOUBLE_EQ(rec::get_real(issue, "value"), c.value);
    }
    ResidentVitals dying;
    dying.health = 0.0;
    ASSERT_TRUE(dying.enter_dying(5, QStringLiteral("injury")));
    const Record issue = main._resident_issue_for_vitals(&dying);
    EXPECT_EQ(rec::get_text(issue, "vital_id"), QStringLiteral("health"));
    EXPECT_EQ(rec::get_text(issue, "type_label"), QStringLiteral("濒死"));
    ResidentVitals dead;
    // A dead resident and a null pointer both give an empty record, so a caller can test for empty
    // instead of checking for either first.
    dead.mark_dead();
    EXPECT_TRUE(main._resident_issue_for_vitals(&dead).empty());
    EXPECT_TRUE(main._resident_issue_for_vitals(nullptr).empty());
}

TEST_F(ResidentsTest, PriorityIssuePrefersTheDyingThenTheLowestAndTheEarlierOnATie) {
    set_vitals(chen(), 10, 80, 80, 80);
    set_vitals(lin(), 10, 80, 80, 80);
    // chen sorts before lin: a tie goes to chen.
    EXPECT_EQ(rec::get_text(main._priority_resident_issue(), "resident_id"),
              QStringLiteral("chen"));
    // lin's hydration goes back to 80 first, so the issue found next can come only from dying and
    // not from the earlier tie at 10.
    set_vitals(lin(), 80, 80, 80, 80);
    make_dying(QStringLiteral("lin"));
    EXPECT_EQ(rec::get_text(main._priority_resident_issue(), "resident_id"), QStringLiteral("lin"));
    // Health 20 with hydration 10 is a thirst case, not a health case.
    ResidentVitals& c = chen();
    set_vitals(c, 10, 80, 80, 20);
    EXPECT_EQ(rec::get_text(main._priority_health_issue(), "resident_id"), QStringLiteral("lin"));
}

TEST_F(ResidentsTest, TomorrowsWaterNeedRoundsUpPerResident) {
    // Two residents at 2 units and ×1.25: 3 each, 6 in all (not 5).
    Record policies = Record::object();
    policies["lin"] = "normal";
    policies["chen"] = "normal";
    EXPECT_EQ(game.daily_survival->required_units(QStringLiteral("water"), policies, 1.25), 6);
    // The screen's forecast uses today's factor the same way: acid rain ×1.1 needs 6, 3 held.
    ASSERT_TRUE(game.set_weather_today(QStringLiteral("acid_rain"), 2, QStringLiteral("clear")));
    // The factor 1.1 turns 2 units into 2.2, rounded up to 3 for each resident. That makes 6, and
    // the 3 held leave a gap of 3.
    const Record forecast = main._next_supply_shortage();
    EXPECT_FALSE(rec::get_flag(forecast, "pending"));
    EXPECT_EQ(rec::get_int(forecast, "water_gap"), 3);
}

// Low energy is looked at before the profile: the same technician guards at 80 but rests at 44.9.
// The first specialty names both repair and the watch, and the watch wins. The searcher's words
// fit neither cooking nor repair, and the result is the watch again.
TEST_F(ResidentsTest, RecommendationsFollowVitalsThenTheProfileWords) {
    struct Case {
        const char* role;
        const char* specialty;
        double energy;
        const char* task;
        const char* label;
    } cases[] = {{"防线技师", "维修与警戒", 80, "guard", "大厅值守"},
                 {"防线技师", "维修与警戒", 44.9, "rest", "卧室休息"},
                 {"厨师", "", 80, "cook", "厨房做饭"},
                 {"拾荒者", "废城搜索与负重", 80, "guard", "大厅值守"},
                 {"机修工", "机械维修", 80, "repair", "工坊施工"}};
    for (const Case& c : cases) {
        // This is a reference into the game's own metadata, so the edit lasts beyond the loop
        // pass. Each case writes both fields, which keeps one case's words out of the next.
        Record& entry = game.metadata["chen"];
        entry["role"] = c.role;
        entry["specialty"] = c.specialty;
        chen().energy = c.energy;
        const Record r = main._recommended_roster_assignment(QStringLiteral("chen"), &chen());
        EXPECT_EQ(rec::get_text(r, "task_id"), QString::fromLatin1(c.task)) << c.role << c.energy;
        EXPECT_EQ(rec::get_text(r, "label"), QString::fromUtf8(c.label));
    }
    // chen still has the mechanic's profile and energy 80 from the last case. Being away comes
    // before both, so the label says to stay out instead of naming repair.
    game.away_ids << QStringLiteral("chen");
    EXPECT_EQ(rec::get_text(main._recommended_roster_assignment(QStringLiteral("chen"), &chen()),
                            "label"),
              QStringLiteral("继续外出"));
}

// Follows the two picks as posts fill up. With chen idle both name chen. Once chen guards, the
// guard pick stays with the holder while the builder pick passes to lin, so a guard is not pulled
// off the gate to build.
TEST_F(ResidentsTest, GuardAndBuilderPicks) {
    EXPECT_EQ(main._recommended_guard_id(), QStringLiteral("chen"));
    EXPECT_EQ(main._recommended_builder_id(), QStringLiteral("chen"));
    ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("lin"), game_ids::TASK_REST));
    EXPECT_EQ(main._recommended_guard_id(), QStringLiteral("chen"));
    EXPECT_EQ(main._recommended_builder_id(), QStringLiteral("lin"));
    ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("lin"), game_ids::TASK_REPAIR));
    // With one resident on guard and the other already on repair, nobody is left to pick. The
    // answer is an empty id, which callers have to expect.
    EXPECT_EQ(main._recommended_builder_id(), QString());
}

// Sleeping is an assignment and a jump in time together: chen is put on rest, then the clock runs
// eight hours and the morning is settled on the way.
TEST_F(ResidentsTest, SleepingEightHoursFromTenAtNightSettlesTheMorning) {
    CalendarManager* calendar = main._get_calendar();
    calendar->advance_minutes(14 * 60);  // 08:00 -> 22:00
    const int day = calendar->day;
    game.clear_logs();
    // _sleep_selected_resident takes no id and works on the selected resident, so chen's page has
    // to be opened first.
    main._open_resident_tasks(QStringLiteral("chen"));
    main._sleep_selected_resident();
    EXPECT_EQ(rec::get_text(game.task_assignments(), "chen"), game_ids::TASK_REST);
    EXPECT_EQ(calendar->day, day + 1);
    // 22:00 is minute 1320. Eight hours add 480 to make 1800, and taking off the 1440 of a full
    // day leaves 360, which is 06:00.
    EXPECT_EQ(calendar->time_minutes, 6 * 60);
    // The ration entry shows that the sleep ran the morning's settlement and did not merely move
    // the clock. Joining the trace lets the match be in whichever entry holds it.
    EXPECT_TRUE(game.trace.join(' ').contains(QStringLiteral("rations:")))
        << game.trace.join(' ').toStdString();
    EXPECT_EQ(toast(), QStringLiteral("陈 睡了 8 小时，精力已恢复"));
}

TEST_F(ResidentsTest, NobodyOnAnExpeditionOrDyingSleepsAtHomeAndNoTimePasses) {
    CalendarManager* calendar = main._get_calendar();
    const int minutes = calendar->time_minutes;
    game.away_ids << QStringLiteral("chen");
    main.selected_status_resident_id = QStringLiteral("chen");
    main._sleep_selected_resident();
    EXPECT_EQ(toast(), QStringLiteral("当前居民无法主动休息"));
    // chen is brought home before lin is tried, so in the second half dying is the only reason for
    // a refusal.
    game.away_ids.clear();
    make_dying(QStringLiteral("lin"));
    main.selected_status_resident_id = QStringLiteral("lin");
    main._sleep_selected_resident();
    EXPECT_EQ(toast(), QStringLiteral("当前居民无法主动休息"));
    // Both refusals have to leave the clock where it was: a sleep that moved time before checking
    // the resident would fail here.
    EXPECT_EQ(calendar->time_minutes, minutes);
}

// When the explorer starts dying, the whole expedition has to be undone: the session, the list of
// those away, the active explorer and both residents' external marks. lin is unhurt and still
// comes home.
TEST_F(ResidentsTest, ADyingExplorerBetweenFightsEndsTheExpeditionOnce) {
    const LocationDefinition* location = &game.world.locations.first();
    ASSERT_NE(game.exploration->start_exploration(location, 20.0, 5, Record::object(),
                                                  QStringLiteral("chen"),
                                                  {QStringLiteral("chen"), QStringLiteral("lin")}),
              nullptr);
    // The session was started directly on the manager, so the test sets the rest of an
    // expedition's state by hand: who is away, who leads, and which residents the task manager
    // counts as external.
    game.away_ids = {QStringLiteral("chen"), QStringLiteral("lin")};
    main.active_explorer_id = QStringLiteral("chen");
    game.tasks->set_resident_external(QStringLiteral("chen"), true);
    game.tasks->set_resident_external(QStringLiteral("lin"), true);
    // The spy has to exist before chen starts dying, because it records only signals sent after it
    // is built. A count of exactly 1 also rules out a second ending of the same session.
    QSignalSpy ended(game.exploration, &ExplorationManager::session_ended);
    make_dying(QStringLiteral("chen"));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(game.away_ids.isEmpty());
    EXPECT_TRUE(main.active_explorer_id.isEmpty());
    EXPECT_FALSE(game.tasks->is_resident_external(QStringLiteral("lin")));
    EXPECT_FALSE(game.tasks->is_resident_external(QStringLiteral("chen")));
    // The deadline is read from the vitals instead of being written out, so the notice has to name
    // the same day that the rules will use.
    const qint64 deadline = chen().dying_deadline_absolute_day;
    EXPECT_EQ(toast(), QStringLiteral("陈进入濒死，必须在第%1天结束前使用急救包").arg(deadline));
    // The dying rest and are held there.
    EXPECT_EQ(rec::get_text(game.task_assignments(), "chen"), game_ids::TASK_REST);
    main.selected_status_resident_id = QStringLiteral("chen");
    // Calls the assignment directly, so the refusal comes from the method itself and not from a
    // disabled button.
    main._assign_selected_status_task(game_ids::TASK_GUARD);
    EXPECT_EQ(toast(), QStringLiteral("濒死或死亡居民不能分配任务"));
}

TEST_F(ResidentsTest, RosterSummaryFiltersAndStoryOnANewGame) {
    main.select_tab(MainScreen::TAB_STATUS);
    // The counts describe a new game: two residents for two beds, nobody unwell, chen idle, and
    // the one guard post empty.
    EXPECT_EQ(ui.status_population_summary->text(),
              QStringLiteral("居民 2 / 2床 · 异常 0 · 待命 1 · 值守缺 1"));
    EXPECT_EQ(ui.status_roster_filter_buttons.value(QStringLiteral("all"))->text(),
              QStringLiteral("全部 2"));
    EXPECT_EQ(ui.status_roster_filter_buttons.value(QStringLiteral("attention"))->text(),
              QStringLiteral("需关注 0"));
    // lin is resting and still counts as able to act, so this filter says 2 although only one
    // resident is idle.
    EXPECT_EQ(ui.status_roster_filter_buttons.value(QStringLiteral("actionable"))->text(),
              QStringLiteral("可行动 2"));
    KitButton* action = ui.resident_story_action;
    EXPECT_FALSE(action->isHidden());
    EXPECT_EQ(action->text(), QStringLiteral("立即安排值守"));
    // The button carries the resident's id as a dynamic property.
    EXPECT_EQ(action->property("resident_id").toString(), QStringLiteral("chen"));
    EXPECT_EQ(ui.resident_card_task_labels.value(QStringLiteral("lin"))->text(),
              QStringLiteral("正在 · 卧室休息"));
    // Only lin and chen have cards showing; the 19 others wait hidden.
    EXPECT_EQ(ui.resident_card_root.size(), 21);
    // isVisibleTo asks whether the card would show if the roster did. The window is never shown in
    // this test, so isVisible would be false for every card and prove nothing.
    EXPECT_FALSE(
        ui.resident_card_root.value(QStringLiteral("yun"))->isVisibleTo(ui.resident_roster));

    click(QStringLiteral("ResidentFilterAttention"));
    // Nobody needs attention, so this filter hides even lin. The full filter is chosen again
    // afterwards.
    EXPECT_FALSE(
        ui.resident_card_root.value(QStringLiteral("lin"))->isVisibleTo(ui.resident_roster));
    click(QStringLiteral("ResidentFilterAll"));

    // The story action opens chen's post page with the watch recommended.
    action->click();
    EXPECT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_DETAIL);
    EXPECT_EQ(main.current_status_section, MainScreen::STATUS_SECTION_TASKS);
    EXPECT_EQ(main.selected_status_resident_id, QStringLiteral("chen"));
    EXPECT_TRUE(
        ui.status_task_effect_label->text().startsWith(QStringLiteral("推荐陈负责入口值守")));
    click(QStringLiteral("AssignGuardButton"));
    EXPECT_EQ(toast(), QStringLiteral("已为陈安排入口值守"));
    // Taking the post uses up the recommendation. The summary below also loses its part about the
    // missing guard, since the post is now filled.
    EXPECT_TRUE(main.recommended_status_task_id.isEmpty());
    EXPECT_EQ(ui.status_population_summary->text(),
              QStringLiteral("居民 2 / 2床 · 异常 0 · 待命 0"));
}

// The first day's watch advice on chen's post page, reached the ways a player reaches it: the
// day-one card's button and the roster. It gives way to a recommendation the player asked for
// (a post or a builder), to chen holding a post, to another resident's page and to day two.
TEST_F(ResidentsTest, OnDayOneChensIdlePostPageGivesTheWatchAdvice) {
    // The window must really be shown here: tap asks for isVisible, which is true only when every
    // parent is shown as well.
    main.show();
    const QString advice =
        QStringLiteral("推荐陈负责入口值守 · 当前待命 · +22防御；夜间每小时消耗3点精力");
    // Reads the label afresh at each call, so one name can be used to compare the text after every
    // step.
    const auto effect = [&] { return ui.status_task_effect_label->text(); };
    // Stricter than the fixture's click: the button must be visible too, and gets a real mouse
    // press and release. A failed ASSERT leaves only the lambda, so later steps still run.
    const auto tap = [&](const QString& name) {
        auto* button = game.child<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    };

    // The day-one card's "安排值守" opens chen's posts with the advice.
    tap(QStringLiteral("ManagementTabButton"));
    tap(QStringLiteral("DayOneDefenseCardAction"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    EXPECT_EQ(main.selected_status_resident_id, QStringLiteral("chen"));
    EXPECT_EQ(main.current_status_section, MainScreen::STATUS_SECTION_TASKS);
    EXPECT_TRUE(ui.status_task_effect_label->isVisible());
    EXPECT_EQ(effect(), advice);

    // The roster's way in gives the same; lin, resting, reads her own post.
    tap(QStringLiteral("ResidentDetailBackButton"));
    tap(QStringLiteral("View_lin"));
    tap(QStringLiteral("StatusTasksSectionButton"));
    EXPECT_TRUE(effect().startsWith(QStringLiteral("当前岗位收益 · "))) << effect().toStdString();
    tap(QStringLiteral("ResidentDetailBackButton"));
    tap(QStringLiteral("View_chen"));
    tap(QStringLiteral("StatusTasksSectionButton"));
    EXPECT_EQ(effect(), advice);

    // A recommendation the player asked for comes first.
    main.recommended_status_task_id = game_ids::TASK_COOK;
    main._refresh_status_view();
    EXPECT_TRUE(effect().startsWith(QStringLiteral("推荐陈负责厨房做饭 · ")))
        << effect().toStdString();
    main.recommended_status_task_id.clear();

    // A builder the player asked for is a recommendation too, and keeps the line.
    main._route_to_builder_assignment(QStringLiteral("rain_collector"));
    EXPECT_TRUE(effect().startsWith(QStringLiteral("推荐陈负责建设升级 · ")))
        << effect().toStdString();
    main._clear_pending_builder_assignment();
    main._refresh_status_view();
    EXPECT_EQ(effect(), advice);

    // Chen on the watch reads the watch's own line.
    tap(QStringLiteral("AssignGuardButton"));
    EXPECT_TRUE(effect().startsWith(QStringLiteral("当前岗位收益 · "))) << effect().toStdString();
    tap(QStringLiteral("AssignIdleButton"));
    // Standing chen down brings the advice back. It depends on chen being idle now, and is not a
    // notice given once and then spent.
    EXPECT_EQ(effect(), advice);

    // The second day has no first-day question.
    main._get_calendar()->advance_minutes(24 * 60);
    // Passing a night can bring up the dialog, so it is closed if it did. chen is still idle here,
    // which leaves the new day as the reason for the changed line.
    if (game.dialog->isVisible()) game.dialog->hide_dialog();
    main._refresh_status_view();
    EXPECT_TRUE(effect().startsWith(QStringLiteral("当前岗位收益 · "))) << effect().toStdString();
}

// Checks that the colour follows the exact health and not the rounded figure on the card. 29.6 is
// written as 30 and is still in danger, while a true 30.0 is not.
TEST_F(ResidentsTest, RosterSortsTheHurtFirstAndTheDyingShowInDanger) {
    main.select_tab(MainScreen::TAB_STATUS);
    chen().health = 29.6;
    main._refresh_status_view();
    // This is a copy, but it holds pointers to the card's widgets. The check after the second
    // refresh reads the same label, so it relies on the card being updated in place and not
    // rebuilt.
    const CardVital health =
        ui.resident_card_vital_bars[QStringLiteral("chen")][QStringLiteral("health")];
    EXPECT_EQ(health.value->text(), QStringLiteral("30"));
    EXPECT_EQ(health.value->color(), MainScreen::COLOR_DANGER);
    EXPECT_EQ(ui.resident_card_name_labels.value(QStringLiteral("chen"))->text(),
              QStringLiteral("陈  !"));
    auto* layout = ui.resident_roster->layout();
    // lin comes first in the roster tables, so finding chen at the top shows that the hurt
    // resident was moved up.
    EXPECT_EQ(layout->itemAt(0)->widget(), ui.resident_card_root.value(QStringLiteral("chen")));
    chen().health = 30.0;
    main._refresh_status_view();
    EXPECT_EQ(health.value->color(), QColor(0x719e79));

    make_dying(QStringLiteral("lin"));
    KitButton* recommend = ui.resident_card_recommend_buttons.value(QStringLiteral("lin"));
    EXPECT_EQ(recommend->text(), QStringLiteral("暂不可改"));
    // Both ways of giving lin a new post are switched off while lin is dying: the recommended one
    // and the free choice.
    EXPECT_FALSE(recommend->isEnabled());
    EXPECT_FALSE(ui.resident_card_assign_buttons.value(QStringLiteral("lin"))->isEnabled());
}

// What changes while another tab is up shows once the tab is opened again: the cards, the
// summary, the role groups and the bottom line (still one of each).
TEST_F(ResidentsTest, ChangesWhileTheTabIsPutAwayShowWhenItComesBack) {
    main.select_tab(MainScreen::TAB_STATUS);
    // Clears away widgets left over from the first draw, so the counts of one further down are not
    // upset by old ones awaiting deletion.
    settle();
    main.select_tab(MainScreen::TAB_SHELTER);
    ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    chen().health = 29.6;
    // Two refreshes are asked for while the tab is away, one after each change. If each added its
    // own bottom line, the checks for a single label would find more than one.
    main._refresh_status_view();
    game.inventory->add_item(QStringLiteral("clean_water"), 40);
    main._refresh_status_view();

    click(QStringLiteral("StatusTabButton"));
    EXPECT_EQ(ui.status_population_summary->text(),
              QStringLiteral("居民 2 / 2床 · 异常 1 · 待命 0"));
    EXPECT_EQ(ui.resident_card_name_labels.value(QStringLiteral("chen"))->text(),
              QStringLiteral("陈  !"));
    EXPECT_EQ(ui.resident_card_task_labels.value(QStringLiteral("chen"))->text(),
              QStringLiteral("正在 · 大厅值守"));
    EXPECT_NE(shown<QWidget>(QStringLiteral("ResidentRole_guard_chen")), nullptr);
    // chen must have left the idle group as well as joined the guards, so a role group that was
    // only added to would fail.
    EXPECT_EQ(shown<QWidget>(QStringLiteral("ResidentRole_idle_chen")), nullptr);
    auto* guard = shown<QWidget>(QStringLiteral("ResidentRoleGroup_guard"));
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->findChild<KitLabel*>(QStringLiteral("Effect"))->text(),
              QStringLiteral("当前防御 +22"));
    const auto food = ui.resident_bottom_summary->findChildren<KitLabel*>(
        QStringLiteral("ResidentBottomFood"), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(food.size(), 1);
    // 40 more units cover the water, so only food is short: 3 units are held against 4 needed, a
    // gap of 1.
    EXPECT_EQ(food.first()->text(), QStringLiteral("明早食水：缺食 1 份"));
    EXPECT_EQ(ui.resident_bottom_summary
                  ->findChildren<KitLabel*>(QStringLiteral("ResidentBottomThreat"),
                                            Qt::FindDirectChildrenOnly)
                  .size(),
              1);
}

TEST_F(ResidentsTest, RoleOverviewGroupsAndGapButtons) {
    main.select_tab(MainScreen::TAB_STATUS);
    click(QStringLiteral("ResidentRoleOverviewButton"));
    auto* guard = shown<QWidget>(QStringLiteral("ResidentRoleGroup_guard"));
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->toolTip(), QStringLiteral("当前无人"));
    EXPECT_EQ(guard->findChild<KitLabel*>(QStringLiteral("Heading"))->text(),
              QStringLiteral("入口值守 0"));
    EXPECT_EQ(guard->findChild<KitLabel*>(QStringLiteral("Effect"))->text(),
              QStringLiteral("当前防御 +0"));
    EXPECT_NE(shown<QWidget>(QStringLiteral("ResidentRole_rest_lin")), nullptr);
    EXPECT_NE(shown<QWidget>(QStringLiteral("ResidentRole_idle_chen")), nullptr);
    auto* repair = shown<QWidget>(QStringLiteral("ResidentRoleGroup_repair"));
    EXPECT_EQ(repair->findChild<KitLabel*>(QStringLiteral("Effect"))->text(),
              QStringLiteral("暂无活动工程"));
    // Repair has no active project and rest is not a post that needs filling, so neither group
    // offers a button to fill a gap.
    EXPECT_EQ(shown<QWidget>(QStringLiteral("ResidentRoleGap_repair")), nullptr);
    EXPECT_EQ(shown<QWidget>(QStringLiteral("ResidentRoleGap_rest")), nullptr);

    click(QStringLiteral("ResidentRoleGap_guard"));
    EXPECT_EQ(toast(), QStringLiteral("已推荐陈 · 请确认入口值守"));
    // The button only recommends. chen's page opens with the watch suggested, and the player still
    // has to confirm the post there.
    EXPECT_EQ(main.recommended_status_task_id, game_ids::TASK_GUARD);
    EXPECT_EQ(ui.resident_detail_back_button->text(), QStringLiteral("← 返回岗位总览"));
    click(QStringLiteral("ResidentDetailBackButton"));
    EXPECT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_ROLES);
    // Going back without confirming drops the recommendation, so it can't turn up on the next page
    // opened.
    EXPECT_TRUE(main.recommended_status_task_id.isEmpty());

    // A dying resident cannot act: listed apart, the line in the danger colour.
    make_dying(QStringLiteral("lin"));
    // Looked up through shown because dying regroups the residents, and the widgets from before
    // may still be waiting to be deleted.
    auto* unavailable = shown<QWidget>(QStringLiteral("ResidentRoleGroup_unavailable"));
    EXPECT_EQ(unavailable->findChild<KitLabel*>(QStringLiteral("Effect"))->color(),
              MainScreen::COLOR_DANGER);
    EXPECT_NE(shown<QWidget>(QStringLiteral("ResidentRole_unavailable_lin")), nullptr);
}

TEST_F(ResidentsTest, DetailPageOfAHurtResidentListsOnlyItemsThatHelp) {
    chen().health = 29.6;
    main._open_resident_issue(QStringLiteral("chen"), QStringLiteral("health"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    EXPECT_EQ(main.current_status_section, MainScreen::STATUS_SECTION_PROFILE);
    EXPECT_EQ(ui.status_supply_title->text(), QStringLiteral("给陈补充健康 · 点击物品立即使用"));
    settle();
    auto* bandage = game.child<KitButton>(QStringLiteral("StatusSupply_bandage"));
    ASSERT_NE(bandage, nullptr);
    const QString bandage_text = bandage->property("option_text").toString();
    EXPECT_TRUE(bandage_text.startsWith(QStringLiteral("绷带 · 库存 2 份\n健康 +")));
    // The tooltip is the button's own text with the line break turned into a semicolon, plus the
    // hint about using one. Building it from the text keeps the two from drifting apart.
    EXPECT_EQ(bandage->toolTip(), QString(bandage_text).replace('\n', QStringLiteral("；")) +
                                      QStringLiteral("；点击立即使用1份"));
    // Clean water is in stock on a new game but does nothing for health, so it must not be listed.
    EXPECT_EQ(game.child<QWidget>(QStringLiteral("StatusSupply_clean_water")), nullptr);
    const VitalCard row = ui.status_bars.value(QStringLiteral("health"));
    EXPECT_EQ(row.value_label->text(), QStringLiteral("30 / 100"));
    EXPECT_EQ(row.bar->fill_color(), MainScreen::COLOR_DANGER);
    EXPECT_TRUE(ui.mortality_status_label->isVisibleTo(ui.resident_detail_root));
    EXPECT_TRUE(
        ui.mortality_status_label->text().startsWith(QStringLiteral("陈重伤 · 健康 30/100")));

    bandage->click();
    EXPECT_EQ(toast(), QStringLiteral("陈 已使用绷带"));
    // One click uses one of the two bandages. The one left matters further down, where a dying
    // chen must not be offered it.
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("bandage")), 1);
    EXPECT_GT(chen().health, 29.6);

    // The column rule follows the view's width.
    ui.status_view->resize(899, 1200);
    main._refresh_status_supply_layout();
    EXPECT_EQ(ui.status_supply_items->property("columns").toInt(), 1);
    ui.status_view->resize(900, 1200);
    main._refresh_status_supply_layout();
    EXPECT_EQ(ui.status_supply_items->property("columns").toInt(), 2);

    // No first aid kit for a dying resident: the dying guidance.
    make_dying(QStringLiteral("chen"));
    main._show_status_supply_options(QStringLiteral("health"));
    auto* empty = shown<KitLabel>(QStringLiteral("StatusSupplyEmptyState"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->text().startsWith(QStringLiteral("仓库没有急救包")));
    // The last count was two columns, so showing the guidance has to set it back to one.
    EXPECT_EQ(ui.status_supply_items->property("columns").toInt(), 1);
    // Too long for its one line: as painted, it ends in "…" inside the label, in both text
    // sizes, rather than running into the edge.
    auto* scroll = game.child<QScrollArea>(QStringLiteral("StatusScroll"));
    ASSERT_NE(scroll, nullptr);
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large text" : "normal text");
        main.set_large_text_enabled(large);
        main.resize(1080, 1920);
        main.show();
        // The scroll bar's maximum is right only after the new size and text have been laid out,
        // so events are run before scrolling to the end.
        QCoreApplication::processEvents();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        game.grab(large ? QStringLiteral("residents_supply_empty_large")
                        : QStringLiteral("residents_supply_empty"));
        const QStringList lines = empty->displayed_lines();
        ASSERT_EQ(lines.size(), 1);
        // Makes sure the text really is too wide for the label. If it fitted, the checks for
        // shortening would have nothing to test.
        ASSERT_GT(empty->fontMetrics().horizontalAdvance(empty->text()),
                  empty->contentsRect().width());
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("…"))) << lines[0].toStdString();
        // The ellipsis is a single character, so chopping one leaves the text that was kept. That
        // has to be the start of the full message.
        EXPECT_TRUE(empty->text().startsWith(lines[0].chopped(1)));
        EXPECT_LE(empty->fontMetrics().horizontalAdvance(lines[0]), empty->contentsRect().width());
    }
    main.set_large_text_enabled(false);
    // For a dying resident only the health row can still be opened, as nothing given for another
    // vital would help.
    EXPECT_FALSE(ui.status_bars.value(QStringLiteral("energy")).button->isEnabled());
    EXPECT_TRUE(ui.status_bars.value(QStringLiteral("health")).button->isEnabled());
    game.inventory->add_item(QStringLiteral("first_aid_kit"), 1);
    main._refresh_status_supply_options();
    auto* kit = shown<KitButton>(QStringLiteral("StatusSupply_first_aid_kit"));
    ASSERT_NE(kit, nullptr);
    EXPECT_TRUE(kit->property("option_text")
                    .toString()
                    .endsWith(QStringLiteral("解除濒死 · 健康恢复至25")));
    // A bandage is still in stock but does not end dying, so the first aid kit is offered without
    // it.
    EXPECT_EQ(shown<QWidget>(QStringLiteral("StatusSupply_bandage")), nullptr);
}

TEST_F(ResidentsTest, OverviewScrollOffsetsAreKeptPerView) {
    main.select_tab(MainScreen::TAB_STATUS);
    main.resident_overview_scroll_positions[QStringLiteral("roster")] = 0;
    main._select_status_resident_card(QStringLiteral("lin"));
    // The page left behind is remembered, and both the back button's text and the place it returns
    // to depend on it.
    EXPECT_EQ(main.previous_resident_overview, MainScreen::STATUS_OVERVIEW_ROSTER);
    EXPECT_EQ(ui.resident_detail_back_button->text(), QStringLiteral("← 返回居民总览"));
    EXPECT_FALSE(ui.resident_overview_navigation->isVisibleTo(ui.status_view));
    main._return_to_resident_overview();
    EXPECT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_ROSTER);
    EXPECT_TRUE(ui.resident_overview_navigation->isVisibleTo(ui.status_view));
    // Ids the tab does not have are ignored.
    main._select_resident_overview(QStringLiteral("nowhere"));
    main._select_status_section(QStringLiteral("nowhere"));
    main._select_resident_filter(QStringLiteral("nowhere"));
    EXPECT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_ROSTER);
    EXPECT_EQ(main.current_resident_filter, MainScreen::RESIDENT_FILTER_ALL);
}

TEST_F(ResidentsTest, BottomLineTexts) {
    main.select_tab(MainScreen::TAB_STATUS);
    settle();
    auto* food = game.child<KitLabel>(QStringLiteral("ResidentBottomFood"));
    ASSERT_NE(food, nullptr);
    // 3 water for 4 a day, 2 tins and a bar (3 food units) for 4: short for tomorrow.
    EXPECT_TRUE(food->text().startsWith(QStringLiteral("明早食水：")));
    // The values sit at the limits between the texts. 29 is still only stirring while 30 is the
    // first in danger, and 60 changes the words but keeps the colour.
    struct Case {
        int pressure;
        const char* text;
        bool danger;
    } cases[] = {{0, "今晚威胁：安静", false},
                 {29, "今晚威胁：有动静", false},
                 {30, "今晚威胁：发现兽踪", true},
                 {60, "今晚威胁：袭击迫近", true}};
    for (const Case& c : cases) {
        game.threat->pressure = c.pressure;
        main._refresh_status_view();
        // The label is looked up again on each pass because a refresh may replace it, and a
        // pointer kept from the pass before could then be dangling.
        auto* threat = shown<KitLabel>(QStringLiteral("ResidentBottomThreat"));
        ASSERT_NE(threat, nullptr);
        EXPECT_EQ(threat->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(threat->color(), c.danger ? MainScreen::COLOR_DANGER : MainScreen::COLOR_MUTED);
    }
}

TEST_F(ResidentsTest, RoutesAndRoomOpeners) {
    main._route_to_guard_assignment();
    EXPECT_EQ(main.selected_status_resident_id, QStringLiteral("chen"));
    EXPECT_EQ(main.current_status_section, MainScreen::STATUS_SECTION_TASKS);
    main._route_to_treat_assignment();
    // With nobody in need the route ends in a notice. Hydration 10 then gives it lin, which shows
    // that treatment covers thirst as well as wounds.
    EXPECT_EQ(toast(), QStringLiteral("当前没有需要治疗的居民"));
    lin().hydration = 10;
    main._route_to_treat_assignment();
    EXPECT_EQ(main.selected_status_resident_id, QStringLiteral("lin"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    EXPECT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_DETAIL);
    EXPECT_EQ(main.current_status_section, MainScreen::STATUS_SECTION_PROFILE);
    // The supply list is left as it was, closed here.
    EXPECT_TRUE(main.selected_status_vital_id.isEmpty());
    main._route_to_explore();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_EXPLORE);
    main._open_shelter_room_tasks(game_ids::ROOM_KITCHEN);
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    EXPECT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_ROLES);
    ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    main._route_to_cook_assignment();
    // chen is on guard and lin rests at hydration 10. Neither is offered for cooking, so the route
    // ends in a notice.
    EXPECT_EQ(toast(), QStringLiteral("没有可安排做饭的居民"));
}

TEST_F(ResidentsTest, TheDeadLeaveTheRosterForTheMemorial) {
    main.select_tab(MainScreen::TAB_STATUS);
    EXPECT_TRUE(ui.resident_memorial_button->isHidden());
    main._open_resident_memorial();  // nobody has died: nothing happens
    EXPECT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_ROSTER);
    // yun is not part of a new game and has to be brought into it before dying there. Two dead are
    // needed to test the count and the order of the memorial.
    main._ensure_resident_runtime(QStringLiteral("yun"), true, 1);
    main._refresh_resident_ui_availability();
    for (const char* id : {"yun", "chen"}) {
        ResidentVitals* v = game.resident(QString::fromLatin1(id));
        // Takes the residents through dying to death directly on their vitals. No day has to pass,
        // and the return values show that both steps were accepted.
        v->health = 0.0;
        ASSERT_TRUE(v->enter_dying(1, QStringLiteral("injury")));
        ASSERT_TRUE(v->mark_dead());
    }
    main._refresh_status_view();
    EXPECT_FALSE(ui.resident_memorial_button->isHidden());
    EXPECT_EQ(ui.resident_memorial_button->text(), QStringLiteral("纪念记录 2人  ›"));
    EXPECT_TRUE(ui.resident_card_root.value(QStringLiteral("chen"))->isHidden());
    // Three residents less two dead leave 1, while the beds stay at 2. Nine characters cover just
    // this part, so the rest of the summary may change freely.
    EXPECT_EQ(ui.status_population_summary->text().left(9), QStringLiteral("居民 1 / 2床"));
    // The master order puts chen before yun.
    click(QStringLiteral("ResidentMemorialButton"));
    EXPECT_EQ(main.selected_status_resident_id, QStringLiteral("chen"));
    EXPECT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_DETAIL);
    EXPECT_EQ(ui.status_assignment_label->text(), QStringLiteral("已死亡  ·  纪念记录"));
    EXPECT_EQ(ui.mortality_status_label->text(), QStringLiteral("陈已永久死亡 · 纪念记录"));
    EXPECT_EQ(ui.mortality_status_label->color(), MainScreen::COLOR_DANGER);
    // Nothing can be done for the dead: every post button and every vital's supply button has to
    // be off, not just those the page happens to show.
    for (KitButton* button : ui.task_action_buttons) EXPECT_FALSE(button->isEnabled());
    for (const VitalCard& row : ui.status_bars) EXPECT_FALSE(row.button->isEnabled());
    main._sleep_selected_resident();
    EXPECT_EQ(toast(), QStringLiteral("当前居民无法主动休息"));
}

TEST_F(ResidentsTest, ASupplyListOpenAtADeathClosesOnTheMemorialPage) {
    chen().health = 20.0;
    main._open_resident_issue(QStringLiteral("chen"), QStringLiteral("health"));
    settle();
    // Confirms that the list is open before the death. Without this the last check could pass on a
    // panel that had never been shown.
    ASSERT_TRUE(ui.status_supply_panel->isVisibleTo(ui.resident_detail_root));
    chen().health = 0.0;
    ASSERT_TRUE(chen().enter_dying(1, QStringLiteral("injury")));
    ASSERT_TRUE(chen().mark_dead());
    main._refresh_status_view();
    click(QStringLiteral("ResidentMemorialButton"));
    EXPECT_EQ(main.selected_status_resident_id, QStringLiteral("chen"));
    // The memorial page is chen's own detail page, the one the list was opened on, so the same
    // selection must not bring the list back.
    EXPECT_FALSE(ui.status_supply_panel->isVisibleTo(ui.resident_detail_root));
}

// Runs through the three outcomes of taking a recommendation: the post is given, it is already
// held, or the resident can't be moved.
TEST_F(ResidentsTest, AcceptingARecommendationAndItsRefusals) {
    main.select_tab(MainScreen::TAB_STATUS);
    click(QStringLiteral("Recommend_chen"));
    EXPECT_EQ(toast(), QStringLiteral("已为陈安排大厅值守"));
    EXPECT_EQ(rec::get_text(game.task_assignments(), "chen"), game_ids::TASK_GUARD);
    KitButton* recommend = ui.resident_card_recommend_buttons.value(QStringLiteral("chen"));
    EXPECT_EQ(recommend->text(), QStringLiteral("已在推荐岗"));
    EXPECT_FALSE(recommend->isEnabled());
    // The button is disabled by now, so the method is called directly to show that it refuses a
    // repeat by itself.
    main._assign_resident_recommended_task(QStringLiteral("chen"));
    EXPECT_EQ(toast(), QStringLiteral("陈已在推荐岗位"));
    make_dying(QStringLiteral("lin"));
    main._assign_resident_recommended_task(QStringLiteral("lin"));
    EXPECT_EQ(toast(), QStringLiteral("林当前不能改派"));
}

// A trip here means going from a project to the residents tab to find a builder. Taking the repair
// post ends it and brings the player back to the shelter tab.
TEST_F(ResidentsTest, BuilderTripEndsWhenSomeoneTakesTheRepairPost) {
    main._route_to_builder_assignment(QStringLiteral("rain_collector"));
    EXPECT_EQ(main.pending_recommended_builder_id, QStringLiteral("chen"));
    EXPECT_EQ(main.current_status_section, MainScreen::STATUS_SECTION_TASKS);
    EXPECT_EQ(toast(), QStringLiteral("已推荐陈负责建设升级 · 请确认派工"));
    EXPECT_TRUE(ui.status_task_effect_label->text().startsWith(
        QStringLiteral("推荐陈负责建设升级 · 当前待命，不会中断既有岗位 · 派工后返回")));
    click(QStringLiteral("AssignRepairButton"));
    EXPECT_TRUE(main.pending_builder_project_id.isEmpty());
    EXPECT_EQ(main.current_tab, MainScreen::TAB_SHELTER);
    EXPECT_TRUE(toast().startsWith(QStringLiteral("陈已到工坊负责建设升级 · 已返回")));

    // Nobody free: lin rests, chen guards, both locked out of the pick by guard and repair.
    ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("lin"), game_ids::TASK_REPAIR));
    main._route_to_builder_assignment(QStringLiteral("rain_collector"));
    // The project is remembered even though no builder was found, while the builder's id stays
    // empty. Code that reads the two must not take the first as proof of the second.
    EXPECT_EQ(main.pending_builder_project_id, QStringLiteral("rain_collector"));
    EXPECT_TRUE(main.pending_recommended_builder_id.isEmpty());
    EXPECT_EQ(toast(),
              QStringLiteral("当前没有可改派的非值守居民；请先让一名居民结束外出或其它锁定任务"));
    // Leaving the tab forgets the trip.
    main.select_tab(MainScreen::TAB_SHELTER);
    EXPECT_TRUE(main.pending_builder_project_id.isEmpty());
}

TEST_F(ResidentsTest, CookGapFallsBackToAnActionableRestingResident) {
    ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    main._open_role_gap_assignment(game_ids::TASK_COOK);
    // chen holds the watch and is passed over, so lin is taken off rest. A resting resident counts
    // as free for cooking when nobody is idle.
    EXPECT_EQ(main.selected_status_resident_id, QStringLiteral("lin"));
    EXPECT_EQ(main.recommended_status_task_id, game_ids::TASK_COOK);
    EXPECT_EQ(toast(), QStringLiteral("已推荐林 · 请确认厨房做饭"));
    game.away_ids << QStringLiteral("lin");
    // Clears the earlier recommendation, so the empty check at the end shows that the failed
    // search did not set one.
    main.recommended_status_task_id.clear();
    main._open_role_gap_assignment(game_ids::TASK_COOK);
    EXPECT_EQ(toast(), QStringLiteral("当前没有可改派居民；请先结束外出、施工锁定或处理伤势"));
    EXPECT_TRUE(main.recommended_status_task_id.isEmpty());
}

// Draws the roster, the roles and chen's detail page in tall and wide windows, once for each text
// size. Only the first picture is checked; the others are there to be looked at.
TEST_F(ResidentsTest, Screenshots) {
    main.show();
    main.select_tab(MainScreen::TAB_STATUS);
    for (const bool large : {false, true}) {
        main.set_large_text_enabled(large);
        const QString suffix = large ? QStringLiteral("_large") : QString();
        main._select_resident_overview(MainScreen::STATUS_OVERVIEW_ROSTER);
        settle();
        EXPECT_FALSE(game.grab(QStringLiteral("residents_roster") + suffix).isNull());
        main.resize(1920, 1080);
        // Widgets have to take up the new size before the picture is made, so each resize is
        // followed by a settle.
        settle();
        game.grab(QStringLiteral("residents_roster_wide") + suffix, QSize(1920, 1080));
        main.resize(1080, 1920);
        main._select_resident_overview(MainScreen::STATUS_OVERVIEW_ROLES);
        settle();
        game.grab(QStringLiteral("residents_roles") + suffix);
        main.resize(1920, 1080);
        settle();
        game.grab(QStringLiteral("residents_roles_wide") + suffix, QSize(1920, 1080));
        main.resize(1080, 1920);
        // This is not undone, so the second pass draws the roster and roles with chen at health
        // 26, while the normal-size pictures show an unhurt chen.
        chen().health = 26;
        chen().energy = 40;
        main._open_resident_issue(QStringLiteral("chen"), QStringLiteral("health"));
        settle();
        // A second round handles whatever was posted while the first was running.
        settle();
        game.grab(QStringLiteral("residents_detail_hurt") + suffix);
        main.resize(1920, 1080);
        settle();
        game.grab(QStringLiteral("residents_detail_hurt_wide") + suffix, QSize(1920, 1080));
        main.resize(1080, 1920);
        main._select_status_section(MainScreen::STATUS_SECTION_TASKS);
        settle();
        game.grab(QStringLiteral("residents_detail_tasks") + suffix);
    }
}

}  // namespace
