// Drawing of the grid's title row.
#include "toolkit/dbctrls/TitleRow.h"

#include <QPainter>

namespace dbctrls {

namespace {

constexpr int kTextMargin = 3; // pixels left and right of a title

} // namespace

TitleRow::TitleRow(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TitleRow::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().button());
    // Raised cell: light top and left edges, dark bottom and right.
    painter->setPen(palette().color(QPalette::Light));
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(palette().color(QPalette::Dark));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());

    const QRect textRect = rect.adjusted(kTextMargin, 1, -kTextMargin, -1);
    const QString title =
        model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->setClipRect(textRect);
    painter->drawText(textRect, int(defaultAlignment()) | Qt::TextSingleLine,
                      fontMetrics().elidedText(title, Qt::ElideRight, textRect.width()));
    painter->restore();
}

} // namespace dbctrls
