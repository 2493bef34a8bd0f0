/*
 * Converts resident profiles between records and typed fields and loads them by id. from_record
 * accepts incomplete data without complaint, and load returns its result unchecked, so
 * validation_errors is what tells whether a profile is complete. A new field has to be added to
 * both from_record and to_record to survive a round trip.
 */
#include "residents/resident_profile.h"

#include "common/game_data.h"

#include <limits>

// gender_id, specialty, sleep_texture and accent_color may be empty without an error.
QStringList ResidentProfile::validation_errors() const {
    QStringList errors;
    if (resident_id.isEmpty()) errors << QStringLiteral("resident_id is required");
    if (display_name.trimmed().isEmpty()) errors << QStringLiteral("display_name is required");
    if (age < MIN_AGE) errors << QStringLiteral("resident must be an adult");
    if (role_label.trimmed().isEmpty()) errors << QStringLiteral("role_label is required");
    if (portrait.isEmpty()) errors << QStringLiteral("portrait is required");
    if (static_texture.isEmpty()) errors << QStringLiteral("static_texture is required");
    return errors;
}

ResidentProfile ResidentProfile::from_record(const Record& record) {
    ResidentProfile p;
    p.resident_id = rec::get_text(record, "resident_id");
    p.display_name = rec::get_text(record, "display_name");
    p.gender_id = rec::get_text(record, "gender_id");
    // A missing age reads as MIN_AGE and so passes the age check. It is fetched as 64 bits because
    // a plain cast could wrap a huge value into the valid range.
    const qint64 age = rec::get_int(record, "age", MIN_AGE);
    // Out-of-int ages stay out of range so validation still catches them.
    p.age = age < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
            : age > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                    : static_cast<int>(age);
    p.role_label = rec::get_text(record, "role_label");
    p.specialty = rec::get_text(record, "specialty");
    p.portrait = rec::get_text(record, "portrait");
    p.static_texture = rec::get_text(record, "static_texture");
    p.sleep_texture = rec::get_text(record, "sleep_texture");
    p.accent_color = rec::get_text(record, "accent_color", QStringLiteral("#ffffff"));
    return p;
}

Record ResidentProfile::to_record() const {
    Record out = Record::object();
    out["resident_id"] = to_std(resident_id);
    out["display_name"] = to_std(display_name);
    out["gender_id"] = to_std(gender_id);
    out["age"] = age;
    out["role_label"] = to_std(role_label);
    out["specialty"] = to_std(specialty);
    out["portrait"] = to_std(portrait);
    out["static_texture"] = to_std(static_texture);
    out["sleep_texture"] = to_std(sleep_texture);
    out["accent_color"] = to_std(accent_color);
    return out;
}

std::optional<ResidentProfile> ResidentProfile::load(const QString& data_id) {
    // A bare name is looked up inside FOLDER, while an id containing a slash is used as it stands.
    const QString id =
        data_id.contains(QLatin1Char('/')) ? data_id : FOLDER + QLatin1Char('/') + data_id;
    const DataFile file = GameData::load(id);
    // A failed load and a file that holds no record give the same empty result, without a reason.
    if (!file.ok() || !file.record.is_object()) return std::nullopt;
    return from_record(file.record);
}
