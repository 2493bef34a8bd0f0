/*
 * Drives the weather chain through its public calls and checks the day shown, the signals sent and
 * the generator state. initialize draws a first weather, its length and, when that spell has one
 * day, the forecast; advance_day counts down and draws tomorrow's weather on a spell's last day;
 * set_season_id may redraw that forecast. Since the exported state holds the generator, the number
 * and kind of draws matter as much as their results, so tests replay them on a separate
 * SeededRandom. The rest covers failed starts, a stuck chain, and exporting, validating and
 * restoring the state section.
 */
#include "weather/weather_sequence_manager.h"

#include "common/game_data.h"
#include "common/service_registry.h"
#include "support/error_log_capture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every announcement as one line, in order.
class Recorder {
public:
    // The connections have no context object, so they last as long as the manager, and their
    // lambdas keep pointing at this recorder. It must outlive the last call that sends a signal;
    // declaring it right after the manager in the same scope is enough.
    explicit Recorder(WeatherSequenceManager& w) : w_(w) {
        QObject::connect(&w, &WeatherSequenceManager::weather_changed,
                         [this](WeatherDefinitionPtr d) {
                             events << "weather:" + (d ? d->weather_id : QStringLiteral("none"));
                             // What a listener sees of the forecast while the weather is announced.
                             forecast_seen_on_weather
                                 << (w_.get_forecast() ? w_.get_forecast()->weather_id : "none");
                         });
        QObject::connect(&w, &WeatherSequenceManager::forecast_changed,
                         [this](WeatherDefinitionPtr d) {
                             events << "forecast:" + (d ? d->weather_id : QStringLiteral("none"));
                         });
        QObject::connect(&w, &WeatherSequenceManager::season_changed,
                         [this](const QString& s) { events << "season:" + s; });
    }
    QStringList events;
    QStringList forecast_seen_on_weather;

private:
    WeatherSequenceManager& w_;
};

Record weather(const char* id, double base, qint64 min_days, qint64 max_days,
               Record transitions = Record::array(), Record seasons = Record::object()) {
    return Record{{"weather_id", id},
                  {"base_weight", base},
                  {"min_duration_days", min_days},
                  {"max_duration_days", max_days},
                  {"transitions", transitions},
                  {"seasonal_weights", seasons}};
}

Record rule(const char* target, double weight = 1.0) {
    return Record{{"target_weather_id", target}, {"weight", weight}};
}

// Built without validation, so tests can hand initialize a catalogue it must refuse.
WeatherCatalogPtr catalog_of(std::initializer_list<Record> definitions) {
    Record list = Record::array();
    for (const Record& d : definitions) list.push_back(d);
    return std::make_shared<const WeatherCatalog>(
        WeatherCatalog::from_record(Record{{"definitions", list}}));
}

// A day in the chain as the service shows it.
QString day_line(const WeatherSequenceManager& w) {
    // Reads as current/days left/tomorrow. The last part is empty when no forecast could be drawn,
    // as in a/1/.
    return QStringLiteral("%1/%2/%3")
        .arg(w.current_weather_id())
        .arg(w.days_remaining())
        .arg(w.cached_next_weather_id());
}

// A generator state after the draws the service should have made.
qint64 state_after(std::uint64_t seed, const std::function<void(SeededRandom&)>& draws) {
    // The state moves on with the draws, so equal states show that the service made the same draws
    // from the same seed and no extra ones.
    SeededRandom rng(seed);
    draws(rng);
    return rng.state();
}

TEST(WeatherSequence, StartsUninitialised) {
    WeatherSequenceManager w;
    EXPECT_EQ(w.objectName(), "WeatherSequenceManager");
    EXPECT_FALSE(w.is_initialized());
    EXPECT_EQ(w.get_current_weather(), nullptr);
    EXPECT_EQ(w.get_forecast(), nullptr);
    // The generator state is exported as text while the days are a number, so its full 64 bits do
    // not depend on how a reader stores numbers.
    EXPECT_EQ(w.export_state(), (Record{{"current_weather_id", ""},
                                        {"days_remaining", 0},
                                        {"cached_next_weather_id", ""},
                                        {"rng_state", "0"},
                                        {"current_season_id", ""}}));
}

