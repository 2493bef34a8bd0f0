#pragma once
// The 05:00 water and food rations. Every morning each resident in the shelter is given water
// and food from the stockpile; when the stock cannot cover a normal ration of either, the day
// waits as a pending shortage until the player's allocation resolves it. The manager has no
// clock: the day cycle hands it every stretch of absolute minutes that the calendar covers.

#include "common/game_ids.h"
#include "common/record.h"
#include "residents/resident_vitals.h"
#include "survival/daily_survival_config.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class InventoryManager;

// The world's pieces the mornings of a stretch are settled against.
struct RationContext {
    double water_consumption_multiplier = 1.0;  // today's weather
    InventoryManager* inventory = nullptr;      // nothing is settled without one
    const ResidentVitalsMap* vitals_by_resident = nullptr;
    // The kitchen's two savings: what its cooks save and what it saves by itself.
    int cook_count = 0;
    int passive_food_reduction = 0;
};

class DailySurvivalManager : public QObject {
    Q_OBJECT
public:
    static constexpr int SETTLEMENT_MINUTE = 300;
    static constexpr int MINUTES_PER_DAY = game_ids::MINUTES_PER_DAY;
    inline static const QString& RESOURCE_WATER = game_ids::RESOURCE_WATER;
    inline static const QString& RESOURCE_FOOD = game_ids::RESOURCE_FOOD;
    inline static const QStringList& RESOURCE_IDS = game_ids::RESOURCE_IDS;
    inline static const QString& POLICY_NORMAL = game_ids::POLICY_NORMAL;
    inline static const QString& POLICY_CONSERVE = game_ids::POLICY_CONSERVE;
    inline static const QString& POLICY_WITHHOLD = game_ids::POLICY_WITHHOLD;
    inline static const QStringList& POLICY_IDS = game_ids::RATION_POLICY_IDS;

    explicit DailySurvivalManager(QObject* parent = nullptr);

    // Without a configuration nothing is settled and available_units gives 0.
    std::optional<DailySurvivalConfig> config;
    void set_config(std::optional<DailySurvivalConfig> value) { config = std::move(value); }

    // Read freely; changed only by the operations below.
    qint64 last_settled_absolute_day = 0;
    Record last_report = Record::object();       // RationReport; empty before the first morning
    Record pending_shortage = Record::object();  // RationShortageReport; empty when none waits
    Record last_policy_by_resource = empty_allocation();  // RationAllocation of the last morning

    bool has_pending_shortage() const { return !pending_shortage.empty(); }

    // The day on which play starts counts as settled.
    void begin_at_day(qint64 absolute_day);
    // Settles every 05:00 after `start_total_minutes` up to and including `end_total_minutes`
    // that comes after the last settled day; stops at the first day left short.
    void advance_time(qint64 start_total_minutes, qint64 end_total_minutes,
                      const RationContext& context);
    // Settles the pending day with the player's RationAllocation. False changes nothing, except
    // when stock was lost since the shortage was found so that a resource that was not short can
    // no longer be covered: the pending day is then re-examined against the current stock and
    // announced again as a shortage.
    bool resolve_pending(const Record& policies_by_resource);
    // Looks at the pending day again against the stock held now, so its figures (the units
    // available, which resource is short, who eats) follow stock taken or brought while the
    // day waits: a lost gate fight, an item used, a party home. Announces nothing; true when
    // the report changed. Nothing happens without a pending day.
    bool refresh_pending_stock();

    // Units one morning needs for a map of resident id -> policy id.
    int required_units(const QString& resource_id, const Record& policies,
                       double water_consumption_multiplier = 1.0, int cook_count = 0,
                       int passive_food_reduction = 0) const;
    // The kitchen saving: food units a morning takes for a raw sum when `units_saved` are
    // saved, never below one unit for a sum above one (what the shortage dialog shows too).
    static qint64 food_units_after_kitchen_saving(qint64 raw_units, qint64 units_saved);
    // Units held of the resource's items; 0 without a configuration or a stockpile.
    int available_units(const QString& resource_id, const InventoryManager* inventory) const;
    // One resident's units under a policy (water multiplied and rounded up).
    int policy_units(const QString& resource_id, const QString& policy_id,
                     double water_consumption_multiplier = 1.0) const;

    // DailySurvivalSection.
    Record export_state() const;
    static QStringList state_validation_errors(const Record& state);
    bool restore_state(const Record& state, InventoryManager* inventory,
                       const ResidentVitalsMap* vitals_by_resident);

    static Record empty_allocation();

signals:
    void shortage_detected(const Record& report);
    void day_settled(qint64 absolute_day, const Record& report);

private:
    QStringList _eaters(const ResidentVitalsMap* vitals_by_resident) const;
    int _food_units_saved(int food_units, int cook_count, int passive_food_reduction) const;
    double _recovery_ratio(const QString& policy_id) const;
    // Returns true when the day settled, false when it was left pending.
    bool _prepare_day(qint64 absolute_day, double multiplier, InventoryManager* inventory,
                      const ResidentVitalsMap* vitals_by_resident, int cook_count,
                      int passive_food_reduction);
    Record _shortage_report(qint64 absolute_day, double multiplier,
                            const InventoryManager* inventory,
                            const ResidentVitalsMap* vitals_by_resident, int cook_count,
                            int passive_food_reduction) const;
    void _settle(qint64 absolute_day, double multiplier, const Record& allocation,
                 InventoryManager* inventory, const ResidentVitalsMap* vitals_by_resident,
                 int cook_count, int passive_food_reduction);
    Record _consume_units(const QString& resource_id, int need, InventoryManager* inventory);
    const QStringList& _item_ids(const QString& resource_id) const;

    // Held with a pending shortage only; a restore supplies them again.
    QPointer<InventoryManager> pending_inventory_;
    const ResidentVitalsMap* pending_vitals_ = nullptr;
};
