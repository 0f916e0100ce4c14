// Puts the family list and the cocktail list of the data module on a
// cocktail chosen in a bar window, as the viewer and the management window
// show it.
#pragma once

#include <QString>

namespace bar {

// False, after saying so, when the cocktail is no longer in the collection
// (deleted by another copy of the program on a shared collection).
bool standOnCocktail(double family, double cocktail, const QString& name);

} // namespace bar
