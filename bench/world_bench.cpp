// One end of day (20:00 -> 05:00) for a full roster of 21: through the real calendar, world and
// day-cycle driver, beside the same stretch handed to the managers directly. The difference is
// what the hub costs.

#include "end_of_day.h"
#include "main/day_cycle_driver.h"

namespace {

void BM_EndOfDayThroughTheWorldAndDriver(benchmark::State& state) {
    end_of_day::Services services;
    ShelterWorld world(&services.root);
    end_of_day::fill_roster(
        world, [&](const QString& id) { world._ensure_resident_runtime(id, true, 1); });
    DayCycleDriver driver(world);
    driver.connect_to_calendar();
    qint64 day = 1;
    for (auto _ : state) {
        state.PauseTiming();
        end_of_day::prepare_evening(world, services.calendar, day);
        driver.reset_baselines();
        state.ResumeTiming();
        services.calendar->advance_minutes(9 * 60);
        if (world.daily_survival_manager->last_settled_absolute_day != day + 1) {
            state.SkipWithError("the morning did not settle");
            break;
        }
        ++day;
    }
}
BENCHMARK(BM_EndOfDayThroughTheWorldAndDriver);

void BM_EndOfDayThroughTheManagersAlone(benchmark::State& state) { end_of_day::run_by_hand(state); }
BENCHMARK(BM_EndOfDayThroughTheManagersAlone);

}  // namespace
