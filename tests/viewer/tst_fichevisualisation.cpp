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

class TestFicheVisualisation : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataModule> t;
    std::unique_ptr<FakeUi> fake;
    double gin = 0, rhum = 0, vodka = 0;

    std::unique_ptr<TFrmFicheVisualisation> open()
    {
        auto v = std::make_unique<TFrmFicheVisualisation>(nullptr);
        v->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(v.get())); }();
        return v;
    }

    void collection()
    {
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        vodka = t->addFamily("Vodka");
        t->addCocktail(rhum, "Cuba libre");
        t->addCocktail(rhum, "Daïquiri");
        t->addCocktail(rhum, "Mojito");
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
        QVERIFY2(fake->unexpected.isEmpty(), qPrintable(fake->unexpected.join(", ")));
        fake.reset();
        t.reset();
    }

    void opensOnIngredientsAndOnTheFamilyShownLast()
    {
        collection();
        {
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

    void noFamilyAndEmptyFamily()
    {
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
        QCOMPARE(count(*t, "select count(*) from RECETTES where DESCRIPTION = 'Daïquiri'"), 2);

        fake->answerDialog([](QDialog& d) {
            auto& card = static_cast<TFrmFicheRecettes&>(d);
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
