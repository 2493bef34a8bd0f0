/*
 * Follows residents from zero health to revival, death or rescue. A change signal from a watched
 * vitals record opens the dying window, use_item can end it with a kit, and advance_to_day settles
 * the deadlines that have passed, then brings the task restrictions in line. configure has to run
 * first, since the vitals and metadata maps are borrowed pointers that must outlive their use
 * here. Only the memorial, the rescue count and the last report are exported; the dying flag and
 * deadline live in the vitals records.
 */
#include "survival/resident_mortality_manager.h"

#include "common/approx.h"
#include "common/game_ids.h"
#include "items/inventory_manager.h"
#include "shelter/resident_task_controller.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// Shared by _build_death_record and restore_state, so new and restored records fill a missing
// cause or specialty with the same text.
const QString UNKNOWN = QStringLiteral("unknown");
const QString NO_SPECIALTY = QStringLiteral("未设定");

// Keys of a saved death record that must be texts when present.
const char* const DEATH_TEXT_KEYS[] = {"display_name", "specialty", "cause_id"};

}  // namespace

ResidentMortalityManager::ResidentMortalityManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ResidentMortalityManager"));
}

// Drops the stored connections only; the vitals records themselves are not touched, so it does not
// matter here whether they still exist.
void ResidentMortalityManager::_stop_watching() {
    for (const QMetaObject::Connection& c : watches_) QObject::disconnect(c);
    watches_.clear();
}

void ResidentMortalityManager::configure(ResidentVitalsMap& vitals_by_resident,
                                         Record& resident_metadata, qint64 start_absolute_day) {
    // Must come before the new connections: configuring twice with the same map would otherwise
    // run the handler twice for each change, and records of an earlier map would go on reporting.
    _stop_watching();
    vitals_ = &vitals_by_resident;
    metadata_ = &resident_metadata;
    set_current_absolute_day(start_absolute_day);
    for (auto it = vitals_->cbegin(); it != vitals_->cend(); ++it) {
        ResidentVitals* vitals = it.value();
        if (vitals == nullptr) continue;
        const QString resident_id = it.key();
        // The id is captured by value and the record looked up again on each signal, so the
        // handler never relies on a pointer kept from this loop.
        watches_.append(connect(vitals, &ResidentVitals::vitals_changed, this,
                                [this, resident_id] { _on_vitals_changed(resident_id); }));
    }
}

void ResidentMortalityManager::set_current_absolute_day(qint64 absolute_day) {
    // Days count from 1; zero or a negative day becomes 1.
    current_absolute_day_ = std::max<qint64>(absolute_day, 1);
}

// Opens the dying window once. A resident already dying is skipped, so further changes at zero
// health neither move the deadline nor emit the signal again.
void ResidentMortalityManager::_on_vitals_changed(const QString& resident_id) {
    if (vitals_ == nullptr) return;
    ResidentVitals* vitals = vitals_->value(resident_id, nullptr);
    if (vitals == nullptr || vitals->is_dead || vitals->is_dying) return;
    if (!is_zero_approx(vitals->health)) return;
    // The window runs from the day the health last changed, and from the current day only when no
    // such day is recorded. A fatal change on day 5 with a window of 2 gives deadline 7.
    const qint64 start_day = vitals->last_health_change_absolute_day > 0
                                 ? vitals->last_health_change_absolute_day
                                 : current_absolute_day_;
    // Saturate: a huge configured window or fatal day must not wrap to a past deadline, which
    // enter_dying would refuse and leave a zero-health resident who is not dying.
    const qint64 window = config.rescue_window_days;
    // The limit is compared by subtraction because start_day + window could itself overflow. The
    // window > 0 test comes first since subtracting a negative window from the maximum would
    // overflow too.
    const qint64 deadline = window > 0 && start_day > std::numeric_limits<qint64>::max() - window
                                ? std::numeric_limits<qint64>::max()
                                : start_day + window;
    if (!vitals->enter_dying(deadline, vitals->last_health_change_cause_id)) return;
    emit resident_became_dying(resident_id, deadline);
}

