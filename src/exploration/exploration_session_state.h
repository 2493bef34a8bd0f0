#pragma once
// The saved form of a running expedition (the `active_session` of the exploration section). The
// session's export_state, state_validation_errors and restore_state live in
// exploration_session_state.cpp; this header names the record's keys and the generator-state text.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class ExplorationSessionState {
public:
    ExplorationSessionState() = delete;

    // The 29 keys in the order they are written.
    inline static const QStringList KEYS = {QStringLiteral("location_id"),
                                            QStringLiteral("resident_id"),
                                            QStringLiteral("resident_ids"),
                                            QStringLiteral("capacity"),
                                            QStringLiteral("generated_loot"),
                                            QStringLiteral("hidden_loot"),
                                            QStringLiteral("phase_id"),
                                            QStringLiteral("chosen_approach_id"),
                                            QStringLiteral("approach_encounter_checked"),
                                            QStringLiteral("deep_encounter_checked"),
                                            QStringLiteral("went_deeper"),
                                            QStringLiteral("extra_elapsed_minutes"),
                                            QStringLiteral("extra_threat_pressure"),
                                            QStringLiteral("is_searched"),
                                            QStringLiteral("is_finished"),
                                            QStringLiteral("is_confirmed"),
                                            QStringLiteral("encounter_chance"),
                                            QStringLiteral("encounter_triggered"),
                                            QStringLiteral("encounter_resolved"),
                                            QStringLiteral("encounter_enemy_id"),
                                            QStringLiteral("encounter_stage_id"),
                                            QStringLiteral("monster_chance"),
                                            QStringLiteral("monster_enemy_pool"),
                                            QStringLiteral("ordinary_enemy_pool"),
                                            QStringLiteral("danger_sense_active"),
                                            QStringLiteral("visibility_multiplier"),
                                            QStringLiteral("danger_intel"),
                                            QStringLiteral("rng_state"),
                                            QStringLiteral("encounter_rng_state")};

    // A generator state is saved as signed decimal text so all 64 bits survive JSON.
    static QString state_text(qint64 state) { return QString::number(state); }
    // Digits with an optional leading minus that fit a signed 64-bit integer; nothing otherwise.
    static std::optional<qint64> parse_state_text(const QString& text);
};
