#pragma once
// The floor a save is measured beside: the same bytes written, synced and renamed into place, and
// the folder synced, with nothing else around it.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace durable_write {

inline void raw(const QByteArray& bytes, const QByteArray& tmp, const QByteArray& path,
                const QByteArray& folder) {
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(tmp.constData(), path.constData()))
        std::abort();
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (dir < 0 || ::fsync(dir) != 0) std::abort();
    ::close(dir);
}

// A folder of its own for the raw write, on the temporary file system the saves use too.
struct Target {
    QTemporaryDir dir;
    QByteArray tmp = QFile::encodeName(dir.filePath("raw.json.tmp"));
    QByteArray path = QFile::encodeName(dir.filePath("raw.json"));
    QByteArray folder = QFile::encodeName(dir.path());

    void write(const QByteArray& bytes) const { raw(bytes, tmp, path, folder); }
};

}  // namespace durable_write
