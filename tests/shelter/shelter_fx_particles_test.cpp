// The particle field: its style from the tags, the repeatable start from the seed and the
// count, movement and respawns, and when it asks for frames.

#include "shelter/weather_particle_layer.h"
#include "ui/stepped_time.h"
#include "weather/weather_catalog.h"
#include "weather/weather_visual_profile.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Style = WeatherParticleLayer::ParticleStyle;

// Builds a weather profile with fixed bounds that the tests below count on: speeds from 100 to 200
// px/s and scales from 0.5 to 1.5. The movement test uses 200 as the top speed in its limits, so a
// change here must be carried over there.
WeatherVisualProfile profile(int amount = 40, QPointF direction = {0.0, 1.0}) {
    WeatherVisualProfile p;
    p.particle_amount = amount;
    p.particle_direction = direction;
    p.particle_speed_min = 100.0;
    p.particle_speed_max = 200.0;
    p.particle_scale_min = 0.5;
    p.particle_scale_max = 1.5;
    return p;
}

class ShelterFxParticles : public ::testing::Test {
protected:
    void SetUp() override {
        domain.set_manual(true);
        layer.resize(1080, 800);
        layer.set_time_domain(domain);
        layer.show();
    }
    // Declared before the layer, so it is destroyed after it: the layer is subscribed to this
    // domain and must not outlive it.
    TimeDomain domain;
    WeatherParticleLayer layer;
};

TEST(ShelterFxParticleStyle, TheTagsPickTheStyleInTheirOrder) {
    struct Case {
        QStringList tags;
        Style style;
    };
    // The table pins the precedence. Between "cold" and "rain" the one listed first wins, dust
    // beats rain from either position, and "toxic" picks no style itself but lets a later "snow"
    // through.
    const Case cases[] = {
        {{"cold", "rain"}, Style::SNOW}, {{"rain", "cold"}, Style::RAIN},
        {{"dust", "rain"}, Style::DUST}, {{"rain", "dust"}, Style::DUST},
        {{"heavy_rain"}, Style::RAIN},   {{"toxic", "snow"}, Style::SNOW},
        {{"toxic"}, Style::NONE},        {{}, Style::NONE},
        {{"fog", "windy"}, Style::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags.join(",").toStdString());
        EXPECT_EQ(WeatherParticleLayer::style_for_tags(c.tags), c.style);
    }
}

TEST_F(ShelterFxParticles, WithoutAStyleTagThereAreNoParticlesAndNoFrames) {
    const WeatherVisualProfile p = profile(200);
    for (const QStringList& tags : {QStringList{"toxic"}, QStringList{}, QStringList{"fog"}}) {
        SCOPED_TRACE(tags.join(",").toStdString());
        // Rain is applied first in every round, so there are particles and a frame subscription to
        // lose. Without it the zeros below could just be the layer's starting state.
        layer.apply_profile(&p, {"rain"});
        ASSERT_TRUE(layer.frame_active());
        layer.apply_profile(&p, tags);
        EXPECT_EQ(layer.style(), Style::NONE);
        EXPECT_EQ(layer.particle_count(), 0);
        EXPECT_TRUE(layer.particles().empty());
        EXPECT_FALSE(layer.frame_active());
        EXPECT_EQ(domain.active_frame_subscriptions(), 0);
    }
    // A missing profile wins over a tag that would otherwise give rain: no amount is known, so the
    // count is 0.
    layer.apply_profile(nullptr, {"rain"});
    EXPECT_EQ(layer.particle_count(), 0);
    EXPECT_FALSE(layer.frame_active());
}

