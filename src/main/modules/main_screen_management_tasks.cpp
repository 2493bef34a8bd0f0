// Today's task cards on the management tab: one line per job (watch, kitchen, construction,
// exploration, treatment, supplies) and a button to where that job is assigned.

#include "main/modules/main_screen_management.h"
#include "main/modules/main_screen_management_panels.h"

#include "main/main_screen.h"

#include "building/room_level_state.h"
#include "common/game_ids.h"
#include "exploration/exploration_manager.h"
#include "main/resident_roster_tables.h"
#include "survival/daily_survival_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/pixel_font.h"
#include "ui/pointer_mode.h"
#include "ui/style_panel.h"
#include "ui/tinted_picture.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace main_screen_management {

namespace {

using Route = void (MainScreen::*)();

// Turns a fixed table of jobs into cards with a status line and a button, and rewrites the status
// lines on refresh. The id ties everything together: it names the card widget, keys it in
// residents_ui.task_overview_cards, finds its route in the table and selects it when text is set.
// The panel has to be built first, since the refresh returns while the list pointer is null. A
// refresh reads the assignments once and derives the texts from that copy plus vitals, rooms,
// exploration and stock. Nothing here assigns anyone; the buttons call MainScreen's route methods.
struct TaskCardRow {
    QString id;
    const char* title;
    const char* icon;
    const char* action;
    Route route;
};

// The order here is the order of the cards on the panel. The refresh repeats the ids "explore",
// "treat" and "supply" as literals, so renaming one here without changing it there leaves that
// card on its placeholder text.
const TaskCardRow TASK_CARDS[] = {
    {game_ids::TASK_GUARD, "入口值守", "assets/game/items/item_crowbar_v1.png", "去安排",
     &MainScreen::_route_to_guard_assignment},
    {game_ids::TASK_COOK, "厨房做饭", "assets/game/items/item_canned_food_v1.png", "去安排",
     &MainScreen::_route_to_cook_assignment},
    {game_ids::TASK_REPAIR, "建设施工", "assets/game/items/item_toolbox_v1.png", "查看工坊",
     &MainScreen::_route_to_workshop},
    {"explore", "外出探索", "assets/game/items/item_pistol_v1.png", "查看地图",
     &MainScreen::_route_to_explore},
    {"treat", "治疗伤员", "assets/game/items/item_bandage_v1.png", "去治疗",
     &MainScreen::_route_to_treat_assignment},
    {"supply", "外出补给", "assets/game/items/item_clean_water_v1.png", "查看地图",
     &MainScreen::_route_to_supply_route},
};

const QColor STATUS_COLOR = QColor(0xcfd1cb);
const QColor CARD_FACE = QColor::fromRgbF(0.07, 0.085, 0.082, 0.92);
const QColor CARD_BORDER = QColor::fromRgbF(0.34, 0.31, 0.23, 0.6);
// Stands in both for an empty recommendation and for an id without a known name.
const QString NOBODY = QStringLiteral("无人");

// Returns a pointer into the static table, which stays valid for the whole run, or null for an
// unknown id.
const TaskCardRow* row_of(const QString& card_id) {
    for (const TaskCardRow& row : TASK_CARDS)
        if (card_id == row.id) return &row;
    return nullptr;
}

// A resident with no entry in the assignments counts as idle.
QString post_of(const Record& assignments, const QString& resident_id) {
    return rec::get_text(assignments, to_std(resident_id), game_ids::TASK_IDLE);
}

// Without a party list nobody counts as exploring.
bool is_exploring(MainScreen& main, const QString& resident_id) {
    return main.active_explorer_ids && main.active_explorer_ids->contains(resident_id);
}

// Takes the first match in resident order and does not compare candidates. The resident must be
// able to act, be outside the exploring party and be idle, so someone already cooking is not
// suggested. An empty result is shown as nobody by _res_name.
QString recommended_cook(MainScreen& main, const Record& assignments) {
    for (const QString& id : main._resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (vitals && vitals->can_act() && !is_exploring(main, id) &&
            post_of(assignments, id) == game_ids::TASK_IDLE)
            return id;
    }
    return QString();
}

QString repair_text(MainScreen& main, int builders) {
    const RoomLevelState* rooms = main.room_level_state;
    // With no upgrade running, the card says so even if residents are posted to construction.
    if (!rooms || rooms->active_upgrade_room_id.isEmpty()) return QStringLiteral("暂无工程");
    QString progress = QStringLiteral("剩余 %1 天").arg(rooms->construction_days_remaining);
    // The worker count is appended only when somebody is posted. With 2 builders and 3 days left,
    // the text holds the room's name, then 3 days, then 2 workers.
    if (builders > 0) progress += QStringLiteral(" · 工人 %1").arg(builders);
    return QStringLiteral("%1 · %2").arg(main._room_display_name(rooms->active_upgrade_room_id),
                                         progress);
}

// Reports just the first resident with an issue, in resident order; further cases appear once that
// one is resolved. Residents without vitals are skipped.
QString treat_text(MainScreen& main) {
    for (const QString& id : main._resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (!vitals) continue;
        const Record found = main._resident_issue_for_vitals(vitals);
        if (found.empty()) continue;
        return QStringLiteral("需处理：%1 · %2")
            .arg(main._res_name(id), rec::get_text(found, "type_label"));
    }
    return QStringLiteral("全员正常");
}

// The first place of the master list the party can go to today: a place searched out waits
// for its refresh and is not offered. Empty when every place waits.
QString explore_target(MainScreen& main) {
    // Without an exploration manager there is no availability to check, so the first place in the
    // list is returned.
    for (const QString& id : game_ids::LOCATION_IDS)
        if (!main.exploration_manager || main.exploration_manager->is_location_available(id))
            return main._location_display_name(id);
    return QString();
}

// Tomorrow's normal rations for everyone still alive, the dying and the party included.
QString supply_text(MainScreen& main, const Record& assignments) {
    const QString enough = QStringLiteral("明早食水够用");
    const DailySurvivalManager* rations = main.daily_survival_manager;
    if (!rations) return enough;
    Record policies = Record::object();
    for (const QString& id : main._resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (vitals && !vitals->is_dead) policies[to_std(id)] = to_std(DailySurvivalManager::POLICY_NORMAL);
    }
    const QString water = QStringLiteral("water");
    const QString food = QStringLiteral("food");
    // Uses the same weather multiplier, cook units and kitchen reduction as the ration panel's
    // forecast. Change them in both places, or the card and the panel will disagree about
    // tomorrow.
    const int water_needed =
        rations->required_units(water, policies, main._weather_water_consumption_multiplier());
    const int food_needed =
        rations->required_units(food, policies, 1.0, main._effective_kitchen_cook_units(assignments),
                                main._kitchen_passive_food_reduction());
    const int water_held = rations->available_units(water, main.inventory);
    const int food_held = rations->available_units(food, main.inventory);
    // Both resources must be covered for the short text. Otherwise both numbers are printed, with
    // 0 for the one that suffices: water at 5 of 8 and food at 10 of 6 gives 3 and 0.
    if (water_held >= water_needed && food_held >= food_needed) return enough;
    return QStringLiteral("缺水 %1 · 缺食 %2")
        .arg(std::max(water_needed - water_held, 0))
        .arg(std::max(food_needed - food_held, 0));
}

}  // namespace

