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

// What decoding makes of a JPEG whose coded picture is cut short or damaged
// (libjpeg only warns: premature end of the file or of a data segment, a bad
// Huffman or arithmetic code, a lost restart marker, stray bytes before a
// marker). What follows the last row (stray bytes before the end marker, and
// in a one-scan file the end marker missing) is not damage: no pixel is lost.
enum class Damage {
    // The picture as far as it could be read: the part missing from the
    // file comes out flat grey. For pictures already stored: showing what
    // is there loses nothing.
    Shown,
    // InvalidPicture, with the number of libjpeg's first such warning. For a
    // file about to be stored: its damage would be kept for good.
    Refused,
};

// Decodes a whole JPEG file at full scale into a 24-bit picture
// (QImage::Format_RGB888), with the slow, exact DCT and no block smoothing.
QImage decode(const QByteArray& data, Damage damage = Damage::Shown);

// Pixels (width x height) above which a picture is refused rather than
// allocated; stops a few header bytes from asking for gigabytes.
// Fuzzing builds lower it, so the fuzzer spends its time on the parsing.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr qint64 kMaxPixels = qint64(1) << 20;
#else
inline constexpr qint64 kMaxPixels = qint64(1) << 26;
#endif

} // namespace picture::jpeg
