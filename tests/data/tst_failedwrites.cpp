// Changes stored through the data module when the disk refuses the engine's
// writes (a file-size limit on this process, in which the embedded engine
// runs): a change that fails, at its statement or at its commit, leaves the
// collection as it was; the row keeps what was typed; storing it again once
// the disk has room stores it once; abandoning it stores nothing, also at
// the end of the run.
#include "support/TestDataModule.h"
#include "support/WriteLimit.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

namespace {

QString errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// What another connection sees, in a transaction of its own.
QString seen(const QString& path, const QString& sql)
{
    db::Attachment other;
    other.connect(path, TempDatabase::user(), TempDatabase::password());
    db::Transaction tr;
    tr.start(other);
    db::Statement s(other, sql);
    s.execute(tr);
    QStringList rows;
    while (s.fetch())
        rows << s.value(0).toString();
    return rows.join(u',');
}

// Every family and every cocktail (name, family, size of its picture).
QString collection(const QString& path)
{
    return seen(path, "select FAMILLE || '=' || cast(IDFAMILLE as integer) from FAMILLE "
                      "order by 1") +
           u'|' +
           seen(path, "select DESCRIPTION || '/' || cast(IDFAMILLE as integer) || '/' || "
                      "coalesce(octet_length(IMAGE), 0) from RECETTES order by 1");
}

// The same, as this copy of the program reads it in its own transaction.
QString readHere(TDM& dm)
{
    QStringList parts;
    for (const char* sql :
         {"select FAMILLE || '=' || cast(IDFAMILLE as integer) from FAMILLE order by 1",
          "select DESCRIPTION || '/' || cast(IDFAMILLE as integer) || '/' || "
          "coalesce(octet_length(IMAGE), 0) from RECETTES order by 1"}) {
        ds::Query list;
        list.setDatabase(&dm.IBDatabase);
        list.setTransaction(&dm.IBTransaction);
        list.setSql({QString::fromLatin1(sql)});
        list.open();
        QStringList rows;
        for (; !list.isEmpty() && !list.atLast(); list.next())
            rows << list.fields().front()->asString();
        parts << rows.join(u',');
    }
    return parts.join(u'|');
}

// A photograph-like JPEG of about a megabyte: storing it needs new pages.
QByteArray bigPicture()
{
    static const QByteArray bytes = [] {
        QImage image(640, 640, QImage::Format_RGB32);
        QRandomGenerator noise(22);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, noise.generate());
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 100);
        return out;
    }();
    return bytes;
}

void exec(TDM& dm, const QString& sql, const QList<std::pair<QString, db::Value>>& params = {})
{
    db::Statement s(dm.IBDatabase, sql);
    for (const auto& [name, value] : params)
        s.setParam(name, value);
    s.execute(dm.IBTransaction);
}

struct Fixture {
    double gin = 1, vodka = 2;
    // Gin (Gin fizz, Negroni) and Vodka (Vodka tonic), committed; the next
    // keys drawn are 3 for a family and 4 for a cocktail.
    explicit Fixture(TDM& dm)
    {
        exec(dm, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, 'Gin')");
        exec(dm, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (2, 'Vodka')");
        int key = 1;
        for (const auto& [family, name] :
             {std::pair{1, "Gin fizz"}, std::pair{1, "Negroni"}, std::pair{2, "Vodka tonic"}})
            exec(dm,
                 "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, QUALITE, DIFFICULTE) "
                 "values (:K, :F, :N, 1, 1)",
                 {{"K", double(key++)}, {"F", double(family)}, {"N", QString::fromUtf8(name)}});
        exec(dm, "set generator GEN_FAMILLE to 2");
        exec(dm, "set generator GEN_RECETTES to 3");
        dm.IBTransaction.commit();
        dm.IBTransaction.start(dm.IBDatabase);
        dm.IBFAMILLE->open();
        dm.IBRECETTES->open();
        dm.IBQUALITE->open();
        dm.IBDIFFICULTE->open();
    }
};

// Begins the change and stores it (post or delete); returns what stores it.
std::function<void()> begin(TDM& dm, const Fixture& f, const QString& change)
{
    ds::Query& families = *dm.IBFAMILLE;
    ds::Query& cocktails = *dm.IBRECETTES;
    families.locate("IDFAMILLE", f.gin);
    if (change == "addFamily") {
        families.append();
        families.fieldByName("FAMILLE").setAsString("Rhum");
    } else if (change == "renameFamily") {
        families.edit();
        families.fieldByName("FAMILLE").setAsString("Genièvre");
    } else if (change == "deleteFamily") {
        return [&families] { families.remove(); };
    } else if (change == "addCocktail" || change == "addCocktailWithPicture") {
        cocktails.append();
        cocktails.fieldByName("DESCRIPTION").setAsString("Gimlet");
        cocktails.fieldByName("IDFAMILLE").setAsFloat(f.gin);
        if (change == "addCocktailWithPicture")
            cocktails.fieldByName("IMAGE").setAsBytes(bigPicture());
    } else {
        cocktails.locate("DESCRIPTION", QString("Gin fizz"));
        if (change == "deleteCocktail") return [&cocktails] { cocktails.remove(); };
        cocktails.edit();
        if (change == "moveCocktail")
            cocktails.fieldByName("IDFAMILLE").setAsFloat(f.vodka);
        else if (change == "changeCocktail")
            cocktails.fieldByName("DESCRIPTION").setAsString("Gin fizz royal");
        else
            cocktails.fieldByName("IMAGE").setAsBytes(bigPicture());
    }
    ds::Query& list = change.contains("Family") ? families : cocktails;
    return [&list] { list.post(); };
}

} // namespace

