// The rations page: it holds the night briefing, the daily ration panel and the night defence,
// in that order. The ration panel answers whether tomorrow's 05:00 settlement finds enough
// water and food; it only reads.

#include "main/modules/main_screen_management.h"
#include "main/modules/main_screen_management_panels.h"

#include "main/main_screen.h"

#include "common/game_ids.h"
#include "main/resident_roster_tables.h"
#include "survival/daily_survival_manager.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/pixel_font.h"
#include "ui/style_panel.h"
#include "ui/tinted_picture.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace main_screen_management {

namespace {

// Builds the rations page's ration panel and refills it from the survival manager, the inventory
// and the current assignments. Building stores the labels, bars and resident rows in
// main.management_ui, and the refresh finds them there by field or by id, so it returns early
// until they exist. The refresh forecasts tomorrow's need at normal rations, compares it with the
// stock, and then fills the last settlement's figures into the header and the resident rows. The
// colour, bar and grid helpers in the outer namespace are shared with the tab's other panels.
const QString WATER = QStringLiteral("water");
const QString FOOD = QStringLiteral("food");
const QColor BAR_TRACK = QColor(0x2a3031);

// The table is built once, on the first call. An id that is not in it reads the same as the idle
// post.
QString post_text(const QString& task_id) {
    static const QHash<QString, QString> texts = {
        {game_ids::TASK_IDLE, QStringLiteral("待命")},
        {game_ids::TASK_REST, QStringLiteral("休息")},
        {game_ids::TASK_GUARD, QStringLiteral("值守")},
        {game_ids::TASK_COOK, QStringLiteral("做饭")},
        {game_ids::TASK_REPAIR, QStringLiteral("建设升级")},
        {game_ids::TASK_ORGANIZE, QStringLiteral("整理仓库")},
        {game_ids::TASK_AWAY, QStringLiteral("外出")}};
    return texts.value(task_id, QStringLiteral("待命"));
}

// Conserve and withhold are the two special cases; any other id, an empty one included, reads as
// normal.
QString policy_text(const QString& policy_id) {
    if (policy_id == game_ids::POLICY_CONSERVE) return QStringLiteral("节省");
    if (policy_id == game_ids::POLICY_WITHHOLD) return QStringLiteral("停供");
    return QStringLiteral("正常");
}

// The range of 0 to 100 matches the clamp in set_bar, so a percentage can be used directly as the
// bar's value.
KitProgressBar* coverage_bar(const QString& name) {
    auto* bar = new KitProgressBar;
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->setFixedHeight(18);
    bar->set_track_color(BAR_TRACK);
    bar->set_radius(8);
    return bar;
}

// Builds one card and registers its value label and bar for the refresh. An id other than WATER
// gets the food names and the food label field, so a third resource would need its own names and
// field here.
StylePanel* resource_card(MainScreen& main, const QString& resource_id, const QString& heading,
                          const QString& icon_path) {
    ManagementUi& ui = main.management_ui;
    StyleBox face = main._panel_style(QColor(0x1b2223), QColor(0x3b4240), 8, 8, 8, 8);
    face.content_margin = QMargins(18, 14, 18, 14);
    auto* card = new StylePanel(face);
    card->setObjectName(resource_id == WATER ? QStringLiteral("DailyRationWaterCard")
                                             : QStringLiteral("DailyRationFoodCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(face.content_margin);
    row->setSpacing(14);
    row->addWidget(TintedPicture::square(main._load_runtime_texture(icon_path), 64), 0,
                   Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    KitLabel* title = main._section_label(heading);
    pixel_font::set_text_size(title, 30);
    column->addWidget(title);
    KitLabel* value = KitLabel::make(QString(), 28, MainScreen::COLOR_TEXT,
                                     resource_id == WATER ? QStringLiteral("DailyRationWaterValue")
                                                          : QStringLiteral("DailyRationFoodValue"),
                                     nullptr, KitLabel::OneLine);
    column->addWidget(value);
    KitProgressBar* bar = coverage_bar(resource_id == WATER ? QStringLiteral("DailyRationWaterBar")
                                                            : QStringLiteral("DailyRationFoodBar"));
    column->addWidget(bar);
    row->addLayout(column, 1);
    (resource_id == WATER ? ui.daily_ration_water_label : ui.daily_ration_food_label) = value;
    // The refresh looks the bar up by this same id.
    ui.daily_ration_bars.insert(resource_id, bar);
    return card;
}

// The page must already have a layout, because the finished panel is appended to it. Everything
// the refresh later writes to is stored in management_ui along the way.
void build_daily_ration_panel(MainScreen& main, QWidget* page) {
    ManagementUi& ui = main.management_ui;
    auto* panel = new StylePanel(main._information_panel_style());
    panel->setObjectName(QStringLiteral("DailyRationPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 22, 28, 22);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    KitLabel* heading = main._section_label(QStringLiteral("次日物资消耗"));
    heading->set_color(MainScreen::COLOR_BRASS);
    header->addWidget(heading, 1);
    ui.daily_report_label =
        KitLabel::make(QString(), 26, MainScreen::COLOR_MUTED, QStringLiteral("DailyRationReport"),
                       nullptr, KitLabel::OneLine);
    // Shown until the first refresh, which replaces it with either the last settlement's totals or
    // the note that settlement runs in the morning.
    ui.daily_report_label->setText(QStringLiteral("尚未进行每日配给结算"));
    ui.daily_report_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(ui.daily_report_label, 1);
    column->addLayout(header);

    ui.daily_ration_cycle_label =
        KitLabel::make(QString(), 28, MainScreen::COLOR_TEXT,
                       QStringLiteral("DailyRationCycleSummary"), nullptr, KitLabel::OneLine);
    column->addWidget(ui.daily_ration_cycle_label);

    auto* grid_box = new QWidget;
    grid_box->setObjectName(QStringLiteral("DailyRationResourceGrid"));
    auto* grid = new QHBoxLayout(grid_box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(14);
    grid->addWidget(resource_card(main, WATER, QStringLiteral("饮水"),
                                  QStringLiteral("assets/game/items/item_clean_water_v1.png")));
    grid->addWidget(resource_card(main, FOOD, QStringLiteral("食物"),
                                  QStringLiteral("assets/game/items/item_canned_food_v1.png")));
    column->addWidget(grid_box);

    ui.daily_consumption_advice_label = main._body_label(QString());
    ui.daily_consumption_advice_label->setObjectName(QStringLiteral("TomorrowCollectionAdvice"));
    pixel_font::set_text_size(ui.daily_consumption_advice_label, 28);
    column->addWidget(ui.daily_consumption_advice_label);

    KitLabel* rows_heading = main._section_label(QStringLiteral("居民逐项消耗"));
    pixel_font::set_text_size(rows_heading, 30);
    column->addWidget(rows_heading);
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("DailyRationResidentRows"));
    auto* rows_layout = new QVBoxLayout(rows);
    rows_layout->setContentsMargins(0, 0, 0, 0);
    rows_layout->setSpacing(8);
    // A row is made for each id in RESIDENT_IDS, whether or not that resident is present now. The
    // refresh then just shows or hides rows and has no need to create them.
    for (const QString& id : game_ids::RESIDENT_IDS) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("DailyRationResident_%1").arg(id));
        auto* row_layout = new QHBoxLayout(row);
        row_layout->setContentsMargins(0, 0, 0, 0);
        row_layout->setSpacing(14);
        row_layout->addWidget(TintedPicture::square(
            main._load_runtime_texture(ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(id)),
            56));
        // The object names "Name" and "Allocation" repeat in each row, so they identify a label
        // only within its own row.
        KitLabel* name = KitLabel::make(QString(), 28, MainScreen::COLOR_TEXT,
                                        QStringLiteral("Name"), nullptr, KitLabel::OneLine);
        name->setText(ResidentRosterTables::display_name_of(id));
        name->setMinimumWidth(120);
        row_layout->addWidget(name);
        KitLabel* line = KitLabel::make(QString(), 28, MainScreen::COLOR_MUTED,
                                        QStringLiteral("Allocation"), nullptr, KitLabel::OneLine);
        row_layout->addWidget(line, 1);
        // Rows start hidden; the refresh decides which residents have something to show.
        row->hide();
        rows_layout->addWidget(row);
        ui.daily_ration_resident_rows.insert(id, row);
        ui.daily_ration_resident_labels.insert(id, line);
    }
    column->addWidget(rows);
    page->layout()->addWidget(panel);
}

}  // namespace

// The tests run from the top down, so `good` must not be below `warning`. With 100 and 50, a value
// of 100 is good, 99.9 and 50 are brass, and 49.9 is danger.
QColor three_step_color(double value, double good, double warning) {
    if (value >= good) return COLOR_GOOD;
    if (value >= warning) return MainScreen::COLOR_BRASS;
    return MainScreen::COLOR_DANGER;
}

// A null bar is ignored, so the result of a map lookup can be passed straight in. The value is
// clamped before rounding, while the colour comes from the caller: a coverage of 99.6 fills the
// bar to 100 but keeps the brass colour chosen from the unrounded value.
void set_bar(KitProgressBar* bar, double value, const QColor& color) {
    if (!bar) return;
    bar->setValue(int(std::lround(std::clamp(value, 0.0, 100.0))));
    bar->set_fill_color(color);
}

// Does nothing without a grid layout or with fewer than one column, which also keeps the division
// and remainder below valid.
void set_grid_columns(QWidget* grid, int columns) {
    auto* layout = grid ? qobject_cast<QGridLayout*>(grid->layout()) : nullptr;
    if (!layout || columns < 1) return;
    QList<QWidget*> items;
    // takeAt hands over ownership of the layout item, so it is deleted here; the widget it wraps
    // stays alive and keeps its parent. Items without a widget are dropped.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget()) items << item->widget();
        delete item;
    }
    // Fills row by row in the order the items were taken out. With 5 items and 2 columns, the last
    // one (i = 4) lands in row 2, column 0.
    for (int i = 0; i < items.size(); ++i) layout->addWidget(items[i], i / columns, i % columns);
    // Columns no longer in use are set back to 0, otherwise they would keep their share of the
    // width. Going from 4 columns to 2 clears columns 2 and 3.
    for (int c = 0; c < 4; ++c) layout->setColumnStretch(c, c < columns ? 1 : 0);
}

void build_night_briefing_panel(MainScreen& main, QWidget* page);
void build_night_defense_panel(MainScreen& main, QWidget* page);

// The ration panel is appended to the page's layout, so the order of these calls decides where it
// stands.
void build_survival_panels(MainScreen& main, QWidget* page) {
    if (!page) return;
    build_night_briefing_panel(main, page);
    build_daily_ration_panel(main, page);
    build_night_defense_panel(main, page);
}

// Computes the forecast first and the per-resident rows last, because the rows reuse `policies` as
// the set of living residents.
void _refresh_daily_ration_panel(MainScreen& main) {
    ManagementUi& ui = main.management_ui;
    const DailySurvivalManager* rations = main.daily_survival_manager;
    // The cycle label stands for the whole panel here: the builder creates it together with the
    // other widgets used below.
    if (!ui.daily_ration_cycle_label || !rations) return;
    // Checked before the work below, since a panel that is put away is marked and drawn later.
    if (panel_put_away(main, ManagementUi::PANEL_RATIONS)) return;

    const Record assignments = main._get_task_assignments();
    Record policies = Record::object();
    int active = 0;
    for (const QString& id : main._resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        // Residents without vitals and the dead are left out of the need, the head count and the
        // set of active rows.
        if (!vitals || vitals->is_dead) continue;
        policies[id.toStdString()] = to_std(game_ids::POLICY_NORMAL);
        ++active;
    }
    // Weather scales the water need. Food gets a neutral 1.0 in that place, and is lowered by the
    // cooks on duty and the kitchen's passive reduction.
    const int water_need =
        rations->required_units(WATER, policies, main._weather_water_consumption_multiplier());
    const int food_need = rations->required_units(FOOD, policies, 1.0,
                                                  main._effective_kitchen_cook_units(assignments),
                                                  main._kitchen_passive_food_reduction());
    const int water_stock = rations->available_units(WATER, main.inventory);
    const int food_stock = rations->available_units(FOOD, main.inventory);
    const int normal_units = rations->config ? rations->config->normal_units : 2;

    // The saving is the plain food ration minus the computed need. For 4 residents at 2 units and
    // a need of 6, it is 8 - 6 = 2. At zero or below, the line shows the base consumption instead.
    const int saving = active * normal_units - food_need;
    ui.daily_ration_cycle_label->setText(
        saving > 0
            ? QStringLiteral("结算 05:00 · %1 人 · 厨房共节省 %2 份食物").arg(active).arg(saving)
            : QStringLiteral("结算 05:00 · %1 人 · 每人基础消耗水2、食2").arg(active));

    ui.daily_ration_water_label->setText(
        QStringLiteral("库存 %1 · 需 %2").arg(water_stock).arg(water_need));
    ui.daily_ration_water_label->setToolTip(
        QStringLiteral("饮水库存 %1，明早需要 %2").arg(water_stock).arg(water_need));
    ui.daily_ration_food_label->setText(
        QStringLiteral("库存 %1 · 需 %2").arg(food_stock).arg(food_need));
    ui.daily_ration_food_label->setToolTip(
        QStringLiteral("食物库存 %1，明早需要 %2").arg(food_stock).arg(food_need));

    // A need of zero counts as fully covered, which also avoids dividing by zero. The 100.0 makes
    // the division a floating-point one: a stock of 5 against a need of 8 gives 62.5, drawn as 63
    // in brass.
    const auto coverage = [](int stock, int need) {
        return need <= 0 ? 100.0 : std::clamp(100.0 * stock / need, 0.0, 100.0);
    };
    for (const auto& [id, value] : {std::pair{WATER, coverage(water_stock, water_need)},
                                    std::pair{FOOD, coverage(food_stock, food_need)}})
        set_bar(ui.daily_ration_bars.value(id), value, three_step_color(value, 100.0, 50.0));

    // Each gap is floored at zero on its own, so a surplus of food cannot hide a shortage of
    // water.
    const int water_gap = std::max(water_need - water_stock, 0);
    const int food_gap = std::max(food_need - food_stock, 0);
    // One gap is enough for the warning, and just the short resources are named. Water at 5 of 8
    // with enough food lists 3 units of water and nothing else.
    if (water_gap > 0 || food_gap > 0) {
        QStringList parts;
        if (water_gap > 0) parts << QStringLiteral("净水至少%1份").arg(water_gap);
        if (food_gap > 0) parts << QStringLiteral("食物至少%1份").arg(food_gap);
        ui.daily_consumption_advice_label->setText(
            QStringLiteral("明日优先搜集：%1").arg(parts.join(QStringLiteral("、"))));
        ui.daily_consumption_advice_label->set_color(MainScreen::COLOR_DANGER);
    } else {
        // Integer division counts whole days: a stock of 17 against a need of 8 gives 2. The
        // divisor is at least 1, so a need of zero does not divide by zero.
        ui.daily_consumption_advice_label->setText(
            QStringLiteral("次日够用 · 预计水可撑%1天、食物可撑%2天")
                .arg(water_stock / std::max(water_need, 1))
                .arg(food_stock / std::max(food_need, 1)));
        ui.daily_consumption_advice_label->set_color(COLOR_SOFT_GOOD);
    }

    const Record& report = rations->last_report;
    // The report stays empty until a settlement has filled it. Its "consumed" part holds a record
    // of item quantities per resource, which are summed into one number for the header.
    if (!report.empty()) {
        const Record consumed = rec::get_record(report, "consumed");
        ui.daily_report_label->setText(
            QStringLiteral("上次  水 %1 · 食 %2")
                .arg(main._sum_item_quantities(rec::get_record(consumed, "water")))
                .arg(main._sum_item_quantities(rec::get_record(consumed, "food"))));
        ui.daily_report_label->setToolTip(main._daily_report_text(report));
    } else {
        ui.daily_report_label->setText(QStringLiteral("明早自动结算"));
        ui.daily_report_label->setToolTip(QStringLiteral("尚未进行每日配给结算"));
    }

    const Record settled = rec::get_record(report, "residents");
    // Walks the same id list the rows were built from, so residents who have since died or are
    // absent get their rows hidden too.
    for (const QString& id : game_ids::RESIDENT_IDS) {
        QWidget* row = ui.daily_ration_resident_rows.value(id);
        KitLabel* line = ui.daily_ration_resident_labels.value(id);
        if (!row || !line) continue;
        const std::string key = id.toStdString();
        const bool has_entry = settled.is_object() && settled.contains(key);
        const bool is_active = policies.contains(key);
        // A resident shows when alive now or named in the last settlement, so someone who has died
        // since then still appears with what was allotted.
        row->setVisible(is_active || has_entry);
        if (!is_active && !has_entry) continue;
        const QString post = post_text(rec::get_text(assignments, key, game_ids::TASK_IDLE));
        // A settled entry takes precedence over the default line and shows the policies applied at
        // that settlement. The post beside them comes from the current assignments, so the two
        // halves can belong to different days.
        if (has_entry) {
            const Record entry = rec::get_record(settled, key);
            const QString water = policy_text(rec::get_text(entry, "water_policy"));
            const QString food = policy_text(rec::get_text(entry, "food_policy"));
            line->setText(QStringLiteral("水%1 · 食%2 · %3").arg(water, food, post));
            line->setToolTip(QStringLiteral("最近结算：饮水%1，食物%2").arg(water, food));
        } else {
            line->setText(QStringLiteral("水2 · 食2 · %1").arg(post));
        }
    }
}

}  // namespace main_screen_management
