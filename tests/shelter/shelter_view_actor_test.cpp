// Resident figures: where they stand, how big, in which draw order, and what they draw.

#include "shelter/resident_actor.h"

#include "shelter/shelter_view_fixture.h"
#include "support/test_paths.h"
#include "ui/texture_cache.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The expected numbers are written with up to four decimals, so their rounding alone can be off by
// 0.00005.
constexpr double kTolerance = 1e-4;

ResidentPost post_at(const QString& task_id, const QString& slot_id, QPointF position,
                     const QString& pose = ResidentTaskController::POSE_STANDING) {
    ResidentPost post;
    post.resident_id = QStringLiteral("mia");
    post.display_name = QStringLiteral("米娅");
    post.task_id = task_id;
    post.task_label = ResidentTaskController::TASK_LABELS.value(task_id);
    post.room_id = ResidentTaskController::get_task_room(task_id);
    // The viewed room is set to the task's own room, so a figure with this post is shown by
    // default. Tests about visibility change it afterwards.
    post.viewed_room_id = post.room_id;
    post.slot_id = slot_id;
    post.position_normalized = position;
    post.pose_id = pose;
    return post;
}

// Reads the position from the controller's own table, so the tests follow the real slots. An
// unknown slot marks the test as failed but still returns (0, 0), since a fatal assertion can't be
// used in a function that returns a value.
QPointF slot_position(const QString& task_id, const QString& slot_id) {
    for (const TaskSlot& slot : ResidentTaskController::TASK_SLOTS.value(task_id)) {
        if (slot.slot_id == slot_id) return slot.position;
    }
    ADD_FAILURE() << "no slot " << slot_id.toStdString();
    return {};
}

// An opaque block of `inner` with a transparent border of `border` on every side.
QImage bordered(QSize inner, int border, QColor colour = QColor(200, 80, 60)) {
    // The border is added on both sides: an 80 x 240 block with a border of 100 makes a 280 x 440
    // picture.
    QImage image(inner.width() + 2 * border, inner.height() + 2 * border, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(border, border), inner), colour);
    return image;
}

// Gives each test a 720 x 960 layer and one figure that has no post yet. The tests give it one
// with enter_scene and then apply_post, in that order, and add() does the same for further
// figures.
class Figure : public ::testing::Test {
protected:
    void SetUp() override {
        layer.resize(720, 960);
        actor = new ResidentActor(&layer);
    }
    ResidentActor* add(const ResidentPost& post, const QImage& standing = {},
                       const QImage& lying = {}) {
        auto* figure = new ResidentActor(&layer);
        // Empty images stand for a figure without that picture. The new figure is a child of the
        // layer, which deletes it.
        figure->enter_scene(post, standing, lying);
        figure->apply_post(post);
        return figure;
    }

    QWidget layer;
    ResidentActor* actor = nullptr;
};

}  // namespace

TEST_F(Figure, StandsAtTheSlotFractionsScaledByDepth) {
    const ResidentPost post =
        post_at("idle", "hall_right_floor", slot_position("idle", "hall_right_floor"));
    actor->enter_scene(post, bordered({40, 120}, 0), {});
    actor->apply_post(post);
    actor->set_bottom_ui_safe_margin(320);
    // The slot is at (0.62, 0.655) of the layer: 0.62 * 720 = 446.4 and 0.655 * 960 = 628.8. The
    // margin allows y up to 960 - 320 = 640, so it changes nothing here.
    EXPECT_NEAR(actor->placed_position().x(), 446.4, kTolerance);
    EXPECT_NEAR(actor->placed_position().y(), 628.8, kTolerance);
    EXPECT_EQ(actor->depth_layer(), 6);
    EXPECT_NEAR(actor->depth_scale(), 0.8937, kTolerance);
    // The standing height is 35 percent of the layer's width, 0.35 * 720 = 252, before the depth
    // scale. The 40 x 120 picture then makes the width 252 * 40 / 120 = 84.
    EXPECT_NEAR(actor->display_height(), 252.0, kTolerance);
    // The used rectangle's aspect, with the feet on the slot point.
    EXPECT_NEAR(actor->pose_rect().width(), 84.0, kTolerance);
    // The pose rectangle is measured from the slot point and isn't scaled by depth yet. A bottom
    // of 0 puts the feet on the point, and the drawn picture lies above it.
    EXPECT_NEAR(actor->pose_rect().bottom(), 0.0, kTolerance);
    EXPECT_NEAR(actor->pose_rect().center().x(), 0.0, kTolerance);
    // The widget holds the whole scaled drawing around that point.
    const QRectF drawn(actor->placed_position() + actor->pose_rect().topLeft() * 0.8937,
                       actor->pose_rect().size() * 0.8937);
    // Widget geometry is in whole pixels, so the drawn area is shrunk by 1 px on each side to
    // allow for rounding.
    EXPECT_TRUE(QRectF(actor->geometry()).contains(drawn.adjusted(1, 1, -1, -1)));
}

