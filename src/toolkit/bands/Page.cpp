// Geometry shared by the items of a page.
#include "toolkit/bands/Page.h"

namespace bands {

QRectF boundsOf(const Item& item)
{
    return std::visit(
        [](const auto& i) -> QRectF {
            if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>)
                return QRectF(i.line.p1(), i.line.p2()).normalized();
            else
                return i.rect;
        },
        item);
}

void translate(Item& item, const QPointF& offset)
{
    std::visit(
        [&](auto& i) {
            if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>)
                i.line.translate(offset);
            else
                i.rect.translate(offset);
        },
        item);
}

} // namespace bands
