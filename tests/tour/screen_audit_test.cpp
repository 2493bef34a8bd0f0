// The tour's checks on small hand-built screens: a fault it must name, and the looks the game
// has on purpose that it must let pass.

#include "tour/screen_audit.h"

#include "ui/color_layer.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/pixel_font.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Builds small widget trees by hand, runs the audit over them and checks which fault lines come
// back, with looks that must pass among them. The tests share this fixture's root window and
// button(), and googletest builds the fixture afresh for every test. Within a test the widgets
// stay, so a later count of one fault also shows that the earlier widgets still pass. The word
// test at the end needs no window.
class ScreenAudit : public ::testing::Test {
protected:
    QWidget root;
    void SetUp() override {
        root.setObjectName(QStringLiteral("Root"));
        root.resize(600, 400);
        QPalette dark = root.palette();
        dark.setColor(QPalette::Window, QColor(0x151b1c));
        root.setPalette(dark);
        root.setAutoFillBackground(true);
        root.show();
    }
    // Default options: no scaled subtree, so the readability check is skipped, and the ink check
    // runs at half scale.
    QStringList faults() { return screen_audit::faults(&root, {}); }

    KitButton* button(const QString& text, const QString& name, int width, int height) {
        auto* b = new KitButton(text, &root);
        b->setObjectName(name);
        StyleBox face;
        face.border_width = QMargins(1, 1, 1, 1);
        face.content_margin = QMargins(14, 8, 14, 8);
        b->set_face(KitButton::Face::Normal, face);
        pixel_font::set_text_size(b, 30);
        b->setGeometry(10, 10, width, height);
        // The root is already on screen, so a child made now stays hidden, and outside the audit,
        // until it is shown.
        b->show();
        return b;
    }
};

TEST_F(ScreenAudit, HandPlacedButtonsMayOverlapButALayoutsMayNot) {
    button(QStringLiteral("甲"), QStringLiteral("PinA"), 120, 80);
    // PinA covers x 10 to 130 and y 10 to 90, so this one shares 70 × 60 px with it. The root has
    // no layout, which makes both hand placed.
    button(QStringLiteral("乙"), QStringLiteral("PinB"), 120, 80)->move(60, 30);
    EXPECT_TRUE(faults().isEmpty()) << faults().join('\n').toStdString();

    auto* row = new QWidget(&root);
    row->setGeometry(0, 200, 300, 100);
    auto* layout = new QHBoxLayout(row);
    QList<KitButton*> cells;
    for (const char* name : {"RowA", "RowB"}) {
        cells << new KitButton(QStringLiteral("丙"), row);
        cells.back()->setObjectName(QString::fromLatin1(name));
        cells.back()->setFixedSize(120, 80);
        layout->addWidget(cells.back());
    }
    row->show();
    layout->activate();
    // Moved after activate(), which would otherwise put the cell back in its place. A shift of 30
    // px on cells 120 px wide leaves 90 px shared.
    cells[1]->setGeometry(cells[0]->geometry().translated(30, 0));  // as a broken layout would
    const QStringList found = faults();
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    EXPECT_TRUE(found[0].contains(QStringLiteral("RowA overlaps RowB")));
}

TEST_F(ScreenAudit, TextMayReachIntoThePaddingButNotPastTheBorder) {
    // Three 30 px characters need about 90 px: inside the padding of 110, past the edge of 80.
    button(QStringLiteral("庇护所"), QStringLiteral("Snug"), 110, 96);
    EXPECT_TRUE(faults().isEmpty()) << faults().join('\n').toStdString();
    // Inside its 1 px borders this button has 78 px, less than the text needs; the one above has
    // 108, though just 82 between its paddings.
    button(QStringLiteral("庇护所"), QStringLiteral("Cut"), 80, 96)->move(200, 10);
    const QStringList found = faults();
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    EXPECT_TRUE(found[0].contains(QStringLiteral("Root/Cut")));
}

TEST_F(ScreenAudit, AnEllipsisIsAFaultUnlessTheDesignCutsThatText) {
    const QString long_text = QStringLiteral("下一步 · 决定今天优先处理什么");
    KitButton* tracker = button(long_text, QStringLiteral("PlayerGoalTracker"), 200, 96);
    tracker->set_elide_text(true);
    EXPECT_TRUE(faults().isEmpty()) << faults().join('\n').toStdString();
    KitButton* card = button(long_text, QStringLiteral("LocationCard_x"), 200, 96);
    // Same text, size and eliding as the tracker: the object name alone separates a look let pass
    // from a fault.
    card->set_elide_text(true);
    card->move(300, 10);
    const QStringList found = faults();
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    EXPECT_TRUE(found[0].endsWith(QStringLiteral(": elided")));
}

