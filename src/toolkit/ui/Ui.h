// The one seam for everything a person answers or hears: the beep, message
// boxes, the file, font and printer dialogs, web addresses, the help window
// and modal windows. The program runs on Qt's own implementation; tests
// install one that answers from a queue and counts beeps.
#pragma once

#include <optional>
#include <QColor>
#include <QFlags>
#include <QFont>
#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QUrl;
class QWidget;

namespace ui {

class PageSource;

enum class Icon { None, Information, Warning, Question, Stop };

enum class Button {
    None = 0,
    Ok = 0x01,
    Cancel = 0x02,
    Yes = 0x04,
    No = 0x08,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
using Buttons = QFlags<Button>;

// What an open or save dialog shows. `filter` is written as pairs of
// description and patterns separated by '|', patterns by ';'
// ("Fichier JPEG|*.JPG;*.JPEG|Fichiers BMP|*.BMP"); patterns match without
// regard to letter case. `defaultSuffix` (no dot) is added to a typed name
// that has none.
struct FileDialogRequest {
    QString title;
    QString filter;
    QString defaultSuffix;
    QString directory;
    QString fileName;
    bool confirmOverwrite = false; // save dialog only
};

// A font as the font dialog edits it: typeface, size, style and colour.
struct FontChoice {
    QFont font;
    QColor color;
};

class Ui {
public:
    virtual ~Ui() = default;

    // The platform's default warning sound.
    virtual void beep() = 0;
    virtual Button messageBox(QWidget* parent, const QString& title, const QString& text, Icon icon,
                              Buttons buttons, Button defaultButton) = 0;
    // The chosen path, or an empty text when the user cancels.
    virtual QString openFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString saveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    // Several existing files; none when the user cancels. By default the
    // one file openFileName gives.
    virtual QStringList openFileNames(QWidget* parent, const FileDialogRequest& request);
    // The chosen font, or nothing when the user cancels.
    virtual std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) = 0;
    // Lets the user choose a printer and its page settings; true when
    // confirmed, and then `printer` holds the choice.
    virtual bool setUpPrinter(QWidget* parent, QPrinter& printer) = 0;
    // Opens the address in the desktop's web browser; throws ui::Error with
    // the system's reason when no browser can be started.
    virtual void openUrl(const QUrl& address) = 0;
    // Shows one topic of a help file in the help window.
    virtual void showHelp(QWidget* parent, const QString& helpFile, const QString& topic) = 0;
    // Runs a window modally and returns its result code.
    virtual int exec(QDialog& dialog) = 0;
    // Shows a report's pages in the preview window and returns when the user
    // has closed it; printing and export are done from inside it. The window
    // runs through exec().
    virtual void showPreview(QWidget* parent, const PageSource& pages);
    // Asks which of the `pageCount` pages to print, and how many copies, on
    // `printer`; true when confirmed, and then `printer` holds the choice.
    // Qt's print dialog runs through exec().
    virtual bool choosePrintPages(QWidget* parent, QPrinter& printer, int pageCount);
};

// The seam in force: the one installed last, else Qt's.
Ui& current();
// Puts `ui` in force and returns the one it replaces; nullptr puts Qt's
// back. The caller keeps ownership.
Ui* install(Ui* ui);

// Shorthands for the windows; boxes are owned by the active window.
void beep();
// A plain box with an OK button and the application's title.
void showMessage(const QString& text);
// The application's standard error box: stop icon, the text with the
// full-stop rule, the application's title.
void showError(const QString& text);
Button ask(const QString& text, Buttons buttons, Icon icon = Icon::Question,
           Button defaultButton = Button::None);
int exec(QDialog& dialog);

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::Buttons)