class TestFailedWrites : public QObject {
    Q_OBJECT

    // The limit: nothing at all can be written (the commit is refused), or
    // the collection file cannot grow (the statement itself is refused).
    static void changes()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("fileCannotGrow");
        QTest::addColumn<QString>("stored");
        const QString families = "Gin=1,Vodka=2|";
        const QString cocktails = "Gin fizz/1/0,Negroni/1/0,Vodka tonic/2/0";
        QTest::newRow("family added")
            << "addFamily" << false << "Gin=1,Rhum=3,Vodka=2|" + cocktails;
        QTest::newRow("family renamed")
            << "renameFamily" << false << "Genièvre=1,Vodka=2|" + cocktails;
        QTest::newRow("family deleted with its cocktails")
            << "deleteFamily" << false << "Vodka=2|Vodka tonic/2/0";
        QTest::newRow("cocktail added")
            << "addCocktail" << false << families + "Gimlet/1/0," + cocktails;
        QTest::newRow("cocktail changed")
            << "changeCocktail" << false
            << families + "Gin fizz royal/1/0,Negroni/1/0,Vodka tonic/2/0";
        QTest::newRow("cocktail moved")
            << "moveCocktail" << false << families + "Gin fizz/2/0,Negroni/1/0,Vodka tonic/2/0";
        QTest::newRow("cocktail deleted")
            << "deleteCocktail" << false << families + "Negroni/1/0,Vodka tonic/2/0";
        const QString picture = QString::number(bigPicture().size());
        QTest::newRow("cocktail added with a big picture")
            << "addCocktailWithPicture" << true
            << families + "Gimlet/1/" + picture + u',' + cocktails;
        QTest::newRow("cocktail given a big picture")
            << "pictureCocktail" << true
            << families + "Gin fizz/1/" + picture + ",Negroni/1/0,Vodka tonic/2/0";
    }

    static rlim_t limitFor(const QString& file, bool fileCannotGrow)
    {
        return fileCannotGrow ? rlim_t(QFileInfo(file).size()) : 0;
    }

private slots:
    // Ok, refused by the disk; the disk gets room; Ok again: stored once.
    void storedOnceWhenTriedAgain_data() { changes(); }
    void storedOnceWhenTriedAgain()
    {
        QFETCH(QString, change);
        QFETCH(bool, fileCannotGrow);
        QFETCH(QString, stored);
        TempDatabase tmp;
        auto dm = std::make_unique<TDM>();
        openAsAtStartUp(*dm, tmp.path());
        const Fixture f(*dm);
        const QString before = collection(tmp.path());
        const auto store = begin(*dm, f, change);
        const bool posting = dm->IBFAMILLE->editing() || dm->IBRECETTES->editing();

        QString error;
        {
            WriteLimit full(limitFor(tmp.file(), fileCannotGrow));
            error = errorOf(store);
        }
        QVERIFY2(!error.isEmpty(), "stored although the disk refused the writes");
        QVERIFY2(error.contains("File too large"), qPrintable(error));
        QCOMPARE(collection(tmp.path()), before);
        // the row still holds what was typed, and what is read meanwhile is
        // the collection as it was
        if (posting) QVERIFY(dm->IBFAMILLE->editing() || dm->IBRECETTES->editing());
        QCOMPARE(readHere(*dm), before);

        const QString again = errorOf(store);
        QVERIFY2(again.isEmpty(), qPrintable(again));
        QCOMPARE(collection(tmp.path()), stored);
        dm.reset(); // the end of the run
        QCOMPARE(collection(tmp.path()), stored);
    }

    // Ok, refused by the disk; the change is abandoned (Annuler): nothing is
    // stored, neither when the collection is read again (F5) nor at the end
    // of the run, whether the disk has room again by the reading or not.
    void abandonedChangeLeavesNothing_data() { changes(); }
    void abandonedChangeLeavesNothing()
    {
        QFETCH(QString, change);
        QFETCH(bool, fileCannotGrow);
        for (const bool fullWhenReadAgain : {false, true}) {
            TempDatabase tmp;
            auto dm = std::make_unique<TDM>();
            openAsAtStartUp(*dm, tmp.path());
            const Fixture f(*dm);
            const QString before = collection(tmp.path());
            const auto store = begin(*dm, f, change);
            QString error;
            {
                WriteLimit full(limitFor(tmp.file(), fileCannotGrow));
                error = errorOf(store);
                dm->IBFAMILLE->cancel();
                dm->IBRECETTES->cancel();
                if (!fullWhenReadAgain) full.lift();
                errorOf([&] { dm->readAgain(); });
            }
            dm.reset(); // the end of the run
            QVERIFY2(!error.isEmpty(), "stored although the disk refused the writes");
            QCOMPARE(collection(tmp.path()), before);
        }
    }
};

QTEST_GUILESS_MAIN(TestFailedWrites)
#include "tst_failedwrites.moc"
