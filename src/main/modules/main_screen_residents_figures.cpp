// What the residents tab shows, worked out from the managers and the player's picks without a
// widget: the frame's buttons and roster cards, the detail page's rows and the resident picked.
// The tab's builders and its refresh draw these records.

#include "main/modules/main_screen_residents.h"

#include "main/main_screen.h"
#include "main/modules/main_screen_residents_internal.h"

#include "main/resident_roster_tables.h"
#include "main/shelter_world.h"
#include "save/game_state_contract.h"
#include "shelter/resident_task_controller.h"

namespace main_screen_residents {

namespace {

// Turns the managers' state and the player's current picks into plain records that the tab's
// builders draw, with no widget touched. The frame and detail page records hold fixed rows in
// display order, plus the resident lists as they stand at the call. The detail record is worked
// out afresh for the selected resident: the post line, effect line and condition line each apply
// their own order of precedence. Nothing is cached here except the lookup tables of wording, so a
// caller has to ask again after the state changes.
struct QuickPostKind {
    QString task;
    const char* text;
    const char* name;
};
const QuickPostKind QUICK_POSTS[] = {{game_ids::TASK_IDLE, "返回待命", "AssignIdleButton"},
                                     {game_ids::TASK_REST, "卧室休息", "AssignRestButton"},
                                     {game_ids::TASK_GUARD, "入口值守", "AssignGuardButton"},
                                     {game_ids::TASK_COOK, "厨房做饭", "AssignCookButton"},
                                     {game_ids::TASK_REPAIR, "建设施工", "AssignRepairButton"}};

QString name_of(const QString& resident_id) {
    return ResidentRosterTables::display_name_of(resident_id);
}

// Short post names for the tooltip listing everyone. An id that is not in the table reads as 待命,
// so a resident without a recorded post is still listed.
QString summary_post_name(const QString& task_id) {
    static const QHash<QString, QString> names = {
        {game_ids::TASK_IDLE, QStringLiteral("待命")},
        {game_ids::TASK_REST, QStringLiteral("休息")},
        {game_ids::TASK_GUARD, QStringLiteral("值守")},
        {game_ids::TASK_COOK, QStringLiteral("做饭")},
        {game_ids::TASK_REPAIR, QStringLiteral("建设施工")},
        {game_ids::TASK_ORGANIZE, QStringLiteral("整理仓库")},
        {game_ids::TASK_AWAY, QStringLiteral("外出")}};
    return names.value(task_id, QStringLiteral("待命"));
}

// The line under the resident's post: a recommendation waiting to be confirmed, the builder
// asked for, the first night's watch, else what the post gives.
QString effect_line(MainScreen& main, const QString& id, const QString& post) {
    const QString name = name_of(id);
    const QString recommended = main.recommended_status_task_id;
    // The first matching case wins. A recommendation equal to the post already held is passed
    // over, since there is nothing left to confirm, and the later cases get their turn.
    if (!recommended.isEmpty() && recommended != post) {
        static const QHash<QString, QString> names = {
            {game_ids::TASK_GUARD, QStringLiteral("入口值守")},
            {game_ids::TASK_COOK, QStringLiteral("厨房做饭")},
            {game_ids::TASK_REPAIR, QStringLiteral("建设施工")}};
        // The three texts go in through one arg call, so a percent sign inside a name or effect
        // cannot be taken for a placeholder.
        return QStringLiteral("推荐%1负责%2 · %3 · 点击岗位确认")
            .arg(name, names.value(recommended, QStringLiteral("当前岗位")),
                 TASK_EFFECTS().value(recommended));
    }
    // Both the project and this resident must be pending. Someone already on the building post
    // skips the request and gets the ordinary effect line.
    if (!main.pending_builder_project_id.isEmpty() && main.pending_recommended_builder_id == id &&
        post != game_ids::TASK_REPAIR) {
        static const QHash<QString, QString> notes = {
            {game_ids::TASK_IDLE, QStringLiteral("当前待命，不会中断既有岗位")},
            {game_ids::TASK_REST, QStringLiteral("当前休息，改派将中断精力恢复")},
            {game_ids::TASK_COOK, QStringLiteral("当前做饭，改派将失去食物节省")},
            {game_ids::TASK_ORGANIZE, QStringLiteral("当前整理仓库，改派将失去仓储收益")}};
        // The table names what the resident gives up by moving. A post outside it, such as the
        // guard post, gets the general wording that the current post is replaced.
        return QStringLiteral("推荐%1负责建设升级 · %2 · 派工后返回%3")
            .arg(name, notes.value(post, QStringLiteral("改派会替换当前岗位")),
                 main._building_name(main.pending_builder_project_id));
    }
    // The snapshot is asked for last, so it is fetched just for this one resident while idle.
    if (id == QLatin1String("chen") && post == game_ids::TASK_IDLE &&
        rec::get_flag(main._day_one_decision_snapshot(), "active")) {
        // The first day's question is tonight's watch, when nothing else is recommended: a
        // builder asked for by the player keeps that request on the line.
        return QStringLiteral("推荐陈负责入口值守 · 当前待命 · +22防御；夜间每小时消耗3点精力");
    }
    // A post with no effect text of its own is described as an outing with its risk.
    const QString text = TASK_EFFECTS().value(post);
    return text.isEmpty() ? QStringLiteral("当前岗位收益 · 外出搜集物资并承担风险")
                          : QStringLiteral("当前岗位收益 · %1").arg(text);
}

}  // namespace

// The two resident lists have different sources. Cards cover the whole contract list, so a
// resident who joins later already has one, while the pick list holds the ids _resident_ids()
// gives at this moment.
StatusFrameFigures _status_frame_figures(MainScreen& main) {
    StatusFrameFigures f;
    f.overviews = {{MainScreen::STATUS_OVERVIEW_ROSTER, QStringLiteral("名单"),
                    QStringLiteral("ResidentRosterOverviewButton")},
                   {MainScreen::STATUS_OVERVIEW_ROLES, QStringLiteral("岗位"),
                    QStringLiteral("ResidentRoleOverviewButton")}};
    f.filters = {{MainScreen::RESIDENT_FILTER_ALL, QStringLiteral("全部"),
                  QStringLiteral("ResidentFilterAll")},
                 {MainScreen::RESIDENT_FILTER_ATTENTION, QStringLiteral("需关注"),
                  QStringLiteral("ResidentFilterAttention")},
                 {MainScreen::RESIDENT_FILTER_ACTIONABLE, QStringLiteral("可行动"),
                  QStringLiteral("ResidentFilterActionable")}};
    // A card starts visible only if its resident has vitals. With no vitals table at all, each
    // card starts hidden.
    for (const QString& id : GameStateContract::RESIDENT_IDS)
        f.roster.append({id, main.resident_vitals && main.resident_vitals->contains(id)});
    for (const QString& id : main._resident_ids()) f.picks.append({name_of(id), id});
    return f;
}

DetailPageFigures _detail_page_figures(MainScreen& main) {
    Q_UNUSED(main);
    DetailPageFigures f;
    f.sections = {{MainScreen::STATUS_SECTION_PROFILE, QStringLiteral("状态"),
                   QStringLiteral("StatusProfileSectionButton")},
                  {MainScreen::STATUS_SECTION_TASKS, QStringLiteral("分工"),
                   QStringLiteral("StatusTasksSectionButton")},
                  {MainScreen::STATUS_SECTION_ARCHIVE, QStringLiteral("档案"),
                   QStringLiteral("StatusArchiveSectionButton")}};
    for (const VitalRowKind& kind : VITAL_ROWS)
        f.vitals.append({QString::fromLatin1(kind.id), QString::fromUtf8(kind.caption)});
    // Captions are Chinese and need UTF-8 decoding, while object names are plain ASCII. The order
    // of QUICK_POSTS becomes the order of the post buttons.
    for (const QuickPostKind& kind : QUICK_POSTS)
        f.posts.append({kind.task, QString::fromUtf8(kind.text), QString::fromLatin1(kind.name),
                        TASK_CARD_TEXTURES().value(kind.task)});
    return f;
}

ResidentDetailFigures _resident_detail_figures(MainScreen& main) {
    ResidentDetailFigures f;
    const QString id = main.selected_status_resident_id;
    const ResidentVitals* vitals = main.get_resident_vitals(id);
    // Without vitals the record goes back before available is set, and the code below may read
    // vitals freely.
    if (vitals == nullptr) return f;
    f.available = true;
    f.resident_id = id;
    const Record assignments = main._get_task_assignments();

    // Profile.
    f.portrait_path = ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(id);
    f.name = name_of(id);
    // Without metadata an empty record stands in, so the default texts below fill the profile.
    const Record profile = main.resident_metadata
                               ? rec::get_record(*main.resident_metadata, to_std(id))
                               : Record::object();
    const QString role = rec::get_text(profile, "role", QStringLiteral("庇护所成员"));
    const QString specialty = rec::get_text(profile, "specialty", QStringLiteral("通用岗位"));
    f.role_text = QStringLiteral("%1 · %2").arg(role, specialty);
    // The age is filled in first and takes %1. The second call then gives role, specialty,
    // strength and background to %2 through %5, so the order of its arguments must follow the
    // numbers.
    f.archive_text =
        QStringLiteral("%1岁 · %2\n专长：%3\n优势：%4\n经历：%5\n每日消耗：水 2 · 食物 2")
            .arg(rec::get_int(profile, "age", 0))
            .arg(role, specialty,
                 rec::get_text(profile, "strength", QStringLiteral("可承担庇护所常规任务。")),
                 rec::get_text(profile, "background", QStringLiteral("经历不详")));

    // Post line.
    QString post_text = QStringLiteral("待命");
    // These defaults stay when there is no world, no task controller or no post for this resident.
    QString place_text = QStringLiteral("公共大厅");
    ResidentTaskController* board = main.world() ? main.world()->resident_tasks : nullptr;
    if (const ResidentPost* figure = board ? board->get_resident(id) : nullptr) {
        post_text = figure->task_label;
        place_text = ResidentTaskController::get_room_label(figure->get_room_id());
    }
    // Being outside or incapacitated overrides the post found above. The order decides ties: an
    // explorer reads as outside even when dying, and dying is tested before dead.
    if (main.active_explorer_ids && main.active_explorer_ids->contains(id)) {
        post_text = QStringLiteral("外出探索");
        place_text = QStringLiteral("外出地点");
    } else if (vitals->is_dying) {
        post_text = QStringLiteral("濒死待救");
        place_text = QStringLiteral("卧室");
    } else if (vitals->is_dead) {
        post_text = QStringLiteral("已死亡");
        place_text = QStringLiteral("纪念记录");
    }
    f.assignment_text = QStringLiteral("%1  ·  %2").arg(post_text, place_text);

    // Effect line.
    f.post_id = rec::get_text(assignments, to_std(id), game_ids::TASK_IDLE);
    f.effect_text = effect_line(main, id, f.post_id);

    // Post summary.
    f.summary_text =
        QStringLiteral("在册 %1人 · 返回总览可切换居民").arg(main._living_resident_ids().size());
    QStringList everyone;
    for (const QString& other : main._resident_ids())
        everyone << QStringLiteral("%1：%2").arg(
            name_of(other), summary_post_name(rec::get_text(assignments, to_std(other))));
    f.summary_tooltip = QStringLiteral("全员分工 · %1").arg(everyone.join(QStringLiteral(" | ")));

    // Condition line.
    f.condition_shown = vitals->is_dead || !main._resident_issue_for_vitals(vitals).empty();
    f.condition_text = main._resident_condition_detail(id);
    f.condition_tone = vitals->is_dying || vitals->is_dead ? ViewTone::Danger : ViewTone::Muted;

    // Quick posts and supplies.
    f.posts_enabled = vitals->can_act();
    f.supplies_closed = vitals->is_dead;
    return f;
}

}  // namespace main_screen_residents
