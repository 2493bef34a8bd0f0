// The residents tab's frame, its roster of 21 cards built once, the role overview rebuilt on
// every refresh, and the story header with the bottom line. The frame is built from its
// figures (_figures.cpp).

#include "main/modules/main_screen_residents.h"

#include "main/main_screen.h"
#include "main/modules/main_screen_residents_internal.h"

#include "building/shelter_progression_manager.h"
#include "items/inventory_manager.h"
#include "main/resident_roster_tables.h"
#include "save/game_state_contract.h"
#include "survival/daily_survival_manager.h"
#include "threat/threat_manager.h"
#include "time/calendar_manager.h"
#include "ui/fill_parent.h"
#include "ui/pixel_font.h"
#include "ui/pointer_mode.h"
#include "ui/style_panel.h"
#include "ui/tinted_picture.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace main_screen_residents {

namespace {

// Builds the residents tab once and afterwards updates it in place. The frame builder stores its
// widgets in main.residents_ui, keyed by overview, section, filter or resident id, and the select
// functions use those keys to show one view and hide the others. The refresh functions take the
// current assignments and rewrite texts, colours, card order and visibility. The role overview
// alone is torn down and rebuilt, and then only when its groups or the project state changed. The
// story sentence and its button run through the same order of needs, so they speak of the same
// problem.
struct CardVitalKind {
    const char* id;
    const char* caption;
    QRgb color;
};
// The ids serve as cell names and as keys of each card's vitals, so builder and refresh must both
// walk this table. The colours carry no alpha, and QColor makes them opaque.
constexpr CardVitalKind CARD_VITALS[] = {{"hydration", "水", 0x6095a8},
                                         {"satiety", "食", 0xb18a55},
                                         {"energy", "精力", 0xd4b35a},
                                         {"health", "健康", 0x719e79}};

QString name_of(const QString& resident_id) {
    return ResidentRosterTables::display_name_of(resident_id);
}

// A resident with no recorded post counts as idle, here and in each count or group built on this
// helper.
QString post_of(const Record& assignments, const QString& resident_id) {
    return rec::get_text(assignments, to_std(resident_id), game_ids::TASK_IDLE);
}

// With no explorer set, nobody counts as outside.
bool is_exploring(MainScreen& main, const QString& resident_id) {
    return main.active_explorer_ids && main.active_explorer_ids->contains(resident_id);
}

// Installs the layout on the widget, and a widget takes only one, so call this once per widget.
// Margins are zeroed because Qt would otherwise apply the style's own; panels that want padding
// set it afterwards.
QVBoxLayout* column(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout* row(QWidget* widget, int spacing) {
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Returns the plain QWidget so that creating and naming fit in one expression. The derived type is
// lost, so labels and panels are named directly instead.
QWidget* named(QWidget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

void set_scroll(MainScreen& main, int offset) {
    QScrollArea* scroll = main.residents_ui.status_scroll;
    if (scroll == nullptr) return;
    // A scroll bar cuts the value to its present range. If the offset is 800 and the range still
    // ends at 500, this call lands on 500 and the queued one below reaches 800 after the layout
    // has grown.
    scroll->verticalScrollBar()->setValue(offset);
    // Again once the layout has settled on the new view's height.
    QPointer<QScrollArea> guard(scroll);
    QMetaObject::invokeMethod(
        scroll,
        [guard, offset]() {
            // The guard turns null if the scroll area is destroyed before the queued call runs.
            if (guard) guard->verticalScrollBar()->setValue(offset);
        },
        Qt::QueuedConnection);
}

// Counts the living who hold the task and can act. Someone assigned to guard but unable to act
// does not count, so the story still calls for a watch.
int guard_or_cook_count(MainScreen& main, const Record& assignments, const QString& task) {
    int count = 0;
    for (const QString& id : main._living_resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (vitals && vitals->can_act() && post_of(assignments, id) == task) ++count;
    }
    return count;
}

}  // namespace

// ---- the frame ----

// The view names itself in residents_ui first thing, so the choices its own build makes do not
// build it again.
void build_status_view_first(MainScreen& main) {
    if (!main.residents_ui.status_view) main._build_tab_view(MainScreen::TAB_STATUS);
}

// Builds from top to bottom: header, navigation, roster, role overview, pick list, detail page.
// The selections at the end look views up by id and do nothing for an unknown one, so each view
// must be registered before they run.
QWidget* _build_status_view(MainScreen& main) {
    ResidentsUi& ui = main.residents_ui;
    const StatusFrameFigures figures = main._status_frame_figures();
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("StatusView"));
    // A plain QWidget paints its palette's window colour only with this switched on.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(0x101314));
    view->setPalette(palette);
    ui.status_view = view;

    // Siblings stack in the order they are created, so the backdrop has to come before the margin
    // widget to lie behind the content. It ignores the pointer, which leaves clicks to the widgets
    // above.
    auto* backdrop = new TintedPicture(view);
    backdrop->setObjectName(QStringLiteral("StatusBackdrop"));
    backdrop->set_image_path(STATUS_BACKDROP_TEXTURE_PATH);
    backdrop->set_fit(TintedPicture::Fit::KeepAspectCovered);
    backdrop->set_tint(QColor(0x6e, 0x6e, 0x6e));
    backdrop->set_shade(QColor::fromRgbF(0.04f, 0.045f, 0.045f, 0.72f));
    pointer_mode::set(backdrop, PointerMode::Ignore);
    keep_filling_parent(backdrop);

    QWidget* margin = main._content_margin();
    margin->setParent(view);
    keep_filling_parent(margin);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("StatusScroll"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content follows the width of the viewport, which is why the horizontal bar can stay off.
    // Only the height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    // The viewport must not paint its own background either, or it would cover the backdrop.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{background:transparent;width:10px;margin:0;}"
        "QScrollBar::handle:vertical{background:rgba(183,153,89,120);border-radius:5px;"
        "min-height:60px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"));
    margin->layout()->addWidget(scroll);
    ui.status_scroll = scroll;

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("StatusContent"));
    QVBoxLayout* content_layout = column(content, 22);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget turns it on; the backdrop shows through

    // Header.
    auto* header = named(new QWidget, QStringLiteral("StatusHeaderPanel"));
    QHBoxLayout* header_layout = row(header, 20);
    header_layout->addWidget(main._title_label(QStringLiteral("居民")));
    ui.status_population_summary = main._body_label(QString());
    ui.status_population_summary->setObjectName(QStringLiteral("ResidentSummaryLabel"));
    ui.status_population_summary->set_color(MainScreen::COLOR_MUTED);
    ui.status_population_summary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The stretch gives the summary the width left beside the title, and its right alignment then
    // puts the text at the far edge.
    header_layout->addWidget(ui.status_population_summary, 1);
    content_layout->addWidget(header);

