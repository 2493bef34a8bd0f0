/*
 * Runs expeditions one after another and remembers which locations are still on cooldown. A start
 * passes its checks, derives a seed from the running count and hands a new session to its
 * listeners; the expedition then ends either by a confirmed return, which puts the location on
 * cooldown, or by an interruption, which does not. Day changes count the cooldowns down. The
 * count, the cooldowns and an unfinished session form the saved state, and a restore replaces all
 * three together or leaves them alone.
 */
#include "exploration/exploration_manager.h"

#include <limits>

namespace {

const QString kPrefix = QStringLiteral("exploration");

}  // namespace

ExplorationManager::ExplorationManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ExplorationManager"));
}

ExplorationManager::~ExplorationManager() = default;

// Mixes the count into the base seed so that each start gets its own sequence, while a restored
// count gives the same seed again. Count 0 leaves the base unchanged; base 5 with count 1 gives
// 2654435769 ^ 5 = 2654435772.
qint64 ExplorationManager::expedition_seed(qint64 base_seed, qint64 count) {
    // Unsigned arithmetic: the product overflows on purpose and signed overflow is undefined.
    const std::uint64_t mixed =
        static_cast<std::uint64_t>(base_seed) ^ (static_cast<std::uint64_t>(count) * SEED_STRIDE);
    return static_cast<qint64>(mixed);
}

ExplorationSession* ExplorationManager::start_exploration(const LocationDefinition* location,
                                                          double capacity, qint64 seed,
                                                          const Record& weather_context,
                                                          const QString& resident_id,
                                                          const QStringList& resident_ids) {
    if (!location || !location->validation_errors().isEmpty()) return nullptr;
    if (resident_ids.size() > ExplorationSession::MAX_PARTY_SIZE) return nullptr;
    // A finished session does not block a start; it is replaced further down.
    if (current_session_ && !current_session_->is_finished) return nullptr;
    if (!is_location_available(location->location_id)) return nullptr;

    // The seed uses the count before it is raised, so the first expedition runs with count 0.
    const qint64 expedition = expedition_seed(seed, expedition_count_);
    // A restored count may sit at the top of the range; it stays there rather than overflow.
    if (expedition_count_ < std::numeric_limits<qint64>::max()) ++expedition_count_;
    auto session = std::make_unique<ExplorationSession>();
    session->initialize(*location, capacity, expedition, weather_context, resident_id,
                        resident_ids);
    // Stored before the signal, so a listener that asks for current_session() already gets the new
    // one. This destroys the previous session, and pointers to it must not be used afterwards.
    current_session_ = std::move(session);
    emit session_started(current_session_.get());
    // The manager keeps ownership; the pointer holds until the next start or restore.
    return current_session_.get();
}

QList<Record> ExplorationManager::confirm_return() {
    // An empty list is returned both for a refusal and for a return with nothing selected. Only
    // the second emits session_ended.
    if (!current_session_ || !current_session_->can_return()) return {};
    const QString location_id = current_session_->location_id();
    QList<Record> carried = current_session_->confirm_return();
    // Drawn once per return, because each call advances the session's random generator and would
    // give another number.
    const qint64 days = current_session_->draw_refresh_days();
    if (days > 0)
        refresh_days_.insert(location_id, days);
    else
        refresh_days_.remove(location_id);
    emit session_ended(location_id, true);
    return carried;
}

void ExplorationManager::interrupt_exploration() {
    // Ending twice is harmless: a finished session is left alone and no second signal goes out.
    if (!current_session_ || current_session_->is_finished) return;
    current_session_->interrupt();
    emit session_ended(current_session_->location_id(), false);
}

void ExplorationManager::advance_day() {
    QStringList refreshed;
    // Erasing yields the next iterator, so the step forward happens only for entries that stay. An
    // entry of 3 is gone after the third call.
    for (auto it = refresh_days_.begin(); it != refresh_days_.end();) {
        it.value() -= 1;
        if (it.value() <= 0) {
            refreshed << it.key();
            it = refresh_days_.erase(it);
        } else {
            ++it;
        }
    }
    // Emitted after the loop, so a listener may start an expedition or otherwise change the map
    // without invalidating the iterator.
    for (const QString& location_id : refreshed) emit location_refreshed(location_id);
}

