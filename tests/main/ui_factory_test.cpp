/*
 * Checks the widgets, style boxes and text scaling that MainScreen supplies, by calling its
 * helpers directly and comparing exact sizes, colours and margins. Widgets that come back from a
 * builder are held in a unique_ptr by the test, while those added under a root are deleted with
 * that root. Text scaling runs in two steps that share the property mobile_base_font_size: the
 * minimum pass raises small text and records the base, and the large-text factor then works from
 * that record. The minimum pass therefore has to come first, and a widget it never reached is not
 * scaled. Picture tests set up their files through MediaRoot before anything loads them.
 */
#include "main/main_screen.h"

#include "support/media_root.h"
#include "support/qt_print.h"
#include "ui/color_layer.h"
#include "ui/node_path.h"
#include "ui/pixel_font.h"
#include "ui/pointer_mode.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Face = KitButton::Face;
namespace kit = main_screen_ui_factory;

// The shape that all four standard faces share, so they differ in two colours only. The selected
// look starts from the same box and changes its border widths. QMargins takes left, top, right,
// bottom.
StyleBox button_box(const QColor& background, const QColor& border) {
    StyleBox box;
    box.background = background;
    box.border = border;
    box.border_width = QMargins(1, 1, 1, 1);
    box.radius = CornerRadii::all(4);
    box.content_margin = QMargins(14, 8, 14, 8);
    return box;
}

// A QColor made from a plain number ignores the top byte and is opaque, so these compare equal
// only to faces without transparency.
const StyleBox NORMAL_FACE = button_box(QColor(0x303536), QColor(0x4b504e));
const StyleBox HOVER_FACE = button_box(QColor(0x363c3a), QColor(0xb79959));
// Border and background are the same colour, so the pressed face shows no separate edge.
const StyleBox PRESSED_FACE = button_box(QColor(0xb79959), QColor(0xb79959));
const StyleBox DISABLED_FACE = button_box(QColor(0x202324), QColor(0x383c3a));

int size_of(const QWidget* w) { return pixel_font::text_size(w); }
// The variant is invalid when the property was never set, which is how the tests tell a widget the
// minimum pass skipped from one it visited and left at its size.
QVariant base_of(const QWidget* w) { return w->property("mobile_base_font_size"); }

// Makes a child of parent and puts it into the parent's layout if there is one, so give the parent
// its layout before calling. A text_size of 0 leaves the widget's default text size alone.
template <typename T>
T* add(QWidget* parent, int text_size = 0) {
    auto* w = new T(parent);
    if (parent && parent->layout()) parent->layout()->addWidget(w);
    if (text_size > 0) pixel_font::set_text_size(w, text_size);
    return w;
}

// Each test gets a new MainScreen, so the selected tab and the large-text flag do not carry over.
// The shared texture cache does live on between tests.
class UiFactory : public ::testing::Test {
protected:
    MainScreen main;
};

