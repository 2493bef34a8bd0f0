#pragma once
// The explore tab and the expedition: the region map, the party and departure checks, the
// search screen's loot and the way home.

#include "main/modules/module_methods.h"

#include "common/id_table.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

class MainScreen;
class KitButton;
class KitLabel;
class KitProgressBar;
class QLineEdit;
class QWidget;
class TintedPicture;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_EXPLORATION_METHODS(X)

// The module's interface elements, held by the main screen as its `exploration_ui`.
struct ExplorationUi {
    QWidget* location_selector = nullptr;
    QWidget* explorer_selector = nullptr;
    TintedPicture* location_image = nullptr;
    TintedPicture* location_preview_image = nullptr;
    QWidget* location_mission_hero = nullptr;
    TintedPicture* location_hero_backdrop = nullptr;
    QWidget* location_title = nullptr;
    QWidget* location_description = nullptr;
    KitLabel* location_state_label = nullptr;
    KitLabel* location_weather_label = nullptr;
    KitProgressBar* location_resource_bar = nullptr;
    KitLabel* location_resource_label = nullptr;
    QWidget* location_resource_preview = nullptr;
    QList<QWidget*> location_resource_preview_slots;
    QList<TintedPicture*> location_resource_preview_icons;
    QList<KitLabel*> location_resource_preview_names;
    QList<KitLabel*> location_resource_preview_tiers;

    QWidget* map_scene_layer = nullptr;
    QWidget* map_shelter_marker = nullptr;
    QWidget* map_route_line = nullptr;
    QWidget* map_detail_panel = nullptr;
    QWidget* map_mission_body = nullptr;
    KitButton* map_detail_toggle_button = nullptr;

    QLineEdit* seed_input = nullptr;
    KitButton* start_exploration_button = nullptr;
    KitButton* stay_home_button = nullptr;
    KitLabel* departure_feedback_label = nullptr;
    QWidget* departure_forecast = nullptr;
    KitLabel* departure_return_value = nullptr;
    KitLabel* departure_risk_value = nullptr;
    KitLabel* departure_capacity_value = nullptr;
    KitLabel* departure_weapon_label = nullptr;

    QHash<QString, KitButton*> location_card_buttons;
    QHash<QString, KitButton*> explorer_card_buttons;
};

namespace main_screen_exploration {

// The region map of the explore tab. Positions are fractions of the map area (x from the left,
// y from the top) and place the centre of a marker.
inline const QString EXPLORATION_MAP_PATH =
    QStringLiteral("assets/game/locations/wasteland_region_map_v2.png");
inline const QPointF SHELTER_MAP_POSITION = QPointF(0.18, 0.74);
const IdTable<QPointF>& LOCATION_MAP_POSITIONS();
// The names on the markers of a compact map.
const IdTable<QString>& LOCATION_MAP_SHORT_NAMES();

QV_MAIN_SCREEN_EXPLORATION_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_exploration
