#include "shelter/resident_task_controller.h"

#include "common/game_data.h"
#include "support/error_log_capture.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

Record assignments(std::initializer_list<std::pair<const char*, Record>> entries) {
    Record map = Record::object();
    for (const auto& [key, value] : entries) map[key] = value;
    return map;
}

QStringList keys_of(const Record& map) {
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys.append(to_qstring(it.key()));
    return keys;
}

QString slot_of(const ResidentTaskController& board, const QString& id) {
    const ResidentPost* post = board.get_resident(id);
    return post == nullptr ? QString() : post->slot_id;
}

// Puts a recruitable resident on the roster, as a join does.
void join(ResidentTaskController& board, const QString& id) { board.set_resident_available(id, true); }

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
    EXPECT_EQ(chen->position_normalized, QPointF(0.62f, 0.655f));
    EXPECT_TRUE(chen->is_shown());
}

TEST(TaskBoard, KnowsAllTwentyOneResidentsWithoutAFigureLayer) {
    if (GameData::list_ids("data/residents").isEmpty()) GTEST_SKIP() << "profiles not in the tree yet";
    ResidentTaskController board;
    EXPECT_EQ(board.get_all_residents().size(), 21);
    EXPECT_EQ(board.get_residents().size(), 2);
    const QStringList order = board.figure_ids_in_layer_order();
    ASSERT_EQ(order.size(), 21);
    EXPECT_EQ(order.mid(0, 4), (QStringList{"lin", "chen", "yun", "suri"}));
    EXPECT_EQ(order.last(), "hezhan");
    for (const ResidentPost* post : board.get_all_residents()) {
        const bool starting = post->resident_id == "lin" || post->resident_id == "chen";
        EXPECT_EQ(board.is_resident_blocked(post->resident_id), !starting) << post->resident_id.toStdString();
        EXPECT_EQ(post->externally_hidden, !starting) << post->resident_id.toStdString();
    }
}
