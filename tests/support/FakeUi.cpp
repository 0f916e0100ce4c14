// A stand-in for the person at the screen, for the tests.
#include "support/FakeUi.h"

#include <QApplication>
#include <QDialog>
#include <QPrinter>

namespace {

// Pops the oldest queued answer, or gives nullopt when none waits, so each answer is used once and
// in the order queued.
template <typename T> std::optional<T> takeFirst(QList<T>& queue)
{
    if (queue.isEmpty()) return std::nullopt;
    return queue.takeFirst();
}

} // namespace

// Puts this object in force and keeps the one it replaced, which the destructor puts back; nested
// fakes therefore restore in reverse order.
FakeUi::FakeUi() : previous_(ui::install(this)) {}

FakeUi::~FakeUi()
{
    ui::install(previous_);
}

void FakeUi::beep()
{
    ++beeps;
}

ui::Button FakeUi::messageBox(QWidget*, const QString& title, const QString& text, ui::Icon icon,
                              ui::Buttons buttons, ui::Button defaultButton)
{
    // Recorded before any answer is chosen, with the modal window running at that moment.
    messages.append({title, text, icon, buttons, QApplication::activeModalWidget()});
    // A queued answer comes first, even for a box with a single button.
    if (auto answer = takeFirst(messageAnswers_)) return *answer;
    // One button: that is the answer.
    for (ui::Button only : {ui::Button::Ok, ui::Button::Cancel, ui::Button::Yes, ui::Button::No})
        if (buttons == only) return only;
    // Nothing queued and several buttons: noted, then Cancel if offered, so Yes|No|Cancel gives
    // Cancel while Yes|No gives defaultButton.
    unexpected << QStringLiteral("message box: ") + text;
    if (buttons.testFlag(ui::Button::Cancel)) return ui::Button::Cancel;
    return defaultButton;
}

QString FakeUi::openFileName(QWidget*, const ui::FileDialogRequest& request)
{
    fileRequests.append({false, request});
    if (auto answer = takeFirst(openAnswers_)) return *answer;
    unexpected << QStringLiteral("open dialog: ") + request.filter;
    return {};
}

QString FakeUi::saveFileName(QWidget*, const ui::FileDialogRequest& request)
{
    fileRequests.append({true, request});
    if (auto answer = takeFirst(saveAnswers_)) return *answer;
    unexpected << QStringLiteral("save dialog: ") + request.filter;
    return {};
}

std::optional<ui::FontChoice> FakeUi::chooseFont(QWidget*, const ui::FontChoice& initial)
{
    fontRequests << initial;
    // A queued nullopt counts as a queued cancel: it is returned as it stands and not noted in
    // unexpected.
    if (!fontAnswers_.isEmpty()) return fontAnswers_.takeFirst();
    unexpected << QStringLiteral("font dialog");
    return std::nullopt;
}

bool FakeUi::setUpPrinter(QWidget*, QPrinter&)
{
    ++printerSetUps;
    if (auto answer = takeFirst(printerAnswers_)) return *answer;
    unexpected << QStringLiteral("printer set-up");
    return false;
}

void FakeUi::openUrl(const QUrl& address)
{
    openedUrls << address;
    // The address is recorded before a queued failure, if any, is thrown as ui::Error.
    if (auto reason = takeFirst(urlFailures_)) throw ui::Error(*reason);
}

void FakeUi::showHelp(QWidget*, const QString& helpFile, const QString& topic)
{
    helpRequests.append({helpFile, topic});
}

int FakeUi::exec(QDialog& dialog)
{
    dialogs << (dialog.objectName().isEmpty()
                    ? QString::fromLatin1(dialog.metaObject()->className())
                    : dialog.objectName());
    auto handler = takeFirst(dialogAnswers_);
    if (!handler) {
        unexpected << QStringLiteral("modal window: ") + dialogs.last();
        return QDialog::Rejected;
    }
    // Rejected is set first so that a handler that never closes the dialog, or a result left from
    // an earlier run, still yields Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    (*handler)(dialog);
    const int result = dialog.result();
    dialog.hide();
    return result;
}

void FakeUi::showPreview(QWidget*, const ui::PageSource& pages)
{
    previews.push_back(pages.clone());
}

bool FakeUi::choosePrintPages(QWidget*, QPrinter& printer, int pageCount)
{
    printRequests << pageCount;
    auto answer = takeFirst(printAnswers_);
    if (!answer) {
        unexpected << QStringLiteral("print dialog");
        return false;
    }
    // Confirmed with from above 0 asks for that range, so (true, 2, 3) prints pages 2 to 3;
    // confirmed with from 0 prints all; a cancel leaves the printer as it was.
    if (answer->confirm && answer->from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(answer->from, answer->to);
    } else if (answer->confirm) {
        printer.setPrintRange(QPrinter::AllPages);
    }
    return answer->confirm;
}
