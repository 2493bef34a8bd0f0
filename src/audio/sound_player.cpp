#include "audio/sound_player.h"

#include <cmath>

SoundPlayer::SoundPlayer(AudioMixer* mixer, const QString& name, QObject* parent)
    : QObject(parent), mixer_(mixer) {
    setObjectName(name);
    if (mixer_) mixer_->attach(&voice_);
}

SoundPlayer::~SoundPlayer() {
    if (mixer_) mixer_->detach(&voice_);
}

void SoundPlayer::set_sound(SoundRef sound) {
    stop();
    voice_.sound = std::move(sound);
}

void SoundPlayer::set_volume_db(double volume_db) {
    if (!std::isfinite(volume_db)) return;
    volume_db_ = volume_db;
    voice_.set_gain(static_cast<float>(AudioMixer::db_to_linear(volume_db)), !voice_.playing);
}

void SoundPlayer::set_pitch_scale(double pitch_scale) {
    if (std::isfinite(pitch_scale) && pitch_scale > 0.0) voice_.pitch = pitch_scale;
}

void SoundPlayer::play() {
    if (!voice_.sound) return;
    voice_.position = 0.0;
    voice_.playing = true;
    voice_.set_gain(voice_.target_gain, true);
    if (mixer_ && !voice_.paused) mixer_->notify_started();
}

void SoundPlayer::stop() {
    voice_.playing = false;
    voice_.position = 0.0;
}

void SoundPlayer::set_paused(bool paused) {
    if (voice_.paused == paused) return;
    voice_.paused = paused;
    if (!paused && voice_.playing && mixer_) mixer_->notify_started();
}

double SoundPlayer::playback_position() const {
    if (!voice_.sound || voice_.sound->sample_rate <= 0) return 0.0;
    return voice_.position / voice_.sound->sample_rate;
}
