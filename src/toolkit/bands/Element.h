// An element of a band: placed in millimetres from the band's top left
// corner, it turns into page items each time its band is printed.
#pragma once

#include "toolkit/bands/Page.h"

#include <QDate>
#include <QObject>
#include <QRectF>

namespace bands {

class Band;

// What an element may ask while it is printed.
struct PrintContext {
    int pageNumber = 1; // from 1
    QDate today;
    double bandWidth = 0; // millimetres
    // Where a line of text must end: texts may run into the right margin, as
    // a date set near the band's edge does, but stop short of the paper's
    // edge, where printers cannot print.
    double textLimit = 0;
};

// An element printed: its items, band-relative, and how far it grew below
// its box (an element beneath it that it would now overlap moves down by as
// much).
struct Printed {
    std::vector<Item> items;
    double growth = 0;
};

class Element : public QObject {
    Q_OBJECT
public:
    // The element belongs to its band.
    explicit Element(Band* band);

    Band* band() const;

    QRectF geometry() const { return geometry_; }
    void setGeometry(double left, double top, double width, double height)
    {
        geometry_ = QRectF(left, top, width, height);
    }
    void setPosition(double left, double top) { geometry_.moveTopLeft(QPointF(left, top)); }

    virtual Printed print(const PrintContext& context) const = 0;

private:
    QRectF geometry_;
};

} // namespace bands
