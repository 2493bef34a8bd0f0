#include "main/day_cycle_driver.h"

#include "building/shelter_progression_manager.h"
#include "common/error_log.h"
#include "exploration/exploration_manager.h"
#include "goals/player_goal_manager.h"
#include "main/shelter_world.h"
#include "recruitment/recruitment_manager.h"
#include "shelter/shelter_survival_manager.h"
#include "survival/daily_survival_manager.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"
#include "time/calendar_manager.h"
#include "weather/weather_sequence_manager.h"

#include <algorithm>

DayCycleDriver::DayCycleDriver(ShelterWorld& world, QObject* parent)
    : QObject(parent), world_(world) {
    setObjectName(QStringLiteral("DayCycleDriver"));
    set_room_upgrade_step({});
}

void DayCycleDriver::connect_to_calendar() {
    CalendarManager* calendar = world_._get_calendar();
    if (!calendar) return;
    connect(calendar, &CalendarManager::state_changed, this,
            &DayCycleDriver::on_calendar_state_changed);
    connect(calendar, &CalendarManager::day_changed, this,
            &DayCycleDriver::on_calendar_day_changed);
    reset_baselines();
}

void DayCycleDriver::reset_baselines() {
    const CalendarManager* calendar = world_._get_calendar();
    last_calendar_absolute_day = ShelterWorld::_calendar_absolute_day(calendar);
    last_calendar_total_minutes = ShelterWorld::_calendar_total_minutes(calendar);
    pending_world_day_advances = 0;
}

void DayCycleDriver::set_room_upgrade_step(RoomUpgradeStep step) {
    if (step) {
        room_upgrade_step_ = std::move(step);
        return;
    }
    room_upgrade_step_ = [this](qint64 day) { world_.advance_room_upgrade_to_day(day); };
}

void DayCycleDriver::on_calendar_day_changed(int day, qint64 year) {
    const qint64 absolute = CalendarManager::absolute_day_of(year, day);
    const qint64 elapsed = std::max<qint64>(absolute - last_calendar_absolute_day, 1);
    last_calendar_absolute_day = absolute;
    pending_world_day_advances += elapsed;
    emit day_counted(absolute, elapsed);
}

void DayCycleDriver::on_calendar_state_changed() {
    if (settling_) {
        // Something moved the clock from inside a step; its stretch follows this one.
        change_queued_ = true;
        return;
    }
    settling_ = true;
    do {
        change_queued_ = false;
        _settle_once();
    } while (change_queued_);
    settling_ = false;
}

bool DayCycleDriver::restore_snapshot(const Record& snapshot) {
    if (settling_) {
        // The stretch being settled would end on a clock that no longer exists.
        report_error(QStringLiteral("DayCycleDriver.restore_snapshot refused during a settlement"));
        return false;
    }
    if (!world_.restore_snapshot(snapshot)) return false;
    reset_baselines();
    if (CalendarManager* calendar = world_._get_calendar()) calendar->notify_state_restored();
    if (WeatherSequenceManager* weather = world_._weather_service())
        weather->notify_state_restored();
    return true;
}

void DayCycleDriver::_step(const QString& step, qint64 absolute_day) {
    emit step_started(step, absolute_day);
}

void DayCycleDriver::_settle_once() {
    const CalendarManager* calendar = world_._get_calendar();
    const qint64 today = ShelterWorld::_calendar_absolute_day(calendar);
    world_.goal_manager->set_progress(QStringLiteral("absolute_day"), today);
    world_.mortality_manager->set_current_absolute_day(today);

    const qint64 current = ShelterWorld::_calendar_total_minutes(calendar);
    const qint64 previous = last_calendar_total_minutes;
    if (previous > 0 && current > previous) {
        const Record report = _settle_stretch(previous, current);
        // The next stretch starts where this one ended, even when a step moved the clock on.
        last_calendar_total_minutes = current;
        emit stretch_settled(report);
        return;
    }
    last_calendar_total_minutes = current;
}

