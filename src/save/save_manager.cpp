/*
 * Saves, loads and deletes one slot through a SaveFileLayer, judging content by a single path:
 * parse, migrate, normalise, validate. save_snapshot turns the outcome of save_steps into a
 * signal. save_steps writes and rereads the temporary file, hands the old save to rotate_backup or
 * set_aside_unusable, and commits by rename last. Loading tries the save, then the backup, and
 * changes neither. The remembered committed and backup bytes let later saves skip full checks, so
 * they may be set only after the matching rename has succeeded.
 */
#include "save/save_manager.h"

#include "common/game_data.h"
#include "save/game_state_contract.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <exception>

namespace {

Record candidate(bool ok, const QString& error, Record snapshot = Record::object()) {
    Record r = Record::object();
    r["ok"] = ok;
    r["error"] = to_std(error);
    r["snapshot"] = std::move(snapshot);
    return r;
}

// A parsed save that a newer version of the game wrote.
bool from_newer_version(const Record& parsed) {
    // A save without a version reads as -1, which is not newer, so it goes on to migration instead
    // of being reported as a newer game's file.
    return rec::get_int(parsed, "save_version", -1) > GameStateContract::SAVE_VERSION;
}

}  // namespace

SaveManager::SaveManager(QObject* parent)
    : QObject(parent), layer_(std::make_shared<DiskSaveFileLayer>()) {
    setObjectName(QStringLiteral("SaveManager"));
}

void SaveManager::set_file_layer(std::shared_ptr<SaveFileLayer> layer) {
    // A null layer brings the real disk back, so layer_ can be used everywhere without a null
    // check.
    layer_ = layer ? std::move(layer) : std::make_shared<DiskSaveFileLayer>();
}

void SaveManager::set_clock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

// An absolute path comes back unchanged. For a relative one the data folder is created first, even
// when the caller only asks whether a save exists.
QString SaveManager::resolve_path(const QString& path) {
    if (QDir::isAbsolutePath(path)) return path;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return QDir(folder).filePath(path);
}

// A backup alone counts, because load_snapshot can fall back to it. Only existence is tested, so
// loading may still fail.
bool SaveManager::has_save(const QString& path) const {
    const QString p = resolve_path(path);
    return layer_->exists(p) || layer_->exists(p + BACKUP_SUFFIX);
}

QStringList SaveManager::combined_errors(const Record& snapshot,
                                         const ExtraValidator& extra_validator) {
    QStringList errors = GameStateContract::validation_errors(snapshot);
    // The extra check runs only on a snapshot the contract accepts, so it may rely on the
    // contract's rules.
    if (errors.isEmpty() && extra_validator) errors = extra_validator(snapshot);
    return errors;
}

Record SaveManager::prepared_snapshot(Record snapshot, qint64 saved_at_unix) {
    Record prepared = GameStateContract::normalized_snapshot(std::move(snapshot));
    if (prepared.is_object()) {
        // Stamped after normalising, so these values replace whatever version and time the
        // caller's snapshot carried.
        prepared["save_version"] = GameStateContract::SAVE_VERSION;
        prepared["saved_at_unix"] = saved_at_unix;
    }
    return prepared;
}

Record SaveManager::check_candidate_text(const QByteArray& text,
                                         const ExtraValidator& extra_validator) {
    try {
        Record parsed;
        QString parse_error;
        if (!parse_record_text(text, parsed, parse_error))
            return candidate(false, QStringLiteral("JSON 解析失败"));
        if (!parsed.is_object()) return candidate(false, QStringLiteral("JSON 根节点不是对象"));
        // Tested before migration, so that a newer save gets its own flag and not just an
        // unsupported-version error. set_aside_unusable and load_snapshot both read that flag.
        if (from_newer_version(parsed)) {
            Record newer = candidate(false, NEWER_VERSION_ERROR);
            newer["newer_version"] = true;
            return newer;
        }
        Record migrated = GameStateContract::migrate_snapshot(std::move(parsed));
        if (migrated.empty()) return candidate(false, QStringLiteral("不支持的 save_version"));
        Record normalized = GameStateContract::normalized_snapshot(std::move(migrated));
        const QStringList errors = combined_errors(normalized, extra_validator);
        if (!errors.isEmpty()) return candidate(false, errors.join(QStringLiteral("; ")));
        return candidate(true, QString(), std::move(normalized));
    } catch (const std::exception&) {
        // A reader bug must not take the game down with a hostile file; refuse the file.
        return candidate(false, QStringLiteral("JSON 解析失败"));
    }
}

Record SaveManager::read_candidate(const QString& path,
                                   const ExtraValidator& extra_validator) const {
    QByteArray bytes;
    return check_file(path, nullptr, extra_validator, bytes);
}

