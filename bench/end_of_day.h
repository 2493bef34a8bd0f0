#pragma once
// One end of day (20:00 -> 05:00) for a full roster of 21, shared by the benchmarks that settle
// it through the hub (the world and driver, or the whole main screen) and the baseline that hands
// the same stretch to the managers directly, in the same order, with the same weather for each.

#include "building/shelter_progression_manager.h"
#include "common/game_data.h"
#include "common/service_registry.h"
#include "defense/shelter_gate_state.h"
#include "exploration/exploration_manager.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "main/shelter_world.h"
#include "recruitment/recruitment_config.h"
#include "recruitment/recruitment_manager.h"
#include "shelter/resident_task_controller.h"
#include "shelter/shelter_survival_manager.h"
#include "survival/daily_survival_manager.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"
#include "time/calendar_manager.h"
#include "weather/weather_modifiers.h"
#include "weather/weather_sequence_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace end_of_day {

// The two services, registered and reset as New game does, for the benchmark's lifetime.
struct Services {
    QObject root;
    CalendarManager* const calendar = new CalendarManager(&root);
    WeatherSequenceManager* const weather = new WeatherSequenceManager(&root);

    Services() {
        GameData::set_root(QStringLiteral(QUORVANE_SOURCE_DIR));
        ServiceRegistry::clear();
        ServiceRegistry::register_service(QStringLiteral("GameCalendar"), calendar);
        ServiceRegistry::register_service(WeatherSequenceManager::SERVICE_NAME, weather);
        ShelterWorld::reset_services_for_new_game(calendar, weather);
    }
    ~Services() { ServiceRegistry::clear(); }
};

// Everyone joins: four guards, two cooks, five resting, the rest idle, the fire requested.
inline void fill_roster(ShelterWorld& world, const std::function<void(const QString&)>& bring_in) {
    for (const QString& id : world.recruitment_config->candidate_ids()) bring_in(id);
    const QStringList ids = world._resident_ids();
    for (int i = 0; i < ids.size(); ++i) {
        const char* post = i < 4 ? "guard" : i < 6 ? "cook" : i < 11 ? "rest" : "idle";
        world.resident_tasks->assign_task(ids[i], QString::fromLatin1(post));
    }
    world.shelter_climate_manager->set_fireplace_requested(true, world.inventory);
}

// Outside the timing: stock for the morning and the night, and the clock at 20:00 of `day`.
inline void prepare_evening(ShelterWorld& world, CalendarManager* calendar, qint64 day) {
    world.inventory->add_item(QStringLiteral("clean_water"), 60);
    world.inventory->add_item(QStringLiteral("canned_food"), 50);
    world.inventory->add_item(QStringLiteral("firewood"), 1);
    const qint64 zero_based = day - 1;
    calendar->restore_state(Record{{"year", zero_based / CalendarManager::DAYS_PER_YEAR + 1},
                                   {"day", zero_based % CalendarManager::DAYS_PER_YEAR + 1},
                                   {"time_minutes", 1200}},
                            false);
}

// The settlements of 20:00 of `day` to 05:00 of the next, called by hand.
inline void settle_by_hand(ShelterWorld& w, WeatherSequenceManager* weather, qint64 day) {
    const qint64 start = (day - 1) * CalendarManager::MINUTES_PER_DAY + 1200;
    const qint64 end = start + 9 * 60;
    const qint64 next = day + 1;
    w.goal_manager->set_progress(QStringLiteral("absolute_day"), next);
    w.mortality_manager->set_current_absolute_day(next);
    const Record posts = w.resident_tasks->get_task_assignments();
    const Record climate = w.shelter_climate_manager->advance_time(
        start, end, weather->get_current_weather().get(), w.inventory, posts, w.resident_vitals);
    w.survival_manager->advance_time(start, end, posts, w.resident_vitals,
                                     rec::get_real(climate, "rest_recovery_multiplier", 1.0));
    weather->set_season_id(CalendarManager::season_for_day(int((next - 1) % 120) + 1));
    w.mortality_manager->advance_to_day(next, w.inventory, w.resident_tasks);
    w.threat_manager->advance_day(
        next, {.weather = weather->get_current_weather().get(),
               .gate = w.gate_state,
               .task_map = w.resident_tasks->get_task_assignments(),
               .stockpile = w.inventory,
               .vitals = &w.resident_vitals,
               .facility_pressure = w.room_level_state.daily_threat_pressure()});
    weather->advance_day();
    w.exploration_manager->advance_day();
    w.room_level_state.advance_to_day(next);
    w.shelter_progression_manager->advance_day(next, weather->get_current_weather().get(),
                                               w.inventory, &w.weather_gameplay);
    w.recruitment_manager->advance_day(next);
    const int cook_units = std::min(w.room_level_state.room_level(QStringLiteral("kitchen")),
                                    w.mortality_manager->living_resident_count());
    w.daily_survival_manager->advance_time(
        start, end,
        {.water_consumption_multiplier = WeatherModifiers::of(weather->get_current_weather().get())
                                             .water_consumption_multiplier,
         .inventory = w.inventory,
         .vitals_by_resident = &w.resident_vitals,
         .cook_count = cook_units,
         .passive_food_reduction = w.room_level_state.passive_food_reduction()});
}

// The baseline: the same stretch, night after night, through the managers alone.
inline void run_by_hand(benchmark::State& state) {
    Services services;
    ShelterWorld world(&services.root);
    fill_roster(world, [&](const QString& id) { world._ensure_resident_runtime(id, true, 1); });
    qint64 day = 1;
    for (auto _ : state) {
        state.PauseTiming();
        prepare_evening(world, services.calendar, day);
        state.ResumeTiming();
        settle_by_hand(world, services.weather, day);
        if (world.daily_survival_manager->last_settled_absolute_day != day + 1) {
            state.SkipWithError("the morning did not settle");
            break;
        }
        ++day;
    }
}

}  // namespace end_of_day
