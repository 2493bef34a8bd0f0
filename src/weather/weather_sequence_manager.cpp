/*
 * Runs the sequence of weathers from one seeded generator: today's weather, the days it has left
 * and the weather already chosen for tomorrow. Tomorrow is drawn ahead and stored, and advance_day
 * enters that stored choice, so the forecast holds unless a season change redraws it. After each
 * round of draws the generator's state is copied to rng_state_, which is what export_state saves.
 * Either initialize or restore_state must succeed before the getters return a weather or a day can
 * be advanced.
 */
#include "weather/weather_sequence_manager.h"

#include "common/error_log.h"
#include "common/game_ids.h"
#include "common/service_registry.h"

namespace {

// Index of the winner among `weights`, or -1 when the total is not positive (then nothing is
// drawn). The first running sum strictly above the roll wins; rounding that leaves no winner
// falls back to the last candidate.
int weighted_pick(const std::vector<double>& weights, SeededRandom& rng) {
    double total = 0.0;
    for (double w : weights) total += w;
    // Returns before touching the generator, so a draw without candidates does not shift later
    // results.
    if (!(total > 0.0)) return -1;
    // With weights 1 and 3 and a random 0.5 the roll is 2: the running sum 1 does not exceed it, 4
    // does, so index 1 wins. Because the comparison is strict, a zero weight cannot win inside the
    // loop, not even on a roll of 0.
    const double roll = rng.randf() * total;
    double running = 0.0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running > roll) return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

// A whole number in decimal, with an optional sign, that fits a signed 64-bit integer.
bool parse_state_text(const Record* value, qint64* out) {
    if (value == nullptr || !value->is_string()) return false;
    const QString text = rec::to_text(*value);
    int start = 0;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) start = 1;
    if (start >= text.size()) return false;
    // The digits are checked by hand because toLongLong tolerates surrounding white space, which
    // is not accepted here. A lone sign was rejected above, and a number too large for 64 bits is
    // caught by ok.
    for (int i = start; i < text.size(); ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9')) return false;
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok);
    if (!ok) return false;
    if (out) *out = parsed;
    return true;
}

}  // namespace

WeatherSequenceManager::WeatherSequenceManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("WeatherSequenceManager"));
}

// The cast yields null when the object registered under the name is of another class.
WeatherSequenceManager* WeatherSequenceManager::find_service() {
    return qobject_cast<WeatherSequenceManager*>(ServiceRegistry::find(SERVICE_NAME));
}

WeatherDefinitionPtr WeatherSequenceManager::_find(const QString& weather_id) const {
    if (!catalog_ || weather_id.isEmpty()) return nullptr;
    return catalog_->find_definition(weather_id);
}

double WeatherSequenceManager::_seasonal_weight(const WeatherDefinition* definition) const {
    if (definition == nullptr || current_season_id_.isEmpty()) return 1.0;
    return definition->seasonal_weight(current_season_id_);
}

WeatherDefinitionPtr WeatherSequenceManager::_base_draw() {
    if (!catalog_) return nullptr;
    std::vector<double> weights;
    weights.reserve(catalog_->definitions.size());
    // A null entry gets weight 0 instead of being skipped, so that the winner's index is also its
    // index in definitions. A base weight of 2.0 in a season with factor 0.5 counts 1.0.
    for (const WeatherDefinitionPtr& d : catalog_->definitions)
        weights.push_back(d ? d->base_weight * _seasonal_weight(d.get()) : 0.0);
    const int winner = weighted_pick(weights, rng_);
    if (winner < 0) return nullptr;
    return catalog_->definitions[static_cast<size_t>(winner)];
}

// A weather without transitions is followed by a base draw, which may pick the same weather again.
// Otherwise each rule's weight is scaled by the season factor of its target, not of the weather
// being left. Null means no winner, for instance when the season sets every target to 0.
WeatherDefinitionPtr WeatherSequenceManager::_transition_draw(const WeatherDefinitionPtr& from) {
    if (!from) return nullptr;
    if (from->transitions.empty()) return _base_draw();
    std::vector<double> weights;
    weights.reserve(from->transitions.size());
    for (const auto& rule : from->transitions) {
        if (!rule) {
            weights.push_back(0.0);
            continue;
        }
        const WeatherDefinitionPtr target = _find(rule->target_weather_id);
        weights.push_back(rule->weight * _seasonal_weight(target.get()));
    }
    const int winner = weighted_pick(weights, rng_);
    if (winner < 0) return nullptr;
    const auto& rule = from->transitions[static_cast<size_t>(winner)];
    return rule ? _find(rule->target_weather_id) : nullptr;
}

