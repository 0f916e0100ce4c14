// The three printed reports on a real collection file: what each page shows
// and where, pages that repeat their headings, the card's print-time texts,
// picture, growing rich texts and their list markers, long texts wrapped,
// unsaved edits, the preview through the seam, and a PDF read back with
// pdftotext.
#include "reports/EditFamille.h"
#include "reports/EditFicheRecette.h"
#include "reports/EditRecette.h"
#include "support/FakeUi.h"
#include "support/TestDataModule.h"
#include "toolkit/bands/Units.h"
#include "toolkit/picture/Error.h"
#include "toolkit/picture/Jpeg.h"
#include "toolkit/rtf/Paragraph.h"
#include "toolkit/rtf/Rtf.h"
#include "toolkit/ui/PreviewWindow.h"

#include <cmath>
#include <QBuffer>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

using bands::Document;
using bands::Page;
using bands::PictureItem;
using bands::RichTextItem;
using bands::TextItem;

namespace {

// The dark blue used for titles and data values: red 0, green 0, blue 128.
const QColor kNavy(0, 0, 128);

// Absolute tolerance; the default 1e-6 mm suits computed layout positions.
bool near(double a, double b, double tolerance = 1e-6)
{
    return std::abs(a - b) < tolerance;
}

// Today in the system's short date format.
QString today()
{
    // Uses the default locale, which initTestCase and the date test set.
    return QLocale().toString(QDate::currentDate(), QLocale().dateFormat(QLocale::ShortFormat));
}

// The texts of one element on a page, in order.
QStringList textsOf(const Page& page, const QString& element)
{
    QStringList texts;
    for (const TextItem* t : page.all<TextItem>())
        if (t->element == element) texts << t->text;
    return texts;
}

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") +
               QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A JPEG of one colour, red 200, green 60, blue 60, so a pixel of the printed picture can be told
// by its red.
QByteArray jpegOf(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 60));
    return picture::jpeg::encode(image);
}

// A one-colour PNG as hex digits, the form an RTF \pict group carries.
QByteArray pngHexOf(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toHex();
}

// The box, in millimetres, of the pixels of one colour on a page drawn at
// `scale` pixels a millimetre.
QRectF areaOf(const QImage& page, const QColor& color, double scale)
{
    // Grows a bounding rectangle over every pixel of exactly `color`. Compare colours no
    // antialiasing touches.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y) == color) box |= QRect(x, y, 1, 1);
    // Pixels become millimetres: at 4 pixels a mm, a run of 42 pixels is 10.5 mm. A missing colour
    // leaves an empty box of zero size.
    return QRectF(box.left() / scale, box.top() / scale, box.width() / scale, box.height() / scale);
}

QByteArray rtfLines(int count, const char* prefix)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ";
    for (int i = 1; i <= count; ++i)
        rtf += QByteArray(prefix) + ' ' + QByteArray::number(i) + "\\par ";
    return rtf + "}";
}

// The plain text that rtfLines(count, prefix) reads back to: lines joined by '\n', none after the
// last.
QString plainLines(int count, const char* prefix)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1 %2").arg(QString::fromUtf8(prefix)).arg(i);
    return lines.join(u'\n');
}

// The rich text of an element over all pages, slice after slice.
QString richTextOf(const Document& document, const QString& element)
{
    QStringList parts;
    for (const Page& page : document.pages())
        for (const RichTextItem* r : page.all<RichTextItem>())
            if (r->element == element && !r->text().isEmpty()) parts << r->text();
    // Empty slices are dropped, so joining slices that split at a paragraph break gives back the
    // whole text.
    return parts.join(u'\n');
}

