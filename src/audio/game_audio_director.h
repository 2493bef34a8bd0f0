#pragma once
// Turns game events into sound: one-shot effects from a fixed table on a pool of eight voices,
// the hall fireplace and fight ambience loops, and the monsters' calls. It listens to the managers'
// notifications, connected once by configure(), pauses the shelter's weather loops during a fight,
// keeps no game state and saves nothing. On a headless mixer (a run without a display) it plays
// nothing, but still answers and keeps its counters.

#include "audio/pcm_sound.h"
#include "audio/sound_cache.h"
#include "common/record.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class AudioMixer;
class ExplorationSession;
class ResidentVitals;
class SoundPlayer;
class WeatherAudioLayer;

class GameAudioDirector : public QObject {
    Q_OBJECT
public:
    static constexpr int SFX_POOL_SIZE = 8;
    static constexpr double DEFAULT_VOLUME_DB = -10.0;
    static constexpr double MIN_PITCH_SCALE = 0.72;
    static constexpr double MAX_PITCH_SCALE = 1.35;
    static constexpr double FIREPLACE_VOLUME_DB = -18.0;
    static constexpr double COMBAT_AMBIENCE_VOLUME_DB = -14.0;
    static constexpr double ENCOUNTER_VOLUME_DB = -5.0;
    static constexpr double ATTACK_VOLUME_DB = -9.0;
    inline static const QString AUDIO_ROOT = QStringLiteral("assets/game/audio/");
    inline static const QString FIREPLACE_LOOP_PATH =
        QStringLiteral("assets/game/audio/shelter/fireplace_loop_v1.ogg");
    inline static const QString COMBAT_AMBIENCE_LOOP_PATH =
        QStringLiteral("assets/game/audio/combat/combat_ambience_loop_v1.ogg");
    inline static const QString DEFAULT_ENEMY_ID = QStringLiteral("wasteland_dog");

    // Every event id, in table order.
    static const QStringList& event_ids();
    // The event's file ("assets/game/audio/..."), empty for an id outside the table.
    static QString event_path(const QString& event_id);
    // The event's own volume, else DEFAULT_VOLUME_DB.
    static double event_volume_db(const QString& event_id);
    // "assets/game/audio/monsters/<enemy>_<kind>_v1.wav"; kind is "encounter" or "attack".
    static QString monster_sound_path(const QString& enemy_id, const QString& kind);
    // The loot event for picking up one item.
    static QString loot_event_for(const QString& item_id);

    // With a parent the director has entered the tree and makes its voices at once. It plays on
    // `mixer`, the game's shared mixer when none is given.
    explicit GameAudioDirector(QObject* parent = nullptr, AudioMixer* mixer = nullptr);
    ~GameAudioDirector() override;

    // Makes the eight pool voices and the two loop voices (once).
    void enter_tree();
    // Resumes the weather loops, stops and empties every voice, forgets the cache.
    void leave_tree();

    // Finds the shelter screen's "WeatherAudio" and the managers among `root`'s children by their
    // names, and connects each notification once; a missing one is passed over.
    void configure(QObject* root);

    // False for an id outside the table, a missing or undecodable file, or before enter_tree();
    // true when the sound started, and on a headless mixer for any id of the table.
    bool play_event(const QString& event_id, double pitch_scale = 1.0,
                    double volume_offset_db = 0.0);
    void play_search();
    void play_loot(const QString& item_id, bool selected, bool overweight = false);

    const QList<SoundPlayer*>& players() const { return players_; }
    int player_cursor() const { return player_cursor_; }
    SoundPlayer* fireplace_player() const { return fireplace_player_; }
    SoundPlayer* combat_loop_player() const { return combat_loop_player_; }
    WeatherAudioLayer* weather_audio() const;
    int search_variant() const { return search_variant_; }
    int last_warning_level() const { return last_warning_level_; }
    const SoundCache& stream_cache() const { return stream_cache_; }
    AudioMixer* mixer() const { return mixer_; }

signals:
    // Every sound the game asked for and the director accepted: the event id (or
    // "<enemy>_<kind>" for a monster), its volume and pitch. On a headless mixer events are still
    // announced, though nothing is heard, so a game's sound log reads the same offscreen.
    void sound_played(const QString& sound_id, double volume_db, double pitch_scale);

private:
    bool headless() const;
    bool play_file(const QString& path, double volume_db, double pitch_scale);
    bool play_monster_sound(const QString& enemy_id, const QString& kind, double volume_db);
    SoundRef load_loop(const QString& path);
    static bool holds_sound(const SoundPlayer* player);
    void set_weather_suspended(bool suspended);

    void _on_session_started(ExplorationSession* session);
    void _on_session_ended(const QString& location_id, bool confirmed);
    void _on_combat_started(const Record& snapshot);
    void _on_combat_action(const Record& event);
    void _on_combat_finished(const Record& result);
    void _on_fireplace_changed(bool requested_lit, bool visibly_lit);
    void _on_construction_started();
    void _on_building_completed();
    void _on_gate_repaired();
    void _on_warning_changed(const Record& warning);
    void _on_threat_started();
    void _on_threat_resolved(const QString& event_id, const Record& result);
    void _on_visitor_arrived();
    void _on_signal_found();
    void _on_resident_recruited();
    void _on_research_completed();
    void _on_goal_completed();
    void _on_shortage_detected();
    void _on_day_settled();
    void _on_item_used(const QString& item_id, ResidentVitals* target);

    AudioMixer* mixer_;
    QList<SoundPlayer*> players_;
    int player_cursor_ = 0;
    SoundCache stream_cache_;
    SoundPlayer* fireplace_player_ = nullptr;
    SoundPlayer* combat_loop_player_ = nullptr;
    QPointer<WeatherAudioLayer> weather_audio_;
    int search_variant_ = 0;
    int last_warning_level_ = 0;
};
