#pragma once
// The wasteland's weather: a seeded chain of spells, each one weather for a whole number of
// days, with tomorrow always known as the forecast. One generator drives every draw and its whole
// state is saved, so a loaded game continues the same chain. The process-wide service
// "WeatherManager"; it outlives a game.

#include "common/record.h"
#include "common/seeded_random.h"
#include "weather/weather_catalog.h"

#include <QObject>
#include <QString>
#include <QStringList>

class WeatherSequenceManager : public QObject {
    Q_OBJECT
public:
    static inline const QString DEFAULT_CATALOG_PATH = WeatherCatalog::DEFAULT_PATH;
    static inline const QString SERVICE_NAME = QStringLiteral("WeatherManager");

    explicit WeatherSequenceManager(QObject* parent = nullptr);

    // Starts a new chain. Failures are reported on the error log and leave the service
    // uninitialised.
    void initialize(qint64 seed, WeatherCatalogPtr catalog_override = nullptr,
                    const QString& season_id = {});
    void set_season_id(const QString& season_id);
    // One world day passes.
    void advance_day();

    WeatherDefinitionPtr get_current_weather() const;
    // Tomorrow's weather for 1 day ahead; null for any other count and before initialisation.
    WeatherDefinitionPtr get_forecast(int days_ahead = 1) const;
    bool is_initialized() const { return initialized_; }

    const QString& current_weather_id() const { return current_weather_id_; }
    qint64 days_remaining() const { return days_remaining_; }
    const QString& cached_next_weather_id() const { return cached_next_weather_id_; }
    qint64 rng_state() const { return rng_state_; }
    const QString& current_season_id() const { return current_season_id_; }
    WeatherCatalogPtr catalog() const { return catalog_; }

    // The save's `weather` section.
    Record export_state() const;
    QStringList state_validation_errors(const Record& state) const;
    bool restore_state(const Record& state, bool emit_changes = true);
    // Announces season, weather and forecast again, after a whole game was restored.
    void notify_state_restored();

    // The registered service, or null.
    static WeatherSequenceManager* find_service();

signals:
    void weather_changed(WeatherDefinitionPtr weather);
    void forecast_changed(WeatherDefinitionPtr forecast);
    void season_changed(const QString& season_id);

private:
    double _seasonal_weight(const WeatherDefinition* definition) const;
    WeatherDefinitionPtr _base_draw();
    WeatherDefinitionPtr _transition_draw(const WeatherDefinitionPtr& from);
    void _enter_weather(const WeatherDefinition& weather);
    void _cache_tomorrow();
    WeatherDefinitionPtr _find(const QString& weather_id) const;

    WeatherCatalogPtr catalog_;
    SeededRandom rng_;
    bool initialized_ = false;
    QString current_weather_id_;
    qint64 days_remaining_ = 0;
    QString cached_next_weather_id_;
    qint64 rng_state_ = 0;
    QString current_season_id_;
};
