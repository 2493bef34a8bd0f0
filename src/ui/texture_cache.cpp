#include "ui/texture_cache.h"

#include "common/game_data.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace {

// The start of every copy's key; a path's copies go on with the path's own key.
const QString PREPARED = QStringLiteral("prepared\n");

QString preparation_suffix(const TextureCache::Preparation& how) {
    return QStringLiteral("|%1|%8|%2x%3|%4,%5,%6x%7")
        .arg(how.tint, 8, 16, QLatin1Char('0'))
        .arg(how.scaled_size.width())
        .arg(how.scaled_size.height())
        .arg(how.kept.x())
        .arg(how.kept.y())
        .arg(how.kept.width())
        .arg(how.kept.height())
        .arg(how.over, 8, 16, QLatin1Char('0'));
}

bool is_paint_format(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ||
           image.format() == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

TextureCache& TextureCache::shared() {
#ifdef __GLIBC__
    // Pictures are large and come and go with the screens. Past a fixed size each buffer gets
    // pages of its own, given back the moment it is let go; the allocator's own moving threshold
    // would otherwise put them on the heap after the first one is freed, where the freed pages
    // stay resident between the buffers still in use.
    static const bool own_pages = mallopt(M_MMAP_THRESHOLD, 1024 * 1024) == 1;
    Q_UNUSED(own_pages);
#endif
    static TextureCache cache;
    return cache;
}

QString TextureCache::path_key(const QString& path) const {
    // Keyed by the data root too: tests point the root elsewhere.
    return GameData::root() + QLatin1Char('\n') + path;
}

QImage TextureCache::find(const QString& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return {};
    it->last_use = ++clock_;
    return it->image;
}

void TextureCache::keep(const QString& key, const QImage& image, bool prepared,
                        const QString& from) {
    entries_.insert(key, Entry{image, ++clock_, prepared, from});
    cached_bytes_ += image.sizeInBytes();
    trim();
}

QImage TextureCache::load(const QString& path) {
    if (path.trimmed().isEmpty()) return {};
    const QString key = path_key(path);
    if (entries_.contains(key)) return find(key);
    ++disk_reads_;
    const QByteArray bytes = GameData::read_bytes(path);
    QImage image;
    if (!bytes.isEmpty()) image = QImage::fromData(bytes);
    keep_decoded(key, image);
    return image;
}

// A path's decoded picture, whoever decoded it: what is known of the path follows.
void TextureCache::keep_decoded(const QString& key, const QImage& image) {
    PathInfo& known = paths_[key];
    known.exists = !image.isNull();
    known.decoded = true;
    known.opaque = !image.isNull() && !image.hasAlphaChannel();
    known.size = image.size();
    known.size_read = true;
    keep(key, image);
}

void TextureCache::insert(const QString& path, const QImage& image) {
    if (path.trimmed().isEmpty()) return;
    const QString key = path_key(path);
    if (entries_.contains(key)) return;
    ++disk_reads_;
    keep_decoded(key, image);
}

TextureCache::PathInfo& TextureCache::info(const QString& path) {
    const QString key = path_key(path);
    auto it = paths_.find(key);
    if (it == paths_.end()) {
        PathInfo fresh;
        fresh.exists = QFileInfo::exists(GameData::root() + QLatin1Char('/') + path);
        it = paths_.insert(key, fresh);
    }
    return *it;
}

bool TextureCache::exists(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    return info(path).exists;
}

QSize TextureCache::image_size(const QString& path) {
    if (path.trimmed().isEmpty()) return {};
    PathInfo& known = info(path);
    if (!known.size_read) {
        known.size_read = true;
        if (known.exists) known.size = QImageReader(GameData::root() + QLatin1Char('/') + path).size();
    }
    return known.size;
}

bool TextureCache::known_opaque(const QString& path) const {
    const auto it = paths_.constFind(path_key(path));
    return it != paths_.constEnd() && it->decoded && it->opaque;
}

bool TextureCache::decoded(const QString& path) const {
    const auto it = entries_.constFind(path_key(path));
    return it != entries_.constEnd() && !it->image.isNull();
}

QImage TextureCache::prepared(const QString& path, const Preparation& how) {
    if (path.trimmed().isEmpty()) return {};
    const QString from = path_key(path);
    const QString key = PREPARED + from + preparation_suffix(how);
    if (entries_.contains(key)) return find(key);
    QImage out;
    {
        const QImage source = load(path);
        out = make_prepared(key, source, how, from);
    }
    // The decoded picture was held while its copy was made; once only the cache holds it, it
    // counts as idle like any other.
    trim();
    return out;
}

QImage TextureCache::prepared(const QImage& source, const Preparation& how) {
    if (source.isNull()) return {};
    const QString key = PREPARED + QStringLiteral("image %1").arg(source.cacheKey()) +
                        preparation_suffix(how);
    if (entries_.contains(key)) return find(key);
    return make_prepared(key, source, how);
}

QImage TextureCache::make_prepared(const QString& key, const QImage& source,
                                   const Preparation& how, const QString& from) {
    if (source.isNull() || how.scaled_size.isEmpty() || how.kept.isEmpty()) return {};
    const bool same_size = how.scaled_size == source.size();
    // Nothing to do: the picture itself is painted, and counted once.
    if (same_size && how.kept == source.rect() && how.over == 0 &&
        qRgb(qRed(how.tint), qGreen(how.tint), qBlue(how.tint)) == qRgb(255, 255, 255) &&
        is_paint_format(source))
        return source;
    const QRect kept = how.kept & QRect(QPoint(), how.scaled_size);
    if (kept.isEmpty()) return {};
    QImage cut;
    if (same_size) {
        cut = kept == source.rect() ? source : source.copy(kept);
    } else {
        // The whole picture is scaled, then cut: scaling only the part that shows would sample
        // the art differently from what the player has always seen.
        const QImage scaled =
            source.scaled(how.scaled_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        cut = kept == scaled.rect() ? scaled : scaled.copy(kept);
    }
    QImage out = tinted(cut, how.tint, how.over);
    ++copies_made_;
    keep(key, out, true, from);
    return out;
}

QImage TextureCache::tinted(const QImage& source, QRgb tint, QRgb over) {
    if (source.isNull()) return {};
    const QImage::Format format = source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32;
    const int r = qRed(tint), g = qGreen(tint), b = qBlue(tint);
    const bool plain = r == 255 && g == 255 && b == 255 && over == 0;
    if (plain) return source.convertToFormat(format);
    // One table per channel. Premultiplied channels stay premultiplied when scaled by a
    // factor <= 1, and an opaque picture keeps its alpha of 255. The shade is blended the way
    // the raster engine fills a colour over a picture: its channel plus the picture's times
    // what the shade lets through.
    const int through = 255 - qAlpha(over);
    const auto shaded = [through](int v, int shade) {
        const int t = v * through + 0x80;
        return uchar(shade + ((t + (t >> 8)) >> 8));
    };
    std::array<uchar, 256> red{}, green{}, blue{}, alpha{};
    for (int v = 0; v < 256; ++v) {
        red[v] = shaded(v * r / 255, qRed(over));
        green[v] = shaded(v * g / 255, qGreen(over));
        blue[v] = shaded(v * b / 255, qBlue(over));
        alpha[v] = shaded(v, qAlpha(over));
    }
    const bool opaque = format == QImage::Format_RGB32;
    const auto apply = [&](QRgb p) {
        return qRgba(red[qRed(p)], green[qGreen(p)], blue[qBlue(p)],
                     opaque ? 255 : alpha[qAlpha(p)]);
    };
    const int width = source.width(), height = source.height();
    // The shipped art is indexed: its palette is tinted, and each pixel is one look-up into it,
    // in a single pass over the picture.
    if (source.format() == QImage::Format_Indexed8) {
        std::array<QRgb, 256> palette{};
        const QList<QRgb> colours = source.colorTable();
        for (qsizetype i = 0; i < colours.size() && i < 256; ++i) {
            const QRgb colour = opaque ? (colours[i] | 0xff000000u) : qPremultiply(colours[i]);
            palette[size_t(i)] = apply(colour);
        }
        QImage out(source.size(), format);
        if (out.isNull()) return {};
        for (int y = 0; y < height; ++y) {
            const uchar* from = source.constScanLine(y);
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < width; ++x) line[x] = palette[from[x]];
        }
        return out;
    }
    QImage out = source.convertToFormat(format);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = apply(line[x]);
    }
    return out;
}

