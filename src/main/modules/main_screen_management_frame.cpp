// The management tab's frame: backdrop, the scrolling column with its section switch and pages,
// the dock with the end-of-day button that stays in reach, and the width rule.

#include "main/modules/main_screen_management.h"
#include "main/modules/main_screen_management_panels.h"

#include "main/main_screen.h"

#include "ui/fill_parent.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/pixel_font.h"
#include "ui/pointer_mode.h"
#include "ui/style_panel.h"
#include "ui/tinted_picture.h"

#include <QEvent>
#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace main_screen_management {

namespace {

const QColor PANEL_BACKGROUND = QColor(0x121718);
const QColor DOCK_FACE = QColor(0x111617);
const QString DAWN_ICON = QStringLiteral("assets/game/state_icons/icon_time_dawn_v1.png");

// The tab's panel: redraws the tab when it comes into view with changes it missed, and
// re-applies the width rule on every resize.
class ManagementPanel : public QWidget {
public:
    // Holds `main` by reference, so the screen has to outlive the panel. The panel has no parent
    // yet; `_build_management_view` hands it to its caller that way.
    explicit ManagementPanel(MainScreen& main) : main_(main) {
        setObjectName(QStringLiteral("ManagementView"));
        setAttribute(Qt::WA_StyledBackground, false);
        // Auto-fill paints the palette's Window role, so the colour set below is what fills the
        // panel. With auto-fill off, that palette entry alone would paint nothing.
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, PANEL_BACKGROUND);
        setPalette(colours);
    }

protected:
    // What changed while the tab was put away is drawn as it comes back.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (main_._view_stale(MainScreen::VIEW_MANAGEMENT)) refresh_management_tab(main_);
    }
    // Resizes can arrive before the night briefing exists; `_refresh_management_layout` returns
    // early then, so no check is needed here.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        main_._refresh_management_layout();
    }

private:
    MainScreen& main_;
};

// Setting the bars still moves the page although both are kept out of sight: the policy hides a
// bar but leaves its range and value working.
void scroll_to_top(MainScreen& main) {
    QScrollArea* scroll = main.management_ui.management_scroll;
    if (!scroll) return;
    scroll->verticalScrollBar()->setValue(0);
    scroll->horizontalScrollBar()->setValue(0);
}

// The page's top, then the focus when one was asked for.
void scroll_to_start(MainScreen& main, QWidget* focus) {
    // Going to the top first makes the result independent of the old position.
    // `ensureWidgetVisible` then scrolls no further than it must, so a focus that already fits in
    // the first screenful leaves the page at its top.
    scroll_to_top(main);
    if (focus && main.management_ui.management_scroll)
        main.management_ui.management_scroll->ensureWidgetVisible(focus);
}

// All faces derive from one brass: `lighter(115)` is 15% brighter for hover, `darker(120)` divides
// the brightness by 1.2 for pressed. Faces not set here stay as `main._button` made them.
void style_primary(MainScreen& main, KitButton* button) {
    const QColor brass_light = MainScreen::COLOR_BRASS.lighter(115);
    button->set_face(KitButton::Face::Normal,
                     main._button_style(MainScreen::COLOR_BRASS, brass_light));
    button->set_face(KitButton::Face::Hover, main._button_style(brass_light, brass_light));
    button->set_face(KitButton::Face::Pressed,
                     main._button_style(MainScreen::COLOR_BRASS.darker(120), brass_light));
    for (KitButton::Face face :
         {KitButton::Face::Normal, KitButton::Face::Hover, KitButton::Face::Pressed})
        button->set_text_color(face, MainScreen::COLOR_BACKGROUND);
}

// The page comes back without a parent; the caller must give it one. Its margins are zero because
// the column around the pages already does the spacing.
QWidget* page(const QString& name) {
    auto* view = new QWidget;
    view->setObjectName(name);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    return view;
}

}  // namespace

namespace {

// The page each panel is on: today's page holds the overview, the rations page the rest.
const QString& page_of(unsigned panel) {
    // Expects a single panel bit, not a mask: PANEL_TODAY combined with another bit would fail the
    // equality and land on the survival page.
    return panel == ManagementUi::PANEL_TODAY ? MainScreen::MANAGEMENT_SECTION_OVERVIEW
                                              : MainScreen::MANAGEMENT_SECTION_SURVIVAL;
}

}  // namespace

