/*
 * Drives the combat screen as a player would, pressing buttons by object name and reading back
 * labels, colours and geometry, and checks the same CombatManager underneath. A typical test
 * starts a fight through fight(), moves the clock with time.step() and compares what the screen
 * shows with what the engine holds. Clock time reaches the engine multiplied by the screen's
 * speed, so expected bar values include the ×2 that a new fight starts with. Screen and engine end
 * separately: a finished fight leaves the screen up until it is dismissed, which
 * dismiss_when_finished() arranges for the tests that need it.
 */
#include "combat_screen_fixture.h"

#include "ui/layers.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"

#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>

// ---- showing and hiding ----------------------------------------------------------------------

TEST_F(CombatScreenTest, BuiltHiddenWithTheDefaultHeaderAndCoveringItsHost) {
    // The panels and the placeholder header belong to the screen itself, so they can be found
    // while it is still hidden and has no manager. The fighters' cards are different: they come
    // with a fight and go with it.
    EXPECT_TRUE(screen->isHidden());
    EXPECT_EQ(screen->manager(), nullptr);
    EXPECT_EQ(screen->objectName(), "CombatScreen");
    EXPECT_EQ(node<ElidedLabel>("CombatTitle")->text(), "遭遇战");
    EXPECT_EQ(label("CombatSubtitle")->text(), "自动交战 · 行动条满后出手");
    EXPECT_EQ(label("CombatStateLabel")->text(), "自动");
    EXPECT_EQ(draw_layer(screen), CombatScreen::DRAW_LAYER);
    EXPECT_EQ(screen->geometry(), host.rect());
    // The host grows after the screen was built. A screen that took its size only once would leave
    // 1440 - 1080 = 360 pixels of the host uncovered.
    host.resize(1440, 1920);
    EXPECT_EQ(screen->geometry(), host.rect());
    for (const char* name :
         {"Battlefield", "BattlefieldLayer", "EnemyStage", "ResidentStage", "BattlefieldGroundLine",
          "CombatLogPanel", "CombatActionGrid", "CombatAuxPanel"})
        EXPECT_NE(node(name), nullptr) << name;
}

TEST_F(CombatScreenTest, PresentStartsAtDoubleSpeedWithTheFirstResidentSelected) {
    ASSERT_TRUE(fight({"yun", "lin", "chen"}, {sandbag()}));
    EXPECT_FALSE(screen->isHidden());
    EXPECT_EQ(screen->manager(), &combat);
    // Two values are kept apart here: the speed the player chose and the multiplier in force right
    // now. They agree at the start, but during a telegraph the second drops to 1 while the first
    // keeps the choice.
    EXPECT_EQ(screen->selected_speed_multiplier(), 2);
    EXPECT_DOUBLE_EQ(screen->current_time_multiplier(), 2.0);
    EXPECT_EQ(screen->selected_resident_id(), "chen");  // the snapshot's order is by id
    EXPECT_EQ(screen->selected_enemy_id(), SANDBAG);
    EXPECT_EQ(screen->log_text(), "自动攻击已启动");
    EXPECT_EQ(node<ElidedLabel>("CombatTitle")->text(), "废弃超市 · 遭遇战");
    EXPECT_EQ(label("CombatStateLabel")->text(), "自动 ×2");
    EXPECT_EQ(color_of(label("CombatStateLabel")), QColor(0x8e, 0xb1, 0x8d));
    EXPECT_EQ(button("CombatSpeedButton")->text(), "速度 ×2");
    EXPECT_EQ(button("CombatTargetButton")->text(), "◎  集火");
    EXPECT_TRUE(button("CombatTargetButton")->isEnabled());
    EXPECT_EQ(button("CombatDefenderButton")->text(), "盾  抗伤");
    EXPECT_EQ(button("CombatWeaponButton")->text(), "⚔  武器");
    EXPECT_EQ(button("CombatMedicalButton")->text(), "✚  医疗");
    EXPECT_EQ(button("CombatRetreatButton")->text(), "↙  撤退");
    EXPECT_EQ(button("CombatRetreatButton")->text_color(), CombatScreen::COLOR_DANGER);
    EXPECT_EQ(button("CombatTargetButton")->toolTip(), "先点击敌人名称选择目标，再让全队集中攻击");
    EXPECT_EQ(button("CombatDefenderButton")->toolTip(), "先选择居民，再指定其承受普通敌方攻击");
    EXPECT_EQ(button("CombatSpeedButton")->toolTip(), "普通战斗速度；怪物机制出现时自动恢复常速");
    // On top of everything in its host, and holding every press.
    EXPECT_EQ(host.childAt(540, 960) == screen || screen->isAncestorOf(host.childAt(540, 960)),
              true);
}

