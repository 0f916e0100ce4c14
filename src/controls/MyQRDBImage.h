// TMyQRDBImage: the picture element of a printed report, bound to a blob
// column like TMyDBImage. It holds no widget; the report engine asks it for
// the picture and for where to draw it.
//
// For the report engine:
//   - ShowBlob() reads the column of the current record. The field link calls
//     it on every data change; call it yourself before printing the element
//     when the dataset's controls are disabled.
//   - image() is the picture to print (null: print nothing).
//   - DrawRect(frame, pixelsPerMm) is where that picture goes, in
//     millimetres, for the element's frame in millimetres and the picture's
//     resolution (pixels per millimetre; screen pixels by default):
//       Stretch and AutoSize  the largest rectangle of the picture's shape
//                             inside the frame (the frame takes the picture's
//                             shape, and the picture fills it)
//       Stretch alone         the whole frame (the picture's shape is lost)
//       AutoSize alone        the picture's own size at the frame's top left
//                             (the element grows or shrinks to the picture)
//       neither               the picture's own size, clipped to the frame
//     Center puts the rectangle in the middle of the frame instead of at its
//     top left (nothing to centre with AutoSize alone).
//   - Print(painter, frame) does both for a painter working in millimetres.
#pragma once

#include "toolkit/dataset/FieldDataLink.h"
#include "toolkit/picture/Picture.h"

#include <memory>
#include <QRectF>

class QPainter;

namespace ds {
class DataSource;
}

class TMyQRDBImage {
public:
    // Screen resolution: 96 pixels per inch.
    static constexpr double kScreenPixelsPerMm = 96.0 / 25.4;

    TMyQRDBImage();
    ~TMyQRDBImage();
    TMyQRDBImage(const TMyQRDBImage&) = delete;
    TMyQRDBImage& operator=(const TMyQRDBImage&) = delete;

    ds::DataSource* DataSource() const;
    void setDataSource(ds::DataSource* source);
    QString DataField() const;
    void setDataField(const QString& name);

    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on) { autoSize_ = on; }
    bool Center() const { return center_; }
    void setCenter(bool on) { center_ = on; }
    bool Stretch() const { return stretch_; }
    void setStretch(bool on) { stretch_ = on; }

    // Reads the column: a JPEG (FF D8) is decoded, and a JPEG that cannot be
    // decoded throws InvalidPicture to whoever moved the record or built the
    // page; any other value is read as a bitmap, as the screen control reads
    // it, except that a value that is not a valid bitmap prints nothing.
    // Nothing bound (dataset closed, no field, not a blob): keeps the picture.
    void ShowBlob();

    const picture::Picture& Picture() const { return picture_; }
    const QImage& image() const { return picture_.image(); }
    // The JPEG the image was decoded from; empty for any other kind.
    QByteArray jpeg() const
    {
        return picture_.kind() == picture::Kind::Jpeg ? picture_.data() : QByteArray();
    }

    QRectF DrawRect(const QRectF& frame, double pixelsPerMm = kScreenPixelsPerMm) const;
    // The same rule, for any picture size in millimetres.
    static QRectF placePicture(const QSizeF& picture, const QRectF& frame, bool autoSize,
                               bool center, bool stretch);
    // Paints the picture for a painter whose units are millimetres.
    void Print(QPainter& painter, const QRectF& frame,
               double pixelsPerMm = kScreenPixelsPerMm) const;

private:
    std::unique_ptr<ds::FieldDataLink> link_;
    picture::Picture picture_;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
};
