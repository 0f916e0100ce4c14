// Rows with a current row, the state machine (inactive, browse, edit,
// insert), the at-first and at-last flags, and the notifications that keep
// data sources and their controls in step. Subclasses supply the rows
// (Query from the database, MemData from memory) and store them.
//
// Flags, as the navigation buttons rely on them:
//   open, first        at-first set,   at-last clear
//   last               at-first clear, at-last set
//   a step that moves  both clear
//   a step back that finds no row: at-first set (no move); forward: at-last set
//   post, cancel, delete: both clear
// A step is only tried when the flag of its direction is clear.
#pragma once

#include "toolkit/dataset/Events.h"
#include "toolkit/dataset/Field.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace ds {

class DataSource;

enum class State { Inactive, Browse, Edit, Insert };

class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // Fields, in their order. Lookup by name ignores case.
    Field& addField(const FieldDef& def);
    const std::vector<std::unique_ptr<Field>>& fields() const { return fields_; }
    Field* findField(const QString& name) const;
    Field& fieldByName(const QString& name) const; // throws when there is none

    State state() const { return state_; }
    bool active() const { return state_ != State::Inactive; }
    bool editing() const { return state_ == State::Edit || state_ == State::Insert; }
    void open();
    void close();
    void setActive(bool on) { on ? open() : close(); }

    bool isEmpty() const;
    bool atFirst() const { return bof_; }
    bool atLast() const { return eof_; }

    void first();
    void last();
    void next() { moveBy(1); }
    void prior() { moveBy(-1); }
    int moveBy(int distance);
    // Moves to the first row, then steps forward until the field equals the
    // value. When no row matches, goes back to the row it was on; the flags
    // stay as the last step left them. Notifies once, at the end.
    bool locate(const QString& fieldName, const db::Value& value);
    // For a list just read again: back on the row with that key, with the
    // flags the row had before the reading (at-first kept only while the row
    // is still the first, at-last only while it is still the last), so the
    // navigation buttons go on from the row shown. When no row has that key
    // any more, the list stands on its first row, as just opened.
    // A row that was the last is looked for there first.
    bool relocate(const QString& fieldName, const db::Value& value, bool wasAtFirst,
                  bool wasAtLast);

    // Editing. Navigating away from an edited row first posts it (or cancels
    // it when nothing was changed).
    void append(); // a new row after the current one
    void edit();
    void post();
    void cancel();
    void remove(); // the current row; the next row becomes current, or the previous one at the end
    virtual void refresh(); // re-reads the current row
    void checkBrowseMode();
    void updateRecord(); // controls hand over pending input
    bool modified() const { return modified_; }
    virtual bool canModify() const { return true; }

    // Rows for views that show many at once. Only rows already fetched count;
    // fetchMore asks for more when not all are fetched.
    // A storage that can count its rows and read them from the end (see
    // doOpenFromEnd) reaches the last row without reading the ones before
    // it: the count is then final and the rows between those read from the
    // start and those read from the end are read when first asked for
    // (readRow, valueAt, a move onto them).
    int rowCount() const { return int(rows_.size()); }
    int currentRow() const { return current_; }
    bool allFetched() const { return allFetched_; }
    int fetchMore(int count); // number of rows added
    void moveTo(int row);      // a step of the right distance
    bool rowRead(int row) const { return row < gapStart_ || row >= gapStart_ + gap_; }
    void readRow(int row);
    db::Value valueAt(int row, const Field& field); // reads the row when not yet read

    // While disabled, controls hear nothing; enabling sends one change.
    void disableControls()
    {
        if (disabled_++ == 0)
            stateAtDisable_ = state_;
    }
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    // Called when a new row has been begun, before anyone sets a field.
    std::function<void(DataSet&)> onNewRecord;

    // Used by fields and data sources.
    db::Value fieldValue(const Field& field) const;
    db::Value oldValue(const Field& field) const; // as last read from storage
    void setFieldValue(const Field& field, const db::Value& value);
    void addSource(DataSource* source);
    void removeSource(DataSource* source);

protected:
    using Row = std::vector<db::Value>;

    // Storage, supplied by subclasses.
    virtual void doOpen() = 0;      // prepares to deliver rows
    virtual bool doFetch(Row&) { return false; } // one more row; false at the end
    virtual void doClose() {}
    virtual void doPost(Row& row, bool inserting, const Row* old) = 0; // may update row
    virtual void doDelete(const Row& row) = 0;
    virtual void doRefresh(Row&) {}
    virtual db::Value resolve(const Field&, const db::Value& stored) const { return stored; }
    virtual void doNewRecord() {}
    // Reading from the end: counts the rows doFetch delivers in all and
    // prepares to deliver the same rows, in the same order, last first
    // through doFetchFromEnd; -1 when the storage cannot. Reading from the
    // end costs more per row than reading on from the start.
    virtual int doOpenFromEnd() { return -1; }
    virtual bool doFetchFromEnd(Row&) { return false; }

    void notify(Event event, Field* field = nullptr);
    void checkActive() const;
    void checkEditing() const;
    bool fetchOne();
    const Row* currentStoredRow() const;

    std::vector<Row> rows_;
    int current_ = -1;

private:
    void setState(State s);
    void resetBlobCache() const;
    void openFromEnd();
    void readFromEndTo(int row);
    void readFromStartTo(int row);
    void dropGap();
    void rowInserted(int at);
    void rowRemoved(int at);

    std::vector<std::unique_ptr<Field>> fields_;
    QList<DataSource*> sources_;
    State state_ = State::Inactive;
    bool bof_ = false;
    bool eof_ = false;
    bool allFetched_ = false;
    bool modified_ = false;
    bool changedSinceOpen_ = false; // a row stored, deleted or begun
    // Rows counted but not read yet: [gapStart_, gapStart_ + gap_). Rows
    // before were read from the start, rows after from the end.
    int gapStart_ = 0;
    int gap_ = 0;
    Row buffer_;              // the row being edited or inserted
    int beforeInsert_ = -1;   // the row that was current when a row was begun
    int disabled_ = 0;
    State stateAtDisable_ = State::Inactive;

    // Blob contents of the current row, read on first use.
    mutable int cacheRow_ = -1;
    mutable std::vector<std::pair<int, db::Value>> blobCache_;
};

} // namespace ds