// Residents who are not dying go straight to the inventory's own use. For a dying one the kit is
// handled here instead, and any other item is refused without touching stock.
bool ResidentMortalityManager::use_item(const QString& item_id, InventoryManager* inventory,
                                        const QString& resident_id) {
    if (inventory == nullptr || vitals_ == nullptr) return false;
    ResidentVitals* vitals = vitals_->value(resident_id, nullptr);
    if (vitals == nullptr || vitals->is_dead) return false;
    if (!vitals->is_dying) return inventory->use_item(item_id, vitals);

    if (item_id != FIRST_AID_ITEM_ID) return false;
    if (inventory->get_quantity(FIRST_AID_ITEM_ID) < 1) return false;
    // A revival that cannot succeed must not cost the kit.
    if (!(config.first_aid_revive_health > 0.0)) return false;
    // The kit is taken before the revival, so a failed removal leaves the resident dying and no
    // one is revived for free.
    if (!inventory->remove_item(FIRST_AID_ITEM_ID, 1)) return false;
    vitals->revive(config.first_aid_revive_health);
    emit resident_revived(resident_id, vitals->health);
    return true;
}

bool ResidentMortalityManager::can_use_item(const QString& item_id,
                                            const QString& resident_id) const {
    if (vitals_ == nullptr) return false;
    const ResidentVitals* vitals = vitals_->value(resident_id, nullptr);
    if (vitals == nullptr || vitals->is_dead) return false;
    // True for any item id, known or not; whether the use succeeds is decided later by use_item.
    if (!vitals->is_dying) return true;
    return item_id == FIRST_AID_ITEM_ID;
}

// Dying residents count as living, which is what lets advance_to_day tell the last one: with two
// dying and nobody else alive the count is 2, and it drops to 1 once the first has died.
int ResidentMortalityManager::living_resident_count() const {
    if (vitals_ == nullptr) return 0;
    int count = 0;
    for (const ResidentVitals* vitals : *vitals_) {
        if (vitals != nullptr && !vitals->is_dead) ++count;
    }
    return count;
}

// Returns a copy, or an empty Record when there is no usable entry, so callers can read fields
// with defaults and need no check of their own.
Record ResidentMortalityManager::_metadata_of(const QString& resident_id) const {
    if (metadata_ == nullptr) return Record();
    const Record* entry = rec::find(*metadata_, to_std(resident_id));
    return entry != nullptr && entry->is_object() ? *entry : Record();
}

Record ResidentMortalityManager::_build_death_record(const QString& resident_id) const {
    const Record metadata = _metadata_of(resident_id);
    const ResidentVitals* vitals = vitals_ ? vitals_->value(resident_id, nullptr) : nullptr;
    const qint64 joined = std::max<qint64>(rec::get_int(metadata, "joined_absolute_day", 1), 1);
    QString cause = vitals != nullptr ? vitals->dying_cause_id : UNKNOWN;
    if (cause.isEmpty()) cause = UNKNOWN;

    Record record = Record::object();
    record["resident_id"] = to_std(resident_id);
    record["display_name"] = to_std(rec::get_text(metadata, "display_name", resident_id));
    record["specialty"] = to_std(rec::get_text(metadata, "specialty", NO_SPECIALTY));
    record["death_absolute_day"] = current_absolute_day_;
    // Both the joining day and the day of death count: joined on day 3 and dead on day 8 gives 6.
    // A joining day later than the current one still gives 1.
    record["survived_days"] = std::max<qint64>(current_absolute_day_ - joined + 1, 1);
    record["cause_id"] = to_std(cause);
    return record;
}

void ResidentMortalityManager::_kill(const QString& resident_id, ResidentVitals* vitals) {
    // Built first: marking the resident dead clears the dying cause.
    const Record record = _build_death_record(resident_id);
    vitals->mark_dead();
    // Appended before the signal, so listeners already find the death in the memorial;
    // advance_to_day then reads it back as the last entry.
    death_records.push_back(record);
    emit resident_died(resident_id, record);
}