// A list made by LibreOffice: decimal from 3, lettered from c, decimal from 1,
// then bullets.
QByteArray libreOfficeLists()
{
    // QFINDTESTDATA finds the fixture relative to the test's sources; a missing file stops the
    // run.
    QFile file(QFINDTESTDATA("../toolkit/rtf/fixtures/libreoffice-lists.rtf"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing libreoffice-lists.rtf");
    return file.readAll();
}

// The numbers the rich edit shows beside the numbered items of a stored
// text, with the items' texts: its own where Qt's would count from 1, Qt's
// otherwise.
QList<std::pair<QString, QString>> editorNumbers(const QByteArray& stored)
{
    QTextDocument doc;
    rtf::read(stored, doc);
    QList<std::pair<QString, QString>> out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextList* list = block.textList();
        // Bullets have no number.
        if (!list || list->format().style() > QTextListFormat::ListDecimal) continue;
        // Uses the toolkit's own item number where rtf::ownItemNumber gives one, else Qt's. A list
        // stored to start at c then shows c., d. rather than a., b.
        out.append({rtf::ownItemNumber(block) ? rtf::itemText(block) : list->itemText(block),
                    block.text()});
    }
    return out;
}

// Fills in a cocktail's printed columns through SQL.
struct CocktailColumns {
    QString persons = QStringLiteral("Pour 1 verre");
    QString garnish = QStringLiteral("Feuille de menthe");
    QDate created = QDate(2004, 4, 10);
    int quality = 5;
    int difficulty = 3;
    QByteArray ingredients = "{\\rtf1\\ansi\\pard 6 feuilles de menthe\\par 4 cl de rhum\\par}";
    QByteArray preparation = "Piler la menthe.";
    QByteArray image;
};

// Empty byte arrays are stored as null values, so a default CocktailColumns with no image leaves
// IMAGE null.
void setColumns(TestDataModule& t, double cocktail, const CocktailColumns& c)
{
    t.exec(
        QStringLiteral("update RECETTES set PERSONNES = :P, TXT_ACCOMPAGNEMENT = :A, "
                       "DATE_CREATION = :D, QUALITE = :Q, DIFFICULTE = :DI, INGREDIENTS = :I, "
                       "PREPARATION = :PR, IMAGE = :IMG where IDRECETTE = :K"),
        {{QStringLiteral("P"), c.persons},
         {QStringLiteral("A"), c.garnish},
         {QStringLiteral("D"), c.created},
         {QStringLiteral("Q"), c.quality},
         {QStringLiteral("DI"), c.difficulty},
         {QStringLiteral("I"), c.ingredients.isEmpty() ? db::Value() : db::Value(c.ingredients)},
         {QStringLiteral("PR"), c.preparation.isEmpty() ? db::Value() : db::Value(c.preparation)},
         {QStringLiteral("IMG"), c.image.isEmpty() ? db::Value() : db::Value(c.image)},
         {QStringLiteral("K"), cocktail}});
    // The update goes past the data module's datasets, so they are reopened before a test locates
    // rows in them.
    t.reopen();
}

// Families named "Famille 001" and up, stored at once.
void addFamilies(TestDataModule& t, int count)
{
    for (int i = 1; i <= count; ++i)
        t.exec(QStringLiteral("insert into FAMILLE (IDFAMILLE, FAMILLE) values "
                              "(GEN_ID(GEN_FAMILLE, 1), :N)"),
               {{QStringLiteral("N"), QStringLiteral("Famille %1").arg(i, 3, 10, QChar(u'0'))}});
    t.reopen();
}

// Puts both lists on a cocktail, as the management window shows it.
void showCocktail(TDM& dm, double family, double cocktail)
{
    // The family first: the cocktail is then located among that family's cocktails.
    QVERIFY(dm.IBFAMILLE->locate(QStringLiteral("IDFAMILLE"), family));
    QVERIFY(dm.IBRECETTES->locate(QStringLiteral("IDRECETTE"), cocktail));
}

// A cocktail whose bodies run to several pages (30 ingredients, 150 steps),
// shown in the lists.
void showLongCard(TestDataModule& t)
{
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double punch = t.addCocktail(rhum, QStringLiteral("Punch"));
    CocktailColumns columns;
    // 30 ingredients and 150 steps: more than the card's boxes hold, so the card runs over several
    // pages.
    columns.ingredients = rtfLines(30, "Ingr\\'e9dient");
    columns.preparation = rtfLines(150, "\\'c9tape");
    setColumns(t, punch, columns);
    showCocktail(t.dm(), rhum, punch);
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void familyList();
    void familyListLongerThanOnePage();
    void cocktailList();
    void card_data();
    void card();
    void cardWithLongRichText();
    void cardWithSlightlyLongerPreparationKeepsOnePage();
    void bandsStayClearOfThePageFooter();
    void datesInTheSystemsShortFormat_data();
    void datesInTheSystemsShortFormat();
    void cardPrintsListMarkers();
    void cardPrintsTheEditorsListNumbers_data();
    void cardPrintsTheEditorsListNumbers();
    void cardPrintsPicturesAndTablesInTheText();
    void cardWrapsALongGarnish();
    void cardWithALongFamilyKeepsLabelsBesideValues();
    void listsWrapLongNames();
    void cardPrintsUnsavedEdits();
    void cardWithUndecodablePictureFails();
    void cardWithoutCocktail();
    void previewGoesThroughTheSeam();
    void pdfReadsBack();
};

void TestReports::initTestCase()
{
    // A French system; datesInTheSystemsShortFormat tries others.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestReports::familyList()
{
    TestDataModule t;
    t.addFamily(QStringLiteral("Rhum"));
    const double gin = t.addFamily(QStringLiteral("Gin"));
    const double vodka = t.addFamily(QStringLiteral("Vodka"));
    t.addCocktail(vodka, QStringLiteral("Moscow mule"));
    t.addCocktail(gin, QStringLiteral("Martini"));
    t.reopen();

    TFrmEditFamille report(nullptr);
    // prepare() builds the whole document in memory, without preview or printer.
    const auto document = report.QuickRep1->prepare();
    QCOMPARE(document->pageCount(), 1);
    QCOMPARE(document->title(), QStringLiteral("Liste des familles"));
    const Page& page = document->page(0);

    const TextItem* title = page.find<TextItem>(QStringLiteral("QRLabel1"));
    QVERIFY(title);
    QCOMPARE(title->text, QStringLiteral("Liste des familles"));
    QCOMPARE(title->rect.topLeft(), QPointF(63.2, 11.1));
    QCOMPARE(title->font.pointSizeF(), 24.0);
    QVERIFY(title->font.bold() && title->font.italic());
    QCOMPARE(title->color, kNavy);
    const TextItem* dateLabel = page.find<TextItem>(QStringLiteral("QRLabel2"));
    QCOMPARE(dateLabel->text, QStringLiteral("Date :"));
    QCOMPARE(dateLabel->rect.topLeft(), QPointF(181.4, 12.1));
    QCOMPARE(dateLabel->font.pointSizeF(), 8.0);
    const TextItem* date = page.find<TextItem>(QStringLiteral("QRSysData1"));
    QCOMPARE(date->text, today());
    QCOMPARE(date->rect.topLeft(), QPointF(189.9, 12.1));

    // One line per family, in name order, from the bottom of the header.
    QCOMPARE(textsOf(page, QStringLiteral("QRDBText1")),
             QStringList({QStringLiteral("Gin"), QStringLiteral("Rhum"), QStringLiteral("Vodka")}));
    const auto rows = page.all<TextItem>();
    int i = 0;
    for (const TextItem* row : rows) {
        if (row->element != QStringLiteral("QRDBText1")) continue;
        QCOMPARE(row->rect.left(), 10.0);
        // Rows start below the 24.1 mm header, at the 10 mm margin, then every 5.8 mm. The third
        // row (i = 2) is at 10 + 24.1 + 11.6 = 45.7.
        QVERIFY(near(row->rect.top(), 10 + 24.1 + 5.8 * i++));
        QCOMPARE(row->font.pointSizeF(), 12.0);
        QCOMPARE(row->color, QColor(Qt::black));
    }

    const TextItem* number = page.find<TextItem>(QStringLiteral("QRExpr1"));
    QCOMPARE(number->text, QStringLiteral("Page 1"));
    QVERIFY(near(number->rect.right(), 200));
    // The page number sits on the footer band's top: 297 - 10 - 5.8 = 281.2 mm.
    QVERIFY(near(number->rect.top(), 297 - 10 - 5.8));
    const auto* line = page.find<bands::LineItem>(QStringLiteral("PageFooterBand1"));
    QVERIFY(line);
    QVERIFY(near(line->line.y1(), 297 - 10 - 5.8) && near(line->line.y2(), line->line.y1()));
    QCOMPARE(line->line.x1(), 10.0);
    QVERIFY(near(line->line.x2(), 200));

    // The walk leaves the family list on its last family, and the cocktail
    // list shows that family's cocktails.
    QCOMPARE(t.dm().IBFAMILLE->fieldByName(QStringLiteral("FAMILLE")).asString(),
             QStringLiteral("Vodka"));
    QCOMPARE(t.dm().IBRECETTES->fieldByName(QStringLiteral("DESCRIPTION")).asString(),
             QStringLiteral("Moscow mule"));
}

void TestReports::familyListLongerThanOnePage()
{
    TestDataModule t;
    addFamilies(t, 100);
    TFrmEditFamille report(nullptr);
    const auto document = report.QuickRep1->prepare();
    // 297 - 20 of margins - 24.1 of header - 5.8 of footer leaves 42 rows.
    QCOMPARE(document->pageCount(), 3);
    QStringList all;
    for (int p = 0; p < 3; ++p) {
        const Page& page = document->page(p);
        // The title, date and page number repeat on every page.
        QCOMPARE(textsOf(page, QStringLiteral("QRLabel1")),
                 QStringList{QStringLiteral("Liste des familles")});
        QCOMPARE(textsOf(page, QStringLiteral("QRLabel2")), QStringList{QStringLiteral("Date :")});
        QCOMPARE(textsOf(page, QStringLiteral("QRSysData1")), QStringList{today()});
        QCOMPARE(textsOf(page, QStringLiteral("QRExpr1")),
                 QStringList{QStringLiteral("Page %1").arg(p + 1)});
        const QStringList rows = textsOf(page, QStringLiteral("QRDBText1"));
        QCOMPARE(rows.size(), p < 2 ? 42 : 16);
        // Every page's rows restart right below the header, at 10 + 24.1 = 34.1 mm.
        QVERIFY(near(page.find<TextItem>(QStringLiteral("QRDBText1"))->rect.top(), 34.1));
        all << rows;
    }
    QCOMPARE(all.size(), 100);
    QCOMPARE(all.first(), QStringLiteral("Famille 001"));
    QCOMPARE(all.last(), QStringLiteral("Famille 100"));
    // Holds because the names are zero-padded.
    QVERIFY(std::is_sorted(all.begin(), all.end()));
}

void TestReports::cocktailList()
{
    TestDataModule t;
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double gin = t.addFamily(QStringLiteral("Gin"));
    t.addCocktail(rhum, QStringLiteral("Mojito"));
    const double daiquiri = t.addCocktail(rhum, QStringLiteral("Daïquiri"));
    t.addCocktail(rhum, QStringLiteral("Cuba libre"));
    t.addCocktail(gin, QStringLiteral("Martini"));
    // The report lists the cocktails of the family the lists are on, Rhum, not Gin.
    showCocktail(t.dm(), rhum, daiquiri);

    TFrmEditRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    QCOMPARE(document->pageCount(), 1);
    const Page& page = document->page(0);
    QCOMPARE(page.find<TextItem>(QStringLiteral("QRLabel1"))->text,
             QStringLiteral("Liste des cocktails"));
    QCOMPARE(page.find<TextItem>(QStringLiteral("QRLabel1"))->rect.topLeft(), QPointF(63.2, 11.1));
    QCOMPARE(page.find<TextItem>(QStringLiteral("QRSysData1"))->text, today());

    // The family line.
    const TextItem* caption = page.find<TextItem>(QStringLiteral("QRLabel3"));
    QCOMPARE(caption->text, QStringLiteral("Cocktails de la Famille :"));
    QCOMPARE(caption->rect.topLeft(), QPointF(10, 29.1));
    QVERIFY(caption->font.bold() && !caption->font.italic());
    QCOMPARE(caption->color, kNavy);
    const TextItem* family = page.find<TextItem>(QStringLiteral("QRDBText2"));
    QCOMPARE(family->text, QStringLiteral("Rhum"));
    QCOMPARE(family->rect.topLeft(), QPointF(59.2, 29.1));
    QCOMPARE(family->font.pointSizeF(), 12.0);
    QVERIFY(family->font.bold());
    QCOMPARE(family->color, kNavy);

    QCOMPARE(textsOf(page, QStringLiteral("QRDBText1")),
             QStringList({QStringLiteral("Cuba libre"), QStringLiteral("Daïquiri"),
                          QStringLiteral("Mojito")}));
    // Cocktail rows start 30.4 mm into the page's printable area, below the family line at 29.1.
    QVERIFY(near(page.find<TextItem>(QStringLiteral("QRDBText1"))->rect.top(), 10 + 30.4));
    QCOMPARE(textsOf(page, QStringLiteral("QRExpr1")), QStringList{QStringLiteral("Page 1")});

    // The family list did not move; the cocktail list was walked to its end.
    QCOMPARE(t.dm().IBFAMILLE->fieldByName(QStringLiteral("IDFAMILLE")).asFloat(), rhum);
    QCOMPARE(t.dm().IBRECETTES->fieldByName(QStringLiteral("DESCRIPTION")).asString(),
             QStringLiteral("Mojito"));
}

void TestReports::card_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<QString>("qualityText");
    QTest::addColumn<QString>("difficultyText");
    QTest::newRow("with a picture") << jpegOf(QSize(300, 200)) << 5 << 3 << "Très bon"
                                    << "Moyenne";
    QTest::newRow("without picture") << QByteArray() << 1 << 5 << "Non noté"
                                     << "Pour barman confirmé";
    // Grades with no row in the grade tables: their items must then be left out of the page.
    QTest::newRow("grades matching no row") << QByteArray() << 9 << 0 << ""
                                            << "";
}

void TestReports::card()
{
    QFETCH(QByteArray, image);
    QFETCH(int, quality);
    QFETCH(int, difficulty);
    QFETCH(QString, qualityText);
    QFETCH(QString, difficultyText);
    TestDataModule t;
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double mojito = t.addCocktail(rhum, QStringLiteral("Mojito"));
    t.addCocktail(rhum, QStringLiteral("Zombie"));
    CocktailColumns columns;
    columns.quality = quality;
    columns.difficulty = difficulty;
    columns.image = image;
    setColumns(t, mojito, columns);
    showCocktail(t.dm(), rhum, mojito);
    // The grade lists stand on a row that matches neither grade.
    t.dm().IBQUALITE->last();
    t.dm().IBDIFFICULTE->last();

    TFrmEditFicheRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    QCOMPARE(document->pageCount(), 1);
    const Page& page = document->page(0);

    struct Expected {
        const char* element;
        QString text;
        // Layout positions are relative to the printable area. The check adds the 10 mm margin to
        // both coordinates.
        QPointF at; // band-relative, as the layout gives it
        QColor color;
    };
    const Expected expected[] = {
        {"QRLabel1", QStringLiteral("Fiche Cocktail"), {59.3, 0.5}, kNavy},
        {"QRLabel9", QStringLiteral("Date :"), {171.4, 2.1}, Qt::black},
        {"QRSysData1", today(), {179.9, 2.1}, Qt::black},
        {"QRLabel2", QStringLiteral("Thème :"), {-0.5, 11.6}, kNavy},
        {"QRLabel14", QStringLiteral("Rhum"), {24.6, 11.6}, kNavy},
        {"QRLabel3", QStringLiteral("Description :"), {0.3, 20.9}, Qt::black},
        {"QRDBText1", QStringLiteral("Mojito"), {24.3, 20.9}, kNavy},
        {"QRLabel7", QStringLiteral("Qualité :"), {0, 27.8}, Qt::black},
        {"QRQualite", qualityText, {24.6, 27.5}, kNavy},
        {"QRLabel15", QStringLiteral("Difficulté :"), {100.3, 30.7}, Qt::black},
        {"QRLabel16", difficultyText, {137.6, 30.2}, kNavy},
        {"QRLabel10", QStringLiteral("Ingrédients :"), {0, 34.4}, Qt::black},
        {"QRDBText3", QStringLiteral("Pour 1 verre"), {24.6, 34.7}, kNavy},
        {"QRLabel13", QStringLiteral("Accompagnement :"), {99.7, 38.6}, Qt::black},
        {"QRDBText6", QStringLiteral("Feuille de menthe"), {137.1, 38.6}, kNavy},
        {"QRLabel8", QStringLiteral("Date de création:"), {0, 41.0}, Qt::black},
        {"QRDBText7", QStringLiteral("10/04/2004"), {33.1, 41.0}, kNavy},
        {"QRLabel5", QStringLiteral("Ingrédients"), {0.5, 49.2}, Qt::black},
        {"QRLabel6", QStringLiteral("Préparation"), {0.5, 138.1}, Qt::black},
    };
    for (const Expected& e : expected) {
        const TextItem* text = page.find<TextItem>(QLatin1String(e.element));
        // An empty expected text means the item must be missing from the page.
        if (e.text.isEmpty()) {
            QVERIFY2(!text, e.element);
            continue;
        }
        QVERIFY2(text, e.element);
        QCOMPARE(text->text, e.text);
        QVERIFY2(near(text->rect.left(), 10 + e.at.x()) && near(text->rect.top(), 10 + e.at.y()),
                 e.element);
        QCOMPARE(text->color, e.color);
    }
    const TextItem* theme = page.find<TextItem>(QStringLiteral("QRLabel14"));
    QCOMPARE(theme->font.family(), QStringLiteral("Comic Sans MS"));
    QCOMPARE(theme->font.pointSizeF(), 16.0);
    QVERIFY(!theme->font.bold());
    QVERIFY(page.find<TextItem>(QStringLiteral("QRLabel5"))->font.italic());
    QCOMPARE(page.find<TextItem>(QStringLiteral("QRLabel1"))->font.pointSizeF(), 26.0);

    const auto* rule = page.find<bands::LineItem>(QStringLiteral("QRShape2"));
    QVERIFY(rule);
    // The rule spans the 190.8 mm printable width, 10 + 146.3 + 1.2 = 157.5 mm from the top.
    QCOMPARE(rule->line, QLineF(10, 10 + 146.3 + 1.2, 10 + 190.8, 10 + 146.3 + 1.2));
    const RichTextItem* ingredients = page.find<RichTextItem>(QStringLiteral("QRDBRichText2"));
    // With two short lines the ingredients keep their laid-out box of 78.6 × 76.5 mm.
    QCOMPARE(ingredients->rect, QRectF(10, 10 + 61.4, 78.6, 76.5));
    QCOMPARE(ingredients->text(), QStringLiteral("6 feuilles de menthe\n4 cl de rhum"));
    const RichTextItem* preparation = page.find<RichTextItem>(QStringLiteral("QRDBRichText1"));
    QCOMPARE(preparation->rect, QRectF(10, 10 + 150.3, 188.6, 99.7));
    QCOMPARE(preparation->text(), QStringLiteral("Piler la menthe."));

    const PictureItem* picture = page.find<PictureItem>(QStringLiteral("MyQRDBImage1"));
    if (image.isEmpty()) {
        QVERIFY(!picture);
    } else {
        // Stretched to the frame keeping its shape, centred.
        QVERIFY(picture);
        // The picture frame, 57.4 × 84.9 mm, at 124.3 mm across and 67.1 mm down.
        const QRectF frame(10 + 114.3, 10 + 57.1, 57.4, 84.9);
        QVERIFY(near(picture->rect.width(), 57.4));
        // A 300 × 200 image fills the frame's 57.4 mm width, and keeps its 3:2 shape at 38.27 mm
        // high. It is centred at 153.0, 109.55 mm.
        QVERIFY(near(picture->rect.height(), 57.4 * 2 / 3));
        QVERIFY(near(picture->rect.center().x(), frame.center().x()));
        QVERIFY(near(picture->rect.center().y(), frame.center().y()));
        // Pixel (5, 5) lies in the picture, so it shows jpegOf's red of 200, well above 150.
        QCOMPARE(picture->image.pixelColor(5, 5).red() > 150, true);
    }

    QCOMPARE(textsOf(page, QStringLiteral("QRExpr1")), QStringList{QStringLiteral("Page 1")});
    // On the card the footer band starts 11.1 mm above the bottom margin: 297 - 10 - 11.1 = 275.9
    // mm.
    QVERIFY(near(page.find<TextItem>(QStringLiteral("QRExpr1"))->rect.top(), 297 - 10 - 11.1));

    // The card's lists did not move.
    QCOMPARE(t.dm().IBRECETTES->fieldByName(QStringLiteral("IDRECETTE")).asFloat(), mojito);
    QCOMPARE(t.dm().IBFAMILLE->fieldByName(QStringLiteral("IDFAMILLE")).asFloat(), rhum);
}

void TestReports::cardWithLongRichText()
{
    TestDataModule t;
    showLongCard(t);

    TFrmEditFicheRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    QVERIFY(document->pageCount() >= 2);

    // The ingredients grew, and what lay below them moved down as much.
    const Page& first = document->page(0);
    const RichTextItem* ingredients = first.find<RichTextItem>(QStringLiteral("QRDBRichText2"));
    // How much taller than its 76.5 mm box the 30 ingredient lines made the rich text.
    const double growth = ingredients->rect.height() - 76.5;
    QVERIFY(growth > 10);
    QCOMPARE(ingredients->text(), plainLines(30, "Ingrédient"));
    QVERIFY(
        near(first.find<TextItem>(QStringLiteral("QRLabel6"))->rect.top(), 10 + 138.1 + growth));
    // The rule's usual height is 10 + 146.3 + 1.2 = 157.5 mm, here shifted by the growth.
    QVERIFY(near(first.find<bands::LineItem>(QStringLiteral("QRShape2"))->line.y1(),
                 10 + 147.5 + growth));
    // The picture frame beside them stays.
    QCOMPARE(textsOf(first, QStringLiteral("QRLabel5")),
             QStringList{QStringLiteral("Ingrédients")});

    // The preparation goes on over the next pages, every line once; those
    // pages carry only the rest of it and their page number.
    QCOMPARE(richTextOf(*document, QStringLiteral("QRDBRichText1")), plainLines(150, "Étape"));
    // Top of the card's footer band: 275.9 mm, as in card.
    const double footerTop = 297 - 10 - 11.1;
    for (int p = 0; p < document->pageCount(); ++p) {
        const Page& page = document->page(p);
        QCOMPARE(textsOf(page, QStringLiteral("QRExpr1")),
                 QStringList{QStringLiteral("Page %1").arg(p + 1)});
        const RichTextItem* slice = page.find<RichTextItem>(QStringLiteral("QRDBRichText1"));
        QVERIFY(slice);
        // No preparation slice runs into the footer.
        QVERIFY(slice->rect.bottom() <= footerTop + 1e-6);
        if (p > 0) {
            QVERIFY(!page.find<TextItem>(QStringLiteral("QRLabel1")));
            // Continuation pages have no title or header: the slice starts at the top margin.
            QVERIFY(near(slice->rect.top(), 10));
        }
    }
}

void TestReports::cardWithSlightlyLongerPreparationKeepsOnePage()
{
    // The preparation needs a few millimetres more than its box: it grows
    // into the free space at the bottom of the card, which stays one page.
    TestDataModule t;
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double punch = t.addCocktail(rhum, QStringLiteral("Punch"));
    CocktailColumns columns;
    // 33 steps: taller than the 99.7 mm box, but short enough for the space left above the footer.
    columns.preparation = rtfLines(33, "\\'c9tape");
    setColumns(t, punch, columns);
    showCocktail(t.dm(), rhum, punch);

    TFrmEditFicheRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    const RichTextItem* preparation =
        document->page(0).find<RichTextItem>(QStringLiteral("QRDBRichText1"));
    // Grown by more than 2 mm beyond 99.7, yet still above 275.9 mm, the footer's top.
    QVERIFY(preparation->rect.height() > 99.7 + 2);
    QVERIFY(preparation->rect.bottom() < 297 - 10 - 11.1);
    QCOMPARE(preparation->text(), plainLines(33, "Étape"));
    QCOMPARE(document->pageCount(), 1);
}

// A card that runs to several pages: on every page, whatever the bands put
// there ends clear of the page footer's line.
void TestReports::bandsStayClearOfThePageFooter()
{
    TestDataModule t;
    showLongCard(t);

    TFrmEditFicheRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    QVERIFY(document->pageCount() >= 3);
    const double footerTop = 297 - 10 - 11.1;
    for (int p = 0; p < document->pageCount(); ++p) {
        const Page& page = document->page(p);
        for (const bands::Item& item : page.items) {
            const QRectF r = bands::boundsOf(item);
            // Items starting at or below the footer's top belong to the footer band and are
            // skipped.
            if (r.top() >= footerTop - 1e-6) continue; // the footer itself
            // The other items must end at least 0.5 mm above the footer's top, 275.4 mm.
            QVERIFY2(r.bottom() <= footerTop - 0.5,
                     qPrintable(QStringLiteral("page %1: %2 mm").arg(p + 1).arg(r.bottom())));
        }
    }
}

void TestReports::datesInTheSystemsShortFormat_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("todayFormat");
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << "10/04/2004"
                            << "dd/MM/yyyy";
    QTest::newRow("American") << QLocale(QLocale::English, QLocale::UnitedStates) << "4/10/04"
                              << "M/d/yy";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "10.04.04"
                            << "dd.MM.yy";
    // A session without a language: the program's own, French.
    QTest::newRow("C") << QLocale::c() << "10/04/2004"
                       << "dd/MM/yyyy";
}

