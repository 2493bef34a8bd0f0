/*
 * Presents the shelter's radio contact as one of four views (roster complete, visitor, distress
 * signal, idle) and turns taps into signals, without changing game data itself. A snapshot is
 * stored, pick_state chooses the view from it, and _draw fills a shared set of widgets that _build
 * made once. Because those widgets are reused, each view has to set or hide them all, or text from
 * the previous one would remain. The action buttons also change meaning, so their handlers look at
 * state_ when tapped. The chosen rescuer outlives a redraw and is checked against every new list
 * of residents.
 */
#include "shelter/liaison_panel.h"

#include "ui/fill_parent.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/mobile_scroll_support.h"
#include "ui/pixel_font.h"
#include "ui/style_panel.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"
#include "ui_LiaisonPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The game's palette. The panel never sees the main screen, so it builds its controls from the
// kit with the shared colours and the standard button's faces.
const QColor BACKGROUND(0x171a1b);
// A QColor made from a plain number ignores the alpha byte, so these colours are all opaque.
const QColor SURFACE(0x242829);
const QColor SURFACE_LIGHT(0x303536);
const QColor BRASS(0xb79959);
const QColor TEXT(0xeee9dc);
const QColor MUTED(0xaaa99f);
const QColor BUTTON_BORDER(0x4b504e);
const QColor BUTTON_HOVER(0x363c3a);
const QColor BUTTON_DISABLED(0x202324);
const QColor BUTTON_DISABLED_BORDER(0x383c3a);
const QColor SELECTED_FACE(0x282d2c);
const QColor PROTOCOL_FACE(0x1d2122);

constexpr int TITLE_TEXT = 52;
constexpr int NAME_TEXT = 40;
constexpr int SECTION_TEXT = 36;
constexpr int BODY_TEXT = 30;
constexpr int LINE_TEXT = 28;
constexpr int BUTTON_TEXT = 32;
constexpr int BUTTON_HEIGHT = 104;
// This is a minimum width. Three such buttons with two gaps of 20 need 790 pixels, which fits the
// 928 left in the widest card after its layout insets of 40 on each side.
constexpr int ACTION_BUTTON_WIDTH = 250;
constexpr int PORTRAIT_SIZE = 240;
constexpr int SCREEN_INSET = 36;
constexpr int CARD_MAX_WIDTH = 1008;

const QChar IDEOGRAPHIC_SPACE(0x3000);

// All four sides start with the same border width; callers that want an accent widen single sides
// of the returned box.
StyleBox flat_box(const QColor& background, const QColor& border, int radius,
                  int border_width = 1) {
    StyleBox box;
    box.background = background;
    box.border = border;
    box.border_width = QMargins(border_width, border_width, border_width, border_width);
    box.radius = CornerRadii::all(radius);
    return box;
}

StyleBox button_face(const QColor& background, const QColor& border) {
    StyleBox box = flat_box(background, border, 4);
    box.content_margin = QMargins(14, 8, 14, 8);
    return box;
}

// The selected look replaces only the normal face and its text colour.
void set_selected_look(KitButton* button, bool selected) {
    StyleBox face =
        selected ? button_face(SELECTED_FACE, BRASS) : button_face(SURFACE_LIGHT, BUTTON_BORDER);
    if (selected) {
        // The thicker left and bottom edges mark the choice by shape as well as by colour.
        face.border_width.setLeft(5);
        face.border_width.setBottom(2);
    }
    button->set_face(KitButton::Face::Normal, face);
    button->set_text_color(KitButton::Face::Normal, selected ? BRASS : TEXT);
    button->set_selected(selected);
}

