/*
 * Draws an overlay across its parent in which the player hands out rations on a short morning,
 * choosing one policy per resident and resource. A report fills the rows through show_shortage,
 * and follow_report carries later stock changes for the same day into them. Clicks go through
 * select_policy into the shared selections record, and _refresh then recomputes usage, repaints
 * the buttons and decides whether confirmation is allowed. The current report drives all of this:
 * once it is empty, updates and refreshes do nothing until show_shortage supplies another.
 * Confirming only emits the selected policies; settling the day and closing the overlay are left
 * to the receiver.
 */
#include "survival/ration_shortage_dialog.h"

#include "survival/daily_survival_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/layers.h"
#include "ui/pixel_font.h"
#include "ui/style_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The dialog's own palette.
const QColor SURFACE = QColor(0x242829);
const QColor LIGHT_SURFACE = QColor(0x303536);
const QColor BRASS = QColor(0xb79959);
const QColor TEXT = QColor(0xeee9dc);
const QColor MUTED = QColor(0xaaa99f);
const QColor DANGER = QColor(0xd06f5f);
const QColor SELECTED_BACKGROUND = QColor(0x3b403e);
const QColor UNSELECTED_BORDER = QColor(0x555958);
const QColor HOVER_SURFACE = QColor(0x363c3a);

// Its own small sizes, in canvas pixels.
constexpr int BUTTON_HEIGHT = 60;
constexpr int BUTTON_TEXT = 20;
constexpr int TITLE_TEXT = 32;
constexpr int HINT_TEXT = 20;
constexpr int HEADING_TEXT = 24;
constexpr int NAME_TEXT = 21;
constexpr int USAGE_TEXT = 19;
constexpr int PANEL_MIN_WIDTH = 900;
constexpr int PANEL_MAX_WIDTH = 960;
// Used both as the layout's margin and in _fit_parent's height sum, so the two agree on the space
// around the panel.
constexpr int OUTER_MARGIN = 60;

const QString HINT_TEXT_DEFAULT =
    QStringLiteral("库存无法满足全部正常配给。请分别安排饮水和食物，确认后才会完成今日结算。");

StyleBox box(const QColor& background, const QColor& border, int border_width, int radius) {
    StyleBox style;
    style.background = background;
    style.border = border;
    style.border_width = QMargins(border_width, border_width, border_width, border_width);
    style.radius = CornerRadii::all(radius);
    return style;
}

// A policy button's normal face: brass on the raised surface when chosen.
StyleBox policy_face(bool selected) {
    // Both faces share the same border width and radius, so choosing a policy recolours the button
    // without changing its outline.
    return selected ? box(SELECTED_BACKGROUND, BRASS, 2, 8)
                    : box(LIGHT_SURFACE, UNSELECTED_BORDER, 2, 8);
}

// The radius must match the one inside the given normal face, because the hover, pressed and
// disabled faces are built from it here. The button comes back without a parent; the caller has to
// give it one.
KitButton* make_button(const QString& text, int radius, const StyleBox& normal) {
    auto* button = new KitButton(text);
    pixel_font::set_text_size(button, BUTTON_TEXT);
    button->set_face(KitButton::Face::Normal, normal);
    button->set_face(KitButton::Face::Hover, box(HOVER_SURFACE, BRASS, 2, radius));
    button->set_face(KitButton::Face::Pressed, box(BRASS, BRASS, 2, radius));
    button->set_face(KitButton::Face::Disabled, box(LIGHT_SURFACE, UNSELECTED_BORDER, 2, radius));
    button->set_text_color(KitButton::Face::Normal, TEXT);
    button->set_text_color(KitButton::Face::Hover, TEXT);
    button->set_text_color(KitButton::Face::Pressed, SURFACE);
    button->set_text_color(KitButton::Face::Disabled, MUTED);
    return button;
}

QString capitalised(const QString& id) {
    if (id.isEmpty()) return id;
    return id.left(1).toUpper() + id.mid(1);
}

