// The development panel: weather previews, the shelter's condition, three residents' posts and
// a one-day step. It is the one place where the view acts by itself (the task board and the
// calendar directly); the main screen still hears of both through their notifications.

#include "shelter/shelter_screen.h"
#include "shelter/shelter_style.h"
#include "ui/layers.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A finger's height before the mobile minimums, which raise every set height to theirs.
constexpr int kPanelButtonHeight = 64;

// The sheet is set on the panel and cascades to its children, so rows added later pick it up.
// ResidentTaskSummary is matched by object name, which outranks the plain QLabel rule and gives
// that label the brighter colour.
const QString PANEL_STYLE = QStringLiteral(
    "#DevelopmentPanel { background: rgba(20, 23, 24, 0.94);"
    "  border: 1px solid rgba(183, 153, 89, 0.5); border-radius: 14px; }"
    "#PanelContent { background: transparent; }"
    "QLabel { color: #aaa99f; background: transparent; }"
    "QLabel#ResidentTaskSummary { color: #eee9dc; }"
    "QPushButton { background: #303536; color: #eee9dc; border: 1px solid #4a4f50;"
    "  border-radius: 8px; padding: 6px 10px; }"
    "QPushButton:hover { border-color: #b79959; }"
    "QScrollBar:vertical { background: transparent; width: 10px; margin: 8px 2px; }"
    "QScrollBar::handle:vertical { background: #4a4f50; border-radius: 3px; min-height: 48px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");

}  // namespace

// Appends an optional heading and one line of buttons to the panel's column. labels[i] and
// values[i] describe the same button, and the shorter list sets how many are made, so an extra
// entry in either is dropped.
void ShelterScreen::_add_button_row(const QString& title, const QStringList& labels,
                                    const QList<QVariant>& values,
                                    const std::function<void(const QVariant&)>& callback,
                                    const QString& button_prefix) {
    // The column layout must already be installed. The cast also gives null for a layout of
    // another kind, and then nothing is added, which is why _build_development_panel sets the
    // layout up before its first row.
    auto* layout = panel_content_ ? qobject_cast<QVBoxLayout*>(panel_content_->layout()) : nullptr;
    if (!layout) return;
    auto* heading = new QLabel(title, panel_content_);
    shelter_style::set_pixel_font(heading, 22);
    // A hidden label takes no space in the layout, so a row with an empty title sits directly
    // under the one before it.
    heading->setVisible(!title.isEmpty());
    layout->addWidget(heading);
    auto* row = new QWidget(panel_content_);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    for (int i = 0; i < labels.size() && i < values.size(); ++i) {
        auto* button = new QPushButton(labels[i], row);
        // The name joins prefix and value, for example RoofState and 2 give RoofState_2. Rows that
        // share a prefix need different values to keep their names distinct.
        if (!button_prefix.isEmpty())
            button->setObjectName(QStringLiteral("%1_%2").arg(button_prefix, values[i].toString()));
        // Without focus, a click on a button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(kPanelButtonHeight);
        shelter_style::set_pixel_font(button, 24);
        // The lambda copies both callback and value. The callback parameter is a reference that
        // may end with this call, while the click comes much later.
        const QVariant value = values[i];
        connect(button, &QPushButton::clicked, this, [callback, value] { callback(value); });
        buttons->addWidget(button);
    }
    layout->addWidget(row);
}

