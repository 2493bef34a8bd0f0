#include "main/main_screen.h"

#include "audio/game_audio_director.h"
#include "building/building_catalog.h"
#include "common/game_ids.h"
#include "defense/gate_config.h"
#include "goals/player_goal_catalog.h"
#include "items/item_catalog.h"
#include "main/day_cycle_driver.h"
#include "main/shelter_world.h"
#include "recruitment/recruitment_config.h"
#include "research/research_config.h"
#include "save/save_manager.h"
#include "shelter/main_scene.h"
#include "shelter/shelter_screen.h"
#include "survival/daily_survival_config.h"
#include "survival/ration_shortage_dialog.h"
#include "survival/resident_mortality_config.h"
#include "survival/shelter_climate_config.h"
#include "threat/threat_config.h"
#include "ui/fill_parent.h"
#include "ui/layers.h"
#include "ui/stepped_time.h"
#include "ui/texture_cache.h"
#include "weather/weather_gameplay_config.h"

#include <QGuiApplication>
#include <QPointer>

// Each record's loader knows its own path; the main screen names the same ones.
const QString& MainScreen::ITEM_CATALOG_PATH = ItemCatalog::DEFAULT_PATH;
const QString& MainScreen::DAILY_SURVIVAL_CONFIG_PATH = DailySurvivalConfig::DEFAULT_PATH;
const QString& MainScreen::WEATHER_GAMEPLAY_CONFIG_PATH = WeatherGameplayConfig::DEFAULT_PATH;
const QString& MainScreen::SHELTER_CLIMATE_CONFIG_PATH = ShelterClimateConfig::DEFAULT_PATH;
const QString& MainScreen::RESIDENT_MORTALITY_CONFIG_PATH = ResidentMortalityConfig::DEFAULT_PATH;
const QString& MainScreen::BUILDING_CATALOG_PATH = BuildingCatalog::DEFAULT_PATH;
const QString& MainScreen::GATE_CONFIG_PATH = GateConfig::DEFAULT_PATH;
const QString& MainScreen::THREAT_CONFIG_PATH = ThreatConfig::DEFAULT_PATH;
const QString& MainScreen::RECRUITMENT_CONFIG_PATH = RecruitmentConfig::DEFAULT_PATH;
const QString& MainScreen::RESEARCH_CONFIG_PATH = ResearchConfig::DEFAULT_PATH;
const QString& MainScreen::PLAYER_GOAL_CATALOG_PATH = PlayerGoalCatalog::DEFAULT_PATH;

const QStringList& MainScreen::LOCATION_PATHS() {
    static const QStringList paths = [] {
        QStringList list;
        for (const QString& id : game_ids::LOCATION_IDS)
            list.append(QStringLiteral("data/locations/") + id);
        return list;
    }();
    return paths;
}

namespace {

QHash<QString, QImage> load_room_function_icons() {
    QHash<QString, QImage> icons;
    const auto& paths = main_screen_management::ROOM_FUNCTION_ICON_PATHS();
    for (const QString& room : paths.ids())
        icons.insert(room, TextureCache::shared().load(paths.value(room)));
    return icons;
}

}  // namespace

MainScreen::MainScreen(QWidget* parent)
    : QWidget(parent),
      ROOM_FUNCTION_ICONS_FOR_MAIN(load_room_function_icons()),
      time_domain_(std::make_unique<TimeDomain>()) {
    setObjectName(QStringLiteral("MainScreen"));
}