TEST(WeatherSequence, FoundAsTheRegisteredService) {
    WeatherSequenceManager w;
    // The registry key differs from the object name, WeatherSequenceManager. The service must be
    // unregistered before the local object goes out of scope, or the registry would hold a
    // dangling pointer.
    ServiceRegistry::register_service("WeatherManager", &w);
    EXPECT_EQ(WeatherSequenceManager::find_service(), &w);
    ServiceRegistry::unregister_service("WeatherManager");
    EXPECT_EQ(WeatherSequenceManager::find_service(), nullptr);
}

TEST(WeatherSequence, InitialiseDrawsBaseDurationAndForecastThenAnnounces) {
    // a lasts exactly one day, so its forecast is drawn at once; b is never drawn first.
    const auto catalog =
        catalog_of({weather("a", 1.0, 1, 1, Record::array({rule("b")})), weather("b", 0.0, 2, 5)});
    WeatherSequenceManager w;
    Recorder r(w);
    w.initialize(77, catalog, "summer");
    ASSERT_TRUE(w.is_initialized());
    EXPECT_EQ(day_line(w), "a/1/b");
    EXPECT_EQ(w.current_season_id(), "summer");
    // The season given to initialize is stored but not announced.
    EXPECT_EQ(r.events, (QStringList{"weather:a", "forecast:b"}));
    // Base draw and forecast draw are one real each; the duration is one whole number even
    // when its range holds a single value.
    EXPECT_EQ(w.rng_state(), state_after(77, [](SeededRandom& g) {
                  g.randf();
                  g.randi_range(1, 1);
                  g.randf();
              }));
    EXPECT_EQ(w.export_state().at("rng_state"), std::to_string(w.rng_state()));
    // The forecast reaches one day ahead: the default argument works, 0 and 2 give null.
    EXPECT_EQ(w.get_forecast(2), nullptr);
    EXPECT_EQ(w.get_forecast(0), nullptr);
    EXPECT_EQ(w.get_forecast()->weather_id, "b");
}

TEST(WeatherSequence, DaysLeftInASpellDrawNothing) {
    const auto catalog = catalog_of({weather("a", 1.0, 4, 6)});
    WeatherSequenceManager w;
    w.initialize(5, catalog);
    const qint64 spell = w.days_remaining();
    ASSERT_GE(spell, 4);
    // With at least four days left tomorrow is known to be a, so the replay holds no forecast
    // draw.
    EXPECT_EQ(w.rng_state(), state_after(5, [](SeededRandom& g) {
                  g.randf();
                  g.randi_range(4, 6);
              }));
    Recorder r(w);
    // Covers the advances that leave two days or more. A spell of 5 runs with left = 4, 3, 2; the
    // step to 1 is tested after the loop because it draws.
    for (qint64 left = spell - 1; left >= 2; --left) {
        const qint64 before = w.rng_state();
        w.advance_day();
        EXPECT_EQ(w.days_remaining(), left);
        EXPECT_EQ(w.rng_state(), before);
        EXPECT_EQ(w.cached_next_weather_id(), "a");
    }
    // The last day of the spell draws tomorrow: a weather without rules makes a base draw.
    const qint64 before = w.rng_state();
    w.advance_day();
    EXPECT_EQ(w.days_remaining(), 1);
    // Replays from the state just before the advance: one real number and no duration, because a
    // new spell has not begun.
    SeededRandom replay;
    replay.set_state(before);
    replay.randf();
    EXPECT_EQ(w.rng_state(), replay.state());
    EXPECT_TRUE(r.events.isEmpty());  // still a, forecast still a
}

