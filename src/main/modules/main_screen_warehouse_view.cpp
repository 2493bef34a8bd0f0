// The warehouse screen's controls, built once per game: the room picture behind, the header, the
// manifest dock with its filters, the shelf and the item detail, and one target card per resident.

#include "main/modules/main_screen_warehouse.h"

#include "main/main_screen.h"
#include "main/resident_roster_tables.h"
#include "save/game_state_contract.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/style_panel.h"
#include "ui/tinted_picture.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace main_screen_warehouse {

namespace {

const QColor DOCK_FACE = QColor(0x1d2122);
const QColor DOCK_BORDER = QColor(0x4a4f4c);
const QColor DETAIL_FACE = QColor(0x242a2a);

// The screen's root: keeps the room picture and its shade covering it, and lays the grid out
// again on every resize.
class WarehouseRoot : public QWidget {
public:
    explicit WarehouseRoot(MainScreen& main) : main_(main) {}
    QWidget* background = nullptr;
    QWidget* shade = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (background) background->setGeometry(rect());
        if (shade) shade->setGeometry(rect());
        main_._refresh_warehouse_layout();
    }

private:
    MainScreen& main_;
};

QWidget* plain(QWidget* parent, const QString& name) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    return widget;
}

QWidget* build_header(MainScreen& main, QWidget* parent) {
    QWidget* header = plain(parent, QStringLiteral("WarehouseHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(40, 28, 40, 12);
    row->setSpacing(20);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(6);
    KitLabel* title = main._title_label(QStringLiteral("仓储间"));
    title->setObjectName(QStringLiteral("WarehouseTitle"));
    titles->addWidget(title);
    KitLabel* subtitle =
        KitLabel::make(QStringLiteral("A-17 物资管理 · 分类检查、工程追踪与居民补给"), 32,
                       MainScreen::COLOR_MUTED, QString(), nullptr, KitLabel::Wrap);
    subtitle->setObjectName(QStringLiteral("WarehouseSubtitle"));
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    KitButton* back = main._button(QStringLiteral("返回庇护所"), QStringLiteral("WarehouseBackButton"));
    QObject::connect(back, &KitButton::clicked, &main,
                     [&main] { main.select_tab(MainScreen::TAB_SHELTER); });
    row->addWidget(back, 0, Qt::AlignTop);
    return header;
}

QWidget* build_filter_bar(MainScreen& main, WarehouseUi& ui, QWidget* parent) {
    QWidget* bar = plain(parent, QStringLiteral("WarehouseFilterBar"));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* caption_row = new QHBoxLayout();
    KitLabel* caption = main._section_label(QStringLiteral("库存清单"));
    caption->setObjectName(QStringLiteral("WarehouseCaption"));
    caption->set_color(MainScreen::COLOR_BRASS);
    caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    caption_row->addWidget(caption);
    ui.warehouse_summary =
        KitLabel::make(QString(), 32, MainScreen::COLOR_MUTED, QString(), nullptr, KitLabel::Wrap);
    ui.warehouse_summary->setObjectName(QStringLiteral("WarehouseSummary"));
    ui.warehouse_summary->setWordWrap(false);
    ui.warehouse_summary->set_max_lines(1);
    ui.warehouse_summary->set_elide(true);
    ui.warehouse_summary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui.warehouse_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    caption_row->addWidget(ui.warehouse_summary, 1);
    column->addLayout(caption_row);

    static const QHash<QString, QPair<QString, QString>> buttons = {
        {QStringLiteral("all"), {QStringLiteral("全部"), QStringLiteral("FilterAll")}},
        {QStringLiteral("food_water"), {QStringLiteral("食水"), QStringLiteral("FilterFoodWater")}},
        {QStringLiteral("medical"), {QStringLiteral("医疗"), QStringLiteral("FilterMedical")}},
        {QStringLiteral("materials"), {QStringLiteral("材料"), QStringLiteral("FilterMaterials")}},
        {QStringLiteral("equipment"), {QStringLiteral("装备"), QStringLiteral("FilterEquipment")}}};
    auto* button_row = new QHBoxLayout();
    button_row->setSpacing(10);
    for (const QString& filter_id : WAREHOUSE_FILTER_IDS) {
        const auto& [text, name] = buttons.value(filter_id);
        KitButton* button = main._button(text, name);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QObject::connect(button, &KitButton::clicked, &main,
                         [&main, filter_id] { main._set_warehouse_filter(filter_id); });
        ui.filter_buttons.insert(filter_id, button);
        button_row->addWidget(button);
    }
    column->addLayout(button_row);
    return bar;
}

QWidget* build_shelf(MainScreen& main, WarehouseUi& ui, QWidget* parent) {
    auto* shelf = new QWidget(parent);
    shelf->setObjectName(QStringLiteral("WarehouseShelfPanel"));
    ui.warehouse_shelf_panel = shelf;
    auto* layout = new QVBoxLayout(shelf);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(shelf);
    scroll->setObjectName(QStringLiteral("WarehouseScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea#WarehouseScroll, QWidget#WarehouseItemGrid, QWidget#qt_scrollarea_viewport "
        "{ background: transparent; border: none; }"
        "QScrollBar:vertical { background: #303536; width: 12px; margin: 0; border-radius: 6px; }"
        "QScrollBar::handle:vertical { background: #555958; min-height: 60px; border-radius: 6px; }"));
    ui.warehouse_items = new QWidget();
    ui.warehouse_items->setObjectName(QStringLiteral("WarehouseItemGrid"));
    ui.warehouse_items->setAutoFillBackground(false);
    ui.warehouse_item_grid = new QGridLayout(ui.warehouse_items);
    ui.warehouse_item_grid->setContentsMargins(0, 0, 8, 0);
    ui.warehouse_item_grid->setSpacing(10);
    ui.warehouse_item_grid->setAlignment(Qt::AlignTop);
    scroll->setWidget(ui.warehouse_items);
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll);
    Q_UNUSED(main);
    return shelf;
}

QWidget* build_target_row(MainScreen& main, WarehouseUi& ui, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("WarehouseTargetScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea#WarehouseTargetScroll, QWidget#WarehouseTargetRow, "
        "QWidget#qt_scrollarea_viewport { background: transparent; border: none; }"));
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("WarehouseTargetRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // One card per resident of the master list, built once; a rebuild only shows or hides them.
    for (const QString& id : GameStateContract::RESIDENT_IDS) {
        KitButton* card = main._image_card_button(ResidentRosterTables::display_name_of(id),
                                                  QStringLiteral("UseTarget_%1").arg(id));
        card->set_icon_image(
            main._load_runtime_texture(ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(id)));
        card->set_icon_max_width(56);
        card->setMinimumWidth(168);
        card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        card->setVisible(main.get_resident_vitals(id) != nullptr);
        QObject::connect(card, &KitButton::clicked, &main,
                         [&main, id] { main._select_warehouse_resident_card(id); });
        ui.warehouse_resident_buttons.insert(id, card);
        layout->addWidget(card);
    }
    layout->addStretch(1);
    scroll->setWidget(row);
    scroll->viewport()->setAutoFillBackground(false);
    ui.warehouse_target_row = scroll;
    return scroll;
}

QWidget* build_detail(MainScreen& main, WarehouseUi& ui, QWidget* parent) {
    auto* detail = new StylePanel(
        main._panel_style(DETAIL_FACE, QColor(0x56503e), 6, 6, 6, 6), parent);
    detail->setObjectName(QStringLiteral("ItemDetail"));
    ui.warehouse_detail_panel = detail;
    auto* column = new QVBoxLayout(detail);
    column->setContentsMargins(22, 18, 22, 18);
    column->setSpacing(10);

    ui.detail_icon = new TintedPicture(detail);
    ui.detail_icon->setObjectName(QStringLiteral("DetailIcon"));
    ui.detail_icon->set_fit(TintedPicture::Fit::KeepAspect);
    ui.detail_icon->setFixedHeight(112);
    column->addWidget(ui.detail_icon);
    ui.detail_title = main._section_label(QString());
    ui.detail_title->setObjectName(QStringLiteral("DetailTitle"));
    ui.detail_title->set_color(MainScreen::COLOR_BRASS);
    ui.detail_title->setWordWrap(true);
    column->addWidget(ui.detail_title);
    ui.detail_meta =
        KitLabel::make(QString(), 32, MainScreen::COLOR_MUTED, QString(), nullptr, KitLabel::Wrap);
    ui.detail_meta->setObjectName(QStringLiteral("DetailMeta"));
    column->addWidget(ui.detail_meta);

    auto* divider = new QFrame(detail);
    divider->setObjectName(QStringLiteral("DetailDivider"));
    divider->setFixedHeight(2);
    divider->setStyleSheet(QStringLiteral("background: #4a4f4c;"));
    column->addWidget(divider);

    ui.detail_description = main._body_label(QString());
    ui.detail_description->setObjectName(QStringLiteral("DetailDescription"));
    ui.detail_description->set_max_lines(3);
    ui.detail_description->set_elide(true);
    column->addWidget(ui.detail_description);
    ui.detail_use_note = main._body_label(QString());
    ui.detail_use_note->setObjectName(QStringLiteral("DetailUseNote"));
    ui.detail_use_note->set_color(MainScreen::COLOR_BRASS);
    ui.detail_use_note->set_max_lines(3);
    ui.detail_use_note->set_elide(true);
    column->addWidget(ui.detail_use_note);

    ui.warehouse_target_title =
        KitLabel::make(QStringLiteral("使用对象"), 32, MainScreen::COLOR_MUTED, QString(), nullptr,
                       KitLabel::Wrap);
    ui.warehouse_target_title->setObjectName(QStringLiteral("WarehouseTargetTitle"));
    column->addWidget(ui.warehouse_target_title);
    column->addWidget(build_target_row(main, ui, detail));
    ui.detail_resident_selector = ui.warehouse_target_row;

    ui.vitals_label = main._body_label(QString());
    ui.vitals_label->setObjectName(QStringLiteral("ResidentVitals"));
    column->addWidget(ui.vitals_label);
    column->addStretch(1);

    ui.use_item_button = main._button(QString(), QStringLiteral("UseItemButton"));
    QObject::connect(ui.use_item_button, &KitButton::clicked, &main,
                     [&main] { main._use_selected_item(); });
    column->addWidget(ui.use_item_button);
    return detail;
}

}  // namespace

