/*
 * Draws the workshop overlay over the shelter and carries out requests for room upgrades, gate
 * repair, core research, recruitment and building projects. The game state sits in the managers
 * MainScreen points to; the functions here read it, ask a manager to change it and then show the
 * outcome. A press on a workshop card changes the selected room or the pending builder on
 * MainScreen and queues one redraw through WorkshopOverlay. That redraw compares the open card's
 * shape with the game, rebuilds the card when the shape differs and otherwise gives the kept
 * widgets new figures. The view has to be built before a redraw can do anything.
 */
#include "main/modules/main_screen_management_development.h"

#include "main/main_screen.h"

#include "audio/game_audio_director.h"
#include "building/building_definition.h"
#include "building/room_level_state.h"
#include "building/room_upgrade_catalog.h"
#include "building/shelter_progression_manager.h"
#include "common/game_ids.h"
#include "defense/shelter_gate_state.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "main/resident_roster_tables.h"
#include "main/shelter_world.h"
#include "recruitment/recruitment_manager.h"
#include "research/research_manager.h"
#include "shelter/resident_task_controller.h"
#include "shelter/shelter_screen.h"
#include "survival/resident_mortality_manager.h"
#include "threat/threat_manager.h"
#include "ui/color_layer.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/pixel_font.h"
#include "ui/style_panel.h"
#include "ui/tinted_picture.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace main_screen_management {

namespace {

// The ordinary and the highlighted look come in pairs: CARD_FACE goes with CARD_BORDER,
// CARD_ACTIVE_FACE with the brass border. card_panel and card_box both choose between them by one
// flag.
const QColor CARD_FACE = QColor(0x20262a);
const QColor CARD_BORDER = QColor(0x4a4434);
const QColor CARD_ACTIVE_FACE = QColor(0x2c2a20);
const QColor READY_COLOR = QColor(0x83a285);
const QColor MISSING_COLOR = QColor(0xd06f5f);
const QColor WARNING_COLOR = QColor(0xd9a45b);
// The fourth number is the alpha: 205 of 255 leaves about a fifth of the backdrop picture showing
// through.
const QColor OVERLAY_SHADE = QColor(8, 11, 12, 205);
// Has two jobs: it sets the order of the summaries in the column, and it decides which rooms can
// have an open card. When the selected id is not in this list, every room here is drawn as a
// summary.
const QStringList CARD_ORDER = {game_ids::ROOM_KITCHEN, game_ids::ROOM_HALL,
                                game_ids::ROOM_WORKSHOP, game_ids::ROOM_BEDROOM};
const QString REPAIR = game_ids::TASK_REPAIR;
const QString IDLE = game_ids::TASK_IDLE;

// What the workshop shows of one room while another room's card is open: its level and what
// comes next, under a button that opens it.
struct SummaryCard {
    // Plain pointers to widgets that belong to the card's Qt tree. They are good until the card is
    // discarded, so the entry in `summaries` has to be erased along with it.
    StylePanel* card = nullptr;
    KitLabel* title = nullptr;
    KitLabel* status = nullptr;
};

// The open room's card. Its parts are fixed by `shape` (the room's level, the rule, whether an
// upgrade runs, the builders on offer, the gate's repair); while that stays, a redraw only gives
// the parts new figures.
struct RoomCard {
    QString room_id;
    // The text from room_card_shape at the time the card was built. The redraw computes it again
    // and compares; a difference means that some part on the card no longer fits.
    QString shape;
    StylePanel* card = nullptr;
    struct Tile {
        StylePanel* tile = nullptr;
        KitLabel* count = nullptr;
        // Kept here so that a redraw can compare stock with cost without reading the rule again.
        // It cannot go stale, because the rule's text is part of `shape` and a changed cost
        // rebuilds the card.
        int cost = 0;
    };
    // Item id with its tile, in the order the tiles were laid out.
    QList<std::pair<QString, Tile>> materials;
    // Resident id with its button, so that a redraw can move the selected mark without building
    // new buttons.
    QList<std::pair<QString, KitButton*>> builders;
    // Null when the room has no next level or while any upgrade runs; update_room_card skips the
    // start logic then.
    KitButton* start = nullptr;
    // Set on the hall's card only, and only when the gate has repair costs and the hall is not
    // itself being upgraded.
    KitButton* repair = nullptr;
    // Set only on the card of the room that is being upgraded. The days left are not part of
    // `shape`, so they change through this label.
    KitLabel* progress = nullptr;
};

// The overlay keeps the cards it shows and redraws them only while it is open; the redraws asked
// for within one pass of the event loop run once.
class WorkshopOverlay : public QWidget {
public:
    // Holds a reference to MainScreen, which therefore has to outlive the overlay's queued
    // redraws. No parent is given here.
    explicit WorkshopOverlay(MainScreen& main) : main_(main) {}

    // The first request in a pass queues the redraw and later ones return at the flag, so three
    // requests in one click handler give one redraw. Queuing also lets the handler of a clicked
    // button finish before the redraw discards the card that holds the button. With `this` as the
    // context object, Qt drops the queued call if the overlay is destroyed first.
    void defer_rebuild() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the redraw, so a request made during the redraw queues another
                // one and is not lost.
                pending_ = false;
                main_._refresh_workshop_upgrade_panel();
            },
            Qt::QueuedConnection);
    }

    // What is on show now. _refresh_workshop_upgrade_panel fills and empties these members, and
    // they have to match the widgets in the card container: a pointer left behind after discard
    // would dangle.
    RoomCard room_card;
    QHash<QString, SummaryCard> summaries;
    // Null while the research panel is not shown. The labels and buttons on the panel are kept in
    // ManagementUi, so both places are cleared together.
    StylePanel* research_panel = nullptr;

private:
    MainScreen& main_;
    bool pending_ = false;
};

QString name_of(const QString& resident_id) {
    return ResidentRosterTables::display_name_of(resident_id);
}

// The calendar as one running day number. Upgrade starts, research choices and signal scans are
// all stamped with it, which keeps their days comparable.
qint64 today(MainScreen& main) { return MainScreen::_calendar_absolute_day(main._get_calendar()); }

// Gives 0 when there is no mortality manager. Accepting a visitor and rescuing pass this number
// on, next to the bed capacity.
int living_count(MainScreen& main) {
    return main.mortality_manager ? main.mortality_manager->living_resident_count() : 0;
}

// An id without vitals counts as unable to act, so an empty or unknown id needs no check by the
// caller.
bool can_act(MainScreen& main, const QString& resident_id) {
    const ResidentVitals* vitals = main.get_resident_vitals(resident_id);
    return vitals != nullptr && vitals->can_act();
}

// Null when there is no world yet; callers have to test the result.
ResidentTaskController* task_board(MainScreen& main) {
    return main.world() ? main.world()->resident_tasks : nullptr;
}

void play(MainScreen& main, const QString& event_id) {
    if (main.audio_director) main.audio_director->play_event(event_id);
}

// The panel is made without a parent. It gets one when a layout takes it in, which for the cards
// happens in `place`.
StylePanel* card_panel(MainScreen& main, const QString& name, bool highlighted) {
    StyleBox box =
        main._panel_style(highlighted ? CARD_ACTIVE_FACE : CARD_FACE,
                          highlighted ? MainScreen::COLOR_BRASS : CARD_BORDER, 12, 12, 12, 12);
    box.border_width = highlighted ? QMargins(3, 3, 3, 3) : QMargins(2, 2, 2, 2);
    auto* card = new StylePanel(box);
    card->setObjectName(name);
    return card;
}

