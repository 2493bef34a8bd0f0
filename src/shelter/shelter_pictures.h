#pragma once
// Pictures of the shelter view, loaded by path from the game data on first use and kept. A path
// that names no readable picture gives a null image, which the view skips.

#include <QImage>
#include <QString>

namespace shelter_pictures {

QImage load(const QString& path);
bool exists(const QString& path);

}  // namespace shelter_pictures
