// The main window: start-up on good and bad collection files, the commit
// after the management window, the quit confirmation, the note window, help
// and the web addresses.
#include "app/Main.h"
#include "app/Note.h"
#include "app/Quitter.h"
#include "controls/MyButton.h"
#include "data/DataModule.h"
#include "manage/TableauRecettes.h"
#include "mkdb/Schema.h"
#include "support/FakeUi.h"
#include "support/FirebirdServer.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Statement.h"
#include "toolkit/dbctrls/RichEdit.h"

#include <memory>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QToolButton>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// Presses the left button at the control's centre, found as half its width and height, so an 80×24
// button is clicked at (40, 12). A click there lands inside the control whatever its size.
void click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, {},
                      QPoint(control->width() / 2, control->height() / 2));
}

// A menu command as the user runs it: from the event loop, so an error it
// raises ends in the error box.
void run(QAction* action)
{
    // A queued invocation only posts the trigger. processEvents on the next line delivers it
    // before run returns, so the caller can check its effects right away.
    QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

// The program's folder, as the main window sees it, for one test.
struct ProgramFolder {
    // The temporary folder is removed with the struct, after the destructor body has reset the
    // program folder. No later test is left pointing at a deleted path.
    QTemporaryDir dir;
    ProgramFolder() { ui::Application::setProgramFolder(dir.path()); }
    // An empty string resets the setting, so a test that builds no ProgramFolder does not inherit
    // the last one's path.
    ~ProgramFolder() { ui::Application::setProgramFolder(QString()); }
    QString file(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        // A failed QVERIFY here leaves only this helper. The failure is still recorded, so the
        // calling test fails, but it keeps running.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// Uses its own attachment and transaction, apart from the program's. It therefore counts only rows
// already committed, which is how the tests tell committed work from work still pending in the
// program's transaction.
int countFamilies(const QString& path)
{
    db::Attachment a;
    a.connect(path, "sysdba", "vermouths");
    db::Transaction t;
    t.start(a);
    db::Statement s(a, "select count(*) from FAMILLE");
    s.execute(t);
    s.fetch();
    return int(s.value(0).toInt());
}

// A family written in the program's open transaction, not through its lists.
void insertFamily(double key, const QString& name)
{
    // Runs on DM->IBDatabase inside DM->IBTransaction and does not commit. The row stays invisible
    // to countFamilies until the program itself commits that transaction.
    db::Statement s(DM->IBDatabase, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (:K, :N)");
    s.setParam("K", key);
    s.setParam("N", name);
    s.execute(DM->IBTransaction);
}

} // namespace

// Each test function gets a fresh FakeUi and TDM from init, and cleanup destroys them after
// checking that nothing unplanned reached the fake.
class TestMain : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeUi> fake;
    // Some tests reset and recreate it in the middle to release the collection file; cleanup then
    // finds a live one to destroy.
    std::unique_ptr<TDM> dm;

private slots:
    void init()
    {
        fake = std::make_unique<FakeUi>();
        // Created after the fake and destroyed before it in cleanup, in the reverse order of
        // creation.
        dm = std::make_unique<TDM>();
    }
    void cleanup()
    {
        // Fails the test if the fake recorded anything in its unexpected list, with the entries
        // joined by commas as the failure text.
        QVERIFY2(fake->unexpected.isEmpty(), qPrintable(fake->unexpected.join(", ")));
        dm.reset();
        fake.reset();
    }

    // An installed program (share/brimvale beside its bin folder) starting
    // for the first time offers to create the user's collection.
    void firstStartOfTheInstalledProgram_data()
    {
        QTest::addColumn<QString>("button");
        // The other values are the family counts the made collection must hold: 0 for the empty
        // one and 8 for the samples.
        QTest::addColumn<int>("families"); // -1: no collection made
        QTest::newRow("Annuler ends the program") << "BtnAnnuler" << -1;
        QTest::newRow("an empty collection") << "BtnVide" << 0;
        QTest::newRow("the sample collection") << "BtnExemples" << 8;
    }
    void firstStartOfTheInstalledProgram()
    {
        QFETCH(QString, button);
        QFETCH(int, families);
        // Lays out an installed tree: bin as the program folder and share/brimvale holding the
        // settings file copied from the resources.
        QTemporaryDir prefix;
        QVERIFY(QDir().mkpath(prefix.path() + "/bin"));
        QVERIFY(QDir().mkpath(prefix.path() + "/share/brimvale"));
        QVERIFY(QFile::copy(QFINDTESTDATA("../../resources/Brimvale.ini"),
                            prefix.path() + "/share/brimvale/Brimvale.ini"));
        ui::Application::setProgramFolder(prefix.path() + "/bin");
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        // Points XDG_DATA_HOME inside the prefix, so the collection is expected at
        // prefix/data/brimvale/COCKTAILS.GDB and no real user folder is touched.
        qputenv("XDG_DATA_HOME", QFile::encodeName(prefix.path() + "/data"));
        // The guard restores the program folder and the variable even when a QCOMPARE returns from
        // the test early.
        auto restore = qScopeGuard([&] {
            ui::Application::setProgramFolder(QString());
            // An empty earlier value covers both unset and set-but-empty; either way the variable
            // is removed.
            if (oldData.isEmpty())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", oldData);
        });
        const QString path = prefix.path() + "/data/brimvale/COCKTAILS.GDB";
        // The answer checks that the new-collection dialog is the one shown, then clicks the
        // button named by the row.
        fake->answerDialog([&](QDialog& d) {
            QCOMPARE(d.objectName(), "FrmNouvelleCollection");
            click(d.findChild<QWidget*>(button));
        });
        {
            TFrmMain w(Settings::defaults());
            // Only the Annuler row must fail start-up; the other two must open the collection they
            // made.
            QCOMPARE(w.startupFailed(), families < 0);
            QVERIFY(fake->messages.isEmpty()); // no "Impossible de trouver"
            // IBFAMILLE is empty exactly when the empty collection was chosen.
            if (families >= 0) QCOMPARE(DM->IBFAMILLE->isEmpty(), families == 0);
        }
        // The window's scope has already ended; resetting the module too frees the file for the
        // separate attachment in countFamilies.
        dm.reset(); // lets the collection go
        dm = std::make_unique<TDM>();
        // The file exists only when a collection was made, and its committed family count must
        // match the row.
        QCOMPARE(QFileInfo::exists(path), families >= 0);
        if (families >= 0) QCOMPARE(countFamilies(path), families);
    }

    void missingCollection()
    {
        // With an empty program folder the window must fail with one message that names the full
        // expected path. It must not create the file.
        ProgramFolder folder;
        TFrmMain w(Settings::defaults());
        QVERIFY(w.startupFailed());
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text,
                 "Impossible de trouver : " + folder.file("COCKTAILS.GDB") + ".");
        QCOMPARE(fake->messages[0].title, "Brimvale");
        QVERIFY(!QFileInfo::exists(folder.file("COCKTAILS.GDB")));
    }

    // Each file that cannot be opened as the collection has its own
    // message, naming the file and the cause; the file is left as it was.
    void collectionThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("kind");
        // %1 is filled with message.arg(path) at the check below.
        QTest::addColumn<QString>("message"); // %1: the collection's path
        QTest::addColumn<bool>("started");    // opening begun while the window is built
        const QString notACollection = "Le fichier %1 n'est pas une collection, ou il est "
                                       "endommagé : Brimvale ne peut pas l'ouvrir. Il n'a pas "
                                       "été modifié.";
        // Each tuple gives the row name, the kind of file to lay down and the expected message.
        const QList<std::tuple<const char*, QString, QString>> cases = {
            {"foreign file", "foreign", notACollection},
            {"a document renamed", "pdf", notACollection},
            {"a collection cut in half", "half", notACollection},
            {"empty file", "empty",
             "Le fichier %1 est vide : ce n'est pas une collection. Il n'a pas été modifié."},
            {"a folder", "folder",
             "%1 est un dossier, pas un fichier : ce n'est pas une collection. Mettez la "
             "collection à sa place, puis relancez Brimvale."},
            {"held by another process", "locked",
             "La collection %1 est utilisée par un autre programme. Fermez-le, puis relancez "
             "Brimvale."}};
        // Each case yields two rows, without and with an opening begun first, so the 6 cases make
        // 12 rows.
        for (const auto& [name, kind, message] : cases) {
            QTest::newRow(name) << kind << message << false;
            QTest::addRow("%s, opening begun first", name) << kind << message << true;
        }
    }
    void collectionThatCannotBeOpened()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, started);
        ProgramFolder folder;
        const QString path = folder.file("COCKTAILS.GDB");
        QProcess holder;
        // foreign writes 13 bytes repeated 500 times (6500 bytes of text). pdf writes a small
        // document padded with 20000 spaces. half writes the first half of a real database's
        // bytes, e.g. 500000 of 1000000.
        if (kind == "foreign") {
            folder.write("COCKTAILS.GDB", QByteArray("pas une base\n").repeated(500));
        } else if (kind == "pdf") {
            QByteArray pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                             "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n";
            pdf += QByteArray(20000, '\x20') + "trailer << /Root 1 0 R >>\n%%EOF\n";
            folder.write("COCKTAILS.GDB", pdf);
        } else if (kind == "half") {
            const QString whole = folder.file("ENTIER.GDB");
            mkdb::createDatabase(whole, "sysdba", "vermouths");
            QFile f(whole);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            folder.write("COCKTAILS.GDB", bytes.left(bytes.size() / 2));
        } else if (kind == "empty") {
            // An empty QByteArray gives a file of zero bytes.
            folder.write("COCKTAILS.GDB", {});
        } else if (kind == "folder") {
            // A folder stands where the file should be.
            QVERIFY(QDir().mkdir(path));
        } else {
            mkdb::createDatabase(path, "sysdba", "vermouths");
            // A helper process holds the collection. Start-up waits up to 20 s for the helper's
            // first output before the window is built.
            holder.start(DB_PROBE, {path, "hold"});
            QVERIFY(holder.waitForReadyRead(20000));
        }
        // Yields an empty array when the path cannot be opened for reading, so the folder and
        // empty-file rows still compare equal before and after.
        const auto contents = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = contents();
        {
            // In started rows the opening is begun before the window exists, and the window must
            // give the same single message as when it opens the file itself.
            if (started) TFrmMain::startOpening(Settings::defaults());
            TFrmMain w(Settings::defaults());
            QVERIFY(w.startupFailed());
        }
        // Counted after the window is destroyed, so a second message raised while tearing down
        // would fail here.
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text, message.arg(path));
        // The bytes must be identical; a failed opening must not repair, truncate or rewrite the
        // file.
        QVERIFY(contents() == before);
        if (kind == "locked") {
            // The helper is sent a newline and end of input and must exit within 20 s, so no later
            // test finds the file still held.
            holder.write("\n");
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(20000));
        }
    }

    // The collection opened while the window is built: the window takes
    // that attachment over and shows the families; an opening nobody takes
    // over goes with the data module and leaves the file free.
    void openingBegunWhileTheWindowIsBuilt()
    {
        ProgramFolder folder;
        const QString path = folder.file("COCKTAILS.GDB");
        mkdb::createDatabase(path, "sysdba", "vermouths");
        {
            // Commits one family through a separate attachment before start-up, so the window can
            // only show it by reading the file.
            db::Attachment a;
            a.connect(path, "sysdba", "vermouths");
            db::Transaction t;
            t.start(a);
            db::Statement s(a, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, 'Rhum')");
            s.execute(t);
            t.commit();
        }
        // Begins opening before the window exists. The window must reuse that attachment on the
        // same path and show the committed family.
        TFrmMain::startOpening(Settings::defaults());
        {
            TFrmMain w(Settings::defaults());
            QVERIFY(!w.startupFailed());
            QVERIFY(fake->messages.isEmpty());
            QCOMPARE(DM->IBFAMILLE->fieldByName("FAMILLE").asString(), "Rhum");
            QCOMPARE(DM->IBDatabase.path(), path);
        }
        // Destroying the module after the window releases everything the window used.
        dm.reset();
        dm = std::make_unique<TDM>();

        // Here the begun opening is never taken over; resetting the module must drop it with
        // everything else.
        TFrmMain::startOpening(Settings::defaults()); // never taken over
        dm.reset();
        QProcess probe;
        // A probe in another process attaches to the file and must print "connected", showing
        // nothing in this process still holds it.
        probe.start(DB_PROBE, {path});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.readAllStandardOutput().trimmed(), QByteArray("connected"));
        dm = std::make_unique<TDM>();
    }

    // Start-up as an ordinary user, in a process of its own: a collection
    // file the user may not write, a read-only copy of the program with its
    // collection beside it, and a lock folder another user has taken.
    void startUpAsAnOrdinaryUser_data()
    {
        QTest::addColumn<QString>("kind");
        // Output is "opened" on success, or "failed" followed by a "message:" line.
        QTest::addColumn<QString>("expected"); // %1: the collection, %2: the lock folder base
        QTest::newRow("read-only collection")
            << "read-only file"
            << "failed\nmessage: Le fichier de la collection %1 est en lecture seule : Brimvale "
               "doit pouvoir y enregistrer vos modifications. Donnez-vous le droit d'y écrire, "
               "puis relancez Brimvale.";
        // The program folder is read-only, but the collection file inside it stays writable by its
        // owner.
        QTest::newRow("read-only program folder with its collection") << "read-only folder"
                                                                      << "opened";
        QTest::newRow("lock folder taken by another user")
            << "blocked lock folder"
            << "failed\nmessage: Le dossier %2, où Brimvale tient les verrous de la collection, "
               "ne peut pas servir : c'est un fichier, pas un dossier. Supprimez-le ou faites-le "
               "supprimer par son propriétaire, puis relancez Brimvale.";
    }
    void startUpAsAnOrdinaryUser()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // setpriv can only switch to another uid and gid when run as root.
        if (::geteuid() != 0) QSKIP("an ordinary user's process needs root to start it");
        // The uid and gid the child runs as; home, the program folder and the collection are
        // handed to them below.
        constexpr int user = 65534;
        QTemporaryDir root;
        // Mode 0755 lets the other user enter and read the temporary root.
        QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
        const QString tmp = root.path() + "/tmp", home = root.path() + "/home",
                      program = root.path() + "/programme";
        for (const QString& d : {tmp, home, program})
            QVERIFY(QDir().mkdir(d));
        // Mode 01777 is world-writable with the sticky bit, as for /tmp. The user may create its
        // lock folder there but not remove others' entries.
        QVERIFY(::chmod(QFile::encodeName(tmp).constData(), 01777) == 0);
        const QString collection = program + "/COCKTAILS.GDB";
        mkdb::createDatabase(collection, "sysdba", "vermouths");
        for (const QString& p : {home, program, collection})
            QVERIFY(::chown(QFile::encodeName(p).constData(), user, user) == 0);
        // The expected lock folder, e.g. root/tmp/brimvale-65534 for this uid.
        const QString lockBase = tmp + QStringLiteral("/brimvale-%1").arg(user);
        // Each kind changes one thing: the file made read-only (0444), the program folder made
        // read-only (0555), or a file standing where the lock folder goes.
        if (kind == "read-only file")
            QVERIFY(::chmod(QFile::encodeName(collection).constData(), 0444) == 0);
        if (kind == "read-only folder")
            QVERIFY(::chmod(QFile::encodeName(program).constData(), 0555) == 0);
        if (kind == "blocked lock folder") {
            // Opening for writing creates the file as root. It is closed when the block ends and
            // stays in place as another user's entry.
            QFile taken(lockBase);
            QVERIFY(taken.open(QIODevice::WriteOnly)); // root's, as another user's
        }
        const auto contents = [&] {
            QFile f(collection);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = contents();

        QProcess p;
        // The removed variables keep the test's own session from reaching the child. TMPDIR and
        // HOME point inside the temporary root, and the offscreen platform lets the window be
        // built without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.remove("FIREBIRD_LOCK");
        env.remove("XDG_DATA_HOME");
        env.remove("XDG_CONFIG_HOME");
        env.insert("TMPDIR", tmp);
        env.insert("HOME", home);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home);
        // setpriv sets real and effective uid and gid and drops supplementary groups, then runs
        // the start-up probe on the program folder.
        p.start("setpriv",
                {QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(user),
                 "--clear-groups", STARTUP_PROBE, program});
        // Waits up to 60 s for the probe to end.
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        // replace substitutes each placeholder literally; the "opened" row has none, so it is
        // compared unchanged.
        QCOMPARE(out, QString(expected).replace("%1", collection).replace("%2", lockBase));
        // In the read-only folder row the collection opens and may be written, so its bytes are
        // not compared.
        if (kind != "read-only folder") QVERIFY(contents() == before);
    }

    // A collection on a server: each way of failing has its own message;
    // the password, wherever it came from, is in none of them.
    void collectionOnAServer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // %1: the collection's server path
        QTest::newRow("server that does not answer")
            << "closed port"
            << "Le serveur de la collection %1 ne répond pas. Vérifiez que l'ordinateur qui la "
               "partage est allumé, que Firebird y fonctionne et que le réseau le joint, puis "
               "relancez Brimvale.";
        QTest::newRow("refused login")
            << "wrong password"
            << "Le serveur de la collection %1 a refusé l'utilisateur « sysdba » : le nom "
               "d'utilisateur ou le mot de passe est inexact. Corrigez les entrées Utilisateur "
               "et MotDePasse de Brimvale.ini, puis relancez Brimvale.";
        QTest::newRow("missing collection")
            << "missing"
            << "Le serveur ne connaît pas la collection %1 : vérifiez le chemin de l'entrée "
               "Collection de Brimvale.ini, puis relancez Brimvale.";
        // An empty message means start-up must succeed and show no message.
        QTest::newRow("opened") << "good"
                                << "";
    }
    void collectionOnAServer()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        ProgramFolder folder;
        FirebirdServer& server = FirebirdServer::shared();
        const QString file = folder.file("PARTAGE.GDB");
        // pathOf gives the server form of the local file's path; the tests use that form as the
        // collection setting.
        QString path = server.pathOf(file);
        Settings settings = Settings::defaults();
        // A password counted as given keeps the password dialog out of these rows.
        settings.passwordGiven = true;
        if (kind == "closed port")
            path = QStringLiteral("localhost/%1:%2").arg(FirebirdServer::closedPort()).arg(file);
        else if (kind != "missing")
            mkdb::createDatabase(path, "sysdba", "vermouths");
        if (kind == "wrong password") settings.password = "pas-le-bon";
        settings.collection = path;
        {
            TFrmMain w(settings);
            // Failure must match a non-empty message, and success must leave both tables open.
            QCOMPARE(w.startupFailed(), !message.isEmpty());
            if (message.isEmpty()) QVERIFY(DM->IBFAMILLE->active() && DM->IBDIFFICULTE->active());
        }
        QCOMPARE(fake->messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(fake->messages[0].text, message.arg(path));
            // Checked in every failing row, including those where the password is the default one.
            QVERIFY(!fake->messages[0].text.contains(settings.password));
        }
        // A server's collection has no lock folder on this machine.
        QVERIFY(!QFileInfo::exists(db::lockFolderFor(file)));
    }

    // Without a password in the settings, a collection on a server asks for
    // it, never showing what is typed; Annuler ends the program in silence;
    // a wrong one is said and asked for again, three times at most.
    void passwordAskedAtStart_data()
    {
        // One dialog is answered per entry.
        QTest::addColumn<QStringList>("typed"); // each answer; empty: Annuler
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("messages"); // %1: the collection
        // Here %1 is the collection and %2 the try number. again.arg("%1", "2") keeps %1 and gives
        // "(essai 2 sur 3)"; %1 is filled at the end.
        const QString again = "Le serveur de la collection %1 a refusé ce mot de passe de "
                              "l'utilisateur « sysdba » : il est inexact. Tapez-le de nouveau "
                              "(essai %2 sur 3).";
        QTest::newRow("typed and confirmed") << QStringList{"vermouths"} << true << QStringList{};
        QTest::newRow("cancelled") << QStringList{""} << false << QStringList{};
        QTest::newRow("wrong, then right")
            << QStringList{"rhum", "vermouths"} << true << QStringList{again.arg("%1", "2")};
        QTest::newRow("wrong, then cancelled")
            << QStringList{"rhum", ""} << false << QStringList{again.arg("%1", "2")};
        // Three wrong answers give two retry messages and a final one, with no fourth dialog.
        QTest::newRow("wrong three times")
            << QStringList{"rhum", "gin", "vodka"} << false
            << QStringList{again.arg("%1", "2"), again.arg("%1", "3"),
                           "Le serveur de la collection %1 a refusé 3 fois le mot de passe de "
                           "l'utilisateur « sysdba » : Brimvale s'arrête. Vérifiez le mot de "
                           "passe, et le nom d'utilisateur (entrée Utilisateur de Brimvale.ini), "
                           "puis relancez Brimvale."};
    }
    void passwordAskedAtStart()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, opened);
        QFETCH(QStringList, messages);
        ProgramFolder folder;
        const QString path = FirebirdServer::shared().pathOf(folder.file("PARTAGE.GDB"));
        mkdb::createDatabase(path, "sysdba", "vermouths");
        // MotDePasse is written empty, and load must count that as no password given.
        folder.write("Brimvale.ini", ("[Base]\nCollection=" + path +
                                      "\nUtilisateur=sysdba\n"
                                      "MotDePasse=\n")
                                         .toUtf8());
        const Settings settings = Settings::load(folder.file("Brimvale.ini"));
        QVERIFY(settings.onServer() && !settings.passwordGiven);
        // Each queued answer checks that the field masks input and starts empty. Cancelling rows
        // type text before pressing Annuler, so a filled field is cancelled too.
        for (const QString& answer : typed)
            fake->answerDialog([answer](QDialog& d) {
                QCOMPARE(d.objectName(), "FrmMotDePasse");
                auto* edit = d.findChild<QLineEdit*>("EditMotDePasse");
                QVERIFY(edit);
                QCOMPARE(edit->echoMode(), QLineEdit::Password);
                QVERIFY(edit->text().isEmpty()); // nothing kept from the last try
                QTest::keyClicks(edit, answer.isEmpty() ? "vermouths" : answer);
                click(d.findChild<QWidget*>(answer.isEmpty() ? "BtnAnnuler" : "BtnOk"));
            });
        {
            TFrmMain w(settings);
            QCOMPARE(w.startupFailed(), !opened);
            if (opened) QVERIFY(DM->IBFAMILLE->active());
        }
        // As many dialogs as answers: no extra prompt after Annuler or the third refusal.
        QCOMPARE(fake->dialogs.size(), typed.size());
        QStringList shown;
        for (const auto& m : fake->messages)
            shown << m.text;
        // Fills %1 in each expected message now that the path is known.
        for (QString& m : messages)
            m = m.arg(path);
        QCOMPARE(shown, messages);
    }

    // A user the server knows but who has no rights on the tables is told
    // so, with the collection as the settings name it.
    void userWithoutRights()
    {
        ProgramFolder folder;
        const QString path = FirebirdServer::shared().pathOf(folder.file("PARTAGE.GDB"));
        mkdb::createDatabase(path, "sysdba", "vermouths");
        {
            db::Attachment a;
            a.connect(path, "sysdba", "vermouths");
            db::Transaction t;
            t.start(a);
            // "create or alter" also succeeds if the user already exists on the shared server; the
            // user gets no grant on the tables.
            db::Statement(a, "create or alter user SANSDROITS password 'citron'").execute(t);
            t.commit();
        }
        // Settings name the collection by its server path with this user, and count the password
        // as given so no dialog is shown.
        Settings settings = Settings::defaults();
        settings.collection = path;
        settings.userName = "SANSDROITS";
        settings.password = "citron";
        settings.passwordGiven = true;
        {
            TFrmMain w(settings);
            QVERIFY(w.startupFailed());
        }
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text,
                 QString("Le serveur de la collection %1 refuse à l'utilisateur « SANSDROITS » "
                         "le droit de lire ses tables. Demandez à l'administrateur du serveur de "
                         "donner ces droits à cet utilisateur, puis relancez Brimvale.")
                     .arg(path));
    }

    void missingTable()
    {
        ProgramFolder folder;
        const QString path = folder.file("COCKTAILS.GDB");
        mkdb::createDatabase(path, "sysdba", "vermouths");
        {
            db::Attachment a;
            a.connect(path, "sysdba", "vermouths");
            db::Transaction t;
            t.start(a);
            // Dropping one table leaves a collection that attaches but cannot be fully opened.
            db::Statement drop(a, "drop table DIFFICULTE");
            drop.execute(t);
            t.commit();
        }
        TFrmMain w(Settings::defaults());
        QVERIFY(w.startupFailed());
        QCOMPARE(fake->messages.size(), 1);
        // One message, which names the collection by a fixed name rather than by its path.
        QCOMPARE(fake->messages[0].text, "Erreur en ouverture d'une table de Cocktails.gdb.");
    }

    // A family stored through the lists is committed at once; work done
    // in the open transaction by other means is committed when the
    // management window or the viewer closes, and not by the note or about
    // windows.
    void managementWindowWorkIsCommittedWhenItCloses()
    {
        ProgramFolder folder;
        const QString path = folder.file("COCKTAILS.GDB");
        mkdb::createDatabase(path, "sysdba", "vermouths");
        TFrmMain w(Settings::defaults());
        QVERIFY(!w.startupFailed());
        QVERIFY(fake->messages.isEmpty());
        // After start-up dxMemData must be in insert state.
        QCOMPARE(DM->dxMemData->state(), ds::State::Insert);
        fake->answerDialog([&](QDialog&) {
            // post through IBFAMILLE must be committed at once, while the family from insertFamily
            // stays pending until the window closes.
            DM->IBFAMILLE->append();
            DM->IBFAMILLE->fieldByName("FAMILLE").setAsString("Rhum");
            DM->IBFAMILLE->post();
            QCOMPARE(countFamilies(path), 1); // committed as it was stored
            insertFamily(2, "Gin");
            QCOMPARE(countFamilies(path), 1);
        });
        // Closing the management window must commit the pending row and leave the four tables open
        // again.
        click(w.SpeedButton2);
        QCOMPARE(fake->dialogs, QStringList{"FrmTableauRecettes"});
        QCOMPARE(countFamilies(path), 2);
        QVERIFY(DM->IBFAMILLE->active() && DM->IBRECETTES->active() && DM->IBQUALITE->active() &&
                DM->IBDIFFICULTE->active());
        // After the reopen, IBFAMILLE's current FAMILLE is the family written outside the lists.
        QCOMPARE(DM->IBFAMILLE->fieldByName("FAMILLE").asString(), "Gin");

        // the note and about windows commit nothing
        fake->answerDialog([](QDialog&) { insertFamily(3, "Vodka"); });
        run(w.Apropos1);
        QCOMPARE(countFamilies(path), 2);
    }

    void viewerWorkIsCommittedWhenItCloses()
    {
        ProgramFolder folder;
        const QString path = folder.file("COCKTAILS.GDB");
        mkdb::createDatabase(path, "sysdba", "vermouths");
        TFrmMain w(Settings::defaults());
        // The viewer runs with the program's transaction open; the row is still uncommitted inside
        // it and committed once it closes.
        fake->answerDialog([&](QDialog& d) {
            QCOMPARE(d.objectName(), "FrmFicheVisualisation");
            insertFamily(1, "Rhum");
            QCOMPARE(countFamilies(path), 0);
        });
        click(w.SpeedButton3);
        QCOMPARE(countFamilies(path), 1);
    }

    void quitAsksEveryTime()
    {
        ProgramFolder folder;
        mkdb::createDatabase(folder.file("COCKTAILS.GDB"), "sysdba", "vermouths");
        TFrmMain w(Settings::defaults());
        // The window is shown and exposed so that close() and the visibility checks act on a real
        // top-level window.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Queues one answer for the next dialog, which must be the quit window, and clicks Quitter
        // or Annuler.
        auto answer = [&](bool ok) {
            fake->answerDialog([ok](QDialog& d) {
                auto& q = static_cast<TFrmQuitter&>(d);
                QCOMPARE(d.windowTitle(), "Quitter l'application");
                click(ok ? static_cast<QWidget*>(q.BtnQuitter) : q.BtnAnnuler);
            });
        };
        // The menu command, the button, the close box (rejecting) and a confirmed close each ask
        // once, four dialogs in all. Only the confirmed one lets close() return true.
        answer(false);
        w.Quitter1->trigger();
        QVERIFY(w.isVisible());
        answer(false);
        click(w.SpeedButton1);
        QVERIFY(w.isVisible());
        fake->answerDialog([](QDialog& d) { d.reject(); }); // its close box
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        answer(true);
        QVERIFY(w.close());
        QCOMPARE(fake->dialogs.size(), 4);
    }

    void noteWindow_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("error");
        // Each row's content is written as note.rtf, except in the error row, where no file
        // exists.
        QTest::newRow("rich text") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 "
                                                 "Bonjour \\'e0 tous\\par}")
                                   << "Bonjour à tous" << false;
        QTest::newRow("plain text") << QByteArray("Une note\nsans mise en forme")
                                    << "Une note\nsans mise en forme" << false;
        QTest::newRow("no file") << QByteArray() << "" << true;
    }
    void noteWindow()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, error);
        ProgramFolder folder;
        if (!error) folder.write("note.rtf", content);
        // The note is loaded while the window is built, since the message count is checked right
        // after.
        TFrmNote note(nullptr);
        QCOMPARE(fake->messages.size(), error ? 1 : 0);
        if (error) {
            QCOMPARE(fake->messages[0].icon, ui::Icon::Stop);
            // in French, with the system's reason in French too
            QCOMPARE(fake->messages[0].text,
                     QString("Impossible d'ouvrir le fichier « %1 ». Aucun fichier ou dossier.")
                         .arg(QDir::toNativeSeparators(folder.file("note.rtf"))));
        }
        // Compared against the row's text column.
        QTEST(note.RichEdit1->toPlainText(), "text");
        // typing stays in the window: the file is never written
        QTest::keyClicks(note.RichEdit1, "x");
        // After typing and the button, the file exists only in the rows that wrote it; the error
        // row must not create one.
        note.MyButton1Click();
        QCOMPARE(QFileInfo::exists(folder.file("note.rtf")), !error);
    }

    void helpAndWebAddresses()
    {
        ProgramFolder folder;
        mkdb::createDatabase(folder.file("COCKTAILS.GDB"), "sysdba", "vermouths");
        {
            TFrmMain w(Settings::defaults());
            // The help button asks for the help file in the program folder at topic SOMMAIRE.
            click(w.SpeedButton4);
            QCOMPARE(fake->helpRequests.size(), 1);
            QCOMPARE(fake->helpRequests[0].helpFile, folder.file("Brimvale.hlp"));
            QCOMPARE(fake->helpRequests[0].topic, "SOMMAIRE");
            // With no web address set, one message names the SiteInternet entry and nothing is
            // opened.
            run(w.SiteTalvoro); // no address set: said in words
            QCOMPARE(fake->messages.size(), 1);
            QVERIFY(fake->messages[0].text.contains("SiteInternet"));
            QVERIFY(fake->openedUrls.isEmpty());
        }
        Settings s = Settings::defaults();
        s.webSite = "https://www.exemple.fr/";
        TFrmMain w(s);
        run(w.SiteTalvoro);
        // The forum address is the site address with "Forum/" appended.
        run(w.AccesForum);
        QCOMPARE(fake->openedUrls, (QList<QUrl>{QUrl("https://www.exemple.fr/"),
                                                QUrl("https://www.exemple.fr/Forum/")}));
        // The next opening fails, and its reason is shown with a full stop added.
        fake->failNextUrl("Aucun navigateur");
        run(w.SiteTalvoro);
        QCOMPARE(fake->messages.last().text, "Aucun navigateur.");
        // The printer set-up answer is queued first, and the command must ask exactly once.
        fake->answerPrinterSetUp(true);
        run(w.Configurerlimpression1);
        QCOMPARE(fake->printerSetUps, 1);
    }

    void onlyWebAddressesAreOpened()
    {
        ProgramFolder folder;
        mkdb::createDatabase(folder.file("COCKTAILS.GDB"), "sysdba", "vermouths");
        Settings s = Settings::defaults();
        // An address with the file: scheme must not be opened; one message is shown instead.
        s.webSite = "file:///etc/passwd";
        TFrmMain w(s);
        run(w.SiteTalvoro);
        QVERIFY(fake->openedUrls.isEmpty());
        QCOMPARE(fake->messages.size(), 1);
    }
};

BRIMVALE_UI_TEST_MAIN(TestMain)
#include "tst_main.moc"
