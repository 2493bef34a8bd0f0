// The combat module on the real main screen: starting gate and expedition fights, their
// settlement, the result panel and the threat line; fights played through the screen's clock.

#include "support/calendar_steps.h"
#include "support/main_screen_game.h"

#include "combat/combat_screen.h"
#include "exploration/location_definition.h"
#include "main/modules/main_screen_combat.h"
#include "main/modules/main_screen_shell.h"
#include "time/calendar_manager.h"
#include "ui/elided_label.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/layers.h"

#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString LIN = QStringLiteral("lin");
const QString CHEN = QStringLiteral("chen");

class CombatModuleTest : public ::testing::Test {
protected:
    // Declared first because the two references below point into it, and members are initialised
    // in the order they are declared.
    MainScreenGame game;
    MainScreen& main = game.main;
    CombatUi& ui = game.main.combat_ui;

    // The checks on visibility and the helper that clicks buttons need a window that is shown,
    // since a child of a hidden window does not count as visible.
    void SetUp() override { main.show(); }

    CombatScreen* screen() { return qobject_cast<CombatScreen*>(main.shell_ui.combat_screen); }
    QString screen_title() {
        return game.child<ElidedLabel>(QStringLiteral("CombatTitle"))->text();
    }
    QWidget* panel() { return ui.post_combat_result_panel; }

    // Residents in roster order after the two first ones, brought in.
    QStringList recruit(int count) {
        // Ids that already have vitals are passed over. When the roster runs out the list comes
        // back shorter than asked, so a test that depends on the number checks it.
        QStringList ids;
        for (const QString& id : GameStateContract::RESIDENT_IDS) {
            if (ids.size() == count) break;
            if (game.vitals.contains(id)) continue;
            main._ensure_resident_runtime(id, true, 1);
            ids << id;
        }
        return ids;
    }

    // The loss is far larger than any health used here, so the resident drops to zero and into
    // dying whatever the health was before.
    void make_dying(const QString& id) { game.resident(id)->change_health(-1000.0, "combat", 1); }

    // A night breach through the threat manager's own announcement, the gate broken first so
    // nothing holds it. Strength 54 sends a wasteland dog.
    Record breach(int minute = 1300, int strength = 54) {
        game.gate->apply_damage(100000);
        // The live gate, tasks, stock and vitals are handed over, so the breach acts on the same
        // objects the tests read afterwards. The outcome is read from the threat manager's
        // last_result, which later settlement updates.
        return game.threat->resolve_event(main._calendar_absolute_day(main._get_calendar()), minute,
                                          strength,
                                          {.gate = game.gate,
                                           .task_map = game.task_assignments(),
                                           .stockpile = game.inventory,
                                           .vitals = &game.vitals});
    }

    // An expedition to the pharmacy with the party away and an encounter waiting.
    ExplorationSession* expedition(const QStringList& party, const QString& enemy_id) {
        const LocationDefinition* pharmacy =
            LocationDefinition::find_in(*main.locations, QStringLiteral("pharmacy"));
        // The first of the party is also passed as the lead explorer, so the party must not be
        // empty.
        ExplorationSession* session = game.exploration->start_exploration(
            pharmacy, 30.0, 7, Record::object(), party.first(), party);
        if (!session) return nullptr;
        // The party's absence is noted in three places: the list of those away, the active
        // explorer and a flag for each member in the task manager. The tests that end an
        // expedition look here to see it undone.
        game.away_ids = party;
        main.active_explorer_id = party.first();
        for (const QString& id : party) game.tasks->set_resident_external(id, true);
        // The encounter is set by hand, so no travelling has to be played before
        // _begin_exploration_combat finds it waiting.
        session->encounter_triggered = true;
        session->encounter_resolved = false;
        session->encounter_enemy_id = enemy_id;
        return session;
    }

    // Runs the game's clock until the fight ends; false when it never did.
    bool fight_on(int max_frames = 20000) {
        // Steps of a thirtieth of a second, up to 20000 of them, which is about 667 seconds of
        // game time. The limit turns a fight that does not end into a failed check and not a test
        // that hangs.
        for (int i = 0; i < max_frames && game.combat->is_active(); ++i) game.step(1.0 / 30.0);
        return !game.combat->is_active();
    }

