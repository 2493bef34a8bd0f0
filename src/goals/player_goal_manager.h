#pragma once
// The goal chain. The rest of the game pushes integer facts that only rise; goals complete
// strictly in catalogue order as their fact reaches the required amount, and after the last one
// the chain is in free survival. The manager knows no other manager.

#include "common/record.h"
#include "goals/player_goal_catalog.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class PlayerGoalManager : public QObject {
    Q_OBJECT
public:
    inline static const QString FIRST_NIGHT_GOAL_ID = QStringLiteral("survive_first_night");
    inline static const QString LEGACY_FIRST_NIGHT_GOAL_ID = QStringLiteral("reach_day_two");
    // Goal ids and fact keys of the two earlier chains; a save holding any is normalised.
    inline static const QStringList LEGACY_REMOVED_GOAL_IDS = {
        QStringLiteral("read_briefing"),  QStringLiteral("assign_guard"),
        QStringLiteral("start_pharmacy"), QStringLiteral("search_pharmacy"),
        QStringLiteral("return_cloth"),   QStringLiteral("build_rain_collector"),
        QStringLiteral("reach_day_two")};
    inline static const QStringList LEGACY_REMOVED_PROGRESS_KEYS = {
        QStringLiteral("opened_management"), QStringLiteral("assigned_guard"),
        QStringLiteral("started_pharmacy"),  QStringLiteral("searched_pharmacy"),
        QStringLiteral("returned_cloth"),    QStringLiteral("built_rain_collector")};
    inline static const QStringList LEGACY_ROOM_GOAL_IDS = {QStringLiteral("upgrade_gate"),
                                                            QStringLiteral("build_field_radio"),
                                                            QStringLiteral("recruit_yun")};
    inline static const QStringList LEGACY_ROOM_PROGRESS_KEYS = {
        QStringLiteral("gate_level"), QStringLiteral("built_workbench"),
        QStringLiteral("built_bedroom_expansion"), QStringLiteral("built_field_radio"),
        QStringLiteral("recruited_yun")};

    explicit PlayerGoalManager(QObject* parent = nullptr);

    std::shared_ptr<const PlayerGoalCatalog> catalog;

    // Read freely; change through the operations below.
    int current_goal_index = 0;
    QStringList completed_goal_ids;
    QMap<QString, qint64> progress_by_key;

    // Stores the catalogue and resets the chain silently.
    void configure(std::shared_ptr<const PlayerGoalCatalog> goal_catalog);
    void reset(bool emit_changes = true);
    bool set_progress(const QString& progress_key, qint64 value);

    // Null without a catalogue or in free survival.
    const PlayerGoalDefinition* current_definition() const;
    Record current_snapshot() const;
    QList<Record> goal_snapshots() const;
    QList<Record> chapter_snapshots() const;
    Record free_survival_snapshot() const;

    // GoalsSection.
    Record export_state() const;
    QStringList state_validation_errors(const Record& state) const;
    bool restore_state(const Record& state, bool emit_changes = true);
    // A deep copy of the section, with older chains' ids and facts brought to this chain.
    Record normalized_state(const Record& state) const;

signals:
    void goal_completed(const QString& goal_id, const Record& snapshot);
    void active_goal_changed(const Record& snapshot);

private:
    qint64 fact(const QString& key) const { return progress_by_key.value(key, 0); }
    Record goal_snapshot(const PlayerGoalDefinition& goal, int index, const QString& status) const;
    bool catalog_is_valid() const;
};
