// The report engine on an in-memory record source: pages and what repeats on
// them, the walk of the record source, growing and cut rich texts, list
// markers and indents of rich texts, text placement and wrapping, what a
// grown element moves, expressions, picture placement and painting at any
// resolution.
#include "toolkit/bands/DataText.h"
#include "toolkit/bands/Error.h"
#include "toolkit/bands/Expression.h"
#include "toolkit/bands/Label.h"
#include "toolkit/bands/PagePainter.h"
#include "toolkit/bands/PageReference.h"
#include "toolkit/bands/Picture.h"
#include "toolkit/bands/Report.h"
#include "toolkit/bands/RichText.h"
#include "toolkit/bands/SystemDate.h"
#include "toolkit/bands/Units.h"
#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/Error.h"
#include "toolkit/dataset/FieldDataLink.h"
#include "toolkit/dataset/MemData.h"
#include "toolkit/ui/Fonts.h"

#include <cmath>
#include <functional>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

using namespace bands;

namespace {

// Band heights in millimetres. Page positions add the 10 mm top and left margins to positions
// inside a band.
constexpr double kHeader = 20;
constexpr double kDetail = 6;
constexpr double kFooter = 7;
// 297 - 2 x 10 margins - header - footer = 250 mm for rows of 6 mm.
constexpr int kRowsPerPage = 41;
// Tolerance for millimetre positions that come from floating-point sums, such as the top of a row
// after forty 6 mm steps.
constexpr double kEps = 1e-6;

// A list report over rows of NAME (text) and BODY (memo).
struct ListReport {
    // Declared before source and report, so it is built before them and destroyed after them. The
    // report walks these rows, and the elements read their fields through source.
    ds::MemData data;
    ds::DataSource source;
    Report report;
    // The bands and elements below are made with new under a parent (the report or a band). They
    // are kept as plain pointers so tests can adjust them; nothing in this struct deletes them.
    Band* header;
    Label* title;
    Band* detail;
    DataText* name;
    Band* footer;
    Expression* pageNumber;

    // Builds a NAME field of size 100 and a memo BODY field, then the given number of rows, then a
    // header with a title, a detail showing NAME, and a footer with a top line and a page number.
    explicit ListReport(int rows)
    {
        ds::FieldDef nameField;
        nameField.name = QStringLiteral("NAME");
        nameField.size = 100;
        data.addField(nameField);
        ds::FieldDef bodyField;
        bodyField.name = QStringLiteral("BODY");
        bodyField.type = ds::FieldType::Memo;
        data.addField(bodyField);
        data.open();
        for (int i = 0; i < rows; ++i)
            addRow(QStringLiteral("Ligne %1").arg(i + 1, 5, 10, QChar(u'0')));
        source.setDataSet(&data);
        report.setDataSet(&data);

        // The header starts at the top margin, so the title placed at (50, 1) prints at (60, 11)
        // on the page.
        header = new Band(BandKind::ColumnHeader, &report);
        header->setObjectName(QStringLiteral("Header"));
        header->setHeight(kHeader);
        title = new Label(header);
        title->setObjectName(QStringLiteral("Title"));
        title->setPosition(50, 1);
        title->setCaption(QStringLiteral("Liste"));
        detail = new Band(BandKind::Detail, &report);
        detail->setHeight(kDetail);
        name = new DataText(detail);
        name->setObjectName(QStringLiteral("Name"));
        name->setDataSource(&source);
        name->setDataField(QStringLiteral("NAME"));
        // On A4 the footer's top is 297 - 10 - 7 = 280 mm, where its top line runs from 10 to 200
        // mm.
        footer = new Band(BandKind::PageFooter, &report);
        footer->setObjectName(QStringLiteral("Footer"));
        footer->setHeight(kFooter);
        footer->setTopLine(true);
        pageNumber = new Expression(footer);
        pageNumber->setObjectName(QStringLiteral("PageNumber"));
        pageNumber->setAlignment(Qt::AlignRight);
        // Right-aligned to the band, the number ends at the band's right edge, 200 mm, whatever
        // its width.
        pageNumber->setAlignToBand(true);
        pageNumber->setExpression(QStringLiteral("'Page ' + PageNumber"));
    }

    // Appends and posts one row. BODY is empty unless given.
    void addRow(const QString& text, const QString& body = {})
    {
        data.append();
        data.fieldByName(QStringLiteral("NAME")).setAsString(text);
        data.fieldByName(QStringLiteral("BODY")).setAsString(body);
        data.post();
    }
};

// Joins lines numbered from 1 with newlines and adds no trailing newline: lines(3, "ligne") gives
// "ligne 1\nligne 2\nligne 3".
QString lines(int count, const QString& prefix)
{
    QStringList all;
    for (int i = 1; i <= count; ++i)
        all << QStringLiteral("%1 %2").arg(prefix).arg(i);
    return all.join(u'\n');
}

// The ink of an image: the rectangle of its non-white pixels.
QRect ink(const QImage& image)
{
    // Starts from an inverted box (left at the width, right at -1), so the first dark pixel sets
    // all four sides. Only pixels with grey below 160 count, so faint antialiasing does not widen
    // the box.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // With no dark pixel, right stays -1 and a null QRect comes back, which callers read as no ink
    // through isValid().
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage render(const Document& document, int page, double dpi)
{
    // At 150 dpi perMm is 5.906, so the A4 image is qRound(1240.2) x qRound(1753.9) = 1240 x 1754
    // pixels.
    const double perMm = dpi / 25.4;
    QImage image(qRound(210 * perMm), qRound(297 * perMm), QImage::Format_RGB32);
    // Gives the image the resolution it is painted at: 150 dpi is about 5906 dots per metre.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    // The whole image receives the page, so one millimetre of the page is perMm pixels of the
    // image.
    document.paintPage(painter, page, QRectF(0, 0, image.width(), image.height()));
    return image;
}

// Paints the part `region` (millimetres) of a page at `dpi`.
QImage renderRegion(const Page& page, const QRectF& region, double dpi)
{
    // The image is only the size of the region. The target rectangle is moved left and up by the
    // region's corner in pixels, so that corner lands on pixel (0, 0) and the rest of the page
    // falls outside the image.
    const double perMm = dpi / 25.4;
    QImage image(qRound(region.width() * perMm), qRound(region.height() * perMm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, QSizeF(210, 297),
              QRectF(-region.left() * perMm, -region.top() * perMm, 210 * perMm, 297 * perMm));
    return image;
}

// The ink of the part `area` (pixels) of an image, in millimetres from the
// area's top left corner.
QRectF inkMm(const QImage& image, const QRect& area, double dpi)
{
    // The area is first cut to the image, so an area reaching past an edge is measured only on
    // pixels that exist.
    const QRect box = ink(image.copy(area & image.rect()));
    // No ink in the area gives a null QRectF, which callers check with isValid().
    if (!box.isValid()) return {};
    const double perMm = dpi / 25.4;
    // QRect's width counts both end pixels (right - left + 1), so a single inked pixel measures 1
    // / perMm millimetres.
    return QRectF(box.left() / perMm, box.top() / perMm, (box.width()) / perMm,
                  (box.height()) / perMm);
}

// The darkest pixel of an area: the colour the ink was laid in.
QColor darkest(const QImage& image, const QRect& area)
{
    // Starts from white. A pixel replaces the one found only when its grey is strictly lower, so
    // an area without ink returns white.
    QColor found(Qt::white);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < qGray(found.rgb())) found = image.pixelColor(x, y);
    return found;
}

// 20 pixels at 96 dpi are 20 x 25.4 / 96 = 5.29 mm.
constexpr double kListIndent = 20; // pixels of the editor: 300 twips, 5.29 mm

// A rich text as the card editor holds it: a title, then three list items
// indented 20 pixels, the second in red.
std::unique_ptr<QTextDocument> listDocument(QTextListFormat::Style style, const QString& prefix,
                                            const QString& suffix)
{
    // The marker test builds both the editor's view and the printed layout from this function, so
    // the two hold the same blocks, formats and list.
    auto document = RichTextLayout::newDocument();
    document->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor cursor(document.get());
    cursor.insertText(QStringLiteral("Liste"));
    QTextBlockFormat item;
    // The indent comes from the block's left margin alone; the list itself gets indent 0.
    item.setLeftMargin(kListIndent);
    cursor.insertBlock(item);
    QTextListFormat list;
    list.setStyle(style);
    list.setIndent(0);
    list.setNumberPrefix(prefix);
    list.setNumberSuffix(suffix);
    // createList turns the current block into the first item. Blocks inserted after it carry the
    // same block format and list, so all three items sit 20 pixels in.
    cursor.createList(list);
    cursor.insertText(QStringLiteral("premier élément"));
    cursor.insertBlock();
    QTextCharFormat red;
    red.setForeground(Qt::red);
    cursor.insertText(QStringLiteral("deuxième élément"), red);
    cursor.insertBlock();
    // A default character format, so the third item does not take the red of the second.
    cursor.insertText(QStringLiteral("troisième élément"), QTextCharFormat());
    return document;
}

// A rich text of one field, in a header band of its own.
RichText* addRichText(ListReport& list, double left, double top, double width, double height)
{
    // Reads BODY of the current row. The tests that use it have a single row, whose text the
    // header shows.
    auto* body = new RichText(list.header);
    body->setObjectName(QStringLiteral("Body"));
    body->setGeometry(left, top, width, height);
    body->setDataSource(&list.source);
    body->setDataField(QStringLiteral("BODY"));
    return body;
}

void setBody(ListReport& list, const QString& body)
{
    // Edits the first row, the only one in the tests that call this.
    list.data.first();
    list.data.edit();
    list.data.fieldByName(QStringLiteral("BODY")).setAsString(body);
    list.data.post();
}

} // namespace

class TestBands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ui::registerFonts();
        // A French system: dates print as dd/MM/yyyy.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    void pagesRepeatHeaderAndFooter_data();
    void pagesRepeatHeaderAndFooter();
    void emptySourceWithoutPrintIfEmptyGivesNoPage();
    void walkIsQuietAndEndsOnLastRow();
    void failedWalkEnablesControlsAgain();
    void growingRichTextPushesWhatLiesBelow();
    void longRichTextContinuesOnNextPages_data();
    void longRichTextContinuesOnNextPages();
    void richTextReadsRtfOrPlainText();
    void richTextLaidOutAsQtLaysItOut_data();
    void richTextLaidOutAsQtLaysItOut();
    void listMarkersPrintWhereTheEditorShowsThem_data();
    void listMarkersPrintWhereTheEditorShowsThem();
    void listMarkersFollowTheirItemsAcrossPages();
    void indentsPrintAtTheirSize_data();
    void indentsPrintAtTheirSize();
    void textPlacement_data();
    void textPlacement();
    void longTextsWrapAtTheBandEdge_data();
    void longTextsWrapAtTheBandEdge();
    void grownTextMovesWhatItReachesWithItsLine();
    void oneLineTextsNearTheEdgeStayWhole_data();
    void oneLineTextsNearTheEdgeStayWhole();
    void dateOfASessionWithoutLanguageIsFrench_data();
    void dateOfASessionWithoutLanguageIsFrench();
    void wrappedRowsPushTheNextRows();
    void expressions_data();
    void expressions();
    void picturePlacement_data();
    void picturePlacement();
    void paintingKeepsMillimetresAtAnyResolution();
    void picturesPastTheBudgetPaintAsBefore();
    void pageBreaksBeforeRowsAndGroups_data();
    void pageBreaksBeforeRowsAndGroups();
    void pageReferencesAcrossReportsOfOneDocument();
    void footerShowsTheLastRowOfItsPage_data();
    void footerShowsTheLastRowOfItsPage();
};

