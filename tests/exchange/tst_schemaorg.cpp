// Recipes read from pages and files as recipe sites write them: JSON-LD in
// its usual shapes, microdata, .json files, pictures from the page's folder
// or inside it; damaged inputs give French messages.
#include "exchange/Cards.h"
#include "exchange/Sources.h"
#include "toolkit/rtf/Rtf.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

using namespace exchange;

namespace {

// Joins PAGES_DIR, a string literal that the compiler concatenates with "/", to a name relative to
// the test pages; page("images") names a folder, which the damaged rows use for their folder case.
QString page(const char* name)
{
    return QStringLiteral(PAGES_DIR "/") + QLatin1String(name);
}

// Returns an empty array when the file cannot be opened, so a missing picture makes the byte
// comparison in bodiesAreLists fail instead of aborting the test.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The paragraphs of a body with the list style each stands in (0: none).
QList<std::pair<QString, int>> paragraphs(const QByteArray& body)
{
    // The body is parsed back through the same rtf reader the cards use, so the test checks what a
    // card would show rather than the raw RTF text.
    QTextDocument doc;
    rtf::read(body, doc);
    QList<std::pair<QString, int>> out;
    // Empty blocks are skipped so that blank separator paragraphs do not shift the indices the
    // tests compare; Qt's list styles are all negative (ListDisc is -1, ListDecimal is -4), so 0
    // cannot be mistaken for a real style.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (!b.text().isEmpty())
            out.append({b.text(), b.textList() ? int(b.textList()->format().style()) : 0});
    return out;
}

} // namespace

// Each slot ending in _data fills a table, and QtTest runs the slot of the same name once per row
// of it; the other slots run once.
class TestSchemaOrg : public QObject {
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void bodiesAreLists();
    void datesOfThePage();
    void quantitiesInBold_data();
    void quantitiesInBold();
    void damaged_data();
    void damaged();
    void persons_data();
    void persons();
    void columnTextFits();
};

// The index column picks one recipe out of the count that readFile must return; persons is "" for
// pages that give no yield.
void TestSchemaOrg::pages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("persons");
    QTest::addColumn<int>("ingredients");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("firstIngredient");
    QTest::addColumn<QString>("lastStep");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("pictureProblem");

    QTest::newRow("one object, HowToStep, image address beside the page")
        << page("single-object.html") << 0 << 1 << "Mojito cubain"
        << "Cocktails au rhum"
        << "Pour 1 verre" << 5 << 3 << "4 cl de rhum blanc"
        << "Compléter d'eau gazeuse et remuer." << true << false;
    QTest::newRow("list, @type as a list, entities, ImageObject of a PNG")
        << page("list-with-website.html") << 0 << 1 << "Spritz vénitien"
        << "apéritifs et digestifs"
        << "Pour 4 verres" << 4 << 2 << "12 cl d'Apérol"
        << "Verser le prosecco, puis l'Apérol & l'eau gazeuse." << true << false;
    // A saved page whose images point elsewhere yields no picture but does report a picture
    // problem, and the recipe itself is still read.
    QTest::newRow("@graph, HowToSection, remote images of a saved page")
        << page("graph-sections.html") << 0 << 1 << "Negroni"
        << "Cocktail"
        << "Pour 2 verres" << 3 << 3 << "3 cl de gin"
        << "Remuer et ajouter un zeste d'orange." << false << true;
    QTest::newRow("steps as HTML text, ingredients as one text, data: image")
        << page("text-instructions.html") << 0 << 1 << "Piña colada"
        << "Cocktails au rhum"
        << "Pour 2 verres" << 3 << 2 << "8 cl de rhum blanc"
        << "Servir dans un verre hurricane." << true << false;
    QTest::newRow("microdata, unclosed list items")
        << page("microdata.html") << 0 << 1 << "Margarita"
        << "Cocktails à la tequila"
        << "Pour 1 verre" << 3 << 3 << "5 cl de tequila"
        << "Filtrer dans le verre." << true << false;
    QTest::newRow(".json file, first recipe")
        << page("recipes.json") << 0 << 2 << "Cosmopolitan"
        << "Cocktails à la vodka"
        << "Pour 1 verre" << 4 << 2 << "4 cl de vodka citron"
        << "Filtrer dans un verre à cocktail." << false << false;
    // Both .json rows read the same file; index 1 selects the second recipe, and count 2 checks
    // that both recipes were found.
    QTest::newRow(".json file, steps as lines of text")
        << page("recipes.json") << 1 << 2 << "Moscow mule"
        << "Cocktails à la vodka"
        << "" << 3 << 3 << "5 cl de vodka"
        << "Compléter de ginger beer." << false << false;
    // A truncated picture is dropped and reported in pictureProblem, while the recipe text is
    // still returned.
    QTest::newRow("picture cut short")
        << page("unreadable-picture.html") << 0 << 1 << "Bellini"
        << "Cocktails au champagne"
        << "" << 2 << 1 << "10 cl de prosecco"
        << "Verser la purée de pêche dans une flûte, puis le prosecco." << false << true;
}

