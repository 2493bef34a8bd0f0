// The residents tab's detail page (profile with vitals and supplies, posts, archive), the one
// refresh that redraws the whole tab, item use from the page and the jump to a resident's issue.
// The page and the resident it shows are drawn from their figures (_figures.cpp).

#include "main/modules/main_screen_residents.h"

#include "main/main_screen.h"
#include "main/modules/main_screen_residents_internal.h"

#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "main/resident_roster_tables.h"
#include "survival/resident_mortality_manager.h"
#include "ui/mobile_scroll_support.h"
#include "ui/pixel_font.h"
#include "ui/pointer_mode.h"
#include "ui/style_panel.h"
#include "ui/tinted_picture.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace main_screen_residents {

namespace {

// This form of `QColor` reads red, green and blue and comes out opaque. A translucent colour needs
// the four-number form, as used for the divider below.
const QColor GOOD_COLOR = QColor(0x739a7b);

QString name_of(const QString& resident_id) {
    return ResidentRosterTables::display_name_of(resident_id);
}

// Looks the caption up in the shared row table. An id that is not in the table is returned as it
// is, so a title built from it still has some text.
QString vital_name(const QString& vital_id) {
    for (const VitalRowKind& kind : VITAL_ROWS)
        if (vital_id == QLatin1String(kind.id)) return QString::fromUtf8(kind.caption);
    return vital_id;
}

// Anything other than the first three ids yields health, with no error for an unknown one. A new
// vital needs its own branch here, or its row would show the health figure.
double vital_value(const ResidentVitals& vitals, const QString& vital_id) {
    if (vital_id == QLatin1String("hydration")) return vitals.hydration;
    if (vital_id == QLatin1String("satiety")) return vitals.satiety;
    if (vital_id == QLatin1String("energy")) return vitals.energy;
    return vitals.health;
}

// Tests against the same table that supplies the captions, so an id that passes here also has a
// caption in `vital_name`.
bool is_vital(const QString& vital_id) {
    for (const VitalRowKind& kind : VITAL_ROWS)
        if (vital_id == QLatin1String(kind.id)) return true;
    return false;
}

// Creating the layout with the widget installs it, and a widget takes one layout only, so call
// this once per widget. The margins are set to zero; callers that want the panel's own margins set
// them afterwards.
QVBoxLayout* column(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Changes the margin on a local copy of the style. The panel comes back without a parent and
// belongs to nobody until the caller adds it to a layout.
StylePanel* info_panel(MainScreen& main, const QString& name) {
    StyleBox box = main._information_panel_style();
    box.content_margin = QMargins(28, 24, 28, 24);
    auto* panel = new StylePanel(box);
    panel->setObjectName(name);
    return panel;
}

// The colour of a vital on the page: danger below 30, warning below 55, good from 55.
QColor page_vital_color(double value) {
    // The bands are tested from the bottom up on the unrounded value. A vital of 54.6 therefore
    // reads 55 on the page but still takes the warning colour, while exactly 55.0 is good.
    if (value < 30.0) return MainScreen::COLOR_DANGER;
    if (value < 55.0) return MainScreen::COLOR_BRASS;
    return GOOD_COLOR;
}

// Lays the option controls out again with the column count the width calls for.
void relayout_supply_grid(QWidget* items, int columns) {
    // Without a grid there is nothing to rearrange, and the `columns` property stays as it was.
    auto* grid = qobject_cast<QGridLayout*>(items->layout());
    if (grid == nullptr) return;
    // All the widgets are collected before the first is put back. Adding them inside the loop
    // would refill the grid that the loop is emptying, and it would not end.
    QList<QWidget*> widgets;
    while (QLayoutItem* item = grid->takeAt(0)) {
        if (item->widget()) widgets << item->widget();
        // `takeAt` hands the layout item to the caller, so it has to be deleted here. That frees
        // the wrapper alone; the widget remains a child of `items`.
        delete item;
    }
    // Both possible columns are reset first. Going from two columns to one would otherwise leave
    // the stretch on the empty second column, which would go on taking half the width.
    for (int c = 0; c < 2; ++c) grid->setColumnStretch(c, 0);
    // Fills row by row. With two columns the fourth widget, index 3, goes to row 1, column 1. The
    // count has to be at least 1, since it divides.
    for (int i = 0; i < widgets.size(); ++i) grid->addWidget(widgets[i], i / columns, i % columns);
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
    items->setProperty("columns", columns);
}

}  // namespace

// Qt sends the resize event when the new size is already in place, so the layout code reads the
// new width. The base class returns false, which lets the watched widget handle the event as
// usual.
bool StatusViewResizeWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) main_._refresh_status_supply_layout();
    return QObject::eventFilter(watched, event);
}

