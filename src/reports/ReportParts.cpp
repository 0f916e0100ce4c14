// The pieces the printed reports share.
#include "reports/ReportParts.h"

#include "toolkit/bands/Units.h"

namespace reports {

// Both font helpers pass the family, size and style through to the report engine's font
// constructor.
QFont arial(double points, bool bold, bool italic)
{
    return bands::reportFont(QStringLiteral("Arial"), points, bold, italic);
}

QFont comic(double points, bool bold, bool italic)
{
    return bands::reportFont(QStringLiteral("Comic Sans MS"), points, bold, italic);
}

// Every report starts with the object name "QuickRep1", and callers that need another name set it
// afterwards. The report prints even without rows unless the caller turns that off.
bands::Report* newReport(QObject* owner, const QString& title)
{
    auto* report = new bands::Report(owner);
    report->setObjectName(QStringLiteral("QuickRep1"));
    report->setTitle(title);
    report->setFont(arial(8));
    report->setPrintIfEmpty(true);
    return report;
}

bands::Band* newBand(bands::Report* report, bands::BandKind kind, double height,
                     const QString& name)
{
    auto* band = new bands::Band(kind, report);
    band->setObjectName(name);
    band->setHeight(height);
    return band;
}

bands::Label* newLabel(bands::Band* band, const QString& name, double left, double top,
                       const QString& caption, const QFont& font, const QColor& color)
{
    auto* label = new bands::Label(band);
    label->setObjectName(name);
    label->setPosition(left, top);
    label->setCaption(caption);
    label->setFont(font);
    label->setColor(color);
    return label;
}

bands::DataText* newDataText(bands::Band* band, const QString& name, double left, double top,
                             ds::DataSource* source, const QString& field, const QFont& font,
                             const QColor& color)
{
    auto* text = new bands::DataText(band);
    text->setObjectName(name);
    text->setPosition(left, top);
    text->setDataSource(source);
    text->setDataField(field);
    text->setFont(font);
    text->setColor(color);
    return text;
}

// The label and the date are both returned through the reference parameters, so the caller's
// members point at them. The date starts 8.5 mm to the right of the label.
void addDate(bands::Band* header, const QString& labelName, bands::Label*& label,
             bands::SystemDate*& date)
{
    label = newLabel(header, labelName, 171.4, 2.1, QStringLiteral("Date :"), arial(8));
    date = new bands::SystemDate(header);
    date->setObjectName(QStringLiteral("QRSysData1"));
    date->setPosition(179.9, 2.1);
    date->setFont(arial(8));
}

// The expression is evaluated by the engine on each page. It is right-aligned against the band
// even though it is positioned at 0, 0.
bands::Expression* addPageNumber(bands::Band* footer)
{
    footer->setTopLine(true);
    auto* expr = new bands::Expression(footer);
    expr->setObjectName(QStringLiteral("QRExpr1"));
    expr->setPosition(0, 0);
    expr->setFont(arial(8));
    expr->setAlignment(Qt::AlignRight);
    expr->setAlignToBand(true);
    expr->setExpression(QStringLiteral("'Page ' + PageNumber"));
    return expr;
}

} // namespace reports