// With the default settings an empty source still gives one page. 41 rows fill one page exactly, a
// 42nd opens a second, and 3 x 41 + 5 = 128 rows fall as 41, 41, 41 and 5 over four pages.
void TestBands::pagesRepeatHeaderAndFooter_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("no row, printed if empty") << 0 << 1;
    QTest::newRow("one row") << 1 << 1;
    QTest::newRow("a full page") << kRowsPerPage << 1;
    QTest::newRow("one row more") << kRowsPerPage + 1 << 2;
    QTest::newRow("three pages and a bit") << 3 * kRowsPerPage + 5 << 4;
}

void TestBands::pagesRepeatHeaderAndFooter()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    ListReport list(rows);
    const auto document = list.report.prepare();
    QCOMPARE(document->pageCount(), pages);

    // 297 - 10 - 7 = 280 mm, the footer's top and the lowest point a row may reach.
    const double footerTop = 297 - 10 - kFooter;
    int row = 0;
    for (int p = 0; p < pages; ++p) {
        const Page& page = document->page(p);
        const TextItem* title = page.find<TextItem>(QStringLiteral("Title"));
        QVERIFY(title);
        // The header prints at the same place on every page.
        QCOMPARE(title->rect.topLeft(), QPointF(60, 11));

        const TextItem* number = page.find<TextItem>(QStringLiteral("PageNumber"));
        QVERIFY(number);
        QCOMPARE(number->text, QStringLiteral("Page %1").arg(p + 1));
        // The right edge is compared with a tolerance, since it comes from a position plus a
        // measured width.
        QVERIFY(std::abs(number->rect.right() - 200) < 1e-3); // the band's right edge
        QCOMPARE(number->rect.top(), footerTop);
        const LineItem* line = page.find<LineItem>(QStringLiteral("Footer"));
        QVERIFY(line);
        QCOMPARE(line->line, QLineF(10, footerTop, 200, footerTop));

        // Rows follow the header in order, none lost, none twice, none
        // reaching into the footer.
        double y = 10 + kHeader;
        // The first row is at 10 + 20 = 30 mm and each next one 6 mm lower. The 41st is at 270 and
        // ends at 276, above 280; a 42nd would end at 282, so it goes to the next page.
        for (const TextItem* text : page.all<TextItem>()) {
            if (text->element != QStringLiteral("Name")) continue;
            ++row;
            QCOMPARE(text->text, QStringLiteral("Ligne %1").arg(row, 5, 10, QChar(u'0')));
            QCOMPARE(text->rect.left(), 10.0);
            QVERIFY(std::abs(text->rect.top() - y) < 1e-6);
            QVERIFY(text->rect.top() + kDetail <= footerTop + kEps);
            y += kDetail;
        }
    }
    // Together with the running name check, the total shows that no row was lost or printed twice
    // across pages.
    QCOMPARE(row, rows);
}

void TestBands::emptySourceWithoutPrintIfEmptyGivesNoPage()
{
    ListReport list(0);
    list.report.setPrintIfEmpty(false);
    // Without printIfEmpty, a source with no row gives no page at all.
    QCOMPARE(list.report.prepare()->pageCount(), 0);
}

void TestBands::walkIsQuietAndEndsOnLastRow()
{
    ListReport list(100);
    // The cursor starts on row 10, to show that the walk leaves it on the last row rather than
    // where it was.
    list.data.moveTo(10);
    int changes = 0;
    ds::FieldDataLink link;
    link.setDataSource(&list.source);
    link.setFieldName(QStringLiteral("NAME"));
    // Counts every data-change notification that reaches a control bound to NAME through the
    // report's data source.
    link.onDataChange = [&] { ++changes; };
    // Reset once the link is in place, so only what prepare() causes is counted.
    changes = 0;

    list.report.prepare();
    // The controls heard one change, after the walk, not one per row.
    QCOMPARE(changes, 1);
    // Rows are counted from 0, so 99 is the last of 100.
    QCOMPARE(list.data.currentRow(), 99);
    QVERIFY(list.data.atLast());
    QVERIFY(!list.data.controlsDisabled());
}

void TestBands::failedWalkEnablesControlsAgain()
{
    ListReport list(3);
    // An unknown field makes the walk throw ds::Error. The next check shows the controls are
    // enabled again on that failing path too.
    list.name->setDataField(QStringLiteral("NO_SUCH_FIELD"));
    QVERIFY_THROWS_EXCEPTION(ds::Error, list.report.prepare());
    QVERIFY(!list.data.controlsDisabled());
}

void TestBands::growingRichTextPushesWhatLiesBelow()
{
    ListReport list(1);
    list.data.first();
    list.data.edit();
    // Forty short lines in the only row's body.
    list.data.fieldByName(QStringLiteral("BODY")).setAsString(lines(40, QStringLiteral("ligne")));
    list.data.post();
    list.header->setHeight(100);
    auto* body = new RichText(list.header);
    body->setObjectName(QStringLiteral("Body"));
    // The body covers band y 10 to 30 and x 0 to 80, so page y 20 to 40 before it grows.
    body->setGeometry(0, 10, 80, 20);
    body->setDataSource(&list.source);
    body->setDataField(QStringLiteral("BODY"));
    auto* below = new Label(list.header);
    below->setObjectName(QStringLiteral("Below"));
    // "Below" sits at band y 40, under the body's bottom (30) and within its width, so it prints
    // at 50 mm before any growth.
    below->setPosition(5, 40);
    below->setCaption(QStringLiteral("dessous"));
    auto* beside = new Label(list.header);
    beside->setObjectName(QStringLiteral("Beside"));
    // "Beside" is at x 100, outside the body's 0 to 80 mm, but on the same line (y 40) as "Below".
    beside->setPosition(100, 40);
    beside->setCaption(QStringLiteral("à côté"));
    auto* aside = new Label(list.header);
    aside->setObjectName(QStringLiteral("Aside"));
    // "Aside" is at y 15, level with the body and beside it, so it prints at 10 + 15 = 25 mm.
    aside->setPosition(100, 15);
    aside->setCaption(QStringLiteral("à l'écart"));

    const auto document = list.report.prepare();
    const Page& page = document->page(0);
    const RichTextItem* text = page.find<RichTextItem>(QStringLiteral("Body"));
    QVERIFY(text);
    // The growth is the printed height less the 20 mm the box was given.
    const double growth = text->rect.height() - 20;
    QVERIFY(growth > 20); // 40 lines of 8 points do not fit in 20 mm
    QCOMPARE(text->text(), lines(40, QStringLiteral("ligne")));
    QVERIFY(std::abs(page.find<TextItem>(QStringLiteral("Below"))->rect.top() - (50 + growth)) <
            1e-6);
    // On the line of what moved, below the text: moves with it.
    QVERIFY(std::abs(page.find<TextItem>(QStringLiteral("Beside"))->rect.top() - (50 + growth)) <
            1e-6);
    // Beside the text: keeps its place.
    QCOMPARE(page.find<TextItem>(QStringLiteral("Aside"))->rect.top(), 25.0);
    // The band grew as much: the first row starts below it.
    const TextItem* row = page.find<TextItem>(QStringLiteral("Name"));
    // The row follows the top margin, the 100 mm header and the same growth.
    QVERIFY(std::abs(row->rect.top() - (10 + 100 + growth)) < 1e-6);
}