// A question with a side effect: it also keeps `panels_missed` true to the facts. A hidden page
// records the panel as missed and returns true; otherwise the bit is cleared and false returned,
// so a caller that gets false must really draw, or the change is lost. Before the pages are built
// the lookup gives null, which counts as not put away.
bool panel_put_away(MainScreen& main, unsigned panel) {
    ManagementUi& ui = main.management_ui;
    const QWidget* page = ui.management_section_views.value(page_of(panel));
    // `isHidden` reads the page's own flag, not its ancestors'. The chosen page therefore counts
    // as shown even while the whole tab is out of view; `isVisible` would wrongly mark it as
    // missed then.
    if (page && page->isHidden()) {
        ui.panels_missed |= panel;
        return true;
    }
    ui.panels_missed &= ~panel;
    return false;
}

void refresh_management_tab(MainScreen& main) {
    if (main._redraw_waits(MainScreen::VIEW_MANAGEMENT)) return;
    // Must stay a named local: it lives until the function returns and so spans all four refreshes
    // below. An unnamed temporary would end at its own semicolon.
    const MainScreen::PostMapHold posts(main);
    main._refresh_action_briefing();
    main._refresh_daily_ration_panel();
    main._refresh_night_defense_panel();
    main._refresh_management_overview();
}

// Builds from back to front and fills the maps in `management_ui` as it goes. The order matters:
// pages are registered before their panels are built into them, and the section is chosen last,
// when pages and buttons are both there to switch. The caller receives a parentless panel and must
// place it.
QWidget* _build_management_view(MainScreen& main) {
    ManagementUi& ui = main.management_ui;
    auto* panel = new ManagementPanel(main);

    // Created before the margin, so it is stacked beneath it; siblings added later are drawn on
    // top.
    auto* backdrop = new TintedPicture(panel);
    backdrop->setObjectName(QStringLiteral("ManagementBackdrop"));
    backdrop->set_image_path(MANAGEMENT_BACKDROP_TEXTURE_PATH);
    backdrop->set_fit(TintedPicture::Fit::KeepAspectCovered);
    backdrop->set_tint(QColor::fromRgbF(0.72, 0.70, 0.64));
    backdrop->set_shade(QColor::fromRgbF(0.025, 0.035, 0.034, 0.79));
    pointer_mode::set(backdrop, PointerMode::Ignore);
    keep_filling_parent(backdrop);

    QWidget* margin = main._content_margin();
    margin->setParent(panel);
    margin->setObjectName(QStringLiteral("ManagementPageLayout"));
    keep_filling_parent(margin);
    auto* page_layout = qobject_cast<QVBoxLayout*>(margin->layout());
    // A widget holds one layout at a time, so one of another kind has to be deleted before the new
    // column can be installed. Deleting null is harmless when there was none.
    if (!page_layout) {
        delete margin->layout();
        page_layout = new QVBoxLayout(margin);
    }
    page_layout->setSpacing(18);

    auto* scroll = new QScrollArea(margin);
    scroll->setObjectName(QStringLiteral("ManagementScroll"));
    // The content follows the viewport's width and grows in height with its layout, which is what
    // lets the column rule below work from the viewport's width alone.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by dragging, as every list of the game; no bar.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QString());
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    ui.management_scroll = scroll;
    // Stretch 1 gives the scroll area all spare height. The dock is its sibling, not its content,
    // so it stays at the bottom while the page scrolls.
    page_layout->addWidget(scroll, 1);

    StyleBox dock_face = main._panel_style(DOCK_FACE, MainScreen::COLOR_BRASS, 10, 10, 10, 10);
    // The order is left, top, right, bottom, so only the top edge is 2 wide, marking the dock off
    // from the page above.
    dock_face.border_width = QMargins(1, 2, 1, 1);
    auto* dock = new StylePanel(dock_face, margin);
    dock->setObjectName(QStringLiteral("AdvanceDayDock"));
    dock->setMinimumHeight(152);
    auto* dock_layout = new QVBoxLayout(dock);
    dock_layout->setContentsMargins(22, 18, 22, 18);
    KitButton* advance = main._button(QStringLiteral("结束今天 · 到明早 05:00"),
                                      QStringLiteral("AdvanceToMorningButton"));
    advance->setToolTip(QStringLiteral("结束今日并结算配给、天气与夜间威胁，推进到次日 05:00"));
    main._apply_button_icon(advance, DAWN_ICON, 56);
    style_primary(main, advance);
    MainScreen* screen = &main;
    // The button is its own context object, so the connection ends with it.
    QObject::connect(advance, &QAbstractButton::clicked, advance,
                     [screen] { screen->_request_advance_to_morning(); });
    ui.advance_day_button = advance;
    dock_layout->addWidget(advance);
    page_layout->addWidget(dock);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ManagementContent"));
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(24);
    ui.management_content = content;

    auto* header = new QWidget(content);
    header->setObjectName(QStringLiteral("ManagementPageHeader"));
    auto* header_layout = new QVBoxLayout(header);
    header_layout->setContentsMargins(0, 0, 0, 0);
    KitLabel* title = main._title_label(QStringLiteral("管理"));
    title->setObjectName(QStringLiteral("Title"));
    header_layout->addWidget(title);
    column->addWidget(header);

    auto* navigation = new QWidget(content);
    navigation->setObjectName(QStringLiteral("ManagementSectionNavigation"));
    auto* grid = new QGridLayout(navigation);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    const QList<std::pair<QString, std::pair<QString, QString>>> switches = {
        {MainScreen::MANAGEMENT_SECTION_OVERVIEW,
         {QStringLiteral("ManagementOverviewButton"), QStringLiteral("今日")}},
        {MainScreen::MANAGEMENT_SECTION_SURVIVAL,
         {QStringLiteral("ManagementSurvivalButton"), QStringLiteral("配给")}}};
    int column_index = 0;
    for (const auto& [section, button_text] : switches) {
        KitButton* button = main._button(button_text.second, button_text.first);
        button->setMinimumHeight(104);
        button->set_text_alignment(Qt::AlignCenter);
        button->set_elide_text(true);
        // The lambda outlives this loop and the list it walks, so it needs its own copy of the id;
        // a structured binding also cannot be captured directly before C++20.
        const QString id = section;
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [screen, id] { screen->_select_management_section(id); });
        ui.management_section_buttons.insert(section, button);
        grid->addWidget(button, 0, column_index++);
    }
    column->addWidget(navigation);

    // Three pages against two switches: the development page has no button here and is reached
    // only when its id is passed to `_select_management_section`.
    const QList<std::pair<QString, QString>> pages = {
        {MainScreen::MANAGEMENT_SECTION_OVERVIEW, QStringLiteral("ManagementOverviewSection")},
        {MainScreen::MANAGEMENT_SECTION_SURVIVAL, QStringLiteral("ManagementSurvivalSection")},
        {MainScreen::MANAGEMENT_SECTION_DEVELOPMENT,
         QStringLiteral("ManagementDevelopmentSection")}};
    for (const auto& [section, name] : pages) {
        QWidget* view = page(name);
        view->setParent(content);
        ui.management_section_views.insert(section, view);
        column->addWidget(view);
    }
    // Takes up the height left over when the shown page is shorter than the viewport, so the pages
    // keep to the top instead of spreading out.
    column->addStretch(1);
    scroll->setWidget(content);
    // Repeated on purpose: `setWidget` turns auto-fill on for the widget it takes, which would
    // cover the backdrop.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);

    // The pages' panels; the residents tab adds its own share of today's page when it builds.
    build_overview_panels(
        main, ui.management_section_views.value(MainScreen::MANAGEMENT_SECTION_OVERVIEW));
    build_survival_panels(
        main, ui.management_section_views.value(MainScreen::MANAGEMENT_SECTION_SURVIVAL));

    QPointer<QWidget> guard(panel);
    // The viewport has its real width only once the caller has placed the panel, so the width rule
    // waits for the next turn of the event loop.
    QTimer::singleShot(0, panel, [screen, guard] {
        if (guard) screen->_refresh_management_layout();
    });
    // The page maps are filled by now, so a choice kept from before the build takes effect here,
    // and the other pages are hidden.
    main._select_management_section(main.current_management_section);
    return panel;
}

