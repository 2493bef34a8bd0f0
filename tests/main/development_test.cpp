// The workshop overlay on a running game: opening and closing, the room cards, the builder pick
// and the start, the gate repair, the core research panel, and the research requests.

#include "support/calendar_steps.h"
#include "support/main_screen_game.h"

#include "building/room_level_state.h"
#include "main/modules/main_screen_management_development.h"
#include "research/research_config.h"
#include "shelter/shelter_screen.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"

#include <QCoreApplication>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture for the workshop overlay. The tests change the game's services or click real buttons,
// then look widgets up by object name and compare what they show with the state behind them. The
// research tests further down build on it.
class WorkshopTest : public ::testing::Test {
protected:
    // Must stay declared before the reference below it: members are initialised in declaration
    // order, and that reference is bound to a part of this object.
    MainScreenGame game;
    MainScreen& main = game.main;

    // A widget counts as visible in Qt only when its ancestors are shown as well, so without this
    // call the isVisible() expectations on the overlay and the strip would fail even with the
    // right logic.
    void SetUp() override { main.show(); }

    // The end of the frame: deferred rebuilds run and discarded cards go.
    static void settle() {
        // The order matters. The plain call runs the queued rebuilds, which may themselves discard
        // cards through deferred deletion. Outside an event loop that call leaves deferred deletes
        // in the queue, so the second call asks for them by type and removes what the first one
        // discarded.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    KitButton* button(const QString& name) { return game.child<KitButton>(name); }
    KitLabel* label(const QString& name) { return game.child<KitLabel>(name); }
    // Sends a real mouse press and release, so a disabled button ignores it just as it would for a
    // player. It settles afterwards, which means a widget pointer taken before a click may be gone
    // after it. The ASSERT leaves this helper only; the calling test goes on.
    void click(const QString& name) {
        KitButton* target = button(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
        settle();
    }
    // Sets absolute amounts instead of adding to them: whatever is held is removed first, then the
    // count is added. With 5 planks in stock, {"wood_plank", 3} removes 5 and adds 3. A count of 0
    // just empties the item, and items not named keep their amounts.
    void stock(std::initializer_list<std::pair<const char*, int>> items) {
        for (const auto& [id, count] : items) {
            const QString item = QString::fromLatin1(id);
            game.inventory->remove_item(item, game.inventory->get_quantity(item));
            if (count > 0) game.inventory->add_item(item, count);
        }
    }
    // Exactly the price of the first kitchen upgrade: 3 planks, 4 scrap and 2 cloth. The payment
    // test relies on this, since it expects all three to stand at 0 after the start.
    void stock_kitchen_materials() { stock({{"wood_plank", 3}, {"scrap_metal", 4}, {"cloth", 2}}); }
    // The cards as the column shows them, top to bottom.
    QStringList card_names() {
        // Walks the layout and not the child list, because the layout gives the order on screen.
        // Entries without a widget, such as spacers, and widgets without an object name are left
        // out.
        QStringList names;
        QLayout* column = main.management_ui.workshop_room_cards_container->layout();
        for (int i = 0; i < column->count(); ++i)
            if (QWidget* widget = column->itemAt(i)->widget();
                widget && !widget->objectName().isEmpty())
                names << widget->objectName();
        return names;
    }
};

TEST_F(WorkshopTest, OpensOverTheShelterTabWithoutTheStripAndClosesBack) {
    // Starting from a different tab makes the later tab check meaningful: opening the workshop has
    // to switch to the shelter tab by itself.
    main.select_tab(MainScreen::TAB_COMM);
    main._open_workshop(game_ids::ROOM_HALL);
    EXPECT_EQ(main.current_tab, MainScreen::TAB_SHELTER);
    EXPECT_TRUE(main.shell_ui.workshop_view->isVisible());
    EXPECT_FALSE(main.shell_ui.shelter_survival_strip->isVisible());
    EXPECT_EQ(main.selected_workshop_room_id, game_ids::ROOM_HALL);
    // The selected room gets a full RoomCard_ and the other rooms a RoomSummary_, so this one list
    // checks the selection and the order together.
    EXPECT_EQ(card_names(), (QStringList{"RoomCard_hall", "RoomSummary_kitchen",
                                         "RoomSummary_workshop", "RoomSummary_bedroom"}));
    EXPECT_EQ(label(QStringLiteral("PopulationCapacitySummary"))->text(),
              QStringLiteral("居民 2 / 床位 2"));

    click(QStringLiteral("CloseWorkshopButton"));
    EXPECT_FALSE(main.shell_ui.workshop_view->isVisible());
    EXPECT_TRUE(main.shell_ui.shelter_survival_strip->isVisible());

    // A tab switch hides it too; the cancel key closes it first.
    main._open_workshop(QString());
    EXPECT_EQ(main.selected_workshop_room_id, game_ids::ROOM_HALL);  // kept between openings
    main.select_tab(MainScreen::TAB_STATUS);
    EXPECT_FALSE(main.shell_ui.workshop_view->isVisible());
    main._open_workshop(QString());
    // A true result means the cancel key was used up by closing the overlay.
    EXPECT_TRUE(main._handle_cancel());
    EXPECT_FALSE(main.shell_ui.workshop_view->isVisible());
}

TEST_F(WorkshopTest, StartButtonFollowsItsFirstMatchingRowAndAKitchenStartPaysAndPins) {
    // No builder is picked at this point either, so two conditions fail at once. The text expected
    // below shows that missing materials are reported ahead of the missing builder.
    stock({{"wood_plank", 0}, {"scrap_metal", 0}, {"cloth", 0}});
    main._open_workshop(game_ids::ROOM_KITCHEN);
    KitButton* start = button(QStringLiteral("StartUpgrade_kitchen"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), QStringLiteral("材料不足"));
    EXPECT_FALSE(start->isEnabled());

    stock_kitchen_materials();
    main._refresh_workshop_upgrade_panel();
    // With the materials in place the next unmet condition takes over the text. The button is
    // looked up again by name, so the check holds whether the refresh kept the widget or made a
    // new one.
    EXPECT_EQ(button(QStringLiteral("StartUpgrade_kitchen"))->text(),
              QStringLiteral("选择施工居民"));
    EXPECT_FALSE(button(QStringLiteral("StartUpgrade_kitchen"))->isEnabled());
    EXPECT_NE(button(QStringLiteral("Builder_kitchen_chen")), nullptr);
    EXPECT_NE(button(QStringLiteral("Builder_kitchen_lin")), nullptr);

    // A tap picks, a second tap on the same builder clears.
    click(QStringLiteral("Builder_kitchen_chen"));
    EXPECT_EQ(main.pending_workshop_builder_id, QStringLiteral("chen"));
    EXPECT_EQ(button(QStringLiteral("StartUpgrade_kitchen"))->text(),
              QStringLiteral("开始升级  ·  1 天"));
    // Going back to the previous text shows that the label follows the pending pick in both
    // directions, and that clearing the pick leaves an empty id.
    click(QStringLiteral("Builder_kitchen_chen"));
    EXPECT_TRUE(main.pending_workshop_builder_id.isEmpty());
    EXPECT_EQ(button(QStringLiteral("StartUpgrade_kitchen"))->text(),
              QStringLiteral("选择施工居民"));

    click(QStringLiteral("Builder_kitchen_chen"));
    // Drops the messages gathered so far, so that the toast list below can be compared as a whole.
    game.clear_logs();
    click(QStringLiteral("StartUpgrade_kitchen"));
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("wood_plank")), 0);
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("scrap_metal")), 0);
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("cloth")), 0);
    EXPECT_EQ(game.room_levels.active_upgrade_room_id, game_ids::ROOM_KITCHEN);
    EXPECT_EQ(game.room_levels.assigned_builder_ids, QStringList{"chen"});
    // The builder is held in three places that have to agree: the upgrade's own builder list, the
    // task assignment and the task lock. The lock is what keeps the resident on the repair post
    // while the work runs.
    EXPECT_EQ(rec::get_text(game.task_assignments(), "chen"), game_ids::TASK_REPAIR);
    EXPECT_EQ(game.tasks->locked_task_of(QStringLiteral("chen")), game_ids::TASK_REPAIR);
    EXPECT_TRUE(main.pending_workshop_builder_id.isEmpty());
    EXPECT_EQ(game.toasts, QStringList{"雨水收集设施开工 · 1天后完成"});
    EXPECT_TRUE(game.auto_saves.contains(QStringLiteral("room_upgrade_started")));
    // The sound is expected only when the screen has an audio director; without one the test still
    // covers the rest.
    if (main.audio_director) {
        EXPECT_TRUE(game.sounds.contains(QStringLiteral("construction_start")));
    }

    // The running upgrade's card: its progress row, no builders, no start.
    EXPECT_EQ(button(QStringLiteral("StartUpgrade_kitchen")), nullptr);
    EXPECT_NE(game.child<QWidget>(QStringLiteral("ActiveUpgradeProgress")), nullptr);
    EXPECT_EQ(label(QStringLiteral("ProgressText"))->text(), QStringLiteral("施工中 · 剩余 1 天"));
}

