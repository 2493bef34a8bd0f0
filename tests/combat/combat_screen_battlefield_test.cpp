/*
 * Checks what the combat screen puts in front of the player: where the cards sit, what their bars
 * and buttons read, which line the battle log holds and how a hit flashes a card. Tests either let
 * a real fight run, by stepping the fixture's manual time domain, or emit combat_action themselves
 * with hand-built records to reach one reaction directly. Animations and the fight advance only
 * with time.step, so checks made right after a click or an emit see the state at that very
 * instant. Expected rectangles are fractions of the battlefield's current size, so a test must
 * measure the battlefield after any resize.
 */
#include "combat_screen_fixture.h"

#include "common/game_data.h"
#include "ui/tinted_picture.h"

#include <QBuffer>
#include <QTemporaryDir>

namespace {

// The rectangle a fraction of the battlefield gives, as the screen rounds it.
QRect fraction_rect(const QSize& field, double x, double y, double w, double h) {
    // Position and size are rounded separately, not the right and bottom edges. On a field 1001
    // wide, x 0.04 gives 40 and w 0.21 gives 210. The comparisons are exact, so rounding edges
    // instead could miss by a pixel.
    return QRect(qRound(x * field.width()), qRound(y * field.height()), qRound(w * field.width()),
                 qRound(h * field.height()));
}

// Builds the record a combat_action signal carries. Keys left out stay absent, which lets a test
// send an event with only some of its fields.
Record event(std::initializer_list<std::pair<const char*, Record>> keys) {
    Record e = Record::object();
    for (const auto& [k, v] : keys) e[k] = v;
    return e;
}

}  // namespace

// ---- the cards' layout ------------------------------------------------------------------------

TEST_F(CombatScreenTest, ResidentNameSizeFollowsNameLengthAndPartySize) {
    struct Case {
        const char* name;
        int party;
        int size;
    };
    // Both inputs matter: in a party of four, one character gives 22, five give 20 and seven give
    // 18, while a lone resident's nine characters still get 28.
    for (const Case& c :
         {Case{"陈", 1, 32}, Case{"陈", 2, 32}, Case{"云岚", 3, 26}, Case{"一二三四五", 3, 24},
          Case{"一二三四五六七", 4, 18}, Case{"一二三四五", 4, 20},
          Case{"一二三四五六七八九", 1, 28}, Case{"陈", 4, 22}}) {
        // Decoding first makes the length count characters: 陈 is one character but three bytes in
        // UTF-8.
        EXPECT_EQ(CombatScreen::_resident_name_font_size(QString::fromUtf8(c.name), c.party),
                  c.size)
            << c.name << " " << c.party;
    }
}

TEST_F(CombatScreenTest, FourResidentsShareTheGroundAndALongNameIsSmaller) {
    // Uses start rather than fight, because fight presents with the fixed SCREEN_NAMES and this
    // test needs a longer name for suri.
    ASSERT_TRUE(start({"chen", "lin", "suri", "yun"}, {sandbag()}));
    QMap<QString, QString> names = SCREEN_NAMES;
    names["suri"] = "苏芮·安德森娜";  // seven characters
    screen->present(&combat, &inventory, names, {}, "t", {});
    // Seven characters, the middle dot included, in a party of four give 18, as in the size table.
    // The tooltip keeps the whole name.
    EXPECT_EQ(button("CombatResident_suri")->pixel_size(), 18);
    EXPECT_EQ(button("CombatResident_suri")->toolTip(), "苏芮·安德森娜");
    // The size is chosen for each name on its own: a long neighbour does not shrink chen, who
    // keeps the 22 of a short name in a party of four.
    EXPECT_EQ(button("CombatResident_chen")->pixel_size(), 22);

    const QSize field = node("Battlefield")->size();
    const QStringList ids = {"chen", "lin", "suri", "yun"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(ids[i].toStdString());
        // Four slots of 0.23 share 0.92 of the width, and each card gives up 0.02 as a gap. The
        // lefts are 0.04, 0.27, 0.50 and 0.73, so the last card ends at 0.94.
        const double w = 0.92 / 4;
        EXPECT_EQ(on_battlefield(node(QStringLiteral("ResidentCard_") + ids[i])),
                  fraction_rect(field, 0.04 + w * i, 0.6, w - 0.02, 0.275));
    }
    // A lone enemy has the whole 0.58 strip less the 0.02 gap, which leaves 0.56 and a right edge
    // at 0.95.
    EXPECT_EQ(on_battlefield(node(QStringLiteral("EnemyCard_") + SANDBAG)),
              fraction_rect(field, 0.39, 0.055, 0.56, 0.405));
}

