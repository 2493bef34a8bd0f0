/*
 * Finds the particle, atmosphere, day-night and threat layers below a scene object, at any depth,
 * and gives them all the same time domain. A null scene is ignored; a layer created after the call
 * is not reached by it.
 */
#include "shelter/shelter_fx_time.h"

#include "shelter/shelter_atmosphere_layer.h"
#include "shelter/shelter_day_night_layer.h"
#include "shelter/shelter_exterior_threat_layer.h"
#include "shelter/weather_particle_layer.h"

namespace shelter_fx {

void attach_time_domain(QObject* scene, TimeDomain& domain) {
    if (!scene) return;
    for (auto* layer : scene->findChildren<WeatherParticleLayer*>()) layer->set_time_domain(domain);
    for (auto* layer : scene->findChildren<ShelterAtmosphereLayer*>())
        layer->set_time_domain(domain);
    for (auto* layer : scene->findChildren<ShelterDayNightLayer*>()) layer->set_time_domain(domain);
    for (auto* layer : scene->findChildren<ShelterExteriorThreatLayer*>())
        layer->set_time_domain(domain);
}

}  // namespace shelter_fx
