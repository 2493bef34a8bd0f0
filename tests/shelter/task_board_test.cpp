/*
 * Drives ResidentTaskController directly, without any view, and checks how it turns a resident and
 * a task into a room, a slot, a position and a pose. Nearly every test builds a fresh board,
 * changes it through assign_task, restore_state or the roster, block, external and pin setters,
 * then reads the result back from ResidentPost or from the assignments map. Slots are shared
 * between residents, so the order of calls inside a test decides who gets which place. Signal
 * counters tell a silent change from an announced one. The last test swaps the game data root for
 * a temporary folder while its board is built.
 */
#include "shelter/resident_task_controller.h"

#include "common/game_data.h"
#include "support/error_log_capture.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tests rely on Record keeping entries in the order given here, because validation messages
// and restore signals are compared as ordered lists.
Record assignments(std::initializer_list<std::pair<const char*, Record>> entries) {
    Record map = Record::object();
    for (const auto& [key, value] : entries) map[key] = value;
    return map;
}

// Keys come out in the map's own iteration order, so comparing the result with a list checks the
// order as well as the membership.
QStringList keys_of(const Record& map) {
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys.append(to_qstring(it.key()));
    return keys;
}

// An unknown id and a known resident without a slot both give an empty string. A test that must
// tell them apart has to look at get_resident itself.
QString slot_of(const ResidentTaskController& board, const QString& id) {
    const ResidentPost* post = board.get_resident(id);
    return post == nullptr ? QString() : post->slot_id;
}

// Puts a recruitable resident on the roster, as a join does.
void join(ResidentTaskController& board, const QString& id) {
    // Joining also lifts the block and, unless the resident is pinned to a task, posts it idle. A
    // joined resident therefore takes up a hall slot before the test assigns anything, which
    // affects who gets which slot afterwards.
    board.set_resident_available(id, true);
}

}  // namespace

TEST(TaskBoard, NewGameBoardHasLinRestingAndChenIdle) {
    ResidentTaskController board;
    const Record map = board.get_task_assignments();
    EXPECT_EQ(keys_of(map), (QStringList{"chen", "lin"}));
    EXPECT_EQ(rec::get_text(map, "chen"), "idle");
    EXPECT_EQ(rec::get_text(map, "lin"), "rest");

    const ResidentPost* lin = board.get_resident("lin");
    ASSERT_NE(lin, nullptr);
    EXPECT_EQ(lin->slot_id, "bedroom_left_bed");
    EXPECT_EQ(lin->room_id, "bedroom");
    EXPECT_EQ(lin->task_label, "休息");
    EXPECT_EQ(lin->pose_id, "sleeping");
    EXPECT_EQ(lin->sleep_anchor_in_visible_rect, QPointF(0.78, 0.5));
    EXPECT_FALSE(lin->is_shown());  // the hall is viewed

    const ResidentPost* chen = board.get_resident("chen");
    ASSERT_NE(chen, nullptr);
    EXPECT_EQ(chen->slot_id, "hall_right_floor");
    // The float literals matter: 0.655f widened to double differs from 0.655 by far more than
    // QPointF's comparison tolerates. Slot positions are compared with float literals and sleep
    // anchors with double ones, matching how each value was produced.
    EXPECT_EQ(chen->position_normalized, QPointF(0.62f, 0.655f));
    EXPECT_TRUE(chen->is_shown());
}

// The board knows every resident from construction, but the roster starts with lin and chen. The
// others must be both blocked and hidden until they join, so a known id is not proof that a
// resident can be given work.
TEST(TaskBoard, KnowsAllTwentyOneResidentsWithoutAFigureLayer) {
    ResidentTaskController board;
    EXPECT_EQ(board.get_all_residents().size(), 21);
    EXPECT_EQ(board.get_residents().size(), 2);
    const QStringList order = board.figure_ids_in_layer_order();
    ASSERT_EQ(order.size(), 21);
    EXPECT_EQ(order.mid(0, 4), (QStringList{"lin", "chen", "yun", "suri"}));
    EXPECT_EQ(order.last(), "hezhan");
    for (const ResidentPost* post : board.get_all_residents()) {
        const bool starting = post->resident_id == "lin" || post->resident_id == "chen";
        EXPECT_EQ(board.is_resident_blocked(post->resident_id), !starting)
            << post->resident_id.toStdString();
        EXPECT_EQ(post->externally_hidden, !starting) << post->resident_id.toStdString();
    }
}

