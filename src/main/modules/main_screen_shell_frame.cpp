// The frame of the main screen: the order every view and overlay is created in, the header, the
// survival strip, the bottom navigation and the toast.

#include "main/modules/main_screen_shell.h"

#include "main/main_screen.h"

#include "combat/combat_screen.h"
#include "exploration/exploration_search_screen.h"
#include "items/inventory_manager.h"
#include "residents/resident_vitals.h"
#include "survival/daily_survival_manager.h"
#include "survival/ration_shortage_dialog.h"
#include "time/calendar_manager.h"
#include "ui/color_layer.h"
#include "ui/fill_parent.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/layers.h"
#include "ui/node_path.h"
#include "ui/pass_through_container.h"
#include "ui/pixel_font.h"
#include "ui/pointer_mode.h"
#include "ui/stepped_time.h"
#include "ui/style_panel.h"
#include "ui/tinted_picture.h"
#include "weather/weather_sequence_manager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace main_screen_shell {

namespace {

// QColor built from a six-digit number ignores the alpha byte, so these frame colours are opaque.
// The header and the navigation share the first two; translucent colours are made with rgba()
// instead.
const QColor FRAME_BACKGROUND = QColor(0x0d1314);
const QColor FRAME_BORDER = QColor(0x75613a);
const QColor SAVE_INDICATOR_COLOR = QColor(0x75947b);
// The strip's water, food and health figures take this colour from their first refresh on, unless
// they are judged to be in danger; until then they keep the lightened card colour.
const QColor VALUE_SUFFICIENT = QColor(0x83a285);

// FrameAnchors::place centres this box across the screen and hangs its top edge below the middle.
// On a 1080 by 1920 screen it starts at x = 540 - 350 = 190 and y = 960 + 410 = 1370, and ends at
// y = 1478.
constexpr int TOAST_WIDTH = 700;
constexpr int TOAST_HEIGHT = 108;
constexpr int TOAST_BELOW_CENTRE = 410;

// Two places compute the strip's rectangle from these values, FrameAnchors::place and
// _refresh_shelter_survival_layout. Change the formula in both, or they will move the strip back
// and forth. At width 1080 the inset is 24 and the strip 1032 wide; at 1200 they are 32 and 1136.
constexpr int STRIP_TOP = 132;
constexpr int STRIP_HEIGHT = 84;
constexpr int STRIP_INSET_WIDE = 32;
constexpr int STRIP_INSET_COMPACT = 24;

QColor rgba(double r, double g, double b, double a) { return QColor::fromRgbF(r, g, b, a); }

// Toward white by the share, as the value labels' first colour is made.
QColor lightened(const QColor& color, double share) {
    // Each channel covers the given share of its remaining distance to 1, so hue is kept roughly
    // and nothing can overshoot for shares from 0 to 1. Water's red 0x60 is about 0.376; with
    // share 0.18 it becomes 0.376 + 0.624 * 0.18, about 0.489. Alpha is untouched.
    return QColor::fromRgbF(color.redF() + (1.0 - color.redF()) * share,
                            color.greenF() + (1.0 - color.greenF()) * share,
                            color.blueF() + (1.0 - color.blueF()) * share, color.alphaF());
}

// One metric of the survival strip. The id is the key of the name and value labels in ShellUi and
// the prefix of the card's object names, so it has to match the ids used when the strip is
// refreshed.
struct SurvivalCard {
    QString metric_id;
    QString wide_name;
    QString compact_name;
    QString icon_path;
    QColor color;
};

// The list order is the left to right order of the cards. The refresh code addresses the metrics
// by the literal ids "water", "food" and "health", so an id changed here has to change there too.
const QList<SurvivalCard>& survival_cards() {
    static const QList<SurvivalCard> cards = {
        {QStringLiteral("water"), QStringLiteral("饮水"), QStringLiteral("水"),
         QStringLiteral("assets/game/items/item_clean_water_v1.png"), QColor(0x6095a8)},
        {QStringLiteral("food"), QStringLiteral("食物"), QStringLiteral("食"),
         QStringLiteral("assets/game/items/item_canned_food_v1.png"), QColor(0xb18a55)},
        {QStringLiteral("health"), QStringLiteral("居民健康"), QStringLiteral("健康"),
         QStringLiteral("assets/game/items/item_first_aid_kit_v1.png"), QColor(0x719e79)},
    };
    return cards;
}

// The strip adds up the stock of these items as its food figure, one unit each whatever the item.
// A food that is not listed here does not count in that figure.
const QStringList FOOD_ITEM_IDS = {QStringLiteral("canned_food"), QStringLiteral("energy_bar"),
                                   QStringLiteral("dried_meat")};

// The toast's box: its flat face, then the text with a black shadow 2 px right and down.
class ToastText : public QLabel {
public:
    explicit ToastText(QWidget* parent) : QLabel(parent) {
        box_.background = rgba(0.04, 0.055, 0.052, 0.96);
        box_.border = MainScreen::COLOR_BRASS;
        box_.border_width = QMargins(1, 1, 1, 1);
        box_.radius = CornerRadii::all(10);
        box_.content_margin = QMargins(18, 12, 18, 12);
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
    }

protected:
    // Replaces QLabel's own painting completely, so the box, the shadow and the text are all drawn
    // here, in that order. The content margin leaves 700 - 36 = 664 by 108 - 24 = 84 pixels for
    // the wrapped text.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint_style_box(painter, QRectF(rect()), box_);
        painter.setFont(font());
        const QRect area = rect().marginsRemoved(box_.content_margin);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        painter.setPen(Qt::black);
        // The shadow goes first so that the coloured text, drawn with the same area and flags,
        // covers all but its offset edge. Different flags would wrap the two copies differently.
        painter.drawText(area.translated(2, 2), flags, text());
        painter.setPen(MainScreen::COLOR_TEXT);
        painter.drawText(area, flags, text());
    }

private:
    StyleBox box_;
};

