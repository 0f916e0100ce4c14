// Reduces a picture to 8 bits per pixel with a palette of its own.
#pragma once

#include <QImage>
#include <QList>

// Median cut over the picture's colours; the `exact` colours that occur
// keep their exact values (a skin's field colour must match the panel's).
QImage toIndexed8(const QImage& image, const QList<QRgb>& exact);
