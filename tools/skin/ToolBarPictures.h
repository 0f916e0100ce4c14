// Draws the 16 x 16 pictures of the rich-text tool bars, shown where the
// desktop's icon theme has none: new, open, save, print, undo, cut, copy,
// paste, bold, italic, underline, left, centre, right, bullets.
#pragma once

#include "Pictures.h"

QList<NamedPicture> toolBarPictures();
