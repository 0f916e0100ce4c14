// The lookup box on a real collection file, as the family selector uses it
// (selection record's IDFamille, family list) and as the grade boxes of the
// cocktail card use it: following the key, keeping the list on it, and the
// ways the user picks a key.
#include "support/TestDataModule.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"

#include <memory>
#include <QAbstractItemView>
#include <QtTest>

namespace {

// Gin, Rhum, Vodka, Whisky (name order), each with cocktails of its own.
struct Collection {
    // The collection file the tests run on; each fixture builds a new one, so no test sees
    // another's families or grades.
    TestDataModule t;
    // Keys as addFamily returns them, kept as doubles because the selection field is written and
    // read with setAsFloat and asFloat; the tests take whisky plus 1, 9 or 100 as keys no family
    // has.
    double gin, rhum, vodka, whisky;
    // Rhum gets Mojito before Daiquiri, yet the tests expect Daiquiri first once Rhum is current,
    // so the cocktail list is read in name order rather than in insert order.
    Collection()
    {
        gin = t.addFamily("Gin");
        rhum = t.addFamily("Rhum");
        vodka = t.addFamily("Vodka");
        whisky = t.addFamily("Whisky");
        t.addCocktail(gin, "Martini");
        t.addCocktail(rhum, "Mojito");
        t.addCocktail(rhum, "Daiquiri");
        t.addCocktail(vodka, "Moscow Mule");
        t.addCocktail(whisky, "Sour");
    }
    TDM& dm() { return t.dm(); }
    // The selection record's IDFamille: the key the box displays, and the field it writes when the
    // user picks.
    ds::Field& selection() { return dm().dxMemData->fieldByName("IDFamille"); }
    // Name at the current row of the family list, used to see where the box has left the list.
    QString family() { return dm().IBFAMILLE->fieldByName("FAMILLE").asString(); }
    // Description at the current cocktail row, used to check that the cocktail list follows the
    // family row.
    QString cocktail() { return dm().IBRECETTES->fieldByName("DESCRIPTION").asString(); }
};

// The family selector as the windows build it.
std::unique_ptr<dbctrls::DBLookupComboBox> selector(TDM& dm)
{
    // The data side (DSMemData, IDFamille) holds the chosen key; the list side (DSFAMILLE) is
    // searched on IDFAMILLE and shows FAMILLE for the row found.
    auto box = std::make_unique<dbctrls::DBLookupComboBox>();
    box->setDataSource(dm.DSMemData);
    box->setDataField("IDFamille");
    box->setListSource(dm.DSFAMILLE);
    box->setKeyField("IDFAMILLE");
    box->setListField("FAMILLE");
    // Twenty rows, the count the family-selector row of dropDownShowsItsRows checks as fully
    // visible.
    box->setDropDownRows(20);
    return box;
}

// Keyboard and mouse tests call this first, so their key and click events reach an active window.
void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

class TestDBLookupComboBox : public QObject {
    Q_OBJECT
private slots:
    // Each row sets a family key before the box exists, then states the text the new box shows,
    // the family row the list stands on, and whether the list still reports being at its first
    // row.
    void onCreation_data()
    {
        QTest::addColumn<QString>("selected"); // family in IDFamille before
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("atFirst");
        QTest::newRow("first window of a run") << ""
                                               << ""
                                               << "Gin" << true;
        // A key left by an earlier window: the new box moves the list to Vodka, which clears
        // atFirst.
        QTest::newRow("family left by an earlier window") << "Vodka"
                                                          << "Vodka"
                                                          << "Vodka" << false;
        // The key already matches the current row, so the list keeps its first-row flag.
        QTest::newRow("the list already stands on it") << "Gin"
                                                       << "Gin"
                                                       << "Gin" << true;
        // An unknown key shows no text and leaves the list on Gin, but the test still expects
        // atFirst to turn false.
        QTest::newRow("a key no family has") << "unknown"
                                             << ""
                                             << "Gin" << false;
    }

    void onCreation()
    {
        QFETCH(QString, selected);
        QFETCH(QString, shown);
        QFETCH(QString, current);
        QFETCH(bool, atFirst);
        Collection c;
        // An empty name is never looked up, because the guard below writes nothing for it.
        const QMap<QString, double> keys{
            {"Gin", c.gin}, {"Vodka", c.vodka}, {"unknown", c.whisky + 100}};
        // Written before the box is made, so the box has to pick the value up when it is created.
        if (!selected.isEmpty()) c.selection().setAsFloat(keys[selected]);
        auto box = selector(c.dm());
        QCOMPARE(box->text(), shown);
        QCOMPARE(c.family(), current);
        QCOMPARE(c.dm().IBFAMILLE->atFirst(), atFirst);
        // the cocktails follow the family
        QCOMPARE(c.cocktail(), current == "Vodka" ? "Moscow Mule" : "Martini");
    }

