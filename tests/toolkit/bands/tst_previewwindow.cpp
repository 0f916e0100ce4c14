// The preview window over prepared pages: browsing, zoom, printing the pages
// the print dialog asks for, printer set-up and export to PDF, read back with
// pdftotext.
#include "support/FakeUi.h"
#include "toolkit/bands/Document.h"
#include "toolkit/bands/Units.h"
#include "toolkit/ui/PreviewWindow.h"
#include "toolkit/ui/Printer.h"

#include <QAction>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Pages that each say which they are.
bands::Document numberedPages(int count)
{
    // Each page carries one text item naming its number and one horizontal rule. The title "Essai"
    // is what the window title and the suggested export file name are built from in the tests
    // below.
    bands::Document document(bands::PageSetup{}, QStringLiteral("Essai"));
    for (int i = 1; i <= count; ++i) {
        bands::Page page;
        // The text "Feuille numéro N" lets the print and export tests find out which pages reached
        // a PDF by searching the pdftotext output for "numéro N".
        page.items.push_back(bands::TextItem{QStringLiteral("Number"),
                                             QRectF(20, 20, 60, 8),
                                             QStringLiteral("Feuille numéro %1").arg(i),
                                             bands::reportFont(QStringLiteral("Arial"), 14),
                                             Qt::black,
                                             {},
                                             false});
        page.items.push_back(
            bands::LineItem{QStringLiteral("Rule"), QLineF(10, 30, 200, 30), 0.3, Qt::black});
        document.pages().push_back(page);
    }
    return document;
}

// Matches the visible text exactly, accents and ellipsis included, and returns null when no action
// matches. Callers that dereference the result straight away rely on the action existing.
QAction* command(ui::PreviewWindow& window, const QString& text)
{
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == text) return action;
    return nullptr;
}

// Assumes a QLabel with the object name "PageLabel" exists, since findChild returns null
// otherwise.
QString pageLabel(ui::PreviewWindow& window)
{
    return window.findChild<QLabel*>(QStringLiteral("PageLabel"))->text();
}

// Runs pdftotext with "-" so the text goes to standard output, waits up to 60 seconds, and returns
// whatever was printed. pdftotext ends each page with a form feed, which the tests count to get
// the number of pages.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each slot is one Qt Test case. A slot with a _data partner runs once per row added there and
// reads the row's columns with QFETCH.
class TestPreviewWindow : public QObject {
    Q_OBJECT
private slots:
    void browsing();
    void zoom_data();
    void zoom();
    void printsThePagesAsked_data();
    void printsThePagesAsked();
    void printerSetUp();
    void exportsToPdf();
    void failedExportReachesTheErrorBox();
    void noPages();
};

void TestPreviewWindow::browsing()
{
    const bands::Document pages = numberedPages(3);
    ui::PreviewWindow window(pages);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Aperçu avant impression - Essai"));
    QCOMPARE(pageLabel(window), QStringLiteral("Page 1 sur 3"));
    QAction* first = command(window, QStringLiteral("Première page"));
    QAction* prior = command(window, QStringLiteral("Page précédente"));
    QAction* next = command(window, QStringLiteral("Page suivante"));
    QAction* last = command(window, QStringLiteral("Dernière page"));
    QVERIFY(first && prior && next && last);
    // On the first of three pages, only the forward commands are enabled.
    QVERIFY(!first->isEnabled() && !prior->isEnabled() && next->isEnabled() && last->isEnabled());

    next->trigger();
    // currentPage() counts from zero while the label counts from one, so index 1 shows "Page 2 sur
    // 3".
    QCOMPARE(window.currentPage(), 1);
    QCOMPARE(pageLabel(window), QStringLiteral("Page 2 sur 3"));
    QVERIFY(first->isEnabled() && prior->isEnabled() && next->isEnabled() && last->isEnabled());
    last->trigger();
    QCOMPARE(pageLabel(window), QStringLiteral("Page 3 sur 3"));
    QVERIFY(!next->isEnabled() && !last->isEnabled());
    QTest::keyClick(&window, Qt::Key_PageDown); // nowhere further
    // PageDown on the last page leaves the index at 2, and PageUp then steps back to 1, so the
    // keys follow the same bounds as the actions.
    QCOMPARE(window.currentPage(), 2);
    QTest::keyClick(&window, Qt::Key_PageUp);
    QCOMPARE(window.currentPage(), 1);
    first->trigger();
    QCOMPARE(window.currentPage(), 0);
}

