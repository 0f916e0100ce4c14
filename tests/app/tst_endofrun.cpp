// The end of a run, on the real program started as a process of its own
// under a private X server and driven with real key presses and clicks:
// the session's signals, a killed process, a lost display and a collection
// whose lock files another process keeps. Each leaves the collection with
// what was confirmed and nothing half-typed, and the program always ends.
#include "mkdb/Schema.h"
#include "support/FirebirdServer.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Services.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <csignal>
#include <memory>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/file.h>
#include <sys/resource.h>

namespace {

constexpr int kWindowWait = 30000;

// A private X server: the program's display, which a test can take away.
class XServer {
public:
    XServer()
    {
        process_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten",
                                "tcp", "-noreset"});
        if (process_.waitForReadyRead(20000))
            display_ = ":" + QString::fromLatin1(process_.readLine().trimmed());
    }
    ~XServer() { stop(); }
    const QString& display() const { return display_; }
    void stop()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    QString display_;
};

// One copy of the program in a folder of its own, beside its collection:
// it finds the collection beside the executable.
class Program {
public:
    explicit Program(const QString& folder) : folder_(folder)
    {
        exe_ = folder + "/brimvale";
        if (!QFileInfo::exists(exe_)) QFile::copy(BRIMVALE_EXE, exe_);
    }
    QString collection() const { return folder_ + "/COCKTAILS.GDB"; }
    // The program's settings name a collection on a server.
    void useCollection(const QString& path) const
    {
        QFile ini(folder_ + "/Brimvale.ini");
        if (!ini.open(QIODevice::WriteOnly)) return;
        ini.write(("[Base]\nUtilisateur=sysdba\nMotDePasse=vermouths\nCollection=" + path + "\n")
                      .toUtf8());
    }

    // No file of the program may be written past this many bytes (as a
    // session's "ulimit -f" sets); 0 for no limit.
    void setFileSizeLimit(rlim_t bytes) { fileSizeLimit_ = bytes; }