TEST_F(WorkshopTest, DuringAnUpgradeOnlyTheUpgradingRoomHasItsFullCard) {
    stock({{"wood_plank", 10}, {"scrap_metal", 10}, {"cloth", 10}});
    // Started on the level state directly, without the panel, with a length of 2 days. The ASSERT
    // stops the test here if the start is refused, as the checks below would mean nothing without
    // a running upgrade.
    ASSERT_TRUE(game.room_levels.start_upgrade(game_ids::ROOM_BEDROOM, {QStringLiteral("chen")},
                                               MainScreen::_calendar_absolute_day(game.calendar),
                                               2));
    main._open_workshop(QString());
    // Three ways of asking for a room follow: an empty id, another room's id and a click on a
    // summary. In each case the bedroom keeps the full card. value(0) gives an empty string for an
    // empty list, so a missing card fails the comparison and does not crash.
    EXPECT_EQ(card_names().value(0), QStringLiteral("RoomCard_bedroom"));
    main._open_workshop(game_ids::ROOM_HALL);
    EXPECT_EQ(card_names().value(0), QStringLiteral("RoomCard_bedroom"));
    click(QStringLiteral("OpenRoomUpgrade_kitchen"));
    EXPECT_EQ(card_names().value(0), QStringLiteral("RoomCard_bedroom"));
    const auto* status = game.child<QWidget>(QStringLiteral("RoomSummary_kitchen"))
                             ->findChild<KitLabel*>(QStringLiteral("Status"));
    // The summary names what the room's next upgrade would bring, even while a different room is
    // being upgraded.
    EXPECT_EQ(status->text(), QStringLiteral("→ 雨水收集设施"));
}

