// Backups of a real collection file while it is open, their verification,
// the keeping rule, and restores that fail at each step of the way.
#include "app/Backups.h"
#include "mkdb/Schema.h"
#include "support/SmallDisk.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <csignal>
#include <memory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using backups::Counts;

namespace backups {
// QTest looks up a toString overload for the compared type by argument-dependent lookup, so
// declaring it inside namespace backups lets every QCOMPARE of Counts print both numbers on
// failure; QTest::toString returns a new[] buffer that QTest frees itself.
char* toString(const Counts& c)
{
    return QTest::toString(
        QStringLiteral("%1 familles, %2 cocktails").arg(c.families).arg(c.cocktails));
}
} // namespace backups

namespace {

// Every collection here is created and opened with this pair, and backup_probe writes the same
// pair into its own code, so changing one means changing the other.
const db::ServiceLogin kLogin{QStringLiteral("sysdba"), QStringLiteral("vermouths")};

// Uses its own attachment and transaction, apart from any Program, so the rows arrive as another
// user's committed change. Families get keys firstFamily through firstFamily+families-1, each with
// perFamily cocktails keyed by the generator; addRows(path, 1, 4, 0, 50) adds family 50 with four
// cocktails, taking {2, 60} to {3, 64}. Callers pass a firstFamily above the keys already there.
void addRows(const QString& path, int families, int perFamily, int pictureBytes = 0,
             int firstFamily = 1)
{
    db::Attachment a;
    a.connect(path, kLogin.user, kLogin.password);
    db::Transaction t;
    t.start(a);
    db::Statement fam(a, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (:K, :N)");
    db::Statement rec(a, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, IMAGE) "
                         "values (gen_id(GEN_RECETTES, 1), :F, :D, :IMG)");
    // One buffer serves every cocktail; the loop below refills it with fresh random bytes before
    // each insert, so no two pictures are alike.
    QByteArray picture(pictureBytes, '\0');
    for (int f = firstFamily; f < firstFamily + families; ++f) {
        fam.setParam("K", double(f));
        fam.setParam("N", QStringLiteral("Famille %1").arg(f));
        fam.execute(t);
        for (int i = 0; i < perFamily; ++i) {
            rec.setParam("F", double(f));
            rec.setParam("D", QStringLiteral("Cocktail %1").arg(i));
            // Fills four bytes per random number; the last chunk takes only what is left, so a
            // 10-byte picture gets 4, 4 and then 2 bytes.
            for (qsizetype b = 0; b < picture.size(); b += 4) {
                const quint32 r = QRandomGenerator::global()->generate();
                memcpy(picture.data() + b, &r, std::min<qsizetype>(4, picture.size() - b));
            }
            // With no picture asked for, IMAGE gets an empty db::Value instead of an empty byte
            // array.
            rec.setParam("IMG", pictureBytes ? db::Value(picture) : db::Value());
            rec.execute(t);
        }
    }
    // Nothing of this call is visible to other attachments until this single commit.
    t.commit();
}

// The file name is the one leftovers() expects as the only file of the collection's folder.
QString makeCollection(const QTemporaryDir& dir, int families, int perFamily, int pictureBytes = 0)
{
    const QString path = dir.filePath("COCKTAILS.GDB");
    mkdb::createDatabase(path, kLogin.user, kLogin.password);
    addRows(path, families, perFamily, pictureBytes);
    return path;
}

// The program's hold on the collection: one attachment, one transaction.
struct Program {
    // Opening in the constructor means a Program holds the collection from the start, as the
    // running program does while a backup or restore runs.
    explicit Program(QString p) : path(std::move(p)) { open(); }
    void open()
    {
        a.connect(path, kLogin.user, kLogin.password);
        t.start(a);
        ++opens;
    }
    void close()
    {
        // The transaction ends before the attachment goes, and restore callbacks call this to let
        // go of the file.
        t.commit();
        a.disconnect();
    }
    // In a transaction of now, which sees what others stored.
    Counts counts()
    {
        // Ending and restarting the transaction makes rows committed since by addRows or by a
        // restore visible; it also leaves t started, so a later close() has a transaction to
        // commit.
        t.commit();
        t.start(a);
        Counts c;
        // Each pair holds a one-row count(*) query and the field of c that receives its single
        // value.
        for (auto [sql, target] : {std::pair{"select count(*) from FAMILLE", &c.families},
                                   std::pair{"select count(*) from RECETTES", &c.cocktails}}) {
            db::Statement s(a, sql);
            s.execute(t);
            s.fetch();
            *target = s.value(0).toInt();
            // The cursor is closed before the next statement runs in the same transaction.
            s.close();
        }
        return c;
    }
    QString path;
    db::Attachment a;
    db::Transaction t;
    int opens = 0;
};

// An empty result means fn returned normally; any exception other than backups::Error goes through
// and fails the test.
QString errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const backups::Error& e) {
        return e.text();
    }
    return {};
}

