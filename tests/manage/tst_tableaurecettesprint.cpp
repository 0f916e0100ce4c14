// The management window's cocktail card and print commands: a new cocktail
// and its key, modifying, and the lists that keep the position.
#include "ManageFixture.h"
#include "card/FicheRecettes.h"
#include "manage/TableauRecettes.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/dbctrls/DBGrid.h"

#include <memory>

// Each test starts from a fresh collection with the families Gin, Rhum and Vodka and three rum
// cocktails. cleanup() fails the test if the fake UI recorded anything unexpected. It then
// destroys the window before the fake and the data module it uses.
class TestTableauRecettesPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataModule> t;
    std::unique_ptr<FakeUi> fake;
    std::unique_ptr<TFrmTableauRecettes> w;
    double gin = 0, rhum = 0, vodka = 0;

    // Waits until the window is exposed, so the clicks that follow reach shown widgets.
    void open()
    {
        w = std::make_unique<TFrmTableauRecettes>(nullptr);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDataModule>();
        fake = std::make_unique<FakeUi>();
        // Gin is added first and has no cocktail; printingRefusals opens on it without moving, and
        // the other tests step once to Rhum.
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        vodka = t->addFamily("Vodka");
        t->addCocktail(rhum, "Cuba libre");
        t->addCocktail(rhum, "Daïquiri");
        t->addCocktail(rhum, "Mojito");
    }
    void cleanup()
    {
        QVERIFY2(fake->unexpected.isEmpty(), qPrintable(fake->unexpected.join(", ")));
        // The window goes first, while the fake UI and the data module it uses still exist.
        w.reset();
        fake.reset();
        t.reset();
    }

    void newCocktail()
    {
        open();
        click(w->BtnNextFamille);
        // GEN_ID with a step of 0 reads the generator without moving it. The abandoned card is
        // expected to take key + 1 and the stored one key + 2, so an abandoned insert still uses
        // up a key.
        const qint64 key = t->scalar("SELECT GEN_ID(GEN_RECETTES, 0) FROM RDB$DATABASE").toInt();

        // abandoned: nothing stored, its key used up
        fake->answerDialog([&](QDialog& d) {
            ds::DataSet& r = *DM->IBRECETTES;
            QCOMPARE(r.state(), ds::State::Insert);
            QCOMPARE(r.fieldByName("IDRECETTE").asFloat(), double(key + 1));
            QCOMPARE(r.fieldByName("IDFAMILLE").asFloat(), rhum);
            QCOMPARE(r.fieldByName("QUALITE").asInteger(), 1);
            QCOMPARE(r.fieldByName("DIFFICULTE").asInteger(), 1);
            QCOMPARE(r.fieldByName("DATE_CREATION").asDate(), QDate::currentDate());
            QCOMPARE(r.fieldByName("DATE_DERN_MODIF").asDate(), QDate::currentDate());
            QVERIFY(r.fieldByName("DESCRIPTION").isNull());
            click(static_cast<TFrmFicheRecettes&>(d).Btnannuler);
        });
        // The answer above runs on the card this click opens. It checks the row the command put in
        // insert, with its defaults, then cancels.
        click(w->BtnNouvelleRecette);
        // After the cancel the three cocktails are still all there, and the list is back in browse
        // on the family's first cocktail.
        QCOMPARE(count(*t, "select count(*) from RECETTES"), 3);
        QCOMPARE(DM->IBRECETTES->state(), ds::State::Browse);
        QCOMPARE(cocktailName(), "Cuba libre");

        fake->answerDialog([](QDialog& d) {
            auto& card = static_cast<TFrmFicheRecettes&>(d);
            card.DBDescription->setFocus();
            typeText(card.DBDescription, "Caïpirinha");
            click(card.BtnOk);
        });
        click(w->BtnNouvelleRecette);
        QCOMPARE(cocktailName(), "Caïpirinha");
        QCOMPARE(DM->IBRECETTES->fieldByName("IDRECETTE").asFloat(), double(key + 2));
        // "Caïpirinha" sorts before "Cuba libre", so the new row is at the top of the grid.
        QCOMPARE(w->wwDBGrid1->currentIndex().row(), 0); // first in name order
        QCOMPARE(count(*t, "select count(*) from RECETTES where QUALITE = 1 and DIFFICULTE = 1 "
                           "and DATE_CREATION = CURRENT_DATE"),
                 1);
    }

    void modifyCocktailFromTheGrid()
    {
        open();
        click(w->BtnNextFamille);
        click(w->BtnLastRecette);
        fake->answerDialog([](QDialog& d) {
            QCOMPARE(DM->IBRECETTES->state(), ds::State::Edit);
            auto& card = static_cast<TFrmFicheRecettes&>(d);
            QCOMPARE(card.DBDescription->text(), "Mojito");
            card.DBDescription->setFocus();
            card.DBDescription->selectAll();
            typeText(card.DBDescription, "Mojito cubain");
            click(card.BtnOk);
        });
        // A double click on the current cell, the last cocktail Mojito, opens the card in edit;
        // exactly one dialog must have been opened.
        const QRect cell = w->wwDBGrid1->visualRect(w->wwDBGrid1->currentIndex());
        QTest::mouseDClick(w->wwDBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(fake->dialogs.size(), 1);
        QCOMPARE(cocktailName(), "Mojito cubain");
        QCOMPARE(DM->IBRECETTES->fieldByName("DATE_DERN_MODIF").asDate(), QDate::currentDate());

        // an empty family: modify beeps, even from the grid
        click(w->BtnNextFamille);
        // Vodka has no cocktail, so modify has no row to open and only beeps.
        click(w->BtnModifierRecette);
        QCOMPARE(fake->beeps, 1);
    }

    void familyListKeepsThePosition()
    {
        open();
        click(w->BtnNextFamille);
        click(w->BtnLastRecette);
        // Printing the family list gives one preview page. The family stays Rhum, but the cocktail
        // list comes back on the family's first cocktail, not on Mojito.
        click(w->BtnImprimerTheme);
        QCOMPARE(fake->previews.size(), size_t(1));
        QCOMPARE(fake->previews[0]->pageCount(), 1);
        QCOMPARE(familyName(), "Rhum");
        QCOMPARE(selectedFamily(), rhum);
        QCOMPARE(cocktailName(), "Cuba libre"); // back on the family's first cocktail
    }

    void cocktailListKeepsTheCocktail()
    {
        open();
        click(w->BtnNextFamille);
        click(w->BtnNextRecette);
        QCOMPARE(cocktailName(), "Daïquiri");
        // Both the cocktail list and MyButton1 give a preview and leave both lists where they
        // were, here on Daïquiri.
        click(w->BtnImprimerRecette);
        QCOMPARE(fake->previews.size(), size_t(1));
        QCOMPARE(cocktailName(), "Daïquiri");
        QCOMPARE(familyName(), "Rhum");

        click(w->MyButton1);
        QCOMPARE(fake->previews.size(), size_t(2));
        QCOMPARE(cocktailName(), "Daïquiri");
    }

    void printingRefusals()
    {
        open(); // Gin: no cocktail
        // With no cocktail in Gin, both cocktail prints beep and show no preview, while the family
        // list still prints.
        click(w->BtnImprimerRecette);
        click(w->MyButton1);
        QCOMPARE(fake->beeps, 2);
        QVERIFY(fake->previews.empty());
        click(w->BtnImprimerTheme); // the family list needs only a family
        QCOMPARE(fake->previews.size(), size_t(1));
    }
};

BRIMVALE_UI_TEST_MAIN(TestTableauRecettesPrint)
#include "tst_tableaurecettesprint.moc"