TEST_F(CombatScreenTest, ASecondPresentResetsSpeedAndSelectionAndRebuildsEveryCard) {
    dismiss_when_finished();
    ASSERT_TRUE(fight({"chen", "lin"}, {sandbag()}));
    // Speed and selection are both moved off their defaults so that anything carried over would
    // show: the second fight would open at ×3 with lin selected instead of ×2 with chen.
    click("CombatSpeedButton");
    click("CombatResident_lin");
    ASSERT_EQ(screen->selected_speed_multiplier(), 3);
    ASSERT_EQ(screen->selected_resident_id(), "lin");
    // A QPointer becomes null when its widget is destroyed. That lets the test tell a card that
    // was only taken out of the screen from one that is really gone.
    QPointer<QWidget> old_card = node("ResidentCard_chen");
    QPointer<QWidget> old_enemy = node(QStringLiteral("EnemyCard_") + SANDBAG);
    ASSERT_TRUE(old_card && old_enemy);

    click("CombatRetreatButton");
    ASSERT_TRUE(screen->isHidden());
    ASSERT_EQ(screen->manager(), nullptr);
    // The old cards go with the fight.
    EXPECT_EQ(node("ResidentCard_chen"), nullptr);
    EXPECT_EQ(node(QStringLiteral("EnemyCard_") + SANDBAG), nullptr);

    ASSERT_TRUE(fight({"chen", "lin"}, {sandbag()}));
    EXPECT_EQ(screen->selected_speed_multiplier(), 2);
    EXPECT_EQ(button("CombatSpeedButton")->text(), "速度 ×2");
    EXPECT_EQ(screen->selected_resident_id(), "chen");
    EXPECT_EQ(screen->log_text(), "自动攻击已启动");
    QWidget* new_card = node("ResidentCard_chen");
    ASSERT_NE(new_card, nullptr);
    EXPECT_NE(new_card, old_card.data());
    EXPECT_NE(node(QStringLiteral("EnemyCard_") + SANDBAG), old_enemy.data());
    // Deferred deletes wait for the event loop, so the test delivers them by hand. This has to
    // follow the address comparisons above: once an old card is freed, a new one could be given
    // the same address.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old_card.isNull());
    EXPECT_TRUE(old_enemy.isNull());
}

TEST_F(CombatScreenTest, AFinishedFightLetsGoOfEveryPictureAndCardItBuilt) {
    dismiss_when_finished();
    TextureCache& cache = TextureCache::shared();
    // Counts the cache's bytes less those it reports as idle, which leaves what is still in use. A
    // picture the cache merely keeps around therefore does not count as held by the finished
    // fight.
    const auto held = [&cache] { return cache.cached_bytes() - cache.idle_bytes(); };
    // The cache is shared across the whole process, so the test compares against this starting
    // value and does not expect zero.
    const qint64 before = held();
    CombatEnemyDefinition enemy = sandbag();
    enemy.battle_texture = QStringLiteral("assets/game/monsters/shadow_stalker_v1.png");
    ASSERT_TRUE(
        fight({"chen", "lin"}, {enemy},
              {{"chen", cache.load(QStringLiteral("assets/game/residents/chen_static_v2.png"))}},
              cache.load(QStringLiteral("assets/game/shelter/exterior_fog_v1.png"))));
    time.step(0.25);
    // Grabbing the host paints it, which is what brings the tinted copies into being. Without a
    // paint the test would cover only the loaded files.
    ASSERT_FALSE(host.grab().isNull());
    ASSERT_GT(held(), before);  // the figure, the enemy, the backdrop and their painted copies

    click("CombatRetreatButton");
    ASSERT_TRUE(screen->isHidden());
    // The cards' own hold on their pictures ends when the cards are destroyed, so the deferred
    // deletes must run before the bytes are measured again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(held(), before);
    // Pictures that are part of the screen outlive the fight and are still found here. They have
    // to drop their image even though the widget stays.
    for (const TintedPicture* picture : screen->findChildren<TintedPicture*>())
        EXPECT_FALSE(picture->has_image()) << picture->objectName().toStdString();
    EXPECT_TRUE(
        screen->findChildren<CombatPanel*>(QRegularExpression("^(Resident|Enemy)Card_")).isEmpty());
}

// A null manager makes present() a refusal and not a half-built fight: the screen stays hidden and
// the title keeps its default, although a place name "x" was passed.
TEST_F(CombatScreenTest, PresentWithoutAnEngineShowsNothing) {
    screen->present(nullptr, &inventory, SCREEN_NAMES, {}, "x", {});
    EXPECT_TRUE(screen->isHidden());
    EXPECT_EQ(node<ElidedLabel>("CombatTitle")->text(), "遭遇战");
}

// ---- the clock --------------------------------------------------------------------------------

