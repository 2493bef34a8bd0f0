#pragma once
// A decoded sound, held once in memory and shared by every voice that plays it.
//
// A sound made in memory is ready at once. One read from a file may go to a decoder thread first
// (SoundCache): until the decoder hands its samples over, once, from its own thread, the sound is
// pending, and nothing but `kind` and `loop` may be read of it. A voice that plays a pending sound
// waits at its start; one that plays a failed sound ends.

#include <QtGlobal>

#include <atomic>
#include <memory>
#include <vector>

class PcmSound;
using SoundRef = std::shared_ptr<PcmSound>;

class PcmSound {
public:
    enum class Kind { Wav, OggVorbis, Other };

    Kind kind = Kind::Other;
    int sample_rate = 48000;
    int channels = 1;            // 1 or 2
    std::vector<float> samples;  // interleaved, -1..1
    // Loops from the first frame back to the start at the last. Set on the shared sound, so every
    // voice that plays it loops; the mixer's thread reads it while it plays.
    std::atomic<bool> loop{false};

    // A sound whose samples a decoder will hand over.
    static SoundRef pending(Kind kind);
    // The decoder's hand-over: the samples, then the sound is ready.
    void publish(int rate, int channel_count, std::vector<float> decoded);
    // The decoder found no sound: the sound stays empty for good.
    void fail();
    bool is_ready() const { return state_.load(std::memory_order_acquire) == State::Ready; }
    bool has_failed() const { return state_.load(std::memory_order_acquire) == State::Failed; }

    qsizetype frame_count() const {
        return channels > 0 ? static_cast<qsizetype>(samples.size()) / channels : 0;
    }
    double duration_seconds() const {
        return sample_rate > 0 ? static_cast<double>(frame_count()) / sample_rate : 0.0;
    }

private:
    enum class State { Pending, Ready, Failed };
    std::atomic<State> state_{State::Ready};
};

// Ogg Vorbis and WAV are set to loop (a WAV loops forward from its start); any other kind is left
// as it is.
void make_sound_loop(PcmSound& sound);
