#include "save/save_file_layer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#endif

namespace {

#ifdef Q_OS_UNIX
QString errno_text() { return QString::fromLocal8Bit(std::strerror(errno)); }
#endif

}  // namespace

bool DiskSaveFileLayer::exists(const QString& path) { return QFileInfo::exists(path); }

SaveFileLayer::ReadStatus DiskSaveFileLayer::read(const QString& path, QByteArray& out) {
    out.clear();
    QFile file(path);
    if (!file.exists()) return ReadStatus::Missing;
    if (!file.open(QIODevice::ReadOnly)) return ReadStatus::Unreadable;
    if (file.size() > MAX_READ_BYTES) return ReadStatus::Unreadable;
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
    if (file.write(data) != data.size() || !file.flush()) {
        error = file.errorString();
        file.close();
        return false;
    }
#ifdef Q_OS_UNIX
    // Without this a power cut after the rename can leave a renamed but empty file.
    if (::fsync(file.handle()) != 0) {
        error = errno_text();
        file.close();
        return false;
    }
#endif
    file.close();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool DiskSaveFileLayer::copy_durably(const QString& from, const QString& to, QString& error) {
    QByteArray data;
    switch (read(from, data)) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::Missing:
            error = QStringLiteral("source file does not exist");
            return false;
        case ReadStatus::Unreadable:
            error = QStringLiteral("source file cannot be read");
            return false;
    }
    return write_durably(to, data, error);
}

bool DiskSaveFileLayer::rename(const QString& from, const QString& to, QString& error) {
#ifdef Q_OS_UNIX
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (std::rename(a.constData(), b.constData()) != 0) {
        error = errno_text();
        return false;
    }
#else
    QFile file(from);
    if (!file.rename(to)) {
        error = file.errorString();
        return false;
    }
#endif
    return sync_folder_of(to, error);
}

bool DiskSaveFileLayer::remove(const QString& path, QString& error) {
    QFile file(path);
    if (!file.exists()) return true;
    if (!file.remove()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool DiskSaveFileLayer::sync_folder_of(const QString& path, QString& error) {
#ifdef Q_OS_UNIX
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        error = errno_text();
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = errno_text();
    ::close(fd);
    return ok;
#else
    Q_UNUSED(path);
    Q_UNUSED(error);
    return true;
#endif
}
