// The search index on a real collection file: what it finds in each part of
// a cocktail, and how it stays in step with every stored change, made
// through the data module as the windows make them, or by another
// connection; its stored text, its rebuild, and a collection written before
// the index existed; the index read by a thread of its own.
#include "SearchFixture.h"

#include "mkdb/Schema.h"
#include "search/Folding.h"
#include "search/Index.h"
#include "search/IndexSchema.h"
#include "search/Progression.h"
#include "support/FakeUi.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Statement.h"

#include <QtTest/QtTest>

namespace {

QStringList names(search::Index& index, const QString& typed)
{
    index.refresh();
    QStringList out;
    for (int slot : index.search(search::words(typed), 100))
        out << index.name(slot);
    return out;
}

void commit()
{
    DM->IBTransaction.commitRetaining();
}

ds::Query& cocktails()
{
    return *DM->IBRECETTES;
}

// Read in a transaction of its own: the module's snapshot does not see what
// the index stores.
db::Value now(const QString& sql, double key = 0)
{
    db::Transaction tr;
    tr.start(DM->IBDatabase);
    db::Statement s(DM->IBDatabase, sql);
    s.setParam(QStringLiteral("K"), key);
    s.execute(tr);
    db::Value v = s.fetch() ? s.value(0) : db::Value();
    s.close();
    tr.commit();
    return v;
}

QStringList names(const search::Index& index, const std::vector<int>& found)
{
    QStringList out;
    for (int slot : found)
        out << index.name(slot);
    return out;
}

constexpr int kMany = 20000;

// The user attachments to the collection (the system's own not counted).
qint64 attachments()
{
    return now("select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0").toInt();
}

void standOn(double family, double cocktail)
{
    DM->IBFAMILLE->locate(QStringLiteral("IDFAMILLE"), family);
    cocktails().locate(QStringLiteral("IDRECETTE"), cocktail);
}

} // namespace

