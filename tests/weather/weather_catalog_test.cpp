/*
 * Checks how weather definitions are read from a record, looked up and validated, first on small
 * catalogues built in the tests and then on the one the game ships. Built cases go through
 * WeatherCatalog::from_record to a lookup or to validation_errors, whose messages are compared as
 * whole ordered lists, so a reordered check fails like a missing one. Reading is lenient: bad
 * entries become null, empty or default values, and validation reports broken definitions
 * afterwards. The shipped catalogue is loaded by a fixture and held against the ids in
 * GameStateContract.
 */
#include "weather/weather_catalog.h"

#include "save/game_state_contract.h"
#include "support/error_log_capture.h"

#include <gtest/gtest.h>

namespace {

// Sets just the id and the base weight. The other fields keep defaults that pass validation, so a
// test sees messages only for what it changes.
Record def(const char* id, double base = 1.0) {
    return Record{{"weather_id", id}, {"base_weight", base}};
}

QStringList errors_of(const Record& catalog_record) {
    return WeatherCatalog::from_record(catalog_record).validation_errors();
}

TEST(WeatherCatalog, ReadsEveryFieldAndDefaults) {
    const Record r = Record::parse(R"({"definitions": [
        {"weather_id": "snow", "display_name": "降雪", "base_weight": 3.5,
         "seasonal_weights": {"winter": 4.0, "summer": 0.0, "bogus": "x"},
         "min_duration_days": 2, "max_duration_days": 4,
         "transitions": [{"target_weather_id": "clear", "weight": 2.0}, 7],
         "visual_profile": {"exterior_tint": "#ff000080", "particle_amount": 120,
                            "particle_direction": [0.5, 1.0]},
         "audio_profile": {"exterior_loop": "assets/game/audio/weather/snow.ogg"},
         "modifiers": {"visibility_multiplier": 0.4, "encounter_risk_delta": -0.2},
         "response_tags": ["snow", "cold"]},
        {"weather_id": "clear"}, null]})");
    const WeatherCatalog catalog = WeatherCatalog::from_record(r);
    // The null entry keeps its slot, so an index in a message such as definitions[1] matches the
    // position in the source list.
    ASSERT_EQ(catalog.definitions.size(), 3u);
    EXPECT_EQ(catalog.definitions[2], nullptr);

    const WeatherDefinitionPtr snow = catalog.find_definition("snow");
    ASSERT_TRUE(snow);
    EXPECT_EQ(snow->display_name, "降雪");
    EXPECT_DOUBLE_EQ(snow->base_weight, 3.5);
    EXPECT_DOUBLE_EQ(snow->seasonal_weight("winter"), 4.0);
    EXPECT_DOUBLE_EQ(snow->seasonal_weight("summer"), 0.0);
    // A season that is not listed counts as 1.0, while a listed 0.0 is kept and shuts the weather
    // out of that season's draws.
    EXPECT_DOUBLE_EQ(snow->seasonal_weight("spring"), 1.0);
    EXPECT_DOUBLE_EQ(snow->seasonal_weight(""), 1.0);
    EXPECT_EQ(snow->min_duration_days, 2);
    EXPECT_EQ(snow->max_duration_days, 4);
    ASSERT_EQ(snow->transitions.size(), 2u);
    EXPECT_EQ(snow->transitions[0]->target_weather_id, "clear");
    EXPECT_FALSE(snow->transitions[1].has_value());  // not a record
    ASSERT_TRUE(snow->visual_profile);
    EXPECT_DOUBLE_EQ(snow->visual_profile->exterior_tint.r, 1.0);
    // Hex 80 is 128, so alpha is 128 / 255, about 0.502.
    EXPECT_NEAR(snow->visual_profile->exterior_tint.a, 128 / 255.0, 1e-9);
    EXPECT_EQ(snow->visual_profile->lighting_tint, WeatherColor{});
    EXPECT_EQ(snow->visual_profile->particle_amount, 120);
    EXPECT_EQ(snow->visual_profile->particle_direction, QPointF(0.5, 1.0));
    ASSERT_TRUE(snow->audio_profile);
    EXPECT_DOUBLE_EQ(snow->audio_profile->interior_volume_db, -8.0);
    EXPECT_DOUBLE_EQ(snow->audio_profile->crossfade_seconds, 1.0);
    ASSERT_TRUE(snow->modifiers);
    EXPECT_DOUBLE_EQ(snow->modifiers->visibility_multiplier, 0.4);
    EXPECT_DOUBLE_EQ(snow->modifiers->encounter_risk_delta, -0.2);
    EXPECT_DOUBLE_EQ(snow->modifiers->travel_energy_multiplier, 1.0);
    EXPECT_TRUE(snow->has_tag("cold"));

    const WeatherDefinitionPtr clear = catalog.find_definition("clear");
    ASSERT_TRUE(clear);
    EXPECT_DOUBLE_EQ(clear->base_weight, 1.0);
    EXPECT_EQ(clear->min_duration_days, 1);
    EXPECT_EQ(clear->max_duration_days, 1);
    // Absent profiles and modifiers stay empty instead of being filled with defaults, so readers
    // have to test them before use.
    EXPECT_FALSE(clear->visual_profile || clear->audio_profile || clear->modifiers);
    EXPECT_EQ(catalog.find_definition("fog"), nullptr);
}

