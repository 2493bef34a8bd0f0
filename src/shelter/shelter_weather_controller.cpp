/*
 * Spreads one weather over the scene: the outside picture and tint, particles, atmosphere layers,
 * audio, and the feedback anchors of the facilities. Each target is found by object name when
 * needed, and a missing one is skipped. apply_weather first sets the weather's own look, then
 * clears the anchors and the interior wash, and last lets _apply_facility_responses offer modes to
 * them. Those offers combine the weather's tags with the facility states from the snapshot, rated
 * as severities, so the clearing has to come before them.
 */
#include "shelter/shelter_weather_controller.h"

#include "shelter/color_wash_layer.h"
#include "shelter/shelter_atmosphere_layer.h"
#include "shelter/weather_particle_layer.h"
#include "ui/tinted_picture.h"

namespace {

QColor tint_color(const WeatherColor& c) {
    return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g),
                            static_cast<float>(c.b), static_cast<float>(c.a));
}

}  // namespace

// Without a scene the parent is searched instead. If both are null, the lookups return null.
ShelterWeatherController::ShelterWeatherController(QObject* scene, QObject* parent)
    : QObject(parent), scene_(scene ? scene : parent) {
    setObjectName(QStringLiteral("ShelterWeatherController"));
}

// Intact gives NONE. There is no default case, so a compiler can warn when a new state is added.
ShelterWeatherController::Severity ShelterWeatherController::severity_of(StructuralState state) {
    switch (state) {
        case StructuralState::DEGRADED:
            return Severity::LOW;
        case StructuralState::DAMAGED:
            return Severity::HIGH;
        case StructuralState::INTACT:
            break;
    }
    return Severity::NONE;
}

// Inactive equipment rates as HIGH, the same as a damaged structure.
ShelterWeatherController::Severity ShelterWeatherController::severity_of(OperationalState state) {
    switch (state) {
        case OperationalState::DEGRADED:
            return Severity::LOW;
        case OperationalState::INACTIVE:
            return Severity::HIGH;
        case OperationalState::ACTIVE:
            break;
    }
    return Severity::NONE;
}

// Searches the scene's children recursively by name and type on each call. No pointer is kept, so
// widgets may be created or replaced between calls. A child with the right name but another type
// is not found.
template <class T>
T* ShelterWeatherController::_node(const char* name) const {
    if (!scene_) return nullptr;
    return scene_->findChild<T*>(QLatin1String(name));
}

// With either pointer null nothing changes, the applied id included.
void ShelterWeatherController::apply_weather(const WeatherDefinition* weather,
                                             const ShelterConditionSnapshot* snapshot,
                                             bool fireplace_lit, const QString&,
                                             const QString& visible_gate_mode) {
    // The building look is part of the call but adds nothing to the presentation.
    if (!weather || !snapshot) return;
    applied_weather_id_ = weather->weather_id;

    // Null when the weather has no visual profile; the outside then loses its picture and gets a
    // white tint.
    const WeatherVisualProfile* visual =
        weather->visual_profile ? &*weather->visual_profile : nullptr;
    if (auto* outside = _node<TintedPicture>("ExteriorBackground")) {
        // By path: decoded only once the outside is painted with it.
        outside->set_image_path(visual ? visual->exterior_overlay : QString());
        outside->set_tint(visual ? tint_color(visual->exterior_tint) : QColor(Qt::white));
    }
    if (auto* particles = _node<WeatherParticleLayer>("WeatherParticles"))
        particles->apply_profile(visual, visual ? weather->response_tags : QStringList());

    for (const char* name : {"ExteriorAtmosphere", "InteriorAtmosphere"})
        if (auto* atmosphere = _node<ShelterAtmosphereLayer>(name))
            atmosphere->apply_weather(weather->weather_id);

    // The callback takes a plain QObject, so this code needs no audio type. A weather without an
    // audio profile still calls it, with null.
    if (QObject* audio = _node<QObject>("WeatherAudio"); audio && audio_handoff_)
        audio_handoff_(audio, weather->audio_profile ? &*weather->audio_profile : nullptr);

    // Anchors keep the worst offer, so a HIGH from the previous weather would outlast every milder
    // one if they were not reset.
    for (const char* name :
         {"RoofAnchor", "EntranceAnchor", "WindowAnchor", "HeaterAnchor", "GateAnchor"})
        if (auto* anchor = _node<FacilityFeedbackAnchor>(name)) anchor->reset_feedback();
    if (auto* wash = _node<ColorWashLayer>("InteriorComfort")) wash->set_color(NO_WASH);

    _apply_facility_responses(*weather, *snapshot, fireplace_lit, visible_gate_mode);
}