TEST(TaskBoard, RecruitJoinsIdleAndCookSlotsFillInOrderThenOverflow) {
    ResidentTaskController board;
    EXPECT_FALSE(board.assign_task("yun", game_ids::TASK_COOK));  // not joined: blocked
    EXPECT_EQ(board.get_resident("yun")->task_id, "idle");
    // A resident off the roster reads as idle yet holds no slot, so the residents still to be
    // recruited do not use up the hall's places.
    EXPECT_TRUE(board.get_resident("yun")->slot_id.isEmpty());

    join(board, "yun");
    // Slot choice depends on the resident, not just on what is free: with chen in
    // hall_right_floor, yun lands in hall_left_floor here, while lin in the same situation gets
    // hall_center_floor in the external resident test.
    EXPECT_EQ(slot_of(board, "yun"), "hall_left_floor");
    ASSERT_TRUE(board.assign_task("lin", game_ids::TASK_COOK));
    ASSERT_TRUE(board.assign_task("chen", game_ids::TASK_COOK));
    ASSERT_TRUE(board.assign_task("yun", game_ids::TASK_COOK));
    EXPECT_EQ(slot_of(board, "lin"), "kitchen_stove");
    EXPECT_EQ(slot_of(board, "chen"), "kitchen_prep");
    EXPECT_EQ(slot_of(board, "yun"), "kitchen_table");

    join(board, "mia");
    join(board, "suri");
    ASSERT_TRUE(board.assign_task("mia", game_ids::TASK_COOK));
    ASSERT_TRUE(board.assign_task("suri", game_ids::TASK_COOK));
    // The three named kitchen slots are taken, so the id is built from the task and the lowest
    // free index. An overflow resident still gets the room and label of its task, as suri shows
    // below.
    EXPECT_EQ(slot_of(board, "mia"), "cook_overflow_0");
    EXPECT_EQ(board.get_resident("mia")->position_normalized, QPointF(0.34f, 0.64f));
    EXPECT_EQ(slot_of(board, "suri"), "cook_overflow_1");
    EXPECT_EQ(board.get_resident("suri")->position_normalized, QPointF(0.45f, 0.64f));
    EXPECT_EQ(board.get_resident("suri")->room_id, "kitchen");
    EXPECT_EQ(board.get_resident("suri")->task_label, "做饭");

    // The lowest free overflow slot is reused.
    ASSERT_TRUE(board.assign_task("mia", game_ids::TASK_IDLE));
    join(board, "luowei");
    ASSERT_TRUE(board.assign_task("luowei", game_ids::TASK_COOK));
    // suri still holds index 1. Numbering by how many residents are in overflow would give luowei
    // 1 as well and put two figures on the same spot.
    EXPECT_EQ(slot_of(board, "luowei"), "cook_overflow_0");
}

TEST(TaskBoard, OverflowGridHasFourColumns) {
    struct Case {
        int n;
        float x;
        float y;
    };
    for (const Case c : {Case{0, 0.34f, 0.64f}, Case{3, 0.67f, 0.64f}, Case{4, 0.34f, 0.71f},
                         Case{9, 0.45f, 0.78f}}) {
        const TaskSlot slot = ResidentTaskController::overflow_slot("guard", c.n);
        EXPECT_EQ(slot.slot_id, QStringLiteral("guard_overflow_%1").arg(c.n));
        // The sums are narrowed to float and compared with a small tolerance, since repeated steps
        // need not land on exactly the same bits as the literal.
        EXPECT_FLOAT_EQ(float(slot.position.x()), c.x) << c.n;
        EXPECT_FLOAT_EQ(float(slot.position.y()), c.y) << c.n;
    }
}

