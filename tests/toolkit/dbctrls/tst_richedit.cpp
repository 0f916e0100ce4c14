// The rich-text editor offscreen: attributes in points with the rich edit's
// meaning, lines as shown, the read-only state, clipboard and undo, and the
// streams to and from files.
#include "support/FakeUi.h"
#include "toolkit/dbctrls/RichEdit.h"
#include "toolkit/rtf/Images.h"
#include "toolkit/rtf/Paragraph.h"
#include "toolkit/rtf/Rtf.h"

#include <memory>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

using dbctrls::Alignment;
using dbctrls::Numbering;
using dbctrls::RichEdit;

namespace {

// Exercises the rich edit control offscreen through its public interface, each private slot being
// a separate QtTest case that builds its own editors. Most cases start from Editor, which shows a
// 300×200 control with a bold 11-pixel navy control font and loads the two-paragraph recipe below,
// so that positions and attributes are known in advance. Others feed their own RTF, HTML, pictures
// or plain text through loads, the clipboard and key clicks. Results are read back through the
// editor's attribute getters and the underlying QTextDocument. Most cases also check a round trip
// through saveToBytes and loadFromBytes into a second editor, and list items and pictures are
// inspected through the rtf helpers.
const QByteArray kRecipe = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}"
                           "{\\f1\\fnil Times New Roman;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                           "\\pard\\f0\\fs20 Menthe \\cf1\\b fra\\'eeche\\cf0\\b0\\par"
                           "\\pard\\fi-200\\li560\\ri100\\qc\\f1\\fs28\\i Rhum\\par}";

// An editor on screen (offscreen), in the card's font.
struct Editor {
    // The control under test. Each Editor owns its own, so editor state never passes from one test
    // to the next; only the clipboard is shared.
    RichEdit edit;
    // The control font is set first and the recipe loaded after it. Runs of the recipe that name
    // no colour or weight then take the control's navy and bold.
    Editor()
    {
        QFont font("MS Sans Serif");
        font.setPixelSize(11);
        font.setBold(true);
        edit.setControlFont(font, QColor(0, 0, 128));
        edit.resize(300, 200);
        edit.show();
        // "Menthe fraîche" fills positions 0 to 13, with "fraîche" bold red from 7. The paragraph
        // break is at 14, and "Rhum" runs from 15 to 18 in 14 pt italic, centred and indented.
        edit.loadFromBytes(kRecipe);
    }
};

// Encodes the image as PNG into a byte array through an in-memory buffer. The writer's result is
// not checked, so a failed write gives an empty array.
QByteArray pngOf(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return out;
}

// A solid picture of one colour in 32-bit RGB, used wherever a test needs a picture whose first
// pixel can be checked.
QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The pictures of the editor's text: shown size and the picture kept.
QList<std::pair<QSize, QImage>> picturesOf(const QTextDocument& doc)
{
    QList<std::pair<QSize, QImage>> out;
    // Walks every fragment of every block in document order, so the list follows the pictures'
    // order in the text.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QTextImageFormat image = f.toImageFormat();
            // The shown size is the format's width and height rounded to whole pixels. The picture
            // is decoded from the file the document keeps under the format's name.
            out.append({QSizeF(image.width(), image.height()).toSize(),
                        rtf::decodeImage(rtf::imageFile(doc, image.name()))});
        }
    return out;
}

// A QVERIFY failure here returns from writeFile only: the failure is recorded and the calling test
// carries on without the file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives an empty array when the file cannot be opened, so a missing file shows up as a failed
// content check.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each private slot is one QtTest case, run in declaration order. A slot ending in _data fills the
// rows that QFETCH reads in the slot of the same name, which then runs once per row.
class TestRichEdit : public QObject {
    Q_OBJECT
private slots:
    void paragraphAttributes();
    void indentsKeepTheRichEditMeaning();
    void numberingMovesTheLeftIndent();
    void characterAttributesResolveTheControlFont();
    void characterSettersActOnSelectionOrNextText();
    void linesCountWrappedLinesAsShown();
    void lineStartsOfALongTextJustRead();
    void readOnlyKeepsCaretAndRefusesEdits();
    void undoAndPasteFollowTheEditor();
    void clipboardCarriesRtf();
    void pastedBackgroundIsKept_data();
    void pastedSizesAreThePointsShown_data();
    void pastedSizesAreThePointsShown();
    void pastedListsKeepTheirNumbers();
    void pastedTextKeepsItsWeight();
    void pastedTablesFitTheirContent_data();
    void pastedTablesFitTheirContent();
    void listNumbersShowFromTheirStart_data();
    void listNumbersShowFromTheirStart();
    void openedHtmlFileIsImported_data();
    void openedHtmlFileIsImported();
    void picturesComeWholeOrNotAtAll_data();
    void picturesComeWholeOrNotAtAll();
    void pastedPicturesComeWithTheText_data();
    void pastedPicturesComeWithTheText();
    void picturesWiderThanTheTextAreScaledDown();
    void copiedPicturesGoToAnotherEditor();
    void pastedBackgroundIsKept();
    void loadReplacesContentAsOneChange();
    void loadFile_data();
    void loadFile();
    void saveWritesRtfWhateverTheName();
    void plainTextStreaming();
    void fileErrors();
    void formattingRectangle();
};

void TestRichEdit::paragraphAttributes()
{
    Editor e;
    // Before any selection is set, the attributes are those of the first paragraph, which sets no
    // alignment, numbering or indent.
    dbctrls::ParagraphAttributes p = e.edit.paragraph();
    QCOMPARE(p.alignment, Alignment::Left);
    QCOMPARE(p.numbering, Numbering::None);
    QCOMPARE(p.firstIndent, 0);

    e.edit.setSelection(16, 0); // in "Rhum"
    p = e.edit.paragraph();
    QCOMPARE(p.alignment, Alignment::Center);
    // \li560\fi-200: first line at 360 twips = 18 pt, the rest 10 pt further.
    QCOMPARE(p.firstIndent, 18);
    // The left indent is relative to the first line: 560 twips is 28 pt, less the first line's 18
    // pt, gives 10.
    QCOMPARE(p.leftIndent, 10);
    // \ri100 is 100 twips, or 5 pt at 20 twips per point.
    QCOMPARE(p.rightIndent, 5);

    // A selection over both paragraphs: the first one's attributes; the
    // setters change both.
    e.edit.setSelection(2, 15);
    // Read from the start of the selection, position 2, which lies in the first paragraph.
    QCOMPARE(e.edit.paragraph().alignment, Alignment::Left);
    // Each alignment is applied to the two-paragraph selection and then checked in each paragraph.
    // The selection is set again after each check because reading "Rhum" moved it. The loop ends
    // on Left, so the first paragraph is back where it began.
    for (Alignment a : {Alignment::Right, Alignment::Center, Alignment::Justify, Alignment::Left}) {
        e.edit.setParagraphAlignment(a);
        QCOMPARE(e.edit.paragraph().alignment, a);
        e.edit.setSelection(16, 0);
        QCOMPARE(e.edit.paragraph().alignment, a);
        e.edit.setSelection(2, 15);
    }
}

