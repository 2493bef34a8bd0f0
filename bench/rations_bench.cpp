/*
 * Times the daily survival manager's morning settlement alone, on a bare inventory and vitals map:
 * setup runs once, then each round restocks off the clock, takes the manager past one 05:00 and
 * moves to the next day.
 */
#include "common/game_data.h"
#include "items/inventory_manager.h"
#include "residents/resident_vitals.h"
#include "save/game_state_contract.h"
#include "survival/daily_survival_manager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// One 05:00 for the full roster of 21 with stock to spare, as the day cycle calls it.
static void BM_SettleOneMorningFor21Residents(benchmark::State& state) {
    GameData::set_root(QStringLiteral(QUORVANE_SOURCE_DIR));
    auto catalog = ItemCatalog::load();
    InventoryManager inventory;
    inventory.set_catalog(catalog);
    // The map below holds plain pointers into these objects; unique_ptr keeps their addresses
    // fixed while the vector grows.
    std::vector<std::unique_ptr<ResidentVitals>> owned;
    ResidentVitalsMap vitals;
    for (const QString& id : GameStateContract::RESIDENT_IDS) {
        owned.push_back(std::make_unique<ResidentVitals>());
        owned.back()->hydration = 80;
        owned.back()->satiety = 70;
        vitals.insert(id, owned.back().get());
    }
    DailySurvivalManager manager;
    manager.set_config(DailySurvivalConfig{});
    qint64 day = 1;
    for (auto _ : state) {
        state.PauseTiming();
        inventory.add_item(QStringLiteral("clean_water"), 70);
        inventory.add_item(QStringLiteral("canned_food"), 30);
        inventory.add_item(QStringLiteral("dried_meat"), 30);
        manager.begin_at_day(day);
        state.ResumeTiming();
        // For day 1 this runs from minute 480 (08:00) to 1800 (06:00 on day 2), a span with a
        // single 05:00, at minute 1740.
        manager.advance_time((day - 1) * 1440 + 480, day * 1440 + 360,
                             {.water_consumption_multiplier = 1.25,
                              .inventory = &inventory,
                              .vitals_by_resident = &vitals,
                              .cook_count = 1});
        // Day 1's span must settle day 2; without this check a round that settled nothing would
        // pass as a fast one.
        if (manager.last_settled_absolute_day != day + 1) {
            state.SkipWithError("the morning did not settle");
            break;
        }
        benchmark::DoNotOptimize(manager.last_report);
        ++day;
    }
}
BENCHMARK(BM_SettleOneMorningFor21Residents);