// Takes a card out at once; nothing on it can be found by name any more.
void discard(QWidget* container, QWidget* card) {
    if (container == nullptr || card == nullptr) return;
    if (QLayout* layout = container->layout()) layout->removeWidget(card);
    // deleteLater keeps the widgets alive until control is back in the event loop, while a new
    // card with the same object names may be built right away. Clearing the names on the card and
    // all its descendants keeps a lookup by name from hitting the old one.
    for (QObject* named : card->findChildren<QObject*>()) named->setObjectName(QString());
    card->setObjectName(QString());
    card->hide();
    card->deleteLater();
}

// Puts a card at `index` of the column, moving it only when it is elsewhere.
void place(QVBoxLayout* column, QWidget* card, int index) {
    // A new card is not in the layout, so indexOf gives -1 and the card goes on to be inserted;
    // insertWidget also makes the layout's widget its parent.
    if (column->indexOf(card) == index) return;
    column->removeWidget(card);
    column->insertWidget(index, card);
}

// Reads room_level_state without a test, as do the card builders below.
// _refresh_workshop_upgrade_panel, which starts the drawing, returns early when it is null.
QString room_title(MainScreen& main, const QString& room_id) {
    return QStringLiteral("%1  Lv.%2")
        .arg(main._room_display_name(room_id))
        .arg(main.room_level_state->room_level(room_id));
}

// An empty active room id means that nothing is being built. The test covers the whole shelter and
// not one room, so while the kitchen is under way no upgrade can be started in the hall either.
bool upgrade_running(const MainScreen& main) {
    return main.room_level_state && !main.room_level_state->active_upgrade_room_id.isEmpty();
}

// True when every item in the rule's costs is in stock in full; a rule without costs passes.
// Without an inventory each stock counts as 0, so any positive cost fails.
bool materials_met(MainScreen& main, const Record& rule) {
    const Record costs = rec::get_record(rule, "material_costs");
    for (const auto& [item, cost] : costs.items())
        if ((main.inventory ? main.inventory->get_quantity(to_qstring(item)) : 0) <
            rec::to_int(cost))
            return false;
    return true;
}

KitLabel* workshop_chip(const QString& text, const QColor& color) {
    KitLabel* chip = KitLabel::make(text, 28, color);
    chip->setObjectName(QStringLiteral("Chip"));
    return chip;
}

// Both gaps get the same spacing and the outer margin is zero, because the card around the grid
// already has its own margins.
QGridLayout* grid_of(QWidget* parent, int spacing = 12) {
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(spacing);
    grid->setVerticalSpacing(spacing);
    return grid;
}

// The look card_panel gives a new card, as a box that can be put on an existing one. A kept
// summary can thus gain or lose its highlight without being rebuilt.
StyleBox card_box(MainScreen& main, bool highlighted) {
    StyleBox box =
        main._panel_style(highlighted ? CARD_ACTIVE_FACE : CARD_FACE,
                          highlighted ? MainScreen::COLOR_BRASS : CARD_BORDER, 12, 12, 12, 12);
    box.border_width = highlighted ? QMargins(3, 3, 3, 3) : QMargins(2, 2, 2, 2);
    return box;
}

// Rewrites the labels in place, so the card and its button survive. The status has three cases,
// tested in this order: under construction with the days left, no further rule, or the name of the
// next level.
void update_summary_card(MainScreen& main, const QString& room_id, const SummaryCard& view) {
    RoomLevelState& rooms = *main.room_level_state;
    const bool active = rooms.active_upgrade_room_id == room_id;
    view.card->set_style_box(card_box(main, active));
    view.title->setText(room_title(main, room_id));
    const Record rule = rooms.upgrade_rule(room_id);
    QString status;
    if (active)
        status = QStringLiteral("施工中 · 还需 %1 天").arg(rooms.construction_days_remaining);
    else if (rule.empty())
        status = QStringLiteral("✓ 当前可建上限");
    else
        status = QStringLiteral("→ %1").arg(
            rec::get_text(rule, "display_name", QStringLiteral("下一级")));
    view.status->setText(status);
    view.status->set_color(active ? MainScreen::COLOR_BRASS : MainScreen::COLOR_MUTED);
}

