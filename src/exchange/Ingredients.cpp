/*
 * Links the ingredient reader to the exchange formats. Each function runs ingredients::readLine on
 * a line and turns its result into something else: a JSON object with French keys, a filtered
 * list, or the length of the line's leading quantity and unit. readLine is called again for every
 * line by every function; nothing is kept between calls.
 */
#include "exchange/Ingredients.h"

#include "ingredients/Reader.h"

#include <QJsonObject>

namespace exchange {

QJsonArray ingredientsAsRead(const QStringList& lines)
{
    QJsonArray out;
    // There is one object per input line, in the same order, so element i of the array describes
    // lines[i].
    for (const QString& line : lines) {
        const ingredients::ReadLine read = ingredients::readLine(line);
        QJsonObject o;
        o.insert(QStringLiteral("texte"), line);
        switch (read.kind) {
        case ingredients::LineKind::Ingredient: {
            o.insert(QStringLiteral("genre"), QStringLiteral("ingredient"));
            const ingredients::Ingredient& i = read.ingredient;
            // min and max are written only when the quantity is known. The amount as written is
            // stored separately, as quantiteTexte, whenever it is not empty.
            if (i.quantity.known) {
                QJsonObject q;
                q.insert(QStringLiteral("min"), i.quantity.low);
                q.insert(QStringLiteral("max"), i.quantity.high);
                o.insert(QStringLiteral("quantite"), q);
            }
            if (!i.amount.isEmpty()) o.insert(QStringLiteral("quantiteTexte"), i.amount);
            if (!i.unit.isEmpty()) o.insert(QStringLiteral("unite"), i.unit);
            o.insert(QStringLiteral("nom"), i.name);
            if (!i.rest.isEmpty()) o.insert(QStringLiteral("reste"), i.rest);
            if (i.optional) o.insert(QStringLiteral("facultatif"), true);
            break;
        }
        case ingredients::LineKind::Heading:
            o.insert(QStringLiteral("genre"), QStringLiteral("titre"));
            break;
        case ingredients::LineKind::Note:
            o.insert(QStringLiteral("genre"), QStringLiteral("note"));
            break;
        case ingredients::LineKind::Unknown:
            o.insert(QStringLiteral("genre"), QStringLiteral("autre"));
            break;
        }
        out.append(o);
    }
    return out;
}

QStringList ingredientLines(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) {
        const ingredients::LineKind kind = ingredients::readLine(line).kind;
        // Unknown lines are kept; only headings and notes are dropped.
        if (kind != ingredients::LineKind::Heading && kind != ingredients::LineKind::Note)
            out << line;
    }
    return out;
}

int quantityLength(const QString& line)
{
    const ingredients::ReadLine read = ingredients::readLine(line);
    if (read.kind != ingredients::LineKind::Ingredient) return 0;
    const ingredients::Ingredient& i = read.ingredient;
    // A length can only be given when the amount is the literal start of the line; otherwise the
    // result is 0.
    if (i.amount.isEmpty() || !line.startsWith(i.amount)) return 0;
    int length = int(i.amount.size());
    if (i.unit.isEmpty()) return length;
    // the unit as written: the words after the amount, up to "de"/"d'" or the name
    qsizetype at = length;
    // The unit is measured on the line as written. It starts after the spaces that follow the
    // amount and runs up to the name, or to the end of the line. For "4 cl de rhum blanc" with
    // amount "4" and name "rhum blanc", at = 2 and between = "cl de ", which becomes "cl" below,
    // giving 2 + 2 = 4 characters: "4 cl".
    while (at < line.size() && line[at].isSpace())
        ++at;
    const qsizetype name = i.name.isEmpty() ? -1 : line.indexOf(i.name, at);
    QString between = (name < 0 ? line.mid(at) : line.mid(at, name - at));
    // " de " is tried before " de" and " d", so the longest joining word is the one cut. Only one
    // is removed.
    for (const char* joint : {" de ", " d'", " d’", " de", " d"}) {
        const QString j = QString::fromUtf8(joint);
        if (between.endsWith(j)) {
            between.chop(j.size());
            break;
        }
    }
    between = between.trimmed();
    // An empty stretch, or one longer than 30 characters, is not taken as the unit, and only the
    // amount's length is returned.
    if (between.isEmpty() || between.size() > 30) return length;
    return int(at + between.size());
}

} // namespace exchange
