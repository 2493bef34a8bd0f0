// The night briefing (one headline and four cards on tonight) and the night defence (threat
// word, gate, guards and their projected defence, the last attack, the way to the workshop).
// Both only read.

#include "main/modules/main_screen_management.h"
#include "main/modules/main_screen_management_panels.h"

#include "main/main_screen.h"

#include "building/room_level_state.h"
#include "building/shelter_progression_manager.h"
#include "defense/shelter_gate_state.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "main/modules/main_screen_shell.h"
#include "research/research_manager.h"
#include "shelter/shelter_survival_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"
#include "ui/color_layer.h"
#include "ui/fill_parent.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/pixel_font.h"
#include "ui/pointer_mode.h"
#include "ui/style_panel.h"
#include "ui/tinted_picture.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace main_screen_management {

namespace {

// The order here is the order of the cards from left to right. The ids also serve as keys of the
// icon and label tables and as part of the object names, and _refresh_action_briefing looks the
// cards up by the same words, so a renamed id must change there too.
const QStringList BRIEFING_CARD_IDS = {QStringLiteral("weather"), QStringLiteral("forecast"),
                                       QStringLiteral("fireplace"), QStringLiteral("project")};
const QColor CARD_FACE = QColor(0x171d1e);
const QColor CARD_BORDER = QColor(0x3b4240);
const QColor BAR_TRACK = QColor(0x2a3031);

StylePanel* panel_with_art(MainScreen& main, const QString& name, const QString& art,
                           double shade_alpha) {
    const StyleBox face = main._information_panel_style();
    auto* panel = new StylePanel(face);
    panel->setObjectName(name);
    main._add_management_backdrop(panel, art, QColor::fromRgbF(0.025, 0.035, 0.034, shade_alpha));
    // The art covers the panel's own border; the border is drawn again above it.
    StyleBox rim = face;
    // Only the background is cleared, so the rim keeps the panel's border and lets the art show
    // through. It is created after the backdrop because Qt stacks later children above earlier
    // ones.
    rim.background = Qt::transparent;
    auto* border = new StylePanel(rim, panel);
    border->setObjectName(QStringLiteral("Border"));
    // The border stretches over the whole panel, so it must let the pointer through to what lies
    // beneath it.
    pointer_mode::set(border, PointerMode::Ignore);
    keep_filling_parent(border);
    return panel;
}

StylePanel* small_card(MainScreen& main, const QString& name) {
    StyleBox face = main._panel_style(CARD_FACE, CARD_BORDER, 8, 8, 8, 8);
    // The slight transparency lets the panel's art shimmer through the card. The size policy below
    // makes cards in a row share its width and keeps them from shrinking below the height their
    // content asks for.
    face.background.setAlphaF(0.86);
    auto* card = new StylePanel(face);
    card->setObjectName(name);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    return card;
}

// The id becomes part of the file name: clear gives icon_weather_clear_v1.png. A new weather
// therefore needs an image named after its id, as nothing here falls back to another picture.
QString weather_icon_path(const QString& weather_id) {
    return QStringLiteral("assets/game/state_icons/icon_weather_%1_v1.png").arg(weather_id);
}

// A named list holding one action button, flush with the panel's column.
QWidget* action_list(const QString& name, QWidget* button) {
    // The list starts without a parent and takes over the button through its layout; the caller's
    // layout then takes over the list.
    auto* list = new QWidget;
    list->setObjectName(name);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    return list;
}

}  // namespace

