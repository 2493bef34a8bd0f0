#include "audio/audio_mixer.h"
#include "audio/sound_player.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

SoundRef tone(double frequency, double seconds, int rate, int channels, bool loop) {
    auto sound = std::make_shared<PcmSound>();
    sound->kind = PcmSound::Kind::Wav;
    sound->sample_rate = rate;
    sound->channels = channels;
    sound->loop = loop;
    const auto frames = static_cast<size_t>(seconds * rate);
    sound->samples.resize(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f) {
        const float v = 0.3f * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency *
                                                           static_cast<double>(f) / rate));
        for (int c = 0; c < channels; ++c) sound->samples[f * channels + c] = v;
    }
    return sound;
}

}  // namespace

// One second of game sound as the device pulls it (10 ms at a time): eight one-shots at varied
// pitches from 44.1 kHz mono files, and the two weather loops and the fireplace as 48 kHz stereo.
// The audio_s_per_s counter is how many seconds of sound one core mixes per second; the mixer's
// share of a core is its inverse.
static void BM_MixOneSecondEightVoicesThreeLoops(benchmark::State& state) {
    AudioMixer mixer;
    std::vector<std::unique_ptr<SoundPlayer>> players;
    for (int i = 0; i < 8; ++i) {
        auto p = std::make_unique<SoundPlayer>(&mixer, QStringLiteral("SfxPlayer%1").arg(i));
        p->set_sound(tone(220.0 + 55.0 * i, 3.0, 44100, 1, false));
        p->set_pitch_scale(0.72 + 0.09 * i);
        p->set_volume_db(-10.0);
        players.push_back(std::move(p));
    }
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<SoundPlayer>(&mixer, QStringLiteral("Loop%1").arg(i));
        p->set_sound(tone(90.0 + 30.0 * i, 4.0, 48000, 2, true));
        p->set_volume_db(-8.0);
        players.push_back(std::move(p));
    }
    for (auto& p : players) p->play();
    master_volume::apply(mixer, 0.8);

    constexpr qsizetype kChunk = 480;
    std::vector<float> out(kChunk * AudioMixer::CHANNELS);
    for (auto _ : state) {
        for (qsizetype done = 0; done < mixer.sample_rate(); done += kChunk) {
            mixer.render(out.data(), kChunk);
        }
        benchmark::DoNotOptimize(out.data());
        // Keep all eight one-shots sounding, as in a busy fight.
        for (auto& p : players) {
            if (!p->is_playing()) p->play();
        }
    }
    state.counters["audio_s_per_s"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixOneSecondEightVoicesThreeLoops)->Unit(benchmark::kMillisecond);
