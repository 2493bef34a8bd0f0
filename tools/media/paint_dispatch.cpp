/*
 * Picks the painter for a picture entry by its kind and passes on the size and the subject words
 * in the order that painter expects. A kind no branch knows gives a null image.
 */
#include "media_manifest.h"
#include "painters.h"

namespace art {

QImage paint(const MediaEntry& e) {
    const QString& k = e.kind;
    const QSize s = e.size;
    // A third word other than "lit", or none, paints the room unlit.
    if (k == QLatin1String("room"))
        return room(s, e.subject_at(0), e.subject_at(1), e.subject_at(2) == QLatin1String("lit"));
    if (k == QLatin1String("surface")) return surface(s, e.subject_at(0), e.subject_at(1));
    if (k == QLatin1String("overlay")) return outside(s, e.subject_at(0));
    if (k == QLatin1String("backdrop")) return fog_backdrop(s);
    if (k == QLatin1String("particle")) return particle(s, e.subject_at(0));
    if (k == QLatin1String("location")) return location(s, e.subject_at(0));
    if (k == QLatin1String("map")) return region_map(s);
    // The first subject word is a family: {"item", "bandage"} goes to the item icons, while
    // {"time", "dawn"} goes whole to the state icons.
    if (k == QLatin1String("icon")) {
        if (e.subject_at(0) == QLatin1String("item")) return item_icon(s, e.subject_at(1));
        return state_icon(s, e.subject_at(0), e.subject_at(1));
    }
    if (k == QLatin1String("portrait")) return portrait(s, e.subject_at(0));
    if (k == QLatin1String("figure")) return standing(s, e.subject_at(0));
    if (k == QLatin1String("sleeper")) return sleeping(s, e.subject_at(0));
    if (k == QLatin1String("monster")) return monster(s, e.subject_at(0));
    return QImage();
}

}  // namespace art
