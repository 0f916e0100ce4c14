// One SQL statement with named parameters, prepared once per attachment and
// run as often as asked in a transaction. A select reads its rows one by one
// through a cursor; blob columns come back as identifiers, read on demand.
#pragma once

#include "toolkit/db/Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <firebird/Interface.h>
#include <vector>

namespace db {

class Attachment;
class Transaction;

enum class ColumnType { Text, Integer, Double, Date, Time, Timestamp, TextBlob, Blob, Boolean, Other };

struct Column {
    QString name;     // the column's own name, upper case as the database keeps it
    QString alias;    // the name the select gives it
    QString relation; // the table it comes from, if any
    ColumnType type = ColumnType::Other;
    int length = 0; // characters of a text column
    bool nullable = true;
};

class Statement {
public:
    Statement(Attachment& attachment, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& sql() const { return sql_; }
    const QStringList& paramNames() const { return params_; }

    // Sets every occurrence of a parameter; names are compared without regard
    // to case. Returns false when the statement has no such parameter.
    bool setParam(const QString& name, const Value& value);
    void setParam(int index, const Value& value);
    void clearParams();

    // Runs the statement in the transaction. A select opens its cursor; any
    // other statement runs to completion (its output row, if it has one, is
    // then available as the one row to fetch).
    void execute(Transaction& transaction);

    // Moves to the next row; false when there is none (the cursor is then closed).
    bool fetch();
    bool isOpen() const { return cursor_ != nullptr || pendingRow_; }
    void close();

    // Available once the statement has been prepared (by execute or prepare).
    void prepare(Transaction& transaction);
    const QList<Column>& columns() const { return columns_; }
    int columnIndex(const QString& name) const; // by alias, then name; -1 if none
    const Value& value(int column) const { return row_[column]; }
    const std::vector<Value>& row() const { return row_; }

    // Reads a blob of the transaction the statement last ran in.
    QByteArray readBlob(const BlobId& id) const;

private:
    void release();
    void bind(Firebird::ThrowStatusWrapper* st);
    void decodeRow();

    Attachment& attachment_;
    QString sql_;
    QString parsedSql_;
    QStringList params_;
    std::vector<Value> values_;

    quint64 preparedFor_ = 0; // attachment generation
    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IMessageMetadata* inMeta_ = nullptr;
    Firebird::IMessageMetadata* outMeta_ = nullptr;
    Firebird::IMessageMetadata* boundMeta_ = nullptr; // inMeta_ or an adjusted copy
    unsigned type_ = 0;
    QList<Column> columns_;
    std::vector<unsigned> outOffsets_, outNullOffsets_, outTypes_, outLengths_, outSubTypes_,
        outCharsets_;
    std::vector<int> outScales_;
    QByteArray inBuffer_, outBuffer_;

    Transaction* transaction_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    int endListener_ = 0;
    bool pendingRow_ = false;
    std::vector<Value> row_;
};

} // namespace db
