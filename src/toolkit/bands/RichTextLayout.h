// A rich text laid out once at a fixed width on the measuring grid, shared by
// the pages that show slices of it. It can only be cut between lines.
#pragma once

#include <memory>
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextListFormat>
#include <vector>

class QPainter;
class QTextDocument;

namespace bands {

class RichTextLayout {
public:
    // The mark in front of the first line of a list item, where Qt's own
    // layout puts it, in the item's character format. Lengths in millimetres
    // from the top left corner of the text.
    struct Marker {
        QTextListFormat::Style style = QTextListFormat::ListDisc;
        // Disc, circle, square: the shape's box. Numbers: the box of `text`,
        // whose line starts at its top.
        QRectF rect;
        QString text; // "3.", "c)", "(iv)"...; empty for a shape
        QFont font;
        QColor color;
        double lineTop = 0; // the item's first line
        double lineBottom = 0;
    };

    // A document to fill and then hand to the layout. No layout exists
    // until the layout takes it over, so filling it lays nothing out.
    static std::unique_ptr<QTextDocument> newDocument();
    // Takes the document over and lays it out `width` millimetres wide,
    // without document margin.
    RichTextLayout(std::unique_ptr<QTextDocument> document, double width);
    ~RichTextLayout();
    RichTextLayout(const RichTextLayout&) = delete;
    RichTextLayout& operator=(const RichTextLayout&) = delete;

    double width() const { return width_; }
    // Height of the whole text, in millimetres.
    double height() const { return height_; }

    // The lowest place at or above `y` (millimetres from the top of the text)
    // where the text may be cut without cutting a line: a line's bottom, the
    // top of the text, or `y` itself when it lies below the last line.
    double cutAtOrAbove(double y) const;
    // The first line bottom below `y`, or the height when there is none.
    double cutBelow(double y) const;

    // Paints the slice [from, from + height) of the text with the painter's
    // origin at the slice's top left corner, in dots of the measuring grid.
    void paint(QPainter& painter, double from, double height) const;

    // The text of the lines that lie wholly inside [from, to), one line of
    // layout per line of result.
    QString text(double from, double to) const;
    // The markers of the list items whose first line lies wholly inside
    // [from, to), top to bottom.
    std::vector<Marker> markers(double from, double to) const;

private:
    struct Line {
        double top;
        double bottom;
        QString text;
    };
    std::unique_ptr<QTextDocument> document_;
    double width_;
    double height_ = 0;
    std::vector<Line> lines_;     // in millimetres, top to bottom
    std::vector<Marker> markers_; // top to bottom
};

} // namespace bands
