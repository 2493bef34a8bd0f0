/*
 * Synthesises the game's sounds from plain oscillators and seeded noise. event and call build
 * one-shots: layers made by the building blocks are mixed at their own start times, and finish
 * then sets the length, fades the edges and levels the result. loop builds left and right
 * separately from two noise streams, each one overlap longer than asked so make_loop can close the
 * seam, then levels both with one gain. An unknown name gives an empty Buffer, or false from loop.
 * Noise streams are consumed in order, so adding or moving a draw changes what follows it in that
 * sound.
 */
#include "sounds.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace synth;

namespace sounds {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kEventRmsDb = -18.0;
// Loops sit 4 dB under the one-shots, at about 0.63 of their amplitude, so events stand out over
// the background.
constexpr double kLoopRmsDb = -22.0;

// ---- building blocks -------------------------------------------------------------------

// A sine whose pitch glides from f0 to f1 with an exponential decay: drums, thuds, blips.
Buffer thump(double seconds, double f0, double f1, double half_life, double attack = 0.002) {
    // The glide is quick: from 160 to 55 Hz it has reached about 72 Hz after 0.1 s. With f1 above
    // f0 it rises, as in loot_select.
    Buffer b = tone(
        seconds, [=](double t) { return f1 + (f0 - f1) * std::exp(-t * 18.0); }, sine);
    multiply(b, [=](double t) { return decay_env(t, attack, half_life); });
    return b;
}

// Band-passed noise whose centre sweeps from f0 to f1 under a bell envelope: swings, whooshes.
Buffer whoosh(Noise& n, double seconds, double f0, double f1, double q, double peak_at = 0.5) {
    // The sweep is even in pitch, not in hertz: halfway from 500 to 1400 the centre is about 837,
    // their geometric mean. f0 must not be zero, and peak_at must lie strictly between 0 and 1,
    // since the bell divides by it on one side and by its remainder on the other.
    Buffer b = white_noise(seconds, n);
    bandpass(
        b, [=](double t) { return f0 * std::pow(f1 / f0, t / seconds); }, q);
    multiply(b, [=](double t) {
        const double x = t / seconds;
        // A t just past the end would make e negative, and a negative base with a fractional power
        // is NaN, hence the max below.
        const double e = x < peak_at ? x / peak_at : (1.0 - x) / (1.0 - peak_at);
        return float(std::pow(std::max(0.0, e), 1.6));
    });
    return b;
}

// Short filtered noise with a fast decay: clicks, cracks, rustles.
Buffer burst(Noise& n, double seconds, double low_cut, double high_cut, double half_life) {
    Buffer b = white_noise(seconds, n);
    // A cut of 0 leaves that filter out, as weapon_empty does for a click with no upper limit.
    // Running the low-pass twice makes the slope steeper.
    if (high_cut > 0) {
        lowpass(b, high_cut);
        lowpass(b, high_cut);
    }
    if (low_cut > 0) highpass(b, low_cut);
    multiply(b, [=](double t) { return decay_env(t, 0.0008, half_life); });
    return b;
}

// Inharmonic partials with their own decays: bells, clanks, metal rings.
Buffer ring(double seconds, double base, std::initializer_list<double> ratios, double half_life,
            double attack = 0.001) {
    Buffer out(size_t(frames(seconds)), 0.0f);
    int k = 0;
    for (double r : ratios) {
        Buffer p = tone(
            seconds, [=](double) { return base * r; }, sine);
        // Higher partials are shorter and softer: with a base of 1320, a ratio of 5.4 and a
        // half-life of 0.04, the third partial rings at 7128 Hz, has a half-life near 0.024 s and
        // is mixed at a third.
        const double hl = half_life / (1.0 + 0.35 * k);
        multiply(p, [=](double t) { return decay_env(t, attack, hl); });
        mix_into(out, p, 0.0, float(1.0 / (1.0 + k)));
        ++k;
    }
    return out;
}

// A soft musical note: triangle plus a quiet octave, gentle attack.
Buffer note(double seconds, double freq, double half_life, double attack = 0.01) {
    Buffer b = tone(
        seconds, [=](double) { return freq; }, triangle);
    Buffer o = tone(
        seconds, [=](double) { return freq * 2.0; }, sine);
    mix_into(b, o, 0.0, 0.35f);
    multiply(b, [=](double t) { return decay_env(t, attack, half_life); });
    return b;
}

// A brass-like note: a saw through a closing low-pass.
Buffer horn(double seconds, double freq, double attack, double release) {
    Buffer b = tone(
        seconds, [=](double t) { return freq * (1.0 + 0.004 * std::sin(t * 31.0)); }, saw);
    // A second saw half a percent sharp beats slowly against the first: at 220 Hz it runs at
    // 221.1, about one beat a second.
    Buffer c = tone(
        seconds, [=](double) { return freq * 1.005; }, saw);
    mix_into(b, c, 0.0, 0.6f);
    // The cutoffs follow the note, so low and high notes keep the same colour.
    lowpass(b, freq * 4.0);
    lowpass(b, freq * 5.0);
    multiply(b, [=](double t) { return adsr(t, attack, 0.12, 0.7, release, seconds); });
    return b;
}

// A creature's voice: a rough pulse through two formants with breath on top.
struct Voice {
    // Must be set, as calling an empty std::function throws. The voices below are filled by
    // position, so reordering these fields would change them without a compile error.
    std::function<double(double)> pitch;
    double f1 = 500, f2 = 1500, q = 4.0;
    double rough = 0.3;    // amplitude growl
    double growl_hz = 30;  // its rate
    double breath = 0.2;   // noise share
    double jitter = 0.02;  // pitch wobble
};

Buffer voice(Noise& n, double seconds, const Voice& v) {
    Noise wob(n.next());
    double drift = 0;
    Buffer src(size_t(frames(seconds)));
    double phase = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        const double t = double(i) / RATE;
        // A new random value is blended in every 441 samples, so the pitch drifts instead of
        // buzzing.
        if (i % 441 == 0) drift = 0.7 * drift + 0.3 * wob.white();
        const double f = v.pitch(t) * (1.0 + v.jitter * drift);
        // Phase is summed sample by sample, which keeps the wave continuous while the pitch moves;
        // computing it as f * t would jump whenever f changed.
        phase += f / RATE;
        phase -= std::floor(phase);
        double s = 2.0 * phase - 1.0;
        // The growl moves the level between 1 and 1 - rough: a rough of 0.7 swings from full down
        // to 0.3. Breath is added after it, so the noise stays steady.
        s *= 1.0 - v.rough * 0.5 * (1.0 + std::sin(2 * kPi * v.growl_hz * t));
        s += v.breath * n.white();
        src[i] = float(s);
    }
    // Two filters side by side on the same source, not one after the other, since a chain would
    // leave little but the overlap of the two bands.
    Buffer a = src, b = src;
    bandpass(
        a, [&](double) { return v.f1; }, v.q);
    bandpass(
        b, [&](double) { return v.f2; }, v.q);
    mix_into(a, b, 0.0, 0.7f);
    return a;
}