TEST_F(Figure, TheCompactMarginLiftsOnlyThePositionNotTheDepth) {
    const ResidentPost post =
        post_at("organize", "warehouse_center", slot_position("organize", "warehouse_center"));
    actor->enter_scene(post, bordered({40, 120}, 0), {});
    actor->apply_post(post);
    actor->set_bottom_ui_safe_margin(460);
    // The slot's own y is 0.76 * 960 = 729.6, and the margin caps it at 960 - 460 = 500. The depth
    // scale still comes from 0.76, so the figure moves up without shrinking.
    EXPECT_NEAR(actor->placed_position().y(), 500.0, kTolerance);
    EXPECT_NEAR(actor->depth_scale(), 0.9707, kTolerance);
    actor->set_bottom_ui_safe_margin(320);
    EXPECT_NEAR(actor->placed_position().y(), 640.0, kTolerance);
    actor->set_bottom_ui_safe_margin(-50);  // never below 0
    EXPECT_EQ(actor->bottom_ui_safe_margin(), 0.0);
    EXPECT_NEAR(actor->placed_position().y(), 729.6, kTolerance);
    // A layer shorter than the margin puts the point above the layer's top.
    actor->set_bottom_ui_safe_margin(1200);
    // The cap is 960 - 1200 = -240 and isn't held at 0.
    EXPECT_NEAR(actor->placed_position().y(), -240.0, kTolerance);
}

TEST(FigureDepth, LayerComesFromTheSinglePrecisionY) {
    struct Case {
        const char* task;
        const char* slot;
        int layer;
        double scale;
    };
    const Case cases[] = {
        {"idle", "hall_right_floor", 6, 0.8937},
        {"idle", "hall_center_floor", 6, 0.8717},
        {"cook", "kitchen_stove", 7, 0.9377},
        {"cook", "kitchen_prep", 6, 0.9267},
        {"cook", "kitchen_table", 7, 0.9487},
        {"repair", "workshop_radio", 6, 0.9047},
        {"repair", "workshop_floor", 7, 0.9560},
        {"rest", "bedroom_door_aisle", 6, 0.9083},
        {"organize", "warehouse_right_shelf", 6, 0.9267},
        {"organize", "warehouse_center", 7, 0.9707},
    };
    // The scales fit 0.78 + (y - 0.5) * 0.22 / 0.3: for y = 0.655 that is 0.8937. The layers fit
    // the tenths of y, rounded down. The prep slot at 0.7 is the edge case: in single precision
    // 0.7 is slightly smaller, so it gives 6, where a double would give 7.
    for (const Case& c : cases) {
        const QPointF p = slot_position(c.task, c.slot);
        EXPECT_EQ(ResidentActor::depth_layer_for(p.y()), c.layer) << c.slot;
        EXPECT_NEAR(ResidentActor::depth_scale_for(p.y()), c.scale, kTolerance) << c.slot;
    }
    // Outside the sloped range the scale is held at its ends, so a figure far back never gets
    // smaller than 0.78 and one in front never larger than 1.
    EXPECT_EQ(ResidentActor::depth_scale_for(0.3), 0.78);
    EXPECT_EQ(ResidentActor::depth_scale_for(0.95), 1.0);
}