TEST(TaskBoard, BedsPreferredBedsAndSleepAnchors) {
    ResidentTaskController board;
    join(board, "mia");
    // Only lin sleeps: a recruit without a preferred slot takes the free right bed.
    ASSERT_TRUE(board.assign_task("mia", game_ids::TASK_REST));
    EXPECT_EQ(slot_of(board, "mia"), "bedroom_right_bed");
    // A diagonal sleeper takes its anchor from the bed: 0.27 across in the right bed, against 0.78
    // for lin in the left one.
    EXPECT_EQ(board.get_resident("mia")->sleep_anchor_in_visible_rect, QPointF(0.27, 0.5));
    // chen's bed is taken, so chen takes the aisle and keeps his own anchor.
    ASSERT_TRUE(board.assign_task("chen", game_ids::TASK_REST));
    EXPECT_EQ(slot_of(board, "chen"), "bedroom_door_aisle");
    EXPECT_EQ(board.get_resident("chen")->sleep_anchor_in_visible_rect, QPointF(0.5, 0.5));
    // Both beds and the aisle taken: overflow, and a diagonal sleeper there lies straight.
    join(board, "suri");
    ASSERT_TRUE(board.assign_task("suri", game_ids::TASK_REST));
    EXPECT_EQ(slot_of(board, "suri"), "rest_overflow_0");
    EXPECT_EQ(board.get_resident("suri")->sleep_anchor_in_visible_rect, QPointF(0.5, 0.5));
}

TEST(TaskBoard, NonDiagonalSleeperKeepsItsAnchorOnEveryBed) {
    ResidentTaskController board;
    // lin has to get up first, otherwise the left bed that yun prefers would still be occupied
    // further down.
    ASSERT_TRUE(board.assign_task("lin", game_ids::TASK_IDLE));
    ASSERT_TRUE(board.assign_task("chen", game_ids::TASK_REST));
    EXPECT_EQ(slot_of(board, "chen"), "bedroom_right_bed");
    // The same bed gave mia an anchor of 0.27. chen keeps (0.5, 0.5) because his anchor belongs to
    // him and not to the bed.
    EXPECT_EQ(board.get_resident("chen")->sleep_anchor_in_visible_rect, QPointF(0.5, 0.5));
    // A diagonal sleeper whose preferred bed is free lies across it.
    join(board, "yun");
    ASSERT_TRUE(board.assign_task("yun", game_ids::TASK_REST));
    EXPECT_EQ(slot_of(board, "yun"), "bedroom_left_bed");
    EXPECT_EQ(board.get_resident("yun")->sleep_anchor_in_visible_rect, QPointF(0.78, 0.5));
}

TEST(TaskBoard, AssignRefusalsChangeNothingAndSendNothing) {
    ResidentTaskController board;
    int changes = 0;
    QObject::connect(&board, &ResidentTaskController::task_changed, [&] { ++changes; });
    // Pinning records the allowed task without moving the resident: chen is still idle at the end
    // of the refusals, although the pin names repair.
    board.set_resident_task_locked("chen", game_ids::TASK_REPAIR, true);
    EXPECT_FALSE(board.assign_task("ghost", game_ids::TASK_IDLE));
    EXPECT_FALSE(board.assign_task("lin", game_ids::TASK_AWAY));
    EXPECT_FALSE(board.assign_task("lin", ""));
    EXPECT_FALSE(board.assign_task("chen", game_ids::TASK_IDLE));  // pinned elsewhere
    // The block comes after the other refusals on lin, so those fail for their own reason (a task
    // that cannot be assigned) and not because lin is blocked.
    board.set_resident_blocked("lin", true);
    EXPECT_FALSE(board.assign_task("lin", game_ids::TASK_COOK));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(board.get_resident("lin")->task_id, "rest");
    EXPECT_EQ(board.get_resident("chen")->task_id, "idle");

    // The pinned post itself is allowed, and the same post again places anew and announces.
    QStringList seen;
    QObject::connect(&board, &ResidentTaskController::task_changed,
                     [&](const QString& id, const QString& task) { seen << id + ":" + task; });
    EXPECT_TRUE(board.assign_task("chen", game_ids::TASK_REPAIR));
    EXPECT_TRUE(board.assign_task("chen", game_ids::TASK_REPAIR));
    EXPECT_EQ(seen, (QStringList{"chen:repair", "chen:repair"}));
    // Placing chen a second time must not count his own occupancy against him, or he would be
    // pushed out of the radio slot into another one.
    EXPECT_EQ(slot_of(board, "chen"), "workshop_radio");
}

