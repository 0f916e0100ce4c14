#include "app/Settings.h"

#include "toolkit/db/Client.h"

#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <unistd.h>

namespace {

// The MotDePasse entry of [Base], read from the file's own lines: the
// settings reader would take a ',' for a list, a ';' for the start of a
// comment and a leading '@' or '"' for its own notations, and any of them
// can be in a password. The value is the text after '=', spaces around it
// left out; one written between double quotes is taken inside them, with
// \" for a double quote and \\ for a backslash (spaces kept).
std::optional<QString> rawPassword(const QString& iniPath)
{
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::optional<QString> found;
    bool inBase = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            inBase = line == QLatin1String("[Base]");
            continue;
        }
        if (!inBase || line.startsWith(u';') || line.startsWith(u'#')) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || line.left(eq).trimmed() != QLatin1String("MotDePasse")) continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
            QString inside;
            for (qsizetype i = 1; i < value.size() - 1; ++i) {
                if (value[i] == u'\\' && i + 1 < value.size() - 1) ++i;
                inside += value[i];
            }
            value = inside;
        }
        found = value;
    }
    return found;
}

} // namespace

Settings Settings::defaults()
{
    return {
        QStringLiteral("sysdba"), QStringLiteral("vermouths"), QString(), QString(), false, false};
}

bool Settings::onServer() const
{
    return !collection.isEmpty() && db::isServerPath(collection);
}

void Settings::nameCollection(const QString& path, const QString& workingFolder)
{
    collection = path;
    if (!db::isServerPath(path) && QDir::isRelativePath(path))
        collection = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path));
    else if (!db::isServerPath(path))
        collection = QDir::cleanPath(path);
    collectionNamed = true;
}

Settings Settings::load(const QString& iniPath)
{
    Settings s = defaults();
    // A file with broken lines still gives the entries Qt could read.
    QSettings ini(iniPath, QSettings::IniFormat);
    auto read = [&ini](const char* key, QString& target) {
        const QVariant v = ini.value(QLatin1String(key));
        if (v.canConvert<QString>() && !v.toString().trimmed().isEmpty()) {
            target = v.toString().trimmed();
            return true;
        }
        return false;
    };
    read("Base/Utilisateur", s.userName);
    if (const auto password = rawPassword(iniPath); password && !password->trimmed().isEmpty()) {
        s.password = *password;
        s.passwordGiven = true;
    }
    read("Base/Collection", s.collection);
    read("Internet/SiteInternet", s.webSite);
    if (!s.collection.isEmpty() && !s.onServer() && QDir::isRelativePath(s.collection))
        s.collection = QDir::cleanPath(QFileInfo(iniPath).absoluteDir().filePath(s.collection));
    // A server's password is a real secret: the file that holds it is made
    // readable by its owner alone (the installed copy already is; one beside
    // the program may have come with the folder's usual rights).
    if (s.onServer() && s.passwordGiven) {
        const QFileInfo info(iniPath);
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                            QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther;
        if (info.ownerId() == ::getuid() && (info.permissions() & others))
            QFile::setPermissions(iniPath, info.permissions() & ~others);
    }
    return s;
}
