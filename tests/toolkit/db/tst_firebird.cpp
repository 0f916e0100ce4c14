// The Firebird client layer on real database files: attaching, bad files,
// text in Windows-1252, blobs, generators, and what a second attachment sees.
#include "mkdb/Schema.h"
#include "support/FirebirdServer.h"
#include "support/SmallDisk.h"
#include "support/TempDatabase.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <csignal>
#include <memory>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Connects with the credentials TempDatabase provides and no wait argument, so the attachment's
// own default wait applies.
void attach(db::Attachment& a, const QString& path)
{
    a.connect(path, TempDatabase::user(), TempDatabase::password());
}

// Prepares the statement on the attachment, binds each named parameter in list order, then runs it
// inside the given transaction; QVERIFY makes the test fail when setParam refuses a name or a
// value.
void exec(db::Attachment& a, db::Transaction& t, const QString& sql,
          const QList<std::pair<QString, db::Value>>& params = {})
{
    db::Statement s(a, sql);
    for (const auto& [name, value] : params)
        QVERIFY(s.setParam(name, value));
    s.execute(t);
}

// Collects the first column of each row until fetch returns false; with no rows the list is empty,
// and value(0) on it gives a default-constructed db::Value.
QList<db::Value> column(db::Attachment& a, db::Transaction& t, const QString& sql)
{
    db::Statement s(a, sql);
    s.execute(t);
    QList<db::Value> out;
    while (s.fetch())
        out << s.value(0);
    return out;
}

// Returns the message of a db::Error thrown by fn, decoded as UTF-8, or an empty string when fn
// throws nothing; other exception types pass through to the test.
QString errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const db::Error& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

