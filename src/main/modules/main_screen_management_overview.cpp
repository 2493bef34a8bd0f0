// Today's page: on the first day one decision panel in place of the ordinary panels, otherwise
// the task cards, the goal log, the three summary cards and the duty row; from the second day a
// recap of the first night.

#include "main/modules/main_screen_management.h"
#include "main/modules/main_screen_management_panels.h"

#include "main/main_screen.h"

#include "building/room_level_state.h"
#include "common/game_ids.h"
#include "defense/shelter_gate_state.h"
#include "goals/player_goal_definition.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "main/modules/main_screen_shell.h"
#include "main/resident_roster_tables.h"
#include "survival/daily_survival_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/node_path.h"
#include "ui/fill_parent.h"
#include "ui/pixel_font.h"
#include "ui/pointer_mode.h"
#include "ui/style_panel.h"
#include "ui/tinted_picture.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace main_screen_management {

namespace {

// Resource ids handed to required_units and available_units. The day-one snapshot and the supply
// card both pass these two constants, so their figures refer to the same stocks.
const QString WATER = QStringLiteral("water");
const QString FOOD = QStringLiteral("food");
const QColor GOAL_LOG_SHADE = QColor::fromRgbF(0.025, 0.035, 0.033, 0.76);
// Order and length both matter in _refresh_management_overview: the first room here with a
// non-empty upgrade rule becomes the project named on the bed card, and the count of raised rooms
// is divided by a literal 4. Adding or dropping a room means changing that 4 in the tooltip and in
// the bar as well.
const QStringList OVERVIEW_ROOMS = {game_ids::ROOM_KITCHEN, game_ids::ROOM_HALL,
                                    game_ids::ROOM_WORKSHOP, game_ids::ROOM_BEDROOM};

// The path is walked by object name from the card down, so it has to match the tree the card
// builder made: day-one cards use Content/Copy/Summary, the summary cards Margin/Content/Summary.
// A null card gives a null label, which set_summary accepts.
KitLabel* card_summary(QWidget* card, const char* path) {
    return card ? find_node_as<KitLabel>(card, QString::fromLatin1(path)) : nullptr;
}

// Maps each living resident to the normal policy, so that required_units answers what a full
// ration for everyone alive would cost. Residents without vitals and the dead are left out, while
// a dying resident still counts. With three ids of which one is dead, the record has two entries
// and living becomes 2.
Record normal_policies(MainScreen& main, int* living = nullptr) {
    Record policies = Record::object();
    int count = 0;
    for (const QString& id : main._resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (!vitals || vitals->is_dead) continue;
        policies[id.toStdString()] = to_std(game_ids::POLICY_NORMAL);
        ++count;
    }
    if (living) *living = count;
    return policies;
}

// An id outside the table reads the same as idle, so a new task shows as 待命 until it gets a row
// here. The table is static and is built once, on the first call.
QString duty_word(const QString& task_id) {
    static const QHash<QString, QString> words = {
        {game_ids::TASK_IDLE, QStringLiteral("待命")},
        {game_ids::TASK_REST, QStringLiteral("休息")},
        {game_ids::TASK_GUARD, QStringLiteral("值守")},
        {game_ids::TASK_COOK, QStringLiteral("做饭")},
        {game_ids::TASK_REPAIR, QStringLiteral("维修")},
        {game_ids::TASK_ORGANIZE, QStringLiteral("整理")},
        {game_ids::TASK_AWAY, QStringLiteral("外出")}};
    return words.value(task_id, QStringLiteral("待命"));
}

// The recap differs from the duty row in one word: repair reads as 施工, to agree with the recap's
// line about building work. Other tasks go through duty_word, its fallback included.
QString recap_word(const QString& task_id) {
    if (task_id == game_ids::TASK_REPAIR) return QStringLiteral("施工");
    return duty_word(task_id);
}

// A weather id without a label is shown as the raw id rather than as nothing.
QString forecast_name(const QString& weather_id) {
    return main_screen_shell::WEATHER_LABELS().value(weather_id, weather_id);
}

// Builds the panel once and keeps pointers to it in management_ui. It sets neither the summaries
// nor the visibility; both come from _refresh_day_one_decision. The page must already have a
// layout, because the panel is added through page->layout(), which also makes the page its parent.
void build_day_one_panel(MainScreen& main, QWidget* page) {
    ManagementUi& ui = main.management_ui;
    auto* panel = new StylePanel(main._information_panel_style());
    panel->setObjectName(QStringLiteral("DayOneDecisionPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 22, 28, 22);
    column->setSpacing(14);
    KitLabel* heading = main._section_label(QStringLiteral("今天只能优先一件事"));
    heading->set_color(MainScreen::COLOR_BRASS);
    column->addWidget(heading);
    KitLabel* line = main._body_label(QStringLiteral("选一项先处理；其他问题会留到明天。"));
    line->set_color(MainScreen::COLOR_MUTED);
    pixel_font::set_text_size(line, 28);
    column->addWidget(line);
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("DayOneDecisionGrid"));
    auto* grid_layout = new QVBoxLayout(grid);
    grid_layout->setContentsMargins(0, 0, 0, 0);
    grid_layout->setSpacing(14);
    // The click handlers hold this pointer by value, so the screen has to outlive the cards.
    MainScreen* screen = &main;
    const auto& icons = MANAGEMENT_ICON_PATHS();
    StylePanel* supply = main._day_one_pressure_card(
        QStringLiteral("明早食水"), QStringLiteral("DayOneSupplyCard"), QStringLiteral("外出补给"),
        icons.value(QStringLiteral("supply")), [screen] { screen->_open_day_one_supply_route(); });
    StylePanel* defense = main._day_one_pressure_card(
        QStringLiteral("今晚入口"), QStringLiteral("DayOneDefenseCard"), QStringLiteral("安排值守"),
        icons.value(QStringLiteral("defense")),
        [screen] { screen->_open_day_one_defense_route(); });
    StylePanel* collector = main._day_one_pressure_card(
        QStringLiteral("明日降雨"), QStringLiteral("DayOneCollectorCard"),
        QStringLiteral("安排施工"), QStringLiteral("assets/game/items/item_clean_water_v1.png"),
        [screen] { screen->_open_day_one_collector_route(); });
    for (StylePanel* card : {supply, defense, collector}) grid_layout->addWidget(card);
    column->addWidget(grid);
    // Kept so that a refresh can write the text without searching the tree again. The three labels
    // match the water and food gap, the guard count and the collector state in the day-one
    // snapshot.
    ui.day_one_supply_summary = card_summary(supply, "Content/Copy/Summary");
    ui.day_one_defense_summary = card_summary(defense, "Content/Copy/Summary");
    ui.day_one_collector_summary = card_summary(collector, "Content/Copy/Summary");
    ui.day_one_decision_panel = panel;
    ui.day_one_decision_grid = grid;
    page->layout()->addWidget(panel);
}

// The current goal over the yard art: its picture, title, two lines of description, the bar and
// the progress line, and the two ways on (the route overlay, the goal's place).
void build_goal_log_panel(MainScreen& main, QWidget* page) {
    ManagementUi& ui = main.management_ui;
    GoalsUi& goals = main.goals_ui;
    StyleBox face = main._information_panel_style();
    face.border = MainScreen::COLOR_BRASS;
    face.border_width = QMargins(2, 2, 2, 2);
    auto* panel = new StylePanel(face);
    panel->setObjectName(QStringLiteral("PlayerGoalLogPanel"));
    panel->setMinimumHeight(380);
    // The backdrop goes in before the border, the picture frame and the texts. Qt puts a newly
    // added child above its earlier siblings, so adding the backdrop later could cover them.
    main._add_management_backdrop(panel, MANAGEMENT_ART_PATHS().value(QStringLiteral("goal")),
                                  GOAL_LOG_SHADE);
    // The art covers the panel's own border; the brass frame is drawn again above it.
    StyleBox rim = face;
    // Only the frame may be drawn here: with the face's own background this widget would hide the
    // art underneath it.
    rim.background = Qt::transparent;
    auto* border = new StylePanel(rim, panel);
    border->setObjectName(QStringLiteral("PlayerGoalLogBorder"));
    // The border is stretched over the whole panel, so it is kept out of pointer handling.
    pointer_mode::set(border, PointerMode::Ignore);
    keep_filling_parent(border);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(28, 26, 28, 26);
    row->setSpacing(24);

    StyleBox frame_face = main._panel_style(QColor::fromRgbF(0.04, 0.05, 0.05, 0.85),
                                            MainScreen::COLOR_BRASS, 8, 8, 8, 8);
    frame_face.border_width = QMargins(2, 2, 2, 2);
    auto* frame = new StylePanel(frame_face);
    frame->setObjectName(QStringLiteral("PlayerGoalLogIconFrame"));
    frame->setFixedSize(168, 168);
    pointer_mode::set(frame, PointerMode::Ignore);
    auto* frame_layout = new QVBoxLayout(frame);
    frame_layout->setContentsMargins(14, 14, 14, 14);
    auto* icon = new TintedPicture;
    icon->setObjectName(QStringLiteral("PlayerGoalLogIcon"));
    icon->set_fit(TintedPicture::Fit::KeepAspect);
    icon->set_image(main._load_runtime_texture(QStringLiteral("assets/game/items/item_pistol_v1.png")));
    frame_layout->addWidget(icon);
    row->addWidget(frame, 0, Qt::AlignTop);

    auto* texts = new QWidget;
    texts->setObjectName(QStringLiteral("PlayerGoalLogTexts"));
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    KitLabel* heading = main._section_label(QStringLiteral("当前目标"));
    heading->set_color(MainScreen::COLOR_BRASS);
    column->addWidget(heading);
    // The labels start empty and are handed to goals_ui at the end of this function; nothing in
    // this builder fills them. One line for the title, two for the description and one for the
    // progress, each elided, stop a long goal text from stretching the panel.
    KitLabel* title = main._body_label(QString());
    title->setObjectName(QStringLiteral("PlayerGoalLogTitle"));
    pixel_font::set_text_size(title, 40);
    title->set_max_lines(1);
    title->set_elide(true);
    column->addWidget(title);
    KitLabel* description = main._body_label(QString());
    description->setObjectName(QStringLiteral("PlayerGoalLogDescription"));
    description->set_color(MainScreen::COLOR_MUTED);
    pixel_font::set_text_size(description, 28);
    description->set_max_lines(2);
    description->set_elide(true);
    column->addWidget(description);
    KitProgressBar* bar = main._goal_progress_bar(QStringLiteral("PlayerGoalLogProgressBar"));
    bar->setMinimumHeight(22);
    column->addWidget(bar);
    KitLabel* progress = main._body_label(QString());
    progress->setObjectName(QStringLiteral("PlayerGoalLogProgress"));
    progress->set_color(MainScreen::COLOR_BRASS);
    pixel_font::set_text_size(progress, 26);
    progress->setWordWrap(false);
    progress->set_max_lines(1);
    progress->set_elide(true);
    column->addWidget(progress);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(14);
    MainScreen* screen = &main;
    KitButton* route = main._button(QStringLiteral("查看路线"), QStringLiteral("PlayerGoalRouteButton"));
    route->set_text_alignment(Qt::AlignCenter);
    // The button is also the context object of the connection, so the handler goes away together
    // with the button.
    QObject::connect(route, &QAbstractButton::clicked, route,
                     [screen] { screen->_toggle_goal_center(); });
    KitButton* go = main._button(QStringLiteral("前往"), QStringLiteral("PlayerGoalLogActionButton"));
    go->set_text_alignment(Qt::AlignCenter);
    go->set_elide_text(true);
    QObject::connect(go, &QAbstractButton::clicked, go, [screen] { screen->_go_to_current_goal(); });
    // Equal stretch splits the row evenly whatever the captions' lengths; the second button elides
    // its caption instead of taking more room.
    buttons->addWidget(route, 1);
    buttons->addWidget(go, 1);
    column->addLayout(buttons);

    KitLabel* chapters = main._body_label(QString());
    chapters->setObjectName(QStringLiteral("PlayerGoalChapterProgress"));
    // A hidden widget takes no space in a Qt layout, so the column closes up under the buttons
    // while this label is hidden.
    chapters->hide();
    column->addWidget(chapters);
    // The texts get all the stretch and the picture frame none, so extra width goes to the words
    // while the frame stays 168 by 168.
    row->addWidget(texts, 1);

    goals.goal_log_icon = icon;
    goals.goal_log_title = title;
    goals.goal_log_description = description;
    goals.goal_log_progress_bar = bar;
    goals.goal_log_progress = progress;
    goals.goal_route_button = route;
    goals.goal_log_action_button = go;
    goals.goal_chapters_label = chapters;
    ui.management_goal_panel = panel;
    page->layout()->addWidget(panel);
}

// A vertical stack of three cards, despite the word grid. The first two name the management tab
// and a section and pass no action of their own. The bed card passes a handler that opens the
// bedroom's tasks instead.
void build_summary_grid(MainScreen& main, QWidget* page) {
    ManagementUi& ui = main.management_ui;
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("ManagementOverviewGrid"));
    auto* layout = new QVBoxLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    const auto& art = MANAGEMENT_ART_PATHS();
    const auto& icons = MANAGEMENT_ICON_PATHS();
    MainScreen* screen = &main;
    StylePanel* supply = main._management_summary_card(
        QStringLiteral("明早食水"), QStringLiteral("ManagementSupplyCard"),
        QStringLiteral("查看资源"), MainScreen::MANAGEMENT_SECTION_SURVIVAL,
        art.value(QStringLiteral("supply")), icons.value(QStringLiteral("supply")),
        MainScreen::TAB_MANAGEMENT, nullptr);
    StylePanel* defense = main._management_summary_card(
        QStringLiteral("地表防线"), QStringLiteral("ManagementDefenseCard"),
        QStringLiteral("查看防线"), MainScreen::MANAGEMENT_SECTION_SURVIVAL,
        art.value(QStringLiteral("defense")), icons.value(QStringLiteral("defense")),
        MainScreen::TAB_MANAGEMENT, nullptr);
    StylePanel* beds = main._management_summary_card(
        QStringLiteral("床位状态"), QStringLiteral("ManagementBedCapacityCard"),
        QStringLiteral("查看卧室"), MainScreen::MANAGEMENT_SECTION_OVERVIEW,
        art.value(QStringLiteral("supply")), icons.value(QStringLiteral("survival")),
        MainScreen::TAB_STATUS,
        [screen] { screen->_open_shelter_room_tasks(game_ids::ROOM_BEDROOM); });
    for (StylePanel* card : {supply, defense, beds}) layout->addWidget(card);
    ui.management_supply_summary = card_summary(supply, "Margin/Content/Summary");
    ui.management_defense_summary = card_summary(defense, "Margin/Content/Summary");
    // This field holds the bed card's label, whatever its name suggests:
    // _refresh_management_overview writes the beds, the living count and the next building project
    // into it.
    ui.management_research_summary = card_summary(beds, "Margin/Content/Summary");
    ui.management_overview_grid = grid;
    page->layout()->addWidget(grid);
}

// Makes one button for each id in RESIDENT_IDS up front. A refresh only shows, hides and relabels
// them, so a resident whose id is not in that list gets no portrait here.
void build_duty_panel(MainScreen& main, QWidget* page) {
    ManagementUi& ui = main.management_ui;
    QVBoxLayout* column = nullptr;
    StylePanel* panel = headed_panel(main, QStringLiteral("ManagementDutyPanel"),
                                     QStringLiteral("今夜人员"), QStringLiteral("点击头像派工"),
                                     &column);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    MainScreen* screen = &main;
    for (const QString& id : game_ids::RESIDENT_IDS) {
        KitButton* button = main._image_card_button(ResidentRosterTables::display_name_of(id),
                                                    QStringLiteral("ManagementDuty_%1").arg(id));
        main._apply_button_icon(button, ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(id),
                                72);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        // A full roster shares the row too, each portrait narrowed, rather than pushing the
        // whole page past the screen's edge.
        button->setMinimumWidth(1);
        button->set_text_alignment(Qt::AlignCenter);
        pixel_font::set_text_size(button, 26);
        // Hidden until a refresh finds vitals for this id, so the row does not show residents the
        // current game lacks.
        button->hide();
        // The id is captured by value because the handler runs long after the loop variable is
        // gone.
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [screen, id] { screen->_open_resident_tasks(id); });
        // Keyed by resident id: the refresh walks this map and uses the key to look up vitals,
        // assignment and name.
        ui.management_resident_buttons.insert(id, button);
        row->addWidget(button);
    }
    column->addLayout(row);
    ui.management_duty_panel = panel;
    page->layout()->addWidget(panel);
}

