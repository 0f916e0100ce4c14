// The cocktail card report: its elements, print-time texts and picture.
#include "reports/EditFicheRecette.h"

#include "data/DataModule.h"
#include "reports/ReportParts.h"

#include <QWidget>

using namespace reports;
using bands::BandKind;

namespace {

// The text of the grade row whose NUMERO is the cocktail's grade. When no
// row has that number the text is empty, rather than that of whatever row
// the lookup was left on.
QString gradeText(ds::DataSet& grades, const QString& gradeField, const QString& textField)
{
    // The cocktail's grade is read as an integer from gradeField of the current DM->IBRECETTES
    // row.
    const qint64 grade = DM->IBRECETTES->fieldByName(gradeField).asInteger();
    // For example, a cocktail with QUALITE 3 in a table that has no row with NUMERO 3 gets an
    // empty text. An inactive grade table gives the same result.
    if (!grades.active() || !grades.locate(QStringLiteral("NUMERO"), db::Value(grade))) return {};
    return grades.fieldByName(textField).asString();
}

bands::HorizontalLine* newLine(bands::Band* band, const QString& name, double left, double top,
                               double width, double height)
{
    auto* line = new bands::HorizontalLine(band);
    line->setObjectName(name);
    line->setGeometry(left, top, width, height);
    return line;
}

// Each body is bound to a column of the cocktail list and stretches with its text, in 8-point
// Arial.
bands::RichText* newRichText(bands::Band* band, const QString& name, double left, double top,
                             double width, double height, const QString& field)
{
    auto* text = new bands::RichText(band);
    text->setObjectName(name);
    text->setGeometry(left, top, width, height);
    text->setDataSource(DM->DSRECETTES);
    text->setDataField(field);
    text->setAutoStretch(true);
    text->setFont(arial(8));
    return text;
}

} // namespace

