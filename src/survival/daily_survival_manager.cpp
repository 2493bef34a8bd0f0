/*
 * Settles one water and food ration for each day whose settlement minute has passed. advance_time
 * walks the days in order and _prepare_day compares the stock with full rations for all living
 * residents: if it suffices, _settle takes the units and changes the vitals, otherwise the day is
 * kept as pending_shortage and announced. resolve_pending then settles it with the policies
 * chosen, and until that succeeds advance_time does nothing. last_settled_absolute_day keeps a day
 * from being settled twice. Without a config no rations are worked out, so it has to be set first.
 */
#include "survival/daily_survival_manager.h"

#include "common/approx.h"
#include "items/inventory_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

qint64 floor_div(qint64 a, qint64 b) {
    qint64 q = a / b;
    // C++ division cuts toward zero, so a negative quotient with a remainder is one too high: -1 /
    // 7 gives 0 and is corrected to -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Far above any real weather, low enough that every loss and unit count stays finite and fits.
constexpr double MAX_WATER_MULTIPLIER = 1.0e6;
// Unit sums saturate here instead of wrapping (a stock near the counter's top, a huge factor).
constexpr qint64 MAX_UNITS = std::numeric_limits<int>::max();

// A negative factor counts as 0; a broken or absurd one from a data file or a save is bounded.
double sane_multiplier(double multiplier) {
    // NaN is tested by name because it is not below 0 and std::min would hand it back. Infinity
    // ends at the upper bound.
    if (std::isnan(multiplier) || multiplier < 0.0) return 0.0;
    return std::min(multiplier, MAX_WATER_MULTIPLIER);
}

// A negative sum counts as no units.
int saturated(qint64 units) { return int(std::clamp<qint64>(units, 0, MAX_UNITS)); }

// Rounds up, but a product that is a whole number within the game's tolerance stays whole, so
// 10 x 1.1 needs 11 units and not 12.
int round_up_units(double units) {
    // 2 units at a factor of 1.25 make 2.5 and need 3. With units up to 99 and the bounded factor
    // the product stays below 100 million, so it fits an int.
    const double nearest = std::round(units);
    if (is_equal_approx(units, nearest)) return int(nearest);
    return int(std::ceil(units));
}

bool is_whole_at_least(const Record* value, qint64 minimum) {
    // A missing value fails as well, so optional fields must be tested for null before they come
    // here.
    return value != nullptr && rec::is_whole_number(*value) && rec::to_int(*value) >= minimum;
}

}  // namespace

DailySurvivalManager::DailySurvivalManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DailySurvivalManager"));
}

Record DailySurvivalManager::empty_allocation() {
    Record allocation = Record::object();
    // Each of the two objects maps a resident id to a policy id. Both exist from the start, so a
    // day without eaters still has the full shape.
    allocation["water"] = Record::object();
    allocation["food"] = Record::object();
    return allocation;
}

void DailySurvivalManager::begin_at_day(qint64 absolute_day) {
    // The given day counts as already settled: after begin_at_day(1) the first ration is that of
    // day 2. Negative days become 0, which leaves day 1 open.
    last_settled_absolute_day = std::max<qint64>(absolute_day, 0);
}

const QStringList& DailySurvivalManager::_item_ids(const QString& resource_id) const {
    // The function returns a reference, so the empty answer needs a list that outlives the call.
    // The other two refer into config and hold only as long as it does.
    static const QStringList none;
    if (!config) return none;
    if (resource_id == RESOURCE_WATER) return config->water_item_ids;
    if (resource_id == RESOURCE_FOOD) return config->food_item_ids;
    return none;
}

int DailySurvivalManager::policy_units(const QString& resource_id, const QString& policy_id,
                                       double water_consumption_multiplier) const {
    if (!config) return 0;
    int units = 0;
    if (policy_id == POLICY_NORMAL)
        units = config->normal_units;
    else if (policy_id == POLICY_CONSERVE)
        units = config->conserve_units;
    else
        return 0;
    // Rounding happens per resident, not on the sum: three residents at 2 units and a factor of
    // 1.25 need 3 each, so 9, not the 8 that 7.5 would round to.
    if (resource_id == RESOURCE_WATER)
        return round_up_units(units * sane_multiplier(water_consumption_multiplier));
    return units;
}