void TestReports::datesInTheSystemsShortFormat()
{
    QFETCH(QLocale, locale);
    const QLocale before;
    // The guard restores the previous default on every exit, including a failed QCOMPARE, so later
    // tests keep French.
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    TestDataModule t;
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double punch = t.addCocktail(rhum, QStringLiteral("Punch"));
    setColumns(t, punch, CocktailColumns());
    showCocktail(t.dm(), rhum, punch);

    TFrmEditFicheRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    const Page& page = document->page(0);
    // QTEST compares with this row's "created" value: 10/04/2004 in French, 4/10/04 in American.
    QTEST(page.find<TextItem>(QStringLiteral("QRDBText7"))->text, "created");
    QFETCH(QString, todayFormat);
    const TextItem* today = page.find<TextItem>(QStringLiteral("QRSysData1"));
    QCOMPARE(today->text, QDate::currentDate().toString(todayFormat));
    // whole, where it was placed: 10 mm margin, then 179.9 mm
    QVERIFY(std::abs(today->rect.left() - 189.9) < 1e-6);
}

void TestReports::cardPrintsListMarkers()
{
    // Bodies as the rich edit writes them: a bulleted list of ingredients and
    // numbered steps.
    TestDataModule t;
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double mojito = t.addCocktail(rhum, QStringLiteral("Mojito"));
    CocktailColumns columns;
    // A bulleted list of three items, then a plain paragraph after \pard ends the list.
    columns.ingredients =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 "
        "Symbol;}}\r\n\\viewkind4\\uc1\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1"
        "\\pnindent0{\\pntxtb\\'b7}}\\fi-200\\li200\\f0\\fs20 4 cl de rhum\\par\r\n"
        "{\\pntext\\f1\\'b7\\tab}8 feuilles de menthe\\par\r\n"
        "{\\pntext\\f1\\'b7\\tab}Eau gazeuse\\par\r\n\\pard Glace pil\\'e9e\\par\r\n}";
    // Two numbered paragraphs, 1. and 2.
    columns.preparation = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard{\\pntext 1.\\tab}"
                          "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta.}}"
                          "\\fi-360\\li360\\f0\\fs20 Piler la menthe.\\par "
                          "{\\pntext 2.\\tab}Verser le rhum.\\par}";
    setColumns(t, mojito, columns);
    showCocktail(t.dm(), rhum, mojito);

    TFrmEditFicheRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    const Page& page = document->page(0);
    const RichTextItem* ingredients = page.find<RichTextItem>(QStringLiteral("QRDBRichText2"));
    QCOMPARE(ingredients->text(),
             QStringLiteral("4 cl de rhum\n8 feuilles de menthe\nEau gazeuse\nGlace pilée"));
    const auto bullets = ingredients->markers();
    // Three bullets: the fourth line follows \pard, out of the list.
    QCOMPARE(bullets.size(), size_t(3)); // not the last line, out of the list
    for (const auto& bullet : bullets) {
        QCOMPARE(bullet.style, QTextListFormat::ListDisc);
        QCOMPARE(bullet.color, QColor(Qt::black));
        // In the 10 points of indent, beside its line.
        QVERIFY(bullet.rect.left() > ingredients->rect.left());
        // 200 twips of indent: at 1440 twips an inch, 56.7 twips a millimetre, about 3.5 mm. Each
        // bullet lies inside it.
        QVERIFY(bullet.rect.right() < ingredients->rect.left() + 200 / 56.7);
        QVERIFY(bullet.rect.top() >= ingredients->rect.top());
    }
    // The bullets lie on successive lines, each above the next.
    QVERIFY(bullets[0].rect.bottom() < bullets[1].rect.top());
    const auto steps = page.find<RichTextItem>(QStringLiteral("QRDBRichText1"))->markers();
    QCOMPARE(steps.size(), size_t(2));
    QCOMPARE(steps[0].text, QStringLiteral("1."));
    QCOMPARE(steps[1].text, QStringLiteral("2."));

    // A list that starts further on prints its own numbers.
    columns.preparation = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard{\\*\\pn\\pnlvlbody"
                          "\\pnlcltr\\pnstart3{\\pntxta.}}\\fi-360\\li360\\f0\\fs20 Piler.\\par "
                          "Verser.\\par}";
    setColumns(t, mojito, columns);
    showCocktail(t.dm(), rhum, mojito);
    // The same report object is prepared again, reading the newly stored preparation.
    const auto lettered = report.QuickRep1->prepare();
    const auto letters =
        lettered->page(0).find<RichTextItem>(QStringLiteral("QRDBRichText1"))->markers();
    QCOMPARE(letters.size(), size_t(2));
    QCOMPARE(letters[0].text, QStringLiteral("c."));
    QCOMPARE(letters[1].text, QStringLiteral("d."));

    // The numbers are text of the PDF, before their steps.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fiche.pdf"));
    // The PDF is of the first document, the numbered steps, not the lettered one.
    ui::writePdf(*document, path);
    const QString text = pdfText(path);
    // The numbers must be PDF text that comes before their steps, not only drawn shapes.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("1\\.\\s+Piler la menthe"))),
             qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("2\\.\\s+Verser le rhum"))),
             qPrintable(text));
}