void TestBands::longRichTextContinuesOnNextPages_data()
{
    QTest::addColumn<bool>("inHeader");
    QTest::newRow("cut column header") << true;
    QTest::newRow("cut detail") << false;
}

void TestBands::longRichTextContinuesOnNextPages()
{
    QFETCH(bool, inHeader);
    ListReport list(1);
    // 200 lines, more than one page can hold; the test expects at least three pages.
    const QString all = lines(200, QStringLiteral("Étape"));
    list.data.first();
    list.data.edit();
    list.data.fieldByName(QStringLiteral("BODY")).setAsString(all);
    list.data.post();
    Band* band = inHeader ? list.header : list.detail;
    // In the header: a 60 mm band with the text at 30 to 50 and "After" at 55. In a detail: a 30
    // mm band with the text at 0 to 20 and "After" at 21.
    band->setHeight(inHeader ? 60 : 30);
    auto* body = new RichText(band);
    body->setObjectName(QStringLiteral("Body"));
    body->setGeometry(0, inHeader ? 30 : 0, 150, 20);
    body->setDataSource(&list.source);
    body->setDataField(QStringLiteral("BODY"));
    auto* after = new Label(band);
    after->setObjectName(QStringLiteral("After"));
    after->setPosition(0, inHeader ? 55 : 21);
    after->setCaption(QStringLiteral("Fin"));

    const auto document = list.report.prepare();
    QVERIFY(document->pageCount() >= 3);
    QStringList shown;
    const double footerTop = 297 - 10 - kFooter;
    for (int p = 0; p < document->pageCount(); ++p) {
        const Page& page = document->page(p);
        QCOMPARE(page.find<TextItem>(QStringLiteral("PageNumber"))->text,
                 QStringLiteral("Page %1").arg(p + 1));
        // The header repeats over continued rows, not over its own rest.
        QCOMPARE(page.find<TextItem>(QStringLiteral("Title")) != nullptr, p == 0 || !inHeader);
        const RichTextItem* slice = page.find<RichTextItem>(QStringLiteral("Body"));
        QVERIFY(slice);
        // Every slice lies between the top margin and the footer's top at 280 mm.
        QVERIFY(slice->rect.top() >= 10 - kEps);
        QVERIFY(slice->rect.bottom() <= footerTop + kEps);
        // In the header case, continued slices start right at the top margin, since no header
        // prints above them.
        if (p > 0 && inHeader) QCOMPARE(slice->rect.top(), 10.0);
        shown << slice->text();
    }
    // Every line once, in order, none cut in two.
    QCOMPARE(shown.join(u'\n'), all);
    // What lay below the text follows it on the last page.
    const Page& last = document->pages().back();
    // "After" comes out only once the text is done, not above the last slice's bottom.
    const TextItem* end = last.find<TextItem>(QStringLiteral("After"));
    QVERIFY(end);
    QVERIFY(end->rect.top() >=
            last.find<RichTextItem>(QStringLiteral("Body"))->rect.bottom() - kEps);
}

// A rich text laid out for the pages has the height, lines and pixels that
// Qt's own layout of the same document gives at the same width on the
// measuring grid, painted once or twice, whatever the width (none too).
void TestBands::richTextLaidOutAsQtLaysItOut_data()
{
    QTest::addColumn<double>("width"); // millimetres
    QTest::newRow("no width") << 0.0;
    QTest::newRow("narrow") << 30.0;
    QTest::newRow("wide") << 120.0;
}

void TestBands::richTextLaidOutAsQtLaysItOut()
{
    QFETCH(double, width);
    // Twelve blocks, each a bold number and a plain sentence in Arial 10. The same lambda fills
    // both documents, so they differ only in who lays them out.
    const auto fill = [](QTextDocument& document) {
        document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
        QTextCursor cursor(&document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        for (int i = 1; i <= 12; ++i) {
            if (i > 1) cursor.insertBlock();
            cursor.insertText(QStringLiteral("%1. ").arg(i), bold);
            cursor.insertText(QStringLiteral("Mélanger le sirop, le jus de citron vert et le "
                                             "rhum ambré dans un shaker"),
                              QTextCharFormat());
        }
    };
    auto document = RichTextLayout::newDocument();
    fill(*document);
    // The layout takes the document and the width in millimetres.
    const RichTextLayout layout(std::move(document), width);

    QTextDocument reference;
    reference.setUndoRedoEnabled(false);
    fill(reference);
    // The reference gets no margin, the measuring device and the same width in dots. Its height,
    // turned back into millimetres, must match the layout's height under QCOMPARE.
    reference.setDocumentMargin(0);
    reference.documentLayout()->setPaintDevice(measuringDevice());
    reference.setTextWidth(mmToDots(width));
    const double height = dotsToMm(reference.size().height());
    QVERIFY(height > 0);
    QCOMPARE(layout.height(), height);
    // Each line's text is the part of its block between the line's start and its length; joined by
    // newlines, it is what the layout's text over its full height must return.
    QStringList lines;
    for (QTextBlock b = reference.begin(); b.isValid(); b = b.next())
        for (int i = 0; i < b.layout()->lineCount(); ++i)
            lines << b.text().mid(b.layout()->lineAt(i).textStart(),
                                  b.layout()->lineAt(i).textLength());
    QCOMPARE(layout.text(0, height), lines.join(u'\n'));
    if (width == 0) return; // painted clipped to its width: nothing shows

    // The images are a quarter scale: the size in dots divided by 4, plus 40 spare pixels, with
    // the painter scaled by 0.25 to match.
    const QSize size(int(mmToDots(width)) / 4 + 40, int(mmToDots(height)) / 4 + 40);
    const auto paint = [&](const std::function<void(QPainter&)>& draw) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(0.25, 0.25);
        draw(painter);
        return image;
    };
    // Qt's own drawing of the reference, with text in black.
    const QImage expected = paint([&](QPainter& painter) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        reference.documentLayout()->draw(&painter, context);
    });
    // The layout is painted twice, and each painting must equal Qt's, so painting the first time
    // leaves it as it was.
    for (int time = 0; time < 2; ++time)
        QCOMPARE(paint([&](QPainter& painter) { layout.paint(painter, 0, height); }), expected);
}

void TestBands::richTextReadsRtfOrPlainText()
{
    ListReport list(0);
    // The RTF's two paragraphs come out as two lines of text, without their formatting.
    list.addRow(QStringLiteral("rtf"),
                QString::fromLatin1("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 "
                                    "Arial;}}\\pard\\b Cr\\'e8me\\b0\\par de cassis\\par}"));
    // Begins with a brace but is not RTF, so it shows as plain text, both lines.
    list.addRow(QStringLiteral("texte"), QStringLiteral("{pas du RTF}\nsur deux lignes"));
    // An empty body still gives a slice, an empty one, so three rows give three slices.
    list.addRow(QStringLiteral("vide"), QString());
    list.detail->setHeight(20);
    auto* body = new RichText(list.detail);
    body->setObjectName(QStringLiteral("Body"));
    // The first row's body prints at x 10 + 40 = 50 and y 10 + 20 (header) = 30, which the last
    // check expects.
    body->setGeometry(40, 0, 100, 15);
    body->setDataSource(&list.source);
    body->setDataField(QStringLiteral("BODY"));

    const auto document = list.report.prepare();
    const auto slices = document->page(0).all<RichTextItem>();
    QCOMPARE(slices.size(), size_t(3));
    QCOMPARE(slices[0]->text(), QStringLiteral("Crème\nde cassis"));
    QCOMPARE(slices[1]->text(), QStringLiteral("{pas du RTF}\nsur deux lignes"));
    QCOMPARE(slices[2]->text(), QString());
    // Short texts keep their box.
    QCOMPARE(slices[0]->rect, QRectF(50, 30, 100, 15));
}

void TestBands::listMarkersPrintWhereTheEditorShowsThem_data()
{
    // The style goes through as an int. numbers holds each item's expected marker text and is
    // empty for shapes.
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("numbers"); // none for a shape
    QTest::newRow("disc") << int(QTextListFormat::ListDisc) << ""
                          << "" << QStringList();
    QTest::newRow("circle") << int(QTextListFormat::ListCircle) << ""
                            << "" << QStringList();
    QTest::newRow("square") << int(QTextListFormat::ListSquare) << ""
                            << "" << QStringList();
    QTest::newRow("decimal") << int(QTextListFormat::ListDecimal) << ""
                             << "." << QStringList{"1.", "2.", "3."};
    // The prefix goes before the number and the suffix after it: "(" + "1" + ")".
    QTest::newRow("decimal in brackets") << int(QTextListFormat::ListDecimal) << "("
                                         << ")" << QStringList{"(1)", "(2)", "(3)"};
    QTest::newRow("lower letters") << int(QTextListFormat::ListLowerAlpha) << ""
                                   << ")" << QStringList{"a)", "b)", "c)"};
    QTest::newRow("upper letters") << int(QTextListFormat::ListUpperAlpha) << ""
                                   << "." << QStringList{"A.", "B.", "C."};
    QTest::newRow("lower roman") << int(QTextListFormat::ListLowerRoman) << ""
                                 << "." << QStringList{"i.", "ii.", "iii."};
    QTest::newRow("upper roman, no suffix") << int(QTextListFormat::ListUpperRoman) << ""
                                            << "" << QStringList{"I", "II", "III"};
}

