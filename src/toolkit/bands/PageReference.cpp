// Printing a page reference: a text that the document fills in later.
#include "toolkit/bands/PageReference.h"

namespace bands {

QString PageReference::text(const PrintContext&) const
{
    return QStringLiteral("000");
}

Printed PageReference::print(const PrintContext& context) const
{
    const QString anchor = key ? key() : QString();
    if (anchor.isEmpty()) return {};
    Printed printed = TextElement::print(context);
    for (Item& item : printed.items)
        if (auto* text = std::get_if<TextItem>(&item)) {
            text->pageOf = anchor;
            text->keepRight = alignment() & Qt::AlignRight;
        }
    return printed;
}

} // namespace bands
