#include "time/calendar_manager.h"

#include <benchmark/benchmark.h>

// 10,000 one-day advances with one listener connected, as the day cycle listens in a game.
static void BM_CalendarAdvanceDays(benchmark::State& state) {
    for (auto _ : state) {
        CalendarManager calendar;
        qint64 seen = 0;
        QObject::connect(
            &calendar, &CalendarManager::state_changed,
            [&seen](int day, qint64, int, const QString&, const QString&) { seen += day; });
        for (int i = 0; i < 10000; ++i) calendar.advance_minutes(CalendarManager::MINUTES_PER_DAY);
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_CalendarAdvanceDays)->Unit(benchmark::kMillisecond);
