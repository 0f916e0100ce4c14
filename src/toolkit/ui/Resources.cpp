// Pictures compiled into the program, found by name.
#include "toolkit/ui/Resources.h"

#include "toolkit/ui/Error.h"

namespace ui {

// A QPixmap built from a resource path that is missing or unreadable is null, so the null check is
// what turns a bad name into a ui::Error naming it.
QPixmap resourceBitmap(const QString& name)
{
    QPixmap pixmap(QStringLiteral(":/%1.bmp").arg(name));
    if (pixmap.isNull()) throw Error(QStringLiteral("Ressource %1 introuvable").arg(name));
    return pixmap;
}

QPixmap resourcePicture(const QString& fileName)
{
    // Unlike resourceBitmap, no extension is added: the caller passes the file's full name, suffix
    // included.
    QPixmap pixmap(QStringLiteral(":/") + fileName);
    if (pixmap.isNull()) throw Error(QStringLiteral("Ressource %1 introuvable").arg(fileName));
    return pixmap;
}

} // namespace ui
