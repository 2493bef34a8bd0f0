/*
 * Checks the small UI building blocks through live widgets: sibling stacking, lookup by path, text
 * elision, and how a tinted picture is coloured, fitted, shaded and repainted. The picture tests
 * share one method: they build an image whose pixels vary with position, let the widget or the
 * static tint function process it, then compare against a result worked out another way, such as
 * plain integer arithmetic, a full-colour copy or a painter drawing the whole image. Most
 * comparisons are exact, so a change in rounding or in placement by one pixel fails them. Each
 * test builds its own widgets.
 */
#include "ui/color_layer.h"
#include "ui/elided_label.h"
#include "ui/layers.h"
#include "ui/node_path.h"
#include "ui/tinted_picture.h"

#include "support/image_compare.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace {

// Reads the stacking from the order of the parent's child list, which Qt keeps bottom to top: a
// new child goes to the end, and raise() moves a child there. The first name is therefore the
// lowest widget.
QStringList stacking(QWidget& parent) {
    QStringList names;
    for (QObject* child : parent.children())
        if (auto* w = qobject_cast<QWidget*>(child)) names << w->objectName();
    return names;
}

// The parent owns the new widget, so tests never delete it; it goes when the root on the stack
// does.
QWidget* named_child(QWidget* parent, const char* name) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Children are created out of order on purpose, so creation order alone cannot give the expected
// list. Header and Nav share 300 and must keep the order they already had.
TEST(Layers, SiblingsStackByNumberThenByFirstStacking) {
    QWidget root;
    QWidget* toast = named_child(&root, "Toast");
    QWidget* shelter = named_child(&root, "Shelter");
    QWidget* dialog = named_child(&root, "Dialog");
    QWidget* header = named_child(&root, "Header");
    QWidget* nav = named_child(&root, "Nav");
    set_draw_layer(toast, 400);
    set_draw_layer(shelter, 0);
    set_draw_layer(dialog, 900);
    set_draw_layer(header, 300);
    set_draw_layer(nav, 300);
    EXPECT_EQ(stacking(root), (QStringList{"Shelter", "Header", "Nav", "Toast", "Dialog"}));
    EXPECT_EQ(draw_layer(nav), 300);

    // A view rebuilt later under the header still lands under it.
    QWidget* content = named_child(&root, "Content");
    // Just created, Content is last in the list and so on top of everything. Its number, 200, must
    // move it down between Shelter at 0 and Header at 300, without disturbing the rest.
    set_draw_layer(content, 200);
    EXPECT_EQ(stacking(root),
              (QStringList{"Shelter", "Content", "Header", "Nav", "Toast", "Dialog"}));

    // Someone raising a widget behind the helper's back is undone by the next restack.
    shelter->raise();
    // raise() changes only Qt's order, not the stored number, so a restack can rebuild the order
    // from the numbers alone.
    restack_children(&root);
    EXPECT_EQ(stacking(root).first(), QStringLiteral("Shelter"));
    EXPECT_EQ(stacking(root).last(), QStringLiteral("Dialog"));
    EXPECT_EQ(draw_layer(nullptr), 0);
}

// Each path segment is matched among the direct children of the node found so far. An empty path
// gives the starting node itself; a missing segment, a null start or a result of the wrong type
// gives null.
TEST(NodePath, FindsDirectChildrenByNameOnly) {
    QWidget root;
    QWidget* bar = named_child(&root, "StatusBar");
    QWidget* margin = named_child(bar, "Margin");
    QWidget* row = named_child(margin, "StatusRow");
    EXPECT_EQ(find_node(&root, "StatusBar/Margin/StatusRow"), row);
    EXPECT_EQ(find_node_as<QWidget>(&root, "StatusBar/Margin"), margin);
    EXPECT_EQ(find_node(&root, ""), &root);
    EXPECT_EQ(find_node(&root, "StatusRow"), nullptr);  // not a direct child
    EXPECT_EQ(find_node(&root, "StatusBar/Nope/StatusRow"), nullptr);
    EXPECT_EQ(find_node_as<QLabel>(&root, "StatusBar"), nullptr);
    EXPECT_EQ(find_node(nullptr, "StatusBar"), nullptr);
}

