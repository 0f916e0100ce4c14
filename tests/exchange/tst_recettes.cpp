// brimvale-recettes as a script runs it: a process of its own on real
// collection files, its statuses and its French messages.
#include "exchange/Collection.h"
#include "mkdb/SampleCollection.h"
#include "mkdb/SampleWriter.h"
#include "support/TempDatabase.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Outcome of one run of the tool. status is -1 when the process did not exit normally.
struct Run {
    int status = -1;
    QString out, err;
};

// Passes the database password through BRIMVALE_PASSWORD and decodes both outputs as UTF-8 so that
// the French messages compare correctly.
Run run(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRIMVALE_PASSWORD"), TempDatabase::password());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RECETTES_EXE), args);
    // -1 waits with no time limit, so a tool that hangs also hangs the test.
    p.waitForFinished(-1);
    Run r;
    // A crash gives -1, which cannot be confused with the statuses 0, 1 and 2 that the tests
    // check.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString page(const char* name)
{
    return QStringLiteral(PAGES_DIR "/") + QLatin1String(name);
}

// Names of the cocktails, "family/name", ordered; the connection is closed
// again so the tool can open the file.
QStringList cocktails(const QString& path)
{
    db::Attachment a;
    a.connect(path, TempDatabase::user(), TempDatabase::password());
    db::Transaction t;
    t.start(a);
    QStringList out;
    // The empty selection {} visits every card, in the order forEachCard gives them.
    exchange::forEachCard(a, t, {},
                          [&](const exchange::Card& c) { out << c.family + '/' + c.name; });
    t.commit();
    return out;
}

} // namespace

class TestRecettes : public QObject {
    Q_OBJECT
private slots:
    void importFiles();
    void importIntoChosenFamily();
    void failedImportStoresNothing();
    void exportAndImportElsewhere();
    void exportPagesAndRtf();
    void badUsage_data();
    void badUsage();
};

void TestRecettes::importFiles()
{
    TempDatabase tmp;
    // Two files in one run: one recipe from the page and two from the JSON, three in all.
    const Run r = run({"importer", tmp.path(), page("single-object.html"), page("recipes.json")});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("3 cocktails importés.")), qPrintable(r.out));
    QCOMPARE(cocktails(tmp.path()),
             (QStringList{"Cocktails au rhum/Mojito cubain", "Cocktails à la vodka/Cosmopolitan",
                          "Cocktails à la vodka/Moscow mule"}));
    // again: copies, or nothing with --doublons ignorer
    QCOMPARE(run({"importer", tmp.path(), page("single-object.html")}).status, 0);
    // The run above imported Mojito cubain again as a copy. This run, with ignorer, skips it and
    // names it on standard output.
    const Run skip =
        run({"importer", "--doublons", "ignorer", tmp.path(), page("single-object.html")});
    QCOMPARE(skip.status, 0);
    QVERIFY(skip.out.contains(QStringLiteral("Déjà présent, non importé : Mojito cubain")));
    QVERIFY(cocktails(tmp.path()).contains(QStringLiteral("Cocktails au rhum/Mojito cubain (2)")));
    // The three from the first run plus the one copy make 4. The skipped run added nothing.
    QCOMPARE(cocktails(tmp.path()).size(), 4);
}

void TestRecettes::importIntoChosenFamily()
{
    TempDatabase tmp;
    // --famille puts the microdata recipe into "Mes essais" in an empty collection.
    const Run r = run({"importer", "--famille", "Mes essais", tmp.path(), page("microdata.html")});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(cocktails(tmp.path()), QStringList{"Mes essais/Margarita"});
}

void TestRecettes::failedImportStoresNothing()
{
    TempDatabase tmp;
    // The good page comes first, yet status 1 and an empty collection show that the damaged JSON
    // stops the whole run before anything is stored.
    const Run r = run({"importer", tmp.path(), page("single-object.html"), page("damaged.json")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("damaged.json : Le fichier JSON est endommagé")),
             qPrintable(r.err));
    QVERIFY(cocktails(tmp.path()).isEmpty());
    // For the tool, a page with no recipe is a failure with status 1, whereas the window only
    // lists it as a message.
    const Run noRecipe = run({"importer", tmp.path(), page("no-recipe.html")});
    QCOMPARE(noRecipe.status, 1);
    QVERIFY(noRecipe.err.contains(QStringLiteral("aucune recette")));
}

