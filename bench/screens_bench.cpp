// Taps on the heaviest tabs with the whole roster of 21 in, on the real main screen offscreen at
// 1080 x 1920: a control is clicked, the events it posts run and the window repaints what the
// click dirtied (Tap), or the whole window is painted again on top (TapFullPaint, the bound for a
// screen that changes everywhere). Each tap is timed twice: the process's CPU time (every thread,
// the raster pool's too) and the wall clock from the click to the repainted screen. The goal for a
// tap on the management section or the residents filter, and for a tab switch through the
// navigation: under 8 ms CPU, and a median wall time within one 16.7 ms frame; the worst tap is
// shown beside it, since a player feels the worst one. Each figure also says how often a tap drew
// the management and residents tabs.
//
// Then idle on the shelter tab with the game's clock in real time and nothing moving (clear
// weather, no tween running): cpu_percent is the process CPU time over the idle stretch against
// its wall time, timer_events how many Qt timers fired in it. The goal for both: 0.

#include "figure.h"
#include "support/main_screen_game.h"

#include "common/game_data.h"
#include "recruitment/recruitment_config.h"
#include "ui/kit_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// What the event loop does after a tap: posted layouts and paints, then the widgets a rebuild
// let go of are deleted (processEvents alone leaves deferred deletes outside a running loop).
void after_tap() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A new game with all 21 in: four guards, two cooks, five resting, the rest idle; stock for the
// day, the roster and the rooms redrawn as a recruitment redraws them; shown and settled.
std::unique_ptr<MainScreenGame> full_house() {
    auto game = std::make_unique<MainScreenGame>();
    ShelterWorld& world = game->world;
    for (const QString& id : world.recruitment_config->candidate_ids())
        game->main._ensure_resident_runtime(id, true, 1);
    const QStringList ids = world._resident_ids();
    for (int i = 0; i < ids.size(); ++i) {
        const char* post = i < 4 ? "guard" : i < 6 ? "cook" : i < 11 ? "rest" : "idle";
        game->tasks->assign_task(ids[i], QString::fromLatin1(post));
    }
    game->inventory->add_item(QStringLiteral("clean_water"), 60);
    game->inventory->add_item(QStringLiteral("canned_food"), 50);
    game->main._refresh_resident_ui_availability();
    game->main._refresh_status_view();
    game->main._sync_shelter_room_functions();
    game->main.resize(1080, 1920);
    game->main.show();
    // Toasts and tweens from the start run out; posted layouts and paints land.
    for (int i = 0; i < 240; ++i) game->step(TimeDomain::FRAME_SECONDS);
    for (int i = 0; i < 3; ++i) after_tap();
    return game;
}

QAbstractButton* button(MainScreenGame& game, const QString& name) {
    auto* found = game.child<QAbstractButton>(name);
    return found && found->isVisible() && found->isEnabled() ? found : nullptr;
}

enum class Paint { Dirty, Full };

constexpr double kCpuGoal = 0.008;     // seconds of CPU per tap
constexpr double kFrame = 1.0 / 60.0;  // the median tap's wall time

