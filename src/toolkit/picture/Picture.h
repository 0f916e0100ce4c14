// The picture object shown by the picture controls: empty, a bitmap, a JPEG
// (its file bytes kept as read), an icon or a metafile, and the operations
// the controls build on: reading a picture column's value, picture files
// chosen by extension, the clipboard. Failures throw picture::Error; the
// not-a-valid-picture ones throw its subclass InvalidPicture.
#pragma once

#include "toolkit/picture/Bitmap.h"
#include "toolkit/picture/Error.h"
#include "toolkit/picture/Jpeg.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace picture {

enum class Kind { Empty, Bitmap, Jpeg, Icon, Metafile };

class Picture {
public:
    Picture() = default;

    // A bitmap (a null image gives an empty picture).
    static Picture fromBitmap(const QImage& image);
    // A JPEG file, decoded at once; the bytes are kept as given.
    static Picture fromJpeg(const QByteArray& file, jpeg::Damage damage = jpeg::Damage::Shown);
    // An icon file (.ico); the largest image it holds is shown.
    static Picture fromIcon(const QByteArray& file);
    // A Windows metafile (.wmf, with or without its placeable header).
    // Enhanced metafiles (.emf) have no renderer here and are not valid.
    static Picture fromMetafile(const QByteArray& file, bool enhanced);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    // What is painted: the bitmap, the decoded JPEG, the icon's image or the
    // rendered metafile. Null when empty.
    const QImage& image() const { return image_; }
    QSize size() const { return image_.size(); }
    // The file bytes of a JPEG, icon or metafile, exactly as read. Empty for
    // a bitmap and an empty picture.
    const QByteArray& data() const { return data_; }

    // The picture as a file in its own format: a JPEG, icon or metafile as
    // its bytes, a bitmap as a bitmap file. Empty for an empty picture.
    QByteArray fileData() const;

    // A bitmap compressed to JPEG at the storing quality, decoded again so
    // the compressed result is what shows. Other kinds come back unchanged.
    Picture compressed() const;

private:
    Kind kind_ = Kind::Empty;
    QImage image_;
    QByteArray data_;
};

// Reads the value of a picture column:
//   starts with FF D8                   a JPEG file, the whole value
//   8-byte header matching the rest     a bitmap file from byte 8
//     (count 1, kind 0x0100, length of the value minus 8, little-endian)
//   anything else not empty             a bitmap file from byte 0
//   no bytes                            an empty picture
Picture readColumnValue(const QByteArray& value);
// Whether the value starts with the 8-byte header that may precede a bitmap.
bool hasBitmapHeader(const QByteArray& value);

// Loads a picture file, its kind chosen by the extension whatever its case:
// bmp, jpg, jpeg, ico, emf, wmf. Another extension throws InvalidPicture
// ("Unknown picture file extension (.png)") before the file is opened; a file
// that cannot be opened throws Error. A JPEG file cut short or damaged is
// refused (InvalidPicture), not shown in part: it is read to be stored.
Picture loadFromFile(const QString& path);
// Whether loadFromFile chooses a decoder for this file name: its extension
// is one of those above, whatever its case.
bool hasPictureExtension(const QString& path);
// Writes fileData() to the file; nothing for an empty picture.
void saveToFile(const Picture& picture, const QString& path);

// Whether the clipboard offers a bitmap (an image in any format the desktop
// puts there), and that bitmap (null when none). Transparent parts are laid
// on white, as a bitmap has no transparency.
bool clipboardHasBitmap();
QImage clipboardBitmap();
// Puts the picture on the clipboard as an image; an icon or a metafile goes
// there in its own format as well. Nothing for an empty picture.
void copyToClipboard(const Picture& picture);

} // namespace picture
