// The shared image cache and the pictures that paint from it: one budget for everything kept,
// the copies on screen included; a hidden picture gives its copy back and finds it again; art is
// decoded only when a picture by path is painted; opaque backdrops paint opaque; a covering
// backdrop on a short card keeps only what shows.

#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"

#include "support/image_compare.h"
#include "support/media_root.h"
#include "support/qt_print.h"

#include <QPainter>
#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QImage render(QWidget& widget) {
    QImage out(widget.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    widget.render(&out);
    return out;
}

// The shared cache's budget for one test, and back after it.
class SharedBudget {
public:
    explicit SharedBudget(qint64 bytes) : before_(TextureCache::shared().budget_bytes()) {
        TextureCache::shared().set_budget_bytes(bytes);
    }
    ~SharedBudget() { TextureCache::shared().set_budget_bytes(before_); }

private:
    qint64 before_;
};

TextureCache::Preparation as_is_tinted(const QSize& size, QRgb tint) {
    TextureCache::Preparation how;
    how.tint = tint;
    how.scaled_size = size;
    how.kept = QRect(QPoint(), size);
    return how;
}

TEST(TextureCache, TheBudgetCountsWhatControlsHoldAndLetsGoOfWhatNobodyHolds) {
    MediaRoot media;
    for (const char* name : {"a", "b", "c"})
        media.add_art(QStringLiteral("assets/game/%1.png").arg(QLatin1String(name)), Qt::darkGreen,
                      Qt::darkGray, QSize(100, 100));
    TextureCache cache;
    const auto how = as_is_tinted(QSize(100, 100), qRgb(200, 180, 160));
    QImage a = cache.prepared(QStringLiteral("assets/game/a.png"), how);
    QImage b = cache.prepared(QStringLiteral("assets/game/b.png"), how);
    ASSERT_FALSE(a.isNull());
    const qint64 copy = a.sizeInBytes();
    // Two decoded pictures nobody holds, and the two copies held.
    EXPECT_EQ(cache.cached_bytes(),
              2 * copy + cache.load(QStringLiteral("assets/game/a.png")).sizeInBytes() +
                  cache.load(QStringLiteral("assets/game/b.png")).sizeInBytes());
    EXPECT_EQ(cache.copies_made(), 2);

    // Held copies count against the budget and stay; only what nobody holds goes.
    cache.set_budget_bytes(2 * copy);
    EXPECT_EQ(cache.cached_bytes(), 2 * copy);
    EXPECT_EQ(cache.idle_bytes(), 0);
    EXPECT_EQ(cache.prepared(QStringLiteral("assets/game/a.png"), how), a);
    EXPECT_EQ(cache.copies_made(), 2);

    // Let go of one: the next picture in takes its place, so the total stays in the budget.
    const QImage kept_b = b.copy();
    b = QImage();
    EXPECT_EQ(cache.idle_bytes(), copy);
    QImage c = cache.prepared(QStringLiteral("assets/game/c.png"), how);
    EXPECT_LE(cache.cached_bytes(), 2 * copy);
    // Asked for again, it is made again, the same.
    b = cache.prepared(QStringLiteral("assets/game/b.png"), how);
    EXPECT_EQ(cache.copies_made(), 4);
    EXPECT_EQ(b, kept_b);
    // Nothing held is ever dropped, even past the budget.
    EXPECT_EQ(cache.cached_bytes(), a.sizeInBytes() + b.sizeInBytes() + c.sizeInBytes());
}