// Taps `names` in turn, one per iteration, after `tab` has been shown; `what` names the figure.
void taps(benchmark::State& state, const QString& what, const QString& tab,
          const QStringList& names, Paint paint) {
    using Clock = std::chrono::steady_clock;
    auto game = full_house();
    game->main.select_tab(tab);
    for (int i = 0; i < 3; ++i) after_tap();
    QImage target(game->main.size(), QImage::Format_ARGB32_Premultiplied);
    // A round without timing: caches fill, every page has been built once. The buttons are
    // found here, so a search of the window's tree is not timed as part of a tap.
    std::vector<QPointer<QAbstractButton>> buttons;
    for (const QString& name : names) {
        QAbstractButton* b = button(*game, name);
        if (!b) {
            state.SkipWithError(qPrintable(QStringLiteral("no %1 to tap").arg(name)));
            return;
        }
        buttons.emplace_back(b);
        QTest::mouseClick(b, Qt::LeftButton);
        after_tap();
    }
    std::vector<double> walls, cpus;
    qsizetype next = 0;
    const MainScreen::RedrawCounts drawn_before = game->main.redraw_counts;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpu_start = figure::process_cpu_seconds();
        QAbstractButton* b = buttons[size_t(next)];
        if (!b || !b->isVisible() || !b->isEnabled()) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 went away").arg(names[next])));
            return;
        }
        QTest::mouseClick(b, Qt::LeftButton);
        // The click's posted layouts, the paint of what they dirtied, the deletes.
        after_tap();
        if (paint == Paint::Full) game->main.render(&target);
        benchmark::DoNotOptimize(target.constBits());
        cpus.push_back(figure::process_cpu_seconds() - cpu_start);
        walls.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        next = (next + 1) % names.size();
    }
    const double cpu = figure::median(cpus), wall = figure::median(walls);
    // How often a tap drew the two heavy tabs, on average.
    const MainScreen::RedrawCounts& drawn = game->main.redraw_counts;
    const double taps_made = double(std::max<size_t>(cpus.size(), 1));
    const double management = (drawn.management_tab - drawn_before.management_tab) / taps_made;
    const double residents = (drawn.residents_tab - drawn_before.residents_tab) / taps_made;
    state.counters["management_tab_redraws"] = management;
    state.counters["residents_tab_redraws"] = residents;
    state.counters["cpu_ms"] = cpu * 1e3;
    state.counters["cpu_worst_ms"] = figure::worst(cpus) * 1e3;
    state.counters["wall_median_ms"] = wall * 1e3;
    state.counters["wall_worst_ms"] = figure::worst(walls) * 1e3;
    if (what.isEmpty()) return;
    figure::print(what,
                  QStringLiteral("%1 CPU (worst %2), wall median %3 (worst %4), over %5 taps; "
                                 "per tap the management tab drawn %6x, the residents tab %7x")
                      .arg(figure::ms(cpu), figure::ms(figure::worst(cpus)), figure::ms(wall),
                           figure::ms(figure::worst(walls)))
                      .arg(cpus.size())
                      .arg(management, 0, 'f', 1)
                      .arg(residents, 0, 'f', 1),
                  QStringLiteral("under %1 CPU, median wall under one %2 frame")
                      .arg(figure::ms(kCpuGoal), figure::ms(kFrame)),
                  cpu < kCpuGoal && wall < kFrame);
}

const QStringList MANAGEMENT_SECTIONS = {QStringLiteral("ManagementSurvivalButton"),
                                         QStringLiteral("ManagementOverviewButton")};
const QStringList RESIDENT_FILTERS = {
    QStringLiteral("ResidentFilterAttention"), QStringLiteral("ResidentFilterAll"),
    QStringLiteral("ResidentFilterActionable"), QStringLiteral("ResidentFilterAll")};
const QStringList RESIDENTS_AND_MANAGEMENT = {QStringLiteral("StatusTabButton"),
                                              QStringLiteral("ManagementTabButton")};
const QStringList SHELTER_AND_MANAGEMENT = {QStringLiteral("ShelterTabButton"),
                                            QStringLiteral("ManagementTabButton")};

