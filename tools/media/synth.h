#pragma once
// A small synthesizer for the game's sounds: float buffers at 44.1 kHz, oscillators, noise,
// filters and envelopes, and a 16-bit WAV writer. Everything is seeded, so a build always
// writes the same bytes.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace synth {

constexpr int RATE = 44100;

using Buffer = std::vector<float>;

// Deterministic noise and choices (splitmix64), seeded from a name. As with the painters' Rng,
// never two draws whose order C++ leaves open (two arguments of one call): draw into named
// locals first.
class Noise {
public:
    explicit Noise(const QString& seed_name);
    explicit Noise(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double real();  // [0, 1)
    double range(double a, double b) { return a + (b - a) * real(); }
    float white() { return float(real() * 2.0 - 1.0); }

private:
    uint64_t state_;
};

int frames(double seconds);
double seconds_of(const Buffer& b);

// Shapes over time t in seconds; sound functions build buffers sample by sample.
Buffer render(double seconds, const std::function<float(double t, int i)>& f);

// One-pole filters (cutoff in Hz), applied in place.
void lowpass(Buffer& b, double cutoff);
void highpass(Buffer& b, double cutoff);
// A resonant band-pass (state-variable), centre moving with centre(t) in Hz.
void bandpass(Buffer& b, const std::function<double(double t)>& centre, double q);

// Oscillators with a pitch that may move: phase is integrated from freq(t).
Buffer tone(double seconds, const std::function<double(double t)>& freq,
            const std::function<float(double phase)>& wave);
float sine(double phase);
float triangle(double phase);
float saw(double phase);
float square(double phase);

Buffer white_noise(double seconds, Noise& noise);

// Envelopes.
float adsr(double t, double attack, double decay, double sustain, double release, double length);
float decay_env(double t, double attack, double half_life);

// Mixing: b += other × gain, starting at offset seconds; b grows when needed.
void mix_into(Buffer& b, const Buffer& other, double offset = 0.0, float gain = 1.0f);
void scale(Buffer& b, float gain);
void multiply(Buffer& b, const std::function<float(double t)>& env);
void fade_edges(Buffer& b, double fade_in, double fade_out);
void fit_length(Buffer& b, double seconds);

// Loudness: RMS over the part louder than -50 dBFS, and the peak.
double rms_db(const Buffer& b);
double peak_db(const Buffer& b);
// Scales to the RMS target, then lowers the gain until the peak stays at or below peak_db.
void normalise(Buffer& b, double target_rms_db, double max_peak_db = -1.0);

// Makes a loop of exactly `seconds`: b must be longer by `overlap` seconds; its tail is
// cross-faded into its head so the last sample leads into the first.
Buffer make_loop(const Buffer& b, double seconds, double overlap);

// Half the rate for the one-shots the game keeps as WAV: a low-pass well under the new Nyquist
// limit, then every second sample (the first and the last kept, so a silent edge stays silent).
constexpr int WAV_RATE = RATE / 2;
Buffer halve_rate(const Buffer& b);

// Interleaved 16-bit PCM in a RIFF/WAVE file at `rate`; one or two channels of equal length.
QByteArray wav_bytes(const Buffer& left, const Buffer* right = nullptr, int rate = RATE);

}  // namespace synth
