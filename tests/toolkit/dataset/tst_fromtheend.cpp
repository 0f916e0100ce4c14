// The cocktail list reaching its last row from the end, on a real collection
// file: the rows between read later from either end, each row once and in
// the list's order (also among cocktails of the same name), moves, locates,
// edits, inserts and deletes on rows reached that way, and changes made by
// another connection meanwhile.
#include "support/TestDataModule.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <algorithm>
#include <QtTest>

namespace {

struct Listed {
    QStringList names; // without trailing blanks, which the order ignores
    QList<double> ids;
};

QString trimmedRight(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

// The family's cocktails as the list must show them, read in the list's
// own transaction.
Listed expected(TDM& dm, double family)
{
    db::Statement s(dm.IBDatabase, "select DESCRIPTION, IDRECETTE from RECETTES where IDFAMILLE "
                                   "= :F order by DESCRIPTION");
    s.setParam("F", family);
    s.execute(dm.IBTransaction);
    Listed l;
    while (s.fetch()) {
        l.names.append(trimmedRight(s.value(0).toString()));
        l.ids.append(s.value(1).toDouble());
    }
    return l;
}

void add(Listed& l, ds::DataSet& d, int row)
{
    l.names.append(trimmedRight(d.valueAt(row, d.fieldByName("DESCRIPTION")).toString()));
    l.ids.append(d.valueAt(row, d.fieldByName("IDRECETTE")).toDouble());
}

// The same rows in the same order of names, each cocktail once.
void compareLists(Listed got, Listed want)
{
    QCOMPARE(got.names, want.names);
    std::sort(got.ids.begin(), got.ids.end());
    std::sort(want.ids.begin(), want.ids.end());
    QCOMPARE(got.ids, want.ids);
}

enum class Walk { Back, FirstThenForward, MiddleFirst, NearEndFirst };

// Names are stored straight through SQL, keys from the generator.
double familyOf(TestDataModule& t, const QStringList& names)
{
    const double family = t.addFamily("Rhum");
    for (const QString& name : names)
        t.exec("insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION) values "
               "(GEN_ID(GEN_RECETTES, 1), :F, :D)",
               {{"F", family}, {"D", name}});
    t.reopen();
    return family;
}

QStringList numbered(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("C%1").arg(i, 4, 10, QChar(u'0')));
    return names;
}

QString name(ds::DataSet& d)
{
    return d.fieldByName("DESCRIPTION").asString();
}

} // namespace

class TestFromTheEnd : public QObject {
    Q_OBJECT
private slots:
    void eachRowOnceInOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("walk");
        QTest::addColumn<bool>("middleLeftUnread"); // after the last row is shown

        QStringList tied; // groups of three cocktails of the same name, stored apart
        for (int copy = 0; copy < 3; ++copy)
            for (int i = 9; i >= 0; --i)
                tied.append(QStringLiteral("Punch %1").arg(i));
        QStringList blanks; // equal to the engine with or without trailing blanks
        for (int i = 0; i < 12; ++i)
            blanks.append(QStringLiteral("Grog %1%2").arg(i / 4).arg(i % 2 ? " " : ""));
        QStringList lastTied = numbered(20); // the last name four times
        for (int i = 0; i < 3; ++i)
            lastTied.append("C0019");
        const QStringList same(12, QStringLiteral("Mojito"));

