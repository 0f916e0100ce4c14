// What the shelf makes possible, on cocktails read by the real ingredient
// reader: the cocktails ready and those missing one ingredient, the names
// grouped under their general name, the shopping list's sums, the glasses a
// recipe makes, and a menu's main ingredients.
#include "bar/BarModel.h"

#include <QtTest/QtTest>

namespace {

// Builds a recipe the way the app reads one: the text goes through the ingredient reader, only
// lines of kind Ingredient are kept, and prepare then finishes the recipe.
bar::Recipe recipe(const QString& name, const QString& glasses, const QString& text)
{
    bar::Recipe r;
    // The static counter gives each recipe a distinct id across all calls in the process, starting
    // at 1.
    static double next = 1;
    r.id = next++;
    r.name = name;
    r.glassesText = glasses;
    for (const ingredients::ReadLine& line : ingredients::readText(text))
        if (line.kind == ingredients::LineKind::Ingredient) r.items << line.ingredient;
    bar::prepare(r);
    return r;
}

// These are the same five cocktails as the database fixture, in the same order, so index 0 is
// Mojito, 1 Daïquiri, 2 Ti-punch, 3 Gin tonic and 4 Kir.
std::vector<bar::Recipe> cocktails()
{
    return {
        recipe(QStringLiteral("Mojito"), QStringLiteral("Pour 1 verre"),
               QStringLiteral("Ingrédients\n4 cl de rhum blanc\n½ citron vert\n2 cuillères à café "
                              "de sucre\n6 feuilles de menthe\nEau gazeuse\nGlace pilée\nServir "
                              "dans un verre highball.")),
        recipe(QStringLiteral("Daïquiri"), QStringLiteral("Pour 1 verre"),
               QStringLiteral("4 cl de rhum ambré\n2 cl de jus de citron vert\n1 cl de sirop de "
                              "sucre de canne")),
        recipe(QStringLiteral("Ti-punch"), QStringLiteral("Pour 1 verre"),
               QStringLiteral("5 cl de rhum agricole\n1 zeste de citron vert\n1 trait "
                              "d'angostura (facultatif)")),
        recipe(QStringLiteral("Gin tonic"), QStringLiteral("Pour 2 verres"),
               QStringLiteral("8 cl de gin\n20 cl de tonic\nGlaçons")),
        recipe(QStringLiteral("Kir"), QStringLiteral("Pour 6 flûtes"),
               QStringLiteral("6 cl de crème de cassis\n54 cl de vin blanc sec")),
    };
}

// These ingredients count as always at hand whatever the shelf holds, which is why water, ice and
// sugar never show up as missing below.
const QStringList kAlways = {QStringLiteral("eau"), QStringLiteral("glaçons"),
                             QStringLiteral("glace"), QStringLiteral("sucre")};

} // namespace

