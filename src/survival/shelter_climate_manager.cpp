/*
 * Keeps the fireplace request and settles the night at each 05:00 that a stretch of absolute
 * minutes passes. advance_time finds the due days and hands each to _settle_night, which burns
 * wood, charges health, stores the report and signals it. The last settled day is the shared guard
 * against settling a morning twice, so it is saved, restored and moved forward with each night.
 * Whether the fire shows lit is derived from request, config and stockpile, and must be refreshed
 * when any of them changes.
 */
#include "survival/shelter_climate_manager.h"

#include "items/inventory_manager.h"

#include <algorithm>
#include <limits>

namespace {

// C++ division rounds toward zero, which would put minutes before 0 into the wrong day. With a =
// -1 and b = 1440 the quotient is 0 and the remainder -1, so the signs differ and the result drops
// to -1. b must not be zero.
qint64 floor_div(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

ShelterClimateManager::ShelterClimateManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ShelterClimateManager"));
}

// A negative day is raised to 0, because state_validation_errors refuses a saved day below 0.
void ShelterClimateManager::begin_at_day(qint64 absolute_day) {
    last_settled_absolute_day_ = std::max<qint64>(absolute_day, 0);
}

// Only looks at the stock; wood is taken in _settle_night. Without an inventory or config the
// answer is false even while the request stands.
bool ShelterClimateManager::_compute_lit(const InventoryManager* inventory) const {
    if (!requested_lit_ || inventory == nullptr || !config_) return false;
    return inventory->get_quantity(config_->firewood_item_id) >= config_->firewood_per_lit_night;
}

// One signal covers both flags. With too little wood the request can turn true while the fire
// stays dark, and that still counts as a change.
void ShelterClimateManager::set_fireplace_requested(bool requested_lit,
                                                    const InventoryManager* inventory) {
    const bool was_requested = requested_lit_;
    const bool was_lit = lit_;
    requested_lit_ = requested_lit;
    lit_ = _compute_lit(inventory);
    if (requested_lit_ != was_requested || lit_ != was_lit)
        emit fireplace_changed(requested_lit_, lit_);
}

// To be called after the stockpile changes; the request is left alone, so only the visible state
// is compared.
void ShelterClimateManager::refresh_fireplace(const InventoryManager* inventory) {
    const bool was_lit = lit_;
    lit_ = _compute_lit(inventory);
    if (lit_ != was_lit) emit fireplace_changed(requested_lit_, lit_);
}

Record ShelterClimateManager::advance_time(qint64 start_total_minutes, qint64 end_total_minutes,
                                           const WeatherDefinition* weather,
                                           InventoryManager* inventory, const Record& tasks,
                                           const ResidentVitalsMap& vitals_by_resident) {
    Record result{{"rest_recovery_multiplier", 1.0}, {"settled_nights", Record::array()}};
    if (!config_ || inventory == nullptr || end_total_minutes <= start_total_minutes) return result;
    // A save may name a settled day no calendar reaches; nothing after it can be due.
    if (last_settled_absolute_day_ == std::numeric_limits<qint64>::max()) return result;

    // Days count from 1, so minute 0 lies in day 1. With 1440-minute days, a stretch from 1200 to
    // 1800 gives days 1 to 2: the settlement of day 1 at 300 is already past, that of day 2 at
    // 1740 is due.
    const qint64 first_day =
        std::max<qint64>(1, floor_div(start_total_minutes, MINUTES_PER_DAY) + 1);
    const qint64 final_day = floor_div(end_total_minutes, MINUTES_PER_DAY) + 1;
    double multiplier = 1.0;
    Record nights = Record::array();
    // Days already settled are skipped anyway; starting after them keeps a long stretch cheap.
    for (qint64 day = std::max(first_day, last_settled_absolute_day_ + 1); day <= final_day;
         ++day) {
        const qint64 settlement = (day - 1) * MINUTES_PER_DAY + SETTLEMENT_MINUTE;
        // Open at the start and closed at the end, so two stretches that meet exactly at 05:00
        // settle that morning once, in the earlier one.
        if (settlement <= start_total_minutes || settlement > end_total_minutes) continue;
        // Reads the field again on each pass, so a settled day moved forward by a signal listener
        // during the loop is respected.
        if (day <= last_settled_absolute_day_) continue;
        const Record report = _settle_night(day, weather, inventory, tasks, vitals_by_resident);
        // The worst night sets the factor and nights do not compound: two unheated cold nights at
        // 0.5 give 0.5, not 0.25.
        multiplier = std::min(multiplier, rec::get_real(report, "rest_recovery_multiplier", 1.0));
        nights.push_back(report);
    }
    result["rest_recovery_multiplier"] = multiplier;
    result["settled_nights"] = std::move(nights);
    return result;
}

Record ShelterClimateManager::_settle_night(qint64 absolute_day, const WeatherDefinition* weather,
                                            InventoryManager* inventory, const Record& tasks,
                                            const ResidentVitalsMap& vitals_by_resident) {
    // Dereferenced without a check, as is inventory: advance_time has already ruled out both being
    // absent.
    const ShelterClimateConfig config = *config_;  // a listener could swap it mid-night
    const bool cold = weather != nullptr && weather->has_tag(COLD_TAG);
    const bool requested = requested_lit_;

    bool warmed = false;
    // Asks the stockpile afresh, since lit_ is only as recent as the last refresh. The night
    // counts as warmed only if remove_item succeeds, and wood burns whether or not it is cold.
    if (requested &&
        inventory->get_quantity(config.firewood_item_id) >= config.firewood_per_lit_night)
        warmed = inventory->remove_item(config.firewood_item_id, config.firewood_per_lit_night);

    Record penalties = Record::object();
    if (cold && !warmed) {
        // QMap keeps its ids in ascending order. Listeners of each health change may touch the
        // map; walk a copy, so the night falls on those at home when it was settled.
        const ResidentVitalsMap residents = vitals_by_resident;
        for (auto it = residents.cbegin(); it != residents.cend(); ++it) {
            // A resident without a task entry reads as idle, so counts as being at home.
            const QString task = rec::get_text(tasks, to_std(it.key()), game_ids::TASK_IDLE);
            if (task == game_ids::TASK_AWAY) continue;
            ResidentVitals* vitals = it.value();
            if (vitals == nullptr || !vitals->can_act()) continue;
            vitals->change_health(-config.cold_health_penalty, COLD_EXPOSURE_CAUSE, absolute_day);
            penalties[to_std(it.key())] = config.cold_health_penalty;
        }
    }

    const Record report{
        {"absolute_day", absolute_day},
        {"weather_id", to_std(weather ? weather->weather_id : QString())},
        {"is_cold", cold},
        {"fireplace_requested_lit", requested},
        {"fireplace_warmed_night", warmed},
        {"firewood_used", warmed ? config.firewood_per_lit_night : 0},
        {"health_penalties", penalties},
        {"rest_recovery_multiplier", cold && !warmed ? config.cold_rest_recovery_multiplier : 1.0}};
    // Day and report are stored before the signals, so listeners that ask this object see the
    // finished night. The refresh follows the removal of wood: with 1 unit left and 1 burned per
    // night, the fire goes dark here.
    last_settled_absolute_day_ = absolute_day;
    last_report_ = report;
    refresh_fireplace(inventory);
    emit night_climate_settled(absolute_day, report);
    return report;
}

Record ShelterClimateManager::export_state() const {
    return Record{{"requested_lit", requested_lit_},
                  {"visibly_lit", lit_},
                  {"last_settled_absolute_day", last_settled_absolute_day_},
                  {"last_report", last_report_}};
}

QStringList ShelterClimateManager::state_validation_errors(const Record& state) {
    QStringList errors;
    // A missing day reads as -1 and is refused, while a missing last_report is accepted.
    if (rec::get_int(state, "last_settled_absolute_day", -1) < 0)
        errors << QStringLiteral("shelter.fireplace.last_settled_absolute_day must be >= 0");
    const Record* report = rec::find(state, "last_report");
    if (report != nullptr && !report->is_object())
        errors << QStringLiteral("shelter.fireplace.last_report must be a Dictionary");
    return errors;
}

bool ShelterClimateManager::restore_state(const Record& state, const InventoryManager* inventory,
                                          bool emit_changes) {
    // Checked before anything is assigned, so a refused save leaves the current state untouched.
    // The config should be set beforehand, or the fire is restored as dark until the next refresh.
    if (!state_validation_errors(state).isEmpty()) return false;
    const bool was_requested = requested_lit_;
    const bool was_lit = lit_;
    requested_lit_ = rec::get_flag(state, "requested_lit", false);
    last_settled_absolute_day_ = rec::get_int(state, "last_settled_absolute_day", 0);
    last_report_ = rec::get_record(state, "last_report");
    // The saved visible state is not trusted: the stockpile decides.
    lit_ = _compute_lit(inventory);
    if (emit_changes && (requested_lit_ != was_requested || lit_ != was_lit))
        emit fireplace_changed(requested_lit_, lit_);
    return true;
}
