#include "main/modules/main_screen_management.h"

#include "main/main_screen.h"

#include "common/game_ids.h"

namespace main_screen_management {

const IdTable<QString>& MANAGEMENT_ART_PATHS() {
    static const IdTable<QString> table(
        MANAGEMENT_ART_KEYS,
        {{QStringLiteral("goal"),
          QStringLiteral("assets/game/shelter/surface_security_yard_clear_v1.png")},
         {QStringLiteral("supply"),
          QStringLiteral("assets/game/shelter/kitchen_room_clear_v6.png")},
         {QStringLiteral("defense"),
          QStringLiteral("assets/game/shelter/surface_security_yard_fog_v1.png")},
         {QStringLiteral("night"),
          QStringLiteral("assets/game/shelter/communal_hall_snow_fire_lit_v2.png")}});
    return table;
}

const IdTable<QString>& MANAGEMENT_ICON_PATHS() {
    static const IdTable<QString> table(
        MANAGEMENT_ICON_KEYS,
        {{QStringLiteral("overview"), QStringLiteral("assets/game/items/item_toolbox_v1.png")},
         {QStringLiteral("survival"), QStringLiteral("assets/game/items/item_firewood_v1.png")},
         {QStringLiteral("supply"), QStringLiteral("assets/game/items/item_clean_water_v1.png")},
         {QStringLiteral("defense"), QStringLiteral("assets/game/items/item_pistol_v1.png")}});
    return table;
}

const IdTable<QString>& ROOM_FUNCTION_ICON_PATHS() {
    static const IdTable<QString> table(
        game_ids::UPGRADE_ROOM_IDS,
        {{QStringLiteral("hall"), QStringLiteral("assets/game/items/item_pistol_v1.png")},
         {QStringLiteral("kitchen"), QStringLiteral("assets/game/items/item_canned_food_v1.png")},
         {QStringLiteral("workshop"), QStringLiteral("assets/game/items/item_toolbox_v1.png")},
         {QStringLiteral("bedroom"), QStringLiteral("assets/game/items/item_wood_plank_v1.png")}});
    return table;
}

// The section's page comes with the management tab; for now the choice is kept.
void _select_management_section(MainScreen& main, const QString& section_id) {
    if (!MainScreen::MANAGEMENT_SECTION_IDS.contains(section_id)) return;
    main.current_management_section = section_id;
}

// The overlay comes with the workshop; for now the choice of room and the tab are kept.
void _open_workshop(MainScreen& main, const QString& room_id) {
    if (game_ids::UPGRADE_ROOM_IDS.contains(room_id)) main.selected_workshop_room_id = room_id;
    main.pending_workshop_builder_id.clear();
    main.select_tab(MainScreen::TAB_SHELTER);
}

}  // namespace main_screen_management

void MainScreen::_open_workshop() { _open_workshop(QString()); }

#define QV_MODULE_NAMESPACE main_screen_management
QV_MAIN_SCREEN_MANAGEMENT_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
