/*
 * Drives a WeatherAudioLayer through weather changes and checks what its two SoundPlayers do, with
 * sound files, mixer and clock all under the test's control. A test hands profiles to
 * apply_profile(), moves fades with domain.step() and renders sound with pull(). Those two clocks
 * are independent: stepping the domain changes volumes and swaps loops but does not advance
 * playback, while pulling advances playback but leaves fades where they are. Fades run linearly in
 * decibels with -60 dB as silence, so the expected volumes can be worked out by hand.
 */
#include "audio/weather_audio_layer.h"
#include "audio/audio_fixtures.h"
#include "audio/audio_mixer.h"
#include "audio/sound_player.h"
#include "ui/stepped_time.h"
#include "weather/weather_audio_profile.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace audio_fixtures;

namespace {

const QString kRainOut = QStringLiteral("assets/game/audio/weather/rain_exterior_loop_v1.ogg");
const QString kRainIn = QStringLiteral("assets/game/audio/weather/rain_interior_loop_v1.ogg");
const QString kSnowOut = QStringLiteral("assets/game/audio/weather/snow_exterior_loop_v1.ogg");
const QString kSnowIn = QStringLiteral("assets/game/audio/weather/snow_interior_loop_v1.ogg");

// The defaults matter to the tests that leave them out: outside at 0 dB, inside at -8 dB, and a 1
// s crossfade, which means 0.5 s down and 0.5 s up. An empty path stands for a weather without
// that loop.
WeatherAudioProfile profile(const QString& out, const QString& in, double out_db = 0.0,
                            double in_db = -8.0, double crossfade = 1.0) {
    WeatherAudioProfile p;
    p.exterior_loop = out;
    p.interior_muffled_loop = in;
    p.exterior_volume_db = out_db;
    p.interior_volume_db = in_db;
    p.crossfade_seconds = crossfade;
    return p;
}

// A shelter screen with its weather sound layer on a mixer the test pulls from, its fades on a
// hand-stepped clock.
class WeatherAudioTest : public ::testing::Test {
protected:
    WeatherAudioTest() {
        // Rain is real Ogg Vorbis; snow is WAV under the same kind of name.
        media.write(kRainOut, ogg_vorbis_bytes(sine(200.0, 0.5, 44100, 0.3), 44100, 1));
        media.write(kRainIn, ogg_vorbis_bytes(sine(100.0, 0.5, 44100, 0.3), 44100, 1));
        // These bytes are WAV although the path ends in .ogg, so the snow tests can play only if
        // the format is found from the content and not from the extension.
        media.write(kSnowOut, wav_bytes(sine(300.0, 0.5, 22050, 0.3), 22050, 1));
        media.write(kSnowIn, wav_bytes(sine(150.0, 0.5, 22050, 0.3), 22050, 1));
        domain.set_manual(true);
        // The screen is the parent and owns the layer, so the fixture never deletes it. The time
        // domain has to be set before a test applies a profile that fades, or step() would not
        // move that fade.
        layer = new WeatherAudioLayer(&screen, &mixer);
        layer->set_time_domain(&domain);
    }

    SoundPlayer* out() const { return layer->exterior_player(); }
    SoundPlayer* in() const { return layer->interior_player(); }
    // Renders interleaved stereo: the vector holds two floats per frame, while render() is told
    // the number of frames, hence the division by 2. The result replaces last_output, so a level
    // check sees just the latest pull.
    void pull(double seconds) {
        std::vector<float> buffer(static_cast<size_t>(seconds * mixer.sample_rate()) * 2);
        mixer.render(buffer.data(), static_cast<qsizetype>(buffer.size() / 2));
        last_output = buffer;
    }

    MediaRoot media;
    AudioMixer mixer;
    TimeDomain domain;
    // Declared after the mixer and the domain, so it is destroyed before them. Its child layer
    // goes with it, while the objects the layer was given still exist.
    QWidget screen;
    WeatherAudioLayer* layer = nullptr;
    std::vector<float> last_output;
};

}  // namespace

TEST_F(WeatherAudioTest, IsTheScreensWeatherAudioNodeWithTwoNamedLoops) {
    EXPECT_EQ(screen.findChild<WeatherAudioLayer*>(QStringLiteral("WeatherAudio"),
                                                   Qt::FindDirectChildrenOnly),
              layer);
    EXPECT_EQ(layer->findChild<SoundPlayer*>(QStringLiteral("ExteriorLoop")), out());
    EXPECT_EQ(layer->findChild<SoundPlayer*>(QStringLiteral("InteriorLoop")), in());
    EXPECT_FALSE(layer->is_suspended());
}

