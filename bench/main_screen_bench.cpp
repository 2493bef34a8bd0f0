// One end of day (20:00 -> 05:00) for a full roster of 21 through the real main screen
// (offscreen): the calendar's notices reach its handlers, the driver settles, and every toast,
// save request and room summary the settlement sets off runs, with the events it posted. Beside it,
// in the same run, the same nights handed to the managers directly; the ratio is what the hub
// costs. Both in the process's CPU time (every thread), the mean over the same nights. The night
// is settled twice: with the shelter tab up, where a new game opens, and with the management tab
// up, where the player ends the day; each says how often per night the main screen drew its tabs,
// the construction cards and the advice, and copied the post map.
//
// Then the player's save (save_game_now: the game's snapshot made, checked and written durably)
// of a game 30 days on with all 21 in, beside the raw durable write of the very bytes it
// committed, in turns, so both see the same disk at the same moment (wall time, medians).

#include "durable_write.h"
#include "end_of_day.h"
#include "figure.h"
#include "late_game.h"

#include "main/day_cycle_driver.h"
#include "main/main_screen.h"
#include "support/main_screen_game.h"
#include "ui/stepped_time.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <vector>

namespace {

constexpr int kNights = 60;
constexpr double kEndOfDayGoal = 5.0;  // the main screen at most 5x the managers alone
constexpr double kSaveGoal = 2.0;      // the player's save at most twice the raw write

// What the main screen drew in the nights, per night.
struct Redraws {
    double residents_tab = 0, management_tab = 0, building_cards = 0, advisor = 0, post_map = 0;
};

// The process's CPU seconds for each night, from day 1, with the tab `tab` shown; empty when a
// morning did not settle.
std::vector<double> nights_through_the_main_screen(const QString& tab, Redraws* redraws) {
    end_of_day::Services services;
    MainScreen main;
    main.time_domain().set_manual(true);
    main.start();
    ShelterWorld& world = *main.world();
    end_of_day::fill_roster(world,
                            [&](const QString& id) { main._ensure_resident_runtime(id, true, 1); });
    main.select_tab(tab);
    QCoreApplication::processEvents();
    std::vector<double> cpu;
    MainScreen::RedrawCounts drawn;
    for (qint64 day = 1; day <= kNights; ++day) {
        end_of_day::prepare_evening(world, services.calendar, day);
        main.day_cycle()->reset_baselines();
        const MainScreen::RedrawCounts before = main.redraw_counts;
        const double start = figure::process_cpu_seconds();
        services.calendar->advance_minutes(9 * 60);
        QCoreApplication::processEvents();  // what the settlement left for the end of the frame
        cpu.push_back(figure::process_cpu_seconds() - start);
        const MainScreen::RedrawCounts& after = main.redraw_counts;
        drawn.residents_tab += after.residents_tab - before.residents_tab;
        drawn.management_tab += after.management_tab - before.management_tab;
        drawn.building_cards += after.building_cards - before.building_cards;
        drawn.advisor += after.advisor - before.advisor;
        drawn.post_map += after.post_map - before.post_map;
        if (world.daily_survival_manager->last_settled_absolute_day != day + 1) return {};
    }
    redraws->residents_tab = double(drawn.residents_tab) / kNights;
    redraws->management_tab = double(drawn.management_tab) / kNights;
    redraws->building_cards = double(drawn.building_cards) / kNights;
    redraws->advisor = double(drawn.advisor) / kNights;
    redraws->post_map = double(drawn.post_map) / kNights;
    return cpu;
}

std::vector<double> nights_through_the_managers_alone() {
    end_of_day::Services services;
    ShelterWorld world(&services.root);
    end_of_day::fill_roster(
        world, [&](const QString& id) { world._ensure_resident_runtime(id, true, 1); });
    std::vector<double> cpu;
    for (qint64 day = 1; day <= kNights; ++day) {
        end_of_day::prepare_evening(world, services.calendar, day);
        const double start = figure::process_cpu_seconds();
        end_of_day::settle_by_hand(world, services.weather, day);
        cpu.push_back(figure::process_cpu_seconds() - start);
        if (world.daily_survival_manager->last_settled_absolute_day != day + 1) return {};
    }
    return cpu;
}

// The night settled with `tab` shown (the shelter, where a new game opens, or the management
// tab, where the day is ended), beside the managers alone; the counters say what was drawn.
void end_of_day_on(benchmark::State& state, const QString& tab, const QString& where) {
    for (auto _ : state) {
        Redraws redraws;
        const std::vector<double> hub = nights_through_the_main_screen(tab, &redraws);
        const std::vector<double> alone = nights_through_the_managers_alone();
        if (hub.empty() || alone.empty()) {
            state.SkipWithError("a morning did not settle");
            return;
        }
        const double hub_mean = figure::mean(hub), alone_mean = figure::mean(alone);
        const double ratio = alone_mean > 0 ? hub_mean / alone_mean : 0;
        state.counters["main_screen_cpu_ms"] = hub_mean * 1e3;
        state.counters["managers_cpu_ms"] = alone_mean * 1e3;
        state.counters["main_screen_median_ms"] = figure::median(hub) * 1e3;
        state.counters["ratio"] = ratio;
        state.counters["residents_tab_redraws"] = redraws.residents_tab;
        state.counters["management_tab_redraws"] = redraws.management_tab;
        state.counters["building_card_pushes"] = redraws.building_cards;
        state.counters["advisor_runs"] = redraws.advisor;
        state.counters["post_map_copies"] = redraws.post_map;
        figure::print(
            QStringLiteral("one end of day, 21 residents, %1, through the main screen vs the "
                           "managers alone (CPU, mean of %2 nights)")
                .arg(where)
                .arg(kNights),
            QStringLiteral("%1 vs %2 = %3 (per night: management tab drawn %4x, residents tab "
                           "%5x, construction cards %6x, advice %7x, post map %8x)")
                .arg(figure::ms(hub_mean), figure::ms(alone_mean), figure::times(ratio))
                .arg(redraws.management_tab, 0, 'f', 1)
                .arg(redraws.residents_tab, 0, 'f', 1)
                .arg(redraws.building_cards, 0, 'f', 1)
                .arg(redraws.advisor, 0, 'f', 1)
                .arg(redraws.post_map, 0, 'f', 1),
            QStringLiteral("at most %1").arg(figure::times(kEndOfDayGoal)), ratio <= kEndOfDayGoal);
    }
}

void BM_EndOfDayMainScreenBesideManagersAlone(benchmark::State& state) {
    end_of_day_on(state, MainScreen::TAB_SHELTER, QStringLiteral("shelter tab"));
}
BENCHMARK(BM_EndOfDayMainScreenBesideManagersAlone)->Iterations(1)->Unit(benchmark::kSecond);

void BM_EndOfDayOnTheManagementTab(benchmark::State& state) {
    end_of_day_on(state, MainScreen::TAB_MANAGEMENT, QStringLiteral("management tab"));
}
BENCHMARK(BM_EndOfDayOnTheManagementTab)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PlayerSaveBesideRawWrite(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    MainScreenGame game;
    late_game::bring_everyone_in(game.main);
    late_game::play_days(game.main, game.calendar, 30);
    durable_write::Target raw;
    std::vector<double> saves, writes;
    qsizetype bytes_written = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        const bool saved = game.main.save_game_now(QStringLiteral("manual"));
        const auto b = Clock::now();
        if (!saved) {
            state.SkipWithError("the game refused to save");
            return;
        }
        QFile committed(game.save_path());
        committed.open(QIODevice::ReadOnly);
        const QByteArray bytes = committed.readAll();
        bytes_written = bytes.size();
        const auto c = Clock::now();
        raw.write(bytes);
        const auto d = Clock::now();
        saves.push_back(std::chrono::duration<double>(b - a).count());
        writes.push_back(std::chrono::duration<double>(d - c).count());
    }
    const double save = figure::median(saves), write = figure::median(writes);
    const double ratio = write > 0 ? save / write : 0;
    state.counters["save_ms"] = save * 1e3;
    state.counters["raw_ms"] = write * 1e3;
    state.counters["ratio"] = ratio;
    state.counters["bytes"] = double(bytes_written);
    figure::print(
        QStringLiteral("the player's save (save_game_now, day %1, 21 residents, %2 KB) vs "
                       "the raw durable write of the same bytes (wall, median)")
            .arg(game.world.today())
            .arg(double(bytes_written) / 1024.0, 0, 'f', 1),
        QStringLiteral("%1 vs %2 = %3")
            .arg(figure::ms(save), figure::ms(write), figure::times(ratio)),
        QStringLiteral("at most %1").arg(figure::times(kSaveGoal)), ratio <= kSaveGoal);
}
BENCHMARK(BM_PlayerSaveBesideRawWrite)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
