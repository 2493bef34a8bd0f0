#pragma once
// Knows which live object holds which part of the save: gathers every manager's state into one
// GameSnapshot, checks a snapshot against every manager and across sections, and restores it in
// a fixed order. Holds references only; the main screen owns everything it points at.

#include "common/record.h"
#include "residents/resident_vitals.h"

#include <QList>
#include <QString>
#include <QStringList>

class CalendarManager;
class WeatherSequenceManager;
class InventoryManager;
class ExplorationManager;
class DailySurvivalManager;
class ResidentMortalityManager;
class ShelterClimateManager;
class RoomLevelState;
class ShelterProgressionManager;
class ShelterGateState;
class ThreatManager;
class RecruitmentManager;
class ResearchManager;
class PlayerGoalManager;
class ResidentTaskController;
class LocationDefinition;

// The live pieces of one game that a save gathers and restores, as the world that holds them
// hands them over, all at once.
struct SavedWorld {
    CalendarManager* calendar = nullptr;
    WeatherSequenceManager* weather = nullptr;
    InventoryManager* inventory = nullptr;
    ExplorationManager* exploration = nullptr;
    DailySurvivalManager* daily_survival = nullptr;
    ResidentMortalityManager* mortality = nullptr;
    ShelterClimateManager* climate = nullptr;
    RoomLevelState* room_level_state = nullptr;
    ShelterProgressionManager* progression = nullptr;
    ShelterGateState* gate = nullptr;
    ThreatManager* threat = nullptr;
    RecruitmentManager* recruitment = nullptr;
    ResearchManager* research = nullptr;
    PlayerGoalManager* goals = nullptr;
    ResidentTaskController* resident_tasks = nullptr;
    // Shared with the main screen, never copied: a recruit who joins later is saved as well.
    ResidentVitalsMap* vitals_by_resident = nullptr;
    QList<LocationDefinition>* locations = nullptr;
};

// The references are all the coordinator holds: it reads them as its own fields.
class GameSaveCoordinator : public SavedWorld {
public:
    // Where the building progression lives inside the shelter section.
    inline static const QString BUILDING_PROGRESSION_KEY = QStringLiteral("building_progression");

    void configure(const SavedWorld& world);

    // True once every reference the save needs has been handed over.
    bool is_configured() const;

    Record create_snapshot() const;
    QStringList validation_errors(const Record& snapshot) const;
    // Validates everything first; on any message nothing changes. Should a step still refuse,
    // the managers already restored are put back as they were.
    bool restore_snapshot(const Record& snapshot);

private:
    bool is_present(const QString& resident_id) const;
    bool is_away(const QString& resident_id) const;
    QString ability_path_id() const;
    QString ability_candidate_id() const;
    Record capture_live_state() const;
    bool apply(const Record& snapshot);
};