void TestBands::listMarkersPrintWhereTheEditorShowsThem()
{
    QFETCH(int, style);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QStringList, numbers);
    const auto listStyle = QTextListFormat::Style(style);
    constexpr double width = 80;

    // The editor's view: Qt's own layout on the screen, which draws markers.
    auto editor = listDocument(listStyle, prefix, suffix);
    // The editor's view at 96 dpi: no margin and 80 mm of width, 80 / 25.4 x 96 = 302.4 pixels,
    // drawn on an image of its text width and height.
    editor->setDocumentMargin(0);
    editor->setTextWidth(width / 25.4 * 96);
    QImage view(qCeil(editor->textWidth()), qCeil(editor->size().height()), QImage::Format_RGB32);
    view.fill(Qt::white);
    {
        QPainter painter(&view);
        editor->drawContents(&painter);
    }

    // The printed side lays out its own copy of the same document at 80 mm, held through a shared
    // pointer as RichTextItem holds it.
    auto layout =
        std::make_shared<const RichTextLayout>(listDocument(listStyle, prefix, suffix), width);
    Page page;
    // A page with this one item at (10, 10), painted without a report.
    page.items.push_back(
        RichTextItem{QStringLiteral("Body"), QRectF(10, 10, width, layout->height()), layout, 0});
    // One marker per list item; the "Liste" block before the list has none.
    const auto markers = std::get<RichTextItem>(page.items.front()).markers();
    QCOMPARE(markers.size(), size_t(3));
    constexpr double dpi = 600;
    constexpr double perMm = dpi / 25.4;
    // The region starts at the item's corner, so pixel (0, 0) is (10, 10) mm. One spare millimetre
    // is added below.
    const QImage printed = renderRegion(page, QRectF(10, 10, width, layout->height() + 1), dpi);

    const double indent = kListIndent * 25.4 / 96;
    // The first block is the title, so the list items start at the next one.
    QTextBlock block = editor->begin().next();
    for (int i = 0; i < 3; ++i, block = block.next()) {
        const RichTextLayout::Marker& marker = markers[size_t(i)];
        QCOMPARE(int(marker.style), style);
        QCOMPARE(marker.text, numbers.value(i));
        // A marker takes the colour of its item's text: red for the second.
        QCOMPARE(marker.color, i == 1 ? QColor(Qt::red) : QColor(Qt::black));
        // In the indent, on the item's first line.
        QVERIFY(marker.rect.left() >= 10 && marker.rect.right() < 10 + indent);
        QVERIFY(marker.rect.top() >= 10 + marker.lineTop - 1e-3 &&
                marker.rect.bottom() <= 10 + marker.lineBottom + 1e-3);

        const QRectF line = editor->documentLayout()->blockBoundingRect(block);
        // The editor's ink in the indent on the item's first line: kListIndent pixels wide and
        // that line's height at 96 dpi, in millimetres from the zone's corner.
        const QRectF seen = inkMm(view,
                                  QRect(0, qRound(line.top()), qRound(kListIndent),
                                        qRound(block.layout()->lineAt(0).height())),
                                  96);
        // The same zone on the print at 600 dpi (23.62 pixels per mm): 5.29 mm of indent are 125
        // pixels wide, over the marker's line.
        const QRect zone(0, qRound(marker.lineTop * perMm), qRound(indent * perMm),
                         qRound((marker.lineBottom - marker.lineTop) * perMm));
        const QRectF inked = inkMm(printed, zone, dpi);
        const QString where = QStringLiteral("item %1: printed %2, %3 to %4, %5 mm; editor %6, "
                                             "%7 to %8, %9 mm")
                                  .arg(i + 1)
                                  .arg(inked.left())
                                  .arg(inked.top())
                                  .arg(inked.right())
                                  .arg(inked.bottom())
                                  .arg(seen.left())
                                  .arg(seen.top())
                                  .arg(seen.right())
                                  .arg(seen.bottom());
        QVERIFY2(seen.isValid() && inked.isValid(), qPrintable(where));
        // Screen pixels are 0.26 mm, and the screen's hinted glyphs differ a
        // little from the printed ones.
        constexpr double tolerance = 0.4;
        // The left edge, the right edge and the vertical centre must each agree within 0.4 mm.
        QVERIFY2(std::abs(inked.left() - seen.left()) < tolerance, qPrintable(where));
        QVERIFY2(std::abs(inked.right() - seen.right()) < tolerance, qPrintable(where));
        QVERIFY2(std::abs(inked.center().y() - seen.center().y()) < tolerance, qPrintable(where));

        // The darkest pixel gives the marker's colour. For the second item, red above 200 with
        // green and blue below 90; for the others, grey below 90.
        const QColor colour = darkest(printed, zone);
        if (i == 1)
            QVERIFY2(colour.red() > 200 && colour.green() < 90 && colour.blue() < 90,
                     qPrintable(colour.name()));
        else
            QVERIFY2(qGray(colour.rgb()) < 90, qPrintable(colour.name()));
    }
}

void TestBands::listMarkersFollowTheirItemsAcrossPages()
{
    // A numbered list as the rich edit writes it, longer than a page, in a
    // column header band that continues on the next pages.
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard"
                                 "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta.}}"
                                 "\\fi-360\\li360\\f0\\fs20 ");
    constexpr int kItems = 150;
    for (int i = 1; i <= kItems; ++i)
        rtf += QStringLiteral("{\\pntext %1.\\tab}\\'c9tape %1\\par ").arg(i);
    rtf += u'}';
    ListReport list(1);
    setBody(list, rtf);
    // A 20 mm box in the header at y 15, 120 mm wide, which the list outgrows, so the header
    // continues on later pages.
    addRichText(list, 0, 15, 120, 20);

    const auto document = list.report.prepare();
    QVERIFY(document->pageCount() >= 3);
    QStringList numbers;
    QStringList items;
    for (const Page& page : document->pages()) {
        const RichTextItem* slice = page.find<RichTextItem>(QStringLiteral("Body"));
        QVERIFY(slice);
        // Each item fits on one line, so a page has as many markers as lines.
        const QStringList lines = slice->text().split(u'\n');
        const auto markers = slice->markers();
        // One marker per item whose first line is on this page, beside it.
        QCOMPARE(markers.size(), size_t(lines.size()));
        for (const RichTextLayout::Marker& marker : markers) {
            numbers << marker.text;
            QVERIFY(marker.rect.top() >= slice->rect.top() - 1e-6);
            QVERIFY(marker.rect.bottom() <= slice->rect.bottom() + 1e-6);
            // 360 twips / 56.7 twips per mm = 6.35 mm: markers stay inside the hanging indent.
            QVERIFY(marker.rect.right() < slice->rect.left() + 360 / 56.7);
        }
        items << lines;

        // And the page shows them: ink left of the text on every line.
        constexpr double dpi = 150;
        // The page's index is its position in the pages() array.
        const QImage image = render(*document, int(&page - document->pages().data()), dpi);
        for (const RichTextLayout::Marker& marker : markers) {
            // The zone is widened 0.5 mm on each side so antialiased edges count, then turned into
            // 150-dpi pixels (5.906 per mm).
            const QRectF zone = marker.rect.adjusted(-0.5, 0, 0.5, 0);
            const QRect pixels(qRound(zone.left() * dpi / 25.4), qRound(zone.top() * dpi / 25.4),
                               qRound(zone.width() * dpi / 25.4),
                               qRound(zone.height() * dpi / 25.4));
            QVERIFY2(ink(image.copy(pixels)).isValid(), qPrintable(marker.text));
        }
    }
    QStringList expectedNumbers;
    QStringList expectedItems;
    for (int i = 1; i <= kItems; ++i) {
        expectedNumbers << QStringLiteral("%1.").arg(i);
        expectedItems << QStringLiteral("Étape %1").arg(i);
    }
    // Across all pages, the markers read "1." to "150." and the items "Étape 1" to "Étape 150",
    // each once and in order.
    QCOMPARE(numbers, expectedNumbers);
    QCOMPARE(items, expectedItems);
}

void TestBands::indentsPrintAtTheirSize_data()
{
    // Twips: 567 are 1 cm.
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<double>("firstLine"); // where the ink of each line starts, mm
    QTest::addColumn<double>("otherLines");
    // \li567 is a 10 mm left indent for both lines.
    QTest::newRow("left indent") << "\\li567" << 10.0 << 10.0;
    QTest::newRow("first line indent") << "\\fi567" << 10.0 << 0.0;
    // \li1134 puts the lines at 20 mm, and \fi-567 brings the first one back 10 mm, to 10.
    QTest::newRow("hanging first line") << "\\fi-567\\li1134" << 10.0 << 20.0;
}

