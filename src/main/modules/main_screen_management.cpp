#include "main/modules/main_screen_management.h"

#include "main/main_screen.h"

#include "common/game_ids.h"

namespace main_screen_management {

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
