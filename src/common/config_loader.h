#pragma once
// Rule configurations are read-only records in the game data. A broken one must never be used
// quietly: a missing file, malformed JSON, a file that holds no record, or a record that fails
// its own checks is reported on the error log and gives nothing. Catalogues load through the
// same door but keep what fails its checks: that is for their owner to judge.

#include "common/error_log.h"
#include "common/game_data.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Config offers `static Config from_record(const Record&)` and `QStringList validation_errors()`.
// `label` names the record in the messages ("gate config").
template <typename Config>
std::optional<Config> load_checked_config(const QString& data_id, const QString& label) {
    const DataFile file = GameData::load(data_id);
    if (file.status == DataFile::Status::Missing) {
        report_error(QStringLiteral("%1 is missing: %2").arg(label, data_id));
        return std::nullopt;
    }
    if (!file.ok()) return std::nullopt;  // the loader has reported the parse error
    if (!file.record.is_object()) {
        report_error(QStringLiteral("%1 must hold an object: %2").arg(label, data_id));
        return std::nullopt;
    }
    Config config = Config::from_record(file.record);
    const QStringList errors = config.validation_errors();
    if (!errors.isEmpty()) {
        report_error(QStringLiteral("%1 %2 is invalid: %3")
                         .arg(label, data_id, errors.join(QStringLiteral("; "))));
        return std::nullopt;
    }
    return config;
}

// A catalogue's data file is {"definitions": [ {...} | null, ... ]}; Catalog offers
// `static Catalog from_record(const Record&)`. Null when the file is missing, is malformed or
// holds no definitions list. The reason goes to `error` when one is given (emptied on success),
// else to the error log, where the data loader has already put a parse error.
template <typename Catalog>
std::shared_ptr<Catalog> load_catalog(const QString& data_id, const QString& label,
                                      QString* error = nullptr) {
    const DataFile file = GameData::load(data_id);
    QString reason;
    if (file.status == DataFile::Status::Missing) {
        reason = QStringLiteral("%1 is missing: %2").arg(label, data_id);
    } else if (!file.ok()) {
        reason = file.error;
    } else if (const Record* list = rec::find(file.record, "definitions");
               !list || !list->is_array()) {
        reason = QStringLiteral("%1 must hold a definitions list: %2").arg(label, data_id);
    }
    if (error) *error = reason;
    if (reason.isEmpty()) return std::make_shared<Catalog>(Catalog::from_record(file.record));
    if (!error && file.status != DataFile::Status::Malformed) report_error(reason);
    return nullptr;
}
