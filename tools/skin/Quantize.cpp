// Median-cut colour reduction to an 8-bit palette.
#include "Quantize.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <QHash>
#include <vector>

namespace {

// A distinct colour of the picture and the number of pixels that have it.
struct Entry {
    QRgb color;
    int count;
};

// c picks the channel: 0 red, 1 green, any other value blue.
int channel(QRgb color, int c)
{
    return c == 0 ? qRed(color) : c == 1 ? qGreen(color) : qBlue(color);
}

// The colours that will become one palette entry; measure() must run after the entries change,
// because the split choice and average() read its fields.
struct Box {
    std::vector<Entry> entries;
    int longest = 0; // channel with the widest range
    int range = 0;
    long long pixels = 0;

    void measure()
    {
        // range starts at -1 so a channel is chosen even when every spread is 0; on ties the
        // strict test keeps the earlier channel.
        range = -1;
        pixels = 0;
        for (const Entry& entry : entries)
            pixels += entry.count;
        for (int c = 0; c < 3; ++c) {
            int low = 255, high = 0;
            for (const Entry& entry : entries) {
                low = std::min(low, channel(entry.color, c));
                high = std::max(high, channel(entry.color, c));
            }
            if (high - low > range) {
                range = high - low;
                longest = c;
            }
        }
    }

    QRgb average() const
    {
        long long r = 0, g = 0, b = 0;
        for (const Entry& entry : entries) {
            r += qRed(entry.color) * static_cast<long long>(entry.count);
            g += qGreen(entry.color) * static_cast<long long>(entry.count);
            b += qBlue(entry.color) * static_cast<long long>(entry.count);
        }
        // Each channel is the pixel-weighted mean, rounded to nearest by adding pixels / 2: a sum
        // of 5 over 2 pixels gives (5 + 1) / 2 = 3.
        return qRgb(int((r + pixels / 2) / pixels), int((g + pixels / 2) / pixels),
                    int((b + pixels / 2) / pixels));
    }
};

QList<QRgb> medianCut(std::vector<Entry> entries, int colors)
{
    std::vector<Box> boxes(1);
    boxes[0].entries = std::move(entries);
    boxes[0].measure();
    while (int(boxes.size()) < colors) {
        // Split the box whose colours spread widest, weighted by its pixels.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            // A box scores its range times the square root of its pixel count: range 100 over 400
            // pixels scores 2000 and beats range 200 over 25 pixels at 1000.
            return double(a.range) * std::sqrt(double(a.pixels)) <
                   double(b.range) * std::sqrt(double(b.pixels));
        });
        // A top score of zero means every box is a single colour, so splitting stops and the
        // palette may have fewer than `colors` entries.
        if (widest->range <= 0 || widest->entries.size() < 2) break;
        const int c = widest->longest;
        std::sort(widest->entries.begin(), widest->entries.end(),
                  [c](const Entry& a, const Entry& b) {
                      return channel(a.color, c) < channel(b.color, c);
                  });
        // cut is the first index at which the pixels before it reach half: counts 5, 1, 1, 3 (10
        // pixels, half 5) give cut 1, one colour below and three above.
        long long half = widest->pixels / 2, running = 0;
        size_t cut = 1;
        for (; cut < widest->entries.size(); ++cut) {
            running += widest->entries[cut - 1].count;
            if (running >= half) break;
        }
        // Clamping keeps both halves non-empty when half is reached only at the last entry.
        cut = std::clamp<size_t>(cut, 1, widest->entries.size() - 1);
        Box upper;
        upper.entries.assign(widest->entries.begin() + long(cut), widest->entries.end());
        widest->entries.resize(cut);
        widest->measure();
        upper.measure();
        boxes.push_back(std::move(upper));
    }
    QList<QRgb> palette;
    for (const Box& box : boxes)
        palette << box.average();
    return palette;
}

} // namespace

QImage toIndexed8(const QImage& source, const QList<QRgb>& exact)
{
    // The alpha byte is forced to ff so that pixels of the same colour give the same key.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> histogram;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++histogram[line[x] | 0xff000000u];
    }

    QList<QRgb> palette;
    // With at most 256 distinct colours, each colour keeps its exact value and no cut is needed.
    if (histogram.size() <= 256) {
        palette = histogram.keys();
    } else {
        std::vector<Entry> rest;
        for (auto it = histogram.cbegin(); it != histogram.cend(); ++it) {
            // Listed exact colours that occur go straight into the palette; the rest share the
            // remaining slots.
            if (exact.contains(it.key()))
                palette << it.key();
            else
                rest.push_back({it.key(), it.value()});
        }
        palette += medianCut(std::move(rest), 256 - int(palette.size()));
    }

    QImage result(image.size(), QImage::Format_Indexed8);
    result.setColorTable(palette);
    QHash<QRgb, uchar> nearest;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = result.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb color = line[x] | 0xff000000u;
            auto found = nearest.constFind(color);
            // Each distinct colour's nearest entry by squared RGB distance is found once and
            // cached; the strict test keeps the lowest index on ties, so a colour in the palette
            // maps to an entry of exactly that value.
            if (found == nearest.cend()) {
                int best = 0, bestDistance = INT_MAX;
                for (int i = 0; i < palette.size(); ++i) {
                    const int dr = qRed(color) - qRed(palette[i]);
                    const int dg = qGreen(color) - qGreen(palette[i]);
                    const int db = qBlue(color) - qBlue(palette[i]);
                    const int distance = dr * dr + dg * dg + db * db;
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = i;
                    }
                }
                found = nearest.insert(color, uchar(best));
            }
            out[x] = *found;
        }
    }
    return result;
}
