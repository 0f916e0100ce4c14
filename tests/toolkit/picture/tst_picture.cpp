// The picture library: column values, bitmap layouts, the JPEG codec, picture
// files and the clipboard, on fixtures written by ImageMagick and cjpeg.
#include "toolkit/picture/Picture.h"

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
using picture::Picture;

// Registers Kind with Qt's meta-type system, which addColumn<Kind> and QFETCH need before rows can
// carry it.
Q_DECLARE_METATYPE(picture::Kind)

namespace {

// Finds the file with QFINDTESTDATA. A missing or unreadable fixture stops the whole run through
// qFatal instead of failing one row, since nearly every case builds on fixtures.
QByteArray fixture(const QString& name)
{
    QFile file(QFINDTESTDATA("fixtures/" + name));
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Puts an 8-byte little-endian header before the bitmap: a 16-bit count at offset 0, a 16-bit kind
// at 2 and a 32-bit length at 4. With the defaults the header agrees with what follows; each
// argument lets one field disagree.
QByteArray withHeader(const QByteArray& bitmap, quint16 count = 1, quint16 kind = 0x0100,
                      qint64 lengthDelta = 0)
{
    // Zero-filled, so every byte not written below stays zero.
    QByteArray header(8, '\0');
    auto* p = reinterpret_cast<uchar*>(header.data());
    qToLittleEndian<quint16>(count, p);
    qToLittleEndian<quint16>(kind, p + 2);
    // The length is the bitmap's own size plus lengthDelta. For example, a 9000-byte bitmap with a
    // delta of -1 gets 8999, one short of the bytes that follow.
    qToLittleEndian<quint32>(quint32(bitmap.size() + lengthDelta), p + 4);
    return header + bitmap;
}

// Pixels as 32-bit ARGB, so pictures of different formats compare.
QImage argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Mean absolute difference of the colour channels.
double difference(const QImage& a, const QImage& b)
{
    // Both sides are converted first, so an indexed picture can be compared with an RGB888 one
    // pixel by pixel.
    const QImage x = argb(a), y = argb(b);
    // A size mismatch returns 1e9, far above any tolerance the callers use, so the check fails
    // instead of reading pixels out of range.
    if (x.size() != y.size()) return 1e9;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    // The sum is averaged over three channels of every pixel, giving a value on the 0–255 scale. A
    // picture whose red alone is off by 6 everywhere scores 2. Alpha is ignored.
    return sum / (3.0 * x.width() * x.height());
}

// The text the library is expected to throw for a libjpeg message code, so rows can name codes
// from jerror.h.
QString jpegError(int code)
{
    return QStringLiteral("JPEG error #%1").arg(code);
}

// The single message expected for every rejected bitmap, whatever check rejected it.
const QString kBadBitmap = QStringLiteral("Bitmap image is not valid");

// A 24-bit bitmap turned into its top-down form: rows reversed, height negated.
QByteArray topDown(const QByteArray& bottomUp)
{
    // Starting from a copy keeps the headers and palette; only the pixel rows and the height field
    // change.
    QByteArray out = bottomUp;
    const auto* p = reinterpret_cast<const uchar*>(bottomUp.constData());
    // 18, 22 and 10 are the standard BMP offsets of width, height and the start of pixel data.
    const qint32 width = qFromLittleEndian<qint32>(p + 18);
    const qint32 height = qFromLittleEndian<qint32>(p + 22);
    const quint32 bits = qFromLittleEndian<quint32>(p + 10);
    // Rows are padded to a multiple of 4 bytes. Width 64 gives (1536 + 31) / 32 * 4 = 192 bytes.
    // Width 5 gives 16 bytes, not 15.
    const int stride = (width * 24 + 31) / 32 * 4;
    // Output row r takes input row height - 1 - r. This assumes a positive height, that is, a
    // bottom-up input.
    for (int row = 0; row < height; ++row)
        std::memcpy(out.data() + bits + row * stride,
                    bottomUp.constData() + bits + (height - 1 - row) * stride, size_t(stride));
    // A negative height tells readers that the rows run top-down. The picture they show is
    // unchanged even though the stored order is reversed.
    qToLittleEndian<qint32>(-height, reinterpret_cast<uchar*>(out.data()) + 22);
    return out;
}

// A 4 x 2 RLE4 bitmap with a 16-colour palette, built byte by byte.
QByteArray rle4Bitmap()
{
    // In RLE4, "04 12" is an encoded run of four pixels alternating nibbles 1 and 2. "00 04" opens
    // an absolute run of four pixels packed into two bytes, already word-aligned, so no pad byte
    // follows.
    const QByteArray runs = QByteArray::fromHex("04 12"     // row 0: 1 2 1 2
                                                "0000"      // end of line
                                                "0004 3456" // row 1: 3 4 5 6 one by one
                                                "0001");    // end of picture
    QByteArray palette;
    // Entry i is four bytes in BGRX order with only blue set, to i * 16. The sixteen indices
    // therefore map to distinct colours, from 0 to 240.
    for (int i = 0; i < 16; ++i)
        palette += QByteArray::fromHex("00000000").replace(0, 1, QByteArray(1, char(i * 16)));
    // Info header: size 40, width 4, height 2 (positive, so bottom-up), one plane, 4 bits per
    // pixel and compression 2. The image size and colour-count fields stay zero.
    QByteArray info(40, '\0');
    auto* p = reinterpret_cast<uchar*>(info.data());
    qToLittleEndian<quint32>(40, p);
    qToLittleEndian<qint32>(4, p + 4);
    qToLittleEndian<qint32>(2, p + 8);
    qToLittleEndian<quint16>(1, p + 12);
    qToLittleEndian<quint16>(4, p + 14);
    qToLittleEndian<quint32>(2, p + 16); // RLE4
    // Only the 'BM' signature and the pixel offset (14 + 40 + 64 = 118) are filled in. The
    // file-size field stays zero, and both this library's reader and Qt's must accept that.
    QByteArray file(14, '\0');
    file[0] = 'B', file[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + 40 + palette.size()),
                             reinterpret_cast<uchar*>(file.data()) + 10);
    return file + info + palette + runs;
}

} // namespace