void TestRichEdit::indentsKeepTheRichEditMeaning()
{
    Editor e;
    // The caret goes into "Rhum", whose first line is at 18 pt and whose following lines are 10 pt
    // further.
    e.edit.setSelection(16, 0);
    // Moving the first line keeps the following lines' offset from it.
    e.edit.setFirstIndent(30);
    QCOMPARE(e.edit.paragraph().firstIndent, 30);
    // With the left indent kept at 10, the following lines move with the first, to 30 + 10 = 40
    // pt.
    QCOMPARE(e.edit.paragraph().leftIndent, 10);
    // The left indent moves the following lines only.
    e.edit.setLeftIndent(-6);
    QCOMPARE(e.edit.paragraph().firstIndent, 30);
    QCOMPARE(e.edit.paragraph().leftIndent, -6);
    e.edit.setRightIndent(72);
    QCOMPARE(e.edit.paragraph().rightIndent, 72);
    // As the text is laid out: following lines at 24 pt = 32 px, the first
    // line 8 px further right.
    const QTextBlockFormat f = e.edit.document()->findBlock(16).blockFormat();
    // The 24 pt is the first line's 30 pt plus the left indent of −6. At 4/3 px per point that is
    // 32 px, while the first line's 30 pt is 40 px, so the text indent is 40 − 32 = 8 px. The
    // right indent's 72 pt gives 96 px.
    QCOMPARE(f.leftMargin(), 32.0);
    QCOMPARE(f.textIndent(), 8.0);
    QCOMPARE(f.rightMargin(), 96.0);
    // And in RTF.
    const QByteArray rtf = e.edit.saveToBytes();
    // In twips, at 20 per point, \li is 24 pt = 480. \fi is the first line's offset from it, 6 pt
    // = 120, and \ri is 72 pt = 1440.
    QVERIFY2(rtf.contains("\\fi120\\li480\\ri1440"), rtf.constData());
}

void TestRichEdit::numberingMovesTheLeftIndent()
{
    Editor e;
    e.edit.setSelection(0, 0);
    // Bullet numbering on a paragraph with no left indent gives it a 10 pt one, the room the
    // bullet hangs in.
    e.edit.setNumbering(Numbering::Bullet);
    QCOMPARE(e.edit.paragraph().numbering, Numbering::Bullet);
    QCOMPARE(e.edit.paragraph().leftIndent, 10); // raised from 0
    QCOMPARE(e.edit.paragraph().firstIndent, 0);
    const QTextBlock first = e.edit.document()->firstBlock();
    QVERIFY(first.textList());
    QCOMPARE(first.textList()->format().style(), QTextListFormat::ListDisc);
    // The bullet hangs in the first-line space; the text keeps the left indent.
    QCOMPARE(first.blockFormat().textIndent(), 0.0);
    // 10 pt is 200 twips, which at 15 twips per pixel is about 13.33 px.
    QCOMPARE(first.blockFormat().leftMargin(), 200 / 15.0);

    // The next paragraph joins the same list and keeps its larger indent.
    e.edit.setSelection(16, 0);
    // A 20 pt left indent is set first. It is larger than the 10 pt the first paragraph was raised
    // to, and numbering keeps it.
    e.edit.setLeftIndent(20);
    e.edit.setNumbering(Numbering::Bullet);
    QCOMPARE(e.edit.paragraph().leftIndent, 20);
    // The same QTextList object, so the two paragraphs form one list rather than two lists of one
    // item.
    QCOMPARE(e.edit.document()->findBlock(16).textList(), first.textList());

    e.edit.setSelection(0, 0);
    // Taking the numbering off returns the left indent to 0, its value before the bullet, and
    // leaves the second paragraph in the list.
    e.edit.setNumbering(Numbering::None);
    QCOMPARE(e.edit.paragraph().numbering, Numbering::None);
    QCOMPARE(e.edit.paragraph().leftIndent, 0);
    QVERIFY(!e.edit.document()->firstBlock().textList());
    QCOMPARE(e.edit.document()->findBlock(16).textList() != nullptr, true);
}

void TestRichEdit::characterAttributesResolveTheControlFont()
{
    Editor e;
    e.edit.setSelection(8, 3); // "raî", bold red Arial 10
    dbctrls::CharacterAttributes s = e.edit.selection();
    QCOMPARE(s.fontName, QString("Arial"));
    // \fs20 counts half points, so the run is 10 pt.
    QCOMPARE(s.size, 10);
    QCOMPARE(s.color, QColor(255, 0, 0));
    QVERIFY(s.bold && !s.italic && !s.underline);

    e.edit.setSelection(1, 2); // "en" sets neither colour nor weight: the control's
    QCOMPARE(e.edit.selection().color, QColor(0, 0, 128));
    QVERIFY(e.edit.selection().bold);

    // Text that sets nothing: the control's font, 11 px = 8 pt.
    e.edit.setContentText("nu");
    // setContentText replaces the whole text with unformatted text. Its size is the control's 11
    // px × 0.75 = 8.25 pt, given in whole points as 8.
    s = e.edit.selection();
    QCOMPARE(s.fontName, QString("MS Sans Serif"));
    QCOMPARE(s.size, 8);
    QVERIFY(s.bold);
    QCOMPARE(s.color, QColor(0, 0, 128));
}

void TestRichEdit::characterSettersActOnSelectionOrNextText()
{
    Editor e;
    // Made writable before any text is changed, as every test here that changes text does.
    e.edit.setReadOnly(false);
    e.edit.setSelection(0, 6); // "Menthe"
    // All six setters act on the same selection, and each leaves in place what the others set, as
    // the combined read below shows.
    e.edit.setSelectionFontName("Comic Sans MS");
    e.edit.setSelectionSize(14);
    e.edit.setSelectionColor(QColor(0, 128, 0));
    e.edit.setSelectionItalic(true);
    e.edit.setSelectionUnderline(true);
    e.edit.setSelectionBold(true);
    const dbctrls::CharacterAttributes s = e.edit.selection();
    QCOMPARE(s.fontName, QString("Comic Sans MS"));
    QCOMPARE(s.size, 14);
    QCOMPARE(s.color, QColor(0, 128, 0));
    QVERIFY(s.bold && s.italic && s.underline);
    e.edit.setSelection(7, 1); // outside: unchanged
    QCOMPARE(e.edit.selection().fontName, QString("Arial"));

    // No selection: the text typed next.
    e.edit.setSelection(6, 0);
    QFont big("Times New Roman", 20);
    big.setItalic(true);
    // setSelectionFont applies the QFont's name, size, weight and italic together with the colour.
    // With an empty selection, all of them go to the text typed next.
    e.edit.setSelectionFont(big, QColor(255, 0, 255));
    // The two characters are typed at the caret, position 6, right after "Menthe".
    QTest::keyClicks(&e.edit, "xy");
    e.edit.setSelection(6, 2);
    QCOMPARE(e.edit.selection().fontName, QString("Times New Roman"));
    QCOMPARE(e.edit.selection().size, 20);
    // Not bold, although the control font is: the QFont given is not bold, and its weight is
    // applied with the rest.
    QVERIFY(e.edit.selection().italic && !e.edit.selection().bold);
    QCOMPARE(e.edit.selection().color, QColor(255, 0, 255));
}

