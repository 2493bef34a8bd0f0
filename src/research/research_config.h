#pragma once
// The one-time core research: which item it costs and the ids of its two paths.

#include "common/record.h"

#include <QString>
#include <QStringList>

#include <memory>

class ResearchConfig {
public:
    inline static const QString DEFAULT_PATH = QStringLiteral("data/research/research_config");

    QString core_item_id = QStringLiteral("perception_core");
    // Only checked for being set; callers pass the workbench condition themselves.
    QString required_building_id = QStringLiteral("workbench");
    QString warning_path_id = QStringLiteral("monster_warning_array");
    QString ability_path_id = QStringLiteral("danger_sense_research");
    QString danger_sense_ability_id = QStringLiteral("danger_sense");

    QStringList validation_errors() const;

    static ResearchConfig from_record(const Record& record);
    // Null when the file is missing or holds no record (the reason goes to `error`).
    static std::shared_ptr<ResearchConfig> load(const QString& data_id = DEFAULT_PATH,
                                                QString* error = nullptr);
};
