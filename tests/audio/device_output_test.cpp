#include "audio/audio_device_output.h"
#include "audio/audio_fixtures.h"
#include "audio/audio_mixer.h"
#include "audio/game_audio_director.h"
#include "audio/sound_player.h"
#include "audio/weather_audio_layer.h"
#include "combat/combat_manager.h"
#include "support/error_log_capture.h"
#include "weather/weather_audio_profile.h"

#include <QAudioDevice>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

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

}  // namespace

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
