#pragma once
// Saving and loading a running game: snapshots, the auto-save timers and the restore.

#include "main/modules/module_methods.h"

#include "common/record.h"
#include "save/save_file_layer.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class KitLabel;
class MainScreen;
class QWidget;
class SteppedTimer;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_SAVE_METHODS(X)                                                     \
    X(void, _setup_auto_save, (), ())                                                      \
    X(void, set_auto_save_enabled, (bool enabled), (enabled))                              \
    X(void, _queue_auto_save, (const QString& reason), (reason))                           \
    X(void, _flush_auto_save, (), ())                                                      \
    X(bool, save_game_now, (const QString& reason), (reason))                              \
    X(bool, _save_in_background, (), ())                                                   \
    X(bool, _save_before_exit, (), ())                                                     \
    X(bool, _save_on_close, (), ())                                                        \
    X(void, _leave_without_saving, (), ())                                                 \
    X(bool, _load_game, (), ())                                                            \
    X(bool, _restore_game_snapshot, (const Record& snapshot), (snapshot))                  \
    X(Record, _create_game_snapshot, (), ())                                               \
    X(QStringList, _game_snapshot_validation_errors, (const Record& snapshot), (snapshot)) \
    X(void, _set_save_indicator,                                                           \
      (const QString& text, const QColor& color, const QString& tooltip), (text, color, tooltip)) \
    X(void, _show_save_notice, (const QString& title, const QString& message), (title, message)) \
    X(void, _close_save_notice, (), ())

// Saves with the reason `manual`.
#define QV_MAIN_SCREEN_SAVE_OVERLOADS bool save_game_now();

// The module's interface elements, held by the main screen as its `save_state`.
struct SaveState {
    SteppedTimer* auto_save_timer = nullptr;     // the repeating auto-save
    SteppedTimer* auto_save_debounce = nullptr;  // the one-shot wait that merges bursts of requests
    // The header's save indicator as last set (the frame's label shows it when it exists).
    QString indicator_text;
    QColor indicator_color;
    QString indicator_tooltip;
    // Continue could not read or apply the save: each such file of the slot with the name it was
    // promised beside the slot. They go there before the next save writes anything.
    QList<QPair<QString, QString>> set_aside_pending;
    // Why the last save failed, in the player's words; empty when it worked or nobody knows.
    QString failure_reason;
    // The notice about files kept aside ("SaveNotice"), made when first needed.
    QWidget* notice = nullptr;
    KitLabel* notice_title = nullptr;
    KitLabel* notice_message = nullptr;
    // An unasked-for save failed and the player was told; the next success ends the streak.
    bool failure_streak = false;
    bool exit_save_done = false;
};

namespace main_screen_save {

inline constexpr double AUTO_SAVE_INTERVAL_SECONDS = 90.0;
inline constexpr double AUTO_SAVE_DELAY_SECONDS = 2.0;
inline const QColor INDICATOR_SAVED_COLOR = QColor(0x75947b);
// Above every layer of a game, the fight included: it stays until the player has read it.
inline constexpr int LAYER_SAVE_NOTICE = 1100;

// The player's words for why the disk refused a save; empty when it did not say.
QString failure_reason_text(SaveFileLayer::Cause cause);

QV_MAIN_SCREEN_SAVE_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_save