// Builds the page once and stores its widgets in `residents_ui`; the texts that depend on a
// resident stay empty until `_refresh_status_view` fills them. Widgets are created without a
// parent and gain one as their layouts are joined, up to `content` at the end. The order of the
// `addWidget` calls is the order on the page.
void build_detail_page(MainScreen& main, QVBoxLayout* content) {
    ResidentsUi& ui = main.residents_ui;
    const DetailPageFigures figures = main._detail_page_figures();
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("ResidentDetailRoot"));
    QVBoxLayout* layout = column(root, 20);
    ui.resident_detail_root = root;
    ui.status_overview_views.insert(MainScreen::STATUS_OVERVIEW_DETAIL, root);

    ui.resident_detail_back_button =
        main._button(QStringLiteral("← 返回居民总览"), QStringLiteral("ResidentDetailBackButton"));
    ui.resident_detail_back_button->set_text_alignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The main screen is given as the context object, so Qt drops the connection when it is
    // destroyed and the captured reference is not used after that. The other connections on this
    // page follow the same pattern.
    QObject::connect(ui.resident_detail_back_button, &QPushButton::clicked, &main,
                     [&main]() { main._return_to_resident_overview(); });
    layout->addWidget(ui.resident_detail_back_button);

    auto* sections = new QWidget;
    sections->setObjectName(QStringLiteral("StatusSectionNavigation"));
    auto* sections_layout = new QHBoxLayout(sections);
    sections_layout->setContentsMargins(0, 0, 0, 0);
    sections_layout->setSpacing(14);
    for (const ViewChoice& kind : figures.sections) {
        KitButton* button = main._button(kind.text, kind.name);
        // Copied because the lambda outlives this function. `kind` refers into the local
        // `figures`, which is gone by the time of the first click.
        const QString id = kind.id;
        QObject::connect(button, &QPushButton::clicked, &main,
                         [&main, id]() { main._select_status_section(id); });
        // Equal stretch shares the row evenly among the section buttons, whatever the length of
        // their texts.
        sections_layout->addWidget(button, 1);
        ui.status_section_buttons.insert(id, button);
    }
    layout->addWidget(sections);

    // Profile section: the profile panel, then the supply panel.
    auto* profile_section = new QWidget;
    profile_section->setObjectName(QStringLiteral("StatusProfileSection"));
    QVBoxLayout* profile_layout = column(profile_section, 20);
    StylePanel* profile = info_panel(main, QStringLiteral("ResidentProfilePanel"));
    QVBoxLayout* profile_panel = column(profile, 16);
    // Has to follow `column`, which sets the margins to zero. The supply, tasks and archive panels
    // below do the same.
    profile_panel->setContentsMargins(profile->contentsMargins());
    auto* identity = new QWidget;
    auto* identity_layout = new QHBoxLayout(identity);
    identity_layout->setContentsMargins(0, 0, 0, 0);
    identity_layout->setSpacing(24);
    StyleBox frame_box = main._panel_style(QColor(0x0f1112), MainScreen::COLOR_BRASS, 8, 8, 8, 8);
    frame_box.content_margin = QMargins(5, 5, 5, 5);
    auto* frame = new StylePanel(frame_box);
    frame->setFixedSize(220, 220);
    ui.status_profile_portrait = new TintedPicture;
    ui.status_profile_portrait->setObjectName(QStringLiteral("StatusProfilePortrait"));
    ui.status_profile_portrait->set_fit(TintedPicture::Fit::KeepAspectCovered);
    pointer_mode::set(ui.status_profile_portrait, PointerMode::Ignore);
    column(frame, 0)->addWidget(ui.status_profile_portrait);
    identity_layout->addWidget(frame, 0, Qt::AlignTop);
    auto* identity_text = new QWidget;
    QVBoxLayout* identity_text_layout = column(identity_text, 10);
    auto* name_row = new QWidget;
    auto* name_row_layout = new QHBoxLayout(name_row);
    name_row_layout->setContentsMargins(0, 0, 0, 0);
    name_row_layout->setSpacing(16);
    ui.status_profile_name = main._title_label(QString());
    ui.status_profile_name->setObjectName(QStringLiteral("StatusProfileName"));
    name_row_layout->addWidget(ui.status_profile_name);
    KitLabel* badge = main._body_label(QStringLiteral("在册成员"));
    badge->setWordWrap(false);
    badge->set_color(MainScreen::COLOR_MUTED);
    name_row_layout->addWidget(badge);
    // Takes up the spare width, so the badge stays right beside the name and does not drift to the
    // far edge.
    name_row_layout->addStretch(1);
    identity_text_layout->addWidget(name_row);
    ui.status_profile_role = main._body_label(QString());
    ui.status_profile_role->setObjectName(QStringLiteral("StatusProfileRole"));
    ui.status_profile_role->set_color(MainScreen::COLOR_BRASS);
    identity_text_layout->addWidget(ui.status_profile_role);
    // Keeps the name and role at the top beside the portrait, whose fixed height of 220 usually
    // leaves room below them.
    identity_text_layout->addStretch(1);
    identity_layout->addWidget(identity_text, 1);
    profile_panel->addWidget(identity);
    auto* divider = new QFrame;
    divider->setFixedHeight(2);
    // The frame has no shape set and would paint nothing by itself. The visible line is its filled
    // background, in the translucent `Window` colour set next, with an alpha of 90 out of 255.
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, QColor(0xb7, 0x99, 0x59, 90));
    divider->setPalette(line);
    profile_panel->addWidget(divider);
    ui.status_assignment_label = main._body_label(QString());
    ui.status_assignment_label->setObjectName(QStringLiteral("StatusAssignment"));
    profile_panel->addWidget(ui.status_assignment_label);
    ui.mortality_status_label = main._body_label(QString());
    ui.mortality_status_label->setObjectName(QStringLiteral("MortalityStatusLabel"));
    ui.mortality_status_label->hide();
    profile_panel->addWidget(ui.mortality_status_label);
    auto* vitals_grid = new QWidget;
    vitals_grid->setObjectName(QStringLiteral("ResidentVitalsGrid"));
    // Installs the layout before the rows are made, because `_add_status_progress_row` adds each
    // button to the layout it finds on its parent.
    column(vitals_grid, 14);
    for (const DetailPageFigures::VitalRow& row : figures.vitals)
        main._add_status_progress_row(vitals_grid, row.vital_id, row.caption);
    profile_panel->addWidget(vitals_grid);
    profile_layout->addWidget(profile);

    StylePanel* supply = info_panel(main, QStringLiteral("StatusSupplyPanel"));
    QVBoxLayout* supply_layout = column(supply, 14);
    supply_layout->setContentsMargins(supply->contentsMargins());
    ui.status_supply_title = main._section_label(QString());
    ui.status_supply_title->setObjectName(QStringLiteral("StatusSupplyTitle"));
    ui.status_supply_title->setWordWrap(true);
    supply_layout->addWidget(ui.status_supply_title);
    ui.status_supply_items = new QWidget;
    ui.status_supply_items->setObjectName(QStringLiteral("StatusSupplyItems"));
    auto* grid = new QGridLayout(ui.status_supply_items);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(14);
    ui.status_supply_items->setProperty("columns", 2);
    supply_layout->addWidget(ui.status_supply_items);
    // An explicit hide keeps the panel closed when the page around it is shown. It stays so until
    // `_show_status_supply_options` calls `show`.
    supply->hide();
    ui.status_supply_panel = supply;
    profile_layout->addWidget(supply);
    layout->addWidget(profile_section);
    ui.status_section_views.insert(MainScreen::STATUS_SECTION_PROFILE, profile_section);

    // Tasks section.
    auto* tasks_section = new QWidget;
    tasks_section->setObjectName(QStringLiteral("StatusTasksSection"));
    QVBoxLayout* tasks_layout = column(tasks_section, 0);
    StylePanel* tasks = info_panel(main, QStringLiteral("TaskAssignmentPanel"));
    QVBoxLayout* tasks_panel = column(tasks, 16);
    tasks_panel->setContentsMargins(tasks->contentsMargins());
    auto* tasks_header = new QWidget;
    auto* tasks_header_layout = new QHBoxLayout(tasks_header);
    tasks_header_layout->setContentsMargins(0, 0, 0, 0);
    tasks_header_layout->addWidget(main._section_label(QStringLiteral("居民安排")));
    ui.status_task_summary = main._body_label(QString());
    ui.status_task_summary->setObjectName(QStringLiteral("StatusTaskSummary"));
    ui.status_task_summary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui.status_task_summary->set_color(MainScreen::COLOR_MUTED);
    tasks_header_layout->addWidget(ui.status_task_summary, 1);
    tasks_panel->addWidget(tasks_header);
    auto* quick = new QWidget;
    quick->setObjectName(QStringLiteral("QuickTaskGrid"));
    auto* quick_grid = new QGridLayout(quick);
    quick_grid->setContentsMargins(0, 0, 0, 0);
    quick_grid->setSpacing(14);
    int index = 0;
    for (const DetailPageFigures::QuickPost& kind : figures.posts) {
        // A copy for the lambda, for the same reason as the section ids: the list it comes from is
        // local.
        const QString task = kind.task_id;
        KitButton* button = main._image_card_button(kind.text, kind.name);
        // Read back by `_refresh_status_view`, which has just the list of buttons and needs to
        // know the post of each.
        button->setProperty("task_id", task);
        main._apply_button_icon(button, kind.icon_path, 72);
        QObject::connect(button, &QPushButton::clicked, &main,
                         [&main, task]() { main._assign_selected_status_task(task); });
        // Three posts to a row: the fifth one, index 4, lands in row 1, column 1.
        quick_grid->addWidget(button, index / 3, index % 3);
        ui.task_action_buttons << button;
        ++index;
    }
    // With equal stretch the columns keep the same width even if the last row is not full.
    for (int c = 0; c < 3; ++c) quick_grid->setColumnStretch(c, 1);
    tasks_panel->addWidget(quick);
    ui.status_task_effect_label = main._body_label(QString());
    ui.status_task_effect_label->setObjectName(QStringLiteral("SelectedTaskEffect"));
    ui.status_task_effect_label->set_color(MainScreen::COLOR_BRASS);
    tasks_panel->addWidget(ui.status_task_effect_label);
    tasks_layout->addWidget(tasks);
    layout->addWidget(tasks_section);
    ui.status_section_views.insert(MainScreen::STATUS_SECTION_TASKS, tasks_section);

    // Archive section.
    auto* archive_section = new QWidget;
    archive_section->setObjectName(QStringLiteral("StatusArchiveSection"));
    QVBoxLayout* archive_layout = column(archive_section, 0);
    StylePanel* archive = info_panel(main, QStringLiteral("ResidentArchivePanel"));
    QVBoxLayout* archive_panel = column(archive, 14);
    archive_panel->setContentsMargins(archive->contentsMargins());
    archive_panel->addWidget(main._section_label(QStringLiteral("居民档案")));
    ui.status_profile_details = main._body_label(QString());
    ui.status_profile_details->setObjectName(QStringLiteral("StatusProfileDetails"));
    archive_panel->addWidget(ui.status_profile_details);
    archive_layout->addWidget(archive);
    layout->addWidget(archive_section);
    ui.status_section_views.insert(MainScreen::STATUS_SECTION_ARCHIVE, archive_section);

    // Adding the root here ties the whole page to the tab's widget tree, so Qt deletes it with the
    // tab.
    content->addWidget(root);
}