Record DayCycleDriver::_settle_stretch(qint64 start, qint64 end) {
    ShelterWorld& w = world_;
    const qint64 today = ShelterWorld::_calendar_absolute_day(world_._get_calendar());
    // One post map for the whole stretch: the climate, rest and guard, and the cooks.
    const Record posts = w._get_task_assignments();

    _step(STEP_CLIMATE, today);
    last_climate_report_ = w.shelter_climate_manager->advance_time(
        start, end, w._current_weather_definition().get(), w.inventory, posts, w.resident_vitals);
    const double rest_factor = rec::get_real(last_climate_report_, "rest_recovery_multiplier", 1.0);

    _step(STEP_REST, today);
    w.survival_manager->advance_time(start, end, posts, w.resident_vitals, rest_factor);

    const Record world_days = _advance_pending_world_days();

    // Read after the world days: a kitchen finished overnight already cooks this morning.
    const double water_factor = w._weather_water_consumption_multiplier();
    const int cook_units = w._effective_kitchen_cook_units(posts);
    const int passive = w._kitchen_passive_food_reduction();
    _step(STEP_RATIONS, ShelterWorld::_calendar_absolute_day(world_._get_calendar()));
    w.daily_survival_manager->advance_time(start, end,
                                           {.water_consumption_multiplier = water_factor,
                                            .inventory = w.inventory,
                                            .vitals_by_resident = &w.resident_vitals,
                                            .cook_count = cook_units,
                                            .passive_food_reduction = passive});

    Record report = Record::object();
    report["start_total_minutes"] = start;
    report["end_total_minutes"] = end;
    report["world_days"] = world_days;
    report["climate"] = last_climate_report_;
    report["water_consumption_multiplier"] = water_factor;
    report["cook_units"] = cook_units;
    report["passive_food_reduction"] = passive;
    report["ration_shortage_pending"] = w.daily_survival_manager->has_pending_shortage();
    return report;
}

Record DayCycleDriver::_advance_pending_world_days() {
    Record days = Record::array();
    if (pending_world_day_advances <= 0) return days;
    ShelterWorld& w = world_;
    const CalendarManager* calendar = world_._get_calendar();
    WeatherSequenceManager* weather = world_._weather_service();
    // The season of the last day, once for the whole run of days.
    if (weather) weather->set_season_id(calendar ? calendar->season_id : QStringLiteral("spring"));

    const qint64 count = pending_world_day_advances;
    const qint64 final_day = ShelterWorld::_calendar_absolute_day(calendar);
    const qint64 first_day = std::max<qint64>(final_day - count + 1, 1);
    for (qint64 d = first_day; d <= final_day; ++d) {
        _step(STEP_MORTALITY, d);
        w.mortality_manager->advance_to_day(d, w.inventory, w.resident_tasks);

        // Still yesterday's weather: today's weather step comes next. The guards are read
        // afresh, so a resident who left or fell dying an hour ago guards nothing.
        _step(STEP_THREAT, d);
        w.threat_manager->advance_day(
            d, {.weather = w._current_weather_definition().get(),
                .gate = w.gate_state,
                .task_map = w._get_task_assignments(),
                .stockpile = w.inventory,
                .vitals = &w.resident_vitals,
                .facility_pressure = w.room_level_state.daily_threat_pressure()});

        _step(STEP_WEATHER, d);
        if (weather) weather->advance_day();

        _step(STEP_EXPLORATION, d);
        w.exploration_manager->advance_day();

        _step(STEP_ROOM_UPGRADE, d);
        room_upgrade_step_(d);

        _step(STEP_BUILDINGS, d);
        w.shelter_progression_manager->advance_day(d, w._current_weather_definition().get(),
                                                   w.inventory, &w.weather_gameplay);

        _step(STEP_RECRUITMENT, d);
        w.recruitment_manager->advance_day(d);
        days.push_back(d);
    }
    // Midnights counted while these ran (a step that moved the clock) wait for the next pass.
    pending_world_day_advances = std::max<qint64>(pending_world_day_advances - count, 0);
    return days;
}
