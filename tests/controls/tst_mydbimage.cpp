// The screen picture control on a real collection file: what the IMAGE column
// holds after each operation, what is shown, and the cases that do nothing.
#include "controls/MyDBImage.h"
#include "support/TestDataModule.h"
#include "toolkit/dataset/Error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

using picture::Kind;

// Each test builds a Card, which adds one family with one cocktail, can store raw bytes in its
// IMAGE column, reopens the data and binds a 200 x 150 control to that column. The test then
// drives the control's file, clear and clipboard operations and checks both what the control shows
// through Picture() and what the column holds. Data-driven rows cover stored column values and
// refused files, and Kind is registered as a metatype so it can be a QTest column type. Failures
// are told apart by exception type: picture::InvalidPicture for a bad stored value, picture::Error
// for file problems, and ds::Error for a column write outside edit.
Q_DECLARE_METATYPE(picture::Kind)

namespace {

// QFINDTESTDATA looks the name up relative to this test's source, in the picture toolkit's fixture
// folder, and yields an empty string when nothing is found.
QString fixturePath(const QString& name)
{
    return QFINDTESTDATA("../toolkit/picture/fixtures/" + name);
}

QByteArray fixture(const QString& name)
{
    QFile file(fixturePath(name));
    // qFatal stops the whole run, so a missing fixture can never be compared as an empty byte
    // array.
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Puts an 8-byte little-endian header in front of the bitmap: two 16-bit words, then a 32-bit
// length. The length is the bitmap's size plus lengthDelta, so a delta of 0 gives a length that
// matches the bytes that follow, and a delta of 4 claims four bytes more than there are.
QByteArray headed(const QByteArray& bitmap, qint64 lengthDelta)
{
    QByteArray header(8, '\0');
    auto* p = reinterpret_cast<uchar*>(header.data());
    qToLittleEndian<quint16>(1, p);
    qToLittleEndian<quint16>(0x0100, p + 2);
    qToLittleEndian<quint32>(quint32(bitmap.size() + lengthDelta), p + 4);
    return header + bitmap;
}

// One family with one cocktail, and a picture control bound to its IMAGE.
struct Card {
    // Members are built in declaration order, so the data module exists before the control, and
    // the control is destroyed first.
    TestDataModule t;
    TMyDBImage image;
    double cocktail = 0;

    explicit Card(const QByteArray& stored = {})
    {
        const double family = t.addFamily("Rhum");
        cocktail = t.addCocktail(family, "Mojito");
        // The update goes through SQL and not through the dataset, so reopen is needed for the
        // dataset to read the new value.
        if (!stored.isEmpty())
            t.exec("update RECETTES set IMAGE = :IMAGE where IDRECETTE = :ID",
                   {{"IMAGE", stored}, {"ID", cocktail}});
        t.reopen();
        image.resize(200, 150);
        // Binding reads the current record, so a bad stored value raises here, inside the
        // constructor; columnValues relies on that.
        image.setDataSource(t.dm().DSRECETTES);
        image.setDataField("IMAGE");
    }
    ds::Query& recettes() { return *t.dm().IBRECETTES; }
    ds::Field& column() { return recettes().fieldByName("IMAGE"); }
    void edit() { recettes().edit(); }
};

void putImageOnClipboard()
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    QGuiApplication::clipboard()->setImage(image);
}

} // namespace

class TestMyDBImage : public QObject {
    Q_OBJECT
private slots:
    void jpegFileStoredByteForByte();
    void bitmapFileStoredAsJpeg();
    void columnValues_data();
    void columnValues();
    void emptyAndClearedColumn();
    void iconAndMetafileClearTheColumn_data();
    void iconAndMetafileClearTheColumn();
    void unreadableFilesAreRefused_data();
    void unreadableFilesAreRefused();
    void fileErrorsReachTheCaller();
    void pasteStoresJpeg();
    void pasteWithOnlyTextDoesNothing();
    void cutCopiesThenClears();
    void readOnlyCutAndPasteDoNothing();
    void closedDatasetKeepsLastPicture();
    void postingAsksNothing();
    void paintsCentred();
};

