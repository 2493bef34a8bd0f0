// The atmosphere layers: the exterior wash and the thunderstorm flash, the bedroom window's
// glass, and which of them run per frame.

#include "shelter/shelter_atmosphere_layer.h"

#include "common/game_ids.h"
#include "ui/stepped_time.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using Region = ShelterAtmosphereLayer::Region;

const QStringList& WEATHERS = game_ids::WEATHER_IDS;
const QStringList& ROOMS = game_ids::ROOM_IDS;

// Holds one layer per region on a shared clock that moves when a test calls step(), so the phases
// below can be worked out from the seconds stepped. The pixel positions in the tests rely on the
// size of 1080 by 1920.
class ShelterFxAtmosphere : public ::testing::Test {
protected:
    void SetUp() override {
        domain.set_manual(true);
        for (auto* layer : {&exterior, &interior}) {
            layer->resize(1080, 1920);
            layer->set_time_domain(domain);
            layer->show();
        }
        interior.set_region(Region::INTERIOR);
    }

    // Starts from a transparent image, so that alpha found afterwards comes from the layer. The
    // size is raised to at least 1 by 1 because a QImage with a zero side is null.
    static QImage render(ShelterAtmosphereLayer& layer) {
        QImage image(layer.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        layer.render(&image);
        return image;
    }
    static int drawn_pixels(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) n += qAlpha(line[x]) > 0;
        }
        return n;
    }

    // Declared before the layers, so it is destroyed after them: they are handed this domain in
    // SetUp and must not outlive it.
    TimeDomain domain;
    ShelterAtmosphereLayer exterior;
    ShelterAtmosphereLayer interior;
};

TEST_F(ShelterFxAtmosphere, StartsClearInTheHallAndStill) {
    ShelterAtmosphereLayer fresh;
    EXPECT_EQ(fresh.region(), Region::EXTERIOR);
    EXPECT_EQ(fresh.weather_id(), "clear");
    EXPECT_EQ(fresh.room_id(), "hall");
    EXPECT_FALSE(fresh.is_animating());
    EXPECT_FALSE(exterior.frame_active());
    EXPECT_FALSE(interior.frame_active());
}

TEST(ShelterFxAtmosphereRegion, TheRegionIsASettingALayoutCanName) {
    ShelterAtmosphereLayer layer;
    // setProperty returns true only for a property declared on the class whose value could be
    // converted, so this also proves that the enum can be set from its key as text.
    EXPECT_TRUE(layer.setProperty("region", QStringLiteral("INTERIOR")));
    EXPECT_EQ(layer.region(), Region::INTERIOR);
    EXPECT_TRUE(layer.setProperty("region", QStringLiteral("EXTERIOR")));
    EXPECT_EQ(layer.region(), Region::EXTERIOR);
}

TEST_F(ShelterFxAtmosphere, TheExteriorWashesTheOutsideInTheWeathersColour) {
    struct Case {
        QString weather;
        FxColor wash;
    };
    const Case cases[] = {
        {"clear", {0.74, 0.76, 0.75, 0.025}},         {"rain", {0.02, 0.045, 0.075, 0.055}},
        {"thunderstorm", {0.01, 0.025, 0.075, 0.11}}, {"acid_rain", {0.22, 0.33, 0.05, 0.1}},
        {"dust_storm", {0.48, 0.24, 0.08, 0.14}},     {"snow", {0.55, 0.66, 0.78, 0.035}},
        {"fog", {0.72, 0.74, 0.73, 0.025}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weather.toStdString());
        EXPECT_EQ(ShelterAtmosphereLayer::exterior_wash(c.weather), c.wash);
        exterior.apply_weather(c.weather);
        // Only the alpha is read back from the picture; the colour is compared through
        // exterior_wash above. The tolerance covers the rounding to 8 bits: 0.025 * 255 is 6.375,
        // and a stored 6 reads back as 0.0235.
        const QColor drawn = render(exterior).pixelColor(500, 900);
        EXPECT_NEAR(drawn.alphaF(), c.wash.a, 0.005);
    }
    // The layer still holds the fog's wash here, so an unknown weather has to drop the old wash
    // and not just leave the layer as it was.
    exterior.apply_weather("meteor_shower");
    EXPECT_FALSE(ShelterAtmosphereLayer::exterior_wash("meteor_shower").has_value());
    EXPECT_EQ(drawn_pixels(render(exterior)), 0);
}

TEST_F(ShelterFxAtmosphere, TheThunderstormFlashesOverTheLastSevenPercentOfEachCycle) {
    exterior.apply_weather("thunderstorm");
    ASSERT_TRUE(exterior.frame_active());
    const double alpha_calm = render(exterior).pixelColor(10, 10).alphaF();
    // The phase grows by 0.22 per second, so a cycle lasts about 4.55 s and the flash begins at
    // 0.93, some 4.23 s in. The two steps land just before and just after that point.
    domain.step(4.2);  // phase 0.924
    EXPECT_FALSE(exterior.is_flashing());
    domain.step(0.05);  // 0.935
    EXPECT_TRUE(exterior.is_flashing());
    EXPECT_GT(render(exterior).pixelColor(10, 10).alphaF(), alpha_calm + 0.05);
    domain.step(0.3);  // wrapped to about 0.001
    EXPECT_FALSE(exterior.is_flashing());
    EXPECT_LT(exterior.phase(), 0.01);
    // A refresh starts the cycle over: the next flash is again about 4.23 s away.
    domain.step(4.0);
    // The 4.0 s before this left the phase at about 0.881. Had the same weather not restarted it,
    // the 4.25 s that follow would end near 0.816 and the last check would find no flash.
    exterior.apply_weather("thunderstorm");
    EXPECT_EQ(exterior.phase(), 0.0);
    domain.step(4.2);
    EXPECT_FALSE(exterior.is_flashing());
    domain.step(0.05);
    EXPECT_TRUE(exterior.is_flashing());
}

