// Windows bitmap files (BMP): reading every layout a Windows program may meet,
// writing the plain uncompressed form.
#pragma once

#include <QByteArray>
#include <QImage>

namespace picture::bmp {

// Reads the bitmap file that starts at `offset` in `data`: a 14-byte file
// header beginning with "BM", then the device-independent bitmap (core,
// info, V4 or V5 header; 1, 4, 8, 16, 24 or 32 bits; uncompressed, RLE or
// bit fields). Palette pictures come back as Format_Indexed8 with their
// palette (padded with black to the depth's full count), 24-bit ones as
// Format_RGB888, 16- and 32-bit ones as Format_RGB32 (Format_ARGB32 when
// the bit fields carry an alpha mask). Throws InvalidPicture("Bitmap image is
// not valid") for anything else.
QImage read(const QByteArray& data, qsizetype offset = 0);

// A bitmap file for the picture: 8 bits with its palette for a palette
// picture of up to 256 colours, otherwise 24 bits (alpha dropped).
QByteArray write(const QImage& image);

} // namespace picture::bmp
