// One end of day (20:00 -> 05:00) for a full roster of 21 through the real main screen
// (offscreen): the calendar's notices reach its handlers, the driver settles, and every toast,
// save request and room summary the settlement sets off runs. Beside it the same stretch handed
// to the managers directly; the difference is what the hub costs.

#include "end_of_day.h"
#include "main/day_cycle_driver.h"
#include "main/main_screen.h"
#include "ui/stepped_time.h"

#include <QApplication>

namespace {

void BM_EndOfDayThroughTheMainScreen(benchmark::State& state) {
    end_of_day::Services services;
    MainScreen main;
    main.time_domain().set_manual(true);
    main.start();
    ShelterWorld& world = *main.world();
    end_of_day::fill_roster(world,
                            [&](const QString& id) { main._ensure_resident_runtime(id, true, 1); });
    qint64 day = 1;
    for (auto _ : state) {
        state.PauseTiming();
        end_of_day::prepare_evening(world, services.calendar, day);
        main.day_cycle()->reset_baselines();
        state.ResumeTiming();
        services.calendar->advance_minutes(9 * 60);
        if (world.daily_survival_manager->last_settled_absolute_day != day + 1) {
            state.SkipWithError("the morning did not settle");
            break;
        }
        ++day;
    }
}
BENCHMARK(BM_EndOfDayThroughTheMainScreen);

void BM_EndOfDayThroughTheManagersAlone(benchmark::State& state) { end_of_day::run_by_hand(state); }
BENCHMARK(BM_EndOfDayThroughTheManagersAlone);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