    // Here the box exists first, so each later write to the field must move the list and the text.
    void followsNewValues()
    {
        Collection c;
        auto box = selector(c.dm());
        c.selection().setAsFloat(c.rhum);
        QCOMPARE(box->text(), "Rhum");
        QCOMPARE(c.family(), "Rhum");
        QCOMPARE(c.cocktail(), "Daiquiri");
        // no family has that key: empty text, the list stays
        c.selection().setAsFloat(c.whisky + 1);
        QCOMPARE(box->text(), "");
        QCOMPARE(c.family(), "Rhum");
        // A cleared, null key behaves like an unknown one: no text, and the list stays where it
        // was.
        c.selection().clear();
        QCOMPARE(box->text(), "");
        QCOMPARE(c.family(), "Rhum");
        // A valid key after the empty ones moves the list again.
        c.selection().setAsFloat(c.whisky);
        QCOMPARE(box->text(), "Whisky");
        QCOMPARE(c.family(), "Whisky");
    }

    void navigationIsNotUndone()
    {
        Collection c;
        ds::DataSet& families = *c.dm().IBFAMILLE;
        auto box = selector(c.dm());
        // Copies the list's current key into the selection field, the way the window keeps the two
        // in step.
        auto writeCurrent = [&] {
            c.selection().setAsFloat(families.fieldByName("IDFAMILLE").asFloat());
        };
        writeCurrent(); // as the window does when it opens
        QVERIFY(families.atFirst());

        // the list moves: the box does not move it back
        families.next();
        QCOMPARE(c.family(), "Rhum");
        QCOMPARE(box->text(), "Gin");
        // the window writes the new key; the flags the move left stay
        writeCurrent();
        QCOMPARE(box->text(), "Rhum");
        // last() then a write: the box shows Whisky, and the atLast flag left by the move survives
        // the write.
        families.last();
        writeCurrent();
        QCOMPARE(box->text(), "Whisky");
        QVERIFY(families.atLast());
        // the first family reached by steps back: the next step back is
        // still tried once
        families.prior();
        // Three steps back from Whisky go through Vodka and Rhum to Gin; reaching the first row by
        // steps does not set atFirst.
        families.prior();
        families.prior();
        writeCurrent();
        QCOMPARE(box->text(), "Gin");
        QVERIFY(!families.atFirst());
        // This fourth step finds no earlier row, so only now does atFirst turn true; writing Gin's
        // key again keeps it.
        families.prior();
        writeCurrent();
        QVERIFY(families.atFirst());
        QCOMPARE(box->text(), "Gin");
    }

    void reopeningTheList()
    {
        Collection c;
        ds::DataSet& families = *c.dm().IBFAMILLE;
        auto box = selector(c.dm());
        c.selection().setAsFloat(c.vodka);
        // With the list closed the box shows nothing, even though the key still names Vodka.
        families.close();
        QCOMPARE(box->text(), "");
        // the key may change while the list is closed
        c.selection().setAsFloat(c.whisky);
        QCOMPARE(box->text(), "");
        // On reopening, the box searches for the key written while the list was closed, Whisky,
        // and the cocktails follow to Sour.
        families.open();
        QCOMPARE(c.family(), "Whisky");
        QCOMPARE(box->text(), "Whisky");
        QCOMPARE(c.cocktail(), "Sour");

        // a list closed when the box is made shows nothing
        families.close();
        // A box built on a closed list shows empty text until the list opens.
        auto second = selector(c.dm());
        QCOMPARE(second->text(), "");
    }

    void renamedFamily()
    {
        Collection c;
        ds::DataSet& families = *c.dm().IBFAMILLE;
        auto box = selector(c.dm());
        c.selection().setAsFloat(c.vodka);
        // While the row is in edit, the box still shows the stored name.
        families.edit();
        families.fieldByName("FAMILLE").setAsString("Vodka citron");
        QCOMPARE(box->text(), "Vodka"); // not stored yet
        families.post();
        QCOMPARE(box->text(), "Vodka citron");
        // re-read in name order, as the family card does
        families.close();
        families.open();
        QCOMPARE(box->text(), "Vodka citron");
        QCOMPARE(c.family(), "Vodka citron");

        // a new family being typed does not move the list
        families.append();
        families.fieldByName("FAMILLE").setAsString("Armagnac");
        // The list is in Insert; the test expects the box to show Gin without searching, so the
        // unsaved row and the Insert state survive.
        c.selection().setAsFloat(c.gin);
        QCOMPARE(families.state(), ds::State::Insert);
        QCOMPARE(box->text(), "Gin");
        // Drops the half-typed Armagnac row so the fixture ends without it.
        families.cancel();
    }

