// The liaison panel on its own: the state it picks, what each state draws, the rescuer picker,
// the eight requests, hidden refreshes, and shots of every state at portrait and wide sizes with
// large text off and on. The game-start case is drawn from a running game.

#include "shelter/liaison_panel.h"
#include "main/resident_roster_tables.h"
#include "recruitment/recruitment_config.h"
#include "recruitment/recruitment_manager.h"
#include "shelter/liaison_panel_snapshot.h"
#include "support/headless_game.h"
#include "support/media_root.h"
#include "support/test_paths.h"
#include "threat/threat_manager.h"
#include "ui/mobile_scroll_support.h"
#include "ui/texture_cache.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// What the main screen's readability passes do to a tree: raise small text to the kit's
// minimums and record it, then scale every recorded size by the large-text factor.
void apply_readability(QWidget* root, double factor) {
    // findChildren returns descendants but not the root itself, so the root is added by hand. It
    // is then resized as well when it is a label or a button.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        const bool label = qobject_cast<QLabel*>(widget) != nullptr;
        const bool button = qobject_cast<QAbstractButton*>(widget) != nullptr;
        if (!label && !button) continue;
        // The base is recorded on the first pass and later passes scale from it, not from the
        // current font. A base of 32 gives 37 at 1.16 and goes back to 32 at 1.0; scaling the
        // current font would drift with each call.
        QVariant base = widget->property("mobile_base_font_size");
        if (!base.isValid()) {
            const int minimum = label ? 28 : 30;
            // pixelSize() is -1 for a font that was set in points, so such a widget takes the
            // minimum as its base.
            base = std::max(widget->font().pixelSize(), minimum);
            widget->setProperty("mobile_base_font_size", base);
        }
        QFont font = widget->font();
        // Adding 0.5 before the floor rounds to the nearest pixel: 28 * 1.16 = 32.48 gives 32, and
        // 30 * 1.16 = 34.8 gives 35.
        font.setPixelSize(static_cast<int>(std::floor(base.toInt() * factor + 0.5)));
        widget->setFont(font);
    }
}

// An id that is not in the table yields an empty path, because value() returns a default for a
// missing key.
QString portrait_of(const char* id) {
    return ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(QString::fromLatin1(id));
}

// Energy and eligibility are set separately and nothing here ties them together. That lets a test
// offer a full-energy resident who may not go, and so show which of the two the panel obeys.
Record rescuer(const char* id, const char* name, int energy, bool eligible) {
    return Record{
        {"resident_id", id}, {"display_name", name}, {"energy", energy}, {"eligible", eligible}};
}

// Only the id and the source vary. Each candidate carries the same name and texts whatever its id,
// so a test that needs to tell two candidates apart must compare ids or states.
Record candidate(const char* id, const char* source) {
    return Record{{"resident_id", id},
                  {"display_name", "云岚"},
                  {"role_label", "拾荒者"},
                  {"specialty", "拾荒老手：外出负重 14 kg"},
                  {"drawback", "旧伤：战斗行动速度较慢"},
                  {"source_id", source},
                  {"location_id", "old_clinic"}};
}

// A snapshot as the shell builds one: two residents in two beds, nothing pending.
Record base_snapshot() {
    // Fields that depend on each other, such as bed_capacity, has_spare_bed and can_accept, are
    // plain values here and are not worked out from one another. A test that changes one has to
    // change the others itself if it wants a consistent shelter.
    Record snapshot = Record::object();
    snapshot["all_recruited"] = false;
    snapshot["recruited_count"] = 0;
    snapshot["candidate_count"] = 19;
    snapshot["pending_visitor"] = Record::object();
    snapshot["pending_signal"] = Record::object();
    snapshot["can_accept"] = false;
    snapshot["clean_water"] = 3;
    snapshot["food"] = 3;
    snapshot["bed_capacity"] = 2;
    snapshot["has_spare_bed"] = false;
    snapshot["minimum_clean_water"] = 6;
    snapshot["minimum_food"] = 6;
    snapshot["help_item_count"] = 2;
    snapshot["scan_available"] = true;
    snapshot["scanned_today"] = false;
    snapshot["cooldown_remaining"] = 0;
    snapshot["scan_pressure_cost"] = 8;
    snapshot["rescue_energy_cost"] = 18;
    // Portraits are looked up by resident id. An id without an entry, such as the "nobody" used
    // further down, is how a test gets a card with no picture.
    snapshot["_portrait_textures"] =
        Record{{"yun", to_std(portrait_of("yun"))}, {"lin", to_std(portrait_of("lin"))}};
    // The projection is the current pressure plus the scan cost: 12 + 8 = 20.
    snapshot["current_pressure"] = 12;
    snapshot["projected_pressure"] = 20;
    // The number of entries also serves as the resident count in the bed line, so adding a rescuer
    // changes the "2" in "床位 2 / 2" as well as the picker.
    snapshot["_rescuers"] =
        Record::array({rescuer("chen", "陈", 76, true), rescuer("lin", "林", 82, true)});
    return snapshot;
}