// Keeps the frame's anchored parts in place as the main screen changes size.
class FrameAnchors : public QObject {
public:
    // Being a child of the main screen, the filter is deleted with it, and nobody has to keep the
    // pointer that `new` returns.
    explicit FrameAnchors(MainScreen& main) : QObject(&main), main_(&main) {
        setObjectName(QStringLiteral("qv_frame_anchors"));
        main.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt updates a widget's size before it sends the resize event, so place() already reads
        // the new width and height here. Returning false afterwards lets the main screen handle
        // the event itself as well.
        if (watched == main_ && event->type() == QEvent::Resize) place(*main_);
        return false;
    }

    // Sets each part from the main screen's current size alone, so it can be called at any time
    // and repeated freely. Every part is checked for null because the filter is installed before
    // the parts are built, and a resize may arrive in between.
    static void place(MainScreen& main) {
        ShellUi& ui = main.shell_ui;
        const int w = main.width();
        const int h = main.height();
        const int header = int(MainScreen::GLOBAL_HEADER_HEIGHT);
        const int navigation = int(MainScreen::GLOBAL_NAVIGATION_HEIGHT);
        // The content area takes what the header and the navigation leave. On a screen shorter
        // than the two together the difference is negative, and the lower bound turns it into an
        // empty area.
        if (ui.content_overlay)
            ui.content_overlay->setGeometry(0, header, w, std::max(0, h - header - navigation));
        if (ui.status_bar) ui.status_bar->setGeometry(0, 0, w, header);
        if (ui.navigation) ui.navigation->setGeometry(0, h - navigation, w, navigation);
        if (ui.shelter_survival_strip) {
            const int inset = is_compact_layout(main) ? STRIP_INSET_COMPACT : STRIP_INSET_WIDE;
            ui.shelter_survival_strip->setGeometry(inset, STRIP_TOP, std::max(0, w - 2 * inset),
                                                   STRIP_HEIGHT);
        }
        if (ui.toast_label)
            ui.toast_label->setGeometry(w / 2 - TOAST_WIDTH / 2, h / 2 + TOAST_BELOW_CENTRE,
                                        TOAST_WIDTH, TOAST_HEIGHT);
        // These two cover the whole screen, header and navigation included, so they are sized from
        // the main screen and not from the content area.
        if (ui.combat_screen) ui.combat_screen->setGeometry(0, 0, w, h);
        if (ui.ration_shortage_dialog) ui.ration_shortage_dialog->setGeometry(0, 0, w, h);
    }

private:
    // Turns null when the main screen is destroyed, so the comparison in eventFilter cannot match
    // a dead screen.
    QPointer<MainScreen> main_;
};

// Runs `refresh` whenever `watched` changes size.
class ResizeHook : public QObject {
public:
    // The watched widget becomes the parent, so the hook and its callback go away with it.
    // Whatever the callback captures by reference must live at least as long as that widget; the
    // callers here capture the main screen, which owns the widgets they watch.
    ResizeHook(QWidget* watched, std::function<void()> refresh)
        : QObject(watched), refresh_(std::move(refresh)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The callback runs inside the delivery of the event, before the widget's own resize
        // handler. A callback that resizes the same widget can therefore re-enter this filter and
        // has to settle by itself.
        if (watched == parent() && event->type() == QEvent::Resize) refresh_();
        return false;
    }

private:
    std::function<void()> refresh_;
};

// Reparenting hands the view over to the content area, which deletes it with its other children.
// The content area must already exist, otherwise the view would end up without a parent.
void add_to_content(MainScreen& main, QWidget* view) {
    view->setParent(main.shell_ui.content_overlay);
    keep_filling_parent(view);
}

// Returns a widget whose layout holds nothing but margins; the caller adds the single child
// through layout(). The name is part of the paths by which the layout refreshes find nodes, such
// as "StatusBar/Margin/StatusRow".
QWidget* margin_box(QWidget* parent, const QString& name, const QMargins& margins) {
    auto* margin = new QWidget(parent);
    margin->setObjectName(name);
    auto* layout = new QVBoxLayout(margin);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return margin;
}

// Installs a new layout on the parent, which must not have one yet: Qt does not replace an
// existing layout.
void fill_with(QWidget* parent, QWidget* child) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
}

}  // namespace

// _build_navigation creates its buttons in this order and files each under its tab id, which is
// also what a click passes to select_tab. TAB_WAREHOUSE has a view in _build_tab_view but no
// button here.
const QList<NavigationEntry>& NAVIGATION_ENTRIES() {
    static const QList<NavigationEntry> entries = {
        {MainScreen::TAB_SHELTER, QStringLiteral("ShelterTabButton"), QStringLiteral("庇护所"),
         QStringLiteral("assets/game/items/item_firewood_v1.png")},
        {MainScreen::TAB_EXPLORE, QStringLiteral("ExploreTabButton"), QStringLiteral("探索"),
         QStringLiteral("assets/game/items/item_crowbar_v1.png")},
        {MainScreen::TAB_COMM, QStringLiteral("CommTabButton"), QStringLiteral("通讯"),
         QStringLiteral("assets/game/items/item_radio_table_v1.png")},
        {MainScreen::TAB_STATUS, QStringLiteral("StatusTabButton"), QStringLiteral("居民"),
         QStringLiteral("assets/game/items/item_bandage_v1.png")},
        {MainScreen::TAB_MANAGEMENT, QStringLiteral("ManagementTabButton"), QStringLiteral("管理"),
         QStringLiteral("assets/game/items/item_toolbox_v1.png")},
    };
    return entries;
}

