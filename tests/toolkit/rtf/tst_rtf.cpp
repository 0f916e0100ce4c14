// The RTF reader on documents in each writer's style, on damaged input, and
// the writer's output read back.
#include "toolkit/rtf/Html.h"
#include "toolkit/rtf/HtmlNesting.h"
#include "toolkit/rtf/Images.h"
#include "toolkit/rtf/Paragraph.h"
#include "toolkit/rtf/Rtf.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

namespace {

// Reads a whole fixture into memory. QFINDTESTDATA looks the path up near the test's source and
// binary. qFatal ends the entire run when the file is absent, so a missing fixture shows up as a
// hard stop rather than as a failed comparison.
QByteArray fixture(const QString& name)
{
    const QString path = QFINDTESTDATA(QStringLiteral("fixtures/") + name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Lists each block's text in document order. QTextDocument iterates blocks linearly, so the
// paragraphs inside table cells are included too. A line separator (U+2028) stays inside a block's
// text, which is why some expectations contain kLs.
QStringList blocks(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// Counts blocks the same linear way blocks() does, table cells included. A number past the end
// gives an invalid block.
QTextBlock blockAt(const QTextDocument& doc, int n)
{
    return doc.findBlockByNumber(n);
}

// The format of the character at offset in block n.
QTextCharFormat charAt(const QTextDocument& doc, int n, int offset)
{
    // The cursor is placed one past the wanted offset because QTextCursor::charFormat reports the
    // format of the character before the cursor. For example, offset 0 puts the cursor at position
    // + 1, which reads the block's first character.
    QTextCursor c(blockAt(doc, n));
    c.setPosition(c.block().position() + offset + 1);
    return c.charFormat();
}

QFont fontAt(const QTextDocument& doc, int n, int offset)
{
    // resolve() fills every property the character format leaves unset from the document's default
    // font. The tests can therefore tell "not set by the document" apart from "set to the same
    // value" only through hasProperty, as keepsTheDocumentDefaultFont does.
    return charAt(doc, n, offset).font().resolve(doc.defaultFont());
}

QColor colorAt(const QTextDocument& doc, int n, int offset)
{
    // A NoBrush foreground means no colour was set. It is returned as an invalid QColor, so the
    // expectations write QColor() for automatic.
    const QBrush b = charAt(doc, n, offset).foreground();
    return b.style() == Qt::NoBrush ? QColor() : b.color();
}

QColor backgroundAt(const QTextDocument& doc, int n, int offset)
{
    // Works like colorAt, but for the character background that highlight and shading set.
    const QBrush b = charAt(doc, n, offset).background();
    return b.style() == Qt::NoBrush ? QColor() : b.color();
}

// Returns 0 for a paragraph outside any list. Qt's QTextListFormat styles are negative enum
// values, so 0 never matches a real style.
int listStyle(const QTextBlock& b)
{
    return b.textList() ? b.textList()->format().style() : 0;
}

// The list flag is passed along because rtf::indents is given whether the block sits in a list.
// The expectations built from \li, \fi and \ri come out in that order, for example \fi-360\li720
// gives {720, -360, 0}.
rtf::Indents indentsOf(const QTextBlock& b)
{
    return rtf::indents(b.blockFormat(), b.textList() != nullptr);
}

// Expected strings use these two characters: the line break kept inside a paragraph and the
// character that carries an inline picture.
const QString kLs = QString(QChar::LineSeparator);
const QString kObj = QString(QChar::ObjectReplacementCharacter);

// A picture of the text as it shows: the size it is shown at (pixels at 96
// per inch), the kind of file kept and the picture itself.
struct Shown {
    // Taken from the image format's width and height, rounded by QSizeF::toSize.
    QSize size;
    // Decided by the stored bytes' first two bytes, not by the name of the image resource.
    QByteArray kind; // "png" or "jpeg"
    // Decoded with rtf::decodeImage from the stored bytes, so the picture is what a later read
    // would see.
    QImage image;
};

// Collects every inline picture of the document in order, with its shown size, stored kind and
// decoded image.
std::vector<Shown> pictures(const QTextDocument& doc)
{
    std::vector<Shown> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QTextImageFormat image = f.toImageFormat();
            // The picture's bytes as the document keeps them, looked up by the image format's
            // resource name.
            const QByteArray file = rtf::imageFile(doc, image.name());
            // Adjacent identical picture characters can merge into one fragment, so one entry is
            // pushed per character of the fragment rather than per fragment.
            for (int i = 0; i < it.fragment().length(); ++i)
                out.push_back({QSizeF(image.width(), image.height()).toSize(),
                               file.startsWith("\xFF\xD8") ? "jpeg" : "png",
                               rtf::decodeImage(file)});
        }
    return out;
}

// The document's text outside tables, and each table's rows with their
// cells' paragraphs ("a/b" for two paragraphs, cells split by "|").
QStringList structure(const QTextDocument& doc)
{
    // Only the root frame's direct content is walked. A table is one frame there, so its cells'
    // paragraphs are reported inside its rows and never again as loose text.
    QStringList out;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        // Non-table frames fall through to the block branch, and their frame entry is skipped
        // because currentBlock() is invalid there.
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    QStringList paragraphs;
                    // A cell's paragraphs run from the block holding its first position up to the
                    // last block that starts at or before its last position. For example, "5\par
                    // cl" inside one cell gives "5/cl".
                    for (QTextBlock b = doc.findBlock(cell.firstPosition());
                         b.isValid() && b.position() <= cell.lastPosition(); b = b.next())
                        paragraphs << b.text();
                    cells << paragraphs.join(u'/');
                }
                out << "[" + cells.join(u'|') + "]";
            }
        } else if (it.currentBlock().isValid()) {
            out << it.currentBlock().text();
        }
    }
    return out;
}

// Each table's rows, each cell once, at its first row and column:
// "column:text", and "rows x columns" when it is merged.
QStringList grid(const QTextDocument& doc)
{
    // Only tables that are direct children of the root frame are listed. The deep-HTML test
    // separately checks that no table sits inside another.
    QStringList out;
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<const QTextTable*>(frame);
        if (!table) continue;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt returns the spanning cell for every grid position it covers. Skipping
                // positions that are not the cell's own top-left corner lists a merged cell once,
                // at its first row and column.
                if (cell.row() != r || cell.column() != c) continue;
                QTextCursor cursor = cell.firstCursorPosition();
                // Selects the cell's whole content. selectedText marks paragraph breaks with
                // U+2029, which is then shown as "/" the way structure() shows them.
                cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                QString text = QString::number(c) + u':' +
                               cursor.selectedText().replace(QChar::ParagraphSeparator, u'/');
                // Adds the span as "rows x columns", so "0:A 1x2" is cell A at column 0 spanning
                // one row and two columns.
                if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                    text += QStringLiteral(" %1x%2").arg(cell.rowSpan()).arg(cell.columnSpan());
                cells << text;
            }
            out << "[" + cells.join(u'|') + "]";
        }
    }
    return out;
}

// Gives each column's width in twips, for every top-level table in turn. The raw constraint value
// is taken as pixels and converted by rtf::pixelsToTwips, so the widths compare with the
// differences between \cellx edges. For example, \cellx1000\cellx3000 gives 1000 and 2000.
QList<int> columnTwips(const QTextDocument& doc)
{
    QList<int> out;
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (const auto* table = qobject_cast<const QTextTable*>(frame))
            for (const QTextLength& l : table->format().columnWidthConstraints())
                out << rtf::pixelsToTwips(l.rawValue());
    return out;
}

QByteArray hex(const QByteArray& bytes)
{
    // Lowercase hex, the form \pict data takes in the RTF strings built by the tests.
    return bytes.toHex();
}

// Encodes an image as PNG into memory through a QBuffer, without touching the disk.
QByteArray pngOf(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return out;
}

} // namespace

// QTest runs each private slot as a test function. A slot named with _data supplies rows to the
// slot of the same name, which reads them with QFETCH.
class TestRtf : public QObject {
    Q_OBJECT
private slots:
    void readsTextOfEachWriter_data();
    void readsTextOfEachWriter();
    void readsRichEditFormats();
    void readsWordLists();
    void readsLibreOfficeLevels();
    void unsetAttributesFollowTheDocumentDefault();
    void readsBackgroundColours_data();
    void readsBackgroundColours();
    void formatsComeBackAlike_data();
    void formatsComeBackAlike();
    void paragraphFormatsComeBackAlike();
    void readsNumberedLists_data();
    void readsNumberedLists();
    void writesNumberedListsAsOneList();
    void readsListStarts_data();
    void readsListStarts();
    void writesListTableForOtherReaders_data();
    void writesListTableForOtherReaders();
    void otherProgramsReadTheLists();
    void pastedControlCharactersAreDropped_data();
    void pastedControlCharactersAreDropped();
    void keepsTheDocumentDefaultFont_data();
    void keepsTheDocumentDefaultFont();
    void picturesKeptSmall_data();
    void picturesKeptSmall();
    void readsTables_data();
    void readsTables();
    void writesTablesAsRows();
    void mergedCellsSurviveStoring_data();
    void mergedCellsSurviveStoring();
    void nestedTablesBecomeRows_data();
    void nestedTablesBecomeRows();
    void deepHtmlKeepsAllItsText_data();
    void deepHtmlKeepsAllItsText();
    void boundsHtmlNesting_data();
    void boundsHtmlNesting();
    void readsEveryPicture();
    void readsPictures_data();
    void readsPictures();
    void boundsPictures_data();
    void boundsPictures();
    void writesPicturesAsTheyShow();
    void damagedInput_data();
    void damagedInput();
    void refusesWhatIsNotRtf_data();
    void refusesWhatIsNotRtf();
    void writeThenReadKeepsEveryAttribute_data();
    void writeThenReadKeepsEveryAttribute();
    void writesTheRichEditStyle();
    void writesEmptyLinesWithTheirHeight();
    void writesUnsetColourAsTheDefaultColour();
    void writerOutputIsAFixedPoint_data();
    void writerOutputIsAFixedPoint();
};

// Each row names a fixture and the block texts it must yield. The pandoc row keeps its bullets as
// literal "•\t" text. The damaged fixtures must still give the text that can be recovered, such as
// "tronqu" from the truncated one.
void TestRtf::readsTextOfEachWriter_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("rich edit") << "richedit.rtf"
                               << QStringList{
                                      "Menthe fraîche", "Centré", "Rhum",
                                      "Sucre",          "Fin",    "Justifié\tici" + kLs + "suite"};
    QTest::newRow("Word") << "word.rtf"
                          << QStringList{"Mojito",
                                         "6 feuilles de menthe",
                                         "Sucre de canne",
                                         "Piler la menthe",
                                         "Ajouter le rhum",
                                         "Voir le site à la fin.",
                                         "Rhum blanc",
                                         "5 cl",
                                         QString::fromUtf8("Мохито € “fin”—ok")};
    QTest::newRow("LibreOffice") << "libreoffice.rtf"
                                 << QStringList{"Caipirinha", "Citron vert", "Cachaça",
                                                "Servir frais avec glace",
                                                QString::fromUtf8("日本")};
    QTest::newRow("pandoc") << "pandoc.rtf"
                            << QStringList{"Daiquiri", "Un cocktail cubain au rhum et code.",
                                           "•\tRhum blanc", "•\tCitron vert", "Été site"};
    QTest::newRow("code pages") << "codepages.rtf"
                                << QStringList{QString::fromUtf8("Мохито"),
                                               "été €",
                                               QString::fromUtf8("ąć"),
                                               QString::fromUtf8("йЂ"),
                                               QString::fromUtf8("日本"),
                                               QString::fromUtf8("αβ"),
                                               QString::fromUtf8("€😊5"),
                                               QString::fromUtf8("日本x"),
                                               "été",
                                               QString::fromUtf8("“”!")};
    QTest::newRow("malformed") << "malformed.rtf"
                               << QStringList{"Un gras et italique  visiblezz4 fin ouvert"};
    QTest::newRow("truncated") << "truncated.rtf" << QStringList{"tronqu"};
}