// Attack and release only: the sustain of 1.0 leaves the decay stage nothing to lower. The length
// comes from the buffer, so call this before mixing it into something longer.
void envelope(Buffer& b, double attack, double release) {
    const double len = seconds_of(b);
    multiply(b, [=](double t) { return adsr(t, attack, 0.0001, 1.0, release, len); });
}

// Levelling comes last, so gains in the builders set the balance between layers, not the final
// loudness. The closing fade takes a fifth of short sounds and 0.03 s of the rest: 0.02 s for a
// sound of 0.1 s.
Buffer finish(Buffer b, double seconds, double rms = kEventRmsDb) {
    fit_length(b, seconds);
    fade_edges(b, 0.001, std::min(0.03, seconds * 0.2));
    normalise(b, rms);
    return b;
}

// ---- one-shot events -------------------------------------------------------------------

Buffer make_event(const QString& id, double s) {
    // Seeding with the id gives each event a stream of its own, so changing the draws in one
    // branch leaves the others as they were.
    Noise n(id);
    Buffer out;
    auto add = [&](const Buffer& b, double at = 0.0, float gain = 1.0f) {
        mix_into(out, b, at, gain);
    };
    if (id == "ui_tap") {
        add(thump(s, 1500, 1300, 0.012));
    } else if (id == "ui_tab") {
        add(thump(s, 1100, 1000, 0.014));
        add(thump(s, 1650, 1500, 0.012), 0.045, 0.7f);
    } else if (id == "ui_confirm") {
        add(note(s, 659.3, 0.08));
        // Shortened by its own delay so that it ends with the event; s must be above 0.1.
        add(note(s - 0.1, 987.8, 0.1), 0.1);
    } else if (id == "ui_warning") {
        Buffer a = tone(
            0.2, [](double) { return 523.3; }, square);
        Buffer b = tone(
            0.25, [](double) { return 392.0; }, square);
        lowpass(a, 1400);
        lowpass(b, 1200);
        envelope(a, 0.005, 0.05);
        envelope(b, 0.005, 0.1);
        add(a);
        add(b, 0.2);
    } else if (id == "loot_select") {
        add(thump(s, 900, 1250, 0.03));
    } else if (id == "loot_deselect") {
        add(thump(s, 900, 600, 0.03));
    } else if (id == "loot_capacity_warning") {
        for (int k = 0; k < 2; ++k) {
            Buffer b = tone(
                0.16, [](double) { return 196.0; }, square);
            lowpass(b, 900);
            envelope(b, 0.004, 0.04);
            add(b, 0.2 * k);
        }
    } else if (id == "loot_food_water") {
        add(ring(0.25, 1320, {1.0, 2.76, 5.4}, 0.04));  // tin can clink
        Buffer slosh = white_noise(0.35, n);
        // The centre swings between 200 and 800 Hz about six times a second, which makes the noise
        // slosh.
        bandpass(
            slosh, [](double t) { return 500 + 300 * std::sin(t * 40); }, 3.0);
        multiply(slosh, [](double t) { return adsr(t, 0.05, 0.1, 0.5, 0.15, 0.35); });
        add(slosh, 0.04, 0.8f);
    } else if (id == "loot_medicine") {
        for (int k = 0; k < 9; ++k) {  // pills in a bottle
            // Drawn into locals first: C++ does not fix the order in which arguments are
            // evaluated, so several draws inside one call could come out differently between
            // compilers.
            const float gain = float(n.range(0.4, 1.0));
            const double at = 0.03 + 0.03 * k + n.range(0, 0.015);
            add(ring(0.05, n.range(2400, 3600), {1.0, 2.3}, 0.006), at, gain);
        }
    } else if (id == "loot_material") {
        add(ring(0.35, 180, {1.0, 2.1, 3.9}, 0.05));  // plank knock
        add(ring(0.3, 620, {1.0, 2.7, 5.1}, 0.05), 0.08, 0.6f);
        add(burst(n, 0.06, 300, 3000, 0.008), 0.0, 0.5f);
    } else if (id == "loot_ammo") {
        add(ring(0.2, 2100, {1.0, 2.4, 3.7}, 0.02));
        add(ring(0.2, 2600, {1.0, 2.2, 3.3}, 0.02), 0.09, 0.8f);
        add(burst(n, 0.03, 2000, 0, 0.004), 0.0, 0.4f);
    } else if (id == "loot_core") {
        const double notes[] = {523.3, 784.0, 1046.5, 1568.0};
        // Each note starts 0.1 s after the last and is shortened by as much, so all four run to
        // the end; s must be above 0.3.
        for (int k = 0; k < 4; ++k) {
            Buffer b = tone(
                s - 0.1 * k, [=](double t) { return notes[k] * (1.0 + 0.01 * std::sin(t * 38)); },
                sine);
            multiply(b, [](double t) { return decay_env(t, 0.01, 0.18); });
            add(b, 0.1 * k, 0.7f);
        }
        Buffer hum = tone(
            s, [](double) { return 110.0; }, saw);
        lowpass(hum, 400);
        multiply(hum, [=](double t) { return adsr(t, 0.1, 0.2, 0.5, 0.4, s); });
        add(hum, 0.0, 0.3f);
    } else if (id == "weapon_unarmed") {
        add(whoosh(n, s, 500, 1400, 1.6, 0.45));
    } else if (id == "weapon_blade") {
        add(whoosh(n, 0.25, 1800, 5200, 2.0, 0.55));
        add(ring(s - 0.12, 3150, {1.0, 1.48, 2.31}, 0.06), 0.12, 0.35f);
    } else if (id == "weapon_blunt") {
        add(whoosh(n, 0.36, 220, 700, 1.3, 0.6));
        add(thump(0.2, 140, 70, 0.03), 0.3, 0.6f);
    } else if (id == "weapon_pistol") {
        add(burst(n, 0.08, 800, 9000, 0.006));
        add(thump(0.3, 160, 55, 0.05), 0.0, 1.2f);
        Buffer tail = white_noise(s, n);
        lowpass(tail, 900);
        lowpass(tail, 900);
        multiply(tail, [](double t) { return decay_env(t, 0.01, 0.09); });
        add(tail, 0.0, 1.4f);
    } else if (id == "weapon_empty") {
        add(ring(0.06, 2800, {1.0, 2.2}, 0.006));
        add(burst(n, 0.03, 1500, 0, 0.003), 0.0, 0.7f);
        add(ring(0.08, 2300, {1.0, 2.6}, 0.008), 0.09, 0.8f);
    } else if (id == "impact_enemy") {
        add(thump(s, 130, 55, 0.04));
        add(burst(n, 0.15, 100, 1400, 0.02), 0.0, 1.3f);
    } else if (id == "impact_resident") {
        add(thump(s, 170, 70, 0.05));
        add(burst(n, 0.2, 200, 2200, 0.025), 0.0, 1.0f);
        // By position: pitch, formants at 600 and 1100, q 5, rough 0.2, growl 20 Hz, breath 0.35,
        // jitter 0.04.
        Voice grunt{[](double t) { return 150 - 40 * t; }, 600, 1100, 5.0, 0.2, 20, 0.35, 0.04};
        Buffer g = voice(n, 0.22, grunt);
        envelope(g, 0.01, 0.1);
        add(g, 0.03, 0.5f);
    } else if (id == "danger_dodge") {
        add(whoosh(n, 0.3, 700, 3200, 2.0, 0.4));
        add(note(0.3, 1760, 0.05), 0.2, 0.4f);
        add(note(0.25, 2349, 0.05), 0.26, 0.3f);
    } else if (id == "combat_enter") {
        add(thump(0.6, 120, 42, 0.14));
        add(thump(0.6, 120, 42, 0.14), 0.28, 0.9f);
        Buffer stab = horn(0.8, 110.0, 0.02, 0.4);
        Buffer stab2 = horn(0.8, 155.6, 0.02, 0.4);  // a tritone above: unease
        mix_into(stab, stab2, 0.0, 0.7f);
        add(stab, 0.3, 0.8f);
    } else if (id == "combat_victory") {
        const double notes[] = {261.6, 329.6, 392.0, 523.3};
        for (int k = 0; k < 4; ++k)
            add(horn(k == 3 ? 0.9 : 0.3, notes[k], 0.02, k == 3 ? 0.6 : 0.12), 0.16 * k);
        add(horn(0.9, 392.0, 0.02, 0.6), 0.48, 0.5f);
    } else if (id == "combat_retreat") {
        add(horn(0.45, 293.7, 0.03, 0.2));
        add(horn(0.7, 220.0, 0.03, 0.45), 0.4);
        for (int k = 0; k < 4; ++k) add(burst(n, 0.1, 80, 900, 0.02), 0.1 + 0.22 * k, 0.6f);
    } else if (id == "combat_defeat") {
        add(horn(0.7, 196.0, 0.05, 0.3));
        add(horn(0.7, 174.6, 0.05, 0.3), 0.5);
        add(horn(1.0, 146.8, 0.05, 0.8), 1.0);
        // White noise keeps little energy below 120 Hz, so the rumble needs three times the level
        // to be heard under the horns.
        Buffer rumble = white_noise(s, n);
        lowpass(rumble, 120);
        lowpass(rumble, 120);
        multiply(rumble, [=](double t) { return adsr(t, 0.3, 0.3, 0.8, 0.8, s); });
        add(rumble, 0.0, 3.0f);
    } else if (id == "departure") {
        for (int k = 0; k < 4; ++k) add(burst(n, 0.12, 90, 1200, 0.025), 0.08 + 0.24 * k, 0.9f);
        add(whoosh(n, 0.4, 900, 2500, 1.2, 0.5), 0.0, 0.4f);  // pack straps
        add(note(0.5, 392.0, 0.12), 0.55, 0.6f);
        add(note(0.45, 587.3, 0.14), 0.72, 0.6f);
    } else if (id == "travel_arrive") {
        add(note(0.6, 587.3, 0.14));
        add(note(0.7, 440.0, 0.2), 0.22);
    } else if (id.startsWith("search_")) {
        // The last digit sets density and pitch: search_2 gives 8 sounds, of which k = 0, 3 and 6
        // clatter and five rustle, under a sweep from 600 to 1800 Hz.
        const int v = id.right(1).toInt();
        for (int k = 0; k < 6 + v; ++k) {
            // Leaves 0.15 s free at the end, enough for the longest piece of 0.14 s.
            const double at = n.range(0.0, s - 0.15);
            if (k % 3 == 0)
                add(ring(0.12, n.range(400, 1400), {1.0, 2.4, 4.1}, 0.02), at, 0.6f);  // clatter
            else
                add(burst(n, 0.14, 600, 5000, 0.03), at, 0.8f);  // rustle
        }
        add(whoosh(n, 0.5, 300 * v, 900 * v, 1.0), 0.1, 0.4f);
    } else if (id == "return_pack") {
        add(thump(0.3, 110, 50, 0.05));
        add(burst(n, 0.2, 150, 2500, 0.05), 0.0, 0.8f);
        Buffer zip = white_noise(0.45, n);
        bandpass(
            zip, [](double) { return 3200.0; }, 2.0);
        // The first factor opens and shuts the noise 38 times a second, about 17 teeth in 0.45 s.
        multiply(zip, [](double t) {
            return float(0.5 + 0.5 * std::sin(t * 2 * kPi * 38)) *
                   adsr(t, 0.03, 0.1, 0.8, 0.1, 0.45);
        });
        add(zip, 0.35, 0.6f);
    } else if (id == "abandon") {
        add(whoosh(n, 0.7, 1600, 300, 1.2, 0.3));
        add(horn(0.6, 146.8, 0.04, 0.35), 0.35, 0.6f);
    } else if (id == "fireplace_ignite") {
        add(burst(n, 0.15, 2000, 9000, 0.03));  // the match
        Buffer roar = white_noise(s, n);
        lowpass(roar, 700);
        multiply(roar, [=](double t) { return adsr(t, 0.35, 0.2, 0.6, 0.5, s); });
        add(roar, 0.1, 1.4f);
        for (int k = 0; k < 8; ++k) {
            const float gain = float(n.range(0.3, 0.8));
            const double at = 0.3 + n.range(0, s - 0.4);
            add(burst(n, 0.03, 1500, 0, 0.004), at, gain);
        }
    } else if (id == "construction_start") {
        for (int k = 0; k < 3; ++k) {
            add(ring(0.3, 740 + 30 * k, {1.0, 2.8, 4.9}, 0.04), 0.28 * k);
            add(thump(0.15, 200, 90, 0.02), 0.28 * k, 0.6f);
        }
    } else if (id == "construction_complete") {
        add(ring(0.3, 760, {1.0, 2.8, 4.9}, 0.04));
        add(thump(0.15, 200, 90, 0.02), 0.0, 0.6f);
        add(note(1.0, 523.3, 0.25), 0.3, 0.6f);
        add(note(0.9, 659.3, 0.25), 0.4, 0.6f);
        add(note(0.8, 784.0, 0.3), 0.5, 0.6f);
    } else if (id == "gate_repair") {
        Buffer weld = white_noise(0.6, n);
        bandpass(
            weld, [](double t) { return 2500 + 600 * std::sin(t * 60); }, 1.5);
        Buffer buzz = tone(
            0.6, [](double) { return 100.0; }, saw);
        lowpass(buzz, 1500);
        // Mixed in before the random gain below, so hum and hiss sputter together.
        mix_into(weld, buzz, 0.0, 0.3f);
        multiply(weld, [&n](double) { return float(0.6 + 0.4 * std::abs(n.white())); });
        envelope(weld, 0.02, 0.1);
        add(weld, 0.0, 0.7f);
        add(ring(0.4, 320, {1.0, 2.3, 3.1, 4.7}, 0.08), 0.62);
    } else if (id == "threat_warning") {
        for (int k = 0; k < 2; ++k) {
            Buffer b = tone(
                0.6, [](double t) { return 440.0 - 110.0 * t / 0.6; }, triangle);
            // Running 5 Hz above the first all the way down, from 445 to 335 against 440 to 330,
            // it adds a steady beat of five a second.
            Buffer c = tone(
                0.6, [](double t) { return 445.0 - 110.0 * t / 0.6; }, saw);
            lowpass(c, 1200);
            mix_into(b, c, 0.0, 0.4f);
            envelope(b, 0.05, 0.2);
            add(b, 0.65 * k);
        }
    } else if (id == "threat_breach") {
        add(thump(0.9, 90, 35, 0.2), 0.0, 1.2f);
        add(ring(1.2, 210, {1.0, 1.93, 2.87, 4.2, 5.4}, 0.2), 0.0, 0.8f);
        add(burst(n, 0.4, 100, 3000, 0.06), 0.0, 0.8f);
        Buffer siren = tone(
            0.9, [](double t) { return 620.0 + 160.0 * std::sin(t * 2 * kPi * 2.2); }, square);
        lowpass(siren, 1600);
        envelope(siren, 0.05, 0.3);
        add(siren, 0.6, 0.35f);
    } else if (id == "radio_scan") {
        Buffer st = white_noise(s, n);
        bandpass(
            st, [=](double t) { return 800 + 2400 * t / s; }, 0.9);
        multiply(st, [=](double t) { return adsr(t, 0.1, 0.2, 0.6, 0.3, s); });
        add(st, 0.0, 0.9f);
        // The whistle climbs from 396 Hz to 1800 at 60 percent of the time, then falls back to
        // 1176, like a dial passing a station.
        Buffer whistle = tone(
            s, [=](double t) { return 1800 - 1300 * std::pow(t / s - 0.6, 2) * 3; }, sine);
        multiply(whistle, [=](double t) { return adsr(t, 0.3, 0.2, 0.5, 0.3, s); });
        add(whistle, 0.0, 0.3f);
        for (int k = 0; k < 5; ++k) {  // a faint signal: short and long beeps
            // Starts are 0.15 s apart, so a long beep of 0.12 leaves 0.03 s of quiet before the
            // next. The last one ends at 1.4 s.
            const double len = (k == 1 || k == 3) ? 0.12 : 0.05;
            Buffer beep = tone(
                len, [](double) { return 880.0; }, sine);
            envelope(beep, 0.004, 0.01);
            add(beep, 0.75 + 0.15 * k, 0.6f);
        }
    } else if (id == "visitor_arrival") {
        for (int k = 0; k < 3; ++k) {
            add(thump(0.25, 160, 95, 0.04), 0.22 * k);
            add(ring(0.25, 430, {1.0, 2.35, 3.6}, 0.05), 0.22 * k, 0.5f);
        }
        add(note(0.5, 523.3, 0.15), 0.75, 0.5f);
    } else if (id == "research_complete") {
        const double notes[] = {440.0, 554.4, 659.3, 880.0, 1108.7};
        for (int k = 0; k < 5; ++k) {
            Buffer b = tone(
                0.6, [=](double t) { return notes[k] * (1.0 + 0.02 * std::sin(t * 2 * kPi * 6)); },
                square);
            lowpass(b, 2500);
            multiply(b, [](double t) { return decay_env(t, 0.005, 0.1); });
            add(b, 0.12 * k, 0.5f);
        }
        add(note(0.8, 1760, 0.2), 0.6, 0.3f);
    } else if (id == "daily_settlement") {
        add(ring(s, 659.3, {1.0, 2.0, 2.76, 5.4}, 0.25));
        add(ring(s - 0.35, 523.3, {1.0, 2.0, 2.76, 5.4}, 0.3), 0.35);
    } else if (id == "ration_shortage") {
        add(note(0.5, 311.1, 0.15));
        add(note(0.6, 233.1, 0.2), 0.3);
        add(ring(0.3, 900, {1.0, 2.7, 5.2}, 0.03), 0.05, 0.4f);  // an empty tin
        add(ring(0.3, 1100, {1.0, 2.7, 5.2}, 0.03), 0.15, 0.3f);
    } else if (id == "item_use") {
        add(burst(n, 0.3, 800, 6000, 0.06), 0.0, 0.8f);
        add(note(0.35, 784.0, 0.1), 0.2, 0.5f);
    } else if (id == "goal_complete") {
        const double notes[] = {523.3, 659.3, 784.0, 1046.5};
        for (int k = 0; k < 4; ++k) add(note(s - 0.1 * k, notes[k], 0.25), 0.1 * k, 0.7f);
        add(ring(1.0, 2093, {1.0, 2.0, 3.0}, 0.2), 0.35, 0.2f);
    } else {
        // Returned before finish, so an unknown id stays empty rather than becoming silence of
        // length s.
        return Buffer();
    }
    return finish(out, s);
}