    void click(const QString& name) {
        // Presses the button with a real mouse event, so a hidden or missing one is a failure and
        // a disabled one does nothing. A failed ASSERT leaves this helper but not the test that
        // called it.
        auto* button = game.child<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isVisible()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QString summary() { return ui.post_combat_result_summary->text(); }
};

TEST_F(CombatModuleTest, ThePanelAndTheScreenAreBuiltOnceOnTheirLayers) {
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->parentWidget(), &main);
    EXPECT_FALSE(screen()->isVisible());
    // The fight's layer number is well above the 420 of the result panel checked below, and both
    // share the main screen as parent.
    EXPECT_EQ(draw_layer(screen()), 1000);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->objectName(), QStringLiteral("PostCombatResultPanel"));
    EXPECT_EQ(panel()->parentWidget(), &main);
    EXPECT_EQ(draw_layer(panel()), 420);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(ui.post_combat_result_title->text(), QStringLiteral("战斗结算"));
    EXPECT_EQ(game.child<QAbstractButton>(QStringLiteral("PostCombatContinueButton"))->text(),
              QStringLiteral("继续行动"));
    EXPECT_EQ(ui.post_combat_treatment_button->text(), QStringLiteral("查看治疗"));
    // Building again must leave the first panel in place; a second one would carry the same object
    // name and make lookups by name ambiguous.
    main._build_post_combat_result_panel();
    EXPECT_EQ(main.findChildren<QWidget*>(QStringLiteral("PostCombatResultPanel")).size(), 1);
}

TEST_F(CombatModuleTest, TheGateFightTakesTheFirstFourAbleResidentsAtHomeWhateverTheirPosts) {
    const QStringList recruits = recruit(4);
    ASSERT_EQ(recruits.size(), 4);
    // Lin stands guard and a recruit cooks, yet the party below is simply the first four of six in
    // roster order. A post neither brings anyone forward nor excuses them.
    game.tasks->assign_task(LIN, game_ids::TASK_GUARD);
    game.tasks->assign_task(recruits[0], game_ids::TASK_COOK);
    breach();
    ASSERT_TRUE(game.combat->is_active());
    EXPECT_EQ(game.combat->context_id(), QStringLiteral("gate_breach"));
    EXPECT_EQ(ui.post_combat_start_order, (QStringList{LIN, CHEN, recruits[0], recruits[1]}));
    EXPECT_TRUE(screen()->isVisible());
    EXPECT_EQ(screen_title(), QStringLiteral("大门突破 · 庇护所防御"));
    // While the fight is on, the threat line ends by saying so; once it is settled, the other
    // tests find the outcome in that place.
    EXPECT_TRUE(main._threat_result_text(game.threat->last_result)
                    .endsWith(QStringLiteral(" · 入侵战斗正在进行")));
    // No save runs while the fight waits on screen.
    EXPECT_FALSE(main.save_game_now(QStringLiteral("manual")));
}

TEST_F(CombatModuleTest, AGateFightSkipsTheDyingAndThoseAway) {
    const QStringList recruits = recruit(3);
    // Of the five residents, Chen is dying and the first recruit is away. The three left fight in
    // roster order, and a party of fewer than four is fine.
    make_dying(CHEN);
    game.away_ids = {recruits[0]};
    breach();
    ASSERT_TRUE(game.combat->is_active());
    EXPECT_EQ(ui.post_combat_start_order, (QStringList{LIN, recruits[1], recruits[2]}));
}

TEST_F(CombatModuleTest, NobodyAbleToFightLosesTheBreachWithoutAFight) {
    // Lin is at home but dying and Chen is able but away, so between them both reasons for not
    // fighting apply and no one is left.
    make_dying(LIN);
    game.away_ids = {CHEN};
    const int water = game.inventory->get_quantity(QStringLiteral("clean_water"));
    const int food = game.inventory->get_quantity(QStringLiteral("canned_food"));
    // Clears what the setup itself announced, so the toast found below comes from the breach.
    game.clear_logs();
    breach(75);
    EXPECT_FALSE(game.combat->is_active());
    EXPECT_FALSE(screen()->isVisible());
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(game.toasts.contains(QStringLiteral("无人能够迎战，入侵者夺走了部分食水")));
    const Record& result = game.threat->last_result;
    // The breach is settled on the spot as a defeat. The flag must be off, or the breach would
    // still count as waiting for its fight.
    EXPECT_FALSE(rec::get_flag(result, "requires_combat"));
    EXPECT_EQ(rec::get_text(result, "combat_outcome"), QStringLiteral("defeat"));
    const int lost_water = water - game.inventory->get_quantity(QStringLiteral("clean_water"));
    const int lost_food = food - game.inventory->get_quantity(QStringLiteral("canned_food"));
    // Either kind alone may be what was taken, so the test asks for a loss in the sum and takes
    // the exact numbers from the stock.
    EXPECT_GT(lost_water + lost_food, 0);
    // Minute 75 reads as 01:15. The losses in the line have to match what really left the
    // stockpile, not just what the record claims.
    EXPECT_EQ(main._threat_result_text(result),
              QStringLiteral("最近威胁：01:15 野兽试探 · 防线突破 · 大门 -%1 · 损失净水%2、罐头%3")
                  .arg(rec::get_int(result, "gate_damage"))
                  .arg(lost_water)
                  .arg(lost_food));
}