TEST_F(WorkshopTest, ABuilderWhoStopsBeingAbleLeadsToTheBuilderToastAndPaysNothing) {
    stock_kitchen_materials();
    main._open_workshop(game_ids::ROOM_KITCHEN);
    click(QStringLiteral("Builder_kitchen_chen"));
    // Dying between the pick and the start.
    game.resident(QStringLiteral("chen"))->change_health(-1000.0);
    ASSERT_TRUE(game.resident(QStringLiteral("chen"))->is_dying);
    main._refresh_workshop_upgrade_panel();
    EXPECT_EQ(button(QStringLiteral("Builder_kitchen_chen")), nullptr);
    // The refresh removes the builder's button but leaves the pick alone, so the start button
    // still reads as ready. That lets the next click reach the check made at the start itself,
    // which must refuse before anything is paid.
    EXPECT_EQ(main.pending_workshop_builder_id, QStringLiteral("chen"));
    EXPECT_EQ(button(QStringLiteral("StartUpgrade_kitchen"))->text(),
              QStringLiteral("开始升级  ·  1 天"));
    game.clear_logs();
    click(QStringLiteral("StartUpgrade_kitchen"));
    EXPECT_EQ(game.toasts, QStringList{"先在工坊卡片内选择一名可行动居民"});
    // Still the 3 planks stocked at the beginning, so the refusal came before the payment.
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("wood_plank")), 3);
    EXPECT_TRUE(game.room_levels.active_upgrade_room_id.isEmpty());
}

