// TMyDBImage: shows the picture held in a blob column of the current record,
// and changes it from files and the clipboard. The column is written the
// moment the picture changes; the field link is never marked modified, so
// posting the record asks nothing of this control.
#pragma once

#include "toolkit/dataset/FieldDataLink.h"
#include "toolkit/picture/Picture.h"

#include <memory>
#include <QPixmap>
#include <QWidget>

namespace ds {
class DataSource;
}

class TMyDBImage : public QWidget {
    Q_OBJECT
public:
    explicit TMyDBImage(QWidget* parent = nullptr);
    ~TMyDBImage() override;

    // The bound column. The data source reference goes empty when the data
    // source is destroyed.
    ds::DataSource* DataSource() const;
    void setDataSource(ds::DataSource* source);
    QString DataField() const;
    void setDataField(const QString& name);
    // When true, CutToClipboard and PasteFromClipboard do nothing.
    bool ReadOnly() const;
    void setReadOnly(bool on);

    // Look. AutoSize: a control outside any layout takes the picture's size.
    // Stretch: the picture fills the control. Proportional: a picture larger
    // than the control (or any, with Stretch) is scaled keeping its shape.
    // Center: centred, else at the top left. Transparent: a bitmap's
    // bottom-left colour lets the background through.
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool Center() const { return center_; }
    void setCenter(bool on);
    bool Stretch() const { return stretch_; }
    void setStretch(bool on);
    bool Proportional() const { return proportional_; }
    void setProportional(bool on);
    bool Transparent() const { return transparent_; }
    void setTransparent(bool on);

    // The picture shown.
    const picture::Picture& Picture() const { return picture_; }

    // The six operations; the caller has put the dataset into edit or insert.
    // LoadFromFile refuses a file that is not a readable picture (a JPEG cut
    // short or damaged included) with a picture::Error that says why, and
    // leaves the picture shown and the column as they were. SaveToFile
    // swallows only not-a-valid-picture errors (the picture shown is
    // emptied). File errors reach the caller.
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);
    void ClearPicture();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    // Shows the column's value again (the field link's data change).
    void ShowBlob();
    // Writes the shown picture into the column: a bitmap is first replaced
    // by its JPEG at quality 50; a JPEG goes in as its bytes; anything else
    // clears the column.
    void StorePicture();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setPicture(const picture::Picture& picture);
    QRect destRect() const;
    void fitToPicture();

    std::unique_ptr<ds::FieldDataLink> link_;
    picture::Picture picture_;
    mutable QPixmap pixmap_; // the picture as painted; made on first paint
    bool storing_ = false;   // our own column write: do not read it back
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
    bool proportional_ = false;
    bool transparent_ = false;
};
