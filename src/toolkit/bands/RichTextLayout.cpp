// Rich text laid out on the measuring grid and cut between lines, with the
// marks of its list items.
#include "toolkit/bands/RichTextLayout.h"

#include "toolkit/bands/Units.h"
#include "toolkit/rtf/Images.h"
#include "toolkit/rtf/Paragraph.h"

#include <algorithm>
#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

namespace bands {

namespace {

constexpr double kEpsilon = 1e-6;

// The indents of a rich text are in pixels of 96 per inch, the unit the
// card editor lays the text out in on screen. Qt's layout takes them as dots
// of whatever device it lays out for (it scales the spacing above and below
// paragraphs, and list indents, itself), so on the measuring grid they are
// scaled here.
constexpr double kEditorDotsPerInch = 96.0;

QRectF toDots(const QRectF& mm)
{
    return QRectF(mmToDots(mm.left()), mmToDots(mm.top()), mmToDots(mm.width()),
                  mmToDots(mm.height()));
}

QRectF toMm(const QRectF& dots)
{
    return QRectF(dotsToMm(dots.left()), dotsToMm(dots.top()), dotsToMm(dots.width()),
                  dotsToMm(dots.height()));
}

// Puts the indents on the measuring grid, and keeps Qt's layout from drawing
// list markers: they are drawn with the pages (see drawMarker), because Qt
// draws shapes in the palette's colour rather than in the item's.
void prepareParagraphs(QTextDocument& document)
{
    constexpr double scale = kDotsPerInch / kEditorDotsPerInch;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        const bool inList = block.textList() != nullptr;
        if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.textIndent() == 0 &&
            !inList)
            continue;
        format.setLeftMargin(format.leftMargin() * scale);
        format.setRightMargin(format.rightMargin() * scale);
        format.setTextIndent(format.textIndent() * scale);
        // A block's own list style overrides its list's when Qt draws the
        // marker; "undefined" draws none. Numbering and indent still come
        // from the list.
        if (inList)
            format.setProperty(QTextFormat::ListStyle, int(QTextListFormat::ListStyleUndefined));
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

void prepareLayout(QTextDocument& document, double width)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    if (layout->paintDevice() != measuringDevice()) layout->setPaintDevice(measuringDevice());
    if (document.documentMargin() != 0) document.setDocumentMargin(0);
    if (document.textWidth() != mmToDots(width) || document.pageSize().isNull())
        document.setTextWidth(mmToDots(width));
}

// The marker of a list item laid out at `topLeft` (dots), placed as Qt's
// document layout places it: a space before the first line's text, centred
// on the height of the item's font.
RichTextLayout::Marker markerOf(const QTextBlock& block, QTextList& list, const QPointF& topLeft)
{
    RichTextLayout::Marker marker;
    marker.style = list.format().style();
    // The format of the item's first character (of the paragraph mark when
    // the item is empty).
    const QTextCharFormat chars =
        block.length() > 1 ? block.begin().fragment().charFormat() : block.charFormat();
    marker.font = chars.font();
    marker.color =
        chars.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : chars.foreground().color();
    const QFontMetrics metrics(marker.font, measuringDevice());

    const QTextLine first = block.layout()->lineAt(0);
    const QRectF textRect = first.naturalTextRect();
    const bool rightToLeft = block.textDirection() == Qt::RightToLeft;
    QPointF pos = topLeft.toPoint() + textRect.topLeft().toPoint();
    if (rightToLeft) pos.rx() += textRect.width();

    QSizeF size;
    if (marker.style == QTextListFormat::ListDisc || marker.style == QTextListFormat::ListCircle ||
        marker.style == QTextListFormat::ListSquare) {
        size.setWidth(metrics.lineSpacing() / 3);
        size.setHeight(size.width());
    } else {
        marker.text = rtf::itemText(block); // counted from the list's start
        size = QSizeF(metrics.horizontalAdvance(marker.text), metrics.height());
    }
    QRectF box(pos, size);
    const double space = metrics.horizontalAdvance(u' ');
    box.translate(rightToLeft ? space : -space - size.width(),
                  metrics.height() / 2 - size.height() / 2);
    // A number's line starts at the first line's top.
    if (!marker.text.isEmpty()) box.moveTop(pos.y());
    marker.rect = toMm(box);
    return marker;
}

void drawMarker(QPainter& painter, const RichTextLayout::Marker& marker)
{
    const QRectF box = toDots(marker.rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (marker.style) {
    case QTextListFormat::ListDisc:
        painter.setPen(Qt::NoPen);
        painter.setBrush(marker.color);
        painter.drawEllipse(box);
        break;
    case QTextListFormat::ListCircle: {
        // As thick as the font's underline, inside the box.
        const double thickness = QFontMetricsF(marker.font, measuringDevice()).lineWidth();
        painter.setPen(QPen(marker.color, thickness));
        painter.setBrush(Qt::NoBrush);
        const double inset = thickness / 2;
        painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
        break;
    }
    case QTextListFormat::ListSquare:
        painter.fillRect(box, marker.color);
        break;
    default: {
        QTextLayout line(marker.text, marker.font, measuringDevice());
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        line.setTextOption(option);
        line.beginLayout();
        QTextLine only = line.createLine();
        if (only.isValid()) only.setLeadingIncluded(true);
        line.endLayout();
        painter.setPen(marker.color);
        line.draw(&painter, box.topLeft());
        break;
    }
    }
    painter.restore();
}

} // namespace

std::unique_ptr<QTextDocument> RichTextLayout::newDocument()
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    return document;
}