// The source decides the origin line on the card: "visitor" reads as the shelter door and "search"
// as a meeting on an outing.
Record visitor_snapshot(const char* source = "visitor") {
    Record snapshot = base_snapshot();
    snapshot["pending_visitor"] = candidate("yun", source);
    snapshot["scan_available"] = false;
    return snapshot;
}

// Capacity and the spare-bed flag are raised together, so with the two default rescuers the bed
// line reads 2 / 4 and beds do not block the rescue.
Record signal_snapshot() {
    Record snapshot = base_snapshot();
    snapshot["pending_signal"] = candidate("yun", "radio");
    snapshot["_location_label"] = "旧诊所";
    snapshot["bed_capacity"] = 4;
    snapshot["has_spare_bed"] = true;
    snapshot["scan_available"] = false;
    return snapshot;
}

// Holds a host window with the panel as its child, and looks widgets up by object name, so the
// tests depend on the names in the layout and not on the panel's private members.
class LiaisonPanelTest : public ::testing::Test {
protected:
    // The pictures are put in place and the shared cache is emptied before the panel exists, so
    // that it cannot be handed textures an earlier test left behind. The host is shown, but the
    // panel stays hidden until a test opens it.
    LiaisonPanelTest() {
        media.add_image(LiaisonPanel::RADIO_TEXTURE, QColor(0x6a5a3a), QSize(160, 200));
        media.add_image(portrait_of("yun"), QColor(0x44606a), QSize(160, 200));
        TextureCache::shared().clear();
        host.resize(1080, 1920);
        panel = new LiaisonPanel(&host);
        host.show();
    }
    // The cache outlives the fixture, so it is emptied here too; otherwise this test's
    // plain-coloured pictures could turn up in the next one.
    ~LiaisonPanelTest() override { TextureCache::shared().clear(); }

    // The search covers the panel's descendants at any depth and gives null when no widget has
    // both the name and the type.
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return panel->findChild<T*>(name);
    }
    // A missing label yields a marker text, so a renamed label shows up as a failed comparison and
    // not as a null dereference. It also tells a missing label from an empty one.
    QString text(const char* name) const {
        auto* label = find<QLabel>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<missing>");
    }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    QPushButton* primary() const { return button(QStringLiteral("LiaisonPrimaryButton")); }
    QPushButton* secondary() const { return button(QStringLiteral("LiaisonSecondaryButton")); }
    QPushButton* cancel() const { return button(QStringLiteral("LiaisonCancelButton")); }
    // The assertion leaves this helper and not the calling test, so a test carries on after a
    // failed click. A click on a disabled button sends no request, which the tests use to check
    // that a blocked action stays silent.
    void click(QPushButton* target) {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton);
    }
    // isVisibleTo asks whether the widget would show if the panel did, so the answer does not
    // depend on the panel being open. A missing widget also counts as not shown, so a false result
    // does not prove that the widget exists.
    bool shown(const char* name) const {
        QWidget* widget = find(QString::fromLatin1(name));
        return widget != nullptr && widget->isVisibleTo(panel);
    }

    // Members are destroyed in reverse order, so the host goes before the media root. The host is
    // the panel's Qt parent and deletes it, which is why the panel is a plain pointer that no test
    // frees.
    MediaRoot media;
    QWidget host;
    LiaisonPanel* panel = nullptr;
};

