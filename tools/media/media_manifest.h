#pragma once
// The list of every picture and sound the game ships (assets/media_manifest.txt): what the
// generator makes and what the media test checks, so the two can never drift apart.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

struct MediaEntry {
    QString path;         // below assets/game/, e.g. "items/item_bandage_v1.png"
    QString kind;         // room, surface, figure, sfx, loop, ...
    QSize size;           // pictures
    double seconds = 0;   // sounds
    QStringList subject;  // what to draw or play, e.g. {"hall", "rain", "lit"}

    bool is_picture() const { return path.endsWith(QLatin1String(".png")); }
    bool is_sound() const { return !is_picture(); }
    bool is_ogg() const { return path.endsWith(QLatin1String(".ogg")); }
    // Pictures that stand on the floor: their lowest opaque row is the feet.
    bool stands() const {
        return kind == QLatin1String("figure") || kind == QLatin1String("monster");
    }
    QString subject_at(int i) const { return i < subject.size() ? subject[i] : QString(); }
};

struct MediaManifest {
    QList<MediaEntry> entries;
    QString error;  // empty when the whole file parsed
    bool ok() const { return error.isEmpty(); }
    const MediaEntry* find(const QString& path) const;
};

// Files under assets/game that another tool keeps, outside the manifest: the game's font
// (tools/font). The generator never prunes them.
inline bool kept_by_another_tool(const QString& path) {
    return path.startsWith(QLatin1String("fonts/"));
}

// Blank lines and lines starting with '#' are skipped; every other line is
// "path kind size subject...", size either WxH or a length such as "0.35s".
MediaManifest parse_media_manifest(const QByteArray& text);
MediaManifest read_media_manifest(const QString& file_path);
