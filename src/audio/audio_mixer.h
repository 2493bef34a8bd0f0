#pragma once
// The game's own mixer. Voices (SoundPlayer) add their sounds, each with its gain and its pitch
// (applied by resampling), loops wrap without a gap, and the master bus is the last gain. The
// mixer itself knows no device: whoever pulls render() hears it, the sound card on a real
// platform (AudioDeviceOutput, which pulls on a thread of its own) and the tests anywhere.
//
// Threads: the game changes voices and the bus on the interface thread while the output thread
// renders. One lock guards everything render() reads or writes; the interface thread holds it only
// to change or read a field, render() for one pull, so neither waits on the other for long.

#include "audio/pcm_sound.h"
#include "audio/sound_decode_queue.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class AudioDeviceOutput;

// One voice's playback state, owned by its SoundPlayer and read by the mixer. Guarded by the
// mixer's lock while the voice is attached.
struct MixerVoice {
    SoundRef sound;
    double position = 0.0;  // in frames of the sound
    double pitch = 1.0;
    float target_gain = 1.0f;
    float gain = 1.0f;
    float gain_step = 0.0f;
    int ramp_left = 0;
    bool playing = false;  // started and not yet stopped or run out; pausing keeps it playing
    bool paused = false;

    // A gain change ramps over a few milliseconds so it never clicks; `at_once` jumps (a start).
    void set_gain(float linear, bool at_once);
};

class AudioMixer : public QObject {
    Q_OBJECT
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;
    static constexpr int CHANNELS = 2;
    static constexpr int GAIN_RAMP_FRAMES = 256;
    inline static const QString MASTER_BUS = QStringLiteral("Master");

    explicit AudioMixer(int sample_rate = DEFAULT_SAMPLE_RATE, QObject* parent = nullptr);
    // Stops the output first, so nothing renders while the voices go quiet.
    ~AudioMixer() override;

    // The game's mixer, made on first use: silent on the offscreen or minimal platform (no device
    // is opened there), played on the default output device otherwise, its sounds decoded on a
    // thread of their own. With no device at all it still takes every sound and plays none.
    static AudioMixer* shared();
    static bool platform_is_headless();

    // A headless mixer stands for a run without a display: the game plays nothing on it.
    bool is_headless() const { return headless_; }
    void set_headless(bool headless) { headless_ = headless; }

    // How the sounds played here are decoded (see SoundDecodeQueue); none decodes in the caller.
    const DecodeRunner& decode_runner() const { return decode_runner_; }
    void set_decode_runner(DecodeRunner runner) { decode_runner_ = std::move(runner); }

    int sample_rate() const { return sample_rate_.load(std::memory_order_relaxed); }
    void set_sample_rate(int sample_rate);

    // The buses by name; there is one, "Master". -1 for any other name.
    int bus_index(const QString& name) const;
    void set_bus_volume_db(int bus, double volume_db);
    double bus_volume_db(int bus) const;
    void set_bus_mute(int bus, bool muted);
    bool is_bus_mute(int bus) const;
    // The last gain, linear: the master volume, or 0 when the master bus is muted.
    double master_gain() const;

    // Mixes the next `frames` stereo frames (interleaved floats, clipped to -1..1) into `out`. Any
    // thread; the output's own.
    void render(float* out, qsizetype frames);
    // Voices playing and not paused (one waiting for its sound's decoder counts).
    int active_voice_count() const;
    // Something is being mixed that can be heard: an active voice, with the master bus open.
    bool is_audible() const;
    int voice_count() const;

    // The device output playing this mixer, or null (headless, or a mixer the tests pull).
    AudioDeviceOutput* output() const { return output_.get(); }
    void set_output(std::unique_ptr<AudioDeviceOutput> output);

    static double db_to_linear(double db);
    static double linear_to_db(double linear);

signals:
    // A voice started or the master bus opened again, so a sleeping output wakes up. Sent on the
    // interface thread.
    void voice_started();

private:
    friend class SoundPlayer;
    void attach(MixerVoice* voice);
    void detach(MixerVoice* voice);
    void notify_started() { emit voice_started(); }
    void mix_voice(MixerVoice& voice, const PcmSound& sound, float* out, qsizetype frames) const;
    int active_voices_locked() const;
    void set_master(double volume_db, bool muted);

    mutable std::mutex lock_;
    std::atomic<int> sample_rate_;
    bool headless_ = false;
    DecodeRunner decode_runner_;
    std::vector<MixerVoice*> voices_;
    double master_volume_db_ = 0.0;
    bool master_muted_ = false;
    double master_target_ = 1.0;
    float master_gain_ = 1.0f;
    float master_step_ = 0.0f;
    int master_ramp_left_ = 0;
    std::unique_ptr<AudioDeviceOutput> output_;
};

// The settings' master volume: a linear 0..1 value becomes 20 * log10(max(v, 0.001)) dB on the
// "Master" bus, muted at 0.001 or less.
namespace master_volume {
constexpr double MIN_LINEAR = 0.001;
double volume_db_for(double linear);
bool muted_for(double linear);
// Does nothing on a mixer without a "Master" bus.
void apply(AudioMixer& mixer, double linear);
}  // namespace master_volume
