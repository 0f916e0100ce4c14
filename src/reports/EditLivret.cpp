// The booklet: its three reports and the query they walk.
#include "reports/EditLivret.h"

#include "data/DataModule.h"
#include "reports/ReportParts.h"
#include "toolkit/bands/HorizontalLine.h"
#include "toolkit/bands/PageReference.h"
#include "toolkit/bands/Picture.h"
#include "toolkit/bands/RichText.h"
#include "toolkit/bands/Units.h"
#include "toolkit/ui/Ui.h"

#include <QFileInfo>
#include <QWidget>

using namespace reports;
using bands::BandKind;

namespace {

// Height in millimetres of each page footer band. The half-page detail height in buildCocktails
// also subtracts it, so two cocktails and the footer fit on one page.
constexpr double kFooterHeight = 8;
// Millimetres the engine keeps free above a page footer.
constexpr double kFooterClearance = 1;

// Both the contents' page references and the cocktail bands' anchors build their key here, so the
// two match. The float ID is written with no decimals: 42.0 gives "42".
QString cocktailKey(const ds::DataSet& data)
{
    return QString::number(data.fieldByName(QStringLiteral("IDRECETTE")).asFloat(), 'f', 0);
}

// The text of the grade row whose NUMERO is the cocktail's grade; empty when
// no row has that number.
QString gradeText(const ds::DataSet& cocktail, ds::DataSet& grades, const QString& gradeField,
                  const QString& textField)
{
    const qint64 grade = cocktail.fieldByName(gradeField).asInteger();
    // Returns empty when the grade table is not open or has no row with that NUMERO. Otherwise the
    // text is read from the row that locate found.
    if (!grades.active() || !grades.locate(QStringLiteral("NUMERO"), db::Value(grade))) return {};
    return grades.fieldByName(textField).asString();
}

bands::HorizontalLine* newLine(bands::Band* band, const QString& name, double left, double top,
                               double width)
{
    auto* line = new bands::HorizontalLine(band);
    line->setObjectName(name);
    line->setGeometry(left, top, width, 2.4);
    return line;
}

// The text grows downward with its content, because auto-stretch is set, and it defaults to Arial
// 8.
bands::RichText* newRichText(bands::Band* band, const QString& name, double left, double top,
                             double width, double height, ds::DataSource* source,
                             const QString& field)
{
    auto* text = new bands::RichText(band);
    text->setObjectName(name);
    text->setGeometry(left, top, width, height);
    text->setDataSource(source);
    text->setDataField(field);
    text->setAutoStretch(true);
    text->setFont(arial(8));
    return text;
}

// A text centred across the band.
bands::Label* centred(bands::Band* band, const QString& name, double top, const QString& caption,
                      const QFont& font, const QColor& color = kNavy)
{
    bands::Label* label = newLabel(band, name, 0, top, caption, font, color);
    label->setAlignment(Qt::AlignHCenter);
    label->setAlignToBand(true);
    return label;
}

// Zero gives "Aucun cocktail", one gives "1 cocktail", and 5 gives "5 cocktails".
QString cocktailsText(int count)
{
    if (count == 0) return QStringLiteral("Aucun cocktail");
    if (count == 1) return QStringLiteral("1 cocktail");
    return QStringLiteral("%1 cocktails").arg(count);
}

// Only exactly one family is singular, so zero gives "0 familles".
QString familiesText(int count)
{
    return count == 1 ? QStringLiteral("1 famille") : QStringLiteral("%1 familles").arg(count);
}

} // namespace