void TestBands::indentsPrintAtTheirSize()
{
    QFETCH(QString, paragraph);
    QFETCH(double, firstLine);
    QFETCH(double, otherLines);
    ListReport list(1);
    // Two lines of H, whose ink starts a known side bearing after its place.
    setBody(list, QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard%1\\f0\\fs40 "
                                 "HHHHHHHHHHH HHHHHHHHHHH\\par}")
                      .arg(paragraph));
    // Header of 60 mm with the body at y 30, so the body prints from 40 mm down.
    list.header->setHeight(60);
    addRichText(list, 0, 30, 100, 10);
    // Title, page number and footer line are emptied so they put no ink on the page.
    list.title->setCaption(QString());
    list.pageNumber->setExpression(QStringLiteral("''"));
    list.footer->setTopLine(false);
    const auto document = list.report.prepare();
    const RichTextItem* body = document->page(0).find<RichTextItem>(QStringLiteral("Body"));
    QCOMPARE(body->text().count(u'\n'), 1); // two lines

    constexpr double dpi = 300;
    constexpr double perMm = dpi / 25.4;
    const QImage image = render(*document, 0, dpi);
    // H's left side bearing in millimetres on the measuring device, subtracted from the ink's left
    // to get the line's start.
    const double bearing =
        dotsToMm(QFontMetricsF(reportFont(QStringLiteral("Arial"), 20), measuringDevice())
                     .leftBearing(u'H'));
    // Each line is taken as half the body's height: the first half, then the second.
    const double half = body->rect.height() / 2;
    for (const auto& [top, expected] :
         {std::pair{body->rect.top(), firstLine}, std::pair{body->rect.top() + half, otherLines}}) {
        // From 10 mm, the body's left on the page, 100 mm wide, at 300 dpi (11.81 pixels per mm).
        const QRect zone(qRound(10 * perMm), qRound(top * perMm), qRound(100 * perMm),
                         qRound(half * perMm));
        const QRect box = ink(image.copy(zone));
        QVERIFY(box.isValid());
        const double left = box.left() / perMm;
        // For the hanging case's second line, the ink starts about 20 mm + bearing from the zone's
        // left.
        QVERIFY2(std::abs(left - bearing - expected) < 0.2,
                 qPrintable(QStringLiteral("ink at %1 mm, expected %2").arg(left).arg(expected)));
    }
}

void TestBands::textPlacement_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("toBand");
    QTest::addColumn<double>("boxLeft");
    QTest::addColumn<QString>("expectedLeft"); // "box", "right of band", "right of box", "centre"
    QTest::newRow("auto-size at its place")
        << "Date :" << true << int(Qt::AlignLeft) << false << 171.4 << "box";
    QTest::newRow("against the band's right edge")
        << "Page 12" << true << int(Qt::AlignRight) << true << 0.0 << "right of band";
    QTest::newRow("centred in the band")
        << "Titre" << true << int(Qt::AlignHCenter) << true << 0.0 << "centre";
    // With a 30 mm box at 20, right-aligned text ends at 10 + 20 + 30 = 60 mm.
    QTest::newRow("right in a fixed box")
        << "12,5" << false << int(Qt::AlignRight) << false << 20.0 << "right of box";
}

void TestBands::textPlacement()
{
    QFETCH(QString, caption);
    QFETCH(bool, autoSize);
    QFETCH(int, alignment);
    QFETCH(bool, toBand);
    QFETCH(double, boxLeft);
    QFETCH(QString, expectedLeft);
    ListReport list(0);
    auto* label = new Label(list.header);
    label->setObjectName(QStringLiteral("Probe"));
    label->setCaption(caption);
    label->setAutoSize(autoSize);
    // Placed at band y 2.1, it prints at 12.1 mm.
    label->setGeometry(boxLeft, 2.1, 30, 5);
    label->setAlignment(Qt::Alignment(alignment));
    label->setAlignToBand(toBand);
    label->setFont(reportFont(QStringLiteral("Arial"), 12));

    const TextItem* text = list.report.prepare()->page(0).find<TextItem>(QStringLiteral("Probe"));
    QVERIFY(text);
    // The printed rectangle is as wide as the text, even in a fixed box.
    const double width = textWidth(label->font(), caption);
    QVERIFY(width > 1);
    QCOMPARE(text->text, caption);
    QVERIFY(std::abs(text->rect.width() - width) < 1e-6);
    QCOMPARE(text->rect.top(), 12.1);
    // Centred in the 190 mm band: 10 + (190 - width) / 2. Right of the box: 60 - width.
    double left = 10 + boxLeft;
    if (expectedLeft == QLatin1String("right of band"))
        left = 200 - width;
    else if (expectedLeft == QLatin1String("centre"))
        left = 10 + (190 - width) / 2;
    else if (expectedLeft == QLatin1String("right of box"))
        left = 10 + boxLeft + 30 - width;
    QVERIFY2(std::abs(text->rect.left() - left) < 1e-6,
             qPrintable(QStringLiteral("%1 instead of %2").arg(text->rect.left()).arg(left)));
}

void TestBands::longTextsWrapAtTheBandEdge_data()
{
    QTest::addColumn<QString>("kind"); // label or data
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<QString>("joiner"); // what the breaks took out
    const QString garnish = QStringLiteral("Demi-rondelle d'orange, zeste de citron et cerise");
    // At 137.1 mm the room is 190 - 137.1 = 52.9 mm, enough for this text.
    QTest::newRow("short data text keeps its line") << "data"
                                                    << "Feuille de menthe" << 137.1 << false << "";
    QTest::newRow("data text past the edge") << "data" << garnish << 137.1 << true << " ";
    QTest::newRow("label past the edge") << "label" << garnish << 120.0 << true << " ";
    // From the band's left the room is the whole 190 mm; five copies still take several lines.
    QTest::newRow("from the band's left") << "data" << garnish.repeated(5) << 0.0 << true << " ";
    // A single word wider than the room is cut inside the word, so the lines join with nothing
    // between them.
    QTest::newRow("a word longer than the room is broken")
        << "data"
        << "Anticonstitutionnellementanticonstitutionnellement" << 137.1 << true << "";
}

void TestBands::longTextsWrapAtTheBandEdge()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(double, left);
    QFETCH(bool, wraps);
    QFETCH(QString, joiner);
    ListReport list(1);
    list.data.first();
    list.data.edit();
    list.data.fieldByName(QStringLiteral("NAME")).setAsString(text);
    list.data.post();
    // Either a fixed label or a data text of NAME, both handled as a TextElement.
    TextElement* probe = nullptr;
    if (kind == QLatin1String("label")) {
        auto* label = new Label(list.header);
        label->setCaption(text);
        probe = label;
    } else {
        auto* data = new DataText(list.header);
        data->setDataSource(&list.source);
        data->setDataField(QStringLiteral("NAME"));
        probe = data;
    }
    probe->setObjectName(QStringLiteral("Probe"));
    probe->setPosition(left, 2.1);
    const QFont font = reportFont(QStringLiteral("Arial"), 12);
    probe->setFont(font);
    // The date beside the band's edge runs into the margin, whole.
    auto* date = new SystemDate(list.header);
    date->setObjectName(QStringLiteral("Date"));
    // At 179.9 in the band, 189.9 mm on the page, in 8 points; it ends past 200 mm.
    date->setPosition(179.9, 10);
    date->setFont(reportFont(QStringLiteral("Arial"), 8));

    const auto document = list.report.prepare();
    const Page& page = document->page(0);
    QStringList lines;
    // The 12-point font's line height spaces the wrapped lines.
    const double height = lineHeight(font);
    // The room runs from the text's start to the band's right edge: 52.9 mm at 137.1.
    const double room = 190 - left;
    for (const TextItem* item : page.all<TextItem>()) {
        if (item->element != QStringLiteral("Probe")) continue;
        const int i = int(lines.size());
        lines << item->text;
        // Wrapping keeps every character: no line is shortened with an ellipsis.
        QVERIFY(!item->text.contains(u'…'));
        QCOMPARE(item->rect.left(), 10 + left);
        // Line i prints at 12.1 + i x the line height.
        QVERIFY(std::abs(item->rect.top() - (12.1 + i * height)) < 1e-6);
        QVERIFY(std::abs(item->rect.width() - textWidth(font, item->text)) < 1e-6);
        QVERIFY2(item->rect.right() <= 200 + 1e-6, qPrintable(item->text));
    }
    // Joining the lines with the joiner gives back the text: one space taken out per break, or
    // nothing where a word was cut.
    QCOMPARE(lines.join(joiner), text);
    QCOMPARE(lines.size() > 1, wraps);
    // Each line took all the words that fit.
    for (qsizetype i = 0; joiner == QLatin1String(" ") && i + 1 < lines.size(); ++i) {
        // The line plus a space plus the next line's first word would be wider than the room, so
        // each line took all the words that fit.
        const QString longer = lines[i] + u' ' + lines[i + 1].section(u' ', 0, 0);
        QVERIFY2(textWidth(font, longer) > room, qPrintable(longer));
    }

    const TextItem* day = page.find<TextItem>(QStringLiteral("Date"));
    // The date ends past 200 mm and is the current day in the French short format set in
    // initTestCase().
    QVERIFY(day && day->rect.right() > 200);
    QCOMPARE(day->text, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TestBands::oneLineTextsNearTheEdgeStayWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<bool>("whole");
    // At 189.9 mm a long date needs more than the 15.1 mm left before 205, so it is moved left to
    // end at 205.
    QTest::newRow("date in a long format") << "date"
                                           << "mercredi 17 décembre 2026" << 179.9 << true << true;
    QTest::newRow("label that does not wrap")
        << "label"
        << "Cocktails de la Famille : Rhum" << 175.0 << true << true;
    // Sixty copies are wider than the 195 mm from 10 to 205, so moving it cannot help and it is
    // cut with "…".
    QTest::newRow("wider than all the room")
        << "label" << QStringLiteral("Planteur ").repeated(60) << 10.0 << true << false;
    // With auto-size off, the text keeps its 20 mm box and is cut with "…".
    QTest::newRow("fixed size is cut")
        << "label"
        << "Cocktails de la Famille : Rhum" << 175.0 << false << false;
}