TEST(WeatherSequence, TransitionToTheSameWeatherIsANewSpellWithoutWeatherChanged) {
    const auto catalog = catalog_of({weather("a", 1.0, 1, 3, Record::array({rule("a")}))});
    WeatherSequenceManager w;
    w.initialize(11, catalog);
    Recorder r(w);
    // Keeps the test from passing on no evidence. Spells last three days at most, so 20 advances
    // are bound to finish several.
    bool saw_new_spell = false;
    for (int i = 0; i < 20; ++i) {
        // Read before advancing: with 1 day left the advance ends the spell, and the same weather
        // starts again with a new length instead of running to 0.
        const qint64 left = w.days_remaining();
        w.advance_day();
        if (left == 1) {
            saw_new_spell = true;
            EXPECT_GE(w.days_remaining(), 1);
        }
    }
    EXPECT_TRUE(saw_new_spell);
    EXPECT_TRUE(r.events.isEmpty());
}

TEST(WeatherSequence, OneDaySpellAnnouncesWeatherThenItsNewForecast) {
    const auto catalog = catalog_of({weather("a", 1.0, 1, 1, Record::array({rule("b")})),
                                     weather("b", 0.0, 1, 1, Record::array({rule("a")}))});
    WeatherSequenceManager w;
    w.initialize(3, catalog);
    Recorder r(w);
    w.advance_day();
    EXPECT_EQ(day_line(w), "b/1/a");
    EXPECT_EQ(r.events, (QStringList{"weather:b", "forecast:a"}));
    // While the new weather is announced the forecast has not been redrawn yet.
    EXPECT_EQ(r.forecast_seen_on_weather, QStringList{"b"});
}

TEST(WeatherSequence, SeasonChangeRedrawsOnlyOnASpellsLastDay) {
    // From a, summer can only give b and winter only c.
    const Record seasons_b = Record{{"winter", 0.0}};
    const Record seasons_c = Record{{"summer", 0.0}};
    // A rule weighs 1.0 times its target's factor: in summer b has 1.0 and c 0.0, in winter the
    // reverse, so the outcome is certain whatever the seed.
    const auto last_day =
        catalog_of({weather("a", 1.0, 1, 1, Record::array({rule("b"), rule("c")})),
                    weather("b", 0.0, 1, 1, Record::array(), seasons_b),
                    weather("c", 0.0, 1, 1, Record::array(), seasons_c)});
    WeatherSequenceManager w;
    w.initialize(9, last_day, "summer");
    ASSERT_EQ(day_line(w), "a/1/b");
    Recorder r(w);
    const qint64 before = w.rng_state();
    // This is a's last day, so the cached forecast was drawn with summer factors and must be drawn
    // again, at the price of one real number.
    w.set_season_id("winter");
    EXPECT_EQ(day_line(w), "a/1/c");
    EXPECT_EQ(r.events, (QStringList{"season:winter", "forecast:c"}));
    SeededRandom replay;
    replay.set_state(before);
    replay.randf();
    EXPECT_EQ(w.rng_state(), replay.state());

    // The same season again: nothing at all.
    r.events.clear();
    // A redraw for an unchanged season would move the generator and change the chain after it, so
    // a repeated call must have no effect.
    const qint64 settled = w.rng_state();
    w.set_season_id("winter");
    EXPECT_TRUE(r.events.isEmpty());
    EXPECT_EQ(w.rng_state(), settled);

    // Mid-spell only the season changes.
    const auto long_spell = catalog_of({weather("a", 1.0, 3, 3, Record::array({rule("a")}))});
    WeatherSequenceManager m;
    m.initialize(9, long_spell, "summer");
    Recorder rm(m);
    const qint64 mid = m.rng_state();
    m.set_season_id("autumn");
    EXPECT_EQ(rm.events, QStringList{"season:autumn"});
    EXPECT_EQ(m.rng_state(), mid);
    EXPECT_EQ(day_line(m), "a/3/a");
}

