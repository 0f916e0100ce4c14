/*
 * Turns incoming picture bytes into what the collection stores and decides the stored file's
 * extension. Bytes that start with "\xFF\xD8" are kept unchanged once picture::jpeg::decode
 * accepts them with damage refused. Anything else goes through Qt's image readers: it is checked
 * for size, laid on white when it has transparency, and re-encoded with picture::jpeg::encode.
 * dataAddressBytes takes the bytes out of a data: address before they come here.
 */
#include "exchange/Pictures.h"

#include "exchange/Recipe.h"
#include "toolkit/picture/Error.h"
#include "toolkit/picture/Jpeg.h"
#include "toolkit/picture/Picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QUrl>

namespace exchange {

namespace {

Error unreadable(const QString& what)
{
    return Error(QStringLiteral("L'image %1 ne peut pas être lue : ce n'est pas une image, ou "
                                "elle est endommagée ou d'un format inconnu.")
                     .arg(what));
}

} // namespace

QByteArray storedPicture(const QByteArray& file, const QString& what)
{
    if (file.startsWith("\xFF\xD8")) {
        // kept byte for byte, once it is known to read whole
        try {
            picture::jpeg::decode(file, picture::jpeg::Damage::Refused);
        } catch (const picture::Error&) {
            throw unreadable(what);
        }
        return file;
    }
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The size is read from the header before decoding, and the product is taken in 64 bits so
    // that it cannot overflow int. An unknown size skips this check.
    if (size.isValid() && qint64(size.width()) * size.height() > picture::jpeg::kMaxPixels)
        throw unreadable(what);
    QImage image = reader.read();
    if (image.isNull()) throw unreadable(what);
    if (image.hasAlphaChannel()) { // laid on white: JPEG has no transparency
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, image);
        p.end();
        image = flat;
    }
    return picture::jpeg::encode(image);
}

QByteArray dataAddressBytes(const QString& address)
{
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    // Both the "data:" prefix (in any case) and a comma are required; the message quotes at most
    // the first 60 characters.
    if (!address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) || comma < 0)
        throw Error(
            QStringLiteral("L'adresse d'image « %1 » n'est pas lisible.").arg(address.left(60)));
    const QString head = address.mid(5, comma - 5);
    const QByteArray payload = address.mid(comma + 1).toLatin1();
    if (head.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
        auto decoded =
            QByteArray::fromBase64Encoding(QByteArray(payload).replace(' ', "").replace('\n', ""),
                                           QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw Error(QStringLiteral(
                "L'image incluse dans la recette est endommagée (base64 illisible)."));
        return *decoded;
    }
    // Without ";base64", the payload is decoded as percent-encoding.
    return QByteArray::fromPercentEncoding(payload);
}

QString pictureExtension(const QByteArray& stored)
{
    return stored.startsWith("\xFF\xD8") ? QStringLiteral("jpg") : QStringLiteral("bmp");
}

} // namespace exchange
