// The searchable text of one cocktail, as the index keeps it: its name, its
// ingredients line, its garnish, then the plain text of its Ingrédients and
// Préparation bodies, one field after the other.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace search {

// The fields in the order they are stored.
enum class Part { Name, IngredientsLine, Garnish, Ingredients, Preparation };
constexpr int kPartCount = 5;

// Separates the fields in the stored text; never part of a field.
constexpr char16_t kSeparator = u'\x1F';

// What the stored text may hold at most, in characters (Windows-1252 bytes).
constexpr int kMaxText = 1000000;
// Of which the first ones are stored in the row (TEXTE), the rest in a blob
// (SUITE). The engine unpacks a row to its declared width: a narrow column
// reads quickly, and most cocktails fit it.
constexpr int kStoredInRow = 2000;

// Reads rich-text bodies to plain text; one document, reused.
class PlainText {
public:
    PlainText();
    ~PlainText();
    PlainText(const PlainText&) = delete;
    PlainText& operator=(const PlainText&) = delete;

    // RTF bytes to their text (paragraphs on lines); bytes that are not RTF
    // are taken as Windows-1252 text, as the card shows them.
    QString operator()(const QByteArray& body);

private:
    QTextDocument* document_;
};

// The stored text of the fields: characters Windows-1252 cannot hold become
// their folded form or a space, control characters a space, and the whole is
// cut at kMaxText.
QString joinParts(const QStringList& parts);

// The fields of a stored text, always kPartCount of them.
QStringList splitParts(const QString& stored);

} // namespace search