int DailySurvivalManager::_food_units_saved(int food_units, int cook_count,
                                            int passive_food_reduction) const {
    if (!config || food_units <= 1) return 0;
    // Extra cooks beyond the configured maximum add nothing: with a maximum of 1, three cooks save
    // as much as one.
    const int cooks = std::min(std::max(cook_count, 0), config->maximum_effective_cooks);
    const qint64 reduction =
        qint64(cooks) * config->food_units_saved_per_cook + std::max(passive_food_reduction, 0);
    // At least one unit must still be eaten. Of 4 units, one cook saving 1 and a passive reduction
    // of 1 save 2; of 2 units a reduction of 5 saves only 1.
    return int(std::min<qint64>(reduction, food_units - 1));
}

qint64 DailySurvivalManager::food_units_after_kitchen_saving(qint64 raw_units, qint64 units_saved) {
    // Zero stays zero and a single unit cannot be saved. Above that, 6 units less a saving of 2
    // leave 4, and a saving of 9 still leaves 1.
    if (raw_units <= 1) return raw_units;
    return raw_units - std::min<qint64>(std::max<qint64>(units_saved, 0), raw_units - 1);
}

int DailySurvivalManager::required_units(const QString& resource_id, const Record& policies,
                                         double water_consumption_multiplier, int cook_count,
                                         int passive_food_reduction) const {
    if (!config || !policies.is_object()) return 0;
    qint64 sum = 0;
    // Only the policy values count, not whose they are. The sum is kept in 64 bits and the loop
    // stops at the limit, so a long list cannot wrap it.
    for (auto it = policies.begin(); it != policies.end() && sum < MAX_UNITS; ++it) {
        sum += policy_units(resource_id, rec::to_text(it.value()), water_consumption_multiplier);
    }
    int total = saturated(sum);
    // The kitchen works on the total, not on each resident: three normal rations of 2 make 6, and
    // one cook saving 1 brings them to 5.
    if (resource_id == RESOURCE_FOOD)
        total = int(food_units_after_kitchen_saving(
            total, _food_units_saved(total, cook_count, passive_food_reduction)));
    return total;
}

int DailySurvivalManager::available_units(const QString& resource_id,
                                          const InventoryManager* inventory) const {
    if (!config || inventory == nullptr) return 0;
    qint64 total = 0;
    // Stocks are added in 64 bits, since several large stacks together may exceed an int.
    for (const QString& item_id : _item_ids(resource_id)) total += inventory->get_quantity(item_id);
    return saturated(total);
}

QStringList DailySurvivalManager::_eaters(const ResidentVitalsMap* vitals_by_resident) const {
    QStringList eaters;
    if (vitals_by_resident == nullptr) return eaters;
    for (auto it = vitals_by_resident->begin(); it != vitals_by_resident->end(); ++it) {
        if (it.value() != nullptr && !it.value()->is_dead) eaters.append(it.key());
    }
    // The order must not hang on the map's own: the ids go into the shortage report, and
    // refresh_pending_stock compares whole reports to find a change.
    std::sort(eaters.begin(), eaters.end());
    return eaters;
}

double DailySurvivalManager::_recovery_ratio(const QString& policy_id) const {
    if (!config) return 0.0;
    if (policy_id == POLICY_NORMAL) return config->normal_recovery_ratio;
    if (policy_id == POLICY_CONSERVE) return config->conserve_recovery_ratio;
    // A withheld ration gives nothing back, so the full loss stands.
    return 0.0;
}

