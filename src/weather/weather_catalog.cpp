/*
 * Turns a catalogue record into shared, immutable definitions, finds them by id and checks the
 * list as a whole. Loading does not validate: load hands back a catalogue even when entries are
 * faulty, so validation_errors has to run before anything is drawn from it. Validation walks the
 * list twice, first to collect the ids, then to check numbers and transitions against them.
 */
#include "weather/weather_catalog.h"

#include "common/game_data.h"

#include <QSet>

WeatherDefinitionPtr WeatherCatalog::find_definition(const QString& weather_id) const {
    for (const WeatherDefinitionPtr& d : definitions)
        if (d && d->weather_id == weather_id) return d;
    return nullptr;
}

QStringList WeatherCatalog::validation_errors() const {
    QStringList errors;
    if (definitions.empty())
        errors << QStringLiteral("WeatherCatalog.definitions must not be empty");

    // The ids are complete before the first transition is checked, so a rule may name a definition
    // further down the list, or its own.
    QSet<QString> ids;
    for (size_t i = 0; i < definitions.size(); ++i) {
        const WeatherDefinitionPtr& d = definitions[i];
        if (!d) {
            errors << QStringLiteral("definitions[%1] is null").arg(i);
        } else if (d->weather_id.isEmpty()) {
            errors << QStringLiteral("definitions[%1].weather_id must not be empty").arg(i);
        } else if (ids.contains(d->weather_id)) {
            errors << QStringLiteral("duplicate weather_id: %1").arg(d->weather_id);
        } else {
            ids.insert(d->weather_id);
        }
    }

    bool any_base_weight = false;
    for (const WeatherDefinitionPtr& d : definitions) {
        if (!d) continue;
        const QString& id = d->weather_id;
        // Zero is legal: such a weather adds nothing to the total of a base draw but can still be
        // the target of a transition.
        if (d->base_weight > 0.0) any_base_weight = true;
        if (d->base_weight < 0.0) errors << QStringLiteral("%1.base_weight must be >= 0.0").arg(id);
        for (const auto& [season, weight] : d->seasonal_weights) {
            if (weight < 0.0)
                errors
                    << QStringLiteral("%1 seasonal weight for %2 must be >= 0.0").arg(id, season);
        }
        if (d->min_duration_days < 1)
            errors << QStringLiteral("%1.min_duration_days must be >= 1").arg(id);
        if (d->max_duration_days < d->min_duration_days)
            errors << QStringLiteral("%1.max_duration_days must be >= min_duration_days").arg(id);
        if (d->modifiers) {
            // The two-argument arg fills both markers in one pass, so a percent sign inside the id
            // is not mistaken for a marker.
            for (const QString& message : d->modifiers->validation_errors())
                errors << QStringLiteral("%1.%2").arg(id, message);
        }
        bool any_positive = false;
        for (size_t r = 0; r < d->transitions.size(); ++r) {
            const auto& rule = d->transitions[r];
            if (!rule) {
                errors << QStringLiteral("%1.transitions[%2] is null").arg(id).arg(r);
                continue;
            }
            if (rule->weight > 0.0) any_positive = true;
            if (rule->weight < 0.0)
                errors << QStringLiteral("%1 transition weight must be >= 0.0").arg(id);
            if (rule->target_weather_id.isEmpty())
                errors << QStringLiteral("%1 transition target must not be empty").arg(id);
            else if (!ids.contains(rule->target_weather_id))
                errors << QStringLiteral("%1 transition target does not exist: %2")
                              .arg(id, rule->target_weather_id);
        }
        // An empty list passes, because the sequence manager then draws the successor from the
        // base weights. A list that is present needs a positive weight, or its draw could have no
        // winner.
        if (!d->transitions.empty() && !any_positive)
            errors << QStringLiteral("%1 transitions must contain a positive weight").arg(id);
    }
    if (!any_base_weight)
        errors << QStringLiteral("at least one definition must have base_weight > 0.0");
    return errors;
}

WeatherCatalog WeatherCatalog::from_record(const Record& record) {
    WeatherCatalog catalog;
    for (const Record& entry : rec::get_list(record, "definitions")) {
        // A bad entry keeps its place as null, so the index in a message such as "definitions[2]
        // is null" matches the position in the data.
        if (entry.is_object())
            catalog.definitions.push_back(
                std::make_shared<const WeatherDefinition>(WeatherDefinition::from_record(entry)));
        else
            catalog.definitions.push_back(nullptr);
    }
    return catalog;
}

std::shared_ptr<const WeatherCatalog> WeatherCatalog::load(const QString& id) {
    const DataFile file = GameData::load(id);
    if (!file.ok() || !file.record.is_object()) return nullptr;
    return std::make_shared<const WeatherCatalog>(from_record(file.record));
}
