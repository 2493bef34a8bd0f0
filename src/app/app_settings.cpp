// The player's three settings: the file, the overlay that changes them, and pausing a game while
// the overlay is open.

#include "app/app_controls.h"
#include "app/app_root.h"
#include "audio/audio_mixer.h"
#include "main/main_screen.h"
#include "save/save_manager.h"
#include "ui/fill_parent.h"
#include "ui/stepped_time.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using namespace app_controls;

namespace {

// The part before the slash becomes the INI section, so audio/master is stored as master under
// [audio]. Changing a key leaves the value in an existing file unread, and its default applies
// instead.
const QString KEY_MASTER = QStringLiteral("audio/master");
const QString KEY_AUTO_SAVE = QStringLiteral("game/auto_save");
const QString KEY_LARGE_TEXT = QStringLiteral("accessibility/large_text");

// INI values come back as text; anything but a plain true or false keeps the default.
bool read_flag(const QSettings& store, const QString& key, bool fallback) {
    const QVariant value = store.value(key);
    if (!value.isValid()) return fallback;
    // A value set by this process can still be a real bool in the store, while one parsed from the
    // file arrives as text, so both forms are accepted.
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    // Trimming and lower-casing let " TRUE " count as true; "yes" or "2" matches neither list and
    // ends at the fallback.
    const QString text = value.toString().trimmed().toLower();
    if (text == QStringLiteral("true") || text == QStringLiteral("1")) return true;
    if (text == QStringLiteral("false") || text == QStringLiteral("0")) return false;
    return fallback;
}

// The overlay: a shade that takes every press, with a soft shadow under the bottom sheet.
class SettingsShade : public QWidget {
public:
    explicit SettingsShade(QWidget* parent) : QWidget(parent) {}
    // The sheet to draw the shadow around: a direct child of the shade, so its geometry is already
    // in the shade's coordinates. While it is null only the dimming is painted.
    QWidget* panel = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(4, 5, 6, 190));
        if (!panel) return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF sheet = QRectF(panel->geometry());
        // The softness comes from overlap. Rectangle i reaches i pixels past the sheet and sits 6
        // lower, so i = 12 extends 12 to each side, 6 above and 18 below. Next to the sheet's side
        // edges all twelve layers stack to about 38% black, while the outermost pixel gets a
        // single faint one. The sheet itself is a child and is painted over the middle afterwards.
        for (int i = 1; i <= 12; ++i) {
            painter.setBrush(QColor(0, 0, 0, 10));
            painter.drawRoundedRect(sheet.adjusted(-i, -i + 6, i, i + 6), 20 + i, 20 + i);
        }
    }
};

}  // namespace

// Gives a linear volume from 0 to 1 whatever the file holds: no store, no key or unreadable text
// yields the default, and a finite number out of range is clamped, so 1.7 becomes 1.0.
double AppRoot::stored_master_volume() const {
    if (!settings) return DEFAULT_MASTER_VOLUME;
    const QVariant value = settings->value(KEY_MASTER);
    if (!value.isValid()) return DEFAULT_MASTER_VOLUME;
    bool ok = false;
    const double v = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return DEFAULT_MASTER_VOLUME;
    return std::clamp(v, 0.0, 1.0);
}

void AppRoot::_load_settings() {
    const QString path = SaveManager::resolve_path(SETTINGS_PATH);
    // Destroying the old store writes out its pending changes, so this has to come before the file
    // is measured or moved.
    settings.reset();
    settings_notice_.clear();
    // A file far larger than three settings is not ours: it is kept aside unread, and the
    // settings start from their defaults.
    const QFileInfo info(path);
    // Turns false only when an oversized file could not be moved. No store is opened then, which
    // leaves that file untouched: the run uses the defaults, and each later change is reported as
    // unwritten. A missing file counts as usable.
    bool usable = true;
    if (info.isFile() && info.size() > MAX_SETTINGS_BYTES) {
        // Kept in a member because the overlay may not be built yet; _open_settings() shows it.
        settings_notice_ = QStringLiteral("设置文件无法读取，已改用默认设置");
        SaveManager aside;
        QString moved_to, error;
        usable = aside.set_aside(path, SaveManager::ASIDE_BROKEN, moved_to, error);
        if (!usable) qWarning("could not set the settings file aside: %s", qPrintable(error));
    }
    if (usable) settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    auto_save_enabled = settings ? read_flag(*settings, KEY_AUTO_SAVE, true) : true;
    large_text_enabled = settings ? read_flag(*settings, KEY_LARGE_TEXT, false) : false;
    // Passing false applies the volume without writing it back, so merely loading never puts a
    // default into the file.
    _set_master_volume(stored_master_volume(), false);
}

