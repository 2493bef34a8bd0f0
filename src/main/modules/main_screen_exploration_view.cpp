// The explore tab: the region map with its location cards, the shelter marker and the route, and
// the mission dock that previews the chosen place, gathers the party, forecasts the trip and
// carries the departure button. Built once; every refresh rewrites what the widgets show, and the
// layout pass (RegionMapLayout) places them for the screen at hand.

#include "main/modules/main_screen_exploration.h"

#include "main/main_screen.h"

#include "building/shelter_progression_manager.h"
#include "common/game_ids.h"
#include "exploration/exploration_manager.h"
#include "exploration/exploration_session.h"
#include "exploration/map_route_line.h"
#include "exploration/region_map_layout.h"
#include "items/item_catalog.h"
#include "main/resident_roster_tables.h"
#include "ui/color_layer.h"
#include "ui/fill_parent.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/layers.h"
#include "ui/pixel_font.h"
#include "ui/style_panel.h"
#include "ui/tinted_picture.h"
#include "weather/weather_sequence_manager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace main_screen_exploration {

namespace {

// QColor built from a single number takes it as RGB and is fully opaque. CARD_FACE uses the form
// with four components because it needs an alpha of 225, which lets a little of the map show
// through the cards.
const QColor DOCK_FACE = QColor(0x1b1f20);
const QColor DOCK_BORDER = QColor(0x4a463c);
const QColor CELL_FACE = QColor(0x242829);
const QColor CELL_BORDER = QColor(0x3a3a33);
const QColor CARD_FACE = QColor(23, 26, 27, 225);
const QColor AMBER = QColor(0xd9a441);
const QColor WARNING_FACE = QColor(0x4a1f1b);

// Drawing order on the map layer: the selected card above the others (it may be lifted onto
// them), the dock above every card.
constexpr int MAP_LAYER_PICTURE = 0;
constexpr int MAP_LAYER_ROUTE = 10;
constexpr int MAP_LAYER_HEADER = 20;
constexpr int MAP_LAYER_SHELTER = 30;
constexpr int MAP_LAYER_CARDS = 40;
constexpr int MAP_LAYER_SELECTED_CARD = 45;
constexpr int MAP_LAYER_DOCK = 50;

// The shared box of the resource slots and the forecast cells. The layout placed inside each of
// them sets its own margins as well.
StylePanel* cell(MainScreen& main, QWidget* parent) {
    StyleBox box = main._panel_style(CELL_FACE, CELL_BORDER, 6, 6, 6, 6);
    box.content_margin = QMargins(10, 4, 10, 4);
    return new StylePanel(box, parent);
}

// Only the normal face and its text colour change. The start button is one widget reused by each
// refresh, so whatever is set here stays until set_plain_look replaces it.
void set_ready_look(MainScreen& main, KitButton* button, bool warning) {
    if (warning) {
        button->set_face(KitButton::Face::Normal,
                         main._button_style(WARNING_FACE, MainScreen::COLOR_DANGER));
        button->set_text_color(KitButton::Face::Normal, MainScreen::COLOR_DANGER);
    } else {
        button->set_face(KitButton::Face::Normal,
                         main._button_style(MainScreen::COLOR_BRASS, MainScreen::COLOR_BRASS));
        button->set_text_color(KitButton::Face::Normal, MainScreen::COLOR_BACKGROUND);
    }
}

// The counterpart of set_ready_look. Without it a button that becomes blocked would keep the brass
// or warning colours of the previous refresh as its normal face.
void set_plain_look(MainScreen& main, KitButton* button) {
    button->set_face(KitButton::Face::Normal,
                     main._button_style(MainScreen::COLOR_SURFACE_LIGHT, QColor(0x4b504e)));
    button->set_text_color(KitButton::Face::Normal, MainScreen::COLOR_TEXT);
}

// There is no default label, so a compiler with the switch warning turned on points out a newly
// added tone. Text leaves the switch and takes the final return, as would a value outside the
// enumeration.
QColor tone_color(ViewTone tone) {
    switch (tone) {
        case ViewTone::Danger:
            return MainScreen::COLOR_DANGER;
        case ViewTone::Warning:
            return AMBER;
        case ViewTone::Muted:
            return MainScreen::COLOR_MUTED;
        case ViewTone::Brass:
            return MainScreen::COLOR_BRASS;
        case ViewTone::Text:
            break;
    }
    return MainScreen::COLOR_TEXT;
}

// Gives 0 without an exploration manager, so the cards are then treated as open.
qint64 refresh_days(const MainScreen& main, const QString& location_id) {
    return main.exploration_manager
               ? main.exploration_manager->get_refresh_days_remaining(location_id)
               : 0;
}

// The widgets the layout pass does not size: the covers, the header and the dock's content,
// which keeps its own height from the dock's top (the dock clips what overflows).
void place_unsized_parts(ExplorationUi& ui) {
    QWidget* layer = ui.map_scene_layer;
    // The two covers belong to no layout, so nothing but this call makes them follow the size of
    // the map layer.
    for (QWidget* cover : {static_cast<QWidget*>(ui.location_image), ui.scene_shade})
        if (cover) cover->setGeometry(layer->rect());
    if (ui.map_header) ui.map_header->setGeometry(0, 0, layer->width(), 110);
    if (!ui.map_mission_content || !ui.map_detail_panel) return;
    // A changed text or visibility deep in the dock asks for a new layout through posted events,
    // and handling one level can post the next request to its parent. The repeated passes let such
    // a change climb up to the column before its height is read. The null receiver delivers these
    // events to all widgets, not just to those of the dock.
    for (int depth = 0; depth < 4; ++depth)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QLayout* column = ui.map_mission_content->layout();
    column->activate();
    // The content is at least as tall as the dock and otherwise as tall as it needs to be. A hint
    // of 700 in a dock of 520 gives 700, and the dock cuts off the last 180; a hint of 400 gives
    // 520, with the stretch at the column's end taking up the rest.
    const int height = std::max(column->sizeHint().height(), ui.map_detail_panel->height());
    ui.map_mission_content->setGeometry(0, 0, ui.map_detail_panel->width(), height);
    // Activated once more so that the children take their places in the new rectangle now, not on
    // a later turn of the event loop.
    column->activate();
}

// A marker and a five-character name need nearly all of a map card's 176 px, so every face of
// a card keeps its sides narrow.
void narrow_card_sides(KitButton* card) {
    // Each face is read, given new margins and written back, which keeps its colours and borders.
    // Setting a face anew replaces the whole box, so this has to run again after any set_face on a
    // map card.
    for (KitButton::Face face : {KitButton::Face::Normal, KitButton::Face::Hover,
                                 KitButton::Face::Pressed, KitButton::Face::Disabled}) {
        StyleBox box = card->face(face);
        box.content_margin = QMargins(6, 4, 6, 4);
        card->set_face(face, box);
    }
}

// The backdrop, the veil and the text row are created in this order on purpose: Qt stacks later
// siblings on top, so the veil darkens the picture and the texts stay readable above both.
void build_hero(MainScreen& main, ExplorationUi& ui, QVBoxLayout* column, QWidget* content) {
    auto* hero = new QWidget(content);
    hero->setObjectName(QStringLiteral("LocationMissionHero"));
    ui.location_mission_hero = hero;
    ui.location_hero_backdrop = new TintedPicture(hero);
    ui.location_hero_backdrop->setObjectName(QStringLiteral("LocationHeroBackdrop"));
    ui.location_hero_backdrop->set_fit(TintedPicture::Fit::KeepAspectCovered);
    // Stands in until the first preview refresh: the picture of the first location, or the region
    // map when there are no locations to take one from.
    const QString first_picture = main.locations && !main.locations->isEmpty()
                                      ? main.locations->first().image_path
                                      : EXPLORATION_MAP_PATH;
    ui.location_hero_backdrop->set_image(main._load_runtime_texture(first_picture));
    auto* veil = new ColorLayer(QColor(0, 0, 0, 178), hero);
    veil->setObjectName(QStringLiteral("LocationHeroVeil"));
    // Backdrop and veil are kept out of the hero's layout, which would otherwise line them up
    // beside the row instead of laying them behind it.
    keep_filling_parent(ui.location_hero_backdrop);
    keep_filling_parent(veil);

    auto* hero_box = new QVBoxLayout(hero);
    hero_box->setContentsMargins(10, 10, 10, 10);
    auto* hero_row = new QWidget(hero);
    hero_row->setObjectName(QStringLiteral("LocationMissionHeroRow"));
    hero_box->addWidget(hero_row);
    auto* items = new QHBoxLayout(hero_row);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(14);
    ui.location_preview_image = new TintedPicture(hero_row);
    ui.location_preview_image->setObjectName(QStringLiteral("LocationPreviewImage"));
    ui.location_preview_image->set_fit(TintedPicture::Fit::KeepAspectCovered);
    items->addWidget(ui.location_preview_image);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    ui.location_eyebrow =
        KitLabel::make(QStringLiteral("行动筹备 / 目的地"), 20, MainScreen::COLOR_MUTED,
                       QStringLiteral("LocationMissionEyebrow"), hero_row, KitLabel::OneLine);
    ui.location_title =
        KitLabel::make(QString(), 36, MainScreen::COLOR_BRASS, QStringLiteral("LocationTitle"),
                       hero_row, KitLabel::OneLine);
    ui.location_state_label =
        KitLabel::make(QString(), 24, MainScreen::COLOR_TEXT, QStringLiteral("LocationState"),
                       hero_row, KitLabel::OneLine);
    ui.location_weather_label =
        KitLabel::make(QString(), 22, MainScreen::COLOR_MUTED,
                       QStringLiteral("LocationWeatherPlan"), hero_row, KitLabel::OneLine);
    for (QWidget* widget : {ui.location_eyebrow, ui.location_title, ui.location_state_label,
                            ui.location_weather_label})
        texts->addWidget(widget);
    // The stretch gives the texts the width that the picture leaves over.
    items->addLayout(texts, 1);
    column->addWidget(hero);
}

// Builds the slots once and hides them; a refresh then fills and shows as many as it has entries.
// Four is also the most that _location_resource_preview returns, so raising one number calls for
// raising the other.
void build_preview(MainScreen& main, ExplorationUi& ui, QVBoxLayout* column, QWidget* content) {
    ui.location_resource_label =
        KitLabel::make(QStringLiteral("可能找到"), 26, MainScreen::COLOR_TEXT,
                       QStringLiteral("LocationResourceLabel"), content, KitLabel::OneLine);
    column->addWidget(ui.location_resource_label);
    auto* row = new QWidget(content);
    row->setObjectName(QStringLiteral("LocationResourcePreview"));
    ui.location_resource_preview = row;
    auto* slot_row = new QHBoxLayout(row);
    slot_row->setContentsMargins(0, 0, 0, 0);
    slot_row->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        StylePanel* slot = cell(main, row);
        slot->setObjectName(QStringLiteral("ResourcePreviewSlot_%1").arg(i));
        auto* items = new QVBoxLayout(slot);
        items->setContentsMargins(6, 4, 6, 4);
        items->setSpacing(2);
        KitLabel* tier =
            KitLabel::make(QString(), 16, MainScreen::COLOR_BRASS,
                           QStringLiteral("ResourcePreviewTier"), slot, KitLabel::OneLine);
        auto* icon = new TintedPicture(slot);
        icon->setObjectName(QStringLiteral("ResourcePreviewIcon"));
        icon->set_fit(TintedPicture::Fit::KeepAspect);
        KitLabel* name =
            KitLabel::make(QString(), 22, MainScreen::COLOR_TEXT,
                           QStringLiteral("ResourcePreviewName"), slot, KitLabel::OneLine);
        items->addWidget(tier);
        items->addWidget(icon);
        items->addWidget(name);
        slot_row->addWidget(slot);
        // The four lists are parallel. A refresh counts by the list of slots and uses the same
        // index for icon, name and tier, so all of them must grow together.
        ui.location_resource_preview_slots << slot;
        ui.location_resource_preview_tiers << tier;
        ui.location_resource_preview_icons << icon;
        ui.location_resource_preview_names << name;
        slot->hide();
    }
    column->addWidget(row);
}

