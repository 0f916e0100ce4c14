// The catalogue of a real collection file: every cocktail's ingredients read
// from the stored texts, and kept in step with what is stored afterwards,
// through the data module as the windows store, through SQL, or by another
// connection; the names counted once per cocktail.
#include "ingredients/Catalogue.h"
#include "search/Index.h"
#include "search/SearchFixture.h"
#include "support/FakeUi.h"
#include "toolkit/db/Statement.h"

#include <QtTest/QtTest>

using ingredients::Catalogue;

namespace {

// "name:count" for every name of the catalogue, after a refresh.
QStringList counted(Catalogue& c)
{
    c.refresh();
    QStringList out;
    for (const ingredients::NameUse& n : c.names())
        out << QStringLiteral("%1:%2").arg(n.name).arg(n.cocktails);
    return out;
}

QStringList namesOf(const Catalogue& c, double id)
{
    QStringList out;
    for (const ingredients::Ingredient& i : c.ingredientsOf(id))
        out << i.name;
    return out;
}

QString rtf(const char* lines)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}") +
           QString::fromLatin1(lines) + u'}';
}

// Runs statements on a connection of its own, committed.
void onOther(const QString& path, const QList<std::pair<QString, double>>& statements)
{
    db::Attachment other;
    other.connect(path, TempDatabase::user(), TempDatabase::password());
    db::Transaction tr;
    tr.start(other);
    for (const auto& [sql, key] : statements) {
        db::Statement s(other, sql);
        s.setParam(QStringLiteral("K"), key);
        s.execute(tr);
    }
    tr.commit();
}

