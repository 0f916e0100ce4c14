// The data-bound edit box on a real collection file: what it shows, typing
// that puts the dataset into edit, the length and character limits of the
// column, writing on post and on leaving the box, read-only boxes.
#include "support/FakeUi.h"
#include "support/TestDataModule.h"
#include "toolkit/dbctrls/DBEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>
#include <QVBoxLayout>

namespace {

// A window with two bound boxes, shown and active so focus moves for real.
struct Window {
    // Both boxes are children of widget and are deleted with it.
    QWidget widget;
    dbctrls::DBEdit* first;
    dbctrls::DBEdit* second;

    // The second box shows other when it is given and otherwise the same field, so two boxes can
    // show one column.
    Window(ds::DataSource* source, const QString& field, const QString& other = {})
    {
        auto* layout = new QVBoxLayout(&widget);
        first = new dbctrls::DBEdit(&widget);
        second = new dbctrls::DBEdit(&widget);
        layout->addWidget(first);
        layout->addWidget(second);
        first->setDataSource(source);
        first->setDataField(field);
        second->setDataSource(source);
        second->setDataField(other.isEmpty() ? field : other);
        widget.show();
        widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&widget));
        first->setFocus(Qt::OtherFocusReason);
    }
};

// Any character, as a keyboard layout that has it would send it.
void typeCharacter(QWidget* widget, QChar c)
{
    // Key_unknown carries only the text, so the box receives the character as typed text, whatever
    // key would produce it.
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Reads the name through an SQL query on the file rather than through the dataset's field, so it
// shows what was stored.
QString storedName(TestDataModule& t, double key)
{
    return t.scalar("select FAMILLE from FAMILLE where IDFAMILLE = :K", {{"K", key}}).toString();
}

} // namespace

class TestDBEdit : public QObject {
    Q_OBJECT
private slots:
    void showsTheCurrentRow()
    {
        TestDataModule t;
        const double gin = t.addFamily("Gin");
        t.addFamily("Rhum");
        t.addCocktail(gin, "Martini");
        TDM& dm = t.dm();
        Window w(dm.DSFAMILLE, "famille"); // the field's name in any case
        QCOMPARE(w.first->text(), "Gin");
        QVERIFY(!w.first->isReadOnly());
        // Moving the dataset to Rhum changes the box with no action on it; closing the dataset
        // empties the box and makes it read-only, and reopening returns to Gin, the first row.
        dm.IBFAMILLE->next();
        QCOMPARE(w.first->text(), "Rhum");
        dm.IBFAMILLE->close();
        QCOMPARE(w.first->text(), "");
        QVERIFY(w.first->isReadOnly());
        dm.IBFAMILLE->open();
        QCOMPARE(w.first->text(), "Gin");

        // dates in the short French form
        dm.IBRECETTES->edit();
        // The date is set through the dataset in edit; 9 March 2024 shows day first, as
        // 09/03/2024.
        dm.IBRECETTES->fieldByName("DATE_CREATION").setAsDate(QDate(2024, 3, 9));
        // This box is never shown: its text is read straight after binding.
        dbctrls::DBEdit date;
        date.setDataSource(dm.DSRECETTES);
        date.setDataField("DATE_CREATION");
        QCOMPARE(date.text(), "09/03/2024");
    }

