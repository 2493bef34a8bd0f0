#pragma once
// What happens when a resident's health reaches 0: a dying window of whole days in which one
// first-aid kit brings them back, then death with a memorial record, except for the last living
// resident, who is rescued at a cost in water and food.

#include "common/record.h"
#include "residents/resident_vitals.h"
#include "survival/resident_mortality_config.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

class InventoryManager;
class ResidentTaskController;

class ResidentMortalityManager : public QObject {
    Q_OBJECT
public:
    inline static const QString FIRST_AID_ITEM_ID = QStringLiteral("first_aid_kit");

    explicit ResidentMortalityManager(QObject* parent = nullptr);

    ResidentMortalityConfig config;
    // The memorial (DeathRecord dictionaries), oldest first; it only grows.
    Record death_records = Record::array();
    int rescue_count = 0;
    Record last_rescue_report = Record::object();  // RescueReport, or empty

    // Both maps are the main screen's own, held by reference; `resident_metadata` maps resident id
    // to ResidentMetadataEntry. Watches every record now in the vitals map; a record added later
    // is watched only after the next configure.
    void configure(ResidentVitalsMap& vitals_by_resident, Record& resident_metadata,
                   qint64 start_absolute_day);
    qint64 current_absolute_day() const { return current_absolute_day_; }
    void set_current_absolute_day(qint64 absolute_day);

    // The one way to use an item on a resident.
    bool use_item(const QString& item_id, InventoryManager* inventory, const QString& resident_id);
    // For enabling use buttons: ignores stock and consumability.
    bool can_use_item(const QString& item_id, const QString& resident_id) const;
    // Settles the dying deadlines for one day; one outcome per resident handled:
    // {type: death, record} or {type: rescue, report}.
    Record advance_to_day(qint64 absolute_day, InventoryManager* inventory,
                          ResidentTaskController* tasks);
    // Records present and not dead; dying and away residents count.
    int living_resident_count() const;
    void sync_task_restrictions(ResidentTaskController* tasks);
    static QString cause_display_name(const QString& cause_id);

    Record export_state() const;
    static QStringList state_validation_errors(const Record& state);
    bool restore_state(const Record& state);

signals:
    void resident_became_dying(const QString& resident_id, qint64 deadline_absolute_day);
    void resident_revived(const QString& resident_id, double health);
    void resident_died(const QString& resident_id, const Record& record);
    void last_resident_rescued(const QString& resident_id, const Record& report);

private:
    void _on_vitals_changed(const QString& resident_id);
    Record _build_death_record(const QString& resident_id) const;
    Record _metadata_of(const QString& resident_id) const;
    void _kill(const QString& resident_id, ResidentVitals* vitals);
    void _rescue(const QString& resident_id, ResidentVitals* vitals, InventoryManager* inventory);
    void _stop_watching();

    ResidentVitalsMap* vitals_ = nullptr;
    Record* metadata_ = nullptr;
    qint64 current_absolute_day_ = 1;
    QList<QMetaObject::Connection> watches_;
};