// The losses never decide the rescue: with no inventory or an empty stockpile the resident is
// still revived, and the report simply lists no losses.
void ResidentMortalityManager::_rescue(const QString& resident_id, ResidentVitals* vitals,
                                       InventoryManager* inventory) {
    Record losses = Record::object();
    if (inventory != nullptr) {
        for (const auto& [item_id, units] : config.rescue_item_losses) {
            // Takes what is there, up to the configured amount: with 1 in stock and 2 asked, 1 is
            // taken and 1 is reported. Items of which nothing was taken stay out of the report.
            const qint64 taken = std::min<qint64>(inventory->get_quantity(item_id), units);
            if (taken > 0 && inventory->remove_item(item_id, static_cast<int>(taken)))
                losses[to_std(item_id)] = taken;
        }
    }
    vitals->revive(config.last_resident_rescue_health);
    // A restored count may already sit at the top; wrapping would make the next save invalid.
    if (rescue_count < std::numeric_limits<int>::max()) ++rescue_count;

    const Record metadata = _metadata_of(resident_id);
    Record report = Record::object();
    report["resident_id"] = to_std(resident_id);
    report["display_name"] = to_std(rec::get_text(metadata, "display_name", resident_id));
    report["absolute_day"] = current_absolute_day_;
    report["health_restored"] = config.last_resident_rescue_health;
    report["resource_losses"] = losses;
    // Stored before the signal, because advance_to_day copies it into the outcome as soon as this
    // method returns.
    last_rescue_report = report;
    emit last_resident_rescued(resident_id, report);
}

Record ResidentMortalityManager::advance_to_day(qint64 absolute_day, InventoryManager* inventory,
                                                ResidentTaskController* tasks) {
    // Set first, since the deadline test, the death record and the rescue report all read the
    // current day. Skipped days are not replayed: moving straight to day 10 with a deadline of 7
    // records the death on day 10.
    set_current_absolute_day(absolute_day);
    Record outcomes = Record::array();
    if (vitals_ != nullptr) {
        // A copy of the ids: listeners may add residents while we go.
        const QStringList ids = vitals_->keys();  // ascending id text
        // The id order can decide who survives: if the last two residents are both overdue, the
        // one with the smaller id dies and the other is rescued.
        for (const QString& resident_id : ids) {
            ResidentVitals* vitals = vitals_->value(resident_id, nullptr);
            if (vitals == nullptr || !vitals->is_dying) continue;
            // The deadline day itself still belongs to the window: with deadline 7 the resident
            // can be revived through day 7 and is settled on day 8.
            if (current_absolute_day_ <= vitals->dying_deadline_absolute_day) continue;
            // Counted afresh for each resident, so one who died earlier in this call no longer
            // counts and the last one standing is rescued.
            Record outcome = Record::object();
            if (living_resident_count() <= 1) {
                _rescue(resident_id, vitals, inventory);
                outcome["type"] = "rescue";
                outcome["report"] = last_rescue_report;
            } else {
                _kill(resident_id, vitals);
                outcome["type"] = "death";
                outcome["record"] = death_records.back();
            }
            outcomes.push_back(outcome);
        }
    }
    // Runs even when nobody was settled, so residents who began dying or were revived since the
    // last call get their restrictions updated as well.
    sync_task_restrictions(tasks);
    return outcomes;
}

// Derives the block from the vitals alone, so it can be repeated at any time. use_item does not
// call it; the block of a revived resident is cleared by the next sync, which does not bring back
// the task held before.
void ResidentMortalityManager::sync_task_restrictions(ResidentTaskController* tasks) {
    if (tasks == nullptr || vitals_ == nullptr) return;
    const QStringList ids = vitals_->keys();
    for (const QString& resident_id : ids) {
        const ResidentVitals* vitals = vitals_->value(resident_id, nullptr);
        if (vitals == nullptr) continue;
        if (vitals->is_dying) {
            Record rest = Record::object();
            rest[to_std(resident_id)] = to_std(game_ids::TASK_REST);
            tasks->restore_state(rest, false);
        }
        tasks->set_resident_blocked(resident_id, vitals->is_dying || vitals->is_dead);
        // Set for the dead only and never cleared here, so a living resident who is away keeps
        // that mark.
        if (vitals->is_dead) tasks->set_resident_external(resident_id, true);
    }
}

QString ResidentMortalityManager::cause_display_name(const QString& cause_id) {
    if (cause_id == QLatin1String("dirty_water")) return QStringLiteral("饮用污水后恶化");
    if (cause_id == QLatin1String("cold_exposure")) return QStringLiteral("雪夜失温");
    if (cause_id == QLatin1String("shelter_breach")) return QStringLiteral("庇护所突破受伤");
    if (cause_id == QLatin1String("combat")) return QStringLiteral("战斗重伤");
    // Also the answer for "unknown" and for any cause id without its own text.
    return QStringLiteral("伤势恶化");
}

Record ResidentMortalityManager::export_state() const {
    Record out = Record::object();
    out["death_records"] = death_records;
    out["rescue_count"] = rescue_count;
    out["last_rescue_report"] = last_rescue_report;
    return out;
}

