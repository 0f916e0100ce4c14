/*
 * Turns cocktail cards into a JSON document and reads them back. The document is a header naming
 * the format and version, followed by a "cocktails" array. JsonWriter writes the header when it is
 * built and one compact card object per add. Its finish writes the closing brackets, so it must
 * come last, and it is the only place a failed write is reported. cardsFromJson rebuilds cards
 * from such a document: it rejects a newer format version, an unnamed cocktail or unreadable
 * base64. Texts pass through columnText with their column widths.
 */
#include "exchange/BrimvaleJson.h"

#include "exchange/Cards.h"
#include "exchange/Ingredients.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace exchange {

namespace {

// An invalid date is written as JSON null. On reading, toString gives an empty string, and
// QDate::fromString turns that back into an invalid date.
QJsonValue dateValue(const QDate& d)
{
    return d.isValid() ? QJsonValue(d.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

// A single byte at or above 0x80, or a zero byte, keeps the body from being written as text. An
// empty array passes, but bodyValue never asks about one.
bool isSevenBit(const QByteArray& bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80 || c == 0) return false;
    return true;
}

// An empty body becomes null. A seven-bit body is stored readable under "rtf", and any other body
// is stored under "base64".
QJsonValue bodyValue(const QByteArray& body)
{
    if (body.isEmpty()) return QJsonValue(QJsonValue::Null);
    QJsonObject o;
    if (isSevenBit(body))
        o.insert(QStringLiteral("rtf"), QString::fromLatin1(body));
    else
        o.insert(QStringLiteral("base64"), QString::fromLatin1(body.toBase64()));
    return o;
}

// Accepts null or missing (an empty body), a bare string, or either object form. When both keys
// are present, "rtf" wins. An object with neither key decodes an empty string, which yields an
// empty body without error. `what` names the text in the error message.
QByteArray bodyOf(const QJsonValue& v, const QString& what)
{
    if (v.isNull() || v.isUndefined()) return {};
    if (v.isString()) return v.toString().toLatin1();
    const QJsonObject o = v.toObject();
    if (o.contains(QStringLiteral("rtf")))
        return o.value(QStringLiteral("rtf")).toString().toLatin1();
    auto decoded =
        QByteArray::fromBase64Encoding(o.value(QStringLiteral("base64")).toString().toLatin1(),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw Error(QStringLiteral("Le texte %1 est endommagé (base64 illisible).").arg(what));
    return *decoded;
}

} // namespace

QJsonObject cardToJson(const Card& card, const QHash<int, QString>& qualities,
                       const QHash<int, QString>& difficulties)
{
    QJsonObject o;
    o.insert(QStringLiteral("nom"), card.name);
    o.insert(QStringLiteral("famille"), card.family);
    o.insert(QStringLiteral("pour"), card.persons);
    o.insert(QStringLiteral("accompagnement"), card.garnish);
    o.insert(QStringLiteral("calories"), card.calories);
    o.insert(QStringLiteral("txtPreparation"), card.txtPreparation);
    o.insert(QStringLiteral("txtCuisson"), card.txtCuisson);
    o.insert(QStringLiteral("qualite"), card.quality);
    o.insert(QStringLiteral("difficulte"), card.difficulty);
    if (qualities.contains(card.quality))
        o.insert(QStringLiteral("qualiteTexte"), qualities.value(card.quality));
    if (difficulties.contains(card.difficulty))
        o.insert(QStringLiteral("difficulteTexte"), difficulties.value(card.difficulty));
    o.insert(QStringLiteral("creation"), dateValue(card.created));
    o.insert(QStringLiteral("modification"), dateValue(card.modified));
    o.insert(QStringLiteral("ingredients"), bodyValue(card.ingredients));
    o.insert(QStringLiteral("preparation"), bodyValue(card.preparation));
    if (card.picture.isEmpty()) {
        o.insert(QStringLiteral("image"), QJsonValue(QJsonValue::Null));
    } else {
        QJsonObject image;
        // Pictures starting with these two bytes are labelled JPEG; every other picture is
        // labelled BMP.
        image.insert(QStringLiteral("type"), card.picture.startsWith("\xFF\xD8")
                                                 ? QStringLiteral("image/jpeg")
                                                 : QStringLiteral("image/bmp"));
        image.insert(QStringLiteral("base64"), QString::fromLatin1(card.picture.toBase64()));
        o.insert(QStringLiteral("image"), image);
    }
    // Written from the ingredient lines as ingredientsAsRead reads them.
    o.insert(QStringLiteral("ingredientsLus"), ingredientsAsRead(bodyLines(card.ingredients)));
    return o;
}

JsonWriter::JsonWriter(QIODevice& out, QHash<int, QString> qualities,
                       QHash<int, QString> difficulties)
    : out_(out), qualities_(std::move(qualities)), difficulties_(std::move(difficulties))
{
    // The header goes out at once, so a writer finished with no cards still makes a complete
    // document with an empty array.
    put(QByteArray("{\"format\":\"") + kFormatName +
        "\",\"version\":" + QByteArray::number(kFormatVersion) + ",\"cocktails\":[\n");
}

void JsonWriter::put(const QByteArray& bytes)
{
    // Once a write comes up short, failed_ stays set and every later put is skipped. The failure
    // then surfaces only in finish.
    if (!failed_ && out_.write(bytes) != bytes.size()) failed_ = true;
}

void JsonWriter::add(const Card& card)
{
    // A separator goes before every card except the first, which keeps the array valid.
    if (count_ > 0) put(",\n");
    put(QJsonDocument(cardToJson(card, qualities_, difficulties_)).toJson(QJsonDocument::Compact));
    ++count_;
}

void JsonWriter::finish()
{
    // The closing brackets are attempted even after a failure; the device's own error text is
    // quoted in the exception.
    put("\n]}\n");
    if (failed_)
        throw Error(QStringLiteral("Le fichier n'a pas pu être écrit en entier : %1")
                        .arg(out_.errorString()));
}

bool isBrimvaleJson(const QJsonObject& document)
{
    // Recognition rests on the "format" field alone; the version is checked only when the cards
    // are read.
    return document.value(QStringLiteral("format")).toString() == QLatin1String(kFormatName);
}

QList<Card> cardsFromJson(const QJsonObject& document)
{
    // A missing version reads as 0 and is accepted. Only versions above kFormatVersion are
    // refused.
    const int version = document.value(QStringLiteral("version")).toInt();
    if (version > kFormatVersion)
        throw Error(QStringLiteral("Ce fichier a été écrit par une version plus récente de "
                                   "Brimvale (format %1) : mettez Brimvale à jour pour le lire.")
                        .arg(version));
    QList<Card> cards;
    for (const QJsonValue& v : document.value(QStringLiteral("cocktails")).toArray()) {
        const QJsonObject o = v.toObject();
        Card c;
        auto text = [&](const char* key, int width) {
            return columnText(o.value(QLatin1String(key)).toString(), width);
        };
        c.name = text("nom", kNameWidth);
        // The check comes after columnText, and the number is 1-based: the third card in the array
        // is reported as n° 3.
        if (c.name.isEmpty())
            throw Error(QStringLiteral("Le cocktail n° %1 du fichier n'a pas de nom.")
                            .arg(cards.size() + 1));
        c.family = text("famille", kNameWidth);
        c.persons = text("pour", kPersonsWidth);
        c.garnish = text("accompagnement", kPersonsWidth);
        c.calories = text("calories", kShortWidth);
        c.txtPreparation = text("txtPreparation", kShortWidth);
        c.txtCuisson = text("txtCuisson", kShortWidth);
        // A missing or non-numeric quality or difficulty defaults to 1.
        c.quality = o.value(QStringLiteral("qualite")).toInt(1);
        c.difficulty = o.value(QStringLiteral("difficulte")).toInt(1);
        c.created = QDate::fromString(o.value(QStringLiteral("creation")).toString(), Qt::ISODate);
        c.modified =
            QDate::fromString(o.value(QStringLiteral("modification")).toString(), Qt::ISODate);
        c.ingredients = bodyOf(o.value(QStringLiteral("ingredients")),
                               QStringLiteral("Ingrédients de « %1 »").arg(c.name));
        c.preparation = bodyOf(o.value(QStringLiteral("preparation")),
                               QStringLiteral("Préparation de « %1 »").arg(c.name));
        const QJsonValue image = o.value(QStringLiteral("image"));
        // A null or missing image leaves the picture empty. The "type" written by cardToJson is
        // not read back.
        if (image.isObject()) {
            auto decoded = QByteArray::fromBase64Encoding(
                image.toObject().value(QStringLiteral("base64")).toString().toLatin1(),
                QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                throw Error(QStringLiteral("L'image de « %1 » est endommagée (base64 illisible).")
                                .arg(c.name));
            c.picture = *decoded;
        }
        cards << c;
    }
    return cards;
}

} // namespace exchange
