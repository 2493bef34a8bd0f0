/*
 * Drives a GameAudioDirector through manager signals and direct calls, and checks which sound ids,
 * volumes and pitches come out. The fixture builds a small main screen and records each
 * sound_played signal in `played`; a test raises a signal, then compares ids() with the list it
 * expects or finds the voice behind an id through the stream cache. Voices advance only when a
 * test renders from the mixer, mostly with pull(), so sounds started without a pull between them
 * are all still busy. Tests that need a director with no past build a second one on a root of its
 * own, sharing the fixture's mixer and files.
 */
#include "audio/game_audio_director.h"
#include "audio/audio_device_output.h"
#include "audio/audio_fixtures.h"
#include "audio/audio_mixer.h"
#include "audio/sound_player.h"
#include "audio/weather_audio_layer.h"
#include "building/shelter_progression_manager.h"
#include "combat/combat_manager.h"
#include "defense/shelter_gate_state.h"
#include "exploration/exploration_manager.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "recruitment/recruitment_manager.h"
#include "research/research_manager.h"
#include "survival/daily_survival_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"
#include "weather/weather_audio_profile.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace audio_fixtures;

namespace {

// One sound_played signal. The weather state is read inside the slot, so a test can tell
// afterwards whether the pause came before or after the sound.
struct Played {
    QString id;
    double volume_db;
    double pitch;
    bool weather_suspended;  // the weather layer's state when the sound started
};

// The constructor writes the file and start_rain() names it in the profile, so both have to use
// this one path.
const QString kRainOut = QStringLiteral("assets/game/audio/weather/rain_exterior_loop_v1.ogg");

// A main screen as the director sees it: the managers as named children, a shelter screen with
// its weather layer, every sound file present, and a mixer the test pulls from.
class DirectorTest : public ::testing::Test {
protected:
    // The order matters: the files, the managers and the weather layer are in place before
    // configure() looks for them under the root. The recording slot is connected last, so `played`
    // starts empty.
    DirectorTest() {
        for (const QString& id : GameAudioDirector::event_ids()) {
            // Each one-shot lasts 0.05 s. Even at the lowest pitch, 0.72, that is about 0.07 s, so
            // pull(0.2) is enough to free all pool voices.
            media.write(GameAudioDirector::event_path(id), short_wav());
        }
        // Loops last half a second, so pull(0.3) stops inside the first pass and pull(1.0) runs
        // past its end.
        media.write(GameAudioDirector::FIREPLACE_LOOP_PATH, short_wav(0.5));
        media.write(GameAudioDirector::COMBAT_AMBIENCE_LOOP_PATH, short_wav(0.5));
        for (const char* kind : {"encounter", "attack"}) {
            media.write(GameAudioDirector::monster_sound_path(QStringLiteral("wasteland_dog"),
                                                              QString::fromLatin1(kind)),
                        short_wav());
        }
        // The crawler gets a call but no attack sound. FightActionsSoundByTypeAndWeapon relies on
        // the missing file, so adding it here would change that test's result.
        media.write(GameAudioDirector::monster_sound_path(QStringLiteral("spore_crawler"),
                                                          QStringLiteral("encounter")),
                    short_wav());
        media.write(kRainOut, short_wav(0.5));

        root.setObjectName(QStringLiteral("MainScreen"));
        exploration = new ExplorationManager(&root);
        combat = new CombatManager(&root);
        climate = new ShelterClimateManager(&root);
        progression = new ShelterProgressionManager(nullptr, &root);
        gate = new ShelterGateState(&root);
        threat = new ThreatManager(&root);
        recruitment = new RecruitmentManager(nullptr, &root);
        research = new ResearchManager(nullptr, &root);
        goals = new PlayerGoalManager(&root);
        daily = new DailySurvivalManager(&root);
        inventory = new InventoryManager(&root);
        shelter = new QWidget(&root);
        shelter->setObjectName(QStringLiteral("ShelterScreen"));
        // The layer has to be a direct child of the shelter screen; one nested deeper is not
        // picked up by the director.
        weather = new WeatherAudioLayer(shelter, &mixer);

        director = new GameAudioDirector(&root, &mixer);
        director->configure(&root);
        QObject::connect(director, &GameAudioDirector::sound_played,
                         [this](const QString& id, double db, double pitch) {
                             // The slot runs inside the emit, so is_suspended() gives the state at
                             // the moment the sound starts, not at the end of the signal.
                             played.push_back({id, db, pitch, weather->is_suspended()});
                         });
    }

    QStringList ids() const {
        QStringList out;
        for (const Played& p : played) out.append(p.id);
        return out;
    }
    // The pool voice holding the cached sound of `event_id`, or null.
    SoundPlayer* voice_of(const QString& event_id) const {
        // The cache and the voices share one SoundRef per file, so comparing the pointers tells
        // which voice holds the sound. When several voices hold it, the first in pool order is
        // returned.
        const SoundRef sound =
            director->stream_cache().cached(GameAudioDirector::event_path(event_id));
        for (SoundPlayer* p : director->players()) {
            // The null check keeps an event that was never cached from matching a voice that has
            // no sound.
            if (sound && p->sound() == sound) return p;
        }
        return nullptr;
    }
    // Gives -1 when no voice holds the sound, which cannot be mistaken for a pool index.
    int voice_index(const QString& event_id) const {
        return static_cast<int>(director->players().indexOf(voice_of(event_id)));
    }
    // Renders and throws the samples away, only to move the voices on. At 48 kHz, pull(0.2) is
    // 9600 frames, or 19200 floats in stereo.
    void pull(double seconds) {
        std::vector<float> buffer(static_cast<size_t>(seconds * mixer.sample_rate()) * 2);
        mixer.render(buffer.data(), static_cast<qsizetype>(buffer.size() / 2));
    }
    // Only the exterior loop is set, so the rain takes up a single mixer voice.
    void start_rain() {
        WeatherAudioProfile rain;
        rain.exterior_loop = kRainOut;
        weather->apply_profile(&rain);
    }