void TestMyDBImage::jpegFileStoredByteForByte()
{
    Card card;
    card.edit();
    // A JPEG file is stored unchanged: the column holds exactly the file's bytes.
    card.image.LoadFromFile(fixturePath("photo.jpg"));
    QCOMPARE(card.image.Picture().kind(), Kind::Jpeg);
    QCOMPARE(card.column().asBytes(), fixture("photo.jpg"));

    // Through the database and back.
    card.recettes().post();
    // restart reloads from the database, so the new control reads what was posted and not what is
    // cached in memory.
    card.t.restart();
    TMyDBImage again;
    again.setDataSource(card.t.dm().DSRECETTES);
    again.setDataField("IMAGE");
    QCOMPARE(again.Picture().data(), fixture("photo.jpg"));

    QTemporaryDir dir;
    again.SaveToFile(dir.filePath("saved.jpeg"));
    QFile saved(dir.filePath("saved.jpeg"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), fixture("photo.jpg"));
}

void TestMyDBImage::bitmapFileStoredAsJpeg()
{
    Card card;
    card.edit();
    card.image.LoadFromFile(fixturePath("rgb24.bmp"));
    // Shown at once as the JPEG it was stored as.
    const picture::Picture& shown = card.image.Picture();
    QCOMPARE(shown.kind(), Kind::Jpeg);
    QCOMPARE(shown.size(), QSize(64, 48));
    QVERIFY(shown.data().startsWith("\xFF\xD8"));
    QCOMPARE(card.column().asBytes(), shown.data());
    // The expected bytes come from the same bitmap reader and JPEG encoder, so the stored JPEG
    // must be identical to theirs, not just similar.
    QCOMPARE(shown.data(), picture::jpeg::encode(picture::bmp::read(fixture("rgb24.bmp"))));
}

void TestMyDBImage::columnValues_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("error");
    const QByteArray bmp = fixture("rgb24.bmp");
    const QString bad = "Bitmap image is not valid";
    QTest::newRow("jpeg") << fixture("photo.jpg") << Kind::Jpeg << QString();
    QTest::newRow("bitmap with matching header") << headed(bmp, 0) << Kind::Bitmap << QString();
    QTest::newRow("bitmap without header") << bmp << Kind::Bitmap << QString();
    // The header claims 4 more bytes than follow, so the value is refused even though the bitmap
    // behind it is valid.
    QTest::newRow("header with wrong length") << headed(bmp, 4) << Kind::Empty << bad;
    QTest::newRow("too short") << QByteArray("BM") << Kind::Empty << bad;
    // Only a start marker and an end marker, with no image between them: the reader reports
    // JERR_NO_IMAGE, and the message carries that code's number.
    QTest::newRow("undecodable jpeg") << QByteArray::fromHex("FFD8FFD9") << Kind::Empty
                                      << "JPEG error #" + QString::number(JERR_NO_IMAGE);
}

void TestMyDBImage::columnValues()
{
    QFETCH(QByteArray, stored);
    QFETCH(Kind, kind);
    QFETCH(QString, error);
    // The error reaches whatever showed the record: here, binding the control.
    try {
        Card card(stored);
        QVERIFY2(error.isEmpty(), "no error raised");
        QCOMPARE(card.image.Picture().kind(), kind);
        QCOMPARE(card.image.Picture().size(), QSize(64, 48));
    } catch (const picture::InvalidPicture& e) {
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }

    // Moving onto the record raises it too, and leaves the picture empty.
    if (!error.isEmpty()) {
        Card card;
        // The second cocktail is put in the family the dataset is on, so the two records can be
        // stepped through with next.
        const double other =
            card.t.addCocktail(card.t.dm().IBFAMILLE->fieldByName("IDFAMILLE").asFloat(), "Zombie");
        card.t.exec("update RECETTES set IMAGE = :IMAGE where IDRECETTE = :ID",
                    {{"IMAGE", fixture("photo.jpg")}, {"ID", card.cocktail}});
        card.t.exec("update RECETTES set IMAGE = :IMAGE where IDRECETTE = :ID",
                    {{"IMAGE", stored}, {"ID", other}});
        card.t.reopen(); // on Mojito, the first by name
        QCOMPARE(card.image.Picture().kind(), Kind::Jpeg);
        // Stepping from the good record onto the bad one raises, and the control must not keep
        // showing the previous JPEG.
        QVERIFY_THROWS_EXCEPTION(picture::InvalidPicture, card.recettes().next());
        QVERIFY(card.image.Picture().isEmpty());
    }
}