void TestRtf::readsTextOfEachWriter()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    QTextDocument doc;
    // The same document object is filled by rtf::read. No other setup is needed, because each call
    // gets a fresh QTextDocument.
    rtf::read(fixture(file), doc);
    QCOMPARE(blocks(doc), expected);
}

void TestRtf::readsRichEditFormats()
{
    QTextDocument doc;
    rtf::read(fixture("richedit.rtf"), doc);

    // Offset 0 is the "M" of "Menthe ". The next check uses offset 7, the first character after
    // those seven, which is "f" of "fraîche".
    QFont f = fontAt(doc, 0, 0); // "Menthe"
    QCOMPARE(f.family(), QString("Arial"));
    QCOMPARE(f.pointSizeF(), 10.0);
    QVERIFY(!f.bold());
    QVERIFY(!colorAt(doc, 0, 0).isValid()); // \cf0: automatic
    f = fontAt(doc, 0, 7);                  // "fraîche"
    QVERIFY(f.bold());
    QCOMPARE(colorAt(doc, 0, 7), QColor(255, 0, 0));

    // Only the horizontal bits of the alignment are compared, so a vertical flag the reader may
    // add does not matter.
    QCOMPARE(blockAt(doc, 1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QVERIFY(fontAt(doc, 1, 0).italic());

    // Bullets: both paragraphs in one list, the text on the left indent.
    QCOMPARE(listStyle(blockAt(doc, 2)), int(QTextListFormat::ListDisc));
    QCOMPARE(blockAt(doc, 2).textList(), blockAt(doc, 3).textList());
    // The bullet's \fi-200\li200 comes out as {200, -200, 0}. The text starts at the left indent:
    // 200 twips at 15 twips per pixel gives a left margin of about 13.33 pixels, with no extra
    // first-line indent.
    QCOMPARE(indentsOf(blockAt(doc, 2)), (rtf::Indents{200, -200, 0}));
    QCOMPARE(blockAt(doc, 2).blockFormat().textIndent(), 0.0);
    QCOMPARE(blockAt(doc, 2).blockFormat().leftMargin(), 200 / 15.0);

    const QTextBlock fin = blockAt(doc, 4);
    QCOMPARE(listStyle(fin), 0);
    // A plain paragraph with three indents, checked together with its right alignment and its own
    // font, size, underline and colour.
    QCOMPARE(indentsOf(fin), (rtf::Indents{400, 100, 300}));
    QCOMPARE(fin.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    f = fontAt(doc, 4, 0);
    QCOMPARE(f.family(), QString("Times New Roman"));
    QCOMPARE(f.pointSizeF(), 14.0);
    QVERIFY(f.underline());
    QCOMPARE(colorAt(doc, 4, 0), QColor(0, 0, 128));

    QCOMPARE(blockAt(doc, 5).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignJustify);
    // Underline set in the paragraph before must not carry into the justified last one.
    QVERIFY(!fontAt(doc, 5, 0).underline());
}

// Word's fixture holds a header and a footnote besides the body. The block count implied below
// shows that neither becomes text.
void TestRtf::readsWordLists()
{
    QTextDocument doc;
    rtf::read(fixture("word.rtf"), doc);
    // Title: centred, bold, 16 pt, dark red; nothing of the header or the
    // footnote in the text.
    QCOMPARE(blockAt(doc, 0).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QVERIFY(fontAt(doc, 0, 0).bold());
    QCOMPARE(fontAt(doc, 0, 0).pointSizeF(), 16.0);
    QCOMPARE(colorAt(doc, 0, 0), QColor(192, 0, 0));
    QCOMPARE(fontAt(doc, 1, 0).family(), QString("Calibri"));

    // \ls1 is a bullet list, \ls2 a numbered one (from the list table).
    QCOMPARE(listStyle(blockAt(doc, 1)), int(QTextListFormat::ListDisc));
    QCOMPARE(blockAt(doc, 1).textList(), blockAt(doc, 2).textList());
    QVERIFY(fontAt(doc, 2, 0).italic());
    QCOMPARE(listStyle(blockAt(doc, 3)), int(QTextListFormat::ListDecimal));
    QCOMPARE(blockAt(doc, 3).textList(), blockAt(doc, 4).textList());
    // The list's own numbering gives the second item of the numbered list "2.".
    QCOMPARE(blockAt(doc, 4).textList()->itemText(blockAt(doc, 4)), QString("2."));
    // Word's \fi-360\li720 for the numbered items.
    QCOMPARE(indentsOf(blockAt(doc, 3)), (rtf::Indents{720, -360, 0}));
    QCOMPARE(listStyle(blockAt(doc, 5)), 0);

    // The field's result is kept with its own format.
    QVERIFY(fontAt(doc, 5, 5).underline());
    QCOMPARE(colorAt(doc, 5, 5), QColor(0, 0, 255));
    QVERIFY(!fontAt(doc, 5, 0).underline());
    // Space after a paragraph (\sa200).
    QCOMPARE(blockAt(doc, 5).blockFormat().bottomMargin(), 200 / 15.0);
}

void TestRtf::readsLibreOfficeLevels()
{
    QTextDocument doc;
    rtf::read(fixture("libreoffice.rtf"), doc);
    QCOMPARE(colorAt(doc, 0, 0), QColor(201, 33, 30));
    QCOMPARE(fontAt(doc, 0, 0).family(), QString("Liberation Serif"));
    // Two levels of the same list: two lists, each with its own indent.
    QCOMPARE(listStyle(blockAt(doc, 1)), int(QTextListFormat::ListDisc));
    QCOMPARE(listStyle(blockAt(doc, 2)), int(QTextListFormat::ListDisc));
    QVERIFY(blockAt(doc, 1).textList() != blockAt(doc, 2).textList());
    QCOMPARE(indentsOf(blockAt(doc, 2)), (rtf::Indents{1080, -360, 0}));

    const QTextBlock servir = blockAt(doc, 3);
    QCOMPARE(servir.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // \li567, no \fi and \ri283, from LibreOffice's metric-rounded twips.
    QCOMPARE(indentsOf(servir), (rtf::Indents{567, 0, 283}));
    QVERIFY(fontAt(doc, 3, 0).underline()); // \ul followed by \ulc0, a colour
    // Offset 13 is the first character after "Servir frais ", where "avec glace" starts with its
    // own font, size, weight and colour.
    const QFont glace = fontAt(doc, 3, 13);
    QCOMPARE(glace.family(), QString("Liberation Sans"));
    QCOMPARE(glace.pointSizeF(), 9.0);
    QVERIFY(glace.bold() && glace.italic());
    QCOMPARE(colorAt(doc, 3, 13), QColor(0, 0, 128));
}

// A document that sets no font, size or colour of its own shows in the
// document's default font (the note window's "Arial" 16 px bold).
void TestRtf::unsetAttributesFollowTheDocumentDefault()
{
    QTextDocument doc;
    QFont base("Arial");
    base.setPixelSize(16);
    base.setBold(true);
    doc.setDefaultFont(base);
    rtf::read("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}Sans {\\f0\\fs40 avec}\\par}", doc);
    QFont f = fontAt(doc, 0, 0);
    QCOMPARE(f.family(), QString("Arial"));
    QCOMPARE(f.pixelSize(), 16);
    QVERIFY(f.bold());
    QVERIFY(!colorAt(doc, 0, 0).isValid());
    // Offset 5 is the "a" of "avec": Times New Roman from \f0, and \fs40 in half points is 20 pt.
    // The default's boldness stays, since nothing in the RTF turns it off.
    f = fontAt(doc, 0, 5);
    QCOMPARE(f.family(), QString("Times New Roman"));
    QCOMPARE(f.pointSizeF(), 20.0);
    QVERIFY(f.bold());

    // \plain gives RTF's own defaults instead (Word writes it everywhere):
    // plain 12 pt, the font kept, the colour still automatic.
    rtf::read("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs40\\i\\plain simple\\par}", doc);
    f = fontAt(doc, 0, 0);
    QCOMPARE(f.family(), QString("Times New Roman"));
    QCOMPARE(f.pointSizeF(), 12.0);
    QVERIFY(!f.bold() && !f.italic() && !f.underline());
    QVERIFY(!colorAt(doc, 0, 0).isValid());
}

// The colour table every row is read with has an automatic entry 0, yellow at index 1 and green at
// index 2. Each row's body must show "abc" with one background per character.
void TestRtf::readsBackgroundColours_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<QColor>>("expected"); // of "abc", one per character
    const QColor none, yellow(255, 255, 0), green(0, 255, 0);
    QTest::newRow("rich edit highlight")
        << QByteArray("a\\highlight1 b\\highlight0 c") << QList<QColor>{none, yellow, none};
    QTest::newRow("Word shading") << QByteArray("\\chshdng0\\chcbpat2 ab\\chcbpat0 c")
                                  << QList<QColor>{green, green, none};
    // \cb inside a group ends with the group, so only "b" is yellow.
    QTest::newRow("LibreOffice cb")
        << QByteArray("a{\\cb1 b}c") << QList<QColor>{none, yellow, none};
    // \plain clears the highlight along with the character attributes, so "c" has none.
    QTest::newRow("plain ends it")
        << QByteArray("\\highlight2 ab\\plain c") << QList<QColor>{green, green, none};
    // An index past the table's last entry gives no background rather than failing.
    QTest::newRow("beyond the table")
        << QByteArray("\\highlight9 abc") << QList<QColor>{none, none, none};
}

void TestRtf::readsBackgroundColours()
{
    QFETCH(QByteArray, body);
    QFETCH(QList<QColor>, expected);
    QTextDocument doc;
    // The body goes between the colour table and the closing brace, so every row shares the same
    // colours.
    rtf::read("{\\rtf1{\\colortbl ;\\red255\\green255\\blue0;\\red0\\green255\\blue0;}" + body +
                  "}",
              doc);
    QCOMPARE(doc.toPlainText(), QString("abc"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(backgroundAt(doc, 0, i), expected[i]);
}

// Runs whose attributes come back, many times over and among more formats
// than a document usually has: each run keeps its own, also once the colour
// table has changed after text in the same attributes.
void TestRtf::formatsComeBackAlike_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<double>>("sizes");   // points, one per character
    QTest::addColumn<QList<QColor>>("colours"); // one per character; invalid: none
    QByteArray many;
    QList<double> sizes;
    QList<QColor> none;
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < 150; ++k) {
            many += "\\fs" + QByteArray::number(2 * (8 + k)) + " x";
            sizes << 8 + k;
            none << QColor();
        }
    QTest::newRow("three rounds of 150 sizes") << many << sizes << none;
    const QColor red(255, 0, 0);
    // "a" asks for colour 1 before any colour table exists and gets none. "b" asks again after the
    // table defines red at index 1 and gets red, even though it has the same size as "a".
    QTest::newRow("colour table after the text")
        << QByteArray(
               "\\fs20\\cf1 a\\fs22\\cf0 x{\\colortbl;\\red255\\green0\\blue0;}\\fs20\\cf1 b")
        << QList<double>{10, 11, 10} << QList<QColor>{QColor(), QColor(), red};
    QTest::newRow("back and forth")
        << QByteArray("\\fs20 a\\fs40 b\\fs20 c\\fs40 d\\fs20 e")
        << QList<double>{10, 20, 10, 20, 10}
        << QList<QColor>{QColor(), QColor(), QColor(), QColor(), QColor()};
}

void TestRtf::formatsComeBackAlike()
{
    QFETCH(QByteArray, body);
    QFETCH(QList<double>, sizes);
    QFETCH(QList<QColor>, colours);
    QTextDocument doc;
    // Arial is set once at the start, so every character must report exactly that one family
    // besides its own size and colour.
    rtf::read("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + body + "}", doc);
    // The text length must equal the number of expected sizes. One character per size guarantees
    // the per-character loop below lines up.
    QCOMPARE(doc.toPlainText().size(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        const QTextCharFormat f = charAt(doc, 0, i);
        QCOMPARE(f.fontPointSize(), sizes[i]);
        QCOMPARE(f.fontFamilies().toStringList(), QStringList{"Arial"});
        const QBrush b = f.foreground();
        QCOMPARE(b.style() == Qt::NoBrush ? QColor() : b.color(), colours[i]);
    }
}

// Paragraphs whose attributes alternate, in and out of a list: each keeps
// its own alignment, indent and list.
void TestRtf::paragraphFormatsComeBackAlike()
{
    QTextDocument doc;
    rtf::read("{\\rtf1\\ansi\\pard\\qc a\\par\\pard\\qr\\li400 b\\par\\pard\\qc c\\par"
              "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}\\fi-200\\li200 d\\par"
              "\\pard\\qc e\\par\\pard\\qc\\sb100 f\\par\\pard\\qc g}",
              doc);
    const struct {
        Qt::Alignment align;
        int left; // twips
        bool listed;
        double top; // pixels
    } expected[] = {
        {Qt::AlignHCenter, 0, false, 0}, {Qt::AlignRight, 400, false, 0},
        {Qt::AlignHCenter, 0, false, 0}, {Qt::AlignHCenter, 200, true, 0},
        {Qt::AlignHCenter, 0, false, 0}, {Qt::AlignHCenter, 0, false, rtf::twipsToPixels(100)},
        {Qt::AlignHCenter, 0, false, 0},
    };
    // A paragraph lost or split by the reader would shift every later row, so the count is checked
    // first.
    QCOMPARE(doc.blockCount(), int(std::size(expected)));
    QTextBlock b = doc.begin();
    for (const auto& e : expected) {
        QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, e.align);
        QCOMPARE(indentsOf(b).left, e.left);
        QCOMPARE(b.textList() != nullptr, e.listed);
        QCOMPARE(b.blockFormat().topMargin(), e.top);
        b = b.next();
    }
}

// pn opens a \pn group that each row finishes. The numbers column gives the item text each
// paragraph must show, and the lists column numbers the distinct lists in the order they first
// appear.
void TestRtf::readsNumberedLists_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("numbers"); // of each paragraph, empty outside a list
    QTest::addColumn<QList<int>>("lists");    // which list each paragraph is in, 0 for none
    const QByteArray pn = "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0";
    QTest::newRow("decimal from 3")
        << pn + "\\pnstart3\\pndec{\\pntxta.}}\\fi-360\\li360 a\\par b\\par}"
        << QStringList{"3.", "4."} << QList<int>{1, 1};
    // \pnlcltr gives lower-case letters, counted from \pnstart.
    QTest::newRow("lower letters") << pn + "\\pnstart1\\pnlcltr{\\pntxta.}}a\\par b\\par c\\par}"
                                   << QStringList{"a.", "b.", "c."} << QList<int>{1, 1, 1};
    // \pnucrm gives upper-case Roman numerals, so a start of 4 shows "IV." then "V.".
    QTest::newRow("upper roman") << pn + "\\pnstart4\\pnucrm{\\pntxta.}}a\\par b\\par}"
                                 << QStringList{"IV.", "V."} << QList<int>{1, 1};
    // The rich edit writes \pard and the group again when an item's
    // attributes change: its number says the list goes on.
    QTest::newRow("goes on after \\pard")
        << pn + "\\pnstart1\\pndec}a\\par\\pard" + pn + "\\pnstart2\\pndec}\\qc b\\par}"
        << QStringList{"1.", "2."} << QList<int>{1, 1};
    // Here the repeated group's start is 1 again, not the next number, so "c" opens a second list
    // at "1.".
    QTest::newRow("a new list starts again")
        << pn + "\\pnstart1\\pndec}a\\par b\\par\\pard" + pn + "\\pnstart1\\pndec}c\\par}"
        << QStringList{"1.", "2.", "1."} << QList<int>{1, 1, 2};
    // A paragraph outside any list between two groups makes the second group a new list, even with
    // the same start.
    QTest::newRow("a paragraph between")
        << pn + "\\pnstart1\\pndec}a\\par\\pard b\\par" + pn + "\\pnstart1\\pndec}c\\par}"
        << QStringList{"1.", "", "1."} << QList<int>{1, 0, 2};
}

void TestRtf::readsNumberedLists()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, numbers);
    QFETCH(QList<int>, lists);
    QTextDocument doc;
    // Every body is read after "{\rtf1\pard". Some bodies close the outer group themselves and
    // some leave it to the reader.
    rtf::read("{\\rtf1\\pard" + body, doc);
    QCOMPARE(doc.blockCount(), int(numbers.size()));
    // Lists are numbered by first appearance. indexOf gives -1 for a null list pointer, so + 1
    // turns "no list" into 0.
    QList<QTextList*> seen;
    for (int i = 0; i < numbers.size(); ++i) {
        const QTextBlock b = blockAt(doc, i);
        QCOMPARE(rtf::itemText(b), numbers[i]);
        if (b.textList() && !seen.contains(b.textList())) seen << b.textList();
        QCOMPARE(int(seen.indexOf(b.textList()) + 1), lists[i]);
    }
}

// Lower-case letters from 5 give "e.", "f." and "g.". The \qc and \qr between items change only
// alignment and must not break the list, while "fin" after \pard leaves it.
void TestRtf::writesNumberedListsAsOneList()
{
    QTextDocument doc;
    rtf::read("{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pnstart5\\pnlcltr{\\pntxta.}}\\fi-360\\li720 "
              "un\\par\\qc deux\\par\\qr trois\\par\\pard fin\\par}",
              doc);
    QCOMPARE(rtf::itemText(blockAt(doc, 2)), QString("g."));
    const QByteArray out = rtf::write(doc);
    // The first item is written with its visible number in \pntext, the old \pn group with its
    // start and style, Word's \ls1\ilvl0 list reference and its indents, in that order.
    QVERIFY(out.contains(
        "{\\*\\pntext\\f0 e.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart5\\pnlcltr"
        "{\\pntxta.}}\\ls1\\ilvl0\\fi-360\\li720"));
    QTextDocument back;
    rtf::read(out, back);
    QCOMPARE(blocks(back), blocks(doc));
    // Every paragraph must keep its number, indents and full alignment through the write and read.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(rtf::itemText(blockAt(back, i)), rtf::itemText(blockAt(doc, i)));
        QCOMPARE(indentsOf(blockAt(back, i)), indentsOf(blockAt(doc, i)));
        QCOMPARE(blockAt(back, i).blockFormat().alignment(),
                 blockAt(doc, i).blockFormat().alignment());
    }
    QCOMPARE(blockAt(back, 2).textList(), blockAt(back, 0).textList());
    QCOMPARE(blockAt(back, 3).textList(), nullptr);
}