    // Members are destroyed from the last to the first: root goes before mixer and media, and
    // takes its children with it, so the director and the weather layer die while the mixer they
    // play on still exists. The raw pointers below are owned by root and are not deleted by the
    // fixture.
    MediaRoot media;
    AudioMixer mixer;
    QWidget root;
    ExplorationManager* exploration;
    CombatManager* combat;
    ShelterClimateManager* climate;
    ShelterProgressionManager* progression;
    ShelterGateState* gate;
    ThreatManager* threat;
    RecruitmentManager* recruitment;
    ResearchManager* research;
    PlayerGoalManager* goals;
    DailySurvivalManager* daily;
    InventoryManager* inventory;
    QWidget* shelter;
    WeatherAudioLayer* weather;
    GameAudioDirector* director;
    // Grows over the whole test. Table tests clear it before each row so that ids() holds that
    // row's sounds only.
    std::vector<Played> played;
};

// The part of a threat warning that these tests vary; 30 and 60 are the pressures at which the
// level rises.
Record warning(double pressure) { return Record{{"pressure", pressure}}; }

}  // namespace

TEST_F(DirectorTest, IsANamedChildWithEightPoolVoicesAndTwoLoops) {
    EXPECT_EQ(root.findChild<GameAudioDirector*>(QStringLiteral("GameAudioDirector")), director);
    ASSERT_EQ(director->players().size(), GameAudioDirector::SFX_POOL_SIZE);
    // The pool order is fixed and shows in the object names, which is what lets other tests speak
    // of voice 0 or voice 1.
    for (int i = 0; i < GameAudioDirector::SFX_POOL_SIZE; ++i) {
        EXPECT_EQ(director->players()[i]->objectName(), QStringLiteral("SfxPlayer%1").arg(i));
        EXPECT_EQ(director->players()[i]->parent(), director);
    }
    EXPECT_EQ(director->fireplace_player()->objectName(), QStringLiteral("FireplaceLoop"));
    EXPECT_EQ(director->fireplace_player()->volume_db(), -18.0);
    EXPECT_EQ(director->combat_loop_player()->objectName(), QStringLiteral("CombatAmbienceLoop"));
    EXPECT_EQ(director->combat_loop_player()->volume_db(), -14.0);
    EXPECT_EQ(director->weather_audio(), weather);
    // Adding or removing an event means changing this count too.
    EXPECT_EQ(GameAudioDirector::event_ids().size(), 44);
}

TEST_F(DirectorTest, PlaysAnEventAtItsOwnVolumePlusTheOffsetAndAClampedPitch) {
    struct Case {
        const char* event;
        double pitch;
        double offset;
        double volume_db;
        double played_pitch;
    };
    // The expected volume is the event's own level plus the offset: ui_confirm at -13 dB with -3
    // gives -16, weapon_blade at -10 with +2 gives -8. Pitch is held to 0.72 to 1.35. A value that
    // is not finite falls back to the neutral one and is not clamped, so an infinite pitch plays
    // at 1.0 and not at 1.35.
    const Case cases[] = {
        {"ui_confirm", 1.0, -3.0, -16.0, 1.0},
        {"combat_enter", 1.0, 0.0, -6.0, 1.0},
        {"departure", 1.0, 0.0, -10.0, 1.0},
        {"ui_tap", 2.0, 0.0, -18.0, 1.35},
        {"loot_select", 0.5, 0.0, -15.0, 0.72},
        {"weapon_blade", 1.1, 2.0, -8.0, 1.1},
        {"travel_arrive", 1.0, 0.0, -10.0, 1.0},
        {"threat_breach", 0.72, 0.0, -4.0, 0.72},
        {"ui_tab", std::nan(""), std::nan(""), -15.0, 1.0},
        {"ration_shortage", std::numeric_limits<double>::infinity(),
         -std::numeric_limits<double>::infinity(), -7.0, 1.0},
    };
    // Nothing is pulled between the ten cases, so the last two cut voices 0 and 1. Each voice is
    // therefore looked up right after its own event, before it can be taken over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const QString id = QString::fromLatin1(c.event);
        EXPECT_TRUE(director->play_event(id, c.pitch, c.offset));
        SoundPlayer* voice = voice_of(id);
        ASSERT_NE(voice, nullptr);
        EXPECT_TRUE(voice->is_playing());
        EXPECT_DOUBLE_EQ(voice->volume_db(), c.volume_db);
        EXPECT_DOUBLE_EQ(voice->pitch_scale(), c.played_pitch);
        EXPECT_EQ(played.back().id, id);
        EXPECT_DOUBLE_EQ(played.back().volume_db, c.volume_db);
        EXPECT_DOUBLE_EQ(played.back().pitch, c.played_pitch);
    }
    // An unknown id and an empty one fail without a signal, so `played` still holds exactly one
    // entry per case.
    EXPECT_FALSE(director->play_event(QStringLiteral("nope")));
    EXPECT_FALSE(director->play_event(QString()));
    EXPECT_EQ(played.size(), std::size(cases));
}