// Each private slot is one QtTest case. A slot ending in _data supplies the rows, and QtTest runs
// the matching case once per row.
class TestPicture : public QObject {
    Q_OBJECT
private slots:
    void columnValue_data();
    void columnValue();
    void bitmapLayouts_data();
    void bitmapLayouts();
    void runLength4();
    void damagedBitmaps_data();
    void damagedBitmaps();
    void bitmapWriteReadsBack_data();
    void bitmapWriteReadsBack();
    void encodeMatchesLibjpegTool();
    void storedBitmapBecomesJpeg();
    void decodeErrors_data();
    void decodeErrors();
    void truncatedJpegKeepsWhatWasRead();
    void damagedJpegFilesAreRefused_data();
    void damagedJpegFilesAreRefused();
    void cmykJpeg();
    void loadFromFile_data();
    void loadFromFile();
    void saveGivesOwnFormat();
    void saveErrorsReachCaller();
    void clipboard();
};

// An empty error column means readColumnValue must succeed with the given kind. Otherwise it must
// throw exactly that message. The header rows make each header field wrong in turn.
void TestPicture::columnValue_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("error");

    const QByteArray jpeg = fixture("photo.jpg");
    const QByteArray bmp = fixture("rgb24.bmp");
    QTest::newRow("jpeg") << jpeg << Kind::Jpeg << QString();
    QTest::newRow("bitmap, no header") << bmp << Kind::Bitmap << QString();
    QTest::newRow("bitmap, matching header") << withHeader(bmp) << Kind::Bitmap << QString();
    QTest::newRow("header, wrong length")
        << withHeader(bmp, 1, 0x0100, -1) << Kind::Empty << kBadBitmap;
    QTest::newRow("header, wrong count") << withHeader(bmp, 2) << Kind::Empty << kBadBitmap;
    QTest::newRow("header, wrong kind") << withHeader(bmp, 1, 0x0200) << Kind::Empty << kBadBitmap;
    // A header with nothing behind it counts as no picture, just like an empty value, and raises
    // no error.
    QTest::newRow("header with nothing behind") << withHeader({}) << Kind::Empty << QString();
    // Four bytes starting with BM are too short for any header and must be reported as a bad
    // bitmap, not as empty.
    QTest::newRow("too short for a header")
        << QByteArray("BM\x01\x00", 4) << Kind::Empty << kBadBitmap;
    // A single FF byte is not enough to be taken as JPEG, so it falls through to the bitmap check.
    QTest::newRow("one byte FF is not JPEG") << QByteArray("\xFF", 1) << Kind::Empty << kBadBitmap;
    QTest::newRow("text") << QByteArray("Mojito") << Kind::Empty << kBadBitmap;
    QTest::newRow("no value") << QByteArray() << Kind::Empty << QString();
}