// ---- enemies -------------------------------------------------------------------------

Buffer make_call(const QString& enemy, bool attack, double s) {
    // Attack and encounter get separate streams, so the two calls of an enemy differ in their
    // noise too.
    Noise n(enemy + (attack ? "/attack" : "/encounter"));
    Buffer out;
    auto add = [&](const Buffer& b, double at = 0.0, float gain = 1.0f) {
        mix_into(out, b, at, gain);
    };
    // The envelope is laid on the voice alone, before mixing, so each utterance has its own attack
    // and release.
    auto voiced = [&](const Voice& v, double len, double at, float gain, double attack_s = 0.03,
                      double release = 0.2) {
        Buffer b = voice(n, len, v);
        envelope(b, attack_s, release);
        add(b, at, gain);
    };
    if (enemy == "wasteland_dog") {
        Voice growl{[](double) { return 95.0; }, 450, 1100, 3.0, 0.7, 28, 0.3, 0.05};
        // The bark drops from 420 to 312 Hz over its 0.18 s.
        Voice bark{[](double t) { return 420 - 600 * t; }, 900, 1900, 3.0, 0.2, 40, 0.35, 0.03};
        if (attack) {
            voiced(bark, 0.18, 0.0, 1.0f, 0.005, 0.08);
            add(burst(n, 0.05, 1000, 6000, 0.01), 0.2, 0.6f);  // the snap of teeth
            voiced(growl, 0.3, 0.25, 0.5f);
        } else {
            voiced(growl, 0.7, 0.0, 0.8f, 0.1, 0.2);
            voiced(bark, 0.18, 0.75, 1.0f, 0.005, 0.08);
            voiced(bark, 0.18, 1.0, 0.9f, 0.005, 0.08);
        }
    } else if (enemy == "echo_stalker") {
        // Clicks that come back from the walls, then a thin whine.
        const int clicks = attack ? 3 : 6;
        // Each click has two repeats, at 0.05 and 0.1 s, 200 Hz lower and half as loud each time;
        // the next click comes at 0.12 s, after the last repeat has begun.
        for (int k = 0; k < clicks; ++k)
            for (int e = 0; e < 3; ++e)
                add(ring(0.04, 2600 - 200 * e, {1.0, 1.7}, 0.006), 0.12 * k + 0.05 * e,
                    float(std::pow(0.5, e)));
        Voice whine{[=](double t) { return attack ? 900 + 400 * t : 700 + 300 * std::sin(t * 5); },
                    1400,
                    2800,
                    6.0,
                    0.1,
                    8,
                    0.15,
                    0.01};
        voiced(whine, attack ? 0.3 : 0.7, attack ? 0.25 : 0.65, 0.6f, 0.1, 0.2);
    } else if (enemy == "shadow_stalker") {
        Buffer hiss = white_noise(attack ? 0.45 : 1.2, n);
        bandpass(
            hiss, [](double t) { return 3000 + 1500 * t; }, 1.0);
        envelope(hiss, attack ? 0.02 : 0.3, 0.3);
        add(hiss, 0.0, 1.0f);
        Voice drone{[](double t) { return 70 + 10 * t; }, 300, 700, 4.0, 0.4, 12, 0.4, 0.03};
        voiced(drone, attack ? 0.4 : 1.2, 0.1, 0.7f, 0.2, 0.3);
    } else if (enemy == "spore_crawler") {
        // Wet bubbling and chitter.
        const int pops = attack ? 8 : 16;
        for (int k = 0; k < pops; ++k) {
            const float gain = float(n.range(0.4, 1.0));
            const double at = n.range(0, s - 0.1);
            const double end_pitch = n.range(600, 1400);
            add(thump(0.08, n.range(300, 700), end_pitch, 0.015, 0.004), at, gain);
        }
        Voice chitter{[](double) { return 45.0; }, 2200, 3600, 5.0, 0.9, 45, 0.2, 0.1};
        voiced(chitter, attack ? 0.35 : 0.8, attack ? 0.1 : 0.4, 0.5f);
    } else if (enemy == "nightwing_shrieker") {
        for (int k = 0; k < (attack ? 2 : 4); ++k)  // wing beats
            add(whoosh(n, 0.18, 200, 600, 1.0), 0.2 * k, 0.8f);
        Voice shriek{
            [=](double t) { return (attack ? 1900 : 1500) + 700 * std::sin(t * 9) + 500 * t; },
            2500,
            4200,
            3.0,
            0.15,
            60,
            0.3,
            0.02};
        voiced(shriek, attack ? 0.35 : 0.8, attack ? 0.1 : 0.5, 0.9f, 0.02, 0.2);
    } else if (enemy == "ironjaw_brute") {
        // The encounter wavers up to 95 Hz and ends near 59; the attack sinks from 85 to 77 over
        // its 0.4 s.
        Voice roar{[=](double t) { return attack ? 85 - 20 * t : 70 + 25 * std::sin(t * 3); },
                   380,
                   900,
                   3.5,
                   0.5,
                   25,
                   0.35,
                   0.04};
        voiced(roar, attack ? 0.4 : 1.2, 0.0, 1.0f, 0.08, 0.3);
        if (attack) {
            add(ring(0.3, 260, {1.0, 2.3, 3.6}, 0.05), 0.3, 0.7f);  // the iron jaw shuts
            add(thump(0.25, 120, 45, 0.05), 0.3, 0.8f);
        }
    } else if (enemy == "hollow_mother") {
        Voice wail{[=](double t) { return attack ? 260 - 80 * t : 170 + 40 * std::sin(t * 2.2); },
                   600,
                   1200,
                   6.0,
                   0.1,
                   5,
                   0.25,
                   0.015};
        // A copy with only the pitch replaced, one and a half times as high, a fifth above. In the
        // attack the interval holds; in the encounter the second sway runs one radian ahead, so
        // the two slide against each other.
        Voice wail2 = wail;
        wail2.pitch = [=](double t) {
            return 1.5 * (attack ? 260 - 80 * t : 170 + 40 * std::sin(t * 2.2 + 1));
        };
        voiced(wail, attack ? 0.5 : 1.3, 0.0, 0.8f, 0.2, 0.4);
        voiced(wail2, attack ? 0.5 : 1.3, 0.05, 0.5f, 0.2, 0.4);
        Buffer whisper = white_noise(s, n);
        bandpass(
            whisper, [](double t) { return 2500 + 1200 * std::sin(t * 13); }, 3.0);
        envelope(whisper, 0.2, 0.3);
        add(whisper, 0.0, 0.4f);
    } else if (enemy == "warped_warden") {
        // The drift tells the two calls apart: down 40 Hz a second in the attack, up 30 otherwise,
        // under the same fast wobble of 15 Hz.
        Voice groan{[=](double t) { return 110 + (attack ? -40 : 30) * t + 15 * std::sin(t * 37); },
                    500,
                    1300,
                    4.0,
                    0.6,
                    17,
                    0.2,
                    0.06};
        voiced(groan, attack ? 0.45 : 1.1, 0.0, 1.0f, 0.1, 0.3);
        Buffer scrape = white_noise(attack ? 0.4 : 0.8, n);
        bandpass(
            scrape, [](double t) { return 1800 + 900 * std::sin(t * 25); }, 6.0);
        envelope(scrape, 0.05, 0.2);
        add(scrape, attack ? 0.15 : 0.45, 0.6f);
    } else if (enemy == "eldritch_colossus") {
        Buffer sub = tone(
            s, [](double t) { return 38.0 + 4 * std::sin(t * 1.5); }, saw);
        lowpass(sub, 160);
        envelope(sub, attack ? 0.02 : 0.3, 0.3);
        add(sub, 0.0, 1.4f);
        // 98.0 and 103.8 are a semitone apart and grind against each other, while 146.8 is a fifth
        // over the lowest. All three draw from the same n in turn, so their breath differs.
        for (double f : {98.0, 103.8, 146.8}) {  // a chord that will not settle
            Voice v{[=](double t) { return f * (1.0 - 0.05 * t); },
                    420,
                    950,
                    3.0,
                    0.45,
                    11,
                    0.15,
                    0.02};
            voiced(v, attack ? 0.5 : 1.3, 0.05, 0.45f, 0.15, 0.3);
        }
        if (attack) add(thump(0.4, 80, 30, 0.1), 0.1, 1.0f);
    } else {
        return Buffer();
    }
    return finish(out, s);
}