// A long text just read, or just narrowed, before its layout has reached the end:
// the start of a line, near the beginning or far down, is where it is once
// the whole text is laid out.
void TestRichEdit::lineStartsOfALongTextJustRead()
{
    // 3000 numbered paragraphs of 10 pt text, each long enough to wrap at 160 px, which the count
    // below checks.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 1; i <= 3000; ++i)
        rtf += QByteArray::number(i) + ". M\\'e9langer le sirop et le jus de citron vert\\par ";
    rtf += "}";
    // A reference editor, shown narrow from the start, gives the expected start of every line.
    RichEdit reference;
    reference.resize(160, 300);
    reference.show();
    reference.loadFromBytes(rtf);
    QTextDocument* whole = reference.document();
    // Asking for the last block's rectangle makes the layout reach the end of the document, so
    // every block's QTextLayout has its lines.
    whole->documentLayout()->blockBoundingRect(whole->lastBlock()); // all of it laid out
    QList<int> starts;                                              // of every line, as shown
    // A block with no lines still counts as one line, starting at the block's position. Otherwise
    // each line starts at the block's position plus the line's textStart.
    for (QTextBlock b = whole->begin(); b.isValid(); b = b.next())
        for (int i = 0; i < std::max(1, b.layout()->lineCount()); ++i)
            starts << b.position() +
                          (b.layout()->lineCount() > 0 ? b.layout()->lineAt(i).textStart() : 0);
    QVERIFY(starts.size() >= 6000); // the lines wrap

    // Read wide, then narrowed: the text is laid out again, from its start.
    RichEdit edit;
    edit.resize(600, 300);
    edit.show();
    edit.loadFromBytes(rtf);
    // Narrowing after the load leaves the layout to be redone. lineStart is asked right away, with
    // no events processed in between.
    edit.resize(160, 300);
    for (const int line : {0, 1, 2, 5, 3001, int(starts.size()) / 2, int(starts.size()) - 1})
        QCOMPARE(edit.lineStart(line), starts[line]);
    // One past the last line yields −1.
    QCOMPARE(edit.lineStart(int(starts.size())), -1);
}

void TestRichEdit::linesCountWrappedLinesAsShown()
{
    RichEdit edit;
    edit.resize(120, 300);
    edit.show();
    // 160 characters of short words, which wrap over several lines at 120 px.
    const QString longLine = QString("mot ").repeated(40);
    // "un" takes positions 0 to 1 with its break at 2. The long line runs from 3 to 162 with its
    // break at 163, and "trois" starts at 164.
    edit.setContentText("un\n" + longLine + "\ntrois");
    const int wrapped = edit.lineFromPosition(3 + longLine.size() - 1); // last char of it
    QVERIFY2(wrapped > 2, qPrintable(QString::number(wrapped)));
    QCOMPARE(edit.lineFromPosition(0), 0);
    QCOMPARE(edit.lineFromPosition(2), 0);
    QCOMPARE(edit.lineFromPosition(3), 1);
    // 3 + 160 + 1 = 164, the start of "trois", which falls on the line just after the long line's
    // last.
    const int three = 3 + int(longLine.size()) + 1;
    QCOMPARE(edit.lineFromPosition(three), wrapped + 1);
    QCOMPARE(edit.lineStart(0), 0);
    QCOMPARE(edit.lineStart(1), 3);
    QCOMPARE(edit.lineStart(wrapped + 1), three);
    QVERIFY(edit.lineStart(2) > 3 && edit.lineStart(2) < three);
    // wrapped + 1 is the last line, so wrapped + 2 is past the end.
    QCOMPARE(edit.lineStart(wrapped + 2), -1);
    // Line and column of a caret, as the status bar shows them.
    edit.setSelection(three + 2, 0);
    QCOMPARE(edit.selectionStart() - edit.lineStart(edit.lineFromPosition(edit.selectionStart())),
             2);
}

void TestRichEdit::readOnlyKeepsCaretAndRefusesEdits()
{
    Editor e;
    e.edit.setReadOnly(true);
    // Focus lets the key clicks reach the control.
    e.edit.setFocus();
    e.edit.setSelection(0, 0);
    // Arrow keys still move the caret in read-only mode: Right takes it to 1, and Shift+Right
    // selects one character, "e".
    QTest::keyClick(&e.edit, Qt::Key_Right);
    QTest::keyClick(&e.edit, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(e.edit.selectionStart(), 1);
    QCOMPARE(e.edit.selectionLength(), 1);
    const QString before = e.edit.toPlainText();
    // Typing and Delete leave the text as it was.
    QTest::keyClicks(&e.edit, "abc");
    QTest::keyClick(&e.edit, Qt::Key_Delete);
    QCOMPARE(e.edit.toPlainText(), before);
    // Copying is still allowed and puts the selected "e" on the clipboard.
    QTest::keyClick(&e.edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("e"));
    // paste and cut called directly are refused as well, though the clipboard now holds "e" that a
    // paste would insert.
    e.edit.paste();
    e.edit.cut();
    QCOMPARE(e.edit.toPlainText(), before);
}

void TestRichEdit::undoAndPasteFollowTheEditor()
{
    Editor e;
    e.edit.setReadOnly(false);
    QVERIFY(!e.edit.canUndo()); // a load is not an edit
    e.edit.setFocus();
    e.edit.setSelection(0, 0);
    QTest::keyClicks(&e.edit, "Z");
    QVERIFY(e.edit.canUndo());
    // While read-only, canUndo reports false and undo does nothing. The history is kept, though:
    // once writable again, undo removes the "Z".
    e.edit.setReadOnly(true);
    QVERIFY(!e.edit.canUndo());
    e.edit.undo();
    QVERIFY(e.edit.toPlainText().startsWith("ZMenthe"));
    e.edit.setReadOnly(false);
    e.edit.undo();
    QVERIFY(e.edit.toPlainText().startsWith("Menthe"));

    // An empty clipboard leaves nothing to paste, while plain text alone or RTF alone each make a
    // paste possible.
    QGuiApplication::clipboard()->clear();
    QVERIFY(!e.edit.canPasteClipboard());
    QGuiApplication::clipboard()->setText("x");
    QVERIFY(e.edit.canPasteClipboard());
    // The clipboard takes ownership of the QMimeData given to setMimeData, so it is allocated here
    // and never deleted.
    auto* rtfOnly = new QMimeData;
    rtfOnly->setData("text/rtf", "{\\rtf1 r}");
    QGuiApplication::clipboard()->setMimeData(rtfOnly);
    QVERIFY(e.edit.canPasteClipboard());
}

void TestRichEdit::clipboardCarriesRtf()
{
    Editor e;
    e.edit.setReadOnly(false);
    e.edit.setSelection(7, 7); // "fraîche": bold red
    // copy offers an RTF flavour on the clipboard, besides whatever else it puts there.
    e.edit.copy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasFormat("text/rtf"));
    QVERIFY(data->data("text/rtf").startsWith("{\\rtf1"));

    RichEdit other;
    // The target editor has neither the Editor font nor a window. The pasted run keeps its own
    // bold and red all the same.
    other.setContentText("[]");
    other.setSelection(1, 0);
    other.paste();
    QCOMPARE(other.toPlainText(), QString("[fraîche]"));
    // Position 2 is the "r", inside the pasted run.
    other.setSelection(2, 1);
    QVERIFY(other.selection().bold);
    QCOMPARE(other.selection().color, QColor(255, 0, 0));

    // RTF from another program on the clipboard.
    auto* foreign = new QMimeData;
    // Both RTF and plain text are offered. The paste uses the RTF, as the inserted "bleu" and its
    // blue colour show, and never "plain".
    foreign->setData("text/rtf", "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}{\\cf1\\i bleu}}");
    foreign->setText("plain");
    QGuiApplication::clipboard()->setMimeData(foreign);
    other.setSelection(0, 0);
    other.paste();
    QVERIFY(other.toPlainText().startsWith("bleu["));
    other.setSelection(0, 1);
    QCOMPARE(other.selection().color, QColor(0, 0, 255));
}