// Offers modes tag by tag, so a weather with both rain and cold tags passes through both blocks.
// In rain with an intact entrance but degraded drainage, the entrance is offered water at NONE,
// then at LOW, and keeps LOW.
void ShelterWeatherController::_apply_facility_responses(const WeatherDefinition& weather,
                                                         const ShelterConditionSnapshot& snapshot,
                                                         bool fireplace_lit,
                                                         const QString& visible_gate_mode) {
    auto* roof = _node<FacilityFeedbackAnchor>("RoofAnchor");
    auto* entrance = _node<FacilityFeedbackAnchor>("EntranceAnchor");
    auto* window = _node<FacilityFeedbackAnchor>("WindowAnchor");
    auto* heater = _node<FacilityFeedbackAnchor>("HeaterAnchor");
    auto* gate = _node<FacilityFeedbackAnchor>("GateAnchor");
    auto* wash = _node<ColorWashLayer>("InteriorComfort");
    const auto offer = [](FacilityFeedbackAnchor* anchor, const QString& mode, Severity severity) {
        if (anchor) anchor->apply_candidate(mode, severity);
    };

    const Severity roof_severity = severity_of(snapshot.roof_state);
    const Severity entrance_severity = severity_of(snapshot.entrance_state);

    // Each anchor keeps the first of the worst offers it gets, so the order below matters.
    if (weather.has_tag(QStringLiteral("rain")) || weather.has_tag(QStringLiteral("heavy_rain"))) {
        offer(roof, QStringLiteral("roof_rain"), roof_severity);
        offer(entrance, QStringLiteral("entrance_water"), entrance_severity);
        offer(entrance, QStringLiteral("entrance_water"), severity_of(snapshot.drainage_state));
    }
    if (weather.has_tag(QStringLiteral("snow")) || weather.has_tag(QStringLiteral("cold"))) {
        offer(roof, QStringLiteral("roof_frost"), roof_severity);
        offer(entrance, QStringLiteral("entrance_snow"), entrance_severity);
        // A lit fire cancels the effect of broken heating: neither heater nor window is offered
        // frost above NONE.
        const Severity heating =
            fireplace_lit ? Severity::NONE : severity_of(snapshot.heating_state);
        offer(heater, QStringLiteral("heater_cold"), heating);
        offer(window, QStringLiteral("window_frost"), heating);
        // Working heat beats the NONE offer of "heater_cold" just above with LOW.
        if (heating == Severity::NONE) {
            offer(heater, QStringLiteral("heater_warm"), Severity::LOW);
            if (wash) wash->set_color(WARM_WASH);
        }
    }
    // Runs after the cold block so that the fire's wash replaces the warm one, and HIGH beats
    // "heater_warm". It applies in any weather.
    if (fireplace_lit) {
        offer(heater, QStringLiteral("fireplace_lit"), Severity::HIGH);
        if (wash) wash->set_color(FIRE_WASH);
    }
    // The gate mode is passed on as the anchor's mode. An empty one leaves the gate as the reset
    // left it.
    if (!visible_gate_mode.isEmpty()) offer(gate, visible_gate_mode, Severity::HIGH);
}