void TestSchemaOrg::pages()
{
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(int, count);
    const QList<Found> found = readFile(file);
    // The size is checked before found[index] is read, so a short result fails here instead of
    // indexing past the end.
    QCOMPARE(found.size(), count);
    const Found& f = found[index];
    QTEST(f.card.name, "name");
    QTEST(f.card.family, "family");
    QTEST(f.card.persons, "persons");
    // The ingredients and steps columns are checked twice: once against the counts readFile
    // reports, and once against the number of lines actually written into the card bodies.
    QTEST(f.ingredients, "ingredients");
    QTEST(f.steps, "steps");
    const QStringList ingredients = bodyLines(f.card.ingredients);
    const QStringList steps = bodyLines(f.card.preparation);
    QTEST(int(ingredients.size()), "ingredients");
    QTEST(int(steps.size()), "steps");
    QTEST(ingredients.first(), "firstIngredient");
    QTEST(steps.last(), "lastStep");
    QFETCH(bool, picture);
    QCOMPARE(!f.card.picture.isEmpty(), picture);
    // The rows of PNG and data: images also have to pass this check, so every stored picture must
    // begin with the same two bytes, whatever the format of its source.
    if (picture) QVERIFY(f.card.picture.startsWith("\xFF\xD8")); // what the column holds
    QTEST(!f.pictureProblem.isEmpty(), "pictureProblem");
}

void TestSchemaOrg::bodiesAreLists()
{
    const Found f = readFile(page("single-object.html")).first();
    // a JPEG is stored byte for byte
    QCOMPARE(f.card.picture, fileBytes(page("images/mojito.jpg")));
    const auto ingredients = paragraphs(f.card.ingredients);
    // One heading paragraph plus the five ingredients from the first pages row; every paragraph
    // after the heading must be a disc (bulleted) item.
    QCOMPARE(ingredients.size(), 6);
    QCOMPARE(ingredients[0], std::make_pair(QStringLiteral("Ingrédients"), 0));
    for (int i = 1; i < ingredients.size(); ++i)
        QCOMPARE(ingredients[i].second, int(QTextListFormat::ListDisc));
    const auto steps = paragraphs(f.card.preparation);
    // The heading followed by three steps; the steps are numbered (decimal) items, unlike the
    // bulleted ingredients.
    QCOMPARE(steps.size(), 4);
    QCOMPARE(steps[0].first, QStringLiteral("Préparation"));
    QCOMPARE(steps[1],
             std::make_pair(QStringLiteral("Piler la menthe avec le sucre et le citron vert."),
                            int(QTextListFormat::ListDecimal)));
    QCOMPARE(steps[3].second, int(QTextListFormat::ListDecimal));
}

void TestSchemaOrg::datesOfThePage()
{
    const Found f = readFile(page("list-with-website.html")).first();
    QCOMPARE(f.card.created, QDate(2019, 3, 2));
    QCOMPARE(f.card.modified, QDate(2020, 7, 14));
    // This page carries no dates, so created falls back to the current date, and quality and
    // difficulty both come out as 1.
    const Found today = readFile(page("single-object.html")).first();
    QCOMPARE(today.card.created, QDate::currentDate());
    QCOMPARE(today.card.quality, 1);
    QCOMPARE(today.card.difficulty, 1);
}

