// HTML through Qt's importer into a document that loads nothing by itself;
// the pictures are then found, bounded and put into the document.
#include "toolkit/rtf/Html.h"

#include "toolkit/picture/Bitmap.h"
#include "toolkit/picture/Error.h"
#include "toolkit/rtf/HtmlNesting.h"
#include "toolkit/rtf/Images.h"
#include "toolkit/rtf/Paragraph.h"
#include "toolkit/rtf/Tables.h"

#include <algorithm>
#include <cmath>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <vector>

namespace rtf {

namespace {

// The most bytes a picture's file or data: address may have.
constexpr qsizetype kMaxFileBytes = qsizetype(32) << 20;

// Qt's importer asks its document for style sheets and pictures; this one
// has none to give.
class SealedDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

QByteArray dataUrlBytes(const QString& url)
{
    const qsizetype comma = url.indexOf(u',');
    if (comma < 0 || url.size() - comma > kMaxFileBytes * 4 / 3 + 4) return {};
    const QStringView header = QStringView(url).left(comma);
    const QByteArray payload = QStringView(url).mid(comma + 1).toLatin1();
    if (header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
        return QByteArray::fromBase64(payload);
    return QByteArray::fromPercentEncoding(payload);
}

QByteArray localFileBytes(const QUrl& url)
{
    if (!url.isLocalFile()) return {};
    QFile file(url.toLocalFile());
    if (QFileInfo(file).size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) return {};
    return file.read(kMaxFileBytes);
}

// A picture file in a format a page may use: PNG and JPEG as they are, GIF
// and bitmaps converted.
QTextImageFormat addAnyFile(QTextDocument& document, const QByteArray& file)
{
    if (file.isEmpty()) return {};
    if (!decodeImage(file).isNull()) return addImageFile(document, file);
    QImage image;
    if (file.startsWith("BM")) {
        try {
            image = picture::bmp::read(file);
        } catch (const picture::Error&) {
        }
    } else if (file.startsWith("GIF8")) {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        const QSize size = reader.size();
        if (!size.isEmpty() && qint64(size.width()) * size.height() <= maxDecodedPixels())
            image = reader.read();
    }
    return addImage(document, image);
}

// The size of the document's default font, in points.
double defaultPoints(const QTextDocument& document)
{
    const QFont font = document.defaultFont();
    return font.pointSizeF() > 0 ? font.pointSizeF() : std::max(font.pixelSize(), 1) * 0.75;
}

// A list's first number travels through Qt's importer in its prefix, which
// the importer keeps and the list format holds; listIndentsInParagraphs
// takes it out again.
const QLatin1String kStartMark("brimvale-start=");

// Adds a declaration to the style attribute of the tag whose attributes are
// `attributes`, making one when it has none.
QString withStyle(QString attributes, const QString& declaration)
{
    static const QRegularExpression style(QStringLiteral("(?:^|\\s)style\\s*=\\s*([\"'])"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = style.match(attributes);
    if (m.hasMatch())
        attributes.insert(m.capturedEnd(), declaration + u';');
    else
        attributes += QStringLiteral(" style=\"%1\"").arg(declaration);
    return attributes;
}

// What Qt's importer reads differently from a browser, said in terms it
// reads as a browser does: <font size> in points (1 to 7 are 7.5, 10, 12,
// 13.5, 18, 24 and 36 points; 3 is the normal size), <ol start>; control
// characters dropped.
QString asBrowserShows(QString html)
{
    // Control characters show nothing in a browser, and a stored text
    // cannot hold them (nor the object and structure marks of a document):
    // they go, so that the editor shows what is stored.
    html.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F || u == 0xFFFC ||
               u == 0xFDD0 || u == 0xFDD1 || u == 0x2029;
    });
    static const QRegularExpression tag(QStringLiteral("<(font|ol)\\b([^>]*)>"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression size(
        QStringLiteral("(?:^|\\s)size\\s*=\\s*[\"']?\\s*([+-]?)([0-9]+)[^\"'\\s>]*[\"']?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression start(
        QStringLiteral("(?:^|\\s)start\\s*=\\s*[\"']?\\s*(-?[0-9]{1,6})[^\"'\\s>]*[\"']?"),
        QRegularExpression::CaseInsensitiveOption);
    static constexpr double kPoints[] = {7.5, 10, 12, 13.5, 18, 24, 36};
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& m : tag.globalMatch(html)) {
        QString attributes = m.captured(2);
        const bool font = m.captured(1).compare(QLatin1String("font"), Qt::CaseInsensitive) == 0;
        const QRegularExpressionMatch found = (font ? size : start).match(attributes);
        if (!found.hasMatch()) continue;
        attributes.remove(found.capturedStart(), found.capturedLength());
        if (font) {
            int n = std::min(found.captured(2).toInt(), 7);
            if (found.captured(1) == u'+') n = 3 + n;
            if (found.captured(1) == u'-') n = 3 - n;
            n = std::clamp(n, 1, 7);
            attributes =
                withStyle(attributes, QStringLiteral("font-size:%1pt").arg(kPoints[n - 1]));
        } else {
            attributes = withStyle(attributes, QStringLiteral("-qt-list-number-prefix:'%1%2'")
                                                   .arg(kStartMark)
                                                   .arg(found.captured(1).toInt()));
        }
        out += QStringView(html).mid(last, m.capturedStart() - last);
        out += u'<' + m.captured(1) + attributes + u'>';
        last = m.capturedEnd();
    }
    if (last == 0) return html;
    out += QStringView(html).mid(last);
    return out;
}

// Qt's importer ignores sizes relative to the parent's (em, rem, per cent):
// they are taken relative to the default font, which is right for the
// headings and spans a browser writes them on.
QString absoluteSizes(const QString& html, double base)
{
    static const QRegularExpression relative(
        QStringLiteral("font-size\\s*:\\s*([0-9]*\\.?[0-9]+)\\s*(r?em|%)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!html.contains(relative)) return html;
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& m : relative.globalMatch(html)) {
        double factor = m.captured(1).toDouble();
        if (m.captured(2) == u'%') factor /= 100;
        const double points = std::clamp(factor * base, 1.0, 1638.0);
        out += QStringView(html).mid(last, m.capturedStart() - last);
        out += QStringLiteral("font-size:%1pt").arg(points);
        last = m.capturedEnd();
    }
    out += QStringView(html).mid(last);
    return out;
}

// A size relative to the default font (headings, <small>, <big>, <font
// size>, which Qt scales from the default font when it shows them) or in
// pixels, put in points as the editor shows it, to the half point RTF keeps.
bool toPoints(QTextCharFormat& format)
{
    if (!format.hasProperty(QTextFormat::FontSizeAdjustment) &&
        !format.hasProperty(QTextFormat::FontPixelSize))
        return false;
    const QFont font = format.font(); // the size Qt shows
    const double points =
        font.pointSizeF() > 0 ? font.pointSizeF() : std::max(font.pixelSize(), 1) * 0.75;
    format.clearProperty(QTextFormat::FontSizeAdjustment);
    format.clearProperty(QTextFormat::FontPixelSize);
    format.setFontPointSize(std::clamp(std::round(points * 2) / 2, 1.0, 1638.0));
    return true;
}

// Text a page leaves at the normal weight shows so in a browser, whatever
// the editor's own font: the weight is said.
bool weightSaid(QTextCharFormat& format)
{
    if (format.hasProperty(QTextFormat::FontWeight) || format.isImageFormat()) return false;
    format.setFontWeight(QFont::Normal);
    return true;
}

bool asPage(QTextCharFormat& format)
{
    const bool size = toPoints(format);
    const bool weight = weightSaid(format);
    return size || weight;
}

void sizesInPoints(QTextDocument& part)
{
    struct Change {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Change> runs, marks;
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next()) {
        // The paragraph mark's format gives an empty line its height.
        QTextCharFormat mark = block.charFormat();
        if (asPage(mark)) marks.push_back({block.position(), block.position(), mark});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat format = it.fragment().charFormat();
            if (asPage(format))
                runs.push_back({it.fragment().position(),
                                it.fragment().position() + it.fragment().length(), format});
        }
    }
    QTextCursor cursor(&part);
    for (const Change& c : marks) {
        cursor.setPosition(c.from);
        cursor.setBlockCharFormat(c.format);
    }
    for (const Change& c : runs) {
        cursor.setPosition(c.from);
        cursor.setPosition(c.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(c.format);
    }
}

// Qt indents an HTML list by levels of its own; the editor keeps a list's
// indent in its paragraphs, as RTF does: the item's text at the level's
// indent, its number in the space before it.
void listIndentsInParagraphs(QTextDocument& part)
{
    std::vector<QTextList*> lists;
    QTextCursor cursor(&part);
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next()) {
        QTextList* list = block.textList();
        if (list && list->format().numberPrefix().startsWith(kStartMark)) {
            QTextListFormat format = list->format();
            const int start = format.numberPrefix().mid(kStartMark.size()).toInt();
            format.clearProperty(QTextFormat::ListNumberPrefix);
            if (start != 1) format.setProperty(kListStart, start);
            list->setFormat(format);
        }
        if (!list || list->format().indent() <= 0) continue;
        const int levels = pixelsToTwips(list->format().indent() * part.indentWidth());
        QTextBlockFormat format = block.blockFormat();
        Indents in = indents(format, true);
        in.left += levels;
        in.first -= levels;
        setIndents(format, true, in);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        if (std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
    }
    for (QTextList* list : lists) {
        QTextListFormat format = list->format();
        format.setIndent(0);
        list->setFormat(format);
    }
}

// A table of a page sizes its columns to its content, which the RTF of a
// table cannot say: the columns get the widths they take laid out at the
// width of a card's text, so the pasted table shows as it is stored.
void tableWidthsFixed(QTextDocument& part)
{
    constexpr double kTextWidth = 9638 / 15.0; // 17 cm, in pixels
    std::vector<QTextTable*> tables;
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next()) {
        auto* table = qobject_cast<QTextTable*>(part.frameAt(block.position()));
        if (table && std::find(tables.begin(), tables.end(), table) == tables.end())
            tables.push_back(table);
    }
    if (tables.empty()) return;
    part.setTextWidth(kTextWidth);
    QAbstractTextDocumentLayout* layout = part.documentLayout();
    std::vector<QList<QTextLength>> widths;
    for (QTextTable* table : tables) {
        QList<QTextLength> columns;
        for (int c = 0; c < table->columns(); ++c) {
            double width = 0;
            for (int r = 0; r < table->rows(); ++r) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.columnSpan() != 1) continue;
                const QTextBlock first = part.findBlock(cell.firstPosition());
                const QRectF box = layout->blockBoundingRect(first);
                width = std::max(width, box.width());
            }
            // A column's width takes in the cell's padding and borders, at
            // least those of the table read back once stored (3 pixels of
            // padding, borders of 1); one pixel more keeps a rounding from
            // wrapping the widest line.
            const QTextTableFormat format = table->format();
            const double padding = std::max(format.cellPadding(), 3.0);
            const double border = std::max(format.border(), 1.0);
            columns << QTextLength(QTextLength::FixedLength,
                                   std::ceil(width + 2 * (padding + border)) + 1);
        }
        // Within the text's width, the columns sharing it as their content does.
        double total = 0;
        for (const QTextLength& column : columns)
            total += column.rawValue();
        if (total > kTextWidth)
            for (QTextLength& column : columns)
                column = QTextLength(QTextLength::FixedLength,
                                     std::floor(column.rawValue() * kTextWidth / total));
        widths.push_back(columns);
    }
    for (size_t i = 0; i < tables.size(); ++i) {
        QTextTableFormat format = tables[i]->format();
        format.setColumnWidthConstraints(widths[i]);
        tables[i]->setFormat(format);
    }
    part.setTextWidth(-1);
}

struct Found {
    int position;
    QTextImageFormat format;
};

} // namespace

void readHtml(const QString& source, QTextDocument& document, const QImage& clipboardImage)
{
    const QString html = boundNesting(source);
    SealedDocument part;
    part.setUndoRedoEnabled(false);
    part.setDefaultFont(document.defaultFont());
    QTextCursor(&part).insertFragment(QTextDocumentFragment::fromHtml(
        absoluteSizes(asBrowserShows(html), defaultPoints(part)), &part));
    sizesInPoints(part);
    listIndentsInParagraphs(part);
    flattenNestedTables(part); // before anything lays the text out
    tableWidthsFixed(part);

    std::vector<Found> images;
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) continue;
            for (int i = 0; i < fragment.length(); ++i)
                images.push_back({fragment.position() + i, fragment.charFormat().toImageFormat()});
        }

