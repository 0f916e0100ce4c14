// A small collection for the search tests, stored as the windows store it
// (through the data module's datasets, each change committed): two families,
// three cocktails whose texts put the words to find in every part.
#pragma once

#include "data/DataModule.h"
#include "support/TestDataModule.h"

#include <QString>

namespace fixture {

// One cocktail's texts and grades as addCocktail writes them; both grades default to 1 when a test
// leaves them out.
struct Cocktail {
    QString name;
    QString ingredientsLine; // PERSONNES
    QString garnish;         // TXT_ACCOMPAGNEMENT
    QString ingredients;     // RTF
    QString preparation;     // RTF
    int quality = 1;
    int difficulty = 1;
};

// Appends a family, posts it and reads its key back from the same dataset, so the key is expected
// to be set once post returns. It is read as a double because the fixture passes keys around
// through asFloat and setAsFloat.
inline double addFamily(const QString& name)
{
    ds::Query& f = *DM->IBFAMILLE;
    f.append();
    f.fieldByName(QStringLiteral("FAMILLE")).setAsString(name);
    f.post();
    return f.fieldByName(QStringLiteral("IDFAMILLE")).asFloat();
}

// Stored in the family the family list stands on after locating it.
inline double addCocktail(double family, const Cocktail& c)
{
    // Positions the family list on the given key before the append, as the comment above asks; the
    // family key is still written into the cocktail explicitly below.
    DM->IBFAMILLE->locate(QStringLiteral("IDFAMILLE"), family);
    ds::Query& r = *DM->IBRECETTES;
    r.append();
    r.fieldByName(QStringLiteral("IDFAMILLE")).setAsFloat(family);
    r.fieldByName(QStringLiteral("DESCRIPTION")).setAsString(c.name);
    r.fieldByName(QStringLiteral("PERSONNES")).setAsString(c.ingredientsLine);
    r.fieldByName(QStringLiteral("TXT_ACCOMPAGNEMENT")).setAsString(c.garnish);
    r.fieldByName(QStringLiteral("INGREDIENTS")).setAsString(c.ingredients);
    r.fieldByName(QStringLiteral("PREPARATION")).setAsString(c.preparation);
    r.fieldByName(QStringLiteral("QUALITE")).setAsInteger(c.quality);
    r.fieldByName(QStringLiteral("DIFFICULTE")).setAsInteger(c.difficulty);
    r.post();
    // As in addFamily, the key is read after post; tests later compare it with IDRECETTE.
    return r.fieldByName(QStringLiteral("IDRECETTE")).asFloat();
}

// Keys of everything fill stores, so tests can locate rows or compare the current cocktail; all
// stay zero until fill sets them.
struct Keys {
    double aperitifs = 0, digestifs = 0;
    double kir = 0, flip = 0, martini = 0;
};

// Families go first because each cocktail needs its family's key. Apéritifs gets one cocktail and
// Digestifs two, so one search can return two cocktails of the same family.
inline Keys fill()
{
    Keys k;
    k.aperitifs = addFamily(QStringLiteral("Apéritifs"));
    k.digestifs = addFamily(QStringLiteral("Digestifs"));
    k.kir = addCocktail(k.aperitifs,
                        {QStringLiteral("Kir royal"), QStringLiteral("Pour 6 flûtes"),
                         QStringLiteral("Zeste de citron"),
                         QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
                                        "\\pard 1 cl de \\b cr\\'e8me de cassis\\b0\\par "
                                        "9 cl de champagne\\par}"),
                         QStringLiteral("{\\rtf1\\ansi Verser la cr\\'e8me de cassis dans la "
                                        "fl\\'fbte, compl\\'e9ter de champagne.\\par}"),
                         5, 1});
    k.flip = addCocktail(k.digestifs,
                         {QStringLiteral("Flip au cognac"), QStringLiteral("Pour 1 verre"),
                          QStringLiteral("Noix de muscade râpée"),
                          QStringLiteral("{\\rtf1\\ansi 1 \\'9cuf entier\\par 4 cl de cognac\\par "
                                         "1 cl de sirop de sucre\\par}"),
                          QStringLiteral("{\\rtf1\\ansi Secouer fortement avec de la glace.\\par}"),
                          4, 3});
    // The martini leaves the ingredients line and garnish empty and stores its preparation as
    // plain text rather than RTF, so the search also meets a cocktail with blank parts and
    // unformatted text.
    k.martini = addCocktail(k.digestifs,
                            {QStringLiteral("Crème brûlée martini"), QString(), QString(),
                             QStringLiteral("{\\rtf1\\ansi 4 cl de vodka \\'e0 la vanille\\par}"),
                             QStringLiteral("Mélanger au verre à mélange, servir frais."), 6, 4});
    return k;
}

} // namespace fixture