// Starts hidden with an empty label. _refresh_day_one_decision reveals it from day two on and
// writes the text that _first_night_recap_text composes.
void build_recap_panel(MainScreen& main, QWidget* page) {
    ManagementUi& ui = main.management_ui;
    StyleBox face = main._information_panel_style();
    face.border = MainScreen::COLOR_BRASS;
    face.border_width = QMargins(2, 2, 2, 2);
    auto* panel = new StylePanel(face);
    panel->setObjectName(QStringLiteral("FirstNightRecapPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 22, 28, 22);
    column->setSpacing(12);
    KitLabel* heading = main._section_label(QStringLiteral("第一个夜晚留下了什么"));
    heading->set_color(MainScreen::COLOR_BRASS);
    column->addWidget(heading);
    ui.first_night_recap_label = main._body_label(QString());
    ui.first_night_recap_label->setObjectName(QStringLiteral("FirstNightRecapLabel"));
    pixel_font::set_text_size(ui.first_night_recap_label, 28);
    column->addWidget(ui.first_night_recap_label);
    panel->hide();
    ui.first_night_recap_panel = panel;
    page->layout()->addWidget(panel);
}

// The settled flag picks the colour alone: true marks a matter that needs no more attention today,
// false keeps the plain text colour. A null label is passed over, so callers need not test the
// stored pointers.
void set_summary(KitLabel* label, const QString& text, bool settled) {
    if (!label) return;
    label->setText(text);
    label->set_color(settled ? COLOR_SOFT_GOOD : MainScreen::COLOR_TEXT);
}

// Takes a percentage from 0 to 100, not a fraction. Out-of-range values are clamped and the rest
// rounded to the nearest whole number, so 66.7 sets 67. A null card, or one without a bar named
// Progress, is left alone.
void set_card_bar(QWidget* card, double value) {
    if (!card) return;
    if (auto* bar = card->findChild<KitProgressBar*>(QStringLiteral("Progress")))
        bar->setValue(int(std::lround(std::clamp(value, 0.0, 100.0))));
}

// Climbs from the label to the nearest widget whose object name ends in Card, for example from
// Summary through Content and Margin to ManagementSupplyCard. It returns null if the top is
// reached first. The tooltips and bars depend on that suffix, so no container between label and
// card may have a name ending the same way.
QWidget* card_of(KitLabel* summary) {
    QWidget* node = summary;
    while (node && !node->objectName().endsWith(QStringLiteral("Card")))
        node = node->parentWidget();
    return node;
}

}  // namespace

// Returns a panel without a parent, with the heading row already in its column; the caller fills
// in the rest through column_out and adds the panel to a page. column_out is written without a
// test and must not be null.
StylePanel* headed_panel(MainScreen& main, const QString& name, const QString& title,
                         const QString& hint_text, QVBoxLayout** column_out) {
    auto* panel = new StylePanel(main._information_panel_style());
    panel->setObjectName(name);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 22, 28, 22);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    // The title takes all the stretch, which pushes the hint against the right edge.
    header->addWidget(main._section_label(title), 1);
    KitLabel* hint = main._body_label(hint_text);
    hint->setWordWrap(false);
    hint->set_color(MainScreen::COLOR_MUTED);
    hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pixel_font::set_text_size(hint, 26);
    header->addWidget(hint);
    column->addLayout(header);
    *column_out = column;
    return panel;
}

