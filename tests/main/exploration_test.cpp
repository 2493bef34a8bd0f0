// The explore tab and the expedition through the real main screen on a new game: departure
// checks and their texts, the return time and the risk briefing, the party and the dock, the
// map's compact width, the search screen's texts, and a whole trip to the supermarket and back.

#include "support/calendar_steps.h"
#include "support/main_screen_game.h"
#include "support/qt_print.h"

#include "exploration/exploration_search_screen.h"
#include "exploration/exploration_session.h"
#include "exploration/exploration_stage_catalog.h"
#include "exploration/region_map_layout.h"
#include "main/modules/main_screen_exploration.h"
#include "main/resident_roster_tables.h"
#include "time/calendar_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"

#include <QApplication>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Shared setup for driving the real main screen through its tab, dock and session. A trip runs in
// a fixed order: leave, choose a route, search, take the way out into the loot phase, then return
// or abandon. The helpers below cover the steps up to the loot phase, so a test can start from
// whichever stage it needs. Most checks read the widgets or the recorded toasts, sounds and saves,
// so events have to be settled before they are read.
class ExplorationTest : public ::testing::Test {
protected:
    // Declared before the two references because they bind to its members, and members are
    // initialised in declaration order. The test framework builds a new fixture for each test, so
    // a changed clock, stock or party held in it does not carry over.
    MainScreenGame game;
    MainScreen& main = game.main;
    ExplorationUi& ui = game.main.exploration_ui;

    // The window has to be shown first: isVisible() is false for a child of a hidden window, and
    // mouse clicks and layout sizes need a window that has been laid out.
    void SetUp() override {
        main.show();
        settle();
    }

