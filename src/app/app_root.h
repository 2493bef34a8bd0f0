#pragma once
// The application's root from start to exit: splash, title menu, resident archive, settings
// overlay and the two confirmations, all built once in code and only shown or hidden after. It
// is the only place a game (one MainScreen) is made or destroyed, and the only place the two
// process-wide services are reset, for a new game.

#include "residents/resident_profile.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class MainScreen;
class QLabel;
class QPushButton;
class QScrollArea;
class QSettings;
class QSlider;
class SaveManager;
class SaveSlotLock;
class SteppedTimer;
class TimeDomain;
class Tween;
namespace app_controls {
class AppBar;
class AppSwitch;
}  // namespace app_controls

class AppRoot : public QWidget {
    Q_OBJECT
public:
    inline static const QString MENU_BACKDROP =
        QStringLiteral("assets/game/shelter/exterior_fog_v1.png");
    inline static const QString SETTINGS_PATH = QStringLiteral("settings_v1.cfg");
    // The archive's profiles in the order it shows them.
    static const QStringList& RESIDENT_PROFILE_PATHS();

    static constexpr int LAYER_RESIDENT_ARCHIVE = 3900;
    static constexpr int LAYER_SETTINGS = 4000;
    static constexpr int LAYER_NEW_GAME_CONFIRMATION = 4050;
    static constexpr int LAYER_CLEAR_SAVE_CONFIRMATION = 4055;
    static constexpr int LAYER_NEWER_SAVE_CONFIRMATION = 4060;
    static constexpr int LAYER_ALREADY_RUNNING_NOTICE = 4070;
    static constexpr int LAYER_EXIT_CONFIRMATION = 4080;
    // A settings file larger than this is not ours and is not read.
    static constexpr qint64 MAX_SETTINGS_BYTES = 64 * 1024;

    static constexpr double SPLASH_FILL_SECONDS = 0.9;
    static constexpr double SPLASH_HOLD_SECONDS = 0.25;
    static constexpr qint64 NEW_GAME_WEATHER_SEED = 20260718;
    static constexpr int NEW_GAME_START_MINUTES = 480;  // 08:00

    static constexpr double DEFAULT_MASTER_VOLUME = 0.8;
    static constexpr double MASTER_VOLUME_STEP = 0.05;

    explicit AppRoot(QWidget* parent = nullptr);
    ~AppRoot() override;

    // The menus' own clock (the splash); tests step it by hand.
    TimeDomain& time_domain() { return *time_domain_; }

    // Start: settings, the views, the title's state; the splash starts at the end of the frame.
    void start();

    // Saves the running game like a trip to the background would and destroys it; the window
    // is closing or the application quitting. Runs once.
    void shut_down();

    // Closing `window` saves the running game first; when that save fails the window stays and
    // says so, and a second close leaves without saving.
    void watch_window(QWidget* window);
    // What a close of the watched window does: true to let it close.
    bool _may_close_window();

    // 1. The game and the save probe.
    QPointer<MainScreen> game;
    SaveManager* save_probe = nullptr;
    QString save_path;

    // 2. Settings.
    std::unique_ptr<QSettings> settings;
    bool auto_save_enabled = true;
    bool large_text_enabled = false;

    // 3. Views, in the order they were added.
    QWidget* game_layer = nullptr;
    QWidget* menu_root = nullptr;
    QWidget* splash_view = nullptr;
    QWidget* title_view = nullptr;
    QWidget* resident_archive_view = nullptr;
    QWidget* settings_view = nullptr;
    QWidget* new_game_confirmation = nullptr;
    QWidget* clear_save_confirmation = nullptr;
    QWidget* newer_save_confirmation = nullptr;
    QWidget* already_running_notice = nullptr;
    QWidget* exit_confirmation = nullptr;

    // Held from start while this copy may write the slot; another copy holding it keeps this
    // one off the save.
    std::unique_ptr<SaveSlotLock> slot_lock;