TEST_F(CombatScreenTest, ALoneResidentStandsHigherAndWider) {
    ASSERT_TRUE(
        fight({"chen"}, {sandbag(), enemy_def("bbb", 50, 1, 1), enemy_def("ccc", 50, 1, 1)}));
    const QSize field = node("Battlefield")->size();
    // The lower edge is 0.565 + 0.315 = 0.88, just above the log panel, which starts at 0.89. The
    // number of enemies has no say in this rectangle.
    EXPECT_EQ(on_battlefield(node("ResidentCard_chen")),
              fraction_rect(field, 0.04, 0.565, 0.55, 0.315));
    EXPECT_EQ(button("CombatResident_chen")->pixel_size(), 32);
    // Three enemies split the same 0.58 strip a single one fills. The third starts at 0.39 + 0.387
    // = 0.777 and is 0.173 wide, so the row still ends at 0.95.
    const double w = 0.58 / 3;
    EXPECT_EQ(on_battlefield(node("EnemyCard_ccc")),
              fraction_rect(field, 0.39 + 2 * w, 0.055, w - 0.02, 0.405));
}

TEST_F(CombatScreenTest, EveryElementIsPlacedAgainWhenTheBattlefieldChangesSize) {
    ASSERT_TRUE(fight({"chen", "lin"}, {sandbag()}));
    host.resize(1440, 1920);
    // Delivers the pending layout and resize events; measuring before that could read the old
    // geometry.
    QApplication::processEvents();
    const QSize field = node("Battlefield")->size();
    // Proves the battlefield really grew. The checks below scale with its current size, so they
    // would also hold on a field that had stayed at the 1080 host's width.
    ASSERT_GT(field.width(), 1300);
    // Two residents get slots of 0.92 / 2 = 0.46. The second card starts at 0.50 and is 0.44 wide
    // after the gap.
    EXPECT_EQ(on_battlefield(node("ResidentCard_lin")),
              fraction_rect(field, 0.04 + 0.46, 0.6, 0.44, 0.275));
    EXPECT_EQ(on_battlefield(node("CombatLogPanel")),
              fraction_rect(field, 0.045, 0.89, 0.91, 0.085));
    EXPECT_EQ(on_battlefield(node("BattlefieldGroundLine")).y(), qRound(0.545 * field.height()));
    EXPECT_EQ(on_battlefield(node("EnemySideTag")), fraction_rect(field, 0.64, 0.025, 0.3, 0.05));
    EXPECT_EQ(label("EnemySideTag")->text(), "威胁目标");
    EXPECT_EQ(label("SquadSideTag")->text(), "我方小队");
}

// ---- the cards' values ------------------------------------------------------------------------

TEST_F(CombatScreenTest, CardsShowHealthActionAndWeaponFromTheSnapshot) {
    add("kitchen_knife", 1);
    vitals["chen"]->health = 72.4;
    ASSERT_TRUE(fight({"chen"}, {enemy_def("bbb", 80.6, 1, 20)}));
    time.step(0.5);  // one combat second
    QWidget* enemy_card = node("EnemyCard_bbb");
    // Every card names its bars alike, so the search has to start from the card; from the screen
    // it could return another card's bar.
    const auto* enemy_health = enemy_card->findChild<CombatBar*>("HealthBar");
    const auto* enemy_action = enemy_card->findChild<CombatBar*>("ActionBar");
    // Only the text is rounded. The bar keeps 80.6 as its maximum, so its fill is not skewed by
    // the rounding to 81.
    EXPECT_EQ(enemy_health->text(), "生命 81 / 81");
    EXPECT_DOUBLE_EQ(enemy_health->maximum(), 80.6);
    // The 20 given to enemy_def comes out as 20% after one combat second. Neither action bar is
    // full yet, so nobody has struck and both health texts still show the starting values.
    EXPECT_EQ(enemy_action->text(), "下一击 20%");
    EXPECT_EQ(button("CombatEnemyTarget_bbb")->text(), "bbb  ◎");
    QWidget* card = node("ResidentCard_chen");
    EXPECT_EQ(card->findChild<CombatBar*>("HealthBar")->text(), "生命 72 / 100");
    EXPECT_EQ(card->findChild<CombatBar*>("ActionBar")->text(), "行动 32%");  // 30 x 1.08
    EXPECT_EQ(label("CombatWeaponState_chen")->text(), "武器 · 厨刀");
    EXPECT_EQ(static_cast<CombatPanel*>(card)->border(), CombatScreen::COLOR_BRASS);
    // No mechanic: no mechanic line, omen or answer.
    EXPECT_EQ(enemy_card->findChild<QLabel*>("MechanicLine"), nullptr);
    // Without a mechanic these widgets are not built at all, so the lookup returns null. An enemy
    // with an idle mechanic has them, with the omen hidden and the answer disabled.
    EXPECT_EQ(node("MechanicResponse_bbb"), nullptr);
}

