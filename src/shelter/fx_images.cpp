#include "shelter/fx_images.h"

#include "ui/texture_cache.h"

namespace shelter_fx {

// The game's one image cache: its budget counts these pictures with every other.
QImage load_image(const QString& path) { return TextureCache::shared().load(path); }

}  // namespace shelter_fx