TEST(WeatherCatalog, TintsReadHexOrChannelListsAndFallBackToWhite) {
    struct Case {
        const char* name;
        Record value;
        WeatherColor expected;
    };
    const WeatherColor white;
    // Three-part forms get alpha 1.0, and list channels are clamped to 0..1, so 0.0, 2.0, -1.0
    // reads as 0, 1, 0. The signed pairs have the right length, and an integer parser that takes a
    // sign would accept -1 or +f, so length alone cannot decide. One bad channel turns the whole
    // tint white.
    const std::vector<Case> cases = {
        {"rgb hex", "#ff0000", WeatherColor{1.0, 0.0, 0.0, 1.0}},
        {"rgba hex", "#00FF0000", WeatherColor{0.0, 1.0, 0.0, 0.0}},
        {"channel list", Record::array({0.0, 2.0, -1.0}), WeatherColor{0.0, 1.0, 0.0, 1.0}},
        {"signed hex pairs", "#-1-1-1", white},
        {"plus-signed hex pairs", "#+f+f+f", white},
        {"no hash", "ff0000", white},
        {"wrong length", "#fff", white},
        {"list with text", Record::array({0.5, "x", 0.5}), white},
        {"number", 3, white},
    };
    for (const Case& c : cases) EXPECT_EQ(WeatherColor::from_record(c.value), c.expected) << c.name;
}

// Validation reports duplicate ids, but reading keeps both entries, so the lookup goes by list
// order: the 2.0 entry hides the 5.0 one.
TEST(WeatherCatalog, FindReturnsTheFirstOfDuplicateIds) {
    const WeatherCatalog catalog = WeatherCatalog::from_record(
        Record{{"definitions", Record::array({def("rain", 2.0), def("rain", 5.0)})}});
    EXPECT_DOUBLE_EQ(catalog.find_definition("rain")->base_weight, 2.0);
}

TEST(WeatherCatalog, NeutralModifiersWithoutWeatherOrModifiers) {
    const WeatherModifiers none = WeatherModifiers::of(nullptr);
    EXPECT_DOUBLE_EQ(none.travel_energy_multiplier, 1.0);
    EXPECT_DOUBLE_EQ(none.visibility_multiplier, 1.0);
    EXPECT_DOUBLE_EQ(none.encounter_risk_delta, 0.0);
    WeatherDefinition bare;
    EXPECT_DOUBLE_EQ(WeatherModifiers::of(&bare).water_collection_multiplier, 1.0);
}

