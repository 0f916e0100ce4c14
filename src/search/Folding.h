// How typed words meet stored text: letters lose their accents and their
// case, the ligatures open up (œ -> oe, æ -> ae, ß -> ss), and a typed word
// matches a stored one when it is its beginning. Only letters and digits
// make words; everything else separates them ("l'orange" is "l" and
// "orange").
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace search {

// The folded form of one character: none, one or two characters.
QString foldChar(QChar c);

// True when the folded character is part of a word.
bool isWordChar(QChar folded);

// The folded words of a text, in order (duplicates kept).
QStringList words(QStringView text);

// The stored text is Windows-1252 bytes; this folds them in one pass through
// a table: word characters folded (one or two bytes each, still Windows-1252),
// every other byte a space. Only the words count: foldBytes(toCp1252(s)) has
// the same words as words(s).
QByteArray foldBytes(QByteArrayView bytes);

// A typed word as the bytes foldBytes makes; empty when it holds a
// character no stored text can hold (it then matches nothing).
QByteArray wordBytes(const QString& foldedWord);

// A part of a text, in its own characters.
struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const Span&) const = default;
};

// Where folded words begin with one of `words` (already folded), in
// text order; each span covers the characters of the text that the typed
// word matched (all of "Œ" when "o" matched "Œuf").
QList<Span> matches(QStringView text, const QStringList& words);

// True when every one of `words` begins some word of the text.
bool matchesAll(QStringView text, const QStringList& words);

} // namespace search
