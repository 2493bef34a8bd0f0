#pragma once
// The rules of dying and rescue, read from data/survival/resident_mortality_config.

#include "common/record.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class ResidentMortalityConfig {
public:
    inline static const QString DEFAULT_PATH =
        QStringLiteral("data/survival/resident_mortality_config");

    qint64 rescue_window_days = 2;              // added to the day of the fatal change
    double first_aid_revive_health = 25.0;      // health after a first-aid revival
    double last_resident_rescue_health = 20.0;  // health after the last-resident rescue
    // What the rescue takes from the stockpile, in this order.
    QList<QPair<QString, qint64>> rescue_item_losses = {{QStringLiteral("clean_water"), 2},
                                                        {QStringLiteral("canned_food"), 2}};

    QStringList validation_errors() const;

    // Missing fields keep the defaults; wrong types fall back to them too.
    static ResidentMortalityConfig from_record(const Record& record);
    Record to_record() const;
    // Nothing when the file is missing or holds no record.
    static std::optional<ResidentMortalityConfig> load(const QString& data_id = DEFAULT_PATH);
};
