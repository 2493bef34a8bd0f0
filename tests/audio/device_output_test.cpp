#include "audio/audio_device_output.h"
#include "audio/audio_fixtures.h"
#include "audio/audio_mixer.h"
#include "audio/game_audio_director.h"
#include "audio/sound_player.h"
#include "audio/weather_audio_layer.h"
#include "combat/combat_manager.h"
#include "support/error_log_capture.h"
#include "survival/shelter_climate_manager.h"
#include "weather/weather_audio_profile.h"
#include "weather/weather_catalog.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QIODevice>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace audio_fixtures;

namespace {

std::vector<float> render(AudioMixer& mixer, double seconds) {
    const auto frames = static_cast<qsizetype>(seconds * mixer.sample_rate());
    std::vector<float> out(static_cast<size_t>(frames * AudioMixer::CHANNELS));
    mixer.render(out.data(), frames);
    return out;
}

// A second of a steady level, made in memory.
SoundRef steady_tone() {
    auto sound = std::make_shared<PcmSound>();
    sound->sample_rate = AudioMixer::DEFAULT_SAMPLE_RATE;
    sound->samples.assign(AudioMixer::DEFAULT_SAMPLE_RATE, 0.25f);
    return sound;
}

QAudioFormat float_stereo() {
    QAudioFormat format;
    format.setSampleRate(AudioMixer::DEFAULT_SAMPLE_RATE);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Float);
    return format;
}

// A sound card stand-in, on the thread that plays the mixer: it plays frames at the wall clock's
// pace out of a buffer that it tops up from the stream on every tick of its own timer, and keeps
// what it played. A frame that falls due before the stream delivered it plays as silence, as a
// real device's underrun does.
class ClockedSink : public OutputSink {
public:
    ClockedSink(const QAudioFormat& format, std::vector<float>* played)
        : format_(format), played_(played) {}

    void start(QIODevice* stream, qint64 buffer_bytes) override {
        stream_ = stream;
        buffer_frames_ = buffer_bytes / format_.bytesPerFrame();
        top_up();
        clock_.start();
        auto* timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this] { tick(); });
        timer->start(2);
    }
    void suspend() override { suspended_ = true; }
    void resume() override { suspended_ = false; }
    void stop() override { tick(); }

private:
    void tick() {
        if (suspended_ || !stream_) return;
        const qint64 due =
            clock_.nsecsElapsed() * format_.sampleRate() / 1'000'000'000 - played_frames_;
        if (due <= 0) return;
        const qint64 channels = format_.channelCount();
        const qint64 have = static_cast<qint64>(buffer_.size()) / channels;
        const qint64 from_buffer = std::min(due, have);
        played_->insert(played_->end(), buffer_.begin(), buffer_.begin() + from_buffer * channels);
        buffer_.erase(buffer_.begin(), buffer_.begin() + from_buffer * channels);
        played_->insert(played_->end(), static_cast<size_t>((due - from_buffer) * channels), 0.0f);
        played_frames_ += due;
        top_up();
    }
    void top_up() {
        const qint64 wanted =
            buffer_frames_ - static_cast<qint64>(buffer_.size()) / format_.channelCount();
        if (wanted <= 0) return;
        const QByteArray bytes = stream_->read(wanted * format_.bytesPerFrame());
        const auto* samples = reinterpret_cast<const float*>(bytes.constData());
        buffer_.insert(buffer_.end(), samples, samples + bytes.size() / sizeof(float));
    }

    QAudioFormat format_;
    std::vector<float>* played_;
    QIODevice* stream_ = nullptr;
    qint64 buffer_frames_ = 0;
    std::vector<float> buffer_;
    QElapsedTimer clock_;
    qint64 played_frames_ = 0;
    bool suspended_ = false;
};

// A device that gives up as soon as it is started.
class BrokenSink : public OutputSink {
public:
    void start(QIODevice*, qint64) override { emit failed(3); }
    void suspend() override {}
    void resume() override {}
    void stop() override {}
};

// The longest stretch of samples that are exactly zero.
size_t longest_zero_run(const std::vector<float>& signal) {
    size_t longest = 0, run = 0;
    for (float v : signal) {
        run = v == 0.0f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The amplitude of the `frequency` component, over whole periods of `period` frames.
double amplitude_at(const std::vector<float>& signal, double frequency, size_t period) {
    const size_t n = signal.size() / period * period;
    double in_phase = 0.0, quadrature = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double angle =
            2.0 * std::numbers::pi * frequency * double(i) / AudioMixer::DEFAULT_SAMPLE_RATE;
        in_phase += signal[i] * std::sin(angle);
        quadrature += signal[i] * std::cos(angle);
    }
    return n > 0 ? 2.0 * std::hypot(in_phase, quadrature) / double(n) : 0.0;
}

}  // namespace

