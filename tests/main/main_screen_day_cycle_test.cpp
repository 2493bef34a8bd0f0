// The main screen's wiring and handlers: every manager's notice reaches its handler once, the
// calendar's changes are settled through the driver (and only once), a load settles and counts
// nothing, the room summaries and kitchen figures, the post map and the auto-save queue.

#include "exploration/exploration_session.h"
#include "shelter/shelter_screen.h"
#include "support/calendar_steps.h"
#include "support/main_screen_game.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Ends the running night through the calendar itself, so the main screen hears of it as it would
// in play. From 20:00 of day 1 the clock lands on 05:00 of day 2, which crosses both midnight and
// the morning ration hour.
void end_day(MainScreenGame& g) {
    advance_to_next_morning(*g.calendar);
}

// Reads the summary the main screen has stored and works nothing out anew, so a test that sees the
// right text here has also shown that the change before it triggered a refresh.
QString room_status(const MainScreenGame& g, const char* room) {
    return rec::get_text(rec::get_record(g.main.shelter_room_function_states, room), "status");
}

}  // namespace

// Each notice raised by hand once: its handler runs exactly once (one toast, one request).
TEST(MainScreenWiring, EachManagerNoticeReachesItsHandlerOnce) {
    // One notice and everything it may cause. Both lists are compared whole, so an extra toast or
    // request from a second run fails the row, and an empty list means the handler must stay
    // silent.
    struct Row {
        const char* name;
        std::function<void(MainScreenGame&)> raise;
        QStringList toasts;
        QStringList auto_saves;
    };
    // The damage of 7 has to come out in the threat row's toast. The odd threat further down
    // leaves gate_damage out and must read as 0.
    const Record breach{{"outcome", "breach"}, {"gate_damage", 7}, {"requires_combat", false}};
    // These three nights, with the mild one that names no firewood, cover the choice of message:
    // cold and warmed, cold and unwarmed, mild with wood burnt, mild without. On a mild night the
    // burnt wood decides whether there is a toast, since mild_fire has fireplace_warmed_night
    // false and still expects one.
    const Record cold_fire{
        {"is_cold", true}, {"fireplace_warmed_night", true}, {"firewood_used", 1}};
    const Record cold_none{
        {"is_cold", true}, {"fireplace_warmed_night", false}, {"firewood_used", 0}};
    const Record mild_fire{
        {"is_cold", false}, {"fireplace_warmed_night", false}, {"firewood_used", 1}};
    // The first two rows change real state and let the manager raise its own notice. The others
    // emit the signal directly, so the manager does none of its usual work and the handler has
    // just the arguments to go by. The lambdas that capture by reference use the records above,
    // which live until the loop has ended.
    const QList<Row> rows = {
        {"inventory",
         [](MainScreenGame& g) { g.inventory->add_item("cloth", 1); },
         {},
         {"inventory"}},
        {"vitals",
         [](MainScreenGame& g) { g.resident("lin")->change_energy(-1); },
         {},
         {"resident_state"}},
        {"day", [](MainScreenGame& g) { emit g.calendar->day_changed(2, 1); }, {}, {"new_day"}},
        {"shortage",
         [](MainScreenGame& g) { emit g.daily_survival->shortage_detected(Record::object()); },
         {"今日食水不足，请完成配给分配"},
         {}},
        {"ration day",
         [](MainScreenGame& g) {
             // Consumption comes nested by kind and then by item, while what remains is one figure
             // per kind. The toast gives all four numbers: 2 water and 1 food used, 1 water and 3
             // food left.
             emit g.daily_survival->day_settled(
                 2, Record{{"absolute_day", 2},
                           {"consumed",
                            {{"water", {{"clean_water", 2}}}, {"food", {{"canned_food", 1}}}}},
                           {"remaining", {{"water", 1}, {"food", 3}}}});
         },
         {"今日配给已完成：消耗饮水 2、食物 1；剩余饮水 1、食物 3"},
         {"daily_ration"}},
        {"cold night with fire",
         [&](MainScreenGame& g) { emit g.climate->night_climate_settled(2, cold_fire); },
         {"雪夜壁炉消耗 1 份柴火，庇护所保持温暖"},
         {}},
        {"cold night without",
         [&](MainScreenGame& g) { emit g.climate->night_climate_settled(2, cold_none); },
         {"雪夜没有有效供暖，休息恢复下降并承受健康压力"},
         {}},
        {"mild night with fire",
         [&](MainScreenGame& g) { emit g.climate->night_climate_settled(2, mild_fire); },
         {"壁炉燃烧一夜，消耗 1 份柴火"},
         {}},
        {"mild night",
         [](MainScreenGame& g) {
             // The firewood and warming fields are left out on purpose: a record without them has
             // to be taken as a night with no fire, which gives no message.
             emit g.climate->night_climate_settled(2, Record{{"is_cold", false}});
         },
         {},
         {}},
        {"building",
         [](MainScreenGame& g) {
             emit g.progression->building_completed("workbench", Record::object());
         },
         {"基础工作台已完成 · 已解锁大门维修与核心分析"},
         {"building_completed"}},
        {"unknown building",
         [](MainScreenGame& g) {
             // An id with no display name of its own is shown as it stands, and the general ending
             // replaces the workbench's special one. The save is asked for just the same.
             emit g.progression->building_completed("shed", Record::object());
         },
         {"shed已完成 · 永久效果已启用"},
         {"building_completed"}},
        {"rain water",
         [](MainScreenGame& g) {
             emit g.progression->daily_production_settled(
                 2, Record{{"produced", {{"clean_water", 2}}}});
         },
         {"雨水收集设施新增 2 份净水"},
         {}},
        {"no rain water",
         [](MainScreenGame& g) {
             // Production without clean water gives no rain message, even though something was
             // produced.
             emit g.progression->daily_production_settled(2, Record{{"produced", {{"cloth", 2}}}});
         },
         {},
         {}},
        {"gate upgraded",
         [](MainScreenGame& g) { emit g.gate->gate_upgraded(Record::object()); },
         {"大门已升级，永久等级和防御提高"},
         {}},
        {"gate repaired",
         [](MainScreenGame& g) { emit g.gate->gate_repaired(Record::object()); },
         {"大门维修完成，耐久已经恢复"},
         {"gate_repaired"}},
        {"threat",
         [&](MainScreenGame& g) { emit g.threat->threat_resolved("probe", breach); },
         {"夜间野兽试探：防线突破，大门损失 7 耐久"},
         {"threat_resolved"}},
        {"odd threat",
         [](MainScreenGame& g) {
             // An outcome word the handler has no text for goes into the toast unchanged, and the
             // save request still follows.
             emit g.threat->threat_resolved("probe", Record{{"outcome", "odd"}});
         },
         {"夜间野兽试探：odd，大门损失 0 耐久"},
         {"threat_resolved"}},
        {"visitor",
         [](MainScreenGame& g) {
             emit g.recruitment->visitor_arrived(Record{{"display_name", "云"}});
         },
         {"云来到庇护所门外，请前往人物页决定如何回应"},
         {}},
        {"visitor helped",
         [](MainScreenGame& g) {
             emit g.recruitment->visitor_resolved("helped", Record::object());
         },
         {"你给了访客一份绷带，对方道谢后离开"},
         {}},
        {"visitor refused",
         [](MainScreenGame& g) {
             emit g.recruitment->visitor_resolved("refused", Record{{"display_name", "云"}});
         },
         {"你拒绝了云的来访，对方短期内不会再次上门"},
         {}},
        {"visitor accepted",
         [](MainScreenGame& g) {
             // An outcome other than helped or refused falls back to the general text, which needs
             // no name, so the empty record is enough.
             emit g.recruitment->visitor_resolved("accepted", Record::object());
         },
         {"来访事件已经处理"},
         {}},
        {"signal",
         [](MainScreenGame& g) {
             // The location travels as an id; the handler has to turn pharmacy into the name the
             // player knows.
             emit g.recruitment->signal_found(Record{{"location_id", "pharmacy"}});
         },
         {"无线电收到幸存者的求救信号：街角药店"},
         {}},
        {"research",
         [](MainScreenGame& g) {
             emit g.main.research_manager->research_completed("danger_sense");
         },
         {"危险感知研究已永久完成，可以配置给一名居民"},
         {"research_completed"}},
        {"ability",
         [](MainScreenGame& g) {
             emit g.main.research_manager->ability_equipped("lin", "danger_sense");
         },
         {"林已配置危险感知：探索情报增强，每场战斗自动闪避一次"},
         {"ability_equipped"}},
        {"dying",
         [](MainScreenGame& g) { emit g.mortality->resident_became_dying("chen", 4); },
         {"陈进入濒死，必须在第4天结束前使用急救包"},
         {}},
        {"revived",
         [](MainScreenGame& g) { emit g.mortality->resident_revived("chen", 30.6); },
         {"陈已脱离濒死，健康恢复至31"},
         {}},
        {"died",
         [](MainScreenGame& g) { emit g.mortality->resident_died("chen", Record::object()); },
         {"陈救治超时，已经永久死亡"},
         {}},
        {"rescued",
         [](MainScreenGame& g) {
             // The toast names water and canned food. Canned food is absent from the losses and
             // reads as 0, and the lost bandage is not mentioned.
             emit g.mortality->last_resident_rescued(
                 "lin", Record{{"resource_losses", {{"clean_water", 2}, {"bandage", 1}}}});
         },
         {"外来幸存者救回了林，损失净水2、罐头0"},
         {}},
    };
    // A new game for every row keeps toasts, requests and changed state from reaching the next
    // one, so rows can be added or moved freely.
    for (const Row& row : rows) {
        MainScreenGame g;
        row.raise(g);
        EXPECT_EQ(g.toasts, row.toasts) << row.name << ": " << g.toasts.join('|').toStdString();
        // Auto-save is off in this game, but requests are logged before the switch matters, so the
        // log shows what the handler asked for without a file being written.
        EXPECT_EQ(g.auto_saves, row.auto_saves) << row.name;
    }
}