// Asks the main screen's width and not that of the part being laid out, so the header and the
// strip switch form at the same point: 1199 is compact, 1200 is wide.
bool is_compact_layout(const MainScreen& main) { return main.width() < COMPACT_LAYOUT_BELOW_WIDTH; }

// Runs once: the content area serves as the mark that the frame exists, so a second call returns
// at once. The order below matters, because later builders put their widgets into parts made by
// earlier ones, and _build_tab_view refuses to work before the content area is there.
void _build_global_interface(MainScreen& main) {
    ShellUi& ui = main.shell_ui;
    if (ui.content_overlay) return;
    new FrameAnchors(main);
    // The page behind every view.
    QPalette palette = main.palette();
    palette.setColor(QPalette::Window, MainScreen::COLOR_BACKGROUND);
    main.setPalette(palette);
    // As a child widget the screen would not paint its palette's window colour without this.
    main.setAutoFillBackground(true);

    // 1. The content area: taps on its empty parts reach the shelter view below.
    ui.content_overlay = new PassThroughContainer(&main);
    ui.content_overlay->setObjectName(QStringLiteral("ContentOverlay"));
    set_draw_layer(ui.content_overlay, LAYER_CONTENT);

    // 2-5. The search screen and the combat screen (outside the content area: it covers the
    // whole screen and stays hidden until a fight is presented). The explore view before them,
    // like every tab's own view, is built when its tab is first shown (_build_tab_view).
    auto* search = new ExplorationSearchScreen;  // its layout: MainScreen::EXPLORATION_SEARCH_SCENE
    // The search screen is built with the frame, not on first show, because its signals are
    // connected and its inner widgets are published in ShellUi right here.
    search->setObjectName(QStringLiteral("ExplorationSearchView"));
    QObject::connect(search, &ExplorationSearchScreen::search_requested, &main,
                     &MainScreen::_search_current_location);
    QObject::connect(search, &ExplorationSearchScreen::stage_choice_requested, &main,
                     &MainScreen::_choose_exploration_stage_option);
    QObject::connect(search, &ExplorationSearchScreen::select_all_requested, &main,
                     &MainScreen::_toggle_all_loot);
    QObject::connect(search, &ExplorationSearchScreen::return_requested, &main,
                     &MainScreen::_confirm_return);
    QObject::connect(search, &ExplorationSearchScreen::abandon_requested, &main,
                     &MainScreen::_abandon_exploration);
    // Borrowed pointers: the search screen owns these widgets, and they stay valid only as long as
    // it does.
    ui.loot_list = search->loot_list;
    ui.loot_weight_label = search->weight_label;
    ui.return_button = search->return_button;
    ui.select_all_button = search->select_all_button;
    ui.search_view = search;
    add_to_content(main, ui.search_view);
    // Its layout (MainScreen::COMBAT_SCREEN_SCENE) is compiled into the screen.
    ui.combat_screen = new CombatScreen(main.time_domain(), &main);
    // An explicit hide is needed. Qt shows a child together with its parent unless the child was
    // hidden on purpose.
    ui.combat_screen->hide();
    set_draw_layer(ui.combat_screen, LAYER_FULL_SCREEN);

    // 6. Management, residents and warehouse come when their tabs are first shown.

    // 7-10. Header and strip, the goal tracker in the header, the navigation, the goal centre.
    main._build_status_bar();
    main._build_shelter_survival_strip();
    // Has to follow _build_status_bar: the header's layout refresh looks for the tracker inside
    // the status row.
    main._build_goal_tracker();
    main._build_navigation();
    main._build_goal_center();

    // 11. The toast.
    main._build_toast();

    // 12. The post-combat result panel.
    main._build_post_combat_result_panel();

    // 13. The ration shortage dialog (connected by the wiring).
    main._build_ration_shortage_dialog();

    // 14. The comm tab's panel comes when its tab is first shown.

    // 15. The workshop, hidden, last in the content area.
    ui.workshop_view = main._build_workshop_view();
    add_to_content(main, ui.workshop_view);
    // Hidden after the reparenting and explicitly, so that showing the content area does not bring
    // the workshop up with it.
    ui.workshop_view->hide();

    // Qt stacks siblings in the order they were created. Restacking waits until the frame's parts
    // exist, so that the layers assigned to them decide what covers what.
    restack_children(&main);
    // Resize events that came while the frame was being built found some parts still null, and
    // another one need not follow. This call gives all of them their first position.
    FrameAnchors::place(main);
}

namespace {

// The views of the content area in the order they were always created in; a view built late is
// slotted in below the first one built after it in that order.
void stack_in_content_order(ShellUi& ui, QWidget* view) {
    // The view must already be stored in its ShellUi field, or it is not found here and stays on
    // top, where Qt puts a new child. Example: the residents view is built while the warehouse and
    // comm views are still null; both are skipped and it goes directly below the workshop.
    QWidget* const order[] = {ui.explore_view,   ui.search_view, ui.management_view, ui.status_view,
                              ui.warehouse_view, ui.comm_view,   ui.workshop_view};
    bool after = false;
    for (QWidget* sibling : order) {
        // Tested before `after` is updated, so the view is never compared with itself and the
        // search for a sibling starts at the entry behind it.
        if (after && sibling) {
            view->stackUnder(sibling);
            return;
        }
        after = after || sibling == view;
    }
}

}  // namespace