void DailySurvivalManager::advance_time(qint64 start_total_minutes, qint64 end_total_minutes,
                                        const RationContext& context) {
    InventoryManager* inventory = context.inventory;
    if (!config || inventory == nullptr || end_total_minutes <= start_total_minutes) return;
    // A waiting day blocks every later morning until the player resolves it.
    if (has_pending_shortage()) return;
    const double multiplier = sane_multiplier(context.water_consumption_multiplier);
    const int cooks = std::max(context.cook_count, 0);
    const int passive = std::max(context.passive_food_reduction, 0);
    // Days count from 1, and the first minute of day 1 is minute 0. A start before that is raised
    // to day 1.
    const qint64 first_day =
        std::max<qint64>(1, floor_div(start_total_minutes, MINUTES_PER_DAY) + 1);
    const qint64 final_day = floor_div(end_total_minutes, MINUTES_PER_DAY) + 1;
    // Checked before adding one: a restored day at the top of its range must not wrap.
    if (last_settled_absolute_day >= final_day) return;
    for (qint64 day = std::max(first_day, last_settled_absolute_day + 1); day <= final_day; ++day) {
        // Day 3, for example, settles at 2 * MINUTES_PER_DAY + SETTLEMENT_MINUTE.
        const qint64 minute = (day - 1) * MINUTES_PER_DAY + SETTLEMENT_MINUTE;
        // The start is excluded and the end included. Calls whose spans join up therefore neither
        // skip a morning that falls on the seam nor settle it twice.
        if (minute <= start_total_minutes || minute > end_total_minutes) continue;
        // Needed although the loop starts after the settled day: a listener to day_settled can
        // move the mark while the loop runs.
        if (day <= last_settled_absolute_day) continue;
        // A short day ends the walk, because the stock left for later mornings depends on how this
        // one is resolved.
        if (!_prepare_day(day, multiplier, inventory, context.vitals_by_resident, cooks, passive))
            return;
    }
}

Record DailySurvivalManager::_shortage_report(qint64 absolute_day, double multiplier,
                                              const InventoryManager* inventory,
                                              const ResidentVitalsMap* vitals_by_resident,
                                              int cook_count, int passive_food_reduction) const {
    const QStringList eaters = _eaters(vitals_by_resident);
    Record all_normal = Record::object();
    // The need is measured as if nobody saved. Any lower policy is a choice left to the caller of
    // resolve_pending.
    for (const QString& id : eaters) all_normal[to_std(id)] = to_std(POLICY_NORMAL);

    Record report = Record::object();
    report["absolute_day"] = absolute_day;
    report["resident_ids"] = rec::from_string_list(eaters);
    // The factor, the cooks and the passive reduction are stored because resolve_pending and
    // refresh_pending_stock read them back. The day is thus settled under the conditions it was
    // found in, even after a save and a load.
    report["water_consumption_multiplier"] = multiplier;
    report["cook_count"] = cook_count;
    report["passive_food_reduction"] = passive_food_reduction;
    const int normal_food_raw = int(eaters.size()) * policy_units(RESOURCE_FOOD, POLICY_NORMAL);
    report["food_units_saved"] =
        _food_units_saved(normal_food_raw, cook_count, passive_food_reduction);
    Record available = Record::object();
    Record normal_required = Record::object();
    Record shortage = Record::object();
    Record units = Record::object();
    for (const QString& resource : RESOURCE_IDS) {
        const std::string key = to_std(resource);
        // Weather raises or lowers the need for water only.
        const double resource_multiplier = resource == RESOURCE_WATER ? multiplier : 1.0;
        const int have = available_units(resource, inventory);
        const int need = required_units(resource, all_normal, resource_multiplier, cook_count,
                                        passive_food_reduction);
        available[key] = have;
        normal_required[key] = need;
        // Stock that exactly meets the need is not short: 6 units for three residents at 2 each
        // pass.
        shortage[key] = have < need;
        Record per_policy = Record::object();
        // These are the units for one resident, before any kitchen saving.
        for (const QString& policy : POLICY_IDS)
            per_policy[to_std(policy)] = policy_units(resource, policy, resource_multiplier);
        units[key] = per_policy;
    }
    report["available"] = available;
    report["normal_required"] = normal_required;
    report["shortage"] = shortage;
    report["policy_units"] = units;
    return report;
}

