// The typefaces the program's windows name, mapped onto fonts a Linux
// desktop has, and the toolkit's default control font.
#pragma once

#include <QFont>
#include <QStringList>

namespace ui {

// Makes "MS Sans Serif", "Arial", "Comic Sans MS", "Times New Roman" and
// "Courier New" resolve to installed look-alikes when the system lacks them.
// Safe to call more than once; needs the application object.
void registerFonts();
// Those typefaces, under their own names.
QStringList mappedFamilies();

// A font with every attribute set, so a control that uses it does not take
// any attribute from its parent's font.
QFont ownFont(const QString& family, int pixelSize, bool bold = false, bool italic = false);

// The default font of controls that do not follow their parent: "MS Sans
// Serif", character height 11 pixels (8 points on a 96 dpi screen).
QFont defaultFont();

} // namespace ui