// A tab's view is built the first time the tab is shown (or something addresses it), so a game
// starts with the shelter and the frame alone. The view is then brought to where the start-up
// would have left it: what the start-up pushed into it, then the readability passes.
QWidget* _build_tab_view(MainScreen& main, const QString& tab_id) {
    ShellUi& ui = main.shell_ui;
    // Before _build_global_interface has run there is nothing to put a view into, so the caller
    // gets null and may ask again later.
    if (!ui.content_overlay) return nullptr;
    QWidget* view = nullptr;
    if (tab_id == MainScreen::TAB_EXPLORE) {
        // An existing view is returned as it is, here and in the other branches. Callers can ask
        // on every visit without the stacking and readability steps below being repeated.
        if (ui.explore_view) return ui.explore_view;
        // The field is filled before stack_in_content_order runs, since that function recognises
        // the view by its place among the fields.
        view = ui.explore_view = main._build_explore_view();
    } else if (tab_id == MainScreen::TAB_COMM) {
        if (ui.comm_view) return ui.comm_view;
        view = ui.comm_view = main._build_comm_panel();
    } else if (tab_id == MainScreen::TAB_STATUS) {
        if (ui.status_view) return ui.status_view;
        view = ui.status_view = main._build_status_view();
    } else if (tab_id == MainScreen::TAB_MANAGEMENT) {
        if (ui.management_view) return ui.management_view;
        view = ui.management_view = main._build_management_view();
    } else if (tab_id == MainScreen::TAB_WAREHOUSE) {
        if (ui.warehouse_view) return ui.warehouse_view;
        view = ui.warehouse_view = main._build_warehouse_view();
    }
    // Reached with null for an id without a branch above, TAB_SHELTER among them: no view is built
    // for it here.
    if (!view) return nullptr;
    // The parent comes first because Qt can only stack a widget under one that shares its parent.
    add_to_content(main, view);
    stack_in_content_order(ui, view);

    // The goal log on today's page is drawn by the goal interface, not by the tab's own redraw.
    if (tab_id == MainScreen::TAB_MANAGEMENT) main._refresh_goal_ui();

    // A view built before the start-up passes is left alone, as those passes go over the whole
    // tree and will reach it. A later view gets them here, with a text factor of 1.0 when large
    // text is off.
    if (ui.readability_applied) {
        main._enforce_mobile_scale(view);
        main._refresh_mobile_scroll_input(view);
        main._apply_large_text_scale(
            view, main.large_text_enabled ? main_screen_ui_factory::LARGE_TEXT_FACTOR : 1.0);
    }
    return view;
}

void _build_status_bar(MainScreen& main) {
    ShellUi& ui = main.shell_ui;
    if (ui.status_bar) return;
    StyleBox face = main._panel_style(FRAME_BACKGROUND, FRAME_BORDER, 0, 0, 14, 14);
    // The order is left, top, right, bottom: the header's thicker edge faces the content below it.
    // The navigation mirrors this with a thicker top edge.
    face.border_width = QMargins(1, 1, 1, 2);
    ui.status_bar = new StylePanel(face, &main);
    ui.status_bar->setObjectName(QStringLiteral("StatusBar"));
    set_draw_layer(ui.status_bar, LAYER_HEADER);

    // The object names "StatusBar", "Margin" and "StatusRow" form the path used by
    // _refresh_status_bar_layout. Renaming one makes those lookups return null, and the parts
    // concerned silently stop adapting.
    QWidget* margin = margin_box(ui.status_bar, QStringLiteral("Margin"), QMargins(24, 14, 24, 14));
    fill_with(ui.status_bar, margin);
    auto* row = new QWidget(margin);
    row->setObjectName(QStringLiteral("StatusRow"));
    margin->layout()->addWidget(row);
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(0, 0, 0, 0);
    row_layout->setSpacing(12);

    auto* mark = new KitLabel(QStringLiteral("A-17"), row);
    mark->setObjectName(QStringLiteral("ShelterMark"));
    mark->setMinimumWidth(74);
    mark->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mark->set_color(MainScreen::COLOR_BRASS);
    pixel_font::set_text_size(mark, 28);
    row_layout->addWidget(mark, 0, Qt::AlignVCenter);

    QColor divider_color = MainScreen::COLOR_BRASS;
    divider_color.setAlphaF(0.5);
    auto* divider = new ColorLayer(divider_color, row);
    divider->setObjectName(QStringLiteral("ShelterMarkDivider"));
    divider->setFixedSize(2, 52);
    row_layout->addWidget(divider, 0, Qt::AlignVCenter);

    ui.weather_icon = main._status_icon(QStringLiteral("WeatherStatusButton"),
                                        QStringLiteral("weather"));
    row_layout->addWidget(ui.weather_icon, 0, Qt::AlignVCenter);

    ui.status_label = new KitLabel(QString(), row);
    ui.status_label->setObjectName(QStringLiteral("StatusText"));
    ui.status_label->setMinimumWidth(220);
    ui.status_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The status text has the row's only stretch among the parts added here, so it absorbs changes
    // in width. When space runs out it is cut with an ellipsis and does not wrap, which would need
    // more height than the row has.
    ui.status_label->set_max_lines(1);
    ui.status_label->set_elide(true);
    ui.status_label->set_color(MainScreen::COLOR_TEXT);
    pixel_font::set_text_size(ui.status_label, 28);
    row_layout->addWidget(ui.status_label, 1, Qt::AlignVCenter);

    ui.save_indicator = new KitLabel(QStringLiteral("●"), row);
    ui.save_indicator->setObjectName(QStringLiteral("SaveIndicator"));
    ui.save_indicator->set_color(SAVE_INDICATOR_COLOR);
    ui.save_indicator->setToolTip(QStringLiteral("自动存档已开启"));
    pixel_font::set_text_size(ui.save_indicator, 28);
    ui.save_indicator->hide();
    row_layout->addWidget(ui.save_indicator, 0, Qt::AlignVCenter);

    ui.settings_button = main._button(QStringLiteral("⚙"), QStringLiteral("SettingsButton"));
    ui.settings_button->setParent(row);
    ui.settings_button->setFixedSize(84, 84);
    pixel_font::set_text_size(ui.settings_button, 32);
    ui.settings_button->setToolTip(QStringLiteral("设置"));
    QObject::connect(ui.settings_button, &QAbstractButton::clicked, &main,
                     [&main] { emit main.settings_requested(); });
    row_layout->addWidget(ui.settings_button, 0, Qt::AlignVCenter);

    // A resize of the main screen reaches the header through FrameAnchors, which sets the bar's
    // geometry; the bar's own resize then triggers this refresh. It covers the switch between
    // compact and wide without a separate check for it.
    new ResizeHook(ui.status_bar, [&main] { main._refresh_status_bar_layout(); });
    // Once the frame that built it is done.
    QTimer::singleShot(0, &main, [&main] { main._refresh_status_bar_layout(); });
}