class TestBarModel : public QObject {
    Q_OBJECT

private slots:
    void whatCanBeMade_data()
    {
        QTest::addColumn<QStringList>("shelf");
        QTest::addColumn<QStringList>("ready");
        QTest::addColumn<QStringList>("missingOne"); // cocktail: ingredient
        QTest::newRow("empty shelf") << QStringList{} << QStringList{} << QStringList{};
        // With only citron vert on the shelf, Ti-punch lacks just its rum because the optional
        // angostura is not required. Every other cocktail lacks two or more items, so none of them
        // is listed.
        QTest::newRow("one missing") << QStringList{"citron vert"} << QStringList{}
                                     << QStringList{"Ti-punch: rhum agricole"};
        // A general name covers its kinds and a fruit covers its juice. Mojito and Ti-punch are
        // ready, while Daïquiri lacks only its syrup, which the always-there sugar does not cover.
        QTest::newRow("general names cover kinds, fruit covers its juice")
            << QStringList{"rhum", "citron vert", "menthe"} << QStringList{"Mojito", "Ti-punch"}
            << QStringList{"Daïquiri: sirop de sucre de canne"};
        // rhum blanc covers only the Mojito's rum. Ti-punch misses its agricole, and Daïquiri,
        // with two items missing, is not listed at all.
        QTest::newRow("a kind does not cover another kind")
            << QStringList{"rhum blanc", "citron vert", "menthe"} << QStringList{"Mojito"}
            << QStringList{"Ti-punch: rhum agricole"};
        // Shelf names match whatever their case, and Glaçons is always there, so tonic is the
        // single item missing.
        QTest::newRow("one of two missing")
            << QStringList{"GIN"} << QStringList{} << QStringList{"Gin tonic: tonic"};
        // Case is ignored, and the optional angostura is needed neither for readiness nor as a
        // missing item.
        QTest::newRow("optional ingredient aside, accents ignored")
            << QStringList{"Rhum Agricole", "citron VERT"} << QStringList{"Ti-punch"}
            << QStringList{};
    }
    void whatCanBeMade()
    {
        QFETCH(QStringList, shelf);
        QFETCH(QStringList, ready);
        QFETCH(QStringList, missingOne);
        const std::vector<bar::Recipe> recipes = cocktails();
        // Coverage joins the shelf names to the always-there list. ready and missingOne hold
        // indices into recipes, so the names are looked up by position.
        const bar::Makeable found = bar::whatCanBeMade(recipes, bar::Coverage(shelf, kAlways));
        QStringList gotReady, gotMissing;
        for (int i : found.ready)
            gotReady << recipes[size_t(i)].name;
        for (const bar::Missing& m : found.missingOne)
            gotMissing << recipes[size_t(m.recipe)].name + QStringLiteral(": ") + m.name;
        QCOMPARE(gotReady, ready);
        QCOMPARE(gotMissing, missingOne);
    }

    void alwaysThereCanBeChanged()
    {
        const std::vector<bar::Recipe> recipes = cocktails();
        const QStringList shelf = {"rhum", "citron vert", "menthe"};
        // without water the mojito misses its soda water
        const bar::Makeable found = bar::whatCanBeMade(
            recipes, bar::Coverage(shelf, {QStringLiteral("glace"), QStringLiteral("sucre")}));
        // With only glace and sucre always there, the Mojito misses its soda water, and Ti-punch
        // (index 2) is the only cocktail ready.
        QCOMPARE(found.ready, std::vector<int>{2});
        QCOMPARE(found.missingOne.size(), size_t(2));
        // The missing name is given as the recipe wrote it, capital letter included.
        QCOMPARE(found.missingOne[0].name, QStringLiteral("Eau gazeuse"));
    }

    void namesGrouped()
    {
        // groups holds one entry per general name; the lambda returns a pointer into that list,
        // valid while groups lives.
        const QList<bar::Group> groups = bar::groupNames(cocktails());
        const auto group = [&](const QString& general) -> const bar::Group* {
            for (const bar::Group& g : groups)
                if (g.general == general) return &g;
            return nullptr;
        };
        const bar::Group* rhum = group(QStringLiteral("rhum"));
        QVERIFY(rhum);
        // Three cocktails use some rum. Each kind is counted once, and the kinds are listed
        // alphabetically.
        QCOMPARE(rhum->cocktails, 3);
        QStringList kinds;
        for (const bar::Kind& k : rhum->kinds)
            kinds << QStringLiteral("%1 %2").arg(k.name).arg(k.cocktails);
        QCOMPARE(kinds, (QStringList{"rhum agricole 1", "rhum ambré 1", "rhum blanc 1"}));
        const bar::Group* gin = group(QStringLiteral("gin"));
        QVERIFY(gin);
        QCOMPARE(gin->kinds.size(), 1);
    }