    // The end of the frame: deferred passes and deletions run.
    void settle() {
        // Several rounds are needed because work handled in one round can post more, such as a
        // layout pass that follows a text change. The explicit DeferredDelete call matters because
        // processEvents() alone does not carry out a deleteLater() requested outside a running
        // event loop, and a replaced widget would still be found by name.
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    CalendarManager& calendar() { return *main._get_calendar(); }
    // Minutes count from midnight, so 8 * 60 is 08:00. The clock is posed, not played forward to
    // that time.
    void set_clock(int day, int minutes) {
        pose_clock(calendar(), day, minutes);
    }

    // A reference into the screen's own location list, so setting distance or danger here changes
    // what the departure checks and the cards read. Widgets already drawn keep their old texts
    // until a refresh.
    LocationDefinition& supermarket() { return (*main.locations)[0]; }

    // Looks through the whole tree under the main screen and gives null when no object has both
    // the name and the type T. Ask again after a refresh that may rebuild the widget instead of
    // keeping an old pointer.
    template <typename T = QWidget>
    T* named(const QString& name) {
        return main.findChild<T*>(name);
    }
    // Sends a real press and release, so a disabled button ignores it just as it would for the
    // player. The ASSERT leaves only this helper when the widget is missing; the failure is
    // recorded, but the calling test goes on.
    void click(const QString& name) {
        QWidget* widget = named(name);
        ASSERT_NE(widget, nullptr) << qPrintable(name);
        QTest::mouseClick(widget, Qt::LeftButton);
        settle();
    }
    // Tries a label first and then a button, since the tests read both by name. A name that
    // matches neither gives a marker holding the name, so a failed comparison shows which widget
    // was absent instead of crashing on null.
    QString text_of(const QString& name) {
        if (auto* label = named<QLabel>(name)) return label->text();
        if (auto* button = named<QAbstractButton>(name)) return button->text();
        return QStringLiteral("<missing %1>").arg(name);
    }

    // Null whenever no expedition is under way, which is how the tests tell that a trip has ended.
    // Read it anew after a step that may end the trip.
    ExplorationSession* session() { return main_screen_exploration::unfinished_session(main); }

    // Departure with the selected party to the supermarket; the route that reveals most.
    void leave_for_supermarket() {
        // The place is whatever selected_location_id holds, which is the supermarket on a new
        // game; a test that sets another id beforehand leaves for that place. Departure checks
        // still apply, so a party that may not go shows up as the failed session assertion.
        main.select_tab(MainScreen::TAB_EXPLORE);
        main._start_exploration();
        settle();
        ASSERT_NE(session(), nullptr);
    }
    // The session must be waiting for a route. The options are read from the stage snapshot and
    // the first is chosen by its id, so no route name is fixed here. The route comes before the
    // search because arrival asks for the way in first, and the search then leads to the choice
    // between going deeper and leaving.
    void take_first_route_and_search() {
        const Record snapshot = session()->stage_snapshot();
        const Record options = rec::get_list(snapshot, "options");
        ASSERT_FALSE(options.empty());
        main._choose_exploration_stage_option(rec::get_text(options[0], "id"));
        main._search_current_location();
        settle();
    }
    // Valid once the place has been searched. It moves the session into the loot phase, where
    // stacks can be picked and the return confirmed; nothing has been selected yet at that point.
    void leave_with_what_was_found() {
        main._choose_exploration_stage_option(ExplorationStageCatalog::LEAVE_NOW);
        settle();
    }
};

// Travel takes 60 minutes per km plus a fixed 120, so 1.5 km gives 90 + 120 = 210. Whether it is
// after dark is judged by the time of return, not of departure.
TEST_F(ExplorationTest, ReturnTimeAndTheAfterDarkRule) {
    supermarket().distance = 1.5;
    // The last two rows sit on the edges of the night. Leaving at 17:30 brings the party back at
    // 21:00, which already counts as dark, while leaving at 01:30 brings it back at 05:00, which
    // no longer does. The 23:00 row passes midnight: 23:00 + 210 minutes is 02:30, marked as the
    // next day.
    struct Case {
        int start;
        const char* eta;
        bool after_dark;
    } cases[] = {{8 * 60, "11:30", false},
                 {18 * 60, "21:30", true},
                 {23 * 60, "次日 02:30", true},
                 {21 * 60 - 210, "21:00", true},
                 {5 * 60 - 210, "05:00", false}};
    for (const Case& c : cases) {
        set_clock(2, c.start);
        const Record timing = main._exploration_return_timing(&supermarket());
        EXPECT_EQ(rec::get_int(timing, "travel_minutes"), 210);
        EXPECT_EQ(rec::get_text(timing, "eta_text"), QString::fromUtf8(c.eta)) << c.start;
        EXPECT_EQ(rec::get_flag(timing, "after_dark"), c.after_dark) << c.start;
    }
    // A place next door still takes the two hours out and back, into the next day.
    supermarket().distance = 0.0;
    // 23:30 plus 120 minutes is 25:30, which must wrap to 01:30 with the next-day mark. At
    // distance zero the fixed part is all that is left.
    set_clock(2, 23 * 60 + 30);
    const Record next_day = main._exploration_return_timing(&supermarket());
    EXPECT_EQ(rec::get_text(next_day, "eta_text"), QStringLiteral("次日 01:30"));
    EXPECT_TRUE(rec::get_flag(next_day, "after_dark"));
    // With no place chosen the function still answers, with a travel time of zero instead of the
    // fixed two hours.
    EXPECT_EQ(rec::get_int(main._exploration_return_timing(nullptr), "travel_minutes"), 0);
}

TEST_F(ExplorationTest, EnergyCheckRoundsForThePlayerButTestsExactly) {
    main.select_tab(MainScreen::TAB_EXPLORE);
    ResidentVitals* lin = game.resident(QStringLiteral("lin"));
    // 21.6 rounds to 22 in the text but is below the required 22, so the reason reads 22/22 and
    // departure is still refused. The 22 is what a trip takes up to its first search, route aside:
    // 10 on leaving and 12 for searching.
    lin->energy = 21.6;
    Record issue = main._exploration_start_issue(&supermarket());
    EXPECT_EQ(rec::get_text(issue, "kind"), QStringLiteral("resident_energy"));
    EXPECT_EQ(rec::get_text(issue, "reason"), QStringLiteral("林精力不足（22/22）"));
    EXPECT_EQ(rec::get_text(issue, "solution"),
              QStringLiteral("让林休息至精力达到22，或点击其卡片移出队伍"));
    EXPECT_EQ(rec::get_text(issue, "resident_id"), QStringLiteral("lin"));

    // The dock offers the rest, and the start button says why it is off.
    main._update_location_preview();
    // The preview has to be refreshed by hand because the energy was set directly on the resident.
    // The button carries a short form of the reason, and the rest offer names the member who
    // caused it.
    EXPECT_EQ(ui.start_exploration_button->text(), QStringLiteral("精力不足"));
    EXPECT_FALSE(ui.start_exploration_button->isEnabled());
    EXPECT_FALSE(ui.stay_home_button->isHidden());
    EXPECT_EQ(ui.stay_home_button->text(), QStringLiteral("让林休息 6小时"));

    // Exactly 22 is enough, so the comparison is "less than". An empty record is how the check
    // says that nothing stands in the way.
    lin->energy = 22.0;
    EXPECT_TRUE(main._exploration_start_issue(&supermarket()).empty());

    // A running expedition is named before the place that is still empty.
    leave_for_supermarket();
    LocationDefinition& pharmacy = (*main.locations)[1];
    EXPECT_EQ(rec::get_text(main._exploration_start_issue(&pharmacy), "kind"),
              QStringLiteral("session_active"));
}

// Each step sets up one reason for refusal and reads back which one is reported. The check returns
// a single issue, so the order decides what the player is told first when several apply.
TEST_F(ExplorationTest, TheIssueKindsInTheirOrder) {
    main.selected_explorer_ids = {};
    EXPECT_EQ(rec::get_text(main._exploration_start_issue(&supermarket()), "reason"),
              QStringLiteral("尚未选择出发成员"));
    // Five entries but only two different people: the limit counts the list as it stands and does
    // not drop duplicates first.
    main.selected_explorer_ids = {"lin", "chen", "lin", "chen", "lin"};
    EXPECT_EQ(rec::get_text(main._exploration_start_issue(&supermarket()), "reason"),
              QStringLiteral("出发成员超过4人"));
    // This resident has a display name but is not in the new game's roster, so the text can still
    // name someone who cannot go.
    main.selected_explorer_ids = {"yun"};
    EXPECT_EQ(rec::get_text(main._exploration_start_issue(&supermarket()), "reason"),
              ResidentRosterTables::display_name_of("yun") + QStringLiteral("不在当前居民名单中"));
    // The party's order decides, not how bad it is.
    main.selected_explorer_ids = {"chen", "lin"};
    // Chen comes first and is dying, Lin comes second and is dead. The members are taken in party
    // order and the first problem wins, so the dying one is reported.
    game.resident("chen")->is_dying = true;
    game.resident("lin")->is_dead = true;
    const Record dying = main._exploration_start_issue(&supermarket());
    EXPECT_EQ(rec::get_text(dying, "kind"), QStringLiteral("resident_dying"));
    EXPECT_EQ(rec::get_text(dying, "solution"),
              QStringLiteral("先使用急救包救治，或点击陈将其移出队伍"));
    // The party still holds a dying and a dead member here, so the missing place is evidently
    // looked at before the members are.
    EXPECT_EQ(rec::get_text(main._exploration_start_issue(nullptr), "kind"),
              QStringLiteral("location_selection"));
}

TEST_F(ExplorationTest, RiskBriefingOfALoneUnarmedMember) {
    set_clock(2, 8 * 60);  // past the first day's decision
    // The new game stocks one knife, which would count as a weapon for the party. It has to go
    // before the briefing can say that a lone member is unarmed.
    game.inventory->remove_item(QStringLiteral("kitchen_knife"), 1);
    supermarket().danger = 3;
    supermarket().distance = 1.5;
    main.selected_explorer_ids = {QStringLiteral("lin")};
    // 08:00 plus 210 minutes gives the 11:30 return. Of the two residents Lin goes and Chen stays,
    // hence one left at home, and the tooltip names Chen together with the current task.
    const Record briefing = main._departure_risk_summary(&supermarket());
    EXPECT_EQ(rec::get_text(briefing, "text"),
              QStringLiteral("高风险 · 单人无武器 · 遭遇风险 42%\n返程11:30 · 留守1人"));
    EXPECT_TRUE(rec::get_flag(briefing, "warning"));
    EXPECT_TRUE(
        rec::get_text(briefing, "tooltip")
            .startsWith(QStringLiteral(
                "预计总耗时210分钟，返程11:30；外出居民在此期间不能值守或施工。留守：陈待命。")));

    // With a knife in stock and a late return the party may go, warned of the night.
    game.inventory->add_item(QStringLiteral("kitchen_knife"), 1);
    // 18:00 plus 210 minutes is 21:30, past the 21:00 edge, so the night surcharge appears and the
    // warning stays on although the verdict is now that the party may go. The encounter risk is
    // still 42%: a knife in stock does not change it, and the text lists the knife as not yet
    // assigned.
    set_clock(2, 18 * 60);
    const Record armed = main._departure_risk_summary(&supermarket());
    EXPECT_EQ(rec::get_text(armed, "text"),
              QStringLiteral(
                  "可以出发 · 返程21:30 · 夜间威胁+2 · 遭遇风险 42%\n待分配 厨刀×1 · 留守1人"));
    EXPECT_TRUE(rec::get_flag(armed, "warning"));

    // On the first day the open first-day items are counted: tomorrow's water and food fall
    // short, nobody guards the entrance and the rain collector has not started.
    set_clock(1, 8 * 60);
    // Back on a morning departure the night part disappears again, and the three open items are
    // appended at the end of the second line.
    EXPECT_EQ(
        rec::get_text(main._departure_risk_summary(&supermarket()), "text"),
        QStringLiteral(
            "可以出发 · 返程11:30 · 遭遇风险 42%\n待分配 厨刀×1 · 留守1人 · 首日事项3项未处理"));
}

TEST_F(ExplorationTest, WeaponsInStock) {
    // A new game starts with one knife. Two pistols without ammunition add nothing to the list; a
    // single round is enough for both to be listed, with the stock count of the pistols and not of
    // the rounds.
    EXPECT_EQ(main._available_departure_weapons(), QStringList{QStringLiteral("厨刀×1")});
    game.inventory->add_item(QStringLiteral("pistol"), 2);
    EXPECT_EQ(main._available_departure_weapons(), QStringList{QStringLiteral("厨刀×1")});
    game.inventory->add_item(QStringLiteral("pistol_ammo"), 1);
    EXPECT_EQ(main._available_departure_weapons(),
              (QStringList{QStringLiteral("厨刀×1"), QStringLiteral("手枪×2")}));
}

TEST_F(ExplorationTest, ResourcePreviewFavoursVarietyThenLikelihood) {
    QStringList ids, tiers;
    // Identifiers and likelihood tiers are gathered side by side, so the two comparisons below
    // check the order and the labels of the same entries. The rare knife still gets a place among
    // the four.
    for (const Record& entry : main._location_resource_preview(&supermarket())) {
        ids << rec::get_text(entry, "item_id");
        tiers << rec::get_text(entry, "tier");
    }
    EXPECT_EQ(ids, (QStringList{"clean_water", "canned_food", "cloth", "kitchen_knife"}));
    EXPECT_EQ(tiers, (QStringList{"主要", "主要", "可能", "罕见"}));

    // Only unlikely finds that are neither weapons nor tools: nothing to preview.
    LocationDefinition thin = supermarket();
    thin.loot_entries.clear();
    ExplorationLootEntry water;
    water.item_id = QStringLiteral("clean_water");
    water.find_chance = 0.34;
    thin.loot_entries.append(water);
    thin.loot_entries.append(std::nullopt);
    EXPECT_TRUE(main._location_resource_preview(&thin).isEmpty());
    EXPECT_TRUE(main._location_resource_preview(nullptr).isEmpty());
}

// The mark on the card changes between danger 3 and danger 4. At 4 the risk value takes the danger
// colour; at 3 it has a colour of its own, which is why it is compared against both the danger
// colour and the plain text colour.
TEST_F(ExplorationTest, DangerMarksTheCardAndTheRiskValue) {
    main.select_tab(MainScreen::TAB_EXPLORE);
    supermarket().danger = 4;
    // The danger was written straight into the definition, so the view has to be refreshed before
    // card and dock show it.
    main._refresh_explore_view();
    EXPECT_TRUE(
        ui.location_card_buttons.value("supermarket")->text().startsWith(QStringLiteral("▲  ")));
    EXPECT_EQ(ui.departure_risk_value->color(), MainScreen::COLOR_DANGER);
    supermarket().danger = 3;
    main._refresh_explore_view();
    EXPECT_TRUE(
        ui.location_card_buttons.value("supermarket")->text().startsWith(QStringLiteral("◆  ")));
    EXPECT_NE(ui.departure_risk_value->color(), MainScreen::COLOR_DANGER);
    EXPECT_NE(ui.departure_risk_value->color(), MainScreen::COLOR_TEXT);
    EXPECT_EQ(ui.location_card_buttons.value("supermarket")->toolTip(),
              QStringLiteral("社区小超市 · 1.2 km · 危险 3/5"));
}

// Follows one session of planning: the dock opens with Lin already in the party, is emptied, is
// filled to the limit, and closes when the tab is left and entered again.
TEST_F(ExplorationTest, NewGameOpensOnTheSupermarketWithTheDockClosed) {
    main.select_tab(MainScreen::TAB_EXPLORE);
    settle();
    EXPECT_EQ(main.selected_location_id, QStringLiteral("supermarket"));
    EXPECT_TRUE(named(QStringLiteral("ExploreView"))->isVisible());
    EXPECT_EQ(text_of(QStringLiteral("MapMissionDockToggle")), QStringLiteral("准备出发  ▴"));
    EXPECT_TRUE(ui.map_mission_body->isHidden());
    EXPECT_EQ(text_of(QStringLiteral("LocationTitle")), QStringLiteral("社区小超市"));

    click(QStringLiteral("MapMissionDockToggle"));
    EXPECT_EQ(text_of(QStringLiteral("MapMissionDockToggle")), QStringLiteral("收起筹备  ▾"));
    EXPECT_EQ(text_of(QStringLiteral("DeparturePartyHeading")), QStringLiteral("出发队伍 · 1/4"));
    // The supermarket is 1.2 km away: 72 + 120 = 192 minutes, and 08:00 plus 3 h 12 min is 11:12.
    // The start button repeats the same time.
    EXPECT_EQ(text_of(QStringLiteral("DepartureReturnValue")), QStringLiteral("11:12"));
    EXPECT_EQ(text_of(QStringLiteral("StartExplorationButton")), QStringLiteral("出发 · 11:12"));

    // An empty party.
    click(QStringLiteral("ExplorerCard_lin"));
    EXPECT_EQ(text_of(QStringLiteral("DeparturePartyHeading")),
              QStringLiteral("选择 1–4 名出发成员"));
    EXPECT_EQ(text_of(QStringLiteral("DepartureReturnValue")), QStringLiteral("—"));
    EXPECT_EQ(text_of(QStringLiteral("DepartureRiskValue")), QStringLiteral("—"));
    EXPECT_EQ(text_of(QStringLiteral("DepartureCapacityValue")), QStringLiteral("0 kg"));
    EXPECT_EQ(text_of(QStringLiteral("StartExplorationButton")), QStringLiteral("选择出发成员"));
    // With nobody chosen, time and risk have no value and show a dash, while the capacity is a
    // true zero. The feedback label spells out in full the reason that the button shortens.
    EXPECT_FALSE(ui.start_exploration_button->isEnabled());
    EXPECT_FALSE(ui.departure_feedback_label->isHidden());
    EXPECT_EQ(ui.departure_feedback_label->text(),
              QStringLiteral("尚未选择出发成员\n点击居民卡片，选择1至4名可以行动的成员"));

    // A fifth member is refused.
    for (const char* id : {"yun", "suri", "mia"})
        main._ensure_resident_runtime(QString::fromUtf8(id), true);
    // The added residents have no cards until the view is rebuilt, so the clicks that follow
    // depend on this refresh.
    main._refresh_explore_view();
    for (const char* id : {"lin", "chen", "yun", "suri"})
        click(QStringLiteral("ExplorerCard_") + id);
    game.clear_logs();
    click(QStringLiteral("ExplorerCard_mia"));
    // The refused click must leave the four in place and in the order they were clicked, with no
    // one swapped out. The logs were cleared just before, so the toast list holds the refusal and
    // nothing else.
    EXPECT_EQ(main.selected_explorer_ids, (QStringList{"lin", "chen", "yun", "suri"}));
    EXPECT_EQ(game.toasts, QStringList{QStringLiteral("外出搜索和战斗最多4人")});
    EXPECT_EQ(text_of(QStringLiteral("DepartureCapacityValue")), QStringLiteral("47 kg"));

    // Back to the tab closes the dock again.
    main.select_tab(MainScreen::TAB_SHELTER);
    main.select_tab(MainScreen::TAB_EXPLORE);
    EXPECT_TRUE(ui.map_mission_body->isHidden());
}

TEST_F(ExplorationTest, MapWidthDecidesCompactAndPassesShareOneCheck) {
    main.select_tab(MainScreen::TAB_EXPLORE);
    // The two widths are one pixel apart, on either side of the switch: 839 is compact and 840 is
    // not. A compact card uses a shorter place name but keeps the distance line.
    for (const auto& [width, compact] : {std::pair{839, true}, std::pair{840, false}}) {
        main.resize(width, 1920);
        settle();
        // Confirms that the map really takes the full window width; otherwise the widths being
        // tried would not be the ones the layout decides on.
        ASSERT_EQ(ui.map_scene_layer->width(), width);
        ASSERT_TRUE(ui.map_layout->last_placement().has_value());
        EXPECT_EQ(ui.map_layout->last_placement()->compact, compact) << width;
        EXPECT_EQ(ui.location_card_buttons.value("supermarket")->text(),
                  compact ? QStringLiteral("◆  小超市\n1.2 km")
                          : QStringLiteral("◆  社区小超市\n1.2 km"));
    }
    main.resize(1080, 1920);
    // Settling first lets the checks caused by the resize run, so the count taken next is a clean
    // start. The two refreshes then share one deferred check, which stays pending until events are
    // processed and raises the count by exactly one.
    settle();
    const int checks = ui.map_layout->clearance_checks_run();
    main._refresh_map_overlay_geometry();
    main._refresh_map_overlay_geometry();
    EXPECT_TRUE(ui.map_layout->clearance_check_pending());
    settle();
    EXPECT_EQ(ui.map_layout->clearance_checks_run(), checks + 1);
}

TEST_F(ExplorationTest, SearchScreenTextsAndTheSearchToast) {
    leave_for_supermarket();
    EXPECT_TRUE(named(QStringLiteral("ExplorationSearchView"))->isVisible());
    EXPECT_FALSE(named(QStringLiteral("ExploreView"))->isVisible());
    EXPECT_EQ(text_of(QStringLiteral("ExplorerLabel")), QStringLiteral("搜索人员：林"));
    // The wording is taken from the session because it belongs to this trip; what is tested is
    // that the line puts it after the distance.
    const QString intel = session()->danger_intel;
    EXPECT_EQ(text_of(QStringLiteral("LocationMeta")), QStringLiteral("距离 1.2 km · ") + intel);
    EXPECT_EQ(text_of(QStringLiteral("SearchButton")), QStringLiteral("搜索物资（消耗 12 精力）"));
    EXPECT_EQ(game.toasts.last(), QStringLiteral("林 已抵达社区小超市，请先判断进入路线"));

    game.clear_logs();
    take_first_route_and_search();
    // A search that was refused would also produce a toast, so the flag is asserted before the
    // texts are compared.
    ASSERT_TRUE(session()->is_searched);
    EXPECT_EQ(game.toasts.last(), QStringLiteral("搜索完成，全队每人消耗 12 精力"));
    EXPECT_TRUE(game.auto_saves.contains(QStringLiteral("exploration_stage_search")));
}

TEST_F(ExplorationTest, ReturnAtDangerTwoAfterDark) {
    leave_for_supermarket();
    take_first_route_and_search();
    leave_with_what_was_found();
    ExplorationSession* trip = session();
    ASSERT_NE(trip, nullptr);
    // Distance and danger are changed while the party is out, and the return must use these
    // current values. The clock is set only now because the route has already moved it.
    trip->location->danger = 2;
    trip->location->distance = 1.0;
    set_clock(2, 20 * 60);
    const int pressure = game.threat->pressure;
    game.clear_logs();
    main._confirm_return();
    // 1.0 km takes 60 + 120 = 180 minutes, so 20:00 becomes 23:00 and the return falls after dark.
    // The toast must give the same minutes and the same added pressure as the calendar and the
    // threat.
    EXPECT_EQ(calendar().time_minutes, 23 * 60);
    EXPECT_EQ(game.threat->pressure, pressure + 8);
    EXPECT_EQ(game.toasts.last(),
              QStringLiteral("探索结束，耗时180分钟，带回0件物资 · 外围威胁 +8"));
    // Nothing was carried home, yet the place still goes into its refresh wait and the exploration
    // counts as completed.
    EXPECT_GT(game.exploration->get_refresh_days_remaining(QStringLiteral("supermarket")), 0);
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("completed_exploration")), 1);
    EXPECT_EQ(game.auto_saves.last(), QStringLiteral("exploration_return"));
    EXPECT_TRUE(game.away_ids.isEmpty());
    EXPECT_FALSE(named(QStringLiteral("ExplorationSearchView"))->isVisible());
    EXPECT_TRUE(named(QStringLiteral("ExploreView"))->isVisible());
}