TEST(WeatherSequence, SeasonBeforeInitialiseIsStoredAndAnnounced) {
    WeatherSequenceManager w;
    Recorder r(w);
    w.set_season_id("winter");
    EXPECT_EQ(w.current_season_id(), "winter");
    EXPECT_EQ(r.events, QStringList{"season:winter"});
    EXPECT_EQ(w.rng_state(), 0);
    EXPECT_FALSE(w.is_initialized());
}

TEST(WeatherSequence, RulelessWeatherFollowsBaseDrawWithSeasonalFactors) {
    // From a (no rules) the base draw in winter can only land on c.
    const auto catalog = catalog_of(
        {weather("a", 1.0, 1, 1), weather("b", 5.0, 1, 1, Record::array(), Record{{"winter", 0.0}}),
         weather("c", 1.0, 1, 1, Record::array(), Record{{"spring", 0.0}})});
    // Several seeds, because a single short chain could miss b by luck; without the factor b's 5.0
    // would be 5 of 7 parts of the draw.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        WeatherSequenceManager w;
        w.initialize(seed, catalog, "winter");
        for (int i = 0; i < 10; ++i) {
            // In winter the draw weighs a 1.0, b 5.0 × 0.0 = 0.0 and c 1.0, so b may show up
            // neither as today nor as tomorrow.
            EXPECT_NE(w.current_weather_id(), "b");
            EXPECT_NE(w.cached_next_weather_id(), "b");
            w.advance_day();
        }
    }
}