// Each private slot is one QtTest case, and most cases make their own collection through
// TempDatabase; a _data slot feeds rows to the slot of the same name.
class TestFirebird : public QObject {
    Q_OBJECT
private slots:
    void pathsWithSpacesAndAccents_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "COCKTAILS.GDB";
        QTest::newRow("spaces") << "ma collection de cocktails.gdb";
        QTest::newRow("accents") << "Crème brûlée été.gdb";
    }
    // Writing a row and reading it back shows the engine reached the file under a name with spaces
    // or non-ASCII letters.
    void pathsWithSpacesAndAccents()
    {
        QFETCH(QString, fileName);
        TempDatabase tmp(fileName);
        db::Attachment a;
        attach(a, tmp.path());
        db::Transaction t;
        t.start(a);
        exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, 'Rhum')");
        QCOMPARE(column(a, t, "select FAMILLE from FAMILLE").value(0).toString(), "Rhum");
    }

    void badFiles()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("absent.gdb");
        QString err = errorOf([&] {
            db::Attachment a;
            attach(a, missing);
        });
        // The user reads a French sentence first; the engine's report follows it.
        QVERIFY2(err.startsWith("Le fichier de la collection n'a pas pu être lu ou écrit.\n\n"
                                "Détail du moteur : "),
                 qPrintable(err));
        QVERIFY2(err.contains("I/O error") && err.contains(missing), qPrintable(err));
        QVERIFY(!QFileInfo::exists(missing));

        const QString foreign = dir.filePath("note.gdb");
        const QByteArray text = QByteArray("Ceci n'est pas une base de données.\n").repeated(300);
        {
            QFile f(foreign);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        err = errorOf([&] {
            db::Attachment a;
            attach(a, foreign);
        });
        QVERIFY2(err.startsWith("Ce fichier n'est pas une collection lisible"), qPrintable(err));
        QVERIFY2(err.contains("not a valid database"), qPrintable(err));
        QFile f(foreign);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), text);
    }

    void fileOpenedByAnotherProcess()
    {
        TempDatabase tmp;
        QProcess holder;
        // The probe keeps the collection open until its input closes; its first output line
        // "connected" tells that it has attached.
        holder.start(DB_PROBE, {tmp.path(), "hold"});
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("connected"));

        const QString err = errorOf([&] {
            db::Attachment a;
            attach(a, tmp.path());
        });
        QVERIFY2(err.contains("lock") && err.contains(tmp.path()), qPrintable(err));
        // The same attach is repeated here only to look at the error object, which must report the
        // collection as in use.
        try {
            db::Attachment a;
            attach(a, tmp.path());
        } catch (const db::Error& e) {
            QVERIFY(e.collectionInUse());
        }

        // The newline ends the probe's getline, and closing the channel gives it end of input, so
        // it exits and releases the file.
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
        db::Attachment a; // free again once the other process has gone
        attach(a, tmp.path());
    }

    void lockFolderIsTheCollections()
    {
        TempDatabase one, two;
        // Two different files get two different lock folders; the checks below show that a path
        // through "..", or through a symbolic link to the folder, gives the same lock folder as
        // the plain path.
        QCOMPARE_NE(db::lockFolderFor(one.path()), db::lockFolderFor(two.path()));
        // the same file, however it is named
        QDir(one.dir()).mkdir("sub");
        const QString roundabout = one.dir() + "/sub/../COCKTAILS.GDB";
        QCOMPARE(db::lockFolderFor(roundabout), db::lockFolderFor(one.path()));
        const QString link = two.dir() + "/link";
        QVERIFY(QFile::link(one.dir(), link));
        QCOMPARE(db::lockFolderFor(link + "/COCKTAILS.GDB"), db::lockFolderFor(one.path()));
        QVERIFY(db::lockFolderFor(one.path()).contains("COCKTAILS.GDB"));
    }

    // A process that keeps the collection's lock files locked (a copy of the
    // program wedged at its end) makes attaching fail after the wait, with
    // an error that says the collection is in use; other collections go on.
    void waitingForHeldLockFilesIsBounded()
    {
        TempDatabase held, free;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without FIREBIRD_LOCK the probe derives the lock folder from the collection, which is
        // the folder held below.
        env.remove("FIREBIRD_LOCK"); // the probe picks the collection's own folder
        const QString lockFolder = db::lockFolderFor(held.path());
        QVERIFY(QDir().mkpath(lockFolder));
        QProcess holder;
        holder.start("flock", {"-x", lockFolder + "/fb_init", "cat"}); // until its input closes
        QVERIFY(holder.waitForStarted());
        // Waits up to 50 × 100 ms = 5 s for flock to create the lock file, so the probe cannot
        // start before the lock exists.
        for (int i = 0; i < 50 && !QFileInfo::exists(lockFolder + "/fb_init"); ++i)
            QTest::qWait(100);

        auto probe = [&](const QString& path) {
            QProcess p;
            p.setProcessEnvironment(env);
            // "1500" makes the probe wait at most 1500 ms to attach, where db_probe would
            // otherwise pass kDefaultWait.
            p.start(DB_PROBE, {path, "1500"});
            p.waitForFinished(20000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        QElapsedTimer t;
        t.start();
        const QString out = probe(held.path());
        QVERIFY2(out.contains("utilisée par un autre programme") && out.endsWith("in use\n"),
                 qPrintable(out));
        // At least 1.5 s shows the wait was used; under 15 s shows it is bounded and did not hang.
        QVERIFY(t.elapsed() >= 1500 && t.elapsed() < 15000);
        QCOMPARE(probe(free.path()), QString("connected\n"));
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
        QCOMPARE(probe(held.path()), QString("connected\n"));
    }

    void readOnlyFile()
    {
        TempDatabase tmp;
        // Read permission only, for owner, group and others, so opening the file for read-write
        // must fail at the file system.
        QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QProcess probe;
        // the other user keeps its lock files in a folder of its own
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("FIREBIRD_LOCK");
        probe.setProcessEnvironment(env);
        // Root ignores file permissions, so the probe runs as uid 65534; the folder gets read and
        // search rights for others so that user can still reach the file.
        if (geteuid() == 0) {
            // root writes anywhere: open it as an ordinary user instead
            QFile::setPermissions(tmp.dir(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
            probe.start("setpriv",
                        {"--reuid=65534", "--regid=65534", "--clear-groups", DB_PROBE, tmp.path()});
        } else {
            probe.start(DB_PROBE, {tmp.path()});
        }
        QVERIFY(probe.waitForFinished(20000));
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        QVERIFY2(out.contains("no permission for read-write access"), qPrintable(out));
        // db_probe returns 1 after printing any error.
        QCOMPARE(probe.exitCode(), 1);
    }

    void textInWindows1252()
    {
        TempDatabase tmp;
        db::Attachment a;
        attach(a, tmp.path());
        db::Transaction t;
        t.start(a);
        // è, œ and € all exist in Windows-1252, so each is stored as one byte and the octet length
        // below equals the string's character count.
        const QString name = QStringLiteral("Crème de cassis, œuf, 5 €");
        exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (:ID, :NOM)",
             {{"ID", 1.0}, {"NOM", name}});
        QCOMPARE(column(a, t, "select FAMILLE from FAMILLE").value(0).toString(), name);
        // one byte per character in the column
        QCOMPARE(column(a, t, "select OCTET_LENGTH(FAMILLE) from FAMILLE").value(0).toInt(),
                 name.size());

        const QString err = errorOf([&] {
            // "→" has no Windows-1252 byte; the error must name the character and the character
            // set, and the count of 1 shows the failed insert added no row.
            exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (:ID, :NOM)",
                 {{"ID", 2.0}, {"NOM", QStringLiteral("Rhum → vodka")}});
        });
        QVERIFY2(err.contains("→") && err.contains("Windows-1252"), qPrintable(err));
        QCOMPARE(column(a, t, "select count(*) from FAMILLE").value(0).toInt(), 1);
    }

    void columnWidthIsTheEngines()
    {
        TempDatabase tmp;
        db::Attachment a;
        attach(a, tmp.path());
        db::Transaction t;
        t.start(a);
        // é is one byte in Windows-1252, so these 100 characters are 100 bytes; the row is stored
        // and read back whole, and a 101st character is refused with the French sentence first and
        // the engine's truncation report after it.
        const QString hundred(100, QChar(u'é'));
        exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, :NOM)", {{"NOM", hundred}});
        QCOMPARE(column(a, t, "select FAMILLE from FAMILLE").value(0).toString(), hundred);
        const QString err = errorOf([&] {
            exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (2, :NOM)",
                 {{"NOM", hundred + "x"}});
        });
        QVERIFY2(err.startsWith("Ce texte est trop long pour être enregistré."), qPrintable(err));
        QVERIFY2(err.contains("string right truncation"), qPrintable(err));
    }

    void blobsAndTypes()
    {
        TempDatabase tmp;
        db::Attachment a;
        attach(a, tmp.path());
        db::Transaction t;
        t.start(a);
        // 300000 bytes from a generator seeded with 7, so the blob is the same on each run; the
        // zero first byte makes any read that stops at a NUL fail the comparison.
        QByteArray picture(300000, Qt::Uninitialized);
        QRandomGenerator rng(7);
        for (char& c : picture)
            c = char(rng.bounded(256));
        picture[0] = '\0';
        const QString rtf = QStringLiteral("{\\rtf1 Cr\\'e8me} œuf");
        exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, 'Rhum')");
        // Integer keys go in as doubles, and the date as a QDate; the RTF text is a text blob and
        // the picture a binary blob.
        exec(a, t,
             "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, DATE_CREATION, QUALITE, "
             "INGREDIENTS, IMAGE) values (:ID, :FAM, :D, :DC, :Q, :ING, :IMG)",
             {{"ID", 10.0},
              {"FAM", 1.0},
              {"D", "Mojito"},
              {"DC", QDate(2004, 10, 2)},
              {"Q", 3},
              {"ING", rtf},
              {"IMG", picture}});
        db::Statement s(a, "select DATE_CREATION, QUALITE, INGREDIENTS, IMAGE, PREPARATION, "
                           "IDRECETTE from RECETTES");
        s.execute(t);
        QVERIFY(s.fetch());
        QCOMPARE(s.columns()[2].type, db::ColumnType::TextBlob);
        QCOMPARE(s.columns()[3].type, db::ColumnType::Blob);
        QCOMPARE(s.value(0).toDate(), QDate(2004, 10, 2));
        QCOMPARE(s.value(1).toInt(), 3);
        // The fetch returns only a blob id, and its bytes come from readBlob; in the text blob, œ
        // comes back as the Windows-1252 byte 0x9c, while the RTF escape stays as plain
        // characters.
        QVERIFY(s.value(2).isBlobId()); // read only when asked
        QCOMPARE(s.readBlob(s.value(2).blobId()), QByteArray("{\\rtf1 Cr\\'e8me} \x9cuf"));
        QCOMPARE(s.readBlob(s.value(3).blobId()), picture);
        // PREPARATION was not in the insert, so it reads as null.
        QVERIFY(s.value(4).isNull());
        QCOMPARE(s.value(5).toDouble(), 10.0);
    }

    void dialectThreeAndGenerators()
    {
        TempDatabase tmp;
        db::Attachment a;
        attach(a, tmp.path());
        db::Transaction t;
        t.start(a);
        // integer division is a dialect 3 rule
        QCOMPARE(column(a, t, "select 1/2 from RDB$DATABASE").value(0).toInt(), 0);
        // Each GEN_ID call with step 1 moves the generator on by one, whatever its starting value.
        const auto first =
            column(a, t, "SELECT GEN_ID(\"GEN_RECETTES\", 1) FROM RDB$DATABASE").value(0).toInt();
        const auto second =
            column(a, t, "SELECT GEN_ID(\"GEN_RECETTES\", 1) FROM RDB$DATABASE").value(0).toInt();
        QCOMPARE(second, first + 1);
    }

    void commitClosesCursors()
    {
        TempDatabase tmp;
        db::Attachment a;
        attach(a, tmp.path());
        db::Transaction t;
        t.start(a);
        db::Statement s(a, "select NUMERO from QUALITE");
        s.execute(t);
        QVERIFY(s.fetch());
        // The commit ends the transaction, and the statement's open cursor with it; fetch then
        // returns false.
        t.commit();
        QVERIFY(!s.isOpen());
        QVERIFY(!s.fetch());
    }

    void secondAttachmentSeesOnlyCommittedRows()
    {
        TempDatabase tmp;
        db::Attachment a, b;
        attach(a, tmp.path());
        attach(b, tmp.path());
        db::Transaction ta, tb;
        ta.start(a);
        exec(a, ta, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, 'Rhum')");
        // tb starts after a's insert but before a's commit, so it sees no row, and it still sees
        // none after a commits.
        tb.start(b);
        QCOMPARE(column(b, tb, "select count(*) from FAMILLE").value(0).toInt(), 0);
        ta.commit();
        // a snapshot keeps seeing the database as it was when it started
        QCOMPARE(column(b, tb, "select count(*) from FAMILLE").value(0).toInt(), 0);
        // Only a transaction started after the commit sees the row.
        tb.commit();
        tb.start(b);
        QCOMPARE(column(b, tb, "select count(*) from FAMILLE").value(0).toInt(), 1);
    }

    void lockConflictFailsAtOnce()
    {
        TempDatabase tmp;
        db::Attachment a, b;
        attach(a, tmp.path());
        attach(b, tmp.path());
        {
            db::Transaction t;
            t.start(a);
            exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, 'Rhum')");
            t.commit();
        }
        db::Transaction ta, tb;
        ta.start(a);
        tb.start(b);
        // ta changes the row without committing; tb's update of the same row must fail at once
        // with the French sentence, then the engine's conflict text.
        exec(a, ta, "update FAMILLE set FAMILLE = 'Rhums' where IDFAMILLE = 1");
        // with "wait" this would block until the first transaction ends
        const QString err = errorOf(
            [&] { exec(b, tb, "update FAMILLE set FAMILLE = 'Rhum blanc' where IDFAMILLE = 1"); });
        // "deadlock" comes first in the engine's report; the conflict says more.
        QVERIFY2(err.startsWith("Cette donnée a été modifiée par un autre utilisateur"),
                 qPrintable(err));
        QVERIFY2(err.contains("update conflicts with concurrent update"), qPrintable(err));
    }

    // A write the disk cannot take says so in French and names the file:
    // a full file system, and a file-size limit on the process.
    void writeThatDoesNotFitIsSaid_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("cause");
        QTest::newRow("full disk") << "disk"
                                   << "il n'y a plus de place sur le disque";
        QTest::newRow("file-size limit")
            << "size"
            << "le fichier dépasserait la taille maximale que le système permet";
    }
    void writeThatDoesNotFitIsSaid()
    {
        QFETCH(QString, limit);
        QFETCH(QString, cause);
        // The disk and file-size limits apply to files of this process's machine, so they cannot
        // be tested through a server.
        if (FirebirdServer::testsUseServer()) QSKIP("a file of this machine");
        TempDatabase tmp;
        const qint64 bytes = QFileInfo(tmp.path()).size();
        std::unique_ptr<SmallDisk> disk;
        QString path = tmp.path();
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (limit == "disk") {
            // The small file system has room for the collection plus 1 MiB, and the copy on it is
            // the file used.
            disk = std::make_unique<SmallDisk>(bytes + 1024 * 1024);
            if (!disk->mounted()) QSKIP("mounting a small file system needs root");
            path = disk->filePath("COCKTAILS.GDB");
            QVERIFY(QFile::copy(tmp.path(), path));
        }
        QString err;
        {
            db::Attachment a;
            attach(a, path);
            db::Transaction t;
            t.start(a);
            exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, 'Rhum')");
            t.commit();
            // The limit is lowered only after the first commit: the soft limit is the collection's
            // size plus 256 KiB, and the hard limit is unchanged.
            if (limit == "size") {
                const rlimit lowered{rlim_t(bytes + 256 * 1024), before.rlim_max};
                setrlimit(RLIMIT_FSIZE, &lowered);
            }
            QByteArray picture(256 * 1024, '\0');
            // Up to 40 inserts of a 256 KiB picture, each with new random bytes, would add about
            // 10 MiB; that is far beyond 1 MiB of free space or the 256 KiB allowance, so an error
            // is expected before the loop ends, and the loop stops at the first one.
            for (int i = 0; i < 40 && err.isEmpty(); ++i) {
                for (qsizetype b = 0; b < picture.size(); ++b)
                    picture[b] = char(QRandomGenerator::global()->generate());
                err = errorOf([&] {
                    t.start(a);
                    exec(a, t,
                         "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, IMAGE) "
                         "values (:K, 1, :D, :IMG)",
                         {{"K", double(i + 1)},
                          {"D", QStringLiteral("Zombie %1").arg(i)},
                          {"IMG", db::Value(picture)}});
                    t.commit();
                });
            }
            // The limit is restored inside the block, before the transaction and attachment go out
            // of scope.
            setrlimit(RLIMIT_FSIZE, &before);
        }
        std::signal(SIGXFSZ, oldHandler);
        // Keeps only the French text before the engine's detail, which must name the file, say it
        // could not be written and give the cause for this row.
        const QString said = err.section("\n\nDétail du moteur", 0, 0);
        QVERIFY2(said.contains(QFileInfo(path).fileName()) &&
                     said.contains("n'a pas pu être écrit") && said.contains(cause),
                 qPrintable(err));
    }

    // An attachment that goes before a transaction still open on it commits
    // that transaction first; the transaction, gone later, does not reach
    // the attachment any more.
    void attachmentGoesBeforeItsTransaction()
    {
        TempDatabase tmp;
        // The transaction is declared outside the block so that it outlives its attachment.
        db::Transaction t;
        {
            db::Attachment a;
            attach(a, tmp.path());
            t.start(a);
            exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, 'Rhum')");
        }
        // When the attachment ended, it committed the transaction and left it inactive; the row
        // read through a new attachment proves it was committed, not rolled back.
        QVERIFY(!t.active());
        db::Attachment b;
        attach(b, tmp.path());
        db::Transaction tb;
        tb.start(b);
        QCOMPARE(column(b, tb, "select FAMILLE from FAMILLE").value(0).toString(), "Rhum");
    }

    // The server goes away under an attachment: the failed commit leaves the
    // attachment lost and the transaction ended; once the server is back,
    // starting a transaction attaches again, and what was committed before
    // is there.
    void lostServerAndBack()
    {
        FirebirdServer server;
        QTemporaryDir folder;
        // The path is translated to the form the server uses for this file.
        const QString path = server.pathOf(folder.filePath("COCKTAILS.GDB"));
        mkdb::createDatabase(path, TempDatabase::user(), TempDatabase::password());
        db::Attachment a;
        attach(a, path);
        db::Transaction t;
        t.start(a);
        exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, 'Rhum')");
        // commitRetaining commits the first row and keeps t open, so the second row is still
        // uncommitted when the server stops.
        t.commitRetaining();
        exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (2, 'Gin')");
        const quint64 before = a.generation();

        server.stop();
        try {
            t.commit();
            QFAIL("the commit went through a stopped server");
        } catch (const db::Error& e) {
            QVERIFY2(e.connectionLost(), e.what());
        }
        QVERIFY(!t.active());
        QVERIFY(a.lost());
        QVERIFY(!a.connected());
        // The generation changes when the connection is lost.
        QVERIFY(a.generation() != before);
        // while the server is away, a new transaction fails and stays lost
        QVERIFY_THROWS_EXCEPTION(db::Error, t.start(a));
        QVERIFY(a.lost());

        server.start();
        t.start(a);
        QVERIFY(a.connected() && !a.lost());
        // Only "Rhum" is there: "Gin" was in the commit that failed.
        QCOMPARE(column(a, t, "select FAMILLE from FAMILLE order by FAMILLE").size(), 1);
        exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (3, 'Whisky')");
        t.commit();
        // disconnect clears the lost state.
        a.disconnect();
        QVERIFY(!a.lost());
    }
};

// Runs every test slot without a GUI application object.
QTEST_GUILESS_MAIN(TestFirebird)
#include "tst_firebird.moc"