// The duration comes from the same generator as the draws, so calling this before _cache_tomorrow
// is part of what a seed produces; swapping them would change the sequence.
void WeatherSequenceManager::_enter_weather(const WeatherDefinition& weather) {
    current_weather_id_ = weather.weather_id;
    days_remaining_ = rng_.randi_range(weather.min_duration_days, weather.max_duration_days);
}

void WeatherSequenceManager::_cache_tomorrow() {
    // While more than today is left, tomorrow is the same weather and nothing is drawn. The
    // successor is drawn only once the last day has been reached.
    if (days_remaining_ > 1) {
        cached_next_weather_id_ = current_weather_id_;
        return;
    }
    const WeatherDefinitionPtr next = _transition_draw(_find(current_weather_id_));
    if (!next) {
        report_error(QStringLiteral("WeatherManager could not select a transition from %1")
                         .arg(current_weather_id_));
        // With an empty id, get_forecast returns null instead of an outdated weather.
        cached_next_weather_id_.clear();
        return;
    }
    cached_next_weather_id_ = next->weather_id;
}

void WeatherSequenceManager::initialize(qint64 seed, WeatherCatalogPtr catalog_override,
                                        const QString& season_id) {
    // Everything is reset before the first check, so after a failure the getters return null and
    // no earlier sequence shows through.
    initialized_ = false;
    current_weather_id_.clear();
    days_remaining_ = 0;
    cached_next_weather_id_.clear();
    rng_state_ = 0;
    current_season_id_ = season_id;
    catalog_ = nullptr;

    WeatherCatalogPtr catalog = catalog_override ? catalog_override : WeatherCatalog::load();
    if (!catalog) {
        report_error(
            QStringLiteral("WeatherManager initialization failed: catalog could not be loaded"));
        return;
    }
    const QStringList errors = catalog->validation_errors();
    if (!errors.isEmpty()) {
        report_error(QStringLiteral("WeatherManager initialization failed:\n") +
                     errors.join(QLatin1Char('\n')));
        return;
    }
    // Has to be set before the draws below, since _base_draw and _find read the catalogue from
    // this member.
    catalog_ = catalog;
    rng_.set_seed(static_cast<std::uint64_t>(seed));

    const WeatherDefinitionPtr first = _base_draw();
    if (!first) {
        report_error(QStringLiteral(
            "WeatherManager initialization failed: no weather has a positive base weight"));
        return;
    }
    // Set before the signals, because the getters that supply their arguments return null until
    // then.
    initialized_ = true;
    _enter_weather(*first);
    _cache_tomorrow();
    rng_state_ = rng_.state();

    emit weather_changed(get_current_weather());
    emit forecast_changed(get_forecast());
}

// An unchanged season returns at once, so it neither emits nor uses the generator. A new one is
// stored and announced even before initialisation, but tomorrow is worked out again only
// afterwards. With several days left the forecast stays as it is; on the last day it is drawn anew
// with the new factors.
void WeatherSequenceManager::set_season_id(const QString& season_id) {
    if (season_id == current_season_id_) return;
    current_season_id_ = season_id;
    emit season_changed(current_season_id_);
    if (!initialized_) return;
    const QString previous_forecast = cached_next_weather_id_;
    _cache_tomorrow();
    rng_state_ = rng_.state();
    if (cached_next_weather_id_ != previous_forecast) emit forecast_changed(get_forecast());
}

void WeatherSequenceManager::advance_day() {
    if (!initialized_) {
        report_error(QStringLiteral("WeatherManager.%1 called before successful initialize()")
                         .arg(QStringLiteral("advance_day")));
        return;
    }
    if (days_remaining_ < 1) {
        report_error(QStringLiteral("WeatherManager state invalid: days_remaining must be >= 1"));
        return;
    }
    // Kept for two uses: it names the weather to enter when today's runs out, and it is compared
    // at the end to decide whether the forecast changed.
    const QString previous_forecast = cached_next_weather_id_;
    // Going from 2 to 1 keeps the weather and makes _cache_tomorrow draw its successor; going from
    // 1 to 0 enters the stored one with a fresh duration.
    --days_remaining_;
    if (days_remaining_ == 0) {
        const WeatherDefinitionPtr next = _find(previous_forecast);
        if (!next) {
            report_error(
                QStringLiteral("WeatherManager state invalid: cached weather does not exist: %1")
                    .arg(previous_forecast));
            return;
        }
        // A weather followed by itself gets a new duration but no weather_changed.
        const QString previous_weather = current_weather_id_;
        _enter_weather(*next);
        // Announced before tomorrow is cached: a listener asking for the forecast now gets the
        // weather just entered.
        if (current_weather_id_ != previous_weather) emit weather_changed(next);
    }
    _cache_tomorrow();
    rng_state_ = rng_.state();
    if (cached_next_weather_id_ != previous_forecast) emit forecast_changed(get_forecast());
}