// Builds the panel once. resident_summary_ is created near the end of this method and doubles as
// the mark that the work is done, so a second call adds no duplicate rows and no second connection
// to the toggle.
void ShelterScreen::_build_development_panel() {
    if (!development_panel_ || !panel_content_ || resident_summary_) return;
    development_panel_->setStyleSheet(PANEL_STYLE);
    set_draw_layer(development_panel_, DEVELOPMENT_DRAW_LAYER);
    auto* layout = qobject_cast<QVBoxLayout*>(panel_content_->layout());
    if (!layout) layout = new QVBoxLayout(panel_content_);

    // One handler serves both weather rows; the id held in each button tells the choices apart.
    const auto weather = [this](const QVariant& v) { _preview_selected(v.toString()); };
    _add_button_row(
        QStringLiteral("天气预览"),
        {QStringLiteral("晴"), QStringLiteral("雨"), QStringLiteral("雪"), QStringLiteral("雾")},
        {QStringLiteral("clear"), QStringLiteral("rain"), QStringLiteral("snow"),
         QStringLiteral("fog")},
        weather, QStringLiteral("PreviewWeather"));
    _add_button_row(
        QStringLiteral("恶劣天气"),
        {QStringLiteral("雷暴"), QStringLiteral("酸雨"), QStringLiteral("沙尘暴")},
        {QStringLiteral("thunderstorm"), QStringLiteral("acid_rain"), QStringLiteral("dust_storm")},
        weather, QStringLiteral("PreviewWeather"));
    const QStringList structural = {QStringLiteral("完好"), QStringLiteral("老化"),
                                    QStringLiteral("破损")};
    const QStringList operational = {QStringLiteral("运行"), QStringLiteral("衰减"),
                                     QStringLiteral("停机")};
    // The numbers follow the order of the labels in both lists above, so reordering the labels
    // changes what a button sets. The third roof button, for instance, carries 2 and ends as
    // set_structural_state with roof_state and 2.
    const QList<QVariant> states = {0, 1, 2};
    _add_button_row(
        QStringLiteral("屋顶"), structural, states,
        [this](const QVariant& v) { _roof_selected(v.toInt()); }, QStringLiteral("RoofState"));
    _add_button_row(
        QStringLiteral("入口"), structural, states,
        [this](const QVariant& v) { _entrance_selected(v.toInt()); },
        QStringLiteral("EntranceState"));
    _add_button_row(
        QStringLiteral("供暖"), operational, states,
        [this](const QVariant& v) { _heating_selected(v.toInt()); },
        QStringLiteral("HeatingState"));
    _add_button_row(
        QStringLiteral("排水"), operational, states,
        [this](const QVariant& v) { _drainage_selected(v.toInt()); },
        QStringLiteral("DrainageState"));
    // These ids go into selected_resident_id and are compared with resident_id of the posts, so
    // they must be spelled as the task board spells them.
    _add_button_row(
        QStringLiteral("选择居民"),
        {QStringLiteral("林"), QStringLiteral("陈"), QStringLiteral("云岚")},
        {QStringLiteral("lin"), QStringLiteral("chen"), QStringLiteral("yun")},
        [this](const QVariant& v) { _resident_selected(v.toString()); },
        QStringLiteral("SelectResident"));
    const auto task = [this](const QVariant& v) { _task_selected(v.toString()); };
    _add_button_row(QStringLiteral("分配任务"),
                    {QStringLiteral("待命"), QStringLiteral("做饭"), QStringLiteral("维修")},
                    {game_ids::TASK_IDLE, game_ids::TASK_COOK, game_ids::TASK_REPAIR},
                    task, QStringLiteral("AssignTask"));
    // Continues the task choices on a second line: the title is empty, while handler and name
    // prefix are those of the row above.
    _add_button_row(QString(),
                    {QStringLiteral("警戒"), QStringLiteral("休息"), QStringLiteral("整理")},
                    {game_ids::TASK_GUARD, game_ids::TASK_REST, game_ids::TASK_ORGANIZE},
                    task, QStringLiteral("AssignTask"));

    // The label starts without text; _update_resident_summary fills it and returns early as long
    // as it does not exist.
    resident_summary_ = new QLabel(panel_content_);
    resident_summary_->setObjectName(QStringLiteral("ResidentTaskSummary"));
    resident_summary_->setWordWrap(true);
    shelter_style::set_pixel_font(resident_summary_, 22);
    layout->addWidget(resident_summary_);
    advance_day_button_ = new QPushButton(QStringLiteral("下一天"), panel_content_);
    advance_day_button_->setObjectName(QStringLiteral("AdvanceDayButton"));
    advance_day_button_->setFocusPolicy(Qt::NoFocus);
    advance_day_button_->setMinimumHeight(kPanelButtonHeight);
    shelter_style::set_pixel_font(advance_day_button_, 24, true);
    connect(advance_day_button_, &QPushButton::clicked, this, &ShelterScreen::advance_day);
    layout->addWidget(advance_day_button_);
    // The stretch takes up spare height at the bottom, which keeps the rows together at the top.
    layout->addStretch(1);

    // The toggle is optional. It must be connected only once, since two connections would open and
    // close the panel in the same click.
    if (panel_toggle_) {
        connect(panel_toggle_, &QPushButton::clicked, this, &ShelterScreen::_toggle_panel);
        panel_toggle_->setFocusPolicy(Qt::NoFocus);
    }
}

