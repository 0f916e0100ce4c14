// The program's own dlopen, which answers at once for the ICU library names
// the embedded engine tries in vain while it looks for ICU: which names it
// takes for ICU names, which files it finds, and the engine attached in this
// process, finding ICU without one name reaching the loader in vain.
#include "mkdb/Schema.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/LibrarySearch.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <algorithm>
#include <dlfcn.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace ls = db::librarysearch;

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

bool contains(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), std::string(name)) != names.end();
}

} // namespace

class TestLibrarySearch : public QObject {
    Q_OBJECT
private slots:
    // First: the engine's first attach of the process.
    void engineFindsIcuAtOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("COCKTAILS.GDB"));
        mkdb::createDatabase(path, "sysdba", "vermouths");
        db::Attachment a;
        a.connect(path, "sysdba", "vermouths");
        db::Transaction t;
        t.start(a);
        // Upper case of text outside ASCII is ICU's work in the engine.
        db::Statement s(
            a, QStringLiteral("select upper(cast(:T as varchar(40) character set utf8)) from "
                              "RDB$DATABASE"));
        QVERIFY(s.setParam(QStringLiteral("T"), QStringLiteral("crème brûlée")));
        s.execute(t);
        QVERIFY(s.fetch());
        QCOMPARE(s.value(0).toString(), QStringLiteral("CRÈME BRÛLÉE"));
        s.close();
        t.commit();
        const ls::Counts counts = ls::counts();
        QCOMPARE(counts.notFound, 0);
        QVERIFY(counts.loaded > 0);
        QVERIFY(counts.answered > 0); // the engine's own dlopen calls came here
    }

    void icuNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("icu");
        QTest::newRow("common, major") << "libicuuc.so.72" << true;
        QTest::newRow("common, major and minor") << "libicuuc.so.4_19" << true;
        QTest::newRow("common, one digit") << "libicuuc.so.5" << true;
        QTest::newRow("i18n") << "libicui18n.so.419" << true;
        QTest::newRow("no version") << "libicuuc.so." << false;
        QTest::newRow("with a folder") << "/usr/lib/libicuuc.so.72" << false;
        QTest::newRow("data") << "libicudata.so.72" << false;
        QTest::newRow("other library") << "libz.so.1" << false;
        QTest::newRow("development link") << "libicuuc.so" << false;
    }
    void icuNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, icu);
        QCOMPARE(ls::isIcuName(QFile::encodeName(name).constData()), icu);
    }

    void filesFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("in the folder") << "libicuuc.so.63" << true;
        QTest::newRow("in a hardware subfolder") << "libicuuc.so.70" << true;
        QTest::newRow("in tls") << "libicui18n.so.61" << true;
        QTest::newRow("in the second folder") << "libicui18n.so.67" << true;
        QTest::newRow("only in the cache") << "libicuuc.so.58" << true;
        QTest::newRow("in an unrelated subfolder") << "libicuuc.so.99" << false;
        QTest::newRow("nowhere") << "libicuuc.so.72" << false;
    }
    void filesFound()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        QTemporaryDir root;
        const QString one = root.filePath(QStringLiteral("lib"));
        const QString two = root.filePath(QStringLiteral("other lib"));
        touch(one + QStringLiteral("/libicuuc.so.63"));
        touch(one + QStringLiteral("/glibc-hwcaps/x86-64-v3/libicuuc.so.70"));
        touch(one + QStringLiteral("/tls/libicui18n.so.61"));
        touch(one + QStringLiteral("/qt6/libicuuc.so.99"));
        touch(two + QStringLiteral("/libicui18n.so.67"));
        // The cache names its libraries and their paths, each ended by a zero.
        const QString cache = root.filePath(QStringLiteral("ld.so.cache"));
        {
            QFile f(cache);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("glibc-ld.so.cache1.1\0\0\0\0libicuuc.so.58\0/opt/icu/lib/"
                               "libicuuc.so.58\0libz.so.1\0",
                               73));
        }
        const auto names = ls::icuFilesIn({one.toStdString(), two.toStdString(),
                                           root.filePath(QStringLiteral("missing")).toStdString()},
                                          cache.toStdString());
        QCOMPARE(contains(names, QFile::encodeName(name).constData()), found);
    }

    // Every dlopen of the process passes here: the loader's answers, and
    // its error text, stay as they were.
    void loaderAnswers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        QTest::newRow("other library") << "libz.so.1" << true;
        QTest::newRow("installed ICU, by its name") << "libicuuc.so.72" << true;
        QTest::newRow("ICU never released") << "libicuuc.so.4_19" << false;
        QTest::newRow("other missing library") << "libnothing-here.so.3" << false;
    }
    void loaderAnswers()
    {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        if (name == QLatin1String("libicuuc.so.72") &&
            !QFile::exists("/usr/lib/x86_64-linux-gnu/libicuuc.so.72"))
            QSKIP("this system has another ICU");
        const QByteArray file = QFile::encodeName(name);
        dlerror();
        void* handle = dlopen(file.constData(), RTLD_NOW);
        QCOMPARE(handle != nullptr, opens);
        if (handle) {
            dlclose(handle);
        } else {
            const char* error = dlerror();
            QVERIFY(error);
            QVERIFY2(QByteArray(error).contains(file), error);
        }
    }
};

QTEST_GUILESS_MAIN(TestLibrarySearch)
#include "tst_librarysearch.moc"
