// The main screen's answers to the shelter's services on a new game: buildings, the gate, the
// night threat and cold nights, the building cards pushed to the shelter view and the gate repair.

#include "support/calendar_steps.h"
#include "support/main_screen_game.h"

#include "building/room_level_state.h"
#include "combat/combat_manager.h"
#include "shelter/shelter_screen.h"
#include "time/calendar_manager.h"

#include <gtest/gtest.h>

namespace {

void end_day(MainScreenGame& g) {
    advance_to_next_morning(*g.calendar);
}

// Fixture that mostly calls the screen's handlers directly with hand-made reports and then reads
// the recorded toasts, saves and sounds. The window is not shown, since no test here depends on
// visibility.
class EventsTest : public ::testing::Test {
protected:
    MainScreenGame game;
    MainScreen& main = game.main;

    // The temporary byte array lives until the end of the full expression, so the pointer from
    // constData() is valid for the lookup but must not be kept.
    QString post(const QString& id) {
        return rec::get_text(game.task_assignments(), id.toUtf8().constData());
    }
    // Puts a resident in the state of a builder at work: posted to repair and locked there. If the
    // assignment fails, the ASSERT leaves this helper before the lock is set, and the calling test
    // goes on.
    void pin_to_repair(const QString& id) {
        ASSERT_TRUE(game.tasks->assign_task(id, game_ids::TASK_REPAIR));
        game.tasks->set_resident_task_locked(id, game_ids::TASK_REPAIR, true);
    }
    // Reads the card last pushed to the shelter view, not the state behind it. A room without a
    // project gives a default Record.
    Record card(const QString& room) const {
        return main.shelter_screen->building_projects_by_room.value(room);
    }
};

TEST_F(EventsTest, AKitchenUpgradeOfOneDayStartedOnDayThreeCompletesInTheStepForDayFour) {
    end_day(game);
    end_day(game);
    ASSERT_EQ(game.calendar->absolute_day(), 3);
    const QString chen = QStringLiteral("chen");
    // Started on day 3 with a length of 1, so it is due on day 3 + 1 = 4. This goes to the level
    // state directly, so the builder is pinned by hand on the next line.
    ASSERT_TRUE(game.room_levels.start_upgrade(game_ids::ROOM_KITCHEN, {chen}, 3, 1));
    pin_to_repair(chen);
    game.clear_logs();

    end_day(game);
    EXPECT_EQ(game.room_levels.room_level(game_ids::ROOM_KITCHEN), 2);
    // The kitchen's level and the building list are separate records; finishing the upgrade has to
    // update both.
    EXPECT_TRUE(game.progression->has_building(QStringLiteral("rain_collector")));
    EXPECT_EQ(post(chen), game_ids::TASK_IDLE);
    EXPECT_FALSE(game.tasks->is_resident_task_locked(chen));
    EXPECT_TRUE(game.sounds.contains(QStringLiteral("construction_complete")));
    EXPECT_TRUE(game.toasts.contains(QStringLiteral("厨房已升至 Lv.2 · 施工人员已回到待命")));
    EXPECT_TRUE(game.auto_saves.contains(QStringLiteral("room_upgrade_completed")));
    // The test makes no sync call, so the card must have been pushed as part of the completion.
    EXPECT_TRUE(rec::get_flag(card(game_ids::ROOM_KITCHEN), "completed"));
}

TEST_F(EventsTest, AFinishedBuildingFreesItsBuildersAndSaves) {
    const QStringList builders = {QStringLiteral("chen"), QStringLiteral("lin")};
    for (const QString& id : builders) pin_to_repair(id);
    game.clear_logs();
    // Calls the handler alone, with the builders named in the report. They are the ones it sends
    // back to idle and unlocks.
    main._on_building_completed(QStringLiteral("workbench"),
                                Record{{"builder_ids", rec::from_string_list(builders)}});
    for (const QString& id : builders) {
        EXPECT_EQ(post(id), game_ids::TASK_IDLE) << id.toStdString();
        EXPECT_FALSE(game.tasks->is_resident_task_locked(id));
    }
    EXPECT_EQ(game.toasts.last(),
              QStringLiteral("基础工作台已完成 · %1")
                  .arg(game.progression->find_definition("workbench")->function_feedback));
    EXPECT_EQ(game.auto_saves.last(), QStringLiteral("building_completed"));

    // No builders: nobody moves; an unknown building still toasts.
    pin_to_repair(QStringLiteral("chen"));
    // An empty report names no builders, so chen keeps the post. The unknown id is shown as its
    // own name, followed by a general text in place of the definition's feedback.
    main._on_building_completed(QStringLiteral("moon_base"), Record::object());
    EXPECT_EQ(post(QStringLiteral("chen")), game_ids::TASK_REPAIR);
    EXPECT_EQ(game.toasts.last(), QStringLiteral("moon_base已完成 · 永久效果已启用"));
    EXPECT_EQ(main._building_name(QStringLiteral("moon_base")), QStringLiteral("moon_base"));
}

TEST_F(EventsTest, OnlyCollectedWaterIsToldAfterProduction) {
    // One case that speaks and three that stay silent: an amount of zero, a product other than
    // water, and a report with no production at all.
    const QList<QPair<Record, QStringList>> cases = {
        {Record{{"produced", Record{{"clean_water", 5}}}}, {"雨水收集设施新增 5 份净水"}},
        {Record{{"produced", Record{{"clean_water", 0}}}}, {}},
        {Record{{"produced", Record{{"firewood", 2}}}}, {}},
        {Record::object(), {}},
    };
    for (const auto& [report, toasts] : cases) {
        game.clear_logs();
        main._on_building_production_settled(4, report);
        EXPECT_EQ(game.toasts, toasts) << report.dump();
    }
}

TEST_F(EventsTest, NightClimateToastsByColdAndFire) {
    // One night's report together with the toasts expected for it.
    struct Case {
        bool cold, warmed;
        int firewood;
        QStringList toasts;
    };
    // On a cold night the warmed flag picks the message. On a mild night the firewood count
    // decides: 1 unit gives a toast although the flag is false, and 0 gives none.
    const QList<Case> cases = {
        {true, true, 1, {"雪夜壁炉消耗 1 份柴火，庇护所保持温暖"}},
        {true, false, 0, {"雪夜没有有效供暖，休息恢复下降并承受健康压力"}},
        {false, false, 1, {"壁炉燃烧一夜，消耗 1 份柴火"}},
        {false, false, 0, {}},
    };
    for (const Case& c : cases) {
        game.clear_logs();
        main._on_night_climate_settled(
            2, Record{{"is_cold", c.cold},
                      {"fireplace_warmed_night", c.warmed},
                      {"firewood_used", c.firewood}});
        EXPECT_EQ(game.toasts, c.toasts);
        // Night climate is told but does not ask for a save, unlike the threat outcomes in the
        // next test.
        EXPECT_TRUE(game.auto_saves.isEmpty());
    }
}

TEST_F(EventsTest, ThreatOutcomesAreToldAndSaved) {
    // The last pair is an outcome without a text of its own, which is shown by its raw id.
    const QList<QPair<QString, QString>> cases = {{"full_defense", "完整抵挡"},
                                                  {"strained_defense", "勉强抵挡"},
                                                  {"breach", "防线突破"},
                                                  {"ambush", "ambush"}};
    for (const auto& [outcome, text] : cases) {
        game.clear_logs();
        // With requires_combat false no fight follows, so the toast list and the save list can be
        // compared as a whole. The breach test at the end covers the other branch.
        main._on_threat_resolved(QStringLiteral("night"),
                                 Record{{"outcome", to_std(outcome)},
                                        {"gate_damage", 12},
                                        {"requires_combat", false}});
        EXPECT_EQ(game.toasts, QStringList{QStringLiteral("夜间野兽试探：%1，大门损失 12 耐久")
                                               .arg(text)});
        EXPECT_EQ(game.auto_saves, QStringList{QStringLiteral("threat_resolved")});
    }
}

TEST_F(EventsTest, GateRepairNeedsTheWorkbenchAndEveryMaterial) {
    // Damage the gate and stock everything a repair could cost.
    game.gate->apply_damage(20);
    ASSERT_LT(game.gate->current_durability, game.gate->max_durability());
    // Adds the price of one repair, read after the damage was done. Materials are therefore
    // complete, and the first refusal below can only come from the missing workbench.
    for (const auto& [item, units] : game.gate->repair_costs())
        game.inventory->add_item(item, units);
    // A snapshot of the whole stock, so that a refused repair is shown to have taken nothing,
    // whatever the price consists of.
    const Record stock_before = game.inventory->export_state();
    game.clear_logs();

    main._repair_gate();  // the workshop is at level 1
    EXPECT_EQ(game.toasts, QStringList{QStringLiteral("维修条件不足：需要基础工作台和全部材料")});
    EXPECT_EQ(game.inventory->export_state(), stock_before);
    EXPECT_TRUE(game.auto_saves.isEmpty());

    game.room_levels.room_levels.insert(game_ids::ROOM_WORKSHOP, 2);
    game.clear_logs();
    main._repair_gate();
    EXPECT_EQ(game.gate->current_durability, game.gate->max_durability());
    EXPECT_EQ(game.toasts.first(), QStringLiteral("大门维修完成，耐久已经恢复"));
    // The payment is a stock change of its own.
    EXPECT_EQ(game.auto_saves.count(QStringLiteral("gate_repaired")), 1);
    EXPECT_EQ(game.auto_saves.last(), QStringLiteral("gate_repaired"));

    game.clear_logs();
    // The same refusal text also covers a gate already at full durability, and again no save is
    // requested.
    main._repair_gate();  // intact now
    EXPECT_EQ(game.toasts, QStringList{QStringLiteral("维修条件不足：需要基础工作台和全部材料")});
    EXPECT_TRUE(game.auto_saves.isEmpty());
}

TEST_F(EventsTest, BuildingCardsSayWhetherMaterialsAndWorkersAllowAStart) {
    main._sync_building_ui();
    // All materials of the rain collector are in stock, nobody is on repair.
    Record kitchen = card(game_ids::ROOM_KITCHEN);
    EXPECT_EQ(rec::get_text(kitchen, "building_id"), QStringLiteral("rain_collector"));
    EXPECT_TRUE(rec::get_flag(kitchen, "material_ready"));
    // can_build needs both flags: the materials are ready here, but with nobody on repair the
    // start stays closed.
    EXPECT_FALSE(rec::get_flag(kitchen, "worker_ready"));
    EXPECT_FALSE(rec::get_flag(kitchen, "can_build"));
    // The key is absent, not empty, when a building needs no other.
    EXPECT_FALSE(rec::has(kitchen, "required_building_name"));
    const Record first = rec::get_list(kitchen, "requirements").at(0);
    EXPECT_EQ(rec::get_text(first, "item_id"), QStringLiteral("cloth"));
    EXPECT_EQ(rec::get_text(first, "display_name"), QStringLiteral("布料"));

    // Someone on repair: the post change alone pushes the cards again.
    ASSERT_TRUE(game.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_REPAIR));
    main._sync_building_ui();
    kitchen = card(game_ids::ROOM_KITCHEN);
    EXPECT_TRUE(rec::get_flag(kitchen, "worker_ready"));
    EXPECT_TRUE(rec::get_flag(kitchen, "can_build"));