TEST_F(CombatModuleTest, ARetreatFromTheGateCostsPressureAndTheBreachResources) {
    breach();
    ASSERT_TRUE(game.combat->is_active());
    // Read after the breach, so the difference below is the cost of the retreat alone.
    const int pressure = game.threat->pressure;
    const int water = game.inventory->get_quantity(QStringLiteral("clean_water"));
    game.clear_logs();
    click(QStringLiteral("CombatRetreatButton"));
    EXPECT_FALSE(game.combat->is_active());
    EXPECT_FALSE(screen()->isVisible());
    EXPECT_EQ(game.threat->pressure, pressure + 20);
    const int lost_water = water - game.inventory->get_quantity(QStringLiteral("clean_water"));
    const Record settled = game.threat->last_result;
    EXPECT_EQ(rec::get_text(settled, "combat_outcome"), QStringLiteral("retreat"));
    // The two numbers come from different sides, water from the stock and food from the settled
    // record, so the toast has to agree with both.
    EXPECT_TRUE(game.toasts.contains(
        QStringLiteral("防守失利，入侵者夺走净水%1、罐头%2")
            .arg(lost_water)
            .arg(rec::get_int(rec::get_record(settled, "resource_losses"), "canned_food"))));
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(ui.post_combat_result_title->text(), QStringLiteral("已经撤退 · 伤势结算"));
    // Settling the fight asks for an automatic save, which could not run while the fight was on
    // screen.
    EXPECT_TRUE(game.auto_saves.contains(QStringLiteral("combat_finished")));
}

TEST_F(CombatModuleTest, ARetreatCostingNoPressureAddsNone) {
    // Set before the breach, so the whole fight runs under a cost of zero and the pressure must
    // not move at all.
    game.threat->config->retreat_pressure_cost = 0;
    breach();
    const int pressure = game.threat->pressure;
    // Calls the manager directly instead of clicking the button. The settlement hangs on the fight
    // ending, so it runs either way.
    ASSERT_TRUE(game.combat->retreat());
    EXPECT_EQ(game.threat->pressure, pressure);
}

TEST_F(CombatModuleTest, AGateVictoryStocksRewardsAndLootAndLosesNothing) {
    breach();
    ASSERT_TRUE(game.combat->is_active());
    ASSERT_TRUE(fight_on());
    ASSERT_EQ(rec::get_text(game.combat->result(), "outcome"), QStringLiteral("victory"));
    EXPECT_TRUE(game.toasts.contains(QStringLiteral("击退入侵野兽，大门仍需维修")));
    EXPECT_TRUE(main._threat_result_text(game.threat->last_result)
                    .endsWith(QStringLiteral(" · 已击退入侵者，无额外物资损失")));

    // Both reward kinds land in the stockpile at home.
    const int meat = game.inventory->get_quantity(QStringLiteral("dried_meat"));
    const int core = game.inventory->get_quantity(QStringLiteral("perception_core"));
    Record result = Record::object();
    result["outcome"] = "victory";
    result["context_id"] = "gate_breach";
    result["rewards"] = Record::object({{"dried_meat", 2}});
    result["return_loot"] = Record::object({{"perception_core", 1}});
    // Passing a hand-made result straight to the settlement fixes the amounts, which a played
    // fight would not. At home rewards and return loot both go into the stockpile; on an
    // expedition the loot waits with the party.
    main._on_combat_finished(result);
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("dried_meat")), meat + 2);
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("perception_core")), core + 1);
}

TEST_F(CombatModuleTest, AnExpeditionVictoryMarksThePartyAwayAndCarriesTheLootHome) {
    ExplorationSession* session = expedition({LIN, CHEN}, QStringLiteral("echo_stalker"));
    ASSERT_NE(session, nullptr);
    const double core_weight =
        main.item_catalog->find_definition(QStringLiteral("perception_core"))->weight;
    // One core is already among the finds, at the catalogue's weight, so the cores won in the
    // fight have a row to join.
    session->add_combat_loot(QStringLiteral("perception_core"), 1, core_weight);
    // Takes everything out of the selection, to show that merging new loot into a row does not
    // select it.
    for (ExplorationLootStack& stack : session->generated_loot) stack.selected_quantity = 0;
    game.tasks->set_resident_external(CHEN, false);  // fell dying in the fight and came back
    const int meat = game.inventory->get_quantity(QStringLiteral("dried_meat"));
    const int core = game.inventory->get_quantity(QStringLiteral("perception_core"));
    game.clear_logs();

    Record result = Record::object();
    result["outcome"] = "victory";
    result["context_id"] = "exploration";
    result["rewards"] = Record::object({{"dried_meat", 2}});
    // The second id has no item definition and must be left out without spoiling the entry before
    // it.
    result["return_loot"] = Record::object({{"perception_core", 2}, {"no_such_item", 3}});
    result["enemy_ids"] = Record::array({"echo_stalker"});
    main._on_combat_finished(result);

    EXPECT_TRUE(session->encounter_resolved);
    EXPECT_TRUE(game.tasks->is_resident_external(LIN));
    // The settlement puts Chen's flag back, so the task manager agrees again with the list of
    // those away.
    EXPECT_TRUE(game.tasks->is_resident_external(CHEN));
    EXPECT_EQ(game.away_ids, (QStringList{LIN, CHEN}));
    // The two kinds part ways here: the meat is in the stockpile at once, while the cores stay
    // with the session until the party returns.
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("dried_meat")), meat + 2);
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("perception_core")), core);
    // Merged into the row of the same item and weight, nothing of it selected.
    int rows = 0;
    for (const ExplorationLootStack& stack : session->generated_loot) {
        EXPECT_NE(stack.item_id, QStringLiteral("no_such_item"));
        if (stack.item_id != QStringLiteral("perception_core")) continue;
        ++rows;
        // The one core found before plus the two from the result.
        EXPECT_EQ(stack.quantity, 3);
        EXPECT_EQ(stack.selected_quantity, 0);
    }
    EXPECT_EQ(rows, 1);
    // The whole list is compared, so a victory with loot must give one message and not a second
    // one for the rewards.
    EXPECT_EQ(game.toasts,
              (QStringList{QStringLiteral("击败回声猎手，感知核心已加入待返程战利品")}));
    EXPECT_TRUE(game.auto_saves.contains(QStringLiteral("combat_finished")));
}