    // Past the bound on a text's pictures the rest are not even decoded: the
    // text is heavier than any text may be, and the paste is refused whole.
    int unresolved = 0;
    std::vector<QTextImageFormat> resolved(images.size());
    qsizetype weight = 0;
    for (size_t i = 0; i < images.size() && weight <= kMaxTextImageBytes; ++i) {
        const QString src = images[i].format.name();
        QTextImageFormat format;
        if (src.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            format = addAnyFile(part, dataUrlBytes(src));
        else
            format = addAnyFile(part, localFileBytes(QUrl(src)));
        if (!format.name().isEmpty())
            weight += imageFile(part, format.name()).size();
        else
            ++unresolved;
        resolved[i] = format;
    }
    if (unresolved == 1 && images.size() == 1 && !clipboardImage.isNull())
        resolved[0] = addImage(part, clipboardImage);

    // From the last, so that removing one leaves the places of the others.
    for (size_t i = images.size(); i-- > 0;) {
        QTextCursor cursor(&part);
        cursor.setPosition(images[i].position);
        cursor.setPosition(images[i].position + 1, QTextCursor::KeepAnchor);
        const QTextImageFormat& from = images[i].format;
        QTextImageFormat format = resolved[i];
        if (format.name().isEmpty()) {
            cursor.removeSelectedText();
            continue;
        }
        // The page's size when it gives one (CSS pixels are ours), one side
        // alone keeping the picture's proportions.
        const QSizeF own(format.width(), format.height());
        const bool w = from.hasProperty(QTextFormat::ImageWidth) && from.width() > 0;
        const bool h = from.hasProperty(QTextFormat::ImageHeight) && from.height() > 0;
        if (w) format.setWidth(from.width());
        if (h) format.setHeight(from.height());
        if (w && !h) format.setHeight(own.height() * from.width() / own.width());
        if (h && !w) format.setWidth(own.width() * from.height() / own.height());
        cursor.setCharFormat(format);
    }

    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    copyImages(part, document);
    QTextCursor(&document).insertFragment(QTextDocumentFragment(&part));
    markListStarts(document);
    document.setUndoRedoEnabled(undo);
}

void readHtmlFile(const QByteArray& bytes, const QString& path, QTextDocument& document)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
    QString html = decoder.decode(bytes);
    // Pictures named relative to the file are its neighbours.
    static const QRegularExpression source(
        QStringLiteral("(<img\\b[^>]*\\bsrc\\s*=\\s*)([\"'])([^\"'>]*)\\2"),
        QRegularExpression::CaseInsensitiveOption);
    const QUrl base = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& m : source.globalMatch(html)) {
        const QUrl url(m.captured(3));
        if (!url.isRelative()) continue;
        out += QStringView(html).mid(last, m.capturedStart() - last);
        out += m.captured(1) + m.captured(2) + base.resolved(url).toString() + m.captured(2);
        last = m.capturedEnd();
    }
    if (last > 0) {
        out += QStringView(html).mid(last);
        html = out;
    }
    readHtml(html, document);
}

} // namespace rtf