void TestMyDBImage::emptyAndClearedColumn()
{
    Card card;
    QVERIFY(card.image.Picture().isEmpty());
    card.edit();
    card.image.LoadFromFile(fixturePath("photo.jpg"));
    // Clearing after a load leaves the column null, and it stays empty after post and refresh.
    card.image.ClearPicture();
    QVERIFY(card.image.Picture().isEmpty());
    QVERIFY(card.column().isNull());
    card.recettes().post();
    card.recettes().refresh();
    QVERIFY(card.image.Picture().isEmpty());
}

void TestMyDBImage::iconAndMetafileClearTheColumn_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("icon") << "icon.ico" << Kind::Icon;
    QTest::newRow("metafile") << "drawing.wmf" << Kind::Metafile;
}

void TestMyDBImage::iconAndMetafileClearTheColumn()
{
    QFETCH(QString, file);
    QFETCH(Kind, kind);
    // The column starts with a JPEG; loading an icon or a metafile nulls it, so the old JPEG is
    // not kept behind the new picture either.
    Card card(fixture("photo.jpg"));
    card.edit();
    card.image.LoadFromFile(fixturePath(file));
    QCOMPARE(card.image.Picture().kind(), kind); // shown...
    QVERIFY(card.column().isNull());             // ...but not stored
}

// A file that cannot be read as a picture is refused with a message that
// names it and says why; the picture shown stays the one the column holds.
void TestMyDBImage::unreadableFilesAreRefused_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    const QString unreadableJpeg = QStringLiteral("n'est pas une image JPEG lisible");
    const QByteArray jpeg = fixture("large.jpg");
    QTest::newRow("png") << "photo.png" << fixture("photo.png")
                         << "seules les images JPEG (.jpg, .jpeg), BMP (.bmp)";
    QTest::newRow("damaged bitmap")
        << "photo.bmp" << fixture("photo.jpg") << "n'est pas une image BMP lisible";
    QTest::newRow("bitmap named jpg") << "rgb24.jpg" << fixture("rgb24.bmp") << unreadableJpeg;
    QTest::newRow("enhanced metafile")
        << "drawing.emf" << fixture("drawing.wmf") << "métafichier amélioré (.emf)";
    QTest::newRow("text named jpg")
        << "recette.jpg" << QByteArray("Rhum blanc\nCitron vert\n") << unreadableJpeg;
    QTest::newRow("empty jpg") << "vide.jpg" << QByteArray() << "est vide";
    QTest::newRow("JPEG cut in half")
        << "coupe.jpg" << jpeg.left(jpeg.size() / 2) << unreadableJpeg;
    QTest::newRow("JPEG with a piece missing in the middle")
        << "abime.jpeg" << jpeg.left(jpeg.size() / 2) + jpeg.mid(jpeg.size() / 2 + 500)
        << unreadableJpeg;
}