// Switches visibility first, then catches up on missed redraws, then settles height and scroll
// position. `panel_put_away` judges by the pages' hidden flags, so redrawing before the switch
// would record the new page as put away and draw the old one.
void _select_management_section(MainScreen& main, const QString& section_id) {
    ManagementUi& ui = main.management_ui;
    // Before the tab is built the choice is kept for it; afterwards only a page can be chosen.
    if (ui.management_section_views.isEmpty()) {
        if (MainScreen::MANAGEMENT_SECTION_IDS.contains(section_id))
            main.current_management_section = section_id;
        return;
    }
    if (!ui.management_section_views.contains(section_id)) return;
    main.current_management_section = section_id;
    for (auto it = ui.management_section_views.cbegin(); it != ui.management_section_views.cend();
         ++it)
        it.value()->setVisible(it.key() == section_id);
    // Choosing a page without a button leaves every switch unselected.
    for (auto it = ui.management_section_buttons.cbegin();
         it != ui.management_section_buttons.cend(); ++it)
        main._set_button_selected(it.value(), it.key() == section_id);
    // A page that missed redraws while put away is drawn now, or as the burst under way ends, or
    // as the tab is shown. Drawn now, it changes nothing the other pages show, so they miss
    // nothing by it.
    unsigned on_page = 0;
    for (const unsigned panel : {ManagementUi::PANEL_BRIEFING, ManagementUi::PANEL_RATIONS,
                                 ManagementUi::PANEL_DEFENSE, ManagementUi::PANEL_TODAY})
        if (page_of(panel) == section_id) on_page |= panel;
    // The mask is 0 for the development page, so this block is skipped there.
    if (ui.panels_missed & on_page) {
        const unsigned elsewhere = ui.panels_missed & ~on_page;
        const bool was_stale = main._view_stale(MainScreen::VIEW_MANAGEMENT);
        main._views_changed(MainScreen::VIEW_MANAGEMENT);
        // True only if the tab was up to date before and the redraw happened at once. Example:
        // PANEL_BRIEFING was missed and PANEL_TODAY was not. Drawing the rations page can mark
        // PANEL_TODAY as missed because its page is hidden; restoring `elsewhere` drops that mark
        // and spares a needless redraw later. Had the tab been stale already, the marks would
        // stand for real changes and must stay.
        if (!was_stale && !main._view_stale(MainScreen::VIEW_MANAGEMENT))
            ui.panels_missed = (ui.panels_missed & on_page) | elsewhere;
    }
    // The new page's height at once, so the scroll range fits it before the next paint.
    if (ui.management_content && ui.management_content->layout())
        ui.management_content->layout()->activate();
    // Taken and cleared, so a focus request serves one switch and the next starts at the top. The
    // early returns above leave it pending. As a QPointer it turns null if the widget is deleted
    // before the delayed scroll.
    QPointer<QWidget> focus = ui.section_focus;
    ui.section_focus.clear();
    scroll_to_start(main, focus);
    // Again once the layout has settled on the new page's height.
    MainScreen* screen = &main;
    QPointer<QScrollArea> scroll(ui.management_scroll);
    QTimer::singleShot(0, &main, [screen, scroll, focus] {
        if (scroll) scroll_to_start(*screen, focus);
    });
}

