// Pictures compiled into the program, found by name.
#pragma once

#include <QPixmap>
#include <QString>

namespace ui {

// The bitmap resource `name` ("BMP_FOND" is the file ":/BMP_FOND.bmp");
// throws ui::Error when the program has no such resource.
QPixmap resourceBitmap(const QString& name);
// The picture resource `fileName` (":/" + fileName); throws ui::Error the same way.
QPixmap resourcePicture(const QString& fileName);

} // namespace ui