// The same trip as a player would make it, by clicks alone. The starting values are kept so that
// each cost can be checked on its own as it falls due: energy on leaving, energy and minutes on
// the route, energy for the search, and the travel time on the way back.
TEST_F(ExplorationTest, ANewGameSendsLinToTheSupermarketAndBack) {
    main.select_tab(MainScreen::TAB_EXPLORE);
    settle();
    click(QStringLiteral("MapMissionDockToggle"));
    ResidentVitals* lin = game.resident(QStringLiteral("lin"));
    const double energy = lin->energy;
    const int water = game.inventory->get_quantity(QStringLiteral("clean_water"));
    const int food = game.inventory->get_quantity(QStringLiteral("canned_food"));
    const int pressure = game.threat->pressure;
    game.clear_logs();
    click(QStringLiteral("StartExplorationButton"));
    ASSERT_NE(session(), nullptr);
    EXPECT_DOUBLE_EQ(lin->energy, energy - 10.0);
    EXPECT_EQ(rec::get_text(game.task_assignments(), "lin"), game_ids::TASK_AWAY);
    EXPECT_EQ(calendar().time_minutes, 8 * 60);  // no time passes on the way out
    EXPECT_TRUE(game.sounds.contains(QStringLiteral("departure")))
        << game.sounds.join(' ').toStdString();

    // The route: its energy, then its minutes.
    const Record options = rec::get_list(session()->stage_snapshot(), "options");
    const QString route = rec::get_text(options[0], "id");
    const double route_energy = rec::get_real(options[0], "energy_cost");
    const qint64 route_minutes = rec::get_int(options[0], "elapsed_minutes");
    click(QStringLiteral("StageChoice_") + route);
    EXPECT_EQ(calendar().time_minutes, 8 * 60 + route_minutes);
    EXPECT_DOUBLE_EQ(lin->energy, energy - 10.0 - route_energy);
    EXPECT_TRUE(game.auto_saves.contains(QStringLiteral("exploration_stage_choice")));

    click(QStringLiteral("SearchButton"));
    ASSERT_TRUE(session()->is_searched);
    // 22 is the 10 for leaving plus the 12 for searching. The route's own cost is kept apart
    // because it is read from the chosen option.
    EXPECT_DOUBLE_EQ(lin->energy, energy - 22.0 - route_energy);

    // Take the way out now, then pick what fits: every stack one by one while it fits.
    click(QStringLiteral("StageChoice_leave_now"));
    // These assertions guard the loop below, which indexes the stacks directly and would pass
    // without doing anything if there were none.
    ASSERT_EQ(session()->phase_id, ExplorationStageCatalog::PHASE_LOOT);
    ASSERT_FALSE(session()->generated_loot.isEmpty());
    for (int i = 0; i < session()->generated_loot.size(); ++i) {
        // Both limits are tested before each click, so the weight never goes over. A stack that no
        // longer fits is left and the next one is tried: with a capacity of 10 and 9.5 taken, a
        // unit of 0.6 is skipped but a later one of 0.5 still goes in.
        while (session()->generated_loot[i].selected_quantity <
                   session()->generated_loot[i].quantity &&
               session()->selected_weight() + session()->generated_loot[i].unit_weight <=
                   session()->capacity)
            click(QStringLiteral("LootIncrease_%1").arg(i));
    }
    qint64 carried_water = 0, carried_food = 0, carried = 0;
    for (const ExplorationLootStack& stack : session()->generated_loot) {
        carried += stack.selected_quantity;
        if (stack.item_id == QLatin1String("clean_water")) carried_water = stack.selected_quantity;
        if (stack.item_id == QLatin1String("canned_food")) carried_food = stack.selected_quantity;
    }
    ASSERT_GT(carried, 0);
    EXPECT_LE(session()->selected_weight(), session()->capacity);
    EXPECT_TRUE(named<QAbstractButton>(QStringLiteral("ReturnButton"))->isEnabled());
    EXPECT_TRUE(text_of(QStringLiteral("WeightLabel")).startsWith(QStringLiteral("负重 ")));

    // Taken after the route and before the return, so the difference is the travel alone. Travel
    // for both directions is charged here in one sum, since leaving took no time.
    const int minutes_before = calendar().time_minutes;
    game.clear_logs();
    click(QStringLiteral("ReturnButton"));
    EXPECT_EQ(session(), nullptr);
    EXPECT_EQ(calendar().time_minutes, minutes_before + 192);  // 1.2 km: 72 + 120
    // What was picked is added to the stock as it was at the start, so the trip itself must not
    // have used up any of it.
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("clean_water")), water + carried_water);
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("canned_food")), food + carried_food);
    EXPECT_EQ(game.threat->pressure, pressure);  // danger 0, home by day
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("completed_exploration")), 1);
    EXPECT_EQ(game.toasts.last(),
              QStringLiteral("探索结束，耗时192分钟，带回%1件物资 · 外围威胁 +0").arg(carried));
    EXPECT_EQ(game.auto_saves.last(), QStringLiteral("exploration_return"));
    EXPECT_TRUE(game.sounds.contains(QStringLiteral("return_pack")))
        << game.sounds.join(' ').toStdString();
    EXPECT_NE(rec::get_text(game.task_assignments(), "lin"), game_ids::TASK_AWAY);
    // The place is now being refilled, still selected, and cannot be left for.
    EXPECT_FALSE(ui.location_card_buttons.value("supermarket")->isEnabled());
    EXPECT_TRUE(text_of(QStringLiteral("LocationState")).startsWith(QStringLiteral("搜空 · ")));
    EXPECT_FALSE(ui.start_exploration_button->isEnabled());
}

