#pragma once
// The root of a running game and the hub's shared memory: it holds the managers (aliases of what
// the world owns), every selection and bookkeeping field with its starting value, one interface
// struct per feature module, and the time domain every timer and animation of the game runs on.
// Its behaviour lives in the feature modules (src/main/modules/); each module's methods are
// declared here from that module's own list, so adding one touches only the module.

#include "main/modules/main_screen_combat.h"
#include "main/modules/main_screen_exploration.h"
#include "main/modules/main_screen_goals.h"
#include "main/modules/main_screen_management.h"
#include "main/modules/main_screen_residents.h"
#include "main/modules/main_screen_save.h"
#include "main/modules/main_screen_shell.h"
#include "main/modules/main_screen_ui_factory.h"
#include "main/modules/main_screen_warehouse.h"

#include "common/game_ids.h"
#include "common/record.h"
#include "residents/resident_vitals.h"
#include "weather/weather_definition.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

class QKeyEvent;
class TimeDomain;

class ItemCatalog;
class InventoryManager;
class ShelterSurvivalManager;
class ResidentMortalityManager;
class DailySurvivalManager;
class ShelterClimateManager;
class WeatherGameplay;
class ThreatManager;
class ShelterGateState;
class ExplorationManager;
class CombatManager;
class RoomLevelState;
class ShelterProgressionManager;
class RecruitmentManager;
class ResearchManager;
class PlayerGoalManager;
class SaveManager;
class GameSaveCoordinator;
class GameAudioDirector;
class ShelterScreen;
class LocationDefinition;
class ShelterWorld;
class DayCycleDriver;
class CalendarManager;
class WeatherSequenceManager;

class MainScreen : public QWidget {
    Q_OBJECT
public:
    // Game data loaded once at start-up, each handed to its manager.
    static const QString& ITEM_CATALOG_PATH;
    static const QString& DAILY_SURVIVAL_CONFIG_PATH;
    static const QString& WEATHER_GAMEPLAY_CONFIG_PATH;
    static const QString& SHELTER_CLIMATE_CONFIG_PATH;
    static const QString& RESIDENT_MORTALITY_CONFIG_PATH;
    static const QString& BUILDING_CATALOG_PATH;
    static const QString& GATE_CONFIG_PATH;
    static const QString& THREAT_CONFIG_PATH;
    static const QString& RECRUITMENT_CONFIG_PATH;
    static const QString& RESEARCH_CONFIG_PATH;
    static const QString& PLAYER_GOAL_CATALOG_PATH;
    // The seven locations, in the order the explore tab lists them.
    static const QStringList& LOCATION_PATHS();

    // The three sub-screens that have layouts of their own.
    inline static const QString EXPLORATION_SEARCH_SCENE =
        QStringLiteral("scenes/exploration/ExplorationSearchScreen");
    inline static const QString COMBAT_SCREEN_SCENE = QStringLiteral("scenes/combat/CombatScreen");
    inline static const QString LIAISON_PANEL_SCENE = QStringLiteral("scenes/shelter/LiaisonPanel");

    // Palette; the widget kit and the modules use these by name.
    inline static const QColor COLOR_BACKGROUND = QColor(0x171a1b);
    inline static const QColor COLOR_SURFACE_LIGHT = QColor(0x303536);
    inline static const QColor COLOR_BRASS = QColor(0xb79959);
    inline static const QColor COLOR_TEXT = QColor(0xeee9dc);
    inline static const QColor COLOR_MUTED = QColor(0xaaa99f);
    inline static const QColor COLOR_DANGER = QColor(0xd06f5f);

    // The frame: the content area lies between the header and the bottom navigation.
    static constexpr double GLOBAL_HEADER_HEIGHT = 116.0;
    static constexpr double GLOBAL_NAVIGATION_HEIGHT = 168.0;
    static constexpr int SHELTER_VIEW_LAYER = 0;  // below every view and overlay

    inline static const QString TAB_SHELTER = QStringLiteral("shelter");
    inline static const QString TAB_EXPLORE = QStringLiteral("explore");
    inline static const QString TAB_COMM = QStringLiteral("comm");
    inline static const QString TAB_STATUS = QStringLiteral("status");  // the residents tab
    inline static const QString TAB_MANAGEMENT = QStringLiteral("management");
    inline static const QString TAB_WAREHOUSE = QStringLiteral("warehouse");  // no nav button
    inline static const QStringList TAB_IDS = {TAB_SHELTER, TAB_EXPLORE,    TAB_COMM,
                                               TAB_STATUS,  TAB_MANAGEMENT, TAB_WAREHOUSE};