TEST_F(DirectorTest, TheClampedPitchAndVolumeAreWhatTheMixerPlays) {
    // A 440 Hz tone under an event's name, pushed past either pitch limit and rendered.
    struct Case {
        double pitch;
        double offset_db;
        double heard_pitch;
        double heard_db;  // below the tone's own level
    };
    // Replaces the fixture's short file before its first use. Three seconds played at 1.35 still
    // last about 2.2 s, so the one-second render below never reaches the end and the level stays
    // steady.
    media.write(GameAudioDirector::event_path(QStringLiteral("ui_warning")),
                wav_bytes(sine(440.0, 3.0, 44100, 0.5), 44100, 1));
    for (const Case& c : {Case{2.0, 0.0, 1.35, -10.0}, Case{0.5, -3.0, 0.72, -13.0}}) {
        SCOPED_TRACE(c.pitch);
        ASSERT_TRUE(director->play_event(QStringLiteral("ui_warning"), c.pitch, c.offset_db));
        std::vector<float> out(48000 * 2);
        mixer.render(out.data(), 48000);
        const auto left = channel_of(out, 0);
        // 440 Hz is heard at 594 Hz for the upper limit and at 316.8 Hz for the lower. The source
        // is at 44.1 kHz and the mixer at 48 kHz, so a wrong rate conversion would show here as
        // well.
        EXPECT_NEAR(frequency_of(left, 48000), 440.0 * c.heard_pitch, 1.0);
        // A sine of amplitude 0.5 has an RMS of about -9.03 dB, so the first case should come out
        // near -19.03 dB and the second near -22.03 dB.
        EXPECT_NEAR(rms_db(left), 20.0 * std::log10(0.5 / std::sqrt(2.0)) + c.heard_db, 0.05);
        // Otherwise the first tone would still be sounding under the second and spoil both
        // measures.
        for (SoundPlayer* p : director->players()) p->stop();
    }
}

TEST_F(DirectorTest, OffscreenTheGameMixerIsHeadlessAndOpensNoDevice) {
    AudioMixer* shared = AudioMixer::shared();
    EXPECT_TRUE(AudioMixer::platform_is_headless());
    EXPECT_TRUE(shared->is_headless());
    EXPECT_EQ(shared->output(), nullptr);

    QObject game;
    // Given no mixer of its own, the director falls back to the shared one.
    GameAudioDirector offscreen(&game);
    EXPECT_EQ(offscreen.mixer(), shared);
    QStringList heard;
    QObject::connect(&offscreen, &GameAudioDirector::sound_played,
                     [&](const QString& id, double, double) { heard.append(id); });
    // Headless, a known event still reports success and still emits sound_played, although no
    // voice starts and no file is decoded. Only the unknown id fails.
    EXPECT_TRUE(offscreen.play_event(QStringLiteral("combat_enter")));
    EXPECT_FALSE(offscreen.play_event(QStringLiteral("nope")));
    media.remove(GameAudioDirector::event_path(QStringLiteral("ui_tab")));
    EXPECT_TRUE(offscreen.play_event(QStringLiteral("ui_tab")));  // not even looked for
    for (SoundPlayer* p : offscreen.players()) EXPECT_FALSE(p->is_playing());
    EXPECT_EQ(offscreen.stream_cache().size(), 0);
    EXPECT_EQ(heard, (QStringList{"combat_enter", "ui_tab"}));
}

TEST_F(DirectorTest, AHeadlessRunPlaysNothingButKeepsItsCountersAndTheFightPause) {
    mixer.set_headless(true);
    start_rain();  // headless: the layer stays silent, but still takes the pause
    // The enemy id has no sound file, and no call for it is expected in the list at the end.
    emit combat->combat_started(Record{{"enemies", Record::array({Record{{"enemy_id", "x"}}})}});
    EXPECT_TRUE(weather->is_suspended());
    EXPECT_FALSE(director->combat_loop_player()->is_playing());
    emit climate->fireplace_changed(true, true);
    EXPECT_FALSE(director->fireplace_player()->is_playing());
    // A pressure of 40 lies between 30 and 60, so the remembered level becomes 1 even though
    // nothing can be heard.
    emit threat->warning_changed(warning(40));
    EXPECT_EQ(director->last_warning_level(), 1);
    director->play_search();
    EXPECT_EQ(director->search_variant(), 1);
    emit combat->combat_finished(Record{{"outcome", "victory"}});
    EXPECT_FALSE(weather->is_suspended());
    for (SoundPlayer* p : director->players()) EXPECT_FALSE(p->is_playing());
    // The signals go out in the same order as in a run with sound: entry, warning, search,
    // outcome.
    EXPECT_EQ(ids(), (QStringList{"combat_enter", "threat_warning", "search_1", "combat_victory"}));
}

TEST_F(DirectorTest, ADirectorOutsideTheTreeHasNoVoicesToPlayOn) {
    // Without a parent the director has no pool, and play_event() fails even for a known id.
    // enter_tree() creates the voices, after which the same call succeeds.
    GameAudioDirector loose(nullptr, &mixer);
    EXPECT_TRUE(loose.players().isEmpty());
    EXPECT_FALSE(loose.play_event(QStringLiteral("ui_confirm")));
    loose.enter_tree();
    EXPECT_TRUE(loose.play_event(QStringLiteral("ui_confirm")));
}