// Safe to repeat: it derives everything from the current viewport width, and does nothing until
// the night briefing and the scroll area exist.
void _refresh_management_layout(MainScreen& main) {
    ManagementUi& ui = main.management_ui;
    if (!ui.night_briefing_panel || !ui.night_briefing_grid || !ui.management_scroll) return;
    // A viewport 1199 wide gives one column and a minimum height of 880, since the parts stack; at
    // 1200 it becomes two columns and 560.
    const bool compact = ui.management_scroll->viewport()->width() < 1200;
    set_grid_columns(ui.night_briefing_grid, compact ? 1 : 2);
    ui.night_briefing_panel->setMinimumHeight(compact ? 880 : 560);
    // Placed now, not at the next layout pass, so a frame drawn next shows the new columns.
    ui.night_briefing_grid->layout()->activate();
    if (ui.management_content && ui.management_content->layout())
        ui.management_content->layout()->activate();
    // Content that was briefly wider than the viewport can leave the page shifted sideways, with
    // no bar to show it. It is reset now and again after pending layout work, which may move it
    // once more.
    ui.management_scroll->horizontalScrollBar()->setValue(0);
    QPointer<QScrollArea> scroll(ui.management_scroll);
    QTimer::singleShot(0, &main, [scroll] {
        if (scroll) scroll->horizontalScrollBar()->setValue(0);
    });
}

}  // namespace main_screen_management
