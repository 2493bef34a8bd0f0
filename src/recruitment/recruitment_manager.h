/*
 * Offers the operations that bring survivors in, next to the public state they work on. The days
 * and counters are inputs to later rolls as well as records of the past, so writing to them from
 * outside changes which events follow. A filled pending_visitor or pending_signal holds back new
 * events until it has been answered.
 */
#pragma once
// Survivors join the shelter one at a time: visitors at the door, distress signals found on the
// radio and answered by a rescuer, and survivors met while searching. Every random decision
// draws once from a fresh generator seeded from the saved seed and a salt of its own, so the
// same seed, counters and days give the same game.

#include "common/record.h"
#include "recruitment/recruitment_config.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class InventoryManager;
class ResidentVitals;

class RecruitmentManager : public QObject {
    Q_OBJECT
public:
    // The outcome texts are stored in the saved visitor history.
    inline static const QString OUTCOME_ACCEPTED = QStringLiteral("accepted");
    inline static const QString OUTCOME_HELPED = QStringLiteral("helped");
    inline static const QString OUTCOME_REFUSED = QStringLiteral("refused");

    explicit RecruitmentManager(std::shared_ptr<const RecruitmentConfig> config = nullptr,
                                QObject* parent = nullptr);

    std::shared_ptr<const RecruitmentConfig> config;

    // Saved state; read freely, change through the operations below.
    qint64 seed = 0;
    qint64 current_absolute_day = 1;
    QStringList recruited_ids;
    // An empty record means that nobody is waiting; a filled one has the keys set by
    // _candidate_record.
    Record pending_visitor = Record::object();
    Record pending_signal = Record::object();
    // Its length is part of the arrival salt in advance_day, so trimming old entries would change
    // later rolls.
    Record visitor_history = Record::array();
    qint64 next_visitor_eligible_day = 1;
    // Counts successful scans only.
    qint64 scan_count = 0;
    // Counts the searches that could have met someone, whether or not they did.
    qint64 search_count = 0;
    qint64 searches_since_candidate = 0;
    // Day of the latest joining, not the first; 0 while nobody has joined.
    qint64 recruited_absolute_day = 0;
    qint64 last_scan_day = 0;
    // First day on which the cooldown no longer blocks a scan.
    qint64 scan_cooldown_until_day = 0;

    void initialize(qint64 random_seed, qint64 absolute_day);
    Record advance_day(qint64 absolute_day);

    bool can_accept(const InventoryManager* inventory, int living_resident_count,
                    int bed_capacity_override = -1) const;
    bool accept_visitor(const InventoryManager* inventory, int living_resident_count,
                        int bed_capacity_override = -1);
    bool help_visitor(InventoryManager* inventory);
    bool refuse_visitor();

    Record scan_signal(qint64 absolute_day);
    bool rescue_signal(ResidentVitals* rescuer, int living_resident_count = 0,
                       int bed_capacity_override = -1);
    bool abandon_signal(qint64 absolute_day = -1);
    bool discover_search_candidate(const QString& location_id, qint64 absolute_day);

    bool is_recruited(const QString& resident_id) const {
        return recruited_ids.contains(resident_id);
    }
    QStringList available_candidate_ids() const;
    // Also true without a config or with an empty candidate list, which stops every kind of new
    // event.
    bool is_all_candidates_recruited() const { return available_candidate_ids().isEmpty(); }
    Record status_snapshot(const InventoryManager* inventory, int living_resident_count,
                           int bed_capacity_override = -1) const;

    Record export_state() const;
    QStringList state_validation_errors(const Record& state) const;
    bool restore_state(const Record& state);

signals:
    // Sent for survivors met on a search as well as for those at the door; source_id in the record
    // tells them apart.
    void visitor_arrived(const Record& candidate);
    void visitor_resolved(const QString& outcome_id, const Record& entry);
    void signal_found(const Record& candidate);
    void resident_recruited(const QString& resident_id, const QString& source_id);

private:
    const RecruitmentConfig& _config() const;
    double _roll_real(std::uint64_t salt) const;
    qint64 _roll_index(std::uint64_t salt, qint64 count) const;
    QString _choose_candidate(std::uint64_t salt) const;
    Record _candidate_record(const QString& resident_id, const QString& source_id,
                             const QString& location_id = {}) const;
    int _capacity(int bed_capacity_override) const;
    bool _has_pending_event() const { return !pending_visitor.empty() || !pending_signal.empty(); }
    void _resolve_visitor(const QString& outcome_id);
    void _recruit(const QString& resident_id, const QString& source_id);
    static int _food_units(const InventoryManager* inventory);
};