// Every row the game makes without the shelter view, each to its main-screen method: taking
// each connection away succeeds (it was made), a second time fails (nothing of it is left).
TEST(MainScreenWiring, EveryRowIsConnectedToItsMethod) {
    MainScreenGame g;
    using M = MainScreen;
    // A plain pointer, so that the by-value capture below copies the pointer and not the screen,
    // which as a QObject cannot be copied.
    MainScreen* m = &g.main;
    std::vector<std::pair<const char*, std::function<bool()>>> rows;
    // Stores the disconnection for later instead of doing it at once. Qt finds a connection by
    // method pointer only if it was made with that same pointer, so a row wired through a lambda
    // would fail here even if it behaved the same.
    auto row = [&](const char* name, auto* sender, auto signal, auto method) {
        rows.emplace_back(name, [=] { return QObject::disconnect(sender, signal, m, method); });
    };
    row("1 inventory", g.inventory, &InventoryManager::inventory_changed,
        &M::_on_inventory_changed);
    // Vitals belong to a resident, so this row of the wiring is made once for each of the two
    // starting residents.
    row("2 lin", g.resident("lin"), &ResidentVitals::vitals_changed, &M::_on_vitals_changed);
    row("2 chen", g.resident("chen"), &ResidentVitals::vitals_changed, &M::_on_vitals_changed);
    row("3", g.calendar, &CalendarManager::state_changed, &M::_on_calendar_state_changed);
    row("4", g.calendar, &CalendarManager::day_changed, &M::_on_calendar_day_changed);
    ShelterScreen* view = g.main.shelter_screen;
    row("5", view, &ShelterScreen::warehouse_requested, &M::_open_shelter_warehouse);
    row("6", view, &ShelterScreen::room_action_requested, &M::_open_shelter_room_tasks);
    row("7", g.tasks, &ResidentTaskController::task_changed, &M::_on_resident_task_changed);
    row("8", view, &ShelterScreen::fireplace_toggle_requested, &M::_on_fireplace_toggle_requested);
    row("9", view, &ShelterScreen::building_track_requested, &M::_on_building_track_requested);
    row("10", view, &ShelterScreen::building_build_requested, &M::_on_building_build_requested);
    row("11", view, &ShelterScreen::advance_day_requested, &M::_open_advance_day);
    row("12", g.daily_survival, &DailySurvivalManager::shortage_detected,
        &M::_on_ration_shortage_detected);
    row("13", g.daily_survival, &DailySurvivalManager::day_settled, &M::_on_daily_ration_settled);
    row("14", g.dialog, &RationShortageDialog::allocation_confirmed,
        &M::_on_ration_allocation_confirmed);
    row("15", g.climate, &ShelterClimateManager::fireplace_changed, &M::_on_fireplace_changed);
    row("16", g.climate, &ShelterClimateManager::night_climate_settled,
        &M::_on_night_climate_settled);
    row("17", g.progression, &ShelterProgressionManager::project_changed,
        &M::_on_building_project_changed);
    row("18", g.progression, &ShelterProgressionManager::building_completed,
        &M::_on_building_completed);
    row("19", g.progression, &ShelterProgressionManager::daily_production_settled,
        &M::_on_building_production_settled);
    row("20", g.gate, &ShelterGateState::gate_changed, &M::_on_gate_changed);
    row("21", g.gate, &ShelterGateState::gate_upgraded, &M::_on_gate_upgraded);
    row("22", g.gate, &ShelterGateState::gate_repaired, &M::_on_gate_repaired);
    row("23", g.threat, &ThreatManager::warning_changed, &M::_on_threat_warning_changed);
    row("24", g.threat, &ThreatManager::threat_resolved, &M::_on_threat_resolved);
    row("25", g.combat, &CombatManager::combat_finished, &M::_on_combat_finished);
    row("26", g.recruitment, &RecruitmentManager::visitor_arrived, &M::_on_visitor_arrived);
    row("27", g.recruitment, &RecruitmentManager::visitor_resolved, &M::_on_visitor_resolved);
    row("28", g.recruitment, &RecruitmentManager::signal_found, &M::_on_recruitment_signal_found);
    row("29", g.recruitment, &RecruitmentManager::resident_recruited, &M::_on_resident_recruited);
    row("30", g.main.research_manager, &ResearchManager::research_completed,
        &M::_on_research_completed);
    row("31", g.main.research_manager, &ResearchManager::ability_equipped,
        &M::_on_ability_equipped);
    row("32", g.goals, &PlayerGoalManager::goal_completed, &M::_on_player_goal_completed);
    row("33", g.goals, &PlayerGoalManager::active_goal_changed, &M::_on_active_player_goal_changed);
    row("34", g.mortality, &ResidentMortalityManager::resident_became_dying,
        &M::_on_resident_became_dying);
    row("35", g.mortality, &ResidentMortalityManager::resident_revived, &M::_on_resident_revived);
    row("36", g.mortality, &ResidentMortalityManager::resident_died, &M::_on_resident_died);
    row("37", g.mortality, &ResidentMortalityManager::last_resident_rescued,
        &M::_on_last_resident_rescued);
    row("38", g.weather, &WeatherSequenceManager::weather_changed, &M::_on_weather_state_changed);
    row("39", g.weather, &WeatherSequenceManager::forecast_changed,
        &M::_on_weather_forecast_changed);
    row("40", g.weather, &WeatherSequenceManager::season_changed, &M::_on_weather_season_changed);
    // One disconnect call removes all equal connections together, so a doubled one would still
    // pass here; it is the counting test above that shows a handler running twice.
    for (const auto& [name, take_away] : rows) {
        EXPECT_TRUE(take_away()) << name;
        EXPECT_FALSE(take_away()) << name;
    }
}

