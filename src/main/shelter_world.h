#pragma once
// A running game without its screens: every manager of the shelter, created in the fixed order
// as named children of the object it is given (the main screen, or a bare object headless), the
// shared maps the managers hold by reference, the plain rule objects, the catalogues and the save
// coordinator. It knows how a new game starts, how a recruit moves in or out, who is away, and
// the figures the day cycle and the room summaries read. It wires no signal: the main screen
// (or a test) does, and the day-cycle driver settles time against it.

#include "building/room_level_state.h"
#include "common/record.h"
#include "exploration/location_definition.h"
#include "residents/resident_vitals.h"
#include "save/game_save_coordinator.h"
#include "weather/weather_definition.h"
#include "weather/weather_gameplay.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class CalendarManager;
class CombatManager;
class DailySurvivalManager;
class ExplorationManager;
class InventoryManager;
class ItemCatalog;
class PlayerGoalManager;
class RecruitmentConfig;
class RecruitmentManager;
class ResearchManager;
class ResidentMortalityManager;
class ResidentTaskController;
class SaveManager;
class ShelterClimateManager;
class ShelterGateState;
class ShelterProgressionManager;
class ShelterSurvivalManager;
class ThreatManager;
class WeatherSequenceManager;

class ShelterWorld : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 NEW_GAME_WEATHER_SEED = 20260718;
    static constexpr qint64 THREAT_SEED = 20260718;
    static constexpr qint64 RECRUITMENT_SEED = 20260719;
    static constexpr int NEW_GAME_START_MINUTES = 480;  // 08:00 of day 1

    struct StartingVitals {
        const char* resident_id;
        double hydration;
        double satiety;
        double energy;
        double health;
    };
    static constexpr StartingVitals STARTING_RESIDENTS[] = {{"lin", 68, 72, 82, 88},
                                                            {"chen", 75, 66, 76, 93}};
    // A recruit arrives worn out from the wasteland.
    static constexpr StartingVitals RECRUIT_VITALS = {"", 65, 60, 70, 72};
    // Added one entry at a time, in this order, before anything listens to the stockpile.
    static constexpr std::pair<const char*, int> STARTING_STOCK[] = {
        {"clean_water", 3}, {"canned_food", 2},  {"energy_bar", 1},  {"firewood", 2},
        {"bandage", 2},     {"wood_plank", 3},   {"scrap_metal", 4}, {"cloth", 2},
        {"crowbar", 1},     {"kitchen_knife", 1}};
    inline static const QString OPENING_WEATHER_ID = QStringLiteral("clear");
    inline static const QString OPENING_FORECAST_ID = QStringLiteral("rain");

    // Short room names of the status lines (the task board's labels are a different table).
    static QString _room_display_name(const QString& room_id);
    // Entries of a TaskAssignmentMap whose post is `task_id`; residents who cannot act count.
    static int _task_count(const Record& assignments, const QString& task_id);

    // What the title menu's New game does to the two services before a game is built: year 1,
    // day 1, 08:00, silently, and a fresh weather chain in spring.
    static void reset_services_for_new_game(CalendarManager* calendar,
                                            WeatherSequenceManager* weather,
                                            qint64 weather_seed = NEW_GAME_WEATHER_SEED);

    // Builds a fresh game on the registered services' current date and weather (see
    // ServiceRegistry; the game keeps to the services it found). `owner` receives the
    // managers as children; `task_board` is the shelter view's board when there is one,
    // otherwise the world keeps a board of its own.
    explicit ShelterWorld(QObject* owner, ResidentTaskController* task_board = nullptr);
    ~ShelterWorld() override;
    ShelterWorld(const ShelterWorld&) = delete;
    ShelterWorld& operator=(const ShelterWorld&) = delete;

private:
    QObject* const owner_;
    // The services as registered when the game was built; they outlive it.
    const QPointer<CalendarManager> calendar_;
    const QPointer<WeatherSequenceManager> weather_;
    std::unique_ptr<ResidentTaskController> own_task_board_;
    QList<QPointer<QObject>> children_;  // in creation order, freed in reverse

    template <typename T, typename... Args>
    T* _adopt(Args&&... args);