    void typingPutsTheDataSetIntoEdit()
    {
        TestDataModule t;
        const double gin = t.addFamily("Gin");
        TDM& dm = t.dm();
        Window w(dm.DSFAMILLE, "FAMILLE");
        // With the cursor at 0, "Old " is inserted before "Gin".
        w.first->setCursorPosition(0);
        QTest::keyClicks(w.first, "Old ");
        QCOMPARE(dm.IBFAMILLE->state(), ds::State::Edit);
        // going into edit did not move the cursor or drop the first key
        QCOMPARE(w.first->text(), "Old Gin");
        // nothing is written before the row is stored
        QCOMPARE(dm.IBFAMILLE->fieldByName("FAMILLE").asString(), "Gin");
        // post takes the box's pending text into the field and stores the row, which storedName
        // confirms from the file.
        dm.IBFAMILLE->post();
        QCOMPARE(dm.IBFAMILLE->fieldByName("FAMILLE").asString(), "Old Gin");
        QCOMPARE(storedName(t, gin), "Old Gin");

        // Backspace also starts an edit; Escape gives the stored text back
        QTest::keyClick(w.first, Qt::Key_End);
        // End then Backspace removes the last character, so "Old Gin" becomes "Old Gi".
        QTest::keyClick(w.first, Qt::Key_Backspace);
        QCOMPARE(dm.IBFAMILLE->state(), ds::State::Edit);
        QCOMPARE(w.first->text(), "Old Gi");
        // Escape puts the field's value back in the box, so the following post stores "Old Gin"
        // unchanged.
        QTest::keyClick(w.first, Qt::Key_Escape);
        QCOMPARE(w.first->text(), "Old Gin");
        dm.IBFAMILLE->post();
        QCOMPARE(storedName(t, gin), "Old Gin");
    }

    void textIsWrittenOnLeavingTheBox()
    {
        TestDataModule t;
        const double gin = t.addFamily("Gin");
        TDM& dm = t.dm();
        // The new row is in Insert state with its family key set by hand; the window's boxes show
        // DESCRIPTION and PERSONNES.
        dm.IBRECETTES->append();
        dm.IBRECETTES->fieldByName("IDFAMILLE").setAsFloat(gin);
        Window w(dm.DSRECETTES, "DESCRIPTION", "PERSONNES");
        QTest::keyClicks(w.first, "Negroni");
        QCOMPARE(dm.IBRECETTES->fieldByName("DESCRIPTION").asString(), "");
        QTest::keyClick(w.first, Qt::Key_Tab);
        QVERIFY(w.second->hasFocus());
        QCOMPARE(dm.IBRECETTES->fieldByName("DESCRIPTION").asString(), "Negroni");
        // Leaving the box writes the field but does not post: the row is still being inserted.
        QCOMPARE(dm.IBRECETTES->state(), ds::State::Insert);

        // another window coming to the front is not leaving the box
        QTest::keyClicks(w.second, "4");
        // The "4" typed in the second box must not reach PERSONNES when this other window is
        // activated.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(dm.IBRECETTES->fieldByName("PERSONNES").asString(), "");
        // ... and storing the row takes the pending text
        dm.IBRECETTES->post();
        QCOMPARE(dm.IBRECETTES->fieldByName("PERSONNES").asString(), "4");
    }

