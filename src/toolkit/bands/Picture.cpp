// Placing a picture in its box, at no more resolution than paper needs.
#include "toolkit/bands/Picture.h"

#include "toolkit/bands/Units.h"

namespace bands {

namespace {

// Finer than any printer shows a photo; a larger picture is scaled down once
// here rather than at every page painted.
constexpr double kMaxDotsPerMm = 300.0 / kMmPerInch;

QSizeF naturalSize(const QImage& image)
{
    // A picture without a resolution of its own is taken at 96 dpi, as a
    // screen shows it.
    const double xPerMm = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() / 1000.0 : 96 / 25.4;
    const double yPerMm = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() / 1000.0 : 96 / 25.4;
    return QSizeF(image.width() / xPerMm, image.height() / yPerMm);
}

} // namespace

QRectF Picture::place(const QImage& image, const QRectF& box) const
{
    if (image.isNull() || image.width() == 0 || image.height() == 0) return {};
    QSizeF size = naturalSize(image);
    const bool tooLarge = size.width() > box.width() || size.height() > box.height();
    if (stretch_ || (tooLarge && !autoSize_)) size = size.scaled(box.size(), Qt::KeepAspectRatio);
    QPointF topLeft = box.topLeft();
    if (center_)
        topLeft += QPointF((box.width() - size.width()) / 2, (box.height() - size.height()) / 2);
    return QRectF(topLeft, size);
}

Printed Picture::print(const PrintContext&) const
{
    Placed placed;
    if (source) {
        placed = source(geometry());
    } else {
        placed.image = image_;
        placed.rect = place(image_, geometry());
    }
    Printed printed;
    if (placed.image.isNull() || placed.rect.isEmpty()) return printed;
    QImage image = placed.image;
    const QSize enough(qCeil(placed.rect.width() * kMaxDotsPerMm),
                       qCeil(placed.rect.height() * kMaxDotsPerMm));
    if (image.width() > enough.width() && image.height() > enough.height())
        image = image.scaled(enough, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The painters (PDF above all) work on 32-bit pixels; converting once
    // here spares a conversion at every page painted.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
    printed.items.push_back(
        PictureItem{objectName(), placed.rect, image, placed.jpeg, image.size()});
    return printed;
}

} // namespace bands
