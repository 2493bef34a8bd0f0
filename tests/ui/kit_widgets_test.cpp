#include "ui/canvas_view.h"
#include "ui/fill_parent.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/pixel_font.h"
#include "ui/style_box.h"
#include "ui/style_panel.h"
#include "ui/texture_cache.h"

#include "support/image_compare.h"
#include "support/media_root.h"
#include "support/qt_print.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(TextureCache, ImagesNobodyHoldsGoOncePastTheBudgetAndAreReadAgain) {
    MediaRoot media;
    media.add_image("assets/game/a.png", Qt::red, QSize(64, 64));
    media.add_image("assets/game/b.png", Qt::green, QSize(64, 64));
    TextureCache cache;
    QImage held = cache.load("assets/game/a.png");
    ASSERT_FALSE(held.isNull());
    cache.load("assets/game/b.png");  // nobody keeps this one
    EXPECT_EQ(cache.disk_reads(), 2);
    cache.set_budget_bytes(held.sizeInBytes());
    EXPECT_EQ(cache.cached_bytes(), held.sizeInBytes());
    cache.load("assets/game/a.png");
    EXPECT_EQ(cache.disk_reads(), 2);
    cache.load("assets/game/b.png");
    EXPECT_EQ(cache.disk_reads(), 3);
}

TEST(TextureCache, MissesAreRememberedAndTheRootIsPartOfThePath) {
    TextureCache cache;
    {
        MediaRoot media;
        EXPECT_TRUE(cache.load("assets/game/c.png").isNull());
        EXPECT_TRUE(cache.load("assets/game/c.png").isNull());
        EXPECT_EQ(cache.disk_reads(), 1);
    }
    MediaRoot other;
    other.add_image("assets/game/c.png", Qt::blue);
    EXPECT_FALSE(cache.load("assets/game/c.png").isNull());
    EXPECT_TRUE(cache.load("   ").isNull());
}

// A picture decoded elsewhere joins the cache under its path, as if the cache had read it; a
// path the cache holds keeps its own picture.
TEST(TextureCache, APictureReadElsewhereIsSharedAsIfLoadedHere) {
    MediaRoot media;
    media.add_image("assets/game/d.png", Qt::red, QSize(8, 8));
    TextureCache cache;
    QImage decoded(8, 8, QImage::Format_ARGB32);
    decoded.fill(Qt::yellow);
    cache.insert("assets/game/d.png", decoded);
    EXPECT_EQ(cache.load("assets/game/d.png").pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(cache.disk_reads(), 1);
    EXPECT_EQ(cache.cached_bytes(), decoded.sizeInBytes());
    QImage other(8, 8, QImage::Format_ARGB32);
    other.fill(Qt::blue);
    cache.insert("assets/game/d.png", other);
    EXPECT_EQ(cache.load("assets/game/d.png").pixelColor(0, 0), QColor(Qt::yellow));
    cache.insert("  ", other);
    EXPECT_EQ(cache.disk_reads(), 1);
}

TEST(StyleBoxPainting, BordersOfTheirOwnWidthAndTheBackgroundInside) {
    StyleBox box;
    box.background = QColor(0x303536);
    box.border = QColor(0xb79959);
    box.border_width = QMargins(5, 1, 1, 2);
    box.radius = CornerRadii::all(4);
    QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint_style_box(painter, QRectF(0, 0, 100, 60), box);
    painter.end();
    EXPECT_EQ(image.pixelColor(2, 30), box.border);  // the wide left border
    EXPECT_EQ(image.pixelColor(6, 30), box.background);
    EXPECT_EQ(image.pixelColor(50, 0), box.border);
    EXPECT_EQ(image.pixelColor(50, 58), box.border);  // two at the bottom
    EXPECT_EQ(image.pixelColor(50, 57), box.background);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // the rounded corner stays clear
}

// A box whose colours were never set (a flat button's faces) paints nothing at all.
TEST(StyleBoxPainting, UnsetColoursPaintNothing) {
    StyleBox box;
    box.border_width = QMargins(1, 1, 1, 1);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint_style_box(painter, QRectF(0, 0, 40, 40), box);
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 20).alpha(), 0);
    EXPECT_EQ(image.pixelColor(20, 20).alpha(), 0);
}