TEST_F(ShelterFxParticles, ToxicTurnsTheRainGreenAndLeavesTheDustOchre) {
    const WeatherVisualProfile p = profile();
    layer.apply_profile(&p, {"rain", "toxic"});
    EXPECT_EQ(layer.rain_color(), WeatherParticleLayer::ACID_RAIN_COLOR);
    layer.apply_profile(&p, {"rain"});
    EXPECT_EQ(layer.rain_color(), WeatherParticleLayer::RAIN_COLOR);
    layer.apply_profile(&p, {"toxic", "dust"});
    EXPECT_EQ(layer.style(), Style::DUST);

    // The dust is drawn ochre whatever the tags.
    QImage image(layer.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Clearing it makes the alpha check below mean that
    // something was painted there.
    image.fill(Qt::transparent);
    layer.render(&image);
    const WeatherParticleLayer::Particle& first = layer.particles().front();
    // The particle's position is rounded to the nearest pixel. The hue is checked by the order red
    // over green over blue, so the test doesn't depend on the exact colour or opacity.
    const QColor drawn = image.pixelColor(QPointF(first.x, first.y).toPoint());
    EXPECT_GT(drawn.alpha(), 0);
    EXPECT_GT(drawn.red(), drawn.green());
    EXPECT_GT(drawn.green(), drawn.blue());
}

TEST_F(ShelterFxParticles, TheSameWeatherOnTheSameSizeStartsTheSameWay) {
    auto catalog = WeatherCatalog::load();
    ASSERT_TRUE(catalog);
    const auto rain = catalog->find_definition("rain");
    layer.apply_profile(&*rain->visual_profile, rain->response_tags);
    const auto first = layer.particles();
    ASSERT_EQ(first.size(), 220u);
    // Golden: seed 64127 + 220, then x, y, speed and scale of each particle in turn.
    EXPECT_NEAR(first[0].x, 321.82146253064275, 1e-9);
    // These values depend on the seed, on the order of the draws and on the 1080 x 800 size. An
    // extra draw, or x and y swapped, changes the numbers even if the field still looks random.
    EXPECT_NEAR(first[0].y, 521.08881659805775, 1e-9);
    EXPECT_NEAR(first[0].speed, 677.59618807584047, 1e-9);
    EXPECT_NEAR(first[0].scale, 1.0193811005912721, 1e-9);
    EXPECT_NEAR(first[1].x, 317.917286362499, 1e-9);

    // Moves the field away from its start first. If applying the same weather again kept the moved
    // particles, the comparison below would fail.
    domain.step(1.0);
    EXPECT_NE(layer.particles()[0].y, first[0].y);
    layer.apply_profile(&*rain->visual_profile, rain->response_tags);
    const auto again = layer.particles();
    for (size_t i = 0; i < first.size(); ++i) {
        // Compared without a tolerance: the same seed run through the same arithmetic must give
        // the same doubles, bit for bit.
        ASSERT_EQ(again[i].x, first[i].x) << i;
        ASSERT_EQ(again[i].y, first[i].y) << i;
        ASSERT_EQ(again[i].speed, first[i].speed) << i;
        ASSERT_EQ(again[i].scale, first[i].scale) << i;
    }
    // Every draw lies in its range.
    for (const auto& p : first) {
        EXPECT_TRUE(p.x >= 0.0 && p.x <= 1080.0 && p.y >= 0.0 && p.y <= 800.0);
        // The limits are those of the catalogue's rain, not of the helper above, so an edit to
        // that weather's data has to be matched here.
        EXPECT_TRUE(p.speed >= 620.0 && p.speed <= 860.0 && p.scale >= 0.8 && p.scale <= 1.2);
    }
    // A size change rebuilds from the seed too.
    layer.resize(540, 800);
    // A draw is a fraction of the width: 321.82 / 1080 is about 0.298, and 0.298 of 540 is about
    // 160.9. Halving the width therefore halves x when the seed is the same.
    EXPECT_NEAR(layer.particles()[0].x, 321.82146253064275 / 2.0, 1e-9);
}

TEST_F(ShelterFxParticles, ParticlesMoveAlongTheUnitDirectionAndComeBackAtTheTop) {
    const WeatherVisualProfile p = profile(30, {3.0, 4.0});
    layer.apply_profile(&p, {"rain"});
    // The vector (3, 4) has length 5, so its unit direction is (0.6, 0.8). Speed is thus in pixels
    // per second along the path, however long the profile's vector is.
    EXPECT_NEAR(layer.direction().x(), 0.6, 1e-12);
    EXPECT_NEAR(layer.direction().y(), 0.8, 1e-12);
    const auto start = layer.particles();
    // The step is kept tiny on purpose: at 200 px/s a particle moves at most 2 px, too little to
    // pass the exit margin. A respawn in between would break the formula below.
    layer.advance(0.01);
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_NEAR(layer.particles()[i].x, start[i].x + 0.6 * start[i].speed * 0.01, 1e-9);
        EXPECT_NEAR(layer.particles()[i].y, start[i].y + 0.8 * start[i].speed * 0.01, 1e-9);
    }
    // Long enough for every particle to leave: each is back within the respawn band or falling
    // again from it.
    for (int i = 0; i < 600; ++i) {
        layer.advance(1.0 / 60.0);
        for (const auto& q : layer.particles()) {
            // The lower limit is the 800 px height, a 24 px exit margin and one frame's longest
            // fall, 0.8 * 200 / 60, about 2.7 px. The right side likewise has 32 px and 2 px.
            ASSERT_LE(q.y, 800.0 + 24.0 + 0.8 * 200.0 / 60.0);
            ASSERT_LE(q.x, 1080.0 + 32.0 + 0.6 * 200.0 / 60.0);
            ASSERT_GE(q.y, -48.0);
        }
    }
    // Particles that leave are placed anew rather than removed and added, so the count stays at
    // 30.
    EXPECT_EQ(layer.particles().size(), 30u);
}

