/*
 * Builds one root widget with the presentation layers, the facility anchors and the weather
 * controller as its children, and gives tests a few calls to drive them. The constructor sets the
 * clock to manual, creates and stacks the children, hooks up the audio callback, attaches the
 * clock and lays everything out. A test then fills in the snapshot, shows the scene, picks a room
 * and a weather, steps the domain by hand and reads the layers or renders a picture. The pointers
 * in the scene are owned by the root widget, so they are valid as long as the scene is.
 */
#pragma once
// A stand-alone shelter scene holding the presentation's named layers over a plain backdrop,
// on a manual time domain, so the layers can be driven, timed and looked at without the
// shelter screen.

#include "shelter/color_wash_layer.h"
#include "shelter/facility_feedback_anchor.h"
#include "shelter/shelter_atmosphere_layer.h"
#include "shelter/shelter_day_night_layer.h"
#include "shelter/shelter_exterior_threat_layer.h"
#include "shelter/shelter_fx_time.h"
#include "shelter/shelter_weather_controller.h"
#include "shelter/weather_particle_layer.h"
#include "ui/layers.h"
#include "ui/stepped_time.h"
#include "ui/tinted_picture.h"
#include "weather/weather_catalog.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace shelter_fx_test {

// Stands in for the room picture: a sky over the top, a wall with the bedroom's window frame,
// drawn once and shown as a picture would be.
class Backdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        // The picture starts out null, with size 0 x 0, so the first paint at a real size draws
        // it. Later paints copy it until the widget changes size.
        if (picture_.size() != size()) {
            picture_ = QImage(size(), QImage::Format_RGB32);  // opaque, as a room picture is
            QPainter p(&picture_);
            draw(p);
        }
        QPainter(this).drawImage(0, 0, picture_);
    }

private:
    void draw(QPainter& p) {
        // The same 5/12 split as the outside area in Scene::resize, so the painted sky ends where
        // the exterior layers end. At 1920 px high that is 800. Keep the two in step.
        const int horizon = height() * 5 / 12;
        QLinearGradient sky(0, 0, 0, horizon);
        sky.setColorAt(0.0, QColor(0x8f, 0xa7, 0xb8));
        sky.setColorAt(1.0, QColor(0xc9, 0xc4, 0xb2));
        p.fillRect(0, 0, width(), horizon, sky);
        p.fillRect(0, horizon, width(), height() - horizon, QColor(0x5a, 0x52, 0x4a));
        // The floor starts a third of the height below the horizon, at 800 + 640 = 1440 for 1920
        // px. The rectangle runs past the bottom and is clipped by the image.
        p.fillRect(0, horizon + height() / 3, width(), height(), QColor(0x3e, 0x38, 0x33));
        const QRectF pane = ShelterAtmosphereLayer::window_pane(QSizeF(size()));
        p.setPen(QPen(QColor(0x2a, 0x25, 0x22), 6));
        p.drawRect(pane.adjusted(-3, -3, 3, 3));
    }
    QImage picture_;
};

struct Scene {
    static constexpr int WIDTH = 1080;
    static constexpr int HEIGHT = 1920;

    explicit Scene(int width = WIDTH, int height = HEIGHT) {
        domain.set_manual(true);
        root.setObjectName(QStringLiteral("ShelterFxScene"));
        backdrop = new Backdrop(&root);
        exterior_background = add<TintedPicture>("ExteriorBackground", 0);
        exterior_background->set_fit(TintedPicture::Fit::KeepAspectCovered);
        threat = add<ShelterExteriorThreatLayer>("ExteriorThreatLayer", 1);
        exterior_atmosphere = add<ShelterAtmosphereLayer>("ExteriorAtmosphere", 2);
        particles = add<WeatherParticleLayer>("WeatherParticles", 3);
        interior_atmosphere = add<ShelterAtmosphereLayer>("InteriorAtmosphere", 4);
        interior_atmosphere->set_region(ShelterAtmosphereLayer::Region::INTERIOR);
        comfort = add<ColorWashLayer>("InteriorComfort", 5);
        roof = add<FacilityFeedbackAnchor>("RoofAnchor", 6);
        entrance = add<FacilityFeedbackAnchor>("EntranceAnchor", 6);
        window = add<FacilityFeedbackAnchor>("WindowAnchor", 6);
        heater = add<FacilityFeedbackAnchor>("HeaterAnchor", 6);
        gate = add<FacilityFeedbackAnchor>("GateAnchor", 6);
        day_night = add<ShelterDayNightLayer>("DayNightWash", 7);
        audio = new QObject(&root);
        audio->setObjectName(QStringLiteral("WeatherAudio"));
        controller = new ShelterWeatherController(&root, &root);
        controller->set_audio_handoff([this](QObject* node, const WeatherAudioProfile* profile) {
            audio_node = node;
            // Copied by value, so a test can look at the profile after the callback has returned.
            // A null profile is kept as an empty optional, which tells "no profile" from one with
            // default values.
            audio_profile = profile ? std::optional<WeatherAudioProfile>(*profile) : std::nullopt;
            ++audio_calls;
        });
        // Comes after the layers and the controller have been created, so the tree under the root
        // is complete when the clock is attached.
        shelter_fx::attach_time_domain(&root, domain);
        resize(width, height);
    }

