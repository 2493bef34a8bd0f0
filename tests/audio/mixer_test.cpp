#include "audio/audio_fixtures.h"
#include "audio/audio_mixer.h"
#include "audio/sound_cache.h"
#include "audio/sound_decode_queue.h"
#include "audio/sound_decoder.h"
#include "audio/sound_player.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace audio_fixtures;

namespace {

constexpr int kRate = AudioMixer::DEFAULT_SAMPLE_RATE;

std::vector<float> render(AudioMixer& mixer, double seconds) {
    const auto frames = static_cast<qsizetype>(std::llround(seconds * mixer.sample_rate()));
    std::vector<float> out(static_cast<size_t>(frames * AudioMixer::CHANNELS));
    mixer.render(out.data(), frames);
    return out;
}

SoundRef tone(double frequency, double seconds, int rate, double amplitude, int channels = 1) {
    return sound_decoder::decode(
        wav_bytes(sine(frequency, seconds, rate, amplitude, channels), rate, channels));
}

}  // namespace

// The decoder: what the game's files may hold, and what is no sound at all.
TEST(SoundDecoder, DecodesEveryWavSampleFormatToTheSameTone) {
    struct Case {
        int bits;
        bool is_float;
        double tolerance;
    };
    const auto source = sine(440.0, 0.25, 22050, 0.5);
    for (const Case& c : {Case{8, false, 1.0 / 100}, Case{16, false, 1.0 / 30000},
                          Case{24, false, 1e-6}, Case{32, true, 1e-6}}) {
        SCOPED_TRACE(c.bits);
        const SoundRef sound =
            sound_decoder::decode(wav_bytes(source, 22050, 1, c.bits, c.is_float));
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->kind, PcmSound::Kind::Wav);
        EXPECT_EQ(sound->sample_rate, 22050);
        EXPECT_EQ(sound->channels, 1);
        ASSERT_EQ(sound->frame_count(), static_cast<qsizetype>(source.size()));
        double worst = 0.0;
        for (size_t i = 0; i < source.size(); ++i) {
            worst = std::max(worst, std::fabs(double(sound->samples[i]) - source[i]));
        }
        EXPECT_LT(worst, c.tolerance);
    }
}

TEST(SoundDecoder, KeepsStereoChannelsApart) {
    std::vector<float> source = sine(300.0, 0.1, 44100, 0.4, 2);
    for (size_t i = 1; i < source.size(); i += 2) source[i] = 0.0f;  // right silent
    const SoundRef sound = sound_decoder::decode(wav_bytes(source, 44100, 2));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 2);
    const auto left = channel_of(sound->samples, 0);
    const auto right = channel_of(sound->samples, 1);
    EXPECT_NEAR(rms_of(left), 0.4 / std::sqrt(2.0), 0.01);
    EXPECT_EQ(rms_of(right), 0.0);
}

TEST(SoundDecoder, DecodesOggVorbisToItsDeclaredLength) {
    // 220 whole cycles: a loop of it wraps without a seam only at exactly 22050 frames.
    const auto source = sine(440.0, 0.5, 44100, 0.5);
    const QByteArray bytes = ogg_vorbis_bytes(source, 44100, 1);
    EXPECT_EQ(sound_decoder::sniff_kind(bytes), PcmSound::Kind::OggVorbis);
    EXPECT_EQ(sound_decoder::ogg_declared_frames(bytes), 22050);
    const SoundRef sound = sound_decoder::decode(bytes);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->kind, PcmSound::Kind::OggVorbis);
    EXPECT_EQ(sound->sample_rate, 44100);
    EXPECT_EQ(sound->frame_count(), 22050);
    EXPECT_NEAR(frequency_of(sound->samples, 44100), 440.0, 0.5);
    EXPECT_NEAR(rms_of(sound->samples), 0.5 / std::sqrt(2.0), 0.01);
}