TEST_F(CombatScreenTest, EachFrameAdvancesTheEngineByItsTimeTimesTheSpeed) {
    // The whole speed cycle in numbers, with an unarmed chen charging 30 a combat second: 0.5 s at
    // ×2 gives 30, 0.25 s at ×3 adds 22.5 for 52.5, and 0.25 s at ×1 adds 7.5 for 60. The last
    // press goes from ×1 back to ×2.
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    time.step(0.5);  // at x2: one combat second
    EXPECT_NEAR(fighter("chen").action, 30.0, 1e-6);
    click("CombatSpeedButton");
    EXPECT_EQ(button("CombatSpeedButton")->text(), "速度 ×3");
    EXPECT_EQ(label("CombatStateLabel")->text(), "自动 ×3");
    time.step(0.25);
    EXPECT_NEAR(fighter("chen").action, 52.5, 1e-6);
    click("CombatSpeedButton");
    time.step(0.25);
    EXPECT_NEAR(fighter("chen").action, 60.0, 1e-6);
    click("CombatSpeedButton");
    EXPECT_EQ(screen->selected_speed_multiplier(), 2);
}

// It is the visible screen that moves the engine on. Dismissing it only stops the clock from
// reaching the fight; the fight itself stays active with its bars where they were, and ending it
// takes a retreat or a result.
TEST_F(CombatScreenTest, TheEngineStandsStillWhileTheScreenIsDismissed) {
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    time.step(0.25);
    const double before = fighter("chen").action;
    screen->dismiss();
    EXPECT_TRUE(screen->isHidden());
    time.step(2.0);
    EXPECT_DOUBLE_EQ(fighter("chen").action, before);
    EXPECT_TRUE(combat.is_active());
}

TEST_F(CombatScreenTest, ChosenSpeedOneReadsAsNormalSpeed) {
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    // Two presses go from ×2 through ×3 to ×1. At ×1 the state label shows the same text and
    // colour as during a telegraph, because both run at a multiplier of 1.
    click("CombatSpeedButton");
    click("CombatSpeedButton");
    EXPECT_EQ(button("CombatSpeedButton")->text(), "速度 ×1");
    EXPECT_EQ(label("CombatStateLabel")->text(), "预兆 · 常速");
    EXPECT_EQ(color_of(label("CombatStateLabel")), CombatScreen::COLOR_DANGER);
}

TEST_F(CombatScreenTest, ATelegraphRunsInRealSecondsAndTheChosenSpeedComesBackByItself) {
    // The dog charges to 70 and then telegraphs for 30 / speed = 1 second before its pounce.
    vitals["chen"]->health = 100.0;
    ASSERT_TRUE(fight({"chen"}, {shipped_enemy("wasteland_dog")}));
    click("CombatSpeedButton");
    ASSERT_EQ(screen->selected_speed_multiplier(), 3);
    // Counts frames until the dog leaves idle. The estimate comes to 46.7, so a whole count of 46
    // or 47 passes. The limit of 600 ends the loop if the state never changes, and the assertion
    // after it then fails.
    int frames_at_speed = 0;
    while (mechanic_state("wasteland_dog") == "idle" && frames_at_speed < 600) {
        EXPECT_DOUBLE_EQ(screen->current_time_multiplier(), 3.0);
        time.step(1.0 / 60.0);
        ++frames_at_speed;
    }
    ASSERT_EQ(mechanic_state("wasteland_dog"), "telegraph");
    // 70 bar points at 30 a second, three combat seconds per frame second.
    EXPECT_NEAR(frames_at_speed, 70.0 / 30.0 / 3.0 * 60.0, 1.0);
    EXPECT_DOUBLE_EQ(screen->current_time_multiplier(), 1.0);
    EXPECT_EQ(label("CombatStateLabel")->text(), "预兆 · 常速");
    EXPECT_EQ(color_of(label("CombatStateLabel")), CombatScreen::COLOR_DANGER);

    // The telegraph is counted from its first frame until idle returns. Run at the chosen ×3 it
    // would be over after about 20 frames, which leaves the player too little time to answer and
    // fails the check for 60.
    int telegraph_frames = 0;
    while (mechanic_state("wasteland_dog") != "idle" && telegraph_frames < 600) {
        time.step(1.0 / 60.0);
        ++telegraph_frames;
    }
    EXPECT_NEAR(telegraph_frames, 60, 1);  // one real second, not a third of one
    // Nobody presses the speed button here. The choice of 3 was kept during the telegraph, so the
    // multiplier can return to it as soon as the mechanic is idle.
    EXPECT_DOUBLE_EQ(screen->current_time_multiplier(), 3.0);
    EXPECT_EQ(label("CombatStateLabel")->text(), "自动 ×3");
    EXPECT_EQ(screen->selected_speed_multiplier(), 3);
}

