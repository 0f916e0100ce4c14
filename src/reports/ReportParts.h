// Pieces the three printed reports share: their page set-up, bands, the
// "Date :" line of the column header, the page footer with its page number,
// and elements set up in one call.
#pragma once

#include "toolkit/bands/Band.h"
#include "toolkit/bands/DataText.h"
#include "toolkit/bands/Expression.h"
#include "toolkit/bands/Label.h"
#include "toolkit/bands/Report.h"
#include "toolkit/bands/SystemDate.h"

#include <QColor>
#include <QFont>

namespace reports {

// clNavy and clBlack of the layouts.
inline const QColor kNavy(0, 0, 128);
inline const QColor kBlack(0, 0, 0);

QFont arial(double points, bool bold = false, bool italic = false);
QFont comic(double points, bool bold = false, bool italic = false);

// A4 portrait, 10 mm margins, "Arial" 8 points, printed even without rows.
bands::Report* newReport(QObject* owner, const QString& title);
bands::Band* newBand(bands::Report* report, bands::BandKind kind, double height,
                     const QString& name);

// An auto-sized text at its place.
bands::Label* newLabel(bands::Band* band, const QString& name, double left, double top,
                       const QString& caption, const QFont& font, const QColor& color = kBlack);
bands::DataText* newDataText(bands::Band* band, const QString& name, double left, double top,
                             ds::DataSource* source, const QString& field, const QFont& font,
                             const QColor& color);

// "Date :" at 171.4, 2.1 and today's date at 179.9, 2.1, 8 points.
void addDate(bands::Band* header, const QString& labelName, bands::Label*& label,
             bands::SystemDate*& date);
// A line along the band's top edge and "Page n" against its right edge.
bands::Expression* addPageNumber(bands::Band* footer);

} // namespace reports
