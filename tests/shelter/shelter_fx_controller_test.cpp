// The weather presentation controller and the facility anchors: which look each anchor ends
// with, the comfort wash, what the outside picture, particles, atmospheres and sound are handed.

#include "shelter_fx_scene.h"

#include "weather/weather_audio_profile.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using shelter_fx_test::Scene;
using Severity = FacilityFeedbackAnchor::Severity;

// One anchor's mode and severity as a single value, so that a check compares both at once. A
// hidden anchor is expected to have an empty mode and Severity::NONE.
struct Look {
    QString mode;
    Severity severity;
    bool operator==(const Look&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Look& look) {
    return os << look.mode.toStdString() << "/" << static_cast<int>(look.severity);
}

Look look(const FacilityFeedbackAnchor* anchor) {
    return {anchor->feedback_mode(), anchor->severity()};
}

// A weather of the given tags with the rain profile, so only the tags differ.
WeatherDefinitionPtr tagged(const Scene& scene, QStringList tags, const QString& id = "custom") {
    auto w = std::make_shared<WeatherDefinition>(*scene.weather("rain"));
    w->weather_id = id;
    w->response_tags = std::move(tags);
    return w;
}

class ShelterFxController : public ::testing::Test {
protected:
    // Hands over the snapshot as it stands at the call, so a test sets the structural and
    // operational states first and applies afterwards. The default empty gate name means no gate
    // look.
    void apply(const WeatherDefinitionPtr& weather, bool fire = false, const QString& gate = {}) {
        scene.controller->apply_weather(weather, scene.snapshot, fire, {}, gate);
    }
    Scene scene;
};

TEST_F(ShelterFxController, RainAndColdOnAWornShelterShowTheRainLooksAndFrost) {
    scene.snapshot.roof_state = StructuralState::DEGRADED;
    scene.snapshot.entrance_state = StructuralState::DEGRADED;
    scene.snapshot.drainage_state = OperationalState::ACTIVE;
    scene.snapshot.heating_state = OperationalState::DEGRADED;
    const auto weather = tagged(scene, {"rain", "cold"});

    // The offers work out as follows: roof and entrance are DEGRADED, which gives LOW; the active
    // drainage adds nothing to the entrance; DEGRADED heating in the cold gives LOW on both heater
    // and window, and no warmth, hence no wash.
    apply(weather);
    EXPECT_EQ(look(scene.roof), (Look{"roof_rain", Severity::LOW}));
    EXPECT_EQ(look(scene.entrance), (Look{"entrance_water", Severity::LOW}));
    EXPECT_EQ(look(scene.heater), (Look{"heater_cold", Severity::LOW}));
    EXPECT_EQ(look(scene.window), (Look{"window_frost", Severity::LOW}));
    EXPECT_EQ(scene.comfort->color().a, 0.0);
    EXPECT_TRUE(scene.gate->isHidden());

    // Only the fire differs from the call before. The frost and the cold heater must not survive
    // it: the fire takes over the heater, clears the window and brings its wash, while the roof
    // keeps its look.
    apply(weather, true);
    EXPECT_EQ(look(scene.heater), (Look{"fireplace_lit", Severity::HIGH}));
    EXPECT_TRUE(scene.window->isHidden());
    EXPECT_EQ(look(scene.window), (Look{"", Severity::NONE}));
    EXPECT_EQ(scene.comfort->color(), ShelterWeatherController::FIRE_WASH);
    EXPECT_DOUBLE_EQ(scene.comfort->color().a, 0.035);
    EXPECT_EQ(look(scene.roof), (Look{"roof_rain", Severity::LOW}));
}

TEST_F(ShelterFxController, TheSameInputsTwiceGiveTheSamePresentation) {
    scene.snapshot.roof_state = StructuralState::DAMAGED;
    scene.snapshot.heating_state = OperationalState::ACTIVE;
    const auto weather = scene.weather("snow");
    const auto state = [&] {
        QList<Look> looks;
        for (auto* a : {scene.roof, scene.entrance, scene.window, scene.heater, scene.gate})
            looks << look(a) << Look{a->isHidden() ? "hidden" : "shown", Severity::NONE};
        return std::make_pair(looks, scene.comfort->color());
    };
    apply(weather, false, "gate_level_1");
    const auto once = state();
    // auto makes this a copy, so the second apply cannot change what it is compared with. If that
    // call scattered the particles anew, the x of the first one would show it even at the same
    // count.
    const auto particles = scene.particles->particles();
    apply(weather, false, "gate_level_1");
    EXPECT_EQ(state(), once);
    ASSERT_EQ(scene.particles->particles().size(), particles.size());
    EXPECT_EQ(scene.particles->particles().front().x, particles.front().x);
    EXPECT_EQ(scene.controller->applied_weather_id(), "snow");
}

TEST_F(ShelterFxController, AMissingWeatherOrSnapshotChangesNothing) {
    scene.snapshot.roof_state = StructuralState::DAMAGED;
    // A thunderstorm with fire and a broken gate puts values far from the cleared state into the
    // parts, so a call that reset something before noticing its missing argument would be caught
    // below.
    apply(scene.weather("thunderstorm"), true, "gate_broken");
    const QColor tint = scene.exterior_background->tint();
    const int calls = scene.audio_calls;

    // Three ways to lack an input: a null weather, a null snapshot beside a valid clear weather,
    // and an empty shared pointer. The second would turn the id into clear if the snapshot were
    // looked at too late.
    scene.controller->apply_weather(nullptr, &scene.snapshot, false);
    scene.controller->apply_weather(scene.weather("clear").get(), nullptr, false);
    scene.controller->apply_weather(WeatherDefinitionPtr(), scene.snapshot);

    EXPECT_EQ(scene.controller->applied_weather_id(), "thunderstorm");
    EXPECT_EQ(look(scene.roof), (Look{"roof_rain", Severity::HIGH}));
    EXPECT_EQ(look(scene.heater), (Look{"fireplace_lit", Severity::HIGH}));
    EXPECT_EQ(look(scene.gate), (Look{"gate_broken", Severity::HIGH}));
    EXPECT_EQ(scene.comfort->color(), ShelterWeatherController::FIRE_WASH);
    EXPECT_EQ(scene.exterior_background->tint(), tint);
    EXPECT_EQ(scene.particles->particle_count(), 340);
    EXPECT_EQ(scene.exterior_atmosphere->weather_id(), "thunderstorm");
    EXPECT_EQ(scene.audio_calls, calls);
}

TEST_F(ShelterFxController, HeaterWindowAndWashFollowTheColdTheFireAndTheHeating) {
    struct Case {
        QStringList tags;
        bool fire;
        OperationalState heating;
        Look heater;
        Look window;
        double wash_alpha;
    };
    const Look hidden{"", Severity::NONE};
    // The fire comes first: it lights the heater at HIGH, hides the window frost and gives its own
    // wash, with snow or with rain. Without it, heater and window matter only when the tags hold
    // snow or cold, and then the heating decides: ACTIVE warms and clears the window, DEGRADED
    // gives the cold looks at LOW, INACTIVE at HIGH.
    const Case cases[] = {
        {{"snow"},
         true,
         OperationalState::INACTIVE,
         {"fireplace_lit", Severity::HIGH},
         hidden,
         0.035},
        {{"cold"}, false, OperationalState::ACTIVE, {"heater_warm", Severity::LOW}, hidden, 0.075},
        {{"snow"},
         false,
         OperationalState::DEGRADED,
         {"heater_cold", Severity::LOW},
         {"window_frost", Severity::LOW},
         0.0},
        {{"cold"},
         false,
         OperationalState::INACTIVE,
         {"heater_cold", Severity::HIGH},
         {"window_frost", Severity::HIGH},
         0.0},
        {{"rain"},
         true,
         OperationalState::INACTIVE,
         {"fireplace_lit", Severity::HIGH},
         hidden,
         0.035},
        {{"rain"}, false, OperationalState::INACTIVE, hidden, hidden, 0.0},
        {{}, false, OperationalState::ACTIVE, hidden, hidden, 0.0},
    };
    // All cases run on one scene, so each also depends on the one before being cleared. The sixth
    // follows a lit fireplace at HIGH and must still end with the heater hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags.join(",").toStdString() + (c.fire ? " fire" : " no fire") +
                     " heating " + std::to_string(static_cast<int>(c.heating)));
        scene.snapshot.heating_state = c.heating;
        apply(tagged(scene, c.tags), c.fire);
        EXPECT_EQ(look(scene.heater), c.heater);
        EXPECT_EQ(look(scene.window), c.window);
        EXPECT_EQ(scene.heater->isHidden(), c.heater.severity == Severity::NONE);
        EXPECT_EQ(scene.window->isHidden(), c.window.severity == Severity::NONE);
        EXPECT_DOUBLE_EQ(scene.comfort->color().a, c.wash_alpha);
    }
    // The warm wash is its own colour, the fire's redder.
    scene.snapshot.heating_state = OperationalState::ACTIVE;
    apply(tagged(scene, {"snow"}));
    EXPECT_EQ(scene.comfort->color(), ShelterWeatherController::WARM_WASH);
    EXPECT_DOUBLE_EQ(scene.heater->strength(), 0.55);
}

