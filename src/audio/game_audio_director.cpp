/*
 * Plays a sound for each notification a game manager sends. configure() connects the managers'
 * signals to the `_on_` handlers, and a handler names an event id, which play_event() turns into a
 * file, a volume and a pitch through the tables below. One-shots, monster calls included, end in
 * play_file(), which loads through stream_cache_ and takes a voice from the pool, while the
 * fireplace and combat loops have voices of their own, filled through load_loop(). The voices must
 * exist before anything is heard, so enter_tree() comes before the first sound, and leave_tree()
 * empties them before it clears the cache they were filled from.
 */
#include "audio/game_audio_director.h"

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

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

// Both pointers refer to string literals, so entries own nothing and the table can be constexpr.
struct EventEntry {
    const char* id;
    const char* file;  // under "assets/game/audio/"
};

// The order here is the order event_ids() reports. Handlers spell these ids out as literals, and
// play_search() builds "search_1" to "search_3" from a number, so an id renamed only here makes
// its play_event() call return false without a sound.
constexpr EventEntry kEvents[] = {
    {"combat_enter", "combat/combat_enter_v1.wav"},
    {"weapon_unarmed", "combat/weapon_unarmed_swing_v1.wav"},
    {"weapon_blade", "combat/weapon_blade_swing_v1.wav"},
    {"weapon_blunt", "combat/weapon_blunt_swing_v1.wav"},
    {"weapon_pistol", "combat/weapon_pistol_shot_v1.wav"},
    {"weapon_empty", "combat/weapon_empty_v1.wav"},
    {"impact_enemy", "combat/impact_enemy_flesh_v1.wav"},
    {"impact_resident", "combat/impact_resident_hit_v1.wav"},
    {"danger_dodge", "combat/ability_danger_dodge_v1.wav"},
    {"combat_victory", "combat/combat_victory_v1.wav"},
    {"combat_retreat", "combat/combat_retreat_v1.wav"},
    {"combat_defeat", "combat/combat_defeat_v1.wav"},
    {"departure", "exploration/departure_v1.wav"},
    {"travel_arrive", "exploration/travel_arrive_v1.wav"},
    {"search_1", "exploration/search_start_1_v1.wav"},
    {"search_2", "exploration/search_start_2_v1.wav"},
    {"search_3", "exploration/search_start_3_v1.wav"},
    {"loot_food_water", "exploration/loot_food_water_v1.wav"},
    {"loot_medicine", "exploration/loot_medicine_v1.wav"},
    {"loot_material", "exploration/loot_material_v1.wav"},
    {"loot_ammo", "exploration/loot_ammo_v1.wav"},
    {"loot_core", "exploration/loot_core_v1.wav"},
    {"loot_select", "exploration/loot_select_v1.wav"},
    {"loot_deselect", "exploration/loot_deselect_v1.wav"},
    {"loot_capacity_warning", "exploration/loot_capacity_warning_v1.wav"},
    {"return_pack", "exploration/return_pack_v1.wav"},
    {"abandon", "exploration/abandon_v1.wav"},
    {"ui_tap", "system/ui_tap_soft_v1.wav"},
    {"ui_tab", "system/ui_tab_v1.wav"},
    {"ui_confirm", "system/ui_confirm_v1.wav"},
    {"ui_warning", "system/ui_warning_v1.wav"},
    {"fireplace_ignite", "shelter/fireplace_ignite_v1.wav"},
    {"construction_start", "shelter/construction_start_v1.wav"},
    {"construction_complete", "shelter/construction_complete_v1.wav"},
    {"gate_repair", "shelter/gate_repair_v1.wav"},
    {"threat_warning", "shelter/threat_warning_v1.wav"},
    {"threat_breach", "shelter/threat_breach_v1.wav"},
    {"radio_scan", "shelter/radio_scan_v1.wav"},
    {"visitor_arrival", "shelter/visitor_arrival_v1.wav"},
    {"research_complete", "shelter/research_complete_v1.wav"},
    {"daily_settlement", "shelter/daily_settlement_v1.wav"},
    {"ration_shortage", "shelter/ration_shortage_v1.wav"},
    {"item_use", "shelter/item_use_v1.wav"},
    {"goal_complete", "shelter/goal_complete_v1.wav"},
};

