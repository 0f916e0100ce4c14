// The lock folder under the shared temporary folder, on a machine with two
// ordinary users: whatever the other user prepared there first (a folder, a
// file, a link, lock files of its own), the program either works in a folder
// only its user can reach or refuses with the folder and the cause, and no
// file outside the lock folder changes. The two users are real processes
// run under other user ids, so the cases need root to start them.
#include "support/TempDatabase.h"
#include "toolkit/db/Client.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kVictim = 64123;   // no account uses it
constexpr int kIntruder = 65534; // nobody

// A process run as `uid`, in the environment the program meets without a
// session: no runtime folder, the shared temporary folder given.
QProcess* asUser(QProcess& p, int uid, const QString& tmp, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    env.remove("FIREBIRD_LOCK");
    env.insert("TMPDIR", tmp);
    env.insert("HOME", home);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProgram("setpriv");
    p.setArguments({QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid),
                    "--clear-groups"});
    return &p;
}

// What the other user does, as a shell script run under its id.
bool intruder(const QString& tmp, const QString& script)
{
    QProcess p;
    asUser(p, kIntruder, tmp, "/");
    p.setArguments(p.arguments() << "sh"
                                 << "-ec" << script);
    p.start();
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        qWarning() << p.readAll();
        return false;
    }
    return true;
}

// The victim opens its collection with the real engine: "connected", or
// the error text.
QString victimOpens(const QString& tmp, const QString& home, const QString& collection)
{
    QProcess p;
    asUser(p, kVictim, tmp, home);
    p.setArguments(p.arguments() << DB_PROBE << collection);
    p.start();
    if (!p.waitForFinished(60000)) return "no end";
    return QString::fromUtf8(p.readAll()).trimmed();
}

// Every entry below `root`, links not followed: type, owner, mode and, for
// files, the contents' hash. Entries below `skip` are left out.
QStringList snapshot(const QString& root, const QString& skip = {})
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!skip.isEmpty() && (path == skip || path.startsWith(skip + '/'))) continue;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
        QString line = QStringLiteral("%1 %2 %3 %4")
                           .arg(path)
                           .arg(st.st_uid)
                           .arg(st.st_mode, 0, 8)
                           .arg(qlonglong(st.st_size));
        if (S_ISREG(st.st_mode)) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                line +=
                    ' ' + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        }
        if (S_ISLNK(st.st_mode)) line += " -> " + QFileInfo(path).symLinkTarget();
        out << line;
    }
    out.sort();
    return out;
}

struct Owner {
    uint uid;
    uint mode;
};
Owner ownerOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {~0u, 0};
    return {st.st_uid, uint(st.st_mode & 07777)};
}

} // namespace

class TestLockFolder : public QObject {
    Q_OBJECT

private slots:

    // What the other user finds or prepares before the victim starts, and
    // whether the victim may then work (in a folder of its own alone) or is
    // refused with the folder named and the cause.
    void hostileTemporaryFolder_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("refusal"); // empty: opened
        QTest::newRow("nothing there yet") << "none"
                                           << "";
        QTest::newRow("the victim's own folder of an earlier run") << "own 0755"
                                                                   << "";
        QTest::newRow("the victim's own folder, open to all")
            << "own 0777"
            << "d'autres utilisateurs peuvent y écrire";
        QTest::newRow("a closed folder of the other user")
            << "other 0700"
            << "il appartient à un autre utilisateur";
        QTest::newRow("an open folder of the other user") << "other 0777"
                                                          << "il appartient à un autre utilisateur";
        QTest::newRow("a file of the other user") << "other file"
                                                  << "c'est un fichier, pas un dossier";
        QTest::newRow("a link to a folder of the victim") << "link"
                                                          << "c'est un lien, pas un dossier";
        QTest::newRow("the engine's lock files planted as links to a file of the victim")
            << "planted"
            << "il appartient à un autre utilisateur";
    }
    void hostileTemporaryFolder()
    {
        if (::geteuid() != 0) QSKIP("two users of the machine need root to start them");
        if (QStandardPaths::findExecutable("setpriv").isEmpty()) QSKIP("setpriv is missing");
        QFETCH(QString, setup);
        QFETCH(QString, refusal);

        // The shared temporary folder, as /tmp is: everyone writes, sticky.
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        const QString tmp = shared.path() + "/tmp";
        QVERIFY(QDir().mkdir(tmp));
        QVERIFY(::chmod(QFile::encodeName(tmp).constData(), 01777) == 0);
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 0755) == 0);

        // The victim's home: its collection, a file it cares about, a folder.
        const QString home = shared.path() + "/victim";
        QVERIFY(QDir().mkpath(home + "/garde"));
        {
            TempDatabase made;
            QVERIFY(QFile::copy(made.file(), home + "/COCKTAILS.GDB"));
        }
        {
            QFile precious(home + "/garde/recettes.txt");
            QVERIFY(precious.open(QIODevice::WriteOnly));
            precious.write("Les recettes de la famille, à garder.\n");
        }
        for (const QString& p :
             {home, home + "/garde", home + "/garde/recettes.txt", home + "/COCKTAILS.GDB"})
            QVERIFY(::chown(QFile::encodeName(p).constData(), kVictim, kVictim) == 0);
        QVERIFY(::chmod(QFile::encodeName(home).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(home + "/garde").constData(), 0755) == 0);
        const QString collection = home + "/COCKTAILS.GDB";

        // The folders the victim's copy of the program uses.
        const QString base = tmp + QStringLiteral("/brimvale-%1").arg(kVictim);
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qunsetenv("XDG_RUNTIME_DIR");
        QString lockFolder = db::lockFolderFor(collection);
        qputenv("TMPDIR", oldTmp);
        if (!oldRuntime.isEmpty()) qputenv("XDG_RUNTIME_DIR", oldRuntime);
        const QString rootBase = tmp + QStringLiteral("/brimvale-%1").arg(::getuid());
        QVERIFY2(lockFolder.startsWith(rootBase + '/'), qPrintable(lockFolder));
        const QString below = lockFolder.mid(rootBase.size()); // "/brimvale-firebird/..."
        lockFolder = base + below;

        if (setup == "own 0755" || setup == "own 0777") {
            QVERIFY(QDir().mkpath(lockFolder));
            for (QString p = lockFolder; p.startsWith(base); p = QFileInfo(p).path()) {
                QVERIFY(::chown(QFile::encodeName(p).constData(), kVictim, kVictim) == 0);
                QVERIFY(::chmod(QFile::encodeName(p).constData(),
                                setup == "own 0755" ? 0755 : 0777) == 0);
            }
        } else if (setup == "other 0700" || setup == "other 0777") {
            QVERIFY(intruder(tmp, QStringLiteral("mkdir -m %1 '%2'").arg(setup.right(4), base)));
        } else if (setup == "other file") {
            QVERIFY(intruder(tmp, QStringLiteral("echo x > '%1'").arg(base)));
        } else if (setup == "link") {
            QVERIFY(intruder(tmp, QStringLiteral("ln -s '%1' '%2'").arg(home + "/garde", base)));
        } else if (setup == "planted") {
            // The names of the engine's lock files for this collection come
            // from the file itself, which anyone may look at: learn them from
            // a run elsewhere, then plant them, open to all, as links.
            // (while the collection is open: the last process to end removes
            // the folder).
            QTemporaryDir elsewhere;
            QVERIFY(::chmod(QFile::encodeName(elsewhere.path()).constData(), 01777) == 0);
            QProcess holder;
            asUser(holder, kVictim, elsewhere.path(), home);
            holder.setArguments(holder.arguments() << DB_PROBE << collection << "hold");
            holder.start();
            QVERIFY(holder.waitForReadyRead(60000));
            QCOMPARE(holder.readLine(), QByteArray("connected\n"));
            const QString learnt =
                elsewhere.path() + QStringLiteral("/brimvale-%1").arg(kVictim) + below;
            const QStringList names = QDir(learnt).entryList(QDir::Files | QDir::Hidden);
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(60000));
            QVERIFY2(!names.isEmpty(), qPrintable(learnt));
            QString script = QStringLiteral("mkdir -p -m 0777 '%1'; chmod 0777 '%2' '%2/%3'; ")
                                 .arg(lockFolder, base, below.section('/', 1, 1));
            for (const QString& name : names)
                script += QStringLiteral("ln -s '%1' '%2/%3'; ")
                              .arg(home + "/garde/recettes.txt", lockFolder, name);
            QVERIFY(intruder(tmp, script));
        }

        const QStringList homeBefore = snapshot(home);
        const QStringList tmpBefore = snapshot(tmp, refusal.isEmpty() ? base : QString());
        const QString out = victimOpens(tmp, home, collection);

        if (refusal.isEmpty()) {
            QCOMPARE(out, QString("connected"));
            // the lock folder went with the run; every folder above it the
            // victim's alone
            QVERIFY2(!QFileInfo::exists(lockFolder), qPrintable(lockFolder));
            for (QString p = QFileInfo(lockFolder).path(); p.startsWith(base);
                 p = QFileInfo(p).path()) {
                const Owner o = ownerOf(p);
                QVERIFY2(o.uid == uint(kVictim) && o.mode == 0700, qPrintable(p));
            }
        } else {
            QVERIFY2(out.contains(QStringLiteral("Le dossier %1,").arg(base)), qPrintable(out));
            QVERIFY2(out.contains(refusal), qPrintable(out));
        }
        // The collection itself is the engine's to write; nothing else is.
        auto withoutCollection = [&](QStringList s) {
            s.removeIf([&](const QString& l) { return l.startsWith(collection + ' '); });
            return s;
        };
        QCOMPARE(withoutCollection(snapshot(home)), withoutCollection(homeBefore));
        QCOMPARE(snapshot(tmp, refusal.isEmpty() ? base : QString()), tmpBefore);
        const Owner garde = ownerOf(home + "/garde");
        QCOMPARE(garde.mode, 0755u);
    }

    // The processes of one user on one collection share its lock folder: the
    // last one to end removes it, never one that ends while another still
    // uses it; the folders above it stay.
    void lockFolderGoesWithItsLastUser_data()
    {
        QTest::addColumn<QString>("other");
        QTest::newRow("alone") << "none";
        QTest::newRow("a second process, turned away, ends first") << "turned away";
        QTest::newRow("a process that has just started uses it") << "starting";
    }
    void lockFolderGoesWithItsLastUser()
    {
        QFETCH(QString, other);
        TempDatabase made;
        QTemporaryDir tmp;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.remove("FIREBIRD_LOCK");
        env.insert("TMPDIR", tmp.path());
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        const QString lockFolder = db::lockFolderFor(made.file());
        qputenv("TMPDIR", oldTmp);
        if (!oldRuntime.isEmpty()) qputenv("XDG_RUNTIME_DIR", oldRuntime);
        const QString users = lockFolder + "/.brimvale-users";

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(DB_PROBE, {made.file(), "hold"});
        QVERIFY(first.waitForReadyRead(60000));
        QCOMPARE(first.readLine(), QByteArray("connected\n"));
        const QStringList inUse = QDir(lockFolder).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(inUse.contains(".brimvale-users") && inUse.size() > 1,
                 qPrintable(inUse.join(' ')));

        if (other == "turned away") {
            QProcess second;
            second.setProcessEnvironment(env);
            second.start(DB_PROBE, {made.file(), "3000"});
            QVERIFY(second.waitForFinished(60000));
            QVERIFY2(second.readAllStandardOutput().endsWith("in use\n"), "not turned away");
            // what the first one uses is all there
            QCOMPARE(QDir(lockFolder).entryList(QDir::Files | QDir::Hidden), inUse);
        }
        // One that has taken its place among the folder's users, and has not
        // reached the engine yet, as the program does first.
        QProcess starting;
        if (other == "starting") {
            // holds it until its input closes
            starting.start("flock", {"-s", users, "sh", "-c", "echo held; exec cat"});
            QVERIFY(starting.waitForReadyRead(20000));
            QCOMPARE(starting.readLine(), QByteArray("held\n"));
        }

        first.closeWriteChannel();
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        if (other == "starting") {
            QVERIFY2(QFileInfo::exists(users), "removed while another process uses it");
            starting.closeWriteChannel();
            QVERIFY(starting.waitForFinished());
            // it goes on, and ends as the last user
            QProcess after;
            after.setProcessEnvironment(env);
            after.start(DB_PROBE, {made.file()});
            QVERIFY(after.waitForFinished(60000));
            QCOMPARE(after.readAllStandardOutput(), QByteArray("connected\n"));
        }
        QVERIFY2(!QFileInfo::exists(lockFolder), qPrintable(lockFolder));
        QVERIFY(QFileInfo(QFileInfo(lockFolder).path()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestLockFolder)
#include "tst_lockfolder.moc"