TEST_F(LiaisonPanelTest, IsBuiltFromItsLayoutHiddenAndCoveringItsParent) {
    EXPECT_EQ(panel->objectName(), QStringLiteral("LiaisonPanel"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_IDLE);
    EXPECT_EQ(panel->geometry(), host.rect());
    // No snapshot has been drawn yet, so these are the layout's own placeholder texts. The
    // hidden-refresh test uses the same placeholder to show that nothing was drawn.
    EXPECT_EQ(secondary()->text(), QStringLiteral("次操作"));
    EXPECT_EQ(cancel()->text(), QStringLiteral("拒绝"));
    EXPECT_EQ(primary()->text(), QStringLiteral("主操作"));
    // Resizing after construction checks that the panel follows its parent and did not merely copy
    // the size it had at the start.
    host.resize(1600, 1000);
    EXPECT_EQ(panel->geometry(), host.rect());
    EXPECT_EQ(
        MobileScrollSupport::drag_deadzone(find<QScrollArea>(QStringLiteral("LiaisonScroll"))),
        MobileScrollSupport::TOUCH_SCROLL_DEADZONE);
}

TEST_F(LiaisonPanelTest, PicksTheFirstStateThatApplies) {
    struct Case {
        bool all_recruited;
        bool visitor;
        bool signal;
        QString state;
    };
    // Each row drops the condition that won the row before, so together they fix the whole order:
    // a complete roster, then a visitor, then a signal, then idle.
    const Case cases[] = {{true, true, true, LiaisonPanel::STATE_COMPLETED},
                          {false, true, true, LiaisonPanel::STATE_VISITOR},
                          {false, false, true, LiaisonPanel::STATE_SIGNAL},
                          {false, false, false, LiaisonPanel::STATE_IDLE}};
    for (const Case& c : cases) {
        Record snapshot = base_snapshot();
        snapshot["all_recruited"] = c.all_recruited;
        if (c.visitor) snapshot["pending_visitor"] = candidate("yun", "visitor");
        if (c.signal) snapshot["pending_signal"] = candidate("suri", "radio");
        EXPECT_EQ(LiaisonPanel::pick_state(snapshot), c.state);
    }
    // An empty record and one that is not an object at all must both read as idle, so the choice
    // of state may not assume that any key is there.
    EXPECT_EQ(LiaisonPanel::pick_state(Record::object()), LiaisonPanel::STATE_IDLE);
    EXPECT_EQ(LiaisonPanel::pick_state(Record("not a snapshot")), LiaisonPanel::STATE_IDLE);
}

TEST_F(LiaisonPanelTest, GameStartShowsTheIdleReceiverFromTheRunningGame) {
    // The game reads the shipped data; the panel's pictures come from the media root.
    test_paths::use_source_data();
    HeadlessGame game;
    GameData::set_root(media.path());
    // The candidate count and the pressure are read from the game, so the expected texts follow
    // its data. The cost of 8 and the two beds are written out below, so changing those in the
    // data means changing this test.
    const int candidates = game.world.recruitment_config->candidate_ids().size();
    const int pressure = game.world.threat_manager->pressure;
    panel->show_with_snapshot(liaison_snapshot::collect(game.world));

    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_IDLE);
    EXPECT_EQ(text("LiaisonTitle"), QStringLiteral("通讯 · 接线待命"));
    EXPECT_EQ(text("LiaisonName"), QStringLiteral("短波接收机"));
    EXPECT_EQ(text("LiaisonRole"), QStringLiteral("每日可搜索一次"));
    EXPECT_EQ(
        text("LiaisonDescription"),
        QStringLiteral(
            "搜索会锁定一名真实候选人与所在方位。发射信号会暴露庇护所位置，确认后不可撤销。"));
    EXPECT_EQ(text("LiaisonMeta"), QStringLiteral("已招募 0 / %1 · 床位 2 / 2").arg(candidates));
    EXPECT_EQ(text("LiaisonCarry"),
              QStringLiteral("威胁压力：%1 → %2（本次 +8）").arg(pressure).arg(pressure + 8));
    EXPECT_EQ(text("LiaisonProtocolText"),
              QStringLiteral("接应流程\n"
                             "① 搜索频段\u3000锁定一名真实候选人与所在方位\n"
                             "② 指派居民\u3000确认精力与床位后前往营救\n"
                             "③ 接纳归队\u3000候选人入册并占用一张床位\n"
                             "\n"
                             "暴露预警\u3000每次主动搜索都会增加 8 点威胁压力"));
    EXPECT_TRUE(shown("LiaisonProtocol"));
    EXPECT_TRUE(shown("LiaisonPortrait"));
    EXPECT_FALSE(shown("LiaisonRescuerSection"));
    EXPECT_FALSE(secondary()->isVisibleTo(panel));
    EXPECT_FALSE(cancel()->isVisibleTo(panel));
    EXPECT_EQ(primary()->text(), QStringLiteral("搜索频段"));
    EXPECT_TRUE(primary()->isEnabled());
    EXPECT_TRUE(primary()->toolTip().isEmpty());
    // The host is asked for its focus widget because that answer does not need the window to be
    // active, which a headless run may not provide.
    EXPECT_EQ(host.focusWidget(), primary());

    QSignalSpy scan(panel, &LiaisonPanel::scan_signal_requested);
    QSignalSpy closed(panel, &LiaisonPanel::closed);
    // The panel only reports the wish to scan; the scan itself is made on the recruitment manager
    // further down. One closed signal from two clicks shows that the idle primary does not also
    // close the panel.
    click(primary());
    click(button(QStringLiteral("LiaisonCloseButton")));
    EXPECT_EQ(scan.count(), 1);
    EXPECT_EQ(closed.count(), 1);

    // A scan in the game turns the refreshed panel to the call, named by its location.
    ASSERT_TRUE(
        rec::get_flag(game.world.recruitment_manager->scan_signal(game.world.today()), "success"));
    const Record after = liaison_snapshot::collect(game.world);
    // A hidden panel ignores a refresh, so this one taking effect also shows that the click on the
    // close button left the panel open. Hiding it is up to whoever receives the closed signal.
    panel->refresh_with_snapshot(after);
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_SIGNAL);
    EXPECT_EQ(text("LiaisonMeta"),
              QStringLiteral("方位：%1").arg(rec::get_text(after, "_location_label")));
    EXPECT_EQ(text("LiaisonCarry"), QStringLiteral("床位 2 / 2 · 需要扩容 · 营救消耗 18 精力"));
    // Chen is picked without a click, as the first eligible resident, even though the beds are
    // full. The missing bed blocks the primary button, not the choice of rescuer.
    EXPECT_EQ(button(QStringLiteral("Rescuer_chen"))->text(), QStringLiteral("陈 · 精力76 · 已选"));
    EXPECT_FALSE(primary()->isEnabled()) << "no spare bed";
}