// The store keeps the first error it met for good, so each change is written by a store of its
// own (sharing the file's contents with the main one), whose status tells about this write alone.
void AppRoot::_write_setting(const QString& key, const QVariant& value) {
    if (!settings) {
        _report_settings_write(false);
        return;
    }
    // The main store takes the value as well, so later reads through it see the change even when
    // the write below fails.
    settings->setValue(key, value);
    QSettings writer(settings->fileName(), QSettings::IniFormat);
    writer.setValue(key, value);
    // Forces the write now; without it the status read next would not yet tell whether the file
    // took the value.
    writer.sync();
    _report_settings_write(writer.status() == QSettings::NoError);
}

// The new value holds for the rest of the run either way; the player learns that it will not
// be there next time.
void AppRoot::_report_settings_write(bool written) {
    // The label exists only once the overlay is built. Before that nothing can be shown, and the
    // load notice stays for the first opening.
    if (!settings_feedback) return;
    const QString unwritten = QStringLiteral("设置未能写入文件，本次运行仍然有效");
    if (!written) {
        settings_feedback->setText(unwritten);
        return;
    }
    const QString shown = settings_feedback->text();
    // Only the two texts about the settings file are removed, so another message, such as the
    // result of a manual save, stays in view.
    if (shown == unwritten || (!settings_notice_.isEmpty() && shown == settings_notice_))
        settings_feedback->clear();
    settings_notice_.clear();  // the file holds the settings again
}

// Takes a linear value, shows it as a whole percentage (0.35 reads 35%) and passes it to the
// shared mixer. The label is still null when _load_settings() calls this before the overlay
// exists, hence the check.
void AppRoot::_set_master_volume(double value, bool persist) {
    if (master_volume_value_label)
        master_volume_value_label->setText(QStringLiteral("%1%").arg(qRound(value * 100.0)));
    if (AudioMixer* mixer = AudioMixer::shared()) master_volume::apply(*mixer, value);
    if (persist) _write_setting(KEY_MASTER, value);
}

// The flag and the running game take the new value whether or not the write succeeds;
// _write_setting() reports a failure by itself.
void AppRoot::_set_auto_save_enabled(bool enabled) {
    auto_save_enabled = enabled;
    _write_setting(KEY_AUTO_SAVE, enabled);
    if (game) game->set_auto_save_enabled(enabled);
}

void AppRoot::_set_large_text_enabled(bool enabled) {
    large_text_enabled = enabled;
    _write_setting(KEY_LARGE_TEXT, enabled);
    if (game) game->set_large_text_enabled(enabled);
}