void TestPreviewWindow::zoom_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("zoom");
    // The zoom column holds the enum as an int, and zoom() casts it back to compare and to switch
    // on it.
    QTest::newRow("whole page") << "Page entière" << int(ui::PreviewWindow::Zoom::WholePage);
    QTest::newRow("page width") << "Largeur de page" << int(ui::PreviewWindow::Zoom::PageWidth);
    QTest::newRow("100 %") << "100 %" << int(ui::PreviewWindow::Zoom::Actual);
}

void TestPreviewWindow::zoom()
{
    QFETCH(QString, command);
    QFETCH(int, zoom);
    const bands::Document pages = numberedPages(1);
    ui::PreviewWindow window(pages);
    // A fixed 900 x 700 window gives a known viewport. In it, an A4 page at whole-page zoom is
    // limited by height, which the 40-pixel check on the height relies on.
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ::command(window, command)->trigger();
    // Triggering the action must both set the window's zoom mode and leave that same action
    // checked.
    QCOMPARE(int(window.zoom()), zoom);
    QVERIFY(::command(window, command)->isChecked());

    // scale() is in pixels per millimetre, so 210 and 297 mm give the A4 paper size in pixels. For
    // example, a scale of 2 makes 420 x 594 pixels.
    const QSize room = window.findChild<QScrollArea*>()->viewport()->size();
    const double paperWidth = 210 * window.scale();
    const double paperHeight = 297 * window.scale();
    switch (ui::PreviewWindow::Zoom(zoom)) {
    case ui::PreviewWindow::Zoom::WholePage:
        QVERIFY(paperWidth < room.width() && paperHeight < room.height());
        QVERIFY(paperHeight > room.height() - 40); // and no smaller than needed
        break;
    case ui::PreviewWindow::Zoom::PageWidth:
        // Page width must come within 40 pixels of the viewport width, whatever the resulting
        // height.
        QVERIFY(paperWidth < room.width() && paperWidth > room.width() - 40);
        break;
    case ui::PreviewWindow::Zoom::Actual:
        // At 100 %, one millimetre is logicalDpiX / 25.4 pixels. For example, 96 dpi gives about
        // 3.78.
        QCOMPARE(window.scale(), window.logicalDpiX() / 25.4);
        break;
    }
    // The page is painted: the text is there in dark pixels.
    const QImage shot = window.grab().toImage();
    // Pixels with a grey level below 60 count as dark, and more than 50 of them show that the
    // black text and rule were drawn.
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 60;
    QVERIFY(dark > 50);
}

void TestPreviewWindow::printsThePagesAsked_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("printed");
    // A from and to of 0 print the whole document, while 2 and 3 are page numbers counted from
    // one, as a print dialog gives them.
    QTest::newRow("all pages") << true << 0 << 0 << QStringList{"numéro 1", "numéro 2", "numéro 3"};
    QTest::newRow("pages 2 to 3") << true << 2 << 3 << QStringList{"numéro 2", "numéro 3"};
    QTest::newRow("cancelled") << false << 0 << 0 << QStringList{};
}

void TestPreviewWindow::printsThePagesAsked()
{
    QFETCH(bool, confirm);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, printed);
    FakeUi fake;
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("imprimante.pdf"));
    // The printer's output is sent to a PDF file so the printout can be read back. Its range is
    // set to all pages, leaving the fake dialog's answer to choose which pages print.
    QPrinter& printer = ui::currentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output);
    printer.setPrintRange(QPrinter::AllPages);

    const bands::Document pages = numberedPages(3);
    ui::PreviewWindow window(pages);
    fake.answerPrintPages(confirm, from, to);
    command(window, QStringLiteral("Imprimer…"))->trigger();
    // Exactly one request is recorded, with the value 3, matching the document's three pages.
    QCOMPARE(fake.printRequests, QList<int>{3});
    QVERIFY(fake.unexpected.isEmpty());

    // A cancelled dialog must leave no file at all. Otherwise each printed page ends in one form
    // feed, so the count equals the number of pages expected.
    QCOMPARE(QFile::exists(output), confirm);
    if (!confirm) return;
    const QString text = pdfText(output);
    QCOMPARE(text.count(u'\f'), printed.size());
    // Each of the three page texts must appear exactly when it was expected, so a page printed
    // outside the range makes the test fail.
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(text.contains(QStringLiteral("numéro %1").arg(i)),
                 printed.contains(QStringLiteral("numéro %1").arg(i)));
}

