// The family list report: its bands and elements.
#include "reports/EditFamille.h"

#include "data/DataModule.h"
#include "reports/ReportParts.h"

#include <QWidget>

using namespace reports;
using bands::BandKind;

// The report runs over DM->IBFAMILLE: one detail row per family, a title with the date at the top,
// and a page number in each footer.
TFrmEditFamille::TFrmEditFamille(QWidget* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FrmEditFamille"));
    QuickRep1 = newReport(this, QStringLiteral("Liste des familles"));
    QuickRep1->setDataSet(DM->IBFAMILLE);

    ColumnHeaderBand1 =
        newBand(QuickRep1, BandKind::ColumnHeader, 24.1, QStringLiteral("ColumnHeaderBand1"));
    QRLabel1 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel1"), 53.2, 1.1,
                        QStringLiteral("Liste des familles"), arial(24, true, true), kNavy);
    // Auto-sizing is turned off first, so the geometry that follows keeps the title in a fixed
    // 74.1 by 10.1 box.
    QRLabel1->setAutoSize(false);
    QRLabel1->setGeometry(53.2, 1.1, 74.1, 10.1);
    addDate(ColumnHeaderBand1, QStringLiteral("QRLabel2"), QRLabel2, QRSysData1);

    DetailBand1 = newBand(QuickRep1, BandKind::Detail, 5.8, QStringLiteral("DetailBand1"));
    // Prints FAMILLE of the row being printed at the band's origin; the detail band is 5.8 high.
    QRDBText1 = newDataText(DetailBand1, QStringLiteral("QRDBText1"), 0, 0, DM->DSFAMILLE,
                            QStringLiteral("FAMILLE"), arial(12), kBlack);

    PageFooterBand1 =
        newBand(QuickRep1, BandKind::PageFooter, 5.8, QStringLiteral("PageFooterBand1"));
    QRExpr1 = addPageNumber(PageFooterBand1);
}