TEST_F(ExplorationTest, SelectAllThenClearAllAndTheWeightLine) {
    leave_for_supermarket();
    take_first_route_and_search();
    leave_with_what_was_found();
    ExplorationSession* trip = session();
    // The limit is lowered on the running session, so that selecting everything is certain to go
    // over it whatever the search turned up.
    trip->capacity = 0.5;  // too little for what was found
    game.clear_logs();
    // Select-all does not stop at the capacity: it marks everything, and the excess is shown by
    // the warning sound, the coloured weight line and the blocked return.
    main._toggle_all_loot();
    EXPECT_TRUE(main._all_loot_selected(trip));
    EXPECT_EQ(game.sounds.value(0), QStringLiteral("loot_capacity_warning"));
    EXPECT_TRUE(text_of(QStringLiteral("WeightLabel")).endsWith(QStringLiteral(" · 已超重")));
    EXPECT_EQ(qobject_cast<KitLabel*>(named(QStringLiteral("WeightLabel")))->color(),
              MainScreen::COLOR_DANGER);
    EXPECT_FALSE(named<QAbstractButton>(QStringLiteral("ReturnButton"))->isEnabled());
    EXPECT_EQ(text_of(QStringLiteral("SelectAllButton")), QStringLiteral("取消全选"));
    // Called directly because the button is disabled. The return has to refuse on its own as well,
    // keeping the session alive.
    main._confirm_return();
    EXPECT_EQ(game.toasts.last(), QStringLiteral("尚未搜索或负重超出容量，无法返程"));
    EXPECT_NE(session(), nullptr);

    game.clear_logs();
    main._toggle_all_loot();
    // The same call clears the selection when everything was selected. Zero weight is within the
    // limit, so the return is possible again even with empty hands.
    EXPECT_EQ(trip->selected_weight(), 0.0);
    EXPECT_EQ(game.sounds.value(0), QStringLiteral("loot_deselect"));
    EXPECT_EQ(text_of(QStringLiteral("SelectAllButton")), QStringLiteral("全选"));
    EXPECT_EQ(text_of(QStringLiteral("WeightLabel")), QStringLiteral("负重 0.00 / 0.5 kg"));
    EXPECT_TRUE(named<QAbstractButton>(QStringLiteral("ReturnButton"))->isEnabled());
}