    void resize(int width, int height) {
        root.resize(width, height);
        const int outside = height * 5 / 12;
        backdrop->setGeometry(0, 0, width, height);
        // The casts give the list's entries one common type, which a braced list in a range-for
        // needs.
        for (QWidget* w : {static_cast<QWidget*>(exterior_background),
                           static_cast<QWidget*>(exterior_atmosphere),
                           static_cast<QWidget*>(particles), static_cast<QWidget*>(threat)})
            w->setGeometry(0, 0, width, outside);
        for (QWidget* w : {static_cast<QWidget*>(interior_atmosphere),
                           static_cast<QWidget*>(comfort), static_cast<QWidget*>(day_night)})
            w->setGeometry(0, 0, width, height);
        roof->setGeometry(0, outside, width, height / 7);
        entrance->setGeometry(40, height * 3 / 4 - 200, 380, 260);
        // At 1080 x 1920 this gives x 918, y 307, width 162 and height 480, so the anchor ends
        // exactly at the right edge. Multiplying before dividing keeps the integer maths from
        // falling to zero.
        window->setGeometry(width * 85 / 100, height * 16 / 100, width * 15 / 100, height / 4);
        heater->setGeometry(width / 2 - 220, height * 5 / 8 - 160, 360, 320);
        // The size is fixed in pixels while the position follows the scene. At 1080 x 1920 the
        // gate spans y 1140 to 1500 and shares its bottom edge with the entrance anchor.
        gate->setGeometry(width / 2 - 40, height * 3 / 4 - 300, 300, 360);
    }

    // Shows the scene and lets the deferred start-up calls run.
    void show() {
        root.show();
        QCoreApplication::processEvents();
    }

    WeatherDefinitionPtr weather(const QString& id) const { return catalog->find_definition(id); }

    void apply(const QString& weather_id, bool fireplace_lit = false,
               const QString& gate_mode = {}) {
        // Hands over the scene's own snapshot, so a test that wants a worn shelter sets the fields
        // of that snapshot before it applies the weather.
        controller->apply_weather(weather(weather_id), snapshot, fireplace_lit, {}, gate_mode);
    }

    // Shows the room everywhere the screen would: the interior layer and the passer.
    void set_room(const QString& room_id) {
        threat->set_room(room_id);
        interior_atmosphere->set_room(room_id);
    }

    QImage render() {
        QImage image(root.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        root.render(&image);
        return image;
    }

    template <class T>
    T* add(const char* name, int layer) {
        auto* w = new T(&root);
        w->setObjectName(QLatin1String(name));
        // Numbers are raised by one, so the lowest named layer is 1. The backdrop is created
        // directly and gets no number here.
        set_draw_layer(w, layer + 1);
        return w;
    }

    // Must stay above the root: members are destroyed in reverse order, so the layers go while
    // their clock still exists.
    TimeDomain domain;
    QWidget root;
    std::shared_ptr<const WeatherCatalog> catalog = WeatherCatalog::load();
    ShelterConditionSnapshot snapshot;
    Backdrop* backdrop = nullptr;
    TintedPicture* exterior_background = nullptr;
    ShelterAtmosphereLayer* exterior_atmosphere = nullptr;
    ShelterAtmosphereLayer* interior_atmosphere = nullptr;
    WeatherParticleLayer* particles = nullptr;
    ShelterExteriorThreatLayer* threat = nullptr;
    ColorWashLayer* comfort = nullptr;
    FacilityFeedbackAnchor* roof = nullptr;
    FacilityFeedbackAnchor* entrance = nullptr;
    FacilityFeedbackAnchor* window = nullptr;
    FacilityFeedbackAnchor* heater = nullptr;
    FacilityFeedbackAnchor* gate = nullptr;
    ShelterDayNightLayer* day_night = nullptr;
    QObject* audio = nullptr;
    ShelterWeatherController* controller = nullptr;

    // The last values the controller handed over, with a count of the calls, so a test can tell a
    // repeated handoff from none.
    QObject* audio_node = nullptr;
    std::optional<WeatherAudioProfile> audio_profile;
    int audio_calls = 0;
};

}  // namespace shelter_fx_test