TEST(WeatherCatalog, ModifierValidationNamesEachNegativeMultiplierInOrder) {
    WeatherModifiers m;
    // Water is set before travel here, yet the travel message is expected first: the order comes
    // from the checks, not from the order of assignment.
    m.water_collection_multiplier = -1.0;
    m.travel_energy_multiplier = -0.5;
    m.encounter_risk_delta = -3.0;  // a delta may be negative
    EXPECT_EQ(m.validation_errors(), (QStringList{"travel_energy_multiplier must be >= 0.0",
                                                  "water_collection_multiplier must be >= 0.0"}));
}

TEST(WeatherCatalog, ValidationMessagesInOrder) {
    struct Case {
        const char* name;
        Record catalog;
        QStringList expected;
    };
    Record negative = def("fog", -1.0);
    // Spring is expected before autumn, so these messages are not sorted by name; winter at 2.0
    // between them adds none.
    negative["seasonal_weights"] = Record{{"spring", -0.5}, {"winter", 2.0}, {"autumn", -1.0}};
    negative["min_duration_days"] = 0;
    negative["max_duration_days"] = -1;
    negative["modifiers"] =
        Record{{"visibility_multiplier", -0.1}, {"shelter_fuel_multiplier", -2.0}};
    // One fault per entry: no record, a negative weight, an empty target, an unknown target. The
    // empty target is not reported as missing from the catalogue too. No weight is above zero, so
    // the message about a positive weight closes the list.
    Record rules = def("rain");
    rules["transitions"] =
        Record::array({nullptr, Record{{"target_weather_id", "clear"}, {"weight", -1.0}},
                       Record{{"target_weather_id", ""}, {"weight", 0.0}},
                       Record{{"target_weather_id", "hail"}, {"weight", 0.0}}});
    // A single rule may weigh 0.0, but the rules of a weather together need one above zero, or
    // nothing could follow it.
    Record self_loop = def("clear", 0.0);
    self_loop["transitions"] =
        Record::array({Record{{"target_weather_id", "clear"}, {"weight", 0.0}}});

    // A missing definitions key reads like an empty list, and the base weight check still runs on
    // it, which gives two messages. In the first-pass case the number 5 is reported as null, and
    // the second clear is named at its own place in the list.
    const std::vector<Case> cases = {
        {"empty list",
         Record{{"definitions", Record::array()}},
         {"WeatherCatalog.definitions must not be empty",
          "at least one definition must have base_weight > 0.0"}},
        {"no definitions key",
         Record::object(),
         {"WeatherCatalog.definitions must not be empty",
          "at least one definition must have base_weight > 0.0"}},
        {"first pass",
         Record{{"definitions", Record::array({def("clear"), nullptr, def(""), def("clear"), 5})}},
         {"definitions[1] is null", "definitions[2].weather_id must not be empty",
          "duplicate weather_id: clear", "definitions[4] is null"}},
        {"fields and modifiers",
         Record{{"definitions", Record::array({negative, def("clear")})}},
         {"fog.base_weight must be >= 0.0", "fog seasonal weight for spring must be >= 0.0",
          "fog seasonal weight for autumn must be >= 0.0", "fog.min_duration_days must be >= 1",
          "fog.max_duration_days must be >= min_duration_days",
          "fog.visibility_multiplier must be >= 0.0",
          "fog.shelter_fuel_multiplier must be >= 0.0"}},
        {"rules",
         Record{{"definitions", Record::array({rules, def("clear")})}},
         {"rain.transitions[0] is null", "rain transition weight must be >= 0.0",
          "rain transition target must not be empty", "rain transition target does not exist: hail",
          "rain transitions must contain a positive weight"}},
        {"all base weights zero",
         Record{{"definitions", Record::array({self_loop, def("fog", 0.0)})}},
         {"clear transitions must contain a positive weight",
          "at least one definition must have base_weight > 0.0"}},
    };
    for (const Case& c : cases) EXPECT_EQ(errors_of(c.catalog), c.expected) << c.name;
}

// load returns null in silence and leaves the report to its caller;
// WeatherSequenceManager::initialize logs one when it needed the file.
TEST(WeatherCatalog, MissingFileGivesNoCatalogue) {
    ErrorLogCapture log;
    EXPECT_EQ(WeatherCatalog::load("data/weather/no_such_catalog"), nullptr);
    EXPECT_TRUE(log.messages().isEmpty());  // a missing file is not an error by itself
}