// Builds one clickable row: a card button with the value label and the bar laid over it. `parent`
// needs a layout already, since the row is appended to it without a check. The value reads `-- /
// 100` until `_update_vitals_display` first finds vitals for the selected resident.
void _add_status_progress_row(MainScreen& main, QWidget* parent, const QString& vital_id,
                              const QString& label_text) {
    KitButton* button =
        main._image_card_button(label_text, QStringLiteral("StatusVital_%1").arg(vital_id));
    main._apply_button_icon(button, VITAL_ICON_PATHS().value(vital_id), 72);
    button->setMinimumHeight(132);
    auto* value = new KitLabel(QStringLiteral("-- / 100"), button);
    value->setObjectName(vital_id + QStringLiteral("Value"));
    pixel_font::set_text_size(value, 28);
    value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Inside a button a label would take the button's text role; keep the label's own colour.
    value->setForegroundRole(QPalette::WindowText);
    // The label lies over the button and would be the first to meet the mouse. Ignoring the
    // pointer leaves the press to the button, and the bar is treated the same way.
    pointer_mode::set(value, PointerMode::Ignore);
    KitProgressBar* bar = main._goal_progress_bar(vital_id + QStringLiteral("Bar"));
    bar->setParent(button);
    bar->setRange(0, 100);
    pointer_mode::set(bar, PointerMode::Ignore);
    // Value at the top right, bar along the bottom, both kept in place as the row resizes.
    auto* overlay = new QGridLayout(button);
    // The wide left margin of 120 keeps the overlay clear of the button's 72 pixel icon.
    overlay->setContentsMargins(120, 14, 22, 14);
    overlay->addWidget(value, 0, 0, Qt::AlignRight | Qt::AlignTop);
    // Row 1 holds no widget and takes all the spare height. That is what pushes the value up into
    // row 0 and the bar down into row 2.
    overlay->setRowStretch(1, 1);
    overlay->addWidget(bar, 2, 0);
    QObject::connect(button, &QPushButton::clicked, &main,
                     [&main, vital_id]() { main._show_status_supply_options(vital_id); });
    parent->layout()->addWidget(button);
    VitalCard card;
    card.bar = bar;
    card.button = button;
    card.value_label = value;
    card.label_text = label_text;
    // From here on the row takes part in every update, because `_update_vitals_display` goes
    // through this hash and not through the layout.
    main.residents_ui.status_bars.insert(vital_id, card);
}

