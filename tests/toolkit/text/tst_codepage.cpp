// Windows-1252 conversion: every byte has one character and comes back.
#include "toolkit/text/Codepage.h"

#include <QtTest>

class TestCodepage : public QObject {
    Q_OBJECT
private slots:
    // Builds the 256 byte values in order, decodes them and encodes them back. The round trip must
    // give the same bytes with one character per byte. bad starts at 0, so the final check shows
    // that toCp1252 writes -1 into it when nothing is refused.
    void everyByteComesBack()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString s = text::fromCp1252(all);
        QCOMPARE(s.size(), 256);
        qsizetype bad = 0;
        QCOMPARE(text::toCp1252(s, &bad), all);
        QCOMPARE(bad, qsizetype(-1));
    }

    void characters_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("byte");
        QTest::newRow("euro") << QStringLiteral("€") << 0x80;
        QTest::newRow("oe") << QStringLiteral("œ") << 0x9C;
        QTest::newRow("e grave") << QStringLiteral("è") << 0xE8;
        QTest::newRow("right quote") << QStringLiteral("’") << 0x92;
        QTest::newRow("ellipsis") << QStringLiteral("…") << 0x85;
        // Characters with no byte in the code page give -1, and isCp1252 must then be false.
        QTest::newRow("arrow") << QStringLiteral("→") << -1;
        QTest::newRow("cjk") << QStringLiteral("日") << -1;
        // Byte 0x81 has no glyph, so U+0081 maps straight back to 0x81. U+0080 is refused because
        // byte 0x80 already stands for the euro sign.
        QTest::newRow("c1 control without glyph") << QString(QChar(0x81)) << 0x81;
        QTest::newRow("c1 control with glyph") << QString(QChar(0x80)) << -1;
    }
    void characters()
    {
        QFETCH(QString, character);
        QFETCH(int, byte);
        QCOMPARE(text::cp1252Byte(character[0]), byte);
        QCOMPARE(text::isCp1252(character[0]), byte >= 0);
    }

    void refusalNamesThePosition()
    {
        qsizetype bad = 0;
        // A refusal returns an empty array and reports the index of the unmappable character. In
        // "Crème → œuf" the arrow sits at index 6, after C, r, è, m, e and the space.
        QVERIFY(text::toCp1252(QStringLiteral("Crème → œuf"), &bad).isEmpty());
        QCOMPARE(bad, qsizetype(6));
    }
};

QTEST_APPLESS_MAIN(TestCodepage)
#include "tst_codepage.moc"
