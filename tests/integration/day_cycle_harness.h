#pragma once
// A headless shelter: the real world of a new game and the real day-cycle driver (see
// support/headless_game.h), with the managers under short names, a `trace` of which settlement
// ran when and with which weather, and the few reactions that the main screen's modules make to
// keep the rules together (the fire re-checked when firewood moves, the board following the
// residents' condition, a recruit moving in).

#include "building/shelter_progression_manager.h"
#include "combat/combat_manager.h"
#include "defense/shelter_gate_state.h"
#include "exploration/exploration_manager.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "main/resident_roster_tables.h"
#include "recruitment/recruitment_manager.h"
#include "research/research_manager.h"
#include "save/game_state_contract.h"
#include "shelter/resident_task_controller.h"
#include "shelter/shelter_survival_manager.h"
#include "support/headless_game.h"
#include "survival/daily_survival_manager.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"
#include "weather/weather_sequence_manager.h"

#include <QObject>
#include <QString>
#include <QStringList>

class ShelterDayHarness : public HeadlessGame {
public:
    InventoryManager* const inventory = world.inventory;
    ExplorationManager* const exploration = world.exploration_manager;
    ShelterSurvivalManager* const survival = world.survival_manager;
    DailySurvivalManager* const daily_survival = world.daily_survival_manager;
    ShelterClimateManager* const climate = world.shelter_climate_manager;
    RoomLevelState& room_levels = world.room_level_state;
    ShelterProgressionManager* const progression = world.shelter_progression_manager;
    ShelterGateState* const gate = world.gate_state;
    ThreatManager* const threat = world.threat_manager;
    RecruitmentManager* const recruitment = world.recruitment_manager;
    PlayerGoalManager* const goals = world.goal_manager;
    ResidentMortalityManager* const mortality = world.mortality_manager;
    ResidentTaskController* const tasks = world.resident_tasks;
    ResidentVitalsMap& vitals = world.resident_vitals;
    Record& metadata = world.resident_metadata;
    // The running expedition's party: these residents read `away` in the post map.
    QStringList& away_ids = world.active_explorer_ids;
    const qint64& pending_world_day_advances = driver.pending_world_day_advances;
    const Record& last_climate_report = driver.last_climate_report();

    // What ran, in order: "climate:<weather>", "rest:<factor>", "mortality:<D>",
    // "threat:<D>:<weather>", "weather:<D>", "exploration:<D>", "rooms:<D>",
    // "buildings:<D>:<weather>", "recruitment:<D>", "rations:<water factor>".
    QStringList trace;

    explicit ShelterDayHarness(qint64 weather_seed = ShelterWorld::NEW_GAME_WEATHER_SEED)
        : HeadlessGame(weather_seed) {
        QObject::connect(
            &driver, &DayCycleDriver::step_started, &root,
            [this](const QString& step, qint64 day) { trace << trace_line(step, day); });
        // The warehouse module re-checks the fire whenever the firewood stock moves.
        QObject::connect(
            inventory, &InventoryManager::inventory_changed, &root,
            [this](const QString& item_id, int, int) {
                if (climate->config() && item_id == climate->config()->firewood_item_id)
                    climate->refresh_fireplace(inventory);
            });
        // The residents module makes the board follow each mortality announcement.
        auto sync = [this] { mortality->sync_task_restrictions(tasks); };
        QObject::connect(mortality, &ResidentMortalityManager::resident_became_dying, &root, sync);
        QObject::connect(mortality, &ResidentMortalityManager::resident_revived, &root, sync);
        QObject::connect(mortality, &ResidentMortalityManager::resident_died, &root, sync);
        QObject::connect(mortality, &ResidentMortalityManager::last_resident_rescued, &root, sync);
        // The management module brings every recruit into the game.
        QObject::connect(recruitment, &RecruitmentManager::resident_recruited, &root,
                         [this](const QString& id, const QString&) {
                             world._ensure_resident_runtime(id, true,
                                                            recruitment->recruited_absolute_day);
                         });
    }

    ResidentVitals* resident(const QString& id) const { return world.get_resident_vitals(id); }
    Record task_assignments() const { return world._get_task_assignments(); }

    QString current_weather_id() const {
        const auto now = world._current_weather_definition();
        return now ? now->weather_id : QString();
    }
    double water_factor() const { return world._weather_water_consumption_multiplier(); }

    // Replaces the whole weather section silently, e.g. to make tonight snowy.
    bool set_weather_today(const QString& weather_id, qint64 days_remaining,
                           const QString& next_id) {
        Record section = weather->export_state();
        section["current_weather_id"] = to_std(weather_id);
        section["days_remaining"] = days_remaining;
        section["cached_next_weather_id"] = to_std(next_id);
        return weather->restore_state(section, false);
    }

private:
    QString trace_line(const QString& step, qint64 day) const {
        if (step == DayCycleDriver::STEP_CLIMATE)
            return QStringLiteral("climate:%1").arg(current_weather_id());
        if (step == DayCycleDriver::STEP_REST)
            return QStringLiteral("rest:%1").arg(
                rec::get_real(driver.last_climate_report(), "rest_recovery_multiplier", 1.0));
        if (step == DayCycleDriver::STEP_RATIONS)
            return QStringLiteral("rations:%1").arg(water_factor());
        if (step == DayCycleDriver::STEP_THREAT || step == DayCycleDriver::STEP_BUILDINGS)
            return QStringLiteral("%1:%2:%3").arg(step).arg(day).arg(current_weather_id());
        if (step == DayCycleDriver::STEP_ROOM_UPGRADE) return QStringLiteral("rooms:%1").arg(day);
        return QStringLiteral("%1:%2").arg(step).arg(day);
    }
};