// What is shown is derived from the width, while text() keeps the full string, so widening the
// label later can bring all of it back. The font is set before sizeHint() is read because the hint
// depends on it.
TEST(ElidedLabel, CutsWithAnEllipsisOnlyWhenTooNarrow) {
    ElidedLabel label(QStringLiteral("尚未安排值守 · 大门60/60"));
    QFont font = label.font();
    font.setPixelSize(28);
    label.setFont(font);
    label.resize(label.sizeHint());
    EXPECT_EQ(label.displayed_text(), label.text());
    label.resize(label.sizeHint().width() / 2, label.sizeHint().height());
    EXPECT_TRUE(label.displayed_text().endsWith(QStringLiteral("…")));
    EXPECT_LT(label.displayed_text().size(), label.text().size());
    EXPECT_EQ(label.text(), QStringLiteral("尚未安排值守 · 大门60/60"));
}

// The product is truncated, not rounded: red is 200 * 128 / 255 = 25600 / 255 = 100. Green times
// 255 is unchanged and blue times 0 is gone. The fully clear pixel must stay clear, and a white
// tint must change nothing.
TEST(TintedPicture, MultipliesColourChannelsAndKeepsAlpha) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 50, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    const QImage out =
        TintedPicture::tinted(image, QColor(128, 255, 0)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qRed(out.pixel(0, 0)), 200 * 128 / 255);
    EXPECT_EQ(qGreen(out.pixel(0, 0)), 100);
    EXPECT_EQ(qBlue(out.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(out.pixel(1, 0)), 0);
    EXPECT_EQ(
        TintedPicture::tinted(image, Qt::white).convertToFormat(QImage::Format_ARGB32).pixel(0, 0),
        image.pixel(0, 0));
    EXPECT_TRUE(TintedPicture::tinted(QImage(), Qt::red).isNull());

    // Every channel value, against the plain product.
    QImage ramp(256, 1, QImage::Format_ARGB32_Premultiplied);
    // Red and blue climb from 0 to 255 while green falls, so each channel meets every value. With
    // v = 100 the expected pixel is red 30, green 121 and blue 99; rounding would give blue 100.
    // Full alpha keeps premultiplied and plain values equal, so pixel() can be compared directly.
    for (int v = 0; v < 256; ++v) ramp.setPixel(v, 0, qRgba(v, 255 - v, v, 255));
    const QColor tint(77, 200, 254);
    const QImage swept = TintedPicture::tinted(ramp, tint);
    for (int v = 0; v < 256; ++v) {
        const QRgb p = swept.pixel(v, 0);
        ASSERT_EQ(qRed(p), v * 77 / 255) << v;
        ASSERT_EQ(qGreen(p), (255 - v) * 200 / 255) << v;
        ASSERT_EQ(qBlue(p), v * 254 / 255) << v;
    }
}