// The order of the calls is the order of the panels from top to bottom, as each one is appended to
// the page's layout. A null page builds nothing, and the refresh functions then stop at their own
// null tests.
void build_overview_panels(MainScreen& main, QWidget* page) {
    if (!page) return;
    build_day_one_panel(main, page);
    main._build_task_overview_panel(page);
    build_goal_log_panel(main, page);
    build_summary_grid(main, page);
    build_duty_panel(main, page);
    build_recap_panel(main, page);
}

// The first day's decision panel stands in for today's ordinary panels while the first night's
// goal is open on day one.
bool _day_one_active(MainScreen& main) {
    // Without a goal manager or a current goal the answer is false, and the ordinary panels are
    // shown. The same happens on day one itself as soon as another goal becomes current.
    const PlayerGoalDefinition* goal =
        main.goal_manager ? main.goal_manager->current_definition() : nullptr;
    return MainScreen::_calendar_absolute_day(main._get_calendar()) == 1 && goal &&
           goal->goal_id == QStringLiteral("survive_first_night");
}

// Gathers in one record what the three decision cards need and changes nothing on screen. Without
// a survival manager the four water and food counts are 0, and so are both gaps.
Record _day_one_decision_snapshot(MainScreen& main) {
    const Record assignments = main._get_task_assignments();
    const Record policies = normal_policies(main);
    Record s = Record::object();
    const DailySurvivalManager* rations = main.daily_survival_manager;
    // Water need is scaled by the weather multiplier. Food need passes 1.0 in that place and takes
    // account of the cooks on duty and the kitchen's passive reduction instead.
    // _refresh_management_overview repeats both calls, so a change to the arguments has to be made
    // in both places or the two views will disagree.
    const int water_required =
        rations
            ? rations->required_units(WATER, policies, main._weather_water_consumption_multiplier())
            : 0;
    const int food_required =
        rations ? rations->required_units(FOOD, policies, 1.0,
                                          main._effective_kitchen_cook_units(assignments),
                                          main._kitchen_passive_food_reduction())
                : 0;
    const int water_available = rations ? rations->available_units(WATER, main.inventory) : 0;
    const int food_available = rations ? rations->available_units(FOOD, main.inventory) : 0;
    // Here the rain collector is the kitchen at level 2. Started is also true once it is built, so
    // a reader of the record must test built before started.
    const bool built = main.room_level_at_least(game_ids::ROOM_KITCHEN, 2);
    const RoomLevelState* rooms = main.room_level_state;
    const bool started =
        built || (rooms && rooms->active_upgrade_room_id == game_ids::ROOM_KITCHEN);
    // Without an upgrade rule the answer stays equal to built. With a rule it is worked out
    // afresh: there must be an inventory, and every listed material must be held in full, so
    // needing 5 and holding 4 gives false. A kitchen already at level 2 with a further rule
    // therefore reports on that next upgrade.
    bool available = built;
    const Record rule = rooms ? rooms->upgrade_rule(game_ids::ROOM_KITCHEN) : Record::object();
    if (!rule.empty()) {
        available = main.inventory != nullptr;
        const Record costs = rec::get_record(rule, "material_costs");
        for (const auto& [item_id, units] : costs.items()) {
            if (!available) break;
            if (main.inventory->get_quantity(QString::fromStdString(item_id)) <
                rec::to_int(units, 0))
                available = false;
        }
    }
    const auto forecast = main._forecast_weather_definition();
    s["active"] = main._day_one_active();
    s["water_available"] = water_available;
    s["water_required"] = water_required;
    // A surplus counts as no gap: needing 4 with 1 in stock gives 3, needing 4 with 6 in stock
    // gives 0. The supply card can then test both gaps against zero.
    s["water_gap"] = std::max(water_required - water_available, 0);
    s["food_available"] = food_available;
    s["food_required"] = food_required;
    s["food_gap"] = std::max(food_required - food_available, 0);
    s["guard_count"] = main._task_count(assignments, game_ids::TASK_GUARD);
    s["collector_built"] = built;
    s["collector_started"] = started;
    s["collector_available"] = available;
    s["forecast_weather_id"] = (forecast ? forecast->weather_id : QString()).toStdString();
    return s;
}