    // Each row gives a column and the length that the box must take from it: 100 for DESCRIPTION,
    // 50 for the other two.
    void lengthComesFromTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("size");
        QTest::newRow("name") << "DESCRIPTION" << 100;
        QTest::newRow("persons") << "PERSONNES" << 50;
        QTest::newRow("garnish") << "TXT_ACCOMPAGNEMENT" << 50;
    }

    void lengthComesFromTheField()
    {
        QFETCH(QString, field);
        QFETCH(int, size);
        TestDataModule t;
        const double gin = t.addFamily("Gin");
        t.addCocktail(gin, "Martini");
        TDM& dm = t.dm();
        Window w(dm.DSRECETTES, field);
        QCOMPARE(w.first->maxLength(), size);
        w.first->selectAll();
        // The selection is replaced by size + 5 characters, 105 for DESCRIPTION, and exactly 100
        // remain in the box and in the stored field.
        QTest::keyClicks(w.first, QString(size + 5, u'x'));
        QCOMPARE(w.first->text().size(), size);
        dm.IBRECETTES->post();
        QCOMPARE(dm.IBRECETTES->fieldByName(field).asString(), QString(size, u'x'));
    }

    // Each row gives the typed text, the text the box ends with after "Gin", and the number of
    // beeps; in "aΩb", a and b are kept and Ω is refused with one beep.
    void charactersTheColumnCannotHold_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("accents") << "éàç"
                                 << "Ginéàç" << 0;
        QTest::newRow("euro and ligature") << "€œ"
                                           << "Gin€œ" << 0;
        QTest::newRow("greek") << "aΩb"
                               << "Ginab" << 1;
        QTest::newRow("arrow") << "→"
                               << "Gin" << 1;
    }

    void charactersTheColumnCannotHold()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        FakeUi seam;
        TestDataModule t;
        t.addFamily("Gin");
        TDM& dm = t.dm();
        Window w(dm.DSFAMILLE, "FAMILLE");
        // Moves the cursor to the end without selecting, so typed characters follow "Gin".
        w.first->end(false);
        for (QChar c : typed)
            typeCharacter(w.first, c);
        QCOMPARE(w.first->text(), shown);
        QCOMPARE(seam.beeps, beeps);
        // Posts only when a typed character put the dataset into edit, which covers the rows where
        // every character was refused.
        if (dm.IBFAMILLE->editing()) dm.IBFAMILLE->post(); // what was accepted can be stored
        QCOMPARE(dm.IBFAMILLE->fieldByName("FAMILLE").asString(), shown);
    }

    void pasteTheColumnCannotHold()
    {
        FakeUi seam;
        TestDataModule t;
        t.addFamily("Gin");
        TDM& dm = t.dm();
        Window w(dm.DSFAMILLE, "FAMILLE");
        w.first->end(false);
        // A paste with one character the column cannot hold is refused whole, with one beep; the
        // paste that follows can be held, so it is inserted and starts the edit.
        QGuiApplication::clipboard()->setText(" Ωmega");
        QTest::keyClick(w.first, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.first->text(), "Gin");
        QCOMPARE(seam.beeps, 1);
        QGuiApplication::clipboard()->setText(" tonic");
        QTest::keyClick(w.first, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.first->text(), "Gin tonic");
        QCOMPARE(dm.IBFAMILLE->state(), ds::State::Edit);
        dm.IBFAMILLE->post();
        QCOMPARE(dm.IBFAMILLE->fieldByName("FAMILLE").asString(), "Gin tonic");
    }

    // Four setups in which typing must change nothing: a read-only box, a disabled box, a data
    // source with automatic edit off, and a box on the grades query.
    void boxesThatCannotWrite_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("read-only box") << "readOnly";
        QTest::newRow("disabled box") << "disabled";
        QTest::newRow("no automatic edit") << "noAutoEdit";
        QTest::newRow("read-only query") << "grades";
    }

    void boxesThatCannotWrite()
    {
        QFETCH(QString, setup);
        FakeUi seam;
        TestDataModule t;
        t.addFamily("Gin");
        TDM& dm = t.dm();
        const bool grades = setup == "grades";
        // The "grades" row checks IBQUALITE and its CRITERE field; the other rows check the
        // families.
        ds::DataSet* data = grades ? static_cast<ds::DataSet*>(dm.IBQUALITE) : dm.IBFAMILLE;
        Window w(grades ? dm.DSQualite : dm.DSFAMILLE, grades ? "CRITERE" : "FAMILLE");
        // The starting text is not empty, so an unchanged text shows that typing was refused, not
        // that there was nothing to change.
        const QString before = w.first->text();
        QVERIFY(!before.isEmpty());
        if (setup == "readOnly") w.first->setReadOnly(true);
        if (setup == "disabled") w.first->setEnabled(false);
        if (setup == "noAutoEdit") dm.DSFAMILLE->setAutoEdit(false);
        QTest::keyClicks(w.first, "xy");
        QTest::keyClick(w.first, Qt::Key_Backspace);
        // Refusing here is silent, with no beep, unlike a character the column cannot hold, and
        // the dataset stays in Browse.
        QVERIFY(w.first->isReadOnly() || !w.first->isEnabled());
        QCOMPARE(w.first->text(), before);
        QCOMPARE(data->state(), ds::State::Browse);
        QCOMPARE(seam.beeps, 0);

        if (setup == "noAutoEdit") {
            // an edit begun elsewhere makes the box writable
            dm.IBFAMILLE->edit();
            // An edit started on the dataset makes the box writable even with automatic edit off,
            // and the typed "!" is then accepted.
            QVERIFY(!w.first->isReadOnly());
            QTest::keyClicks(w.first, "!");
            QCOMPARE(w.first->text(), before + "!");
        }
    }
};

// Builds main with a full application object, which the windows, the focus and the clipboard need.
QTEST_MAIN(TestDBEdit)
#include "tst_dbedit.moc"
