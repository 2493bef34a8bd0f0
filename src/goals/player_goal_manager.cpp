/*
 * Walks the player through the catalogue's goals in order as facts are reported. The current
 * index, the completed ids and the stored facts form one state: the ids are the first goals of the
 * catalogue, as many as the index says. Reported facts move the index forward, and the snapshot
 * methods derive their records from it on request. Saved states are first brought up to the
 * current goals, then validated, and only then replace the live state. A catalogue must be
 * configured before progress can be set or restored.
 */
#include "goals/player_goal_manager.h"

#include <algorithm>

namespace {

const QString kCompleted = QStringLiteral("completed");
const QString kActive = QStringLiteral("active");
const QString kLocked = QStringLiteral("locked");

// A goal that needs 1 and has no unit reads as done or not done; others show the count, so 3 of 5
// with unit "km" gives "3/5km". The unit is filled in last, so a percent sign in it cannot be
// taken for a placeholder.
QString progress_text(qint64 done, const PlayerGoalDefinition& goal) {
    if (goal.required_progress == 1 && goal.progress_unit.isEmpty())
        return done == 0 ? QStringLiteral("未完成") : QStringLiteral("已完成");
    return QStringLiteral("%1/%2%3").arg(done).arg(goal.required_progress).arg(goal.progress_unit);
}

bool list_holds_any(const Record& list, const QStringList& a, const QStringList& b) {
    for (const Record& entry : list) {
        // Entries that are not text are skipped, so a damaged list cannot match through
        // conversion.
        if (!entry.is_string()) continue;
        const QString id = rec::to_text(entry);
        if (a.contains(id) || b.contains(id)) return true;
    }
    return false;
}

bool list_holds(const Record& list, const QString& id) {
    for (const Record& entry : list) {
        if (entry.is_string() && rec::to_text(entry) == id) return true;
    }
    return false;
}

}  // namespace

PlayerGoalManager::PlayerGoalManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("PlayerGoalManager"));
}

// Progress is a position in one particular catalogue, so a new one starts from zero. No signal is
// sent; a view that is already showing goals has to be refreshed by the caller.
void PlayerGoalManager::configure(std::shared_ptr<const PlayerGoalCatalog> goal_catalog) {
    catalog = std::move(goal_catalog);
    reset(false);
}

void PlayerGoalManager::reset(bool emit_changes) {
    current_goal_index = 0;
    completed_goal_ids.clear();
    progress_by_key.clear();
    if (emit_changes) emit active_goal_changed(current_snapshot());
}

// Returns true only when a fact rose. Facts never go down here: with 5 stored, reporting 5 or 3
// changes nothing and sends no signal.
bool PlayerGoalManager::set_progress(const QString& progress_key, qint64 value) {
    // Only counted keys are stored, because state validation rejects any other key and the
    // exported state has to pass it.
    if (!catalog || !catalog->counts_key(progress_key)) return false;
    const qint64 v = std::max<qint64>(value, 0);
    if (v <= fact(progress_key)) return false;
    progress_by_key.insert(progress_key, v);

    // One fact can complete the current goal and any later ones whose facts were already met.
    while (const PlayerGoalDefinition* goal = current_definition()) {
        if (fact(goal->progress_key) < goal->required_progress) break;
        // The old index is kept for the snapshot, while the index and the id list move on before
        // the signal. Listeners asking for the current goal therefore already get the next one,
        // and the completed goal still reports its own position.
        const int index = current_goal_index;
        ++current_goal_index;
        completed_goal_ids << goal->goal_id;
        emit goal_completed(goal->goal_id, goal_snapshot(*goal, index, kCompleted));
    }
    // Sent once, after all completions, and also when no goal was completed, since the current
    // goal's progress may have changed.
    emit active_goal_changed(current_snapshot());
    return true;
}

// Null without a catalogue, past the last goal or at an empty slot; the snapshot and the progress
// loop both take null as the end of the chain.
const PlayerGoalDefinition* PlayerGoalManager::current_definition() const {
    return catalog ? catalog->at(current_goal_index) : nullptr;
}

