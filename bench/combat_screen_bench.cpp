#include "combat/combat_manager.h"
#include "combat/combat_screen.h"
#include "common/game_data.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "residents/resident_vitals.h"
#include "survival/resident_mortality_manager.h"
#include "ui/stepped_time.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

QApplication& application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_combat_screen";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one would outlive Qt's own statics and crash at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A shipped enemy that lasts: its mechanic and texts stay, its numbers keep the fight going.
CombatEnemyDefinition lasting(const char* id) {
    auto d = CombatEnemyDefinition::load(QStringLiteral("data/combat/") + QString::fromUtf8(id));
    CombatEnemyDefinition enemy = d ? *d : CombatEnemyDefinition();
    enemy.max_health = 1.0e7;
    enemy.attack_damage = 0.001;
    return enemy;
}

}  // namespace

// A fight of four residents against three lasting enemies, on screen at the canvas size.
class CombatScreenFixture {
public:
    CombatScreenFixture() {
        GameData::set_root(QStringLiteral(QUORVANE_SOURCE_DIR));
        inventory.set_catalog(ItemCatalog::load());
        inventory.add_item(QStringLiteral("kitchen_knife"), 2);
        inventory.add_item(QStringLiteral("baseball_bat"), 2);
        // Pictures of the sizes the game hands in, so the paint composes them as it would.
        backdrop = QImage(900, 1200, QImage::Format_RGB32);
        backdrop.fill(QColor(0x5a, 0x56, 0x4e));
        for (const QString& id : PARTY) {
            owned.push_back(std::make_unique<ResidentVitals>());
            vitals.insert(id, owned.back().get());
            names.insert(id, id);
            QImage figure(300, 640, QImage::Format_ARGB32_Premultiplied);
            figure.fill(QColor(0x7f, 0xa3, 0xb5, 200));
            figures.insert(id, figure);
        }
        mortality.configure(vitals, metadata, 1);
        enemies = {lasting("ironjaw_brute"), lasting("spore_crawler"), lasting("warped_warden")};
        time.set_manual(true);
        host.resize(1080, 1920);
        screen = new CombatScreen(time, &host);
        host.show();
        begin();
        QApplication::processEvents();
    }

    // A new fight once the last one ended (the lasting enemies make that rare).
    void begin() {
        for (const auto& v : owned) v->health = 100.0;
        combat.start_combat(PARTY, vitals, enemies, &inventory, &mortality, 1,
                            QStringLiteral("exploration"));
        screen->present(&combat, &inventory, names, figures, QStringLiteral("货运站 · 遭遇战"),
                        backdrop);
    }

    inline static const QStringList PARTY = {QStringLiteral("lin"), QStringLiteral("chen"),
                                             QStringLiteral("yun"), QStringLiteral("suri")};
    QApplication& app = application();  // before any widget
    InventoryManager inventory;
    std::vector<std::unique_ptr<ResidentVitals>> owned;
    ResidentVitalsMap vitals;
    QMap<QString, QString> names;
    QMap<QString, QImage> figures;
    QImage backdrop;
    Record metadata = Record::object();
    ResidentMortalityManager mortality;
    QList<std::optional<CombatEnemyDefinition>> enemies;
    CombatManager combat;
    TimeDomain time;
    QWidget host;
    CombatScreen* screen = nullptr;
};

// One frame as the game runs it: the clock steps the engine (at double speed), the screen
// refreshes from the announced snapshot, and the window repaints what that changed.
static void BM_CombatScreenFrame(benchmark::State& state) {
    CombatScreenFixture f;
    for (auto _ : state) {
        if (!f.combat.is_active()) {
            state.PauseTiming();
            f.begin();
            state.ResumeTiming();
        }
        f.time.step(1.0 / 60.0);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_CombatScreenFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the whole screen painted again, as after a present or a resize.
static void BM_CombatScreenFrameFullPaint(benchmark::State& state) {
    CombatScreenFixture f;
    QImage frame(1080, 1920, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (!f.combat.is_active()) {
            state.PauseTiming();
            f.begin();
            state.ResumeTiming();
        }
        f.time.step(1.0 / 60.0);
        f.host.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_CombatScreenFrameFullPaint)->Unit(benchmark::kMicrosecond);
