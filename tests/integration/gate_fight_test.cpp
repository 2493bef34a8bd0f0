// A night probe that breaks through starts the fight at the gate inside the same advance; the
// rest of the night still settles before the first blow, and the fight's end settles the breach.

#include "combat/combat_enemy_definition.h"
#include "combat/combat_manager.h"
#include "combat/monster_catalog.h"
#include "support/error_log_capture.h"
#include "support/main_screen_game.h"

#include <gtest/gtest.h>

namespace {

struct ShelterWithGateFights : MainScreenGame {
    QStringList fight_started_after;  // the trace line that was last when the fight began
    QList<Record> finished;
    int fights_refused = 0;

    ShelterWithGateFights() {
        QObject::connect(threat, &ThreatManager::threat_resolved, &root,
                         [this](const QString&, const Record& result) {
                             if (rec::get_flag(result, "requires_combat")) begin_gate_combat();
                         });
        QObject::connect(combat, &CombatManager::combat_finished, &root,
                         [this](const Record& result) { on_combat_finished(result); });
    }

    // Up to four residents at home who can act, in the roster's fixed order.
    void begin_gate_combat() {
        if (combat->is_active()) return;
        const Record posts = task_assignments();
        QStringList defenders;
        for (const QString& id : GameStateContract::RESIDENT_IDS) {
            const ResidentVitals* v = vitals.value(id, nullptr);
            if (!v || !v->can_act()) continue;
            if (rec::get_text(posts, to_std(id), QStringLiteral("idle")) == QStringLiteral("away"))
                continue;
            defenders << id;
            if (defenders.size() == 4) break;
        }
        const QString enemy =
            rec::get_text(threat->last_result, "combat_enemy_id", QStringLiteral("wasteland_dog"));
        const auto definition = CombatEnemyDefinition::load(
            MonsterCatalog::ENEMY_PATHS.value(enemy, MonsterCatalog::WASTELAND_DOG_PATH));
        const bool started =
            !defenders.isEmpty() &&
            combat->start_combat(defenders, vitals, {definition}, inventory, mortality,
                                 calendar->absolute_day(), QStringLiteral("gate_breach"), {},
                                 threat->config ? &*threat->config : nullptr);
        if (!started) {
            ++fights_refused;
            threat->settle_breach_combat(CombatManager::OUTCOME_DEFEAT, inventory);
            return;
        }
        fight_started_after << (trace.isEmpty() ? QString() : trace.last());
    }

    void on_combat_finished(const Record& result) {
        finished << result;
        const QString outcome = rec::get_text(result, "outcome");
        if (outcome == CombatManager::OUTCOME_RETREAT && threat->config &&
            threat->config->retreat_pressure_cost > 0)
            threat->add_pressure(threat->config->retreat_pressure_cost,
                                 weather->get_current_weather().get(), calendar->absolute_day());
        if (outcome == CombatManager::OUTCOME_VICTORY) {
            for (const char* key : {"rewards", "return_loot"}) {
                const Record gains = rec::get_record(result, key);
                for (const auto& [item, count] : gains.items())
                    inventory->add_item(to_qstring(item), int(rec::to_int(count)));
            }
        }
        threat->settle_breach_combat(outcome, inventory);
    }

    // The combat screen's clock, stepped by hand.
    void fight_to_the_end() {
        for (int frame = 0; frame < 20000 && combat->is_active(); ++frame) combat->advance(0.05);
    }
};

void end_day(MainScreenGame& h) {
    const int t = h.calendar->time_minutes;
    h.calendar->advance_minutes(t < 300 ? 300 - t : 1440 - t + 300);
}

}  // namespace

TEST(GateFight, ABreachStartsTheFightInsideTheAdvanceAndItsEndSettlesTheBreach) {
    ErrorLogCapture log;
    ShelterWithGateFights h;
    h.inventory->add_item(QStringLiteral("clean_water"), 10);
    h.inventory->add_item(QStringLiteral("canned_food"), 10);
    for (int d = 0; d < 8 && h.fight_started_after.isEmpty() && h.fights_refused == 0; ++d)
        end_day(h);
    ASSERT_EQ(h.fight_started_after.size(), 1);
    ASSERT_TRUE(h.combat->is_active());
    const qint64 day = h.calendar->absolute_day();
    // The fight began in the threat step, and the rest of the advance still settled.
    EXPECT_TRUE(h.fight_started_after.first().startsWith(QStringLiteral("threat:%1:").arg(day)));
    EXPECT_EQ(h.trace.last(), QStringLiteral("rations:%1").arg(h.water_factor()));
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, day);
    EXPECT_TRUE(rec::get_flag(h.threat->last_result, "requires_combat"));
    const int water_before = h.inventory->get_quantity(QStringLiteral("clean_water"));

    h.fight_to_the_end();
    ASSERT_EQ(h.finished.size(), 1);
    const QString outcome = rec::get_text(h.finished.first(), "outcome");
    EXPECT_EQ(rec::get_text(h.finished.first(), "context_id"), QStringLiteral("gate_breach"));
    const Record& settled = h.threat->last_result;
    EXPECT_FALSE(rec::get_flag(settled, "requires_combat"));
    EXPECT_EQ(rec::get_text(settled, "combat_outcome"), outcome);
    const int lost = int(rec::get_int(rec::get_record(settled, "resource_losses"), "clean_water"));
    EXPECT_EQ(lost, outcome == CombatManager::OUTCOME_VICTORY ? 0 : 1);
    if (outcome != CombatManager::OUTCOME_VICTORY) {
        EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), water_before - 1);
    }
    // Wounds taken at the gate are the fight's, dated to the day it began.
    for (const ResidentVitals* v : h.vitals) {
        if (v->last_health_change_cause_id != QStringLiteral("combat")) continue;
        EXPECT_EQ(v->last_health_change_absolute_day, day);
    }
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(GateFight, NobodyAbleAtHomeLosesTheBreachWithoutAFight) {
    ShelterWithGateFights h;
    h.away_ids = {QStringLiteral("lin"), QStringLiteral("chen")};
    for (int d = 0; d < 8 && h.fights_refused == 0 && h.fight_started_after.isEmpty(); ++d)
        end_day(h);
    ASSERT_EQ(h.fights_refused, 1);
    EXPECT_FALSE(h.combat->is_active());
    EXPECT_EQ(rec::get_text(h.threat->last_result, "combat_outcome"), QStringLiteral("defeat"));
    EXPECT_FALSE(rec::get_flag(h.threat->last_result, "requires_combat"));
    EXPECT_FALSE(rec::get_record(h.threat->last_result, "resource_losses").empty());
}
