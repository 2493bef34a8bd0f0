#pragma once
// A decoded sound, held once in memory and shared by every voice that plays it.

#include <QtGlobal>

#include <memory>
#include <vector>

class PcmSound {
public:
    enum class Kind { Wav, OggVorbis, Other };

    Kind kind = Kind::Other;
    int sample_rate = 48000;
    int channels = 1;            // 1 or 2
    std::vector<float> samples;  // interleaved, -1..1
    // Loops from the first frame back to the start at the last. Set on the shared sound, so every
    // voice that plays it loops.
    bool loop = false;

    qsizetype frame_count() const {
        return channels > 0 ? static_cast<qsizetype>(samples.size()) / channels : 0;
    }
    double duration_seconds() const {
        return sample_rate > 0 ? static_cast<double>(frame_count()) / sample_rate : 0.0;
    }
};

using SoundRef = std::shared_ptr<PcmSound>;

// Ogg Vorbis and WAV are set to loop (a WAV loops forward from its start); any other kind is left
// as it is.
void make_sound_loop(PcmSound& sound);
