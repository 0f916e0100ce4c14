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
// A file cut short is not an error: libjpeg warns, the picture keeps its
// full size, and the part missing from the file comes out flat grey.
QImage decode(const QByteArray& data);

// Pixels (width x height) above which a picture is refused rather than
// allocated; stops a few header bytes from asking for gigabytes.
// Fuzzing builds lower it, so the fuzzer spends its time on the parsing.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr qint64 kMaxPixels = qint64(1) << 20;
#else
inline constexpr qint64 kMaxPixels = qint64(1) << 26;
#endif

} // namespace picture::jpeg
