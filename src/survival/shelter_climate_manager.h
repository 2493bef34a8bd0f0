#pragma once
// The hall fireplace and cold nights. Keeps the player's request to light the fire, whether it
// visibly burns, and settles each night at 05:00: a requested fire burns firewood in any
// weather; a cold night without fire costs every able resident at home health and lowers the
// rest recovery of the stretch it falls in. No clock of its own: the day cycle hands it each
// stretch of absolute minutes.

#include "common/game_ids.h"
#include "common/record.h"
#include "residents/resident_vitals.h"
#include "survival/shelter_climate_config.h"
#include "weather/weather_definition.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class InventoryManager;

class ShelterClimateManager : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 SETTLEMENT_MINUTE = 300;  // 05:00
    static constexpr qint64 MINUTES_PER_DAY = game_ids::MINUTES_PER_DAY;
    inline static const QString COLD_TAG = QStringLiteral("cold");
    inline static const QString COLD_EXPOSURE_CAUSE = QStringLiteral("cold_exposure");

    explicit ShelterClimateManager(QObject* parent = nullptr);

    // Without a config no night is settled and the fire never shows lit.
    void set_config(std::optional<ShelterClimateConfig> config) { config_ = std::move(config); }
    const std::optional<ShelterClimateConfig>& config() const { return config_; }

    // The player's request; it stays until the player clears it, however much wood is left.
    bool fireplace_requested_lit() const { return requested_lit_; }
    // Requested, and the stockpile holds at least one night's firewood.
    bool fireplace_lit() const { return lit_; }
    qint64 last_settled_absolute_day() const { return last_settled_absolute_day_; }
    // The last NightClimateReport; empty before the first night.
    const Record& last_report() const { return last_report_; }

    // The starting day counts as settled, so its own morning is never settled.
    void begin_at_day(qint64 absolute_day);
    void set_fireplace_requested(bool requested_lit, const InventoryManager* inventory);
    void refresh_fireplace(const InventoryManager* inventory);

    // Settles every 05:00 in (start, end] not yet settled, all with the one weather given.
    // Returns a ClimateAdvanceReport: the smallest rest factor of those nights (1.0 without any)
    // and their NightClimateReports in day order.
    Record advance_time(qint64 start_total_minutes, qint64 end_total_minutes,
                        const WeatherDefinition* weather, InventoryManager* inventory,
                        const Record& tasks, const ResidentVitalsMap& vitals_by_resident);

    // The FireplaceSection inside the shelter section of the save.
    Record export_state() const;
    static QStringList state_validation_errors(const Record& state);
    bool restore_state(const Record& state, const InventoryManager* inventory,
                       bool emit_changes = true);

signals:
    void fireplace_changed(bool requested_lit, bool visibly_lit);
    void night_climate_settled(qint64 absolute_day, const Record& report);

private:
    bool _compute_lit(const InventoryManager* inventory) const;
    Record _settle_night(qint64 absolute_day, const WeatherDefinition* weather,
                         InventoryManager* inventory, const Record& tasks,
                         const ResidentVitalsMap& vitals_by_resident);

    std::optional<ShelterClimateConfig> config_;
    bool requested_lit_ = false;
    bool lit_ = false;
    qint64 last_settled_absolute_day_ = 0;
    Record last_report_ = Record::object();
};
