/*
 * Builds test sounds in memory and measures rendered ones. A tone starts as interleaved floats
 * from sine(), becomes file bytes in wav_bytes() or ogg_vorbis_bytes(), and is put under a
 * temporary data root by MediaRoot::write(). The measuring functions expect a single channel, so
 * stereo mixer output goes through channel_of() first. MediaRoot changes the static GameData root,
 * so two of them alive at once would affect each other: the first destroyed switches the root back
 * for both.
 */
#include "audio/audio_fixtures.h"

#include "common/game_data.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace audio_fixtures {
namespace {

// WAV fields are little-endian. Converting v first puts its bytes in file order on any host, so
// they can be appended as they lie in memory.
void put_u16(QByteArray& out, quint16 v) {
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 2);
}

void put_u32(QByteArray& out, quint32 v) {
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 4);
}

// The page only points into memory owned by libogg, so header and body are copied out before the
// next call on the stream.
void append_page(QByteArray& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

std::vector<float> sine(double frequency, double seconds, int sample_rate, double amplitude,
                        int channels) {
    // Rounds to the nearest frame: 0.05 s at 22050 Hz is 1102.5, which gives 1103 frames.
    const auto frames = static_cast<size_t>(std::llround(seconds * sample_rate));
    std::vector<float> out(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f) {
        const double v = amplitude * std::sin(2.0 * std::numbers::pi * frequency *
                                              static_cast<double>(f) / sample_rate);
        for (int c = 0; c < channels; ++c) out[f * channels + c] = static_cast<float>(v);
    }
    return out;
}

QByteArray wav_bytes(const std::vector<float>& samples, int sample_rate, int channels, int bits,
                     bool float_samples) {
    // Must come before bytes_per_sample is worked out, since the header sizes below depend on it.
    if (float_samples) bits = 32;
    const int bytes_per_sample = bits / 8;
    QByteArray data;
    data.reserve(static_cast<qsizetype>(samples.size()) * bytes_per_sample);
    for (float s : samples) {
        // Without the clamp a sample beyond full scale would wrap round in the integer casts and
        // turn into a loud click.
        const double v = std::clamp(static_cast<double>(s), -1.0, 1.0);
        if (float_samples) {
            float f = static_cast<float>(v);
            quint32 raw = 0;
            std::memcpy(&raw, &f, 4);
            put_u32(data, raw);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: -1.0 becomes 1, 0.0 becomes 128
            // and 1.0 becomes 255.
            data.append(static_cast<char>(static_cast<quint8>(std::lround(v * 127.0) + 128)));
        } else if (bits == 16) {
            put_u16(data, static_cast<quint16>(static_cast<qint16>(std::lround(v * 32767.0))));
        } else {
            // Three bytes, lowest first, so bits has to be 24 here. 0.5 scales to 4194304
            // (0x400000) and is written 00 00 40.
            const qint32 i = static_cast<qint32>(std::lround(v * 8388607.0));
            data.append(static_cast<char>(i & 0xff));
            data.append(static_cast<char>((i >> 8) & 0xff));
            data.append(static_cast<char>((i >> 16) & 0xff));
        }
    }
    QByteArray out("RIFF");
    // Counts what follows this field: 4 bytes of "WAVE", 24 of the fmt chunk, 8 of the data
    // chunk's header, then the samples.
    put_u32(out, static_cast<quint32>(36 + data.size()));
    out.append("WAVEfmt ");
    put_u32(out, 16);
    // Format tag 3 is IEEE float, 1 is integer PCM.
    put_u16(out, float_samples ? 3 : 1);
    put_u16(out, static_cast<quint16>(channels));
    put_u32(out, static_cast<quint32>(sample_rate));
    put_u32(out, static_cast<quint32>(sample_rate * channels * bytes_per_sample));
    put_u16(out, static_cast<quint16>(channels * bytes_per_sample));
    put_u16(out, static_cast<quint16>(bits));
    out.append("data");
    put_u32(out, static_cast<quint32>(data.size()));
    out.append(data);
    return out;
}

QByteArray ogg_vorbis_bytes(const std::vector<float>& samples, int sample_rate, int channels) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, sample_rate, 0.5f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 17);

    QByteArray out;
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    // The headers are flushed instead of waiting for a full page, because Vorbis audio has to
    // begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);

    // Takes every block the encoder has ready and emits full pages only; a partly filled page
    // waits for a later call or the last flush.
    const auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) append_page(out, page);
            }
        }
    };
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    constexpr size_t kChunk = 1024;
    for (size_t start = 0; start < frames; start += kChunk) {
        const size_t n = std::min(kChunk, frames - start);
        // libvorbis wants one array per channel, so the interleaved samples are split here. The
        // last chunk may be short: 2500 frames go in as 1024, 1024 and 452.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (size_t f = 0; f < n; ++f) {
            for (int c = 0; c < channels; ++c) buffer[c][f] = samples[(start + f) * channels + c];
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Zero frames mark the end of the stream. Without it the encoder would keep the tail of the
    // sound in its buffer.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);

    // The block and the dsp state refer to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

QByteArray short_wav(double seconds) {
    return wav_bytes(sine(660.0, seconds, 22050, 0.25), 22050, 1);
}

std::vector<float> channel_of(const std::vector<float>& stereo, int channel) {
    std::vector<float> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[i * 2 + channel];
    return out;
}

double frequency_of(const std::vector<float>& signal, int sample_rate) {
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < signal.size(); ++i) {
        // Strict on the left only, so a sample of exactly zero counts once and the divisor below
        // is never zero. From -0.25 to 0.75 the crossing lies 0.25 of a sample after i - 1.
        if (signal[i - 1] < 0.0f && signal[i] >= 0.0f) {
            const double t =
                static_cast<double>(i - 1) + signal[i - 1] / (signal[i - 1] - signal[i]);
            if (first < 0.0) first = t;
            last = t;
            ++crossings;
        }
    }
    // One crossing spans no period, and last - first would be zero.
    if (crossings < 2) return 0.0;
    return (crossings - 1) * static_cast<double>(sample_rate) / (last - first);
}

double rms_of(const std::vector<float>& signal) {
    if (signal.empty()) return 0.0;
    double sum = 0.0;
    for (float s : signal) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(signal.size()));
}

// Silence and an empty signal both give minus infinity.
double rms_db(const std::vector<float>& signal) { return 20.0 * std::log10(rms_of(signal)); }

double max_step_of(const std::vector<float>& signal) {
    double step = 0.0;
    for (size_t i = 1; i < signal.size(); ++i) {
        step = std::max(step, std::fabs(static_cast<double>(signal[i]) - signal[i - 1]));
    }
    return step;
}

MediaRoot::MediaRoot() { GameData::set_root(dir_.path()); }

// Runs before dir_ is destroyed, so the data root never points at a directory already deleted.
MediaRoot::~MediaRoot() { test_paths::use_source_data(); }

void MediaRoot::write(const QString& relative_path, const QByteArray& bytes) {
    const QString full = dir_.path() + QLatin1Char('/') + relative_path;
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

void MediaRoot::remove(const QString& relative_path) {
    QFile::remove(dir_.path() + QLatin1Char('/') + relative_path);
}

}  // namespace audio_fixtures