// The toggle must already have its object name, since the card's name is derived from it:
// AutoSaveToggle gives AutoSaveToggleCard. The card takes ownership of the toggle, and is itself
// returned without a parent until the caller adds it to a layout.
QWidget* AppRoot::_toggle_card(const QString& title, const QString& note, AppSwitch* toggle) {
    auto* card = new FlatPanel(PANEL_DEEP, BORDER, 12);
    card->setObjectName(toggle->objectName() + QStringLiteral("Card"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(26, 18, 20, 18);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(6);
    texts->addWidget(_label(title, 30, TEXT, card));
    QLabel* note_label = _label(note, 22, MUTED, card);
    note_label->setWordWrap(true);
    texts->addWidget(note_label);
    row->addLayout(texts, 1);
    toggle->setParent(card);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    return card;
}

// Builds the overlay hidden, with the controls set from the store and the two flags, so
// _load_settings() has to run first for the saved choices to show.
void AppRoot::_build_settings_view() {
    auto* shade = new SettingsShade(this);
    settings_view = shade;
    settings_view->setObjectName(QStringLiteral("SettingsView"));
    // Presses that no control accepts end here instead of travelling up to the parent widget.
    settings_view->setAttribute(Qt::WA_NoMousePropagation);
    keep_filling_parent(settings_view);
    settings_view->hide();

    auto* dock = new QVBoxLayout(settings_view);
    dock->setContentsMargins(32, 0, 32, 34);
    // The stretch takes all spare height above the panel, which keeps the sheet docked to the
    // bottom edge.
    dock->addStretch(1);
    auto* panel = new FlatPanel(PANEL, BRASS, 22, settings_view);
    panel->setObjectName(QStringLiteral("SettingsPanel"));
    panel->setFixedHeight(1146);
    dock->addWidget(panel);
    shade->panel = panel;

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(40, 34, 40, 26);
    column->setSpacing(16);

    auto* header = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    titles->setSpacing(4);
    titles->addWidget(_label(QStringLiteral("A-17  /  系统菜单"), 22, BRASS, panel));
    titles->addWidget(_label(QStringLiteral("设置"), 48, TEXT, panel));
    header->addLayout(titles, 1);
    QPushButton* close =
        _button(QStringLiteral("×"), QStringLiteral("CloseSettings"), false, panel);
    close->setMinimumHeight(0);
    close->setFixedSize(96, 88);
    set_text_size(close, 44);
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(_divider(panel));

    column->addWidget(_label(QStringLiteral("声音"), 25, BRASS, panel));
    auto* volume_card = new FlatPanel(PANEL_DEEP, BORDER, 12, panel);
    volume_card->setObjectName(QStringLiteral("MasterVolumeCard"));
    auto* volume_column = new QVBoxLayout(volume_card);
    volume_column->setContentsMargins(26, 18, 26, 18);
    auto* volume_row = new QHBoxLayout();
    volume_row->addWidget(_label(QStringLiteral("主音量"), 30, TEXT, volume_card), 1);
    master_volume_value_label = _label(QString(), 28, BRASS, volume_card);
    master_volume_value_label->setObjectName(QStringLiteral("MasterVolumeValue"));
    volume_row->addWidget(master_volume_value_label);
    volume_column->addLayout(volume_row);
    master_volume_slider = new QSlider(Qt::Horizontal, volume_card);
    master_volume_slider->setObjectName(QStringLiteral("MasterVolume"));
    master_volume_slider->setFixedHeight(58);
    // Whole steps of 0.05 between 0 and 1.
    master_volume_slider->setRange(0, 20);
    // An arrow key moves one step, or 5%; a page key or a click on the groove moves two, or 10%.
    master_volume_slider->setSingleStep(1);
    master_volume_slider->setPageStep(2);
    // The negative margin lets the handle stand 16 pixels out above and below the 14 pixel groove.
    // That makes 46 pixels, which fits the slider's fixed height of 58.
    master_volume_slider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal{height:14px; background:%1; border-radius:7px;}"
                       "QSlider::sub-page:horizontal{background:%2; border-radius:7px;}"
                       "QSlider::handle:horizontal{background:%3; border:2px solid %2;"
                       " width:44px; margin:-16px 0; border-radius:22px;}")
            .arg(css(QColor(0x2b3031)), css(BRASS), css(TEXT)));
    volume_column->addWidget(master_volume_slider);
    column->addWidget(volume_card);

    column->addWidget(_label(QStringLiteral("游戏"), 25, BRASS, panel));
    auto_save_toggle = new AppSwitch();
    auto_save_toggle->setObjectName(QStringLiteral("AutoSaveToggle"));
    column->addWidget(_toggle_card(QStringLiteral("自动存档"),
                                   QStringLiteral("定时保存，并在重要行动后记录进度"),
                                   auto_save_toggle));
    large_text_toggle = new AppSwitch();
    large_text_toggle->setObjectName(QStringLiteral("LargeTextToggle"));
    column->addWidget(_toggle_card(QStringLiteral("加大文字"),
                                   QStringLiteral("提高游戏界面中的文字尺寸"), large_text_toggle));
    // The panel's height is fixed, so this gap absorbs the room left over when the game buttons
    // are hidden, and the cards above keep their place.
    column->addStretch(1);
    game_actions_divider_ = _divider(panel);
    column->addWidget(game_actions_divider_);

    save_now_button =
        _button(QStringLiteral("保存当前进度"), QStringLiteral("SaveNowButton"), true, panel);
    save_now_button->setMinimumHeight(108);
    save_now_button->setFixedHeight(108);
    column->addWidget(save_now_button);
    return_title_button =
        _button(QStringLiteral("返回标题界面"), QStringLiteral("ReturnTitleButton"), false, panel);
    return_title_button->setMinimumHeight(108);
    return_title_button->setFixedHeight(108);
    column->addWidget(return_title_button);
    settings_feedback = _label(QString(), 24, MUTED, panel);
    settings_feedback->setObjectName(QStringLiteral("SettingsFeedback"));
    settings_feedback->setAlignment(Qt::AlignCenter);
    // A fixed height reserves the line even while it is empty, so a message appearing does not
    // shift the buttons.
    settings_feedback->setFixedHeight(38);
    column->addWidget(settings_feedback);

    // First values, then the notifications, so building writes nothing.
    const double stored = stored_master_volume();
    // The slider can show whole steps only: with steps of 0.05, a stored 0.33 is 6.6 steps and
    // becomes step 7. The label is computed from the slider, so both say 35%, while the mixer and
    // the file keep 0.33 until the slider is moved.
    master_volume_slider->setValue(qRound(stored / MASTER_VOLUME_STEP));
    master_volume_value_label->setText(QStringLiteral("%1%").arg(
        qRound(master_volume_slider->value() * MASTER_VOLUME_STEP * 100.0)));
    auto_save_toggle->setChecked(auto_save_enabled);
    large_text_toggle->setChecked(large_text_enabled);

    // Dividing by 20.0 keeps the fraction, so step 13 gives 0.65. With the slider's default
    // tracking this runs for each change during a drag, and each one is also written to the file.
    connect(master_volume_slider, &QSlider::valueChanged, this,
            [this](int step) { _set_master_volume(step / 20.0); });
    connect(auto_save_toggle, &QAbstractButton::toggled, this, &AppRoot::_set_auto_save_enabled);
    connect(large_text_toggle, &QAbstractButton::toggled, this, &AppRoot::_set_large_text_enabled);
    connect(close, &QPushButton::clicked, this, &AppRoot::_close_settings);
    connect(save_now_button, &QPushButton::clicked, this, &AppRoot::_save_game_now);
    connect(return_title_button, &QPushButton::clicked, this, &AppRoot::_return_to_title);
}