void TestBands::oneLineTextsNearTheEdgeStayWhole()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(double, left);
    QFETCH(bool, autoSize);
    QFETCH(bool, whole);
    ListReport list(1);
    TextElement* probe = nullptr;
    if (kind == QLatin1String("date")) {
        auto* date = new SystemDate(list.header);
        // The handler replaces the date's shown text with the row's string.
        date->onPrint = [text](QString& shown) { shown = text; };
        probe = date;
    } else {
        auto* label = new Label(list.header);
        label->setCaption(text);
        label->setWordWrap(false);
        probe = label;
    }
    probe->setObjectName(QStringLiteral("Probe"));
    // A 20 x 5 mm box at band y 10.
    probe->setGeometry(left, 10, 20, 5);
    probe->setAutoSize(autoSize);
    const QFont font = reportFont(QStringLiteral("Arial"), 8);
    probe->setFont(font);

    const auto document = list.report.prepare();
    const TextItem* item = document->page(0).find<TextItem>(QStringLiteral("Probe"));
    QVERIFY(item);
    // The paper is 210 mm wide; printers leave its last 5 mm blank.
    QVERIFY2(item->rect.right() <= 205 + 1e-6, qPrintable(QString::number(item->rect.right())));
    QVERIFY(item->rect.left() >= 10 - 1e-6);
    // Whole means unchanged and without "…"; otherwise it ends with "…".
    QCOMPARE(item->text == text, whole);
    QCOMPARE(item->text.endsWith(u'…'), !whole);
    if (whole) {
        QVERIFY(std::abs(item->rect.width() - textWidth(font, text)) < 1e-6);
        // where it fits, it stays where it was placed
        if (10 + left + textWidth(font, text) <= 205)
            QCOMPARE(item->rect.left(), 10 + left);
        else
            QVERIFY(std::abs(item->rect.right() - 205) < 1e-6);
    }
}

void TestBands::dateOfASessionWithoutLanguageIsFrench_data()
{
    // C and POSIX name no language, and dates there take the French format; the other locales keep
    // their own short format.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("format");
    QTest::newRow("C") << QLocale::c() << "dd/MM/yyyy";
    QTest::newRow("POSIX") << QLocale(QStringLiteral("POSIX")) << "dd/MM/yyyy";
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << "dd/MM/yyyy";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "dd.MM.yy";
}

void TestBands::dateOfASessionWithoutLanguageIsFrench()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, format);
    // Holds the default locale set in initTestCase(). The guard restores it when the function
    // returns, including when a failed check returns early.
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    const QDate day(2026, 12, 17);
    QCOMPARE(shortDate(day), day.toString(format));

    // The header's date, placed as the reports place it, printed whole.
    ListReport list(1);
    auto* date = new SystemDate(list.header);
    date->setObjectName(QStringLiteral("Date"));
    date->setPosition(179.9, 2.1);
    date->setFont(reportFont(QStringLiteral("Arial"), 8));
    const auto document = list.report.prepare();
    const TextItem* item = document->page(0).find<TextItem>(QStringLiteral("Date"));
    QVERIFY(item);
    // The header's date prints in the same format and stays where it was placed, at 189.9 mm.
    QCOMPARE(item->text, QDate::currentDate().toString(format));
    QCOMPARE(item->rect.left(), 10 + 179.9);
}

void TestBands::grownTextMovesWhatItReachesWithItsLine()
{
    ListReport list(1);
    list.data.first();
    list.data.edit();
    list.data.fieldByName(QStringLiteral("NAME"))
        .setAsString(QStringLiteral("Demi-rondelle d'orange, zeste de citron et cerise"));
    list.data.post();
    list.header->setHeight(60);
    const QFont font = reportFont(QStringLiteral("Arial"), 12);
    auto* probe = new DataText(list.header);
    probe->setObjectName(QStringLiteral("Probe"));
    // At band y 10, so page y 20. The garnish text is too long for the 52.9 mm left and wraps.
    probe->setPosition(137.1, 10);
    probe->setDataSource(&list.source);
    probe->setDataField(QStringLiteral("NAME"));
    probe->setFont(font);
    // Adds a label in the same font whose caption is its name.
    const auto label = [&](const char* name, double left, double top) {
        auto* l = new Label(list.header);
        l->setObjectName(QLatin1String(name));
        l->setPosition(left, top);
        l->setCaption(QLatin1String(name));
        l->setFont(font);
    };
    label("Under", 150, 16);   // the second line lands on it
    label("Label", 20, 16);    // on the line of "Under", below the text
    label("Left", 20, 11);     // beside the text
    label("Further", 140, 40); // the grown text ends above it
    // Out of the text's reach, but "Under" lands on it once moved.
    auto* picture = new Picture(list.header);
    picture->setObjectName(QStringLiteral("Frame"));
    // The frame spans x 114.3 to 164.3 and band y 24 to 34, so page y 34 to 44.
    picture->setGeometry(114.3, 24, 50, 10);
    picture->setStretch(true); // fills its frame
    QImage image(500, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture->setImage(image);

    const auto document = list.report.prepare();
    const Page& page = document->page(0);
    int lines = 0;
    for (const TextItem* item : page.all<TextItem>())
        lines += item->element == QStringLiteral("Probe");
    QVERIFY(lines >= 2);
    // The growth is one line height for each line after the first.
    const double growth = (lines - 1) * lineHeight(font);
    // "Under" moves from 26 mm by the growth, and "Label", on its line, moves with it.
    QVERIFY(std::abs(page.find<TextItem>(QStringLiteral("Under"))->rect.top() - (26 + growth)) <
            1e-6);
    QVERIFY(std::abs(page.find<TextItem>(QStringLiteral("Label"))->rect.top() - (26 + growth)) <
            1e-6);
    // "Left" stays at 21 mm and "Further" at 50 mm.
    QCOMPARE(page.find<TextItem>(QStringLiteral("Left"))->rect.top(), 21.0);
    QCOMPARE(page.find<TextItem>(QStringLiteral("Further"))->rect.top(), 50.0);
    // The frame moves by the same growth, since the moved "Under" lands on it: 34 mm + growth.
    QVERIFY(std::abs(page.find<PictureItem>(QStringLiteral("Frame"))->rect.top() - (34 + growth)) <
            1e-6);
    // Nothing reached the band's bottom: the rows start where they did.
    QCOMPARE(page.find<TextItem>(QStringLiteral("Name"))->rect.top(), 70.0);
}

void TestBands::wrappedRowsPushTheNextRows()
{
    ListReport list(0);
    // Two copies of a long sentence; the trailing space is trimmed when the row is added.
    const QString longName = QStringLiteral("Un nom de famille bien trop long pour tenir sur la "
                                            "largeur de la page, qui passe à la ligne ")
                                 .repeated(2);
    list.addRow(QStringLiteral("Court"));
    list.addRow(longName.trimmed());
    list.addRow(QStringLiteral("Après"));
    const auto document = list.report.prepare();
    const Page& page = document->page(0);
    std::vector<const TextItem*> rows;
    for (const TextItem* item : page.all<TextItem>())
        if (item->element == QStringLiteral("Name")) rows.push_back(item);
    // At least four: "Court", two or more lines of the long name, and "Après".
    QVERIFY(rows.size() >= 4);
    const double height = lineHeight(list.name->font());
    // The long name's lines are every item but the first and the last.
    const size_t wrapped = rows.size() - 2;
    // The long row starts at 10 + 20 + 6 = 36 mm, and each next line of it is one line height
    // lower.
    for (size_t i = 1; i <= wrapped; ++i)
        QVERIFY(std::abs(rows[i]->rect.top() - (10 + kHeader + kDetail + (i - 1) * height)) < 1e-6);
    // The next row keeps its distance below the last line of the long one.
    QVERIFY(std::abs(rows.back()->rect.top() -
                     (10 + kHeader + 2 * kDetail + double(wrapped - 1) * height)) < 1e-6);
}

void TestBands::expressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("onPageThree");
    // Text in quotes joined with + to PageNumber; spaces and letter case do not matter, and two
    // quotes inside a text stand for one.
    QTest::newRow("page number") << "'Page ' + PageNumber" << true << "Page 3";
    QTest::newRow("no spaces, any case") << "'p.'+pagenumber" << true << "p.3";
    QTest::newRow("quote in a text") << "'l''été'" << true << "l'été";
    QTest::newRow("number alone") << "PageNumber" << true << "3";
    // Every one of these is rejected by setExpression().
    QTest::newRow("dangling plus") << "'Page ' +" << false << "";
    QTest::newRow("unknown name") << "'Page ' + PageCount" << false << "";
    QTest::newRow("unclosed text") << "'Page " << false << "";
    QTest::newRow("no operator") << "'a' PageNumber" << false << "";
    QTest::newRow("other operator") << "'a' - 'b'" << false << "";
}

