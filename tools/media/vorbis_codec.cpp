/*
 * Converts between float channels and an Ogg Vorbis stream held in memory. Encoding feeds short
 * blocks to libvorbis, puts the resulting packets into an Ogg stream and appends each page to the
 * output bytes. Decoding lets vorbisfile read the caller's bytes through callbacks and gathers
 * samples per channel. Encoding signals refusal with an empty array, decoding with an error text.
 */
#include "vorbis_codec.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace vorbis {

namespace {

constexpr int kRate = 44100;
constexpr int kSerial = 17;
constexpr int kBlock = 1024;

// A page only points into memory owned by the Ogg stream, so it must be copied before the next
// call on that stream.
void append_page(QByteArray& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), int(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), int(page.body_len));
}

// Borrows the bytes and does not own them, so they must outlive the reader; the callbacks share
// its position.
struct Reader {
    const QByteArray* bytes;
    qint64 at = 0;
};

// Follows fread: it returns whole items read, fewer near the end, and 0 once nothing is left.
size_t read_cb(void* ptr, size_t size, size_t count, void* source) {
    auto* r = static_cast<Reader*>(source);
    const qint64 want = qint64(size * count);
    const qint64 n = std::min(want, qint64(r->bytes->size()) - r->at);
    if (n <= 0) return 0;
    std::memcpy(ptr, r->bytes->constData() + r->at, size_t(n));
    r->at += n;
    return size_t(n) / size;
}

int seek_cb(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<Reader*>(source);
    qint64 to = offset;
    if (whence == SEEK_CUR) to += r->at;
    if (whence == SEEK_END) to += r->bytes->size();
    // The position just past the last byte is allowed, because vorbisfile seeks to the end to
    // learn the length. A refused seek leaves the position unchanged.
    if (to < 0 || to > r->bytes->size()) return -1;
    r->at = to;
    return 0;
}

long tell_cb(void* source) { return long(static_cast<Reader*>(source)->at); }

}  // namespace

QByteArray encode(const std::vector<std::vector<float>>& channels, float quality) {
    if (channels.empty() || channels.size() > 2) return {};
    const int count = int(channels.size());
    const size_t frames = channels[0].size();
    // The copy loop below takes the same range from every channel, so a shorter one would be read
    // past its end.
    for (const auto& c : channels)
        if (c.size() != frames) return {};

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, count, kRate, quality) != 0) {
        // Only info has been set up at this point, so it is all there is to clear.
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    QByteArray out;
    ogg_packet header, header_comment, header_code;
    // The three headers must be first in the stream, in this order. Flushing them right away makes
    // the audio start on a fresh page, as Vorbis requires.
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);

    bool done = false;
    size_t at = 0;
    while (!done) {
        // 2500 frames go in as 1024, 1024 and 452, then a pass with n = 0. Empty channels go
        // straight to that last pass.
        const size_t n = std::min<size_t>(kBlock, frames - at);
        if (n == 0) {
            // Writing zero samples tells the encoder that the input has ended, so the loop below
            // can draw out what it still holds and mark the last packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (int c = 0; c < count; ++c)
                std::copy_n(channels[size_t(c)].data() + at, n, buffer[c]);
            vorbis_analysis_wrote(&dsp, int(n));
            at += n;
        }
        // One write may yield no block or several, since the encoder picks its own block sizes;
        // drain it before writing more.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) append_page(out, page);
            }
        }
        if (n == 0) done = true;  // the end was written; the flush below sends the rest
    }
    while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);

    // The block and dsp state refer to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

Decoded decode(const QByteArray& bytes) {
    Decoded result;
    Reader reader{&bytes};
    OggVorbis_File file;
    // No close callback, because the bytes belong to the caller. Having seek and tell makes the
    // stream seekable for vorbisfile.
    const ov_callbacks callbacks{read_cb, seek_cb, nullptr, tell_cb};
    // When opening fails, vorbisfile cleans up after itself, so ov_clear is needed only after
    // success.
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
        result.error = QStringLiteral("not an Ogg Vorbis stream");
        return result;
    }
    const vorbis_info* info = ov_info(&file, -1);
    result.rate = int(info->rate);
    result.channels.resize(size_t(info->channels));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // A positive n is frames per channel, often fewer than asked for; 0 is the end and a
        // negative value an error. Samples gathered before an error stay in the result. The pcm
        // memory belongs to vorbisfile, hence the copy on each pass.
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            result.error = QStringLiteral("damaged stream");
            break;
        }
        for (size_t c = 0; c < result.channels.size(); ++c)
            result.channels[c].insert(result.channels[c].end(), pcm[c], pcm[c] + n);
    }
    ov_clear(&file);
    return result;
}

}  // namespace vorbis
