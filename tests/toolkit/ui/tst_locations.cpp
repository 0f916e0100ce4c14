// Where the program's files are: beside the executable when it runs from a
// folder the user can write, in the user's XDG folders and the installed
// share/brimvale when it is installed; the settings made from the installed
// defaults on first start.
#include "toolkit/ui/Locations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Data-driven test of ui::Locations::choose and prepareSettings, each case built in throwaway
// prefix and home folders so no real installation or user folder is read.
class TestLocations : public QObject {
    Q_OBJECT
private slots:
    // Each row describes one layout of program folder and environment, with expected paths written
    // with placeholders that choice() expands. The program folder is expected only when it is
    // writable and no share/brimvale is installed, or when a collection already lies beside the
    // program.
    void choice_data()
    {
        // Passed straight to choose; the test never makes the folder read-only on disk, so only
        // this flag decides.
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("shareInstalled"); // <prefix>/share/brimvale beside bin/
        // The "-" marker makes choice() leave the variable out of the environment entirely, rather
        // than setting it to an empty value.
        QTest::addColumn<QString>("dataHome");    // XDG_DATA_HOME, "-" for unset
        QTest::addColumn<QString>("configHome");  // XDG_CONFIG_HOME, "-" for unset
        // %P the program folder, %R the prefix above it, %H the home folder
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("collectionBeside"); // a COCKTAILS.GDB in the program folder

        // Writable and not installed: all three files sit beside the program, and the next row
        // shows that XDG values then play no part.
        QTest::newRow("build folder") << true << false << "-"
                                      << "-"
                                      << "%P/COCKTAILS.GDB"
                                      << "%P/Brimvale.ini"
                                      << "%P/note.rtf" << false;
        QTest::newRow("build folder, XDG set") << true << false << "/x/data"
                                               << "/x/conf"
                                               << "%P/COCKTAILS.GDB"
                                               << "%P/Brimvale.ini"
                                               << "%P/note.rtf" << false;
        // Not writable with the share installed: collection and settings go to the XDG defaults
        // under the home folder, and the note is read from the installed share.
        QTest::newRow("installed, XDG defaults") << false << true << "-"
                                                 << "-"
                                                 << "%H/.local/share/brimvale/COCKTAILS.GDB"
                                                 << "%H/.config/brimvale/Brimvale.ini"
                                                 << "%R/share/brimvale/note.rtf" << false;
        QTest::newRow("installed, XDG set") << false << true << "/x/data"
                                            << "/x/conf"
                                            << "/x/data/brimvale/COCKTAILS.GDB"
                                            << "/x/conf/brimvale/Brimvale.ini"
                                            << "%R/share/brimvale/note.rtf" << false;
        // Relative XDG values are treated as unset, giving the same paths as the row with no XDG
        // values at all.
        QTest::newRow("installed, XDG relative: ignored")
            << false << true << "data"
            << "conf"
            << "%H/.local/share/brimvale/COCKTAILS.GDB"
            << "%H/.config/brimvale/Brimvale.ini"
            << "%R/share/brimvale/note.rtf" << false;
        // An installed share outweighs a writable program folder.
        QTest::newRow("installed and writable (run as root)")
            << true << true << "-"
            << "-"
            << "%H/.local/share/brimvale/COCKTAILS.GDB"
            << "%H/.config/brimvale/Brimvale.ini"
            << "%R/share/brimvale/note.rtf" << false;
        // Neither writable nor installed still gives the installed layout, so the note is expected
        // under %R/share/brimvale although the test never creates that folder.
        QTest::newRow("read-only copied folder") << false << false << "-"
                                                 << "-"
                                                 << "%H/.local/share/brimvale/COCKTAILS.GDB"
                                                 << "%H/.config/brimvale/Brimvale.ini"
                                                 << "%R/share/brimvale/note.rtf" << false;
        // A copied folder the user cannot write, its collection beside the
        // program: that collection is the one to open, with its settings.
        QTest::newRow("read-only copied folder with its collection") << false << false << "-"
                                                                     << "-"
                                                                     << "%P/COCKTAILS.GDB"
                                                                     << "%P/Brimvale.ini"
                                                                     << "%P/note.rtf" << true;
    }
    // The environment is a fresh QProcessEnvironment holding only HOME and the optional XDG
    // values, so the environment the test runs in never reaches choose.
    void choice()
    {
        QFETCH(bool, writable);
        QFETCH(bool, shareInstalled);
        QFETCH(QString, dataHome);
        QFETCH(QString, configHome);
        QFETCH(QString, collection);
        QFETCH(QString, settings);
        QFETCH(QString, note);
        QFETCH(bool, collectionBeside);
        QTemporaryDir prefix, home;
        // The trailing slash matters: the check on installed compares with startsWith(program),
        // while %P expands without a slash.
        const QString program = prefix.path() + "/bin/";
        QVERIFY(QDir().mkpath(program));
        if (collectionBeside) {
            QFile f(program + "COCKTAILS.GDB");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (shareInstalled) {
            QVERIFY(QDir().mkpath(prefix.path() + "/share/brimvale"));
            QFile f(prefix.path() + "/share/brimvale/Brimvale.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment env;
        env.insert("HOME", home.path());
        if (dataHome != "-") env.insert("XDG_DATA_HOME", dataHome);
        if (configHome != "-") env.insert("XDG_CONFIG_HOME", configHome);
        // s is taken by value, so replace works on a copy. For example "%P/Brimvale.ini" becomes
        // "<prefix>/bin/Brimvale.ini" and "%R/share/brimvale/note.rtf" becomes
        // "<prefix>/share/brimvale/note.rtf".
        auto expand = [&](QString s) {
            return s.replace("%P", prefix.path() + "/bin")
                .replace("%R", prefix.path())
                .replace("%H", home.path());
        };
        const ui::Locations l = ui::Locations::choose(program, writable, env);
        QCOMPARE(l.collection, expand(collection));
        QCOMPARE(l.settings, expand(settings));
        QCOMPARE(l.note, expand(note));
        // The help file always sits in the note's folder, whichever folder was chosen.
        QCOMPARE(l.helpFile, QFileInfo(l.note).path() + "/Brimvale.hlp");
        // installed follows where the collection went: in the last row the collection is beside
        // the program, so installed must be false even though the folder is read-only.
        QCOMPARE(l.installed, !l.collection.startsWith(program));
        // Only an installed layout names a defaults file for prepareSettings to copy from.
        QCOMPARE(l.settingsDefaults.isEmpty(), !l.installed);
    }

    // Checks that prepareSettings copies the installed defaults into the user's settings with
    // owner-only permissions, and leaves existing settings alone.
    void settingsMadeOnceFromTheDefaults()
    {
        QTemporaryDir prefix, home;
        QVERIFY(QDir().mkpath(prefix.path() + "/bin"));
        QVERIFY(QDir().mkpath(prefix.path() + "/share/brimvale"));
        {
            QFile f(prefix.path() + "/share/brimvale/Brimvale.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A small defaults file with a [Base] section, so the copy can be recognised by its
            // content.
            f.write("[Base]\nUtilisateur=sysdba\nMotDePasse=vermouths\n");
        }
        QProcessEnvironment env;
        env.insert("HOME", home.path());
        // With no XDG values the settings land under the empty temporary home, so prepareSettings
        // has to create the folders on the way.
        const ui::Locations l = ui::Locations::choose(prefix.path() + "/bin/", false, env);
        l.prepareSettings();
        QFile made(l.settings);
        QVERIFY(made.open(QIODevice::ReadOnly));
        QVERIFY(made.readAll().contains("MotDePasse=vermouths"));
        // The User bits are masked out because Qt reports them for the current user alongside the
        // Owner bits; what is left must be owner read and write, with nothing for group or others.
        QCOMPARE(made.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        made.close();
        // the user's own settings are never overwritten
        QVERIFY(made.open(QIODevice::WriteOnly | QIODevice::Truncate));
        made.write("[Base]\nMotDePasse=secret\n");
        made.close();
        // A second call finds the settings present and must keep them, even though they now differ
        // from the defaults.
        l.prepareSettings();
        QVERIFY(made.open(QIODevice::ReadOnly));
        QCOMPARE(made.readAll(), QByteArray("[Base]\nMotDePasse=secret\n"));
    }
};

// Runs under a QCoreApplication only, since no widget is needed.
QTEST_GUILESS_MAIN(TestLocations)
#include "tst_locations.moc"