TEST_F(CombatScreenTest, AnOpenSheetPausesTheFightAndClosingResumesIt) {
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    click("CombatWeaponButton");
    EXPECT_TRUE(screen->is_sheet_open());
    EXPECT_EQ(combat.state(), CombatManager::STATE_PAUSED);
    EXPECT_EQ(label("CombatStateLabel")->text(), "暂停");
    EXPECT_EQ(color_of(label("CombatStateLabel")), CombatScreen::COLOR_BRASS);
    // A full second passes with the sheet open and the bar stays at exactly 0. Time spent in a
    // sheet is not saved up either: after closing, 0.5 s at ×2 gives 30 and nothing more.
    time.step(1.0);
    EXPECT_DOUBLE_EQ(fighter("chen").action, 0.0);

    click("CombatAuxCloseButton");
    EXPECT_FALSE(screen->is_sheet_open());
    EXPECT_EQ(combat.state(), CombatManager::STATE_RUNNING);
    EXPECT_EQ(label("CombatStateLabel")->text(), "自动 ×2");
    time.step(0.5);
    EXPECT_NEAR(fighter("chen").action, 30.0, 1e-6);
}

TEST_F(CombatScreenTest, TheSheetCoversTheActionGridAlongTheBottom) {
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    click("CombatMedicalButton");
    // On the 1080 by 1920 host the sheet is x 24, y 1140, width 1032 and height 756. Its bottom
    // edge lies at 1896, which leaves the same margin of 24 below as at the sides.
    QWidget* sheet = node("CombatAuxPanel");
    EXPECT_EQ(sheet->geometry(), QRect(24, 1920 - 780, 1080 - 48, 780 - 24));
    // The grid's own geometry is relative to its parent, so its corner is mapped into the screen's
    // coordinates before it is compared with the sheet's rectangle.
    const QRect grid(node("CombatActionGrid")->mapTo(screen, QPoint()),
                     node("CombatActionGrid")->size());
    EXPECT_TRUE(sheet->geometry().contains(grid));
    EXPECT_EQ(button("CombatAuxCloseButton")->text(), "关闭并继续战斗");
}

// ---- the medical button -----------------------------------------------------------------------

TEST_F(CombatScreenTest, MedicalButtonTurnsUrgentBelowAQuarterAndPulsesBelowHalf) {
    // The cases sit on both sides of the two limits. Urgency is judged on the exact health and the
    // text shows it rounded: 24.6 reads as 25 and is still urgent, while exactly 25.0 is not.
    // Likewise 49.9 pulses and 50.0 does not.
    struct Case {
        double health;
        const char* text;
        int pixels;
        bool pulsing;
    };
    for (const Case& c :
         {Case{24.6, "✚  该治疗了 · 血量 25", 22, true},
          Case{24.4, "✚  该治疗了 · 血量 24", 22, true}, Case{25.0, "✚  医疗", 32, true},
          Case{49.9, "✚  医疗", 32, true}, Case{50.0, "✚  医疗", 32, false}}) {
        SCOPED_TRACE(c.health);
        // The loop reuses one engine, so the fight of the previous case is ended before the next
        // one starts. In the first pass there is nothing to end, and the result is not looked at.
        combat.retreat();
        vitals["chen"]->health = c.health;
        ASSERT_TRUE(fight({"chen"}, {sandbag()}));
        CombatButton* medical = button("CombatMedicalButton");
        EXPECT_EQ(medical->text(), c.text);
        EXPECT_EQ(medical->pixel_size(), c.pixels);
        EXPECT_EQ(medical->text_color(),
                  c.pixels == 22 ? QColor(0xff, 0x8b, 0x78) : CombatScreen::COLOR_DANGER);
        // White stands for no tint. The pulse never reaches white, since its green and blue peak
        // at 0.85, so this comparison holds at whatever moment the clock is.
        EXPECT_EQ(medical->tint() != QColor(Qt::white), c.pulsing);
    }
}

TEST_F(CombatScreenTest, MedicalPulseFollowsTheClockAndHoldsWhilePaused) {
    vitals["chen"]->health = 30.0;
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    CombatButton* medical = button("CombatMedicalButton");
    // Rebuilds the pulse from the clock: a sine of 6 radians a second, so one beat takes a little
    // over a second, scaled to lie between 0.2 and 1.0. Green and blue then run from 0.17 to 0.85
    // while red stays full.
    const auto expected = [this] {
        const double p = 0.6 + 0.4 * std::sin(0.006 * time.now() * 1000.0);
        return 0.85 * p;
    };
    EXPECT_NEAR(medical->tint().greenF(), expected(), 0.01);
    QList<double> seen;
    // Six steps of 0.1 s cover 0.6 s, somewhat more than half a beat, so the first and last values
    // are at different points of the wave.
    for (int i = 0; i < 6; ++i) {
        time.step(0.1);
        EXPECT_DOUBLE_EQ(medical->tint().redF(), 1.0);
        EXPECT_NEAR(medical->tint().greenF(), medical->tint().blueF(), 1e-3);
        EXPECT_GE(medical->tint().greenF(), 0.85 * 0.2 - 0.01);
        EXPECT_LE(medical->tint().greenF(), 0.85 + 0.01);
        seen << medical->tint().greenF();
    }
    EXPECT_NE(seen.first(), seen.last());
    click("CombatMedicalButton");  // paused: no refreshes, the tint holds
    const QColor held = medical->tint();
    time.step(0.4);
    EXPECT_EQ(medical->tint(), held);
}