void TestRecettes::exportAndImportElsewhere()
{
    TempDatabase source;
    mkdb::writeCollection(source.path(), TempDatabase::user(), TempDatabase::password(),
                          mkdb::sampleCollection());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tout.json"));
    // Exports the whole sample collection, since no family or cocktail is given.
    const Run out = run({"exporter", source.path(), file, "--format", "json"});
    QVERIFY2(out.status == 0, qPrintable(out.err));
    TempDatabase target;
    const Run in = run({"importer", target.path(), file});
    QVERIFY2(in.status == 0, qPrintable(in.err));
    // The round trip must reproduce the same ordered "family/name" list.
    QCOMPARE(cocktails(target.path()), cocktails(source.path()));

    // a family only
    const QString family = dir.filePath(QStringLiteral("gin.json"));
    // --famille limits the export, so every card imported from that file must belong to the gin
    // family.
    QCOMPARE(run({"exporter", "--famille", "Cocktails au gin", source.path(), family, "--format",
                  "json"})
                 .status,
             0);
    TempDatabase third;
    QCOMPARE(run({"importer", third.path(), family}).status, 0);
    const QStringList gin = cocktails(third.path());
    QVERIFY(!gin.isEmpty());
    for (const QString& c : gin)
        QVERIFY(c.startsWith(QStringLiteral("Cocktails au gin/")));
}

void TestRecettes::exportPagesAndRtf()
{
    TempDatabase source;
    mkdb::writeCollection(source.path(), TempDatabase::user(), TempDatabase::password(),
                          mkdb::sampleCollection());
    QTemporaryDir dir;
    const QString web = dir.filePath(QStringLiteral("livre"));
    QCOMPARE(
        run({"exporter", source.path(), web, "--format", "html", "--cocktail", "Mojito"}).status,
        0);
    // Only files are listed, sorted by name: the index, the cocktail's page and its picture.
    QCOMPARE(QDir(web).entryList(QDir::Files, QDir::Name),
             (QStringList{"index.html", "mojito.html", "mojito.jpg"}));
    const QString rtf = dir.filePath(QStringLiteral("mojito.rtf"));
    QCOMPARE(run({"exporter", source.path(), rtf, "--format", "rtf", "--cocktail", "Mojito",
                  "--texte", "ingredients"})
                 .status,
             0);
    QFile f(rtf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("{\\rtf1"));
    // The ingredients heading is written with an RTF hex escape for its accented letter.
    QVERIFY(bytes.contains("Ingr\\'e9dients"));
    // Naming a cocktail that is not in the collection is a failure with status 1, and the message
    // quotes the name.
    const Run missing =
        run({"exporter", source.path(), rtf, "--format", "rtf", "--cocktail", "Zombie"});
    QCOMPARE(missing.status, 1);
    QVERIFY(missing.err.contains(QStringLiteral("n'a pas de cocktail « Zombie »")));
}

// Each row pairs arguments with a fragment expected on standard error. Every row is a usage error,
// reported with status 2 and distinct from status 1 for work that failed.
void TestRecettes::badUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{} << "une commande est attendue";
    QTest::newRow("unknown command") << QStringList{"effacer", "a.gdb", "b"} << "commande inconnue";
    QTest::newRow("import without a file")
        << QStringList{"importer", "a.gdb"} << "au moins un fichier";
    QTest::newRow("export without a format")
        << QStringList{"exporter", "a.gdb", "x.json"} << "--format";
    QTest::newRow("unknown format")
        << QStringList{"exporter", "a.gdb", "x", "--format", "pdf"} << "format inconnu";
    // An RTF export needs --cocktail because it covers a single cocktail.
    QTest::newRow("rtf of many") << QStringList{"exporter", "a.gdb", "x.rtf", "--format", "rtf"}
                                 << "--cocktail";
    QTest::newRow("unknown option")
        << QStringList{"importer", "--vite", "a.gdb", "x.html"} << "vite";
    // Options meant only for exporting are rejected on import.
    QTest::newRow("export option on import")
        << QStringList{"importer", "--format", "json", "a.gdb", "x.html"}
        << "ne servent qu'à exporter";
    QTest::newRow("bad duplicate choice")
        << QStringList{"importer", "--doublons", "remplacer", "a.gdb", "x.html"}
        << "copier ou ignorer";
}

void TestRecettes::badUsage()
{
    QFETCH(QStringList, args);
    const Run r = run(args);
    // Every usage error exits with 2 and points to the tool's --help.
    QCOMPARE(r.status, 2);
    QFETCH(QString, message);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.err.contains(QStringLiteral("brimvale-recettes --help")));
}

QTEST_MAIN(TestRecettes)
#include "tst_recettes.moc"