TEST_F(ShelterFxParticles, AZeroDirectionKeepsEveryParticleWhereItWasPlaced) {
    const WeatherVisualProfile p = profile(25, {0.0, 0.0});
    layer.apply_profile(&p, {"snow"});
    const auto start = layer.particles();
    domain.step(2.0);
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_EQ(layer.particles()[i].x, start[i].x);
        EXPECT_EQ(layer.particles()[i].y, start[i].y);
    }
    // Dividing a zero vector by its own length would give 0 / 0, which is NaN, and that would
    // spread into every position.
    EXPECT_FALSE(std::isnan(layer.direction().x()) || std::isnan(layer.direction().y()));
    // Huge components still point their way; an infinite or undefined one stands still.
    const WeatherVisualProfile huge = profile(5, {1e308, 1e308});
    layer.apply_profile(&huge, {"rain"});
    EXPECT_NEAR(layer.direction().x(), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(layer.direction().y(), std::sqrt(0.5), 1e-12);
    for (QPointF broken : {QPointF(INFINITY, 1.0), QPointF(NAN, 1.0), QPointF(1.0, NAN)}) {
        const WeatherVisualProfile p = profile(5, broken);
        layer.apply_profile(&p, {"rain"});
        // One bad component is enough to drop the whole direction: (1, NaN) becomes (0, 0), not
        // (1, 0).
        EXPECT_EQ(layer.direction(), QPointF(0.0, 0.0));
        layer.advance(0.5);
        for (const auto& q : layer.particles())
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    }
    // Nor does an absurd size in the data blow the drawing up.
    WeatherVisualProfile giant = profile(5);
    // With both ends of the range equal, every draw would be 1e9, so the check on 16 tests the cap
    // and not a lucky draw.
    giant.particle_scale_min = giant.particle_scale_max = 1e9;
    layer.apply_profile(&giant, {"rain"});
    layer.repaint();
    for (const auto& q : layer.particles()) EXPECT_LE(q.scale, 16.0);
}

TEST_F(ShelterFxParticles, EachParticleIsDrawnWhereAndAsLargeAsItsShape) {
    // The layer stamps pre-drawn shapes; drawn one by one at their exact points and scales the
    // field must look the same at a coarse grain.
    for (const QStringList& tags :
         {QStringList{"rain"}, QStringList{"snow"}, QStringList{"dust"}}) {
        SCOPED_TRACE(tags.join(",").toStdString());
        const WeatherVisualProfile p = profile(150, {0.35, 1.0});
        layer.apply_profile(&p, tags);
        QImage stamped(layer.size(), QImage::Format_ARGB32_Premultiplied);
        stamped.fill(Qt::transparent);
        layer.render(&stamped);
        QImage exact(layer.size(), QImage::Format_ARGB32_Premultiplied);
        exact.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is read and scaled below.
            QPainter painter(&exact);
            for (const auto& q : layer.particles())
                WeatherParticleLayer::paint_particle(painter, layer.style(), layer.rain_color(),
                                                     {q.x, q.y}, layer.direction(), q.scale);
        }
        // 1080 x 800 becomes 90 x 67, so a coarse pixel averages about 12 x 12 real ones. Shifts
        // of under a pixel, from stamping at rounded places, fade out, while a misplaced or
        // wrongly sized shape still shows.
        const QSize coarse = layer.size() / 12;
        const QImage a = stamped.scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage b = exact.scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int worst = 0;
        long total = 0;
        for (int y = 0; y < coarse.height(); ++y)
            for (int x = 0; x < coarse.width(); ++x) {
                worst = std::max(worst, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
                total += qAlpha(b.pixel(x, y));
            }
        // Two blank images would match perfectly. This makes sure the reference holds something.
        EXPECT_GT(total, 0);
        EXPECT_LE(worst, 24);
    }
}

TEST(ShelterFxParticleSize, ALayerWithoutASizeKeepsNoParticlesUntilItGetsOne) {
    TimeDomain domain;
    domain.set_manual(true);
    WeatherParticleLayer layer;
    layer.resize(0, 0);
    layer.set_time_domain(domain);
    layer.show();
    const WeatherVisualProfile p = profile(12);
    layer.apply_profile(&p, {"rain"});
    // The count is what the weather asks for and is known without a size. The list stays empty
    // because positions are drawn within the width and height.
    EXPECT_EQ(layer.particle_count(), 12);
    EXPECT_TRUE(layer.particles().empty());
    EXPECT_FALSE(layer.frame_active());
    // The resize alone builds the particles and starts the frames. The weather isn't applied a
    // second time.
    layer.resize(300, 200);
    EXPECT_EQ(layer.particles().size(), 12u);
    EXPECT_TRUE(layer.frame_active());
    // Hidden, nothing moves on screen, so the frames stop.
    layer.hide();
    EXPECT_FALSE(layer.frame_active());
}

}  // namespace