TEST_F(UiFactory, StandardButtonHasItsNameSizesAndFourFaces) {
    std::unique_ptr<KitButton> button(main._button("X", "Name"));
    EXPECT_EQ(button->objectName(), "Name");
    EXPECT_EQ(button->text(), "X");
    EXPECT_EQ(button->minimumHeight(), 104);
    EXPECT_EQ(button->minimumWidth(), 0);
    EXPECT_EQ(size_of(button.get()), 32);
    EXPECT_EQ(button->face(Face::Normal), NORMAL_FACE);
    EXPECT_EQ(button->face(Face::Hover), HOVER_FACE);
    EXPECT_EQ(button->face(Face::Pressed), PRESSED_FACE);
    EXPECT_EQ(button->face(Face::Disabled), DISABLED_FACE);
    EXPECT_EQ(button->text_color(Face::Normal), QColor(0xeee9dc));
    EXPECT_EQ(button->text_color(Face::Hover), QColor(Qt::white));
    EXPECT_EQ(button->text_color(Face::Pressed), QColor(0x171a1b));

    // Selection swaps the normal face and its text colour only, so a selected button under the
    // pointer or held down looks like any other.
    main._set_button_selected(button.get(), true);
    StyleBox selected = button_box(QColor(0x282d2c), QColor(0xb79959));
    // The selected edge is 5 wide on the left and 2 at the bottom, against 1 elsewhere.
    selected.border_width = QMargins(5, 1, 1, 2);
    EXPECT_EQ(button->face(Face::Normal), selected);
    EXPECT_EQ(button->text_color(Face::Normal), QColor(0xb79959));
    main._set_button_selected(button.get(), false);
    // Clearing the selection has to bring back the whole box, uneven border widths included, and
    // not just the colours.
    EXPECT_EQ(button->face(Face::Normal), NORMAL_FACE);
    EXPECT_EQ(button->text_color(Face::Normal), QColor(0xeee9dc));
    // The other faces and text colours stay as built.
    EXPECT_EQ(button->face(Face::Hover), HOVER_FACE);
    EXPECT_EQ(button->face(Face::Pressed), PRESSED_FACE);
    EXPECT_EQ(button->face(Face::Disabled), DISABLED_FACE);
    EXPECT_EQ(button->text_color(Face::Pressed), QColor(0x171a1b));
}

TEST_F(UiFactory, ButtonPaintsTheFaceOfItsState) {
    // The text is empty so that the pixel read at the centre belongs to the face and not to a
    // letter.
    std::unique_ptr<KitButton> button(main._button("", "Face"));
    button->resize(200, 104);
    // Grabs again on every call, so each reading shows the state the button has at that moment. At
    // 200 by 104 the middle is (100, 52).
    auto centre = [&] { return button->grab().toImage().pixelColor(100, 52); };
    EXPECT_EQ(button->current_face(), Face::Normal);
    EXPECT_EQ(centre(), QColor(0x303536));
    button->setDown(true);
    EXPECT_EQ(button->current_face(), Face::Pressed);
    EXPECT_EQ(centre(), QColor(0xb79959));
    // Released before it is disabled, so the last check sees the disabled state alone.
    button->setDown(false);
    button->setEnabled(false);
    EXPECT_EQ(button->current_face(), Face::Disabled);
    EXPECT_EQ(centre(), QColor(0x202324));
}

TEST_F(UiFactory, NavigationLooksReplaceOnlyTheNormalFace) {
    std::unique_ptr<KitButton> button(main._button("避难所", "ShelterNav"));
    main._set_navigation_button_selected(button.get(), true);
    StyleBox on = button->face(Face::Normal);
    // QColor compares its stored components exactly, so the expected value is built from the same
    // fractions and not from a rounded hex number.
    EXPECT_EQ(on.background, QColor::fromRgbF(0.19f, 0.2f, 0.18f, 0.98f));
    EXPECT_EQ(on.border, QColor(0xb79959));
    // The second value is the top: a selected navigation button carries its accent there, where
    // the standard button has it on the left.
    EXPECT_EQ(on.border_width, QMargins(1, 4, 1, 1));
    EXPECT_EQ(on.radius, CornerRadii::all(8));
    EXPECT_EQ(on.content_margin, QMargins(8, 8, 8, 8));
    EXPECT_EQ(button->text_color(Face::Normal), QColor(0xb79959));
    main._set_navigation_button_selected(button.get(), false);
    StyleBox off = button->face(Face::Normal);
    EXPECT_EQ(off.background, QColor::fromRgbF(0.07f, 0.09f, 0.09f, 0.72f));
    EXPECT_EQ(off.border_width, QMargins(0, 0, 0, 0));
    // The content margin is 8 on every side in both states. Only colours and border change with
    // the selection.
    EXPECT_EQ(off.content_margin, QMargins(8, 8, 8, 8));
    EXPECT_EQ(button->text_color(Face::Normal), QColor(0xd0cec4));
    EXPECT_EQ(button->face(Face::Hover), HOVER_FACE);
}