void TestSchemaOrg::quantitiesInBold_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("bold");
    QTest::newRow("quantity and unit") << "4 cl de rhum blanc"
                                       << "4 cl";
    QTest::newRow("spoons") << "2 cuillères à café de sucre de canne"
                            << "2 cuillères à café";
    QTest::newRow("quantity alone") << "8 feuilles de menthe"
                                    << "8 feuilles";
    QTest::newRow("no quantity") << "Eau gazeuse"
                                 << "";
}

void TestSchemaOrg::quantitiesInBold()
{
    QFETCH(QString, line);
    Recipe r;
    r.name = QStringLiteral("Essai");
    r.ingredients = {line};
    QTextDocument doc;
    // The card body starts with a heading paragraph, so begin().next() is the only ingredient
    // line.
    rtf::read(cardFromRecipe(r).ingredients, doc);
    const QTextBlock item = doc.begin().next();
    QCOMPARE(item.text(), line);
    QString bold;
    // The bold fragments are concatenated in order; for "2 cuillères à café de sucre de canne",
    // the quantity and the whole spoon unit make up "2 cuillères à café", and a line with no
    // quantity gives "".
    for (auto it = item.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().fontWeight() == QFont::Bold) bold += it.fragment().text();
    QTEST(bold, "bold");
}

void TestSchemaOrg::damaged_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged JSON-LD") << page("damaged-jsonld.html") << "sont endommagées";
    QTest::newRow("page without a recipe")
        << page("no-recipe.html") << "ne contient aucune recette";
    QTest::newRow("damaged .json") << page("damaged.json") << "Le fichier JSON est endommagé";
    QTest::newRow("missing file") << page("absent.html") << "ne peut pas être ouvert";
    QTest::newRow("a folder") << page("images") << "est un dossier";
}

// Each row passes only if readFile throws Error; the expected text is a substring of the message,
// and on a mismatch the whole message is printed.
void TestSchemaOrg::damaged()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    try {
        readFile(file);
        QFAIL("read without a message");
    } catch (const Error& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

// Expected conversions: a bare number or a number with words becomes "Pour N verres"; 1 takes the
// singular; a range like "2-3" keeps its low end; text without a number stays as written; an empty
// yield gives "".
void TestSchemaOrg::persons_data()
{
    QTest::addColumn<QString>("yield");
    QTest::addColumn<QString>("persons");
    QTest::newRow("number") << "4"
                            << "Pour 4 verres";
    QTest::newRow("one") << "1 cocktail"
                         << "Pour 1 verre";
    QTest::newRow("words around") << "Pour 6 personnes"
                                  << "Pour 6 verres";
    QTest::newRow("range") << "2-3"
                           << "Pour 2 verres";
    QTest::newRow("no number") << "un grand pichet"
                               << "un grand pichet";
    QTest::newRow("none") << ""
                          << "";
}

void TestSchemaOrg::persons()
{
    QFETCH(QString, yield);
    QTEST(personsOf(yield), "persons");
}

// With a limit of 100, the emoji is removed together with one of its surrounding spaces, Ĉ becomes
// C, 150 characters are cut to exactly 100, and a line break becomes a space.
void TestSchemaOrg::columnTextFits()
{
    QCOMPARE(columnText(QStringLiteral("Mojito \U0001F379 glacé"), 100),
             QStringLiteral("Mojito glacé"));
    QCOMPARE(columnText(QStringLiteral("Ĉerizo"), 100),
             QStringLiteral("Cerizo")); // no Ĉ in the code page
    QCOMPARE(columnText(QString(150, QLatin1Char('a')), 100).size(), 100);
    QCOMPARE(columnText(QStringLiteral("deux\nlignes"), 100), QStringLiteral("deux lignes"));
}

QTEST_MAIN(TestSchemaOrg)
#include "tst_schemaorg.moc"