void TestRtf::readsListStarts_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("numbers");
    // A Word-style list table. %1 and %2 stand for level 0's number format and start. Level 1
    // always uses format 4, which the rows show gives letters, from 1. The override table maps
    // \ls1 to this list.
    const QByteArray table =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\listtable{\\list\\listtemplateid7"
        "{\\listlevel\\levelnfc%1\\levelstartat%2{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
        "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}}"
        "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}";
    // Builds the header for one row by putting the format and the start into the placeholders.
    auto word = [&](int nfc, int start) {
        return QByteArray(table)
            .replace("%1", QByteArray::number(nfc))
            .replace("%2", QByteArray::number(start));
    };
    // The \listtext numbers are the writer's own rendering. In the "from 1" row they still say 3.
    // and 4., yet the items must read 1. and 2., so the numbers come from the list table.
    const QByteArray items = "{\\listtext 3.\\tab}\\pard\\ls1\\ilvl0\\fi-360\\li720 un\\par"
                             "{\\listtext 4.\\tab}\\ls1\\ilvl0 deux\\par}";
    QTest::newRow("LibreOffice list from 3") << word(0, 3) + items << QStringList{"3.", "4."};
    QTest::newRow("LibreOffice letters from c") << word(4, 3) + items << QStringList{"c.", "d."};
    QTest::newRow("LibreOffice list from 1") << word(0, 1) + items << QStringList{"1.", "2."};
    // A deeper level numbers afresh after each item above it.
    QTest::newRow("second level again under each item")
        << word(0, 1) + "\\pard\\ls1\\ilvl0 un\\par\\ls1\\ilvl1 a\\par\\ls1\\ilvl1 b\\par"
                        "\\ls1\\ilvl0 deux\\par\\ls1\\ilvl1 a\\par}"
        << QStringList{"1.", "a.", "b.", "2.", "a."};
    // The older \pn form must give the same start as the list table.
    QTest::newRow("older list from 3")
        << QByteArray(
               "{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pnstart3\\pndec{\\pntxta.}}\\fi-360\\li720 "
               "un\\par deux\\par}")
        << QStringList{"3.", "4."};
}

// Whatever writes the list, its items carry the numbers it gives them, and
// an item whose number Qt's layout would not draw right says so.
void TestRtf::readsListStarts()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, numbers);
    QTextDocument doc;
    rtf::read(rtf, doc);
    QCOMPARE(doc.blockCount(), int(numbers.size()));
    for (int i = 0; i < numbers.size(); ++i) {
        const QTextBlock b = blockAt(doc, i);
        QCOMPARE(rtf::itemText(b), numbers[i]);
        // Qt numbers from 1: the view draws the others itself.
        QCOMPARE(rtf::ownItemNumber(b), b.textList()->itemText(b) != numbers[i]);
    }
}