TEST_F(CombatScreenTest, MedicalButtonFollowsTheSelectedResident) {
    vitals["lin"]->health = 10.0;
    ASSERT_TRUE(fight({"chen", "lin"}, {sandbag()}));
    EXPECT_EQ(button("CombatMedicalButton")->text(), "✚  医疗");
    // lin's 10 health changes nothing on the button until lin is selected: it reports on the
    // selected resident and not on the weakest one.
    click("CombatResident_lin");
    EXPECT_EQ(button("CombatMedicalButton")->text(), "✚  该治疗了 · 血量 10");
    screen->select_resident("nobody");  // not in the fight: counts as full health
    EXPECT_EQ(button("CombatMedicalButton")->text(), "✚  医疗");
    EXPECT_EQ(button("CombatMedicalButton")->tint(), QColor(Qt::white));
}

// ---- selections, focus fire and the defender --------------------------------------------------

TEST_F(CombatScreenTest, FocusFireSendsEveryAbleFighterAtTheSelectedEnemy) {
    // A second enemy is needed so that a change of target can be seen. Both fighters begin on the
    // sandbag, and choosing a card only marks what the focus button will act on.
    const CombatEnemyDefinition second = enemy_def("bbb_target", 500, 0.1, 1);
    ASSERT_TRUE(fight({"chen", "lin"}, {sandbag(), second}));
    click("CombatEnemyTarget_bbb_target");
    EXPECT_EQ(screen->selected_enemy_id(), "bbb_target");
    // Selecting alone changes nobody's target.
    EXPECT_EQ(fighter("chen").target_id, SANDBAG);
    EXPECT_EQ(fighter("lin").target_id, SANDBAG);
    EXPECT_EQ(screen->log_text(), "自动攻击已启动");

    click("CombatTargetButton");
    EXPECT_EQ(fighter("chen").target_id, "bbb_target");
    EXPECT_EQ(fighter("lin").target_id, "bbb_target");
    EXPECT_EQ(screen->log_text(), "全员集火：bbb_target");
}

TEST_F(CombatScreenTest, FocusFireWithNobodyAbleChangesNoTargetAndWritesNothing) {
    const CombatEnemyDefinition second = enemy_def("bbb_target", 500, 0.1, 1);
    ASSERT_TRUE(fight({"chen"}, {sandbag(), second}));
    click("CombatEnemyTarget_bbb_target");
    // The blow leaves chen dying while the fight is still on screen, so the focus order finds no
    // fighter who can take it. The old target and the old log line both have to survive the press.
    vitals["chen"]->change_health(-200.0, "combat", 3);
    ASSERT_TRUE(vitals["chen"]->is_dying);
    click("CombatTargetButton");
    EXPECT_EQ(fighter("chen").target_id, SANDBAG);
    EXPECT_EQ(screen->log_text(), "自动攻击已启动");
}

TEST_F(CombatScreenTest, AHiddenEnemyCannotBeSelectedAndIsSelectedAgainOnceItShows) {
    vitals["chen"]->health = 100.0;
    ASSERT_TRUE(fight({"chen"}, {shipped_enemy("shadow_stalker")}));
    EXPECT_EQ(screen->selected_enemy_id(), "shadow_stalker");
    // The stalker hides after its own attack, so the test waits for that instead of setting the
    // state. Its only opponent starts at 100 health to live through the blow.
    ASSERT_TRUE(frames_until([&] { return mechanic_state("shadow_stalker") == "hidden"; }));
    EXPECT_EQ(screen->selected_enemy_id(), "");
    EXPECT_FALSE(button("CombatTargetButton")->isEnabled());
    // While the enemy is hidden, a direct selection is ignored and focus fire writes no line of
    // its own, so the log keeps the announcement of the hiding.
    screen->select_enemy("shadow_stalker");
    EXPECT_EQ(screen->selected_enemy_id(), "");
    screen->focus_fire();
    EXPECT_EQ(screen->log_text(), "暗影潜行兽隐没了，暂时无法自动攻击");

    // No select_enemy() call follows the reappearance. The screen picks the enemy again by itself,
    // which also enables the focus button.
    ASSERT_TRUE(frames_until([&] { return mechanic_state("shadow_stalker") == "idle"; }));
    EXPECT_EQ(screen->selected_enemy_id(), "shadow_stalker");
    EXPECT_TRUE(button("CombatTargetButton")->isEnabled());
}