void ShelterScreen::_preview_selected(const QString& weather_id) {
    preview_weather_by_id(weather_id);
}

void ShelterScreen::_roof_selected(int state) {
    set_structural_state(QStringLiteral("roof_state"), state);
}

void ShelterScreen::_entrance_selected(int state) {
    set_structural_state(QStringLiteral("entrance_state"), state);
}

// Heating and drainage go through the operational setter, roof and entrance through the structural
// one, although both pairs use the numbers 0 to 2.
void ShelterScreen::_heating_selected(int state) {
    set_operational_state(QStringLiteral("heating_state"), state);
}

void ShelterScreen::_drainage_selected(int state) {
    set_operational_state(QStringLiteral("drainage_state"), state);
}

// Stores the id in the member that the summary's marker, the dialogue and _task_selected all read,
// then refreshes both displays.
void ShelterScreen::_resident_selected(const QString& resident_id) {
    selected_resident_id = resident_id;
    _update_resident_summary();
    _update_resident_dialogue();
}

// An accepted task also moves the view to the room where it is done. After a refusal the room on
// screen stays, but the summary and the dialogue are still refreshed.
void ShelterScreen::_task_selected(const QString& task_id) {
    // The board's own refusals apply; the residents tab's checks do not.
    if (resident_tasks && resident_tasks->assign_task(selected_resident_id, task_id))
        show_room(ResidentTaskController::get_task_room(task_id));
    _update_resident_summary();
    _update_resident_dialogue();
}

void ShelterScreen::_toggle_panel() {
    if (!development_panel_) return;
    // isHidden looks at the panel's own state. isVisible would also be false when just a parent is
    // hidden, and an open panel would then count as closed.
    const bool show = development_panel_->isHidden();
    development_panel_->setVisible(show);
    // The caption names what the next click will do: collapse while the panel is open, debug while
    // it is closed.
    if (panel_toggle_)
        panel_toggle_->setText(show ? QStringLiteral("收起") : QStringLiteral("调试"));
}

// Rewrites the whole text with one line per post, in the order the task board returns them. The
// selected resident gets the arrow, the others a space in its place.
void ShelterScreen::_update_resident_summary() {
    if (!resident_summary_ || !resident_tasks) return;
    QStringList lines;
    for (const ResidentPost* post : resident_tasks->get_residents()) {
        const QString marker =
            post->resident_id == selected_resident_id ? QStringLiteral("▶") : QStringLiteral(" ");
        // Passing all the strings in one arg call replaces the markers in a single pass, so a
        // percent sign and digit inside a name would not be taken for a marker.
        lines << QStringLiteral("%1 %2：%3 · %4")
                     .arg(marker, post->display_name, post->task_label,
                          ResidentTaskController::get_room_label(post->room_id));
    }
    resident_summary_->setText(lines.join(QLatin1Char('\n')));
}
