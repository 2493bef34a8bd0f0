/*
 * Reads the ration tuning from a record, checks it and writes it back under the same keys.
 * from_record starts from the built-in defaults and overwrites just the fields it can read,
 * without judging them. validation_errors is the separate step that does, so a config built by
 * hand or straight from a record must be passed through it before use.
 */
#include "survival/daily_survival_config.h"

#include "common/config_loader.h"
#include "common/error_log.h"
#include "common/game_data.h"

namespace {

// Leaves the field untouched when the key is absent or holds no number, which is how the defaults
// survive.
void read_real(const Record& record, const char* key, double& field) {
    const Record* value = rec::find(record, key);
    if (value != nullptr && rec::is_number(*value)) field = rec::to_real(*value, field);
}

void read_int(const Record& record, const char* key, int& field) {
    const Record* value = rec::find(record, key);
    if (value == nullptr || !rec::is_number(*value)) return;
    // The value is read in 64 bits first: 5000000000 does not fit an int, but becomes 1000000 here
    // and then fails a range such as 1 to 99.
    const qint64 n = rec::to_int(*value, field);
    // Far outside every allowed range either way; clamp so validation still sees it.
    field = int(std::clamp<qint64>(n, -1000000, 1000000));
}

void read_ids(const Record& record, const char* key, QStringList& field) {
    const Record* value = rec::find(record, key);
    // A list replaces the default ids as a whole and is not merged with them.
    if (value != nullptr && value->is_array()) field = rec::to_string_list(*value);
}

void check_range(QStringList& errors, const char* key, double value, double low, double high) {
    // Written as a negated "inside" test so that NaN, for which every comparison is false, is
    // reported too.
    if (!(value >= low && value <= high)) {
        errors.append(QStringLiteral("%1 must be between %2 and %3")
                          .arg(QLatin1String(key))
                          .arg(low)
                          .arg(high));
    }
}

void check_ids(QStringList& errors, const char* key, const QStringList& ids) {
    if (ids.isEmpty()) {
        errors.append(QStringLiteral("%1 must not be empty").arg(QLatin1String(key)));
        return;
    }
    for (const QString& id : ids) {
        // An id of blanks alone counts as empty. One message per list is enough, so the check
        // stops at the first.
        if (id.trimmed().isEmpty()) {
            errors.append(QStringLiteral("%1 must not hold an empty id").arg(QLatin1String(key)));
            return;
        }
    }
}

}  // namespace

QStringList DailySurvivalConfig::validation_errors() const {
    QStringList errors;
    check_range(errors, "hydration_loss", hydration_loss, 0.0, 100.0);
    check_range(errors, "satiety_loss", satiety_loss, 0.0, 100.0);
    // The range above admits 0, so the lower end is excluded separately. A loss of 0 gives one
    // message, a negative one gives two.
    if (hydration_loss <= 0.0) errors.append(QStringLiteral("hydration_loss must be above 0"));
    if (satiety_loss <= 0.0) errors.append(QStringLiteral("satiety_loss must be above 0"));
    check_range(errors, "normal_units", normal_units, 1, 99);
    check_range(errors, "conserve_units", conserve_units, 1, 99);
    // Together with the minimum of 1 for conserve_units this makes 2 the smallest valid
    // normal_units.
    if (conserve_units >= normal_units)
        errors.append(QStringLiteral("conserve_units must be below normal_units"));
    check_range(errors, "normal_recovery_ratio", normal_recovery_ratio, 0.0, 1.0);
    check_range(errors, "conserve_recovery_ratio", conserve_recovery_ratio, 0.0, 1.0);
    // The negated comparison also reports a NaN ratio. Equal ratios are refused, since the smaller
    // ration must give back less.
    if (!(conserve_recovery_ratio < normal_recovery_ratio))
        errors.append(
            QStringLiteral("conserve_recovery_ratio must be below normal_recovery_ratio"));
    // A saving of 0 is valid and leaves the cooks without effect, whereas at least one cook must
    // be able to count.
    check_range(errors, "food_units_saved_per_cook", food_units_saved_per_cook, 0, 10);
    check_range(errors, "maximum_effective_cooks", maximum_effective_cooks, 1, 10);
    check_ids(errors, "water_item_ids", water_item_ids);
    check_ids(errors, "food_item_ids", food_item_ids);
    return errors;
}

DailySurvivalConfig DailySurvivalConfig::from_record(const Record& record) {
    // Every key read here has its counterpart in to_record. A field added to only one of them
    // would not survive a round trip.
    DailySurvivalConfig config;
    read_real(record, "hydration_loss", config.hydration_loss);
    read_real(record, "satiety_loss", config.satiety_loss);
    read_int(record, "normal_units", config.normal_units);
    read_int(record, "conserve_units", config.conserve_units);
    read_real(record, "normal_recovery_ratio", config.normal_recovery_ratio);
    read_real(record, "conserve_recovery_ratio", config.conserve_recovery_ratio);
    read_int(record, "food_units_saved_per_cook", config.food_units_saved_per_cook);
    read_int(record, "maximum_effective_cooks", config.maximum_effective_cooks);
    read_ids(record, "water_item_ids", config.water_item_ids);
    read_ids(record, "food_item_ids", config.food_item_ids);
    return config;
}

Record DailySurvivalConfig::to_record() const {
    Record record = Record::object();
    record["hydration_loss"] = hydration_loss;
    record["satiety_loss"] = satiety_loss;
    record["normal_units"] = normal_units;
    record["conserve_units"] = conserve_units;
    record["normal_recovery_ratio"] = normal_recovery_ratio;
    record["conserve_recovery_ratio"] = conserve_recovery_ratio;
    record["food_units_saved_per_cook"] = food_units_saved_per_cook;
    record["maximum_effective_cooks"] = maximum_effective_cooks;
    record["water_item_ids"] = rec::from_string_list(water_item_ids);
    record["food_item_ids"] = rec::from_string_list(food_item_ids);
    return record;
}

std::optional<DailySurvivalConfig> DailySurvivalConfig::load(const QString& data_id) {
    return load_checked_config<DailySurvivalConfig>(data_id,
                                                    QStringLiteral("daily survival config"));
}
