// The shelf's tables beside the collection's own: ETAGERE, one row per
// ingredient name the user has at hand (NOM, the name as the "Mon bar"
// window shows it), and ETAGERE_TOUJOURS, the names counted as always there
// (water, ice, sugar), which the user may change. Both live in the
// collection so that a shared collection shares them, backups keep them and
// other tools can fill them.
#pragma once

#include <QStringList>

namespace db {
class Attachment;
class Transaction;
} // namespace db

namespace bar {

// How long a name may be, in characters.
constexpr int kNameLength = 100;

// The data-definition statements, in the order they run.
QStringList schemaStatements();

// The names a new shelf counts as always there.
QStringList defaultAlwaysThere();

// Writes the default always-there names (in the caller's transaction).
void fillDefaults(db::Attachment& attachment, db::Transaction& transaction);

// True when the collection has both shelf tables.
bool hasSchema(db::Attachment& attachment);

// A collection written before the shelf existed gets its tables (and the
// default always-there names); one that has them is left as it is.
void prepareCollection(db::Attachment& attachment);

} // namespace bar