void TestBands::expressions()
{
    QFETCH(QString, expression);
    QFETCH(bool, valid);
    QFETCH(QString, onPageThree);
    // 3 x 41 = 123 rows fill three pages; page(2) is the third, numbered 3.
    ListReport list(3 * kRowsPerPage);
    if (!valid) {
        // A bad expression throws at setExpression(), before any report is prepared.
        QVERIFY_THROWS_EXCEPTION(bands::Error, list.pageNumber->setExpression(expression));
        // The last good expression stays in force.
        QCOMPARE(list.pageNumber->expression(), QStringLiteral("'Page ' + PageNumber"));
        return;
    }
    list.pageNumber->setExpression(expression);
    const auto document = list.report.prepare();
    QCOMPARE(document->page(2).find<TextItem>(QStringLiteral("PageNumber"))->text, onPageThree);
}

void TestBands::picturePlacement_data()
{
    QTest::addColumn<QSize>("pixels"); // at 96 dpi: 96 pixels are 25.4 mm
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRectF>("placed");
    const QRectF box(100, 50, 50.8, 101.6); // 192 x 384 pixels at 96 dpi
    QTest::newRow("small, as it is")
        << QSize(96, 96) << false << false << false << QRectF(100, 50, 25.4, 25.4);
    // Centred in the box: 100 + (50.8 - 25.4) / 2 = 112.7 and 50 + (101.6 - 25.4) / 2 = 88.1.
    QTest::newRow("small, centred")
        << QSize(96, 96) << false << true << false << QRectF(112.7, 88.1, 25.4, 25.4);
    // 96 x 48 pixels are 2 to 1. Stretched to the box's 50.8 mm width, the picture is 25.4 mm high
    // and is centred at 88.1.
    QTest::newRow("stretched keeps its shape, centred")
        << QSize(96, 48) << true << true << true << QRectF(100, 88.1, 50.8, 25.4);
    // 384 pixels are 101.6 mm, twice the box width, so it is scaled down to 50.8 mm square at the
    // box's corner.
    QTest::newRow("too large, scaled down")
        << QSize(384, 384) << false << false << false << QRectF(100, 50, 50.8, 50.8);
    // With auto-size, 384 x 96 pixels keep their 101.6 x 25.4 mm, wider than the box.
    QTest::newRow("auto-size keeps its size")
        << QSize(384, 96) << true << false << false << QRectF(100, 50, 101.6, 25.4);
}

void TestBands::picturePlacement()
{
    QFETCH(QSize, pixels);
    QFETCH(bool, autoSize);
    QFETCH(bool, center);
    QFETCH(bool, stretch);
    QFETCH(QRectF, placed);
    ListReport list(0);
    auto* picture = new Picture(list.header);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setGeometry(100, 50, 50.8, 101.6);
    picture->setAutoSize(autoSize);
    picture->setCenter(center);
    picture->setStretch(stretch);
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::red);
    // 3780 dots per metre x 0.0254 = 96.01 dpi.
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    picture->setImage(image);

    const PictureItem* item =
        list.report.prepare()->page(0).find<PictureItem>(QStringLiteral("Picture"));
    QVERIFY(item);
    // Band positions plus the 10 mm margins on both axes.
    const QRectF expected = placed.translated(10, 10);
    QVERIFY2(std::abs(item->rect.left() - expected.left()) < 0.05 &&
                 std::abs(item->rect.top() - expected.top()) < 0.05 &&
                 std::abs(item->rect.width() - expected.width()) < 0.05 &&
                 std::abs(item->rect.height() - expected.height()) < 0.05,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(item->rect.left())
                            .arg(item->rect.top())
                            .arg(item->rect.width())
                            .arg(item->rect.height())));
}

void TestBands::paintingKeepsMillimetresAtAnyResolution()
{
    ListReport list(0);
    // No footer line, no page number and no rows: the only ink on the page is the title.
    list.footer->setTopLine(false);
    list.pageNumber->setExpression(QStringLiteral("''"));
    // "HHHH" at (60, 11) on the page, in 24 points.
    list.title->setCaption(QStringLiteral("HHHH"));
    list.title->setFont(reportFont(QStringLiteral("Arial"), 24));
    const auto document = list.report.prepare();
    const double capHeight =
        dotsToMm(QFontMetricsF(list.title->font(), measuringDevice()).capHeight());

    // The same document painted at three resolutions must keep its measures in millimetres.
    for (const double dpi : {72.0, 150.0, 600.0}) {
        const double perMm = dpi / 25.4;
        const QRect box = ink(render(*document, 0, dpi));
        QVERIFY(box.isValid());
        const double left = box.left() / perMm;
        const double top = box.top() / perMm;
        const double width = box.width() / perMm;
        const double height = box.height() / perMm;
        // The baseline is the title's top, 11 mm, plus the font's ascent.
        const double baseline = 11 + ascent(list.title->font());
        const QString where = QStringLiteral("%1 dpi: %2, %3, %4 x %5 mm")
                                  .arg(dpi)
                                  .arg(left)
                                  .arg(top)
                                  .arg(width)
                                  .arg(height);
        // One and a half pixels in millimetres: 0.53 mm at 72 dpi, 0.064 mm at 600.
        const double pixel = 1.5 / perMm;
        QVERIFY2(std::abs(left - 60.6) < 0.5 + pixel, qPrintable(where)); // H's side bearing
        // The ink's bottom sits on the baseline.
        QVERIFY2(std::abs(top + height - baseline) < pixel, qPrintable(where));
        QVERIFY2(std::abs(height - capHeight) < 0.2 + pixel, qPrintable(where));
        // H is symmetric: the ink is the advance less a side bearing each end.
        const double advance = textWidth(list.title->font(), QStringLiteral("HHHH"));
        // For example, an ink left of 60.6 mm gives a bearing of 0.6 mm.
        QVERIFY2(std::abs(width - (advance - 2 * (left - 60))) < 2 * pixel, qPrintable(where));
    }
}

// A document past its budget of decoded pictures keeps the later ones as
// their JPEG bytes; its pages paint exactly as when every picture is held.
void TestBands::picturesPastTheBudgetPaintAsBefore()
{
    // 2 x 41 + 5 = 87 rows over three pages.
    ListReport list(2 * kRowsPerPage + 5);
    auto* picture = new Picture(list.detail);
    picture->setObjectName(QStringLiteral("Photo"));
    // A 5 mm square in each row at x 120.
    picture->setGeometry(120, 0, 5, 5);
    // Each row its own photo, larger than paper needs in a 5 mm box: held
    // images are the scaled ones.
    QList<QByteArray> jpegs;
    for (int i = 0; i < 7; ++i) {
        QImage image(400, 300, QImage::Format_RGB32);
        // Seven distinct pictures: hue i x 50 with a black band at x 40 i, so consecutive rows
        // show different ones.
        image.fill(QColor::fromHsv(i * 50, 200, 220));
        QPainter(&image).fillRect(40 * i, 0, 60, 300, Qt::black);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "JPEG", 80));
        jpegs << bytes;
    }
    int row = 0;
    // Called for each row with its box. It cycles through the seven JPEGs with the row counter and
    // returns the decoded image, its place in the box and the JPEG bytes.
    picture->source = [&](const QRectF& box) {
        const QByteArray& jpeg = jpegs.at(row++ % jpegs.size());
        Picture::Placed placed;
        placed.image = QImage::fromData(jpeg, "JPEG");
        placed.rect = picture->place(placed.image, box);
        placed.jpeg = jpeg;
        return placed;
    };

    // Prepared without a budget set.
    Document held(list.report.page(), QStringLiteral("Tout"));
    list.report.prepareInto(held);
    // Counter back to 0, so every row of the budgeted document gets the same picture it got in the
    // first one.
    row = 0;
    Document lean(list.report.page(), QStringLiteral("Budget"));
    const PictureItem* first = held.page(0).find<PictureItem>(QStringLiteral("Photo"));
    QVERIFY(first && !first->image.isNull());
    QVERIFY(first->image.width() < 400); // scaled to what paper needs
    // A budget of three decoded pictures the size of the first one.
    lean.setPictureBudget(3 * first->image.sizeInBytes());
    list.report.prepareInto(lean);

    QCOMPARE(lean.pageCount(), held.pageCount());
    QVERIFY(lean.decodedPictureBytes() <= 3 * first->image.sizeInBytes());
    int kept = 0, letGo = 0;
    for (const Page& page : lean.pages())
        for (const PictureItem* item : page.all<PictureItem>()) {
            (item->image.isNull() ? letGo : kept)++;
            QVERIFY(!item->jpeg.isEmpty());
        }
    QCOMPARE(kept, 3);
    // Three of the 87 pictures stay decoded and 84 are held only as bytes, which the check before
    // this one requires every picture to have.
    QCOMPARE(letGo, 2 * kRowsPerPage + 5 - 3);
    // Each page at 150 dpi must be pixel for pixel the same with or without the budget.
    for (int page = 0; page < held.pageCount(); ++page)
        QVERIFY2(render(lean, page, 150) == render(held, page, 150),
                 qPrintable(QStringLiteral("page %1").arg(page + 1)));
}