// The mixer is pulled on the output's own thread: while the interface thread is blocked for
// 200 ms (a heavy tab, a first decode), the device is still fed, with no run of silence in the
// sound of the rain and the fire, each at its own gain.
TEST(AudioDeviceOutput, ItsOwnThreadKeepsTheDeviceFedWhileTheInterfaceThreadStalls) {
    const WeatherCatalogPtr catalog = WeatherCatalog::load();
    ASSERT_TRUE(catalog);
    const WeatherDefinitionPtr rain_weather = catalog->find_definition(QStringLiteral("rain"));
    ASSERT_TRUE(rain_weather && rain_weather->audio_profile);
    const WeatherAudioProfile rain = *rain_weather->audio_profile;

    // Each loop a tone of its own, whole periods in its half second so that it wraps seamlessly.
    struct Tone {
        QString path;
        double frequency;
        double gain_db;
    };
    const Tone tones[] = {
        {rain.exterior_loop, 1000.0, rain.exterior_volume_db},
        {rain.interior_muffled_loop, 2000.0, rain.interior_volume_db},
        {GameAudioDirector::FIREPLACE_LOOP_PATH, 500.0, GameAudioDirector::FIREPLACE_VOLUME_DB}};
    constexpr double kAmplitude = 0.5;
    constexpr size_t kCommonPeriod = 96;  // frames holding whole periods of all three
    MediaRoot media;
    for (const Tone& t : tones) {
        media.write(t.path,
                    wav_bytes(sine(t.frequency, 0.5, AudioMixer::DEFAULT_SAMPLE_RATE, kAmplitude),
                              AudioMixer::DEFAULT_SAMPLE_RATE, 1, 32, true));
    }

    AudioMixer mixer;
    QWidget game;
    auto* climate = new ShelterClimateManager(&game);
    auto* shelter = new QWidget(&game);
    shelter->setObjectName(QStringLiteral("ShelterScreen"));
    auto* weather = new WeatherAudioLayer(shelter, &mixer);
    GameAudioDirector director(&game, &mixer);
    director.configure(&game);
    weather->apply_profile(&rain);
    emit climate->fireplace_changed(true, true);
    ASSERT_TRUE(director.fireplace_player()->is_playing());
    ASSERT_TRUE(weather->exterior_player()->is_playing());
    ASSERT_TRUE(weather->interior_player()->is_playing());

    std::vector<float> played;  // the output thread's until the output has gone
    {
        AudioDeviceOutput output(&mixer, float_stereo(), [&played](const QAudioFormat& format) {
            return new ClockedSink(format, &played);
        });
        ASSERT_TRUE(output.is_open());
        EXPECT_NE(output.output_thread(), QThread::currentThread());
        QThread::msleep(200);  // the interface thread stalls
    }

    const std::vector<float> left = channel_of(played, 0);
    EXPECT_GE(left.size(), size_t(0.15 * AudioMixer::DEFAULT_SAMPLE_RATE));
    EXPECT_LE(longest_zero_run(left), 1u);
    EXPECT_EQ(left, channel_of(played, 1));
    for (const Tone& t : tones) {
        SCOPED_TRACE(t.path.toStdString());
        const double heard = amplitude_at(left, t.frequency, kCommonPeriod);
        EXPECT_NEAR(AudioMixer::linear_to_db(heard / kAmplitude), t.gain_db, 0.1);
    }
}

// A device that fails once started: one line on the log, and the game plays on into nothing.
TEST(AudioDeviceOutput, ADeviceThatFailsSaysSoOnceAndTheMixerGoesOn) {
    ErrorLogCapture log;
    AudioMixer mixer;
    SoundPlayer player(&mixer, QStringLiteral("Voice"));
    player.set_sound(steady_tone());
    {
        AudioDeviceOutput output(&mixer, float_stereo(),
                                 [](const QAudioFormat&) { return new BrokenSink; });
        EXPECT_FALSE(output.is_open());
        player.play();  // a wake for a failed device does nothing
        EXPECT_TRUE(player.is_playing());
    }
    ASSERT_EQ(log.warnings().size(), 1);
    EXPECT_TRUE(log.warnings().front().contains(QStringLiteral("failed (error 3)")))
        << log.warnings().front().toStdString();
    std::vector<float> out(480 * 2);
    mixer.render(out.data(), 480);
    EXPECT_EQ(out.front(), 0.25f);
}