    // Overview navigation.
    ui.resident_overview_navigation =
        named(new QWidget, QStringLiteral("ResidentOverviewNavigation"));
    QHBoxLayout* nav_layout = row(ui.resident_overview_navigation, 16);
    for (const ViewChoice& entry : figures.overviews) {
        KitButton* button = main._button(entry.text, entry.name);
        // The id is copied for the click handler, because entry refers to the local figures and
        // they are gone once the build returns.
        const QString id = entry.id;
        QObject::connect(button, &QPushButton::clicked, &main,
                         [&main, id]() { main._select_resident_overview(id); });
        nav_layout->addWidget(button, 1);
        ui.status_overview_buttons.insert(id, button);
    }
    content_layout->addWidget(ui.resident_overview_navigation);

    // Roster view.
    ui.resident_roster_overview = named(new QWidget, QStringLiteral("ResidentRosterOverview"));
    QVBoxLayout* roster_layout = column(ui.resident_roster_overview, 18);
    auto* story = new StylePanel(main._information_panel_style());
    story->setObjectName(QStringLiteral("ResidentStoryHeader"));
    QVBoxLayout* story_layout = column(story, 14);
    // column() has just set the margins to zero, so the panel's padding must come after it.
    story_layout->setContentsMargins(24, 18, 24, 18);
    ui.resident_story_header = story;
    ui.resident_story_narrative = main._body_label(QString());
    ui.resident_story_narrative->setObjectName(QStringLiteral("ResidentStoryNarrative"));
    ui.resident_story_narrative->set_color(MainScreen::COLOR_BRASS);
    story_layout->addWidget(ui.resident_story_narrative);
    ui.resident_story_action =
        main._button(QStringLiteral("立即处理"), QStringLiteral("ResidentStoryAction"));
    // Hidden until _refresh_resident_story_header finds something to do. That function also
    // connects the click, so no connection is made here.
    ui.resident_story_action->hide();
    story_layout->addWidget(ui.resident_story_action);
    roster_layout->addWidget(story);

    auto* separator = new QFrame;
    separator->setObjectName(QStringLiteral("ResidentStorySeparator"));
    separator->setFixedHeight(2);
    separator->setAutoFillBackground(true);
    QPalette line = separator->palette();
    // The alpha of 90 out of 255 lets about a third of the line's colour through.
    line.setColor(QPalette::Window, QColor(0xb7, 0x99, 0x59, 90));
    separator->setPalette(line);
    roster_layout->addWidget(separator);

    ui.resident_roster_filter_navigation =
        named(new QWidget, QStringLiteral("ResidentRosterFilterNavigation"));
    QHBoxLayout* filter_layout = row(ui.resident_roster_filter_navigation, 12);
    // The captions set here carry no numbers. The roster refresh rewrites them with the current
    // counts, looking each button up by its filter id.
    for (const ViewChoice& entry : figures.filters) {
        KitButton* button = main._button(entry.text, entry.name);
        const QString id = entry.id;
        QObject::connect(button, &QPushButton::clicked, &main,
                         [&main, id]() { main._select_resident_filter(id); });
        filter_layout->addWidget(button, 1);
        ui.status_roster_filter_buttons.insert(id, button);
    }
    roster_layout->addWidget(ui.resident_roster_filter_navigation);

    ui.resident_roster = named(new QWidget, QStringLiteral("ResidentRoster"));
    QVBoxLayout* cards = column(ui.resident_roster, 16);
    for (const StatusFrameFigures::RosterCard& entry : figures.roster) {
        QWidget* card = main._build_resident_list_card(entry.resident_id);
        cards->addWidget(card);
        // The card has no parent until the layout takes it, and showing it before that would open
        // it as a window of its own.
        card->setVisible(entry.shown);
    }
    roster_layout->addWidget(ui.resident_roster);

    ui.resident_memorial_button =
        main._button(QStringLiteral("纪念记录"), QStringLiteral("ResidentMemorialButton"));
    ui.resident_memorial_button->set_text_alignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui.resident_memorial_button->hide();
    QObject::connect(ui.resident_memorial_button, &QPushButton::clicked, &main,
                     [&main]() { main._open_resident_memorial(); });
    roster_layout->addWidget(ui.resident_memorial_button);

    ui.resident_bottom_summary = named(new QWidget, QStringLiteral("ResidentBottomSummary"));
    // The layout is left empty on purpose. _refresh_resident_bottom_summary fetches it through the
    // widget and casts it to QHBoxLayout, so the kind of layout must not change alone.
    row(ui.resident_bottom_summary, 16);
    roster_layout->addWidget(ui.resident_bottom_summary);
    content_layout->addWidget(ui.resident_roster_overview);
    ui.status_overview_views.insert(MainScreen::STATUS_OVERVIEW_ROSTER,
                                    ui.resident_roster_overview);

    // Role overview.
    ui.resident_role_overview = named(new QWidget, QStringLiteral("ResidentRoleOverview"));
    // _refresh_resident_role_overview fills this column and expects to find a QVBoxLayout on the
    // widget.
    column(ui.resident_role_overview, 18);
    content_layout->addWidget(ui.resident_role_overview);
    ui.status_overview_views.insert(MainScreen::STATUS_OVERVIEW_ROLES, ui.resident_role_overview);

    // The pick list other screens share; never shown.
    auto* selector = new QComboBox;
    selector->setObjectName(QStringLiteral("StatusResidentSelector"));
    selector->hide();
    // The name is what the entry shows and the id is stored as its data, so code that reads the
    // list should take the data and not the text.
    for (const StatusFrameFigures::PickEntry& entry : figures.picks)
        selector->addItem(entry.name, entry.resident_id);
    content_layout->addWidget(selector);
    ui.status_resident_selector = selector;

    // Detail page.
    build_detail_page(main, content_layout);
    // The stretch takes up spare height, so a short view stays at the top and is not spread over
    // the window.
    content_layout->addStretch(1);

    // The view owns the watcher as its parent, so both go away together.
    view->installEventFilter(new StatusViewResizeWatcher(main, view));
    // Queued so that the column rule is applied after this build has returned. The call is dropped
    // if the view is destroyed before then.
    QMetaObject::invokeMethod(
        view, [&main]() { main._refresh_status_supply_layout(); }, Qt::QueuedConnection);
    // The order matters. Selecting a section also switches to the detail page, so the roster is
    // selected after it; the other way round, the tab would open on the detail page.
    main._select_status_section(main.current_status_section);
    main._select_resident_overview(MainScreen::STATUS_OVERVIEW_ROSTER);
    main._select_management_section(main.current_management_section);
    return view;
}