TEST_F(CombatScreenTest, DefenderToggleNamesTheResidentAndClears) {
    ASSERT_TRUE(fight({"chen", "lin"}, {sandbag()}));
    click("CombatResident_lin");
    click("CombatDefenderButton");
    // The button acts on the selected resident and its label depends on who that is: with lin
    // defending, it offers to cancel for lin and to defend for chen. Only a press with lin
    // selected clears the post.
    EXPECT_EQ(combat.defender_id(), "lin");
    EXPECT_EQ(screen->log_text(), "林开始抗伤 · 普通攻击优先命中");
    EXPECT_EQ(button("CombatDefenderButton")->text(), "盾  取消抗伤");
    EXPECT_EQ(button("CombatDefenderButton")->text_color(), CombatScreen::COLOR_BRASS);
    EXPECT_EQ(label("CombatWeaponState_lin")->text(), "盾 · 徒手");
    EXPECT_EQ(label("CombatWeaponState_chen")->text(), "武器 · 徒手");

    click("CombatResident_chen");  // another resident: the button offers to make chen defend
    EXPECT_EQ(button("CombatDefenderButton")->text(), "盾  抗伤");
    click("CombatResident_lin");
    click("CombatDefenderButton");
    EXPECT_EQ(combat.defender_id(), "");
    EXPECT_EQ(screen->log_text(), "已取消指定抗伤");
    EXPECT_EQ(button("CombatDefenderButton")->text(), "盾  抗伤");
    EXPECT_EQ(button("CombatDefenderButton")->text_color(), CombatScreen::COLOR_TEXT);
}

TEST_F(CombatScreenTest, ARefusedDefenderChangesNothing) {
    ASSERT_TRUE(fight({"chen", "lin"}, {sandbag()}));
    click("CombatResident_lin");
    // A dying resident cannot take the post. The press must leave no trace of success, so the
    // engine's defender, the log line and the button's label are all checked.
    vitals["lin"]->change_health(-200.0, "combat", 3);
    ASSERT_TRUE(vitals["lin"]->is_dying);
    click("CombatDefenderButton");
    EXPECT_EQ(combat.defender_id(), "");
    EXPECT_EQ(screen->log_text(), "自动攻击已启动");
    EXPECT_EQ(button("CombatDefenderButton")->text(), "盾  抗伤");
}

// ---- the weapon sheet -------------------------------------------------------------------------

TEST_F(CombatScreenTest, WeaponSheetListsEveryRuleWithTheWholeStock) {
    add("kitchen_knife", 1);
    add("pistol", 1);
    ASSERT_TRUE(fight({"chen", "lin"}, {sandbag()}));
    click("CombatWeaponButton");
    EXPECT_EQ(label("CombatAuxHeading")->text(), "选择武器 · 不会消耗武器本身");
    struct Row {
        const char* name;
        const char* text;
        bool enabled;
    };
    // The rows cover the ways a weapon can be offered: unarmed needs no stock and shows no count,
    // a weapon in stock is enabled, one with a count of 0 is listed but disabled, and a pistol
    // without ammunition is disabled although one is owned.
    for (const Row& row : {Row{"Weapon_unarmed", "徒手 · 伤害 6", true},
                           Row{"Weapon_kitchen_knife", "厨刀 ×1 · 伤害 10", true},
                           Row{"Weapon_baseball_bat", "棒球棍 ×0 · 伤害 12", false},
                           Row{"Weapon_pistol", "手枪 ×1 · 伤害 18 · 弹药×0", false}}) {
        SCOPED_TRACE(row.name);
        CombatButton* b = button(row.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), row.text);
        EXPECT_EQ(b->isEnabled(), row.enabled);
    }
    // The sheet is closed and opened again because the row texts are refreshed on opening. The 12
    // rounds then show up and make the pistol available.
    click("CombatAuxCloseButton");
    add("pistol_ammo", 12);
    click("CombatWeaponButton");
    EXPECT_EQ(button("Weapon_pistol")->text(), "手枪 ×1 · 伤害 18 · 弹药×12");
    EXPECT_TRUE(button("Weapon_pistol")->isEnabled());
    // One button per weapon, however often the sheet opened.
    EXPECT_EQ(screen->findChildren<CombatButton*>("Weapon_pistol").size(), 1);

    // Choosing does three things in one press: it arms the selected resident, closes the sheet and
    // lets the paused fight run on.
    click("Weapon_pistol");
    EXPECT_FALSE(screen->is_sheet_open());
    EXPECT_EQ(combat.state(), CombatManager::STATE_RUNNING);
    EXPECT_EQ(fighter("chen").weapon_id, "pistol");
    EXPECT_EQ(screen->log_text(), "陈切换为手枪");
    EXPECT_EQ(label("CombatWeaponState_chen")->text(), "武器 · 手枪");
}

