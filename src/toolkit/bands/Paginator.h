// Lays the bands of a report out into pages: the column header at the top of
// every page, the group headers and detail rows below it, the page footer at
// the bottom of every page. Pages are numbered on from those the document
// already holds. A detail band that does not fit goes to the next page whole when it
// would fit there; a band taller than a page is cut, between the lines of its
// rich texts, and continues on the next page (after the column header, unless
// the band cut is the column header itself).
#pragma once

#include "toolkit/bands/Band.h"
#include "toolkit/bands/Document.h"

namespace bands {

class Report;

class Paginator {
public:
    Paginator(const Report& report, Document& document, const QDate& today);

    void startPage();
    void placeGroupHeader(); // the group header band for the current row
    void placeDetail();      // the detail band for the current row
    void finish();           // closes the last page

private:
    void newPage(bool withHeader);
    void finishPage();
    void flowBand(const Band& band);
    void flow(BandContent content, bool isHeader);
    void placeFlowing(const BandContent& content);
    void place(const BandContent& content, double top);
    PrintContext context() const;
    double bodyBottom() const;
    double footerTop() const;

    const Report& report_;
    Document& document_;
    QDate today_;
    const Band* header_;
    const Band* group_;
    const Band* detail_;
    const Band* footer_;
    QString anchor_; // of the band being flowed, noted where it is first placed
    // The footer printed after the last detail of page lastFooterPage_.
    BandContent lastFooter_;
    int lastFooterPage_ = 0;
    bool afterGroupHeader_ = false; // the last band placed was the group header
    int pageNumber_ = 0;
    double y_ = 0;       // where the next band goes
    double flowTop_ = 0; // below the column header of the current page
    bool pageOpen_ = false;
};

} // namespace bands
