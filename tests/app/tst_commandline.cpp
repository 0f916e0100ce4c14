// The command lines of brimvale and brimvale-mkdb, run as the processes a
// user starts: the help and the version without a display, refused lines
// with status 2, a collection named for one run, and runs that print nothing
// and leave no lock folder behind.
#include "support/FirebirdServer.h"
#include "toolkit/db/Client.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

struct Ended {
    int status = -1;
    QString out;
    QString err;
};

// The environment of a session without a runtime folder, whose temporary
// folder is `tmp` (when given).
QProcessEnvironment sessionWithoutRuntimeFolder(const QString& tmp = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    env.remove("FIREBIRD_LOCK");
    env.remove("BRIMVALE_PASSWORD");
    if (!tmp.isEmpty()) env.insert("TMPDIR", tmp);
    return env;
}

Ended run(const QString& program, const QStringList& args, const QProcessEnvironment& env,
          const QString& workingFolder = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    Ended e;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        e.err = "did not end";
        return e;
    }
    e.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.out = QString::fromUtf8(p.readAllStandardOutput());
    e.err = QString::fromUtf8(p.readAllStandardError());
    return e;
}

QString executable(const QString& name)
{
    return name == "brimvale" ? QStringLiteral(BRIMVALE_EXE) : QStringLiteral(MKDB_EXE);
}

// The lock folder the programs started with `tmp` as their temporary folder
// and no runtime folder use for `collection`.
QString lockFolderUnder(const QString& tmp, const QString& collection)
{
    const QByteArray oldTmp = qgetenv("TMPDIR");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString folder = db::lockFolderFor(collection);
    qputenv("TMPDIR", oldTmp);
    if (!oldRuntime.isEmpty()) qputenv("XDG_RUNTIME_DIR", oldRuntime);
    return folder;
}

// A private X server for the program's window.
class XServer {
public:
    XServer()
    {
        process_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten",
                                "tcp", "-noreset"});
        if (process_.waitForReadyRead(20000))
            display_ = ":" + QString::fromLatin1(process_.readLine().trimmed());
    }
    ~XServer()
    {
        process_.terminate();
        process_.waitForFinished(10000);
    }
    const QString& display() const { return display_; }