// The resource id leads and is closed by a colon, so _rebuild_section can drop one resource's
// buttons by prefix. The colon also keeps an id that merely begins with another id from matching.
QString button_key(const QString& resource_id, const QString& resident_id,
                   const QString& policy_id) {
    return resource_id + QLatin1Char(':') + resident_id + QLatin1Char(':') + policy_id;
}

}  // namespace

// An id without a label is returned as it is, so the player sees the raw id rather than a blank.
QString RationShortageDialog::resource_label(const QString& resource_id) {
    if (resource_id == QStringLiteral("water")) return QStringLiteral("饮水");
    if (resource_id == QStringLiteral("food")) return QStringLiteral("食物");
    return resource_id;
}

QString RationShortageDialog::policy_label(const QString& policy_id) {
    if (policy_id == game_ids::POLICY_NORMAL) return QStringLiteral("正常");
    if (policy_id == game_ids::POLICY_CONSERVE) return QStringLiteral("节省");
    if (policy_id == game_ids::POLICY_WITHHOLD) return QStringLiteral("停供");
    return policy_id;
}

// The widgets have to be built before _fit_parent, which uses the panel and the scroll area
// without checking them. Without a parent there is nothing to watch or fill, so both steps are
// skipped.
RationShortageDialog::RationShortageDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RationShortageDialog"));
    set_draw_layer(this, DRAW_LAYER);
    setAttribute(Qt::WA_NoMousePropagation);
    _build();
    if (parent != nullptr) {
        parent->installEventFilter(this);
        _fit_parent();
    }
    // An explicit hide keeps the overlay from appearing together with its parent; it waits for
    // show_shortage.
    hide();
}

void RationShortageDialog::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(OUTER_MARGIN, OUTER_MARGIN, OUTER_MARGIN, OUTER_MARGIN);
    outer->addStretch(1);

    panel_ = new StylePanel(box(SURFACE, BRASS, 2, 14), this);
    panel_->setObjectName(QStringLiteral("RationPanel"));
    panel_->setMinimumWidth(PANEL_MIN_WIDTH);
    auto* panel_layout = new QVBoxLayout(panel_);
    panel_layout->setContentsMargins(36, 32, 36, 32);
    panel_layout->setSpacing(18);

    title_label_ = KitLabel::make(QString(), TITLE_TEXT, BRASS);
    title_label_->setObjectName(QStringLiteral("RationTitle"));
    panel_layout->addWidget(title_label_);
    hint_label_ = KitLabel::make(HINT_TEXT_DEFAULT, HINT_TEXT, MUTED);
    hint_label_->setObjectName(QStringLiteral("RationHint"));
    hint_label_->setWordWrap(true);
    panel_layout->addWidget(hint_label_);

    scroll_ = new QScrollArea(panel_);
    scroll_->setObjectName(QStringLiteral("RationScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel shows through the list.
    scroll_->viewport()->setAutoFillBackground(false);
    // The bar's look is set once here; nothing restyles it later.
    scroll_->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: #303536; width: 12px; margin: 0; border-radius: 6px; }"
        "QScrollBar::handle:vertical { background: #555958; min-height: 60px; border-radius: 6px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("RationScrollContent"));
    auto* content_layout = new QVBoxLayout(content);
    content_layout->setContentsMargins(0, 0, 0, 0);
    content_layout->setSpacing(22);
    // Frames, layouts and usage lines are made once and kept for the dialog's life. Only the
    // headings and resident rows are replaced, by _rebuild_section, which relies on the usage line
    // already standing in the layout.
    for (const QString& resource : RESOURCE_IDS) {
        Section section;
        section.frame = new StylePanel(box(SELECTED_BACKGROUND, Qt::transparent, 0, 10), content);
        section.frame->setObjectName(capitalised(resource) + QStringLiteral("RationSection"));
        section.layout = new QVBoxLayout(section.frame);
        section.layout->setContentsMargins(20, 16, 20, 16);
        section.layout->setSpacing(10);
        section.usage = KitLabel::make(QString(), USAGE_TEXT, MUTED);
        section.usage->setObjectName(capitalised(resource) + QStringLiteral("Usage"));
        section.layout->addWidget(section.usage);
        content_layout->addWidget(section.frame);
        sections_.insert(resource, section);
    }
    content_layout->addStretch(1);  // spare height stays below the sections
    scroll_->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget turns it on; the panel shows through
    // Lets eventFilter see the list's layout requests, which is how a change in row height leads
    // to a new fit.
    content->installEventFilter(this);
    panel_layout->addWidget(scroll_, 1);

    StyleBox confirm_face = box(SELECTED_BACKGROUND, BRASS, 2, 10);
    confirm_face.content_margin = QMargins(24, 0, 24, 0);
    confirm_button_ = make_button(QStringLiteral("确认今日配给"), 10, confirm_face);
    confirm_button_->setParent(panel_);
    confirm_button_->setObjectName(QStringLiteral("ConfirmRationButton"));
    confirm_button_->setMinimumHeight(BUTTON_HEIGHT);
    connect(confirm_button_, &QPushButton::clicked, this,
            [this] { emit allocation_confirmed(get_selected_policies()); });
    panel_layout->addWidget(confirm_button_);

    // Centred between stretches rather than by alignment: a column asks an aligned item for its
    // height at the column's whole width, and the wrapping hint is shorter there than in the
    // panel, so on a wide screen the confirmation came to lie over the last rows.
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    centre->addWidget(panel_);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(1);
}

bool RationShortageDialog::eventFilter(QObject* watched, QEvent* event) {
    // The overlay copies its parent's rectangle by hand, so it must follow each resize. This runs
    // while hidden too, which keeps the geometry current for the next show.
    if (watched == parentWidget() && event->type() == QEvent::Resize) _fit_parent();
    // Rows or text sizes changed (large text switched while shown): the list is fitted again.
    if (watched == scroll_->widget() && event->type() == QEvent::LayoutRequest && isVisible())
        _fit_parent();
    // Events are only watched here: the base filter returns false, so the parent and the list
    // still handle them.
    return QWidget::eventFilter(watched, event);
}

// Shown while its screen is still hidden (a Continue into a short morning), the list's rows
// were not yet counted by the layouts: it is fitted again once they are on screen.
void RationShortageDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _fit_parent();
}

