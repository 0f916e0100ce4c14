/*
 * Creates the two shelf tables in a collection that lacks them and seeds the always-there table
 * with default names. tablesPresent asks the system catalogue which of the two table names exist.
 * hasSchema and prepareCollection judge by that set. prepareCollection creates the missing tables
 * in one transaction and commits it before it inserts the defaults in a second one. It seeds only
 * when ETAGERE_TOUJOURS was itself just created, so a list the user has emptied stays empty.
 */
#include "bar/ShelfSchema.h"

#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <QSet>

namespace bar {

namespace {

// The column width comes from kNameLength, the same length Shelf cuts names to before storing
// them.
QString createTable(const QString& name)
{
    return QStringLiteral("CREATE TABLE %1 (\n"
                          "  NOM VARCHAR(%2) NOT NULL)")
        .arg(name)
        .arg(kNameLength);
}

QSet<QString> tablesPresent(db::Attachment& attachment)
{
    db::Transaction t;
    t.start(attachment);
    // RDB$RELATIONS is the Firebird/InterBase catalogue of tables. Names there are padded, so they
    // are trimmed in the query and again in C++.
    db::Statement q(attachment, QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                               "where RDB$RELATION_NAME in ('ETAGERE', "
                                               "'ETAGERE_TOUJOURS')"));
    q.execute(t);
    QSet<QString> present;
    while (q.fetch())
        present.insert(q.value(0).toString().trimmed());
    t.commit();
    return present;
}

} // namespace

QStringList schemaStatements()
{
    return {createTable(QStringLiteral("ETAGERE")),
            createTable(QStringLiteral("ETAGERE_TOUJOURS"))};
}

QStringList defaultAlwaysThere()
{
    return {QStringLiteral("eau"), QStringLiteral("glaçons"), QStringLiteral("glace"),
            QStringLiteral("sucre")};
}

void fillDefaults(db::Attachment& attachment, db::Transaction& transaction)
{
    db::Statement insert(attachment,
                         QStringLiteral("insert into ETAGERE_TOUJOURS (NOM) values (:NOM)"));
    for (const QString& name : defaultAlwaysThere()) {
        insert.setParam(QStringLiteral("NOM"), name);
        insert.execute(transaction);
    }
}

bool hasSchema(db::Attachment& attachment)
{
    // Only the two names are queried, so a size of 2 means both tables exist.
    return tablesPresent(attachment).size() == 2;
}

void prepareCollection(db::Attachment& attachment)
{
    const QSet<QString> present = tablesPresent(attachment);
    // Both tables are present: nothing is created and nothing is seeded.
    if (present.size() == 2) return;
    {
        // Only the missing tables are created, in a transaction committed before any insert uses
        // them.
        db::Transaction ddl;
        ddl.start(attachment);
        for (const QString& table : {QStringLiteral("ETAGERE"), QStringLiteral("ETAGERE_TOUJOURS")})
            if (!present.contains(table)) {
                db::Statement create(attachment, createTable(table));
                create.execute(ddl);
            }
        ddl.commit();
    }
    // An always-there table that already existed keeps its rows, even when it has none.
    if (present.contains(QStringLiteral("ETAGERE_TOUJOURS"))) return;
    db::Transaction t;
    t.start(attachment);
    fillDefaults(attachment, t);
    t.commit();
}

} // namespace bar
