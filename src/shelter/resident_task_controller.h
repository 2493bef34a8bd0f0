#pragma once
// The shelter's task board: the one record of which resident holds which post. It lives in the
// core so mortality, threat, rations and the save can use the real board without a screen. Each
// resident's post is kept here as data (ResidentPost); the shelter view's figures only follow it,
// through figure_changed and task_changed.

#include "common/game_ids.h"
#include "common/record.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>

// Resident id -> task id. As handed out: the roster, ascending id. As accepted: any map, taken
// in its own order.
using TaskAssignmentMap = Record;

// One floor slot of a post. Positions are fractions of the figure layer (x across, y down),
// single precision as the figures compute depth from them.
struct TaskSlot {
    QString slot_id;
    QPointF position;
    QString preferred_resident_id;  // empty when nobody is preferred
};

// One resident's place on the board, as the figure that draws it needs it. The board is its only
// writer; everybody else reads it through get_resident/get_residents.
struct ResidentPost {
    // From the scene figure or the resident's profile.
    QString resident_id;
    QString display_name = QStringLiteral("居民");
    QString accent_color = QStringLiteral("#bd9e6e");  // "#rrggbb"
    QString static_texture;
    QString sleep_texture;  // empty when the resident has no lying picture
    QPointF initial_position_normalized{0.45, 0.74};
    double character_height_screen_width_ratio = 0.35;
    double sleep_height_screen_width_ratio = 0.32;
    QPointF static_anchor_in_visible_rect{0.5, 1.0};
    QPointF sleep_anchor_in_visible_rect{0.5, 0.5};

    // The post.
    QString task_id = game_ids::TASK_IDLE;
    QString task_label = QStringLiteral("待命");
    QString room_id = game_ids::ROOM_HALL;
    QString pose_id = QStringLiteral("standing");
    QString slot_id;
    QPointF position_normalized{0.45, 0.74};

    // View state.
    QString viewed_room_id = game_ids::ROOM_HALL;
    bool externally_hidden = false;

    QString get_room_id() const { return room_id; }
    QString get_interaction_id() const { return slot_id; }
    bool has_sleep_texture() const { return !sleep_texture.isEmpty(); }
    // Shown exactly when it stands in the viewed room and is not hidden from outside.
    bool is_shown() const { return !externally_hidden && room_id == viewed_room_id; }
};

class ResidentTaskController : public QObject {
    Q_OBJECT
public:
    inline static const QString POSE_STANDING = QStringLiteral("standing");
    inline static const QString POSE_SLEEPING = QStringLiteral("sleeping");

    // The six posts the board accepts, in table order. `away` is never one of them.
    inline static const QStringList& TASK_IDS = game_ids::POST_IDS;
    inline static const QStringList& ROOM_IDS = game_ids::ROOM_IDS;

