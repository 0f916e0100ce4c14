// The application object. Whatever a handler throws ends that handler only:
// notify() catches it and shows the application's standard error box, inside
// nested modal loops too, and the program goes on.
#pragma once

#include <QApplication>
#include <QTranslator>

namespace ui {

class Application : public QApplication {
    Q_OBJECT
public:
    // Names the application "Brimvale" (the class of its windows) after its
    // desktop entry, org.brimvale.Brimvale, gives every window the entry's
    // icon, maps the program's typefaces and loads Qt's French texts for its
    // standard dialogs.
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The folder of the executable, with its trailing separator: the program
    // finds its files there, never in the current folder.
    static QString programFolder();
    // Puts the program's files in another folder (tests); an empty path
    // goes back to the executable's folder.
    static void setProgramFolder(const QString& folder);

private:
    QTranslator qtFrench_;
};

} // namespace ui