public:
    // The managers, in creation order. Set once here and never replaced.
    const std::shared_ptr<const ItemCatalog> item_catalog;
    InventoryManager* const inventory;
    ExplorationManager* const exploration_manager;
    ShelterSurvivalManager* const survival_manager;
    DailySurvivalManager* const daily_survival_manager;
    const WeatherGameplay weather_gameplay;
    ShelterClimateManager* const shelter_climate_manager;
    RoomLevelState room_level_state;
    ShelterProgressionManager* const shelter_progression_manager;
    ShelterGateState* const gate_state;
    ThreatManager* const threat_manager;
    CombatManager* const combat_manager;
    const std::shared_ptr<const RecruitmentConfig> recruitment_config;
    RecruitmentManager* const recruitment_manager;
    ResearchManager* const research_manager;
    PlayerGoalManager* const goal_manager;
    SaveManager* const save_manager;
    ResidentMortalityManager* const mortality_manager;
    ResidentTaskController* const resident_tasks;

    // Shared by reference with the mortality rules, the save and every screen. A resident who
    // never joined has no record; one who died keeps theirs.
    ResidentVitalsMap resident_vitals;
    // Resident id -> ResidentMetadataEntry for all 21, join days filled in as residents join.
    Record resident_metadata;
    QList<LocationDefinition> locations;
    // The party of the running expedition; they read `away` in the post map.
    QStringList active_explorer_ids;

    GameSaveCoordinator save_coordinator;

    // The two process-wide services this game was built on; either may be missing.
    CalendarManager* _get_calendar() const;
    WeatherSequenceManager* _weather_service() const;
    // (year - 1) * 120 + day, 1 without a calendar; minutes since day 1 00:00, 0 without one.
    static qint64 _calendar_absolute_day(const CalendarManager* calendar);
    static qint64 _calendar_total_minutes(const CalendarManager* calendar);
    qint64 today() const { return _calendar_absolute_day(_get_calendar()); }

    // Today's and tomorrow's weather; null without the service or before it is initialised.
    WeatherDefinitionPtr _current_weather_definition() const;
    WeatherDefinitionPtr _forecast_weather_definition() const;
    // Today's water factor, 1.0 when the weather or its modifiers are missing.
    double _weather_water_consumption_multiplier() const;

    ResidentVitals* get_resident_vitals(const QString& resident_id) const;
    // Every resident with a record, the dead included, ascending id.
    QStringList _resident_ids() const;
    bool is_resident_away(const QString& resident_id) const;
    // A room missing from the level map counts as level 1.
    bool room_level_at_least(const QString& room_id, int level) const;

    // The task board's map with every member of the running expedition set to `away` (added
    // when the board lacks them). A new map each call.
    Record _get_task_assignments() const;
    // Food units the cooks save before the rations' cap: 0 with nobody on `cook`, else the
    // smaller of the kitchen's level and the living count. An empty map reads the current one.
    int _effective_kitchen_cook_units(const Record& assignments = Record::object()) const;
    int _kitchen_passive_food_reduction() const;
    // Two beds per bedroom level.
    int _current_bed_capacity() const;

    // Brings a recruit in (fresh record, roster entry with the join day, a free post, watched
    // by the mortality rules) or takes a resident out again (record disconnected and freed,
    // roster entry reset). An id outside the roster is refused on the error log.
    void _ensure_resident_runtime(const QString& resident_id, bool recruited,
                                  qint64 joined_absolute_day = 1);

    // The rule part of one day's room-upgrade step: the countdown, and on completion the new
    // level projected onto the buildings and the gate and the builders unpinned and sent to
    // `idle`. Returns the RoomUpgradeProgress (empty when nothing runs or the day was counted).
    Record advance_room_upgrade_to_day(qint64 absolute_day);

    // Loads a snapshot over this game: the saved recruits brought in and the others taken out,
    // every manager restored silently, the gate given the hall's level, the mortality rules
    // told the day and the board's restrictions, the running party taken from the save. When
    // the save is refused the game is put back as it was, residents included. The day-cycle
    // baselines and the services' announcements are the driver's (DayCycleDriver).
    bool restore_snapshot(const Record& snapshot);

signals:
    // A new resident record exists (a recruit moved in); the screens subscribe to its changes.
    void resident_record_created(const QString& resident_id, ResidentVitals* vitals);

private:
    void _configure_managers(qint64 today);
    void _add_starting_residents();
    void _add_starting_stock();
    void _apply_opening_weather();
    ResidentVitals* _new_resident_record(const QString& resident_id, const StartingVitals& start);
};

// The five rooms' RoomFunctionStates (hall, kitchen, workshop, bedroom, warehouse), as the
// shelter view's tracker strip shows them, worked out from the world as it stands.
Record room_function_states(const ShelterWorld& world);
