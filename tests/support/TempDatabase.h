// A fresh collection file per test case, written by the same code as
// brimvale-mkdb, in a temporary folder that goes with the object. When the
// tests run through a server (FirebirdServer::testsUseServer()), the file is
// made and reached through the private server, and path() is its server path.
#pragma once

#include <QString>
#include <QTemporaryDir>

class TempDatabase {
public:
    // fileName lets a test put spaces or accents in the name.
    explicit TempDatabase(const QString& fileName = QStringLiteral("COCKTAILS.GDB"));
    const QString& path() const { return path_; }
    const QString& file() const { return file_; } // the file itself
    QString dir() const { return dir_.path(); }

    static QString user() { return QStringLiteral("sysdba"); }
    static QString password() { return QStringLiteral("vermouths"); }

private:
    QTemporaryDir dir_;
    QString path_;
    QString file_;
};
