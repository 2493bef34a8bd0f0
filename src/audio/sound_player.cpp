/*
 * Wraps one mixer voice: the constructor attaches it, the setters change it under the mixer's
 * lock, and the destructor detaches it. The mixer is told of a start after the lock is released,
 * and only for a voice that is playing and not paused.
 */
#include "audio/sound_player.h"

#include <cmath>
#include <utility>

SoundPlayer::SoundPlayer(AudioMixer* mixer, const QString& name, QObject* parent)
    : QObject(parent), mixer_(mixer) {
    setObjectName(name);
    if (mixer_) mixer_->attach(&voice_);
}

SoundPlayer::~SoundPlayer() {
    // The mixer was given the address of voice_, so it must let go before that member is
    // destroyed.
    if (mixer_) mixer_->detach(&voice_);
}

// Once the mixer is gone mixer_ is null and the lock returned owns nothing, so callers need no
// check of their own.
std::unique_lock<std::mutex> SoundPlayer::guard() const {
    return mixer_ ? std::unique_lock<std::mutex>(mixer_->lock_) : std::unique_lock<std::mutex>();
}

void SoundPlayer::set_sound(SoundRef sound) {
    SoundRef old;  // let go of outside the lock: it may free a long buffer
    {
        auto held = guard();
        voice_.playing = false;
        voice_.position = 0.0;
        old = std::exchange(voice_.sound, std::move(sound));
    }
}

void SoundPlayer::set_volume_db(double volume_db) {
    if (!std::isfinite(volume_db)) return;
    volume_db_ = volume_db;
    auto held = guard();
    voice_.set_gain(static_cast<float>(AudioMixer::db_to_linear(volume_db)), !voice_.playing);
}

void SoundPlayer::set_pitch_scale(double pitch_scale) {
    if (!std::isfinite(pitch_scale) || pitch_scale <= 0.0) return;
    auto held = guard();
    voice_.pitch = pitch_scale;
}

void SoundPlayer::play() {
    if (!voice_.sound) return;
    {
        auto held = guard();
        voice_.position = 0.0;
        voice_.playing = true;
        voice_.set_gain(voice_.target_gain, true);
    }
    if (mixer_ && !voice_.paused) mixer_->notify_started();
}

void SoundPlayer::stop() {
    auto held = guard();
    voice_.playing = false;
    voice_.position = 0.0;
}

bool SoundPlayer::is_playing() const {
    auto held = guard();
    return voice_.playing;
}

void SoundPlayer::set_paused(bool paused) {
    if (voice_.paused == paused) return;
    bool playing = false;
    {
        auto held = guard();
        voice_.paused = paused;
        playing = voice_.playing;
    }
    if (!paused && playing && mixer_) mixer_->notify_started();
}

double SoundPlayer::playback_position() const {
    auto held = guard();
    const PcmSound* sound = voice_.sound.get();
    // The position counts frames: 24000 at 48000 Hz is 0.5 seconds. A pending sound's rate may
    // still be written by the decoder, so readiness is tested first.
    if (!sound || !sound->is_ready() || sound->sample_rate <= 0) return 0.0;
    return voice_.position / sound->sample_rate;
}