    bool start(const XServer& x)
    {
        display_ = x.display();
        const rlim_t limit = fileSizeLimit_;
        process_.setChildProcessModifier([limit] {
            if (!limit) return;
            const rlimit r{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("FIREBIRD_LOCK"); // the program chooses its collection's own
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(exe_, {});
        return process_.waitForStarted(10000);
    }
    qint64 pid() const { return process_.processId(); }
    void signal(int s) const { ::kill(pid_t(pid()), s); }

    // Milliseconds the process took to end, or -1 when it still runs.
    qint64 waitForEnd(int ms)
    {
        // (one that ended by itself while the test waited has ended)
        if (process_.state() == QProcess::NotRunning) return 0;
        QElapsedTimer t;
        t.start();
        if (!process_.waitForFinished(ms)) return -1;
        return t.elapsed();
    }
    int exitCode() const { return process_.exitCode(); }
    bool crashed() const { return process_.exitStatus() == QProcess::CrashExit; }
    ~Program()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
        // nor the backup it left to a process of its own
        QFile running(folder_ + "/Sauvegardes/.sauvegarde-en-cours");
        if (running.open(QIODevice::ReadOnly) && ::flock(running.handle(), LOCK_SH | LOCK_NB) != 0)
            if (const qint64 pid = running.readAll().trimmed().toLongLong(); pid > 1) {
                ::kill(pid_t(pid), SIGKILL);
                ::flock(running.handle(), LOCK_SH);
            }
    }

    // xdotool on the program's display.
    QString xdo(const QStringList& args, int ms = 10000) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        p.setProcessEnvironment(env);
        p.start("xdotool", args);
        if (!p.waitForFinished(ms)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The visible window with exactly this caption, waited for.
    QString window(const QString& caption) const
    {
        const QString id = xdo({"search", "--sync", "--onlyvisible", "--name",
                                "^" + QRegularExpression::escape(caption) + "$"},
                               kWindowWait);
        // shown is not yet ready for keys: give it the time to take the focus
        QTest::qWait(400);
        return id.section('\n', 0, 0);
    }
    // Waits until exactly `count` visible windows have this caption.
    bool windowsShown(const QString& caption, int count) const
    {
        for (int i = 0; i < 100; ++i) {
            const QString ids = xdo({"search", "--onlyvisible", "--name",
                                     "^" + QRegularExpression::escape(caption) + "$"});
            if (ids.split('\n', Qt::SkipEmptyParts).size() == count) {
                QTest::qWait(400);
                return true;
            }
            QTest::qWait(100);
        }
        return false;
    }
    bool windowGone(const QString& caption) const
    {
        for (int i = 0; i < 100 && windowShown(caption); ++i)
            QTest::qWait(100);
        return !windowShown(caption);
    }
    void focus(const QString& id) const
    {
        xdo({"windowfocus", id});
        QTest::qWait(400); // the keys that follow go to it
    }
    bool windowShown(const QString& caption) const
    {
        return !xdo({"search", "--onlyvisible", "--name",
                     "^" + QRegularExpression::escape(caption) + "$"})
                    .isEmpty();
    }
    QRect geometry(const QString& id) const
    {
        QRect r;
        for (const QString& line : xdo({"getwindowgeometry", "--shell", id}).split('\n')) {
            const QString value = line.section('=', 1);
            if (line.startsWith("X=")) r.moveLeft(value.toInt());
            if (line.startsWith("Y=")) r.moveTop(value.toInt());
            if (line.startsWith("WIDTH=")) r.setWidth(value.toInt());
            if (line.startsWith("HEIGHT=")) r.setHeight(value.toInt());
        }
        return r;
    }
    void click(QPoint at, int clicks = 1) const
    {
        xdo({"mousemove", QString::number(at.x()), QString::number(at.y())});
        xdo({"click", "--repeat", QString::number(clicks), "--delay", "80", "1"});
    }
    // Real key presses go to the window that has the focus.
    void keys(const QStringList& keys) const { xdo(QStringList{"key", "--delay", "60"} + keys); }
    void type(const QString& text) const { xdo({"type", "--delay", "40", text}); }

private:
    QString folder_;
    QString exe_;
    QString display_;
    QProcess process_;
    rlim_t fileSizeLimit_ = 0;
};

void exec(db::Attachment& a, db::Transaction& t, const QString& sql)
{
    db::Statement s(a, sql);
    s.execute(t);
}

// A collection with one family and one cocktail.
void writeCollection(const QString& path)
{
    mkdb::createDatabase(path, "sysdba", "vermouths");
    db::Attachment a;
    a.connect(path, "sysdba", "vermouths");
    db::Transaction t;
    t.start(a);
    exec(a, t, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, 'Apéritifs')");
    exec(a, t,
         "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, QUALITE, DIFFICULTE) "
         "values (1, 1, 'Americano', 1, 1)");
    t.commit();
}

// Stored search texts for `count` cocktails more, as a run of the program
// leaves them: the next run reads them all into its index as it starts.
void addStoredTexts(const QString& path, int count)
{
    db::Attachment a;
    a.connect(path, "sysdba", "vermouths");
    db::Transaction t;
    t.start(a);
    db::Statement s(a, "insert into RECHERCHE (IDRECETTE, IDFAMILLE, QUALITE, DIFFICULTE, "
                       "NUMERO, TEXTE) values (:K, 1, 1, 1, 0, :T)");
    for (int i = 0; i < count; ++i) {
        s.setParam("K", double(1000 + i));
        s.setParam("T", QStringLiteral("Cocktail %1\x1FPour 1 verre\x1F\x1F"
                                       "4 cl de rhum, 2 cl de jus de citron vert\x1FSecouer %1")
                            .arg(i));
        s.execute(t);
    }
    t.commit();
}

QString cocktailName(const QString& path)
{
    db::Attachment a;
    a.connect(path, "sysdba", "vermouths");
    db::Transaction t;
    t.start(a);
    db::Statement s(a, "select DESCRIPTION from RECETTES where IDRECETTE = 1");
    s.execute(t);
    return s.fetch() ? s.value(0).toString() : QString();
}

// From the main window to the card of the one cocktail, then a confirmed
// change of its name ("Americano ok"), then the card open again with more
// typed into the name and not confirmed.
bool confirmThenStartTyping(const Program& p)
{
    const QString main = p.window("Brimvale");
    if (main.isEmpty()) return false;
    const QRect m = p.geometry(main);
    const int menuBar = m.height() - 443;
    p.click(m.topLeft() + QPoint(107 + 27, menuBar + 7 + 32)); // the "Gestion" picture button
    const QString manage = p.window("Gestion des cocktails");
    if (manage.isEmpty()) return false;
    const QPoint firstRow = p.geometry(manage).topLeft() + QPoint(13 + 120, 80 + 28);

    p.click(firstRow, 2);
    if (p.window("Fiche Recettes").isEmpty()) return false;
    p.keys({"End"});
    p.type(" ok");
    p.keys({"alt+o"});
    for (int i = 0; i < 100 && p.windowShown("Fiche Recettes"); ++i)
        QTest::qWait(100);
    if (p.windowShown("Fiche Recettes")) return false;

    p.click(firstRow, 2);
    if (p.window("Fiche Recettes").isEmpty()) return false;
    p.keys({"End"});
    p.type(" brouillon");
    QTest::qWait(300);
    return true;
}

// "Quitter" in the main window, confirmed: the normal end of a run.
bool quit(const Program& p)
{
    const QString main = p.window("Brimvale");
    if (main.isEmpty()) return false;
    // On a loaded machine a click right after the window appears has been
    // seen to go unanswered; it is given again, and said, rather than the
    // backup cases failing on the click.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) qWarning("the click on Quitter was not answered: clicked again");
        const QRect m = p.geometry(main);
        const int menuBar = m.height() - 443;
        p.click(m.topLeft() + QPoint(11 + 27, menuBar + 7 + 32)); // the "Quitter" picture button
        // (xdotool reads an escaped quote as an anchor: "." stands for it)
        if (p.xdo({"search", "--sync", "--onlyvisible", "--name", "^Quitter l.application$"},
                  kWindowWait / 3)
                .isEmpty())
            continue;
        QTest::qWait(400);
        p.keys({"alt+o"});
        return true;
    }
    return false;
}

QString backupFolder(const QString& collection)
{
    return QFileInfo(collection).path() + "/Sauvegardes";
}

// The backups made, each with its numbers.
QStringList backupsOf(const QString& collection)
{
    QStringList out;
    const QDir dir(backupFolder(collection));
    for (const QString& name : dir.entryList({"Sauvegarde *.fbk"}, QDir::Files, QDir::Name))
        if (QFileInfo(dir.filePath(name + ".info")).size() > 0) out << dir.filePath(name);
    return out;
}

// What a backup or its verification writes before it is done: hidden.
QStringList hiddenIn(const QString& collection)
{
    QStringList out;
    for (const QString& n :
         QDir(backupFolder(collection))
             .entryList({".Sauvegarde *", ".verification-*"},
                        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        out << n;
    return out;
}

QString pendingMark(const QString& collection)
{
    return backupFolder(collection) + "/.sauvegarde-a-faire";
}

// The process that makes a run's backup after the run: the number in its
// lock file while it holds the lock, 0 when none is at work.
qint64 backupProcessOf(const QString& collection)
{
    QFile file(backupFolder(collection) + "/.sauvegarde-en-cours");
    if (!file.open(QIODevice::ReadOnly)) return 0;
    if (::flock(file.handle(), LOCK_SH | LOCK_NB) == 0) return 0;
    return file.readAll().trimmed().toLongLong();
}

// Waits until no backup process is at work on the collection.
bool backupProcessEnded(const QString& collection, int ms)
{
    QElapsedTimer t;
    t.start();
    while (backupProcessOf(collection) != 0 && t.elapsed() < ms)
        QTest::qWait(50);
    return backupProcessOf(collection) == 0;
}

void notePendingChanges(const QString& collection)
{
    QDir().mkpath(backupFolder(collection));
    QFile mark(pendingMark(collection));
    QVERIFY(mark.open(QIODevice::WriteOnly));
}

// The name of the one cocktail in a backup, restored into a file of its own.
QString cocktailNameIn(const QString& backup)
{
    QTemporaryDir dir;
    const QString restored = dir.filePath("RESTAUREE.GDB");
    db::restoreDatabase(backup, restored, {"sysdba", "vermouths"});
    return cocktailName(restored);
}

// Cocktails with pictures of random bytes: a collection that takes a few
// seconds to back up.
void addPictures(const QString& path, int count)
{
    db::Attachment a;
    a.connect(path, "sysdba", "vermouths");
    db::Transaction t;
    t.start(a);
    db::Statement rec(a, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, IMAGE) "
                         "values (:K, 1, :D, :IMG)");
    QByteArray picture(16 * 1024, '\0');
    for (int i = 0; i < count; ++i) {
        for (qsizetype b = 0; b < picture.size(); b += 4) {
            const quint32 r = QRandomGenerator::global()->generate();
            memcpy(picture.data() + b, &r, 4);
        }
        rec.setParam("K", double(100 + i));
        rec.setParam("D", QStringLiteral("Zombie %1").arg(i));
        rec.setParam("IMG", db::Value(picture));
        rec.execute(t);
    }
    t.commit();
}

} // namespace

class TestEndOfRun : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_; // the lock folders of the programs started here

private slots:
    void initTestCase()
    {
        // The programs started here and this test find the same lock folders.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        qunsetenv("FIREBIRD_LOCK");
    }

    void signalEndsTheRunAsQuitterDoes_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM (logout)") << int(SIGTERM);
        QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
        QTest::newRow("SIGHUP (terminal gone)") << int(SIGHUP);
    }
    void signalEndsTheRunAsQuitterDoes()
    {
        QFETCH(int, signal);
        XServer x;
        QVERIFY(!x.display().isEmpty());
        QTemporaryDir folder;
        Program p(folder.path());
        writeCollection(p.collection());
        QVERIFY(p.start(x));
        QVERIFY(confirmThenStartTyping(p));

        p.signal(signal);
        const qint64 took = p.waitForEnd(5000);
        QVERIFY2(took >= 0, "the program did not end within 5 seconds");
        QVERIFY(!p.crashed());
        QCOMPARE(p.exitCode(), 0);
        // confirmed, and nothing of what was being typed
        QCOMPARE(cocktailName(p.collection()), QString("Americano ok"));
    }

