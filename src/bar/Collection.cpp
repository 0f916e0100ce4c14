/*
 * Loads every cocktail row with its family, grades, glasses text and catalogue ingredients, and
 * indexes the rows by id. It reloads them only when the ingredient catalogue's version changed
 * since the last read; otherwise it only refreshes the family names. collectionOf keeps one
 * Collection alive and replaces it when the attachment object, its generation or its path differs
 * from the one it was made for.
 */
#include "bar/Collection.h"

#include "ingredients/Catalogue.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <cstring>
#include <memory>
#include <QHash>
#include <QPointer>

namespace bar {

namespace {

// Uses the double's bit pattern as the integer key, so ids match only when their bits are
// identical.
qint64 keyOf(double id)
{
    qint64 key;
    static_assert(sizeof key == sizeof id);
    std::memcpy(&key, &id, sizeof key);
    return key;
}

} // namespace

Collection::Collection(db::Attachment& attachment) : attachment_(attachment) {}

void Collection::refresh()
{
    ingredients::Catalogue& catalogue = ingredients::catalogueOf(attachment_);
    catalogue.refresh();
    // The catalogue is refreshed first, so an unchanged version means the stored ingredient texts
    // have not changed since the rows were read.
    if (loaded_ && catalogue.version() == version_) {
        readFamilyNames();
        return;
    }

    std::vector<Recipe> recipes;
    std::unordered_map<qint64, size_t> at;
    db::Transaction t;
    t.start(attachment_);
    // The order by family name, family id, then description gives recipes() already grouped by
    // family.
    db::Statement q(attachment_,
                    QStringLiteral("select r.IDRECETTE, r.IDFAMILLE, r.DESCRIPTION, r.PERSONNES, "
                                   "f.FAMILLE, q.CRITERE, d.VALEUR "
                                   "from RECETTES r join FAMILLE f on f.IDFAMILLE = r.IDFAMILLE "
                                   "left join QUALITE q on q.NUMERO = r.QUALITE "
                                   "left join DIFFICULTE d on d.NUMERO = r.DIFFICULTE "
                                   "order by f.FAMILLE, f.IDFAMILLE, r.DESCRIPTION"));
    q.execute(t);
    while (q.fetch()) {
        Recipe r;
        r.id = q.value(0).toDouble();
        r.family = q.value(1).toDouble();
        r.name = q.value(2).toString();
        r.glassesText = q.value(3).toString();
        r.familyName = q.value(4).toString();
        r.quality = q.value(5).toString();
        r.difficulty = q.value(6).toString();
        r.items = catalogue.ingredientsOf(r.id);
        prepare(r);
        // at maps each id's key to the recipe's index in the vector being built.
        at.emplace(keyOf(r.id), recipes.size());
        recipes.push_back(std::move(r));
    }
    t.commit();
    // The members are replaced only after the whole read, so the earlier rows stay in place until
    // the new ones are complete.
    recipes_ = std::move(recipes);
    at_ = std::move(at);
    version_ = catalogue.version();
    loaded_ = true;
}

void Collection::readFamilyNames()
{
    QHash<qint64, QString> names;
    db::Transaction t;
    t.start(attachment_);
    db::Statement q(attachment_, QStringLiteral("select IDFAMILLE, FAMILLE from FAMILLE"));
    q.execute(t);
    while (q.fetch())
        names.insert(keyOf(q.value(0).toDouble()), q.value(1).toString());
    t.commit();
    for (Recipe& r : recipes_) {
        const auto found = names.constFind(keyOf(r.family));
        // Only families found in the table are renamed; a recipe whose family is missing keeps its
        // old name.
        if (found != names.cend() && *found != r.familyName) r.familyName = *found;
    }
}

const Recipe* Collection::recipe(double id) const
{
    const auto found = at_.find(keyOf(id));
    // The pointer points into recipes_, which a reloading refresh() replaces.
    return found == at_.end() ? nullptr : &recipes_[found->second];
}

namespace {

// Ends with the data module that owns the attachment: a new connection is
// a new collection.
class Holder : public QObject {
public:
    Holder(QObject* owner, db::Attachment& a)
        : QObject(owner), collection(a), attachment(&a), generation(a.generation()), path(a.path())
    {
    }
    Collection collection;
    db::Attachment* attachment;
    quint64 generation;
    QString path;
};

} // namespace

Collection& collectionOf(db::Attachment& attachment)
{
    static QObject owner;
    // QPointer becomes null if the holder is deleted, which forces a new one on the next call.
    static QPointer<Holder> holder;
    if (!holder || holder->attachment != &attachment ||
        holder->generation != attachment.generation() || holder->path != attachment.path()) {
        // Deleting the old holder destroys its Collection, so a reference taken before a change of
        // connection must not be used after it.
        delete holder.data();
        holder = new Holder(&owner, attachment);
    }
    return holder->collection;
}

} // namespace bar
