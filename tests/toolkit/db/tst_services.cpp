// Backups through the engine's services manager on real files, taken while
// this process has the collection open, as the program does.
#include "support/TempDatabase.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/Services.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <cstdio>
#include <QProcess>
#include <QtTest>

namespace {

// The service-manager login used by every backup and restore call below, built from the same user
// and password that the attachments use.
const db::ServiceLogin kLogin{TempDatabase::user(), TempDatabase::password()};

// Prepares and runs one statement that returns no rows, inside the caller's transaction;
// committing is left to the caller.
void exec(db::Attachment& a, db::Transaction& t, const QString& sql)
{
    db::Statement s(a, sql);
    s.execute(t);
}

// Gives the first column of the first row, or -1 when the query yields no row; a count(*) always
// yields one row, so -1 in a comparison points at the query itself.
qint64 scalar(db::Attachment& a, db::Transaction& t, const QString& sql)
{
    db::Statement s(a, sql);
    s.execute(t);
    if (!s.fetch()) return -1;
    const qint64 v = s.value(0).toInt();
    s.close();
    return v;
}

// Families and cocktails of a file, read through an attachment of its own.
QPair<qint64, qint64> counts(const QString& path)
{
    db::Attachment a;
    a.connect(path, TempDatabase::user(), TempDatabase::password());
    db::Transaction t;
    t.start(a);
    // Families come first and cocktails second, the order that every QCOMPARE against a pair below
    // expects.
    const QPair<qint64, qint64> c{scalar(a, t, "select count(*) from FAMILLE"),
                                  scalar(a, t, "select count(*) from RECETTES")};
    t.commit();
    return c;
}

// Inserts families 1 to families and perFamily cocktails under each; fill(a, t, 3, 40) gives
// families 1 to 3 and cocktails 1 to 120, with cocktails 1 to 40 in family 1.
void fill(db::Attachment& a, db::Transaction& t, int families, int perFamily)
{
    // The cocktail key runs on across families instead of restarting, so IDRECETTE stays unique
    // over the whole fill.
    int key = 1;
    for (int f = 1; f <= families; ++f) {
        exec(a, t,
             QStringLiteral("insert into FAMILLE (IDFAMILLE, FAMILLE) values (%1, 'F%1')").arg(f));
        for (int i = 0; i < perFamily; ++i, ++key)
            exec(a, t,
                 QStringLiteral("insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION) "
                                "values (%1, %2, 'Cocktail %1')")
                     .arg(key)
                     .arg(f));
    }
}

} // namespace

