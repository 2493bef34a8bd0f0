#include "shelter/fx_images.h"

#include "common/game_data.h"

#include <QHash>

namespace shelter_fx {

namespace {

// The overlays are full-screen pictures, one per weather: past this much, those no layer shows
// any more are let go and read again when the weather comes back.
constexpr qint64 KEEP_BYTES = qint64(8) * 1024 * 1024;

void let_go_of_unused(QHash<QString, QImage>& cache) {
    qint64 bytes = 0;
    for (const QImage& image : cache) bytes += image.sizeInBytes();
    if (bytes <= KEEP_BYTES) return;
    for (auto it = cache.begin(); it != cache.end() && bytes > KEEP_BYTES;) {
        // A miss stays remembered; a picture someone holds stays shared.
        if (!it->isNull() && it->isDetached()) {
            bytes -= it->sizeInBytes();
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

QImage load_image(const QString& path) {
    // Misses are remembered too, so a missing picture is looked for once.
    static QHash<QString, QImage> cache;
    if (path.isEmpty()) return {};
    const QString key = GameData::root() + QLatin1Char('|') + path;
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;
    let_go_of_unused(cache);
    QImage image;
    bool exists = false;
    const QByteArray bytes = GameData::read_bytes(path, &exists);
    if (exists) image.loadFromData(bytes);
    cache.insert(key, image);
    return image;
}

}  // namespace shelter_fx
