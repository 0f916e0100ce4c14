#include "app/Settings.h"

#include "toolkit/db/Client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <unistd.h>

Settings Settings::defaults()
{
    return {QStringLiteral("sysdba"), QStringLiteral("vermouths"), QString(), QString(), false};
}

bool Settings::onServer() const
{
    return !collection.isEmpty() && db::isServerPath(collection);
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
    s.passwordGiven = read("Base/MotDePasse", s.password);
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