void RationShortageDialog::_fit_parent() {
    QWidget* host = parentWidget();
    if (host == nullptr) return;
    setGeometry(host->rect());
    // The panel follows the host's width between its two limits, less 40 pixels a side: a host
    // 1000 wide gives 920, one of 1920 is capped at 960, and anything under 980 stays at 900.
    panel_->setFixedWidth(
        std::max(PANEL_MIN_WIDTH, std::min(host->width() - 2 * 40, PANEL_MAX_WIDTH)));
    // The rows scroll once the panel would outgrow the screen.
    const int wanted = scroll_->widget()->sizeHint().height();
    // The list first gets its full height so that the panel's size hint contains exactly that
    // amount; subtracting it leaves the title, hint, button and margins. With 900 wanted and a
    // hint of 1200, those take 300. A host 1080 high then has room for 1080 - 120 - 300 = 660, so
    // the list is cut to 660 and scrolls.
    scroll_->setFixedHeight(wanted);
    const int chrome = panel_->layout()->sizeHint().height() - wanted;
    // The list keeps at least 240 pixels of room however low the host is, so some rows can still
    // be reached by scrolling.
    const int room = std::max(240, host->height() - 2 * OUTER_MARGIN - chrome);
    scroll_->setFixedHeight(std::min(wanted, room));
}

void RationShortageDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.03f, 0.04f, 0.04f, 0.92f));
}

// The overlay takes every tap while shown; nothing beneath it reacts.
void RationShortageDialog::mousePressEvent(QMouseEvent* event) { event->accept(); }
void RationShortageDialog::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void RationShortageDialog::wheelEvent(QWheelEvent* event) { event->accept(); }

// Read from the report each time rather than stored, so the answer for a resource can change as
// soon as follow_report swaps the report.
bool RationShortageDialog::_is_short(const QString& resource_id) const {
    return rec::get_flag(rec::get_record(current_report, "shortage"), to_std(resource_id));
}