TEST_F(LiaisonPanelTest, IdleLinesFollowScanTodayThenCooldownThenPressure) {
    struct Case {
        bool scanned_today;
        int cooldown;
        bool available;
        QString carry;
        QString tooltip;
    };
    // The first row has both a scan today and a cooldown of 2, and the scan text must win. The
    // second keeps the cooldown alone, and the third has neither, so the pressure line shows.
    const Case cases[] = {
        {true, 2, false, QStringLiteral("今天已经搜索过 · 明日再来"),
         QStringLiteral("今天已经搜索过，明天再来")},
        {false, 2, false, QStringLiteral("联络站冷却中 · 剩余 2 天"),
         QStringLiteral("上次信号处理后进入冷却期")},
        {false, 0, true, QStringLiteral("威胁压力：12 → 20（本次 +8）"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carry.toStdString());
        Record snapshot = base_snapshot();
        snapshot["scanned_today"] = c.scanned_today;
        snapshot["cooldown_remaining"] = c.cooldown;
        snapshot["scan_available"] = c.available;
        panel->show_with_snapshot(snapshot);
        EXPECT_EQ(text("LiaisonCarry"), c.carry);
        EXPECT_EQ(primary()->isEnabled(), c.available);
        EXPECT_EQ(primary()->toolTip(), c.tooltip);
    }

    // Missing figures read as the defaults: a cost of 8 and a projection of the cost.
    Record bare = base_snapshot();
    bare.erase("scan_pressure_cost");
    bare.erase("current_pressure");
    bare.erase("projected_pressure");
    panel->show_with_snapshot(bare);
    EXPECT_EQ(text("LiaisonCarry"), QStringLiteral("威胁压力：0 → 8（本次 +8）"));
}

// The three answers have separate gates: accepting needs can_accept, helping needs at least one
// help item, and refusing is open even when both others are blocked.
TEST_F(LiaisonPanelTest, VisitorCardWithFullBedsAndNoBandage) {
    Record snapshot = visitor_snapshot();
    snapshot["help_item_count"] = 0;
    panel->show_with_snapshot(snapshot);

    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_VISITOR);
    EXPECT_EQ(text("LiaisonTitle"), QStringLiteral("通讯 · 门外有访客"));
    EXPECT_EQ(text("LiaisonName"), QStringLiteral("云岚"));
    EXPECT_EQ(text("LiaisonRole"), QStringLiteral("拾荒者"));
    EXPECT_EQ(text("LiaisonDescription"),
              QStringLiteral("专长：拾荒老手：外出负重 14 kg\n缺点：旧伤：战斗行动速度较慢"));
    EXPECT_EQ(text("LiaisonMeta"), QStringLiteral("来源：庇护所门前"));
    // The beds read as residents over capacity, with the note about expansion added because there
    // is no spare bed. Water and food read as stock over the amount needed, 3 of 6 each.
    EXPECT_EQ(text("LiaisonCarry"),
              QStringLiteral("床位 2 / 2 · 需要扩容 · 净水 3 / 6 · 食物 3 / 6"));
    EXPECT_TRUE(shown("LiaisonPortrait"));
    EXPECT_FALSE(shown("LiaisonProtocol"));
    EXPECT_FALSE(shown("LiaisonRescuerSection"));

    EXPECT_EQ(primary()->text(), QStringLiteral("接纳"));
    EXPECT_FALSE(primary()->isEnabled());
    EXPECT_EQ(primary()->toolTip(),
              QStringLiteral("接纳条件不足：先扩建卧室空出床位，并准备净水6份和食物6份"));
    EXPECT_EQ(secondary()->text(), QStringLiteral("给绷带帮助"));
    EXPECT_FALSE(secondary()->isEnabled());
    EXPECT_EQ(cancel()->text(), QStringLiteral("拒绝"));
    EXPECT_TRUE(cancel()->isEnabled());
    EXPECT_NE(host.focusWidget(), secondary()) << "a disabled button takes no focus";

    QSignalSpy accept(panel, &LiaisonPanel::accept_visitor_requested);
    QSignalSpy help(panel, &LiaisonPanel::help_visitor_requested);
    QSignalSpy refuse(panel, &LiaisonPanel::refuse_visitor_requested);
    // All three buttons are clicked, but the two disabled ones must stay silent, so only the
    // refusal arrives.
    click(primary());
    click(secondary());
    click(cancel());
    EXPECT_EQ(accept.count(), 0);
    EXPECT_EQ(help.count(), 0);
    EXPECT_EQ(refuse.count(), 1);

    // With bandages but no room, the help button takes the focus.
    panel->hide();
    // The panel is hidden first so that this counts as a new opening. With the primary still
    // disabled, focus has to move on to the next button that can take it.
    panel->show_with_snapshot(visitor_snapshot());
    EXPECT_TRUE(secondary()->isEnabled());
    EXPECT_EQ(host.focusWidget(), secondary());
}