// The events with a volume of their own; every other plays at DEFAULT_VOLUME_DB.
const QHash<QString, double>& event_volumes() {
    // These are base levels that play_event() adds its offset to. "threat_warning" is not listed,
    // so with an offset of -2 it plays at -10 - 2 = -12 dB.
    static const QHash<QString, double> volumes = {
        {QStringLiteral("combat_enter"), -6.0},    {QStringLiteral("weapon_pistol"), -5.0},
        {QStringLiteral("weapon_empty"), -8.0},    {QStringLiteral("impact_enemy"), -9.0},
        {QStringLiteral("impact_resident"), -7.0}, {QStringLiteral("danger_dodge"), -7.0},
        {QStringLiteral("combat_victory"), -6.0},  {QStringLiteral("combat_defeat"), -6.0},
        {QStringLiteral("loot_select"), -15.0},    {QStringLiteral("loot_deselect"), -16.0},
        {QStringLiteral("ui_tap"), -18.0},         {QStringLiteral("ui_tab"), -15.0},
        {QStringLiteral("ui_confirm"), -13.0},     {QStringLiteral("threat_breach"), -4.0},
        {QStringLiteral("ration_shortage"), -7.0},
    };
    return volumes;
}

// Joined once, on the first call, then kept: "ui_tab" gives
// "assets/game/audio/system/ui_tab_v1.wav". An id entered twice in the table would keep only its
// last file, because insert() replaces.
const QHash<QString, QString>& event_paths() {
    static const QHash<QString, QString> paths = [] {
        QHash<QString, QString> map;
        for (const EventEntry& e : kEvents) {
            map.insert(QString::fromLatin1(e.id),
                       GameAudioDirector::AUDIO_ROOT + QString::fromLatin1(e.file));
        }
        return map;
    }();
    return paths;
}

// Groups items by the sound they share; the weapons sit with the ammunition. An item left out is
// not an error, since loot_event_for() falls back to "loot_select".
const QHash<QString, QString>& loot_events() {
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        const auto add = [&m](std::initializer_list<const char*> items, const char* event) {
            for (const char* item : items) {
                m.insert(QString::fromLatin1(item), QString::fromLatin1(event));
            }
        };
        add({"clean_water", "dirty_water", "canned_food", "dried_meat", "energy_bar"},
            "loot_food_water");
        add({"bandage", "first_aid_kit", "antibiotics"}, "loot_medicine");
        add({"wood_plank", "scrap_metal", "cloth", "mechanical_parts", "electronic_parts",
             "firewood"},
            "loot_material");
        add({"pistol_ammo", "pistol", "kitchen_knife", "baseball_bat", "crowbar"}, "loot_ammo");
        add({"perception_core"}, "loot_core");
        return m;
    }();
    return map;
}

// Any other id, the empty one included, counts as an unarmed swing, so a new weapon needs a line
// here to get a sound of its own.
QString weapon_event_for(const QString& weapon_id) {
    if (weapon_id == QLatin1String("pistol")) return QStringLiteral("weapon_pistol");
    if (weapon_id == QLatin1String("kitchen_knife")) return QStringLiteral("weapon_blade");
    if (weapon_id == QLatin1String("baseball_bat") || weapon_id == QLatin1String("crowbar")) {
        return QStringLiteral("weapon_blunt");
    }
    return QStringLiteral("weapon_unarmed");
}

// Searches the whole tree below `root`, not only its direct children. Both the type and the object
// name must match, otherwise the result is null and configure() skips that manager's connections.
template <class T>
T* find_manager(QObject* root, const char* name) {
    return root->findChild<T*>(QString::fromLatin1(name));
}

// Impacts vary a little in pitch, outside the game's seeded randomness.
double unseeded_random() { return QRandomGenerator::global()->generateDouble(); }

}  // namespace