// ---- loops ---------------------------------------------------------------------------

// Everything periodic in a loop has a whole number of cycles in its length; the noise is made
// seamless by cross-fading the overlap.
constexpr double kOverlap = 1.0;

struct Channel {
    Buffer b;
    Noise n;
    explicit Channel(const QString& seed) : n(seed) {}
};

Buffer rain_bed(Noise& n, double len, double low, double high, double drops_per_s,
                float drop_gain) {
    // Drops are mixed in after the filters, so they stay bright over the dulled bed. At 0 drops a
    // second only the bed is left, which is how the muffled rain indoors is made.
    Buffer b = white_noise(len, n);
    highpass(b, low);
    lowpass(b, high);
    lowpass(b, high * 1.5);
    const int drops = int(drops_per_s * len);
    for (int k = 0; k < drops; ++k) {
        const double end_pitch = n.range(1500, 3000);
        Buffer d = thump(0.03, n.range(2000, 5000), end_pitch, 0.004, 0.0005);
        const float gain = drop_gain * float(n.range(0.2, 1.0));
        mix_into(b, d, n.range(0, len - 0.03), gain);
    }
    return b;
}

Buffer wind_bed(Noise& n, double len, double centre, double swing, double loop_s, double q) {
    Buffer b = white_noise(len, n);
    // Drawn per call, so left and right gusts do not swell together.
    const double phase = n.real() * 2 * kPi;
    // Sweep and loudness are counted against loop_s, not len, with 1, 3 and 2 whole cycles, so the
    // overlap repeats the movement of the loop's start. The centre can drop by at most 1.4 times
    // swing and has to stay above zero: 700 with a swing of 400 never goes below 140.
    bandpass(
        b,
        [=](double t) {
            return centre + swing * std::sin(2 * kPi * t / loop_s + phase) +
                   0.4 * swing * std::sin(2 * kPi * 3 * t / loop_s + 2 * phase);
        },
        q);
    multiply(b, [=](double t) {
        return float(0.65 + 0.35 * std::sin(2 * kPi * 2 * t / loop_s + phase));
    });
    return b;
}

Buffer crackle(Noise& n, double len, double per_s) {
    Buffer b(size_t(frames(len)), 0.0f);
    const int count = int(per_s * len);
    for (int k = 0; k < count; ++k) {
        // 0.05 s is the longest burst, so none runs past the buffer.
        const double at = n.range(0, len - 0.05);
        // About one in eight is a pop: longer, lower and allowed to be louder.
        const bool pop = n.real() < 0.12;
        Buffer c =
            burst(n, pop ? 0.05 : 0.015, pop ? 400 : 1200, pop ? 5000 : 9000, pop ? 0.008 : 0.002);
        mix_into(b, c, at, float(n.range(0.2, pop ? 1.0 : 0.6)));
    }
    return b;
}

Buffer thunder(Noise& n, double len, double at, double size) {
    // A smaller size lowers the cutoffs, so the strike sounds duller: 0.6 gives 120 and 156 Hz.
    Buffer t = white_noise(len, n);
    lowpass(t, 200 * size);
    lowpass(t, 260 * size);
    Buffer out(size_t(frames(len)), 0.0f);
    multiply(t, [=](double x) {
        // Time counts from the strike, and everything before it is silenced. Both returns must be
        // float, as the lambda's type is deduced from them.
        const double u = x - at;
        if (u < 0) return 0.0f;
        return float(decay_env(u, 0.08, 0.7) * (0.7 + 0.3 * std::sin(u * 9)));
    });
    return t;
}

Buffer make_channel(const QStringList& subject, double loop_s, Noise& n) {
    const double len = loop_s + kOverlap;
    // value() gives an empty string for a missing part, so a subject without a second word is
    // treated as outside.
    const QString what = subject.value(0);
    const bool inside = subject.value(1) == QLatin1String("interior");
    Buffer out(size_t(frames(len)), 0.0f);
    auto add = [&](const Buffer& b, float gain) { mix_into(out, b, 0.0, gain); };
    if (what == "fireplace") {
        Buffer roar = white_noise(len, n);
        lowpass(roar, 350);
        lowpass(roar, 500);
        multiply(roar,
                 [=](double t) { return float(0.75 + 0.25 * std::sin(2 * kPi * 3 * t / loop_s)); });
        add(roar, 2.5f);
        add(crackle(n, len, 14), 1.0f);
    } else if (what == "combat") {
        // 55, 82.5 and 110.25 Hz make 660, 990 and 1323 cycles in 12 s; in a loop of 10 s the last
        // would be half a cycle out at the seam.
        for (double f : {55.0, 82.5, 110.25}) {  // whole cycles in 12 s
            Buffer d = tone(
                len, [=](double) { return f; }, saw);
            lowpass(d, 220);
            // f also serves as the phase, so the three drones swell at different moments.
            multiply(d, [=](double t) {
                return float(0.6 + 0.4 * std::sin(2 * kPi * t / loop_s * 2 + f));
            });
            add(d, 0.5f);
        }
        // Runs to len, not loop_s: in a 12 s loop the beats at 12.0 and 12.75 s fall where those
        // at 0 and 0.75 s come round again.
        for (double beat = 0; beat < len; beat += 0.75) {  // a slow heartbeat, 16 to the loop
            Buffer h = thump(0.25, 90, 45, 0.05);
            mix_into(out, h, beat, 0.8f);
            mix_into(out, h, beat + 0.22, 0.5f);
        }
        add(wind_bed(n, len, 500, 250, loop_s, 1.5), 0.5f);
    } else if (what == "clear") {
        add(wind_bed(n, len, inside ? 180 : 420, inside ? 60 : 200, loop_s, 1.2), 1.0f);
        if (inside) {
            Buffer hum = tone(
                len, [](double) { return 60.0; }, sine);  // the vent fan
            add(hum, 0.08f);
        } else {
            // With starts up to 0.8 s before loop_s and 0.6 s of ring, no creak crosses the seam.
            for (int k = 0; k < 3; ++k) {  // a far-off creak of loose metal
                Buffer c = ring(0.6, n.range(300, 500), {1.0, 1.5, 2.2}, 0.15, 0.08);
                mix_into(out, c, n.range(0.5, loop_s - 0.8), 0.08f);
            }
        }
    } else if (what == "rain" || what == "thunderstorm" || what == "acid_rain") {
        const double heavy = what == "thunderstorm" ? 1.4 : 1.0;
        if (inside) {
            Buffer muffled = rain_bed(n, len, 80, 500, 0, 0.0f);
            add(muffled, float(1.2 * heavy));
            for (int k = 0; k < int(loop_s * 1.2); ++k) {  // drips on the pipes
                Buffer d = ring(0.2, n.range(1400, 2200), {1.0, 2.3}, 0.03);
                mix_into(out, d, n.range(0, len - 0.2), 0.12f);
            }
        } else {
            add(rain_bed(n, len, 400, 6000, 30 * heavy, 0.25f), float(heavy));
        }
        if (what == "thunderstorm") {
            // The strikes sit at fixed times, so the loop has to run well past 6.2 s. Both
            // channels use the same times, and only the noise differs between them.
            add(thunder(n, len, 1.5, inside ? 0.6 : 1.0), inside ? 2.0f : 2.6f);
            add(thunder(n, len, 6.2, inside ? 0.5 : 0.8), inside ? 1.4f : 1.8f);
        }
        if (what == "acid_rain") {  // the fizz where it lands
            Buffer fizz = crackle(n, len, inside ? 30 : 90);
            highpass(fizz, 3000);
            add(fizz, inside ? 0.15f : 0.5f);
        }
    } else if (what == "snow") {
        add(wind_bed(n, len, inside ? 160 : 600, inside ? 40 : 250, loop_s, inside ? 1.5 : 2.5),
            1.0f);
        // A narrow second band near 1400 Hz whistles over the wind outdoors.
        if (!inside) add(wind_bed(n, len, 1400, 300, loop_s, 4.0), 0.25f);
    } else if (what == "fog") {
        add(wind_bed(n, len, inside ? 120 : 260, inside ? 30 : 80, loop_s, 1.0), 1.0f);
        for (int k = 0; k < 4; ++k) {  // slow drips in the damp
            Buffer d = ring(0.3, n.range(900, 1500), {1.0, 2.1}, 0.05);
            mix_into(out, d, n.range(0.2, loop_s - 0.4), inside ? 0.06f : 0.1f);
        }
    } else if (what == "dust_storm") {
        add(wind_bed(n, len, inside ? 220 : 700, inside ? 90 : 400, loop_s, inside ? 1.2 : 1.8),
            1.0f);
        Buffer grit = crackle(n, len, inside ? 25 : 120);
        highpass(grit, 2000);
        add(grit, inside ? 0.1f : 0.35f);
        if (inside) {  // the hatch rattles in the gusts
            for (int k = 0; k < 6; ++k) {
                Buffer r = ring(0.12, n.range(500, 800), {1.0, 2.6, 3.9}, 0.02);
                mix_into(out, r, n.range(0, len - 0.12), 0.15f);
            }
        }
    } else {
        return Buffer();
    }
    // One filter over the whole mix puts the walls around everything, drips and rattles included.
    // It has to come before make_loop: a filter starts from rest, which would mark the head of a
    // finished loop.
    if (inside) lowpass(out, 900);
    return make_loop(out, loop_s, kOverlap);
}

}  // namespace

Buffer event(const QString& id, double seconds) { return make_event(id, seconds); }

Buffer call(const QString& enemy_id, const QString& kind, double seconds) {
    // Checked here because make_call takes a bool and would treat anything else as an encounter.
    if (kind != QLatin1String("encounter") && kind != QLatin1String("attack")) return Buffer();
    return make_call(enemy_id, kind == QLatin1String("attack"), seconds);
}

// The seeds differ by side, so noise, gusts and drips spread out, while the drones and heartbeat,
// which use no noise, come out alike and stay in the middle. On false the two buffers have already
// been overwritten.
bool loop(const QStringList& subject, double seconds, Buffer& left, Buffer& right) {
    const QString seed = subject.join(QLatin1Char('/'));
    Noise nl(seed + QStringLiteral("/left"));
    Noise nr(seed + QStringLiteral("/right"));
    left = make_channel(subject, seconds, nl);
    right = make_channel(subject, seconds, nr);
    if (left.empty() || right.empty()) return false;
    // One gain for both channels keeps the stereo picture.
    Buffer both = left;
    both.insert(both.end(), right.begin(), right.end());
    const double before = rms_db(both);
    normalise(both, kLoopRmsDb, -3.0);
    // The gain is read back from what normalise did to the joined copy: from -30 to -22 dB is 8
    // dB, a factor of about 2.51.
    const float gain = float(std::pow(10.0, (rms_db(both) - before) / 20.0));
    scale(left, gain);
    scale(right, gain);
    return true;
}

}  // namespace sounds
