// Pictures in a rich text. A picture is an image resource of its document,
// held as the bytes of a PNG or JPEG file, and an object character whose
// QTextImageFormat names that resource and gives the size it is shown at, in
// pixels of 96 per inch (the document's unit). Every way in (RTF, pasted HTML,
// an image on the clipboard) goes through addImage, which bounds the picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextFormat>

class QTextDocument;

namespace rtf {

// The largest side of a picture kept in a text, in pixels: a larger one is
// scaled down once, when it comes in.
constexpr int kMaxImageSide = 2000;
// A picture file whose header announces more pixels than this is refused
// before it is decoded.
qint64 maxDecodedPixels();
// The most bytes of picture files one text may hold, summed over every
// picture it shows (each is stored in full, twice its size in hex). Reading
// a stored text never drops anything for this: what comes in (a paste, a
// drop, an opened file) is refused whole when it would make the text heavier.
constexpr qsizetype kMaxTextImageBytes = qsizetype(32) << 20;

// A PNG or JPEG file, checked and decoded; a null image when the bytes are
// neither or announce too many pixels.
QImage decodeImage(const QByteArray& file);

// Registers a picture with the document and returns the format of the object
// character that shows it at `shown` (pixels at 96 per inch; an empty size
// shows it at its own size). PNG and JPEG files within the bound are kept as
// they are, byte for byte; a larger one is scaled down and written again
// compressed: a photograph (a JPEG) as JPEG, a drawing as PNG at full
// compression, or as JPEG when it has the many colours of a photograph.
// A format without a name when the bytes are not a picture.
QTextImageFormat addImageFile(QTextDocument& document, const QByteArray& file, QSizeF shown = {});
// The same for a decoded picture (a converted metafile or bitmap, an image
// from the clipboard): kept as PNG at full compression, in indexed colours
// when it has at most 256 of them, or as JPEG when it has the many colours
// of a photograph and no transparency.
QTextImageFormat addImage(QTextDocument& document, const QImage& image, QSizeF shown = {});

// The file bytes of the picture an image format names: PNG or JPEG. A
// resource that is a decoded image (put there by someone else) comes back
// as addImage would keep it; empty when the document has no such picture.
QByteArray imageFile(const QTextDocument& document, const QString& name);

// The pictures of `from` that `to` lacks, registered with `to` under the same
// names, for a fragment of `from` inserted into `to`.
void copyImages(const QTextDocument& from, QTextDocument& to);

// Number of pictures the document's text shows.
int imageCount(const QTextDocument& document);
// The bytes of the picture files the text between the two positions shows
// (the whole text by default), a picture counted each time it shows.
qsizetype imageBytes(const QTextDocument& document, int from = 0, int to = -1);

// Lays the document's pictures out at their size, scaled down to the width
// of the text they stand in when they are wider; draws them from their
// files. Installed on every document that is shown or printed.
void installImageHandler(QTextDocument& document);

} // namespace rtf
