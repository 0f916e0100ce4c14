// Lengths of the report engine. Layouts and pages are in millimetres; text is
// measured, laid out and painted on a grid of 1200 dots per inch, fine enough
// that glyph advances do not round, so a page looks the same on screen, on
// paper and in a PDF.
#pragma once

#include <QFont>
#include <QStringList>

class QPaintDevice;

namespace bands {

constexpr double kDotsPerInch = 1200.0;
constexpr double kMmPerInch = 25.4;

constexpr double mmToDots(double mm)
{
    return mm * kDotsPerInch / kMmPerInch;
}
constexpr double dotsToMm(double dots)
{
    return dots * kMmPerInch / kDotsPerInch;
}

// A paint device of 1200 dots per inch, for font metrics and rich-text
// layout. Needs the application object.
QPaintDevice* measuringDevice();

// A report font: the family and point size given, no hinting (advances scale
// linearly with the size, which measuring on the fine grid relies on).
QFont reportFont(const QString& family, double pointSize, bool bold = false, bool italic = false);

// The font to set on a painter that draws on `device` in dots: QPainter
// sizes point fonts for the device's resolution, so the size is corrected to
// come out at its point size on the 1200 dpi grid.
QFont fontForDevice(const QFont& font, const QPaintDevice* device);

// Measures of one line of text in a font, in millimetres.
double textWidth(const QFont& font, const QString& text);
double lineHeight(const QFont& font);
double ascent(const QFont& font);
// The text cut to fit `width` millimetres, ending in an ellipsis when cut.
QString elided(const QFont& font, const QString& text, double width);
// The text broken into lines of at most `width` millimetres: between words,
// and inside a word only when it is wider than a line alone. Spaces at a
// break are dropped.
QStringList wrapped(const QFont& font, const QString& text, double width);

} // namespace bands
