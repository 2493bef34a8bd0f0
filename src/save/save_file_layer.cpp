/*
 * Reads, writes, links, renames and removes files on disk for a save, reporting failure through a
 * returned status or a bool plus an error text. A replacement is made durable in two stages:
 * write_durably puts the bytes on disk under one name, then rename moves that file over another
 * name and syncs the folder holding it. On Unix this uses direct system calls and sorts failures
 * into cause_; elsewhere it goes through QFile, with no hard links and no folder sync.
 * copy_durably is built from read and write_durably.
 */
#include "save/save_file_layer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#endif

// Must run straight after the failing call, before any close, because errno is overwritten by
// later calls; that is why it is copied first here. A full disk and an exceeded quota both count
// as NoSpace.
void DiskSaveFileLayer::failed_with_errno(QString& error) {
#ifdef Q_OS_UNIX
    const int code = errno;
    error = QString::fromLocal8Bit(std::strerror(code));
    if (code == ENOSPC || code == EDQUOT)
        cause_ = Cause::NoSpace;
    else if (code == EACCES || code == EPERM || code == EROFS)
        cause_ = Cause::NoPermission;
    else
        cause_ = Cause::Unknown;
#else
    Q_UNUSED(error);
    cause_ = Cause::Unknown;
#endif
}

#ifdef Q_OS_UNIX
// Plain system calls: a save is a handful of them, and each Qt wrapper adds stat calls of its own.

bool DiskSaveFileLayer::exists(const QString& path) {
    // stat follows symbolic links, so a dangling link counts as absent, as does a path that cannot
    // be examined. A directory counts as present.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

SaveFileLayer::ReadStatus DiskSaveFileLayer::read(const QString& path, QByteArray& out) {
    out.clear();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // ENOTDIR means a parent in the path is not a folder, so nothing can exist there: that is
    // Missing, not Unreadable.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
    struct stat info {};
    // A directory can be opened read-only, so the regular-file test is what turns it away.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MAX_READ_BYTES) {
        ::close(fd);
        return ReadStatus::Unreadable;
    }
    // The size is a hint: read to the end, in case the file grew, but never past the cap.
    out.resize(static_cast<qsizetype>(info.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == out.size()) {
            // The buffer stops at MAX_READ_BYTES + 1, so filling it proves the file is over the
            // cap; the check after the loop then refuses it.
            if (out.size() > MAX_READ_BYTES) break;
            out.resize(std::min<qsizetype>(out.size() * 2, MAX_READ_BYTES + 1));
        }
        const ssize_t got = ::read(fd, out.data() + filled, size_t(out.size() - filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            out.clear();
            return ReadStatus::Unreadable;
        }
        if (got == 0) break;
        filled += got;
    }
    ::close(fd);
    if (filled > MAX_READ_BYTES) {
        out.clear();
        return ReadStatus::Unreadable;
    }
    out.resize(filled);
    return ReadStatus::Ok;
}

// Writes in place, so a failure part way can leave a truncated or partial file at `path`.
bool DiskSaveFileLayer::write_durably(const QString& path, const QByteArray& data, QString& error) {
    const QByteArray name = QFile::encodeName(path);
    // A name that shares its file with another (a backup made by a hard link) is unlinked
    // first: truncating it would empty the other name too.
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && info.st_nlink > 1 &&
        ::unlink(name.constData()) != 0) {
        failed_with_errno(error);
        return false;
    }
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        failed_with_errno(error);
        return false;
    }
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t put = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (put < 0 && errno == EINTR) continue;
        // A zero result sets no errno, so it gets its own text; carrying on instead could loop
        // forever.
        if (put <= 0) {
            if (put < 0) {
                failed_with_errno(error);
            } else {
                error = QStringLiteral("nothing was written");
                cause_ = Cause::Unknown;
            }
            ::close(fd);
            return false;
        }
        written += put;
    }
    // Without this a power cut after the rename can leave a renamed but empty file.
    if (::fsync(fd) != 0) {
        failed_with_errno(error);
        ::close(fd);
        return false;
    }
    // Some file systems report a delayed write error only at close, so its result counts too.
    if (::close(fd) != 0) {
        failed_with_errno(error);
        return false;
    }
    return true;
}

