// Pictures as document resources: bounded when they come in, kept as their
// PNG or JPEG file, decoded once for painting by the handler each shown or
// printed document gets.
#include "toolkit/rtf/Images.h"

#include "toolkit/picture/Error.h"
#include "toolkit/picture/Jpeg.h"

#include <algorithm>
#include <atomic>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace rtf {

namespace {

const QLatin1String kPrefix("brimvale-image:");
// The quality a JPEG picture is written at again after it was scaled down.
constexpr int kScaledJpegQuality = 90;

bool isPng(const QByteArray& file)
{
    return file.startsWith("\x89PNG\r\n\x1a\n");
}

bool isJpeg(const QByteArray& file)
{
    return file.startsWith("\xFF\xD8");
}

QString newName()
{
    static std::atomic<quint64> next{0};
    return kPrefix + QString::number(++next);
}

// PNG at zlib's best compression.
QByteArray toPng(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0); // Qt's PNG writer takes compression from the quality: 0 is level 9
    if (!writer.write(image)) return {};
    return out;
}

// The colours of a picture that has at most 256 of them; empty otherwise.
QList<QRgb> fewColors(const QImage& argb)
{
    QList<QRgb> table;
    QRgb last = 0;
    bool any = false;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (any && line[x] == last) continue;
            last = line[x];
            any = true;
            if (table.contains(last)) continue;
            if (table.size() == 256) return {};
            table.append(last);
        }
    }
    return table;
}

// A picture made here (converted from a bitmap or a metafile, scaled, or
// taken from the clipboard) as a small file: a drawing of few colours as a
// PNG of indexed colours, a picture with transparency as PNG, and one of
// many colours as whichever of PNG and JPEG suits it (a drawing's flat
// areas make a PNG no larger than twice the JPEG, a photograph's do not).
QByteArray compactFile(const QImage& image, bool photograph)
{
    const QImage argb = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                      : QImage::Format_RGB32);
    const QList<QRgb> table = fewColors(argb);
    if (!table.isEmpty())
        return toPng(argb.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither));
    bool opaque = true;
    if (argb.hasAlphaChannel())
        for (int y = 0; y < argb.height() && opaque; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(line[x]) != 255) {
                    opaque = false;
                    break;
                }
        }
    if (!opaque) return toPng(argb);
    const QByteArray jpeg = picture::jpeg::encode(argb, kScaledJpegQuality);
    if (photograph) return jpeg;
    const QByteArray png = toPng(argb);
    return png.isEmpty() || (!jpeg.isEmpty() && png.size() > 2 * jpeg.size()) ? jpeg : png;
}

QImage bounded(const QImage& image)
{
    if (image.width() <= kMaxImageSide && image.height() <= kMaxImageSide) return image;
    return image.scaled(kMaxImageSide, kMaxImageSide, Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

QTextImageFormat registerFile(QTextDocument& document, const QByteArray& file, QSize pixels,
                              QSizeF shown)
{
    const QString name = newName();
    document.addResource(QTextDocument::ImageResource, QUrl(name), file);
    if (!(shown.width() > 0 && shown.height() > 0)) shown = QSizeF(pixels);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(shown.width());
    format.setHeight(shown.height());
    return format;
}

// The width a picture may take at a place of the text: the text's width less
// the paragraph's indents (in a table, a column's share of it). Zero when
// the text is not laid out at a fixed width.
double availableWidth(QTextDocument* document, int position)
{
    double width = document->textWidth();
    if (width <= 0) return 0;
    width -= 2 * document->documentMargin();
    // No cursor here: placing one lays the line out, which asks for this size.
    if (const auto* table = qobject_cast<const QTextTable*>(document->frameAt(position))) {
        const QTextTableFormat format = table->format();
        width -= 2 * (format.margin() + format.border() + format.padding());
        width = width / std::max(1, table->columns()) -
                2 * (format.cellPadding() + format.cellSpacing());
    }
    const QTextBlockFormat block = document->findBlock(position).blockFormat();
    width -= block.leftMargin() + block.rightMargin() + std::max(0.0, block.textIndent());
    return std::max(width, 1.0);
}

class ImageHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override
    {
        const QTextImageFormat image = format.toImageFormat();
        QSizeF size(image.width(), image.height());
        if (!(size.width() > 0 && size.height() > 0)) {
            const QImage& picture = imageOf(document, image.name());
            if (picture.isNull()) return {};
            size = picture.size();
        }
        // The size is in pixels of 96 per inch, as the layout's own picture
        // handler takes it: scaled to the device the text is laid out for.
        if (const QPaintDevice* device = document->documentLayout()->paintDevice())
            size *= device->logicalDpiY() / 96.0;
        const double available = availableWidth(document, position);
        if (available > 0 && size.width() > available)
            size = QSizeF(available, size.height() * available / size.width());
        return size;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                    const QTextFormat& format) override
    {
        const QImage& picture = imageOf(document, format.toImageFormat().name());
        if (picture.isNull()) return;
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(rect, picture);
        painter->restore();
    }

private:
    const QImage& imageOf(QTextDocument* document, const QString& name)
    {
        const auto found = cache_.constFind(name);
        if (found != cache_.constEnd()) return *found;
        QImage image;
        if (name.startsWith(kPrefix)) {
            const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(name));
            if (resource.userType() == QMetaType::QByteArray)
                image = decodeImage(resource.toByteArray());
            else if (resource.userType() == QMetaType::QImage)
                image = resource.value<QImage>();
            else if (resource.userType() == QMetaType::QPixmap)
                image = resource.value<QPixmap>().toImage();
        }
        return *cache_.insert(name, image);
    }

    QHash<QString, QImage> cache_;
};

} // namespace

