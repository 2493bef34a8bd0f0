// The presentation's picture loader: shared while held, let go of when nobody shows it, and
// read again unchanged when asked for after that.

#include "shelter/fx_images.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QStringList OVERLAYS = {
    QStringLiteral("assets/game/weather/exterior_clear_v1.png"),
    QStringLiteral("assets/game/weather/exterior_rain_v1.png"),
    QStringLiteral("assets/game/weather/exterior_snow_v1.png"),
    QStringLiteral("assets/game/weather/exterior_fog_v1.png"),
    QStringLiteral("assets/game/weather/exterior_thunderstorm_v1.png"),
    QStringLiteral("assets/game/weather/exterior_acid_rain_v1.png"),
    QStringLiteral("assets/game/weather/exterior_dust_storm_v1.png"),
};

TEST(ShelterFxImages, AHeldPictureStaysSharedWhileTheOthersComeAndGo) {
    const QImage held = shelter_fx::load_image(OVERLAYS.first());
    ASSERT_FALSE(held.isNull());
    QImage first_rain;
    // Every weather twice over: far more than the loader keeps of pictures nobody holds.
    for (int round = 0; round < 2; ++round) {
        for (const QString& path : OVERLAYS.mid(1)) {
            const QImage image = shelter_fx::load_image(path);
            ASSERT_FALSE(image.isNull()) << qPrintable(path);
            if (path.contains(QStringLiteral("_rain_")) && first_rain.isNull())
                first_rain = image.copy();
        }
    }
    EXPECT_EQ(shelter_fx::load_image(OVERLAYS.first()).cacheKey(), held.cacheKey());
    // One let go of and read again is the same picture.
    EXPECT_EQ(shelter_fx::load_image(OVERLAYS.at(1)), first_rain);
}

TEST(ShelterFxImages, EmptyAndMissingPathsGiveNoPicture) {
    EXPECT_TRUE(shelter_fx::load_image(QString()).isNull());
    EXPECT_TRUE(shelter_fx::load_image(QStringLiteral("assets/game/weather/none.png")).isNull());
    EXPECT_TRUE(shelter_fx::load_image(QStringLiteral("assets/game/weather/none.png")).isNull());
}

}  // namespace
