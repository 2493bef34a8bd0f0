#include "shelter/shelter_survival_manager.h"

#include <algorithm>

namespace {

// floor division and modulo for absolute minutes, which may be negative in principle
qint64 floor_div(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

ShelterSurvivalManager::ShelterSurvivalManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ShelterSurvivalManager"));
}

qint64 ShelterSurvivalManager::night_minutes_between(qint64 start, qint64 end) {
    if (end <= start) return 0;
    // Each day holds 300 night minutes before dawn and 180 after 21:00, so whole days are counted
    // at once and only the partial days at both ends are cut by hand.
    auto night_before = [](qint64 t) {  // night minutes of [0, t)
        const qint64 day = floor_div(t, MINUTES_PER_DAY);
        const qint64 minute = t - day * MINUTES_PER_DAY;
        const qint64 per_day = NIGHT_END_MINUTES + (MINUTES_PER_DAY - NIGHT_START_MINUTES);
        qint64 within = std::min(minute, NIGHT_END_MINUTES);
        if (minute > NIGHT_START_MINUTES) within += minute - NIGHT_START_MINUTES;
        return day * per_day + within;
    };
    return night_before(end) - night_before(start);
}

void ShelterSurvivalManager::advance_time(qint64 start_total_minutes, qint64 end_total_minutes,
                                          const Record& tasks,
                                          const ResidentVitalsMap& vitals_by_resident,
                                          double rest_recovery_multiplier) {
    if (end_total_minutes <= start_total_minutes) return;
    // One proportional sum for the whole stretch, not hour by hour.
    const double elapsed_hours =
        static_cast<double>(end_total_minutes - start_total_minutes) / 60.0;
    const double night_hours =
        static_cast<double>(night_minutes_between(start_total_minutes, end_total_minutes)) / 60.0;
    const double factor = std::max(rest_recovery_multiplier, 0.0);
    const qint64 end_day = floor_div(end_total_minutes, MINUTES_PER_DAY) + 1;

    // Listeners of vitals_changed may touch the map; walk a copy.
    const ResidentVitalsMap residents = vitals_by_resident;
    for (auto it = residents.cbegin(); it != residents.cend(); ++it) {
        ResidentVitals* vitals = it.value();
        if (vitals == nullptr || !vitals->can_act()) continue;
        const QString task = rec::get_text(tasks, to_std(it.key()), game_ids::TASK_IDLE);
        if (task == game_ids::TASK_REST) {
            // Hydration and satiety are judged before the energy change can trigger anything.
            const bool fed = vitals->hydration >= REST_HEALTH_VITAL_THRESHOLD &&
                             vitals->satiety >= REST_HEALTH_VITAL_THRESHOLD;
            vitals->change_energy(elapsed_hours * SLEEP_ENERGY_PER_HOUR * factor);
            if (fed)
                vitals->change_health(elapsed_hours * REST_HEALTH_PER_HOUR * factor,
                                      REST_RECOVERY_CAUSE, end_day);
        } else if (task == game_ids::TASK_GUARD && night_hours > 0.0) {
            vitals->change_energy(-night_hours * GUARD_ENERGY_COST_PER_HOUR);
        }
    }
}

int ShelterSurvivalManager::calculate_safety(int guard_count) {
    const qint64 guards = std::max(guard_count, 0);
    return static_cast<int>(std::min<qint64>(100, BASE_SAFETY + GUARD_SAFETY_BONUS * guards));
}