// The button is returned without a parent; adding it to a layout, as _build_status_bar does, gives
// it one. It starts hidden, and _update_status_icon alone decides here when it becomes visible.
KitButton* _status_icon(MainScreen& main, const QString& node_name, const QString& status_id) {
    auto* button = new KitButton;
    button->setObjectName(node_name);
    button->setFixedSize(84, 84);
    button->setFocusPolicy(Qt::NoFocus);
    button->set_icon_max_width(44);
    button->set_text_alignment(Qt::AlignCenter);
    // Each button state gets its own style box. The disabled state repeats the normal one, so
    // disabling the button does not change its frame.
    const struct {
        KitButton::Face face;
        QColor background;
        QColor border;
    } faces[] = {
        {KitButton::Face::Normal, rgba(0.04, 0.055, 0.052, 0.34), rgba(0.34, 0.31, 0.23, 0.45)},
        {KitButton::Face::Hover, rgba(0.1, 0.11, 0.095, 0.88), MainScreen::COLOR_BRASS},
        {KitButton::Face::Pressed, rgba(0.16, 0.14, 0.09, 0.94), MainScreen::COLOR_BRASS},
        {KitButton::Face::Disabled, rgba(0.04, 0.055, 0.052, 0.34), rgba(0.34, 0.31, 0.23, 0.45)},
    };
    for (const auto& f : faces)
        button->set_face(f.face, main._panel_style(f.background, f.border, 8, 8, 8, 8));
    // The status id is captured by value, because the parameter is a reference that may be gone by
    // the time of a click.
    QObject::connect(button, &QAbstractButton::clicked, &main,
                     [&main, status_id] { main._show_status_explanation(status_id); });
    button->hide();  // shown while it has an icon
    return button;
}

void _update_status_icon(MainScreen& main, KitButton* button, const QString& path) {
    if (button == nullptr) return;
    // Visibility follows the image: when no texture comes back for the path, the whole button
    // disappears and does not stay as an empty frame. With it goes the tap that opens the
    // explanation.
    const QImage image = main._load_runtime_texture(path);
    button->set_icon_image(image);
    button->setVisible(!image.isNull());
}

namespace {

// Treats a missing weather service and an empty id alike as "clear", so the callers can build an
// icon path and look up texts without testing for an empty id.
QString current_weather_id(const MainScreen& main) {
    const WeatherSequenceManager* weather = main._weather_service();
    if (weather == nullptr || weather->current_weather_id().isEmpty()) return QStringLiteral("clear");
    return weather->current_weather_id();
}

}  // namespace

// Only "weather" has an explanation; another id returns without a toast. An id that is absent from
// a text table gets a substitute, so the message has no gaps.
void _show_status_explanation(MainScreen& main, const QString& status_id) {
    if (status_id != QLatin1String("weather")) return;
    const QString id = current_weather_id(main);
    const QString label = WEATHER_LABELS().contains(id) ? WEATHER_LABELS().value(id)
                                                        : WEATHER_LABELS().value(QStringLiteral("clear"));
    const QString risk = WEATHER_RISK_LABELS().contains(id) ? WEATHER_RISK_LABELS().value(id)
                                                            : QStringLiteral("天气影响未知");
    const QString hint = WEATHER_RESPONSE_HINTS().contains(id) ? WEATHER_RESPONSE_HINTS().value(id)
                                                               : QStringLiteral("等待更多情报");
    // One arg() call with three strings fills the placeholders in a single pass, so a percent sign
    // and digit inside a text is not taken for a placeholder.
    main._show_toast(QStringLiteral("%1 · 当前天气\n%2；建议：%3").arg(label, risk, hint));
}