#else

bool DiskSaveFileLayer::exists(const QString& path) { return QFileInfo::exists(path); }

SaveFileLayer::ReadStatus DiskSaveFileLayer::read(const QString& path, QByteArray& out) {
    out.clear();
    QFile file(path);
    if (!file.exists()) return ReadStatus::Missing;
    if (!file.open(QIODevice::ReadOnly)) return ReadStatus::Unreadable;
    if (file.size() > MAX_READ_BYTES) return ReadStatus::Unreadable;
    // Asking for one byte past the cap exposes a file that grew after the size check.
    out = file.read(MAX_READ_BYTES + 1);
    if (file.error() != QFileDevice::NoError || out.size() > MAX_READ_BYTES) {
        out.clear();
        return ReadStatus::Unreadable;
    }
    return ReadStatus::Ok;
}

bool DiskSaveFileLayer::write_durably(const QString& path, const QByteArray& data, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
        return false;
    }
    // QFile buffers writes, so a full count alone does not show that the system took the data;
    // flush does.
    if (file.write(data) != data.size() || !file.flush()) {
        error = file.errorString();
        file.close();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

#endif

// The source is held whole in memory and is bound by read's size cap. `to` is not touched unless
// the read succeeded.
bool DiskSaveFileLayer::copy_durably(const QString& from, const QString& to, QString& error) {
    QByteArray data;
    switch (read(from, data)) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::Missing:
            error = QStringLiteral("source file does not exist");
            cause_ = Cause::Unknown;
            return false;
        case ReadStatus::Unreadable:
            error = QStringLiteral("source file cannot be read");
            cause_ = Cause::Unknown;
            return false;
    }
    return write_durably(to, data, error);
}

bool DiskSaveFileLayer::hard_link(const QString& from, const QString& to, QString& error) {
#ifdef Q_OS_UNIX
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // link refuses an existing `to`, so an old file of that name has to be removed beforehand.
    if (::link(a.constData(), b.constData()) != 0) {
        failed_with_errno(error);
        return false;
    }
    return true;
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    error = QStringLiteral("hard links are not available");
    return false;
#endif
}

bool DiskSaveFileLayer::rename(const QString& from, const QString& to, QString& error,
                               FolderSync sync) {
#ifdef Q_OS_UNIX
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // Replaces an existing `to` in one step, so that name never goes missing in between.
    if (std::rename(a.constData(), b.constData()) != 0) {
        failed_with_errno(error);
        return false;
    }
#else
    // Qt's rename never replaces a file; the old one goes only when there is one to take its place.
    QFile file(from);
    if (!file.exists()) {
        error = QStringLiteral("source file does not exist");
        return false;
    }
    QFile::remove(to);
    if (!file.rename(to)) {
        error = file.errorString();
        return false;
    }
#endif
    // With WithTheNextRename the new name is not yet durable; it relies on a later rename that
    // syncs the same folder. If the sync here fails, false is returned although the file already
    // has its new name.
    if (sync == FolderSync::WithTheNextRename || sync_folder_of(to, error)) return true;
    cause_ = Cause::Unknown;
    return false;
}

bool DiskSaveFileLayer::remove(const QString& path, QString& error) {
#ifdef Q_OS_UNIX
    // A file that is already gone counts as removed, so repeating the call is harmless.
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT || errno == ENOTDIR)
        return true;
    failed_with_errno(error);
    return false;
#else
    QFile file(path);
    if (!file.exists()) return true;
    if (!file.remove()) {
        error = file.errorString();
        return false;
    }
    return true;
#endif
}

// A rename changes the folder, not the file, so the folder needs its own fsync. Only the error
// text is set here; rename sets cause_ itself.
bool DiskSaveFileLayer::sync_folder_of(const QString& path, QString& error) {
#ifdef Q_OS_UNIX
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return ok;
#else
    Q_UNUSED(path);
    Q_UNUSED(error);
    return true;
#endif
}
