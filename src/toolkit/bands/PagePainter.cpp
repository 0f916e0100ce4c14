// Paints the items of a page in dots of the measuring grid, with the painter
// scaled from that grid to the target.
#include "toolkit/bands/PagePainter.h"

#include "toolkit/bands/Units.h"

#include <QPainter>

namespace bands {

namespace {

QRectF toDots(const QRectF& mm)
{
    // Each coordinate is converted on its own, so width and height stay sizes, not right or bottom
    // edges.
    return QRectF(mmToDots(mm.left()), mmToDots(mm.top()), mmToDots(mm.width()),
                  mmToDots(mm.height()));
}

QPointF toDots(const QPointF& mm)
{
    return QPointF(mmToDots(mm.x()), mmToDots(mm.y()));
}

struct ItemPainter {
    QPainter& painter;

    void operator()(const TextItem& item) const
    {
        painter.setFont(fontForDevice(item.font, painter.device()));
        painter.setPen(item.color);
        // drawText takes a baseline point, so the item's top is moved down by the font's ascent.
        const QPointF baseline(item.rect.left(), item.rect.top() + ascent(item.font));
        painter.drawText(toDots(baseline), item.text);
    }

    void operator()(const LineItem& item) const
    {
        QPen pen(item.color, mmToDots(item.width));
        // A flat cap stops the line exactly at its end points instead of running half the pen
        // width past them.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(toDots(item.line.p1()), toDots(item.line.p2()));
    }

    void operator()(const PictureItem& item) const
    {
        painter.drawImage(toDots(item.rect), item.picture());
    }

    void operator()(const RichTextItem& item) const
    {
        // An item without a layout paints nothing.
        if (!item.layout) return;
        // Saving around the translation keeps each later item in page coordinates.
        painter.save();
        painter.translate(toDots(item.rect.topLeft()));
        item.layout->paint(painter, item.from, item.rect.height());
        painter.restore();
    }
};

} // namespace

void paintPage(QPainter& painter, const Page& page, const QSizeF& paper, const QRectF& target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(target.topLeft());
    // The scale maps the whole paper in dots onto the target: a target twice as wide as the paper
    // in dots scales by 2.
    painter.scale(target.width() / mmToDots(paper.width()),
                  target.height() / mmToDots(paper.height()));
    // Nothing may spill out of the paper.
    painter.setClipRect(QRectF(0, 0, mmToDots(paper.width()), mmToDots(paper.height())),
                        Qt::IntersectClip);
    // Items are painted in vector order, so a later item covers an earlier one.
    const ItemPainter draw{painter};
    for (const Item& item : page.items)
        std::visit(draw, item);
    // Restoring undoes the translation, scale, clip and render hints set here.
    painter.restore();
}

} // namespace bands
