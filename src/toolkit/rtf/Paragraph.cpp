// Indents of a paragraph, in twips, and their place in a QTextBlockFormat.
#include "toolkit/rtf/Paragraph.h"

#include <cmath>

namespace rtf {

double twipsToPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

int pixelsToTwips(double pixels)
{
    return int(std::lround(pixels * kTwipsPerPixel));
}

Indents indents(const QTextBlockFormat& format, bool inList)
{
    Indents result;
    result.left = pixelsToTwips(format.leftMargin());
    result.right = pixelsToTwips(format.rightMargin());
    result.first =
        inList ? format.intProperty(kListFirstIndent) : pixelsToTwips(format.textIndent());
    return result;
}

void setIndents(QTextBlockFormat& format, bool inList, const Indents& indents)
{
    format.setLeftMargin(twipsToPixels(indents.left));
    format.setRightMargin(twipsToPixels(indents.right));
    if (inList) {
        format.setTextIndent(0);
        format.setProperty(kListFirstIndent, indents.first);
    } else {
        format.setTextIndent(twipsToPixels(indents.first));
        format.clearProperty(kListFirstIndent);
    }
}

void moveIntoList(QTextBlockFormat& format)
{
    if (format.hasProperty(kListFirstIndent)) return;
    setIndents(format, true, indents(format, false));
}

void moveOutOfList(QTextBlockFormat& format)
{
    if (!format.hasProperty(kListFirstIndent)) return;
    setIndents(format, false, indents(format, true));
}

} // namespace rtf
