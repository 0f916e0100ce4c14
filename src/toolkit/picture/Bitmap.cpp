// Bitmap files read by hand rather than through Qt's reader, so that every
// layout Windows accepts is covered and every byte read is bounds-checked
// here (the reader is fuzzed with sanitizers).
#include "toolkit/picture/Bitmap.h"

#include "toolkit/picture/Error.h"
#include "toolkit/picture/Jpeg.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace picture::bmp {

namespace {

// Compression codes as stored in the info header. The file header is 14 bytes: "BM", then the
// pixel-data offset at byte 10.
constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr int kFileHeader = 14;

// Every malformed or unsupported input ends here, as an InvalidPicture exception.
[[noreturn]] void invalid()
{
    throw InvalidPicture(QStringLiteral("Bitmap image is not valid"));
}

// Bounds-checked little-endian reads over the file's bytes.
class Bytes {
public:
    Bytes(const uchar* data, qint64 size) : p_(data), n_(size) {}
    qint64 size() const { return n_; }
    const uchar* at(qint64 pos, qint64 length) const
    {
        // Comparing length with n_ - pos rather than pos + length cannot overflow. For example,
        // with 10 bytes, at(8, 4) fails because 4 > 2.
        if (pos < 0 || length < 0 || pos > n_ || length > n_ - pos) invalid();
        return p_ + pos;
    }
    quint16 u16(qint64 pos) const { return qFromLittleEndian<quint16>(at(pos, 2)); }
    quint32 u32(qint64 pos) const { return qFromLittleEndian<quint32>(at(pos, 4)); }
    qint32 i32(qint64 pos) const { return qFromLittleEndian<qint32>(at(pos, 4)); }

private:
    const uchar* p_;
    qint64 n_;
};

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
class Channel {
public:
    // The shift is the mask's trailing zeros and the width is its bit length after shifting:
    // 0x03E0 gives shift 5 and width 5.
    explicit Channel(quint32 mask = 0) : mask_(mask)
    {
        if (mask_) {
            shift_ = std::countr_zero(mask_);
            width_ = std::bit_width(mask_ >> shift_);
        }
    }
    bool present() const { return mask_ != 0; }
    uchar operator()(quint32 pixel) const
    {
        // A channel with no mask reads as 0.
        if (!mask_) return 0;
        const quint64 v = (pixel & mask_) >> shift_; // < 2^width_
        // Eight or more bits keep the top 8. Narrower fields are stretched to 0..255: with width
        // 5, a value of 31 gives 255 and 16 gives 131.
        if (width_ >= 8) return uchar(v >> (width_ - 8));
        return uchar(v * 255 / ((quint64(1) << width_) - 1));
    }

private:
    quint32 mask_;
    int shift_ = 0;
    int width_ = 0;
};

struct Layout {
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bpp = 0;
    quint32 compression = kRgb;
    quint32 masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    QList<QRgb> palette;
    qint64 pixels = 0; // where the pixel data starts
    qint32 xppm = 0, yppm = 0;
};

// Checks the signature, reads the fields at the offsets of the header size found, then works out
// the palette and where the pixels start.
Layout readLayout(const Bytes& b)
{
    Layout l;
    if (b.at(0, 2)[0] != 'B' || b.at(0, 2)[1] != 'M') invalid();
    const quint32 offBits = b.u32(10);
    const quint32 headerSize = b.u32(kFileHeader);
    // This is where masks or palette entries that follow the header begin.
    qint64 afterHeader = kFileHeader + qint64(headerSize);
    int paletteEntry = 4;
    quint32 colorsUsed = 0;
    qint64 rawHeight = 0;

    // Core headers store the width and height as unsigned 16-bit values, so they are never
    // top-down. Their palette entries are 3 bytes, B, G, R, with no reserved byte.
    if (headerSize == 12) { // OS/2 and Windows 2 core header
        l.width = b.u16(18);
        rawHeight = b.u16(20);
        l.bpp = b.u16(24);
        paletteEntry = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
               headerSize == 124) {
        // Checking the whole header up front also covers the mask fields read later from inside
        // headers of 52 bytes or more.
        b.at(kFileHeader, headerSize);
        l.width = b.i32(18);
        rawHeight = b.i32(22);
        l.bpp = b.u16(28);
        l.compression = b.u32(30);
        l.xppm = b.i32(38);
        l.yppm = b.i32(42);
        colorsUsed = b.u32(46);
    } else {
        invalid();
    }

    // A negative height means rows are stored top to bottom. Negating in qint64 cannot overflow.
    l.topDown = rawHeight < 0;
    l.height = l.topDown ? -rawHeight : rawHeight;
    // Both sides are positive and below 2^31, so the product fits in qint64 before it is compared
    // with the pixel limit.
    if (l.width <= 0 || l.height <= 0 || l.width * l.height > jpeg::kMaxPixels) invalid();

    switch (l.compression) {
    case kRgb:
        if (l.bpp != 1 && l.bpp != 4 && l.bpp != 8 && l.bpp != 16 && l.bpp != 24 && l.bpp != 32)
            invalid();
        // Plain 16-bit pixels are 5-5-5 and plain 32-bit pixels are 8-8-8. With no alpha mask,
        // these read as opaque.
        if (l.bpp == 16) {
            l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
        } else if (l.bpp == 32) {
            l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
        }
        break;
    case kRle8:
    case kRle4:
        // Compressed bitmaps are always stored bottom-up.
        if (l.topDown || l.bpp != (l.compression == kRle8 ? 8 : 4)) invalid();
        break;
    case kBitFields:
    case kAlphaBitFields: {
        if (l.bpp != 16 && l.bpp != 32) invalid();
        const int count = l.compression == kAlphaBitFields ? 4 : 3;
        // After a 40-byte header the masks come before the palette, so afterHeader moves past
        // them. Larger headers hold red, green and blue at file bytes 54 to 65, and alpha at 66
        // only from 56 bytes up.
        if (headerSize == 40) { // the masks follow the header
            for (int i = 0; i < count; ++i)
                l.masks[i] = b.u32(afterHeader + 4 * i);
            afterHeader += 4 * count;
        } else {
            for (int i = 0; i < 3; ++i)
                l.masks[i] = b.u32(kFileHeader + 40 + 4 * i);
            if (headerSize >= 56) l.masks[3] = b.u32(kFileHeader + 52);
        }
        break;
    }
    default: // embedded JPEG or PNG, CMYK: not something a picture control shows
        invalid();
    }

    // Pixels start where the file header says, unless that points into the
    // headers; then right after the palette.
    const bool offBitsUsable = offBits >= afterHeader && offBits <= b.size();
    // Up to 2^bpp entries, all of them when colorsUsed is 0, capped by the room before a usable
    // offBits. For 8 bits and offBits = 14 + 40 + 64, 16 colours are read and the other 240 are
    // black.
    if (l.bpp <= 8) {
        const qint64 full = qint64(1) << l.bpp;
        qint64 count = colorsUsed ? std::min<qint64>(colorsUsed, full) : full;
        if (offBitsUsable) count = std::min<qint64>(count, (offBits - afterHeader) / paletteEntry);
        // The palette entries read must lie inside the file, whether or not offBits was usable.
        const uchar* entries = b.at(afterHeader, count * paletteEntry);
        l.palette.reserve(full);
        for (qint64 i = 0; i < count; ++i) {
            const uchar* e = entries + i * paletteEntry;
            l.palette.append(qRgb(e[2], e[1], e[0]));
        }
        // Any index must name a colour; the ones the file left out are black.
        while (l.palette.size() < full)
            l.palette.append(qRgb(0, 0, 0));
        // Without a usable offBits, the pixels are taken to follow the last palette entry read.
        l.pixels = offBitsUsable ? offBits : afterHeader + count * paletteEntry;
    } else {
        l.pixels = offBitsUsable ? offBits : afterHeader;
    }
    return l;
}

void readUncompressed(const Bytes& b, const Layout& l, QImage& image)
{
    // Rows are padded to 4 bytes. For a width of 10 at 24 bits, the row data is 30 bytes and the
    // stride is 32.
    const qint64 stride = (l.width * l.bpp + 31) / 32 * 4;
    const qint64 lastRow = (l.width * l.bpp + 7) / 8; // the final padding may be missing
    // Every row must be present before any is copied, so the loop below reads without further
    // checks.
    const uchar* data = b.at(l.pixels, stride * (l.height - 1) + lastRow);
    const Channel r(l.masks[0]), g(l.masks[1]), bl(l.masks[2]), a(l.masks[3]);
    const int w = int(l.width);

    for (qint64 row = 0; row < l.height; ++row) {
        const uchar* src = data + row * stride;
        // In a bottom-up file, the first stored row becomes the image's last line.
        uchar* dst = image.scanLine(int(l.topDown ? row : l.height - 1 - row));
        switch (l.bpp) {
        case 1:
            for (int x = 0; x < w; ++x)
                dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                dst[x] = (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
            break;
        case 8:
            // Palette indexes go unchanged into the Indexed8 image.
            std::memcpy(dst, src, size_t(w));
            break;
        case 24:
            for (int x = 0; x < w; ++x) {
                // The file stores B, G, R, and Format_RGB888 wants R, G, B.
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
            break;
        default: { // 16 or 32 bits through the masks
            // ARGB32 and RGB32 scanlines hold one QRgb per pixel. Without an alpha mask, alpha is
            // 255.
            auto* out = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < w; ++x) {
                const quint32 px = l.bpp == 16 ? qFromLittleEndian<quint16>(src + 2 * x)
                                               : qFromLittleEndian<quint32>(src + 4 * x);
                out[x] = qRgba(r(px), g(px), bl(px), a.present() ? a(px) : 255);
            }
        }
        }
    }
}

// Run-length bitmaps. Pixels the runs never reach keep index 0; runs that go
// past the picture's edge are clipped; data that ends early ends the picture.
void readRunLength(const Bytes& b, const Layout& l, QImage& image)
{
    // Starting from index 0 everywhere is what leaves the pixels the runs skip at 0.
    image.fill(0);
    const bool four = l.compression == kRle4;
    const qint64 n = b.size();
    // From here on, pos is checked against n by hand rather than through at().
    const uchar* p = b.at(0, n);
    qint64 pos = l.pixels, x = 0, y = 0;
    auto put = [&](uchar index) {
        // Clipped pixels still advance x. Row y counts from the bottom, because run-length bitmaps
        // are bottom-up.
        if (x < l.width && y < l.height) image.scanLine(int(l.height - 1 - y))[x] = index;
        ++x;
    };

    // Each command needs two bytes, and decoding stops once every row is filled.
    while (pos + 2 <= n && y < l.height) {
        const uchar count = p[pos], code = p[pos + 1];
        pos += 2;
        if (count > 0) { // a run of one value (RLE4: two alternating ones)
            for (int i = 0; i < count; ++i)
                put(four ? ((i & 1) ? (code & 0x0F) : (code >> 4)) : code);
        } else if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of picture
            break;
        } else if (code == 2) { // move right and up
            // A move whose two offset bytes are missing ends the picture.
            if (pos + 2 > n) break;
            x += p[pos];
            y += p[pos + 1];
            pos += 2;
        } else { // `code` pixels given one by one, padded to a whole word
            // RLE4 packs two pixels per byte: a code of 5 needs 3 bytes, and pos then moves by 4.
            const qint64 bytes = four ? (code + 1) / 2 : code;
            // Literal pixels cut off by the end of the file are not written.
            const qint64 available = std::min<qint64>(bytes, n - pos);
            for (int i = 0; i < code; ++i) {
                const qint64 at = four ? i / 2 : i;
                if (at >= available) break;
                put(four ? ((i & 1) ? (p[pos + at] & 0x0F) : (p[pos + at] >> 4)) : p[pos + at]);
            }
            // Rounds up to an even byte count, the 16-bit padding of literal runs.
            pos += (bytes + 1) & ~qint64(1);
        }
    }
}

} // namespace