TEST(WeatherSequence, InitialiseFailuresLeaveTheServiceUninitialised) {
    struct Case {
        const char* name;
        WeatherCatalogPtr catalog;
        QString season;
        QString message;
    };
    // The first catalogue breaks validation. The second is valid, since 2.0 is positive, and fails
    // at the first draw in winter, where 2.0 × 0.0 leaves nothing to pick.
    const std::vector<Case> cases = {
        {"invalid catalogue", catalog_of({weather("a", -1.0, 0, 1)}), "",
         "WeatherManager initialization failed:\na.base_weight must be >= 0.0\n"
         "a.min_duration_days must be >= 1\nat least one definition must have base_weight > 0.0"},
        {"season scales every base weight to 0",
         catalog_of({weather("a", 2.0, 1, 1, Record::array(), Record{{"winter", 0.0}})}), "winter",
         "WeatherManager initialization failed: no weather has a positive base weight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeatherSequenceManager w;
        // A working start comes first: the failing one must also wipe the earlier chain, not just
        // refuse to begin.
        w.initialize(1, catalog_of({weather("z", 1.0, 2, 2)}));
        ASSERT_TRUE(w.is_initialized());
        Recorder r(w);
        ErrorLogCapture log;
        w.initialize(1, c.catalog, c.season);
        EXPECT_FALSE(w.is_initialized());
        EXPECT_EQ(log.messages(), QStringList{c.message});
        EXPECT_TRUE(r.events.isEmpty());
        // The season passed to the failed call is kept; the weather, days, forecast and generator
        // state go back to their starting values.
        EXPECT_EQ(w.export_state(), (Record{{"current_weather_id", ""},
                                            {"days_remaining", 0},
                                            {"cached_next_weather_id", ""},
                                            {"rng_state", "0"},
                                            {"current_season_id", to_std(c.season)}}));
        log.clear();
        w.advance_day();
        EXPECT_EQ(log.messages(),
                  QStringList{"WeatherManager.advance_day called before successful initialize()"});
    }
}

TEST(WeatherSequence, InitialiseWithoutACatalogueFileFails) {
    QTemporaryDir empty_root;
    const QString root = GameData::root();
    GameData::set_root(empty_root.path());
    WeatherSequenceManager w;
    ErrorLogCapture log;
    // With no catalogue given, initialize loads one through the data root, which is empty here.
    // The log holds a single line because the loader is silent about a missing file.
    w.initialize(1);
    GameData::set_root(root);
    EXPECT_FALSE(w.is_initialized());
    EXPECT_EQ(log.messages(),
              QStringList{"WeatherManager initialization failed: catalog could not be loaded"});
}

TEST(WeatherSequence, AChainWithoutAPossibleTransitionStops) {
    // In winter nothing can follow a.
    const auto catalog =
        catalog_of({weather("a", 1.0, 1, 1, Record::array({rule("b")})),
                    weather("b", 1.0, 1, 1, Record::array(), Record{{"winter", 0.0}})});
    WeatherSequenceManager w;
    ErrorLogCapture log;
    // a has a positive base weight, so the start succeeds; the rule to b weighs 1.0 × 0.0, so the
    // forecast draw fails and is logged, and the cache stays empty.
    w.initialize(4, catalog, "winter");
    ASSERT_TRUE(w.is_initialized());
    EXPECT_EQ(day_line(w), "a/1/");
    EXPECT_EQ(w.get_forecast(), nullptr);
    EXPECT_EQ(log.messages(), QStringList{"WeatherManager could not select a transition from a"});
    log.clear();
    // The first advance takes the days from 1 to 0 and then finds no cached weather. Later ones
    // stop at the days check, log it and leave the day as it is.
    w.advance_day();
    EXPECT_EQ(day_line(w), "a/0/");
    w.advance_day();
    w.advance_day();
    EXPECT_EQ(day_line(w), "a/0/");
    EXPECT_EQ(log.messages(),
              (QStringList{"WeatherManager state invalid: cached weather does not exist: ",
                           "WeatherManager state invalid: days_remaining must be >= 1",
                           "WeatherManager state invalid: days_remaining must be >= 1"}));
}

// Pins the chain for a fixed seed, catalogue and calls; a change here changes every saved game.
TEST(WeatherSequence, GoldenChain) {
    const auto catalog =
        catalog_of({weather("a", 3.0, 1, 3, Record::array({rule("a", 1.0), rule("b", 2.0)})),
                    weather("b", 1.0, 1, 2, Record::array({rule("a", 1.0), rule("c", 1.0)})),
                    weather("c", 1.0, 2, 4)});
    WeatherSequenceManager w;
    w.initialize(20260718, catalog, "spring");
    QStringList days;
    for (int i = 0; i < 12; ++i) {
        // Taken before the advance, so the first entry is the day initialize produced. In b/2/b
        // b/1/a a/3/a, b holds for two days, draws a on its last, and a starts with three; a/1/a
        // a/3/a is a new spell of the same weather.
        days << day_line(w);
        w.advance_day();
    }
    EXPECT_EQ(days.join(' ').toStdString(),
              "b/2/b b/1/a a/3/a a/2/a a/1/a a/1/b b/1/a a/1/a a/3/a a/2/a a/1/a a/3/a");
    // Read after twelve advances, one past the last day listed. The state is a signed number, so a
    // negative value is normal.
    EXPECT_EQ(w.rng_state(), -5290713781435731530LL);
}

std::vector<QString> run_days(WeatherSequenceManager& w, int days) {
    std::vector<QString> out;
    for (int i = 0; i < days; ++i) {
        w.advance_day();
        // Seasons change on fixed steps: i = 29 and 59 give winter, 89 and 119 summer, then 149
        // winter again, so some calls repeat the current season. Counting starts at 0 in each
        // call, so two chains compared need calls of the same length.
        if (i % 30 == 29) w.set_season_id(i % 120 < 60 ? "winter" : "summer");
        out.push_back(day_line(w));
    }
    return out;
}

TEST(WeatherSequence, SameSeedGivesTheSameChainAndARestoreContinuesIt) {
    WeatherSequenceManager first;
    WeatherSequenceManager second;
    first.initialize(20260718, nullptr, "spring");
    second.initialize(20260718, nullptr, "spring");
    ASSERT_TRUE(first.is_initialized());
    EXPECT_EQ(run_days(first, 200), run_days(second, 200));

    WeatherSequenceManager original;
    original.initialize(20260718, nullptr, "spring");
    // Stops past the season change at i = 29, so the saved section holds winter and not the
    // opening spring.
    run_days(original, 50);
    const Record saved = Record::parse(rec::dump(original.export_state()).toStdString());
    WeatherSequenceManager loaded;
    // No initialize is needed first: restoring finds the catalogue itself. The false holds back
    // the announcements.
    ASSERT_TRUE(loaded.restore_state(saved, false));
    EXPECT_TRUE(loaded.is_initialized());
    EXPECT_EQ(run_days(loaded, 150), run_days(original, 150));
}

TEST(WeatherSequence, ForcingTheOpeningSpellKeepsTheGeneratorState) {
    WeatherSequenceManager w;
    w.initialize(20260717, nullptr, "spring");
    Recorder r(w);
    Record section = w.export_state();
    const qint64 state = w.rng_state();
    section["current_weather_id"] = "clear";
    section["days_remaining"] = 1;
    section["cached_next_weather_id"] = "rain";
    // Restoring sets the three fields as given and draws nothing, so the generator goes on from
    // where the real start left it.
    ASSERT_TRUE(w.restore_state(section, false));
    EXPECT_TRUE(r.events.isEmpty());
    EXPECT_EQ(day_line(w), "clear/1/rain");
    EXPECT_EQ(w.rng_state(), state);
    EXPECT_EQ(w.get_current_weather()->weather_id, "clear");
    EXPECT_EQ(w.get_forecast()->weather_id, "rain");
    w.advance_day();
    EXPECT_EQ(w.current_weather_id(), "rain");
}

// Accepted as it stands, so a test that changes one key gets that key's message alone. With two
// days left the forecast equals the current weather.
Record valid_section() {
    return Record{{"current_weather_id", "rain"},
                  {"days_remaining", 2},
                  {"cached_next_weather_id", "rain"},
                  {"rng_state", "-4242"},
                  {"current_season_id", "autumn"}};
}

TEST(WeatherSequence, SectionValidation) {
    struct Case {
        const char* name;
        const char* key;
        Record value;  // null removes the key
        QStringList expected;
    };
    // The state must be text with an optional sign and digits that fits a signed 64-bit integer:
    // 9223372036854775807 is the largest, one more is refused. A JSON number is refused even if
    // whole, and days given as text are not converted.
    const std::vector<Case> cases = {
        {"valid, negative state", "rng_state", "-4242", {}},
        {"valid, signed state", "rng_state", "+17", {}},
        {"largest state", "rng_state", "9223372036854775807", {}},
        {"smallest state", "rng_state", "-9223372036854775808", {}},
        {"unknown weather",
         "current_weather_id",
         "hail",
         {"weather.current_weather_id is unknown"}},
        {"missing weather",
         "current_weather_id",
         nullptr,
         {"weather.current_weather_id is unknown"}},
        {"unknown forecast",
         "cached_next_weather_id",
         "",
         {"weather.cached_next_weather_id is unknown"}},
        {"zero days", "days_remaining", 0, {"weather.days_remaining must be >= 1"}},
        {"missing days", "days_remaining", nullptr, {"weather.days_remaining must be >= 1"}},
        {"days as text", "days_remaining", "3", {"weather.days_remaining must be >= 1"}},
        {"season outside the four",
         "current_season_id",
         "monsoon",
         {"weather.current_season_id is unknown"}},
        {"empty season", "current_season_id", "", {"weather.current_season_id is unknown"}},
        {"state as a number", "rng_state", 12345, {"weather.rng_state must be an integer string"}},
        {"state missing", "rng_state", nullptr, {"weather.rng_state must be an integer string"}},
        {"state with letters", "rng_state", "12a", {"weather.rng_state must be an integer string"}},
        {"state with blanks", "rng_state", " 12", {"weather.rng_state must be an integer string"}},
        {"only a sign", "rng_state", "-", {"weather.rng_state must be an integer string"}},
        {"empty state", "rng_state", "", {"weather.rng_state must be an integer string"}},
        {"state beyond 64 bits",
         "rng_state",
         "9223372036854775808",
         {"weather.rng_state must be an integer string"}},
        {"state far beyond 64 bits",
         "rng_state",
         "123456789012345678901234567890",
         {"weather.rng_state must be an integer string"}},
    };
    WeatherSequenceManager w;  // no catalogue in use yet: validation loads the shipped one
    for (const Case& c : cases) {
        Record section = valid_section();
        if (c.value.is_null())
            section.erase(c.key);
        else
            section[c.key] = c.value;
        EXPECT_EQ(w.state_validation_errors(section), c.expected) << c.name;
    }
    // A list instead of an object reads as if the keys were missing. The season is checked before
    // the generator state, unlike their order in the exported section.
    EXPECT_EQ(
        w.state_validation_errors(Record::array()),
        (QStringList{"weather.current_weather_id is unknown",
                     "weather.cached_next_weather_id is unknown",
                     "weather.days_remaining must be >= 1", "weather.current_season_id is unknown",
                     "weather.rng_state must be an integer string"}));
}

TEST(WeatherSequence, RefusedSectionLeavesTheChainUntouched) {
    WeatherSequenceManager w;
    w.initialize(8, nullptr, "spring");
    const Record before = w.export_state();
    Recorder r(w);
    Record bad = valid_section();
    bad["days_remaining"] = 0;
    // Announcing is on by default, so the empty event list shows that a refused section is turned
    // down before a field is set or a signal sent.
    EXPECT_FALSE(w.restore_state(bad));
    EXPECT_EQ(w.export_state(), before);
    EXPECT_TRUE(r.events.isEmpty());
}

TEST(WeatherSequence, SectionsRoundTrip) {
    const std::vector<Record> sections = {
        valid_section(),
        Record{{"current_weather_id", "snow"},
               {"days_remaining", 3},
               {"cached_next_weather_id", "snow"},
               {"rng_state", "9223372036854775807"},
               {"current_season_id", "winter"}},
        Record{{"current_weather_id", "dust_storm"},
               {"days_remaining", 1},
               {"cached_next_weather_id", "clear"},
               {"rng_state", "-9223372036854775808"},
               {"current_season_id", "summer"}},
    };
    // A section goes in, out through text and into a second manager, and must come back equal. The
    // largest and smallest 64-bit states would be the first to suffer from a detour through a
    // double.
    for (const Record& section : sections) {
        WeatherSequenceManager w;
        ASSERT_TRUE(w.restore_state(section, false));
        const Record parsed = Record::parse(rec::dump(w.export_state()).toStdString());
        WeatherSequenceManager again;
        ASSERT_TRUE(again.restore_state(parsed, false));
        EXPECT_EQ(again.export_state(), section);
    }
}

TEST(WeatherSequence, RestoreAndNotifyAnnounceSeasonWeatherForecast) {
    WeatherSequenceManager w;
    Recorder r(w);
    w.notify_state_restored();  // before initialisation: no weather, no forecast
    EXPECT_EQ(r.events, (QStringList{"season:", "weather:none", "forecast:none"}));
    r.events.clear();
    Record section = valid_section();
    section["cached_next_weather_id"] = "fog";
    section["days_remaining"] = 1;
    ASSERT_TRUE(w.restore_state(section));
    EXPECT_EQ(r.events, (QStringList{"season:autumn", "weather:rain", "forecast:fog"}));
    EXPECT_EQ(w.rng_state(), -4242);
    r.events.clear();
    // Sends the three signals again although nothing changed, so listeners can pick up the present
    // state.
    w.notify_state_restored();
    EXPECT_EQ(r.events, (QStringList{"season:autumn", "weather:rain", "forecast:fog"}));
}

}  // namespace
