// What the shelf makes possible, worked out on the cocktails' read
// ingredients: which cocktails can be made now, which miss exactly one
// ingredient, how the ingredient names group under their general name, and
// what a shopping list for chosen cocktails and glasses adds up to. No
// database and no widgets here: the windows give the cocktails and the shelf.
#pragma once

#include "ingredients/Reader.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace bar {

class Shelf;

// One cocktail with what the windows show of it.
struct Recipe {
    double id = 0;
    double family = 0;
    QString name;
    QString familyName;
    QString quality;                      // the grade's text
    QString difficulty;                   // the grade's text
    QString glassesText;                  // "Pour 6 flûtes", as stored
    QList<ingredients::Ingredient> items; // the lines read as ingredients, in order
    // The folded name of each item (ingredients::foldedName), filled by
    // prepare(): the lists work on them and fold nothing themselves.
    QStringList keys;
};

// Fills the recipe's keys from its items.
void prepare(Recipe& recipe);

// The ingredients a cocktail cannot do without: the optional ones aside,
// and those without a name.
QList<const ingredients::Ingredient*> needed(const Recipe& recipe);

// How many glasses the cocktail's own quantities make, read from its text
// "Pour 6 flûtes" (the first whole number); 1 when it says none.
int glassesOf(const QString& glassesText);

// Whether the shelf (its names and the always-there ones) holds an
// ingredient: one of its names covers it (ingredients::covers).
class Coverage {
public:
    Coverage() = default;
    Coverage(const QStringList& names, const QStringList& alwaysThere);
    explicit Coverage(const Shelf& shelf);

    bool covers(const QString& ingredientName) const;
    // The same, for a name whose folded form is known.
    bool coversKey(const QString& key, const QString& ingredientName) const;

private:
    QStringList names_;
    mutable QHash<QString, bool> known_; // by folded name
};

struct Missing {
    int recipe = 0; // index in the list given
    QString name;   // the ingredient missing, as the cocktail writes it
};

struct Makeable {
    std::vector<int> ready;          // indexes, in the order given
    std::vector<Missing> missingOne; // likewise
};

// The cocktails whose every needed ingredient is covered, and those that
// miss exactly one (a name written twice in a cocktail counts once). A
// cocktail with no ingredient read is in neither list.
Makeable whatCanBeMade(const std::vector<Recipe>& recipes, const Coverage& coverage);

// Every ingredient name of the collection under its general name.
struct Kind {
    QString name;      // as first written
    int cocktails = 0; // how many cocktails use it
};
struct Group {
    QString general;
    int cocktails = 0; // how many use one of its kinds
    QList<Kind> kinds; // by name; a group of one kind of its own name has it too
};
QList<Group> groupNames(const std::vector<Recipe>& recipes);

// A line of the shopping list: what is missing of one ingredient in one
// unit, summed over the chosen cocktails.
struct Need {
    QString name;                   // as first written
    QString unit;                   // usual form; "" when none
    ingredients::Quantity quantity; // summed; not known when one of them was not
    QStringList cocktails;          // which chosen cocktails need it
};
struct Choice {
    const Recipe* recipe = nullptr;
    int glasses = 1;
};
// Ingredients the shelf does not cover, for each chosen cocktail scaled
// from its own glasses to the number chosen. Volumes are summed in cl
// (ml, dl, l and oz converted); other units each on their own line.
QList<Need> shoppingList(const QList<Choice>& choices, const Coverage& coverage);

// The quantity of a need as the list prints it ("12 cl", "3 traits",
// "2 à 3 feuilles"); "" when not known.
QString needQuantity(const Need& need, ingredients::UnitSystem system);

// A few main ingredients of a cocktail for a menu ("rhum blanc, citron
// vert, menthe"): those measured in a unit of volume first, at most `count`.
QString mainIngredients(const Recipe& recipe, int count = 4);

} // namespace bar
