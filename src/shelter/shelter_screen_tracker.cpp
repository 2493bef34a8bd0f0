// The fireplace button (hall only) and the room tracker strip. Both show pushed state and leave
// as requests; neither changes the game.

#include "shelter/shelter_screen.h"
#include "shelter/shelter_style.h"
#include "ui/elided_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/layers.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kHall = game_ids::ROOM_HALL;
// Distance from the top of the dialogue to the top of the button, not the free space between them.
// With the dialogue at 700 the button starts at 588; at its minimum height of 96 it ends at 684,
// which leaves 16 pixels clear.
constexpr int kFireplaceGapAboveDialogue = 112;

// The accent of each fireplace state drives the border and the left bar.
const QString FIREPLACE_STYLE = QStringLiteral(
    "QPushButton#FireplaceButton { background: rgba(23, 26, 27, 0.92); color: #eee9dc;"
    "  border: 1px solid #756747; border-left: 4px solid #756747; border-radius: 10px;"
    "  padding: 3px 20px 3px 18px; text-align: left; }"
    "QPushButton#FireplaceButton:hover, QPushButton#FireplaceButton:pressed {"
    "  color: #ffffff; border-left-width: 6px; }"
    "QPushButton#FireplaceButton[fire_state=\"burning\"] { border-color: #c58b4d; }"
    "QPushButton#FireplaceButton[fire_state=\"short\"] { border-color: #c96f5e; }"
    "QPushButton#FireplaceButton[fire_state=\"off\"] { border-color: #756747; }");

// The # selectors match the object names given in _build_room_function_panel, so renaming a widget
// there silently drops its style.
const QString TRACKER_STYLE = QStringLiteral(
    "QFrame#RoomTaskTracker { background: rgba(23, 26, 27, 0.88);"
    "  border: 1px solid rgba(183, 153, 89, 0.55); border-radius: 12px; }"
    "QLabel { color: #eee9dc; background: transparent; }"
    "QLabel#RoomTaskMetric { color: #d9c089; }"
    "QLabel#RoomTaskChevron { color: #b79959; }"
    "QProgressBar#RoomTaskProgress { background: #303536; border: none; border-radius: 3px; }"
    "QProgressBar#RoomTaskProgress::chunk { background: #b79959; border-radius: 3px; }"
    "QPushButton#RoomFunctionAction { background: transparent; border: none; }"
    "QPushButton#RoomFunctionAction:hover { background: rgba(238, 233, 220, 0.05);"
    "  border-radius: 12px; }");

int to_bar_steps(double value, int fallback) {
    if (!std::isfinite(value)) return fallback;
    return int(std::clamp(value, 0.0, double(std::numeric_limits<int>::max())));
}

}  // namespace

// --- Fireplace button ---

void ShelterScreen::_build_fireplace_control() {
    // A second call must not make another button or connect the click twice.
    if (fireplace_button_) return;
    fireplace_button_ = new QPushButton(this);
    fireplace_button_->setObjectName(QStringLiteral("FireplaceButton"));
    fireplace_button_->setProperty("mobile_scale_exempt", true);
    fireplace_button_->setStyleSheet(FIREPLACE_STYLE);
    // A tap leaves the keyboard focus where it was.
    fireplace_button_->setFocusPolicy(Qt::NoFocus);
    fireplace_button_->setCursor(Qt::PointingHandCursor);
    shelter_style::set_pixel_font(fireplace_button_, 30);
    connect(fireplace_button_, &QPushButton::clicked, this, &ShelterScreen::_toggle_fireplace);
    // Its size follows its two lines, so a new text size (large text) places it again.
    fireplace_button_->installEventFilter(this);
    set_draw_layer(fireplace_button_, FIREPLACE_DRAW_LAYER);
    // The text comes before the placing, because the button's size is taken from its size hint.
    _update_fireplace_control();
    _update_contextual_control_positions();
}

