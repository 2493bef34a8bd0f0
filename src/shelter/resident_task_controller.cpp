/*
 * Builds one post record per resident and keeps it current as tasks, rooms and availability
 * change. Construction registers the figures once; later calls find them by id in the map and edit
 * them in place. A normal move passes the checks in assign_task, while a restore validates its
 * whole map first, and both end in _place_at_slot, which picks the slot and fills in the post.
 * Roster, blocks, pins and external marks are separate sets: the roster decides who takes up slots
 * and, with the external marks, who is hidden, while blocks and pins only make assign_task refuse.
 */
#include "shelter/resident_task_controller.h"

#include "residents/resident_profile.h"

namespace {

// The char fields are read as Latin-1 when the figures are registered, so text outside that range
// has to be char16_t like the display name.
struct SceneFigure {
    const char* resident_id;
    const char16_t* display_name;
    const char* accent_color;
    const char* static_texture;
    const char* sleep_texture;
    // Lying height as a fraction of the layer's width. Chen lies straight along the bed, so his
    // picture's used part is flatter than a diagonal sleeper's; this keeps him at their scale.
    double sleep_height_screen_width_ratio = 0.32;
};

// The three residents whose figures belong to the shelter scene itself.
const SceneFigure SCENE_FIGURES[] = {
    {"lin", u"林", "#c9a86a", "assets/game/residents/lin_static_v6.png",
     "assets/game/residents/lin_sleep_v1.png"},
    {"chen", u"陈", "#7fa3b5", "assets/game/residents/chen_static_v2.png",
     "assets/game/residents/chen_sleep_v1.png", 0.19},
    {"yun", u"云岚", "#c9a66b", "assets/game/residents/yun_static_v2.png",
     "assets/game/residents/yun_sleep_v1.png"},
};

}  // namespace

// Fills a row of four before starting the next. For n = 5 the column is 1 and the row 1, which
// gives x = 0.34 + 0.11 = 0.45 and y = 0.64 + 0.07 = 0.71. Each n yields a different id, which the
// search in _place_at_slot depends on.
TaskSlot ResidentTaskController::overflow_slot(const QString& task_id, int n) {
    const int column = n % 4;
    const int row = n / 4;
    const float x = 0.34f + float(column) * 0.11f;
    const float y = 0.64f + float(row) * 0.07f;
    return {QStringLiteral("%1_overflow_%2").arg(task_id).arg(n), QPointF(x, y), QString()};
}

// The result is a fraction of the picture's visible rectangle: well right of centre for the left
// bed, well left of it for the right one. Other slots, the door aisle and overflow places
// included, get the plain centre.
QPointF ResidentTaskController::diagonal_sleep_anchor(const QString& slot_id) {
    if (slot_id == QStringLiteral("bedroom_left_bed")) return QPointF(0.78, 0.5);
    if (slot_id == QStringLiteral("bedroom_right_bed")) return QPointF(0.27, 0.5);
    return QPointF(0.5, 0.5);
}

ResidentTaskController::ResidentTaskController(QObject* parent)
    : ResidentTaskController(CANDIDATE_PROFILE_PATHS, parent) {}

ResidentTaskController::ResidentTaskController(const QStringList& candidate_profile_paths,
                                               QObject* parent)
    : QObject(parent) {
    setObjectName(QStringLiteral("ResidentTaskController"));
    _setup(candidate_profile_paths);
}

// The order matters. Figures must exist before they can be blocked or placed, and the roster must
// be filled before visibility is worked out and before _place_at_slot asks who occupies a slot.
void ResidentTaskController::_setup(const QStringList& candidate_profile_paths) {
    _register_scene_figures();
    _create_candidate_actors(candidate_profile_paths);
    // Leaves lin and chen unblocked, since assign_task at the end of the setup would refuse them
    // otherwise.
    for (const auto& [id, figure] : figures_) {
        if (id != QStringLiteral("lin") && id != QStringLiteral("chen")) blocked_.insert(id);
    }
    roster_ = {QStringLiteral("lin"), QStringLiteral("chen")};
    set_viewed_room(game_ids::ROOM_HALL);
    // Scene figures start out unhidden, so this pass is what hides yun, who is not on the roster.
    for (auto& [id, figure] : figures_) _apply_visibility(figure);
    // Nobody listens yet; these two only put the starting residents in place.
    assign_task(QStringLiteral("lin"), game_ids::TASK_REST);
    assign_task(QStringLiteral("chen"), game_ids::TASK_IDLE);
}