// Redraws the rows for the selected resident from the current vitals. The warehouse text comes
// first, before the null check, so it is refreshed even when that resident has no vitals; the rows
// then keep their last values.
void _update_vitals_display(MainScreen& main) {
    main._refresh_warehouse_vitals_text();
    const ResidentVitals* vitals = main.get_resident_vitals(main.selected_status_resident_id);
    if (vitals == nullptr) return;
    for (auto it = main.residents_ui.status_bars.cbegin();
         it != main.residents_ui.status_bars.cend(); ++it) {
        const VitalCard& card = it.value();
        const double value = vital_value(*vitals, it.key());
        // The number is rounded but not limited, while the bar below is held to its range of 0 to
        // 100. A value of 41.5 reads 42 in both places.
        const qint64 shown = qRound64(value);
        card.bar->setValue(int(std::round(std::clamp(value, 0.0, 100.0))));
        card.button->setText(card.label_text);
        card.value_label->setText(QStringLiteral("%1 / 100").arg(shown));
        card.button->setToolTip(
            QStringLiteral("%1 %2/100 · 点击选择补给").arg(card.label_text).arg(shown));
        // The dead can be given nothing, so every row is closed. For a dying resident the health
        // row stays open, because that is the way to the first aid option.
        const bool disabled =
            vitals->is_dead || (vitals->is_dying && it.key() != QLatin1String("health"));
        card.button->setEnabled(!disabled);
        const QColor color = page_vital_color(value);
        // The caption and the bar take the plain band colour, and the number a shade 12 percent
        // brighter, so it stands out on the card.
        card.button->set_text_color(KitButton::Face::Normal, color);
        card.value_label->set_color(color.lighter(112));
        card.bar->set_fill_color(color);
    }
}