// The header's next step counts tomorrow's food with the cooks at home: while the cook is out
// it reads the gap, and once the return has settled it reads what the task cards read.
TEST_F(ExplorationTest, TheNextStepFollowsThePartyHomeOnceTheReturnSettles) {
    game.goals->set_progress(QStringLiteral("absolute_day"), 2);  // past the first day's question
    // Water is topped up so that the header can only report food, or what comes after it once food
    // is covered.
    game.inventory->add_item(QStringLiteral("clean_water"), 10);  // water is not the question
    const QString chen = QStringLiteral("chen");
    ASSERT_TRUE(game.tasks->assign_task(chen, game_ids::TASK_COOK));
    // The party is set directly instead of by clicking cards, so the leading member is set along
    // with it.
    main.selected_explorer_ids = {chen};
    main.selected_explorer_id = chen;
    // The same button is read before, during and after the trip, so its text has to be updated in
    // place by departure and return without a refresh from the test.
    auto* tracker = named<KitButton>(QStringLiteral("PlayerGoalTracker"));
    ASSERT_NE(tracker, nullptr);
    main._refresh_primary_action();
    // 3 food for two, one saved by the cook.
    EXPECT_EQ(tracker->text(), QStringLiteral("紧急 · 安排一名值守者  ›"));

    leave_for_supermarket();
    // With the cook away the one portion saved is lost: two people need 4, and 3 are in stock, so
    // 1 is missing.
    EXPECT_EQ(tracker->text(), QStringLiteral("紧急 · 明早缺食1  ›"));
    take_first_route_and_search();
    leave_with_what_was_found();
    ASSERT_EQ(session()->selected_weight(), 0.0);  // nothing carried: the stock stays
    click(QStringLiteral("ReturnButton"));
    ASSERT_EQ(session(), nullptr);
    // The task held before leaving is given back on return. Without it the saved portion would not
    // count and the header would still show the gap.
    EXPECT_EQ(rec::get_text(game.task_assignments(), "chen"), game_ids::TASK_COOK);
    EXPECT_EQ(tracker->text(), QStringLiteral("紧急 · 安排一名值守者  ›"));
    click(QStringLiteral("ManagementTabButton"));
    main._select_management_section(MainScreen::MANAGEMENT_SECTION_OVERVIEW);
    QWidget* supply = named(QStringLiteral("TaskCard_supply"));
    ASSERT_NE(supply, nullptr);
    EXPECT_EQ(supply->findChild<KitLabel*>(QStringLiteral("Status"))->text(),
              QStringLiteral("明早食水够用"));
}