// Places the button from the dialogue's current geometry, so the dialogue has to be laid out
// first. It runs after the text or state changes as well as when the button is built.
void ShelterScreen::_update_contextual_control_positions() {
    if (!fireplace_button_) return;
    // Raises the height to at least 96 pixels; the width stays as the text needs it.
    const QSize size = fireplace_button_->sizeHint().expandedTo(QSize(0, 96));
    // Without a dialogue the top comes from the view's height. At 1000 pixels it is 575 (against
    // 387); the second term wins only in views lower than about 277 pixels, for example 135
    // against 115 at a height of 200.
    int top = 0;
    if (dialogue_)
        top = dialogue_->geometry().top() - kFireplaceGapAboveDialogue;
    else
        top = int(std::max(height() * 0.575, height() * 0.315 + 72.0));
    fireplace_button_->setGeometry(22, top, size.width(), size.height());
}

// Derives the button's look from what the player asked for and what is actually burning. The text
// and state are kept current in other rooms too, where the button is merely hidden.
void ShelterScreen::_update_fireplace_control() {
    if (!fireplace_button_) return;
    fireplace_button_->setVisible(current_room_id == kHall);
    QString first, second, state;
    // A fire that was requested but is not visibly lit is shown as short of firewood. Without a
    // request the state is "off", whatever the visible flag says.
    if (fireplace_requested_lit && fireplace_visibly_lit) {
        first = QStringLiteral("今晚取暖  ·  燃烧中");
        second = QStringLiteral("柴火 %1  ·  点击熄灭");
        state = QStringLiteral("burning");
    } else if (fireplace_requested_lit) {
        first = QStringLiteral("今晚取暖  ·  柴火不足");
        second = QStringLiteral("库存 %1  ·  点击取消");
        state = QStringLiteral("short");
    } else {
        first = QStringLiteral("今晚取暖  ·  未安排");
        second = QStringLiteral("柴火 %1  ·  点击点燃");
        state = QStringLiteral("off");
    }
    // With 3 firewood and the fire burning, the second line reads "柴火 3  ·  点击熄灭". The count is
    // part of the compared text, so a new count alone also places the button again.
    const QString text = first + QLatin1Char('\n') + second.arg(fireplace_firewood_count);
    bool resized = false;
    if (fireplace_button_->text() != text) {
        fireplace_button_->setText(text);
        resized = true;
    }
    // Qt does not re-evaluate property selectors when a dynamic property changes, so the border
    // colour would stay the old one without the repolish. A new button has no fire_state yet and
    // therefore always passes this test once.
    if (fireplace_button_->property("fire_state").toString() != state) {
        fireplace_button_->setProperty("fire_state", state);
        shelter_style::repolish(fireplace_button_);
        resized = true;
    }
    // Its size follows its text: the same state pushed again leaves it where it is.
    if (resized) _update_contextual_control_positions();
}

// Inverts the request, not the visible fire. In the "short" state the request is still true, so a
// tap sends false and cancels it, as the label promises. The flag itself is left alone, so the
// button keeps its look until new state arrives.
void ShelterScreen::_toggle_fireplace() {
    emit fireplace_toggle_requested(!fireplace_requested_lit);
}

// --- Room tracker strip ---