TEST(TaskBoard, PinnedResidentIsRestoredToRestAndKeepsThePin) {
    ResidentTaskController board;
    ASSERT_TRUE(board.assign_task("chen", game_ids::TASK_REPAIR));
    board.set_resident_task_locked("chen", game_ids::TASK_REPAIR, true);
    EXPECT_TRUE(board.is_resident_task_locked("chen"));
    EXPECT_FALSE(board.assign_task("chen", game_ids::TASK_IDLE));

    int changes = 0;
    QObject::connect(&board, &ResidentTaskController::task_changed, [&] { ++changes; });
    // Restoring bypasses the pin that has just refused assign_task, so a saved post wins over it.
    // Passing false suppresses task_changed; the default announces each entry, as the map order
    // test shows.
    ASSERT_TRUE(board.restore_state(assignments({{"chen", "rest"}}), false));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(board.get_resident("chen")->task_id, "rest");
    EXPECT_EQ(slot_of(board, "chen"), "bedroom_right_bed");
    EXPECT_TRUE(board.is_resident_task_locked("chen"));
    EXPECT_EQ(board.locked_task_of("chen"), "repair");

    // The task name is ignored when unlocking, so a caller need not know which task was pinned.
    board.set_resident_task_locked("chen", "anything", false);
    EXPECT_FALSE(board.is_resident_task_locked("chen"));
}

TEST(TaskBoard, ValidationReportsEachBadEntryInMapOrderAndRestoreMovesNobody) {
    ResidentTaskController board;
    // Each entry is checked on its own and both problems are reported, in insertion order. Sorted
    // keys would put ghost first and fail the comparison.
    const Record bad = assignments({{"lin", "away"}, {"ghost", "idle"}});
    EXPECT_EQ(board.state_validation_errors(bad),
              (QStringList{"unknown resident task: away", "unknown resident task owner: ghost"}));
    int changes = 0;
    QObject::connect(&board, &ResidentTaskController::task_changed, [&] { ++changes; });
    EXPECT_FALSE(board.restore_state(bad));
    EXPECT_EQ(board.get_resident("lin")->task_id, "rest");
    EXPECT_EQ(slot_of(board, "lin"), "bedroom_left_bed");
    EXPECT_EQ(changes, 0);

    // A valid first entry is not applied when a later one is bad.
    const Record half = assignments({{"chen", "cook"}, {"lin", "dance"}});
    // The whole map is validated before the first entry is applied, so a failed restore leaves the
    // board as it was and needs no rollback.
    EXPECT_FALSE(board.restore_state(half));
    EXPECT_EQ(board.get_resident("chen")->task_id, "idle");
}

TEST(TaskBoard, UntrustedMapsNeverCrash) {
    ResidentTaskController board;
    Record odd = Record::object();
    // Values that are not strings are quoted in the message as their JSON text instead of being
    // converted to a task id, so a number, an array and a null each produce a readable error.
    odd["lin"] = 5;
    odd["chen"] = Record::array({"idle"});
    odd["yun"] = nullptr;
    odd[""] = "idle";
    EXPECT_EQ(board.state_validation_errors(odd),
              (QStringList{"unknown resident task: 5", "unknown resident task: [\"idle\"]",
                           "unknown resident task: null", "unknown resident task owner: "}));
    EXPECT_FALSE(board.restore_state(odd));
    EXPECT_FALSE(board.restore_state(Record::array({"lin", "rest"})));
    EXPECT_FALSE(board.restore_state(Record("rest")));
    // An empty object and a null record count as nothing to restore and succeed without touching
    // anyone, whereas an array or a bare string is refused because it cannot hold assignments.
    EXPECT_TRUE(board.restore_state(Record::object()));
    EXPECT_TRUE(board.restore_state(Record()));
    EXPECT_EQ(rec::get_text(board.get_task_assignments(), "lin"), "rest");
}

TEST(TaskBoard, RestoreAppliesEntriesInMapOrderIgnoringBlocksAndRoster) {
    ResidentTaskController board;
    QStringList seen;
    QObject::connect(&board, &ResidentTaskController::task_changed,
                     [&](const QString& id, const QString& task) { seen << id + ":" + task; });
    // The listener is already connected, so the expected list also proves that blocking lin sends
    // no task_changed.
    board.set_resident_blocked("lin", true);
    // yun is off the roster and blocked; restore still places it.
    ASSERT_TRUE(
        board.restore_state(assignments({{"yun", "guard"}, {"lin", "guard"}, {"chen", "guard"}})));
    EXPECT_EQ(seen, (QStringList{"yun:guard", "lin:guard", "chen:guard"}));
    EXPECT_EQ(slot_of(board, "yun"), "hall_window");
    EXPECT_EQ(slot_of(board, "lin"), "hall_entrance_left");
    EXPECT_EQ(slot_of(board, "chen"), "hall_entrance_right");
    EXPECT_TRUE(board.is_resident_blocked("lin"));
    // Restoring a post does not recruit: yun holds a guard slot but stays out of the assignments
    // map, which covers the roster alone.
    EXPECT_FALSE(board.get_task_assignments().contains("yun"));
}

