#pragma once
// Tuning of the 05:00 water and food rations: daily losses, units per policy, how much each
// ration gives back, the kitchen saving and which items count as water and food.

#include "common/record.h"

#include <QString>
#include <QStringList>

#include <optional>

class DailySurvivalConfig {
public:
    inline static const QString DEFAULT_PATH =
        QStringLiteral("data/survival/daily_survival_config");

    double hydration_loss = 18.0;
    double satiety_loss = 14.0;
    int normal_units = 2;
    int conserve_units = 1;
    double normal_recovery_ratio = 1.0;
    double conserve_recovery_ratio = 0.5;
    int food_units_saved_per_cook = 1;
    int maximum_effective_cooks = 1;
    // In the order in which they are used up.
    QStringList water_item_ids = {QStringLiteral("clean_water")};
    QStringList food_item_ids = {QStringLiteral("canned_food"), QStringLiteral("dried_meat"),
                                 QStringLiteral("energy_bar")};

    QStringList validation_errors() const;

    // Missing or mistyped fields keep their defaults; a real read as a whole number is cut
    // toward zero.
    static DailySurvivalConfig from_record(const Record& record);
    Record to_record() const;
    // Nothing when the file is missing, malformed or fails validation; the reason goes to the
    // error log.
    static std::optional<DailySurvivalConfig> load(const QString& data_id = DEFAULT_PATH);
};