class TestServices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A backup cut short makes the engine ask on the standard input for
        // the next volume: from a terminal the test would wait for a key.
        QVERIFY(std::freopen("/dev/null", "r", stdin));
    }

    // The program has the collection open, with a change not yet committed:
    // the backup holds what was committed, and the file stays usable.
    void backupOfAnOpenCollectionRestores()
    {
        TempDatabase tmp;
        db::Attachment a;
        a.connect(tmp.path(), TempDatabase::user(), TempDatabase::password());
        db::Transaction t;
        t.start(a);
        fill(a, t, 3, 40);
        // commitRetaining stores the 3 families and 120 cocktails and keeps t usable, so the
        // insert below is pending in the same transaction on the same attachment.
        t.commitRetaining();
        // Family 99 stays uncommitted; the restored count of 3 families, not 4, shows that the
        // backup left it out.
        exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (99, 'pas encore')");

        const QString backup = tmp.dir() + "/copie.fbk";
        QStringList lines;
        // The callback collects the service's output line by line; the check only needs the
        // RECETTES table named somewhere in it, and it prints the whole output when it is not.
        db::backupDatabase(tmp.path(), backup, kLogin, [&](const QString& l) { lines << l; });
        QVERIFY(QFileInfo(backup).size() > 0);
        QVERIFY2(lines.join('\n').contains("RECETTES"), qPrintable(lines.join('\n')));

        const QString restored = tmp.dir() + "/restauree.gdb";
        QStringList restoreLines;
        db::restoreDatabase(backup, restored, kLogin, [&](const QString& l) { restoreLines << l; });
        // 3 families of 40 cocktails each give 3 and 120.
        QCOMPARE(counts(restored), (QPair<qint64, qint64>{3, 120}));
        QVERIFY(!restoreLines.isEmpty());

        // still the program's attachment, with its pending change
        QCOMPARE(scalar(a, t, "select count(*) from FAMILLE"), 4);
        t.commit();
    }

    // gbak, not this code, reads what this code wrote.
    void gbakRestoresTheBackup()
    {
        TempDatabase tmp;
        {
            // The attachment and transaction leave scope before the backup starts, so the backup
            // is not taken while this block's attachment is in use.
            db::Attachment a;
            a.connect(tmp.path(), TempDatabase::user(), TempDatabase::password());
            db::Transaction t;
            t.start(a);
            fill(a, t, 2, 7);
            t.commit();
        }
        const QString backup = tmp.dir() + "/copie.fbk";
        db::backupDatabase(tmp.path(), backup, kLogin);

        const QString restored = tmp.dir() + "/par-gbak.gdb";
        QProcess gbak;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // gbak gets its own lock directory under the temporary directory through FIREBIRD_LOCK,
        // and the directory is created before gbak starts.
        QDir(tmp.dir()).mkdir("locks");
        env.insert("FIREBIRD_LOCK", tmp.dir() + "/locks");
        gbak.setProcessEnvironment(env);
        // -c creates a new database at the last path from the backup file given before it.
        gbak.start("/usr/bin/gbak", {"-c", "-user", TempDatabase::user(), "-password",
                                     TempDatabase::password(), backup, restored});
        // Waits at most one minute; on a non-zero exit, gbak's standard error becomes the failure
        // message.
        QVERIFY(gbak.waitForFinished(60000));
        QVERIFY2(gbak.exitCode() == 0, gbak.readAllStandardError().constData());
        // 2 families with 7 cocktails each give 2 and 14.
        QCOMPARE(counts(restored), (QPair<qint64, qint64>{2, 14}));
    }

    // Each row spoils the backup file in one way and runs the test once.
    void damagedBackupIsRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut in half") << "cut";
        QTest::newRow("header overwritten") << "header";
        QTest::newRow("empty") << "empty";
    }
    void damagedBackupIsRefused()
    {
        QFETCH(QString, damage);
        TempDatabase tmp;
        {
            db::Attachment a;
            a.connect(tmp.path(), TempDatabase::user(), TempDatabase::password());
            db::Transaction t;
            t.start(a);
            fill(a, t, 2, 50);
            t.commit();
        }
        const QString backup = tmp.dir() + "/copie.fbk";
        db::backupDatabase(tmp.path(), backup, kLogin);
        {
            // The file is opened without truncation and is closed at the end of the block, before
            // the restore reads it.
            QFile f(backup);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // "cut" keeps the first half of the bytes, "header" overwrites the first 64 bytes in
            // place and keeps the length, and any other value empties the file.
            if (damage == "cut")
                QVERIFY(f.resize(f.size() / 2));
            else if (damage == "header")
                f.write(QByteArray(64, '\x5a'));
            else
                QVERIFY(f.resize(0));
        }
        const QString restored = tmp.dir() + "/restauree.gdb";
        // refused is set only in the catch, so a restore that returns normally fails the QVERIFY
        // below.
        bool refused = false;
        try {
            db::restoreDatabase(backup, restored, kLogin);
        } catch (const db::Error& e) {
            refused = true;
            QVERIFY(!QString::fromUtf8(e.what()).isEmpty());
        }
        QVERIFY(refused);
        // A refused restore must leave no file at the target path.
        QVERIFY(!QFileInfo::exists(restored));
    }

    void missingFilesAreReported()
    {
        TempDatabase tmp;
        // The source database does not exist.
        QVERIFY_THROWS_EXCEPTION(db::Error, db::backupDatabase(tmp.dir() + "/absente.gdb",
                                                               tmp.dir() + "/x.fbk", kLogin));
        // The backup target lies in directories that do not exist.
        QVERIFY_THROWS_EXCEPTION(
            db::Error, db::backupDatabase(tmp.path(), tmp.dir() + "/nul/part/x.fbk", kLogin));
        // The backup file to restore does not exist.
        QVERIFY_THROWS_EXCEPTION(db::Error, db::restoreDatabase(tmp.dir() + "/absente.fbk",
                                                                tmp.dir() + "/y.gdb", kLogin));
        // an existing file is never overwritten by a restore
        const QString backup = tmp.dir() + "/copie.fbk";
        // The backup is taken while the file is still empty, before fill, so a restore that
        // replaced the file would bring the counts back to 0 and 0.
        db::backupDatabase(tmp.path(), backup, kLogin);
        {
            db::Attachment a;
            a.connect(tmp.path(), TempDatabase::user(), TempDatabase::password());
            db::Transaction t;
            t.start(a);
            fill(a, t, 1, 3);
            t.commit();
        }
        // Restoring onto the path of the existing file must throw, and the counts of 1 and 3 show
        // that the file kept its data.
        QVERIFY_THROWS_EXCEPTION(db::Error, db::restoreDatabase(backup, tmp.path(), kLogin));
        QCOMPARE(counts(tmp.path()), (QPair<qint64, qint64>{1, 3}));
    }
};

// Builds main with a non-GUI application object, since nothing here draws.
QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
