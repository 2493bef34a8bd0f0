/*
 * Builds a fixed widget tree under one layer and lets a RegionMapLayout arrange it, so layout
 * tests can run against real Qt widgets. The constructor creates the named widgets, fills the
 * state with the shipped locations, then creates the layout with a callback that runs a pass. A
 * pass stretches the picture and shade, hands the public state to the layout, and last fits the
 * dock content to the dock the layout has just sized. Tests change the state or the layer's size,
 * run a pass, and read positions back by object name.
 */
#include "exploration_screens/map_test_view.h"

#include "common/game_ids.h"
#include "exploration/location_definition.h"
#include "exploration/map_route_line.h"
#include "ui/color_layer.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/pixel_font.h"
#include "ui/style_panel.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// QColor built from one RGB number ignores alpha and is opaque; where translucency is wanted, four
// components are passed instead.
const QColor TEXT(0xeee9dc);
const QColor MUTED(0xaaa99f);
const QColor BRASS(0xb79959);

// Fractions of the layer's width and height, so a spot moves with the layer: the supermarket at
// 0.31, 0.7 is centred at 334.8, 1145.2 on a 1080x1636 layer. The placement tests repeat these
// seven values in their own list, so change both together.
const QMap<QString, QPointF> POSITIONS = {
    {"supermarket", {0.31, 0.7}},  {"pharmacy", {0.43, 0.62}},    {"hardware_store", {0.66, 0.69}},
    {"apartment", {0.44, 0.49}},   {"water_plant", {0.82, 0.42}}, {"hospital", {0.23, 0.35}},
    {"freight_depot", {0.68, 0.3}}};
// Names for the narrow cards of a compact map. An id missing here yields an empty string, and the
// card text then falls back to the full display name.
const QMap<QString, QString> SHORT_NAMES = {
    {"supermarket", "小超市"},  {"pharmacy", "街角药店"},    {"hardware_store", "五金市场"},
    {"apartment", "住宅区"},    {"water_plant", "旧净水厂"}, {"hospital", "区立医院"},
    {"freight_depot", "货运站"}};
const QMap<QString, QString> NAMES = {
    {"lin", "林"}, {"chen", "陈"}, {"yun", "云"}, {"suri", "苏芮"}, {"mia", "米娅"}};

// The margins are a default that a caller may replace on the returned copy, as the location cards
// do.
StyleBox box(const QColor& background, const QColor& border, int radius) {
    StyleBox b;
    b.background = background;
    b.border = border;
    b.border_width = QMargins(1, 1, 1, 1);
    b.radius = CornerRadii::all(radius);
    b.content_margin = QMargins(14, 8, 14, 8);
    return b;
}

// Sets the Normal and Disabled faces, so a caller that wants another look calls set_face again
// afterwards and replaces just that face. The parent owns the button, and the object name is what
// named() searches for.
KitButton* button(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new KitButton(text, parent);
    b->setObjectName(name);
    b->set_face(KitButton::Face::Normal, box(QColor(0x262b2c), QColor(0x5b5649), 6));
    b->set_face(KitButton::Face::Disabled, box(QColor(0x1d2021), QColor(0x2e3234), 6));
    b->set_text_color(KitButton::Face::Normal, TEXT);
    b->set_text_color(KitButton::Face::Disabled, MUTED);
    return b;
}

KitLabel* label(const QString& text, const QString& name, const QColor& color, QWidget* parent) {
    auto* l = new KitLabel(text, parent);
    l->setObjectName(name);
    l->set_color(color);
    return l;
}

}  // namespace