TEST_F(UiFactory, StyleBoxesKeepTheirArgumentsInOrderAndAreFreshCopies) {
    // Four different radii, so two swapped arguments would show up in the comparison below.
    const StyleBox panel = main._panel_style(Qt::red, Qt::blue, 1, 2, 3, 4);
    EXPECT_EQ(panel.background, QColor(Qt::red));
    EXPECT_EQ(panel.border, QColor(Qt::blue));
    EXPECT_EQ(panel.radius, (CornerRadii{1, 2, 3, 4}));
    EXPECT_EQ(panel.border_width, QMargins(1, 1, 1, 1));
    EXPECT_EQ(panel.content_margin, QMargins());
    EXPECT_FALSE(panel.has_shadow());

    const StyleBox info = main._information_panel_style();
    EXPECT_EQ(info.border_width, QMargins(3, 1, 0, 0));
    EXPECT_EQ(info.radius, CornerRadii::all(5));
    // The alpha is kept as a whole number of steps, so it is compared with a tolerance. Even in
    // steps of 1/255 the nearest value is 235/255 = 0.9216, well inside 0.005.
    EXPECT_NEAR(info.background.alphaF(), 0.92, 0.005);
    EXPECT_EQ(info.shadow_color, QColor::fromRgbF(0, 0, 0, 0.32f));
    EXPECT_EQ(info.shadow_size, 10);

    StyleBox mine = main._button_style(Qt::black, Qt::white);
    // Style boxes are plain values. Changing this one must not reach the next box asked for, or
    // one caller's rounding would spread to other buttons.
    mine.radius = CornerRadii::all(20);
    EXPECT_EQ(main._button_style(Qt::black, Qt::white).radius, CornerRadii::all(4));
}

