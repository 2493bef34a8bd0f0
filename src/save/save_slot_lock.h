#pragma once
// One copy of the game at a time on one data folder: the copy that plays holds a lock file beside
// the save, and a second copy is refused until the first has gone. A lock left by a copy that
// died (killed, crashed, power lost) is taken over; a live one never is, however old.

#include <QLockFile>
#include <QString>

#include <memory>

class SaveSlotLock {
public:
    // Relative names are taken inside the user data folder, like the save.
    inline static const QString DEFAULT_LOCK_PATH = QStringLiteral("quorvane.lock");

    enum class State {
        Held,
        HeldByAnother,  // a live copy of the game holds it
        // No lock file can be made (a folder that cannot be written): nothing can write the
        // slot there either, so this copy plays on without it.
        Unavailable,
    };

    explicit SaveSlotLock(const QString& path = DEFAULT_LOCK_PATH);

    // Tries again on every call until the lock is held.
    State acquire();
    bool is_held() const { return lock_ && lock_->isLocked(); }
    void release();
    QString path() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};