    // Under construction: ready on both counts, no new start.
    ASSERT_TRUE(game.progression->start_building(QStringLiteral("rain_collector"), game.inventory,
                                                 {QStringLiteral("chen")},
                                                 game.world.today()));
    kitchen = card(game_ids::ROOM_KITCHEN);
    EXPECT_TRUE(rec::get_flag(kitchen, "in_progress"));
    EXPECT_TRUE(rec::get_flag(kitchen, "material_ready"));
    EXPECT_TRUE(rec::get_flag(kitchen, "worker_ready"));
    EXPECT_FALSE(rec::get_flag(kitchen, "can_build"));

    // A building that needs another carries that one's name.
    for (const Record& project : main.shelter_screen->building_projects_by_room) {
        const QString required = rec::get_text(project, "required_building_id");
        if (!required.isEmpty()) {
            EXPECT_EQ(rec::get_text(project, "required_building_name"),
                      main._building_name(required));
        }
    }
}


// With auto-save on: the breach's own request is dropped by the queue while the fight runs.
TEST(EventsBreach, ABreachToastsThenStartsTheGateFightWhoseEndSaves) {
    // Builds its own game instead of using the fixture, because it needs different options from
    // the default ones.
    MainScreenGame game(ShelterWorld::NEW_GAME_WEATHER_SEED, {true, false, false});
    MainScreen& main = game.main;
    // Far more damage than the gate can hold, so that the event below ends in a breach; the ASSERT
    // on requires_combat confirms it.
    game.gate->apply_damage(100000);
    // Flushed after the damage and before the logs are cleared, so a request left from the setup
    // is not taken for one made by the breach.
    main._flush_auto_save();
    game.clear_logs();
    const Record result =
        game.threat->resolve_event(main._calendar_absolute_day(main._get_calendar()), 1300, 54,
                                   {.gate = game.gate,
                                    .task_map = game.task_assignments(),
                                    .stockpile = game.inventory,
                                    .vitals = &game.vitals});
    ASSERT_TRUE(rec::get_flag(result, "requires_combat"));
    ASSERT_FALSE(game.toasts.isEmpty());
    EXPECT_EQ(game.toasts.first(), QStringLiteral("夜间野兽试探：防线突破，大门损失 %1 耐久")
                                       .arg(rec::get_int(result, "gate_damage")));
    EXPECT_TRUE(game.combat->is_active());
    // The check is on the pending reason, not the log: the fight is already running when the
    // breach asks for its save, so that reason must not be waiting.
    EXPECT_NE(main.pending_auto_save_reason, QStringLiteral("threat_resolved"));
    // Retreating ends the fight in one call. Its end asks for a save of its own, which the queue
    // accepts now that no fight is active.
    ASSERT_TRUE(game.combat->retreat());
    EXPECT_FALSE(game.combat->is_active());
    EXPECT_TRUE(game.auto_saves.contains(QStringLiteral("combat_finished")));
    EXPECT_FALSE(main.pending_auto_save_reason.isEmpty());
}

}  // namespace