TEST_F(LiaisonPanelTest, VisitorWhoCanBeTakenInAndHelped) {
    Record snapshot = visitor_snapshot("search");
    // Water and food stay at 3 of 6 here, yet accepting is enabled. The panel goes by can_accept
    // and does not weigh the stocks itself, so whoever builds the snapshot owns that rule.
    snapshot["can_accept"] = true;
    snapshot["has_spare_bed"] = true;
    snapshot["bed_capacity"] = 4;
    panel->show_with_snapshot(snapshot);
    EXPECT_EQ(text("LiaisonMeta"), QStringLiteral("来源：外出搜索遇见"));
    EXPECT_EQ(text("LiaisonCarry"), QStringLiteral("床位 2 / 4 · 净水 3 / 6 · 食物 3 / 6"));
    EXPECT_TRUE(primary()->isEnabled());
    EXPECT_TRUE(primary()->toolTip().isEmpty());

    EXPECT_EQ(host.focusWidget(), primary());

    QSignalSpy accept(panel, &LiaisonPanel::accept_visitor_requested);
    QSignalSpy help(panel, &LiaisonPanel::help_visitor_requested);
    click(primary());
    click(secondary());
    EXPECT_EQ(accept.count(), 1);
    EXPECT_EQ(help.count(), 1);

    // A record without its texts falls back on the defaults, and a missing picture is hidden.
    Record bare = base_snapshot();
    // Only the id is given, so name, role, specialty and drawback must all come from fallbacks.
    // The id has no portrait entry either, which hides the picture and leaves no empty frame.
    bare["pending_visitor"] = Record{{"resident_id", "nobody"}};
    panel->refresh_with_snapshot(bare);
    EXPECT_EQ(text("LiaisonName"), QStringLiteral("访客"));
    EXPECT_EQ(text("LiaisonRole"), QStringLiteral("幸存者"));
    EXPECT_EQ(text("LiaisonDescription"), QStringLiteral("专长：—\n缺点：—"));
    EXPECT_FALSE(shown("LiaisonPortrait"));
}

