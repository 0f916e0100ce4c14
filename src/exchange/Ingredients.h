// The ingredient lines of a card as read: each line with what the
// ingredient reader finds in it, for the exchange file and for pages.
#pragma once

#include <QJsonArray>
#include <QStringList>

namespace exchange {

// One object per line: "texte" (the line as written) and, where the line
// says them, "quantite", "unite", "nom", "reste".
QJsonArray ingredientsAsRead(const QStringList& lines);

} // namespace exchange