void SaveManager::remove_quietly(const QString& path) {
    QString ignored;
    layer_->remove(path, ignored);
}

bool SaveManager::fail(const QString& path, const QString& message) {
    emit save_failed(path, message);
    return false;
}

bool SaveManager::save_snapshot(Record snapshot, const QString& path,
                                const ExtraValidator& extra_validator) {
    const QString p = resolve_path(path);
    QString error;
    bool ok = false;
    // Cleared for each attempt: a save refused by validation then reports Unknown, not the disk
    // error of an earlier save.
    failure_cause_ = SaveFileLayer::Cause::Unknown;
    try {
        ok = save_steps(std::move(snapshot), p, extra_validator, error);
    } catch (const std::exception& e) {
        ok = false;
        error = QStringLiteral("无法创建临时存档：%1").arg(QString::fromUtf8(e.what()));
        remove_quietly(p + TEMP_SUFFIX);
    }
    if (!ok) return fail(p, error);
    emit save_completed(p);
    return true;
}

// No slot file is touched until the snapshot has passed validation. Each failure return sets
// `error` and drops the temporary file if one was written; save_snapshot does the same for
// exceptions.
bool SaveManager::save_steps(Record snapshot, const QString& p,
                             const ExtraValidator& extra_validator, QString& error) {
    const QString tmp = p + TEMP_SUFFIX;
    const QString bak = p + BACKUP_SUFFIX;

    const qint64 now = clock_ ? clock_().toSecsSinceEpoch() : QDateTime::currentSecsSinceEpoch();
    const Record prepared = prepared_snapshot(std::move(snapshot), now);
    const QStringList errors = combined_errors(prepared, extra_validator);
    if (!errors.isEmpty()) {
        error = QStringLiteral("存档校验失败：%1").arg(errors.join(QStringLiteral("; ")));
        return false;
    }
    // The text shares the prepared snapshot's verdict only if it reads back as that snapshot.
    bool text_checked = false;
    const QByteArray text = GameStateContract::to_save_text(prepared, &text_checked);

    remove_quietly(tmp);
    QString io_error;
    if (!layer_->write_durably(tmp, text, io_error)) {
        // Read before the cleanup below, since a failing removal could replace the cause. The
        // other failure branches keep this order too.
        note_failure_cause();
        remove_quietly(tmp);
        error = QStringLiteral("无法创建临时存档：%1").arg(io_error);
        return false;
    }

    QByteArray written;
    // With text_checked true, matching bytes are enough; otherwise, or when the bytes differ, the
    // file is parsed and validated in full. `written` holds what the disk returned, and that is
    // what gets remembered after the commit.
    const Record reread = check_file(tmp, text_checked ? &text : nullptr, extra_validator, written);
    if (!rec::get_flag(reread, "ok")) {
        remove_quietly(tmp);
        error = QStringLiteral("临时存档复核失败：%1").arg(rec::get_text(reread, "error"));
        return false;
    }

    // With no old save there is nothing to rotate, and an existing backup stays as it is.
    if (layer_->exists(p)) {
        // Our own last commit needs no second look, unless it was judged without the check
        // asked for now.
        const bool known =
            !committed_bytes_.isEmpty() && (committed_with_extra_check_ || !extra_validator);
        // Example: the last commit had no extra check and this call brings one, so `known` is
        // false and the old save is checked in full. The other way round, the stricter verdict
        // still serves. The isEmpty test matters before the first commit, when a zero-length save
        // file would otherwise match the unset bytes and pass as usable.
        QByteArray old_bytes;
        const Record old =
            check_file(p, known ? &committed_bytes_ : nullptr, extra_validator, old_bytes);
        // Only a usable save may become the backup. An unusable one is set aside without touching
        // the backup, which may be the last good copy.
        if (rec::get_flag(old, "ok")) {
            if (!rotate_backup(p, old_bytes, bak, extra_validator, io_error)) {
                remove_quietly(tmp);
                error = io_error.isEmpty()
                            ? QStringLiteral("无法更新有效备份")
                            : QStringLiteral("无法将损坏的备份移到一旁：%1").arg(io_error);
                return false;
            }
        } else if (!set_aside_unusable(p, old, io_error)) {
            remove_quietly(tmp);
            error = QStringLiteral("无法将损坏的旧存档移到一旁：%1").arg(io_error);
            return false;
        }
    }

    // The commit replaces the old save in one step, so the slot is never without a save; its
    // folder sync also makes the backup's new name durable.
    if (!layer_->rename(tmp, p, io_error, SaveFileLayer::FolderSync::Now)) {
        note_failure_cause();
        QString ignored;
        // The slot can be empty here when the old save was set aside above or was missing from the
        // start; a backup, if there is one, is copied back into place.
        if (!layer_->exists(p) && layer_->exists(bak)) layer_->copy_durably(bak, p, ignored);
        remove_quietly(tmp);
        error = QStringLiteral("无法提交临时存档：%1").arg(io_error);
        return false;
    }
    committed_bytes_ = written;
    committed_with_extra_check_ = static_cast<bool>(extra_validator);
    return true;
}

