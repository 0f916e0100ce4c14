/*
 * Wraps a data module opened on a fresh TempDatabase so tests can drive it as the program does.
 * The constructor and restart() both go through start(), which builds a new module and opens it
 * with openAsAtStartUp() on the file's path. exec() and scalar() run statements in the module's
 * own transaction and start it first if it is not active. addFamily() and addCocktail() take a key
 * from a generator, insert the row, then reopen() the two queries so they show it.
 */
#include "support/TestDataModule.h"

#include "toolkit/db/Statement.h"

TestDataModule::TestDataModule(const QString& fileName) : tmp_(fileName)
{
    start();
}

TestDataModule::~TestDataModule() = default;

void openAsAtStartUp(TDM& dm, const QString& path)
{
    // Order matters: the transaction needs a connected database, and the queries need a started
    // transaction.
    dm.IBDatabase.connect(path, TempDatabase::user(), TempDatabase::password());
    dm.IBTransaction.start(dm.IBDatabase);
    dm.IBFAMILLE->open();
    dm.IBRECETTES->open();
    dm.IBQUALITE->open();
    dm.IBDIFFICULTE->open();
    dm.dxMemData->open();
    dm.dxMemData->append();
}

void TestDataModule::start()
{
    dm_ = std::make_unique<TDM>();
    openAsAtStartUp(*dm_, tmp_.path());
}

void TestDataModule::restart()
{
    // The old module goes first (it commits as it is destroyed), so the new one connects to a file
    // that already holds those rows.
    dm_.reset();
    start();
}

void TestDataModule::exec(const QString& sql, const QList<std::pair<QString, db::Value>>& params)
{
    db::Statement s(dm_->IBDatabase, sql);
    for (const auto& [name, value] : params)
        s.setParam(name, value);
    // Starts the transaction again when it is not active.
    if (!dm_->IBTransaction.active())
        dm_->IBTransaction.start(dm_->IBDatabase);
    s.execute(dm_->IBTransaction);
}

db::Value TestDataModule::scalar(const QString& sql,
                                 const QList<std::pair<QString, db::Value>>& params)
{
    db::Statement s(dm_->IBDatabase, sql);
    for (const auto& [name, value] : params)
        s.setParam(name, value);
    if (!dm_->IBTransaction.active())
        dm_->IBTransaction.start(dm_->IBDatabase);
    s.execute(dm_->IBTransaction);
    // A statement that returns no row yields an empty db::Value.
    return s.fetch() ? s.value(0) : db::Value();
}

double TestDataModule::addFamily(const QString& name)
{
    // GEN_ID(..., 1) advances the generator and returns the new value, so the key is taken before
    // the insert that uses it.
    const double key =
        double(scalar(QStringLiteral("SELECT GEN_ID(GEN_FAMILLE, 1) FROM RDB$DATABASE")).toInt());
    exec(QStringLiteral("insert into FAMILLE (IDFAMILLE, FAMILLE) values (:K, :N)"),
         {{QStringLiteral("K"), key}, {QStringLiteral("N"), name}});
    // The open queries do not show a row inserted through SQL until they are closed and opened
    // again.
    reopen();
    return key;
}

double TestDataModule::addCocktail(double family, const QString& name)
{
    const double key =
        double(scalar(QStringLiteral("SELECT GEN_ID(GEN_RECETTES, 1) FROM RDB$DATABASE")).toInt());
    exec(QStringLiteral("insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, QUALITE, "
                        "DIFFICULTE) values (:K, :F, :N, 1, 1)"),
         {{QStringLiteral("K"), key}, {QStringLiteral("F"), family}, {QStringLiteral("N"), name}});
    reopen();
    return key;
}

void TestDataModule::reopen()
{
    dm_->IBFAMILLE->close();
    dm_->IBFAMILLE->open();
    dm_->IBRECETTES->close();
    dm_->IBRECETTES->open();
}