TEST_F(Figure, AFigureAtTheStoveIsDrawnOverOneAtThePrepTable) {
    // Added stove first, so only the depth layer can put it on top.
    ResidentPost stove = post_at("cook", "kitchen_stove", slot_position("cook", "kitchen_stove"));
    ResidentPost prep = post_at("cook", "kitchen_prep", slot_position("cook", "kitchen_prep"));
    prep.resident_id = QStringLiteral("yun");
    ResidentActor* at_stove = add(stove, bordered({40, 120}, 0));
    ResidentActor* at_prep = add(prep, bordered({40, 120}, 0));
    const QObjectList order = layer.children();
    // Qt paints later children over earlier ones, so a higher index means on top. The stove's
    // depth layer is 7 and the prep table's 6, which must override the order they were added in.
    EXPECT_GT(order.indexOf(at_stove), order.indexOf(at_prep));
    // Moving the prep figure to the front row puts it over the stove, in child order.
    prep.position_normalized = slot_position("cook", "kitchen_table");
    // The kitchen table is in depth layer 7, like the stove, so this also covers the order of two
    // figures within one layer.
    at_prep->apply_post(prep);
    // The child list is read again, because the copy taken above doesn't follow the move.
    EXPECT_GT(layer.children().indexOf(at_prep), layer.children().indexOf(at_stove));
}