// written lists pieces the list table must contain. items lists list references that must appear
// in the body in this order, not necessarily one per paragraph.
void TestRtf::writesListTableForOtherReaders_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QList<QByteArray>>("written"); // parts of the list table
    QTest::addColumn<QList<QByteArray>>("items");   // each item's list words, in order
    const QByteArray pn = "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0";
    // Two lists with a plain paragraph between them get two overrides, \ls1 and \ls2, each with
    // its own list id.
    QTest::newRow("two numbered lists, each its own")
        << "{\\rtf1\\pard" + pn + "\\pnstart1\\pndec}a\\par b\\par\\pard c\\par" + pn +
               "\\pnstart1\\pndec}d\\par}"
        << QList<QByteArray>{"\\levelnfc0\\levelnfcn0\\leveljc0\\leveljcn0\\levelfollow0"
                             "\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}",
                             "{\\listoverride\\listid1\\listoverridecount0\\ls1}",
                             "{\\listoverride\\listid2\\listoverridecount0\\ls2}"}
        << QList<QByteArray>{"\\ls1\\ilvl0", "\\ls2\\ilvl0"};
    QTest::newRow("letters from c")
        << "{\\rtf1\\pard" + pn + "\\pnstart3\\pnlcltr}a\\par b\\par}"
        << QList<QByteArray>{"\\levelnfc4\\levelnfcn4\\leveljc0\\leveljcn0\\levelfollow0"
                             "\\levelstartat3{\\leveltext\\'02\\'00.;}"}
        << QList<QByteArray>{"\\ls1\\ilvl0"};
    QTest::newRow("bullets nested in a pasted numbered list")
        << QByteArray("<ol><li>a<ul><li>b</li><li>c</li></ul></li><li>d<ul><li>e</li></ul>"
                      "</li></ol>")
        << QList<QByteArray>{"\\levelnfc23\\levelnfcn23\\leveljc0\\leveljcn0\\levelfollow0"
                             "\\levelstartat1{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}"}
        << QList<QByteArray>{"\\ls1\\ilvl0", "\\ls1\\ilvl1", "\\ls1\\ilvl0", "\\ls1\\ilvl1"};
}

// Lists are written with Word's list table and overrides as well as the
// older {\*\pn}, and read back as they were.
void TestRtf::writesListTableForOtherReaders()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QList<QByteArray>, written);
    QFETCH(QList<QByteArray>, items);
    QTextDocument doc;
    // A source starting with "<" is taken as pasted HTML, and everything else as RTF.
    if (rtf.startsWith('<'))
        rtf::readHtml(QString::fromUtf8(rtf), doc); // pasted
    else
        rtf::read(rtf, doc);
    const QByteArray out = rtf::write(doc);
    // The list table and overrides must come before \viewkind4, which starts the body in the
    // writer's output.
    const qsizetype body = out.indexOf("\\viewkind4");
    QVERIFY(out.indexOf("{\\*\\listtable") < body);
    QVERIFY(out.indexOf("{\\*\\listoverridetable") < body);
    for (const QByteArray& part : written)
        QVERIFY2(out.contains(part), part.constData());
    // Each expected reference is searched for after the previous match, right after "}}", the
    // close of the \pn group the writer puts before it. For example, in the nested row the two
    // ilvl1 items "b" and "c" are matched by one entry, then "d"'s ilvl0, then "e"'s ilvl1.
    qsizetype at = body;
    for (const QByteArray& words : items) {
        at = out.indexOf("}}" + words, at + 1);
        QVERIFY2(at > 0, words.constData());
    }
    QTextDocument back;
    rtf::read(out, back);
    QCOMPARE(blocks(back), blocks(doc));
    for (int i = 0; i < doc.blockCount(); ++i) {
        QCOMPARE(rtf::itemText(blockAt(back, i)), rtf::itemText(blockAt(doc, i)));
        QCOMPARE(listStyle(blockAt(back, i)), listStyle(blockAt(doc, i)));
        QCOMPARE(indentsOf(blockAt(back, i)), indentsOf(blockAt(doc, i)));
        // For every earlier paragraph j, "i and j share a list" must hold after the round trip
        // exactly when it held before.
        for (int j = 0; j < i; ++j) // the same lists
            QCOMPARE(blockAt(back, i).textList() &&
                         blockAt(back, i).textList() == blockAt(back, j).textList(),
                     blockAt(doc, i).textList() &&
                         blockAt(doc, i).textList() == blockAt(doc, j).textList());
    }
    // Writing the read-back document must give the same bytes, so the list table survives a second
    // pass unchanged.
    QCOMPARE(rtf::write(back), out);
}

namespace {

// Runs a program to its end; its standard output, or a null array when it
// cannot run or fails.
QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(180000) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    QByteArray out = process.readAllStandardOutput();
    // Output that is empty but successful is turned into a non-null empty array, so callers can
    // use isNull to tell failure from "no output".
    if (out.isNull()) out = "";
    return out;
}

} // namespace

// LibreOffice and pandoc read the lists the writer makes as the lists they
// are: their numbers, their kind, each list numbered on its own, nesting.
void TestRtf::otherProgramsReadTheLists()
{
    // Either tool alone is enough. The test is skipped only when neither is on the path, and each
    // half below runs only for the tool found.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (soffice.isEmpty() && pandoc.isEmpty()) QSKIP("neither LibreOffice nor pandoc is installed");

    const QByteArray pn = "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0";
    // Each case pairs a source with LibreOffice's expected text lines and pandoc's expected HTML.
    struct Case {
        const char* name;
        QByteArray source;       // RTF, or HTML pasted
        QStringList libreOffice; // the lines of its text export
        QString pandoc;          // the HTML pandoc makes, without paragraphs and line ends
    };
    // "restart" has two decimal lists apart, each from 1. "letters" starts at "c.". "nested" is
    // pasted HTML with a bullet list inside an item.
    const std::vector<Case> cases = {
        {"restart",
         "{\\rtf1\\pard" + pn +
             "\\pnstart1\\pndec}\\fi-360\\li720 Un\\par Deux\\par\\pard Entre\\par" + pn +
             "\\pnstart1\\pndec}\\fi-360\\li720 Premier\\par Second\\par}",
         {"1. Un", "2. Deux", "Entre", "1. Premier", "2. Second"},
         "<ol type=\"1\"><li>Un</li><li>Deux</li></ol>Entre<ol type=\"1\"><li>Premier</li>"
         "<li>Second</li></ol>"},
        {"letters",
         "{\\rtf1\\pard" + pn + "\\pnstart3\\pnlcltr}\\fi-360\\li720 Citron\\par Menthe\\par}",
         {"c. Citron", "d. Menthe"},
         "<ol start=\"3\" type=\"a\"><li>Citron</li><li>Menthe</li></ol>"},
        {"nested",
         "<ul><li>Haut<ul><li>Dedans</li></ul></li><li>Encore</li></ul>",
         {"Haut", "Dedans", "Encore"},
         "<ul><li>Haut<ul><li>Dedans</li></ul></li><li>Encore</li></ul>"},
    };
    QTemporaryDir dir;
    QStringList files;
    // Each case is read, written with rtf::write and saved as "<name>.rtf" in the temporary
    // directory, in the order of cases. The pandoc half indexes files by that same order.
    for (const Case& c : cases) {
        QTextDocument doc;
        if (c.source.startsWith('<'))
            rtf::readHtml(QString::fromUtf8(c.source), doc);
        else
            rtf::read(c.source, doc);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".rtf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rtf::write(doc));
        file.close();
        files << path;
    }

    if (!soffice.isEmpty()) {
        // One start of LibreOffice for every file: it is slow to start.
        const QString profile = QUrl::fromLocalFile(dir.filePath("profile")).toString();
        // All files are converted in a single call, and each comes out as text/<name>.txt.
        QVERIFY(!runTool(soffice,
                         QStringList{"-env:UserInstallation=" + profile, "--headless",
                                     "--convert-to", "txt:Text", "--outdir", dir.filePath("text")} +
                             files)
                     .isNull());
        for (const Case& c : cases) {
            QFile text(dir.filePath(QStringLiteral("text/%1.txt").arg(c.name)));
            QVERIFY2(text.open(QIODevice::ReadOnly), c.name);
            QStringList lines;
            // The byte order mark LibreOffice may put first is removed, and blank lines are
            // dropped. Every line is trimmed so only the list marks and text are compared.
            for (const QString& line :
                 QString::fromUtf8(text.readAll()).remove(QChar(0xFEFF)).split(u'\n'))
                if (!line.trimmed().isEmpty()) lines << line.trimmed();
            // Bullets come as a mark of LibreOffice's choosing: the text after it.
            if (QByteArray(c.name) == "nested") {
                QCOMPARE(lines.size(), 3);
                // Each line must end with the expected text and be longer than it, which proves
                // some bullet mark stands in front.
                for (int i = 0; i < 3; ++i) {
                    QVERIFY2(lines[i].endsWith(c.libreOffice[i]), qPrintable(lines[i]));
                    QVERIFY2(lines[i] != c.libreOffice[i], qPrintable(lines[i])); // a mark
                }
                continue;
            }
            QCOMPARE(lines, c.libreOffice);
        }
        // The nested item stands deeper than the others.
        QFile nested(dir.filePath("text/nested.txt"));
        QVERIFY(nested.open(QIODevice::ReadOnly));
        const QStringList raw = QString::fromUtf8(nested.readAll()).split(u'\n');
        // A word's depth is the column of the first non-space character of the raw line holding
        // it, or -1 when no line holds it.
        auto depth = [&](const QString& word) {
            for (const QString& line : raw)
                if (line.contains(word)) return line.indexOf(QRegularExpression("\\S"));
            return qsizetype(-1);
        };
        // "Dedans" must stand deeper than "Haut", and "Encore" at Haut's depth, which shows that
        // nesting survived the export.
        QVERIFY(depth("Dedans") > depth("Haut"));
        QCOMPARE(depth("Encore"), depth("Haut"));
    }
    if (!pandoc.isEmpty()) {
        for (int i = 0; i < int(cases.size()); ++i) {
            // A failed run gives a null array and so an empty string, which then fails the
            // comparison.
            QString html =
                QString::fromUtf8(runTool(pandoc, {"-f", "rtf", "-t", "html", files[i]}));
            // Paragraph tags and line ends are dropped so only the list markup is compared.
            html.remove(u'\n').remove(QLatin1String("<p>")).remove(QLatin1String("</p>"));
            // pandoc 2.17 closes a list after a nested one, as it does for
            // LibreOffice's own RTF: the item after it opens a list of its own.
            QString closed = cases[size_t(i)].pandoc;
            // The variant where pandoc closes the outer list after a nested one and opens a new
            // one is built from the expectation. Either form passes, and only when both differ
            // does QCOMPARE report, against the plain expectation.
            closed.replace(QLatin1String("</ul></li><li>"),
                           QLatin1String("</ul></li></ul><ul><li>"));
            if (html != closed) QCOMPARE(html, cases[size_t(i)].pandoc);
        }
    }
}

void TestRtf::pastedControlCharactersAreDropped_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // The length 15 is given because the literal holds two NULs, and fromUtf16 without a length
    // would stop at the first. Counted: "<p>" 3, "Un" 2, two NULs, " mot" 4 and "</p>" 4.
    QTest::newRow("nul") << QString::fromUtf16(u"<p>Un\u0000\u0000 mot</p>", 15) << "Un mot";
    QTest::newRow("controls") << QString::fromUtf16(u"<b>a\u0001b\u001Fc\u007F</b>d") << "abcd";
    // An object replacement character with no picture behind it is dropped like the controls.
    QTest::newRow("object mark without a picture") << QString::fromUtf16(u"x\uFFFCy") << "xy";
    // A tab is the one control character that must come through.
    QTest::newRow("tab kept") << QString::fromUtf16(u"<pre>a\tb</pre>") << "a\tb";
}

// A page's control characters show nothing in a browser and cannot be
// stored: they go at the paste, so that what shows is what is stored (the
// HTML fuzz target found them).
void TestRtf::pastedControlCharactersAreDropped()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QTextDocument doc;
    rtf::readHtml(html, doc);
    QCOMPARE(doc.toPlainText(), text);
    QTextDocument back;
    // Written and read back, the text must stay the same, so nothing dropped at the paste comes
    // back by storing.
    rtf::read(rtf::write(doc), back);
    QCOMPARE(back.toPlainText(), text);
}