// Everything goes while this is still a whole main screen: once ~QWidget runs it is only a
// QWidget, yet the screens' filters, watchers and handlers reach back into it, and Qt sends them
// hide, leave and child events as they go. The screens first, as they show the managers (which
// never know them); then the driver before the world it settles, the world (and the managers it
// made children of this screen), and last whatever else hangs on it (sound, frame helpers,
// timers), before its clock.
MainScreen::~MainScreen() {
    hide();
    QList<QPointer<QWidget>> screens;
    for (QWidget* screen : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        screens.append(screen);
    for (const QPointer<QWidget>& screen : std::as_const(screens)) delete screen.data();
    driver_.reset();
    world_.reset();
    QList<QPointer<QObject>> rest;
    for (QObject* child : children()) rest.append(child);
    for (const QPointer<QObject>& child : std::as_const(rest)) delete child.data();
}

void MainScreen::configure_startup(bool load_existing, bool enable_auto_save,
                                   bool enable_large_text) {
    startup_load_requested = load_existing;
    auto_save_enabled = enable_auto_save;
    large_text_enabled = enable_large_text;
}

// One go, in order; the screens that are not built yet are skipped where they would come.
void MainScreen::start() {
    if (world_) return;
    // The main game scene: the shelter view and its board set themselves up first.
    shelter_screen = load_main_scene(this);
    shelter_screen->set_time_domain(time_domain());
    set_draw_layer(shelter_screen, SHELTER_VIEW_LAYER);
    keep_filling_parent(shelter_screen);
    _create_gameplay_state();
    // The frame and every view in its layer, before anything is wired to them.
    _build_global_interface();
    // The save coordinator was configured by the world with every stateful manager.
    _connect_global_state();
    // The goal chain hears the facts of the game as it stands (ends with a goal screens' refresh).
    _synchronize_goal_facts();
    _setup_auto_save();
    _update_status_bar();
    shelter_screen->set_mobile_compact_mode(true);
    _sync_shelter_room_functions();
    _refresh_goal_ui();
    select_tab(TAB_SHELTER);
    // The readability passes over the tree as it now stands.
    _enforce_mobile_scale(this);
    _refresh_mobile_scroll_input(this);
    set_large_text_enabled(large_text_enabled);
    shell_ui.readability_applied = true;
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                &MainScreen::_on_application_state_changed);
    save_system_ready = true;
    if (startup_load_requested && save_manager && save_manager->has_save()) _load_game();
}

void MainScreen::_create_gameplay_state() {
    // The world builds a new game on the services' current date and weather: managers named and
    // made children of this screen in their order, the starting residents and stock (before
    // anything listens), the locations, the opening weather, the coordinator.
    world_ = std::make_unique<ShelterWorld>(
        this, shelter_screen ? shelter_screen->resident_tasks : nullptr);
    ShelterWorld& w = *world_;
    item_catalog = w.item_catalog.get();
    inventory = w.inventory;
    exploration_manager = w.exploration_manager;
    survival_manager = w.survival_manager;
    daily_survival_manager = w.daily_survival_manager;
    weather_gameplay = &w.weather_gameplay;
    shelter_climate_manager = w.shelter_climate_manager;
    room_level_state = &w.room_level_state;
    shelter_progression_manager = w.shelter_progression_manager;
    gate_state = w.gate_state;
    threat_manager = w.threat_manager;
    combat_manager = w.combat_manager;
    recruitment_manager = w.recruitment_manager;
    research_manager = w.research_manager;
    goal_manager = w.goal_manager;
    save_manager = w.save_manager;
    mortality_manager = w.mortality_manager;
    save_coordinator = &w.save_coordinator;
    resident_vitals = &w.resident_vitals;
    resident_metadata = &w.resident_metadata;
    locations = &w.locations;
    active_explorer_ids = &w.active_explorer_ids;
    driver_ = std::make_unique<DayCycleDriver>(w);
    driver_->set_room_upgrade_step(
        [this](qint64 day) { main_screen_management::_advance_room_upgrade_to_day(*this, day); });
    // The sound listens to the managers by itself; made before the wiring, its handlers run
    // first wherever both listen.
    audio_director = new GameAudioDirector(this);
    audio_director->configure(this);
    connect(audio_director, &GameAudioDirector::sound_played, this, &MainScreen::sound_played);
    // Everything is in place: the shelter view shows the fire, the research and the gate.
    _sync_fireplace_ui();
    _sync_building_ui();
    _sync_gate_ui();
}

qint64 MainScreen::last_calendar_absolute_day() const {
    return driver_ ? driver_->last_calendar_absolute_day : 1;
}

qint64 MainScreen::last_calendar_total_minutes() const {
    return driver_ ? driver_->last_calendar_total_minutes : 0;
}

qint64 MainScreen::pending_world_day_advances() const {
    return driver_ ? driver_->pending_world_day_advances : 0;
}

// Sent to the background: saved at once, but only once the game is up and only while the
// player keeps auto-save on.
void MainScreen::_on_application_state_changed(Qt::ApplicationState state) {
    if (state != Qt::ApplicationSuspended) return;
    _save_in_background();
}