private:
    QProcess process_;
    QString display_;
};

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // --help and --version are answered on standard output before anything
    // else: no display is needed (the platform named has none to open).
    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out"); // "help": the program's help
        QTest::newRow("brimvale --help") << "brimvale" << QStringList{"--help"} << "help";
        QTest::newRow("brimvale -h") << "brimvale" << QStringList{"-h"} << "help";
        QTest::newRow("brimvale -h with a collection")
            << "brimvale" << QStringList{"COCKTAILS.GDB", "-h"} << "help";
        QTest::newRow("brimvale --version")
            << "brimvale" << QStringList{"--version"} << "Brimvale " BRIMVALE_VERSION "\n";
        QTest::newRow("brimvale-mkdb --help") << "brimvale-mkdb" << QStringList{"--help"} << "help";
        QTest::newRow("brimvale-mkdb -h") << "brimvale-mkdb" << QStringList{"-h"} << "help";
        QTest::newRow("brimvale-mkdb --help-all")
            << "brimvale-mkdb" << QStringList{"--help-all"} << "help";
        QTest::newRow("brimvale-mkdb --version")
            << "brimvale-mkdb" << QStringList{"--version"}
            << "brimvale-mkdb (Brimvale) " BRIMVALE_VERSION "\n";
    }
    void helpAndVersion()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        QProcessEnvironment env = sessionWithoutRuntimeFolder();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "xcb");
        const Ended e = run(executable(program), args, env);
        QCOMPARE(e.err, QString());
        QCOMPARE(e.status, 0);
        if (out != "help") {
            QCOMPARE(e.out, out);
            return;
        }
        QVERIFY2(e.out.startsWith("Utilisation : " + program + " "), qPrintable(e.out));
        // every word the user reads is French: none of Qt's own texts
        for (const char* english : {"Usage", "Displays", "Options:", "Arguments:", "version info"})
            QVERIFY2(!e.out.contains(english), english);
        QVERIFY(e.out.contains("Options :\n"));
        QVERIFY(e.out.contains("Codes de retour :\n"));
    }

    // A line the program does not understand: a French error and the help on
    // standard error, nothing on standard output, status 2, nothing started
    // (no display either) and nothing written.
    void refusedLine_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("brimvale, unknown option") << "brimvale" << QStringList{"--frobnicate"}
                                                  << "brimvale : option inconnue « --frobnicate ».";
        QTest::newRow("brimvale, Qt's own option")
            << "brimvale" << QStringList{"-platform", "offscreen"}
            << "brimvale : option inconnue « -platform ».";
        QTest::newRow("brimvale, unknown option after the collection")
            << "brimvale" << QStringList{"NEUF.GDB", "-x"} << "brimvale : option inconnue « -x ».";
        QTest::newRow("brimvale, two collections")
            << "brimvale" << QStringList{"NEUF.GDB", "AUTRE.GDB"}
            << "brimvale : une seule collection à la fois (« NEUF.GDB » et « AUTRE.GDB »).";
        QTest::newRow("brimvale, an empty path")
            << "brimvale" << QStringList{""} << "brimvale : le chemin de la collection est vide.";
        QTest::newRow("brimvale-mkdb, unknown option")
            << "brimvale-mkdb" << QStringList{"--frobnicate", "NEUF.GDB"}
            << "brimvale-mkdb : option inconnue « --frobnicate ».";
        QTest::newRow("brimvale-mkdb, --user without its name")
            << "brimvale-mkdb" << QStringList{"NEUF.GDB", "--user"}
            << "brimvale-mkdb : l'option « --user » demande une valeur.";
        QTest::newRow("brimvale-mkdb, no collection")
            << "brimvale-mkdb" << QStringList{"--sample"}
            << "brimvale-mkdb : aucune collection à écrire n'est nommée.";
        QTest::newRow("brimvale-mkdb, two collections")
            << "brimvale-mkdb" << QStringList{"NEUF.GDB", "AUTRE.GDB"}
            << "brimvale-mkdb : une seule collection à la fois.";
    }
    void refusedLine()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        QTemporaryDir work;
        QProcessEnvironment env = sessionWithoutRuntimeFolder(work.path());
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "xcb");
        const Ended help = run(executable(program), {"--help"}, env);
        QCOMPARE(help.status, 0);
        const Ended e = run(executable(program), args, env, work.path());
        QCOMPARE(e.status, 2);
        QCOMPARE(e.out, QString());
        QCOMPARE(e.err, error + "\n\n" + help.out);
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // "brimvale CHEMIN" opens that collection for the run, in place of the
    // settings' one (here missing), as the program starts: a path of this
    // machine from the current folder, or a server's path as typed. A file
    // not there yet is offered to be created when its folder exists.
    void collectionNamedForTheRun_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("workingFolder"); // below the test's root
        QTest::addColumn<QString>("expected");      // %1: the root, %2: the server's path
        QTest::newRow("no collection named: the settings' one")
            << QStringList{} << "cave"
            << "failed\nmessage: Impossible de trouver : %1/programme/COCKTAILS.GDB.";
        QTest::newRow("an absolute path") << QStringList{"%1/cave/Ma cave.gdb"} << "programme"
                                          << "opened\ncollection: %1/cave/Ma cave.gdb";
        QTest::newRow("a path from the current folder")
            << QStringList{"Ma cave.gdb"} << "cave"
            << "opened\ncollection: %1/cave/Ma cave.gdb";
        QTest::newRow("a path through the folder above")
            << QStringList{"../Ma cave.gdb"} << "cave/sous-dossier"
            << "opened\ncollection: %1/cave/Ma cave.gdb";
        QTest::newRow("a path that starts with a dash, after --")
            << QStringList{"--", "-cave.gdb"} << "cave"
            << "opened\ncollection: %1/cave/-cave.gdb";
        QTest::newRow("a collection on a server") << QStringList{"%2"} << "cave"
                                                  << "opened\ncollection: %2";
        QTest::newRow("a new file in a folder that exists: offered")
            << QStringList{"NOUVELLE.GDB"} << "cave"
            << "failed\nwindow: FrmNouvelleCollection";
        QTest::newRow("a file in a folder that does not exist")
            << QStringList{"absent/NOUVELLE.GDB"} << "cave"
            << "failed\nmessage: Impossible de trouver : %1/cave/absent/NOUVELLE.GDB.";
    }
    void collectionNamedForTheRun()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, workingFolder);
        QFETCH(QString, expected);
        QTemporaryDir root;
        for (const char* d : {"programme", "cave/sous-dossier", "tmp"})
            QVERIFY(QDir(root.path()).mkpath(d));
        // the settings give the user and the password, not the collection
        QFile ini(root.filePath("programme/Brimvale.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Base]\nUtilisateur=sysdba\nMotDePasse=vermouths\n");
        ini.close();
        const QProcessEnvironment env = sessionWithoutRuntimeFolder(root.filePath("tmp"));
        for (const char* file : {"Ma cave.gdb", "-cave.gdb"}) {
            const Ended made = run(MKDB_EXE, {"--", file}, env, root.filePath("cave"));
            QVERIFY2(made.status == 0, qPrintable(made.err));
        }
        QString serverPath;
        if (args.join(' ').contains("%2")) {
            FirebirdServer& server = FirebirdServer::shared();
            serverPath = server.pathOf(root.filePath("cave/PARTAGE.GDB"));
            QProcessEnvironment withPassword = env;
            withPassword.insert("BRIMVALE_PASSWORD", FirebirdServer::password());
            const Ended made = run(MKDB_EXE, {serverPath}, withPassword);
            QVERIFY2(made.status == 0, qPrintable(made.err));
        }
        for (QString& a : args)
            a.replace("%1", root.path()).replace("%2", serverPath);

        QProcessEnvironment probeEnv = env;
        probeEnv.insert("QT_QPA_PLATFORM", "offscreen");
        const Ended e = run(STARTUP_PROBE, QStringList{root.filePath("programme")} + args, probeEnv,
                            root.filePath(workingFolder));
        QCOMPARE(e.out.trimmed(),
                 QString(expected).replace("%1", root.path()).replace("%2", serverPath));
        QVERIFY(!QFileInfo::exists(root.filePath("cave/NOUVELLE.GDB")));
    }

    // The real program on a named collection, on a display, in a session
    // without a runtime folder: it opens that collection (its lock folder is
    // in use), prints nothing, ends on SIGTERM with status 0 and leaves no
    // lock folder.
    void realRunIsQuietAndLeavesNoLockFolder()
    {
        QTemporaryDir root;
        for (const char* d : {"programme", "cave", "tmp"})
            QVERIFY(QDir(root.path()).mkpath(d));
        const QString tmp = root.filePath("tmp");
        const QProcessEnvironment env = sessionWithoutRuntimeFolder(tmp);
        const QString collection = root.filePath("cave/COCKTAILS.GDB");
        const Ended made = run(MKDB_EXE, {"--sample", "COCKTAILS.GDB"}, env, root.filePath("cave"));
        QCOMPARE(made.err, QString());
        QCOMPARE(made.status, 0);
        QCOMPARE(made.out, collection + "\n");
        const QString lockFolder = lockFolderUnder(tmp, collection);
        QVERIFY2(!QFileInfo::exists(lockFolder), "brimvale-mkdb left its lock folder");

        // a copy of its own: its settings and files beside it, none there
        const QString exe = root.filePath("programme/brimvale");
        QVERIFY(QFile::copy(BRIMVALE_EXE, exe));
        XServer x;
        QVERIFY(!x.display().isEmpty());
        QProcess p;
        QProcessEnvironment programEnv = env;
        programEnv.insert("QT_QPA_PLATFORM", "xcb");
        programEnv.insert("DISPLAY", x.display());
        p.setProcessEnvironment(programEnv);
        p.setWorkingDirectory(root.filePath("cave"));
        p.start(exe, {"COCKTAILS.GDB"});
        QVERIFY(p.waitForStarted());
        // the engine has the collection open once its lock table is there
        QTRY_VERIFY_WITH_TIMEOUT(
            p.state() != QProcess::Running ||
                !QDir(lockFolder).entryList({"fb_lock_*"}, QDir::Files).isEmpty(),
            60000);
        QCOMPARE(p.state(), QProcess::Running);
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(!QFileInfo::exists(lockFolder), qPrintable(lockFolder));
        // nothing was written beside the program: the collection was the named one
        QCOMPARE(QDir(root.filePath("programme")).entryList(QDir::Files), QStringList{"brimvale"});
    }

    // brimvale-mkdb that cannot write its collection leaves no lock folder
    // either.
    void failedMkdbLeavesNoLockFolder_data()
    {
        QTest::addColumn<QString>("path"); // below the test's root
        QTest::newRow("existing file") << "cave/COCKTAILS.GDB";
        QTest::newRow("missing folder") << "absent/COCKTAILS.GDB";
    }
    void failedMkdbLeavesNoLockFolder()
    {
        QFETCH(QString, path);
        QTemporaryDir root;
        for (const char* d : {"cave", "tmp"})
            QVERIFY(QDir(root.path()).mkpath(d));
        QFile existing(root.filePath("cave/COCKTAILS.GDB"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        const QString tmp = root.filePath("tmp");
        const Ended e =
            run(MKDB_EXE, {root.filePath(path)}, sessionWithoutRuntimeFolder(tmp), root.path());
        QCOMPARE(e.status, 1);
        QVERIFY(e.err.startsWith("brimvale-mkdb : "));
        QVERIFY(!QFileInfo::exists(lockFolderUnder(tmp, root.filePath(path))));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
