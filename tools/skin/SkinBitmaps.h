// Draws the skin bitmaps: the panel's framed field and the button strips.
#pragma once

#include <QColor>
#include <QImage>

// The panel's field colour; the panel paints children's background with it.
inline const QColor skinField(187, 204, 205);

// 389 x 235: a mauve bevelled frame around the flat field, with the frame's
// corners, rivets and the grip tab inside the 129 x 78 corner tiles and
// edges that repeat along their length.
QImage drawFond();
// 400 x 24: five 80 x 24 pill buttons on the field colour: normal, pressed,
// disabled, normal with a focus ring, hover.
QImage drawButtonStrip();
// 100 x 24: five 20 x 24 oval buttons, in the same order, on `surround`.
QImage drawParcoursStrip(const QColor& surround);