Record PlayerGoalManager::goal_snapshot(const PlayerGoalDefinition& goal, int index,
                                        const QString& status) const {
    // Capped at the requirement, so a fact of 7 for a goal needing 5 shows 5/5. Later goals may
    // share a fact, so a locked goal can show progress too.
    const qint64 done = std::min(fact(goal.progress_key), goal.required_progress);
    Record s = Record::object();
    s["is_complete"] = status == kCompleted;
    s["status"] = to_std(status);
    s["goal_id"] = to_std(goal.goal_id);
    s["chapter_id"] = to_std(goal.chapter_id);
    s["chapter_name"] = to_std(goal.chapter_name);
    s["title"] = to_std(goal.display_name);
    s["description"] = to_std(goal.description);
    s["progress"] = done;
    s["required_progress"] = goal.required_progress;
    s["progress_text"] = to_std(progress_text(done, goal));
    s["destination_tab"] = to_std(goal.destination_tab);
    s["action_label"] = to_std(goal.action_label);
    s["focus_id"] = to_std(goal.focus_id);
    // Positions are shown from 1, while the index starts at 0.
    s["position"] = index + 1;
    s["total"] = catalog ? catalog->size() : 0;
    return s;
}

// Stands in for a goal when none is current, with the same keys as goal_snapshot so that readers
// need no second layout.
Record PlayerGoalManager::free_survival_snapshot() const {
    const int total = catalog ? catalog->size() : 0;
    Record s = Record::object();
    s["is_complete"] = true;
    s["status"] = "free_survival";
    s["goal_id"] = "";
    s["chapter_id"] = "free_survival";
    s["chapter_name"] = "长期生存";
    s["title"] = "新手生存计划完成";
    s["description"] =
        "继续活下去：保持食水储备、维修大门、扩建庇护所，并为更危险的区域积累人员与装备。";
    s["progress"] = total;
    s["required_progress"] = total;
    s["progress_text"] = "阶段目标已全部完成";
    s["destination_tab"] = "management";
    s["action_label"] = "查看今日待办";
    s["focus_id"] = "";
    // No 1 is added here: after the last of 8 goals the index is already 8, which gives 8 of 8.
    s["position"] = catalog ? current_goal_index : 0;
    s["total"] = total;
    return s;
}

Record PlayerGoalManager::current_snapshot() const {
    if (const PlayerGoalDefinition* goal = current_definition())
        return goal_snapshot(*goal, current_goal_index, kActive);
    return free_survival_snapshot();
}

QList<Record> PlayerGoalManager::goal_snapshots() const {
    QList<Record> list;
    if (!catalog) return list;
    for (int i = 0; i < catalog->size(); ++i) {
        const PlayerGoalDefinition* goal = catalog->at(i);
        if (!goal) continue;
        // The status comes from the position alone, not from the facts. A later goal whose fact is
        // already met stays locked until the chain reaches it.
        const QString status =
            i < current_goal_index ? kCompleted : (i == current_goal_index ? kActive : kLocked);
        list << goal_snapshot(*goal, i, status);
    }
    return list;
}

// Groups goals by chapter id, in the order the chapters first appear; the name comes from the
// chapter's first goal. With goals 0 to 2 in one chapter, 3 and 4 in the next and the index at 3,
// the first is completed with 3 of 3 and the second active with 0 of 2.
QList<Record> PlayerGoalManager::chapter_snapshots() const {
    QList<Record> list;
    if (!catalog) return list;
    struct Chapter {
        QString id;
        QString name;
        int completed = 0;
        int total = 0;
    };
    QList<Chapter> chapters;
    for (int i = 0; i < catalog->size(); ++i) {
        const PlayerGoalDefinition* goal = catalog->at(i);
        if (!goal) continue;
        auto it = std::find_if(chapters.begin(), chapters.end(),
                               [&](const Chapter& c) { return c.id == goal->chapter_id; });
        if (it == chapters.end()) {
            chapters.append({goal->chapter_id, goal->chapter_name, 0, 0});
            // Appending may move the list's storage, so the iterator is taken again before the
            // counts are raised.
            it = chapters.end() - 1;
        }
        ++it->total;
        if (i < current_goal_index) ++it->completed;
    }
    const PlayerGoalDefinition* current = current_definition();
    for (const Chapter& c : chapters) {
        QString status = kLocked;
        // A chapter exists only once a goal was found for it, so the total is at least 1 and an
        // empty chapter cannot count as completed.
        if (c.completed == c.total)
            status = kCompleted;
        else if (current && current->chapter_id == c.id)
            status = kActive;
        Record s = Record::object();
        s["chapter_id"] = to_std(c.id);
        s["chapter_name"] = to_std(c.name);
        s["completed"] = c.completed;
        s["total"] = c.total;
        s["status"] = to_std(status);
        list << s;
    }
    return list;
}