    // Ended by the session in the first seconds of a run on a large
    // collection, while the search index is still being read: the thread
    // reading it stops before the engine closes, and the run ends as it
    // does otherwise.
    void signalWhileTheSearchIndexIsRead()
    {
        XServer x;
        QVERIFY(!x.display().isEmpty());
        QTemporaryDir folder;
        Program p(folder.path());
        writeCollection(p.collection());
        addStoredTexts(p.collection(), 60000);
        QVERIFY(p.start(x));
        QVERIFY(!p.window("Brimvale").isEmpty());

        p.signal(SIGTERM);
        const qint64 took = p.waitForEnd(5000);
        QVERIFY2(took >= 0, "the program did not end within 5 seconds");
        QVERIFY(!p.crashed());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(cocktailName(p.collection()), QString("Americano"));
    }

    void killedProgramKeepsWhatWasConfirmed()
    {
        XServer x;
        QTemporaryDir folder;
        Program p(folder.path());
        writeCollection(p.collection());
        QVERIFY(p.start(x));
        QVERIFY(confirmThenStartTyping(p));

        p.signal(SIGKILL);
        QVERIFY(p.waitForEnd(5000) >= 0);
        QCOMPARE(cocktailName(p.collection()), QString("Americano ok"));
    }

    void lostDisplayEndsTheProgram()
    {
        QTemporaryDir folder;
        Program p(folder.path());
        writeCollection(p.collection());
        {
            XServer x;
            QVERIFY(p.start(x));
            QVERIFY(confirmThenStartTyping(p));
            x.stop();
            QVERIFY2(p.waitForEnd(10000) >= 0, "the program did not end after losing its display");
        }
        QCOMPARE(cocktailName(p.collection()), QString("Americano ok"));

        // and the next start is not held up by anything the first one left
        XServer x;
        Program again(folder.path());
        QVERIFY(again.start(x));
        QVERIFY(!again.window("Brimvale").isEmpty());
        again.signal(SIGTERM);
        QVERIFY(again.waitForEnd(5000) >= 0);
        QCOMPARE(again.exitCode(), 0);
    }

