// Brimvale's own exchange file: every cocktail with everything the
// collection holds of it, so that importing the file elsewhere gives the
// same cards. One JSON object:
//   {"format": "brimvale-recettes", "version": 1, "cocktails": [ {...}, ... ]}
// Each cocktail: "nom", "famille", "pour", "accompagnement", "calories",
// "txtPreparation", "txtCuisson", "qualite", "difficulte" (the grade
// numbers), "qualiteTexte", "difficulteTexte" (for people reading the file),
// "creation", "modification" (yyyy-mm-dd or null), "ingredients" and
// "preparation" ({"rtf": text} or {"base64": bytes} when the stored bytes are
// not 7-bit text), "image" ({"type": "image/jpeg", "base64": ...} or null),
// and "ingredientsLus" (each ingredient line as read: quantity, unit, name,
// rest) for programs that do not read RTF. Reading takes only the first ones.
#pragma once

#include "exchange/Recipe.h"

#include <QHash>
#include <QIODevice>
#include <QJsonObject>

namespace exchange {

inline constexpr char kFormatName[] = "brimvale-recettes";
inline constexpr int kFormatVersion = 1;

// Writes the file as the cards come, so that a whole collection never has
// to be held at once.
class JsonWriter {
public:
    // Grade texts by number, written beside the numbers.
    JsonWriter(QIODevice& out, QHash<int, QString> qualities = {},
               QHash<int, QString> difficulties = {});
    void add(const Card& card);
    // Closes the list; throws Error when the device refused to write.
    void finish();
    int count() const { return count_; }

private:
    void put(const QByteArray& bytes);
    QIODevice& out_;
    QHash<int, QString> qualities_, difficulties_;
    int count_ = 0;
    bool failed_ = false;
};

QJsonObject cardToJson(const Card& card, const QHash<int, QString>& qualities = {},
                       const QHash<int, QString>& difficulties = {});

// Whether a parsed JSON document is Brimvale's own file.
bool isBrimvaleJson(const QJsonObject& document);
// The cards of Brimvale's own file; throws Error for a later version or a
// cocktail without a name.
QList<Card> cardsFromJson(const QJsonObject& document);

} // namespace exchange