TEST_F(CombatScreenTest, AWeaponHeldByOthersIsRefusedAndTheFightResumes) {
    add("kitchen_knife", 1);
    ASSERT_TRUE(fight({"chen", "lin"}, {sandbag()}));
    ASSERT_EQ(fighter("chen").weapon_id, "kitchen_knife");
    click("CombatResident_lin");
    click("CombatWeaponButton");
    // The button is enabled because the sheet counts the whole stock, including the single knife
    // already in chen's hand. Whether one is free for lin is decided by the engine when it is
    // chosen.
    ASSERT_TRUE(button("Weapon_kitchen_knife")->isEnabled());
    click("Weapon_kitchen_knife");
    EXPECT_EQ(fighter("lin").weapon_id, "unarmed");
    // A refusal must still close the sheet and resume. Otherwise the fight would stay paused after
    // a press that changed nothing.
    EXPECT_FALSE(screen->is_sheet_open());
    EXPECT_EQ(combat.state(), CombatManager::STATE_RUNNING);
    EXPECT_EQ(screen->log_text(), "自动攻击已启动");
}

TEST_F(CombatScreenTest, SheetsStayShutOnceTheFightIsOver) {
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    // dismiss_when_finished() was not called, so the screen is still visible with a finished
    // engine behind it and its buttons can still be pressed.
    ASSERT_TRUE(combat.retreat());  // nobody dismissed the screen
    click("CombatWeaponButton");
    click("CombatMedicalButton");
    EXPECT_FALSE(screen->is_sheet_open());
}

// ---- the medical sheet ------------------------------------------------------------------------

TEST_F(CombatScreenTest, MedicalSheetListsTheThreeItemsAndHealsTheSelectedResident) {
    add("bandage", 2);
    add("antibiotics", 1);
    vitals["lin"]->health = 40.0;
    ASSERT_TRUE(fight({"chen", "lin"}, {sandbag()}));
    click("CombatResident_lin");
    click("CombatMedicalButton");
    // Heading and effect both follow the selection: lin is treated, not chen, who is first in the
    // list.
    EXPECT_EQ(label("CombatAuxHeading")->text(), "给林使用医疗物品");
    EXPECT_EQ(button("Medical_bandage")->text(), "绷带 +12 · ×2");
    EXPECT_EQ(button("Medical_first_aid_kit")->text(), "急救包 +40 / 可救濒死 · ×0");
    EXPECT_EQ(button("Medical_antibiotics")->text(), "抗生素 +45 · ×1");
    EXPECT_TRUE(button("Medical_bandage")->isEnabled());
    EXPECT_FALSE(button("Medical_first_aid_kit")->isEnabled());
    EXPECT_TRUE(button("Medical_antibiotics")->isEnabled());
    // The sheet's buttons come in the table's order.
    const QList<CombatButton*> choices =
        node("CombatAuxChoices")->findChildren<CombatButton*>(Qt::FindDirectChildrenOnly);
    // The size is asserted before the list is indexed. A shorter list would otherwise be read past
    // its end.
    ASSERT_EQ(choices.size(), 3);
    EXPECT_EQ(choices[0]->objectName(), "Medical_bandage");
    EXPECT_EQ(choices[2]->objectName(), "Medical_antibiotics");

    click("Medical_bandage");
    EXPECT_GT(vitals["lin"]->health, 40.0);
    EXPECT_EQ(inventory.get_quantity("bandage"), 1);
    EXPECT_EQ(screen->log_text(), "林使用了医疗物品");
    EXPECT_FALSE(screen->is_sheet_open());
    EXPECT_EQ(combat.state(), CombatManager::STATE_RUNNING);
}

TEST_F(CombatScreenTest, AntibioticsThatKillTheMotherEndTheFightInsideTheUse) {
    dismiss_when_finished();
    add("antibiotics", 1);
    vitals["chen"]->health = 70.0;
    // A small mother: two unarmed hits take her past 65 %, and the drain's counter downs her.
    ASSERT_TRUE(fight({"chen"}, {enemy_def("hollow_mother", 20, 1, 1)}));
    // The mother starts at 20. Unarmed hits of 6 leave 14, or 70 %, and then 8, or 40 %, so the
    // second one starts the drain. The counter takes 18, more than she has left.
    ASSERT_TRUE(frames_until([&] { return mechanic_state("hollow_mother") == "telegraph"; }));
    ASSERT_EQ(screen->log_text(), "母体正在汲取：抗生素治疗可反转");
    click("CombatMedicalButton");
    ASSERT_TRUE(screen->is_sheet_open());
    // Clears what the start, the telegraph and the pause announced, so that the list holds only
    // what the use of the item causes.
    announcements.clear();

    click("Medical_antibiotics");
    // The fight ends, and the screen is dismissed, while the press is still being handled. The
    // sheet's code then goes on with a screen that has no manager, and must not try to resume the
    // fight.
    ASSERT_EQ(finished_results.size(), 1u);
    EXPECT_EQ(rec::get_text(finished_results[0], "outcome"), "victory");
    EXPECT_TRUE(screen->isHidden());
    EXPECT_EQ(screen->manager(), nullptr);
    EXPECT_FALSE(screen->is_sheet_open());
    // The last word is the end of the fight: nothing was asked of the engine after it.
    ASSERT_FALSE(announcements.isEmpty());
    EXPECT_EQ(announcements.last(), "finished");
}