    // A run that stored something and ended before its backup: the next
    // run backs it up, though it stores nothing itself.
    void runEndedBeforeItsBackupIsBackedUpByTheNext_data()
    {
        QTest::addColumn<int>("signal"); // 0: the display goes
        QTest::newRow("SIGTERM (logout)") << int(SIGTERM);
        QTest::newRow("SIGHUP (terminal gone)") << int(SIGHUP);
        QTest::newRow("SIGKILL") << int(SIGKILL);
        QTest::newRow("lost display") << 0;
    }
    void runEndedBeforeItsBackupIsBackedUpByTheNext()
    {
        QFETCH(int, signal);
        QTemporaryDir folder;
        Program p(folder.path());
        writeCollection(p.collection());
        {
            XServer x;
            QVERIFY(p.start(x));
            QVERIFY(confirmThenStartTyping(p));
            if (signal)
                p.signal(signal);
            else
                x.stop();
            QVERIFY(p.waitForEnd(10000) >= 0);
        }
        QCOMPARE(backupsOf(p.collection()), QStringList());

        XServer x;
        Program next(folder.path());
        QVERIFY(next.start(x));
        QVERIFY(quit(next));
        QVERIFY2(next.waitForEnd(60000) >= 0, "the next run did not end");
        QCOMPARE(next.exitCode(), 0);
        QVERIFY2(backupProcessEnded(p.collection(), 60000), "the backup did not end");
        const QStringList made = backupsOf(p.collection());
        QCOMPARE(made.size(), 1);
        QCOMPARE(cocktailNameIn(made[0]), QString("Americano ok"));
        QVERIFY(!QFileInfo::exists(pendingMark(p.collection())));
    }