    inline static const QHash<QString, QString> ROOM_LABELS = {
        {game_ids::ROOM_HALL, QStringLiteral("公共大厅")},
        {game_ids::ROOM_KITCHEN, QStringLiteral("厨房")},
        {game_ids::ROOM_WORKSHOP, QStringLiteral("工坊")},
        {game_ids::ROOM_BEDROOM, QStringLiteral("卧室")},
        {game_ids::ROOM_WAREHOUSE, QStringLiteral("仓库")}};
    inline static const QHash<QString, QString> TASK_ROOMS = {
        {game_ids::TASK_IDLE, game_ids::ROOM_HALL},
        {game_ids::TASK_COOK, game_ids::ROOM_KITCHEN},
        {game_ids::TASK_REPAIR, game_ids::ROOM_WORKSHOP},
        {game_ids::TASK_GUARD, game_ids::ROOM_HALL},
        {game_ids::TASK_REST, game_ids::ROOM_BEDROOM},
        {game_ids::TASK_ORGANIZE, game_ids::ROOM_WAREHOUSE}};
    inline static const QHash<QString, QString> TASK_LABELS = {
        {game_ids::TASK_IDLE, QStringLiteral("待命")},
        {game_ids::TASK_COOK, QStringLiteral("做饭")},
        {game_ids::TASK_REPAIR, QStringLiteral("建设升级")},
        {game_ids::TASK_GUARD, QStringLiteral("警戒")},
        {game_ids::TASK_REST, QStringLiteral("休息")},
        {game_ids::TASK_ORGANIZE, QStringLiteral("整理物资")}};
    inline static const QHash<QString, QString> TASK_POSES = {
        {game_ids::TASK_IDLE, QStringLiteral("standing")},
        {game_ids::TASK_COOK, QStringLiteral("standing")},
        {game_ids::TASK_REPAIR, QStringLiteral("standing")},
        {game_ids::TASK_GUARD, QStringLiteral("standing")},
        {game_ids::TASK_REST, QStringLiteral("sleeping")},
        {game_ids::TASK_ORGANIZE, QStringLiteral("standing")}};
    // Three slots per task, in table order; positions as single-precision fractions.
    inline static const QHash<QString, QList<TaskSlot>> TASK_SLOTS = {
        {game_ids::TASK_IDLE,
         {{QStringLiteral("hall_right_floor"), QPointF(0.62f, 0.655f), QStringLiteral("chen")},
          {QStringLiteral("hall_center_floor"), QPointF(0.5f, 0.625f), QStringLiteral("lin")},
          {QStringLiteral("hall_left_floor"), QPointF(0.38f, 0.655f), QStringLiteral("yun")}}},
        {game_ids::TASK_COOK,
         {{QStringLiteral("kitchen_stove"), QPointF(0.24f, 0.715f), QStringLiteral("lin")},
          {QStringLiteral("kitchen_prep"), QPointF(0.39f, 0.7f), QStringLiteral("chen")},
          {QStringLiteral("kitchen_table"), QPointF(0.68f, 0.73f), QStringLiteral("yun")}}},
        {game_ids::TASK_REPAIR,
         {{QStringLiteral("workshop_left_floor"), QPointF(0.43f, 0.72f), QStringLiteral("lin")},
          {QStringLiteral("workshop_radio"), QPointF(0.7f, 0.67f), QStringLiteral("chen")},
          {QStringLiteral("workshop_floor"), QPointF(0.49f, 0.74f), QStringLiteral("yun")}}},
        {game_ids::TASK_GUARD,
         {{QStringLiteral("hall_entrance_left"), QPointF(0.43f, 0.69f), QStringLiteral("lin")},
          {QStringLiteral("hall_entrance_right"), QPointF(0.57f, 0.69f), QStringLiteral("chen")},
          {QStringLiteral("hall_window"), QPointF(0.71f, 0.73f), QStringLiteral("yun")}}},
        {game_ids::TASK_REST,
         {{QStringLiteral("bedroom_left_bed"), QPointF(0.35f, 0.665f), QStringLiteral("lin")},
          {QStringLiteral("bedroom_right_bed"), QPointF(0.68f, 0.665f), QStringLiteral("chen")},
          {QStringLiteral("bedroom_door_aisle"), QPointF(0.5f, 0.675f), QString()}}},
        {game_ids::TASK_ORGANIZE,
         {{QStringLiteral("warehouse_left_aisle"), QPointF(0.46f, 0.74f), QStringLiteral("lin")},
          {QStringLiteral("warehouse_right_shelf"), QPointF(0.7f, 0.7f), QStringLiteral("chen")},
          {QStringLiteral("warehouse_center"), QPointF(0.58f, 0.76f), QStringLiteral("yun")}}}};
    // Their lying picture lies across the bed, so the point put on a bed slot depends on the bed.
    inline static const QStringList DIAGONAL_SLEEP_RESIDENT_IDS = {
        QStringLiteral("lin"),      QStringLiteral("yun"),        QStringLiteral("suri"),
        QStringLiteral("yecheng"),  QStringLiteral("luowei"),     QStringLiteral("mia"),
        QStringLiteral("shenyao"),  QStringLiteral("qiaoan"),     QStringLiteral("naluo"),
        QStringLiteral("yeshu"),    QStringLiteral("zhuangnian"), QStringLiteral("guye"),
        QStringLiteral("suming"),   QStringLiteral("vierona"),    QStringLiteral("xuetang"),
        QStringLiteral("chengbai"), QStringLiteral("suying"),     QStringLiteral("hezhan")};
    // The 18 recruitable residents' profiles, in roster order.
    inline static const QStringList CANDIDATE_PROFILE_PATHS = {
        QStringLiteral("data/residents/suri"),       QStringLiteral("data/residents/yecheng"),
        QStringLiteral("data/residents/luowei"),     QStringLiteral("data/residents/mia"),
        QStringLiteral("data/residents/yuexiao"),    QStringLiteral("data/residents/huoyan"),
        QStringLiteral("data/residents/shenyao"),    QStringLiteral("data/residents/qiaoan"),
        QStringLiteral("data/residents/naluo"),      QStringLiteral("data/residents/yeshu"),
        QStringLiteral("data/residents/zhuangnian"), QStringLiteral("data/residents/guye"),
        QStringLiteral("data/residents/suming"),     QStringLiteral("data/residents/vierona"),
        QStringLiteral("data/residents/xuetang"),    QStringLiteral("data/residents/chengbai"),
        QStringLiteral("data/residents/suying"),     QStringLiteral("data/residents/hezhan")};

