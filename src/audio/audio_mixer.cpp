/*
 * Mixes playing voices into one stereo float stream, resampling each sound to the output rate and
 * smoothing gain changes with short ramps. The output pulls render() from its own thread while
 * other threads change voices and volume, so the voice list and the master state are guarded by
 * one lock. Raising the master from zero while voices are active emits voice_started, which wakes
 * a sleeping output. The functions in master_volume turn a linear 0 to 1 setting into the decibels
 * and mute flag that the master bus takes.
 */
#include "audio/audio_mixer.h"

#include "audio/audio_device_output.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

void MixerVoice::set_gain(float linear, bool at_once) {
    target_gain = linear;
    if (at_once) {
        gain = linear;
        ramp_left = 0;
        return;
    }
    ramp_left = AudioMixer::GAIN_RAMP_FRAMES;
    // The step is measured from the current gain, not the old target, so a change in the middle of
    // a ramp bends it without a jump.
    gain_step = (target_gain - gain) / static_cast<float>(ramp_left);
}

AudioMixer::AudioMixer(int sample_rate, QObject* parent)
    : QObject(parent), sample_rate_(std::max(sample_rate, 1)) {
    setObjectName(QStringLiteral("AudioMixer"));
}

AudioMixer::~AudioMixer() {
    // Goes first: destroying the output joins its thread, so no render() is running while the rest
    // is torn down.
    output_.reset();
    // Voices outlive a test's mixer now and then; they fall silent instead of dangling.
    std::lock_guard guard(lock_);
    for (MixerVoice* voice : voices_) voice->playing = false;
}

// Created on first use as a child of the application object. The QPointer turns null when the
// application deletes it, so a later call makes a new mixer instead of returning a dangling one. A
// headless mixer gets neither a decode runner nor an output device.
AudioMixer* AudioMixer::shared() {
    static QPointer<AudioMixer> mixer;
    if (!mixer) {
        mixer = new AudioMixer(DEFAULT_SAMPLE_RATE, QCoreApplication::instance());
        mixer->set_headless(platform_is_headless());
        if (!mixer->is_headless()) {
            mixer->set_decode_runner(
                SoundDecodeQueue::runner(std::make_shared<SoundDecodeQueue>()));
            mixer->set_output(
                std::make_unique<AudioDeviceOutput>(mixer, QMediaDevices::defaultAudioOutput()));
        }
    }
    return mixer;
}

bool AudioMixer::platform_is_headless() {
    // Without a GUI application there is no platform name to ask for, so that case, including no
    // application object at all, counts as headless.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void AudioMixer::set_output(std::unique_ptr<AudioDeviceOutput> output) {
    output_ = std::move(output);
}

void AudioMixer::set_sample_rate(int sample_rate) {
    // Held to at least 1 because mix_voice() divides by it.
    sample_rate_.store(std::max(sample_rate, 1), std::memory_order_relaxed);
}

// There is a single bus, the master at index 0. Any other name gives -1, which the setters ignore.
int AudioMixer::bus_index(const QString& name) const { return name == MASTER_BUS ? 0 : -1; }

void AudioMixer::set_bus_volume_db(int bus, double volume_db) {
    if (bus != 0 || !std::isfinite(volume_db)) return;
    set_master(volume_db, is_bus_mute(0));
}

double AudioMixer::bus_volume_db(int bus) const {
    std::lock_guard guard(lock_);
    return bus == 0 ? master_volume_db_ : 0.0;
}

void AudioMixer::set_bus_mute(int bus, bool muted) {
    if (bus != 0) return;
    set_master(bus_volume_db(0), muted);
}

bool AudioMixer::is_bus_mute(int bus) const {
    std::lock_guard guard(lock_);
    return bus == 0 && master_muted_;
}

double AudioMixer::master_gain() const {
    std::lock_guard guard(lock_);
    return master_target_;
}

void AudioMixer::set_master(double volume_db, bool muted) {
    bool reopened = false;
    {
        std::lock_guard guard(lock_);
        // Compares the old target with the new one, so only a change from closed to open counts. A
        // looping voice may have been playing unheard while the sink slept, and without the signal
        // nothing would wake it.
        const bool was_closed = master_target_ <= 0.0;
        master_volume_db_ = volume_db;
        master_muted_ = muted;
        master_target_ = master_muted_ ? 0.0 : db_to_linear(master_volume_db_);
        master_ramp_left_ = GAIN_RAMP_FRAMES;
        // Starts from the gain in effect now, so a change during a ramp continues smoothly from
        // there.
        master_step_ = (static_cast<float>(master_target_) - master_gain_) / GAIN_RAMP_FRAMES;
        reopened = was_closed && master_target_ > 0.0 && active_voices_locked() > 0;
    }
    // Emitted after the lock is released, so a slot that calls back into the mixer can take it.
    if (reopened) emit voice_started();
}

// Each 20 dB is a factor of ten: -20 gives 0.1, and -6 gives about 0.501.
double AudioMixer::db_to_linear(double db) { return std::pow(10.0, db / 20.0); }

double AudioMixer::linear_to_db(double linear) {
    return linear > 0.0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

void AudioMixer::attach(MixerVoice* voice) {
    std::lock_guard guard(lock_);
    // A voice listed twice would be mixed twice and advance at double speed. The list holds plain
    // pointers, so a voice has to be detached before it is destroyed.
    if (std::find(voices_.begin(), voices_.end(), voice) == voices_.end()) {
        voices_.push_back(voice);
    }
}

void AudioMixer::detach(MixerVoice* voice) {
    // render() holds the same lock for its whole pass, so once this returns the output thread no
    // longer touches the voice.
    std::lock_guard guard(lock_);
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

// The caller must hold the lock. A voice still waiting for its decoder counts too, which keeps the
// output awake until its sound is ready.
int AudioMixer::active_voices_locked() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const MixerVoice* v) {
        return v->playing && !v->paused && v->sound;
    }));
}