// The list records the order of registration while the map sorts by id: the layer order begins
// lin, chen, yun, but a walk over the map meets chen before lin.
void ResidentTaskController::_register_scene_figures() {
    for (const SceneFigure& scene : SCENE_FIGURES) {
        ResidentPost figure;
        figure.resident_id = QString::fromLatin1(scene.resident_id);
        figure.display_name = QString::fromUtf16(scene.display_name);
        figure.accent_color = QString::fromLatin1(scene.accent_color);
        figure.static_texture = QString::fromLatin1(scene.static_texture);
        figure.sleep_texture = QString::fromLatin1(scene.sleep_texture);
        figure.sleep_height_screen_width_ratio = scene.sleep_height_screen_width_ratio;
        figure.position_normalized = figure.initial_position_normalized;
        layer_order_.append(figure.resident_id);
        figures_.emplace(figure.resident_id, figure);
    }
}

// Must run after the scene figures are registered, so that a profile reusing one of their ids is
// dropped instead of competing with it.
void ResidentTaskController::_create_candidate_actors(const QStringList& candidate_profile_paths) {
    for (const QString& path : candidate_profile_paths) {
        const std::optional<ResidentProfile> profile = ResidentProfile::load(path);
        if (!profile) continue;
        const QString id = profile->resident_id;
        // The first profile with an id wins. Skipping here, before either container is touched,
        // keeps the layer order and the map holding the same ids, with no duplicates.
        if (id.isEmpty() || figures_.count(id) > 0) continue;
        ResidentPost figure;
        figure.resident_id = id;
        figure.display_name = profile->display_name;
        figure.accent_color = profile->accent_color;
        figure.static_texture = profile->static_texture;
        figure.sleep_texture = profile->sleep_texture;
        figure.sleep_anchor_in_visible_rect = QPointF(0.5, 0.5);
        figure.initial_position_normalized = QPointF(0.5f, 0.72f);
        figure.position_normalized = figure.initial_position_normalized;
        figure.character_height_screen_width_ratio = 0.38;
        figure.externally_hidden = true;  // created hidden
        layer_order_.append(id);
        figures_.emplace(id, figure);
    }
}

bool ResidentTaskController::is_task(const QString& task_id) { return TASK_IDS.contains(task_id); }

// An unknown task falls back to the hall.
QString ResidentTaskController::get_task_room(const QString& task_id) {
    return TASK_ROOMS.value(task_id, game_ids::ROOM_HALL);
}

// An unknown room is shown by its raw id instead of an empty label.
QString ResidentTaskController::get_room_label(const QString& room_id) {
    return ROOM_LABELS.value(room_id, room_id);
}

// True for residents off the roster as well; is_resident_available tells whether one is on it.
bool ResidentTaskController::has_resident(const QString& resident_id) const {
    return figures_.count(resident_id) > 0;
}

// Picks the resident's preferred slot if it is free, else the first free one in table order, else
// an overflow slot. With lin and chen both on guard, suri, whom no guard slot prefers, gets
// hall_window; a fourth guard gets overflow slot 0 at (0.34, 0.64). Makes no checks of its own, so
// callers must pass a valid task.
void ResidentTaskController::_place_at_slot(ResidentPost& figure, const QString& task_id) {
    QSet<QString> occupied;
    for (const auto& [id, other] : figures_) {
        // The resident's own slot does not count as taken, so a repeated assignment can keep it.
        // Residents off the roster keep their old slot id in the record but hold no place.
        if (id == figure.resident_id || !roster_.contains(id)) continue;
        if (other.task_id == task_id) occupied.insert(other.slot_id);
    }
    const QList<TaskSlot> task_slots = TASK_SLOTS.value(task_id);
    const TaskSlot* chosen = nullptr;
    for (const TaskSlot& slot : task_slots) {
        if (slot.preferred_resident_id == figure.resident_id) {
            if (!occupied.contains(slot.slot_id)) chosen = &slot;
            break;
        }
    }
    if (chosen == nullptr) {
        for (const TaskSlot& slot : task_slots) {
            if (!occupied.contains(slot.slot_id)) {
                chosen = &slot;
                break;
            }
        }
    }
    // Declared outside the branch because chosen may point to it until the end of the method.
    TaskSlot overflow;
    if (chosen == nullptr) {
        // Takes the lowest free number, so a gap left by someone who moved away is filled again.
        // The loop ends because the occupied set is finite and the ids never repeat.
        int n = 0;
        while (occupied.contains(overflow_slot(task_id, n).slot_id)) ++n;
        overflow = overflow_slot(task_id, n);
        chosen = &overflow;
    }

    if (task_id == game_ids::TASK_REST &&
        DIAGONAL_SLEEP_RESIDENT_IDS.contains(figure.resident_id)) {
        figure.sleep_anchor_in_visible_rect = diagonal_sleep_anchor(chosen->slot_id);
    }
    figure.task_id = task_id;
    figure.task_label = TASK_LABELS.value(task_id);
    figure.position_normalized = chosen->position;
    figure.room_id = get_task_room(task_id);
    // Without a lying picture the resident is shown standing at the bed slot, though the task is
    // still rest.
    const bool sleeping = TASK_POSES.value(task_id) == POSE_SLEEPING && figure.has_sleep_texture();
    figure.pose_id = sleeping ? POSE_SLEEPING : POSE_STANDING;
    figure.slot_id = chosen->slot_id;
    // Sent only once the whole post is written, so a listener reading the resident back sees no
    // half-made move.
    emit figure_changed(figure.resident_id);
}

