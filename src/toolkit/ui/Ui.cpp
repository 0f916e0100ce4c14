// The seam in force and the shorthands the windows call.
#include "toolkit/ui/Ui.h"

#include "toolkit/ui/ErrorText.h"
#include "toolkit/ui/PreviewWindow.h"
#include "toolkit/ui/QtUi.h"

#include <algorithm>
#include <QApplication>
#include <QPrintDialog>
#include <QWidget>

namespace ui {

namespace {

// Null until install() is given a seam, and again after install(nullptr); current() falls back to
// the static Qt seam while it is null.
Ui* installed = nullptr;

// An open modal window comes first, so a box raised from inside a modal dialog sits over that
// dialog; with no active window at all, the result is null and the box has no owner.
QWidget* boxOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

} // namespace

QStringList Ui::openFileNames(QWidget* parent, const FileDialogRequest& request)
{
    // The default turns a single path into a one-item list, and a cancelled, empty answer into an
    // empty list rather than a list holding "".
    const QString one = openFileName(parent, request);
    return one.isEmpty() ? QStringList() : QStringList{one};
}

void Ui::showPreview(QWidget* parent, const PageSource& pages)
{
    // The window lives on the stack and is shown through exec(), so a test seam that answers
    // exec() also controls the preview.
    PreviewWindow window(pages, parent);
    exec(window);
}

bool Ui::choosePrintPages(QWidget* parent, QPrinter& printer, int pageCount)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintShowPageSize);
    // The page range runs from 1 to pageCount; a count of 0 or less still gives the range 1 to 1.
    dialog.setMinMax(1, std::max(1, pageCount));
    return exec(dialog) == QDialog::Accepted;
}

Ui& current()
{
    if (installed) return *installed;
    static QtUi qt; // holds no widget, so it may outlive the application object
    return qt;
}

Ui* install(Ui* ui)
{
    // Returning the replaced seam lets a test put it back with install(previous) when it is done.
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