// Emits the shelter view's signals as its buttons would, then looks at the tab or state that
// results. The order matters: the later steps build on the tab and the firewood stock the earlier
// ones leave.
TEST(MainScreenWiring, TheShelterViewsRequestsReachTheGame) {
    MainScreenGame g;
    ShelterScreen* view = g.main.shelter_screen;
    ASSERT_NE(view, nullptr);

    emit view->warehouse_requested();
    EXPECT_EQ(g.main.current_tab, QStringLiteral("warehouse"));
    emit view->room_action_requested(game_ids::ROOM_HALL);
    EXPECT_EQ(g.main.current_tab, QStringLiteral("comm"));
    emit view->room_action_requested(game_ids::ROOM_KITCHEN);
    EXPECT_EQ(g.main.current_tab, QStringLiteral("status"));
    // Asking to advance the day does not move the clock; it leads to the management overview,
    // where the section is checked as well as the tab.
    emit view->advance_day_requested();
    EXPECT_EQ(g.main.current_tab, QStringLiteral("management"));
    EXPECT_EQ(g.main.current_management_section, QStringLiteral("overview"));

    // The fire, asked for on the shelter view: the request is kept either way, and the view
    // shows it.
    g.main.select_tab(MainScreen::TAB_SHELTER);
    emit view->fireplace_toggle_requested(true);
    EXPECT_TRUE(g.climate->fireplace_requested_lit());
    EXPECT_TRUE(view->fireplace_requested_lit);
    // A new game starts with 2 firewood, and the view must show that stock beside the request.
    EXPECT_EQ(view->fireplace_firewood_count, 2);
    EXPECT_EQ(g.toasts.last(), QStringLiteral("已设置今晚点燃壁炉"));
    // No tab change or manual refresh follows, so the count can reach 0 on the view just through
    // the inventory's notice.
    g.inventory->remove_item(QStringLiteral("firewood"), 2);
    EXPECT_EQ(view->fireplace_firewood_count, 0);
    // With no wood the toast warns that there will be no heat tonight, in place of the usual
    // confirmation. Switching off afterwards needs no stock and gets its normal message.
    emit view->fireplace_toggle_requested(true);
    EXPECT_EQ(g.toasts.last(), QStringLiteral("柴火不足，壁炉无法为今晚供暖"));
    emit view->fireplace_toggle_requested(false);
    EXPECT_EQ(g.toasts.last(), QStringLiteral("已设置今晚熄灭壁炉"));
    EXPECT_FALSE(g.climate->fireplace_requested_lit());
}

