/*
 * Works out where the program's files live. `choose()` decides from three inputs: the program
 * folder, whether that folder is writable, and an environment. `current()` feeds it the
 * executable's folder, a write-access test and the process environment. The result is either the
 * beside layout, with every file in the program folder, or the installed layout, split between the
 * XDG data and config folders and the installed share/brimvale. `prepareSettings()` then uses the
 * chosen `settings` and `settingsDefaults` to create the user's settings file.
 */
#include "toolkit/ui/Locations.h"

#include "toolkit/ui/Application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace ui {

namespace {

// An XDG base folder: the variable when it holds an absolute path, else the
// default under the home folder.
QString xdgFolder(const QProcessEnvironment& env, const char* variable, const char* fallback)
{
    const QString value = env.value(QString::fromLatin1(variable));
    // A relative value such as XDG_DATA_HOME=data is not used; the default under HOME is used
    // instead.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    QString home = env.value(QStringLiteral("HOME"));
    // An empty or unset HOME falls back to Qt's idea of the home folder.
    if (home.isEmpty()) home = QDir::homePath();
    return QDir::cleanPath(home + u'/' + QString::fromLatin1(fallback));
}

} // namespace

Locations Locations::choose(const QString& programFolder, bool folderWritable,
                            const QProcessEnvironment& env)
{
    Locations l;
    // `programFolder` ends with '/', so the ".." goes up one level and `cleanPath` folds it away.
    // For example, "/usr/bin/" becomes "/usr/share/brimvale/".
    const QString share =
        QDir::cleanPath(programFolder + QStringLiteral("../share/brimvale")) + u'/';
    // A folder the user cannot write is taken for an installation, unless a
    // collection stands beside the program: a copied folder made read-only
    // still opens its own collection.
    l.installed =
        QFileInfo::exists(share + QStringLiteral("Brimvale.ini")) ||
        (!folderWritable && !QFileInfo::exists(programFolder + QStringLiteral("COCKTAILS.GDB")));
    // Beside layout: `settingsDefaults` stays empty, which makes `prepareSettings()` do nothing.
    if (!l.installed) {
        l.collection = programFolder + QStringLiteral("COCKTAILS.GDB");
        l.settings = programFolder + QStringLiteral("Brimvale.ini");
        l.helpFile = programFolder + QStringLiteral("Brimvale.hlp");
        l.note = programFolder + QStringLiteral("note.rtf");
        l.userFiles = programFolder;
        return l;
    }
    l.collection =
        xdgFolder(env, "XDG_DATA_HOME", ".local/share") + QStringLiteral("/brimvale/COCKTAILS.GDB");
    l.settings =
        xdgFolder(env, "XDG_CONFIG_HOME", ".config") + QStringLiteral("/brimvale/Brimvale.ini");
    l.settingsDefaults = share + QStringLiteral("Brimvale.ini");
    l.helpFile = share + QStringLiteral("Brimvale.hlp");
    l.note = share + QStringLiteral("note.rtf");
    // HOME is read the same way as in `xdgFolder`, with a '/' added so file dialogs open inside
    // it.
    QString home = env.value(QStringLiteral("HOME"));
    l.userFiles = (home.isEmpty() ? QDir::homePath() : home) + u'/';
    return l;
}

Locations Locations::current()
{
    const QString folder = Application::programFolder();
    // Asks the system whether this process may write the folder, rather than reading its
    // permission bits.
    const bool writable = ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
    return choose(folder, writable, QProcessEnvironment::systemEnvironment());
}

void Locations::prepareSettings() const
{
    // An existing settings file is never replaced, and the beside layout never copies anything.
    if (settingsDefaults.isEmpty() || QFileInfo::exists(settings)) return;
    QDir().mkpath(QFileInfo(settings).path());
    // The folder is limited to its owner even when it already existed.
    QFile::setPermissions(QFileInfo(settings).path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // `QFile::copy` does not overwrite. The owner-only permissions are applied only to a file this
    // call created.
    if (QFile::copy(settingsDefaults, settings))
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace ui
