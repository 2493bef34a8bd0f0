// A full save of a late-game file (about 20 KB) through the writer with the coordinator's check,
// beside the raw durable write of the very same bytes: write, sync, rename, sync the folder. The
// writer's goal is at most twice the raw write. BM_SaveBesideRawWrite takes turns between the
// two, so both see the same disk at the same moment, and reports the ratio; the snapshot is
// handed over as the game hands it (made fresh, then moved in), and made outside the timing as
// the coordinator makes it before the writer is called. BM_SaveLateGame passes a snapshot the
// caller keeps, so its time includes one copy of it. A load is measured beside reading and
// parsing the same file.

#include "common/game_data.h"
#include "save/game_save_coordinator.h"
#include "save/game_state_contract.h"
#include "save/save_manager.h"
#include "save/test_game.h"

#include "durable_write.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Ends the day the way the day cycle does, with stock to spare so that everyone lives.
void end_day(TestGame& g) {
    const qint64 from = g.calendar->absolute_minutes();
    g.calendar->advance_minutes((CalendarManager::MINUTES_PER_DAY - g.calendar->time_minutes) +
                                300);
    const qint64 day = g.calendar->absolute_day();
    g.mortality->advance_to_day(day, g.inventory, g.tasks);
    g.threat->advance_day(day, g.threat_context());
    if (rec::get_flag(g.threat->last_result, "requires_combat"))
        g.threat->settle_breach_combat("victory", g.inventory);
    g.weather->advance_day();
    g.exploration->advance_day();
    g.room_levels.advance_to_day(day);
    g.progression->advance_day(day, g.weather->get_current_weather().get(), g.inventory, nullptr);
    g.recruitment->advance_day(day);
    g.climate->advance_time(from, g.calendar->absolute_minutes(),
                            g.weather->get_current_weather().get(), g.inventory,
                            g.tasks->get_task_assignments(), g.vitals);
    g.daily_survival->advance_time(from, g.calendar->absolute_minutes(),
                                   {.inventory = g.inventory, .vitals_by_resident = &g.vitals});
}

// A shelter well into its first year: two months of days, the full stockpile, a recruit from
// the radio, a long visitor log.
struct LateGame {
    TestGame game;
    QTemporaryDir dir;
    QString path = dir.filePath("save_v1.json");
    SaveManager writer;
    Record snapshot;
    QByteArray bytes;  // what the writer put on disk

    LateGame() {
        for (const QString& id : GameStateContract::ITEM_IDS) game.inventory->add_item(id, 60);
        game.climate->set_fireplace_requested(true, game.inventory);
        for (int day = 0; day < 60; ++day) {
            end_day(game);
            for (const char* item : {"clean_water", "canned_food", "firewood"})
                game.inventory->add_item(item, 4);
        }
        game.recruitment->scan_signal(game.calendar->absolute_day());
        const QString recruit = rec::get_text(game.recruitment->pending_signal, "resident_id");
        if (!recruit.isEmpty() && game.recruitment->rescue_signal(game.vitals["chen"], 2)) {
            if (!game.vitals.contains(recruit)) game.add_resident(recruit, 65, 60, 70, 72);
            game.tasks->set_resident_available(recruit, true);
            game.tasks->assign_task(recruit, "cook");
        }
        snapshot = game.coordinator.create_snapshot();
        Record& history = snapshot["recruitment"]["visitor_history"];
        for (int i = static_cast<int>(history.size()); i < 90; ++i)
            history.push_back(Record{{"resident_id", "yun"}, {"resolved_absolute_day", i}});

        const QStringList errors = game.coordinator.validation_errors(snapshot);
        if (!errors.isEmpty() || !writer.save_snapshot(snapshot, path, check())) {
            std::fprintf(stderr, "late-game state refused: %s\n",
                         qPrintable(errors.join(QStringLiteral("; "))));
            std::abort();
        }
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
    }

    SaveManager::ExtraValidator check() const {
        return [this](const Record& s) { return game.coordinator.validation_errors(s); };
    }
};

LateGame& late_game() {
    static int argc = 1;
    static char name[] = "bench_save";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    GameData::set_root(QStringLiteral(QUORVANE_SOURCE_DIR));
    static LateGame instance;
    return instance;
}

// The caller keeps its snapshot, so the writer works on a copy.
void BM_SaveLateGame(benchmark::State& state) {
    LateGame& g = late_game();
    for (auto _ : state) {
        if (!g.writer.save_snapshot(g.snapshot, g.path, g.check())) state.SkipWithError("refused");
    }
    state.counters["bytes"] = double(g.bytes.size());
}
BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawDurableWrite(benchmark::State& state) {
    LateGame& g = late_game();
    durable_write::Target raw;
    for (auto _ : state) raw.write(g.bytes);
    state.counters["bytes"] = double(g.bytes.size());
}
BENCHMARK(BM_RawDurableWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// One save and one raw write of the bytes that save committed, per round, timed apart, in the
// same file system.
void BM_SaveBesideRawWrite(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    LateGame& g = late_game();
    durable_write::Target raw;
    double save_seconds = 0, raw_seconds = 0;
    for (auto _ : state) {
        Record fresh = g.snapshot;
        const auto a = Clock::now();
        if (!g.writer.save_snapshot(std::move(fresh), g.path, g.check()))
            state.SkipWithError("refused");
        const auto b = Clock::now();
        QFile committed(g.path);
        committed.open(QIODevice::ReadOnly);
        const QByteArray bytes = committed.readAll();
        const auto c = Clock::now();
        raw.write(bytes);
        const auto d = Clock::now();
        save_seconds += std::chrono::duration<double>(b - a).count();
        raw_seconds += std::chrono::duration<double>(d - c).count();
    }
    const double rounds = double(state.iterations());
    state.counters["save_ms"] = save_seconds / rounds * 1e3;
    state.counters["raw_ms"] = raw_seconds / rounds * 1e3;
    state.counters["ratio"] = raw_seconds > 0 ? save_seconds / raw_seconds : 0;
}
BENCHMARK(BM_SaveBesideRawWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadLateGame(benchmark::State& state) {
    LateGame& g = late_game();
    SaveManager reader;
    for (auto _ : state) {
        const Record loaded = reader.load_snapshot(g.path, g.check());
        if (!rec::get_flag(loaded, "ok")) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMillisecond);

void BM_ReadAndParseTheSameFile(benchmark::State& state) {
    LateGame& g = late_game();
    for (auto _ : state) {
        QFile file(g.path);
        if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("unreadable");
        Record parsed;
        QString error;
        if (!parse_record_text(file.readAll(), parsed, error)) state.SkipWithError("unparsable");
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_ReadAndParseTheSameFile)->Unit(benchmark::kMillisecond);

}  // namespace
