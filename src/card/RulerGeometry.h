// Where the ruler's indent markers stand for a paragraph, and the indents a
// marker's place gives back. Indents are whole points, places pixels; the
// ruler shows 4/3 pixels a point, the editor's text starts 6 pixels in (its
// gutter), and every conversion truncates toward zero.
#pragma once

#include "toolkit/dbctrls/RichEdit.h"

namespace card {

// Left edges of the markers, relative to the ruler.
struct MarkerPlaces {
    int firstLine;
    int left;
    int right;
};

// Points to pixels and back, truncated toward zero as integer division does.
constexpr int toRulerPixels(int points)
{
    return points * 4 / 3;
}
constexpr int toPoints(int pixels)
{
    return pixels * 3 / 4;
}

constexpr MarkerPlaces markerPlaces(const dbctrls::ParagraphAttributes& p, int rulerWidth)
{
    return {toRulerPixels(p.firstIndent) + 2, toRulerPixels(p.leftIndent + p.firstIndent) + 2,
            rulerWidth - 6 - toRulerPixels(p.rightIndent + 6)};
}

// `grab` is how far from its left edge the marker was taken (half its width).
constexpr int firstIndentAt(int markerLeft, int grab)
{
    return toPoints(markerLeft + grab - 6);
}
// The left indent counts from the first line's indent.
constexpr int leftIndentAt(int markerLeft, int grab, int firstIndent)
{
    return toPoints(markerLeft + grab - 6) - firstIndent;
}
constexpr int rightIndentAt(int markerLeft, int grab, int rulerWidth)
{
    return toPoints(rulerWidth - markerLeft + grab - 2) - 12;
}

} // namespace card
