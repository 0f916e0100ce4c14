// The system's reasons for failed file operations read in French.
#include "toolkit/text/SystemError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSystemError : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a path inside a temporary folder, the open mode that makes QFile fail on it,
    // and the French reason that the failure must be translated to.
    void realFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QIODevice::OpenMode>("mode");
        QTest::addColumn<QString>("french");
        QTest::newRow("missing file") << "absent.rtf" << QIODevice::OpenMode(QIODevice::ReadOnly)
                                      << "Aucun fichier ou dossier de ce nom";
        QTest::newRow("missing folder")
            << "absent/note.rtf" << QIODevice::OpenMode(QIODevice::WriteOnly)
            << "Aucun fichier ou dossier de ce nom";
        QTest::newRow("folder written as a file")
            << "dossier" << QIODevice::OpenMode(QIODevice::WriteOnly) << "C'est un dossier";
        // "fichier" is an ordinary file made by the test, so asking for a path beneath it fails
        // with the not-a-directory reason.
        QTest::newRow("file used as a folder")
            << "fichier/note.rtf" << QIODevice::OpenMode(QIODevice::WriteOnly)
            << "Un élément du chemin n'est pas un dossier";
    }
    void realFailures()
    {
        QFETCH(QString, name);
        QFETCH(QIODevice::OpenMode, mode);
        // Each row gets a fresh folder holding the subfolder "dossier" and the empty file
        // "fichier", which the failing rows depend on.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("dossier"));
        QFile plain(dir.filePath("fichier"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        QFile file(dir.filePath(name));
        QVERIFY(!file.open(mode));
        // QTEST compares the translated error string with the "french" column of the current row.
        QTEST(text::frenchFileError(file.errorString()), "french");
    }

    void otherReasonsAreKept()
    {
        // A reason that has no French text, and an empty string, are both returned unchanged.
        QCOMPARE(text::frenchFileError("Unknown error"), QString("Unknown error"));
        QCOMPARE(text::frenchFileError(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestSystemError)
#include "tst_systemerror.moc"
