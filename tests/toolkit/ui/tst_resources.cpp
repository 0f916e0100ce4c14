// Pictures compiled into the program: the skin bitmaps in their sizes and
// depths, the drawn pictures, and the tool-bar image list.
#include "toolkit/ui/Error.h"
#include "toolkit/ui/Resources.h"
#include "toolkit/ui/ToolBarImages.h"

#include <QImageReader>
#include <QtTest>

class TestResources : public QObject {
    Q_OBJECT
private slots:
    void skinBitmaps_data();
    void skinBitmaps();
    void skinTabSitsInsideItsFrame_data();
    void skinTabSitsInsideItsFrame();
    void pictures_data();
    void pictures();
    void unknownResourceFails();
    void toolBarImages();
};

void TestResources::skinBitmaps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("depth");
    QTest::newRow("BMP_FOND") << "BMP_FOND" << QSize(389, 235) << 8;
    QTest::newRow("BMP_BUTTONS") << "BMP_BUTTONS" << QSize(400, 24) << 8;
    QTest::newRow("BMP_PARCOURS") << "BMP_PARCOURS" << QSize(100, 24) << 8;
    QTest::newRow("BMP_PARCOURS1") << "BMP_PARCOURS1" << QSize(100, 24) << 24;
}

void TestResources::skinBitmaps()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, depth);
    QCOMPARE(ui::resourceBitmap(name).size(), size);

    // The depth as the file stores it: bits per pixel in the BMP header.
    QFile file(QStringLiteral(":/%1.bmp").arg(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(30);
    QCOMPARE(header.left(2), QByteArray("BM"));
    QCOMPARE(int(quint8(header[28]) | quint8(header[29]) << 8), depth);
    if (depth == 8) QCOMPARE(QImage(file.fileName()).format(), QImage::Format_Indexed8);
}

void TestResources::skinTabSitsInsideItsFrame_data()
{
    // Points of the tab's right and bottom edges, and the band beyond them.
    QTest::addColumn<QPoint>("tabEdge");
    QTest::addColumn<QPoint>("beyond");
    QTest::newRow("right edge") << QPoint(384, 220) << QPoint(385, 220);
    QTest::newRow("bottom edge") << QPoint(360, 230) << QPoint(360, 231);
}

void TestResources::skinTabSitsInsideItsFrame()
{
    // The tab in the bottom-right corner has its own outline on every side,
    // and the frame's band runs on between it and the outer bevel, as it
    // does along the middle of the edges: the tab lies within the frame
    // rather than running out to the window's edge.
    QFETCH(QPoint, tabEdge);
    QFETCH(QPoint, beyond);
    const QImage skin = ui::resourceBitmap(QStringLiteral("BMP_FOND")).toImage();
    const QRgb band = skin.pixel(385, 117);
    QCOMPARE(QColor(skin.pixel(beyond)), QColor(band));
    QVERIFY2(qGray(skin.pixel(tabEdge)) < qGray(band) / 2,
             qPrintable(QStringLiteral("%1 at the tab's edge").arg(skin.pixel(tabEdge), 0, 16)));
}

void TestResources::pictures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("size");
    for (const char* name :
         {"GLYPH_QUITTER.png", "GLYPH_GESTION.png", "GLYPH_VISUALISATION.png", "GLYPH_AIDE.png"})
        QTest::newRow(name) << QString::fromLatin1(name) << 48;
    QTest::newRow("ICON_COCKTAIL.png") << "ICON_COCKTAIL.png" << 32;
}

void TestResources::pictures()
{
    QFETCH(QString, fileName);
    QFETCH(int, size);
    const QImage image = ui::resourcePicture(fileName).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    // Drawn on transparency: the corners show what lies beneath.
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, 0)), 0);
}

void TestResources::unknownResourceFails()
{
    QVERIFY_THROWS_EXCEPTION(ui::Error, ui::resourceBitmap(QStringLiteral("BMP_INCONNU")));
    try {
        ui::resourceBitmap(QStringLiteral("BMP_INCONNU"));
    } catch (const ui::Error& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("Ressource BMP_INCONNU introuvable"));
    }
}

void TestResources::toolBarImages()
{
    for (int index = 0; index < ui::ToolBarImageCount; ++index) {
        const QIcon drawn = ui::drawnToolBarImage(index);
        QVERIFY2(!drawn.isNull(), qPrintable(QString::number(index)));
        QCOMPARE(drawn.availableSizes().value(0), QSize(16, 16));
        QVERIFY(!ui::toolBarImage(index).isNull());
    }
    // Without an icon theme, the list is the program's own drawing.
    QIcon::setThemeName(QStringLiteral("hicolor"));
    if (!QIcon::hasThemeIcon(QStringLiteral("edit-cut")))
        QCOMPARE(ui::toolBarImage(ui::ImageCut).pixmap(16).toImage(),
                 ui::drawnToolBarImage(ui::ImageCut).pixmap(16).toImage());
    QVERIFY(ui::toolBarImage(-1).isNull());
    QVERIFY(ui::toolBarImage(ui::ToolBarImageCount).isNull());
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
