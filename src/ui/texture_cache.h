#pragma once
// The game's one image store: pictures under the data root ("assets/game/items/…png"), decoded
// once and shared by path, and the copies the controls paint (tinted, scaled, cut to what shows),
// shared by what they were made from. Everything it keeps counts against one budget, the copies
// the controls hold included; past it, the least recently used entries nobody holds are let go
// and made again when asked for. A missing, empty or unreadable path gives a null image, silently.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class TextureCache {
public:
    // The busiest screen (the shelter's two screenfuls and its figures) and the copy of one tab
    // put away: what a screen holds counts, so what a hidden one put away is kept only while the
    // screen in front leaves room for it.
    static constexpr qint64 DEFAULT_BUDGET_BYTES = qint64(40) * 1024 * 1024;

    // How a copy to paint is made from a picture: its colour channels times the tint's, with
    // `over` (a premultiplied colour, a shade; 0 for none) laid over it, scaled to
    // `scaled_size`, then cut to `kept` (a rectangle of the scaled picture).
    struct Preparation {
        QRgb tint = 0xffffffff;
        QRgb over = 0;
        QSize scaled_size;
        QRect kept;
        bool operator==(const Preparation&) const = default;
    };

    // The process's cache.
    static TextureCache& shared();

    // The picture at the path as decoded.
    QImage load(const QString& path);
    // An image read from the path elsewhere (decoded on a worker) joins the cache as if loaded
    // here; a path already cached keeps what it has.
    void insert(const QString& path, const QImage& image);
    // Whether something is stored at the path, without decoding it. A file that cannot be decoded
    // counts as there until someone has asked for its picture.
    bool exists(const QString& path);
    // The picture's size, read from the file's header when it was not decoded yet (empty when
    // there is none), and whether it is known to have no transparency (false until decoded).
    QSize image_size(const QString& path);
    bool known_opaque(const QString& path) const;
    // Whether the picture at the path is decoded and kept now.
    bool decoded(const QString& path) const;

    // A copy ready to paint, in the cheapest format to draw: RGB32 for an opaque picture, else
    // premultiplied ARGB32. The picture at the path, or a given image (shared by its data).
    QImage prepared(const QString& path, const Preparation& how);
    QImage prepared(const QImage& source, const Preparation& how);
    // The source's pixels times the tint's colour channels, with `over` (premultiplied) laid
    // over them as a painter would fill it, in the format above.
    static QImage tinted(const QImage& source, QRgb tint, QRgb over = 0);

    // Files read so far (each path once while it stays cached, misses included), copies made.
    int disk_reads() const { return disk_reads_; }
    int copies_made() const { return copies_made_; }
    // Everything kept, held by someone or not, and of that what nobody but the cache holds.
    qint64 cached_bytes() const { return cached_bytes_; }
    qint64 idle_bytes() const;
    qint64 budget_bytes() const { return budget_bytes_; }
    void set_budget_bytes(qint64 bytes);
    // Lets go of what nobody holds (copies first, oldest first) until the budget is kept.
    // Controls call it when they give a copy back, so a screen put away frees at once what the
    // budget has no room for.
    void trim();
    void clear();

private:
    struct Entry {
        QImage image;  // null: nothing usable at the path
        quint64 last_use = 0;
        bool prepared = false;  // a copy to paint, made again cheaply from its picture
        QString from;           // a copy's picture, by its key (empty for a given image)
    };
    // What is known of a path without holding its pixels.
    struct PathInfo {
        bool exists = false;
        bool decoded = false;
        bool opaque = false;
        QSize size;
        bool size_read = false;
    };
    PathInfo& info(const QString& path);
    QImage find(const QString& key);
    void keep(const QString& key, const QImage& image, bool prepared = false,
              const QString& from = QString());
    void keep_decoded(const QString& key, const QImage& image);
    QImage make_prepared(const QString& key, const QImage& source, const Preparation& how,
                         const QString& from = QString());
    QString path_key(const QString& path) const;

    QHash<QString, Entry> entries_;
    QHash<QString, PathInfo> paths_;
    qint64 cached_bytes_ = 0;
    qint64 budget_bytes_ = DEFAULT_BUDGET_BYTES;
    quint64 clock_ = 0;
    int disk_reads_ = 0;
    int copies_made_ = 0;
};