bool DailySurvivalManager::_prepare_day(qint64 absolute_day, double multiplier,
                                        InventoryManager* inventory,
                                        const ResidentVitalsMap* vitals_by_resident, int cook_count,
                                        int passive_food_reduction) {
    const Record report = _shortage_report(absolute_day, multiplier, inventory, vitals_by_resident,
                                           cook_count, passive_food_reduction);
    const Record shortage = rec::get_record(report, "shortage");
    // Both resources must be covered. If one is short the whole day waits, and nothing is taken
    // from the other either. With nobody alive the need is 0 and the day settles empty.
    if (!rec::get_flag(shortage, "water") && !rec::get_flag(shortage, "food")) {
        Record allocation = empty_allocation();
        for (const QString& id : rec::get_string_list(report, "resident_ids")) {
            allocation["water"][to_std(id)] = to_std(POLICY_NORMAL);
            allocation["food"][to_std(id)] = to_std(POLICY_NORMAL);
        }
        _settle(absolute_day, multiplier, allocation, inventory, vitals_by_resident, cook_count,
                passive_food_reduction);
        return true;
    }
    // The pending state is complete before the signal goes out, so a listener can call
    // resolve_pending at once. It gets a copy, because resolving clears this record.
    pending_shortage = report;
    pending_inventory_ = inventory;
    // The vitals map is kept by address and must stay alive until the day is resolved.
    pending_vitals_ = vitals_by_resident;
    emit shortage_detected(Record(pending_shortage));
    return false;
}

Record DailySurvivalManager::_consume_units(const QString& resource_id, int need,
                                            InventoryManager* inventory) {
    Record consumed = Record::object();
    // Items are used up in the order of the config: for 4 units with 3 of the first item and 2 of
    // the second, it takes 3 and then 1.
    int remaining = need;
    for (const QString& item_id : _item_ids(resource_id)) {
        if (remaining <= 0) break;
        const int take = std::min(remaining, inventory->get_quantity(item_id));
        if (take <= 0) continue;
        // A refused removal is not counted, and the next item is tried instead. The result can
        // therefore fall below the need, so the callers compare need and stock beforehand.
        if (!inventory->remove_item(item_id, take)) continue;
        const std::string key = to_std(item_id);
        // Adds to the earlier amount, in case the same id is listed twice.
        consumed[key] = rec::get_int(consumed, key) + take;
        remaining -= take;
    }
    return consumed;
}

