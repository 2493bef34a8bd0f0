#include "main/modules/main_screen_residents.h"

#include "main/main_screen.h"

#include "combat/combat_manager.h"
#include "common/game_ids.h"
#include "exploration/exploration_manager.h"
#include "main/resident_roster_tables.h"
#include "main/shelter_world.h"
#include "shelter/resident_task_controller.h"
#include "survival/resident_mortality_manager.h"

#include <cmath>

namespace main_screen_residents {

const IdTable<QString>& VITAL_ICON_PATHS() {
    static const IdTable<QString> table(
        game_ids::VITAL_IDS,
        {{QStringLiteral("hydration"), QStringLiteral("assets/game/items/item_clean_water_v1.png")},
         {QStringLiteral("satiety"), QStringLiteral("assets/game/items/item_canned_food_v1.png")},
         {QStringLiteral("energy"), QStringLiteral("assets/game/items/item_energy_bar_v1.png")},
         {QStringLiteral("health"),
          QStringLiteral("assets/game/items/item_first_aid_kit_v1.png")}});
    return table;
}

const IdTable<QString>& TASK_CARD_TEXTURES() {
    static const IdTable<QString> table(
        game_ids::TASK_IDS,
        {{QStringLiteral("idle"), QStringLiteral("assets/game/items/item_crowbar_v1.png")},
         {QStringLiteral("rest"), QStringLiteral("assets/game/items/item_energy_bar_v1.png")},
         {QStringLiteral("guard"), QStringLiteral("assets/game/items/item_pistol_v1.png")},
         {QStringLiteral("cook"), QStringLiteral("assets/game/items/item_canned_food_v1.png")},
         {QStringLiteral("repair"), QStringLiteral("assets/game/items/item_toolbox_v1.png")}});
    return table;
}

const IdTable<QString>& TASK_EFFECTS() {
    static const IdTable<QString> table(
        game_ids::TASK_IDS,
        {{QStringLiteral("idle"), QStringLiteral("大厅待命 · 不产生消耗外的额外效果，可随时转岗")},
         {QStringLiteral("rest"), QStringLiteral("卧室休息 · 每小时恢复4点精力")},
         {QStringLiteral("guard"), QStringLiteral("大厅值守 · +22防御；夜间每小时消耗3点精力")},
         {QStringLiteral("cook"), QStringLiteral("厨房做饭 · 每日食物消耗减少1份（最多1人有效）")},
         {QStringLiteral("repair"),
          QStringLiteral("工坊建设升级 · 至少1人就位后才能完成庇护所升级")},
         {QStringLiteral("organize"),
          QStringLiteral("仓库整理 · 显示在仓库，负责物资盘点与后续调度")}});
    return table;
}

// The hub's post map: the task board's, with the running party `away`. Empty before start-up.
Record _get_task_assignments(MainScreen& main) {
    return main.world() ? main.world()->_get_task_assignments() : Record::object();
}

int _task_count(MainScreen& main, const Record& assignments, const QString& task_id) {
    Q_UNUSED(main);
    return ShelterWorld::_task_count(assignments, task_id);
}

QString _room_display_name(MainScreen& main, const QString& room_id) {
    Q_UNUSED(main);
    return ShelterWorld::_room_display_name(room_id);
}

int _current_bed_capacity(MainScreen& main) {
    return main.world() ? main.world()->_current_bed_capacity() : 0;
}

// Whatever vital changed, the strip, the rooms and the advisor follow, and the game asks to be
// saved. (The open tab's redraw comes with the residents tab.)
void _on_vitals_changed(MainScreen& main) {
    main._refresh_shelter_survival_strip();
    main._sync_shelter_room_functions();
    main._queue_auto_save(QStringLiteral("resident_state"));
}

namespace {

QString name_of(const QString& resident_id) {
    return ResidentRosterTables::display_name_of(resident_id);
}

// The board follows the mortality rules: the dying rest and are held, the dead are held and
// hidden, everyone else is free.
void sync_board(MainScreen& main) {
    if (main.world() && main.mortality_manager)
        main.mortality_manager->sync_task_restrictions(main.world()->resident_tasks);
}

}  // namespace

void _on_resident_became_dying(MainScreen& main, const QString& resident_id, qint64 deadline_day) {
    ShelterWorld* world = main.world();
    if (!world) return;
    const bool fighting = main.combat_manager && main.combat_manager->is_active();
    if (main.active_explorer_ids->contains(resident_id) && !fighting) {
        // The expedition ends where it stands: nothing comes home, no time or threat is added.
        main.exploration_manager->interrupt_exploration();
        for (const QString& id : *main.active_explorer_ids)
            world->resident_tasks->set_resident_external(id, false);
        main.active_explorer_ids->clear();
        main.active_explorer_id.clear();
    }
    world->resident_tasks->set_resident_external(resident_id, false);
    sync_board(main);
    main._show_toast(QStringLiteral("%1进入濒死，必须在第%2天结束前使用急救包")
                         .arg(name_of(resident_id))
                         .arg(deadline_day));
}

void _on_resident_revived(MainScreen& main, const QString& resident_id, double health) {
    sync_board(main);
    main._show_toast(QStringLiteral("%1已脱离濒死，健康恢复至%2")
                         .arg(name_of(resident_id))
                         .arg(qRound64(health)));
}

void _on_resident_died(MainScreen& main, const QString& resident_id, const Record& record) {
    Q_UNUSED(record);
    sync_board(main);
    main._show_toast(QStringLiteral("%1救治超时，已经永久死亡").arg(name_of(resident_id)));
}

void _on_last_resident_rescued(MainScreen& main, const QString& resident_id, const Record& report) {
    sync_board(main);
    const Record losses = rec::get_record(report, "resource_losses");
    main._show_toast(QStringLiteral("外来幸存者救回了%1，损失净水%2、罐头%3")
                         .arg(name_of(resident_id))
                         .arg(rec::get_int(losses, "clean_water", 0))
                         .arg(rec::get_int(losses, "canned_food", 0)));
}

}  // namespace main_screen_residents

#define QV_MODULE_NAMESPACE main_screen_residents
QV_MAIN_SCREEN_RESIDENTS_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