// Read from the table rather than from the keys of event_paths(), because a QHash keeps no
// dependable order.
const QStringList& GameAudioDirector::event_ids() {
    static const QStringList ids = [] {
        QStringList list;
        for (const EventEntry& e : kEvents) list.append(QString::fromLatin1(e.id));
        return list;
    }();
    return ids;
}

// An unknown id gives an empty string, which play_event() uses as its test for whether the event
// exists.
QString GameAudioDirector::event_path(const QString& event_id) {
    return event_paths().value(event_id);
}

// An id outside the table also gets the default, so the result says nothing about whether the
// event exists.
double GameAudioDirector::event_volume_db(const QString& event_id) {
    return event_volumes().value(event_id, DEFAULT_VOLUME_DB);
}

// Passing both texts to one arg() call fills the places in a single pass, so a "%2" inside an
// enemy id would stay as it is. "wasteland_dog" and "attack" give
// "assets/game/audio/monsters/wasteland_dog_attack_v1.wav". Nothing here checks that the file
// exists; play_file() finds that out when it loads.
QString GameAudioDirector::monster_sound_path(const QString& enemy_id, const QString& kind) {
    return AUDIO_ROOT + QStringLiteral("monsters/%1_%2_v1.wav").arg(enemy_id, kind);
}

QString GameAudioDirector::loot_event_for(const QString& item_id) {
    return loot_events().value(item_id, QStringLiteral("loot_select"));
}

// The cache gets the mixer's decode runner before any file can be loaded. Without a parent there
// are no voices yet, so play_file() refuses every sound until enter_tree() is called.
GameAudioDirector::GameAudioDirector(QObject* parent, AudioMixer* mixer)
    : QObject(parent), mixer_(mixer ? mixer : AudioMixer::shared()) {
    setObjectName(QStringLiteral("GameAudioDirector"));
    stream_cache_.set_decode_runner(mixer_->decode_runner());
    if (parent) enter_tree();
}

// The voices are child objects, which ~QObject deletes only after this body has run and the
// members, stream_cache_ among them, are gone. Emptying the voices here lets them give up their
// sounds while the cache still exists.
GameAudioDirector::~GameAudioDirector() { leave_tree(); }

void GameAudioDirector::enter_tree() {
    // leave_tree() keeps the voices in the list, so entering again finds them here and reuses them
    // instead of making a second set.
    if (!players_.isEmpty()) return;
    for (int i = 0; i < SFX_POOL_SIZE; ++i) {
        players_.append(new SoundPlayer(mixer_, QStringLiteral("SfxPlayer%1").arg(i), this));
    }
    // The loop voices stay out of players_, so the rotation in play_file() can never cut them off.
    // Their volume is set once here and no handler changes it.
    fireplace_player_ = new SoundPlayer(mixer_, QStringLiteral("FireplaceLoop"), this);
    fireplace_player_->set_volume_db(FIREPLACE_VOLUME_DB);
    combat_loop_player_ = new SoundPlayer(mixer_, QStringLiteral("CombatAmbienceLoop"), this);
    combat_loop_player_->set_volume_db(COMBAT_AMBIENCE_VOLUME_DB);
}

void GameAudioDirector::leave_tree() {
    // Leaving in the middle of a fight would otherwise keep the weather suspended, as its
    // resumption normally waits for _on_combat_finished().
    set_weather_suspended(false);
    for (SoundPlayer* player : std::as_const(players_)) player->set_sound(nullptr);
    if (fireplace_player_) fireplace_player_->set_sound(nullptr);
    if (combat_loop_player_) combat_loop_player_->set_sound(nullptr);
    stream_cache_.clear();
}

// The layer belongs to the shelter screen, not to the director. The QPointer turns null when the
// layer is destroyed, so callers must check the result.
WeatherAudioLayer* GameAudioDirector::weather_audio() const { return weather_audio_; }

bool GameAudioDirector::headless() const { return mixer_->is_headless(); }

