// The cocktail card on a real collection file, shown offscreen and driven
// through its buttons, keys, format bars and rulers, with the person at the
// screen replaced.
#include "card/ColorBox.h"
#include "card/FicheRecettes.h"
#include "card/FontNameBox.h"
#include "card/RulerMarker.h"
#include "card/StatusPanels.h"
#include "card/UpDown.h"
#include "controls/MyButton.h"
#include "controls/MyDBImage.h"
#include "controls/MyRichEdit.h"
#include "data/DataModule.h"
#include "support/FakeUi.h"
#include "support/TestDataModule.h"
#include "support/WriteLimit.h"
#include "toolkit/bands/Document.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"
#include "toolkit/picture/Bitmap.h"
#include "toolkit/picture/Jpeg.h"
#include "toolkit/ui/Application.h"
#include "toolkit/ui/StandardColors.h"
#include <QMenu>

#include <memory>
#include <QAbstractItemView>
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using dbctrls::Alignment;
using dbctrls::Numbering;

namespace {

// Clicks the middle of the control, where its label or field is.
void click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, {},
                      QPoint(control->width() / 2, control->height() / 2));
}

// Types text as the keyboard would, accents included.
void typeText(QWidget* control, const QString& text)
{
    // Each character goes as a key event with no key code and the character as its text, so
    // letters with accents arrive as typed text, as from a keyboard with such keys.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

ds::Query& recettes()
{
    return *DM->IBRECETTES;
}

// A field of the recipe query's current row, looked up by name.
ds::Field& column(const char* name)
{
    return recettes().fieldByName(QString::fromLatin1(name));
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing or unwritten file compares unequal
    // to any content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed check here ends only this helper; the calling test goes on, already marked failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Drags `data` over `target` and drops it there, as the file manager does;
// true when the drop was taken.
bool dropOn(QWidget* target, const QMimeData& data)
{
    // The enter event goes first, and only an accepted enter is followed by the drop, as a real
    // drag behaves; the result is whether the drop itself was taken.
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Looks a colour up by its French name in the program's standard list; a name not in it gives an
// invalid QColor, which the tests check for.
QColor standardColor(const QString& name)
{
    for (const ui::NamedColor& c : ui::standardColors())
        if (c.name == name) return c.color;
    return {};
}

QString caretText(int line, int column)
{
    return QString::asprintf("Ligne: %3d   Col: %3d", line, column);
}

// Two paragraphs, "Rhum blanc" and "Citron vert", in Arial; the size is in RTF half-points, so 20
// is 10 points, the size the font dialog and the size box are expected to start from.
const QByteArray kIngredientsRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\b0 Rhum blanc\\par Citron vert\\par}";

// How the card finds the recipe row: put into edit, appended, or left browsing.
enum class Opening { Edit, New, Browse };

} // namespace

// Each test gets a fresh collection, fake UI and temporary folder from init, torn down by cleanup.
class TestFicheRecettes : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataModule> t;
    // The fake stands in for the person at the screen: it answers messages, file and font dialogs,
    // and records what was asked.
    std::unique_ptr<FakeUi> fake;
    std::unique_ptr<QTemporaryDir> dir;
    // Keys of the Rhum family and of the Mojito cocktail, set by init.
    double rhum = 0;
    double mojito = 0;

    // A path inside the temporary folder, which goes with the folder at cleanup.
    QString file(const QString& name) const { return dir->filePath(name); }

    // As the management window does: create the card, put the row into
    // edit or append it, then show the card.
    std::unique_ptr<TFrmFicheRecettes> open(Opening how)
    {
        // The card is built before the row changes state and shown after, in the order the
        // management window uses.
        auto w = std::make_unique<TFrmFicheRecettes>(nullptr);
        if (how == Opening::Edit) {
            recettes().edit();
        } else if (how == Opening::New) {
            recettes().append();
            // Fixed dates, so the new-cocktail test can tell that Ok keeps them rather than
            // putting today's date.
            column("DATE_CREATION").setAsDate(QDate(2020, 5, 5));
            column("DATE_DERN_MODIF").setAsDate(QDate(2020, 5, 5));
            column("IDFAMILLE").setAsFloat(rhum);
            column("QUALITE").setAsInteger(1);
            column("DIFFICULTE").setAsInteger(1);
        }
        w->show();
        // Wrapped in a lambda because QVERIFY returns without a value and this function returns
        // the window; a failure is recorded and the window still returned.
        [&] { QVERIFY(QTest::qWaitForWindowActive(w.get())); }();
        return w;
    }

    QString jpegFile()
    {
        // A small picture of a single colour, encoded at quality 80; each call writes the same
        // file again.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(250, 170, 40));
        const QString path = file(QStringLiteral("citron.jpg"));
        writeFile(path, picture::jpeg::encode(image, 80));
        return path;
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDataModule>();
        fake = std::make_unique<FakeUi>();
        dir = std::make_unique<QTemporaryDir>();
        // Two cocktails in one family, Mojito sorting before Zombie.
        rhum = t->addFamily(QStringLiteral("Rhum"));
        mojito = t->addCocktail(rhum, QStringLiteral("Mojito"));
        t->addCocktail(rhum, QStringLiteral("Zombie"));
        // Mojito gets an old modification date and the RTF ingredients, so the tests can tell what
        // Ok writes from what was there.
        t->exec(QStringLiteral("update RECETTES set DATE_DERN_MODIF = :D, INGREDIENTS = :I "
                               "where IDRECETTE = :K"),
                {{QStringLiteral("D"), QDate(2001, 1, 1)},
                 {QStringLiteral("I"), QString::fromLatin1(kIngredientsRtf)},
                 {QStringLiteral("K"), mojito}});
        // Reopened so the query reads the updated row and stands on Mojito, the first by name, as
        // the check below requires.
        t->reopen();
        QCOMPARE(column("DESCRIPTION").asString(), QStringLiteral("Mojito"));
        // Cleared so Paste starts disabled in the enabled-states test.
        QGuiApplication::clipboard()->clear();
    }
    void cleanup()
    {
        // Any request the test did not prepare the fake for fails the test, with the requests
        // listed.
        QVERIFY2(fake->unexpected.isEmpty(), qPrintable(fake->unexpected.join(", ")));
        // Torn down in this order, fake first and the collection before the folder, not in reverse
        // declaration order.
        fake.reset();
        t.reset();
        dir.reset();
    }

    void okOnExistingCocktailWritesTheDayAndTheText()
    {
        auto w = open(Opening::Edit);
        // The card keeps its designed size.
        QCOMPARE(w->size(), QSize(757, 566));
        QCOMPARE(w->windowTitle(), QStringLiteral("Fiche Recettes"));
        QCOMPARE(w->EditIngredients->toPlainText(), QStringLiteral("Rhum blanc\nCitron vert"));
        // The caret at the start, so the typed words go before "Rhum".
        w->EditIngredients->setSelection(0, 0);
        typeText(w->EditIngredients, QStringLiteral("Glace "));
        click(w->BtnOk);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(recettes().state(), ds::State::Browse);
        QCOMPARE(column("IDRECETTE").asFloat(), mojito);
        // Ok on an existing cocktail puts today's date in DATE_DERN_MODIF.
        QCOMPARE(column("DATE_DERN_MODIF").asDate(), QDate::currentDate());
        // The text is stored as RTF, not as plain text.
        QVERIFY(column("INGREDIENTS").asBytes().startsWith("{\\rtf"));
        QVERIFY(column("INGREDIENTS").asString().contains(QStringLiteral("Glace Rhum blanc")));
        QVERIFY(fake->messages.isEmpty());
    }

    void okOnNewCocktailKeepsItsDatesAndStandsOnIt()
    {
        auto w = open(Opening::New);
        typeText(w->DBDescription, QStringLiteral("Daïquiri"));
        click(w->BtnOk);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(recettes().state(), ds::State::Browse);
        QCOMPARE(column("DESCRIPTION").asString(), QStringLiteral("Daïquiri"));
        // A new cocktail keeps the dates set when it was appended.
        QCOMPARE(column("DATE_CREATION").asDate(), QDate(2020, 5, 5));
        QCOMPARE(column("DATE_DERN_MODIF").asDate(), QDate(2020, 5, 5));
        // In name order among the family's cocktails: Daïquiri, Mojito, Zombie.
        QVERIFY(recettes().atFirst() || recettes().currentRow() == 0);
        recettes().next();
        QCOMPARE(column("DESCRIPTION").asString(), QStringLiteral("Mojito"));
        QCOMPARE(count(QStringLiteral("select count(*) from RECETTES")), 3);
    }

    void okWithoutNameKeepsTheCardOpen()
    {
        auto w = open(Opening::New);
        typeText(w->EditIngredients, QStringLiteral("Menthe"));
        click(w->BtnOk);
        // Ok without a name is refused with one stop message naming the Cocktails field.
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].icon, ui::Icon::Stop);
        QVERIFY(fake->messages[0].text.contains(QStringLiteral("Cocktails")));
        QVERIFY(w->isVisible());
        // The row stays in insert, and what was typed in the card stays.
        QCOMPARE(recettes().state(), ds::State::Insert);
        QCOMPARE(w->EditIngredients->toPlainText(), QStringLiteral("Menthe"));

        typeText(w->DBDescription, QStringLiteral("Mojito royal"));
        click(w->BtnOk);
        // Still one message: the second Ok, with a name, goes through.
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(column("DESCRIPTION").asString(), QStringLiteral("Mojito royal"));
        QCOMPARE(column("INGREDIENTS").asString().contains(QStringLiteral("Menthe")), true);
    }

    // Ok refused by a disk that takes no more writes: the card stays open
    // with what was typed; Annuler then stores nothing, also at the end of
    // the run; Ok again, once the disk has room, stores the cocktail once.
    void okRefusedByTheDisk_data()
    {
        QTest::addColumn<bool>("creating");
        QTest::addColumn<bool>("okAgain");
        QTest::newRow("new cocktail, then Annuler") << true << false;
        QTest::newRow("new cocktail, then Ok again") << true << true;
        QTest::newRow("changed cocktail, then Annuler") << false << false;
        QTest::newRow("changed cocktail, then Ok again") << false << true;
    }
    void okRefusedByTheDisk()
    {
        QFETCH(bool, creating);
        QFETCH(bool, okAgain);
        // Commits the stored collection first, so what happens next is judged against it.
        DM->IBTransaction.commit(); // the collection as stored before
        t->reopen();
        auto w = open(creating ? Opening::New : Opening::Edit);
        w->DBDescription->selectAll();
        // The selection is replaced, so an edited Mojito becomes "Daïquiri" and a new row gets
        // that name.
        typeText(w->DBDescription, QStringLiteral("Daïquiri"));
        {
            // Writes are refused only while this object lives, so only the first Ok meets the full
            // disk.
            WriteLimit full(0);
            click(w->BtnOk);
        }
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].icon, ui::Icon::Stop);
        QVERIFY(w->isVisible());
        // The refused Ok leaves the row in the state it had and the typed name in place.
        QCOMPARE(recettes().state(), creating ? ds::State::Insert : ds::State::Edit);
        QCOMPARE(w->DBDescription->text(), QStringLiteral("Daïquiri"));

        if (okAgain) {
            click(w->BtnOk);
            QCOMPARE(w->result(), int(QDialog::Accepted));
        } else {
            click(w->Btnannuler);
        }
        // Destroying the card ends its edit; no further message may come of it.
        w.reset();
        QCOMPARE(fake->messages.size(), 1);
        // Quits and starts a new run on the same file, so the counts read what reached the disk.
        t->restart(); // Quitter, and a new run on the same file
        QCOMPARE(
            count(QStringLiteral("select count(*) from RECETTES where DESCRIPTION = 'Daïquiri'")),
            okAgain ? 1 : 0);
        // Mojito is gone only when its rename to Daïquiri was stored.
        QCOMPARE(
            count(QStringLiteral("select count(*) from RECETTES where DESCRIPTION = 'Mojito'")),
            okAgain && !creating ? 0 : 1);
        // A third row exists only when a new cocktail was stored.
        QCOMPARE(count(QStringLiteral("select count(*) from RECETTES")),
                 creating && okAgain ? 3 : 2);
    }

    void okInBrowseStateWritesNothing()
    {
        // Browse: the row is neither edited nor appended.
        auto w = open(Opening::Browse);
        click(w->BtnOk);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QVERIFY(!w->isVisible());
        QCOMPARE(recettes().state(), ds::State::Browse);
        // Nothing written: the date is still the old one init set.
        QCOMPARE(column("DATE_DERN_MODIF").asDate(), QDate(2001, 1, 1));
    }

    void everyOtherWayOutDiscardsTheChanges_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Annuler") << QStringLiteral("annuler");
        QTest::newRow("close box") << QStringLiteral("close");
        QTest::newRow("Alt+X") << QStringLiteral("altx");
    }
    void everyOtherWayOutDiscardsTheChanges()
    {
        QFETCH(QString, way);
        // Read before the card opens, to compare once the changes are dropped.
        const QByteArray stored = column("INGREDIENTS").asBytes();
        auto w = open(Opening::Edit);
        typeText(w->DBDescription, QStringLiteral(" glacé"));
        w->EditIngredients->selectAll();
        click(w->BoldButton1);
        QVERIFY(w->EditIngredients->selection().bold);
        // Loading a picture puts it into the row's IMAGE field at once, as the next check shows.
        w->MyDBImage->LoadFromFile(jpegFile());
        QVERIFY(!column("IMAGE").asBytes().isEmpty());

        if (way == QStringLiteral("annuler"))
            click(w->Btnannuler);
        else if (way == QStringLiteral("close"))
            w->close();
        else
            QTest::keyClick(w->DBDescription, Qt::Key_X, Qt::AltModifier);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
        // Still being edited until the window goes.
        QCOMPARE(recettes().state(), ds::State::Edit);
        w.reset();

        QCOMPARE(recettes().state(), ds::State::Browse);
        QCOMPARE(column("DESCRIPTION").asString(), QStringLiteral("Mojito"));
        QCOMPARE(column("INGREDIENTS").asBytes(), stored);
        // The picture loaded is gone from the row and from the file.
        QVERIFY(column("IMAGE").isNull());
        QCOMPARE(count(QStringLiteral("select count(*) from RECETTES where IMAGE is not null")), 0);
    }

    void cancellingANewCocktailLeavesNoRow()
    {
        {
            auto w = open(Opening::New);
            typeText(w->DBDescription, QStringLiteral("Planteur"));
            click(w->Btnannuler);
        }
        QCOMPARE(recettes().state(), ds::State::Browse);
        QCOMPARE(column("DESCRIPTION").asString(), QStringLiteral("Mojito"));
        // The appended row left nothing behind: still two cocktails.
        QCOMPARE(count(QStringLiteral("select count(*) from RECETTES")), 2);
    }

    void escapeDoesNotCloseTheCard()
    {
        auto w = open(Opening::Edit);
        // Escape, sent to the name field, neither closes the card nor ends the edit.
        QTest::keyClick(w->DBDescription, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(recettes().state(), ds::State::Edit);
    }

    void opensOnIngredientsAndCommandsFollowTheEditorShownLast()
    {
        auto w = open(Opening::Edit);
        QCOMPARE(w->PgeControl->currentWidget(), w->PgeIngredients);
        QCOMPARE(w->ActiveEditor, w->EditIngredients);
        // The card opens with the keyboard in the name field.
        QCOMPARE(QApplication::focusWidget(), w->DBDescription);

        // Ctrl+N on the Ingredients page empties the ingredients only.
        w->EditPreparation->setContentText(QStringLiteral("Piler la menthe"));
        // Ctrl+N pressed in the name field acts on the editor of the page shown last.
        QTest::keyClick(w->DBDescription, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(w->EditIngredients->toPlainText(), QString());
        QCOMPARE(w->EditPreparation->toPlainText(), QStringLiteral("Piler la menthe"));

        // The tab of the Preparation page: its editor, and its bar brought
        // in line with it.
        w->EditPreparation->selectAll();
        w->EditPreparation->setSelectionItalic(true);
        w->EditPreparation->setSelection(2, 0);
        QTabBar* tabs = w->PgeControl->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(w->PgeControl->currentWidget(), w->PgePreparation);
        QCOMPARE(w->ActiveEditor, w->EditPreparation);
        // Each page has its own bar: the Preparation one shows italic, the Ingredients one is left
        // as it was.
        QVERIFY(w->ItalicButton->isChecked());
        QVERIFY(!w->ItalicButton1->isChecked());

        // The Illustration page keeps the Preparation editor; its bar is
        // the Ingredients page's set.
        click(w->BtnIllustration);
        QCOMPARE(w->PgeControl->currentWidget(), w->PgeIllustration);
        QCOMPARE(w->ActiveEditor, w->EditPreparation);
        // Called by hand to bring the bars in line with the selection now.
        w->SelectionChange();
        // The Illustration page shows the Ingredients page's bar, which now reflects the
        // Preparation editor.
        QVERIFY(w->ItalicButton1->isChecked());

        // Ctrl+Z and Ctrl+S still act on that editor.
        typeText(w->EditPreparation, QStringLiteral("X"));
        // Typed at the caret, after "Pi".
        QCOMPARE(w->EditPreparation->toPlainText(), QStringLiteral("PiXler la menthe"));
        QTRY_VERIFY(w->EditUndoCmd->isEnabled()); // the idle-time update
        w->DBLookupComboBox1->setFocus();
        // Ctrl+Z pressed in the family box still undoes in the Preparation editor.
        QTest::keyClick(w->DBLookupComboBox1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->EditPreparation->toPlainText(), QStringLiteral("Piler la menthe"));
        const QString notes = file(QStringLiteral("preparation.txt"));
        fake->answerSaveFile(notes);
        // Ctrl+S saves that editor's text to the file the fake gives as answer.
        QTest::keyClick(w->DBLookupComboBox1, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(readFile(notes).contains("Piler la menthe"));

        // The keys the illustration menu shows are its own on its page.
        w->MyDBImage->LoadFromFile(jpegFile());
        // On the Illustration page Ctrl+N empties the picture and the IMAGE field and leaves the
        // texts alone.
        QTest::keyClick(w->DBDescription, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(w->MyDBImage->Picture().isEmpty());
        QVERIFY(column("IMAGE").isNull());
        QCOMPARE(w->EditPreparation->toPlainText(), QStringLiteral("Piler la menthe"));

        click(w->BtnIngredients);
        QCOMPARE(w->ActiveEditor, w->EditIngredients);
    }

    // A page shown by its tab, its button or its Alt key hands the keyboard
    // to its editor (the Illustration page to its picture): what is typed
    // next never lands in the name field or in a tool bar.
    void shownPageTakesTheFocus_data()
    {
        QTest::addColumn<int>("page"); // index of the tab
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("fromEditor"); // else from the name field
        // Three pages, three ways and two starting points: eighteen rows.
        const char* pages[] = {"Ingrédients", "Préparation", "Illustration"};
        for (int page = 0; page < 3; ++page)
            for (const char* way : {"tab", "button", "Alt key"})
                for (bool fromEditor : {false, true})
                    QTest::addRow("%s, %s, from the %s", pages[page], way,
                                  fromEditor ? "editor" : "name field")
                        << page << QString::fromLatin1(way) << fromEditor;
    }
    void shownPageTakesTheFocus()
    {
        QFETCH(int, page);
        QFETCH(QString, way);
        QFETCH(bool, fromEditor);
        auto w = open(Opening::Edit);
        const struct {
            QWidget* page;
            TMyButton* button;
            Qt::Key altKey;
            QWidget* takesFocus;
            const char* column;
        } pages[] = {
            {w->PgeIngredients, w->BtnIngredients, Qt::Key_N, w->EditIngredients, "INGREDIENTS"},
            {w->PgePreparation, w->BtnPreparation, Qt::Key_P, w->EditPreparation, "PREPARATION"},
            {w->PgeIllustration, w->BtnIllustration, Qt::Key_L, w->MyDBImage, nullptr},
        };
        const auto& to = pages[page];
        // The card opens on the Ingredients page: start from another one.
        if (to.page == w->PgeIngredients) click(w->BtnPreparation);
        // ActiveEditor is the editor of the page shown last before this step.
        QWidget* start = fromEditor ? static_cast<QWidget*>(w->ActiveEditor) : w->DBDescription;
        start->setFocus();
        // QTRY because the focus can follow only after pending events are handled.
        QTRY_COMPARE(QApplication::focusWidget(), start);

        if (way == QStringLiteral("tab")) {
            QTabBar* tabs = w->PgeControl->findChild<QTabBar*>();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        } else if (way == QStringLiteral("button")) {
            click(to.button);
        } else {
            // The Alt key goes to the widget that has the keyboard, as the user would press it.
            QTest::keyClick(start, to.altKey, Qt::AltModifier);
        }
        QCOMPARE(w->PgeControl->currentWidget(), to.page);
        QCOMPARE(QApplication::focusWidget(), to.takesFocus);

        // Typed into whatever has the keyboard after the switch.
        typeText(QApplication::focusWidget(), QStringLiteral("Remplir de glace"));
        click(w->BtnOk);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // The name is unchanged, so the typing did not land in the name field.
        QCOMPARE(column("DESCRIPTION").asString(), QStringLiteral("Mojito"));
        // The Illustration page has no text column; only the name is checked there.
        if (to.column)
            QVERIFY(column(to.column).asString().contains(QStringLiteral("Remplir de glace")));
    }

    void rulerMarkersStandForTheParagraph_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("firstX");
        QTest::addColumn<int>("leftX");
        QTest::addColumn<int>("rightX");
        QTest::addColumn<int>("rightBack"); // the right indent a release gives back
        // Read from the rows: the first-line marker stands at the first-line indent and the left
        // marker at first-line plus left indent, each point 4/3 pixel from x 2. "all 10": first 10
        // gives 15 (2 + 13.3); left 10 + 10 = 20 gives 28 (2 + 26.7).
        QTest::newRow("first line 18") << 18 << 0 << 0 << 26 << 26 << 705 << 0;
        QTest::newRow("all 10") << 10 << 10 << 10 << 15 << 28 << 692 << 9;
        QTest::newRow("hanging") << 30 << -20 << 4 << 42 << 15 << 700 << 3;
    }
    void rulerMarkersStandForTheParagraph()
    {
        QFETCH(int, first);
        QFETCH(int, left);
        QFETCH(int, right);
        auto w = open(Opening::Edit);
        TMyRichEdit* e = w->EditIngredients;
        // The marker positions above assume this ruler width.
        QCOMPARE(w->Ruler1->width(), 719);
        // The caret in the first paragraph, whose indents the markers show.
        e->setSelection(0, 0);
        e->setFirstIndent(first);
        e->setLeftIndent(left);
        e->setRightIndent(right);
        w->SelectionChange();
        QTEST(w->FirstInd1->x(), "firstX");
        QTEST(w->LeftInd1->x(), "leftX");
        QTEST(w->RightInd1->x(), "rightX");

        // Pressed at their centre and released without a move.
        const QPoint firstCentre(5, 4), leftCentre(5, 5), rightCentre(4, 6);
        QTest::mousePress(w->FirstInd1, Qt::LeftButton, {}, firstCentre);
        QTest::mouseRelease(w->FirstInd1, Qt::LeftButton, {}, firstCentre);
        QCOMPARE(e->paragraph().firstIndent, first);
        QCOMPARE(e->paragraph().leftIndent, left);
        QTest::mousePress(w->LeftInd1, Qt::LeftButton, {}, leftCentre);
        QTest::mouseRelease(w->LeftInd1, Qt::LeftButton, {}, leftCentre);
        QCOMPARE(e->paragraph().leftIndent, left);
        QTest::mousePress(w->RightInd1, Qt::LeftButton, {}, rightCentre);
        QTest::mouseRelease(w->RightInd1, Qt::LeftButton, {}, rightCentre);
        QTEST(e->paragraph().rightIndent, "rightBack");
        // A release ends the drag even without a move.
        QVERIFY(!w->MarkerDragging);
        // Left by the last press, on the right marker at x 4.
        QCOMPARE(w->MarkerGrabOffset, 4);
    }

    void draggingMarkersSetsTheIndents()
    {
        auto w = open(Opening::Edit);
        TMyRichEdit* e = w->EditIngredients;
        e->setSelection(0, 0);
        w->SelectionChange();
        // With no indent the left marker stands at x 2, the ruler's zero.
        QCOMPARE(w->LeftInd1->x(), 2);
        // The left marker 40 pixels to the right: 30 points.
        QTest::mousePress(w->LeftInd1, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(w->MarkerDragging);
        // A 40-pixel move puts the marker at 42; at 3/4 point a pixel that is 30 points.
        QTest::mouseMove(w->LeftInd1, QPoint(45, 5));
        QCOMPARE(w->LeftInd1->x(), 42);
        QTest::mouseRelease(w->LeftInd1, Qt::LeftButton, {}, QPoint(5, 5));
        // Only the left marker moved, so the first line stays at 0 and the left indent becomes 30.
        QCOMPARE(e->paragraph().firstIndent, 0);
        QCOMPARE(e->paragraph().leftIndent, 30);
        // The first-line marker to 26: the first line at 18, the others stay.
        QTest::mousePress(w->FirstInd1, Qt::LeftButton, {}, QPoint(5, 4));
        // Moving 24 pixels puts the first-line marker at 26, which is 18 points. The left marker
        // keeps its 30 points from the edge, so the left indent, counted from the first line,
        // becomes 30 - 18 = 12.
        QTest::mouseMove(w->FirstInd1, QPoint(29, 4));
        QTest::mouseRelease(w->FirstInd1, Qt::LeftButton, {}, QPoint(5, 4));
        QCOMPARE(e->paragraph().firstIndent, 18);
        QCOMPARE(e->paragraph().leftIndent, 12);
        // The markers are placed again from the paragraph at the next change.
        w->SelectionChange();
        QCOMPARE(w->FirstInd1->x(), 26);
        QCOMPARE(w->LeftInd1->x(), 42);
        // Only the paragraph of the caret changed.
        e->setSelection(e->toPlainText().size(), 0);
        QCOMPARE(e->paragraph().leftIndent, 0);
    }

    void bulletsBringATenPointIndent()
    {
        auto w = open(Opening::Edit);
        TMyRichEdit* e = w->EditIngredients;
        e->setSelection(0, 0);
        // Bullets on a paragraph with no indent bring 10 points, and taking them off takes the 10
        // away.
        click(w->BulletsButton1);
        QCOMPARE(e->paragraph().numbering, Numbering::Bullet);
        QCOMPARE(e->paragraph().leftIndent, 10);
        click(w->BulletsButton1);
        QCOMPARE(e->paragraph().numbering, Numbering::None);
        QCOMPARE(e->paragraph().leftIndent, 0);
        // A wider indent is kept when the bullets come.
        e->setLeftIndent(24);
        // Synced by hand so the button state matches the paragraph before the next click.
        w->SelectionChange();
        // An indent of 24, wider than 10, is kept when the bullets come.
        click(w->BulletsButton1);
        QCOMPARE(e->paragraph().numbering, Numbering::Bullet);
        QCOMPARE(e->paragraph().leftIndent, 24);
        QVERIFY(w->BulletsButton1->isChecked());
    }

    void styleAndAlignmentButtons()
    {
        auto w = open(Opening::Edit);
        TMyRichEdit* e = w->EditIngredients;
        // Selects "Rhum", the first four characters.
        e->setSelection(0, 4); // "Rhum"
        click(w->UnderlineButton1);
        click(w->ItalicButton1);
        QVERIFY(e->selection().underline);
        QVERIFY(e->selection().italic);
        click(w->ItalicButton1);
        QVERIFY(!e->selection().italic);
        click(w->CenterAlign1);
        QCOMPARE(e->paragraph().alignment, Alignment::Center);
        click(w->RightAlign1);
        QCOMPARE(e->paragraph().alignment, Alignment::Right);
        // The alignment buttons exclude one another.
        QVERIFY(!w->CenterAlign1->isChecked());
        // Justified text leaves the buttons as they were.
        e->setParagraphAlignment(Alignment::Justify);
        w->SelectionChange();
        QVERIFY(w->RightAlign1->isChecked());
        e->setParagraphAlignment(Alignment::Left);
        w->SelectionChange();
        QVERIFY(w->LeftAlign1->isChecked());
    }

    // Each family once, under its own name: the typefaces the program maps
    // onto look-alikes too ("Arial", not Qt's "arial").
    void fontNamesAreFamiliesOnce()
    {
        auto w = open(Opening::Edit);
        for (card::FontNameBox* box : {w->FontName1, w->FontName}) {
            QStringList seen;
            for (int i = 0; i < box->count(); ++i) {
                // No family may appear twice, even with another case.
                QVERIFY2(!seen.contains(box->itemText(i), Qt::CaseInsensitive),
                         qPrintable(box->itemText(i)));
                seen << box->itemText(i);
            }
            for (const char* family : {"Arial", "Comic Sans MS", "Courier New", "MS Sans Serif",
                                       "Times New Roman", "Liberation Serif"})
                QVERIFY2(seen.contains(QString::fromLatin1(family)), family);
        }
    }

    void openingTheListKeepsTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a typeface mapped onto a look-alike") << "Arial";
        QTest::newRow("another one") << "Comic Sans MS";
        QTest::newRow("an installed family") << "Liberation Serif";
    }
    void openingTheListKeepsTheName()
    {
        QFETCH(QString, name);
        auto w = open(Opening::Edit);
        TMyRichEdit* e = w->EditIngredients;
        e->setSelection(0, 4);
        e->setSelectionFontName(name);
        w->SelectionChange();
        // The box shows the name exactly as it was set on the selection.
        QCOMPARE(w->FontName1->currentText(), name);
        // Opened with the mouse on its arrow, closed by a second click there.
        card::FontNameBox* box = w->FontName1;
        // A point on the drop-down arrow, 6 pixels from the right edge.
        const QPoint arrow(box->width() - 6, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, arrow);
        QTRY_VERIFY(box->view()->isVisible());
        QCOMPARE(box->currentText(), name);
        QWidget* popup = box->view()->window();
        // The second click lands on the same screen point, mapped into the open popup, so it
        // closes the list without picking from it.
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->mapFromGlobal(box->mapToGlobal(arrow)));
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(w->FontName1->currentText(), name);
        // Opening and closing the list changes neither the box nor the selection's font.
        QCOMPARE(e->selection().fontName, name);
    }

    void fontNameFromTheListTakesTheColourShown()
    {
        auto w = open(Opening::Edit);
        TMyRichEdit* e = w->EditIngredients;
        QVERIFY(w->FontName1->count() > 3);
        QVERIFY(w->FontName1->findText(QStringLiteral("Liberation Serif")) >= 0);
        QCOMPARE(w->FontName1->count(), w->FontName->count());
        // The names are in case-insensitive order.
        for (int i = 1; i < w->FontName1->count(); ++i)
            QVERIFY(w->FontName1->itemText(i - 1).compare(w->FontName1->itemText(i),
                                                          Qt::CaseInsensitive) <= 0);

        e->setSelection(0, 4);
        const QColor red = standardColor(QStringLiteral("Rouge"));
        QVERIFY(red.isValid());
        // Only shown in the colour box; the selection's colour is unchanged.
        w->ColorButton1->setSelected(red); // shown, not applied
        QVERIFY(e->selection().color != red);
        const int serif = w->FontName1->findText(QStringLiteral("Liberation Serif"));
        // Set one above, then Down picks Liberation Serif with the keyboard.
        w->FontName1->setCurrentIndex(serif - 1);
        QTest::keyClick(w->FontName1, Qt::Key_Down);
        QCOMPARE(e->selection().fontName, QStringLiteral("Liberation Serif"));
        // Picking a font name also applies the colour the box shows.
        QCOMPARE(e->selection().color, red);

        // A name typed by hand is no choice.
        w->FontName1->lineEdit()->selectAll();
        // A name typed by hand is no choice: the selection keeps its font.
        QTest::keyClicks(w->FontName1->lineEdit(), QStringLiteral("Comic Neue"));
        QCOMPARE(e->selection().fontName, QStringLiteral("Liberation Serif"));

        // The colour box alone.
        const QColor blue = standardColor(QStringLiteral("Bleu"));
        w->ColorButton1->setSelected(red);
        // Down from the row above picks blue; the colour box applies on its own, leaving the font
        // as it was.
        w->ColorButton1->setCurrentIndex(w->ColorButton1->findText(QStringLiteral("Bleu")) - 1);
        QTest::keyClick(w->ColorButton1, Qt::Key_Down);
        QCOMPARE(e->selection().color, blue);
        QCOMPARE(e->selection().fontName, QStringLiteral("Liberation Serif"));
    }

    void sizeBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("error");
        QTest::newRow("12") << QStringLiteral("12") << 12 << QString();
        // Typing may go above 100, the highest value the arrows reach.
        QTest::newRow("above the arrows' range") << QStringLiteral("150") << 150 << QString();
        // An emptied box leaves the size as it was, 10.
        QTest::newRow("emptied") << QString() << 10 << QString();
        // After "1" the size is already 1; the "x" then brings this stop message and the size
        // stays at 1.
        QTest::newRow("not a number")
            << QStringLiteral("1x") << 1 << QStringLiteral("'1x' is not a valid integer value.");
    }
    void sizeBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, size);
        QFETCH(QString, error);
        auto w = open(Opening::Edit);
        TMyRichEdit* e = w->EditIngredients;
        e->setSelection(0, 4);
        w->SelectionChange();
        QCOMPARE(w->FontSize1->text(), QStringLiteral("10"));
        w->FontSize1->selectAll();
        // Backspace empties the box first, so the typed text stands alone.
        QTest::keyClick(w->FontSize1, Qt::Key_Backspace);
        QTest::keyClicks(w->FontSize1, typed);
        QCOMPARE(e->selection().size, size);
        if (error.isEmpty()) {
            QVERIFY(fake->messages.isEmpty());
        } else {
            QCOMPARE(fake->messages.size(), 1);
            QCOMPARE(fake->messages.last().text, error);
            QCOMPARE(fake->messages.last().icon, ui::Icon::Stop);
        }
    }

    void sizeArrowsStayWithinTheirRange()
    {
        auto w = open(Opening::Edit);
        TMyRichEdit* e = w->EditIngredients;
        e->setSelection(0, 4);
        w->SelectionChange();
        // Up from 10 gives 11, applied at once to the selection.
        click(w->UpDown1->upButton());
        QCOMPARE(w->FontSize1->text(), QStringLiteral("11"));
        QCOMPARE(e->selection().size, 11);
        w->FontSize1->setText(QStringLiteral("100"));
        // The arrows stop at 100 going up.
        click(w->UpDown1->upButton());
        QCOMPARE(w->FontSize1->text(), QStringLiteral("100"));
        click(w->UpDown1->downButton());
        // Down from 100 goes to 99.
        QCOMPARE(e->selection().size, 99);
        w->FontSize1->setText(QStringLiteral("0"));
        // And at 0 going down.
        click(w->UpDown1->downButton());
        QCOMPARE(w->FontSize1->text(), QStringLiteral("0"));
    }

    void editCommandsEnabledStates()
    {
        auto w = open(Opening::Edit);
        TMyRichEdit* e = w->EditIngredients;
        e->setSelection(0, 0);
        // Called by hand instead of waiting for the idle-time update.
        w->ActionList2Update();
        QVERIFY(!w->EditCutCmd->isEnabled());
        QVERIFY(!w->EditCopyCmd->isEnabled());
        QVERIFY(!w->EditUndoCmd->isEnabled());
        // Paste is off because init emptied the clipboard.
        QVERIFY(!w->EditPasteCmd->isEnabled());
        QVERIFY(w->EditFontCmd->isEnabled());
        // This tool button is enabled and disabled with Cut and Copy.
        QVERIFY(!w->ToolButton17->isEnabled());

        e->setSelection(0, 4);
        w->ActionList2Update();
        QVERIFY(w->EditCutCmd->isEnabled());
        QVERIFY(w->EditCopyCmd->isEnabled());
        QVERIFY(w->ToolButton17->isEnabled());
        QVERIFY(w->CutButton->isEnabled());

        w->EditCopy();
        w->ActionList2Update();
        QVERIFY(w->EditPasteCmd->isEnabled());
        // The selection, "Rhum", is on the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Rhum"));

        // Replaces the selected "Rhum" and leaves no selection, so Cut turns off.
        typeText(e, QStringLiteral("Gin"));
        QTRY_VERIFY(w->EditUndoCmd->isEnabled()); // the idle-time update
        QVERIFY(!w->EditCutCmd->isEnabled());
        // Pasted at the caret after "Gin".
        w->EditPaste();
        QCOMPARE(e->toPlainText(), QStringLiteral("GinRhum blanc\nCitron vert"));
        w->EditUndo();
        // Undo takes back only the paste.
        QCOMPARE(e->toPlainText(), QStringLiteral("Gin blanc\nCitron vert"));
    }

    void statusBarShowsTheCaret()
    {
        auto w = open(Opening::Edit);
        TMyRichEdit* e = w->EditIngredients;
        QCOMPARE(e->selectionStart(), 0);
        // Both status bars show the caret's line and column, counted from 1.
        QCOMPARE(w->StatusBar1->panelText(0), QStringLiteral("Ligne:   1   Col:   1"));
        QCOMPARE(w->StatusBar->panelText(0), QStringLiteral("Ligne:   1   Col:   1"));
        QVERIFY(w->StatusBar1->panelText(1).isEmpty());
        QVERIFY(w->StatusBar1->panelText(2).isEmpty());
        e->setSelection(13, 0); // "Citron" + 2
        QCOMPARE(w->StatusBar1->panelText(0), caretText(2, 3));
        QCOMPARE(w->StatusBar->panelText(0), caretText(2, 3));
    }

    void caretPanelShowsTheWholePosition_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("two-digit column") << 1 << 25;
        QTest::newRow("three-digit column") << 120 << 999;
        QTest::newRow("four-digit line") << 9999 << 999;
    }
    void caretPanelShowsTheWholePosition()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        auto w = open(Opening::Edit);
        for (card::StatusPanels* bar : {w->StatusBar1, w->StatusBar}) {
            const QLabel* panel = bar->panel(0);
            QVERIFY(panel->fontMetrics().horizontalAdvance(caretText(line, column)) <=
                    panel->contentsRect().width());
        }
    }

    // A hint goes when it stops applying: the page button clicked (its page
    // is shown), a font name picked with the mouse from the open list.
    void hintsGoWhenTheyStopApplying_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("page button") << "BtnPreparation";
        QTest::newRow("tab of the shown page's neighbour") << "PgeControl";
        QTest::newRow("font name list") << "FontName1";
    }
    void hintsGoWhenTheyStopApplying()
    {
        QFETCH(QString, control);
        auto w = open(Opening::Edit);
        QWidget* c = w->findChild<QWidget*>(control);
        QVERIFY(c);
        // The event a control sends when the mouse rests on it with a hint.
        QStatusTipEvent tip(QStringLiteral("Une aide"));
        QApplication::sendEvent(c, &tip);
        // The hint turns the status bar to its one-panel mode.
        QVERIFY(w->StatusBar1->simplePanel());
        if (control == "BtnPreparation") {
            click(w->BtnPreparation);
        } else if (control == "PgeControl") {
            auto* tabs = w->PgeControl->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        } else {
            w->FontName1->showPopup();
            QAbstractItemView* list = w->FontName1->view();
            QTRY_VERIFY(list->isVisible());
            const QRect second = list->visualRect(list->model()->index(1, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
            QTRY_VERIFY(!list->isVisible());
        }
        // Both bars back to their panels once the hint no longer applies.
        QVERIFY(!w->StatusBar1->simplePanel());
        QVERIFY(!w->StatusBar->simplePanel());
    }

    void hintsGoToTheActiveStatusBar()
    {
        auto w = open(Opening::Edit);
        QCOMPARE(w->FontName1->toolTip(), QStringLiteral("Nom de fonte"));
        QCOMPARE(w->BulletsButton1->statusTip(), QStringLiteral("Passer en mode marques"));
        QCOMPARE(w->NewButton->toolTip(),
                 QStringLiteral("Nouveau ou remise à blanc des notes existantes"));
        QCOMPARE(w->ToolButton9->toolTip(), QStringLiteral("Créer un nouveau fichier"));
        QCOMPARE(w->SaveButton->toolTip(), QStringLiteral("Enregistrer les notes sur disque"));
        QCOMPARE(w->ToolButton14->toolTip(),
                 QStringLiteral("Visulisation et Impression de cette recette"));

        QStatusTipEvent tip(w->FontName1->statusTip());
        QApplication::sendEvent(w->FontName1, &tip);
        // The hint is shown in the bar of the card's visible page.
        QVERIFY(w->StatusBar1->simplePanel());
        QCOMPARE(w->StatusBar1->simpleText(), QStringLiteral("Sélectionner le nom de la fonte"));
        // The caret panel is hidden while the hint shows.
        QVERIFY(!w->StatusBar1->panel(0)->isVisible());
        // An empty tip, as when the mouse leaves, brings the panels back.
        QStatusTipEvent none{QString()};
        QApplication::sendEvent(w->FontName1, &none);
        QVERIFY(!w->StatusBar1->simplePanel());
        QVERIFY(w->StatusBar1->panel(0)->isVisible());
        QVERIFY(!w->StatusBar->simplePanel());

        // The long hint of a menu item under the mouse.
        QString shown;
        // A zero timer runs inside the menu's event loop once the menu has opened from the click
        // below: the hovered item puts its hint in the bar, then the menu is closed so the click
        // returns.
        QTimer::singleShot(0, w.get(), [&] {
            w->FileMenu->setActiveAction(w->FileOpenCmd);
            shown = w->StatusBar1->simpleText();
            w->FileMenu->close();
        });
        QToolButton* fichier = w->ToolBar4->findChild<QToolButton*>();
        QVERIFY(fichier);
        QCOMPARE(fichier->text(), QStringLiteral("&Fichier"));
        click(fichier);
        QCOMPARE(shown, QStringLiteral("Ouvrir un fichier existant"));
    }

    void droppedFilesGoToTheEditorShownLast()
    {
        auto w = open(Opening::Edit);
        const QString rtf = file(QStringLiteral("gin.rtf"));
        const QString txt = file(QStringLiteral("tonic.txt"));
        writeFile(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Gin\\b0  tonic\\par}");
        writeFile(txt, "Tonic");
        // Preparation shown last before Illustration, so its editor is the one the drop must
        // reach.
        click(w->BtnPreparation);
        click(w->BtnIllustration);

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(rtf), QUrl::fromLocalFile(txt)});
        // Dropped on the picture: both files are taken.
        QVERIFY(dropOn(w->MyDBImage, data));
        QCOMPARE(w->EditPreparation->toPlainText(), QStringLiteral("Gin tonic"));
        // The Ingredients editor is untouched, and the page shown does not change.
        QCOMPARE(w->EditIngredients->toPlainText(), QStringLiteral("Rhum blanc\nCitron vert"));
        QCOMPARE(w->PgeControl->currentWidget(), w->PgeIllustration);
        QVERIFY(fake->messages.isEmpty());
    }

    // A dropped file goes where it can be read: a picture file to the
    // picture, as "Ouvrir..." of the Illustration page takes it; RTF or
    // text to the editor; anything else is refused with a beep and never
    // becomes text.
    void droppedFileGoesWhereItCanBeRead_data()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(250, 170, 40));
        const QByteArray jpeg = picture::jpeg::encode(image, 80);
        QByteArray png;
        // The PNG is encoded in memory, to drop it as a file and to embed it in the HTML page.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Gin\\b0  tonic\\par}";

        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("goesTo"); // "text", "picture" or "nowhere"
        QTest::addColumn<QString>("text");   // the editor's text after it
        const QString before = QStringLiteral("Rhum blanc\nCitron vert");
        QTest::newRow("RTF") << "gin.rtf" << rtf << "text"
                             << "Gin tonic";
        // RTF is known by its content, whatever the name says.
        QTest::newRow("RTF under a text name") << "gin.txt" << rtf << "text"
                                               << "Gin tonic";
        // 8-bit text with Windows line ends comes out as the expected lines.
        QTest::newRow("text") << "tonic.txt" << QByteArray("Tonic\r\nGla\xe7on") << "text"
                              << QString::fromUtf8("Tonic\nGlaçon");
        QTest::newRow("text without extension") << "LISEZMOI" << QByteArray("Tonic") << "text"
                                                << "Tonic";
        // A page goes through the importer pasted HTML goes through: its
        // text and its picture, never its source.
        QTest::newRow("HTML page")
            << "mojito.html"
            << QByteArray("<!DOCTYPE html><html><body><h1>Mojito</h1><p>Menthe <img src=\""
                          "data:image/png;base64,") +
                   png.toBase64() + "\"></p></body></html>"
            << "text" << QStringLiteral("Mojito\nMenthe \uFFFC");
        QTest::newRow("JPEG") << "citron.jpg" << jpeg << "picture" << before;
        QTest::newRow("JPEG, upper-case extension") << "CITRON.JPEG" << jpeg << "picture" << before;
        QTest::newRow("bitmap") << "citron.bmp" << picture::bmp::write(image) << "picture"
                                << before;
        // PNG is not one of the picture formats taken, so the drop is refused.
        QTest::newRow("PNG") << "citron.png" << png << "nowhere" << before;
        // For pictures the name decides: JPEG bytes under another extension are refused.
        QTest::newRow("JPEG under another name") << "citron.dat" << jpeg << "nowhere" << before;
    }
    void droppedFileGoesWhereItCanBeRead()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, goesTo);
        // Read before the drop, to show a refused drop or a picture leaves the text stored as it
        // was.
        const QByteArray stored = column("INGREDIENTS").asBytes();
        auto w = open(Opening::Edit);
        const QString path = file(name);
        writeFile(path, bytes);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // Dropped on the editor's viewport, the widget that receives drag events.
        QVERIFY(dropOn(w->EditIngredients->viewport(), data));

        QTEST(w->EditIngredients->toPlainText(), "text");
        QCOMPARE(fake->beeps, goesTo == QStringLiteral("nowhere") ? 1 : 0);
        QVERIFY(fake->messages.isEmpty());
        const bool picture = goesTo == QStringLiteral("picture");
        // A picture brings the Illustration page to the front; anything else leaves the
        // Ingredients page.
        QCOMPARE(w->PgeControl->currentWidget(), picture ? w->PgeIllustration : w->PgeIngredients);
        click(w->BtnOk);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        if (goesTo != QStringLiteral("text")) QCOMPARE(column("INGREDIENTS").asBytes(), stored);
        if (!picture) {
            QVERIFY(column("IMAGE").isNull());
        } else if (name.endsWith(QStringLiteral(".bmp"))) {
            // A bitmap is stored as JPEG.
            QVERIFY(column("IMAGE").asBytes().startsWith("\xFF\xD8")); // stored as JPEG
        } else {
            // A JPEG is stored as it was read.
            QCOMPARE(column("IMAGE").asBytes(), bytes); // byte for byte
        }
    }

    void notesFileSavedAndOpenedAgain()
    {
        auto w = open(Opening::Edit);
        TMyRichEdit* e = w->EditIngredients;
        e->setSelection(0, 4);
        // Bold "Rhum", so reopening the saved file shows the format came back.
        click(w->BoldButton1);
        const QString notes = file(QStringLiteral("ingredients.txt"));
        fake->answerSaveFile(notes);
        click(w->ToolButton13);
        QCOMPARE(fake->fileRequests.size(), 1);
        const ui::FileDialogRequest& asked = fake->fileRequests[0].request;
        // The filter pairs a label with a pattern, separated by '|'.
        QCOMPARE(asked.filter, QStringLiteral("Fichiers texte (*.TXT)|*.TXT"));
        QCOMPARE(asked.defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(asked.directory, ui::Application::programFolder());
        // The notes are written as RTF even under a .txt name.
        QVERIFY(readFile(notes).startsWith("{\\rtf")); // RTF whatever the name

        // Nouveau empties the editor and sets the default format: small bold navy MS Sans Serif.
        click(w->ToolButton9); // Nouveau
        QCOMPARE(e->toPlainText(), QString());
        QCOMPARE(e->selection().fontName, QStringLiteral("MS Sans Serif"));
        QCOMPARE(e->selection().size, 8);
        QVERIFY(e->selection().bold);
        QCOMPARE(e->selection().color, QColor(0, 0, 128));

        fake->answerOpenFile(notes);
        // The RTF file restores the bold on "Rhum" only.
        click(w->ToolButton12);
        QCOMPARE(e->toPlainText(), QStringLiteral("Rhum blanc\nCitron vert"));
        e->setSelection(0, 4);
        QVERIFY(e->selection().bold);
        e->setSelection(5, 5);
        QVERIFY(!e->selection().bold);

        const QString plain = file(QStringLiteral("menthe.txt"));
        // Plain text with Windows line ends is read as lines.
        writeFile(plain, "Menthe fraîche\r\nSucre de canne");
        fake->answerOpenFile(plain);
        click(w->ToolButton12);
        QCOMPARE(e->toPlainText(), QStringLiteral("Menthe fraîche\nSucre de canne"));

        // A file that cannot be read leaves the editor empty.
        fake->answerOpenFile(file(QStringLiteral("absent.txt")));
        click(w->ToolButton12);
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].icon, ui::Icon::Stop);
        QCOMPARE(e->toPlainText(), QString());

        // Cancelling the dialog changes nothing.
        e->setContentText(QStringLiteral("Glace"));
        // An empty answer is a cancelled dialog.
        fake->answerOpenFile(QString());
        click(w->ToolButton12);
        QCOMPARE(e->toPlainText(), QStringLiteral("Glace"));

        // A file that cannot be written is reported; the text stays.
        fake->answerSaveFile(file(QStringLiteral("absent/notes.txt")));
        click(w->ToolButton13);
        QCOMPARE(fake->messages.size(), 2);
        QCOMPARE(fake->messages[1].icon, ui::Icon::Stop);
        QCOMPARE(e->toPlainText(), QStringLiteral("Glace"));
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("answer");
        for (bool picture : {false, true}) {
            const char* what = picture ? "picture" : "notes";
            QTest::addRow("%s, No", what) << picture << int(ui::Button::No);
            QTest::addRow("%s, Cancel", what) << picture << int(ui::Button::Cancel);
            QTest::addRow("%s, Yes", what) << picture << int(ui::Button::Yes);
        }
    }
    void overwriteQuestion()
    {
        QFETCH(bool, picture);
        QFETCH(int, answer);
        auto w = open(Opening::Edit);
        const QString jpeg = jpegFile();
        // The target exists, so saving to it asks first.
        const QString target = file(QStringLiteral("existant.jpeg"));
        writeFile(target, "ancien");
        fake->answerSaveFile(target);
        // The fake gives this answer to the overwrite question.
        fake->answerMessage(ui::Button(answer));
        if (picture) {
            click(w->BtnIllustration);
            w->MyDBImage->LoadFromFile(jpeg);
            // ToolButton3 saves the picture to a file.
            click(w->ToolButton3);
            QCOMPARE(fake->fileRequests[0].request.filter,
                     QStringLiteral("fichier jpg|*.JPEG|*.JPEG"));
        } else {
            click(w->ToolButton13);
        }
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text, QStringLiteral("OK pour écraser ") + target);
        QCOMPARE(fake->messages[0].buttons,
                 ui::Buttons(ui::Button::Yes | ui::Button::No | ui::Button::Cancel));
        // Only Yes replaces the old content.
        if (ui::Button(answer) != ui::Button::Yes)
            QCOMPARE(readFile(target), QByteArray("ancien"));
        else if (picture)
            QCOMPARE(readFile(target), readFile(jpeg));
        else
            QVERIFY(readFile(target).startsWith("{\\rtf"));
    }

    void pictureFromAFileAndBackToOne()
    {
        auto w = open(Opening::Edit);
        click(w->BtnIllustration);
        const QString jpeg = jpegFile();
        fake->answerOpenFile(jpeg);
        // ToolButton2 opens a picture file; a JPEG goes into IMAGE as read.
        click(w->ToolButton2);
        QCOMPARE(fake->fileRequests[0].request.filter,
                 QStringLiteral("Fichier JPEG|*.JPG;*.JPEG|Fichiers BMP|*.BMP"));
        QCOMPARE(fake->fileRequests[0].request.defaultSuffix, QStringLiteral("jpg"));
        QCOMPARE(column("IMAGE").asBytes(), readFile(jpeg));
        const QString copy = file(QStringLiteral("copie.jpeg"));
        fake->answerSaveFile(copy);
        // Saved back out, it matches the file it came from.
        click(w->ToolButton3);
        QCOMPARE(readFile(copy), readFile(jpeg));
        click(w->BtnOk);
        QCOMPARE(count(QStringLiteral("select count(*) from RECETTES where IMAGE is not null")), 1);
    }

    // A file that cannot be read as a picture, opened or dropped, is refused
    // with a message that names it; the picture shown stays the stored one,
    // and Ok keeps it.
    void unreadablePictureIsRefused_data()
    {
        // A picture with varied pixels, so the JPEG has real data that a cut or a damage can
        // spoil.
        QImage image(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
        const QByteArray jpeg = picture::jpeg::encode(image, 85);
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("dropped");
        for (const bool dropped : {false, true}) {
            const char* way = dropped ? "dropped" : "opened";
            QTest::addRow("text named jpg, %s", way)
                << "recette.jpg" << QByteArray("Rhum blanc\r\nCitron vert\r\n") << dropped;
            QTest::addRow("empty jpg, %s", way) << "vide.jpg" << QByteArray() << dropped;
            QTest::addRow("JPEG cut in half, %s", way)
                << "coupe.jpg" << jpeg.left(jpeg.size() / 2) << dropped;
            QByteArray damaged = jpeg;
            // Two bytes in the middle are overwritten.
            damaged.replace(jpeg.size() / 2, 2, "\xFF\xD9");
            QTest::addRow("JPEG damaged in the middle, %s", way)
                << "abime.jpg" << damaged << dropped;
        }
    }
    void unreadablePictureIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, dropped);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(20, 140, 60));
        const QByteArray stored = picture::jpeg::encode(image, 80);
        // A picture stored before the card opens, then reopened so the card loads it.
        t->exec(QStringLiteral("update RECETTES set IMAGE = :I where IDRECETTE = :K"),
                {{QStringLiteral("I"), stored}, {QStringLiteral("K"), mojito}});
        t->reopen();
        auto w = open(Opening::Edit);
        QCOMPARE(w->MyDBImage->Picture().data(), stored);
        const QString path = file(name);
        writeFile(path, bytes);

        if (dropped) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            // Dropped on the editor, the unreadable file is refused.
            QVERIFY(!dropOn(w->EditIngredients->viewport(), data)); // refused
        } else {
            click(w->BtnIllustration);
            fake->answerOpenFile(path);
            click(w->ToolButton2);
        }
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].icon, ui::Icon::Stop);
        QVERIFY2(fake->messages[0].text.contains(path), qPrintable(fake->messages[0].text));
        // Even refused, a picture file brings the Illustration page forward.
        QCOMPARE(w->PgeControl->currentWidget(), w->PgeIllustration);
        // The picture shown and the field keep the stored one.
        QCOMPARE(w->MyDBImage->Picture().data(), stored);
        QCOMPARE(column("IMAGE").asBytes(), stored);

        click(w->BtnOk);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(column("IMAGE").asBytes(), stored); // read back from the file
        QCOMPARE(count(QStringLiteral("select count(*) from RECETTES where IMAGE is not null")), 1);
    }

    // The font dialog and the ruler change only the format; that alone is
    // an edit, written by Ok.
    void formattingAloneIsWrittenByOk_data()
    {
        QTest::addColumn<bool>("fontDialog");
        QTest::newRow("font dialog") << true;
        QTest::newRow("ruler") << false;
    }
    void formattingAloneIsWrittenByOk()
    {
        QFETCH(bool, fontDialog);
        auto w = open(Opening::Edit);
        TMyRichEdit* e = w->EditIngredients;
        if (fontDialog) {
            e->selectAll();
            // The fake answers the font dialog with this font and colour.
            fake->answerFont(
                ui::FontChoice{QFont(QStringLiteral("Liberation Mono"), 14), QColor(128, 0, 0)});
            w->miEditFont->trigger();
            QCOMPARE(fake->fontRequests.size(), 1);
            // The dialog starts from the selection's font, Arial 10 from the stored RTF.
            QCOMPARE(fake->fontRequests[0].font.family(), QStringLiteral("Arial"));
            QCOMPARE(fake->fontRequests[0].font.pointSize(), 10);
            // The keyboard goes back to the editor after the dialog.
            QCOMPARE(QApplication::focusWidget(), e);
            // The bar update that follows the dialog is finished.
            QVERIFY(!w->SyncingToolbar);
            QCOMPARE(w->FontSize1->text(), QStringLiteral("14"));
        } else {
            e->setSelection(0, 0);
            w->SelectionChange();
            QTest::mousePress(w->LeftInd1, Qt::LeftButton, {}, QPoint(5, 5));
            // 20 pixels at 3/4 point a pixel: a 15-point left indent.
            QTest::mouseMove(w->LeftInd1, QPoint(25, 5));
            QTest::mouseRelease(w->LeftInd1, Qt::LeftButton, {}, QPoint(5, 5));
            QCOMPARE(e->paragraph().leftIndent, 15);
        }
        click(w->BtnOk);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        const QByteArray stored = column("INGREDIENTS").asBytes();
        if (fontDialog) {
            QVERIFY(stored.contains("Liberation Mono"));
            // 14 points is 28 in RTF half-points.
            QVERIFY(stored.contains("\\fs28"));
        } else {
            // 15 points is 300 in twips, the RTF unit for indents.
            QVERIFY2(stored.contains("\\li300"), stored.constData());
        }
    }

    void printShowsTheEditsAndGivesTheFocusBack()
    {
        auto w = open(Opening::Edit);
        w->EditIngredients->setFocus();
        w->EditIngredients->setSelection(0, 0);
        typeText(w->EditIngredients, QStringLiteral("Glace pilée, "));
        // MyButton1 opens a print preview; the fake keeps the document instead of showing it.
        click(w->MyButton1);
        QCOMPARE(fake->previews.size(), size_t(1));
        const auto* document = dynamic_cast<const bands::Document*>(fake->previews[0].get());
        QVERIFY(document);
        const auto* ingredients =
            document->page(0).find<bands::RichTextItem>(QStringLiteral("QRDBRichText2"));
        QVERIFY(ingredients);
        // The preview shows the edits not yet stored.
        QVERIFY(ingredients->text().contains(QStringLiteral("Glace pilée, Rhum blanc")));
        QCOMPARE(QApplication::focusWidget(), w->EditIngredients);
        // Previewing leaves the row in edit.
        QCOMPARE(recettes().state(), ds::State::Edit);

        click(w->BtnIllustration);
        // Ctrl+P works from the Illustration page too, and after it the keyboard goes to the name
        // field.
        QTest::keyClick(w->DBEdit4, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(fake->previews.size(), size_t(2));
        QCOMPARE(QApplication::focusWidget(), w->DBDescription);
    }

private:
    // The first column of a one-value query, as an int.
    int count(const QString& sql) { return int(t->scalar(sql).toInt()); }
};

BRIMVALE_UI_TEST_MAIN(TestFicheRecettes)
#include "tst_ficherecettes.moc"
