// Printing a band: its elements, and what moves when one of them grows.
#include "toolkit/bands/Band.h"

#include "toolkit/bands/Report.h"

#include <algorithm>

namespace bands {

namespace {

constexpr double kEpsilon = 1e-6;

struct Entry {
    Printed printed;
    QRectF box; // where the element stood before anything grew
    double shift = 0;
};

bool overlapAcross(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() - kEpsilon && b.left() < a.right() - kEpsilon;
}

} // namespace

Band::Band(BandKind kind, Report* report) : QObject(report), kind_(kind) {}

Report* Band::report() const
{
    return qobject_cast<Report*>(parent());
}

QFont Band::defaultFont() const
{
    const Report* r = report();
    return r ? r->font() : QFont();
}

BandContent Band::print(const PrintContext& context) const
{
    std::vector<Entry> entries;
    for (const Element* element : findChildren<Element*>(Qt::FindDirectChildrenOnly)) {
        Entry entry{element->print(context), {}, 0};
        for (const Item& item : entry.printed.items)
            entry.box |= boundsOf(item);
        entry.box.setBottom(entry.box.bottom() - entry.printed.growth);
        if (!entry.printed.items.empty()) entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.box.top() < b.box.top(); });

    BandContent content;
    if (topLine_)
        content.items.push_back(
            LineItem{objectName(), QLineF(0, 0, context.bandWidth, 0), 0.26, Qt::black});
    double grown = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        for (size_t j = 0; j < i; ++j) {
            const Entry& above = entries[j];
            const double pushed = above.shift + above.printed.growth;
            if (pushed > 0 && above.box.bottom() <= entry.box.top() + kEpsilon &&
                overlapAcross(above.box, entry.box))
                entry.shift = std::max(entry.shift, pushed);
        }
        grown = std::max(grown, entry.shift + entry.printed.growth);
        for (Item& item : entry.printed.items) {
            translate(item, QPointF(0, entry.shift));
            content.items.push_back(std::move(item));
        }
    }
    content.height = height_ + grown;
    return content;
}

} // namespace bands