// Runs the same build request twice, first with nobody on repair and then with chen there, to show
// that the repair post decides who builds.
TEST(MainScreenWiring, ABuildingStartedFromTheShelterViewPinsItsBuilders) {
    MainScreenGame g;
    ShelterScreen* view = g.main.shelter_screen;
    g.inventory->add_item(QStringLiteral("wood_plank"), 4);
    g.inventory->add_item(QStringLiteral("scrap_metal"), 5);
    g.inventory->add_item(QStringLiteral("mechanical_parts"), 2);
    // Adding the materials raises inventory notices of its own; they are cleared so that the logs
    // hold what the build requests cause.
    g.clear_logs();
    emit view->building_build_requested(QStringLiteral("workbench"));  // nobody on repair
    EXPECT_FALSE(g.progression->is_resident_building(QStringLiteral("chen")));
    // The residents tab's builder pick takes over; the build itself says nothing.
    EXPECT_EQ(g.main.pending_builder_project_id, QStringLiteral("workbench"));
    // Looks just for the word that announces a started build, so other hints shown while picking a
    // builder do not break the test.
    EXPECT_TRUE(g.toasts.filter(QStringLiteral("开工")).isEmpty());
    g.main.select_tab(MainScreen::TAB_SHELTER);

    ASSERT_TRUE(g.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_REPAIR));
    emit view->building_build_requested(QStringLiteral("workbench"));
    ASSERT_TRUE(g.progression->is_resident_building(QStringLiteral("chen")))
        << g.toasts.join('|').toStdString();
    EXPECT_EQ(g.toasts.last(), QStringLiteral("基础工作台已开工 · 1名居民占用2天"));
    // The lock holds chen on repair while the work lasts. Without it, the board could move a
    // builder away from a project that still counts on them.
    EXPECT_EQ(g.tasks->locked_task_of(QStringLiteral("chen")), game_ids::TASK_REPAIR);
    EXPECT_EQ(g.auto_saves.last(), QStringLiteral("construction_started"));
}