QImage read(const QByteArray& data, qsizetype offset)
{
    // The bitmap may start inside a larger buffer; the offset must lie within it.
    if (offset < 0 || offset > data.size()) invalid();
    const Bytes b(reinterpret_cast<const uchar*>(data.constData()) + offset, data.size() - offset);
    const Layout l = readLayout(b);

    // Up to 8 bits, which includes every run-length bitmap, uses Indexed8 with the palette. 24
    // bits uses RGB888, and 16 or 32 bits use ARGB32 when an alpha mask is set, otherwise RGB32.
    QImage::Format format = QImage::Format_Indexed8;
    if (l.bpp == 24)
        format = QImage::Format_RGB888;
    else if (l.bpp > 8)
        format = l.masks[3] ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QImage image(int(l.width), int(l.height), format);
    // A null image, such as one that could not be allocated, is reported as an invalid bitmap.
    if (image.isNull()) invalid();
    if (format == QImage::Format_Indexed8) image.setColorTable(l.palette);

    if (l.compression == kRle8 || l.compression == kRle4)
        readRunLength(b, l, image);
    else
        readUncompressed(b, l, image);

    // The resolution is kept only when both values are positive.
    if (l.xppm > 0 && l.yppm > 0) {
        image.setDotsPerMeterX(l.xppm);
        image.setDotsPerMeterY(l.yppm);
    }
    return image;
}

