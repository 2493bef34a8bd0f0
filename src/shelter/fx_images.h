#pragma once
// Pictures of the game's media for the shelter's presentation layers, decoded once and shared
// through the game's image cache. A path that is empty or has no picture gives a null image.

#include <QImage>
#include <QString>

namespace shelter_fx {
QImage load_image(const QString& path);
}