TEST_F(CombatModuleTest, AnExpeditionVictoryWithoutLootTellsWhatComesNext) {
    ExplorationSession* session = expedition({LIN}, QStringLiteral("wasteland_dog"));
    ASSERT_NE(session, nullptr);
    game.clear_logs();
    Record result = Record::object();
    result["outcome"] = "victory";
    result["context_id"] = "exploration";
    result["enemy_ids"] = Record::array({"wasteland_dog"});
    main._on_combat_finished(result);
    ASSERT_EQ(game.toasts.size(), 1);
    // Just the opening is fixed: the enemy's name and the small reward. What follows the semicolon
    // tells the player how the journey goes on.
    EXPECT_TRUE(game.toasts[0].startsWith(QStringLiteral("击退荒原野犬，获得少量战利品；")));
}

TEST_F(CombatModuleTest, AnExpeditionOfTheDyingIsBrokenOff) {
    make_dying(LIN);
    make_dying(CHEN);
    ExplorationSession* session = expedition({LIN, CHEN}, QStringLiteral("wasteland_dog"));
    ASSERT_NE(session, nullptr);
    game.clear_logs();
    // With no member able to fight, the request for a fight ends the expedition instead: the
    // session is finished, and both the away list and the active explorer are cleared.
    main._begin_exploration_combat();
    EXPECT_FALSE(game.combat->is_active());
    EXPECT_TRUE(session->is_finished);
    EXPECT_TRUE(game.away_ids.isEmpty());
    EXPECT_TRUE(main.active_explorer_id.isEmpty());
    EXPECT_EQ(game.toasts, (QStringList{QStringLiteral("探索人员无法战斗，本次探索已经中断")}));
    // No fight took place, so nothing may be saved under the reason used for a finished one.
    EXPECT_FALSE(game.auto_saves.contains(QStringLiteral("combat_finished")));
}

TEST_F(CombatModuleTest, StartingAFightRefusesAnEmptyOrOversizedParty) {
    recruit(3);
    EXPECT_FALSE(main._start_combat({}, QStringLiteral("gate_breach"), QStringLiteral("t")));
    // Three recruits and the two first residents make five, one more than the four a gate fight
    // takes.
    EXPECT_FALSE(
        main._start_combat(game.vitals.keys(), QStringLiteral("gate_breach"), QStringLiteral("t")));
    EXPECT_FALSE(game.combat->is_active());
    // A refused start must leave no starting health behind, since the result panel works out
    // injuries from these values.
    EXPECT_TRUE(main.combat_start_health.isEmpty());
}

TEST_F(CombatModuleTest, TheResultPanelListsInjuriesInFightOrderAndPicksTheWorstHurt) {
    const QStringList recruits = recruit(1);
    const QString third = recruits[0];
    // Chen stands before Lin here, unlike the roster, so the order of the summary can be seen to
    // come from the fight's own list.
    main.combat_ui.post_combat_start_order = {CHEN, LIN, third};
    main.combat_start_health = {{CHEN, 80.5}, {LIN, 60.0}, {third, 50.0}};
    // Health is shown as whole numbers: 80.5 reads 81 and 24.6 reads 25, so the loss shown is 56.
    game.resident(CHEN)->health = 24.6;
    game.resident(LIN)->health = 60.0;  // unhurt and not listed
    make_dying(third);
    main._show_post_combat_result(Record::object({{"outcome", "victory"}}));

    const QString chen = ResidentRosterTables::display_name_of(CHEN);
    const QString other = ResidentRosterTables::display_name_of(third);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(ui.post_combat_result_title->text(), QStringLiteral("战斗胜利 · 伤势结算"));
    EXPECT_EQ(summary(),
              QStringLiteral("%1 · 健康 81 → 25（-56）\n%2 · 健康 50 → 0（-50） · 濒死\n"
                             "点击治疗会打开伤势最重居民的医疗物品；没有可用物品时会说明缺少什么。")
                  .arg(chen, other));
    // The lowest health left decides, not the largest loss: Chen lost 56 but still has 24.6, while
    // the third resident lost 50 and is at 0.
    EXPECT_EQ(main.post_combat_treatment_resident_id, third);
    EXPECT_TRUE(ui.post_combat_treatment_button->isVisible());
    EXPECT_EQ(ui.post_combat_treatment_button->text(), QStringLiteral("治疗%1").arg(other));
    // The starting values are used up by showing the result, so the next result does not compare
    // against an old fight.
    EXPECT_TRUE(main.combat_start_health.isEmpty());

    // The treatment opens the residents tab on that resident.
    click(QStringLiteral("PostCombatTreatmentButton"));
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
    EXPECT_EQ(main.selected_status_resident_id, third);
    EXPECT_EQ(main.selected_status_vital_id, QStringLiteral("health"));
}