void GameAudioDirector::configure(QObject* root) {
    if (!root) return;
    // Reset first, so that a root without a shelter screen or weather layer leaves null here and
    // not the layer of an earlier call.
    weather_audio_ = nullptr;
    if (QObject* shelter = root->findChild<QObject*>(QStringLiteral("ShelterScreen"))) {
        weather_audio_ = shelter->findChild<WeatherAudioLayer*>(QStringLiteral("WeatherAudio"),
                                                                Qt::FindDirectChildrenOnly);
    }

    // Makes a repeated configure() harmless: without it a second call would connect each handler
    // again and every event would sound twice. Qt can recognise a duplicate only for member
    // functions, so a lambda used as a handler here would lose this protection.
    const auto unique = Qt::UniqueConnection;
    using D = GameAudioDirector;

    if (auto* m = find_manager<ExplorationManager>(root, "ExplorationManager")) {
        connect(m, &ExplorationManager::session_started, this, &D::_on_session_started, unique);
        connect(m, &ExplorationManager::session_ended, this, &D::_on_session_ended, unique);
    }
    if (auto* m = find_manager<CombatManager>(root, "CombatManager")) {
        connect(m, &CombatManager::combat_started, this, &D::_on_combat_started, unique);
        connect(m, &CombatManager::combat_action, this, &D::_on_combat_action, unique);
        connect(m, &CombatManager::combat_finished, this, &D::_on_combat_finished, unique);
    }
    if (auto* m = find_manager<ShelterClimateManager>(root, "ShelterClimateManager")) {
        connect(m, &ShelterClimateManager::fireplace_changed, this, &D::_on_fireplace_changed,
                unique);
    }
    if (auto* m = find_manager<ShelterProgressionManager>(root, "ShelterProgressionManager")) {
        connect(m, &ShelterProgressionManager::construction_started, this,
                &D::_on_construction_started, unique);
        connect(m, &ShelterProgressionManager::building_completed, this, &D::_on_building_completed,
                unique);
    }
    if (auto* m = find_manager<ShelterGateState>(root, "ShelterGateState")) {
        connect(m, &ShelterGateState::gate_repaired, this, &D::_on_gate_repaired, unique);
    }
    if (auto* m = find_manager<ThreatManager>(root, "ThreatManager")) {
        connect(m, &ThreatManager::warning_changed, this, &D::_on_warning_changed, unique);
        connect(m, &ThreatManager::threat_started, this, &D::_on_threat_started, unique);
        connect(m, &ThreatManager::threat_resolved, this, &D::_on_threat_resolved, unique);
    }
    if (auto* m = find_manager<RecruitmentManager>(root, "RecruitmentManager")) {
        connect(m, &RecruitmentManager::visitor_arrived, this, &D::_on_visitor_arrived, unique);
        connect(m, &RecruitmentManager::signal_found, this, &D::_on_signal_found, unique);
        connect(m, &RecruitmentManager::resident_recruited, this, &D::_on_resident_recruited,
                unique);
    }
    if (auto* m = find_manager<ResearchManager>(root, "ResearchManager")) {
        connect(m, &ResearchManager::research_completed, this, &D::_on_research_completed, unique);
    }
    if (auto* m = find_manager<PlayerGoalManager>(root, "PlayerGoalManager")) {
        connect(m, &PlayerGoalManager::goal_completed, this, &D::_on_goal_completed, unique);
    }
    if (auto* m = find_manager<DailySurvivalManager>(root, "DailySurvivalManager")) {
        connect(m, &DailySurvivalManager::shortage_detected, this, &D::_on_shortage_detected,
                unique);
        connect(m, &DailySurvivalManager::day_settled, this, &D::_on_day_settled, unique);
    }
    if (auto* m = find_manager<InventoryManager>(root, "InventoryManager")) {
        connect(m, &InventoryManager::item_used, this, &D::_on_item_used, unique);
    }
}

