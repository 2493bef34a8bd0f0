#pragma once
// How far apart two pictures are: the largest difference of any channel of any pixel (256 for
// pictures of different sizes).

#include <QImage>

#include <algorithm>
#include <cstdlib>

inline int worst_channel_difference(const QImage& a, const QImage& b, bool with_alpha = true) {
    if (a.size() != b.size()) return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)),
                              with_alpha ? std::abs(qAlpha(p) - qAlpha(q)) : 0});
        }
    return worst;
}