// Writes the three values that restore_state reads back; their key names must stay the same in
// both.
Record PlayerGoalManager::export_state() const {
    Record facts = Record::object();
    for (auto it = progress_by_key.cbegin(); it != progress_by_key.cend(); ++it)
        facts[to_std(it.key())] = it.value();
    Record s = Record::object();
    s["current_goal_index"] = current_goal_index;
    s["completed_goal_ids"] = rec::from_string_list(completed_goal_ids);
    s["progress_by_key"] = facts;
    return s;
}

bool PlayerGoalManager::catalog_is_valid() const {
    return catalog && catalog->validation_errors().isEmpty();
}

// Rewrites a save that names retired goals or facts in terms of the current ones, and returns
// other saves unchanged. For an older save the stored index and ids are not carried over but
// worked out again from the translated facts.
Record PlayerGoalManager::normalized_state(const Record& state) const {
    Record copy = state;
    const Record* saved_ids = rec::find(state, "completed_goal_ids");
    const Record* saved_facts = rec::find(state, "progress_by_key");
    const Record ids = saved_ids ? *saved_ids : Record::array();
    const Record facts = saved_facts ? *saved_facts : Record::object();
    // Wrong types are passed through untouched, so that state_validation_errors can report them.
    if (!ids.is_array() || !facts.is_object()) return copy;

    // One retired goal id or one retired progress key is enough to mark the save as older; the key
    // search is skipped once an id has matched.
    bool older = list_holds_any(ids, LEGACY_REMOVED_GOAL_IDS, LEGACY_ROOM_GOAL_IDS);
    for (auto it = facts.begin(); !older && it != facts.end(); ++it) {
        const QString key = to_qstring(it.key());
        older =
            LEGACY_REMOVED_PROGRESS_KEYS.contains(key) || LEGACY_ROOM_PROGRESS_KEYS.contains(key);
    }
    if (!older) return copy;

    // Starts from the facts that still count, with negatives raised to 0. Retired keys drop out
    // here, so the steps below read them from the saved facts, not from the rebuilt ones.
    Record rebuilt = Record::object();
    for (auto it = facts.begin(); it != facts.end(); ++it) {
        if (catalog && catalog->counts_key(to_qstring(it.key())))
            rebuilt[it.key()] = std::max<qint64>(rec::to_int(it.value()), 0);
    }
    auto saved = [&facts](const char* key) { return rec::get_int(facts, key, 0); };
    const qint64 day = saved("absolute_day");
    // Having finished the first night implies day 2 at least: a saved day of 1 becomes 2, while a
    // saved day of 5 stays 5.
    if (list_holds(ids, FIRST_NIGHT_GOAL_ID) || list_holds(ids, LEGACY_FIRST_NIGHT_GOAL_ID) ||
        day >= 2)
        rebuilt["absolute_day"] = std::max<qint64>(day, 2);
    if (saved("returned_cloth") > 0 || saved("built_workbench") > 0 ||
        list_holds(ids, QStringLiteral("return_cloth")) ||
        list_holds(ids, QStringLiteral("build_workbench")))
        rebuilt["completed_exploration"] = 1;
    if (saved("built_rain_collector") > 0 ||
        list_holds(ids, QStringLiteral("build_rain_collector")))
        rebuilt["kitchen_level"] = 2;
    if (saved("built_bedroom_expansion") > 0) rebuilt["bedroom_level"] = 2;
    if (saved("built_workbench") > 0) rebuilt["workshop_level"] = 2;
    if (saved("recruited_yun") > 0) rebuilt["recruited_resident_count"] = 1;

    // Stops at the first goal that is not met, because completed goals must be an unbroken run
    // from the start. If goals 0, 1 and 3 are met but 2 is not, two ids are kept and the index is
    // 2.
    QStringList completed;
    for (int i = 0; catalog && i < catalog->size(); ++i) {
        const PlayerGoalDefinition* goal = catalog->at(i);
        if (!goal) break;
        if (rec::get_int(rebuilt, to_std(goal->progress_key), 0) < goal->required_progress) break;
        completed << goal->goal_id;
    }
    if (!copy.is_object()) copy = Record::object();
    copy["progress_by_key"] = rebuilt;
    copy["completed_goal_ids"] = rec::from_string_list(completed);
    copy["current_goal_index"] = completed.size();
    return copy;
}