TEST_F(WeatherAudioTest, AFirstWeatherStartsBothLoopsAtOnceAtTheirVolumes) {
    const WeatherAudioProfile rain = profile(kRainOut, kRainIn, -3.0, -11.0);
    layer->apply_profile(&rain);
    EXPECT_FALSE(layer->is_fading());
    ASSERT_TRUE(out()->is_playing());
    ASSERT_TRUE(in()->is_playing());
    EXPECT_EQ(out()->volume_db(), -3.0);
    EXPECT_EQ(in()->volume_db(), -11.0);
    EXPECT_EQ(out()->sound()->kind, PcmSound::Kind::OggVorbis);
    EXPECT_TRUE(out()->sound()->loop);
    EXPECT_TRUE(in()->sound()->loop);
    // Both loop well past their half second.
    pull(1.3);
    EXPECT_TRUE(out()->is_playing());
    EXPECT_GT(rms_of(channel_of(last_output, 0)), 0.1);
}

TEST_F(WeatherAudioTest, ACrossFadeFallsToSilenceInHalfTheTimeAndRisesInTheOtherHalf) {
    const WeatherAudioProfile rain = profile(kRainOut, kRainIn, 0.0, -8.0);
    const WeatherAudioProfile snow = profile(kSnowOut, kSnowIn, -4.0, -12.0, 1.0);
    layer->apply_profile(&rain);
    // Kept to tell by comparison whether the player still holds the rain sound or has swapped to
    // snow.
    const SoundRef rain_out = out()->sound();
    layer->apply_profile(&snow);
    EXPECT_TRUE(layer->is_fading());
    // Two players are fading, yet the layer holds a single frame subscription for both.
    EXPECT_EQ(domain.active_frame_subscriptions(), 1);

    // Half of the 0.5 s fall: outside goes from 0 towards -60 and stands at -30, inside goes from
    // -8 towards -60 and stands at -34. The old loop must stay until silence is reached, or the
    // swap would be heard.
    domain.step(0.25);
    EXPECT_EQ(out()->sound(), rain_out);
    EXPECT_NEAR(out()->volume_db(), -30.0, 1e-6);
    EXPECT_NEAR(in()->volume_db(), -34.0, 1e-6);

    domain.step(0.25);  // 0.5 s: silence, and the new loops take over at -60 dB
    EXPECT_NEAR(out()->volume_db(), WeatherAudioLayer::SILENT_DB, 1e-6);
    EXPECT_NE(out()->sound(), rain_out);
    EXPECT_TRUE(out()->is_playing());
    EXPECT_NEAR(in()->volume_db(), -60.0, 1e-6);

    // Half of the 0.5 s rise: from -60 towards -4 gives -32, and from -60 towards -12 gives -36.
    domain.step(0.25);
    EXPECT_NEAR(out()->volume_db(), -32.0, 1e-6);
    EXPECT_NEAR(in()->volume_db(), -36.0, 1e-6);
    EXPECT_TRUE(layer->is_fading());

    domain.step(0.25);  // 1.0 s: at the targets, and the frame callback goes quiet
    EXPECT_NEAR(out()->volume_db(), -4.0, 1e-6);
    EXPECT_NEAR(in()->volume_db(), -12.0, 1e-6);
    EXPECT_FALSE(layer->is_fading());
    EXPECT_EQ(domain.active_frame_subscriptions(), 0);
}

TEST_F(WeatherAudioTest, SwitchesAtOnceWhenStoppedOrWithoutACrossFade) {
    const WeatherAudioProfile rain = profile(kRainOut, kRainIn);
    // A crossfade of 0 switches even a playing loop directly. The volume is then set and not
    // interpolated, which is why an exact comparison works here.
    const WeatherAudioProfile snow_now = profile(kSnowOut, kSnowIn, -2.0, -9.0, 0.0);
    layer->apply_profile(&rain);
    layer->apply_profile(&snow_now);
    EXPECT_FALSE(layer->is_fading());
    EXPECT_EQ(out()->volume_db(), -2.0);
    EXPECT_TRUE(out()->is_playing());

    // A player that ran out or was stopped switches at once too.
    out()->stop();
    const WeatherAudioProfile rain_slow = profile(kRainOut, kRainIn, 0.0, -8.0, 4.0);
    layer->apply_profile(&rain_slow);
    EXPECT_EQ(out()->volume_db(), 0.0);
    EXPECT_TRUE(out()->is_playing());
    EXPECT_TRUE(layer->is_fading());  // the inside loop was playing: it fades
}

