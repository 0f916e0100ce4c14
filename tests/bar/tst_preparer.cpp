// "Ce que je peux préparer", offscreen, on a real collection: the cocktails
// ready and, under a heading, those missing one ingredient with its name,
// the counts, Enter and the double click that open the viewer on the
// cocktail, the window opened over the viewer, and the list that follows
// what was stored meanwhile.
#include "BarFixture.h"

#include "bar/Preparer.h"
#include "controls/MyCtrls.h"
#include "support/FakeUi.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"
#include "viewer/FicheVisualisation.h"

#include <QTreeWidget>
#include <QtTest/QtTest>

namespace {

// Flattens each top-level row to its non-empty cells joined by '|', so a heading reads as one cell
// and a cocktail missing one ingredient ends with that ingredient's name.
QStringList rows(TFrmPreparer& w)
{
    QStringList out;
    for (int i = 0; i < w.ListeCocktails->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = w.ListeCocktails->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < w.ListeCocktails->columnCount(); ++c)
            if (!item->text(c).isEmpty()) cells << item->text(c);
        out << cells.join(u'|');
    }
    return out;
}

// Built in order: fake UI, then the collection, then the bar data written into it.
struct Scene {
    FakeUi fake;
    TestDataModule t;
    barfixture::Keys keys = barfixture::fill();
};

} // namespace