KitButton* make_button(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new KitButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(BUTTON_HEIGHT);
    pixel_font::set_text_size(button, BUTTON_TEXT);
    // This sets the normal face and its text colour. The other three faces are set once below and
    // are not touched by set_selected_look, so the selection can be changed later without
    // restyling the whole button.
    set_selected_look(button, false);
    button->set_face(KitButton::Face::Hover, button_face(BUTTON_HOVER, BRASS));
    button->set_face(KitButton::Face::Pressed, button_face(BRASS, BRASS));
    button->set_face(KitButton::Face::Disabled,
                     button_face(BUTTON_DISABLED, BUTTON_DISABLED_BORDER));
    button->set_text_color(KitButton::Face::Hover, QColor(Qt::white));
    button->set_text_color(KitButton::Face::Pressed, BACKGROUND);  // dark text on brass
    button->set_text_color(KitButton::Face::Disabled, MUTED);
    return button;
}

QString or_dash(const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; }

}  // namespace

LiaisonPanel::LiaisonPanel(QWidget* parent) : QWidget(parent) {
    // The form object only holds pointers to what it sets up on this widget, so it may go out of
    // scope after the constructor.
    Ui::LiaisonPanel layout;
    layout.setupUi(this);
    setObjectName(QStringLiteral("LiaisonPanel"));
    setAttribute(Qt::WA_NoMousePropagation);
    // resizeEvent uses card_, so the controls must exist before the first resize event arrives.
    _build();
    keep_filling_parent(this);
    hide();
}