TEST_F(DirectorTest, AMissingFileFailsAndIsLookedForAgain) {
    const QString path = GameAudioDirector::event_path(QStringLiteral("gate_repair"));
    media.remove(path);
    EXPECT_FALSE(director->play_event(QStringLiteral("gate_repair")));
    EXPECT_TRUE(played.empty());
    // A file that exists but cannot be decoded fails just as a missing one does. Neither failure
    // may be cached, or the good file written next would never be tried.
    media.write(path, QByteArray("not a sound"));
    EXPECT_FALSE(director->play_event(QStringLiteral("gate_repair")));
    media.write(path, short_wav());
    EXPECT_TRUE(director->play_event(QStringLiteral("gate_repair")));
}

TEST_F(DirectorTest, EachFileIsDecodedOnceAndShared) {
    // With no pull in between, the three plays land on voices 0, 1 and 2, which is why voice 2 can
    // be compared with voice 0 below.
    for (int i = 0; i < 3; ++i) director->play_event(QStringLiteral("ui_tap"));
    EXPECT_EQ(director->stream_cache().decode_count(), 1);
    // Compares the references, so two equal copies of the samples would not pass.
    EXPECT_EQ(director->players()[0]->sound(), director->players()[2]->sound());
}

TEST_F(DirectorTest, WithAllEightBusyTheNinthCutsVoiceZeroAndTheTenthVoiceOne) {
    const QStringList first = GameAudioDirector::event_ids().mid(0, 8);
    // Eight sounds fill the pool in order. Each finds a free voice, and taking a free voice does
    // not move the cursor, so it is still 0 afterwards.
    for (const QString& id : first) director->play_event(id);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(voice_index(first[i]), i);
    EXPECT_EQ(director->player_cursor(), 0);

    // With no voice free, the one at the cursor is cut and the cursor moves on by one.
    director->play_event(QStringLiteral("goal_complete"));
    EXPECT_EQ(voice_index(QStringLiteral("goal_complete")), 0);
    EXPECT_EQ(director->player_cursor(), 1);
    director->play_event(QStringLiteral("item_use"));
    EXPECT_EQ(voice_index(QStringLiteral("item_use")), 1);
    EXPECT_EQ(director->player_cursor(), 2);
    // Voice 2 is next in line but has not been touched: it still plays its first sound.
    EXPECT_TRUE(voice_of(first[2])->is_playing());

    // Once the voices have run out, the first free one is taken and the cursor stays.
    pull(0.2);
    for (SoundPlayer* p : director->players()) EXPECT_FALSE(p->is_playing());
    // Voice 0 is free again and is found first, although the cursor points at 2.
    director->play_event(QStringLiteral("radio_scan"));
    EXPECT_EQ(voice_index(QStringLiteral("radio_scan")), 0);
    EXPECT_EQ(director->player_cursor(), 2);

    // Wrapping from the last voice back to the first.
    for (int i = 0; i < 7; ++i) director->play_event(QStringLiteral("ui_tap"));
    // The seven taps filled free voices 1 to 7 and left the cursor at 2. These six cut voices 2 to
    // 7, and the step after voice 7 brings the cursor back to 0.
    for (int i = 0; i < 6; ++i) director->play_event(QStringLiteral("ui_tab"));
    EXPECT_EQ(director->player_cursor(), 0);
}

TEST_F(DirectorTest, TheWarningSoundsWhenItsLevelRises) {
    struct Case {
        std::vector<double> pressures;
        std::vector<std::pair<double, double>> sounds;  // volume dB, pitch
    };
    // Pressure below 30 is level 0, from 30 level 1, from 60 level 2, and only a rise makes a
    // sound. For 60, 35, 65 the level goes 2, 1, 2: the fall is silent but remembered, so the
    // third value warns again. For 30, 45, 30 it stays at 1 and warns once.
    const Case cases[] = {
        {{29}, {}},
        {{30}, {{-10.0, 1.0}}},
        {{60}, {{-12.0, 0.88}}},
        {{0, 60}, {{-12.0, 0.88}}},
        {{30, 45, 30}, {{-10.0, 1.0}}},
        {{30, 60}, {{-10.0, 1.0}, {-12.0, 0.88}}},
        {{60, 35, 65}, {{-12.0, 0.88}, {-12.0, 0.88}}},
        {{45, 0, 30}, {{-10.0, 1.0}, {-10.0, 1.0}}},
        {{59.9, 29.99}, {{-10.0, 1.0}}},
        {{-5, 100}, {{-12.0, 0.88}}},
    };
    for (const Case& c : cases) {
        // A game of its own each time: the remembered level starts at 0.
        QWidget game;
        auto* game_threat = new ThreatManager(&game);
        // Declared after its parent on purpose: it is destroyed first and takes itself off the
        // child list. In the other order the parent would try to delete an object that lives on
        // the stack.
        GameAudioDirector fresh(&game, &mixer);
        fresh.configure(&game);
        std::vector<std::pair<double, double>> heard;
        QObject::connect(&fresh, &GameAudioDirector::sound_played,
                         [&](const QString& id, double db, double pitch) {
                             EXPECT_EQ(id, QStringLiteral("threat_warning"));
                             heard.emplace_back(db, pitch);
                         });
        for (double p : c.pressures) emit game_threat->warning_changed(warning(p));
        EXPECT_EQ(heard, c.sounds)
            << "first pressure " << c.pressures.front() << " of " << c.pressures.size();
        // The level follows the last pressure down as well as up, which is what allows a later
        // rise to warn again.
        EXPECT_EQ(fresh.last_warning_level(),
                  c.pressures.back() >= 60 ? 2 : (c.pressures.back() >= 30 ? 1 : 0));
    }
}