// A box put together from its style's small copy looks as if every path were filled on the spot,
// over whatever lies below, at any size and place: only the rounding of its translucent layers,
// blended once instead of one by one, may differ.
TEST(StyleBoxPainting, APanelMadeFromItsCopyMatchesOneFilledOnTheSpot) {
    struct Style {
        QColor background, border;
        QMargins border_width;
        CornerRadii radius;
        QColor shadow;
        int shadow_size;
    };
    const Style styles[] = {
        {QColor(0x303536), QColor(0xb79959), QMargins(5, 1, 1, 2), CornerRadii::all(4), {}, 0},
        {QColor(20, 30, 28, 200), QColor(183, 153, 89, 160), QMargins(1, 1, 1, 1),
         CornerRadii{18, 2, 0, 11}, QColor(0, 0, 0, 150), 8},
        {QColor(), QColor(0xb79959), QMargins(2, 2, 2, 2), CornerRadii::all(12),
         QColor(0, 0, 0, 90), 3},
        {QColor(40, 40, 40, 255), QColor(), QMargins(), CornerRadii::all(0), {}, 0},
    };
    const QRect places[] = {QRect(7, 13, 61, 53), QRect(0, 0, 300, 97), QRect(3, 2, 331, 250)};
    QImage below(340, 260, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&below);
        QLinearGradient ramp(0, 0, 340, 260);
        ramp.setColorAt(0, QColor(200, 40, 10, 255));
        ramp.setColorAt(1, QColor(10, 90, 220, 120));
        painter.fillRect(below.rect(), ramp);
    }
    for (const Style& style : styles)
        for (const QRect& place : places)
            for (const bool shadow : {false, true}) {
                StyleBox box;
                box.background = style.background;
                box.border = style.border;
                box.border_width = style.border_width;
                box.radius = style.radius;
                box.shadow_color = style.shadow;
                box.shadow_size = style.shadow_size;
                QImage copied = below, filled = below;
                QPainter a(&copied), b(&filled);
                paint_style_box(a, QRectF(place), box, shadow);
                draw_style_box(b, QRectF(place), box, shadow);
                a.end();
                b.end();
                EXPECT_LE(worst_channel_difference(copied, filled), 2) << place.width() << "x" << place.height() << " radius "
                                    << style.radius.top_left << " shadow " << shadow;
            }
}

// A bar given a new value is painted with the next frame, never inside the call: a redraw that
// moves twenty bars must not paint the window twenty times on the way.
TEST(KitProgressBar, ANewValueIsPaintedWithTheNextFrame) {
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    };
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(300, 100);
    auto* kit = new KitProgressBar(&window);
    kit->setGeometry(10, 10, 280, 12);
    auto* plain = new QProgressBar(&window);
    plain->setGeometry(10, 40, 280, 20);
    window.show();
    QCoreApplication::processEvents();
    for (QProgressBar* bar : {static_cast<QProgressBar*>(kit), plain}) {
        PaintCount count;
        bar->installEventFilter(&count);
        for (const int value : {10, 60, 100}) set_progress_value(bar, value);
        kit->setValue(35);
        EXPECT_EQ(count.paints, 0);
        EXPECT_EQ(bar->value(), bar == kit ? 35 : 100);
        QCoreApplication::processEvents();
        EXPECT_GE(count.paints, 1);
        bar->removeEventFilter(&count);
    }
}

TEST(StylePanel, ContentMarginsHoldTheLayoutInside) {
    StyleBox box;
    box.content_margin = QMargins(22, 16, 18, 16);
    StylePanel panel(box);
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* child = new QWidget;
    layout->addWidget(child);
    panel.resize(300, 200);
    panel.show();
    QApplication::processEvents();
    EXPECT_EQ(child->geometry(), QRect(22, 16, 260, 168));
}

