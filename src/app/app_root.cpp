/*
 * Carries the application from the splash to the title, into a running game and back, inside one
 * widget. start() prepares the save probe, the slot lock and the menus, then queues the splash,
 * whose timers run on the root's own time domain and end by showing the title. The title's buttons
 * lead to request methods that check the lock and the files on disk, then either ask through a
 * confirmation or go on to _launch_game, which swaps the menus for a new MainScreen. Confirmations
 * are built late, so the methods that show one call _build_overlays first. Leaving a game tries to
 * save first and asks the player when that fails; shut_down saves, destroys the game and releases
 * the lock, in that order.
 */
#include "app/app_root.h"

#include "app/app_controls.h"
#include "common/game_data.h"
#include "common/record.h"
#include "common/service_registry.h"
#include "main/main_screen.h"
#include "main/shelter_world.h"
#include "residents/resident_profile.h"
#include "save/save_manager.h"
#include "save/save_slot_lock.h"
#include "time/calendar_manager.h"
#include "ui/color_layer.h"
#include "ui/fill_parent.h"
#include "ui/game_font.h"
#include "ui/layers.h"
#include "ui/mobile_scroll_support.h"
#include "ui/pointer_mode.h"
#include "ui/stepped_time.h"
#include "ui/texture_cache.h"
#include "weather/weather_sequence_manager.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <future>
#include <system_error>

using namespace app_controls;

// Built once, on the first call. The order of the ids is the order of the cards in the archive,
// and the entries are paths without an extension, such as "data/residents/suri", handed as they
// are to ResidentProfile::load.
const QStringList& AppRoot::RESIDENT_PROFILE_PATHS() {
    static const QStringList paths = [] {
        QStringList list;
        for (const char* id : {"suri", "yecheng", "luowei", "mia", "yuexiao", "huoyan", "shenyao",
                               "qiaoan", "naluo", "yeshu", "zhuangnian", "guye", "suming",
                               "vierona", "xuetang", "chengbai", "suying", "hezhan"})
            list << QStringLiteral("data/residents/") + QLatin1String(id);
        return list;
    }();
    return paths;
}

namespace {

// A picture scaled to cover its whole rectangle, keeping its aspect (the crop is centred). The
// file is read on the first paint, so cards nobody has looked at cost nothing at start; one that
// is on screen from the first frame reads ahead on a worker instead. A missing picture leaves the
// fill colour.
class CoverPicture : public QWidget {
public:
    CoverPicture(const QString& path, const QColor& fill, QWidget* parent)
        : QWidget(parent), path_(path), fill_(fill) {}

    // Starts decoding now, off the interface thread: the first paint takes the finished picture
    // rather than decoding it inside that frame.
    void read_ahead() {
        // Does nothing once the picture has been taken by a paint or a read is already under way,
        // so a repeated call starts no second worker.
        if (loaded_ || ahead_.valid()) return;
        // The full path is worked out here and captured by value, so the worker touches neither
        // the widget nor GameData. It builds a QImage, which may be used off the interface thread,
        // unlike a QPixmap.
        const QString file = GameData::root() + QLatin1Char('/') + path_;
        try {
            ahead_ = std::async(std::launch::async, [file] {
                QFile source(file);
                return source.open(QIODevice::ReadOnly) ? QImage::fromData(source.readAll())
                                                        : QImage();
            });
        } catch (const std::system_error&) {
            // No thread to be had: the first paint reads it after all.
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), fill_);
        if (!loaded_) {
            // Set before the outcome is known, so a missing or unreadable file is tried once and
            // not again on each repaint.
            loaded_ = true;
            if (ahead_.valid()) {
                // get() waits if the worker has not finished, and empties the future. The picture
                // then goes into the shared cache under the same relative path that load() is
                // given in the other branch.
                image_ = ahead_.get();
                TextureCache::shared().insert(path_, image_);
            } else {
                image_ = TextureCache::shared().load(path_);
            }
        }
        if (image_.isNull() || width() <= 0 || height() <= 0) return;
        // Scales by the larger of the two ratios, so the shorter side fits and the other
        // overflows. A 400 x 300 picture on a 1080 x 1920 widget grows 6.4 times to 2560 x 1920,
        // and the target starts at x = -740; the widget clips the 740 px on either side.
        const QSizeF scaled = QSizeF(image_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - scaled.width()) / 2.0, (height() - scaled.height()) / 2.0,
                            scaled.width(), scaled.height());
        // Pixel art: drawn without smoothing, which also keeps the first frame cheap.
        painter.drawImage(target, image_);
    }

private:
    // Relative to the game data root; it is also the key in the texture cache.
    QString path_;
    QColor fill_;
    QImage image_;
    bool loaded_ = false;
    // Valid only between read_ahead() and the first paint. A future from std::async waits for its
    // worker when destroyed, so deleting the widget early may block briefly until the file is
    // read.
    std::future<QImage> ahead_;
};