// Saves the scroll offset of the view being left, works out where the back button leads, switches
// views and buttons, and restores the offset of the view entered. The old id is read first because
// the later steps overwrite it.
void _select_resident_overview(MainScreen& main, const QString& overview_id) {
    build_status_view_first(main);
    ResidentsUi& ui = main.residents_ui;
    // An id with no registered view leaves everything as it was, including the saved offsets.
    if (!ui.status_overview_views.contains(overview_id)) return;
    const QString leaving = main.current_resident_overview;
    const bool leaving_overview = leaving == MainScreen::STATUS_OVERVIEW_ROSTER ||
                                  leaving == MainScreen::STATUS_OVERVIEW_ROLES;
    // Only the two overviews remember their offset. Selecting the one already open saves its
    // offset and restores the same number at the end.
    if (ui.status_scroll && leaving_overview)
        main.resident_overview_scroll_positions.insert(
            leaving, ui.status_scroll->verticalScrollBar()->value());
    if (overview_id == MainScreen::STATUS_OVERVIEW_DETAIL) {
        // Changing sections on the detail page comes through here with detail as both old and new
        // view. Without this test the way back would point at the detail page itself: roles,
        // detail, then another section must still lead back to roles.
        if (leaving != MainScreen::STATUS_OVERVIEW_DETAIL)
            main.previous_resident_overview = leaving;
    } else {
        main.previous_resident_overview = overview_id;
    }
    main.current_resident_overview = overview_id;
    for (auto it = ui.status_overview_views.cbegin(); it != ui.status_overview_views.cend(); ++it)
        it.value()->setVisible(it.key() == overview_id);
    for (auto it = ui.status_overview_buttons.cbegin(); it != ui.status_overview_buttons.cend();
         ++it)
        main._set_button_selected(it.value(), it.key() == overview_id);
    const bool detail = overview_id == MainScreen::STATUS_OVERVIEW_DETAIL;
    // The navigation is hidden on the detail page, where the back button takes its place.
    if (ui.resident_overview_navigation) ui.resident_overview_navigation->setVisible(!detail);
    if (ui.resident_detail_back_button)
        ui.resident_detail_back_button->setText(main.previous_resident_overview ==
                                                        MainScreen::STATUS_OVERVIEW_ROLES
                                                    ? QStringLiteral("← 返回岗位总览")
                                                    : QStringLiteral("← 返回居民总览"));
    // The detail page opens at its top. An overview with no saved offset does too, through the
    // default of 0.
    set_scroll(main, detail ? 0 : main.resident_overview_scroll_positions.value(overview_id, 0));
}

void _return_to_resident_overview(MainScreen& main) {
    // previous_resident_overview may hold something other than the two overviews, and the roster
    // is then the fallback.
    QString target = main.previous_resident_overview;
    if (target != MainScreen::STATUS_OVERVIEW_ROSTER && target != MainScreen::STATUS_OVERVIEW_ROLES)
        target = MainScreen::STATUS_OVERVIEW_ROSTER;
    // The recommendation belongs to the visit now ending. Left in place, it would appear on the
    // effect line of the next resident opened.
    main.recommended_status_task_id.clear();
    main._select_resident_overview(target);
}

// Choosing a section also brings up the detail page, so callers holding an overview need no
// separate switch. The resident shown is whatever selected_status_resident_id holds.
void _select_status_section(MainScreen& main, const QString& section_id) {
    build_status_view_first(main);
    ResidentsUi& ui = main.residents_ui;
    if (!ui.status_section_views.contains(section_id)) return;
    main.current_status_section = section_id;
    main._select_resident_overview(MainScreen::STATUS_OVERVIEW_DETAIL);
    for (auto it = ui.status_section_views.cbegin(); it != ui.status_section_views.cend(); ++it)
        it.value()->setVisible(it.key() == section_id);
    for (auto it = ui.status_section_buttons.cbegin(); it != ui.status_section_buttons.cend(); ++it)
        main._set_button_selected(it.value(), it.key() == section_id);
    // The overview switch above scrolled while the old section was still showing. This repeats it
    // now that the new section sets the height.
    set_scroll(main, 0);
}

// Stores the choice and leaves the hiding of cards to the refresh. An unknown id is ignored, so
// the roster is not left with a filter that has no button.
void _select_resident_filter(MainScreen& main, const QString& filter_id) {
    if (filter_id != MainScreen::RESIDENT_FILTER_ALL &&
        filter_id != MainScreen::RESIDENT_FILTER_ATTENTION &&
        filter_id != MainScreen::RESIDENT_FILTER_ACTIONABLE)
        return;
    main.current_resident_filter = filter_id;
    main._refresh_status_view();
}

// Opens the first dead resident in the contract's order, however many there are, and does nothing
// when nobody is dead. The id is set before the section is selected and the tab refreshed, so the
// page is drawn for that resident.
void _open_resident_memorial(MainScreen& main) {
    for (const QString& id : GameStateContract::RESIDENT_IDS) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (vitals && vitals->is_dead) {
            main.selected_status_resident_id = id;
            main._select_status_section(MainScreen::STATUS_SECTION_PROFILE);
            main._refresh_status_view();
            return;
        }
    }
}

// ---- the roster ----

