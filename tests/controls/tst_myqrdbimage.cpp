// The report's picture element on a real collection file: which column values
// print, and where the picture goes in its frame.
#include "controls/MyQRDBImage.h"
#include "support/TestDataModule.h"

#include <QPainter>
#include <QtEndian>
#include <QtTest>

using picture::Kind;

// Registering picture::Kind as a metatype lets the data columns and QFETCH below carry it. Without
// it, addColumn<Kind> does not compile.
Q_DECLARE_METATYPE(picture::Kind)

namespace {

// Finds the file next to the picture toolkit's fixtures through QFINDTESTDATA, so the path holds
// wherever the test runs from. A missing file stops the whole run with qFatal instead of failing a
// single row.
QByteArray fixture(const QString& name)
{
    QFile file(QFINDTESTDATA("../toolkit/picture/fixtures/" + name));
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Puts the bitmap behind an 8-byte little-endian header: two 16-bit fields, then the bitmap's byte
// count as a 32-bit field. For a 1000-byte bitmap the result is 1008 bytes, and bytes 4 to 7 hold
// 1000. The "bitmap behind the header" row expects the element to find the bitmap there.
QByteArray headed(const QByteArray& bitmap)
{
    QByteArray header(8, '\0');
    auto* p = reinterpret_cast<uchar*>(header.data());
    qToLittleEndian<quint16>(1, p);
    qToLittleEndian<quint16>(0x0100, p + 2);
    qToLittleEndian<quint32>(quint32(bitmap.size()), p + 4);
    return header + bitmap;
}

// Two cocktails, "Mojito" holding `first` and "Zombie" holding `second`,
// with the element bound to IMAGE as the printed card binds it.
struct Report {
    TestDataModule t;
    TMyQRDBImage element;

    // The order matters. The rows are written first, then reopen() makes the dataset read them,
    // and binding comes last. The tests expect the bound element to show Mojito's value at once
    // and Zombie's after next().
    Report(const QByteArray& first, const QByteArray& second = {})
    {
        const double family = t.addFamily("Rhum");
        store(t.addCocktail(family, "Mojito"), first);
        store(t.addCocktail(family, "Zombie"), second);
        t.reopen();
        element.setAutoSize(true);
        element.setCenter(true);
        element.setStretch(true);
        element.setDataSource(t.dm().DSRECETTES);
        element.setDataField("IMAGE");
    }
    void store(double id, const QByteArray& value)
    {
        // An empty value writes nothing, so the "no value" row and a Report built without a second
        // value leave IMAGE as addCocktail created it.
        if (!value.isEmpty())
            t.exec("update RECETTES set IMAGE = :IMAGE where IDRECETTE = :ID",
                   {{"IMAGE", value}, {"ID", id}});
    }
};

} // namespace

class TestMyQRDBImage : public QObject {
    Q_OBJECT
private slots:
    void columnValues_data();
    void columnValues();
    void undecodableJpegReachesTheCaller();
    void followsTheRecord();
    void placement_data();
    void placement();
    void printsInItsFrame();
};

void TestMyQRDBImage::columnValues_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("jpeg") << fixture("photo.jpg") << Kind::Jpeg;
    QTest::newRow("bitmap") << fixture("pal8.bmp") << Kind::Bitmap;
    QTest::newRow("bitmap behind the header") << headed(fixture("rgb24.bmp")) << Kind::Bitmap;
    QTest::newRow("not a bitmap: prints nothing") << QByteArray("Mojito") << Kind::Empty;
    QTest::newRow("no value") << QByteArray() << Kind::Empty;
}

void TestMyQRDBImage::columnValues()
{
    QFETCH(QByteArray, stored);
    QFETCH(Kind, kind);
    Report report(stored);
    QCOMPARE(report.element.Picture().kind(), kind);
    QCOMPARE(report.element.image().isNull(), kind == Kind::Empty);
    // Every fixture used here is a 64 x 48 picture. A JPEG must come out exactly as a direct
    // decode of the stored bytes, so the element changes none of its pixels.
    if (kind != Kind::Empty) QCOMPARE(report.element.image().size(), QSize(64, 48));
    if (kind == Kind::Jpeg) QCOMPARE(report.element.image(), picture::jpeg::decode(stored));
}

void TestMyQRDBImage::undecodableJpegReachesTheCaller()
{
    Report report(fixture("photo.jpg"), QByteArray::fromHex("FFD8FFD9"));
    // Zombie holds bytes that picture decoding rejects. Moving to it must let InvalidPicture leave
    // next() for the caller, and the element is then left with no image rather than Mojito's.
    QVERIFY_THROWS_EXCEPTION(picture::InvalidPicture, report.t.dm().IBRECETTES->next());
    QVERIFY(report.element.image().isNull());
}