void TestMyDBImage::unreadableFilesAreRefused()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    QTemporaryDir dir;
    // The file name alone chooses the reader, whatever the bytes are. For example, rgb24.jpg holds
    // a BMP but is read as a JPEG and refused as an unreadable JPEG.
    const QString path = dir.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    Card card(fixture("photo.jpg"));
    card.edit();
    try {
        card.image.LoadFromFile(path);
        QFAIL("an unreadable file was taken");
    } catch (const picture::InvalidPicture&) {
        QFAIL("not a valid picture must reach the caller as a reason it can show");
    } catch (const picture::Error& e) {
        const QString text = QString::fromUtf8(e.what());
        // The path must appear between French guillemets with their spaces, and the text must end
        // with the sentence saying the picture has not changed.
        QVERIFY2(text.contains(QStringLiteral("« %1 »").arg(path)), qPrintable(text));
        QVERIFY2(text.contains(says), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("L'illustration n'a pas changé.")), qPrintable(text));
    }
    // The screen and the column agree: both still the stored picture.
    QCOMPARE(card.image.Picture().kind(), Kind::Jpeg);
    QCOMPARE(card.image.Picture().data(), fixture("photo.jpg"));
    QCOMPARE(card.column().asBytes(), fixture("photo.jpg"));
    // After post and a reload, the stored bytes are still the original JPEG, so the refused file
    // wrote nothing.
    card.recettes().post();
    card.t.restart();
    QCOMPARE(card.column().asBytes(), fixture("photo.jpg"));
}

void TestMyDBImage::fileErrorsReachTheCaller()
{
    Card card(fixture("photo.jpg"));
    card.edit();
    QVERIFY_THROWS_EXCEPTION(picture::Error, card.image.LoadFromFile("/nonexistent/x.jpg"));
    QCOMPARE(card.image.Picture().kind(), Kind::Jpeg); // left as it was
    QVERIFY_THROWS_EXCEPTION(picture::Error, card.image.SaveToFile("/nonexistent/x.jpg"));

    // A column write outside edit or insert: the dataset's error, after the
    // picture has changed.
    card.recettes().cancel();
    QVERIFY_THROWS_EXCEPTION(ds::Error, card.image.LoadFromFile(fixturePath("rgb24.bmp")));
    QCOMPARE(card.image.Picture().size(), QSize(64, 48));
    QCOMPARE(card.column().asBytes(), fixture("photo.jpg"));

    // No picture shown: no file written.
    card.edit();
    card.image.ClearPicture();
    QTemporaryDir dir;
    // With no picture shown, SaveToFile raises nothing and creates no file.
    card.image.SaveToFile(dir.filePath("none.jpg"));
    QVERIFY(!QFile::exists(dir.filePath("none.jpg")));
}

void TestMyDBImage::pasteStoresJpeg()
{
    Card card;
    putImageOnClipboard();
    // Browsing: the paste puts the record into edit itself.
    card.image.PasteFromClipboard();
    QCOMPARE(card.recettes().state(), ds::State::Edit);
    QCOMPARE(card.image.Picture().kind(), Kind::Jpeg);
    QCOMPARE(card.image.Picture().size(), QSize(30, 20));
    QVERIFY(card.column().asBytes().startsWith("\xFF\xD8"));
    QCOMPARE(card.column().asBytes(), card.image.Picture().data());
}

void TestMyDBImage::pasteWithOnlyTextDoesNothing()
{
    Card card(fixture("photo.jpg"));
    // Only text on the clipboard: nothing is pasted, and the record does not enter edit.
    QGuiApplication::clipboard()->setText("Mojito");
    card.image.PasteFromClipboard();
    QCOMPARE(card.recettes().state(), ds::State::Browse);
    QCOMPARE(card.image.Picture().data(), fixture("photo.jpg"));
    QCOMPARE(card.column().asBytes(), fixture("photo.jpg"));
}