QWidget* _build_resident_list_card(MainScreen& main, const QString& resident_id) {
    // Builds one card with placeholder texts and files its parts under the resident's id.
    // Everything that changes is written later by _refresh_resident_roster, which finds the parts
    // through those tables.
    ResidentsUi& ui = main.residents_ui;
    StyleBox box =
        main._panel_style(QColor::fromRgbF(0.09f, 0.1f, 0.1f, 0.94f), QColor(0x4a4f4d), 8, 8, 8, 8);
    box.border_width.setLeft(5);
    box.content_margin = QMargins(20, 18, 20, 18);
    auto* card = new StylePanel(box);
    card->setObjectName(QStringLiteral("StatusResident_%1").arg(resident_id));
    QHBoxLayout* layout = row(card, 20);

    StyleBox frame_box = main._panel_style(QColor(0x0f1112), MainScreen::COLOR_BRASS, 6, 6, 6, 6);
    frame_box.content_margin = QMargins(4, 4, 4, 4);
    auto* frame = new StylePanel(frame_box);
    frame->setObjectName(QStringLiteral("Portrait"));
    frame->setFixedSize(156, 156);
    auto* portrait = new TintedPicture;
    portrait->setObjectName(QStringLiteral("PortraitImage"));
    portrait->set_image(main._load_runtime_texture(
        ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(resident_id)));
    portrait->set_fit(TintedPicture::Fit::KeepAspectCovered);
    pointer_mode::set(portrait, PointerMode::Ignore);
    column(frame, 0)->addWidget(portrait);
    // Top alignment keeps the portrait at its fixed size beside rows that may be taller.
    layout->addWidget(frame, 0, Qt::AlignTop);

    auto* rows = new QWidget;
    QVBoxLayout* rows_layout = column(rows, 10);
    layout->addWidget(rows, 1);

    auto* identity = named(new QWidget, QStringLiteral("IdentityRow"));
    QHBoxLayout* identity_layout = row(identity, 14);
    KitLabel* name = main._section_label(name_of(resident_id));
    name->setObjectName(QStringLiteral("Name"));
    name->set_color(MainScreen::COLOR_BRASS);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    identity_layout->addWidget(name);
    KitLabel* task = main._body_label(QStringLiteral("等待刷新"));
    task->setObjectName(QStringLiteral("Task"));
    task->setWordWrap(false);
    task->set_max_lines(1);
    task->set_elide(true);
    task->set_color(MainScreen::COLOR_TEXT);
    // With the width ignored, a long task text cannot widen the card. The label takes what the
    // name and button leave and elides the rest.
    task->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    identity_layout->addWidget(task, 1);
    KitButton* view_button =
        main._button(QStringLiteral("详情 ›"), QStringLiteral("View_%1").arg(resident_id));
    // resident_id is a reference parameter, so the handlers keep their own copy of it.
    QObject::connect(view_button, &QPushButton::clicked, &main,
                     [&main, resident_id]() { main._select_status_resident_card(resident_id); });
    identity_layout->addWidget(view_button);
    rows_layout->addWidget(identity);

    auto* recommendation = named(new QWidget, QStringLiteral("RecommendationRow"));
    QHBoxLayout* recommendation_layout = row(recommendation, 14);
    KitLabel* recommend_label = main._body_label(QStringLiteral("推荐 · 等待刷新"));
    recommend_label->setObjectName(QStringLiteral("Recommendation"));
    recommend_label->setWordWrap(false);
    recommend_label->set_max_lines(1);
    recommend_label->set_elide(true);
    recommend_label->set_color(MainScreen::COLOR_BRASS);
    recommend_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    recommendation_layout->addWidget(recommend_label, 1);
    KitButton* recommend_button =
        main._button(QStringLiteral("采纳推荐"), QStringLiteral("Recommend_%1").arg(resident_id));
    // This button assigns the recommended task at once, while the one after it opens the task page
    // for a free choice.
    QObject::connect(recommend_button, &QPushButton::clicked, &main, [&main, resident_id]() {
        main._assign_resident_recommended_task(resident_id);
    });
    recommendation_layout->addWidget(recommend_button);
    KitButton* assign_button =
        main._button(QStringLiteral("调整事务"), QStringLiteral("Assign_%1").arg(resident_id));
    QObject::connect(assign_button, &QPushButton::clicked, &main,
                     [&main, resident_id]() { main._open_resident_tasks(resident_id); });
    recommendation_layout->addWidget(assign_button);
    rows_layout->addWidget(recommendation);

    auto* vitals_row = named(new QWidget, QStringLiteral("VitalsRow"));
    QHBoxLayout* vitals_layout = row(vitals_row, 14);
    QHash<QString, CardVital> vitals;
    for (const CardVitalKind& kind : CARD_VITALS) {
        auto* cell = named(new QWidget, QString::fromLatin1(kind.id));
        QVBoxLayout* cell_layout = column(cell, 6);
        auto* top = new QWidget;
        QHBoxLayout* top_layout = row(top, 6);
        CardVital entry;
        // The normal colour is kept with the entry, so the refresh can bring it back after a spell
        // in the danger colour.
        entry.color = QColor(kind.color);
        entry.label = main._body_label(QString::fromUtf8(kind.caption));
        entry.label->setWordWrap(false);
        entry.label->set_color(MainScreen::COLOR_MUTED);
        pixel_font::set_text_size(entry.label, 28);
        top_layout->addWidget(entry.label);
        entry.value = main._body_label(QStringLiteral("--"));
        entry.value->setObjectName(QStringLiteral("Value"));
        entry.value->setWordWrap(false);
        entry.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        entry.value->set_color(entry.color);
        pixel_font::set_text_size(entry.value, 28);
        top_layout->addWidget(entry.value, 1);
        cell_layout->addWidget(top);
        entry.bar = main._goal_progress_bar(QStringLiteral("Bar"));
        // The range matches the 0 to 100 to which the refresh limits each value.
        entry.bar->setRange(0, 100);
        entry.bar->setValue(0);
        entry.bar->set_fill_color(entry.color);
        cell_layout->addWidget(entry.bar);
        vitals_layout->addWidget(cell, 1);
        vitals.insert(QString::fromLatin1(kind.id), entry);
    }
    rows_layout->addWidget(vitals_row);

    // All these tables must be filled together. The refresh tests just the root for a card and
    // then reads the others by the same id without a test.
    ui.resident_card_root.insert(resident_id, card);
    ui.resident_card_name_labels.insert(resident_id, name);
    ui.resident_card_task_labels.insert(resident_id, task);
    ui.resident_card_view_buttons.insert(resident_id, view_button);
    ui.resident_card_recommend_labels.insert(resident_id, recommend_label);
    ui.resident_card_recommend_buttons.insert(resident_id, recommend_button);
    ui.resident_card_assign_buttons.insert(resident_id, assign_button);
    ui.resident_card_vital_bars.insert(resident_id, vitals);
    return card;
}

// Writes one card's four values and bars. Null vitals give dashes, empty bars and the normal
// colours.
void _refresh_resident_card_vitals(MainScreen& main, const QString& resident_id,
                                   const ResidentVitals* vitals) {
    ResidentsUi& ui = main.residents_ui;
    // The test comes before the bracket access, which would add an empty entry for an unknown id.
    if (!ui.resident_card_vital_bars.contains(resident_id)) return;
    const QHash<QString, CardVital>& entries = ui.resident_card_vital_bars[resident_id];
    for (const CardVitalKind& kind : CARD_VITALS) {
        const CardVital entry = entries.value(QString::fromLatin1(kind.id));
        if (entry.bar == nullptr) continue;
        double value = 0.0;
        if (vitals) {
            const QString id = QString::fromLatin1(kind.id);
            // The last branch covers health, so a new row in CARD_VITALS would show the health
            // value until it gets a branch here.
            value = id == QLatin1String("hydration") ? vitals->hydration
                    : id == QLatin1String("satiety") ? vitals->satiety
                    : id == QLatin1String("energy")  ? vitals->energy
                                                     : vitals->health;
        }
        // The number is rounded but not limited, while the bar is held to its range: 104.2 reads
        // 104 over a bar at 100, and 63.6 gives 64 in both.
        entry.value->setText(vitals ? QString::number(qint64(std::round(value)))
                                    : QStringLiteral("--"));
        entry.bar->setValue(int(std::round(std::clamp(value, 0.0, 100.0))));
        // Danger is judged on the unrounded value, so 29.6 is coloured as danger although it reads
        // 30. Exactly 30 keeps the normal colour.
        const bool danger = vitals && (vitals->is_dying || vitals->is_dead || value < 30.0);
        const QColor color = danger ? MainScreen::COLOR_DANGER : entry.color;
        entry.value->set_color(color);
        entry.bar->set_fill_color(color);
    }
}