void TestReports::cardPrintsTheEditorsListNumbers_data()
{
    QTest::addColumn<QByteArray>("preparation");
    QTest::addColumn<QStringList>("numbers");
    // The fixture's lists: decimal from 3, lettered from c, decimal from 1, then bullets, which
    // have no numbers.
    const QStringList fromLibreOffice{"3.", "4.", "c.", "d.", "1.", "2."};
    QTest::newRow("pasted from LibreOffice") << libreOfficeLists() << fromLibreOffice;
    // What the editor stores of it, read back.
    QTextDocument pasted;
    rtf::read(libreOfficeLists(), pasted);
    // The same lists after reading and writing back through the toolkit's RTF, as the editor
    // stores them.
    QTest::newRow("stored by the editor") << rtf::write(pasted) << fromLibreOffice;
    QTest::newRow("rich edit, from c")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard{\\*\\pn\\pnlvlbody"
                      "\\pnlcltr\\pnstart3{\\pntxta.}}\\fi-360\\li360\\f0\\fs20 Piler.\\par "
                      "Verser.\\par}")
        << QStringList{"c.", "d."};
}

// The printed card numbers a list's items as the editor shows them, on the
// page and in the PDF, whatever number the list starts at.
void TestReports::cardPrintsTheEditorsListNumbers()
{
    QFETCH(QByteArray, preparation);
    QFETCH(QStringList, numbers);
    // First checks that the editor shows the expected numbers, so the printed ones are compared
    // with what a user sees.
    const auto shown = editorNumbers(preparation);
    QStringList shownNumbers;
    for (const auto& [number, text] : shown)
        shownNumbers << number;
    QCOMPARE(shownNumbers, numbers);

    TestDataModule t;
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double punch = t.addCocktail(rhum, QStringLiteral("Punch"));
    CocktailColumns columns;
    columns.preparation = preparation;
    setColumns(t, punch, columns);
    showCocktail(t.dm(), rhum, punch);
    TFrmEditFicheRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    QStringList printed;
    for (int p = 0; p < document->pageCount(); ++p)
        if (const auto* steps =
                document->page(p).find<RichTextItem>(QStringLiteral("QRDBRichText1")))
            for (const auto& marker : steps->markers())
                if (!marker.text.isEmpty()) printed << marker.text;
    QCOMPARE(printed, numbers);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fiche.pdf"));
    ui::writePdf(*document, path);
    const QString text = pdfText(path);
    // Each number must appear in the PDF text followed by its own item's text.
    for (const auto& [number, item] : shown)
        QVERIFY2(text.contains(QRegularExpression(QRegularExpression::escape(number) + "\\s+" +
                                                  QRegularExpression::escape(item))),
                 qPrintable(number + ' ' + item + " in\n" + text));
}