TEST_F(CombatScreenTest, ADownedEnemyReadsKnockedDownAndCannotBeSelected) {
    ASSERT_TRUE(fight({"chen"}, {sandbag(), enemy_def("bbb", 5, 0.1, 1)}));
    // The target is picked first and then confirmed with the target button. With 5 health, bbb
    // falls well within the 30 seconds frames_until allows by default.
    click("CombatEnemyTarget_bbb");
    click("CombatTargetButton");
    ASSERT_TRUE(frames_until([&] { return enemy("bbb").health <= 0.0; }));
    EXPECT_EQ(button("CombatEnemyTarget_bbb")->text(), "bbb · 击倒");
    EXPECT_FALSE(button("CombatEnemyTarget_bbb")->isEnabled());
    // The selection was on bbb and must move to an enemy still standing when it falls; the ◎ mark
    // moves along with it.
    EXPECT_EQ(screen->selected_enemy_id(), SANDBAG);
    EXPECT_EQ(button(QStringLiteral("CombatEnemyTarget_") + SANDBAG)->text(),
              QStringLiteral("%1  ◎").arg(SANDBAG));
}

TEST_F(CombatScreenTest, AHidingShadowShowsItsHideAndKeepingGuardEndsIt) {
    ASSERT_TRUE(fight({"chen"}, {shipped_enemy("shadow_stalker")}));
    QLabel* line = node("EnemyCard_shadow_stalker")->findChild<QLabel*>("MechanicLine");
    auto* omen = node("EnemyCard_shadow_stalker")->findChild<CombatBar*>("OmenBar");
    CombatButton* response = button("MechanicResponse_shadow_stalker");
    ASSERT_TRUE(line && omen && response);
    EXPECT_EQ(line->text(), "隐没 · 每次攻击后隐没，显形后的下一击会强化");
    EXPECT_EQ(color_of(line), CombatScreen::COLOR_MECHANIC_IDLE);
    // isHidden tells whether the widget itself was hidden, whatever its parents do. The omen goes
    // away while the mechanic is idle, but the answer button keeps its place and is only disabled.
    EXPECT_TRUE(omen->isHidden());
    EXPECT_FALSE(response->isHidden());
    EXPECT_FALSE(response->isEnabled());
    EXPECT_EQ(response->text(), "保持警戒");

    ASSERT_TRUE(frames_until([&] { return mechanic_state("shadow_stalker") == "hidden"; }));
    time.step(1.0);  // hides for 2.5 s
    EXPECT_FALSE(button("CombatEnemyTarget_shadow_stalker")->isEnabled());
    EXPECT_EQ(line->text(), "隐没 · 藏入阴影，暂时无法被自动攻击");
    EXPECT_EQ(color_of(line), CombatScreen::COLOR_DANGER);
    EXPECT_FALSE(omen->isHidden());
    // One of 2.5 seconds is 40%. The hide may have begun anywhere within the last frame of the
    // wait, up to 1/60 s earlier, which adds at most 0.67 points; hence the tolerance of 1.
    EXPECT_NEAR(omen->value(), 40.0, 1.0);
    EXPECT_EQ(omen->text(), QStringLiteral("预兆 %1%").arg(qRound(omen->value())));
    EXPECT_TRUE(response->isEnabled());

    // No time is stepped between this click and the checks after it, so the screen has to refresh
    // its line, omen and buttons on the click itself rather than on the next frame.
    click("MechanicResponse_shadow_stalker");
    EXPECT_EQ(mechanic_state("shadow_stalker"), "idle");
    EXPECT_EQ(screen->log_text(), "全队保持警戒，暗影强化已经取消");
    EXPECT_TRUE(button("CombatEnemyTarget_shadow_stalker")->isEnabled());
    EXPECT_EQ(color_of(line), CombatScreen::COLOR_MECHANIC_IDLE);
    EXPECT_TRUE(omen->isHidden());
    EXPECT_FALSE(response->isEnabled());
    EXPECT_EQ(response->text(), "保持警戒");
}

