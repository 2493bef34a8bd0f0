#pragma once
// The few file operations the save writer needs. The writer only talks to this interface, so
// tests can swap in a layer that fails or stops dead at any step and check what is left on disk.

#include <QByteArray>
#include <QString>

class SaveFileLayer {
public:
    enum class ReadStatus { Ok, Missing, Unreadable };
    // Why the last change that failed failed, where the system said so.
    enum class Cause { Unknown, NoSpace, NoPermission };
    // A rename's folder is synced by the rename itself, or by a synced rename in the same folder
    // that comes right after it (one folder sync makes both names durable).
    enum class FolderSync { Now, WithTheNextRename };

    virtual ~SaveFileLayer() = default;

    virtual bool exists(const QString& path) = 0;
    // The whole content; files larger than the cap are refused as unreadable.
    virtual ReadStatus read(const QString& path, QByteArray& out) = 0;
    // Creates or truncates, writes everything, and syncs it to the disk before returning.
    virtual bool write_durably(const QString& path, const QByteArray& data, QString& error) = 0;
    // A durable copy: the destination is written and synced like write_durably.
    virtual bool copy_durably(const QString& from, const QString& to, QString& error) = 0;
    // Gives the file at `from` the second name `to`, sharing its bytes; false, with nothing made,
    // where the file system has no hard links. Not synced: the rename that follows is.
    virtual bool hard_link(const QString& from, const QString& to, QString& error) = 0;
    // Renames over whatever `to` names, in one step where the system can (the old file or the
    // new one, never neither), then syncs the folder when asked, so the new name survives a
    // power cut.
    virtual bool rename(const QString& from, const QString& to, QString& error,
                        FolderSync sync) = 0;
    // A file that does not exist counts as removed.
    virtual bool remove(const QString& path, QString& error) = 0;

    // The cause of the last failed write, copy, link, rename or remove.
    virtual Cause last_failure_cause() const { return Cause::Unknown; }

    // A save is a few dozen kilobytes; anything this large is not one of ours.
    static constexpr qint64 MAX_READ_BYTES = 64LL * 1024 * 1024;
};

// The real disk.
class DiskSaveFileLayer : public SaveFileLayer {
public:
    bool exists(const QString& path) override;
    ReadStatus read(const QString& path, QByteArray& out) override;
    bool write_durably(const QString& path, const QByteArray& data, QString& error) override;
    bool copy_durably(const QString& from, const QString& to, QString& error) override;
    bool hard_link(const QString& from, const QString& to, QString& error) override;
    bool rename(const QString& from, const QString& to, QString& error, FolderSync sync) override;
    bool remove(const QString& path, QString& error) override;
    Cause last_failure_cause() const override { return cause_; }

    // Flushes the folder holding `path`, making renames and removals in it durable.
    static bool sync_folder_of(const QString& path, QString& error);

private:
    // The system's text for errno, and what it means for the player.
    void failed_with_errno(QString& error);

    Cause cause_ = Cause::Unknown;
};
