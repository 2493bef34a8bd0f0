#pragma once
// The shelter's buildings: the tracked project, the completed set (mostly implied by room
// levels), one building project at a time with builders and a day countdown, and the daily
// output of completed buildings.

#include "building/building_catalog.h"
#include "common/record.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class InventoryManager;
class WeatherDefinition;
class WeatherGameplay;

class ShelterProgressionManager : public QObject {
    Q_OBJECT
public:
    inline static const QString FIRST_TRACKED_PROJECT_ID = QStringLiteral("rain_collector");

    explicit ShelterProgressionManager(std::shared_ptr<const BuildingCatalog> catalog = nullptr,
                                       QObject* parent = nullptr);

    std::shared_ptr<const BuildingCatalog> catalog;
    // Read freely; change through the operations below.
    QString tracked_project_id = FIRST_TRACKED_PROJECT_ID;
    QStringList completed_buildings;  // in the order they were completed
    qint64 last_production_absolute_day = 0;
    Record last_production_report = Record::object();
    QString active_project_id;
    QStringList assigned_builder_ids;
    qint64 construction_started_absolute_day = 0;
    qint64 construction_days_remaining = 0;

    void begin_at_day(qint64 absolute_day);
    std::vector<BuildingDefinition> definitions() const;
    const BuildingDefinition* find_definition(const QString& building_id) const;
    bool has_building(const QString& building_id) const;

    // Kitchen, workshop and bedroom at level 2 imply their building. Announces nothing.
    void apply_room_level_projection(const QString& room_id, int room_level);
    bool track_project(const QString& building_id, InventoryManager* inventory);
    bool can_build(const QString& building_id, const InventoryManager* inventory) const;
    // Pays every material at once; the caller pins the builders to their post.
    bool start_building(const QString& building_id, InventoryManager* inventory,
                        const QStringList& builder_ids, qint64 absolute_day);
    bool is_resident_building(const QString& resident_id) const;

    Record project_snapshot(const QString& building_id, const InventoryManager* inventory) const;
    Record tracked_requirement(const QString& item_id, const InventoryManager* inventory) const;

    // One day: the project countdown, then the weather-filtered output, then the report.
    Record advance_day(qint64 absolute_day, const WeatherDefinition* weather,
                       InventoryManager* inventory, const WeatherGameplay* weather_gameplay);

    // Saved under shelter.building_progression so a running project and a built field radio
    // survive a load.
    Record export_state() const;
    QStringList state_validation_errors(const Record& state) const;
    bool restore_state(const Record& state, bool emit_changes = true);

signals:
    void project_changed(const QString& building_id, const Record& snapshot);
    void construction_started(const QString& building_id, const Record& snapshot);
    void building_completed(const QString& building_id, const Record& snapshot);
    void daily_production_settled(qint64 absolute_day, const Record& report);

private:
    QString _next_incomplete_building() const;
    void _move_tracking_past(const QString& building_id);
    void _complete_active_project(const InventoryManager* inventory);
    bool _weather_allows(const BuildingDefinition& definition,
                         const WeatherDefinition* weather) const;
};
