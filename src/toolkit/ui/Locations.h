// Where the program's files are. Run from a folder the user can write (the
// build folder, a copied folder), everything stands beside the executable.
// Installed (a folder the user cannot write and without a collection of its
// own, or one with the installed share/brimvale beside it): the collection is in the user's data
// folder, the settings in the user's configuration folder, the help and the note in the installed
// share/brimvale. Everything else asks here.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace ui {

struct Locations {
    bool installed = false;
    QString collection;       // COCKTAILS.GDB
    QString settings;         // Brimvale.ini
    QString settingsDefaults; // copied to `settings` on first start; empty when beside
    QString helpFile;         // Brimvale.hlp
    QString note;             // note.rtf
    QString userFiles;        // where the file dialogs open

    // programFolder ends with '/'. The environment gives XDG_DATA_HOME,
    // XDG_CONFIG_HOME and HOME (the XDG defaults are ~/.local/share and
    // ~/.config; relative XDG paths are ignored, as the standard says).
    static Locations choose(const QString& programFolder, bool folderWritable,
                            const QProcessEnvironment& env);
    // For this process: the executable's folder (or the one a test set).
    static Locations current();

    // Installed: creates the settings from the installed defaults when there
    // are none yet, readable by the user alone (they hold a password).
    void prepareSettings() const;
};

} // namespace ui
