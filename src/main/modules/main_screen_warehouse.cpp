#include "main/modules/main_screen_warehouse.h"

#include "main/main_screen.h"

#include "building/shelter_progression_manager.h"
#include "common/game_ids.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "main/resident_roster_tables.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/tinted_picture.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <cmath>

namespace main_screen_warehouse {

const IdTable<QStringList>& FILTER_CATEGORIES() {
    static const IdTable<QStringList> table(
        WAREHOUSE_FILTER_IDS, {{QStringLiteral("all"), QStringList()},
                               {QStringLiteral("food_water"),
                                QStringList{QStringLiteral("food"), QStringLiteral("water")}},
                               {QStringLiteral("medical"), QStringList{QStringLiteral("medical")}},
                               {QStringLiteral("materials"),
                                QStringList{QStringLiteral("building"), QStringLiteral("parts"),
                                            QStringLiteral("fuel"), QStringLiteral("core")}},
                               {QStringLiteral("equipment"),
                                QStringList{QStringLiteral("tool"), QStringLiteral("weapon")}}});
    return table;
}

const IdTable<QString>& CATEGORY_LABELS() {
    static const IdTable<QString> table(game_ids::ITEM_CATEGORY_IDS,
                                        {{QStringLiteral("water"), QStringLiteral("饮水")},
                                         {QStringLiteral("food"), QStringLiteral("食物")},
                                         {QStringLiteral("medical"), QStringLiteral("医疗")},
                                         {QStringLiteral("building"), QStringLiteral("建材")},
                                         {QStringLiteral("parts"), QStringLiteral("零件")},
                                         {QStringLiteral("fuel"), QStringLiteral("燃料")},
                                         {QStringLiteral("tool"), QStringLiteral("工具")},
                                         {QStringLiteral("weapon"), QStringLiteral("装备")},
                                         {QStringLiteral("core"), QStringLiteral("核心")}});
    return table;
}

namespace {

const QColor CARD_SELECTED_FACE = QColor(0x454a45);
const QColor CARD_TRACKED_BORDER = QColor(0x756747);
const QColor CARD_BORDER = QColor(0x414846);

QString category_label(const QString& category) {
    return CATEGORY_LABELS().contains(category) ? CATEGORY_LABELS().value(category) : category;
}

QString resident_name(const QString& resident_id) {
    return ResidentRosterTables::display_name_of(resident_id);
}

const ItemDefinition* find_item(const MainScreen& main, const QString& item_id) {
    if (item_id.isEmpty() || !main.item_catalog) return nullptr;
    return main.item_catalog->find_definition(item_id);
}

// Empty unless the tracked building still misses units of the item.
QString tracked_item_hint(MainScreen& main, const QString& item_id) {
    const ShelterProgressionManager* buildings = main.shelter_progression_manager;
    if (!buildings) return QString();
    const Record requirement = buildings->tracked_requirement(item_id, main.inventory);
    const qint64 missing = rec::get_int(requirement, "missing", 0);
    if (missing <= 0) return QString();
    return QStringLiteral("%1还缺 %2")
        .arg(main._building_name(buildings->tracked_project_id))
        .arg(missing);
}

void style_item_card(MainScreen& main, KitButton* card, bool selected, bool tracked) {
    StyleBox face = selected ? main._button_style(CARD_SELECTED_FACE, MainScreen::COLOR_BRASS)
                             : main._button_style(MainScreen::COLOR_SURFACE_LIGHT,
                                                  tracked ? CARD_TRACKED_BORDER : CARD_BORDER);
    if (selected) face.border_width = QMargins(3, 2, 2, 2);
    // Narrow sides keep a three-character name and its count whole in large text.
    face.content_margin.setLeft(6);
    face.content_margin.setRight(6);
    card->set_face(KitButton::Face::Normal, face);
    card->set_text_color(KitButton::Face::Normal,
                         selected ? MainScreen::COLOR_BRASS : MainScreen::COLOR_TEXT);
    StyleBox hover = face;
    hover.border = MainScreen::COLOR_BRASS;
    card->set_face(KitButton::Face::Hover, hover);
    card->set_selected(selected);
}

// New cards take the text minimums and the large-text factor the rest of the screen has.
void scale_new_controls(MainScreen& main, QWidget* root) {
    main._enforce_mobile_scale(root);
    if (main.large_text_enabled)
        main._apply_large_text_scale(root, main_screen_ui_factory::LARGE_TEXT_FACTOR);
}

// A picture card with the picture above its two lines, so three fit side by side on a phone.
KitButton* item_card(MainScreen& main, const QString& text, const ItemDefinition& item,
                     QWidget* parent) {
    KitButton* card = main._image_card_button(text, QStringLiteral("Item_%1").arg(item.item_id));
    card->setParent(parent);
    card->setMinimumHeight(190);
    card->setMinimumWidth(0);
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    card->set_text_alignment(Qt::AlignHCenter | Qt::AlignBottom);
    card->setToolTip(text);
    auto* picture = new TintedPicture(card);
    picture->setObjectName(QStringLiteral("ItemIcon"));
    picture->set_fit(TintedPicture::Fit::KeepAspect);
    picture->set_image(main._load_runtime_texture(item.icon_path));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setFixedHeight(72);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(10, 12, 10, 0);
    layout->addWidget(picture);
    layout->addStretch(1);
    return card;
}

}  // namespace

void _refresh_warehouse_view(MainScreen& main) {
    WarehouseUi& ui = main.warehouse_ui;
    if (!ui.warehouse_items || !ui.warehouse_item_grid) return;
    if (main._redraw_waits(MainScreen::VIEW_WAREHOUSE | MainScreen::VIEW_WAREHOUSE_DETAIL)) return;
    main._clear_children(ui.warehouse_items);
    ui.warehouse_item_buttons.clear();
    // Start the grid over so the layout pass places the new cards from the first cell.
    while (QLayoutItem* item = ui.warehouse_item_grid->takeAt(0)) delete item;
    main._refresh_warehouse_layout();

    const QList<InventoryEntry> rows =
        main.inventory ? main.inventory->list_items() : QList<InventoryEntry>();
    const QStringList categories = FILTER_CATEGORIES().value(main.warehouse_filter);
    int shown = 0;
    QString first_item;
    bool selected_shown = false;
    for (const InventoryEntry& row : rows) {
        const ItemDefinition& item = row.definition;
        if (!categories.isEmpty() && !categories.contains(item.category)) continue;
        if (shown == 0) first_item = item.item_id;
        if (item.item_id == main.selected_item_id) selected_shown = true;
        QString text = QStringLiteral("%1  ×%2\n%3")
                           .arg(item.display_name)
                           .arg(row.quantity)
                           .arg(category_label(item.category));
        if (!tracked_item_hint(main, item.item_id).isEmpty()) text += QStringLiteral(" · ★工程");
        KitButton* card = item_card(main, text, item, ui.warehouse_items);
        const QString item_id = item.item_id;
        QObject::connect(card, &KitButton::clicked, &main,
                         [&main, item_id] { main._select_warehouse_item(item_id); });
        const int columns = ui.warehouse_grid_columns;
        ui.warehouse_item_grid->addWidget(card, shown / columns, shown % columns);
        ui.warehouse_item_buttons.insert(item_id, card);
        ++shown;
    }
    if (shown == 0) {
        KitLabel* empty = main._empty_label(QStringLiteral("该分类暂无物品。"));
        empty->setObjectName(QStringLiteral("WarehouseEmptyLabel"));
        empty->setParent(ui.warehouse_items);
        ui.warehouse_item_grid->addWidget(empty, 0, 0, 1, ui.warehouse_grid_columns);
    }
    scale_new_controls(main, ui.warehouse_items);
    if (!selected_shown) main.selected_item_id = first_item;

    if (ui.warehouse_summary)
        ui.warehouse_summary->setText(
            QStringLiteral("%1 类 · %2 kg")
                .arg(shown)
                .arg(main.inventory ? main.inventory->get_total_weight() : 0.0, 0, 'f', 2));
    for (auto it = ui.filter_buttons.cbegin(); it != ui.filter_buttons.cend(); ++it)
        main._set_button_selected(it.value(), it.key() == main.warehouse_filter);
    for (auto it = ui.warehouse_resident_buttons.cbegin();
         it != ui.warehouse_resident_buttons.cend(); ++it) {
        it.value()->setVisible(main.get_resident_vitals(it.key()) != nullptr);
        main._set_button_selected(it.value(), it.key() == main.selected_warehouse_resident_id);
    }
    main._refresh_warehouse_item_selection();
    main._refresh_item_detail();
    main._refresh_mobile_scroll_input(ui.warehouse_shelf_panel);
}

void _refresh_warehouse_item_selection(MainScreen& main) {
    WarehouseUi& ui = main.warehouse_ui;
    for (auto it = ui.warehouse_item_buttons.cbegin(); it != ui.warehouse_item_buttons.cend();
         ++it)
        style_item_card(main, it.value(), it.key() == main.selected_item_id,
                        !tracked_item_hint(main, it.key()).isEmpty());
}

void _set_warehouse_filter(MainScreen& main, const QString& filter_id) {
    if (!FILTER_CATEGORIES().contains(filter_id)) return;
    main.warehouse_filter = filter_id;
    main._refresh_warehouse_view();
}

void _select_warehouse_item(MainScreen& main, const QString& item_id) {
    main.selected_item_id = item_id;
    main._refresh_warehouse_item_selection();
    main._refresh_item_detail();
}

// Dying and dead residents can be chosen too; the use button says whether the item helps.
void _select_warehouse_resident_card(MainScreen& main, const QString& resident_id) {
    main.selected_warehouse_resident_id = resident_id;
    const WarehouseUi& ui = main.warehouse_ui;
    for (auto it = ui.warehouse_resident_buttons.cbegin();
         it != ui.warehouse_resident_buttons.cend(); ++it)
        main._set_button_selected(it.value(), it.key() == resident_id);
    main._refresh_item_detail();
}

void _refresh_item_detail(MainScreen& main) {
    WarehouseUi& ui = main.warehouse_ui;
    if (!ui.detail_title) return;
    if (main._redraw_waits(MainScreen::VIEW_WAREHOUSE_DETAIL)) return;
    const ItemDefinition* item = find_item(main, main.selected_item_id);
    const auto show_targets = [&ui](bool visible) {
        if (ui.warehouse_target_title) ui.warehouse_target_title->setVisible(visible);
        if (ui.warehouse_target_row) ui.warehouse_target_row->setVisible(visible);
        if (ui.vitals_label) ui.vitals_label->setVisible(visible);
    };
    if (!item) {
        ui.detail_icon->set_image(QImage());
        ui.detail_title->setText(QStringLiteral("货架为空"));
        ui.detail_meta->setText(QString());
        ui.detail_description->setText(QStringLiteral("当前分类没有可检查的物资。"));
        ui.detail_use_note->setText(QString());
        show_targets(false);
        ui.use_item_button->setEnabled(false);
        ui.use_item_button->setText(QStringLiteral("暂无可用物资"));
        return;
    }
    const int quantity = main.inventory ? main.inventory->get_quantity(item->item_id) : 0;
    const bool consumable = item->is_consumable();
    ui.detail_icon->set_image(main._load_runtime_texture(item->icon_path));
    ui.detail_title->setText(QStringLiteral("%1 × %2").arg(item->display_name).arg(quantity));
    ui.detail_meta->setText(QStringLiteral("%1 · 单件 %2 kg · 总重 %3 kg")
                                .arg(category_label(item->category))
                                .arg(item->weight, 0, 'f', 2)
                                .arg(item->weight * quantity, 0, 'f', 2));
    ui.detail_description->setText(item->description);
    show_targets(consumable);
    if (consumable) {
        QString note = QStringLiteral("用途：%1").arg(
            main._effect_description(item->use_effects.value_or(ItemUseEffects())));
        if (item->item_id == ResidentMortalityManager::FIRST_AID_ITEM_ID) {
            const double revive =
                main.mortality_manager ? main.mortality_manager->config.first_aid_revive_health
                                       : ResidentMortalityConfig().first_aid_revive_health;
            note += QStringLiteral("；可解除濒死并恢复至%1健康").arg(qRound(revive));
        } else if (item->item_id == QStringLiteral("bandage") ||
                   item->item_id == QStringLiteral("antibiotics")) {
            note += QStringLiteral("；不能解除濒死");
        }
        ui.detail_use_note->setText(note);
        const QString target = main.selected_warehouse_resident_id;
        ui.use_item_button->setEnabled(
            quantity > 0 && main.mortality_manager &&
            main.mortality_manager->can_use_item(item->item_id, target));
        ui.use_item_button->setText(QStringLiteral("给%1使用").arg(resident_name(target)));
        main._update_vitals_display();
    } else {
        QString note = QStringLiteral("用途：%1。该物品不能直接消耗。")
                           .arg(main._non_consumable_use(item->category));
        const QString hint = tracked_item_hint(main, item->item_id);
        if (!hint.isEmpty()) note += QStringLiteral("\n当前工程：%1").arg(hint);
        ui.detail_use_note->setText(note);
        ui.use_item_button->setEnabled(false);
        ui.use_item_button->setText(QStringLiteral("不可直接使用"));
    }
}

QString _effect_description(MainScreen& main, const ItemUseEffects& effects) {
    Q_UNUSED(main);
    const QList<QPair<QString, double>> parts = {{QStringLiteral("水分"), effects.hydration},
                                                 {QStringLiteral("饱食"), effects.satiety},
                                                 {QStringLiteral("精力"), effects.energy},
                                                 {QStringLiteral("健康"), effects.health}};
    QStringList texts;
    for (const auto& [label, value] : parts) {
        if (qFuzzyIsNull(value)) continue;
        texts << QStringLiteral("%1 %2%3")
                     .arg(label, value < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                     .arg(std::lround(std::fabs(value)));
    }
    return texts.join(QStringLiteral("、"));
}

QString _non_consumable_use(MainScreen& main, const QString& category) {
    Q_UNUSED(main);
    if (category == QStringLiteral("building") || category == QStringLiteral("parts"))
        return QStringLiteral("用于设施建造、升级与维修");
    if (category == QStringLiteral("fuel")) return QStringLiteral("用于发电、供暖等设施运转");
    if (category == QStringLiteral("tool")) return QStringLiteral("用于工作与探索能力加成");
    if (category == QStringLiteral("weapon")) return QStringLiteral("用于外出防身或居民装备");
    if (category == QStringLiteral("core"))
        return QStringLiteral("在基础工作台进行一次永久用途选择");
    return QStringLiteral("用于庇护所后续生产");
}

// The warehouse's half of the main screen's vitals redraw (`_update_vitals_display`).
void _refresh_warehouse_vitals_text(MainScreen& main) {
    KitLabel* label = main.warehouse_ui.vitals_label;
    if (!label) return;
    const QString target = main.selected_warehouse_resident_id;
    const ResidentVitals* vitals = main.get_resident_vitals(target);
    if (!vitals) {
        label->setText(QStringLiteral("居民状态不可用"));
        return;
    }
    const auto figure = [](double value) {
        return QStringLiteral("%1").arg(qRound(value), 3);
    };
    label->setText(QStringLiteral("%1状态 · %2\n水分 %3   饱食 %4\n精力 %5   健康 %6")
                       .arg(resident_name(target), main._resident_condition_short(target),
                            figure(vitals->hydration), figure(vitals->satiety),
                            figure(vitals->energy), figure(vitals->health)));
}

// The vitals and stockpile reactions redraw the screen inside the use; the toast comes last and
// the save is theirs.
void _use_selected_item(MainScreen& main) {
    const MainScreen::RedrawBurst burst(main);  // the stock and the vitals change: one redraw
    const ItemDefinition* item = find_item(main, main.selected_item_id);
    const QString target = main.selected_warehouse_resident_id;
    if (!item || !main.mortality_manager ||
        !main.mortality_manager->use_item(item->item_id, main.inventory, target)) {
        main._show_toast(QStringLiteral("该物品当前无法使用"));
        return;
    }
    main._show_toast(QStringLiteral("%1 已使用%2").arg(resident_name(target), item->display_name));
}

// Every addition and removal anywhere in the game; a save restore changes the stock without it.
void _on_inventory_changed(MainScreen& main, const QString& item_id, int old_quantity,
                           int new_quantity) {
    Q_UNUSED(old_quantity);
    if (item_id == QStringLiteral("perception_core") && new_quantity > 0 && main.goal_manager)
        main.goal_manager->set_progress(QStringLiteral("owned_perception_core"), new_quantity);
    ShelterClimateManager* climate = main.shelter_climate_manager;
    if (climate && climate->config() && item_id == climate->config()->firewood_item_id) {
        climate->refresh_fireplace(main.inventory);
        main._sync_fireplace_ui();
    }
    main._refresh_pending_rations();
    main._sync_building_ui();
    main._views_changed(MainScreen::VIEW_WAREHOUSE | MainScreen::VIEW_RESIDENTS |
                        MainScreen::VIEW_MANAGEMENT);
    main._refresh_shelter_survival_strip();
    main._refresh_primary_action();
    main._queue_auto_save(QStringLiteral("inventory"));
}

}  // namespace main_screen_warehouse

#define QV_MODULE_NAMESPACE main_screen_warehouse
QV_MAIN_SCREEN_WAREHOUSE_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
