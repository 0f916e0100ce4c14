// A band of a report: a strip as wide as the printable width, printed at the
// top of every page (column header), once per row of the record source
// (detail) or at the bottom of every page (page footer). Its elements are its
// children.
#pragma once

#include "toolkit/bands/Element.h"

#include <QFont>
#include <QObject>

namespace bands {

class Report;

enum class BandKind { ColumnHeader, Detail, PageFooter };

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

    // Prints every element. An element below one that grew or moved, which
    // that one would now overlap, moves down by as much; the band grows when
    // its bottom edge is reached the same way.
    BandContent print(const PrintContext& context) const;

private:
    BandKind kind_;
    double height_ = 0;
    bool topLine_ = false;
};

} // namespace bands