// A trip that ended with everything selected leaves nothing behind on the next one: before
// anything is found, select-all reads "全选" and is off. The task cards no longer offer the
// place just searched out.
TEST_F(ExplorationTest, ANewTripStartsWithAPlainSelectAllAndNoSearchedOutPlaceIsOffered) {
    game.goals->set_progress(QStringLiteral("absolute_day"), 2);  // the task cards show
    leave_for_supermarket();
    take_first_route_and_search();
    leave_with_what_was_found();
    // The limit is raised so that everything can be selected and the return still goes through.
    // That leaves the button reading "取消全选" at the end of this trip, which the next one must not
    // inherit.
    session()->capacity = 1000.0;  // whatever was found fits
    click(QStringLiteral("SelectAllButton"));
    ASSERT_EQ(text_of(QStringLiteral("SelectAllButton")), QStringLiteral("取消全选"));
    click(QStringLiteral("ReturnButton"));
    ASSERT_EQ(session(), nullptr);

    // The view is refreshed on each call and the card looked up afterwards, so the text belongs to
    // the present state and not to an earlier build of the card.
    const auto explore_card = [&] {
        main._refresh_status_view();
        return named(QStringLiteral("TaskCard_explore"))
            ->findChild<KitLabel*>(QStringLiteral("Status"))
            ->text();
    };
    click(QStringLiteral("ManagementTabButton"));
    main._select_management_section(MainScreen::MANAGEMENT_SECTION_OVERVIEW);
    // The supermarket has just been searched out and is waiting, so the card goes on to the
    // pharmacy. Both residents count as free because the party is home.
    EXPECT_EQ(explore_card(), QStringLiteral("%1 · 队伍空闲 2 人")
                                  .arg(main._location_display_name(QStringLiteral("pharmacy"))));

    click(QStringLiteral("ExploreTabButton"));
    main.selected_location_id = QStringLiteral("pharmacy");
    leave_for_supermarket();  // the pharmacy, selected above
    ASSERT_EQ(session()->location_id(), QStringLiteral("pharmacy"));
    auto* select_all = named<QAbstractButton>(QStringLiteral("SelectAllButton"));
    EXPECT_TRUE(select_all->isVisible());
    EXPECT_EQ(select_all->text(), QStringLiteral("全选"));
    EXPECT_FALSE(select_all->isEnabled());
    // Ends the second trip without searching the place out, so the party is free again and the
    // card below still counts two.
    main._abandon_exploration();

    // Every place waiting for its refresh: none is named.
    Record state = game.exploration->export_state();
    for (const QString& id : game_ids::LOCATION_IDS)
        state["refresh_days_by_location"][to_std(id)] = 2;
    ASSERT_TRUE(game.exploration->restore_state(state, *main.locations));
    click(QStringLiteral("ManagementTabButton"));
    EXPECT_EQ(explore_card(), QStringLiteral("各地点都在等待刷新 · 队伍空闲 2 人"));
}

