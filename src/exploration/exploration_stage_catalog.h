#pragma once
// The fixed table of the staged search: the phase ids, each location's two approach routes and
// its way deeper, and the one way of leaving. Lookups hand out deep copies, so callers may add
// keys (`summary`, `disabled`) to what they get.

#include "common/record.h"

#include <QList>
#include <QString>
#include <QStringList>

class ExplorationStageCatalog {
public:
    ExplorationStageCatalog() = delete;

    inline static const QString PHASE_APPROACH = QStringLiteral("approach");
    inline static const QString PHASE_SEARCH = QStringLiteral("search");
    inline static const QString PHASE_DEPTH_CHOICE = QStringLiteral("depth_choice");
    inline static const QString PHASE_LOOT = QStringLiteral("loot");
    inline static const QString PHASE_LEGACY = QStringLiteral("legacy");
    inline static const QStringList VALID_PHASE_IDS = {
        QStringLiteral("approach"), QStringLiteral("search"), QStringLiteral("depth_choice"),
        QStringLiteral("loot")};

    inline static const QString LEAVE_NOW = QStringLiteral("leave_now");
    inline static const QString GO_DEEPER = QStringLiteral("go_deeper");

    static bool has_profile(const QString& location_id);
    static QList<Record> approach_options(const QString& location_id);
    static Record approach_option(const QString& location_id, const QString& option_id);
    static QList<Record> depth_options(const QString& location_id);
    static Record depth_option(const QString& location_id, const QString& option_id);

    static QString option_summary(const Record& option, bool include_reveal = false);
};