int RationShortageDialog::_policy_units(const QString& resource_id,
                                        const QString& policy_id) const {
    const Record units =
        rec::get_record(rec::get_record(current_report, "policy_units"), to_std(resource_id));
    // Clamped before narrowing to int, so a figure from a report can neither overflow nor turn
    // negative and hide usage elsewhere in the sum: -3 counts as 0 and 2000000 as 1000000.
    return int(std::clamp<qint64>(rec::get_int(units, to_std(policy_id)), 0, 1000000));
}

// The kitchen saving counts once against the whole morning's food, so callers must pass the sum
// over residents, never one resident's units. Other resources pass through unchanged.
qint64 RationShortageDialog::effective_usage(const QString& resource_id, qint64 raw_units) const {
    if (resource_id != game_ids::RESOURCE_FOOD) return raw_units;
    return DailySurvivalManager::food_units_after_kitchen_saving(
        raw_units, rec::get_int(current_report, "food_units_saved"));
}

// Starts afresh: earlier choices and any error text are dropped. The report must be stored before
// the sections are built, since every helper below reads it from the member. The names are kept so
// follow_report can rebuild rows without being given them again.
void RationShortageDialog::show_shortage(const Record& report,
                                         const QMap<QString, QString>& names) {
    current_report = report.is_object() ? report : Record::object();
    resident_names = names;
    selections = Record::object();
    title_label_->setText(
        QStringLiteral("第%1天 · 食水短缺").arg(rec::get_int(current_report, "absolute_day")));
    hint_label_->setText(HINT_TEXT_DEFAULT);
    for (const QString& resource : RESOURCE_IDS) {
        // The rebuild comes first because it writes the starting entry for each resident, which
        // the next call then raises where the stock allows.
        _rebuild_section(resource);
        _choose_initial_policies(resource);
    }
    _refresh();
    show();
    _fit_parent();  // after show: children never shown yet do not count in the layouts
}

// Keeps the player's choices where they still make sense. For the same day, a resource is reset
// only if the resident list or its short flag changed; a mere change in the stock figure leaves
// the choices alone. Without a current report nothing happens, so a closed dialog is not reopened
// from here.
void RationShortageDialog::follow_report(const Record& report) {
    if (current_report.empty() || !report.is_object() || report.empty()) return;
    if (rec::get_int(report, "absolute_day") != rec::get_int(current_report, "absolute_day")) {
        // A different day is a new shortage, so no choice carries over.
        show_shortage(report, resident_names);
        return;
    }
    // Copied before the member is overwritten, because the old resident list and short flags are
    // compared with the new ones below.
    const Record before = current_report;
    current_report = report;
    // The comparison respects order, so the same residents listed differently also cause a
    // rebuild; rows stand in report order.
    const bool same_residents = rec::get_string_list(before, "resident_ids") ==
                                rec::get_string_list(current_report, "resident_ids");
    const Record was_short = rec::get_record(before, "shortage");
    for (const QString& resource : RESOURCE_IDS) {
        if (same_residents && rec::get_flag(was_short, to_std(resource)) == _is_short(resource))
            continue;
        // If water was short and a delivery now covers it, this replaces the choices with normal
        // rations and disabled buttons. The other resource keeps its choices if its own flag did
        // not change.
        _rebuild_section(resource);
        _choose_initial_policies(resource);
    }
    // Needed even when no section was rebuilt, since the stock or unit figures may have moved and
    // confirmation depends on them.
    _refresh();
}