qint64 TextureCache::idle_bytes() const {
    qint64 bytes = 0;
    for (const Entry& entry : entries_)
        if (!entry.image.isNull() && entry.image.isDetached()) bytes += entry.image.sizeInBytes();
    return bytes;
}

void TextureCache::set_budget_bytes(qint64 bytes) {
    budget_bytes_ = std::max<qint64>(bytes, 0);
    trim();
}

void TextureCache::clear() {
    entries_.clear();
    paths_.clear();
    cached_bytes_ = 0;
}

void TextureCache::trim() {
    if (cached_bytes_ <= budget_bytes_) return;
    // Only what no control holds any more: a held picture is on some control's screen, and its
    // bytes count against the budget all the same. First a decoded picture whose copy to paint
    // is kept (the copy is what a screen shown again needs), then copies, oldest first (one is
    // made again from its picture in a few milliseconds), then the other decoded pictures, which
    // cost a file's decoding to make again and are a quarter of a copy's size.
    QSet<QString> copied;
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
        if (it->prepared && !it->image.isNull() && !it->from.isEmpty()) copied.insert(it->from);
    std::vector<std::tuple<int, quint64, QString>> idle;
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
        if (it->image.isNull() || !it->image.isDetached()) continue;
        const int order = it->prepared ? 1 : copied.contains(it.key()) ? 0 : 2;
        idle.emplace_back(order, it->last_use, it.key());
    }
    std::sort(idle.begin(), idle.end());
    for (const auto& [order, use, key] : idle) {
        if (cached_bytes_ <= budget_bytes_) break;
        cached_bytes_ -= entries_.value(key).image.sizeInBytes();
        entries_.remove(key);
    }
}