void DailySurvivalManager::_settle(qint64 absolute_day, double multiplier, const Record& allocation,
                                   InventoryManager* inventory,
                                   const ResidentVitalsMap* vitals_by_resident, int cook_count,
                                   int passive_food_reduction) {
    // The day is no longer pending once it settles; the stock notices sent while its units
    // are taken already see that.
    pending_shortage = Record::object();
    pending_inventory_ = nullptr;
    pending_vitals_ = nullptr;
    const Record water_policies = rec::get_record(allocation, "water");
    const Record food_policies = rec::get_record(allocation, "food");
    const int water_need = required_units(RESOURCE_WATER, water_policies, multiplier);
    // The raw need is worked out without the kitchen, so that the saving can be reported and is
    // taken off just once.
    const int food_raw = required_units(RESOURCE_FOOD, food_policies, 1.0, 0, 0);  // no kitchen
    const int food_saved = _food_units_saved(food_raw, cook_count, passive_food_reduction);
    const int food_need = int(food_units_after_kitchen_saving(food_raw, food_saved));

    Record consumed = Record::object();
    consumed["water"] = _consume_units(RESOURCE_WATER, water_need, inventory);
    consumed["food"] = _consume_units(RESOURCE_FOOD, food_need, inventory);

    Record residents = Record::object();
    for (const QString& id : _eaters(vitals_by_resident)) {
        ResidentVitals* vitals = vitals_by_resident->value(id);
        // The map is read again after the stock was taken, so the entry is checked once more
        // before it is used.
        if (vitals == nullptr) continue;
        const std::string key = to_std(id);
        // A resident without an entry in the allocation gets nothing.
        const QString water_policy = rec::get_text(water_policies, key, POLICY_WITHHOLD);
        const QString food_policy = rec::get_text(food_policies, key, POLICY_WITHHOLD);
        const double hydration_loss = config->hydration_loss * multiplier;
        const double satiety_loss = config->satiety_loss;
        Record entry = Record::object();
        entry["water_policy"] = to_std(water_policy);
        entry["food_policy"] = to_std(food_policy);
        entry["hydration_before"] = vitals->hydration;
        // Loss and ration are applied as one net change. With a loss of 18, a factor of 1.5 and a
        // conserve ratio of 0.5, 27 is lost and 13.5 given back, so hydration changes by -13.5. A
        // normal ratio of 1 cancels the loss entirely.
        vitals->change_hydration(-hydration_loss + hydration_loss * _recovery_ratio(water_policy));
        entry["hydration_after"] = vitals->hydration;
        entry["satiety_before"] = vitals->satiety;
        // No weather factor here: with a loss of 14, withholding costs 14 and a conserve ratio of
        // 0.5 costs 7.
        vitals->change_satiety(-satiety_loss + satiety_loss * _recovery_ratio(food_policy));
        entry["satiety_after"] = vitals->satiety;
        residents[key] = entry;
    }

    // Counted after the units were taken, so it shows what is really left.
    Record remaining = Record::object();
    remaining["water"] = available_units(RESOURCE_WATER, inventory);
    remaining["food"] = available_units(RESOURCE_FOOD, inventory);

    Record report = Record::object();
    report["absolute_day"] = absolute_day;
    report["water_consumption_multiplier"] = multiplier;
    report["cook_count"] = cook_count;
    report["passive_food_reduction"] = passive_food_reduction;
    report["food_units_saved"] = food_saved;
    report["consumed"] = consumed;
    report["remaining"] = remaining;
    report["residents"] = residents;

    last_policy_by_resource = Record::object();
    last_policy_by_resource["water"] = water_policies;
    last_policy_by_resource["food"] = food_policies;
    // The mark and the report are set before the signal, so a listener that moves time on does not
    // settle this day again.
    last_settled_absolute_day = absolute_day;
    last_report = report;
    emit day_settled(absolute_day, Record(last_report));
}

bool DailySurvivalManager::resolve_pending(const Record& policies_by_resource) {
    // A day restored without an inventory stays pending and cannot be resolved.
    if (!has_pending_shortage() || pending_inventory_.isNull()) return false;
    InventoryManager* inventory = pending_inventory_.data();
    const ResidentVitalsMap* vitals = pending_vitals_;
    // All inputs are copied out now, since _settle clears pending_shortage before it does its
    // work.
    const qint64 day = rec::get_int(pending_shortage, "absolute_day");
    const double multiplier =
        sane_multiplier(rec::get_real(pending_shortage, "water_consumption_multiplier", 1.0));
    const int cooks = saturated(rec::get_int(pending_shortage, "cook_count"));
    const int passive = saturated(rec::get_int(pending_shortage, "passive_food_reduction"));
    const Record shortage = rec::get_record(pending_shortage, "shortage");
    // Taken from the vitals as they are now, not from the stored ids, so someone who died while
    // the day was waiting needs no ration.
    const QStringList eaters = _eaters(vitals);

    Record allocation = empty_allocation();
    bool policies_valid = true;
    bool over_stock = false;
    bool dead_end = false;
    for (const QString& resource : RESOURCE_IDS) {
        const std::string key = to_std(resource);
        const bool is_short = rec::get_flag(shortage, key);
        const Record requested = rec::get_record(policies_by_resource, key);
        Record effective = Record::object();
        for (const QString& id : eaters) {
            // A resource that was covered is given out normally, whatever was requested for it.
            // Only for a short one does the request count, and a resident it leaves out goes
            // without.
            QString policy = POLICY_NORMAL;
            if (is_short) {
                const Record* value = rec::find(requested, to_std(id));
                policy = value == nullptr ? POLICY_WITHHOLD : rec::to_text(*value);
            }
            // One unknown policy refuses the whole request; nothing is settled in part.
            if (!POLICY_IDS.contains(policy)) policies_valid = false;
            effective[to_std(id)] = to_std(policy);
        }
        allocation[key] = effective;
        const int need = required_units(
            resource, effective, resource == RESOURCE_WATER ? multiplier : 1.0, cooks, passive);
        // With 4 units for three residents at 2 normal and 1 conserve, three normal rations need 6
        // and are refused, while one normal and two conserve need 4 and pass.
        if (need > available_units(resource, inventory)) {
            // Too much of a short resource can be cured by choosing lower policies. A covered one
            // is fixed at normal, so no choice would help.
            if (is_short)
                over_stock = true;
            else
                dead_end = true;
        }
    }

    if (dead_end) {
        // Stock was lost after the shortage was found: the resource that was covered no longer
        // is, and no allocation could ever pass. Look at the day again and ask anew.
        pending_shortage = _shortage_report(day, multiplier, inventory, vitals, cooks, passive);
        emit shortage_detected(Record(pending_shortage));
        return false;
    }
    // The pending day is left as it was, so the caller can try again with other policies.
    if (!policies_valid || over_stock) return false;
    _settle(day, multiplier, allocation, inventory, vitals, cooks, passive);
    return true;
}