// Makes a card for each known resident id, whether or not that resident has vitals yet. Someone
// who appears later needs only a change of visibility, not a rebuild of the grid.
void build_party(MainScreen& main, ExplorationUi& ui, QVBoxLayout* body, QWidget* parent) {
    ui.departure_party_heading =
        KitLabel::make(QStringLiteral("出发队伍 · 0/4"), 28, MainScreen::COLOR_TEXT,
                       QStringLiteral("DeparturePartyHeading"), parent);
    body->addWidget(ui.departure_party_heading);
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("DeparturePartyScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    // Created without a parent because the scroll area takes ownership in setWidget below.
    auto* grid_widget = new QWidget();
    grid_widget->setObjectName(QStringLiteral("DeparturePartyGrid"));
    auto* grid = new QGridLayout(grid_widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    int index = 0;
    for (const QString& id : game_ids::RESIDENT_IDS) {
        KitButton* card = main._button(ResidentRosterTables::display_name_of(id),
                                       QStringLiteral("ExplorerCard_") + id);
        card->setParent(grid_widget);
        card->setMinimumHeight(124);
        card->set_icon_image(
            main._load_runtime_texture(ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(id)));
        card->set_expand_icon(true);
        card->set_icon_max_width(76);
        card->set_icon_separation(12);
        card->set_text_alignment(Qt::AlignLeft | Qt::AlignVCenter);
        card->set_elide_text(true);
        pixel_font::set_text_size(card, 26);
        // The id is captured by value, since the loop's reference is gone by the time of a click.
        // Naming main as the context object ends the connection when the screen is destroyed, so
        // the captured reference is not used after that.
        QObject::connect(card, &QAbstractButton::clicked, &main,
                         [&main, id] { main._select_explorer_card(id); });
        // Two cards to a row: index 0 lands in row 0, column 0, index 1 beside it, index 2 in row
        // 1, column 0. Hidden cards use up an index too, so a resident's place in the grid stays
        // fixed.
        grid->addWidget(card, index / 2, index % 2);
        card->setVisible(main.get_resident_vitals(id) != nullptr);
        ui.explorer_card_buttons.insert(id, card);
        ++index;
    }
    scroll->setWidget(grid_widget);
    body->addWidget(scroll);
}

void build_forecast(MainScreen& main, ExplorationUi& ui, QVBoxLayout* body, QWidget* parent) {
    auto* forecast = new QWidget(parent);
    forecast->setObjectName(QStringLiteral("DepartureForecast"));
    ui.departure_forecast = forecast;
    auto* cells = new QHBoxLayout(forecast);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(8);
    // Each pair is the visible caption and the object name of the value label; the caption's label
    // gets the same name with "Caption" added. The order is binding, because the value labels are
    // picked out by position after the loop.
    const QList<std::pair<QString, QString>> captions = {
        {QStringLiteral("预计返程"), QStringLiteral("DepartureReturnValue")},
        {QStringLiteral("遭遇风险"), QStringLiteral("DepartureRiskValue")},
        {QStringLiteral("队伍负重"), QStringLiteral("DepartureCapacityValue")}};
    QList<KitLabel*> values;
    for (const auto& [caption, name] : captions) {
        StylePanel* panel = cell(main, forecast);
        auto* items = new QVBoxLayout(panel);
        items->setContentsMargins(12, 4, 12, 4);
        items->setSpacing(0);
        items->addWidget(KitLabel::make(caption, 20, MainScreen::COLOR_MUTED,
                                        name + QStringLiteral("Caption"), panel,
                                        KitLabel::OneLine));
        KitLabel* value = KitLabel::make(QStringLiteral("—"), 28, MainScreen::COLOR_TEXT, name,
                                         panel, KitLabel::OneLine);
        items->addWidget(value);
        values << value;
        cells->addWidget(panel);
    }
    ui.departure_return_value = values.at(0);
    ui.departure_risk_value = values.at(1);
    ui.departure_capacity_value = values.at(2);
    body->addWidget(forecast);
}

// Lays out the foot of the dock: the weapon line, the feedback and the two buttons. Feedback and
// rest button start hidden, and each preview refresh decides whether they are needed.
void build_actions(MainScreen& main, ExplorationUi& ui, QVBoxLayout* body, QWidget* parent) {
    ui.departure_weapon_label =
        KitLabel::make(QString(), 22, MainScreen::COLOR_TEXT,
                       QStringLiteral("DepartureWeaponLabel"), parent, KitLabel::OneLine);
    body->addWidget(ui.departure_weapon_label);
    ui.departure_feedback_label = KitLabel::make(QString(), 24, MainScreen::COLOR_DANGER,
                                                 QStringLiteral("DepartureFeedbackLabel"), parent);
    ui.departure_feedback_label->setWordWrap(true);
    // Two lines match what is put here: a reason and its solution, or the heading and the
    // consequences of the risk briefing, in each case joined by a single line break. Longer text
    // is elided, and the tooltip carries the details.
    ui.departure_feedback_label->set_max_lines(2);
    ui.departure_feedback_label->set_elide(true);
    ui.departure_feedback_label->hide();
    body->addWidget(ui.departure_feedback_label);

    auto* actions = new QWidget(parent);
    actions->setObjectName(QStringLiteral("DepartureActionRow"));
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    ui.stay_home_button =
        main._button(QStringLiteral("休息 6小时"), QStringLiteral("StayHomeButton"));
    ui.stay_home_button->setParent(actions);
    ui.stay_home_button->hide();
    // The handler captures no resident. The preview refresh writes the one on offer into
    // ui.stay_home_resident_id whenever it shows this button.
    QObject::connect(ui.stay_home_button, &QAbstractButton::clicked, &main,
                     [&main] { main._stay_home_and_rest(); });
    // Shared 2 to 3 while both buttons are visible. A hidden widget takes no room in a Qt layout,
    // so the start button otherwise fills the row.
    row->addWidget(ui.stay_home_button, 2);
    ui.start_exploration_button =
        main._button(QStringLiteral("确认出发"), QStringLiteral("StartExplorationButton"));
    ui.start_exploration_button->setParent(actions);
    QObject::connect(ui.start_exploration_button, &QAbstractButton::clicked, &main,
                     [&main] { main._start_exploration(); });
    row->addWidget(ui.start_exploration_button, 3);
    body->addWidget(actions);
}

}  // namespace

// Builds the tab once and afterwards returns the existing view. This function does not store the
// view itself, so the caller has to keep the result in shell_ui.explore_view for a later call to
// find it.
QWidget* _build_explore_view(MainScreen& main) {
    ExplorationUi& ui = main.exploration_ui;
    if (ui.map_scene_layer) return main.shell_ui.explore_view;
    auto* view = new StylePanel(
        main._panel_style(MainScreen::COLOR_BACKGROUND, MainScreen::COLOR_BACKGROUND, 0, 0, 0, 0));
    view->setObjectName(QStringLiteral("ExploreView"));
    // Mouse events that nothing in the tab handles stop here instead of travelling on to the
    // widget behind it.
    view->setAttribute(Qt::WA_NoMousePropagation);
    auto* layer = new QWidget(view);
    layer->setObjectName(QStringLiteral("MapSceneLayer"));
    // This pointer doubles as the sign that the tab exists: the refresh functions return at once
    // while it is null.
    ui.map_scene_layer = layer;
    auto* fill = new QVBoxLayout(view);
    fill->setContentsMargins(0, 0, 0, 0);
    // The layer is the only widget in the view's layout. What lies on the layer is positioned by
    // the map layout pass and place_unsized_parts, so it must not be added here.
    fill->addWidget(layer);

    ui.location_image = new TintedPicture(layer);
    ui.location_image->setObjectName(QStringLiteral("LocationImage"));
    ui.location_image->set_fit(TintedPicture::Fit::KeepAspectCovered);
    ui.location_image->set_tint(QColor(220, 220, 220));
    ui.location_image->set_image(main._load_runtime_texture(EXPLORATION_MAP_PATH));
    set_draw_layer(ui.location_image, MAP_LAYER_PICTURE);
    ui.scene_shade = new ColorLayer(QColor(0, 0, 0, 64), layer);
    ui.scene_shade->setObjectName(QStringLiteral("SceneShade"));
    set_draw_layer(ui.scene_shade, MAP_LAYER_PICTURE);
    auto* route = new MapRouteLine(layer);
    route->setObjectName(QStringLiteral("SelectedLocationRoute"));
    route->set_color(MainScreen::COLOR_BRASS);
    route->hide();
    set_draw_layer(route, MAP_LAYER_ROUTE);
    ui.map_route_line = route;

    ui.map_header = new QWidget(layer);
    ui.map_header->setObjectName(QStringLiteral("MapHeader"));
    set_draw_layer(ui.map_header, MAP_LAYER_HEADER);
    auto* header_row = new QHBoxLayout(ui.map_header);
    header_row->setContentsMargins(36, 24, 36, 0);
    ui.map_page_title = KitLabel::make(QStringLiteral("探索"), 52, MainScreen::COLOR_BRASS,
                                       QStringLiteral("MapPageTitle"), ui.map_header);
    header_row->addWidget(ui.map_page_title);
    header_row->addStretch();
    header_row->addWidget(KitLabel::make(QStringLiteral("A-17 周边"), 28, MainScreen::COLOR_MUTED,
                                         QStringLiteral("MapRegionTag"), ui.map_header));

    ui.map_shelter_marker =
        main._button(QStringLiteral("⌂  A-17"), QStringLiteral("ShelterMapMarker"));
    ui.map_shelter_marker->setParent(layer);
    // A Qt widget cannot be resized below its minimum height, so a minimum left over from the
    // button factory would override the size of the text.
    ui.map_shelter_marker->setMinimumHeight(0);
    pixel_font::set_text_size(ui.map_shelter_marker, 24);
    // A button in looks only: it has no click handler, and its tooltip explains what it marks.
    ui.map_shelter_marker->setEnabled(false);
    ui.map_shelter_marker->setToolTip(QStringLiteral("A-17 庇护所 · 所有探索距离的起点"));
    set_draw_layer(ui.map_shelter_marker, MAP_LAYER_SHELTER);

    if (main.locations) {
        for (const LocationDefinition& location : *main.locations) {
            KitButton* card = main._button(location.display_name,
                                           QStringLiteral("LocationCard_") + location.location_id);
            card->setParent(layer);
            // As with the shelter marker, the minimum is cleared so that the layout pass is free
            // to choose a lower card.
            card->setMinimumHeight(0);
            card->set_elide_text(true);
            set_draw_layer(card, MAP_LAYER_CARDS);
            card->set_face(KitButton::Face::Normal,
                           main._button_style(CARD_FACE, MainScreen::COLOR_BRASS));
            narrow_card_sides(card);
            // A copy for the handler, because the loop variable refers into the list of locations
            // and does not outlive the loop.
            const QString id = location.location_id;
            QObject::connect(card, &QAbstractButton::clicked, &main,
                             [&main, id] { main._select_location_card(id); });
            // Cards exist for the locations known at this moment. A location added later has no
            // card, which is why the refresh skips ids that it cannot find here.
            ui.location_card_buttons.insert(id, card);
        }
    }

    StyleBox dock_box = main._panel_style(DOCK_FACE, DOCK_BORDER, 10, 10, 10, 10);
    ui.map_detail_panel = new StylePanel(dock_box, layer);
    ui.map_detail_panel->setObjectName(QStringLiteral("MapMissionDock"));
    set_draw_layer(ui.map_detail_panel, MAP_LAYER_DOCK);
    // A plain child of the dock panel, not part of a layout in it. It can therefore be taller than
    // the panel, which then clips it.
    ui.map_mission_content = new QWidget(ui.map_detail_panel);
    ui.map_mission_content->setObjectName(QStringLiteral("MapMissionContent"));
    auto* column = new QVBoxLayout(ui.map_mission_content);
    column->setContentsMargins(24, 16, 24, 0);
    column->setSpacing(10);
    build_hero(main, ui, column, ui.map_mission_content);
    build_preview(main, ui, column, ui.map_mission_content);

    ui.map_detail_toggle_button =
        main._button(QStringLiteral("准备出发  ▴"), QStringLiteral("MapMissionDockToggle"));
    ui.map_detail_toggle_button->setParent(ui.map_mission_content);
    // The flag is read at the moment of the click, so the button follows changes made elsewhere,
    // such as the opening of the dock when a location is chosen.
    QObject::connect(ui.map_detail_toggle_button, &QAbstractButton::clicked, &main,
                     [&main] { main._set_map_detail_expanded(!main.map_detail_expanded); });
    column->addWidget(ui.map_detail_toggle_button);

    ui.map_mission_body = new QWidget(ui.map_mission_content);
    ui.map_mission_body->setObjectName(QStringLiteral("MapMissionBody"));
    auto* body = new QVBoxLayout(ui.map_mission_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    build_party(main, ui, body, ui.map_mission_body);
    build_forecast(main, ui, body, ui.map_mission_body);
    build_actions(main, ui, body, ui.map_mission_body);
    column->addWidget(ui.map_mission_body);
    // Takes up spare height, so the sections stay together at the top when the dock is taller than
    // its content.
    column->addStretch();
    // Starts folded, in line with the toggle's first caption. From here on
    // _set_map_detail_expanded changes body, caption and flag together.
    ui.map_mission_body->hide();

    // The pickers and the seed the player never sees.
    ui.explorer_selector = new QComboBox(view);
    // The selector and the seed field are children of the view but stand in no layout, and they
    // are hidden right away, so they take no space on the tab.
    ui.explorer_selector->setObjectName(QStringLiteral("ExplorerSelector"));
    ui.explorer_selector->hide();
    main._add_residents_to_selector(ui.explorer_selector);
    ui.seed_input = new QLineEdit(QString::number(BASE_EXPEDITION_SEED), view);
    ui.seed_input->setObjectName(QStringLiteral("SeedInput"));
    ui.seed_input->hide();

    // Comes after the last child of the layer has been created, so that the cards and the dock are
    // included in the ordering.
    restack_children(layer);
    // The callback ends in _refresh_map_overlay_geometry, which does nothing while map_layout is
    // null, so geometry calls made during the build are harmless. The first pass is scheduled
    // rather than run here, as the view has not been handed to its caller yet.
    ui.map_layout = new RegionMapLayout(layer, [&main] { main._refresh_map_overlay_geometry(); });
    ui.map_layout->schedule_first_pass();
    return view;
}

// Redraws the whole tab: card captions first, then the preview of the chosen place, the loot list
// and finally the geometry, which depends on the texts set before it.
void _refresh_explore_view(MainScreen& main) {
    ExplorationUi& ui = main.exploration_ui;
    if (!ui.map_scene_layer) return;
    // Both view flags are passed because this redraw includes the preview. When the redraw has to
    // wait, the function leaves before changing anything, the default selection included.
    if (main._redraw_waits(MainScreen::VIEW_EXPLORE | MainScreen::VIEW_EXPLORE_PREVIEW)) return;
    // Falls back to the first location. This must happen before the preview, which would otherwise
    // find nothing selected and leave the dock unfilled.
    if (main.selected_location_id.isEmpty() && main.locations && !main.locations->isEmpty())
        main.selected_location_id = main.locations->first().location_id;
    // The captions have a compact form for a narrow map, chosen by the layer's present width.
    const bool compact = region_map::is_compact(ui.map_scene_layer->width());
    if (main.locations) {
        for (const LocationDefinition& location : *main.locations) {
            KitButton* card = ui.location_card_buttons.value(location.location_id);
            if (!card) continue;
            region_map::MapLocation entry;
            entry.display_name = location.display_name;
            entry.short_name = LOCATION_MAP_SHORT_NAMES().value(location.location_id);
            entry.danger = location.danger;
            entry.distance_km = location.distance;
            entry.refresh_days = refresh_days(main, location.location_id);
            card->setText(region_map::card_text(entry, compact));
            card->setToolTip(QString::asprintf(
                "%s · %.1f km · 危险 %lld/5", qUtf8Printable(location.display_name),
                location.distance, static_cast<long long>(location.danger)));
            // A provisional state based on the refresh days alone. The preview refresh further
            // down sets it again with the rule that an open session closes all cards, so it has to
            // run after this loop.
            card->setEnabled(entry.refresh_days <= 0);
        }
    }
    // With no locations there are no figures to show, so the dock gets fixed texts and a disabled
    // start button instead of a preview.
    if (!main.locations || main.locations->isEmpty()) {
        ui.location_title->setText(QStringLiteral("地点未就绪"));
        ui.location_state_label->setText(QStringLiteral("请稍后再试"));
        ui.departure_feedback_label->setText(
            QStringLiteral("无法出发：地点资料尚未载入\n解决：请稍后重新打开地图"));
        ui.departure_feedback_label->set_color(MainScreen::COLOR_DANGER);
        ui.departure_feedback_label->show();
        ui.start_exploration_button->setText(QStringLiteral("暂时无法出发"));
        ui.start_exploration_button->setEnabled(false);
    } else {
        main._update_location_preview();
    }
    main._refresh_loot_list();
    // Needed even though the preview ends with the same call: the branch without locations has
    // made none, and the loot list was refreshed after it.
    main._refresh_map_overlay_geometry();
}

// Copies the planning figures into the widgets and decides nothing about the trip itself. It runs
// on each change of place or party, so a widget that is set in one case must be reset in the
// other, or it would keep the text of the previous choice.
void _update_location_preview(MainScreen& main) {
    ExplorationUi& ui = main.exploration_ui;
    if (!ui.map_scene_layer) return;
    if (main._redraw_waits(MainScreen::VIEW_EXPLORE_PREVIEW)) return;
    const LocationPreviewFigures f = main._location_preview_figures();
    if (!f.has_location) return;

    // Pictures and title.
    ui.location_image->set_image(main._load_runtime_texture(f.map_picture_path));
    // Loaded once and used twice: sharp in the small preview and darkened behind the hero's texts.
    const QImage picture = main._load_runtime_texture(f.picture_path);
    ui.location_preview_image->set_image(picture);
    ui.location_hero_backdrop->set_image(picture);
    ui.location_title->setText(f.title);
    ui.location_title->setToolTip(f.title_tooltip);

    // Weather.
    ui.location_weather_label->setText(f.weather_text);
    ui.location_weather_label->setToolTip(f.weather_tooltip);

    // Supplies.
    ui.location_resource_label->setText(f.resource_text);
    ui.location_resource_label->setToolTip(f.resource_tooltip);
    for (int i = 0; i < ui.location_resource_preview_slots.size(); ++i) {
        QWidget* slot = ui.location_resource_preview_slots.at(i);
        // With three entries, slots 0 to 2 are filled and slot 3 is hidden. The test on the next
        // line also keeps the index inside the list of entries.
        slot->setVisible(i < f.resources.size());
        if (i >= f.resources.size()) continue;
        const LocationPreviewFigures::ResourceSlot& entry = f.resources.at(i);
        ui.location_resource_preview_icons.at(i)->set_image(
            main._load_runtime_texture(entry.icon_path));
        ui.location_resource_preview_names.at(i)->setText(entry.name);
        ui.location_resource_preview_tiers.at(i)->setText(entry.tier);
        slot->setToolTip(entry.tooltip);
    }

    for (auto it = ui.location_card_buttons.cbegin(); it != ui.location_card_buttons.cend(); ++it) {
        const LocationPreviewFigures::LocationCard card = f.location_cards.value(it.key());
        it.value()->setEnabled(card.enabled);
        main._set_button_selected(it.value(), card.selected);
        // The chosen card moves to the higher layer and the former one drops back. The stacking
        // itself is renewed once, after the loop.
        set_draw_layer(it.value(), card.selected ? MAP_LAYER_SELECTED_CARD : MAP_LAYER_CARDS);
        // A card that is not selected gets its translucent map face again, as the general
        // selection styling does not know about it. This has to follow the call that sets the
        // selection.
        if (!card.selected)
            it.value()->set_face(KitButton::Face::Normal,
                                 main._button_style(CARD_FACE, MainScreen::COLOR_BRASS));
        // Last in the loop, because a face that was just replaced brings back the wider margins of
        // the button style.
        narrow_card_sides(it.value());
    }

    restack_children(ui.map_scene_layer);

    // Party cards.
    for (auto it = ui.explorer_card_buttons.cbegin(); it != ui.explorer_card_buttons.cend(); ++it) {
        const LocationPreviewFigures::ExplorerCard figures = f.explorer_cards.value(it.key());
        KitButton* card = it.value();
        card->setVisible(figures.shown);
        // Hidden cards keep their old text; they are filled again as soon as the resident has
        // vitals.
        if (!figures.shown) continue;
        card->setText(figures.text);
        card->setEnabled(figures.enabled);
        card->setToolTip(figures.tooltip);
        main._set_button_selected(card, figures.selected);
    }

    // State line.
    ui.location_state_label->setToolTip(QString());
    ui.location_state_label->setText(f.state_text);
    if (!f.state_tooltip.isEmpty()) ui.location_state_label->setToolTip(f.state_tooltip);

    // Party heading and forecast.
    ui.departure_party_heading->setText(f.party_heading);
    ui.departure_return_value->setText(f.return_text);
    ui.departure_risk_value->setText(f.risk_text);
    ui.departure_risk_value->set_color(tone_color(f.risk_tone));
    ui.departure_capacity_value->setText(f.capacity_text);
    ui.departure_weapon_label->setText(f.weapon_text);
    ui.departure_weapon_label->set_color(tone_color(f.weapon_tone));

    // Departure feedback and buttons.
    KitButton* start = ui.start_exploration_button;
    KitButton* rest = ui.stay_home_button;
    // Cleared before the branches, so a resident from an earlier refresh cannot remain stored
    // while no rest is on offer.
    ui.stay_home_resident_id.clear();
    if (f.can_start) {
        // When the trip can start, the label appears only for a warning; without one it is hidden
        // and its text is empty.
        ui.departure_feedback_label->setVisible(f.feedback_shown);
        ui.departure_feedback_label->setText(f.feedback_text);
        ui.departure_feedback_label->set_color(MainScreen::COLOR_DANGER);
        ui.departure_feedback_label->setToolTip(f.feedback_tooltip);
        start->setText(f.start_text);
        start->setToolTip(f.start_tooltip);
        // The look changes between ready and warning, while the button stays enabled in both
        // cases.
        set_ready_look(main, start, f.start_look == LocationPreviewFigures::StartLook::Warning);
        rest->hide();
    } else {
        ui.departure_feedback_label->setText(f.feedback_text);
        ui.departure_feedback_label->setToolTip(f.feedback_tooltip);
        ui.departure_feedback_label->set_color(MainScreen::COLOR_DANGER);
        ui.departure_feedback_label->show();
        start->setText(f.start_text);
        start->setToolTip(f.start_tooltip);
        set_plain_look(main, start);
        if (f.rest_shown) {
            ui.stay_home_resident_id = f.rest_resident_id;
            rest->setText(f.rest_text);
            rest->show();
        } else {
            rest->hide();
        }
    }
    // Set after both branches from one figure, so the button's state agrees with the start check
    // whichever branch wrote its caption.
    start->setEnabled(f.can_start);
    rest->setEnabled(f.rest_enabled);
    // Feedback, rest button and resource slots may have appeared or gone, which changes the height
    // of the content, so the geometry is renewed last.
    main._refresh_map_overlay_geometry();
}

// Keeps flag, body and caption in step. The flag is set first because the geometry pass reads it
// as the open state of the dock. The null tests allow a call before the tab is built; the flag is
// then merely remembered.
void _set_map_detail_expanded(MainScreen& main, bool expanded) {
    ExplorationUi& ui = main.exploration_ui;
    main.map_detail_expanded = expanded;
    if (ui.map_mission_body) ui.map_mission_body->setVisible(expanded);
    if (ui.map_detail_toggle_button)
        ui.map_detail_toggle_button->setText(expanded ? QStringLiteral("收起筹备  ▾")
                                                      : QStringLiteral("准备出发  ▴"));
    main._refresh_map_overlay_geometry();
}

// The selection is stored before the dock opens, since opening it already runs a geometry pass
// that reads the selected id. Choosing a card opens the dock even if the player had folded it.
void _select_location_card(MainScreen& main, const QString& location_id) {
    main.selected_location_id = location_id;
    main._set_map_detail_expanded(true);
    main._update_location_preview();
}

// Adds or removes a member. A fifth one is turned down with a message and the party stays as it
// was. With A and B selected, a click on A leaves B, who then becomes the first member.
void _select_explorer_card(MainScreen& main, const QString& resident_id) {
    QStringList& party = main.selected_explorer_ids;
    if (party.contains(resident_id)) {
        party.removeAll(resident_id);
    } else if (party.size() >= MAX_PARTY_SIZE) {
        main._show_toast(QStringLiteral("外出搜索和战斗最多4人"));
        return;
    } else {
        party.append(resident_id);
    }
    // The single id mirrors the head of the party and is empty when nobody is selected, so it must
    // be renewed after each change of the list.
    main.selected_explorer_id = party.isEmpty() ? QString() : party.first();
    main._update_location_preview();
}

// An id that is not in the list comes back unchanged, so the player sees a name of some kind
// rather than a gap.
QString _location_display_name(MainScreen& main, const QString& location_id) {
    const LocationDefinition* location =
        main.locations ? LocationDefinition::find_in(*main.locations, location_id) : nullptr;
    return location ? location->display_name : location_id;
}

// Says how much of an item the tracked project still lacks. An empty result means it lacks none,
// and _location_project_hint uses exactly that as its test, so the text must not become non-empty
// for a covered need.
QString _tracked_item_hint(MainScreen& main, const QString& item_id) {
    ShelterProgressionManager* progression = main.shelter_progression_manager;
    if (!progression) return {};
    const Record requirement = progression->tracked_requirement(item_id, main.inventory);
    // A record without the missing amount counts as covered, through the default of 0.
    if (requirement.empty() || rec::get_int(requirement, "missing", 0) <= 0) return {};
    return QStringLiteral("%1还缺 %2")
        .arg(main._building_name(progression->tracked_project_id))
        .arg(rec::get_int(requirement, "missing", 0));
}

// Lists the loot of a place that the tracked project still needs. Without a catalog entry the bare
// item id stands in for the name, so a needed item is not dropped from the hint.
QString _location_project_hint(MainScreen& main, const LocationDefinition* location) {
    if (!main.shelter_progression_manager || !location) return {};
    QStringList names;
    for (const auto& entry : location->loot_entries) {
        if (!entry || main._tracked_item_hint(entry->item_id).isEmpty()) continue;
        const ItemDefinition* item =
            main.item_catalog ? main.item_catalog->find_definition(entry->item_id) : nullptr;
        names << (item ? item->display_name : entry->item_id);
    }
    if (names.isEmpty()) return {};
    // The leading line break lets the hint be appended below another text; a caller that wants it
    // on one line has to trim it.
    return QStringLiteral("\n★ 追踪工程可能需要：") + names.join(QStringLiteral("、"));
}

// Gathers a fresh picture of the map for the layout pass: selection, dock state, text scale and
// all the locations. The marker's size and the eyebrow's visibility are settled before the pass,
// and the parts that the pass leaves out are placed after it.
void _refresh_map_overlay_geometry(MainScreen& main) {
    ExplorationUi& ui = main.exploration_ui;
    if (!ui.map_layout || !ui.map_scene_layer) return;
    QWidget* layer = ui.map_scene_layer;
    // A layer without an area cannot be laid out, so the call returns and leaves the present
    // geometry alone.
    if (layer->width() <= 0 || layer->height() <= 0) return;
    RegionMapLayout::State state;
    state.selected_location_id = main.selected_location_id;
    state.dock_open = main.map_detail_expanded;
    state.shelter_position = SHELTER_MAP_POSITION;
    state.text_scale = main.large_text_enabled ? main_screen_ui_factory::LARGE_TEXT_FACTOR : 1.0;
    if (main.locations) {
        for (const LocationDefinition& location : *main.locations) {
            region_map::MapLocation entry;
            entry.location_id = location.location_id;
            entry.display_name = location.display_name;
            entry.short_name = LOCATION_MAP_SHORT_NAMES().value(location.location_id);
            entry.danger = location.danger;
            entry.distance_km = location.distance;
            entry.refresh_days = refresh_days(main, location.location_id);
            // A location without an entry in the table keeps the default position of the
            // structure.
            if (LOCATION_MAP_POSITIONS().contains(location.location_id))
                entry.map_position = LOCATION_MAP_POSITIONS().value(location.location_id);
            state.locations.append(entry);
        }
    }
    // The marker keeps the size of its text.
    if (ui.map_shelter_marker) ui.map_shelter_marker->resize(ui.map_shelter_marker->sizeHint());
    // The eyebrow is dropped on a compact map. This comes before the layout pass because hiding it
    // lowers the height that the hero asks for.
    if (ui.location_eyebrow)
        ui.location_eyebrow->setVisible(!region_map::is_compact(layer->width()));
    // The pass reports whether the remaining parts are to be placed; when it returns false they
    // keep their rectangles.
    if (ui.map_layout->apply(state)) place_unsized_parts(ui);
}

// Hands the request to the layout object and does nothing while the tab has not been built.
void _ensure_mission_dock_clearance(MainScreen& main) {
    if (main.exploration_ui.map_layout) main.exploration_ui.map_layout->ensure_dock_clearance();
}

}  // namespace main_screen_exploration