// ---- the whole tab ----

void _refresh_status_view(MainScreen& main) {
    // Runs in a fixed order: leave if a redraw is impossible or has to wait, correct the selected
    // resident, then draw. With the tab hidden it refreshes only the panels elsewhere that follow
    // the residents. Otherwise it draws the roster, the overview and the header, then the detail
    // page from one set of figures. It may be called at any time, also before the tab exists.
    ResidentsUi& ui = main.residents_ui;
    // Before the start-up has built the frame there is nothing to redraw.
    if (main.shell_ui.content_overlay == nullptr) return;
    // If the redraw has to wait, nothing below happens, and that includes correcting the selected
    // resident.
    if (main._redraw_waits(MainScreen::VIEW_RESIDENTS | MainScreen::VIEW_MANAGEMENT)) return;
    // The hold needs a name. An unnamed temporary would end with this statement, while this one
    // lasts through every return below.
    const MainScreen::PostMapHold posts(main);
    // Fetched once and passed on, so the roster, the role overview and the story header are drawn
    // from the same posts.
    const Record assignments = main._get_task_assignments();
    const QStringList living = main._living_resident_ids();

    const QString shown_id = main.selected_status_resident_id;
    const ResidentVitals* shown = main.get_resident_vitals(shown_id);
    // A dead resident may stay selected as long as the detail page is the current overview. On any
    // other overview the selection moves to the first living resident. With nobody alive it is
    // left as it was.
    const bool memorial = shown && shown->is_dead &&
                          main.current_resident_overview == MainScreen::STATUS_OVERVIEW_DETAIL;
    if (!memorial && !living.contains(shown_id) && !living.isEmpty())
        main.selected_status_resident_id = living.first();

    // A residents tab put away is redrawn when it is shown again; the panels of other tabs that
    // follow the residents still are.
    QWidget* management = main.shell_ui.management_view;
    // A management view that has not been built counts as shown. `isHidden` reports whether the
    // widget itself was hidden, not whether a parent covers it.
    const bool management_shown = management == nullptr || !management->isHidden();
    // Null covers the time before the tab is first built. This test also protects the code below,
    // which uses the tab's widgets mostly without checking them.
    if (ui.status_view == nullptr || ui.status_view->isHidden()) {
        if (management_shown) {
            main._refresh_action_briefing();
            main._refresh_daily_ration_panel();
        }
        if (main.shelter_screen) {
            main._refresh_recruitment_panel();
            main._refresh_research_panel();
        }
        main._refresh_night_defense_panel();
        if (management_shown) main._refresh_management_overview();
        return;
    }

    // Counted after the early returns, so the figure covers passes that really draw the tab and
    // not mere calls.
    ++main.redraw_counts.residents_tab;
    main._refresh_resident_roster(assignments);
    main._refresh_resident_role_overview(assignments);
    main._refresh_resident_story_header(assignments);

    // Worked out after the selection was corrected above, because the figures depend on the
    // resident picked.
    const ResidentDetailFigures f = main._resident_detail_figures();
    // The roster, the role overview and the story header are already up to date here. What is
    // skipped is the page of a resident who has no vitals to show.
    if (!f.available) {
        ui.status_assignment_label->setText(QStringLiteral("居民状态不可用"));
        return;
    }
    // The management tab is redrawn with the residents tab, unless it is put away: showing it
    // redraws it then.
    if (management_shown) {
        main._refresh_action_briefing();
        main._refresh_daily_ration_panel();
    }

    // Profile.
    ui.status_profile_portrait->set_image(main._load_runtime_texture(f.portrait_path));
    ui.status_profile_name->setText(f.name);
    ui.status_profile_role->setText(f.role_text);
    ui.status_profile_details->setText(f.archive_text);
    ui.status_profile_details->setToolTip(f.archive_text);

    main._update_vitals_display();

    ui.status_assignment_label->setText(f.assignment_text);
    ui.status_task_effect_label->setText(f.effect_text);
    ui.status_task_summary->setText(f.summary_text);
    ui.status_task_summary->setToolTip(f.summary_tooltip);

    // Condition line.
    ui.mortality_status_label->setVisible(f.condition_shown);
    ui.mortality_status_label->setText(f.condition_text);
    ui.mortality_status_label->set_color(
        f.condition_tone == ViewTone::Danger ? MainScreen::COLOR_DANGER : MainScreen::COLOR_MUTED);

    if (main.shelter_screen) {
        main._refresh_recruitment_panel();
        main._refresh_research_panel();
    }

    // Quick posts.
    for (KitButton* button : ui.task_action_buttons) {
        // Enabling and marking are separate steps, so the current post can still be seen when the
        // buttons are closed.
        button->setEnabled(f.posts_enabled);
        main._set_button_selected(button, button->property("task_id").toString() == f.post_id);
    }
    main._refresh_night_defense_panel();

    // The dead take no supplies: a panel left open from before the death closes.
    if (ui.status_supply_panel && f.supplies_closed) ui.status_supply_panel->hide();
    // `isVisibleTo` asks whether the panel itself was left open, even if the section around it is
    // not on show at the moment. An open panel is thus kept current behind another section. For
    // the dead it was hidden one step earlier, so no options are built.
    if (ui.status_supply_panel &&
        ui.status_supply_panel->isVisibleTo(ui.status_supply_panel->parentWidget()))
        main._refresh_status_supply_options();
    if (management_shown) main._refresh_management_overview();
    main._refresh_mobile_scroll_input(ui.status_scroll);
}

