// The screen picture control.
#include "controls/MyDBImage.h"

#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/Field.h"

#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QPainter>

namespace {

// Why a file was not taken as the picture, for the person who chose it.
QString refusedFileText(const QString& fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    const QString ext = QFileInfo(fileName).suffix().toLower();
    const QString unchanged = QStringLiteral("L'illustration n'a pas changé.");
    // The checks run in order and the first match decides. The final message is the fallback for a
    // file whose name and size pass every check.
    if (!picture::hasPictureExtension(fileName))
        return QStringLiteral("Le fichier « %1 » n'a pas été chargé : seules les images JPEG "
                              "(.jpg, .jpeg), BMP (.bmp), les icônes (.ico) et les "
                              "métafichiers (.wmf) peuvent servir d'illustration. %2")
            .arg(shown, unchanged);
    if (ext == QLatin1String("emf"))
        return QStringLiteral("Le fichier « %1 » est un métafichier amélioré (.emf), qui ne "
                              "peut pas servir d'illustration. %2")
            .arg(shown, unchanged);
    if (QFileInfo(fileName).size() == 0)
        return QStringLiteral("Le fichier « %1 » est vide. %2").arg(shown, unchanged);
    // JPEG is the default, so any allowed extension not named below is described as a JPEG image.
    QString kind = QStringLiteral("une image JPEG");
    if (ext == QLatin1String("bmp"))
        kind = QStringLiteral("une image BMP");
    else if (ext == QLatin1String("ico"))
        kind = QStringLiteral("une icône");
    else if (ext == QLatin1String("wmf"))
        kind = QStringLiteral("un métafichier");
    return QStringLiteral("Le fichier « %1 » n'est pas %2 lisible : il est abîmé, coupé ou "
                          "d'un autre format. %3")
        .arg(shown, kind, unchanged);
}

} // namespace

TMyDBImage::TMyDBImage(QWidget* parent)
    : QWidget(parent), link_(std::make_unique<ds::FieldDataLink>())
{
    // Every data change of the linked field reloads the picture through ShowBlob.
    link_->onDataChange = [this] { ShowBlob(); };
    setFocusPolicy(Qt::NoFocus);
}

TMyDBImage::~TMyDBImage()
{
    // Cleared so that the link, which is destroyed after this body runs, has no callback into the
    // control while it is being torn down.
    link_->onDataChange = nullptr;
}

ds::DataSource* TMyDBImage::DataSource() const
{
    return link_->dataSource();
}

void TMyDBImage::setDataSource(ds::DataSource* source)
{
    link_->setDataSource(source);
}

QString TMyDBImage::DataField() const
{
    return link_->fieldName();
}

void TMyDBImage::setDataField(const QString& name)
{
    link_->setFieldName(name);
}

bool TMyDBImage::ReadOnly() const
{
    return link_->readOnly();
}

void TMyDBImage::setReadOnly(bool on)
{
    link_->setReadOnly(on);
}

void TMyDBImage::setAutoSize(bool on)
{
    autoSize_ = on;
    fitToPicture();
}

void TMyDBImage::setCenter(bool on)
{
    center_ = on;
    update();
}

void TMyDBImage::setStretch(bool on)
{
    stretch_ = on;
    update();
}

void TMyDBImage::setProportional(bool on)
{
    proportional_ = on;
    update();
}

void TMyDBImage::setTransparent(bool on)
{
    transparent_ = on;
    // The cached pixmap carries the transparency mask, so it is dropped and rebuilt on the next
    // paint.
    pixmap_ = QPixmap();
    update();
}

void TMyDBImage::setPicture(const picture::Picture& picture)
{
    picture_ = picture;
    pixmap_ = QPixmap();
    fitToPicture();
    update();
}

void TMyDBImage::fitToPicture()
{
    if (!autoSize_) return;
    // This tells any layout that the size hint has changed, since sizeHint follows the picture
    // while autoSize is on.
    updateGeometry();
    // Inside a layout the layout decides; elsewhere the control takes the
    // picture's size, as long as there is a picture.
    const bool laidOut =
        parentWidget() && parentWidget()->layout() && parentWidget()->layout()->indexOf(this) >= 0;
    if (!laidOut && !picture_.isEmpty()) resize(picture_.size());
}

QSize TMyDBImage::sizeHint() const
{
    if (autoSize_ && !picture_.isEmpty()) return picture_.size();
    return QWidget::sizeHint();
}