void TestMyDBImage::cutCopiesThenClears()
{
    Card card(fixture("photo.jpg"));
    // Text is put on the clipboard first, so the bitmap found afterwards can only come from the
    // cut.
    QGuiApplication::clipboard()->setText("Mojito");
    card.image.CutToClipboard();
    QVERIFY(picture::clipboardHasBitmap());
    QCOMPARE(picture::clipboardBitmap().size(), QSize(64, 48));
    QVERIFY(card.image.Picture().isEmpty());
    QVERIFY(card.column().isNull());

    // Copy leaves everything in place; with nothing shown it does nothing.
    card.recettes().cancel();
    QGuiApplication::clipboard()->setText("Mojito");
    card.image.CopyToClipboard();
    QVERIFY(picture::clipboardHasBitmap());
    QCOMPARE(card.column().asBytes(), fixture("photo.jpg"));
    card.edit();
    card.image.ClearPicture();
    // The text is put back before the copy, so finding it afterwards shows that a copy with
    // nothing shown left the clipboard alone.
    QGuiApplication::clipboard()->setText("Mojito");
    card.image.CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Mojito"));
}

void TestMyDBImage::readOnlyCutAndPasteDoNothing()
{
    Card card(fixture("photo.jpg"));
    // Read-only blocks cut and paste whether the record is in browse or in edit; the clipboard,
    // the column and the picture all stay as they were.
    card.image.setReadOnly(true);
    QGuiApplication::clipboard()->setText("Mojito");
    card.image.CutToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Mojito"));
    QCOMPARE(card.image.Picture().kind(), Kind::Jpeg);

    putImageOnClipboard();
    card.image.PasteFromClipboard();
    QCOMPARE(card.recettes().state(), ds::State::Browse);
    QCOMPARE(card.image.Picture().data(), fixture("photo.jpg"));

    card.edit(); // even with the record in edit
    card.image.PasteFromClipboard();
    card.image.CutToClipboard();
    QCOMPARE(card.column().asBytes(), fixture("photo.jpg"));
    QCOMPARE(card.image.Picture().data(), fixture("photo.jpg"));
}

void TestMyDBImage::closedDatasetKeepsLastPicture()
{
    Card card(fixture("photo.jpg"));
    card.recettes().close();
    QCOMPARE(card.image.Picture().data(), fixture("photo.jpg"));
    // Binding the field again while the dataset is closed leaves the last picture shown.
    card.image.setDataField("IMAGE"); // nothing bound: still nothing happens
    QCOMPARE(card.image.Picture().kind(), Kind::Jpeg);
}

// The picture is written when it changes; posting asks the control nothing,
// so a later change of the column by other means is what gets stored.
void TestMyDBImage::postingAsksNothing()
{
    Card card;
    card.edit();
    card.image.LoadFromFile(fixturePath("photo.jpg"));
    // Clearing the column directly is seen by the control at once, and the post stores that null,
    // not the loaded JPEG.
    card.column().clear();
    QVERIFY(card.image.Picture().isEmpty()); // the change shows
    card.recettes().post();
    // The card holds one cocktail, so a count of 1 means its IMAGE was stored as null.
    QVERIFY(card.t.scalar("select count(*) from RECETTES where IMAGE is null").toInt() == 1);
}

void TestMyDBImage::paintsCentred()
{
    // The bitmap is stored without a header, which columnValues shows is accepted as a Bitmap.
    Card card(fixture("rgb24.bmp"));
    card.image.setCenter(true);
    const QImage shown = card.image.grab().toImage();
    const QImage& picture = card.image.Picture().image();
    // 200 x 150 control, 64 x 48 picture: placed at (68, 51).
    QCOMPARE(shown.pixelColor(68 + 10, 51 + 7), picture.pixelColor(10, 7));
    QCOMPARE(shown.pixelColor(68 + 63, 51 + 47), picture.pixelColor(63, 47));

    card.image.setStretch(true);
    card.image.setProportional(true);
    const QImage stretched = card.image.grab().toImage();
    // 64 x 48 scaled to 200 x 150 exactly: the corners match the picture's.
    QCOMPARE(stretched.pixelColor(0, 0), picture.pixelColor(0, 0));
    QCOMPARE(stretched.pixelColor(199, 149), picture.pixelColor(63, 47));

    // AutoSize outside a layout: the control takes the picture's size.
    card.image.setAutoSize(true);
    QCOMPARE(card.image.size(), QSize(64, 48));
}

QTEST_MAIN(TestMyDBImage)
#include "tst_mydbimage.moc"