// Files of the collection's folder and of its backups' folder that a
// failed or interrupted run could have left.
QStringList leftovers(const QString& collection)
{
    QStringList out;
    const QDir dir = QFileInfo(collection).dir();
    // Hidden files are included so dot-files left beside the collection show up; only files are
    // listed, so the Sauvegardes subfolder itself is not reported.
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden))
        if (n != "COCKTAILS.GDB") out << n;
    // Backups and their ".info" files both start with "Sauvegarde ", so anything else there, file
    // or folder, counts as left behind.
    for (const QString& n :
         QDir(backups::folderFor(collection))
             .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!n.startsWith("Sauvegarde ")) out << n;
    return out;
}

// What the error box says before the engine's own words.
QString frenchPart(const QString& text)
{
    // Everything before the first "\n\nDétail du "; with no such separator the whole text comes
    // back, so checks on the French words are never met by the engine's detail.
    return text.section("\n\nDétail du ", 0, 0);
}

// Copies a backup with its ".info" under a new name so list() sees one more backup with known
// numbers; a failed QVERIFY here returns from this helper only, the test is still marked failed
// and the caller goes on.
void copyBackup(const backups::Backup& b, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    QVERIFY(QFile::copy(b.file, folder + '/' + name));
    QVERIFY(QFile::copy(b.file + ".info", folder + '/' + name + ".info"));
}

} // namespace

// Each slot builds its own collection in a temporary folder, except the restores that reuse big_.
class TestBackups : public QObject {
    Q_OBJECT

    QTemporaryDir bigDir_;
    // Built once in initTestCase because writing it is slow; its file lives in bigDir_, which
    // stays for the whole run.
    backups::Backup big_; // 2,000 cocktails with pictures: about 32 MB restored

private slots:
    void initTestCase()
    {
        // One family of 2,000 cocktails, each with a 16 KiB picture, gives the 2,000 × 16 KiB
        // behind the size noted on big_.
        const QString path = makeCollection(bigDir_, 1, 2000, 16 * 1024);
        QStringList steps;
        big_ = backups::Manager(path, kLogin).backUp([&](const QString& s) { steps << s; });
        QCOMPARE(big_.counts, (Counts{1, 2000}));
        // the rows done, against the collection's numbers
        const QLocale french(QLocale::French, QLocale::France);
        // The counts in the progress lines are formatted by the French locale, so the expected
        // text is built the same way instead of written out.
        for (const char* phase : {"Sauvegarde", "Vérification"})
            QVERIFY2(
                steps.contains(
                    QStringLiteral("%1 : %2 cocktails sur %2").arg(phase, french.toString(2000))),
                qPrintable(steps.join('\n')));
    }