// The management tab's two pages, today and the rations, in turn.
void BM_TapManagementSection(benchmark::State& state) {
    taps(state, QStringLiteral("a tap on the management section, 21 residents"),
         MainScreen::TAB_MANAGEMENT, MANAGEMENT_SECTIONS, Paint::Dirty);
}
void BM_TapManagementSectionFullPaint(benchmark::State& state) {
    taps(state, QString(), MainScreen::TAB_MANAGEMENT, MANAGEMENT_SECTIONS, Paint::Full);
}
// The roster's filters: all 21 cards shown, sorted and hidden again.
void BM_TapResidentsFilter(benchmark::State& state) {
    taps(state, QStringLiteral("a tap on the residents filter, 21 residents"),
         MainScreen::TAB_STATUS, RESIDENT_FILTERS, Paint::Dirty);
}
void BM_TapResidentsFilterFullPaint(benchmark::State& state) {
    taps(state, QString(), MainScreen::TAB_STATUS, RESIDENT_FILTERS, Paint::Full);
}
// A tab switch through the navigation: residents and management, shelter and management.
void BM_TabSwitchResidentsManagement(benchmark::State& state) {
    taps(state, QStringLiteral("a tab switch residents <-> management"), MainScreen::TAB_SHELTER,
         RESIDENTS_AND_MANAGEMENT, Paint::Dirty);
}
void BM_TabSwitchShelterManagement(benchmark::State& state) {
    taps(state, QStringLiteral("a tab switch shelter <-> management"), MainScreen::TAB_SHELTER,
         SHELTER_AND_MANAGEMENT, Paint::Dirty);
}

// Enough taps for a steady median and a worst case worth the name.
constexpr int kTaps = 60;
BENCHMARK(BM_TapManagementSection)->Iterations(kTaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TapManagementSectionFullPaint)->Iterations(kTaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TapResidentsFilter)->Iterations(kTaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TapResidentsFilterFullPaint)->Iterations(kTaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabSwitchResidentsManagement)->Iterations(kTaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabSwitchShelterManagement)->Iterations(kTaps)->Unit(benchmark::kMillisecond);

// Counts the Qt timers that fire anywhere in the process while it lives, but for `own`.
class TimerCount : public QObject {
public:
    explicit TimerCount(const QObject* own) : own_(own) { qApp->installEventFilter(this); }
    ~TimerCount() override { qApp->removeEventFilter(this); }
    int fired = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer && watched != own_) ++fired;
        return false;
    }

private:
    const QObject* own_;
};

// The event loop runs for `seconds` of wall time; only `quit` ends it. A timer object of our own,
// not a single shot: a single shot's event goes to a hidden helper object and would be counted.
void idle_for(double seconds, QTimer& quit, QEventLoop& loop) {
    quit.setSingleShot(true);
    quit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&quit, &QTimer::timeout, &loop, &QEventLoop::quit, Qt::UniqueConnection);
    quit.start(int(seconds * 1000));
    loop.exec();
}

void BM_IdleOnTheShelterTab(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto game = full_house();
    if (!game->set_weather_today(QStringLiteral("clear"), 3, QStringLiteral("clear"))) {
        state.SkipWithError("no clear weather");
        return;
    }
    game->main.select_tab(MainScreen::TAB_SHELTER);
    for (int i = 0; i < 240; ++i) game->step(TimeDomain::FRAME_SECONDS);
    // From here on the game's clock follows the wall, as in the game.
    game->main.time_domain().set_manual(false);
    QTimer quit;
    QEventLoop loop;
    idle_for(0.5, quit, loop);  // whatever was still under way finishes
    double cpu = 0, wall = 0;
    int fired = 0;
    for (auto _ : state) {
        TimerCount count(&quit);
        const double cpu_start = figure::process_cpu_seconds();
        const auto wall_start = Clock::now();
        idle_for(2.0, quit, loop);
        const double used = figure::process_cpu_seconds() - cpu_start;
        const double took = std::chrono::duration<double>(Clock::now() - wall_start).count();
        state.SetIterationTime(took);
        cpu += used;
        wall += took;
        fired += count.fired;
    }
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
    state.counters["timer_events"] = fired;
    state.counters["frame_ticking"] = game->main.time_domain().frame_ticking() ? 1 : 0;
    state.counters["frame_subscriptions"] = game->main.time_domain().active_frame_subscriptions();
}
BENCHMARK(BM_IdleOnTheShelterTab)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace
