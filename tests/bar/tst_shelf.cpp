// The shelf on a real collection file: what a new collection holds, names
// ticked and unticked under any spelling, rows written by another tool, the
// always-there list, and a collection written before the shelf existed.
#include "bar/Shelf.h"
#include "bar/ShelfSchema.h"
#include "support/TestDataModule.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <algorithm>
#include <QtTest/QtTest>

namespace {

// Run in a transaction of its own, committed.
void run(const QString& sql)
{
    // Committed at once, so the change is seen by the reads that follow in other transactions.
    db::Transaction t;
    t.start(DM->IBDatabase);
    db::Statement s(DM->IBDatabase, sql);
    s.execute(t);
    t.commit();
}

// Every NOM of the table, sorted, so a comparison ignores row order.
QStringList rows(const QString& table)
{
    db::Transaction t;
    t.start(DM->IBDatabase);
    db::Statement s(DM->IBDatabase, QStringLiteral("select NOM from %1").arg(table));
    s.execute(t);
    QStringList out;
    while (s.fetch())
        out << s.value(0).toString();
    t.commit();
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class TestShelf : public QObject {
    Q_OBJECT

private slots:
    void newCollectionHasTheShelf()
    {
        TestDataModule t;
        // A new collection already has both shelf tables.
        QVERIFY(bar::hasSchema(DM->IBDatabase));
        QCOMPARE(rows(QStringLiteral("ETAGERE")), QStringList());
        // A new shelf is empty, while the always-there list starts with four names.
        QCOMPARE(rows(QStringLiteral("ETAGERE_TOUJOURS")),
                 (QStringList{"eau", "glace", "glaçons", "sucre"}));
        bar::Shelf shelf(DM->IBDatabase);
        shelf.read();
        // Ignores case and accents: "Glacons" matches the stored "glaçons".
        QVERIFY(shelf.isAlwaysThere(QStringLiteral("Glacons")));
        // has looks at ETAGERE only; an always-there name is not reported as on the shelf.
        QVERIFY(!shelf.has(QStringLiteral("eau")));
    }

    void tickAndUntick_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("unticked");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("one name") << QStringList{"rhum ambré"} << QStringList{}
                                  << QStringList{"rhum ambré"};
        // Two spellings of one name keep one row, spelled as the last tick gave it.
        QTest::newRow("same name, other case and accents")
            << QStringList{"rhum ambré", "RHUM AMBRE"} << QStringList{}
            << QStringList{"RHUM AMBRE"};
        // The ligature matches its two-letter spelling; the second spelling replaces the first.
        QTest::newRow("ligature") << QStringList{"crème de cœur", "creme de coeur"} << QStringList{}
                                  << QStringList{"creme de coeur"};
        // Unticking matches ignoring case, accents and doubled spaces, and takes the row off
        // whichever spelling stored it.
        QTest::newRow("untick under another spelling")
            << QStringList{"Citron vert", "gin"} << QStringList{"citron  VERT"}
            << QStringList{"gin"};
        // Unticking a name that is not there writes nothing and raises no error.
        QTest::newRow("untick what is not there")
            << QStringList{"gin"} << QStringList{"vodka"} << QStringList{"gin"};
    }
    void tickAndUntick()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, unticked);
        QFETCH(QStringList, stored);
        TestDataModule t;
        bar::Shelf shelf(DM->IBDatabase);
        shelf.read();
        for (const QString& name : ticked)
            shelf.setHas(name, true);
        for (const QString& name : unticked)
            shelf.setHas(name, false);
        QCOMPARE(rows(QStringLiteral("ETAGERE")), stored);
        // what another copy of the program reads
        bar::Shelf again(DM->IBDatabase);
        again.read();
        QCOMPARE(again.names(), stored);
        for (const QString& name : stored)
            QVERIFY(again.has(name.toLower()));
    }

    void rowsWrittenByAnotherTool()
    {
        TestDataModule t;
        // A row written by raw SQL with spaces around the name.
        run(QStringLiteral("insert into ETAGERE (NOM) values ('  Cointreau ')"));
        bar::Shelf shelf(DM->IBDatabase);
        shelf.read();
        // The reading trims and ignores case, so the padded row is found.
        QVERIFY(shelf.has(QStringLiteral("cointreau")));
        // Unticked under yet another spelling, the padded row itself is deleted.
        shelf.setHas(QStringLiteral("COINTREAU"), false);
        QCOMPARE(rows(QStringLiteral("ETAGERE")), QStringList());
    }

    void alwaysThereReplaced()
    {
        TestDataModule t;
        bar::Shelf shelf(DM->IBDatabase);
        shelf.read();
        // Duplicates that differ by case and a blank entry: the stored list keeps one "eau", the
        // first spelling, drops the blank, and replaces the old names wholesale, so "sucre" is
        // gone.
        shelf.setAlwaysThere({QStringLiteral("eau"), QStringLiteral("Eau"), QStringLiteral(" "),
                              QStringLiteral("sel")});
        QCOMPARE(rows(QStringLiteral("ETAGERE_TOUJOURS")), (QStringList{"eau", "sel"}));
        bar::Shelf again(DM->IBDatabase);
        again.read();
        QVERIFY(again.isAlwaysThere(QStringLiteral("SEL")));
        QVERIFY(!again.isAlwaysThere(QStringLiteral("sucre")));
    }

    void olderCollectionGetsTheShelf_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("always");
        QTest::newRow("both tables missing") << QStringList{"ETAGERE", "ETAGERE_TOUJOURS"}
                                             << QStringList{"eau", "glace", "glaçons", "sucre"};
        // the list the user changed is kept
        QTest::newRow("only the shelf missing") << QStringList{"ETAGERE"} << QStringList{"sel"};
    }
    void olderCollectionGetsTheShelf()
    {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, always);
        TestDataModule t;
        // The always-there list is first changed to "sel" alone, so the row that drops only
        // ETAGERE can show the user's list survives the upgrade.
        run(QStringLiteral("delete from ETAGERE_TOUJOURS"));
        run(QStringLiteral("insert into ETAGERE_TOUJOURS (NOM) values ('sel')"));
        for (const QString& table : dropped)
            run(QStringLiteral("drop table %1").arg(table));
        // One missing table is enough for hasSchema to report false.
        QVERIFY(!bar::hasSchema(DM->IBDatabase));
        // Creates what is missing; with both tables dropped the four default names come back.
        bar::prepareCollection(DM->IBDatabase);
        QVERIFY(bar::hasSchema(DM->IBDatabase));
        QCOMPARE(rows(QStringLiteral("ETAGERE_TOUJOURS")), always);
        // and once there, opening again changes nothing
        bar::Shelf shelf(DM->IBDatabase);
        shelf.read();
        shelf.setHas(QStringLiteral("gin"), true);
        // A second prepare on a complete collection leaves the shelf as it was: the ticked gin
        // stays.
        bar::prepareCollection(DM->IBDatabase);
        QCOMPARE(rows(QStringLiteral("ETAGERE")), QStringList{"gin"});
    }
};

QTEST_MAIN(TestShelf)
#include "tst_shelf.moc"
