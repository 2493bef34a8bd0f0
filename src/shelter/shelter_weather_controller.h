#pragma once
// Turns one weather and the shelter's condition into everything the shelter view shows and
// plays for it: the outside picture's overlay and tint, the particles, the two atmospheres, the
// sound hand-off, the comfort wash and the facility anchors. It holds no game state: every call
// rebuilds the whole presentation from its inputs alone.

#include "shelter/facility_feedback_anchor.h"
#include "shelter/fx_color.h"
#include "weather/shelter_condition_snapshot.h"
#include "weather/weather_definition.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class WeatherAudioProfile;

class ShelterWeatherController : public QObject {
    Q_OBJECT
public:
    using Severity = FacilityFeedbackAnchor::Severity;
    // The sound layer belongs to the audio piece: whoever builds the scene says how it takes a
    // profile (null for none).
    using AudioHandoff = std::function<void(QObject* weather_audio, const WeatherAudioProfile*)>;

    static constexpr FxColor NO_WASH{1.0, 0.45, 0.16, 0.0};
    static constexpr FxColor WARM_WASH{1.0, 0.45, 0.16, 0.075};
    static constexpr FxColor FIRE_WASH{1.0, 0.38, 0.1, 0.035};

    // Reaches its layers by name anywhere under `scene` (its parent when null).
    explicit ShelterWeatherController(QObject* scene = nullptr, QObject* parent = nullptr);

    // The last weather accepted; empty before the first.
    QString applied_weather_id() const { return applied_weather_id_; }

    // Does nothing at all when the weather or the snapshot is missing.
    void apply_weather(const WeatherDefinition* weather, const ShelterConditionSnapshot* snapshot,
                       bool fireplace_lit = false, const QString& visible_building_mode = {},
                       const QString& visible_gate_mode = {});
    void apply_weather(const WeatherDefinitionPtr& weather,
                       const ShelterConditionSnapshot& snapshot, bool fireplace_lit = false,
                       const QString& visible_building_mode = {},
                       const QString& visible_gate_mode = {}) {
        apply_weather(weather.get(), &snapshot, fireplace_lit, visible_building_mode,
                      visible_gate_mode);
    }

    void set_audio_handoff(AudioHandoff handoff) { audio_handoff_ = std::move(handoff); }

    static Severity severity_of(StructuralState state);
    static Severity severity_of(OperationalState state);

private:
    template <class T>
    T* _node(const char* name) const;
    void _apply_facility_responses(const WeatherDefinition& weather,
                                   const ShelterConditionSnapshot& snapshot, bool fireplace_lit,
                                   const QString& visible_gate_mode);

    QPointer<QObject> scene_;
    QString applied_weather_id_;
    AudioHandoff audio_handoff_;
};