// A real gate fight, with the residents tab last left on its roster (or on another resident's
// posts): the treatment button opens the hurt resident's own page with the health supplies.
TEST_F(CombatModuleTest, TreatmentAfterAFightOpensTheHurtResidentsHealthSupplies) {
    // The tab remembers where it was left, so the same fight is played from two starting points:
    // from the roster, and from a page showing posts instead of the profile.
    for (const bool from_roster : {true, false}) {
        SCOPED_TRACE(from_roster ? "roster" : "another resident's posts");
        if (from_roster) {
            click(QStringLiteral("StatusTabButton"));
            ASSERT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_ROSTER);
        } else {
            main._open_resident_tasks(CHEN);
            // Opening Lin after Chen leaves the tab on Lin's posts.
            main._open_resident_tasks(LIN);
        }
        // Moves off the residents tab, so the treatment button has to switch tabs as well as
        // pages.
        click(QStringLiteral("ShelterTabButton"));
        // Put back in both rounds, so the second fight does not begin with the wounds of the
        // first. Setting the field directly skips the announcement that a real change would give.
        for (const QString& id : {LIN, CHEN}) game.resident(id)->health = 90.0;
        breach();
        ASSERT_TRUE(game.combat->is_active());
        ASSERT_TRUE(fight_on());
        ASSERT_TRUE(panel()->isVisible());
        // The rest needs somebody hurt. If nobody was, the summary is printed to show how the
        // fight went.
        ASSERT_TRUE(ui.post_combat_treatment_button->isVisible()) << summary().toStdString();
        // Who is hurt depends on how the fight went, so the name is taken from the panel's own
        // choice, and before the click closes the panel.
        const QString target = main.post_combat_treatment_resident_id;
        ASSERT_FALSE(target.isEmpty());
        EXPECT_EQ(ui.post_combat_treatment_button->text(),
                  QStringLiteral("治疗") + ResidentRosterTables::display_name_of(target));

        click(QStringLiteral("PostCombatTreatmentButton"));
        QCoreApplication::processEvents();  // the deferred scroll to the supplies
        EXPECT_FALSE(panel()->isVisible());
        EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
        EXPECT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_DETAIL);
        EXPECT_EQ(main.current_status_section, MainScreen::STATUS_SECTION_PROFILE);
        EXPECT_EQ(main.selected_status_resident_id, target);
        EXPECT_TRUE(game.child<QWidget>(QStringLiteral("ResidentDetailRoot"))->isVisible());
        EXPECT_TRUE(main.residents_ui.status_supply_panel->isVisible());
        EXPECT_EQ(main.residents_ui.status_supply_title->text(),
                  QStringLiteral("给%1补充健康 · 点击物品立即使用")
                      .arg(ResidentRosterTables::display_name_of(target)));
        if (from_roster) game.grab(QStringLiteral("combat_treatment_page"));
        // Scrolled to: the supplies' title is inside the tab's window.
        QScrollArea* scroll = main.residents_ui.status_scroll;
        KitLabel* title = main.residents_ui.status_supply_title;
        // Both rectangles are converted to the main screen's coordinates, as the title and the
        // viewport have different parents and their own positions cannot be compared.
        EXPECT_TRUE(
            QRect(scroll->viewport()->mapTo(&main, QPoint(0, 0)), scroll->viewport()->size())
                .contains(QRect(title->mapTo(&main, QPoint(0, 0)), title->size())));
        // Leaves the resident's page, so the next round does not begin on the page it is meant to
        // reach.
        click(QStringLiteral("ResidentDetailBackButton"));
    }
}

