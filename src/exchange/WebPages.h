// A folder of web pages: one page per cocktail with its schema.org Recipe
// as JSON-LD, its picture beside it, and index.html listing the cocktails
// by family. A cookbook a browser shows and a recipe program imports.
#pragma once

#include "exchange/Recipe.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>

namespace exchange {

class WebPagesWriter {
public:
    // Makes the folder when it does not exist; throws Error when it cannot.
    WebPagesWriter(const QString& folder, QHash<int, QString> qualities = {},
                   QHash<int, QString> difficulties = {});
    void add(const Card& card);
    // Writes the index; throws Error when a file could not be written.
    void finish();
    int count() const { return int(index_.size()); }

private:
    QString uniqueStem(const QString& name);
    void write(const QString& fileName, const QByteArray& bytes);

    QString folder_;
    QHash<int, QString> qualities_, difficulties_;
    QSet<QString> stems_;
    struct Entry {
        QString family, name, page;
    };
    QList<Entry> index_;
};

// The schema.org Recipe of a card, `image` being the address of its picture
// (empty for none).
QJsonObject recipeJsonLd(const Card& card, const QString& image);

// Text for HTML: & < > " ' escaped.
QString escapeHtml(const QString& text);

} // namespace exchange
