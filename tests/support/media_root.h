#pragma once
// A throwaway data root holding small generated pictures at game paths, for screens that load art
// by path. The data root points at it while it lives and goes back to the source tree after.

#include "common/game_data.h"
#include "support/test_paths.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>

class MediaRoot {
public:
    MediaRoot() { GameData::set_root(dir_.path()); }
    ~MediaRoot() { test_paths::use_source_data(); }
    MediaRoot(const MediaRoot&) = delete;
    MediaRoot& operator=(const MediaRoot&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const {
        return dir_.path() + QLatin1Char('/') + relative;
    }

    // A picture of `size` in `color` with a lighter disc, so icons read as icons.
    void add_image(const QString& relative, const QColor& color, QSize size = QSize(128, 128)) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(4, 4, -4, -4), 18, 18);
        painter.setBrush(color.lighter(160));
        const double r = std::min(size.width(), size.height()) * 0.28;
        painter.drawEllipse(QPointF(size.width() / 2.0, size.height() / 2.0), r, r);
        painter.end();
        write(relative, [&](const QString& target) { return image.save(target, "PNG"); });
    }
    // A landscape of bands, for backdrops.
    void add_art(const QString& relative, const QColor& sky, const QColor& ground,
                 QSize size = QSize(640, 360)) {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 0, size.height());
        gradient.setColorAt(0, sky);
        gradient.setColorAt(0.62, sky.darker(130));
        gradient.setColorAt(0.63, ground);
        gradient.setColorAt(1, ground.darker(160));
        painter.fillRect(image.rect(), gradient);
        painter.end();
        write(relative, [&](const QString& target) { return image.save(target, "PNG"); });
    }
    void add_bytes(const QString& relative, const QByteArray& bytes) {
        write(relative, [&](const QString& target) {
            QFile out(target);
            return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
        });
    }
    bool remove(const QString& relative) { return QFile::remove(file(relative)); }

private:
    template <typename Write>
    void write(const QString& relative, const Write& save) {
        const QString target = file(relative);
        QDir().mkpath(QFileInfo(target).path());
        save(target);
    }

    QTemporaryDir dir_;
};