QWidget* _build_warehouse_view(MainScreen& main) {
    WarehouseUi& ui = main.warehouse_ui;
    if (ui.warehouse_view) return ui.warehouse_view;
    auto* root = new WarehouseRoot(main);
    root->setObjectName(QStringLiteral("WarehouseView"));
    ui.warehouse_view = root;

    // Behind everything, in creation order: the room, then its shade; neither takes a tap.
    auto* background = new TintedPicture(root);
    background->setObjectName(QStringLiteral("WarehouseRoomBackground"));
    background->set_fit(TintedPicture::Fit::KeepAspectCovered);
    background->set_image_path(WAREHOUSE_ROOM_TEXTURE_PATH);
    background->setAttribute(Qt::WA_TransparentForMouseEvents);
    root->background = background;
    QWidget* shade = plain(root, QStringLiteral("WarehouseRoomShade"));
    shade->setAttribute(Qt::WA_TransparentForMouseEvents);
    shade->setAttribute(Qt::WA_StyledBackground);
    shade->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 107);"));
    root->shade = shade;

    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(build_header(main, root));
    QWidget* band = plain(root, QStringLiteral("WarehouseRoomView"));
    band->setAttribute(Qt::WA_TransparentForMouseEvents);
    band->setMinimumHeight(40);
    column->addWidget(band, 1);

    StyleBox dock_face = main._panel_style(DOCK_FACE, DOCK_BORDER, 14, 14, 0, 0);
    dock_face.border_width = QMargins(0, 2, 0, 0);
    auto* dock = new StylePanel(dock_face, root);
    dock->setObjectName(QStringLiteral("WarehouseManifestDock"));
    auto* dock_column = new QVBoxLayout(dock);
    dock_column->setContentsMargins(28, 22, 28, 22);
    dock_column->setSpacing(16);
    dock_column->addWidget(build_filter_bar(main, ui, dock));
    QWidget* body_frame = plain(dock, QStringLiteral("WarehouseManifestBodyFrame"));
    body_frame->setMinimumHeight(720);
    auto* frame_layout = new QVBoxLayout(body_frame);
    frame_layout->setContentsMargins(0, 0, 0, 0);
    QWidget* body = plain(body_frame, QStringLiteral("WarehouseManifestBody"));
    auto* body_row = new QHBoxLayout(body);
    body_row->setContentsMargins(0, 0, 0, 0);
    body_row->setSpacing(16);
    body_row->addWidget(build_shelf(main, ui, body), 3);
    body_row->addWidget(build_detail(main, ui, body), 2);
    frame_layout->addWidget(body);
    dock_column->addWidget(body_frame, 1);
    column->addWidget(dock, 0);

    main._refresh_warehouse_layout();
    return root;
}

