// A prepared report as pages for the preview, the printer and PDF export.
#include "toolkit/bands/Document.h"

#include "toolkit/bands/PagePainter.h"

namespace bands {

void Document::paintPage(QPainter& painter, int index, const QRectF& target) const
{
    bands::paintPage(painter, page(index), setup_.paper, target);
}

} // namespace bands
