#pragma once
// The night threat. Pressure builds day by day; once the safe days after the last event have
// passed, a beast probe can strike at night, is judged against the gate, the guards and their
// weapons, wears the gate down and may call for a fight at the gate.
//
// Every draw of a day comes from a generator seeded from the saved seed and that day alone, so
// a day's night never depends on what happened on other days.

#include "common/record.h"
#include "residents/resident_vitals.h"
#include "threat/threat_config.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class InventoryManager;
class ShelterGateState;
class WeatherDefinition;

// The world's pieces a night is judged against, as they stand when it falls. Any may be
// missing: no gate holds nothing, no stockpile arms nobody, no vitals count nobody.
struct ThreatContext {
    const WeatherDefinition* weather = nullptr;  // for the warning's visibility
    ShelterGateState* gate = nullptr;
    Record task_map = Record::object();           // TaskAssignmentMap: who stands guard
    const InventoryManager* stockpile = nullptr;  // the guards' weapons
    const ResidentVitalsMap* vitals = nullptr;
    int facility_pressure = 0;  // the rooms' daily pressure; below 0 adds nothing
};

class ThreatManager : public QObject {
    Q_OBJECT
public:
    inline static const QString EVENT_ID = QStringLiteral("beast_probe");
    inline static const QString OUTCOME_FULL = QStringLiteral("full_defense");
    inline static const QString OUTCOME_STRAINED = QStringLiteral("strained_defense");
    inline static const QString OUTCOME_BREACH = QStringLiteral("breach");
    inline static const QString CALM_TEXT = QStringLiteral("今晚短暂平静，但围栏外从不安全");
    static constexpr int MAX_PRESSURE = 100;
    static constexpr int EVENT_MINUTE_START = 1260;  // 21:00
    static constexpr int EVENT_MINUTE_END = 1679;    // 03:59 of the next day, before the wrap

    explicit ThreatManager(QObject* parent = nullptr);

    std::optional<ThreatConfig> config;
    void set_config(std::optional<ThreatConfig> value) { config = std::move(value); }

    // Read freely; change through the operations below.
    qint64 seed = 0;
    int pressure = 0;
    qint64 last_event_absolute_day = 0;
    Record last_warning = Record::object();  // ThreatWarning
    Record last_result = Record::object();   // ThreatResult, empty before the first event

    void initialize(qint64 seed, qint64 absolute_day);

    // One world day. An empty record when nothing struck, else the ThreatResult.
    Record advance_day(qint64 absolute_day, const ThreatContext& context);
    Record resolve_event(qint64 absolute_day, int event_minute, int strength,
                         const ThreatContext& context);
    // DefenseSnapshot: the defence as it would stand tonight.
    Record defense_snapshot(const ShelterGateState* gate, const Record& task_map,
                            const InventoryManager* stockpile,
                            const ResidentVitalsMap& vitals = {}) const;
    // Settles a pending breach once; returns a copy of last_result either way.
    Record settle_breach_combat(const QString& combat_outcome, InventoryManager* stockpile);
    // Only the latest result is kept: a breach reported earlier, whose fight had to wait, becomes
    // it again so that its own fight is the one settled. Refused unless it still waits for its
    // fight. Announces nothing.
    bool resume_breach(const Record& result);
    void add_pressure(int amount, const WeatherDefinition* weather, qint64 absolute_day);
    QString warning_text(bool exact_pressure = false) const;

    // The seed of one day's generator: seed XOR (day * 7919 + 37), in unsigned arithmetic.
    static std::uint64_t day_seed(qint64 seed, qint64 absolute_day);

    // ThreatSection.
    Record export_state() const;
    static QStringList state_validation_errors(const Record& state);
    bool restore_state(const Record& state, bool emit_changes = true);

signals:
    void warning_changed(const Record& warning);
    void threat_started(const QString& event_id, const Record& snapshot);
    void threat_resolved(const QString& event_id, const Record& result);

private:
    Record build_warning(qint64 absolute_day, const WeatherDefinition* weather) const;
};