void ShelterScreen::_build_room_function_panel() {
    // Guards against a second strip with a second set of connections.
    if (tracker_) return;
    tracker_ = new QFrame(this);
    tracker_->setObjectName(QStringLiteral("RoomTaskTracker"));
    tracker_->setProperty("mobile_scale_exempt", true);
    tracker_->setStyleSheet(TRACKER_STYLE);
    auto* row = new QHBoxLayout(tracker_);
    row->setContentsMargins(16, 10, 18, 10);
    row->setSpacing(14);

    tracker_icon_ = new TintedPicture(tracker_);
    tracker_icon_->setObjectName(QStringLiteral("RoomTaskIcon"));
    tracker_icon_->set_fit(TintedPicture::Fit::KeepAspect);
    tracker_icon_->setFixedSize(72, 72);
    row->addWidget(tracker_icon_, 0, Qt::AlignVCenter);

    // Made without a parent; row->addLayout below hands it over to the strip's layout.
    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    tracker_title_ = new ElidedLabel(QString(), tracker_);
    tracker_title_->setObjectName(QStringLiteral("RoomTaskTitle"));
    tracker_title_->setColor(QColor(QStringLiteral("#eee9dc")));
    shelter_style::set_pixel_font(tracker_title_, 18, true);
    tracker_status_ = new ElidedLabel(QString(), tracker_);
    tracker_status_->setObjectName(QStringLiteral("RoomTaskStatus"));
    tracker_status_->setColor(QColor(QStringLiteral("#aaa99f")));
    shelter_style::set_pixel_font(tracker_status_, 14);
    tracker_progress_ = new QProgressBar(tracker_);
    tracker_progress_->setObjectName(QStringLiteral("RoomTaskProgress"));
    tracker_progress_->setTextVisible(false);
    tracker_progress_->setFixedHeight(6);
    // The stretches above and below keep the texts centred vertically, also when the progress bar
    // is hidden and takes no room.
    column->addStretch(1);
    column->addWidget(tracker_title_);
    column->addWidget(tracker_status_);
    column->addWidget(tracker_progress_);
    column->addStretch(1);
    // Only the text column stretches, so it takes the width left by the icon, the metric and the
    // chevron.
    row->addLayout(column, 1);

    tracker_metric_ = new QLabel(tracker_);
    tracker_metric_->setObjectName(QStringLiteral("RoomTaskMetric"));
    tracker_metric_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tracker_metric_->setWordWrap(false);
    shelter_style::set_pixel_font(tracker_metric_, 17, true);
    row->addWidget(tracker_metric_, 0, Qt::AlignVCenter);
    auto* chevron = new QLabel(QStringLiteral("›"), tracker_);
    chevron->setObjectName(QStringLiteral("RoomTaskChevron"));
    shelter_style::set_pixel_font(chevron, 24);
    row->addWidget(chevron, 0, Qt::AlignVCenter);

    // The whole strip is one tap target, laid over everything else in it.
    tracker_action_ = new QPushButton(tracker_);
    // Qt stacks a later sibling above earlier ones. Created last, the button gets the taps that
    // would otherwise land on the labels; widgets added after it would cover it.
    tracker_action_->setObjectName(QStringLiteral("RoomFunctionAction"));
    tracker_action_->setFlat(true);
    tracker_action_->setFocusPolicy(Qt::NoFocus);
    tracker_action_->setCursor(Qt::PointingHandCursor);
    tracker_action_->setGeometry(tracker_->rect());
    // The button is in no layout, so Qt does not resize it along with the strip. The filter lets
    // this object see the strip's resize events.
    tracker_->installEventFilter(this);
    connect(tracker_action_, &QPushButton::clicked, this, &ShelterScreen::_on_room_tracker_pressed);

    set_draw_layer(tracker_, TRACKER_DRAW_LAYER);
    _layout_bottom_controls();
}

// Counts residents by task id. Tasks nobody holds are missing from the result rather than zero, so
// read it with value(), which gives 0 for them. Without a task source the result is empty.
QHash<QString, int> ShelterScreen::_room_task_counts() const {
    QHash<QString, int> counts;
    if (!resident_tasks) return counts;
    // Residents away still count under their last post.
    for (const ResidentPost* post : resident_tasks->get_residents()) ++counts[post->task_id];
    return counts;
}

// Builds the status for rooms whose pushed state has none. Two residents cooking give "做饭 2人"
// followed by the fixed remark. The hall and the workshop get an empty string here, since their
// branches supply their own status.
QString ShelterScreen::_default_room_function_status(const QString& room_id) const {
    const QHash<QString, int> counts = _room_task_counts();
    if (room_id == game_ids::ROOM_KITCHEN)
        return QStringLiteral("做饭 %1人 · 无人值班时不提供节粮效果")
            .arg(counts.value(game_ids::TASK_COOK));
    if (room_id == game_ids::ROOM_BEDROOM)
        return QStringLiteral("休息 %1人 · 持续恢复精力，食水充足时恢复健康")
            .arg(counts.value(game_ids::TASK_REST));
    if (room_id == game_ids::ROOM_WAREHOUSE) return QStringLiteral("物资等待清点");
    return {};
}