// If the call returns, the row must have expected no error. If it throws, only the message is
// compared. Every non-empty fixture used here is 64 × 48.
void TestPicture::columnValue()
{
    QFETCH(QByteArray, value);
    QFETCH(Kind, kind);
    QFETCH(QString, error);
    try {
        const Picture p = picture::readColumnValue(value);
        QVERIFY2(error.isEmpty(), "no error raised");
        QCOMPARE(p.kind(), kind);
        if (kind != Kind::Empty) QCOMPARE(p.size(), QSize(64, 48));
        if (kind == Kind::Jpeg) QCOMPARE(p.data(), value); // kept byte for byte
    } catch (const picture::InvalidPicture& e) {
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
}

// Each row gives the QImage format the library must produce and the mean channel difference
// allowed against Qt's reader. The palette layouts, RLE8 included, must stay indexed.
void TestPicture::bitmapLayouts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<double>("tolerance");
    for (const char* name : {"mono.bmp", "pal4.bmp", "pal8.bmp", "rle8.bmp"})
        QTest::newRow(name) << fixture(name) << QImage::Format_Indexed8 << 0.0;
    QTest::newRow("rgb24.bmp") << fixture("rgb24.bmp") << QImage::Format_RGB888 << 0.0;
    QTest::newRow("rgb24 top-down")
        << topDown(fixture("rgb24.bmp")) << QImage::Format_RGB888 << 0.0;
    // Qt widens 5 bits to 8 by a shift (31 -> 248); we scale (31 -> 255).
    QTest::newRow("rgb565.bmp") << fixture("rgb565.bmp") << QImage::Format_RGB32 << 4.0;
    QTest::newRow("argb32.bmp") << fixture("argb32.bmp") << QImage::Format_ARGB32 << 0.0;
}

// Qt's own bitmap reader is the independent judge of the pixels.
void TestPicture::bitmapLayouts()
{
    // Exact rows compare after conversion to ARGB32, so only the pixel values must match Qt's
    // reader. The format is checked on its own.
    QFETCH(QByteArray, file);
    QFETCH(QImage::Format, format);
    QFETCH(double, tolerance);
    const QImage ours = picture::bmp::read(file);
    const QImage qts = QImage::fromData(file, "BMP");
    // Comparing against a null image would prove nothing, so Qt must have read the file first.
    QVERIFY(!qts.isNull());
    QCOMPARE(ours.format(), format);
    QCOMPARE(ours.size(), QSize(64, 48));
    if (tolerance == 0)
        QCOMPARE(argb(ours), argb(qts));
    else
        QVERIFY(difference(ours, qts) <= tolerance);
}

