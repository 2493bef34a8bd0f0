#include "audio/sound_cache.h"

#include "audio/sound_decoder.h"
#include "common/game_data.h"

SoundRef SoundCache::load(const QString& path) {
    if (path.isEmpty()) return nullptr;
    const auto cached = sounds_.constFind(path);
    if (cached != sounds_.constEnd()) return cached.value();
    bool found = false;
    const QByteArray bytes = GameData::read_bytes(path, &found);
    if (!found) return nullptr;
    ++decode_count_;
    SoundRef sound = sound_decoder::decode(bytes);
    if (sound) sounds_.insert(path, sound);
    return sound;
}
