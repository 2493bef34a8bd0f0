// Every notification the main screen listens to, subscribed once at start-up in a fixed order:
// listeners subscribed earlier (the audio director, the shelter view) run first for the same
// notification. One connect per row, each to a main-screen method.

#include "building/shelter_progression_manager.h"
#include "combat/combat_manager.h"
#include "defense/shelter_gate_state.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "main/day_cycle_driver.h"
#include "main/main_screen.h"
#include "main/shelter_world.h"
#include "recruitment/recruitment_manager.h"
#include "research/research_manager.h"
#include "shelter/resident_task_controller.h"
#include "shelter/shelter_screen.h"
#include "survival/daily_survival_manager.h"
#include "survival/ration_shortage_dialog.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"
#include "time/calendar_manager.h"
#include "weather/weather_sequence_manager.h"

void MainScreen::_connect_global_state() {
    if (!world_) return;
    ShelterWorld& w = *world_;
    using M = MainScreen;

    // 1-2: the stockpile and every resident present now; a record made later is watched as it
    // is made (a recruit moving in, a load bringing the saved recruits in).
    connect(inventory, &InventoryManager::inventory_changed, this, &M::_on_inventory_changed);
    for (auto it = resident_vitals->cbegin(); it != resident_vitals->cend(); ++it)
        _watch_resident_vitals(it.key(), it.value());
    connect(&w, &ShelterWorld::resident_record_created, this, &M::_watch_resident_vitals);

    // 3-4: the calendar, then the day-cycle baselines from it as it stands.
    if (CalendarManager* calendar = _get_calendar()) {
        connect(calendar, &CalendarManager::state_changed, this, &M::_on_calendar_state_changed);
        connect(calendar, &CalendarManager::day_changed, this, &M::_on_calendar_day_changed);
    }
    driver_->reset_baselines();

    // 5-11: the shelter view's requests and its task board. Without the view the world keeps a
    // board of its own, whose post changes are heard all the same.
    if (shelter_screen) {
        connect(shelter_screen, &ShelterScreen::warehouse_requested, this,
                &M::_open_shelter_warehouse);
        connect(shelter_screen, &ShelterScreen::room_action_requested, this,
                &M::_open_shelter_room_tasks);
    }
    connect(w.resident_tasks, &ResidentTaskController::task_changed, this,
            &M::_on_resident_task_changed);
    if (shelter_screen) {
        connect(shelter_screen, &ShelterScreen::fireplace_toggle_requested, this,
                &M::_on_fireplace_toggle_requested);
        connect(shelter_screen, &ShelterScreen::building_track_requested, this,
                &M::_on_building_track_requested);
        connect(shelter_screen, &ShelterScreen::building_build_requested, this,
                &M::_on_building_build_requested);
        connect(shelter_screen, &ShelterScreen::advance_day_requested, this, &M::_open_advance_day);
    }

    // 12-14: the rations and their dialog.
    connect(daily_survival_manager, &DailySurvivalManager::shortage_detected, this,
            &M::_on_ration_shortage_detected);
    connect(daily_survival_manager, &DailySurvivalManager::day_settled, this,
            &M::_on_daily_ration_settled);
    if (shell_ui.ration_shortage_dialog)
        connect(shell_ui.ration_shortage_dialog, &RationShortageDialog::allocation_confirmed, this,
                &M::_on_ration_allocation_confirmed);

    // 15-16: the fireplace and the night's cold.
    connect(shelter_climate_manager, &ShelterClimateManager::fireplace_changed, this,
            &M::_on_fireplace_changed);
    connect(shelter_climate_manager, &ShelterClimateManager::night_climate_settled, this,
            &M::_on_night_climate_settled);

    // 17-19: buildings.
    connect(shelter_progression_manager, &ShelterProgressionManager::project_changed, this,
            &M::_on_building_project_changed);
    connect(shelter_progression_manager, &ShelterProgressionManager::building_completed, this,
            &M::_on_building_completed);
    connect(shelter_progression_manager, &ShelterProgressionManager::daily_production_settled, this,
            &M::_on_building_production_settled);

    // 20-22: the gate.
    connect(gate_state, &ShelterGateState::gate_changed, this, &M::_on_gate_changed);
    connect(gate_state, &ShelterGateState::gate_upgraded, this, &M::_on_gate_upgraded);
    connect(gate_state, &ShelterGateState::gate_repaired, this, &M::_on_gate_repaired);

    // 23-24: the night threat.
    connect(threat_manager, &ThreatManager::warning_changed, this, &M::_on_threat_warning_changed);
    connect(threat_manager, &ThreatManager::threat_resolved, this, &M::_on_threat_resolved);

    // 25: fights.
    connect(combat_manager, &CombatManager::combat_finished, this, &M::_on_combat_finished);

    // 26-29: recruitment.
    connect(recruitment_manager, &RecruitmentManager::visitor_arrived, this,
            &M::_on_visitor_arrived);
    connect(recruitment_manager, &RecruitmentManager::visitor_resolved, this,
            &M::_on_visitor_resolved);
    connect(recruitment_manager, &RecruitmentManager::signal_found, this,
            &M::_on_recruitment_signal_found);
    connect(recruitment_manager, &RecruitmentManager::resident_recruited, this,
            &M::_on_resident_recruited);

    // 30-31: research.
    connect(research_manager, &ResearchManager::research_completed, this,
            &M::_on_research_completed);
    connect(research_manager, &ResearchManager::ability_equipped, this, &M::_on_ability_equipped);

    // 32-33: goals.
    connect(goal_manager, &PlayerGoalManager::goal_completed, this, &M::_on_player_goal_completed);
    connect(goal_manager, &PlayerGoalManager::active_goal_changed, this,
            &M::_on_active_player_goal_changed);

    // 34-37: dying, revival, death and the last rescue.
    connect(mortality_manager, &ResidentMortalityManager::resident_became_dying, this,
            &M::_on_resident_became_dying);
    connect(mortality_manager, &ResidentMortalityManager::resident_revived, this,
            &M::_on_resident_revived);
    connect(mortality_manager, &ResidentMortalityManager::resident_died, this,
            &M::_on_resident_died);
    connect(mortality_manager, &ResidentMortalityManager::last_resident_rescued, this,
            &M::_on_last_resident_rescued);

    // 38-40: the weather service.
    if (WeatherSequenceManager* weather = _weather_service()) {
        connect(weather, &WeatherSequenceManager::weather_changed, this,
                &M::_on_weather_state_changed);
        connect(weather, &WeatherSequenceManager::forecast_changed, this,
                &M::_on_weather_forecast_changed);
        connect(weather, &WeatherSequenceManager::season_changed, this,
                &M::_on_weather_season_changed);
    }
}

void MainScreen::_watch_resident_vitals(const QString& resident_id, ResidentVitals* vitals) {
    Q_UNUSED(resident_id);
    if (vitals)
        connect(vitals, &ResidentVitals::vitals_changed, this, &MainScreen::_on_vitals_changed,
                Qt::UniqueConnection);
}