// ---- supplies ----

void _show_status_supply_options(MainScreen& main, const QString& vital_id) {
    // An unknown id changes nothing: the earlier choice and the panel stay as they are.
    if (!is_vital(vital_id)) return;
    // The panel is used below without a null check, so the tab has to exist by then. Calls can
    // come from outside the tab, before it was first opened.
    build_status_view_first(main);
    // Set before the refresh, which takes the vital from this field and does nothing while it is
    // empty.
    main.selected_status_vital_id = vital_id;
    main.residents_ui.status_supply_panel->show();
    main._refresh_status_supply_options();
}

// Answers 0 both for an item without use effects and for an unknown vital, unlike `vital_value`,
// which falls back to health. The option list reads 0 as "does not help" and leaves the item out.
double _effect_value_for_vital(MainScreen& main, const std::optional<ItemUseEffects>& effects,
                               const QString& vital_id) {
    Q_UNUSED(main);
    if (!effects) return 0.0;
    if (vital_id == QLatin1String("hydration")) return effects->hydration;
    if (vital_id == QLatin1String("satiety")) return effects->satiety;
    if (vital_id == QLatin1String("energy")) return effects->energy;
    if (vital_id == QLatin1String("health")) return effects->health;
    return 0.0;
}

// Rebuilds the options from the stock each time, since quantities and what the resident may use
// can change between calls. It needs a chosen vital and a built tab; without either it returns and
// leaves the old content in place.
void _refresh_status_supply_options(MainScreen& main) {
    ResidentsUi& ui = main.residents_ui;
    const QString vital_id = main.selected_status_vital_id;
    if (vital_id.isEmpty() || ui.status_supply_items == nullptr) return;
    main._clear_children(ui.status_supply_items);
    main._refresh_status_supply_layout();
    const QString id = main.selected_status_resident_id;
    const ResidentVitals* vitals = main.get_resident_vitals(id);
    // The two-argument `arg` fills both places in one pass, so a percent sign in the name is not
    // taken for a placeholder.
    ui.status_supply_title->setText(
        QStringLiteral("给%1补充%2 · 点击物品立即使用").arg(name_of(id), vital_name(vital_id)));
    QList<QWidget*> options;
    if (main.inventory && main.mortality_manager) {
        for (const InventoryEntry& entry : main.inventory->list_items()) {
            const ItemDefinition& definition = entry.definition;
            if (!definition.is_consumable()) continue;
            if (!main.mortality_manager->can_use_item(definition.item_id, id)) continue;
            const double effect = main._effect_value_for_vital(definition.use_effects, vital_id);
            // An item is offered only where it raises the chosen vital. One that gives +20
            // hydration and -5 energy is listed under hydration and not under energy.
            if (effect <= 0.0) continue;
            QString text;
            // First aid ends the dying state and sets health to a configured level, so for a dying
            // resident the option states that level in place of a plus figure.
            if (vitals && vitals->is_dying &&
                definition.item_id == ResidentMortalityManager::FIRST_AID_ITEM_ID) {
                text = QStringLiteral("%1 · 库存 %2 份\n解除濒死 · 健康恢复至%3")
                           .arg(definition.display_name)
                           .arg(entry.quantity)
                           .arg(qRound64(main.mortality_manager->config.first_aid_revive_health));
            } else {
                // The sign is printed with the number and decimals are dropped, so an effect of
                // 25.0 reads +25.
                text = QStringLiteral("%1 · 库存 %2 份\n%3 %4")
                           .arg(definition.display_name)
                           .arg(entry.quantity)
                           .arg(vital_name(vital_id), QString::asprintf("%+.0f", effect));
            }
            // The button paints one line; its two lines are a label over it, never cut.
            KitButton* button = main._image_card_button(
                QString(), QStringLiteral("StatusSupply_%1").arg(definition.item_id));
            // The button is created with an empty text, so this property is where the full wording
            // can be read from the button itself.
            button->setProperty("option_text", text);
            button->set_icon_image(QImage::fromData(definition.load_icon()));
            auto* label = new KitLabel(text, button);
            label->setObjectName(QStringLiteral("Text"));
            label->setForegroundRole(QPalette::WindowText);
            label->set_color(MainScreen::COLOR_TEXT);
            label->setWordWrap(true);
            pixel_font::set_text_size(label, 28);
            pointer_mode::set(label, PointerMode::Ignore);
            auto* overlay = new QHBoxLayout(button);
            overlay->setContentsMargins(118, 10, 18, 10);
            overlay->addWidget(label);
            // The tooltip is a single line, with the break turned into a semicolon. `replace`
            // works in place, hence the copy of `text`.
            button->setToolTip(
                QStringLiteral("%1；点击立即使用1份")
                    .arg(QString(text).replace(QLatin1Char('\n'), QStringLiteral("；"))));
            // Copied for the click, because `definition` belongs to the inventory list of this
            // loop and does not last beyond it.
            const QString item_id = definition.item_id;
            QObject::connect(button, &QPushButton::clicked, &main,
                             [&main, item_id]() { main._use_status_supply(item_id); });
            options << button;
        }
    }
    auto* grid = qobject_cast<QGridLayout*>(ui.status_supply_items->layout());
    // Has to be set before the layout call at the end, which reads it to choose the column count.
    // It also clears the flag left by an earlier empty pass.
    ui.status_supply_items->setProperty("empty", options.isEmpty());
    if (options.isEmpty()) {
        // Reached when nothing in stock helps, and also when the inventory or the mortality
        // manager is absent. The last two cases both concern health: a dying resident needs a
        // first aid kit, so the general hint about bandages and antibiotics would mislead.
        QString guidance;
        if (vital_id == QLatin1String("hydration"))
            guidance = QStringLiteral("仓库没有可饮用物资；前往超市或水厂搜集净水。");
        else if (vital_id == QLatin1String("satiety"))
            guidance = QStringLiteral("仓库没有可用食物；前往超市搜集罐头或其它食物。");
        else if (vital_id == QLatin1String("energy"))
            guidance = QStringLiteral("仓库没有能量补给；可以安排休息，或搜集能量棒。");
        else if (vitals && vitals->is_dying)
            guidance = QStringLiteral(
                "仓库没有急救包；绷带和抗生素不能解除濒死，请前往药店或医院搜集急救包。");
        else
            guidance =
                QStringLiteral("仓库没有可用医疗物资；请前往药店或医院搜集绷带、抗生素或急救包。");
        KitLabel* empty = main._empty_label(guidance);
        empty->setObjectName(QStringLiteral("StatusSupplyEmptyState"));
        empty->setWordWrap(false);
        empty->set_max_lines(1);
        empty->set_elide(true);
        // An ignored width means the long sentence does not widen the page. It takes the width it
        // is given and is cut with an ellipsis if that is too little.
        empty->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(empty, 0, 0);
        // Goes straight to one column, whatever the width, so the guidance line has the full row.
        relayout_supply_grid(ui.status_supply_items, 1);
        return;
    }
    // The buttons first go one below another, in stock order. The layout call then spreads them
    // over as many columns as the width allows.
    for (int i = 0; i < options.size(); ++i) grid->addWidget(options[i], i, 0);
    main._refresh_status_supply_layout();
    // The buttons are new on each pass, so touch scrolling has to be prepared again, and after
    // they have been added to the branch.
    MobileScrollSupport::prepare_branch(ui.status_supply_items);
}