TEST_F(ShelterFxAtmosphere, OnlyTheThunderstormMovesTheExteriorAndTheInteriorNeverFlashes) {
    for (const QString& weather : WEATHERS) {
        SCOPED_TRACE(weather.toStdString());
        exterior.apply_weather(weather);
        EXPECT_EQ(exterior.frame_active(), weather == "thunderstorm");
    }
    interior.set_room("bedroom");
    interior.apply_weather("thunderstorm");
    // 4.3 s bring the phase to 0.946, inside the range in which the exterior flashes, so the calm
    // below comes from the region and not from the time.
    domain.step(4.3);
    EXPECT_FALSE(interior.is_flashing());
    // Nothing but the pane is drawn inside, flash or not.
    const QImage image = render(interior);
    const QRect pane = ShelterAtmosphereLayer::window_pane(QSizeF(1080, 1920)).toAlignedRect();
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0);
    EXPECT_GT(qAlpha(image.pixel(pane.center())), 0);
}

TEST_F(ShelterFxAtmosphere, TheInteriorDrawsOnlyOnTheBedroomPane) {
    const QRectF exact = ShelterAtmosphereLayer::window_pane(QSizeF(1080, 1920));
    EXPECT_NEAR(exact.x(), 959.04, 1e-9);
    EXPECT_NEAR(exact.y(), 345.6, 1e-9);
    EXPECT_NEAR(exact.width(), 54.0, 1e-9);
    EXPECT_NEAR(exact.height(), 345.6, 1e-9);
    // Rounds outwards to whole pixels: x from 959 to 1014 and y from 345 to 692. Edge pixels the
    // pane covers only in part thus count as pane.
    const QRect pane = exact.toAlignedRect();
    for (const QString& room : ROOMS) {
        interior.set_room(room);
        for (const QString& weather : WEATHERS) {
            SCOPED_TRACE((room + " " + weather).toStdString());
            interior.apply_weather(weather);
            const QImage image = render(interior);
            const bool glass = room == "bedroom" && weather != "clear";
            EXPECT_EQ(drawn_pixels(image) > 0, glass);
            const bool moves =
                room == "bedroom" &&
                (weather == "rain" || weather == "thunderstorm" || weather == "acid_rain");
            EXPECT_EQ(interior.frame_active(), moves);
            if (!glass) continue;
            // Everything lies on the pane.
            EXPECT_EQ(drawn_pixels(image.copy(pane)), drawn_pixels(image));
        }
    }
}

TEST_F(ShelterFxAtmosphere, EachGlassHasItsOwnLook) {
    interior.set_room("bedroom");
    const QRect pane = ShelterAtmosphereLayer::window_pane(QSizeF(1080, 1920)).toAlignedRect();
    QMap<QString, QColor> middle;
    for (const char* weather : {"rain", "acid_rain", "dust_storm", "snow", "fog"}) {
        interior.apply_weather(weather);
        // Between the beads and streaks: the glass itself.
        middle[weather] = render(interior).pixelColor(pane.left() + 4, pane.top() + 90);
    }
    // pixelColor undoes the premultiplication, so the channels can be compared between glasses of
    // different opacity.
    EXPECT_LT(middle["rain"].blueF(), 0.25);
    EXPECT_GT(middle["acid_rain"].greenF(), middle["rain"].greenF());
    EXPECT_GT(middle["dust_storm"].redF(), 2 * middle["dust_storm"].blueF());
    EXPECT_GT(middle["snow"].lightnessF(), middle["rain"].lightnessF());
    EXPECT_GT(middle["fog"].alphaF(), 0.85);
}

TEST_F(ShelterFxAtmosphere, TheDropsRunOnFromWhereThePhaseStandsUntilTheNextWeather) {
    interior.apply_weather("rain");
    EXPECT_FALSE(interior.frame_active());
    domain.step(1.0);
    EXPECT_EQ(interior.phase(), 0.0);
    interior.set_room("bedroom");
    EXPECT_TRUE(interior.frame_active());
    domain.step(1.0);
    EXPECT_NEAR(interior.phase(), 0.22, 1e-9);
    const QImage at_022 = render(interior);
    // Changing the room pauses the phase and keeps it, while apply_weather sets it back to 0 even
    // for the weather already shown. The 2 s in the kitchen would otherwise add 0.44 to the 0.22.
    interior.set_room("kitchen");
    EXPECT_FALSE(interior.frame_active());
    domain.step(2.0);
    interior.set_room("bedroom");
    EXPECT_NEAR(interior.phase(), 0.22, 1e-9);
    EXPECT_EQ(render(interior), at_022);
    domain.step(0.5);
    EXPECT_NE(render(interior), at_022);
    interior.apply_weather("rain");
    EXPECT_EQ(interior.phase(), 0.0);
    // Snow on the pane stands still.
    interior.apply_weather("snow");
    EXPECT_FALSE(interior.frame_active());
}

TEST_F(ShelterFxAtmosphere, ALayerWithoutWidthOrHeightDrawsNothing) {
    // Both layers get a weather that draws at a normal size, so the blank result comes from the
    // empty side. They share one image, and a single count of 0 answers for both.
    for (QSize size : {QSize(0, 400), QSize(400, 0)}) {
        interior.resize(size);
        interior.set_room("bedroom");
        interior.apply_weather("snow");
        exterior.resize(size);
        exterior.apply_weather("dust_storm");
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        interior.render(&image);
        exterior.render(&image);
        EXPECT_EQ(drawn_pixels(image), 0);
    }
}

}  // namespace