// A picture prints at its size, and one wider than its text is scaled down
// to the text's width, keeping its proportions; a table prints with its
// cells and their borders.
void TestReports::cardPrintsPicturesAndTablesInTheText()
{
    TestDataModule t;
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double mojito = t.addCocktail(rhum, QStringLiteral("Mojito"));
    CocktailColumns columns;
    const QColor small(250, 220, 0), wide(0, 150, 70);
    // 40 x 30 pixels at 96 per inch: 10.58 x 7.94 mm.
    columns.ingredients = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Citron "
                          "{\\pict\\pngblip\\picw40\\pich30 " +
                          pngHexOf({40, 30}, small) + "}\\par}";
    // Shown 2000 x 200 pixels (529 x 53 mm): wider than the 188.6 mm text.
    columns.preparation = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Avant\\par "
                          "{\\pict\\pngblip\\picwgoal30000\\pichgoal3000 " +
                          pngHexOf({400, 40}, wide) +
                          "}\\par Apr\\'e8s\\par"
                          "\\trowd\\cellx1500\\cellx4500\\pard\\intbl Rhum\\cell 5 cl\\cell\\row"
                          "\\pard Fin\\par}";
    setColumns(t, mojito, columns);
    showCocktail(t.dm(), rhum, mojito);

    TFrmEditFicheRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    const Page& page = document->page(0);
    const RichTextItem* preparation = page.find<RichTextItem>(QStringLiteral("QRDBRichText1"));
    // The picture reads as U+FFFC, the object replacement character, and each table cell as a line
    // of its own.
    QCOMPARE(preparation->text(), QStringLiteral("Avant\n\uFFFC\nAprès\nRhum\n5 cl\nFin"));
    const RichTextItem* ingredients = page.find<RichTextItem>(QStringLiteral("QRDBRichText2"));

    constexpr double scale = 4; // pixels a millimetre
    // The first page painted at 4 pixels a millimetre: 840 × 1188 pixels.
    QImage shot(QSize(210 * scale, 297 * scale), QImage::Format_RGB32);
    shot.fill(Qt::white);
    {
        QPainter painter(&shot);
        document->paintPage(painter, 0, QRectF(QPointF(0, 0), QSizeF(shot.size())));
    }
    // Widths and heights are allowed 0.6 mm: more than two pixels at this scale.
    const QRectF smallArea = areaOf(shot, small, scale);
    QVERIFY2(near(smallArea.width(), 10.58, 0.6), qPrintable(QString::number(smallArea.width())));
    QVERIFY(near(smallArea.height(), 7.94, 0.6));
    QVERIFY(ingredients->rect.contains(smallArea));

    const QRectF wideArea = areaOf(shot, wide, scale);
    QVERIFY2(near(wideArea.width(), preparation->rect.width(), 0.6),
             qPrintable(QString::number(wideArea.width())));
    QVERIFY(near(wideArea.height(), preparation->rect.width() / 10, 0.6));
    QVERIFY(near(wideArea.left(), preparation->rect.left(), 0.6));
    QVERIFY(wideArea.top() > preparation->rect.top());

    // The table's borders: a black line 4500 twips (79 mm) long below the
    // picture, in the preparation's box.
    int longest = 0;
    // Scans every row between the bottom of the wide picture and the bottom of the preparation. It
    // looks for the longest run of dark pixels, grey below 80, starting at the text's left edge.
    for (int y = int(wideArea.bottom() * scale); y < int(preparation->rect.bottom() * scale); ++y) {
        int run = 0;
        for (int x = int(preparation->rect.left() * scale); x < shot.width(); ++x) {
            run = qGray(shot.pixel(x, y)) < 80 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    // 4500 twips = 4500 / 1440 × 25.4 = 79.4 mm. A 3 mm tolerance allows for cell padding and
    // border widths.
    QVERIFY2(near(longest / scale, 79.4, 3), qPrintable(QString::number(longest / scale)));
}

void TestReports::cardWrapsALongGarnish()
{
    TestDataModule t;
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double mojito = t.addCocktail(rhum, QStringLiteral("Mojito"));
    CocktailColumns columns;
    // 50 characters, the column's size.
    columns.garnish = QStringLiteral("Demi-rondelle d'orange, zeste de citron, cerises !");
    // Checks the garnish really is the column's 50 characters before the layout test relies on it.
    QCOMPARE(columns.garnish.size(), 50);
    columns.image = jpegOf(QSize(300, 200));
    setColumns(t, mojito, columns);
    showCocktail(t.dm(), rhum, mojito);

    TFrmEditFicheRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    QCOMPARE(document->pageCount(), 1);
    const Page& page = document->page(0);
    const QStringList lines = textsOf(page, QStringLiteral("QRDBText6"));
    // The garnish wraps to at least two lines, whose words joined by spaces give back the full
    // text.
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines.join(u' '), columns.garnish);
    double top = 10 + 38.6;
    for (const TextItem* line : page.all<TextItem>()) {
        if (line->element != QStringLiteral("QRDBText6")) continue;
        QVERIFY(near(line->rect.left(), 10 + 137.1));
        QVERIFY(near(line->rect.top(), top));
        QVERIFY(line->rect.right() <= 200 + 1e-6);
        QCOMPARE(line->font.pointSizeF(), 12.0);
        QCOMPARE(line->color, kNavy);
        // Each line starts where the one above ends, the first at 48.6 mm.
        top += line->rect.height();
    }
    // What lies below keeps its place: the creation date on the left half,
    // the picture, whose frame starts below the grown text.
    QVERIFY(top < 10 + 57.1);
    QVERIFY(near(page.find<TextItem>(QStringLiteral("QRLabel8"))->rect.top(), 10 + 41.0));
    QVERIFY(near(page.find<TextItem>(QStringLiteral("QRDBText7"))->rect.top(), 10 + 41.0));
    QVERIFY(near(page.find<TextItem>(QStringLiteral("QRLabel5"))->rect.top(), 10 + 49.2));
    const PictureItem* picture = page.find<PictureItem>(QStringLiteral("MyQRDBImage1"));
    QVERIFY(near(picture->rect.center().y(), 10 + 57.1 + 84.9 / 2));
    QCOMPARE(page.find<RichTextItem>(QStringLiteral("QRDBRichText2"))->rect,
             QRectF(10, 10 + 61.4, 78.6, 76.5));
}

void TestReports::cardWithALongFamilyKeepsLabelsBesideValues()
{
    TestDataModule t;
    const QString longName = QStringLiteral("COCKTAILS DES GRANDES SOIRÉES D'ÉTÉ, SERVIS SUR LE "
                                            "BORD DE LA PISCINE AVEC DES GLAÇONS ET UNE PAILLE");
    const double family = t.addFamily(longName);
    const double mojito = t.addCocktail(family, QStringLiteral("Mojito"));
    setColumns(t, mojito, {});
    showCocktail(t.dm(), family, mojito);

    TFrmEditFicheRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    QCOMPARE(document->pageCount(), 1);
    const Page& page = document->page(0);
    const QStringList theme = textsOf(page, QStringLiteral("QRLabel14"));
    QVERIFY(theme.size() >= 2);
    QCOMPARE(theme.join(u' '), longName);
    QVERIFY(near(page.find<TextItem>(QStringLiteral("QRLabel2"))->rect.top(), 10 + 11.6));

    // Every line below the theme moved down as one, labels with their values.
    const auto* first = page.find<TextItem>(QStringLiteral("QRLabel14"));
    // Every line past the first adds one line height. Example: a three-line theme of 7 mm lines
    // pushes the rest 14 mm down.
    const double growth = (theme.size() - 1) * first->rect.height();
    const std::pair<const char*, double> below[] = {
        {"QRLabel3", 20.9},  {"QRDBText1", 20.9}, {"QRLabel7", 27.8},  {"QRQualite", 27.5},
        {"QRLabel15", 30.7}, {"QRLabel16", 30.2}, {"QRLabel10", 34.4}, {"QRDBText3", 34.7},
        {"QRLabel13", 38.6}, {"QRDBText6", 38.6}, {"QRLabel8", 41.0},  {"QRDBText7", 41.0},
        {"QRLabel5", 49.2},  {"QRLabel6", 138.1}};
    // Labels and values move by the same amount, so each stays beside its value.
    for (const auto& [element, top] : below)
        QVERIFY2(near(page.find<TextItem>(QLatin1String(element))->rect.top(), 10 + top + growth),
                 element);
}

void TestReports::listsWrapLongNames()
{
    TestDataModule t;
    // 100 characters in capitals, the column's size: wider than the page.
    const QString longName = QStringLiteral("COCKTAILS DES GRANDES SOIRÉES D'ÉTÉ, SERVIS SUR LE "
                                            "BORD DE LA PISCINE AVEC DES GLAÇONS ET UNE PAILLE");
    QCOMPARE(longName.size(), 100);
    const double family = t.addFamily(longName);
    t.addFamily(QStringLiteral("Whisky"));
    const double cocktail = t.addCocktail(family, longName);
    t.addCocktail(family, QStringLiteral("Zombie"));
    t.reopen();

    const auto rowsOf = [](const Page& page, const QString& element) {
        std::vector<const TextItem*> rows;
        for (const TextItem* item : page.all<TextItem>())
            if (item->element == element) rows.push_back(item);
        return rows;
    };
    {
        TFrmEditFamille report(nullptr);
        const auto document = report.QuickRep1->prepare();
        const auto rows = rowsOf(document->page(0), QStringLiteral("QRDBText1"));
        QVERIFY(rows.size() >= 3);
        QStringList lines;
        // Every row but the last is a line of the long name; the last must be Whisky, which sorts
        // after it.
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            lines << rows[i]->text;
            QVERIFY(rows[i]->rect.right() <= 200 + 1e-6);
            QCOMPARE(rows[i]->rect.left(), 10.0);
        }
        QCOMPARE(lines.join(u' '), longName);
        // The next family keeps the rows' spacing below the long one.
        const double lastLine = rows[rows.size() - 2]->rect.top();
        // The next family comes one 5.8 mm row below the long name's last line.
        QVERIFY(near(rows.back()->rect.top(), lastLine + 5.8));
        QCOMPARE(rows.back()->text, QStringLiteral("Whisky"));
    }
    showCocktail(t.dm(), family, cocktail);
    {
        TFrmEditRecette report(nullptr);
        const auto document = report.QuickRep1->prepare();
        const Page& page = document->page(0);
        const auto heading = rowsOf(page, QStringLiteral("QRDBText2"));
        QVERIFY(heading.size() >= 2);
        QStringList lines;
        for (const TextItem* line : heading) {
            lines << line->text;
            QCOMPARE(line->rect.left(), 59.2);
            QVERIFY(line->rect.right() <= 200 + 1e-6);
        }
        QCOMPARE(lines.join(u' '), longName);
        // The cocktails start below the heading, however far it grew.
        const auto rows = rowsOf(page, QStringLiteral("QRDBText1"));
        // The cocktail rows start below the grown heading and never above their usual 10 + 30.4 =
        // 40.4 mm.
        QVERIFY(rows.front()->rect.top() >= heading.back()->rect.bottom() - 1e-6);
        QVERIFY(rows.front()->rect.top() >= 10 + 30.4 - 1e-6);
        QCOMPARE(rows.back()->text, QStringLiteral("Zombie"));
    }
}