bool GameAudioDirector::play_event(const QString& event_id, double pitch_scale,
                                   double volume_offset_db) {
    // Looked up before the headless check, so an unknown id is refused on every mixer.
    const QString path = event_path(event_id);
    if (path.isEmpty()) return false;
    // A voice keeps its last volume when given no number, so a broken offset counts as none.
    const double offset_db = std::isfinite(volume_offset_db) ? volume_offset_db : 0.0;
    const double volume_db = event_volume_db(event_id) + offset_db;
    // std::clamp would let a NaN through, as every comparison with it is false, so the finite test
    // comes first. A pitch of 2.0 becomes 1.35, while NaN and either infinity become 1.0.
    const double pitch = std::isfinite(pitch_scale)
                             ? std::clamp(pitch_scale, MIN_PITCH_SCALE, MAX_PITCH_SCALE)
                             : 1.0;
    // Answered before play_file(), so a headless run loads no file and leaves the pool and its
    // cursor untouched.
    if (headless()) {
        emit sound_played(event_id, volume_db, pitch);
        return true;
    }
    // Announced only once a voice has started, with the volume after the offset and the pitch
    // after clamping, not the values the caller passed.
    if (!play_file(path, volume_db, pitch)) return false;
    emit sound_played(event_id, volume_db, pitch);
    return true;
}

// Picks the first idle voice in list order and falls back to the rotation only when there is none.
// The result is false without voices or without a sound to load.
bool GameAudioDirector::play_file(const QString& path, double volume_db, double pitch_scale) {
    // Also protects the index below: player_cursor_ stays under SFX_POOL_SIZE, which is the number
    // of voices enter_tree() makes, but an empty list has no element to take.
    if (players_.isEmpty()) return false;
    // Loaded before a voice is chosen, so a missing file never cuts off a sound that is still
    // playing.
    SoundRef sound = stream_cache_.load(path);
    if (!sound) return false;
    SoundPlayer* chosen = nullptr;
    for (SoundPlayer* player : std::as_const(players_)) {
        if (!player->is_playing()) {
            chosen = player;
            break;
        }
    }
    if (!chosen) {
        // All eight busy: cut off the next one in rotation.
        chosen = players_[player_cursor_];
        // The cursor moves only when a voice is taken over, so successive takeovers hit different
        // voices. At 7 it cuts off the last voice and wraps to 0.
        player_cursor_ = (player_cursor_ + 1) % SFX_POOL_SIZE;
    }
    // A pool voice still carries the settings of its previous sound, so sound, volume and pitch
    // are all replaced before play().
    chosen->set_sound(std::move(sound));
    chosen->set_volume_db(volume_db);
    chosen->set_pitch_scale(std::clamp(pitch_scale, MIN_PITCH_SCALE, MAX_PITCH_SCALE));
    chosen->play();
    return true;
}

// Monster calls are not in the event table: the caller gives the volume and the pitch is fixed at
// 1.0. On a headless mixer they are neither played nor announced, unlike the table's events.
bool GameAudioDirector::play_monster_sound(const QString& enemy_id, const QString& kind,
                                           double volume_db) {
    if (headless()) return false;
    if (!play_file(monster_sound_path(enemy_id, kind), volume_db, 1.0)) return false;
    emit sound_played(QStringLiteral("%1_%2").arg(enemy_id, kind), volume_db, 1.0);
    return true;
}

// `player` must not be null; both callers test theirs first. has_sound() is asked before sound()
// is dereferenced.
bool GameAudioDirector::holds_sound(const SoundPlayer* player) {
    // A loop whose decoding failed after it was given counts as none: it is looked for again.
    return player->has_sound() && !player->sound()->has_failed();
}

// Null when the cache has nothing to give, so callers must check before handing the result to a
// voice.
SoundRef GameAudioDirector::load_loop(const QString& path) {
    SoundRef sound = stream_cache_.load(path);
    if (sound) make_sound_loop(*sound);
    return sound;
}

// Does nothing when configure() found no weather layer or the layer has since been destroyed.
void GameAudioDirector::set_weather_suspended(bool suspended) {
    if (weather_audio_) weather_audio_->set_suspended(suspended);
}

// Cycles 1, 2, 3, 1 and so on, starting from the initial 0. The pitch rises with the variant:
// 0.985, 1.0, then 1.015. The variant advances even if the sound could not be played.
void GameAudioDirector::play_search() {
    search_variant_ = (search_variant_ % 3) + 1;
    play_event(QStringLiteral("search_%1").arg(search_variant_), 0.97 + 0.015 * search_variant_);
}

