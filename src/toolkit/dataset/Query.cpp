#include "toolkit/dataset/Query.h"

#include "toolkit/dataset/DataLink.h"
#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/Error.h"
#include "toolkit/dataset/UpdateSql.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"
#include "toolkit/text/Codepage.h"

namespace ds {

// Re-runs the detail whenever the master's current row changes: a move (also
// a step that found no row), a reopen, or a change of the row's state.
// A change of one field of the master row does not count.
class Query::MasterLink : public DataLink {
public:
    explicit MasterLink(Query& detail) : detail_(detail) {}

protected:
    void activeChanged() override { detail_.masterChanged(); }
    void dataSetChanged() override { detail_.masterChanged(); }
    void dataSetScrolled() override { detail_.masterChanged(); }
    void recordChanged(Field* field) override
    {
        if (!field)
            detail_.masterChanged();
    }

private:
    Query& detail_;
};

Query::Query(QObject* parent) : DataSet(parent) {}

Query::~Query()
{
    master_.reset();
    try {
        close();
    } catch (...) {
    }
    if (transaction_ && endListener_)
        transaction_->removeEndListener(endListener_);
}

void Query::setTransaction(db::Transaction* transaction)
{
    if (transaction_ && endListener_)
        transaction_->removeEndListener(endListener_);
    transaction_ = transaction;
    endListener_ = transaction_ ? transaction_->addEndListener([this] { close(); }) : 0;
}

void Query::setSql(const QStringList& lines)
{
    if (active())
        close();
    sql_ = lines;
    select_.reset();
}

QStringList Query::paramNames() const
{
    if (select_)
        return select_->paramNames();
    return db::Statement(*attachment_, sql()).paramNames();
}

void Query::setCountSql(const QStringList& count)
{
    if (active())
        close();
    countSql_ = count;
    rangeStmt_.reset();
    countStmt_.reset();
}

void Query::setParam(const QString& name, const db::Value& value)
{
    for (auto& [n, v] : params_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    params_.emplace_back(name, value);
}

void Query::setMasterSource(DataSource* master)
{
    if (!master) {
        master_.reset();
        return;
    }
    if (!master_)
        master_ = std::make_unique<MasterLink>(*this);
    master_->setDataSource(master);
}

DataSource* Query::masterSource() const
{
    return master_ ? master_->dataSource() : nullptr;
}

void Query::setGenerator(const QString& fieldName, const QString& generator, int step)
{
    generatorField_ = fieldName;
    generator_ = generator;
    generatorStep_ = step;
}

void Query::masterChanged()
{
    DataSet* master = master_ ? master_->dataSet() : nullptr;
    if (!active() || !master || !master->active())
        return;
    // The rows shown stay until the new ones can be read: a connection
    // found lost is attached again first, and when that fails the list is
    // left as it was.
    if (attachment_ && attachment_->connected() && !attachment_->alive()) attachment_->markLost();
    ensureTransaction();
    disableControls();
    try {
        close();
        open();
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

void Query::ensureTransaction()
{
    if (!attachment_ || !transaction_)
        throw Error(QStringLiteral("%1 : base de données ou transaction non définie").arg(objectName()));
    if (!transaction_->active())
        transaction_->start(*attachment_);
    // A change that failed and could not be undone then must not be read
    // back as if it were stored: undone first, as soon as the engine can.
    // While it cannot, reading goes on (and storing is refused).
    if (transaction_->undoPending()) {
        try {
            transaction_->rollbackRetaining();
        } catch (...) {
        }
    }
}

db::Statement& Query::statement(std::unique_ptr<db::Statement>& slot, const QStringList& lines)
{
    if (!slot)
        slot = std::make_unique<db::Statement>(*attachment_, lines.join(u'\n'));
    return *slot;
}

db::Value Query::fromStorage(const Field& f, const db::Value& v) const
{
    if (v.isBlobId())
        return v;
    return f.convert(v);
}

void Query::bindParams(db::Statement& select) const
{
    select.clearParams();
    DataSet* master = master_ ? master_->dataSet() : nullptr;
    for (const QString& name : select.paramNames()) {
        Field* mf = master ? master->findField(name) : nullptr;
        if (mf) {
            select.setParam(name, master->isEmpty() ? db::Value() : mf->value());
            continue;
        }
        for (const auto& [n, v] : params_)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                select.setParam(name, v);
    }
}

void Query::doOpen()
{
    ensureTransaction();
    db::Statement& select = statement(select_, sql_);
    bindParams(select);
    select.execute(*transaction_);

    if (fields().empty()) {
        // No declared fields: one per column, as the select gives them.
        for (const db::Column& c : select.columns()) {
            FieldDef def;
            def.name = c.alias.isEmpty() ? c.name : c.alias;
            def.required = !c.nullable;
            switch (c.type) {
            case db::ColumnType::Text:
                def.type = FieldType::String;
                def.size = c.length;
                break;
            case db::ColumnType::Integer:
            case db::ColumnType::Boolean:
                def.type = FieldType::Integer;
                break;
            case db::ColumnType::Double:
                def.type = FieldType::Double;
                break;
            case db::ColumnType::Date:
                def.type = FieldType::Date;
                break;
            case db::ColumnType::Timestamp:
                def.type = FieldType::DateTime;
                break;
            case db::ColumnType::TextBlob:
                def.type = FieldType::Memo;
                break;
            case db::ColumnType::Blob:
                def.type = FieldType::Blob;
                break;
            default:
                def.type = FieldType::String;
            }
            addField(def);
        }
    }
    columnOfField_.assign(fields().size(), -1);
    for (const auto& f : fields())
        columnOfField_[size_t(f->index())] = select.columnIndex(f->name());
}

void Query::decode(const db::Statement& select, Row& row) const
{
    for (const auto& f : fields()) {
        const int col = columnOfField_[size_t(f->index())];
        if (col >= 0) row[size_t(f->index())] = fromStorage(*f, select.value(col));
    }
}

bool Query::doFetch(Row& row)
{
    if (!select_ || !select_->fetch()) return false;
    decode(*select_, row);
    return true;
}

namespace {
// Rows read from the end at a time: enough for the last screen and a few
// pages back, then more at each step, as the engine passes over all the
// rows before a range each time.
constexpr int kFirstBlockFromEnd = 100;
constexpr int kLargestBlockFromEnd = 25600;
} // namespace

int Query::doOpenFromEnd()
{
    fromEnd_.clear();
    if (countSql_.isEmpty() || !select_) return -1;
    ensureTransaction();
    db::Statement& count = statement(countStmt_, countSql_);
    bindParams(count);
    count.execute(*transaction_);
    const int total = count.fetch() ? int(count.value(0).toInt()) : -1;
    count.close();
    fromEndStart_ = std::max(total, 0);
    fromEndBlock_ = kFirstBlockFromEnd;
    fromEndGeneration_ = attachment_->generation();
    return total;
}

bool Query::doFetchFromEnd(Row& row)
{
    if (fromEnd_.empty()) {
        if (fromEndStart_ <= 0) return false;
        // Row numbers hold in the snapshot they were counted in; a
        // connection made again since has another, and no more rows come,
        // as from the select's own cursor.
        if (attachment_->generation() != fromEndGeneration_ || !transaction_->active())
            return false;
        const int end = fromEndStart_;
        fromEndStart_ = std::max(0, end - fromEndBlock_);
        fromEndBlock_ = std::min(fromEndBlock_ * 4, kLargestBlockFromEnd);
        db::Statement& range =
            statement(rangeStmt_, sql_ + QStringList{"ROWS :ROWS_FROM TO :ROWS_TO"});
        bindParams(range);
        range.setParam("ROWS_FROM", fromEndStart_ + 1);
        range.setParam("ROWS_TO", end);
        try {
            range.execute(*transaction_);
            while (range.fetch()) {
                Row read(fields().size());
                decode(range, read);
                fromEnd_.push_back(std::move(read));
            }
        } catch (const db::Error&) {
            if (attachment_->alive()) throw;
            fromEnd_.clear();
            return false; // the connection is lost: as above
        }
        if (fromEnd_.empty()) return false;
    }
    row = std::move(fromEnd_.back());
    fromEnd_.pop_back();
    return true;
}

void Query::doClose()
{
    if (select_)
        select_->close();
    if (rangeStmt_)
        rangeStmt_->close();
    fromEnd_.clear();
}

db::Value Query::resolve(const Field& field, const db::Value& stored) const
{
    // After a lost connection the rows stay and their blobs are read through
    // the connection made again.
    if (!attachment_ || !transaction_)
        throw Error(
            QStringLiteral("%1 : base de données ou transaction non définie").arg(objectName()));
    if (!transaction_->active()) transaction_->start(*attachment_);
    const QByteArray bytes = attachment_->readBlob(transaction_->handle(), stored.blobId().quad);
    if (bytes.isEmpty())
        return {};
    if (field.type() == FieldType::Memo)
        return text::fromCp1252(bytes);
    return bytes;
}

void Query::doNewRecord()
{
    if (generatorField_.isEmpty())
        return;
    Field& key = fieldByName(generatorField_);
    if (!key.isNull())
        return;
    ensureTransaction();
    const QString sql = QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE")
                            .arg(u'"' + generator_ + u'"')
                            .arg(generatorStep_);
    if (!generatorStmt_ || generatorStmt_->sql() != sql)
        generatorStmt_ = std::make_unique<db::Statement>(*attachment_, sql);
    generatorStmt_->execute(*transaction_);
    if (!generatorStmt_->fetch())
        throw Error(QStringLiteral("Le générateur %1 n'a rendu aucune valeur").arg(generator_));
    const qint64 value = generatorStmt_->value(0).toInt();
    generatorStmt_->close();
    key.setValue(db::Value(double(value)));
}

void Query::runUpdate(const QStringList& lines, const Row& row, const Row* old)
{
    std::unique_ptr<db::Statement>* slot = &insertStmt_;
    if (&lines == &update_->modifySql)
        slot = &modifyStmt_;
    else if (&lines == &update_->deleteSql)
        slot = &deleteStmt_;
    db::Statement& stmt = statement(*slot, lines);
    stmt.clearParams();
    for (const QString& name : stmt.paramNames()) {
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
            if (Field* f = findField(name.mid(4))) {
                stmt.setParam(name, old ? (*old)[size_t(f->index())] : db::Value());
                continue;
            }
        }
        if (Field* f = findField(name))
            stmt.setParam(name, row[size_t(f->index())]);
    }
    ensureTransaction();
    stmt.execute(*transaction_);
}

namespace {
constexpr const char* kChange = "BRIMVALE_CHANGE";
}

void Query::storeChange(const std::function<void()>& statements)
{
    if (!update_)
        throw Error(QStringLiteral("Impossible de modifier une table en lecture seule"));
    ensureTransaction();
    // A change that failed earlier and could not be undone then goes first.
    if (transaction_->undoPending())
        transaction_->rollbackRetaining();
    transaction_->savepoint(kChange);
    try {
        statements();
        transaction_->releaseSavepoint(kChange);
    } catch (...) {
        // The change is all or nothing: what its first statements did goes
        // too. The engine may refuse even that (a write it cannot make);
        // then everything not yet committed goes, which is this change
        // alone when each change is committed at once.
        try {
            transaction_->rollbackToSavepoint(kChange);
        } catch (...) {
            undoUncommitted();
        }
        throw;
    }
    if (!commitEachChange_)
        return;
    try {
        transaction_->commitRetaining();
    } catch (...) {
        // A failed commit has released the savepoint: the change is undone
        // with everything else not yet committed, which is nothing else.
        undoUncommitted();
        throw;
    }
}

void Query::undoUncommitted() noexcept
{
    try {
        transaction_->rollbackRetaining();
    } catch (...) {
        // left to be undone before anything is committed (see Transaction)
    }
}

void Query::doPost(Row& row, bool inserting, const Row* old)
{
    storeChange([&] {
        runUpdate(inserting ? update_->insertSql : update_->modifySql, row, old);
        if (refreshAfterPost_)
            doRefresh(row);
    });
}

void Query::doDelete(const Row& row)
{
    storeChange([&] { runUpdate(update_->deleteSql, row, &row); });
}

void Query::doRefresh(Row& row)
{
    if (!update_ || update_->refreshSql.isEmpty())
        return;
    ensureTransaction();
    db::Statement& stmt = statement(refreshStmt_, update_->refreshSql);
    stmt.clearParams();
    for (const QString& name : stmt.paramNames())
        if (Field* f = findField(name))
            stmt.setParam(name, row[size_t(f->index())]);
    stmt.execute(*transaction_);
    if (stmt.fetch()) {
        // columns the statement does not list keep their values
        const auto& cols = stmt.columns();
        for (qsizetype c = 0; c < cols.size(); ++c) {
            Field* f = findField(cols[c].alias.isEmpty() ? cols[c].name : cols[c].alias);
            if (!f)
                f = findField(cols[c].name);
            if (f)
                row[size_t(f->index())] = fromStorage(*f, stmt.value(int(c)));
        }
    }
    stmt.close();
}

} // namespace ds