void TMyDBImage::ShowBlob()
{
    ds::Field* field = link_->field();
    // storing_ blocks the reload that StorePicture's own write to the column would trigger.
    if (!field || !field->isBlob() || storing_) return;
    // Emptying first means that if readColumnValue throws, the control shows nothing instead of
    // the previous record's picture.
    setPicture({});
    // An error (a damaged bitmap or JPEG) goes to whatever moved the record,
    // leaving the picture empty.
    setPicture(picture::readColumnValue(field->asBytes()));
}

void TMyDBImage::StorePicture()
{
    if (picture_.kind() == picture::Kind::Bitmap)
        setPicture(picture_.compressed()); // the user sees the stored result at once
    ds::Field* field = link_->field();
    if (!field || !field->isBlob()) return;
    // The column's own change notice would read our picture back; an icon or
    // metafile would then vanish, as the column no longer holds it.
    storing_ = true;
    try {
        // Only a picture of kind Jpeg is written as bytes. Any other kind, including an empty
        // picture, clears the column.
        if (picture_.kind() == picture::Kind::Jpeg)
            field->setAsBytes(picture_.data());
        else
            field->clear();
    } catch (...) {
        // The flag is reset before rethrowing, so later data changes reload the picture again.
        storing_ = false;
        throw;
    }
    storing_ = false;
}

void TMyDBImage::LoadFromFile(const QString& fileName)
{
    picture::Picture loaded;
    try {
        loaded = picture::loadFromFile(fileName);
    } catch (const picture::InvalidPicture&) {
        // Not a picture we can read. The picture shown stays the one the
        // column holds: emptying the screen alone would show a change that
        // is not stored.
        throw picture::Error(refusedFileText(fileName));
    }
    setPicture(loaded);
    StorePicture();
}

void TMyDBImage::SaveToFile(const QString& fileName)
{
    try {
        picture::saveToFile(picture_, fileName);
    } catch (const picture::InvalidPicture&) {
        // A picture the save rejects is removed from the control only; the column is untouched,
        // and the caller receives no error.
        setPicture({});
    }
}

void TMyDBImage::ClearPicture()
{
    setPicture({});
    StorePicture();
}

void TMyDBImage::CopyToClipboard()
{
    picture::copyToClipboard(picture_);
}

void TMyDBImage::CutToClipboard()
{
    // Nothing is copied unless the link enters edit mode, so a refused edit leaves the clipboard
    // as it was.
    if (picture_.isEmpty() || !link_->edit()) return;
    CopyToClipboard();
    ClearPicture();
}

void TMyDBImage::PasteFromClipboard()
{
    // Paste accepts only a bitmap, and a null image read from the clipboard is ignored.
    if (!picture::clipboardHasBitmap() || !link_->edit()) return;
    const QImage bitmap = picture::clipboardBitmap();
    if (bitmap.isNull()) return;
    setPicture(picture::Picture::fromBitmap(bitmap));
    StorePicture();
}

QRect TMyDBImage::destRect() const
{
    int w = picture_.size().width(), h = picture_.size().height();
    const int cw = width(), ch = height();
    // Scaling happens when stretch is on, or when proportional is on and the picture exceeds the
    // control. Proportional alone never enlarges a small picture.
    if (stretch_ || (proportional_ && (w > cw || h > ch))) {
        // For example, a 400 x 200 picture in a 100 x 100 control has aspect 2 and gives w 100, h
        // 50. A zero width or height drops to a plain stretch over the whole control.
        if (proportional_ && w > 0 && h > 0) {
            const double aspect = double(w) / h;
            if (w > h) {
                w = cw;
                h = int(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = int(ch * aspect);
                }
            } else {
                h = ch;
                w = int(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = int(cw / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    QRect r(0, 0, w, h);
    // These are integer halves. An unscaled picture larger than the control gets negative offsets,
    // so it is cropped equally on both sides.
    if (center_) r.translate((cw - w) / 2, (ch - h) / 2);
    return r;
}

void TMyDBImage::paintEvent(QPaintEvent*)
{
    if (picture_.isEmpty()) return;
    if (pixmap_.isNull()) {
        // The pixmap is built lazily on the first paint after setPicture or setTransparent clears
        // it.
        pixmap_ = QPixmap::fromImage(picture_.image());
        if (transparent_ && picture_.kind() == picture::Kind::Bitmap) {
            const QImage& image = picture_.image();
            // The key colour is the bottom-left pixel, and every pixel of that colour is masked
            // out. This applies only to pictures of kind Bitmap.
            const QColor key = image.pixelColor(0, image.height() - 1);
            pixmap_.setMask(pixmap_.createMaskFromColor(key, Qt::MaskInColor));
        }
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(destRect(), pixmap_);
}