bool ExplorationManager::is_location_available(const QString& location_id) const {
    return get_refresh_days_remaining(location_id) <= 0;
}

qint64 ExplorationManager::get_refresh_days_remaining(const QString& location_id) const {
    return std::max<qint64>(0, refresh_days_.value(location_id, 0));
}

double ExplorationManager::get_resource_level(const LocationDefinition* location) const {
    // Availability is all or nothing: a location on cooldown reports 0 and does not recover
    // gradually.
    if (!location || !is_location_available(location->location_id)) return 0.0;
    return location->resource_abundance;
}

Record ExplorationManager::export_state() const {
    Record state = Record::object();
    state["expedition_count"] = expedition_count_;
    Record refresh = Record::object();
    for (auto it = refresh_days_.cbegin(); it != refresh_days_.cend(); ++it) {
        if (it.value() > 0) refresh[to_std(it.key())] = it.value();
    }
    state["refresh_days_by_location"] = std::move(refresh);
    // An ended session is saved as null, so after a load there is no last expedition to show.
    if (current_session_ && !current_session_->is_finished)
        state["active_session"] = current_session_->export_state();
    else
        state["active_session"] = nullptr;
    return state;
}

QStringList ExplorationManager::state_validation_errors(
    const Record& state, const QList<LocationDefinition>& locations) const {
    QStringList errors;
    // A count that is not a number is refused like a negative one rather than read as 0.
    const Record* count = rec::find(state, "expedition_count");
    // A missing count is accepted and restored as 0.
    if (count && (!rec::is_number(*count) || rec::to_int(*count, -1) < 0))
        errors << kPrefix + QStringLiteral(".expedition_count must be >= 0");

    if (const Record* refresh = rec::find(state, "refresh_days_by_location")) {
        if (!refresh->is_object()) {
            errors << kPrefix + QStringLiteral(".refresh_days_by_location must be a Dictionary");
        } else {
            for (auto it = refresh->begin(); it != refresh->end(); ++it) {
                const QString location_id = to_qstring(it.key());
                // Days are checked only for known locations, so one entry yields at most one
                // error.
                if (!LocationDefinition::find_in(locations, location_id))
                    errors << QStringLiteral("unknown exploration refresh location: %1")
                                  .arg(location_id);
                else if (!rec::is_number(it.value()) || rec::to_int(it.value(), -1) < 0)
                    errors << QStringLiteral("exploration refresh days must not be negative");
            }
        }
    }

    if (const Record* active = rec::find(state, "active_session"); active && !active->is_null()) {
        if (!active->is_object()) {
            errors << kPrefix + QStringLiteral(".active_session must be null or a Dictionary");
        } else {
            // The check runs on an empty session of its own, so the running expedition plays no
            // part in it.
            const ExplorationSession scratch;
            errors << scratch.state_validation_errors(*active);
            if (!LocationDefinition::find_in(locations, rec::get_text(*active, "location_id")))
                errors << kPrefix + QStringLiteral(".active_session uses an unknown location");
        }
    }
    return errors;
}

bool ExplorationManager::restore_state(const Record& state,
                                       const QList<LocationDefinition>& locations) {
    if (!state_validation_errors(state, locations).isEmpty()) return false;

    // Everything is built in locals first. If the session refuses its record, the return below
    // leaves the manager as it was.
    std::unique_ptr<ExplorationSession> restored;
    const Record* active = rec::find(state, "active_session");
    if (active && active->is_object()) {
        restored = std::make_unique<ExplorationSession>();
        const LocationDefinition* location =
            LocationDefinition::find_in(locations, rec::get_text(*active, "location_id"));
        if (!restored->restore_state(*active, location)) return false;
    }

    QMap<QString, qint64> refresh;
    const Record saved = rec::get_record(state, "refresh_days_by_location");
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        const qint64 days = rec::to_int(it.value(), 0);
        // Zero days pass the validation but are not stored, in line with the export, which writes
        // positive entries only.
        if (days > 0) refresh.insert(to_qstring(it.key()), days);
    }

    expedition_count_ = rec::get_int(state, "expedition_count", 0);
    refresh_days_ = refresh;
    // Drops the old session even if it was still running, without session_ended. Callers holding
    // its pointer have to fetch the new one.
    current_session_ = std::move(restored);
    return true;
}
