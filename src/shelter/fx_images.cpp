#include "shelter/fx_images.h"

#include "common/game_data.h"

#include <QHash>

namespace shelter_fx {

QImage load_image(const QString& path) {
    // A few overlays and two creatures: small enough to keep for the game's lifetime. Misses
    // are remembered too, so a missing picture is looked for once.
    static QHash<QString, QImage> cache;
    if (path.isEmpty()) return {};
    const QString key = GameData::root() + QLatin1Char('|') + path;
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;
    QImage image;
    bool exists = false;
    const QByteArray bytes = GameData::read_bytes(path, &exists);
    if (exists) image.loadFromData(bytes);
    cache.insert(key, image);
    return image;
}

}  // namespace shelter_fx
