// Rows of a select, read as they are needed into a cache; blob columns are
// read when their contents are asked for.
// Changes are stored at once, in the query's transaction, through an
// UpdateSql. A query with a master data source re-runs for the master's
// current row whenever that row changes, taking its parameters from the
// master's fields of the same names.
#pragma once

#include "toolkit/dataset/DataSet.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Attachment;
class Statement;
class Transaction;
} // namespace db

namespace ds {

class UpdateSql;

class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    void setDatabase(db::Attachment* attachment) { attachment_ = attachment; }
    void setTransaction(db::Transaction* transaction);
    db::Transaction* transaction() const { return transaction_; }

    // The select, as lines joined by line breaks.
    void setSql(const QStringList& lines);
    QString sql() const { return sql_.join(u'\n'); }
    QStringList paramNames() const;

    // The number of the select's rows, with the same parameters. With it,
    // the last rows of a long list are read without the rows before them:
    // the select is run again for a range of row numbers (ROWS ... TO ...
    // added at its end), the engine passing over the rows before the range
    // without handing them over.
    void setCountSql(const QStringList& count);
    // A parameter not taken from the master.
    void setParam(const QString& name, const db::Value& value);

    void setMasterSource(DataSource* master);
    DataSource* masterSource() const;

    void setUpdateObject(UpdateSql* update) { update_ = update; }
    UpdateSql* updateObject() const { return update_; }

    // When a row is begun and the field has no value, it gets the next value
    // of the generator ("SELECT GEN_ID(...) FROM RDB$DATABASE").
    void setGenerator(const QString& fieldName, const QString& generator, int step = 1);

    // Re-reads a row with the refresh statement right after storing it.
    void setRefreshAfterPost(bool on) { refreshAfterPost_ = on; }

    // Commits, retaining the transaction and its cursors, right after each
    // row is stored or deleted, so a confirmed change outlives a crash.
    // Storing or deleting a row is all or nothing: when a statement of it or
    // its commit fails, the database is left as it was before the change.
    void setCommitEachChange(bool on) { commitEachChange_ = on; }

    bool canModify() const override { return update_ != nullptr; }

protected:
    void doOpen() override;
    bool doFetch(Row& row) override;
    void doClose() override;
    void doPost(Row& row, bool inserting, const Row* old) override;
    void doDelete(const Row& row) override;
    void doRefresh(Row& row) override;
    db::Value resolve(const Field& field, const db::Value& stored) const override;
    void doNewRecord() override;
    int doOpenFromEnd() override;
    bool doFetchFromEnd(Row& row) override;

private:
    class MasterLink;
    void masterChanged();
    void ensureTransaction();
    void runUpdate(const QStringList& lines, const Row& row, const Row* old);
    void storeChange(const std::function<void()>& statements);
    void undoUncommitted() noexcept;
    db::Value fromStorage(const Field& f, const db::Value& v) const;
    db::Statement& statement(std::unique_ptr<db::Statement>& slot, const QStringList& lines);
    void bindParams(db::Statement& select) const;
    void decode(const db::Statement& select, Row& row) const;

    db::Attachment* attachment_ = nullptr;
    db::Transaction* transaction_ = nullptr;
    int endListener_ = 0;
    QStringList sql_;
    std::unique_ptr<db::Statement> select_, generatorStmt_, insertStmt_, modifyStmt_, deleteStmt_,
        refreshStmt_, rangeStmt_, countStmt_;
    QStringList countSql_;
    // Rows read from the end: a block of rows in their order, handed over
    // last first; the number of the block's first row (from 0); the size of
    // the next block.
    std::vector<Row> fromEnd_;
    int fromEndStart_ = 0;
    int fromEndBlock_ = 0;
    quint64 fromEndGeneration_ = 0; // of the connection the rows were counted in
    std::vector<int> columnOfField_; // select column per field, -1 when none
    std::vector<std::pair<QString, db::Value>> params_;
    std::unique_ptr<MasterLink> master_;
    UpdateSql* update_ = nullptr;
    QString generatorField_, generator_;
    int generatorStep_ = 1;
    bool refreshAfterPost_ = false;
    bool commitEachChange_ = false;
};

} // namespace ds
