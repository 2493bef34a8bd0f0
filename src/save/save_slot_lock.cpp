#include "save/save_slot_lock.h"

#include "save/save_manager.h"

SaveSlotLock::SaveSlotLock(const QString& path) : path_(SaveManager::resolve_path(path)) {}

SaveSlotLock::State SaveSlotLock::acquire() {
    if (is_held()) return State::Held;
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a lock whose process is gone is stale: a game left running for hours keeps its lock.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return State::Held;
    return lock_->error() == QLockFile::LockFailedError ? State::HeldByAnother
                                                         : State::Unavailable;
}

void SaveSlotLock::release() {
    if (lock_) lock_->unlock();
    lock_.reset();
}