TEST_F(WorkshopTest, WithNobodyAvailableTheGridSaysSoAndTheStartStaysDisabled) {
    stock_kitchen_materials();
    // The two residents are ruled out for different reasons: one is away, the other is locked to a
    // task. Together this empties the list of available builders.
    game.away_ids = {QStringLiteral("lin")};
    game.tasks->set_resident_task_locked(QStringLiteral("chen"), game_ids::TASK_REPAIR, true);
    main._open_workshop(game_ids::ROOM_KITCHEN);
    EXPECT_TRUE(main_screen_management::_get_available_builders(main).isEmpty());
    const auto chips =
        game.child<QWidget>(QStringLiteral("RoomCard_kitchen"))->findChildren<KitLabel*>();
    bool said = false;
    // The message is searched for by its text among all labels of the card, since the test relies
    // on no object name for it.
    for (const KitLabel* chip : chips)
        said = said || chip->text() == QStringLiteral("暂无可用居民");
    EXPECT_TRUE(said);
    EXPECT_FALSE(button(QStringLiteral("StartUpgrade_kitchen"))->isEnabled());
}

TEST_F(WorkshopTest, HallGateRepairFollowsTheWorkshopLevelAndTheGate) {
    // An undamaged gate has no repair button at all, so some damage is needed before its text and
    // state can be checked.
    game.gate->apply_damage(25);
    main._open_workshop(game_ids::ROOM_HALL);
    KitButton* repair = button(QStringLiteral("WorkshopRepairGateButton"));
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->text(), QStringLiteral("维修需要工坊 Lv.2"));
    EXPECT_FALSE(repair->isEnabled());
    EXPECT_EQ(button(QStringLiteral("StartUpgrade_hall"))->text(), QStringLiteral("需工坊 Lv.2"));
    EXPECT_FALSE(button(QStringLiteral("StartUpgrade_hall"))->isEnabled());

    // Hall at its highest level, the workbench built.
    game.room_levels.room_levels.insert(game_ids::ROOM_HALL, 2);
    game.room_levels.room_levels.insert(game_ids::ROOM_WORKSHOP, 2);
    game.gate->apply_hall_room_level(2);
    game.gate->apply_damage(30);
    stock({{"wood_plank", 20}, {"scrap_metal", 20}});
    main._refresh_workshop_upgrade_panel();
    repair = button(QStringLiteral("WorkshopRepairGateButton"));
    ASSERT_NE(repair, nullptr);
    int planks = 0;
    int scrap = 0;
    // The expected figures are read from the gate itself, so the test checks that the button shows
    // the current price without fixing the numbers here. An item missing from the price would show
    // as 0.
    for (const auto& [item, units] : game.gate->repair_costs()) {
        if (item == QLatin1String("wood_plank")) planks = units;
        if (item == QLatin1String("scrap_metal")) scrap = units;
    }
    // Each arg() call fills the lowest marker still open, so the order of the calls has to be
    // durability, maximum, planks, scrap.
    EXPECT_EQ(repair->text(), QStringLiteral("维修大门  %1/%2  ·  木板 %3 · 废金属 %4")
                                  .arg(game.gate->current_durability)
                                  .arg(game.gate->max_durability())
                                  .arg(planks)
                                  .arg(scrap));
    EXPECT_TRUE(repair->isEnabled());
    EXPECT_EQ(game.child<QWidget>(QStringLiteral("RoomCard_hall"))
                  ->findChild<KitLabel*>(QStringLiteral("RuleName"))
                  ->text(),
              QStringLiteral("已达到当前可建上限"));

    game.clear_logs();
    click(QStringLiteral("WorkshopRepairGateButton"));
    EXPECT_EQ(game.gate->current_durability, game.gate->max_durability());
    EXPECT_EQ(game.toasts, QStringList{"大门维修完成，耐久已经恢复"});
    EXPECT_EQ(button(QStringLiteral("WorkshopRepairGateButton")), nullptr);  // at full, no button
}

// Adds the core research panel to the workshop fixture. The panel depends on the workshop level,
// the number of perception cores and the research already done, and the tests set the first two
// directly.
class ResearchPanelTest : public WorkshopTest {
protected:
    // The level is raised before opening because the panel is not built for a workshop at level 1.
    // Passing 0 takes away any cores held, since the stock is set and not added to.
    void open_workbench(int cores) {
        game.room_levels.room_levels.insert(game_ids::ROOM_WORKSHOP, 2);
        stock({{"perception_core", cores}});
        main._open_workshop(game_ids::ROOM_WORKSHOP);
        settle();
    }
    // Use only while the panel is on screen: the bar belongs to it, and the result of the lookup
    // is used without a null check.
    int progress() {
        return game.child<KitProgressBar>(QStringLiteral("CoreResearchProgress"))->value();
    }
};

