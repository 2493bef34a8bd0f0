#pragma once
// Sounds made in the test: tones written as WAV or Ogg Vorbis bytes, a temporary data root to put
// them under "assets/game/audio/...", and measures of what the mixer renders.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace audio_fixtures {

// Interleaved samples of a sine in every channel, -1..1.
std::vector<float> sine(double frequency, double seconds, int sample_rate, double amplitude,
                        int channels = 1);
// A PCM WAV file: 8, 16 or 24-bit integers, or 32-bit floats.
QByteArray wav_bytes(const std::vector<float>& samples, int sample_rate, int channels,
                     int bits = 16, bool float_samples = false);
// An Ogg Vorbis file encoded with libvorbis.
QByteArray ogg_vorbis_bytes(const std::vector<float>& samples, int sample_rate, int channels);
// A short quiet tone, the stand-in for any one-shot sound.
QByteArray short_wav(double seconds = 0.05);

// Every channel `channel` of interleaved stereo output.
std::vector<float> channel_of(const std::vector<float>& stereo, int channel);
// Rising zero crossings, interpolated between samples, over the span they cover.
double frequency_of(const std::vector<float>& signal, int sample_rate);
double rms_of(const std::vector<float>& signal);
double rms_db(const std::vector<float>& signal);
// The largest step between two neighbouring samples (a click shows as a jump).
double max_step_of(const std::vector<float>& signal);

// A temporary game data root; the source tree's data root comes back when it goes.
class MediaRoot {
public:
    MediaRoot();
    ~MediaRoot();
    MediaRoot(const MediaRoot&) = delete;
    MediaRoot& operator=(const MediaRoot&) = delete;

    void write(const QString& relative_path, const QByteArray& bytes);
    void remove(const QString& relative_path);
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace audio_fixtures