// The query is only configured here, not opened; prepare() opens it. count() must run before the
// build steps, because the cover labels and the contents footer copy name_ and the counts when
// they are built.
TFrmEditLivret::TFrmEditLivret(QWidget* owner, std::optional<double> family, Layout layout)
    : QObject(owner), family_(family)
{
    setObjectName(QStringLiteral("FrmEditLivret"));

    // Same connection and transaction as the lists, so what is shown there
    // is what is printed.
    IBLIVRET = new ds::Query(this);
    IBLIVRET->setObjectName(QStringLiteral("IBLIVRET"));
    IBLIVRET->setDatabase(&DM->IBDatabase);
    IBLIVRET->setTransaction(&DM->IBTransaction);
    QStringList sql{
        QStringLiteral("select R.IDRECETTE, R.IDFAMILLE, F.FAMILLE, R.DESCRIPTION, R.PERSONNES,"),
        QStringLiteral("  R.TXT_ACCOMPAGNEMENT, R.QUALITE, R.DIFFICULTE, R.INGREDIENTS,"),
        QStringLiteral("  R.PREPARATION, R.IMAGE"),
        QStringLiteral("from RECETTES R join FAMILLE F on F.IDFAMILLE = R.IDFAMILLE")};
    // The filter goes before the order by clause, as SQL requires. The matching parameter is set
    // only in this same case.
    if (family_) sql << QStringLiteral("where R.IDFAMILLE = :IDFAMILLE");
    // Two families of one name stay apart; so do two cocktails of one name.
    sql << QStringLiteral("order by F.FAMILLE, F.IDFAMILLE, R.DESCRIPTION, R.IDRECETTE");
    IBLIVRET->setSql(sql);
    if (family_) IBLIVRET->setParam(QStringLiteral("IDFAMILLE"), *family_);
    DSLIVRET = new ds::DataSource(this);
    DSLIVRET->setObjectName(QStringLiteral("DSLIVRET"));
    DSLIVRET->setDataSet(IBLIVRET);

    count();
    buildCover();
    buildContents();
    buildCocktails(layout);
}

TFrmEditLivret::~TFrmEditLivret() = default;

// Reads the booklet's name and totals with a separate short-lived query on the same connection.
// For one family, a key with no family row leaves name_ empty and cocktails_ at 0, but families_
// is still 1.
void TFrmEditLivret::count()
{
    ds::Query query;
    query.setDatabase(&DM->IBDatabase);
    query.setTransaction(&DM->IBTransaction);
    if (family_) {
        query.setSql({QStringLiteral("select F.FAMILLE, (select count(*) from RECETTES R"),
                      QStringLiteral("  where R.IDFAMILLE = F.IDFAMILLE) as COCKTAILS"),
                      QStringLiteral("from FAMILLE F where F.IDFAMILLE = :IDFAMILLE")});
        query.setParam(QStringLiteral("IDFAMILLE"), *family_);
        query.open();
        if (!query.isEmpty()) {
            name_ = query.fieldByName(QStringLiteral("FAMILLE")).asString();
            cocktails_ = int(query.fieldByName(QStringLiteral("COCKTAILS")).asInteger());
        }
        families_ = 1;
    } else {
        // RDB$DATABASE holds exactly one row, so both counts are read without an emptiness check.
        // The name is then the database file's base name, so "COCKTAILS.GDB" gives "COCKTAILS".
        query.setSql({QStringLiteral("select (select count(*) from RECETTES) as COCKTAILS,"),
                      QStringLiteral("  (select count(*) from FAMILLE) as FAMILLES"),
                      QStringLiteral("from RDB$DATABASE")});
        query.open();
        cocktails_ = int(query.fieldByName(QStringLiteral("COCKTAILS")).asInteger());
        families_ = int(query.fieldByName(QStringLiteral("FAMILLES")).asInteger());
        // "serveur:/chemin/COCKTAILS.GDB" as well as a file.
        name_ = QFileInfo(DM->IBDatabase.path()).completeBaseName();
    }
    query.close();
}