TEST_F(CombatModuleTest, TheResultPanelHeadingsTiesAndTheNoInjuryLine) {
    // The last row is an outcome with no heading of its own, which gets the neutral one for a
    // fight that is over.
    const struct {
        const char* outcome;
        QString heading;
    } headings[] = {{"victory", QStringLiteral("战斗胜利 · 伤势结算")},
                    {"retreat", QStringLiteral("已经撤退 · 伤势结算")},
                    {"defeat", QStringLiteral("战斗失败 · 伤势结算")},
                    {"draw", QStringLiteral("战斗结束 · 伤势结算")}};
    for (const auto& row : headings) {
        // No starting health is stored here, so there is nothing to compare and the panel reports
        // no injuries, even for a defeat.
        main._show_post_combat_result(Record::object({{"outcome", row.outcome}}));
        EXPECT_EQ(ui.post_combat_result_title->text(), row.heading) << row.outcome;
        EXPECT_EQ(summary(), QStringLiteral("全队没有新增伤势。可以继续当前行动。"));
        EXPECT_FALSE(ui.post_combat_treatment_button->isVisible());
        EXPECT_TRUE(main.post_combat_treatment_resident_id.isEmpty());
    }
    click(QStringLiteral("PostCombatContinueButton"));
    EXPECT_FALSE(panel()->isVisible());

    // The same lowest health: the one listed first is treated.
    main.combat_ui.post_combat_start_order = {CHEN, LIN};
    // Both end at 40, so health alone does not settle who is treated, and Chen stands first in the
    // fight's list.
    main.combat_start_health = {{CHEN, 90.0}, {LIN, 70.0}};
    game.resident(CHEN)->health = 40.0;
    game.resident(LIN)->health = 40.0;
    main._show_post_combat_result(Record::object({{"outcome", "defeat"}}));
    EXPECT_EQ(main.post_combat_treatment_resident_id, CHEN);
}

TEST_F(CombatModuleTest, TheThreatLineAndTheEnemyLookups) {
    const struct {
        // The rows lean on missing fields: without a minute the line says 00:00, without gate
        // damage it says 0, and an outcome it does not know is called unknown. Minutes count from
        // midnight, so 150 is 02:30 and 1320 is 22:00. In the last row the food missing from the
        // losses reads as 0.
        Record result;
        QString text;
    } rows[] = {
        {Record::object(), QStringLiteral("最近威胁：尚未发生袭击")},
        {Record::object({{"event_minute", 75}, {"outcome", "full_defense"}, {"gate_damage", 2}}),
         QStringLiteral("最近威胁：01:15 野兽试探 · 完整抵挡 · 大门 -2")},
        {Record::object({{"event_minute", 150}, {"outcome", "strained_defense"}}),
         QStringLiteral("最近威胁：02:30 野兽试探 · 勉强抵挡 · 大门 -0")},
        {Record::object({{"outcome", "odd"}}),
         QStringLiteral("最近威胁：00:00 野兽试探 · 未知结果 · 大门 -0")},
        {Record::object({{"event_minute", 1320},
                         {"outcome", "breach"},
                         {"gate_damage", 18},
                         {"requires_combat", true}}),
         QStringLiteral("最近威胁：22:00 野兽试探 · 防线突破 · 大门 -18 · 入侵战斗正在进行")},
        {Record::object(
             {{"event_minute", 1320}, {"outcome", "breach"}, {"combat_outcome", "victory"}}),
         QStringLiteral(
             "最近威胁：22:00 野兽试探 · 防线突破 · 大门 -0 · 已击退入侵者，无额外物资损失")},
        {Record::object({{"event_minute", 1320},
                         {"outcome", "breach"},
                         {"combat_outcome", "defeat"},
                         {"resource_losses", Record::object({{"clean_water", 3}})}}),
         QStringLiteral("最近威胁：22:00 野兽试探 · 防线突破 · 大门 -0 · 损失净水3、罐头0")},
    };
    for (const auto& row : rows) EXPECT_EQ(main._threat_result_text(row.result), row.text);

    // A result that names no enemy still needs a word for the messages, so a general one is used.
    EXPECT_EQ(main._combat_result_enemy_name(Record::object()), QStringLiteral("敌人"));
    EXPECT_EQ(main._combat_result_enemy_name(
                  Record::object({{"enemy_ids", Record::array({"hollow_mother"})}})),
              QStringLiteral("空壳母体"));
    // An unknown id falls back to the wasteland dog, so a fight can still begin with a usable
    // enemy.
    const auto fallback = main._combat_enemy_definition(QStringLiteral("no_such_enemy"));
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(fallback->enemy_id, QStringLiteral("wasteland_dog"));
    for (const QString& id : MonsterCatalog::ENEMY_IDS) {
        const auto definition = main._combat_enemy_definition(id);
        ASSERT_TRUE(definition.has_value()) << id.toStdString();
        EXPECT_TRUE(definition->is_valid()) << id.toStdString();
    }
}

// ---- fights played through the screen ----------------------------------------------------

