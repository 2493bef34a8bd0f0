#include "shelter/shelter_pictures.h"

#include "common/game_data.h"

#include <QHash>

namespace shelter_pictures {

namespace {
// Keyed by the data root too, so a test that points the root elsewhere never sees stale art.
QHash<QString, QImage>& cache() {
    static QHash<QString, QImage> pictures;
    return pictures;
}
}  // namespace

QImage load(const QString& path) {
    if (path.isEmpty()) return {};
    const QString key = GameData::root() + QLatin1Char('|') + path;
    const auto it = cache().constFind(key);
    if (it != cache().constEnd()) return it.value();
    bool found = false;
    const QByteArray bytes = GameData::read_bytes(path, &found);
    if (!found) return {};  // not kept: the art may still arrive
    QImage image;
    image.loadFromData(bytes);
    cache().insert(key, image);
    return image;
}

bool exists(const QString& path) { return !load(path).isNull(); }

}  // namespace shelter_pictures