    // "Quitter" ends the program at once: the verified backup is made
    // afterwards by a process of its own, which lets the collection's next
    // run find it, whole, with its numbers, and the mark gone.
    void quitLeavesTheBackupToAProcessOfItsOwn()
    {
        QTemporaryDir folder;
        Program p(folder.path());
        writeCollection(p.collection());
        addPictures(p.collection(), 300);
        notePendingChanges(p.collection()); // as a run that stored and was ended leaves
        XServer x;
        QVERIFY(p.start(x));
        QVERIFY(quit(p));
        QVERIFY2(p.waitForEnd(30000) >= 0, "the program did not end");
        QVERIFY(!p.crashed());
        QCOMPARE(p.exitCode(), 0);
        const qint64 backupProcess = backupProcessOf(p.collection());
        QVERIFY2(backupProcess > 0, "the program ended without leaving its backup to a process");
        QVERIFY(backupProcess != p.pid());
        QVERIFY2(backupProcessEnded(p.collection(), 120000), "the backup did not end");
        const QStringList made = backupsOf(p.collection());
        QCOMPARE(made.size(), 1);
        QCOMPARE(cocktailNameIn(made[0]), QString("Americano"));
        QVERIFY(!QFileInfo::exists(pendingMark(p.collection())));
        QCOMPARE(hiddenIn(p.collection()), QStringList());
    }

    // The backup process ended while it writes the backup: by a signal, or
    // by the next run, which needs the collection. The mark stays; the next
    // start removes what was left, and that run's end makes the backup.
    void backupEndedHalfWay_data()
    {
        QTest::addColumn<int>("signal"); // 0: the next run is started
        QTest::newRow("SIGKILL") << int(SIGKILL);
        QTest::newRow("SIGTERM (logout)") << int(SIGTERM);
        QTest::newRow("the next run starts") << 0;
    }
    void backupEndedHalfWay()
    {
        QFETCH(int, signal);
        QTemporaryDir folder;
        Program p(folder.path());
        writeCollection(p.collection());
        addPictures(p.collection(), 1500);
        notePendingChanges(p.collection());
        XServer x;
        QVERIFY(p.start(x));
        QVERIFY(quit(p));
        QVERIFY(p.waitForEnd(30000) >= 0);
        const qint64 backupProcess = backupProcessOf(p.collection());
        QVERIFY(backupProcess > 0);
        for (int i = 0; i < 600 && hiddenIn(p.collection()).isEmpty(); ++i)
            QTest::qWait(20);
        // held half-way, so that it is half-way when it is ended
        ::kill(pid_t(backupProcess), SIGSTOP);
        QVERIFY2(!hiddenIn(p.collection()).isEmpty(), "no backup seen under way");
        QVERIFY(backupsOf(p.collection()).isEmpty());

        Program next(folder.path());
        if (signal) {
            ::kill(pid_t(backupProcess), signal);
            ::kill(pid_t(backupProcess), SIGCONT);
            QVERIFY(backupProcessEnded(p.collection(), 10000));
            QVERIFY(!hiddenIn(p.collection()).isEmpty());
            QVERIFY(QFileInfo::exists(pendingMark(p.collection())));
            QCOMPARE(backupsOf(p.collection()), QStringList());
            QVERIFY(next.start(x));
        } else {
            QVERIFY(next.start(x));
        }
        QVERIFY(!next.window("Brimvale").isEmpty());
        QCOMPARE(backupProcessOf(p.collection()), 0);
        QCOMPARE(hiddenIn(p.collection()), QStringList());
        QCOMPARE(backupsOf(p.collection()), QStringList());
        QVERIFY(QFileInfo::exists(pendingMark(p.collection())));

        QVERIFY(quit(next));
        QVERIFY2(next.waitForEnd(30000) >= 0, "the next run did not end");
        QCOMPARE(next.exitCode(), 0);
        QVERIFY2(backupProcessEnded(p.collection(), 120000), "the backup did not end");
        const QStringList made = backupsOf(p.collection());
        QCOMPARE(made.size(), 1);
        QCOMPARE(cocktailNameIn(made[0]), QString("Americano"));
        QCOMPARE(hiddenIn(p.collection()), QStringList());
        QVERIFY(!QFileInfo::exists(pendingMark(p.collection())));
    }

