// A small collection for the bar tests, stored through the data module's
// datasets as the windows store it: two families, five cocktails whose
// Ingrédients bodies are plain text, and a shelf.
#pragma once

#include "bar/Shelf.h"
#include "data/DataModule.h"
#include "support/TestDataModule.h"

#include <QString>

namespace barfixture {

// Appends one family row and returns its IDFAMILLE, read back after post.
inline double addFamily(const QString& name)
{
    // DM is the global data module; callers create a TestDataModule before using any helper here,
    // as every test below does.
    ds::Query& f = *DM->IBFAMILLE;
    f.append();
    f.fieldByName(QStringLiteral("FAMILLE")).setAsString(name);
    f.post();
    return f.fieldByName(QStringLiteral("IDFAMILLE")).asFloat();
}

inline double addCocktail(double family, const QString& name, const QString& glasses,
                          const QString& ingredients, int quality = 1, int difficulty = 1)
{
    // The family dataset is moved to the given family before the recipe is appended, and IDFAMILLE
    // is also set on the recipe below.
    DM->IBFAMILLE->locate(QStringLiteral("IDFAMILLE"), family);
    ds::Query& r = *DM->IBRECETTES;
    r.append();
    r.fieldByName(QStringLiteral("IDFAMILLE")).setAsFloat(family);
    r.fieldByName(QStringLiteral("DESCRIPTION")).setAsString(name);
    // PERSONNES holds the glasses text, such as "Pour 6 flûtes", from which the bar code reads a
    // glass count.
    r.fieldByName(QStringLiteral("PERSONNES")).setAsString(glasses);
    r.fieldByName(QStringLiteral("INGREDIENTS")).setAsString(ingredients);
    r.fieldByName(QStringLiteral("QUALITE")).setAsInteger(quality);
    r.fieldByName(QStringLiteral("DIFFICULTE")).setAsInteger(difficulty);
    r.post();
    // commitRetaining commits each cocktail while keeping the transaction open for the next
    // append.
    DM->IBTransaction.commitRetaining();
    return r.fieldByName(QStringLiteral("IDRECETTE")).asFloat();
}

// The keys that fill returns, so tests can choose cocktails by key rather than search by name.
struct Keys {
    double rhums = 0, classiques = 0;
    double mojito = 0, daiquiri = 0, tipunch = 0, gintonic = 0, kir = 0;
};

// Only the Mojito's body opens with an "Ingrédients" heading and ends with a serving line, so the
// reader must skip lines that are not ingredients. Gin tonic is written for 2 glasses and Kir for
// 6, which the scaling tests rely on.
inline Keys fill()
{
    Keys k;
    k.rhums = addFamily(QStringLiteral("Rhums"));
    k.classiques = addFamily(QStringLiteral("Classiques"));
    k.mojito = addCocktail(k.rhums, QStringLiteral("Mojito"), QStringLiteral("Pour 1 verre"),
                           QStringLiteral("Ingrédients\n4 cl de rhum blanc\n½ citron vert\n"
                                          "2 cuillères à café de sucre\n6 feuilles de menthe\n"
                                          "Eau gazeuse\nGlace pilée\n"
                                          "Servir dans un verre highball."),
                           5, 2);
    k.daiquiri = addCocktail(k.rhums, QStringLiteral("Daïquiri"), QStringLiteral("Pour 1 verre"),
                             QStringLiteral("4 cl de rhum ambré\n2 cl de jus de citron vert\n"
                                            "1 cl de sirop de sucre de canne"),
                             4, 1);
    k.tipunch = addCocktail(k.rhums, QStringLiteral("Ti-punch"), QStringLiteral("Pour 1 verre"),
                            QStringLiteral("5 cl de rhum agricole\n1 zeste de citron vert\n"
                                           "1 trait d'angostura (facultatif)"),
                            6, 1);
    k.gintonic =
        addCocktail(k.classiques, QStringLiteral("Gin tonic"), QStringLiteral("Pour 2 verres"),
                    QStringLiteral("8 cl de gin\n20 cl de tonic\nGlaçons"), 4, 1);
    k.kir = addCocktail(k.classiques, QStringLiteral("Kir"), QStringLiteral("Pour 6 flûtes"),
                        QStringLiteral("6 cl de crème de cassis\n54 cl de vin blanc sec"), 3, 1);
    return k;
}

// Ticks names on the collection's shelf.
inline void tick(const QStringList& names)
{
    // read loads the ticks already stored, and setHas adds to them. The ticks outlast this local
    // Shelf, since the tests read them again through a new one.
    bar::Shelf shelf(DM->IBDatabase);
    shelf.read();
    for (const QString& name : names)
        shelf.setHas(name, true);
}

} // namespace barfixture
