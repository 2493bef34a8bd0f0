/*
 * Tells the player what to do next: an ordered set of rules picks one piece of advice for the
 * header button, while the goal log card and the goal centre show the current goal and its
 * chapter. Facts go from the live managers into the goal manager through _synchronize_goal_facts,
 * and the refresh functions copy its snapshots into the widgets held in main.goals_ui. The build
 * functions create those widgets once; a refresh that runs earlier skips the ones still null. The
 * functions hold no state of their own and call one another through main, using the forwarders set
 * up at the end.
 */
#include "main/modules/main_screen_goals.h"

#include "main/main_screen.h"
#include "main/day_cycle_driver.h"
#include "main/resident_roster_tables.h"

#include "building/room_level_state.h"
#include "building/shelter_progression_manager.h"
#include "common/game_ids.h"
#include "exploration/exploration_manager.h"
#include "exploration/exploration_session.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "recruitment/recruitment_manager.h"
#include "research/research_manager.h"
#include "survival/daily_survival_manager.h"
#include "survival/ration_shortage_dialog.h"
#include "threat/threat_config.h"
#include "threat/threat_manager.h"
#include "ui/color_layer.h"
#include "ui/fill_parent.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/layers.h"
#include "ui/node_path.h"
#include "ui/pixel_font.h"
#include "ui/pointer_mode.h"
#include "ui/style_panel.h"
#include "ui/tinted_picture.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace main_screen_goals {

const IdTable<QString>& GOAL_VISUAL_PATHS() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and later calls cost only a lookup. scan_signal and the two perception core goals
    // share one picture on purpose of the rows, so an icon does not identify a goal.
    static const IdTable<QString> table(
        game_ids::PLAYER_GOAL_IDS,
        {{QStringLiteral("survive_first_night"),
          QStringLiteral("assets/game/state_icons/icon_time_dawn_v1.png")},
         {QStringLiteral("complete_first_exploration"),
          QStringLiteral("assets/game/items/item_crowbar_v1.png")},
         {QStringLiteral("upgrade_kitchen"),
          QStringLiteral("assets/game/items/item_clean_water_v1.png")},
         {QStringLiteral("build_workbench"),
          QStringLiteral("assets/game/items/item_toolbox_v1.png")},
         {QStringLiteral("expand_bedroom"),
          QStringLiteral("assets/game/items/item_wood_plank_v1.png")},
         {QStringLiteral("scan_signal"),
          QStringLiteral("assets/game/items/item_electronic_parts_v1.png")},
         {QStringLiteral("recruit_third_resident"),
          QStringLiteral("assets/game/residents/yun_portrait_v2.png")},
         {QStringLiteral("find_perception_core"),
          QStringLiteral("assets/game/items/item_electronic_parts_v1.png")},
         {QStringLiteral("research_perception_core"),
          QStringLiteral("assets/game/items/item_electronic_parts_v1.png")},
         {QStringLiteral("survive_day_seven"),
          QStringLiteral("assets/game/state_icons/icon_time_day_v1.png")}});
    return table;
}

// A goal id without a row in the table falls back to the management overview icon, so a goal added
// to the chain before it has art still gets a picture.
QString goal_icon_path(const QString& goal_id) {
    if (GOAL_VISUAL_PATHS().contains(goal_id)) return GOAL_VISUAL_PATHS().value(goal_id);
    return main_screen_management::MANAGEMENT_ICON_PATHS().value(QStringLiteral("overview"));
}

