// The "Mon bar" window, offscreen, on a real collection: the names grouped
// with their counts, ticking a name stores it in ETAGERE and covers the kinds
// under it, the always-there names, the filter, and the window's ways out.
#include "BarFixture.h"

#include "bar/MonBar.h"
#include "bar/Preparer.h"
#include "bar/Toujours.h"
#include "controls/MyButton.h"
#include "support/FakeUi.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <algorithm>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QtTest/QtTest>

namespace {

// Reads every NOM of the named table in a transaction of its own, committed, then sorts the names
// so the comparisons do not depend on the order the database hands the rows back. The table name
// is put into the SQL text as given.
QStringList stored(const QString& table)
{
    db::Transaction t;
    t.start(DM->IBDatabase);
    db::Statement s(DM->IBDatabase, QStringLiteral("select NOM from %1").arg(table));
    s.execute(t);
    QStringList out;
    while (s.fetch())
        out << s.value(0).toString();
    t.commit();
    // Sorted, so a single stored name compares equal to a one-item list whatever the table's row
    // order.
    std::sort(out.begin(), out.end());
    return out;
}

// "x" ticked by itself, "c" covered by another name, "-" not ticked.
QString tickOf(TFrmMonBar& w, const QString& name)
{
    // An item the window does not show reads as "absent", so a missing name fails the comparison
    // instead of crashing on a null item.
    QTreeWidgetItem* item = w.itemOf(name);
    if (!item) return QStringLiteral("absent");
    if (item->checkState(0) != Qt::Checked) return QStringLiteral("-");
    // Only the check flag tells a name ticked by itself from a covered one: checked and still
    // user-checkable gives "x", checked but locked gives "c".
    return item->flags() & Qt::ItemIsUserCheckable ? QStringLiteral("x") : QStringLiteral("c");
}

// Ticks or unticks a name as the user would, through the tree item, so the window's own reaction
// to the change is what gets tested.
void setTick(TFrmMonBar& w, const QString& name, bool on)
{
    QTreeWidgetItem* item = w.itemOf(name);
    QVERIFY(item);
    // A covered name is locked by the window, so the helper refuses to tick one behind its back. A
    // failed check here ends only this helper; the test goes on, already marked failed.
    QVERIFY(item->flags() & Qt::ItemIsUserCheckable);
    // The change of check state is all the window sees; the tests below expect it to store the
    // name and emit shelfChanged once.
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Members are built in declaration order: the fake UI first, then the test collection, then fill,
// which writes the bar data into that collection and returns the keys of what it wrote.
struct Scene {
    FakeUi fake;
    TestDataModule t;
    barfixture::Keys keys = barfixture::fill();
};

} // namespace

class TestMonBar : public QObject {
    Q_OBJECT

private slots:
    // The tree's column 1 holds a count: "rhum" shows 3, each of its kinds 1.
    void namesGroupedWithCounts()
    {
        Scene s;
        TFrmMonBar w(nullptr);
        QCOMPARE(w.windowTitle(), QStringLiteral("Mon bar"));
        QTreeWidgetItem* rhum = w.itemOf(QStringLiteral("rhum"));
        QVERIFY(rhum);
        QCOMPARE(rhum->text(1), QStringLiteral("3"));
        QStringList kinds;
        // Children are read in tree order; the expected list is alphabetical, so the window has to
        // sort the kinds under a name.
        for (int i = 0; i < rhum->childCount(); ++i)
            kinds << rhum->child(i)->text(0) + u' ' + rhum->child(i)->text(1);
        QCOMPARE(kinds, (QStringList{"rhum agricole 1", "rhum ambré 1", "rhum blanc 1"}));
        // headings and serving notes are not ingredients
        QVERIFY(!w.itemOf(QStringLiteral("Ingrédients")));
        QVERIFY(!w.itemOf(QStringLiteral("Servir dans un verre highball.")));
    }

    void tickingCovers_data()
    {
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QStringList>("covered");
        QTest::addColumn<QStringList>("notCovered");
        QTest::newRow("general name covers its kinds")
            << "rhum" << QStringList{"rhum blanc", "rhum ambré", "rhum agricole"}
            << QStringList{"gin"};
        QTest::newRow("fruit covers its juice")
            << "citron vert" << QStringList{"jus de citron vert"} << QStringList{"rhum blanc"};
        // Ticking a kind covers nothing else, not even the general name above it.
        QTest::newRow("a kind covers itself only")
            << "rhum blanc" << QStringList{} << QStringList{"rhum ambré", "rhum"};
    }
    void tickingCovers()
    {
        QFETCH(QString, ticked);
        QFETCH(QStringList, covered);
        QFETCH(QStringList, notCovered);
        Scene s;
        TFrmMonBar w(nullptr);
        QSignalSpy changed(&w, &TFrmMonBar::shelfChanged);
        // Nothing starts ticked or covered, so each later "c" comes from the tick alone.
        for (const QString& name : covered + notCovered)
            QCOMPARE(tickOf(w, name), QStringLiteral("-"));
        setTick(w, ticked, true);
        // Exactly one shelfChanged per tick.
        QCOMPARE(changed.count(), 1);
        // Only the ticked name is written; the names it covers are worked out on display and never
        // stored.
        QCOMPARE(stored(QStringLiteral("ETAGERE")), QStringList{ticked});
        QCOMPARE(tickOf(w, ticked), QStringLiteral("x"));
        for (const QString& name : covered)
            QCOMPARE(tickOf(w, name), QStringLiteral("c"));
        for (const QString& name : notCovered)
            QCOMPARE(tickOf(w, name), QStringLiteral("-"));
        // a new window reads the shelf from the collection
        TFrmMonBar again(nullptr);
        QCOMPARE(tickOf(again, ticked), QStringLiteral("x"));
        // Unticking there empties ETAGERE and takes the cover off every kind.
        setTick(again, ticked, false);
        QCOMPARE(stored(QStringLiteral("ETAGERE")), QStringList());
        for (const QString& name : covered)
            QCOMPARE(tickOf(again, name), QStringLiteral("-"));
    }