void TestPicture::runLength4()
{
    // The bitmap is built in code, because the row data must be exactly the runs described in
    // rle4Bitmap.
    const QImage image = picture::bmp::read(rle4Bitmap());
    QCOMPARE(image.size(), QSize(4, 2));
    // Rows are stored bottom-up: the first run is the picture's last row.
    const QList<int> bottom = {1, 2, 1, 2}, top = {3, 4, 5, 6};
    for (int x = 0; x < 4; ++x) {
        // Indices are checked before colours, so the run decoding is tested apart from the palette
        // lookup. The last line then checks the colours against Qt.
        QCOMPARE(image.pixelIndex(x, 1), bottom[x]);
        QCOMPARE(image.pixelIndex(x, 0), top[x]);
    }
    QCOMPARE(argb(image), argb(QImage::fromData(rle4Bitmap(), "BMP")));
}

void TestPicture::damagedBitmaps_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray good = fixture("rgb24.bmp");
    // Overwrites bytes at one offset of the valid 24-bit file and leaves everything else intact.
    auto patched = [&](int at, const QByteArray& bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    // Every row must throw InvalidPicture with the bitmap message. The offsets are standard BMP
    // fields: 0 signature, 14 info-header size, 18 width, 22 height, 28 bits per pixel, 30
    // compression.
    QTest::newRow("pixels cut short") << good.left(good.size() - 200);
    QTest::newRow("headers cut short") << good.left(30);
    QTest::newRow("not BM") << patched(0, "BX");
    QTest::newRow("unknown header size") << patched(14, QByteArray::fromHex("63000000"));
    QTest::newRow("zero width") << patched(18, QByteArray::fromHex("00000000"));
    QTest::newRow("7 bits per pixel") << patched(28, QByteArray::fromHex("0700"));
    // Compression 4 means embedded JPEG. Compression 1, RLE8, is only meaningful at 8 bits per
    // pixel.
    QTest::newRow("embedded JPEG") << patched(30, QByteArray::fromHex("04000000"));
    QTest::newRow("RLE8 on 24 bits") << patched(30, QByteArray::fromHex("01000000"));
    // Width and height are both 0x8000, that is 32768, giving about 1.07 billion pixels. The
    // reader must refuse this size.
    QTest::newRow("a billion pixels") << patched(18, QByteArray::fromHex("00800000 00800000"));
    // Only 200 bytes remain, so the palette the headers announce runs past the end of the data.
    QTest::newRow("palette past the end") << fixture("pal8.bmp").left(200);
}

void TestPicture::damagedBitmaps()
{
    QFETCH(QByteArray, file);
    // Returning without an exception fails the row. Any InvalidPicture must carry the generic
    // bitmap text.
    try {
        picture::bmp::read(file);
        QFAIL("read a damaged bitmap");
    } catch (const picture::InvalidPicture& e) {
        QCOMPARE(QString::fromUtf8(e.what()), kBadBitmap);
    }
}

void TestPicture::bitmapWriteReadsBack_data()
{
    // bitsPerPixel is what the written file must declare. Indexed pictures, 1-bit included, are
    // written at 8 bits. Both 24-bit and 32-bit pictures are written at 24, which drops alpha.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bitsPerPixel");
    QTest::newRow("palette") << "pal8.bmp" << 8;
    QTest::newRow("one bit") << "mono.bmp" << 8;
    QTest::newRow("24 bits") << "rgb24.bmp" << 24;
    QTest::newRow("32 bits with alpha") << "argb32.bmp" << 24;
}

