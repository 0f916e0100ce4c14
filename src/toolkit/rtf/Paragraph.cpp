// Indents of a paragraph, in twips, and their place in a QTextBlockFormat.
#include "toolkit/rtf/Paragraph.h"

#include <cmath>
#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

namespace rtf {

// Divides by the 15 twips of a pixel: 720 twips (half an inch) gives 48 pixels.
double twipsToPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

// Rounds to the nearest twip, halves away from zero: 10.5 pixels gives 157.5, then 158 twips.
int pixelsToTwips(double pixels)
{
    return int(std::lround(pixels * kTwipsPerPixel));
}

// A list without the property counts from 1, as Qt's own lists do.
int listStart(const QTextListFormat& format)
{
    return format.hasProperty(kListStart) ? format.intProperty(kListStart) : 1;
}

namespace {

// Counts in letters with no zero digit: 1 is "a", 26 is "z", 27 gives "a" then "a" for "aa", 28
// gives "ab". Zero or a negative number gives an empty string.
QString letters(int n)
{
    QString out;
    for (; n > 0; n = (n - 1) / 26)
        out.prepend(QChar(u'a' + (n - 1) % 26));
    return out;
}

// Takes the largest value that still fits, again and again: 1994 is m, cm, xc, iv, "mcmxciv". A
// number below 1 or from 5000 up is written in decimal digits instead.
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
    // itemNumber counts from 0, so the third item of a list that starts at 3 shows 5.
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
    // Bullets and any other style have no number text.
    default:
        return {};
    }
    // Qt's suffix is a full stop unless the list sets its own.
    const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                             : QStringLiteral(".");
    return format.numberPrefix() + number + suffix;
}

namespace {

bool isNumbered(const QTextList* list)
{
    if (!list) return false;
    const int style = list->format().style();
    return style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
           style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
           style == QTextListFormat::ListUpperRoman;
}

} // namespace

// One cursor serves every block; each setBlockFormat replaces the whole format of the block it
// stands in.
void markListStarts(QTextDocument& document)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        // Only items of numbered lists that start at another number than 1 are marked; an item
        // already marked is passed over.
        if (!isNumbered(list) || listStart(list->format()) == 1 || ownItemNumber(block)) continue;
        QTextBlockFormat format = block.blockFormat();
        format.setProperty(QTextFormat::ListStyle, int(QTextListFormat::ListStyleUndefined));
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

// All three must hold, so a marked block whose list is now a bullet list is drawn by Qt again.
bool ownItemNumber(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    return format.hasProperty(QTextFormat::ListStyle) &&
           format.intProperty(QTextFormat::ListStyle) == QTextListFormat::ListStyleUndefined &&
           isNumbered(block.textList());
}

void drawItemNumber(QPainter& painter, const QTextBlock& block, const QPointF& blockTopLeft,
                    const QColor& color)
{
    const QTextLayout* lines = block.layout();
    // A block not laid out yet has no line to place the number by.
    if (!lines || lines->lineCount() == 0) return;
    const QString text = itemText(block);
    if (text.isEmpty()) return;
    const QTextDocument* document = block.document();
    const QTextCharFormat chars = block.charFormat();
    // Attributes the paragraph mark leaves unset come from the document's default font.
    QFont font = chars.font().resolve(document->defaultFont());
    if (QPaintDevice* device = document->documentLayout()->paintDevice())
        font = QFont(font, device);
    const QFontMetrics metrics(font); // whole pixels, as Qt's layout measures a number

    // As Qt's layout places a number: at the first line's text, moved left
    // by its own width and a space.
    const QRectF textRect = lines->lineAt(0).naturalTextRect();
    const bool rightToLeft = block.textDirection() == Qt::RightToLeft;
    // Rounded to whole pixels at each step, as Qt's layout places a number.
    QPointF pos = blockTopLeft.toPoint();
    pos += textRect.topLeft().toPoint();
    // Right to left, the number stands after the text's right end instead.
    if (rightToLeft) pos.rx() += textRect.width();
    const int width = metrics.horizontalAdvance(text);
    const int space = metrics.horizontalAdvance(u' ');
    // Left to right, with the text at x 40, a space of 4 and a number 16 wide, the number starts
    // at 20.
    const double left = rightToLeft ? pos.x() + space : pos.x() - space - width;

    QTextLayout number(text, font, document->documentLayout()->paintDevice());
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(block.textDirection());
    number.setTextOption(option);
    number.beginLayout();
    QTextLine only = number.createLine();
    if (only.isValid()) only.setLeadingIncluded(true);
    number.endLayout();
    painter.save();
    // The paragraph mark's own colour when it sets one, else the view's.
    painter.setPen(chars.foreground().style() != Qt::NoBrush ? chars.foreground().color() : color);
    number.draw(&painter, QPointF(left, pos.y()));
    painter.restore();
}

Indents indents(const QTextBlockFormat& format, bool inList)
{
    Indents result;
    result.left = pixelsToTwips(format.leftMargin());
    result.right = pixelsToTwips(format.rightMargin());
    // In a list the property already holds twips; when it is absent intProperty gives 0.
    result.first =
        inList ? format.intProperty(kListFirstIndent) : pixelsToTwips(format.textIndent());
    return result;
}

void setIndents(QTextBlockFormat& format, bool inList, const Indents& indents)
{
    format.setLeftMargin(twipsToPixels(indents.left));
    format.setRightMargin(twipsToPixels(indents.right));
    // The text indent stays 0 in a list so that Qt places the bullet before the left indent; the
    // property is cleared outside a list so that indents() reads no stale offset.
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
    format.clearProperty(QTextFormat::ListStyle); // the new list draws its own marks
    // The property shows the offset has moved already; moving it again would read the zeroed text
    // indent and lose it.
    if (format.hasProperty(kListFirstIndent)) return;
    setIndents(format, true, indents(format, false));
}

void moveOutOfList(QTextBlockFormat& format)
{
    format.clearProperty(QTextFormat::ListStyle);
    // Without the property the offset is in the text indent already.
    if (!format.hasProperty(kListFirstIndent)) return;
    setIndents(format, false, indents(format, true));
}

} // namespace rtf
