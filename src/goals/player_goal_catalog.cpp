/*
 * Holds the goal chain in order, answers lookups by position or by counted fact, and converts the
 * chain to and from records. Loading builds the slots first and then checks them: each filled slot
 * runs its own checks, and the catalogue adds those that need the whole list.
 */
#include "goals/player_goal_catalog.h"
#include "common/record_slots.h"

#include "common/config_loader.h"
#include "common/error_log.h"

#include <QSet>

// The range test comes before the cast, because a negative index would become a huge size_t. The
// pointer leads into the vector, so it is good only while the list stays unchanged.
const PlayerGoalDefinition* PlayerGoalCatalog::at(qint64 index) const {
    if (index < 0 || index >= qint64(definitions.size())) return nullptr;
    const auto& entry = definitions[size_t(index)];
    return entry ? &*entry : nullptr;
}

// An empty key is refused first, or it would match a goal whose own key is empty.
bool PlayerGoalCatalog::counts_key(const QString& progress_key) const {
    if (progress_key.isEmpty()) return false;
    for (const auto& entry : definitions) {
        if (entry && entry->progress_key == progress_key) return true;
    }
    return false;
}

QStringList PlayerGoalCatalog::validation_errors() const {
    QStringList errors;
    if (definitions.empty()) errors << QStringLiteral("goal catalog must not be empty");
    QSet<QString> seen;
    for (const auto& entry : definitions) {
        if (!entry) {
            errors << QStringLiteral("goal catalog contains a null definition");
            continue;
        }
        errors << entry->validation_errors();
        // The first holder of an id passes, so three goals sharing one id give two messages.
        if (seen.contains(entry->goal_id))
            errors << QStringLiteral("duplicate goal_id: %1").arg(entry->goal_id);
        seen.insert(entry->goal_id);
    }
    return errors;
}

PlayerGoalCatalog PlayerGoalCatalog::from_record(const Record& record) {
    PlayerGoalCatalog c;
    c.definitions = record_slots<PlayerGoalDefinition>(rec::get_list(record, "definitions"));
    return c;
}

Record PlayerGoalCatalog::to_record() const {
    Record r = Record::object();
    r["definitions"] = slots_record(definitions);
    return r;
}

std::shared_ptr<const PlayerGoalCatalog> PlayerGoalCatalog::load(const QString& data_id) {
    auto catalog = load_catalog<PlayerGoalCatalog>(data_id, QStringLiteral("goal catalog"));
    if (!catalog) return nullptr;
    const QStringList errors = catalog->validation_errors();
    if (!errors.isEmpty())
        report_error(
            QStringLiteral("goal catalog %1 is invalid: %2").arg(data_id, errors.join("; ")));
    return catalog;
}
