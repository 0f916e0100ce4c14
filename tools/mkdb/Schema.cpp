/*
 * Creates and drops collection databases. createDatabase refuses an existing local file, makes an
 * empty database through the Firebird API, then reconnects. It runs this file's DDL together with
 * the search index's and the shelf's in one committed transaction. A second transaction fills the
 * grade tables and the shelf defaults. dropDatabase deletes a local file directly and drops a
 * server database over a connection.
 */
#include "Schema.h"

#include "bar/ShelfSchema.h"
#include "search/IndexSchema.h"

#include "toolkit/db/Attachment.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <cerrno>
#include <ibase.h>
#include <QFile>
#include <QFileInfo>

namespace mkdb {

// The numbers are the NUMERO keys of QUALITE; each text must fit CRITERE, a VARCHAR(15).
const QList<Grade>& qualityGrades()
{
    static const QList<Grade> grades = {
        {1, QStringLiteral("Non noté")}, {2, QStringLiteral("Décevant")},
        {3, QStringLiteral("Correct")},  {4, QStringLiteral("Bon")},
        {5, QStringLiteral("Très bon")}, {6, QStringLiteral("Excellent")},
    };
    return grades;
}

// Each text must fit VALEUR, a VARCHAR(25).
const QList<Grade>& difficultyGrades()
{
    static const QList<Grade> grades = {
        {1, QStringLiteral("Très facile")},
        {2, QStringLiteral("Facile")},
        {3, QStringLiteral("Moyenne")},
        {4, QStringLiteral("Difficile")},
        {5, QStringLiteral("Pour barman confirmé")},
    };
    return grades;
}

QStringList schemaStatements()
{
    // FAMILLE comes before RECETTES because the foreign key refers to it; ON DELETE CASCADE
    // removes a family's cocktails along with it.
    return {
        QStringLiteral("CREATE TABLE FAMILLE (\n"
                       "  IDFAMILLE DOUBLE PRECISION NOT NULL,\n"
                       "  FAMILLE VARCHAR(100) NOT NULL,\n"
                       "  CONSTRAINT PK_FAMILLE PRIMARY KEY (IDFAMILLE))"),
        QStringLiteral("CREATE TABLE RECETTES (\n"
                       "  IDRECETTE DOUBLE PRECISION NOT NULL,\n"
                       "  IDFAMILLE DOUBLE PRECISION NOT NULL,\n"
                       "  DESCRIPTION VARCHAR(100) NOT NULL,\n"
                       "  DATE_CREATION DATE,\n"
                       "  DATE_DERN_MODIF DATE,\n"
                       "  PERSONNES VARCHAR(50),\n"
                       "  TXT_ACCOMPAGNEMENT VARCHAR(50),\n"
                       "  CALORIES VARCHAR(30),\n"
                       "  TXT_PREPARATION VARCHAR(30),\n"
                       "  TXT_CUISSON VARCHAR(30),\n"
                       "  QUALITE SMALLINT,\n"
                       "  DIFFICULTE SMALLINT,\n"
                       "  INGREDIENTS BLOB SUB_TYPE 1,\n"
                       "  PREPARATION BLOB SUB_TYPE 1,\n"
                       "  IMAGE BLOB SUB_TYPE 0,\n"
                       "  CONSTRAINT PK_RECETTES PRIMARY KEY (IDRECETTE),\n"
                       "  CONSTRAINT FK_RECETTES_FAMILLE FOREIGN KEY (IDFAMILLE)\n"
                       "    REFERENCES FAMILLE (IDFAMILLE) ON DELETE CASCADE)"),
        QStringLiteral("CREATE TABLE QUALITE (\n"
                       "  NUMERO SMALLINT NOT NULL,\n"
                       "  CRITERE VARCHAR(15),\n"
                       "  CONSTRAINT PK_QUALITE PRIMARY KEY (NUMERO))"),
        QStringLiteral("CREATE TABLE DIFFICULTE (\n"
                       "  NUMERO SMALLINT NOT NULL,\n"
                       "  VALEUR VARCHAR(25),\n"
                       "  CONSTRAINT PK_DIFFICULTE PRIMARY KEY (NUMERO))"),
        // Lists are read in name order: the family list whole, the cocktail
        // list one family at a time. These indexes let the engine walk them
        // in that order instead of sorting a large family on every reopen.
        QStringLiteral("CREATE INDEX IDX_FAMILLE_NOM ON FAMILLE (FAMILLE)"),
        QStringLiteral(
            "CREATE INDEX IDX_RECETTES_FAMILLE_NOM ON RECETTES (IDFAMILLE, DESCRIPTION)"),
        QStringLiteral("CREATE GENERATOR GEN_FAMILLE"),
        QStringLiteral("CREATE GENERATOR GEN_RECETTES"),
    };
}

namespace {

// Creates the database file with SQL dialect 3, character set NONE and 8192-byte pages, then
// detaches at once; the tables are made later over a fresh attachment.
void createEmptyFile(const QString& path, const QString& user, const QString& password)
{
    db::Client& client = db::Client::instance();
    client.beforeAttach(path);
    db::Status status;
    // A server path goes over the wire as UTF-8, while a local path uses the file system's
    // encoding through QFile::encodeName.
    const QByteArray file = db::isServerPath(path) ? path.toUtf8() : QFile::encodeName(path);
    const QByteArray userBytes = user.toUtf8();
    const QByteArray passwordBytes = password.toUtf8();
    status.run([&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* dpb =
            client.util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        // The guard disposes of the builder even when a call inside the lambda throws.
        struct Disposer {
            Firebird::IXpbBuilder* b;
            ~Disposer() { b->dispose(); }
        } guard{dpb};
        dpb->insertString(st, isc_dpb_user_name, userBytes.constData());
        dpb->insertString(st, isc_dpb_password, passwordBytes.constData());
        dpb->insertInt(st, isc_dpb_sql_dialect, 3);
        dpb->insertString(st, isc_dpb_set_db_charset, "NONE");
        dpb->insertInt(st, isc_dpb_page_size, 8192);
        Firebird::IAttachment* att = client.provider()->createDatabase(
            st, file.constData(), dpb->getBufferLength(st), dpb->getBuffer(st));
        att->detach(st);
    });
}

} // namespace

void createDatabase(const QString& path, const QString& user, const QString& password)
{
    // On a server, the server itself refuses to replace a file.
    if (!db::isServerPath(path) && QFileInfo::exists(path))
        throw db::Error(QStringLiteral("Le fichier %1 existe déjà : il n'est pas remplacé.")
                            .arg(path)
                            .toStdString());
    try {
        createEmptyFile(path, user, password);
    } catch (const db::Error& e) {
        // The server's refusal to replace a file is an I/O error whose
        // cause, in its own words, is that the file exists.
        const bool exists =
            e.has(isc_io_create_err) &&
            (e.systemError() == EEXIST || e.systemText().find("File exists") != std::string::npos);
        if (!exists) throw;
        // The error codes are kept so callers can still inspect the original failure.
        throw db::Error(QStringLiteral("La collection %1 existe déjà : elle n'est pas remplacée.")
                            .arg(path)
                            .toStdString(),
                        e.codes());
    }

    db::Attachment attachment;
    attachment.connect(path, user, password);
    {
        // The DDL is committed in a transaction of its own before the inserts below use the
        // tables.
        db::Transaction ddl;
        ddl.start(attachment);
        // The search index's and the shelf's tables come with every new collection.
        for (const QString& sql :
             schemaStatements() + search::schemaStatements() + bar::schemaStatements()) {
            db::Statement statement(attachment, sql);
            statement.execute(ddl);
        }
        ddl.commit();
    }
    db::Transaction tra;
    tra.start(attachment);
    {
        db::Statement quality(
            attachment, QStringLiteral("insert into QUALITE (NUMERO, CRITERE) values (:N, :T)"));
        for (const Grade& g : qualityGrades()) {
            quality.setParam(QStringLiteral("N"), g.number);
            quality.setParam(QStringLiteral("T"), g.text);
            quality.execute(tra);
        }
        db::Statement difficulty(
            attachment, QStringLiteral("insert into DIFFICULTE (NUMERO, VALEUR) values (:N, :T)"));
        for (const Grade& g : difficultyGrades()) {
            difficulty.setParam(QStringLiteral("N"), g.number);
            difficulty.setParam(QStringLiteral("T"), g.text);
            difficulty.execute(tra);
        }
    }
    // The shelf defaults are committed together with the grade rows, so all of them are stored or
    // none.
    bar::fillDefaults(attachment, tra);
    tra.commit();
}

void dropDatabase(const QString& path, const QString& user, const QString& password)
{
    // A local collection is removed as a plain file, without connecting; the result of the removal
    // is ignored.
    if (!db::isServerPath(path)) {
        QFile::remove(path);
        return;
    }
    db::Attachment attachment;
    attachment.connect(path, user, password);
    db::Status status;
    Firebird::IAttachment* handle = attachment.handle();
    status.run([&](Firebird::ThrowStatusWrapper* st) { handle->dropDatabase(st); });
    // dropDatabase released the interface: nothing is left to detach.
    attachment.forget();
}

} // namespace mkdb