// Sorts the living by rank, counts them for the header and filter buttons, then updates each card
// and moves it to its place. Cards of residents not among the living are hidden at the end.
void _refresh_resident_roster(MainScreen& main, const Record& assignments) {
    ResidentsUi& ui = main.residents_ui;
    QStringList living = main._living_resident_ids();
    QHash<QString, int> ranks;
    // Each rank is worked out once before sorting, so the comparison is a plain lookup and cannot
    // change midway.
    for (const QString& id : living) ranks.insert(id, main._resident_roster_rank(id, assignments));
    // A stable sort keeps equal ranks in their incoming order, so cards do not swap places between
    // refreshes. Ranks A 2, B 1, C 1 give B, C, A.
    std::stable_sort(living.begin(), living.end(),
                     [&](const QString& a, const QString& b) { return ranks[a] < ranks[b]; });

    // The counts cover all the living whatever filter is active, so each button shows how many it
    // would list.
    int attention = 0, actionable = 0, idle = 0, guards = 0;
    for (const QString& id : living) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (!main._resident_issue_for_vitals(vitals).empty()) ++attention;
        if (main._resident_is_actionable(id, assignments)) ++actionable;
        const QString post = post_of(assignments, id);
        if (vitals->can_act() && post == game_ids::TASK_IDLE) ++idle;
        if (vitals->can_act() && post == game_ids::TASK_GUARD) ++guards;
    }
    if (ui.status_population_summary) {
        // Each arg fills the lowest placeholder left, so the calls must keep this order. Five
        // living, eight beds, one issue and two idle read 居民 5 / 8床 · 异常 1 · 待命 2.
        QString summary = QStringLiteral("居民 %1 / %2床 · 异常 %3 · 待命 %4")
                              .arg(living.size())
                              .arg(main._current_bed_capacity())
                              .arg(attention)
                              .arg(idle);
        if (guards == 0) summary += QStringLiteral(" · 值守缺 1");
        ui.status_population_summary->setText(summary);
    }
    const QHash<QString, QPair<QString, int>> filter_texts = {
        {MainScreen::RESIDENT_FILTER_ALL, {QStringLiteral("全部"), int(living.size())}},
        {MainScreen::RESIDENT_FILTER_ATTENTION, {QStringLiteral("需关注"), attention}},
        {MainScreen::RESIDENT_FILTER_ACTIONABLE, {QStringLiteral("可行动"), actionable}}};
    for (auto it = ui.status_roster_filter_buttons.cbegin();
         it != ui.status_roster_filter_buttons.cend(); ++it) {
        const auto text = filter_texts.value(it.key());
        it.value()->setText(QStringLiteral("%1 %2").arg(text.first).arg(text.second));
        main._set_button_selected(it.value(), it.key() == main.current_resident_filter);
    }

    auto* cards =
        ui.resident_roster ? qobject_cast<QVBoxLayout*>(ui.resident_roster->layout()) : nullptr;
    for (int i = 0; i < living.size(); ++i) {
        const QString& id = living.at(i);
        QWidget* card = ui.resident_card_root.value(id);
        // A living id that was given no card is passed over.
        if (card == nullptr) continue;
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        const Record snapshot = main._resident_roster_snapshot(id, assignments);
        const bool has_issue = !rec::get_record(snapshot, "issue").empty();
        // Under the filter for all, shown stays true. Filtering only hides a card: its texts are
        // still updated and it keeps its place in the order, so changing the filter needs no
        // reordering.
        bool shown = true;
        if (main.current_resident_filter == MainScreen::RESIDENT_FILTER_ATTENTION)
            shown = has_issue;
        if (main.current_resident_filter == MainScreen::RESIDENT_FILTER_ACTIONABLE)
            shown = main._resident_is_actionable(id, assignments);
        card->setVisible(shown);

        ui.resident_card_name_labels[id]->setText(name_of(id) +
                                                  (has_issue ? QStringLiteral("  !") : QString()));
        // Room and task are joined without a separator and read as one phrase.
        const QString where = rec::get_text(snapshot, "room") + rec::get_text(snapshot, "task");
        ui.resident_card_task_labels[id]->setText(QStringLiteral("正在 · %1").arg(where));
        ui.resident_card_task_labels[id]->setToolTip(QStringLiteral("当前事务 · %1").arg(where));

        // The record may hold a label without a task id. The label then serves as the reason shown
        // on the disabled button below.
        const Record recommendation = main._recommended_roster_assignment(id, vitals);
        const QString recommended = rec::get_text(recommendation, "task_id");
        const QString label = rec::get_text(recommendation, "label");
        ui.resident_card_recommend_labels[id]->setText(QStringLiteral("推荐 · %1").arg(label));
        ui.resident_card_recommend_labels[id]->setToolTip(
            QStringLiteral("推荐事务 · %1").arg(label));
        main._refresh_resident_card_vitals(id, vitals);

        const QString task_id = rec::get_text(snapshot, "task_id");
        ui.resident_card_view_buttons[id]->setToolTip(QStringLiteral("%1 · %2").arg(
            main._resident_condition_short(id), main._resident_monologue(id, vitals, task_id)));
        KitButton* assign = ui.resident_card_assign_buttons[id];
        // Someone outside cannot be reassigned even if able to act, so both are tested.
        assign->setEnabled(vitals && vitals->can_act() && !is_exploring(main, id));
        assign->setToolTip(QStringLiteral("进入%1的完整事务分配页").arg(name_of(id)));

        KitButton* recommend = ui.resident_card_recommend_buttons[id];
        // The comparison uses the task from the snapshot, the same one shown on the card. A
        // resident already on the recommended post gets a disabled button that says so.
        const bool current = !recommended.isEmpty() && recommended == task_id;
        recommend->setEnabled(!recommended.isEmpty() && !current && vitals && vitals->can_act());
        static const QHash<QString, QString> verbs = {
            {game_ids::TASK_REST, QStringLiteral("改为休息")},
            {game_ids::TASK_COOK, QStringLiteral("改为做饭")},
            {game_ids::TASK_GUARD, QStringLiteral("改为值守")},
            {game_ids::TASK_REPAIR, QStringLiteral("改为施工")}};
        if (current) {
            recommend->setText(QStringLiteral("已在推荐岗"));
            recommend->setToolTip(QStringLiteral("当前已安排%1").arg(label));
        } else if (!recommended.isEmpty()) {
            // A recommended task without a verb of its own falls back to the general wording.
            recommend->setText(verbs.value(recommended, QStringLiteral("采纳推荐")));
            recommend->setToolTip(QStringLiteral("点击后直接改为%1").arg(label));
        } else {
            recommend->setText(QStringLiteral("暂不可改"));
            recommend->setToolTip(QStringLiteral("%1，当前不能改派").arg(label));
        }
        // Cards already in place are left alone, which avoids needless layout work. For A, B, C
        // wanted as B, C, A: B moves to 0, C moves to 1, and A is then already at 2. Slots before
        // i are settled by the time i is reached.
        if (cards && cards->indexOf(card) != i) {
            // removeWidget drops the card from the layout but not from its parent, so it can go
            // straight back in.
            cards->removeWidget(card);
            cards->insertWidget(i, card);
        }
    }
    int dead = 0;
    for (const QString& id : GameStateContract::RESIDENT_IDS) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        // The loop above touches only the living, so without this a resident who has just died
        // would keep the old card on screen.
        if (!living.contains(id))
            if (QWidget* card = ui.resident_card_root.value(id)) card->hide();
        // Counted from the vitals and not from the missing ids, since an id without vitals belongs
        // to nobody who died.
        if (vitals && vitals->is_dead) ++dead;
    }
    if (ui.resident_memorial_button) {
        ui.resident_memorial_button->setVisible(dead > 0);
        ui.resident_memorial_button->setText(QStringLiteral("纪念记录 %1人  ›").arg(dead));
    }
}

