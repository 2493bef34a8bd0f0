#include "media_make.h"

#include "painters.h"
#include "pixel_finish.h"
#include "sounds.h"
#include "vorbis_codec.h"

#include <QBuffer>
#include <QImageWriter>

namespace media {

namespace {

// The pixel grid of each family: full-screen pictures share one grid, people and creatures a
// finer one so faces read; icons are seen small, so they keep the most detail.
art::PixelFinish finish_for(const MediaEntry& e) {
    const QString& k = e.kind;
    // Particles are sprites the view scales and tints; blocks would show as squares of mist.
    if (k == QLatin1String("particle")) return {1, 256, false};
    if (k == QLatin1String("icon")) return {2, 64, true};
    if (k == QLatin1String("portrait")) return {4, 64, true};
    if (k == QLatin1String("figure") || k == QLatin1String("monster")) return {4, 48, true, true};
    if (k == QLatin1String("sleeper")) return {4, 48, true};
    return {3, 128, true, false, 10};  // rooms, surfaces, the outside, places, the map
}

QByteArray png_bytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);  // for PNG: the strongest compression
    return writer.write(image) ? bytes : QByteArray();
}

}  // namespace

std::vector<std::vector<float>> sound_channels(const MediaEntry& entry) {
    synth::Buffer left, right;
    if (entry.kind == QLatin1String("sfx")) {
        left = sounds::event(entry.subject_at(0), entry.seconds);
    } else if (entry.kind == QLatin1String("call")) {
        left = sounds::call(entry.subject_at(0), entry.subject_at(1), entry.seconds);
    } else if (entry.kind == QLatin1String("loop")) {
        if (!sounds::loop(entry.subject, entry.seconds, left, right)) left.clear();
    }
    if (left.empty()) return {};
    if (right.empty()) return {left};
    return {left, right};
}

QByteArray make(const MediaEntry& entry) {
    if (entry.is_picture()) {
        const QImage image = art::paint(entry);
        if (image.isNull() || image.size() != entry.size) return {};
        return png_bytes(art::pixel_finish(image, finish_for(entry)));
    }
    const auto channels = sound_channels(entry);
    if (channels.empty()) return {};
    if (entry.is_ogg()) return vorbis::encode(channels, 0.1f);
    // One-shots are short and bright enough at half the rate, and half the size.
    const synth::Buffer mono = synth::halve_rate(channels[0]);
    return synth::wav_bytes(mono, nullptr, synth::WAV_RATE);
}

}  // namespace media