// The game buttons need both a request from the game and a game that exists. The pause at the end
// depends on the game alone, so a live game stops even when the overlay is opened from elsewhere.
void AppRoot::_open_settings(bool from_game) {
    // Has to come first: the lines below use the overlay's widgets without checking them for null.
    _build_overlays();
    // Replaces whatever message the last visit left; with no notice waiting, the line is simply
    // emptied.
    settings_feedback->setText(settings_notice_);
    // The flag and the caption are reset together, so a confirmation left waiting by an earlier
    // visit does not carry over to this one.
    return_confirm_pending_ = false;
    return_title_button->setText(QStringLiteral("返回标题界面"));
    const bool in_game = from_game && game;
    save_now_button->setVisible(in_game);
    return_title_button->setVisible(in_game);
    game_actions_divider_->setVisible(in_game);
    settings_view->show();
    if (game) _set_game_processing(false);
}

// Hides the overlay without destroying it, so its controls keep their state, and resumes the game
// that _open_settings() paused.
void AppRoot::_close_settings() {
    settings_view->hide();
    if (game) _set_game_processing(true);
}

void AppRoot::_save_game_now() {
    if (!game) return;
    const bool saved = game->save_game_now(QStringLiteral("manual"));
    // Read after the attempt, so it belongs to this save. A failure that leaves no reason is shown
    // as "cannot save now", and one with a reason is quoted.
    const QString reason = game->save_state.failure_reason;
    settings_feedback->setText(saved              ? QStringLiteral("已保存")
                               : reason.isEmpty() ? QStringLiteral("当前不能保存")
                                                  : QStringLiteral("保存失败：%1").arg(reason));
    _refresh_title_actions();
}

// The game's clock (timers, tweens, frames) stops, and so does its input; the overlay's own
// controls belong to the root and keep working.
void AppRoot::_set_game_processing(bool on) {
    if (!game) return;
    // The argument is inverted: on = false pauses the clock. Both lines are needed, since a
    // stopped clock alone would still let presses reach the game.
    game->time_domain().set_paused(!on);
    game->setEnabled(on);
}
