// A fresh collection file per test case, written by the same code as
// brimvale-mkdb, in a temporary folder that goes with the object.
#pragma once

#include <QString>
#include <QTemporaryDir>

class TempDatabase {
public:
    // fileName lets a test put spaces or accents in the name.
    explicit TempDatabase(const QString& fileName = QStringLiteral("COCKTAILS.GDB"));
    const QString& path() const { return path_; }
    QString dir() const { return dir_.path(); }

    static QString user() { return QStringLiteral("sysdba"); }
    static QString password() { return QStringLiteral("vermouths"); }

private:
    QTemporaryDir dir_;
    QString path_;
};
