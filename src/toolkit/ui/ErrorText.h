// The wording rules of the application's standard error box.
#pragma once

#include <QString>

namespace ui {

// The error's text with a full stop added when its last character sorts
// after the full stop (so "Fin ?" gains one, "Fin !" and "Fin." do not).
QString errorBoxText(const QString& text);

// The title of every message box and error box of the program.
QString applicationTitle();

} // namespace ui