void TestRichEdit::pastedBackgroundIsKept_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("HTML from a browser")
        << "text/html"
        << QByteArray("<meta charset='utf-8'><span>a</span><span style=\"background-color: "
                      "rgb(255, 255, 0);\">b</span><span>c</span>");
    QTest::newRow("HTML mark") << "text/html"
                               << QByteArray("a<span style=\"background:#ffff00\">b</span>c");
    QTest::newRow("RTF highlight")
        << "text/rtf"
        << QByteArray("{\\rtf1{\\colortbl ;\\red255\\green255\\blue0;}a\\highlight1 "
                      "b\\highlight0 c}");
}

// What the editor shows after the paste is what it writes and reads back.
void TestRichEdit::pastedBackgroundIsKept()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, content);
    Editor e;
    e.edit.setReadOnly(false);
    // Cleared, so that the paste makes up the whole text.
    e.edit.clear();
    auto* data = new QMimeData;
    data->setData(format, content);
    QGuiApplication::clipboard()->setMimeData(data);
    e.edit.paste();
    QCOMPARE(e.edit.toPlainText(), QString("abc"));
    // A cursor reports the format of the character before it, hence at + 1. With no brush the
    // result is an invalid QColor, so unmarked characters compare equal.
    auto background = [](const RichEdit& edit, int at) {
        QTextCursor c(edit.document());
        c.setPosition(at + 1);
        const QBrush b = c.charFormat().background();
        return b.style() == Qt::NoBrush ? QColor() : b.color();
    };
    QCOMPARE(background(e.edit, 0), QColor());
    QCOMPARE(background(e.edit, 1), QColor(255, 255, 0));

    RichEdit back;
    back.loadFromBytes(e.edit.saveToBytes());
    QCOMPARE(back.toPlainText(), QString("abc"));
    // All three characters are checked, so neither neighbour may gain the yellow on the way
    // through RTF.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(background(back, i), background(e.edit, i));
}

void TestRichEdit::pastedSizesAreThePointsShown_data()
{
    // The control's font is 11 pixels: 8.25 points. Qt scales a relative size
    // to whole pixels (heading 2: 16.5 to 17 pixels, 12.75 points).
    QTest::addColumn<QString>("html");
    QTest::addColumn<double>("points");
    // 16.5 pt is 22 px, twice the control's 11 px, the same as the 2em and 200% rows below.
    QTest::newRow("heading 1") << "<h1>Mojito</h1>" << 16.5;
    QTest::newRow("heading 2") << "<h2>Mojito</h2>" << 13.0;
    QTest::newRow("small") << "<small>Mojito</small>" << 7.0;
    // <font size> as a browser shows it, whatever the editor's own size.
    QTest::newRow("font size 1") << "<font size=\"1\">Mojito</font>" << 7.5;
    QTest::newRow("font size 3") << "<font size=3>Mojito</font>" << 12.0;
    QTest::newRow("font size 5") << "<font size=\"5\">Mojito</font>" << 18.0;
    QTest::newRow("font size 7") << "<font color=red size='7'>Mojito</font>" << 36.0;
    // One step above the default size 3 gives 18 px, which is 13.5 pt.
    QTest::newRow("font size +1") << "<font size=\"+1\">Mojito</font>" << 13.5;
    // Size 2 still counts when a style attribute stands before it in the tag.
    QTest::newRow("font size beside a style")
        << "<font style=\"color:red\" size=\"2\">Mojito</font>" << 10.0;
    // 32 px × 0.75 = 24 pt.
    QTest::newRow("pixels") << "<span style=\"font-size: 32px\">Mojito</span>" << 24.0;
    QTest::newRow("points") << "<span style=\"font-size:14pt\">Mojito</span>" << 14.0;
    QTest::newRow("em") << "<h1 style=\"font-size: 2em\">Mojito</h1>" << 16.5;
    QTest::newRow("per cent") << "<span style=\"font-size:200%\">Mojito</span>" << 16.5;
    // With no size at all, the text keeps the control's 11 px, which is 8.25 pt.
    QTest::newRow("none") << "<p>Mojito</p>" << 8.25;
}

// The size the editor shows after the paste is the size written and read
// back, and the one the size box gives.
void TestRichEdit::pastedSizesAreThePointsShown()
{
    QFETCH(QString, html);
    QFETCH(double, points);
    Editor e;
    e.edit.setReadOnly(false);
    e.edit.clear();
    auto* data = new QMimeData;
    // setHtml offers the content as text/html only, with no RTF beside it.
    data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data);
    e.edit.paste();
    QCOMPARE(e.edit.toPlainText(), QString("Mojito"));
    // The size at the first character, resolved against the document's default font. When a font's
    // size is set in pixels its point size reads negative, so pixels × 0.75 give the points.
    auto shown = [](const RichEdit& edit) {
        QTextCursor c(edit.document());
        c.setPosition(1);
        const QFont font = c.charFormat().font().resolve(edit.document()->defaultFont());
        return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    };
    QCOMPARE(shown(e.edit), points);
    e.edit.setSelection(0, 1);
    // The size box shows whole points, truncated: 16.5 gives 16 and 7.5 gives 7.
    QCOMPARE(e.edit.selection().size, int(points));

    RichEdit back;
    // Unsized text resolves to the control font, so the reading editor gets the same one.
    back.setControlFont(e.edit.font(), QColor(0, 0, 128));
    back.loadFromBytes(e.edit.saveToBytes());
    // 8.25 pt is 16.5 half points and cannot be written exactly, so it returns as 8. Every other
    // size here is a multiple of 0.5 and returns unchanged.
    QCOMPARE(shown(back), points == 8.25 ? 8.0 : points); // RTF keeps half points
}