// A tab put away keeps its copy rather than the picture it was made from: showing it again is a
// paint, where the picture alone would be a copy to make.
TEST(TextureCache, ACopyPutAwayOutlivesThePictureItWasMadeFrom) {
    MediaRoot media;
    for (const char* name : {"a", "b"})
        media.add_art(QStringLiteral("assets/game/%1.png").arg(QLatin1String(name)), Qt::darkGreen,
                      Qt::darkGray, QSize(100, 100));
    TextureCache cache;
    const auto how = as_is_tinted(QSize(100, 100), qRgb(200, 180, 160));
    const qint64 copy = cache.prepared(QStringLiteral("assets/game/a.png"), how).sizeInBytes();
    const qint64 picture = cache.load(QStringLiteral("assets/game/b.png")).sizeInBytes();
    ASSERT_EQ(cache.copies_made(), 1);
    // Room for one copy and one picture: of the three kept, a's own picture goes.
    cache.set_budget_bytes(copy + picture);
    EXPECT_FALSE(cache.decoded(QStringLiteral("assets/game/a.png")));
    EXPECT_TRUE(cache.decoded(QStringLiteral("assets/game/b.png")));
    const int reads = cache.disk_reads();
    EXPECT_FALSE(cache.prepared(QStringLiteral("assets/game/a.png"), how).isNull());
    EXPECT_EQ(cache.copies_made(), 1);
    EXPECT_EQ(cache.disk_reads(), reads);
}

TEST(TextureCache, KnowsAPictureAndItsSizeWithoutDecodingIt) {
    MediaRoot media;
    media.add_art(QStringLiteral("assets/game/wide.png"), Qt::blue, Qt::black, QSize(48, 20));
    TextureCache cache;
    EXPECT_TRUE(cache.exists(QStringLiteral("assets/game/wide.png")));
    EXPECT_EQ(cache.image_size(QStringLiteral("assets/game/wide.png")), QSize(48, 20));
    EXPECT_FALSE(cache.known_opaque(QStringLiteral("assets/game/wide.png")));
    EXPECT_EQ(cache.disk_reads(), 0);
    EXPECT_FALSE(cache.exists(QStringLiteral("assets/game/none.png")));
    EXPECT_TRUE(cache.image_size(QStringLiteral("assets/game/none.png")).isEmpty());
    cache.load(QStringLiteral("assets/game/wide.png"));
    EXPECT_TRUE(cache.known_opaque(QStringLiteral("assets/game/wide.png")));
}

// A picture by path is decoded when painted, not when given; hidden, it gives its copy back to
// the cache and finds it there again; once the cache has let it go it is made again, the same.
TEST(TintedPicture, AHiddenPictureGivesItsCopyBackAndFindsItAgain) {
    MediaRoot media;
    media.add_art(QStringLiteral("assets/game/backdrop.png"), QColor(0x4d5a60), QColor(0x2a2722),
                  QSize(120, 200));
    TextureCache& cache = TextureCache::shared();
    SharedBudget budget(64 * 1024 * 1024);
    TintedPicture picture;
    const int reads = cache.disk_reads();
    picture.set_image_path(QStringLiteral("assets/game/backdrop.png"));
    picture.set_fit(TintedPicture::Fit::KeepAspectCovered);
    picture.set_tint(QColor(0xb8, 0xb3, 0xa3));
    picture.resize(90, 60);
    EXPECT_EQ(cache.disk_reads(), reads);  // nothing decoded yet
    picture.show();
    const QImage first = render(picture);
    EXPECT_EQ(cache.disk_reads(), reads + 1);
    ASSERT_FALSE(picture.painted_copy().isNull());
    const int made = cache.copies_made();

    picture.hide();
    EXPECT_TRUE(picture.painted_copy().isNull());
    EXPECT_GT(cache.idle_bytes(), 0);
    picture.show();
    EXPECT_EQ(render(picture), first);
    EXPECT_EQ(cache.copies_made(), made);  // found, not made

    // Past the budget, what a hidden picture gives back goes at once.
    cache.set_budget_bytes(0);
    picture.hide();
    EXPECT_EQ(cache.idle_bytes(), 0);
    picture.show();
    EXPECT_EQ(render(picture), first);
    EXPECT_EQ(cache.copies_made(), made + 1);

    // Giving the same path again keeps what is painted, and so does a look given back within
    // one refresh (another picture, then this one again).
    const qint64 painted = picture.painted_copy().cacheKey();
    picture.set_image_path(QStringLiteral("assets/game/backdrop.png"));
    EXPECT_EQ(picture.painted_copy().cacheKey(), painted);
    picture.set_image_path(QStringLiteral("assets/game/other.png"));
    picture.set_tint(Qt::white);
    picture.set_image_path(QStringLiteral("assets/game/backdrop.png"));
    picture.set_tint(QColor(0xb8, 0xb3, 0xa3));
    EXPECT_EQ(render(picture), first);
    EXPECT_EQ(picture.painted_copy().cacheKey(), painted);
    EXPECT_EQ(cache.copies_made(), made + 1);
}