TEST_F(UiFactory, LabelsAndMarginBoxes) {
    std::unique_ptr<KitLabel> title(main._title_label("标题"));
    EXPECT_EQ(title->text(), "标题");
    EXPECT_EQ(size_of(title.get()), 52);
    EXPECT_EQ(title->color(), QColor(0xb79959));
    std::unique_ptr<KitLabel> section(main._section_label("分区"));
    EXPECT_EQ(size_of(section.get()), 36);
    EXPECT_EQ(section->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // Only the vertical flag is tested, so the horizontal alignment is left open. The empty label
    // further down is compared as a whole instead.
    EXPECT_TRUE(section->alignment() & Qt::AlignVCenter);
    std::unique_ptr<KitLabel> body(main._body_label("正文"));
    EXPECT_EQ(size_of(body.get()), 32);
    EXPECT_TRUE(body->wordWrap());
    std::unique_ptr<KitLabel> empty(main._empty_label("暂无物资"));
    EXPECT_EQ(empty->minimumHeight(), 104);
    EXPECT_EQ(empty->alignment(), Qt::AlignCenter);
    EXPECT_EQ(empty->color(), QColor(0xaaa99f));
    EXPECT_TRUE(empty->wordWrap());

    std::unique_ptr<QWidget> content(main._content_margin());
    EXPECT_EQ(content->layout()->contentsMargins(), QMargins(40, 28, 40, 28));
    std::unique_ptr<QWidget> small(main._small_margin());
    EXPECT_EQ(small->layout()->contentsMargins(), QMargins(28, 22, 28, 22));
}

TEST_F(UiFactory, ThinProgressBar) {
    std::unique_ptr<KitProgressBar> bar(main._goal_progress_bar("GoalBar"));
    EXPECT_EQ(bar->objectName(), "GoalBar");
    EXPECT_EQ(bar->minimumHeight(), 14);
    EXPECT_FALSE(bar->isTextVisible());
    EXPECT_EQ(bar->fill_color(), QColor(0xb79959));
    // Half the height of 14, which makes the ends of the bar fully round.
    EXPECT_EQ(bar->radius(), 7);
    bar->setRange(0, 4);
    bar->setValue(1);
    // The ratio is (1 - 0) / (4 - 0) = 0.25, so it follows the range that was set and not a fixed
    // hundred.
    EXPECT_DOUBLE_EQ(bar->fill_ratio(), 0.25);
}

// The floors are 28 for label text, 30 for buttons and check boxes, and 96 for the minimum height
// of a button that already has one. Values at or above the floor stay as they are.
TEST_F(UiFactory, MobilePassRaisesSmallTextAndShortButtons) {
    QWidget root;
    // The layout has to exist before add() is called, as add() looks for it on the parent.
    new QVBoxLayout(&root);
    auto* small_label = add<QLabel>(&root, 20);
    auto* large_label = add<QLabel>(&root, 40);
    auto* small_button = add<QPushButton>(&root, 17);
    small_button->setMinimumHeight(68);
    auto* free_button = add<QPushButton>(&root, 30);  // no minimum height of its own
    auto* tall_button = add<QPushButton>(&root, 32);
    tall_button->setMinimumHeight(104);
    auto* check = add<QCheckBox>(&root, 22);
    auto* bar = add<QProgressBar>(&root, 12);

    main._enforce_mobile_scale(&root);
    EXPECT_EQ(size_of(small_label), 28);
    EXPECT_EQ(base_of(small_label).toInt(), 28);
    EXPECT_EQ(size_of(large_label), 40);
    // The base is recorded even when the size was large enough to stay, since the large-text
    // factor needs it for every label.
    EXPECT_EQ(base_of(large_label).toInt(), 40);
    EXPECT_EQ(size_of(small_button), 30);
    EXPECT_EQ(small_button->minimumHeight(), 96);
    EXPECT_EQ(small_button->minimumWidth(), 0);
    // A minimum height of 0 means none was asked for. The pass leaves it at 0 and does not raise
    // it to 96.
    EXPECT_EQ(free_button->minimumHeight(), 0);
    EXPECT_EQ(tall_button->minimumHeight(), 104);
    EXPECT_EQ(size_of(check), 30);
    // Other kinds of control are left alone.
    EXPECT_EQ(size_of(bar), 12);
    EXPECT_FALSE(base_of(bar).isValid());
}

TEST_F(UiFactory, MobilePassSparesWhatLiesBelowAnExemptMark) {
    QWidget root;
    new QVBoxLayout(&root);
    auto* panel = add<QWidget>(&root);
    new QVBoxLayout(panel);
    panel->setProperty("mobile_scale_exempt", true);
    auto* inner_label = add<QLabel>(panel, 20);
    // This widget carries no mark itself. The button inside it is spared only because the search
    // goes on up to the marked panel.
    auto* inner = add<QWidget>(panel);
    new QVBoxLayout(inner);
    auto* deep_button = add<QPushButton>(inner, 17);
    deep_button->setMinimumHeight(68);
    // A marked control is raised itself.
    auto* marked = add<QPushButton>(&root, 17);
    marked->setMinimumHeight(68);
    marked->setProperty("mobile_scale_exempt", true);
    // A mark whose value is false spares nothing.
    auto* unmarked = add<QWidget>(&root);
    new QVBoxLayout(unmarked);
    // The value of the property decides, not its presence.
    unmarked->setProperty("mobile_scale_exempt", false);
    auto* under_false = add<QLabel>(unmarked, 20);

    main._enforce_mobile_scale(&root);
    EXPECT_EQ(size_of(inner_label), 20);
    EXPECT_FALSE(base_of(inner_label).isValid());
    EXPECT_EQ(size_of(deep_button), 17);
    EXPECT_EQ(deep_button->minimumHeight(), 68);
    EXPECT_EQ(size_of(marked), 30);
    EXPECT_EQ(marked->minimumHeight(), 96);
    EXPECT_EQ(size_of(under_false), 28);
    EXPECT_TRUE(kit::_is_in_mobile_scale_exempt(deep_button));
    // The check starts at the parent, which is why a control with its own mark does not count as
    // exempt.
    EXPECT_FALSE(kit::_is_in_mobile_scale_exempt(marked));
}

TEST_F(UiFactory, LargeTextScalesTheRecordedBaseAndNeverCompounds) {
    // The layout sits on main itself, so widgets added to it become children of main. The scaling
    // passes find them there, and main deletes them.
    auto* layout = new QVBoxLayout(&main);
    auto* label = new QLabel("正文");
    pixel_font::set_text_size(label, 32);
    layout->addWidget(label);
    auto* later = new QLabel("后来");  // built after the minimum pass: no base
    main._enforce_mobile_scale(&main);
    // What counts is when the label joins the tree. It exists before the pass, but gets main as
    // its parent only here, so the pass could not reach it.
    layout->addWidget(later);
    pixel_font::set_text_size(later, 24);

    main.set_large_text_enabled(true);
    EXPECT_TRUE(main.large_text_enabled);
    // 32 × 1.16 = 37.12, which rounds to 37.
    EXPECT_EQ(size_of(label), 37);
    main.set_large_text_enabled(false);
    EXPECT_FALSE(main.large_text_enabled);
    EXPECT_EQ(size_of(label), 32);
    main.set_large_text_enabled(true);
    EXPECT_EQ(size_of(label), 37);
    main.set_large_text_enabled(true);
    // Switching on twice must give the same size. Scaling the current 37 again would give 42.92,
    // so 43, where the recorded base of 32 gives 37 each time.
    EXPECT_EQ(size_of(label), 37);
    // No base was recorded for this label, so the factor leaves it at 24.
    EXPECT_EQ(size_of(later), 24);

    // A size given after the pass is not recorded: the factor replaces it with base × factor.
    pixel_font::set_text_size(label, 50);
    // Code that gives a widget a new size after the pass has to record that size as the base too,
    // or the next change of scale drops it, as here 50 turns into 32 × 1.0 = 32.
    main._apply_large_text_scale(&main, 1.0);
    EXPECT_EQ(size_of(label), 32);
}

TEST_F(UiFactory, LargeTextSizesOfTheKit) {
    // The cases round both ways: 28 × 1.16 = 32.48 goes down to 32, while 30 × 1.16 = 34.8 goes up
    // to 35. Cutting off the fraction would fail for 30 and for 36.
    const std::vector<std::pair<int, int>> cases = {{28, 32}, {30, 35}, {32, 37},
                                                    {34, 39}, {36, 42}, {52, 60}};
    for (const auto& [base, scaled] : cases) {
        EXPECT_EQ(kit::scaled_text_size(base, 1.16), scaled) << base;
        EXPECT_EQ(kit::scaled_text_size(base, 1.0), base);
    }
    EXPECT_EQ(kit::scaled_text_size(5, 1.5), 8);  // 7.5: halves go up
}

// Clearing has two stages: the widgets leave their layouts at once, so new ones can be added in
// the same frame, and they are deleted later, so a widget may be cleared while its own signal is
// still being handled.
TEST_F(UiFactory, ClearChildrenLeavesTheLayoutAtOnceAndGoesAtTheEndOfTheFrame) {
    QWidget container;
    auto* layout = new QVBoxLayout(&container);
    auto* nested = new QHBoxLayout;
    layout->addLayout(nested);
    // A QPointer turns null when its object is deleted, so it shows the moment of deletion without
    // touching freed memory.
    QPointer<QLabel> first = new QLabel("一");
    QPointer<QLabel> second = new QLabel("二");
    layout->addWidget(first);
    nested->addWidget(second);

    main._clear_children(&container);
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(second.isNull());
    // Until the deletion runs, the old widgets are still children of the container. A search by
    // object name in that time can still find them.
    EXPECT_EQ(first->parentWidget(), &container);
    EXPECT_EQ(layout->indexOf(first.data()), -1);
    // Widgets inside nested layouts are taken out too, although the layout that held them is kept.
    EXPECT_EQ(nested->count(), 0);
    EXPECT_EQ(layout->count(), 1);  // the nested layout itself stays

    // No event loop is running here, so the pending deletions have to be delivered by hand. Plain
    // event processing would not be sure to run them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(container.findChildren<QWidget*>().isEmpty());
    // A null container is accepted and nothing happens.
    main._clear_children(nullptr);
}

TEST_F(UiFactory, ImagesByPathAreSharedAndMissingOnesAreNull) {
    MediaRoot media;
    media.add_image("assets/game/items/item_toolbox_v1.png", QColor(0x6a7f8c), QSize(40, 20));
    media.add_bytes("assets/game/items/not_an_image.png", "plain text, not a picture");
    media.add_bytes("assets/game/items/empty.png", QByteArray());
    TextureCache& cache = TextureCache::shared();

    // The cache is shared by the whole process and other tests may have read files before, so only
    // the difference in the count has a meaning.
    const int before = cache.disk_reads();
    const QImage first = main._load_runtime_texture("assets/game/items/item_toolbox_v1.png");
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(40, 20));
    // With the file gone, the second load can succeed only from memory.
    ASSERT_TRUE(media.remove("assets/game/items/item_toolbox_v1.png"));
    const QImage again = main._load_runtime_texture("assets/game/items/item_toolbox_v1.png");
    EXPECT_EQ(again.cacheKey(), first.cacheKey());  // the same image, not read again
    EXPECT_EQ(cache.disk_reads(), before + 1);

    // An empty path, a missing file, text under a picture's name and a file of no bytes all end
    // the same way, as a null image that the caller can test for.
    for (const char* path : {"", "assets/game/items/missing.png",
                             "assets/game/items/not_an_image.png", "assets/game/items/empty.png"})
        EXPECT_TRUE(main._load_runtime_texture(path).isNull()) << path;
}