SummaryCard build_summary_card(MainScreen& main, const QString& room_id) {
    SummaryCard view;
    // Built without highlight and with empty labels; update_summary_card at the end sets the style
    // and the texts, so a new card and a kept one get their figures from the same code.
    view.card = card_panel(main, QStringLiteral("RoomSummary_") + room_id, false);
    auto* row = new QHBoxLayout(view.card);
    row->setContentsMargins(24, 18, 24, 18);
    row->setSpacing(18);
    row->addWidget(TintedPicture::square(main.ROOM_FUNCTION_ICONS_FOR_MAIN.value(room_id), 64), 0,
                   Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    view.title = KitLabel::make(QString(), 32, MainScreen::COLOR_TEXT, QStringLiteral("Title"));
    column->addWidget(view.title);
    view.status = KitLabel::make(QString(), 28, MainScreen::COLOR_MUTED, QStringLiteral("Status"));
    column->addWidget(view.status);
    row->addLayout(column, 1);
    KitButton* open =
        main._button(QStringLiteral("选择"), QStringLiteral("OpenRoomUpgrade_") + room_id);
    open->setMinimumWidth(180);
    // The room id is captured by value because the handler runs long after the caller's reference
    // is gone. With `main` as the context object the connection ends when the screen is destroyed.
    QObject::connect(open, &KitButton::clicked, &main,
                     [&main, room_id] { main._select_workshop_room(room_id); });
    row->addWidget(open, 0, Qt::AlignVCenter);
    update_summary_card(main, room_id, view);
    return view;
}

// Repairs with the workbench flag; a repair that lands is announced by the gate itself.
void repair_gate(MainScreen& main) {
    ShelterGateState* gate = main.gate_state;
    const bool workbench = main.room_level_at_least(game_ids::ROOM_WORKSHOP, 2);
    // A missing gate and a refused repair end in the same toast. Nothing is shown here on success.
    if (!gate || !gate->repair(main.inventory, workbench))
        main._show_toast(QStringLiteral("维修条件不足：需要基础工作台和全部材料"));
}

// Decides whether the hall's card gets a repair button at all. The answer is also part of the
// hall's shape, so the button comes and goes with the gate's costs.
bool has_gate_repair(const MainScreen& main) {
    return main.gate_state != nullptr && !main.gate_state->repair_costs().empty();
}

// Gives the repair button its text and state, and does nothing on cards without one. Below
// workshop level 2 the text names that requirement in place of the durability and the costs.
void update_gate_repair(MainScreen& main, KitButton* button) {
    const ShelterGateState* gate = main.gate_state;
    if (gate == nullptr || button == nullptr) return;
    const bool workbench = main.room_level_at_least(game_ids::ROOM_WORKSHOP, 2);
    int planks = 0;
    int scrap = 0;
    // The costs are matched by item id, so their order does not matter, and an item missing from
    // them is shown as 0.
    for (const auto& [item, units] : gate->repair_costs()) {
        if (item == QLatin1String("wood_plank")) planks = units;
        if (item == QLatin1String("scrap_metal")) scrap = units;
    }
    const QString text = workbench ? QStringLiteral("维修大门  %1/%2  ·  木板 %3 · 废金属 %4")
                                         .arg(gate->current_durability)
                                         .arg(gate->max_durability())
                                         .arg(planks)
                                         .arg(scrap)
                                   : QStringLiteral("维修需要工坊 Lv.2");
    button->setText(text);
    // Locked while any upgrade runs, even if the gate could be repaired.
    button->setEnabled(!upgrade_running(main) && gate->can_repair(main.inventory, workbench));
}

KitButton* build_gate_repair(MainScreen& main) {
    if (!has_gate_repair(main)) return nullptr;
    KitButton* button =
        main._button(QStringLiteral("维修需要工坊 Lv.2"), QStringLiteral("WorkshopRepairGateButton"));
    QObject::connect(button, &KitButton::clicked, &main, [&main] { repair_gate(main); });
    return button;
}

// The row for the upgrade under way. The builder's picture and name are fixed when it is built,
// which works because the assigned builder ids are part of the shape; the progress label is stored
// in `view` for later figures.
QWidget* build_active_progress(MainScreen& main, RoomCard& view) {
    const RoomLevelState& rooms = *main.room_level_state;
    auto* row_widget = new QWidget;
    row_widget->setObjectName(QStringLiteral("ActiveUpgradeProgress"));
    auto* row = new QHBoxLayout(row_widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // value(0) gives an empty string when no builder is assigned; the row then has no picture and
    // says that nobody is assigned.
    const QString builder = rooms.assigned_builder_ids.value(0);
    if (!builder.isEmpty())
        row->addWidget(TintedPicture::square(
            main._load_runtime_texture(
                ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(builder)),
            84));
    auto* column = new QVBoxLayout;
    column->addWidget(KitLabel::make(
        builder.isEmpty() ? QStringLiteral("未安排")
                          : ResidentRosterTables::RESIDENT_NAMES().value(builder, builder),
        30, MainScreen::COLOR_TEXT, QStringLiteral("BuilderName")));
    view.progress =
        KitLabel::make(QString(), 28, MainScreen::COLOR_BRASS, QStringLiteral("ProgressText"));
    column->addWidget(view.progress);
    row->addLayout(column, 1);
    return row_widget;
}

// Marks one cost as met or missing, in both the border and the count. With 3 in stock and a cost
// of 4 it shows "3 / 4" in the missing colour; at 4 it turns to the ready colour, since having
// exactly enough counts.
void update_material_tile(MainScreen& main, const QString& item_id, const RoomCard::Tile& view) {
    const int stock = main.inventory ? main.inventory->get_quantity(item_id) : 0;
    const bool ready = stock >= view.cost;
    StyleBox box =
        main._panel_style(CARD_FACE, ready ? READY_COLOR : MISSING_COLOR, 10, 10, 10, 10);
    box.border_width = QMargins(2, 2, 2, 2);
    view.tile->set_style_box(box);
    // The result is also kept as a dynamic property on the tile, where it can be read without
    // looking at colours.
    view.tile->setProperty("ready", ready);
    view.count->setText(QStringLiteral("%1 / %2").arg(stock).arg(view.cost));
    view.count->set_color(ready ? READY_COLOR : MISSING_COLOR);
}

RoomCard::Tile build_material_tile(MainScreen& main, const QString& item_id, int cost) {
    // The catalog may be absent or may not know the item. The tile then has no picture and shows
    // the item id as its name.
    const ItemDefinition* item =
        main.item_catalog ? main.item_catalog->find_definition(item_id) : nullptr;
    RoomCard::Tile view;
    view.cost = cost;
    view.tile = new StylePanel;
    view.tile->setObjectName(QStringLiteral("Material_") + item_id);
    auto* column = new QVBoxLayout(view.tile);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    if (item)
        column->addWidget(TintedPicture::square(main._load_runtime_texture(item->icon_path), 56), 0,
                          Qt::AlignHCenter);
    KitLabel* name =
        KitLabel::make(item && !item->display_name.isEmpty() ? item->display_name : item_id, 28,
                       MainScreen::COLOR_TEXT, QStringLiteral("Name"));
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name);
    view.count = KitLabel::make(QString(), 28, MainScreen::COLOR_TEXT, QStringLiteral("Count"));
    view.count->setAlignment(Qt::AlignHCenter);
    column->addWidget(view.count);
    update_material_tile(main, item_id, view);
    return view;
}

// What fixes the open card's parts; everything else on it is a figure.
QString room_card_shape(MainScreen& main, const QString& room_id) {
    RoomLevelState& rooms = *main.room_level_state;
    const Record rule = rooms.upgrade_rule(room_id);
    QStringList parts = {room_id, QString::number(rooms.room_level(room_id)),
                         rule.empty() ? QString() : QString::fromStdString(rule.dump()),
                         rooms.active_upgrade_room_id,
                         rooms.assigned_builder_ids.join(QLatin1Char(','))};
    // Another room's new level can satisfy the prerequisite while this room and its rule stay as
    // they are. The warning chip then has to go, so the result is a field of its own.
    parts << (RoomUpgradeCatalog::prerequisite_met(rule, rooms.room_levels) ? QStringLiteral("met")
                                                                            : QString());
    // The same condition under which build_room_card adds the builder grid. If one of the two
    // changes, the other has to follow, or the grid will show an old list of residents.
    if (!rule.empty() && !upgrade_running(main))
        parts << _get_available_builders(main).join(QLatin1Char(','));
    if (room_id == QLatin1String("hall"))
        parts << (has_gate_repair(main) ? QStringLiteral("repair") : QString());
    return parts.join(QLatin1Char('|'));
}

// Gives new figures to the parts the card has; parts that were not built are null or empty lists
// and are skipped. It is called on a kept card and also at the end of building, because new labels
// start out empty.
void update_room_card(MainScreen& main, const RoomCard& view) {
    RoomLevelState& rooms = *main.room_level_state;
    const QString& room_id = view.room_id;
    for (const auto& [item, tile] : view.materials) update_material_tile(main, item, tile);
    for (const auto& [id, button] : view.builders)
        main._set_button_selected(button, id == main.pending_workshop_builder_id);
    if (view.progress)
        view.progress->setText(
            QStringLiteral("施工中 · 剩余 %1 天").arg(rooms.construction_days_remaining));
    if (view.start) {
        const Record rule = rooms.upgrade_rule(room_id);
        // At least one day, also when the rule has no duration or says 0. The same expression
        // feeds the duration chip and _start_room_upgrade, so the figure on the button is the one
        // that gets used.
        const qint64 duration = std::max<qint64>(rec::get_int(rule, "build_duration_days", 1), 1);
        QString start_text = QStringLiteral("开始升级  ·  %1 天").arg(duration);
        bool enabled = true;
        // The first condition that fails names itself on the button: prerequisite, then materials,
        // then builder. With the prerequisite met, a builder chosen and 3 of 4 planks in stock,
        // the button reads as short of materials and stays disabled.
        if (!RoomUpgradeCatalog::prerequisite_met(rule, rooms.room_levels)) {
            start_text = RoomUpgradeCatalog::prerequisite_text(rule);
            enabled = false;
        } else if (!materials_met(main, rule)) {
            start_text = QStringLiteral("材料不足");
            enabled = false;
        } else if (main.pending_workshop_builder_id.isEmpty()) {
            start_text = QStringLiteral("选择施工居民");
            enabled = false;
        }
        view.start->setText(start_text);
        view.start->setEnabled(enabled);
    }
    update_gate_repair(main, view.repair);
}

// Builds the card from top to bottom and stops early in two cases: no next level, or this room
// being upgraded. Widgets that change later are stored in `view`; the others are fixed until the
// shape changes.
RoomCard build_room_card(MainScreen& main, const QString& room_id) {
    RoomLevelState& rooms = *main.room_level_state;
    const bool active = rooms.active_upgrade_room_id == room_id;
    const Record rule = rooms.upgrade_rule(room_id);
    RoomCard view;
    view.room_id = room_id;
    // Taken from the same state as the parts below, with no change to the game in between, so the
    // stored text describes exactly what gets built.
    view.shape = room_card_shape(main, room_id);
    view.card = card_panel(main, QStringLiteral("RoomCard_") + room_id, active);
    auto* column = new QVBoxLayout(view.card);
    column->setContentsMargins(28, 24, 28, 28);
    column->setSpacing(16);
    // The common ending for cards that are not under construction: the hall gets its gate repair
    // button as the last part, then all figures are filled in.
    const auto finish = [&]() -> RoomCard {
        if (room_id == QLatin1String("hall")) {
            view.repair = build_gate_repair(main);
            if (view.repair) column->addWidget(view.repair);
        }
        update_room_card(main, view);
        return view;
    };

    // 1. Title and what comes next.
    auto* head = new QHBoxLayout;
    head->setSpacing(18);
    head->addWidget(TintedPicture::square(main.ROOM_FUNCTION_ICONS_FOR_MAIN.value(room_id), 84), 0,
                    Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    QString title = room_title(main, room_id);
    // The arrow appears only when there is a next level, so a room at level 1 reads "Lv.1 → Lv.2".
    if (!rule.empty()) title += QStringLiteral("  →  Lv.%1").arg(rooms.room_level(room_id) + 1);
    titles->addWidget(KitLabel::make(title, 36, MainScreen::COLOR_BRASS, QStringLiteral("Title")));
    titles->addWidget(KitLabel::make(
        rule.empty() ? QStringLiteral("已达到当前可建上限")
                     : rec::get_text(rule, "display_name", QStringLiteral("升级完成")),
        30, MainScreen::COLOR_TEXT, QStringLiteral("RuleName")));
    head->addLayout(titles, 1);
    column->addLayout(head);

    // 2. Nothing left to build here.
    if (rule.empty()) {
        column->addWidget(workshop_chip(QStringLiteral("✓ 当前可建上限"), READY_COLOR));
        return finish();
    }

    // 3. Duration, threat and the prerequisite.
    const bool prerequisite = RoomUpgradeCatalog::prerequisite_met(rule, rooms.room_levels);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(20);
    const qint64 duration = std::max<qint64>(rec::get_int(rule, "build_duration_days", 1), 1);
    chips->addWidget(
        workshop_chip(QStringLiteral("◷ %1 天").arg(duration), MainScreen::COLOR_TEXT));
    // A rule without this value adds no pressure and gets the green chip.
    const qint64 pressure = rec::get_int(rule, "threat_pressure", 0);
    chips->addWidget(
        pressure > 0 ? workshop_chip(QStringLiteral("⚠ 每日威胁 +%1").arg(pressure), WARNING_COLOR)
                     : workshop_chip(QStringLiteral("✓ 无新增威胁"), READY_COLOR));
    if (!prerequisite)
        chips->addWidget(workshop_chip(RoomUpgradeCatalog::prerequisite_text(rule), WARNING_COLOR));
    chips->addStretch(1);
    column->addLayout(chips);

    // 4. Effects.
    column->addWidget(KitLabel::make(QStringLiteral("升级效果"), 28, MainScreen::COLOR_MUTED));
    const QStringList effects = rec::get_string_list(rule, "effect_chips");
    auto* effects_box = new QWidget;
    effects_box->setObjectName(QStringLiteral("UpgradeEffects"));
    QGridLayout* effects_grid = grid_of(effects_box);
    // One to three columns, depending on the number of effects. Five effects give three columns,
    // and the one at index 4 lands in row 1, column 1; two effects give two columns, so no empty
    // third one takes up space.
    const int effect_columns = std::max(1, std::min<int>(3, effects.size()));
    for (int i = 0; i < effects.size(); ++i)
        effects_grid->addWidget(workshop_chip(effects[i], MainScreen::COLOR_TEXT),
                                i / effect_columns, i % effect_columns);
    column->addWidget(effects_box);

    // 5. The upgrade under way ends the card.
    if (active) {
        column->addWidget(build_active_progress(main, view));
        // Goes around `finish`, so the hall has no gate repair button while it is itself being
        // upgraded. The materials, builders and start button are left out too.
        update_room_card(main, view);
        return view;
    }

    // 6. Materials, in the rule's order.
    column->addWidget(KitLabel::make(QStringLiteral("所需材料"), 28, MainScreen::COLOR_MUTED));
    const Record costs = rec::get_record(rule, "material_costs");
    auto* materials_box = new QWidget;
    materials_box->setObjectName(QStringLiteral("UpgradeMaterials"));
    QGridLayout* materials_grid = grid_of(materials_box);
    // Laid out like the effects: with four costs the last one, at index 3, starts row 1 at column
    // 0.
    const int material_columns = std::max(1, std::min<int>(3, int(costs.size())));
    int index = 0;
    for (const auto& [item, cost] : costs.items()) {
        const QString item_id = to_qstring(item);
        // The cost goes into the tile here and is what later redraws compare the stock with.
        const RoomCard::Tile tile = build_material_tile(main, item_id, int(rec::to_int(cost)));
        view.materials.append({item_id, tile});
        materials_grid->addWidget(tile.tile, index / material_columns, index % material_columns);
        ++index;
    }
    column->addWidget(materials_box);

    // 7. Builder and start, only while nothing is being built.
    if (!upgrade_running(main)) {
        column->addWidget(KitLabel::make(QStringLiteral("施工居民"), 28, MainScreen::COLOR_MUTED));
        const QStringList builders = _get_available_builders(main);
        if (builders.isEmpty()) {
            column->addWidget(
                workshop_chip(QStringLiteral("暂无可用居民"), MainScreen::COLOR_MUTED));
        } else {
            auto* builder_box = new QWidget;
            builder_box->setObjectName(QStringLiteral("BuilderGrid"));
            QGridLayout* builder_grid = grid_of(builder_box);
            // Two buttons to a row: the fourth resident, index 3, lands in row 1, column 1.
            for (int i = 0; i < builders.size(); ++i) {
                const QString id = builders[i];
                KitButton* button =
                    main._image_card_button(ResidentRosterTables::RESIDENT_NAMES().value(id, id),
                                            QStringLiteral("Builder_%1_%2").arg(room_id, id));
                button->set_icon_image(main._load_runtime_texture(
                    ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(id)));
                // Both ids are captured by value, since the loop variable is gone when the button
                // is pressed. The handler checks the resident again, because the grid may be older
                // than the latest task change.
                QObject::connect(button, &KitButton::clicked, &main, [&main, room_id, id] {
                    main._assign_builder_to_upgrade(room_id, id);
                });
                builder_grid->addWidget(button, i / 2, i % 2);
                view.builders.append({id, button});
            }
            column->addWidget(builder_box);
        }
        // Made without text; update_room_card, called through `finish`, sets the text and whether
        // it can be pressed.
        view.start = main._button(QString(), QStringLiteral("StartUpgrade_") + room_id);
        QObject::connect(view.start, &KitButton::clicked, &main,
                         [&main, room_id] { main._start_room_upgrade(room_id); });
        column->addWidget(view.start);
    }

    // 8. The gate.
    return finish();
}

// Builds the panel's widgets and stores them in ManagementUi, where _refresh_research_panel finds
// them. The labels start empty, so that refresh has to follow before the panel is of use.
StylePanel* build_core_research_panel(MainScreen& main) {
    ManagementUi& ui = main.management_ui;
    StylePanel* panel = card_panel(main, QStringLiteral("CoreResearchPanel"), false);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 24, 28, 28);
    column->setSpacing(14);
    auto* head = new QHBoxLayout;
    head->addWidget(KitLabel::make(QStringLiteral("核心分析"), 34, MainScreen::COLOR_BRASS), 1);
    ui.research_stage_label =
        KitLabel::make(QString(), 30, MainScreen::COLOR_MUTED, QStringLiteral("CoreResearchStage"));
    head->addWidget(ui.research_stage_label, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(head);
    ui.research_status_label =
        KitLabel::make(QString(), 30, MainScreen::COLOR_TEXT, QStringLiteral("CoreResearchStatus"));
    column->addWidget(ui.research_status_label);
    ui.research_progress_bar = main._goal_progress_bar(QStringLiteral("CoreResearchProgress"));
    ui.research_progress_bar->setRange(0, 100);
    column->addWidget(ui.research_progress_bar);

    auto* choices = new QHBoxLayout;
    choices->setSpacing(14);
    ui.research_warning_button =
        main._button(QStringLiteral("安装预警阵列"), QStringLiteral("ChooseWarningResearch"));
    ui.research_ability_button =
        main._button(QStringLiteral("研究危险感知"), QStringLiteral("ChooseDangerSenseResearch"));
    choices->addWidget(ui.research_warning_button, 1);
    choices->addWidget(ui.research_ability_button, 1);
    column->addLayout(choices);
    ui.research_equip_button =
        main._button(QStringLiteral("配置危险感知"), QStringLiteral("EquipDangerSenseResearch"));
    column->addWidget(ui.research_equip_button);

    // The path ids come from the manager's config when there is one and otherwise from a default
    // config. They are read once, here, and copied into the click handlers.
    const ResearchConfig defaults;
    const ResearchManager* research = main.research_manager;
    const QString warning =
        research && research->config ? research->config->warning_path_id : defaults.warning_path_id;
    const QString ability =
        research && research->config ? research->config->ability_path_id : defaults.ability_path_id;
    QObject::connect(ui.research_warning_button, &KitButton::clicked, &main,
                     [&main, warning] { main._choose_research_path(warning); });
    QObject::connect(ui.research_ability_button, &KitButton::clicked, &main,
                     [&main, ability] { main._choose_research_path(ability); });
    QObject::connect(ui.research_equip_button, &KitButton::clicked, &main,
                     [&main] { main._equip_danger_sense(); });
    return panel;
}

// Has to run whenever the panel is discarded. _refresh_research_panel takes a null status label to
// mean that no panel exists, and would otherwise write to deleted widgets.
void forget_research_widgets(ManagementUi& ui) {
    ui.research_stage_label = nullptr;
    ui.research_status_label = nullptr;
    ui.research_progress_bar = nullptr;
    ui.research_warning_button = nullptr;
    ui.research_ability_button = nullptr;
    ui.research_equip_button = nullptr;
}

WorkshopOverlay* overlay_of(MainScreen& main) {
    // A dynamic_cast, because WorkshopOverlay has no Q_OBJECT macro and qobject_cast needs one. A
    // null or different view gives null, which callers read as no workshop.
    return dynamic_cast<WorkshopOverlay*>(main.shell_ui.workshop_view);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The workshop.

QWidget* _build_workshop_view(MainScreen& main) {
    // Built once; later calls return the same view, so the pointers in ManagementUi and the signal
    // connections are not set up twice.
    if (main.shell_ui.workshop_view) return main.shell_ui.workshop_view;
    ManagementUi& ui = main.management_ui;
    auto* view = new WorkshopOverlay(main);
    view->setObjectName(QStringLiteral("WorkshopView"));
    // Keeps presses on empty parts of the overlay from being handed on to the parent widget behind
    // it.
    view->setAttribute(Qt::WA_NoMousePropagation);
    // Hidden explicitly, because the redraw looks at that state and does no work until
    // _open_workshop shows the view.
    view->hide();
    main.shell_ui.workshop_view = view;
    main._add_management_backdrop(view, MANAGEMENT_BACKDROP_TEXTURE_PATH, OVERLAY_SHADE);

    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(18);

    StyleBox header_box = main._panel_style(CARD_FACE, MainScreen::COLOR_BRASS, 12, 12, 12, 12);
    header_box.border_width = QMargins(2, 2, 2, 2);
    auto* header = new StylePanel(header_box, view);
    header->setObjectName(QStringLiteral("WorkshopHeader"));
    auto* header_row = new QHBoxLayout(header);
    header_row->setContentsMargins(28, 18, 20, 18);
    auto* titles = new QVBoxLayout;
    titles->addWidget(KitLabel::make(QStringLiteral("工坊"), 40, MainScreen::COLOR_BRASS,
                                     QStringLiteral("WorkshopTitle")));
    titles->addWidget(KitLabel::make(QStringLiteral("房间升级  ·  大门维修"), 28,
                                     MainScreen::COLOR_MUTED, QStringLiteral("WorkshopSubtitle")));
    header_row->addLayout(titles, 1);
    KitButton* close =
        main._button(QStringLiteral("返回房间"), QStringLiteral("CloseWorkshopButton"));
    close->setMinimumWidth(220);
    QObject::connect(close, &KitButton::clicked, &main, [&main] { main._close_workshop(); });
    header_row->addWidget(close, 0, Qt::AlignVCenter);
    outer->addWidget(header);

    ui.workshop_scroll = new QScrollArea(view);
    ui.workshop_scroll->setObjectName(QStringLiteral("WorkshopScroll"));
    ui.workshop_scroll->setWidgetResizable(true);
    ui.workshop_scroll->setFrameShape(QFrame::NoFrame);
    ui.workshop_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.workshop_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // dragged by touch
    ui.workshop_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("WorkshopContent"));
    auto* content_column = new QVBoxLayout(content);
    content_column->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(content);
    panel->setObjectName(QStringLiteral("WorkshopUpgradePanel"));
    auto* panel_column = new QVBoxLayout(panel);
    panel_column->setContentsMargins(0, 0, 0, 0);
    panel_column->setSpacing(16);
    panel_column->addWidget(KitLabel::make(QStringLiteral("房间升级"), 34, MainScreen::COLOR_TEXT,
                                           QStringLiteral("WorkshopUpgradeHeading")));
    // Left empty here; each redraw writes the residents and beds into it.
    ui.population_capacity_label = KitLabel::make(QString(), 30, MainScreen::COLOR_MUTED,
                                                  QStringLiteral("PopulationCapacitySummary"));
    ui.population_capacity_label->setToolTip(
        QStringLiteral("每名居民提供1个并行岗位，同时每日消耗2份水和2份食物"));
    panel_column->addWidget(ui.population_capacity_label);
    ui.workshop_room_cards_container = new QWidget(panel);
    ui.workshop_room_cards_container->setObjectName(QStringLiteral("RoomCardsContainer"));
    // Has to stay a QVBoxLayout: the redraw casts the container's layout to that type and gives up
    // if it is another.
    auto* cards = new QVBoxLayout(ui.workshop_room_cards_container);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);
    panel_column->addWidget(ui.workshop_room_cards_container);
    content_column->addWidget(panel);
    // Takes up the spare height, so that a short list of cards stays at the top and is not spread
    // over the page.
    content_column->addStretch(1);
    ui.workshop_scroll->setWidget(content);
    outer->addWidget(ui.workshop_scroll, 1);
    return view;
}

// A known room id wins; otherwise the room being upgraded is chosen, and with neither the last
// selection stays. While an upgrade runs the redraw sets the selection to that room anyway,
// whatever was asked for.
void _open_workshop(MainScreen& main, const QString& room_id) {
    if (game_ids::UPGRADE_ROOM_IDS.contains(room_id))
        main.selected_workshop_room_id = room_id;
    else if (upgrade_running(main))
        main.selected_workshop_room_id = main.room_level_state->active_upgrade_room_id;
    // Each opening starts without a chosen builder, so a choice from an earlier visit cannot be
    // used by accident.
    main.pending_workshop_builder_id.clear();
    main.select_tab(MainScreen::TAB_SHELTER);
    if (QWidget* strip = main.shell_ui.shelter_survival_strip) strip->hide();
    if (QWidget* workshop = main.shell_ui.workshop_view) {
        // Has to come before the refresh below, which returns at once for a hidden overlay.
        workshop->show();
        workshop->raise();
    }
    // Drawn directly and not queued, so the cards are up to date before this function returns and
    // the scroll position is set on them.
    main._refresh_workshop_upgrade_panel();
    if (QScrollArea* scroll = main.management_ui.workshop_scroll)
        scroll->verticalScrollBar()->setValue(0);
}

// Drops the chosen builder and hides the overlay but keeps its cards for the next opening. A
// redraw still queued at this point finds the overlay hidden and does nothing.
void _close_workshop(MainScreen& main) {
    main.pending_workshop_builder_id.clear();
    if (QWidget* workshop = main.shell_ui.workshop_view) workshop->hide();
    if (QWidget* strip = main.shell_ui.shelter_survival_strip)
        strip->setVisible(main.current_tab == MainScreen::TAB_SHELTER);
    main._sync_shelter_room_functions();
}

void _select_workshop_room(MainScreen& main, const QString& room_id) {
    if (!game_ids::UPGRADE_ROOM_IDS.contains(room_id)) return;
    // A builder is chosen for one room, so moving to another drops the choice. Pressing the room
    // that is already open keeps it.
    if (room_id != main.selected_workshop_room_id) main.pending_workshop_builder_id.clear();
    main.selected_workshop_room_id = room_id;
    // Queued, because the press came from a button on a summary card that the redraw will discard.
    main._defer_workshop_refresh();
}

// Without a workshop view there is nothing to draw and the request is dropped.
void _defer_workshop_refresh(MainScreen& main) {
    if (WorkshopOverlay* overlay = overlay_of(main)) overlay->defer_rebuild();
}

// Brings the cards in line with the game in a fixed order: settle the selection, update or rebuild
// the open card, then the summaries, then the research panel, and last put them in place. New
// widgets are gathered in `fresh` for the scaling at the end. Since everything is read from the
// game each time, calling it more often than needed changes nothing on screen.
void _refresh_workshop_upgrade_panel(MainScreen& main) {
    ManagementUi& ui = main.management_ui;
    RoomLevelState* rooms = main.room_level_state;
    WorkshopOverlay* overlay = overlay_of(main);
    if (rooms == nullptr || ui.workshop_room_cards_container == nullptr || overlay == nullptr)
        return;
    // Drawn only while open; opening draws it from the game as it is then.
    if (overlay->isHidden()) return;
    // An upgrade in progress takes over the selection, so its card is the open one until the work
    // ends.
    if (!rooms->active_upgrade_room_id.isEmpty())
        main.selected_workshop_room_id = rooms->active_upgrade_room_id;

    // Without a mortality manager the number of vitals entries stands in, and without those the
    // count is 0.
    const int residents = main.mortality_manager
                              ? main.mortality_manager->living_resident_count()
                              : (main.resident_vitals ? int(main.resident_vitals->size()) : 0);
    if (ui.population_capacity_label)
        ui.population_capacity_label->setText(
            QStringLiteral("居民 %1 / 床位 %2").arg(residents).arg(main._current_bed_capacity()));

    QWidget* container = ui.workshop_room_cards_container;
    auto* column = qobject_cast<QVBoxLayout*>(container->layout());
    if (column == nullptr) return;
    const QString selected = main.selected_workshop_room_id;
    const bool room_open = CARD_ORDER.contains(selected);
    QList<QWidget*> fresh;

    // The open room's card keeps its parts while they fit the room, and takes new figures.
    RoomCard& card = overlay->room_card;
    // The shape is computed only if the card belongs to the selected room; the earlier tests end
    // the condition first. An unknown selection closes the open card and leaves the four
    // summaries.
    if (card.card && (!room_open || card.room_id != selected ||
                      card.shape != room_card_shape(main, selected))) {
        discard(container, card.card);
        // Resets every pointer at once, so that nothing below can touch the discarded widgets.
        card = RoomCard();
    }
    if (room_open && card.card) {
        update_room_card(main, card);
    } else if (room_open) {
        card = build_room_card(main, selected);
        fresh << card.card;
    }

    // The other rooms' summaries.
    for (const QString& room_id : CARD_ORDER) {
        auto summary = overlay->summaries.find(room_id);
        // The open room must not appear twice, so its summary is taken out and built again once
        // another room is opened. The loop goes on right after the erase because the iterator is
        // no longer valid.
        if (room_open && room_id == selected) {
            if (summary != overlay->summaries.end()) {
                discard(container, summary->card);
                overlay->summaries.erase(summary);
            }
            continue;
        }
        if (summary != overlay->summaries.end()) {
            update_summary_card(main, room_id, *summary);
        } else {
            const SummaryCard made = build_summary_card(main, room_id);
            overlay->summaries.insert(room_id, made);
            fresh << made.card;
        }
    }

    // The core research, under the workshop's own card from the workbench on.
    const bool research = selected == QLatin1String("workshop") &&
                          main.room_level_at_least(game_ids::ROOM_WORKSHOP, 2);
    if (research && overlay->research_panel == nullptr) {
        overlay->research_panel = build_core_research_panel(main);
        fresh << overlay->research_panel;
    } else if (!research && overlay->research_panel) {
        discard(container, overlay->research_panel);
        overlay->research_panel = nullptr;
        forget_research_widgets(ui);
    }

    // Counts the positions from the top: the open card, the summaries in CARD_ORDER, the research
    // panel. With the hall open the column reads hall, kitchen, workshop, bedroom. Filling from
    // the top means that each step leaves the positions before it alone.
    int index = 0;
    if (card.card) place(column, card.card, index++);
    for (const QString& room_id : CARD_ORDER)
        if (overlay->summaries.contains(room_id))
            place(column, overlay->summaries.value(room_id).card, index++);
    if (overlay->research_panel) {
        place(column, overlay->research_panel, index++);
        // Called on each redraw and not just after building, so that the core count and the
        // selected resident on the panel follow the game.
        main._refresh_research_panel();
    }

    // The readability passes once for what is new: a kept control has its sizes already.
    for (QWidget* made : fresh) {
        main._enforce_mobile_scale(made);
        if (main.large_text_enabled)
            main._apply_large_text_scale(made, main_screen_ui_factory::LARGE_TEXT_FACTOR);
    }
    // Needed only when widgets were added; a redraw that changed nothing but figures skips it.
    if (!fresh.isEmpty() && ui.workshop_scroll) main._refresh_mobile_scroll_input(ui.workshop_scroll);
}

// Residents who can act, are available, are neither blocked nor locked to a task, and are not out
// exploring, in roster order. The card offers this list, the shape contains it, and both choosing
// a builder and starting an upgrade test against it, so a new rule added here holds in all those
// places. Without a task controller nobody is offered.
QStringList _get_available_builders(MainScreen& main) {
    QStringList out;
    ResidentTaskController* tasks = task_board(main);
    if (tasks == nullptr) return out;
    const QStringList away = main.active_explorer_ids ? *main.active_explorer_ids : QStringList();
    for (const QString& id : main._resident_ids()) {
        if (!can_act(main, id)) continue;
        if (!tasks->is_resident_available(id) || tasks->is_resident_blocked(id) ||
            tasks->is_resident_task_locked(id))
            continue;
        if (away.contains(id)) continue;
        out << id;
    }
    return out;
}

void _assign_builder_to_upgrade(MainScreen& main, const QString& room_id,
                                const QString& builder_id) {
    if (main.room_level_state == nullptr || upgrade_running(main)) return;
    // The list is computed anew, so a press on a button drawn before the resident became busy has
    // no effect.
    if (!_get_available_builders(main).contains(builder_id)) return;
    if (game_ids::UPGRADE_ROOM_IDS.contains(room_id)) main.selected_workshop_room_id = room_id;
    // A second press on the same resident takes the choice back; a press on another replaces it.
    if (main.pending_workshop_builder_id == builder_id)
        main.pending_workshop_builder_id.clear();
    else
        main.pending_workshop_builder_id = builder_id;
    main._defer_workshop_refresh();
}

// Repeats the checks behind the start button, since the game may have moved on after the last
// redraw. An unmet rule or missing materials end it silently, while a missing or no longer
// available builder gives a toast. Nothing is spent or assigned until start_upgrade has agreed.
void _start_room_upgrade(MainScreen& main, const QString& room_id) {
    RoomLevelState* rooms = main.room_level_state;
    if (rooms == nullptr || upgrade_running(main)) return;
    const Record rule = rooms->upgrade_rule(room_id);
    if (rule.empty() || !RoomUpgradeCatalog::prerequisite_met(rule, rooms->room_levels)) return;
    if (!materials_met(main, rule)) return;
    // A copy, because the pending id is cleared further down while the builder's id is in use
    // here.
    const QString builder = main.pending_workshop_builder_id;
    if (builder.isEmpty() || !_get_available_builders(main).contains(builder)) {
        main._show_toast(QStringLiteral("先在工坊卡片内选择一名可行动居民"));
        return;
    }
    const qint64 duration = std::max<qint64>(rec::get_int(rule, "build_duration_days", 1), 1);
    // Comes before the costs are taken: if the room state refuses the upgrade, the stock and the
    // builder stay untouched.
    if (!rooms->start_upgrade(room_id, {builder}, today(main), duration)) return;
    const Record costs = rec::get_record(rule, "material_costs");
    // materials_met has checked these amounts in this same call, with nothing in between that
    // takes from the stock.
    for (const auto& [item, cost] : costs.items())
        main.inventory->remove_item(to_qstring(item), int(rec::to_int(cost)));
    if (ResidentTaskController* tasks = task_board(main)) {
        // The builder gets the repair task and is then locked to it, so that
        // _get_available_builders stops offering this resident while the lock holds.
        tasks->assign_task(builder, REPAIR);
        tasks->set_resident_task_locked(builder, REPAIR, true);
    }
    main.pending_workshop_builder_id.clear();
    play(main, QStringLiteral("construction_start"));
    // The toast names the upgrade, or the room when the rule has no display name, and uses the
    // same duration that was handed to start_upgrade.
    main._show_toast(QStringLiteral("%1开工 · %2天后完成")
                         .arg(rec::get_text(rule, "display_name", main._room_display_name(room_id)))
                         .arg(duration));
    main._sync_shelter_room_functions();
    main._refresh_primary_action();
    main._queue_auto_save(QStringLiteral("room_upgrade_started"));
    // Last, so the redraw sees the new upgrade, the reduced stock and the cleared choice; the
    // shape has changed, and the card turns into the progress version.
    main._defer_workshop_refresh();
}

// ---------------------------------------------------------------------------------------------
// The core research panel.

void _refresh_research_panel(MainScreen& main) {
    ManagementUi& ui = main.management_ui;
    const ResearchManager* research = main.research_manager;
    // The status label tells whether the panel exists. The stage label is created and forgotten
    // together with it, which is why it is used below without a test of its own.
    if (research == nullptr || ui.research_status_label == nullptr) return;
    // Has to live as long as the function, because `config` may refer to it when the manager has
    // no config of its own.
    const ResearchConfig defaults;
    const ResearchConfig& config = research->config ? *research->config : defaults;
    const int cores = main.inventory ? main.inventory->get_quantity(config.core_item_id) : 0;
    const bool workbench = main.room_level_at_least(game_ids::ROOM_WORKSHOP, 2);
    const bool warning = research->has_warning_array();
    const bool ability = research->has_danger_sense_research();
    const bool chosen = !research->chosen_path_id.isEmpty();

    QString stage;
    QString status;
    QString tooltip;
    int progress = 0;
    if (warning) {
        stage = QStringLiteral("研究完成");
        status = QStringLiteral("怪物预警阵列\n威胁压力精确可见");
        tooltip = QStringLiteral("永久研究已完成，不能再选择危险感知");
        progress = 100;
    } else if (ability) {
        QString carrier = QStringLiteral("尚未配置");
        // Shows the first resident in roster order who has the ability; the text for "not yet
        // assigned" stays if nobody does.
        for (const QString& id : main._resident_ids())
            if (research->resident_has_danger_sense(main.get_resident_vitals(id))) {
                carrier = name_of(id);
                break;
            }
        stage = QStringLiteral("研究完成");
        status = QStringLiteral("危险感知\n当前配置 · %1").arg(carrier);
        tooltip = QStringLiteral("探索情报更精确，每场战斗自动闪避一次");
        progress = 100;
    } else {
        tooltip = QStringLiteral("永久二选一：精确威胁预警，或一名居民的危险感知");
        status = QStringLiteral("感知核心 ×%1\n工作台 · %2")
                     .arg(cores)
                     .arg(workbench ? QStringLiteral("可用") : QStringLiteral("未完成"));
        // Both a level 2 workshop and at least one core are needed. With the workbench but no core
        // the stage says it is waiting for a core, and without the workbench it reads as locked,
        // however many cores are in stock.
        if (workbench && cores >= 1) {
            stage = QStringLiteral("可研究");
            progress = 68;
        } else if (workbench) {
            stage = QStringLiteral("等待核心");
            progress = 36;
        } else {
            stage = QStringLiteral("未解锁");
            progress = 0;
        }
    }
    ui.research_stage_label->setText(stage);
    // The bar's value also decides the colour: ready to research (68) and finished (100) are
    // brass, waiting (36) and locked (0) are muted. A change to the first of these numbers has to
    // be made here too.
    ui.research_stage_label->set_color(progress >= 68 ? MainScreen::COLOR_BRASS
                                                      : MainScreen::COLOR_MUTED);
    ui.research_status_label->setText(status);
    ui.research_status_label->setToolTip(tooltip);
    if (ui.research_progress_bar) ui.research_progress_bar->setValue(progress);

    // Once a path is chosen the two buttons disappear for good. Before that they stay visible but
    // disabled until the conditions are met, so the player can see what is coming.
    const bool can_choose = !chosen && workbench && cores >= 1;
    for (KitButton* button : {ui.research_warning_button, ui.research_ability_button}) {
        if (!button) continue;
        button->setVisible(!chosen);
        button->setEnabled(can_choose);
    }
    if (ui.research_warning_button)
        ui.research_warning_button->setToolTip(
            QStringLiteral("永久安装怪物预警阵列，精确显示威胁压力"));
    if (ui.research_ability_button)
        ui.research_ability_button->setToolTip(
            QStringLiteral("永久解锁危险感知，可配置给一名居民"));
    if (KitButton* equip = ui.research_equip_button) {
        const QString selected = main.selected_status_resident_id;
        const ResidentVitals* vitals = main.get_resident_vitals(selected);
        // Shown only after the danger sense was researched, and usable only if the selected
        // resident has vitals and is alive. The text names that resident, or a general term when
        // there are no vitals.
        equip->setVisible(ability);
        equip->setEnabled(vitals != nullptr && !vitals->is_dead);
        equip->setText(QStringLiteral("给%1配置")
                           .arg(vitals ? name_of(selected) : QStringLiteral("当前居民")));
        equip->setToolTip(QStringLiteral("给当前选中的居民配置危险感知"));
    }
}

void _choose_research_path(MainScreen& main, const QString& path_id) {
    ResearchManager* research = main.research_manager;
    const bool workbench = main.room_level_at_least(game_ids::ROOM_WORKSHOP, 2);
    // The manager decides; a missing manager and any kind of refusal give the same toast. The
    // inventory is passed along with the workbench flag and the day, and this function takes no
    // items itself.
    if (!research || !research->choose_path(path_id, main.inventory, workbench, today(main)))
        main._show_toast(
            QStringLiteral("核心分析条件不足：需要基础工作台和1枚感知核心，且只能选择一次"));
}

void _equip_danger_sense(MainScreen& main) {
    ResearchManager* research = main.research_manager;
    // The table of vitals has to exist before it is dereferenced; the order of the tests sees to
    // that. The resident is the one selected on the status page, not one chosen in the workshop.
    if (!research || !main.resident_vitals ||
        !research->equip_danger_sense(main.selected_status_resident_id, *main.resident_vitals))
        main._show_toast(QStringLiteral("危险感知尚未解锁，或当前居民无法配置"));
}

// ---------------------------------------------------------------------------------------------
// Recruitment requests. On success the recruitment manager's notices tell the player.

void _accept_visitor(MainScreen& main) {
    RecruitmentManager* recruitment = main.recruitment_manager;
    // The living residents and the beds are passed in as numbers, so the manager can weigh them
    // without knowing the screen.
    if (!recruitment || !recruitment->accept_visitor(main.inventory, living_count(main),
                                                     main._current_bed_capacity()))
        main._show_toast(
            QStringLiteral("接纳条件不足：先扩建卧室空出床位，并准备净水6份和食物6份"));
}

void _help_visitor(MainScreen& main) {
    RecruitmentManager* recruitment = main.recruitment_manager;
    if (!recruitment || !recruitment->help_visitor(main.inventory))
        main._show_toast(QStringLiteral("需要1份绷带才能提供临时帮助"));
}

void _refuse_visitor(MainScreen& main) {
    // No toast here: without a manager the request simply does nothing.
    if (RecruitmentManager* recruitment = main.recruitment_manager) recruitment->refuse_visitor();
}

// Asks the manager to scan and then passes on the effects to other systems. Failure comes back as
// a reason code, which is turned into a toast; a code not listed here ends the request without
// one.
void _scan_recruitment_signal(MainScreen& main) {
    RecruitmentManager* recruitment = main.recruitment_manager;
    if (!recruitment) return;
    // Read once, so that the scan and the pressure it causes carry the same day.
    const qint64 day = today(main);
    const Record result = recruitment->scan_signal(day);
    if (!rec::get_flag(result, "success")) {
        const QString reason = rec::get_text(result, "reason");
        if (reason == QLatin1String("all_recruited"))
            main._show_toast(QStringLiteral("候选居民已全部招募"));
        else if (reason == QLatin1String("pending_event"))
            main._show_toast(QStringLiteral("当前已有来访或求救事件，请先处理"));
        else if (reason == QLatin1String("cooldown"))
            main._show_toast(QStringLiteral("联络站冷却中，明日再来"));
        else if (reason == QLatin1String("already_scanned_today"))
            main._show_toast(QStringLiteral("今天已经搜索过频段"));
        return;
    }
    // A scan may raise the threat. A missing or zero cost adds nothing, and without a threat
    // manager the scan still counts.
    const qint64 cost = rec::get_int(result, "pressure_cost", 0);
    if (cost > 0 && main.threat_manager)
        main.threat_manager->add_pressure(int(cost), main._current_weather_definition().get(), day);
    if (main.goal_manager)
        main.goal_manager->set_progress(QStringLiteral("scanned_signal"), recruitment->scan_count);
}

// The fallbacks follow the liaison card's own rule (able, rested enough, at home), so a
// rescue never sends someone the card would not offer.
void _rescue_recruitment_signal_with(MainScreen& main, const QString& preferred_resident_id) {
    RecruitmentManager* recruitment = main.recruitment_manager;
    if (!recruitment) return;
    // The cost from the manager's config, or the default one without a config, so the fallbacks
    // are measured against the current setting.
    const double cost = recruitment->config ? recruitment->config->rescue_energy_cost
                                            : RecruitmentConfig().rescue_energy_cost;
    const QStringList away = main.active_explorer_ids ? *main.active_explorer_ids : QStringList();
    // Energy equal to the cost is enough. Being away and lack of energy rule out the fallbacks
    // here; the preferred resident is tested for can_act alone.
    const auto eligible = [&](const QString& id) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        return vitals && vitals->can_act() && vitals->energy >= cost && !away.contains(id);
    };
    QString rescuer;
    if (!preferred_resident_id.isEmpty() && can_act(main, preferred_resident_id))
        rescuer = preferred_resident_id;
    else if (eligible(main.selected_status_resident_id))
        rescuer = main.selected_status_resident_id;
    else
        for (const QString& id : main._resident_ids())
            if (eligible(id)) {
                rescuer = id;
                break;
            }
    // Stays null when nobody qualifies. The manager is asked all the same, and a refusal ends in
    // the toast below.
    ResidentVitals* vitals = rescuer.isEmpty() ? nullptr : main.get_resident_vitals(rescuer);
    if (!recruitment->rescue_signal(vitals, living_count(main), main._current_bed_capacity()))
        main._show_toast(
            QStringLiteral("营救条件不足：需要空床位，以及一名可行动且至少有18精力的居民"));
}

void _rescue_recruitment_signal(MainScreen& main) {
    // The empty id skips the first step, so the choice starts with the selected resident.
    main._rescue_recruitment_signal_with(QString());
}

// ---------------------------------------------------------------------------------------------
// Shelter requests.

void _open_building_project(MainScreen& main, const QString& building_id) {
    ShelterScreen* view = main.shelter_screen;
    const ShelterProgressionManager* buildings = main.shelter_progression_manager;
    if (!view || !buildings) return;
    const BuildingDefinition* definition = buildings->find_definition(building_id);
    if (!definition) return;
    main.select_tab(MainScreen::TAB_SHELTER);
    // The room has to be shown first: the next call takes no id and works on what is current.
    view->show_room(definition->room_id);
    view->open_current_construction_details();
}

}  // namespace main_screen_management
