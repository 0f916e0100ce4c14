// Placing one line of text in its band.
#include "toolkit/bands/TextElement.h"

#include "toolkit/bands/Band.h"
#include "toolkit/bands/Units.h"

namespace bands {

TextElement::TextElement(Band* band) : Element(band)
{
    if (band) font_ = band->defaultFont();
}

Printed TextElement::print(const PrintContext& context) const
{
    QString shown = text(context);
    if (onPrint) onPrint(shown);

    const QRectF box = geometry();
    double width = textWidth(font_, shown);
    const double boxWidth = autoSize_ ? width : box.width();
    const double height = autoSize_ ? lineHeight(font_) : box.height();
    const auto offset = [this](double room, double used) {
        if (alignment_ & Qt::AlignRight) return room - used;
        if (alignment_ & Qt::AlignHCenter) return (room - used) / 2;
        return 0.0;
    };
    const double boxLeft = alignToBand_ ? offset(context.bandWidth, boxWidth) : box.left();
    const double left = boxLeft + offset(boxWidth, width);

    const double room = context.textLimit - std::max(0.0, left);
    if (room > 0 && width > room + 1e-6) {
        shown = elided(font_, shown, room);
        width = textWidth(font_, shown);
    }

    Printed printed;
    if (!shown.isEmpty())
        printed.items.push_back(
            TextItem{objectName(), QRectF(left, box.top(), width, height), shown, font_, color_});
    return printed;
}

} // namespace bands
