#pragma once
// One voice of the mixer with a name, the way the game's nodes hold a sound: a sound, a volume in
// dB, a pitch scale, start, stop and pause where it stands. Used on the interface thread; each
// call takes the mixer's lock for the fields the output thread reads.

#include "audio/audio_mixer.h"
#include "audio/pcm_sound.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <mutex>

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    SoundPlayer(AudioMixer* mixer, const QString& name, QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Giving a new sound (or none) stops what plays. A sound still being decoded starts when its
    // decoder is done.
    void set_sound(SoundRef sound);
    const SoundRef& sound() const { return voice_.sound; }
    bool has_sound() const { return voice_.sound != nullptr; }

    void set_volume_db(double volume_db);
    double volume_db() const { return volume_db_; }
    void set_pitch_scale(double pitch_scale);
    double pitch_scale() const { return voice_.pitch; }

    // Starts from the beginning; a paused player starts paused.
    void play();
    void stop();
    // True from play() until stop() or the end of a sound that does not loop; a paused player is
    // still playing.
    bool is_playing() const;
    void set_paused(bool paused);
    bool is_paused() const { return voice_.paused; }
    double playback_position() const;  // seconds into the sound

private:
    // The mixer's lock while there is a mixer to render this voice.
    std::unique_lock<std::mutex> guard() const;

    QPointer<AudioMixer> mixer_;
    MixerVoice voice_;
    double volume_db_ = 0.0;
};
