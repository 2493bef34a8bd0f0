/*
 * Builds a small world around one CombatManager so that a test only has to choose party, enemies
 * and stock. A test fills the inventory, calls start, then moves time on with advance, run or
 * run_until. What the manager announces is copied into plain lists and counters as it happens, and
 * the tests read those afterwards. Health is read and changed directly through the same vitals map
 * that start passes to the manager, so a test can wound a resident in the middle of a fight.
 */
#pragma once
// A small shelter for fights: the shipped item catalogue, a stockpile, residents' vitals watched
// by the mortality rules, and a recorder of everything the engine announces.

#include "combat/combat_enemy_definition.h"
#include "combat/combat_manager.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "residents/resident_vitals.h"
#include "survival/resident_mortality_manager.h"
#include "threat/threat_config.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// An enemy record with chosen numbers. Its id picks the mechanic; "aaa_sandbag" has none and
// sorts first, so fighters hit it unless told otherwise.
inline CombatEnemyDefinition enemy_def(const QString& id, double max_health, double damage,
                                       double speed, const QString& reward_item = {},
                                       int reward_quantity = 0, bool requires_return = false) {
    CombatEnemyDefinition d;
    d.enemy_id = id;
    d.display_name = id;
    d.max_health = max_health;
    d.attack_damage = damage;
    d.action_speed = speed;
    d.reward_item_id = reward_item;
    d.reward_quantity = reward_quantity;
    d.reward_requires_return = requires_return;
    return d;
}

inline const QString SANDBAG = QStringLiteral("aaa_sandbag");

// A target that never falls and almost never strikes.
inline CombatEnemyDefinition sandbag() { return enemy_def(SANDBAG, 100000.0, 0.1, 1.0); }

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        catalog = ItemCatalog::load();
        // A fatal failure here keeps the test body from running, so no test starts with a null
        // catalogue.
        ASSERT_TRUE(catalog);
        inventory.set_catalog(catalog);
        for (const QString& id : {QStringLiteral("chen"), QStringLiteral("lin"),
                                  QStringLiteral("suri"), QStringLiteral("yun")}) {
            auto v = std::make_unique<ResidentVitals>();
            // The map holds plain pointers and the vector owns the objects. Moving the unique_ptr
            // leaves the object where it is, so the pointer stays good when the vector grows.
            vitals.insert(id, v.get());
            owned.push_back(std::move(v));
        }
        // Runs after the loop so that the map already holds all four residents. Day 3 matches the
        // day start passes to the manager.
        mortality.configure(vitals, metadata, 3);
        // Connected before any listener a test adds, and Qt calls slots in connection order, so an
        // event is already recorded when a test's own listener reacts to it.
        QObject::connect(&combat, &CombatManager::combat_action,
                         [this](const Record& e) { events.push_back(e); });
        QObject::connect(&combat, &CombatManager::combat_state_changed, [this](const Record& s) {
            ++state_changes;
            announcements << QStringLiteral("state");
            last_snapshot = s;
        });
        QObject::connect(&combat, &CombatManager::combat_started,
                         [this](const Record&) { announcements << QStringLiteral("started"); });
        QObject::connect(&combat, &CombatManager::combat_finished, [this](const Record& r) {
            announcements << QStringLiteral("finished");
            finished_results.push_back(r);
        });
    }

    bool start(const QStringList& ids, const QList<CombatEnemyDefinition>& enemies,
               const QHash<QString, QString>& abilities = {},
               const ThreatConfig* threat = nullptr) {
        QList<std::optional<CombatEnemyDefinition>> list;
        for (const CombatEnemyDefinition& d : enemies) list.append(d);
        return combat.start_combat(ids, vitals, list, &inventory, &mortality, 3,
                                   QStringLiteral("exploration"), abilities, threat);
    }

    // The assertion leaves only this helper. The test is marked as failed but its body carries on.
    void add(const QString& item, int quantity) { ASSERT_TRUE(inventory.add_item(item, quantity)); }

    const CombatFighter& fighter(const QString& id) const { return combat.residents().at(id); }
    const CombatEnemy& enemy(const QString& id) const { return combat.enemies().at(id); }

    // Steps at 60 frames per combat second until the fight ends or the time runs out.
    double run(double max_seconds, double dt = 1.0 / 60.0) {
        double t = 0.0;
        // Time is counted even if a step changes nothing, so a fight left paused still uses up the
        // limit and the loop ends. This needs a positive dt.
        while (combat.is_active() && t < max_seconds) {
            combat.advance(dt);
            t += dt;
        }
        return t;
    }
    // Steps until a predicate on the engine holds.
    template <typename Pred>
    bool run_until(Pred pred, double max_seconds = 60.0, double dt = 1.0 / 60.0) {
        double t = 0.0;
        while (combat.is_active() && t < max_seconds) {
            // Checked before each step, so the fight stands still at the first moment the
            // predicate holds.
            if (pred()) return true;
            combat.advance(dt);
            t += dt;
        }
        // Asked once more because the last step may have met the condition while ending the fight
        // or using up the time.
        return pred();
    }

    std::vector<Record> events_of(const QString& type) const {
        std::vector<Record> out;
        for (const Record& e : events) {
            if (rec::get_text(e, "type") == type) out.push_back(e);
        }
        return out;
    }
    QStringList event_types() const {
        QStringList out;
        for (const Record& e : events) out << rec::get_text(e, "type");
        return out;
    }

    std::shared_ptr<ItemCatalog> catalog;
    InventoryManager inventory;
    // Declared before the map, mortality and combat, so the residents are destroyed after
    // everything that points to them.
    std::vector<std::unique_ptr<ResidentVitals>> owned;
    ResidentVitalsMap vitals;
    Record metadata = Record::object();
    ResidentMortalityManager mortality;
    CombatManager combat;

    std::vector<Record> events;
    std::vector<Record> finished_results;
    QStringList announcements;
    int state_changes = 0;
    // The record sent with the latest state change, not a fresh snapshot, so it shows what a
    // listener was told.
    Record last_snapshot;
};
