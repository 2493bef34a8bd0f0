#pragma once
// One expedition in progress: where the party is, what it has found and chosen to carry, and the
// two seeded generators that make the same choices give the same trip. A plain object held by
// the ExplorationManager. It never touches the calendar, threat, stockpile or vitals; it reports
// what a step costs and the caller applies it.

#include "common/record.h"
#include "common/seeded_random.h"
#include "exploration/location_definition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

struct ExplorationLootStack {
    QString item_id;
    qint64 quantity = 0;
    double unit_weight = 0.0;
    qint64 selected_quantity = 0;  // found loot only

    Record to_record(bool with_selection) const;
};

class ExplorationSession {
public:
    static constexpr int MAX_PARTY_SIZE = 4;
    static constexpr double MAX_ENCOUNTER_CHANCE = 0.95;
    static constexpr double CAPACITY_TOLERANCE = 0.0001;
    static constexpr double DEFAULT_REVEAL_RATIO = 0.5;
    static constexpr std::uint64_t ENCOUNTER_SEED_SALT = 1592639710ULL;
    inline static const QString DEFAULT_MONSTER_ENEMY = QStringLiteral("echo_stalker");
    inline static const QString DEFAULT_ORDINARY_ENEMY = QStringLiteral("wasteland_dog");

    std::optional<LocationDefinition> location;
    QString resident_id;
    QStringList resident_ids;
    double capacity = 0.0;
    QList<ExplorationLootStack> generated_loot;
    QList<ExplorationLootStack> hidden_loot;
    QString phase_id = QStringLiteral("legacy");
    QString chosen_approach_id;
    bool approach_encounter_checked = false;
    bool deep_encounter_checked = false;
    bool went_deeper = false;
    qint64 extra_elapsed_minutes = 0;
    qint64 extra_threat_pressure = 0;
    bool is_searched = false;
    bool is_finished = false;
    bool is_confirmed = false;
    double encounter_chance = 0.0;
    bool encounter_triggered = false;
    // Read freely; only a won fight clears a pending one (resolve_encounter).
    bool encounter_resolved = true;
    QString encounter_enemy_id;
    QString encounter_stage_id;
    double monster_chance = 0.0;
    bool danger_sense_active = false;
    double visibility_multiplier = 1.0;
    QString danger_intel;
    QStringList monster_enemy_pool = {DEFAULT_MONSTER_ENEMY};
    QStringList ordinary_enemy_pool = {DEFAULT_ORDINARY_ENEMY};

    void initialize(const LocationDefinition& definition, double weight_capacity, qint64 seed,
                    const Record& weather_context, const QString& explorer_id = {},
                    const QStringList& explorer_ids = {});

    bool uses_staged_exploration() const;
    QString location_id() const { return location ? location->location_id : QString(); }

    double selected_weight() const;
    bool can_return() const;

    Record stage_snapshot() const;
    Record stage_option(const QString& option_id) const;
    Record choose_stage_option(const QString& option_id);
    bool search();
    bool set_selected_quantity(qsizetype loot_index, qint64 quantity);
    bool toggle_loot(qsizetype loot_index, bool selected);
    bool add_combat_loot(const QString& item_id, qint64 quantity, double unit_weight);
    // The party won the fight its encounter called for. Refused when the trip is over or no
    // fight waits.
    bool resolve_encounter();
    QList<Record> get_selected_loot() const;
    QList<Record> confirm_return();
    void interrupt();
    qint64 draw_refresh_days();

    // Saved form (ExplorationSessionState); see exploration_session_state.cpp.
    Record export_state() const;
    QStringList state_validation_errors(const Record& state) const;
    bool restore_state(const Record& state, const LocationDefinition* definition);

    // Generator states, for saving and for tests that compare sequences.
    qint64 loot_rng_state() const { return loot_rng_.state(); }
    qint64 encounter_rng_state() const { return encounter_rng_.state(); }

    // Keeps, in order, the listed enemy ids once each; the fallback alone when none is left.
    static QStringList build_enemy_pool(const QStringList& ids, const QString& fallback);
    // The party from a list: empty ids and repeats skipped, at most four; else the single id.
    static QStringList build_party(const QStringList& ids, const QString& single_id);

private:
    void roll_encounter(double modifier, const QString& stage_id);
    QList<ExplorationLootStack> generate_loot_pool();
    void reveal_hidden(double ratio);
    void merge_loot(const QString& item_id, qint64 quantity, double unit_weight);
    bool encounter_pending() const { return !encounter_resolved; }

    SeededRandom loot_rng_;
    SeededRandom encounter_rng_;
};
