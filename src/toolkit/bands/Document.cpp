// A prepared report as pages for the preview, the printer and PDF export.
#include "toolkit/bands/Document.h"

#include "toolkit/bands/PagePainter.h"
#include "toolkit/bands/Units.h"

namespace bands {

void Document::paintPage(QPainter& painter, int index, const QRectF& target) const
{
    bands::paintPage(painter, page(index), setup_.paper, target);
}

void Document::holdPicture(PictureItem& item)
{
    if (item.image.isNull() || held_.contains(item.image.cacheKey())) return;
    const qint64 bytes = item.image.sizeInBytes();
    // Pictures with no JPEG bytes cannot be decoded again, so they are always kept and counted,
    // even past the budget. Example: with 90 MiB held and a 96 MiB budget, an 8 MiB decoded JPEG
    // is dropped and keeps only its bytes.
    if (item.jpeg.isEmpty() || decodedBytes_ + bytes <= pictureBudget_) {
        decodedBytes_ += bytes;
        held_.insert(item.image.cacheKey());
        return;
    }
    item.image = QImage();
}

// Run this once every anchor is noted; a key with no anchor gets empty text.
void Document::resolvePageReferences()
{
    for (Page& page : pages_)
        for (Item& item : page.items) {
            auto* text = std::get_if<TextItem>(&item);
            if (!text || text->pageOf.isEmpty()) continue;
            const int number = anchorPage(text->pageOf);
            text->text = number > 0 ? QString::number(number) : QString();
            const double width = textWidth(text->font, text->text);
            // A right-aligned reference keeps its right edge and grows leftward.
            if (text->keepRight)
                text->rect.setLeft(text->rect.right() - width);
            else
                text->rect.setWidth(width);
        }
}

} // namespace bands
