// TMyPanel: the skin's tiles land where the tiling puts them, checked on the
// real pixels of the panel against the skin bitmap; the panel fills its
// window and keeps its fixed look.
#include "controls/MyPanel.h"

#include <QtTest>

namespace {

QImage skin()
{
    return QImage(QStringLiteral(":/BMP_FOND.bmp")).convertToFormat(QImage::Format_RGB32);
}

// The first pixel of `target` on the panel that differs from the skin
// region starting at `source`, as a message; empty when all match.
QString compareRegion(const QImage& shown, const QRect& target, const QImage& skin,
                      const QPoint& source)
{
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const QPoint at = target.topLeft() + QPoint(x, y);
            const QPoint from = source + QPoint(x, y);
            if (shown.pixel(at) != skin.pixel(from))
                return QStringLiteral("panel (%1, %2) is #%3, skin (%4, %5) is #%6")
                    .arg(at.x())
                    .arg(at.y())
                    .arg(shown.pixel(at) & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(from.x())
                    .arg(from.y())
                    .arg(skin.pixel(from) & 0xffffff, 6, 16, QLatin1Char('0'));
        }
    return {};
}

} // namespace

class TestMyPanel : public QObject {
    Q_OBJECT
private slots:
    void tileSizesFromTheBitmap();
    void tilesOnPixels_data();
    void tilesOnPixels();
    void fillsItsWindow();
    void fixedLookWinsAtCreation();
};

void TestMyPanel::tileSizesFromTheBitmap()
{
    QWidget window;
    TMyPanel panel(&window);
    QCOMPARE(panel.skinWidth(), 389);
    QCOMPARE(panel.skinHeight(), 235);
    QCOMPARE(panel.tileWidth(), 129);
    QCOMPARE(panel.tileHeight(), 78);
    QCOMPARE(panel.caption(), QStringLiteral(" "));
}

void TestMyPanel::tilesOnPixels_data()
{
    // Each row: a client size, a rectangle of the panel that shows one tile
    // (only the part no later tile covers) and where that tile starts in the
    // skin. Columns of the skin: 0 left, 129 middle, 260 right; rows: 0 top,
    // 78 middle, 157 bottom.
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QPoint>("source");
    const QSize main(688, 443);
    QTest::newRow("688x443 top-left") << main << QRect(0, 0, 129, 78) << QPoint(0, 0);
    QTest::newRow("688x443 left edge 78") << main << QRect(0, 78, 129, 78) << QPoint(0, 78);
    QTest::newRow("688x443 left edge 156") << main << QRect(0, 156, 129, 78) << QPoint(0, 78);
    QTest::newRow("688x443 left edge 234") << main << QRect(0, 234, 129, 78) << QPoint(0, 78);
    QTest::newRow("688x443 left edge 312, up to the bottom row")
        << main << QRect(0, 312, 129, 53) << QPoint(0, 78);
    QTest::newRow("688x443 bottom-left at 365") << main << QRect(0, 365, 129, 78) << QPoint(0, 157);
    QTest::newRow("688x443 top edge 129") << main << QRect(129, 0, 129, 78) << QPoint(129, 0);
    QTest::newRow("688x443 top edge 387") << main << QRect(387, 0, 129, 78) << QPoint(129, 0);
    QTest::newRow("688x443 top edge 516, up to the right column")
        << main << QRect(516, 0, 43, 78) << QPoint(129, 0);
    QTest::newRow("688x443 centre 258,156") << main << QRect(258, 156, 129, 78) << QPoint(129, 78);
    QTest::newRow("688x443 bottom edge 258")
        << main << QRect(258, 365, 129, 78) << QPoint(129, 157);
    QTest::newRow("688x443 top-right at 559") << main << QRect(559, 0, 129, 78) << QPoint(260, 0);
    QTest::newRow("688x443 right edge 312") << main << QRect(559, 312, 129, 53) << QPoint(260, 78);
    QTest::newRow("688x443 bottom-right") << main << QRect(559, 365, 129, 78) << QPoint(260, 157);

    // Exactly three tiles each way: the last edge row and column are
    // overdrawn exactly by the bottom row and the right column.
    const QSize exact(387, 234);
    QTest::newRow("387x234 left edge") << exact << QRect(0, 78, 129, 78) << QPoint(0, 78);
    QTest::newRow("387x234 bottom row over the edge at 156")
        << exact << QRect(0, 156, 129, 78) << QPoint(0, 157);
    QTest::newRow("387x234 centre") << exact << QRect(129, 78, 129, 78) << QPoint(129, 78);
    QTest::newRow("387x234 right column over the middle at 258")
        << exact << QRect(258, 0, 129, 78) << QPoint(260, 0);
    QTest::newRow("387x234 bottom edge") << exact << QRect(129, 156, 129, 78) << QPoint(129, 157);
    QTest::newRow("387x234 bottom-right") << exact << QRect(258, 156, 129, 78) << QPoint(260, 157);

    // Lower than a tile: the bottom row, drawn at -28, covers the top row,
    // so the lower 50 rows of the bottom tiles show.
    const QSize low(688, 50);
    QTest::newRow("50 high left") << low << QRect(0, 0, 129, 50) << QPoint(0, 185);
    QTest::newRow("50 high middle") << low << QRect(129, 0, 129, 50) << QPoint(129, 185);
    QTest::newRow("50 high right") << low << QRect(559, 0, 129, 50) << QPoint(260, 185);

    // Narrower than a tile: the right column, drawn at -29, covers the left.
    const QSize narrow(100, 443);
    QTest::newRow("100 wide top") << narrow << QRect(0, 0, 100, 78) << QPoint(289, 0);
    QTest::newRow("100 wide edge") << narrow << QRect(0, 78, 100, 78) << QPoint(289, 78);
    QTest::newRow("100 wide bottom") << narrow << QRect(0, 365, 100, 78) << QPoint(289, 157);
}

