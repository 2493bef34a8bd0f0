// Start-up and Continue, each in fresh processes (as a player's launch is): the benchmark starts
// this program again as a probe, which sets up like the game's main() and reports the monotonic
// clock at the moments that count.
//
// Start: process start to the splash's first frame painted, beside a bare Qt window with one
// Chinese label started the same way, in turns (the title menu comes 1.15 s after the splash by
// design, shown as title_s). The goal: at most 1.6x the bare window.
//
// Continue: a game with all 21 residents is played to day 120 and saved by one probe; then, in
// turns, a probe clicks Continue on the title menu and one clicks New game (in a folder without a
// save), each timed from the click to the first painted frame of the shelter. The goal: Continue
// within 200 ms.

#include "figure.h"
#include "late_game.h"

#include "app/app_root.h"
#include "common/game_data.h"
#include "common/service_registry.h"
#include "main/main_screen.h"
#include "save/save_manager.h"
#include "support/headless_game.h"
#include "time/calendar_manager.h"
#include "ui/canvas_view.h"
#include "weather/weather_sequence_manager.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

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

// The game's own set-up, as main() makes it.
struct GameProcess {
    CalendarManager calendar;
    WeatherSequenceManager weather;
    CanvasView window;
    AppRoot* root = nullptr;

    GameProcess() {
        QApplication::setApplicationName(QStringLiteral("Quorvane"));
        QApplication::setOrganizationName(QStringLiteral("Quorvane"));
        // The game reads its embedded copy; the probe reads the same files from the tree.
        GameData::set_root(QStringLiteral(QUORVANE_SOURCE_DIR));
        ServiceRegistry::register_service(QStringLiteral("GameCalendar"), &calendar);
        ServiceRegistry::register_service(WeatherSequenceManager::SERVICE_NAME, &weather);
        report("services", monotonic_ns_precise());
        root = new AppRoot();
        window.set_root(root);
        window.resize(540, 960);
        root->start();
        report("started", monotonic_ns_precise());
    }
};

int probe_game(int argc, char** argv) {
    report("entry", monotonic_ns_precise());
    QApplication app(argc, argv);
    report("app", monotonic_ns_precise());
    GameProcess game;
    AfterPaint first(game.window.viewport(), [] { report("first", monotonic_ns_precise()); });
    QObject::connect(game.root, &AppRoot::title_shown, game.root, [&] {
        new AfterPaint(game.window.viewport(), [] {
            report("title", monotonic_ns_precise());
            std::_Exit(0);  // the measure ends here; teardown is not part of it
        });
        game.window.viewport()->update();
    });
    game.window.show();
    return QApplication::exec();
}

// Calls `done` once, right after the first paint of the shelter screen has returned.
class AfterShelterPaint : public QObject {
public:
    explicit AfterShelterPaint(std::function<void()> done) : done_(std::move(done)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !fired_ &&
            watched->objectName() == QLatin1String("ShelterScreen")) {
            fired_ = true;
            QTimer::singleShot(0, this, done_);  // after the frame holding it is painted
        }
        return false;
    }

private:
    std::function<void()> done_;
    bool fired_ = false;
};

// From the title menu, Continue (or New game) to the first shelter frame.
int probe_launch(int argc, char** argv, bool load) {
    QApplication app(argc, argv);
    GameProcess game;
    QObject::connect(game.root, &AppRoot::title_shown, game.root, [&] {
        QTimer::singleShot(0, game.root, [&] {
            new AfterShelterPaint([&] {
                report("shelter", monotonic_ns_precise());
                report("day", game.calendar.absolute_day());
                std::_Exit(0);
            });
            report("click", monotonic_ns_precise());
            if (load)
                game.root->continue_button->click();
            else
                game.root->_request_new_game();
        });
    });
    game.window.show();
    return QApplication::exec();
}

// Plays a game with all 21 in to day `argv[2]` and saves it where the game keeps its save.
int probe_make_save(int argc, char** argv) {
    const int days = argc > 2 ? std::atoi(argv[2]) : 120;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    GameData::set_root(QStringLiteral(QUORVANE_SOURCE_DIR));
    GameServices services(ShelterWorld::NEW_GAME_WEATHER_SEED);
    MainScreen main;
    main.time_domain().set_manual(true);
    main.resize(1080, 1920);
    main.configure_startup(false, false, false);
    main.start();
    late_game::bring_everyone_in(main);
    const qint64 day = late_game::play_days(main, services.calendar, days - 1);
    report("saved", main.save_game_now(QStringLiteral("manual")) ? day : -1);
    std::_Exit(0);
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

// What a probe reported, by name; -1 for a name it did not report.
struct Probe {
    QHash<QByteArray, qint64> values;
    qint64 operator[](const char* name) const { return values.value(name, -1); }
};

Probe run_probe(const QStringList& arguments, const QString& data_home, qint64* started_ns) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data_home);  // the player's own stay untouched
    process.setProcessEnvironment(env);
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(arguments);
    *started_ns = monotonic_ns_precise();
    process.start();
    process.waitForFinished(120000);
    Probe out;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) out.values.insert(line.left(eq), line.mid(eq + 1).toLongLong());
    }
    return out;
}