TEST_F(ScreenAudit, ALabelWithTextMustPaintInkWhereItStands) {
    auto label = [this](const QString& name, int y) {
        auto* l = new KitLabel(QStringLiteral("水 3/4 · 食 2/4"), &root);
        l->setObjectName(name);
        pixel_font::set_text_size(l, 32);
        l->set_color(QColor(0xeee9dc));
        l->setGeometry(10, y, 400, 50);
        l->show();
        return l;
    };
    label(QStringLiteral("Plain"), 10);
    // A drop shadow effect draws its picture unscaled in the window's scaled canvas, away
    // from the label: the player sees nothing there.
    KitLabel* effect = label(QStringLiteral("Shadowed"), 70);
    auto* shadow = new QGraphicsDropShadowEffect(effect);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(0);
    effect->setGraphicsEffect(shadow);
    label(QStringLiteral("Clear"), 130)->set_color(Qt::transparent);
    // The label's own shadow is painted with it and shows.
    label(QStringLiteral("OwnShadow"), 190)->set_shadow(Qt::black, QPoint(2, 2));
    // Under a solid panel stacked above it: hidden on purpose, not a fault of the label.
    label(QStringLiteral("Underneath"), 250);
    // Made after the label and so stacked above it; y 240 to 310 covers the label's 250 to 300 in
    // full.
    auto* panel = new ColorLayer(QColor(0x0d1314), &root);
    panel->setGeometry(0, 240, 600, 70);
    panel->show();
    // Under a control that paints nothing (a card's tap area): still the label's to show.
    label(QStringLiteral("UnderGlass"), 320)->set_color(Qt::transparent);
    // A plain QWidget without a filled background draws nothing, so lying under it does not excuse
    // the label.
    auto* glass = new QWidget(&root);
    glass->setGeometry(0, 310, 600, 70);
    glass->show();

    const QStringList found = faults();
    // Faults of other kinds are left out. The path is the text up to the first space, which works
    // as none of these object names has one; the comparison also fixes the order, that in which
    // the labels were made.
    QStringList blank;
    for (const QString& fault : found)
        if (fault.contains(QStringLiteral("paints no ink"))) blank << fault.section(' ', 0, 0);
    EXPECT_EQ(blank, (QStringList{QStringLiteral("Root/Shadowed"), QStringLiteral("Root/Clear"),
                                  QStringLiteral("Root/UnderGlass")}))
        << found.join('\n').toStdString();
}

TEST_F(ScreenAudit, AOneLineLabelFitsOrEndsInAnEllipsis) {
    // 25 characters at 30 px come to about 750 px, far more than the 300 px the labels get.
    const QString wide = QStringLiteral("仓库没有急救包；可以先安排休息，或派人外出搜索药品");
    auto label = [&](const QString& name, int y, bool elide) {
        auto* l = new KitLabel(wide, &root);
        l->setObjectName(name);
        pixel_font::set_text_size(l, 30);
        l->set_color(QColor(0xeee9dc));
        l->set_max_lines(1);
        l->set_elide(elide);
        l->setGeometry(10, y, 300, 50);
        l->show();
        return l;
    };
    KitLabel* clipped = label(QStringLiteral("Clipped"), 10, false);
    // The check is for one-line texts, so this case counts only if the limit of one line also
    // turned wrapping off.
    ASSERT_FALSE(clipped->wordWrap());
    // The design cuts this one; it ends in "…" and passes.
    KitLabel* cut = label(QStringLiteral("DetailDescription"), 80, true);
    EXPECT_TRUE(cut->displayed_lines().value(0).endsWith(QStringLiteral("…")));
    const QStringList found = faults();
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    EXPECT_TRUE(found[0].startsWith(QStringLiteral("Root/Clipped")));
    EXPECT_TRUE(found[0].contains(QStringLiteral("runs past the edge without \"…\"")));
}

// Length does not decide: "IT" gives nothing but "ok" is a word. Letters tied to a number, as in
// "Lv.2" or "x3", are passed over, and so is the unit in "1.2 km".
TEST(ScreenAuditWords, LatinWordsAreThoseAPlayerWouldReadAsWords) {
    const struct {
        const char* text;
        QStringList words;
    } cases[] = {
        {"1.2 km · 危险0/5", {}},
        {"大厅 Lv.1 → Lv.2", {}},
        {"A-17 避难所", {}},
        {"速度 ×2 · x3", {}},
        {"Quorvane", {}},
        {"IT 应急技师", {}},
        {"Save 存档", {QStringLiteral("Save")}},
        {"ok 12", {QStringLiteral("ok")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(screen_audit::latin_words(QString::fromUtf8(c.text)), c.words) << c.text;
}

}  // namespace