WeatherDefinitionPtr WeatherSequenceManager::get_current_weather() const {
    if (!initialized_) return nullptr;
    return _find(current_weather_id_);
}

// Only tomorrow is known, so a distance other than 1 gives null.
WeatherDefinitionPtr WeatherSequenceManager::get_forecast(int days_ahead) const {
    if (!initialized_ || days_ahead != 1) return nullptr;
    return _find(cached_next_weather_id_);
}

// Saves the generator state as last recorded, in text form, as state_validation_errors requires.
// Together with the stored forecast this lets a restored game continue the same sequence.
Record WeatherSequenceManager::export_state() const {
    return Record{{"current_weather_id", to_std(current_weather_id_)},
                  {"days_remaining", days_remaining_},
                  {"cached_next_weather_id", to_std(cached_next_weather_id_)},
                  {"rng_state", std::to_string(rng_state_)},
                  {"current_season_id", to_std(current_season_id_)}};
}

QStringList WeatherSequenceManager::state_validation_errors(const Record& state) const {
    // Before initialisation the catalogue is read from the game data for this check alone. If that
    // fails, both weather ids are reported as unknown.
    const WeatherCatalogPtr catalog = catalog_ ? catalog_ : WeatherCatalog::load();
    auto known = [&](const char* key) {
        const QString id = rec::get_text(state, key);
        return catalog && !id.isEmpty() && catalog->find_definition(id) != nullptr;
    };
    QStringList errors;
    if (!known("current_weather_id"))
        errors << QStringLiteral("weather.current_weather_id is unknown");
    if (!known("cached_next_weather_id"))
        errors << QStringLiteral("weather.cached_next_weather_id is unknown");
    // The fallback 0 makes a missing count fail the same test as one that is too small.
    if (rec::get_int(state, "days_remaining", 0) < 1)
        errors << QStringLiteral("weather.days_remaining must be >= 1");
    if (!game_ids::SEASON_IDS.contains(rec::get_text(state, "current_season_id")))
        errors << QStringLiteral("weather.current_season_id is unknown");
    if (!parse_state_text(rec::find(state, "rng_state"), nullptr))
        errors << QStringLiteral("weather.rng_state must be an integer string");
    return errors;
}

bool WeatherSequenceManager::restore_state(const Record& state, bool emit_changes) {
    // Validation comes before any assignment, so a rejected state leaves the running sequence
    // untouched.
    if (!state_validation_errors(state).isEmpty()) return false;
    if (!catalog_) {
        catalog_ = WeatherCatalog::load();
        if (!catalog_) return false;  // validated against a file that has since gone
    }
    qint64 generator_state = 0;
    // The result can be ignored because validation has already accepted this very text.
    parse_state_text(rec::find(state, "rng_state"), &generator_state);
    current_weather_id_ = rec::get_text(state, "current_weather_id");
    days_remaining_ = rec::get_int(state, "days_remaining", 0);
    cached_next_weather_id_ = rec::get_text(state, "cached_next_weather_id");
    current_season_id_ = rec::get_text(state, "current_season_id");
    rng_state_ = generator_state;
    // Puts the generator back where it stood after the saved draws. The forecast is taken from the
    // state and not redrawn, as a draw here would shift every later one.
    rng_.set_state(generator_state);
    initialized_ = true;
    // A caller that passes false can call notify_state_restored later, once other parts are ready
    // to listen.
    if (emit_changes) {
        emit season_changed(current_season_id_);
        emit weather_changed(get_current_weather());
        emit forecast_changed(get_forecast());
    }
    return true;
}

// Emits all three signals without comparing old and new values, in the same order as
// restore_state: season, weather, forecast.
void WeatherSequenceManager::notify_state_restored() {
    emit season_changed(current_season_id_);
    emit weather_changed(get_current_weather());
    emit forecast_changed(get_forecast());
}
