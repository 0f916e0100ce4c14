// The management window on a real collection, driven through its buttons,
// with the person at the screen replaced and beeps counted.
#include "ManageFixture.h"
#include "manage/FicheFamille.h"
#include "manage/TableauRecettes.h"
#include "manage/suppFamille.h"
#include "manage/suppRecette.h"
#include "support/WriteLimit.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/dbctrls/DBGrid.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"

#include <memory>

class TestTableauRecettes : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataModule> t;
    std::unique_ptr<FakeUi> fake;
    double gin = 0, rhum = 0, vodka = 0;

    std::unique_ptr<TFrmTableauRecettes> open()
    {
        auto w = std::make_unique<TFrmTableauRecettes>(nullptr);
        w->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(w.get())); }();
        return w;
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDataModule>();
        fake = std::make_unique<FakeUi>();
    }
    void cleanup()
    {
        QVERIFY2(fake->unexpected.isEmpty(), qPrintable(fake->unexpected.join(", ")));
        fake.reset();
        t.reset();
    }

    void noFamilyAtAll()
    {
        auto w = open();
        QVERIFY(w->DBLookupComboBox2->text().isEmpty());
        QCOMPARE(w->wwDBGrid1->model()->rowCount(), 0);
        QCOMPARE(selectedFamily(), 0.0);
        for (QWidget* b : std::initializer_list<QWidget*>{
                 w->BtnFirstFamille, w->BtnPriorFamille, w->BtnNextFamille, w->BtnLastFamille,
                 w->BtnModiiferTheme, w->BtnSupprimerTheme, w->BtnSupprimerRecette,
                 w->BtnDeplacer, w->BtnFirstRecette, w->BtnLastRecette}) {
            const int before = fake->beeps;
            click(b);
            QVERIFY2(fake->beeps == before + 1, qPrintable(b->objectName()));
        }
        const int before = fake->beeps;
        click(w->BtnCopier); // silent
        QCOMPARE(fake->beeps, before);
        QVERIFY(fake->dialogs.isEmpty());
    }

    void familyNavigationFlags()
    {
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        vodka = t->addFamily("Vodka");
        t->addCocktail(rhum, "Mojito");
        t->addCocktail(rhum, "Daïquiri");
        auto w = open();
        // first window of the run: the first family, at-first set
        QCOMPARE(familyName(), "Gin");
        QCOMPARE(w->DBLookupComboBox2->text(), "Gin");
        click(w->BtnFirstFamille);
        click(w->BtnPriorFamille);
        QCOMPARE(fake->beeps, 2);

        click(w->BtnLastFamille);
        QCOMPARE(familyName(), "Vodka");
        QCOMPARE(w->DBLookupComboBox2->text(), "Vodka");
        click(w->BtnLastFamille);
        click(w->BtnNextFamille);
        QCOMPARE(fake->beeps, 4);

        click(w->BtnPriorFamille);
        QCOMPARE(familyName(), "Rhum");
        QCOMPARE(selectedFamily(), rhum);
        QCOMPARE(cocktailName(), "Daïquiri");
        click(w->BtnNextRecette);
        QCOMPARE(cocktailName(), "Mojito");
        click(w->BtnPriorFamille);
        QCOMPARE(familyName(), "Gin");
        // on the first family reached by steps: one silent press, then beeps
        click(w->BtnPriorFamille);
        QCOMPARE(fake->beeps, 4);
        QCOMPARE(familyName(), "Gin");
        click(w->BtnPriorFamille);
        QCOMPARE(fake->beeps, 5);
    }

    void silentPressRereadsCocktails()
    {
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        t->addCocktail(rhum, "Mojito");
        t->addCocktail(rhum, "Daïquiri");
        auto w = open();
        click(w->BtnNextFamille);
        click(w->BtnLastRecette);
        QCOMPARE(cocktailName(), "Mojito");
        click(w->BtnNextFamille); // finds no family: no move, no beep
        QCOMPARE(fake->beeps, 0);
        QCOMPARE(cocktailName(), "Daïquiri");
        QCOMPARE(w->wwDBGrid1->currentIndex().row(), 0);
    }

    // ">" then "<" back to the first family (the list is read again after
    // each choice of a family), a click on its third cocktail, "<": no move
    // and no beep, but the cocktails are read again, from the first.
    void silentPressOnTheFirstFamilyRereadsCocktails()
    {
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        for (const char* name : {"Gimlet", "Gin fizz", "Negroni"})
            t->addCocktail(gin, name);
        DM->IBTransaction.commit();
        t->reopen();
        auto w = open();
        click(w->BtnNextFamille);
        QCoreApplication::processEvents(); // the reading on a family choice
        click(w->BtnPriorFamille);
        QCoreApplication::processEvents();
        QCOMPARE(familyName(), "Gin");
        QTest::mouseClick(w->wwDBGrid1->viewport(), Qt::LeftButton, {},
                          w->wwDBGrid1->visualRect(w->wwDBGrid1->model()->index(2, 0)).center());
        QCOMPARE(cocktailName(), "Negroni");
        click(w->BtnPriorFamille); // finds no family: no move, no beep
        QCOMPARE(fake->beeps, 0);
        QCOMPARE(familyName(), "Gin");
        QCOMPARE(cocktailName(), "Gimlet");
        QCOMPARE(w->wwDBGrid1->currentIndex().row(), 0);
        click(w->BtnPriorFamille);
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
                                  "where FAMILLE = 'Gin') where DESCRIPTION = 'Daïquiri'";
    }
    void navigationAfterReadingAgain()
    {
        QFETCH(QString, elsewhere);
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        for (const char* name : {"Cuba libre", "Daïquiri", "Mojito"})
            t->addCocktail(rhum, QString::fromUtf8(name));
        DM->IBTransaction.commit();
        t->reopen();
        auto w = open();
        click(w->BtnNextFamille);
        QCoreApplication::processEvents(); // the reading on a family choice
        click(w->BtnNextRecette);
        QCOMPARE(cocktailName(), "Daïquiri");
        otherCopy(t->path(), elsewhere);
        w->Actualiser->trigger();
        QCOMPARE(familyName(), "Rhum");
        QCOMPARE(cocktailName(), "Cuba libre");
        click(w->BtnNextRecette);
        QCOMPARE(cocktailName(), "Mojito");
        click(w->BtnFirstRecette);
        click(w->BtnLastRecette);
        QCOMPARE(cocktailName(), "Mojito");
        QCOMPARE(fake->beeps, 0);
    }

    void selectorChoosesTheFamily()
    {
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        vodka = t->addFamily("Vodka");
        t->addCocktail(vodka, "Moscow mule");
        auto w = open();
        w->DBLookupComboBox2->setFocus();
        QTest::keyClick(w->DBLookupComboBox2, Qt::Key_V);
        QCOMPARE(selectedFamily(), vodka);
        QCOMPARE(familyName(), "Vodka");
        QCOMPARE(cocktailName(), "Moscow mule");
        QTest::keyClick(w->DBLookupComboBox2, Qt::Key_Up);
        QCOMPARE(familyName(), "Rhum");
        click(w->BtnPriorFamille);
        QCOMPARE(familyName(), "Gin");
    }

    void nextWindowOpensOnTheFamilyShownLast()
    {
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        {
            auto w = open();
            click(w->BtnNextFamille);
        }
        // as the main window does between two windows
        DM->IBTransaction.commit();
        DM->IBFAMILLE->open();
        DM->IBRECETTES->open();
        QCOMPARE(familyName(), "Gin");
        auto w = open();
        QCOMPARE(familyName(), "Rhum");
        QCOMPARE(w->DBLookupComboBox2->text(), "Rhum");
    }

    void newFamily()
    {
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        t->addCocktail(rhum, "Mojito");
        auto w = open();
        click(w->BtnNextFamille);
        const qint64 generator = t->scalar("SELECT GEN_ID(GEN_FAMILLE, 0) FROM RDB$DATABASE").toInt();

        // cancelled: nothing stored, the same family shown, the key still used up
        fake->answerDialog([](QDialog& d) {
            auto& card = static_cast<TFrmFicheFamille&>(d);
            QVERIFY(DM->IBRECETTES->isEmpty());
            QTest::keyClicks(card.DBEdit1, "Whisky");
            click(card.BtnAnnuler);
        });
        click(w->MyParcours11);
        QCOMPARE(count(*t, "select count(*) from FAMILLE"), 2);
        QCOMPARE(familyName(), "Rhum");
        QCOMPARE(w->DBLookupComboBox2->text(), "Rhum");
        QCOMPARE(cocktailName(), "Mojito");
        QCOMPARE(t->scalar("SELECT GEN_ID(GEN_FAMILLE, 0) FROM RDB$DATABASE").toInt(), generator + 1);

        // an empty name is refused and the card stays open; then a name
        fake->answerDialog([](QDialog& d) {
            auto& card = static_cast<TFrmFicheFamille&>(d);
            click(card.BtnOk);
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(DM->IBFAMILLE->state(), ds::State::Insert);
            typeText(card.DBEdit1, "Apéritifs");
            click(card.BtnOk);
        });
        click(w->MyParcours11);
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].icon, ui::Icon::Stop);
        QCOMPARE(familyName(), "Apéritifs");
        QCOMPARE(w->DBLookupComboBox2->text(), "Apéritifs");
        QVERIFY(DM->IBRECETTES->isEmpty());
        QCOMPARE(DM->IBFAMILLE->state(), ds::State::Browse);
        // located again in name order: the first family, at-first set
        click(w->BtnPriorFamille);
        QCOMPARE(fake->beeps, 1);
        QCOMPARE(familyName(), "Apéritifs");
    }

    // "+", a name, Ok refused by a disk that takes no more writes: the card
    // stays open with the name; Annuler then stores nothing, also at the end
    // of the run; Ok again, once the disk has room, stores the family once.
    void newFamilyRefusedByTheDisk_data()
    {
        QTest::addColumn<bool>("okAgain");
        QTest::newRow("then Annuler") << false;
        QTest::newRow("then Ok again") << true;
    }
    void newFamilyRefusedByTheDisk()
    {
        QFETCH(bool, okAgain);
        gin = t->addFamily("Gin");
        DM->IBTransaction.commit(); // the collection as stored before
        t->reopen();
        auto w = open();
        fake->answerDialog([&](QDialog& d) {
            auto& card = static_cast<TFrmFicheFamille&>(d);
            typeText(card.DBEdit1, "Rhum");
            {
                WriteLimit full(0);
                click(card.BtnOk);
            }
            QCOMPARE(fake->messages.size(), 1);
            QCOMPARE(fake->messages[0].icon, ui::Icon::Stop);
            QVERIFY(d.isVisible());
            QCOMPARE(card.DBEdit1->text(), "Rhum");
            QCOMPARE(DM->IBFAMILLE->state(), ds::State::Insert);
            click(okAgain ? card.BtnOk : card.BtnAnnuler);
        });
        click(w->MyParcours11);
        QCOMPARE(fake->messages.size(), 1); // no word of a key stored twice
        QCOMPARE(familyName(), okAgain ? "Rhum" : "Gin");
        w.reset();
        t->restart(); // Quitter, and a new run on the same file
        QCOMPARE(count(*t, "select count(*) from FAMILLE where FAMILLE = 'Rhum'"), okAgain ? 1 : 0);
        QCOMPARE(count(*t, "select count(*) from FAMILLE"), okAgain ? 2 : 1);
    }

    void renameKeepsTheFamilyCurrent()
    {
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        auto w = open();
        fake->answerDialog([](QDialog& d) {
            auto& card = static_cast<TFrmFicheFamille&>(d);
            QCOMPARE(card.DBEdit1->text(), "Gin");
            card.DBEdit1->selectAll();
            QTest::keyClicks(card.DBEdit1, "Whisky");
            click(card.BtnOk);
        });
        click(w->BtnModiiferTheme);
        QCOMPARE(familyName(), "Whisky");
        QCOMPARE(w->DBLookupComboBox2->text(), "Whisky");
        click(w->BtnNextFamille); // re-sorted: Whisky is now last
        QCOMPARE(fake->beeps, 0);
        QCOMPARE(familyName(), "Whisky");
        QVERIFY(DM->IBFAMILLE->atLast());

        // typed and cancelled: the stored name stays
        fake->answerDialog([](QDialog& d) {
            auto& card = static_cast<TFrmFicheFamille&>(d);
            typeText(card.DBEdit1, " tourbé");
            click(card.BtnAnnuler);
        });
        click(w->BtnModiiferTheme);
        QCOMPARE(familyName(), "Whisky");
        QCOMPARE(t->scalar("select FAMILLE from FAMILLE where IDFAMILLE = :K", {{"K", gin}}).toString(),
                 "Whisky");
    }

    void deleteFamilies()
    {
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        t->addCocktail(rhum, "Mojito");
        auto w = open();
        click(w->BtnLastFamille);
        fake->answerDialog([](QDialog& d) { click(static_cast<TFrmSuppFamille&>(d).MyButton2); });
        click(w->BtnSupprimerTheme);
        QCOMPARE(count(*t, "select count(*) from FAMILLE"), 2);

        fake->answerDialog([](QDialog& d) {
            auto& dlg = static_cast<TFrmSuppFamille&>(d);
            QCOMPARE(dlg.DBEdit1->text(), "Rhum");
            QVERIFY(!dlg.DBEdit1->isEnabled());
            click(dlg.MyButton1);
        });
        click(w->BtnSupprimerTheme);
        QCOMPARE(familyName(), "Gin"); // the last one went: the one before it
        QCOMPARE(selectedFamily(), gin);
        QCOMPARE(count(*t, "select count(*) from RECETTES"), 0);

        fake->answerDialog([](QDialog& d) { click(static_cast<TFrmSuppFamille&>(d).MyButton1); });
        click(w->BtnSupprimerTheme);
        QVERIFY(DM->IBFAMILLE->isEmpty());
        QCOMPARE(selectedFamily(), 0.0);
        QVERIFY(w->DBLookupComboBox2->text().isEmpty());
    }

    void deleteCocktails()
    {
        rhum = t->addFamily("Rhum");
        t->addCocktail(rhum, "Cuba libre");
        t->addCocktail(rhum, "Mojito");
        auto w = open();
        click(w->BtnLastRecette);
        fake->answerDialog([](QDialog& d) {
            auto& dlg = static_cast<TFrmSuppRecette&>(d);
            QCOMPARE(d.windowTitle(), "Supprimer une Recette ");
            QCOMPARE(dlg.DBEdit1->text(), "Mojito");
            click(dlg.MyButton1);
        });
        click(w->BtnSupprimerRecette);
        QCOMPARE(cocktailName(), "Cuba libre");
        fake->answerDialog([](QDialog& d) { click(static_cast<TFrmSuppRecette&>(d).MyButton1); });
        click(w->BtnSupprimerRecette);
        QVERIFY(DM->IBRECETTES->isEmpty());
        click(w->BtnSupprimerRecette);
        QCOMPARE(fake->beeps, 1);
    }
};

BRIMVALE_UI_TEST_MAIN(TestTableauRecettes)
#include "tst_tableaurecettes.moc"
