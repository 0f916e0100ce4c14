#include "app/Settings.h"

#include <QSettings>

Settings Settings::defaults()
{
    return {QStringLiteral("sysdba"), QStringLiteral("vermouths"), QString()};
}

Settings Settings::load(const QString& iniPath)
{
    Settings s = defaults();
    // A file with broken lines still gives the entries Qt could read.
    QSettings ini(iniPath, QSettings::IniFormat);
    auto read = [&ini](const char* key, QString& target) {
        const QVariant v = ini.value(QLatin1String(key));
        if (v.canConvert<QString>() && !v.toString().trimmed().isEmpty())
            target = v.toString().trimmed();
    };
    read("Base/Utilisateur", s.userName);
    read("Base/MotDePasse", s.password);
    read("Internet/SiteInternet", s.webSite);
    return s;
}
