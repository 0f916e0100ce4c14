// A band of a report: a strip as wide as the printable width, printed at the
// top of every page (column header), before the first row of each group of
// rows that share a group key (group header), once per row of the record
// source (detail) or at the bottom of every page (page footer). Its elements
// are its children.
#pragma once

#include "toolkit/bands/Element.h"

#include <functional>
#include <QFont>
#include <QObject>

namespace bands {

class Report;

enum class BandKind { ColumnHeader, GroupHeader, Detail, PageFooter };

// A band printed: band-relative items and its height, grown with its
// elements.
struct BandContent {
    std::vector<Item> items;
    double height = 0;
};

class Band : public QObject {
    Q_OBJECT
public:
    // The band belongs to its report.
    Band(BandKind kind, Report* report);

    BandKind kind() const { return kind_; }
    Report* report() const;
    // The report's font, which new elements start with.
    QFont defaultFont() const;

    double height() const { return height_; }
    void setHeight(double height) { height_ = height; }
    // A line along the band's top edge.
    bool topLine() const { return topLine_; }
    void setTopLine(bool on) { topLine_ = on; }

    // A group header or detail band that begins a new page each time it is
    // printed, unless nothing lies yet below the column header of the page
    // (or, for a detail, the group header printed just before it does).
    bool startsNewPage() const { return startsNewPage_; }
    void setStartsNewPage(bool on) { startsNewPage_ = on; }

    // A group header's key, asked for every row: the band is printed before
    // the first row and before each row whose key differs from the row
    // before. Without one, before the first row only.
    std::function<QString()> groupKey;

    // When set, each time the band is printed the page on which it starts is
    // noted in the document under the key returned (an empty key notes
    // nothing), for page references (PageReference) to show.
    std::function<QString()> anchor;

    // A page footer that shows the row of the last detail band placed on its
    // page: without it the footer is printed when the page is closed, with
    // the row current then, which is already the next page's first when a
    // row did not fit.
    bool printedWithLastRow() const { return printedWithLastRow_; }
    void setPrintedWithLastRow(bool on) { printedWithLastRow_ = on; }

    // Prints every element. An element below one that grew or moved, which
    // that one would now overlap, moves down by as much; the band grows when
    // its bottom edge is reached the same way.
    BandContent print(const PrintContext& context) const;

private:
    BandKind kind_;
    double height_ = 0;
    bool topLine_ = false;
    bool startsNewPage_ = false;
    bool printedWithLastRow_ = false;
};

} // namespace bands
