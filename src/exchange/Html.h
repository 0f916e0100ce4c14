// Just enough of HTML for recipe pages: a tokenizer that tolerates what
// browsers tolerate (unclosed paragraphs and list items, stray end tags),
// the page's encoding, and text with its entities decoded.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace exchange::html {

struct Token {
    enum Kind { Open, Close, Text };
    Kind kind = Text;
    QString name;                  // lower case, for tags
    QHash<QString, QString> attrs; // names lower case, values decoded
    QString text;                  // text (entities decoded), or a script's raw content
    int end = -1;                  // for Open: the index of the token that closes it
};

// The page's text, decoded as its byte order mark or <meta charset> says
// (UTF-8 when it says nothing).
QString decodePage(const QByteArray& bytes);

// The tokens of a page; script and style contents are the text of the one
// token after their opening tag. Every Open token gets its `end`.
QList<Token> tokenize(const QString& page);

// Entities (&amp; &eacute; &#233; &#xE9;) replaced by their characters.
QString decodeEntities(const QString& text);

// The text between tokens first and last (excluded), blocks (p, br, li,
// div, headings, rows) on lines of their own, spaces collapsed.
QString textBetween(const QList<Token>& tokens, int first, int last);

// Text that may hold markup (recipe data often does): tags dropped, entities
// decoded, runs of white space made one space, trimmed.
QString plain(const QString& text);
// The same, but block tags and line breaks start new lines; the non-empty
// lines.
QStringList plainLines(const QString& text);

} // namespace exchange::html
