#pragma once
// Sounds by game path ("assets/game/audio/..."), each decoded once and shared. A path with no file
// behind it, or a file that is not a sound, is not remembered: the next request looks again.

#include "audio/pcm_sound.h"

#include <QHash>
#include <QString>

class SoundCache {
public:
    // The cached sound, or the file at `path` decoded and cached; null when there is none.
    SoundRef load(const QString& path);
    bool contains(const QString& path) const { return sounds_.contains(path); }
    // The cached sound without loading anything; null when it is not cached.
    SoundRef cached(const QString& path) const { return sounds_.value(path); }
    int size() const { return static_cast<int>(sounds_.size()); }
    void clear() { sounds_.clear(); }

    // How many files were read and decoded so far (a cached request reads nothing).
    int decode_count() const { return decode_count_; }

private:
    QHash<QString, SoundRef> sounds_;
    int decode_count_ = 0;
};
