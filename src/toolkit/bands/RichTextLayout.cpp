// Rich text laid out on the measuring grid and cut between lines.
#include "toolkit/bands/RichTextLayout.h"

#include "toolkit/bands/Units.h"

#include <algorithm>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace bands {

namespace {

constexpr double kEpsilon = 1e-6;

void prepareLayout(QTextDocument& document, double width)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    if (layout->paintDevice() != measuringDevice()) layout->setPaintDevice(measuringDevice());
    if (document.documentMargin() != 0) document.setDocumentMargin(0);
    if (document.textWidth() != mmToDots(width)) document.setTextWidth(mmToDots(width));
}

} // namespace

std::unique_ptr<QTextDocument> RichTextLayout::newDocument(double width)
{
    auto document = std::make_unique<QTextDocument>();
    prepareLayout(*document, width);
    return document;
}

RichTextLayout::RichTextLayout(std::unique_ptr<QTextDocument> document, double width)
    : document_(std::move(document)), width_(width)
{
    prepareLayout(*document_, width);
    QAbstractTextDocumentLayout* layout = document_->documentLayout();
    height_ = dotsToMm(document_->size().height());

    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (!lines) continue;
        const double blockTop = layout->blockBoundingRect(block).top();
        const QString text = block.text();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double top = blockTop + line.y();
            lines_.push_back({dotsToMm(top), dotsToMm(top + line.height()),
                              text.mid(line.textStart(), line.textLength())});
        }
    }
    // Blocks of nested frames (tables) report positions of their own frame;
    // the cuts must come in order whatever the structure.
    std::stable_sort(lines_.begin(), lines_.end(),
                     [](const Line& a, const Line& b) { return a.bottom < b.bottom; });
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
    painter.setClipRect(slice, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = slice;
    context.palette.setColor(QPalette::Text, Qt::black);
    document_->documentLayout()->draw(&painter, context);
    painter.restore();
}

QString RichTextLayout::text(double from, double to) const
{
    QStringList shown;
    for (const Line& line : lines_)
        if (line.top >= from - kEpsilon && line.bottom <= to + kEpsilon) shown << line.text;
    return shown.join(u'\n');
}

} // namespace bands
