// The sample collection written by "brimvale-mkdb --sample": families of
// well-known cocktails with their grades, dates, short lines, formatted
// ingredients and preparation, and a drawn picture.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace mkdb {

struct SampleCocktail {
    QString name;          // DESCRIPTION, up to 100 characters
    QString persons;       // PERSONNES, up to 50: what the ingredients are for
    QString garnish;       // TXT_ACCOMPAGNEMENT, up to 50
    QString calories;      // CALORIES, up to 30 (not shown by the program)
    int quality = 1;       // a NUMERO of QUALITE
    int difficulty = 1;    // a NUMERO of DIFFICULTE
    QDate created;         // DATE_CREATION
    QDate modified;        // DATE_DERN_MODIF
    QByteArray ingredientsRtf;
    QByteArray preparationRtf;
    QByteArray pictureJpeg; // empty for no picture
};

struct SampleFamily {
    QString name; // FAMILLE, up to 100 characters
    QList<SampleCocktail> cocktails;
};

QList<SampleFamily> sampleCollection();

} // namespace mkdb