// ---- the role overview ----

void _refresh_resident_role_overview(MainScreen& main, const Record& assignments) {
    // Sorts the living into groups, compares a text key of the result with the one stored on the
    // container, and rebuilds all panels only when they differ.
    QWidget* container = main.residents_ui.resident_role_overview;
    if (container == nullptr) return;
    // This order is the order of the panels. The list also decides which posts have a panel of
    // their own, and its last entry is a group rather than a task.
    static const QStringList GROUPS = {game_ids::TASK_GUARD,      game_ids::TASK_COOK,
                                       game_ids::TASK_REPAIR,     game_ids::TASK_REST,
                                       game_ids::TASK_AWAY,       game_ids::TASK_IDLE,
                                       QStringLiteral("unavailable")};
    QHash<QString, QStringList> members;
    for (const QString& id : main._living_resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        const QString post = post_of(assignments, id);
        QString group;
        // The order of the tests decides the group. A guard who cannot act is listed as
        // unavailable and adds no defence, and an explorer is listed as away whatever post is
        // recorded. A post without a panel, such as tidying the storehouse, falls under idle.
        if (!vitals->can_act())
            group = QStringLiteral("unavailable");
        else if (is_exploring(main, id) || post == game_ids::TASK_AWAY)
            group = game_ids::TASK_AWAY;
        else if (!GROUPS.contains(post))
            group = game_ids::TASK_IDLE;
        else
            group = post;
        members[group] << id;
    }
    const bool project_active = main.shelter_progression_manager &&
                                !main.shelter_progression_manager->active_project_id.isEmpty();
    // The panels follow only who is in which group and whether a project runs: when neither
    // moved since the last build, the panels standing are already right.
    QString key = project_active ? QStringLiteral("project") : QString();
    for (const QString& group : GROUPS)
        key += QLatin1Char('|') + group + QLatin1Char(':') +
               members.value(group).join(QLatin1Char(','));
    static const char* const KEY_PROPERTY = "qv_role_overview_key";
    // A container with no key yet gives an empty string. The key always holds the group names, so
    // the first call always builds.
    if (container->property(KEY_PROPERTY).toString() == key) return;
    container->setProperty(KEY_PROPERTY, key);
    main._clear_children(container);
    auto* layout = qobject_cast<QVBoxLayout*>(container->layout());
    for (const QString& group : GROUPS) {
        const QStringList ids = members.value(group);
        // gap stays empty for groups that have no button to fill them.
        QString heading, effect, gap;
        if (group == game_ids::TASK_GUARD) {
            heading = QStringLiteral("入口值守");
            // Each guard adds 22, so two guards show +44 and an empty post shows +0.
            effect = QStringLiteral("当前防御 +%1").arg(22 * ids.size());
            gap = QStringLiteral("安排值守");
        } else if (group == game_ids::TASK_COOK) {
            heading = QStringLiteral("厨房做饭");
            // The saving shown is the same for one cook or several; only an empty kitchen changes
            // the text.
            effect = ids.isEmpty() ? QStringLiteral("安排 1 人可节省食物")
                                   : QStringLiteral("食物 -1/日");
            gap = QStringLiteral("安排做饭");
        } else if (group == game_ids::TASK_REPAIR) {
            heading = QStringLiteral("建设施工");
            // Workers are looked at first, then the project. An empty post is reported as a lack
            // only while a project runs, and the button to fill it follows the same condition.
            effect = !ids.isEmpty()   ? QStringLiteral("推进当前活动工程")
                     : project_active ? QStringLiteral("活动工程没有施工人员")
                                      : QStringLiteral("暂无活动工程");
            if (project_active) gap = QStringLiteral("安排施工");
        } else if (group == game_ids::TASK_REST) {
            heading = QStringLiteral("卧室休息");
            effect = QStringLiteral("正在恢复精力；食水充足时也恢复健康");
        } else if (group == game_ids::TASK_AWAY) {
            heading = QStringLiteral("外出探索");
            effect = QStringLiteral("正在外出并承担风险");
        } else if (group == game_ids::TASK_IDLE) {
            heading = QStringLiteral("待命");
            effect = QStringLiteral("可安排岗位或探索");
        } else {
            heading = QStringLiteral("无法行动");
            effect = QStringLiteral("需先处理伤势或濒死状态");
        }
        auto* panel = new StylePanel(main._information_panel_style());
        panel->setObjectName(QStringLiteral("ResidentRoleGroup_%1").arg(group));
        QStringList names;
        for (const QString& id : ids) names << name_of(id);
        panel->setToolTip(ids.isEmpty() ? QStringLiteral("当前无人")
                                        : names.join(QStringLiteral("、")));
        QVBoxLayout* panel_layout = column(panel, 12);
        panel_layout->setContentsMargins(24, 18, 24, 18);
        KitLabel* title = main._section_label(QStringLiteral("%1 %2").arg(heading).arg(ids.size()));
        title->setObjectName(QStringLiteral("Heading"));
        panel_layout->addWidget(title);
        KitLabel* effect_label = main._body_label(effect);
        effect_label->setObjectName(QStringLiteral("Effect"));
        // The danger colour needs someone in the group, so an empty group of the unavailable stays
        // muted.
        effect_label->set_color(group == QLatin1String("unavailable") && !ids.isEmpty()
                                    ? MainScreen::COLOR_DANGER
                                    : MainScreen::COLOR_MUTED);
        panel_layout->addWidget(effect_label);
        if (ids.isEmpty()) {
            if (!gap.isEmpty()) {
                KitButton* button =
                    main._button(gap, QStringLiteral("ResidentRoleGap_%1").arg(group));
                QObject::connect(button, &QPushButton::clicked, &main,
                                 [&main, group]() { main._open_role_gap_assignment(group); });
                panel_layout->addWidget(button);
            }
        } else {
            auto* grid_box = new QWidget;
            auto* grid = new QGridLayout(grid_box);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setSpacing(12);
            for (int i = 0; i < ids.size(); ++i) {
                const QString id = ids.at(i);
                KitButton* button =
                    main._button(name_of(id), QStringLiteral("ResidentRole_%1_%2").arg(group, id));
                main._apply_button_icon(
                    button, ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(id), 72);
                QObject::connect(button, &QPushButton::clicked, &main,
                                 [&main, id]() { main._select_status_resident_card(id); });
                // Two buttons to a row: the fourth resident, index 3, lands in row 1, column 1.
                grid->addWidget(button, i / 2, i % 2);
            }
            // Equal stretch shares the width evenly between the two columns.
            grid->setColumnStretch(0, 1);
            grid->setColumnStretch(1, 1);
            panel_layout->addWidget(grid_box);
        }
        layout->addWidget(panel);
    }
}