TEST_F(LiaisonPanelTest, SignalPicksTheFirstEligibleRescuerAndSendsThePickedOne) {
    Record snapshot = signal_snapshot();
    // The first entry is ineligible, so the default pick has to skip it and land on lin. Mia has
    // 100 energy but may not go, while yun may go with exactly 18, so the flag decides and not the
    // energy shown.
    snapshot["_rescuers"] =
        Record::array({rescuer("chen", "陈", 18, false), rescuer("lin", "林", 82, true),
                       rescuer("mia", "米娅", 100, false), rescuer("yun", "云岚", 18, true)});
    panel->show_with_snapshot(snapshot);

    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_SIGNAL);
    EXPECT_EQ(text("LiaisonTitle"), QStringLiteral("通讯 · 收到求救信号"));
    EXPECT_EQ(text("LiaisonMeta"), QStringLiteral("方位：旧诊所"));
    // Four options make the count 4 of 4, yet no expansion note appears, because has_spare_bed is
    // still true. The note follows the flag and not the two numbers.
    EXPECT_EQ(text("LiaisonCarry"), QStringLiteral("床位 4 / 4 · 营救消耗 18 精力"))
        << "the living count is the number of options";
    EXPECT_TRUE(shown("LiaisonRescuerSection"));
    EXPECT_EQ(text("LiaisonRescuerTitle"), QStringLiteral("选择营救人员"));
    EXPECT_EQ(panel->selected_rescuer_id(), QStringLiteral("lin"));

    struct Row {
        const char* name;
        const char* text;
        bool enabled;
    };
    // Only the picked resident carries the 已选 mark, and ineligible ones keep their button,
    // disabled and with a tooltip giving the reason.
    const Row rows[] = {{"Rescuer_chen", "陈 · 精力18", false},
                        {"Rescuer_lin", "林 · 精力82 · 已选", true},
                        {"Rescuer_mia", "米娅 · 精力100", false},
                        {"Rescuer_yun", "云岚 · 精力18", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QPushButton* b = button(QString::fromLatin1(row.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(b->isEnabled(), row.enabled);
        EXPECT_EQ(b->toolTip(), row.enabled
                                    ? QString()
                                    : QStringLiteral("需要可行动且至少18精力，外出居民不可参与"));
    }
    EXPECT_EQ(secondary()->text(), QStringLiteral("暂不处理"));
    EXPECT_EQ(cancel()->text(), QStringLiteral("放弃信号"));
    EXPECT_EQ(primary()->text(), QStringLiteral("派人营救"));
    EXPECT_TRUE(primary()->isEnabled());
    EXPECT_TRUE(primary()->toolTip().isEmpty());

    QSignalSpy rescue(panel, &LiaisonPanel::rescue_signal_requested);
    click(button(QStringLiteral("Rescuer_chen")));  // not eligible: nothing changes
    EXPECT_EQ(panel->selected_rescuer_id(), QStringLiteral("lin"));
    click(button(QStringLiteral("Rescuer_yun")));
    EXPECT_EQ(panel->selected_rescuer_id(), QStringLiteral("yun"));
    // The buttons are looked up again after the click and not held from before, so the check holds
    // whether the list is updated in place or rebuilt.
    EXPECT_EQ(button(QStringLiteral("Rescuer_yun"))->text(),
              QStringLiteral("云岚 · 精力18 · 已选"));
    EXPECT_EQ(button(QStringLiteral("Rescuer_lin"))->text(), QStringLiteral("林 · 精力82"));
    // Exactly one button may have the name after the redraw. A leftover from the previous list
    // would make lookups by name return a stale button.
    EXPECT_EQ(panel->findChildren<QPushButton*>(QStringLiteral("Rescuer_yun")).size(), 1);
    click(primary());
    ASSERT_EQ(rescue.count(), 1);
    // The request carries the id of the picked resident, so the receiver does not have to ask the
    // panel for it.
    EXPECT_EQ(rescue.at(0).at(0).toString(), QStringLiteral("yun"));

    QSignalSpy defer(panel, &LiaisonPanel::defer_signal_requested);
    QSignalSpy abandon(panel, &LiaisonPanel::abandon_signal_requested);
    click(secondary());
    click(cancel());
    EXPECT_EQ(defer.count(), 1);
    EXPECT_EQ(abandon.count(), 1);
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_SIGNAL) << "the panel waits for a snapshot";
}

TEST_F(LiaisonPanelTest, ThePickedRescuerLastsWhileEligibleAndIdleClearsIt) {
    panel->show_with_snapshot(signal_snapshot());
    // Lin is not the default, which would be chen, so each later check that still finds lin shows
    // a remembered choice and not a fresh default.
    click(button(QStringLiteral("Rescuer_lin")));
    ASSERT_EQ(panel->selected_rescuer_id(), QStringLiteral("lin"));

    panel->refresh_with_snapshot(signal_snapshot());
    EXPECT_EQ(panel->selected_rescuer_id(), QStringLiteral("lin"));
    panel->hide();
    panel->show_with_snapshot(signal_snapshot());
    EXPECT_EQ(panel->selected_rescuer_id(), QStringLiteral("lin")) << "kept over a reopening";

    // Lin leaves on an expedition: the first eligible option takes over.
    Record away = signal_snapshot();
    away["_rescuers"] =
        Record::array({rescuer("chen", "陈", 76, true), rescuer("lin", "林", 82, false)});
    panel->refresh_with_snapshot(away);
    EXPECT_EQ(panel->selected_rescuer_id(), QStringLiteral("chen"));

    // Once no signal is pending, both the choice and the buttons must go, so that a pick made for
    // one call cannot carry over to the next.
    panel->refresh_with_snapshot(base_snapshot());
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_IDLE);
    EXPECT_TRUE(panel->selected_rescuer_id().isEmpty());
    EXPECT_EQ(button(QStringLiteral("Rescuer_chen")), nullptr);
}

