/*
 * Builds the research settings from a data file, with the built-in ids standing in for keys the
 * record lacks. load turns each failure into a reason and a null result; validation_errors is a
 * separate step that load does not run.
 */
#include "research/research_config.h"

#include "common/game_data.h"

QStringList ResearchConfig::validation_errors() const {
    QStringList errors;
    if (core_item_id.isEmpty() || required_building_id.isEmpty() || warning_path_id.isEmpty() ||
        ability_path_id.isEmpty() || danger_sense_ability_id.isEmpty())
        errors << QStringLiteral("research config IDs must not be empty");
    // ResearchManager tells the paths apart by id alone; with equal ids, one choice would count as
    // both.
    if (warning_path_id == ability_path_id)
        errors << QStringLiteral("research paths must be distinct");
    return errors;
}

ResearchConfig ResearchConfig::from_record(const Record& record) {
    ResearchConfig c;
    // Each field passes its own default as the fallback, so a partial record overrides only what
    // it names.
    c.core_item_id = rec::get_text(record, "core_item_id", c.core_item_id);
    c.required_building_id = rec::get_text(record, "required_building_id", c.required_building_id);
    c.warning_path_id = rec::get_text(record, "warning_path_id", c.warning_path_id);
    c.ability_path_id = rec::get_text(record, "ability_path_id", c.ability_path_id);
    c.danger_sense_ability_id =
        rec::get_text(record, "danger_sense_ability_id", c.danger_sense_ability_id);
    return c;
}

std::shared_ptr<ResearchConfig> ResearchConfig::load(const QString& data_id, QString* error) {
    const DataFile file = GameData::load(data_id);
    QString reason;
    if (file.status == DataFile::Status::Missing)
        reason = QStringLiteral("research config not found: %1").arg(data_id);
    else if (file.status == DataFile::Status::Malformed)
        reason = file.error;
    else if (!file.record.is_object())
        reason = QStringLiteral("research config is not a record: %1").arg(data_id);
    // The error text is written only on failure; on success the caller's string stays as it was.
    if (!reason.isEmpty()) {
        if (error) *error = reason;
        return nullptr;
    }
    return std::make_shared<ResearchConfig>(from_record(file.record));
}