// The sink sleeps after a quiet second by the clock, once what it held has played out. The clock
// is the test's own: nothing waits.
TEST(OutputIdleWatch, SleepsOnlyAfterAQuietSecondWithItsBufferPlayedOut) {
    constexpr qint64 kHeld = 4800;  // 100 ms at 48 kHz
    struct Pull {
        bool silent;
        qint64 frames;
        qint64 at_ms;
        bool may_sleep;
    };
    struct Case {
        const char* name;
        std::vector<Pull> pulls;
    };
    const Case cases[] = {
        {"quiet pulls sleep at one second",
         {{true, 4800, 100, false}, {true, 4800, 999, false}, {true, 480, 1000, true}}},
        {"a sink pulling far ahead still waits for the clock",
         {{true, 96000, 1, false}, {true, 480, 600, false}, {true, 480, 1000, true}}},
        {"a second by the clock is not enough while the buffer may still hold sound",
         {{true, 480, 1500, false}, {true, 9000, 1600, false}, {true, 120, 1610, true}}},
        {"a sound in between starts the quiet second over",
         {{true, 9600, 900, false},
          {false, 480, 950, false},
          {true, 9600, 1500, false},
          {true, 480, 1950, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputIdleWatch watch(kHeld);
        watch.heard(0);
        for (const Pull& p : c.pulls) {
            EXPECT_EQ(watch.pulled(p.silent, p.frames, p.at_ms), p.may_sleep) << p.at_ms;
        }
    }
    // A new sound after the sleep (the wake) needs a whole quiet second again.
    OutputIdleWatch watch(kHeld);
    watch.heard(0);
    ASSERT_TRUE(watch.pulled(true, 20000, 1000));
    watch.heard(5000);
    EXPECT_FALSE(watch.pulled(true, 20000, 5999));
    EXPECT_TRUE(watch.pulled(true, 480, 6000));
}

// What the output reads to decide it may sleep: a voice that can be heard.
TEST(AudioMixer, IsAudibleOnlyWithAnActiveVoiceThroughAnOpenMasterBus) {
    AudioMixer mixer;
    SoundPlayer player(&mixer, QStringLiteral("Voice"));
    player.set_sound(steady_tone());
    QSignalSpy woken(&mixer, &AudioMixer::voice_started);
    EXPECT_FALSE(mixer.is_audible());

    player.play();
    EXPECT_EQ(woken.count(), 1);
    EXPECT_TRUE(mixer.is_audible());
    player.set_paused(true);
    EXPECT_FALSE(mixer.is_audible());
    player.set_paused(false);
    EXPECT_EQ(woken.count(), 2);

    // Muted, it is heard until the ramp down has been rendered, then no more.
    master_volume::apply(mixer, 0.0);
    EXPECT_TRUE(mixer.is_audible());
    render(mixer, 0.01);
    EXPECT_FALSE(mixer.is_audible());
    EXPECT_TRUE(player.is_playing());
    // Opening the bus again wakes a sleeping output; a change that stays open does not.
    master_volume::apply(mixer, 0.05);
    EXPECT_EQ(woken.count(), 3);
    EXPECT_TRUE(mixer.is_audible());
    master_volume::apply(mixer, 0.8);
    EXPECT_EQ(woken.count(), 3);

    // With nothing playing, unmuting has nothing to wake for.
    player.stop();
    master_volume::apply(mixer, 0.0);
    master_volume::apply(mixer, 1.0);
    EXPECT_EQ(woken.count(), 3);
}

// A machine without any sound output: one clear line on the log, no sink, and a game that goes on
// without sound.
TEST(AudioDeviceOutput, WithoutADeviceItSaysSoAndTheGameGoesOnSilent) {
    MediaRoot media;
    for (const QString& id : GameAudioDirector::event_ids()) {
        media.write(GameAudioDirector::event_path(id), short_wav());
    }
    media.write(GameAudioDirector::COMBAT_AMBIENCE_LOOP_PATH, short_wav(0.5));
    const QString rain = QStringLiteral("assets/game/audio/weather/rain_exterior_loop_v1.ogg");
    media.write(rain, short_wav(0.5));

    ErrorLogCapture log;
    AudioMixer mixer;
    auto* output = new AudioDeviceOutput(&mixer, QAudioDevice(), &mixer);
    EXPECT_FALSE(output->is_open());
    EXPECT_FALSE(output->is_suspended());
    ASSERT_EQ(log.warnings().size(), 1);
    EXPECT_TRUE(log.warnings().front().contains(QStringLiteral("no output device")))
        << log.warnings().front().toStdString();
    EXPECT_TRUE(log.messages().isEmpty());

    // Not a run without a display: the sounds are taken as usual, nobody hears them.
    QWidget game;
    auto* combat = new CombatManager(&game);
    auto* shelter = new QWidget(&game);
    shelter->setObjectName(QStringLiteral("ShelterScreen"));
    auto* weather = new WeatherAudioLayer(shelter, &mixer);
    GameAudioDirector director(&game, &mixer);
    director.configure(&game);
    WeatherAudioProfile profile;
    profile.exterior_loop = rain;
    weather->apply_profile(&profile);
    EXPECT_TRUE(weather->exterior_player()->is_playing());
    EXPECT_TRUE(director.play_event(QStringLiteral("ui_confirm")));
    emit combat->combat_started(Record::object());
    EXPECT_TRUE(weather->is_suspended());
    EXPECT_TRUE(director.combat_loop_player()->is_playing());
    emit combat->combat_finished(Record{{"outcome", "victory"}});
    EXPECT_FALSE(weather->is_suspended());
    // Nine sounds on eight voices that nothing drains: the pool still rotates.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(director.play_event(QStringLiteral("ui_tap")));
    EXPECT_EQ(log.warnings().size(), 1);
    EXPECT_TRUE(log.messages().isEmpty());
}
