/*
 * Keeps an in-memory copy of the two shelf tables, each as a hash from nameKey to the spelling
 * stored, and writes every change to the database in a transaction of its own that is committed
 * before the copy changes. read() loads both tables in one transaction. setHas and setAlwaysThere
 * both go through replace, which deletes rows by key, so every spelling of a name goes, and then
 * inserts the new rows. The hashes are updated only after replace returns, so a write that throws
 * leaves the copy as it was. names() and alwaysThere() return the stored spellings, sorted by key.
 */
#include "bar/Shelf.h"

#include "bar/ShelfSchema.h"
#include "search/Folding.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <algorithm>

namespace bar {

namespace {

// A row whose name folds to an empty key is left out. When two rows share a key, the row fetched
// later replaces the earlier one, so only one spelling per key is kept.
QHash<QString, QString> readTable(db::Attachment& attachment, db::Transaction& t,
                                  const QString& table)
{
    db::Statement q(attachment, QStringLiteral("select NOM from %1").arg(table));
    q.execute(t);
    QHash<QString, QString> out;
    while (q.fetch()) {
        const QString name = q.value(0).toString().trimmed();
        const QString key = nameKey(name);
        if (!key.isEmpty()) out.insert(key, name);
    }
    return out;
}

// The spellings are sorted by their keys, not by their raw characters, so the order is the one in
// which names are compared.
QStringList sortedValues(const QHash<QString, QString>& names)
{
    QStringList out = names.values();
    std::sort(out.begin(), out.end(),
              [](const QString& a, const QString& b) { return nameKey(a) < nameKey(b); });
    return out;
}

} // namespace

QString nameKey(const QString& name)
{
    // The key is the folded words joined by single spaces, so leading, trailing and repeated
    // separators do not change it.
    return search::words(name).join(u' ');
}

Shelf::Shelf(db::Attachment& attachment) : attachment_(attachment) {}

void Shelf::read()
{
    db::Transaction t;
    t.start(attachment_);
    // Both tables are read inside one transaction, which is committed only after both reads are
    // done.
    names_ = readTable(attachment_, t, QStringLiteral("ETAGERE"));
    always_ = readTable(attachment_, t, QStringLiteral("ETAGERE_TOUJOURS"));
    t.commit();
}

QStringList Shelf::names() const
{
    return sortedValues(names_);
}

QStringList Shelf::alwaysThere() const
{
    return sortedValues(always_);
}

void Shelf::setHas(const QString& name, bool on)
{
    const QString key = nameKey(name);
    // A name with no words has an empty key: nothing is stored and nothing is removed.
    if (key.isEmpty()) return;
    // The spelling is cut to kNameLength, the width of the NOM column.
    const QString stored = name.trimmed().left(kNameLength);
    // `remove` holds the name in both cases. A tick therefore first deletes any row with the same
    // key, so ticking twice leaves one row. An untick adds nothing.
    replace("ETAGERE", {name}, on ? QStringList{stored} : QStringList{});
    // The cache changes only once replace has committed.
    if (on)
        names_.insert(key, stored);
    else
        names_.remove(key);
}

void Shelf::setAlwaysThere(const QStringList& names)
{
    QStringList add;
    QHash<QString, QString> next;
    for (const QString& name : names) {
        const QString key = nameKey(name);
        // When two lines fold to the same key, the first spelling is kept. For example, "Sucre"
        // and "sucre " give one entry, "Sucre".
        if (key.isEmpty() || next.contains(key)) continue;
        next.insert(key, name.trimmed().left(kNameLength));
        add << next.value(key);
    }
    // An empty `remove` makes replace delete every row of the table first, so an empty `names`
    // empties the table.
    replace("ETAGERE_TOUJOURS", {}, add);
    always_ = next;
}

// Deletes the rows whose name has the key of one of `remove` (every row when
// `remove` is empty and `add` is not: a whole list replaced), then inserts
// `add`, in one transaction. The rows are read in that transaction: another
// copy's spelling of the same name goes too.
void Shelf::replace(const char* table, const QStringList& remove, const QStringList& add)
{
    const QString tableName = QString::fromLatin1(table);
    db::Transaction t;
    t.start(attachment_);
    QStringList keys;
    // The keys of `add` count too, so a row already holding an added name, under any spelling, is
    // deleted before the insert and no key is stored twice.
    for (const QString& name : remove + add)
        keys << nameKey(name);
    // An empty `remove` means the whole table is replaced, whatever `add` holds.
    const bool wholeList = remove.isEmpty();
    {
        db::Statement rows(attachment_, QStringLiteral("select NOM from %1").arg(tableName));
        db::Statement drop(attachment_,
                           QStringLiteral("delete from %1 where NOM = :NOM").arg(tableName));
        rows.execute(t);
        // Rows to delete are gathered first, so the deletes run only after the selection has been
        // read to its end.
        QStringList doomed;
        while (rows.fetch()) {
            const QString stored = rows.value(0).toString();
            // The delete matches the exact stored text, so every row carrying that text goes at
            // once.
            if (wholeList || keys.contains(nameKey(stored))) doomed << stored;
        }
        for (const QString& stored : doomed) {
            drop.setParam(QStringLiteral("NOM"), stored);
            drop.execute(t);
        }
    }
    db::Statement insert(attachment_,
                         QStringLiteral("insert into %1 (NOM) values (:NOM)").arg(tableName));
    for (const QString& name : add) {
        insert.setParam(QStringLiteral("NOM"), name);
        insert.execute(t);
    }
    t.commit();
}

} // namespace bar