TEST(SoundDecoder, RefusesWhatIsNoSound) {
    const QByteArray wav = wav_bytes(sine(440.0, 0.1, 22050, 0.5), 22050, 1);
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("not a sound at all, just text"), wav.left(30),
          QByteArray("RIFF\x10\x00\x00\x00WAVEjunk", 16), QByteArray(4096, '\x7f')}) {
        EXPECT_FALSE(sound_decoder::decode(bytes)) << bytes.left(16).toHex().toStdString();
    }
}

// Every header byte of a WAV broken both ways, an Ogg broken across its first pages and both cut
// short: each is refused or decodes to a sound that can be played, and none hangs the decoder (a
// WAV whose format chunk claims no length once did, until the guard gave up).
TEST(SoundDecoder, SurvivesBrokenHeadersAndCutFiles) {
    const QByteArray wav = wav_bytes(sine(440.0, 0.1, 22050, 0.5), 22050, 1);
    const QByteArray ogg = ogg_vorbis_bytes(sine(440.0, 0.3, 44100, 0.5), 44100, 1);
    std::vector<std::pair<std::string, QByteArray>> inputs;
    for (int at = 0; at < 44; ++at) {
        for (char v : {'\x00', '\xff'}) {
            QByteArray b = wav;
            b[at] = v;
            inputs.emplace_back("wav byte " + std::to_string(at), b);
        }
    }
    for (int at = 0; at < 120; at += 5) {
        QByteArray b = ogg;
        b[at] = static_cast<char>(~b[at]);
        inputs.emplace_back("ogg byte " + std::to_string(at), b);
    }
    for (int len : {30, 100, 500, 2000}) inputs.emplace_back("ogg cut", ogg.left(len));
    for (int len : {44, 45, 1000}) inputs.emplace_back("wav cut", wav.left(len));

    for (const auto& [what, bytes] : inputs) {
        SCOPED_TRACE(what);
        const SoundRef sound = sound_decoder::decode(bytes);
        if (!sound) continue;
        EXPECT_GE(sound->channels, 1);
        EXPECT_LE(sound->channels, 2);
        EXPECT_GT(sound->sample_rate, 0);
        EXPECT_EQ(sound->samples.size() % static_cast<size_t>(sound->channels), 0u);
        EXPECT_TRUE(std::all_of(sound->samples.begin(), sound->samples.end(),
                                [](float v) { return std::isfinite(v); }));
    }
    QByteArray no_format_length = wav;
    no_format_length[16] = '\0';
    EXPECT_FALSE(sound_decoder::decode(no_format_length));
}

TEST(SoundCache, DecodesEachPathOnceAndForgetsWhatWasNotThere) {
    MediaRoot root;
    SoundCache cache;
    const QString path = QStringLiteral("assets/game/audio/system/ui_tap_soft_v1.wav");
    EXPECT_FALSE(cache.load(path));
    EXPECT_FALSE(cache.contains(path));

    // A file that appears later is found at the next request.
    root.write(path, short_wav());
    const SoundRef first = cache.load(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.load(path), first);
    EXPECT_EQ(cache.decode_count(), 1);

    // Garbage is no sound and is not remembered either.
    const QString broken = QStringLiteral("assets/game/audio/system/ui_tab_v1.wav");
    root.write(broken, QByteArray("garbage"));
    EXPECT_FALSE(cache.load(broken));
    EXPECT_FALSE(cache.contains(broken));
    root.write(broken, short_wav());
    EXPECT_TRUE(cache.load(broken));
    EXPECT_EQ(cache.size(), 2);
}

