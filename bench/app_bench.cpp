// Process start to the menus on screen, beside a bare Qt window with one Chinese label started the
// same way. Each iteration starts this program again as a probe (a fresh process, as a player's
// launch would be), which sets up like the game's main() and reports the monotonic clock when
// the first frame has been painted and, for the game, when the title menu has been painted
// (that one includes the splash's fixed 1.15 s). The goal: the menus' first frame within twice
// the bare window's.

#include "app/app_root.h"
#include "common/game_data.h"
#include "common/service_registry.h"
#include "time/calendar_manager.h"
#include "ui/canvas_view.h"
#include "weather/weather_sequence_manager.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

// The same clock in every process on the machine.
qint64 monotonic_ns_precise() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Calls `done` once, right after `widget` has finished painting.
class AfterPaint : public QObject {
public:
    AfterPaint(QWidget* widget, std::function<void()> done) : done_(std::move(done)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !fired_) {
            fired_ = true;
            QTimer::singleShot(0, this, done_);  // after this paint has returned
        }
        return false;
    }

private:
    std::function<void()> done_;
    bool fired_ = false;
};

void report(const char* what, qint64 ns) {
    std::printf("%s=%lld\n", what, static_cast<long long>(ns));
    std::fflush(stdout);
}

int probe_game(int argc, char** argv) {
    report("entry", monotonic_ns_precise());
    QApplication app(argc, argv);
    report("app", monotonic_ns_precise());
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    // The game reads its embedded copy; the probe reads the same files from the tree.
    GameData::set_root(QStringLiteral(QUORVANE_SOURCE_DIR));
    CalendarManager calendar;
    ServiceRegistry::register_service(QStringLiteral("GameCalendar"), &calendar);
    WeatherSequenceManager weather;
    ServiceRegistry::register_service(WeatherSequenceManager::SERVICE_NAME, &weather);
    report("services", monotonic_ns_precise());
    CanvasView window;
    auto* root = new AppRoot();
    window.set_root(root);
    window.resize(540, 960);
    root->start();
    report("started", monotonic_ns_precise());
    AfterPaint first(window.viewport(), [] { report("first", monotonic_ns_precise()); });
    QObject::connect(root, &AppRoot::title_shown, root, [&] {
        new AfterPaint(window.viewport(), [] {
            report("title", monotonic_ns_precise());
            std::_Exit(0);  // the measure ends here; teardown is not part of it
        });
        window.viewport()->update();
    });
    window.show();
    return QApplication::exec();
}

int probe_bare(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("避难所"), &window));
    window.resize(540, 960);
    AfterPaint first(&window, [] {
        report("first", monotonic_ns_precise());
        std::_Exit(0);
    });
    window.show();
    return QApplication::exec();
}

struct Probe {
    qint64 first_ns = -1;
    qint64 title_ns = -1;
};

Probe run_probe(const char* mode, qint64* started_ns) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    static QTemporaryDir data;  // the probe's save and settings stay out of the player's
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    process.setProcessEnvironment(env);
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments({QString::fromLatin1(mode)});
    *started_ns = monotonic_ns_precise();
    process.start();
    process.waitForFinished(30000);
    Probe out;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("first=")) out.first_ns = line.mid(6).toLongLong();
        if (line.startsWith("title=")) out.title_ns = line.mid(6).toLongLong();
    }
    return out;
}

void BM_ProcessStartToMenusPainted(benchmark::State& state) {
    double title_total = 0;
    for (auto _ : state) {
        qint64 started = 0;
        const Probe probe = run_probe("--probe-game", &started);
        if (probe.first_ns < 0 || probe.title_ns < 0) {
            state.SkipWithError("the probe painted no menus");
            break;
        }
        state.SetIterationTime((probe.first_ns - started) / 1e9);
        title_total += (probe.title_ns - started) / 1e9;
    }
    state.counters["title_s"] = benchmark::Counter(title_total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProcessStartToMenusPainted)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_ProcessStartToBareWindowPainted(benchmark::State& state) {
    for (auto _ : state) {
        qint64 started = 0;
        const Probe probe = run_probe("--probe-bare", &started);
        if (probe.first_ns < 0) {
            state.SkipWithError("the probe painted nothing");
            break;
        }
        state.SetIterationTime((probe.first_ns - started) / 1e9);
    }
}
BENCHMARK(BM_ProcessStartToBareWindowPainted)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--probe-game") == 0) return probe_game(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--probe-bare") == 0) return probe_bare(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
