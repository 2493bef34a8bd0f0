/*
 * Checks how weather bends exploration and water collection, and how the tuning config is loaded.
 * A danger level and a weather's modifiers go through WeatherGameplay::exploration_context, which
 * returns a record with the chances and a ready intel line; water_collection_units needs no config
 * and returns a whole number. Many expected numbers follow from the default config, with 0.14
 * encounter and 0.08 monster chance per danger level. The test of bad files points the shared data
 * root at a temporary folder and puts it back.
 */
#include "weather/weather_gameplay.h"

#include "common/game_data.h"
#include "support/error_log_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

WeatherDefinition weather_with(double visibility, double risk_delta, double collection = 1.0) {
    WeatherDefinition d;
    d.weather_id = QStringLiteral("test");
    WeatherModifiers m;
    m.visibility_multiplier = visibility;
    m.encounter_risk_delta = risk_delta;
    m.water_collection_multiplier = collection;
    d.modifiers = m;
    return d;
}

QString intel(const Record& context) { return rec::get_text(context, "danger_intel"); }

// Holds a config with default values, unlike a plain WeatherGameplay(), which has no config and
// returns empty contexts.
const WeatherGameplay kDefault{WeatherGameplayConfig{}};

TEST(WeatherGameplay, ContextWithNeutralWeather) {
    WeatherDefinition bare;  // no modifiers
    const Record at_five = kDefault.exploration_context(5, &bare);
    EXPECT_NEAR(rec::get_real(at_five, "encounter_chance"), 0.70, 1e-9);
    EXPECT_NEAR(rec::get_real(at_five, "monster_chance"), 0.40, 1e-9);
    // The fallback of -1 cannot pass for the real 0.0, so a missing key fails; the flag below uses
    // true in the same way.
    EXPECT_DOUBLE_EQ(rec::get_real(at_five, "encounter_risk_delta", -1), 0.0);
    EXPECT_DOUBLE_EQ(rec::get_real(at_five, "visibility_multiplier"), 1.0);
    EXPECT_FALSE(rec::get_flag(at_five, "danger_sense_active", true));
    EXPECT_EQ(intel(at_five), "危险 5/5 · 遭遇风险 70%");
    const QStringList keys = {"encounter_chance", "encounter_risk_delta", "visibility_multiplier",
                              "monster_chance",   "danger_sense_active",  "danger_intel"};
    QStringList got;
    for (auto it = at_five.begin(); it != at_five.end(); ++it) got << to_qstring(it.key());
    EXPECT_EQ(got, keys);

    const Record at_zero = kDefault.exploration_context(0, nullptr);
    EXPECT_DOUBLE_EQ(rec::get_real(at_zero, "encounter_chance", -1), 0.0);
    EXPECT_DOUBLE_EQ(rec::get_real(at_zero, "monster_chance", -1), 0.0);
    EXPECT_EQ(intel(at_zero), "危险 0/5 · 遭遇风险 0%");
}

TEST(WeatherGameplay, EncounterChanceIsClamped) {
    const WeatherDefinition stormy = weather_with(1.0, 0.3);
    EXPECT_NEAR(rec::get_real(kDefault.exploration_context(5, &stormy), "encounter_chance"), 0.95,
                1e-12);
    const WeatherDefinition calm = weather_with(1.0, -0.5);
    EXPECT_DOUBLE_EQ(rec::get_real(kDefault.exploration_context(2, &calm), "encounter_chance", -1),
                     0.0);
    WeatherGameplayConfig steep;
    steep.monster_chance_per_danger = 0.5;
    EXPECT_NEAR(
        rec::get_real(WeatherGameplay(steep).exploration_context(5, nullptr), "monster_chance"),
        0.6, 1e-12);
}

TEST(WeatherGameplay, IntelLineFollowsVisibility) {
    struct Case {
        qint64 danger;
        double visibility;
        double delta;
        bool sense;
        QString expected;
    };
    // Danger sense gives exact figures even at visibility 0.0. Otherwise 0.85 and up is exact, 0.6
    // up to that is a range, and less is a vague word. The range is one danger level and ten
    // points either way: danger 3 has 42%, so 2–4 and 32–52%. In the last three rows danger 0
    // makes the chance equal to the delta, so 0.35 counts as high, 0.18 as middle and 0.17 as low.
    const std::vector<Case> cases = {
        {3, 0.0, 0.0, true, "危险 3/5 · 遭遇风险 42% · 危险感知已启用"},
        {3, 0.85, 0.0, false, "危险 3/5 · 遭遇风险 42%"},
        {3, 0.84, 0.0, false, "危险约 2–4/5 · 遭遇风险约 32–52%"},
        {5, 0.6, 0.3, false, "危险约 4–5/5 · 遭遇风险约 85–95%"},  // cut at 5 and 95
        {0, 0.7, 0.05, false, "危险约 0–1/5 · 遭遇风险约 0–15%"},  // cut at 0
        {0, 0.59, 0.35, false, "危险难以判断 · 遭遇风险偏高"},
        {0, 0.3, 0.18, false, "危险难以判断 · 遭遇风险中等"},
        {0, 0.0, 0.17, false, "危险难以判断 · 遭遇风险偏低"},
    };
    for (const Case& c : cases) {
        const WeatherDefinition w = weather_with(c.visibility, c.delta);
        const Record context = kDefault.exploration_context(c.danger, &w, c.sense);
        EXPECT_EQ(intel(context), c.expected) << c.danger << " " << c.visibility;
        EXPECT_EQ(rec::get_flag(context, "danger_sense_active"), c.sense);
    }
}

TEST(WeatherGameplay, IntelThresholdsComeFromTheRecord) {
    WeatherGameplayConfig strict;
    strict.exact_intel_visibility = 0.99;
    strict.ranged_intel_visibility = 0.95;
    // Visibility 0.9 would be exact under the default limit of 0.85, but lies below both limits
    // here; one danger level gives 14%, which is in the low band.
    const WeatherDefinition w = weather_with(0.9, 0.0);
    EXPECT_EQ(intel(WeatherGameplay(strict).exploration_context(1, &w)),
              "危险难以判断 · 遭遇风险偏低");
}

TEST(WeatherGameplay, NoLocationOrNoRecordGivesAnEmptyContext) {
    // The pointer form needs nothing from a location but a danger member, so a local type will do.
    struct Location {
        qint64 danger = 4;
    };
    const Location location;
    EXPECT_EQ(intel(kDefault.exploration_context(&location, nullptr)), "危险 4/5 · 遭遇风险 56%");
    EXPECT_EQ(kDefault.exploration_context(static_cast<const Location*>(nullptr), nullptr),
              Record::object());
    EXPECT_EQ(kDefault.exploration_context(std::nullopt, nullptr), Record::object());
    EXPECT_EQ(WeatherGameplay().exploration_context(3, nullptr), Record::object());
}

TEST(WeatherGameplay, WaterCollection) {
    const WeatherDefinition half = weather_with(1.0, 0.0, 0.5);
    const WeatherDefinition none = weather_with(1.0, 0.0, 0.0);
    const WeatherDefinition heavy = weather_with(1.0, 0.0, 1.6);
    // The yield is rounded down: 3 × 0.5 = 1.5 gives 1 and 3 × 1.6 = 4.8 gives 4. No weather means
    // factor 1.0.
    EXPECT_EQ(WeatherGameplay::water_collection_units(3, true, &half), 1);
    EXPECT_EQ(WeatherGameplay::water_collection_units(3, true, &none), 0);
    EXPECT_EQ(WeatherGameplay::water_collection_units(3, true, &heavy), 4);
    EXPECT_EQ(WeatherGameplay::water_collection_units(3, true, nullptr), 3);
    EXPECT_EQ(WeatherGameplay::water_collection_units(3, false, &heavy), 0);
    EXPECT_EQ(WeatherGameplay::water_collection_units(0, true, &heavy), 0);
    EXPECT_EQ(WeatherGameplay::water_collection_units(-2, true, &heavy), 0);
    // A runaway factor caps the yield instead of wrapping it negative.
    const WeatherDefinition flood = weather_with(1.0, 0.0, 1e300);
    // The product is about 1e306, far past 64 bits, and converting such a double to an integer is
    // undefined in C++, so the cap has to come before the conversion.
    EXPECT_EQ(WeatherGameplay::water_collection_units(1000000, true, &flood),
              std::numeric_limits<qint64>::max());
    // Works without a record: it reads only the weather.
    EXPECT_EQ(WeatherGameplay().water_collection_units(2, true, &half), 1);
}

TEST(WeatherGameplayConfig, Validation) {
    WeatherGameplayConfig c;
    EXPECT_TRUE(c.validation_errors().isEmpty());
    c.encounter_chance_per_danger = 0.0;
    // Equal to the default ranged limit of 0.6. The exact limit must be strictly greater, or the
    // range band would be empty.
    c.exact_intel_visibility = 0.6;
    EXPECT_EQ(c.validation_errors(),
              (QStringList{"encounter_chance_per_danger must be > 0",
                           "exact_intel_visibility must be greater than ranged_intel_visibility"}));
}

TEST(WeatherGameplayConfig, ShippedRecordLoadsWithDefaults) {
    const auto config = WeatherGameplayConfig::load();
    ASSERT_TRUE(config);
    EXPECT_DOUBLE_EQ(config->encounter_chance_per_danger, 0.14);
    EXPECT_DOUBLE_EQ(config->monster_chance_per_danger, 0.08);
    EXPECT_DOUBLE_EQ(config->exact_intel_visibility, 0.85);
    EXPECT_DOUBLE_EQ(config->ranged_intel_visibility, 0.6);
}

TEST(WeatherGameplayConfig, InvalidOrBrokenFileIsRefused) {
    QTemporaryDir root;
    QDir().mkpath(root.path() + "/data/weather");
    auto write = [&](const char* name, const QByteArray& text) {
        QFile f(root.path() + "/data/weather/" + name + ".json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("bad_values", R"({"encounter_chance_per_danger": 0})");
    write("broken", "{\"encounter_chance_per_danger\": ");
    write("partial", R"({"monster_chance_per_danger": 0.1})");
    write("list", "[0.14, 0.08]");
    const QString previous = GameData::root();
    GameData::set_root(root.path());
    ErrorLogCapture log;
    EXPECT_FALSE(WeatherGameplayConfig::load("data/weather/bad_values"));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().at(0).contains("encounter_chance_per_danger must be > 0"));
    EXPECT_FALSE(WeatherGameplayConfig::load("data/weather/broken"));
    // What the broken file logs is not pinned, so the log is emptied before the next exact
    // comparison.
    log.clear();
    EXPECT_FALSE(WeatherGameplayConfig::load("data/weather/list"));
    EXPECT_EQ(log.messages(),
              QStringList{"weather gameplay config must hold an object: data/weather/list"});
    const auto partial = WeatherGameplayConfig::load("data/weather/partial");
    // Put back before the ASSERT below, which would leave the test at once and keep later tests on
    // the temporary folder.
    GameData::set_root(previous);
    ASSERT_TRUE(partial);
    EXPECT_DOUBLE_EQ(partial->monster_chance_per_danger, 0.1);
    EXPECT_DOUBLE_EQ(partial->encounter_chance_per_danger, 0.14);
}

}  // namespace
