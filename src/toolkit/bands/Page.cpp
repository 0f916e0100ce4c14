// Geometry shared by the items of a page.
#include "toolkit/bands/Page.h"

#include "toolkit/picture/Picture.h"

namespace bands {

QRectF boundsOf(const Item& item)
{
    return std::visit(
        [](const auto& i) -> QRectF {
            if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>)
                return QRectF(i.line.p1(), i.line.p2()).normalized();
            else
                return i.rect;
        },
        item);
}

void translate(Item& item, const QPointF& offset)
{
    std::visit(
        [&](auto& i) {
            if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>)
                i.line.translate(offset);
            else
                i.rect.translate(offset);
        },
        item);
}

QImage PictureItem::picture() const
{
    if (!image.isNull() || jpeg.isEmpty()) return image;
    // Decoded as it was when the page was prepared: the same decoder, then
    // the same scaling and pixel format.
    QImage decoded = picture::Picture::fromJpeg(jpeg).image();
    if (decoded.isNull()) return decoded;
    if (pixels.isValid() && decoded.size() != pixels)
        decoded = decoded.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32
                                                             : QImage::Format_RGB32);
}

} // namespace bands
