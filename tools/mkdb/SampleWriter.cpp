/*
 * Fills the FAMILLE and RECETTES tables from the sample collection inside a single transaction.
 * Each family first draws a key from GEN_FAMILLE and is inserted, then each of its cocktails draws
 * a key from GEN_RECETTES and is inserted with the family's key. Empty strings and byte arrays
 * become NULL. The commit comes last, so an exception from any insert leaves the commit unreached.
 */
#include "SampleWriter.h"

#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

namespace mkdb {

namespace {
// Optional text columns get NULL rather than an empty string when the sample has no value.
db::Value text(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}
// A cocktail without an RTF body or a picture stores NULL in that blob column.
db::Value bytes(const QByteArray& b)
{
    return b.isEmpty() ? db::Value() : db::Value(b);
}
} // namespace

void writeCollection(const QString& path, const QString& user, const QString& password,
                     const QList<SampleFamily>& families)
{
    db::Attachment attachment;
    attachment.connect(path, user, password);
    db::Transaction tra;
    tra.start(attachment);
    {
        // GEN_ID(..., 1) advances the generator and returns its new value; RDB$DATABASE has one
        // row, so the query yields exactly one key.
        db::Statement familyKey(attachment,
                                QStringLiteral("SELECT GEN_ID(GEN_FAMILLE, 1) FROM RDB$DATABASE"));
        db::Statement cocktailKey(
            attachment, QStringLiteral("SELECT GEN_ID(GEN_RECETTES, 1) FROM RDB$DATABASE"));
        db::Statement family(attachment,
                             QStringLiteral("insert into FAMILLE (IDFAMILLE, FAMILLE) values "
                                            "(:IDFAMILLE, :FAMILLE)"));
        db::Statement cocktail(
            attachment,
            QStringLiteral("insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, "
                           "DATE_CREATION, DATE_DERN_MODIF, PERSONNES, TXT_ACCOMPAGNEMENT, "
                           "CALORIES, QUALITE, DIFFICULTE, INGREDIENTS, PREPARATION, IMAGE) "
                           "values (:IDRECETTE, :IDFAMILLE, :DESCRIPTION, :DATE_CREATION, "
                           ":DATE_DERN_MODIF, :PERSONNES, :TXT_ACCOMPAGNEMENT, :CALORIES, "
                           ":QUALITE, :DIFFICULTE, :INGREDIENTS, :PREPARATION, :IMAGE)"));
        // Each key is drawn by running the statement, fetching its single row and closing it so
        // the same statement can run again. The integer is returned as double because the key
        // columns are DOUBLE PRECISION.
        auto nextKey = [&](db::Statement& gen) {
            gen.execute(tra);
            gen.fetch();
            const double key = double(gen.value(0).toInt());
            gen.close();
            return key;
        };
        for (const SampleFamily& f : families) {
            // The family key is kept so every cocktail of the family refers to it through
            // IDFAMILLE.
            const double familyId = nextKey(familyKey);
            family.setParam(QStringLiteral("IDFAMILLE"), familyId);
            family.setParam(QStringLiteral("FAMILLE"), f.name);
            family.execute(tra);
            for (const SampleCocktail& c : f.cocktails) {
                // Parameters persist between executions, so each of them is set again for every
                // cocktail.
                cocktail.setParam(QStringLiteral("IDRECETTE"), nextKey(cocktailKey));
                cocktail.setParam(QStringLiteral("IDFAMILLE"), familyId);
                cocktail.setParam(QStringLiteral("DESCRIPTION"), c.name);
                cocktail.setParam(QStringLiteral("DATE_CREATION"), c.created);
                cocktail.setParam(QStringLiteral("DATE_DERN_MODIF"), c.modified);
                cocktail.setParam(QStringLiteral("PERSONNES"), text(c.persons));
                cocktail.setParam(QStringLiteral("TXT_ACCOMPAGNEMENT"), text(c.garnish));
                cocktail.setParam(QStringLiteral("CALORIES"), text(c.calories));
                // Quality and difficulty are stored as given, without a NULL mapping.
                cocktail.setParam(QStringLiteral("QUALITE"), c.quality);
                cocktail.setParam(QStringLiteral("DIFFICULTE"), c.difficulty);
                cocktail.setParam(QStringLiteral("INGREDIENTS"), bytes(c.ingredientsRtf));
                cocktail.setParam(QStringLiteral("PREPARATION"), bytes(c.preparationRtf));
                cocktail.setParam(QStringLiteral("IMAGE"), bytes(c.pictureJpeg));
                cocktail.execute(tra);
            }
        }
    }
    tra.commit();
}

} // namespace mkdb