// Three columns from 900 px of screen on, one below; before the screen has a width the window's
// counts.
void _refresh_warehouse_layout(MainScreen& main) {
    WarehouseUi& ui = main.warehouse_ui;
    if (!ui.warehouse_items || !ui.warehouse_item_grid) return;
    const int width = ui.warehouse_view && ui.warehouse_view->width() > 0
                          ? ui.warehouse_view->width()
                          : main.width();
    const int columns = width >= WIDE_GRID_MIN_WIDTH ? WIDE_GRID_COLUMNS : 1;
    if (columns == ui.warehouse_grid_columns && ui.warehouse_item_grid->count() > 0) return;
    ui.warehouse_grid_columns = columns;
    for (int c = 0; c < WIDE_GRID_COLUMNS; ++c)
        ui.warehouse_item_grid->setColumnStretch(c, c < columns ? 1 : 0);
    // Re-place the cards (or the empty-list label) in item order.
    QList<QWidget*> cells;
    while (QLayoutItem* item = ui.warehouse_item_grid->takeAt(0)) {
        if (item->widget()) cells << item->widget();
        delete item;
    }
    for (int i = 0; i < cells.size(); ++i) {
        const bool single = cells.size() == 1 && !cells[i]->objectName().startsWith("Item_");
        if (single)
            ui.warehouse_item_grid->addWidget(cells[i], 0, 0, 1, columns);
        else
            ui.warehouse_item_grid->addWidget(cells[i], i / columns, i % columns);
    }
}

}  // namespace main_screen_warehouse