// The signal is emitted by hand, so the recruitment manager's own record of the newcomer is filled
// in first, as the handler reads from it.
TEST(MainScreenWiring, ARecruitmentBringsTheResidentInOnceWithTheRouteInTheToast) {
    MainScreenGame g;
    g.recruitment->recruited_ids << QStringLiteral("yun");
    // Day 3 differs from the game's current day 1 on purpose: the joining day checked below must
    // come from the recruitment manager and not from the calendar.
    g.recruitment->recruited_absolute_day = 3;
    emit g.recruitment->resident_recruited(QStringLiteral("yun"), QStringLiteral("radio_rescue"));
    ASSERT_NE(g.resident(QStringLiteral("yun")), nullptr);
    EXPECT_EQ(rec::get_int(rec::get_record(g.metadata, "yun"), "joined_absolute_day"), 3);
    EXPECT_EQ(g.main.selected_status_resident_id, QStringLiteral("yun"));
    EXPECT_EQ(g.goals->progress_by_key.value(QStringLiteral("recruited_resident_count")), 1);
    EXPECT_EQ(g.toasts.last(),
              ResidentRosterTables::display_name_of(QStringLiteral("yun")) +
                  QStringLiteral("通过无线电营救加入庇护所，已纳入配给、任务和战斗"));
    EXPECT_EQ(g.auto_saves.last(), QStringLiteral("resident_recruited"));
    // Two starting residents and yun make three for two beds. The line shows 3/2 as it is; being
    // over the number of beds neither caps the figure nor keeps the newcomer out.
    EXPECT_EQ(
        rec::get_text(rec::get_record(g.main.shelter_room_function_states, "bedroom"), "metric"),
        QStringLiteral("床位3/2"));
}

TEST(MainScreenWiring, AFinishedBuildingReleasesItsBuildersToIdle) {
    MainScreenGame g;
    ASSERT_TRUE(g.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_REPAIR));
    // Puts chen in the state a running build would leave. The handler must lift the lock as well
    // as change the post, and it learns whom to free from builder_ids.
    g.tasks->set_resident_task_locked(QStringLiteral("chen"), game_ids::TASK_REPAIR, true);
    emit g.progression->building_completed(QStringLiteral("workbench"),
                                           Record{{"builder_ids", {"chen"}}});
    EXPECT_EQ(rec::get_text(g.main._get_task_assignments(), "chen"), game_ids::TASK_IDLE);
    EXPECT_TRUE(g.tasks->locked_task_of(QStringLiteral("chen")).isEmpty());
}