// Needs a section that already has a layout and does nothing without one. headed_panel supplies
// the panel and returns its column through the pointer, and the list of cards goes below the
// header.
void _build_task_overview_panel(MainScreen& main, QWidget* overview_section) {
    if (!overview_section || !overview_section->layout()) return;
    ResidentsUi& ui = main.residents_ui;
    QVBoxLayout* column = nullptr;
    StylePanel* panel = main_screen_management::headed_panel(
        main, QStringLiteral("TaskOverviewPanel"), QStringLiteral("今日任务"),
        QStringLiteral("点任务安排对应人员"), &column);

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("TaskOverviewList"));
    auto* list_layout = new QVBoxLayout(list);
    list_layout->setContentsMargins(0, 0, 0, 0);
    list_layout->setSpacing(12);
    column->addWidget(list);

    // Drops card pointers left from an earlier build before new ones are stored.
    ui.task_overview_cards.clear();
    for (const TaskCardRow& row : TASK_CARDS) {
        // The record carries the texts and the icon path but not the route, which is a member
        // function pointer; the card builder looks that up again by id.
        Record def = Record::object();
        def["id"] = to_std(row.id);
        def["title"] = row.title;
        def["icon"] = row.icon;
        def["action"] = row.action;
        QWidget* card = main._build_task_overview_card(def);
        list_layout->addWidget(card);
        ui.task_overview_cards.insert(row.id, card);
    }
    // This pointer tells the refresh that the panel exists.
    ui.task_overview_list = list;
    overview_section->layout()->addWidget(panel);
}

