#pragma once
// The game's one image loader: images under the data root ("assets/game/items/…png"), shared by
// path. A path asked for again gets the same image back without touching the disk; a missing,
// empty or unreadable path gives a null image, silently. Images nobody holds any more may be
// dropped once the cache passes its memory budget; the next request reads them again.

#include <QHash>
#include <QImage>
#include <QString>

class TextureCache {
public:
    // Past the screens' own pictures (which stay held), only a few idle ones are worth keeping.
    static constexpr qint64 DEFAULT_BUDGET_BYTES = qint64(24) * 1024 * 1024;

    // The process's cache.
    static TextureCache& shared();

    QImage load(const QString& path);
    // An image read from the path elsewhere (decoded on a worker) joins the cache as if loaded
    // here; a path already cached keeps what it has.
    void insert(const QString& path, const QImage& image);

    // Files read so far (each path once while it stays cached, misses included).
    int disk_reads() const { return disk_reads_; }
    qint64 cached_bytes() const { return cached_bytes_; }
    void set_budget_bytes(qint64 bytes);
    void clear();

private:
    struct Entry {
        QImage image;  // null: nothing usable at the path
        quint64 last_use = 0;
    };
    void trim();

    QHash<QString, Entry> entries_;
    qint64 cached_bytes_ = 0;
    qint64 budget_bytes_ = DEFAULT_BUDGET_BYTES;
    quint64 clock_ = 0;
    int disk_reads_ = 0;
};
