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
    const QString path = dir.filePath("Brimvale.ini");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("site");
        QTest::newRow("complete") << QByteArray("[Base]\nUtilisateur=barman\nMotDePasse=s3cr3t\n"
                                                "[Internet]\nSiteInternet=https://exemple.fr\n")
                                  << "barman" << "s3cr3t" << "https://exemple.fr";
        QTest::newRow("missing entries") << QByteArray("[Base]\nUtilisateur=barman\n") << "barman"
                                         << "vermouths" << "";
        QTest::newRow("empty entries") << QByteArray("[Base]\nUtilisateur=\nMotDePasse=  \n")
                                       << "sysdba" << "vermouths" << "";
        QTest::newRow("malformed lines")
            << QByteArray("[Base\nUtilisateur\n=x\n\xff\xfe garbage\n[Internet]\nSiteInternet="
                          "https://exemple.fr\n")
            << "sysdba" << "vermouths" << "https://exemple.fr";
        QTest::newRow("comments and accents")
            << QByteArray("; réglages\n[Base]\nUtilisateur=ÉLODIE\n") << "ÉLODIE" << "vermouths"
            << "";
    }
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
        QTest::newRow("default") << QByteArray("[Base]\nMotDePasse=x\n") << "" << false << true;
        QTest::newRow("server") << QByteArray("[Base]\nCollection=bar:/srv/COCKTAILS.GDB\n"
                                              "MotDePasse=s3cr3t\n")
                                << "bar:/srv/COCKTAILS.GDB" << true << true;
        QTest::newRow("server with port, no password")
            << QByteArray("[Base]\nCollection= 192.168.1.5/3051:/srv/COCKTAILS.GDB \n"
                          "MotDePasse=\n")
            << "192.168.1.5/3051:/srv/COCKTAILS.GDB" << true << false;
        QTest::newRow("URL form") << QByteArray("[Base]\nCollection=inet://bar/srv/C.GDB\n")
                                  << "inet://bar/srv/C.GDB" << true << false;
        QTest::newRow("local file") << QByteArray("[Base]\nCollection=/data/a:b/C.GDB\n")
                                    << "/data/a:b/C.GDB" << false << false;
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
        QTest::newRow("server password")
            << QByteArray("[Base]\nCollection=bar:/srv/C.GDB\nMotDePasse=s3cr3t\n") << true;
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
        const auto usual = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                           QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(path, usual));
        Settings::load(path);
        const auto now = QFileInfo(path).permissions();
        QCOMPARE(bool(now & (QFile::ReadGroup | QFile::ReadOther)), !ownerOnly);
        QVERIFY(now & QFile::ReadOwner);
        QVERIFY(now & QFile::WriteOwner);
    }

    void missingFile()
    {
        const Settings s = Settings::load("/nonexistent/Brimvale.ini");
        QCOMPARE(s.userName, "sysdba");
        QCOMPARE(s.password, "vermouths");
        QVERIFY(s.webSite.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"
