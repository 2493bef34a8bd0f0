#pragma once
// A game played on well into its year, for the benchmarks that need one: everyone of the 21 in
// (recruited on day 1, so a save of it loads with all of them), at their posts, and days ended
// the way the end-of-day button ends them, with stock topped up so that everyone lives.

#include "combat/combat_manager.h"
#include "items/inventory_manager.h"
#include "main/main_screen.h"
#include "main/shelter_world.h"
#include "recruitment/recruitment_config.h"
#include "recruitment/recruitment_manager.h"
#include "shelter/resident_task_controller.h"
#include "time/calendar_manager.h"
#include "ui/stepped_time.h"

#include <QCoreApplication>

namespace late_game {

// Everyone joins on day 1: four guards, two cooks, five resting, the rest idle.
inline void bring_everyone_in(MainScreen& main) {
    ShelterWorld& world = *main.world();
    const QStringList candidates = world.recruitment_config->candidate_ids();
    for (const QString& id : candidates) main._ensure_resident_runtime(id, true, 1);
    Record recruitment = world.recruitment_manager->export_state();
    recruitment["recruited_ids"] = rec::from_string_list(candidates);
    recruitment["recruited_absolute_day"] = 1;
    world.recruitment_manager->restore_state(recruitment);
    const QStringList ids = world._resident_ids();
    for (int i = 0; i < ids.size(); ++i) {
        const char* post = i < 4 ? "guard" : i < 6 ? "cook" : i < 11 ? "rest" : "idle";
        world.resident_tasks->assign_task(ids[i], QString::fromLatin1(post));
    }
    main._refresh_resident_ui_availability();
}

// Ends `days` days, each to the next 05:00; a fight that a night starts is fought out on the
// game's stepped clock. Answers the absolute day reached.
inline qint64 play_days(MainScreen& main, CalendarManager* calendar, int days) {
    ShelterWorld& world = *main.world();
    for (int i = 0; i < days; ++i) {
        world.inventory->add_item(QStringLiteral("clean_water"), 60);
        world.inventory->add_item(QStringLiteral("canned_food"), 50);
        world.inventory->add_item(QStringLiteral("firewood"), 2);
        const int t = calendar->time_minutes;
        calendar->advance_minutes(t < 300 ? 300 - t : CalendarManager::MINUTES_PER_DAY - t + 300);
        for (int frame = 0; frame < 60 * 600 && main.combat_manager->is_active(); ++frame)
            main.time_domain().step(TimeDomain::FRAME_SECONDS);
        QCoreApplication::processEvents();
    }
    return world.today();
}

}  // namespace late_game