// The cover is one column-header band as tall as the printable page. Since newReport prints even
// without rows, the cover needs no data set. With A4 and 10 mm margins, the height is 297 − 10 −
// 10 = 277 mm, and the date sits at 265 mm.
void TFrmEditLivret::buildCover()
{
    Couverture = newReport(this, QStringLiteral("Livret"));
    Couverture->setObjectName(QStringLiteral("Couverture"));
    const double height = Couverture->page().paper.height() - Couverture->page().margins.top() -
                          Couverture->page().margins.bottom();
    bands::Band* band =
        newBand(Couverture, BandKind::ColumnHeader, height, QStringLiteral("BandCouverture"));
    centred(band, QStringLiteral("LivTitre"), 62, QStringLiteral("Livret de cocktails"),
            arial(16, false, true));
    // The two 100 mm rules, from 45 to 145 mm, frame the booklet's name.
    newLine(band, QStringLiteral("LivTrait1"), 45, 74, 100);
    centred(band, QStringLiteral("LivNom"), 82, name_, comic(32, true));
    newLine(band, QStringLiteral("LivTrait2"), 45, 100, 100);
    centred(band, QStringLiteral("LivSousTitre"), 110,
            family_ ? QStringLiteral("Famille de cocktails") : familiesText(families_), arial(14));
    centred(band, QStringLiteral("LivNombre"), 118, cocktailsText(cocktails_), arial(14));
    bands::Label* date =
        centred(band, QStringLiteral("LivDate"), height - 12, {}, arial(10), kBlack);
    // The date is set when the page prints, so it shows the day of printing rather than the day
    // the report was built.
    date->onPrint = [](QString& text) {
        text = QStringLiteral("Imprimé le %1").arg(bands::shortDate(QDate::currentDate()));
    };
}

// The family footer is a data text on DSLIVRET, so each page shows the family of the row being
// printed. The other footer is a fixed label holding name_. Both sit at 0.5 mm, left of the
// right-aligned page number.
void TFrmEditLivret::addFooter(bands::Report* report, bool withFamily)
{
    bands::Band* footer =
        newBand(report, BandKind::PageFooter, kFooterHeight, QStringLiteral("PageFooterBand1"));
    footer->setPrintedWithLastRow(true);
    addPageNumber(footer)->setPosition(0, 0.5);
    if (withFamily)
        newDataText(footer, QStringLiteral("LivPiedFamille"), 0, 0.5, DSLIVRET,
                    QStringLiteral("FAMILLE"), arial(8, false, true), kBlack);
    else
        newLabel(footer, QStringLiteral("LivPiedFamille"), 0, 0.5, name_, arial(8, false, true));
}

void TFrmEditLivret::buildContents()
{
    Sommaire = newReport(this, QStringLiteral("Sommaire"));
    Sommaire->setObjectName(QStringLiteral("Sommaire"));
    Sommaire->setDataSet(IBLIVRET);
    // This overrides newReport's default, so an empty query gives no contents page.
    Sommaire->setPrintIfEmpty(false);

    bands::Band* header =
        newBand(Sommaire, BandKind::ColumnHeader, 18, QStringLiteral("ColumnHeaderBand1"));
    newLabel(header, QStringLiteral("LivSommaire"), 0, 0, QStringLiteral("Sommaire"),
             comic(20, true, true), kNavy);
    newLine(header, QStringLiteral("LivTraitSommaire"), 0, 10, 190);

    // Only the whole collection groups by family. The key is IDFAMILLE, matching the query's
    // order, so two families with the same name get separate headings.
    if (!family_) {
        bands::Band* group =
            newBand(Sommaire, BandKind::GroupHeader, 9, QStringLiteral("GroupHeaderBand1"));
        group->groupKey = [this] {
            return IBLIVRET->fieldByName(QStringLiteral("IDFAMILLE")).asString();
        };
        newDataText(group, QStringLiteral("LivSommaireFamille"), 0, 2.5, DSLIVRET,
                    QStringLiteral("FAMILLE"), comic(12, true), kNavy);
    }

    bands::Band* detail = newBand(Sommaire, BandKind::Detail, 5.5, QStringLiteral("DetailBand1"));
    const QFont line = arial(11);
    bands::DataText* name = newDataText(detail, QStringLiteral("LivSommaireNom"), 6, 0, DSLIVRET,
                                        QStringLiteral("DESCRIPTION"), line, kBlack);
    // A long name stops short of the page numbers.
    name->onPrint = [line](QString& text) { text = bands::elided(line, text, 164); };
    // The page number is right-aligned to the band. It stays unknown until prepare() resolves
    // references against the anchors the cocktail bands set.
    auto* page = new bands::PageReference(detail);
    page->setObjectName(QStringLiteral("LivSommairePage"));
    page->setFont(line);
    page->setAlignment(Qt::AlignRight);
    page->setAlignToBand(true);
    page->key = [this] { return cocktailKey(*IBLIVRET); };

    addFooter(Sommaire, false);
}

