// What import and export carry: a recipe as recipe sites publish it
// (schema.org Recipe), and a cocktail card with everything the collection
// keeps of it.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace exchange {

// A failure with a French text for the person at the screen.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// One cocktail as the collection holds it (table RECETTES), its family by name.
struct Card {
    QString name;     // DESCRIPTION
    QString family;   // FAMILLE of its family
    QString persons;  // PERSONNES: what the ingredients are for
    QString garnish;  // TXT_ACCOMPAGNEMENT
    QString calories; // CALORIES
    QString txtPreparation;
    QString txtCuisson;
    int quality = 1;    // NUMERO of QUALITE
    int difficulty = 1; // NUMERO of DIFFICULTE
    QDate created;
    QDate modified;
    QByteArray ingredients; // RTF (plain text accepted), as stored
    QByteArray preparation;
    QByteArray picture; // the picture column's bytes; empty for none
    bool operator==(const Card&) const = default;
};

// A schema.org Recipe as read from a page or a file.
struct Recipe {
    QString name;
    QString category; // recipeCategory (the first one)
    QString yield;    // recipeYield as text
    QString description;
    QStringList ingredients; // recipeIngredient, one line each
    QStringList steps;       // recipeInstructions, one step each
    QStringList images;      // addresses (absolute, or data: addresses)
    QDate created;           // dateCreated
    QDate modified;          // dateModified
};

} // namespace exchange