constexpr double kStartGoal = 1.6;       // the splash's first frame beside the bare window
constexpr double kContinueGoal = 0.200;  // seconds from the click to the first shelter frame

void BM_StartToSplashFirstFrameBesideBareWindow(benchmark::State& state) {
    QTemporaryDir data;  // no save: the title as a first launch shows it
    std::vector<double> game, bare, title;
    for (auto _ : state) {
        qint64 started = 0;
        const Probe g = run_probe({QStringLiteral("--probe-game")}, data.path(), &started);
        if (g["first"] < 0 || g["title"] < 0) {
            state.SkipWithError("the probe painted no menus");
            return;
        }
        game.push_back((g["first"] - started) / 1e9);
        title.push_back((g["title"] - started) / 1e9);
        const Probe b = run_probe({QStringLiteral("--probe-bare")}, data.path(), &started);
        if (b["first"] < 0) {
            state.SkipWithError("the probe painted nothing");
            return;
        }
        bare.push_back((b["first"] - started) / 1e9);
    }
    const double g = figure::median(game), b = figure::median(bare);
    const double ratio = b > 0 ? g / b : 0;
    state.counters["splash_ms"] = g * 1e3;
    state.counters["bare_ms"] = b * 1e3;
    state.counters["ratio"] = ratio;
    state.counters["title_s"] = figure::median(title);
    figure::print(QStringLiteral("process start to the splash's first frame vs a bare Qt window "
                                 "with one CJK label (median of %1 launches each)")
                      .arg(game.size()),
                  QStringLiteral("%1 vs %2 = %3 (the title menu at %4 s, after the splash)")
                      .arg(figure::ms(g), figure::ms(b), figure::times(ratio))
                      .arg(figure::median(title), 0, 'f', 2),
                  QStringLiteral("at most %1").arg(figure::times(kStartGoal)), ratio <= kStartGoal);
}
BENCHMARK(BM_StartToSplashFirstFrameBesideBareWindow)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_ContinueOf120DaySaveToFirstShelterFrame(benchmark::State& state) {
    constexpr int kDays = 120;
    QTemporaryDir saved, empty;
    qint64 started = 0;
    const Probe made = run_probe({QStringLiteral("--probe-make-save"), QString::number(kDays)},
                                 saved.path(), &started);
    if (made["saved"] < kDays) {
        state.SkipWithError("no 120-day save was made");
        return;
    }
    std::vector<double> continues, new_games;
    for (auto _ : state) {
        const Probe c = run_probe({QStringLiteral("--probe-continue")}, saved.path(), &started);
        if (c["shelter"] < 0 || c["day"] < kDays) {
            state.SkipWithError("Continue did not bring the saved game to the shelter");
            return;
        }
        continues.push_back((c["shelter"] - c["click"]) / 1e9);
        const Probe n = run_probe({QStringLiteral("--probe-new-game")}, empty.path(), &started);
        if (n["shelter"] < 0) {
            state.SkipWithError("New game did not reach the shelter");
            return;
        }
        new_games.push_back((n["shelter"] - n["click"]) / 1e9);
    }
    const double c = figure::median(continues), n = figure::median(new_games);
    state.counters["continue_ms"] = c * 1e3;
    state.counters["continue_worst_ms"] = figure::worst(continues) * 1e3;
    state.counters["new_game_ms"] = n * 1e3;
    state.counters["save_day"] = double(made["saved"]);
    figure::print(QStringLiteral("Continue of a %1-day save (21 residents) to the first shelter "
                                 "frame vs New game to its first (median of %2 each)")
                      .arg(kDays)
                      .arg(continues.size()),
                  QStringLiteral("%1 (worst %2) vs %3")
                      .arg(figure::ms(c), figure::ms(figure::worst(continues)), figure::ms(n)),
                  QStringLiteral("at most %1").arg(figure::ms(kContinueGoal)), c <= kContinueGoal);
}
BENCHMARK(BM_ContinueOf120DaySaveToFirstShelterFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--probe-game") == 0) return probe_game(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--probe-bare") == 0) return probe_bare(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--probe-continue") == 0)
        return probe_launch(argc, argv, true);
    if (argc > 1 && qstrcmp(argv[1], "--probe-new-game") == 0)
        return probe_launch(argc, argv, false);
    if (argc > 1 && qstrcmp(argv[1], "--probe-make-save") == 0) return probe_make_save(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