// A loot row whose item the tracked project still misses reads on two lines, and the row is
// tall enough for both, at both sizes and with large text.
TEST_F(ExplorationTest, ALootRowWithTheTrackedHintHasRoomForBothLines) {
    leave_for_supermarket();
    take_first_route_and_search();
    leave_with_what_was_found();
    // The first project still needs cloth once the shelter has none.
    game.inventory->remove_item(QStringLiteral("cloth"),
                                game.inventory->get_quantity(QStringLiteral("cloth")));
    // A cloth stack is added by hand, so the row exists whatever the search found. Its project
    // hint depends on the stock having just been emptied of cloth.
    session()->generated_loot.append({QStringLiteral("cloth"), 2, 0.3, 0});
    for (const bool large : {false, true})
        for (const QSize size : {QSize(1080, 1920), QSize(1440, 1920)}) {
            SCOPED_TRACE(testing::Message() << size.width() << (large ? " large" : ""));
            main.set_large_text_enabled(large);
            main.resize(size);
            // The stack was appended behind the screen's back, so the list must be rebuilt before
            // the row can be found; settling then gives it its final height.
            main._refresh_loot_list();
            settle();
            auto* toggle = named<KitButton>(QStringLiteral("Loot_cloth"));
            ASSERT_NE(toggle, nullptr);
            const QStringList lines = toggle->text().split(QLatin1Char('\n'));
            ASSERT_EQ(lines.size(), 2);
            EXPECT_TRUE(lines[1].startsWith(QStringLiteral("★ ")));
            EXPECT_TRUE(lines[1].contains(QStringLiteral("还缺 ")));
            // As painted: the two lines inside the face's content area.
            const QMargins margins = toggle->face(toggle->current_face()).content_margin;
            // Measuring with the text including its line break gives the height of both lines in
            // the current font. The margins of the face being shown are added because they take
            // room inside the button, so the sum is the least height at which neither line is cut.
            const int needed = toggle->fontMetrics().size(0, toggle->text()).height() +
                               margins.top() + margins.bottom();
            EXPECT_GE(toggle->height(), needed);
            // A one-line row stays as it was.
            auto* water = named<KitButton>(QStringLiteral("Loot_clean_water"));
            ASSERT_NE(water, nullptr);
            // The comparison shows that the extra height belongs to the row with the hint and was
            // not given to all rows.
            EXPECT_LT(water->height(), toggle->height());
            game.grab(QStringLiteral("exploration_loot_hint_%1%2")
                          .arg(size.width())
                          .arg(large ? QStringLiteral("_large") : QString()),
                      size);
        }
    main.set_large_text_enabled(false);
}

// The map's marks keep apart where they show: every place selected, the planning sheet open
// and closed, a place being refilled, both sizes, large text off and on.
TEST_F(ExplorationTest, MapMarksNeverOverlapInAnyStateOfTheMap) {
    main.select_tab(MainScreen::TAB_EXPLORE);
    // One place refilling shows its days left on a second line.
    Record state = game.exploration->export_state();
    // The second line makes this card taller than it would be otherwise, which is the harder case
    // for keeping the marks apart.
    state["refresh_days_by_location"]["hardware_store"] = 3;
    ASSERT_TRUE(game.exploration->restore_state(state, *main.locations));
    main._refresh_explore_view();
    QStringList ids;
    for (const LocationDefinition& location : *main.locations) ids << location.location_id;
    auto* dock = named(QStringLiteral("MapMissionDock"));
    ASSERT_NE(dock, nullptr);
    for (const bool large : {false, true})
        for (const QSize size : {QSize(1080, 1920), QSize(1440, 1920)})
            for (const bool open : {false, true})
                for (const QString& selected : ids) {
                    SCOPED_TRACE(testing::Message()
                                 << size.width() << (large ? " large" : "")
                                 << (open ? " open " : " closed ") << selected.toStdString());
                    // Size and text scale are set before the place is selected and the sheet is
                    // moved, and everything is settled once afterwards, so the rectangles read
                    // below belong to the finished layout of this combination.
                    main.set_large_text_enabled(large);
                    main.resize(size);
                    main._select_location_card(selected);
                    main._set_map_detail_expanded(open);
                    settle();
                    QList<std::pair<QString, QRect>> shown;
                    const QRect dock_rect = dock->geometry();
                    // Only direct children of the dock's parent are taken, because their geometry
                    // is in the same coordinates as the dock's and can be compared without
                    // mapping.
                    for (QWidget* mark :
                         dock->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                        const QString name = mark->objectName();
                        if (!mark->isVisible() ||
                            (!name.startsWith(QLatin1String("LocationCard_")) &&
                             name != QLatin1String("ShelterMapMarker")))
                            continue;
                        QRect part = mark->geometry();
                        // A mark that starts at or below the dock's top edge is covered and cannot
                        // clash with anything seen. One that is partly covered is cut to its
                        // visible part: with the dock at 1500, a mark from 1480 to 1540 counts
                        // down to 1499.
                        if (part.top() >= dock_rect.top()) continue;  // behind the dock
                        part.setBottom(std::min(part.bottom(), dock_rect.top() - 1));
                        shown.append({name, part});
                    }
                    // With fewer than two marks the pair loop would compare nothing and the test
                    // would pass for no reason.
                    ASSERT_GE(shown.size(), 2);
                    for (int i = 0; i < shown.size(); ++i)
                        for (int j = i + 1; j < shown.size(); ++j)
                            EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
                                << shown[i].first.toStdString() << " over "
                                << shown[j].first.toStdString();
                    auto* card = named(QStringLiteral("LocationCard_") + selected);
                    // The selected place must stay clear of the dock, not just avoid being
                    // covered. With the dock at 1500 the card may end at 1488 at the latest, which
                    // leaves 11 free rows between them.
                    EXPECT_LT(card->geometry().bottom(), dock_rect.top() - 11);
                }
    main.set_large_text_enabled(false);
    main.resize(1080, 1920);
}

