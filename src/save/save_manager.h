#pragma once
// The game's single save slot on disk. A save is written to a temporary file, read back and
// tested, the old valid save becomes the backup, and only then is the new file renamed into
// place, so a crash at any moment leaves a complete, valid save behind.
//
// A save never checks the same bytes twice: a file read back holding exactly the bytes whose
// verdict is known shares that verdict, and anything else is read and checked in full. The
// writer remembers the bytes it last committed; one writer serves one game, with the same extra
// check on every call.

#include "common/record.h"
#include "save/save_file_layer.h"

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
    // Where an unusable old save is set aside instead of being deleted.
    inline static const QString CORRUPT_SUFFIX = QStringLiteral(".corrupt");

    explicit SaveManager(QObject* parent = nullptr);

    // Tests swap the disk for a layer that fails on purpose.
    void set_file_layer(std::shared_ptr<SaveFileLayer> layer);

    static QString resolve_path(const QString& path);

    bool has_save(const QString& path = DEFAULT_SAVE_PATH) const;
    // The snapshot is taken by value: hand over one that is no longer needed with std::move, and
    // the save does not copy it.
    bool save_snapshot(Record snapshot, const QString& path = DEFAULT_SAVE_PATH,
                       const ExtraValidator& extra_validator = {});
    // SaveLoadResult: ok, snapshot (on success), error (on failure), used_backup, path.
    Record load_snapshot(const QString& path = DEFAULT_SAVE_PATH,
                         const ExtraValidator& extra_validator = {});
    bool delete_save(const QString& path = DEFAULT_SAVE_PATH);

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
    // `save_bytes` are the save file's bytes, already found usable.
    bool rotate_backup(const QString& save_path, const QByteArray& save_bytes,
                       const QString& backup_path);
    bool set_aside_unusable(const QString& save_path, QString& error);
    void remove_quietly(const QString& path);
    bool fail(const QString& path, const QString& message);

    std::shared_ptr<SaveFileLayer> layer_;
    // The bytes of the last save this writer committed, read back and found usable; and whether
    // the extra check was part of that verdict.
    QByteArray committed_bytes_;
    bool committed_with_extra_check_ = false;
};