// Expects an id from RESOURCE_IDS: the lookup would insert an empty section for any other, without
// a layout to work on.
void RationShortageDialog::_rebuild_section(const QString& resource_id) {
    Section& section = sections_[resource_id];
    // Old rows leave the tree at once so their names can be taken again.
    for (QWidget* widget : section.rebuilt) {
        section.layout->removeWidget(widget);
        widget->hide();
        widget->setParent(nullptr);
        // Deletion waits for the event loop, so a row is not destroyed beneath a handler that is
        // still running.
        widget->deleteLater();
    }
    section.rebuilt.clear();
    // These buttons go with their rows, so their entries must go as well, or _refresh and
    // policy_button would reach deleted widgets. The other resource's entries stay.
    for (auto it = buttons_.begin(); it != buttons_.end();) {
        if (it.key().startsWith(resource_id + QLatin1Char(':')))
            it = buttons_.erase(it);
        else
            ++it;
    }

    KitLabel* heading =
        KitLabel::make(resource_label(resource_id) + QStringLiteral("分配"), HEADING_TEXT, BRASS);
    heading->setObjectName(capitalised(resource_id) + QStringLiteral("Heading"));
    // Index 0 puts the heading above the lasting usage line; the rows are appended after it.
    section.layout->insertWidget(0, heading);
    heading->show();  // counts in the layout before the dialog is shown
    section.rebuilt.append(heading);

    const bool is_short = _is_short(resource_id);
    Record chosen = Record::object();
    const QStringList resident_ids = rec::get_string_list(current_report, "resident_ids");
    for (const QString& resident_id : resident_ids) {
        auto* row = new QWidget(section.frame);
        row->setObjectName(capitalised(resource_id) + QLatin1Char('_') + resident_id +
                           QStringLiteral("RationRow"));
        auto* row_layout = new QHBoxLayout(row);
        row_layout->setContentsMargins(0, 0, 0, 0);
        row_layout->setSpacing(12);
        KitLabel* name =
            KitLabel::make(resident_names.value(resident_id, resident_id), NAME_TEXT, TEXT);
        row_layout->addWidget(name, 1);
        for (const QString& policy : POLICY_IDS) {
            KitButton* button = make_button(policy_label(policy), 8, policy_face(false));
            button->setParent(row);
            button->setObjectName(resource_id + QLatin1Char('_') + resident_id + QLatin1Char('_') +
                                  policy);
            button->setFixedHeight(BUTTON_HEIGHT);
            // A covered resource shows its rows for information only; they stand at normal and
            // cannot be clicked.
            button->setEnabled(is_short);
            // The ids are captured by value because the loop variables are gone by the time of a
            // click.
            connect(button, &QPushButton::clicked, this, [this, resource_id, resident_id, policy] {
                select_policy(resource_id, resident_id, policy);
            });
            row_layout->addWidget(button, 1);
            buttons_.insert(button_key(resource_id, resident_id, policy), button);
        }
        section.layout->addWidget(row);
        row->show();
        section.rebuilt.append(row);
        // A short resource starts with everybody withheld, which uses nothing, and
        // _choose_initial_policies raises residents from there. A covered one starts at normal.
        chosen[to_std(resident_id)] = to_std(is_short ? game_ids::POLICY_WITHHOLD : game_ids::POLICY_NORMAL);
    }
    // Replaces the resource's whole record, so residents no longer in the report also leave the
    // allocation.
    selections[to_std(resource_id)] = chosen;
}

// Proposes an opening allocation that fits the stock. It must follow _rebuild_section, whose
// withhold entries stand for anyone not reached here.
void RationShortageDialog::_choose_initial_policies(const QString& resource_id) {
    if (!_is_short(resource_id)) return;
    const std::string key = to_std(resource_id);
    const QStringList resident_ids = rec::get_string_list(current_report, "resident_ids");
    const int conserve = _policy_units(resource_id, game_ids::POLICY_CONSERVE);
    const qint64 available = rec::get_int(rec::get_record(current_report, "available"), key);
    Record& chosen = selections[key];
    // Widened before multiplying, since up to 1000000 units times a long resident list would
    // overflow an int. With four residents at 2 units of water and 9 in stock, 8 fits and
    // everybody gets conserve.
    if (effective_usage(resource_id, qint64(conserve) * resident_ids.size()) <= available) {
        for (const QString& id : resident_ids) chosen[to_std(id)] = to_std(game_ids::POLICY_CONSERVE);
        return;
    }
    // Conserve greedily in report order; whoever would push past the stock keeps withhold.
    qint64 running = 0;
    for (const QString& id : resident_ids) {
        // Stopping at the first miss is enough because each resident costs the same. With four
        // residents at 2 units of water and 5 in stock, the sum goes 2, 4, then 6 is too much: the
        // first two conserve and the last two stay withheld.
        if (effective_usage(resource_id, running + conserve) > available) break;
        chosen[to_std(id)] = to_std(game_ids::POLICY_CONSERVE);
        running += conserve;
    }
}