// A full-screen layer that takes every press, so nothing beneath it reacts.
QWidget* blocking_layer(const QString& name, const QColor& shade, QWidget* parent) {
    // The layer starts hidden and belongs to its parent; a caller only has to show() it. Its size
    // follows the parent's through keep_filling_parent.
    auto* layer = new ColorLayer(shade, parent);
    layer->setObjectName(name);
    pointer_mode::set(layer, PointerMode::Stop);
    keep_filling_parent(layer);
    layer->hide();
    return layer;
}

QWidget* framed_panel(const QString& name, const QColor& background, const QColor& border,
                      int radius, QWidget* parent) {
    auto* panel = new FlatPanel(background, border, radius, parent);
    panel->setObjectName(name);
    return panel;
}

}  // namespace

// The time domain exists from construction because the splash's tween and timers hold references
// to it. The widgets, the save probe and the lock wait for start().
AppRoot::AppRoot(QWidget* parent) : QWidget(parent), time_domain_(std::make_unique<TimeDomain>()) {
    setObjectName(QStringLiteral("AppRoot"));
}

// Runs shut_down() while the members are still alive, for a root destroyed without an earlier
// call. After an earlier call it does nothing.
AppRoot::~AppRoot() { shut_down(); }

void AppRoot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), PANEL_DEEP);
}

void AppRoot::start() {
    if (started_) return;
    started_ = true;
    // Every text on screen, the menus' first, is drawn in the face the game carries.
    game_font::install();
    // A root with no parent is a window of its own, so there is nothing to fill.
    if (parentWidget()) keep_filling_parent(this);
    save_probe = new SaveManager(this);
    save_probe->setObjectName(QStringLiteral("TitleSaveProbe"));
    save_path = SaveManager::DEFAULT_SAVE_PATH;
    // Taken now, so no other copy can start a game on this folder; a copy that finds it taken
    // says so when the player reaches for the save.
    slot_lock = std::make_unique<SaveSlotLock>();
    slot_lock->acquire();
    _load_settings();
    // Needs save_probe and save_path to be set by the time _refresh_title_actions follows, since
    // that asks the probe about the path and writes the answer on the buttons built here.
    _build_interface();
    MobileScrollSupport::prepare_tree(this);
    _refresh_title_actions();
    // Queued for the event loop, so start() returns and the caller can finish showing the window
    // before the splash's clock begins.
    QTimer::singleShot(0, this, &AppRoot::_play_splash);
}

void AppRoot::shut_down() {
    if (shut_down_) return;
    // Set first, so a call that comes in while the game is saving or being destroyed returns at
    // once.
    shut_down_ = true;
    if (game) game->_save_before_exit();
    // The game goes before the lock is released. The other way round, another copy could take the
    // slot while this game could still write to it.
    _destroy_game();
    if (slot_lock) slot_lock->release();
}

// Watches one window at a time: the filter is taken off the previous one first, so its close
// events no longer ask about the game. Passing null just stops watching.
void AppRoot::watch_window(QWidget* window) {
    if (watched_window_) watched_window_->removeEventFilter(this);
    watched_window_ = window;
    if (window) window->installEventFilter(this);
}

