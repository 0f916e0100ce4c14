// The report's picture element.
#include "controls/MyQRDBImage.h"

#include "toolkit/dataset/Field.h"

#include <QPainter>

TMyQRDBImage::TMyQRDBImage() : link_(std::make_unique<ds::FieldDataLink>())
{
    // ShowBlob runs on every data change the link reports, so picture_ follows the current record.
    link_->onDataChange = [this] { ShowBlob(); };
}

TMyQRDBImage::~TMyQRDBImage()
{
    // The callback is dropped first, so the link no longer reaches ShowBlob while it is torn down.
    link_->onDataChange = nullptr;
}

ds::DataSource* TMyQRDBImage::DataSource() const
{
    return link_->dataSource();
}

void TMyQRDBImage::setDataSource(ds::DataSource* source)
{
    link_->setDataSource(source);
}

QString TMyQRDBImage::DataField() const
{
    return link_->fieldName();
}

void TMyQRDBImage::setDataField(const QString& name)
{
    link_->setFieldName(name);
}

void TMyQRDBImage::ShowBlob()
{
    ds::Field* field = link_->field();
    if (!field || !field->isBlob()) return;
    picture_ = {};
    const QByteArray value = field->asBytes();
    // Only the first two bytes are tested; an empty or one-byte value goes to readColumnValue.
    if (value.size() >= 2 && uchar(value[0]) == 0xFF && uchar(value[1]) == 0xD8) {
        picture_ = picture::Picture::fromJpeg(value);
        return;
    }
    // The system itself stores only JPEG; a bitmap stored by other means
    // prints as the screen shows it, and junk leaves the box empty rather
    // than stopping the whole report.
    try {
        picture_ = picture::readColumnValue(value);
    } catch (const picture::InvalidPicture&) {
        picture_ = {};
    }
}

QRectF TMyQRDBImage::placePicture(const QSizeF& picture, const QRectF& frame, bool autoSize,
                                  bool center, bool stretch)
{
    // An empty rectangle is what Print takes as nothing to draw.
    if (picture.isEmpty()) return {};
    QSizeF size = picture;
    // Example: a 40×20 mm picture in a 100×100 frame gives 100×50 with AutoSize, 100×100 without;
    // Center then moves the 100×50 rectangle down 25 mm.
    if (stretch) size = autoSize ? picture.scaled(frame.size(), Qt::KeepAspectRatio) : frame.size();
    QRectF r(frame.topLeft(), size);
    if (center && (stretch || !autoSize)) r.moveCenter(frame.center());
    return r;
}

QRectF TMyQRDBImage::DrawRect(const QRectF& frame, double pixelsPerMm) const
{
    if (picture_.isEmpty() || pixelsPerMm <= 0) return {};
    // Pixels over pixels per millimetre give millimetres: 378 px at 96/25.4 is 100 mm.
    return placePicture(QSizeF(picture_.size()) / pixelsPerMm, frame, autoSize_, center_, stretch_);
}

void TMyQRDBImage::Print(QPainter& painter, const QRectF& frame, double pixelsPerMm) const
{
    const QRectF target = DrawRect(frame, pixelsPerMm);
    if (target.isEmpty()) return;
    painter.save();
    // No clip with AutoSize alone, where the rectangle is the picture's own size; save and restore
    // undo the clip and the render hint.
    if (stretch_ || !autoSize_) painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_.image());
    painter.restore();
}
