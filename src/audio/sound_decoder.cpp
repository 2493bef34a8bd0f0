#include "audio/sound_decoder.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QBuffer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace sound_decoder {
namespace {

// Only a decoder that hangs ever meets this: a good file hands over its first buffer in
// milliseconds and the next ones as fast, so the guard counts from the last buffer.
constexpr int kDecodeGuardMs = 3000;

qint64 read_i64_le(const char* p) {
    qint64 v = 0;
    std::memcpy(&v, p, 8);
    return qFromLittleEndian(v);
}

struct Decoded {
    std::vector<float> samples;
    int sample_rate = 0;
    int channels = 0;
    bool ok = false;
};

// Appends one buffer, converted to float and folded to at most two channels.
void append_buffer(const QAudioBuffer& buffer, Decoded& out) {
    const QAudioFormat format = buffer.format();
    const int in_channels = format.channelCount();
    if (in_channels <= 0 || format.sampleRate() <= 0) return;
    if (out.channels == 0) {
        out.channels = std::min(in_channels, 2);
        out.sample_rate = format.sampleRate();
    }
    if (format.sampleRate() != out.sample_rate || std::min(in_channels, 2) != out.channels) return;

    const int bytes_per_sample = format.bytesPerSample();
    if (bytes_per_sample <= 0) return;
    const char* data = buffer.constData<char>();
    const qsizetype frames = buffer.frameCount();
    const qsizetype stride = static_cast<qsizetype>(bytes_per_sample) * in_channels;
    out.samples.reserve(out.samples.size() + static_cast<size_t>(frames * out.channels));
    for (qsizetype f = 0; f < frames; ++f) {
        const char* frame = data + f * stride;
        if (in_channels <= 2) {
            for (int c = 0; c < in_channels; ++c) {
                out.samples.push_back(format.normalizedSampleValue(frame + c * bytes_per_sample));
            }
        } else {
            // Fold the extra channels evenly into left (even) and right (odd).
            float left = 0.0f, right = 0.0f;
            int n_left = 0, n_right = 0;
            for (int c = 0; c < in_channels; ++c) {
                const float v = format.normalizedSampleValue(frame + c * bytes_per_sample);
                if (c % 2 == 0) {
                    left += v;
                    ++n_left;
                } else {
                    right += v;
                    ++n_right;
                }
            }
            out.samples.push_back(left / n_left);
            out.samples.push_back(right / n_right);
        }
    }
}

quint16 read_u16_le(const char* p) {
    quint16 v = 0;
    std::memcpy(&v, p, 2);
    return qFromLittleEndian(v);
}

quint32 read_u32_le(const char* p) {
    quint32 v = 0;
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}

// Offset of the Vorbis identification packet in the first Ogg page, or -1.
qsizetype vorbis_id_packet(const QByteArray& bytes) {
    if (bytes.size() < 27 || !bytes.startsWith("OggS")) return -1;
    const qsizetype packet = 27 + static_cast<unsigned char>(bytes[26]);
    if (bytes.size() < packet + 16 || bytes[packet] != '\x01' ||
        bytes.mid(packet + 1, 6) != "vorbis") {
        return -1;
    }
    return packet;
}

// The rate and channels the file declares, so the decoder can be asked for floats without
// resampling anything (it passes some integer formats, 24-bit among them, in a form Qt can't
// describe). A WAV whose header does not hold together is refused here: the platform's parser can
// sit on some of them until the guard gives up.
bool native_format(const QByteArray& bytes, int& rate, int& channels) {
    if (sniff_kind(bytes) == PcmSound::Kind::Wav) {
        bool have_format = false;
        for (qsizetype at = 12; at + 8 <= bytes.size();) {
            const quint32 size = read_u32_le(bytes.constData() + at + 4);
            const QByteArray id = bytes.mid(at, 4);
            if (id == "fmt ") {
                if (size < 16 || at + 8 + 16 > bytes.size()) return false;
                const quint16 tag = read_u16_le(bytes.constData() + at + 8);
                channels = read_u16_le(bytes.constData() + at + 10);
                rate = static_cast<int>(
                    std::min<quint32>(read_u32_le(bytes.constData() + at + 12), 0x7fffffff));
                const quint16 bits = read_u16_le(bytes.constData() + at + 22);
                const bool known_tag = tag == 1 || tag == 3 || tag == 0xfffe;
                const bool known_bits = bits == 8 || bits == 16 || bits == 24 || bits == 32;
                if (!known_tag || !known_bits || channels < 1 || channels > 16 || rate < 1000 ||
                    rate > 384000) {
                    return false;
                }
                have_format = true;
            } else if (id == "data") {
                return have_format;
            }
            at += 8 + static_cast<qsizetype>(size) + (size & 1);
        }
        return false;
    }
    const qsizetype packet = vorbis_id_packet(bytes);
    if (packet < 0) return false;
    channels = static_cast<unsigned char>(bytes[packet + 11]);
    rate = static_cast<int>(
        std::min<quint32>(read_u32_le(bytes.constData() + packet + 12), 0x7fffffff));
    return rate > 0 && channels > 0;
}

// Runs on the worker thread: the decoder delivers its buffers through that thread's event loop.
Decoded decode_on_this_thread(const QByteArray& bytes) {
    Decoded out;
    QByteArray copy = bytes;
    QBuffer source(&copy);
    source.open(QIODevice::ReadOnly);
    QAudioDecoder decoder;
    if (!decoder.isSupported()) return out;
    int rate = 0, channels = 0;
    const bool declared = native_format(bytes, rate, channels);
    if (!declared && sniff_kind(bytes) == PcmSound::Kind::Wav) return out;
    if (declared) {
        QAudioFormat format;
        format.setSampleFormat(QAudioFormat::Float);
        format.setSampleRate(rate);
        format.setChannelCount(std::min(channels, 2));
        decoder.setAudioFormat(format);
    }
    decoder.setSourceDevice(&source);

    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    bool failed = false;
    bool done = false;  // may come inside start(), before the loop runs
    const auto finish = [&](bool with_error) {
        failed = failed || with_error;
        done = true;
        loop.quit();
    };
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
        while (decoder.bufferAvailable()) append_buffer(decoder.read(), out);
        guard.start(kDecodeGuardMs);
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, [&] {
        while (decoder.bufferAvailable()) append_buffer(decoder.read(), out);
        finish(false);
    });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop,
                     [&](QAudioDecoder::Error) { finish(true); });
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] { finish(true); });
    decoder.start();
    if (decoder.error() != QAudioDecoder::NoError) return out;
    if (!done) {
        guard.start(kDecodeGuardMs);
        loop.exec();
    }
    decoder.stop();
    out.ok = !failed && out.channels > 0 && !out.samples.empty();
    return out;
}

}  // namespace