namespace {

const QString GOAL_ART_KEY = QStringLiteral("goal");
const QColor CARD_FACE = QColor::fromRgbF(0.05, 0.065, 0.062, 0.9);
const QColor CARD_BORDER = QColor::fromRgbF(0.34, 0.31, 0.23, 0.7);
const QColor ACTIVE_FACE = QColor::fromRgbF(0.13, 0.115, 0.075, 0.94);
const QColor SHADE = QColor::fromRgbF(0.02, 0.028, 0.028, 0.82);
const QColor DONE_COLOR = QColor(0x83a285);
constexpr double LOCKED_ICON_OPACITY = 0.38;
// Used both when the tracker button is built and when a refresh restores its height; the two have
// to agree, or the refresh would resize the button each time.
constexpr int TRACKER_HEIGHT = 84;

QString str(const Record& record, const char* key) { return rec::get_text(record, key); }
// A number that is absent from the record reads as 0, which the callers below treat as nothing to
// show or no progress.
qint64 num(const Record& record, const char* key) { return rec::get_int(record, key, 0); }

// Without a goal manager this gives an empty object rather than failing. is_finished then reads
// false, so callers take the unfinished branch.
Record current_goal(const MainScreen& main) {
    return main.goal_manager ? main.goal_manager->current_snapshot() : Record::object();
}

bool is_finished(const Record& goal) { return rec::get_flag(goal, "is_complete", false); }

QString resident_name(const QString& id) { return ResidentRosterTables::display_name_of(id); }

void set_icon(MainScreen& main, TintedPicture* picture, const QString& goal_id) {
    if (picture) picture->set_image(main._load_runtime_texture(goal_icon_path(goal_id)));
}

// Expects the keys required_progress and progress of a goal snapshot. The top of the range is at
// least 1, so a goal without a required count does not give an empty range. The range is set
// before the value because the clamp reads the new maximum: progress 5 with 3 required shows 3,
// and a negative progress shows 0.
void set_bar(KitProgressBar* bar, const Record& goal) {
    if (!bar) return;
    bar->setRange(0, int(std::max<qint64>(num(goal, "required_progress"), 1)));
    bar->setValue(int(std::clamp<qint64>(num(goal, "progress"), 0, bar->maximum())));
}

// Controls built after the start-up readability passes take the same minimums and the
// large-text factor now in force.
void apply_readability(MainScreen& main, QWidget* root) {
    main._enforce_mobile_scale(root);
    main._apply_large_text_scale(
        root, main.large_text_enabled ? main_screen_ui_factory::LARGE_TEXT_FACTOR : 1.0);
}

// Every advice record is made here, so the reader of the label and the reader of the route can
// rely on the same four keys. The kind decides where a tap leads, and emergency decides only the
// prefix on the button. The health rule adds its own keys afterwards.
Record action(const QString& kind, const QString& title, const QString& description,
              bool emergency) {
    Record snapshot = Record::object();
    snapshot["kind"] = to_std(kind);
    snapshot["title"] = to_std(title);
    snapshot["description"] = to_std(description);
    snapshot["emergency"] = emergency;
    return snapshot;
}

StyleBox card_box(MainScreen& main, bool active) {
    StyleBox box = main._panel_style(active ? ACTIVE_FACE : CARD_FACE,
                                     active ? MainScreen::COLOR_BRASS : CARD_BORDER, 10, 10, 10, 10);
    // Set after _panel_style so these widths and margins replace whatever it chose. The current
    // card gets a border of 2 instead of 1 besides its brass colour.
    box.border_width = active ? QMargins(2, 2, 2, 2) : QMargins(1, 1, 1, 1);
    box.content_margin = QMargins(18, 14, 18, 14);
    return box;
}

// Installs the layout on the widget, which then owns it. The widget must not have a layout yet,
// because Qt refuses a second one. A default QMargins() means no margins at all.
QVBoxLayout* column(QWidget* widget, const QMargins& margins, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

// 1. The advisor: the first rule that holds.
Record _primary_action_snapshot(MainScreen& main) {
    // Counts each evaluation, so a redraw and a tap both add one. The order of the rules below is
    // their priority: with a health issue and an unmanned entrance at once, only the health issue
    // is shown, and the guard advice appears once the first is settled.
    ++main.redraw_counts.advisor;
    if (const Record issue = main._priority_health_issue(); !issue.empty()) {
        const QString resident_id = str(issue, "resident_id");
        // The two-string arg fills %1 and %2 in one pass and leaves %3 for the rounded number, so
        // the calls cannot be swapped. A value of 37.6 reads as 38/100.
        Record snapshot = action(
            ACTION_RESIDENT_HEALTH,
            QStringLiteral("救治%1：%2 %3/100")
                .arg(resident_name(resident_id), str(issue, "type_label"))
                .arg(qRound(rec::get_real(issue, "value"))),
            QStringLiteral("居民健康风险高于当前章节任务，点击直达医疗入口。"), true);
        snapshot["resident_id"] = to_std(resident_id);
        snapshot["vital_id"] = "health";
        return snapshot;
    }
    // Stands above the supply and guard rules, so while the day-one choice is open it replaces
    // their separate warnings with one decision. It is not marked as an emergency.
    if (main._day_one_active())
        return action(ACTION_DAY_ONE_DECISION, QStringLiteral("决定今天优先处理什么"),
                      QStringLiteral("明早食水、入口值守和次日降雨机会同时存在；点击并排比较代价。"),
                      false);
    if (const Record gap = main._next_supply_shortage(); !gap.empty()) {
        // This title stays when the shortage is already pending, that is, waiting for the player's
        // decision. Otherwise the title is built from the gaps themselves, and a gap of zero or
        // less is left out: water 2 and food 0 give 明早缺水2, while water 2 and food 1 give
        // 明早缺水2、缺食1.
        QString title = QStringLiteral("处理当前配给");
        if (!rec::get_flag(gap, "pending")) {
            QStringList parts;
            if (const qint64 water = num(gap, "water_gap"); water > 0)
                parts << QStringLiteral("缺水%1").arg(water);
            if (const qint64 food = num(gap, "food_gap"); food > 0)
                parts << QStringLiteral("缺食%1").arg(food);
            title = QStringLiteral("明早") + parts.join(QStringLiteral("、"));
        }
        return action(ACTION_SUPPLY, title,
                      QStringLiteral("下一次配给库存不足，点击查看食水库存与需求。"), true);
    }
    if (main._task_count(main._get_task_assignments(), game_ids::TASK_GUARD) == 0)
        return action(ACTION_GUARD, QStringLiteral("安排一名值守者"),
                      QStringLiteral("入口无人值守，点击选择一名能够行动的居民。"), true);
    if (const ThreatManager* threat = main.threat_manager) {
        // When the manager has no config, the threshold comes from a default-constructed
        // ThreatConfig, so the rule still works. Reaching the threshold exactly already counts as
        // severe.
        const int severe = threat->config ? threat->config->severe_warning_pressure
                                          : ThreatConfig().severe_warning_pressure;
        if (threat->pressure >= severe) {
            // Decides how the warning is worded: the exact form is asked for only when a research
            // manager exists and reports the warning array.
            const bool exact = main.research_manager && main.research_manager->has_warning_array();
            return action(ACTION_DEFENSE, QStringLiteral("袭击迫近：检查防线"),
                          threat->warning_text(exact), true);
        }
    }
    // An empty upgrade room id means nothing is being built. The days shown never fall below 1, so
    // an upgrade with 0 days left still reads as one more day until the daily advance completes
    // it.
    if (const RoomLevelState* rooms = main.room_level_state;
        rooms && !rooms->active_upgrade_room_id.isEmpty())
        return action(ACTION_CONSTRUCTION,
                      QStringLiteral("%1施工剩%2天")
                          .arg(main._room_display_name(rooms->active_upgrade_room_id))
                          .arg(std::max<qint64>(rooms->construction_days_remaining, 1)),
                      QStringLiteral("房间升级会在每日05:00推进，点击前往管理今日。"), false);
    // Reached when no rule above holds, so the function always returns some advice. A finished
    // route gets a fixed title, but its description still comes from the goal snapshot.
    const Record goal = current_goal(main);
    const bool finished = is_finished(goal);
    return action(ACTION_GOAL, finished ? QStringLiteral("查看今日待办") : str(goal, "title"),
                  str(goal, "description"), false);
}

// 2. The advice is taken again at the tap, so the route follows the state, not the label.
void _go_to_primary_action(MainScreen& main) {
    const Record advice = main._primary_action_snapshot();
    const QString kind = str(advice, "kind");
    if (kind == ACTION_RESIDENT_HEALTH) {
        // The resident id travels in the advice record, so the screen that opens belongs to the
        // same person the fresh advice named.
        main._open_resident_issue(str(advice, "resident_id"), QStringLiteral("health"));
    } else if (kind == ACTION_DAY_ONE_DECISION || kind == ACTION_CONSTRUCTION) {
        // Construction leads to the advance-day screen, because the upgrade moves forward with the
        // day. The day-one decision leads to the management overview instead.
        if (kind == ACTION_CONSTRUCTION) {
            main._open_advance_day();
        } else {
            main.select_tab(MainScreen::TAB_MANAGEMENT);
            main._select_management_section(MainScreen::MANAGEMENT_SECTION_OVERVIEW);
        }
    } else if (kind == ACTION_SUPPLY || kind == ACTION_DEFENSE) {
        // Supply and defence share the survival section. The tab is selected before its section
        // here, as in the other management route above.
        main.select_tab(MainScreen::TAB_MANAGEMENT);
        main._select_management_section(MainScreen::MANAGEMENT_SECTION_SURVIVAL);
        // The dialog is opened only for a supply action with a shortage already pending, since it
        // needs that shortage as its content. A shortage that is merely forecast for the next
        // morning stops at the stock view.
        const DailySurvivalManager* rations = main.daily_survival_manager;
        if (kind == ACTION_SUPPLY && rations && rations->has_pending_shortage() &&
            main.shell_ui.ration_shortage_dialog)
            main.shell_ui.ration_shortage_dialog->show_shortage(
                rations->pending_shortage, ResidentRosterTables::RESIDENT_NAMES().to_map());
    } else if (kind == ACTION_GUARD) {
        // An empty id means nobody can take the post. The player is then taken to the general task
        // list, with a toast explaining why no resident was opened.
        const QString guard = main._recommended_guard_id();
        if (!guard.isEmpty()) {
            main._open_resident_tasks(guard);
        } else {
            main.select_tab(MainScreen::TAB_STATUS);
            main._select_status_section(MainScreen::STATUS_SECTION_TASKS);
            main._show_toast(QStringLiteral("当前没有能够承担入口值守的居民"));
        }
    } else {
        // Handles the goal action and also any kind without a branch above, so a new kind needs
        // its own branch before it can lead elsewhere.
        main._go_to_current_goal();
    }
}

// 3. The next-step button in the header row, before the settings button.
void _build_goal_tracker(MainScreen& main) {
    GoalsUi& ui = main.goals_ui;
    // The button pointer doubles as the built flag, so a second call does nothing. It is stored
    // only at the end, which lets a call that found no header row be repeated later.
    if (ui.goal_tracker_action_button) return;
    // The row is found by its object names, so renaming StatusBar, Margin or StatusRow in the
    // shell would leave the header without this button. The row must also use a QHBoxLayout,
    // because the button is inserted by position.
    QWidget* row = find_node_as<QWidget>(&main, QStringLiteral("StatusBar/Margin/StatusRow"));
    auto* row_layout = row ? qobject_cast<QHBoxLayout*>(row->layout()) : nullptr;
    if (row_layout == nullptr) return;
    KitButton* button = main._button(QStringLiteral("当前行动"), QStringLiteral("PlayerGoalTracker"));
    button->setParent(row);
    button->setToolTip(QStringLiteral("执行当前生存行动"));
    button->setFixedHeight(TRACKER_HEIGHT);
    // The zero minimum and the Ignored policy keep a long advice title from widening the header.
    // The button takes the width left over through its stretch of 1, and its text is elided to
    // fit.
    button->setMinimumWidth(0);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->set_text_alignment(Qt::AlignCenter);
    button->set_elide_text(true);
    pixel_font::set_text_size(button, 28);
    // Naming main as the context object ends the connection when main is destroyed, so the
    // captured reference is not used after that. The other click handlers in these functions rely
    // on the same rule.
    QObject::connect(button, &QAbstractButton::clicked, &main,
                     [&main] { main._go_to_primary_action(); });
    // Starts as an append position and is replaced by the index of the settings button when that
    // button sits in this row. With five items and settings at index 4, the new button takes 4 and
    // settings moves to 5. If indexOf gives -1, the button goes to the end.
    int at = row_layout->count();
    if (main.shell_ui.settings_button) {
        const int settings = row_layout->indexOf(main.shell_ui.settings_button);
        if (settings >= 0) at = settings;
    }
    row_layout->insertWidget(at, button, 1, Qt::AlignVCenter);
    ui.goal_tracker_action_button = button;
}

void _refresh_primary_action(MainScreen& main) {
    KitButton* button = main.goals_ui.goal_tracker_action_button;
    if (button == nullptr || main.goal_manager == nullptr) return;
    // Inside a settlement or a burst every vitals and stock notice would ask again; the advice
    // is given once, when it ends.
    if (main._redraw_waits(MainScreen::VIEW_NEXT_STEP)) return;
    // The readability pass raises short buttons to 96, more than the header row holds.
    if (button->minimumHeight() != TRACKER_HEIGHT) button->setFixedHeight(TRACKER_HEIGHT);
    const Record advice = main._primary_action_snapshot();
    const bool emergency = rec::get_flag(advice, "emergency", false);
    // With an unmanned entrance the button reads 紧急 · 安排一名值守者 followed by the arrow; a goal gets
    // the 下一步 prefix instead. As the text may be elided, the tooltip carries the description and
    // replaces the general one set at build time.
    button->setText((emergency ? QStringLiteral("紧急 · ") : QStringLiteral("下一步 · ")) +
                    str(advice, "title") + QStringLiteral("  ›"));
    button->setToolTip(str(advice, "description"));
}

// 4. To the current goal's place.
void _go_to_current_goal(MainScreen& main) {
    if (main.goal_manager == nullptr) return;
    // The goal centre covers the screen and its action button calls this function, so it has to be
    // hidden before the destination can be seen.
    main._close_goal_center();
    const Record goal = current_goal(main);
    QString destination = str(goal, "destination_tab");
    // A goal that names no tab leads to management, which below also scrolls to the goal panel.
    if (destination.isEmpty()) destination = MainScreen::TAB_MANAGEMENT;
    const QString focus = str(goal, "focus_id");

    // Checked before the building projects, so a focus that is an upgradable room opens the
    // workshop on that room even if a project has the same id. A shelter goal that matches neither
    // check falls through and simply opens the shelter tab.
    if (destination == MainScreen::TAB_SHELTER && game_ids::UPGRADE_ROOM_IDS.contains(focus)) {
        main._open_workshop(focus);
        return;
    }
    if (destination == MainScreen::TAB_COMM) {
        main.select_tab(MainScreen::TAB_COMM);
        return;
    }
    // The focus is opened as a project only when the progression manager knows a definition for
    // it; otherwise there would be nothing to show.
    if (destination == MainScreen::TAB_SHELTER && main.shelter_progression_manager &&
        main.shelter_progression_manager->find_definition(focus) != nullptr) {
        main._open_building_project(focus);
        return;
    }
    // The section and the exploration location are chosen before select_tab, so the choice is
    // already in place when the tab comes up. A focus that does not match leaves the player's
    // earlier choice alone.
    if (destination == MainScreen::TAB_STATUS && focus == MainScreen::STATUS_SECTION_TASKS)
        main._select_status_section(MainScreen::STATUS_SECTION_TASKS);
    if (destination == MainScreen::TAB_EXPLORE && game_ids::LOCATION_IDS.contains(focus))
        main.selected_location_id = focus;
    main.select_tab(destination);
    if (destination == MainScreen::TAB_MANAGEMENT) {
        // The focusing waits for the next turn of the event loop, after the tab change has been
        // handled. The focus id is captured by value because the goal record is gone by then, and
        // the guarded pointer covers a screen destroyed in the meantime.
        QPointer<MainScreen> guard(&main);
        QTimer::singleShot(0, &main, [guard, focus] {
            if (guard) guard->_focus_management_goal(focus);
        });
    }
}

void _focus_management_goal(MainScreen& main, const QString& focus_id) {
    ManagementUi& ui = main.management_ui;
    if (ui.management_scroll == nullptr || ui.management_content == nullptr) return;
    // Only gate has a place of its own, the gate status in the survival section. Any other id,
    // including an empty one, ends at the goal panel in the overview. The section selected below
    // has to match the target stored here, or the scroll would aim at a widget in another section.
    const bool gate = focus_id == QLatin1String("gate");
    // The section's own scroll, now and once its layout has settled, ends on the target.
    ui.section_focus = gate ? static_cast<QWidget*>(ui.gate_status_label) : ui.management_goal_panel;
    main._select_management_section(gate ? MainScreen::MANAGEMENT_SECTION_SURVIVAL
                                         : MainScreen::MANAGEMENT_SECTION_OVERVIEW);
}

// 5. The goal log card and everything else that shows the current goal.
void _refresh_goal_ui(MainScreen& main) {
    if (main.goal_manager == nullptr) return;
    GoalsUi& ui = main.goals_ui;
    const Record goal = current_goal(main);
    const QString chapter = str(goal, "chapter_name");
    // An unfinished goal shows its place in the count, such as 2/10 after the chapter name. A
    // finished route drops the numbers, as there is no current step to count.
    const QString meta = is_finished(goal)
                             ? chapter + QStringLiteral(" · 阶段目标完成")
                             : QStringLiteral("%1 · %2/%3")
                                   .arg(chapter)
                                   .arg(num(goal, "position"))
                                   .arg(num(goal, "total"));
    // The advisor falls back to the current goal, so a changed goal can change the header button
    // too. That call may be put off by _redraw_waits; the labels below are updated at once.
    main._refresh_primary_action();
    if (ui.goal_log_title) ui.goal_log_title->setText(str(goal, "title"));
    if (ui.goal_log_description) {
        ui.goal_log_description->setText(str(goal, "description"));
        ui.goal_log_description->setToolTip(str(goal, "description"));
    }
    if (ui.goal_log_progress)
        ui.goal_log_progress->setText(meta + QStringLiteral("  ·  ") + str(goal, "progress_text"));
    set_bar(ui.goal_log_progress_bar, goal);
    set_icon(main, ui.goal_log_icon, str(goal, "goal_id"));
    if (ui.goal_log_action_button)
        ui.goal_log_action_button->setText(str(goal, "action_label") + QStringLiteral("  ›"));
    // A hidden goal centre is skipped, since rebuilding its cards would be wasted;
    // _toggle_goal_center refreshes it on opening. isHidden tests the view's own state, so a
    // hidden parent does not count as closed.
    if (ui.goal_center_view && !ui.goal_center_view->isHidden()) main._refresh_goal_center();
}

// 6. The goal centre.
GoalCenterFrameFigures _goal_center_frame_figures(MainScreen& main) {
    Q_UNUSED(main);
    // Holds the fixed texts and the art path used to build the frame. The action text and route
    // heading are only starting values: _refresh_goal_center replaces both with text taken from
    // the goal.
    GoalCenterFrameFigures f;
    f.art_path = main_screen_management::MANAGEMENT_ART_PATHS().value(GOAL_ART_KEY);
    f.title = QStringLiteral("生存行动");
    f.note = QStringLiteral("A-17 行动档案 · 选择当前目标，推进庇护所生存路线");
    f.close_text = QStringLiteral("×");
    f.action_text = QStringLiteral("前往执行");
    f.chapters_heading = QStringLiteral("章节路线");
    f.route_heading = QStringLiteral("当前章节");
    f.section_id = MainScreen::GOAL_CENTER_SECTION_SURVIVAL;
    return f;
}

// Builds the whole view once and leaves it hidden. The labels start empty, and the chapter strip
// and route list start without rows; _refresh_goal_center fills them when the view is opened.
void _build_goal_center(MainScreen& main) {
    GoalsUi& ui = main.goals_ui;
    if (ui.goal_center_view) return;
    const GoalCenterFrameFigures figures = main._goal_center_frame_figures();
    auto* view = new QWidget(&main);
    view->setObjectName(QStringLiteral("PlayerGoalCenter"));
    view->setAttribute(Qt::WA_StyledBackground, false);
    pointer_mode::set(view, PointerMode::Stop);
    set_draw_layer(view, main_screen_shell::LAYER_GOAL_CENTER);
    keep_filling_parent(view);
    ui.goal_center_view = view;

    // The picture, the shade and the body are siblings that each fill the view, and Qt stacks
    // later children on top. Creating them in another order would put the shade over the text or
    // the art over everything.
    auto* art = new TintedPicture(view);
    art->setObjectName(QStringLiteral("Backdrop"));
    art->set_fit(TintedPicture::Fit::KeepAspectCovered);
    art->set_image_path(figures.art_path);
    keep_filling_parent(art);
    auto* shade = new ColorLayer(SHADE, view);
    shade->setObjectName(QStringLiteral("Shade"));
    keep_filling_parent(shade);

    auto* body = new QWidget(view);
    body->setObjectName(QStringLiteral("Body"));
    keep_filling_parent(body);
    QVBoxLayout* body_layout = column(body, QMargins(36, 40, 36, 40), 20);

    // Header: title and note, the close button on the right.
    auto* header = new QWidget(body);
    header->setObjectName(QStringLiteral("Header"));
    auto* header_layout = new QHBoxLayout(header);
    header_layout->setContentsMargins(0, 0, 0, 0);
    header_layout->setSpacing(16);
    auto* heading = new QWidget(header);
    heading->setObjectName(QStringLiteral("Heading"));
    QVBoxLayout* heading_layout = column(heading, QMargins(), 6);
    KitLabel* title = main._title_label(figures.title);
    title->setObjectName(QStringLiteral("Title"));
    heading_layout->addWidget(title);
    KitLabel* note = main._empty_label(figures.note);
    note->setObjectName(QStringLiteral("Note"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heading_layout->addWidget(note);
    header_layout->addWidget(heading, 1);
    KitButton* close =
        main._button(figures.close_text, QStringLiteral("ClosePlayerGoalCenterButton"));
    close->setFixedSize(104, 104);
    close->set_text_alignment(Qt::AlignCenter);
    QObject::connect(close, &QAbstractButton::clicked, &main,
                     [&main] { main._close_goal_center(); });
    header_layout->addWidget(close, 0, Qt::AlignTop);
    body_layout->addWidget(header);

    // The scrolling body with its one section.
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("PlayerGoalCenterScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);  // the shaded art shows through
    ui.goal_center_scroll = scroll;
    body_layout->addWidget(scroll, 1);

    // Made without a parent because setWidget hands ownership to the scroll area. Its layout has
    // to be installed before setWidget, since Qt does not show content whose layout is added
    // afterwards.
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("GoalCenterSurvivalSection"));
    QVBoxLayout* section_layout = column(section, QMargins(), 22);
    scroll->setWidget(section);
    section->setAutoFillBackground(false);  // set by setWidget
    // The key is what _select_goal_center_section compares when it decides which section to show,
    // so a section missing from this map would not be switched.
    ui.goal_center_section_views.insert(figures.section_id, section);

    // 1. The current goal.
    auto* card = new StylePanel(card_box(main, true), section);
    card->setObjectName(QStringLiteral("PlayerGoalCurrentCard"));
    QVBoxLayout* card_layout = column(card, QMargins(24, 22, 24, 22), 12);
    auto* top = new QWidget(card);
    top->setObjectName(QStringLiteral("Top"));
    auto* top_layout = new QHBoxLayout(top);
    top_layout->setContentsMargins(0, 0, 0, 0);
    top_layout->setSpacing(18);
    ui.goal_center_icon = new TintedPicture(top);
    ui.goal_center_icon->setObjectName(QStringLiteral("Icon"));
    ui.goal_center_icon->set_fit(TintedPicture::Fit::KeepAspect);
    ui.goal_center_icon->setFixedSize(96, 96);
    top_layout->addWidget(ui.goal_center_icon, 0, Qt::AlignTop);
    auto* texts = new QWidget(top);
    texts->setObjectName(QStringLiteral("Texts"));
    QVBoxLayout* texts_layout = column(texts, QMargins(), 6);
    ui.goal_center_meta =
        KitLabel::make(QString(), 28, MainScreen::COLOR_BRASS, QStringLiteral("Meta"), texts);
    ui.goal_center_meta->set_max_lines(1);
    ui.goal_center_meta->set_elide(true);
    texts_layout->addWidget(ui.goal_center_meta);
    // Title and meta are held to one elided line, so a long name cannot push the progress bar and
    // button down. The description may take up to four lines.
    ui.goal_center_title =
        KitLabel::make(QString(), 40, MainScreen::COLOR_TEXT, QStringLiteral("Title"), texts);
    ui.goal_center_title->set_max_lines(1);
    ui.goal_center_title->set_elide(true);
    texts_layout->addWidget(ui.goal_center_title);
    top_layout->addWidget(texts, 1);
    card_layout->addWidget(top);
    ui.goal_center_description =
        KitLabel::make(QString(), 30, MainScreen::COLOR_MUTED, QStringLiteral("Description"), card);
    ui.goal_center_description->setWordWrap(true);
    ui.goal_center_description->set_max_lines(4);
    ui.goal_center_description->set_elide(true);
    card_layout->addWidget(ui.goal_center_description);
    ui.goal_center_progress_bar = main._goal_progress_bar(QStringLiteral("ProgressBar"));
    ui.goal_center_progress_bar->setParent(card);
    card_layout->addWidget(ui.goal_center_progress_bar);
    ui.goal_center_progress =
        KitLabel::make(QString(), 28, MainScreen::COLOR_TEXT, QStringLiteral("Progress"), card);
    card_layout->addWidget(ui.goal_center_progress);
    ui.goal_center_action_button =
        main._button(figures.action_text, QStringLiteral("PlayerGoalCenterActionButton"));
    ui.goal_center_action_button->setParent(card);
    // One tap does both steps: _go_to_current_goal hides this view and then opens the goal's
    // place.
    QObject::connect(ui.goal_center_action_button, &QAbstractButton::clicked, &main,
                     [&main] { main._go_to_current_goal(); });
    card_layout->addWidget(ui.goal_center_action_button);
    section_layout->addWidget(card);

    // 2. The chapters, sideways.
    KitLabel* chapters_heading = main._section_label(figures.chapters_heading);
    chapters_heading->setObjectName(QStringLiteral("ChaptersHeading"));
    section_layout->addWidget(chapters_heading);
    auto* strip = new QScrollArea(section);
    strip->setObjectName(QStringLiteral("PlayerGoalChapterScroll"));
    strip->setWidgetResizable(true);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFixedHeight(200);
    strip->viewport()->setAutoFillBackground(false);
    // Follows the same order as the section above: layout first, then setWidget, then the
    // background switched off again, because setWidget turns it on.
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("PlayerGoalChapterGrid"));
    auto* grid_layout = new QHBoxLayout(grid);
    grid_layout->setContentsMargins(0, 0, 0, 0);
    grid_layout->setSpacing(10);
    // The cards keep their width; the strip scrolls sideways instead of squeezing them.
    grid_layout->setSizeConstraint(QLayout::SetMinimumSize);
    strip->setWidget(grid);
    grid->setAutoFillBackground(false);
    ui.goal_center_chapters = grid;
    section_layout->addWidget(strip);

    // 3. The expanded chapter's goals.
    ui.goal_center_route_heading = main._section_label(figures.route_heading);
    ui.goal_center_route_heading->setObjectName(QStringLiteral("RouteHeading"));
    section_layout->addWidget(ui.goal_center_route_heading);
    auto* route = new QWidget(section);
    route->setObjectName(QStringLiteral("PlayerGoalRouteList"));
    // The layout made here is a box layout, which _add_goal_route_row depends on when it casts the
    // route's layout and appends to it.
    column(route, QMargins(), 12);
    ui.goal_center_route = route;
    section_layout->addWidget(route);
    // Takes up the spare height, so a short route list stays at the top instead of being spread
    // over the page.
    section_layout->addStretch(1);

    view->hide();
    // Comes after the section has been entered in the map, so the selection finds it and sets its
    // visibility.
    main._select_goal_center_section(main.current_goal_center_section);
}

void _select_goal_center_section(MainScreen& main, const QString& section_id) {
    Q_UNUSED(section_id);  // the survival section is the only one
    GoalsUi& ui = main.goals_ui;
    if (ui.goal_center_view == nullptr) return;
    main.current_goal_center_section = MainScreen::GOAL_CENTER_SECTION_SURVIVAL;
    // Written as a loop over the map so every other entry is hidden while the survival section is
    // shown.
    for (auto it = ui.goal_center_section_views.cbegin(); it != ui.goal_center_section_views.cend(); ++it)
        it.value()->setVisible(it.key() == MainScreen::GOAL_CENTER_SECTION_SURVIVAL);
    // The scroll bar is never displayed but still holds the scroll position, so setting it to 0
    // brings the page back to its top.
    if (ui.goal_center_scroll) ui.goal_center_scroll->verticalScrollBar()->setValue(0);
}

void _toggle_goal_center(MainScreen& main) {
    QWidget* view = main.goals_ui.goal_center_view;
    if (view == nullptr) return;
    if (!view->isHidden()) {
        view->hide();
        return;
    }
    // Opening always starts at the top of the page and rebuilds its content, because goal changes
    // that came in while the view was hidden were not drawn.
    view->show();
    main._select_goal_center_section(MainScreen::GOAL_CENTER_SECTION_SURVIVAL);
    main._refresh_goal_center();
}

void _close_goal_center(MainScreen& main) {
    if (QWidget* view = main.goals_ui.goal_center_view) view->hide();
}

// Only completed and active have marks of their own. Any other status, such as a locked chapter,
// gets the dot.
QString _goal_status_marker(MainScreen& main, const QString& status) {
    Q_UNUSED(main);
    if (status == QLatin1String("completed")) return QStringLiteral("✓");
    if (status == QLatin1String("active")) return QStringLiteral("→");
    return QStringLiteral("·");
}

void _refresh_goal_center(MainScreen& main) {
    GoalsUi& ui = main.goals_ui;
    // Both the view and the manager are required: the view receives the widgets built below, and
    // the manager is dereferenced without a further check.
    if (ui.goal_center_view == nullptr || main.goal_manager == nullptr) return;
    const PlayerGoalManager& goals = *main.goal_manager;
    const Record goal = goals.current_snapshot();
    const bool finished = is_finished(goal);

    set_icon(main, ui.goal_center_icon, str(goal, "goal_id"));
    if (ui.goal_center_meta)
        ui.goal_center_meta->setText(finished ? QStringLiteral("长期生存 · 教学路线已完成")
                                              : QStringLiteral("进行中 · %1 · 第 %2/%3 项")
                                                    .arg(str(goal, "chapter_name"))
                                                    .arg(num(goal, "position"))
                                                    .arg(num(goal, "total")));
    if (ui.goal_center_title) ui.goal_center_title->setText(str(goal, "title"));
    if (ui.goal_center_description) ui.goal_center_description->setText(str(goal, "description"));
    if (ui.goal_center_progress) ui.goal_center_progress->setText(str(goal, "progress_text"));
    set_bar(ui.goal_center_progress_bar, goal);
    if (ui.goal_center_action_button)
        ui.goal_center_action_button->setText(str(goal, "action_label") + QStringLiteral("  ›"));

    // Taken once and used twice: for the strip, and for finding the last chapter when the route is
    // finished.
    const QList<Record> chapters = goals.chapter_snapshots();
    // The strip is rebuilt from nothing on each refresh instead of updating cards in place, so no
    // pointer to a card may be kept from one refresh to the next.
    if (QWidget* grid = ui.goal_center_chapters; grid && grid->layout()) {
        main._clear_children(grid);
        auto* layout = static_cast<QBoxLayout*>(grid->layout());
        while (QLayoutItem* spacer = layout->takeAt(0)) delete spacer;  // the last strip's stretch
        for (int i = 0; i < chapters.size(); ++i) {
            const Record& chapter = chapters[i];
            // The arrow goes in front of each card but the first, so three chapters give two
            // arrows and no arrow stands at either end.
            if (i > 0) {
                KitLabel* between = KitLabel::make(QStringLiteral("›"), 34, MainScreen::COLOR_BRASS,
                                                   QStringLiteral("Between"), grid);
                layout->addWidget(between, 0, Qt::AlignVCenter);
            }
            const bool active = str(chapter, "status") == QLatin1String("active");
            auto* card = new StylePanel(card_box(main, active), grid);
            card->setObjectName(QStringLiteral("PlayerGoalChapter_") + str(chapter, "chapter_id"));
            card->setFixedWidth(300);
            QVBoxLayout* card_layout = column(card, QMargins(18, 14, 18, 14), 8);
            KitLabel* name = KitLabel::make(
                QStringLiteral("%1  %2").arg(main._goal_status_marker(str(chapter, "status")),
                                             str(chapter, "chapter_name")),
                30, active ? MainScreen::COLOR_BRASS : MainScreen::COLOR_TEXT,
                QStringLiteral("Name"), card);
            name->set_max_lines(1);
            name->set_elide(true);
            card_layout->addWidget(name);
            KitProgressBar* bar = main._goal_progress_bar(QStringLiteral("Progress"));
            bar->setParent(card);
            // Works like set_bar but reads total and completed, the keys of a chapter snapshot. A
            // chapter with 2 of 4 goals done fills half the bar; a total of 0 gives a range of 0
            // to 1 and an empty bar.
            bar->setRange(0, int(std::max<qint64>(num(chapter, "total"), 1)));
            bar->setValue(int(std::clamp<qint64>(num(chapter, "completed"), 0, bar->maximum())));
            card_layout->addWidget(bar);
            card_layout->addWidget(KitLabel::make(QStringLiteral("%1 / %2 项完成")
                                                      .arg(num(chapter, "completed"))
                                                      .arg(num(chapter, "total")),
                                                  28, MainScreen::COLOR_MUTED,
                                                  QStringLiteral("Count"), card));
            layout->addWidget(card);
        }
        // Collects the spare width at the right, so a few cards stay together at the left. Each
        // refresh adds one, which is why the old items are taken out first.
        layout->addStretch(1);
        // Applied to the rebuilt strip alone, after all its cards are in place. The route list
        // gets its own call below, so the standing controls of the view are not put through the
        // passes again.
        apply_readability(main, grid);
    }

    // The current goal's chapter; once finished, the last one looked back on.
    QString expanded_id = str(goal, "chapter_id");
    QString expanded_name = str(goal, "chapter_name");
    if (finished && !chapters.isEmpty()) {
        expanded_id = str(chapters.last(), "chapter_id");
        expanded_name = str(chapters.last(), "chapter_name");
    }
    if (ui.goal_center_route_heading)
        ui.goal_center_route_heading->setText(
            (finished ? QStringLiteral("章节回顾") : QStringLiteral("当前章节")) +
            QStringLiteral(" · ") + expanded_name);
    if (QWidget* route = ui.goal_center_route) {
        // The old rows are cleared first, because _add_goal_route_row only appends. Rows keep the
        // order in which the manager returns them, and goals of other chapters are passed over.
        main._clear_children(route);
        for (const Record& row : goals.goal_snapshots())
            if (str(row, "chapter_id") == expanded_id) main._add_goal_route_row(row);
        apply_readability(main, route);
    }
    // Comes last so it works on the cards and rows just created, not on those that were removed.
    main._refresh_mobile_scroll_input(ui.goal_center_view);
}

void _add_goal_route_row(MainScreen& main, const Record& snapshot) {
    QWidget* route = main.goals_ui.goal_center_route;
    // A route widget without a layout has nowhere to put the row, so nothing is created; a row
    // made anyway would sit unplaced over the list.
    if (route == nullptr || route->layout() == nullptr) return;
    const QString status = str(snapshot, "status");
    const bool completed = status == QLatin1String("completed");
    const bool active = status == QLatin1String("active");
    // Locked is whatever remains, so an unknown or empty status is shown as locked rather than as
    // open or done.
    const bool locked = !completed && !active;

    auto* row = new StylePanel(card_box(main, active), route);
    row->setObjectName(QStringLiteral("PlayerGoalRoute_") + str(snapshot, "goal_id"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(16);

    auto* icon = new TintedPicture(row);
    icon->setObjectName(QStringLiteral("Icon"));
    icon->set_fit(TintedPicture::Fit::KeepAspect);
    icon->setFixedSize(72, 72);
    set_icon(main, icon, str(snapshot, "goal_id"));
    // Only the opacity is lowered; the white tint leaves the picture's colours as they are. The
    // row still shows which goal it is while looking out of reach.
    if (locked) icon->set_tint(QColor::fromRgbF(1.0, 1.0, 1.0, LOCKED_ICON_OPACITY));
    layout->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QWidget(row);
    texts->setObjectName(QStringLiteral("Texts"));
    QVBoxLayout* texts_layout = column(texts, QMargins(), 4);
    KitLabel* title = KitLabel::make(
        QStringLiteral("%1. %2").arg(num(snapshot, "position")).arg(str(snapshot, "title")), 32,
        locked ? MainScreen::COLOR_MUTED : MainScreen::COLOR_TEXT, QStringLiteral("Title"), texts);
    title->set_max_lines(1);
    title->set_elide(true);
    texts_layout->addWidget(title);
    // A locked goal can already have progress, because _synchronize_goal_facts offers its facts
    // whichever goal is active. Such a row shows the recorded amount; one with no progress says it
    // waits for the earlier goals.
    QString state;
    if (completed)
        state = QStringLiteral("已完成");
    else if (active)
        state = QStringLiteral("进行中 · ") + str(snapshot, "progress_text");
    else if (num(snapshot, "progress") > 0)
        state = QStringLiteral("未解锁 · 已记录 ") + str(snapshot, "progress_text");
    else
        state = QStringLiteral("未解锁 · 等待前置任务");
    KitLabel* state_label =
        KitLabel::make(state, 28, MainScreen::COLOR_MUTED, QStringLiteral("State"), texts);
    state_label->set_max_lines(1);
    state_label->set_elide(true);
    texts_layout->addWidget(state_label);
    layout->addWidget(texts, 1);

    const QString badge_text =
        completed ? QStringLiteral("已完成") : active ? QStringLiteral("进行中") : QStringLiteral("未解锁");
    KitLabel* badge = KitLabel::make(badge_text, 28,
                                     completed ? DONE_COLOR
                                     : active  ? MainScreen::COLOR_BRASS
                                               : MainScreen::COLOR_MUTED,
                                     QStringLiteral("Badge"), row);
    layout->addWidget(badge, 0, Qt::AlignVCenter);
    // The row already has route as its parent, so this only gives it a place at the end of the
    // list. The cast relies on the box layout made in _build_goal_center.
    static_cast<QBoxLayout*>(route->layout())->addWidget(row);
}

// 7. Every fact the goal chain counts, from the live managers; offers that raise nothing are
// refused, so this can run at any time.
void _synchronize_goal_facts(MainScreen& main) {
    PlayerGoalManager* goals = main.goal_manager;
    if (goals == nullptr) return;
    goals->set_progress(QStringLiteral("absolute_day"),
                        MainScreen::_calendar_absolute_day(main._get_calendar()));
    if (main.exploration_manager) {
        // An expedition counts only when it is both finished and searched, so coming back without
        // searching does not advance the goal. The value 1 serves as a flag here, not as a tally
        // of trips.
        const ExplorationSession* session = main.exploration_manager->current_session();
        if (session && session->is_finished && session->is_searched)
            goals->set_progress(QStringLiteral("completed_exploration"), 1);
    }
    // Without a room state a room counts as level 1, so the three level facts below are offered in
    // any case.
    const auto level = [&](const QString& room) {
        return main.room_level_state ? main.room_level_state->room_level(room) : 1;
    };
    goals->set_progress(QStringLiteral("kitchen_level"), level(game_ids::ROOM_KITCHEN));
    goals->set_progress(QStringLiteral("bedroom_level"), level(game_ids::ROOM_BEDROOM));
    goals->set_progress(QStringLiteral("workshop_level"), level(game_ids::ROOM_WORKSHOP));
    if (main.recruitment_manager) {
        // Zero counts are not offered, here and for recruits and cores, so these facts are sent
        // only once something has really happened.
        if (main.recruitment_manager->scan_count > 0)
            goals->set_progress(QStringLiteral("scanned_signal"), main.recruitment_manager->scan_count);
        if (!main.recruitment_manager->recruited_ids.isEmpty())
            goals->set_progress(QStringLiteral("recruited_resident_count"),
                                main.recruitment_manager->recruited_ids.size());
    }
    if (main.inventory) {
        const int cores = main.inventory->get_quantity(QStringLiteral("perception_core"));
        if (cores > 0) goals->set_progress(QStringLiteral("owned_perception_core"), cores);
    }
    // Choosing a research path is what marks the core research as done; an empty id means no
    // choice has been made.
    if (main.research_manager && !main.research_manager->chosen_path_id.isEmpty())
        goals->set_progress(QStringLiteral("completed_core_research"), 1);
    // Redraws whether or not a fact was accepted, so this function can also serve to bring the
    // screens up to date.
    main._refresh_goal_ui();
}

// 8. One toast per frame, however many goals a cascade completed.
void _on_player_goal_completed(MainScreen& main, const QString& goal_id, const Record& snapshot) {
    Q_UNUSED(goal_id);
    // Titles are collected while the flag keeps a second timer from starting. Three goals
    // completed in one turn leave three titles and one timer, and the feedback then sees all of
    // them.
    main.pending_goal_completion_titles << str(snapshot, "title");
    if (main.goal_completion_feedback_pending) return;
    main.goal_completion_feedback_pending = true;
    QPointer<MainScreen> guard(&main);
    // Running on the next turn lets the cascade end first, so the goal named as next is the one
    // that is really current, not one already passed on the way.
    QTimer::singleShot(0, &main, [guard] {
        if (guard) guard->_show_goal_completion_feedback();
    });
}

void _show_goal_completion_feedback(MainScreen& main) {
    // Cleared before anything else, including the early return. If it stayed set, no later
    // completion would start a timer and the toasts would stop.
    main.goal_completion_feedback_pending = false;
    QStringList& titles = main.pending_goal_completion_titles;
    if (titles.isEmpty()) return;
    // A single goal is named by its title, while several are only counted: three give 连续完成 3 项.
    // The text is taken before the list is cleared, so it does not depend on the list afterwards.
    const QString done = titles.size() == 1 ? titles.first()
                                            : QStringLiteral("连续完成 %1 项").arg(titles.size());
    titles.clear();
    // Read now rather than passed along from the completion, so it reflects every goal finished
    // since the timer was started.
    const Record goal = current_goal(main);
    const QString next = is_finished(goal) ? QStringLiteral("进入长期生存")
                                           : QStringLiteral("下一步：%1").arg(str(goal, "title"));
    main._show_toast(QStringLiteral("任务完成：%1\n%2").arg(done, next));
}

void _on_active_player_goal_changed(MainScreen& main, const Record& snapshot) {
    Q_UNUSED(snapshot);  // the screens read the manager's current snapshot
    // Besides the goal texts this reruns the advisor, because the header button may be showing the
    // previous goal's title.
    main._refresh_goal_ui();
}

}  // namespace main_screen_goals

// Has to be defined before the next line expands the method list, because the forwarders need to
// know which namespace holds the functions they call. A new function that is to be called through
// main needs an entry in that list.
#define QV_MODULE_NAMESPACE main_screen_goals
QV_MAIN_SCREEN_GOALS_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
