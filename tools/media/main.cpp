// Writes every picture and sound of the manifest into an output folder (the kept copy is
// assets/game). `--only TEXT` limits it to the paths containing TEXT while drawing; `--prune`
// removes files the manifest no longer lists.

#include "media_make.h"
#include "media_manifest.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QSaveFile>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

// Pool threads and the main thread both log; the lock keeps their lines whole and apart.
QMutex g_log_lock;
void log_line(const QString& line) {
    QMutexLocker lock(&g_log_lock);
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

// Leaves a file alone when its bytes are already right, so version control sees only changes.
bool write_file(const QString& path, const QByteArray& bytes) {
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes) return true;
    // Closed before the replacement below, since some platforms refuse to replace an open file.
    old.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and renames it in commit(), so an interrupted run
    // leaves the old file intact. commit() also fails after a failed write, which is why write()
    // is not checked on its own.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    return file.commit();
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication, which loads the platform plugin in its constructor. A
    // value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const QString& name) {
        const int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    const QString manifest_path = option(QStringLiteral("--manifest"));
    const QString out_dir = option(QStringLiteral("--out"));
    const QString only = option(QStringLiteral("--only"));
    const bool prune = args.contains(QStringLiteral("--prune"));
    // A missing or non-numeric --jobs converts to 0 and is raised to 1.
    const int jobs = qMax(1, option(QStringLiteral("--jobs")).toInt());
    if (manifest_path.isEmpty() || out_dir.isEmpty()) {
        std::fprintf(stderr,
                     "usage: qv_media_gen --manifest FILE --out DIR [--jobs N] [--only TEXT]"
                     " [--prune]\n");
        return 2;
    }
    const MediaManifest manifest = read_media_manifest(manifest_path);
    if (!manifest.ok()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(manifest_path), qPrintable(manifest.error));
        return 1;
    }

    std::atomic<int> failures{0};
    QThreadPool pool;
    pool.setMaxThreadCount(jobs);
    // Big pictures first so the pool ends evenly.
    QList<const MediaEntry*> order;
    for (const MediaEntry& entry : manifest.entries) {
        if (only.isEmpty() || entry.path.contains(only)) order.append(&entry);
    }
    // Weight is the pixel area, with sounds counted as 400000: a 1000x500 picture (500000) starts
    // before a sound, a 600x600 one (360000) after it. Equal weights keep manifest order.
    std::stable_sort(order.begin(), order.end(), [](const MediaEntry* a, const MediaEntry* b) {
        const qint64 wa = a->is_picture() ? qint64(a->size.width()) * a->size.height() : 400000;
        const qint64 wb = b->is_picture() ? qint64(b->size.width()) * b->size.height() : 400000;
        return wa > wb;
    });
    for (const MediaEntry* entry : order) {
        // `entry` is copied because the loop variable changes before the task may run; the rest is
        // held by reference and outlives the tasks thanks to waitForDone().
        pool.start([&, entry] {
            const QByteArray bytes = media::make(*entry);
            // Empty bytes mean making failed; the test stops there, so an existing file is not
            // overwritten.
            if (bytes.isEmpty() || !write_file(out_dir + QLatin1Char('/') + entry->path, bytes)) {
                log_line(QStringLiteral("failed: %1").arg(entry->path));
                ++failures;
            }
        });
    }
    // Pruning and the exit code both need the finished tasks.
    pool.waitForDone();

    // With --only set, --prune has no effect.
    if (prune && only.isEmpty()) {
        QSet<QString> listed;
        // Entries that failed above are listed too, so their older files stay.
        for (const MediaEntry& entry : manifest.entries) listed.insert(entry.path);
        QDirIterator it(out_dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString rel = QDir(out_dir).relativeFilePath(file);
            if (!listed.contains(rel) && !kept_by_another_tool(rel)) {
                log_line(QStringLiteral("removed: %1").arg(rel));
                QFile::remove(file);
            }
        }
    }
    return failures > 0 ? 1 : 0;
}