void _update_status_bar(MainScreen& main) {
    ShellUi& ui = main.shell_ui;
    if (!ui.status_label || !ui.weather_icon) return;
    // When the redraw has to wait, the call ends here, and the strip and layout refreshes at its
    // end are left out with it.
    if (main._redraw_waits(MainScreen::VIEW_STATUS_BAR)) return;
    const CalendarManager* calendar = main._get_calendar();
    // Without a calendar the header shows day 1 at the hour the day starts, so it can be drawn
    // before that service is available.
    const int day = calendar ? calendar->day : 1;
    const int minutes = calendar ? calendar->time_minutes : CalendarManager::DAY_START_MINUTES;
    const QString weather_id = current_weather_id(main);

    main._update_status_icon(
        ui.weather_icon,
        QStringLiteral("assets/game/state_icons/icon_weather_%1_v1.png").arg(weather_id));
    // An id without a label is shown as it is, so the tooltip still tells which weather is meant.
    const QString label =
        WEATHER_LABELS().contains(weather_id) ? WEATHER_LABELS().value(weather_id) : weather_id;
    ui.weather_icon->setToolTip(QStringLiteral("%1 · 点击查看天气影响").arg(label));
    // The clock is minutes since midnight split by 60, each half padded to two digits. 605 gives
    // 605 / 60 = 10 and 605 % 60 = 5, shown as 10:05.
    ui.status_label->setText(QStringLiteral("第%1天  ·  %2:%3")
                                 .arg(day)
                                 .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                 .arg(minutes % 60, 2, 10, QLatin1Char('0')));
    // The strip follows the header on every redraw but has its own waiting check, so it may still
    // skip this round.
    main._refresh_shelter_survival_strip();
    main._refresh_status_bar_layout();
}

// Runs from three places: once after the build, on each resize of the header, and at the end of
// _update_status_bar. It sets every value for both forms, compact and wide, so the result does not
// depend on the form shown before.
void _refresh_status_bar_layout(MainScreen& main) {
    ShellUi& ui = main.shell_ui;
    if (!ui.status_label || !ui.settings_button) return;
    const bool compact = is_compact_layout(main);
    // In the compact form the mark and its divider give up their space to the status text.
    if (auto* mark = find_node_as<QWidget>(&main, QStringLiteral("StatusBar/Margin/StatusRow/ShelterMark")))
        mark->setVisible(!compact);
    if (auto* divider = find_node_as<QWidget>(
            &main, QStringLiteral("StatusBar/Margin/StatusRow/ShelterMarkDivider")))
        divider->setVisible(!compact);
    if (ui.save_indicator) ui.save_indicator->hide();
    if (ui.weather_icon) {
        // Equal minimum and maximum pin the size. The compact form gains 8 pixels of width while
        // the height stays at that of the settings button.
        ui.weather_icon->setMinimumSize(compact ? QSize(76, 84) : QSize(84, 84));
        ui.weather_icon->setMaximumSize(compact ? QSize(76, 84) : QSize(84, 84));
    }
    ui.settings_button->setFixedSize(84, 84);
    ui.status_label->setMinimumWidth(compact ? 220 : 250);
    pixel_font::set_text_size(ui.status_label, compact ? 28 : 30);
    // The tracker is built by _build_goal_tracker and may not exist yet when a resize comes early,
    // hence the lookup on each run.
    if (auto* tracker = find_node_as<QWidget>(
            &main, QStringLiteral("StatusBar/Margin/StatusRow/PlayerGoalTracker"))) {
        tracker->setMinimumWidth(0);
        // The readability pass raises buttons to 96, taller than the row, which cut its foot.
        tracker->setFixedHeight(84);
        pixel_font::set_text_size(tracker, compact ? 28 : 30);
    }
}

void _build_shelter_survival_strip(MainScreen& main) {
    ShellUi& ui = main.shell_ui;
    if (ui.shelter_survival_strip) return;
    StyleBox face = main._panel_style(rgba(0.025, 0.04, 0.04, 0.72), rgba(0.48, 0.4, 0.24, 0.54),
                                      8, 8, 8, 8);
    ui.shelter_survival_strip = new StylePanel(face, &main);
    ui.shelter_survival_strip->setObjectName(QStringLiteral("ShelterSurvivalStrip"));
    // The strip only displays values and lies above the content area, so it must not take pointer
    // input meant for what is under it.
    pointer_mode::set(ui.shelter_survival_strip, PointerMode::Ignore);
    set_draw_layer(ui.shelter_survival_strip, LAYER_SURVIVAL_STRIP);

    QWidget* margin = margin_box(ui.shelter_survival_strip, QStringLiteral("Margin"),
                                 QMargins(12, 8, 12, 8));
    fill_with(ui.shelter_survival_strip, margin);
    auto* metrics = new QWidget(margin);
    metrics->setObjectName(QStringLiteral("Metrics"));
    margin->layout()->addWidget(metrics);
    auto* metrics_layout = new QHBoxLayout(metrics);
    metrics_layout->setContentsMargins(0, 0, 0, 0);
    metrics_layout->setSpacing(12);

    // The cards start with their wide names; the layout refresh queued below swaps in the short
    // ones if the screen is compact.
    for (const SurvivalCard& card : survival_cards()) {
        KitProgressBar* bar =
            main._compact_survival_bar(metrics, card.metric_id, card.wide_name, card.icon_path, card.color);
        // Ties each bar to its field in ShellUi. A metric added to survival_cards() gets its
        // labels through the hashes, but needs a field and a line here for its bar.
        if (card.metric_id == QLatin1String("water")) ui.shelter_water_bar = bar;
        if (card.metric_id == QLatin1String("food")) ui.shelter_food_bar = bar;
        if (card.metric_id == QLatin1String("health")) ui.shelter_health_bar = bar;
    }

    new ResizeHook(ui.shelter_survival_strip, [&main] { main._refresh_shelter_survival_layout(); });
    // Waits for the next turn of the event loop, when the build is finished and the main screen's
    // width can decide between the two forms.
    QTimer::singleShot(0, &main, [&main] { main._refresh_shelter_survival_layout(); });
}

