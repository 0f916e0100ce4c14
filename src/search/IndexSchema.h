// The tables the search keeps beside the collection's own, which it never
// changes: RECHERCHE, the searchable text of each cocktail with its family
// and grades (its first kStoredInRow characters in the row, which the engine
// reads quickly whatever their length, the rest in a blob), and RECHERCHE_JOURNAL, one row per
// stored change of a cocktail (insert, update, delete, also by a family's cascading delete),
// written by a trigger of the engine, whoever makes the change. The text is derived data: a
// cocktail whose latest journal row is newer than its text is read again; the whole can be rebuilt
// at any time.
#pragma once

#include <QStringList>

namespace db {
class Attachment;
}

namespace search {

// The data-definition statements, in the order they run.
QStringList schemaStatements();

// True when the collection has the search tables.
bool hasSchema(db::Attachment& attachment);

// Creates the tables, the generator and the trigger in their own
// transaction. Every cocktail already stored is noted in the journal, so the
// index reads it on its first refresh.
void createSchema(db::Attachment& attachment);

} // namespace search