void TestRtf::keepsTheDocumentDefaultFont_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("family"); // of the first character; empty: unset
    // \deff3 names font 3 of the table as the default, so text with no \f is in Liberation Serif
    // rather than f0's Times New Roman.
    QTest::newRow("LibreOffice's default font")
        << QByteArray("{\\rtf1\\ansi\\deff3{\\fonttbl{\\f0 Times New Roman;}{\\f3\\froman "
                      "Liberation Serif;}}\\pard corps\\par}")
        << "Liberation Serif";
    // An explicit \f1 wins over \deff0.
    QTest::newRow("a font named overrides it")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f1 x\\par}")
        << "Courier New";
    // A \deff whose number is not in the table sets no family at all.
    QTest::newRow("a default not in the table")
        << QByteArray("{\\rtf1\\ansi\\deff5{\\fonttbl{\\f0 Arial;}}x\\par}") << QString();
    // The table's f0 is not taken as a default when the text never names it and there is no \deff.
    QTest::newRow("no default") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}x\\par}")
                                << QString();
}

// Text that names no font is in the document's default one: shown, and
// written back, in it.
void TestRtf::keepsTheDocumentDefaultFont()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, family);
    QTextDocument doc;
    // A default the RTF never names makes an unset family visible: it shows through resolve() as
    // "MS Sans Serif".
    doc.setDefaultFont(QFont("MS Sans Serif"));
    rtf::read(rtf, doc);
    const QTextCharFormat format = charAt(doc, 0, 0);
    // The family property must be set exactly when a family is expected. The fallback must not be
    // written into the format.
    QCOMPARE(format.hasProperty(QTextFormat::FontFamilies), !family.isEmpty());
    QCOMPARE(fontAt(doc, 0, 0).family(), family.isEmpty() ? QString("MS Sans Serif") : family);
    QTextDocument back;
    rtf::read(rtf::write(doc), back);
    // After the round trip the shown family must match, whether it came from the document's
    // default or from the RTF.
    QCOMPARE(fontAt(back, 0, 0).family(), fontAt(doc, 0, 0).family());
}

namespace {

// A drawing: a few flat colours, antialiased edges when scaled.
QImage drawing(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::darkBlue, 6));
    for (int i = 0; i < 12; ++i)
        p.drawRect(20 + i * size.width() / 14, 20 + i * size.height() / 30, size.width() / 5,
                   size.height() / 4);
    p.fillRect(QRect(QPoint(0, 0), size / 6), Qt::red);
    return image;
}

// A photograph: every pixel its own shade.
QImage photograph(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 27);
            image.setPixel(x, y,
                           qRgb((x * 255 / size.width() + noise) & 255,
                                (y * 255 / size.height() + noise) & 255, (x + y + noise) & 255));
        }
    return image;
}

// Encodes as BMP in memory, in the same way pngOf encodes as PNG.
QByteArray bmpOf(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image);
    return out;
}

} // namespace

// pict is the text after "{\pict". kind is the format the document must keep, most is the byte
// bound for what is kept, and asItCame asks for the original bytes unchanged.
void TestRtf::picturesKeptSmall_data()
{
    QTest::addColumn<QByteArray>("pict"); // after {\pict
    QTest::addColumn<QByteArray>("kind"); // "png" or "jpeg", as kept
    QTest::addColumn<qsizetype>("most");  // the most bytes kept
    QTest::addColumn<bool>("asItCame");   // byte for byte
    // A 300 by 200 drawing within the size bound must be kept byte for byte, so its bound is its
    // own size.
    const QByteArray small = pngOf(drawing({300, 200}));
    QTest::newRow("PNG within the bound, as it came")
        << "\\pngblip " + hex(small) << QByteArray("png") << small.size() << true;
    // A 3000 by 1500 drawing is scaled down and stays PNG, and must come out no larger than the
    // PNG it came as.
    const QByteArray large = pngOf(drawing({3000, 1500}));
    QTest::newRow("drawing scaled down")
        << "\\pngblip " + hex(large) << QByteArray("png") << large.size() << false;
    // The noisy photograph is kept as JPEG once scaled, at most half the size of its PNG.
    const QByteArray photo = pngOf(photograph({2400, 1200}));
    QTest::newRow("photograph in a PNG scaled down")
        << "\\pngblip " + hex(photo) << QByteArray("jpeg") << photo.size() / 2 << false;
    // A device-independent bitmap, as the rich edit and Word store one:
    // without the file header. Raw, it weighs 3 bytes a pixel.
    const QByteArray bmp = bmpOf(drawing({240, 160}).convertToFormat(QImage::Format_RGB888));
    QTest::newRow("bitmap converted")
        << "\\dibitmap0 " + hex(bmp.mid(14)) << QByteArray("png") << bmp.size() / 10 << false;
    // A metafile drawn at its goal size (192 pixels square): a few colours.
    QFile wmf(QFINDTESTDATA("../picture/fixtures/drawing.wmf"));
    QVERIFY(wmf.open(QIODevice::ReadOnly));
    // The metafile fixture is read from a sibling test's fixtures and used without its first 22
    // bytes.
    const QByteArray metafile = wmf.readAll().mid(22); // less the placeable header
    // A goal of 2880 twips at 15 twips per pixel is 192 pixels each way, drawn to a PNG of at most
    // 4096 bytes.
    QTest::newRow("metafile converted")
        << "\\wmetafile8\\picw2540\\pich2540\\picwgoal2880\\pichgoal2880 " + hex(metafile)
        << QByteArray("png") << qsizetype(4096) << false;
}

// A picture kept as it came is its very bytes; one converted or scaled is
// stored compressed, never much larger than it came.
void TestRtf::picturesKeptSmall()
{
    QFETCH(QByteArray, pict);
    QFETCH(QByteArray, kind);
    QFETCH(qsizetype, most);
    QFETCH(bool, asItCame);
    QTextDocument doc;
    // The picture is the document's only content, so it is its first character.
    rtf::read("{\\rtf1{\\pict" + pict + "}}", doc);
    const std::vector<Shown> found = pictures(doc);
    QCOMPARE(int(found.size()), 1);
    QCOMPARE(found[0].kind, kind);
    QTextCursor c(&doc);
    // Position 1 reads the format of the character at position 0, the picture.
    c.setPosition(1);
    const QByteArray file = rtf::imageFile(doc, c.charFormat().toImageFormat().name());
    QVERIFY2(file.size() <= most,
             qPrintable(QStringLiteral("%1 bytes kept, at most %2").arg(file.size()).arg(most)));
    // The hex data is everything after the last space, since the control words before it end with
    // a space.
    const QByteArray data = pict.mid(pict.lastIndexOf(' ') + 1);
    if (asItCame) QCOMPARE(hex(file), data);
    // A drawing's look is kept: its first pixel's colour.
    QImage from;
    // The first pixel is compared only for PNG results, and only when QImage can load the bytes
    // that came in.
    if (kind == "png" && from.loadFromData(QByteArray::fromHex(data)))
        QCOMPARE(QColor(found[0].image.pixel(0, 0)), QColor(from.pixel(0, 0)));
}

void TestRtf::readsTables_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("widths"); // of the columns, in twips
    // A rich edit table between two paragraphs. \cellx1000\cellx3000 gives column widths of 1000
    // and 2000, and \'e8 in "après" is read in the document's code page.
    QTest::newRow("rich edit") << QByteArray("avant\\par\\trowd\\trgaph108\\cellx1000\\cellx3000"
                                             "\\pard\\intbl Rhum\\cell 5 cl\\cell\\row"
                                             "\\pard apr\\'e8s\\par}")
                               << QStringList{"avant", "[Rhum|5 cl]", "après"}
                               << QList<int>{1000, 2000};
    // Word writes each row's properties again inside a group before \row, and "c\par d" is two
    // paragraphs of one cell. The widths are 4498 and 9104 − 4498 = 4606, with the \trleft offset
    // not counted.
    QTest::newRow("Word, two rows")
        << QByteArray(
               "\\trowd\\irow0\\trleft-108\\clbrdrt\\brdrs\\brdrw10 \\cellx4498\\cellx9104"
               "\\pard\\plain\\ql\\intbl\\f0 {a\\cell b\\cell }\\pard\\plain\\intbl {\\trowd\\irow0"
               "\\cellx4498\\cellx9104\\row }\\trowd\\irow1\\cellx4498\\cellx9104\\pard\\intbl "
               "c\\par d\\cell e\\cell\\pard\\intbl{\\trowd\\cellx4498\\cellx9104\\row}\\pard fin}")
        << QStringList{"", "[a|b]", "[c/d|e]", "fin"} << QList<int>{4498, 4606};
    // One edge but three cells: every cell still gets a column, and only the first width is
    // listed.
    QTest::newRow("LibreOffice, more cells than edges")
        << QByteArray("\\trowd\\cellx2000\\pard\\plain\\intbl x\\cell y\\cell z\\cell\\row}")
        << QStringList{"", "[x|y|z]", ""} << QList<int>{2000};
    // Without \\intbl the text before the first \\cell is no cell's yet.
    QTest::newRow("cells without a row")
        << QByteArray("a\\cell b\\cell}") << QStringList{"a", "[|b]", ""} << QList<int>{};
    // An edge without its number, or left of the one before, still ends a
    // cell of its own right of it.
    QTest::newRow("edge without a number")
        << QByteArray("\\trowd\\cellx900\\cellx\\pard\\intbl a\\cell b\\cell\\row}")
        << QStringList{"", "[a|b]", ""} << QList<int>{900, 60};
    // Edges at 1000 and 2000 after 3000 each add a 60-twip column, not a negative one.
    QTest::newRow("edges going back")
        << QByteArray("\\trowd\\cellx3000\\cellx1000\\cellx2000\\pard\\intbl a\\cell b"
                      "\\cell c\\cell\\row}")
        << QStringList{"", "[a|b|c]", ""} << QList<int>{3000, 60, 60};
}

void TestRtf::readsTables()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, widths);
    QTextDocument doc;
    // Every body follows this header and closes the group itself when its row does.
    rtf::read("{\\rtf1\\ansi " + body, doc);
    QCOMPARE(structure(doc), expected);
    // Only as many widths as the row lists are compared, so a row may leave extra columns
    // unchecked.
    QCOMPARE(columnTwips(doc).mid(0, widths.size()), widths);
    // Stored and read again, the cells stay as they were.
    QTextDocument back;
    // The round trip must give the same cells and paragraphs.
    rtf::read(rtf::write(doc), back);
    QCOMPARE(structure(back), expected);
}

