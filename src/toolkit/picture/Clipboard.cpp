// The clipboard side of pictures: any image the desktop offers comes in as a
// bitmap; a picture goes out as an image (plus its own bytes for an icon or a
// metafile, for programs that take those).
#include "toolkit/picture/Picture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

namespace picture {

namespace {

const QMimeData* offered()
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

QImage imageFrom(const QMimeData* mime)
{
    if (!mime) return {};
    if (mime->hasImage()) {
        QImage image = qvariant_cast<QImage>(mime->imageData());
        if (!image.isNull()) return image;
    }
    // Image bytes offered under a format name only (image/bmp, image/png, ...).
    const QStringList formats = mime->formats();
    for (const QString& format : formats) {
        if (!format.startsWith(QLatin1String("image/"))) continue;
        QImage image;
        if (image.loadFromData(mime->data(format))) return image;
    }
    return {};
}

} // namespace

bool clipboardHasBitmap()
{
    const QMimeData* mime = offered();
    if (!mime) return false;
    if (mime->hasImage()) return true;
    const QStringList formats = mime->formats();
    return std::any_of(formats.begin(), formats.end(),
                       [](const QString& f) { return f.startsWith(QLatin1String("image/")); }) &&
           !imageFrom(mime).isNull();
}

QImage clipboardBitmap()
{
    QImage image = imageFrom(offered());
    if (image.isNull() || !image.hasAlphaChannel()) return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

void copyToClipboard(const Picture& picture)
{
    if (picture.isEmpty()) return;
    auto mime = std::make_unique<QMimeData>();
    mime->setImageData(picture.image());
    if (picture.kind() == Kind::Icon)
        mime->setData(QStringLiteral("image/vnd.microsoft.icon"), picture.data());
    else if (picture.kind() == Kind::Metafile)
        mime->setData(QStringLiteral("image/wmf"), picture.data());
    QGuiApplication::clipboard()->setMimeData(mime.release(), QClipboard::Clipboard);
}

} // namespace picture
