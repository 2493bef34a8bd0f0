/*
 * Turns a painted picture into coarse pixel art: cells of the painting are averaged into a small
 * grid, the grid is cut to a limited palette, and each grid pixel is blown back up to a block.
 * pixel_finish drives the steps and the helpers keep no state. median_cut picks the palette from a
 * histogram of the opaque grid pixels, then nearest maps each of them, dithered or not, to an
 * entry. Index 0 belongs to the clear colour whenever a clear pixel exists. Pictures with soft
 * alpha leave early and get no palette.
 */
#include "pixel_finish.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <array>

namespace art {

namespace {

// One group of colours that ends as one palette entry; colours[i] and counts[i] belong together,
// so both lists must grow and shrink in step.
struct Box {
    QVector<QRgb> colours;  // unique colours with their counts alongside
    QVector<int> counts;
};

// Median cut over the used colours, weighted by how often each appears; returns the palette.
QVector<QRgb> median_cut(const QHash<QRgb, int>& histogram, int wanted) {
    QVector<Box> boxes(1);
    for (auto it = histogram.constBegin(); it != histogram.constEnd(); ++it) {
        boxes[0].colours.append(it.key());
        boxes[0].counts.append(it.value());
    }
    // A fixed order, so the palette never depends on the hash's iteration order.
    {
        QVector<int> order(boxes[0].colours.size());
        for (int i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return boxes[0].colours[a] < boxes[0].colours[b]; });
        Box sorted;
        for (int i : order) {
            sorted.colours.append(boxes[0].colours[i]);
            sorted.counts.append(boxes[0].counts[i]);
        }
        boxes[0] = sorted;
    }
    auto channel = [](QRgb c, int ch) {
        return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c);
    };
    while (boxes.size() < wanted) {
        // Split the box with the widest channel range (ties: the first).
        int best = -1, best_range = 0, best_channel = 0;
        for (int b = 0; b < boxes.size(); ++b) {
            // Boxes with two or more colours differ in at least one channel, as the caller forces
            // alpha to opaque, so best stays -1 only once no box can be split. Each colour then
            // has its own box and comes through exact.
            if (boxes[b].colours.size() < 2) continue;
            for (int ch = 0; ch < 3; ++ch) {
                int lo = 255, hi = 0;
                for (QRgb c : boxes[b].colours) {
                    lo = std::min(lo, channel(c, ch));
                    hi = std::max(hi, channel(c, ch));
                }
                if (hi - lo > best_range) {
                    best_range = hi - lo;
                    best = b;
                    best_channel = ch;
                }
            }
        }
        if (best < 0) break;
        Box& box = boxes[best];
        QVector<int> order(box.colours.size());
        for (int i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return channel(box.colours[a], best_channel) < channel(box.colours[b], best_channel);
        });
        // Halved by pixel count, not by number of colours: counts of 5, 1, 1, 1 total 8, so the
        // first colour fills the low box alone and the other three go high.
        qint64 total = 0;
        for (int n : box.counts) total += n;
        Box low, high;
        qint64 seen = 0;
        for (int i : order) {
            const bool to_low = seen * 2 < total || low.colours.isEmpty();
            (to_low ? low : high).colours.append(box.colours[i]);
            (to_low ? low : high).counts.append(box.counts[i]);
            seen += box.counts[i];
        }
        // A heavy last colour can pull everything low: with counts 1, 1, 6 the sum before the last
        // is 2, and 4 < 8. Moving it over keeps both halves filled.
        if (high.colours.isEmpty()) {
            high.colours.append(low.colours.takeLast());
            high.counts.append(low.counts.takeLast());
        }
        boxes[best] = low;
        boxes.append(high);
    }
    QVector<QRgb> palette;
    for (const Box& box : boxes) {
        qint64 r = 0, g = 0, b = 0, n = 0;
        for (int i = 0; i < box.colours.size(); ++i) {
            r += qint64(qRed(box.colours[i])) * box.counts[i];
            g += qint64(qGreen(box.colours[i])) * box.counts[i];
            b += qint64(qBlue(box.colours[i])) * box.counts[i];
            n += box.counts[i];
        }
        // A picture with no opaque pixel leaves one empty box, which must add no entry and would
        // divide by zero. Adding n / 2 rounds to nearest.
        if (n > 0)
            palette.append(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n)));
    }
    return palette;
}

int nearest(const QVector<QRgb>& palette, QRgb c) {
    int best = 0, best_d = INT_MAX;
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                  db = qBlue(c) - qBlue(palette[i]);
        // Green counts most to the eye, blue least.
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

// A 4×4 ordered dither: soft light falls off in a fine checker instead of hard rings.
QRgb dithered(QRgb c, int x, int y, int strength) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The table's 0 to 15 becomes -15 to 15, centred on zero so the average brightness holds.
    // Strength 16 shifts by up to 15 levels, 8 by up to 7, and 1 rounds to nothing.
    const int offset = (kBayer[y & 3][x & 3] * 2 - 15) * strength / 16;
    auto ch = [&](int v) { return std::clamp(v + offset, 0, 255); };
    return qRgba(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)), qAlpha(c));
}

}  // namespace

