// The measuring grid of the report engine.
#include "toolkit/bands/Units.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QTextLayout>

namespace bands {

QPaintDevice* measuringDevice()
{
    // Never painted on: it only carries the resolution.
    static QImage device = [] {
        // A 1×1 image is the smallest device that carries a resolution; it is built once, on the
        // first call.
        QImage image(1, 1, QImage::Format_RGB32);
        // 1200 / 25.4 × 1000 = 47244.09, stored as 47244 dots per metre, which reads back as about
        // 1199.998 dots per inch.
        const int dotsPerMeter = qRound(kDotsPerInch / kMmPerInch * 1000.0);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QFont reportFont(const QString& family, double pointSize, bool bold, bool italic)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont fontForDevice(const QFont& font, const QPaintDevice* device)
{
    QFont scaled(font);
    // A 10 pt font on a 300 dpi device becomes 40 pt, which the painter draws as large as 10 pt on
    // the 1200 dpi grid; a font with neither size set is returned unchanged.
    if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * kDotsPerInch / device->logicalDpiY());
    else if (font.pixelSize() > 0)
        scaled.setPixelSize(font.pixelSize()); // pixel fonts already are in dots
    return scaled;
}

double textWidth(const QFont& font, const QString& text)
{
    return dotsToMm(QFontMetricsF(font, measuringDevice()).horizontalAdvance(text));
}

double lineHeight(const QFont& font)
{
    return dotsToMm(QFontMetricsF(font, measuringDevice()).height());
}

double ascent(const QFont& font)
{
    return dotsToMm(QFontMetricsF(font, measuringDevice()).ascent());
}

QString elided(const QFont& font, const QString& text, double width)
{
    return QFontMetricsF(font, measuringDevice()).elidedText(text, Qt::ElideRight, mmToDots(width));
}

QStringList wrapped(const QFont& font, const QString& text, double width)
{
    QTextLayout layout(text, font, measuringDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line gets the full width in dots; createLine gives an invalid line once the text is
        // used up, which ends the loop.
        line.setLineWidth(mmToDots(width));
        QString part = text.mid(line.textStart(), line.textLength());
        qsizetype end = part.size();
        // A line of only spaces is kept as an empty entry, so the count of lines still matches the
        // layout's.
        while (end > 0 && part.at(end - 1).isSpace())
            --end;
        part.truncate(end);
        lines << part;
    }
    layout.endLayout();
    return lines;
}

} // namespace bands
