/*
 * Turns the manifest text into a list of checked entries, one line at a time. Reading a file hands
 * its bytes to the parser, which looks up each path among the entries kept so far before adding a
 * new one. The first bad line ends the work with an error, and the entries before it stay in the
 * result, so ok() has to be checked before the list is used.
 */
#include "media_manifest.h"

#include <QFile>
#include <QRegularExpression>

const MediaEntry* MediaManifest::find(const QString& path) const {
    for (const MediaEntry& entry : entries) {
        // The pointer leads into the list itself, so it holds only until entries changes or the
        // manifest goes away.
        if (entry.path == path) return &entry;
    }
    return nullptr;
}

MediaManifest parse_media_manifest(const QByteArray& text) {
    MediaManifest manifest;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QRegularExpression pixels(QStringLiteral("^(\\d+)x(\\d+)$"));
    static const QRegularExpression length(QStringLiteral("^(\\d+(?:\\.\\d+)?)s$"));
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList fields = line.split(spaces);
        auto fail = [&](const QString& why) {
            manifest.error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
        };
        if (fields.size() < 3) {
            fail(QStringLiteral("expected a path, a kind and a size"));
            return manifest;
        }
        MediaEntry entry;
        entry.path = fields[0];
        entry.kind = fields[1];
        // With just three fields this is an empty list, and subject_at() then gives empty strings.
        entry.subject = fields.mid(3);
        if (manifest.find(entry.path)) {
            fail(QStringLiteral("%1 is listed twice").arg(entry.path));
            return manifest;
        }
        const auto size = pixels.match(fields[2]);
        const auto secs = length.match(fields[2]);
        // The path's ending decides which form is valid: "a.png" needs "64x64", while "a.wav"
        // needs "0.35s", which is stored as 0.35.
        if (entry.is_picture() && size.hasMatch()) {
            entry.size = QSize(size.captured(1).toInt(), size.captured(2).toInt());
        } else if (!entry.is_picture() && secs.hasMatch()) {
            entry.seconds = secs.captured(1).toDouble();
        } else {
            fail(QStringLiteral("bad size %1 for %2").arg(fields[2], entry.path));
            return manifest;
        }
        manifest.entries.append(entry);
    }
    return manifest;
}

MediaManifest read_media_manifest(const QString& file_path) {
    QFile file(file_path);
    if (!file.open(QIODevice::ReadOnly)) {
        MediaManifest manifest;
        manifest.error = QStringLiteral("cannot read %1").arg(file_path);
        return manifest;
    }
    return parse_media_manifest(file.readAll());
}
