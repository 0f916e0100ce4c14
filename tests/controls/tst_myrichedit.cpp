// The data-aware rich edit on a real collection file, driven by real key
// events: what it shows, when it puts the record into edit, what it writes
// back, and the cases where it refuses.
#include "controls/MyRichEdit.h"
#include "support/FakeUi.h"
#include "support/TestDataModule.h"
#include "toolkit/dataset/Query.h"
#include "toolkit/rtf/Images.h"
#include "toolkit/rtf/Paragraph.h"
#include "toolkit/rtf/Rtf.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>
#include <QVBoxLayout>

using ds::State;

namespace {

// The tests expect this text to show as "Menthe fraîche\nRhum blanc", with "fraîche" bold and in
// the colour table's red. That is the formatting a key typed inside the word must take on.
const QByteArray kIngredients = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"
                                "{\\colortbl ;\\red255\\green0\\blue0;}"
                                "\\pard\\f0\\fs20\\b0 Menthe \\cf1\\b fra\\'eeche\\cf0\\b0\\par "
                                "Rhum blanc\\par}";
const QByteArray kPreparation = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Piler la menthe.\\par}";

// A card with the two rich edits of one cocktail and a box to move the
// focus to, the way the cocktail card window holds them.
struct Card {
    // The database behind the card. reopen() on it drops the open datasets and reads the rows
    // again.
    TestDataModule t;
    QWidget window;
    // All three widgets are children of window and are destroyed with it.
    TMyRichEdit* ingredients;
    TMyRichEdit* preparation;
    QLineEdit* elsewhere;
    double family = 0;
    double cocktail = 0;
    double second = 0;