// Refills the strip from the current room and its pushed state. It has to run again after a room
// switch, a new state or a change of the construction details.
void ShelterScreen::_update_room_function_panel() {
    // An unknown room id leaves the strip exactly as it was.
    if (!tracker_ || !ROOM_IDS.contains(current_room_id)) return;
    // While the construction details are open the strip is hidden and its contents are not
    // refreshed, so closing them needs another call to show current figures.
    tracker_->setVisible(!construction_details_expanded);
    if (construction_details_expanded) return;

    const QString room = current_room_id;
    const Record state = rec::get_record(room_function_states, to_std(room));
    QString title, status, metric, hint;
    bool show_bar = false;
    double bar_maximum = 1.0;
    double bar_value = 0.0;
    if (room == kHall) {
        // The hall's strip is the way into the comm tab, whatever the hall's state says.
        title = QStringLiteral("通讯");
        status = QStringLiteral("联络站 · 接访客 / 扫描频段 / 营救求救者");
        metric = QStringLiteral("打开");
        hint = QStringLiteral("打开通讯页，接收访客、扫描频段、营救求救者");
    } else if (room == game_ids::ROOM_WORKSHOP) {
        // Pushed state may replace only the status and the metric here; the title and the hint are
        // fixed.
        title = QStringLiteral("工坊 · 统一升级");
        status = rec::get_text(state, "status",
                               QStringLiteral("查看四个房间等级、材料、工期与施工人员"));
        metric = rec::get_text(state, "metric", QStringLiteral("打开"));
        hint = QStringLiteral("打开工坊，管理全部房间升级与大门维修");
    } else {
        // A room without a row gets a default-constructed entry, so its fallbacks are empty.
        const RoomFunction fixed = ROOM_FUNCTIONS.value(room);
        title = rec::get_text(state, "title", fixed.title);
        status = rec::get_text(state, "status", _default_room_function_status(room));
        metric = rec::get_text(state, "metric", QStringLiteral("查看"));
        hint = rec::get_text(state, "action", fixed.action);
        // Only a positive total shows the bar. A total of 8 with 3 done gives the range 0 to 8 and
        // the value 3; a total of 0 hides the bar and leaves a harmless maximum of 1.
        const double total = rec::get_real(state, "progress_total", 0.0);
        show_bar = total > 0.0;
        bar_maximum = std::max(total, 1.0);
        bar_value = std::min(rec::get_real(state, "progress_current", 0.0), bar_maximum);
    }
    tracker_icon_->set_image(TextureCache::shared().load(ROOM_FUNCTION_ICONS.value(room)));
    tracker_title_->setText(title);
    tracker_status_->setText(status);
    tracker_metric_->setText(metric);
    tracker_action_->setToolTip(hint);
    tracker_progress_->setVisible(show_bar);
    // The bar counts in whole steps; a pushed figure out of int range (or not a number) must not
    // reach the conversion.
    const int maximum = to_bar_steps(bar_maximum, 1);
    // The range goes first because QProgressBar ignores a value outside its current range. The
    // maximum is at least 1, since a range of 0 to 0 would turn the bar into a busy indicator.
    tracker_progress_->setRange(0, maximum);
    // Clamped again after the conversion: with an infinite total the maximum falls back to 1, and
    // a current value of 5 must come down to 1 as well.
    set_progress_value(tracker_progress_, std::clamp(to_bar_steps(bar_value, 0), 0, maximum));
}

// The warehouse has a signal of its own; the other rooms share one that carries the room id.
void ShelterScreen::_on_room_tracker_pressed() {
    if (current_room_id == game_ids::ROOM_WAREHOUSE)
        emit warehouse_requested();
    else
        emit room_action_requested(current_room_id);
}
