#pragma once
// The game's pictures, one painter per family. Each returns an image of exactly the size asked.

#include <QImage>
#include <QSize>
#include <QString>

struct MediaEntry;

namespace art {

// Dispatches a manifest entry to its painter; a null image for an unknown kind or subject.
QImage paint(const MediaEntry& entry);

QImage room(QSize size, const QString& room_id, const QString& weather, bool fire_lit);
QImage surface(QSize size, const QString& set, const QString& look);
QImage outside(QSize size, const QString& weather);  // behind a room without a surface picture
QImage fog_backdrop(QSize size);
QImage particle(QSize size, const QString& weather);
QImage location(QSize size, const QString& location_id);
QImage region_map(QSize size);

QImage item_icon(QSize size, const QString& item_id);
QImage state_icon(QSize size, const QString& family, const QString& id);

QImage portrait(QSize size, const QString& resident_id);
QImage standing(QSize size, const QString& resident_id);
QImage sleeping(QSize size, const QString& resident_id);
QImage monster(QSize size, const QString& enemy_id);

}  // namespace art