// Switches the page between its two faces first, and only then writes the card texts. The
// visibility part has to run on inactive days too, since it is what brings the ordinary panels
// back.
void _refresh_day_one_decision(MainScreen& main) {
    ManagementUi& ui = main.management_ui;
    if (!ui.day_one_decision_panel) return;
    const bool active = main._day_one_active();
    ui.day_one_decision_panel->setVisible(active);
    for (QWidget* panel :
         {ui.management_goal_panel, ui.management_overview_grid, ui.management_duty_panel})
        if (panel) panel->setVisible(!active);
    // The task panel has no pointer in management_ui used here, so it is looked up by name among
    // the page's direct children. Wrapping it in another container or renaming it would leave it
    // showing beside the decision panel.
    if (QWidget* page = ui.day_one_decision_panel->parentWidget())
        if (auto* tasks = page->findChild<QWidget*>(QStringLiteral("TaskOverviewPanel"),
                                                    Qt::FindDirectChildrenOnly))
            tasks->setVisible(!active);
    const qint64 day = MainScreen::_calendar_absolute_day(main._get_calendar());
    // The recap depends on the day alone, not on whether the first-night goal is still open. Its
    // text is composed again at every refresh from current values, so energy and duties follow the
    // game as it goes on.
    if (ui.first_night_recap_panel) ui.first_night_recap_panel->setVisible(day >= 2);
    if (ui.first_night_recap_label)
        ui.first_night_recap_label->setText(main._first_night_recap_text());
    // The decision cards are written while they show: a load back into day one draws them.
    if (!active) return;

    const Record s = main._day_one_decision_snapshot();
    const qint64 water_gap = rec::get_int(s, "water_gap");
    const qint64 food_gap = rec::get_int(s, "food_gap");
    // Both gaps must be closed for the settled colour. With water short by 2 and food covered, the
    // card still reads 水缺2 · 食缺0 in the plain colour.
    if (water_gap == 0 && food_gap == 0)
        set_summary(ui.day_one_supply_summary, QStringLiteral("已补足 · 明早正常配给"), true);
    else
        set_summary(
            ui.day_one_supply_summary,
            QStringLiteral("水缺%1 · 食缺%2\n不补：明早节省配给").arg(water_gap).arg(food_gap),
            false);
    const qint64 guards = rec::get_int(s, "guard_count");
    if (guards > 0)
        set_summary(ui.day_one_defense_summary, QStringLiteral("已有%1人值守入口").arg(guards),
                    true);
    else
        set_summary(ui.day_one_defense_summary, QStringLiteral("入口0人值守\n留守：少1个岗位"),
                    false);
    const QString forecast = forecast_name(rec::get_text(s, "forecast_weather_id"));
    // The tests run from the furthest state back. A built collector also counts as started, so
    // testing started first would report finished work as still under way. Work under way is shown
    // as settled, while having the materials ready is not, because the choice is still open.
    if (rec::get_flag(s, "collector_built"))
        set_summary(ui.day_one_collector_summary, QStringLiteral("已建成 · %1可收水").arg(forecast),
                    true);
    else if (rec::get_flag(s, "collector_started"))
        set_summary(ui.day_one_collector_summary, QStringLiteral("已开工 · 占1名建设居民"), true);
    else if (rec::get_flag(s, "collector_available"))
        set_summary(ui.day_one_collector_summary,
                    QStringLiteral("明日%1 · 材料齐全\n开工：占1人 · 耗尽建材").arg(forecast),
                    false);
    else
        set_summary(ui.day_one_collector_summary,
                    QStringLiteral("明日%1\n集水设施缺材料").arg(forecast), false);
}