TEST_F(UiFactory, ButtonIconsDefaultTo46WideAndAMissingImageClearsThem) {
    MediaRoot media;
    media.add_image("assets/game/items/item_pistol_v1.png", QColor(0x8c6a5a), QSize(128, 64));
    std::unique_ptr<KitButton> button(main._button("守卫", "Guard"));
    main._apply_button_icon(button.get(), "assets/game/items/item_pistol_v1.png");
    EXPECT_TRUE(button->has_icon_image());
    EXPECT_EQ(button->icon_max_width(), 46);
    EXPECT_EQ(button->icon_separation(), 10);
    EXPECT_TRUE(button->expand_icon());
    button->resize(400, 104);
    EXPECT_EQ(button->icon_rect().width(), 46);
    // The picture is 128 by 64, twice as wide as high, so a width of 46 gives a height of 23.
    EXPECT_EQ(button->icon_rect().height(), 23);
    // The icon starts at the left content margin of the button's face, which is 14.
    EXPECT_EQ(button->icon_rect().left(), 14);
    main._apply_button_icon(button.get(), "assets/game/items/item_pistol_v1.png", 80);
    EXPECT_EQ(button->icon_max_width(), 80);
    main._apply_button_icon(button.get(), "assets/game/items/missing.png");
    // An image that cannot be loaded takes away the icon set before, so a button never goes on
    // showing the picture of its previous subject.
    EXPECT_FALSE(button->has_icon_image());
    EXPECT_TRUE(button->icon_rect().isEmpty());
}

