#pragma once
// The explore tab and the expedition: the region map, the party and departure checks, the
// search screen's loot and the way home. Split by panel: expedition control
// (main_screen_exploration.cpp), departure checks and planning figures (_planning.cpp) and the
// explore view with its map layout (_view.cpp). The list below is the only place the module's
// functions are named; it declares them, the main screen's methods and the forwarders.

#include "main/modules/module_methods.h"

#include "common/id_table.h"
#include "common/record.h"
#include "main/modules/view_tone.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>

class MainScreen;
class ExplorationSession;
class KitButton;
class KitLabel;
class LocationDefinition;
class QComboBox;
class QLineEdit;
class QWidget;
class RegionMapLayout;
class StylePanel;
class TintedPicture;

// What the mission dock and the map cards show for the chosen place, worked out from the
// managers and the player's picks; `_update_location_preview` only draws it.
struct LocationPreviewFigures {
    struct ResourceSlot {
        QString name;
        QString tier;
        QString icon_path;
        QString tooltip;
    };
    struct LocationCard {
        bool enabled = false;
        bool selected = false;
    };
    struct ExplorerCard {
        bool shown = false;  // the resident has vitals
        QString text;
        QString tooltip;
        bool enabled = false;
        bool selected = false;  // in the party
    };
    // How the departure button looks: ready, ready despite a warning, or blocked.
    enum class StartLook { Ready, Warning, Blocked };

    bool has_location = false;  // nothing else is filled without one
    QString map_picture_path;
    QString picture_path;
    QString title;
    QString title_tooltip;
    QString weather_text;
    QString weather_tooltip;
    QString resource_text;
    QString resource_tooltip;
    QList<ResourceSlot> resources;  // at most one per preview slot
    bool expedition_live = false;
    QHash<QString, LocationCard> location_cards;  // by location id
    QHash<QString, ExplorerCard> explorer_cards;  // by resident id
    QString state_text;
    QString state_tooltip;
    QString party_heading;
    QString return_text;
    QString risk_text;
    ViewTone risk_tone = ViewTone::Text;
    QString capacity_text;
    QString weapon_text;
    ViewTone weapon_tone = ViewTone::Text;
    bool can_start = false;  // nothing stops the departure
    bool feedback_shown = false;
    QString feedback_text;
    QString feedback_tooltip;
    QString start_text;
    QString start_tooltip;
    StartLook start_look = StartLook::Blocked;
    bool rest_shown = false;
    QString rest_text;
    QString rest_resident_id;  // the member the rest button would send to bed
    bool rest_enabled = false;
};

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_EXPLORATION_METHODS(X)                                                      \
    X(void, _start_exploration, (), ())                                                            \
    X(void, _choose_exploration_stage_option, (const QString& option_id), (option_id))             \
    X(void, _search_current_location, (), ())                                                      \
    X(void, _confirm_return, (), ())                                                               \
    X(void, _abandon_exploration, (), ())                                                          \
    X(void, _stay_home_and_rest, (), ())                                                           \
    X(void, _refresh_loot_list, (), ())                                                            \
    X(void, _update_loot_weight, (), ())                                                           \
    X(void, _on_loot_toggled, (bool selected, int loot_index), (selected, loot_index))             \
    X(void, _change_loot_quantity, (int loot_index, int delta), (loot_index, delta))               \
    X(void, _toggle_all_loot, (), ())                                                              \
    X(Record, _weather_exploration_context, (const LocationDefinition* location), (location))      \
    X(const LocationDefinition*, _selected_location, (), ())                                       \
    X(double, _selected_capacity, (), ())                                                          \
    X(QString, _explorer_names, (const QStringList& resident_ids), (resident_ids))                 \
    X(void, _set_active_explorers_external, (bool external), (external))                           \
    X(QStringList, _active_party_ids, (), ())                                                      \
    X(bool, _all_loot_selected, (const ExplorationSession* session), (session))                    \
    X(void, _add_residents_to_selector, (QComboBox * selector), (selector))                        \
    X(double, _travel_energy_cost, (), ())                                                         \
    X(double, _search_energy_cost, (), ())                                                         \
    X(Record, _selected_explorer_departure_issue, (), ())                                          \
    X(Record, _exploration_start_issue, (const LocationDefinition* location), (location))          \
    X(QStringList, _available_departure_weapons, (), ())                                           \
    X(Record, _exploration_return_timing, (const LocationDefinition* location), (location))        \
    X(Record, _departure_risk_summary, (const LocationDefinition* location), (location))           \
    X(QList<Record>, _location_resource_preview, (const LocationDefinition* location), (location)) \
    X(QWidget*, _build_explore_view, (), ())                                                       \
    X(void, _refresh_explore_view, (), ())                                                         \
    X(LocationPreviewFigures, _location_preview_figures, (), ())                                   \
    X(void, _update_location_preview, (), ())                                                      \
    X(void, _set_map_detail_expanded, (bool expanded), (expanded))                                 \
    X(void, _select_location_card, (const QString& location_id), (location_id))                    \
    X(void, _select_explorer_card, (const QString& resident_id), (resident_id))                    \
    X(QString, _location_display_name, (const QString& location_id), (location_id))                \
    X(QString, _tracked_item_hint, (const QString& item_id), (item_id))                            \
    X(QString, _location_project_hint, (const LocationDefinition* location), (location))           \
    X(void, _refresh_map_overlay_geometry, (), ())                                                 \
    X(void, _ensure_mission_dock_clearance, (), ())