TEST_F(WeatherAudioTest, AWeatherWithoutAnOutsideLoopFadesItOutAndLeavesItStopped) {
    const WeatherAudioProfile rain = profile(kRainOut, kRainIn);
    const WeatherAudioProfile inside_only = profile(QString(), kSnowIn, 0.0, -8.0, 1.0);
    layer->apply_profile(&rain);
    layer->apply_profile(&inside_only);
    // At the midpoint there is no loop to swap in, so the outside player is emptied. It then stays
    // at -60 dB through the second half, while the inside loop climbs back to -8.
    domain.step(0.5);
    EXPECT_FALSE(out()->is_playing());
    EXPECT_FALSE(out()->has_sound());
    EXPECT_NEAR(out()->volume_db(), -60.0, 1e-6);
    domain.step(0.5);
    EXPECT_FALSE(out()->is_playing());
    EXPECT_NEAR(out()->volume_db(), -60.0, 1e-6);
    EXPECT_NEAR(in()->volume_db(), -8.0, 1e-6);

    // A loop whose file is missing silences that player only.
    const WeatherAudioProfile missing =
        profile(QStringLiteral("assets/game/audio/none.ogg"), kSnowIn, 0.0, -8.0, 0.0);
    layer->apply_profile(&missing);
    EXPECT_FALSE(out()->is_playing());
    EXPECT_TRUE(in()->is_playing());
}

TEST_F(WeatherAudioTest, ASecondChangeReplacesTheFadeFromTheVolumeReached) {
    const WeatherAudioProfile rain = profile(kRainOut, kRainIn, 0.0, -8.0);
    const WeatherAudioProfile snow = profile(kSnowOut, kSnowIn, 0.0, -8.0, 1.0);
    const WeatherAudioProfile dry = profile(QString(), QString(), 0.0, -8.0, 2.0);
    layer->apply_profile(&rain);
    layer->apply_profile(&snow);
    domain.step(0.25);
    ASSERT_NEAR(out()->volume_db(), -30.0, 1e-6);
    // The new fade lasts half of 2 s, from -30 dB.
    layer->apply_profile(&dry);
    // Half of the new 1 s fall, from -30 towards -60, gives -45. A fade that restarted from the
    // profile's 0 dB would stand at -30 instead.
    domain.step(0.5);
    EXPECT_NEAR(out()->volume_db(), -45.0, 1e-6);
    EXPECT_TRUE(out()->has_sound());
    domain.step(0.5);
    EXPECT_FALSE(out()->is_playing());
    EXPECT_FALSE(layer->is_fading());

    // The second change lands mid-way up too: snow rises to -30 dB, then rain takes over from
    // there.
    layer->apply_profile(&rain);  // stopped: at once
    layer->apply_profile(&snow);
    // 0.5 s takes rain down and swaps in snow, and the other 0.25 s is half of the rise from -60
    // to 0, hence -30.
    domain.step(0.75);
    ASSERT_NEAR(out()->volume_db(), -30.0, 1e-6);
    const SoundRef snow_out = out()->sound();
    layer->apply_profile(&rain);
    // Rain's fall starts at -30 and lasts 0.5 s, so halfway it is at -45 and the player must still
    // hold snow.
    domain.step(0.25);
    EXPECT_NEAR(out()->volume_db(), -45.0, 1e-6);
    EXPECT_EQ(out()->sound(), snow_out);
}

TEST_F(WeatherAudioTest, ReapplyingTheWeatherPlayingOnlyRestoresVolumesAndPause) {
    const WeatherAudioProfile rain = profile(kRainOut, kRainIn, 0.0, -8.0);
    layer->apply_profile(&rain);
    pull(0.2);
    const double position = out()->playback_position();
    // Moves the volume behind the layer's back, so the next apply has something to restore. The
    // unchanged position shows that the loop was not restarted.
    out()->set_volume_db(-20.0);
    layer->apply_profile(&rain);
    EXPECT_EQ(out()->volume_db(), 0.0);
    EXPECT_DOUBLE_EQ(out()->playback_position(), position);
    EXPECT_FALSE(layer->is_fading());

    // Refreshed mid-way up, the fade carries on to the target instead of jumping.
    const WeatherAudioProfile snow = profile(kSnowOut, kSnowIn, 0.0, -8.0, 1.0);
    layer->apply_profile(&snow);
    domain.step(0.75);
    layer->apply_profile(&snow);
    EXPECT_NEAR(out()->volume_db(), -30.0, 1e-6);
    domain.step(0.25);
    EXPECT_NEAR(out()->volume_db(), 0.0, 1e-6);
}

TEST_F(WeatherAudioTest, TheWeatherComingBackMidFadeKeepsItsLoop) {
    const WeatherAudioProfile rain = profile(kRainOut, kRainIn, 0.0, -8.0);
    const WeatherAudioProfile snow = profile(kSnowOut, kSnowIn, 0.0, -8.0, 1.0);
    layer->apply_profile(&rain);
    const SoundRef rain_out = out()->sound();
    layer->apply_profile(&snow);
    domain.step(0.25);
    // The fall has not reached the swap, so the player still holds rain. Going back cancels the
    // fade instead of queueing another one, and the long step afterwards would expose a leftover
    // swap to snow.
    layer->apply_profile(&rain);
    EXPECT_FALSE(layer->is_fading());
    domain.step(1.0);
    EXPECT_EQ(out()->sound(), rain_out);
    EXPECT_EQ(out()->volume_db(), 0.0);
}

