// Reading a rich-text field into a laid-out text.
#include "toolkit/bands/RichText.h"

#include "toolkit/bands/Band.h"
#include "toolkit/dataset/DataSet.h"
#include "toolkit/dataset/DataSource.h"
#include "toolkit/rtf/Rtf.h"

#include <QTextDocument>

namespace bands {

RichText::RichText(Band* band) : Element(band)
{
    if (band) font_ = band->defaultFont();
}

Printed RichText::print(const PrintContext&) const
{
    const QRectF box = geometry();
    auto document = RichTextLayout::newDocument();
    document->setDefaultFont(font_);
    // Without a source, a dataset, or an open dataset, the document stays empty, so the element
    // prints its box with no text.
    const ds::DataSet* data = source_ ? source_->dataSet() : nullptr;
    if (data && data->active()) {
        const ds::Field& field = data->fieldByName(field_);
        if (!field.isNull()) {
            try {
                rtf::read(field.asBytes(), *document);
            } catch (const rtf::Error&) {
                // Not RTF: the column holds plain text.
                document->setPlainText(field.asString());
            }
        }
    }

    auto layout = std::make_shared<const RichTextLayout>(std::move(document), box.width());
    // Auto-stretch only grows: a 20 mm box holding 32 mm of text prints 32 mm high with 12 mm
    // growth, while 15 mm of text keeps 20 mm.
    const double height = autoStretch_ ? std::max(box.height(), layout->height()) : box.height();
    Printed printed;
    printed.items.push_back(
        RichTextItem{objectName(), QRectF(box.left(), box.top(), box.width(), height), layout, 0});
    // Zero without auto-stretch, or whenever the text fits within its box height.
    printed.growth = height - box.height();
    return printed;
}

} // namespace bands