void TestPicture::bitmapWriteReadsBack()
{
    QFETCH(QString, name);
    QFETCH(int, bitsPerPixel);
    const QImage original = picture::bmp::read(fixture(name));
    const QByteArray written = picture::bmp::write(original);
    // Offset 28 of the written file is the bits-per-pixel field.
    QCOMPARE(qFromLittleEndian<quint16>(written.constData() + 28), quint16(bitsPerPixel));
    const QImage back = picture::bmp::read(written);
    // For 24-bit output, the expected pixels pass through RGB32 first, discarding alpha the way
    // writing does. For 8-bit output, that step leaves the colours as they were.
    QCOMPARE(argb(back),
             argb(original)
                 .convertToFormat(bitsPerPixel == 8 ? QImage::Format_ARGB32 : QImage::Format_RGB32)
                 .convertToFormat(QImage::Format_ARGB32));
    // A 1-bit picture written at 8 bits may get a longer palette, so only the first colorCount
    // entries must equal the original table.
    if (bitsPerPixel == 8)
        QCOMPARE(back.colorTable().mid(0, original.colorCount()), original.colorTable());
    // Qt's own reader must accept the written file as well.
    QCOMPARE(QImage::fromData(written, "BMP").size(), original.size());
}

// Same library, same settings: the bytes of `cjpeg -quality 50 -baseline`.
void TestPicture::encodeMatchesLibjpegTool()
{
    // The comparison is byte for byte. Any change to the encoder's settings or the markers it
    // writes fails this test, even if the picture looks the same.
    const QImage bitmap = picture::bmp::read(fixture("rgb24.bmp"));
    QCOMPARE(picture::jpeg::encode(bitmap), fixture("rgb24-q50.jpg"));
    // A 32-bit picture of the same pixels gives the same file.
    QCOMPARE(picture::jpeg::encode(bitmap.convertToFormat(QImage::Format_RGB32)),
             fixture("rgb24-q50.jpg"));
}

void TestPicture::storedBitmapBecomesJpeg()
{
    // compressed turns the stored bitmap into a JPEG. FF D8 is the start-of-image marker and FF C2
    // starts a progressive frame.
    const Picture bitmap = picture::Picture::fromBitmap(picture::bmp::read(fixture("pal8.bmp")));
    const Picture stored = bitmap.compressed();
    QCOMPARE(stored.kind(), Kind::Jpeg);
    QVERIFY(stored.data().startsWith("\xFF\xD8"));
    QVERIFY(!stored.data().contains("\xFF\xC2")); // not progressive
    QCOMPARE(stored.size(), bitmap.size());
    QCOMPARE(stored.image().format(), QImage::Format_RGB888);
    // JPEG is lossy, so the decoded pixels only need to stay within a mean channel difference of 8
    // of the bitmap.
    QVERIFY(difference(stored.image(), bitmap.image()) < 8);
}

void TestPicture::decodeErrors_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");
    // Each row names the libjpeg error code that decode must report as "JPEG error #N".
    QTest::newRow("not a JPEG at all") << QByteArray("GIF89a...") << jpegError(JERR_NO_SOI);
    QTest::newRow("start then end, no picture")
        << QByteArray::fromHex("FFD8FFD9") << jpegError(JERR_NO_IMAGE);
    QByteArray badFrame = fixture("photo.jpg");
    // Finds the baseline frame header. Byte sof + 4 follows the 2-byte marker and the 2-byte
    // length, so it is the sample precision.
    const qsizetype sof = badFrame.indexOf("\xFF\xC0");
    // A failed check here aborts the whole data function, so no row runs with an unmodified file.
    QVERIFY(sof > 0);
    badFrame[sof + 4] = 0; // sample precision 0
    QTest::newRow("damaged frame header") << badFrame << jpegError(JERR_BAD_PRECISION);
}

void TestPicture::decodeErrors()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, error);
    try {
        // decode must throw InvalidPicture instead of returning a partial picture.
        picture::jpeg::decode(data);
        QFAIL("decoded a damaged JPEG");
    } catch (const picture::InvalidPicture& e) {
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
}