// Creates one card from its record and returns it without a parent, so the caller has to place it
// in a layout. Registering it under its id is also left to the caller.
QWidget* _build_task_overview_card(MainScreen& main, const Record& def) {
    const QString id = rec::get_text(def, "id");
    StyleBox face = main._panel_style(CARD_FACE, CARD_BORDER, 10, 10, 10, 10);
    face.border_width = QMargins(1, 1, 1, 1);
    auto* card = new StylePanel(face);
    card->setObjectName(QStringLiteral("TaskCard_%1").arg(id));
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(18);

    auto* picture = new TintedPicture;
    picture->setObjectName(QStringLiteral("Icon"));
    picture->set_fit(TintedPicture::Fit::KeepAspect);
    picture->set_image(main._load_runtime_texture(rec::get_text(def, "icon")));
    picture->setFixedSize(76, 76);
    pointer_mode::set(picture, PointerMode::Ignore);
    row->addWidget(picture, 0, Qt::AlignVCenter);

    auto* texts = new QWidget;
    texts->setObjectName(QStringLiteral("Texts"));
    auto* texts_layout = new QVBoxLayout(texts);
    texts_layout->setContentsMargins(0, 0, 0, 0);
    texts_layout->setSpacing(4);
    KitLabel* title = main._body_label(rec::get_text(def, "title"));
    title->setObjectName(QStringLiteral("Title"));
    title->set_color(MainScreen::COLOR_BRASS);
    pixel_font::set_text_size(title, 32);
    texts_layout->addWidget(title);
    KitLabel* status = main._body_label(QStringLiteral("等待刷新"));
    // _set_task_card finds the label by this name, so the two must stay the same. The placeholder
    // text stands until the first refresh.
    status->setObjectName(QStringLiteral("Status"));
    status->setWordWrap(true);
    status->set_color(STATUS_COLOR);
    pixel_font::set_text_size(status, 28);
    texts_layout->addWidget(status);
    row->addWidget(texts, 1);

    KitButton* button = main._button(rec::get_text(def, "action"),
                                     QStringLiteral("TaskAction_%1").arg(id));
    button->set_text_alignment(Qt::AlignCenter);
    button->setMinimumWidth(200);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    // An id that is not in the table still gets a card, but its button has no action.
    if (const TaskCardRow* known = row_of(id)) {
        MainScreen* screen = &main;
        const Route route = known->route;
        // The lambda holds copies of the screen pointer and the route, so it does not depend on
        // this function's locals. With the button as context object, the connection ends when the
        // button is destroyed; the screen has to live at least as long as the button.
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [screen, route] { (screen->*route)(); });
    }
    row->addWidget(button, 0, Qt::AlignVCenter);
    return card;
}

// Takes the assignments once, so the counts, the suggested cook and the supply forecast describe
// the same moment.
void _refresh_task_overview_panel(MainScreen& main) {
    if (!main.residents_ui.task_overview_list) return;
    const Record assignments = main._get_task_assignments();
    const int guards = main._task_count(assignments, game_ids::TASK_GUARD);
    const int cooks = main._task_count(assignments, game_ids::TASK_COOK);
    const int builders = main._task_count(assignments, game_ids::TASK_REPAIR);

    main._set_task_card(game_ids::TASK_GUARD, QStringLiteral("已派 %1 · 推荐 %2")
                                                     .arg(guards)
                                                     .arg(main._res_name(main._recommended_guard_id())));
    main._set_task_card(game_ids::TASK_COOK,
                        QStringLiteral("已派 %1 · 推荐 %2")
                            .arg(cooks)
                            .arg(main._res_name(recommended_cook(main, assignments))));
    main._set_task_card(game_ids::TASK_REPAIR, repair_text(main, builders));
    // Free hands are those able to act minus guards, cooks and builders: 7 able, with 2, 1 and 1
    // posted, leaves 3. People resting or organizing the store still count as free. The floor at 0
    // keeps a negative number off the card if the posts outnumber those able to act.
    const int free_hands =
        std::max(main._count_actionable(assignments) - guards - cooks - builders, 0);
    const QString target = explore_target(main);
    // An empty target means that no place is open today, and the card then says that the places
    // are waiting for their refresh.
    main._set_task_card(QStringLiteral("explore"),
                        QStringLiteral("%1 · 队伍空闲 %2 人")
                            .arg(target.isEmpty() ? QStringLiteral("各地点都在等待刷新") : target)
                            .arg(free_hands));
    main._set_task_card(QStringLiteral("treat"), treat_text(main));
    main._set_task_card(QStringLiteral("supply"), supply_text(main, assignments));
}

// An unknown id or a card without the label is ignored, so a call before the panel is built has no
// effect.
void _set_task_card(MainScreen& main, const QString& task_id, const QString& text) {
    QWidget* card = main.residents_ui.task_overview_cards.value(task_id);
    if (!card) return;
    // findChild searches nested children as well, which is needed because the label sits inside
    // the card's "Texts" widget.
    if (auto* status = card->findChild<KitLabel*>(QStringLiteral("Status"))) status->setText(text);
}

// Covers two cases with the same word: an empty id, as when no one can be recommended, and an id
// missing from the name table.
QString _res_name(MainScreen& main, const QString& resident_id) {
    Q_UNUSED(main);
    if (resident_id.isEmpty()) return NOBODY;
    return ResidentRosterTables::RESIDENT_NAMES().value(resident_id, NOBODY);
}

// Counts residents who could take a job today, whatever post they hold now; the caller subtracts
// those already at work.
int _count_actionable(MainScreen& main, const Record& assignments) {
    int count = 0;
    for (const QString& id : main._resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (!vitals || !vitals->can_act() || is_exploring(main, id)) continue;
        // Being in the exploring party and holding the away post come from two different sources,
        // so both are checked and either one excludes the resident.
        if (post_of(assignments, id) == game_ids::TASK_AWAY) continue;
        ++count;
    }
    return count;
}

}  // namespace main_screen_management