bool DailySurvivalManager::refresh_pending_stock() {
    if (!has_pending_shortage() || pending_inventory_.isNull()) return false;
    // Rebuilds the report from the stored conditions and the present stock and residents.
    const Record report = _shortage_report(
        rec::get_int(pending_shortage, "absolute_day"),
        sane_multiplier(rec::get_real(pending_shortage, "water_consumption_multiplier", 1.0)),
        pending_inventory_.data(), pending_vitals_,
        saturated(rec::get_int(pending_shortage, "cook_count")),
        saturated(rec::get_int(pending_shortage, "passive_food_reduction")));
    // True means that the report really changed. No signal is sent, so the caller has to pass the
    // news on itself.
    if (report == pending_shortage) return false;
    pending_shortage = report;
    return true;
}

Record DailySurvivalManager::export_state() const {
    Record state = Record::object();
    state["last_settled_absolute_day"] = last_settled_absolute_day;
    state["last_policy_by_resource"] = last_policy_by_resource;
    // An open shortage is saved with the rest, so the day still waits after loading. The inventory
    // and the vitals are not part of the state and must be handed to restore_state again.
    state["pending_shortage"] = pending_shortage;
    state["last_report"] = last_report;
    return state;
}

namespace {

void check_pending_shortage(const Record& pending, QStringList& errors) {
    const QString prefix = QStringLiteral("daily_survival.pending_shortage.");
    if (!is_whole_at_least(rec::find(pending, "absolute_day"), 1))
        errors.append(prefix + QStringLiteral("absolute_day must be >= 1"));
    const Record* ids = rec::find(pending, "resident_ids");
    // The list may be absent, but if present it must hold nothing but strings. An empty list
    // passes.
    if (ids != nullptr) {
        bool valid = ids->is_array();
        if (valid) {
            for (const Record& id : *ids) valid = valid && id.is_string();
        }
        if (!valid) errors.append(prefix + QStringLiteral("resident_ids must be a list of ids"));
    }
    const Record* multiplier = rec::find(pending, "water_consumption_multiplier");
    // The negated form also refuses NaN, since NaN >= 0 is false.
    if (multiplier != nullptr && !(rec::is_number(*multiplier) && rec::to_real(*multiplier) >= 0.0))
        errors.append(prefix + QStringLiteral("water_consumption_multiplier must be >= 0"));
    for (const char* key : {"cook_count", "passive_food_reduction", "food_units_saved"}) {
        const Record* value = rec::find(pending, key);
        // Absent counts are accepted; a present one must be whole and not negative.
        if (value != nullptr && !is_whole_at_least(value, 0))
            errors.append(prefix + QLatin1String(key) + QStringLiteral(" must be >= 0"));
    }

    const Record* shortage = rec::find(pending, "shortage");
    // Both flags are required, because resolve_pending decides by them which requests count and
    // which resource is given out normally.
    if (shortage == nullptr || !shortage->is_object()) {
        errors.append(prefix + QStringLiteral("shortage must be a Dictionary"));
    } else {
        for (const char* resource : {"water", "food"}) {
            const Record* flag = rec::find(*shortage, resource);
            if (flag == nullptr || !flag->is_boolean())
                errors.append(prefix + QStringLiteral("shortage.%1 must be a bool").arg(resource));
        }
    }
    for (const char* key : {"available", "normal_required"}) {
        const Record* map = rec::find(pending, key);
        // The dialog shows the normal need; only the stock at detection is indispensable.
        if (map == nullptr && std::string_view(key) == "normal_required") continue;
        if (map == nullptr || !map->is_object()) {
            errors.append(prefix + QLatin1String(key) + QStringLiteral(" must be a Dictionary"));
            continue;
        }
        for (const char* resource : {"water", "food"}) {
            if (!is_whole_at_least(rec::find(*map, resource), 0))
                errors.append(prefix + QStringLiteral("%1.%2 must be >= 0").arg(key, resource));
        }
    }
    const Record* units = rec::find(pending, "policy_units");
    if (units == nullptr || !units->is_object()) {
        errors.append(prefix + QStringLiteral("policy_units must be a Dictionary"));
        // The checks below look inside this object, so there is nothing more to examine without
        // it.
        return;
    }
    for (const char* resource : {"water", "food"}) {
        const Record* per_policy = rec::find(*units, resource);
        if (per_policy == nullptr || !per_policy->is_object()) {
            errors.append(prefix +
                          QStringLiteral("policy_units.%1 must be a Dictionary").arg(resource));
            continue;
        }
        // Each policy needs its own count, withholding included, even where it is 0.
        for (const QString& policy : game_ids::RATION_POLICY_IDS) {
            if (!is_whole_at_least(rec::find(*per_policy, to_std(policy)), 0)) {
                errors.append(
                    prefix +
                    QStringLiteral("policy_units.%1.%2 must be >= 0").arg(resource, policy));
            }
        }
    }
}

}  // namespace

