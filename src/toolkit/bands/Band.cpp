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
    // Once moved: the bottom of the element whose growth made room, below
    // which the elements of its line move with it.
    double opening = 0;

    double reach() const { return shift + printed.growth; }
};

bool overlapAcross(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() - kEpsilon && b.left() < a.right() - kEpsilon;
}

bool overlapDown(const QRectF& a, const QRectF& b)
{
    return a.top() < b.bottom() - kEpsilon && b.top() < a.bottom() - kEpsilon;
}

// Moves the elements that grown or moved ones would now overlap: an element
// pushed moves as far as the one above it moved and grew, keeping its
// distance, and the elements on its line below the opening move with it (a
// label with its value). Elements that nothing reaches keep their places.
void pushDown(std::vector<Entry>& entries)
{
    // Shifts only grow and each is the reach of another element, so this
    // settles; the bound is a guard.
    bool moved = true;
    for (size_t pass = 0; moved && pass <= entries.size() * entries.size(); ++pass) {
        moved = false;
        for (Entry& entry : entries)
            for (const Entry& above : entries) {
                if (&above == &entry || above.box.bottom() > entry.box.top() + kEpsilon ||
                    !overlapAcross(above.box, entry.box))
                    continue;
                if (above.reach() > entry.shift + kEpsilon &&
                    above.box.bottom() + above.reach() > entry.box.top() + entry.shift + kEpsilon) {
                    entry.shift = above.reach();
                    entry.opening = above.box.bottom();
                    moved = true;
                }
            }
        for (Entry& entry : entries)
            for (const Entry& pushed : entries) {
                if (&pushed == &entry || pushed.shift <= entry.shift + kEpsilon ||
                    entry.box.top() < pushed.opening - kEpsilon ||
                    !overlapDown(pushed.box, entry.box))
                    continue;
                entry.shift = pushed.shift;
                entry.opening = pushed.opening;
                moved = true;
            }
    }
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
    pushDown(entries);
    // The band's bottom edge is pushed the same way.
    double grown = 0;
    for (Entry& entry : entries) {
        if (entry.reach() > kEpsilon && entry.box.bottom() + entry.reach() > height_ + kEpsilon)
            grown = std::max(grown, entry.reach());
        for (Item& item : entry.printed.items) {
            translate(item, QPointF(0, entry.shift));
            content.items.push_back(std::move(item));
        }
    }
    content.height = height_ + grown;
    return content;
}

} // namespace bands