    // Overflow slot n of a task: "<task>_overflow_<n>" on a four-column grid.
    static TaskSlot overflow_slot(const QString& task_id, int n);
    // The sleep anchor a diagonal sleeper takes on a rest slot.
    static QPointF diagonal_sleep_anchor(const QString& slot_id);

    // Sets up the board as a new game has it: the scene figures lin, chen and yun, one figure per
    // loadable profile, everyone but lin and chen blocked and hidden, lin resting, chen idle.
    explicit ResidentTaskController(QObject* parent = nullptr);
    // The same with another list of profile ids (tests feed missing and repeated profiles).
    ResidentTaskController(const QStringList& candidate_profile_paths, QObject* parent = nullptr);

    bool assign_task(const QString& resident_id, const QString& task_id);
    // All or nothing: validates the whole map first, then places every entry in the map's order,
    // ignoring blocks, pins and the roster.
    bool restore_state(const TaskAssignmentMap& assignments, bool emit_changes = true);
    QStringList state_validation_errors(const TaskAssignmentMap& assignments) const;
    // TaskAssignmentMap: every resident on the roster, ascending id, with its current task.
    TaskAssignmentMap get_task_assignments() const;

    void set_resident_available(const QString& resident_id, bool available);
    bool is_resident_available(const QString& resident_id) const;
    void set_resident_blocked(const QString& resident_id, bool blocked);
    bool is_resident_blocked(const QString& resident_id) const;
    void set_resident_external(const QString& resident_id, bool external);
    bool is_resident_external(const QString& resident_id) const;
    void set_resident_task_locked(const QString& resident_id, const QString& task_id, bool locked);
    bool is_resident_task_locked(const QString& resident_id) const;
    // The task a resident is pinned to; empty when none.
    QString locked_task_of(const QString& resident_id) const;

    void set_viewed_room(const QString& room_id);
    QString viewed_room() const { return viewed_room_; }

    // The figure of any known resident, on the roster or not; null for an unknown id.
    const ResidentPost* get_resident(const QString& resident_id) const;
    // Figures on the roster, ascending id.
    QList<const ResidentPost*> get_residents() const;
    // Every figure, ascending id.
    QList<const ResidentPost*> get_all_residents() const;
    // Every known id in the figure layer's order: scene figures, then profiles in roster order.
    QStringList figure_ids_in_layer_order() const { return layer_order_; }
    bool has_resident(const QString& resident_id) const;

    static QString get_task_room(const QString& task_id);
    static QString get_room_label(const QString& room_id);
    static bool is_task(const QString& task_id);

signals:
    // A resident received a task (assign_task, and restore_state when asked to announce).
    void task_changed(const QString& resident_id, const QString& task_id);
    // Anything a figure draws changed: post, slot, anchor, viewed room or visibility. Sent also
    // for restores that announce no task_changed, so a view never misses a move.
    void figure_changed(const QString& resident_id);

private:
    void _setup(const QStringList& candidate_profile_paths);
    void _register_scene_figures();
    void _create_candidate_actors(const QStringList& candidate_profile_paths);
    void _place_at_slot(ResidentPost& figure, const QString& task_id);
    void _apply_visibility(ResidentPost& figure);
    static QString _entry_text(const Record& value);

    std::map<QString, ResidentPost> figures_;  // ascending id
    QStringList layer_order_;
    QSet<QString> roster_;
    QSet<QString> blocked_;
    QSet<QString> external_;
    QHash<QString, QString> pins_;
    QString viewed_room_ = game_ids::ROOM_HALL;
};