    // Under a file-size limit, a write past it is an error the program
    // reports in a message, not a signal that ends it.
    void fileSizeLimit_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("at start-up") << "start";
        QTest::newRow("verifying the end-of-run backup") << "verify";
    }
    void fileSizeLimit()
    {
        QFETCH(QString, when);
        QTemporaryDir folder;
        Program p(folder.path());
        writeCollection(p.collection());
        XServer x;
        if (when == "start") {
            p.setFileSizeLimit(400 * 1024);
            QVERIFY(p.start(x));
            const QString box = p.window("Brimvale");
            QVERIFY(!box.isEmpty());
            QVERIFY(p.geometry(box).width() < 688); // a message, not the main window
            p.xdo({"windowfocus", box});
            p.keys({"Return"});
            QVERIFY(p.waitForEnd(10000) >= 0);
            QVERIFY(!p.crashed());
            QCOMPARE(p.exitCode(), 1);
            return;
        }
        addPictures(p.collection(), 150);
        // the backup fits under the limit; its verification, a database as
        // large as the collection, does not
        const qint64 collectionBytes = QFileInfo(p.collection()).size();
        QTemporaryDir measure;
        db::backupDatabase(p.collection(), measure.filePath("mesure.fbk"), {"sysdba", "vermouths"});
        const qint64 backupBytes = QFileInfo(measure.filePath("mesure.fbk")).size();
        QVERIFY(backupBytes + 256 * 1024 < collectionBytes);
        notePendingChanges(p.collection());
        p.setFileSizeLimit(rlim_t(backupBytes + 128 * 1024));
        QVERIFY(p.start(x));
        QVERIFY(quit(p));
        QVERIFY(p.waitForEnd(30000) >= 0);
        QVERIFY(!p.crashed());
        // the backup process, under the same limit, says why it failed
        const QString box = p.window("Brimvale");
        QVERIFY(!box.isEmpty());
        QVERIFY(p.geometry(box).width() < 688);
        p.xdo({"windowfocus", box});
        p.keys({"Return"});
        QVERIFY(backupProcessEnded(p.collection(), 10000));
        QCOMPARE(backupsOf(p.collection()), QStringList());
        QCOMPARE(hiddenIn(p.collection()), QStringList());
        QVERIFY(QFileInfo::exists(pendingMark(p.collection())));
    }

    // The server of the collection goes while a card is open: Ok tells it in
    // a box and keeps the card. Then either the server comes back and Ok
    // stores what was typed, or it stays away and Annuler, Fermer and
    // Quitter end the run cleanly; either way the program ends with status 0
    // and without a crash.
    void lostServerWhileACardIsOpen_data()
    {
        QTest::addColumn<bool>("serverBack");
        QTest::newRow("the server comes back: Ok stores the card") << true;
        QTest::newRow("the server stays away: the run ends cleanly") << false;
    }
    void lostServerWhileACardIsOpen()
    {
        QFETCH(bool, serverBack);
        FirebirdServer server;
        XServer x;
        QVERIFY(!x.display().isEmpty());
        QTemporaryDir folder;
        Program p(folder.path());
        const QString path = server.pathOf(p.collection());
        writeCollection(path);
        p.useCollection(path);
        QVERIFY(p.start(x));
        QVERIFY(confirmThenStartTyping(p));

        server.stop();
        p.keys({"alt+o"});
        QVERIFY2(p.windowsShown("Brimvale", 2), "no box about the lost connection");
        p.keys({"Return"});
        QVERIFY(p.windowsShown("Brimvale", 1));
        const QString card = p.window("Fiche Recettes");
        QVERIFY(!card.isEmpty());
        p.focus(card);
        if (serverBack) {
            server.start();
            p.keys({"alt+o"});
        } else {
            p.keys({"alt+a"});
        }
        QVERIFY(p.windowGone("Fiche Recettes"));
        const QString manage = p.window("Gestion des cocktails");
        QVERIFY(!manage.isEmpty());
        p.focus(manage);
        p.keys({"alt+f"});
        QVERIFY(p.windowGone("Gestion des cocktails"));
        const QString main = p.window("Brimvale");
        QVERIFY(!main.isEmpty());
        p.focus(main);
        p.keys({"alt+q"});
        // (the apostrophe, escaped, would be an anchor to xdotool's regex)
        const QString quitter =
            p.xdo({"search", "--sync", "--onlyvisible", "--name", "^Quitter l.application$"},
                  kWindowWait)
                .section('\n', 0, 0);
        QVERIFY(!quitter.isEmpty());
        p.focus(quitter);
        p.keys({"alt+o"});
        QVERIFY2(p.waitForEnd(15000) >= 0, "the program did not end");
        QVERIFY(!p.crashed());
        QCOMPARE(p.exitCode(), 0);

        server.start();
        QCOMPARE(cocktailName(path),
                 serverBack ? QString("Americano ok brouillon") : QString("Americano ok"));
    }

    // Another process keeps the lock files of one collection locked, as a
    // wedged copy of the program would.
    void lockFilesHeldByAnotherProcess_data()
    {
        QTest::addColumn<bool>("sameCollection");
        QTest::newRow("the same collection: a message after a while, then the end") << true;
        QTest::newRow("another collection: not held up") << false;
    }
    void lockFilesHeldByAnotherProcess()
    {
        QFETCH(bool, sameCollection);
        QTemporaryDir folder, otherFolder;
        Program p(folder.path());
        writeCollection(p.collection());
        const QString held =
            sameCollection ? p.collection() : otherFolder.filePath("COCKTAILS.GDB");
        const QString lockFolder = db::lockFolderFor(held);
        QVERIFY(QDir().mkpath(lockFolder));
        QProcess holder;
        holder.start("flock", {"-x", lockFolder + "/fb_init", "cat"}); // until its input closes
        QVERIFY(holder.waitForStarted());
        for (int i = 0; i < 50 && !QFileInfo::exists(lockFolder + "/fb_init"); ++i)
            QTest::qWait(100);

        XServer x;
        QVERIFY(p.start(x));
        QElapsedTimer t;
        t.start();
        if (sameCollection) {
            // the start-up message, in place of the main window
            const QString box = p.window("Brimvale");
            QVERIFY(!box.isEmpty());
            QVERIFY2(t.elapsed() > 5000, "the message came before the wait");
            QVERIFY(p.geometry(box).width() < 688);
            p.xdo({"windowfocus", box});
            p.keys({"Return"});
            QVERIFY(p.waitForEnd(8000) >= 0);
            QCOMPARE(p.exitCode(), 1);
        } else {
            const QString main = p.window("Brimvale");
            QVERIFY(!main.isEmpty());
            QCOMPARE(p.geometry(main).width(), 688);
            p.signal(SIGTERM);
            QVERIFY(p.waitForEnd(5000) >= 0);
            QCOMPARE(p.exitCode(), 0);
        }
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
    }
};

QTEST_GUILESS_MAIN(TestEndOfRun)
#include "tst_endofrun.moc"