// An HTML list keeps its numbers and its indent (the number shown in the
// space before the text) through the paste, the save and the reload.
void TestRichEdit::pastedListsKeepTheirNumbers()
{
    Editor e;
    e.edit.setReadOnly(false);
    e.edit.clear();
    auto* data = new QMimeData;
    // Two ordered lists, one decimal and one lettered, separated by a plain paragraph; the second
    // item is centred.
    data->setHtml("<ol><li>Menthe</li><li style=\"text-align:center\">Rhum</li></ol>"
                  "<p>Puis</p><ol type=\"a\"><li>Glace</li><li>Sucre</li></ol>");
    QGuiApplication::clipboard()->setMimeData(data);
    e.edit.paste();
    // Gives one entry per paragraph, in four parts. These are the number the editor shows, the
    // text, the left indent from rtf::indents, and the QTextList's indent level, or −1 outside a
    // list.
    auto items = [](const RichEdit& edit) {
        QStringList out;
        for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
            const rtf::Indents in = rtf::indents(b.blockFormat(), b.textList() != nullptr);
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(rtf::itemText(b), b.text())
                       .arg(in.left)
                       .arg(b.textList() ? b.textList()->format().indent() : -1);
        }
        return out;
    };
    const QStringList pasted = items(e.edit);
    // 600 twips at 15 per pixel is the 40 px checked next. The lettered list starts again from a
    // after the plain paragraph.
    QCOMPARE(pasted, (QStringList{"1.|Menthe|600|0", "2.|Rhum|600|0", "|Puis|0|-1",
                                  "a.|Glace|600|0", "b.|Sucre|600|0"}));
    // The numbers stand inside the editor, in the 40 pixels left of their text.
    const QTextBlock first = e.edit.document()->begin();
    e.edit.document()->documentLayout()->blockBoundingRect(first); // lays it out
    QVERIFY(first.layout()->lineAt(0).x() >= 40);

    RichEdit back;
    back.loadFromBytes(e.edit.saveToBytes());
    QCOMPARE(items(back), pasted);
    // After the reload the two decimal items still share one QTextList.
    QCOMPARE(back.document()->findBlockByNumber(1).textList(),
             back.document()->findBlockByNumber(0).textList());
}

// Text a page leaves at the normal weight stays so in a bold editor, and
// the stored RTF turns bold off after the one bold phrase.
void TestRichEdit::pastedTextKeepsItsWeight()
{
    Editor e; // its control font is bold
    e.edit.setReadOnly(false);
    e.edit.clear();
    auto* data = new QMimeData;
    data->setHtml("<p style=\"font-family: Arial; font-size: 16px\">Un <b>classique</b> de "
                  "<span style=\"font-weight: 700\">La</span> Havane</p>");
    QGuiApplication::clipboard()->setMimeData(data);
    e.edit.paste();
    QCOMPARE(e.edit.toPlainText(), QString("Un classique de La Havane"));
    // Gives one mark per character, B or dot, read from the format before each position and
    // resolved against the default font, so an unset weight takes the control's bold. Positions
    // run from 1 to the text's length because characterCount counts the final paragraph separator.
    auto bold = [](const RichEdit& edit) {
        QString out;
        QTextCursor c(edit.document());
        for (int i = 1; i < edit.document()->characterCount(); ++i) {
            c.setPosition(i);
            out +=
                c.charFormat().font().resolve(edit.document()->defaultFont()).bold() ? u'B' : u'.';
        }
        return out;
    };
    // "Un " gives 3 dots, "classique" 9 B, " de " 4 dots, "La" 2 B, and " Havane" 7 dots.
    const QString expected = "...BBBBBBBBB....BB.......";
    QCOMPARE(bold(e.edit), expected);
    const QByteArray stored = e.edit.saveToBytes();
    // An explicit \b0 is needed so that, read into a bold control, the text after each bold phrase
    // stays at the normal weight.
    QVERIFY(stored.contains("\\b0"));
    RichEdit back;
    back.setControlFont(e.edit.font(), QColor(0, 0, 128));
    back.loadFromBytes(stored);
    QCOMPARE(bold(back), expected);
}

void TestRichEdit::pastedTablesFitTheirContent_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("fits"); // every cell's text on one line
    // A header row with one long header: the third column must widen so "un titre long" stays on
    // one line.
    QTest::newRow("browser table")
        << "<table border=\"1\" style=\"border-collapse: collapse\"><tbody><tr><th>h1</th>"
           "<th>h2</th><th>un titre long</th></tr><tr><td>a</td><td>b</td><td>c</td></tr>"
           "</tbody></table>"
        << true;
    // Padding and a thicker border take room too, yet each cell's text must still fit on one line.
    QTest::newRow("padded cells")
        << "<table border=\"2\" cellpadding=\"6\"><tr><td>h1</td><td>Rhum agricole</td></tr>"
           "</table>"
        << true;
    // Sixty words per cell cannot fit on one line, so only the total width is held.
    QTest::newRow("wider than the text")
        << "<table border=\"1\"><tr><td>" + QString("mot ").repeated(60) + "</td><td>" +
               QString("autre ").repeated(60) + "</td></tr></table>"
        << false;
}

// Each column of a pasted table is as wide as its content, within the
// width of a card's text (17 cm), in the editor and once stored.
void TestRichEdit::pastedTablesFitTheirContent()
{
    QFETCH(QString, html);
    QFETCH(bool, fits);
    // 9638 twips at 15 per pixel is about 642.5 px.
    constexpr double kTextWidth = 9638 / 15.0;
    auto check = [&](RichEdit& edit) {
        QTextDocument* doc = edit.document();
        // The document margin is added on both sides so that the text area itself is kTextWidth
        // wide.
        doc->setTextWidth(kTextWidth + 2 * doc->documentMargin());
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        (void)layout->documentSize();
        // Asking for the document size above lays it out. The first block that lies inside a table
        // frame then gives the table.
        QTextTable* table = nullptr;
        for (QTextBlock b = doc->begin(); b.isValid() && !table; b = b.next())
            table = qobject_cast<QTextTable*>(doc->frameAt(b.position()));
        QVERIFY(table);
        double total = 0;
        for (const QTextLength& column : table->format().columnWidthConstraints())
            total += column.rawValue();
        QVERIFY2(total <= kTextWidth, qPrintable(QString::number(total)));
        // When the content cannot fit, only the total width is checked.
        if (!fits) return;
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                // The first block of each cell holds its text. A single line means its column was
                // wide enough.
                const QTextBlock block = doc->findBlock(table->cellAt(r, c).firstPosition());
                QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
            }
    };
    Editor e;
    e.edit.setReadOnly(false);
    e.edit.clear();
    auto* data = new QMimeData;
    data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data);
    e.edit.paste();
    check(e.edit);
    RichEdit back;
    back.setControlFont(e.edit.font(), QColor(0, 0, 128));
    // The same checks run after a round trip through RTF, into an editor with the same control
    // font.
    back.loadFromBytes(e.edit.saveToBytes());
    check(back);
}

