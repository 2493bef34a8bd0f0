/*
 * Turns shelter events and the shelter view's requests into changes on screen, as free functions
 * that get the main screen as their first argument. A handler for a request first asks the manager
 * concerned to change its state and stops if a manager it needs is absent. It then shows a toast,
 * redraws the panels that read the new state and, for lasting changes such as a started building,
 * queues an auto save last. The picture tables at the top are fixed lookups by key. The macro
 * lines at the end tie the functions to methods of the main screen.
 */
#include "main/modules/main_screen_management.h"

#include "main/main_screen.h"

#include "building/building_definition.h"
#include "building/room_level_state.h"
#include "building/shelter_progression_manager.h"
#include "common/game_ids.h"
#include "defense/shelter_gate_state.h"
#include "exploration/location_definition.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "main/resident_roster_tables.h"
#include "main/shelter_world.h"
#include "recruitment/recruitment_manager.h"
#include "research/research_manager.h"
#include "shelter/resident_task_controller.h"
#include "shelter/shelter_screen.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"

#include <QWidget>

namespace main_screen_management {

const IdTable<QString>& MANAGEMENT_ART_PATHS() {
    // The table is built on the first call and the same object is returned from then on, so
    // callers may keep the reference. The key list and the entries are written separately: a new
    // key belongs in both.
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
    // Keyed by the upgradable rooms, so a room added to UPGRADE_ROOM_IDS needs an icon entry here
    // as well.
    static const IdTable<QString> table(
        game_ids::UPGRADE_ROOM_IDS,
        {{game_ids::ROOM_HALL, QStringLiteral("assets/game/items/item_pistol_v1.png")},
         {game_ids::ROOM_KITCHEN, QStringLiteral("assets/game/items/item_canned_food_v1.png")},
         {game_ids::ROOM_WORKSHOP, QStringLiteral("assets/game/items/item_toolbox_v1.png")},
         {game_ids::ROOM_BEDROOM, QStringLiteral("assets/game/items/item_wood_plank_v1.png")}});
    return table;
}

// Shelter events. Each handler tells the player and asks for a save where one is due; the
// shelter view's syncs, the open tab's redraw and the advisor follow with their screens.

void _on_fireplace_changed(MainScreen& main, bool requested_lit, bool visibly_lit) {
    Q_UNUSED(requested_lit);
    Q_UNUSED(visibly_lit);
    // Neither flag is handed on, so the view is drawn from the state the sync reads for itself and
    // not from the event's arguments.
    main._sync_fireplace_ui();
}

// The shelter view's requests.

void _open_advance_day(MainScreen& main) {
    // This only leads the player to the overview page; the day does not advance here.
    main.select_tab(MainScreen::TAB_MANAGEMENT);
    main._select_management_section(MainScreen::MANAGEMENT_SECTION_OVERVIEW);
}

// The request is kept either way; without firewood the player is told it will not warm.
void _on_fireplace_toggle_requested(MainScreen& main, bool requested_lit) {
    ShelterClimateManager* climate = main.shelter_climate_manager;
    if (!climate || !main.inventory) return;
    // The wish is stored before the stock is looked at, because a shortage changes the message and
    // not the request.
    climate->set_fireplace_requested(requested_lit, main.inventory);
    main._sync_fireplace_ui();
    const QString firewood =
        climate->config() ? climate->config()->firewood_item_id : QStringLiteral("firewood");
    // Only lighting can run short. A request to light with 0 firewood gives the shortage text,
    // with 1 it gives the confirmation, and a request to put the fire out is confirmed even with 0
    // in stock.
    if (requested_lit && main.inventory->get_quantity(firewood) <= 0)
        main._show_toast(QStringLiteral("柴火不足，壁炉无法为今晚供暖"));
    else
        main._show_toast(QStringLiteral("已设置今晚%1壁炉")
                             .arg(requested_lit ? QStringLiteral("点燃") : QStringLiteral("熄灭")));
}

void _on_building_track_requested(MainScreen& main, const QString& building_id) {
    // A missing manager and a refused project both end here without a toast, so the message
    // appears only when tracking really began.
    if (!main.shelter_progression_manager ||
        !main.shelter_progression_manager->track_project(building_id, main.inventory))
        return;
    main._show_toast(QStringLiteral("已追踪%1的建设材料").arg(main._building_name(building_id)));
}

// The builders are everyone on `repair`, in id order, except the one pinned to a running room
// upgrade: the two constructions never share a builder. They are pinned there until it is done.
// With nobody on the post, the residents tab's builder pick takes over.
void _on_building_build_requested(MainScreen& main, const QString& building_id) {
    ShelterProgressionManager* buildings = main.shelter_progression_manager;
    ShelterWorld* world = main.world();
    if (!buildings || !world) return;
    // The guard lives until the function returns, so it also spans the early exits below.
    const MainScreen::RedrawBurst burst(main);  // every material paid, then the cards once
    const Record posts = main._get_task_assignments();
    // The list counts only while an upgrade is running; without one nobody is held back. With a, b
    // and c on repair and b pinned to a running upgrade, the builders become a and c.
    const QStringList upgrade_builders =
        main.room_level_state && !main.room_level_state->active_upgrade_room_id.isEmpty()
            ? main.room_level_state->assigned_builder_ids
            : QStringList();
    QStringList builders;
    // The type test has to come first, since get_ref demands that the value is a string; an
    // assignment of another type is passed over.
    for (const auto& [id, task] : posts.items())
        if (task.is_string() && task.get_ref<const std::string&>() == to_std(game_ids::TASK_REPAIR) &&
            !upgrade_builders.contains(to_qstring(id)))
            builders << to_qstring(id);
    builders.sort();
    if (builders.isEmpty()) {
        main._route_to_builder_assignment(building_id);
        return;
    }
    // On refusal nobody has been locked and no save is queued, so the residents on repair stay
    // free to be moved.
    if (!buildings->start_building(building_id, main.inventory, builders, world->today())) {
        main._show_toast(QStringLiteral("材料不足，无法开始建设"));
        return;
    }
    const BuildingDefinition* definition = buildings->find_definition(building_id);
    // A definition that cannot be found affects only this text, which then says 0 days; the
    // building has already started.
    main._show_toast(QStringLiteral("%1已开工 · %2名居民占用%3天")
                         .arg(main._building_name(building_id))
                         .arg(builders.size())
                         .arg(definition ? definition->build_duration_days : 0));
    // Locking waits until the start has succeeded. The save is queued after the loop, so the locks
    // are already set when it is asked for.
    for (const QString& id : builders)
        world->resident_tasks->set_resident_task_locked(id, game_ids::TASK_REPAIR, true);
    main._queue_auto_save(QStringLiteral("construction_started"));
}

namespace {

QString name_of(const QString& resident_id) {
    return ResidentRosterTables::display_name_of(resident_id);
}

// An unknown location, or a missing location list, yields the id itself, so the toast still names
// something.
QString location_name(const MainScreen& main, const QString& location_id) {
    if (main.locations)
        for (const LocationDefinition& location : *main.locations)
            if (location.location_id == location_id) return location.display_name;
    return location_id;
}

// Source ids other than the three listed get the general wording for a survivor event.
QString recruitment_route(const QString& source_id) {
    if (source_id == QStringLiteral("radio_rescue")) return QStringLiteral("无线电营救");
    if (source_id == QStringLiteral("search")) return QStringLiteral("外出搜索");
    if (source_id == QStringLiteral("visitor")) return QStringLiteral("随机来访");
    return QStringLiteral("幸存者事件");
}

}  // namespace

void _on_visitor_arrived(MainScreen& main, const Record& snapshot) {
    main._show_toast(QStringLiteral("%1来到庇护所门外，请前往人物页决定如何回应")
                         .arg(rec::get_text(snapshot, "display_name")));
    main._refresh_recruitment_panel();
}

void _on_visitor_resolved(MainScreen& main, const QString& outcome_id, const Record& snapshot) {
    const QString name = rec::get_text(snapshot, "display_name", QStringLiteral("访客"));
    // Only the two known outcomes have their own text; any other id falls through to a neutral
    // message, and the panel is redrawn in each case.
    if (outcome_id == QStringLiteral("helped"))
        main._show_toast(QStringLiteral("你给了%1一份绷带，对方道谢后离开").arg(name));
    else if (outcome_id == QStringLiteral("refused"))
        main._show_toast(QStringLiteral("你拒绝了%1的来访，对方短期内不会再次上门").arg(name));
    else
        main._show_toast(QStringLiteral("来访事件已经处理"));
    main._refresh_recruitment_panel();
}

void _on_recruitment_signal_found(MainScreen& main, const Record& snapshot) {
    main._show_toast(QStringLiteral("无线电收到%1的求救信号：%2")
                         .arg(rec::get_text(snapshot, "display_name", QStringLiteral("幸存者")),
                              location_name(main, rec::get_text(snapshot, "location_id"))));
    main._refresh_recruitment_panel();
}

void _on_resident_recruited(MainScreen& main, const QString& resident_id,
                            const QString& source_id) {
    RecruitmentManager* recruitment = main.recruitment_manager;
    if (!recruitment) return;
    // The goal gets the total number of recruits and not a step of one, so handling the same
    // recruit twice reports the same figure. Recruitment goes on without a goal manager.
    if (main.goal_manager)
        main.goal_manager->set_progress(QStringLiteral("recruited_resident_count"),
                                        recruitment->recruited_ids.size());
    // The newcomer's runtime state is set up before the resident is selected and the views are
    // redrawn, as those views are about to show this resident.
    main._ensure_resident_runtime(resident_id, true, recruitment->recruited_absolute_day);
    main.selected_status_resident_id = resident_id;
    main._refresh_resident_ui_availability();
    main._show_toast(QStringLiteral("%1通过%2加入庇护所，已纳入配给、任务和战斗")
                         .arg(name_of(resident_id), recruitment_route(source_id)));
    main._refresh_status_view();
    main._sync_shelter_room_functions();
    main._refresh_recruitment_panel();
    main._queue_auto_save(QStringLiteral("resident_recruited"));
}

// The world's rule step (countdown, the new level on the buildings and the gate, the builders
// freed); a finished upgrade changes what the rooms' lines read.
void _on_research_completed(MainScreen& main, const QString& path_id) {
    // The value is 1 whichever path was finished, so it works as a done mark and not as a count.
    if (main.goal_manager)
        main.goal_manager->set_progress(QStringLiteral("completed_core_research"), 1);
    main._sync_research_visual();
    const ResearchManager* research = main.research_manager;
    // The warning path's id comes from the configuration, with a built-in id when there is none.
    // Any other path gets the danger sense text, so a third path would need its own branch.
    const QString warning_path = research && research->config
                                     ? research->config->warning_path_id
                                     : QStringLiteral("monster_warning_array");
    main._show_toast(path_id == warning_path
                         ? QStringLiteral("怪物预警阵列已永久安装，恶劣天气下也能显示精确威胁压力")
                         : QStringLiteral("危险感知研究已永久完成，可以配置给一名居民"));
    main._refresh_research_panel();
    main._refresh_status_view();
    main._queue_auto_save(QStringLiteral("research_completed"));
}

void _on_ability_equipped(MainScreen& main, const QString& resident_id, const QString& ability_id) {
    Q_UNUSED(ability_id);
    // The text is fixed and describes danger sense whichever ability id arrives.
    main._show_toast(QStringLiteral("%1已配置危险感知：探索情报增强，每场战斗自动闪避一次")
                         .arg(name_of(resident_id)));
    main._refresh_status_view();
    main._refresh_research_panel();
    main._queue_auto_save(QStringLiteral("ability_equipped"));
}

}  // namespace main_screen_management

// This overload is declared through QV_MAIN_SCREEN_MANAGEMENT_OVERLOADS and not through the method
// list, so it is written by hand and passes on to the form with a room id.
void MainScreen::_open_workshop() { _open_workshop(QString()); }

// The namespace has to be set before the list is expanded on the next line, as it tells the
// forwarders where the functions live.
#define QV_MODULE_NAMESPACE main_screen_management
QV_MAIN_SCREEN_MANAGEMENT_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