// Writes an uncompressed, bottom-up bitmap with a 40-byte header, either 8-bit with a palette or
// 24-bit.
QByteArray write(const QImage& source)
{
    QImage image = source;
    // One-bit images are widened to Indexed8, so they are written with an 8-bit palette.
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
        image = image.convertToFormat(QImage::Format_Indexed8);
    const bool indexed = image.format() == QImage::Format_Indexed8 && image.colorCount() <= 256;
    // BGR888 stores bytes in the file's B, G, R order, so its rows copy without reordering.
    if (!indexed) image = image.convertToFormat(QImage::Format_BGR888);

    const qint64 width = image.width(), height = image.height();
    const int bpp = indexed ? 8 : 24;
    const qint64 stride = (width * bpp + 31) / 32 * 4;
    const qint64 colors = indexed ? image.colorCount() : 0;
    // With 256 colours, the pixels start at 14 + 40 + 1024 = 1078.
    const qint64 pixels = kFileHeader + 40 + 4 * colors;
    const qint64 total = pixels + stride * height;

    // Zero-filling leaves the row padding, the reserved fields and each palette entry's fourth
    // byte at 0.
    QByteArray out(total, '\0');
    auto* p = reinterpret_cast<uchar*>(out.data());
    auto put16 = [&](qint64 at, quint16 v) { qToLittleEndian(v, p + at); };
    auto put32 = [&](qint64 at, quint32 v) { qToLittleEndian(v, p + at); };
    p[0] = 'B', p[1] = 'M';
    put32(2, quint32(total));
    put32(10, quint32(pixels));
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height)); // positive: bottom-up rows
    put16(26, 1);
    put16(28, quint16(bpp));
    put32(30, kRgb);
    put32(34, quint32(stride * height));
    // A negative resolution is written as 0.
    put32(38, quint32(std::max(image.dotsPerMeterX(), 0)));
    put32(42, quint32(std::max(image.dotsPerMeterY(), 0)));
    put32(46, quint32(colors));
    for (qint64 i = 0; i < colors; ++i) {
        const QRgb c = image.color(int(i));
        uchar* e = p + kFileHeader + 40 + 4 * i;
        e[0] = uchar(qBlue(c)), e[1] = uchar(qGreen(c)), e[2] = uchar(qRed(c));
    }
    // This is exact, since bpp is 8 or 24. Each image row y lands at stored row height - 1 - y.
    const qint64 rowBytes = width * bpp / 8;
    for (qint64 y = 0; y < height; ++y)
        std::memcpy(p + pixels + (height - 1 - y) * stride, image.constScanLine(int(y)),
                    size_t(rowBytes));
    return out;
}

} // namespace picture::bmp
