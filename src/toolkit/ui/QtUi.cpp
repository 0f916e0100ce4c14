// The seam as the program runs it.
#include "toolkit/ui/QtUi.h"

#include "toolkit/ui/Error.h"
#include "toolkit/ui/FileFilter.h"
#include "toolkit/ui/FontDialog.h"
#include "toolkit/ui/HelpWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

namespace ui {

namespace {

// `Icon::None` and any value not listed fall through to `NoIcon`.
QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Stop:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonText {
    Button button;
    QMessageBox::StandardButton standard;
    const char* text; // the French captions of the platform's message boxes
};

// The table's order is the order the buttons are added, and also the order used to map a click
// back.
constexpr ButtonText buttonTexts[] = {
    {Button::Yes, QMessageBox::Yes, "&Oui"},
    {Button::No, QMessageBox::No, "&Non"},
    {Button::Ok, QMessageBox::Ok, "OK"},
    {Button::Cancel, QMessageBox::Cancel, "Annuler"},
    {Button::Abort, QMessageBox::Abort, "&Abandonner"},
    {Button::Retry, QMessageBox::Retry, "&Réessayer"},
    {Button::Ignore, QMessageBox::Ignore, "&Ignorer"},
};

QStringList runFileDialog(QWidget* parent, const FileDialogRequest& request, bool save,
                          bool several = false)
{
    QFileDialog dialog(parent, request.title, request.directory);
    // Qt's own dialog on every desktop: its patterns ignore letter case, as
    // the filters of this program expect ("*.JPG" lists photo.jpg).
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts any name. Opening requires existing files, several only when asked.
    dialog.setFileMode(save      ? QFileDialog::AnyFile
                       : several ? QFileDialog::ExistingFiles
                                 : QFileDialog::ExistingFile);
    // `QFileDialog` asks before overwriting by default; the request must ask for it to keep it.
    if (save && !request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = fileDialogFilters(request.filter);
    // An empty filter list leaves the dialog's own default listing.
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    // Cancelling gives an empty list, so `value(0)` in the callers returns an empty string.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

} // namespace

void QtUi::beep()
{
    QApplication::beep();
}

Button QtUi::messageBox(QWidget* parent, const QString& title, const QString& text, Icon icon,
                        Buttons buttons, Button defaultButton)
{
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, parent);
    QAbstractButton* escape = nullptr;
    for (const ButtonText& entry : buttonTexts) {
        if (!buttons.testFlag(entry.button)) continue;
        // Standard buttons let `standardButton()` map the click back; only their captions are
        // replaced.
        QPushButton* button = box.addButton(entry.standard);
        button->setText(QString::fromUtf8(entry.text));
        if (entry.button == defaultButton) box.setDefaultButton(button);
        // Cancel always wins Escape; otherwise No does. Yes|No|Cancel gives Cancel, and Yes|No
        // gives No.
        if (entry.button == Button::Cancel || (entry.button == Button::No && !escape))
            escape = button;
    }
    // With no buttons requested, one OK is added; clicking it maps back to `Button::Ok` through
    // the table.
    if (box.buttons().isEmpty()) box.addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    if (escape) box.setEscapeButton(escape);
    box.exec();
    // The clicked button's standard value is looked up in the table to return the toolkit's
    // button.
    for (const ButtonText& entry : buttonTexts)
        if (box.clickedButton() && box.standardButton(box.clickedButton()) == entry.standard)
            return entry.button;
    // Closed by its close box or Escape without an escape button.
    return buttons.testFlag(Button::Cancel) ? Button::Cancel : Button::None;
}

QString QtUi::openFileName(QWidget* parent, const FileDialogRequest& request)
{
    return runFileDialog(parent, request, false).value(0);
}

QStringList QtUi::openFileNames(QWidget* parent, const FileDialogRequest& request)
{
    return runFileDialog(parent, request, false, true);
}

QString QtUi::saveFileName(QWidget* parent, const FileDialogRequest& request)
{
    return runFileDialog(parent, request, true).value(0);
}

std::optional<FontChoice> QtUi::chooseFont(QWidget* parent, const FontChoice& initial)
{
    FontDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

bool QtUi::setUpPrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Configuration de l'impression"));
    // Choosing a printer and its pages, not printing: no range, no copies.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto* box = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

void QtUi::openUrl(const QUrl& address)
{
    // `openUrl` returns false when no application could be started for the address, which becomes
    // a `ui::Error`.
    if (QDesktopServices::openUrl(address)) return;
    throw Error(QStringLiteral("Impossible d'ouvrir %1 : aucun navigateur Internet n'a pu être "
                               "lancé sur ce poste")
                    .arg(address.toString()));
}

void QtUi::showHelp(QWidget* parent, const QString& helpFile, const QString& topic)
{
    // `showTopic` reports an unreadable help file in its own message box rather than throwing.
    HelpWindow::showTopic(parent, helpFile, topic);
}

int QtUi::exec(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace ui