TEST(TaskBoard, ExternalResidentIsHiddenButKeepsPostAndSlot) {
    ResidentTaskController board;
    ASSERT_TRUE(board.assign_task("lin", game_ids::TASK_IDLE));
    EXPECT_EQ(slot_of(board, "lin"), "hall_center_floor");
    // Being external affects visibility alone. lin stays on the roster with the same task and
    // keeps the slot reserved, so returning needs no new placement.
    board.set_resident_external("lin", true);
    EXPECT_TRUE(board.get_resident("lin")->externally_hidden);
    EXPECT_FALSE(board.get_resident("lin")->is_shown());
    EXPECT_EQ(rec::get_text(board.get_task_assignments(), "lin"), "idle");
    EXPECT_TRUE(board.is_resident_available("lin"));

    join(board, "mia");  // idle: chen and lin hold two slots, mia takes the third
    EXPECT_EQ(slot_of(board, "mia"), "hall_left_floor");
    board.set_resident_external("lin", false);
    EXPECT_TRUE(board.get_resident("lin")->is_shown());
    EXPECT_EQ(slot_of(board, "lin"), "hall_center_floor");
}

TEST(TaskBoard, LeavingTheRosterFreesTheSlotAndClearsFlags) {
    ResidentTaskController board;
    join(board, "mia");
    ASSERT_TRUE(board.assign_task("mia", game_ids::TASK_ORGANIZE));
    EXPECT_EQ(slot_of(board, "mia"), "warehouse_left_aisle");
    board.set_resident_external("mia", true);
    board.set_resident_task_locked("mia", game_ids::TASK_ORGANIZE, true);

    board.set_resident_available("mia", false);
    EXPECT_FALSE(board.get_task_assignments().contains("mia"));
    EXPECT_FALSE(board.is_resident_available("mia"));
    EXPECT_TRUE(board.is_resident_blocked("mia"));
    // The external flag is cleared, yet externally_hidden below is still true, because being off
    // the roster hides the figure too. The two must not be treated as the same value.
    EXPECT_FALSE(board.is_resident_external("mia"));
    EXPECT_FALSE(board.is_resident_task_locked("mia"));
    EXPECT_TRUE(board.get_resident("mia")->externally_hidden);
    EXPECT_EQ(board.get_resident("mia")->task_id, "organize");  // keeps its last post

    ASSERT_TRUE(board.assign_task("lin", game_ids::TASK_ORGANIZE));
    // mia's task still reads organize, so occupancy has to follow the released slot and not the
    // remembered task; otherwise lin would be sent to another aisle.
    EXPECT_EQ(slot_of(board, "lin"), "warehouse_left_aisle");
}

TEST(TaskBoard, JoiningWhilePinnedKeepsTheOldPost) {
    ResidentTaskController board;
    // Restore is what puts a resident off the roster on a task, as assign_task would refuse yun
    // here. The pin is set afterwards, before the join.
    ASSERT_TRUE(board.restore_state(assignments({{"yun", "repair"}}), false));
    board.set_resident_task_locked("yun", game_ids::TASK_REPAIR, true);
    int changes = 0;
    QObject::connect(&board, &ResidentTaskController::task_changed, [&] { ++changes; });
    join(board, "yun");
    EXPECT_EQ(changes, 0);
    // Without the pin, joining would have reset yun to idle in the hall.
    EXPECT_EQ(board.get_resident("yun")->task_id, "repair");
    EXPECT_TRUE(board.is_resident_available("yun"));
    EXPECT_FALSE(board.is_resident_blocked("yun"));
}