// The shipped art is indexed: tinted through its palette it is, byte for byte, the full-colour
// picture tinted, with and without a shade, opaque or not.
TEST(TintedPicture, AnIndexedPictureTintsAsItsFullColourCopy) {
    for (const bool see_through : {false, true}) {
        // The odd width matters: Qt pads each 8-bit row to a multiple of four bytes, so 37 pixels
        // take 40, and code that treats the rows as contiguous would go wrong from the second one.
        QImage indexed(37, 11, QImage::Format_Indexed8);
        QList<QRgb> palette;
        for (int i = 0; i < 200; ++i)
            palette << qRgba(i, 255 - i, (i * 7) & 255, see_through ? (i * 5) & 255 : 255);
        indexed.setColorTable(palette);
        // Over 37 by 11 pixels, x * 11 + y takes each value from 0 to 406 once, so the remainder
        // uses all 200 palette entries and never an index beyond the table.
        for (int y = 0; y < indexed.height(); ++y)
            for (int x = 0; x < indexed.width(); ++x) indexed.setPixel(x, y, (x * 11 + y) % 200);
        const QImage full =
            indexed.convertToFormat(see_through ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // A zero shade means none. The other is passed premultiplied, as (5, 7, 7) at alpha 201,
        // so both the plain and the shaded path are compared for each tint.
        for (const QRgb over : {QRgb(0), qPremultiply(qRgba(6, 9, 9, 201))})
            for (const QRgb tint : {qRgb(255, 255, 255), qRgb(184, 179, 163)}) {
                const QImage a = TextureCache::tinted(indexed, tint, over);
                const QImage b = TextureCache::tinted(full, tint, over);
                // Opacity has to survive tinting and shading: a palette without alpha yields
                // RGB32, even with a translucent shade on top.
                ASSERT_EQ(a.format(), see_through ? QImage::Format_ARGB32_Premultiplied
                                                  : QImage::Format_RGB32);
                ASSERT_EQ(a.format(), b.format());
                int differ = 0;
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
                EXPECT_EQ(differ, 0) << see_through << " " << over << " " << tint;
            }
    }
}

// A backdrop behind opaque cards fills a ragged region in bands of rows: every pixel it shows is
// its copy's, in place, at whole and at part repaints.
TEST(TintedPicture, ABackdropBehindOpaqueCardsShowsItsCopyWhereverItShows) {
    // Art and host have the same size, so nothing is scaled and the expected pixel at (x, y) is
    // simply the tinted art's pixel there.
    QImage art(300, 420, QImage::Format_RGB32);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) art.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.resize(300, 420);
    auto* backdrop = new TintedPicture(&host);
    backdrop->set_image(art);
    backdrop->set_tint(QColor(200, 190, 180));
    backdrop->resize(host.size());
    QList<QRect> cards = {QRect(10, 30, 120, 150), QRect(160, 100, 120, 200),
                          QRect(20, 250, 90, 140)};
    for (const QRect& place : cards) {
        // Created after the backdrop, the cards lie above it, and their opaque fill lets Qt leave
        // their area out of what the backdrop paints. Rows 100 to 179 cross two cards, which
        // leaves three separate runs: x from 0 to 9, 130 to 159 and 280 to 299.
        auto* card = new QWidget(&host);
        card->setAutoFillBackground(true);
        QPalette colours = card->palette();
        colours.setColor(QPalette::Window, Qt::black);
        card->setPalette(colours);
        card->setGeometry(place);
    }
    host.show();
    const QImage expected = TintedPicture::tinted(art, QColor(200, 190, 180));
    for (const QRect& repainted : {host.rect(), QRect(5, 17, 251, 333)}) {
        QImage shot(host.size(), QImage::Format_RGB32);
        // White marks pixels nobody painted. The tinted art has blue 90 * 180 / 255 = 63
        // everywhere, so a gap can't pass for a match.
        shot.fill(Qt::white);
        // render() puts the region's top left at the given offset; passing that same corner keeps
        // host and shot coordinates equal. QRect's bottom and right are inclusive, hence the <= in
        // the loops: the second region ends at (255, 349).
        host.render(&shot, repainted.topLeft(), QRegion(repainted));
        int wrong = 0;
        for (int y = repainted.top(); y <= repainted.bottom(); ++y)
            for (int x = repainted.left(); x <= repainted.right(); ++x) {
                const bool covered = std::any_of(cards.cbegin(), cards.cend(),
                                                 [&](const QRect& c) { return c.contains(x, y); });
                if (!covered && shot.pixel(x, y) != expected.pixel(x, y)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << repainted.width();
    }
}

// A shade folded into the picture's copy paints what the same colour filled over the picture
// paints, for opaque art and for art with clear and faint pixels, at the art's size and scaled.
TEST(TintedPicture, AShadeInTheCopyLooksLikeAShadeLaidOverIt) {
    // The second image is clear for x below 8, then runs from alpha 31 to 251, so the shade is
    // tried over nothing, over faint pixels and over nearly solid ones.
    QImage opaque(64, 40, QImage::Format_RGB32);
    QImage see_through(64, 40, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            opaque.setPixel(x, y, qRgb(x * 4, y * 6, 255 - x * 3));
            see_through.setPixel(x, y, qRgba(x * 4, y * 6, 200, x < 8 ? 0 : x * 4 - 1));
        }
    const QColor shade = QColor::fromRgbF(0.025f, 0.035f, 0.034f, 0.79f);
    for (const QImage& art : {opaque, see_through})
        for (const QSize size : {QSize(64, 40), QSize(150, 90)}) {
            QWidget folded, layered;
            for (QWidget* host : {&folded, &layered}) {
                host->setAttribute(Qt::WA_DontShowOnScreen);
                host->resize(size);
            }
            // Two hosts show the same picture: one folds the shade into its copy, the other has a
            // colour layer created later, and so stacked above the picture.
            auto* inside = new TintedPicture(&folded);
            auto* below = new TintedPicture(&layered);
            for (TintedPicture* picture : {inside, below}) {
                picture->set_image(art);
                picture->set_tint(QColor(0xb8, 0xb3, 0xa3));
                picture->resize(size);
            }
            inside->set_shade(shade);
            (new ColorLayer(shade, &layered))->resize(size);
            folded.show();
            layered.show();
            const QImage a = folded.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage b = layered.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(a.size(), b.size());
            // The two ways blend at different stages and may round differently, so one level per
            // channel is allowed.
            EXPECT_LE(worst_channel_difference(a, b, false), 1) << size.width() << (art.hasAlphaChannel() ? " with alpha" : "");
        }
}

// A hidden picture lets its scaled copy go; shown again it must paint what it painted before.
TEST(TintedPicture, PaintsTheSameAfterBeingHiddenAndShownAgain) {
    // Covering 50 by 40 scales 64 by 96 to 50 by 75 and cuts the height, so the paint needs a
    // scaled copy. The tint's alpha brings translucency into the comparison too.
    QImage image(64, 96, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 53) % 256, (y * 7) % 256, (x + y) % 256));
    TintedPicture picture;
    picture.set_image(image);
    picture.set_fit(TintedPicture::Fit::KeepAspectCovered);
    picture.set_tint(QColor::fromRgbF(0.72, 0.70, 0.64, 0.8));
    picture.resize(50, 40);
    picture.show();
    const auto paint = [&picture] {
        QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        picture.render(&out);
        return out;
    };
    const QImage before = paint();
    picture.hide();
    picture.show();
    EXPECT_EQ(paint(), before);
}

