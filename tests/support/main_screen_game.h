#pragma once
// A new game on the real main screen, offscreen, the way the title menu's New game starts one:
// the two services registered and reset (support/headless_game.h), the user data folder moved
// to a fresh temporary folder (saves land there and nowhere else), the game's time stepped by
// hand, and a log of everything the player is told or the game asks of the disk. `trace` lists
// the settlements in the order they ran, with the weather each saw.

#include "audio/game_audio_director.h"
#include "building/shelter_progression_manager.h"
#include "combat/combat_manager.h"
#include "defense/shelter_gate_state.h"
#include "exploration/exploration_manager.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "main/day_cycle_driver.h"
#include "main/main_screen.h"
#include "main/resident_roster_tables.h"
#include "main/shelter_world.h"
#include "recruitment/recruitment_manager.h"
#include "research/research_manager.h"
#include "save/game_save_coordinator.h"
#include "save/game_state_contract.h"
#include "save/save_manager.h"
#include "shelter/resident_task_controller.h"
#include "shelter/shelter_survival_manager.h"
#include "support/headless_game.h"
#include "survival/daily_survival_manager.h"
#include "survival/ration_shortage_dialog.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"
#include "ui/stepped_time.h"
#include "weather/weather_sequence_manager.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

// The user data folder (save, settings) points into a temporary folder while this lives.
class UserDataFolder {
public:
    UserDataFolder()
        : had_previous_(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
          previous_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
    }
    ~UserDataFolder() {
        if (had_previous_)
            qputenv("XDG_DATA_HOME", previous_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    UserDataFolder(const UserDataFolder&) = delete;
    UserDataFolder& operator=(const UserDataFolder&) = delete;

    QString path() const { return dir_.path(); }
    // Where the single save slot lives for this game.
    QString save_path() const { return SaveManager::resolve_path(SaveManager::DEFAULT_SAVE_PATH); }

private:
    QTemporaryDir dir_;
    const bool had_previous_;
    const QByteArray previous_;
};

// Members are made in declaration order: services, then the data folder, then the game, which
// is started (logs first) before the short names below are taken.
class MainScreenGame : public GameServices, public UserDataFolder {
public:
    struct Options {
        bool auto_save = false;
        bool large_text = false;
        bool load_existing = false;
    };

    explicit MainScreenGame(qint64 weather_seed = ShelterWorld::NEW_GAME_WEATHER_SEED)
        : MainScreenGame(weather_seed, Options()) {}
    MainScreenGame(qint64 weather_seed, const Options& options)
        : GameServices(weather_seed), started_(start_game(options)) {}

    MainScreen main;

    // What the player was told, which sounds played and which auto-saves were asked for, in
    // order, since the game was made.
    QStringList toasts;
    QStringList sounds;
    QStringList auto_saves;
    // What ran, in order: "climate:<weather>", "rest:<factor>", "mortality:<D>",
    // "threat:<D>:<weather>", "weather:<D>", "exploration:<D>", "rooms:<D>",
    // "buildings:<D>:<weather>", "recruitment:<D>", "rations:<water factor>".
    QStringList trace;

private:
    const bool started_;

public:
    // Short names for the game under test.
    ShelterWorld& world = *main.world();
    DayCycleDriver& driver = *main.day_cycle();
    InventoryManager* const inventory = main.inventory;
    ExplorationManager* const exploration = main.exploration_manager;
    ShelterSurvivalManager* const survival = main.survival_manager;
    DailySurvivalManager* const daily_survival = main.daily_survival_manager;
    ShelterClimateManager* const climate = main.shelter_climate_manager;
    RoomLevelState& room_levels = *main.room_level_state;
    ShelterProgressionManager* const progression = main.shelter_progression_manager;
    ShelterGateState* const gate = main.gate_state;
    ThreatManager* const threat = main.threat_manager;
    CombatManager* const combat = main.combat_manager;
    RecruitmentManager* const recruitment = main.recruitment_manager;
    PlayerGoalManager* const goals = main.goal_manager;
    ResidentMortalityManager* const mortality = main.mortality_manager;
    GameSaveCoordinator& coordinator = *main.save_coordinator;
    ResidentTaskController* const tasks = world.resident_tasks;
    ResidentVitalsMap& vitals = *main.resident_vitals;
    Record& metadata = *main.resident_metadata;
    // The running expedition's party: these residents read `away` in the post map.
    QStringList& away_ids = *main.active_explorer_ids;
    RationShortageDialog* const dialog = main.shell_ui.ration_shortage_dialog;
    const qint64& pending_world_day_advances = driver.pending_world_day_advances;
    const Record& last_climate_report = driver.last_climate_report();

    void clear_logs() {
        toasts.clear();
        sounds.clear();
        auto_saves.clear();
        trace.clear();
    }

    // The game's clock (timers, tweens, frames), stepped by hand.
    void step(double seconds) { main.time_domain().step(seconds); }

    // The window as the player sees it at this size, saved as <name>.png under
    // $QUORVANE_TEST_OUTPUT when that is set.
    QImage grab(const QString& name, QSize size = QSize(1080, 1920)) {
        main.resize(size);
        if (!main.isVisible()) main.show();
        // Layouts settle through posted events; no game time passes.
        QCoreApplication::processEvents();
        const QImage image = main.grab().toImage();
        const QString folder = qEnvironmentVariable("QUORVANE_TEST_OUTPUT");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            image.save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
        }
        return image;
    }

    template <typename T>
    T* child(const QString& name) const {
        return main.findChild<T*>(name);
    }

    ResidentVitals* resident(const QString& id) const { return main.get_resident_vitals(id); }
    Record task_assignments() { return main._get_task_assignments(); }

    QString current_weather_id() const {
        const auto now = main._current_weather_definition();
        return now ? now->weather_id : QString();
    }
    double water_factor() const { return main._weather_water_consumption_multiplier(); }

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
    bool start_game(const Options& options) {
        main.time_domain().set_manual(true);
        main.resize(1080, 1920);
        main.configure_startup(options.load_existing, options.auto_save, options.large_text);
        QObject::connect(&main, &MainScreen::toast_shown, &root,
                         [this](const QString& text) { toasts << text; });
        QObject::connect(&main, &MainScreen::sound_played, &root,
                         [this](const QString& id) { sounds << id; });
        QObject::connect(&main, &MainScreen::auto_save_requested, &root,
                         [this](const QString& reason) { auto_saves << reason; });
        main.start();
        QObject::connect(
            main.day_cycle(), &DayCycleDriver::step_started, &root,
            [this](const QString& step, qint64 day) { trace << trace_line(step, day); });
        return true;
    }

    QString trace_line(const QString& step, qint64 day) const {
        if (step == DayCycleDriver::STEP_CLIMATE)
            return QStringLiteral("climate:%1").arg(current_weather_id());
        if (step == DayCycleDriver::STEP_REST)
            return QStringLiteral("rest:%1").arg(rec::get_real(
                main.day_cycle()->last_climate_report(), "rest_recovery_multiplier", 1.0));
        if (step == DayCycleDriver::STEP_RATIONS)
            return QStringLiteral("rations:%1").arg(water_factor());
        if (step == DayCycleDriver::STEP_THREAT || step == DayCycleDriver::STEP_BUILDINGS)
            return QStringLiteral("%1:%2:%3").arg(step).arg(day).arg(current_weather_id());
        if (step == DayCycleDriver::STEP_ROOM_UPGRADE) return QStringLiteral("rooms:%1").arg(day);
        return QStringLiteral("%1:%2").arg(step).arg(day);
    }
};
