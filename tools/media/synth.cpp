/*
 * Builds sounds as mono float buffers and turns finished ones into WAV bytes. Generators return a
 * new buffer, while filters, envelopes and gain steps change one in place, so a sound is a chain
 * of calls whose order matters. Every length in seconds goes through the same rounding, so buffers
 * made for equal times have equal sizes. Filters start from rest on each call. Random state lives
 * only in the noise source the caller passes, so the order of draws decides the samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
constexpr double kTau = 6.283185307179586;

// Each byte is mixed in before the multiply, so the order of letters counts. The cast to uint8_t
// keeps non-ASCII bytes from being sign-extended where char is signed, which would give another
// seed.
uint64_t fnv1a(const QByteArray& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (char c : bytes) {
        h ^= uint8_t(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Low byte first, as RIFF needs. The masks also write negative samples in two's complement: -2
// becomes FE FF.
void put16(QByteArray& out, int v) {
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}
void put32(QByteArray& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff));
}
}  // namespace

Noise::Noise(const QString& seed_name) : state_(fnv1a(seed_name.toUtf8())) {}

// The state only steps by a fixed odd number, so it visits all 2^64 values before repeating; the
// mixing below shapes the output and never feeds back.
uint64_t Noise::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so the largest
// result is just under 1.
double Noise::real() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

int frames(double seconds) { return int(std::lround(seconds * RATE)); }
double seconds_of(const Buffer& b) { return double(b.size()) / RATE; }

Buffer render(double seconds, const std::function<float(double, int)>& f) {
    Buffer b(size_t(frames(seconds)));
    for (size_t i = 0; i < b.size(); ++i) b[i] = f(double(i) / RATE, int(i));
    return b;
}

void lowpass(Buffer& b, double cutoff) {
    // Share of the gap to the input closed per sample: a cutoff of 1000 Hz gives about 0.133. A
    // lower cutoff gives a smaller share and a smoother result.
    const double a = 1.0 - std::exp(-kTau * cutoff / RATE);
    double y = 0;
    for (float& s : b) {
        y += a * (s - y);
        s = float(y);
    }
}

void highpass(Buffer& b, double cutoff) {
    const double a = 1.0 - std::exp(-kTau * cutoff / RATE);
    double low = 0;
    for (float& s : b) {
        // The low-passed signal must be updated before s is overwritten, since the output is the
        // input minus that low part.
        low += a * (s - low);
        s = float(s - low);
    }
}

void bandpass(Buffer& b, const std::function<double(double)>& centre, double q) {
    double low = 0, band = 0;
    const double damp = 1.0 / std::max(0.5, q);
    for (size_t i = 0; i < b.size(); ++i) {
        // The upper limit is 7350 Hz, where f comes to 2 sin(30°) = 1.
        const double fc = std::clamp(centre(double(i) / RATE), 20.0, RATE / 6.0);
        const double f = 2.0 * std::sin(kTau / 2.0 * fc / RATE);
        low += f * band;
        // Uses the low value just updated but the band value of the previous sample; swapping
        // these steps changes the filter.
        const double high = b[i] - low - damp * band;
        band += f * high;
        b[i] = float(band);
    }
}

// Phase counts cycles and adds up freq(t) / RATE, so a moving pitch bends without a jump.
// Computing freq(t) * t instead would click and drift.
Buffer tone(double seconds, const std::function<double(double)>& freq,
            const std::function<float(double)>& wave) {
    Buffer b(size_t(frames(seconds)));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] = wave(phase);
        phase += freq(double(i) / RATE) / RATE;
        // Wraps to one cycle, for falling phase too; triangle, saw and square are shaped for that
        // range only.
        phase -= std::floor(phase);
    }
    return b;
}

float sine(double phase) { return float(std::sin(kTau * phase)); }
float triangle(double phase) { return float(4.0 * std::abs(phase - 0.5) - 1.0); }
float saw(double phase) { return float(2.0 * phase - 1.0); }
float square(double phase) { return phase < 0.5 ? 1.0f : -1.0f; }

Buffer white_noise(double seconds, Noise& noise) {
    Buffer b(size_t(frames(seconds)));
    for (float& s : b) s = noise.white();
    return b;
}

// Zero attack or decay is fine, because its branch is then never taken and nothing is divided by
// zero.
float adsr(double t, double attack, double decay, double sustain, double release, double length) {
    if (t < 0 || t > length) return 0.0f;
    double v;
    if (t < attack)
        v = t / attack;
    else if (t < attack + decay)
        v = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    else
        v = sustain;
    const double rel_start = length - release;
    // The release scales whatever level is current, so one that begins during the decay still ends
    // at zero. With sustain 0.5, length 1 and release 0.2, t = 0.9 gives 0.5 * 0.5 = 0.25.
    if (t > rel_start && release > 0) v *= std::max(0.0, (length - t) / release);
    return float(v);
}

// Halves every half_life after the attack and never quite reaches zero, so a buffer cut during the
// tail ends on a small step unless it is faded.
float decay_env(double t, double attack, double half_life) {
    if (t < 0) return 0.0f;
    if (t < attack) return float(t / attack);
    return float(std::pow(0.5, (t - attack) / half_life));
}

void mix_into(Buffer& b, const Buffer& other, double offset, float gain) {
    // A negative offset counts as zero: the other sound then plays whole from the start, with
    // nothing trimmed.
    const size_t start = size_t(std::max(0, frames(offset)));
    if (b.size() < start + other.size()) b.resize(start + other.size(), 0.0f);
    for (size_t i = 0; i < other.size(); ++i) b[start + i] += other[i] * gain;
}

void scale(Buffer& b, float gain) {
    for (float& s : b) s *= gain;
}

void multiply(Buffer& b, const std::function<float(double)>& env) {
    for (size_t i = 0; i < b.size(); ++i) b[i] *= env(double(i) / RATE);
}

// The very first and last samples become exactly zero. Fades longer than the buffer are cut to its
// length, and where the two overlap their gains multiply.
void fade_edges(Buffer& b, double fade_in, double fade_out) {
    const size_t n = b.size();
    const size_t fi = std::min(n, size_t(frames(fade_in)));
    const size_t fo = std::min(n, size_t(frames(fade_out)));
    for (size_t i = 0; i < fi; ++i) b[i] *= float(i) / float(fi);
    for (size_t i = 0; i < fo; ++i) b[n - 1 - i] *= float(i) / float(fo);
}

void fit_length(Buffer& b, double seconds) { b.resize(size_t(frames(seconds)), 0.0f); }

double rms_db(const Buffer& b) {
    // Windows of 10 ms; the quiet ones (tails, gaps) do not count.
    const size_t w = 441;
    double sum = 0;
    size_t count = 0;
    for (size_t start = 0; start + w <= b.size(); start += w) {
        double s = 0;
        for (size_t i = start; i < start + w; ++i) s += double(b[i]) * b[i];
        s /= w;
        // Mean square 1e-5 is -50 dB. A remainder shorter than one window is not measured, so a
        // buffer under 441 samples reads as silent, -120.
        if (s > 1e-5) {
            sum += s;
            ++count;
        }
    }
    if (count == 0) return -120.0;
    return 10.0 * std::log10(sum / count);
}

double peak_db(const Buffer& b) {
    float p = 0;
    for (float s : b) p = std::max(p, std::abs(s));
    return p > 0 ? 20.0 * std::log10(p) : -120.0;
}

void normalise(Buffer& b, double target_rms_db, double max_peak_db) {
    const double rms = rms_db(b);
    // Catches the -120 that stands for silence, which would otherwise ask for an enormous gain.
    if (rms <= -119.0) return;
    double gain_db = target_rms_db - rms;
    const double peak = peak_db(b) + gain_db;
    // The peak limit wins over the target. RMS -30, target -18 and peak -10 give 12 dB of gain and
    // a peak of 2; against a limit of -1 the gain drops to 9, leaving RMS at -21.
    if (peak > max_peak_db) gain_db -= peak - max_peak_db;
    scale(b, float(std::pow(10.0, gain_db / 20.0)));
}

Buffer make_loop(const Buffer& b, double seconds, double overlap) {
    const size_t n = size_t(frames(seconds));
    const size_t o = size_t(frames(overlap));
    Buffer out(n, 0.0f);
    for (size_t i = 0; i < n; ++i) out[i] = i < b.size() ? b[i] : 0.0f;
    // Equal-power cross-fade: the material just past the end runs into the head.
    for (size_t i = 0; i < o && n + i < b.size(); ++i) {
        // At i = 0 the output is b[n] alone, the natural successor of the loop's last sample b[n -
        // 1]. The squared gains always add up to 1, which keeps noise-like material at an even
        // level.
        const double t = double(i) / double(o);
        const double fade_in = std::sin(t * kTau / 4.0);
        const double fade_out = std::cos(t * kTau / 4.0);
        out[i] = float(b[i] * fade_in + b[n + i] * fade_out);
    }
    return out;
}

Buffer halve_rate(const Buffer& b) {
    // Windowed sinc, cut-off at 0.45 of the new rate's band.
    constexpr int kTaps = 31;
    constexpr double kCut = 0.45 * 0.5;  // of the old rate
    double h[kTaps];
    double sum = 0;
    for (int k = 0; k < kTaps; ++k) {
        const double m = k - (kTaps - 1) / 2.0;
        // The middle tap takes the limit of the sinc, as the formula would be 0 / 0 there.
        const double sinc = m == 0 ? 2 * kCut : std::sin(kTau * kCut * m) / (3.141592653589793 * m);
        const double window = 0.42 - 0.5 * std::cos(kTau * k / (kTaps - 1)) +
                              0.08 * std::cos(2 * kTau * k / (kTaps - 1));
        h[k] = sinc * window;
        sum += h[k];
    }
    Buffer out((b.size() + 1) / 2);
    const int n = int(b.size());
    for (size_t o = 0; o < out.size(); ++o) {
        double acc = 0;
        for (int k = 0; k < kTaps; ++k) {
            // Centres the taps on input sample 2 * o, so the result is not delayed. Five samples
            // give three, centred on 0, 2 and 4; taps beyond either end count as silence.
            const int i = int(o) * 2 + k - (kTaps - 1) / 2;
            if (i >= 0 && i < n) acc += h[k] * b[size_t(i)];
        }
        // Dividing by the sum of the taps keeps a steady level unchanged.
        out[o] = float(acc / sum);
    }
    return out;
}

QByteArray wav_bytes(const Buffer& left, const Buffer* right, int rate) {
    const int channels = right ? 2 : 1;
    const uint32_t count = uint32_t(left.size());
    const uint32_t data_bytes = count * uint32_t(channels) * 2;
    QByteArray out;
    out.reserve(int(44 + data_bytes));
    out.append("RIFF");
    // The RIFF size leaves out its own field and the tag before it: 44 header bytes less 8.
    put32(out, 36 + data_bytes);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate) * uint32_t(channels) * 2);
    put16(out, channels * 2);
    put16(out, 16);
    out.append("data");
    put32(out, data_bytes);
    // Without the clamp, 1.1 would become 36044 and wrap to a negative sample in 16 bits.
    auto sample = [](float s) { return int(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); };
    for (uint32_t i = 0; i < count; ++i) {
        put16(out, sample(left[i]));
        // The left channel sets the length: a shorter right one is filled with silence, a longer
        // one is cut.
        if (right) put16(out, sample(i < right->size() ? (*right)[i] : 0.0f));
    }
    return out;
}

}  // namespace synth
