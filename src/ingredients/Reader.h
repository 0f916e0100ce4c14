// Reading the lines of a cocktail's Ingrédients text: "4 cl de rhum blanc
// cubain" is a quantity (4), a unit (cl), a name (rhum blanc cubain) and
// nothing left; "½ citron vert coupé en quartiers" is ½ of "citron vert",
// prepared "coupé en quartiers". Headings and serving notes are told apart
// from ingredients, and a line that cannot be placed is kept as it is.
//
// The reading never changes the text it reads: every field is a part of
// the line as written (the unit aside, which is given in its usual form).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ingredients {

// "2 à 3" is 2..3; "4" is 4..4; "quelques" or no quantity at all is not
// known (the words stay in Ingredient::amount).
struct Quantity {
    double low = 0;
    double high = 0;
    bool known = false;
    bool operator==(const Quantity&) const = default;
};

struct Ingredient {
    QString line;          // the line as written, never changed
    Quantity quantity;     // what `amount` says, when it says a number
    QString amount;        // the quantity as written ("2 à 3", "½", "quelques"), "" when none
    QString unit;          // the unit in its usual singular form ("cl", "trait", "cuillère à
                           // café"...), "" when none
    QString name;          // the ingredient as written, without quantity, unit, "de"/"d'"
    QString rest;          // preparation or note ("coupé en quartiers", "(facultatif)")
    bool optional = false; // "(facultatif)", "optionnel", "selon le goût"...
};

enum class LineKind { Ingredient, Heading, Note, Unknown };

struct ReadLine {
    LineKind kind = LineKind::Unknown;
    Ingredient ingredient; // line always set; the rest only for LineKind::Ingredient
};

// One line (without its line break).
ReadLine readLine(const QString& line);

// Every non-empty line of a text, in order.
QList<ReadLine> readText(const QString& plainText);

// A name as the search compares words: case, accents and ligatures
// ignored, punctuation a single space ("Crème de Cassis" and "creme de
// cassis" give the same).
QString foldedName(const QString& name);

// The kind an ingredient belongs to, to group names: "rhum blanc cubain" and
// "rhum ambré" are "rhum", "jus de citron vert" is "jus de citron", "crème
// de cassis" stays "crème de cassis", "triple sec" stays whole. Lower case,
// singular, accents as written.
QString generalName(const QString& name);

// True when having `shelfName` means having `ingredientName`: the same
// name, a more general one ("rhum" covers "rhum ambré"), or the fruit or
// plant a part is taken from ("citron vert" covers "jus de citron vert",
// "menthe" covers "feuilles de menthe"). Compared as foldedName does,
// plurals ignored.
bool covers(const QString& shelfName, const QString& ingredientName);

// How liquids are shown: centilitres or ounces.
enum class UnitSystem { Cl, Oz };

// A quantity multiplied by `factor` (8 glasses instead of 1: 8), rounded
// as a bartender measures: cl to the half, ounces to the quarter, dashes,
// drops, leaves and slices whole, spoons and pieces to the half (a quarter
// below one). Liquids are given in `system`. The unit follows in its plural
// when needed: "2 à 3 traits", "1 ½ oz", "8 cl". "" when the quantity is not
// known.
QString formatQuantity(Quantity q, const QString& unit, double factor, UnitSystem system);

// The line with its quantity multiplied (see formatQuantity): "8 cl de rhum
// blanc cubain" for "4 cl de rhum blanc cubain" twice. A line without a known
// quantity is given as written.
QString scaledLine(const Ingredient& ingredient, double factor, UnitSystem system);

} // namespace ingredients