TEST_F(DirectorTest, ANightEventWarnsLowerAndOnlyAFightingResultBreaches) {
    // Brings the level to 2 first. The night event then sounds although the level does not change,
    // so it does not depend on a rise.
    emit threat->warning_changed(warning(70));
    emit threat->threat_started(QStringLiteral("beast_probe"), Record::object());
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].id, QStringLiteral("threat_warning"));
    // The same sound id as a rising warning, told apart by its own volume and pitch: -11 dB at
    // 0.82, against -12 dB at 0.88 for level 2.
    EXPECT_DOUBLE_EQ(played[1].volume_db, -11.0);
    EXPECT_DOUBLE_EQ(played[1].pitch, 0.82);
    // A result without a fight adds nothing, so the count stays at two.
    emit threat->threat_resolved(QStringLiteral("beast_probe"), Record{{"requires_combat", false}});
    EXPECT_EQ(played.size(), 2u);
    emit threat->threat_resolved(QStringLiteral("beast_probe"), Record{{"requires_combat", true}});
    EXPECT_EQ(played.back().id, QStringLiteral("threat_breach"));
    EXPECT_DOUBLE_EQ(played.back().volume_db, -4.0);
}

TEST_F(DirectorTest, AFightPausesTheWeatherThenEntersWithAmbienceAndTheEnemysCall) {
    start_rain();
    ASSERT_TRUE(weather->exterior_player()->is_playing());
    // Two enemies, of which only the first in the list calls; the dog has a call file too and
    // stays silent.
    emit combat->combat_started(
        Record{{"enemies", Record::array({Record{{"enemy_id", "spore_crawler"}},
                                          Record{{"enemy_id", "wasteland_dog"}}})}});
    EXPECT_TRUE(weather->is_suspended());
    EXPECT_TRUE(weather->exterior_player()->is_paused());
    ASSERT_EQ(ids(), (QStringList{"combat_enter", "spore_crawler_encounter"}));
    // Shows that the weather was paused before the entry sound started, not merely by the time the
    // signal had been handled.
    EXPECT_TRUE(played[0].weather_suspended);
    EXPECT_DOUBLE_EQ(played[1].volume_db, -5.0);
    EXPECT_DOUBLE_EQ(played[1].pitch, 1.0);
    SoundPlayer* ambience = director->combat_loop_player();
    EXPECT_TRUE(ambience->is_playing());
    // The loop flag belongs to the sound the director loaded; the WAV file written by the fixture
    // carries no loop information.
    EXPECT_TRUE(ambience->sound()->loop);
    EXPECT_EQ(ambience->volume_db(), -14.0);

    // The end stops the ambience and resumes the weather before the outcome sounds.
    emit combat->combat_finished(Record{{"outcome", "victory"}});
    EXPECT_FALSE(ambience->is_playing());
    // The ambience is stopped but not unloaded, unlike in leave_tree(), which empties the player.
    EXPECT_TRUE(ambience->has_sound());
    EXPECT_FALSE(weather->is_suspended());
    EXPECT_FALSE(weather->exterior_player()->is_paused());
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[2].id, QStringLiteral("combat_victory"));
    // Recorded as the outcome sound started, so the weather was already back by then.
    EXPECT_FALSE(played[2].weather_suspended);
}

TEST_F(DirectorTest, EachOutcomeHasItsSoundAndOthersNone) {
    // A null sound means that the outcome is expected to be silent. The finish signal is sent
    // without a fight having started, and its sound does not need one.
    const std::pair<const char*, const char*> cases[] = {
        {"victory", "combat_victory"},
        {"retreat", "combat_retreat"},
        {"defeat", "combat_defeat"},
        {"draw", nullptr},
        {"", nullptr},
    };
    for (const auto& [outcome, sound] : cases) {
        played.clear();
        emit combat->combat_finished(Record{{"outcome", outcome}});
        EXPECT_EQ(ids(), sound ? QStringList{QString::fromLatin1(sound)} : QStringList{})
            << outcome;
    }
    played.clear();
    // A record that is not an object has no outcome to read and must pass without a sound.
    emit combat->combat_finished(Record("not a record"));
    EXPECT_TRUE(played.empty());
}

TEST_F(DirectorTest, AFightWithoutEnemiesOrWithoutItsAmbience) {
    // An empty enemy list still counts as a fight: the entry sound and the ambience start, and
    // only the call is left out.
    emit combat->combat_started(Record{{"enemies", Record::array()}});
    EXPECT_EQ(ids(), QStringList{"combat_enter"});
    EXPECT_TRUE(director->combat_loop_player()->is_playing());

    // An entry without an id calls as the wasteland dog; an enemy without a call file is silent.
    played.clear();
    emit combat->combat_started(Record{{"enemies", Record::array({Record::object()})}});
    emit combat->combat_started(
        Record{{"enemies", Record::array({Record{{"enemy_id", "hollow_mother"}}})}});
    // Covers both starts: the first gives an entry and the dog's call, the second an entry alone.
    EXPECT_EQ(ids(), (QStringList{"combat_enter", "wasteland_dog_encounter", "combat_enter"}));
}

