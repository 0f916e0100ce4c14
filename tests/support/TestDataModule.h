// The shared data module on a fresh database file, opened as the program
// opens it at start-up: connected, transaction started, the four queries and
// the selection record open, the selection row appended.
#pragma once

#include "data/DataModule.h"
#include "support/TempDatabase.h"

#include <QList>
#include <memory>

// Opens the data module on a collection file as the program does at
// start-up: connected, transaction started, the four queries and the
// selection record open, the selection row appended.
void openAsAtStartUp(TDM& dm, const QString& path);

class TestDataModule {
public:
    explicit TestDataModule(const QString& fileName = QStringLiteral("COCKTAILS.GDB"));
    ~TestDataModule();

    TDM& dm() { return *dm_; }
    const QString& path() const { return tmp_.path(); }
    QString dir() const { return tmp_.dir(); }

    // Runs SQL in the module's own transaction (fixtures, checks).
    void exec(const QString& sql, const QList<std::pair<QString, db::Value>>& params = {});
    db::Value scalar(const QString& sql, const QList<std::pair<QString, db::Value>>& params = {});

    // Stores rows straight through SQL, keys from the generators, then
    // re-opens the queries so they show them. Returns the new key.
    double addFamily(const QString& name);
    double addCocktail(double family, const QString& name);
    void reopen();

    // Destroys the module (which commits) and makes a new one on the same file.
    void restart();

private:
    void start();
    TempDatabase tmp_;
    std::unique_ptr<TDM> dm_;
};
