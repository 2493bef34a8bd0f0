#pragma once
// One goal of the chain: which fact it counts, how much completes it, and where its action leads.

#include "common/record.h"

#include <QString>
#include <QStringList>

class PlayerGoalDefinition {
public:
    inline static const QStringList DESTINATION_TABS = {
        QStringLiteral("shelter"), QStringLiteral("explore"), QStringLiteral("comm"),
        QStringLiteral("status"), QStringLiteral("management")};

    QString goal_id;
    QString chapter_id;
    QString chapter_name;
    QString display_name;
    QString description;
    QString progress_key;
    qint64 required_progress = 1;
    QString progress_unit;
    QString destination_tab;
    QString action_label = QStringLiteral("前往");
    QString focus_id;

    QStringList validation_errors() const;

    // Missing or mistyped fields keep their defaults.
    static PlayerGoalDefinition from_record(const Record& record);
    Record to_record() const;
};