TEST_F(DirectorTest, WithoutTheAmbienceFileAFightStartStopsAfterItsEntrySound) {
    QWidget game;
    auto* game_combat = new CombatManager(&game);
    GameAudioDirector fresh(&game, &mixer);
    fresh.configure(&game);
    QStringList heard;
    QObject::connect(&fresh, &GameAudioDirector::sound_played,
                     [&](const QString& id, double, double) { heard.append(id); });
    const Record crawler{{"enemies", Record::array({Record{{"enemy_id", "spore_crawler"}}})}};
    // Taken away after configure(), since the loop is looked for when a fight starts and not
    // during the setup.
    media.remove(GameAudioDirector::COMBAT_AMBIENCE_LOOP_PATH);
    emit game_combat->combat_started(crawler);
    // The crawler does have a call file, so its absence here shows that the start ended at the
    // missing ambience and never reached the call.
    EXPECT_EQ(heard, QStringList{"combat_enter"});
    EXPECT_FALSE(fresh.combat_loop_player()->has_sound());

    // Looked for again at the next fight.
    media.write(GameAudioDirector::COMBAT_AMBIENCE_LOOP_PATH, short_wav(0.5));
    emit game_combat->combat_finished(Record{{"outcome", "retreat"}});
    emit game_combat->combat_started(crawler);
    EXPECT_TRUE(fresh.combat_loop_player()->is_playing());
    EXPECT_EQ(heard, (QStringList{"combat_enter", "combat_retreat", "combat_enter",
                                  "spore_crawler_encounter"}));
    // A second start while it plays leaves the ambience running where it is.
    pull(0.3);
    // Taken after a pull, so that the position is no longer zero and a restart would show. Nothing
    // is rendered before the comparison, so the two values can be equal.
    const double position = fresh.combat_loop_player()->playback_position();
    emit game_combat->combat_started(crawler);
    EXPECT_DOUBLE_EQ(fresh.combat_loop_player()->playback_position(), position);
}

TEST_F(DirectorTest, FightActionsSoundByTypeAndWeapon) {
    struct Case {
        Record event;
        QStringList sounds;
    };
    // Resident attacks choose the weapon's sound first and then the impact. A weapon without a
    // family, such as the slingshot, and a missing weapon id both count as unarmed. An enemy
    // attack without an id uses the dog's sound, while the crawler, which has no attack file,
    // leaves only the impact. Types such as "status", or no type at all, are silent.
    const Case cases[] = {
        {Record{{"type", "resident_attack"}, {"weapon_id", "pistol"}},
         {"weapon_pistol", "impact_enemy"}},
        {Record{{"type", "resident_attack"}, {"weapon_id", "kitchen_knife"}},
         {"weapon_blade", "impact_enemy"}},
        {Record{{"type", "resident_attack"}, {"weapon_id", "baseball_bat"}},
         {"weapon_blunt", "impact_enemy"}},
        {Record{{"type", "resident_attack"}, {"weapon_id", "crowbar"}},
         {"weapon_blunt", "impact_enemy"}},
        {Record{{"type", "resident_attack"}, {"weapon_id", "slingshot"}},
         {"weapon_unarmed", "impact_enemy"}},
        {Record{{"type", "resident_attack"}}, {"weapon_unarmed", "impact_enemy"}},
        {Record{{"type", "enemy_attack"}, {"enemy_id", "wasteland_dog"}},
         {"wasteland_dog_attack", "impact_resident"}},
        {Record{{"type", "enemy_attack"}}, {"wasteland_dog_attack", "impact_resident"}},
        {Record{{"type", "enemy_attack"}, {"enemy_id", "spore_crawler"}}, {"impact_resident"}},
        {Record{{"type", "empty_ammo"}}, {"weapon_empty"}},
        {Record{{"type", "ability_dodge"}}, {"danger_dodge"}},
        {Record{{"type", "medical"}}, {"item_use"}},
        {Record{{"type", "weapon"}}, {"ui_confirm"}},
        {Record{{"type", "status"}}, {}},
        {Record::object(), {}},
    };
    for (const Case& c : cases) {
        played.clear();
        emit combat->combat_action(c.event);
        EXPECT_EQ(ids(), c.sounds) << rec::dump(c.event).toStdString();
        for (const Played& p : played) {
            if (p.id == QLatin1String("impact_enemy")) {
                // Impacts are held to a half-open range of pitches instead of one value, so the
                // test accepts some variation from blow to blow. The other sounds must have their
                // exact pitch or volume.
                EXPECT_GE(p.pitch, 0.96);
                EXPECT_LT(p.pitch, 1.04);
            } else if (p.id == QLatin1String("impact_resident")) {
                EXPECT_GE(p.pitch, 0.96);
                EXPECT_LT(p.pitch, 1.02);
                EXPECT_DOUBLE_EQ(p.volume_db, -7.0);
            } else if (p.id.endsWith(QLatin1String("_attack"))) {
                EXPECT_DOUBLE_EQ(p.volume_db, -9.0);
            } else {
                EXPECT_DOUBLE_EQ(p.pitch, 1.0);
            }
        }
        // Frees the voices, so no row cuts off the sounds of an earlier one.
        pull(0.2);
    }
    // The attack and its impact start together, each on a voice of its own.
    emit combat->combat_action(Record{{"type", "resident_attack"}, {"weapon_id", "pistol"}});
    // voice_of() would return null for a sound whose voice had been taken over, so both lines
    // depend on the pull at the end of the loop.
    EXPECT_TRUE(voice_of(QStringLiteral("weapon_pistol"))->is_playing());
    EXPECT_TRUE(voice_of(QStringLiteral("impact_enemy"))->is_playing());
}