// Creates the widgets once and stores those that change in management_ui. The texts stay empty
// until _refresh_action_briefing fills them. The page must already have a layout, since the
// finished panel is added to it without a check.
void build_night_briefing_panel(MainScreen& main, QWidget* page) {
    ManagementUi& ui = main.management_ui;
    StylePanel* panel = panel_with_art(
        main, QStringLiteral("ActionBriefingPanel"),
        QStringLiteral("assets/game/shelter/communal_hall_snow_fire_lit_v2.png"), 0.62);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 22, 28, 22);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    KitLabel* heading = main._section_label(QStringLiteral("夜间简报"));
    heading->set_color(MainScreen::COLOR_BRASS);
    heading->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    header->addWidget(heading, 0);
    ui.action_briefing_label =
        KitLabel::make(QString(), 30, MainScreen::COLOR_TEXT, QStringLiteral("ActionBriefingLabel"),
                       nullptr, KitLabel::OneLine);
    ui.action_briefing_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(ui.action_briefing_label, 1);
    column->addLayout(header);

    auto* grid_box = new QWidget;
    grid_box->setObjectName(QStringLiteral("NightBriefingGrid"));
    auto* grid = new QGridLayout(grid_box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(14);
    // Starting pictures. A refresh replaces those of the weather and forecast cards, while the
    // fireplace and project cards keep theirs and change only their text.
    const QHash<QString, QString> first_icons = {
        {QStringLiteral("weather"), weather_icon_path(QStringLiteral("clear"))},
        {QStringLiteral("forecast"), weather_icon_path(QStringLiteral("clear"))},
        {QStringLiteral("fireplace"), QStringLiteral("assets/game/items/item_firewood_v1.png")},
        {QStringLiteral("project"), QStringLiteral("assets/game/items/item_toolbox_v1.png")}};
    int index = 0;
    for (const QString& id : BRIEFING_CARD_IDS) {
        StylePanel* card = small_card(main, QStringLiteral("NightBriefing_%1").arg(id));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(18, 14, 18, 14);
        row->setSpacing(14);
        TintedPicture* picture =
            TintedPicture::square(main._load_runtime_texture(first_icons.value(id)), 72);
        row->addWidget(picture, 0, Qt::AlignVCenter);
        KitLabel* text = main._body_label(QString());
        text->setObjectName(QStringLiteral("Text"));
        // Two lines fit the refresh's texts, which put a caption on the first line and the state
        // on the second; anything longer is cut with an ellipsis.
        text->set_max_lines(2);
        text->set_elide(true);
        pixel_font::set_text_size(text, 30);
        row->addWidget(text, 1, Qt::AlignVCenter);
        ui.night_briefing_icons.insert(id, picture);
        ui.night_briefing_labels.insert(id, text);
        // All cards go into row 0, and the running index gives each one its own column.
        grid->addWidget(card, 0, index++);
    }
    column->addWidget(grid_box, 1);
    ui.night_briefing_panel = panel;
    ui.night_briefing_grid = grid_box;
    page->layout()->addWidget(panel);
}