TEST_F(UiFactory, PictureCardButtonCutsLongText) {
    std::unique_ptr<KitButton> card(
        main._image_card_button("一个非常非常长的地点名字写不下", "Card"));
    EXPECT_EQ(card->minimumHeight(), 148);
    EXPECT_EQ(size_of(card.get()), 30);
    EXPECT_EQ(card->icon_max_width(), 84);
    EXPECT_EQ(card->icon_separation(), 16);
    EXPECT_TRUE(card->text_alignment() & Qt::AlignLeft);
    card->resize(260, 148);
    // Only the text that is drawn gets cut. text() keeps the whole name, so code that reads it
    // back is not affected by the width of the card.
    EXPECT_TRUE(card->displayed_text().endsWith(QStringLiteral("…")));
    EXPECT_EQ(card->text(), "一个非常非常长的地点名字写不下");
}

TEST_F(UiFactory, CallToActionCard) {
    // The callback holds a reference to this counter, so it is declared before the card and
    // outlives it.
    int runs = 0;
    std::unique_ptr<StylePanel> card(
        main._day_one_pressure_card("补给", "SupplyDecision", "安排",
                                    "assets/game/items/item_clean_water_v1.png", [&] { ++runs; }));
    EXPECT_EQ(card->objectName(), "SupplyDecision");
    EXPECT_EQ(card->minimumHeight(), 216);
    EXPECT_EQ(card->style_box().border_width.left(), 5);
    EXPECT_EQ(card->contentsMargins(), QMargins(22, 16, 18, 16));
    // The path is made of object names, one for each level, so renaming or moving a widget inside
    // the card breaks lookups like this one.
    auto* summary = find_node_as<KitLabel>(card.get(), "Content/Copy/Summary");
    ASSERT_NE(summary, nullptr);
    // A placeholder stands in the summary until a refresh writes the real text.
    EXPECT_EQ(summary->text(), "读取中…");
    EXPECT_EQ(summary->max_lines(), 2);
    // Long text may wrap onto a second line here, unlike the summary of the overview card, which
    // ends in an ellipsis.
    EXPECT_FALSE(summary->elide());
    EXPECT_EQ(size_of(summary), 30);
    auto* action = card->findChild<KitButton*>("SupplyDecisionAction");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "安排");
    EXPECT_EQ(action->minimumSize(), QSize(210, 112));
    EXPECT_EQ(size_of(action), 30);
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