TEST(KitLabel, ShowsAtMostItsLinesAndCanEndThemWithAnEllipsis) {
    KitLabel label(
        QStringLiteral("库存无法满足全部正常配给。请分别安排饮水和食物，确认后才会完成今日结算。"
                       "这一行还会继续写下去，直到超过两行为止，后面的内容不会显示。"));
    pixel_font::set_text_size(&label, 30);
    label.setWordWrap(true);
    label.set_max_lines(2);
    label.resize(300, 200);
    EXPECT_EQ(label.displayed_lines().size(), 2);
    EXPECT_FALSE(label.displayed_lines().last().endsWith(QStringLiteral("…")));
    EXPECT_EQ(label.heightForWidth(300), 2 * label.fontMetrics().lineSpacing());
    label.set_elide(true);
    EXPECT_TRUE(label.displayed_lines().last().endsWith(QStringLiteral("…")));
    label.setText(QStringLiteral("短"));
    EXPECT_EQ(label.displayed_lines(), QStringList{QStringLiteral("短")});
    EXPECT_EQ(label.heightForWidth(300), label.fontMetrics().lineSpacing());
}

// Kept to one line without wrapping: a line too wide ends with "…" inside the label, and a
// layout may squeeze the label down to that.
TEST(KitLabel, AnElidingOneLineLabelEndsATooWideLineWithAnEllipsis) {
    const QString text =
        QStringLiteral("仓库没有急救包；绷带和抗生素不能解除濒死，请前往药店搜集。");
    KitLabel label(text);
    pixel_font::set_text_size(&label, 30);
    label.setWordWrap(false);
    label.set_max_lines(1);
    label.resize(300, 60);
    ASSERT_GT(label.fontMetrics().horizontalAdvance(text), 300);
    // Without the ellipsis it stops at the edge, as a clip would.
    EXPECT_EQ(label.displayed_lines(), QStringList{text});

    label.set_elide(true);
    const QStringList lines = label.displayed_lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("…"))) << lines[0].toStdString();
    EXPECT_TRUE(text.startsWith(lines[0].chopped(1)));
    EXPECT_LE(label.fontMetrics().horizontalAdvance(lines[0]), 300);
    EXPECT_LT(label.minimumSizeHint().width(), 60);
    // Wide enough, the whole text shows.
    label.resize(label.fontMetrics().horizontalAdvance(text) + 2, 60);
    EXPECT_EQ(label.displayed_lines(), QStringList{text});
}

TEST(KitButton, ALineBreakGivesASecondLineThatIsCutOnItsOwn) {
    KitButton one(QStringLiteral("侧门进入"));
    KitButton two(QStringLiteral("侧门进入\n耗时 10 分钟 · 遭遇 +10% · 外围发现约 70%"));
    for (KitButton* button : {&one, &two}) pixel_font::set_text_size(button, 24);
    const int spacing = two.fontMetrics().lineSpacing();
    EXPECT_GE(two.sizeHint().height(), one.sizeHint().height() + spacing);
    // Room for the lines as painted: the Chinese glyphs come from a fallback font whose lines
    // are taller than the button's own font counts.
    for (KitButton* button : {&one, &two})
        EXPECT_GE(button->sizeHint().height(),
                  button->fontMetrics().size(0, button->text()).height());
    EXPECT_GT(two.sizeHint().width(), one.sizeHint().width());

    two.set_elide_text(true);
    two.resize(two.fontMetrics().horizontalAdvance(QStringLiteral("侧门进入")) + 40, 120);
    const QStringList lines = two.displayed_text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("侧门进入"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("…")));
}

