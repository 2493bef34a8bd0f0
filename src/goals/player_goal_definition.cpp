/*
 * Checks one goal and converts it to and from a record. Reading never fails on a missing field: it
 * leaves a default, and validation_errors then reports the defaults a goal cannot work with. The
 * two record methods share their key names, so a key renamed in one must be renamed in the other.
 */
#include "goals/player_goal_definition.h"

// Collects every problem instead of stopping at the first. The unit and the focus id are not
// checked: an empty unit is meaningful to the manager's progress text.
QStringList PlayerGoalDefinition::validation_errors() const {
    QStringList errors;
    if (goal_id.isEmpty()) errors << QStringLiteral("goal_id must not be empty");
    if (chapter_id.isEmpty() || chapter_name.isEmpty())
        errors << QStringLiteral("goal chapter must not be empty: %1").arg(goal_id);
    if (display_name.isEmpty() || description.isEmpty())
        errors << QStringLiteral("goal copy must not be empty: %1").arg(goal_id);
    if (progress_key.isEmpty())
        errors << QStringLiteral("progress_key must not be empty: %1").arg(goal_id);
    // A goal needing 0 would count as met with no progress at all, so the manager would complete
    // it as soon as it became current.
    if (required_progress <= 0)
        errors << QStringLiteral("required_progress must be positive: %1").arg(goal_id);
    // An empty tab is not in the list either, so a missing field is caught here.
    if (!DESTINATION_TABS.contains(destination_tab))
        errors << QStringLiteral("goal destination tab is unknown: %1").arg(goal_id);
    if (action_label.isEmpty())
        errors << QStringLiteral("goal action label must not be empty: %1").arg(goal_id);
    return errors;
}

PlayerGoalDefinition PlayerGoalDefinition::from_record(const Record& record) {
    PlayerGoalDefinition d;
    d.goal_id = rec::get_text(record, "goal_id");
    d.chapter_id = rec::get_text(record, "chapter_id");
    d.chapter_name = rec::get_text(record, "chapter_name");
    d.display_name = rec::get_text(record, "display_name");
    d.description = rec::get_text(record, "description");
    d.progress_key = rec::get_text(record, "progress_key");
    // Passing the member's own value as the fallback keeps the default of 1 in one place, the
    // class; action_label does the same.
    d.required_progress = rec::get_int(record, "required_progress", d.required_progress);
    d.progress_unit = rec::get_text(record, "progress_unit");
    d.destination_tab = rec::get_text(record, "destination_tab");
    d.action_label = rec::get_text(record, "action_label", d.action_label);
    d.focus_id = rec::get_text(record, "focus_id");
    return d;
}

Record PlayerGoalDefinition::to_record() const {
    Record r = Record::object();
    r["goal_id"] = to_std(goal_id);
    r["chapter_id"] = to_std(chapter_id);
    r["chapter_name"] = to_std(chapter_name);
    r["display_name"] = to_std(display_name);
    r["description"] = to_std(description);
    r["progress_key"] = to_std(progress_key);
    r["required_progress"] = required_progress;
    r["progress_unit"] = to_std(progress_unit);
    r["destination_tab"] = to_std(destination_tab);
    r["action_label"] = to_std(action_label);
    r["focus_id"] = to_std(focus_id);
    return r;
}
