/*
 * Reads and writes cocktail cards in the RECETTES and FAMILLE tables through db::Statement, always
 * inside a transaction the caller passes in. forEachCard turns one row at a time into a Card,
 * reading blob columns through blobOf, and the lookup helpers find families and cocktails by name.
 * storeCards is the writer: it checks every card first, then works under a savepoint, making
 * missing families and renaming or skipping names a family already holds. On any error it rolls
 * back to that savepoint, so the caller's transaction keeps none of a failed import.
 */
#include "exchange/Collection.h"

#include "exchange/Cards.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

namespace exchange {

namespace {

// The column order here sets the indexes forEachCard reads: 1 is the family name and 14 is the
// image, and column 0 is not read. Adding or moving a column means changing those indexes. The
// inner join leaves out any recipe whose IDFAMILLE matches no FAMILLE row.
const QString kCardColumns = QStringLiteral(
    "select R.IDRECETTE, F.FAMILLE, R.DESCRIPTION, R.PERSONNES, R.TXT_ACCOMPAGNEMENT, "
    "R.CALORIES, R.TXT_PREPARATION, R.TXT_CUISSON, R.QUALITE, R.DIFFICULTE, R.DATE_CREATION, "
    "R.DATE_DERN_MODIF, R.INGREDIENTS, R.PREPARATION, R.IMAGE "
    "from RECETTES R join FAMILLE F on F.IDFAMILLE = R.IDFAMILLE");

// A NULL gives an empty array. A blob id is read through the statement, and any other value is
// taken as bytes.
QByteArray blobOf(const db::Statement& s, int column)
{
    const db::Value& v = s.value(column);
    if (v.isNull()) return {};
    if (v.isBlobId()) return s.readBlob(v.blobId());
    return v.toBytes();
}

QHash<int, QString> gradeTexts(db::Attachment& attachment, db::Transaction& transaction,
                               const QString& sql)
{
    QHash<int, QString> out;
    db::Statement s(attachment, sql);
    s.execute(transaction);
    // QHash::insert means a later row with the same number replaces an earlier one. The texts are
    // trimmed.
    while (s.fetch())
        out.insert(int(s.value(0).toInt()), s.value(1).toString().trimmed());
    return out;
}

// Empty strings and empty byte arrays are stored as NULL rather than as empty values.
db::Value textValue(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}
db::Value bytesValue(const QByteArray& b)
{
    return b.isEmpty() ? db::Value() : db::Value(b);
}

constexpr char kSavepoint[] = "BRIMVALE_IMPORT";

} // namespace

void forEachCard(db::Attachment& attachment, db::Transaction& transaction,
                 const Selection& selection, const std::function<void(const Card&)>& fn)
{
    QString sql = kCardColumns;
    // A cocktail key wins over a family key when both are set; with neither, the whole collection
    // is read.
    if (selection.cocktail)
        sql += QStringLiteral(" where R.IDRECETTE = :C");
    else if (selection.family)
        sql += QStringLiteral(" where R.IDFAMILLE = :F");
    // IDRECETTE comes last so that cocktails sharing a family and a name still come in a fixed
    // order.
    sql += QStringLiteral(" order by F.FAMILLE, R.DESCRIPTION, R.IDRECETTE");
    db::Statement s(attachment, sql);
    if (selection.cocktail)
        s.setParam(QStringLiteral("C"), *selection.cocktail);
    else if (selection.family)
        s.setParam(QStringLiteral("F"), *selection.family);
    s.execute(transaction);
    // Each Card is local: it is handed to `fn` and then dropped, so only one row's blobs are in
    // memory.
    while (s.fetch()) {
        Card c;
        c.family = s.value(1).toString();
        c.name = s.value(2).toString();
        c.persons = s.value(3).toString();
        c.garnish = s.value(4).toString();
        c.calories = s.value(5).toString();
        c.txtPreparation = s.value(6).toString();
        c.txtCuisson = s.value(7).toString();
        c.quality = int(s.value(8).toInt());
        c.difficulty = int(s.value(9).toInt());
        c.created = s.value(10).toDate();
        c.modified = s.value(11).toDate();
        c.ingredients = blobOf(s, 12);
        c.preparation = blobOf(s, 13);
        c.picture = blobOf(s, 14);
        fn(c);
    }
}

QHash<int, QString> qualityTexts(db::Attachment& attachment, db::Transaction& transaction)
{
    return gradeTexts(attachment, transaction,
                      QStringLiteral("select NUMERO, CRITERE from QUALITE"));
}

QHash<int, QString> difficultyTexts(db::Attachment& attachment, db::Transaction& transaction)
{
    return gradeTexts(attachment, transaction,
                      QStringLiteral("select NUMERO, VALEUR from DIFFICULTE"));
}

QList<std::pair<double, QString>> families(db::Attachment& attachment, db::Transaction& transaction)
{
    QList<std::pair<double, QString>> out;
    db::Statement s(attachment,
                    QStringLiteral("select IDFAMILLE, FAMILLE from FAMILLE order by FAMILLE"));
    s.execute(transaction);
    while (s.fetch())
        out.append({s.value(0).toDouble(), s.value(1).toString()});
    return out;
}

std::optional<QString> matchingFamily(const QList<std::pair<double, QString>>& families,
                                      const QString& name)
{
    // Both sides are simplified and compared regardless of case, and the stored spelling is
    // returned, so "  gin " matches "Gin". A blank name returns nullopt.
    const QString wanted = name.simplified();
    if (wanted.isEmpty()) return std::nullopt;
    for (const auto& f : families)
        if (f.second.simplified().compare(wanted, Qt::CaseInsensitive) == 0) return f.second;
    return std::nullopt;
}

std::optional<double> familyKey(db::Attachment& attachment, db::Transaction& transaction,
                                const QString& name)
{
    const auto all = families(attachment, transaction);
    // The exact-match pass picks the exact spelling when several families differ only in case or
    // spacing.
    for (const auto& f : all) // the exact name first, then letter case aside
        if (f.second == name) return f.first;
    for (const auto& f : all)
        if (f.second.simplified().compare(name.simplified(), Qt::CaseInsensitive) == 0)
            return f.first;
    return std::nullopt;
}

std::optional<double> cocktailKey(db::Attachment& attachment, db::Transaction& transaction,
                                  const QString& name, std::optional<double> family)
{
    // The name is compared exactly. When several rows match, the lowest IDRECETTE comes first and
    // is returned.
    db::Statement s(attachment,
                    family ? QStringLiteral("select IDRECETTE from RECETTES where DESCRIPTION = "
                                            ":D and IDFAMILLE = :F order by IDRECETTE")
                           : QStringLiteral("select IDRECETTE from RECETTES where DESCRIPTION = "
                                            ":D order by IDRECETTE"));
    s.setParam(QStringLiteral("D"), name);
    if (family) s.setParam(QStringLiteral("F"), *family);
    s.execute(transaction);
    if (!s.fetch()) return std::nullopt;
    const double key = s.value(0).toDouble();
    // The statement is closed after reading its single row.
    s.close();
    return key;
}

bool nameTaken(db::Attachment& attachment, db::Transaction& transaction, const QString& family,
               const QString& name)
{
    const auto key = familyKey(attachment, transaction, family);
    // An unknown family means the name is free, and no query is run.
    if (!key) return false;
    db::Statement s(attachment, QStringLiteral("select count(*) from RECETTES where IDFAMILLE = "
                                               ":F and DESCRIPTION = :D"));
    s.setParam(QStringLiteral("F"), *key);
    s.setParam(QStringLiteral("D"), name);
    s.execute(transaction);
    s.fetch();
    const bool taken = s.value(0).toInt() > 0;
    s.close();
    return taken;
}

QString copyName(const QString& name, int n)
{
    // Room for the suffix is kept first: for n = 2, " (2)" is 4 characters, so the name is cut to
    // 96 characters, trimmed, and then suffixed.
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    return name.left(kNameWidth - suffix.size()).trimmed() + suffix;
}

StoreReport storeCards(db::Attachment& attachment, db::Transaction& transaction,
                       const QList<ToStore>& cards, const std::function<void()>& beforeChange)
{
    StoreReport report;
    if (cards.isEmpty()) return report;
    // Every card is checked before anything is written. A blank or whitespace-only name or family
    // throws before beforeChange and the savepoint, so the database is untouched.
    for (const ToStore& t : cards) {
        if (t.card.name.trimmed().isEmpty())
            throw Error(QStringLiteral("Une recette sans nom ne peut pas être enregistrée."));
        if (t.card.family.trimmed().isEmpty())
            throw Error(QStringLiteral("La recette « %1 » n'a pas de famille : choisissez-en une.")
                            .arg(t.card.name));
    }
    // Reached only when there is at least one card and all of them passed the checks.
    if (beforeChange) beforeChange();
    transaction.savepoint(kSavepoint);
    try {
        // Maps folded, simplified names to keys. The first spelling seen is kept unless a later
        // one is already in simplified form, which replaces it.
        QHash<QString, double> familyKeys; // by folded name
        for (const auto& f : families(attachment, transaction)) {
            const QString key = f.second.simplified().toCaseFolded();
            if (!familyKeys.contains(key) || f.second == f.second.simplified())
                familyKeys.insert(key, f.first);
        }
        // These statements are prepared once and reused for every card.
        db::Statement familyGen(attachment,
                                QStringLiteral("select gen_id(GEN_FAMILLE, 1) from RDB$DATABASE"));
        db::Statement cocktailGen(
            attachment, QStringLiteral("select gen_id(GEN_RECETTES, 1) from RDB$DATABASE"));
        db::Statement newFamily(attachment,
                                QStringLiteral("insert into FAMILLE (IDFAMILLE, "
                                               "FAMILLE) values (:IDFAMILLE, :FAMILLE)"));
        db::Statement taken(attachment, QStringLiteral("select count(*) from RECETTES where "
                                                       "IDFAMILLE = :F and DESCRIPTION = :D"));
        db::Statement insert(
            attachment,
            QStringLiteral("insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, "
                           "DATE_CREATION, DATE_DERN_MODIF, PERSONNES, TXT_ACCOMPAGNEMENT, "
                           "CALORIES, TXT_PREPARATION, TXT_CUISSON, QUALITE, DIFFICULTE, "
                           "INGREDIENTS, PREPARATION, IMAGE) values (:IDRECETTE, :IDFAMILLE, "
                           ":DESCRIPTION, :DATE_CREATION, :DATE_DERN_MODIF, :PERSONNES, "
                           ":TXT_ACCOMPAGNEMENT, :CALORIES, :TXT_PREPARATION, :TXT_CUISSON, "
                           ":QUALITE, :DIFFICULTE, :INGREDIENTS, :PREPARATION, :IMAGE)"));
        // Runs the generator select and returns the new value. Closing the statement lets it run
        // again for the next key.
        auto next = [&](db::Statement& gen) {
            gen.execute(transaction);
            gen.fetch();
            const double key = double(gen.value(0).toInt());
            gen.close();
            return key;
        };
        // The count runs inside this transaction, so it also sees rows inserted earlier in the
        // same call. Two cards named "Mojito" in one import are stored as "Mojito" and "Mojito
        // (2)".
        auto isTaken = [&](double family, const QString& name) {
            taken.setParam(QStringLiteral("F"), family);
            taken.setParam(QStringLiteral("D"), name);
            taken.execute(transaction);
            taken.fetch();
            const bool yes = taken.value(0).toInt() > 0;
            taken.close();
            return yes;
        };
        for (const ToStore& t : cards) {
            const Card& c = t.card;
            // The family name is fitted the same way as stored names. A new family is added to the
            // map so that later cards in the batch reuse it.
            const QString familyName = columnText(c.family, kNameWidth);
            const QString folded = familyName.toCaseFolded();
            double family;
            if (const auto it = familyKeys.constFind(folded); it != familyKeys.cend()) {
                family = *it;
            } else {
                family = next(familyGen);
                newFamily.setParam(QStringLiteral("IDFAMILLE"), family);
                newFamily.setParam(QStringLiteral("FAMILLE"), familyName);
                newFamily.execute(transaction);
                familyKeys.insert(folded, family);
                report.families << familyName;
            }
            QString name = columnText(c.name, kNameWidth);
            // Skip records the name and stores nothing. Copy tries n = 2, 3, … until a name is
            // free: with "Mojito" and "Mojito (2)" taken, the card becomes "Mojito (3)".
            if (isTaken(family, name)) {
                if (t.duplicate == Duplicate::Skip) {
                    report.skipped << name;
                    continue;
                }
                int n = 2;
                while (isTaken(family, copyName(name, n)))
                    ++n;
                name = copyName(name, n);
                report.renamed << name;
            }
            // A cocktail key is drawn only for a row that is actually inserted; skipped cards draw
            // none.
            insert.setParam(QStringLiteral("IDRECETTE"), next(cocktailGen));
            insert.setParam(QStringLiteral("IDFAMILLE"), family);
            insert.setParam(QStringLiteral("DESCRIPTION"), name);
            insert.setParam(QStringLiteral("DATE_CREATION"), c.created);
            insert.setParam(QStringLiteral("DATE_DERN_MODIF"), c.modified);
            // Free-text fields are fitted to their columns here; the dates, grades and blobs are
            // stored as they are on the card.
            insert.setParam(QStringLiteral("PERSONNES"),
                            textValue(columnText(c.persons, kPersonsWidth)));
            insert.setParam(QStringLiteral("TXT_ACCOMPAGNEMENT"),
                            textValue(columnText(c.garnish, kPersonsWidth)));
            insert.setParam(QStringLiteral("CALORIES"),
                            textValue(columnText(c.calories, kShortWidth)));
            insert.setParam(QStringLiteral("TXT_PREPARATION"),
                            textValue(columnText(c.txtPreparation, kShortWidth)));
            insert.setParam(QStringLiteral("TXT_CUISSON"),
                            textValue(columnText(c.txtCuisson, kShortWidth)));
            // The grades are stored as given and are not checked against QUALITE or DIFFICULTE.
            insert.setParam(QStringLiteral("QUALITE"), c.quality);
            insert.setParam(QStringLiteral("DIFFICULTE"), c.difficulty);
            insert.setParam(QStringLiteral("INGREDIENTS"), bytesValue(c.ingredients));
            insert.setParam(QStringLiteral("PREPARATION"), bytesValue(c.preparation));
            insert.setParam(QStringLiteral("IMAGE"), bytesValue(c.picture));
            insert.execute(transaction);
            ++report.stored;
        }
    } catch (...) {
        // nothing half-imported stays
        try {
            // A failing rollback is swallowed so that the first error is the one rethrown.
            transaction.rollbackToSavepoint(kSavepoint);
        } catch (...) {
        }
        throw;
    }
    // The savepoint is released only after every card went through; committing is left to the
    // caller.
    transaction.releaseSavepoint(kSavepoint);
    return report;
}

} // namespace exchange