// Recomputes the flag from the two sets instead of toggling it, so callers must change the roster
// or the external marks first. The signal goes out even when the flag stays the same.
void ResidentTaskController::_apply_visibility(ResidentPost& figure) {
    figure.externally_hidden =
        !roster_.contains(figure.resident_id) || external_.contains(figure.resident_id);
    emit figure_changed(figure.resident_id);
}

// Refuses an unknown or blocked resident, an unknown task, or a task other than the pinned one,
// and changes nothing then. Being off the roster is no reason for refusal by itself. Giving the
// current task again is accepted: it chooses the slot afresh and sends both signals.
bool ResidentTaskController::assign_task(const QString& resident_id, const QString& task_id) {
    auto it = figures_.find(resident_id);
    if (it == figures_.end()) return false;
    if (blocked_.contains(resident_id) || !is_task(task_id)) return false;
    const auto pin = pins_.constFind(resident_id);
    if (pin != pins_.constEnd() && pin.value() != task_id) return false;
    _place_at_slot(it->second, task_id);
    // Follows the figure_changed sent during placing, so the new post can already be read.
    emit task_changed(resident_id, task_id);
    return true;
}

// Strings are shown as they are; other values are dumped, so a number or an object still appears
// readably in the error message.
QString ResidentTaskController::_entry_text(const Record& value) {
    if (value.is_string()) return rec::to_text(value);
    return to_qstring(value.dump());
}

// An empty list means the map can be restored. Null counts as nothing to restore, not as an error.
QStringList ResidentTaskController::state_validation_errors(const Record& assignments) const {
    QStringList errors;
    if (assignments.is_null()) return errors;
    if (!assignments.is_object()) {
        errors.append(QStringLiteral("resident task assignments must be a Dictionary"));
        return errors;
    }
    for (auto it = assignments.begin(); it != assignments.end(); ++it) {
        const QString resident_id = to_qstring(it.key());
        if (!has_resident(resident_id)) {
            errors.append(QStringLiteral("unknown resident task owner: %1").arg(resident_id));
            // One message is enough for an unknown owner; the task beside it is not examined.
            continue;
        }
        const Record& value = it.value();
        if (!value.is_string() || !is_task(rec::to_text(value))) {
            errors.append(QStringLiteral("unknown resident task: %1").arg(_entry_text(value)));
        }
    }
    return errors;
}

// Residents missing from the map keep their posts. Each placement sees the slots as the entries
// before it left them, so the map's order decides who gets a contested one.
bool ResidentTaskController::restore_state(const Record& assignments, bool emit_changes) {
    if (!state_validation_errors(assignments).isEmpty()) return false;
    // Only null gets this far without being an object, and it succeeds without moving anybody.
    if (!assignments.is_object()) return true;
    for (auto it = assignments.begin(); it != assignments.end(); ++it) {
        const QString resident_id = to_qstring(it.key());
        const QString task_id = rec::to_text(it.value());
        // The lookup cannot miss, because validation has already rejected unknown ids.
        _place_at_slot(figures_.at(resident_id), task_id);
        if (emit_changes) emit task_changed(resident_id, task_id);
    }
    return true;
}

