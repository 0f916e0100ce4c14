/*
 * Fills an in-memory table with one row per shopping-list need: the quantity text in the given
 * unit system, the name, and "pour" followed by the cocktails. It then builds a banded report over
 * the table with a title, the date, a detail line per row and a page number.
 */
#include "bar/EditCourses.h"

#include "reports/ReportParts.h"
#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/Field.h"
#include "toolkit/dataset/MemData.h"

#include <QWidget>

using namespace reports;
using bands::BandKind;

TFrmEditCourses::TFrmEditCourses(QWidget* owner, const QList<bar::Need>& needs,
                                 ingredients::UnitSystem system)
    : QObject(owner)
{
    setObjectName(QStringLiteral("FrmEditCourses"));
    Lignes = new ds::MemData(this);
    for (const char* name : {"QUANTITE", "NOM", "POUR"}) {
        ds::FieldDef def;
        def.name = QString::fromLatin1(name);
        // Each field holds 2000 characters, room enough for a long list of cocktails in POUR.
        def.size = 2000;
        Lignes->addField(def);
    }
    DSLignes = new ds::DataSource(this);
    DSLignes->setDataSet(Lignes);
    Lignes->open();
    for (const bar::Need& need : needs) {
        Lignes->append();
        Lignes->fieldByName(QStringLiteral("QUANTITE"))
            .setAsString(bar::needQuantity(need, system));
        Lignes->fieldByName(QStringLiteral("NOM")).setAsString(need.name);
        Lignes->fieldByName(QStringLiteral("POUR"))
            .setAsString(QStringLiteral("pour ") + need.cocktails.join(QStringLiteral(", ")));
        Lignes->post();
    }
    // Rewound so the report starts from the first row.
    Lignes->first();

    QuickRep1 = newReport(this, QStringLiteral("Liste de courses"));
    QuickRep1->setDataSet(Lignes);

    ColumnHeaderBand1 =
        newBand(QuickRep1, BandKind::ColumnHeader, 24.1, QStringLiteral("ColumnHeaderBand1"));
    QRLabel1 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel1"), 0, 1.1,
                        QStringLiteral("Liste de courses"), arial(24, true, true), kNavy);
    QRLabel1->setAlignToBand(true);
    QRLabel1->setAlignment(Qt::AlignHCenter);
    addDate(ColumnHeaderBand1, QStringLiteral("QRLabel2"), QRLabel2, QRSysData1);

    DetailBand1 = newBand(QuickRep1, BandKind::Detail, 5.8, QStringLiteral("DetailBand1"));
    QRDBQuantite = newDataText(DetailBand1, QStringLiteral("QRDBQuantite"), 0, 0, DSLignes,
                               QStringLiteral("QUANTITE"), arial(11, true), kBlack);
    QRDBNom = newDataText(DetailBand1, QStringLiteral("QRDBNom"), 30, 0, DSLignes,
                          QStringLiteral("NOM"), arial(11), kBlack);
    QRDBPour = newDataText(DetailBand1, QStringLiteral("QRDBPour"), 100, 0, DSLignes,
                           QStringLiteral("POUR"), arial(9, false, true), kNavy);

    PageFooterBand1 =
        newBand(QuickRep1, BandKind::PageFooter, 5.8, QStringLiteral("PageFooterBand1"));
    QRExpr1 = addPageNumber(PageFooterBand1);
}