// A rescue needs a spare bed and an eligible pick. The first snapshot has the bed but no rescuer,
// the second a rescuer but no bed, so each condition is shown to block by itself.
TEST_F(LiaisonPanelTest, NobodyEligibleOrNoSpareBedBlocksTheRescue) {
    Record nobody = signal_snapshot();
    nobody["_rescuers"] =
        Record::array({rescuer("chen", "陈", 18, false), rescuer("lin", "林", 5, false)});
    // With both fields gone, the place falls back to 未知地点 and the cost to 18.
    nobody.erase("_location_label");
    nobody.erase("rescue_energy_cost");
    panel->show_with_snapshot(nobody);
    EXPECT_TRUE(panel->selected_rescuer_id().isEmpty());
    EXPECT_FALSE(button(QStringLiteral("Rescuer_chen"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("Rescuer_lin"))->isEnabled());
    EXPECT_FALSE(primary()->isEnabled());
    EXPECT_EQ(primary()->toolTip(), QStringLiteral("需要空床位，并选择一名可行动且精力足够的居民"));
    EXPECT_EQ(text("LiaisonMeta"), QStringLiteral("方位：未知地点"));
    EXPECT_EQ(text("LiaisonCarry"), QStringLiteral("床位 2 / 4 · 营救消耗 18 精力"));

    Record full = signal_snapshot();
    full["has_spare_bed"] = false;
    full["bed_capacity"] = 2;
    panel->refresh_with_snapshot(full);
    // Full beds do not stop the default pick: chen is chosen while the primary button stays
    // disabled.
    EXPECT_EQ(panel->selected_rescuer_id(), QStringLiteral("chen"));
    EXPECT_FALSE(primary()->isEnabled());
    EXPECT_EQ(text("LiaisonCarry"), QStringLiteral("床位 2 / 2 · 需要扩容 · 营救消耗 18 精力"));

    QSignalSpy rescue(panel, &LiaisonPanel::rescue_signal_requested);
    click(primary());
    EXPECT_EQ(rescue.count(), 0);
}

TEST_F(LiaisonPanelTest, CompletedRosterClosesFromItsPrimary) {
    Record snapshot = base_snapshot();
    snapshot["all_recruited"] = true;
    // Three options are given so that the count in the description, 3, differs from the two in the
    // base snapshot and must come from this list.
    snapshot["_rescuers"] =
        Record::array({rescuer("chen", "陈", 76, true), rescuer("lin", "林", 82, true),
                       rescuer("yun", "云岚", 70, true)});
    panel->show_with_snapshot(snapshot);
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_COMPLETED);
    EXPECT_EQ(text("LiaisonTitle"), QStringLiteral("通讯 · 名册完成"));
    EXPECT_EQ(text("LiaisonName"), QStringLiteral("全部候选人已加入"));
    // An empty text means that the label is there and was blanked; a label that did not exist
    // would read as <missing>. The layout's placeholders must not show through here.
    EXPECT_EQ(text("LiaisonRole"), QString());
    EXPECT_EQ(text("LiaisonMeta"), QString());
    EXPECT_EQ(text("LiaisonCarry"), QString());
    EXPECT_EQ(text("LiaisonDescription"), QStringLiteral("庇护所当前共 3 名居民，名册已满。"));
    EXPECT_FALSE(shown("LiaisonPortrait"));
    EXPECT_FALSE(shown("LiaisonProtocol"));
    EXPECT_FALSE(shown("LiaisonRescuerSection"));
    EXPECT_FALSE(secondary()->isVisibleTo(panel));
    EXPECT_FALSE(cancel()->isVisibleTo(panel));
    EXPECT_EQ(primary()->text(), QStringLiteral("关闭"));
    EXPECT_TRUE(primary()->isEnabled());
    EXPECT_TRUE(primary()->toolTip().isEmpty());

    QSignalSpy closed(panel, &LiaisonPanel::closed);
    QSignalSpy scan(panel, &LiaisonPanel::scan_signal_requested);
    // The same button asks for a scan in the idle state, so the scan spy checks that its meaning
    // really changed with the state.
    click(primary());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(scan.count(), 0);
}

TEST_F(LiaisonPanelTest, ASnapshotWhileHiddenIsIgnoredAndTheNextOpeningDrawsFresh) {
    // The panel has not been opened yet, so the refresh must leave no trace: not in the state, not
    // in the stored snapshot and not in the button text.
    panel->refresh_with_snapshot(visitor_snapshot());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_IDLE);
    EXPECT_TRUE(panel->snapshot().empty());
    EXPECT_EQ(primary()->text(), QStringLiteral("主操作"));

    panel->show_with_snapshot(signal_snapshot());
    panel->hide();
    panel->refresh_with_snapshot(visitor_snapshot());
    // The old state stays in place while the panel is hidden. That does no harm, because the next
    // show_with_snapshot replaces both the state and the stored snapshot.
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_SIGNAL);
    panel->show_with_snapshot(base_snapshot());
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_IDLE);
    EXPECT_EQ(panel->snapshot(), base_snapshot());
}

TEST_F(LiaisonPanelTest, TapsOnTheBackdropStopAtThePanel) {
    // Qt passes a mouse press that a widget does not accept on to its parent, so a press counted
    // at the host would mean that the panel let it through. The filter returns false in order to
    // count events without blocking them.
    struct Counter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress) ++presses;
            return false;
        }
    } counter;
    host.installEventFilter(&counter);
    panel->show_with_snapshot(base_snapshot());
    // The click is sent to the panel itself, close to its top left corner, to stand for a tap
    // beside the content.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(counter.presses, 0);
}