// The names of the rows of each page, page after page.
QList<QStringList> namesByPage(const Document& document, const QString& element)
{
    // One list per page, holding the texts of that element in print order.
    QList<QStringList> pages;
    for (const Page& page : document.pages()) {
        QStringList names;
        for (const TextItem* text : page.all<TextItem>())
            if (text->element == element) names << text->text;
        pages << names;
    }
    return pages;
}

void TestBands::pageBreaksBeforeRowsAndGroups_data()
{
    QTest::addColumn<bool>("rowBreaks");
    QTest::addColumn<bool>("groupBreaks");
    QTest::addColumn<QList<QStringList>>("pages");
    // Rows A1 A2 B1 C1 C2 C3, grouped by their letter; Group shows the letter.
    QTest::newRow("no break") << false << false
                              << QList<QStringList>{
                                     {"A", "A1", "A2", "B", "B1", "C", "C1", "C2", "C3"}};
    // A row stays with the group header above it; a group header that does
    // not break follows the row before.
    QTest::newRow("a page per row")
        << true << false
        << QList<QStringList>{{"A", "A1"}, {"A2", "B", "B1", "C", "C1"}, {"C2"}, {"C3"}};
    QTest::newRow("a page per group")
        << false << true
        << QList<QStringList>{{"A", "A1", "A2"}, {"B", "B1"}, {"C", "C1", "C2", "C3"}};
    // Each group starts a page, and each row after its group's first starts one too.
    QTest::newRow("both") << true << true << QList<QStringList>{{"A", "A1"}, {"A2"}, {"B", "B1"},
                                                                {"C", "C1"}, {"C2"}, {"C3"}};
}

void TestBands::pageBreaksBeforeRowsAndGroups()
{
    QFETCH(bool, rowBreaks);
    QFETCH(bool, groupBreaks);
    QFETCH(QList<QStringList>, pages);
    ListReport list(0);
    // Six rows, whose first letters form the groups A, B and C.
    for (const char* name : {"A1", "A2", "B1", "C1", "C2", "C3"})
        list.addRow(QString::fromLatin1(name));
    auto* group = new Band(BandKind::GroupHeader, &list.report);
    group->setHeight(8);
    group->setStartsNewPage(groupBreaks);
    // The group key is the current row's first letter; when it changes, the group header prints.
    group->groupKey = [&list] {
        return list.data.fieldByName(QStringLiteral("NAME")).asString().left(1);
    };
    auto* letter = new DataText(group);
    // Named "Name" like the row text, so namesByPage() lists group letters and rows together in
    // print order.
    letter->setObjectName(QStringLiteral("Name"));
    letter->setDataSource(&list.source);
    letter->setDataField(QStringLiteral("NAME"));
    // The group shows only the letter of the row's name.
    letter->onPrint = [](QString& text) { text = text.left(1); };
    list.detail->setStartsNewPage(rowBreaks);

    const auto document = list.report.prepare();
    QCOMPARE(namesByPage(*document, QStringLiteral("Name")), pages);
    // Every page keeps its header and its number.
    for (int p = 0; p < document->pageCount(); ++p) {
        QVERIFY(document->page(p).find<TextItem>(QStringLiteral("Title")));
        QCOMPARE(document->page(p).find<TextItem>(QStringLiteral("PageNumber"))->text,
                 QStringLiteral("Page %1").arg(p + 1));
    }
}

void TestBands::pageReferencesAcrossReportsOfOneDocument()
{
    // A table of contents (one line per row, with the page of that row) and
    // the rows themselves, two per page, each report over the same rows,
    // in one document: the rows' part is numbered on from the contents'.
    ListReport contents(0);
    ListReport rows(0);
    for (int i = 1; i <= 60; ++i) {
        const QString name = QStringLiteral("Ligne %1").arg(i, 5, 10, QChar(u'0'));
        contents.addRow(name);
        // Row 7 gets a 150-line body, long enough to run over several pages.
        rows.addRow(name, i == 7 ? lines(150, QStringLiteral("Étape")) : QString());
    }
    // Each contents line gets a reference keyed by its row's name, and each detail row is anchored
    // under its own name. resolvePageReferences() fills each reference with the page where its
    // anchor printed.
    auto* reference = new PageReference(contents.detail);
    reference->setObjectName(QStringLiteral("Ref"));
    reference->setAlignment(Qt::AlignRight);
    reference->setAlignToBand(true);
    reference->key = [&contents] {
        return contents.data.fieldByName(QStringLiteral("NAME")).asString();
    };
    // 120 mm rows, so two fit in the 250 mm between header and footer.
    rows.detail->setHeight(120);
    rows.detail->anchor = [&rows] {
        return rows.data.fieldByName(QStringLiteral("NAME")).asString();
    };
    auto* body = new RichText(rows.detail);
    body->setObjectName(QStringLiteral("Body"));
    body->setGeometry(0, 10, 190, 20);
    body->setDataSource(&rows.source);
    body->setDataField(QStringLiteral("BODY"));

    // One document takes both reports, first the contents, then the rows.
    Document document(PageSetup{}, QStringLiteral("Livre"));
    contents.report.prepareInto(document);
    // 41 lines on the first page and 19 on the second.
    QCOMPARE(document.pageCount(), 2); // 41 + 19 lines
    rows.report.prepareInto(document);
    document.resolvePageReferences();

    // Where each row really starts, read off the pages.
    QHash<QString, int> startsOn;
    // The rows' pages start at index 2, and their numbers go on from the contents: "Page 3".
    for (int p = 2; p < document.pageCount(); ++p) {
        const Page& page = document.page(p);
        QCOMPARE(page.find<TextItem>(QStringLiteral("PageNumber"))->text,
                 QStringLiteral("Page %1").arg(p + 1));
        // Records the first page, counted from 1, where each name appears.
        for (const TextItem* text : page.all<TextItem>())
            if (text->element == QStringLiteral("Name") && !startsOn.contains(text->text))
                startsOn.insert(text->text, p + 1);
    }
    QCOMPARE(startsOn.size(), 60);
    // Row 7's body runs over several pages, which moves every later row.
    QVERIFY(startsOn.value(QStringLiteral("Ligne 00008")) > startsOn.value("Ligne 00007") + 1);

    int lines = 0;
    for (int p = 0; p < 2; ++p) {
        const Page& page = document.page(p);
        const auto texts = page.all<TextItem>();
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i]->element != QStringLiteral("Ref")) continue;
            ++lines;
            // The line's name comes just before its reference.
            const TextItem* name = texts[i - 1];
            QCOMPARE(name->element, QStringLiteral("Name"));
            // The reference shows that page number as text.
            QCOMPARE(texts[i]->text, QString::number(startsOn.value(name->text)));
            QCOMPARE(texts[i]->rect.top(), name->rect.top());
            // Right-aligned at the band's edge, as wide as the number.
            QVERIFY(std::abs(texts[i]->rect.right() - 200) < 1e-3);
            QVERIFY(std::abs(texts[i]->rect.width() - textWidth(texts[i]->font, texts[i]->text)) <
                    1e-6);
        }
    }
    // One reference per contents line, 60 in all.
    QCOMPARE(lines, 60);

    // A key nothing was anchored under shows no number.
    Document alone(PageSetup{}, QStringLiteral("Seul"));
    contents.report.prepareInto(alone);
    alone.resolvePageReferences();
    // With no rows report in this document, the reference has no anchor to find and stays empty.
    QVERIFY(alone.page(0).find<TextItem>(QStringLiteral("Ref"))->text.isEmpty());
}

void TestBands::footerShowsTheLastRowOfItsPage_data()
{
    QTest::addColumn<bool>("withLastRow");
    QTest::addColumn<QStringList>("footers");
    // 41 rows a page: the 42nd row opens page 2 while the first is closed.
    QTest::newRow("row of its page") << true << QStringList{"Ligne 00041", "Ligne 00050"};
    QTest::newRow("row current at closing") << false << QStringList{"Ligne 00042", "Ligne 00050"};
}

void TestBands::footerShowsTheLastRowOfItsPage()
{
    QFETCH(bool, withLastRow);
    QFETCH(QStringList, footers);
    // 50 rows: 41 on the first page and 9 on the second.
    ListReport list(50);
    list.footer->setPrintedWithLastRow(withLastRow);
    auto* last = new DataText(list.footer);
    last->setObjectName(QStringLiteral("Last"));
    last->setDataSource(&list.source);
    last->setDataField(QStringLiteral("NAME"));
    const auto document = list.report.prepare();
    QCOMPARE(document->pageCount(), 2);
    QStringList shown;
    for (const Page& page : document->pages())
        shown << page.find<TextItem>(QStringLiteral("Last"))->text;
    QCOMPARE(shown, footers);
    // Whatever the setting, the first page's last row is number 41; only the footer's row differs.
    QCOMPARE(namesByPage(*document, QStringLiteral("Name")).first().last(),
             QStringLiteral("Ligne 00041"));
}

QTEST_MAIN(TestBands)
#include "tst_bands.moc"