    // Mojito gets both values and Ti punch gets only INGREDIENTS, so Ti punch's PREPARATION shows
    // empty. reopen() comes before binding so that the dataset holds the updated rows. The window
    // is shown and activated last, because focus changes and key events need an active window.
    explicit Card(const db::Value& ingredientsValue = db::Value(kIngredients),
                  const db::Value& preparationValue = db::Value(kPreparation))
    {
        family = t.addFamily("Rhum");
        cocktail = t.addCocktail(family, "Mojito");
        second = t.addCocktail(family, "Ti punch");
        t.exec("update RECETTES set INGREDIENTS = :I, PREPARATION = :P where IDRECETTE = :ID",
               {{"I", ingredientsValue}, {"P", preparationValue}, {"ID", cocktail}});
        t.exec("update RECETTES set INGREDIENTS = :I where IDRECETTE = :ID",
               {{"I", QByteArray("{\\rtf1 Citron vert\\par}")}, {"ID", second}});
        t.reopen();
        QVERIFY(recettes().locate("IDRECETTE", cocktail));

        auto* layout = new QVBoxLayout(&window);
        ingredients = new TMyRichEdit(&window);
        preparation = new TMyRichEdit(&window);
        elsewhere = new QLineEdit(&window);
        layout->addWidget(ingredients);
        layout->addWidget(preparation);
        layout->addWidget(elsewhere);
        bind(ingredients, "INGREDIENTS");
        bind(preparation, "PREPARATION");
        window.resize(400, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // The font and colour are set before binding. The colour is what runs with no colour of their
    // own show in, which is why shown() reports unset foregrounds as controlColor(). Binding to
    // DSRECETTES loads the current record.
    void bind(TMyRichEdit* edit, const QString& column)
    {
        QFont font("MS Sans Serif");
        font.setPixelSize(11);
        font.setBold(true);
        edit->setControlFont(font, QColor(0, 0, 128));
        edit->setDataSource(t.dm().DSRECETTES);
        edit->setDataField(column);
    }
    ds::Query& recettes() { return *t.dm().IBRECETTES; }
    State state() { return recettes().state(); }
    void focus(QWidget* w)
    {
        // Focus arrives through events, so QTRY_VERIFY waits for it. Moving the focus away from an
        // edited editor is what writes its column into the record.
        w->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(w->hasFocus());
    }
    // The column as the database holds it after the row was written.
    QByteArray stored(const QString& column)
    {
        // Reading after reopen() gives what the database holds, not the record buffer. It also
        // moves back to Mojito, so the editors reload. Tests call it only after post().
        t.reopen();
        recettes().locate("IDRECETTE", cocktail);
        return recettes().fieldByName(column).asBytes();
    }
};

QString textOf(const QByteArray& rtfBytes)
{
    // Only the plain text of the stored RTF is compared. Its formatting is checked separately
    // where it matters.
    QTextDocument doc;
    rtf::read(rtfBytes, doc);
    return doc.toPlainText();
}

} // namespace

namespace {

QByteArray richTextFixture(const QString& name)
{
    // Finds the file among the RTF toolkit's fixtures. A missing file stops the run with qFatal.
    QFile file(QFINDTESTDATA(QStringLiteral("../toolkit/rtf/fixtures/") + name));
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QString colorName(const QBrush& brush, const QString& unset)
{
    // A NoBrush format means the run sets no colour of its own, and it is reported as `unset`.
    return brush.style() == Qt::NoBrush ? unset : brush.color().name();
}

// The document as the editor shows it, item by item: each paragraph with its
// attributes and list number, each run of text with its character attributes
// (sizes in whole points, as the size box shows them; unset colours as the
// control's), each picture with its shown size and its pixels.
QStringList shown(const TMyRichEdit& edit)
{
    const QTextDocument& doc = *edit.document();
    QStringList items;
    QString lastLook;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const rtf::Indents in = rtf::indents(b.blockFormat(), b.textList() != nullptr);
        // A block inside a table first gives a cell line with its row, column, span, table size,
        // border and column widths. The widths are turned back into twips so the line reads the
        // same before and after the RTF round trip.
        if (const auto* table = qobject_cast<const QTextTable*>(doc.frameAt(b.position()))) {
            const QTextTableCell cell = table->cellAt(b.position());
            QStringList widths;
            for (const QTextLength& w : table->format().columnWidthConstraints())
                widths << QString::number(rtf::pixelsToTwips(w.rawValue()));
            items << QStringLiteral("cell %1,%2 span %7x%8 of %3x%4 bordered=%5 widths=%6")
                         .arg(cell.row())
                         .arg(cell.column())
                         .arg(table->rows())
                         .arg(table->columns())
                         .arg(table->format().border() > 0)
                         .arg(widths.join(u','))
                         .arg(cell.rowSpan())
                         .arg(cell.columnSpan());
        }
        // Indents come from rtf::indents, which is told whether the block is a list item. The
        // number is the list label the editor draws, such as "3." or "c.".
        items << QStringLiteral("paragraph align=%1 li=%2 fi=%3 ri=%4 number=%5")
                     .arg(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask))
                     .arg(in.left)
                     .arg(in.first)
                     .arg(in.right)
                     .arg(rtf::itemText(b));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            // A picture is listed with its shown size, its decoded pixel size and its top-left
            // pixel's colour. A picture that is resized, resampled or lost on storing therefore
            // gives a different line.
            if (c.isImageFormat()) {
                const QTextImageFormat image = c.toImageFormat();
                const QImage pixels = rtf::decodeImage(rtf::imageFile(doc, image.name()));
                items << QStringLiteral("picture %1x%2 of %3x%4 %5")
                             .arg(image.width())
                             .arg(image.height())
                             .arg(pixels.width())
                             .arg(pixels.height())
                             .arg(pixels.isNull() ? QString() : pixels.pixelColor(0, 0).name());
                // Clearing the last look makes the run after a picture start a new item instead of
                // joining the run before it.
                lastLook.clear();
                continue;
            }
            // Resolving against the document's default font makes runs that inherit the font
            // report its family and size.
            const QFont font = c.font().resolve(doc.defaultFont());
            // A font set only in pixels has no point size, so pixels are converted at 0.75 point
            // per pixel: 16 px gives 12 pt. The int() below truncates, so 10.5 pt shows as 10pt,
            // as the size box shows it.
            const double points =
                font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
            const QString look = QStringLiteral("run %1 %2pt b%3 i%4 u%5 fg=%6 bg=%7")
                                     .arg(font.family())
                                     .arg(int(points))
                                     .arg(font.bold())
                                     .arg(font.italic())
                                     .arg(font.underline())
                                     .arg(colorName(c.foreground(), edit.controlColor().name()),
                                          colorName(c.background(), QStringLiteral("none")));
            // Runs that look the same are one, however the document splits them.
            if (lastLook == look && !items.isEmpty()) {
                // The text goes in before the closing quote. Appending "the" to `... "Men"` gives
                // `... "Menthe"`, so a run split into fragments still shows as one item.
                items.last().insert(items.last().size() - 1, f.text());
            } else {
                items << look + QStringLiteral(" \"") + f.text() + u'"';
                lastLook = look;
            }
        }
        // Reset at the end of each paragraph, so runs never merge across paragraphs.
        lastLook.clear();
    }
    return items;
}

} // namespace

class TestMyRichEdit : public QObject {
    Q_OBJECT
private slots:
    void fixturesLookTheSameAfterStoring_data();
    void fixturesLookTheSameAfterStoring();
    void showsTheColumnAtEachRecord_data();
    void showsTheColumnAtEachRecord();
    void plainTextColumnIsStoredAsRtfAfterTheFirstChange();
    void firstKeyEditsWithoutMovingTheCaret();
    void copyingAndMovingNeverEdit();
    void changingKeysStartEditing_data();
    void changingKeysStartEditing();
    void escapeRestoresThisColumnOnly();
    void escapeCanBeUndone_data();
    void escapeCanBeUndone();
    void leavingWithAnUnwritableRecordKeepsTheFocus();
    void withoutAutoDisplayTheBodyWaitsForEnter();
    void refusedCharacterBeeps();
    void editRefusedLeavesTheEditorReadOnly();
    void cancelShowsTheStoredTextAgain();
    void newRecordIsEditableAtOnce();
    void formattingAloneIsWrittenBack();
    void myDataChangeFiresForNewDataOnly();
    void sameBytesAreNotReadAgain_data();
    void sameBytesAreNotReadAgain();
};