TEST_F(ShelterFxController, RoofAndEntranceShowTheWorstOfferAndTheFirstOfEqualOnes) {
    struct Case {
        const char* name;
        QStringList tags;
        StructuralState roof;
        StructuralState entrance;
        OperationalState drainage;
        Look roof_look;
        Look entrance_look;
    };
    const Look hidden{"", Severity::NONE};
    // The roof's severity follows its state: DEGRADED gives LOW, DAMAGED gives HIGH, INTACT gives
    // no offer. The entrance gets offers from its own state and, in rain, from the drainage:
    // INACTIVE drainage offers HIGH even at an INTACT entrance. In the fourth case the DEGRADED
    // entrance offers LOW and the drainage HIGH, so HIGH shows. With snow alone the same drainage
    // counts for nothing and the entrance stays LOW.
    const Case cases[] = {
        {"rain and cold, degraded roof",
         {"rain", "cold"},
         StructuralState::DEGRADED,
         StructuralState::INTACT,
         OperationalState::ACTIVE,
         {"roof_rain", Severity::LOW},
         hidden},
        {"rain, intact entrance, no drainage",
         {"rain"},
         StructuralState::INTACT,
         StructuralState::INTACT,
         OperationalState::INACTIVE,
         hidden,
         {"entrance_water", Severity::HIGH}},
        {"rain and snow, degraded entrance",
         {"snow", "rain"},
         StructuralState::INTACT,
         StructuralState::DEGRADED,
         OperationalState::ACTIVE,
         hidden,
         {"entrance_water", Severity::LOW}},
        {"drainage worse than the entrance",
         {"heavy_rain"},
         StructuralState::DAMAGED,
         StructuralState::DEGRADED,
         OperationalState::INACTIVE,
         {"roof_rain", Severity::HIGH},
         {"entrance_water", Severity::HIGH}},
        {"snow alone",
         {"snow"},
         StructuralState::DAMAGED,
         StructuralState::DEGRADED,
         OperationalState::INACTIVE,
         {"roof_frost", Severity::HIGH},
         {"entrance_snow", Severity::LOW}},
        {"clear on a broken shelter",
         {},
         StructuralState::DAMAGED,
         StructuralState::DAMAGED,
         OperationalState::INACTIVE,
         hidden,
         hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.snapshot.roof_state = c.roof;
        scene.snapshot.entrance_state = c.entrance;
        scene.snapshot.drainage_state = c.drainage;
        // The third case names snow before rain and still ends with entrance_water, so between
        // equal offers the order in which they are made decides, not the order of the tags.
        apply(tagged(scene, c.tags));
        EXPECT_EQ(look(scene.roof), c.roof_look);
        EXPECT_EQ(look(scene.entrance), c.entrance_look);
    }
}

TEST_F(ShelterFxController, AClearDayOnAnIntactShelterHidesEveryAnchor) {
    scene.snapshot.heating_state = OperationalState::INACTIVE;
    // Lights the heater and shows the gate first, so that finding them hidden later is the work of
    // the second apply and not just the state they began in. The heating is off in both calls,
    // which without snow or cold must not bring up the cold heater.
    apply(scene.weather("thunderstorm"), true, "gate_broken");
    apply(scene.weather("clear"));
    for (auto* a : {scene.roof, scene.entrance, scene.window, scene.heater, scene.gate}) {
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_TRUE(a->isHidden());
        EXPECT_EQ(look(a), (Look{"", Severity::NONE}));
    }
    EXPECT_EQ(scene.comfort->color().a, 0.0);
}

TEST_F(ShelterFxController, TheGateShowsItsLookAndAnUnknownLookShowsAnEmptyAnchor) {
    apply(scene.weather("clear"), false, "gate_level_1");
    EXPECT_EQ(look(scene.gate), (Look{"gate_level_1", Severity::HIGH}));
    // Both gate looks are HIGH, and an anchor keeps the first of two equal offers. The second name
    // can thus appear only if the anchor is cleared before the new offer.
    apply(scene.weather("clear"), false, "gate_broken");
    EXPECT_EQ(look(scene.gate), (Look{"gate_broken", Severity::HIGH}));
    // An unknown name is passed on as it is. The anchor then counts as shown at HIGH, though
    // paint_look draws nothing for that mode, as the anchor's own tests check.
    apply(scene.weather("clear"), false, "gate_rusted");
    EXPECT_FALSE(scene.gate->isHidden());
    EXPECT_EQ(look(scene.gate), (Look{"gate_rusted", Severity::HIGH}));
    apply(scene.weather("clear"));
    EXPECT_TRUE(scene.gate->isHidden());
}

TEST_F(ShelterFxController, TheOutsideParticlesAtmospheresAndSoundGetTheWeather) {
    apply(scene.weather("acid_rain"));
    EXPECT_EQ(scene.controller->applied_weather_id(), "acid_rain");
    EXPECT_EQ(scene.exterior_background->tint(), QColor(0xb4, 0xc8, 0x9a));
    EXPECT_EQ(scene.particles->style(), WeatherParticleLayer::ParticleStyle::RAIN);
    EXPECT_EQ(scene.particles->rain_color(), WeatherParticleLayer::ACID_RAIN_COLOR);
    EXPECT_EQ(scene.exterior_atmosphere->weather_id(), "acid_rain");
    EXPECT_EQ(scene.interior_atmosphere->weather_id(), "acid_rain");
    EXPECT_EQ(scene.audio_node, scene.audio);
    ASSERT_TRUE(scene.audio_profile.has_value());
    EXPECT_EQ(scene.audio_profile->exterior_loop,
              scene.weather("acid_rain")->audio_profile->exterior_loop);

    // Without a visual or sound profile: no picture, white, no particles, loops told none.
    auto bare = std::make_shared<WeatherDefinition>(*scene.weather("rain"));
    bare->weather_id = "bare";
    bare->visual_profile.reset();
    bare->audio_profile.reset();
    // Gives the background a picture of its own, so has_image() turning false proves that the
    // apply removed one.
    scene.exterior_background->set_image(QImage(4, 4, QImage::Format_ARGB32));
    apply(bare);
    EXPECT_FALSE(scene.exterior_background->has_image());
    EXPECT_EQ(scene.exterior_background->tint(), QColor(Qt::white));
    EXPECT_EQ(scene.particles->particle_count(), 0);
    EXPECT_TRUE(scene.particles->particles().empty());
    EXPECT_EQ(scene.exterior_atmosphere->weather_id(), "bare");
    // The optional held the acid rain's profile until now. Its being empty means the sound was
    // handed nothing, not that it was passed over; otherwise the earlier profile would still stand
    // here.
    EXPECT_FALSE(scene.audio_profile.has_value());
    EXPECT_EQ(look(scene.roof), (Look{"", Severity::NONE}));
}

TEST_F(ShelterFxController, AScenePartMissingIsSkipped) {
    // The pointers are set to null after the delete so that nothing going through the scene
    // reaches a dead widget. The fire's wash is still expected below, so it must not depend on the
    // heater anchor being there.
    delete scene.particles;
    scene.particles = nullptr;
    delete scene.heater;
    scene.heater = nullptr;
    scene.snapshot.roof_state = StructuralState::DAMAGED;
    apply(scene.weather("snow"), true);
    EXPECT_EQ(look(scene.roof), (Look{"roof_frost", Severity::HIGH}));
    EXPECT_EQ(scene.comfort->color(), ShelterWeatherController::FIRE_WASH);
}

// --- the anchor on its own

TEST(ShelterFxAnchor, OnlyAStrictlyHigherOfferReplacesTheLook) {
    FacilityFeedbackAnchor anchor;
    EXPECT_TRUE(anchor.isHidden());
    // NONE is not higher than the NONE the anchor starts with, so this offer neither shows the
    // anchor nor leaves its mode behind.
    anchor.apply_candidate("roof_rain", Severity::NONE);
    EXPECT_TRUE(anchor.isHidden());
    EXPECT_EQ(look(&anchor), (Look{"", Severity::NONE}));

    anchor.apply_candidate("roof_rain", Severity::LOW);
    // Equal is not higher: the frost comes second at LOW and loses. Likewise the LOW rain offered
    // after the HIGH frost further down cannot pull the severity back; it takes reset_feedback()
    // to lower it.
    anchor.apply_candidate("roof_frost", Severity::LOW);
    EXPECT_EQ(look(&anchor), (Look{"roof_rain", Severity::LOW}));
    EXPECT_FALSE(anchor.isHidden());
    EXPECT_DOUBLE_EQ(anchor.strength(), 0.55);

    anchor.apply_candidate("roof_frost", Severity::HIGH);
    anchor.apply_candidate("roof_rain", Severity::LOW);
    EXPECT_EQ(look(&anchor), (Look{"roof_frost", Severity::HIGH}));
    EXPECT_DOUBLE_EQ(anchor.strength(), 0.9);

    anchor.reset_feedback();
    EXPECT_TRUE(anchor.isHidden());
    EXPECT_EQ(look(&anchor), (Look{"", Severity::NONE}));
    EXPECT_DOUBLE_EQ(anchor.strength(), 0.0);
}

QImage draw(const QString& mode, double strength, QSizeF size = {360, 320}) {
    QImage image(360, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    FacilityFeedbackAnchor::paint_look(p, size, mode, strength);
    return image;
}

int max_alpha(const QImage& image) {
    int best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) best = std::max(best, qAlpha(image.pixel(x, y)));
    return best;
}

TEST(ShelterFxAnchor, EveryKnownLookDrawsAndFadesWithTheStrength) {
    // Fails as soon as a mode is added or removed, so the list can't change unnoticed. The
    // strengths in the loop are those an anchor takes for HIGH and LOW.
    ASSERT_EQ(FacilityFeedbackAnchor::MODES.size(), 10);
    for (const QString& mode : FacilityFeedbackAnchor::MODES) {
        SCOPED_TRACE(mode.toStdString());
        const int high = max_alpha(draw(mode, 0.9));
        const int low = max_alpha(draw(mode, 0.55));
        EXPECT_GT(high, 0);
        EXPECT_LT(low, high);
    }
    EXPECT_EQ(max_alpha(draw("gate_rusted", 0.9)), 0);
    EXPECT_EQ(max_alpha(draw("roof_rain", 0.0)), 0);
    EXPECT_EQ(max_alpha(draw("roof_rain", 0.9, {0, 320})), 0);
}

TEST(ShelterFxAnchor, TheBreachKeepsItsDarknessWhenTheGateIsDrawnFaintly) {
    const QImage high = draw("gate_broken", 0.9);
    const QImage low = draw("gate_broken", 0.55);
    // Just off the centre, inside the hole and between the bars and the slash.
    const QPoint inside(180 + 13, static_cast<int>(320 * 0.72) - 20);
    // The point works out as (193, 210). The look as a whole fades, since the test above requires
    // its highest alpha to drop at 0.55, but the hole's darkness must not be scaled by the
    // strength.
    EXPECT_EQ(qAlpha(low.pixel(inside)), qAlpha(high.pixel(inside)));
    EXPECT_GE(qAlpha(low.pixel(inside)), 190);
}

TEST(ShelterFxAnchor, TheGlowsAreDensestInTheMiddle) {
    const QImage glow = draw("fireplace_lit", 0.9, {360, 320});
    const QPoint centre(151, 211);  // 42 % across, 66 % down
    EXPECT_GT(qAlpha(glow.pixel(centre)), qAlpha(glow.pixel(centre + QPoint(60, 0))));
    EXPECT_GT(qAlpha(glow.pixel(centre + QPoint(60, 0))), 0);
    EXPECT_EQ(qAlpha(glow.pixel(centre + QPoint(0, 110))), 0);
}

TEST_F(ShelterFxController, AnchorsAreDrawnOnChangeNotOnEveryFrame) {
    scene.show();
    scene.snapshot.roof_state = StructuralState::DAMAGED;
    apply(scene.weather("rain"));
    scene.render();
    // How often the roof was drawn up to here is left open beyond once; what follows is measured
    // against this number. Half a second of rain must add nothing, and a new width exactly one.
    const int drawn = scene.roof->redraw_count();
    EXPECT_GE(drawn, 1);
    scene.domain.step(0.5);
    scene.render();
    EXPECT_EQ(scene.roof->redraw_count(), drawn);
    scene.roof->resize(scene.roof->width() - 10, scene.roof->height());
    scene.render();
    EXPECT_EQ(scene.roof->redraw_count(), drawn + 1);
}

}  // namespace