void TestReports::cardPrintsUnsavedEdits()
{
    TestDataModule t;
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double mojito = t.addCocktail(rhum, QStringLiteral("Mojito"));
    setColumns(t, mojito, {});
    showCocktail(t.dm(), rhum, mojito);

    // As the card editor leaves the row: in edit, changed, not stored.
    ds::Query& cocktails = *t.dm().IBRECETTES;
    // Puts the row in edit and changes fields without posting, as an open card editor leaves it.
    cocktails.edit();
    cocktails.fieldByName(QStringLiteral("DESCRIPTION"))
        .setAsString(QStringLiteral("Mojito royal"));
    cocktails.fieldByName(QStringLiteral("QUALITE")).setAsInteger(2);
    cocktails.fieldByName(QStringLiteral("INGREDIENTS"))
        .setAsBytes("{\\rtf1\\ansi\\pard 2 cl de champagne\\par}");
    cocktails.fieldByName(QStringLiteral("IMAGE")).setAsBytes(jpegOf(QSize(100, 100)));

    TFrmEditFicheRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    const Page& page = document->page(0);
    QCOMPARE(page.find<TextItem>(QStringLiteral("QRDBText1"))->text,
             QStringLiteral("Mojito royal"));
    // Quality 2's text is "Décevant": the card reads the edited value, not the stored 5.
    QCOMPARE(page.find<TextItem>(QStringLiteral("QRQualite"))->text, QStringLiteral("Décevant"));
    QCOMPARE(page.find<RichTextItem>(QStringLiteral("QRDBRichText2"))->text(),
             QStringLiteral("2 cl de champagne"));
    QVERIFY(page.find<PictureItem>(QStringLiteral("MyQRDBImage1")));

    // Printing neither posts nor cancels: the row is still in edit, and the database still holds
    // "Mojito".
    QCOMPARE(cocktails.state(), ds::State::Edit);
    QCOMPARE(t.scalar(QStringLiteral("select DESCRIPTION from RECETTES where IDRECETTE = :K"),
                      {{QStringLiteral("K"), mojito}})
                 .toString(),
             QStringLiteral("Mojito"));
}