// Lays out the threat word, the two metric cards, the line on the last attack and the two buttons,
// leaving the figures to _refresh_night_defense_panel. As with the briefing, the page must already
// have a layout.
void build_night_defense_panel(MainScreen& main, QWidget* page) {
    ManagementUi& ui = main.management_ui;
    StylePanel* panel =
        panel_with_art(main, QStringLiteral("NightDefensePanel"),
                       QStringLiteral("assets/game/shelter/surface_security_yard_fog_v1.png"), 0.8);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 22, 28, 22);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    KitLabel* heading = main._section_label(QStringLiteral("地表防线"));
    heading->set_color(MainScreen::COLOR_BRASS);
    header->addWidget(heading, 1);
    ui.threat_warning_label =
        KitLabel::make(QString(), 30, MainScreen::COLOR_MUTED, QStringLiteral("ThreatWarningLabel"),
                       nullptr, KitLabel::OneLine);
    ui.threat_warning_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(ui.threat_warning_label, 0);
    column->addLayout(header);

    auto* metrics = new QWidget;
    metrics->setObjectName(QStringLiteral("NightDefenseMetrics"));
    auto* metrics_row = new QHBoxLayout(metrics);
    metrics_row->setContentsMargins(0, 0, 0, 0);
    metrics_row->setSpacing(14);
    // One builder serves both cards. The label and the bar come back through references to
    // pointers, so the calls below write straight into the fields of management_ui that the
    // refresh uses later.
    const auto metric_card = [&](const QString& card_name, const QString& icon_path,
                                 const QString& title, const QString& value_name,
                                 const QString& bar_name, KitLabel*& value_out,
                                 KitProgressBar*& bar_out) {
        StylePanel* card = small_card(main, card_name);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(18, 14, 18, 14);
        row->setSpacing(14);
        row->addWidget(TintedPicture::square(main._load_runtime_texture(icon_path), 64), 0,
                       Qt::AlignVCenter);
        auto* text = new QVBoxLayout;
        text->setSpacing(8);
        KitLabel* title_label = main._section_label(title);
        pixel_font::set_text_size(title_label, 30);
        text->addWidget(title_label);
        value_out = KitLabel::make(QString(), 30, MainScreen::COLOR_TEXT, value_name, nullptr,
                                   KitLabel::OneLine);
        text->addWidget(value_out);
        bar_out = new KitProgressBar;
        bar_out->setObjectName(bar_name);
        // Both bars work in percent, so the refresh has to scale the gate's ratio from 0 to 1 up
        // to 100 before setting it.
        bar_out->setRange(0, 100);
        bar_out->setTextVisible(false);
        bar_out->setFixedHeight(18);
        bar_out->set_track_color(BAR_TRACK);
        bar_out->set_radius(8);
        text->addWidget(bar_out);
        row->addLayout(text, 1);
        metrics_row->addWidget(card);
    };
    metric_card(QStringLiteral("GateCard"),
                QStringLiteral("assets/game/items/item_scrap_metal_v1.png"),
                QStringLiteral("大门耐久"), QStringLiteral("GateStatusLabel"),
                QStringLiteral("GateDurabilityBar"), ui.gate_status_label, ui.gate_durability_bar);
    metric_card(QStringLiteral("GuardCard"), QStringLiteral("assets/game/items/item_pistol_v1.png"),
                QStringLiteral("值守防御"), QStringLiteral("SafetyLabel"),
                QStringLiteral("SafetyBar"), ui.safety_label, ui.safety_bar);
    column->addWidget(metrics);

    ui.night_event_label =
        KitLabel::make(QString(), 28, MainScreen::COLOR_TEXT, QStringLiteral("NightEventLabel"),
                       nullptr, KitLabel::OneLine);
    // The line stays hidden until there is an attack to report; the refresh decides that from the
    // last result.
    ui.night_event_label->hide();
    column->addWidget(ui.night_event_label);

    ui.gate_workshop_button =
        main._button(QStringLiteral("前往工坊处理大门"), QStringLiteral("OpenGateWorkshopButton"));
    main._apply_button_icon(ui.gate_workshop_button,
                            QStringLiteral("assets/game/items/item_toolbox_v1.png"), 56);
    ui.gate_workshop_button->setToolTip(QStringLiteral("大门升级与维修统一在工坊大厅卡处理"));
    // The click handlers run long after this function has returned, so they hold a copied pointer
    // to the screen and no reference to a local.
    MainScreen* screen = &main;
    // With the button as the context object, the connection ends when the button is destroyed. The
    // target is the hall's card whatever the caption says, because the gate is repaired and
    // strengthened there.
    QObject::connect(ui.gate_workshop_button, &QAbstractButton::clicked, ui.gate_workshop_button,
                     [screen] { screen->_open_workshop(game_ids::ROOM_HALL); });
    column->addWidget(action_list(QStringLiteral("GateActionList"), ui.gate_workshop_button));

    // Sleeping at home is the way back for a tired resident without ending the day.
    ui.sleep_button =
        main._button(QStringLiteral("休息 8 小时"), QStringLiteral("SleepEightHoursButton"));
    main._apply_button_icon(ui.sleep_button,
                            QStringLiteral("assets/game/residents/lin_portrait_v2.png"), 56);
    ui.sleep_button->setToolTip(QStringLiteral("让当前选中的居民休息 8 小时"));
    // No resident is captured here: the method is called without an argument, so the selection
    // that counts is the one at the time of the click.
    QObject::connect(ui.sleep_button, &QAbstractButton::clicked, ui.sleep_button,
                     [screen] { screen->_sleep_selected_resident(); });
    column->addWidget(action_list(QStringLiteral("NightTimeActionGrid"), ui.sleep_button));
    page->layout()->addWidget(panel);
}