class TestSearchIndex : public QObject {
    Q_OBJECT

private slots:
    void findsEveryPart_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        const QString kir = QStringLiteral("Kir royal");
        const QString flip = QStringLiteral("Flip au cognac");
        const QString martini = QStringLiteral("Crème brûlée martini");
        QTest::newRow("name, accent dropped") << "brulee" << QStringList{martini};
        QTest::newRow("name first, then a body") << "creme" << QStringList{martini, kir};
        QTest::newRow("family name") << "digest" << QStringList{martini, flip};
        QTest::newRow("ingredients line") << "flutes" << QStringList{kir};
        QTest::newRow("digit in the ingredients line") << "6" << QStringList{kir};
        QTest::newRow("garnish") << "zeste" << QStringList{kir};
        QTest::newRow("garnish, accent") << "rapee" << QStringList{flip};
        QTest::newRow("ingredients body, ligature") << "oeuf" << QStringList{flip};
        QTest::newRow("preparation body") << "secouer" << QStringList{flip};
        QTest::newRow("preparation not RTF") << "melange" << QStringList{martini};
        QTest::newRow("two words, two parts") << "cognac sucre" << QStringList{flip};
        QTest::newRow("two words, name and family") << "kir aperitif" << QStringList{kir};
        QTest::newRow("words in different cocktails") << "cognac champagne" << QStringList{};
        QTest::newRow("not at a word's start") << "reme" << QStringList{};
        QTest::newRow("short prefixes") << "cr bru" << QStringList{martini};
        QTest::newRow("common word") << "de" << QStringList{martini, flip, kir};
        QTest::newRow("RTF control words are not text") << "rtf" << QStringList{};
        QTest::newRow("font table is not text") << "arial" << QStringList{};
    }
    void findsEveryPart()
    {
        QFETCH(QString, typed);
        TestDataModule t;
        fixture::fill();
        search::Index index(DM->IBDatabase);
        QTEST(names(index, typed), "found");
    }

    // Each change made as the windows make it (the datasets post and commit
    // at once), then a refresh of an index that was up to date before it.
    void followsStoredChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("posted new") << "new"
                                    << "grog" << QStringList{"Grog"};
        QTest::newRow("renamed: new name") << "rename"
                                           << "imperial" << QStringList{"Kir impérial"};
        QTest::newRow("renamed: old name gone") << "rename"
                                                << "royal" << QStringList{};
        QTest::newRow("body changed") << "body"
                                      << "framboise" << QStringList{"Kir royal"};
        QTest::newRow("body changed: old text gone") << "body"
                                                     << "9" << QStringList{};
        QTest::newRow("moved: new family")
            << "move"
            << "aperitif" << QStringList{"Flip au cognac", "Kir royal"};
        QTest::newRow("moved: old family") << "move"
                                           << "digestif" << QStringList{"Crème brûlée martini"};
        QTest::newRow("copied") << "copy"
                                << "flip" << QStringList{"Flip au cognac", "Flip au cognac"};
        QTest::newRow("deleted") << "delete"
                                 << "cognac" << QStringList{};
        QTest::newRow("family renamed: new name")
            << "family rename"
            << "pousse" << QStringList{"Crème brûlée martini", "Flip au cognac"};
        QTest::newRow("family renamed: old name") << "family rename"
                                                  << "digestif" << QStringList{};
        QTest::newRow("family deleted") << "family delete"
                                        << "de" << QStringList{"Kir royal"};
    }
    void followsStoredChanges()
    {
        QFETCH(QString, change);
        QFETCH(QString, typed);
        TestDataModule t;
        const fixture::Keys k = fixture::fill();
        search::Index index(DM->IBDatabase);
        index.refresh();
        QCOMPARE(index.count(), 3);

        ds::Query& r = cocktails();
        if (change == "new") {
            fixture::addCocktail(k.aperitifs, {QStringLiteral("Grog"), {}, {}, {}, {}});
        } else if (change == "rename" || change == "body") {
            standOn(k.aperitifs, k.kir);
            r.edit();
            if (change == "rename")
                r.fieldByName("DESCRIPTION").setAsString(QStringLiteral("Kir impérial"));
            else
                r.fieldByName("INGREDIENTS")
                    .setAsString(QStringLiteral("{\\rtf1\\ansi 1 cl de framboise\\par}"));
            r.post();
        } else if (change == "move") {
            // as the move dialog does: the family changes, the row is posted
            standOn(k.digestifs, k.flip);
            r.edit();
            r.fieldByName("IDFAMILLE").setAsFloat(k.aperitifs);
            r.post();
        } else if (change == "copy") {
            standOn(k.digestifs, k.flip);
            const QString ingredients = r.fieldByName("INGREDIENTS").asString();
            fixture::addCocktail(k.aperitifs,
                                 {QStringLiteral("Flip au cognac"), {}, {}, ingredients, {}});
        } else if (change == "delete") {
            standOn(k.digestifs, k.flip);
            r.remove();
        } else if (change == "family rename") {
            DM->IBFAMILLE->locate("IDFAMILLE", k.digestifs);
            DM->IBFAMILLE->edit();
            DM->IBFAMILLE->fieldByName("FAMILLE").setAsString(QStringLiteral("Pousse-café"));
            DM->IBFAMILLE->post();
        } else if (change == "family delete") {
            DM->IBFAMILLE->locate("IDFAMILLE", k.digestifs);
            DM->IBFAMILLE->remove();
        }
        QTEST(names(index, typed), "found");
    }

    // Another copy of the program on the same collection: its changes reach
    // this index through the journal the engine keeps.
    void followsAnotherConnection()
    {
        TestDataModule t;
        const fixture::Keys k = fixture::fill();
        search::Index index(DM->IBDatabase);
        index.refresh();

        db::Attachment other;
        other.connect(t.path(), TempDatabase::user(), TempDatabase::password());
        {
            db::Transaction tr;
            tr.start(other);
            db::Statement u(other, "update RECETTES set DESCRIPTION = 'Flip au calvados', "
                                   "INGREDIENTS = '1 oeuf, 4 cl de calvados' where IDRECETTE = :K");
            u.setParam("K", k.flip);
            u.execute(tr);
            db::Statement d(other, "delete from RECETTES where IDRECETTE = :K");
            d.setParam("K", k.kir);
            d.execute(tr);
            tr.commit();
        }
        QCOMPARE(names(index, "calvados"), QStringList{"Flip au calvados"});
        QCOMPARE(names(index, "cognac"), QStringList{});
        QCOMPARE(names(index, "kir"), QStringList{});

        // and the other connection's own index finds the texts already read
        search::Index second(other);
        QCOMPARE(names(second, "oeuf calva"), QStringList{"Flip au calvados"});
        QCOMPARE(second.count(), 2);
    }

    void storesItsTextAndRebuilds()
    {
        TestDataModule t;
        const fixture::Keys k = fixture::fill();
        search::Index index(DM->IBDatabase);
        index.refresh();
        const QString stored =
            now("select TEXTE from RECHERCHE where IDRECETTE = :K", k.kir).toString();
        QVERIFY2(stored.startsWith(QStringLiteral("Kir royal\x1FPour 6 flûtes\x1FZeste de citron"
                                                  "\x1F"
                                                  "1 cl de crème de cassis\n9 cl de champagne")),
                 qPrintable(stored));
        QVERIFY(!stored.contains(QStringLiteral("rtf")));

        // a long text: its end goes to the blob beside the row
        QString longer;
        while (longer.size() < 5000)
            longer += QStringLiteral("Remuer longuement. ");
        fixture::addCocktail(
            k.aperitifs,
            {QStringLiteral("Punch"), {}, {}, {}, longer + QStringLiteral("Servir à Zanzibar.")});
        index.refresh();

        // a new index of this program reads the stored texts, no bodies again
        search::Index again(DM->IBDatabase);
        QCOMPARE(names(again, "creme"), (QStringList{"Crème brûlée martini", "Kir royal"}));
        QCOMPARE(names(again, "zanzibar"), QStringList{"Punch"});

        int reported = 0;
        index.rebuild([&](int, int) { ++reported; });
        QCOMPARE(index.count(), 4);
        QCOMPARE(names(index, "zanzi"), QStringList{"Punch"});
        QCOMPARE(names(index, "oeuf"), QStringList{"Flip au cognac"});
        QCOMPARE(now("select count(*) from RECHERCHE").toInt(), qint64(4));
    }

    void lookupsAndContext()
    {
        TestDataModule t;
        const fixture::Keys k = fixture::fill();
        search::Index index(DM->IBDatabase);
        index.refresh();
        const int slot = index.slotOf(k.flip);
        QVERIFY(slot >= 0);
        QCOMPARE(index.familyName(index.familyId(slot)), QStringLiteral("Digestifs"));
        QCOMPARE(index.qualityText(index.quality(slot)), QStringLiteral("Bon"));
        QCOMPARE(index.difficultyText(index.difficulty(slot)), QStringLiteral("Moyenne"));
        QCOMPARE(index.context(slot, search::words(u"oeuf cognac")),
                 QStringLiteral("<span style=\"color:#000080\">Ingrédients :</span> "
                                "1 <b>œuf</b> entier"));
        QCOMPARE(index.context(slot, search::words(u"digest")),
                 QStringLiteral("<span style=\"color:#000080\">Famille :</span> "
                                "<b>Digest</b>ifs"));
    }

    // Enough cocktails for several runs of words, read by a refresh and by
    // a new index from the stored texts, and by a thread of its own: slots
    // far apart within a word (gaps that take more than one byte), words in
    // every run, the order by name across runs.
    void manyCocktails_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read from the cocktails") << "refresh";
        QTest::newRow("read from the stored texts") << "stored";
        QTest::newRow("read by a thread") << "thread";
    }
    void manyCocktails()
    {
        QFETCH(QString, how);
        TestDataModule t;
        const double family = t.addFamily(QStringLiteral("Longs drinks"));
        commit();
        // Cocktail 00001 to 20000; every 7th holds "menthe", every 5000th
        // "zanzibar" (the last one in its name too).
        {
            db::Transaction tr;
            tr.start(DM->IBDatabase);
            db::Statement insert(
                DM->IBDatabase,
                "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, PERSONNES, "
                "TXT_ACCOMPAGNEMENT, QUALITE, DIFFICULTE) values (gen_id(GEN_RECETTES, 1), :F, "
                ":N, :P, :A, 1, 1)");
            for (int i = 1; i <= kMany; ++i) {
                insert.setParam("F", family);
                insert.setParam("N", QStringLiteral("Cocktail %1%2")
                                         .arg(i, 5, 10, QLatin1Char('0'))
                                         .arg(i == kMany ? " zanzibar" : ""));
                insert.setParam("P", QString::fromLatin1(i % 7 == 0 ? "menthe" : "citron"));
                insert.setParam("A", QString::fromLatin1(i % 5000 == 0 ? "zanzibar" : ""));
                insert.execute(tr);
            }
            tr.commit();
        }
        search::Index first(DM->IBDatabase);
        first.refresh(); // the texts read and stored
        search::Index again(DM->IBDatabase);
        if (how == "thread") {
            again.startLoading();
            QVERIFY(again.loading());
            QTRY_VERIFY_WITH_TIMEOUT((again.refresh(), !again.loading()), 60000);
        } else if (how == "stored") {
            again.refresh();
        }
        search::Index* index = how == "refresh" ? &first : &again;
        QCOMPARE(index->count(), kMany);
        int total = 0;
        std::vector<int> found = index->search(search::words(u"menthe"), 3, &total);
        QCOMPARE(total, kMany / 7);
        QCOMPARE(names(*index, found),
                 (QStringList{"Cocktail 00007", "Cocktail 00014", "Cocktail 00021"}));
        found = index->search(search::words(u"zanzi"), 10, &total);
        QCOMPARE(total, 4);
        // the one with the word in its name first
        QCOMPARE(names(*index, found), (QStringList{"Cocktail 20000 zanzibar", "Cocktail 05000",
                                                    "Cocktail 10000", "Cocktail 15000"}));
        found = index->search(search::words(u"cocktail 19998"), 10, &total);
        QCOMPARE(names(*index, found), QStringList{"Cocktail 19998"});
        QCOMPARE(index->context(found.front(), search::words(u"citron")),
                 QStringLiteral("<span style=\"color:#000080\">Ingrédients :</span> "
                                "<b>citron</b>"));
        found = index->search(search::words(u"long menthe 1"), 1000, &total);
        QCOMPARE(total, 1429); // the multiples of 7 from 10000 to 19999
    }

    // Ended while it reads (the program quits, the collection is opened
    // again): the thread is waited for and its attachment is gone; the
    // index then reads everything itself when asked.
    void stopsReadingAtOnce()
    {
        TestDataModule t;
        fixture::fill();
        search::Index(DM->IBDatabase).refresh(); // the texts stored
        {
            search::Index index(DM->IBDatabase);
            index.startLoading();
        }
        QCOMPARE(attachments(), qint64(1));
        search::Index index(DM->IBDatabase);
        index.startLoading();
        index.stopLoading();
        QVERIFY(!index.loading());
        QCOMPARE(attachments(), qint64(1));
        QCOMPARE(names(index, "creme"), (QStringList{"Crème brûlée martini", "Kir royal"}));
        QCOMPARE(index.count(), 3);
    }

    // The thread cannot read (here it cannot attach: the file is no longer
    // where the collection was opened): the index is read by the next
    // refresh instead, and keeps in step from then on.
    void readsItselfWhenTheThreadFails()
    {
        TestDataModule t;
        const fixture::Keys k = fixture::fill();
        if (db::isServerPath(t.path())) QSKIP("the file is renamed under the engine");
        search::Index(DM->IBDatabase).refresh();
        const QString moved = t.path() + QStringLiteral(".moved");
        QVERIFY(QFile::rename(t.path(), moved));
        search::Index index(DM->IBDatabase);
        index.startLoading();
        QTRY_VERIFY_WITH_TIMEOUT((index.refresh(), !index.loading()), 30000);
        QVERIFY(QFile::rename(moved, t.path()));
        QCOMPARE(index.count(), 3);
        QCOMPARE(names(index, "oeuf"), QStringList{"Flip au cognac"});
        fixture::addCocktail(k.aperitifs, {QStringLiteral("Grog"), {}, {}, {}, {}});
        QCOMPARE(names(index, "grog"), QStringList{"Grog"});
    }

    // Changes stored while the thread reads reach the index once it is
    // read, through the journal.
    void changesWhileReading()
    {
        TestDataModule t;
        const fixture::Keys k = fixture::fill();
        search::Index(DM->IBDatabase).refresh();
        search::Index index(DM->IBDatabase);
        index.startLoading();
        standOn(k.aperitifs, k.kir);
        cocktails().edit();
        cocktails().fieldByName("DESCRIPTION").setAsString(QStringLiteral("Kir impérial"));
        cocktails().post();
        QTRY_VERIFY_WITH_TIMEOUT((index.refresh(), !index.loading()), 30000);
        QCOMPARE(names(index, "imperial"), QStringList{"Kir impérial"});
        QCOMPARE(names(index, "royal"), QStringList{});
    }

    // A collection written before the search existed: the first opening
    // creates the tables and reads every cocktail.
    void collectionWithoutIndex()
    {
        FakeUi fake;
        TempDatabase file;
        {
            db::Attachment a;
            a.connect(file.path(), TempDatabase::user(), TempDatabase::password());
            db::Transaction tr;
            tr.start(a);
            for (const char* sql :
                 {"drop trigger RECETTES_RECHERCHE", "drop table RECHERCHE",
                  "drop table RECHERCHE_JOURNAL", "drop generator GEN_RECHERCHE_JOURNAL"}) {
                db::Statement s(a, sql);
                s.execute(tr);
            }
            tr.commit();
        }
        TDM dm;
        openAsAtStartUp(dm, file.path());
        fixture::fill(); // stored without a journal
        commit();
        QVERIFY(!search::hasSchema(dm.IBDatabase));

        search::prepareCollection(nullptr, dm.IBDatabase);
        QVERIFY(search::hasSchema(dm.IBDatabase));
        search::Index& index = search::indexOf(dm.IBDatabase);
        QCOMPARE(names(index, "oeuf"), QStringList{"Flip au cognac"});
        QCOMPARE(index.count(), 3);
        // and it keeps in step from then on
        fixture::addCocktail(DM->IBFAMILLE->fieldByName("IDFAMILLE").asFloat(),
                             {QStringLiteral("Œil de tigre"), {}, {}, {}, {}});
        QCOMPARE(names(index, "oeil"), QStringList{"Œil de tigre"});
    }
};

BRIMVALE_UI_TEST_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"
