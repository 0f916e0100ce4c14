// What every cocktail of one collection is made of: its Ingrédients text
// read line by line (see Reader.h), with its name, family and grades.
//
// It is kept in step with the collection as the search index is, from the
// same tables (see search/IndexSchema.h): at the first refresh the stored
// texts of RECHERCHE are read; then the engine's journal RECHERCHE_JOURNAL
// names the cocktails stored or deleted since, by this program or another.
// A cocktail whose stored text is older than its latest journal row (or has
// none yet) is read from RECETTES itself, its body's RTF to plain text.
// Nothing is written: storing a card costs nothing more. The collection has
// the search tables (the program adds them when it opens an older one).
#pragma once

#include "ingredients/Reader.h"
#include "search/IndexSchema.h"

#include <memory>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <unordered_map>
#include <vector>

namespace db {
class Attachment;
class Statement;
class Transaction;
} // namespace db

namespace search {
class PlainText;
}

namespace ingredients {

struct Cocktail {
    double id = 0;
    double family = 0;
    QString name;
    int quality = 0;
    int difficulty = 0;
    QList<ReadLine> lines; // every non-empty line of the Ingrédients text, in order
};

// An ingredient name as the collection writes it, and how many cocktails use it.
struct NameUse {
    QString name;   // the written form most cocktails use
    QString folded; // foldedName(name): every written form of it is counted here
    int cocktails = 0;
};

class Catalogue {
public:
    explicit Catalogue(db::Attachment& attachment);
    ~Catalogue();
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    db::Attachment& attachment() const { return attachment_; }

    // Reads what changed since the last refresh (everything the first time).
    void refresh();
    // Grows by one whenever a refresh finds a change: a window compares it
    // with the one it last showed.
    quint64 version() const { return version_; }

    int count() const { return int(cocktails_.size()); }
    // Every cocktail held, in no particular order.
    QList<const Cocktail*> cocktails() const;
    // nullptr when the cocktail is not held.
    const Cocktail* cocktail(double id) const;
    // The lines of a cocktail that name an ingredient, in order; none when
    // it is not held.
    QList<Ingredient> ingredientsOf(double id) const;
    // Every ingredient name of the collection with how many cocktails use
    // it, names differing only by case, accents or ligatures counted as one,
    // sorted by their folded form.
    QList<NameUse> names() const;
    // The family's name, as read at the last refresh.
    QString familyName(double family) const;

private:
    using Change = search::JournalChange;
    void reset();
    void readFamilies(db::Transaction& t);
    void loadStored(db::Transaction& t);
    void applyOne(db::Transaction& t, const Change& c);
    void applyMany(db::Transaction& t, const std::vector<Change>& changes);
    void put(double id, double family, int quality, int difficulty, const QString& name,
             const QString& ingredientsText);
    void drop(double id);
    QString shared(const QString& s);
    void forgetUnusedStrings();

    db::Attachment& attachment_;
    std::unique_ptr<search::PlainText> plain_;
    bool loaded_ = false;
    qint64 seen_ = 0;
    quint64 version_ = 0;
    std::unordered_map<qint64, std::unique_ptr<Cocktail>> cocktails_;
    std::unordered_map<qint64, qint64> applied_; // journal number of each cocktail's text
    QHash<qint64, QString> families_;
    QSet<QString> strings_; // the texts held once, however many cocktails use them
    qsizetype stringsKept_ = 0;
    mutable QList<NameUse> names_;
    mutable quint64 namesVersion_ = ~quint64(0);
};

// The catalogue of a collection's connection, made on first use and kept
// until the collection is opened again.
Catalogue& catalogueOf(db::Attachment& attachment);

} // namespace ingredients