void TestMyRichEdit::showsTheColumnAtEachRecord_data()
{
    QTest::addColumn<db::Value>("value");
    QTest::addColumn<QString>("shown");
    // The string is split after \xee so that the "c" of "che" is not read as part of the hex
    // escape. The row holds Windows-1252 bytes with a CR LF line break, and the editor must show
    // the character and a plain line break.
    QTest::newRow("rtf") << db::Value(kIngredients) << "Menthe fraîche\nRhum blanc";
    QTest::newRow("plain text") << db::Value(QByteArray("Menthe fra\xee"
                                                        "che\r\nRhum"))
                                << "Menthe fraîche\nRhum";
    QTest::newRow("null") << db::Value() << "";
}

void TestMyRichEdit::showsTheColumnAtEachRecord()
{
    QFETCH(db::Value, value);
    QFETCH(QString, shown);
    Card card(value);
    QCOMPARE(card.ingredients->toPlainText(), shown);
    // While bound in Browse the editor is read-only. Editing starts only with a key that changes
    // the text.
    QVERIFY(card.ingredients->isReadOnly());
    QCOMPARE(card.state(), State::Browse);

    // Moving to another record reloads both editors. Ti punch's preparation was never written and
    // shows empty.
    card.recettes().locate("IDRECETTE", card.second);
    QCOMPARE(card.ingredients->toPlainText(), QString("Citron vert"));
    QCOMPARE(card.preparation->toPlainText(), QString());
    card.recettes().locate("IDRECETTE", card.cocktail);
    QCOMPARE(card.ingredients->toPlainText(), shown);

    // The data source going away leaves the editor empty and unbound.
    card.t.dm().DSRECETTES->setDataSet(nullptr);
    QCOMPARE(card.ingredients->toPlainText(), QString());
}

