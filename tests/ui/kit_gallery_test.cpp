// Every control of the widget kit on one portrait canvas, grabbed at 1080 wide and at a wide
// size, with large text off and on: the picture to look at when the kit's look changes.

#include "main/main_screen.h"

#include "support/media_root.h"
#include "support/test_paths.h"
#include "ui/elided_label.h"
#include "ui/pixel_font.h"
#include "ui/tinted_picture.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The art the gallery shows, in place before anything asks for it.
struct GalleryMedia : MediaRoot {
    // Registers each picture path that build() hands to a builder below, so a path changed in one
    // place must be changed in the other.
    GalleryMedia() {
        add_image("assets/game/items/item_clean_water_v1.png", QColor(0x4f7d95));
        add_image("assets/game/items/item_pistol_v1.png", QColor(0x8c6a5a));
        add_image("assets/game/items/item_toolbox_v1.png", QColor(0x6a7f8c));
        add_image("assets/game/items/item_canned_food_v1.png", QColor(0xa0783c));
        add_art("assets/game/shelter/kitchen_room_clear_v6.png", QColor(0x5d6b63),
                QColor(0x3a2f25));
        add_art("assets/game/shelter/surface_security_yard_fog_v1.png", QColor(0x6d7a80),
                QColor(0x2e2b27));
    }
};

// Googletest makes a new fixture object for each test, so the large text switched on in the first
// test cannot reach the second.
class KitGallery : public ::testing::Test {
protected:
    void SetUp() override { build(); }

    // The canvas: the page background with every builder's control in a column.
    void build() {
        canvas.setObjectName("Gallery");
        canvas.setAutoFillBackground(true);
        QPalette page = canvas.palette();
        page.setColor(QPalette::Window, MainScreen::COLOR_BACKGROUND);
        canvas.setPalette(page);
        auto* outer = new QVBoxLayout(&canvas);
        outer->setContentsMargins(0, 0, 0, 0);
        QWidget* margin = main._content_margin();
        outer->addWidget(margin);
        // The stretch takes the height the controls do not need, so on a 1920 px canvas they stay
        // packed at the top.
        outer->addStretch(1);
        // The cast is unchecked: it relies on _content_margin() returning a widget whose layout is
        // a QVBoxLayout. Widgets added to this column become descendants of the canvas, so
        // findChild() can reach them and the canvas deletes them.
        auto* column = static_cast<QVBoxLayout*>(margin->layout());
        column->setSpacing(18);

        column->addWidget(main._title_label("避难所工具箱"));
        column->addWidget(main._section_label("按钮与选择"));
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(14);
        // The second argument serves as the object name: both tests look this button up again as
        // "Plain".
        buttons->addWidget(main._button("普通", "Plain"));
        KitButton* selected = main._button("已选中", "Selected");
        main._set_button_selected(selected, true);
        buttons->addWidget(selected);
        KitButton* disabled = main._button("不可用", "Disabled");
        disabled->setEnabled(false);
        buttons->addWidget(disabled);
        KitButton* pressed = main._button("按下", "Pressed");
        // setDown() gives the pressed look without a mouse event and without emitting clicked().
        pressed->setDown(true);
        buttons->addWidget(pressed);
        column->addLayout(buttons);

        auto* icons = new QHBoxLayout;
        icons->setSpacing(14);
        KitButton* with_icon = main._button("配给", "WithIcon");
        main._apply_button_icon(with_icon, "assets/game/items/item_clean_water_v1.png");
        icons->addWidget(with_icon);
        KitButton* card = main._image_card_button("街角药店 · 距离很远的一趟搜索", "ImageCard");
        main._apply_button_icon(card, "assets/game/items/item_toolbox_v1.png", 84);
        icons->addWidget(card, 1);
        column->addLayout(icons);

        auto* navigation = new QHBoxLayout;
        navigation->setSpacing(8);
        const QStringList tabs = {"避难所", "探索", "通讯", "居民", "管理"};
        for (int i = 0; i < tabs.size(); ++i) {
            KitButton* tab = main._button(tabs[i], QStringLiteral("Nav%1").arg(i));
            main._set_navigation_button_selected(tab, i == 0);
            navigation->addWidget(tab);
        }
        column->addLayout(navigation);

        column->addWidget(main._section_label("文字"));
        column->addWidget(main._body_label(
            "夜里气温骤降，壁炉需要柴火。今天派谁外出搜索，谁留在大厅值守，都要在天黑前决定。"));
        column->addWidget(main._empty_label("仓库里还没有这类物资"));
        auto* elided = new ElidedLabel("一行放不下的长说明会在末尾用省略号收起，不会挤出边框之外");
        pixel_font::set_text_size(elided, 28);
        elided->setColor(MainScreen::COLOR_MUTED);
        // The text has 28 full-width characters, roughly 784 px at size 28, so a fixed 520 px
        // forces the ellipsis at either canvas width.
        elided->setFixedWidth(520);
        column->addWidget(elided);
        auto* bar = main._goal_progress_bar("GoalProgress");
        bar->setRange(0, 100);
        bar->setValue(62);
        column->addWidget(bar);

        column->addWidget(main._section_label("卡片"));
        StylePanel* pressure =
            main._day_one_pressure_card("补给告急", "SupplyDecision", "安排配给",
                                        "assets/game/items/item_clean_water_v1.png", [] {});
        column->addWidget(pressure);
        auto* cards = new QHBoxLayout;
        cards->setSpacing(18);
        StylePanel* supply =
            main._management_summary_card("食水储备", "SupplyCard", "查看配给", "survival",
                                          "assets/game/shelter/kitchen_room_clear_v6.png",
                                          "assets/game/items/item_clean_water_v1.png");
        // Both summary cards name their bar "Progress", so the search starts from the card; from
        // the canvas it would return just one of the two. The result is used without a null check,
        // so the card must contain such a bar.
        supply->findChild<KitProgressBar*>("Progress")->setValue(40);
        cards->addWidget(supply);
        StylePanel* defense =
            main._management_summary_card("夜间防御", "DefenseCard", "查看防御", "survival",
                                          "assets/game/shelter/surface_security_yard_fog_v1.png",
                                          "assets/game/items/item_pistol_v1.png");
        defense->findChild<KitProgressBar*>("Progress")->setValue(75);
        cards->addWidget(defense);
        column->addLayout(cards);

        auto* tints = new QHBoxLayout;
        for (const QColor& tint : {QColor(Qt::white), QColor(0xb79959), QColor(0x6f8fd0)}) {
            auto* picture = new TintedPicture;
            picture->set_image(
                main._load_runtime_texture("assets/game/items/item_canned_food_v1.png"));
            picture->set_tint(tint);
            picture->setFixedSize(96, 96);
            tints->addWidget(picture);
        }
        // Without this stretch the row would spread the three fixed 96 px pictures across its
        // whole width.
        tints->addStretch(1);
        column->addLayout(tints);

        // Runs on the finished tree, so a control added to the gallery belongs above this call.
        main._enforce_mobile_scale(&canvas);
    }

