// Pictures coming in: the bytes of a picture file of any common format made
// into what the picture column holds (a JPEG file; other formats compressed
// to JPEG at the storing quality).
#pragma once

#include <QByteArray>
#include <QString>

namespace exchange {

// Throws Error (with `what` naming the picture for the message) when the
// bytes are not a picture that can be read whole.
QByteArray storedPicture(const QByteArray& file, const QString& what);

// The bytes of a data: address (base64 or percent-encoded); throws Error
// when it is not one.
QByteArray dataAddressBytes(const QString& address);

// The extension a stored picture is written with: "jpg" or "bmp".
QString pictureExtension(const QByteArray& stored);

} // namespace exchange
