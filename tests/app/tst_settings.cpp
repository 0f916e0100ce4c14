// Brimvale.ini: entries read, and defaults for whatever is missing or broken.
#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A settings file with these bytes in the folder; its path.
QString writeIni(const QTemporaryDir& dir, const QByteArray& bytes)
{
    // The file always gets the same name inside the given folder, and each test row makes its own
    // temporary folder, so no row reads a file left by another.
    const QString path = dir.filePath("Brimvale.ini");
    QFile f(path);
    // A failed open or a short write stops the whole run with qFatal, so no row can pass on a
    // missing or truncated file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the raw file bytes and the three values expected back. A missing or empty
    // user name falls back to sysdba, a missing password to the default one, and a missing web
    // site to an empty string.
    void read_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("site");
        QTest::newRow("complete") << QByteArray("[Base]\nUtilisateur=barman\nMotDePasse=s3cr3t\n"
                                                "[Internet]\nSiteInternet=https://exemple.fr\n")
                                  << "barman" << "s3cr3t" << "https://exemple.fr";
        // Only Utilisateur is given, so the password takes its default and the web site stays
        // empty.
        QTest::newRow("missing entries") << QByteArray("[Base]\nUtilisateur=barman\n") << "barman"
                                         << "vermouths" << "";
        // An empty user name and a password of spaces both count as absent and bring back the
        // defaults, so whitespace is trimmed before the emptiness check.
        QTest::newRow("empty entries") << QByteArray("[Base]\nUtilisateur=\nMotDePasse=  \n")
                                       << "sysdba" << "vermouths" << "";
        // The unclosed [Base header, a key with no value, a value with no key and a line of stray
        // bytes are all ignored. The defaults come back, yet the well-formed [Internet] section
        // after them is still read.
        QTest::newRow("malformed lines")
            << QByteArray("[Base\nUtilisateur\n=x\n\xff\xfe garbage\n[Internet]\nSiteInternet="
                          "https://exemple.fr\n")
            << "sysdba" << "vermouths" << "https://exemple.fr";
        // The leading semicolon line is a comment, and the user name keeps its accented capital as
        // written.
        QTest::newRow("comments and accents")
            << QByteArray("; réglages\n[Base]\nUtilisateur=ÉLODIE\n") << "ÉLODIE" << "vermouths"
            << "";
    }
    // QTEST compares each field with the column of the same name in the current row.
    void read()
    {
        QFETCH(QByteArray, ini);
        QTemporaryDir dir;
        const QString path = writeIni(dir, ini);
        const Settings s = Settings::load(path);
        QTEST(s.userName, "user");
        QTEST(s.password, "password");
        QTEST(s.webSite, "site");
    }

    // The collection entry: the local file by default, another file (a
    // relative one from the settings' folder), or a server's database, which
    // asks for its password at start when the file gives none.
    void collection_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("collection"); // %1: the settings' folder
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<bool>("passwordGiven");
        // Without a Collection entry the collection is empty and local; passwordGiven is true only
        // because MotDePasse holds a value.
        QTest::newRow("default") << QByteArray("[Base]\nMotDePasse=x\n") << "" << false << true;
        // A host name before the colon marks a database on a server, and the value is kept
        // unchanged.
        QTest::newRow("server") << QByteArray("[Base]\nCollection=bar:/srv/COCKTAILS.GDB\n"
                                              "MotDePasse=s3cr3t\n")
                                << "bar:/srv/COCKTAILS.GDB" << true << true;
        // The spaces around the value are trimmed, and a host with a port still counts as a
        // server. An empty MotDePasse leaves passwordGiven false.
        QTest::newRow("server with port, no password")
            << QByteArray("[Base]\nCollection= 192.168.1.5/3051:/srv/COCKTAILS.GDB \n"
                          "MotDePasse=\n")
            << "192.168.1.5/3051:/srv/COCKTAILS.GDB" << true << false;
        // The URL form is a server database too; with no MotDePasse line at all, passwordGiven is
        // false.
        QTest::newRow("URL form") << QByteArray("[Base]\nCollection=inet://bar/srv/C.GDB\n")
                                  << "inet://bar/srv/C.GDB" << true << false;
        // A colon inside an absolute path does not turn the path into a server name.
        QTest::newRow("local file") << QByteArray("[Base]\nCollection=/data/a:b/C.GDB\n")
                                    << "/data/a:b/C.GDB" << false << false;
        // A relative path is resolved from the settings' folder. With the folder /tmp/x, the
        // expected value is cleanPath of /tmp/x/../bar/C.GDB, which is /tmp/bar/C.GDB.
        QTest::newRow("relative file") << QByteArray("[Base]\nCollection=../bar/C.GDB\n")
                                       << "%1/../bar/C.GDB" << false << false;
    }
    void collection()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, collection);
        QTemporaryDir dir;
        const QString path = writeIni(dir, ini);
        const Settings s = Settings::load(path);
        // Only rows holding %1 depend on the temporary folder, so only they are filled in and
        // cleaned; every other row must match as written.
        const QString expected =
            collection.contains("%1") ? QDir::cleanPath(collection.arg(dir.path())) : collection;
        QCOMPARE(s.collection, expected);
        QTEST(s.onServer(), "onServer");
        QTEST(s.passwordGiven, "passwordGiven");
    }

    // A file that holds a server's password becomes readable by its owner
    // alone; other settings files keep their rights.
    void serverPasswordFileIsPrivate_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("ownerOnly");
        // Only a server collection that also has a non-empty password narrows the rights.
        QTest::newRow("server password")
            << QByteArray("[Base]\nCollection=bar:/srv/C.GDB\nMotDePasse=s3cr3t\n") << true;
        // An empty password on a server, like any password for a local collection, leaves the
        // rights as they were set.
        QTest::newRow("server, password asked")
            << QByteArray("[Base]\nCollection=bar:/srv/C.GDB\nMotDePasse=\n") << false;
        QTest::newRow("local collection") << QByteArray("[Base]\nMotDePasse=vermouths\n") << false;
    }
    void serverPasswordFileIsPrivate()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, ownerOnly);
        QTemporaryDir dir;
        const QString path = writeIni(dir, ini);
        // The starting rights let the group and others read the file. They are set explicitly so
        // the outcome does not depend on the umask.
        const auto usual = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                           QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(path, usual));
        // load is called only for its effect on the file; the settings it returns are discarded.
        Settings::load(path);
        const auto now = QFileInfo(path).permissions();
        // Group and other read rights must be gone exactly when the row expects owner-only, and
        // kept otherwise.
        QCOMPARE(bool(now & (QFile::ReadGroup | QFile::ReadOther)), !ownerOnly);
        // In every row the owner can still read and write the file afterwards.
        QVERIFY(now & QFile::ReadOwner);
        QVERIFY(now & QFile::WriteOwner);
    }

    // Any password a Firebird user can have comes back as it was written:
    // as is, or between double quotes to keep spaces or a quoted value.
    void passwordAsWritten_data()
    {
        QTest::addColumn<QByteArray>("line"); // after "MotDePasse="
        QTest::addColumn<QString>("password");
        // A semicolon inside a value is not taken as the start of a comment.
        QTest::newRow("semicolon") << QByteArray("ab;cd") << "ab;cd";
        // Commas are not read as list separators, and the space after a comma stays.
        QTest::newRow("comma") << QByteArray("a,b, c") << "a,b, c";
        // Quotes that do not surround the whole value are kept literally.
        QTest::newRow("double quote inside") << QByteArray("pa\"ss\"") << "pa\"ss\"";
        // A leading @ comes back as plain text, not as a typed value.
        QTest::newRow("at sign first") << QByteArray("@Invalid()") << "@Invalid()";
        // Percent signs and backslashes outside quotes get no escape processing.
        QTest::newRow("percent and backslash") << QByteArray("50%\\x") << "50%\\x";
        // Only the first equals sign on the line separates key from value.
        QTest::newRow("equals sign") << QByteArray("a=b") << "a=b";
        // Surrounding double quotes are removed, and the spaces inside them are kept at both ends.
        QTest::newRow("quoted, spaces kept") << QByteArray("\"  deux mots \"") << "  deux mots ";
        // Between quotes a backslash escapes the next character, so the quoted text a\"b\\c comes
        // back as a"b\c.
        QTest::newRow("quoted, with quote and backslash")
            << QByteArray("\"a\\\"b\\\\c\"") << "a\"b\\c";
        // The UTF-8 bytes come back as the accented text shown, with the semicolon kept inside the
        // value.
        QTest::newRow("accents") << QByteArray("cr\xc3\xa8me;br\xc3\xbbl\xc3\xa9"
                                               "e")
                                 << "crème;brûlée";
    }
    void passwordAsWritten()
    {
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        // The file uses CRLF line ends and a comment line, and it puts the password line between
        // Collection and Utilisateur. A second MotDePasse in [Internet] checks that the line end
        // never enters the password and that only the [Base] entry is taken.
        const QString path = writeIni(dir, "; réglages\r\n[Base]\r\nCollection=bar:/srv/C.GDB\r\n"
                                           "MotDePasse=" +
                                               line +
                                               "\r\nUtilisateur=barman\r\n"
                                               "[Internet]\r\nMotDePasse=autre\r\n");
        const Settings s = Settings::load(path);
        QTEST(s.password, "password");
        // Every row's password is non-empty, so passwordGiven holds for all of them.
        QVERIFY(s.passwordGiven);
        QCOMPARE(s.userName, "barman");
        QCOMPARE(s.collection, "bar:/srv/C.GDB");
    }

    void missingFile()
    {
        // A path that cannot be opened yields the defaults rather than an error.
        const Settings s = Settings::load("/nonexistent/Brimvale.ini");
        QCOMPARE(s.userName, "sysdba");
        QCOMPARE(s.password, "vermouths");
        QVERIFY(s.webSite.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"