    inline static const QString STATUS_SECTION_PROFILE = QStringLiteral("profile");
    inline static const QString STATUS_SECTION_TASKS = QStringLiteral("tasks");
    inline static const QString STATUS_SECTION_ARCHIVE = QStringLiteral("archive");
    inline static const QString STATUS_OVERVIEW_ROSTER = QStringLiteral("roster");
    inline static const QString STATUS_OVERVIEW_ROLES = QStringLiteral("roles");
    inline static const QString STATUS_OVERVIEW_DETAIL = QStringLiteral("detail");
    inline static const QString RESIDENT_FILTER_ALL = QStringLiteral("all");
    inline static const QString RESIDENT_FILTER_ATTENTION = QStringLiteral("attention");
    inline static const QString RESIDENT_FILTER_ACTIONABLE = QStringLiteral("actionable");
    inline static const QString MANAGEMENT_SECTION_OVERVIEW = QStringLiteral("overview");
    inline static const QString MANAGEMENT_SECTION_SURVIVAL = QStringLiteral("survival");
    inline static const QString MANAGEMENT_SECTION_DEVELOPMENT = QStringLiteral("development");
    inline static const QStringList MANAGEMENT_SECTION_IDS = {
        MANAGEMENT_SECTION_OVERVIEW, MANAGEMENT_SECTION_SURVIVAL, MANAGEMENT_SECTION_DEVELOPMENT};
    inline static const QString GOAL_CENTER_SECTION_SURVIVAL = QStringLiteral("survival");

    // Rules kept on the main screen.
    static constexpr double TRAVEL_ENERGY_COST = 10.0;  // per member, times the weather's factor
    static constexpr double SEARCH_ENERGY_COST = 12.0;  // per member, times the weather's factor
    static constexpr int NIGHT_RETURN_THREAT_PRESSURE = 2;
    static constexpr double ABNORMAL_VITAL_THRESHOLD = 35.0;  // a vital below it is an issue

    explicit MainScreen(QWidget* parent = nullptr);
    ~MainScreen() override;

    // Every timer, tween and frame callback of the game runs on this; the settings overlay
    // pauses it, tests step it.
    TimeDomain& time_domain() { return *time_domain_; }

    // The workshop's room icons, loaded when the main screen is created (null when the file is
    // missing). The tabs' backdrops are drawn by path, so a hidden tab's picture can go.
    const QHash<QString, QImage> ROOM_FUNCTION_ICONS_FOR_MAIN;

    // 1. Managers, services and the shelter view: aliases of what the world owns, set once at
    // start-up and never replaced; null before.
    const ItemCatalog* item_catalog = nullptr;
    InventoryManager* inventory = nullptr;
    ShelterSurvivalManager* survival_manager = nullptr;
    ResidentMortalityManager* mortality_manager = nullptr;
    DailySurvivalManager* daily_survival_manager = nullptr;
    ShelterClimateManager* shelter_climate_manager = nullptr;
    const WeatherGameplay* weather_gameplay = nullptr;
    ThreatManager* threat_manager = nullptr;
    ShelterGateState* gate_state = nullptr;
    ExplorationManager* exploration_manager = nullptr;
    CombatManager* combat_manager = nullptr;
    RoomLevelState* room_level_state = nullptr;
    ShelterProgressionManager* shelter_progression_manager = nullptr;
    RecruitmentManager* recruitment_manager = nullptr;
    ResearchManager* research_manager = nullptr;
    PlayerGoalManager* goal_manager = nullptr;
    SaveManager* save_manager = nullptr;
    GameSaveCoordinator* save_coordinator = nullptr;
    GameAudioDirector* audio_director = nullptr;
    ShelterScreen* shelter_screen = nullptr;  // until the shelter view arrives, none

    // 2. Residents and places: the world's shared maps, aliased at start-up.
    ResidentVitalsMap* resident_vitals = nullptr;    // every resident who joined, away and dead too
    Record* resident_metadata = nullptr;             // resident id -> ResidentMetadataEntry
    QList<LocationDefinition>* locations = nullptr;  // in LOCATION_PATHS order