TEST_F(WeatherAudioTest, SuspendedTheLoopsHoldAndANewWeatherWaitsForTheResume) {
    const WeatherAudioProfile rain = profile(kRainOut, kRainIn);
    const WeatherAudioProfile snow = profile(kSnowOut, kSnowIn, -4.0, -12.0, 1.0);
    layer->apply_profile(&rain);
    pull(0.1);
    layer->set_suspended(true);
    EXPECT_TRUE(out()->is_paused());
    EXPECT_TRUE(in()->is_paused());
    const double held = out()->playback_position();
    pull(0.2);
    EXPECT_EQ(rms_of(last_output), 0.0);
    EXPECT_DOUBLE_EQ(out()->playback_position(), held);

    layer->apply_profile(&snow);
    // Fades follow the domain clock, not playback, so the whole change completes while suspended.
    // The new loop comes in paused at position 0 and is heard from its beginning after the resume.
    domain.step(1.0);
    EXPECT_NEAR(out()->volume_db(), -4.0, 1e-6);  // faded up, paused
    EXPECT_TRUE(out()->is_paused());
    EXPECT_TRUE(in()->is_paused());
    pull(0.2);
    EXPECT_EQ(rms_of(last_output), 0.0);
    EXPECT_EQ(out()->playback_position(), 0.0);

    layer->set_suspended(false);
    pull(0.2);
    EXPECT_GT(rms_of(channel_of(last_output, 0)), 0.05);
    EXPECT_GT(out()->playback_position(), 0.0);

    // Started while suspended, a first weather starts paused too.
    layer->leave_scene();
    layer->set_suspended(true);
    layer->apply_profile(&rain);
    // Playing and paused are separate states: a suspended loop counts as playing, which lets a
    // resume continue it.
    EXPECT_TRUE(out()->is_playing());
    EXPECT_TRUE(out()->is_paused());
}

TEST_F(WeatherAudioTest, NoProfileOrAHeadlessRunSilencesBoth) {
    const WeatherAudioProfile rain = profile(kRainOut, kRainIn);
    const WeatherAudioProfile snow = profile(kSnowOut, kSnowIn);
    layer->apply_profile(&rain);
    layer->apply_profile(&snow);  // a fade is running
    // A null profile does not fade out. It drops the running fade with its frame subscription and
    // empties both players at once.
    layer->apply_profile(nullptr);
    EXPECT_FALSE(out()->is_playing());
    EXPECT_FALSE(in()->has_sound());
    EXPECT_FALSE(layer->is_fading());
    EXPECT_EQ(domain.active_frame_subscriptions(), 0);

    mixer.set_headless(true);
    layer->apply_profile(&rain);
    EXPECT_FALSE(out()->is_playing());
    EXPECT_FALSE(out()->has_sound());
}

TEST_F(WeatherAudioTest, LeavingTheSceneForgetsFadesAndEmptiesTheLoops) {
    const WeatherAudioProfile rain = profile(kRainOut, kRainIn);
    const WeatherAudioProfile snow = profile(kSnowOut, kSnowIn);
    layer->apply_profile(&rain);
    layer->apply_profile(&snow);
    layer->leave_scene();
    EXPECT_FALSE(layer->is_fading());
    EXPECT_FALSE(out()->has_sound());
    // As long as the full crossfade, so a fade that survived leave_scene() would have brought snow
    // in by now.
    domain.step(1.0);
    EXPECT_FALSE(out()->is_playing());
    EXPECT_EQ(mixer.active_voice_count(), 0);
}

TEST_F(WeatherAudioTest, APausedClockHoldsTheFade) {
    const WeatherAudioProfile rain = profile(kRainOut, kRainIn);
    const WeatherAudioProfile snow = profile(kSnowOut, kSnowIn);
    layer->apply_profile(&rain);
    layer->apply_profile(&snow);
    domain.step(0.25);
    domain.set_paused(true);
    // This second must not count. Otherwise the fade would have finished at snow's 0 dB, whereas
    // 0.25 s before the pause plus 0.25 s after it lands exactly on the silent midpoint.
    domain.step(1.0);
    EXPECT_NEAR(out()->volume_db(), -30.0, 1e-6);
    domain.set_paused(false);
    domain.step(0.25);
    EXPECT_NEAR(out()->volume_db(), -60.0, 1e-6);
}
