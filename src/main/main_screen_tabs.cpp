// Tabs and routes: which views a tab shows, the openers the shelter view calls, and the cancel
// key that closes the workshop first, then the goal centre.

#include "main/main_screen.h"

#include "exploration/exploration_manager.h"
#include "exploration/exploration_session.h"
#include "shelter/shelter_exterior_threat_layer.h"
#include "shelter/shelter_screen.h"
#include "ui/kit_button.h"
#include "ui/settle_layouts.h"

#include <QKeyEvent>

// An id outside TAB_IDS leaves the current tab as it is. When _show_tab returns, its own burst has
// ended, so unless an outer burst or a settlement still holds them, the marked redraws have run
// before the layouts are settled.
void MainScreen::select_tab(const QString& tab_id) {
    if (!TAB_IDS.contains(tab_id)) return;
    _show_tab(tab_id);
    // The tab comes up whole in its first frame, not laid out again in a second one.
    const ShellUi& ui = shell_ui;
    for (QWidget* view : {ui.explore_view, ui.search_view, ui.comm_view, ui.status_view,
                          ui.management_view, ui.warehouse_view})
        if (view && !view->isHidden()) settle_layouts(view);
}

void MainScreen::_show_tab(const QString& tab_id) {
    // The tab shown is drawn once, however many of its parts ask (its own show among them).
    const RedrawBurst burst(*this);
    // Tested before current_tab is overwritten, because it needs the old tab and the new one.
    // Choosing the status tab again keeps the pending builder choice; going to another tab drops
    // it.
    if (current_tab == TAB_STATUS && tab_id != TAB_STATUS && !pending_builder_project_id.isEmpty()) {
        pending_builder_project_id.clear();
        pending_recommended_builder_id.clear();
    }
    current_tab = tab_id;
    _build_tab_view(tab_id);
    ShellUi& ui = shell_ui;
    if (ui.workshop_view) ui.workshop_view->hide();

    const ExplorationSession* session =
        exploration_manager ? exploration_manager->current_session() : nullptr;
    // A finished session counts as not running, so the explore tab goes back from the search view
    // to the explore view.
    const bool search_running = session != nullptr && !session->is_finished;

    // The warehouse tab keeps the shelter view up behind it, so _view_shown still lets the
    // building cards, room functions and fireplace redraw there.
    const bool shelter_visible = tab_id == TAB_SHELTER || tab_id == TAB_WAREHOUSE;
    if (shelter_screen) {
        shelter_screen->setVisible(shelter_visible);
        if (shelter_screen->exterior_threat_layer)
            shelter_screen->exterior_threat_layer->set_active(tab_id == TAB_SHELTER);
    }
    const auto show = [](QWidget* view, bool visible) {
        if (view) view->setVisible(visible);
    };
    show(ui.explore_view, tab_id == TAB_EXPLORE && !search_running);
    show(ui.search_view, tab_id == TAB_EXPLORE && search_running);
    show(ui.comm_view, tab_id == TAB_COMM);
    show(ui.status_view, tab_id == TAB_STATUS);
    show(ui.management_view, tab_id == TAB_MANAGEMENT);
    show(ui.warehouse_view, tab_id == TAB_WAREHOUSE);
    show(ui.shelter_survival_strip, tab_id == TAB_SHELTER);

    // Visibility is set first, since the redraw checks read it. The burst is still open here, so
    // this call only marks the room summaries; they are drawn when the burst ends.
    if (tab_id == TAB_SHELTER) _sync_shelter_room_functions();
    if (tab_id == TAB_STATUS || tab_id == TAB_MANAGEMENT) _refresh_status_view();
    if (tab_id == TAB_EXPLORE && search_running) _refresh_loot_list();
    if (tab_id == TAB_EXPLORE && !search_running) {
        _set_map_detail_expanded(false);
        _refresh_explore_view();
    }
    if (tab_id == TAB_WAREHOUSE) _refresh_warehouse_view();

    for (auto it = ui.navigation_buttons.cbegin(); it != ui.navigation_buttons.cend(); ++it) {
        // The warehouse belongs to the shelter, so on TAB_WAREHOUSE the TAB_SHELTER button is lit
        // as well.
        const bool lit = it.key() == tab_id || (it.key() == TAB_SHELTER && tab_id == TAB_WAREHOUSE);
        _set_navigation_button_selected(it.value(), lit);
    }
}

void MainScreen::_open_shelter_warehouse() { select_tab(TAB_WAREHOUSE); }

void MainScreen::_open_shelter_room_tasks(const QString& room_id) {
    if (room_id == game_ids::ROOM_HALL) {
        select_tab(TAB_COMM);
    } else if (room_id == game_ids::ROOM_WORKSHOP) {
        _open_workshop(QString());
    } else {
        // Any room other than the hall and the workshop, an unknown id included, ends up here.
        select_tab(TAB_STATUS);
        _select_resident_overview(STATUS_OVERVIEW_ROLES);
    }
}

void MainScreen::_open_resident_tasks(const QString& resident_id) {
    if (resident_vitals == nullptr || !resident_vitals->contains(resident_id)) return;
    // Set before the tab is selected, so the status view is drawn with this resident already
    // chosen.
    selected_status_resident_id = resident_id;
    select_tab(TAB_STATUS);
    _select_status_resident_card(resident_id);
    _select_status_section(STATUS_SECTION_TASKS);
}

// Closes at most one view per key press; false lets the key go on to QWidget.
bool MainScreen::_handle_cancel() {
    if (shell_ui.workshop_view && shell_ui.workshop_view->isVisible()) {
        _close_workshop();
        return true;
    }
    if (goals_ui.goal_center_view && !goals_ui.goal_center_view->isHidden()) {
        _close_goal_center();
        return true;
    }
    return false;
}

void MainScreen::keyPressEvent(QKeyEvent* event) {
    // The key is compared first, so other keys never close anything.
    if ((event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) && _handle_cancel()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