    // 3. Navigation and selection.
    QString current_tab = TAB_SHELTER;
    QString current_status_section = STATUS_SECTION_PROFILE;
    QString current_resident_overview = STATUS_OVERVIEW_ROSTER;
    QString previous_resident_overview = STATUS_OVERVIEW_ROSTER;
    QString current_resident_filter = RESIDENT_FILTER_ALL;
    QHash<QString, int> resident_overview_scroll_positions = {{STATUS_OVERVIEW_ROSTER, 0},
                                                              {STATUS_OVERVIEW_ROLES, 0}};
    QString current_management_section = MANAGEMENT_SECTION_OVERVIEW;
    QString current_goal_center_section = GOAL_CENTER_SECTION_SURVIVAL;
    bool map_detail_expanded = false;
    QString selected_status_resident_id = QStringLiteral("lin");
    QString selected_status_vital_id;
    QString recommended_status_task_id;
    QString pending_builder_project_id;
    QString pending_recommended_builder_id;
    QString selected_workshop_room_id = game_ids::ROOM_KITCHEN;
    QString pending_workshop_builder_id;
    QString selected_item_id;
    QString warehouse_filter = QStringLiteral("all");
    QString selected_warehouse_resident_id = QStringLiteral("lin");
    QString selected_location_id;
    QStringList selected_explorer_ids = {QStringLiteral("lin")};
    QString selected_explorer_id = QStringLiteral("lin");
    QStringList* active_explorer_ids = nullptr;  // the world's running party, aliased at start-up
    QString active_explorer_id;
    QMap<QString, double> combat_start_health;
    QString post_combat_treatment_resident_id;
    QStringList pending_goal_completion_titles;
    bool goal_completion_feedback_pending = false;
    bool advance_day_transition_active = false;

    // 4. Day bookkeeping: the day-cycle driver's, read here (the start values before start-up).
    qint64 last_calendar_absolute_day() const;
    qint64 last_calendar_total_minutes() const;
    qint64 pending_world_day_advances() const;

    // 5. Start-up, save and settings (the save module's timers are in save_state).
    bool startup_load_requested = false;
    bool auto_save_enabled = false;
    bool large_text_enabled = false;  // written only by set_large_text_enabled
    bool save_system_ready = false;
    bool restoring_snapshot = false;
    QString pending_auto_save_reason;

    // 6. Interface elements, one struct per module.
    ShellUi shell_ui;
    ResidentsUi residents_ui;
    ManagementUi management_ui;
    WarehouseUi warehouse_ui;
    ExplorationUi exploration_ui;
    CombatUi combat_ui;
    GoalsUi goals_ui;
    SaveState save_state;

    // How often each view was drawn and each shared figure worked out since the game was made;
    // the benchmarks and the tests that hold a change to one redraw read them.
    struct RedrawCounts {
        int residents_tab = 0;   // the residents tab's own part of _refresh_status_view
        int management_tab = 0;  // the management tab's panels (today's page last)
        int building_cards = 0;  // construction cards pushed to the shelter view
        int advisor = 0;         // the next step worked out
        int post_map = 0;        // the hub's post map copied out of the task board
    };
    RedrawCounts redraw_counts;

    // The game itself: set at start-up, null before.
    ShelterWorld* world() const { return world_.get(); }
    DayCycleDriver* day_cycle() const { return driver_.get(); }

    // Start-up. The application root hands over its three flags, then starts the game once it
    // sits in the window; a second start does nothing.
    void configure_startup(bool load_existing, bool enable_auto_save, bool enable_large_text);
    void start();
    bool is_started() const { return world_ != nullptr; }

    // The two process-wide services; either may be missing.
    CalendarManager* _get_calendar() const;
    WeatherSequenceManager* _weather_service() const;
    static qint64 _calendar_absolute_day(const CalendarManager* calendar);   // 1 without one
    static qint64 _calendar_total_minutes(const CalendarManager* calendar);  // 0 without one
    // A declared property's value, else the fallback (also for no object).
    static QVariant _safe_property(const QObject* object, const char* property_name,
                                   const QVariant& fallback);
    // Today's and tomorrow's weather (null without the service), today's water factor (1.0).
    WeatherDefinitionPtr _current_weather_definition() const;
    WeatherDefinitionPtr _forecast_weather_definition() const;
    double _weather_water_consumption_multiplier() const;