void TestMyRichEdit::plainTextColumnIsStoredAsRtfAfterTheFirstChange()
{
    Card card(db::Value(QByteArray("Menthe fra\xee"
                                   "che")));
    card.focus(card.ingredients);
    QTest::keyClick(card.ingredients, Qt::Key_End);
    // Typing into the plain-text column puts the record into Edit. After post the column holds
    // RTF, checked by its opening bytes and by its text.
    QTest::keyClicks(card.ingredients, " !");
    QCOMPARE(card.state(), State::Edit);
    card.recettes().post();
    const QByteArray bytes = card.stored("INGREDIENTS");
    QVERIFY2(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252"), bytes.constData());
    QCOMPARE(textOf(bytes), QString("Menthe fraîche !"));
    // The other column was not touched.
    QCOMPARE(card.stored("PREPARATION"), kPreparation);
}

void TestMyRichEdit::firstKeyEditsWithoutMovingTheCaret()
{
    Card card;
    int shown = 0;
    card.ingredients->OnMyDataChange = [&](QObject* sender) {
        QCOMPARE(sender, card.ingredients);
        ++shown;
    };
    card.focus(card.ingredients);
    // Position 9 is between the "r" and the "a" of "fraîche". After one key the caret is at 10, so
    // switching into Edit neither reloaded the text nor moved the caret.
    card.ingredients->setSelection(9, 0); // in "fraîche"
    const QTextDocument* before = card.ingredients->document();
    QTest::keyClick(card.ingredients, 'X');
    QCOMPARE(card.state(), State::Edit);
    QVERIFY(!card.ingredients->isReadOnly());
    QCOMPARE(card.ingredients->toPlainText(), QString("Menthe frXaîche\nRhum blanc"));
    QCOMPARE(card.ingredients->selectionStart(), 10);
    // No OnMyDataChange call and the same QTextDocument object show that the switch into Edit kept
    // the editor's document, undo history included.
    QCOMPARE(shown, 0); // not reloaded
    QCOMPARE(card.ingredients->document(), before);
    // Typed between bold red characters, the new one is bold red too.
    card.ingredients->setSelection(9, 1);
    QVERIFY(card.ingredients->selection().bold);
    QCOMPARE(card.ingredients->selection().color, QColor(255, 0, 0));

    card.focus(card.elsewhere); // leaving writes the column
    card.recettes().post();
    QCOMPARE(textOf(card.stored("INGREDIENTS")), QString("Menthe frXaîche\nRhum blanc"));
}

void TestMyRichEdit::copyingAndMovingNeverEdit()
{
    Card card;
    card.focus(card.ingredients);
    card.ingredients->setSelection(0, 0);
    // Selecting, copying, moving, selecting all and F5 change no text, so the record stays in
    // Browse and the editor stays read-only. Select-all spans characterCount() - 1 because the
    // document counts a final paragraph separator.
    QTest::keyClick(card.ingredients, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(card.ingredients, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(card.ingredients, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Me"));
    QTest::keyClick(card.ingredients, Qt::Key_Down);
    QTest::keyClick(card.ingredients, Qt::Key_End);
    QTest::keyClick(card.ingredients, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(card.ingredients, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(card.ingredients, Qt::Key_F5);
    QCOMPARE(card.state(), State::Browse);
    QVERIFY(card.ingredients->isReadOnly());
    QCOMPARE(card.ingredients->selectionLength(),
             card.ingredients->document()->characterCount() - 1);
    card.focus(card.elsewhere);
    QCOMPARE(card.state(), State::Browse);
}

void TestMyRichEdit::changingKeysStartEditing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    // With "M" selected, each key replaces or removes it. Delete and Backspace remove it, the two
    // paste keys put the clipboard text in its place, and Enter and Tab put a paragraph break or a
    // tab there. Each of these must switch the record into Edit and reach the database.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "enthe fraîche\nRhum blanc";
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "enthe fraîche\nRhum blanc";
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier)
                            << "enthe fraîche\nRhum blanc";
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier)
                            << "collé·enthe fraîche\nRhum blanc";
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier)
                                  << "collé·enthe fraîche\nRhum blanc";
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "\nenthe fraîche\nRhum blanc";
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\tenthe fraîche\nRhum blanc";
}

void TestMyRichEdit::changingKeysStartEditing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    Card card;
    // The clipboard is filled before the keys are sent, so the paste rows insert this text rather
    // than whatever the clipboard held before.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("collé·"));
    card.focus(card.ingredients);
    card.ingredients->setSelection(0, 1); // "M"
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) card.ingredients->setSelection(0, 1);
    QTest::keyClick(card.ingredients, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(card.state(), State::Edit);
    QCOMPARE(card.ingredients->toPlainText(), after);
    card.recettes().post();
    QCOMPARE(textOf(card.stored("INGREDIENTS")), after);
}

void TestMyRichEdit::escapeRestoresThisColumnOnly()
{
    Card card;
    // Typing into the preparation first puts the record into Edit. Escape in the ingredients must
    // then restore only that column, leaving the other's typing and the Edit state alone. The
    // editor stays writable, so typing goes on at once.
    card.focus(card.preparation);
    card.preparation->setSelection(0, 0);
    QTest::keyClicks(card.preparation, "1. ");
    card.focus(card.ingredients);
    card.ingredients->setSelection(0, 0);
    QTest::keyClicks(card.ingredients, "Beaucoup de ");
    QCOMPARE(card.ingredients->toPlainText(), QString("Beaucoup de Menthe fraîche\nRhum blanc"));
    QTest::keyClick(card.ingredients, Qt::Key_Escape);
    QCOMPARE(card.ingredients->toPlainText(), QString("Menthe fraîche\nRhum blanc"));
    QCOMPARE(card.preparation->toPlainText(), QString("1. Piler la menthe."));
    QCOMPARE(card.state(), State::Edit);
    QVERIFY(!card.ingredients->isReadOnly());
    QTest::keyClicks(card.ingredients, "+");
    QCOMPARE(card.ingredients->toPlainText(), QString("+Menthe fraîche\nRhum blanc"));
    QTest::keyClick(card.ingredients, Qt::Key_Escape);

    card.recettes().post();
    // After the second Escape the ingredients editor counts as unchanged. Post then leaves the
    // column byte for byte as stored, while the preparation's typing is written.
    QCOMPARE(card.stored("INGREDIENTS"), kIngredients); // never written back
    QCOMPARE(textOf(card.stored("PREPARATION")), QString("1. Piler la menthe."));
}

void TestMyRichEdit::escapeCanBeUndone_data()
{
    QTest::addColumn<db::Value>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("bold and colours") << db::Value(kIngredients) << "Menthe fraîche\nRhum blanc";
    // This row carries a bullet list, indents and three alignments, so the byte comparison after
    // Escape covers paragraph attributes as well as characters.
    QTest::newRow("bullets, indents, alignments")
        << db::Value(QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}"
               "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\froman Times New Roman;}}"
               "{\\colortbl ;\\red255\\green0\\blue0;}"
               "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
               "\\fi-200\\li200\\f0\\fs20 Rhum\\par "
               "{\\pntext\\f1\\'B7\\tab}Sucre\\par "
               "\\pard\\qc\\i Centr\\'e9\\i0\\par "
               "\\pard\\fi100\\li400\\ri300\\qr\\cf1\\f2\\fs28\\ul Fin\\ulnone\\par}"))
        << "Rhum\nSucre\nCentré\nFin";
    QTest::newRow("plain text") << db::Value(QByteArray("Menthe\r\nRhum")) << "Menthe\nRhum";
    QTest::newRow("empty") << db::Value() << "";
}