class TestPreparer : public QObject {
    Q_OBJECT

private slots:
    void listsAndCounts_data()
    {
        QTest::addColumn<QStringList>("shelf");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("count");
        // An empty shelf gives no rows at all, not even the heading.
        QTest::newRow("nothing") << QStringList{} << QStringList{}
                                 << "Aucun cocktail à préparer, 0 à un ingrédient près";
        // Ready cocktails come first, in name order, then the heading, then those missing one
        // ingredient. The daïquiri lacks its cane syrup even though "sucre" is always there.
        QTest::newRow("ready and missing one")
            << QStringList{"rhum", "citron vert", "menthe"}
            << QStringList{"Mojito|Rhums|Très bon|Facile", "Ti-punch|Rhums|Excellent|Très facile",
                           "Il manque un seul ingrédient :",
                           "Daïquiri|Rhums|Bon|Très facile|sirop de sucre de canne"}
            << "2 cocktails à préparer, 1 à un ingrédient près";
        // With nothing ready the list starts with the heading, and the count reads "Aucun".
        QTest::newRow("missing one only")
            << QStringList{"gin", "crème de cassis"}
            << QStringList{"Il manque un seul ingrédient :",
                           "Gin tonic|Classiques|Bon|Très "
                           "facile|tonic",
                           "Kir|Classiques|Correct|Très facile|vin blanc sec"}
            << "Aucun cocktail à préparer, 2 à un ingrédient près";
    }
    void listsAndCounts()
    {
        QFETCH(QStringList, shelf);
        QFETCH(QStringList, rows);
        QFETCH(QString, count);
        Scene s;
        // The shelf is filled before the window is built, which reads it when constructed.
        barfixture::tick(shelf);
        TFrmPreparer w(nullptr);
        QCOMPARE(w.windowTitle(), QStringLiteral("Ce que je peux préparer"));
        // Written with :: because the fetched variable named rows hides the helper.
        QCOMPARE(::rows(w), rows);
        QCOMPARE(w.LblNombre->caption(), count);
        // shown whole
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.LblNombre->isVisible());
        // The count is shown whole: at least as wide as its size hint, its left edge at 20 pixels.
        QVERIFY(w.LblNombre->width() >= w.LblNombre->sizeHint().width());
        QVERIFY(w.LblNombre->geometry().left() == 20);
    }

    void opensViewerOnCocktail_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double click") << true;
    }
    void opensViewerOnCocktail()
    {
        QFETCH(bool, doubleClick);
        Scene s;
        barfixture::tick({QStringLiteral("rhum"), QStringLiteral("citron vert")});
        // The current family is moved to Classiques so the check below shows the viewer brought it
        // to Rhums.
        DM->IBFAMILLE->locate("IDFAMILLE", s.keys.classiques);
        TFrmPreparer w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList shown;
        // The fake runs this when the viewer opens and records the family and name it shows.
        s.fake.answerDialog([&](QDialog& d) {
            auto& viewer = dynamic_cast<TFrmFicheVisualisation&>(d);
            shown << viewer.DBLookupComboBox1->text() << viewer.DBEdit2->text();
        });
        // Ti-punch is ready; the daïquiri misses its syrup, the mojito its mint
        QCOMPARE(::rows(w).value(0), QStringLiteral("Ti-punch|Rhums|Excellent|Très facile"));
        // Row 0 is Ti-punch and row 1 the heading, so the daïquiri is row 2.
        QTreeWidgetItem* item = w.ListeCocktails->topLevelItem(2);
        QCOMPARE(item->text(0), QStringLiteral("Daïquiri"));
        if (doubleClick) {
            const QRect r = w.ListeCocktails->visualItemRect(item);
            // A click makes the row current before the double click, as a user's would.
            QTest::mouseClick(w.ListeCocktails->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(w.ListeCocktails->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            w.ListeCocktails->setCurrentItem(item);
            QTest::keyClick(w.ListeCocktails, Qt::Key_Return);
        }
        // The viewer opened once, with no other dialog.
        QCOMPARE(s.fake.dialogs, QStringList{"FrmFicheVisualisation"});
        QCOMPARE(shown, (QStringList{"Rhums", "Daïquiri"}));
        // After the viewer closed, the recipe data set still stands on the daïquiri.
        QCOMPARE(DM->IBRECETTES->fieldByName("IDRECETTE").asFloat(), s.keys.daiquiri);
        QVERIFY(s.fake.unexpected.isEmpty());
    }

    void headingOpensNothing()
    {
        Scene s;
        barfixture::tick({QStringLiteral("rhum"), QStringLiteral("citron vert")});
        TFrmPreparer w(nullptr);
        w.show();
        // Row 1 is the heading "Il manque un seul ingrédient :".
        w.ListeCocktails->setCurrentItem(w.ListeCocktails->topLevelItem(1));
        // The heading carries key 0, which stands for no cocktail.
        QCOMPARE(w.cocktailAt(1), 0.0);
        QTest::keyClick(w.ListeCocktails, Qt::Key_Return);
        QVERIFY(s.fake.dialogs.isEmpty());
        // Enter on the heading only beeps.
        QCOMPARE(s.fake.beeps, 1);
    }

    void overCallerStandsOnCocktail()
    {
        Scene s;
        barfixture::tick({QStringLiteral("gin"), QStringLiteral("tonic")});
        DM->IBFAMILLE->locate("IDFAMILLE", s.keys.rhums);
        // The second argument builds the list opened over the viewer. There Enter opens no viewer:
        // it accepts the list and moves both data sets to the cocktail, here from the Rhums family
        // to Classiques.
        TFrmPreparer w(nullptr, true);
        w.show();
        QCOMPARE(::rows(w).value(0), QStringLiteral("Gin tonic|Classiques|Bon|Très facile"));
        QTest::keyClick(w.ListeCocktails, Qt::Key_Return);
        QVERIFY(s.fake.dialogs.isEmpty());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(DM->IBFAMILLE->fieldByName("IDFAMILLE").asFloat(), s.keys.classiques);
        QCOMPARE(DM->IBRECETTES->fieldByName("IDRECETTE").asFloat(), s.keys.gintonic);
    }

    // A cocktail stored from the viewer's card while the list is open shows
    // once the viewer is closed.
    void followsTheCollection()
    {
        Scene s;
        barfixture::tick({QStringLiteral("gin"), QStringLiteral("tonic")});
        TFrmPreparer w(nullptr);
        w.show();
        // Gin and tonic make only the gin tonic; no cocktail misses one ingredient, so there is no
        // heading yet.
        QCOMPARE(::rows(w), QStringList{"Gin tonic|Classiques|Bon|Très facile"});
        // Runs while the viewer is open: a gin fizz is written to the collection as the card would
        // store it.
        s.fake.answerDialog([&](QDialog&) {
            barfixture::addCocktail(s.keys.classiques, QStringLiteral("Gin fizz"),
                                    QStringLiteral("Pour 1 verre"),
                                    QStringLiteral("4 cl de gin\n2 cl de jus de citron"), 4, 2);
        });
        // Enter opens the viewer; once it closes the list is built again from the collection, now
        // with the fizz missing its lemon juice.
        QTest::keyClick(w.ListeCocktails, Qt::Key_Return);
        QCOMPARE(::rows(w), (QStringList{"Gin tonic|Classiques|Bon|Très facile",
                                         "Il manque un seul ingrédient :",
                                         "Gin fizz|Classiques|Bon|Facile|jus de citron"}));
        // The count follows the rebuilt list, with the singular "cocktail".
        QCOMPARE(w.LblNombre->caption(),
                 QStringLiteral("1 cocktail à préparer, 1 à un ingrédient près"));
    }
};

QTEST_MAIN(TestPreparer)
#include "tst_preparer.moc"