void TestReports::cardWithUndecodablePictureFails()
{
    TestDataModule t;
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double mojito = t.addCocktail(rhum, QStringLiteral("Mojito"));
    CocktailColumns columns;
    // Image bytes the picture code cannot decode.
    columns.image = QByteArray::fromHex("ffd8ffe0") + QByteArray(64, 'x');
    setColumns(t, mojito, columns);
    showCocktail(t.dm(), rhum, mojito);

    auto report = std::make_unique<TFrmEditFicheRecette>(nullptr);
    // prepare() fails with picture::Error rather than printing a card without its picture.
    QVERIFY_THROWS_EXCEPTION(picture::Error, report->QuickRep1->prepare());
    // The grade list's controls hear again after the failed walk.
    QVERIFY(!t.dm().IBQUALITE->controlsDisabled());
    report.reset();
}

void TestReports::cardWithoutCocktail()
{
    // The viewer prints the card of a family without cocktails: the card,
    // headings and all, with no cocktail data.
    TestDataModule t;
    // The only family has no cocktails, so the cocktail dataset is empty.
    t.addFamily(QStringLiteral("Vide"));
    TFrmEditFicheRecette report(nullptr);
    const auto document = report.QuickRep1->prepare();
    QCOMPARE(document->pageCount(), 1);
    const Page& page = document->page(0);
    QCOMPARE(page.find<TextItem>(QStringLiteral("QRLabel14"))->text, QStringLiteral("Vide"));
    QCOMPARE(textsOf(page, QStringLiteral("QRLabel3")),
             QStringList{QStringLiteral("Description :")});
    // Cocktail fields are left out, while labels such as "Description :" still print.
    QVERIFY(!page.find<TextItem>(QStringLiteral("QRDBText1")));
    QVERIFY(!page.find<TextItem>(QStringLiteral("QRQualite")));
    QVERIFY(!page.find<PictureItem>(QStringLiteral("MyQRDBImage1")));
}

