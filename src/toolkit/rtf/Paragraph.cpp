// Indents of a paragraph, in twips, and their place in a QTextBlockFormat.
#include "toolkit/rtf/Paragraph.h"

#include <cmath>
#include <QTextBlock>
#include <QTextList>

namespace rtf {

double twipsToPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

int pixelsToTwips(double pixels)
{
    return int(std::lround(pixels * kTwipsPerPixel));
}

int listStart(const QTextListFormat& format)
{
    return format.hasProperty(kListStart) ? format.intProperty(kListStart) : 1;
}

namespace {

QString letters(int n)
{
    QString out;
    for (; n > 0; n = (n - 1) / 26)
        out.prepend(QChar(u'a' + (n - 1) % 26));
    return out;
}

QString roman(int n)
{
    static const std::pair<int, const char*> kDigits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    if (n <= 0 || n >= 5000) return QString::number(n);
    QString out;
    for (const auto& [value, digits] : kDigits)
        for (; n >= value; n -= value)
            out += QLatin1String(digits);
    return out;
}

} // namespace

QString itemText(const QTextBlock& block)
{
    const QTextList* list = block.textList();
    if (!list) return {};
    const QTextListFormat format = list->format();
    const int n = listStart(format) + list->itemNumber(block);
    QString number;
    switch (format.style()) {
    case QTextListFormat::ListDecimal:
        number = QString::number(n);
        break;
    case QTextListFormat::ListLowerAlpha:
        number = letters(n);
        break;
    case QTextListFormat::ListUpperAlpha:
        number = letters(n).toUpper();
        break;
    case QTextListFormat::ListLowerRoman:
        number = roman(n);
        break;
    case QTextListFormat::ListUpperRoman:
        number = roman(n).toUpper();
        break;
    default:
        return {};
    }
    // Qt's suffix is a full stop unless the list sets its own.
    const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                             : QStringLiteral(".");
    return format.numberPrefix() + number + suffix;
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