// The layer is a direct member and the widgets hang below it, so they are destroyed with the view.
// A QWidget member also makes the view non-copyable, which keeps the captured this in the layout
// callback valid for the view's lifetime.
MapTestView::MapTestView(const QStringList& party) {
    layer.setObjectName(QStringLiteral("MapSceneLayer"));
    QPalette shade = layer.palette();
    shade.setColor(QPalette::Window, QColor(0x171a1b));
    layer.setPalette(shade);
    // Makes Qt paint the Window colour itself where no child covers the layer.
    layer.setAutoFillBackground(true);

    // Siblings stack in creation order, later ones on top: picture, shade, route, header, marker,
    // cards, dock. Moving the dock's creation before the cards would let cards show through in
    // front of it.
    auto* map = new TintedPicture(&layer);
    map->setObjectName(QStringLiteral("LocationImage"));
    map->set_fit(TintedPicture::Fit::KeepAspectCovered);
    map->set_image(
        TextureCache::shared().load("assets/game/locations/wasteland_region_map_v2.png"));
    map->set_tint(QColor(220, 220, 220));
    auto* veil = new ColorLayer(QColor(0, 0, 0, 64), &layer);
    veil->setObjectName(QStringLiteral("SceneShade"));
    auto* route = new MapRouteLine(&layer);
    route->setObjectName(QStringLiteral("SelectedLocationRoute"));
    // An explicit hide survives the layer being shown, so no line appears until a pass has placed
    // a route.
    route->hide();

    auto* header = new QWidget(&layer);
    header->setObjectName(QStringLiteral("MapHeader"));
    auto* header_row = new QHBoxLayout(header);
    header_row->setContentsMargins(36, 24, 36, 0);
    auto* title = label(QStringLiteral("探索"), QStringLiteral("MapPageTitle"), BRASS, header);
    pixel_font::set_text_size(title, 52);
    header_row->addWidget(title);
    header_row->addStretch();
    auto* tag = label(QStringLiteral("A-17 周边"), QStringLiteral("MapRegionTag"), MUTED, header);
    pixel_font::set_text_size(tag, 28);
    header_row->addWidget(tag);

    auto* shelter = button(QStringLiteral("⌂  A-17"), QStringLiteral("ShelterMapMarker"), &layer);
    pixel_font::set_text_size(shelter, 24);
    shelter->setEnabled(false);
    // The marker sits in no layout, so it needs a size of its own. The hint depends on the font,
    // so this has to follow set_text_size.
    shelter->resize(shelter->sizeHint());

    for (const LocationDefinition& location : LocationDefinition::load_shipped()) {
        KitButton* card = button(location.display_name,
                                 QStringLiteral("LocationCard_") + location.location_id, &layer);
        StyleBox face = box(QColor(23, 26, 27, 220), BRASS, 6);
        face.content_margin = QMargins(6, 4, 6, 4);  // as the game's cards
        card->set_face(KitButton::Face::Normal, face);
        // The fields are filled by position. The 0 in sixth place makes the card show its
        // distance; a 2 there would show the searched-out line with two days instead.
        region_map::MapLocation entry{
            location.location_id, location.display_name, SHORT_NAMES.value(location.location_id),
            location.danger,      location.distance,     0,
            std::nullopt};
        // Looking up a missing id directly would give the point 0, 0, a real spot in the corner.
        // Leaving the position unset sends the card to the default spot and suppresses its route.
        if (POSITIONS.contains(location.location_id))
            entry.map_position = POSITIONS.value(location.location_id);
        state.locations.append(entry);
    }
    // The dock's hero texts and picture below are written for this location, and this class does
    // not rewrite them when a test selects another.
    state.selected_location_id = QStringLiteral("supermarket");

    auto* dock = new StylePanel(box(QColor(0x1b1f20), QColor(0x4a463c), 10), &layer);
    dock->setObjectName(QStringLiteral("MapMissionDock"));
    dock_ = dock;
    // The content is deliberately in no layout of the dock: place_content() sets its geometry by
    // hand, so it can be taller than the dock and be cut off at the dock's edge.
    content_ = new QWidget(dock);
    content_->setObjectName(QStringLiteral("MapMissionContent"));
    auto* column = new QVBoxLayout(content_);
    // With no bottom margin, the content's height ends exactly where its last row ends.
    column->setContentsMargins(24, 16, 24, 0);
    column->setSpacing(10);

    auto* hero = new QWidget(content_);
    hero->setObjectName(QStringLiteral("LocationMissionHero"));
    auto* hero_row_box = new QVBoxLayout(hero);
    hero_row_box->setContentsMargins(0, 0, 0, 0);
    auto* hero_row = new QWidget(hero);
    hero_row->setObjectName(QStringLiteral("LocationMissionHeroRow"));
    hero_row_box->addWidget(hero_row);
    auto* hero_items = new QHBoxLayout(hero_row);
    hero_items->setContentsMargins(0, 0, 0, 0);
    auto* preview = new TintedPicture(hero_row);
    preview->setObjectName(QStringLiteral("LocationPreviewImage"));
    preview->set_fit(TintedPicture::Fit::KeepAspectCovered);
    preview->set_image(
        TextureCache::shared().load("assets/game/locations/location_supermarket_v1.png"));
    hero_items->addWidget(preview);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    texts->addWidget(label(QStringLiteral("行动筹备 / 目的地"),
                           QStringLiteral("LocationMissionEyebrow"), MUTED, hero_row));
    texts->addWidget(
        label(QStringLiteral("社区小超市"), QStringLiteral("LocationTitle"), BRASS, hero_row));
    texts->addWidget(label(QStringLiteral("1.2 km · 危险0/5 · 物资一般 55%"),
                           QStringLiteral("LocationState"), TEXT, hero_row));
    texts->addWidget(label(QStringLiteral("今日晴 · 明日雨"), QStringLiteral("LocationWeatherPlan"),
                           MUTED, hero_row));
    // Stretch 1 gives the spare width to the texts, while the preview has none.
    hero_items->addLayout(texts, 1);
    column->addWidget(hero);
    column->addWidget(label(QStringLiteral("可能找到 · 物资一般"),
                            QStringLiteral("LocationResourceLabel"), TEXT, content_));

    auto* preview_row = new QWidget(content_);
    preview_row->setObjectName(QStringLiteral("LocationResourcePreview"));
    auto* slot_row = new QHBoxLayout(preview_row);
    slot_row->setContentsMargins(0, 0, 0, 0);
    // Columns are tier, item name and image path. The slot stacks tier, icon, name, so the loop
    // below reads column 2 before column 1.
    const char* items[4][3] = {{"主要", "罐头", "assets/game/items/item_canned_food_v1.png"},
                               {"主要", "净水", "assets/game/items/item_clean_water_v1.png"},
                               {"可能", "布料", "assets/game/items/item_cloth_v1.png"},
                               {"罕见", "厨刀", "assets/game/items/item_kitchen_knife_v1.png"}};
    for (int i = 0; i < 4; ++i) {
        auto* slot = new StylePanel(box(QColor(0x242829), QColor(0x3a3a33), 6), preview_row);
        // The slot names are unique through their index, but the labels and icons inside repeat
        // their names, so named() can return just one of those.
        slot->setObjectName(QStringLiteral("ResourcePreviewSlot_%1").arg(i));
        auto* slot_items = new QVBoxLayout(slot);
        slot_items->setContentsMargins(6, 4, 6, 4);
        slot_items->setSpacing(2);
        slot_items->addWidget(label(QString::fromUtf8(items[i][0]),
                                    QStringLiteral("ResourcePreviewTier"), BRASS, slot));
        auto* icon = new TintedPicture(slot);
        icon->setObjectName(QStringLiteral("ResourcePreviewIcon"));
        icon->set_fit(TintedPicture::Fit::KeepAspect);
        icon->set_image(TextureCache::shared().load(QString::fromUtf8(items[i][2])));
        slot_items->addWidget(icon);
        slot_items->addWidget(label(QString::fromUtf8(items[i][1]),
                                    QStringLiteral("ResourcePreviewName"), TEXT, slot));
        slot_row->addWidget(slot);
    }
    column->addWidget(preview_row);

    toggle_ =
        button(QStringLiteral("准备出发  ▴"), QStringLiteral("MapMissionDockToggle"), content_);
    column->addWidget(toggle_);

    body_ = new QWidget(content_);
    body_->setObjectName(QStringLiteral("MapMissionBody"));
    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    body->addWidget(label(QStringLiteral("出发队伍 · %1/4").arg(party.size()),
                          QStringLiteral("DeparturePartyHeading"), TEXT, body_));
    auto* scroll = new QScrollArea(body_);
    scroll->setObjectName(QStringLiteral("DeparturePartyScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto* grid_widget = new QWidget();
    grid_widget->setObjectName(QStringLiteral("DeparturePartyGrid"));
    auto* grid = new QGridLayout(grid_widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    int index = 0;
    for (const QString& id : party) {
        // An id without an entry in NAMES is shown as the id itself.
        KitButton* card =
            button(QStringLiteral("%1\n健康100 · 精力100\n负重 12 kg").arg(NAMES.value(id, id)),
                   QStringLiteral("ExplorerCard_") + id, grid_widget);
        card->set_face(KitButton::Face::Normal, box(QColor(0x2a2a22), BRASS, 6));
        card->set_icon_image(TextureCache::shared().load(
            QStringLiteral("assets/game/residents/%1_portrait_v1.png").arg(id)));
        card->set_expand_icon(true);
        card->set_icon_max_width(76);
        card->set_icon_separation(12);
        card->set_text_alignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Fills two columns row by row: the third resident has index 2 and lands in row 1, column
        // 0.
        grid->addWidget(card, index / 2, index % 2);
        ++index;
    }
    // The grid's layout has to exist before this call, or Qt would not show the widget.
    scroll->setWidget(grid_widget);
    body->addWidget(scroll);

    auto* forecast = new QWidget(body_);
    forecast->setObjectName(QStringLiteral("DepartureForecast"));
    auto* cells = new QHBoxLayout(forecast);
    cells->setContentsMargins(0, 0, 0, 0);
    // Columns are heading, object name and value. The heading label gets no name; tests can reach
    // the value label by its own.
    const char* forecast_cells[3][3] = {{"预计返程", "DepartureReturnValue", "11:20"},
                                        {"遭遇风险", "DepartureRiskValue", "约 0–8%"},
                                        {"队伍负重", "DepartureCapacityValue", "12 kg"}};
    for (const auto& cell : forecast_cells) {
        auto* panel = new StylePanel(box(QColor(0x242829), QColor(0x3a3a33), 6), forecast);
        auto* panel_items = new QVBoxLayout(panel);
        panel_items->setContentsMargins(12, 4, 12, 4);
        panel_items->setSpacing(0);
        panel_items->addWidget(label(QString::fromUtf8(cell[0]), {}, MUTED, panel));
        panel_items->addWidget(
            label(QString::fromUtf8(cell[2]), QString::fromUtf8(cell[1]), TEXT, panel));
        cells->addWidget(panel);
    }
    body->addWidget(forecast);
    body->addWidget(label(QStringLiteral("武器 · 徒手出发"), QStringLiteral("DepartureWeaponLabel"),
                          QColor(0xd06f5f), body_));
    // Hidden and empty from the start; a box layout gives a hidden widget neither height nor
    // spacing.
    KitLabel* feedback =
        label(QString(), QStringLiteral("DepartureFeedbackLabel"), QColor(0xd06f5f), body_);
    feedback->hide();
    body->addWidget(feedback);
    // Sits above the action row, so raising its height pushes that row down. It stays visible at
    // height 0, so its spacing is already counted and growing it adds just its own height.
    filler_ = new QWidget(body_);
    filler_->setObjectName(QStringLiteral("Filler"));
    filler_->setFixedHeight(0);
    body->addWidget(filler_);

    auto* actions = new QWidget(body_);
    actions->setObjectName(QStringLiteral("DepartureActionRow"));
    auto* action_row = new QHBoxLayout(actions);
    action_row->setContentsMargins(0, 0, 0, 0);
    KitButton* rest =
        button(QStringLiteral("休息 6小时"), QStringLiteral("StayHomeButton"), actions);
    rest->hide();
    action_row->addWidget(rest);
    KitButton* start =
        button(QStringLiteral("出发 · 11:20"), QStringLiteral("StartExplorationButton"), actions);
    start->set_face(KitButton::Face::Normal, box(BRASS, BRASS, 6));
    start->set_text_color(KitButton::Face::Normal, QColor(0x171a1b));
    action_row->addWidget(start);
    body->addWidget(actions);
    column->addWidget(body_);
    // Takes up spare height when the content is stretched to the dock, keeping the rows at the
    // top.
    column->addStretch();
    body_->hide();

    // Comes last so the widgets exist before the layout gets the layer. The callback uses the
    // layout member, so it can run a pass only once this assignment is done.
    layout = new RegionMapLayout(&layer, [this] { pass(); });
}

// Searches the whole tree below the layer, not the layer itself, and returns null when no widget
// has the name.
QWidget* MapTestView::named(const QString& name) const { return layer.findChild<QWidget*>(name); }

// Maps the widget's origin through its parents into layer coordinates, so rectangles at different
// depths can be compared. An unknown name gives an empty rectangle. QRect::bottom() is y + height
// - 1, which is why the tests add 1 to it.
QRect MapTestView::rect_in_layer(const QString& name) const {
    const QWidget* widget = named(name);
    if (!widget) return {};
    return QRect(widget->mapTo(&layer, QPoint(0, 0)), widget->size());
}

// The body's visibility and the toggle's text change before the pass, so the layout and the
// content height are worked out from what will be shown.
void MapTestView::set_dock_open(bool open) {
    state.dock_open = open;
    body_->setVisible(open);
    toggle_->setText(open ? QStringLiteral("收起筹备  ▾") : QStringLiteral("准备出发  ▴"));
    pass();
}

// Refits the content without a pass, so the dock keeps its height and the action row can be made
// to run past its edge.
void MapTestView::set_filler_height(int height) {
    filler_->setFixedHeight(height);
    place_content();
}

void MapTestView::pass() {
    ++passes;
    for (QWidget* cover :
         {named(QStringLiteral("LocationImage")), named(QStringLiteral("SceneShade"))})
        cover->setGeometry(layer.rect());
    QWidget* header = named(QStringLiteral("MapHeader"));
    header->setGeometry(0, 0, layer.width(), 110);
    // Must run before place_content(), which reads the dock's new width and height.
    layout->apply(state);
    place_content();
}

// The content keeps its own height from the top of the dock; the dock clips what overflows.
void MapTestView::place_content() {
    // Handling a layout request in a nested widget can post another to its parent. Repeating the
    // flush lets a change deep in the body climb to the content before its size hint is read.
    for (int depth = 0; depth < 4; ++depth)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    content_->layout()->activate();
    // The content is never shorter than the dock, and keeps its own height when it needs more: a
    // hint of 1000 in a 970 px dock gives 1000, and the last 30 px are clipped.
    const int height = std::max(content_->layout()->sizeHint().height(), dock_->height());
    content_->setGeometry(0, 0, dock_->width(), height);
    // Settles anything the new size invalidated, so a test can read positions straight after the
    // pass.
    content_->layout()->activate();
}