TEST_F(Figure, ATransparentBorderCostsNoSizeAndTheFeetTouchTheSlot) {
    const ResidentPost post =
        post_at("idle", "hall_right_floor", slot_position("idle", "hall_right_floor"));
    const QImage picture = bordered({80, 240}, 100, QColor(30, 200, 90));
    actor->enter_scene(post, picture, {});
    actor->apply_post(post);
    actor->set_bottom_ui_safe_margin(320);
    EXPECT_EQ(actor->standing_used_rect(), QRect(100, 100, 80, 240));
    // If the border counted, the 252 px would cover the full 440 px of the picture and the block
    // itself would be only about 137 px high.
    EXPECT_NEAR(actor->pose_rect().height(), 252.0, kTolerance);
    EXPECT_NEAR(actor->pose_rect().width(), 84.0, kTolerance);

    // The lowest painted green pixel sits on the slot point, centred across it.
    layer.setAttribute(Qt::WA_DontShowOnScreen);
    layer.show();
    const QImage shot = layer.grab().toImage();
    const QPoint slot = actor->placed_position().toPoint();
    // The starting values lie outside any picture, so if no green pixel is found the checks below
    // fail instead of passing by chance.
    int lowest_green = -1, left = INT_MAX, right = -1;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The block is painted in (30, 200, 90). The wide limits also take in pixels blended a
            // little by scaling, but not greys, whose red and green are equal.
            if (c.green() > 150 && c.red() < 90) {
                lowest_green = std::max(lowest_green, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // The block's bottom edge lies on the slot point, so its last painted row is the one above it.
    EXPECT_NEAR(lowest_green, slot.y() - 1, 1);
    EXPECT_NEAR((left + right) / 2.0, slot.x(), 1.5);
    // 84 px at a depth scale of 0.8937 is about 75 px on screen.
    EXPECT_NEAR(right - left + 1, 84 * actor->depth_scale(), 2);
}

TEST_F(Figure, RestingLiesOnlyWithALyingPicture) {
    const QPointF bed = slot_position("rest", "bedroom_left_bed");
    ResidentPost post =
        post_at("rest", "bedroom_left_bed", bed, ResidentTaskController::POSE_SLEEPING);
    // A fraction of the lying picture's used rectangle, not of the whole picture with its border.
    // It is the point that must lie on the slot.
    post.sleep_anchor_in_visible_rect = QPointF(0.78, 0.5);
    ResidentActor* without = add(post, bordered({40, 120}, 0));
    // The post asks for sleeping, but without a lying picture the figure falls back to standing,
    // with the standing height and the feet on the slot.
    EXPECT_FALSE(without->is_sleeping());
    EXPECT_NEAR(without->display_height(), 720 * 0.35, kTolerance);
    EXPECT_NEAR(without->pose_rect().bottom(), 0.0, kTolerance);  // stands on the bed slot

    ResidentActor* lying = add(post, bordered({40, 120}, 0), bordered({200, 60}, 10));
    EXPECT_TRUE(lying->is_sleeping());
    EXPECT_NEAR(lying->display_height(), 720 * 0.32, kTolerance);
    const QRectF pose = lying->pose_rect();
    // Lying uses 32 percent of the layer's width as height: 0.32 * 720 = 230.4. The used 200 x 60
    // area, with the border of 10 left out, makes it 768 wide.
    EXPECT_NEAR(pose.width(), 720 * 0.32 * 200.0 / 60.0, kTolerance);
    // The bed's anchor point of the used rectangle lies on the slot.
    EXPECT_NEAR(pose.left() + 0.78 * pose.width(), 0.0, kTolerance);
    EXPECT_NEAR(pose.top() + 0.5 * pose.height(), 0.0, kTolerance);
    // No shadow while lying: the widget's bottom is the picture's, not a shadow's.
    EXPECT_LT(lying->geometry().bottom(),
              lying->placed_position().y() + pose.bottom() * lying->depth_scale() + 4);
}

TEST_F(Figure, ResizingTheLayerKeepsTheFractions) {
    const ResidentPost post =
        post_at("cook", "kitchen_table", slot_position("cook", "kitchen_table"));
    actor->enter_scene(post, bordered({40, 120}, 0), {});
    actor->apply_post(post);
    actor->set_bottom_ui_safe_margin(0);
    actor->hide();  // hidden figures are placed too
    layer.setAttribute(Qt::WA_DontShowOnScreen);
    // Qt puts off resize events for a hidden widget. The layer has to be shown first, so that the
    // resize below reaches the figure at once.
    layer.show();
    layer.resize(1080, 1920);
    EXPECT_NEAR(actor->placed_position().x(), 0.68f * 1080.0, kTolerance);
    EXPECT_NEAR(actor->placed_position().y(), double(0.73f) * 1920.0, kTolerance);
    // The height follows the layer's width and not its height: 0.35 * 1080 = 378.
    EXPECT_NEAR(actor->display_height(), 1080 * 0.35, kTolerance);
}

TEST_F(Figure, AFigureWithoutALayerSizeIsNotPlacedUntilTheLayerIsSized) {
    QWidget unsized;
    unsized.setAttribute(Qt::WA_DontShowOnScreen);
    unsized.show();
    unsized.resize(0, 0);
    auto* figure = new ResidentActor(&unsized);
    const ResidentPost post =
        post_at("idle", "hall_left_floor", slot_position("idle", "hall_left_floor"));
    figure->enter_scene(post, bordered({40, 120}, 0), {});
    figure->apply_post(post);
    // Without a size the fractions have nothing to scale, so the position keeps its default. The
    // post isn't lost: the resize below places the figure with no further call.
    EXPECT_EQ(figure->placed_position(), QPointF());
    unsized.resize(1000, 1000);
    EXPECT_NEAR(figure->placed_position().x(), 380.0, 1e-3);
}

TEST_F(Figure, ShownOnlyInItsRoomAndWhenNotHiddenFromOutside) {
    ResidentPost post = post_at("cook", "kitchen_stove", slot_position("cook", "kitchen_stove"));
    post.viewed_room_id = game_ids::ROOM_HALL;
    actor->enter_scene(post, {}, {});
    actor->apply_post(post);
    EXPECT_FALSE(actor->is_shown());
    // Checks isHidden and not isVisible, because the layer itself is never shown here and a child
    // of an unshown parent is never visible.
    EXPECT_TRUE(actor->isHidden());
    post.viewed_room_id = game_ids::ROOM_KITCHEN;
    actor->apply_post(post);
    EXPECT_TRUE(actor->is_shown());
    EXPECT_FALSE(actor->isHidden());
    // The rooms still match at this point, so this flag alone has to hide the figure.
    post.externally_hidden = true;
    actor->apply_post(post);
    EXPECT_TRUE(actor->isHidden());
}

TEST_F(Figure, WithoutAPictureOnlyTheShadowAndTagAreDrawn) {
    const ResidentPost post =
        post_at("guard", "hall_window", slot_position("guard", "hall_window"));
    actor->enter_scene(post, {}, {});
    actor->apply_post(post);
    EXPECT_FALSE(actor->has_standing_picture());
    EXPECT_TRUE(actor->pose_rect().isEmpty());
    // The tag is the display name and the task's label joined by a dot, both taken from the post.
    EXPECT_EQ(actor->name_tag_text(), "米娅 · 警戒");
    // The tag sits just above the slot point when there is no picture to stand it on.
    EXPECT_LT(actor->geometry().top(),
              actor->placed_position().y() - 31 * actor->depth_scale() + 1);
    layer.setAttribute(Qt::WA_DontShowOnScreen);
    layer.show();
    const QImage shot = actor->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST(FigurePictures, UsedRectangleOfAPicture) {
    // A null picture has no used area at all, unlike a fully transparent one, which counts as used
    // in full.
    EXPECT_TRUE(ResidentActor::used_rect_of(QImage()).isEmpty());
    QImage opaque(30, 50, QImage::Format_RGB32);
    opaque.fill(Qt::gray);
    EXPECT_EQ(ResidentActor::used_rect_of(opaque), QRect(0, 0, 30, 50));
    QImage clear(30, 50, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // With no visible pixel to bound it, the whole picture is taken, so the figure keeps a size
    // and an aspect to divide by.
    EXPECT_EQ(ResidentActor::used_rect_of(clear), QRect(0, 0, 30, 50));
    EXPECT_EQ(ResidentActor::used_rect_of(bordered({4, 9}, 7)), QRect(7, 7, 4, 9));
    // One faint pixel counts: only fully transparent ones are margin.
    clear.setPixelColor(3, 44, QColor(0, 0, 0, 1));
    EXPECT_EQ(ResidentActor::used_rect_of(clear), QRect(3, 44, 1, 1));
}

// The shipped art is indexed; its pixels are read through the palette and give the rectangle
// the same picture has in full colour.
TEST(FigurePictures, AnIndexedPictureHasTheUsedRectangleOfItsFullColourCopy) {
    // Makes an indexed copy that keeps just what matters here, the alpha. It works for pictures
    // whose alpha is 0, 1 or full; anything above 1 becomes the opaque entry, and the colours may
    // differ.
    const auto indexed = [](const QImage& picture) {
        QImage out(picture.size(), QImage::Format_Indexed8);
        // Entry 1 has an alpha of 1 and has to count as used. A check of the index, or one that
        // treats faint entries as clear, would give a wrong rectangle.
        out.setColorTable({qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 1), qRgba(200, 80, 60, 255)});
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int alpha = qAlpha(picture.pixel(x, y));
                out.setPixel(x, y, alpha == 0 ? 0 : alpha == 1 ? 1 : 2);
            }
        return out;
    };
    QImage faint(30, 50, QImage::Format_ARGB32);
    faint.fill(Qt::transparent);
    faint.setPixelColor(3, 44, QColor(0, 0, 0, 1));
    QImage clear(30, 50, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QImage offset(60, 40, QImage::Format_ARGB32);
    offset.fill(Qt::transparent);
    // The temporary painter ends with this statement, before the image is read. The bar has 12 px
    // above it and 25 below, so a rectangle with top and bottom mixed up would be noticed.
    QPainter(&offset).fillRect(QRect(5, 12, 50, 3), Qt::red);
    struct Case {
        QImage picture;
        QRect used;
    };
    for (const Case& c :
         {Case{bordered({4, 9}, 7), QRect(7, 7, 4, 9)}, Case{faint, QRect(3, 44, 1, 1)},
          Case{clear, QRect(0, 0, 30, 50)}, Case{offset, QRect(5, 12, 50, 3)}}) {
        EXPECT_EQ(ResidentActor::used_rect_of(c.picture), c.used);
        const QImage copy = indexed(c.picture);
        // An indexed picture has an alpha channel when its palette holds a colour that isn't
        // opaque. Without one, the copy would count as used in full and the comparison would test
        // nothing.
        ASSERT_TRUE(copy.hasAlphaChannel());
        EXPECT_EQ(ResidentActor::used_rect_of(copy), c.used);
    }
}

// A figure given its pictures' paths reads them only once it shows: the roster's figures in
// other rooms, or not joined yet, cost nothing at start.
TEST(FigurePictures, AFigureReadsItsPicturesOnceItIsFirstShown) {
    shelter_view_test::ArtRoot art;
    const QImage standing = bordered({80, 240}, 100);
    const QImage lying = bordered({200, 60}, 10);
    ASSERT_TRUE(art.write(QStringLiteral("assets/figure/standing.png"), standing));
    ASSERT_TRUE(art.write(QStringLiteral("assets/figure/lying.png"), lying));
    QWidget layer;
    layer.resize(720, 960);
    layer.setAttribute(Qt::WA_DontShowOnScreen);
    layer.show();
    ResidentPost post =
        post_at("idle", "hall_right_floor", slot_position("idle", "hall_right_floor"));
    post.static_texture = QStringLiteral("assets/figure/standing.png");
    post.sleep_texture = QStringLiteral("assets/figure/lying.png");
    post.viewed_room_id = QStringLiteral("kitchen");

    TextureCache& cache = TextureCache::shared();
    // The cache is shared by the whole process, so earlier tests may have read files already. The
    // checks compare with this count and not with 0.
    const int reads = cache.disk_reads();
    auto* figure = new ResidentActor(&layer);
    // This form takes no images, so the figure has to get them from the two paths in the post.
    figure->enter_scene(post);
    figure->apply_post(post);
    EXPECT_EQ(cache.disk_reads(), reads);
    EXPECT_FALSE(figure->isVisible());

    post.viewed_room_id = post.room_id;
    figure->apply_post(post);
    // The first showing reads both pictures, the lying one too, although the figure is standing.
    EXPECT_EQ(cache.disk_reads(), reads + 2);
    EXPECT_TRUE(figure->isVisible());
    EXPECT_EQ(figure->standing_used_rect(), QRect(100, 100, 80, 240));
    EXPECT_EQ(figure->lying_used_rect(), QRect(10, 10, 200, 60));
    // Placed as a figure handed its pictures at once.
    auto* handed = new ResidentActor(&layer);
    handed->enter_scene(post, standing, lying);
    handed->apply_post(post);
    // Equal geometry shows that the figure was placed again after its late read, since its size
    // depends on the picture.
    EXPECT_EQ(figure->geometry(), handed->geometry());
}

// A figure keeps its drawing between paints; whatever changes it (a new post, a resize of the
// layer, its tab hidden and shown again) it paints what a figure drawn afresh paints.
TEST(FigurePictures, AKeptDrawingFollowsEveryChangeOfTheFigure) {
    QWidget tab;
    tab.resize(720, 960);
    tab.setAttribute(Qt::WA_DontShowOnScreen);
    // The layer sits inside a tab, so hiding the tab hides the figure through its parents and not
    // through its own state.
    auto* layer = new QWidget(&tab);
    layer->resize(720, 960);
    tab.show();
    const QImage standing = bordered({80, 240}, 10);
    const QImage lying = bordered({200, 60}, 10, QColor(40, 90, 160));
    ResidentPost post =
        post_at("idle", "hall_right_floor", slot_position("idle", "hall_right_floor"));
    auto* figure = new ResidentActor(layer);
    figure->enter_scene(post, standing, lying);
    figure->apply_post(post);
    // Compares the figure with a new one built from the current post. The post is captured by
    // reference, so a change made before the call applies to both.
    const auto same_as_fresh = [&](const char* after) {
        auto* fresh = new ResidentActor(layer);
        fresh->enter_scene(post, standing, lying);
        fresh->apply_post(post);
        // Checked first, and fatal, because grabs of different sizes could not be equal and would
        // hide the real cause.
        ASSERT_EQ(figure->geometry(), fresh->geometry()) << after;
        EXPECT_EQ(figure->grab().toImage(), fresh->grab().toImage()) << after;
        // Removed at once, so the layer holds just the one figure when the next change is made.
        delete fresh;
    };
    same_as_fresh("entering");
    post.task_id = game_ids::TASK_GUARD;
    post.task_label = ResidentTaskController::TASK_LABELS.value(post.task_id);
    figure->apply_post(post);
    same_as_fresh("a new task");
    // The task is still guard, so lying down follows from the pose and the lying picture, not from
    // a resting task.
    post.pose_id = ResidentTaskController::POSE_SLEEPING;
    figure->apply_post(post);
    ASSERT_TRUE(figure->is_sleeping());
    same_as_fresh("lying down");
    // The lying height drops from 230.4 to 0.32 * 540 = 172.8, so a drawing kept at the old size
    // would differ.
    layer->resize(540, 960);
    same_as_fresh("a narrower layer");
    tab.hide();
    tab.show();
    same_as_fresh("its tab shown again");
}

// On a scaled canvas (a window smaller than the game's canvas) the figure is drawn whole, at
// the canvas's scale: what it covers is the unscaled figure's footprint, scaled.
TEST(FigurePictures, AFigureOnAScaledCanvasIsDrawnWhole) {
    QWidget layer;
    layer.resize(720, 960);
    layer.setAttribute(Qt::WA_DontShowOnScreen);
    layer.show();
    const ResidentPost post =
        post_at("idle", "hall_right_floor", slot_position("idle", "hall_right_floor"));
    auto* figure = new ResidentActor(&layer);
    figure->enter_scene(post, bordered({80, 240}, 10), {});
    figure->apply_post(post);
    // The part of the picture that is not the transparent background.
    const auto footprint = [&](double scale) {
        // The canvas shrinks with the painter: a scale of 0.5 gives 360 x 480, which holds the
        // whole layer.
        QImage canvas(QSize(720, 960) * scale, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.scale(scale, scale);
        layer.render(&painter);
        painter.end();
        // Starts empty and grows by each pixel that is more than half opaque, so faint, smoothed
        // edges don't widen it.
        QRect used;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (qAlpha(canvas.pixel(x, y)) > 128) used |= QRect(x, y, 1, 1);
        return used;
    };
    const QRect whole = footprint(1.0), half = footprint(0.5);
    // Two empty footprints would agree with each other, so the unscaled one has to hold something
    // first.
    ASSERT_FALSE(whole.isEmpty());
    // The 2 px allow for rounding and for edge pixels that fall on the other side of the alpha
    // limit at half size. A figure clipped on one side would miss by more.
    EXPECT_NEAR(half.left(), whole.left() / 2.0, 2);
    EXPECT_NEAR(half.right(), whole.right() / 2.0, 2);
    EXPECT_NEAR(half.top(), whole.top() / 2.0, 2);
    EXPECT_NEAR(half.bottom(), whole.bottom() / 2.0, 2);
}
