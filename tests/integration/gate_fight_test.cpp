// A night probe that breaks through starts the fight at the gate inside the same advance; the
// rest of the night still settles before the first blow, and the fight's end settles the breach.

#include "combat/combat_manager.h"
#include "support/calendar_steps.h"
#include "support/error_log_capture.h"
#include "support/main_screen_game.h"

#include <gtest/gtest.h>

namespace {

// Watches the main screen's own combat module: when its gate fights begin, which ones it had to
// give up for want of defenders, and what each fight's end announced.
struct ShelterWithGateFights : MainScreenGame {
    QStringList fight_started_after;  // the trace line that was last when the fight began
    QList<Record> finished;
    int fights_refused = 0;

    ShelterWithGateFights() {
        QObject::connect(combat, &CombatManager::combat_started, &root, [this](const Record&) {
            fight_started_after << (trace.isEmpty() ? QString() : trace.last());
        });
        QObject::connect(&main, &MainScreen::toast_shown, &root, [this](const QString& text) {
            if (text == QStringLiteral("无人能够迎战，入侵者夺走了部分食水")) ++fights_refused;
        });
        QObject::connect(combat, &CombatManager::combat_finished, &root,
                         [this](const Record& result) { finished << result; });
    }

    // The combat screen's clock, stepped by hand.
    void fight_to_the_end() {
        for (int frame = 0; frame < 20000 && combat->is_active(); ++frame) step(0.05);
    }
};

void end_day(MainScreenGame& h) {
    advance_to_next_morning(*h.calendar);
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
