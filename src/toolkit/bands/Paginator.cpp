// Laying bands out into pages, cutting what is taller than a page.
#include "toolkit/bands/Paginator.h"

#include "toolkit/bands/Report.h"

#include <algorithm>

namespace bands {

namespace {

constexpr double kEpsilon = 1e-6;
// Millimetres kept free above the page footer, whose line runs along its top
// edge: a band that reached the footer would print its last line on it.
constexpr double kFooterClearance = 1.0;

bool isRichText(const Item& item)
{
    return std::holds_alternative<RichTextItem>(item);
}

// A band cut in two: what goes on this page and what continues on the next,
// moved up so that it starts at 0.
struct Cut {
    BandContent head;
    BandContent rest;
};

// Cuts `content` so the head is at most `room` tall. Items that cannot be cut
// move whole to one side; rich texts are cut between lines. With `force` (the
// page holds nothing else) at least something goes on this page, even when it
// does not fit, so that the layout always ends. Without it the head may come
// out empty.
Cut cutBand(const BandContent& content, double room, bool force)
{
    // The cut must not go through an item that cannot be cut.
    double cut = room;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Item& item : content.items) {
            const QRectF r = boundsOf(item);
            if (!isRichText(item) && r.top() < cut - kEpsilon && r.bottom() > cut + kEpsilon) {
                cut = r.top();
                moved = true;
            }
        }
    }
    if (cut <= kEpsilon && force)
        cut = room; // an item taller than a page at its top: it is clipped

    // Where each rich text across the cut breaks, relative to its own top.
    std::vector<double> breaks(content.items.size(), -1);
    double restStart = cut; // the continuation begins here, band-relative
    for (size_t i = 0; i < content.items.size(); ++i) {
        const auto* rich = std::get_if<RichTextItem>(&content.items[i]);
        if (!rich) continue;
        const QRectF r = rich->rect;
        if (r.top() >= cut - kEpsilon || r.bottom() <= cut + kEpsilon) continue;
        double at = rich->layout->cutAtOrAbove(rich->from + cut - r.top()) - rich->from;
        if (at <= kEpsilon && force && r.top() <= kEpsilon)
            at = rich->layout->cutBelow(rich->from) - rich->from; // one line at least
        at = std::clamp(at, 0.0, r.height());
        breaks[i] = at;
        restStart = std::min(restStart, r.top() + at);
    }

    Cut result;
    result.head.height = std::min(cut, content.height);
    result.rest.height = content.height - restStart;
    const QPointF up(0, -restStart);
    for (size_t i = 0; i < content.items.size(); ++i) {
        const Item& item = content.items[i];
        const QRectF r = boundsOf(item);
        if (breaks[i] >= 0) {
            const auto& rich = std::get<RichTextItem>(item);
            RichTextItem head = rich;
            head.rect.setHeight(breaks[i]);
            if (breaks[i] > kEpsilon) result.head.items.push_back(head);
            RichTextItem rest = rich;
            rest.from += breaks[i];
            rest.rect.setTop(r.top() + breaks[i]);
            rest.rect.translate(up);
            result.rest.items.push_back(rest);
        } else if (r.top() < cut - kEpsilon || (r.top() <= kEpsilon && force) ||
                   (r.height() <= kEpsilon && r.top() <= cut + kEpsilon)) {
            result.head.items.push_back(item);
        } else {
            Item rest = item;
            translate(rest, up);
            result.rest.items.push_back(rest);
        }
    }
    return result;
}

} // namespace

Paginator::Paginator(const Report& report, Document& document, const QDate& today)
    : report_(report), document_(document), today_(today),
      header_(report.band(BandKind::ColumnHeader)), group_(report.band(BandKind::GroupHeader)),
      detail_(report.band(BandKind::Detail)), footer_(report.band(BandKind::PageFooter)),
      pageNumber_(int(document.pages().size()))
{
}