TEST_F(ExplorationTest, ARouteThatStirsAnEnemyStartsTheFight) {
    leave_for_supermarket();
    // Raised before the route is chosen, since the choice is what rolls for the encounter. The
    // title is read beforehand too, because the toast is built from it.
    session()->encounter_chance = 0.95;
    const Record options = rec::get_list(session()->stage_snapshot(), "options");
    const QString title = rec::get_text(options[0], "title");
    game.clear_logs();
    main._choose_exploration_stage_option(rec::get_text(options[0], "id"));
    ASSERT_TRUE(session() && session()->encounter_triggered);
    EXPECT_TRUE(game.toasts.contains(title + QStringLiteral("惊动了附近的敌对生物")));
    EXPECT_TRUE(game.combat->is_active());
    // A choice that ends in a fight is not saved as a completed stage. The search is refused with
    // its own message until the fight is dealt with.
    EXPECT_FALSE(game.auto_saves.contains(QStringLiteral("exploration_stage_choice")));
    // While it is pending nothing else goes on.
    game.clear_logs();
    main._search_current_location();
    EXPECT_EQ(game.toasts, QStringList{QStringLiteral("必须先处理途中遭遇")});
}

// A member who falls dying while the way deeper takes its time ends the trip: no pressure is
// added afterwards, and the interruption's message is the one left on screen.
TEST_F(ExplorationTest, ATripEndedDuringTheWayDeeperAddsNothingMore) {
    leave_for_supermarket();
    take_first_route_and_search();
    ASSERT_EQ(session()->phase_id, ExplorationStageCatalog::PHASE_DEPTH_CHOICE);
    const int pressure = game.threat->pressure;
    bool fell = false;
    // The calendar's change signal is used to step in while the time for going deeper is still
    // being added, that is, in the middle of the choice being made below. The flag is set before
    // the handler runs, so a further change of the calendar caused by it does not enter again.
    QObject::connect(main._get_calendar(), &CalendarManager::state_changed, &main, [&] {
        if (fell) return;
        fell = true;
        game.resident("lin")->is_dying = true;
        main._on_resident_became_dying(QStringLiteral("lin"), 3);
    });
    game.clear_logs();
    main._choose_exploration_stage_option(ExplorationStageCatalog::GO_DEEPER);
    ASSERT_TRUE(fell);
    EXPECT_EQ(session(), nullptr);
    // The choice goes on running after the session has ended beneath it, so it must notice this
    // and skip its own pressure, toast and save.
    EXPECT_EQ(game.threat->pressure, pressure);
    ASSERT_FALSE(game.toasts.isEmpty());
    EXPECT_TRUE(game.toasts.last().startsWith(QStringLiteral("林进入濒死")));
    EXPECT_FALSE(game.auto_saves.contains(QStringLiteral("exploration_stage_choice")));
    EXPECT_TRUE(game.away_ids.isEmpty());
}

TEST_F(ExplorationTest, AbandonKeepsThePlaceAndRestAtHomeTakesSixHours) {
    leave_for_supermarket();
    game.clear_logs();
    main._abandon_exploration();
    EXPECT_EQ(session(), nullptr);
    EXPECT_EQ(game.toasts.last(), QStringLiteral("已放弃搜索，地点没有被搜空"));
    // Zero waiting days is the difference from a completed return: the place can be left for again
    // at once.
    EXPECT_EQ(game.exploration->get_refresh_days_remaining(QStringLiteral("supermarket")), 0);
    EXPECT_TRUE(game.away_ids.isEmpty());

    // Far below the 22 needed to leave, which is what brings up the rest offer once the preview is
    // refreshed.
    game.resident("lin")->energy = 5.0;
    main._update_location_preview();
    ASSERT_FALSE(ui.stay_home_button->isHidden());
    const int before = calendar().time_minutes;
    game.clear_logs();
    click(QStringLiteral("StayHomeButton"));
    // Six hours are 360 minutes, passed in one click. Afterwards Lin is still assigned to rest,
    // and the energy has risen; the exact gain is left open.
    EXPECT_EQ(calendar().time_minutes, before + 360);
    EXPECT_EQ(rec::get_text(game.task_assignments(), "lin"), game_ids::TASK_REST);
    EXPECT_EQ(game.toasts.last(), QStringLiteral("林 留在庇护所休整了 6 小时"));
    EXPECT_GT(game.resident("lin")->energy, 5.0);
}

// Takes pictures of the map, the dock and the search screen for looking at. It compares no images,
// so apart from the assertions inside the helpers it cannot fail on how things look.
TEST_F(ExplorationTest, Screenshots) {
    main.select_tab(MainScreen::TAB_EXPLORE);
    for (const bool large : {false, true}) {
        main.set_large_text_enabled(large);
        const QString suffix = large ? QStringLiteral("_large") : QString();
        for (const QSize size : {QSize(1080, 1920), QSize(1920, 1080)}) {
            const QString tag =
                QStringLiteral("%1x%2%3").arg(size.width()).arg(size.height()).arg(suffix);
            main._set_map_detail_expanded(false);
            main.resize(size);
            settle();
            game.grab(QStringLiteral("exploration_map_") + tag, size);
            main._set_map_detail_expanded(true);
            // Chen is added only when absent, since choosing a card a second time takes the member
            // out again. Without the check the party would alternate between one and two from one
            // picture to the next.
            if (!main.selected_explorer_ids.contains("chen")) main._select_explorer_card("chen");
            settle();
            settle();
            game.grab(QStringLiteral("exploration_dock_") + tag, size);
        }
    }
    main.set_large_text_enabled(false);
    main.resize(1080, 1920);
    // Leaves with the party put together for the pictures, so the search screen is shown with two
    // members.
    main._start_exploration();
    settle();
    take_first_route_and_search();
    game.grab(QStringLiteral("exploration_search_1080x1920"));
    main._toggle_all_loot();
    settle();
    game.grab(QStringLiteral("exploration_search_all_1080x1920"));
    main.set_large_text_enabled(true);
    settle();
    game.grab(QStringLiteral("exploration_search_1920x1080_large"), QSize(1920, 1080));
    SUCCEED();
}

}  // namespace
