// The one-line summaries the shelter view's tracker strip shows per room. Recomputed whole on
// every call; the view keeps no figures of its own.

#include "defense/shelter_gate_state.h"
#include "items/inventory_manager.h"
#include "main/shelter_world.h"
#include "residents/resident_vitals.h"
#include "shelter/shelter_survival_manager.h"
#include "survival/daily_survival_manager.h"
#include "survival/resident_mortality_manager.h"

#include <algorithm>

namespace {

Record state(const QString& title, const QString& status, const QString& metric) {
    return Record{{"title", to_std(title)}, {"status", to_std(status)}, {"metric", to_std(metric)}};
}

// Takes the record by value, adds two keys to the copy and returns it, so it can wrap a state()
// call directly. Only the hall and the kitchen go through it; the other three rooms carry no
// progress keys.
Record with_progress(Record room, int current, int total) {
    room["progress_current"] = current;
    room["progress_total"] = total;
    return room;
}

// An empty active_upgrade_room_id is the sole sign that nothing is being built; the target level
// and the days left are read only when a room is named. Target level 3 with 2 days to go ends in
// "Lv.3 · 剩余2天".
QString project_text(const RoomLevelState& rooms) {
    if (rooms.active_upgrade_room_id.isEmpty()) return QStringLiteral("暂无工程 · 点击查看升级");
    return QStringLiteral("%1 Lv.%2 · 剩余%3天")
        .arg(ShelterWorld::_room_display_name(rooms.active_upgrade_room_id))
        .arg(rooms.target_room_level)
        .arg(rooms.construction_days_remaining);
}

// The board keeps the dead on the `rest` post they died on; nobody is at a post after death.
Record living_posts(const ShelterWorld& world, const Record& posts) {
    Record living = Record::object();
    for (const auto& [id, task] : posts.items()) {
        const ResidentVitals* vitals = world.get_resident_vitals(QString::fromStdString(id));
        // Only a resident known to be dead is dropped: an id without a vitals record gives null
        // here and keeps its post.
        if (vitals && vitals->is_dead) continue;
        living[id] = task;
    }
    return living;
}

}  // namespace

Record room_function_states(const ShelterWorld& world) {
    const Record posts = world._get_task_assignments();
    const Record staffed = living_posts(world, posts);
    const int guards = ShelterWorld::_task_count(staffed, game_ids::TASK_GUARD);
    const int cooks = ShelterWorld::_task_count(staffed, game_ids::TASK_COOK);
    const int builders = ShelterWorld::_task_count(staffed, game_ids::TASK_REPAIR);
    // The count the filter matters for: with one living resident and one dead one on `rest`, the
    // bedroom shows 1, not 2.
    const int resting = ShelterWorld::_task_count(staffed, game_ids::TASK_REST);

    const int living = world.mortality_manager->living_resident_count();
    const int beds = world._current_bed_capacity();
    const int food =
        world.daily_survival_manager->available_units(QStringLiteral("food"), world.inventory);
    // Works from the map already fetched, so the saving and the head counts rest on the same
    // posts. The unfiltered map will do, as the dead sit on `rest`, not on `cook`.
    const int cook_saving = world._effective_kitchen_cook_units(posts);

    int kinds = 0;
    int stacks = 0;
    // Each entry counts as one kind and adds its own stack_count: two entries with 2 and 3 stacks
    // read as 2 kinds, 5 stacks.
    for (const InventoryEntry& entry : world.inventory->list_items()) {
        ++kinds;
        stacks += entry.stack_count;
    }

    const ShelterGateState* gate = world.gate_state;
    const QString guard_text =
        guards > 0 ? QStringLiteral("%1人值守入口").arg(guards) : QStringLiteral("尚未安排值守");
    const QString cook_text =
        cooks > 0 ? QStringLiteral("%1人正在做饭").arg(cooks) : QStringLiteral("尚未安排做饭");
    // The cast drops a fraction instead of rounding, so a rate of 7.5 would show as 7.
    const int rest_energy = int(ShelterSurvivalManager::SLEEP_ENERGY_PER_HOUR);

    Record rooms = Record::object();
    // The status gives the real number of guards, while the metric and the progress stop at 1: two
    // guards read "2人值守入口" beside 1/1.
    rooms[to_std(game_ids::ROOM_HALL)] = with_progress(state(QStringLiteral("大厅警戒"),
                                        QStringLiteral("%1 · 大门%2/%3")
                                            .arg(guard_text)
                                            .arg(gate->current_durability)
                                            .arg(gate->max_durability()),
                                        QStringLiteral("%1/1").arg(std::min(guards, 1))),
                                  std::min(guards, 1), 1);
    rooms[to_std(game_ids::ROOM_KITCHEN)] =
        with_progress(state(QStringLiteral("厨房值班"),
                            QStringLiteral("%1 · 每日节省%2份").arg(cook_text).arg(cook_saving),
                            QStringLiteral("食物%1").arg(food)),
                      std::min(cooks, 1), 1);
    rooms[to_std(game_ids::ROOM_WORKSHOP)] = state(
        QStringLiteral("工坊建设"),
        QStringLiteral("%1 · 建设人员%2人").arg(project_text(world.room_level_state)).arg(builders),
        QStringLiteral("打开"));
    // The living count is not capped at the beds, so an overfull shelter shows as such, for
    // example 5/4.
    rooms[to_std(game_ids::ROOM_BEDROOM)] =
        state(QStringLiteral("卧室恢复"),
              QStringLiteral("休息%1人 · 每小时恢复%2精力").arg(resting).arg(rest_energy),
              QStringLiteral("床位%1/%2").arg(living).arg(beds));
    rooms[to_std(game_ids::ROOM_WAREHOUSE)] = state(QStringLiteral("仓库物资"),
                               QStringLiteral("%1类物资 · %2组堆叠").arg(kinds).arg(stacks),
                               QString::asprintf("%.1fkg", world.inventory->get_total_weight()));
    return rooms;
}
