/*
 * Builds an in-memory table of the cocktails the coverage makes ready, sorted by family name, then
 * cocktail name, with a heading row before each family. It then lays a banded report over the
 * table. The rows are filled and rewound before the report and bands are created, so the report
 * shows the data as of construction.
 */
#include "bar/CarteDuBar.h"

#include "reports/ReportParts.h"
#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/Field.h"
#include "toolkit/dataset/MemData.h"

#include <algorithm>
#include <QWidget>

using namespace reports;
using bands::BandKind;

TFrmCarteDuBar::TFrmCarteDuBar(QWidget* owner, const std::vector<bar::Recipe>& recipes,
                               const bar::Coverage& coverage)
    : QObject(owner)
{
    setObjectName(QStringLiteral("FrmCarteDuBar"));
    Lignes = new ds::MemData(this);
    // Three string fields of 500 characters hold a row's family heading, cocktail name and main
    // ingredients.
    for (const char* name : {"FAMILLE", "NOM", "INGREDIENTS"}) {
        ds::FieldDef def;
        def.name = QString::fromLatin1(name);
        def.size = 500;
        Lignes->addField(def);
    }
    DSLignes = new ds::DataSource(this);
    DSLignes->setDataSet(Lignes);
    Lignes->open();

    // By family, then by name; the family's heading before its first cocktail.
    std::vector<const bar::Recipe*> ready;
    const bar::Makeable found = bar::whatCanBeMade(recipes, coverage);
    for (int i : found.ready)
        ready.push_back(&recipes[size_t(i)]);
    // The sort uses locale-aware comparison, so accented family and cocktail names order as the
    // user's locale does. stable_sort keeps the collection's order for equal pairs.
    std::stable_sort(ready.begin(), ready.end(), [](const auto* a, const auto* b) {
        const int byFamily = QString::localeAwareCompare(a->familyName, b->familyName);
        return byFamily != 0 ? byFamily < 0 : QString::localeAwareCompare(a->name, b->name) < 0;
    });
    const auto addRow = [&](const QString& family, const QString& name, const QString& items) {
        Lignes->append();
        Lignes->fieldByName(QStringLiteral("FAMILLE")).setAsString(family);
        Lignes->fieldByName(QStringLiteral("NOM")).setAsString(name);
        Lignes->fieldByName(QStringLiteral("INGREDIENTS")).setAsString(items);
        Lignes->post();
    };
    double family = 0;
    bool first = true;
    for (const bar::Recipe* r : ready) {
        // A heading row is added whenever the family id changes from the previous cocktail's.
        // first forces one before the very first cocktail.
        if (first || r->family != family) addRow(r->familyName, QString(), QString());
        first = false;
        family = r->family;
        // The cocktail row leaves FAMILLE empty and the heading row leaves the other two fields
        // empty, so one detail band prints both kinds of row.
        addRow(QString(), r->name, bar::mainIngredients(*r));
    }
    // Rewound so the report starts from the first row.
    Lignes->first();

    QuickRep1 = newReport(this, QStringLiteral("Carte du bar"));
    QuickRep1->setDataSet(Lignes);

    ColumnHeaderBand1 =
        newBand(QuickRep1, BandKind::ColumnHeader, 24.1, QStringLiteral("ColumnHeaderBand1"));
    QRLabel1 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel1"), 0, 1.1,
                        QStringLiteral("Carte du bar"), comic(24, true), kNavy);
    // The title is centred across the band rather than placed at its left position.
    QRLabel1->setAlignToBand(true);
    QRLabel1->setAlignment(Qt::AlignHCenter);
    addDate(ColumnHeaderBand1, QStringLiteral("QRLabel2"), QRLabel2, QRSysData1);

    DetailBand1 = newBand(QuickRep1, BandKind::Detail, 6.5, QStringLiteral("DetailBand1"));
    QRDBFamille = newDataText(DetailBand1, QStringLiteral("QRDBFamille"), 0, 1, DSLignes,
                              QStringLiteral("FAMILLE"), arial(14, true, true), kNavy);
    QRDBNom = newDataText(DetailBand1, QStringLiteral("QRDBNom"), 6, 0.5, DSLignes,
                          QStringLiteral("NOM"), arial(11, true), kBlack);
    QRDBIngredients = newDataText(DetailBand1, QStringLiteral("QRDBIngredients"), 70, 0.5, DSLignes,
                                  QStringLiteral("INGREDIENTS"), arial(10, false, true), kBlack);

    PageFooterBand1 =
        newBand(QuickRep1, BandKind::PageFooter, 5.8, QStringLiteral("PageFooterBand1"));
    QRExpr1 = addPageNumber(PageFooterBand1);
}
