#pragma once
// The weather's two sound loops in the shelter, the outside sound and its muffled inside version,
// both playing in every room. A change of weather fades each loop down to silence and the new one
// up again, linearly in decibels; a fight pauses both where they stand. Fades run on the view's
// stepped time, and only while one runs.

#include "audio/pcm_sound.h"
#include "audio/sound_cache.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class AudioMixer;
class FrameSubscription;
class SoundPlayer;
class TimeDomain;
class WeatherAudioProfile;

class WeatherAudioLayer : public QObject {
    Q_OBJECT
public:
    // The volume a cross-fade passes through between two weathers' loops.
    static constexpr double SILENT_DB = -60.0;
    static constexpr double MIN_VOLUME_DB = -80.0;
    static constexpr double MAX_VOLUME_DB = 24.0;

    // Plays on `mixer`, the game's shared mixer when none is given.
    explicit WeatherAudioLayer(QObject* parent = nullptr, AudioMixer* mixer = nullptr);
    ~WeatherAudioLayer() override;

    // Fades follow this domain's frames (paused with it); without one only advance() moves them.
    void set_time_domain(TimeDomain* domain);

    // The weather's loops and volumes; null silences both.
    void apply_profile(const WeatherAudioProfile* profile);
    // Pauses (true) or resumes both loops where they stand; a loop started while suspended starts
    // paused.
    void set_suspended(bool suspended);
    bool is_suspended() const { return suspended_; }
    // Leaving the scene: fades forgotten, both loops stopped and emptied.
    void leave_scene();

    // Moves the running fades on by `dt` seconds.
    void advance(double dt);
    bool is_fading() const;

    SoundPlayer* exterior_player() const { return lanes_[0].player; }
    SoundPlayer* interior_player() const { return lanes_[1].player; }

private:
    struct Fade {
        bool running = false;
        bool fading_in = false;  // false: down to silence, then the switch
        double from_db = 0.0;
        double to_db = 0.0;
        double seconds = 0.0;
        double elapsed = 0.0;
        SoundRef incoming;
        double target_db = 0.0;
    };
    struct Lane {
        SoundPlayer* player = nullptr;
        Fade fade;
    };

    SoundRef load_loop(const QString& path);
    void apply_stream(Lane& lane, const SoundRef& sound, double target_db, double crossfade);
    void start_paused_if_suspended(SoundPlayer* player);
    void switch_to_incoming(Lane& lane);
    void advance_lane(Lane& lane, double dt);
    void silence(Lane& lane);
    void update_frame_subscription();

    AudioMixer* mixer_;
    SoundCache cache_;
    std::array<Lane, 2> lanes_;
    bool suspended_ = false;
    QPointer<FrameSubscription> frames_;
};