void TFrmEditLivret::buildCocktails(Layout layout)
{
    QuickRep1 = newReport(this, QStringLiteral("Cocktails"));
    QuickRep1->setDataSet(IBLIVRET);
    // As with the contents, no cocktail pages are printed when the query is empty.
    QuickRep1->setPrintIfEmpty(false);
    ds::DataSource* data = DSLIVRET;

    // In the whole collection every family begins a page.
    if (!family_) {
        // This zero-height group header prints nothing; its new-page flag alone forces the page
        // break at each change of IDFAMILLE.
        bands::Band* group =
            newBand(QuickRep1, BandKind::GroupHeader, 0, QStringLiteral("GroupHeaderBand1"));
        group->setStartsNewPage(true);
        group->groupKey = [this] {
            return IBLIVRET->fieldByName(QStringLiteral("IDFAMILLE")).asString();
        };
    }

    const bool full = layout == Layout::OneCocktailPerPage;
    const bands::PageSetup& setup = QuickRep1->page();
    const double body = setup.paper.height() - setup.margins.top() - setup.margins.bottom() -
                        kFooterHeight - kFooterClearance;
    // One per page uses a fixed 160 mm band that starts its own page. Two per page uses half the
    // body: with A4 and 10 mm margins, that is (297 − 20 − 8 − 1) / 2 = 134 mm.
    bands::Band* detail =
        newBand(QuickRep1, BandKind::Detail, full ? 160 : body / 2, QStringLiteral("DetailBand1"));
    detail->setStartsNewPage(full);
    // The anchor records this cocktail's page under the same key that the contents' page reference
    // asks for.
    detail->anchor = [this] { return cocktailKey(*IBLIVRET); };

    // Rows of the layout: {full page, half page}, in millimetres.
    const auto at = [full](double onFull, double onHalf) { return full ? onFull : onHalf; };
    const QFont label = arial(at(11, 10));
    const QFont value = arial(at(11, 10));
    newDataText(detail, QStringLiteral("LivFamille"), 0, 0, data, QStringLiteral("FAMILLE"),
                comic(at(12, 10)), kNavy);
    newDataText(detail, QStringLiteral("LivCocktail"), 0, at(7, 5), data,
                QStringLiteral("DESCRIPTION"), comic(at(22, 16), true), kNavy);

    const double grades = at(20, 14);
    newLabel(detail, QStringLiteral("LivQualiteTitre"), 0, grades, QStringLiteral("Qualité :"),
             label);
    bands::Label* quality =
        newLabel(detail, QStringLiteral("LivQualite"), at(20, 18), grades, {}, value, kNavy);
    // The grade texts are looked up at print time from the data module's QUALITE and DIFFICULTE
    // tables. A grade with no matching row prints empty.
    quality->onPrint = [this](QString& text) {
        text = gradeText(*IBLIVRET, *DM->IBQUALITE, QStringLiteral("QUALITE"),
                         QStringLiteral("CRITERE"));
    };
    newLabel(detail, QStringLiteral("LivDifficulteTitre"), at(75, 62), grades,
             QStringLiteral("Difficulté :"), label);
    bands::Label* difficulty =
        newLabel(detail, QStringLiteral("LivDifficulte"), at(97, 82), grades, {}, value, kNavy);
    difficulty->onPrint = [this](QString& text) {
        text = gradeText(*IBLIVRET, *DM->IBDIFFICULTE, QStringLiteral("DIFFICULTE"),
                         QStringLiteral("VALEUR"));
    };
    const double garnish = at(26, 19);
    newLabel(detail, QStringLiteral("LivAccompagnementTitre"), 0, garnish,
             QStringLiteral("Accompagnement :"), label);
    newDataText(detail, QStringLiteral("LivAccompagnement"), at(36, 33), garnish, data,
                QStringLiteral("TXT_ACCOMPAGNEMENT"), value, kNavy);

    // The ingredients end 10 mm before the picture in both layouts: 95 then 105 mm in the full
    // layout, 120 then 130 mm in the half.
    const double ingredientsWidth = at(95, 120);
    newLabel(detail, QStringLiteral("LivIngredientsTitre"), 0, at(35, 26),
             QStringLiteral("Ingrédients"), comic(at(16, 12), true, true), kBlack);
    newLine(detail, QStringLiteral("LivTraitIngredients"), 0, at(42, 31), ingredientsWidth);
    newDataText(detail, QStringLiteral("LivPersonnes"), 0, at(46, 34), data,
                QStringLiteral("PERSONNES"), arial(at(11, 10), false, true), kNavy);
    newRichText(detail, QStringLiteral("LivIngredients"), 0, at(52, 39), ingredientsWidth,
                at(58, 28), data, QStringLiteral("INGREDIENTS"));

    // The picture of the IMAGE column, read when printed (the walk moves the
    // rows unheard), placed as the card places it.
    picture_ = std::make_unique<TMyQRDBImage>();
    picture_->setDataSource(DSLIVRET);
    picture_->setAutoSize(true);
    picture_->setCenter(true);
    picture_->setStretch(true);
    auto* frame = new bands::Picture(detail);
    frame->setObjectName(QStringLiteral("LivImage"));
    // In both layouts the picture's right edge is at 190 mm (105 + 85 and 130 + 60), the width of
    // the preparation rule.
    frame->setGeometry(at(105, 130), at(35, 14), at(85, 60), at(77, 53));
    // On the first print the IMAGE field is not yet set, so it is set; on every later print
    // ShowBlob is called instead. The image is then placed inside the frame's box by DrawRect.
    frame->source = [this](const QRectF& box) {
        if (picture_->DataField().isEmpty())
            picture_->setDataField(QStringLiteral("IMAGE"));
        else
            picture_->ShowBlob();
        return bands::Picture::Placed{picture_->image(), picture_->DrawRect(box), picture_->jpeg()};
    };

    newLabel(detail, QStringLiteral("LivPreparationTitre"), 0, at(116, 70),
             QStringLiteral("Préparation"), comic(at(16, 12), true, true), kBlack);
    newLine(detail, QStringLiteral("LivTraitPreparation"), 0, at(123, 75), 190);
    newRichText(detail, QStringLiteral("LivPreparation"), 0, at(128, 78), 190, at(30, 50), data,
                QStringLiteral("PREPARATION"));

    addFooter(QuickRep1, true);
}

// The document takes the cover's page setup. One open of IBLIVRET serves all three reports, in
// order, so the cover is page 1 and the contents come before the cocktails. Page references are
// resolved last, once every cocktail's page is known.
std::unique_ptr<bands::Document> TFrmEditLivret::prepare()
{
    auto document = std::make_unique<bands::Document>(Couverture->page(),
                                                      QStringLiteral("Livret - %1").arg(name_));
    IBLIVRET->open();
    Couverture->prepareInto(*document);
    Sommaire->prepareInto(*document);
    QuickRep1->prepareInto(*document);
    IBLIVRET->close();
    document->resolvePageReferences();
    return document;
}

void TFrmEditLivret::preview()
{
    // The document lives until showPreview returns. The preview opens over the owner given to the
    // constructor.
    const std::unique_ptr<bands::Document> document = prepare();
    ui::current().showPreview(qobject_cast<QWidget*>(parent()), *document);
}