TEST_F(DirectorTest, TheFireplaceIgnitesEachTimeButItsLoopNeverRestarts) {
    SoundPlayer* fire = director->fireplace_player();
    emit climate->fireplace_changed(true, true);
    EXPECT_EQ(ids(), QStringList{"fireplace_ignite"});
    ASSERT_TRUE(fire->is_playing());
    EXPECT_TRUE(fire->sound()->loop);
    pull(0.3);
    // Read once the loop has moved on, so that a restart would bring the position back and fail
    // the comparison below.
    const double position = fire->playback_position();
    // The same notification again: the ignition sounds a second time, while the loop that is
    // already running is left alone.
    emit climate->fireplace_changed(true, true);
    EXPECT_EQ(ids(), (QStringList{"fireplace_ignite", "fireplace_ignite"}));
    EXPECT_DOUBLE_EQ(fire->playback_position(), position);
    // With the earlier 0.3 s this makes 1.3 s of a 0.5 s loop, so it has wrapped twice.
    pull(1.0);  // loops past its half second
    EXPECT_TRUE(fire->is_playing());

    // Asked for but not visibly lit: the loop stops, no sound.
    emit climate->fireplace_changed(true, false);
    EXPECT_FALSE(fire->is_playing());
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(DirectorTest, WithoutItsLoopFileTheFireplaceOnlyIgnites) {
    QWidget game;
    auto* game_climate = new ShelterClimateManager(&game);
    GameAudioDirector fresh(&game, &mixer);
    fresh.configure(&game);
    QStringList heard;
    QObject::connect(&fresh, &GameAudioDirector::sound_played,
                     [&](const QString& id, double, double) { heard.append(id); });
    // Removed only after configure(), because the loop file is looked for when the fire is lit.
    media.remove(GameAudioDirector::FIREPLACE_LOOP_PATH);
    emit game_climate->fireplace_changed(true, true);
    EXPECT_EQ(heard, QStringList{"fireplace_ignite"});
    EXPECT_FALSE(fresh.fireplace_player()->has_sound());
    media.write(GameAudioDirector::FIREPLACE_LOOP_PATH, short_wav(0.5));
    // The earlier failure is not remembered: once the file is back, the next lighting starts the
    // loop.
    emit game_climate->fireplace_changed(true, true);
    EXPECT_TRUE(fresh.fireplace_player()->is_playing());
}

TEST_F(DirectorTest, SearchesCycleThroughThreeVariantsAtRisingPitch) {
    for (int i = 0; i < 4; ++i) director->play_search();
    EXPECT_EQ(ids(), (QStringList{"search_1", "search_2", "search_3", "search_1"}));
    // The pitch rises by 0.015 with each variant, with the second at the neutral 1.0.
    EXPECT_DOUBLE_EQ(played[0].pitch, 0.985);
    EXPECT_DOUBLE_EQ(played[1].pitch, 1.0);
    EXPECT_DOUBLE_EQ(played[2].pitch, 1.015);
    // The counter wraps after three: four searches leave it at 1, where it also stood after the
    // first.
    EXPECT_EQ(director->search_variant(), 1);
}

TEST_F(DirectorTest, LootSoundsByItemAndCapacity) {
    struct Case {
        const char* item;
        bool selected;
        bool overweight;
        QStringList sounds;
    };
    // The selected item's id picks the sound, and ids with no group of their own, such as fuel_can
    // and toolbox, use loot_select. Being overweight adds a second sound, but only on selecting.
    // Deselecting plays loot_deselect whatever the item or the weight, as the clean_water row with
    // both flags turned round shows.
    const Case cases[] = {
        {"clean_water", true, false, {"loot_food_water"}},
        {"energy_bar", true, false, {"loot_food_water"}},
        {"antibiotics", true, false, {"loot_medicine"}},
        {"firewood", true, false, {"loot_material"}},
        {"electronic_parts", true, false, {"loot_material"}},
        {"crowbar", true, false, {"loot_ammo"}},
        {"pistol_ammo", true, true, {"loot_ammo", "loot_capacity_warning"}},
        {"perception_core", true, false, {"loot_core"}},
        {"fuel_can", true, false, {"loot_select"}},
        {"toolbox", true, true, {"loot_select", "loot_capacity_warning"}},
        {"clean_water", false, true, {"loot_deselect"}},
        {"perception_core", false, false, {"loot_deselect"}},
    };
    for (const Case& c : cases) {
        played.clear();
        director->play_loot(QString::fromLatin1(c.item), c.selected, c.overweight);
        EXPECT_EQ(ids(), c.sounds) << c.item << c.selected << c.overweight;
        pull(0.2);
    }
}

TEST_F(DirectorTest, ConfigureConnectsEveryNotificationOnceEvenWhenCalledTwice) {
    // The fixture has already configured this director. If the second call connected the signals
    // again, each row below would record its sound twice.
    director->configure(&root);
    struct Row {
        const char* name;
        std::function<void()> raise;
        QStringList sounds;
    };
    // Lives outside the table because the lambdas capture it by reference and item_used passes its
    // address.
    ResidentVitals vitals;
    // The rows run on one director, so state carries over from one to the next. The warning row
    // sounds because it is the first to lift the level from 0 to 1; an earlier warning of 30 or
    // more would silence it.
    const Row rows[] = {
        {"session_started", [&] { emit exploration->session_started(nullptr); }, {"departure"}},
        {"session_ended confirmed",
         [&] { emit exploration->session_ended(QStringLiteral("pharmacy"), true); },
         {"return_pack"}},
        {"session_ended broken off",
         [&] { emit exploration->session_ended(QStringLiteral("pharmacy"), false); },
         {"abandon"}},
        {"combat_started",
         [&] { emit combat->combat_started(Record::object()); },
         {"combat_enter"}},
        {"combat_action",
         [&] {
             emit combat->combat_action(Record{{"type", "weapon"}});
         },
         {"ui_confirm"}},
        {"combat_finished",
         [&] {
             emit combat->combat_finished(Record{{"outcome", "defeat"}});
         },
         {"combat_defeat"}},
        {"fireplace_changed",
         [&] { emit climate->fireplace_changed(true, true); },
         {"fireplace_ignite"}},
        {"construction_started",
         [&] { emit progression->construction_started(QStringLiteral("b"), Record::object()); },
         {"construction_start"}},
        {"building_completed",
         [&] { emit progression->building_completed(QStringLiteral("b"), Record::object()); },
         {"construction_complete"}},
        {"gate_repaired", [&] { emit gate->gate_repaired(Record::object()); }, {"gate_repair"}},
        {"warning_changed", [&] { emit threat->warning_changed(warning(30)); }, {"threat_warning"}},
        {"threat_started",
         [&] { emit threat->threat_started(QStringLiteral("e"), Record::object()); },
         {"threat_warning"}},
        {"threat_resolved",
         [&] {
             emit threat->threat_resolved(QStringLiteral("e"), Record{{"requires_combat", true}});
         },
         {"threat_breach"}},
        {"visitor_arrived",
         [&] { emit recruitment->visitor_arrived(Record::object()); },
         {"visitor_arrival"}},
        {"signal_found", [&] { emit recruitment->signal_found(Record::object()); }, {"radio_scan"}},
        {"resident_recruited",
         [&] { emit recruitment->resident_recruited(QStringLiteral("yun"), QStringLiteral("s")); },
         {"ui_confirm"}},
        {"research_completed",
         [&] { emit research->research_completed(QStringLiteral("p")); },
         {"research_complete"}},
        {"goal_completed",
         [&] { emit goals->goal_completed(QStringLiteral("g"), Record::object()); },
         {"goal_complete"}},
        {"shortage_detected",
         [&] { emit daily->shortage_detected(Record::object()); },
         {"ration_shortage"}},
        {"day_settled",
         [&] { emit daily->day_settled(2, Record::object()); },
         {"daily_settlement"}},
        {"item_used",
         [&] { emit inventory->item_used(QStringLiteral("bandage"), &vitals); },
         {"item_use"}},
    };
    for (const Row& row : rows) {
        played.clear();
        row.raise();
        EXPECT_EQ(ids(), row.sounds) << row.name;
        pull(0.2);
    }
}

TEST_F(DirectorTest, ARootWithoutManagersOrWeatherLayerIsPassedOverInSilence) {
    QWidget bare;
    GameAudioDirector lonely(&bare, &mixer);
    lonely.configure(&bare);
    // A null root is accepted and does nothing, just like a root that holds no managers.
    lonely.configure(nullptr);
    EXPECT_EQ(lonely.weather_audio(), nullptr);
    // Fights then leave the weather alone.
    QObject::disconnect(combat, nullptr, director, nullptr);
    // The fixture's own director has just been cut off from the combat manager, so only the lonely
    // one is left that could pause this rain, and it found no layer.
    start_rain();
    emit combat->combat_started(Record::object());
    EXPECT_FALSE(weather->is_suspended());

    // A layer that is not directly under the shelter screen is not the one.
    QWidget screen_root;
    auto* screen = new QWidget(&screen_root);
    screen->setObjectName(QStringLiteral("ShelterScreen"));
    // A plain object between the screen and the layer is enough to keep the layer from being
    // found.
    auto* nested = new QObject(screen);
    new WeatherAudioLayer(nested, &mixer);
    lonely.configure(&screen_root);
    EXPECT_EQ(lonely.weather_audio(), nullptr);
}

TEST_F(DirectorTest, MedicineInAFightSoundsOnceForEachNotification) {
    ResidentVitals vitals;
    emit inventory->item_used(QStringLiteral("bandage"), &vitals);
    // Using medicine in a fight raises two notifications, one from the inventory and one from the
    // fight. They are not merged: each plays item_use.
    emit combat->combat_action(Record{{"type", "medical"}});
    EXPECT_EQ(ids(), (QStringList{"item_use", "item_use"}));
    // Counts the voices because voice_of() would only ever show the first of the two.
    int playing = 0;
    for (SoundPlayer* p : director->players()) playing += p->is_playing() ? 1 : 0;
    EXPECT_EQ(playing, 2);
}

TEST_F(DirectorTest, LeavingTheTreeResumesTheWeatherAndEmptiesEverything) {
    start_rain();
    // Puts the weather on hold and starts the ambience. With the fire below, every kind of player
    // has something to give up.
    emit combat->combat_started(Record::object());
    emit climate->fireplace_changed(true, true);
    ASSERT_TRUE(weather->is_suspended());
    director->leave_tree();
    EXPECT_FALSE(weather->is_suspended());
    for (SoundPlayer* p : director->players()) EXPECT_FALSE(p->has_sound());
    EXPECT_FALSE(director->fireplace_player()->has_sound());
    EXPECT_FALSE(director->combat_loop_player()->has_sound());
    EXPECT_EQ(director->stream_cache().size(), 0);
    // The rain plays on the weather layer's own player, which the director does not empty, and it
    // is active again now that the pause is over.
    EXPECT_EQ(mixer.active_voice_count(), 1);  // only the rain

    // Destroyed in the middle of a fight, it resumes the weather too.
    emit combat->combat_started(Record::object());
    ASSERT_TRUE(weather->is_suspended());
    // Deleting a child takes it out of root's list, so root does not delete it a second time when
    // the fixture ends.
    delete director;
    EXPECT_FALSE(weather->is_suspended());
}