    // Ticked from the keyboard: the space bar on the name.
    void spaceTicks()
    {
        Scene s;
        TFrmMonBar w(nullptr);
        // Shown and exposed so the key presses below reach the tree.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ListeIngredients->setFocus();
        w.ListeIngredients->setCurrentItem(w.itemOf(QStringLiteral("gin")));
        QTest::keyClick(w.ListeIngredients, Qt::Key_Space);
        QCOMPARE(stored(QStringLiteral("ETAGERE")), QStringList{"gin"});
        // A second space on the same name unticks it and empties the table again.
        QTest::keyClick(w.ListeIngredients, Qt::Key_Space);
        QCOMPARE(stored(QStringLiteral("ETAGERE")), QStringList());
    }

    void alwaysThereNamesShowCovered()
    {
        Scene s;
        TFrmMonBar w(nullptr);
        // Covered by the always-there names: "glace" covers "Glace pilée", "eau" covers "Eau
        // gazeuse".
        QCOMPARE(tickOf(w, QStringLiteral("Glace pilée")), QStringLiteral("c"));
        QCOMPARE(tickOf(w, QStringLiteral("Eau gazeuse")), QStringLiteral("c"));
        // the list changed in its window: ice is no longer always there
        s.fake.answerDialog([](QDialog& d) {
            auto& window = dynamic_cast<TFrmToujours&>(d);
            // The four names every new collection starts with.
            QCOMPARE(window.names(), (QStringList{"eau", "glace", "glaçons", "sucre"}));
            // A blank line and spaces around "sel": the stored result shows blank lines dropped
            // and names trimmed.
            window.EditNoms->setPlainText(QStringLiteral("eau\n\n  sel \n"));
            d.accept();
        });
        QTest::mouseClick(w.BtnToujours, Qt::LeftButton);
        // The fake was asked nothing it had not been told to answer.
        QVERIFY(s.fake.unexpected.isEmpty());
        QCOMPARE(stored(QStringLiteral("ETAGERE_TOUJOURS")), (QStringList{"eau", "sel"}));
        // The window refreshed once the dialog closed: without "glace" the crushed ice is no
        // longer covered, while the water still is.
        QCOMPARE(tickOf(w, QStringLiteral("Glace pilée")), QStringLiteral("-"));
        QCOMPARE(tickOf(w, QStringLiteral("Eau gazeuse")), QStringLiteral("c"));
    }

    void filterKeepsMatchingNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // The match ignores case: "AMB" finds "rhum ambré", and the group row above it stays
        // shown.
        QTest::newRow("a kind") << "AMB" << QStringList{"rhum", "rhum ambré"};
        QTest::newRow("a group shows its kinds")
            << "rhum" << QStringList{"rhum", "rhum agricole", "rhum ambré", "rhum blanc"};
        // Accents are ignored: "creme" finds "crème de cassis".
        QTest::newRow("accents ignored") << "creme" << QStringList{"crème de cassis"};
    }
    void filterKeepsMatchingNames()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        Scene s;
        TFrmMonBar w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClicks(w.EditFiltre, typed);
        QStringList visible;
        // The iterator walks depth first, so a group comes before its kinds. A kind counts only if
        // neither it nor its group is hidden, since a hidden group hides its children on screen.
        for (QTreeWidgetItemIterator it(w.ListeIngredients); *it; ++it)
            if (!(*it)->isHidden() && (!(*it)->parent() || !(*it)->parent()->isHidden()))
                visible << (*it)->text(0);
        // An exact comparison: no other name may stay visible.
        QCOMPARE(visible, shown);
    }

    void preparerFollowsTheShelf()
    {
        Scene s;
        TFrmMonBar w(nullptr);
        // Rhum and lime are on the shelf, so the list opens with Ti-punch.
        setTick(w, QStringLiteral("rhum"), true);
        setTick(w, QStringLiteral("citron vert"), true);
        s.fake.answerDialog([&w](QDialog& d) {
            auto& preparer = dynamic_cast<TFrmPreparer&>(d);
            QCOMPARE(preparer.windowTitle(), QStringLiteral("Ce que je peux préparer"));
            QCOMPARE(preparer.ListeCocktails->topLevelItem(0)->text(0), QStringLiteral("Ti-punch"));
            // ticked in "Mon bar" while the list is open: the mint makes the mojito
            w.shelf().setHas(QStringLiteral("menthe"), true);
            emit w.shelfChanged();
            QCOMPARE(preparer.ListeCocktails->topLevelItem(0)->text(0), QStringLiteral("Mojito"));
            d.reject();
        });
        QTest::mouseClick(w.BtnPreparer, Qt::LeftButton);
        QVERIFY(s.fake.unexpected.isEmpty());
        // The fake records the object name of each dialog run: one, the list.
        QCOMPARE(s.fake.dialogs, QStringList{"FrmPreparer"});
    }
};

QTEST_MAIN(TestMonBar)
#include "tst_monbar.moc"
