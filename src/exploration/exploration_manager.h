#pragma once
// The game's one expedition controller: allows a single expedition at a time and owns it,
// derives each expedition's seed, keeps the refresh cooldown of every recently searched location
// and saves the `exploration` section. Residents, energy, time and threat are the caller's.

#include "common/record.h"
#include "exploration/exploration_session.h"
#include "exploration/location_definition.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class ExplorationManager : public QObject {
    Q_OBJECT

public:
    static constexpr std::uint64_t SEED_STRIDE = 2654435769ULL;

    explicit ExplorationManager(QObject* parent = nullptr);
    ~ExplorationManager() override;

    // The running expedition, or the last one after it ended until the next start or restore.
    ExplorationSession* current_session() const { return current_session_.get(); }
    qint64 expedition_count() const { return expedition_count_; }
    // Location id -> days left; a location without an entry is available.
    const QMap<QString, qint64>& refresh_days_by_location() const { return refresh_days_; }

    ExplorationSession* start_exploration(const LocationDefinition* location, double capacity,
                                          qint64 seed, const Record& weather_context,
                                          const QString& resident_id = {},
                                          const QStringList& resident_ids = {});
    QList<Record> confirm_return();
    void interrupt_exploration();
    void advance_day();

    bool is_location_available(const QString& location_id) const;
    qint64 get_refresh_days_remaining(const QString& location_id) const;
    double get_resource_level(const LocationDefinition* location) const;

    Record export_state() const;
    QStringList state_validation_errors(const Record& state,
                                        const QList<LocationDefinition>& locations) const;
    bool restore_state(const Record& state, const QList<LocationDefinition>& locations);

    // The loot seed of an expedition started after `count` others.
    static qint64 expedition_seed(qint64 base_seed, qint64 count);

signals:
    void session_started(ExplorationSession* session);
    void session_ended(const QString& location_id, bool confirmed);
    void location_refreshed(const QString& location_id);

private:
    std::unique_ptr<ExplorationSession> current_session_;
    qint64 expedition_count_ = 0;
    QMap<QString, qint64> refresh_days_;
};
