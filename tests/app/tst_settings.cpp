// Brimvale.ini: entries read, and defaults for whatever is missing or broken.
#include "app/Settings.h"

#include <QTemporaryDir>
#include <QtTest>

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
        const QString path = dir.filePath("Brimvale.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        const Settings s = Settings::load(path);
        QTEST(s.userName, "user");
        QTEST(s.password, "password");
        QTEST(s.webSite, "site");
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