    void grab(const QSize& size, const QString& file) {
        canvas.resize(size);
        canvas.show();
        QApplication::processEvents();
        const QImage shot = canvas.grab().toImage();
        // A window's layout does not let it shrink below its minimum size, so controls that need
        // 1100 px would give a shot 1100 wide and fail the 1080 case. The shot is measured in
        // device pixels, so the check also needs a pixel ratio of 1.
        EXPECT_EQ(shot.size(), size);
        EXPECT_TRUE(shot.save(test_paths::output_dir() + "/" + file)) << file.toStdString();
    }

    // Every control lies inside the canvas: nothing is pushed past its right or bottom edge.
    void expect_everything_fits() {
        for (QWidget* w : canvas.findChildren<QWidget*>()) {
            // Before the canvas is shown every control counts as invisible and would be skipped,
            // so grab() has to run first.
            if (!w->isVisible()) continue;
            // A widget's own position is relative to its parent, so it is mapped to the canvas
            // before comparing. On a 1080 px canvas a control 80 px wide fits at x 1000 and fails
            // at x 1001.
            const QRect on_canvas(w->mapTo(&canvas, QPoint(0, 0)), w->size());
            EXPECT_TRUE(canvas.rect().contains(on_canvas))
                << w->objectName().toStdString() << " at " << on_canvas.x() << "," << on_canvas.y()
                << " " << on_canvas.width() << "x" << on_canvas.height();
        }
    }

    GalleryMedia media;  // before the main screen, which loads its pictures when it is made
    MainScreen main;
    // Declared last and so destroyed first: the controls go while the main screen that built them
    // still exists.
    QWidget canvas;
};

TEST_F(KitGallery, PortraitAndWideWithLargeTextOffAndOn) {
    grab(QSize(1080, 1920), "kit_gallery_1080.png");
    // Fit is checked at 1080, the narrower width, where the controls have the least room.
    expect_everything_fits();
    grab(QSize(1600, 1920), "kit_gallery_wide.png");

    // Large text applies to the recorded base sizes of the whole tree.
    main.large_text_enabled = true;
    main._apply_large_text_scale(&canvas, main_screen_ui_factory::LARGE_TEXT_FACTOR);
    EXPECT_EQ(pixel_font::text_size(canvas.findChild<KitButton*>("Plain")), 37);
    grab(QSize(1080, 1920), "kit_gallery_1080_large.png");
    expect_everything_fits();
    grab(QSize(1600, 1920), "kit_gallery_wide_large.png");

    // Going back to 1.0 must give 32 again. Scaling the current 37 by 1.0 would leave it at 37, so
    // this shows that the factor works from the base size.
    main._apply_large_text_scale(&canvas, 1.0);
    EXPECT_EQ(pixel_font::text_size(canvas.findChild<KitButton*>("Plain")), 32);
}

// The kit's own builders already meet the phone minimums; the overview card's hint (26) is the
// one the minimum pass raises.
TEST_F(KitGallery, TheMinimumPassRaisesOnlyTheOverviewHint) {
    // build() has already run the minimum pass in SetUp(), so the hints read 28 here and not the
    // 26 they were built with.
    for (KitLabel* hint : canvas.findChildren<KitLabel*>("Hint"))
        EXPECT_EQ(pixel_font::text_size(hint), 28);
    EXPECT_EQ(pixel_font::text_size(canvas.findChild<KitButton*>("Plain")), 32);
    EXPECT_EQ(pixel_font::text_size(canvas.findChild<KitButton*>("ImageCard")), 30);
    EXPECT_EQ(canvas.findChild<KitButton*>("ImageCard")->minimumHeight(), 148);
    EXPECT_EQ(canvas.findChild<KitButton*>("Plain")->minimumHeight(), 104);
}

}  // namespace