void LiaisonPanel::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(SCREEN_INSET, SCREEN_INSET, SCREEN_INSET, SCREEN_INSET);

    // The insets sit on the layouts: a panel's own margins do not survive the first showing
    // inside this tree.
    card_ = new StylePanel(flat_box(SURFACE, BRASS, 14, 2), this);
    card_->setObjectName(QStringLiteral("LiaisonCard"));
    auto* card_layout = new QVBoxLayout(card_);
    card_layout->setContentsMargins(40, 32, 40, 32);
    card_layout->setSpacing(24);

    auto* title_row = new QHBoxLayout;
    title_row->setSpacing(20);
    title_ = KitLabel::make(QString(), TITLE_TEXT, BRASS, QStringLiteral("LiaisonTitle"), card_,
                            KitLabel::Wrap);
    title_row->addWidget(title_, 1);
    close_button_ =
        make_button(QStringLiteral("返回庇护所"), QStringLiteral("LiaisonCloseButton"), card_);
    // The button is wired straight to the signal and works in every state. The panel does not hide
    // itself here; whoever listens to closed() has to do that.
    connect(close_button_, &QPushButton::clicked, this, &LiaisonPanel::closed);
    title_row->addWidget(close_button_, 0, Qt::AlignTop);
    card_layout->addLayout(title_row);

    scroll_ = new QScrollArea(card_);
    scroll_->setObjectName(QStringLiteral("LiaisonScroll"));
    // The body follows the viewport's width, so its labels wrap instead of needing the horizontal
    // bar that is switched off below.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The transparent background is bound to object names, so renaming the scroll area or its body
    // also means changing these selectors.
    scroll_->setStyleSheet(QStringLiteral(
        "QScrollArea#LiaisonScroll, QWidget#LiaisonBody, QWidget#qt_scrollarea_viewport "
        "{ background: transparent; border: none; }"
        "QScrollBar:vertical { background: #303536; width: 12px; margin: 0; border-radius: 6px; }"
        "QScrollBar::handle:vertical { background: #555958; min-height: 60px; border-radius: 6px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    // The body has no parent yet; setWidget at the end of this block hands it to the scroll area,
    // which then owns it.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("LiaisonBody"));
    auto* body_layout = new QVBoxLayout(body);
    body_layout->setContentsMargins(0, 0, 16, 0);
    body_layout->setSpacing(22);

    auto* head = new QHBoxLayout;
    head->setSpacing(28);
    portrait_ = new TintedPicture(body);
    portrait_->setObjectName(QStringLiteral("LiaisonPortrait"));
    portrait_->set_fit(TintedPicture::Fit::KeepAspectCovered);
    portrait_->setFixedSize(PORTRAIT_SIZE, PORTRAIT_SIZE);
    head->addWidget(portrait_, 0, Qt::AlignTop);
    auto* head_text = new QVBoxLayout;
    head_text->setSpacing(10);
    name_ = KitLabel::make(QString(), NAME_TEXT, TEXT, QStringLiteral("LiaisonName"), body,
                           KitLabel::Wrap);
    role_ = KitLabel::make(QString(), BODY_TEXT, BRASS, QStringLiteral("LiaisonRole"), body,
                           KitLabel::Wrap);
    description_ = KitLabel::make(QString(), BODY_TEXT, MUTED, QStringLiteral("LiaisonDescription"),
                                  body, KitLabel::Wrap);
    head_text->addWidget(name_);
    head_text->addWidget(role_);
    head_text->addWidget(description_);
    // The spare height goes below the texts, keeping them level with the top of the portrait.
    head_text->addStretch(1);
    head->addLayout(head_text, 1);
    body_layout->addLayout(head);

    meta_ = KitLabel::make(QString(), BODY_TEXT, TEXT, QStringLiteral("LiaisonMeta"), body,
                           KitLabel::Wrap);
    body_layout->addWidget(meta_);
    carry_ = KitLabel::make(QString(), BODY_TEXT, BRASS, QStringLiteral("LiaisonCarry"), body,
                            KitLabel::Wrap);
    body_layout->addWidget(carry_);

    StyleBox protocol_look = flat_box(PROTOCOL_FACE, BUTTON_BORDER, 6);
    protocol_look.border_width.setLeft(4);
    protocol_box_ = new StylePanel(protocol_look, body);
    protocol_box_->setObjectName(QStringLiteral("LiaisonProtocol"));
    auto* protocol_layout = new QVBoxLayout(protocol_box_);
    protocol_layout->setContentsMargins(28, 22, 28, 22);
    protocol_text_ =
        KitLabel::make(QString(), LINE_TEXT, TEXT, QStringLiteral("LiaisonProtocolText"),
                       protocol_box_, KitLabel::Wrap);
    protocol_layout->addWidget(protocol_text_);
    body_layout->addWidget(protocol_box_);

    // A widget of its own, not a bare layout, so the heading and the whole grid can be shown or
    // hidden in one call.
    rescuer_section_ = new QWidget(body);
    rescuer_section_->setObjectName(QStringLiteral("LiaisonRescuerSection"));
    auto* rescuer_layout = new QVBoxLayout(rescuer_section_);
    rescuer_layout->setContentsMargins(0, 8, 0, 0);
    rescuer_layout->setSpacing(16);
    KitLabel* rescuer_title =
        KitLabel::make(QString(), SECTION_TEXT, TEXT, QStringLiteral("LiaisonRescuerTitle"),
                       rescuer_section_, KitLabel::Wrap);
    rescuer_title->setText(QStringLiteral("选择营救人员"));
    rescuer_layout->addWidget(rescuer_title);
    rescuer_grid_ = new QGridLayout;
    rescuer_grid_->setHorizontalSpacing(16);
    rescuer_grid_->setVerticalSpacing(16);
    // Equal stretch makes both columns share the width evenly, whatever the length of the names.
    rescuer_grid_->setColumnStretch(0, 1);
    rescuer_grid_->setColumnStretch(1, 1);
    rescuer_layout->addLayout(rescuer_grid_);
    body_layout->addWidget(rescuer_section_);
    body_layout->addStretch(1);

    scroll_->setWidget(body);
    // Only the scroll area stretches, so the title and the action row stay in view while long
    // content scrolls between them.
    card_layout->addWidget(scroll_, 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(20);
    actions->addStretch(1);
    // The texts given here are placeholders: a button's text is set anew by _set_button each time
    // a view shows it.
    secondary_button_ =
        make_button(QStringLiteral("次操作"), QStringLiteral("LiaisonSecondaryButton"), card_);
    cancel_button_ =
        make_button(QStringLiteral("拒绝"), QStringLiteral("LiaisonCancelButton"), card_);
    primary_button_ =
        make_button(QStringLiteral("主操作"), QStringLiteral("LiaisonPrimaryButton"), card_);
    // The list gives the order from left to right. Hidden buttons take no room, so with the
    // stretches on both sides a lone primary button ends up centred.
    for (KitButton* button : {secondary_button_, cancel_button_, primary_button_}) {
        button->setMinimumWidth(ACTION_BUTTON_WIDTH);
        actions->addWidget(button);
    }
    actions->addStretch(1);
    card_layout->addLayout(actions);
    connect(primary_button_, &QPushButton::clicked, this, &LiaisonPanel::_on_primary);
    connect(secondary_button_, &QPushButton::clicked, this, &LiaisonPanel::_on_secondary);
    connect(cancel_button_, &QPushButton::clicked, this, &LiaisonPanel::_on_cancel);

    outer->addWidget(card_, 1, Qt::AlignHCenter);
    // This has to come after all the controls are in place. Rescuer buttons are created later, so
    // _draw_rescuers prepares each of them itself.
    MobileScrollSupport::prepare_tree(this);
}

void LiaisonPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A panel 1080 wide gives 1080 - 72 = 1008, exactly the cap; 600 gives 528. Below 72 the
    // result would be negative, so it stops at 0.
    card_->setFixedWidth(std::max(0, std::min(width() - 2 * SCREEN_INSET, CARD_MAX_WIDTH)));
}

void LiaisonPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // At 0.94 opacity a faint trace of the view behind still shows through.
    painter.fillRect(rect(), QColor::fromRgbF(0.03f, 0.04f, 0.04f, 0.94f));
}

