// The ingredient lines of a card as read: each line with what the
// ingredient reader finds in it, for the exchange file and for pages.
#pragma once

#include <QJsonArray>
#include <QStringList>

namespace exchange {

// One object per line: "texte" (the line as written), "genre" ("ingredient",
// "titre", "note" or "autre") and, for an ingredient, what the line says of
// it: "quantite" ({"min", "max"} when it is a number), "quantiteTexte",
// "unite", "nom", "reste", "facultatif".
QJsonArray ingredientsAsRead(const QStringList& lines);

// The lines that are ingredients or could be: headings ("Pour le sirop :")
// and serving notes ("Servir bien frais.") left out.
QStringList ingredientLines(const QStringList& lines);

// How many characters at the start of the line give its quantity and unit
// ("4 cl" of "4 cl de rhum blanc"), 0 when it starts with neither.
int quantityLength(const QString& line);

} // namespace exchange