PcmSound::Kind sniff_kind(const QByteArray& bytes) {
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE") {
        return PcmSound::Kind::Wav;
    }
    // The first page carries the identification packet: 0x01 "vorbis" right after the header.
    return vorbis_id_packet(bytes) >= 0 ? PcmSound::Kind::OggVorbis : PcmSound::Kind::Other;
}

qint64 ogg_declared_frames(const QByteArray& bytes) {
    // The last page: "OggS" at version 0 whose segment table and body end the file. A bare search
    // for "OggS" could land inside the compressed data of that page.
    for (qsizetype at = bytes.lastIndexOf("OggS"); at >= 0;
         at = at > 0 ? bytes.lastIndexOf("OggS", at - 1) : -1) {
        if (bytes.size() < at + 27 || bytes[at + 4] != '\0') continue;
        const int segments = static_cast<unsigned char>(bytes[at + 26]);
        if (bytes.size() < at + 27 + segments) continue;
        qsizetype body = 0;
        for (int i = 0; i < segments; ++i) body += static_cast<unsigned char>(bytes[at + 27 + i]);
        if (at + 27 + segments + body != bytes.size()) continue;
        const qint64 granule = read_i64_le(bytes.constData() + at + 6);
        return granule >= 0 ? granule : -1;
    }
    return -1;
}

bool has_sound_header(const QByteArray& bytes) {
    int rate = 0, channels = 0;
    return native_format(bytes, rate, channels);
}

SoundRef decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return nullptr;
    Decoded decoded;
    QThread* worker = QThread::create([&] { decoded = decode_on_this_thread(bytes); });
    worker->start();
    worker->wait();
    delete worker;
    if (!decoded.ok) return nullptr;

    auto sound = std::make_shared<PcmSound>();
    sound->kind = sniff_kind(bytes);
    sound->sample_rate = decoded.sample_rate;
    sound->channels = decoded.channels;
    sound->samples = std::move(decoded.samples);
    if (sound->kind == PcmSound::Kind::OggVorbis) {
        // The decoder may hand back a padding frame or two past the stream's end; a loop has to
        // wrap exactly at the declared length to stay seamless.
        const qint64 declared = ogg_declared_frames(bytes);
        if (declared > 0 && declared < sound->frame_count()) {
            sound->samples.resize(static_cast<size_t>(declared * sound->channels));
        }
    }
    return sound;
}

}  // namespace sound_decoder
