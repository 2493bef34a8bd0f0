#pragma once
// Saving and loading a running game: snapshots, the auto-save timers and the restore.

#include "main/modules/module_methods.h"

#include "common/record.h"

#include <QString>

class MainScreen;
class SteppedTimer;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_SAVE_METHODS(X)                           \
    X(void, _setup_auto_save, (), ())                            \
    X(void, _queue_auto_save, (const QString& reason), (reason)) \
    X(void, _flush_auto_save, (), ())                            \
    X(bool, save_game_now, (const QString& reason), (reason))    \
    X(bool, _load_game, (), ())                                  \
    X(bool, _restore_game_snapshot, (const Record& snapshot), (snapshot))

// Saves with the reason `manual`.
#define QV_MAIN_SCREEN_SAVE_OVERLOADS bool save_game_now();

// The module's interface elements, held by the main screen as its `save_state`.
struct SaveState {
    SteppedTimer* auto_save_timer = nullptr;     // the repeating auto-save
    SteppedTimer* auto_save_debounce = nullptr;  // the one-shot wait that merges bursts of requests
};

namespace main_screen_save {

inline constexpr double AUTO_SAVE_INTERVAL_SECONDS = 90.0;
inline constexpr double AUTO_SAVE_DELAY_SECONDS = 2.0;

QV_MAIN_SCREEN_SAVE_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_save