    void pickingInTheOpenList_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("Down and Enter") << false;
        QTest::newRow("click") << true;
    }

    void pickingInTheOpenList()
    {
        QFETCH(bool, mouse);
        Collection c;
        auto box = selector(c.dm());
        // Overrides the constructor's 20 rows; it reaches the combo as maxVisibleItems.
        box->setDropDownRows(7);
        c.selection().setAsFloat(c.rhum);
        showActive(*box);
        box->showPopup();
        QAbstractItemView* list = box->view();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(box->count(), 4);
        QCOMPARE(box->maxVisibleItems(), 7);
        // Rows follow the list's name order: 0 Gin, 1 Rhum, 2 Vodka, 3 Whisky; the popup opens on
        // the shown family.
        QCOMPARE(list->currentIndex().row(), 1); // the shown family
        if (mouse) {
            // Row 2 is Vodka, the same family the Down and Return path reaches from Rhum.
            const QRect vodka = list->visualRect(list->model()->index(2, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, vodka.center());
        } else {
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        }
        // A pick closes the popup; then the key, the family row, the text and the cocktail row
        // must all have followed.
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(c.selection().asFloat(), c.vodka);
        QCOMPARE(c.family(), "Vodka");
        QCOMPARE(box->text(), "Vodka");
        QCOMPARE(c.cocktail(), "Moscow Mule");
    }

    // The open list shows the rows it is given, however many families there
    // are, in the style the program runs with.
    void dropDownShowsItsRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("move and copy dialogs") << 7;
        QTest::newRow("family selectors") << 20;
    }
    void dropDownShowsItsRows()
    {
        QFETCH(int, rows);
        TestDataModule t;
        // The two-digit zero padding ("Famille 00" to "Famille 78") makes name order match insert
        // order.
        for (int i = 0; i < 79; ++i)
            t.exec("insert into FAMILLE (IDFAMILLE, FAMILLE) values (GEN_ID(GEN_FAMILLE, 1), :N)",
                   {{"N", QStringLiteral("Famille %1").arg(i, 2, 10, QChar(u'0'))}});
        // Reopened so the list reads the rows inserted by SQL; the count of 79 expects no other
        // families in the file.
        t.reopen();
        auto box = selector(t.dm());
        box->setDropDownRows(rows);
        showActive(*box);
        box->showPopup();
        QAbstractItemView* list = box->view();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(box->count(), 79);
        int shown = 0;
        for (int row = 0; row < box->count(); ++row) {
            const QRect r = list->visualRect(list->model()->index(row, 0));
            // A row counts only when its whole rectangle lies inside the viewport, so a part-shown
            // row at the edge does not count.
            if (r.top() >= 0 && r.bottom() < list->viewport()->height()) ++shown;
        }
        QCOMPARE(shown, rows);
        box->hidePopup();
    }

    void keysWithTheListClosed_data()
    {
        QTest::addColumn<QString>("selected");
        // Each case starts from a family, types keys into the closed box, and names the family
        // expected afterwards; "unknown" starts on a key no family has.
        QTest::addColumn<QString>("keys"); // u and d for Up and Down, else letters
        QTest::addColumn<QString>("shown");
        QTest::newRow("down") << "Rhum"
                              << "d"
                              << "Vodka";
        QTest::newRow("up") << "Rhum"
                            << "u"
                            << "Gin";
        QTest::newRow("up on the first") << "Gin"
                                         << "u"
                                         << "Gin";
        QTest::newRow("down on the last") << "Whisky"
                                          << "d"
                                          << "Whisky";
        QTest::newRow("down twice") << "Gin"
                                    << "dd"
                                    << "Vodka";
        QTest::newRow("down from an unknown key") << "unknown"
                                                  << "d"
                                                  << "Gin";
        QTest::newRow("up from an unknown key") << "unknown"
                                                << "u"
                                                << "Gin";
        // A letter jumps to the first name that starts with it, matched without regard to case.
        QTest::newRow("one letter") << "Gin"
                                    << "w"
                                    << "Whisky";
        QTest::newRow("capital letter") << "Gin"
                                        << "V"
                                        << "Vodka";
        // Typed letters build a prefix: "rH" from Whisky reaches Rhum.
        QTest::newRow("two letters") << "Whisky"
                                     << "rH"
                                     << "Rhum";
        // "g" moves to Gin; the added "x" matches no name and leaves it there.
        QTest::newRow("letters no name begins with") << "Rhum"
                                                     << "gx"
                                                     << "Gin";
        QTest::newRow("no match at all") << "Rhum"
                                         << "z"
                                         << "Rhum";
    }