// A selected button keeps its normal (selected) face while the pointer rests on it; pressing
// and disabling still show their own faces, and an unselected button shows hover as before.
TEST(KitButton, TheSelectedLookWinsOverHover) {
    const auto face_of = [](const QColor& background) {
        StyleBox box;
        box.background = background;
        return box;
    };
    const QColor selected(0x282d2c), hover(0x363c3a), pressed(0xb79959), disabled(0x202324);
    KitButton button;
    button.set_face(KitButton::Face::Normal, face_of(selected));
    button.set_face(KitButton::Face::Hover, face_of(hover));
    button.set_face(KitButton::Face::Pressed, face_of(pressed));
    button.set_face(KitButton::Face::Disabled, face_of(disabled));
    button.resize(120, 60);
    const auto centre = [&] { return button.grab().toImage().pixelColor(60, 30); };
    button.setAttribute(Qt::WA_UnderMouse, true);  // the pointer rests on it

    struct Case {
        bool selected, down, enabled;
        KitButton::Face face;
        QColor colour;
    } cases[] = {{false, false, true, KitButton::Face::Hover, hover},
                 {true, false, true, KitButton::Face::Normal, selected},
                 {true, true, true, KitButton::Face::Pressed, pressed},
                 {true, false, false, KitButton::Face::Disabled, disabled}};
    for (const Case& c : cases) {
        button.set_selected(c.selected);
        button.setDown(c.down);
        button.setEnabled(c.enabled);
        EXPECT_EQ(button.is_selected(), c.selected);
        EXPECT_EQ(button.current_face(), c.face) << c.selected << c.down << c.enabled;
        EXPECT_EQ(centre(), c.colour) << c.selected << c.down << c.enabled;
    }
}

TEST(FillParent, FollowsEveryResizeOfTheParent) {
    QWidget parent;
    auto* layer = new QWidget(&parent);
    parent.resize(200, 100);
    keep_filling_parent(layer);
    keep_filling_parent(layer);  // once is enough; twice changes nothing
    parent.show();
    EXPECT_EQ(layer->geometry(), QRect(0, 0, 200, 100));
    parent.resize(320, 90);
    EXPECT_EQ(layer->geometry(), QRect(0, 0, 320, 90));
}

TEST(CanvasView, ScalesToFitAndWidensTheCanvasForWideWindows) {
    EXPECT_DOUBLE_EQ(CanvasView::scale_for(QSize(540, 960)), 0.5);
    EXPECT_EQ(CanvasView::canvas_size_for(QSize(540, 960)), QSize(1080, 1920));
    EXPECT_EQ(CanvasView::canvas_size_for(QSize(1440, 1920)), QSize(1440, 1920));
    EXPECT_DOUBLE_EQ(CanvasView::scale_for(QSize(1440, 1920)), 1.0);
    // A short window: height decides, and the canvas grows sideways.
    EXPECT_DOUBLE_EQ(CanvasView::scale_for(QSize(1200, 960)), 0.5);
    EXPECT_EQ(CanvasView::canvas_size_for(QSize(1200, 960)), QSize(2400, 1920));
    // A narrow one: width decides, and the canvas grows downwards.
    EXPECT_EQ(CanvasView::canvas_size_for(QSize(540, 1200)), QSize(1080, 2400));
    EXPECT_EQ(CanvasView::fitting_window_size(QSize(1920, 1040)), QSize(585, 1040));
}

TEST(CanvasView, TheRootGetsTheCanvasSizeAndClicksLandInCanvasPixels) {
    CanvasView view;
    auto* root = new QWidget;
    auto* button = new QPushButton("确认", root);
    button->setGeometry(900, 1700, 160, 120);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    view.set_root(root);
    view.resize(540, 960);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_DOUBLE_EQ(view.scale_factor(), 0.5);
    EXPECT_EQ(root->size(), QSize(1080, 1920));
    // The button's centre (980, 1760) in canvas pixels is (490, 880) on the window.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(490, 880));
    EXPECT_EQ(clicks, 1);
    view.resize(720, 960);
    QApplication::processEvents();
    EXPECT_EQ(root->size(), QSize(1440, 1920));
}

TEST(PixelFont, TheApplicationDefaultIsAPixelSize) {
    const QFont saved = QApplication::font();
    pixel_font::install_application_font();
    EXPECT_EQ(QApplication::font().pixelSize(), pixel_font::DEFAULT_TEXT_SIZE);
    QWidget plain;
    EXPECT_EQ(pixel_font::text_size(&plain), pixel_font::DEFAULT_TEXT_SIZE);
    pixel_font::set_text_size(&plain, 41);
    EXPECT_EQ(plain.font().pixelSize(), 41);
    QApplication::setFont(saved);
}

}  // namespace