// Unknown resources, policies and residents are ignored, so no stray entry can enter the
// allocation through here.
void RationShortageDialog::select_policy(const QString& resource_id, const QString& resident_id,
                                         const QString& policy_id) {
    if (!RESOURCE_IDS.contains(resource_id) || !POLICY_IDS.contains(policy_id)) return;
    const std::string key = to_std(resource_id);
    const Record current = rec::get_record(selections, key);
    if (!current.contains(to_std(resident_id))) return;
    // A resource that is not short is always given at normal rations.
    if (!_is_short(resource_id)) return;
    // A choice beyond the stock is still accepted; _refresh then blocks confirmation. This lets
    // the player raise one resident first and lower another afterwards.
    selections[key][to_std(resident_id)] = to_std(policy_id);
    _refresh();
}

void RationShortageDialog::_set_hint_danger(bool danger) {
    hint_label_->set_color(danger ? DANGER : MUTED);
}

// Derives everything shown from the report and the selections, so it has to run after either
// changes. It also returns the hint to its muted colour, which means set_error must come after it
// to stay visible.
void RationShortageDialog::_refresh() {
    if (current_report.empty()) return;
    _set_hint_danger(false);
    bool valid = true;
    for (const QString& resource : RESOURCE_IDS) {
        const std::string key = to_std(resource);
        const Record chosen = rec::get_record(selections, key);
        qint64 raw = 0;  // wide: a saved report may hold many residents and big unit counts
        for (auto it = chosen.begin(); it != chosen.end(); ++it) {
            const QString resident_id = to_qstring(it.key());
            const QString policy = rec::to_text(it.value());
            raw += _policy_units(resource, policy);
            for (const QString& candidate : POLICY_IDS) {
                // The lookup gives null when no such button exists, and that candidate is skipped.
                if (KitButton* button =
                        buttons_.value(button_key(resource, resident_id, candidate))) {
                    button->set_face(KitButton::Face::Normal, policy_face(candidate == policy));
                    button->set_selected(candidate == policy);
                }
            }
        }
        // The saving is taken off after the residents are summed; applied per resident it would be
        // counted several times.
        const qint64 usage = effective_usage(resource, raw);
        const qint64 available = rec::get_int(rec::get_record(current_report, "available"), key);
        KitLabel* line = sections_[resource].usage;
        if (_is_short(resource)) {
            const qint64 normal =
                rec::get_int(rec::get_record(current_report, "normal_required"), key);
            line->setText(QStringLiteral("%1短缺：正常需要 %2，库存 %3，当前分配 %4")
                              .arg(resource_label(resource))
                              .arg(normal)
                              .arg(available)
                              .arg(usage));
        } else {
            line->setText(QStringLiteral("%1充足：将自动正常配给，消耗 %2 / 库存 %3")
                              .arg(resource_label(resource))
                              .arg(usage)
                              .arg(available));
        }
        // Using exactly the stock is allowed: 5 of 5 passes, while 6 of 5 turns the line red. One
        // resource over its stock is enough to disable confirmation for both.
        const bool over = usage > available;
        if (over) valid = false;
        line->set_color(over ? DANGER : MUTED);
    }
    confirm_button_->setEnabled(valid);
}

// Emptying the report makes follow_report ignore later stock changes. The selections remain until
// show_shortage replaces them.
void RationShortageDialog::hide_dialog() {
    hide();
    current_report = Record::object();
}

// Puts the message in place of the hint. The text stays until the next show_shortage, while any
// _refresh takes back the danger colour.
void RationShortageDialog::set_error(const QString& message) {
    hint_label_->setText(message);
    _set_hint_danger(true);
}

// Gives null when the report in use has no row for that resident. A rebuild deletes the buttons,
// so the pointer should not be kept across one.
QPushButton* RationShortageDialog::policy_button(const QString& resource_id,
                                                 const QString& resident_id,
                                                 const QString& policy_id) const {
    return buttons_.value(button_key(resource_id, resident_id, policy_id));
}
