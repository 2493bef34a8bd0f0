/*
 * Turns a path into a shared sound: load() answers from the table if it can, otherwise reads the
 * file, checks its header and makes a decode job that fills the sound in.
 */
#include "audio/sound_cache.h"

#include "audio/sound_decoder.h"
#include "common/game_data.h"

SoundRef SoundCache::load(const QString& path) {
    if (path.isEmpty()) return nullptr;
    const auto cached = sounds_.constFind(path);
    if (cached != sounds_.constEnd()) {
        if (!cached.value()->has_failed()) return cached.value();
        sounds_.remove(path);  // its decoding failed after all: look again
    }
    bool found = false;
    const QByteArray bytes = GameData::read_bytes(path, &found);
    if (!found || !sound_decoder::has_sound_header(bytes)) return nullptr;
    ++decode_count_;
    SoundRef sound = PcmSound::pending(sound_decoder::sniff_kind(bytes));
    DecodeJob job = [sound, bytes] {
        const SoundRef decoded = sound_decoder::decode(bytes);
        if (decoded) {
            sound->publish(decoded->sample_rate, decoded->channels, std::move(decoded->samples));
        } else {
            sound->fail();
        }
    };
    // Without a runner the outcome is known here, so a failed sound never enters the table. With
    // one, the sound is stored while pending and later requests share it.
    if (!runner_) {
        job();
        if (sound->has_failed()) return nullptr;
    } else {
        runner_(std::move(job));
    }
    sounds_.insert(path, sound);
    return sound;
}
