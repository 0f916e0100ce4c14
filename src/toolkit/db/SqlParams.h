// Named parameters in SQL text: ":NAME", ":\"NAME\"" (and so ":OLD_NAME").
// Each is replaced by a positional marker; values are always bound, never
// pasted into the text.
#pragma once

#include <QString>
#include <QStringList>

namespace db {

struct ParsedSql {
    QString sql;        // the text with each named parameter replaced by '?'
    QStringList params; // the names in order of appearance; a name may repeat
};

// Colons inside string literals, quoted identifiers and comments are text.
ParsedSql parseNamedParams(const QString& sql);

} // namespace db
