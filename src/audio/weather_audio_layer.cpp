/*
 * Plays two looping lanes, exterior and interior, and changes each one in sequence: the old loop
 * fades down to silence, the sounds are swapped, then the new loop fades up. apply_profile() sets
 * the targets and starts the fades, and frame slices reach advance(), which moves them on.
 * Whatever starts or ends a fade finishes with update_frame_subscription(), so the subscription is
 * active only while a lane fades.
 */
#include "audio/weather_audio_layer.h"

#include "audio/audio_mixer.h"
#include "audio/sound_player.h"
#include "ui/stepped_time.h"
#include "weather/weather_audio_profile.h"

#include <algorithm>
#include <cmath>

namespace {
// Frame slices add up to a fade's length only to within rounding.
constexpr double kTimeSlack = 1e-9;

// NaN would pass through std::clamp unchanged, so a volume that is not finite becomes 0 dB first.
double clamp_volume(double db) {
    if (!std::isfinite(db)) return 0.0;
    return std::clamp(db, WeatherAudioLayer::MIN_VOLUME_DB, WeatherAudioLayer::MAX_VOLUME_DB);
}
}  // namespace

WeatherAudioLayer::WeatherAudioLayer(QObject* parent, AudioMixer* mixer)
    : QObject(parent), mixer_(mixer ? mixer : AudioMixer::shared()) {
    setObjectName(QStringLiteral("WeatherAudio"));
    cache_.set_decode_runner(mixer_->decode_runner());
    lanes_[0].player = new SoundPlayer(mixer_, QStringLiteral("ExteriorLoop"), this);
    lanes_[1].player = new SoundPlayer(mixer_, QStringLiteral("InteriorLoop"), this);
}

// The players are children of this object and outlive this body, so they can still be silenced
// here.
WeatherAudioLayer::~WeatherAudioLayer() { leave_scene(); }

void WeatherAudioLayer::set_time_domain(TimeDomain* domain) {
    delete frames_;
    if (domain) {
        frames_ = new FrameSubscription(
            *domain, [this](double dt) { advance(dt); }, this);
    }
    update_frame_subscription();
}

void WeatherAudioLayer::apply_profile(const WeatherAudioProfile* profile) {
    if (!profile || mixer_->is_headless()) {
        for (Lane& lane : lanes_) silence(lane);
        update_frame_subscription();
        return;
    }
    // A length that is not finite becomes 0, which makes apply_stream() swap at once.
    const double crossfade =
        std::isfinite(profile->crossfade_seconds) ? profile->crossfade_seconds : 0.0;
    apply_stream(lanes_[0], load_loop(profile->exterior_loop),
                 clamp_volume(profile->exterior_volume_db), crossfade);
    apply_stream(lanes_[1], load_loop(profile->interior_muffled_loop),
                 clamp_volume(profile->interior_volume_db), crossfade);
    update_frame_subscription();
}

SoundRef WeatherAudioLayer::load_loop(const QString& path) {
    SoundRef sound = cache_.load(path);
    if (sound) make_sound_loop(*sound);
    return sound;
}

// Sounds are compared by pointer, which works because the cache hands out the same sound while it
// stays cached. Null is a valid target: the lane fades down and stays empty.
void WeatherAudioLayer::apply_stream(Lane& lane, const SoundRef& sound, double target_db,
                                     double crossfade) {
    SoundPlayer* player = lane.player;
    if (player->sound() == sound) {
        if (lane.fade.running && lane.fade.fading_in) {
            // Already fading this loop in: let it arrive at the (possibly new) target.
            lane.fade.to_db = target_db;
            lane.fade.target_db = target_db;
        } else {
            // A fade down toward another loop would swap this one out: the weather came back.
            lane.fade = Fade{};
            player->set_volume_db(target_db);
        }
        if (sound && !player->is_playing()) player->play();
        player->set_paused(suspended_);
        return;
    }
    // A paused player still counts as playing, so a change made while suspended goes through the
    // fade below.
    if (!player->is_playing() || crossfade <= 0.0) {
        lane.fade = Fade{};
        player->stop();
        player->set_sound(sound);
        player->set_volume_db(target_db);
        if (sound) start_paused_if_suspended(player);
        return;
    }
    // The new fade takes the place of any running one, from the volume that one reached.
    const double half = crossfade * 0.5;
    lane.fade = Fade{};
    lane.fade.running = true;
    lane.fade.from_db = player->volume_db();
    lane.fade.to_db = SILENT_DB;
    lane.fade.seconds = half;
    lane.fade.incoming = sound;
    lane.fade.target_db = target_db;
}

void WeatherAudioLayer::start_paused_if_suspended(SoundPlayer* player) {
    // Paused before play(), which then does not tell the mixer of a start.
    player->set_paused(suspended_);
    player->play();
}

void WeatherAudioLayer::switch_to_incoming(Lane& lane) {
    SoundPlayer* player = lane.player;
    player->stop();
    player->set_sound(lane.fade.incoming);
    player->set_volume_db(SILENT_DB);
    // With nothing to bring in, clearing the fade also ends the loop in advance_lane().
    if (!lane.fade.incoming) {
        lane.fade = Fade{};
        return;
    }
    start_paused_if_suspended(player);
    lane.fade.fading_in = true;
    lane.fade.from_db = SILENT_DB;
    lane.fade.to_db = lane.fade.target_db;
    // The length is left as it was, since the fade up takes the same half of the crossfade as the
    // fade down.
    lane.fade.elapsed = 0.0;
}

void WeatherAudioLayer::advance(double dt) {
    // Written this way round, the test turns away NaN as well as zero and negative slices.
    if (!(dt > 0.0)) return;
    for (Lane& lane : lanes_) advance_lane(lane, dt);
    update_frame_subscription();
}

// One slice can finish a fade down and begin the fade up. With a 2 s crossfade each half lasts 1
// s: at 0.9 s into the fade down, a slice of 0.3 s spends 0.1 s reaching silence, swaps the
// sounds, and leaves the new loop 0.2 s, a fifth of its way up in dB.
void WeatherAudioLayer::advance_lane(Lane& lane, double dt) {
    while (lane.fade.running) {
        Fade& fade = lane.fade;
        const double left = std::max(fade.seconds - fade.elapsed, 0.0);
        if (dt + kTimeSlack < left) {
            fade.elapsed += dt;
            lane.player->set_volume_db(fade.from_db +
                                       (fade.to_db - fade.from_db) * fade.elapsed / fade.seconds);
            return;
        }
        // Time past the end of the fade down carries into the fade up.
        dt = std::max(dt - left, 0.0);
        lane.player->set_volume_db(fade.to_db);
        if (fade.fading_in) {
            fade = Fade{};
        } else {
            switch_to_incoming(lane);
        }
    }
}

bool WeatherAudioLayer::is_fading() const {
    return lanes_[0].fade.running || lanes_[1].fade.running;
}

void WeatherAudioLayer::set_suspended(bool suspended) {
    suspended_ = suspended;
    for (Lane& lane : lanes_) lane.player->set_paused(suspended);
}

void WeatherAudioLayer::leave_scene() {
    for (Lane& lane : lanes_) silence(lane);
    update_frame_subscription();
}

void WeatherAudioLayer::silence(Lane& lane) {
    // The fade goes first, so no later slice can bring its incoming sound into the emptied lane.
    lane.fade = Fade{};
    lane.player->stop();
    lane.player->set_sound(nullptr);
}

void WeatherAudioLayer::update_frame_subscription() {
    if (frames_) frames_->set_active(is_fading());
}