TFrmEditFicheRecette::TFrmEditFicheRecette(QWidget* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FrmEditFicheRecette"));
    QuickRep1 = newReport(this, QStringLiteral("Fiche Cocktail"));
    // No detail band: the grade list only drives one pass of the engine.
    QuickRep1->setDataSet(DM->IBQUALITE);

    ColumnHeaderBand1 =
        newBand(QuickRep1, BandKind::ColumnHeader, 263.3, QStringLiteral("ColumnHeaderBand1"));
    ds::DataSource* cocktail = DM->DSRECETTES;
    const QFont label = arial(12);
    const QFont value = arial(12);

    QRLabel1 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel1"), 59.3, 0.5,
                        QStringLiteral("Fiche Cocktail"), arial(26, true, true), kNavy);
    QRLabel1->setAutoSize(false);
    // Auto-sizing is off before the geometry is set, so the title keeps its 63.8 by 10.8 box.
    QRLabel1->setGeometry(59.3, 0.5, 63.8, 10.8);
    addDate(ColumnHeaderBand1, QStringLiteral("QRLabel9"), QRLabel9, QRSysData1);

    QRLabel2 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel2"), -0.5, 11.6,
                        QStringLiteral("Thème :"), comic(16, true), kNavy);
    QRLabel14 =
        newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel14"), 24.6, 11.6, {}, comic(16), kNavy);
    // The text starts empty and is filled through onPrint each time the label prints.
    QRLabel14->onPrint = [this](QString& text) { QRLabel14Print(text); };

    QRLabel3 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel3"), 0.3, 20.9,
                        QStringLiteral("Description :"), label);
    QRDBText1 = newDataText(ColumnHeaderBand1, QStringLiteral("QRDBText1"), 24.3, 20.9, cocktail,
                            QStringLiteral("DESCRIPTION"), value, kNavy);

    QRLabel7 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel7"), 0, 27.8,
                        QStringLiteral("Qualité :"), label);
    QRQualite =
        newLabel(ColumnHeaderBand1, QStringLiteral("QRQualite"), 24.6, 27.5, {}, value, kNavy);
    QRQualite->onPrint = [this](QString& text) { QRQualitePrint(text); };
    QRLabel15 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel15"), 100.3, 30.7,
                         QStringLiteral("Difficulté :"), label);
    QRLabel16 =
        newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel16"), 137.6, 30.2, {}, value, kNavy);
    QRLabel16->onPrint = [this](QString& text) { QRDifficultePrint(text); };

    QRLabel10 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel10"), 0, 34.4,
                         QStringLiteral("Ingrédients :"), label);
    QRDBText3 = newDataText(ColumnHeaderBand1, QStringLiteral("QRDBText3"), 24.6, 34.7, cocktail,
                            QStringLiteral("PERSONNES"), value, kNavy);
    QRLabel13 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel13"), 99.7, 38.6,
                         QStringLiteral("Accompagnement :"), label);
    QRDBText6 = newDataText(ColumnHeaderBand1, QStringLiteral("QRDBText6"), 137.1, 38.6, cocktail,
                            QStringLiteral("TXT_ACCOMPAGNEMENT"), value, kNavy);
    QRLabel8 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel8"), 0, 41.0,
                        QStringLiteral("Date de création:"), label);
    QRDBText7 = newDataText(ColumnHeaderBand1, QStringLiteral("QRDBText7"), 33.1, 41.0, cocktail,
                            QStringLiteral("DATE_CREATION"), value, kNavy);

    QRLabel5 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel5"), 0.5, 49.2,
                        QStringLiteral("Ingrédients"), comic(16, true, true), kBlack);
    QRShape1 = newLine(ColumnHeaderBand1, QStringLiteral("QRShape1"), 0, 55.6, 78.1, 2.4);
    // The ingredients body ends at 61.4 + 76.5 = 137.9, just above the Préparation heading at
    // 138.1.
    QRDBRichText2 = newRichText(ColumnHeaderBand1, QStringLiteral("QRDBRichText2"), 0, 61.4, 78.6,
                                76.5, QStringLiteral("INGREDIENTS"));

    // The picture of the IMAGE column, placed by MyQRDBImage1 in its frame.
    // It is bound when first printed: binding reads the picture, and reading
    // it then again would decode it twice; a picture that cannot be decoded
    // fails the printing.
    MyQRDBImage1 = std::make_unique<TMyQRDBImage>();
    // The picture reads from the cocktail list, and the frame rectangle handed to DrawRect below
    // is where it is placed.
    MyQRDBImage1->setDataSource(DM->DSRECETTES);
    MyQRDBImage1->setAutoSize(true);
    MyQRDBImage1->setCenter(true);
    MyQRDBImage1->setStretch(true);
    MyQRDBImage1Frame = new bands::Picture(ColumnHeaderBand1);
    MyQRDBImage1Frame->setObjectName(QStringLiteral("MyQRDBImage1"));
    MyQRDBImage1Frame->setGeometry(114.3, 57.1, 57.4, 84.9);
    // The choice between the two branches depends on DataField staying empty until this first
    // call. After that first call, each later print takes the ShowBlob branch to reload the
    // picture from the current row.
    MyQRDBImage1Frame->source = [this](const QRectF& frame) {
        if (MyQRDBImage1->DataField().isEmpty())
            MyQRDBImage1->setDataField(QStringLiteral("IMAGE"));
        else
            MyQRDBImage1->ShowBlob(); // the row may have changed unheard
        return bands::Picture::Placed{MyQRDBImage1->image(), MyQRDBImage1->DrawRect(frame),
                                      MyQRDBImage1->jpeg()};
    };

    QRLabel6 = newLabel(ColumnHeaderBand1, QStringLiteral("QRLabel6"), 0.5, 138.1,
                        QStringLiteral("Préparation"), comic(16, true, true), kBlack);
    QRShape2 = newLine(ColumnHeaderBand1, QStringLiteral("QRShape2"), 0, 146.3, 190.8, 2.4);
    // The preparation body ends at 150.3 + 99.7 = 250.0, inside the 263.3-high header band.
    QRDBRichText1 = newRichText(ColumnHeaderBand1, QStringLiteral("QRDBRichText1"), 0, 150.3, 188.6,
                                99.7, QStringLiteral("PREPARATION"));

    PageFooterBand1 =
        newBand(QuickRep1, BandKind::PageFooter, 11.1, QStringLiteral("PageFooterBand1"));
    QRExpr1 = addPageNumber(PageFooterBand1);
}

TFrmEditFicheRecette::~TFrmEditFicheRecette() = default;

void TFrmEditFicheRecette::QRLabel14Print(QString& value)
{
    // Takes the name from the family list's current row, not by looking up the cocktail's family
    // key. When that list is not active the text is empty.
    value = DM->IBFAMILLE->active()
                ? DM->IBFAMILLE->fieldByName(QStringLiteral("FAMILLE")).asString()
                : QString();
}

void TFrmEditFicheRecette::QRQualitePrint(QString& value)
{
    // The cocktail's QUALITE is matched against NUMERO in IBQUALITE, and that row's CRITERE is
    // printed.
    value = gradeText(*DM->IBQUALITE, QStringLiteral("QUALITE"), QStringLiteral("CRITERE"));
}

void TFrmEditFicheRecette::QRDifficultePrint(QString& value)
{
    // The cocktail's DIFFICULTE is matched against NUMERO in IBDIFFICULTE, and that row's VALEUR
    // is printed.
    value = gradeText(*DM->IBDIFFICULTE, QStringLiteral("DIFFICULTE"), QStringLiteral("VALEUR"));
}
