/*
 * Turns a record into mortality rules and back, and lists the values that cannot be used.
 * from_record refuses nothing itself: it falls back to defaults or carries a bad loss count on as
 * -1, and validation_errors is where such values get reported. load leaves reading and checking to
 * the shared load_checked_config.
 */
#include "survival/resident_mortality_config.h"

#include "common/config_loader.h"
#include "common/game_data.h"
#include "common/game_ids.h"

QStringList ResidentMortalityConfig::validation_errors() const {
    QStringList errors;
    if (rescue_window_days < 1) errors << QStringLiteral("rescue_window_days must be >= 1");
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // rejected along with zero and negatives.
    if (!(first_aid_revive_health > 0.0))
        errors << QStringLiteral("first_aid_revive_health must be > 0");
    if (!(last_resident_rescue_health > 0.0))
        errors << QStringLiteral("last_resident_rescue_health must be > 0");
    for (const auto& [item_id, units] : rescue_item_losses) {
        if (!game_ids::ITEM_IDS.contains(item_id))
            errors << QStringLiteral("unknown rescue loss item: %1").arg(item_id);
        if (units < 0) errors << QStringLiteral("rescue item loss must be >= 0: %1").arg(item_id);
    }
    return errors;
}

ResidentMortalityConfig ResidentMortalityConfig::from_record(const Record& record) {
    ResidentMortalityConfig c;
    c.rescue_window_days = rec::get_int(record, "rescue_window_days", c.rescue_window_days);
    c.first_aid_revive_health =
        rec::get_real(record, "first_aid_revive_health", c.first_aid_revive_health);
    c.last_resident_rescue_health =
        rec::get_real(record, "last_resident_rescue_health", c.last_resident_rescue_health);
    const Record* losses = rec::find(record, "rescue_item_losses");
    // A given object replaces the default losses as a whole instead of merging: {"clean_water": 3}
    // means three water and no food, and an empty object makes the rescue free. Anything missing
    // or not an object leaves the defaults.
    if (losses != nullptr && losses->is_object()) {
        c.rescue_item_losses.clear();
        for (auto it = losses->begin(); it != losses->end(); ++it) {
            // A count that is no number must not pass as "take nothing": -1 fails validation.
            const qint64 units = rec::is_number(it.value()) ? rec::to_int(it.value(), -1) : -1;
            c.rescue_item_losses.append({to_qstring(it.key()), units});
        }
    }
    return c;
}

Record ResidentMortalityConfig::to_record() const {
    Record losses = Record::object();
    for (const auto& [item_id, units] : rescue_item_losses) losses[to_std(item_id)] = units;
    Record out = Record::object();
    out["rescue_window_days"] = rescue_window_days;
    out["first_aid_revive_health"] = first_aid_revive_health;
    out["last_resident_rescue_health"] = last_resident_rescue_health;
    out["rescue_item_losses"] = losses;
    return out;
}

std::optional<ResidentMortalityConfig> ResidentMortalityConfig::load(const QString& data_id) {
    return load_checked_config<ResidentMortalityConfig>(
        data_id, QStringLiteral("resident mortality config"));
}