// Tables are written as the rich edit writes them, cell borders included,
// and read back with the same cells and widths.
void TestRtf::writesTablesAsRows()
{
    // Two rows, with a bold centred cell and a two-paragraph cell, between two plain paragraphs.
    QTextDocument doc;
    rtf::read(
        "{\\rtf1\\ansi avant\\par\\trowd\\cellx1500\\cellx4500\\pard\\intbl\\qc\\b Rhum"
        "\\b0\\cell 5\\par cl\\cell\\row\\trowd\\cellx1500\\cellx4500\\pard\\intbl Sucre\\cell "
        "2\\cell\\row\\pard fin\\par}",
        doc);
    const QStringList expected{"avant", "[Rhum|5/cl]", "[Sucre|2]", "fin"};
    QCOMPARE(structure(doc), expected);
    const QByteArray out = rtf::write(doc);
    QCOMPARE(out.count("\\trowd"), 2);
    QCOMPARE(out.count("\\row"), 2);
    // "\cell" also matches inside each "\cellx", so subtracting the \cellx count leaves the four
    // cell ends.
    QCOMPARE(out.count("\\cell") - out.count("\\cellx"), 4);
    // Every cell gets single 10-twip borders on its top, left, bottom and right before its edge.
    QVERIFY(out.contains("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs"
                         "\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx1500"));
    QVERIFY(out.contains("\\cellx4500"));
    QTextDocument back;
    rtf::read(out, back);
    QCOMPARE(structure(back), expected);
    // Widths come back from the edges 1500 and 4500 as 1500 and 3000.
    QCOMPARE(columnTwips(back), (QList<int>{1500, 3000}));
    const auto* table = qobject_cast<const QTextTable*>(back.rootFrame()->childFrames().value(0));
    QVERIFY(table);
    QVERIFY(table->format().border() > 0); // shown with its borders
    // Block 1 is the first cell's paragraph "Rhum", because block numbering runs through the
    // table. It must stay bold, and its cell centred.
    QCOMPARE(charAt(back, 1, 0).fontWeight(), int(QFont::Bold));
    QCOMPARE(back.findBlock(table->cellAt(0, 0).firstPosition()).blockFormat().alignment() &
                 Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    // A second write gives the same bytes as the first.
    QCOMPARE(rtf::write(back), out);
}

void TestRtf::mergedCellsSurviveStoring_data()
{
    QTest::addColumn<QString>("kind"); // "rtf" or "html"
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("expected");
    // Merged across by a wider cell, down by \\clvmgf and \\clvmrg (LibreOffice's way).
    QTest::newRow("LibreOffice") << "rtf" << fixture("libreoffice-merged.rtf")
                                 << QStringList{"[0:Mojito 2x1|1:Rhum|2:5 cl]",
                                                "[1:Menthe fraîche 1x2]",
                                                "[0:Daiquiri 1x2|2:Citron]", "[0:Sucre|1:2|2:cl]"};
    // Word's \clmgf and \clmrg merge across and its vertical pair merges down. D takes both
    // directions at once, covering two rows and two columns, so the third row lists only I.
    QTest::newRow("Word, merged across and down")
        << "rtf"
        << QByteArray("{\\rtf1\\ansi \\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\cellx6000"
                      "\\pard\\intbl A\\cell\\cell C\\cell\\row"
                      "\\trowd\\clvmgf\\clmgf\\cellx2000\\clvmgf\\clmrg\\cellx4000\\cellx6000"
                      "\\pard\\intbl D\\cell\\cell F\\cell\\row"
                      "\\trowd\\clvmrg\\clmgf\\cellx2000\\clvmrg\\clmrg\\cellx4000\\cellx6000"
                      "\\pard\\intbl\\cell\\cell I\\cell\\row\\pard fin}")
        << QStringList{"[0:A 1x2|2:C]", "[0:D 2x2|2:F]", "[2:I]"};
    // A row that ends a cell between two edges of the rows before splits
    // their column.
    QTest::newRow("edges that come later")
        << "rtf"
        << QByteArray(
               "{\\rtf1\\ansi \\trowd\\cellx3000\\cellx6000\\pard\\intbl A\\cell B\\cell\\row"
               "\\trowd\\cellx1500\\cellx3000\\cellx6000\\pard\\intbl x\\cell y\\cell z\\cell"
               "\\row\\pard fin}")
        << QStringList{"[0:A 1x2|2:B]", "[0:x|1:y|2:z]"};
    // A is merged down through 100 rows while column 1 keeps text b0 to b99, which shows that a
    // long merge stays one cell.
    QByteArray longMerge =
        "{\\rtf1\\ansi \\trowd\\clvmgf\\cellx2000\\cellx4000\\pard\\intbl A\\cell b0"
        "\\cell\\row";
    QStringList longGrid{"[0:A 100x1|1:b0]"};
    for (int i = 1; i < 100; ++i) {
        longMerge += "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\intbl\\cell b" +
                     QByteArray::number(i) + "\\cell\\row";
        longGrid << QStringLiteral("[1:b%1]").arg(i);
    }
    // The text ends in the merged row: the last paragraph's attributes do
    // not undo the merge.
    QTest::newRow("merged row without its end")
        << "rtf"
        << QByteArray("{\\rtf1\\ansi \\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\pard\\intbl A"
                      "\\cell\\cell}")
        << QStringList{"[0:A 1x2]"};
    QTest::newRow("merged row ending the text")
        << "rtf"
        << QByteArray("{\\rtf1\\ansi \\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\pard\\intbl A"
                      "\\cell\\cell\\row}")
        << QStringList{"[0:A 1x2]"};
    // An unfinished row with a single edge at 4000 spans both earlier columns.
    QTest::newRow("wider cell in a row without its end")
        << "rtf"
        << QByteArray(
               "{\\rtf1\\ansi \\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
               "\\trowd\\cellx4000\\pard\\intbl B}")
        << QStringList{"[0:a|1:b]", "[0:B 1x2]"};
    QTest::newRow("a merge down a hundred rows long") << "rtf" << longMerge + "}" << longGrid;
    // The HTML fixture's spans use rowspan and colspan, and must come out in the same grid form.
    QTest::newRow("browser") << "html" << fixture("browser-merged.html")
                             << QStringList{"[0:Cocktail 1x2|2:Verre]",
                                            "[0:Mojito 2x1|1:Rhum|2:Tumbler]",
                                            "[1:Menthe|2:Highball 2x1]", "[0:Cuba libre 1x2]"};
}

// Merged cells read as merged, and what the writer makes of them reads back
// the same: the markers are in the stored text.
void TestRtf::mergedCellsSurviveStoring()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, source);
    QFETCH(QStringList, expected);
    QTextDocument doc;
    if (kind == "rtf")
        rtf::read(source, doc);
    else
        rtf::readHtml(QString::fromUtf8(source), doc);
    QCOMPARE(grid(doc), expected);
    const QByteArray out = rtf::write(doc);
    // At least one merge marker followed by another control word must be in the written text.
    QVERIFY(out.contains("\\clmgf\\") || out.contains("\\clvmgf\\"));
    QTextDocument back;
    rtf::read(out, back);
    // Read back, the grid, the plain text and the next write must all match.
    QCOMPARE(grid(back), expected);
    QCOMPARE(back.toPlainText(), doc.toPlainText());
    QCOMPARE(rtf::write(back), out);
}

void TestRtf::nestedTablesBecomeRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("expected");
    // The inner table's rows become paragraphs of the outer cell, with its cells apart by tabs.
    QTest::newRow("Word") << "rtf" << fixture("word-nested.rtf")
                          << QStringList{"Avant",
                                         "[Ti' Punch|Rhum\t5 cl/Sucre\t1 c. à café/Sans glace]",
                                         "Après"};
    // The cell's last paragraph is an empty one, after the inner table's rows.
    QTest::newRow("Word, empty last paragraph")
        << "rtf" << fixture("word-nested-empty-paragraph.rtf")
        << QStringList{"Avant", "[Ti' Punch|Rhum\t5 cl/Sucre\t1 c. à café/Sans glace/]", "Après"};
    // As the fuzzer found it: an inner table's end mark garbled, so that a
    // paragraph mark leaves an empty paragraph in the cell.
    QTest::newRow("Word, garbled")
        << "rtf" << fixture("fuzz-nested-empty-paragraph.rtf")
        << QStringList{"Avant",
                       "[Ti' Punch|Rhum\t5 c\u201d\u00a3\u2018\u0161\u0152\u2039\u0153\u201cll/]",
                       "Sucre\t1 c. à café", "[/Sans glace|llx3000]", "Après"};
    // A pasted nested table gives the same flattening. The blocks around the frames show as "".
    QTest::newRow("browser") << "html" << fixture("browser-nested.html")
                             << QStringList{"", "[Ti' Punch|Rhum\t5 cl/Sucre\t1 c. à café]",
                                            "[Mojito|Menthe]", ""};
    // The empty paragraph after the inner table stays as the cell's last paragraph, shown by the
    // trailing "/".
    QTest::newRow("browser, empty last paragraph")
        << "html"
        << QByteArray("<table><tr><td>Ti' Punch</td><td><table><tr><td>Rhum</td><td>5 cl</td>"
                      "</tr></table><p></p></td></tr></table>")
        << QStringList{"", "[Ti' Punch|Rhum\t5 cl/]", ""};
}

// A table in a table's cell is kept as rows of that cell, one paragraph a
// row, its cells apart by tabs, and stored so.
void TestRtf::nestedTablesBecomeRows()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, source);
    QFETCH(QStringList, expected);
    QTextDocument doc;
    if (kind == "rtf")
        rtf::read(source, doc);
    else
        rtf::readHtml(QString::fromUtf8(source), doc);
    QCOMPARE(structure(doc), expected);
    QTextDocument back;
    rtf::read(rtf::write(doc), back);
    QCOMPARE(structure(back), expected);
}

void TestRtf::deepHtmlKeepsAllItsText_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::addColumn<int>("depth");
    // Three thousand nested tables, each cell holding "a" and the next table.
    QTest::newRow("tables") << "<table><tr><td>a</td><td>"
                            << "</td></tr></table>" << 3000;
    QTest::newRow("divisions") << "<div>a"
                               << "</div>" << 20000;
    // An empty close string leaves every level open and relies on the end of input.
    QTest::newRow("cells never closed") << "<table><tr><td>a" << QString() << 3000;
    QTest::newRow("lists never closed") << "<ul><li>a" << QString() << 20000;
}

// However deep the pasted HTML nests, every piece of its text comes in, and
// no table stands in another's cell.
void TestRtf::deepHtmlKeepsAllItsText()
{
    QFETCH(QString, open);
    QFETCH(QString, close);
    QFETCH(int, depth);
    QTextDocument doc;
    // The HTML is depth copies of the opening, then "z", then as many closings.
    rtf::readHtml(open.repeated(depth) + "z" + close.repeated(depth), doc);
    const QString text = doc.toPlainText();
    // Each level's "a" must survive, so the count equals the depth.
    QCOMPARE(text.count(u'a'), depth);
    QVERIFY(text.contains(u'z'));
    // No top-level frame may hold a child frame: no table is left inside a table's cell.
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        QVERIFY(frame->childFrames().isEmpty());
}

void TestRtf::boundsHtmlNesting_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("expected");
    // At depth 3 this mix stays exactly as given: a doctype, a quoted ">" in an attribute, a
    // comment holding a tag, unclosed items and void elements.
    const QString shallow = "<!DOCTYPE html><p>a <b title=\"x>y\">b<i>c</i></b><!-- <div> -->"
                            "<ul><li>x<li>y</ul><p>z<br><img src=\"a.png\"/>";
    QTest::newRow("shallow, as it is") << shallow << 3 << shallow;
    // With depth 2 the third div loses its tags. A <br> takes its place before "a", so its break
    // still shows while the text stays.
    QTest::newRow("deeper elements lose their tags")
        << "<div><div><div>a</div>b</div></div>c" << 2 << "<div><div><br>ab</div></div>c";
    // Closing tags with no open element are dropped, and "</span>" inside the div is one of them.
    QTest::newRow("closing tags of nothing open stay out")
        << "</div><div>a</span></div>" << 2 << "<div>a</div>";
    // At depth 3 the table inside the div does not fit with its row and cell. The whole table
    // loses its tags, leaving a <br> and the cells' text apart by spaces.
    QTest::newRow("a table stays whole or goes whole")
        << "<div><table><tr><td>a</td><td>b</td></tr></table></div>" << 3 << "<div><br> a b</div>";
    // At depth 4 the same table fits and stays.
    QTest::newRow("a table with room for its cells")
        << "<div><table><tr><td>a</td></tr></table></div>" << 4
        << "<div><table><tr><td>a</td></tr></table></div>";
    // Cells and rows closed only by the next one do not count as deeper nesting.
    QTest::newRow("cells closed by the next one") << "<table><tr><td>a<td>b<tr><td>c</table>" << 3
                                                  << "<table><tr><td>a<td>b<tr><td>c</table>";
    // A script's content is not parsed, so the tag-like text in it stays even at depth 1.
    QTest::newRow("scripts stay whole")
        << "<div><script>a<b</div></script></div>" << 1 << "<div><script>a<b</div></script></div>";
}