bool AppRoot::eventFilter(QObject* watched, QEvent* event) {
    // The order of the tests matters: _may_close_window() saves the game and may open a dialog, so
    // it must run for a close of the watched window and for no other event.
    if (watched == watched_window_ && event->type() == QEvent::Close && !_may_close_window()) {
        // Ignoring the event tells Qt that the close was refused, and returning true keeps it from
        // reaching the window's own handler, which might accept it.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Like the return to the title: the game is saved first, and when that fails the player is
// asked; a second close (or the dialog's own button) leaves without saving.
bool AppRoot::_may_close_window() {
    if (!game) return true;
    // Set by an earlier close whose save failed. This is the second close, made either on the
    // window or through the dialog's confirm button.
    if (exit_confirm_pending_) {
        game->_leave_without_saving();
        return true;
    }
    if (game->_save_on_close()) return true;
    // Stays set while the question is open; CancelExit or the launch of a game clears it. Without
    // the clearing in CancelExit, a close made much later would leave without trying to save.
    exit_confirm_pending_ = true;
    _build_overlays();
    const QString reason = game->save_state.failure_reason;
    _set_message(exit_confirmation,
                 (reason.isEmpty() ? QStringLiteral("刚才的保存没有成功。")
                                   : QStringLiteral("刚才的保存没有成功：%1。").arg(reason)) +
                     QStringLiteral("现在退出会丢失上次保存后的进度；再关闭一次窗口也会直接退出。"));
    exit_confirmation->show();
    _set_game_processing(false);  // nothing goes on behind the question
    return false;
}

// ---------------------------------------------------------------------------------------------
// Views

void AppRoot::_build_interface() {
    game_layer = new QWidget(this);
    game_layer->setObjectName(QStringLiteral("GameLayer"));
    keep_filling_parent(game_layer);
    game_layer->hide();

    _build_menu_root();
    // Both share the lowest draw layer, because one is hidden while the other shows; the overlays
    // made later go above them.
    set_draw_layer(game_layer, 0);
    set_draw_layer(menu_root, 0);
    restack_children(this);
    // Made after the root may already be on screen: shown by hand.
    menu_root->show();
}

// The overlays over the menus are on no frame of the splash, and laying them out would hold up
// its first: they are made while it runs (with the archive's cards), or by the first thing that
// opens one, whichever comes first.
void AppRoot::_build_overlays() {
    // The archive view doubles as the mark that the overlays exist. It is made first below, so a
    // repeated call stops here and builds no second set.
    if (resident_archive_view) return;
    // Only the frame and the profile data are made here; the cards wait for
    // _build_resident_archive_cards.
    _build_resident_archive();
    _build_settings_view();
    new_game_confirmation =
        _build_confirmation(QStringLiteral("NewGameConfirmation"), QStringLiteral("开始新游戏？"),
                            QStringLiteral("现有进度会被删除，并从第 1 天重新开始。"), 32,
                            QStringLiteral("取消"), QStringLiteral("CancelNewGame"),
                            QStringLiteral("重新开始"), QStringLiteral("ConfirmNewGame"));
    clear_save_confirmation =
        _build_confirmation(QStringLiteral("ClearSaveConfirmation"), QStringLiteral("清除存档？"),
                            QStringLiteral("将永久删除当前存档与所有自动备份。游戏不会自动开始，删"
                                           "除后请手动选择继续游戏或新游戏。"),
                            30, QStringLiteral("取消"), QStringLiteral("CancelClearSave"),
                            QStringLiteral("确认清除"), QStringLiteral("ConfirmClearSave"));
    // The message is left empty because it lists file names that are known only when the dialog
    // opens; _show_newer_save_confirmation fills it in.
    newer_save_confirmation = _build_confirmation(
        QStringLiteral("NewerSaveConfirmation"), QStringLiteral("存档来自更新版本的游戏"),
        QString(), 30, QStringLiteral("返回标题"), QStringLiteral("CancelNewerSave"),
        QStringLiteral("开始新游戏"), QStringLiteral("ConfirmNewerSave"));
    // The empty cancel text asks _build_confirmation for a single button, as there is nothing to
    // choose here.
    already_running_notice = _build_confirmation(
        QStringLiteral("AlreadyRunningNotice"), QStringLiteral("游戏已在运行"),
        QStringLiteral("另一个游戏窗口正在使用同一份存档。两边同时游玩会互相覆盖进度，请先关闭那个"
                       "窗口，再回到这里继续。"),
        30, QString(), QString(), QStringLiteral("知道了"), QStringLiteral("CloseAlreadyRunning"));
    // The message stays empty until _may_close_window writes in the reason for the failed save.
    exit_confirmation = _build_confirmation(
        QStringLiteral("ExitConfirmation"), QStringLiteral("保存失败"), QString(), 30,
        QStringLiteral("返回游戏"), QStringLiteral("CancelExit"), QStringLiteral("不保存并退出"),
        QStringLiteral("ConfirmExit"));
    // The buttons are found by the object names passed to _build_confirmation above, so a name has
    // to be changed in both places.
    connect(new_game_confirmation->findChild<QPushButton*>(QStringLiteral("ConfirmNewGame")),
            &QPushButton::clicked, this, &AppRoot::_confirm_new_game);
    connect(clear_save_confirmation->findChild<QPushButton*>(QStringLiteral("ConfirmClearSave")),
            &QPushButton::clicked, this, &AppRoot::_confirm_clear_save);
    connect(newer_save_confirmation->findChild<QPushButton*>(QStringLiteral("ConfirmNewerSave")),
            &QPushButton::clicked, this, &AppRoot::_confirm_newer_save);
    connect(already_running_notice->findChild<QPushButton*>(QStringLiteral("CloseAlreadyRunning")),
            &QPushButton::clicked, already_running_notice, &QWidget::hide);
    // Hiding the dialog is already connected inside _build_confirmation; this adds the rest of
    // going back. The game resumes unless the settings are still open, in which case it stays held
    // behind them.
    connect(exit_confirmation->findChild<QPushButton*>(QStringLiteral("CancelExit")),
            &QPushButton::clicked, this, [this] {
                exit_confirm_pending_ = false;
                if (!settings_view->isVisible()) _set_game_processing(true);
            });
    connect(exit_confirmation->findChild<QPushButton*>(QStringLiteral("ConfirmExit")),
            &QPushButton::clicked, this, [this] {
                exit_confirmation->hide();
                // Goes round through eventFilter: the pending flag is still set, so
                // _may_close_window takes its second-close branch, leaves without saving and lets
                // the window go.
                if (watched_window_) watched_window_->close();
            });

    // The layers settle which overlay covers which when two are open, such as the exit question
    // over the settings. restack_children has to run again, since these widgets did not exist when
    // _build_interface called it.
    set_draw_layer(resident_archive_view, LAYER_RESIDENT_ARCHIVE);
    set_draw_layer(settings_view, LAYER_SETTINGS);
    set_draw_layer(new_game_confirmation, LAYER_NEW_GAME_CONFIRMATION);
    set_draw_layer(clear_save_confirmation, LAYER_CLEAR_SAVE_CONFIRMATION);
    set_draw_layer(newer_save_confirmation, LAYER_NEWER_SAVE_CONFIRMATION);
    set_draw_layer(already_running_notice, LAYER_ALREADY_RUNNING_NOTICE);
    set_draw_layer(exit_confirmation, LAYER_EXIT_CONFIRMATION);
    restack_children(this);
    for (QWidget* overlay :
         {resident_archive_view, settings_view, new_game_confirmation, clear_save_confirmation})
        MobileScrollSupport::prepare_tree(overlay);
}

void AppRoot::_build_menu_root() {
    menu_root = new QWidget(this);
    menu_root->setObjectName(QStringLiteral("MenuRoot"));
    keep_filling_parent(menu_root);

    // Made in the order they are painted: the picture, the shade that dims it, then the splash and
    // the title on top. Both lower layers ignore the pointer.
    auto* backdrop = new CoverPicture(MENU_BACKDROP, QColor(0x1b2022), menu_root);
    backdrop->setObjectName(QStringLiteral("Backdrop"));
    // Started before the rest of the menu is built, so the worker decodes while the interface
    // thread creates widgets.
    backdrop->read_ahead();
    pointer_mode::set(backdrop, PointerMode::Ignore);
    keep_filling_parent(backdrop);
    auto* shade = new ColorLayer(QColor(8, 10, 11, 168), menu_root);
    shade->setObjectName(QStringLiteral("Shade"));
    pointer_mode::set(shade, PointerMode::Ignore);
    keep_filling_parent(shade);

    _build_splash(menu_root);
    _build_title(menu_root);
}

void AppRoot::_build_splash(QWidget* parent) {
    splash_view = new QWidget(parent);
    splash_view->setObjectName(QStringLiteral("SplashView"));
    keep_filling_parent(splash_view);
    auto* outer = new QVBoxLayout(splash_view);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* center = new QWidget(splash_view);
    center->setObjectName(QStringLiteral("Center"));
    outer->addWidget(center);
    auto* center_layout = new QVBoxLayout(center);
    // Equal stretches above and below keep the content centred at any window height.
    center_layout->addStretch(1);
    auto* content = new QWidget(center);
    content->setObjectName(QStringLiteral("Content"));
    center_layout->addWidget(content, 0, Qt::AlignHCenter);
    center_layout->addStretch(1);

    auto* column = new QVBoxLayout(content);
    column->setSpacing(18);
    auto* emblem = _label(QStringLiteral("◈"), 104, BRASS, content);
    auto* title = _label(QStringLiteral("Quorvane"), 82, TEXT, content);
    auto* subtitle = _label(QStringLiteral("Velmirth"), 34, BRASS, content);
    for (QLabel* label : {emblem, title, subtitle}) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    column->addSpacing(40);
    splash_bar = new AppBar(content);
    splash_bar->setObjectName(QStringLiteral("Loading"));
    splash_bar->setFixedSize(560, 18);
    splash_bar->setValue(0);
    column->addWidget(splash_bar, 0, Qt::AlignHCenter);
}

void AppRoot::_build_title(QWidget* parent) {
    title_view = new QWidget(parent);
    title_view->setObjectName(QStringLiteral("TitleView"));
    keep_filling_parent(title_view);
    // Hidden until the splash's hold timer runs out, or until a game is left for the title.
    title_view->hide();

    auto* column = new QVBoxLayout(title_view);
    column->setContentsMargins(72, 220, 72, 96);
    column->setSpacing(16);
    auto* title = _label(QStringLiteral("Quorvane"), 86, TEXT, title_view);
    title->setObjectName(QStringLiteral("TitleName"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* tagline = _label(QStringLiteral("守住 A-17，活过每一个夜晚"), 32, MUTED, title_view);
    tagline->setAlignment(Qt::AlignCenter);
    column->addWidget(tagline);
    column->addStretch(1);

    QWidget* panel = framed_panel(QStringLiteral("TitleButtons"), QColor(18, 21, 22, 215),
                                  QColor(0xc9, 0xa6, 0x5e, 140), 16, title_view);
    panel->setMaximumWidth(860);
    auto* buttons = new QVBoxLayout(panel);
    // Adds to the panel's own margins of 18 and 14, so the buttons stand 54 px in from its sides
    // and 50 px from its top and bottom.
    buttons->setContentsMargins(36, 36, 36, 36);
    buttons->setSpacing(22);
    // Kept as a member, like the clear button, because _refresh_title_actions changes its text and
    // enabled state. The other three buttons stay as they are made here.
    continue_button =
        _button(QStringLiteral("▶  继续游戏"), QStringLiteral("ContinueButton"), true, panel);
    auto* new_game =
        _button(QStringLiteral("＋  新游戏"), QStringLiteral("NewGameButton"), false, panel);
    clear_save_button =
        _button(QStringLiteral("✕  清除存档"), QStringLiteral("ClearSaveButton"), false, panel);
    clear_save_button->setToolTip(QStringLiteral("删除当前存档并返回标题画面，不会自动开始新游戏"));
    auto* archive = _button(QStringLiteral("◇  居民档案"),
                            QStringLiteral("OpenResidentArchiveButton"), false, panel);
    auto* open_settings =
        _button(QStringLiteral("⚙  设置"), QStringLiteral("OpenSettingsButton"), false, panel);
    for (QPushButton* button :
         {continue_button, new_game, clear_save_button, archive, open_settings})
        buttons->addWidget(button);
    column->addWidget(panel, 0, Qt::AlignHCenter);
    panel->setMinimumWidth(760);
    column->addSpacing(36);
    auto* footer = _label(QStringLiteral("本地单机 · 自动存档"), 26, MUTED, title_view);
    footer->setAlignment(Qt::AlignCenter);
    column->addWidget(footer);

    connect(continue_button, &QPushButton::clicked, this, &AppRoot::_request_continue);
    connect(new_game, &QPushButton::clicked, this, &AppRoot::_request_new_game);
    connect(clear_save_button, &QPushButton::clicked, this, &AppRoot::_request_clear_save);
    connect(archive, &QPushButton::clicked, this, &AppRoot::_open_resident_archive);
    // False marks the settings as opened from the title; the game's own request in _launch_game
    // passes true.
    connect(open_settings, &QPushButton::clicked, this, [this] { _open_settings(false); });
}

QWidget* AppRoot::_build_confirmation(const QString& name, const QString& title,
                                      const QString& message, int message_size,
                                      const QString& cancel_text, const QString& cancel_name,
                                      const QString& confirm_text, const QString& confirm_name) {
    // Builds one hidden dialog over the whole root. Cancel only hides it; what confirm does is
    // connected by the caller, which also has to hide the dialog. An empty cancel_text gives a
    // single button in the normal text colour.
    QWidget* dialog = blocking_layer(name, QColor(4, 5, 6, 200), this);
    auto* center = new QVBoxLayout(dialog);
    center->setContentsMargins(0, 0, 0, 0);
    QWidget* panel = framed_panel(name + QStringLiteral("Panel"), PANEL, BRASS, 18, dialog);
    // Inside the 18 px panel and 40 px layout margins 804 px remain across, so two buttons with 24
    // px between them get 390 px each.
    panel->setFixedSize(920, 540);
    center->addWidget(panel, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(40, 40, 40, 36);
    auto* heading = _label(title, 48, TEXT, panel);
    heading->setObjectName(name + QStringLiteral("Title"));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto* text = _label(message, message_size, MUTED, panel);
    // _set_message finds the label by this name, the dialog's name with "Message" after it.
    text->setObjectName(name + QStringLiteral("Message"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    // Takes the spare height, which holds the heading at the top and the buttons at the bottom
    // whatever the length of the message.
    column->addWidget(text, 1);
    auto* row = new QHBoxLayout();
    row->setSpacing(24);
    if (cancel_text.isEmpty()) {
        QPushButton* only = _button(confirm_text, confirm_name, true, panel);
        row->addWidget(only, 1);
    } else {
        QPushButton* cancel = _button(cancel_text, cancel_name, false, panel);
        QPushButton* confirm = _button(confirm_text, confirm_name, true, panel);
        set_button_text_color(confirm, DANGER);
        row->addWidget(cancel, 1);
        row->addWidget(confirm, 1);
        connect(cancel, &QPushButton::clicked, dialog, &QWidget::hide);
    }
    column->addLayout(row);
    return dialog;
}

void AppRoot::_build_resident_archive() {
    resident_archive_view =
        blocking_layer(QStringLiteral("ResidentArchiveView"), QColor(10, 12, 13, 242), this);
    auto* column = new QVBoxLayout(resident_archive_view);
    column->setContentsMargins(48, 64, 48, 40);
    column->setSpacing(24);

    // A profile that does not load is left out, so the list may be shorter than the paths. With
    // all 18 read, the subtitle begins with 十八.
    for (const QString& path : RESIDENT_PROFILE_PATHS())
        if (auto profile = ResidentProfile::load(path)) archive_profiles_.append(*profile);
    resident_archive_card_count = int(archive_profiles_.size());

    auto* header = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    titles->setSpacing(6);
    titles->addWidget(_label(QStringLiteral("居民档案"), 54, TEXT, resident_archive_view));
    // The count follows the cards actually shown.
    auto* subtitle = _label(
        QStringLiteral("%1名可招募的成年幸存者").arg(chinese_count(resident_archive_card_count)),
        28, MUTED, resident_archive_view);
    subtitle->setObjectName(QStringLiteral("ResidentArchiveSubtitle"));
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    QPushButton* close = _button(QStringLiteral("×"), QStringLiteral("CloseResidentArchive"), false,
                                 resident_archive_view);
    close->setMinimumHeight(0);
    close->setFixedSize(112, 100);
    set_text_size(close, 48);
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(_divider(resident_archive_view));

    resident_archive_list = new QScrollArea(resident_archive_view);
    resident_archive_list->setObjectName(QStringLiteral("ResidentArchiveList"));
    resident_archive_list->setWidgetResizable(true);
    resident_archive_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resident_archive_list->setFrameShape(QFrame::NoFrame);
    resident_archive_list->verticalScrollBar()->setStyleSheet(
        QStringLiteral(
            "QScrollBar:vertical{background:transparent; width:10px; margin:0;}"
            "QScrollBar::handle:vertical{background:%1; border-radius:5px; min-height:60px;}"
            "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
            "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}")
            .arg(css(QColor(0xc9, 0xa6, 0x5e, 120))));
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    auto* grid_host = new QWidget();
    grid_host->setObjectName(QStringLiteral("ResidentArchiveGrid"));
    grid_host->setAutoFillBackground(false);
    auto* grid = new QGridLayout(grid_host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(20);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The grid layout must be in place before this call. QScrollArea also switches on the host's
    // background fill here, so the loop below, which switches it off, has to come after.
    resident_archive_list->setWidget(grid_host);
    // The list shows the archive's shade through it.
    for (QWidget* clear : {static_cast<QWidget*>(resident_archive_list),
                           resident_archive_list->viewport(), grid_host}) {
        QPalette palette = clear->palette();
        palette.setColor(QPalette::Window, Qt::transparent);
        clear->setPalette(palette);
        clear->setAutoFillBackground(false);
    }
    column->addWidget(resident_archive_list, 1);

    connect(close, &QPushButton::clicked, this, &AppRoot::_close_resident_archive);
}

// The cards of the profiles read with the archive, made once while the splash runs (they would
// hold up the first frame), or when the archive opens first, whichever comes first.
void AppRoot::_build_resident_archive_cards() {
    // Makes the list and reads the profiles if nothing has done so yet; without them there would
    // be no grid to fill.
    _build_overlays();
    if (archive_cards_built_ || !resident_archive_list) return;
    archive_cards_built_ = true;
    QWidget* grid_host = resident_archive_list->widget();
    auto* grid = qobject_cast<QGridLayout*>(grid_host->layout());
    // Two cards to a row, in the order of the profiles: index 0 is row 0 on the left, index 5 is
    // row 2 on the right.
    for (int i = 0; i < archive_profiles_.size(); ++i)
        grid->addWidget(_resident_archive_card(archive_profiles_.at(i)), i / 2, i % 2);
    // Gives the spare height to the empty row after the last card, so a short list stays at the
    // top. For 18 cards the rows are 0 to 8 and the stretch goes to row 9; 17 cards give 9 as
    // well.
    grid->setRowStretch(int(archive_profiles_.size() + 1) / 2, 1);
    // The cards were not there when _build_overlays prepared the archive for touch scrolling, so
    // this branch is prepared on its own.
    MobileScrollSupport::prepare_branch(grid_host);
}

QWidget* AppRoot::_resident_archive_card(const ResidentProfile& profile) {
    QColor accent(profile.accent_color);
    // A missing or unreadable colour in the profile falls back to brass, so the border, the role
    // line and the picture's fill always have a valid colour.
    if (!accent.isValid()) accent = BRASS;
    const QString name = QStringLiteral("ResidentCard_") + profile.resident_id;
    // Has no parent yet; adding it to the grid gives it to the grid's host.
    QWidget* card = framed_panel(name, PANEL, accent, 14, nullptr);
    // Drops the panel's own 18 and 14 so that the layout's margins alone set the distance from the
    // border to the portrait.
    card->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 18);
    column->setSpacing(10);
    // The fill is the accent at a third of its brightness, seen when the portrait is missing. No
    // read_ahead() here: the file is read when the card is first painted.
    auto* portrait = new CoverPicture(profile.portrait, accent.darker(300), card);
    portrait->setObjectName(QStringLiteral("Portrait"));
    portrait->setFixedHeight(365);
    column->addWidget(portrait);
    auto* display = _label(profile.display_name, 38, TEXT, card);
    display->setObjectName(QStringLiteral("DisplayName"));
    display->setAlignment(Qt::AlignCenter);
    column->addWidget(display);
    auto* role = _label(profile.role_label, 28, accent, card);
    role->setObjectName(QStringLiteral("RoleLabel"));
    role->setAlignment(Qt::AlignCenter);
    column->addWidget(role);
    column->addStretch(1);
    // At least 500 high, and never squeezed below what its picture and lines need.
    card->setMinimumHeight(std::max(500, column->minimumSize().height()));
    return card;
}

// ---------------------------------------------------------------------------------------------
// Splash and title

// The bar's fill ends on a timer, not on the animation's last frame, so the title comes at
// exactly 1.15 s however the frames fall.
void AppRoot::_play_splash() {
    // Plays once at most; splash_bar is null when the interface was not built.
    if (splash_played_ || !splash_bar) return;
    splash_played_ = true;
    splash_bar->setValue(0);
    splash_tween_ = new Tween(*time_domain_, this);
    auto* fill = new SteppedTimer(*time_domain_, this);
    fill->set_single_shot(true);
    fill->set_interval(SPLASH_FILL_SECONDS);
    splash_hold_ = new SteppedTimer(*time_domain_, this);
    splash_hold_->set_single_shot(true);
    splash_hold_->set_interval(SPLASH_HOLD_SECONDS);
    // The cards are built on this step, while the splash still covers the menus, so the time they
    // take falls between the fill and the hold. The tween is stopped before the bar is set to 100,
    // or a last step of it could pull the bar back.
    connect(fill, &SteppedTimer::timeout, this, [this] {
        _build_resident_archive_cards();
        splash_tween_->kill();
        splash_bar->setValue(100);
        // The hold starts here and not beside the fill, so the two intervals run one after the
        // other.
        splash_hold_->start();
    });
    connect(splash_hold_, &SteppedTimer::timeout, this, [this] {
        splash_view->hide();
        title_view->show();
        emit title_shown();
    });
    splash_tween_->start(0.0, 100.0, SPLASH_FILL_SECONDS, Ease::QuadOut,
                         [this](double value) { splash_bar->setValue(qRound(value)); });
    fill->start();
}

// Called after the slot may have changed: at the start, after clearing the save and on the return
// from a game. With no save, both buttons are disabled and say so, while a new game stays
// available.
void AppRoot::_refresh_title_actions() {
    if (!continue_button || !clear_save_button) return;
    const bool has_save = save_probe && save_probe->has_save(save_path);
    continue_button->setEnabled(has_save);
    continue_button->setText(has_save ? QStringLiteral("▶  继续游戏")
                                      : QStringLiteral("▶  暂无存档"));
    clear_save_button->setEnabled(has_save);
    clear_save_button->setText(has_save ? QStringLiteral("✕  清除存档")
                                        : QStringLiteral("✕  暂无存档"));
}

bool AppRoot::_hold_slot_lock() {
    // Tries to take the lock on each call, so once the other copy has closed, the next press goes
    // through. Only a lock held by another copy refuses; having no lock object, or any other
    // state, lets the action go on.
    if (!slot_lock || slot_lock->acquire() != SaveSlotLock::State::HeldByAnother) return true;
    _build_overlays();
    already_running_notice->show();
    return false;
}

void AppRoot::_set_message(QWidget* dialog, const QString& text) {
    // Relies on the naming in _build_confirmation. A dialog without such a label is left as it is.
    if (auto* label = dialog->findChild<QLabel*>(dialog->objectName() + QStringLiteral("Message")))
        label->setText(text);
}

void AppRoot::_show_newer_save_confirmation(const QStringList& files) {
    _build_overlays();
    // Drops the pairs left from an earlier showing that was cancelled.
    newer_save_pending_.clear();
    QStringList names;
    for (const QString& file : files) {
        // The name is settled now and kept with the file, so that confirming asks for the same
        // name the player has just read.
        const QString aside = save_probe->aside_name(file, SaveManager::ASIDE_NEWER);
        newer_save_pending_.append({file, aside});
        names << QFileInfo(aside).fileName();
    }
    _set_message(newer_save_confirmation,
                 QStringLiteral("这份存档由更新版本的游戏写入，当前版本无法读取。它不会被覆盖或删"
                                "除：开始新游戏时，它会改名保留在存档所在的文件夹里：\n%1")
                     .arg(names.join(QLatin1Char('\n'))));
    newer_save_confirmation->show();
}

void AppRoot::_request_continue() {
    // The lock comes before any look at the files, as another copy might be changing them.
    if (!_hold_slot_lock()) return;
    // Asked when the save to continue is a newer version's: the save file itself, or a backup
    // that the load would fall back to. A newer backup behind a save that loads is set aside by
    // the next save, which says so.
    const QStringList newer = save_probe ? save_probe->newer_version_files(save_path) : QStringList();
    // Resolved first, because the list is searched for this exact path.
    const QString main_file = SaveManager::resolve_path(save_path);
    // Two cases ask: the save file itself is a newer version's, or some backup is and the save
    // file cannot be read. If the save reads well and only a backup is newer, the game just
    // launches.
    if (newer.contains(main_file) ||
        (!newer.isEmpty() && !rec::get_flag(save_probe->read_candidate(main_file, {}), "ok"))) {
        _show_newer_save_confirmation(newer);
        return;
    }
    _launch_game(true);
}

void AppRoot::_request_new_game() {
    if (!_hold_slot_lock()) return;
    // A newer save is never deleted: it goes aside, and the dialog says so.
    const QStringList newer = save_probe ? save_probe->newer_version_files(save_path) : QStringList();
    // Checked before the ordinary question, whose confirm button deletes the save.
    if (!newer.isEmpty()) {
        _show_newer_save_confirmation(newer);
        return;
    }
    if (save_probe && save_probe->has_save(save_path)) {
        _build_overlays();
        new_game_confirmation->show();
        return;
    }
    // Nothing on disk would be lost, so no question is asked.
    _launch_game(false);
}

void AppRoot::_confirm_new_game() {
    new_game_confirmation->hide();
    // Asked again because another copy may have taken the slot while the dialog stood open;
    // nothing may be deleted without the lock.
    if (!_hold_slot_lock()) return;
    if (save_probe) save_probe->delete_save(save_path);
    _launch_game(false);
}

// The slot's other files stay: the new game's saves treat them as they would any old save. A
// file that cannot be moved now is set aside by the first save that meets it.
void AppRoot::_confirm_newer_save() {
    newer_save_confirmation->hide();
    if (!_hold_slot_lock()) return;
    for (const auto& [file, aside] : newer_save_pending_) {
        QString moved_to, error;
        // A file that cannot be moved is logged and the new game starts all the same.
        if (!save_probe->set_aside(file, SaveManager::ASIDE_NEWER, moved_to, error, aside))
            qWarning("could not set the newer save aside: %s", qPrintable(error));
    }
    newer_save_pending_.clear();
    _launch_game(false);
}

void AppRoot::_request_clear_save() {
    // The button is disabled without a save, but the file may have gone since the title was last
    // refreshed; then the press does nothing.
    if (!save_probe || !save_probe->has_save(save_path)) return;
    if (!_hold_slot_lock()) return;
    _build_overlays();
    clear_save_confirmation->show();
}

void AppRoot::_confirm_clear_save() {
    clear_save_confirmation->hide();
    if (!_hold_slot_lock()) return;
    if (save_probe) {
        // Only this version's files are cleared; a newer version's save is kept aside.
        for (const QString& file : save_probe->newer_version_files(save_path)) {
            QString moved_to, error;
            save_probe->set_aside(file, SaveManager::ASIDE_NEWER, moved_to, error);
        }
        save_probe->delete_save(save_path);
    }
    // The player stays on the title, where both save buttons now have to show that nothing is
    // left.
    _refresh_title_actions();
}

void AppRoot::_open_resident_archive() {
    // Builds the overlays and the cards if the player gets here before the splash timer has done
    // so; later calls return at once.
    _build_resident_archive_cards();
    resident_archive_view->show();
}

void AppRoot::_close_resident_archive() { resident_archive_view->hide(); }

// ---------------------------------------------------------------------------------------------
// Games

void AppRoot::_destroy_game() {
    if (!game) return;
    MainScreen* old = game;
    // Cleared before the delete, so code that runs during the destruction and looks at game finds
    // null and not a half-destroyed screen.
    game = nullptr;
    delete old;  // at once: no frame of it may run after this
}

void AppRoot::_launch_game(bool load_existing) {
    // Every way into a game goes through here, and none starts without the slot's lock.
    if (!_hold_slot_lock()) return;
    // The old screen goes before the services are reset, so it cannot react to a calendar or
    // weather that jumps back to the start.
    _destroy_game();
    exit_confirm_pending_ = false;
    // The services outlive a single game, so a new one has to set them back to their starting
    // state; a continued game skips this.
    if (!load_existing) {
        // Only the calendar's registered name is tried; a missing service is skipped.
        ShelterWorld::reset_services_for_new_game(
            qobject_cast<CalendarManager*>(ServiceRegistry::find(QStringLiteral("GameCalendar"))),
            qobject_cast<WeatherSequenceManager*>(
                ServiceRegistry::find(WeatherSequenceManager::SERVICE_NAME)),
            NEW_GAME_WEATHER_SEED);
    }
    auto* screen = new MainScreen();
    // Assigned before the signal, so a receiver that asks the root for its game gets the new
    // screen. The signal itself goes out before the screen is configured or started.
    game = screen;
    emit game_launching(screen);
    // Must come before start(), which begins the game with these choices.
    screen->configure_startup(load_existing, auto_save_enabled, large_text_enabled);
    connect(screen, &MainScreen::settings_requested, this, [this] { _open_settings(true); });
    screen->setParent(game_layer);
    keep_filling_parent(screen);
    // Changing a widget's parent hides it, so it needs an explicit show() after setParent.
    screen->show();
    screen->start();
    // The menus stay up until start() has returned, and only then do the two layers change places.
    menu_root->hide();
    game_layer->show();
}

void AppRoot::_return_to_title() {
    // The text of two settings widgets is changed below, so they have to exist.
    _build_overlays();
    // With no game there is nothing to save. The pending flag means an earlier press already
    // failed to save and warned the player, so this one leaves without another try.
    if (!game || return_confirm_pending_) {
        _leave_to_title();
        return;
    }
    if (game->save_game_now(QStringLiteral("return_to_title"))) {
        _leave_to_title();
        return;
    }
    // The game is still here: say so and let a second press leave without saving.
    return_confirm_pending_ = true;
    const QString reason = game->save_state.failure_reason;
    settings_feedback->setText(
        reason.isEmpty() ? QStringLiteral("保存失败：离开将丢失上次保存后的进度")
                         : QStringLiteral("保存失败（%1）：离开将丢失上次保存后的进度").arg(reason));
    // The button itself now says what a second press does; _leave_to_title puts the usual text
    // back.
    return_title_button->setText(QStringLiteral("不保存并返回标题"));
}

// Saves nothing itself: by this point the caller has saved, or the player has chosen to go
// without.
void AppRoot::_leave_to_title() {
    _build_overlays();
    settings_view->hide();
    return_confirm_pending_ = false;
    return_title_button->setText(QStringLiteral("返回标题界面"));
    if (game) {
        _set_game_processing(true);
        _destroy_game();
    }
    game_layer->hide();
    menu_root->show();
    splash_view->hide();
    title_view->show();
    // The game may have written the first save of this slot, so the buttons are worked out afresh.
    _refresh_title_actions();
}
