#pragma once
// Ogg Vorbis for the game's loops, through libvorbis itself so the build needs no command-line
// encoder. The generator encodes; the media test decodes to measure what the game will play.

#include <QByteArray>
#include <QString>

#include <vector>

namespace vorbis {

// Interleaves the channels (one or two of equal length, samples in [-1, 1]) into an Ogg Vorbis
// stream at 44.1 kHz. The stream serial is fixed so the bytes are the same on every run.
QByteArray encode(const std::vector<std::vector<float>>& channels, float quality = 0.4f);

struct Decoded {
    int rate = 0;
    std::vector<std::vector<float>> channels;
    QString error;  // empty when the stream decoded to its end
    bool ok() const { return error.isEmpty(); }
    size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};
Decoded decode(const QByteArray& bytes);

}  // namespace vorbis