// Rearranges the existing options without rebuilding them, which makes it cheap enough for every
// resize. A tab that has no width yet is measured by the main window. At 899 pixels there is one
// column, from 900 there are two.
void _refresh_status_supply_layout(MainScreen& main) {
    ResidentsUi& ui = main.residents_ui;
    if (ui.status_supply_items == nullptr) return;
    const int view_width = ui.status_view ? ui.status_view->width() : 0;
    const int width = view_width > 0 ? view_width : main.width();
    int columns = width < 900 ? 1 : 2;
    // An empty list always keeps one column.
    if (ui.status_supply_items->property("empty").toBool()) columns = 1;
    relayout_supply_grid(ui.status_supply_items, columns);
}

void _use_status_supply(MainScreen& main, const QString& item_id) {
    const MainScreen::RedrawBurst burst(main);  // the stock and the vitals change: one redraw
    const ItemDefinition* definition =
        main.item_catalog ? main.item_catalog->find_definition(item_id) : nullptr;
    // Copied before the item is used, so the message names the resident who received it even if a
    // reaction to the use moves the selection.
    const QString id = main.selected_status_resident_id;
    // The order matters: the null checks come first, and `use_item` runs last because it is the
    // step that changes the stock and the vitals. Whichever part fails, the player gets the same
    // message and the refresh is skipped.
    if (definition == nullptr || main.mortality_manager == nullptr ||
        !main.mortality_manager->use_item(item_id, main.inventory, id)) {
        main._show_toast(QStringLiteral("该补给当前无法使用"));
        return;
    }
    main._show_toast(QStringLiteral("%1 已使用%2").arg(name_of(id), definition->display_name));
    main._refresh_status_view();
}

