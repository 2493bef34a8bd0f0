// One full save (normalise, check, serialise, write, sync, rotate, rename) and one load of a
// late-game snapshot.

#include "save/game_state_contract.h"
#include "save/save_manager.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

Record late_game_snapshot() {
    Record s = GameStateContract::empty_snapshot();
    s["calendar"] = Record{{"year", 2}, {"day", 87}, {"time_minutes", 1130}};
    s["weather"]["rng_state"] = "-3511470162264573184";
    for (const QString& id : GameStateContract::ITEM_IDS)
        s["inventory"]["quantities"][to_std(id)] = 17;
    for (auto& entry : s["residents"]["by_id"]) {
        entry["hydration"] = 61.25;
        entry["satiety"] = 48.5;
        entry["energy"] = 33.75;
        entry["health"] = 79.0;
        entry["task_id"] = "cook";
        entry["room_id"] = "kitchen";
    }
    Record records = Record::array();
    for (int i = 0; i < 4; ++i)
        records.push_back(
            Record{{"resident_id", to_std(GameStateContract::RESIDENT_IDS.at(i + 10))},
                   {"death_absolute_day", 40 + i},
                   {"cause_id", "starvation"},
                   {"display_name", "幸存者"}});
    s["mortality"]["death_records"] = records;
    Record history = Record::array();
    for (int i = 0; i < 60; ++i)
        history.push_back(Record{{"candidate_id", "yun"},
                                 {"outcome", "refused"},
                                 {"resolved_absolute_day", 3 + i * 3},
                                 {"text", "门外有人敲了三下，声音很轻。"}});
    s["recruitment"]["visitor_history"] = history;
    s["exploration"]["refresh_days_by_location"] = Record{{"pharmacy", 2}, {"hospital", 3}};
    s["threat"]["last_warning"] = Record{{"pressure", 58}, {"text", "今晚围栏外的动静越来越近"}};
    return s;
}

void BM_SaveLateGame(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("save_v1.json");
    const Record snapshot = late_game_snapshot();
    SaveManager manager;
    manager.save_snapshot(snapshot, path);
    for (auto _ : state) benchmark::DoNotOptimize(manager.save_snapshot(snapshot, path));
}
BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMillisecond);

void BM_LoadLateGame(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("save_v1.json");
    SaveManager manager;
    manager.save_snapshot(late_game_snapshot(), path);
    for (auto _ : state) benchmark::DoNotOptimize(manager.load_snapshot(path));
}
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMillisecond);

}  // namespace