void TestRtf::boundsHtmlNesting()
{
    QFETCH(QString, html);
    QFETCH(int, depth);
    QFETCH(QString, expected);
    QCOMPARE(rtf::boundNesting(html, depth), expected);
}

// A stored text gives back every picture it holds, however many.
void TestRtf::readsEveryPicture()
{
    // A 4 by 2 PNG with control words for its size.
    const QByteArray pict =
        "{\\pict\\pngblip\\picw4\\pich2 " + hex(pngOf(QImage(4, 2, QImage::Format_RGB32))) + "}";
    QTextDocument doc;
    // Two hundred copies of the same picture must count as 200, not be merged into one.
    rtf::read("{\\rtf1\\ansi " + pict.repeated(200) + "}", doc);
    QCOMPARE(rtf::imageCount(doc), 200);
    QTextDocument back;
    rtf::read(rtf::write(doc), back);
    QCOMPARE(rtf::imageCount(back), 200);
    // After the round trip the pictures must total the same bytes.
    QCOMPARE(rtf::imageBytes(back), rtf::imageBytes(doc));
}

void TestRtf::readsPictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("text");
    QTest::addColumn<QList<QSize>>("shown");
    QTest::addColumn<QList<QSize>>("pixels");
    QTest::addColumn<QByteArrayList>("kinds");
    // Word's PNG is scaled to half its goal; its enhanced metafile gives way
    // to the metafile beside it; the JPEG stays JPEG.
    QTest::newRow("Word") << "word-pictures.rtf"
                          << QStringList{"Avant " + kObj + " après", kObj, kObj}
                          << QList<QSize>{{20, 15}, {96, 96}, {64, 48}}
                          << QList<QSize>{{40, 30}, {}, {64, 48}}
                          << QByteArrayList{"png", "png", "jpeg"};
    // A bitmap without a goal shows at its own pixels.
    QTest::newRow("LibreOffice")
        << "libreoffice-pictures.rtf"
        << QStringList{"Cocktail " + kObj, kObj + " fin", "Citron vert", "1",
                       "Cachaça",          "5 cl",        "Servir"}
        << QList<QSize>{{80, 60}, {8, 6}} << QList<QSize>{{40, 30}, {8, 6}}
        << QByteArrayList{"png", "png"};
}

void TestRtf::readsPictures()
{
    QFETCH(QString, file);
    QFETCH(QStringList, text);
    QFETCH(QList<QSize>, shown);
    QFETCH(QList<QSize>, pixels);
    QFETCH(QByteArrayList, kinds);
    QTextDocument doc;
    rtf::read(fixture(file), doc);
    QCOMPARE(blocks(doc), text);
    const std::vector<Shown> found = pictures(doc);
    QCOMPARE(int(found.size()), int(shown.size()));
    for (size_t i = 0; i < found.size(); ++i) {
        QCOMPARE(found[i].size, shown[int(i)]);
        QCOMPARE(found[i].kind, kinds[int(i)]);
        QVERIFY(!found[i].image.isNull());
        // A null pixel size in the data skips the check.
        if (!pixels[int(i)].isEmpty()) QCOMPARE(found[i].image.size(), pixels[int(i)]);
    }
}

void TestRtf::boundsPictures_data()
{
    QTest::addColumn<QByteArray>("pict");
    QTest::addColumn<QSize>("shown");  // empty: no picture
    QTest::addColumn<QSize>("pixels"); // what is kept
    // A 2600 by 1300 image larger than the bound is scaled once to 2000 by 1000, both for its
    // shown size and for what is kept.
    QImage wide(2600, 1300, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    QTest::newRow("larger than the bound: scaled down once")
        << "\\pngblip " + hex(pngOf(wide)) << QSize(2000, 1000) << QSize(2000, 1000);
    // A goal of 15000 by 7500 twips, at 15 twips per pixel, shows at 1000 by 500 while the kept
    // pixels are still 2000 by 1000.
    QTest::newRow("its goal size stays")
        << "\\pngblip\\picwgoal15000\\pichgoal7500 " + hex(pngOf(wide)) << QSize(1000, 500)
        << QSize(2000, 1000);
    // A PNG header announcing 100000 x 100000 pixels is refused before decoding.
    QByteArray huge = pngOf(QImage(1, 1, QImage::Format_RGB32));
    huge.replace(16, 8, QByteArray::fromHex("000186a0000186a0"));
    QTest::newRow("announces too many pixels") << "\\pngblip " + hex(huge) << QSize() << QSize();
    QImage small(4, 2, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QByteArray bytes = pngOf(small);
    // \bin gives a byte count followed by that many raw bytes, here the PNG itself.
    QTest::newRow("binary data") << "\\pngblip\\bin" + QByteArray::number(bytes.size()) + " " +
                                        bytes
                                 << QSize(4, 2) << QSize(4, 2);
    // Data under \jpegblip that is no JPEG gives no picture.
    QTest::newRow("not the picture it claims")
        << QByteArray("\\jpegblip 89504e47") << QSize() << QSize();
    QTest::newRow("a kind nothing draws") << "\\macpict " + hex(bytes) << QSize() << QSize();
}

void TestRtf::boundsPictures()
{
    QFETCH(QByteArray, pict);
    QFETCH(QSize, shown);
    QFETCH(QSize, pixels);
    QTextDocument doc;
    // The picture sits between "a" and "b", so a refused picture leaves just "ab" with nothing in
    // its place.
    rtf::read("{\\rtf1 a{\\pict" + pict + "}b}", doc);
    const std::vector<Shown> found = pictures(doc);
    QCOMPARE(doc.toPlainText(), shown.isEmpty() ? QString("ab") : "a" + kObj + "b");
    if (shown.isEmpty()) return;
    QCOMPARE(int(found.size()), 1);
    QCOMPARE(found[0].size, shown);
    QCOMPARE(found[0].image.size(), pixels);
}

// Pictures are written with their shown size and read back the same; a
// JPEG stays JPEG, anything else is PNG.
void TestRtf::writesPicturesAsTheyShow()
{
    QTextDocument doc;
    rtf::read(fixture("word-pictures.rtf"), doc);
    const QByteArray out = rtf::write(doc);
    QCOMPARE(out.count("{\\pict\\pngblip"), 2);
    QCOMPARE(out.count("{\\pict\\jpegblip"), 1);
    // 300 by 225 twips is 20 by 15 pixels at 15 twips per pixel: the 40 by 30 PNG is written with
    // its shown size as its goal.
    QVERIFY(out.contains("\\picw40\\pich30\\picwgoal300\\pichgoal225"));
    QTextDocument back;
    rtf::read(out, back);
    QCOMPARE(blocks(back), blocks(doc));
    const std::vector<Shown> before = pictures(doc), after = pictures(back);
    QCOMPARE(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        QCOMPARE(after[i].size, before[i].size);
        QCOMPARE(after[i].kind, before[i].kind);
        // The decoded images must be equal pixel for pixel after the round trip.
        QCOMPARE(after[i].image, before[i].image);
    }
    // Block 2's centring must survive as well.
    QCOMPARE(blockAt(back, 2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
}

void TestRtf::damagedInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("expected");
    // An unclosed group ends at the end of input with its text kept.
    QTest::newRow("no closing brace")
        << QByteArray("{\\rtf1 Hello {\\b world") << QStringList{"Hello world"};
    // Nothing after the brace that closes \rtf1 is read.
    QTest::newRow("text after the end") << QByteArray("{\\rtf1 A}}} B") << QStringList{"A"};
    // Unknown control words are dropped along with their numbers, negative ones included.
    QTest::newRow("unknown words")
        << QByteArray("{\\rtf1 \\foo12 A\\bar B\\x-3 C}") << QStringList{"ABC"};
    QTest::newRow("unknown destination")
        << QByteArray("{\\rtf1 A{\\*\\inconnu cach\\'e9}B}") << QStringList{"AB"};
    // \bin5 skips the next five bytes, the five braces, so the "}" after them closes the \pict
    // group and "B" is text.
    QTest::newRow("binary data") << QByteArray("{\\rtf1 A{\\pict\\bin5 {{{{{}B}")
                                 << QStringList{"AB"};
    QTest::newRow("huge numbers")
        << QByteArray("{\\rtf1\\fs99999999999\\li-99999999999 \\u99999999 x\\uc99 y}")
        << QStringList{"y"};
    // A hundred thousand nested groups must not exhaust the reader.
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 " + QByteArray(100000, '{') + "x" +
                                                QByteArray(100000, '}') + "y}")
                                  << QStringList{"xy"};
    // A backslash before a raw line end counts as \par, and the raw line end alone is nothing. The
    // marks give a, empty, b, empty, c.
    QTest::newRow("paragraph marks")
        << QByteArray("{\\rtf1 a\\par\\par b\\par\n\\\nc}") << QStringList{"a", "", "b", "", "c"};
    QTest::newRow("control characters")
        << QByteArray("{\\rtf1 a\x01\x7f\\u13?\\u8233?\\u65532?b}") << QStringList{"ab"};
    QTest::newRow("fallback skipped across words")
        << QByteArray("{\\rtf1\\uc2 \\u233\\'65\\'27x\\u234 {\\b y}}") << QStringList{"éxêy"};
    // Hidden text under \v goes, but the \par inside the hidden group still ends the first
    // paragraph. A later \v0 shows "d" again.
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v cach\\'e9\\par}b\\v c\\v0 d}")
                                 << QStringList{"a", "bd"};
}

void TestRtf::damagedInput()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);
    QTextDocument doc;
    rtf::read(input, doc);
    QCOMPARE(blocks(doc), expected);
}

void TestRtf::refusesWhatIsNotRtf_data()
{
    QTest::addColumn<QByteArray>("input");
    // Each input must be refused with rtf::Error: empty input, plain text, a cut header, a space
    // before the brace or HTML.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("Menthe fraîche");
    QTest::newRow("cut short") << QByteArray("{\\rt");
    QTest::newRow("leading space") << QByteArray(" {\\rtf1 x}");
    QTest::newRow("html") << QByteArray("<html><body>x</body></html>");
}

void TestRtf::refusesWhatIsNotRtf()
{
    QFETCH(QByteArray, input);
    QTextDocument doc;
    // Text already there shows whether a refused read changed the document.
    doc.setPlainText("avant");
    QVERIFY_THROWS_EXCEPTION(rtf::Error, rtf::read(input, doc));
    // The refused read must leave the earlier content in place.
    QCOMPARE(doc.toPlainText(), QString("avant")); // the caller decides what comes next
}

