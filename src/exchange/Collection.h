// Cards in and out of a collection, through its connection and a
// transaction the caller owns (and commits).
#pragma once

#include "exchange/Recipe.h"

#include <functional>
#include <optional>
#include <QHash>

namespace db {
class Attachment;
class Transaction;
} // namespace db

namespace exchange {

// What to read: the whole collection, a family, or one cocktail (keys).
struct Selection {
    std::optional<double> family;
    std::optional<double> cocktail;
};

// Calls `fn` with every selected cocktail, ordered by family name then name,
// its blobs read; one card at a time is held.
void forEachCard(db::Attachment& attachment, db::Transaction& transaction,
                 const Selection& selection, const std::function<void(const Card&)>& fn);

// Texts of the grades by number: table QUALITE (CRITERE) or DIFFICULTE (VALEUR).
QHash<int, QString> qualityTexts(db::Attachment& attachment, db::Transaction& transaction);
QHash<int, QString> difficultyTexts(db::Attachment& attachment, db::Transaction& transaction);

// The families, key by name.
QList<std::pair<double, QString>> families(db::Attachment& attachment,
                                           db::Transaction& transaction);
// The family whose name is `name` (letter case aside), if any.
std::optional<QString> matchingFamily(const QList<std::pair<double, QString>>& families,
                                      const QString& name);
// The key of the family of that name, and of the cocktail of that name (in
// that family, when one is given).
std::optional<double> familyKey(db::Attachment& attachment, db::Transaction& transaction,
                                const QString& name);
std::optional<double> cocktailKey(db::Attachment& attachment, db::Transaction& transaction,
                                  const QString& name, std::optional<double> family = {});

// Whether the family of that name already holds a cocktail of that name.
bool nameTaken(db::Attachment& attachment, db::Transaction& transaction, const QString& family,
               const QString& name);

// A card whose name its family already holds is stored under the name of a
// copy ("Mojito (2)"), or not at all; never over the other.
enum class Duplicate { Copy, Skip };

struct ToStore {
    Card card;
    Duplicate duplicate = Duplicate::Copy;
};

struct StoreReport {
    int stored = 0;
    QStringList skipped;  // names not stored
    QStringList renamed;  // names stored as copies, as stored
    QStringList families; // families made for them
};

// Stores the cards, each in the family of its name (made when there is
// none). All or nothing: when one fails, everything this call stored is
// undone before the error goes on. `beforeChange` runs once before the first
// row is written.
StoreReport storeCards(db::Attachment& attachment, db::Transaction& transaction,
                       const QList<ToStore>& cards, const std::function<void()>& beforeChange = {});

// The name of the n-th copy of a cocktail (n >= 2), cut to fit the column.
QString copyName(const QString& name, int n);

} // namespace exchange
