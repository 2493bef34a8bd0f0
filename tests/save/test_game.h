/*
 * Builds a complete set of managers with fixed seeds, so that two instances start out alike and
 * can be compared after a save and a load. The constructor loads the configurations, starts the
 * managers at day 1, adds two residents and some stock, and finally hands everything to the
 * coordinator. Tests then drive the managers directly through the public pointers and take
 * snapshots through the coordinator, which works on those same objects.
 */
#pragma once
// A new game's managers, built the way the main screen starts one, wired into a save
// coordinator.

#include "building/building_catalog.h"
#include "building/room_level_state.h"
#include "building/shelter_progression_manager.h"
#include "defense/shelter_gate_state.h"
#include "exploration/exploration_manager.h"
#include "exploration/location_definition.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "recruitment/recruitment_config.h"
#include "recruitment/recruitment_manager.h"
#include "residents/resident_vitals.h"
#include "save/game_save_coordinator.h"
#include "shelter/resident_task_controller.h"
#include "survival/daily_survival_manager.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"
#include "time/calendar_manager.h"
#include "weather/weather_sequence_manager.h"

#include "goals/player_goal_catalog.h"
#include "goals/player_goal_manager.h"
#include "research/research_manager.h"

#include <QObject>

#include <memory>

struct TestGame {
    // Parent and owner of the managers and vitals created with new, which it deletes in its own
    // destructor. It must stay the first member: the initialisers below run in declaration order
    // and pass &root to each manager. Being first also makes it the last member destroyed.
    QObject root;
    CalendarManager* calendar = new CalendarManager(&root);
    WeatherSequenceManager* weather = new WeatherSequenceManager(&root);
    InventoryManager* inventory = new InventoryManager(&root);
    ExplorationManager* exploration = new ExplorationManager(&root);
    DailySurvivalManager* daily_survival = new DailySurvivalManager(&root);
    ResidentMortalityManager* mortality = new ResidentMortalityManager(&root);
    ShelterClimateManager* climate = new ShelterClimateManager(&root);
    RoomLevelState room_levels;
    ShelterProgressionManager* progression =
        new ShelterProgressionManager(BuildingCatalog::load(), &root);
    ShelterGateState* gate = new ShelterGateState(&root);
    ThreatManager* threat = new ThreatManager(&root);
    RecruitmentManager* recruitment = new RecruitmentManager(RecruitmentConfig::load(), &root);
    ResearchManager* research = new ResearchManager(ResearchConfig::load(), &root);
    PlayerGoalManager* goals = new PlayerGoalManager(&root);
    ResidentTaskController* tasks = new ResidentTaskController(&root);
    // Holds plain pointers; the records themselves belong to root.
    ResidentVitalsMap vitals;
    Record metadata = Record::object();
    QList<LocationDefinition> locations = LocationDefinition::load_shipped();
    // Keeps working on this object's own members after configure() is given the addresses of
    // room_levels, vitals and locations. A TestGame therefore has to stay where it was built, and
    // its QObject member already rules out copying.
    GameSaveCoordinator coordinator;

    TestGame() {
        // The catalog goes in before the first add_item further down, so the starting stock is
        // added to an inventory that knows its items.
        inventory->set_catalog(ItemCatalog::load());
        weather->initialize(20260718, nullptr, QStringLiteral("spring"));
        daily_survival->set_config(DailySurvivalConfig::load());
        daily_survival->begin_at_day(1);
        climate->set_config(ShelterClimateConfig::load());
        climate->begin_at_day(1);
        progression->begin_at_day(1);
        gate->set_config(GateConfig::load());
        gate->initialize();
        threat->set_config(ThreatConfig::load());
        threat->initialize(20260718, 1);
        recruitment->initialize(20260719, 1);
        goals->configure(PlayerGoalCatalog::load());
        // If the configuration cannot be loaded, a default-constructed one takes its place.
        mortality->config = ResidentMortalityConfig::load().value_or(ResidentMortalityConfig{});
        add_resident(QStringLiteral("lin"), 68, 72, 82, 88);
        add_resident(QStringLiteral("chen"), 75, 66, 76, 93);
        // Comes after both residents are in the map, so mortality is configured with the starting
        // household already present.
        mortality->configure(vitals, metadata, 1);
        inventory->add_item(QStringLiteral("clean_water"), 6);
        inventory->add_item(QStringLiteral("canned_food"), 5);
        inventory->add_item(QStringLiteral("firewood"), 4);
        coordinator.configure({.calendar = calendar,
                               .weather = weather,
                               .inventory = inventory,
                               .exploration = exploration,
                               .daily_survival = daily_survival,
                               .mortality = mortality,
                               .climate = climate,
                               .room_level_state = &room_levels,
                               .progression = progression,
                               .gate = gate,
                               .threat = threat,
                               .recruitment = recruitment,
                               .research = research,
                               .goals = goals,
                               .resident_tasks = tasks,
                               .vitals_by_resident = &vitals,
                               .locations = &locations});
    }

    // The threat's view of this game, as the day cycle gives it.
    ThreatContext threat_context() {
        return {.weather = weather->get_current_weather().get(),
                .gate = gate,
                .task_map = tasks->get_task_assignments(),
                .stockpile = inventory,
                .vitals = &vitals,
                .facility_pressure = room_levels.daily_threat_pressure()};
    }

    // Sets the four values straight on the fields. Inserting an id that is already present
    // replaces its map entry, and the earlier record then lives on under root until the game ends,
    // so callers check first when the resident may exist. The returned pointer is not the caller's
    // to delete.
    ResidentVitals* add_resident(const QString& id, double hydration, double satiety, double energy,
                                 double health) {
        auto* v = new ResidentVitals(&root);
        v->hydration = hydration;
        v->satiety = satiety;
        v->energy = energy;
        v->health = health;
        vitals.insert(id, v);
        return v;
    }
};
