// The one shared data module: the connection, the transaction, the queries
// over the four tables with their update statements, the data sources that
// windows, controls and reports bind to, and the selection record. It holds
// settings only; windows open, move, edit and post its datasets.
#pragma once

#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/Error.h"
#include "toolkit/dataset/MemData.h"
#include "toolkit/dataset/Query.h"
#include "toolkit/dataset/UpdateSql.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Transaction.h"

#include <functional>
#include <memory>
#include <optional>
#include <QObject>

// A change that cannot be stored because another person got there first: the
// row was changed or deleted since this copy read it, or the family a
// cocktail goes into has been deleted. Its text says so, in words for the
// person at the screen; what was typed is still in the row being edited.
class ChangedElsewhere : public ds::Error {
public:
    using ds::Error::Error;
};

// The row being stored refers to one another person has deleted meanwhile
// (a cocktail's family).
class ReferenceGone : public ChangedElsewhere {
public:
    using ChangedElsewhere::ChangedElsewhere;
};

class TDM : public QObject {
    Q_OBJECT
public:
    // Loads the database client library (throws db::Error with the
    // loader's message when it cannot); nothing is connected yet.
    explicit TDM(QObject* parent = nullptr);
    // Commits the open transaction, then closes the connection.
    ~TDM() override;

    // Reads the collection again as it stands now, with what other copies
    // of the program (on a shared collection) have stored since: the
    // transaction is committed, a new one takes a new snapshot, and the open
    // lists are read again, on the same family and cocktail where they still
    // exist. Nothing is done while a row is being edited; false then.
    // When the family shown is gone, the list stands on its first family,
    // the selection record follows and familyVanished is signalled.
    bool readAgain();
    // Whether the row of `table` whose `keyColumn` is `key` is in the
    // collection as the open transaction sees it (after readAgain: as
    // committed by everyone until then).
    bool stillStored(const char* table, const char* keyColumn, double key);

    // While on, choosing another family (the selection record's IDFamille
    // takes a new value) reads the collection again once control is back
    // in the message loop, so the family's cocktails are shown as they
    // stand now.
    void setReadAgainOnFamilyChoice(bool on);

    // A collection on a server whose connection went away. A failure that
    // reached the message loop is given here: when it is the lost
    // connection, the dead attachment is let go and the text returned says
    // so and what happens next (the first time), or that the server still
    // does not answer (later); an empty text when nothing needs saying.
    // For any other failure: nothing, and nothing changes. The module gives
    // the application object these words for what reaches the message loop. The lists keep the rows
    // they show and a row being edited keeps what was typed; the next action that needs the
    // collection (F5, Ok on a card, another family) attaches again, and the lists are then read
    // again where they were as soon as no row is being edited.
    std::optional<QString> connectionFailure(const std::exception& failure);
    // Asks the server whether the connection still works; a lost one is
    // let go as connectionFailure does. False when it is lost.
    bool checkConnection();
    static const QString kConnectionLost;
    static const QString kServerStillAway;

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
    // Called before a family or a cocktail is stored or deleted (it notes,
    // beside the collection, that a backup is due); what it throws refuses
    // the change.
    std::function<void()> beforeChange;

signals:
    // The family shown until now has been deleted by someone else.
    void familyVanished(const QString& name);

private:
    class FamilyChoice;
    void familyChosen();
    void reconnected();
    void readAgainWhenFree();
    void reopenAll();
    std::unique_ptr<QObject> components_; // parent of the components above
    std::unique_ptr<FamilyChoice> familyChoice_;
    bool readingAgain_ = false;
    bool readAgainQueued_ = false;
    bool lossTold_ = false;   // the lost connection has been told
    bool listsStale_ = false; // attached again; the lists still to read again
};

// The one instance, created at start-up before any window.
extern TDM* DM;
