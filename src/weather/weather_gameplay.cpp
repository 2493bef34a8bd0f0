/*
 * Combines a location's danger with the weather's modifiers into encounter figures and a line of
 * player-facing text, and scales what a building collects. The encounter chance is computed once
 * and feeds both the number in the record and the text, so the two agree. Visibility does not
 * alter the chance, only how precisely the text states it.
 */
#include "weather/weather_gameplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Whole per cent of a chance, halves away from zero.
qint64 percent(double chance) { return static_cast<qint64>(std::round(chance * 100.0)); }

}  // namespace

Record WeatherGameplay::exploration_context(std::optional<qint64> location_danger,
                                            const WeatherDefinition* weather,
                                            bool danger_sense_active) const {
    if (!location_danger || !config_) return Record::object();
    const WeatherModifiers modifiers = WeatherModifiers::of(weather);
    const qint64 danger = *location_danger;
    // With the default 0.14 per danger, danger 3 and a delta of 0.1 give 0.42 + 0.1 = 0.52. The
    // clamp is needed because a negative delta can pull the sum below zero. The weather delta does
    // not enter the monster chance.
    const double encounter_chance = std::clamp(
        danger * config_->encounter_chance_per_danger + modifiers.encounter_risk_delta, 0.0, 0.95);
    const double monster_chance = std::clamp(danger * config_->monster_chance_per_danger, 0.0, 0.6);
    return Record{{"encounter_chance", encounter_chance},
                  {"encounter_risk_delta", modifiers.encounter_risk_delta},
                  {"visibility_multiplier", modifiers.visibility_multiplier},
                  {"monster_chance", monster_chance},
                  {"danger_sense_active", danger_sense_active},
                  {"danger_intel",
                   to_std(_danger_intel(danger, encounter_chance, modifiers.visibility_multiplier,
                                        danger_sense_active))}};
}

// Picks the wording from most to least exact; an active danger sense is tested first and so
// overrides poor visibility.
QString WeatherGameplay::_danger_intel(qint64 danger, double chance, double visibility,
                                       bool danger_sense_active) const {
    const WeatherGameplayConfig config = config_.value_or(WeatherGameplayConfig{});
    if (danger_sense_active)
        return QStringLiteral("危险 %1/5 · 遭遇风险 %2% · 危险感知已启用")
            .arg(danger)
            .arg(percent(chance));
    if (visibility >= config.exact_intel_visibility)
        return QStringLiteral("危险 %1/5 · 遭遇风险 %2%").arg(danger).arg(percent(chance));
    if (visibility >= config.ranged_intel_visibility) {
        // Danger 3 with chance 0.42 reads as 2–4 and 32–52%. At the ends the range narrows instead
        // of leaving the scale: danger 5 gives 4–5, and the upper risk stops at 95, the same cap
        // as the chance itself.
        const qint64 danger_low = std::clamp<qint64>(danger - 1, 0, 5);
        const qint64 danger_high = std::clamp<qint64>(danger + 1, 0, 5);
        const qint64 risk_low = std::max<qint64>(percent(chance - 0.1), 0);
        const qint64 risk_high = std::min<qint64>(percent(chance + 0.1), 95);
        return QStringLiteral("危险约 %1–%2/5 · 遭遇风险约 %3–%4%")
            .arg(danger_low)
            .arg(danger_high)
            .arg(risk_low)
            .arg(risk_high);
    }
    // Only a rough level is given here. Without a delta and at 0.14 per danger, danger 1 (0.14) is
    // low, 2 (0.28) medium and 3 (0.42) high.
    QString level = QStringLiteral("偏低");
    if (chance >= 0.35)
        level = QStringLiteral("偏高");
    else if (chance >= 0.18)
        level = QStringLiteral("中等");
    return QStringLiteral("危险难以判断 · 遭遇风险%1").arg(level);
}

qint64 WeatherGameplay::water_collection_units(qint64 base_units, bool facility_built,
                                               const WeatherDefinition* weather) {
    if (!facility_built || base_units <= 0) return 0;
    const double factor = WeatherModifiers::of(weather).water_collection_multiplier;
    // Fractions are lost, not carried over: 3 units at 1.5 give 4, and 1 unit at 0.8 gives 0.
    const double units = std::floor(static_cast<double>(base_units) * factor);
    // Written as a negation so that a NaN product also yields 0.
    if (!(units > 0.0)) return 0;
    // A runaway factor in the data must not wrap into a negative yield.
    if (units >= 9223372036854775808.0) return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(units);
}
