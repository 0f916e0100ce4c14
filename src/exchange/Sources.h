// What an import reads: files (a saved web page, a .json file of schema.org
// recipes, Brimvale's own file) or a web address, each giving the cards it
// holds, with their pictures already in the column's form.
#pragma once

#include "exchange/Fetch.h"
#include "exchange/Recipe.h"

#include <QList>
#include <QUrl>

namespace exchange {

struct Found {
    Card card;
    int ingredients = 0; // lines
    int steps = 0;
    bool fromRecipe = true; // false: Brimvale's own file, the card as it was
    QString category;       // the recipe's category (the card's family so far)
    QString pictureProblem; // why the recipe's picture is not there, if it is not
    QString source;         // file or address
};

// The cards of one file; throws Error (French) when it cannot be read or
// holds no recipe. Pictures are read from the file's folder or the data
// itself; remote pictures of a saved page are not fetched.
QList<Found> readFile(const QString& path);

// The cards of bytes already read; `address` is where they came from (a
// file, or the page fetched), `fetched` whether remote pictures of that
// page's own host may be fetched.
QList<Found> readBytes(const QByteArray& bytes, const QUrl& address, bool json, bool fetched,
                       const FetchLimits& limits = {});

// The cards of a web page fetched over https; its pictures come only from
// the page's own host.
QList<Found> readAddress(const QString& address, const FetchLimits& limits = {});

} // namespace exchange