void TestMyQRDBImage::followsTheRecord()
{
    Report report(fixture("photo.jpg"), fixture("rgb24.bmp"));
    QCOMPARE(report.element.Picture().kind(), Kind::Jpeg);
    report.t.dm().IBRECETTES->next();
    QCOMPARE(report.element.Picture().kind(), Kind::Bitmap);
    // Closing the dataset and calling ShowBlob with nothing to read both leave the last picture in
    // place.
    report.t.dm().IBRECETTES->close(); // nothing bound: the picture stays
    QCOMPARE(report.element.Picture().kind(), Kind::Bitmap);
    report.element.ShowBlob();
    QCOMPARE(report.element.Picture().kind(), Kind::Bitmap);
}

void TestMyQRDBImage::placement_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRectF>("expected");
    // The printed card's frame: 57.4 x 84.9 mm at (114.3, 57.1).
    const QSizeF wide(80, 40), small(20, 30);
    // Worked cases against the frame. With all three flags, the 80 x 40 picture is scaled to the
    // frame's width, 57.4, so its height is 57.4 * 40 / 80 = 28.7, and it is centred down the
    // frame. The 20 x 30 picture is scaled to the height, 84.9, so its width is 84.9 * 20 / 30 =
    // 56.6, and it is centred across. Without stretch, auto-size keeps the own size even though 80
    // exceeds the frame's 57.4.
    QTest::newRow("all three, wide picture")
        << wide << true << true << true << QRectF(114.3, 57.1 + (84.9 - 28.7) / 2, 57.4, 28.7);
    QTest::newRow("all three, small picture grows to the frame's height")
        << small << true << true << true << QRectF(114.3 + (57.4 - 56.6) / 2, 57.1, 56.6, 84.9);
    QTest::newRow("auto-size and stretch, top left")
        << wide << true << false << true << QRectF(114.3, 57.1, 57.4, 28.7);
    QTest::newRow("stretch alone fills")
        << wide << false << true << true << QRectF(114.3, 57.1, 57.4, 84.9);
    QTest::newRow("auto-size alone, own size")
        << wide << true << true << false << QRectF(114.3, 57.1, 80, 40);
    QTest::newRow("centred at own size")
        << small << false << true << false
        << QRectF(114.3 + (57.4 - 20) / 2, 57.1 + (84.9 - 30) / 2, 20, 30);
    QTest::newRow("none: own size, top left")
        << wide << false << false << false << QRectF(114.3, 57.1, 80, 40);
}

void TestMyQRDBImage::placement()
{
    QFETCH(QSizeF, picture);
    QFETCH(bool, autoSize);
    QFETCH(bool, center);
    QFETCH(bool, stretch);
    QFETCH(QRectF, expected);
    // placePicture is static, so the placement is checked with no data behind it.
    const QRectF r = TMyQRDBImage::placePicture(picture, QRectF(114.3, 57.1, 57.4, 84.9), autoSize,
                                                center, stretch);
    // Each coordinate is compared within 1e-6, so sums such as 57.1 + 28.1 pass despite floating
    // rounding. On failure the message shows the rectangle actually returned.
    QVERIFY2(std::abs(r.x() - expected.x()) < 1e-6 && std::abs(r.y() - expected.y()) < 1e-6 &&
                 std::abs(r.width() - expected.width()) < 1e-6 &&
                 std::abs(r.height() - expected.height()) < 1e-6,
             qPrintable(
                 QString("got %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
}

void TestMyQRDBImage::printsInItsFrame()
{
    Report report(fixture("rgb24.bmp"));
    // 64 x 48 pixels at screen resolution; the frame is 40 x 40 mm at (5, 5).
    const QRectF frame(5, 5, 40, 40);
    // The 64 x 48 picture in the 40 x 40 frame, with the Report's three flags set, takes the
    // frame's width, 40, and 40 * 48 / 64 = 30 for its height. That leaves 5 mm above and below
    // it.
    const QRectF r = report.element.DrawRect(frame);
    QCOMPARE(r.width(), 40.0);
    QCOMPARE(r.height(), 30.0);

    // A page at 4 pixels per millimetre.
    QImage page(200, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // At 4 pixels per millimetre the frame covers pixels 20 to 180. Its centre, (25, 25) mm,
        // is pixel (100, 100), and the test compares that with the picture's centre pixel (32,
        // 24). The tolerance of 40 allows for smoothing when the picture is scaled. Pixel row 22
        // is 5.5 mm, inside the frame but above the picture, which starts at 10 mm. Pixel (10, 10)
        // is 2.5 mm, outside the frame.
        painter.scale(4, 4);
        report.element.Print(painter, frame);
    }
    const QImage& picture = report.element.image();
    // The picture's centre lands on the frame's centre; nothing above the
    // picture inside the frame, nothing outside the frame.
    const QColor middle = page.pixelColor(100, 100);
    const QColor expected = picture.pixelColor(32, 24);
    QVERIFY(std::abs(middle.red() - expected.red()) < 40);
    QCOMPARE(page.pixelColor(100, 22), QColor(Qt::white)); // above the picture, in the frame
    QCOMPARE(page.pixelColor(10, 10), QColor(Qt::white));  // outside the frame
}

QTEST_MAIN(TestMyQRDBImage)
#include "tst_myqrdbimage.moc"