    // 4. Controls whose state changes.
    app_controls::AppBar* splash_bar = nullptr;
    QPushButton* continue_button = nullptr;
    QPushButton* clear_save_button = nullptr;
    app_controls::AppSwitch* auto_save_toggle = nullptr;
    app_controls::AppSwitch* large_text_toggle = nullptr;
    QSlider* master_volume_slider = nullptr;
    QLabel* master_volume_value_label = nullptr;
    QPushButton* save_now_button = nullptr;
    QPushButton* return_title_button = nullptr;
    QLabel* settings_feedback = nullptr;
    QScrollArea* resident_archive_list = nullptr;
    int resident_archive_card_count = 0;

    // What the title's settings and the running game call.
    void _load_settings();
    void _open_settings(bool from_game = false);
    void _close_settings();
    void _save_game_now();
    void _set_master_volume(double value, bool persist = true);
    void _set_auto_save_enabled(bool enabled);
    void _set_large_text_enabled(bool enabled);
    // The stored volume as the store holds it (clamped to 0..1; 0.8 when it is no number).
    double stored_master_volume() const;

    void _play_splash();
    void _build_interface();
    void _refresh_title_actions();
    void _request_continue();
    void _request_new_game();
    void _confirm_new_game();
    void _request_clear_save();
    void _confirm_clear_save();
    // A save of a newer version of the game: a new game only once the player agrees, the save
    // kept beside the slot under the name the dialog gave.
    void _confirm_newer_save();
    // True unless another running copy holds the slot's lock (taken here when it can be); then
    // it says that the game is already running.
    bool _hold_slot_lock();
    void _launch_game(bool load_existing);
    void _open_resident_archive();
    void _close_resident_archive();
    // The settings overlay's return button: saves, and when the save fails says so and leaves
    // only on a second press.
    void _return_to_title();

signals:
    // A game was made and is about to start (tests take its clock here).
    void game_launching(MainScreen* game);
    // The title menu has been shown after the splash.
    void title_shown();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build_menu_root();
    void _build_splash(QWidget* parent);
    void _build_title(QWidget* parent);
    void _build_overlays();
    void _build_resident_archive();
    void _build_resident_archive_cards();
    QWidget* _resident_archive_card(const ResidentProfile& profile);
    void _build_settings_view();
    // Without a cancel text the dialog is a notice with its one button.
    QWidget* _build_confirmation(const QString& name, const QString& title, const QString& message,
                                 int message_size, const QString& cancel_text,
                                 const QString& cancel_name, const QString& confirm_text,
                                 const QString& confirm_name);
    void _show_newer_save_confirmation(const QStringList& files);
    void _set_message(QWidget* dialog, const QString& text);
    QWidget* _toggle_card(const QString& title, const QString& note,
                          app_controls::AppSwitch* toggle);
    void _set_game_processing(bool on);
    void _leave_to_title();
    void _destroy_game();
    void _write_setting(const QString& key, const QVariant& value);
    // Shown in the overlay's feedback line: a change that did not reach the file.
    void _report_settings_write(bool written);

    std::unique_ptr<TimeDomain> time_domain_;
    Tween* splash_tween_ = nullptr;
    SteppedTimer* splash_hold_ = nullptr;
    bool started_ = false;
    bool splash_played_ = false;
    bool shut_down_ = false;
    bool return_confirm_pending_ = false;
    bool exit_confirm_pending_ = false;  // the save on closing failed; a second close leaves
    QPointer<QWidget> watched_window_;
    // The newer-version files the dialog promised to keep, each with its name beside the slot.
    QList<QPair<QString, QString>> newer_save_pending_;
    QString settings_notice_;  // told once the overlay opens: the file could not be read
    QList<ResidentProfile> archive_profiles_;  // read at start, in list order
    bool archive_cards_built_ = false;
    QWidget* game_actions_divider_ = nullptr;  // above the save and return buttons  // the return-to-title save failed; a second press leaves
};
