// The one seam between the shelter view and its weather presentation: every scene refresh hands
// the weather in view to the presentation controller ("ShelterWeatherController"), and every
// room switch tells the layers that care (the creature outside, the bedroom's window) the room.

#include "audio/weather_audio_layer.h"
#include "shelter/shelter_atmosphere_layer.h"
#include "shelter/shelter_exterior_threat_layer.h"
#include "shelter/shelter_fx_time.h"
#include "shelter/shelter_screen.h"
#include "shelter/shelter_weather_controller.h"

void ShelterScreen::_create_presentation() {
    if (controller) return;
    exterior_atmosphere_ = _node<ShelterAtmosphereLayer>(QStringLiteral("ExteriorAtmosphere"));
    interior_atmosphere_ = _node<ShelterAtmosphereLayer>(QStringLiteral("InteriorAtmosphere"));
    exterior_threat_layer =
        _node<ShelterExteriorThreatLayer>(QStringLiteral("ExteriorThreatLayer"));
    if (exterior_atmosphere_)
        exterior_atmosphere_->set_region(ShelterAtmosphereLayer::Region::EXTERIOR);
    if (interior_atmosphere_)
        interior_atmosphere_->set_region(ShelterAtmosphereLayer::Region::INTERIOR);
    controller = new ShelterWeatherController(this, this);
    controller->set_audio_handoff([](QObject* node, const WeatherAudioProfile* profile) {
        if (auto* audio = qobject_cast<WeatherAudioLayer*>(node)) audio->apply_profile(profile);
    });
}

void ShelterScreen::set_time_domain(TimeDomain& domain) {
    shelter_fx::attach_time_domain(this, domain);
    if (weather_audio) weather_audio->set_time_domain(&domain);
}

QString ShelterScreen::_present_weather(const WeatherDefinitionPtr& weather, bool fireplace_lit,
                                        const QString& building_mode, const QString& gate_mode) {
    last_presentation = {weather ? weather->weather_id : QString(), fireplace_lit, building_mode,
                         gate_mode};
    // Without a weather the controller keeps what it shows, and so does the picture choice.
    if (controller) {
        controller->apply_weather(weather, snapshot, fireplace_lit, building_mode, gate_mode);
        applied_weather_id_ = controller->applied_weather_id();
    }
    return applied_weather_id_;
}

void ShelterScreen::_present_room(const QString& room_id) {
    if (exterior_threat_layer) exterior_threat_layer->set_room(room_id);
    if (interior_atmosphere_) interior_atmosphere_->set_room(room_id);
}
