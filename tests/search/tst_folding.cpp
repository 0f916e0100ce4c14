// Typed words against stored text: accents, case and ligatures ignored, a
// typed word matching the start of a word; the byte table that folds the
// stored Windows-1252 text agrees with the character folding; the spans that
// the context line puts in bold.
#include "search/Folding.h"
#include "toolkit/text/Codepage.h"

#include <QtTest/QtTest>

using search::Span;

// Checks the search folding functions on plain strings; QTEST_APPLESS_MAIN below runs them without
// a QApplication, so nothing here may need widgets.
class TestFolding : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a stored text with what is typed and whether matchesAll must find every typed
    // word. A word matches only from the start of a stored word, so "cas" finds cassis while
    // "assis" does not, and "oeuf" does not match bœuf.
    void matching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        // The literals are UTF-8 source text, so fromUtf8 is needed for the accented and ligature
        // characters to arrive intact.
        const auto row = [](const char* tag, const char* text, const char* typed, bool found) {
            QTest::newRow(tag) << QString::fromUtf8(text) << QString::fromUtf8(typed) << found;
        };
        row("accent dropped", "Crème de cassis", "creme", true);
        row("accent typed, none stored", "Creme de cassis", "crème", true);
        row("case", "CRÈME DE CASSIS", "Crème", true);
        row("prefix of a word", "Crème de cassis", "cas", true);
        row("inside a word", "Crème de cassis", "assis", false);
        row("œ opens up", "1 œuf entier", "oeuf", true);
        row("Œ upper case", "ŒUF FRAIS", "oeuf", true);
        row("œ typed", "1 oeuf entier", "œuf", true);
        row("œ inside a word", "Un bœuf", "oeuf", false);
        row("œ half typed", "1 œuf", "o", true);
        row("æ opens up", "Cæsar", "caesar", true);
        row("Æ upper case", "ÆGIR", "aeg", true);
        row("ß", "Weißbier", "weissb", true);
        row("cedilla", "Glaçons pilés", "glacons piles", true);
        row("apostrophe separates", "Zeste d'orange", "orange", true);
        row("hyphen separates", "Vodka-martini", "martini", true);
        row("digits", "Cocktail n°12", "12", true);
        // The degree sign splits n°12 into the words n and 12, so the typed n12 matches neither.
        row("degree sign separates", "n°12", "n12", false);
        row("every word needed", "Rhum blanc et citron vert", "citron rhum", true);
        row("one word missing", "Rhum blanc et citron vert", "citron gin", false);
        row("typed word longer than the stored one", "Kir", "kirs", false);
        // Empty input and input of punctuation only both give no typed words, and a search with no
        // words is expected to match anything.
        row("nothing typed", "Kir", "", true);
        row("punctuation only typed", "Kir", " - ", true);
        row("ñ and ü", "Piña colada, Würze", "pina wurze", true);
    }
    void matching()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QTEST(search::matchesAll(text, search::words(typed)), "found");
    }

    // The stored text is folded through a byte table, the typed words through
    // the characters: both must give the same words.
    void bytesFoldLikeCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("accents") << QStringLiteral("Crème brûlée, façon « maison » à l'œuf");
        QTest::newRow("ligatures") << QStringLiteral("ŒUFS, Œil, æther, Æ, Weißbier");
        QTest::newRow("every letter of the code page")
            << QStringLiteral("ŠšŽžŸÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäåçèéêëìíîïñòóôõöùúûüýÿ");
        QTest::newRow("symbols") << QStringLiteral("4 cl — 50 % · ½ ¼ ² ª º €");
    }
    // The stored side goes through toCp1252 and the byte table, then is read back as Latin-1 so
    // that each byte becomes one character, and is split on spaces. The typed side folds each word
    // from words() through wordBytes. Equal lists mean both paths give the same words in the same
    // order.
    void bytesFoldLikeCharacters()
    {
        QFETCH(QString, text);
        const QByteArray folded = search::foldBytes(text::toCp1252(text));
        QStringList fromBytes = QString::fromLatin1(folded).split(u' ', Qt::SkipEmptyParts);
        QStringList expected;
        for (const QString& w : search::words(text))
            expected << QString::fromLatin1(search::wordBytes(w));
        QCOMPARE(fromBytes, expected);
    }

    // Brackets show each span that matches returns. A span covers only the typed prefix of a word.
    // A ligature is covered whole even when the typed text reaches only part of it. When two typed
    // words start the same word, the longer span is kept.
    void spans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("marked");
        QTest::newRow("one word") << QStringLiteral("1 cl de crème de cassis")
                                  << QStringLiteral("creme")
                                  << QStringLiteral("1 cl de [crème] de cassis");
        QTest::newRow("prefix only") << QStringLiteral("Crème de cassis") << QStringLiteral("cas")
                                     << QStringLiteral("Crème de [cas]sis");
        QTest::newRow("two words, each place")
            << QStringLiteral("Cassis, crème et cassis") << QStringLiteral("cass crem")
            << QStringLiteral("[Cass]is, [crèm]e et [cass]is");
        QTest::newRow("ligature covered whole")
            << QStringLiteral("1 Œuf") << QStringLiteral("o") << QStringLiteral("1 [Œ]uf");
        QTest::newRow("ligature matched through")
            << QStringLiteral("1 œuf") << QStringLiteral("oeu") << QStringLiteral("1 [œu]f");
        QTest::newRow("the longer typed word wins")
            << QStringLiteral("citronnade") << QStringLiteral("cit citronn")
            << QStringLiteral("[citronn]ade");
        QTest::newRow("not inside a word")
            << QStringLiteral("Un bœuf") << QStringLiteral("oeuf") << QStringLiteral("Un bœuf");
    }
    void spans()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        // Rebuilds the text with each span bracketed, first copying the stretch since the previous
        // span's end; this assumes spans come in increasing start order without overlap.
        QString marked;
        qsizetype at = 0;
        for (const Span& s : search::matches(text, search::words(typed))) {
            marked += text.mid(at, s.start - at) + u'[' + text.mid(s.start, s.length) + u']';
            at = s.start + s.length;
        }
        // Adds the tail after the last span; with no spans the text comes back unchanged, as the
        // not-inside-a-word row expects.
        marked += text.mid(at);
        QTEST(marked, "marked");
    }
};

QTEST_APPLESS_MAIN(TestFolding)
#include "tst_folding.moc"
