// Placing a text in its band: on one line, or wrapped at the band's right edge.
#include "toolkit/bands/TextElement.h"

#include "toolkit/bands/Band.h"
#include "toolkit/bands/Units.h"

namespace bands {

namespace {

constexpr double kEpsilon = 1e-6;

} // namespace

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
    double left = boxLeft + offset(boxWidth, width);

    // Lines between the text's left (the band's, for a text placed in the
    // band) and the band's right edge, one below the other.
    const double wrapLeft = alignToBand_ ? 0.0 : box.left();
    const double wrapWidth = context.bandWidth - wrapLeft;
    if (autoSize_ && wordWrap_ && left + width > context.bandWidth + kEpsilon && wrapWidth > 0) {
        Printed printed;
        const QStringList lines = wrapped(font_, shown, wrapWidth);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].isEmpty()) continue;
            const double lineWidth = textWidth(font_, lines[i]);
            const double lineLeft = wrapLeft + (alignToBand_ ? offset(wrapWidth, lineWidth) : 0.0);
            printed.items.push_back(
                TextItem{objectName(),
                         QRectF(lineLeft, box.top() + double(i) * height, lineWidth, height),
                         lines[i],
                         font_,
                         color_,
                         {},
                         false});
        }
        printed.growth = double(lines.size() - 1) * height;
        return printed;
    }

    // An auto-sized text keeps all of its text: one that would run past the
    // limit moves left to end there, as far as the band's left edge.
    if (autoSize_ && context.textLimit > 0 && left + width > context.textLimit + kEpsilon)
        left = std::max(context.textLimit - width, std::min(left, 0.0));
    const double room = context.textLimit - std::max(0.0, left);
    if (room > 0 && width > room + kEpsilon) {
        shown = elided(font_, shown, room);
        width = textWidth(font_, shown);
    }

    Printed printed;
    if (!shown.isEmpty())
        printed.items.push_back(TextItem{
            objectName(), QRectF(left, box.top(), width, height), shown, font_, color_, {}, false});
    return printed;
}

} // namespace bands