// The panel takes every tap while shown; nothing behind it reacts.
void LiaisonPanel::mousePressEvent(QMouseEvent* event) { event->accept(); }
void LiaisonPanel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
// An ignored wheel event would travel on to the parent and could scroll something behind the
// panel.
void LiaisonPanel::wheelEvent(QWheelEvent* event) { event->accept(); }

// The order of the checks is the priority: a completed roster wins over everything, and a visitor
// hides a signal that is pending at the same time. The signal's view returns once a snapshot
// arrives without the visitor.
QString LiaisonPanel::pick_state(const Record& snapshot) {
    if (rec::get_flag(snapshot, "all_recruited")) return STATE_COMPLETED;
    if (!rec::get_record(snapshot, "pending_visitor").empty()) return STATE_VISITOR;
    if (!rec::get_record(snapshot, "pending_signal").empty()) return STATE_SIGNAL;
    return STATE_IDLE;
}

int LiaisonPanel::living_count() const {
    // Every entry counts, eligible or not, so this list serves both as the choice of rescuers and
    // as the number of residents shown beside the beds.
    return static_cast<int>(rec::get_list(snapshot_, "_rescuers").size());
}

void LiaisonPanel::show_with_snapshot(const Record& snapshot) {
    // Anything that is not an object is replaced by an empty one, so the lookups below always have
    // an object to read.
    snapshot_ = snapshot.is_object() ? snapshot : Record::object();
    state_ = pick_state(snapshot_);
    // Drawing comes before showing, so the panel does not appear with the texts of an earlier
    // visit.
    _draw();
    show();
    // A disabled button cannot hold the focus; the next one in line takes it.
    for (KitButton* button : {primary_button_, secondary_button_}) {
        // isVisibleTo asks whether the button is hidden within the panel, which holds even if one
        // of the panel's own parents is not visible yet. With a visitor who cannot be accepted but
        // can be helped, the focus goes to the secondary button.
        if (button->isVisibleTo(this) && button->isEnabled()) {
            button->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void LiaisonPanel::refresh_with_snapshot(const Record& snapshot) {
    // While the panel is hidden the new snapshot is dropped, not stored, because the next showing
    // brings its own. Unlike show_with_snapshot, a refresh leaves the keyboard focus alone.
    if (!isVisible()) return;
    snapshot_ = snapshot.is_object() ? snapshot : Record::object();
    state_ = pick_state(snapshot_);
    _draw();
}

void LiaisonPanel::_draw() {
    // Only the idle view shows this box again, so the other three need not hide it.
    protocol_box_->hide();
    if (state_ == STATE_COMPLETED)
        _draw_completed();
    else if (state_ == STATE_VISITOR)
        _draw_visitor();
    else if (state_ == STATE_SIGNAL)
        _draw_signal();
    else
        _draw_idle();
}

void LiaisonPanel::_set_text(KitLabel* label, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());  // an empty line leaves no gap
}

void LiaisonPanel::_set_button(KitButton* button, const QString& text, bool enabled,
                               const QString& tooltip) {
    button->setText(text);
    button->setEnabled(enabled);
    // The tooltip is overwritten on every call, so a reason for blocking does not linger from an
    // earlier state. Showing the button matters too, since the idle and completed views hide two
    // of the three.
    button->setToolTip(tooltip);
    button->show();
}

void LiaisonPanel::_set_portrait(const QString& path) {
    const QImage image = TextureCache::shared().load(path);
    portrait_->set_image(image);
    // A null image hides the portrait and lets the text use its room. The completed view passes an
    // empty path for exactly this effect.
    portrait_->setVisible(!image.isNull());
}

// The request to expand depends on the has_spare_bed flag, not on comparing the two numbers. Three
// residents and four beds with the flag set give "床位 3 / 4"; without the flag the hint follows the
// numbers.
QString LiaisonPanel::_bed_line() const {
    const qint64 capacity = rec::get_int(snapshot_, "bed_capacity");
    const bool spare = rec::get_flag(snapshot_, "has_spare_bed");
    return QStringLiteral("床位 %1 / %2%3")
        .arg(living_count())
        .arg(capacity)
        .arg(spare ? QString() : QStringLiteral(" · 需要扩容"));
}

void LiaisonPanel::_draw_candidate_head(const Record& candidate, const QString& default_name) {
    _set_text(name_, rec::get_text(candidate, "display_name").isEmpty()
                         ? default_name
                         : rec::get_text(candidate, "display_name"));
    const QString role = rec::get_text(candidate, "role_label");
    _set_text(role_, role.isEmpty() ? QStringLiteral("幸存者") : role);
    // Passing both texts to one arg() call replaces the two markers in a single pass, so a percent
    // sign inside the specialty cannot be mistaken for the second marker.
    _set_text(description_, QStringLiteral("专长：%1\n缺点：%2")
                                .arg(or_dash(rec::get_text(candidate, "specialty")),
                                     or_dash(rec::get_text(candidate, "drawback"))));
    const Record portraits = rec::get_record(snapshot_, "_portrait_textures");
    // The portrait is found in two steps: the candidate's resident_id is the key into the
    // snapshot's table, and the text stored there is the path to load.
    _set_portrait(rec::get_text(portraits, to_std(rec::get_text(candidate, "resident_id"))));
}

void LiaisonPanel::_draw_visitor() {
    const Record visitor = rec::get_record(snapshot_, "pending_visitor");
    _set_text(title_, QStringLiteral("通讯 · 门外有访客"));
    _draw_candidate_head(visitor, QStringLiteral("访客"));
    // Only the exact source "search" counts as met outside; every other value reads as a visitor
    // at the door.
    _set_text(meta_, QStringLiteral("来源：%1")
                         .arg(rec::get_text(visitor, "source_id") == QStringLiteral("search")
                                  ? QStringLiteral("外出搜索遇见")
                                  : QStringLiteral("庇护所门前")));
    // The bed line goes in first and the later arg() calls search the result again, which works
    // because its own markers are already filled.
    _set_text(carry_, QStringLiteral("%1 · 净水 %2 / %3 · 食物 %4 / %5")
                          .arg(_bed_line())
                          .arg(rec::get_int(snapshot_, "clean_water"))
                          .arg(rec::get_int(snapshot_, "minimum_clean_water"))
                          .arg(rec::get_int(snapshot_, "food"))
                          .arg(rec::get_int(snapshot_, "minimum_food")));
    // The chosen rescuer is kept here, unlike in the idle and completed views, so a signal that
    // returns after the visit can resume with the same person if still eligible.
    rescuer_section_->hide();
    _set_button(secondary_button_, QStringLiteral("给绷带帮助"),
                rec::get_int(snapshot_, "help_item_count") > 0);
    _set_button(cancel_button_, QStringLiteral("拒绝"), true);
    // The snapshot's flag alone decides. The water, food and bed figures above are for reading and
    // are not compared here.
    const bool can_accept = rec::get_flag(snapshot_, "can_accept");
    _set_button(primary_button_, QStringLiteral("接纳"), can_accept,
                can_accept ? QString() : ACCEPT_BLOCKED_TOOLTIP);
}

void LiaisonPanel::_draw_signal() {
    const Record caller = rec::get_record(snapshot_, "pending_signal");
    _set_text(title_, QStringLiteral("通讯 · 收到求救信号"));
    _draw_candidate_head(caller, QStringLiteral("求救者"));
    const QString location = rec::get_text(snapshot_, "_location_label");
    _set_text(
        meta_,
        QStringLiteral("方位：%1").arg(location.isEmpty() ? QStringLiteral("未知地点") : location));
    _set_text(carry_, QStringLiteral("%1 · 营救消耗 %2 精力")
                          .arg(_bed_line())
                          .arg(rec::get_int(snapshot_, "rescue_energy_cost", 18)));
    rescuer_section_->show();
    // This must run before can_rescue is worked out, because it may pick, replace or clear
    // selected_rescuer_id_.
    _draw_rescuers();
    _set_button(secondary_button_, QStringLiteral("暂不处理"), true);
    _set_button(cancel_button_, QStringLiteral("放弃信号"), true);
    // Both conditions are needed: with an eligible resident but no spare bed, someone is still
    // preselected while the button stays disabled.
    const bool can_rescue =
        rec::get_flag(snapshot_, "has_spare_bed") && !selected_rescuer_id_.isEmpty();
    _set_button(primary_button_, QStringLiteral("派人营救"), can_rescue,
                can_rescue ? QString() : RESCUE_BLOCKED_TOOLTIP);
}

void LiaisonPanel::_draw_idle() {
    _set_text(title_, QStringLiteral("通讯 · 接线待命"));
    _set_text(name_, QStringLiteral("短波接收机"));
    _set_text(role_, QStringLiteral("每日可搜索一次"));
    _set_text(description_, QStringLiteral("搜索会锁定一名真实候选人与所在方位。"
                                           "发射信号会暴露庇护所位置，确认后不可撤销。"));
    _set_portrait(RADIO_TEXTURE);
    _set_text(meta_, QStringLiteral("已招募 %1 / %2 · 床位 %3 / %4")
                         .arg(rec::get_int(snapshot_, "recruited_count"))
                         .arg(rec::get_int(snapshot_, "candidate_count"))
                         .arg(living_count())
                         .arg(rec::get_int(snapshot_, "bed_capacity")));

    const bool scanned_today = rec::get_flag(snapshot_, "scanned_today");
    const qint64 cooldown = rec::get_int(snapshot_, "cooldown_remaining");
    const qint64 scan_cost = rec::get_int(snapshot_, "scan_pressure_cost", 8);
    QString carry;
    QString tooltip;
    // Having searched today takes precedence over a running cooldown, and the pressure forecast
    // appears only when neither applies. With pressure 20, projected 28 and cost 8 the line reads
    // "威胁压力：20 → 28（本次 +8）".
    if (scanned_today) {
        carry = QStringLiteral("今天已经搜索过 · 明日再来");
        tooltip = QStringLiteral("今天已经搜索过，明天再来");
    } else if (cooldown > 0) {
        carry = QStringLiteral("联络站冷却中 · 剩余 %1 天").arg(cooldown);
        tooltip = QStringLiteral("上次信号处理后进入冷却期");
    } else {
        carry = QStringLiteral("威胁压力：%1 → %2（本次 +%3）")
                    .arg(rec::get_int(snapshot_, "current_pressure"))
                    .arg(rec::get_int(snapshot_, "projected_pressure", scan_cost))
                    .arg(scan_cost);
    }
    _set_text(carry_, carry);

    // The empty string in the list becomes a blank line that sets the warning apart from the three
    // steps. The final arg() applies only to the warning's literal, not to the joined text.
    protocol_text_->setText(
        QStringList{QStringLiteral("接应流程"),
                    QStringLiteral("① 搜索频段") + IDEOGRAPHIC_SPACE +
                        QStringLiteral("锁定一名真实候选人与所在方位"),
                    QStringLiteral("② 指派居民") + IDEOGRAPHIC_SPACE +
                        QStringLiteral("确认精力与床位后前往营救"),
                    QStringLiteral("③ 接纳归队") + IDEOGRAPHIC_SPACE +
                        QStringLiteral("候选人入册并占用一张床位"),
                    QString(),
                    QStringLiteral("暴露预警") + IDEOGRAPHIC_SPACE +
                        QStringLiteral("每次主动搜索都会增加 %1 点威胁压力").arg(scan_cost)}
            .join(QLatin1Char('\n')));
    protocol_box_->show();

    rescuer_section_->hide();
    // With no signal left the choice is forgotten, so the next one starts from the first eligible
    // resident.
    selected_rescuer_id_.clear();
    _clear_rescuer_buttons();
    secondary_button_->hide();
    cancel_button_->hide();
    // scan_available alone enables the button; the branches above only supply the wording.
    _set_button(primary_button_, QStringLiteral("搜索频段"),
                rec::get_flag(snapshot_, "scan_available"), tooltip);
}

void LiaisonPanel::_draw_completed() {
    _set_text(title_, QStringLiteral("通讯 · 名册完成"));
    _set_text(name_, QStringLiteral("全部候选人已加入"));
    // Empty texts hide their labels through _set_text, so this view shrinks to a title, a name and
    // one sentence.
    _set_text(role_, QString());
    _set_text(description_,
              QStringLiteral("庇护所当前共 %1 名居民，名册已满。").arg(living_count()));
    _set_text(meta_, QString());
    _set_text(carry_, QString());
    _set_portrait(QString());
    rescuer_section_->hide();
    selected_rescuer_id_.clear();
    _clear_rescuer_buttons();
    secondary_button_->hide();
    cancel_button_->hide();
    // In this state _on_primary emits closed(), so the button does the same as the one in the
    // title row.
    _set_button(primary_button_, QStringLiteral("关闭"), true);
}

void LiaisonPanel::_clear_rescuer_buttons() {
    // The tapped button may be the one going; it leaves the grid now and is freed later.
    for (KitButton* button : std::as_const(rescuer_buttons_)) {
        // Taking a button out of the grid neither hides nor deletes it, so both steps follow
        // separately.
        rescuer_grid_->removeWidget(button);
        // A replacement may get the same "Rescuer_" name before this one is freed; clearing the
        // name keeps lookups by name from finding the old button.
        button->setObjectName(QString());
        button->hide();
        button->deleteLater();
    }
    rescuer_buttons_.clear();
}

void LiaisonPanel::_draw_rescuers() {
    _clear_rescuer_buttons();
    const Record options = rec::get_list(snapshot_, "_rescuers");
    bool keep = false;
    QString first_eligible;
    // The selection is settled in a first pass because the button texts made in the second already
    // show it. If the chosen resident is no longer eligible, the first eligible one takes over; if
    // nobody is, the selection becomes empty.
    for (const Record& option : options) {
        const QString id = rec::get_text(option, "resident_id");
        if (!rec::get_flag(option, "eligible")) continue;
        if (first_eligible.isEmpty()) first_eligible = id;
        // The check for an empty selection keeps an entry without an id from counting as the one
        // chosen.
        if (!selected_rescuer_id_.isEmpty() && id == selected_rescuer_id_) keep = true;
    }
    if (!keep) selected_rescuer_id_ = first_eligible;

    QWidget* section = rescuer_section_;
    int index = 0;
    for (const Record& option : options) {
        const QString id = rec::get_text(option, "resident_id");
        const QString name = rec::get_text(option, "display_name");
        const bool eligible = rec::get_flag(option, "eligible");
        const bool selected = !selected_rescuer_id_.isEmpty() && id == selected_rescuer_id_;
        auto* button = make_button(QStringLiteral("%1 · 精力%2%3")
                                       .arg(name.isEmpty() ? id : name)
                                       .arg(rec::get_int(option, "energy"))
                                       .arg(selected ? QStringLiteral(" · 已选") : QString()),
                                   QStringLiteral("Rescuer_") + id, section);
        // Rebuilt buttons follow the text size the action row has now (large text included).
        button->setFont(primary_button_->font());
        button->setProperty("mobile_base_font_size",
                            primary_button_->property("mobile_base_font_size"));
        set_selected_look(button, selected);
        // Residents who cannot go stay in the grid, disabled and with a reason, instead of
        // vanishing from the list.
        button->setEnabled(eligible);
        if (!eligible) button->setToolTip(RESCUER_BLOCKED_TOOLTIP);
        // The id is captured by value, because the loop's variables are gone by the time of a tap.
        connect(button, &QPushButton::clicked, this, [this, id] { _select_rescuer(id); });
        // Two per row, filled from the left: the fourth button has index 3 and lands in row 1,
        // column 1.
        rescuer_grid_->addWidget(button, index / 2, index % 2);
        rescuer_buttons_.append(button);
        MobileScrollSupport::prepare_branch(button);
        ++index;
    }
}

void LiaisonPanel::_select_rescuer(const QString& resident_id) {
    // Outside the signal view a choice has no meaning and is ignored.
    if (state_ != STATE_SIGNAL) return;
    selected_rescuer_id_ = resident_id;
    // The whole view is redrawn from the stored snapshot, since the mark on the buttons and the
    // state of the primary button both depend on the choice. This frees the very button that was
    // tapped, hence the delayed deletion in _clear_rescuer_buttons.
    _draw_signal();
}

// The handler only announces the request; the view stays as it is until a new snapshot arrives.
// The primary button is enabled in the signal state only with a rescuer chosen, so a tap sends an
// id that is not empty.
void LiaisonPanel::_on_primary() {
    if (state_ == STATE_COMPLETED)
        emit closed();
    else if (state_ == STATE_VISITOR)
        emit accept_visitor_requested();
    else if (state_ == STATE_SIGNAL)
        emit rescue_signal_requested(selected_rescuer_id_);
    else
        emit scan_signal_requested();
}

// The idle and completed views hide this button, so they need no branch here.
void LiaisonPanel::_on_secondary() {
    if (state_ == STATE_VISITOR)
        emit help_visitor_requested();
    else if (state_ == STATE_SIGNAL)
        emit defer_signal_requested();
}

// The last branch covers the idle and completed states, where the button is hidden; a click
// triggered there anyway simply closes.
void LiaisonPanel::_on_cancel() {
    if (state_ == STATE_VISITOR)
        emit refuse_visitor_requested();
    else if (state_ == STATE_SIGNAL)
        emit abandon_signal_requested();
    else
        emit closed();
}