TEST(TaskBoard, ViewedRoomDecidesWhoIsShownAndViewsHearEveryMove) {
    ResidentTaskController board;
    QStringList moved;
    QObject::connect(&board, &ResidentTaskController::figure_changed,
                     [&](const QString& id) { moved << id; });
    board.set_viewed_room("bedroom");
    // Changing the viewed room announces every known figure once, including those off the roster,
    // because each post carries its own copy of the viewed room and may need to be shown or
    // hidden.
    EXPECT_EQ(moved.size(), int(board.get_all_residents().size()));
    EXPECT_TRUE(board.get_resident("lin")->is_shown());
    EXPECT_FALSE(board.get_resident("chen")->is_shown());
    EXPECT_FALSE(board.get_resident("yun")->is_shown());  // off the roster

    moved.clear();
    ASSERT_TRUE(board.restore_state(assignments({{"chen", "rest"}}), false));
    EXPECT_TRUE(moved.contains("chen"));  // a silent restore still moves the figure
    EXPECT_TRUE(board.get_resident("chen")->is_shown());
    join(board, "yun");
    EXPECT_EQ(board.get_resident("yun")->viewed_room_id, "bedroom");
    EXPECT_FALSE(board.get_resident("yun")->is_shown());  // idle in the hall
}

TEST(TaskBoard, RoomAndLabelLookups) {
    EXPECT_EQ(ResidentTaskController::get_task_room("away"), "hall");
    EXPECT_EQ(ResidentTaskController::get_task_room("repair"), "workshop");
    EXPECT_EQ(ResidentTaskController::get_task_room("organize"), "warehouse");
    EXPECT_EQ(ResidentTaskController::get_room_label("kitchen"), "厨房");
    // An unknown room falls back to its own id, so a label is still available for display.
    EXPECT_EQ(ResidentTaskController::get_room_label("roof"), "roof");
    ResidentTaskController board;
    EXPECT_EQ(board.get_resident("ghost"), nullptr);
    EXPECT_FALSE(board.is_resident_available("ghost"));
    // Setters given an unknown id do nothing and create no entry, which the unchanged count of two
    // at the end confirms.
    board.set_resident_available("ghost", true);
    board.set_resident_external("ghost", true);
    board.set_resident_task_locked("ghost", game_ids::TASK_IDLE, true);
    EXPECT_FALSE(board.is_resident_external("ghost"));
    EXPECT_FALSE(board.is_resident_task_locked("ghost"));
    EXPECT_EQ(board.get_task_assignments().size(), 2u);
}

TEST(TaskBoard, ResidentWithoutLyingPictureStandsAtItsBed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath("data/residents");
    auto write = [&](const QString& name, const QByteArray& json) {
        QFile file(dir.path() + "/data/residents/" + name + ".json");
        // ASSERT_TRUE returns from the enclosing function, here the lambda, so a failed open skips
        // this one file and the test body carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    };
    // This profile leaves out the lying picture, the position and the height, so the values
    // checked later for the last two are the loader's defaults.
    write("walker", R"({"resident_id": "walker", "display_name": "行者", "role_label": "x",
        "portrait": "p.png", "static_texture": "s.png", "accent_color": "#112233"})");
    // It repeats the id walker under another name. The first profile loaded keeps the id, which
    // the display name check confirms.
    write("twin", R"({"resident_id": "walker", "display_name": "双子"})");
    write("broken", "{ not json");
    GameData::set_root(dir.path());
    ErrorLogCapture log;
    ResidentTaskController board({"data/residents/walker", "data/residents/twin",
                                  "data/residents/broken", "data/residents/missing"});
    // Profiles are read in the board's constructor, so the shared data root can be switched back
    // at once. Leaving it on the temporary folder would let later tests load from a directory that
    // is deleted when this test ends.
    test_paths::use_source_data();

    // Scene figures plus the one loadable, unrepeated profile.
    EXPECT_EQ(board.figure_ids_in_layer_order(), (QStringList{"lin", "chen", "yun", "walker"}));
    const ResidentPost* walker = board.get_resident("walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->display_name, "行者");
    EXPECT_EQ(walker->accent_color, "#112233");
    EXPECT_EQ(walker->initial_position_normalized, QPointF(0.5f, 0.72f));
    EXPECT_DOUBLE_EQ(walker->character_height_screen_width_ratio, 0.38);
    join(board, "walker");
    ASSERT_TRUE(board.assign_task("walker", game_ids::TASK_REST));
    // The pointer was fetched before the join and the assignment, so this also requires posts to
    // stay at the same address and be updated in place.
    EXPECT_EQ(walker->pose_id, "standing");
    EXPECT_EQ(board.get_resident("lin")->pose_id, "sleeping");
    // suri is known to a default board but not to this one, since the owners accepted come from
    // the scene figures and the profiles passed to the constructor.
    EXPECT_EQ(board.state_validation_errors(assignments({{"suri", "idle"}})),
              QStringList{"unknown resident task owner: suri"});
}