void TestPreviewWindow::printerSetUp()
{
    FakeUi fake;
    const bands::Document pages = numberedPages(1);
    ui::PreviewWindow window(pages);
    fake.answerPrinterSetUp(true);
    // One confirmed answer is queued, and exactly one set-up request must be recorded, with
    // nothing in unexpected.
    command(window, QStringLiteral("Configurer l'impression…"))->trigger();
    QCOMPARE(fake.printerSetUps, 1);
    QVERIFY(fake.unexpected.isEmpty());
}

void TestPreviewWindow::exportsToPdf()
{
    FakeUi fake;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("essai.pdf"));
    const bands::Document pages = numberedPages(3);
    ui::PreviewWindow window(pages);

    fake.answerSaveFile(QString()); // cancelled: nothing written
    // Answers are used in the order queued: the first trigger gets the empty name and writes
    // nothing, and the second gets the path.
    fake.answerSaveFile(path);
    QAction* exportPdf = command(window, QStringLiteral("Exporter en PDF…"));
    exportPdf->trigger();
    QVERIFY(QDir(dir.path()).isEmpty());
    exportPdf->trigger();

    QCOMPARE(fake.fileRequests.size(), 2);
    // The second request, at index 1, is the one that wrote the file. Its suggested name comes
    // from the document title "Essai".
    const ui::FileDialogRequest& request = fake.fileRequests[1].request;
    QVERIFY(fake.fileRequests[1].save);
    QCOMPARE(request.filter, QStringLiteral("Document PDF|*.pdf"));
    QCOMPARE(request.defaultSuffix, QStringLiteral("pdf"));
    QCOMPARE(request.fileName, QStringLiteral("Essai.pdf"));
    QVERIFY(request.confirmOverwrite);

    const QString text = pdfText(path);
    QCOMPARE(text.count(u'\f'), 3);
    QVERIFY(text.contains(QStringLiteral("Feuille numéro 1")));
    QVERIFY(text.contains(QStringLiteral("Feuille numéro 3")));
}

void TestPreviewWindow::failedExportReachesTheErrorBox()
{
    const bands::Document pages = numberedPages(1);
    const QString path = QStringLiteral("/nonexistent-folder/essai.pdf");
    // Called directly, writePdf reports an unwritable path by throwing ui::Error, which the window
    // must then turn into a message.
    QVERIFY_THROWS_EXCEPTION(ui::Error, ui::writePdf(pages, path));

    // From the window, the error box shows it and the preview stays.
    FakeUi fake;
    ui::PreviewWindow window(pages);
    window.show();
    fake.answerSaveFile(path);
    QToolButton* button = nullptr;
    // The button is found through its default action, so the click goes through the toolbar widget
    // rather than calling QAction::trigger.
    for (QToolButton* b : window.findChildren<QToolButton*>())
        if (b->defaultAction() && b->defaultAction()->text() == QStringLiteral("Exporter en PDF…"))
            button = b;
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // One message with the Stop icon that names the path, plus a window that is still visible,
    // shows the exception was caught and reported.
    QCOMPARE(fake.messages.size(), 1);
    QCOMPARE(fake.messages[0].icon, ui::Icon::Stop);
    QVERIFY(fake.messages[0].text.contains(path));
    QVERIFY(window.isVisible());
}

void TestPreviewWindow::noPages()
{
    // A document with a title but no pages.
    const bands::Document pages(bands::PageSetup{}, QStringLiteral("Vide"));
    ui::PreviewWindow window(pages);
    window.show();
    QCOMPARE(pageLabel(window), QStringLiteral("Aucune page"));
    // With no page to show, the print, export and next-page commands are all disabled.
    QVERIFY(!command(window, QStringLiteral("Imprimer…"))->isEnabled());
    QVERIFY(!command(window, QStringLiteral("Exporter en PDF…"))->isEnabled());
    QVERIFY(!command(window, QStringLiteral("Page suivante"))->isEnabled());
    window.grab(); // paints without a page
}

BRIMVALE_UI_TEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