// The module's interface elements, held by the main screen as its `exploration_ui`.
struct ExplorationUi {
    QComboBox* explorer_selector = nullptr;  // hidden resident picker
    TintedPicture* location_image = nullptr;
    QWidget* scene_shade = nullptr;
    QWidget* map_header = nullptr;
    KitLabel* map_page_title = nullptr;
    TintedPicture* location_preview_image = nullptr;
    QWidget* location_mission_hero = nullptr;
    TintedPicture* location_hero_backdrop = nullptr;
    KitLabel* location_eyebrow = nullptr;
    KitLabel* location_title = nullptr;
    KitLabel* location_state_label = nullptr;
    KitLabel* location_weather_label = nullptr;
    KitLabel* location_resource_label = nullptr;
    QWidget* location_resource_preview = nullptr;
    QList<QWidget*> location_resource_preview_slots;
    QList<TintedPicture*> location_resource_preview_icons;
    QList<KitLabel*> location_resource_preview_names;
    QList<KitLabel*> location_resource_preview_tiers;

    QWidget* map_scene_layer = nullptr;
    KitButton* map_shelter_marker = nullptr;
    QWidget* map_route_line = nullptr;
    StylePanel* map_detail_panel = nullptr;  // "MapMissionDock"
    QWidget* map_mission_content = nullptr;
    QWidget* map_mission_body = nullptr;
    KitButton* map_detail_toggle_button = nullptr;
    RegionMapLayout* map_layout = nullptr;

    QLineEdit* seed_input = nullptr;  // hidden; the base seed of every expedition
    KitLabel* departure_party_heading = nullptr;
    KitButton* start_exploration_button = nullptr;
    KitButton* stay_home_button = nullptr;
    QString stay_home_resident_id;  // the member the rest button would send to bed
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
inline constexpr qint64 BASE_EXPEDITION_SEED = 20260718;
inline constexpr int MAX_PARTY_SIZE = 4;
inline constexpr int STAY_HOME_REST_MINUTES = 360;
const IdTable<QPointF>& LOCATION_MAP_POSITIONS();
// The names on the markers of a compact map.
const IdTable<QString>& LOCATION_MAP_SHORT_NAMES();

// The expedition that has not ended yet, or null.
ExplorationSession* unfinished_session(const MainScreen& main);

QV_MAIN_SCREEN_EXPLORATION_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_exploration
