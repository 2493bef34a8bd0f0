/*
 * Moves a sound from pending to ready or failed through one atomic state, so a decoder thread can
 * fill in the plain fields without a lock while voices already hold the sound.
 */
#include "audio/pcm_sound.h"

SoundRef PcmSound::pending(Kind kind) {
    auto sound = std::make_shared<PcmSound>();
    sound->kind = kind;
    // Relaxed is enough here, as no other thread has this sound yet.
    sound->state_.store(State::Pending, std::memory_order_relaxed);
    return sound;
}

void PcmSound::publish(int rate, int channel_count, std::vector<float> decoded) {
    sample_rate = rate;
    channels = channel_count;
    samples = std::move(decoded);
    // Everything above is seen by whoever sees the sound ready.
    state_.store(State::Ready, std::memory_order_release);
}

void PcmSound::fail() { state_.store(State::Failed, std::memory_order_release); }

void make_sound_loop(PcmSound& sound) {
    if (sound.kind == PcmSound::Kind::Wav || sound.kind == PcmSound::Kind::OggVorbis) {
        sound.loop = true;
    }
}
