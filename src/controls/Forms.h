// The settings every window of the program shares: its caption, the window
// font ("MS Sans Serif", 11 pixels), its client size, and the skinned panel
// that fills it and carries the controls.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QWidget;
class TMyPanel;

namespace forms {

// Gives the window its caption, font and client size (fixed when `fixed`),
// and returns the panel `MyPanel1` that fills it. Escape does not close it.
TMyPanel* setUpWindow(QWidget& window, const QString& caption, QSize client, bool fixed = true);

// Puts the window in the middle of the screen it is on.
void centreOnScreen(QWidget& window);

// Names a control and gives it its place in its parent; returns it, so a
// window's constructor reads like its layout table.
template <class Control> Control* place(Control* control, const char* name, QRect geometry)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

// A hint "short|long": the short part is the tooltip, the long part goes to
// the window's status bar; without '|' the text serves as both.
void setHint(QWidget* control, const QString& hint);

// The colour of a control's text.
void setTextColor(QWidget* control, const QColor& color);

} // namespace forms
