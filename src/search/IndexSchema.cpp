/*
 * Creates the search tables and reads their journal. schemaStatements() gives the definitions,
 * hasSchema() checks that both tables exist, and createSchema() runs the definitions and then
 * notes every stored cocktail in the journal. During a refresh, journalTop() fixes the upper
 * bound. journalChanges() then reads, in the caller's transaction, the rows between a look-back
 * point and that bound. It drops rows whose text the reader already holds and keeps one entry per
 * cocktail, carrying its highest number.
 */
#include "search/IndexSchema.h"

#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <algorithm>
#include <unordered_map>

namespace search {

QStringList schemaStatements()
{
    // The generator and both tables come before the trigger, whose inserts name them. An update
    // that changes IDRECETTE notes both the new and the old id, so the old id's text is also read
    // again or dropped.
    return {
        QStringLiteral("CREATE TABLE RECHERCHE (\n"
                       "  IDRECETTE DOUBLE PRECISION NOT NULL,\n"
                       "  IDFAMILLE DOUBLE PRECISION NOT NULL,\n"
                       "  QUALITE SMALLINT,\n"
                       "  DIFFICULTE SMALLINT,\n"
                       "  NUMERO BIGINT NOT NULL,\n"
                       "  TEXTE VARCHAR(2000),\n"
                       "  SUITE BLOB SUB_TYPE 1,\n"
                       "  CONSTRAINT PK_RECHERCHE PRIMARY KEY (IDRECETTE))"),
        QStringLiteral("CREATE TABLE RECHERCHE_JOURNAL (\n"
                       "  NUMERO BIGINT NOT NULL,\n"
                       "  IDRECETTE DOUBLE PRECISION NOT NULL,\n"
                       "  CONSTRAINT PK_RECHERCHE_JOURNAL PRIMARY KEY (NUMERO))"),
        QStringLiteral("CREATE GENERATOR GEN_RECHERCHE_JOURNAL"),
        // Only inserts, each with its own number: two writers never wait on
        // each other here, and a snapshot transaction that stores a cocktail
        // never meets a row that someone else changed.
        QStringLiteral("CREATE TRIGGER RECETTES_RECHERCHE FOR RECETTES\n"
                       "AFTER INSERT OR UPDATE OR DELETE POSITION 0 AS\n"
                       "BEGIN\n"
                       "  IF (DELETING) THEN\n"
                       "    INSERT INTO RECHERCHE_JOURNAL (NUMERO, IDRECETTE)\n"
                       "      VALUES (GEN_ID(GEN_RECHERCHE_JOURNAL, 1), OLD.IDRECETTE);\n"
                       "  ELSE BEGIN\n"
                       "    INSERT INTO RECHERCHE_JOURNAL (NUMERO, IDRECETTE)\n"
                       "      VALUES (GEN_ID(GEN_RECHERCHE_JOURNAL, 1), NEW.IDRECETTE);\n"
                       "    IF (UPDATING AND NEW.IDRECETTE <> OLD.IDRECETTE) THEN\n"
                       "      INSERT INTO RECHERCHE_JOURNAL (NUMERO, IDRECETTE)\n"
                       "        VALUES (GEN_ID(GEN_RECHERCHE_JOURNAL, 1), OLD.IDRECETTE);\n"
                       "  END\n"
                       "END"),
    };
}

bool hasSchema(db::Attachment& attachment)
{
    db::Transaction t;
    t.start(attachment);
    db::Statement q(attachment, QStringLiteral("select count(*) from RDB$RELATIONS where "
                                               "RDB$RELATION_NAME in ('RECHERCHE', "
                                               "'RECHERCHE_JOURNAL')"));
    q.execute(t);
    // True only when both names are found; a collection holding just one of the two tables counts
    // as one without them.
    const bool has = q.fetch() && q.value(0).toInt() == 2;
    q.close();
    t.commit();
    return has;
}

void createSchema(db::Attachment& attachment)
{
    {
        // The definitions are committed in a transaction of their own before a second transaction
        // fills the journal, which uses the generator and table they create.
        db::Transaction ddl;
        ddl.start(attachment);
        for (const QString& sql : schemaStatements()) {
            db::Statement statement(attachment, sql);
            statement.execute(ddl);
        }
        ddl.commit();
    }
    db::Transaction t;
    t.start(attachment);
    // Each row of RECETTES gets its own number; none of these cocktails has a text held yet (held
    // gives -1), so the first refresh reads every one.
    db::Statement note(attachment,
                       QStringLiteral("insert into RECHERCHE_JOURNAL (NUMERO, IDRECETTE) "
                                      "select GEN_ID(GEN_RECHERCHE_JOURNAL, 1), IDRECETTE "
                                      "from RECETTES"));
    note.execute(t);
    t.commit();
}

namespace {

// How far back each look at the journal goes again for rows committed late.
constexpr qint64 kLateCommits = 200;

} // namespace

qint64 journalTop(db::Attachment& attachment, db::Transaction& t)
{
    db::Statement g(attachment,
                    QStringLiteral("select GEN_ID(GEN_RECHERCHE_JOURNAL, 0) from RDB$DATABASE"));
    g.execute(t);
    // 0 when no row comes back.
    const qint64 top = g.fetch() ? g.value(0).toInt() : 0;
    g.close();
    return top;
}

std::vector<JournalChange> journalChanges(db::Attachment& attachment, db::Transaction& t,
                                          qint64 seen, qint64 top,
                                          const std::function<qint64(double id)>& held)
{
    std::vector<JournalChange> changes;
    // A range of the primary key: the engine walks its index from where the
    // last look stopped, and the rows are grouped here.
    db::Statement j(attachment, QStringLiteral("select IDRECETTE, NUMERO from RECHERCHE_JOURNAL "
                                               "where NUMERO > :SEEN and NUMERO <= :TOP"));
    // With seen 1000 the look covers numbers 801 up to top; with seen 150 the bound is clamped to
    // 0, so it starts at 1. Rows met again whose text is already held are dropped by the held
    // check below.
    j.setParam(QStringLiteral("SEEN"), qint64(std::max<qint64>(0, seen - kLateCommits)));
    j.setParam(QStringLiteral("TOP"), top);
    j.execute(t);
    std::unordered_map<qint64, size_t> at;
    while (j.fetch()) {
        const JournalChange c{j.value(0).toDouble(), j.value(1).toInt()};
        // A cocktail not held (-1) always passes; one whose held text came from number 900 skips
        // its rows up to 900 and keeps later ones.
        if (held(c.id) >= c.number) continue;
        // Rows are grouped by id through `at`, which maps an id to its entry in `changes`: rows
        // (id 5, 801) then (id 5, 950) give one change for 5 with number 950, whatever order the
        // engine returns them in.
        const auto [it, added] = at.try_emplace(qint64(c.id), changes.size());
        if (added)
            changes.push_back(c);
        else
            changes[it->second].number = std::max(changes[it->second].number, c.number);
    }
    return changes;
}

} // namespace search