// The square image in a 400 by 200 widget separates the fits. KeepAspect takes the smaller scale,
// 2, and centres 200 pixels at x = 100; KeepAspectCovered takes the larger, 4, and centres 400
// rows at y = -100. Center keeps the size. An invalid tint reads back as white.
TEST(TintedPicture, FitsTheImageAsAsked) {
    TintedPicture picture;
    picture.resize(400, 200);
    EXPECT_TRUE(picture.picture_rect().isEmpty());  // no image
    picture.set_image(QImage(100, 100, QImage::Format_ARGB32));
    struct Case {
        TintedPicture::Fit fit;
        QRectF expected;
    };
    for (const Case& c : {Case{TintedPicture::Fit::Stretch, {0, 0, 400, 200}},
                          Case{TintedPicture::Fit::KeepAspect, {100, 0, 200, 200}},
                          Case{TintedPicture::Fit::KeepAspectCovered, {0, -100, 400, 400}},
                          Case{TintedPicture::Fit::Center, {150, 50, 100, 100}}}) {
        picture.set_fit(c.fit);
        EXPECT_EQ(picture.picture_rect(), c.expected);
    }
    picture.set_tint(QColor());
    EXPECT_EQ(picture.tint(), QColor(Qt::white));
}

// The picture keeps only what shows of a covering image, so what it paints must be the whole
// scaled image placed and cut by the widget, pixel for pixel, at odd sizes too.
TEST(TintedPicture, PaintsTheVisiblePartOfAScaledImageExactly) {
    // The cases cut different sides. At 100 by 25 the scaled image is about 178 rows high and
    // loses top and bottom; at 31 by 90 it is about 51 wide and loses its sides. Center cuts
    // without scaling, and Stretch cuts nothing.
    QImage image(108, 192, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37) % 256, (y * 11) % 256, (x * y) % 256));
    struct Case {
        TintedPicture::Fit fit;
        QSize size;
    };
    for (const Case& c : {Case{TintedPicture::Fit::KeepAspectCovered, {100, 25}},
                          Case{TintedPicture::Fit::KeepAspectCovered, {147, 33}},
                          Case{TintedPicture::Fit::KeepAspectCovered, {31, 90}},
                          Case{TintedPicture::Fit::Center, {57, 41}},
                          Case{TintedPicture::Fit::Stretch, {64, 64}}}) {
        TintedPicture picture;
        picture.set_image(image);
        picture.set_fit(c.fit);
        picture.resize(c.size);
        QImage painted(c.size, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        picture.render(&painted);

        // The reference takes its placement from picture_rect(), so this checks the pixels and not
        // the rectangle itself.
        const QRectF target = picture.picture_rect();
        QImage expected(c.size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            // The painter lives in its own scope so that it has finished with the image before the
            // comparison reads it.
            QPainter painter(&expected);
            painter.drawImage(target.topLeft(),
                              image.scaled(target.size().toSize(), Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation));
        }
        EXPECT_EQ(painted, expected) << c.size.width() << "x" << c.size.height();
    }
}

}  // namespace