void TestPicture::truncatedJpegKeepsWhatWasRead()
{
    const QImage whole = picture::jpeg::decode(fixture("large.jpg"));
    // As a stored column value, a truncated JPEG is still kept as Jpeg and reports the full
    // dimensions.
    const Picture cut = picture::readColumnValue(fixture("truncated.jpg"));
    QCOMPARE(cut.kind(), Kind::Jpeg);
    QCOMPARE(cut.size(), whole.size());
    // The first rows were in the file: they decode exactly as in the whole file.
    QCOMPARE(cut.image().copy(0, 0, 160, 16), whole.copy(0, 0, 160, 16));
}

// A JPEG file being loaded is refused when libjpeg finds pixels missing or
// undecodable, although it only warns; the same bytes already stored still
// show as far as they can be read. What follows the last row loses nothing.
void TestPicture::damagedJpegFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");    // empty: loaded
    QTest::addColumn<QSize>("storedSize"); // as a stored value; empty: not a picture
    // Cases are built from large.jpg (160 × 120) and progressive.jpg (64 × 48) by cutting,
    // splicing or overwriting bytes.
    const QByteArray whole = fixture("large.jpg");
    const QSize large(160, 120), small(64, 48);
    const qsizetype middle = whole.size() / 2;
    // FF DA starts a scan. Cutting 20 bytes past it leaves almost no entropy-coded data.
    const qsizetype scan = whole.indexOf("\xFF\xDA");
    QVERIFY(scan > 0);
    QByteArray strayEnd = whole;
    // An FF D9 end marker dropped into the middle of the scan data stops decoding early.
    strayEnd.replace(middle, 2, "\xFF\xD9");

    // Every damaged single-scan row expects loading to be refused with JWRN_HIT_MARKER, while the
    // stored value still shows the full size.
    QTest::newRow("cut in half") << whole.left(middle) << jpegError(JWRN_HIT_MARKER) << large;
    QTest::newRow("cut just after the scan header")
        << whole.left(scan + 20) << jpegError(JWRN_HIT_MARKER) << large;
    QTest::newRow("a piece missing in the middle")
        << whole.left(middle) + whole.mid(middle + 500) << jpegError(JWRN_HIT_MARKER) << large;
    QTest::newRow("an end marker in the middle") << strayEnd << jpegError(JWRN_HIT_MARKER) << large;
    QTest::newRow("text named jpg")
        << QByteArray("Rhum blanc, citron vert\n") << jpegError(JERR_NO_SOI) << QSize();
    // An invalid QSize skips the stored-value check, because these bytes are not a picture at all.
    QTest::newRow("empty") << QByteArray() << jpegError(JERR_INPUT_EMPTY) << QSize();

    const QByteArray progressive = fixture("progressive.jpg");
    qsizetype fourthScan = -1;
    // The search starts at -1 + 1 = 0 and moves past each match, ending at the fourth FF DA.
    // Cutting there keeps three scans, so libjpeg reaches the end of data and warns JWRN_JPEG_EOF.
    for (int i = 0; i < 4; ++i)
        fourthScan = progressive.indexOf("\xFF\xDA", fourthScan + 1);
    QVERIFY(fourthScan > 0);
    QTest::newRow("progressive, later scans missing")
        << progressive.left(fourthScan) << jpegError(JWRN_JPEG_EOF) << small;

    QTest::newRow("whole") << whole << QString() << large;
    QTest::newRow("progressive, whole") << progressive << QString() << small;
    // Missing only the final FF D9, or having padding bytes before it, still loads: the rows are
    // all there.
    QTest::newRow("one scan, only the end marker missing")
        << whole.left(whole.size() - 2) << QString() << large;
    QTest::newRow("bytes left before the end marker")
        << whole.left(whole.size() - 2) + QByteArray(3, '\0') + whole.right(2) << QString()
        << large;
}