TEST_F(CombatScreenTest, ABracedPounceReadsAnsweredUntilItLandsSoftened) {
    vitals["chen"]->health = 100.0;
    ASSERT_TRUE(fight({"chen"}, {shipped_enemy("wasteland_dog")}));
    ASSERT_TRUE(frames_until([&] { return mechanic_state("wasteland_dog") == "telegraph"; }));
    CombatButton* response = button("MechanicResponse_wasteland_dog");
    EXPECT_TRUE(response->isEnabled());
    EXPECT_EQ(response->text(), "结阵挡住");
    click("MechanicResponse_wasteland_dog");
    EXPECT_EQ(screen->log_text(), "全队结阵，扑咬伤害已经降低");
    EXPECT_FALSE(response->isEnabled());
    EXPECT_EQ(response->text(), "已经应对");
    // Lets the screen refresh while the pounce is still pending: the answered text must survive
    // those updates, not just the click.
    time.step(0.2);
    EXPECT_EQ(response->text(), "已经应对");
    ASSERT_TRUE(frames_until([&] { return mechanic_state("wasteland_dog") == "idle"; }));
    // 7 x 0.6: the pounce is the last thing a step does, so its line stands.
    EXPECT_EQ(screen->log_text(), "荒原犬扑中陈，造成4点伤害（结阵减伤）");
    // Once the pounce has landed the button offers its original answer again, but stays disabled
    // until there is another telegraph to answer.
    EXPECT_EQ(response->text(), "结阵挡住");
    EXPECT_FALSE(response->isEnabled());
}

TEST_F(CombatScreenTest, MissingAndBrokenPicturesAreSkippedAndAGoodOneIsShown) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // QImage::save does not create folders, so the path has to exist before the picture is
    // written.
    QDir(root.path()).mkpath("assets/game/monsters");
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(root.filePath("assets/game/monsters/good.png")));
    QFile broken(root.filePath("assets/game/monsters/broken.png"));
    // This file exists but cannot be decoded, a different failure from the path that is not there
    // at all. Both must leave the card without a picture and the fight able to start.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // Sends picture lookups to the temporary folder. The root is shared state that outlives this
    // test, so it has to be put back.
    GameData::set_root(root.path());

    CombatEnemyDefinition good = enemy_def("aaa_good", 50, 1, 1);
    good.battle_texture = "assets/game/monsters/good.png";
    CombatEnemyDefinition bad = enemy_def("bbb_bad", 50, 1, 1);
    bad.battle_texture = "assets/game/monsters/broken.png";
    CombatEnemyDefinition missing = enemy_def("ccc_missing", 50, 1, 1);
    missing.battle_texture = "assets/game/monsters/not_there.png";
    QImage figure(8, 20, QImage::Format_ARGB32);
    figure.fill(Qt::blue);
    const bool started = fight({"chen", "lin"}, {good, bad, missing}, {{"chen", figure}});
    // Restored before the result is asserted: a failing ASSERT returns at once and would leave
    // later tests reading from a deleted folder.
    test_paths::use_source_data();
    ASSERT_TRUE(started);

    const auto picture_of = [&](const QString& card) {
        // value(0) is null when a card has no picture widget, so even cards whose picture failed
        // to load are expected to keep an empty one.
        return node(card)->findChildren<TintedPicture*>().value(0);
    };
    EXPECT_TRUE(picture_of("EnemyCard_aaa_good")->has_image());
    EXPECT_FALSE(picture_of("EnemyCard_bbb_bad")->has_image());
    EXPECT_FALSE(picture_of("EnemyCard_ccc_missing")->has_image());
    EXPECT_TRUE(picture_of("ResidentCard_chen")->has_image());
    EXPECT_FALSE(picture_of("ResidentCard_lin")->has_image());
    time.step(0.5);
    // Grabbing paints the whole host, which runs the drawing code of the empty pictures as well as
    // the loaded ones.
    EXPECT_FALSE(host.grab().isNull());
}

// ---- the battle log and flashes ---------------------------------------------------------------