// The shipped catalogue.

class ShippedWeatherCatalog : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests below may dereference
    // catalog without testing it.
    void SetUp() override {
        catalog = WeatherCatalog::load();
        ASSERT_TRUE(catalog);
    }
    WeatherCatalogPtr catalog;
};

TEST_F(ShippedWeatherCatalog, IsValidAndHoldsTheSevenWeathers) {
    EXPECT_EQ(catalog->validation_errors(), QStringList{});
    QStringList ids;
    for (const auto& d : catalog->definitions) ids << d->weather_id;
    // Both lists are sorted because the order of the definitions is free; a missing, extra or
    // repeated id still shows up as a difference.
    QStringList sorted_ids = ids;
    QStringList expected = GameStateContract::WEATHER_IDS;
    sorted_ids.sort();
    expected.sort();
    EXPECT_EQ(sorted_ids, expected);
    for (const auto& d : catalog->definitions) {
        SCOPED_TRACE(d->weather_id.toStdString());
        EXPECT_FALSE(d->display_name.isEmpty());
        EXPECT_FALSE(d->forecast_risk_text.isEmpty());
        EXPECT_FALSE(d->forecast_response_hint.isEmpty());
        EXPECT_TRUE(d->visual_profile && d->audio_profile && d->modifiers);
        EXPECT_TRUE(d->forecast_icon.startsWith("assets/game/"));
        EXPECT_TRUE(d->visual_profile->exterior_overlay.startsWith("assets/game/"));
        EXPECT_TRUE(d->audio_profile->exterior_loop.startsWith("assets/game/"));
        // A misspelt season key would go unnoticed in play, because the real season would then
        // count as unlisted and get 1.0.
        for (const auto& [season, weight] : d->seasonal_weights)
            EXPECT_TRUE(GameStateContract::SEASON_IDS.contains(season)) << season.toStdString();
    }
}

// heavy_rain does not stand for rain, so a thunderstorm carries both tags. Of the seven weathers
// snow alone is cold.
TEST_F(ShippedWeatherCatalog, TagsMarkColdRainDustAndToxic) {
    auto tags = [&](const char* id) { return catalog->find_definition(id)->response_tags; };
    EXPECT_TRUE(tags("snow").contains("cold"));
    EXPECT_TRUE(tags("rain").contains("rain"));
    EXPECT_TRUE(tags("thunderstorm").contains("rain"));
    EXPECT_TRUE(tags("thunderstorm").contains("heavy_rain"));
    EXPECT_TRUE(tags("acid_rain").contains("toxic"));
    EXPECT_TRUE(tags("dust_storm").contains("dust"));
    for (const char* id : {"clear", "rain", "fog", "thunderstorm", "acid_rain", "dust_storm"})
        EXPECT_FALSE(tags(id).contains("cold")) << id;
}

// No shipped season may freeze the chain: from every weather, in every season, some draw has a
// positive effective weight.
TEST_F(ShippedWeatherCatalog, EveryWeatherCanMoveOnInEverySeason) {
    for (const QString& season : GameStateContract::SEASON_IDS) {
        double base_total = 0.0;
        for (const auto& d : catalog->definitions)
            base_total += d->base_weight * d->seasonal_weight(season);
        EXPECT_GT(base_total, 0.0) << season.toStdString();
        for (const auto& d : catalog->definitions) {
            double total = 0.0;
            if (d->transitions.empty()) {
                total = base_total;
            } else {
                for (const auto& rule : d->transitions) {
                    const auto target = catalog->find_definition(rule->target_weather_id);
                    // A rule of weight 2.0 towards a weather with factor 0.0 this season adds
                    // nothing, so a weather can be stuck although its rules are valid.
                    total += rule->weight * (target ? target->seasonal_weight(season) : 1.0);
                }
            }
            EXPECT_GT(total, 0.0) << d->weather_id.toStdString() << " in " << season.toStdString();
        }
    }
}

}  // namespace
