// One painted frame of the shelter's presentation at 1080 x 1920 offscreen: a thunderstorm in
// the bedroom at night (particles, both atmospheres with the window pane, the washes and the
// anchors) beside a clear noon. Each iteration steps the frame clock and paints.
//   Full: the whole view repainted, as after a tab switch or the lightning turning.
//   Frame: what the window really repaints after one step, only the parts that moved.

#include "shelter/shelter_fx_scene.h"

#include "common/game_data.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using shelter_fx_test::Scene;

// Stands in for the surface picture that the shelter screen puts behind the room.
QImage surface_picture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x6d, 0x7e, 0x8c));
    g.setColorAt(1, QColor(0xb9, 0xad, 0x93));
    p.fillRect(image.rect(), g);
    return image;
}

enum class Paint { Full, Frame };

void frame(benchmark::State& state, const QString& weather, const QString& room, int minute,
           Paint paint) {
    Scene scene;
    scene.snapshot.roof_state = StructuralState::DEGRADED;
    scene.snapshot.entrance_state = StructuralState::DAMAGED;
    scene.snapshot.heating_state = OperationalState::INACTIVE;
    scene.show();
    scene.set_room(room);
    scene.day_night->set_time_minutes(minute);
    scene.domain.step(1.0);
    scene.apply(weather);
    scene.exterior_background->set_image(surface_picture(scene.exterior_background->size()));
    // The creature's 42 to 95 s waits would elapse over a long run; the frames measured here
    // are the weather's and the clock's alone.
    scene.threat->set_active(false);
    QImage target(scene.root.size(), QImage::Format_ARGB32_Premultiplied);
    scene.root.render(&target);  // first paint fills the caches
    QCoreApplication::processEvents();
    for (auto _ : state) {
        scene.domain.step(TimeDomain::FRAME_SECONDS);
        if (paint == Paint::Full)
            scene.root.render(&target);
        else
            QCoreApplication::processEvents();  // the window paints what was marked dirty
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["frame_subscriptions"] = scene.domain.active_frame_subscriptions();
}

void BM_ShelterFullThunderstormBedroomNight(benchmark::State& state) {
    frame(state, "thunderstorm", "bedroom", 1320, Paint::Full);
}
void BM_ShelterFullClearHallNoon(benchmark::State& state) {
    frame(state, "clear", "hall", 720, Paint::Full);
}
void BM_ShelterFrameThunderstormBedroomNight(benchmark::State& state) {
    frame(state, "thunderstorm", "bedroom", 1320, Paint::Frame);
}
void BM_ShelterFrameClearHallNoon(benchmark::State& state) {
    frame(state, "clear", "hall", 720, Paint::Frame);
}

BENCHMARK(BM_ShelterFullThunderstormBedroomNight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShelterFullClearHallNoon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShelterFrameThunderstormBedroomNight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShelterFrameClearHallNoon)->Unit(benchmark::kMillisecond);

}  // namespace