void TestPicture::damagedJpegFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QSize, storedSize);
    QTemporaryDir dir;
    // The .jpg name sends loadFromFile down its JPEG path.
    const QString path = dir.filePath("cocktail.jpg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    try {
        const Picture p = picture::loadFromFile(path);
        QVERIFY2(error.isEmpty(), "loaded");
        QCOMPARE(p.kind(), Kind::Jpeg);
        // A loaded JPEG keeps the file's exact bytes.
        QCOMPARE(p.data(), bytes);
    } catch (const picture::InvalidPicture& e) {
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
    // This runs whether or not loading threw, so refused files are still checked as stored values.
    if (storedSize.isValid()) {
        const Picture stored = picture::readColumnValue(bytes);
        QCOMPARE(stored.kind(), Kind::Jpeg);
        QCOMPARE(stored.size(), storedSize);
    }
}

void TestPicture::cmykJpeg()
{
    // A CMYK JPEG must come out as RGB888, within a mean difference of 12 of photo.jpg's decoding.
    const QImage cmyk = picture::jpeg::decode(fixture("cmyk.jpg"));
    QCOMPARE(cmyk.format(), QImage::Format_RGB888);
    QVERIFY(difference(cmyk, picture::jpeg::decode(fixture("photo.jpg"))) < 12);
}

void TestPicture::loadFromFile_data()
{
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("error");
    // The loader is chosen by extension, case-insensitively, not by the contents. So a JPEG named
    // .bmp fails as a bitmap, and a bitmap named .jpg fails as a JPEG.
    QTest::newRow("jpg") << "photo.jpg"
                         << "a.jpg" << Kind::Jpeg << QString();
    QTest::newRow("JPEG upper case") << "photo.jpg"
                                     << "a.JPEG" << Kind::Jpeg << QString();
    QTest::newRow("Bmp mixed case") << "pal8.bmp"
                                    << "a.Bmp" << Kind::Bitmap << QString();
    QTest::newRow("icon") << "icon.ico"
                          << "a.ico" << Kind::Icon << QString();
    QTest::newRow("metafile") << "drawing.wmf"
                              << "a.WMF" << Kind::Metafile << QString();
    QTest::newRow("enhanced metafile")
        << "drawing.wmf"
        << "a.emf" << Kind::Empty << "Le métafichier n'est pas valide";
    QTest::newRow("png") << "photo.png"
                         << "a.png" << Kind::Empty << "Unknown picture file extension (.png)";
    // A name without an extension is reported as "(.)".
    QTest::newRow("no extension") << "photo.jpg"
                                  << "photo" << Kind::Empty << "Unknown picture file extension (.)";
    QTest::newRow("jpeg named bmp") << "photo.jpg"
                                    << "a.bmp" << Kind::Empty << kBadBitmap;
    QTest::newRow("bitmap named jpg") << "rgb24.bmp"
                                      << "a.jpg" << Kind::Empty << jpegError(JERR_NO_SOI);
    QTest::newRow("text named ico") << "make-fixtures.sh"
                                    << "a.ico" << Kind::Empty << "L'icône n'est pas valide";
}