Record SaveManager::check_file(const QString& path, const QByteArray* known,
                               const ExtraValidator& extra_validator, QByteArray& bytes) const {
    bytes.clear();
    switch (layer_->read(path, bytes)) {
        case SaveFileLayer::ReadStatus::Ok:
            break;
        case SaveFileLayer::ReadStatus::Missing:
            return candidate(false, QStringLiteral("文件不存在"));
        case SaveFileLayer::ReadStatus::Unreadable:
            return candidate(false, QStringLiteral("无法读取文件"));
    }
    // This verdict carries an empty snapshot, so pass `known` only where the `ok` flag is all that
    // is needed. read_candidate passes null, which is why loads get the real content.
    if (known && bytes == *known) return candidate(true, QString());
    return check_candidate_text(bytes, extra_validator);
}

// Builds the new backup under a third name, so the old backup stays until the candidate has been
// read back. The old one is removed before the rename because both names can be links to the same
// file, for instance after a commit that failed, and a POSIX rename between two such names does
// nothing.
bool SaveManager::rotate_backup(const QString& save_path, const QByteArray& save_bytes,
                                const QString& backup_path, const ExtraValidator& extra_validator,
                                QString& error) {
    // save_steps tells the failures apart by this text: empty means the rotation failed, anything
    // else is why the unusable backup could not be moved.
    error.clear();
    const QString next = save_path + BACKUP_CANDIDATE_SUFFIX;
    QString io_error;
    remove_quietly(next);
    // A second name for the save file costs no copy and no sync; not every file system has one.
    if (!layer_->hard_link(save_path, next, io_error) &&
        !layer_->copy_durably(save_path, next, io_error)) {
        note_failure_cause();
        remove_quietly(next);
        return false;
    }
    QByteArray ignored;
    if (!rec::get_flag(check_file(next, &save_bytes, {}, ignored), "ok")) {
        remove_quietly(next);
        return false;
    }
    // The backup about to be replaced is kept when it cannot be used: it may be all that is left
    // of a game. The bytes this writer put there itself need no second look.
    if (layer_->exists(backup_path)) {
        // Same rule as for the committed bytes. Both memories start empty, so a new writer's first
        // save checks existing files in full.
        const bool known =
            !backup_bytes_.isEmpty() && (backup_with_extra_check_ || !extra_validator);
        QByteArray old_backup;
        const Record verdict =
            check_file(backup_path, known ? &backup_bytes_ : nullptr, extra_validator, old_backup);
        if (!rec::get_flag(verdict, "ok") && !set_aside_unusable(backup_path, verdict, error)) {
            remove_quietly(next);
            return false;
        }
    }
    // The commit's rename comes next and syncs the folder for both; the save still holds the
    // bytes until then, whichever of the two names a power cut keeps.
    if (layer_->remove(backup_path, io_error) &&
        layer_->rename(next, backup_path, io_error, SaveFileLayer::FolderSync::WithTheNextRename)) {
        // Remembered only now that the backup name holds the candidate.
        backup_bytes_ = save_bytes;
        backup_with_extra_check_ = static_cast<bool>(extra_validator);
        return true;
    }
    note_failure_cause();
    // The rename failed: keep a plain copy as the backup, but the save still counts as failed.
    layer_->remove(backup_path, io_error);
    layer_->copy_durably(save_path, backup_path, io_error);
    remove_quietly(next);
    // The fallback copy was not read back, so the next save has to check the backup in full.
    backup_bytes_.clear();
    return false;
}

bool SaveManager::set_aside_unusable(const QString& file, const Record& verdict, QString& error) {
    QString moved_to;
    const QString kind = rec::get_flag(verdict, "newer_version") ? ASIDE_NEWER : ASIDE_BROKEN;
    if (!set_aside(file, kind, moved_to, error)) return false;
    // `moved_to` is empty when the file had already gone, and then there is nothing to report.
    if (!moved_to.isEmpty()) set_aside_files_ << moved_to;
    return true;
}

// Call this straight after the failing layer call, before another operation can overwrite the
// cause.
void SaveManager::note_failure_cause() { failure_cause_ = layer_->last_failure_cause(); }

