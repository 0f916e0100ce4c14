// A line across the element's box, through the middle of its height.
#pragma once

#include "toolkit/bands/Element.h"

#include <QColor>

namespace bands {

class HorizontalLine : public Element {
    Q_OBJECT
public:
    explicit HorizontalLine(Band* band);

    // Millimetres; a hairline of a 96 dpi screen by default.
    double penWidth() const { return penWidth_; }
    void setPenWidth(double width) { penWidth_ = width; }
    const QColor& color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }

    Printed print(const PrintContext& context) const override;

private:
    double penWidth_ = 0.26;
    QColor color_ = Qt::black;
};

} // namespace bands