void TestRichEdit::listNumbersShowFromTheirStart_data()
{
    QTest::addColumn<QByteArray>("rtf");       // a list whose items are "x" and "y"
    QTest::addColumn<QByteArray>("reference"); // Qt numbering the same items from 1
    QTest::addColumn<int>("skipped");          // items of the reference before "x"
    // The older \pn form: \pnstart gives the first number, \pndec or \pnlcltr the kind of number,
    // and \pntxta the text after it.
    const QByteArray head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard";
    const QByteArray pn = "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart";
    // Starting at 3, "x" shows 3. The reference numbers a and b from 1 first, so its "x" is also
    // the third item, with 2 items skipped.
    QTest::newRow("older list from 3")
        << head + pn + "3\\pndec{\\pntxta.}}\\fi-360\\li720\\f0\\fs20 x\\par y\\par}"
        << head + pn + "1\\pndec{\\pntxta.}}\\fi-360\\li720\\f0\\fs20 a\\par b\\par x\\par y\\par}"
        << 2;
    // From 5, "x" shows e. The reference, in the same 14 pt and 1080-twip indent, needs four items
    // before it.
    QTest::newRow("larger letters from e")
        << head + pn + "5\\pnlcltr{\\pntxta.}}\\fi-360\\li1080\\f0\\fs28 x\\par y\\par}"
        << head + pn +
               "1\\pnlcltr{\\pntxta.}}\\fi-360\\li1080\\f0\\fs28 a\\par b\\par c\\par d\\par "
               "x\\par y\\par}"
        << 4;
    // The list-table form: \levelstartat3 starts level 0 at 3, and the paragraph refers to it
    // through \ls1 and the override table. It is compared with the same decimal reference.
    QTest::newRow("LibreOffice list from 3")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\listtable{\\list"
                      "{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext\\'02\\'00.;}}\\listid9}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid9\\ls1}}"
                      "\\pard\\ls1\\fi-360\\li720\\f0\\fs20 x\\par y\\par}")
        << head + pn + "1\\pndec{\\pntxta.}}\\fi-360\\li720\\f0\\fs20 a\\par b\\par x\\par y\\par}"
        << 2;
}

// The editor (and so the viewer and the note window, which are editors)
// shows an item's number from its list's start, drawn where and as Qt
// draws the numbers it knows.
void TestRichEdit::listNumbersShowFromTheirStart()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, reference);
    QFETCH(int, skipped);
    // Both editors get the same font and size and no vertical scroll bar, so their viewports are
    // equally wide and lay the text out alike.
    auto editor = [](const QByteArray& bytes) {
        auto edit = std::make_unique<RichEdit>();
        edit->setControlFont(QFont("Arial"), QColor(0, 0, 128));
        edit->resize(300, 300);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->loadFromBytes(bytes);
        edit->show();
        return edit;
    };
    // Where the number of an item stands: left of its text, on its first line.
    auto number = [](RichEdit& edit, int item) {
        const QTextBlock block = edit.document()->findBlockByNumber(item);
        const QRectF box = edit.document()->documentLayout()->blockBoundingRect(block);
        const QTextLine line = block.layout()->lineAt(0);
        // The zone runs from the viewport's left edge to where the first line's text begins, over
        // that line's height. It uses the block's layout position and the line's offsets within
        // it.
        const QRect zone(0, qRound(box.top() + line.y()), qRound(box.left() + line.x()),
                         qRound(line.height()));
        // The whole viewport is grabbed, then cropped to the zone.
        const QImage shot = edit.viewport()->grab().toImage();
        return shot.copy(zone);
    };
    const auto shown = editor(rtf);
    const auto qt = editor(reference);
    // Grabs are taken only once both windows are exposed.
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QVERIFY(QTest::qWaitForWindowExposed(qt.get()));
    for (int i = 0; i < 2; ++i) {
        const QImage ours = number(*shown, i);
        // Item i of the tested list faces item skipped + i of the reference, which carries the
        // same number.
        const QImage theirs = number(*qt, skipped + i);
        QVERIFY(!ours.isNull());
        // Ink there, and the very pixels Qt draws for that number.
        QVERIFY(ours != QImage(ours.size(), ours.format()));
        QCOMPARE(ours.size(), theirs.size());
        // Pixel for pixel equal: the same glyphs at the same place, in the same colour.
        QVERIFY2(ours == theirs, qPrintable(QStringLiteral("item %1").arg(i)));
    }
    // Qt itself draws none of them: the item's block says so.
    QVERIFY(rtf::ownItemNumber(shown->document()->firstBlock()));
    QVERIFY(!rtf::ownItemNumber(qt->document()->firstBlock()));
}

void TestRichEdit::openedHtmlFileIsImported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QString>("number"); // of the last paragraph
    // start="2" makes the single item "2.", read back through rtf::itemText of the last block.
    QTest::newRow("page named .html")
        << "recette.html"
        << QByteArray("<html><body><h1>Mojito</h1><ol start=\"2\"><li>Menthe</li></ol>"
                      "</body></html>")
        << "Mojito\nMenthe" << 0 << "2.";
    // A .txt name does not stop the page from being read as HTML, and the bytes before the doctype
    // do not either.
    QTest::newRow("page named .txt, by its first tag")
        << "recette.txt"
        << QByteArray("\xEF\xBB\xBF<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>"
                      "<body><p>Cr\xC3\xA8me <b>br\xC3\xBBl\xC3\xA9"
                      "e</b></p></body></html>")
        << "Crème brûlée" << 0 << "";
    // The page declares its own single-byte character set in a meta tag, and the text is decoded
    // with it.
    QTest::newRow("charset of the page")
        << "vieux.htm"
        << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                      "charset=windows-1252\"></head><body>Cr\xE8me \x80</body></html>")
        << "Crème €" << 0 << "";
    // A relative src is looked up beside the page file. The picture takes one U+FFFC character in
    // the text.
    QTest::newRow("picture beside the page")
        << "illustre.html"
        << QByteArray("<html><body>a<img src=\"images/menthe.png\">b</body></html>") << "a\uFFFCb"
        << 1 << "";
}

// A page opened (or dropped, which opens it) goes through the importer
// pasted HTML goes through: its text, never its source.
void TestRichEdit::openedHtmlFileIsImported()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, pictures);
    QFETCH(QString, number);
    QTemporaryDir dir;
    // The picture file sits in images/ under the page's folder, matching the row's relative
    // address.
    QVERIFY(QDir(dir.path()).mkpath("images"));
    writeFile(dir.filePath("images/menthe.png"), pngOf(filled({40, 30}, Qt::darkGreen)));
    writeFile(dir.filePath(name), bytes);
    Editor e;
    // The plain text below is free of tags, which shows the page went through the HTML import
    // rather than being shown as source.
    e.edit.loadFromFile(dir.filePath(name));
    QCOMPARE(e.edit.toPlainText(), text);
    const auto found = picturesOf(*e.edit.document());
    QCOMPARE(int(found.size()), pictures);
    // The first pixel confirms the picture came from the file written above.
    if (pictures > 0) QCOMPARE(found[0].second.pixelColor(0, 0), QColor(Qt::darkGreen));
    QCOMPARE(rtf::itemText(e.edit.document()->lastBlock()), number);
}

void TestRichEdit::picturesComeWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("how"); // "paste" or "open"
    QTest::addColumn<int>("count");   // pictures in the RTF
    QTest::addColumn<int>("side");    // of each square picture, stored uncompressed
    QTest::addColumn<bool>("taken");
    // Each case runs both ways, once by paste and once by opening a file.
    for (const char* how : {"paste", "open"}) {
        // Two hundred pictures of 8 px each, light in total, must all be taken.
        QTest::addRow("%s, 200 small pictures", how) << how << 200 << 8 << true;
        // Three PNG files of 12 MB: more than the 32 MB a text's pictures may weigh.
        QTest::addRow("%s, too heavy", how) << how << 3 << 2000 << false;
    }
}