TEST_F(CombatScreenTest, EveryEventWritesItsLineAndFlashesItsCard) {
    ASSERT_TRUE(fight({"chen", "lin"}, {sandbag(), enemy_def("bbb", 50, 1, 1)}));
    // A running fight would write log lines and flash cards of its own between the cases. Pausing
    // stops the fight but not the flashes, which still run out as time is stepped.
    ASSERT_TRUE(combat.set_paused(true));
    const QString danger = CombatScreen::COLOR_DANGER.name();
    const QString brass = CombatScreen::COLOR_BRASS.name();
    struct Case {
        Record event;
        const char* line;
        const char* card;  // empty: nothing flashes
        QString color;
    };
    // Damage is rounded for the text: 6.6 reads 7, 11.2 reads 11 and 7.5 reads 8. An id without a
    // name, such as ghost, is printed as it is, and the mechanic id "other" reaches the general
    // line of its event type. Some figures, such as the 8 of the burst spore sac, belong to the
    // sentence and not to the record. Hits flash in the danger colour; dodges, counters and broken
    // armour flash in brass.
    const QList<Case> cases = {
        {event({{"type", "resident_attack"},
                {"resident_id", "lin"},
                {"target_id", "bbb"},
                {"damage", 6.6}}),
         "林造成7点伤害", "EnemyCard_bbb", danger},
        {event({{"type", "enemy_attack"},
                {"target_id", "chen"},
                {"damage", 11.2},
                {"mechanic_id", "dog_pounce"},
                {"countered", false}}),
         "荒原犬扑中陈，造成11点伤害", "ResidentCard_chen", danger},
        {event({{"type", "enemy_attack"},
                {"target_id", "chen"},
                {"damage", 18.0},
                {"mechanic_id", "vanish"}}),
         "暗影伏击陈，造成18点强化伤害", "ResidentCard_chen", danger},
        {event({{"type", "enemy_attack"},
                {"target_id", "lin"},
                {"damage", 18.2},
                {"mechanic_id", "weapon_mimic"}}),
         "回声模仿命中林：18伤害，攻击者行动归零", "ResidentCard_lin", danger},
        {event({{"type", "enemy_attack"},
                {"target_id", "ghost"},
                {"damage", 7.5},
                {"mechanic_id", ""}}),
         "敌人攻击ghost，造成8点伤害", "", danger},
        {event({{"type", "empty_ammo"}, {"resident_id", "chen"}}), "弹药耗尽，自动改为徒手", "",
         danger},
        {event({{"type", "ability_dodge"}, {"target_id", "lin"}}),
         "林提前感知攻击，自动闪避了这次伤害", "ResidentCard_lin", brass},
        {event({{"type", "mechanic_telegraph"}, {"mechanic_id", "dog_pounce"}}),
         "荒原犬压低身体，正准备扑向伤员", "", danger},
        {event({{"type", "mechanic_telegraph"}, {"mechanic_id", "spore_burst"}}),
         "孢囊开始膨胀，命中它即可打断", "", danger},
        {event({{"type", "mechanic_telegraph"}, {"mechanic_id", "disrupting_shriek"}}),
         "夜翼正在吸气，只有手枪能打断尖啸", "", danger},
        {event({{"type", "mechanic_telegraph"}, {"mechanic_id", "parasitic_drain"}}),
         "母体正在汲取：抗生素治疗可反转", "", danger},
        {event({{"type", "mechanic_telegraph"}, {"mechanic_id", "ground_stomp"}}),
         "地面正在开裂，巨像即将重踏", "", danger},
        {event({{"type", "mechanic_telegraph"}, {"mechanic_id", "other"}}), "敌人正在准备特殊行动",
         "", danger},
        {event({{"type", "mechanic_response"}, {"mechanic_id", "dog_pounce"}}),
         "全队结阵，扑咬伤害已经降低", "", danger},
        {event({{"type", "mechanic_response"}, {"mechanic_id", "vanish"}}),
         "全队保持警戒，暗影强化已经取消", "", danger},
        {event({{"type", "mechanic_response"}, {"mechanic_id", "counter_stance"}}),
         "全队收手，等待守望者露出破绽", "", danger},
        {event({{"type", "mechanic_response"}, {"mechanic_id", "ground_stomp"}}),
         "全队分散卧倒，重踏伤害已经降低", "", danger},
        {event({{"type", "mechanic_response"}, {"mechanic_id", "other"}}), "全队已经应对敌人机制",
         "", danger},
        {event(
             {{"type", "mechanic_countered"}, {"mechanic_id", "spore_burst"}, {"enemy_id", "bbb"}}),
         "命中孢囊：打断并追加8点伤害", "EnemyCard_bbb", brass},
        {event({{"type", "mechanic_countered"},
                {"mechanic_id", "disrupting_shriek"},
                {"enemy_id", "bbb"}}),
         "手枪打断了夜翼尖啸", "EnemyCard_bbb", brass},
        {event({{"type", "mechanic_countered"},
                {"mechanic_id", "parasitic_drain"},
                {"enemy_id", "bbb"}}),
         "抗生素污染母体：反受18点伤害", "EnemyCard_bbb", brass},
        {event({{"type", "mechanic_countered"}, {"mechanic_id", "other"}, {"enemy_id", "bbb"}}),
         "敌人机制已经打断", "EnemyCard_bbb", brass},
        {event({{"type", "mechanic_effect"}, {"mechanic_id", "ground_stomp"}, {"countered", true}}),
         "全队卧倒：重踏仅造成3点伤害", "", danger},
        {event(
             {{"type", "mechanic_effect"}, {"mechanic_id", "ground_stomp"}, {"countered", false}}),
         "地裂重踏：全队受14伤害，行动归零", "", danger},
        {event({{"type", "mechanic_effect"}, {"mechanic_id", "spore_burst"}}),
         "孢雾爆开：全队受伤，行动延后", "", danger},
        {event({{"type", "mechanic_effect"}, {"mechanic_id", "disrupting_shriek"}}),
         "尖啸震慑全队，行动大幅延后", "", danger},
        {event({{"type", "mechanic_effect"}, {"mechanic_id", "vanish"}}),
         "暗影重新显形，下一次攻击已经强化", "", danger},
        {event({{"type", "mechanic_effect"}, {"mechanic_id", "parasitic_drain"}}),
         "母体完成汲取：全队失血，自身恢复18", "", danger},
        {event({{"type", "mechanic_effect"}, {"mechanic_id", "other"}}), "敌人机制已经生效", "",
         danger},
        {event({{"type", "mechanic_armor_break"}, {"enemy_id", "bbb"}, {"layers", 2}}),
         "棒球棍击碎一层骨甲，还剩2层", "EnemyCard_bbb", brass},
        {event({{"type", "mechanic_hidden"}}), "暗影潜行兽隐没了，暂时无法自动攻击", "", danger},
        {event({{"type", "mechanic_stance"}}), "守望者反击架势：攻击会反伤", "", danger},
        {event({{"type", "mechanic_counterattack"}, {"resident_id", "chen"}, {"damage", 6}}),
         "陈遭到反击，受到6点伤害", "ResidentCard_chen", danger},
        {event({{"type", "mechanic_opening"}}), "守望者露出破绽，全队行动提前", "", danger},
        {event({{"type", "mechanic_mimic_ready"}, {"weapon_id", "baseball_bat"}}),
         "回声已模仿棒球棍：下次攻击强化", "", danger},
        {event({{"type", "mechanic_mimic_ready"}, {"weapon_id", "crowbar"}}),
         "回声已模仿徒手：下次攻击强化", "", danger},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        time.step(1.0);  // every earlier flash is over; the fight itself is paused
        // Starting without any effect means that one found after the emit was put there by this
        // case and not left by the one before.
        for (CombatPanel* card : screen->findChildren<CombatPanel*>())
            ASSERT_EQ(card->graphicsEffect(), nullptr) << card->objectName().toStdString();
        // Emitting on the manager's behalf reaches the screen as a real event would, without
        // having to bring about each situation in a fight.
        emit combat.combat_action(c.event);
        EXPECT_EQ(screen->log_text(), c.line);
        const QString flashed = QString::fromUtf8(c.card);
        for (const char* name : {"EnemyCard_bbb", "ResidentCard_chen", "ResidentCard_lin"}) {
            auto* card = node<CombatPanel>(name);
            // The cast gives null both for a card with no effect and for an effect of another
            // type.
            auto* effect = qobject_cast<CombatTintEffect*>(card->graphicsEffect());
            // An empty card name matches none of the three, so such a case requires all of them to
            // stay without a flash.
            if (flashed == name) {
                ASSERT_NE(effect, nullptr) << name;
                // No time has passed since the emit, so the tint is still at its full colour and
                // can be compared exactly.
                EXPECT_EQ(effect->tint().name(), c.color);
            } else {
                EXPECT_EQ(effect, nullptr) << name;
            }
        }
    }
}