// Putting an item back gives one sound and ignores `overweight`. Taking one that overloads the
// pack starts two sounds together, the item's own and the warning, each on its own pool voice
// while idle ones remain.
void GameAudioDirector::play_loot(const QString& item_id, bool selected, bool overweight) {
    if (!selected) {
        play_event(QStringLiteral("loot_deselect"));
        return;
    }
    play_event(loot_event_for(item_id));
    if (overweight) play_event(QStringLiteral("loot_capacity_warning"));
}

void GameAudioDirector::_on_session_started(ExplorationSession*) {
    play_event(QStringLiteral("departure"));
}

void GameAudioDirector::_on_session_ended(const QString&, bool confirmed) {
    play_event(confirmed ? QStringLiteral("return_pack") : QStringLiteral("abandon"));
}

void GameAudioDirector::_on_combat_started(const Record& snapshot) {
    // Comes before the early returns below, so the weather goes quiet even when no loop or enemy
    // sound follows.
    set_weather_suspended(true);
    play_event(QStringLiteral("combat_enter"));
    if (!headless() && combat_loop_player_) {
        // The voice keeps its loop between fights, so only the first fight, or one after a failed
        // decoding or leave_tree(), has to load it.
        if (!holds_sound(combat_loop_player_)) {
            SoundRef loop = load_loop(COMBAT_AMBIENCE_LOOP_PATH);
            if (!loop) return;
            combat_loop_player_->set_sound(std::move(loop));
        }
        // A second start notification during a fight leaves the running loop alone instead of
        // restarting it.
        if (!combat_loop_player_->is_playing()) combat_loop_player_->play();
    }
    const Record enemies = rec::get_list(snapshot, "enemies");
    if (enemies.empty()) return;
    // Only the first enemy in the list calls out, however many there are. An empty id is replaced
    // too, as it would otherwise build the path "monsters/_encounter_v1.wav".
    const QString enemy_id = rec::get_text(enemies.front(), "enemy_id", DEFAULT_ENEMY_ID);
    play_monster_sound(enemy_id.isEmpty() ? DEFAULT_ENEMY_ID : enemy_id,
                       QStringLiteral("encounter"), ENCOUNTER_VOLUME_DB);
}

// An attack makes two sounds, the attacker's and the hit on the target, each started regardless of
// whether the other could play. A type not listed here stays silent.
void GameAudioDirector::_on_combat_action(const Record& event) {
    const QString type = rec::get_text(event, "type");
    if (type == QLatin1String("resident_attack")) {
        play_event(weapon_event_for(rec::get_text(event, "weapon_id")));
        // generateDouble() lies in 0 to just under 1, so the pitch varies from 0.96 to just under
        // 1.04. The resident's impact below varies less, up to just under 1.02.
        play_event(QStringLiteral("impact_enemy"), 0.96 + 0.08 * unseeded_random());
    } else if (type == QLatin1String("enemy_attack")) {
        QString enemy_id = rec::get_text(event, "enemy_id");
        if (enemy_id.isEmpty()) enemy_id = DEFAULT_ENEMY_ID;
        play_monster_sound(enemy_id, QStringLiteral("attack"), ATTACK_VOLUME_DB);
        play_event(QStringLiteral("impact_resident"), 0.96 + 0.06 * unseeded_random());
    } else if (type == QLatin1String("empty_ammo")) {
        play_event(QStringLiteral("weapon_empty"));
    } else if (type == QLatin1String("ability_dodge")) {
        play_event(QStringLiteral("danger_dodge"));
    } else if (type == QLatin1String("medical")) {
        play_event(QStringLiteral("item_use"));
    } else if (type == QLatin1String("weapon")) {
        play_event(QStringLiteral("ui_confirm"));
    }
}

