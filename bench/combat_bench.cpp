/*
 * Times complete fights with their set-up included, since the timer is never paused. Each
 * iteration builds its own inventory, vitals, mortality manager and combat manager, so no damage
 * or used-up item carries over, then advances the fight until it is no longer active. The catalog
 * and enemy definitions are made once, before the timed loop.
 */
#include "combat/combat_manager.h"
#include "common/game_data.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "residents/resident_vitals.h"
#include "survival/resident_mortality_manager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The id doubles as the display name, and fields not set here keep their defaults.
CombatEnemyDefinition enemy(const char* id, double health, double damage, double speed) {
    CombatEnemyDefinition d;
    d.enemy_id = QString::fromUtf8(id);
    d.display_name = d.enemy_id;
    d.max_health = health;
    d.attack_damage = damage;
    d.action_speed = speed;
    return d;
}

}  // namespace

// One whole fight of four residents against three enemies with mechanics, stepped at 60 steps
// per combat second as the combat screen does, with a listener on every announcement.
static void BM_CombatFullFight(benchmark::State& state) {
    GameData::set_root(QStringLiteral(QUORVANE_SOURCE_DIR));
    std::shared_ptr<const ItemCatalog> catalog = ItemCatalog::load();
    const QList<std::optional<CombatEnemyDefinition>> enemies = {
        enemy("ironjaw_brute", 90, 11, 20), enemy("shadow_stalker", 64, 12, 32),
        enemy("warped_warden", 80, 10, 24)};
    qint64 steps = 0;
    for (auto _ : state) {
        InventoryManager inventory;
        inventory.set_catalog(catalog);
        inventory.add_item(QStringLiteral("kitchen_knife"), 2);
        inventory.add_item(QStringLiteral("baseball_bat"), 2);
        // Owns the vitals that the map below points to; the heap objects stay put when the vector
        // grows.
        std::vector<std::unique_ptr<ResidentVitals>> owned;
        ResidentVitalsMap vitals;
        const QStringList party = {QStringLiteral("lin"), QStringLiteral("chen"),
                                   QStringLiteral("yun"), QStringLiteral("suri")};
        for (const QString& id : party) {
            owned.push_back(std::make_unique<ResidentVitals>());
            vitals.insert(id, owned.back().get());
        }
        Record metadata = Record::object();
        ResidentMortalityManager mortality;
        mortality.configure(vitals, metadata, 1);
        CombatManager combat;
        qint64 heard = 0;
        // Connected before the start, so announcements made during start_combat are counted too.
        QObject::connect(&combat, &CombatManager::combat_state_changed,
                         [&heard](const Record& s) { heard += s.size(); });
        QObject::connect(&combat, &CombatManager::combat_action,
                         [&heard](const Record& e) { heard += e.size(); });
        combat.start_combat(party, vitals, enemies, &inventory, &mortality, 1,
                            QStringLiteral("exploration"));
        // The cap counts steps of all iterations together, as steps is not reset between fights.
        while (combat.is_active() && steps < (qint64(1) << 40)) {
            combat.advance(1.0 / 60.0);
            ++steps;
        }
        benchmark::DoNotOptimize(heard);
    }
    // Divides the total by the iterations: 3 fights totalling 3600 steps give 1200, or 20 combat
    // seconds each.
    state.counters["steps_per_fight"] =
        benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CombatFullFight)->Unit(benchmark::kMillisecond);
