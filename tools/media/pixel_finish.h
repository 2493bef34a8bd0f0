#pragma once
// The last pass every picture gets: painted at full size, then brought down to a coarse pixel
// grid with a limited palette and blown back up with hard edges. It gives all the game's pictures
// one pixel-art finish, and keeps the files small (an indexed PNG of repeated pixels).

#include <QImage>

namespace art {

struct PixelFinish {
    int factor = 1;          // canvas pixels per art pixel
    int colours = 256;       // palette size (at most 256; the transparent colour included)
    bool hard_alpha = true;  // each pixel fully opaque or fully clear (figures, icons, rooms)
    bool settle = false;     // moved down so the lowest opaque row is the last (feet on the floor)
    int dither = 0;          // ordered dither spread in colour levels (0: none)
};

// Same size as `painted`; Format_Indexed8 when the picture's alpha is hard, else ARGB32.
QImage pixel_finish(const QImage& painted, const PixelFinish& finish);

}  // namespace art
