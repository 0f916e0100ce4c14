// A stand-in for the person at the screen: answers the program's dialogs
// from queues the test fills, records every box, dialog and request, and
// counts beeps. It is in force for its lifetime.
#pragma once

#include "toolkit/ui/Application.h"
#include "toolkit/ui/Error.h"
#include "toolkit/ui/PageSource.h"
#include "toolkit/ui/Ui.h"

#include <functional>
#include <memory>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QtTest/QtTest>
#include <QUrl>
#include <vector>

class FakeUi : public ui::Ui {
public:
    FakeUi();
    ~FakeUi() override;
    FakeUi(const FakeUi&) = delete;
    FakeUi& operator=(const FakeUi&) = delete;

    struct Message {
        QString title;
        QString text;
        ui::Icon icon;
        ui::Buttons buttons;
        QPointer<QWidget> modalWindow; // the modal window running when it showed
    };
    struct FileRequest {
        bool save;
        ui::FileDialogRequest request;
    };
    struct HelpRequest {
        QString helpFile;
        QString topic;
    };

    // Answers, used in the order they were queued. A box with one button
    // needs none; every other call without an answer waiting is cancelled
    // and noted in `unexpected`.
    void answerMessage(ui::Button answer) { messageAnswers_ << answer; }
    void answerOpenFile(const QString& path) { openAnswers_ << path; } // empty: cancel
    void answerSaveFile(const QString& path) { saveAnswers_ << path; } // empty: cancel
    void answerFont(const std::optional<ui::FontChoice>& choice) { fontAnswers_ << choice; }
    void answerPrinterSetUp(bool confirm) { printerAnswers_ << confirm; }
    // The next web address fails with `reason`, as when no browser starts.
    void failNextUrl(const QString& reason) { urlFailures_ << reason; }
    // The next modal window is shown, not modally, `handler` acts on it (clicks
    // its buttons, ...) and its result code is what exec returns.
    void answerDialog(std::function<void(QDialog&)> handler) { dialogAnswers_ << handler; }
    // The next print dialog: confirmed or cancelled; confirmed with `from`
    // above 0, it asks for the pages from `from` to `to` (from 1).
    void answerPrintPages(bool confirm, int from = 0, int to = 0)
    {
        printAnswers_.append({confirm, from, to});
    }

    int beeps = 0;
    QList<Message> messages;
    QList<FileRequest> fileRequests;
    QList<ui::FontChoice> fontRequests;
    int printerSetUps = 0;
    QList<QUrl> openedUrls;
    QList<HelpRequest> helpRequests;
    QStringList dialogs; // objectName, else class name, of each modal window run
    // Each report preview asked for, as a copy of its pages; no window opens.
    std::vector<std::unique_ptr<ui::PageSource>> previews;
    QList<int> printRequests; // the page count of each print dialog
    QStringList unexpected;

    void beep() override;
    ui::Button messageBox(QWidget* parent, const QString& title, const QString& text, ui::Icon icon,
                          ui::Buttons buttons, ui::Button defaultButton) override;
    QString openFileName(QWidget* parent, const ui::FileDialogRequest& request) override;
    QString saveFileName(QWidget* parent, const ui::FileDialogRequest& request) override;
    std::optional<ui::FontChoice> chooseFont(QWidget* parent,
                                             const ui::FontChoice& initial) override;
    bool setUpPrinter(QWidget* parent, QPrinter& printer) override;
    void openUrl(const QUrl& address) override;
    void showHelp(QWidget* parent, const QString& helpFile, const QString& topic) override;
    int exec(QDialog& dialog) override;
    void showPreview(QWidget* parent, const ui::PageSource& pages) override;
    bool choosePrintPages(QWidget* parent, QPrinter& printer, int pageCount) override;

private:
    struct PrintAnswer {
        bool confirm;
        int from;
        int to;
    };
    ui::Ui* previous_;
    QList<ui::Button> messageAnswers_;
    QStringList openAnswers_;
    QStringList saveAnswers_;
    QList<std::optional<ui::FontChoice>> fontAnswers_;
    QList<bool> printerAnswers_;
    QStringList urlFailures_;
    QList<std::function<void(QDialog&)>> dialogAnswers_;
    QList<PrintAnswer> printAnswers_;
};

// A QtTest main() that runs the test object under the program's application
// object, so a handler's exception ends in the error box as in the program.
#define BRIMVALE_UI_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        ui::Application app(argc, argv);                                                           \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
