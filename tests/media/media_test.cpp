// The game's media as kept under assets/game: every file the manifest, the data and the code's
// tables name exists, decodes, has its size, looks or sounds like a usable asset, and is what
// tools/media makes from its sources today.

#include "media/wav_reader.h"
#include "media_make.h"
#include "media_manifest.h"
#include "vorbis_codec.h"

#include "common/game_data.h"
#include "main/resident_roster_tables.h"
#include "shelter/resident_task_controller.h"
#include "support/test_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const MediaManifest& manifest() {
    static const MediaManifest m = read_media_manifest(QStringLiteral(QUORVANE_MEDIA_MANIFEST));
    return m;
}

QString game_path(const MediaEntry& e) { return QStringLiteral("assets/game/") + e.path; }

QByteArray media_bytes(const QString& path) {
    bool found = false;
    const QByteArray bytes = GameData::read_bytes(path, &found);
    return found ? bytes : QByteArray();
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect used_rect(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(row[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

double opaque_share(const QImage& image, const QRect& area) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    qint64 opaque = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3, ++all)
            if (qAlpha(img.pixel(x, y)) == 255) ++opaque;
    return all ? double(opaque) / double(all) : 0.0;
}

double rms_db(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? 10.0 * std::log10(std::max(1e-12, sum / double(to - from))) : -120.0;
}

// A loop is seamless when the step from its last sample back to its first is no bigger than
// the steps inside it.
void expect_seamless(const WavSound& wav, const QString& what) {
    for (const auto& ch : wav.samples) {
        std::vector<float> steps;
        for (size_t i = 1; i < ch.size(); ++i) steps.push_back(std::abs(ch[i] - ch[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float typical = steps[steps.size() * 999 / 1000];
        const float seam = std::abs(ch.front() - ch.back());
        EXPECT_LE(seam, std::max(0.02f, typical)) << qPrintable(what);
    }
}

// Every string under a record that names a file of the game's media.
void collect_media(const Record& r, QStringList& out) {
    if (r.is_string()) {
        const QString s = QString::fromStdString(r.get<std::string>());
        if (s.startsWith(QLatin1String("assets/"))) out << s;
    } else if (r.is_array() || r.is_object()) {
        for (const auto& item : r) collect_media(item, out);
    }
}

}  // namespace

TEST(MediaManifest, ListsTheGameMediaOnce) {
    ASSERT_TRUE(manifest().ok()) << qPrintable(manifest().error);
    int events = 0, pictures = 0;
    for (const MediaEntry& e : manifest().entries) {
        if (e.kind == QLatin1String("sfx")) ++events;
        if (e.is_picture()) ++pictures;
        EXPECT_FALSE(e.subject.isEmpty()) << qPrintable(e.path);
    }
    EXPECT_EQ(events, 44);
    EXPECT_GT(pictures, 100);
}

TEST(MediaManifest, RejectsBadLines) {
    EXPECT_FALSE(parse_media_manifest("items/a.png icon\n").ok());
    EXPECT_FALSE(parse_media_manifest("items/a.png icon 12s item a\n").ok());
    EXPECT_FALSE(parse_media_manifest("audio/a.wav sfx 12x12 a\n").ok());
    EXPECT_FALSE(parse_media_manifest("items/a.png icon 8x8 a\nitems/a.png icon 8x8 a\n").ok());
    const MediaManifest ok =
        parse_media_manifest("# note\n\nitems/a.png icon 8x9 item a\naudio/b.wav sfx 0.5s b\n");
    ASSERT_TRUE(ok.ok());
    ASSERT_EQ(ok.entries.size(), 2);
    EXPECT_EQ(ok.entries[0].size, QSize(8, 9));
    EXPECT_EQ(ok.entries[1].seconds, 0.5);
}

TEST(KeptMedia, PicturesDecodeAtTheirSizeAndShape) {
    for (const MediaEntry& e : manifest().entries) {
        if (!e.is_picture()) continue;
        SCOPED_TRACE(e.path.toStdString());
        const QByteArray bytes = media_bytes(game_path(e));
        ASSERT_FALSE(bytes.isEmpty());
        const QImage img = QImage::fromData(bytes, "PNG");
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), e.size);
        const QRect all = img.rect();
        const QRect used = used_rect(img);
        ASSERT_FALSE(used.isEmpty());
        if (e.stands()) {
            // Feet on the bottom row, and a figure that fills most of the height.
            EXPECT_GE(used.bottom(), img.height() - 3);
            EXPECT_GT(used.height(), img.height() * 0.6);
            EXPECT_LT(opaque_share(img, all), 0.75);
        } else if (e.kind == QLatin1String("sleeper") || e.kind == QLatin1String("icon") ||
                   e.kind == QLatin1String("particle")) {
            EXPECT_GT(used.width() * used.height(), all.width() * all.height() / 5);
            EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
        } else if (e.kind == QLatin1String("room")) {
            // The sky is left to the surface picture; the room below is solid.
            const int h = img.height();
            EXPECT_EQ(opaque_share(img, QRect(0, 0, img.width(), int(h * 0.27))), 0.0);
            EXPECT_EQ(opaque_share(img, QRect(0, int(h * 0.37), img.width(), int(h * 0.6))), 1.0);
        } else {
            EXPECT_EQ(opaque_share(img, all), 1.0);
        }
    }
}

// The samples of a kept sound file: WAV as it stands, Ogg decoded the way the game's player will.
static WavSound decode_sound(const MediaEntry& e, const QByteArray& bytes) {
    if (!e.is_ogg()) return read_wav(bytes);
    WavSound wav;
    const vorbis::Decoded ogg = vorbis::decode(bytes);
    wav.error = ogg.error;
    wav.rate = ogg.rate;
    wav.channels = int(ogg.channels.size());
    wav.samples = ogg.channels;
    return wav;
}

TEST(KeptMedia, SoundsAreCleanAndAtTheirLength) {
    for (const MediaEntry& e : manifest().entries) {
        if (!e.is_sound()) continue;
        SCOPED_TRACE(e.path.toStdString());
        const QByteArray bytes = media_bytes(game_path(e));
        ASSERT_FALSE(bytes.isEmpty());
        const WavSound wav = decode_sound(e, bytes);
        ASSERT_TRUE(wav.ok()) << qPrintable(wav.error);
        if (e.kind == QLatin1String("loop")) {
            // Loops keep the full rate and their exact length, or they would drift out of step.
            EXPECT_EQ(wav.rate, 44100);
            EXPECT_EQ(wav.channels, 2);
            EXPECT_EQ(wav.frames(), size_t(std::lround(e.seconds * 44100)));
        } else {
            EXPECT_EQ(wav.rate, 22050);
            EXPECT_EQ(wav.channels, 1);
            EXPECT_NEAR(wav.seconds(), e.seconds, 1.0 / 22050);
        }
        for (const auto& ch : wav.samples) {
            float peak = 0;
            for (float s : ch) peak = std::max(peak, std::abs(s));
            EXPECT_LT(peak, 0.99f);  // never clipped
            EXPECT_GT(rms_db(ch), -40.0);
        }
        if (e.kind == QLatin1String("loop")) {
            expect_seamless(wav, e.path);
        } else {
            // One-shots start and stop without a click.
            const auto& ch = wav.samples[0];
            EXPECT_LT(std::abs(ch.front()), 0.01f);
            EXPECT_LT(std::abs(ch.back()), 0.01f);
        }
    }
}

// Events of one family sit at one loudness, so no tap drowns a warning and no loop a voice.
TEST(KeptMedia, SoundsOfAFamilyShareALoudness) {
    for (const char* kind : {"sfx", "call", "loop"}) {
        double lo = 0, hi = -200;
        for (const MediaEntry& e : manifest().entries) {
            if (e.kind != QLatin1String(kind)) continue;
            const WavSound wav = decode_sound(e, media_bytes(game_path(e)));
            ASSERT_TRUE(wav.ok()) << qPrintable(e.path);
            const double db = rms_db(wav.samples[0]);
            lo = std::min(lo, db);
            hi = std::max(hi, db);
        }
        EXPECT_LT(hi - lo, 6.0) << kind;
    }
}

TEST(KeptMedia, LoopsAreSeamlessBeforeEncoding) {
    for (const MediaEntry& e : manifest().entries) {
        if (e.kind != QLatin1String("loop")) continue;
        SCOPED_TRACE(e.path.toStdString());
        WavSound wav;
        wav.rate = 44100;
        wav.samples = media::sound_channels(e);
        wav.channels = int(wav.samples.size());
        ASSERT_EQ(wav.channels, 2);
        expect_seamless(wav, e.path);
    }
}

TEST(KeptMedia, EveryPathTheDataNamesIsInTheManifest) {
    QStringList named;
    QDirIterator it(test_paths::source_dir() + QStringLiteral("/data"), {QStringLiteral("*.json")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString id = QDir(test_paths::source_dir()).relativeFilePath(file);
        const DataFile data = GameData::load(id);
        ASSERT_TRUE(data.ok()) << qPrintable(id);
        collect_media(data.record, named);
    }
    EXPECT_GT(named.size(), 90);
    for (const QString& path : named) {
        ASSERT_TRUE(path.startsWith(QLatin1String("assets/game/"))) << qPrintable(path);
        EXPECT_NE(manifest().find(path.mid(12)), nullptr) << qPrintable(path);
        EXPECT_FALSE(media_bytes(path).isEmpty()) << qPrintable(path);
    }
}

TEST(KeptMedia, EveryResidentPictureTheCodeNamesIsInTheManifest) {
    auto expect_kind = [](const QString& path, const char* kind) {
        const MediaEntry* e = manifest().find(path.mid(12));
        ASSERT_NE(e, nullptr) << qPrintable(path);
        EXPECT_EQ(e->kind, QLatin1String(kind)) << qPrintable(path);
        EXPECT_FALSE(media_bytes(path).isEmpty()) << qPrintable(path);
    };
    ASSERT_EQ(ResidentRosterTables::RESIDENT_CARD_TEXTURES().size(), 21);
    for (const QString& id : ResidentRosterTables::RESIDENT_CARD_TEXTURES().ids())
        expect_kind(ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(id), "portrait");
    for (const QString& id : ResidentRosterTables::COMBAT_RESIDENT_TEXTURES().ids())
        expect_kind(ResidentRosterTables::COMBAT_RESIDENT_TEXTURES().value(id), "figure");

    const ResidentTaskController board;
    const auto residents = board.get_all_residents();
    ASSERT_EQ(residents.size(), 21);
    for (const ResidentPost* post : residents) {
        SCOPED_TRACE(post->resident_id.toStdString());
        expect_kind(post->static_texture, "figure");
        expect_kind(post->sleep_texture, "sleeper");
        // The shelter's figure and the fighter are one picture.
        EXPECT_EQ(post->static_texture,
                  ResidentRosterTables::COMBAT_RESIDENT_TEXTURES().value(post->resident_id));
    }
}

// Nothing under assets/game that the manifest does not list (but the font, which its own tool
// keeps): a renamed picture leaves no stale copy behind in the game.
TEST(KeptMedia, HoldsOnlyWhatTheManifestLists) {
    QDirIterator it(test_paths::source_dir() + QStringLiteral("/assets/game"), QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString rel = QDir(test_paths::source_dir() + QStringLiteral("/assets/game"))
                                .relativeFilePath(it.next());
        if (kept_by_another_tool(rel)) continue;
        EXPECT_NE(manifest().find(rel), nullptr) << qPrintable(rel);
        ++files;
    }
    EXPECT_EQ(files, manifest().entries.size());
}

// The kept files are what the generator makes from its sources now: one of every kind and every
// sound family is made again and compared (pixels within rounding for pictures, bytes for our own
// WAV, samples for Ogg, whose bytes belong to the encoder's version). A failure here means a painter, a sound or
// the manifest changed without `cmake --build build --target media`.
TEST(KeptMedia, MatchWhatTheGeneratorMakes) {
    QSet<QString> kinds;
    int compared = 0;
    for (const MediaEntry& e : manifest().entries) {
        const bool sample = e.path.contains(QLatin1String("lin_")) ||
                            e.path.contains(QLatin1String("fireplace")) || !kinds.contains(e.kind);
        if (!sample) continue;
        kinds.insert(e.kind);
        SCOPED_TRACE(e.path.toStdString());
        const QByteArray kept = media_bytes(game_path(e));
        const QByteArray made = media::make(e);
        ASSERT_FALSE(made.isEmpty());
        if (e.is_picture()) {
            const QImage a = QImage::fromData(kept, "PNG").convertToFormat(QImage::Format_ARGB32);
            const QImage b = QImage::fromData(made, "PNG").convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(a.size(), b.size()) << "run: cmake --build build --target media";
            int worst = 0, off = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                            std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                    worst = std::max(worst, d);
                    if (d > 0) ++off;
                }
            // Qt's raster painter rounds a level apart on some processors' vector paths.
            EXPECT_LE(worst, 2) << "run: cmake --build build --target media";
            EXPECT_LE(off, a.width() * a.height() / 100) << "run: cmake --build build --target media";
        } else if (e.is_ogg()) {
            const vorbis::Decoded a = vorbis::decode(kept), b = vorbis::decode(made);
            ASSERT_TRUE(a.ok() && b.ok());
            ASSERT_EQ(a.channels.size(), b.channels.size());
            float worst = 0;
            for (size_t c = 0; c < a.channels.size(); ++c) {
                ASSERT_EQ(a.channels[c].size(), b.channels[c].size());
                for (size_t i = 0; i < a.channels[c].size(); ++i)
                    worst = std::max(worst, std::abs(a.channels[c][i] - b.channels[c][i]));
            }
            EXPECT_LT(worst, 0.02f) << "run: cmake --build build --target media";
        } else {
            EXPECT_EQ(kept, made) << "run: cmake --build build --target media";
        }
        ++compared;
    }
    EXPECT_GE(compared, 14);
}
