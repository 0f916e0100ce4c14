#include "search/IndexSchema.h"

#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

namespace search {

QStringList schemaStatements()
{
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
    const bool has = q.fetch() && q.value(0).toInt() == 2;
    q.close();
    t.commit();
    return has;
}

void createSchema(db::Attachment& attachment)
{
    {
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
    db::Statement note(attachment,
                       QStringLiteral("insert into RECHERCHE_JOURNAL (NUMERO, IDRECETTE) "
                                      "select GEN_ID(GEN_RECHERCHE_JOURNAL, 1), IDRECETTE "
                                      "from RECETTES"));
    note.execute(t);
    t.commit();
}

} // namespace search