TEST_F(LiaisonPanelTest, ADragOverARescuerScrollsTheBodyAndPicksNobody) {
    // The wide host is shorter than the portrait one, so fourteen rescuers overflow the body. The
    // assertion on the scroll range below stops the test if they ever fit, since the drag would
    // then prove nothing.
    host.resize(1920, 1080);
    Record crowd = signal_snapshot();
    Record options = Record::array();
    for (int i = 0; i < 14; ++i) {
        // The ids run from r10 to r23. The first, r10, becomes the default pick, so a drag that
        // starts on r11 would show up as a changed selection.
        const std::string id = "r" + std::to_string(10 + i);
        options.push_back(rescuer(id.c_str(), id.c_str(), 80, true));
    }
    crowd["_rescuers"] = options;
    panel->show_with_snapshot(crowd);
    // The window must be exposed and its pending layout done before positions are mapped, or the
    // press could land somewhere other than on the button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::processEvents();
    auto* scroll = find<QScrollArea>(QStringLiteral("LiaisonScroll"));
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    ASSERT_EQ(panel->selected_rescuer_id(), QStringLiteral("r10"));

    QPushButton* target = button(QStringLiteral("Rescuer_r11"));
    ASSERT_NE(target, nullptr);
    // Events sent to the window are routed to whatever lies under the point, as real input is.
    // Sending them straight to the button would skip that step.
    QWindow* handle = host.windowHandle();
    const QPoint start = target->mapTo(&host, target->rect().center());
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    // Four moves of 60 pixels go up 240 in all, and the release is at the last point. The content
    // moves with the drag, so the button can still be under the pointer at release, and the press
    // must be cancelled for it not to count as a click.
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(handle, start - QPoint(0, 60 * step));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start - QPoint(0, 240));

    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    EXPECT_EQ(panel->selected_rescuer_id(), QStringLiteral("r10"));
}

TEST_F(LiaisonPanelTest, RescuerButtonsBuiltAfterTheReadabilityPassesFollowLargeText) {
    // Both passes run before any rescuer button exists, so they cannot reach those buttons. The
    // panel has to bring new buttons to the current text size itself when it builds them.
    apply_readability(panel, 1.0);
    apply_readability(panel, 1.16);
    panel->show_with_snapshot(signal_snapshot());
    EXPECT_EQ(find(QStringLiteral("LiaisonTitle"))->font().pixelSize(), 60);
    QPushButton* lin = button(QStringLiteral("Rescuer_lin"));
    ASSERT_NE(lin, nullptr);
    // A base of 32 at 1.16 is 37.12, rounded to 37.
    EXPECT_EQ(lin->font().pixelSize(), 37);
    apply_readability(panel, 1.0);
    EXPECT_EQ(lin->font().pixelSize(), 32) << "the base is recorded, so nothing compounds";
}

// Every state at the portrait canvas and a wide window, large text off and on.
TEST_F(LiaisonPanelTest, Screenshots) {
    // Without an output folder in the environment the test is skipped, so a normal run writes no
    // files.
    const QString out = qEnvironmentVariable("QUORVANE_TEST_OUTPUT");
    if (out.isEmpty()) GTEST_SKIP() << "QUORVANE_TEST_OUTPUT is not set";
    QDir().mkpath(out + QStringLiteral("/liaison_panel"));

    Record visitor = visitor_snapshot();
    visitor["help_item_count"] = 0;
    Record signal = signal_snapshot();
    signal["_rescuers"] =
        Record::array({rescuer("chen", "陈", 18, false), rescuer("lin", "林", 82, true),
                       rescuer("mia", "米娅", 100, false)});
    Record completed = base_snapshot();
    completed["all_recruited"] = true;
    const std::pair<const char*, Record> states[] = {{"idle", base_snapshot()},
                                                     {"visitor", visitor},
                                                     {"signal", signal},
                                                     {"completed", completed}};
    const std::pair<const char*, QSize> sizes[] = {{"1080x1920", QSize(1080, 1920)},
                                                   {"wide", QSize(1920, 1080)}};
    apply_readability(panel, 1.0);
    for (const double factor : {1.0, 1.16}) {
        apply_readability(panel, factor);
        for (const auto& [size_name, size] : sizes) {
            host.resize(size);
            for (const auto& [state_name, snapshot] : states) {
                // Hiding first makes each state a new opening, so no shot depends on the state
                // drawn before it.
                panel->hide();
                panel->show_with_snapshot(snapshot);
                // Pending layout and paint work must finish first, or the picture could show the
                // previous size or state.
                QApplication::processEvents();
                // Four states, two sizes and two text factors give 16 files, such as
                // idle_1080x1920_normal.png. The four-argument arg() fills all places in one pass,
                // so a percent sign in the output path is not taken for a place marker.
                const QString file =
                    QStringLiteral("%1/liaison_panel/%2_%3_%4.png")
                        .arg(out, QString::fromLatin1(state_name), QString::fromLatin1(size_name),
                             factor > 1.0 ? QStringLiteral("large") : QStringLiteral("normal"));
                // The test checks that each picture was saved, not what it shows; judging the look
                // is left to a person.
                EXPECT_TRUE(host.grab().save(file)) << file.toStdString();
            }
        }
    }
}

}  // namespace