// Finds a resident for an empty post and opens that resident's task page with the post
// recommended. Guard and building have their own recommenders; any other task takes the first
// actionable idle resident, or failing that the first one not on guard or building.
void _open_role_gap_assignment(MainScreen& main, const QString& task_id) {
    QString chosen;
    if (task_id == game_ids::TASK_GUARD) {
        chosen = main._recommended_guard_id();
    } else if (task_id == game_ids::TASK_REPAIR) {
        chosen = main._recommended_builder_id();
    } else {
        const Record assignments = main._get_task_assignments();
        QString other;
        for (const QString& id : main._resident_ids()) {
            if (!main._resident_is_actionable(id, assignments)) continue;
            const QString post = post_of(assignments, id);
            // An idle resident ends the search at once. With A resting and B idle, B is chosen
            // although A comes first; without B, it would be A.
            if (post == game_ids::TASK_IDLE) {
                chosen = id;
                break;
            }
            if (other.isEmpty() && post != game_ids::TASK_GUARD &&
                post != game_ids::TASK_REPAIR)
                other = id;
        }
        if (chosen.isEmpty()) chosen = other;
    }
    if (chosen.isEmpty()) {
        // Leaves before the recommendation is set, so a failed search changes nothing but the
        // toast.
        main._show_toast(QStringLiteral("当前没有可改派居民；请先结束外出、施工锁定或处理伤势"));
        return;
    }
    // Set before the page opens, so the effect line there can already name the post. Nothing is
    // assigned here; the player confirms by choosing the post.
    main.recommended_status_task_id = task_id;
    main._open_resident_tasks(chosen);
    static const QHash<QString, QString> posts = {
        {game_ids::TASK_GUARD, QStringLiteral("入口值守")},
        {game_ids::TASK_COOK, QStringLiteral("厨房做饭")},
        {game_ids::TASK_REPAIR, QStringLiteral("建设施工")}};
    main._show_toast(QStringLiteral("已推荐%1 · 请确认%2")
                         .arg(name_of(chosen), posts.value(task_id, QStringLiteral("岗位"))));
}

// ---- story header and bottom line ----

void _refresh_resident_story_header(MainScreen& main, const Record& assignments) {
    // Puts the day's sentence, its button and the bottom lines up to date from one set of
    // assignments. Both widgets are needed, so the function leaves early until the view has been
    // built.
    ResidentsUi& ui = main.residents_ui;
    if (ui.resident_story_narrative == nullptr || ui.resident_story_action == nullptr) return;
    ui.resident_story_narrative->setText(main._build_today_narrative(assignments));
    const Record action = main._build_today_action(assignments);
    KitButton* button = ui.resident_story_action;
    button->setVisible(!action.empty());
    if (!action.empty()) {
        button->setText(rec::get_text(action, "label", QStringLiteral("立即处理")));
        // The ids are stored on the button, so one lasting click handler can serve whatever action
        // is current.
        button->setProperty("action_id", rec::get_text(action, "id"));
        button->setProperty("resident_id", rec::get_text(action, "resident_id"));
        button->setProperty("task_id", rec::get_text(action, "task_id"));
    }
    // The refresh runs many times and connections add up. Without the flag, one click would run
    // the handler once for each refresh so far.
    if (!ui.story_action_connected) {
        QObject::connect(button, &QPushButton::clicked, &main,
                         [&main]() { main._on_resident_story_action_pressed(); });
        ui.story_action_connected = true;
    }
    main._refresh_resident_bottom_summary(assignments);
}

// The first need that applies gives the sentence: a health issue, no guard, no cook, then thirst,
// hunger or tiredness, and last a quiet day.
QString _build_today_narrative(MainScreen& main, const Record& assignments) {
    const Record urgent = main._priority_resident_issue();
    if (rec::get_text(urgent, "vital_id") == QLatin1String("health")) {
        const QString id = rec::get_text(urgent, "resident_id");
        return QStringLiteral("%1昨晚摔伤了腿，%2正躺在床上等绷带。")
            .arg(name_of(id), main._resident_pronoun(id));
    }
    if (guard_or_cook_count(main, assignments, game_ids::TASK_GUARD) == 0)
        return QStringLiteral("今晚会很冷，门后必须有人守夜。");
    if (guard_or_cook_count(main, assignments, game_ids::TASK_COOK) == 0)
        return QStringLiteral("今天没人做饭，罐头会消耗得更快。");
    // Goes resident by resident and not by severity. If the first has energy 20 and the second
    // hydration 10, the line tells of the first one's tiredness.
    for (const QString& id : main._living_resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (vitals->hydration < 35.0) return QStringLiteral("%1渴得嘴唇都裂了。").arg(name_of(id));
        if (vitals->satiety < 35.0) return QStringLiteral("%1饿得前胸贴后背。").arg(name_of(id));
        if (vitals->energy < 30.0)
            return QStringLiteral("%1站了一整夜，已经累得睁不开眼。").arg(name_of(id));
    }
    const CalendarManager* calendar = main._get_calendar();
    // Without a calendar the line speaks of day 1.
    return QStringLiteral("第%1天，庇护所里一切平静。").arg(calendar ? calendar->day : 1);
}

