// Named parameters become positional markers; text that only looks like a
// parameter stays text.
#include "toolkit/db/SqlParams.h"

#include <QtTest>

// Each row gives an SQL text, the text expected once every named parameter is replaced by "?", and
// the parameter names in order of appearance.
class TestSqlParams : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << "update T set A = :A where B = :OLD_B"
                               << "update T set A = ? where B = ?" << QStringList{"A", "OLD_B"};
        // The quotes of a quoted name are dropped from the listed name, and the spaces before "="
        // are kept as written.
        QTest::newRow("quoted name") << "where  RECETTES.IDFAMILLE  =:\"IDFAMILLE\""
                                     << "where  RECETTES.IDFAMILLE  =?" << QStringList{"IDFAMILLE"};
        // Names keep their case, and a name used twice is listed twice, one entry per marker, so
        // values can be bound by position.
        QTest::newRow("mixed case and repeat")
            << "values (:Txt_CUISSON, :txt_cuisson)" << "values (?, ?)"
            << QStringList{"Txt_CUISSON", "txt_cuisson"};
        // Colons inside string literals are not parameters, including one after a doubled quote,
        // which does not end the literal.
        QTest::newRow("colon in literal") << "select ':X', 'l''a:B' from T where C=:C"
                                          << "select ':X', 'l''a:B' from T where C=?"
                                          << QStringList{"C"};
        QTest::newRow("colon in quoted identifier")
            << "select \"A:B\" from T" << "select \"A:B\" from T" << QStringList{};
        // Text in a line comment up to its newline, or inside a block comment, is left as it is.
        QTest::newRow("comments") << "select 1 -- :A\nfrom T /* :B */ where x = :C"
                                  << "select 1 -- :A\nfrom T /* :B */ where x = ?"
                                  << QStringList{"C"};
        // A colon followed by a space starts no name and is kept.
        QTest::newRow("lone colon") << "select a : b" << "select a : b" << QStringList{};
        // Names may hold letters outside ASCII.
        QTest::newRow("accented name") << "where D = :DATÉ" << "where D = ?"
                                       << QStringList{"DATÉ"};
    }
    void parse()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QStringList, names);
        const db::ParsedSql p = db::parseNamedParams(sql);
        QCOMPARE(p.sql, expected);
        QCOMPARE(p.params, names);
    }
};

// Builds main without an application object, since parsing needs none.
QTEST_APPLESS_MAIN(TestSqlParams)
#include "tst_sqlparams.moc"
