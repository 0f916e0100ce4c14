// The seam in force and the shorthands the windows call.
#include "toolkit/ui/Ui.h"

#include "toolkit/ui/ErrorText.h"
#include "toolkit/ui/QtUi.h"

#include <QApplication>
#include <QWidget>

namespace ui {

namespace {

Ui* installed = nullptr;

QWidget* boxOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

} // namespace

Ui& current()
{
    if (installed) return *installed;
    static QtUi qt; // holds no widget, so it may outlive the application object
    return qt;
}

Ui* install(Ui* ui)
{
    Ui* previous = installed;
    installed = ui;
    return previous;
}

void beep()
{
    current().beep();
}

void showMessage(const QString& text)
{
    current().messageBox(boxOwner(), applicationTitle(), text, Icon::None, Button::Ok, Button::Ok);
}

void showError(const QString& text)
{
    current().messageBox(boxOwner(), applicationTitle(), errorBoxText(text), Icon::Stop, Button::Ok,
                         Button::Ok);
}

Button ask(const QString& text, Buttons buttons, Icon icon, Button defaultButton)
{
    return current().messageBox(boxOwner(), applicationTitle(), text, icon, buttons, defaultButton);
}

int exec(QDialog& dialog)
{
    return current().exec(dialog);
}

} // namespace ui