// Pictures come all, or, when the text would be too heavy with them, the
// whole paste or file is refused with a word to the user; what was taken
// is stored and read back whole.
void TestRichEdit::picturesComeWholeOrNotAtAll()
{
    QFETCH(QString, how);
    QFETCH(int, count);
    QFETCH(int, side);
    QFETCH(bool, taken);
    // One PNG with compression off, so its size grows with the square of the side and the 2000 px
    // case is heavy.
    QByteArray file;
    {
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setCompression(0);
        QVERIFY(writer.write(filled({side, side}, Qt::darkGreen)));
    }
    // \bin N takes the N raw bytes after the space, so the PNG goes in as it is, without hex.
    const QByteArray pict =
        "{\\pict\\pngblip\\bin" + QByteArray::number(file.size()) + " " + file + "}";
    // The picture is repeated count times between two words. "après" at the end shows the text
    // after the pictures was read.
    const QByteArray rtfText = "{\\rtf1\\ansi avant " + pict.repeated(count) + " apr\\'e8s}";
    // FakeUi lives for the whole test and records in ui.messages what the editor tells the user.
    FakeUi ui;
    Editor e;
    e.edit.setReadOnly(false);
    // Kept to check that a refused paste leaves the text as it was.
    const QString before = e.edit.toPlainText();
    if (how == "paste") {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/rtf"), rtfText);
        QGuiApplication::clipboard()->setMimeData(data);
        e.edit.paste();
    } else {
        // The temporary folder lives only in this branch, and the load happens inside it.
        QTemporaryDir dir;
        const QString path = dir.filePath("images.rtf");
        writeFile(path, rtfText);
        if (taken)
            e.edit.loadFromFile(path);
        else
            QVERIFY_THROWS_EXCEPTION(dbctrls::FileError, e.edit.loadFromFile(path));
    }
    if (!taken) {
        QCOMPARE(rtf::imageCount(*e.edit.document()), 0);
        // A refused paste leaves the recipe in place, while a refused open leaves the editor
        // empty.
        QCOMPARE(e.edit.toPlainText(), how == "paste" ? before : QString());
        if (how == "paste") {
            QCOMPARE(ui.messages.size(), 1);
            // The message states the 32 Mo limit.
            QVERIFY(ui.messages[0].text.contains("32 Mo"));
        }
        return;
    }
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(rtf::imageCount(*e.edit.document()), count);
    QVERIFY(e.edit.toPlainText().contains("après"));
    RichEdit back;
    // Every picture survives a save and reload, and so does the text around them.
    back.loadFromBytes(e.edit.saveToBytes());
    QCOMPARE(rtf::imageCount(*back.document()), count);
    QCOMPARE(back.toPlainText(), e.edit.toPlainText());
}

void TestRichEdit::pastedPicturesComeWithTheText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QImage>("image"); // on the clipboard beside the HTML
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QSize>>("shown");
    QTest::addColumn<QList<QColor>>("colors");
    // A 40×30 dark green PNG in base64, for data addresses.
    const QString png = QString::fromLatin1(pngOf(filled({40, 30}, Qt::darkGreen)).toBase64());
    QTest::newRow("data address at its own size")
        << "a<img src=\"data:image/png;base64," + png + "\">b" << QImage() << "a\uFFFCb"
        << QList<QSize>{{40, 30}} << QList<QColor>{QColor(Qt::darkGreen)};
    // With only the width given, the height follows the picture's proportions: 30 × 80 / 40 = 60.
    QTest::newRow("page size, one side")
        << "<img width=\"80\" src=\"data:image/png;base64," + png + "\">" << QImage() << "\uFFFC"
        << QList<QSize>{{80, 60}} << QList<QColor>{QColor(Qt::darkGreen)};
    // Never fetched: the picture the browser put beside the HTML stands in.
    QTest::newRow("network address, clipboard picture")
        << "<img src=\"https://example.com/menthe.png\" width=\"20\" height=\"10\">"
        << filled({20, 10}, Qt::red) << "\uFFFC" << QList<QSize>{{20, 10}}
        << QList<QColor>{QColor(Qt::red)};
    // With a network address and a data address together, the data picture is kept and the network
    // one dropped. The 5×5 clipboard picture is not used.
    QTest::newRow("network address alone is dropped")
        << "x<img src=\"https://example.com/a.png\"><img src=\"data:image/png;base64," + png +
               "\">y"
        << filled({5, 5}, Qt::red) << "x\uFFFCy" << QList<QSize>{{40, 30}}
        << QList<QColor>{QColor(Qt::darkGreen)};
    // With no HTML, the clipboard image is pasted by itself at its own size.
    QTest::newRow("clipboard picture alone")
        << QString() << filled({30, 20}, Qt::blue) << "\uFFFC" << QList<QSize>{{30, 20}}
        << QList<QColor>{QColor(Qt::blue)};
}

// A pasted picture is kept by the document; what is saved reads back the same.
void TestRichEdit::pastedPicturesComeWithTheText()
{
    QFETCH(QString, html);
    QFETCH(QImage, image);
    QFETCH(QString, text);
    QFETCH(QList<QSize>, shown);
    QFETCH(QList<QColor>, colors);
    Editor e;
    e.edit.setReadOnly(false);
    e.edit.clear();
    auto* data = new QMimeData;
    // HTML and the image are offered only when the row has them.
    if (!html.isEmpty()) data->setHtml(html);
    if (!image.isNull()) data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);
    // Either one alone must make the clipboard pasteable.
    QVERIFY(e.edit.canPasteClipboard());
    e.edit.paste();
    QCOMPARE(e.edit.toPlainText(), text);
    const auto pasted = picturesOf(*e.edit.document());
    QCOMPARE(pasted.size(), shown.size());
    for (int i = 0; i < pasted.size(); ++i) {
        // Shown size and first-pixel colour are checked per picture, in text order.
        QCOMPARE(pasted[i].first, shown[i]);
        QCOMPARE(pasted[i].second.pixelColor(0, 0), colors[i]);
    }
    RichEdit back;
    back.loadFromBytes(e.edit.saveToBytes());
    QCOMPARE(back.toPlainText(), text);
    const auto reread = picturesOf(*back.document());
    QCOMPARE(reread.size(), pasted.size());
    for (int i = 0; i < pasted.size(); ++i) {
        QCOMPARE(reread[i].first, pasted[i].first);
        // After save and reload, each picture must equal the pasted one as a whole image, not just
        // in its first pixel.
        QCOMPARE(reread[i].second, pasted[i].second);
    }
}

