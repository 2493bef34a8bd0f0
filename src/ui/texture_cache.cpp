#include "ui/texture_cache.h"

#include "common/game_data.h"

#include <algorithm>
#include <vector>

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

QImage TextureCache::load(const QString& path) {
    if (path.trimmed().isEmpty()) return {};
    // Keyed by the data root too: tests point the root elsewhere.
    const QString key = GameData::root() + QLatin1Char('\n') + path;
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->last_use = ++clock_;
        return it->image;
    }
    ++disk_reads_;
    const QByteArray bytes = GameData::read_bytes(path);
    QImage image;
    if (!bytes.isEmpty()) image = QImage::fromData(bytes);
    entries_.insert(key, Entry{image, ++clock_});
    cached_bytes_ += image.sizeInBytes();
    trim();
    return image;
}

void TextureCache::insert(const QString& path, const QImage& image) {
    if (path.trimmed().isEmpty()) return;
    const QString key = GameData::root() + QLatin1Char('\n') + path;
    if (entries_.contains(key)) return;
    ++disk_reads_;
    entries_.insert(key, Entry{image, ++clock_});
    cached_bytes_ += image.sizeInBytes();
    trim();
}

void TextureCache::set_budget_bytes(qint64 bytes) {
    budget_bytes_ = std::max<qint64>(bytes, 0);
    trim();
}

void TextureCache::clear() {
    entries_.clear();
    cached_bytes_ = 0;
}

void TextureCache::trim() {
    if (cached_bytes_ <= budget_bytes_) return;
    // Oldest first, and only images no control holds any more.
    std::vector<std::pair<quint64, QString>> idle;
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
        if (!it->image.isNull() && it->image.isDetached())
            idle.emplace_back(it->last_use, it.key());
    }
    std::sort(idle.begin(), idle.end());
    for (const auto& [use, key] : idle) {
        if (cached_bytes_ <= budget_bytes_) break;
        cached_bytes_ -= entries_.value(key).image.sizeInBytes();
        entries_.remove(key);
    }
}