TEST_F(CombatModuleTest, ABreachAtNightStartsTheGateFightOnScreenAndTheClockPlaysIt) {
    CalendarManager* calendar = main._get_calendar();
    // The clock stands at 22:00 and the breach comes at minute 1340, which is 22:20.
    pose_clock(*calendar, 22 * 60);
    game.clear_logs();
    breach(1340);
    ASSERT_TRUE(game.combat->is_active());
    EXPECT_TRUE(screen()->isVisible());
    // The screen holds the manager for the length of the fight and lets go when it ends, as the
    // null check further down shows.
    EXPECT_EQ(screen()->manager(), game.combat);
    ASSERT_GE(game.toasts.size(), 1);
    EXPECT_TRUE(game.toasts[0].startsWith(QStringLiteral("夜间野兽试探：防线突破")));
    // The engine moves only with the game's clock, and only while the screen shows.
    const Record before = game.combat->snapshot();
    game.step(0.5);
    EXPECT_NE(game.combat->snapshot(), before);
    ASSERT_TRUE(fight_on());
    EXPECT_FALSE(screen()->isVisible());
    // With its manager gone, the hidden screen has no finished fight left to drive.
    EXPECT_EQ(screen()->manager(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(game.auto_saves.contains(QStringLiteral("combat_finished")));
}

TEST_F(CombatModuleTest, AnExpeditionFightWonWithAMemberDyingEndsTheExpeditionSoSavingWorks) {
    ExplorationSession* session = expedition({LIN, CHEN}, QStringLiteral("wasteland_dog"));
    ASSERT_NE(session, nullptr);
    main._begin_exploration_combat();
    ASSERT_TRUE(game.combat->is_active());
    EXPECT_EQ(screen_title(), QStringLiteral("途中遭遇 · %1").arg(session->location->display_name));
    game.step(1.0);
    // A hit that drops Chen to nothing.
    game.resident(CHEN)->change_health(-1000.0, CombatManager::CAUSE_COMBAT, 1);
    ASSERT_TRUE(game.resident(CHEN)->is_dying);
    ASSERT_TRUE(fight_on());
    ASSERT_EQ(rec::get_text(game.combat->result(), "outcome"), QStringLiteral("victory"));
    // Winning is not enough to go on: with a member dying the expedition ends and both come home.
    // Compare the next test, where the same fight with both on their feet leaves the party out.
    EXPECT_TRUE(session->is_finished);
    EXPECT_TRUE(game.away_ids.isEmpty());
    EXPECT_FALSE(game.tasks->is_resident_external(LIN));
    EXPECT_TRUE(summary().contains(QStringLiteral(" · 濒死")));
    // The save is the point of the ending: it has to go through although Chen is still dying.
    EXPECT_TRUE(main.save_game_now(QStringLiteral("manual")));
}

TEST_F(CombatModuleTest, AnExpeditionFightWonKeepsThePartyOut) {
    ExplorationSession* session = expedition({LIN, CHEN}, QStringLiteral("wasteland_dog"));
    ASSERT_NE(session, nullptr);
    const int meat = game.inventory->get_quantity(QStringLiteral("dried_meat"));
    main._begin_exploration_combat();
    ASSERT_TRUE(game.combat->is_active());
    game.step(1.5);
    // The pharmacy's own picture behind the fight.
    game.grab(QStringLiteral("combat_module_expedition_fight"));
    ASSERT_TRUE(fight_on());
    ASSERT_EQ(rec::get_text(game.combat->result(), "outcome"), QStringLiteral("victory"));
    // A won fight settles the encounter and not the journey, so the session stays open and both
    // members stay on the away list.
    EXPECT_FALSE(session->is_finished);
    EXPECT_TRUE(session->encounter_resolved);
    EXPECT_EQ(game.away_ids, (QStringList{LIN, CHEN}));
    // The reward reaches the stockpile while the party is still out. Its size is not fixed, so the
    // test asks for more than before.
    EXPECT_GT(game.inventory->get_quantity(QStringLiteral("dried_meat")), meat);
}

TEST_F(CombatModuleTest, AnExpeditionFightLostOrRetreatedFromEndsTheExpedition) {
    for (const bool lose : {true, false}) {
        SCOPED_TRACE(lose ? "loss" : "retreat");
        // Two health points against this enemy make the loss certain, while full health leaves Lin
        // standing for the retreat.
        game.resident(LIN)->health = lose ? 2.0 : 100.0;
        ExplorationSession* session = expedition({LIN}, QStringLiteral("ironjaw_brute"));
        ASSERT_NE(session, nullptr);
        const int pressure = game.threat->pressure;
        main._begin_exploration_combat();
        ASSERT_TRUE(game.combat->is_active());
        // Cleared once the fight is on, so the message looked for below comes from its end.
        game.clear_logs();
        if (lose)
            ASSERT_TRUE(fight_on());
        else
            click(QStringLiteral("CombatRetreatButton"));
        EXPECT_FALSE(game.combat->is_active());
        EXPECT_EQ(rec::get_text(game.combat->result(), "outcome"),
                  lose ? QStringLiteral("defeat") : QStringLiteral("retreat"));
        EXPECT_TRUE(session->is_finished);
        EXPECT_TRUE(game.away_ids.isEmpty());
        EXPECT_FALSE(game.tasks->is_resident_external(LIN));
        EXPECT_TRUE(game.toasts.contains(lose ? QStringLiteral("战斗失败，已撤离并放弃本次探索")
                                              : QStringLiteral("已撤退并放弃本次探索")));
        // A loss leaves the pressure alone; a retreat adds 20, but not past 100, so from 90 it
        // would end at 100.
        EXPECT_EQ(game.threat->pressure, lose ? pressure : std::min(100, pressure + 20));
        // Revive for the next round.
        if (lose) game.resident(LIN)->revive(100.0);
    }
}

TEST_F(CombatModuleTest, AGateFightEndingStartsTheEncounterItInterrupted) {
    ExplorationSession* session = expedition({LIN}, QStringLiteral("spore_crawler"));
    ASSERT_NE(session, nullptr);
    breach();
    ASSERT_TRUE(game.combat->is_active());
    // Lin is away with the expedition, so Chen holds the gate alone.
    EXPECT_EQ(ui.post_combat_start_order, (QStringList{CHEN}));
    main._begin_exploration_combat();  // the route's own encounter waits
    // The request made during the gate fight neither replaces it nor gets lost: the encounter
    // stays unresolved in the session and is taken up later.
    EXPECT_EQ(game.combat->context_id(), QStringLiteral("gate_breach"));
    ASSERT_TRUE(game.combat->retreat());
    // The one retreat call settles the gate and opens the waiting encounter, so a fight is running
    // again as soon as it returns, now with Lin's party.
    ASSERT_TRUE(game.combat->is_active());
    EXPECT_EQ(game.combat->context_id(), QStringLiteral("exploration"));
    EXPECT_EQ(ui.post_combat_start_order, (QStringList{LIN}));
    EXPECT_TRUE(screen()->isVisible());
}

TEST_F(CombatModuleTest, ASecondBreachIsFoughtAfterTheFirstInOrder) {
    breach(1300, 54);
    ASSERT_TRUE(game.combat->is_active());
    // Strength 55 sends a spore crawler where 54 sends the dog, which lets the test tell the two
    // fights apart.
    breach(1500, 55);  // the same advance settles a second night
    // One fight runs at a time, so the second breach waits in the queue and keeps its own result.
    ASSERT_EQ(ui.pending_gate_breaches.size(), 1);
    game.clear_logs();
    ASSERT_TRUE(game.combat->retreat());
    // The first was settled, the second is on screen against its own enemy.
    ASSERT_TRUE(game.combat->is_active());
    EXPECT_EQ(game.combat->context_id(), QStringLiteral("gate_breach"));
    // The threat manager's last result has moved on to the second breach, so the settlement to
    // come is written to the right record.
    EXPECT_EQ(rec::get_int(game.threat->last_result, "event_minute"), 1500);
    EXPECT_TRUE(rec::get_flag(game.threat->last_result, "requires_combat"));
    // The enemy belongs to the second breach, which shows that its own strength was kept and not
    // the first one's.
    EXPECT_EQ(game.combat->enemies().begin()->second.enemy_id, QStringLiteral("spore_crawler"));
    ASSERT_TRUE(game.combat->retreat());
    EXPECT_FALSE(game.combat->is_active());
    EXPECT_FALSE(rec::get_flag(game.threat->last_result, "requires_combat"));
    EXPECT_EQ(rec::get_text(game.threat->last_result, "combat_outcome"), QStringLiteral("retreat"));
    // The log was cleared after both breaches, so these are the two settlements, one for each
    // retreat.
    EXPECT_EQ(game.toasts.filter(QStringLiteral("防守失利")).size(), 2);
    EXPECT_TRUE(ui.pending_gate_breaches.isEmpty());
}

TEST_F(CombatModuleTest, ResultPanelScreenshots) {
    breach();
    ASSERT_TRUE(game.combat->is_active());
    game.step(2.0);
    game.grab(QStringLiteral("combat_module_gate_fight"));
    // Makes sure someone is hurt whatever two seconds of fighting did, so the picture shows an
    // injury line.
    game.resident(CHEN)->change_health(-37.4, CombatManager::CAUSE_COMBAT, 1);
    ASSERT_TRUE(game.combat->retreat());
    ASSERT_TRUE(panel()->isVisible());
    const QImage tall = game.grab(QStringLiteral("combat_module_result_panel"));
    EXPECT_EQ(tall.size(), QSize(1080, 1920));
    // The panel sits centred inside the screen.
    const QRect box = panel()->geometry();
    EXPECT_TRUE(QRect(0, 0, 1080, 1920).contains(box));
    // Half of the 1080 width, with two pixels to spare because QRect works in whole numbers.
    EXPECT_NEAR(box.center().x(), 540, 2);
    game.grab(QStringLiteral("combat_module_result_panel_wide"), QSize(1920, 1080));
    // The same open panel has to fit the wide window as well, so its place must follow the
    // window's size and not the one it was first shown at.
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(panel()->geometry()));
    // Larger text makes the panel grow, so its bounds are checked again in the tall window, after
    // the text size has changed.
    main.set_large_text_enabled(true);
    game.grab(QStringLiteral("combat_module_result_panel_large_text"));
    EXPECT_TRUE(QRect(0, 0, 1080, 1920).contains(panel()->geometry()));
}

}  // namespace
