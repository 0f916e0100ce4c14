// JPEG encoding and decoding over libjpeg, with the settings the picture
// column relies on. libjpeg failures become InvalidPicture("JPEG error #N"),
// N being libjpeg's own message number.
#pragma once

#include <QByteArray>
#include <QImage>

namespace picture::jpeg {

// The quality bitmaps are stored at.
inline constexpr int kStoreQuality = 50;

// Compresses a picture as a colour, baseline JFIF file: libjpeg's default
// parameters, then `quality` with baseline-compatible tables. The picture is
// taken at 24 bits per pixel (alpha dropped).
QByteArray encode(const QImage& image, int quality = kStoreQuality);

// Decodes a whole JPEG file at full scale into a 24-bit picture
// (QImage::Format_RGB888), with the slow, exact DCT and no block smoothing.
// A file cut short is not an error: libjpeg warns, and the rows it could not
// read come out as a flat continuation of the last data it had.
QImage decode(const QByteArray& data);

// Pixels (width x height) above which a picture is refused rather than
// allocated; stops a few header bytes from asking for gigabytes.
inline constexpr qint64 kMaxPixels = qint64(1) << 26;

} // namespace picture::jpeg