// Reads the current state afresh and writes it into the widgets. The parts do not depend on each
// other: without a gate or a threat manager the matching widgets keep what they showed before, and
// the rest is still updated.
void _refresh_night_defense_panel(MainScreen& main) {
    ManagementUi& ui = main.management_ui;
    // The safety label stands for the whole panel, as the builder creates all of its widgets in
    // one go. It is tested first, so panel_put_away is not asked about a panel that has not been
    // built.
    if (!ui.safety_label || panel_put_away(main, ManagementUi::PANEL_DEFENSE)) return;
    const Record assignments = main._get_task_assignments();

    int guards = 0;
    for (auto it = assignments.begin(); it != assignments.end(); ++it) {
        const ResidentVitals* vitals = main.get_resident_vitals(QString::fromStdString(it.key()));
        // A guard counts only with known vitals and while able to act. With three residents on
        // guard and one of them unable to act, guards is 2.
        if (vitals && vitals->can_act() && rec::to_text(it.value()) == game_ids::TASK_GUARD)
            ++guards;
    }
    // The bar shows a safety value worked out from the number of guards alone, whereas the text
    // beside it shows the total defence, which also takes in the gate and the weapons. The two
    // figures need not move together.
    const int safety = ShelterSurvivalManager::calculate_safety(guards);
    set_bar(ui.safety_bar, safety, three_step_color(safety, 65, 35));

    const ThreatManager* threat = main.threat_manager;
    // Without a threat manager or vitals the record is empty, and the defaults below turn the
    // figures into 0 instead of leaving old ones standing.
    const Record defense = threat && main.resident_vitals
                               ? threat->defense_snapshot(main.gate_state, assignments,
                                                          main.inventory, *main.resident_vitals)
                               : Record::object();
    ui.safety_label->setText(
        QStringLiteral("%1 防御").arg(rec::get_int(defense, "total_defense", 0)));
    ui.safety_label->setToolTip(QStringLiteral("值守 %1 人 · 大门 %2 + 守卫 %3 + 武器 %4")
                                    .arg(guards)
                                    .arg(rec::get_int(defense, "gate_defense", 0))
                                    .arg(rec::get_int(defense, "guard_defense", 0))
                                    .arg(rec::get_int(defense, "equipment_defense", 0)));

    if (const ShelterGateState* gate = main.gate_state) {
        const Record snapshot = gate->snapshot();
        const int current = int(rec::get_int(snapshot, "current_durability", 0));
        const int maximum = int(rec::get_int(snapshot, "max_durability", 0));
        // A broken gate shows the word in place of the numbers; the bar below still follows the
        // durability.
        ui.gate_status_label->setText(rec::get_flag(snapshot, "broken")
                                          ? QStringLiteral("已破损")
                                          : QStringLiteral("%1 / %2").arg(current).arg(maximum));
        // The reduction is stored as a fraction and shown in whole percent. Rounding matters here:
        // 0.29 times 100 comes out just under 29 in floating point, and cutting it off would show
        // 28. The last percent sign in the text is literal, as no digit follows it.
        ui.gate_status_label->setToolTip(
            QStringLiteral("大门 Lv.%1 · 防御 %2 · 减伤 %3%")
                .arg(rec::get_int(snapshot, "level", 1))
                .arg(rec::get_int(snapshot, "defense", 0))
                .arg(std::lround(rec::get_real(snapshot, "damage_reduction", 0.0) * 100.0)));
        // The cast avoids whole-number division, and the lower bound of 1 avoids dividing by zero
        // when no maximum is known. A gate at 45 of 60 gives 0.75 and a bar of 75. The colour
        // steps are given as fractions because the ratio is one.
        const double ratio = std::clamp(double(current) / std::max(maximum, 1), 0.0, 1.0);
        set_bar(ui.gate_durability_bar, ratio * 100.0, three_step_color(ratio, 0.65, 0.3));
    }

    if (threat) {
        const int pressure = threat->pressure;
        // The configuration sets both limits; 30 and 60 apply only when there is none.
        const int warning = threat->config ? threat->config->warning_pressure : 30;
        const int severe = threat->config ? threat->config->severe_warning_pressure : 60;
        QString word = QStringLiteral("短暂平静");
        QColor color = MainScreen::COLOR_MUTED;
        // The highest limit is tested first, since a severe pressure also passes the lower tests.
        // With the limits 30 and 60, a pressure of 70 reads as an imminent attack, 45 as tracks
        // found, 10 as a growing threat and 0 as a brief calm.
        if (pressure >= severe) {
            word = QStringLiteral("袭击迫近");
            color = MainScreen::COLOR_DANGER;
        } else if (pressure >= warning) {
            word = QStringLiteral("发现兽踪");
            color = MainScreen::COLOR_BRASS;
        } else if (pressure > 0) {
            word = QStringLiteral("威胁积累");
            color = MainScreen::COLOR_BRASS;
        }
        ui.threat_warning_label->setText(word);
        ui.threat_warning_label->set_color(color);
        // Whether the warning array has been researched is passed to the threat manager, which
        // words the tooltip accordingly.
        const bool exact = main.research_manager && main.research_manager->has_warning_array();
        ui.threat_warning_label->setToolTip(threat->warning_text(exact));
        // An empty result means there is no attack to tell of, so the line is hidden and its text
        // is left alone.
        const bool attacked = !threat->last_result.empty();
        ui.night_event_label->setVisible(attacked);
        if (attacked) ui.night_event_label->setText(main._threat_result_text(threat->last_result));
    }

    QString workshop = QStringLiteral("前往工坊查看防线");
    // Repair comes before strengthening: a gate with repair costs gets the repair caption even if
    // the hall could be upgraded. With neither, the caption only offers a look at the defences.
    if (main.gate_state && !main.gate_state->repair_costs().empty())
        workshop = QStringLiteral("前往工坊维修大门");
    else if (main.room_level_state &&
             !main.room_level_state->upgrade_rule(game_ids::ROOM_HALL).empty())
        workshop = QStringLiteral("前往工坊强化大门");
    ui.gate_workshop_button->setText(workshop);
}