QImage pixel_finish(const QImage& painted, const PixelFinish& finish) {
    const QImage full = painted.convertToFormat(QImage::Format_ARGB32);
    const int f = std::max(1, finish.factor);
    // Rounded up so a partial last cell still counts: width 10 at factor 4 gives 3 cells, the last
    // one 2 pixels wide.
    const int sw = (full.width() + f - 1) / f, sh = (full.height() + f - 1) / f;
    // Average each f×f cell (colour weighted by its alpha, so clear pixels do not darken edges).
    QImage small(sw, sh, QImage::Format_ARGB32);
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            qint64 r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int yy = y * f; yy < std::min(full.height(), (y + 1) * f); ++yy) {
                const QRgb* row = reinterpret_cast<const QRgb*>(full.constScanLine(yy));
                for (int xx = x * f; xx < std::min(full.width(), (x + 1) * f); ++xx) {
                    const QRgb c = row[xx];
                    r += qRed(c) * qAlpha(c);
                    g += qGreen(c) * qAlpha(c);
                    b += qBlue(c) * qAlpha(c);
                    a += qAlpha(c);
                    ++n;
                }
            }
            // With factor 2, two opaque pixels of four give (510 + 2) / 4 = 128 and a hard cell
            // turns opaque; one of four gives 64 and it turns clear.
            int alpha = int((a + n / 2) / n);
            if (finish.hard_alpha) alpha = alpha >= 128 ? 255 : 0;
            const QRgb c =
                a > 0 ? qRgba(int(r / a), int(g / a), int(b / a), alpha) : qRgba(0, 0, 0, 0);
            small.setPixel(x, y, alpha == 0 ? qRgba(0, 0, 0, 0) : c);
        }
    }

    if (finish.settle) {
        // Averaging may lose a thin last row of feet; whatever stands must touch the floor.
        int lowest = -1;
        for (int y = sh - 1; y >= 0 && lowest < 0; --y)
            for (int x = 0; x < sw; ++x)
                if (qAlpha(small.pixel(x, y)) != 0) {
                    lowest = y;
                    break;
                }
        // The first term is the last grid row, sh - 1. An entirely clear picture has no lowest row
        // and stays put.
        const int drop = lowest < 0 ? 0 : (full.height() - 1) / f - lowest;
        if (drop > 0) {
            QImage moved(small.size(), QImage::Format_ARGB32);
            moved.fill(Qt::transparent);
            for (int y = 0; y + drop < sh; ++y)
                for (int x = 0; x < sw; ++x) moved.setPixel(x, y + drop, small.pixel(x, y));
            small = moved;
        }
    }

    // Soft alpha cannot share one clear entry, so the grid is enlarged as it is; colours and
    // dither have no effect here.
    if (!finish.hard_alpha) {
        QImage out(full.size(), QImage::Format_ARGB32);
        for (int y = 0; y < out.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            const QRgb* src = reinterpret_cast<const QRgb*>(small.constScanLine(y / f));
            for (int x = 0; x < out.width(); ++x) row[x] = src[x / f];
        }
        return out;
    }

    QHash<QRgb, int> histogram;
    bool any_clear = false;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const QRgb c = small.pixel(x, y);
            if (qAlpha(c) == 0)
                any_clear = true;
            else
                ++histogram[c | 0xff000000u];
        }
    // The clear entry takes one of the colours: 16 with clear pixels leaves 15 for median_cut. The
    // ceiling keeps the largest index at 255, which fits a byte.
    const int wanted = std::clamp(finish.colours - (any_clear ? 1 : 0), 1, 255);
    QVector<QRgb> palette = median_cut(histogram, wanted);
    QVector<QRgb> table;
    if (any_clear) table.append(qRgba(0, 0, 0, 0));
    const int base = table.size();
    for (QRgb c : palette) table.append(c);

    QHash<QRgb, int> cache;
    QImage out(full.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    QVector<uchar> small_index(sw * sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const QRgb c = small.pixel(x, y);
            if (qAlpha(c) == 0) {
                small_index[y * sw + x] = 0;
                continue;
            }
            // Dither shifts the colour only for the lookup; the palette was built from the
            // unshifted colours.
            const QRgb d = finish.dither > 0 ? dithered(c, x, y, finish.dither) : c;
            auto it = cache.find(d);
            if (it == cache.end()) it = cache.insert(d, base + nearest(palette, d));
            small_index[y * sw + x] = uchar(*it);
        }
    for (int y = 0; y < out.height(); ++y) {
        uchar* row = out.scanLine(y);
        const uchar* src = small_index.constData() + (y / f) * sw;
        for (int x = 0; x < out.width(); ++x) row[x] = src[x / f];
    }
    return out;
}

}  // namespace art
