#pragma once
// Sounds by game path ("assets/game/audio/..."), each decoded once and shared. A path with no file
// behind it, or a file that is not a sound, is not remembered: the next request looks again.
//
// Given a runner (the game's mixer has one), the file is read and its header checked at once and
// the decoding goes to the runner: load() answers a pending sound that voices may already play
// (they start when it is ready), and a sound whose decoding fails is forgotten at the next request.

#include "audio/pcm_sound.h"
#include "audio/sound_decode_queue.h"

#include <QHash>
#include <QString>

class SoundCache {
public:
    // Where decoding runs; none decodes in the caller, which waits.
    void set_decode_runner(DecodeRunner runner) { runner_ = std::move(runner); }

    // The cached sound, or the file at `path` decoded (or on its way) and cached; null when there
    // is none.
    SoundRef load(const QString& path);
    bool contains(const QString& path) const { return sounds_.contains(path); }
    // The cached sound without loading anything; null when it is not cached.
    SoundRef cached(const QString& path) const { return sounds_.value(path); }
    int size() const { return static_cast<int>(sounds_.size()); }
    void clear() { sounds_.clear(); }

    // How many files were read and handed to a decoder so far (a cached request reads nothing).
    int decode_count() const { return decode_count_; }

private:
    QHash<QString, SoundRef> sounds_;
    DecodeRunner runner_;
    int decode_count_ = 0;
};