// Before day two the result is an empty string. Afterwards it is four lines in a fixed order:
// rations, defense, rain collector, people.
QString _first_night_recap_text(MainScreen& main) {
    if (MainScreen::_calendar_absolute_day(main._get_calendar()) < 2) return QString();
    const DailySurvivalManager* rations = main.daily_survival_manager;
    // The shortage wording is the default. It is replaced only when there is a survival manager,
    // no shortage is pending and a last report exists, so a night not yet accounted for does not
    // read as settled.
    QString ration_line = QStringLiteral("配给：仍有短缺待你分配");
    if (rations && !rations->has_pending_shortage() && !rations->last_report.empty()) {
        bool saved = false;
        // The record is nested by resource and then by resident. A single policy other than
        // normal, for any resident and either resource, is enough to choose the wording about
        // saving rations. Entries that are not objects are skipped.
        for (const auto& [resource, by_resident] : rations->last_policy_by_resource.items()) {
            (void)resource;
            if (!by_resident.is_object()) continue;
            for (const auto& [id, policy] : by_resident.items()) {
                (void)id;
                if (rec::to_text(policy) != game_ids::POLICY_NORMAL) saved = true;
            }
        }
        ration_line = QStringLiteral("配给：%1")
                          .arg(saved ? QStringLiteral("用节省口粮换过了短缺")
                                     : QStringLiteral("两人都得到正常口粮"));
    }
    const Record assignments = main._get_task_assignments();
    const int guards = main._task_count(assignments, game_ids::TASK_GUARD);
    const QString defense_line =
        QStringLiteral("防线：%1")
            .arg(guards > 0 ? QStringLiteral("%1人继续值守入口").arg(guards)
                            : QStringLiteral("首夜无人值守，入口风险仍在"));
    // The same level and active-upgrade tests as in the day-one snapshot, again with built taking
    // precedence. A kitchen at level 2 that is being raised further still reads as built.
    QString collector_line = QStringLiteral("集雨：没有开工，错过这次降雨产出");
    if (main.room_level_at_least(game_ids::ROOM_KITCHEN, 2))
        collector_line = QStringLiteral("集雨：设施已经建成，后续降雨可转为净水补给");
    else if (main.room_level_state &&
             main.room_level_state->active_upgrade_room_id == game_ids::ROOM_KITCHEN)
        collector_line = QStringLiteral("集雨：工程仍在施工，占用建设居民");
    QStringList people;
    for (const QString& id : main._resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (!vitals || vitals->is_dead) continue;
        // Energy is rounded to a whole number, so 72.6 appears as 73. A resident without an entry
        // in the assignments is described as idle.
        people << QStringLiteral("%1精力%2（%3）")
                      .arg(ResidentRosterTables::display_name_of(id))
                      .arg(std::lround(vitals->energy))
                      .arg(recap_word(
                          rec::get_text(assignments, id.toStdString(), game_ids::TASK_IDLE)));
    }
    return QStringList{ration_line, defense_line, collector_line,
                       QStringLiteral("人员：%1").arg(people.join(QStringLiteral("、")))}
        .join(QLatin1Char('\n'));
}