void GameAudioDirector::_on_combat_finished(const Record& result) {
    // Stopped but not emptied, so holds_sound() still finds the loop at the next fight.
    if (combat_loop_player_) combat_loop_player_->stop();
    // Resumed before the outcome is examined, so an outcome with no sound of its own still brings
    // the weather back.
    set_weather_suspended(false);
    const QString outcome = rec::get_text(result, "outcome");
    if (outcome == QLatin1String("victory")) {
        play_event(QStringLiteral("combat_victory"));
    } else if (outcome == QLatin1String("retreat")) {
        play_event(QStringLiteral("combat_retreat"));
    } else if (outcome == QLatin1String("defeat")) {
        play_event(QStringLiteral("combat_defeat"));
    }
}

// Follows only whether the fire can be seen; the first argument, the requested state, is ignored.
// A repeated lit notification sounds the ignition again but does not restart the loop.
void GameAudioDirector::_on_fireplace_changed(bool, bool visibly_lit) {
    if (headless() || !fireplace_player_) return;
    if (!visibly_lit) {
        fireplace_player_->stop();
        return;
    }
    play_event(QStringLiteral("fireplace_ignite"));
    if (!holds_sound(fireplace_player_)) {
        SoundRef loop = load_loop(FIREPLACE_LOOP_PATH);
        if (!loop) return;
        fireplace_player_->set_sound(std::move(loop));
    }
    if (!fireplace_player_->is_playing()) fireplace_player_->play();
}

void GameAudioDirector::_on_construction_started() {
    play_event(QStringLiteral("construction_start"));
}

void GameAudioDirector::_on_building_completed() {
    play_event(QStringLiteral("construction_complete"));
}

void GameAudioDirector::_on_gate_repaired() { play_event(QStringLiteral("gate_repair")); }

void GameAudioDirector::_on_warning_changed(const Record& warning) {
    const qint64 pressure = rec::get_int(warning, "pressure");
    // Level 1 covers 30 to 59 and level 2 starts at 60. Pressures of 25, 45, 70, 65 give levels 0,
    // 1, 2, 2: 45 sounds the warning at normal pitch and -10 dB, 70 sounds it deeper at -12 dB,
    // and 65 is silent. A jump from 25 straight to 70 plays only the deeper one.
    const int level = pressure >= 60 ? 2 : (pressure >= 30 ? 1 : 0);
    if (level > last_warning_level_) {
        if (level == 2) {
            play_event(QStringLiteral("threat_warning"), 0.88, -2.0);
        } else {
            play_event(QStringLiteral("threat_warning"), 1.0, 0.0);
        }
    }
    // Stored on a fall as well, which arms the warning again: after a drop to 20, a rise to 35 is
    // heard once more.
    last_warning_level_ = level;
}

void GameAudioDirector::_on_threat_started() {
    // Reuses the warning sound, lower in pitch than either warning level, at -10 - 1 = -11 dB.
    play_event(QStringLiteral("threat_warning"), 0.82, -1.0);
}

void GameAudioDirector::_on_threat_resolved(const QString&, const Record& result) {
    // A threat that ends without a fight makes no sound here.
    if (rec::get_flag(result, "requires_combat")) play_event(QStringLiteral("threat_breach"));
}

void GameAudioDirector::_on_visitor_arrived() { play_event(QStringLiteral("visitor_arrival")); }

void GameAudioDirector::_on_signal_found() { play_event(QStringLiteral("radio_scan")); }

// Shares the confirmation sound with the "weapon" combat action, so changing that event's file or
// volume alters both.
void GameAudioDirector::_on_resident_recruited() { play_event(QStringLiteral("ui_confirm")); }

void GameAudioDirector::_on_research_completed() {
    play_event(QStringLiteral("research_complete"));
}

void GameAudioDirector::_on_goal_completed() { play_event(QStringLiteral("goal_complete")); }

void GameAudioDirector::_on_shortage_detected() { play_event(QStringLiteral("ration_shortage")); }

void GameAudioDirector::_on_day_settled() { play_event(QStringLiteral("daily_settlement")); }

void GameAudioDirector::_on_item_used(const QString&, ResidentVitals*) {
    // The same event serves the "medical" combat action; which item was used and on whom makes no
    // difference to the sound.
    play_event(QStringLiteral("item_use"));
}
