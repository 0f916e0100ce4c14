// The one shared data module: the connection, the transaction, the queries
// over the four tables with their update statements, the data sources that
// windows, controls and reports bind to, and the selection record. It holds
// settings only; windows open, move, edit and post its datasets.
#pragma once

#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/MemData.h"
#include "toolkit/dataset/Query.h"
#include "toolkit/dataset/UpdateSql.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Transaction.h"

#include <QObject>
#include <memory>

class TDM : public QObject {
    Q_OBJECT
public:
    // Loads the database client library (throws db::Error with the
    // loader's message when it cannot); nothing is connected yet.
    explicit TDM(QObject* parent = nullptr);
    // Commits the open transaction, then closes the connection.
    ~TDM() override;

    // Members in creation order; they go in the reverse order, so the
    // transaction ends before the connection closes.
    db::Attachment IBDatabase;
    db::Transaction IBTransaction;
    ds::Query* IBFAMILLE;
    ds::UpdateSql* IBUpdateFAMILLE;
    ds::DataSource* DSFAMILLE;
    ds::Query* IBQUALITE;
    ds::DataSource* DSQualite;
    ds::DataSource* DSRECETTES;
    ds::Query* IBRECETTES;
    ds::UpdateSql* IBUpdateRECETTES;
    ds::Query* IBDIFFICULTE;
    ds::DataSource* DSDifficulte;
    ds::MemData* dxMemData;
    ds::DataSource* DSMemData;

    // Set once a family or a cocktail has been stored or deleted during this
    // run: the end of the run then backs the collection up.
    bool somethingStored = false;

private:
    std::unique_ptr<QObject> components_; // parent of the components above
};

// The one instance, created at start-up before any window.
extern TDM* DM;