RichTextLayout::RichTextLayout(std::unique_ptr<QTextDocument> document, double width)
    : document_(std::move(document)), width_(width)
{
    document_->setUndoRedoEnabled(false);
    // Each change of the paragraphs, the margin, the device or the width
    // lays the whole document out again once it has a layout: everything
    // that needs no layout comes first, and the width, which starts the
    // one layout that counts, last.
    prepareParagraphs(*document_);
    if (document_->documentMargin() != 0) document_->setDocumentMargin(0);
    // A document without a page size is not laid out: the layout that the
    // image handler needs is made without laying the text out at the
    // screen's resolution and no width first.
    document_->setPageSize(QSizeF(0, 0));
    rtf::installImageHandler(*document_);
    // The lines keep the glyphs shaped for the layout: painting a page then
    // draws them without shaping the text a second time.
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    prepareLayout(*document_, width);
    QAbstractTextDocumentLayout* layout = document_->documentLayout();
    height_ = dotsToMm(document_->size().height());

    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (!lines || lines->lineCount() == 0) continue;
        // Where the block's layout stands in the document, nested frames
        // (tables) included.
        const QPointF blockTopLeft = layout->blockBoundingRect(block).topLeft();
        const QString text = block.text();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double top = blockTopLeft.y() + line.y();
            lines_.push_back({dotsToMm(top), dotsToMm(top + line.height()),
                              text.mid(line.textStart(), line.textLength())});
        }
        QTextList* list = block.textList();
        if (list && list->format().style() != QTextListFormat::ListStyleUndefined) {
            Marker marker = markerOf(block, *list, blockTopLeft);
            const QTextLine first = lines->lineAt(0);
            marker.lineTop = dotsToMm(blockTopLeft.y() + first.y());
            marker.lineBottom = dotsToMm(blockTopLeft.y() + first.y() + first.height());
            markers_.push_back(std::move(marker));
        }
    }
    // Blocks of nested frames (tables) report positions of their own frame;
    // the cuts must come in order whatever the structure.
    std::stable_sort(lines_.begin(), lines_.end(),
                     [](const Line& a, const Line& b) { return a.bottom < b.bottom; });
    std::stable_sort(markers_.begin(), markers_.end(),
                     [](const Marker& a, const Marker& b) { return a.lineBottom < b.lineBottom; });
}

RichTextLayout::~RichTextLayout() = default;

double RichTextLayout::cutAtOrAbove(double y) const
{
    // Between two lines, or below the last one, y itself will do.
    double cut = 0;
    bool straddled = false;
    for (const Line& line : lines_) {
        if (line.bottom <= y + kEpsilon)
            cut = std::max(cut, line.bottom);
        else if (line.top < y - kEpsilon)
            straddled = true;
    }
    return straddled ? cut : y;
}

double RichTextLayout::cutBelow(double y) const
{
    for (const Line& line : lines_)
        if (line.bottom > y + kEpsilon) return line.bottom;
    return height_;
}

void RichTextLayout::paint(QPainter& painter, double from, double height) const
{
    painter.save();
    const QRectF slice(0, mmToDots(from), mmToDots(width_), mmToDots(height));
    painter.translate(0, -slice.top());
    painter.save();
    painter.setClipRect(slice, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = slice;
    context.palette.setColor(QPalette::Text, Qt::black);
    document_->documentLayout()->draw(&painter, context);
    painter.restore();
    // Only the markers of lines wholly in the slice, unclipped: the marker of
    // an item without indent stands left of the text's box rather than be
    // lost.
    for (const Marker& marker : markers(from, from + height))
        drawMarker(painter, marker);
    painter.restore();
}

QString RichTextLayout::text(double from, double to) const
{
    QStringList shown;
    for (const Line& line : lines_)
        if (line.top >= from - kEpsilon && line.bottom <= to + kEpsilon) shown << line.text;
    return shown.join(u'\n');
}

std::vector<RichTextLayout::Marker> RichTextLayout::markers(double from, double to) const
{
    std::vector<Marker> shown;
    for (const Marker& marker : markers_)
        if (marker.lineTop >= from - kEpsilon && marker.lineBottom <= to + kEpsilon)
            shown.push_back(marker);
    return shown;
}

} // namespace bands