int AudioMixer::active_voice_count() const {
    std::lock_guard guard(lock_);
    return active_voices_locked();
}

int AudioMixer::voice_count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(voices_.size());
}

bool AudioMixer::is_audible() const {
    std::lock_guard guard(lock_);
    // A bus still ramping down to mute is heard until the ramp ends.
    if (master_target_ <= 0.0 && master_ramp_left_ == 0) return false;
    return active_voices_locked() > 0;
}

void AudioMixer::render(float* out, qsizetype frames) {
    if (frames <= 0) return;
    std::fill(out, out + frames * CHANNELS, 0.0f);
    std::lock_guard guard(lock_);
    for (MixerVoice* voice : voices_) {
        if (!voice->playing || voice->paused || !voice->sound) continue;
        const PcmSound& sound = *voice->sound;
        if (!sound.is_ready()) {
            // Waiting for its decoder at the start; a sound that never came ends the voice.
            if (sound.has_failed()) voice->playing = false;
            continue;
        }
        mix_voice(*voice, sound, out, frames);
    }
    for (qsizetype f = 0; f < frames; ++f) {
        if (master_ramp_left_ > 0) {
            // The last step assigns the target itself, so rounding cannot leave a muted bus
            // slightly above zero.
            master_gain_ = --master_ramp_left_ == 0 ? static_cast<float>(master_target_)
                                                    : master_gain_ + master_step_;
        }
        float* frame = out + f * CHANNELS;
        // Clamped after the voices are summed and scaled: two voices at 0.8 under a master of 0.5
        // give 0.8, with no clipping.
        frame[0] = std::clamp(frame[0] * master_gain_, -1.0f, 1.0f);
        frame[1] = std::clamp(frame[1] * master_gain_, -1.0f, 1.0f);
    }
}

void AudioMixer::mix_voice(MixerVoice& voice, const PcmSound& sound, float* out,
                           qsizetype frames) const {
    const qsizetype length = sound.frame_count();
    if (length <= 0 || sound.sample_rate <= 0) {
        voice.playing = false;
        return;
    }
    const float* data = sound.samples.data();
    const bool stereo = sound.channels == 2;
    const bool loop = sound.loop.load(std::memory_order_relaxed);
    // Source frames advanced per output frame: a 22050 Hz sound at pitch 1 on a 44100 Hz output
    // moves 0.5. At position 2.5 the result lies halfway between frames 2 and 3.
    const double step = std::max(voice.pitch, 0.0) * sound.sample_rate / sample_rate();
    double pos = voice.position;

    for (qsizetype f = 0; f < frames; ++f) {
        if (pos >= static_cast<double>(length)) {
            if (!loop) {
                voice.playing = false;
                break;
            }
            // Keeps the fraction past the end, so a loop of 1000 frames reaching 1000.5 resumes at
            // 0.5 and does not drift.
            pos = std::fmod(pos, static_cast<double>(length));
        }
        const qsizetype i0 = static_cast<qsizetype>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        // After the last frame a loop blends into frame 0, while a one-shot sound has no neighbour
        // (-1) and blends toward silence.
        const qsizetype i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : -1);

        if (voice.ramp_left > 0) {
            voice.gain = --voice.ramp_left == 0 ? voice.target_gain : voice.gain + voice.gain_step;
        }
        const float g = voice.gain;
        float* frame = out + f * CHANNELS;
        if (stereo) {
            const float l0 = data[i0 * 2], r0 = data[i0 * 2 + 1];
            const float l1 = i1 >= 0 ? data[i1 * 2] : 0.0f;
            const float r1 = i1 >= 0 ? data[i1 * 2 + 1] : 0.0f;
            frame[0] += (l0 + (l1 - l0) * frac) * g;
            frame[1] += (r0 + (r1 - r0) * frac) * g;
        } else {
            const float s0 = data[i0];
            const float s1 = i1 >= 0 ? data[i1] : 0.0f;
            const float s = (s0 + (s1 - s0) * frac) * g;
            frame[0] += s;
            frame[1] += s;
        }
        pos += step;
    }
    // Stored with its fraction, so the next pull continues exactly where this one stopped.
    voice.position = pos;
}

namespace master_volume {

double volume_db_for(double linear) {
    if (!std::isfinite(linear)) linear = 0.0;
    // The floor keeps the result finite. Zero would give minus infinity, which set_bus_volume_db()
    // ignores, leaving the old volume in place. A value of 0.5 gives about -6 dB.
    return 20.0 * std::log10(std::max(linear, MIN_LINEAR));
}

// Written as a negated comparison so that NaN, which fails every comparison, also mutes.
bool muted_for(double linear) { return !(linear > MIN_LINEAR); }

void apply(AudioMixer& mixer, double linear) {
    const int bus = mixer.bus_index(AudioMixer::MASTER_BUS);
    if (bus < 0) return;
    // Each of the two calls restarts the ramp from the current gain, so the target left by the
    // second is the one reached.
    mixer.set_bus_volume_db(bus, volume_db_for(linear));
    mixer.set_bus_mute(bus, muted_for(linear));
}

}  // namespace master_volume