    void keysWithTheListClosed()
    {
        QFETCH(QString, selected);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        Collection c;
        // No case starts on Vodka, so the map has no Vodka entry; "unknown" maps to a key no
        // family has.
        const QMap<QString, double> ids{
            {"Gin", c.gin}, {"Rhum", c.rhum}, {"Whisky", c.whisky}, {"unknown", c.whisky + 9}};
        c.selection().setAsFloat(ids[selected]);
        auto box = selector(c.dm());
        showActive(*box);
        for (QChar k : keys) {
            if (k == u'u')
                QTest::keyClick(box.get(), Qt::Key_Up);
            else if (k == u'd')
                QTest::keyClick(box.get(), Qt::Key_Down);
            else
                QTest::keyClick(box.get(), k.toLatin1());
        }
        // Keys typed into the closed box move the selection without opening the list.
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(box->text(), shown);
        QCOMPARE(c.family(), shown);
        const QMap<QString, double> all{
            {"Gin", c.gin}, {"Rhum", c.rhum}, {"Vodka", c.vodka}, {"Whisky", c.whisky}};
        // If nothing moved, the original key, even the unknown one, must still be in the field;
        // otherwise the key of the family now shown.
        QCOMPARE(c.selection().asFloat(), shown == selected ? ids[selected] : all[shown]);
    }

    void readOnlyBoxWritesNothing()
    {
        Collection c;
        auto box = selector(c.dm());
        box->setReadOnly(true);
        c.selection().setAsFloat(c.rhum);
        showActive(*box);
        // Down, a letter and showPopup each leave the read-only box, its key and its list
        // untouched.
        QTest::keyClick(box.get(), Qt::Key_Down);
        QTest::keyClick(box.get(), 'w');
        box->showPopup();
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(c.selection().asFloat(), c.rhum);
        QCOMPARE(box->text(), "Rhum");
    }

    void gradeOfTheCurrentCocktail()
    {
        Collection c;
        TDM& dm = c.dm();
        c.selection().setAsFloat(c.rhum);
        auto families = selector(dm);
        ds::DataSet& cocktails = *dm.IBRECETTES;
        // Daiquiri and Mojito; Mojito gets grade 3
        cocktails.next();
        cocktails.edit();
        cocktails.fieldByName("QUALITE").setAsInteger(3);
        cocktails.post();
        cocktails.first();

        dbctrls::DBLookupComboBox quality;
        quality.setDataSource(dm.DSRECETTES);
        quality.setDataField("QUALITE");
        quality.setListSource(dm.DSQualite);
        quality.setKeyField("NUMERO");
        quality.setListField("CRITERE");
        // Moves IBQUALITE to the grade with the given NUMERO and reads its CRITERE; the call moves
        // the grade list, so it goes back to its first row afterwards.
        auto critere = [&](int numero) {
            dm.IBQUALITE->locate("NUMERO", numero);
            return dm.IBQUALITE->fieldByName("CRITERE").asString();
        };
        const QString one = critere(1), two = critere(2), three = critere(3);
        QVERIFY(!one.isEmpty() && !three.isEmpty());
        dm.IBQUALITE->first();

        // The test expects Daiquiri, whose grade it never sets, to show grade 1.
        QCOMPARE(quality.text(), one);
        cocktails.next();
        QCOMPARE(quality.text(), three);
        // picking with the cocktail list browsing puts it into edit
        showActive(quality);
        // Up goes from grade 3 to 2, the row before it in the grade list.
        QTest::keyClick(&quality, Qt::Key_Up);
        QCOMPARE(cocktails.state(), ds::State::Edit);
        QCOMPARE(cocktails.fieldByName("QUALITE").asInteger(), 2);
        QCOMPARE(quality.text(), two);
        cocktails.post();
        // Read back from the file, proving the post stored the grade the box picked.
        QCOMPARE(c.t.scalar("select QUALITE from RECETTES where DESCRIPTION = 'Mojito'").toInt(),
                 2);
    }
};

QTEST_MAIN(TestDBLookupComboBox)
#include "tst_dblookupcombobox.moc"
