// "Pour N verres" in the viewer, offscreen, on a real collection: the
// ingredients shown for another number of glasses, scaled from the
// cocktail's own, in cl or oz, the stored text untouched, and the control
// that follows the cocktail shown.
#include "BarFixture.h"

#include "bar/PourVerres.h"
#include "bar/StandOn.h"
#include "support/FakeUi.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"
#include "toolkit/dbctrls/DBRichView.h"
#include "toolkit/text/Codepage.h"
#include "viewer/FicheVisualisation.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTextBrowser>
#include <QtTest/QtTest>

namespace {

struct Scene {
    FakeUi fake;
    TestDataModule t;
    barfixture::Keys keys = barfixture::fill();
};

void standOn(double family, double cocktail)
{
    QVERIFY(bar::standOnCocktail(family, cocktail, QString()));
}

// The Ingrédients body as the collection holds it now.
QByteArray storedBody(double cocktail)
{
    db::Transaction t;
    t.start(DM->IBDatabase);
    db::Statement q(DM->IBDatabase,
                    QStringLiteral("select INGREDIENTS from RECETTES where IDRECETTE = :K"));
    q.setParam(QStringLiteral("K"), cocktail);
    q.execute(t);
    QByteArray body;
    if (q.fetch()) body = q.readBlob(std::get<db::BlobId>(q.value(0).storage()));
    q.close();
    t.commit();
    return body;
}

} // namespace

class TestPourVerres : public QObject {
    Q_OBJECT

private slots:
    void scaledFromOwnGlasses_data()
    {
        QTest::addColumn<int>("glasses");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("its own: the stored text") << 2 << 0 << QStringList{};
        QTest::newRow("three times")
            << 6 << 0 << QStringList{"24 cl de gin", "60 cl de tonic", "Glaçons"};
        QTest::newRow("half") << 1 << 0 << QStringList{"4 cl de gin", "10 cl de tonic", "Glaçons"};
        QTest::newRow("its own in ounces")
            << 2 << 1
            << QStringList{
                   ingredients::scaledLine(ingredients::readLine("8 cl de gin").ingredient, 1,
                                           ingredients::UnitSystem::Oz),
                   ingredients::scaledLine(ingredients::readLine("20 cl de tonic").ingredient, 1,
                                           ingredients::UnitSystem::Oz),
                   "Glaçons"};
    }
    void scaledFromOwnGlasses()
    {
        QFETCH(int, glasses);
        QFETCH(int, unit);
        QFETCH(QStringList, lines);
        Scene s;
        standOn(s.keys.classiques, s.keys.gintonic);
        const QString stored = DM->IBRECETTES->fieldByName("INGREDIENTS").asString();
        TFrmFicheVisualisation viewer(nullptr);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        TPourVerres* pour = viewer.PourVerres;
        QCOMPARE(pour->ownGlasses(), 2);
        QCOMPARE(pour->EditVerres->value(), 2);
        QVERIFY(!pour->EditIngredientsPour->isVisible());
        QVERIFY(viewer.EditIngredients->isVisible());

        pour->EditVerres->setValue(glasses);
        pour->ComboUnite->setCurrentIndex(unit);
        QCOMPARE(pour->scaledLines(), lines);
        QCOMPARE(pour->EditIngredientsPour->isVisible(), !lines.isEmpty());
        QCOMPARE(viewer.EditIngredients->isVisible(), lines.isEmpty());
        for (const QString& line : lines)
            QVERIFY2(pour->EditIngredientsPour->toPlainText().contains(line), qPrintable(line));
        // the stored text is what it was, in the row and in the collection
        QCOMPARE(DM->IBRECETTES->fieldByName("INGREDIENTS").asString(), stored);
        QCOMPARE(storedBody(s.keys.gintonic), text::toCp1252(stored));
    }

    // Headings and notes are shown as written; the number chosen stays from
    // one cocktail to the next, each scaled from its own glasses.
    void followsTheCocktailShown()
    {
        Scene s;
        standOn(s.keys.classiques, s.keys.gintonic);
        TFrmFicheVisualisation viewer(nullptr);
        viewer.show();
        TPourVerres* pour = viewer.PourVerres;
        pour->EditVerres->setValue(4);
        QCOMPARE(pour->scaledLines().value(0), QStringLiteral("16 cl de gin"));
        viewer.BtnNextRecetteClick(); // Kir, "Pour 6 flûtes"
        QCOMPARE(DM->IBRECETTES->fieldByName("DESCRIPTION").asString(), QStringLiteral("Kir"));
        QCOMPARE(pour->ownGlasses(), 6);
        QCOMPARE(pour->EditVerres->value(), 4);
        QCOMPARE(pour->scaledLines(),
                 (QStringList{"4 cl de crème de cassis", "36 cl de vin blanc sec"}));
        standOn(s.keys.rhums, s.keys.mojito);
        pour->EditVerres->setValue(1);
        QVERIFY(!pour->scaling());
        pour->EditVerres->setValue(2);
        const QStringList lines = pour->scaledLines();
        QCOMPARE(lines.value(0), QStringLiteral("Ingrédients"));
        QCOMPARE(lines.value(1), QStringLiteral("8 cl de rhum blanc"));
        QCOMPARE(lines.last(), QStringLiteral("Servir dans un verre highball."));
    }
};

QTEST_MAIN(TestPourVerres)
#include "tst_pourverres.moc"