// With a runner (the game's decoder thread) the cache hands the decoding over and never does it
// itself: a voice given the sound waits at its start, silent, and starts from its first frame once
// the decoder is done; a file that turns out to hold no sound ends the voice and is read again at
// the next request. A file that is plainly no sound is refused at once, as without a runner.
TEST(SoundCache, WithARunnerVoicesWaitForTheDecoderAndAFailedDecodeIsLookedForAgain) {
    MediaRoot root;
    const QString path = QStringLiteral("assets/game/audio/shelter/fireplace_loop_v1.ogg");
    const QByteArray dc = wav_bytes(std::vector<float>(4800, 0.5f), kRate, 1, 32, true);
    root.write(path, dc);
    std::vector<DecodeJob> held;
    SoundCache cache;
    cache.set_decode_runner([&held](DecodeJob job) { held.push_back(std::move(job)); });
    AudioMixer mixer;
    SoundPlayer player(&mixer, QStringLiteral("Voice"));

    const SoundRef sound = cache.load(path);
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->is_ready());
    EXPECT_EQ(sound->kind, PcmSound::Kind::Wav);  // known before decoding, so it can loop
    EXPECT_EQ(cache.load(path), sound);
    EXPECT_EQ(held.size(), 1u);
    player.set_sound(sound);
    player.play();
    EXPECT_EQ(rms_of(render(mixer, 0.05)), 0.0);
    EXPECT_TRUE(player.is_playing());
    EXPECT_EQ(player.playback_position(), 0.0);
    EXPECT_EQ(mixer.active_voice_count(), 1);  // an output stays awake for it

    held.front()();
    ASSERT_TRUE(sound->is_ready());
    const auto left = channel_of(render(mixer, 0.05), 0);
    EXPECT_EQ(left.front(), 0.5f);
    EXPECT_EQ(left.back(), 0.5f);
    EXPECT_NEAR(player.playback_position(), 0.05, 1e-9);

    // A header that holds together over nothing to decode.
    const QString cut = QStringLiteral("assets/game/audio/system/ui_tab_v1.wav");
    root.write(cut, dc.left(44));
    const SoundRef empty = cache.load(cut);
    ASSERT_TRUE(empty);
    player.set_sound(empty);
    player.play();
    held.back()();
    EXPECT_TRUE(empty->has_failed());
    render(mixer, 0.01);
    EXPECT_FALSE(player.is_playing());
    root.write(cut, dc);
    const SoundRef again = cache.load(cut);
    ASSERT_TRUE(again);
    EXPECT_NE(again, empty);
    EXPECT_EQ(cache.decode_count(), 3);

    root.write(cut, QByteArray("garbage"));
    cache.clear();
    EXPECT_FALSE(cache.load(cut));
    EXPECT_EQ(held.size(), 3u);
}

// The game's decoder thread takes the jobs in turn, off the caller's thread; going away it
// finishes what it was given.
TEST(SoundDecodeQueue, RunsEachJobInTurnOffTheCallersThread) {
    std::vector<int> order;  // the queue's thread's until the queue has gone
    std::vector<QThread*> threads;
    {
        SoundDecodeQueue queue;
        for (int i = 0; i < 3; ++i) {
            queue.post([&order, &threads, i] {
                order.push_back(i);
                threads.push_back(QThread::currentThread());
            });
        }
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_NE(threads.front(), QThread::currentThread());
    EXPECT_EQ(threads.front(), threads.back());

    // A real file through the game's runner: decoded on that thread, ready for the voices.
    MediaRoot root;
    const QString path = QStringLiteral("assets/game/audio/system/ui_tap_soft_v1.wav");
    root.write(path, short_wav());
    SoundRef sound;
    {
        auto shared = std::make_shared<SoundDecodeQueue>();
        SoundCache cache;
        cache.set_decode_runner(SoundDecodeQueue::runner(shared));
        sound = cache.load(path);
        ASSERT_TRUE(sound);
    }
    EXPECT_TRUE(sound->is_ready());
    EXPECT_GT(sound->frame_count(), 0);
}

// A tone rendered without a device comes out at the voice's pitch and level.
TEST(AudioMixer, RendersAToneAtTheVoicesPitchAndVolume) {
    struct Case {
        double pitch;
        double volume_db;
    };
    const SoundRef sound = tone(440.0, 2.0, 44100, 0.5);
    ASSERT_TRUE(sound);
    for (const Case& c : {Case{1.0, 0.0}, Case{1.35, -10.0}, Case{0.72, -16.0}, Case{1.0, -60.0}}) {
        SCOPED_TRACE(c.pitch);
        SCOPED_TRACE(c.volume_db);
        AudioMixer mixer;
        SoundPlayer player(&mixer, QStringLiteral("Voice"));
        player.set_sound(sound);
        player.set_volume_db(c.volume_db);
        player.set_pitch_scale(c.pitch);
        player.play();
        const auto left = channel_of(render(mixer, 1.0), 0);
        EXPECT_NEAR(frequency_of(left, kRate), 440.0 * c.pitch, 440.0 * c.pitch * 0.002);
        const double expected_db = 20.0 * std::log10(0.5 / std::sqrt(2.0)) + c.volume_db;
        EXPECT_NEAR(rms_db(left), expected_db, 0.05);
    }
}

TEST(AudioMixer, SumsVoicesAndPutsMonoInBothChannels) {
    AudioMixer mixer;
    SoundPlayer low(&mixer, QStringLiteral("Low"));
    SoundPlayer high(&mixer, QStringLiteral("High"));
    low.set_sound(tone(200.0, 1.0, 48000, 0.25));
    high.set_sound(tone(200.0, 1.0, 48000, 0.25));
    low.play();
    high.play();
    const auto out = render(mixer, 0.5);
    EXPECT_NEAR(rms_of(channel_of(out, 0)), 0.5 / std::sqrt(2.0), 0.005);
    EXPECT_EQ(channel_of(out, 0), channel_of(out, 1));
}

TEST(AudioMixer, AOneShotEndsAndALoopWrapsWithoutASeam) {
    AudioMixer mixer;
    // 100 Hz over 0.1 s: ten whole cycles, so the wrap continues the wave.
    const SoundRef once = tone(100.0, 0.1, 48000, 0.5);
    const SoundRef looped = tone(100.0, 0.1, 48000, 0.5);
    make_sound_loop(*looped);
    SoundPlayer a(&mixer, QStringLiteral("Once"));
    SoundPlayer b(&mixer, QStringLiteral("Loop"));
    a.set_sound(once);
    a.play();
    render(mixer, 0.2);
    EXPECT_FALSE(a.is_playing());
    EXPECT_EQ(rms_of(render(mixer, 0.1)), 0.0);

    b.set_sound(looped);
    b.play();
    const auto left = channel_of(render(mixer, 0.35), 0);
    EXPECT_TRUE(b.is_playing());
    // The steepest step of a 100 Hz sine of 0.5 at 48 kHz; a seam would jump far past it.
    const double slope = 0.5 * 2.0 * 3.14159265 * 100.0 / 48000.0;
    EXPECT_LT(max_step_of(left), slope * 1.01);
    EXPECT_NEAR(rms_of(left), 0.5 / std::sqrt(2.0), 0.005);
}

TEST(AudioMixer, PauseHoldsThePlaceAndStopStartsOver) {
    AudioMixer mixer;
    SoundPlayer player(&mixer, QStringLiteral("Voice"));
    player.set_sound(tone(100.0, 1.0, 48000, 0.5));
    player.play();
    render(mixer, 0.25);
    player.set_paused(true);
    EXPECT_EQ(rms_of(render(mixer, 0.25)), 0.0);
    EXPECT_TRUE(player.is_playing());
    EXPECT_EQ(mixer.active_voice_count(), 0);
    EXPECT_NEAR(player.playback_position(), 0.25, 1e-9);
    player.set_paused(false);
    render(mixer, 0.25);
    EXPECT_NEAR(player.playback_position(), 0.5, 1e-9);
    player.stop();
    EXPECT_FALSE(player.is_playing());
    EXPECT_EQ(player.playback_position(), 0.0);
}

TEST(AudioMixer, AVolumeChangeRampsInsteadOfClicking) {
    AudioMixer mixer;
    SoundPlayer player(&mixer, QStringLiteral("Voice"));
    std::vector<float> dc(48000, 0.5f);
    player.set_sound(sound_decoder::decode(wav_bytes(dc, 48000, 1, 32, true)));
    player.play();
    render(mixer, 0.01);
    player.set_volume_db(-60.0);
    const auto left = channel_of(render(mixer, 0.01), 0);
    EXPECT_LT(max_step_of(left), 0.5 / AudioMixer::GAIN_RAMP_FRAMES * 1.01);
    EXPECT_NEAR(left.back(), 0.0005, 1e-6);
}

// The settings' master volume is the mixer's last gain.
TEST(MasterVolume, MapsTheLinearSettingToDecibelsAndMute) {
    struct Case {
        double linear;
        double db;
        bool muted;
    };
    for (const Case& c :
         {Case{1.0, 0.0, false}, Case{0.8, -1.94, false}, Case{0.5, -6.02, false},
          Case{0.05, -26.02, false}, Case{0.83, -1.62, false}, Case{0.001, -60.0, true},
          Case{0.0, -60.0, true}, Case{-1.0, -60.0, true}}) {
        SCOPED_TRACE(c.linear);
        EXPECT_NEAR(master_volume::volume_db_for(c.linear), c.db, 0.005);
        EXPECT_EQ(master_volume::muted_for(c.linear), c.muted);
        AudioMixer mixer;
        master_volume::apply(mixer, c.linear);
        const int master = mixer.bus_index(QStringLiteral("Master"));
        EXPECT_NEAR(mixer.bus_volume_db(master), c.db, 0.005);
        EXPECT_EQ(mixer.is_bus_mute(master), c.muted);
        EXPECT_NEAR(mixer.master_gain(), c.muted ? 0.0 : c.linear, 1e-9);
    }
    AudioMixer mixer;
    EXPECT_EQ(mixer.bus_index(QStringLiteral("Music")), -1);
}

TEST(MasterVolume, ScalesEverythingRenderedAndZeroSilences) {
    AudioMixer mixer;
    SoundPlayer player(&mixer, QStringLiteral("Voice"));
    player.set_sound(tone(440.0, 2.0, 48000, 0.5));
    player.set_volume_db(-10.0);
    player.play();
    const double full_db = rms_db(channel_of(render(mixer, 0.2), 0));

    master_volume::apply(mixer, 0.05);
    render(mixer, 0.05);  // past the ramp
    EXPECT_NEAR(rms_db(channel_of(render(mixer, 0.2), 0)) - full_db, -26.02, 0.05);

    master_volume::apply(mixer, 0.0);
    render(mixer, 0.05);
    EXPECT_EQ(rms_of(render(mixer, 0.2)), 0.0);
    EXPECT_TRUE(player.is_playing());  // muted, not stopped

    master_volume::apply(mixer, 1.0);
    render(mixer, 0.05);
    EXPECT_NEAR(rms_db(channel_of(render(mixer, 0.2), 0)), full_db, 0.05);
}

TEST(AudioMixer, ClipsTheSumAndOutlivesItsVoicesEitherWay) {
    auto mixer = std::make_unique<AudioMixer>();
    auto player = std::make_unique<SoundPlayer>(mixer.get(), QStringLiteral("Loud"));
    std::vector<float> dc(4800, 1.0f);
    player->set_sound(sound_decoder::decode(wav_bytes(dc, 48000, 1, 32, true)));
    player->set_volume_db(12.0);
    player->play();
    const auto out = render(*mixer, 0.05);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 1.0f);
    mixer.reset();
    EXPECT_FALSE(player->is_playing());
    player->play();  // no mixer: nothing to crash into
    player.reset();
}