qint64 maxDecodedPixels()
{
    return picture::jpeg::kMaxPixels;
}

QImage decodeImage(const QByteArray& file)
{
    if (isJpeg(file)) {
        try {
            return picture::jpeg::decode(file);
        } catch (const picture::Error&) {
            return {};
        }
    }
    if (!isPng(file)) return {};
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (size.isEmpty() || qint64(size.width()) * size.height() > maxDecodedPixels()) return {};
    return reader.read();
}

QTextImageFormat addImageFile(QTextDocument& document, const QByteArray& file, QSizeF shown)
{
    const QImage image = decodeImage(file);
    if (image.isNull()) return {};
    const QImage kept = bounded(image);
    if (kept.size() == image.size()) return registerFile(document, file, image.size(), shown);
    if (!(shown.width() > 0 && shown.height() > 0)) shown = QSizeF(kept.size());
    const QByteArray again = compactFile(kept, isJpeg(file));
    if (again.isEmpty()) return {};
    return registerFile(document, again, kept.size(), shown);
}

QTextImageFormat addImage(QTextDocument& document, const QImage& image, QSizeF shown)
{
    if (image.isNull()) return {};
    const QImage kept = bounded(image);
    const QByteArray file = compactFile(kept, false);
    if (file.isEmpty()) return {};
    return registerFile(document, file, kept.size(), shown);
}

QByteArray imageFile(const QTextDocument& document, const QString& name)
{
    if (!name.startsWith(kPrefix)) return {};
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.userType() == QMetaType::QByteArray) {
        const QByteArray file = resource.toByteArray();
        return isPng(file) || isJpeg(file) ? file : QByteArray();
    }
    if (resource.userType() == QMetaType::QImage)
        return compactFile(resource.value<QImage>(), false);
    if (resource.userType() == QMetaType::QPixmap)
        return compactFile(resource.value<QPixmap>().toImage(), false);
    return {};
}

void copyImages(const QTextDocument& from, QTextDocument& to)
{
    if (&from == &to) return;
    for (QTextBlock block = from.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            if (!name.startsWith(kPrefix)) continue;
            const QUrl url(name);
            if (to.resource(QTextDocument::ImageResource, url).isValid()) continue;
            to.addResource(QTextDocument::ImageResource, url,
                           from.resource(QTextDocument::ImageResource, url));
        }
    }
}

int imageCount(const QTextDocument& document)
{
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) count += it.fragment().length();
    return count;
}

qsizetype imageBytes(const QTextDocument& document, int from, int to)
{
    if (to < 0) to = document.characterCount();
    QHash<QString, qsizetype> sizes;
    qsizetype total = 0;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) continue;
            const int count = std::min(fragment.position() + fragment.length(), to) -
                              std::max(fragment.position(), from);
            if (count <= 0) continue;
            const QString name = fragment.charFormat().toImageFormat().name();
            auto size = sizes.constFind(name);
            if (size == sizes.constEnd())
                size = sizes.insert(name, imageFile(document, name).size());
            total += *size * count;
        }
    return total;
}

void installImageHandler(QTextDocument& document)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    if (layout->property("brimvaleImages").toBool()) return;
    layout->registerHandler(QTextFormat::ImageObject, new ImageHandler(layout));
    layout->setProperty("brimvaleImages", true);
}

} // namespace rtf

#include "Images.moc"