void _open_day_one_supply_route(MainScreen& main) {
    // Set before the tab changes, so whatever select_tab draws already finds the supermarket
    // selected.
    main.selected_location_id = QStringLiteral("supermarket");
    main.select_tab(MainScreen::TAB_EXPLORE);
    main._show_toast(
        QStringLiteral("已定位超市：优先带回至少1份净水和1份食物；预计返程时间会影响夜间风险"));
}

void _open_day_one_defense_route(MainScreen& main) {
    // The watch goes to the same resident the rest of the game recommends for it.
    const QString guard = main._recommended_guard_id();
    // An empty id means nobody can be recommended. Only then does the player land on the general
    // task section, with a message saying why no resident was opened.
    if (!guard.isEmpty()) {
        main._open_resident_tasks(guard);
        return;
    }
    main.select_tab(MainScreen::TAB_STATUS);
    main._select_status_section(MainScreen::STATUS_SECTION_TASKS);
    main._show_toast(QStringLiteral("当前没有能够承担入口值守的居民"));
}

void _open_day_one_collector_route(MainScreen& main) {
    // The collector is built by raising the kitchen, so the workshop is opened on that room.
    main._open_workshop(game_ids::ROOM_KITCHEN);
}

// Redraws the whole page from current state. Each card's block depends on its own manager: where
// that is null, the card keeps its earlier text and bar.
void _refresh_management_overview(MainScreen& main) {
    ManagementUi& ui = main.management_ui;
    // This label stands for the whole set of cards. The defense and bed labels are written below
    // without a test of their own, so build_summary_grid has to have found all three.
    if (!ui.management_supply_summary) return;
    // Counted before the put-away test, so calls that go on to draw nothing are included in the
    // number.
    ++main.redraw_counts.management_tab;
    // When this panel is put away the rest is skipped, including the day-one switch and the task
    // panel, and the widgets keep their old content until a later refresh.
    if (panel_put_away(main, ManagementUi::PANEL_TODAY)) return;
    main._refresh_day_one_decision();
    const Record assignments = main._get_task_assignments();
    int living = 0;
    const Record policies = normal_policies(main, &living);

    if (const DailySurvivalManager* rations = main.daily_survival_manager) {
        const int cooks = main._effective_kitchen_cook_units(assignments);
        const int water_required =
            rations->required_units(WATER, policies, main._weather_water_consumption_multiplier());
        const int food_required = rations->required_units(FOOD, policies, 1.0, cooks,
                                                          main._kitchen_passive_food_reduction());
        const int water = rations->available_units(WATER, main.inventory);
        const int food = rations->available_units(FOOD, main.inventory);
        ui.management_supply_summary->setText(QStringLiteral("水 %1/%2 · 食 %3/%4")
                                                  .arg(water)
                                                  .arg(water_required)
                                                  .arg(food)
                                                  .arg(food_required));
        QStringList short_parts;
        if (water < water_required)
            short_parts << QStringLiteral("净水×%1").arg(water_required - water);
        if (food < food_required)
            short_parts << QStringLiteral("食物×%1").arg(food_required - food);
        QWidget* card = card_of(ui.management_supply_summary);
        if (card)
            if (auto* tap =
                    card->findChild<KitButton*>(QStringLiteral("ManagementSupplyCardAction")))
                tap->setToolTip(short_parts.isEmpty()
                                    ? QStringLiteral("明早食水够用")
                                    : QStringLiteral("明早缺少：%1")
                                          .arg(short_parts.join(QStringLiteral("、"))));
        // Cover is stock divided by need, and a need of zero counts as fully covered, which also
        // avoids dividing by zero. The scarcer resource decides the bar: water 3 of 4 gives 0.75,
        // food 1 of 2 gives 0.5, so the bar stands at 50.
        const double water_cover = water_required <= 0 ? 1.0 : double(water) / water_required;
        const double food_cover = food_required <= 0 ? 1.0 : double(food) / food_required;
        set_card_bar(card, std::clamp(std::min(water_cover, food_cover), 0.0, 1.0) * 100.0);
    }

    if (const ShelterGateState* gate = main.gate_state) {
        const int guards = main._task_count(assignments, game_ids::TASK_GUARD);
        ui.management_defense_summary->setText(QStringLiteral("大门 %1/%2 · 值守 %3人")
                                                   .arg(gate->current_durability)
                                                   .arg(gate->max_durability())
                                                   .arg(guards));
        QWidget* card = card_of(ui.management_defense_summary);
        if (card)
            if (auto* tap =
                    card->findChild<KitButton*>(QStringLiteral("ManagementDefenseCardAction")))
                tap->setToolTip(guards == 0 ? QStringLiteral("入口无人值守，今晚防线存在缺口")
                                            : QStringLiteral("今晚已有%1名居民值守").arg(guards));
        // The divisor is held to at least 1, so a gate with a maximum of 0 does not divide by
        // zero. A durability of 45 out of 60 fills the bar to 75.
        set_card_bar(
            card, std::clamp(double(gate->current_durability) / std::max(gate->max_durability(), 1),
                             0.0, 1.0) *
                      100.0);
    }

    if (const RoomLevelState* rooms = main.room_level_state) {
        int raised = 0;
        QString project;
        for (const QString& room : OVERVIEW_ROOMS) {
            // Counted before the continue below, so raised covers every room in the list even
            // after the project has been chosen.
            if (rooms->room_level(room) > 1) ++raised;
            if (!project.isEmpty()) continue;
            // An empty rule means this room has no upgrade to offer, so the search moves on. The
            // first room with a rule is named even if its materials are short and a later room's
            // are complete.
            const Record rule = rooms->upgrade_rule(room);
            if (rule.empty()) continue;
            qint64 short_by = 0;
            const Record costs = rec::get_record(rule, "material_costs");
            for (const auto& [item_id, units] : costs.items()) {
                const qint64 held =
                    main.inventory ? main.inventory->get_quantity(QString::fromStdString(item_id))
                                   : 0;
                // Shortfalls add up over the materials, and a surplus of one does not offset
                // another: needing 5 and holding 3 of the first, needing 2 and holding 9 of the
                // second, gives 2. Without an inventory everything counts as short.
                short_by += std::max<qint64>(rec::to_int(units, 0) - held, 0);
            }
            project = QStringLiteral("%1 · %2").arg(main._room_display_name(room),
                                                    short_by == 0
                                                        ? QStringLiteral("材料齐全")
                                                        : QStringLiteral("缺%1件").arg(short_by));
        }
        if (project.isEmpty()) project = QStringLiteral("已到当前可建上限");
        ui.management_research_summary->setText(QStringLiteral("床位 %1/%2 · %3")
                                                    .arg(living)
                                                    .arg(main._current_bed_capacity())
                                                    .arg(project));
        QWidget* card = card_of(ui.management_research_summary);
        if (card)
            if (auto* tap =
                    card->findChild<KitButton*>(QStringLiteral("ManagementBedCapacityCardAction")))
                tap->setToolTip(QStringLiteral("庇护所永久设施进度 %1/%2").arg(raised).arg(4));
        // Dividing by 4.0 keeps the fraction, where whole-number division would give 0 until all
        // four rooms were raised. Three raised rooms give 75.
        set_card_bar(card, raised / 4.0 * 100.0);
    }

    for (auto it = ui.management_resident_buttons.cbegin();
         it != ui.management_resident_buttons.cend(); ++it) {
        const ResidentVitals* vitals = main.get_resident_vitals(it.key());
        // Having vitals is what puts a resident in the row. The dead keep their portrait, with 纪念
        // in place of a duty.
        it.value()->setVisible(vitals != nullptr);
        if (!vitals) continue;
        QString word;
        // The first match wins: being out exploring hides a dying or dead state, dying comes
        // before dead, and the assigned duty is shown only when none of these applies.
        if (main.active_explorer_ids && main.active_explorer_ids->contains(it.key()))
            word = QStringLiteral("外出");
        else if (vitals->is_dying)
            word = QStringLiteral("待救");
        else if (vitals->is_dead)
            word = QStringLiteral("纪念");
        else
            word = duty_word(
                rec::get_text(assignments, it.key().toStdString(), game_ids::TASK_IDLE));
        it.value()->setText(
            QStringLiteral("%1\n%2").arg(ResidentRosterTables::display_name_of(it.key()), word));
    }
    main._refresh_task_overview_panel();
}

}  // namespace main_screen_management
