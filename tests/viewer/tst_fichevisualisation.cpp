// The viewer on a real collection: the page it opens on, the family it
// shows, navigation, and the commands it shares with the management window.
#include "../manage/ManageFixture.h"
#include "card/FicheRecettes.h"
#include "manage/CopieCockail.h"
#include "manage/DeplacementCocktail.h"
#include "manage/TableauRecettes.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"
#include "toolkit/dbctrls/DBRichView.h"
#include "viewer/FicheVisualisation.h"

#include <QTabWidget>
#include <memory>

// Each test slot gets a fresh TestDataModule and FakeUi from init, and cleanup drops both after
// the slot, so no database content, beep count or queued dialog answer carries over from one test
// to the next.
class TestFicheVisualisation : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataModule> t;
    std::unique_ptr<FakeUi> fake;
    // Keys returned by addFamily. Only collection() sets them, so they stay zero in a test that
    // does not call it; silentPressOnTheFirstFamilyRereadsCocktails uses gin to add its own
    // cocktails.
    double gin = 0, rhum = 0, vodka = 0;

    std::unique_ptr<TFrmFicheVisualisation> open()
    {
        auto v = std::make_unique<TFrmFicheVisualisation>(nullptr);
        v->show();
        // QVERIFY returns from the function it sits in when it fails, which compiles only in a
        // void function; the lambda gives it one. After a failed wait the window is still returned
        // and the caller goes on.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(v.get())); }();
        return v;
    }

    void collection()
    {
        // The families are created in the order Gin, Rhum, Vodka, and the tests rely on it: the
        // last family is Vodka, and one step forward from Gin reaches Rhum with its three
        // cocktails.
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        vodka = t->addFamily("Vodka");
        t->addCocktail(rhum, "Cuba libre");
        t->addCocktail(rhum, "Daïquiri");
        t->addCocktail(rhum, "Mojito");
        // The Mojito row gets ingredients written as rich text with a bold word, so
        // cocktailNavigationAndRichText can check that the viewer shows them as the plain text
        // "Menthe fraîche" in a read-only editor.
        t->exec("update RECETTES set INGREDIENTS = :I where DESCRIPTION = 'Mojito'",
                {{"I", QStringLiteral("{\\rtf1\\ansi\\b Menthe\\b0  fra\\'eeche\\par}")}});
        t->reopen();
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDataModule>();
        fake = std::make_unique<FakeUi>();
    }
    void cleanup()
    {
        // Anything FakeUi records as unexpected fails the test, and the message lists every entry.
        // FakeUi is released before the data module.
        QVERIFY2(fake->unexpected.isEmpty(), qPrintable(fake->unexpected.join(", ")));
        fake.reset();
        t.reset();
    }

    void opensOnIngredientsAndOnTheFamilyShownLast()
    {
        collection();
        {
            // The management window lives only in this block, so it is destroyed before the viewer
            // opens. The family it last showed, Vodka, is the one the viewer opens on.
            TFrmTableauRecettes manage(nullptr);
            manage.show();
            click(manage.BtnLastFamille);
        }
        auto v = open();
        QCOMPARE(v->PgeControl->currentWidget(), v->PgeIngredients);
        QCOMPARE(v->DBLookupComboBox1->text(), "Vodka");
        click(v->BtnIllustration);
        QCOMPARE(v->PgeControl->currentWidget(), v->PgeIllustration);
        click(v->BtnPriorFamille);
        QCOMPARE(v->DBLookupComboBox1->text(), "Rhum");
        QCOMPARE(v->DBEdit2->text(), "Cuba libre");
        // Closing and reopening the viewer shows what is kept. The chosen page is not: the viewer
        // is back on the ingredients page. The family is: it is still on Rhum.
        v.reset();
        v = open();
        QCOMPARE(v->PgeControl->currentWidget(), v->PgeIngredients);
        QCOMPARE(v->DBLookupComboBox1->text(), "Rhum");
    }

    void cocktailNavigationAndRichText()
    {
        collection();
        auto v = open();
        click(v->BtnNextFamille);
        click(v->MyParcours14);
        QCOMPARE(v->DBEdit2->text(), "Mojito");
        QCOMPARE(v->EditIngredients->toPlainText(), "Menthe fraîche");
        QVERIFY(v->EditIngredients->isReadOnly());
        click(v->MyParcours11);
        click(v->MyParcours11);
        click(v->MyParcours12);
        QCOMPARE(fake->beeps, 2);
        click(v->MyParcours13);
        click(v->MyParcours12);
        click(v->MyParcours12); // reached by a step: one silent press
        QCOMPARE(fake->beeps, 2);
        click(v->MyParcours12);
        QCOMPARE(fake->beeps, 3);
        QCOMPARE(v->DBEdit2->text(), "Cuba libre");
    }

    // ">" then "<" back to the first family (the list is read again after
    // each choice of a family), two steps to its third cocktail, "<": no move
    // and no beep, but the cocktails are read again, from the first.
    void silentPressOnTheFirstFamilyRereadsCocktails()
    {
        collection();
        for (const char* name : {"Gimlet", "Gin fizz", "Negroni"})
            t->addCocktail(gin, name);
        DM->IBTransaction.commit();
        t->reopen();
        auto v = open();
        click(v->BtnNextFamille);
        QCoreApplication::processEvents(); // the reading on a family choice
        click(v->BtnPriorFamille);
        QCoreApplication::processEvents();
        QCOMPARE(v->DBLookupComboBox1->text(), "Gin");
        click(v->MyParcours13);
        click(v->MyParcours13);
        QCOMPARE(v->DBEdit2->text(), "Negroni");
        click(v->BtnPriorFamille); // finds no family: no move, no beep
        QCOMPARE(fake->beeps, 0);
        QCOMPARE(v->DBLookupComboBox1->text(), "Gin");
        QCOMPARE(v->DBEdit2->text(), "Gimlet");
        click(v->BtnPriorFamille);
        QCOMPARE(fake->beeps, 1);
    }

    // The cocktail shown is moved or deleted by another copy of the program;
    // F5 reads the list again, which then stands on its first cocktail, and
    // the buttons go on from there.
    void navigationAfterReadingAgain_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::newRow("deleted") << "delete from RECETTES where DESCRIPTION = 'Daïquiri'";
        QTest::newRow("moved") << "update RECETTES set IDFAMILLE = (select IDFAMILLE from FAMILLE "
                                  "where FAMILLE = 'Vodka') where DESCRIPTION = 'Daïquiri'";
    }
    void navigationAfterReadingAgain()
    {
        QFETCH(QString, elsewhere);
        collection();
        // Committing lets the copy started by otherCopy, which works on the same database file,
        // see the families and cocktails written by collection().
        DM->IBTransaction.commit();
        t->reopen();
        auto v = open();
        click(v->BtnNextFamille);
        QCoreApplication::processEvents(); // the reading on a family choice
        click(v->MyParcours13);
        QCOMPARE(v->DBEdit2->text(), "Daïquiri");
        // The data row's statement removes Daïquiri from Rhum while the viewer stands on it.
        // Whether the row is deleted or moved, the reread leads to the same result.
        otherCopy(t->path(), elsewhere);
        v->Actualiser->trigger();
        QCOMPARE(v->DBLookupComboBox1->text(), "Rhum");
        QCOMPARE(v->DBEdit2->text(), "Cuba libre");
        click(v->MyParcours13);
        QCOMPARE(v->DBEdit2->text(), "Mojito");
        click(v->MyParcours11);
        click(v->MyParcours14);
        QCOMPARE(v->DBEdit2->text(), "Mojito");
        // No press made since the reread beeps, whichever way Daïquiri left the family.
        QCOMPARE(fake->beeps, 0);
    }

    void noFamilyAndEmptyFamily()
    {
        // On an empty database the viewer shows no family and no cocktail. Modifying and moving
        // beep once each. Copying adds no beep and opens no dialog. Printing still makes one
        // preview.
        auto v = open();
        QVERIFY(v->DBLookupComboBox1->text().isEmpty());
        QVERIFY(v->DBEdit2->text().isEmpty());
        click(v->BtnModification);
        click(v->BtnDeplacer);
        QCOMPARE(fake->beeps, 2);
        click(v->BtnCopier);
        QCOMPARE(fake->beeps, 2);
        click(v->BtnImprimer); // still previews the card, without cocktail data
        QCOMPARE(fake->previews.size(), size_t(1));
        QVERIFY(fake->dialogs.isEmpty());

        // With one family and no cocktail in it, modifying beeps again and printing makes a second
        // preview.
        v.reset();
        t->addFamily("Gin");
        v = open();
        QCOMPARE(v->DBLookupComboBox1->text(), "Gin");
        click(v->BtnModification);
        QCOMPARE(fake->beeps, 3);
        click(v->BtnImprimer);
        QCOMPARE(fake->previews.size(), size_t(2));
    }

    void moveCopyAndModify()
    {
        collection();
        auto v = open();
        click(v->BtnNextFamille);
        click(v->MyParcours13);
        QCOMPARE(v->DBEdit2->text(), "Daïquiri");

        // Each answer is registered before the click that opens its dialog. The callback receives
        // the dialog as a QDialog and casts it to the window that this command opens.
        fake->answerDialog([](QDialog& d) {
            auto& dlg = static_cast<TFrmCopieCocktail&>(d);
            typeText(dlg.DBLookupComboBox2, "G");
            click(dlg.BtnCopier);
        });
        click(v->BtnCopier);
        QCOMPARE(v->DBEdit2->text(), "Daïquiri"); // copy keeps the cocktail shown

        fake->answerDialog([](QDialog& d) {
            auto& dlg = static_cast<TFrmDepacerCocktail&>(d);
            typeText(dlg.DBLookupComboBox2, "V");
            click(dlg.BtnDeplacer);
        });
        click(v->BtnDeplacer);
        QCOMPARE(v->DBEdit2->text(), "Cuba libre"); // the first remaining one
        // Two rows now carry the name: the copy made in the family picked by typing "G", and the
        // original moved to the family picked by typing "V".
        QCOMPARE(count(*t, "select count(*) from RECETTES where DESCRIPTION = 'Daïquiri'"), 2);

        fake->answerDialog([](QDialog& d) {
            auto& card = static_cast<TFrmFicheRecettes&>(d);
            // Focusing the field and selecting all of it makes the typed text replace the old
            // description instead of being added to it.
            card.DBDescription->setFocus();
            card.DBDescription->selectAll();
            typeText(card.DBDescription, "Cuba libre cubain");
            click(card.BtnOk);
        });
        click(v->BtnModification);
        QCOMPARE(v->DBEdit2->text(), "Cuba libre cubain");
    }
};

BRIMVALE_UI_TEST_MAIN(TestFicheVisualisation)
#include "tst_fichevisualisation.moc"