TEST_F(CombatScreenTest, WeaponAndMedicalEventsLeaveTheLineOfTheirControl) {
    add("bandage", 1);
    vitals["chen"]->health = 50.0;
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    click("CombatMedicalButton");
    click("Medical_bandage");
    EXPECT_EQ(screen->log_text(), "陈使用了医疗物品");
    click("CombatWeaponButton");
    click("Weapon_unarmed");
    EXPECT_EQ(screen->log_text(), "陈切换为徒手");
    // The control has already written its own, fuller line, naming the weapon for example. The
    // events that follow from the fight must not overwrite it, and an event type the screen does
    // not know must not clear it.
    emit combat.combat_action(event({{"type", "weapon"}, {"resident_id", "chen"}}));
    emit combat.combat_action(event({{"type", "medical"}, {"resident_id", "chen"}}));
    emit combat.combat_action(event({{"type", "something_new"}}));
    EXPECT_EQ(screen->log_text(), "陈切换为徒手");
}

TEST_F(CombatScreenTest, AFlashTintsAndNudgesTheCardThenPutsItBackOnItsRectangle) {
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    QWidget* card = node("ResidentCard_chen");
    // Taken before the hit, because the nudge moves the card's real geometry.
    const QRect home = card->geometry();
    emit combat.combat_action(
        event({{"type", "enemy_attack"}, {"target_id", "chen"}, {"damage", 3}}));
    // The card jumps the full 10 pixels at once, before any time is stepped, and then slides back.
    EXPECT_EQ(card->geometry(), home.translated(10, 0));
    auto* effect = qobject_cast<CombatTintEffect*>(card->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->tint(), CombatScreen::COLOR_DANGER);
    time.step(0.06);
    // After 0.06 s half of the 10 pixels is left.
    EXPECT_EQ(card->x(), home.x() + 5);
    // The danger colour fades as the flash runs out, seen here as its green part rising.
    EXPECT_GT(effect->tint().greenF(), CombatScreen::COLOR_DANGER.greenF());
    time.step(0.07);  // the nudge is over, the tint not yet
    EXPECT_EQ(card->geometry(), home);
    // Asks the card again instead of using the earlier pointer: Qt deletes a graphics effect when
    // its widget drops it, so that pointer must not be used once the flash may have ended.
    ASSERT_NE(card->graphicsEffect(), nullptr);
    // That makes 0.19 s in all, by when the tint must be gone too and the effect removed from the
    // card.
    time.step(0.06);
    EXPECT_EQ(card->graphicsEffect(), nullptr);
    EXPECT_EQ(card->geometry(), home);
}