// Builds one card, adds it to the parent's row and returns its bar. The name and value labels are
// not returned but filed in ShellUi under the metric id, where the two strip refreshes find them;
// a second card with the same id would replace them there.
KitProgressBar* _compact_survival_bar(MainScreen& main, QWidget* parent, const QString& metric_id,
                                      const QString& label_text, const QString& icon_path,
                                      const QColor& color) {
    ShellUi& ui = main.shell_ui;
    StyleBox face =
        main._panel_style(rgba(0.07, 0.085, 0.08, 0.18), rgba(0.26, 0.27, 0.23, 0.18), 4, 4, 4, 4);
    auto* card = new StylePanel(face, parent);
    card->setObjectName(metric_id + QStringLiteral("Card"));
    card->setMinimumHeight(64);
    // The cast is unchecked, so a parent that has a layout must have a box layout; the strip
    // passes its horizontal metrics row. Equal stretch lets the cards share the width.
    if (parent && parent->layout()) static_cast<QBoxLayout*>(parent->layout())->addWidget(card, 1);

    auto* card_layout = new QVBoxLayout(card);
    card_layout->setContentsMargins(10, 5, 10, 5);
    card_layout->setSpacing(0);
    auto* heading = new QWidget(card);
    heading->setObjectName(QStringLiteral("Heading"));
    auto* heading_layout = new QHBoxLayout(heading);
    heading_layout->setContentsMargins(0, 0, 0, 0);
    heading_layout->setSpacing(8);
    card_layout->addWidget(heading, 1);

    const QImage icon = main._load_runtime_texture(icon_path);
    // Without a texture no picture is added at all, and the name moves to the card's left edge.
    if (!icon.isNull()) {
        auto* picture = new TintedPicture(heading);
        picture->setObjectName(QStringLiteral("Icon"));
        picture->set_image(icon);
        picture->set_fit(TintedPicture::Fit::KeepAspect);
        picture->setFixedSize(38, 38);
        heading_layout->addWidget(picture, 0, Qt::AlignVCenter);
    }

    auto* name = new KitLabel(label_text, heading);
    name->setObjectName(QStringLiteral("Name"));
    name->set_color(MainScreen::COLOR_TEXT);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pixel_font::set_text_size(name, 28);
    heading_layout->addWidget(name, 1, Qt::AlignVCenter);

    // The dashes stand until _refresh_shelter_survival_strip has an inventory to count from.
    auto* value = new KitLabel(QStringLiteral("--"), heading);
    value->setObjectName(metric_id + QStringLiteral("Value"));
    value->set_color(lightened(color, 0.18));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pixel_font::set_text_size(value, 28);
    heading_layout->addWidget(value, 0, Qt::AlignVCenter);

    auto* bar = new KitProgressBar(card);
    bar->setObjectName(metric_id + QStringLiteral("Bar"));
    // The bar works in percent, which is why the refresh converts stock and need to a share of 100
    // and caps it.
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->set_fill_color(color);
    bar->hide();
    card_layout->addWidget(bar);

    ui.shelter_survival_name_labels.insert(metric_id, name);
    ui.shelter_survival_value_labels.insert(metric_id, value);
    return bar;
}

// Adapts only position, spacing and names; the figures are left to
// _refresh_shelter_survival_strip. The two can therefore run in either order.
void _refresh_shelter_survival_layout(MainScreen& main) {
    ShellUi& ui = main.shell_ui;
    if (!ui.shelter_survival_strip) return;
    const bool compact = is_compact_layout(main);
    const int inset = compact ? STRIP_INSET_COMPACT : STRIP_INSET_WIDE;
    const QRect wanted(inset, STRIP_TOP, std::max(0, main.width() - 2 * inset), STRIP_HEIGHT);
    // The strip's own ResizeHook calls this function, so setting the geometry can lead straight
    // back here. The second pass finds the wanted rectangle and leaves it alone, which ends the
    // chain.
    if (ui.shelter_survival_strip->geometry() != wanted) ui.shelter_survival_strip->setGeometry(wanted);
    if (auto* metrics = find_node_as<QWidget>(ui.shelter_survival_strip, QStringLiteral("Margin/Metrics")))
        if (metrics->layout()) metrics->layout()->setSpacing(compact ? 8 : 12);
    // A name label that has not been built yet comes back from the hash as null and is skipped.
    for (const SurvivalCard& card : survival_cards())
        if (KitLabel* name = ui.shelter_survival_name_labels.value(card.metric_id))
            name->setText(compact ? card.compact_name : card.wide_name);
}