// Counts the paint events of the widget under a picture.
class Under : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::red);
    }
};

TEST(TintedPicture, AnOpaqueBackdropPaintsOpaqueAndNothingUnderItIsPainted) {
    MediaRoot media;
    media.add_art(QStringLiteral("assets/game/yard.png"), QColor(0x6a7a80), QColor(0x30302a),
                  QSize(108, 192));
    media.add_image(QStringLiteral("assets/game/icon.png"), Qt::yellow, QSize(64, 64));
    Under under;
    under.setAttribute(Qt::WA_DontShowOnScreen);
    auto* picture = new TintedPicture(&under);
    picture->set_image_path(QStringLiteral("assets/game/yard.png"));
    picture->set_fit(TintedPicture::Fit::KeepAspectCovered);
    picture->set_tint(QColor(0xc8, 0xd2, 0xdc));
    under.resize(100, 150);
    picture->resize(under.size());
    under.show();
    render(under);
    EXPECT_TRUE(picture->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(picture->painted_copy().format(), QImage::Format_RGB32);
    under.paints = 0;
    under.repaint();
    EXPECT_EQ(under.paints, 0);

    struct Case {
        const char* what;
        QString path;
        TintedPicture::Fit fit;
        QColor tint;
    };
    const Case cases[] = {
        {"faded", QStringLiteral("assets/game/yard.png"), TintedPicture::Fit::KeepAspectCovered,
         QColor(255, 255, 255, 128)},
        {"letterboxed", QStringLiteral("assets/game/yard.png"), TintedPicture::Fit::KeepAspect,
         Qt::white},
        {"with transparency", QStringLiteral("assets/game/icon.png"),
         TintedPicture::Fit::KeepAspectCovered, Qt::white},
    };
    for (const Case& c : cases) {
        picture->set_image_path(c.path);
        picture->set_fit(c.fit);
        picture->set_tint(c.tint);
        render(under);
        EXPECT_FALSE(picture->testAttribute(Qt::WA_OpaquePaintEvent)) << c.what;
        under.paints = 0;
        under.repaint();
        EXPECT_EQ(under.paints, 1) << c.what;
    }
}

// A screen-sized backdrop covering a short card keeps only what the card shows: the copy is the
// card's size (a pixel to spare each side), and it is exactly the whole picture scaled and cut.
TEST(TintedPicture, ACoveringBackdropOnAShortCardKeepsOnlyWhatShows) {
    MediaRoot media;
    media.add_art(QStringLiteral("assets/game/art.png"), QColor(0x8a9aa0), QColor(0x40352a),
                  QSize(1080, 1920));
    TintedPicture picture;
    picture.set_image_path(QStringLiteral("assets/game/art.png"));
    picture.set_fit(TintedPicture::Fit::KeepAspectCovered);
    picture.resize(1000, 250);
    const QImage painted = render(picture);
    EXPECT_LE(picture.painted_copy().width(), 1002);
    EXPECT_LE(picture.painted_copy().height(), 252);

    const QRectF target = picture.picture_rect();
    QImage expected(picture.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.drawImage(target.topLeft(),
                          picture.image().scaled(target.size().toSize(), Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation));
    }
    EXPECT_EQ(worst_channel_difference(painted, expected), 0);
}

}  // namespace
