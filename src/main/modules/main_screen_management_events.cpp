// The main screen's answers to the shelter's services as they change on their own, mostly while
// a day passes: a toast where the player should know, goal facts, the builders freed, the tabs
// that show the change marked for a redraw and an auto-save where the change is for good. The syncs
// push what the shelter view draws; the view never reads the services itself. Sounds for the same
// events are the audio director's.

#include "main/modules/main_screen_management.h"

#include "main/main_screen.h"

#include "building/building_definition.h"
#include "building/room_level_state.h"
#include "building/shelter_progression_manager.h"
#include "defense/shelter_gate_state.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "main/shelter_world.h"
#include "research/research_manager.h"
#include "shelter/resident_task_controller.h"
#include "shelter/shelter_screen.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"


namespace main_screen_management {

namespace {

QString threat_outcome_text(const QString& outcome) {
    if (outcome == ThreatManager::OUTCOME_FULL) return QStringLiteral("完整抵挡");
    if (outcome == ThreatManager::OUTCOME_STRAINED) return QStringLiteral("勉强抵挡");
    if (outcome == ThreatManager::OUTCOME_BREACH) return QStringLiteral("防线突破");
    return outcome;
}

// The residents and management tabs redraw as a whole, whichever of them is shown.
void refresh_shown_tab(MainScreen& main) {
    main._views_changed(MainScreen::VIEW_RESIDENTS | MainScreen::VIEW_MANAGEMENT);
}

bool anyone_on_repair(MainScreen& main) {
    const Record posts = main._get_task_assignments();
    for (const auto& [id, task] : posts.items()) {
        Q_UNUSED(id);
        if (task.is_string() && task.get_ref<const std::string&>() == to_std(game_ids::TASK_REPAIR)) return true;
    }
    return false;
}

// The manager's snapshot with what the construction card needs on top: material names, and
// whether materials and workers allow a start. A running project counts as ready on both.
Record building_project_card(MainScreen& main, const QString& building_id,
                             bool builder_on_post) {
    const ShelterProgressionManager* buildings = main.shelter_progression_manager;
    Record card = buildings->project_snapshot(building_id, main.inventory);
    if (!card.is_object() || card.empty()) return card;
    Record requirements = Record::array();
    for (Record requirement : rec::get_list(card, "requirements")) {
        const QString item_id = rec::get_text(requirement, "item_id");
        const ItemDefinition* item =
            main.item_catalog ? main.item_catalog->find_definition(item_id) : nullptr;
        requirement["display_name"] = to_std(item ? item->display_name : item_id);
        requirements.push_back(requirement);
    }
    card["requirements"] = requirements;
    const bool in_progress = rec::get_flag(card, "in_progress");
    const bool snapshot_can_build = rec::get_flag(card, "can_build");
    card["material_ready"] = in_progress || snapshot_can_build;
    card["worker_ready"] = in_progress || builder_on_post;
    card["can_build"] = !in_progress && snapshot_can_build && builder_on_post;
    const QString required = rec::get_text(card, "required_building_id");
    if (!required.isEmpty())
        card["required_building_name"] = to_std(main._building_name(required));
    return card;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Syncs into the shelter view; each does nothing without the view or what it shows.

void _sync_fireplace_ui(MainScreen& main) {
    const ShelterClimateManager* climate = main.shelter_climate_manager;
    if (!main.shelter_screen || !climate || !main.inventory) return;
    if (main._redraw_waits(MainScreen::VIEW_FIREPLACE)) return;
    const QString firewood =
        climate->config() ? climate->config()->firewood_item_id : QStringLiteral("firewood");
    main.shelter_screen->set_fireplace_state(climate->fireplace_requested_lit(),
                                             climate->fireplace_lit(),
                                             main.inventory->get_quantity(firewood));
}

void _sync_building_ui(MainScreen& main) {
    const ShelterProgressionManager* buildings = main.shelter_progression_manager;
    if (!main.shelter_screen || !buildings) return;
    if (main._redraw_waits(MainScreen::VIEW_BUILDING_CARDS)) return;
    const bool builder_on_post = anyone_on_repair(main);
    Record cards = Record::array();
    for (const BuildingDefinition& definition : buildings->definitions()) {
        Record card = building_project_card(main, definition.building_id, builder_on_post);
        if (card.is_object() && !card.empty()) cards.push_back(card);
    }
    ++main.redraw_counts.building_cards;
    main.shelter_screen->set_building_projects(cards);
    main._sync_research_visual();
    main._sync_shelter_room_functions();
}

void _sync_research_visual(MainScreen& main) {
    if (!main.shelter_screen || !main.research_manager) return;
    main.shelter_screen->set_research_visual_mode(main.research_manager->has_warning_array()
                                                      ? QStringLiteral("warning_array_radio")
                                                      : QString());
}

void _sync_gate_ui(MainScreen& main) {
    if (!main.shelter_screen || !main.gate_state) return;
    main.shelter_screen->set_gate_state(main.gate_state->snapshot());
}

QString _building_name(MainScreen& main, const QString& building_id) {
    const ShelterProgressionManager* buildings = main.shelter_progression_manager;
    const BuildingDefinition* definition =
        buildings ? buildings->find_definition(building_id) : nullptr;
    return definition ? definition->display_name : building_id;
}

// ---------------------------------------------------------------------------------------------
// Buildings.

void _on_building_project_changed(MainScreen& main, const QString& building_id,
                                  const Record& snapshot) {
    Q_UNUSED(building_id);
    Q_UNUSED(snapshot);
    main._sync_building_ui();
    main._refresh_primary_action();
    // The warehouse marks tracked materials; the explore tab names them at each place.
    main._views_changed(MainScreen::VIEW_WAREHOUSE | MainScreen::VIEW_EXPLORE |
                        MainScreen::VIEW_RESIDENTS | MainScreen::VIEW_MANAGEMENT);
}

void _on_building_completed(MainScreen& main, const QString& building_id, const Record& snapshot) {
    if (main.goal_manager) {
        if (building_id == QStringLiteral("workbench"))
            main.goal_manager->set_progress(QStringLiteral("built_workbench"), 1);
        else if (building_id == QStringLiteral("bedroom_expansion"))
            main.goal_manager->set_progress(QStringLiteral("built_bedroom_expansion"), 1);
    }
    if (ShelterWorld* world = main.world()) {
        // A dying or dead builder is refused `idle` and stays on `repair`, now unpinned. The
        // running room upgrade keeps its own builder pinned.
        const QStringList upgrade_builders =
            main.room_level_state && !main.room_level_state->active_upgrade_room_id.isEmpty()
                ? main.room_level_state->assigned_builder_ids
                : QStringList();
        for (const QString& id : rec::get_string_list(snapshot, "builder_ids")) {
            if (upgrade_builders.contains(id)) continue;
            world->resident_tasks->set_resident_task_locked(id, game_ids::TASK_REPAIR, false);
            if (main.get_resident_vitals(id))
                world->resident_tasks->assign_task(id, game_ids::TASK_IDLE);
        }
    }
    main._sync_building_ui();
    main._refresh_primary_action();
    const ShelterProgressionManager* buildings = main.shelter_progression_manager;
    const BuildingDefinition* definition =
        buildings ? buildings->find_definition(building_id) : nullptr;
    main._show_toast(
        QStringLiteral("%1已完成 · %2")
            .arg(main._building_name(building_id),
                 definition ? definition->function_feedback : QStringLiteral("永久效果已启用")));
    main._refresh_recruitment_panel();
    refresh_shown_tab(main);
    main._queue_auto_save(QStringLiteral("building_completed"));
}

void _on_building_production_settled(MainScreen& main, qint64 absolute_day, const Record& report) {
    Q_UNUSED(absolute_day);
    const qint64 water = rec::get_int(rec::get_record(report, "produced"), "clean_water", 0);
    if (water > 0) main._show_toast(QStringLiteral("雨水收集设施新增 %1 份净水").arg(water));
}

// ---------------------------------------------------------------------------------------------
// The gate.

void _on_gate_changed(MainScreen& main, const Record& snapshot) {
    Q_UNUSED(snapshot);
    main._sync_gate_ui();
    main._sync_shelter_room_functions();
    refresh_shown_tab(main);
    main._refresh_primary_action();
}

void _on_gate_upgraded(MainScreen& main, const Record& snapshot) {
    Q_UNUSED(snapshot);
    if (main.goal_manager && main.gate_state)
        main.goal_manager->set_progress(QStringLiteral("gate_level"), main.gate_state->level);
    main._show_toast(QStringLiteral("大门已升级，永久等级和防御提高"));
}

void _on_gate_repaired(MainScreen& main, const Record& snapshot) {
    Q_UNUSED(snapshot);
    main._show_toast(QStringLiteral("大门维修完成，耐久已经恢复"));
    main._defer_workshop_refresh();
    main._queue_auto_save(QStringLiteral("gate_repaired"));
}

// The gate pays and announces on success; a refusal changes nothing and saves nothing.
void _repair_gate(MainScreen& main) {
    const bool workbench_ready = main.room_level_at_least(game_ids::ROOM_WORKSHOP, 2);
    if (!main.gate_state || !main.gate_state->repair(main.inventory, workbench_ready))
        main._show_toast(QStringLiteral("维修条件不足：需要基础工作台和全部材料"));
}

// ---------------------------------------------------------------------------------------------
// The night threat and the cold.

void _on_threat_warning_changed(MainScreen& main, const Record& warning) {
    Q_UNUSED(warning);
    refresh_shown_tab(main);
    main._refresh_primary_action();
}

// The toast first, then a breach's fight. While a fight runs the save queue drops the request,
// and the fight's end saves.
void _on_threat_resolved(MainScreen& main, const QString& event_id, const Record& result) {
    Q_UNUSED(event_id);
    main._show_toast(QStringLiteral("夜间野兽试探：%1，大门损失 %2 耐久")
                         .arg(threat_outcome_text(rec::get_text(result, "outcome")))
                         .arg(rec::get_int(result, "gate_damage", 0)));
    if (rec::get_flag(result, "requires_combat")) main._begin_gate_combat();
    refresh_shown_tab(main);
    main._queue_auto_save(QStringLiteral("threat_resolved"));
}

void _on_night_climate_settled(MainScreen& main, qint64 absolute_day, const Record& report) {
    Q_UNUSED(absolute_day);
    main._sync_fireplace_ui();
    if (rec::get_flag(report, "is_cold")) {
        main._show_toast(rec::get_flag(report, "fireplace_warmed_night")
                             ? QStringLiteral("雪夜壁炉消耗 1 份柴火，庇护所保持温暖")
                             : QStringLiteral("雪夜没有有效供暖，休息恢复下降并承受健康压力"));
    } else if (rec::get_int(report, "firewood_used") > 0) {
        main._show_toast(QStringLiteral("壁炉燃烧一夜，消耗 1 份柴火"));
    }
    refresh_shown_tab(main);
}

}  // namespace main_screen_management
