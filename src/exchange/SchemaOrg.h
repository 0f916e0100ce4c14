// Reading schema.org Recipe data: JSON-LD in every shape recipe sites write
// it (one object, a list, an @graph, @type as a list, steps as text, as
// HowToStep or HowToSection, images as addresses, ImageObject or lists),
// and microdata when a page has no JSON-LD recipe.
#pragma once

#include "exchange/Recipe.h"

#include <QJsonValue>
#include <QList>
#include <QUrl>

namespace exchange {

// The recipes of a web page; image addresses are made absolute against
// `base` (the page's own address or file). A page without any throws Error:
// "no recipe", or "damaged recipe data" when a JSON-LD block could not be
// read and nothing else held a recipe.
QList<Recipe> recipesFromHtml(const QByteArray& page, const QUrl& base);

// The recipes of JSON-LD that is already parsed.
QList<Recipe> recipesFromJson(const QJsonValue& value, const QUrl& base);

// Whether a JSON-LD object's @type names a Recipe.
bool isRecipeType(const QJsonValue& type);

// The first whole number a yield gives ("4", "4 verres", "Pour 2 personnes",
// "2-3"), 0 when it gives none.
int yieldCount(const QString& yield);

} // namespace exchange
