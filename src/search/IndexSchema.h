// The tables the search keeps beside the collection's own, which it never
// changes: RECHERCHE, the searchable text of each cocktail with its family
// and grades (its first kStoredInRow characters in the row, which the engine
// reads quickly whatever their length, the rest in a blob), and RECHERCHE_JOURNAL, one row per
// stored change of a cocktail (insert, update, delete, also by a family's cascading delete),
// written by a trigger of the engine, whoever makes the change. The text is derived data: a
// cocktail whose latest journal row is newer than its text is read again; the whole can be rebuilt
// at any time.
#pragma once

#include <functional>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace db {
class Attachment;
class Transaction;
} // namespace db

namespace search {

// The data-definition statements, in the order they run.
QStringList schemaStatements();

// True when the collection has the search tables.
bool hasSchema(db::Attachment& attachment);

// Creates the tables, the generator and the trigger in their own
// transaction. Every cocktail already stored is noted in the journal, so the
// index reads it on its first refresh.
void createSchema(db::Attachment& attachment);

// A cocktail stored (or deleted) since a reader of the journal last looked,
// with the number of its latest journal row.
struct JournalChange {
    double id;
    qint64 number;
};

// The journal's last number, as the transaction sees it.
qint64 journalTop(db::Attachment& attachment, db::Transaction& t);

// The cocktails with journal rows after `seen` and up to `top`, each once
// with its latest number, but those whose text the reader holds is as new
// already (`held` gives the number of the text it holds, -1 for none). Rows
// committed after one with a higher number (their writer drew the number
// first) are met by looking back a little before `seen` each time.
std::vector<JournalChange> journalChanges(db::Attachment& attachment, db::Transaction& t,
                                          qint64 seen, qint64 top,
                                          const std::function<qint64(double id)>& held);

} // namespace search