// Collects every problem instead of stopping at the first. The death records and the last report
// may be absent, but rescue_count is required.
QStringList ResidentMortalityManager::state_validation_errors(const Record& state) {
    QStringList errors;
    const Record* records = rec::find(state, "death_records");
    if (records != nullptr && !records->is_array()) {
        errors << QStringLiteral("mortality.death_records must be an Array");
    } else if (records != nullptr) {
        QSet<QString> seen;
        for (const Record& entry : *records) {
            if (!entry.is_object()) {
                errors << QStringLiteral("mortality death records must be Dictionaries");
                // The checks below look up fields, which needs an object.
                continue;
            }
            const Record* id_value = rec::find(entry, "resident_id");
            const QString resident_id = id_value ? rec::to_text(*id_value) : QString();
            if (id_value == nullptr || !id_value->is_string() ||
                !game_ids::RESIDENT_IDS.contains(resident_id)) {
                errors << QStringLiteral("mortality death record uses an unknown resident");
            } else if (seen.contains(resident_id)) {
                errors << QStringLiteral("mortality contains duplicate death records: %1")
                              .arg(resident_id);
            } else {
                // Only known ids are remembered, so an unknown one that appears twice is reported
                // as unknown both times, not as a duplicate.
                seen.insert(resident_id);
            }
            const Record* day = rec::find(entry, "death_absolute_day");
            // A missing or non-numeric day fails just as a day below 1 does.
            if (day == nullptr || !rec::is_number(*day) || rec::to_int(*day, 0) < 1)
                errors << QStringLiteral("mortality death day must be >= 1");
            // The memorial shows these as they stand; a wrong type would show garbage.
            for (const char* key : DEATH_TEXT_KEYS) {
                const Record* v = rec::find(entry, key);
                if (v != nullptr && !v->is_string())
                    errors << QStringLiteral("mortality death record %1 must be a String").arg(key);
            }
            const Record* survived = rec::find(entry, "survived_days");
            // Only the type is checked; restore_state raises a value below 1 to 1.
            if (survived != nullptr && !rec::is_whole_number(*survived))
                errors << QStringLiteral("mortality death record survived_days must be an integer");
        }
    }
    const Record* count = rec::find(state, "rescue_count");
    if (count == nullptr || !rec::is_number(*count) || rec::to_int(*count, -1) < 0)
        errors << QStringLiteral("mortality.rescue_count must be >= 0");
    const Record* report = rec::find(state, "last_rescue_report");
    if (report != nullptr && !report->is_object())
        errors << QStringLiteral("mortality.last_rescue_report must be a Dictionary");
    return errors;
}

// All or nothing: the state is validated first and the memorial built aside, so a refused state
// leaves the present one as it was. It emits no signals and does not change any vitals.
bool ResidentMortalityManager::restore_state(const Record& state) {
    if (!state_validation_errors(state).isEmpty()) return false;
    Record restored = Record::array();
    for (const Record& entry : rec::get_list(state, "death_records")) {
        const QString resident_id = rec::get_text(entry, "resident_id");
        const qint64 day = rec::get_int(entry, "death_absolute_day", 1);
        Record record = Record::object();
        record["resident_id"] = to_std(resident_id);
        record["display_name"] = to_std(rec::get_text(entry, "display_name", resident_id));
        record["specialty"] = to_std(rec::get_text(entry, "specialty", NO_SPECIALTY));
        record["death_absolute_day"] = day;
        // Without a join day the resident counts as joined on day 1.
        record["survived_days"] = std::max<qint64>(rec::get_int(entry, "survived_days", day), 1);
        record["cause_id"] = to_std(rec::get_text(entry, "cause_id", UNKNOWN));
        // Carries over keys this class does not know, so they survive a load and the next save;
        // the fields normalised above are not overwritten.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (!record.contains(it.key())) record[it.key()] = it.value();
        }
        restored.push_back(record);
    }
    death_records = restored;
    // Validation sets no upper limit, so a count beyond int is cut to the maximum before the cast:
    // 3000000000 becomes 2147483647 instead of a negative number.
    rescue_count = static_cast<int>(
        std::min<qint64>(rec::get_int(state, "rescue_count", 0), std::numeric_limits<int>::max()));
    last_rescue_report = rec::get_record(state, "last_rescue_report");
    return true;
}