// Sorted as the names are: by their folded form ("œuf" as "oeuf").
const QStringList kFilled = {
    QStringLiteral("champagne:1"),       QStringLiteral("cognac:1"),
    QStringLiteral("crème de cassis:1"), QStringLiteral("œuf entier:1"),
    QStringLiteral("sirop de sucre:1"),  QStringLiteral("vodka à la vanille:1"),
};

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    void readsEveryCocktail()
    {
        TestDataModule t;
        const fixture::Keys k = fixture::fill();
        Catalogue c(DM->IBDatabase);
        c.refresh();
        QCOMPARE(c.count(), 3);
        QCOMPARE(namesOf(c, k.flip), (QStringList{"œuf entier", "cognac", "sirop de sucre"}));
        const ingredients::Cocktail* kir = c.cocktail(k.kir);
        QVERIFY(kir);
        QCOMPARE(kir->name, QStringLiteral("Kir royal"));
        QCOMPARE(kir->family, k.aperitifs);
        QCOMPARE(kir->quality, 5);
        QCOMPARE(c.familyName(kir->family), QStringLiteral("Apéritifs"));
        const QList<ingredients::Ingredient> cassis = c.ingredientsOf(k.kir);
        QCOMPARE(cassis.first().quantity, (ingredients::Quantity{1, 1, true}));
        QCOMPARE(cassis.first().unit, QStringLiteral("cl"));
        QCOMPARE(counted(c), kFilled);
        QVERIFY(!c.cocktail(12345));
        QVERIFY(c.ingredientsOf(12345).isEmpty());
    }

    // Each change made as the windows make it (the datasets post and commit
    // at once), or through SQL, then a refresh of a catalogue that was up to
    // date before it.
    void followsStoredChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("names");
        QStringList added = kFilled;
        added.insert(2, QStringLiteral("Cointreau:1"));
        added.insert(4, QStringLiteral("gin:1"));
        QTest::newRow("posted new") << "new" << added;
        QTest::newRow("body changed")
            << "body" << QStringList{"cognac:1",   "framboise:1",      "œuf entier:1",
                                     "prosecco:1", "sirop de sucre:1", "vodka à la vanille:1"};
        QTest::newRow("deleted") << "delete"
                                 << QStringList{"champagne:1", "crème de cassis:1",
                                                "vodka à la vanille:1"};
        QTest::newRow("family deleted")
            << "family delete" << QStringList{"champagne:1", "crème de cassis:1"};
        QTest::newRow("copied") << "copy"
                                << QStringList{"champagne:1",       "cognac:2",
                                               "crème de cassis:1", "œuf entier:2",
                                               "sirop de sucre:2",  "vodka à la vanille:1"};
        QTest::newRow("SQL update")
            << "sql update"
            << QStringList{"champagne:1", "crème de cassis:1", "rhum:1", "vodka à la vanille:1"};
        QTest::newRow("SQL delete")
            << "sql delete"
            << QStringList{"champagne:1", "crème de cassis:1", "vodka à la vanille:1"};
    }
    void followsStoredChanges()
    {
        QFETCH(QString, change);
        TestDataModule t;
        const fixture::Keys k = fixture::fill();
        Catalogue c(DM->IBDatabase);
        QCOMPARE(counted(c), kFilled);
        const quint64 before = c.version();

        ds::Query& r = *DM->IBRECETTES;
        auto standOnFlip = [&] {
            DM->IBFAMILLE->locate(QStringLiteral("IDFAMILLE"), k.digestifs);
            r.locate(QStringLiteral("IDRECETTE"), k.flip);
        };
        if (change == "new") {
            fixture::addCocktail(k.aperitifs, {QStringLiteral("White lady"),
                                               {},
                                               {},
                                               rtf("4 cl de gin\\par 2 cl de Cointreau\\par"),
                                               {}});
        } else if (change == "body") {
            DM->IBFAMILLE->locate(QStringLiteral("IDFAMILLE"), k.aperitifs);
            r.locate(QStringLiteral("IDRECETTE"), k.kir);
            r.edit();
            r.fieldByName("INGREDIENTS")
                .setAsString(rtf("1 cl de framboise\\par 9 cl de prosecco\\par"));
            r.post();
        } else if (change == "delete") {
            standOnFlip();
            r.remove();
        } else if (change == "family delete") {
            DM->IBFAMILLE->locate("IDFAMILLE", k.digestifs);
            DM->IBFAMILLE->remove();
        } else if (change == "copy") {
            standOnFlip();
            const QString body = r.fieldByName("INGREDIENTS").asString();
            fixture::addCocktail(k.aperitifs, {QStringLiteral("Flip"), {}, {}, body, {}});
        } else if (change == "sql update") {
            onOther(t.path(), {{"update RECETTES set INGREDIENTS = '6 cl de rhum' "
                                "where IDRECETTE = :K",
                                k.flip}});
        } else if (change == "sql delete") {
            onOther(t.path(), {{"delete from RECETTES where IDRECETTE = :K", k.flip}});
        }
        QTEST(counted(c), "names");
        QVERIFY(c.version() > before);
        // nothing more changed: a refresh leaves it as it is
        const quint64 after = c.version();
        c.refresh();
        QCOMPARE(c.version(), after);
    }

    // The texts the search stored are read as they are; a cocktail stored
    // since its text was, from its own row.
    void readsStoredTextsUnlessOlder()
    {
        TestDataModule t;
        const fixture::Keys k = fixture::fill();
        search::Index index(DM->IBDatabase);
        index.refresh(); // stores every text in RECHERCHE
        // In a transaction of its own: the module's snapshot does not see
        // what the index stored.
        db::Transaction tr;
        tr.start(DM->IBDatabase);
        // The stored texts are read as they are: this one says otherwise than the card.
        db::Statement text(DM->IBDatabase,
                           QStringLiteral("update RECHERCHE set TEXTE = :T where IDRECETTE = :K"));
        text.setParam(QStringLiteral("T"), QStringLiteral("Kir royal\x1F\x1F\x1F"
                                                          "2 cl de mûre\x1F"));
        text.setParam(QStringLiteral("K"), k.kir);
        text.execute(tr);
        // and this cocktail is stored after its text was: its row is newer.
        db::Statement card(DM->IBDatabase, QStringLiteral("update RECETTES set INGREDIENTS = :I "
                                                          "where IDRECETTE = :K"));
        card.setParam(QStringLiteral("I"), rtf("3 cl de calvados\\par"));
        card.setParam(QStringLiteral("K"), k.flip);
        card.execute(tr);
        tr.commit();

        Catalogue c(DM->IBDatabase);
        c.refresh();
        QCOMPARE(namesOf(c, k.kir), QStringList{"mûre"});
        QCOMPARE(namesOf(c, k.flip), QStringList{"calvados"});
        QCOMPARE(namesOf(c, k.martini), QStringList{"vodka à la vanille"});
    }

    // Many changes at once are read in one pass over the collection.
    void manyChangesAtOnce()
    {
        TestDataModule t;
        const fixture::Keys k = fixture::fill();
        Catalogue c(DM->IBDatabase);
        c.refresh();
        {
            db::Attachment other;
            other.connect(t.path(), TempDatabase::user(), TempDatabase::password());
            db::Transaction tr;
            tr.start(other);
            db::Statement s(other, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, "
                                   "QUALITE, DIFFICULTE, INGREDIENTS) values "
                                   "(GEN_ID(GEN_RECETTES, 1), :F, :D, 1, 1, :I)");
            for (int i = 0; i < 700; ++i) {
                s.setParam(QStringLiteral("F"), k.aperitifs);
                s.setParam(QStringLiteral("D"), QStringLiteral("Gin tonic %1").arg(i));
                s.setParam(QStringLiteral("I"),
                           rtf(i % 4 == 0 ? "4 cl de Gin\\par Tonic\\par" : "4 cl de gin\\par"));
                s.execute(tr);
            }
            db::Statement d(other, "delete from RECETTES where IDRECETTE = :K");
            d.setParam(QStringLiteral("K"), k.martini);
            d.execute(tr);
            tr.commit();
        }
        QCOMPARE(counted(c), (QStringList{"champagne:1", "cognac:1", "crème de cassis:1", "gin:700",
                                          "œuf entier:1", "sirop de sucre:1", "Tonic:175"}));
        QCOMPARE(c.count(), 702);
    }

    // Written forms that differ by case or accents are one name, counted
    // once per cocktail, shown as most cocktails write it.
    void namesCountedOncePerCocktail()
    {
        TestDataModule t;
        const fixture::Keys k = fixture::fill();
        fixture::addCocktail(k.aperitifs, {QStringLiteral("Daiquiri"),
                                           {},
                                           {},
                                           rtf("4 cl de RHUM BLANC\\par 1 cl de rhum blanc\\par"),
                                           {}});
        fixture::addCocktail(
            k.aperitifs, {QStringLiteral("Mojito"), {}, {}, rtf("6 cl de rhum blanc\\par"), {}});
        fixture::addCocktail(k.aperitifs,
                             {QStringLiteral("Cuba"), {}, {}, rtf("5 cl de rhum blanc\\par"), {}});
        Catalogue c(DM->IBDatabase);
        const QStringList names = counted(c);
        QVERIFY2(names.contains(QStringLiteral("rhum blanc:3")), qPrintable(names.join(u", ")));
    }

    void oneCatalogueForTheConnection()
    {
        TestDataModule t;
        fixture::fill();
        Catalogue& c = ingredients::catalogueOf(DM->IBDatabase);
        QCOMPARE(&ingredients::catalogueOf(DM->IBDatabase), &c);
        c.refresh();
        QCOMPARE(c.count(), 3);
    }
};

BRIMVALE_UI_TEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
