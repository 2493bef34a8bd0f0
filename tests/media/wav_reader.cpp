/*
 * Walks the chunks of a RIFF/WAVE byte array and splits its 16-bit PCM data into one float list
 * per channel. The format chunk has to come before the data, because its channel count and bit
 * depth decide how the data is read. The first data chunk ends the walk, and a failure leaves its
 * reason in the error text.
 */
#include "media/wav_reader.h"

#include <cstdint>

namespace {

// Bytes go through uint8_t first, as a signed char of 0xFF would smear ones over the higher bits.
// The caller guarantees that at + 3 is inside the array.
uint32_t u32(const QByteArray& b, qsizetype at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t u16(const QByteArray& b, qsizetype at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

}  // namespace

WavSound read_wav(const QByteArray& b) {
    WavSound wav;
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") {
        wav.error = QStringLiteral("not a RIFF/WAVE file");
        return wav;
    }
    int bits = 0, format = 0;
    bool have_format = false;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = qsizetype(u32(b, at + 4));
        const qsizetype body = at + 8;
        if (body + size > b.size()) {
            wav.error = QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
            return wav;
        }
        if (id == "fmt " && size >= 16) {
            format = u16(b, body);
            wav.channels = u16(b, body + 2);
            wav.rate = int(u32(b, body + 4));
            bits = u16(b, body + 14);
            have_format = true;
        } else if (id == "data") {
            if (!have_format || format != 1 || bits != 16 || wav.channels < 1) {
                wav.error = QStringLiteral("expected 16-bit PCM before the data");
                return wav;
            }
            // Whole frames only: 10 bytes of stereo give 10 / 4 = 2 frames, and the last 2 bytes
            // are ignored.
            const qsizetype frames = size / (2 * wav.channels);
            wav.samples.assign(size_t(wav.channels), std::vector<float>(size_t(frames)));
            for (qsizetype f = 0; f < frames; ++f)
                for (int c = 0; c < wav.channels; ++c)
                    wav.samples[size_t(c)][size_t(f)] =
                        float(int16_t(u16(b, body + (f * wav.channels + c) * 2))) / 32768.0f;
            return wav;
        }
        // Chunks start on even offsets, so a body of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    wav.error = QStringLiteral("no data chunk");
    return wav;
}
