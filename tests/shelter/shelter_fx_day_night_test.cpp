// The day and night wash: the colour of each minute, the eased change from the colour shown,
// and following the calendar service.

#include "shelter/shelter_day_night_layer.h"

#include "common/service_registry.h"
#include "support/calendar_steps.h"
#include "time/calendar_manager.h"
#include "ui/stepped_time.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using L = ShelterDayNightLayer;

void expect_color(const FxColor& actual, const FxColor& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// The easing the layer is expected to follow: slow at both ends, with 0, 0.5 and 1 mapped to
// themselves. For example, 0.625 s of 0.85 s is a share of 0.735 and gives 0.837.
double sine_in_out(double t) { return -(std::cos(std::numbers::pi * t) - 1.0) / 2.0; }

TEST(ShelterFxDayNightColour, EachMinuteTakesItsBandsColour) {
    struct Case {
        int minute;
        FxColor colour;
    };
    // Between the named minutes the colour is mixed in a straight line: 150 is half way from 0 to
    // 300, and 1439 is 179 of the 180 minutes from 1260 to midnight. The cases for 330 and 1260
    // spell their numbers out, which ties down the constants; the others compare with the class's
    // own values.
    const Case cases[] = {
        {0, L::DEEP_NIGHT},
        {150, FxColor::lerp(L::DEEP_NIGHT, L::BEFORE_DAWN, 0.5)},
        {300, L::BEFORE_DAWN},
        {330, {0.1475, 0.1075, 0.1, 0.265}},
        {360, L::DAWN},
        {420, FxColor::lerp(L::DAWN, L::DAYLIGHT, 0.5)},
        {480, L::DAYLIGHT},
        {720, L::DAYLIGHT},
        {1019, L::DAYLIGHT},
        {1020, L::DAYLIGHT},
        {1080, FxColor::lerp(L::DAYLIGHT, L::DUSK, 0.5)},
        {1140, L::DUSK},
        {1200, FxColor::lerp(L::DUSK, L::EARLY_NIGHT, 0.5)},
        {1260, {0.025, 0.052, 0.12, 0.46}},
        {1350, FxColor::lerp(L::EARLY_NIGHT, L::DEEP_NIGHT, 0.5)},
        {1439, FxColor::lerp(L::EARLY_NIGHT, L::DEEP_NIGHT, 179.0 / 180.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minute);
        expect_color(L::color_for_minute(c.minute), c.colour);
    }
    // Checked for exactly 0 and not within a tolerance, so that no trace of alpha is left over
    // from the mixing during the day.
    for (int m = 480; m <= 1019; ++m) ASSERT_EQ(L::color_for_minute(m).a, 0.0) << m;
    // Just short of deep night, never past it.
    EXPECT_LT(L::color_for_minute(1439).a, L::DEEP_NIGHT.a);
    EXPECT_GT(L::color_for_minute(1439).a, L::DEEP_NIGHT.a - 0.001);
}

class ShelterFxDayNight : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is global and the layer finds its calendar there, so an entry left by
        // another test would change the minute the layer starts with.
        ServiceRegistry::clear();
        domain.set_manual(true);
    }
    void TearDown() override { ServiceRegistry::clear(); }

    static bool draws_anything(L& layer) {
        QImage image(layer.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        layer.render(&image);
        return qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 0;
    }

    TimeDomain domain;
};

TEST_F(ShelterFxDayNight, WithoutACalendarItShowsTheTransparentEightOClock) {
    L layer;
    layer.resize(400, 400);
    layer.set_time_domain(domain);
    EXPECT_EQ(layer.time_minutes(), 480);
    expect_color(layer.visual_tint(), L::DAYLIGHT);
    EXPECT_FALSE(layer.is_transitioning());
    EXPECT_FALSE(draws_anything(layer));
}

TEST_F(ShelterFxDayNight, ItTakesTheCalendarsMinuteAtOnceAndEasesToEachChange) {
    CalendarManager calendar;
    pose_clock(calendar, 1260);
    // Registered before the layer is made, so the layer begins at 21:00 (1260) with that colour in
    // place instead of easing to it from eight o'clock.
    ServiceRegistry::register_service("GameCalendar", &calendar);
    L layer;
    layer.resize(400, 400);
    layer.set_time_domain(domain);
    EXPECT_EQ(layer.time_minutes(), 1260);
    expect_color(layer.visual_tint(), L::EARLY_NIGHT);
    EXPECT_FALSE(layer.is_transitioning());
    EXPECT_TRUE(draws_anything(layer));

    // 21:00 to 05:00 of the next day: straight to before dawn, none of the hours between.
    calendar.advance_minutes(8 * 60);
    EXPECT_EQ(layer.time_minutes(), 300);
    EXPECT_TRUE(layer.is_transitioning());
    // Half of the 0.85 s, where the curve gives 0.5 and could not be told from a straight line.
    // The next step, to 0.625 s, tells them apart: 0.837 against 0.735.
    domain.step(0.425);
    expect_color(layer.visual_tint(), FxColor::lerp(L::EARLY_NIGHT, L::BEFORE_DAWN, 0.5), 1e-6);
    domain.step(0.2);
    expect_color(layer.visual_tint(),
                 FxColor::lerp(L::EARLY_NIGHT, L::BEFORE_DAWN, sine_in_out(0.625 / 0.85)), 1e-6);
    domain.step(0.3);
    EXPECT_FALSE(layer.is_transitioning());
    // No tolerance here: once the change is over, the target colour itself must stand, without a
    // rest of the mixing.
    expect_color(layer.visual_tint(), L::BEFORE_DAWN, 0.0);

    // A whole day at the same minute is no change of the clock.
    calendar.advance_day(1);
    EXPECT_FALSE(layer.is_transitioning());
}

TEST_F(ShelterFxDayNight, ASecondChangeStartsFromTheColourTheFirstHadReached) {
    L layer;
    layer.resize(400, 400);
    layer.set_time_domain(domain);
    layer.set_time_minutes(0);
    domain.step(0.3);
    const FxColor reached = layer.visual_tint();
    expect_color(reached, FxColor::lerp(L::DAYLIGHT, L::DEEP_NIGHT, sine_in_out(0.3 / 0.85)), 1e-6);
    // At 0.3 s the first change has reached a share of 0.277. The second takes that colour as its
    // start and gets a full 0.85 s of its own, so 0.425 s later it is half way.
    layer.set_time_minutes(720);
    expect_color(layer.visual_tint(), reached);
    domain.step(0.425);
    expect_color(layer.visual_tint(), FxColor::lerp(reached, L::DAYLIGHT, 0.5), 1e-6);
    domain.step(0.43);
    EXPECT_FALSE(layer.is_transitioning());
    EXPECT_EQ(layer.visual_tint().a, 0.0);
    EXPECT_FALSE(draws_anything(layer));
}

TEST_F(ShelterFxDayNight, AnyWholeNumberOfMinutesIsReducedToTheMinuteOfTheDay) {
    L layer;
    // A plain remainder would not do for negative input: -60 % 1440 is -60 in C++, while the layer
    // must give 1380, which is 23:00. Whole days fall away in both directions, so 1770 becomes 330
    // and -4320 becomes 0.
    for (auto [given, minute] : {std::pair<qint64, int>{1440 + 330, 330},
                                 {-60, 1380},
                                 {-1440 * 3, 0},
                                 {1439, 1439},
                                 {1440LL * 1000000 + 5, 5}}) {
        layer.set_time_minutes(given);
        EXPECT_EQ(layer.time_minutes(), minute) << given;
        // Without a domain the colour is taken at once.
        expect_color(layer.visual_tint(), L::color_for_minute(minute));
    }
}

}  // namespace