// Escape gives back the stored text as one step of the editor's undo
// history: Ctrl+Z brings back what was typed, and it is what gets written.
void TestMyRichEdit::escapeCanBeUndone()
{
    QFETCH(db::Value, value);
    QFETCH(QString, shown);
    Card card(value);
    // The editor's RTF is captured before any typing. Escape must reproduce these exact bytes,
    // which means it brings back the formatting and not only the text.
    const QByteArray look = card.ingredients->saveToBytes();
    card.focus(card.ingredients);
    card.ingredients->setSelection(0, 0);
    QTest::keyClicks(card.ingredients, "Beaucoup de ");
    QTest::keyClick(card.ingredients, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(card.ingredients, Qt::Key_Return);
    QTest::keyClicks(card.ingredients, "Sucre");
    const QString typed = "Beaucoup de " + shown + "\nSucre";
    QCOMPARE(card.ingredients->toPlainText(), typed);

    QTest::keyClick(card.ingredients, Qt::Key_Escape);
    QCOMPARE(card.ingredients->toPlainText(), shown);
    QCOMPARE(card.ingredients->saveToBytes(), look);

    // Ctrl+Z undoes the Escape and Ctrl+Shift+Z redoes it, both as single steps. The final Ctrl+Z
    // leaves the typed text, and that text is what post writes.
    QTest::keyClick(card.ingredients, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(card.ingredients->toPlainText(), typed);
    QTest::keyClick(card.ingredients, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(card.ingredients->toPlainText(), shown);
    QCOMPARE(card.ingredients->saveToBytes(), look);
    QTest::keyClick(card.ingredients, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(card.ingredients->toPlainText(), typed);
    QCOMPARE(card.state(), State::Edit);

    card.recettes().post();
    QCOMPARE(textOf(card.stored("INGREDIENTS")), typed);
}

void TestMyRichEdit::leavingWithAnUnwritableRecordKeepsTheFocus()
{
    // FakeUi records the messages and beeps the editor produces instead of showing them.
    FakeUi fakeUi;
    Card card;
    // A rich edit on a short text column, which holds Windows-1252 only.
    auto* name = new TMyRichEdit(&card.window);
    card.window.layout()->addWidget(name);
    card.bind(name, "DESCRIPTION");
    name->show();
    card.focus(name);
    QCOMPARE(name->toPlainText(), QString("Mojito"));
    name->setSelection(6, 0);
    // The Ω is sent as a raw key event carrying that text, the way a keyboard layout would deliver
    // it.
    QKeyEvent omega(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("Ω"));
    QApplication::sendEvent(name, &omega);
    QCOMPARE(name->toPlainText(), QString::fromUtf8("MojitoΩ"));
    QCOMPARE(card.state(), State::Edit);

    // Leaving fails while the text holds a character the column cannot store. One message names
    // it, the focus is pulled back, and the record stays in Edit.
    card.elsewhere->setFocus(Qt::TabFocusReason);
    QCOMPARE(fakeUi.messages.size(), 1);
    QVERIFY2(fakeUi.messages[0].text.contains(QString::fromUtf8("« Ω »")),
             qPrintable(fakeUi.messages[0].text));
    QVERIFY(name->hasFocus());
    QCOMPARE(card.state(), State::Edit);

    // Once the text can be written, leaving works.
    QTest::keyClick(name, Qt::Key_Backspace);
    card.focus(card.elsewhere);
    QCOMPARE(fakeUi.messages.size(), 1);
    card.recettes().post();
    QCOMPARE(card.stored("DESCRIPTION"), QByteArray("Mojito"));
}

void TestMyRichEdit::withoutAutoDisplayTheBodyWaitsForEnter()
{
    Card card;
    card.ingredients->setAutoDisplay(false);
    card.recettes().locate("IDRECETTE", card.second);
    // Without auto display the editor shows the field name in parentheses. Typing neither loads
    // the body nor edits the record. Return loads the body but leaves the record in Browse.
    QCOMPARE(card.ingredients->toPlainText(), QString("(INGREDIENTS)"));
    QVERIFY(card.ingredients->isReadOnly());
    card.focus(card.ingredients);
    QTest::keyClicks(card.ingredients, "abc");
    QCOMPARE(card.ingredients->toPlainText(), QString("(INGREDIENTS)"));
    QCOMPARE(card.state(), State::Browse);
    QTest::keyClick(card.ingredients, Qt::Key_Return);
    QCOMPARE(card.ingredients->toPlainText(), QString("Citron vert"));
    QCOMPARE(card.state(), State::Browse);

    // A double-click shows it too.
    card.recettes().locate("IDRECETTE", card.cocktail);
    QCOMPARE(card.ingredients->toPlainText(), QString("(INGREDIENTS)"));
    // A double-click on the viewport loads the body in the same way.
    QTest::mouseDClick(card.ingredients->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(card.ingredients->toPlainText(), QString("Menthe fraîche\nRhum blanc"));

    // Switching it back on shows the body at once.
    card.recettes().locate("IDRECETTE", card.second);
    // Switching auto display back on loads the current record's body at once, without a key.
    card.ingredients->setAutoDisplay(true);
    QCOMPARE(card.ingredients->toPlainText(), QString("Citron vert"));
}

void TestMyRichEdit::refusedCharacterBeeps()
{
    FakeUi fakeUi;
    Card card;
    card.focus(card.ingredients);
    // U+0080 has no Windows-1252 byte: the text column refuses it.
    QKeyEvent c1(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x80)));
    QApplication::sendEvent(card.ingredients, &c1);
    QCOMPARE(fakeUi.beeps, 1);
    QCOMPARE(card.ingredients->toPlainText(), QString("Menthe fraîche\nRhum blanc"));
    QCOMPARE(card.state(), State::Browse);
    // Beyond Windows-1252's row the text is RTF: any character goes in.
    QKeyEvent omega(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("Ω"));
    card.ingredients->setSelection(0, 0);
    // Ω is accepted in this RTF column, puts the record into Edit and reaches the database without
    // a beep.
    QApplication::sendEvent(card.ingredients, &omega);
    QCOMPARE(fakeUi.beeps, 1);
    QCOMPARE(card.state(), State::Edit);
    card.recettes().post();
    QCOMPARE(textOf(card.stored("INGREDIENTS")), QString::fromUtf8("ΩMenthe fraîche\nRhum blanc"));
}

void TestMyRichEdit::editRefusedLeavesTheEditorReadOnly()
{
    Card card;
    // A read-only editor stays read-only through typing, Delete and paste(), and the record is
    // never put into Edit.
    card.ingredients->setReadOnly(true);
    card.focus(card.ingredients);
    card.ingredients->setSelection(0, 0);
    QTest::keyClicks(card.ingredients, "xy");
    QTest::keyClick(card.ingredients, Qt::Key_Delete);
    card.ingredients->paste();
    QCOMPARE(card.state(), State::Browse);
    QVERIFY(card.ingredients->isReadOnly());
    QCOMPARE(card.ingredients->toPlainText(), QString("Menthe fraîche\nRhum blanc"));

    // The data source's automatic edit off: the same.
    card.ingredients->setReadOnly(false);
    // With automatic edit off on the data source, typing is refused in the same way, even though
    // the editor itself is no longer set read-only.
    card.t.dm().DSRECETTES->setAutoEdit(false);
    QTest::keyClicks(card.ingredients, "xy");
    QCOMPARE(card.state(), State::Browse);
    QCOMPARE(card.ingredients->toPlainText(), QString("Menthe fraîche\nRhum blanc"));
    card.t.dm().DSRECETTES->setAutoEdit(true);
    // The record put into edit elsewhere: writable at once.
    card.recettes().edit();
    QVERIFY(!card.ingredients->isReadOnly());
}

void TestMyRichEdit::cancelShowsTheStoredTextAgain()
{
    Card card;
    card.focus(card.ingredients);
    card.ingredients->setSelection(0, 0);
    QTest::keyClicks(card.ingredients, "Du ");
    // Leaving writes the typed text into the record buffer. cancel() drops it, and the editor
    // reloads the stored text and turns read-only again.
    card.focus(card.elsewhere);
    card.recettes().cancel();
    QCOMPARE(card.ingredients->toPlainText(), QString("Menthe fraîche\nRhum blanc"));
    QVERIFY(card.ingredients->isReadOnly());
    QCOMPARE(card.stored("INGREDIENTS"), kIngredients);
}

void TestMyRichEdit::newRecordIsEditableAtOnce()
{
    Card card;
    // After append() the record is in Insert. The editor is empty and already writable, and typing
    // keeps the Insert state.
    card.recettes().append();
    card.recettes().fieldByName("DESCRIPTION").setAsString("Daiquiri");
    card.recettes().fieldByName("IDFAMILLE").setAsFloat(card.family);
    QCOMPARE(card.ingredients->toPlainText(), QString());
    QVERIFY(!card.ingredients->isReadOnly());
    card.focus(card.ingredients);
    QTest::keyClicks(card.ingredients, "Rhum");
    QCOMPARE(card.state(), State::Insert);
    card.recettes().post();
    // Read from the current row instead of through stored(), which would move back to Mojito.
    const QByteArray bytes = card.recettes().fieldByName("INGREDIENTS").asBytes();
    QVERIFY(bytes.startsWith("{\\rtf1"));
    QCOMPARE(textOf(bytes), QString("Rhum"));
}

// Formatting changes count as changes: bold applied from the toolbar alone
// is written when the record is posted.
void TestMyRichEdit::formattingAloneIsWrittenBack()
{
    Card card;
    // edit() makes the editor writable, so underline and centring alone, with no key typed, count
    // as changes. Position 1 is inside "Menthe", which is where the underline must come back from
    // the stored RTF.
    card.recettes().edit();
    card.ingredients->setSelection(0, 6); // "Menthe"
    card.ingredients->setSelectionUnderline(true);
    card.ingredients->setParagraphAlignment(dbctrls::Alignment::Center);
    card.recettes().post();
    QTextDocument doc;
    rtf::read(card.stored("INGREDIENTS"), doc);
    QTextCursor c(&doc);
    c.setPosition(1);
    QVERIFY(c.charFormat().fontUnderline());
    QCOMPARE(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
}

void TestMyRichEdit::myDataChangeFiresForNewDataOnly()
{
    Card card;
    int shown = 0;
    card.ingredients->OnMyDataChange = [&](QObject*) { ++shown; };
    card.recettes().locate("IDRECETTE", card.second);
    // Moving to Ti punch loads new data and fires the event once. Switching into Edit by typing
    // fires nothing. cancel() reloads the stored text and fires again. Clearing the data field
    // empties the editor without firing.
    QCOMPARE(shown, 1);
    card.focus(card.ingredients);
    QTest::keyClicks(card.ingredients, "a"); // the switch into edit reloads nothing
    QCOMPARE(shown, 1);
    card.recettes().cancel(); // the stored text again
    QCOMPARE(shown, 2);
    card.ingredients->setDataField(QString()); // nothing bound: emptied, no event
    QCOMPARE(shown, 2);
    QCOMPARE(card.ingredients->toPlainText(), QString());
}

// The record announced again with the bytes the editor shows, untouched,
// leaves the editor as it is, its caret included; other bytes, or an editor
// changed since, are read again (the caret goes back to the start).
void TestMyRichEdit::sameBytesAreNotReadAgain_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");
    // Step 0 only puts the row into Edit, and step 1 also cancels with nothing changed: the same
    // bytes, so the caret stays at 5. Step 2 underlines the first five characters before
    // cancelling, so the editor reloads and the underline is gone. Step 3 moves to Ti punch, whose
    // preparation is empty.
    QTest::newRow("row put into edit by the card's opener") << 0 << "Piler la menthe." << true;
    QTest::newRow("edit cancelled, nothing changed") << 1 << "Piler la menthe." << true;
    QTest::newRow("edit cancelled after a change") << 2 << "Piler la menthe." << false;
    QTest::newRow("another cocktail") << 3 << "" << false;
}

void TestMyRichEdit::sameBytesAreNotReadAgain()
{
    QFETCH(int, step);
    QFETCH(QString, text);
    QFETCH(bool, kept);
    Card card;
    // The caret at 5 is the marker: a reload puts it back at 0.
    QTextCursor at = card.preparation->textCursor();
    at.setPosition(5);
    card.preparation->setTextCursor(at);
    switch (step) {
    case 0:
        card.recettes().edit();
        QVERIFY(!card.preparation->isReadOnly());
        break;
    case 1:
        card.recettes().edit();
        card.recettes().cancel();
        QVERIFY(card.preparation->isReadOnly());
        break;
    case 2:
        card.recettes().edit();
        card.preparation->setSelection(0, 5);
        card.preparation->setSelectionUnderline(true);
        card.preparation->setSelection(5, 0);
        card.recettes().cancel();
        QVERIFY(!card.preparation->textCursor().charFormat().fontUnderline());
        break;
    default:
        card.recettes().locate("IDRECETTE", card.second);
        break;
    }
    QCOMPARE(card.preparation->toPlainText(), text);
    QCOMPARE(card.preparation->textCursor().position(), kept ? 5 : 0);
}

void TestMyRichEdit::fixturesLookTheSameAfterStoring_data()
{
    QTest::addColumn<QString>("how"); // paste, or open as a notes file
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("pictures");
    // Counts the cell lines of shown(), one per paragraph inside a table, nested tables included.
    QTest::addColumn<int>("cells");        // paragraphs in a table's cells
    // Patterns are matched in order, each against the items after the previous match.
    QTest::addColumn<QStringList>("seen"); // patterns some shown item matches, in order
    QTest::newRow("HTML from a browser, pasted") << "paste"
                                                 << "text/html"
                                                 << "browser.html" << 1 << 4 << QStringList();
    QTest::newRow("LibreOffice RTF, pasted")
        << "paste"
        << "text/rtf"
        << "libreoffice-pictures.rtf" << 2 << 4 << QStringList();
    QTest::newRow("word processor RTF, opened")
        << "open" << QString() << "word-pictures.rtf" << 3 << 0 << QStringList();
    QTest::newRow("Word RTF with a table, opened")
        << "open" << QString() << "word.rtf" << 0 << 2 << QStringList();
    QTest::newRow("rich edit RTF, opened")
        << "open" << QString() << "richedit.rtf" << 0 << 0 << QStringList();
    // Lists from 3, lettered, nested; the document's default font; weights
    // and <font size> as a browser shows them.
    QTest::newRow("LibreOffice lists, pasted")
        << "paste"
        << "text/rtf"
        << "libreoffice-lists.rtf" << 0 << 0
        << QStringList{"run Liberation Serif .*\"Préparation",
                       "number=3\\.$",
                       "number=4\\.$",
                       "number=c\\.$",
                       "number=d\\.$",
                       "number=1\\.$"};
    QTest::newRow("browser lists and sizes, pasted")
        << "paste"
        << "text/html"
        << "browser-lists.html" << 0 << 0
        << QStringList{"pt b0 .*\"Un \"$",      "pt b1 .*\"classique\"$",
                       " 7pt b0 .*\"petit\"$",  " 12pt b0 .*\"normal\"$",
                       " 18pt b0 .*\"grand\"$", " 36pt b0 .*\"énorme\"$",
                       "number=3\\.$",          "number=4\\.$",
                       "number=c\\.$",          "number=d\\.$"};
    QTest::newRow("HTML page, opened")
        << "open" << QString() << "browser-lists.html" << 0 << 0
        << QStringList{"pt b0 .*\"Un \"$",      "pt b1 .*\"classique\"$",
                       " 7pt b0 .*\"petit\"$",  " 12pt b0 .*\"normal\"$",
                       " 18pt b0 .*\"grand\"$", " 36pt b0 .*\"énorme\"$",
                       "number=3\\.$",          "number=4\\.$",
                       "number=c\\.$",          "number=d\\.$"};
    QTest::newRow("HTML page with a picture, opened")
        << "open" << QString() << "browser.html" << 1 << 4 << QStringList();
    QTest::newRow("LibreOffice RTF with merged cells, pasted")
        << "paste"
        << "text/rtf"
        << "libreoffice-merged.rtf" << 0 << 9 << QStringList();
    QTest::newRow("HTML from a browser with merged cells, pasted")
        << "paste"
        << "text/html"
        << "browser-merged.html" << 0 << 8 << QStringList();
    QTest::newRow("HTML from a browser with a table in a cell, pasted")
        << "paste"
        << "text/html"
        << "browser-nested.html" << 0 << 5 << QStringList();
    QTest::newRow("Word RTF with a table in a cell, opened")
        << "open" << QString() << "word-nested.rtf" << 0 << 4 << QStringList();
}

// What the editor shows after the paste or the opening is what Ok stores
// in the real column and what reopening the cocktail shows.
void TestMyRichEdit::fixturesLookTheSameAfterStoring()
{
    QFETCH(QString, how);
    QFETCH(QString, format);
    QFETCH(QString, fixture);
    QFETCH(int, pictures);
    QFETCH(int, cells);
    QFETCH(QStringList, seen);
    Card c;
    c.focus(c.ingredients);
    // edit() comes first, as the card window does, so the paste or the opening happens on a row
    // already in Edit.
    c.recettes().edit(); // as the card window opens the row
    const QByteArray bytes = richTextFixture(fixture);
    if (how == "paste") {
        // Everything is selected so the fixture replaces the whole text. HTML goes in as decoded
        // UTF-8 text through setHtml, and other formats as raw bytes under their MIME type. The
        // clipboard takes ownership of the QMimeData.
        c.ingredients->selectAll();
        auto* data = new QMimeData;
        if (format == "text/html")
            data->setHtml(QString::fromUtf8(bytes));
        else
            data->setData(format, bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(c.ingredients, Qt::Key_V, Qt::ControlModifier);
    } else {
        // The fixture is written under its own file name, extension included, in a temporary
        // directory. The directory is removed when this block ends, after loadFromFile has read
        // the file.
        QTemporaryDir dir;
        const QString path = dir.filePath(fixture);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        c.ingredients->loadFromFile(path);
    }
    const QStringList before = shown(*c.ingredients);
    QCOMPARE(rtf::imageCount(*c.ingredients->document()), pictures);
    qsizetype from = 0;
    for (const QString& pattern : seen) {
        const QRegularExpression expression(pattern);
        // from moves past each match, so the patterns must appear in the listed order. On failure
        // the message gives the missing pattern and every shown item.
        while (from < before.size() && !expression.match(before[from]).hasMatch())
            ++from;
        QVERIFY2(from < before.size(), qPrintable(pattern + "\n" + before.join(u'\n')));
        ++from;
    }
    // No "<" in the plain text shows that an HTML page was read as formatting, not inserted as its
    // source.
    QVERIFY(!c.ingredients->toPlainText().contains(u'<')); // never the page's source
    QCOMPARE(int(before.filter(QRegularExpression("^cell ")).size()), cells);

    c.recettes().post();
    QCOMPARE(c.state(), State::Browse);
    // After post and reopen, the editor is loaded from the database again. Items are compared one
    // by one so a failure names the first item that differs, and the counts are compared after
    // that.
    c.t.reopen();
    QVERIFY(c.recettes().locate("IDRECETTE", c.cocktail));
    const QStringList after = shown(*c.ingredients);
    for (int i = 0; i < std::min(before.size(), after.size()); ++i)
        QCOMPARE(after[i], before[i]);
    QCOMPARE(after.size(), before.size());
}

BRIMVALE_UI_TEST_MAIN(TestMyRichEdit)
#include "tst_myrichedit.moc"