    // Residents.
    ResidentVitals* get_resident_vitals(const QString& resident_id) const;
    QStringList _resident_ids() const;  // everyone with a record, ascending
    bool room_level_at_least(const QString& room_id, int level) const;
    // Brings a recruit in or takes a resident out (the world's rules); a new record is watched
    // by _on_vitals_changed from then on.
    void _ensure_resident_runtime(const QString& resident_id, bool recruited,
                                  qint64 joined_absolute_day = 1);

    // The wiring and the day cycle. The calendar's two notices reach the driver through these.
    void _connect_global_state();
    void _on_calendar_day_changed(int day, qint64 year);
    void _on_calendar_state_changed(int day, qint64 year, int time_minutes,
                                    const QString& season_id, const QString& time_phase);
    void _on_weather_state_changed(WeatherDefinitionPtr weather);
    void _on_weather_forecast_changed(WeatherDefinitionPtr forecast);
    void _on_weather_season_changed(const QString& season_id);
    void _on_resident_task_changed(const QString& resident_id, const QString& task_id);
    // Everything drawn from the post map (the residents and management tabs, the building cards'
    // workers, the room summaries, the survival strip, the next-step advice): after a post
    // changes, and after a party leaves or comes home, which the task board does not announce.
    void _refresh_post_map_views();
    void _on_ration_shortage_detected(const Record& report);
    void _on_ration_allocation_confirmed(const Record& policies_by_resource);
    void _on_daily_ration_settled(qint64 absolute_day, const Record& report);
    // Stock taken or brought while a short morning waits: the day's figures and the open
    // dialog follow it, so what the dialog allows is what the confirmation will find.
    void _refresh_pending_rations();
    // Hands each recruitment to the management module, which brings the resident in.
    void _on_resident_recruited(const QString& resident_id, const QString& source_id);

    // Room summaries for the shelter view's tracker strip, and the two kitchen figures the
    // rations use. An empty map reads the current posts.
    void _sync_shelter_room_functions();
    Record shelter_room_function_states = Record::object();  // the five rooms, as last worked out
    int _effective_kitchen_cook_units(const Record& assignments = Record::object()) const;
    int _kitchen_passive_food_reduction() const;

    // The platform sent the application to the background (or brought it back).
    void _on_application_state_changed(Qt::ApplicationState state);

    // Shows one of the six tabs with its views, refreshes it and lights its navigation button;
    // other ids are ignored.
    void select_tab(const QString& tab_id);
    // The shelter view's openers: the warehouse, and a room's own page.
    void _open_shelter_warehouse();
    void _open_shelter_room_tasks(const QString& room_id);
    // A resident's task page on the residents tab; nothing for someone who never joined.
    void _open_resident_tasks(const QString& resident_id);
    // The cancel key (Escape, the phone's back key): closes the workshop, else the goal centre;
    // false when neither was open.
    bool _handle_cancel();
    // Prepares the lists under `node` for drag scrolling (touch scrolling's one method).
    void _refresh_mobile_scroll_input(QWidget* node);

    // Redraws. A notice marks the views it changes stale (_views_changed); the views shown redraw
    // at once, before control goes back to the player, unless a settlement or a burst is under
    // way: then each stale view that is shown redraws once, as it ends. A view put away redraws
    // when it is shown again (a tab switch always redraws its tab). Every redraw asks
    // _redraw_waits first, so one asked for directly inside a settlement or a burst waits too.
    enum View : unsigned {
        VIEW_RESIDENTS = 1u << 0,         // the residents tab
        VIEW_MANAGEMENT = 1u << 1,        // the management tab's panels
        VIEW_WAREHOUSE = 1u << 2,         // the warehouse, its shelf and the detail
        VIEW_WAREHOUSE_DETAIL = 1u << 3,  // the warehouse's item detail alone
        VIEW_EXPLORE = 1u << 4,           // the explore tab's map, cards and preview
        VIEW_EXPLORE_PREVIEW = 1u << 5,   // its location preview alone
        VIEW_COMM = 1u << 6,              // the comm tab's liaison panel
        // Shown with the shelter tab: what the shelter view is handed, and the survival strip
        // over it. Drawn while up and once as they come back; a redraw of these asked for
        // directly while they are put away waits as well.
        VIEW_BUILDING_CARDS = 1u << 7,
        VIEW_ROOM_FUNCTIONS = 1u << 8,
        VIEW_FIREPLACE = 1u << 9,
        VIEW_SURVIVAL_STRIP = 1u << 10,
        // Shown whatever the tab: the frame.
        VIEW_STATUS_BAR = 1u << 11,
        VIEW_NEXT_STEP = 1u << 12,
    };
    using Views = unsigned;
    void _views_changed(Views views);
    // True when the redraw of `views` is to wait (they are marked stale); false when it is to run
    // now (the shown ones among them are fresh from here).
    bool _redraw_waits(Views views);
    bool _view_stale(View view) const { return (stale_views_ & view) != 0; }
    bool _view_shown(View view) const;
    // Notices and redraws inside one of these are drawn once, as the outermost one closes.
    class RedrawBurst {
    public:
        explicit RedrawBurst(MainScreen& main);
        ~RedrawBurst();
        RedrawBurst(const RedrawBurst&) = delete;
        RedrawBurst& operator=(const RedrawBurst&) = delete;

