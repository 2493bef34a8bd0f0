// Resident memory over a long game: 120 days on the real main screen (offscreen, 1080 x 1920)
// with all 21 residents, auto-save on, played as a player plays them: each day the residents,
// management and shelter tabs are opened and painted, then the day is ended with the management
// tab's button and its transition runs out on the game's stepped clock. Any fight the night
// starts is stepped to its end. Stock is topped up each day so that nobody starves.
//
// peak_rss_mb is the process's high-water mark (VmHWM) at the end, the goal at most 120 MB;
// qt_rss_mb the resident size before the game (Qt up, nothing of the game made), the floor it is
// measured beside; start_rss_mb the resident size once the game is shown, day_one_rss_mb after the
// first day, rss_mb the resident size at the end, growth_mb what the resident size gained from
// day 20 to the end (a leak shows there; the goal: none), texture_cache_mb what the shared image
// cache holds at the end, widget_growth how many more widgets live at the end than on day 20. The
// binary runs nothing else, so the peak is this game's. QV_LONG_GAME_DAYS plays fewer (or more)
// days, for a quick look under a memory profiler.

#include "figure.h"
#include "support/main_screen_game.h"

#include "common/game_data.h"
#include "recruitment/recruitment_config.h"
#include "ui/kit_button.h"
#include "ui/texture_cache.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A field of /proc/self/status in MB (its figures are in kB), or -1.
double status_mb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith(key)) continue;
        const QList<QByteArray> parts = line.mid(key.size()).simplified().split(' ');
        return parts.isEmpty() ? -1 : parts.first().toDouble() / 1024.0;
    }
    return -1;
}

void settle(MainScreenGame& game, double seconds) {
    for (double t = 0; t < seconds; t += TimeDomain::FRAME_SECONDS) {
        game.step(TimeDomain::FRAME_SECONDS);
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void open_tab(MainScreenGame& game, const char* button) {
    if (auto* b = game.child<QAbstractButton>(QString::fromLatin1(button)))
        QTest::mouseClick(b, Qt::LeftButton);
    for (int i = 0; i < 2; ++i) QCoreApplication::processEvents();
}

void BM_LongGameResidentMemory(benchmark::State& state) {
    const int DAYS = qEnvironmentVariableIntValue("QV_LONG_GAME_DAYS") > 0
                         ? qEnvironmentVariableIntValue("QV_LONG_GAME_DAYS")
                         : 120;
    const double rss_qt = status_mb("VmRSS");
    for (auto _ : state) {
        MainScreenGame::Options options;
        options.auto_save = true;
        MainScreenGame game(ShelterWorld::NEW_GAME_WEATHER_SEED, options);
        ShelterWorld& world = game.world;
        for (const QString& id : world.recruitment_config->candidate_ids())
            game.main._ensure_resident_runtime(id, true, 1);
        const QStringList ids = world._resident_ids();
        for (int i = 0; i < ids.size(); ++i) {
            const char* post = i < 4 ? "guard" : i < 6 ? "cook" : i < 11 ? "rest" : "idle";
            game.tasks->assign_task(ids[i], QString::fromLatin1(post));
        }
        game.main._refresh_resident_ui_availability();
        game.main._refresh_status_view();
        game.main._sync_shelter_room_functions();
        game.main.resize(1080, 1920);
        game.main.show();
        settle(game, 1.0);
        const double rss_start = status_mb("VmRSS");

        double rss_day_20 = rss_start, rss_day_1 = rss_start;
        qsizetype widgets_day_20 = QApplication::allWidgets().size();
        int fights = 0, stuck = 0;
        for (int day = 1; day <= DAYS; ++day) {
            game.inventory->add_item(QStringLiteral("clean_water"), 60);
            game.inventory->add_item(QStringLiteral("canned_food"), 50);
            game.inventory->add_item(QStringLiteral("firewood"), 2);
            open_tab(game, "StatusTabButton");
            open_tab(game, "ShelterTabButton");
            open_tab(game, "ManagementTabButton");
            KitButton* advance = game.main.management_ui.advance_day_button;
            if (!advance || !advance->isEnabled()) {
                ++stuck;
                settle(game, 1.0);
                continue;
            }
            QTest::mouseClick(advance, Qt::LeftButton);
            settle(game, 2.0);
            if (game.combat->is_active()) {
                ++fights;
                for (int frame = 0; frame < 60 * 600 && game.combat->is_active(); ++frame)
                    game.step(TimeDomain::FRAME_SECONDS);
                settle(game, 1.0);
            }
            if (day == 1) rss_day_1 = status_mb("VmRSS");
            if (day == 20) {
                rss_day_20 = status_mb("VmRSS");
                widgets_day_20 = QApplication::allWidgets().size();
            }
        }
        const double rss_end = status_mb("VmRSS");
        const double peak = status_mb("VmHWM");
        state.counters["peak_rss_mb"] = peak;
        state.counters["qt_rss_mb"] = rss_qt;
        state.counters["start_rss_mb"] = rss_start;
        state.counters["day_one_rss_mb"] = rss_day_1;
        state.counters["widget_growth"] =
            double(QApplication::allWidgets().size() - widgets_day_20);
        state.counters["texture_cache_mb"] =
            double(TextureCache::shared().cached_bytes()) / (1024.0 * 1024.0);
        state.counters["rss_mb"] = rss_end;
        state.counters["growth_mb"] = rss_end - rss_day_20;
        state.counters["day"] = double(game.world.today());
        state.counters["alive"] = game.mortality->living_resident_count();
        state.counters["fights"] = fights;
        state.counters["stuck_days"] = stuck;
        const auto mb = [](double v) { return QString::number(v, 'f', 1) + QStringLiteral(" MB"); };
        figure::print(QStringLiteral("peak memory of a %1-day game at 1080 x 1920, 21 residents "
                                     "(beside Qt alone in this process)")
                          .arg(DAYS),
                      QStringLiteral("%1 peak (%2 after one day; Qt alone %3)")
                          .arg(mb(peak), mb(rss_day_1), mb(rss_qt)),
                      QStringLiteral("at most 120 MB"), peak <= 120.0);
        figure::print(QStringLiteral("memory growth from day 20 to day %1").arg(DAYS),
                      QStringLiteral("%1%2 (%3 more widgets)")
                          .arg(rss_end - rss_day_20 >= 0 ? QStringLiteral("+") : QString(),
                               mb(rss_end - rss_day_20))
                          .arg(double(QApplication::allWidgets().size() - widgets_day_20)),
                      QStringLiteral("no growth over a game (within 1 MB)"),
                      rss_end - rss_day_20 <= 1.0);
    }
}
BENCHMARK(BM_LongGameResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