TEST(MainScreenWiring, ADyingResidentRestsHeldOnTheBoard) {
    MainScreenGame g;
    ResidentVitals* chen = g.resident(QStringLiteral("chen"));
    // A loss of 200 is more than a resident has, so chen falls to dying at once. The fall is on
    // day 1 and the toast gives day 3 as the last day for a first-aid kit.
    chen->change_health(-200, QStringLiteral("combat"), 1);
    ASSERT_TRUE(chen->is_dying);
    EXPECT_EQ(rec::get_text(g.main._get_task_assignments(), "chen"), game_ids::TASK_REST);
    // Rest is enforced and not just preset: a later order to guard is refused while chen is dying.
    EXPECT_FALSE(g.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    EXPECT_TRUE(g.toasts.contains(QStringLiteral("陈进入濒死，必须在第3天结束前使用急救包")))
        << g.toasts.join('|').toStdString();
}

// ---------------------------------------------------------------------------------------------
// The calendar through the main screen.

TEST(MainScreenDayCycle, AChangeWithNoTimeElapsedSettlesNothing) {
    MainScreenGame g;
    g.calendar->advance_minutes(0);
    // Repeats the notice with the time the screen already knows, 480 minutes or 08:00 of day 1.
    // The elapsed time is the difference to the last seen total, here 0, so nothing may run.
    emit g.calendar->state_changed(1, 1, 480, QStringLiteral("spring"), QStringLiteral("day"));
    EXPECT_TRUE(g.trace.isEmpty());
    EXPECT_TRUE(g.auto_saves.isEmpty());
    EXPECT_EQ(g.main.last_calendar_total_minutes(), 480);
}

TEST(MainScreenDayCycle, EndingTheDayAsksForTheNewDaySaveBeforeTheRationOne) {
    MainScreenGame g;
    // Enough stock for the morning ration to settle. The starting stock alone leaves a shortage
    // pending at 05:00, and then no daily_ration request would come.
    g.inventory->add_item(QStringLiteral("clean_water"), 10);
    g.inventory->add_item(QStringLiteral("canned_food"), 10);
    g.calendar->advance_minutes(12 * 60);  // 20:00
    g.clear_logs();
    end_day(g);
    // The whole order of the night is fixed here, from climate to rations. Moving a step in the
    // driver changes this list, even when each step's own result stays the same.
    EXPECT_EQ(g.trace, (QStringList{"climate:clear", "rest:1", "mortality:2", "threat:2:clear",
                                    "weather:2", "exploration:2", "rooms:2", "buildings:2:rain",
                                    "recruitment:2", "rations:0.9"}));
    ASSERT_FALSE(g.auto_saves.isEmpty());
    EXPECT_EQ(g.auto_saves.first(), QStringLiteral("new_day"));
    EXPECT_EQ(g.auto_saves.last(), QStringLiteral("daily_ration"));
    EXPECT_EQ(g.main.pending_world_day_advances(), 0);
    EXPECT_EQ(g.main.last_calendar_absolute_day(), 2);
}

TEST(MainScreenDayCycle, ALoadSettlesNothingCountsNoDayAndAsksNoNewDaySave) {
    MainScreenGame g;
    // 480 + 1200 gives 1680 minutes, which is 1440 + 240: day 2 at 04:00. The saved moment lies
    // between midnight and the ration hour, so one is already settled and the other still to come.
    g.calendar->advance_minutes(20 * 60);  // day 2, 04:00: one midnight, no morning yet
    const Record saved = g.coordinator.create_snapshot();
    // Moves three days past the saved moment, so that the load turns the clock back and the
    // remembered day and total have to follow it down.
    g.calendar->advance_minutes(3 * 1440);
    ASSERT_TRUE(g.inventory->remove_item(QStringLiteral("firewood"), 2));
    ASSERT_EQ(g.main.shelter_screen->fireplace_firewood_count, 0);
    g.clear_logs();
    ASSERT_TRUE(g.main._restore_game_snapshot(saved));
    EXPECT_TRUE(g.trace.isEmpty()) << g.trace.join(',').toStdString();
    EXPECT_FALSE(g.auto_saves.contains(QStringLiteral("new_day")));
    EXPECT_EQ(g.calendar->absolute_day(), 2);
    EXPECT_EQ(g.main.last_calendar_absolute_day(), 2);
    // These remembered values are the base for the next difference. Left at the later day, they
    // would make the next advance look like time running backwards.
    EXPECT_EQ(g.main.last_calendar_total_minutes(), g.calendar->absolute_minutes());
    EXPECT_EQ(g.main.pending_world_day_advances(), 0);
    // The shelter view shows the loaded fire.
    EXPECT_EQ(g.main.shelter_screen->fireplace_firewood_count, 2);

    // The next change settles only what came after the loaded moment.
    g.calendar->advance_minutes(60);
    // From 04:00 to 05:00 no midnight passes, so no mortality step may run, but the ration hour is
    // reached and the shortage below appears.
    EXPECT_EQ(g.trace.filter(QStringLiteral("mortality:")).size(), 0);
    EXPECT_TRUE(g.daily_survival->has_pending_shortage());  // 05:00 of day 2, the start stock
}

// ---------------------------------------------------------------------------------------------
// Room summaries, the kitchen and the post map.

TEST(MainScreenRooms, ANewGamesRoomStatesAndTheKitchenFigures) {
    MainScreenGame g;
    EXPECT_EQ(room_status(g, "hall"), QStringLiteral("尚未安排值守 · 大门60/60"));
    EXPECT_EQ(room_status(g, "workshop"), QStringLiteral("暂无工程 · 点击查看升级 · 建设人员0人"));
    EXPECT_EQ(room_status(g, "kitchen"), QStringLiteral("尚未安排做饭 · 每日节省0份"));
    EXPECT_EQ(g.main._effective_kitchen_cook_units(), 0);

    // The summaries follow each post change; two cooks in a level-1 kitchen save one unit.
    ASSERT_TRUE(g.tasks->assign_task(QStringLiteral("lin"), game_ids::TASK_COOK));
    ASSERT_TRUE(g.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_COOK));
    EXPECT_EQ(g.main._effective_kitchen_cook_units(), 1);
    // At level 1 the saving comes from the cooks alone; the kitchen itself adds nothing.
    EXPECT_EQ(g.main._kitchen_passive_food_reduction(), 0);
    EXPECT_EQ(room_status(g, "kitchen"), QStringLiteral("2人正在做饭 · 每日节省1份"));
    const Record kitchen = rec::get_record(g.main.shelter_room_function_states, "kitchen");
    EXPECT_EQ(rec::get_int(kitchen, "progress_current"), 1);
    EXPECT_EQ(rec::get_int(kitchen, "progress_total"), 1);

    ASSERT_TRUE(g.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    EXPECT_EQ(room_status(g, "hall"), QStringLiteral("1人值守入口 · 大门60/60"));
    // Stock changes reach the warehouse line.
    g.inventory->remove_item(QStringLiteral("kitchen_knife"), 1);
    // The text is cut at the counter word, leaving the number of different kinds in stock, which
    // is 9 after the knife is taken out.
    EXPECT_EQ(room_status(g, "warehouse").section(QStringLiteral("类"), 0, 0), QStringLiteral("9"));
}

TEST(MainScreenRooms, InsideASettlementTheSummariesAreWorkedOutOnceAtTheEnd) {
    MainScreenGame g;
    g.inventory->add_item(QStringLiteral("canned_food"), 10);
    g.inventory->add_item(QStringLiteral("clean_water"), 10);
    int refreshed_inside = 0;
    // Qt calls direct slots in the order they were connected. This one comes after the main
    // screen's own handler, so it would see a refresh made there.
    QObject::connect(g.climate, &ShelterClimateManager::night_climate_settled, &g.root, [&] {
        refreshed_inside += g.main.shelter_room_function_states.empty() ? 0 : 1;
    });
    // Emptied as a marker: if anything works the summaries out before the probe runs, the record
    // is no longer empty and the counter rises.
    g.main.shelter_room_function_states = Record::object();
    end_day(g);
    EXPECT_EQ(refreshed_inside, 0);
    // The morning's stock is what the kitchen line shows.
    EXPECT_EQ(
        rec::get_text(rec::get_record(g.main.shelter_room_function_states, "kitchen"), "metric"),
        QStringLiteral("食物%1").arg(
            g.daily_survival->available_units(QStringLiteral("food"), g.inventory)));
}

TEST(MainScreenRooms, AnUpgradeFinishedOvernightClearsTheWorkshopLine) {
    MainScreenGame g;
    const QString chen = QStringLiteral("chen");
    // Starts the upgrade directly on the room levels, past the main screen, so chen's repair post
    // and lock are set by hand in the next two lines.
    ASSERT_TRUE(g.room_levels.start_upgrade(game_ids::ROOM_KITCHEN, {chen}, 1, 1));
    ASSERT_TRUE(g.tasks->assign_task(chen, game_ids::TASK_REPAIR));
    g.tasks->set_resident_task_locked(chen, game_ids::TASK_REPAIR, true);
    EXPECT_EQ(room_status(g, "workshop"), QStringLiteral("厨房 Lv.2 · 剩余1天 · 建设人员1人"));

    end_day(g);
    EXPECT_EQ(g.room_levels.room_level(game_ids::ROOM_KITCHEN), 2);
    // The builder count is back to 0 as well, so finishing the upgrade has also taken chen off the
    // work.
    EXPECT_EQ(room_status(g, "workshop"), QStringLiteral("暂无工程 · 点击查看升级 · 建设人员0人"));
}

// The main screen lays the absent party over the board's posts when asked. The board itself keeps
// chen on guard, while counts taken from the combined map, such as guards in the hall, leave chen
// out.
TEST(MainScreenRooms, ThePostMapShowsTheRunningPartyAway) {
    MainScreenGame g;
    ASSERT_TRUE(g.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    g.away_ids << QStringLiteral("chen");
    const Record posts = g.main._get_task_assignments();
    EXPECT_EQ(rec::get_text(posts, "chen"), game_ids::TASK_AWAY);
    EXPECT_EQ(g.main._task_count(posts, game_ids::TASK_GUARD), 0);
    EXPECT_EQ(rec::get_text(g.tasks->get_task_assignments(), "chen"), game_ids::TASK_GUARD);
    EXPECT_EQ(g.main._room_display_name(game_ids::ROOM_HALL), QStringLiteral("大厅"));
    // A room id without a name comes back unchanged instead of as an empty text.
    EXPECT_EQ(g.main._room_display_name(QStringLiteral("roof")), QStringLiteral("roof"));
}

// ---------------------------------------------------------------------------------------------
// The auto-save queue.

TEST(MainScreenAutoSave, ABurstOfRequestsSavesOnceTwoSecondsAfterTheLast) {
    MainScreenGame g(ShelterWorld::NEW_GAME_WEATHER_SEED, {.auto_save = true});
    g.main._queue_auto_save(QStringLiteral("inventory"));
    g.step(1.5);
    g.main._queue_auto_save(QStringLiteral("resident_state"));
    // The second request restarts the two seconds. By now 3.4 seconds have passed since the first
    // one and still no file exists; another 0.1 completes the wait counted from the second. The
    // later reason replaces the earlier.
    g.step(1.9);
    EXPECT_FALSE(QFile::exists(g.save_path()));
    EXPECT_EQ(g.main.pending_auto_save_reason, QStringLiteral("resident_state"));
    g.step(0.1);
    EXPECT_TRUE(QFile::exists(g.save_path()));
    EXPECT_TRUE(g.main.pending_auto_save_reason.isEmpty());
}

TEST(MainScreenAutoSave, WithAutoSaveOffRequestsAreLoggedButNothingIsSaved) {
    MainScreenGame g;
    g.main._queue_auto_save(QStringLiteral("inventory"));
    // Well beyond the two-second delay, so a save that was merely waiting would have been written
    // by now.
    g.step(5.0);
    EXPECT_EQ(g.auto_saves, QStringList{"inventory"});
    EXPECT_FALSE(QFile::exists(g.save_path()));
    // Asked for by the player, it saves whatever the setting.
    EXPECT_TRUE(g.main.save_game_now());
    EXPECT_EQ(g.toasts.last(), QStringLiteral("进度已保存"));
    EXPECT_TRUE(QFile::exists(g.save_path()));
}

TEST(MainScreenDayCycle, AClockMovedInsideASettlementIsSettledAfterItOnce) {
    MainScreenGame g;
    g.inventory->add_item(QStringLiteral("clean_water"), 10);
    g.inventory->add_item(QStringLiteral("canned_food"), 10);
    g.calendar->advance_minutes(12 * 60);  // 20:00 of day 1
    // Something that answers the night by moving the clock on an hour.
    bool moved = false;
    QObject::connect(g.climate, &ShelterClimateManager::night_climate_settled, &g.root, [&] {
        // The extra hour causes a second climate settlement, which calls this slot again. Without
        // the flag it would move the clock on every time and never finish.
        if (moved) return;
        moved = true;
        // Runs in the middle of a settlement. The new hour must wait until the current stretch is
        // done, or its steps would run inside the unfinished night.
        g.calendar->advance_minutes(60);
    });
    g.clear_logs();
    end_day(g);  // 20:00 -> 05:00, then 05:00 -> 06:00 queued
    // Midnight lies in the first stretch alone, so the mortality step runs once, while the climate
    // and ration steps leave an entry for both stretches. The ration day stays at 2.
    EXPECT_EQ(g.trace.filter(QStringLiteral("mortality:")), QStringList{"mortality:2"});
    EXPECT_EQ(g.trace.filter(QStringLiteral("climate:")).size(), 2);
    EXPECT_EQ(g.trace.filter(QStringLiteral("rations:")).size(), 2);
    EXPECT_EQ(g.daily_survival->last_settled_absolute_day, 2);
    EXPECT_EQ(g.main.last_calendar_total_minutes(), g.calendar->absolute_minutes());
    EXPECT_EQ(g.calendar->time_minutes, 6 * 60);
}

// Checks the fallbacks when the registry is empty: no calendar, day 1 with 0 minutes instead of
// the usual 480, no weather and a neutral water factor of 1.0.
TEST(MainScreenDayCycle, WithoutTheServicesTheGameStartsButNothingIsSettledOrSaved) {
    ServiceRegistry::clear();
    // Declared before the screen, so it is destroyed after it and the save path stays valid for as
    // long as the screen exists.
    UserDataFolder folder;
    MainScreen main;
    // The second value turns auto-save on, so the absent file at the end comes from having no
    // services and not from the switch.
    main.configure_startup(false, true, false);
    main.start();
    ASSERT_NE(main.world(), nullptr);
    EXPECT_EQ(main._get_calendar(), nullptr);
    EXPECT_EQ(main.last_calendar_absolute_day(), 1);
    EXPECT_EQ(main.last_calendar_total_minutes(), 0);
    EXPECT_EQ(main._current_weather_definition(), nullptr);
    EXPECT_EQ(main._weather_water_consumption_multiplier(), 1.0);
    EXPECT_FALSE(main.save_game_now());
    // Going to the background is a moment at which the game normally saves; here it must pass
    // without a crash and without a file.
    main._on_application_state_changed(Qt::ApplicationSuspended);
    EXPECT_FALSE(QFile::exists(folder.save_path()));
}

TEST(MainScreenWiring, AnExplorerFallingDyingEndsTheExpeditionAndBringsThePartyHome) {
    MainScreenGame g;
    const QStringList party = {QStringLiteral("chen"), QStringLiteral("lin")};
    ExplorationSession* session = g.exploration->start_exploration(
        &g.main.locations->first(), 20.0, 7, Record::object(), QStringLiteral("chen"), party);
    ASSERT_NE(session, nullptr);
    // The expedition was started directly on its manager, so the away list, the active explorer
    // and the external marks are set by hand to match a running party.
    g.away_ids = party;
    g.main.active_explorer_id = QStringLiteral("chen");
    for (const QString& id : party) g.tasks->set_resident_external(id, true);

    // One dying member ends it for both: lin is unhurt but must come home too, with the external
    // mark removed. Chen then rests as dying instead of returning to an earlier post.
    g.resident(QStringLiteral("chen"))->change_health(-200, QStringLiteral("combat"), 1);
    EXPECT_TRUE(session->is_finished);
    EXPECT_TRUE(g.away_ids.isEmpty());
    EXPECT_TRUE(g.main.active_explorer_id.isEmpty());
    for (const QString& id : party)
        EXPECT_FALSE(g.tasks->is_resident_external(id)) << id.toStdString();
    EXPECT_EQ(rec::get_text(g.main._get_task_assignments(), "chen"), game_ids::TASK_REST);
}
