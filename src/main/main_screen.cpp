#include "main/main_screen.h"

#include "building/building_catalog.h"
#include "common/game_ids.h"
#include "defense/gate_config.h"
#include "goals/player_goal_catalog.h"
#include "items/item_catalog.h"
#include "recruitment/recruitment_config.h"
#include "research/research_config.h"
#include "survival/daily_survival_config.h"
#include "survival/resident_mortality_config.h"
#include "survival/shelter_climate_config.h"
#include "threat/threat_config.h"
#include "ui/stepped_time.h"
#include "ui/texture_cache.h"
#include "weather/weather_gameplay_config.h"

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
      WAREHOUSE_ROOM_TEXTURE(
          TextureCache::shared().load(main_screen_warehouse::WAREHOUSE_ROOM_TEXTURE_PATH)),
      STATUS_BACKDROP_TEXTURE(
          TextureCache::shared().load(main_screen_residents::STATUS_BACKDROP_TEXTURE_PATH)),
      MANAGEMENT_BACKDROP_TEXTURE(
          TextureCache::shared().load(main_screen_management::MANAGEMENT_BACKDROP_TEXTURE_PATH)),
      ROOM_FUNCTION_ICONS_FOR_MAIN(load_room_function_icons()),
      time_domain_(std::make_unique<TimeDomain>()) {
    setObjectName(QStringLiteral("MainScreen"));
}

MainScreen::~MainScreen() = default;

void MainScreen::select_tab(const QString& tab_id) {
    if (!TAB_IDS.contains(tab_id)) return;
    current_tab = tab_id;
}