TEST_F(ResearchPanelTest, ShownOnlyOnTheWorkshopsOwnCardFromLevelTwo) {
    // The workshop starts at level 1, so its own card is open here and the panel is still missing.
    // The room alone is not enough; the level counts too.
    main._open_workshop(game_ids::ROOM_WORKSHOP);
    EXPECT_EQ(game.child<QWidget>(QStringLiteral("CoreResearchPanel")), nullptr);
    open_workbench(0);
    ASSERT_NE(game.child<QWidget>(QStringLiteral("CoreResearchPanel")), nullptr);
    EXPECT_EQ(card_names().last(), QStringLiteral("CoreResearchPanel"));
    click(QStringLiteral("OpenRoomUpgrade_kitchen"));
    EXPECT_EQ(game.child<QWidget>(QStringLiteral("CoreResearchPanel")), nullptr);
    // The stored label pointer must be cleared together with the panel. A refresh can still arrive
    // while another room's card is open, and with a stale pointer it would write to a deleted
    // widget.
    EXPECT_EQ(main.management_ui.research_status_label, nullptr);
    main._refresh_research_panel();  // changes nothing, and does not fail
}

TEST_F(ResearchPanelTest, StatesFromTheResearchManager) {
    open_workbench(0);
    // The bar stands for a stage and not for elapsed time: 0 without a workbench, 36 with a
    // workbench but no core, 68 once a core is in stock, and 100 when a path has been chosen.
    EXPECT_EQ(progress(), 36);
    EXPECT_EQ(label(QStringLiteral("CoreResearchStage"))->text(), QStringLiteral("等待核心"));
    EXPECT_EQ(label(QStringLiteral("CoreResearchStatus"))->text(),
              QStringLiteral("感知核心 ×0\n工作台 · 可用"));
    // Before the choice the two path buttons are visible but disabled; after it they are hidden.
    // The checks keep the two states apart.
    EXPECT_TRUE(button(QStringLiteral("ChooseWarningResearch"))->isVisible());
    EXPECT_FALSE(button(QStringLiteral("ChooseWarningResearch"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("ChooseDangerSenseResearch"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("EquipDangerSenseResearch"))->isVisible());

    game.clear_logs();
    click(QStringLiteral("ChooseWarningResearch"));  // disabled: nothing happens
    EXPECT_TRUE(game.toasts.isEmpty());
    // Calls the handler directly because the disabled button cannot reach it. The refusal has to
    // hold there as well, with a toast that names the conditions.
    main._choose_research_path(QStringLiteral("monster_warning_array"));
    EXPECT_EQ(game.toasts,
              QStringList{"核心分析条件不足：需要基础工作台和1枚感知核心，且只能选择一次"});

    stock({{"perception_core", 1}});
    // A change of stock is followed by an explicit refresh of the panel, which is enough to move
    // it from the waiting stage to the ready one.
    main._refresh_research_panel();
    EXPECT_EQ(progress(), 68);
    EXPECT_EQ(label(QStringLiteral("CoreResearchStage"))->color(), MainScreen::COLOR_BRASS);
    EXPECT_TRUE(button(QStringLiteral("ChooseWarningResearch"))->isEnabled());

    game.clear_logs();
    click(QStringLiteral("ChooseWarningResearch"));
    EXPECT_EQ(progress(), 100);
    EXPECT_EQ(label(QStringLiteral("CoreResearchStatus"))->text(),
              QStringLiteral("怪物预警阵列\n威胁压力精确可见"));
    EXPECT_FALSE(button(QStringLiteral("ChooseWarningResearch"))->isVisible());
    EXPECT_FALSE(button(QStringLiteral("ChooseDangerSenseResearch"))->isVisible());
    // The equip button belongs to the danger sense path, so it stays hidden after the warning
    // array was chosen.
    EXPECT_FALSE(button(QStringLiteral("EquipDangerSenseResearch"))->isVisible());
    EXPECT_EQ(game.toasts, QStringList{"怪物预警阵列已永久安装，恶劣天气下也能显示精确威胁压力"});
    EXPECT_TRUE(game.auto_saves.contains(QStringLiteral("research_completed")));
}

TEST_F(ResearchPanelTest, WithoutAWorkbenchThePathsAreLockedAndDangerSenseCanBeEquipped) {
    stock({{"perception_core", 1}});
    game.room_levels.room_levels.insert(game_ids::ROOM_WORKSHOP, 2);
    main._open_workshop(game_ids::ROOM_WORKSHOP);
    // The level is lowered only after opening. At level 1 the panel would not have been built, so
    // this is how the test gets an existing panel to show its locked state.
    game.room_levels.room_levels.insert(game_ids::ROOM_WORKSHOP, 1);
    main._refresh_research_panel();
    EXPECT_EQ(progress(), 0);
    EXPECT_EQ(label(QStringLiteral("CoreResearchStage"))->text(), QStringLiteral("未解锁"));
    // The core is still counted while the workbench is missing, which shows that the two lines of
    // the status are worked out separately.
    EXPECT_EQ(label(QStringLiteral("CoreResearchStatus"))->text(),
              QStringLiteral("感知核心 ×1\n工作台 · 未完成"));
    EXPECT_FALSE(button(QStringLiteral("ChooseDangerSenseResearch"))->isEnabled());

    game.room_levels.room_levels.insert(game_ids::ROOM_WORKSHOP, 2);
    main._refresh_research_panel();
    click(QStringLiteral("ChooseDangerSenseResearch"));
    // Choosing danger sense finishes the research but gives the ability to nobody yet; equipping
    // is a second step with its own button, toast and save.
    EXPECT_EQ(label(QStringLiteral("CoreResearchStatus"))->text(),
              QStringLiteral("危险感知\n当前配置 · 尚未配置"));
    KitButton* equip = button(QStringLiteral("EquipDangerSenseResearch"));
    EXPECT_TRUE(equip->isVisible());
    EXPECT_EQ(equip->text(), QStringLiteral("给林配置"));
    game.clear_logs();
    click(QStringLiteral("EquipDangerSenseResearch"));
    EXPECT_EQ(game.toasts, QStringList{"林已配置危险感知：探索情报增强，每场战斗自动闪避一次"});
    EXPECT_EQ(label(QStringLiteral("CoreResearchStatus"))->text(),
              QStringLiteral("危险感知\n当前配置 · 林"));
    EXPECT_TRUE(game.auto_saves.contains(QStringLiteral("ability_equipped")));
}

TEST_F(WorkshopTest, SeveralRequestsInOneFrameRedrawOnceAndKeepTheCardsThatStay) {
    main._open_workshop(game_ids::ROOM_KITCHEN);
    QWidget* before = game.child<QWidget>(QStringLiteral("RoomCard_kitchen"));
    QWidget* workshop = game.child<QWidget>(QStringLiteral("RoomSummary_workshop"));
    QWidget* bedroom = game.child<QWidget>(QStringLiteral("RoomSummary_bedroom"));
    // The bedroom is selected and at once replaced by the hall, then a further refresh is asked
    // for. If each request redrew, the bedroom summary would be made anew and the pointer check
    // below would fail.
    main._select_workshop_room(game_ids::ROOM_BEDROOM);
    main._select_workshop_room(game_ids::ROOM_HALL);
    main._defer_workshop_refresh();
    // Nothing changed on screen before the end of the frame.
    EXPECT_EQ(game.child<QWidget>(QStringLiteral("RoomCard_kitchen")), before);
    // One redraw: the hall's card and the kitchen's summary are new, the two they replace go at
    // the end of the frame, and the summaries of the other rooms are the same cards.
    QCoreApplication::sendPostedEvents();
    // Six children: the four cards now shown, plus the old kitchen card and the old hall summary
    // that wait for deletion. The plain sendPostedEvents() above is used instead of settle() so
    // that these two can still be counted.
    EXPECT_EQ(main.management_ui.workshop_room_cards_container
                  ->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)
                  .size(),
              6);
    settle();
    EXPECT_EQ(card_names(), (QStringList{"RoomCard_hall", "RoomSummary_kitchen",
                                         "RoomSummary_workshop", "RoomSummary_bedroom"}));
    // Checked by name, because the old pointer in before is dangling once the deferred deletes
    // have run.
    EXPECT_EQ(game.child<QWidget>(QStringLiteral("RoomCard_kitchen")), nullptr);
    EXPECT_EQ(game.child<QWidget>(QStringLiteral("RoomSummary_workshop")), workshop);
    EXPECT_EQ(game.child<QWidget>(QStringLiteral("RoomSummary_bedroom")), bedroom);
    // An ignored id changes nothing.
    main._select_workshop_room(QStringLiteral("storage"));
    settle();
    EXPECT_EQ(main.selected_workshop_room_id, game_ids::ROOM_HALL);
}

// The open card gives its figures new values where they stand: the stock, the builder picked
// and the start, on the same widgets.
TEST_F(WorkshopTest, TheOpenCardChangesItsFiguresInPlace) {
    // One plank where three are needed, while scrap and cloth are complete, so a single material
    // holds back the start.
    stock({{"wood_plank", 1}, {"scrap_metal", 4}, {"cloth", 2}});
    main._open_workshop(QStringLiteral("kitchen"));
    QWidget* card = game.child<QWidget>(QStringLiteral("RoomCard_kitchen"));
    QWidget* planks = game.child<QWidget>(QStringLiteral("Material_wood_plank"));
    KitButton* start = button(QStringLiteral("StartUpgrade_kitchen"));
    ASSERT_NE(planks, nullptr);
    // Looks the label up on each call, so it reads the label that is there at that moment.
    const auto count = [&] { return planks->findChild<KitLabel*>(QStringLiteral("Count")); };
    EXPECT_EQ(count()->text(), QStringLiteral("1 / 3"));
    EXPECT_FALSE(planks->property("ready").toBool());
    EXPECT_EQ(start->text(), QStringLiteral("材料不足"));

    game.inventory->add_item(QStringLiteral("wood_plank"), 2);
    main._refresh_workshop_upgrade_panel();
    click(QStringLiteral("Builder_kitchen_lin"));
    // Comparing addresses shows that neither the refresh nor the pick made a new card. A rebuild
    // would still show the right text but give different widgets.
    EXPECT_EQ(game.child<QWidget>(QStringLiteral("RoomCard_kitchen")), card);
    EXPECT_EQ(game.child<QWidget>(QStringLiteral("Material_wood_plank")), planks);
    EXPECT_EQ(count()->text(), QStringLiteral("3 / 3"));
    EXPECT_TRUE(planks->property("ready").toBool());
    EXPECT_EQ(button(QStringLiteral("StartUpgrade_kitchen")), start);
    EXPECT_EQ(start->text(), QStringLiteral("开始升级  ·  1 天"));
    EXPECT_TRUE(start->isEnabled());

    // Someone new to pick is a new part: the card is made again, with the pick kept.
    game.tasks->assign_task(QStringLiteral("lin"), QStringLiteral("repair"));
    // The lock takes lin out of the available builders. This changes which buttons the card needs,
    // so it cannot be updated in place, and the pointers taken earlier must not be used after the
    // settle() below.
    game.tasks->set_resident_task_locked(QStringLiteral("lin"), QStringLiteral("repair"), true);
    main._refresh_workshop_upgrade_panel();
    settle();
    EXPECT_EQ(button(QStringLiteral("Builder_kitchen_lin")), nullptr);
    EXPECT_NE(button(QStringLiteral("Builder_kitchen_chen")), nullptr);
}

// Nothing is built while the workshop is closed; opening builds it from the game as it is.
TEST_F(WorkshopTest, TheCardsAreBuiltOnlyWhileTheWorkshopIsOpen) {
    QWidget* container = main.management_ui.workshop_room_cards_container;
    // Damage done while the workshop is closed. The repair button found after opening proves that
    // the cards are built from the state at that time.
    game.gate->apply_damage(10);
    main._refresh_workshop_upgrade_panel();
    main._defer_workshop_refresh();
    settle();
    // Covers both routes, the direct refresh and the deferred one: neither may add a card to the
    // closed workshop.
    EXPECT_TRUE(container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    main._open_workshop(QStringLiteral("hall"));
    EXPECT_EQ(card_names().size(), 4);
    EXPECT_NE(button(QStringLiteral("WorkshopRepairGateButton")), nullptr);
}

// A building started while a room upgrade runs takes only the repair post's free hands, and its
// completion leaves the upgrade's builder pinned.
TEST_F(WorkshopTest, ABuildingNeverTakesOrFreesTheRoomUpgradesBuilder) {
    // Enough for both the kitchen upgrade and the building, so materials cannot be the reason for
    // a refusal.
    stock({{"wood_plank", 20}, {"scrap_metal", 20}, {"cloth", 10}, {"mechanical_parts", 5}});
    main._open_workshop(game_ids::ROOM_KITCHEN);
    click(QStringLiteral("Builder_kitchen_chen"));
    click(QStringLiteral("StartUpgrade_kitchen"));
    ASSERT_EQ(game.room_levels.assigned_builder_ids, QStringList{"chen"});
    // Lin is posted to repair but not locked, which makes lin the one free hand; chen is on the
    // same post but held by the upgrade.
    game.tasks->assign_task(QStringLiteral("lin"), game_ids::TASK_REPAIR);

    game.clear_logs();
    main._on_building_build_requested(QStringLiteral("workbench"));
    // Two residents are on the repair post, yet the toast counts one.
    EXPECT_EQ(game.toasts, QStringList{"基础工作台已开工 · 1名居民占用2天"});
    EXPECT_EQ(game.tasks->locked_task_of(QStringLiteral("lin")), game_ids::TASK_REPAIR);

    // The signal is sent by hand with both names in its builder list. Chen must stay locked even
    // though the report names him, because the kitchen upgrade still needs him.
    emit game.progression->building_completed(
        QStringLiteral("workbench"), Record{{"builder_ids", Record::array({"chen", "lin"})}});
    EXPECT_EQ(game.tasks->locked_task_of(QStringLiteral("chen")), game_ids::TASK_REPAIR);
    EXPECT_TRUE(game.tasks->locked_task_of(QStringLiteral("lin")).isEmpty());
}

TEST_F(WorkshopTest, OpeningABuildingProjectShowsItsRoomOrNothingForAnUnknownId) {
    ShelterScreen* view = main.shelter_screen;
    // A screen without a shelter view has nothing to check here, so the test is skipped and not
    // failed.
    if (view == nullptr) GTEST_SKIP() << "no shelter view";
    // Moving to another tab first lets the two cases be told apart: an unknown id leaves the tab
    // alone, a known one switches to the shelter.
    main.select_tab(MainScreen::TAB_STATUS);
    main._open_building_project(QStringLiteral("no_such_building"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    main._open_building_project(QStringLiteral("workbench"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_SHELTER);
    EXPECT_EQ(view->current_room_id, game_ids::ROOM_WORKSHOP);
}

TEST_F(WorkshopTest, AnUpgradeFinishingInTheNightRedrawsTheOpenWorkshop) {
    stock_kitchen_materials();
    main._open_workshop(game_ids::ROOM_KITCHEN);
    click(QStringLiteral("Builder_kitchen_chen"));
    click(QStringLiteral("StartUpgrade_kitchen"));
    main._open_workshop(game_ids::ROOM_KITCHEN);
    game.inventory->add_item(QStringLiteral("clean_water"), 20);
    game.inventory->add_item(QStringLiteral("canned_food"), 20);
    advance_to_next_morning(*game.calendar);
    // The upgrade takes 1 day, so the next morning completes it. The ASSERT separates a failed
    // completion from a missing redraw.
    ASSERT_EQ(game.room_levels.room_level(game_ids::ROOM_KITCHEN), 2);
    settle();
    ASSERT_TRUE(main.shell_ui.workshop_view->isVisible());
    // The test asks for no refresh after the night, so the new title has to come from the screen's
    // own answer to the completed upgrade.
    EXPECT_EQ(game.child<QWidget>(QStringLiteral("RoomCard_kitchen"))
                  ->findChild<KitLabel*>(QStringLiteral("Title"))
                  ->text(),
              QStringLiteral("厨房  Lv.2  →  Lv.3"));
}

}  // namespace
