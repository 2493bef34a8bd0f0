#pragma once
// The game's single save slot on disk. A save is written to a temporary file, read back and
// tested, the old valid save becomes the backup, and only then is the new file renamed into
// place, so a crash at any moment leaves a complete, valid save behind.
//
// Nothing unreadable is ever deleted: a save file or backup that cannot be used is set aside
// beside the slot under a name of its own (`<file>.broken-<date>-<time>`, or `.newer-` for a save
// from a newer version of the game), and set-aside files are never removed.
//
// A save never checks the same bytes twice: a file read back holding exactly the bytes whose
// verdict is known shares that verdict, and anything else is read and checked in full. The
// writer remembers the bytes it last committed; one writer serves one game, with the same extra
// check on every call.

#include "common/record.h"
#include "save/save_file_layer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class SaveManager : public QObject {
    Q_OBJECT
public:
    // A second opinion on a snapshot (the coordinator's cross-manager check); empty = acceptable.
    using ExtraValidator = std::function<QStringList(const Record&)>;

    // Relative paths are taken inside the user data folder.
    inline static const QString DEFAULT_SAVE_PATH = QStringLiteral("save_v1.json");
    inline static const QString TEMP_SUFFIX = QStringLiteral(".tmp");
    inline static const QString BACKUP_SUFFIX = QStringLiteral(".bak");
    inline static const QString BACKUP_CANDIDATE_SUFFIX = QStringLiteral(".bak.next");
    // The kinds of set-aside file, the middle of their names.
    inline static const QString ASIDE_BROKEN = QStringLiteral("broken");
    inline static const QString ASIDE_NEWER = QStringLiteral("newer");
    // A candidate's error for a save written by a newer version of the game.
    inline static const QString NEWER_VERSION_ERROR = QStringLiteral("存档来自更新版本的游戏");

    explicit SaveManager(QObject* parent = nullptr);

    // Tests swap the disk for a layer that fails on purpose, and the clock that stamps saves and
    // names set-aside files.
    void set_file_layer(std::shared_ptr<SaveFileLayer> layer);
    void set_clock(std::function<QDateTime()> clock);

    static QString resolve_path(const QString& path);

    bool has_save(const QString& path = DEFAULT_SAVE_PATH) const;
    // The snapshot is taken by value: hand over one that is no longer needed with std::move, and
    // the save does not copy it.
    bool save_snapshot(Record snapshot, const QString& path = DEFAULT_SAVE_PATH,
                       const ExtraValidator& extra_validator = {});
    // SaveLoadResult: ok, snapshot (on success), error (on failure), used_backup, path.
    Record load_snapshot(const QString& path = DEFAULT_SAVE_PATH,
                         const ExtraValidator& extra_validator = {});
    // Removes the slot's own files (save, backup, temporary file, backup candidate); files set
    // aside stay.
    bool delete_save(const QString& path = DEFAULT_SAVE_PATH);

    // The name `file` would be set aside under now: `<file>.<kind>-yyyyMMdd-HHmmss`, with "-2",
    // "-3"… when that is taken.
    QString aside_name(const QString& file, const QString& kind) const;
    // Renames `file` to `preferred` when that name is still free, else to a fresh aside_name.
    // True, with `moved_to` empty, when there is no such file; on failure `error` says why.
    bool set_aside(const QString& file, const QString& kind, QString& moved_to, QString& error,
                   const QString& preferred = {});
    // The slot's files (save file, then backup) that exist and were written by a newer version
    // of the game.
    QStringList newer_version_files(const QString& path = DEFAULT_SAVE_PATH) const;
    static bool is_newer_version_text(const QByteArray& text);
    // The kind `file` would be set aside as: ASIDE_NEWER for a newer version's save, else
    // ASIDE_BROKEN; empty when there is no such file.
    QString aside_kind(const QString& file) const;
    // Files set aside by the writer itself since the last call (an unusable old save or backup
    // met on the way), for telling the player.
    QStringList take_set_aside_files();
    // Why the last failed save failed, where the disk said so.
    SaveFileLayer::Cause last_failure_cause() const { return failure_cause_; }

    // SaveCandidateCheck of one file: ok, error, snapshot.
    Record read_candidate(const QString& path, const ExtraValidator& extra_validator) const;
    // The same verdict on text already in memory (everything after the file was read).
    static Record check_candidate_text(const QByteArray& text,
                                       const ExtraValidator& extra_validator);
    // What a save writes: the snapshot normalised, at the current version, stamped with the
    // save time in Unix seconds.
    static Record prepared_snapshot(Record snapshot, qint64 saved_at_unix);
    // The contract's messages, or when there are none the extra check's.
    static QStringList combined_errors(const Record& snapshot,
                                       const ExtraValidator& extra_validator);

signals:
    void save_completed(const QString& path);
    void save_failed(const QString& path, const QString& error_message);
    void load_completed(const QString& path, bool used_backup);
    void load_failed(const QString& path, const QString& error_message);

private:
    bool save_steps(Record snapshot, const QString& path, const ExtraValidator& extra_validator,
                    QString& error);
    // The verdict on the file at `path`: the known one when the file holds exactly `known`
    // (whose verdict is ok), else a full check. `bytes` receives what the file held.
    Record check_file(const QString& path, const QByteArray* known,
                      const ExtraValidator& extra_validator, QByteArray& bytes) const;
    // `save_bytes` are the save file's bytes, already found usable. An unusable backup is set
    // aside rather than removed; `error` is set only when that fails.
    bool rotate_backup(const QString& save_path, const QByteArray& save_bytes,
                       const QString& backup_path, const ExtraValidator& extra_validator,
                       QString& error);
    // An unusable file of the slot goes aside under its kind's name; `verdict` is its check's,
    // which says whether a newer version wrote it.
    bool set_aside_unusable(const QString& file, const Record& verdict, QString& error);
    void note_failure_cause();
    void remove_quietly(const QString& path);
    bool fail(const QString& path, const QString& message);

    std::shared_ptr<SaveFileLayer> layer_;
    // The bytes of the last save this writer committed, read back and found usable; and whether
    // the extra check was part of that verdict.
    QByteArray committed_bytes_;
    bool committed_with_extra_check_ = false;
    // The same for the bytes this writer last rotated into the backup.
    QByteArray backup_bytes_;
    bool backup_with_extra_check_ = false;
    std::function<QDateTime()> clock_;
    QStringList set_aside_files_;
    SaveFileLayer::Cause failure_cause_ = SaveFileLayer::Cause::Unknown;
};
