// Draws the program's pictures: the four 48 x 48 pictures of the main
// window's buttons and the 32 x 32 cocktail-glass icon, on transparency.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

struct NamedPicture {
    QString fileName;
    QImage image;
};

QList<NamedPicture> pictures();
