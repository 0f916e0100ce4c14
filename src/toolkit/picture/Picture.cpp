// The picture object and the reading of a picture column's value.
#include "toolkit/picture/Picture.h"

#include "toolkit/picture/Metafile.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace picture {

Picture Picture::fromBitmap(const QImage& image)
{
    Picture p;
    if (!image.isNull()) {
        p.kind_ = Kind::Bitmap;
        p.image_ = image;
    }
    return p;
}

Picture Picture::fromJpeg(const QByteArray& file, jpeg::Damage damage)
{
    Picture p;
    p.image_ = jpeg::decode(file, damage);
    p.kind_ = Kind::Jpeg;
    p.data_ = file;
    return p;
}

Picture Picture::fromIcon(const QByteArray& file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QImage best;
    // An icon file holds the same picture at several sizes; show the largest.
    const int count = std::max(reader.imageCount(), 1);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        const QImage image = reader.read();
        if (!image.isNull() && image.width() * image.height() > best.width() * best.height())
            best = image;
    }
    if (best.isNull()) throw InvalidPicture(QStringLiteral("L'icône n'est pas valide"));
    Picture p;
    p.kind_ = Kind::Icon;
    p.image_ = best;
    p.data_ = file;
    return p;
}

Picture Picture::fromMetafile(const QByteArray& file, bool enhanced)
{
    // Enhanced metafiles are refused before any rendering is tried.
    if (enhanced) throw InvalidPicture(QStringLiteral("Le métafichier n'est pas valide"));
    Picture p;
    p.image_ = metafile::render(file);
    p.kind_ = Kind::Metafile;
    p.data_ = file;
    return p;
}

QByteArray Picture::fileData() const
{
    switch (kind_) {
    case Kind::Empty:
        return {};
    case Kind::Bitmap:
        return bmp::write(image_);
    default:
        return data_;
    }
}

Picture Picture::compressed() const
{
    if (kind_ != Kind::Bitmap) return *this;
    // The re-encoded bytes are decoded again by fromJpeg, so the new picture's image is the lossy
    // result that would be stored.
    return fromJpeg(jpeg::encode(image_, jpeg::kStoreQuality));
}

bool hasBitmapHeader(const QByteArray& value)
{
    if (value.size() < 8) return false;
    const auto* p = reinterpret_cast<const uchar*>(value.constData());
    // For a 108-byte value, the length field must read 100. The size check above keeps `size - 8`
    // from wrapping.
    return qFromLittleEndian<quint16>(p) == 1 && qFromLittleEndian<quint16>(p + 2) == 0x0100 &&
           qFromLittleEndian<quint32>(p + 4) == quint64(value.size()) - 8;
}

Picture readColumnValue(const QByteArray& value)
{
    if (value.isEmpty()) return {};
    // The JPEG signature is tested before the bitmap header, so a value starting FF D8 is never
    // read as a bitmap.
    if (value.size() >= 2 && uchar(value[0]) == 0xFF && uchar(value[1]) == 0xD8)
        return Picture::fromJpeg(value);
    const qsizetype offset = hasBitmapHeader(value) ? 8 : 0;
    // This is an exactly 8-byte value whose header announces length 0, which gives an empty
    // picture rather than a failed bitmap read.
    if (offset == value.size()) // a header with nothing behind it
        return {};
    return Picture::fromBitmap(bmp::read(value, offset));
}

} // namespace picture
