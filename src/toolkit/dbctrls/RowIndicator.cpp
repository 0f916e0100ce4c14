// Drawing of the grid's row indicator.
#include "toolkit/dbctrls/RowIndicator.h"

#include "toolkit/dbctrls/DBGridModel.h"

#include <QPainter>
#include <QPolygon>

namespace dbctrls {

// A vertical header whose rows cannot be resized by dragging; highlighting is off, so selecting a
// row never restyles its cell and the triangle is the only mark of the current row.
RowIndicator::RowIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(1);
    setHighlightSections(false);
}

QSize RowIndicator::sizeHint() const
{
    // The width is always kWidth, 12 pixels; only the height comes from the base header.
    return {kWidth, QHeaderView::sizeHint().height()};
}

void RowIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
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

    // This is null when the header's model is not a DBGridModel, and then no row gets a triangle.
    const auto* grid = qobject_cast<const DBGridModel*>(model());
    if (grid && grid->currentRow() == logicalIndex) {
        // A triangle pointing at the row, 4 pixels wide and 7 high.
        const QPoint c = rect.center();
        // A centre of (6, 10) gives x = 5 and the points (4, 7), (7, 10) and (4, 13).
        const int x = c.x() - 1;
        const QPolygon arrow(
            {QPoint(x - 1, c.y() - 3), QPoint(x + 2, c.y()), QPoint(x - 1, c.y() + 3)});
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->drawPolygon(arrow);
    }
    painter->restore();
}

} // namespace dbctrls
