// Between recipes and cards: a cocktail card made from a recipe (its bodies
// in the look of the program's sample cards), and the lines of a card's
// bodies as a recipe lists them.
#pragma once

#include "exchange/Recipe.h"

namespace exchange {

// Widths of the text columns, in characters.
constexpr int kNameWidth = 100;
constexpr int kPersonsWidth = 50;
constexpr int kShortWidth = 30;

// A card for the recipe: its name, "Pour N verres" from its yield, the
// ingredients as a bulleted list under the heading "Ingrédients", the steps
// as a numbered list under "Préparation", today's dates (or the recipe's),
// grades 1, and the picture as given (already in the column's form). The
// family is the recipe's category; the caller may choose another.
Card cardFromRecipe(const Recipe& recipe, const QByteArray& picture = {});

// The quantity line of a yield: "Pour 1 verre", "Pour 4 verres"; a yield
// without a number is kept as written, cut to the column's width.
QString personsOf(const QString& yield);

// Text made fit for a text column: characters Windows-1252 lacks become
// their unaccented form or are dropped, line breaks become spaces, and it is
// cut to `width` characters.
QString columnText(const QString& text, int width);

// The lines of a body (RTF, or plain text), without the heading the sample
// cards give it ("Ingrédients", "Préparation") and without empty lines;
// the number a step starts with ("1. ") is left out. When the body holds a
// list, only its items are lines.
QStringList bodyLines(const QByteArray& body);

// The recipe a card is, for pages other programs read.
Recipe recipeOfCard(const Card& card);

// The RTF of a body for a word processor: the stored RTF as it is, or
// plain text written as RTF.
QByteArray bodyRtf(const QByteArray& body);

} // namespace exchange