// Takes the player from a reported issue to the supplies that answer it: tab, profile section,
// resident, supply panel, then a scroll down to that panel.
void _open_resident_issue(MainScreen& main, const QString& resident_id, const QString& vital_id) {
    ResidentsUi& ui = main.residents_ui;
    if (ui.status_supply_panel) ui.status_supply_panel->hide();
    // Cleared before the tab is switched, so a redraw caused by the switch does not build options
    // for the vital chosen earlier.
    main.selected_status_vital_id.clear();
    main.select_tab(MainScreen::TAB_STATUS);
    main._select_status_section(MainScreen::STATUS_SECTION_PROFILE);
    // Checked after the switch on purpose of order: for a resident without vitals the tab still
    // opens, but the selection stays and no supplies are shown.
    if (main.get_resident_vitals(resident_id) == nullptr) return;
    main._select_status_resident_card(resident_id);
    main._show_status_supply_options(vital_id);
    // Taken here because the calls above may have built the tab, and the pointers were null until
    // then. The lambda runs later, and a `QPointer` turns null if its widget is deleted in the
    // meantime.
    QPointer<QScrollArea> scroll(ui.status_scroll);
    QPointer<QWidget> panel(ui.status_supply_panel);
    // Queued so that the scroll runs from the event loop, after the present handler has finished.
    // With the main screen as context, the call is dropped if that is destroyed first.
    QMetaObject::invokeMethod(
        &main,
        [scroll, panel]() {
            if (!scroll || !panel) return;
            // The panel was only just shown: its nested layouts settle level by level before
            // it has the place the scroll is to reach.
            for (int depth = 0; depth < 4; ++depth)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The margins are 0 across and 40 down, so some space is left above or below the panel
            // once it has been scrolled into view.
            scroll->ensureWidgetVisible(panel, 0, 40);
        },
        Qt::QueuedConnection);
}

}  // namespace main_screen_residents
