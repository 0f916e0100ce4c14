// How RTF paragraph indents are kept in a QTextDocument. The reader, the
// writer and the editor's attributes all go through these functions.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QTextFormat>

class QPainter;
class QTextBlock;
class QTextDocument;

namespace rtf {

// Indents in twips (1/20 point) with RTF's meaning: \li is the left edge of
// every line, \fi the first line's offset from it (negative for a hanging
// first line), \ri the distance from the right edge.
struct Indents {
    int left = 0;
    int first = 0;
    int right = 0;
    bool operator==(const Indents&) const = default;
};

// Document units are pixels at 96 per inch, the unit Qt lays text out in
// for the screen: 15 twips a pixel, 4/3 pixel a point.
constexpr double kTwipsPerPixel = 15.0;
double twipsToPixels(int twips);
int pixelsToTwips(double pixels);

// In a list paragraph every line starts at the left indent and Qt draws the
// bullet in the space before it, where the rich edit draws it at the first
// line's indent. The first-line offset is then kept in this property, so
// that it is written back and shown again when the bullet goes.
constexpr int kListFirstIndent = QTextFormat::UserProperty + 0x5254;

// The number of a numbered list's first item when it is not 1, kept on the
// list's format (Qt's own lists always count from 1).
constexpr int kListStart = QTextFormat::UserProperty + 0x5256;
int listStart(const QTextListFormat& format);
// The number of a list item as it is shown and printed ("3.", "c.", "iv."),
// counted from the list's start; empty for a bullet.
QString itemText(const QTextBlock& block);

// Qt's layout numbers every list from 1. The items of a numbered list that
// starts at another number carry a list style of their own, "undefined",
// which keeps Qt from drawing their number; whoever shows the text draws it
// with drawItemNumber. Run after a document is filled.
void markListStarts(QTextDocument& document);
// Whether the block is such an item, whose number Qt does not draw.
bool ownItemNumber(const QTextBlock& block);
// Draws the item's number where Qt's layout puts a list number: a space
// before the first line's text, in the font of the paragraph mark.
// `blockTopLeft` is where the block stands (its layout's blockBoundingRect),
// in the painter's coordinates;
// `color` is the view's text colour, for a paragraph that sets none.
void drawItemNumber(QPainter& painter, const QTextBlock& block, const QPointF& blockTopLeft,
                    const QColor& color);

Indents indents(const QTextBlockFormat& format, bool inList);
void setIndents(QTextBlockFormat& format, bool inList, const Indents& indents);

// Moves the first-line offset between the text indent and the list property
// when a paragraph joins or leaves a list.
void moveIntoList(QTextBlockFormat& format);
void moveOutOfList(QTextBlockFormat& format);

} // namespace rtf
