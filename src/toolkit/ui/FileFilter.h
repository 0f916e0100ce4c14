// Converts a file filter written as "description|patterns|..." into the
// name filters of Qt's file dialog.
#pragma once

#include <QStringList>

namespace ui {

// "Fichier JPEG|*.JPG;*.JPEG|Fichiers BMP|*.BMP" gives
// {"Fichier JPEG (*.JPG *.JPEG)", "Fichiers BMP (*.BMP)"}. A description
// left without patterns at the end is dropped, as the platform the filters
// were written for does; an empty filter gives no entry (every file shows).
QStringList fileDialogFilters(const QString& filter);

} // namespace ui
