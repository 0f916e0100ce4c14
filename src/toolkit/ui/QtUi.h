// The seam as the program runs it: Qt's dialogs, the desktop's browser and
// the program's help window.
#pragma once

#include "toolkit/ui/Ui.h"

namespace ui {

class QtUi : public Ui {
public:
    void beep() override;
    Button messageBox(QWidget* parent, const QString& title, const QString& text, Icon icon,
                      Buttons buttons, Button defaultButton) override;
    QString openFileName(QWidget* parent, const FileDialogRequest& request) override;
    QStringList openFileNames(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFileName(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) override;
    bool setUpPrinter(QWidget* parent, QPrinter& printer) override;
    void openUrl(const QUrl& address) override;
    void showHelp(QWidget* parent, const QString& helpFile, const QString& topic) override;
    int exec(QDialog& dialog) override;
};

} // namespace ui