// A tap has three possible targets, and the strongest wins: a callback goes before a tab, and a
// tab goes before the section.
TEST_F(UiFactory, OverviewCardTapGoesToItsSectionTabOrCallback) {
    // Starting on a tab that none of the cards leads to makes any unwanted change visible.
    main.select_tab("explore");
    std::unique_ptr<StylePanel> to_section(
        main._management_summary_card("配给", "SupplyCard", "查看配给", "survival", "", ""));
    auto* summary = find_node_as<KitLabel>(to_section.get(), "Margin/Content/Summary");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text(), "读取中…");
    EXPECT_TRUE(summary->elide());
    auto* progress = find_node_as<KitProgressBar>(to_section.get(), "Margin/Content/Progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->maximum(), 100);
    EXPECT_EQ(progress->minimumHeight(), 22);
    auto* hint = find_node_as<KitLabel>(to_section.get(), "Margin/Content/Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), "查看配给  ›");
    auto* tap = to_section->findChild<KitButton*>("SupplyCardAction");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->toolTip(), "查看配给");
    EXPECT_EQ(tap->focusPolicy(), Qt::NoFocus);
    to_section->resize(600, 300);
    to_section->show();  // a hidden widget hears of its size when it is shown
    EXPECT_EQ(tap->geometry(), to_section->rect());
    // Among siblings the last child is drawn on top and gets the mouse first, so a tap anywhere on
    // the card reaches this button.
    EXPECT_EQ(to_section->children().last(), tap);  // above everything else

    QTest::mouseClick(tap, Qt::LeftButton);
    EXPECT_EQ(main.current_management_section, "survival");
    // A card with only a section changes the section and leaves the current tab alone.
    EXPECT_EQ(main.current_tab, "explore");

    std::unique_ptr<StylePanel> to_tab(main._management_summary_card(
        "防御", "DefenseCard", "回到避难所", "overview", "", "", "shelter"));
    QTest::mouseClick(to_tab->findChild<KitButton*>("DefenseCardAction"), Qt::LeftButton);
    // This card names the section "overview" as well, but the tab is what counts. The section is
    // still "survival" at the end of the test.
    EXPECT_EQ(main.current_tab, "shelter");

    int runs = 0;
    main.select_tab("explore");
    std::unique_ptr<StylePanel> with_callback(main._management_summary_card(
        "目标", "GoalCard", "前往", "development", "", "", "shelter", [&] { ++runs; }));
    QTest::mouseClick(with_callback->findChild<KitButton*>("GoalCardAction"), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    // The card was given the tab "shelter" and a callback. Only the callback ran, so the screen is
    // still on "explore".
    EXPECT_EQ(main.current_tab, "explore");
    EXPECT_EQ(main.current_management_section, "survival");
}

TEST_F(UiFactory, BackdropLiesUnderThePanelContentAndCoversIt) {
    MediaRoot media;
    media.add_art("assets/game/shelter/exterior_fog_v1.png", QColor(0x4d5a60), QColor(0x2a2722));
    QWidget panel;
    const QColor shade = QColor::fromRgbF(0, 0, 0, 0.5f);
    // The backdrop has to be added before the panel's content: later children lie above earlier
    // ones, so the order of the calls decides what covers what.
    main._add_management_backdrop(&panel, "assets/game/shelter/exterior_fog_v1.png", shade);
    auto* content = new QLabel("内容", &panel);
    // The panel gets its size after the backdrop was added, so the geometry checks below show that
    // both layers follow the panel.
    panel.resize(500, 260);
    panel.show();
    auto* backdrop = find_node_as<TintedPicture>(&panel, "Backdrop");
    auto* layer = find_node_as<ColorLayer>(&panel, "BackdropShade");
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(backdrop->has_image());
    EXPECT_EQ(backdrop->fit(), TintedPicture::Fit::KeepAspectCovered);
    EXPECT_EQ(layer->color(), shade);
    EXPECT_EQ(backdrop->geometry(), panel.rect());
    EXPECT_EQ(layer->geometry(), panel.rect());
    // Both layers fill the whole panel, so they have to let the pointer through to what lies
    // around them.
    EXPECT_EQ(pointer_mode::of(backdrop), PointerMode::Ignore);
    EXPECT_EQ(pointer_mode::of(layer), PointerMode::Ignore);
    const QObjectList order = panel.children();
    EXPECT_LT(order.indexOf(backdrop), order.indexOf(layer));
    EXPECT_LT(order.indexOf(layer), order.indexOf(content));

    // Missing art leaves only the shade.
    QWidget bare;
    main._add_management_backdrop(&bare, "assets/game/shelter/none.png", shade);
    // The picture widget is made even without art, only with no image in it, so code that looks it
    // up by name still finds it.
    EXPECT_FALSE(find_node_as<TintedPicture>(&bare, "Backdrop")->has_image());
}

// The art and its shade cover the card's own paint; the border has to come back above them.
TEST_F(UiFactory, OverviewCardBorderShowsAboveItsArt) {
    MediaRoot media;
    // Both colours are the same grey, with red equal to blue, so the art itself has no warm tone
    // that could pass for the border.
    media.add_art("assets/game/shelter/grey_v1.png", QColor(0x505050), QColor(0x505050));
    std::unique_ptr<StylePanel> card(main._management_summary_card(
        "配给", "SupplyCard", "查看配给", "survival", "assets/game/shelter/grey_v1.png", ""));
    card->resize(600, 300);
    card->show();
    auto* border = find_node_as<StylePanel>(card.get(), "Border");
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->geometry(), card->rect());
    EXPECT_EQ(pointer_mode::of(border), PointerMode::Ignore);
    const QObjectList order = card->children();
    // The order from the bottom is shade, border, tap button. The border must be above the art to
    // be seen, and the button above the border to take clicks at the very edge.
    EXPECT_LT(order.indexOf(card->findChild<QObject*>("BackdropShade")), order.indexOf(border));
    EXPECT_LT(order.indexOf(border), order.indexOf(card->findChild<QObject*>("SupplyCardAction")));

    // The left accent reads brass over the grey art, the inside only art.
    const QImage image = card->grab().toImage();
    // Half way down the 300 high card, so the rounded corners are far off. Column 1 falls inside
    // the left accent, and column 40 well past it.
    const QColor edge = image.pixelColor(1, 150);
    const QColor inside = image.pixelColor(40, 150);
    EXPECT_NE(edge, inside);
    // Grey has no lead of red over blue, so a difference of more than 10 points to the brass edge.
    // The margin leaves room for some blending.
    EXPECT_GT(edge.red(), edge.blue() + 10) << edge.name().toStdString();
}

}  // namespace
