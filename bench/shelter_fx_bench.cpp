// One painted frame of the shelter's presentation at 1080 x 1920 offscreen: a thunderstorm in
// the bedroom at night (particles, both atmospheres with the window pane, the washes and the
// anchors) beside a clear noon. Each iteration steps the frame clock and paints the scene.

#include "shelter/shelter_fx_scene.h"

#include "common/game_data.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using shelter_fx_test::Scene;

// Stands in for the surface picture that the shelter screen puts behind the room.
QImage surface_picture(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x6d, 0x7e, 0x8c));
    g.setColorAt(1, QColor(0xb9, 0xad, 0x93));
    p.fillRect(image.rect(), g);
    return image;
}

void frame(benchmark::State& state, const QString& weather, const QString& room, int minute) {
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
    QImage target(scene.root.size(), QImage::Format_ARGB32_Premultiplied);
    scene.root.render(&target);  // first paint fills the caches
    for (auto _ : state) {
        scene.domain.step(TimeDomain::FRAME_SECONDS);
        scene.root.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["frame_subscriptions"] = scene.domain.active_frame_subscriptions();
}

void BM_ShelterFrameThunderstormBedroomNight(benchmark::State& state) {
    frame(state, "thunderstorm", "bedroom", 1320);
}
void BM_ShelterFrameClearHallNoon(benchmark::State& state) { frame(state, "clear", "hall", 720); }

BENCHMARK(BM_ShelterFrameThunderstormBedroomNight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShelterFrameClearHallNoon)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GameData::set_root(QStringLiteral(QUORVANE_SOURCE_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
