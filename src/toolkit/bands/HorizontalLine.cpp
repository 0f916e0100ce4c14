// A horizontal line printed.
#include "toolkit/bands/HorizontalLine.h"

namespace bands {

HorizontalLine::HorizontalLine(Band* band) : Element(band) {}

Printed HorizontalLine::print(const PrintContext&) const
{
    const QRectF box = geometry();
    // A box 4 mm tall at top 10 gives a line at y 12, from its left edge to its right.
    const double y = box.center().y();
    Printed printed;
    printed.items.push_back(
        LineItem{objectName(), QLineF(box.left(), y, box.right(), y), penWidth_, color_});
    return printed;
}

} // namespace bands