void TestReports::previewGoesThroughTheSeam()
{
    TestDataModule t;
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    t.addCocktail(rhum, QStringLiteral("Mojito"));
    FakeUi fake;
    QWidget owner;
    {
        // Each report is a child of the owner while it lives. preview() hands its document to the
        // fake UI, which records it.
        TFrmEditFamille families(&owner);
        families.QuickRep1->preview();
        TFrmEditRecette cocktails(&owner);
        cocktails.QuickRep1->preview();
        TFrmEditFicheRecette card(&owner);
        card.QuickRep1->preview();
    }
    // The reports were destroyed at the end of the block, leaving the owner with no children.
    QVERIFY(owner.children().isEmpty()); // the layouts went with their scope
    QCOMPARE(fake.previews.size(), size_t(3));
    const QStringList titles{QStringLiteral("Liste des familles"),
                             QStringLiteral("Liste des cocktails"),
                             QStringLiteral("Fiche Cocktail")};
    // The previews are recorded in the order they were shown: family list, cocktail list, card.
    for (size_t i = 0; i < 3; ++i) {
        const auto* document = dynamic_cast<const Document*>(fake.previews[i].get());
        QVERIFY(document);
        QCOMPARE(document->title(), titles[int(i)]);
        QCOMPARE(document->pageCount(), 1);
        QCOMPARE(document->page(0).find<TextItem>(QStringLiteral("QRLabel1"))->text,
                 titles[int(i)]);
    }
    QVERIFY(fake.unexpected.isEmpty());
}

void TestReports::pdfReadsBack()
{
    TestDataModule t;
    // 130 families plus Rhum make 131 rows. At 42 a page that is 42 + 42 + 42 + 5, so four pages,
    // each with its title, date, number and form feed.
    addFamilies(t, 130); // with Rhum, 42 + 42 + 42 + 5 rows
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double mojito = t.addCocktail(rhum, QStringLiteral("Mojito"));
    CocktailColumns columns;
    columns.image = jpegOf(QSize(120, 160));
    setColumns(t, mojito, columns);
    QTemporaryDir dir;

    const QString families = dir.filePath(QStringLiteral("familles.pdf"));
    {
        TFrmEditFamille report(nullptr);
        ui::writePdf(*report.QuickRep1->prepare(), families);
    }
    const QString text = pdfText(families);
    QCOMPARE(text.count(QStringLiteral("Liste des familles")), 4);
    QCOMPARE(text.count(today()), 4);
    // Pages 1 to 4 are numbered and there is no page 5.
    for (int p = 1; p <= 4; ++p)
        QVERIFY2(text.contains(QStringLiteral("Page %1").arg(p)), qPrintable(text.left(400)));
    QVERIFY(!text.contains(QStringLiteral("Page 5")));
    QVERIFY(text.contains(QStringLiteral("Famille 001")));
    QVERIFY(text.contains(QStringLiteral("Famille 130")));
    QVERIFY(text.contains(QStringLiteral("Rhum")));
    QCOMPARE(text.count(u'\f'), 4); // one form feed per page

    // The lists are placed on Mojito before the card is printed, since the card prints the current
    // cocktail.
    showCocktail(t.dm(), rhum, mojito);
    const QString card = dir.filePath(QStringLiteral("fiche.pdf"));
    {
        TFrmEditFicheRecette report(nullptr);
        ui::writePdf(*report.QuickRep1->prepare(), card);
    }
    const QString cardText = pdfText(card);
    // The card's texts, including the grade texts for quality 5 and difficulty 3 and the creation
    // date in French format, are PDF text.
    for (const QString& shown :
         {QStringLiteral("Fiche Cocktail"), QStringLiteral("Thème :"), QStringLiteral("Mojito"),
          QStringLiteral("Très bon"), QStringLiteral("Moyenne"), QStringLiteral("10/04/2004"),
          QStringLiteral("4 cl de rhum"), QStringLiteral("Piler la menthe."),
          QStringLiteral("Page 1")})
        QVERIFY2(cardText.contains(shown), qPrintable(shown + QStringLiteral(" in ") + cardText));
}

BRIMVALE_UI_TEST_MAIN(TestReports)
#include "tst_reports.moc"