QStringList DailySurvivalManager::state_validation_errors(const Record& state) {
    QStringList errors;
    const Record* day = rec::find(state, "last_settled_absolute_day");
    // A missing or non-numeric day becomes -1 and so fails the same test as a negative one.
    const qint64 last_day = (day != nullptr && rec::is_number(*day)) ? rec::to_int(*day) : -1;
    if (last_day < 0)
        errors.append(QStringLiteral("daily_survival.last_settled_absolute_day must be >= 0"));
    const char* maps[] = {"last_policy_by_resource", "pending_shortage", "last_report"};
    for (const char* key : maps) {
        const Record* value = rec::find(state, key);
        // An absent map is accepted, but one of the wrong type is an error.
        if (value != nullptr && !value->is_object())
            errors.append(QStringLiteral("daily_survival.%1 must be a Dictionary").arg(key));
    }
    const Record* pending = rec::find(state, "pending_shortage");
    // An empty record means that no day is waiting, so only a filled one is examined. A wrong type
    // was already reported above.
    if (pending != nullptr && pending->is_object() && !pending->empty())
        check_pending_shortage(*pending, errors);
    return errors;
}

bool DailySurvivalManager::restore_state(const Record& state, InventoryManager* inventory,
                                         const ResidentVitalsMap* vitals_by_resident) {
    // Checked before the first assignment, so a refused state leaves the manager as it was.
    if (!state_validation_errors(state).isEmpty()) return false;
    last_settled_absolute_day = rec::get_int(state, "last_settled_absolute_day");
    last_policy_by_resource = rec::get_record(state, "last_policy_by_resource");
    pending_shortage = rec::get_record(state, "pending_shortage");
    last_report = rec::get_record(state, "last_report");
    if (has_pending_shortage()) {
        // The restored day needs live objects to settle against; these stand in for the pointers
        // that _prepare_day stored. No signal is sent here, so the caller must look for a pending
        // shortage itself.
        pending_inventory_ = inventory;
        pending_vitals_ = vitals_by_resident;
    } else {
        // Drops the pointers of a day that was waiting before the load.
        pending_inventory_ = nullptr;
        pending_vitals_ = nullptr;
    }
    return true;
}