// Fills the four cards and picks one headline for the night. The headline starts as the weather's
// hint, and later steps may replace it, so their order is their rank: an imminent attack beats a
// cold night without a fire, which beats a project with all its materials, which beats the hint.
void _refresh_action_briefing(MainScreen& main) {
    ManagementUi& ui = main.management_ui;
    if (!ui.action_briefing_label || panel_put_away(main, ManagementUi::PANEL_BRIEFING)) return;
    const auto weather = main._current_weather_definition();
    const auto forecast = main._forecast_weather_definition();
    // Unknown weather tonight counts as clear, and an unknown forecast repeats tonight, so both
    // cards have an id to work with.
    const QString tonight = weather ? weather->weather_id : QStringLiteral("clear");
    const QString tomorrow = forecast ? forecast->weather_id : tonight;
    const auto& labels = main_screen_shell::WEATHER_LABELS();
    const auto& risks = main_screen_shell::WEATHER_RISK_LABELS();
    const auto& hints = main_screen_shell::WEATHER_RESPONSE_HINTS();

    for (const auto& [card, id] : {std::pair{QStringLiteral("weather"), tonight},
                                   std::pair{QStringLiteral("forecast"), tomorrow}}) {
        if (TintedPicture* picture = ui.night_briefing_icons.value(card))
            picture->set_image(main._load_runtime_texture(weather_icon_path(id)));
    }
    const QString risk = risks.value(tonight, QStringLiteral("天气风险未知"));
    if (KitLabel* label = ui.night_briefing_labels.value(QStringLiteral("weather"))) {
        // The id serves as its own default, so a weather without a label appears under its id
        // instead of leaving a blank.
        label->setText(QStringLiteral("今夜\n%1").arg(labels.value(tonight, tonight)));
        label->setToolTip(risk);
    }
    if (KitLabel* label = ui.night_briefing_labels.value(QStringLiteral("forecast"))) {
        label->setText(QStringLiteral("明日\n%1").arg(labels.value(tomorrow, tomorrow)));
        label->setToolTip(hints.value(tomorrow, QStringLiteral("等待更多情报")));
    }

    QString headline = hints.value(tonight, QStringLiteral("检查今晚安排"));
    // Stays true while the headline is still the weather's hint. The project step below reads it
    // so as not to push aside the advice to light the fire.
    bool headline_is_weather = true;

    const ShelterClimateManager* climate = main.shelter_climate_manager;
    const bool requested = climate && climate->fireplace_requested_lit();
    const bool burning = climate && climate->fireplace_lit();
    const QString firewood_id = climate && climate->config() ? climate->config()->firewood_item_id
                                                             : QStringLiteral("firewood");
    const int firewood = main.inventory ? main.inventory->get_quantity(firewood_id) : 0;
    // The wish is tested before the flame, which gives three states: not requested reads as out,
    // requested and burning as lit, and requested without burning as short of firewood.
    const QString fire_state = !requested ? QStringLiteral("熄灭")
                               : burning  ? QStringLiteral("已点燃")
                                          : QStringLiteral("缺柴火");
    if (KitLabel* label = ui.night_briefing_labels.value(QStringLiteral("fireplace"))) {
        label->setText(QStringLiteral("壁炉\n%1").arg(fire_state));
        label->setToolTip(QStringLiteral("柴火库存 %1").arg(firewood));
        // The warning colour hangs on the text chosen above, so the wording has to be changed in
        // both places together. The other branch sets the normal colour again once the shortage is
        // over.
        label->set_color(fire_state == QStringLiteral("缺柴火") ? MainScreen::COLOR_DANGER
                                                                : MainScreen::COLOR_TEXT);
    }
    // Not burning covers both a fire nobody asked for and one that lacks wood, so either brings up
    // this advice on a cold night.
    if (weather && weather->has_tag(QStringLiteral("cold")) && !burning) {
        headline = QStringLiteral("先点燃壁炉");
        headline_is_weather = false;
    }

    const ShelterProgressionManager* buildings = main.shelter_progression_manager;
    const QString tracked = buildings ? buildings->tracked_project_id : QString();
    KitLabel* project = ui.night_briefing_labels.value(QStringLiteral("project"));
    // An empty id is shown as all building work done. It also guards the other branch: an id can
    // only come from an existing manager, so buildings may be used there without another check.
    if (tracked.isEmpty()) {
        if (project) {
            project->setText(QStringLiteral("工程\n已完成"));
            project->setToolTip(QStringLiteral("当前永久建筑已经全部完成"));
        }
    } else {
        const Record snapshot = buildings->project_snapshot(tracked, main.inventory);
        QStringList missing;
        // Collects only what is still lacking, under the item's display name or its id if the
        // catalogue does not know it. With 4 planks and 0 scrap missing, the list holds the single
        // entry for planks times 4.
        for (const Record& requirement : rec::get_list(snapshot, "requirements")) {
            const qint64 count = rec::get_int(requirement, "missing", 0);
            if (count <= 0) continue;
            const QString item_id = rec::get_text(requirement, "item_id");
            const ItemDefinition* item =
                main.item_catalog ? main.item_catalog->find_definition(item_id) : nullptr;
            missing << QStringLiteral("%1×%2").arg(item ? item->display_name : item_id).arg(count);
        }
        QString state = missing.isEmpty()
                            ? QStringLiteral("材料齐全，可以建设")
                            : QStringLiteral("还缺%1").arg(missing.join(QStringLiteral("、")));
        // An unmet prerequisite replaces the material text in the tooltip, as it has to be dealt
        // with first. A snapshot without the flag counts as met.
        if (!rec::get_flag(snapshot, "prerequisite_met", true))
            state = QStringLiteral("需要先完成%1")
                        .arg(main._building_name(rec::get_text(snapshot, "required_building_id")));
        if (project) {
            // The card counts kinds of item and not pieces: 4 planks and 2 scrap missing read as 2
            // items short, while the tooltip gives the amounts.
            project->setText(QStringLiteral("工程\n%1")
                                 .arg(missing.isEmpty()
                                          ? QStringLiteral("可建造")
                                          : QStringLiteral("缺%1项").arg(missing.size())));
            project->setToolTip(QStringLiteral("%1 · %2").arg(main._building_name(tracked), state));
        }
        // Speaks up only if no more urgent advice has taken the headline. The wording depends on
        // whether anybody is on repair, since a building cannot start without builders.
        if (missing.isEmpty() && headline_is_weather) {
            const int builders =
                main._task_count(main._get_task_assignments(), game_ids::TASK_REPAIR);
            headline = builders > 0 ? QStringLiteral("材料齐全，可以开工")
                                    : QStringLiteral("材料齐全，先安排建设人员");
        }
    }

    const ThreatManager* threat = main.threat_manager;
    // The fallback of 60 is the same as in the defence panel; keep them equal, or the two panels
    // would disagree on when an attack is imminent.
    const int severe = threat && threat->config ? threat->config->severe_warning_pressure : 60;
    // Runs last and ignores the flag, so it overrides whatever was chosen before.
    if (threat && threat->pressure >= severe)
        headline = QStringLiteral("袭击迫近，立即加强地表值守");
    ui.action_briefing_label->setText(headline);
    const bool exact = main.research_manager && main.research_manager->has_warning_array();
    // Both parts go in through a single arg call, so a percent sign in the risk text is not
    // mistaken for the second marker. Without a threat manager the second part stays empty.
    ui.action_briefing_label->setToolTip(
        QStringLiteral("%1 · %2").arg(risk, threat ? threat->warning_text(exact) : QString()));
}

}  // namespace main_screen_management