// Holds tasks only. Slots are left out, so a restore chooses them anew, and blocks, pins and
// external marks have to be kept elsewhere if they are to survive.
Record ResidentTaskController::get_task_assignments() const {
    Record map = Record::object();
    for (const auto& [id, figure] : figures_) {
        if (roster_.contains(id)) map[to_std(id)] = to_std(figure.task_id);
    }
    return map;
}

// Arrival puts the resident on the roster, lifts the block and asks for the idle task, even for
// someone already there. Departure drops the external mark and the pin and sets the block; the
// last post stays in the record but no longer occupies its slot.
void ResidentTaskController::set_resident_available(const QString& resident_id, bool available) {
    auto it = figures_.find(resident_id);
    if (it == figures_.end()) return;
    ResidentPost& figure = it->second;
    if (available) {
        // Roster and block come first: _apply_visibility reads the one and assign_task refuses on
        // the other.
        roster_.insert(resident_id);
        blocked_.remove(resident_id);
        figure.viewed_room_id = viewed_room_;
        _apply_visibility(figure);
        assign_task(resident_id, game_ids::TASK_IDLE);
    } else {
        roster_.remove(resident_id);
        external_.remove(resident_id);
        pins_.remove(resident_id);
        blocked_.insert(resident_id);
        _apply_visibility(figure);
    }
}

bool ResidentTaskController::is_resident_available(const QString& resident_id) const {
    return roster_.contains(resident_id);
}

// Moves nobody. A resident keeps the present task while blocked, and restore_state can still
// change it.
void ResidentTaskController::set_resident_blocked(const QString& resident_id, bool blocked) {
    if (!has_resident(resident_id)) return;
    if (blocked)
        blocked_.insert(resident_id);
    else
        blocked_.remove(resident_id);
}

bool ResidentTaskController::is_resident_blocked(const QString& resident_id) const {
    return blocked_.contains(resident_id);
}

// Affects drawing only: an external resident on the roster keeps task and slot, still fills that
// slot for others and still appears in the assignments.
void ResidentTaskController::set_resident_external(const QString& resident_id, bool external) {
    auto it = figures_.find(resident_id);
    if (it == figures_.end()) return;
    if (external)
        external_.insert(resident_id);
    else
        external_.remove(resident_id);
    _apply_visibility(it->second);
}

bool ResidentTaskController::is_resident_external(const QString& resident_id) const {
    return external_.contains(resident_id);
}

// Neither moves the resident nor checks the task id. A second pin replaces the first, and a
// resident on another task stays there until assign_task is called with the pinned one.
void ResidentTaskController::set_resident_task_locked(const QString& resident_id,
                                                      const QString& task_id, bool locked) {
    if (!has_resident(resident_id)) return;
    if (locked)
        pins_.insert(resident_id, task_id);
    else
        pins_.remove(resident_id);
}

bool ResidentTaskController::is_resident_task_locked(const QString& resident_id) const {
    return pins_.contains(resident_id);
}

QString ResidentTaskController::locked_task_of(const QString& resident_id) const {
    return pins_.value(resident_id);
}

// Updates hidden and off-roster figures too, so each can judge whether it is shown as soon as it
// is unhidden.
void ResidentTaskController::set_viewed_room(const QString& room_id) {
    viewed_room_ = room_id;
    for (auto& [id, figure] : figures_) {
        figure.viewed_room_id = room_id;
        emit figure_changed(id);
    }
}

// The pointer stays good for the controller's lifetime, since map nodes do not move and no figure
// is erased after setup. What it points to changes with later calls.
const ResidentPost* ResidentTaskController::get_resident(const QString& resident_id) const {
    auto it = figures_.find(resident_id);
    return it == figures_.end() ? nullptr : &it->second;
}

// The list is a snapshot of who is on the roster now, but its pointers lead to the live records.
QList<const ResidentPost*> ResidentTaskController::get_residents() const {
    QList<const ResidentPost*> list;
    for (const auto& [id, figure] : figures_) {
        if (roster_.contains(id)) list.append(&figure);
    }
    return list;
}

QList<const ResidentPost*> ResidentTaskController::get_all_residents() const {
    QList<const ResidentPost*> list;
    for (const auto& [id, figure] : figures_) list.append(&figure);
    return list;
}