void TestMyPanel::tilesOnPixels()
{
    QFETCH(QSize, client);
    QFETCH(QRect, target);
    QFETCH(QPoint, source);
    QWidget window;
    window.resize(client);
    TMyPanel panel(&window);
    QCOMPARE(panel.size(), client);
    const QImage shown = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString mismatch = compareRegion(shown, target, skin(), source);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestMyPanel::fillsItsWindow()
{
    QWidget window;
    window.resize(688, 443);
    auto* panel = new TMyPanel(&window);
    QCOMPARE(panel->geometry(), QRect(0, 0, 688, 443));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(800, 300);
    QTRY_COMPARE(panel->geometry(), QRect(0, 0, 800, 300));

    // Resizing keeps the corners, with the tab and grip, at the corners.
    const QImage shown = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString mismatch =
        compareRegion(shown, QRect(800 - 129, 300 - 78, 129, 78), skin(), QPoint(260, 157));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestMyPanel::fixedLookWinsAtCreation()
{
    QWidget window;
    window.resize(300, 200);
    auto* panel = new TMyPanel(&window);
    // What a window's layout might set; the panel's own look overrides it
    // when its window is made.
    panel->setFont(QFont(QStringLiteral("Arial"), 20, QFont::Normal, true));
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    panel->setPalette(red);
    panel->setEnabled(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(panel->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(panel->font().pixelSize(), 11);
    QVERIFY(panel->font().bold());
    QVERIFY(!panel->font().italic());
    QCOMPARE(panel->palette().color(QPalette::Window), QColor(187, 204, 205));
    QCOMPARE(panel->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QVERIFY(panel->isEnabled());
    QVERIFY(panel->isVisible());

    // Children that do not set their own take it.
    auto* child = new QWidget(panel);
    QCOMPARE(child->font().pixelSize(), 11);
    QVERIFY(child->font().bold());
    QCOMPARE(child->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(child->palette().color(QPalette::Window), QColor(187, 204, 205));
}

QTEST_MAIN(TestMyPanel)
#include "tst_mypanel.moc"