// Compares the stock with the need that the daily survival manager computes, and shows the average
// health beside it. Without a strip or an inventory nothing changes, and the labels keep their
// last text.
void _refresh_shelter_survival_strip(MainScreen& main) {
    ShellUi& ui = main.shell_ui;
    if (!ui.shelter_survival_strip || !main.inventory) return;
    if (main._redraw_waits(MainScreen::VIEW_SURVIVAL_STRIP)) return;
    const InventoryManager& stock = *main.inventory;
    const int water_on_hand = stock.get_quantity(QStringLiteral("clean_water"));
    int food_on_hand = 0;
    for (const QString& id : FOOD_ITEM_IDS) food_on_hand += stock.get_quantity(id);

    Record policies = Record::object();
    double health_sum = 0.0;
    int living = 0;
    for (const QString& id : main._resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        // Residents who are dead or have no vitals count neither toward the need nor toward the
        // average.
        if (vitals == nullptr || vitals->is_dead) continue;
        // Each living resident is entered with the normal policy, so the strip shows what full
        // normal rations would take, whatever policy has been chosen.
        policies[id.toStdString()] = to_std(game_ids::POLICY_NORMAL);
        health_sum += vitals->health;
        ++living;
    }
    // Both needs stay 0 without a survival manager, and then no stock counts as short.
    int water_needed = 0;
    int food_needed = 0;
    if (const DailySurvivalManager* rations = main.daily_survival_manager) {
        // Water depends on the weather's multiplier. Food is taken at 1.0 and is instead adjusted
        // by the kitchen's cooking units and passive reduction.
        water_needed = rations->required_units(QStringLiteral("water"), policies,
                                               main._weather_water_consumption_multiplier());
        food_needed = rations->required_units(QStringLiteral("food"), policies, 1.0,
                                              main._effective_kitchen_cook_units(),
                                              main._kitchen_passive_food_reduction());
    }
    // With nobody alive the average is 0 and not a division by zero; the health figure then reads
    // 0% in the danger colour.
    const double average = living > 0 ? health_sum / living : 0.0;

    auto set_value = [&](const QString& metric, const QString& text, bool danger) {
        if (KitLabel* label = ui.shelter_survival_value_labels.value(metric)) {
            label->setText(text);
            label->set_color(danger ? MainScreen::COLOR_DANGER : VALUE_SUFFICIENT);
        }
    };
    // Stock equal to the need is enough: 4/4 has the sufficient colour, 3/4 the danger colour.
    set_value(QStringLiteral("water"), QStringLiteral("%1/%2").arg(water_on_hand).arg(water_needed),
              water_on_hand < water_needed);
    set_value(QStringLiteral("food"), QStringLiteral("%1/%2").arg(food_on_hand).arg(food_needed),
              food_on_hand < food_needed);
    // The colour is judged on the exact average and the text is rounded, so 49.6 reads 50% but is
    // still in the danger colour.
    set_value(QStringLiteral("health"), QStringLiteral("%1%").arg(qRound(average)), average < 50.0);
    // A need of 0 would divide by zero, so the bar then keeps its previous value. Integer division
    // rounds down: 2 of 3 units give 66, and 25 of 10 give 250, capped to 100.
    if (ui.shelter_water_bar && water_needed > 0)
        ui.shelter_water_bar->setValue(std::min(100, water_on_hand * 100 / water_needed));
    if (ui.shelter_food_bar && food_needed > 0)
        ui.shelter_food_bar->setValue(std::min(100, food_on_hand * 100 / food_needed));
    if (ui.shelter_health_bar) ui.shelter_health_bar->setValue(qRound(average));
}

void _build_navigation(MainScreen& main) {
    ShellUi& ui = main.shell_ui;
    if (ui.navigation) return;
    StyleBox face = main._panel_style(FRAME_BACKGROUND, FRAME_BORDER, 14, 14, 0, 0);
    face.border_width = QMargins(1, 2, 1, 1);
    ui.navigation = new StylePanel(face, &main);
    ui.navigation->setObjectName(QStringLiteral("GlobalNavigation"));
    set_draw_layer(ui.navigation, LAYER_HEADER);

    QWidget* margin = margin_box(ui.navigation, QStringLiteral("Margin"), QMargins(16, 12, 16, 18));
    fill_with(ui.navigation, margin);
    auto* row = new QWidget(margin);
    row->setObjectName(QStringLiteral("Buttons"));
    margin->layout()->addWidget(row);
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(0, 0, 0, 0);
    row_layout->setSpacing(10);

    for (const NavigationEntry& entry : NAVIGATION_ENTRIES()) {
        KitButton* button = main._button(entry.label, entry.node_name);
        button->setParent(row);
        button->setMinimumHeight(132);
        pixel_font::set_text_size(button, 38);
        main._apply_button_icon(button, entry.icon_path, 50);
        button->set_text_alignment(Qt::AlignCenter);
        // Ignoring the width hint makes the equal stretch alone decide, so a long label does not
        // widen its button. In a row 1000 wide, four gaps of 10 leave 960, or 192 for each of the
        // five.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row_layout->addWidget(button, 1);
        const QString tab = entry.tab_id;
        QObject::connect(button, &QAbstractButton::clicked, &main, [&main, tab] { main.select_tab(tab); });
        // Filed by tab id so that a button can be found from the tab it opens.
        ui.navigation_buttons.insert(entry.tab_id, button);
    }
}

// Label and timer are created together, which is why _show_toast tests only the label before using
// both.
void _build_toast(MainScreen& main) {
    ShellUi& ui = main.shell_ui;
    if (ui.toast_label) return;
    auto* toast = new ToastText(&main);
    toast->setObjectName(QStringLiteral("ToastLabel"));
    pixel_font::set_text_size(toast, 22);
    pointer_mode::set(toast, PointerMode::Ignore);
    toast->hide();
    set_draw_layer(toast, LAYER_TOAST);
    ui.toast_label = toast;

    // The timer runs on the main screen's time domain, the same one the combat screen is given,
    // and not on a plain QTimer. It fires once per start and hides the label.
    ui.toast_timer = new SteppedTimer(main.time_domain(), &main);
    ui.toast_timer->setObjectName(QStringLiteral("ToastTimer"));
    ui.toast_timer->set_single_shot(true);
    ui.toast_timer->set_interval(TOAST_SECONDS);
    QObject::connect(ui.toast_timer, &SteppedTimer::timeout, toast, &QWidget::hide);
}

// The signal goes out first and in any case, so listeners learn of the message even before the
// toast label is built. There is one label and no queue: a new message replaces the text of one
// still on screen.
void _show_toast(MainScreen& main, const QString& message) {
    ShellUi& ui = main.shell_ui;
    emit main.toast_shown(message);
    if (!ui.toast_label) return;
    ui.toast_label->setText(message);
    ui.toast_label->show();
    ui.toast_timer->start();
}

}  // namespace main_screen_shell
