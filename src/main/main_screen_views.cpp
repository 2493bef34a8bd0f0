// When the views redraw: notices mark what they change, and what is shown is drawn once per
// change. A settlement (the driver knows when one runs) or a burst of notices holds the redraws
// until it ends; a view put away keeps its mark until it is shown again.

#include "main/day_cycle_driver.h"
#include "main/main_screen.h"
#include "main/shelter_world.h"
#include "shelter/shelter_screen.h"

#include <QWidget>

namespace {

constexpr MainScreen::Views TAB_VIEWS =
    MainScreen::VIEW_RESIDENTS | MainScreen::VIEW_MANAGEMENT | MainScreen::VIEW_WAREHOUSE |
    MainScreen::VIEW_WAREHOUSE_DETAIL | MainScreen::VIEW_EXPLORE |
    MainScreen::VIEW_EXPLORE_PREVIEW | MainScreen::VIEW_COMM;

// What the shelter view is handed.
constexpr MainScreen::Views SHELTER_VIEWS = MainScreen::VIEW_BUILDING_CARDS |
                                            MainScreen::VIEW_ROOM_FUNCTIONS |
                                            MainScreen::VIEW_FIREPLACE;
// Shown with the shelter tab only.
constexpr MainScreen::Views SHELTER_TAB_VIEWS = SHELTER_VIEWS | MainScreen::VIEW_SURVIVAL_STRIP;

bool up(const QWidget* view) { return view != nullptr && !view->isHidden(); }

}  // namespace

MainScreen::RedrawBurst::RedrawBurst(MainScreen& main) : main_(main) { ++main_.redraw_bursts_; }

MainScreen::RedrawBurst::~RedrawBurst() {
    if (--main_.redraw_bursts_ == 0) main_._redraw_stale_views();
}

MainScreen::PostMapHold::PostMapHold(MainScreen& main) : main_(main) { ++main_.post_map_holds_; }

MainScreen::PostMapHold::~PostMapHold() {
    if (--main_.post_map_holds_ == 0) main_.held_post_map_.reset();
}

const Record* MainScreen::_held_post_map() {
    if (post_map_holds_ == 0 || !world_) return nullptr;
    if (!held_post_map_) {
        ++redraw_counts.post_map;
        held_post_map_ = world_->_get_task_assignments();
    }
    return &*held_post_map_;
}

bool MainScreen::_redraws_held() const {
    return redraw_bursts_ > 0 || (driver_ && driver_->is_settling());
}

bool MainScreen::_view_shown(View view) const {
    // What the shelter view is handed is drawn while it is up (the shelter and warehouse tabs).
    if (view & SHELTER_VIEWS) return shelter_screen == nullptr || up(shelter_screen);
    if (view == VIEW_SURVIVAL_STRIP)
        return shell_ui.shelter_survival_strip == nullptr || up(shell_ui.shelter_survival_strip);
    if (!(view & TAB_VIEWS)) return true;
    switch (view) {
        case VIEW_RESIDENTS:
            return up(shell_ui.status_view);
        case VIEW_MANAGEMENT:
            return up(shell_ui.management_view);
        case VIEW_WAREHOUSE:
        case VIEW_WAREHOUSE_DETAIL:
            return up(shell_ui.warehouse_view);
        case VIEW_EXPLORE:
        case VIEW_EXPLORE_PREVIEW:
            return up(shell_ui.explore_view);
        case VIEW_COMM:
            return up(shell_ui.comm_view);
        default:
            return true;
    }
}

void MainScreen::_views_changed(Views views) {
    stale_views_ |= views;
    _redraw_stale_views();
}

bool MainScreen::_redraw_waits(Views views) {
    // What shows with the shelter tab only waits while it is put away, asked for directly or not.
    bool put_away = (views & SHELTER_TAB_VIEWS) == views;
    for (unsigned bit = 1; put_away && bit != 0 && bit <= views; bit <<= 1)
        if ((views & bit) && _view_shown(View(bit))) put_away = false;
    if (_redraws_held() || put_away) {
        stale_views_ |= views;
        return true;
    }
    for (unsigned bit = 1; bit != 0 && bit <= views; bit <<= 1)
        if ((views & bit) && _view_shown(View(bit))) stale_views_ &= ~bit;
    return false;
}

void MainScreen::_redraw_stale_views() {
    if (_redraws_held() || redrawing_) return;
    redrawing_ = true;
    const PostMapHold hold(*this);
    // The marks of `views` that are shown.
    const auto due = [this](Views views) {
        Views shown = 0;
        for (unsigned bit = 1; bit != 0 && bit <= views; bit <<= 1)
            if ((views & bit & stale_views_) && _view_shown(View(bit))) shown |= bit;
        return shown;
    };
    // Takes them off; true when there was one to draw.
    const auto take = [this, &due](Views views) {
        const Views taken = due(views);
        stale_views_ &= ~taken;
        return taken != 0;
    };
    // A redraw that sets off a notice of its own is followed by what that notice marked.
    for (int round = 0; round < 3 && due(stale_views_) != 0; ++round) {
        if (take(VIEW_FIREPLACE)) _sync_fireplace_ui();
        if (take(VIEW_BUILDING_CARDS)) _sync_building_ui();
        if (take(VIEW_ROOM_FUNCTIONS)) _sync_shelter_room_functions();
        if (take(VIEW_STATUS_BAR)) _update_status_bar();
        if (take(VIEW_SURVIVAL_STRIP)) _refresh_shelter_survival_strip();
        if (take(VIEW_NEXT_STEP)) _refresh_primary_action();
        if (take(VIEW_RESIDENTS | VIEW_MANAGEMENT)) _refresh_status_view();
        if (take(VIEW_COMM)) _refresh_recruitment_panel();
        // The whole warehouse covers its detail, the whole explore tab its preview.
        const bool whole_warehouse = due(VIEW_WAREHOUSE) != 0;
        if (take(VIEW_WAREHOUSE | VIEW_WAREHOUSE_DETAIL)) {
            if (whole_warehouse)
                _refresh_warehouse_view();
            else
                _refresh_item_detail();
        }
        const bool whole_explore = due(VIEW_EXPLORE) != 0;
        if (take(VIEW_EXPLORE | VIEW_EXPLORE_PREVIEW)) {
            if (whole_explore)
                _refresh_explore_view();
            else
                _update_location_preview();
        }
    }
    redrawing_ = false;
}
