// The cocktail list report: its bands and elements.
#include "reports/EditRecette.h"

#include "data/DataModule.h"
#include "reports/ReportParts.h"

#include <QWidget>

using namespace reports;
using bands::BandKind;

// The list walks the data module's cocktail data set. The family name in the header comes from the
// family data source, so it shows whichever family row that source stands on.
TFrmEditRecette::TFrmEditRecette(QWidget* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FrmEditRecette"));
    QuickRep1 = newReport(this, QStringLiteral("Liste des cocktails"));
    QuickRep1->setDataSet(DM->IBRECETTES);

    ColumnHeaderBand1 =
        newBand(QuickRep1, BandKind::ColumnHeader, 30.4, QStringLiteral("ColumnHeaderBand1"));
    QRLabel1 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel1"), 53.2, 1.1,
                        QStringLiteral("Liste des cocktails"), arial(24, true, true), kNavy);
    // Auto-size, which newLabel applies, is turned off so the title keeps the fixed 80.4 × 10.1 mm
    // box.
    QRLabel1->setAutoSize(false);
    QRLabel1->setGeometry(53.2, 1.1, 80.4, 10.1);
    addDate(ColumnHeaderBand1, QStringLiteral("QRLabel2"), QRLabel2, QRSysData1);
    QRLabel3 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel3"), 0, 19.1,
                        QStringLiteral("Cocktails de la Famille :"), arial(12, true), kNavy);
    QRDBText2 = newDataText(ColumnHeaderBand1, QStringLiteral("QRDBText2"), 49.2, 19.1,
                            DM->DSFAMILLE, QStringLiteral("FAMILLE"), arial(12, true), kNavy);

    // Each cocktail takes a 5.8 mm line. The report keeps newReport's print-if-empty setting, so a
    // family without cocktails still prints its header.
    DetailBand1 = newBand(QuickRep1, BandKind::Detail, 5.8, QStringLiteral("DetailBand1"));
    QRDBText1 = newDataText(DetailBand1, QStringLiteral("QRDBText1"), 0, 0, DM->DSRECETTES,
                            QStringLiteral("DESCRIPTION"), arial(12), kBlack);

    PageFooterBand1 =
        newBand(QuickRep1, BandKind::PageFooter, 5.8, QStringLiteral("PageFooterBand1"));
    QRExpr1 = addPageNumber(PageFooterBand1);
}