void TestPicture::loadFromFile()
{
    QFETCH(QString, fixtureName);
    QFETCH(QString, fileName);
    QFETCH(Kind, kind);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    // The fixture is copied under the row's file name, because only the name decides which loader
    // runs.
    QVERIFY(QFile::copy(QFINDTESTDATA("fixtures/" + fixtureName), path));
    // Whoever asks first which files are pictures gets loadFromFile's answer.
    QCOMPARE(picture::hasPictureExtension(path),
             !error.startsWith(QStringLiteral("Unknown picture file extension")));
    try {
        const Picture p = picture::loadFromFile(path);
        QVERIFY2(error.isEmpty(), "no error raised");
        QCOMPARE(p.kind(), kind);
        QVERIFY(!p.image().isNull());
        // The icon fixture holds sizes 16, 32 and 48, and the largest is the one expected.
        if (kind == Kind::Icon) QCOMPARE(p.size(), QSize(48, 48)); // the largest of 16, 32 and 48
        if (kind == Kind::Metafile) {
            // One inch by half an inch at 96 dots per inch; red inside the frame.
            QCOMPARE(p.size(), QSize(96, 48));
            // (48, 24) is the centre of the 96 × 48 picture, and (2, 2) lies just inside a corner.
            QCOMPARE(QColor(p.image().pixel(48, 24)), QColor(Qt::red));
            QCOMPARE(QColor(p.image().pixel(2, 2)), QColor(Qt::white));
        }
    } catch (const picture::InvalidPicture& e) {
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
}

void TestPicture::saveGivesOwnFormat()
{
    // The saved format follows the picture's kind, not the target name.
    QTemporaryDir dir;
    // A JPEG goes out as the very bytes it came from, whatever the name says.
    const Picture jpeg = picture::loadFromFile(QFINDTESTDATA("fixtures/photo.jpg"));
    picture::saveToFile(jpeg, dir.filePath("copy.bmp"));
    QFile copy(dir.filePath("copy.bmp"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), fixture("photo.jpg"));

    // A bitmap goes out as a bitmap file.
    const Picture bitmap = picture::loadFromFile(QFINDTESTDATA("fixtures/rgb24.bmp"));
    picture::saveToFile(bitmap, dir.filePath("copy.jpg"));
    QFile bmp(dir.filePath("copy.jpg"));
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    QCOMPARE(picture::bmp::read(bmp.readAll()), bitmap.image());

    // Nothing to write for no picture.
    picture::saveToFile(Picture(), dir.filePath("none.jpg"));
    QVERIFY(!QFile::exists(dir.filePath("none.jpg")));
}

void TestPicture::saveErrorsReachCaller()
{
    const Picture jpeg = picture::loadFromFile(QFINDTESTDATA("fixtures/photo.jpg"));
    // A write failure must surface as picture::Error.
    QVERIFY_THROWS_EXCEPTION(picture::Error,
                             picture::saveToFile(jpeg, "/nonexistent-folder/x.jpg"));
    // Handlers are tried in order, so an InvalidPicture is caught by the first one even if it is
    // also an Error. A missing file must raise Error and not InvalidPicture.
    try {
        picture::loadFromFile("/nonexistent-folder/x.jpg");
        QFAIL("opened a missing file");
    } catch (const picture::InvalidPicture&) {
        QFAIL("a missing file is not an invalid picture");
    } catch (const picture::Error& e) {
        QVERIFY(QString::fromUtf8(e.what()).startsWith("Impossible d'ouvrir le fichier « "));
    }
}

void TestPicture::clipboard()
{
    QClipboard* cb = QGuiApplication::clipboard();
    // Plain text on the clipboard must not count as a bitmap, and reading it gives a null image.
    cb->setText("Mojito");
    QVERIFY(!picture::clipboardHasBitmap());
    QVERIFY(picture::clipboardBitmap().isNull());

    const Picture jpeg = picture::readColumnValue(fixture("photo.jpg"));
    // Copying a JPEG offers the bitmap it decodes to, not its bytes.
    picture::copyToClipboard(jpeg);
    QVERIFY(picture::clipboardHasBitmap());
    QCOMPARE(argb(picture::clipboardBitmap()), argb(jpeg.image())); // the bitmap it decodes to

    // Image bytes offered under a format name only, with transparency.
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    clear.save(&buffer, "PNG");
    // setMimeData takes ownership of mime, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setData("image/png", png);
    cb->setMimeData(mime);
    QVERIFY(picture::clipboardHasBitmap());
    const QImage pasted = picture::clipboardBitmap();
    // Fully transparent PNG pixels must come back opaque white with no alpha channel.
    QVERIFY(!pasted.hasAlphaChannel());
    QCOMPARE(QColor(pasted.pixel(1, 1)), QColor(Qt::white));
}

// QTEST_MAIN builds the application object the clipboard case needs, then runs every private slot
// in declaration order.
QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