// Checks the normalised form, so an older save is judged by what it would become. An empty list
// means the state can be restored.
QStringList PlayerGoalManager::state_validation_errors(const Record& state) const {
    // Nothing else can be judged without a sound catalogue. Past this line the catalogue exists
    // and has no empty slots.
    if (!catalog_is_valid()) return {QStringLiteral("goal catalog is unavailable or invalid")};
    QStringList errors;
    const Record normalized = normalized_state(state);
    const int total = catalog->size();

    // The fallback of -1 makes a missing index fail the range test. An index equal to the total is
    // allowed and means that every goal is done.
    const qint64 index = rec::get_int(normalized, "current_goal_index", -1);
    if (index < 0 || index > total)
        errors << QStringLiteral("goals.current_goal_index is outside the catalog");

    const Record* ids = rec::find(normalized, "completed_goal_ids");
    if (ids && !ids->is_array()) {
        errors << QStringLiteral("goals.completed_goal_ids must be an Array");
    } else if (ids) {
        if (qint64(ids->size()) != index)
            errors << QStringLiteral("goals completed count must match current_goal_index");
        // Limits the comparison to positions that both lists have; a difference in length was
        // reported by the count check above.
        const qint64 shared = std::min<qint64>(qint64(ids->size()), total);
        for (qint64 i = 0; i < shared; ++i) {
            const PlayerGoalDefinition* goal = catalog->at(i);
            if (!goal || rec::to_text((*ids)[size_t(i)]) != goal->goal_id ||
                !(*ids)[size_t(i)].is_string()) {
                errors << QStringLiteral("goals.completed_goal_ids must be the catalog prefix");
                break;
            }
        }
    } else if (index != 0) {
        // A missing id list is accepted only for a state in which nothing is completed.
        errors << QStringLiteral("goals completed count must match current_goal_index");
    }

    const Record* facts = rec::find(normalized, "progress_by_key");
    if (facts && !facts->is_object()) {
        errors << QStringLiteral("goals.progress_by_key must be a Dictionary");
    } else if (facts) {
        for (auto it = facts->begin(); it != facts->end(); ++it) {
            const QString key = to_qstring(it.key());
            if (!catalog->counts_key(key))
                errors << QStringLiteral("unknown goal progress key: %1").arg(key);
            else if (rec::to_int(it.value(), 0) < 0)
                errors << QStringLiteral("goal progress must not be negative: %1").arg(key);
        }
    }
    return errors;
}

// All or nothing: the checks run before any member changes, so a refused state leaves the current
// progress as it was. Goals restored as completed do not send goal_completed again.
bool PlayerGoalManager::restore_state(const Record& state, bool emit_changes) {
    if (!state_validation_errors(state).isEmpty()) return false;
    const Record normalized = normalized_state(state);
    // Validation has kept the index between 0 and the catalogue's size, so it fits an int.
    current_goal_index = static_cast<int>(rec::get_int(normalized, "current_goal_index", 0));
    completed_goal_ids = rec::get_string_list(normalized, "completed_goal_ids");
    progress_by_key.clear();
    const Record facts = rec::get_record(normalized, "progress_by_key");
    for (auto it = facts.begin(); it != facts.end(); ++it)
        progress_by_key.insert(to_qstring(it.key()), rec::to_int(it.value(), 0));
    if (emit_changes) emit active_goal_changed(current_snapshot());
    return true;
}
