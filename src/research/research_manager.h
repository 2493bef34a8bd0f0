#pragma once
// The one-time, exclusive core research. One perception core buys either the monster warning
// array or danger-sense research; the latter's ability is carried by one resident at a time on
// their vitals.

#include "common/record.h"
#include "research/research_config.h"
#include "residents/resident_vitals.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class InventoryManager;

class ResearchManager : public QObject {
    Q_OBJECT
public:
    explicit ResearchManager(std::shared_ptr<const ResearchConfig> config = nullptr,
                             QObject* parent = nullptr);

    std::shared_ptr<const ResearchConfig> config;

    // Saved; empty and 0 until a path is chosen.
    QString chosen_path_id;
    qint64 completed_absolute_day = 0;

    bool choose_path(const QString& path_id, InventoryManager* inventory, bool workbench_completed,
                     qint64 absolute_day);
    bool equip_danger_sense(const QString& resident_id,
                            const ResidentVitalsMap& vitals_by_resident);
    bool has_warning_array() const;
    bool has_danger_sense_research() const;
    bool resident_has_danger_sense(const ResidentVitals* vitals) const;

    Record export_state() const;
    QStringList state_validation_errors(const Record& state) const;
    bool restore_state(const Record& state);

signals:
    void research_completed(const QString& path_id);
    void ability_equipped(const QString& resident_id, const QString& ability_id);

private:
    const ResearchConfig& _config() const;
};