// Tests health, guard and cook in the same order as _build_today_narrative. A change of order in
// one needs the same change in the other, or the button would answer a different sentence. An
// empty record means no button.
Record _build_today_action(MainScreen& main, const Record& assignments) {
    const auto make = [](const char* id, const char* label, const QString& resident,
                         const QString& task) {
        Record r = Record::object();
        r["id"] = id;
        r["label"] = label;
        r["resident_id"] = to_std(resident);
        // Only a null string leaves the task out, and the treat action passes one because it needs
        // no post.
        if (!task.isNull()) r["task_id"] = to_std(task);
        return r;
    };
    const Record urgent = main._priority_resident_issue();
    if (rec::get_text(urgent, "vital_id") == QLatin1String("health"))
        return make("treat", "立即治疗", rec::get_text(urgent, "resident_id"), QString());
    if (guard_or_cook_count(main, assignments, game_ids::TASK_GUARD) == 0) {
        const QString guard = main._recommended_guard_id();
        // With no one fit for the watch the search ends here and does not go on to cooking, as the
        // sentence above the button still speaks of the watch.
        if (guard.isEmpty()) return Record::object();
        return make("assign_guard", "立即安排值守", guard, game_ids::TASK_GUARD);
    }
    if (guard_or_cook_count(main, assignments, game_ids::TASK_COOK) == 0) {
        for (const QString& id : main._living_resident_ids()) {
            const ResidentVitals* vitals = main.get_resident_vitals(id);
            // Only an idle resident who can act is offered, so nobody is drawn away from another
            // post. If there is none, the button stays hidden.
            if (vitals->can_act() && post_of(assignments, id) == game_ids::TASK_IDLE)
                return make("assign_cook", "立即安排做饭", id, game_ids::TASK_COOK);
        }
    }
    return Record::object();
}

// Reads back the ids that the header refresh stored on the button. Treatment opens the health
// issue, while the two posts set a recommendation and open the task page, where the choice is
// still the player's.
void _on_resident_story_action_pressed(MainScreen& main) {
    KitButton* button = main.residents_ui.resident_story_action;
    if (button == nullptr) return;
    const QString action = button->property("action_id").toString();
    const QString resident = button->property("resident_id").toString();
    const QString task = button->property("task_id").toString();
    if (action == QLatin1String("treat")) {
        main._open_resident_issue(resident, QStringLiteral("health"));
    } else if (action == QLatin1String("assign_guard") || action == QLatin1String("assign_cook")) {
        // Both ids are needed to recommend a post, so an incomplete action does nothing.
        if (resident.isEmpty() || task.isEmpty()) return;
        main.recommended_status_task_id = task;
        main._open_resident_tasks(resident);
    }
}

// Writes the food line and then the threat line. On the first call that order also puts food on
// the left.
void _refresh_resident_bottom_summary(MainScreen& main, const Record& assignments) {
    QWidget* row_widget = main.residents_ui.resident_bottom_summary;
    if (row_widget == nullptr) return;
    // The two lines are built once and their texts changed in place after.
    const auto add = [&](const QString& name, const QString& text, const QColor& color) {
        // The object name is the key to the existing label, so a changed name would add a second
        // label beside the old one. The search stays with direct children.
        if (auto* label = row_widget->findChild<KitLabel*>(name, Qt::FindDirectChildrenOnly)) {
            label->setText(text);
            label->set_color(color);
            return;
        }
        KitLabel* label = main._body_label(text);
        label->setObjectName(name);
        label->setWordWrap(false);
        label->set_max_lines(1);
        label->set_elide(true);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->set_color(color);
        row_widget->layout()->addWidget(label);
        // The cast relies on the row layout given to this widget by _build_status_view. Equal
        // stretch shares the width between the two lines, as their own text widths are ignored.
        static_cast<QHBoxLayout*>(row_widget->layout())->setStretchFactor(label, 1);
    };
    add(QStringLiteral("ResidentBottomFood"), main._bottom_food_text(assignments),
        main._bottom_food_shortage() ? MainScreen::COLOR_BRASS : MainScreen::COLOR_MUTED);
    // Pressure exactly at the warning level is no longer calm, which matches the test in
    // _bottom_threat_text. Without a manager or its config calm is false, and the line takes the
    // danger colour.
    const bool calm = main.threat_manager && main.threat_manager->config &&
                      main.threat_manager->pressure < main.threat_manager->config->warning_pressure;
    add(QStringLiteral("ResidentBottomThreat"), main._bottom_threat_text(),
        calm ? MainScreen::COLOR_MUTED : MainScreen::COLOR_DANGER);
}

bool _bottom_food_shortage(MainScreen& main) {
    return main.daily_survival_manager != nullptr && !main._next_supply_shortage().empty();
}

// A forecast shortage is named first, with just the gaps above zero. Otherwise the line tells how
// many days the stock lasts.
QString _bottom_food_text(MainScreen& main, const Record& assignments) {
    DailySurvivalManager* rations = main.daily_survival_manager;
    if (rations == nullptr) return QStringLiteral("明早食水：未知");
    const Record forecast = main._next_supply_shortage();
    if (!forecast.empty()) {
        const qint64 water = rec::get_int(forecast, "water_gap");
        const qint64 food = rec::get_int(forecast, "food_gap");
        if (water > 0 && food > 0)
            return QStringLiteral("明早食水：缺水 %1 份、缺食 %2 份").arg(water).arg(food);
        if (water > 0) return QStringLiteral("明早食水：缺水 %1 份").arg(water);
        if (food > 0) return QStringLiteral("明早食水：缺食 %1 份").arg(food);
    }
    // The estimate puts all the living on normal rations, whatever policy each one has.
    Record policies = Record::object();
    for (const QString& id : main._living_resident_ids())
        policies[to_std(id)] = to_std(DailySurvivalManager::POLICY_NORMAL);
    // Weather scales the water need alone. The food need is lowered by the cooks on duty and by
    // the kitchen's passive saving.
    const int water_need = rations->required_units(QStringLiteral("water"), policies,
                                                   main._weather_water_consumption_multiplier());
    const int food_need = rations->required_units(QStringLiteral("food"), policies, 1.0,
                                                  main._effective_kitchen_cook_units(assignments),
                                                  main._kitchen_passive_food_reduction());
    const auto days = [&](const char* resource, int need) {
        // A need of zero would mean dividing by zero, and that resource sets no limit anyway, so
        // it counts as 99 days.
        if (need <= 0) return 99;
        return std::max(
            0, rations->available_units(QString::fromLatin1(resource), main.inventory) / need);
    };
    // The scarcer resource decides, in whole days. Water 25 at 10 a day gives 2, food 40 at 8 a
    // day gives 5, and the line says 2.
    return QStringLiteral("明早食水：够 %1 天")
        .arg(std::min(days("water", water_need), days("food", food_need)));
}

QString _bottom_threat_text(MainScreen& main) {
    const ThreatManager* threat = main.threat_manager;
    if (threat == nullptr) return QStringLiteral("今晚威胁：未知");
    // Without a config the levels 30 and 60 apply.
    const int warning = threat->config ? threat->config->warning_pressure : 30;
    const int severe = threat->config ? threat->config->severe_warning_pressure : 60;
    // The levels are tested from the highest down, since a high pressure passes the lower tests
    // too. With 30 and 60, a pressure of 45 fails the first test and reads 发现兽踪.
    if (threat->pressure >= severe) return QStringLiteral("今晚威胁：袭击迫近");
    if (threat->pressure >= warning) return QStringLiteral("今晚威胁：发现兽踪");
    if (threat->pressure > 0) return QStringLiteral("今晚威胁：有动静");
    return QStringLiteral("今晚威胁：安静");
}

}  // namespace main_screen_residents