PrintContext Paginator::context() const
{
    const PageSetup& page = report_.page();
    constexpr double kUnprintable = 5; // millimetres at the paper's edge
    return PrintContext{pageNumber_, today_, page.printableWidth(),
                        page.printableWidth() + std::max(0.0, page.margins.right() - kUnprintable)};
}

double Paginator::bodyBottom() const
{
    return footerTop() - (footer_ ? kFooterClearance : 0);
}

double Paginator::footerTop() const
{
    const PageSetup& page = report_.page();
    return page.paper.height() - page.margins.bottom() - (footer_ ? footer_->height() : 0);
}

void Paginator::startPage()
{
    newPage(true);
}

void Paginator::newPage(bool withHeader)
{
    if (pageOpen_) finishPage();
    document_.pages().emplace_back();
    pageOpen_ = true;
    ++pageNumber_;
    y_ = flowTop_ = report_.page().margins.top();
    if (withHeader && header_) {
        flow(header_->print(context()), true);
        flowTop_ = y_;
    }
}

void Paginator::finishPage()
{
    if (footer_) {
        BandContent content =
            lastFooterPage_ == pageNumber_ ? std::move(lastFooter_) : footer_->print(context());
        content.height = footer_->height(); // a footer keeps its place at the bottom
        place(content, footerTop());
    }
    pageOpen_ = false;
}

void Paginator::placeGroupHeader()
{
    if (!group_) return;
    flowBand(*group_);
    afterGroupHeader_ = true;
}

void Paginator::placeDetail()
{
    if (!detail_) return;
    flowBand(*detail_);
    afterGroupHeader_ = false;
    if (footer_ && footer_->printedWithLastRow()) {
        lastFooter_ = footer_->print(context());
        lastFooterPage_ = pageNumber_;
    }
}

void Paginator::flowBand(const Band& band)
{
    // A row stays with the group header just printed above it.
    const bool keptWithGroup = &band == detail_ && afterGroupHeader_;
    if (band.startsNewPage() && !keptWithGroup && y_ > flowTop_ + kEpsilon) newPage(true);
    anchor_ = band.anchor ? band.anchor() : QString();
    flow(band.print(context()), false);
    anchor_.clear();
}

void Paginator::placeFlowing(const BandContent& content)
{
    if (!anchor_.isEmpty()) {
        document_.setAnchor(anchor_, pageNumber_);
        anchor_.clear();
    }
    place(content, y_);
}

void Paginator::finish()
{
    if (pageOpen_) finishPage();
}

void Paginator::flow(BandContent content, bool isHeader)
{
    for (;;) {
        const double room = bodyBottom() - y_;
        if (content.height <= room + kEpsilon) {
            placeFlowing(content);
            y_ += content.height;
            return;
        }
        const bool pageEmpty = y_ <= flowTop_ + kEpsilon;
        const double freshRoom = bodyBottom() - flowTop_;
        if (!pageEmpty && !isHeader && content.height <= freshRoom + kEpsilon) {
            newPage(true);
            continue;
        }
        Cut cut = cutBand(content, std::max(0.0, room), pageEmpty);
        if (pageEmpty && cut.rest.height >= content.height - kEpsilon) {
            // Nothing can be cut off even on an empty page: print it whole,
            // clipped by the paper, rather than never end.
            placeFlowing(content);
            y_ += content.height;
            return;
        }
        if (cut.head.items.empty() && !pageEmpty) {
            newPage(!isHeader);
            continue;
        }
        placeFlowing(cut.head);
        newPage(!isHeader);
        content = std::move(cut.rest);
    }
}

void Paginator::place(const BandContent& content, double top)
{
    Page& page = document_.pages().back();
    const QPointF offset(report_.page().margins.left(), top);
    for (Item item : content.items) {
        translate(item, offset);
        if (auto* picture = std::get_if<PictureItem>(&item)) document_.holdPicture(*picture);
        page.items.push_back(std::move(item));
    }
}

} // namespace bands