    void backupIsMadeAndVerified()
    {
        QTemporaryDir dir;
        // Three families of twenty cocktails: the 60 expected below.
        Program program(makeCollection(dir, 3, 20));
        backups::Manager manager(program.path, kLogin);
        QStringList steps;
        const backups::Backup b = manager.backUp([&](const QString& s) { steps << s; });
        QCOMPARE(b.counts, (Counts{3, 60}));
        QVERIFY(QFileInfo(b.file).fileName().startsWith("Sauvegarde "));
        // Backups go in a "Sauvegardes" folder beside the collection, which leftovers() and
        // copyBackup rely on.
        QCOMPARE(QFileInfo(b.file).path(), QFileInfo(program.path).path() + "/Sauvegardes");
        QVERIFY2(steps.join('\n').contains("Vérification : table RECETTES"),
                 qPrintable(steps.join('\n')));

        // list() reads counts and checksum back from disk; they must equal what backUp() returned
        // in memory.
        const QList<backups::Backup> listed = manager.list();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].file, b.file);
        QCOMPARE(listed[0].counts, b.counts);
        QCOMPARE(listed[0].sha256, b.sha256);
        QCOMPARE(leftovers(program.path), QStringList());
        QCOMPARE(program.counts(), (Counts{3, 60})); // the program's hold is intact
    }

    // The rows pin the rule down: the ten newest always stay, plus the newest of each month among
    // the current one and the eleven before. With now in mid-December, November's and January's
    // newest stay beside the ten of December while the previous December's last one goes; in
    // mid-January the previous January's goes the same way, and a month with no backup adds
    // nothing.
    void keepingRule_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QStringList>("kept");
        const auto days = [](const QString& month, int from, int to) {
            QStringList out;
            for (int d = from; d <= to; ++d)
                out << QStringLiteral("%1-%2 12:00").arg(month).arg(d, 2, 10, QChar('0'));
            return out;
        };
        QTest::newRow("fewer than ten")
            << "2026-12-16 22:00" << QStringList{"2020-01-01 10:00", "2026-12-16 21:00"}
            << QStringList{"2020-01-01 10:00", "2026-12-16 21:00"};
        QTest::newRow("the ten newest of one day")
            << "2026-12-16 22:00"
            << QStringList{"2026-12-16 08:00", "2026-12-16 09:00", "2026-12-16 10:00",
                           "2026-12-16 11:00", "2026-12-16 12:00", "2026-12-16 13:00",
                           "2026-12-16 14:00", "2026-12-16 15:00", "2026-12-16 16:00",
                           "2026-12-16 17:00", "2026-12-16 18:00", "2026-12-16 19:00"}
            << QStringList{"2026-12-16 10:00", "2026-12-16 11:00", "2026-12-16 12:00",
                           "2026-12-16 13:00", "2026-12-16 14:00", "2026-12-16 15:00",
                           "2026-12-16 16:00", "2026-12-16 17:00", "2026-12-16 18:00",
                           "2026-12-16 19:00"};
        QTest::newRow("the newest of each month")
            << "2026-12-16 22:00"
            << days("2026-12", 1, 15) + QStringList{"2026-11-05 12:00", "2026-11-20 12:00",
                                                    "2026-01-03 12:00", "2026-01-04 12:00",
                                                    "2025-12-31 23:59", "2025-11-30 12:00"}
            << days("2026-12", 6, 15) + QStringList{"2026-11-20 12:00", "2026-01-04 12:00"};
        QTest::newRow("across the new year")
            << "2026-01-15 09:00"
            << days("2026-01", 1, 11) + QStringList{"2025-12-01 12:00", "2025-12-31 23:59",
                                                    "2025-02-10 12:00", "2025-01-20 12:00",
                                                    "2025-02-01 12:00"}
            << days("2026-01", 2, 11) + QStringList{"2025-12-31 23:59", "2025-02-10 12:00"};
        QTest::newRow("a month without backup keeps nothing more")
            << "2026-06-30 12:00"
            << days("2026-06", 1, 12) + QStringList{"2026-04-01 12:00", "2026-04-02 12:00"}
            << days("2026-06", 3, 12) + QStringList{"2026-04-02 12:00"};
    }
    // backupsToKeep returns indices into the list it was given; both sides are sorted so the order
    // it returns them in does not matter.
    void keepingRule()
    {
        QFETCH(QString, now);
        QFETCH(QStringList, taken);
        QFETCH(QStringList, kept);
        const QString format = "yyyy-MM-dd HH:mm";
        QList<QDateTime> times;
        for (const QString& t : taken)
            times << QDateTime::fromString(t, format);
        QStringList got;
        for (int i : backups::backupsToKeep(times, QDateTime::fromString(now, format)))
            got << taken[i];
        got.sort();
        kept.sort();
        QCOMPARE(got, kept);
    }

    void onlyLocalFilesAreBackedUp_data()
    {
        QTest::addColumn<QString>("collection");
        QTest::addColumn<bool>("local");
        QTest::newRow("a file") << "/home/anne/.local/share/brimvale/COCKTAILS.GDB" << true;
        QTest::newRow("a colon in a folder name")
            << "/home/anne/bar: cocktails/COCKTAILS.GDB" << true;
        QTest::newRow("relative") << "COCKTAILS.GDB" << true;
        QTest::newRow("a server") << "bar-du-port:/srv/brimvale/COCKTAILS.GDB" << false;
        QTest::newRow("a server and port") << "bar-du-port/3051:/srv/COCKTAILS.GDB" << false;
        QTest::newRow("an address") << "192.168.1.20:/srv/COCKTAILS.GDB" << false;
        QTest::newRow("inet url") << "inet://bar-du-port//srv/COCKTAILS.GDB" << false;
    }
    void onlyLocalFilesAreBackedUp()
    {
        QFETCH(QString, collection);
        QFETCH(bool, local);
        QCOMPARE(backups::isLocalCollection(collection), local);
    }

    // A backup that cannot be finished removes nothing, and leaves nothing;
    // the next good one applies the keeping rule.
    void failedBackupKeepsTheOlderOnes()
    {
        QTemporaryDir dir;
        // Two families of five cocktails; the counts do not matter here, only the files.
        Program program(makeCollection(dir, 2, 5));
        backups::Manager manager(program.path, kLogin);
        // This real backup is only the source of the fourteen copies and is then removed, so the
        // folder holds exactly the fourteen old ones.
        const backups::Backup first = manager.backUp();
        // fourteen days of backups, long ago
        for (int d = 1; d <= 14; ++d)
            copyBackup(
                first, manager.folder(),
                QStringLiteral("Sauvegarde 2024-03-%1 10h00m00.fbk").arg(d, 2, 10, QChar('0')));
        QVERIFY(QFile::remove(first.file) && QFile::remove(first.file + ".info"));
        QCOMPARE(manager.list().size(), 14);

        // replaceFile is the step that puts the finished backup in place; making it throw fails
        // the backup at its last step.
        manager.replaceFile = [](const QString&, const QString&) {
            throw backups::Error("Impossible de renommer : plus de place sur le disque");
        };
        const QString error = errorOf([&] { manager.backUp(); });
        QVERIFY2(error.contains("a échoué pendant la mise en place de « Sauvegarde ") &&
                     error.contains("plus de place") && error.contains("n'est pas gardée") &&
                     error.contains("Les sauvegardes précédentes sont conservées"),
                 qPrintable(error));
        // Still fourteen: the keeping rule was not applied to a backup that failed.
        QCOMPARE(manager.list().size(), 14);
        QCOMPARE(leftovers(program.path), QStringList());

        // A fresh Manager supplies the default replaceFile again.
        manager.replaceFile = backups::Manager(program.path, kLogin).replaceFile;
        // numbers left without their backup by a run that ended between the two
        QVERIFY(QFile::copy(manager.folder() + "/Sauvegarde 2024-03-01 10h00m00.fbk.info",
                            manager.folder() + "/Sauvegarde 2025-01-01 10h00m00.fbk.info"));
        // The ".info" copied above has no backup beside it; the 20 files checked below are ten
        // backups and their ten ".info" files, so that orphan is gone too.
        const backups::Backup b = manager.backUp();
        // the 10 newest (the new one, 9 of March 2024); no month of the last
        // twelve but this one has any
        const QList<backups::Backup> kept = manager.list();
        // The new one plus days 14 down to 6; the old month lies outside the twelve months, so its
        // newest adds nothing.
        QCOMPARE(kept.size(), 10);
        QCOMPARE(kept.first().file, b.file);
        QCOMPARE(QFileInfo(kept.last().file).fileName(), "Sauvegarde 2024-03-06 10h00m00.fbk");
        QCOMPARE(QDir(manager.folder()).entryList(QDir::Files).size(), 20);
    }

    void damagedBackupIsRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut short") << "cut";
        QTest::newRow("one byte changed") << "byte";
        QTest::newRow("numbers that do not match") << "numbers";
    }
    void damagedBackupIsRefused()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        Program program(makeCollection(dir, 2, 30));
        backups::Manager manager(program.path, kLogin);
        backups::Backup chosen = manager.backUp();
        // With a family added after the backup the collection counts {3, 64}, so a restore that
        // went ahead would be seen in the counts.
        addRows(program.path, 1, 4, 0, 50); // a change after the backup, done elsewhere
        if (damage == "numbers") {
            QFile info(chosen.file + ".info");
            QVERIFY(info.open(QIODevice::ReadWrite));
            // "61" has the same length as "60", so writing the text back from the start leaves no
            // stale tail in the file.
            QByteArray text = info.readAll().replace("cocktails=60", "cocktails=61");
            info.seek(0);
            info.write(text);
        } else {
            QFile f(chosen.file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (damage == "cut") {
                // Halving the file keeps its name and ".info", so it is still listed.
                QVERIFY(f.resize(f.size() / 2));
            } else {
                f.seek(f.size() / 2);
                char c;
                // getChar moves past the byte, hence the second seek before writing it back with
                // one bit flipped.
                f.getChar(&c);
                f.seek(f.size() / 2);
                f.putChar(char(c ^ 0x20));
            }
        }
        // Re-read from disk so chosen carries the edited numbers, not those backUp() returned; it
        // is the only backup listed.
        chosen = manager.list().constLast();
        const Counts before = program.counts();
        QCOMPARE(before, (Counts{3, 64}));

        // Name, size and modification time of every entry, so the comparison below catches an undo
        // backup made or a backup removed or touched.
        const auto folderNow = [&] {
            QStringList out;
            for (const QFileInfo& f :
                 QDir(manager.folder())
                     .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                    QDir::Name))
                out << f.fileName() + ' ' + QString::number(f.size()) + ' ' +
                           f.lastModified().toString(Qt::ISODateWithMs);
            return out;
        };
        const QStringList folderBefore = folderNow();

        // Counts calls of the closing callback; zero proves the refusal came before the program
        // was asked to let go.
        int closed = 0;
        const QString error = errorOf([&] {
            manager.restore(
                chosen, [&] { ++closed, program.close(); }, [&] { program.open(); });
        });
        // refused before anything else was done: no backup made, none removed
        QCOMPARE(folderNow(), folderBefore);
        QVERIFY2(error.contains("La collection n'a pas été modifiée"), qPrintable(error));
        QVERIFY2(error.contains(damage == "numbers" ? "au lieu de" : "endommagée"),
                 qPrintable(error));
        // The restore never asked the program to close.
        QCOMPARE(closed, 0);
        QCOMPARE(program.counts(), before);
        QCOMPARE(leftovers(program.path), QStringList());
    }

    void restoreThenUndo()
    {
        QTemporaryDir dir;
        Program program(makeCollection(dir, 2, 3));
        backups::Manager manager(program.path, kLogin);
        // Backup a holds {2, 6}; family 10 with four cocktails then makes {3, 10}.
        const backups::Backup a = manager.backUp();
        addRows(program.path, 1, 4, 0, 10);
        program.close();
        program.open();
        QCOMPARE(program.counts(), (Counts{3, 10}));

        QStringList steps;
        // Before replacing, restore backs up the collection as it stands and returns that backup,
        // so it holds {3, 10}.
        const backups::Backup undo = manager.restore(
            a, [&] { program.close(); }, [&] { program.open(); },
            [&](const QString& s) { steps << s; });
        QCOMPARE(program.counts(), (Counts{2, 6}));
        QCOMPARE(undo.counts, (Counts{3, 10}));
        // Two backups, newest first: the undo one comes before a.
        QCOMPARE(manager.list().size(), 2);
        QCOMPARE(manager.list().first().file, undo.file);
        QVERIFY(steps.contains("Remplacement de la collection"));
        QCOMPARE(leftovers(program.path), QStringList());

        // Restoring the undo backup brings back the counts from before the first restore.
        manager.restore(
            undo, [&] { program.close(); }, [&] { program.open(); });
        QCOMPARE(program.counts(), (Counts{3, 10}));
    }

    void restoreFailingHalfWayLeavesTheCollection_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("the rename fails") << "rename";
        QTest::newRow("the restored file does not open") << "reopen";
        QTest::newRow("the disk is full") << "full";
        QTest::newRow("the process is killed") << "killed";
    }
    void restoreFailingHalfWayLeavesTheCollection()
    {
        QFETCH(QString, failure);
        QTemporaryDir dir;
        const QString path = makeCollection(dir, 2, 5);
        backups::Manager manager(path, kLogin);
        // The big backup, copied under an old name, is the only backup of this small collection,
        // and restoring its 2,000 cocktails takes long enough to fail or be killed part way.
        copyBackup(big_, manager.folder(), "Sauvegarde 2026-01-01 10h00m00.fbk");
        const backups::Backup chosen = manager.list().constFirst();
        QCOMPARE(chosen.counts, (Counts{1, 2000}));
        // Two families of five cocktails, as made above.
        const Counts before{2, 10};

        if (failure == "rename" || failure == "reopen") {
            Program program(path);
            int reopened = 0;
            if (failure == "rename")
                manager.replaceFile = [](const QString&, const QString&) {
                    throw backups::Error("plus de place sur le disque");
                };
            const QString error = errorOf([&] {
                manager.restore(
                    chosen, [&] { program.close(); },
                    [&] {
                        // Only the first reopen throws, the one after the swap, so restore must
                        // put the old file back and the next reopen succeeds.
                        if (failure == "reopen" && reopened++ == 0)
                            throw std::runtime_error("fichier illisible");
                        program.open();
                    });
            });
            // A failed rename leaves the collection as it was, while a failed reopen needs the old
            // file put back in place.
            QVERIFY2(error.contains(failure == "rename" ? "La collection n'a pas été modifiée"
                                                        : "remise en place"),
                     qPrintable(error));
            QVERIFY(program.a.connected());
            QCOMPARE(program.counts(), before);
        } else {
            // A file-size limit and SIGKILL both act on a whole process, so these two cases run
            // the restore in backup_probe.
            QProcess probe;
            QStringList args{path, chosen.file};
            // The limit is the larger of the collection's size and 4 MiB, plus 8 MiB: with a 1 MiB
            // collection that is 12 MiB, under what the big backup restores to, so writing the
            // restored file runs out of room.
            if (failure == "full")
                args << QString::number(std::max<qint64>(QFileInfo(path).size(), 4 << 20) +
                                        (8 << 20));
            probe.start(BACKUP_PROBE, args);
            QVERIFY(probe.waitForStarted());
            QString output;
            if (failure == "killed") {
                // killed while it writes the cocktails into the new file
                while (!output.contains("Restauration : table RECETTES") &&
                       probe.state() == QProcess::Running) {
                    probe.waitForReadyRead(1000);
                    output += QString::fromUtf8(probe.readAllStandardOutput());
                }
                // If the probe had already finished, killing it would test nothing.
                QVERIFY2(probe.state() == QProcess::Running, qPrintable(output));
                ::kill(pid_t(probe.processId()), SIGKILL);
                QVERIFY(probe.waitForFinished(30000));
                QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
                // what it was writing stays until the next start clears it
                QVERIFY(QFileInfo::exists(path + ".restauration"));
                // After clearing, only the big backup is listed, so no undo backup stayed from the
                // killed run.
                manager.removeLeftovers();
                QCOMPARE(leftovers(path), QStringList());
                QCOMPARE(manager.list().size(), 1);
            } else {
                // The probe runs a full restore of the big backup, hence the two-minute wait.
                QVERIFY(probe.waitForFinished(120000));
                output += QString::fromUtf8(probe.readAllStandardOutput());
                QVERIFY2(output.contains("failed: La sauvegarde du 01/01/2026 à 10:00:00 n'a pas "
                                         "pu être restaurée") &&
                             output.contains("La collection n'a pas été modifiée"),
                         qPrintable(output));
            }
            // No Program is open in this branch, so the counts are read with an attachment of
            // their own.
            QCOMPARE(backups::countsOf(path, kLogin), before);
        }
        // and the next restore is not hindered by what was left behind
        manager.replaceFile = backups::Manager(path, kLogin).replaceFile;
        Program program(path);
        manager.restore(
            chosen, [&] { program.close(); }, [&] { program.open(); });
        // The next restore, with nothing failing, gets all 2,000 cocktails.
        QCOMPARE(program.counts(), chosen.counts);
        QCOMPARE(leftovers(path), QStringList());
    }

    // A backup file whose numbers are missing is still a backup: listed,
    // restorable, and counted by the keeping rule.
    void backupWithoutItsNumbers()
    {
        QTemporaryDir dir;
        const QString path = makeCollection(dir, 2, 5);
        backups::Manager manager(path, kLogin);
        // Only this first backup has a ".info"; the eleven copies below on old days have none.
        const backups::Backup first = manager.backUp();
        for (int d = 1; d <= 11; ++d)
            QVERIFY(QFile::copy(
                first.file, manager.folder() + QStringLiteral("/Sauvegarde 2024-03-%1 10h00m00.fbk")
                                                   .arg(d, 2, 10, QChar('0'))));
        const QList<backups::Backup> listed = manager.list();
        QCOMPARE(listed.size(), 12);
        // list() is newest first, so the real backup leads and the day-one copy comes last.
        QVERIFY(listed.first().numbersKnown());
        const backups::Backup chosen = listed.last();
        QCOMPARE(QFileInfo(chosen.file).fileName(), "Sauvegarde 2024-03-01 10h00m00.fbk");
        QVERIFY(!chosen.numbersKnown());
        // Without its ".info" a backup shows zero counts.
        QCOMPARE(chosen.counts, Counts{});

        // Family 50 with four cocktails makes {3, 14}, the counts the undo backup must hold.
        addRows(path, 1, 4, 0, 50);
        Program program(path);
        QCOMPARE(program.counts(), (Counts{3, 14}));
        const backups::Backup undo = manager.restore(
            chosen, [&] { program.close(); }, [&] { program.open(); });
        QCOMPARE(program.counts(), (Counts{2, 10}));
        QCOMPARE(undo.counts, (Counts{3, 14}));
        // the ten newest, and the one restored; the two others of March went
        const QList<backups::Backup> kept = manager.list();
        // Thirteen after the undo backup: the ten newest are undo, the first backup and days 11 to
        // 4, plus the day-one copy that was restored, so days 2 and 3 go.
        QCOMPARE(kept.size(), 11);
        QVERIFY(QFileInfo::exists(chosen.file));
        QVERIFY(!QFileInfo::exists(manager.folder() + "/Sauvegarde 2024-03-02 10h00m00.fbk"));
        QVERIFY(!QFileInfo::exists(manager.folder() + "/Sauvegarde 2024-03-03 10h00m00.fbk"));
        QCOMPARE(leftovers(path), QStringList());
    }

    // A backup that cannot be written or verified says at which step, on
    // which file the user can see, and why, in French; nothing of it stays,
    // and the changes stay marked as not yet backed up.
    void failedBackupSaysWhereAndWhy_data()
    {
        // limit tells how the backup is stopped (a small disk or a per-file size limit) and at
        // which step.
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("cause");
        const QString full = "il n'y a plus de place sur le disque";
        QTest::newRow("full disk while writing") << "disk:write"
                                                 << "pendant l'écriture de « Sauvegarde " << full;
        QTest::newRow("full disk while verifying") << "disk:verify"
                                                   << "pendant sa vérification" << full;
        QTest::newRow("file-size limit while verifying")
            << "size:verify"
            << "pendant sa vérification"
            << "le fichier dépasserait la taille maximale";
    }
    void failedBackupSaysWhereAndWhy()
    {
        QFETCH(QString, limit);
        QFETCH(QString, step);
        QFETCH(QString, cause);
        // the sizes of the collection, of its backup and of its verification
        QTemporaryDir sample;
        // A sample with 150 pictures of 16 KiB measures the collection, its backup and the
        // restored copy the verification writes.
        const QString samplePath = makeCollection(sample, 1, 150, 16 * 1024);
        const qint64 collectionBytes = QFileInfo(samplePath).size();
        const backups::Backup sampleBackup = backups::Manager(samplePath, kLogin).backUp();
        const qint64 backupBytes = QFileInfo(sampleBackup.file).size();
        const QString restored = sample.filePath("restored.gdb");
        db::restoreDatabase(sampleBackup.file, restored, kLogin);
        const qint64 verificationBytes = QFileInfo(restored).size();

        QString path;
        std::unique_ptr<SmallDisk> disk;
        QTemporaryDir local;
        QString error;
        if (limit.startsWith("disk:")) {
            // room for the collection and, when verifying, for its backup
            const qint64 room =
                collectionBytes + 256 * 1024 +
                (limit == "disk:verify" ? backupBytes + verificationBytes / 2 : backupBytes / 2);
            disk = std::make_unique<SmallDisk>(room);
            // Skipped, not failed, where no small file system can be mounted.
            if (!disk->mounted()) QSKIP("mounting a small file system needs root");
            path = disk->filePath("COCKTAILS.GDB");
            QVERIFY(QFile::copy(samplePath, path));
            Program program(path);
            // Marks changes first so the end of the test can check the mark outlives a failed
            // backup.
            backups::noteChange(path);
            error = errorOf([&] { backups::Manager(path, kLogin).backUp(); });
            QCOMPARE(program.counts(), (Counts{1, 150})); // the collection is fine
        } else {
            // a backup that fits under the limit, its verification does not
            QVERIFY2(backupBytes + 64 * 1024 < verificationBytes,
                     qPrintable(QStringLiteral("%1 / %2").arg(backupBytes).arg(verificationBytes)));
            path = local.filePath("COCKTAILS.GDB");
            QVERIFY(QFile::copy(samplePath, path));
            backups::noteChange(path);
            QProcess probe;
            // "-" makes the probe back up instead of restoring, under that file-size limit.
            probe.start(BACKUP_PROBE, {path, "-", QString::number(backupBytes + 32 * 1024)});
            QVERIFY(probe.waitForFinished(120000));
            // The probe ignores SIGXFSZ, so it ends normally with the write failing instead of
            // being killed.
            QCOMPARE(probe.exitStatus(), QProcess::NormalExit); // no SIGXFSZ
            const QString output = QString::fromUtf8(probe.readAllStandardOutput());
            QVERIFY2(output.contains("failed: "), qPrintable(output));
            // Everything after the first "failed: ", up to the end of the output.
            error = output.section("failed: ", 1);
        }
        const QString said = frenchPart(error);
        QVERIFY2(said.contains("La sauvegarde du ") && said.contains(step) &&
                     said.contains(cause) && said.contains("Elle n'est pas gardée") &&
                     said.contains("Les sauvegardes précédentes sont conservées"),
                 qPrintable(error));
        // neither the hidden file being written nor the collection as the culprit
        QVERIFY2(!said.contains(".part") && !said.contains("Le fichier de la collection"),
                 qPrintable(error));
        // The only file left is the mark of pending changes, which a failed backup must keep.
        QCOMPARE(leftovers(path), QStringList{".sauvegarde-a-faire"});
        QCOMPARE(backups::Manager(path, kLogin).list().size(), 0);
        // The changes are still marked as not yet backed up.
        QVERIFY(backups::changesPending(path));
    }

    // The mark of changes not yet backed up lives beside the backups and
    // goes with the first verified backup.
    void changesStayPendingUntilVerified()
    {
        QTemporaryDir dir;
        const QString path = makeCollection(dir, 1, 2);
        QVERIFY(!backups::changesPending(path));
        backups::noteChange(path);
        // A second note changes nothing.
        backups::noteChange(path); // once is enough
        QVERIFY(backups::changesPending(path));
        // The same collection named by its absolute path finds the same mark.
        QVERIFY(backups::changesPending(QFileInfo(path).absoluteFilePath()));
        backups::Manager(path, kLogin).backUp();
        // A verified backup clears the mark.
        QVERIFY(!backups::changesPending(path));
    }
};

// Runs the tests with a core application only, no GUI; the moc include is needed because
// TestBackups declares Q_OBJECT in this source file.
QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