    void glassesOf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("glasses");
        // glassesOf takes the number in the text. With no number, empty text or zero, it falls
        // back to one glass.
        QTest::newRow("one") << "Pour 1 verre" << 1;
        QTest::newRow("six flutes") << "Pour 6 flûtes" << 6;
        QTest::newRow("none said") << "Pour un grand verre" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("zero") << "Pour 0 verre" << 1;
    }
    void glassesOf()
    {
        QFETCH(QString, text);
        QFETCH(int, glasses);
        QCOMPARE(bar::glassesOf(text), glasses);
    }

    void shoppingListSums_data()
    {
        QTest::addColumn<int>("mojitos");
        QTest::addColumn<int>("daiquiris");
        QTest::addColumn<int>("gintonics");
        QTest::addColumn<QStringList>("lines"); // quantity | name | for
        // Two mojitos at 4 cl of rhum blanc need 8 cl, and three daïquiris at 1 cl of syrup need 3
        // cl. The shelf's ambré rum, lime and mint, and the always-there items, are left off the
        // list.
        QTest::newRow("rum summed over two cocktails, scaled to the glasses")
            << 2 << 3 << 0
            << QStringList{"8 cl|rhum blanc|Mojito", "3 cl|sirop de sucre de canne|Daïquiri"};
        // The Gin tonic recipe makes 2 glasses, so one glass needs half: 8 cl of gin gives 4 cl,
        // and 20 cl of tonic gives 10 cl.
        QTest::newRow("a recipe for two scaled down")
            << 0 << 0 << 1 << QStringList{"4 cl|gin|Gin tonic", "10 cl|tonic|Gin tonic"};
    }
    void shoppingListSums()
    {
        QFETCH(int, mojitos);
        QFETCH(int, daiquiris);
        QFETCH(int, gintonics);
        QFETCH(QStringList, lines);
        const std::vector<bar::Recipe> recipes = cocktails();
        QList<bar::Choice> choices;
        // Each Choice points into recipes, so the vector must not change while the choices are
        // used.
        if (mojitos) choices.append({&recipes[0], mojitos});
        if (daiquiris) choices.append({&recipes[1], daiquiris});
        if (gintonics) choices.append({&recipes[3], gintonics});
        // The shelf holds citron vert, menthe and the ambré rum only.
        const QList<bar::Need> needs = bar::shoppingList(
            choices, bar::Coverage({QStringLiteral("citron vert"), QStringLiteral("menthe"),
                                    QStringLiteral("rhum ambré")},
                                   kAlways));
        QStringList got;
        for (const bar::Need& n : needs)
            got << QStringLiteral("%1|%2|%3")
                       .arg(bar::needQuantity(n, ingredients::UnitSystem::Cl), n.name,
                            n.cocktails.join(u','));
        QCOMPARE(got, lines);
    }

    void volumesSummedAcrossUnits()
    {
        // Neither recipe has glasses text, so each one counts as a single glass.
        std::vector<bar::Recipe> recipes = {
            recipe(QStringLiteral("A"), QString(), QStringLiteral("2 cl de gin\n10 ml de sirop")),
            recipe(QStringLiteral("B"), QString(), QStringLiteral("1 oz de gin\n1 dl de sirop")),
        };
        // A default Coverage is used, and neither gin nor syrup is covered.
        const QList<bar::Need> needs =
            bar::shoppingList({{&recipes[0], 1}, {&recipes[1], 1}}, bar::Coverage());
        QCOMPARE(needs.size(), 2);
        // One ounce is about 2.96 cl, so 2 cl plus 1 oz is shown as 5 cl.
        QCOMPARE(bar::needQuantity(needs[0], ingredients::UnitSystem::Cl), QStringLiteral("5 cl"));
        // Both cocktails using the gin are named, in choice order.
        QCOMPARE(needs[0].cocktails, (QStringList{"A", "B"}));
        // 10 ml is 1 cl and 1 dl is 10 cl, which makes 11 cl.
        QCOMPARE(bar::needQuantity(needs[1], ingredients::UnitSystem::Cl), QStringLiteral("11 cl"));
    }

    void mainIngredients()
    {
        const std::vector<bar::Recipe> recipes = cocktails();
        // The second argument caps the count at three, so menthe is dropped. Quantities are
        // stripped, so "½ citron vert" becomes citron vert.
        QCOMPARE(bar::mainIngredients(recipes[0], 3),
                 QStringLiteral("rhum blanc, citron vert, sucre"));
        // the optional bitters is not a main ingredient
        QCOMPARE(bar::mainIngredients(recipes[2]), QStringLiteral("rhum agricole, citron vert"));
    }
};

QTEST_MAIN(TestBarModel)
#include "tst_barmodel.moc"