TEST_F(CombatScreenTest, AFightThatFollowsAtOnceIsNeitherResumedNorRelabelledByTheOldSheet) {
    // The fight starter may put the next fight on screen from inside the end of this one.
    add("antibiotics", 1);
    // The signal runs this handler inside the medical press. When it returns, the old sheet's code
    // continues with a different fight on the same screen and the same engine. An ASSERT in here
    // leaves only the handler, not the test.
    QObject::connect(&combat, &CombatManager::combat_finished, screen, [this](const Record&) {
        screen->dismiss();
        ASSERT_TRUE(fight({"lin"}, {sandbag()}));
        // The new fight is paused on purpose as a marker: if the old sheet resumed the engine
        // after its item was used, the state would read running at the end.
        ASSERT_TRUE(combat.set_paused(true));
    });
    ASSERT_TRUE(fight({"chen"}, {enemy_def("hollow_mother", 20, 1, 1)}));
    ASSERT_TRUE(frames_until([&] { return mechanic_state("hollow_mother") == "telegraph"; }));
    click("CombatMedicalButton");
    click("Medical_antibiotics");
    ASSERT_EQ(finished_results.size(), 1u);
    EXPECT_FALSE(screen->isHidden());
    EXPECT_EQ(screen->manager(), &combat);
    EXPECT_EQ(combat.state(), CombatManager::STATE_PAUSED);  // not resumed by the old sheet
    EXPECT_EQ(screen->log_text(), "自动攻击已启动");
    EXPECT_FALSE(screen->is_sheet_open());
    EXPECT_EQ(screen->selected_resident_id(), "lin");
}

// ---- the end of a fight and late presses ------------------------------------------------------

TEST_F(CombatScreenTest, RetreatEndsTheFightAtOnce) {
    dismiss_when_finished();
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    click("CombatRetreatButton");
    ASSERT_EQ(finished_results.size(), 1u);
    EXPECT_EQ(rec::get_text(finished_results[0], "outcome"), "retreat");
    EXPECT_TRUE(screen->isHidden());
}

TEST_F(CombatScreenTest, ControlsAfterTheEndAreHarmless) {
    dismiss_when_finished();
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    click("CombatRetreatButton");
    // Taken after the retreat, so it already contains the changes that ending the fight caused.
    // From here on the count may not move.
    const int changes = state_changes;
    screen->focus_fire();
    screen->toggle_defender();
    screen->open_weapon_sheet();
    screen->open_medical_sheet();
    screen->choose_weapon("pistol");
    screen->choose_medical("bandage");
    screen->retreat();
    screen->select_enemy(SANDBAG);
    screen->select_resident("chen");
    screen->respond_to_mechanic(SANDBAG);
    screen->close_sheet();
    // The speed is the screen's own value and can change without an engine, so the button goes
    // from ×2 to ×3 while the count of state changes stays the same.
    screen->next_speed();  // only its own text
    EXPECT_EQ(state_changes, changes);
    EXPECT_EQ(button("CombatSpeedButton")->text(), "速度 ×3");
    EXPECT_FALSE(screen->is_sheet_open());
    time.step(1.0);
    EXPECT_EQ(state_changes, changes);
}

TEST_F(CombatScreenTest, PressesUnderTheScreenNeverReachTheGame) {
    // A sibling created later is stacked above the older ones, so at this moment the button covers
    // the hidden screen's place completely. Only being raised by present() puts the screen in
    // front again.
    auto* under = new QPushButton(QStringLiteral("下面"), &host);
    under->setGeometry(0, 0, 1080, 1920);
    under->show();
    int pressed = 0;
    QObject::connect(under, &QPushButton::clicked, [&] { ++pressed; });
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    // Stacked in front of the newer sibling at present.
    EXPECT_TRUE(host.childAt(540, 400) == screen || screen->isAncestorOf(host.childAt(540, 400)));
    // Delivered through the window, to whatever is on top at that point.
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(540, 400));
    // The second click goes to the corner, where a gap between the panels could let a press
    // through to the button below.
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(pressed, 0);
}