namespace {

// One paragraph the round-trip test builds: text, one character format for all of it, alignment,
// list membership and indents in points.
struct Para {
    QString text;
    QString family;
    double points;
    QColor color; // invalid: automatic
    bool bold, italic, underline;
    Qt::Alignment align;
    bool bullet;
    int firstPt, leftPt, rightPt; // the editor's meaning: first line, rest relative to it, right
    // Defaulted so the test rows need not name it.
    QColor highlight = {};        // invalid: none
};

// Adds one paragraph at the cursor. With first set, the document's initial block takes the format,
// so no empty paragraph is left in front.
void appendPara(QTextCursor& c, const Para& p, bool first)
{
    QTextCharFormat cf;
    cf.setFontFamilies({p.family});
    cf.setFontPointSize(p.points);
    if (p.color.isValid()) cf.setForeground(p.color);
    if (p.highlight.isValid()) cf.setBackground(p.highlight);
    cf.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
    cf.setFontItalic(p.italic);
    cf.setFontUnderline(p.underline);
    QTextBlockFormat bf;
    bf.setAlignment(p.align);
    // first indent = \li + \fi, left indent = -\fi
    rtf::setIndents(bf, p.bullet,
                    rtf::Indents{(p.firstPt + p.leftPt) * 20, -p.leftPt * 20, p.rightPt * 20});
    if (first)
        c.setBlockFormat(bf);
    else
        c.insertBlock(bf);
    // A bullet paragraph joins the list of a bullet paragraph just before.
    const QTextBlock previous = c.block().previous();
    // A bullet joins the list of the block right before it when that block is in a list, so
    // consecutive bullets share one QTextList.
    if (p.bullet && previous.isValid() && previous.textList()) {
        previous.textList()->add(c.block());
    } else if (p.bullet) {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        // The list adds no indent levels of its own, so the block format's margins alone place the
        // text.
        lf.setIndent(0);
        c.createList(lf);
    }
    c.insertText(p.text, cf);
}

} // namespace

void TestRtf::writeThenReadKeepsEveryAttribute_data()
{
    QTest::addColumn<QList<Para>>("paragraphs");
    const Para plain{"Menthe", "Arial", 10, {}, false, false, false, Qt::AlignLeft, false, 0, 0, 0};
    // Copies plain and applies one change, so each row states only what differs.
    auto with = [&](auto change) {
        Para p = plain;
        change(p);
        return p;
    };
    QTest::newRow("plain") << QList<Para>{plain};
    QTest::newRow("fonts and sizes") << QList<Para>{with([](Para& p) {
                                                        p.family = "Times New Roman";
                                                        p.points = 24;
                                                    }),
                                                    with([](Para& p) {
                                                        p.family = "Comic Sans MS";
                                                        p.points = 10.5;
                                                    }),
                                                    with([](Para& p) {
                                                        p.family = "MS Sans Serif";
                                                        p.points = 8;
                                                    })};
    QTest::newRow("colours") << QList<Para>{with([](Para& p) { p.color = QColor(0, 0, 128); }),
                                            with([](Para& p) { p.color = QColor(255, 0, 0); }),
                                            with([](Para& p) { p.color = QColor(0, 0, 0); }),
                                            plain};
    QTest::newRow("highlight") << QList<Para>{
        with([](Para& p) { p.highlight = QColor(255, 255, 0); }), with([](Para& p) {
            p.highlight = QColor(0, 255, 0);
            // The text colour equals the first row's highlight, so one colour table entry serves
            // both.
            p.color = QColor(255, 255, 0); // one colour table entry for both
        }),
        plain};
    QTest::newRow("styles") << QList<Para>{
        with([](Para& p) { p.bold = true; }), with([](Para& p) { p.italic = true; }),
        with([](Para& p) { p.underline = true; }),
        with([](Para& p) { p.bold = p.italic = p.underline = true; }), plain};
    QTest::newRow("alignments") << QList<Para>{with([](Para& p) { p.align = Qt::AlignRight; }),
                                               with([](Para& p) { p.align = Qt::AlignHCenter; }),
                                               with([](Para& p) { p.align = Qt::AlignJustify; }),
                                               plain};
    QTest::newRow("indents") << QList<Para>{with([](Para& p) { p.firstPt = 18; }),
                                            with([](Para& p) {
                                                p.firstPt = 10;
                                                p.leftPt = 10;
                                                p.rightPt = 10;
                                            }),
                                            with([](Para& p) {
                                                p.firstPt = 36;
                                                p.leftPt = -18;
                                                p.rightPt = 72;
                                            })};
    QTest::newRow("bullets") << QList<Para>{with([](Para& p) {
                                                p.bullet = true;
                                                p.leftPt = 10;
                                            }),
                                            with([](Para& p) {
                                                p.bullet = true;
                                                p.leftPt = 10;
                                                p.text = "Rhum";
                                            }),
                                            plain, with([](Para& p) {
                                                p.bullet = true;
                                                p.firstPt = 18;
                                                p.leftPt = 18;
                                                p.rightPt = 4;
                                            })};
    // The text reaches beyond Windows-1252, including an emoji outside the BMP and the RTF special
    // characters "{", "\" and "}".
    QTest::newRow("text beyond Windows-1252") << QList<Para>{
        with([](Para& p) { p.text = QString::fromUtf8("Œuf — « Ωmega » 日本 😊 {\\}"); })};
}

void TestRtf::writeThenReadKeepsEveryAttribute()
{
    QFETCH(QList<Para>, paragraphs);
    QTextDocument doc;
    QTextCursor c(&doc);
    for (int i = 0; i < paragraphs.size(); ++i)
        appendPara(c, paragraphs[i], i == 0);

    QTextDocument back;
    // The only path to the document tested is the writer then the reader.
    rtf::read(rtf::write(doc), back);
    QCOMPARE(back.blockCount(), int(paragraphs.size()));
    for (int i = 0; i < paragraphs.size(); ++i) {
        const Para& p = paragraphs[i];
        const QTextBlock b = blockAt(back, i);
        QCOMPARE(b.text(), p.text);
        QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, p.align);
        QCOMPARE(listStyle(b), p.bullet ? int(QTextListFormat::ListDisc) : 0);
        // Indents are expected back in the same twips they were set from.
        QCOMPARE(indentsOf(b),
                 (rtf::Indents{(p.firstPt + p.leftPt) * 20, -p.leftPt * 20, p.rightPt * 20}));
        const QFont f = fontAt(back, i, 0);
        QCOMPARE(f.family(), p.family);
        QCOMPARE(f.pointSizeF(), p.points);
        QCOMPARE(f.bold(), p.bold);
        QCOMPARE(f.italic(), p.italic);
        QCOMPARE(f.underline(), p.underline);
        QCOMPARE(colorAt(back, i, 0), p.color);
        QCOMPARE(backgroundAt(back, i, 0), p.highlight);
    }
    // Adjacent bullet paragraphs stay one list.
    for (int i = 1; i < paragraphs.size(); ++i)
        if (paragraphs[i].bullet && paragraphs[i - 1].bullet)
            QCOMPARE(blockAt(back, i).textList(), blockAt(back, i - 1).textList());
}

// Checks the exact bytes of the writer's header, font and colour tables, bullet paragraph and
// Unicode escape, the way the rich edit control writes them.
void TestRtf::writesTheRichEditStyle()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    appendPara(c,
               {"Crème", "Arial", 10, QColor(0, 0, 128), true, false, false, Qt::AlignLeft, false,
                0, 0, 0},
               true);
    // A centred bullet with leftPt 10, written as \fi-200\li200, holding a Greek capital omega and
    // "x".
    appendPara(c,
               {QString::fromUtf8("Ωx"),
                "Arial",
                10,
                {},
                false,
                false,
                false,
                Qt::AlignHCenter,
                true,
                0,
                10,
                0},
               false);
    const QByteArray out = rtf::write(doc);
    QVERIFY(out.startsWith(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"));
    // The bullet's mark is written in a Symbol font entry, which the \pntext and \pn groups name
    // as \f1.
    QVERIFY(out.contains("{\\f1\\fnil\\fcharset2 Symbol;}"));
    // Only the first paragraph's navy is in the table. The second has no colour and adds no entry.
    QVERIFY(out.contains("{\\colortbl ;\\red0\\green0\\blue128;}"));
    QVERIFY(out.contains("\\viewkind4\\uc1\\pard"));
    // "è" goes out as \'e8 in code page 1252, and each \par is followed by CR LF.
    QVERIFY(out.contains("Cr\\'e8me\\par\r\n"));
    QVERIFY(out.contains("\\pard{\\*\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{"
                         "\\pntxtb\\'b7}}\\ls1\\ilvl0\\fi-200\\li200\\qc"));
    QVERIFY(out.contains("\\u937?x\\par"));
    QVERIFY(out.endsWith("}\r\n"));
    // Every byte of the output must be below 0x80.
    for (char ch : out) // 7-bit: it goes into a text column in any code page
        QVERIFY(uchar(ch) < 0x80);
}

void TestRtf::writesEmptyLinesWithTheirHeight()
{
    QTextDocument doc;
    // The empty paragraphs after "a" and "b" are set at 24 and 18 pt through \fs48 and \fs36.
    rtf::read(
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a\\par\\fs48\\par\\fs20 b\\par\\fs36\\par}",
        doc);
    QCOMPARE(blocks(doc), (QStringList{"a", "", "b", ""}));
    QTextDocument back;
    rtf::read(rtf::write(doc), back);
    QCOMPARE(blocks(back), (QStringList{"a", "", "b", ""}));
    // An empty block has no character to read, so its size is taken from the block's own char
    // format, and it must survive the round trip.
    QCOMPARE(blockAt(back, 1).charFormat().fontPointSize(), 24.0);
    QCOMPARE(blockAt(back, 3).charFormat().fontPointSize(), 18.0);
}

void TestRtf::writesUnsetColourAsTheDefaultColour()
{
    QTextDocument doc;
    doc.setPlainText("sans couleur");
    QTextDocument back;
    // With a colour in WriteOptions, text with no colour of its own is written in it and reads
    // back navy.
    rtf::read(rtf::write(doc, rtf::WriteOptions{QColor(0, 0, 128)}), back);
    QCOMPARE(colorAt(back, 0, 0), QColor(0, 0, 128));
    // Without options the same text reads back with no colour. back is read into again, replacing
    // its content.
    rtf::read(rtf::write(doc), back);
    QVERIFY(!colorAt(back, 0, 0).isValid());
}

void TestRtf::writerOutputIsAFixedPoint_data()
{
    QTest::addColumn<QString>("file");
    // Every fixture that reads without error, including the damaged one and the two with pictures.
    for (const char* f :
         {"richedit.rtf", "word.rtf", "libreoffice.rtf", "pandoc.rtf", "codepages.rtf",
          "malformed.rtf", "word-pictures.rtf", "libreoffice-pictures.rtf"})
        QTest::newRow(f) << QString(f);
}

// What the writer makes of a document reads back to the same text, and
// writing that again gives the same bytes.
void TestRtf::writerOutputIsAFixedPoint()
{
    QFETCH(QString, file);
    QTextDocument doc;
    rtf::read(fixture(file), doc);
    // The first write already has to be stable: reading it and writing again must give these same
    // bytes.
    const QByteArray once = rtf::write(doc);
    QTextDocument back;
    rtf::read(once, back);
    QCOMPARE(blocks(back), blocks(doc));
    QCOMPARE(rtf::write(back), once);
}

// QTEST_MAIN makes the program's main. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