QString SaveManager::aside_name(const QString& file, const QString& kind) const {
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    const QString stem = QStringLiteral("%1.%2-%3")
                             .arg(file, kind, now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString name = stem;
    // If the stem and stem-2 are taken, the result is stem-3. `file` keeps its folder in the name,
    // so the rename stays within that folder.
    for (int n = 2; layer_->exists(name); ++n) name = QStringLiteral("%1-%2").arg(stem).arg(n);
    return name;
}

bool SaveManager::set_aside(const QString& file, const QString& kind, QString& moved_to,
                            QString& error, const QString& preferred) {
    moved_to.clear();
    if (!layer_->exists(file)) return true;
    // Never onto another file: each set-aside file keeps a name of its own.
    const QString target =
        !preferred.isEmpty() && !layer_->exists(preferred) ? preferred : aside_name(file, kind);
    // Synced at once, because no later rename in this folder is certain to follow.
    if (!layer_->rename(file, target, error, SaveFileLayer::FolderSync::Now)) {
        note_failure_cause();
        return false;
    }
    moved_to = target;
    return true;
}

// Looks at the version alone, without migrating or validating, so a newer save is recognised even
// if its content means nothing to this version. Text that cannot be parsed is not newer.
bool SaveManager::is_newer_version_text(const QByteArray& text) {
    try {
        Record parsed;
        QString parse_error;
        if (!parse_record_text(text, parsed, parse_error) || !parsed.is_object()) return false;
        return from_newer_version(parsed);
    } catch (const std::exception&) {
        return false;
    }
}

QString SaveManager::aside_kind(const QString& file) const {
    if (!layer_->exists(file)) return QString();
    QByteArray bytes;
    // A file that exists but cannot be read, including one over the layer's size cap, counts as
    // broken.
    const bool newer =
        layer_->read(file, bytes) == SaveFileLayer::ReadStatus::Ok && is_newer_version_text(bytes);
    return newer ? ASIDE_NEWER : ASIDE_BROKEN;
}

QStringList SaveManager::newer_version_files(const QString& path) const {
    const QString p = resolve_path(path);
    QStringList newer;
    for (const QString& file : {p, p + BACKUP_SUFFIX}) {
        QByteArray bytes;
        if (layer_->read(file, bytes) == SaveFileLayer::ReadStatus::Ok &&
            is_newer_version_text(bytes))
            newer << file;
    }
    return newer;
}

QStringList SaveManager::take_set_aside_files() {
    QStringList files;
    // The swap empties the member, so each file is handed out once.
    files.swap(set_aside_files_);
    return files;
}

// An unusable save file stays in place until the next save sets it aside. Nothing is remembered
// from a load, so that save rereads and checks the old file itself.
Record SaveManager::load_snapshot(const QString& path, const ExtraValidator& extra_validator) {
    const QString p = resolve_path(path);
    const QString bak = p + BACKUP_SUFFIX;
    Record result = Record::object();

    const Record primary = read_candidate(p, extra_validator);
    if (rec::get_flag(primary, "ok")) {
        result["ok"] = true;
        result["snapshot"] = rec::get_record(primary, "snapshot");
        result["used_backup"] = false;
        result["path"] = to_std(p);
        emit load_completed(p, false);
        return result;
    }
    // When the backup loads, the result has no `newer_version` field even if the save file was
    // newer; newer_version_files still finds it.
    const Record backup = read_candidate(bak, extra_validator);
    if (rec::get_flag(backup, "ok")) {
        result["ok"] = true;
        result["snapshot"] = rec::get_record(backup, "snapshot");
        result["used_backup"] = true;
        result["path"] = to_std(bak);
        emit load_completed(bak, true);
        return result;
    }
    const QString message =
        QStringLiteral("主存档不可用：%1；备份不可用：%2")
            .arg(rec::get_text(primary, "error"), rec::get_text(backup, "error"));
    result["ok"] = false;
    result["error"] = to_std(message);
    result["used_backup"] = false;
    result["path"] = to_std(p);
    // Set when either file came from a newer version of the game.
    result["newer_version"] =
        rec::get_flag(primary, "newer_version") || rec::get_flag(backup, "newer_version");
    emit load_failed(p, message);
    return result;
}

bool SaveManager::delete_save(const QString& path) {
    const QString p = resolve_path(path);
    bool all = true;
    for (const QString& file : {p, p + BACKUP_SUFFIX, p + TEMP_SUFFIX, p + BACKUP_CANDIDATE_SUFFIX}) {
        QString error;
        // Goes on after a failure so the remaining files are still tried. Missing files count as
        // removed, so deleting an empty slot succeeds.
        if (!layer_->remove(file, error)) all = false;
    }
    return all;
}
