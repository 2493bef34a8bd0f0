#include "save/save_slot_lock.h"

#include "save/save_manager.h"

SaveSlotLock::SaveSlotLock(const QString& path) : path_(SaveManager::resolve_path(path)) {}

bool SaveSlotLock::acquire() {
    if (is_held()) return true;
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a lock whose process is gone is stale: a game left running for hours keeps its lock.
    lock_->setStaleLockTime(0);
    return lock_->tryLock(0);
}

void SaveSlotLock::release() {
    if (lock_) lock_->unlock();
    lock_.reset();
}
