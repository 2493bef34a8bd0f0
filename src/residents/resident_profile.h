#pragma once
// The static side of a recruitable resident, read from data/residents/<id>.

#include "common/record.h"

#include <QString>
#include <QStringList>

#include <optional>

class ResidentProfile {
public:
    inline static const QString FOLDER = QStringLiteral("data/residents");
    static constexpr int MIN_AGE = 18;
    static constexpr int MAX_AGE = 80;

    QString resident_id;
    QString display_name;
    QString gender_id;
    int age = MIN_AGE;
    QString role_label;
    QString specialty;
    // Image paths under the game data (assets/game/residents/...); empty means none. Pictures
    // that are not shipped yet are skipped when drawn, so only the paths are checked.
    QString portrait;
    QString static_texture;
    QString sleep_texture;
    QString accent_color = QStringLiteral("#ffffff");  // "#rrggbb"

    QStringList validation_errors() const;

    // Wrong types fall back to the defaults; validation_errors says what is missing.
    static ResidentProfile from_record(const Record& record);
    Record to_record() const;
    // "data/residents/suri" (or a bare id "suri"). Nothing when the file is missing or holds
    // no record.
    static std::optional<ResidentProfile> load(const QString& data_id);
};