    private:
        MainScreen& main_;
    };
    // While one of these lives the post map is read out of the task board once and handed out
    // as a copy; a redraw changes no post, so every panel it draws reads the same map.
    class PostMapHold {
    public:
        explicit PostMapHold(MainScreen& main);
        ~PostMapHold();
        PostMapHold(const PostMapHold&) = delete;
        PostMapHold& operator=(const PostMapHold&) = delete;

    private:
        MainScreen& main_;
    };
    // The post map held, read once; null while nothing holds it.
    const Record* _held_post_map();

    // The feature modules' methods, each forwarding to the module function of the same name.
    QV_MAIN_SCREEN_SHELL_METHODS(QV_DECLARE_MAIN_SCREEN_METHOD)
    QV_MAIN_SCREEN_UI_FACTORY_METHODS(QV_DECLARE_MAIN_SCREEN_METHOD)
    QV_MAIN_SCREEN_RESIDENTS_METHODS(QV_DECLARE_MAIN_SCREEN_METHOD)
    QV_MAIN_SCREEN_MANAGEMENT_METHODS(QV_DECLARE_MAIN_SCREEN_METHOD)
    QV_MAIN_SCREEN_WAREHOUSE_METHODS(QV_DECLARE_MAIN_SCREEN_METHOD)
    QV_MAIN_SCREEN_EXPLORATION_METHODS(QV_DECLARE_MAIN_SCREEN_METHOD)
    QV_MAIN_SCREEN_COMBAT_METHODS(QV_DECLARE_MAIN_SCREEN_METHOD)
    QV_MAIN_SCREEN_GOALS_METHODS(QV_DECLARE_MAIN_SCREEN_METHOD)
    QV_MAIN_SCREEN_SAVE_METHODS(QV_DECLARE_MAIN_SCREEN_METHOD)

    // Overloads that leave out a trailing argument; each is defined in its module.
    QV_MAIN_SCREEN_UI_FACTORY_OVERLOADS
    QV_MAIN_SCREEN_MANAGEMENT_OVERLOADS
    QV_MAIN_SCREEN_SAVE_OVERLOADS

signals:
    // The header's settings button; the application root opens its settings overlay.
    void settings_requested();
    // What the player is told and what the game asks of the disk, as it happens: every toast
    // shown, every sound event the audio director plays, every auto-save request (whether or
    // not the auto-save setting lets it through).
    void toast_shown(const QString& message);
    void sound_played(const QString& event_id);
    void auto_save_requested(const QString& reason);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _create_gameplay_state();
    // select_tab's views, redraw and navigation, before its layouts settle.
    void _show_tab(const QString& tab_id);
    void _watch_resident_vitals(const QString& resident_id, ResidentVitals* vitals);

    std::unique_ptr<TimeDomain> time_domain_;
    std::unique_ptr<ShelterWorld> world_;
    std::unique_ptr<DayCycleDriver> driver_;
    // Shortage notices seen, so a refused allocation knows whether the dialog was shown anew.
    int ration_shortages_shown_ = 0;
    bool _redraws_held() const;
    void _redraw_stale_views();
    Views stale_views_ = 0;
    int redraw_bursts_ = 0;
    bool redrawing_ = false;
    int post_map_holds_ = 0;
    std::optional<Record> held_post_map_;
};