        const struct {
            const char* label;
            QStringList names;
            bool middleLeftUnread;
        } lists[] = {
            {"distinct names", numbered(40), true},
            {"names in groups of three", tied, true},
            {"names with trailing blanks", blanks, true},
            {"the last name four times", lastTied, true},
            {"one name for all", same, true},
            {"two rows", numbered(2), false},
        };
        const struct {
            const char* label;
            Walk walk;
        } walks[] = {{"back from the end", Walk::Back},
                     {"first then forward", Walk::FirstThenForward},
                     {"a middle row first", Walk::MiddleFirst},
                     {"a row near the end first", Walk::NearEndFirst}};
        for (const auto& l : lists)
            for (const auto& w : walks)
                QTest::addRow("%s, %s", l.label, w.label)
                    << l.names << int(w.walk) << l.middleLeftUnread;
    }
    void eachRowOnceInOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(int, walk);
        QFETCH(bool, middleLeftUnread);
        TestDataModule t;
        const double family = familyOf(t, names);
        TDM& dm = t.dm();
        ds::DataSet& list = *dm.IBRECETTES;
        const Listed want = expected(dm, family);
        const int n = int(names.size());
        QCOMPARE(list.rowCount(), 1);

        list.last();
        QCOMPARE(list.rowCount(), n);
        QCOMPARE(list.currentRow(), n - 1);
        QVERIFY(list.atLast());
        QVERIFY(!list.atFirst());
        QCOMPARE(trimmedRight(name(list)), want.names.last());
        QCOMPARE(list.rowRead(n / 2), !middleLeftUnread);

        Listed got;
        switch (Walk(walk)) {
        case Walk::Back:
            for (;;) {
                add(got, list, list.currentRow());
                list.prior();
                if (list.atFirst()) break;
            }
            QCOMPARE(list.currentRow(), 0);
            std::reverse(got.names.begin(), got.names.end());
            std::reverse(got.ids.begin(), got.ids.end());
            break;
        case Walk::FirstThenForward:
            list.first();
            for (;;) {
                add(got, list, list.currentRow());
                list.next();
                if (list.atLast()) break;
            }
            QCOMPARE(list.currentRow(), n - 1);
            break;
        case Walk::MiddleFirst:
        case Walk::NearEndFirst: {
            const int row = Walk(walk) == Walk::MiddleFirst ? n / 2 : std::max(n / 2, n - 3);
            list.moveTo(row);
            QCOMPARE(list.currentRow(), row);
            QCOMPARE(trimmedRight(name(list)), want.names[row]);
            for (int r = 0; r < n; ++r)
                add(got, list, r);
            break;
        }
        }
        QCOMPARE(list.rowCount(), n);
        compareLists(got, want);
        QVERIFY(list.rowRead(n / 2));
    }

    // What the user changes on a row reached from the end is stored, and
    // the rows read afterwards still come once each: a row renamed or added
    // into the part not read yet is not read a second time from there.
    void changesOnRowsReachedFromTheEnd_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("newName");
        QTest::newRow("renamed into the rows not read") << "edit"
                                                        << "C0005b";
        QTest::newRow("renamed to the front") << "edit"
                                              << "A0000";
        QTest::newRow("renamed to the end") << "edit"
                                            << "Z9999";
        QTest::newRow("added into the rows not read") << "append"
                                                      << "C0012b";
        QTest::newRow("added at the end") << "append"
                                          << "Z9999";
        QTest::newRow("deleted") << "remove"
                                 << "";
    }
    void changesOnRowsReachedFromTheEnd()
    {
        QFETCH(QString, change);
        QFETCH(QString, newName);
        TestDataModule t;
        const double family = familyOf(t, numbered(40));
        TDM& dm = t.dm();
        ds::DataSet& list = *dm.IBRECETTES;
        list.last();
        list.prior();
        list.prior();
        QCOMPARE(name(list), "C0037");
        QVERIFY(!list.rowRead(20));
        const double key = list.fieldByName("IDRECETTE").asFloat();

        int rows = 40;
        if (change == "edit") {
            list.edit();
            list.fieldByName("DESCRIPTION").setAsString(newName);
            list.post();
            QCOMPARE(name(list), newName);
            QCOMPARE(t.scalar("select DESCRIPTION from RECETTES where IDRECETTE = :K", {{"K", key}})
                         .toString(),
                     newName);
        } else if (change == "append") {
            list.append();
            list.fieldByName("IDFAMILLE").setAsFloat(family);
            list.fieldByName("DESCRIPTION").setAsString(newName);
            list.post();
            ++rows;
            QCOMPARE(name(list), newName);
            QCOMPARE(list.currentRow(), 38);
        } else {
            list.remove();
            --rows;
            QCOMPARE(name(list), "C0038"); // the next one
            QCOMPARE(list.currentRow(), 37);
            QCOMPARE(t.scalar("select count(*) from RECETTES where IDRECETTE = :K", {{"K", key}})
                         .toInt(),
                     0);
        }
        QCOMPARE(list.rowCount(), rows);
        Listed got;
        for (int r = 0; r < list.rowCount(); ++r)
            add(got, list, r);
        Listed want = expected(dm, family);
        // the list keeps a changed row where it was changed
        std::sort(got.names.begin(), got.names.end());
        compareLists(got, want);
    }

    // Another connection adds and deletes cocktails after the list is read
    // and commits; the list's own transaction then commits its work too.
    // The rows reached from the end and those read later agree with one
    // another: each shown once, as the list's transaction sees them.
    void changedByAnotherConnectionMeanwhile_data()
    {
        QTest::addColumn<bool>("commitRetaining");
        QTest::newRow("the list's transaction goes on") << false;
        QTest::newRow("the list's transaction commits, retaining") << true;
    }
    void changedByAnotherConnectionMeanwhile()
    {
        QFETCH(bool, commitRetaining);
        TestDataModule t;
        const double family = familyOf(t, numbered(40));
        TDM& dm = t.dm();
        dm.IBTransaction.commitRetaining(); // the cocktails are there for everyone
        ds::DataSet& list = *dm.IBRECETTES;
        QCOMPARE(name(list), "C0000");
        {
            db::Attachment other;
            other.connect(t.path(), TempDatabase::user(), TempDatabase::password());
            db::Transaction w;
            w.start(other);
            db::Statement add(other, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION) "
                                     "values (GEN_ID(GEN_RECETTES, 1), :F, :D)");
            for (const char* n : {"C0010b", "C0038b", "Z0000"}) {
                add.setParam("F", family);
                add.setParam("D", QString::fromLatin1(n));
                add.execute(w);
            }
            db::Statement del(other, "delete from RECETTES where DESCRIPTION in ('C0011', "
                                     "'C0039')");
            del.execute(w);
            w.commit();
        }
        if (commitRetaining) dm.IBTransaction.commitRetaining();
        ds::DataSet& l = list;
        l.last();
        const Listed want = expected(dm, family);
        QCOMPARE(l.rowCount(), int(want.ids.size()));
        Listed got;
        for (int r = 0; r < l.rowCount(); ++r)
            add(got, l, r);
        compareLists(got, want);
    }

    // A locate finds rows reached from the end, rows not read yet and rows
    // read from the start; the list goes on from there.
    void locateAfterTheEnd_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("a row read from the end") << 38;
        QTest::newRow("a row not read yet") << 20;
        QTest::newRow("the first row") << 0;
    }
    void locateAfterTheEnd()
    {
        QFETCH(int, row);
        TestDataModule t;
        const double family = familyOf(t, numbered(40));
        TDM& dm = t.dm();
        ds::DataSet& list = *dm.IBRECETTES;
        const Listed want = expected(dm, family);
        list.last();
        QVERIFY(list.locate("IDRECETTE", want.ids[row]));
        QCOMPARE(list.currentRow(), row);
        QCOMPARE(name(list), want.names[row]);
        list.next();
        QCOMPARE(name(list), want.names[row + 1]);
        QVERIFY(list.locate("DESCRIPTION", "C0039"));
        QCOMPARE(list.currentRow(), 39);
        QVERIFY(!list.locate("DESCRIPTION", "Zombie"));
        QCOMPARE(list.currentRow(), 39);
        QCOMPARE(list.rowCount(), 40);

        // read again, as after F5: on the same cocktail, still the last
        dm.readAgain();
        QCOMPARE(name(*dm.IBRECETTES), "C0039");
        QCOMPARE(dm.IBRECETTES->currentRow(), 39);
        QVERIFY(dm.IBRECETTES->atLast());
        QVERIFY(!dm.IBRECETTES->rowRead(20)); // found at the end
    }
};

QTEST_GUILESS_MAIN(TestFromTheEnd)
#include "tst_fromtheend.moc"