void TestRichEdit::picturesWiderThanTheTextAreScaledDown()
{
    Editor e;
    const QByteArray file = pngOf(filled({600, 100}, Qt::darkGreen));
    // The PNG goes into \pict as hex, with \pngblip giving its type.
    e.edit.loadFromBytes("{\\rtf1 {\\pict\\pngblip " + file.toHex() + "}\\par}");
    QCOMPARE(picturesOf(*e.edit.document()).value(0).first, QSize(600, 100)); // as stored
    // Pending events are handled so the shown editor's layout is current before its width is read.
    QCoreApplication::processEvents();
    const double width = e.edit.document()->textWidth();
    QVERIFY(width < 600);
    // The document is no wider than the text, give or take half a pixel, so the 600 px picture is
    // shown narrower than stored.
    QVERIFY(e.edit.document()->size().width() <= width + 0.5);
    // Shown: the picture's colour across the text, not beyond.
    const QImage shot = e.edit.viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(int(width) / 2, 5), QColor(Qt::darkGreen));
    QCOMPARE(shot.pixelColor(10, 5), QColor(Qt::darkGreen));
}

void TestRichEdit::copiedPicturesGoToAnotherEditor()
{
    Editor e;
    e.edit.setReadOnly(false);
    e.edit.clear();
    auto* data = new QMimeData;
    // Image-only clipboard data is pasted as one 12×8 picture, the single character of the text.
    data->setImageData(filled({12, 8}, Qt::magenta));
    QGuiApplication::clipboard()->setMimeData(data);
    e.edit.paste();
    e.edit.setSelection(0, 1);
    // That character is copied and pasted into a fresh editor that was never shown; the picture
    // arrives with its size and pixels.
    e.edit.copy();
    RichEdit other;
    other.paste();
    const auto copied = picturesOf(*other.document());
    QCOMPARE(copied.size(), 1);
    QCOMPARE(copied[0].first, QSize(12, 8));
    QCOMPARE(copied[0].second.pixelColor(0, 0), QColor(Qt::magenta));
}

void TestRichEdit::loadReplacesContentAsOneChange()
{
    RichEdit edit;
    // Each load, setContentText and clear emits changed exactly once, however much content it
    // replaces.
    QSignalSpy changes(&edit, &RichEdit::changed);
    edit.loadFromBytes(kRecipe);
    QCOMPARE(changes.count(), 1);
    // Plain bytes with CRLF also count as one change.
    edit.loadFromBytes("plain\r\ntext");
    QCOMPARE(changes.count(), 2);
    edit.setContentText("(INGREDIENTS)");
    QCOMPARE(changes.count(), 3);
    edit.clear();
    QCOMPARE(changes.count(), 4);
    QCOMPARE(edit.toPlainText(), QString());
}

void TestRichEdit::loadFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // RTF is recognised by its content, since every row is stored under a .txt name.
    QTest::newRow("rtf") << kRecipe << "Menthe fraîche\nRhum";
    QTest::newRow("rtf named .txt elsewhere")
        << QByteArray("{\\rtf1 Sucre\\par Glace}") << "Sucre\nGlace";
    // Bytes that are not UTF-8 are read in code page 1252, and CRLF becomes a single line break.
    QTest::newRow("windows-1252 text")
        << QByteArray("Cr\xe8me de cassis\r\n\x80 5") << "Crème de cassis\n€ 5";
    // The leading mark selects UTF-8 and does not appear in the text.
    QTest::newRow("utf-8 text") << QByteArray("\xEF\xBB\xBF"
                                              "Cr\xC3\xA8me \xE2\x82\xAC")
                                << "Crème €";
    // An empty file still replaces the earlier text, leaving the editor empty.
    QTest::newRow("empty file") << QByteArray() << "";
}

void TestRichEdit::loadFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    writeFile(path, bytes);
    RichEdit edit;
    // Earlier text that the load must replace.
    edit.setContentText("avant");
    edit.loadFromFile(path);
    QCOMPARE(edit.toPlainText(), text);
}

void TestRichEdit::saveWritesRtfWhateverTheName()
{
    Editor e;
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    // A longer file is already there. The save must truncate it, as the absence of "ancien" shows.
    writeFile(path, "ancien contenu bien plus long que le nouveau, qui doit disparaître");
    e.edit.saveToFile(path);
    const QByteArray bytes = readFile(path);
    // The output is RTF even under a .txt name.
    QVERIFY(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(!bytes.contains("ancien"));
    RichEdit back;
    back.loadFromFile(path);
    QCOMPARE(back.toPlainText(), e.edit.toPlainText());
    // Position 8, the "r" of "fraîche", keeps its bold after the round trip through the file.
    back.setSelection(8, 1);
    QVERIFY(back.selection().bold);
}

void TestRichEdit::plainTextStreaming()
{
    RichEdit edit;
    // Plain-text streaming makes loads and saves treat the bytes as plain text, whatever they
    // hold.
    edit.setPlainTextStreaming(true);
    edit.loadFromBytes(kRecipe); // taken as it stands
    QVERIFY(edit.toPlainText().startsWith("{\\rtf1"));
    edit.setContentText(QString::fromUtf8("Crème\nRhum"));
    // Line breaks are written as CRLF, and è as its single byte in code page 1252.
    QCOMPARE(edit.saveToBytes(), QByteArray("Cr\xe8me\r\nRhum"));
    edit.setContentText(QString::fromUtf8("Ωmega"));
    // Text holding a character outside that code page is written in UTF-8 instead.
    QCOMPARE(edit.saveToBytes(), QByteArray("\xCE\xA9mega"));
}

void TestRichEdit::fileErrors()
{
    QTemporaryDir dir;
    RichEdit edit;
    const QString missing = dir.filePath("absent.rtf");
    try {
        // A missing file throws FileError. Its French message quotes the full path between
        // guillemets and closes that sentence before anything that follows.
        edit.loadFromFile(missing);
        QFAIL("no error");
    } catch (const dbctrls::FileError& e) {
        QVERIFY2(
            QString(e.what()).startsWith("Impossible d'ouvrir le fichier « " + missing + " ». "),
            e.what());
    }
    try {
        // Saving into folders that do not exist fails when the file is created, and throws as
        // well.
        edit.saveToFile(dir.filePath("no/such/folder/x.rtf"));
        QFAIL("no error");
    } catch (const dbctrls::FileError& e) {
        QVERIFY2(QString(e.what()).startsWith("Impossible de créer le fichier « "), e.what());
    }
}

void TestRichEdit::formattingRectangle()
{
    RichEdit edit;
    edit.resize(300, 200);
    edit.show();
    // The formatting rectangle leaves 6 px on each side of the client area.
    const QSize client = edit.clientSize();
    edit.setFormattingRect(QRect(6, 0, client.width() - 12, client.height()));
    QCOMPARE(edit.formattingRect(), QRect(6, 0, client.width() - 12, client.height()));
    // Setting the rectangle narrows the text area without changing the client size.
    QCOMPARE(edit.clientSize(), client);
    // Applying it again (each paint does) changes nothing and reports no change.
    QSignalSpy changes(&edit, &RichEdit::changed);
    edit.setFormattingRect(QRect(6, 0, client.width() - 12, client.height()));
    // The viewport takes the rectangle's width, 12 px less than the client area.
    QCOMPARE(edit.viewport()->width(), client.width() - 12);
    QCOMPARE(changes.count(), 0);
}

// QTEST_MAIN creates the application object that the widgets and clipboard need, then runs every
// slot.
QTEST_MAIN(TestRichEdit)
#include "tst_richedit.moc"
