// The ingredient reader on lines written as recipes write them: quantity,
// unit, name and rest; headings and notes told apart; lines it cannot place
// kept whole. Then the names (folding, grouping, what covers what) and the
// quantities shown for another number of glasses.
#include "ingredients/LineTable.h"
#include "ingredients/Reader.h"

#include <QtTest/QtTest>

using ingredients::Ingredient;
using ingredients::LineKind;
using ingredients::Quantity;
using ingredients::UnitSystem;

// Registers Row as a metatype so it can serve as a column type in addColumn<linetable::Row> and be
// read back with QFETCH.
Q_DECLARE_METATYPE(linetable::Row)

class TestIngredientReader : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<linetable::Row>("row");
        // load returns an empty list when the file is unreadable, and the QVERIFY2 turns that into
        // a failure that names the path.
        const QList<linetable::Row> rows = linetable::load(QStringLiteral(INGREDIENT_LINES));
        QVERIFY2(!rows.isEmpty(), INGREDIENT_LINES);
        // Only rows flagged must become test rows, each one tagged with its own line text; the
        // remaining rows of the table are not run here.
        for (const linetable::Row& r : rows)
            if (r.must) QTest::newRow(r.line.toUtf8().constData()) << r;
    }
    void lines()
    {
        QFETCH(linetable::Row, row);
        // differences returns "" when the reading matches; for headings and notes it compares only
        // the kind and the unchanged line.
        const QString wrong = linetable::differences(row, ingredients::readLine(row.line));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void text()
    {
        // Six pieces, split on \r\n, \n and U+2029: one is empty and one holds only spaces, so 4
        // readings are expected, the first a heading and the last a note.
        const QString text = QStringLiteral("Ingrédients :\r\n4 cl de gin\n\n  \n"
                                            "2 cl de Campari\u2029Servir sur glace.\n");
        const QList<ingredients::ReadLine> read = ingredients::readText(text);
        QCOMPARE(read.size(), 4);
        QCOMPARE(read[0].kind, LineKind::Heading);
        QCOMPARE(read[1].ingredient.name, QStringLiteral("gin"));
        QCOMPARE(read[2].ingredient.name, QStringLiteral("Campari"));
        QCOMPARE(read[2].ingredient.line, QStringLiteral("2 cl de Campari"));
        QCOMPARE(read[3].kind, LineKind::Note);
    }

    void foldedName_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("accents and case")
            << QStringLiteral("Crème de Cassis") << QStringLiteral("creme de cassis");
        QTest::newRow("ligature") << QStringLiteral("Blanc d'Œuf")
                                  << QStringLiteral("blanc d oeuf");
        QTest::newRow("punctuation and spaces")
            << QStringLiteral("  eau-de-vie   de poire ") << QStringLiteral("eau de vie de poire");
    }
    void foldedName()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        // The second comparison requires that b is already in folded form, so folding it again
        // changes nothing: accents and case removed, Œ written as oe, hyphens and apostrophes
        // turned to spaces, and runs of spaces collapsed and trimmed.
        QCOMPARE(ingredients::foldedName(a), ingredients::foldedName(b));
        QCOMPARE(ingredients::foldedName(b), b);
    }

    void generalName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("general");
        // The name doubles as the row tag.
        const auto row = [](const char* name, const char* general) {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(general);
        };
        // Expected: trailing qualifiers are dropped ("rhum blanc cubain" → "rhum"), plurals become
        // singular, leading capitals are lowered, and accents are kept; fixed names such as "crème
        // de cassis" or "triple sec" stay whole.
        row("rhum blanc cubain", "rhum");
        row("Rhum ambré", "rhum");
        row("rhums vieux", "rhum");
        row("jus de citron vert", "jus de citron");
        row("Jus d'orange", "jus d'orange");
        row("crème de cassis", "crème de cassis");
        row("sirop de sucre de canne", "sirop de sucre");
        row("triple sec", "triple sec");
        row("Ginger beer", "ginger beer");
        row("eau gazeuse", "eau");
        row("eau-de-vie de poire", "eau de vie");
        row("blanc d'œuf", "blanc d'œuf");
        row("fruit de la passion", "fruit de la passion");
        row("citrons verts", "citron");
        row("Glaçons", "glaçon");
        row("Angostura bitters", "angostura bitters");
        row("fresh lime juice", "fresh lime juice");
        row("gin", "gin");
        row("jus", "jus");
        row("cassis", "cassis");
    }
    void generalName()
    {
        QFETCH(QString, name);
        QTEST(ingredients::generalName(name), "general");
    }

    void covers_data()
    {
        QTest::addColumn<QString>("shelf");
        QTest::addColumn<QString>("ingredient");
        QTest::addColumn<bool>("covered");
        const auto row = [](const char* shelf, const char* ingredient, bool covered) {
            QTest::newRow(QByteArray(shelf).append(" / ").append(ingredient).constData())
                << QString::fromUtf8(shelf) << QString::fromUtf8(ingredient) << covered;
        };
        // A general shelf covers the more specific names, but not the reverse ("rhum blanc" does
        // not cover "rhum"); a word buried inside another base ("crème de menthe", "sirop de
        // sucre") or inside another word ("ginger") is not covered; an empty shelf covers nothing.
        row("rhum", "rhum ambré", true);
        row("rhum", "Rhum blanc cubain", true);
        row("Rhum", "rhums", true);
        row("rhum blanc", "rhum ambré", false);
        row("rhum blanc", "rhum", false);
        row("citron vert", "jus de citron vert", true);
        row("citron vert", "citrons verts", true);
        row("citron vert", "jus de citron jaune", false);
        row("citron vert", "zeste de citron vert", true);
        row("menthe", "feuilles de menthe fraîche", true);
        row("menthe", "crème de menthe", false);
        row("œuf", "blanc d'oeuf", true);
        row("oeuf", "Jaune d'Œuf", true);
        row("eau", "eau gazeuse", true);
        row("eau", "eau-de-vie de poire", false);
        row("crème", "crème fraîche", true);
        row("crème", "crème de cassis", false);
        row("cassis", "crème de cassis", false);
        row("sucre", "sucre de canne", true);
        row("sucre", "sirop de sucre", false);
        row("glace", "glace pilée", true);
        row("glace", "glace à la vanille", false);
        row("Creme de Cassis", "crème de cassis", true);
        row("gin", "ginger ale", false);
        row("lime", "lime juice", true);
        row("", "gin", false);
    }
    void covers()
    {
        QFETCH(QString, shelf);
        QFETCH(QString, ingredient);
        QTEST(ingredients::covers(shelf, ingredient), "covered");
    }

    void formatQuantity_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("oz");
        QTest::addColumn<QString>("shown");
        const auto row = [](const char* tag, double low, double high, const char* unit,
                            double factor, bool oz, const char* shown) {
            QTest::newRow(tag) << low << high << QString::fromUtf8(unit) << factor << oz
                               << QString::fromUtf8(shown);
        };
        // Worked examples: 1.5 cl × 3 = 4.5 → "4,5 cl"; 50 ml becomes 5 cl; 6 cl shows as 2 oz,
        // which is 3 cl per oz; 0.75 oz × 2 = 1.5 oz → 4.5 cl; 60 cl × 3 = 180 cl → "1,8 l".
        row("cl as is", 4, 4, "cl", 1, false, "4 cl");
        row("cl times 8", 4, 4, "cl", 8, false, "32 cl");
        row("cl to the half", 1.5, 1.5, "cl", 3, false, "4,5 cl");
        row("cl rounded to the half", 2.3, 2.3, "cl", 1, false, "2,5 cl");
        row("ml to cl", 50, 50, "ml", 1, false, "5 cl");
        row("cl to oz", 6, 6, "cl", 1, true, "2 oz");
        row("cl to oz, quarters", 4.5, 4.5, "cl", 1, true, "1 ½ oz");
        row("oz to cl", 0.75, 0.75, "oz", 2, false, "4,5 cl");
        row("oz stays oz", 0.75, 0.75, "oz", 1, true, "¾ oz");
        row("a litre and more", 60, 60, "cl", 3, false, "1,8 l");
        // Dashes are whole numbers: 1 × 1.5 → 2, and 0.25 is raised to 1; a range 1..1.2 whose two
        // ends round to the same value shows a single number.
        row("dashes whole", 1, 1, "trait", 1.5, false, "2 traits");
        row("never less than one dash", 1, 1, "trait", 0.25, false, "1 trait");
        row("range", 2, 3, "trait", 2, false, "4 à 6 traits");
        row("range meeting itself", 1, 1.2, "trait", 1, false, "1 trait");
        row("leaves", 8, 8, "feuille", 0.5, false, "4 feuilles");
        row("spoons in halves", 1, 1, "cuillère à café", 1.5, false, "1 ½ cuillère à café");
        row("spoons plural", 2, 2, "cuillère à soupe", 2, false, "4 cuillères à soupe");
        // Unitless counts are shown in halves and quarters: 0.5 × 3 → "1 ½" and 0.5 × 0.5 → "¼";
        // in the oz system, pieces and dashes are left unconverted.
        row("half a lime, twice", 0.5, 0.5, "", 2, false, "1");
        row("half a lime, 3 times", 0.5, 0.5, "", 3, false, "1 ½");
        row("a quarter", 0.5, 0.5, "", 0.5, false, "¼");
        row("pieces in oz stay pieces", 2, 2, "", 4, true, "8");
        row("morceaux", 1, 1, "morceau", 3, false, "3 morceaux");
        row("dashes in oz stay dashes", 2, 2, "trait", 1, true, "2 traits");
    }
    void formatQuantity()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QString, unit);
        QFETCH(double, factor);
        QFETCH(bool, oz);
        // Each row builds a known quantity, and the oz column selects which unit system the amount
        // is shown in.
        QTEST(ingredients::formatQuantity({low, high, true}, unit, factor,
                                          oz ? UnitSystem::Oz : UnitSystem::Cl),
              "shown");
    }

    void unknownQuantityShowsNothing()
    {
        // A default Quantity is unknown, so nothing is shown whatever the unit or factor.
        QCOMPARE(ingredients::formatQuantity({}, QStringLiteral("cl"), 4, UnitSystem::Cl),
                 QString());
    }

    void scaledLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("scaled");
        const auto row = [](const char* line, double factor, const char* scaled) {
            QTest::newRow(line) << QString::fromUtf8(line) << factor << QString::fromUtf8(scaled);
        };
        row("4 cl de rhum blanc cubain", 2, "8 cl de rhum blanc cubain");
        row("1 trait d'Angostura", 3, "3 traits d'Angostura");
        // The descriptive part following the name is set off with a comma once the line is
        // rebuilt.
        row("½ citron vert coupé en quartiers", 2, "1 citron vert, coupé en quartiers");
        row("1 cl de sirop de sucre (facultatif)", 2, "2 cl de sirop de sucre (facultatif)");
        row("Glaçons", 8, "Glaçons");
        row("Quelques feuilles de menthe", 8, "Quelques feuilles de menthe");
        // Even at factor 1, a line read in oz is rewritten in the requested cl system, with "de"
        // added before the name.
        row("2 oz gin", 1, "6 cl de gin");
    }
    void scaledLine()
    {
        QFETCH(QString, line);
        QFETCH(double, factor);
        const ingredients::ReadLine read = ingredients::readLine(line);
        // The kind is checked first, so a misread line fails here instead of producing a confusing
        // scaled string.
        QCOMPARE(read.kind, LineKind::Ingredient);
        QTEST(ingredients::scaledLine(read.ingredient, factor, UnitSystem::Cl), "scaled");
    }
};

// Runs under a QCoreApplication, because none of these tests needs widgets.
QTEST_GUILESS_MAIN(TestIngredientReader)
#include "tst_ingredientreader.moc"