TEST_F(CombatScreenTest, OverlappingFlashesAndAResizeLeaveNoOffset) {
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    QWidget* card = node("ResidentCard_chen");
    const Record hit = event({{"type", "enemy_attack"}, {"target_id", "chen"}, {"damage", 3}});
    emit combat.combat_action(hit);
    time.step(0.05);
    // The second hit arrives while the card is still displaced by the first. If a flash took the
    // current position as home, the remaining offset would stay for good.
    emit combat.combat_action(hit);
    time.step(0.03);
    // Resizes with the second nudge only 0.03 s old, so the card has to come to rest on its new
    // rectangle and not on the one it had when it was hit.
    host.resize(1440, 1920);
    QApplication::processEvents();
    const QRect home = fraction_rect(node("Battlefield")->size(), 0.04, 0.565, 0.55, 0.315);
    // Long enough for both flashes to end, as a single one is over within 0.19 s.
    time.step(0.5);
    EXPECT_EQ(on_battlefield(card), home);
    EXPECT_EQ(card->graphicsEffect(), nullptr);
}

TEST_F(CombatScreenTest, AFlashOnACardThatIsNotThereDoesNothing) {
    ASSERT_TRUE(fight({"chen"}, {sandbag()}));
    emit combat.combat_action(
        event({{"type", "enemy_attack"}, {"target_id", "nobody"}, {"damage", 3}}));
    // The log line is still written, with the bare id in place of a name; only the flash has no
    // card to land on.
    EXPECT_EQ(screen->log_text(), "敌人攻击nobody，造成3点伤害");
    // Runs past the length of a flash, so anything left pending for the absent card would show up
    // here.
    time.step(0.5);
}
