// The application object. Whatever a handler throws ends that handler only:
// notify() catches it and shows the application's standard error box, inside
// nested modal loops too, and the program goes on.
#pragma once

#include <exception>
#include <functional>
#include <optional>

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

    // Gives a failure that reached the message loop its own words: the
    // function returns nothing for a failure it does not know (the standard
    // error box shows its text), an empty text for one that needs no word,
    // or the text to show instead. One at a time; an empty function removes it.
    using FailureWords = std::function<std::optional<QString>(const std::exception&)>;
    static void setFailureWords(FailureWords words);
    // Shows a failure caught outside the message loop (a destructor, say) as
    // notify() shows one that reaches it.
    static void showFailure(const std::exception& failure);

private:
    QTranslator qtFrench_;
};

} // namespace ui
